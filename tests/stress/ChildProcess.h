#pragma once

#include <map>
#include <string>
#include <vector>

namespace tmtest {

struct ChildResult {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string standardOutput;
    std::string standardError;
};

// Runs a program to its end with the current environment plus `extraEnv`, capturing both outputs.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
    const std::map<std::string, std::string>& extraEnv = {});

} // namespace tmtest
