/*
 * Answers questions about the system, processor, user and memory from the current machine profile,
 * with a default or an empty answer where the profile says nothing. Nothing is cached here: each
 * query without a profile argument asks currentProfile() again.
 */
#include "platform/SystemFacts.h"

#include "platform/MachineProfile.h"

#include <algorithm>
#include <unistd.h>

namespace plat {

namespace {
// The identification of the shipped default processor, for profiles that leave it out.
constexpr const char* kDefaultVendor = "ValmorChipCo";
constexpr const char* kDefaultBrand = "Valmor Kestrel 9 K960 16-Core Processor";
constexpr std::uint32_t kDefaultSignature = 0x00B40F40;

template <std::size_t N> std::array<char, N> padded(const std::string& text)
{
    // Longer text is cut at N and shorter text is filled up with zeros. Text of N characters or
    // more leaves no terminating zero: the default vendor has exactly 12 letters and fills its
    // array, so readers must go by the array's length.
    std::array<char, N> bytes {};
    std::copy_n(text.begin(), std::min(text.size(), N), bytes.begin());
    return bytes;
}
} // namespace

bool isAdministrator()
{
    const auto profile = currentProfile();
    // An entry in the profile decides even when it is false; only without one does the real
    // process count, where user ID 0 is root.
    if (profile->has("/system/administrator"))
        return profile->boolean("/system/administrator");
    return ::geteuid() == 0;
}

OsVersion osVersion()
{
    const auto profile = currentProfile();
    OsVersion version;
    version.major = int(profile->integer("/system/os/major", 10, 0, 0xFFFF));
    version.minor = int(profile->integer("/system/os/minor", 0, 0, 0xFFFF));
    version.build = int(profile->integer("/system/os/build", 0, 0, 0x7FFFFFFF));
    version.workstation = profile->boolean("/system/os/workstation", true);
    return version;
}

ProcessorId processorId()
{
    return processorId(*currentProfile());
}

ProcessorId processorId(const MachineProfile& profile)
{
    ProcessorId id;
    id.vendor = padded<12>(profile.text("/processor/vendor", kDefaultVendor));
    id.brand = padded<48>(profile.text("/processor/brand", kDefaultBrand));
    id.signatureEax = profile.hex32("/processor/signature", kDefaultSignature);
    // The package type takes the top four bits, 28 to 31, so 2 gives 0x20000000. The conversion to
    // unsigned comes before the shift, so 15 fits as 0xF0000000.
    id.signatureEbx = std::uint32_t(profile.integer("/processor/packageType", 0, 0, 15)) << 28;
    return id;
}

std::string systemMaker()
{
    return currentProfile()->text("/system/maker", "");
}

std::string region()
{
    return currentProfile()->text("/system/region", "");
}

std::string userName()
{
    return currentProfile()->text("/system/user", "tuner");
}

std::vector<MemoryModule> memoryModules()
{
    const auto profile = currentProfile();
    std::vector<MemoryModule> modules;
    // A profile without a module list gives an empty vector, not a default module.
    if (!profile->has("/memory/modules"))
        return modules;
    const std::size_t count = profile->node("/memory/modules").size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string base = "/memory/modules/" + std::to_string(i);
        MemoryModule module;
        // The shift by 30 turns GiB into bytes: 16 becomes 17179869184. Even 1 << 20 GiB needs
        // only 51 bits, so the result fits.
        module.capacityBytes = std::uint64_t(profile->integer(base + "/capacityGiB", 1, 1 << 20)) << 30;
        module.smbiosType = unsigned(profile->integer(base + "/smbiosType", 0, 255));
        modules.push_back(module);
    }
    return modules;
}

} // namespace plat
