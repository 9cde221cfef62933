#pragma once

// The whole check of a machine profile, for the programs that must refuse a broken one before they start:
// the base layers' fields and the simulated hardware's, with every rule between them.
namespace hwplat {

// The exit code of a program that will not start on a broken machine profile (a configuration error).
inline constexpr int kBrokenMachineProfileExit = 78;

// Reads the machine profile in use (plat::currentProfile) as the simulated hardware reads it when it
// starts. Throws plat::ProfileError naming the file and the field.
void checkMachineProfile();

// For a program's first step: when the machine profile in use is broken, writes "<program> cannot start:
// machine profile <file>, field <pointer>: <problem>" to standard error and returns
// kBrokenMachineProfileExit; 0 when the profile is whole. Every start checks, not only the one that makes
// the simulated PC, so a profile broken after that is refused too.
int refuseBrokenMachineProfile(const char* program);

} // namespace hwplat
