/*
 * Runs one reg command line, after a machine profile check that can end the program first.
 */
#include "RegCommand.h"

#include "hwplat/MachineCheck.h"

int main(int argc, char** argv)
{
    if (const int refused = hwplat::refuseBrokenMachineProfile("reg"))
        return refused;
    plat::Registry registry;
    return plat::tools::deliver(
        plat::tools::runReg(std::vector<std::string>(argv + 1, argv + argc), registry));
}
