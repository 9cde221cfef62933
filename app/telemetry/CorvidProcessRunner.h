#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// How the telemetry handler starts outside programs (the programme's installer, the process list and
// kill tools, the uploader). The default starts real processes; tests may substitute one that fails.
class CorvidProcessRunner {
public:
    virtual ~CorvidProcessRunner() = default;

    // Starts program in process (read-write) and waits up to timeoutMs for it to have started.
    virtual bool start(
        QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs);

    struct Output {
        bool finishedNormally = false; // finished within the time and was not killed or crashed
        QByteArray standardOutput;
    };
    // Runs program and waits up to timeoutMs for it to finish.
    virtual Output run(const QString& program, const QStringList& arguments, int timeoutMs);

    // Runs program to its end: its exit code, -2 when it could not start, -1 when it crashed.
    virtual int execute(const QString& program, const QStringList& arguments);

    // Starts program on its own, with no arguments; it outlives the caller.
    virtual bool startDetached(const QString& program);
};
