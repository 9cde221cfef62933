#pragma once

#include "MemoryIds.h"

#include <QVariant>

#include <cmath>

// Two values of one memory setting, compared by its data kind. Decimals agree within a millionth (well
// below a millivolt step), so a value that went through a profile file still matches.
inline bool sameSettingValue(int dataType, const QVariant& a, const QVariant& b)
{
    switch (dataType) {
    case memid::kKindInteger:
        return a.toInt() == b.toInt();
    case memid::kKindDecimal:
        return std::fabs(a.toDouble() - b.toDouble()) < 1e-6;
    case memid::kKindOnOff:
        return a.toBool() == b.toBool();
    default:
        return a == b;
    }
}
