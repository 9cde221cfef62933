/*
 * Keeps the state of a simulated PC's hardware settings in layers and saves it under the simulated
 * system root. A value read looks at immediate writes first, then at the firmware settings applied
 * at the last boot, then at the machine's stock values. Stored firmware settings wait in a fourth
 * layer until boot() copies them to the applied one. start() must run first: it loads the machine
 * and the two JSON files, works out from the restart and sleep counts what was lost since, and
 * then derives the active core masks. Later writes change memory first and are rolled back when
 * saving fails.
 */
#include "Sim.h"

#include "platform/MachineProfile.h"
#include "platform/SimulatedPc.h"
#include "platform/StressLoad.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace hwplat {

namespace {

nlohmann::json toJson(const Values& values)
{
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : values)
        out[key] = value;
    return out;
}

// A missing or null field gives an empty map, so a file without it still loads. Anything else that
// is not an object of numbers throws, naming the file and the key at fault.
Values valuesFrom(const nlohmann::json& node, const fs::path& file, const char* field)
{
    Values out;
    if (node.is_null())
        return out;
    if (!node.is_object())
        throw std::runtime_error(file.string() + ": \"" + field + "\" is not an object");
    for (const auto& [key, value] : node.items()) {
        if (!value.is_number())
            throw std::runtime_error(file.string() + ": \"" + field + "/" + key + "\" is not a number");
        out[key] = value.get<double>();
    }
    return out;
}

// An absent file and a damaged one are kept apart: no bytes gives nullopt and the caller goes on
// with defaults, while text that does not parse to an object throws and makes start() fail.
std::optional<nlohmann::json> readJsonFile(const fs::path& file)
{
    const auto bytes = plat::readWholeFile(file);
    if (!bytes)
        return std::nullopt;
    // With exceptions turned off, the parser reports bad text as a discarded value, which the
    // check below turns into an error that names the file.
    auto document = nlohmann::json::parse(*bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        throw std::runtime_error(
            file.string() + ": not a JSON object; the simulated hardware state is broken");
    return document;
}

} // namespace

namespace {
// A second pointer to the instance, since the static inside sim() cannot be reached from
// releaseSim().
Sim* g_sim = nullptr;
}

Sim& sim()
{
    static Sim* instance = g_sim = new Sim;
    return *instance;
}

void releaseSim()
{
    delete g_sim;
    g_sim = nullptr;
}

fs::path Sim::stateDir() const
{
    return plat::systemRoot() / "hwplat";
}

// Returns false with the message in m_error when any step throws. Saving is strict here, unlike in
// changeImmediate() and storeFirmware(), which swallow a failed write and set m_storeFailed.
bool Sim::start()
{
    // Cleared before anything can throw, so a failed second start does not leave the earlier
    // success standing.
    m_started = false;
    m_error.clear();
    try {
        const auto profile = plat::currentProfile();
        m_machine = readMachine(*profile);
        m_faults = m_machine.faults;
        plat::ensureSystemRoot();
        loadState();
        const int64_t count = plat::restartCount();
        const int64_t sleeps = plat::sleepCount();
        m_sleepCountFile = plat::sleepCountFile();
        // An all-zero stamp matches no existing file, so the first noticeSleep() reads the count
        // again instead of trusting the stamp.
        m_sleepCountStamp = {};
        // A different count than the one we last started with means the PC restarted in between (or its
        // disk was made afresh): immediate settings are gone and stored firmware settings take effect. A
        // sleep since the immediate writes were made took them away as well.
        if (count != m_state.restartCount) {
            // Both counts are set before boot() because boot() saves them. Taking over the sleep
            // count too keeps sleeps from before the restart from being counted as new ones at the
            // next start.
            m_state.restartCount = count;
            m_state.sleepCount = sleeps;
            boot();
        } else if (sleeps != m_state.sleepCount) {
            // A state from before sleeps were counted knows of none: its immediate writes stay.
            if (m_state.sleepCount >= 0)
                m_state.immediate.clear();
            m_state.sleepCount = sleeps;
            saveRuntime();
        }
        // Needs the applied settings in their final form, so it comes after the boot decision
        // above.
        recomputeTopology();
        ++m_stateVersion;
        m_tick = 0;
        m_liveState = LiveState {};
        m_stressLoadRoot = plat::systemRoot();
        writeActiveCurveFile();
        m_started = true;
    } catch (const std::exception& error) {
        m_error = error.what();
    }
    return m_started;
}

