#pragma once

// Value conversions at the component-ID boundary, shared by the accessor's readers and writers. Not part
// of the accessor's interface.

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace sdkvalues {

// Truncation toward zero. NaN and values beyond the int range have no whole-number meaning; they become
// 0 and the nearest bound rather than undefined behaviour.
inline int truncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Keeps three decimals the way the display does: through fixed-point text and back.
inline double roundTo3Decimals(double value)
{
    return QString::number(value, 'f', 3).toDouble();
}

// A whole number, a double or a bool delivered by a getter, converted to the caller's kind T.
template <typename T> T fromInt(int value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value != 0;
    else
        return static_cast<T>(value);
}

template <typename T> T fromDouble(double value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value != 0.0; // NaN counts as true
    else if constexpr (std::is_same_v<T, int>)
        return truncToInt(value);
    else
        return value;
}

template <typename T> T fromBool(bool value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value;
    else
        return static_cast<T>(value ? 1 : 0);
}

// The caller's value of kind T, converted to what a getter or setter takes.
template <typename T> int asInt(const T& value)
{
    if constexpr (std::is_same_v<T, double>)
        return truncToInt(value);
    else
        return static_cast<int>(value);
}

template <typename T> double asDouble(const T& value)
{
    return static_cast<double>(value);
}

// Not zero; for a double, NaN counts as not zero.
template <typename T> bool asBool(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value;
    else
        return value != 0;
}

// Runs a getter of kind Raw on a local pre-filled from the caller's value (so a getter that writes
// nothing leaves the caller's value as it was) and hands the result back through `convert`.
template <typename Raw, typename T, typename Get, typename Convert>
int read(T& value, Get&& get, Convert&& convert)
{
    Raw raw;
    if constexpr (std::is_same_v<Raw, int>)
        raw = asInt(value);
    else if constexpr (std::is_same_v<Raw, double>)
        raw = asDouble(value);
    else
        raw = asBool(value);
    const int status = get(raw);
    value = convert(raw);
    return status;
}

template <typename T, typename Get> int readInt(T& value, Get&& get)
{
    return read<int>(value, get, [](int raw) { return fromInt<T>(raw); });
}

template <typename T, typename Get> int readDouble(T& value, Get&& get)
{
    return read<double>(value, get, [](double raw) { return fromDouble<T>(raw); });
}

template <typename T, typename Get> int readBool(T& value, Get&& get)
{
    return read<bool>(value, get, [](bool raw) { return fromBool<T>(raw); });
}

} // namespace sdkvalues
