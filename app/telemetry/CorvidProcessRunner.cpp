/*
 * Runs outside programs through QProcess in four ways: in a process the caller owns, to the end
 * with captured output, to the end for an exit code, or detached.
 */
#include "CorvidProcessRunner.h"

bool CorvidProcessRunner::start(
    QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs)
{
    process.start(program, arguments, QIODevice::ReadWrite);
    return process.waitForStarted(timeoutMs);
}

CorvidProcessRunner::Output CorvidProcessRunner::run(
    const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments, QIODevice::ReadWrite);
    Output output;
    // False on a timeout and also when the program could not start, so the exit status is
    // consulted only after true.
    const bool finished = process.waitForFinished(timeoutMs);
    output.finishedNormally = finished && process.exitStatus() == QProcess::NormalExit;
    output.standardOutput = process.readAllStandardOutput();
    if (!finished) {
        // The local process is destroyed on return, so a program that overran is killed and given
        // a second to go.
        process.kill();
        process.waitForFinished(1000);
    }
    return output;
}

int CorvidProcessRunner::execute(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments);
}

bool CorvidProcessRunner::startDetached(const QString& program)
{
    return QProcess::startDetached(program, {});
}
