/*
 * Keeps boot options as a JSON object of strings on disk and builds from them the start-options
 * text for the registry. A change reads the file, edits the map and writes the whole file back
 * under one lock. It touches just the file; the registry value is rebuilt when
 * applyBootOptionsAtRestart runs, so edits stay pending until then.
 */
#include "platform/BootOptions.h"

#include "platform/Registry.h"
#include "platform/SimulatedPc.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace fs = std::filesystem;
using nlohmann::json;

namespace plat {

namespace {
fs::path optionsFile()
{
    return ensureSystemRoot() / "boot" / "options.json";
}

std::string caseFolded(std::string text, int (*fold)(int))
{
    // The lambda takes an unsigned char because tolower and toupper are undefined for the negative
    // values a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [fold](unsigned char c) { return char(fold(c)); });
    return text;
}

std::map<std::string, std::string> readOptions(const fs::path& file)
{
    const auto bytes = readWholeFile(file);
    if (!bytes)
        return {};
    try {
        // The conversion also throws for a root that is no object or a value that is no string, so
        // both are reported as corrupt.
        return json::parse(*bytes).get<std::map<std::string, std::string>>();
    } catch (const json::exception& e) {
        throw std::runtime_error("boot options file " + file.string() + " is corrupt: " + e.what());
    }
}

void writeOptions(const fs::path& file, const std::map<std::string, std::string>& options)
{
    writeFileAtomically(file, json(options).dump(2) + "\n");
}
} // namespace

std::map<std::string, std::string> bootOptions()
{
    return readOptions(optionsFile());
}

void setBootOption(const std::string& name, const std::string& value)
{
    const fs::path file = optionsFile();
    // Taken before the read, or a change made by another holder between read and write would be
    // lost.
    FileLock lock(file.string() + ".lock");
    auto options = readOptions(file);
    options[caseFolded(name, ::tolower)] = value;
    writeOptions(file, options);
}

bool deleteBootOption(const std::string& name)
{
    const fs::path file = optionsFile();
    FileLock lock(file.string() + ".lock");
    auto options = readOptions(file);
    if (options.erase(caseFolded(name, ::tolower)) == 0)
        return false;
    writeOptions(file, options);
    return true;
}

std::string startOptionsText(const std::map<std::string, std::string>& options)
{
    // Data-execution prevention is always on; the system separates options by two blanks.
    std::string text = " NOEXECUTE=OPTIN";
    // An option "debug" with the value "on" gives " NOEXECUTE=OPTIN  DEBUG=ON"; the map keeps the
    // order by name.
    for (const auto& [name, value] : options)
        text += "  " + caseFolded(name, ::toupper) + "=" + caseFolded(value, ::toupper);
    return text;
}

void applyBootOptionsAtRestart()
{
    Registry registry;
    if (registry.setValue(kStartOptionsKey, kStartOptionsValue, startOptionsText(bootOptions())) != regcode::kSuccess)
        throw std::runtime_error(registry.lastError());
}

} // namespace plat
