#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cst {

// What the simulated PC says about the chosen cores: how many logical processors it has, how they map
// to physical cores, each physical core's stability floor (the deepest curve offset it stays stable at)
// and the offset in force on it.
struct CoreStability {
    int logicalProcessors = 0; // 0: the profile does not say; the host's count is used
    int threadsPerCore = 1;
    std::vector<int> stabilityFloors; // per physical core; a core without an entry has no floor
    std::vector<int> curveOffsets; // per physical core; a core without an entry runs at 0

    // True when the offset in force on the physical core behind logical processor n is deeper (more
    // negative) than that core's floor.
    bool unstable(int logicalProcessor) const;
};

struct CoreStabilityResult {
    CoreStability stability;
    std::string error; // empty on success; names the file and what is wrong
};

// The machine profile in force: TUNEMARK_MACHINE, else the shipped default profile.
std::filesystem::path machineProfilePath();
// The offsets the simulated hardware keeps in force: <system root>/hwplat/active.json.
std::filesystem::path activeOffsetsPath();

// Reads both files. A missing default profile or a missing active.json is no error (no floors, no
// offsets); a named profile that is missing, or either file broken, is.
CoreStabilityResult readCoreStability();
CoreStabilityResult readCoreStability(
    const std::filesystem::path& profile, bool profileRequired, const std::filesystem::path& activeOffsets);

} // namespace cst
