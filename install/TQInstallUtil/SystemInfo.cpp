/*
 * Answers what the installer needs to know about the PC: which processor it has, whether that
 * system is supported, and which product versions are installed and packaged. The processor's
 * identification is looked up in a table whose row gives the type and the code name. SystemInfo
 * gathers its facts once, on first use, and keeps the verdict, while the version functions read
 * afresh at each call. Unreadable facts turn into -1, an empty text or no value rather than an
 * exception.
 */
#include "SystemInfo.h"

#include "ActionLog.h"
#include "ProcessorTable.h"
#include "VersionInfo.h"
#include "platform/Registry.h"
#include "platform/SimulatedPc.h"
#include "platform/SystemFacts.h"
#include "platform/VersionRecord.h"

#include <initializer_list>
#include <vector>

namespace fs = std::filesystem;

namespace tqi {

namespace {

const char* const kUninstallKey = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool containsAny(const std::string& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts) {
        if (text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

// The brand may fill all 48 characters without a closing zero, so the loop is bounded by the array
// and stops early at a zero. Colons become blanks.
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

// Gives -1 when the table has no matching row, which callers treat as an unknown processor.
int processorType(std::uint32_t signature, std::uint32_t packageType, const std::string& brand)
{
    const proc::ProcessorRow* row
        = proc::findProcessor(signature, packageType, brand, proc::Reader::InstallerSupport);
    return row ? row->type : -1;
}

int processorType()
{
    try {
        const plat::ProcessorId id = plat::processorId();
        // The shift keeps the top four bits of the register: 0x70000000 gives package type 7.
        return processorType(id.signatureEax, id.signatureEbx >> 28, brandString(id.brand));
    } catch (const std::exception& e) {
        logDebug(std::string("Cannot identify the processor: ") + e.what());
        return -1;
    }
}

std::string processorCodeName(int type)
{
    const proc::ProcessorRow* row = proc::processorRowOfType(type);
    return row ? row->codeName : "";
}

// Decides support from the facts alone, without asking the system. A type below 1 returns at once,
// so m_cpuSupported keeps its initial value and nothing is logged.
SystemInfo::SystemInfo(const Facts& facts)
    : m_processorName(facts.processorName)
    , m_manufacturer(facts.manufacturer)
{
    if (facts.processorType < 1)
        return;
    logDebug("Processor Name: " + m_processorName);
    logDebug("Manufacturer: " + m_manufacturer);
    std::string name = m_processorName;
    // "Processor" itself begins with "Pro" and would pass for a Pro model below. "Acme 7
    // Processor" becomes "Acme 7 " and does not match, while "Acme 7 PRO Processor" still holds "
    // PRO". The 9 is the length of the word.
    if (const auto at = name.find("Processor"); at != std::string::npos)
        name.erase(at, 9);
    const bool proModel = containsAny(name, { " Pro", " PRO" });
    // The search minds letter case, hence the two spellings of each maker.
    const bool oemSystem = containsAny(m_manufacturer,
        { "LENOVO", "Lenovo", "HP", "hp", "HEWLETT-PACKARD", "Hewlett-Packard", "DELL", "Dell" });
    // Support is withdrawn only for both together: a Pro model from another maker, or another
    // model from a listed maker, stays supported.
    m_cpuSupported = !(proModel && oemSystem);
    logDebug(std::string("Is CPU Supported: ") + (m_cpuSupported ? "1" : "0"));
}

SystemInfo::Facts SystemInfo::currentFacts()
{
    Facts facts;
    // Name and maker are read in separate try blocks, so a failure of one does not lose the other.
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

namespace {
// Lets releaseInstance() reach the object held by the static in instance(). That static keeps the
// old address after a release, so instance() must not be called again.
SystemInfo* g_instance = nullptr;
}

SystemInfo& SystemInfo::instance()
{
    static SystemInfo* const instance = g_instance = new SystemInfo(currentFacts());
    return *instance;
}

void SystemInfo::releaseInstance()
{
    delete g_instance;
    g_instance = nullptr;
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

// Returns the version of the first fitting entry that states one. No value means the uninstall
// list could not be read, an empty text that no such entry was found; extractProductDetails()
// relies on the difference.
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
        // The name need only contain the product's, so longer titles count too, but an entry that
        // mentions the SDK is passed over.
        if (displayName.find("Valmor Tunemark") == std::string::npos
            || displayName.find("SDK") != std::string::npos)
            continue;
        std::string displayVersion;
        // An entry without a version does not end the search; a later one may have it.
        if (registry.getString(key, "DisplayVersion", displayVersion) == plat::regcode::kSuccess)
            return displayVersion;
    }
    return std::string();
}

// Folds an unreadable list into "not installed", for callers that need no distinction.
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
