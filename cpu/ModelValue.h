#pragma once

#include <QtGlobal>

#include <cmath>

// The change test every model setter of the processor pages shares: a setter stores and emits only when
// the value really changes, so QML redraws only what moved.
namespace modelvalue {

template <typename T> bool same(const T& a, const T& b)
{
    return a == b;
}

// Doubles that differ by less than one part in 10^12 of the smaller are the same reading. Zero equals
// only zero.
inline bool same(const double& a, const double& b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// Stores `value` in `field` and answers true when it differed.
template <typename T> bool change(T& field, const T& value)
{
    if (same(field, value))
        return false;
    field = value;
    return true;
}

} // namespace modelvalue
