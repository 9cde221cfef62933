#include "StandIn.h"

#include "hwplat/MachineCheck.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const std::string name = plat::tools::standInName(argc > 0 ? argv[0] : "standin");
    if (const int refused = hwplat::refuseBrokenMachineProfile(name.c_str()))
        return refused;
    const auto result = plat::tools::runStandIn(name, std::vector<std::string>(argv + 1, argv + argc));
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    return result.exitCode;
}
