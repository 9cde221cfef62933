#include "StandIn.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const auto result = plat::tools::runStandIn(
        argc > 0 ? argv[0] : "standin", std::vector<std::string>(argv + 1, argv + argc));
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    return result.exitCode;
}
