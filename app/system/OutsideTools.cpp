#include "OutsideTools.h"

#include "Log.h"
#include "SystemUtils.h"

#include <QMutex>
#include <QProcess>

namespace OutsideTools {

namespace {

QMutex recorderMutex;

UserActionRecorder& recorder()
{
    static UserActionRecorder current;
    return current;
}

void recordUserAction(const QString& action)
{
    UserActionRecorder copy;
    {
        QMutexLocker lock(&recorderMutex);
        copy = recorder();
    }
    if (copy)
        copy(action);
}

// The tool's process outlives this call: it is parented to nothing and deletes itself once it ends (or
// fails to start), so nothing leaks however long the tool runs.
int startDetachedChild(const QString& program, const QStringList& arguments)
{
    auto* process = new QProcess();
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start(program, arguments, QIODevice::ReadWrite);
    const bool started = process->waitForStarted(100);
    if (!started)
        Log::write(
            QStringLiteral("Failed to start ") + program + QStringLiteral(": ") + process->errorString());
    return started ? 1 : 0;
}

} // namespace

void setUserActionRecorder(UserActionRecorder newRecorder)
{
    QMutexLocker lock(&recorderMutex);
    recorder() = std::move(newRecorder);
}

int launchDriverSuite()
{
    const QString location = SystemUtils::getDriverSuiteLocation();
    // Without a location only the bare file name is left, which does not start.
    const QString program
        = location.isEmpty() ? QStringLiteral("Suitecmd") : location + QStringLiteral("/Suitecmd");
    const int result = location.isEmpty()
        ? 0
        : startDetachedChild(program, { QStringLiteral("show"), QStringLiteral("launcher") });
    recordUserAction(QStringLiteral("Launch Valmor Software"));
    return result;
}

int launchBugReportTool()
{
    const int result = startDetachedChild(
        SystemUtils::getApplicationDirPath() + QStringLiteral("/tools/ValmorBugReportTool"),
        { QStringLiteral("-TQ") });
    recordUserAction(QStringLiteral("Launch Bug Report Tool"));
    return result;
}

} // namespace OutsideTools
