#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Rights and system facts of the simulated PC, all from the machine profile in use (currentProfile()).
// Every function throws plat::ProfileError when the profile is missing or broken.
namespace plat {

// Effective user ID 0, unless the profile's "system.administrator" is true or false.
bool isAdministrator();

struct OsVersion {
    int major = 10;
    int minor = 0;
    int build = 0;
    bool workstation = true; // false: a server edition
};
OsVersion osVersion();

// The processor identification bytes as the identification instruction returns them.
struct ProcessorId {
    std::array<char, 12> vendor {}; // leaf 0, EBX EDX ECX: the vendor text, zero-padded
    std::array<char, 48> brand {}; // leaves 0x80000002-4: the brand string, zero-padded
    std::uint32_t signatureEax = 0; // leaf 0x80000001 EAX: family, model, stepping
    std::uint32_t signatureEbx = 0; // leaf 0x80000001 EBX: package type in bits 31-28
};
ProcessorId processorId();
// The same of a given profile, which need not be the one in use.
class MachineProfile;
ProcessorId processorId(const MachineProfile& profile);

std::string systemMaker();
std::string region(); // two-letter nation code, e.g. "US"
std::string userName(); // the signed-in user; names Users/<user>/ in the system root

struct MemoryModule {
    std::uint64_t capacityBytes = 0;
    unsigned smbiosType = 0; // the SMBIOS memory type number, 26 DDR4, 34 DDR5
};
std::vector<MemoryModule> memoryModules();

} // namespace plat
