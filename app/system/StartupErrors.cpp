/*
 * Turns a start-up error code into text, and into the exception that carries it, from one constant
 * table. All lookups go through find, whose null result for an unknown code becomes empty text
 * instead of a failure. The table holds source texts; title and message return them as they are,
 * while make translates them at the time of the call. raise logs first and then throws what make
 * built.
 */
#include "StartupErrors.h"

#include "Log.h"

#include <QCoreApplication>

namespace StartupErrors {

namespace {
struct Entry {
    int code;
    const char* title;
    const char* message;
};

// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves it unchanged. Its
// context "StartupErrors" must equal the one make passes to translate, or the translation is not
// found.
const char kDriverMessage[]
    = QT_TRANSLATE_NOOP("StartupErrors", "Tunemark unable to configure the required driver. Please restart "
                                         "your system and try again");
const char kTelemetryMessage[]
    = QT_TRANSLATE_NOOP("StartupErrors", "Tunemark unable to initialize telemetry. Kindly reinstall the program.");
const char kAdminRestartMessage[] = QT_TRANSLATE_NOOP(
    "StartupErrors", "Tunemark requires Administrator rights. Please restart application with Admin rights.");
const char kUnexpectedMessage[] = QT_TRANSLATE_NOOP(
    "StartupErrors", "Tunemark encountered an unexpected error. Kindly restart the application.");

// Rows are matched by their code, not by position, so their order is free as long as no code
// appears twice; the first match would win. A new code needs a row here, or its error carries no
// text.
const Entry kTable[] = {
    { NoAdministrator, QT_TRANSLATE_NOOP("StartupErrors", "Access Denied!"),
        QT_TRANSLATE_NOOP("StartupErrors", "Tunemark requires Administrator rights.") },
    { UnsupportedOs, QT_TRANSLATE_NOOP("StartupErrors", "Missing required OS!"),
        QT_TRANSLATE_NOOP("StartupErrors", "Tunemark requires Windows 10 or greater.") },
    { DriverNotInstalled, QT_TRANSLATE_NOOP("StartupErrors", "Driver Not installed!"),
        QT_TRANSLATE_NOOP("StartupErrors", "Tunemark Driver not Installed properly.") },
    { InitialisationFailed, QT_TRANSLATE_NOOP("StartupErrors", "Hence Aborting!"),
        QT_TRANSLATE_NOOP("StartupErrors", "Tunemark unable to initialize. Kindly reinstall the program.") },
    { UnsupportedHardware, QT_TRANSLATE_NOOP("StartupErrors", "Unsupported hardware!"),
        QT_TRANSLATE_NOOP("StartupErrors", "Tunemark is not supported in current hardware configuration.") },
    { DriverStopFailed, QT_TRANSLATE_NOOP("StartupErrors", "Driver Error!"), kDriverMessage },
    { DriverDeleteFailed, QT_TRANSLATE_NOOP("StartupErrors", "Driver Error!"), kDriverMessage },
    { DriverInstallFailed, QT_TRANSLATE_NOOP("StartupErrors", "Driver Error!"), kDriverMessage },
    { TelemetryStartFailed, QT_TRANSLATE_NOOP("StartupErrors", "Telemetry Error!"), kTelemetryMessage },
    { TelemetryStopFailed, QT_TRANSLATE_NOOP("StartupErrors", "Telemetry Error!"), kTelemetryMessage },
    { ForeignProcessor, QT_TRANSLATE_NOOP("StartupErrors", "Missing Valmor Processor!"),
        QT_TRANSLATE_NOOP("StartupErrors", "Tunemark requires Valmor processor.") },
    { NoShutdownPrivilege, QT_TRANSLATE_NOOP("StartupErrors", "Access Denied!"), kAdminRestartMessage },
    { NoRestartRegistration, QT_TRANSLATE_NOOP("StartupErrors", "Access Denied!"), kAdminRestartMessage },
    { OutOfMemory, QT_TRANSLATE_NOOP("StartupErrors", "Insufficient Memory!"),
        QT_TRANSLATE_NOOP("StartupErrors", "Tunemark unable to allocate memory. Kindly restart your machine.") },
    { RuntimeError, QT_TRANSLATE_NOOP("StartupErrors", "Unexpected Error!"), kUnexpectedMessage },
    { OtherException, QT_TRANSLATE_NOOP("StartupErrors", "Unexpected Error!"), kUnexpectedMessage },
};

// The pointer leads into the constant table, so it stays valid and is never freed. Callers must
// test it for null.
const Entry* find(int code)
{
    for (const auto& entry : kTable)
        if (entry.code == code)
            return &entry;
    return nullptr;
}
} // namespace

QString title(int code)
{
    const Entry* entry = find(code);
    return entry ? QString::fromUtf8(entry->title) : QString();
}

QString message(int code)
{
    const Entry* entry = find(code);
    return entry ? QString::fromUtf8(entry->message) : QString();
}

ErrorPair make(int code)
{
    const Entry* entry = find(code);
    // An unknown code is kept in the pair, so whoever catches it can still tell which error it
    // was.
    if (!entry)
        return { code, QString() };
    // With no translation installed, translate returns the source text, so 103 gives "Tunemark
    // requires Administrator rights.", a blank line and "Access Denied!".
    return { code,
        QCoreApplication::translate("StartupErrors", entry->message) + QStringLiteral("\n\n")
            + QCoreApplication::translate("StartupErrors", entry->title) };
}

void raise(int code, const QString& what)
{
    // arg applies to the literal alone, before the texts are joined, so a "%1" inside what stays
    // untouched. For code 110 the line ends in " Error Code: 110".
    Log::write(what + QStringLiteral(" Error Code: %1").arg(code));
    // Thrown by value as an ErrorPair, whether or not a sink took the log line.
    throw make(code);
}

} // namespace StartupErrors
