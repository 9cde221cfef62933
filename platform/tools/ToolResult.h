#pragma once

#include <string>

namespace plat::tools {

// What a console tool answers: its exit code and the bytes for standard output and standard error.
// The program's main() writes them once and exits.
struct ToolResult {
    int exitCode = 0;
    std::string out;
    std::string err;
};

} // namespace plat::tools
