#pragma once

#include <QString>

#include <functional>

// The maker's programs outside this system that the title bar and the settings page start: the driver
// suite's launcher and the bug-report tool. Nothing waits for them or reads their output.
namespace OutsideTools {

// Receives the user action each launch records ("Launch Valmor Software", "Launch Bug Report Tool"). The
// program attaches the telemetry handler's user-action record here; without one nothing is recorded.
using UserActionRecorder = std::function<void(const QString&)>;
void setUserActionRecorder(UserActionRecorder recorder);

// Starts <driver-suite location>/Suitecmd with the arguments "show" and "launcher". Non-zero when the
// process started within 100 ms; records the user action either way.
int launchDriverSuite();
// Starts <installation folder>/tools/ValmorBugReportTool with the one argument "-TQ".
int launchBugReportTool();

} // namespace OutsideTools

// The rest of the program reaches the two launches among the other system functions.
namespace SystemUtils {
using OutsideTools::launchBugReportTool;
using OutsideTools::launchDriverSuite;
} // namespace SystemUtils
