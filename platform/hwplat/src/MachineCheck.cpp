/*
 * Reads the current machine profile before a program starts and turns an exception from that into
 * a stderr message and an exit code, 0 otherwise.
 */
#include "hwplat/MachineCheck.h"

#include "Sim.h"

#include "platform/MachineProfile.h"

#include <cstdio>
#include <exception>

namespace hwplat {

void checkMachineProfile()
{
    readMachine(*plat::currentProfile());
}

int refuseBrokenMachineProfile(const char* program)
{
    try {
        checkMachineProfile();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s cannot start: %s\n", program, e.what());
        return kBrokenMachineProfileExit;
    }
    return 0;
}

} // namespace hwplat
