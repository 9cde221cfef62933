#pragma once

#include <cstdio>
#include <string>

namespace plat::tools {

// What a console tool answers: its exit code and the bytes for standard output and standard error.
// The program's main() writes them once and exits.
struct ToolResult {
    int exitCode = 0;
    std::string out;
    std::string err;
};

// Writes the answer's bytes whole, a NUL in a value's data included, and gives the exit code for main() to
// return.
inline int deliver(const ToolResult& result)
{
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    return result.exitCode;
}

} // namespace plat::tools