// Applied settings are replaced as a whole, so a key that was dropped from the stored ones falls
// back to its stock value from this boot on.
void Sim::boot()
{
    m_state.applied = m_state.stored;
    // A persistent memory profile trains the memory with its values, except where a setting was stored.
    if (firmwareValue("xprf.mode") == 2) {
        // try_emplace leaves keys that came from the stored settings alone. If the profile gives a
        // key 30 and 28 was stored for it, 28 stays in force.
        for (const auto& [key, value] :
            memoryProfileValues(m_machine, static_cast<int>(firmwareValue("xprf.profile"))))
            m_state.applied.try_emplace(key, value);
    }
    m_state.immediate.clear();
    // Firmware is saved before the runtime file that holds the restart count. If either write
    // fails, the old count is still on disk and the next start boots again; the other way round, a
    // restart could be recorded without its applied settings.
    saveFirmware();
    saveRuntime();
}

void Sim::loadState()
{
    m_state = State {};
    const fs::path dir = stateDir();
    if (const auto firmware = readJsonFile(dir / "firmware.json")) {
        m_state.stored
            = valuesFrom(firmware->value("stored", nlohmann::json()), dir / "firmware.json", "stored");
        m_state.applied
            = valuesFrom(firmware->value("applied", nlohmann::json()), dir / "firmware.json", "applied");
    }
    if (const auto runtime = readJsonFile(dir / "runtime.json")) {
        const auto& count = runtime->value("restartCount", nlohmann::json());
        if (!count.is_number_integer())
            throw std::runtime_error(
                (dir / "runtime.json").string() + ": \"restartCount\" is not a whole number");
        m_state.restartCount = count.get<int64_t>();
        const auto& sleeps = runtime->value("sleepCount", nlohmann::json());
        if (!sleeps.is_null() && !sleeps.is_number_integer())
            throw std::runtime_error(
                (dir / "runtime.json").string() + ": \"sleepCount\" is not a whole number");
        // -1 marks a file with no sleep count. start() then takes over the current count without
        // clearing the immediate writes.
        m_state.sleepCount = sleeps.is_null() ? -1 : sleeps.get<int64_t>();
        m_state.immediate
            = valuesFrom(runtime->value("immediate", nlohmann::json()), dir / "runtime.json", "immediate");
    }
}

void Sim::saveFirmware() const
{
    const nlohmann::json document { { "stored", toJson(m_state.stored) },
        { "applied", toJson(m_state.applied) } };
    plat::writeFileAtomically(stateDir() / "firmware.json", document.dump(2));
}

void Sim::saveRuntime() const
{
    const nlohmann::json document {
        { "restartCount", m_state.restartCount },
        { "sleepCount", m_state.sleepCount },
        { "immediate", toJson(m_state.immediate) },
    };
    plat::writeFileAtomically(stateDir() / "runtime.json", document.dump(2));
}

// Expects the change to be already in m_state.stored and takes the earlier map to put back if the
// file cannot be written, so memory and disk keep agreeing.
void Sim::storeFirmware(const Values& before)
{
    try {
        saveFirmware();
    } catch (const std::exception&) {
        m_state.stored = before;
        m_storeFailed = true;
    }
}

// The found flag tells a key that is set to 0 from one that is absent, as both return 0.0.
double Sim::lookup(const Values& values, const std::string& key, bool& found) const
{
    const auto it = values.find(key);
    found = it != values.end();
    return found ? it->second : 0.0;
}

// The value in force now. Stored settings are not looked at, since they count only after a boot.
double Sim::value(const std::string& key) const
{
    bool found = false;
    const double immediate = lookup(m_state.immediate, key, found);
    return found ? immediate : firmwareValue(key);
}

// Skips immediate writes, so what is read through it, such as the core layout and SMT, changes
// only with the applied settings. A key known nowhere reads as 0.
double Sim::firmwareValue(const std::string& key) const
{
    bool found = false;
    const double applied = lookup(m_state.applied, key, found);
    if (found)
        return applied;
    return lookup(m_machine.stock, key, found);
}

// Later layers overwrite earlier ones, in the same precedence as value(). With stock 1 and applied
// 2, a stored 2 adds nothing, while a stored 3 adds a "stored " entry of 3 beside the 2.
std::map<std::string, double> Sim::registers() const
{
    std::map<std::string, double> out = m_machine.stock;
    for (const auto& [key, value] : m_state.applied)
        out[key] = value;
    for (const auto& [key, value] : m_state.immediate)
        out[key] = value;
    // A stored value that is already the one in force waits for nothing.
    for (const auto& [key, value] : m_state.stored)
        if (const auto found = out.find(key); found == out.end() || found->second != value)
            out["stored " + key] = value;
    return out;
}

// A key that is only stored does not count, because value() would not return it yet.
bool Sim::hasValue(const std::string& key) const
{
    return m_state.immediate.contains(key) || m_state.applied.contains(key) || m_machine.stock.contains(key);
}

