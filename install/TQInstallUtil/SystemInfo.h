#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What installation support knows about the machine: the processor, the system maker, whether the product
// supports them, and the versions of the installed product and of the package being installed.
namespace tqi {

// The 48 brand characters up to the first NUL, with every ":" replaced by a blank.
std::string brandString(const std::array<char, 48>& brand);

// The processor's type code 1-24 (never 21) from its signature (leaf 0x80000001 EAX), package type
// (EBX bits 31-28) and brand string; -1 for a processor no row names.
int processorType(std::uint32_t signature, std::uint32_t packageType, const std::string& brand);
// The simulated PC's processor; -1 when the machine profile cannot be read.
int processorType();
// The short code name the installer description lists for a type; empty for a type without one.
std::string processorCodeName(int type);

class SystemInfo {
public:
    struct Facts {
        std::string processorName; // brand string
        std::string manufacturer; // empty when unknown
        int processorType = -1;
    };

    // Decides support from the facts, writing the support lines to the action log.
    explicit SystemInfo(const Facts& facts);
    // The process's instance, from the simulated PC (built once, on first use).
    static SystemInfo& instance();
    // Frees the instance; the library does so when it is unloaded.
    static void releaseInstance();
    static Facts currentFacts();

    const std::string& processorName() const { return m_processorName; }
    const std::string& manufacturer() const { return m_manufacturer; }
    bool cpuSupported() const { return m_cpuSupported; }

private:
    std::string m_processorName;
    std::string m_manufacturer;
    bool m_cpuSupported = false;
};

// Dotted file version of four numbers from the file's embedded version record; empty when it has none or
// cannot be read.
std::string fileVersion(const std::filesystem::path& file);
// The main program inside the package the running installer has extracted, below the system drive.
std::filesystem::path packageProgramPath();
std::string packageVersion();
// DisplayVersion of the first uninstall entry whose DisplayName names the product (and not its SDK);
// empty when none does. nullopt when the uninstall key itself cannot be opened.
std::optional<std::string> installedProductEntry();
std::string installedProductVersion();
// The installed product is newer than the package being installed.
bool isDowngrade();

} // namespace tqi
