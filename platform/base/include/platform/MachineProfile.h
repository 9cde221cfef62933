#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// A machine profile that cannot be used: the message names the file, the field (as a JSON pointer such as
// "/processor/ccds") and what is wrong with it.
class ProfileError : public std::runtime_error {
public:
    ProfileError(std::filesystem::path file, std::string pointer, std::string problem);

    const std::filesystem::path& file() const { return m_file; }
    // JSON pointer of the field; empty when the whole file is at fault (missing, not JSON, not an object).
    const std::string& pointer() const { return m_pointer; }
    const std::string& problem() const { return m_problem; }

private:
    std::filesystem::path m_file;
    std::string m_pointer;
    std::string m_problem;
};

// The processor's layout: its CCDs, the cores of each and how they group into CCXs, and which cores are
// there at all.
struct ProcessorLayout {
    int ccds = 1;
    int coresPerCcd = 8;
    int coresPerCcx = 8;
    bool smt = true;
    // Per CCD, a bit for each of its core slots whose core is there (not fused off), bit 0 first.
    std::vector<std::uint32_t> fusedMasks;

    // Core slots, present or not.
    int cores() const { return ccds * coresPerCcd; }
    // The cores that are there: the ones the operating system counts.
    int presentCores() const;
};

// One parsed machine profile with typed readers by JSON pointer. Every reader throws ProfileError naming the
// file and the pointer when the field has the wrong type or lies outside the given range. Readers with a
// fallback return it when the field is absent (or null); readers without one throw when it is absent.
// Other layers read their own sections with these readers.
class MachineProfile {
public:
    // A profile is a few kilobytes; anything far larger is no profile, and is not read.
    static constexpr std::uint64_t kMaxFileBytes = 1u << 20;
    // What the simulated hardware can be built with.
    static constexpr int kMaxCcds = 16;
    static constexpr int kMaxCoresPerCcd = 16;

    // Reads and checks a profile file (the fields of the base layers; see validate()). Only a regular file of
    // at most kMaxFileBytes is read, never a link, and never waited on (a FIFO is refused at once).
    static MachineProfile load(const std::filesystem::path& file);
    // Checks an already parsed document; `file` is only used in messages.
    static MachineProfile fromJson(nlohmann::json document, const std::filesystem::path& file);

    const std::filesystem::path& file() const { return m_file; }
    const nlohmann::json& json() const { return m_json; }

    // The node at `pointer`, or nullptr when absent. A malformed pointer throws ProfileError.
    const nlohmann::json* find(const std::string& pointer) const;
    bool has(const std::string& pointer) const { return find(pointer) != nullptr; }
    // The node at `pointer`; throws when absent.
    const nlohmann::json& node(const std::string& pointer) const;

    std::int64_t integer(const std::string& pointer,
        std::int64_t min = std::numeric_limits<std::int64_t>::min(),
        std::int64_t max = std::numeric_limits<std::int64_t>::max()) const;
    std::int64_t integer(
        const std::string& pointer, std::int64_t fallback, std::int64_t min, std::int64_t max) const;
    double number(const std::string& pointer, double min = std::numeric_limits<double>::lowest(),
        double max = std::numeric_limits<double>::max()) const;
    double number(const std::string& pointer, double fallback, double min, double max) const;
    bool boolean(const std::string& pointer) const;
    bool boolean(const std::string& pointer, bool fallback) const;
    std::string text(const std::string& pointer) const;
    std::string text(const std::string& pointer, const std::string& fallback) const;
    // A 32-bit value written as a number or as text ("0x00B40F40" or decimal).
    std::uint32_t hex32(const std::string& pointer) const;
    std::uint32_t hex32(const std::string& pointer, std::uint32_t fallback) const;
    // An array of integers, each within the range; `fallback` when absent.
    std::vector<std::int64_t> integers(const std::string& pointer, std::int64_t min, std::int64_t max,
        const std::vector<std::int64_t>& fallback = {}) const;

    // The processor's layout; coresPerCcx defaults to coresPerCcd, and must divide it; without
    // fusedCoreMasks every core is there.
    ProcessorLayout layout() const;
    // The stability floor of each core that is there, the deepest curve offset it runs stable at, in the
    // order the operating system counts them: none, or one per present core.
    std::vector<int> stabilityFloors() const;

    // Throws ProfileError for this profile's file.
    [[noreturn]] void fail(const std::string& pointer, const std::string& problem) const;

private:
    MachineProfile(nlohmann::json document, std::filesystem::path file);
    // The node at `pointer` as written, null included; nullptr when absent.
    const nlohmann::json* written(const std::string& pointer) const;
    void validate() const;

    nlohmann::json m_json;
    std::filesystem::path m_file;
};

// The profile file in use: TUNEMARK_MACHINE when set, otherwise the shipped default (machines/default.json
// in the installation folder, or the source tree's platform/machines/default.json).
std::filesystem::path machineProfilePath();

// The profile in use, loaded on first call and reloaded when TUNEMARK_MACHINE or the file's modification
// time changes. Throws ProfileError when the file is missing or broken.
std::shared_ptr<const MachineProfile> currentProfile();

} // namespace plat