void Sim::writeImmediate(const std::string& key, double value)
{
    writeImmediate(Values { { key, value } });
}

void Sim::writeImmediate(const Values& values)
{
    changeImmediate([&](Values& immediate) {
        for (const auto& [key, value] : values)
            immediate[key] = value;
    });
}

namespace {
std::string coreClockKey(int slot)
{
    return "oc.core." + std::to_string(slot) + ".mhz";
}
} // namespace

void Sim::writeManualClock(std::optional<int> slot, double mhz)
{
    changeImmediate([&](Values& immediate) {
        if (slot) {
            immediate[coreClockKey(*slot)] = mhz;
            return;
        }
        // A clock for every core replaces each core's own: a core's clock is the last one it was given.
        immediate["oc.allcore.mhz"] = mhz;
        // Without this, manualClock() would still prefer the old entries: after 5000 for slot 3
        // and then 4800 for every core, slot 3 would stay at 5000.
        for (int core = 0; core < m_machine.coreSlots(); ++core)
            immediate.erase(coreClockKey(core));
    });
}

// Returns 0 when manual mode is off, whatever clocks have been written. A core's own clock counts
// only above 0; otherwise the all-core clock applies.
double Sim::manualClock(int slot) const
{
    if (value("oc.manual") == 0)
        return 0;
    const double own = value(coreClockKey(slot));
    return own > 0 ? own : value("oc.allcore.mhz");
}

std::map<int, double> Sim::coreClocks() const
{
    std::map<int, double> out;
    // A slot number joins CCD and bit position: with 8 cores per CCD, slot 11 is bit 3 of CCD 1.
    // Slots that are fused off or switched off by firmware get no entry.
    for (int slot = 0; slot < m_machine.coreSlots(); ++slot)
        if (activeMask(slot / m_machine.coresPerCcd) & (1u << (slot % m_machine.coresPerCcd)))
            out[slot] = manualClock(slot);
    return out;
}

void Sim::dropImmediate(const Values& keys)
{
    changeImmediate([&](Values& immediate) {
        for (const auto& entry : keys)
            immediate.erase(entry.first);
    });
}

// The one path for changing immediate values after start. The change is made in memory, then
// saved, and the old map is put back if saving fails. The state version goes up in both cases.
void Sim::changeImmediate(const std::function<void(Values&)>& change)
{
    const Values before = m_state.immediate;
    change(m_state.immediate);
    ++m_stateVersion;
    try {
        saveRuntime();
    } catch (const std::exception&) {
        m_state.immediate = before;
        m_storeFailed = true;
    }
}

void Sim::sleep()
{
    changeImmediate([](Values& immediate) { immediate.clear(); });
    publishActiveCurve();
}

// Cheap enough to repeat: the count is read only when the file's identity, time or size differs
// from the last look. A missing file gives the all-zero stamp.
void Sim::noticeSleep()
{
    struct stat seen { };
    std::array<int64_t, 5> stamp {};
    if (::stat(m_sleepCountFile.c_str(), &seen) == 0)
        stamp = { int64_t(seen.st_dev), int64_t(seen.st_ino), int64_t(seen.st_mtim.tv_sec),
            int64_t(seen.st_mtim.tv_nsec), int64_t(seen.st_size) };
    if (stamp == m_sleepCountStamp)
        return;
    m_sleepCountStamp = stamp;
    // The file of the root this simulation started on, whatever the environment names now.
    const int64_t sleeps = plat::countInFile(m_sleepCountFile);
    if (sleeps == m_state.sleepCount)
        return;
    // Set before sleep(), whose save then writes the new count and the cleared immediate values
    // together. Otherwise the next start would see the same sleep as a new one.
    m_state.sleepCount = sleeps;
    sleep();
}

void Sim::writeFirmware(const std::string& key, double value)
{
    writeFirmware(Values { { key, value } });
}

void Sim::writeFirmware(const Values& values)
{
    const Values before = m_state.stored;
    for (const auto& [key, value] : values)
        m_state.stored[key] = value;
    storeFirmware(before);
    if (m_storeFailed)
        return;
    // The memory runs an active on-the-fly profile's settings on the fly: a setting written over it takes
    // the profile's place at once, and, stored, stays after the next restart.
    if (const Values onTop = onTopOfActiveProfile(values); !onTop.empty())
        writeImmediate(onTop);
}

