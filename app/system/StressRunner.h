#pragma once

class QProcess;

// Starts the console program Stress from the installation folder in a process the caller owns. The caller
// chooses the options, watches the process and reads its exit code (0: the run passed).
namespace StressRunner {

// Stress exists in the installation folder and is executable.
bool isStressAvailable();
// "--stress-mode <mode> --time-limit <seconds>": a run over all cores. True once it runs; a start that does
// not succeed within a bounded wait is stopped and reported as failed.
bool start(QProcess* process, const int& timeLimit, const int& mode);
// The same, then "--num-cores <core>": a run on one core.
bool startWithCores(QProcess* process, const int& core, const int& timeLimit, const int& mode);

} // namespace StressRunner
