#include "CoreStability.h"

#include "platform/SimulatedPc.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace fs = std::filesystem;
using nlohmann::json;

namespace cst {

namespace {

struct JsonFile {
    json value;
    std::string error;
    bool missing = false;
};

JsonFile readJson(const fs::path& path)
{
    JsonFile file;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        file.missing = true;
        file.error = path.string() + ": file not found";
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.error = path.string() + ": cannot be read";
        return file;
    }
    file.value = json::parse(in, nullptr, false);
    if (file.value.is_discarded())
        file.error = path.string() + ": not valid JSON";
    return file;
}

// Reads an optional array of whole numbers; an error text when the field is there but not such an array.
std::string readIntArray(const json& object, const char* key, const std::string& where, std::vector<int>& out)
{
    if (!object.contains(key))
        return {};
    const json& array = object.at(key);
    if (!array.is_array())
        return where + key + ": not an array";
    out.clear();
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_number_integer())
            return where + key + "[" + std::to_string(i) + "]: not a whole number";
        out.push_back(array[i].get<int>());
    }
    return {};
}

std::string readProfile(const json& profile, const fs::path& path, CoreStability& stability)
{
    const std::string where = path.string() + ": processor.";
    if (!profile.is_object())
        return path.string() + ": not a JSON object";
    if (!profile.contains("processor"))
        return {};
    const json& processor = profile.at("processor");
    if (!processor.is_object())
        return path.string() + ": processor: not an object";

    auto positive = [&](const char* key, int& out) -> std::string {
        if (!processor.contains(key))
            return {};
        const json& value = processor.at(key);
        if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > 4096)
            return where + key + ": not a whole number from 1 to 4096";
        out = value.get<int>();
        return {};
    };
    int ccds = 0;
    int coresPerCcd = 0;
    if (auto e = positive("ccds", ccds); !e.empty())
        return e;
    if (auto e = positive("coresPerCcd", coresPerCcd); !e.empty())
        return e;
    if (processor.contains("smt")) {
        if (!processor.at("smt").is_boolean())
            return where + "smt: not true or false";
        stability.threadsPerCore = processor.at("smt").get<bool>() ? 2 : 1;
    }
    if (ccds > 0 && coresPerCcd > 0)
        stability.logicalProcessors = ccds * coresPerCcd * stability.threadsPerCore;
    return readIntArray(processor, "stabilityFloors", where, stability.stabilityFloors);
}

} // namespace

bool CoreStability::unstable(int logicalProcessor) const
{
    if (logicalProcessor < 0)
        return false;
    const std::size_t core = std::size_t(logicalProcessor / threadsPerCore);
    if (core >= stabilityFloors.size() || core >= curveOffsets.size())
        return false;
    return curveOffsets[core] < stabilityFloors[core];
}

fs::path machineProfilePath()
{
    if (const char* named = std::getenv("TUNEMARK_MACHINE"); named && *named)
        return fs::path(named);
    return fs::path(TM_CST_DEFAULT_MACHINE);
}

fs::path activeOffsetsPath()
{
    return plat::systemRoot() / "hwplat" / "active.json";
}

CoreStabilityResult readCoreStability()
{
    const char* named = std::getenv("TUNEMARK_MACHINE");
    return readCoreStability(machineProfilePath(), named && *named, activeOffsetsPath());
}

CoreStabilityResult readCoreStability(
    const fs::path& profilePath, bool profileRequired, const fs::path& activeOffsets)
{
    CoreStabilityResult result;
    const JsonFile profile = readJson(profilePath);
    if (!profile.error.empty()) {
        if (!profile.missing || profileRequired) {
            result.error = profile.error;
            return result;
        }
    } else if (auto e = readProfile(profile.value, profilePath, result.stability); !e.empty()) {
        result.error = e;
        return result;
    }

    const JsonFile active = readJson(activeOffsets);
    if (active.missing)
        return result;
    if (!active.error.empty()) {
        result.error = active.error;
        return result;
    }
    if (!active.value.is_object()) {
        result.error = activeOffsets.string() + ": not a JSON object";
        return result;
    }
    result.error = readIntArray(
        active.value, "curveOffsets", activeOffsets.string() + ": ", result.stability.curveOffsets);
    return result;
}

} // namespace cst
