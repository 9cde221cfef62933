#include "StressRunner.h"

#include "SystemUtils.h"

#include <QFileInfo>
#include <QProcess>

namespace StressRunner {

namespace {

QString stressProgram()
{
    return SystemUtils::getApplicationDirPath() + QStringLiteral("/Stress");
}

// How long a start may take. The wait ends as soon as the program runs, so this only matters on a machine
// so busy that starting a process takes longer than a glance: a start judged failed after a tenth of a
// second there left a run going that nobody watched, and the caller reported a failed start.
constexpr int kStartTimeoutMs = 10000;

// The program is started by its plain path with a list of arguments, so a folder with blanks needs no quotes.
bool launch(QProcess* process, const QStringList& arguments)
{
    process->start(stressProgram(), arguments, QIODevice::ReadWrite);
    if (process->waitForStarted(kStartTimeoutMs))
        return true;
    // Never leave a run behind that the caller believes did not start.
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(kStartTimeoutMs);
    }
    return false;
}

} // namespace

bool isStressAvailable()
{
    const QFileInfo info(stressProgram());
    return info.exists() && info.isExecutable();
}

bool start(QProcess* process, const int& timeLimit, const int& mode)
{
    return launch(process,
        { QStringLiteral("--stress-mode"), QString::number(mode), QStringLiteral("--time-limit"),
            QString::number(timeLimit) });
}

bool startWithCores(QProcess* process, const int& core, const int& timeLimit, const int& mode)
{
    return launch(process,
        { QStringLiteral("--stress-mode"), QString::number(mode), QStringLiteral("--time-limit"),
            QString::number(timeLimit), QStringLiteral("--num-cores"), QString::number(core) });
}

} // namespace StressRunner
