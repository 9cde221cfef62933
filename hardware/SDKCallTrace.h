#pragma once

#include "Log.h"

#include <QString>
#include <QVariant>

#include <string>
#include <type_traits>

// One diagnostic line per hardware call: "<name>;;<arg>,<arg>,...".
//
// The status field stays empty; the status only chooses the kind of log entry. The argument text is
// built in a buffer owned by the call, so the power-notification thread tracing a call of its own can
// never garble a line that the GUI thread is building.
namespace SDKCallTrace {

template <typename T> QString argumentText(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_enum_v<T>) {
        return QString::number(static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<T>) {
        // Bytes are numbers at the hardware boundary, not characters.
        if constexpr (std::is_signed_v<T>)
            return QString::number(static_cast<long long>(value));
        else
            return QString::number(static_cast<unsigned long long>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return QVariant(static_cast<double>(value)).toString();
    } else if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return QString::fromStdString(value);
    } else {
        return QVariant::fromValue(value).toString();
    }
}

// Appends the text of each value to `out`, separated by "," with none after the last.
template <typename T, typename... Rest> void appendArg(QString& out, const T& first, const Rest&... rest)
{
    out += argumentText(first);
    if constexpr (sizeof...(rest) > 0) {
        out += QLatin1Char(',');
        appendArg(out, rest...);
    }
}

inline void appendArg(QString&) { }

inline QString line(const QString& callName, const QString& arguments)
{
    return callName + QStringLiteral(";;") + arguments;
}

// Hands the finished line to the log: an ordinary entry for status 0, a failure entry otherwise.
// Both kinds reach the one sink.
inline void emitLine(const QString& text, int status)
{
    if (status == 0)
        Log::write(text);
    else
        Log::write(text);
}

template <typename... Args> void trace(const QString& callName, const int& status, const Args&... args)
{
    QString arguments;
    appendArg(arguments, args...);
    emitLine(line(callName, arguments), status);
}

} // namespace SDKCallTrace
