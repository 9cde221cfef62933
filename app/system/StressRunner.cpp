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

// The program is started by its plain path with a list of arguments, so a folder with blanks needs no quotes.
bool launch(QProcess* process, const QStringList& arguments)
{
    process->start(stressProgram(), arguments, QIODevice::ReadWrite);
    return process->waitForStarted(100);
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
