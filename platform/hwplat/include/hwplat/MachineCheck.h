#pragma once

// The whole check of a machine profile, for the programs that must refuse a broken one before they start:
// the base layers' fields and the simulated hardware's, with every rule between them.
namespace hwplat {

// Reads the machine profile in use (plat::currentProfile) as the simulated hardware reads it when it
// starts. Throws plat::ProfileError naming the file and the field.
void checkMachineProfile();

} // namespace hwplat
