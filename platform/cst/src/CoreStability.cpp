/*
 * Gathers from the machine profile and the active-offsets file what is needed to judge whether a
 * core runs deeper than it can bear. The profile is read first, for the layout and the floors,
 * then the JSON file for the offsets in force; both fill one shared result, and the first error
 * text ends the work. The question itself is then answered from those fields alone, without
 * touching a file again.
 */
#include "CoreStability.h"

#include "platform/MachineProfile.h"
#include "platform/RegularFile.h"
#include "platform/SimulatedPc.h"

#include <nlohmann/json.hpp>
#include <system_error>

namespace fs = std::filesystem;
using nlohmann::json;

namespace cst {

namespace {

// The processor layout and the floors, as the profile loader checks them.
std::string readProfile(const fs::path& path, CoreStability& stability)
{
    try {
        const plat::MachineProfile profile = plat::MachineProfile::load(path);
        const plat::ProcessorLayout layout = profile.layout();
        stability.threadsPerCore = layout.smt ? 2 : 1;
        stability.logicalProcessors = layout.cores() * stability.threadsPerCore;
        stability.stabilityFloors = profile.stabilityFloors();
    } catch (const plat::ProfileError& e) {
        return e.what();
    }
    return {};
}

std::string readActiveOffsets(const fs::path& path, CoreStability& stability)
{
    const plat::FileRead read = plat::readRegularFile(path, plat::kSystemFileMaxBytes);
    if (read.status == plat::ReadStatus::Missing)
        return {};
    if (!read.ok())
        return path.string() + ": " + read.problem;
    // With exceptions switched off, a syntax error comes back as a discarded value, so it is
    // reported as text like every other failure here.
    const json document = json::parse(read.bytes, nullptr, false);
    if (document.is_discarded())
        return path.string() + ": not valid JSON";
    if (!document.is_object())
        return path.string() + ": not a JSON object";
    if (!document.contains("curveOffsets"))
        return {};
    const json& offsets = document.at("curveOffsets");
    if (!offsets.is_array())
        return path.string() + ": curveOffsets: not an array";
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (!offsets[i].is_number_integer())
            return path.string() + ": curveOffsets[" + std::to_string(i) + "]: not a whole number";
        // Entries before a bad one stay in the vector, so the offsets mean something only when the
        // returned error is empty.
        stability.curveOffsets.push_back(offsets[i].get<int>());
    }
    return {};
}

} // namespace

bool CoreStability::unstable(int logicalProcessor) const
{
    if (logicalProcessor < 0)
        return false;
    // Siblings share a physical core: with two threads per core, logical processors 4 and 5 both
    // give core 2.
    const std::size_t core = std::size_t(logicalProcessor / threadsPerCore);
    // A core without a floor or without an offset entry counts as stable, which also keeps both
    // lookups below in range.
    if (core >= stabilityFloors.size() || core >= curveOffsets.size())
        return false;
    // Offsets are negative, so deeper means smaller: -30 against a floor of -25 is unstable, while
    // -25 itself still passes.
    return curveOffsets[core] < stabilityFloors[core];
}

fs::path activeOffsetsPath()
{
    return plat::systemRoot() / "hwplat" / "active.json";
}

CoreStabilityResult readCoreStability()
{
    return readCoreStability(plat::machineProfilePath(), activeOffsetsPath());
}

CoreStabilityResult readCoreStability(const fs::path& profile, const fs::path& activeOffsets)
{
    CoreStabilityResult result;
    result.error = readProfile(profile, result.stability);
    if (result.error.empty())
        result.error = readActiveOffsets(activeOffsets, result.stability);
    return result;
}

} // namespace cst