// Picks the written keys that the running profile also sets. If the profile sets A and B and the
// write holds A and C, only A is returned, and C waits for the next boot. Mode and profile are
// read through value(), so an immediate switch of profile counts.
Values Sim::onTopOfActiveProfile(const Values& written) const
{
    constexpr double kOnTheFly = 1;
    if (value("xprf.mode") != kOnTheFly || value("xprf.active") == 0)
        return {};
    const Values profile = memoryProfileValues(m_machine, static_cast<int>(value("xprf.profile")));
    Values out;
    for (const auto& [key, value] : written)
        if (key != "xprf.active" && profile.contains(key))
            out[key] = value;
    return out;
}

// Only the stored layer is cleared. The applied and immediate values stay in force until a boot
// replaces them.
void Sim::resetStoredMemory()
{
    const Values before = m_state.stored;
    std::erase_if(m_state.stored, [](const auto& entry) {
        return entry.first.starts_with("mem.") || entry.first.starts_with("xprf.")
            || entry.first == "uclk.mode";
    });
    storeFirmware(before);
}

// Bits of the cores physically present in a CCD, before any firmware setting. An index out of
// range gives 0, which callers read as no cores.
uint32_t Sim::fusedMask(int ccd) const
{
    if (ccd < 0 || ccd >= m_machine.ccds)
        return 0;
    return m_machine.fusedMasks[static_cast<std::size_t>(ccd)];
}

uint32_t Sim::activeMask(int ccd) const
{
    if (ccd < 0 || ccd >= static_cast<int>(m_activeMasks.size()))
        return 0;
    return m_activeMasks[static_cast<std::size_t>(ccd)];
}

void Sim::recomputeTopology()
{
    // The firmware's core settings in force: "ccd.count" keeps the first n CCDs (0: all), "downcore.<ccd>"
    // keeps all cores of a CCD (0, or 0xFF on older firmware) or switches off the present cores whose
    // ordinals are set in it (0xFF: every one).
    std::vector<uint32_t> masks;
    const int keepCcds = static_cast<int>(firmwareValue("ccd.count"));
    for (int ccd = 0; ccd < m_machine.ccds; ++ccd) {
        uint32_t mask = fusedMask(ccd);
        if (keepCcds > 0 && ccd >= keepCcds)
            mask = 0;
        // The all-cores value is tested before 0xFF, so on a machine where the two are equal, 0xFF
        // keeps the cores instead of switching them off.
        const int setting = static_cast<int>(firmwareValue("downcore." + std::to_string(ccd)));
        if (setting == m_machine.downCoreAllCores) {
            // all cores, as 0 does
        } else if (setting == 0xFF) {
            mask = 0;
        } else if (setting > 0) {
            int ordinal = 0;
            // Bits of the setting count present cores, not positions. With fused mask 0xB7 (bits
            // 0, 1, 2, 4, 5, 7), a setting of 0x08 means ordinal 3, which is bit 4, and leaves
            // 0xA7. Bits are only ever cleared, so a CCD dropped by "ccd.count" stays off.
            for (int bit = 0; bit < 32; ++bit) {
                if (!(fusedMask(ccd) & (1u << bit)))
                    continue;
                if (setting & (1 << ordinal))
                    mask &= ~(1u << bit);
                ++ordinal;
            }
        }
        masks.push_back(mask);
    }
    // Firmware refuses a setting that leaves no core running and boots with every core.
    bool any = false;
    for (uint32_t mask : masks)
        any = any || mask != 0;
    if (!any)
        masks = m_machine.fusedMasks;
    m_activeMasks = masks;
}

// Counts fused cores, including those the firmware has switched off: a mask of 0xB7 adds 6.
int Sim::presentCoreCount() const
{
    int count = 0;
    for (uint32_t mask : m_machine.fusedMasks)
        count += std::popcount(mask);
    return count;
}

// Counts CCDs with at least one running core, so one whose cores were all switched off by
// "downcore" is left out just like one dropped by "ccd.count".
int Sim::activeCcdCount() const
{
    int count = 0;
    for (uint32_t mask : m_activeMasks)
        count += mask != 0 ? 1 : 0;
    return count;
}

bool Sim::smtEnabled() const
{
    return firmwareValue("smt") != 0.0;
}

// Ordinals run on across CCDs and skip fused-off positions, but still count cores that firmware
// switched off. With 8 cores per CCD and 0xB7 on CCD 0, ordinal 3 is slot 4, and ordinal 6 is the
// first present core of the next CCD. Returns -1 for a negative ordinal or one past the last core.
int Sim::slotOfPresentCore(int ordinal) const
{
    if (ordinal < 0)
        return -1;
    int seen = 0;
    for (int slot = 0; slot < m_machine.coreSlots(); ++slot) {
        if (fusedMask(slot / m_machine.coresPerCcd) & (1u << (slot % m_machine.coresPerCcd))) {
            if (seen == ordinal)
                return slot;
            ++seen;
        }
    }
    return -1;
}

} // namespace hwplat
