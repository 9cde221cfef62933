#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stress {

// The five run settings handed to the stress library, at their defaults.
struct StressSettings {
    std::int32_t firstCore = -1; // first and last both -1: all cores
    std::int32_t lastCore = -1;
    std::int32_t timeLimitSeconds = 600;
    std::int32_t stressMode = 2; // 0 processor, 1 memory, 2 both
    std::int32_t logLevel = 1; // 1 errors, 2 information, 3 debug, 4 trace
};

// What the command line asks for. When `run` is false the program ends without running the test: it
// writes `output` and exits with `exitCode`.
struct ParsedCommandLine {
    bool run = true;
    StressSettings settings;
    std::string output;
    int exitCode = 0;
};

// args: the arguments behind the program's name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// The eight-line usage text, each line ended by a line break.
std::string usageText();

// "\nCPU Stress Test Library version: <version>\n"
std::string versionLine(const char* libraryVersion);
// What follows a run: the error line (on failure), the result line and, at log level 4, the exit trace.
std::string runReport(std::int32_t result, std::int32_t logLevel);
// The process exit code for a library result. A result the system would truncate to 0 (a multiple of
// 256) would report a failed test as passed, so it becomes 1.
int exitCodeForResult(std::int32_t result);

} // namespace stress
