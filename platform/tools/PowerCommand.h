#pragma once

#include "ToolResult.h"

#include <chrono>
#include <string>
#include <vector>

namespace plat::tools {

// One `power` command line: "power suspend" or "power resume" raises that event for the program running
// on the simulated PC and returns once the program has taken it (a suspend: once its suspend work is
// done). After a suspend the simulated PC sleeps (plat::recordSleep), whether or not a program heard it:
// its hardware loses what it was given on the fly. Exit 0 when delivered; 1 for a wrong command line, when
// no program listens, or when none answered within `bound`.
ToolResult runPower(
    const std::vector<std::string>& args, std::chrono::milliseconds bound = std::chrono::seconds(60));

} // namespace plat::tools
