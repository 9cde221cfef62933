#pragma once

#include "Log.h"

#include <QLocale>
#include <QString>
#include <QVariant>

#include <charconv>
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
        // What QVariant gives for a double (shortest form, C locale), without the variant.
        return QString::number(static_cast<double>(value), 'g', QLocale::FloatingPointShortest);
    } else if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return QString::fromStdString(value);
    } else {
        return QVariant::fromValue(value).toString();
    }
}

// Appends the text of one value to `out`. Whole numbers are written straight into the line: the trace runs
// on every hardware call of a refresh tick, so it avoids a temporary string where it can.
template <typename T> void appendOne(QString& out, const T& value)
{
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out += QLatin1StringView(digits, end - digits);
    } else if constexpr (std::is_floating_point_v<T>) {
        // The shortest form that reads back exactly; where it picks an exponent, the text QVariant gives.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value)).ptr;
        const QLatin1StringView text(digits, end - digits);
        if (text.contains(QLatin1Char('e')))
            out += argumentText(value);
        else
            out += text;
    } else if constexpr (std::is_same_v<T, QString>) {
        out += value;
    } else {
        out += argumentText(value);
    }
}

// Appends the text of each value to `out`, separated by "," with none after the last.
template <typename T, typename... Rest> void appendArg(QString& out, const T& first, const Rest&... rest)
{
    appendOne(out, first);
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

// Hands the finished line to the log. A failing call is traced exactly like a successful one: its status
// only chooses the kind of entry, and both kinds go to the one sink.
inline void emitLine(const QString& text, int status)
{
    Q_UNUSED(status);
    Log::write(text);
}

// Whether a line would reach anyone: the shipped program attaches no sink, and a refresh tick would
// otherwise spend most of its time formatting lines that are thrown away.
inline bool wanted()
{
    return Log::hasSink();
}

// `callName` is a QString or a Latin-1 view; it is turned into text only while a sink is attached.
template <typename Name, typename... Args>
void trace(const Name& callName, const int& status, const Args&... args)
{
    if (!wanted())
        return;
    // The line is this call's own buffer: nothing is shared between two traces being built.
    QString text;
    text.reserve(callName.size() + 2 + 12 * int(sizeof...(args)));
    text += callName;
    text += QLatin1StringView(";;");
    appendArg(text, args...);
    emitLine(text, status);
}

} // namespace SDKCallTrace
