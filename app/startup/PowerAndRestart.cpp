#include "PowerAndRestart.h"

#include "CorvidHandler.h"
#include "Log.h"

#include "platform/MachineProfile.h"
#include "platform/PowerEvents.h"
#include "platform/SimulatedPc.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>
#include <QSemaphore>
#include <QThread>

#include <memory>
#include <mutex>

namespace SystemUtils {

namespace {
bool profileAllows(const char* pointer)
{
    try {
        return plat::currentProfile()->boolean(pointer, true);
    } catch (const std::exception& e) {
        Log::write(QStringLiteral("Machine profile unreadable: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
}

std::mutex g_targetMutex;
SuspendResumeTarget g_target;

SuspendResumeTarget currentTarget()
{
    std::lock_guard lock(g_targetMutex);
    return g_target;
}
} // namespace

bool enableShutdownPrivilege()
{
    return profileAllows("/system/shutdownPrivilege");
}

bool registerApplicationRestart()
{
    return profileAllows("/system/restartRegistration");
}

bool restartSystem()
{
    return restartSystem(CorvidHandler::getInstance(), QDateTime::currentDateTime());
}

bool restartSystem(CorvidHandler* telemetry, const QDateTime& now)
{
    if (!profileAllows("/system/restart"))
        return false;
    try {
        plat::requestRestart("reboot, restart applications (minor reconfiguration)");
    } catch (const std::exception& e) {
        Log::write(QStringLiteral("Restart request failed: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
    if (telemetry && telemetry->getCorvidRegFlagStatus()) {
        telemetry->logUserAction(QStringLiteral("SYSTEM RESTART"));
        telemetry->addJSONInfoToFile(QStringLiteral("Actions"), QStringLiteral("ApplicationSession"),
            QStringLiteral("Value"),
            QStringLiteral("SystemRestart: ") + QLocale(QLocale::English).toString(now, "yyyyMMddTHHmmss"));
        telemetry->writeCorvidFile();
    }
    return true;
}

void setSuspendResumeTarget(SuspendResumeTarget target)
{
    std::lock_guard lock(g_targetMutex);
    g_target = std::move(target);
}

void registerSuspendResumeNotification()
{
    plat::PowerEventSource& source = plat::PowerEventSource::instance();
    source.subscribe(&onSuspendResume);
    // The simulated PC's suspend and resume come from outside the program (its `power` tool).
    if (!source.listenForOutsideEvents())
        Log::write(QStringLiteral("Power events of this system cannot be received: their channel is taken"));
}

unsigned long onSuspendResume(void* context, unsigned long type, void* setting)
{
    // The work looks its target up where it runs: one taken away meanwhile (the program on its way out, its
    // handlers going) is not called.
    const auto run = [=] {
        if (const SuspendResumeTarget target = currentTarget())
            target(context, type, setting);
    };
    std::shared_ptr<QSemaphore> done;
    {
        // Held while the work is handed over, so the program cannot take the target away and destroy the
        // application object between the look-up and the post.
        std::unique_lock lock(g_targetMutex);
        if (!g_target)
            return 0;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread()) {
            lock.unlock();
            run();
            return 0;
        }
        if (type != plat::PowerEventSource::kSuspend) {
            QMetaObject::invokeMethod(app, run, Qt::QueuedConnection);
            return 0;
        }
        // The semaphore is shared with the queued call, so a hand-over that outlives the wait stays safe.
        done = std::make_shared<QSemaphore>(0);
        QMetaObject::invokeMethod(
            app,
            [run, done] {
                run();
                done->release();
            },
            Qt::QueuedConnection);
    }
    // Waited for without the lock: the GUI thread may take the target away meanwhile.
    if (!done->tryAcquire(1, kSuspendHandOverTimeoutMs))
        Log::write(QStringLiteral("Suspend work did not finish before the system went to sleep"));
    return 0;
}

} // namespace SystemUtils
