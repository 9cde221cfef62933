#pragma once

// Value conversions at the component-ID boundary, shared by the accessor's readers and writers. Not part
// of the accessor's interface.

#include "SDKCallTrace.h"
#include "TQ2SDKInterface.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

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

// The caller's value as a whole number of the field the library takes. A double is truncated toward zero,
// the writers' documented conversion; a value the field cannot hold as it is (NaN, an infinity, a number
// beyond the field's range) gives nothing, so no writer ever hands on the low bits of a value.
template <typename Field, typename T> std::optional<Field> fitted(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return static_cast<Field>(value ? 1 : 0);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value))
            return std::nullopt;
        const double whole = std::trunc(static_cast<double>(value));
        if (whole < static_cast<double>(std::numeric_limits<Field>::min())
            || whole > static_cast<double>(std::numeric_limits<Field>::max()))
            return std::nullopt;
        return static_cast<Field>(whole);
    } else {
        if (!std::in_range<Field>(value))
            return std::nullopt;
        return static_cast<Field>(value);
    }
}

// A write refused because its value does not fit: traced under the writer's name with the component ID
// and the value, nothing called.
template <typename T> int refusedWrite(const char* writer, int id, const T& value)
{
    SDKCallTrace::trace(QLatin1String(writer), TQ2SDKInterface::kValueDoesNotFit, id, value);
    return TQ2SDKInterface::kValueDoesNotFit;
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
