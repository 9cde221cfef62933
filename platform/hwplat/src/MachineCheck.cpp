#include "hwplat/MachineCheck.h"

#include "Sim.h"

#include "platform/MachineProfile.h"

namespace hwplat {

void checkMachineProfile()
{
    readMachine(*plat::currentProfile());
}

} // namespace hwplat
