#pragma once

#include <QString>

// Remaining or elapsed time as "HH:MM:SS", every field at least two digits ("00:17:00", "100:00:00").
// A negative count reads as zero: a run that overshoots its estimate never shows "00:00:0-5".
inline QString formatHhMmSs(int seconds)
{
    if (seconds < 0)
        seconds = 0;
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int rest = seconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(rest, 2, 10, QLatin1Char('0'));
}
