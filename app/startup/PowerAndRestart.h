#pragma once

#include <QDateTime>

#include <functional>

class CorvidHandler;

// Restarting the system, the shutdown privilege and restart registration, and the suspend/resume
// notification. On this platform their outcomes come from the machine profile ("system.shutdownPrivilege",
// "system.restartRegistration", "system.restart", all true unless the profile says false) and a restart is
// only recorded in the simulated PC.
namespace SystemUtils {

bool enableShutdownPrivilege();
bool registerApplicationRestart();

// Restarts the system; when that succeeded and the telemetry flag is on, notes it in the usage record.
// False when the system refused the restart (or the request failed): nothing was restarted.
bool restartSystem();
// The same with the telemetry handler and the time of the note given.
bool restartSystem(CorvidHandler* telemetry, const QDateTime& now);

// What suspend and resume do. It always runs on the GUI thread: a suspend is handed over and waited for
// (at most kSuspendHandOverTimeoutMs), because the machine sleeps as soon as the notification returns;
// a resume is queued. Whoever registers the notification sets it (the tuning controller).
using SuspendResumeTarget = std::function<void(void* context, unsigned long type, void* setting)>;
void setSuspendResumeTarget(SuspendResumeTarget target);

inline constexpr int kSuspendHandOverTimeoutMs = 20000;

// Subscribes onSuspendResume to the system's power notifications; each call adds one subscription. The
// simulated PC's notifications are raised from outside by its `power` tool.
void registerSuspendResumeNotification();

// The notification callback; called on the notification's own thread. Always returns 0.
unsigned long onSuspendResume(void* context, unsigned long type, void* setting);

} // namespace SystemUtils
