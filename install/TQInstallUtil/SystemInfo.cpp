#include "SystemInfo.h"

#include "ActionLog.h"
#include "VersionInfo.h"
#include "platform/Registry.h"
#include "platform/SimulatedPc.h"
#include "platform/SystemFacts.h"
#include "platform/VersionRecord.h"

#include <initializer_list>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace tqi {

namespace {

const char* const kUninstallKey = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// One row of the processor table: the signatures of one processor generation in one package.
// `brandMark` (when set) is a brand-string text that selects `markedType` instead of `type`.
struct TypeRow {
    std::uint32_t packageType;
    std::vector<std::uint32_t> signatures;
    int type;
    const char* brandMark = nullptr;
    int markedType = 0;
};

// Types 1-5 are the first legacy group, 6-10 the second ("2.14" line); 11 and above neither.
const std::vector<TypeRow>& typeTable()
{
    // The same processors as the main program's classification, with this library's brand tests.
    static const std::vector<TypeRow> rows = {
        { 2, { 0x00800F11 }, 1 },
        { 2, { 0x00800F82 }, 2 },
        { 1, { 0x00810F10 }, 3, "Merivo 3", 4 },
        { 1, { 0x00820F01 }, 5 },
        { 2, { 0x00870F10 }, 6 },
        { 1, { 0x00860F01 }, 7 },
        { 1, { 0x00860F81 }, 8 },
        { 1, { 0x00860F82 }, 9 },
        { 2, { 0x00A00F00 }, 10 },
        { 0, { 0x00A20F10, 0x00A20F12 }, 11 },
        { 1, { 0x00A50F00 }, 12 },
        { 1, { 0x00A40F41 }, 13 },
        { 0, { 0x00A60F12 }, 14 },
        { 1, { 0x00A70F41 }, 15, "ZVK", 16 },
        { 2, { 0x00A10F11 }, 17 },
        { 0, { 0x00B20F40 }, 18, "ZVK", 19 },
        { 0, { 0x00B40F40 }, 20 },
        { 2, { 0x00B50F00 }, 22 },
        { 1, { 0x00B60F00 }, 23 },
        { 1, { 0x00B70F00 }, 24 },
    };
    return rows;
}

bool containsAny(const std::string& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts) {
        if (text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

std::string brandString(const std::array<char, 48>& brand)
{
    std::string text;
    for (char c : brand) {
        if (c == '\0')
            break;
        text.push_back(c == ':' ? ' ' : c);
    }
    return text;
}

int processorType(std::uint32_t signature, std::uint32_t packageType, const std::string& brand)
{
    for (const auto& row : typeTable()) {
        if (row.packageType != packageType)
            continue;
        for (std::uint32_t s : row.signatures) {
            if (s == signature)
                return row.brandMark && brand.find(row.brandMark) != std::string::npos ? row.markedType
                                                                                       : row.type;
        }
    }
    return -1;
}

int processorType()
{
    try {
        const plat::ProcessorId id = plat::processorId();
        return processorType(id.signatureEax, id.signatureEbx >> 28, brandString(id.brand));
    } catch (const std::exception& e) {
        logDebug(std::string("Cannot identify the processor: ") + e.what());
        return -1;
    }
}

std::string processorCodeName(int type)
{
    static const std::map<int, std::string> names = {
        { 5, "DUNE" },
        { 6, "EMBER" },
        { 7, "FJORD" },
        { 8, "GLADE" },
        { 9, "HAVEN" },
        { 10, "ISLE" },
        { 11, "JUNIPR" },
        { 12, "KELP" },
        { 13, "LARCH" },
        { 14, "MAPLE" },
        { 15, "NORTH" },
        { 16, "NRTH_3D" },
        { 17, "OASIS" },
        { 18, "ONYX" },
        { 19, "ONYX_3D" },
        { 20, "QUARTZ" },
        { 22, "TALON" },
        { 23, "TUNDRA" },
        { 24, "TND_3D" },
    };
    const auto it = names.find(type);
    return it == names.end() ? std::string() : it->second;
}

SystemInfo::SystemInfo(const Facts& facts)
    : m_processorName(facts.processorName)
    , m_manufacturer(facts.manufacturer)
{
    if (facts.processorType < 1)
        return;
    logDebug("Processor Name: " + m_processorName);
    logDebug("Manufacturer: " + m_manufacturer);
    std::string name = m_processorName;
    if (const auto at = name.find("Processor"); at != std::string::npos)
        name.erase(at, 9);
    const bool proModel = containsAny(name, { " Pro", " PRO" });
    const bool oemSystem = containsAny(m_manufacturer,
        { "LENOVO", "Lenovo", "HP", "hp", "HEWLETT-PACKARD", "Hewlett-Packard", "DELL", "Dell" });
    m_cpuSupported = !(proModel && oemSystem);
    logDebug(std::string("Is CPU Supported: ") + (m_cpuSupported ? "1" : "0"));
}

SystemInfo::Facts SystemInfo::currentFacts()
{
    Facts facts;
    try {
        facts.processorName = brandString(plat::processorId().brand);
    } catch (const std::exception& e) {
        logDebug(std::string("Cannot read the processor name: ") + e.what());
    }
    try {
        facts.manufacturer = plat::systemMaker();
    } catch (const std::exception&) {
        // An unknown maker never withdraws support.
    }
    facts.processorType = processorType();
    return facts;
}

SystemInfo& SystemInfo::instance()
{
    static SystemInfo* info = new SystemInfo(currentFacts());
    return *info;
}

std::string fileVersion(const fs::path& file)
{
    const auto version = plat::readFileVersion(file);
    if (!version)
        return {};
    return std::to_string((*version)[0]) + "." + std::to_string((*version)[1]) + "."
        + std::to_string((*version)[2]) + "." + std::to_string((*version)[3]);
}

fs::path packageProgramPath()
{
    const std::string drive = plat::environmentValue("SystemDrive").value_or("");
    return fs::path(drive) / "Valmor/TunemarkExtracted/MSIFiles/Packages/Valmor Tunemark UI";
}

std::string packageVersion()
{
    return fileVersion(packageProgramPath());
}

std::optional<std::string> installedProductEntry()
{
    plat::Registry registry;
    std::vector<std::string> entries;
    if (registry.subkeys(kUninstallKey, entries) != plat::regcode::kSuccess)
        return std::nullopt;
    for (const auto& entry : entries) {
        const std::string key = kUninstallKey + entry;
        std::string displayName;
        if (registry.getString(key, "DisplayName", displayName) != plat::regcode::kSuccess)
            continue;
        if (displayName.find("Valmor Tunemark") == std::string::npos
            || displayName.find("SDK") != std::string::npos)
            continue;
        std::string displayVersion;
        if (registry.getString(key, "DisplayVersion", displayVersion) == plat::regcode::kSuccess)
            return displayVersion;
    }
    return std::string();
}

std::string installedProductVersion()
{
    return installedProductEntry().value_or("");
}

bool isDowngrade()
{
    logDebug("Check for Downgrade scenario");
    const std::string extracted = packageVersion();
    logDebug("Extracted version is: " + extracted);
    if (extracted.empty()) {
        logDebug("Could not read extracted version: ");
        return false;
    }
    const std::string installed = installedProductVersion();
    logDebug("Installed version is: " + installed);
    if (installed.empty())
        return false;
    if (!isNotOlder(extracted, installed)) {
        logDebug("Installed version is latest when compared to extracted version");
        return true;
    }
    return false;
}

} // namespace tqi
