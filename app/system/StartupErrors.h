#pragma once

#include "ErrorPair.h"

#include <QString>

// The start-up errors: every code with its title and message. The error page shows the text as the
// translated message, a blank line and the translated title.
namespace StartupErrors {

enum Code {
    NoAdministrator = 103,
    UnsupportedOs = 104,
    DriverNotInstalled = 107,
    InitialisationFailed = 110,
    UnsupportedHardware = 114,
    DriverStopFailed = 125,
    DriverDeleteFailed = 126,
    DriverInstallFailed = 127,
    TelemetryStartFailed = 129,
    TelemetryStopFailed = 130,
    ForeignProcessor = 134,
    RuntimeError = 895,
    OtherException = 695,
    OutOfMemory = 955,
    NoShutdownPrivilege = 998,
    NoRestartRegistration = 999,
};

// The untranslated title and message of a code; empty texts for a code outside the table.
QString title(int code);
QString message(int code);

// The pair to throw for a code.
ErrorPair make(int code);

// Logs "<what> Error Code: <code>" and throws the pair for the code.
[[noreturn]] void raise(int code, const QString& what);

} // namespace StartupErrors
