#include "StandIn.h"

#include "hwplat/MachineCheck.h"

int main(int argc, char** argv)
{
    const std::string name = plat::tools::standInName(argc > 0 ? argv[0] : "standin");
    if (const int refused = hwplat::refuseBrokenMachineProfile(name.c_str()))
        return refused;
    return plat::tools::deliver(
        plat::tools::runStandIn(name, std::vector<std::string>(argv + 1, argv + argc)));
}
