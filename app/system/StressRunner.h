#pragma once

#include <functional>

class QObject;
class QProcess;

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
