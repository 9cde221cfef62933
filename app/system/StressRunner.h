#pragma once

#include <QList>
#include <QPointer>
#include <QProcess>

#include <functional>

class QObject;

// Starts the console program Stress from the installation folder in a process the caller owns. The caller
// chooses the options, watches the process and reads its exit code (0: the run passed). Nothing here waits
// for the child: a start returns as soon as the system has created the child, and whether it runs is told
// later on the GUI thread (whenStarted).
namespace StressRunner {

// How long a child may take to start before it is given up. Only a machine so busy that starting a
// process takes longer than a glance comes near it.
constexpr int kStartLimitMs = 10000;

// Stress exists in the installation folder and is executable.
bool isStressAvailable();
// "--stress-mode <mode> --time-limit <seconds>": a run over all cores, at a priority below the window's
// (the window keeps drawing while the run loads every core). True when the start is under way; false when
// it could not begin (no program to start, or the process is busy with a run).
bool start(QProcess* process, const int& timeLimit, const int& mode);
// The same, then "--num-cores <core>": a run on one core.
bool startWithCores(QProcess* process, const int& core, const int& timeLimit, const int& mode);

// Watches the start under way in `process`: the outcome is told once, `started` true when the child runs,
// false when it could not run or has not started within `limitMs` (it is killed then). The start functions
// above call it with kStartLimitMs.
void watchStart(QProcess* process, int limitMs);
// Tells `report` the outcome of the start watched in `process`, once, while `context` lives. Nothing is told
// for a process with no start under way.
void whenStarted(QProcess* process, QObject* context, std::function<void(bool started)> report);
// The start under way in `process` is told to nobody: for a run stopped before its child ran.
void cancelStart(QProcess* process);

} // namespace StressRunner

// One owner's Stress runs, one after another, each in a process that this object owns. The owner hears the
// end of the current run only. A run that is let go (stopped) is killed and left to end by itself: the
// system may tell its end much later on a busy machine, and then it reaches nobody, while the next run
// starts at once in a fresh process instead of waiting for the killed one. GUI thread only.
class StressRunSlot {
public:
    using EndReport = std::function<void(const QProcess& process)>;

    // `ended` is told the end of every run that was not let go.
    explicit StressRunSlot(EndReport ended);
    // Kills what still runs here, the runs let go included, and waits for their ends; nothing is told.
    ~StressRunSlot();
    StressRunSlot(const StressRunSlot&) = delete;
    StressRunSlot& operator=(const StressRunSlot&) = delete;

    // The process of the current run, or of the next one when none runs.
    QProcess* process() const { return m_process; }
    // The current run is starting or running (its end has not been told yet).
    bool isRunning() const;
    // Kills the current run and forgets it: its end is told to nobody, and its process goes once that end
    // is heard. Nothing happens when no run is under way.
    void letGo();
    // Kills whatever still runs here, the runs let go included, and waits for their ends, which are told to
    // nobody: when this returns, no process of this slot runs. For the end of the program.
    void endAll();

private:
    void renew();

    EndReport m_ended;
    QProcess* m_process = nullptr;
    QList<QPointer<QProcess>> m_letGo;
};
