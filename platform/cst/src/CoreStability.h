#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cst {

// What the simulated PC says about the chosen cores: how many logical processors it has, how they map
// to physical cores, each physical core's stability floor (the deepest curve offset it stays stable at)
// and the offset in force on it.
struct CoreStability {
    int logicalProcessors = 0;
    int threadsPerCore = 1;
    std::vector<int> stabilityFloors; // one per physical core, or none: then no core has a floor
    std::vector<int> curveOffsets; // per physical core; a core without an entry runs at 0

    // True when the offset in force on the physical core behind logical processor n is deeper (more
    // negative) than that core's floor.
    bool unstable(int logicalProcessor) const;
};

struct CoreStabilityResult {
    CoreStability stability;
    std::string error; // empty on success; names the file and what is wrong
};

// The offsets the simulated hardware keeps in force: <system root>/hwplat/active.json.
std::filesystem::path activeOffsetsPath();

// Reads the machine profile in use and the offsets in force. A missing active.json is no error (the
// hardware has put no offset in force yet); a missing or broken profile, or a broken active.json, is.
CoreStabilityResult readCoreStability();
CoreStabilityResult readCoreStability(
    const std::filesystem::path& profile, const std::filesystem::path& activeOffsets);

} // namespace cst
