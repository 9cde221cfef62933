#include "RegCommand.h"

#include "hwplat/MachineCheck.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (const int refused = hwplat::refuseBrokenMachineProfile("reg"))
        return refused;
    plat::Registry registry;
    const auto result = plat::tools::runReg(std::vector<std::string>(argv + 1, argv + argc), registry);
    std::fputs(result.out.c_str(), stdout);
    std::fputs(result.err.c_str(), stderr);
    return result.exitCode;
}
