#pragma once

// The simulated hardware behind the devices: the machine read from the profile (Machine), the state kept in
// the system root (State), the call record and the fault switches. Devices are thin: each operation locks
// the simulation, asks for a fault, does its work on Sim and records itself.

#include "hwplat/Hwplat.h"
#include "hwplat/HwplatTestApi.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat {
class MachineProfile;
}

namespace hwplat {

struct LiveInputs;

// Named register values. Numbers only; bytes, words, millivolts and offsets all fit a double exactly.
using Values = std::map<std::string, double>;

struct Faults {
    int32_t anyOperation = 0; // status of every device operation, 0: none
    // "bios.138", "cpu.96", "cpu1.96" or an operation name; a key may end in "(first argument)", e.g.
    // "cpu.128(2)", to fail only the calls with that first argument.
    std::map<std::string, int32_t> operations;
    bool startFails = false;
    bool noFirmwareDevice = false;
    bool noProcessorDevice = false;
    std::optional<int32_t> processorCount; // count the enumerator reports for processor devices
    bool secondDeviceMismatch = false; // processor device 1 is not a processor device

    bool empty() const { return anyOperation == 0 && operations.empty(); }
};

// What the machine profile describes, with defaults for everything the profile leaves out.
struct Machine {
    std::filesystem::path file;
    uint64_t seed = 1;

    // Processor layout.
    int ccds = 2;
    int coresPerCcd = 8;
    int coresPerCcx = 8;
    bool smt = true;
    std::vector<uint32_t> fusedMasks; // present cores per CCD, bit 0 first
    std::vector<uint32_t> denseMasks; // dense (as opposed to classic) cores per CCD, bit 0 first
    // Low byte of a down-core word that also means "every core": older firmware writes 0xFF for it. Any
    // other low byte is a mask whose bit k switches the CCD's k-th present core off.
    int downCoreAllCores = 0;
    int voltageRails = 1;
    bool graphics = true;
    bool qbxSupported = true;
    // The part offers the mode that holds the limits to the maker's rated values, and reports it as in force.
    bool specMode = true;
    bool hwOverclockable = true;
    // The board's chipset lets the processor be overclocked (manual clocks, core voltages). Chipsets of the
    // entry-level series take none and refuse those writes, whatever the processor could do.
    bool chipsetOverclocking = true;
    // The processor takes a manual overclock here: the part allows one and so does the board's chipset.
    bool takesManualOverclock() const { return hwOverclockable && chipsetOverclocking; }
    bool ln2Mode = false;
    bool qbxLimitsPacked = false; // firmware 29 packs SOC currents into the low halves
    uint32_t ocCapability = 0x17;
    // The part ships with its overclocking fuse waiting to be accepted.
    bool ocFusePending = false;
    std::vector<uint16_t> cppcCores;
    // Per CCD, the positions of its cores from the fastest to the slowest (processor 57 and 58).
    std::vector<std::vector<uint32_t>> coreRankOrder;
    // The firmware's processor limits (firmware 24): the lock word (low byte 0 = overclocking allowed),
    // the core-speed limit and the voltage limit.
    uint32_t biosOcLock = 0;
    int32_t biosCoreSpeedLimitMhz = 6000;
    int32_t biosVoltageLimitMv = 1500;
    double baseClockMhz = 4500;
    double boostClockMhz = 5700;
    // Frequency identifiers step by 25 MHz: the stock clock is the base clock on that grid.
    static constexpr double kMhzPerFid = 25.0;
    uint32_t stockFid() const { return static_cast<uint32_t>(std::lround(baseClockMhz / kMhzPerFid)); }
    int32_t stockClockMhz() const { return static_cast<int32_t>(stockFid() * kMhzPerFid); }
    double gfxBaseClockMhz = 2200;
    double gfxMaxClockMhz = 2900;
    // The firmware's graphics limits (firmware 69); 0 sets none.
    uint16_t gfxBiosVoltageLimitMv = 1400;
    uint16_t gfxBiosClockLimitMhz = 0;
    double l1dKb = 32, l1iKb = 32, l2Kb = 1024, l3KbPerCcd = 32768;
    std::u16string chipset, packageName, biosVendor, biosVersion, biosDate;

    // Memory.
    bool ddr5 = true;
    std::vector<XprfProfileRecord> xprfProfiles;
    std::vector<OppProfileRecord> oppProfiles;
    std::vector<DfPStateEntry> dfPstates;
    std::map<int, uint8_t> snapshotBytes; // bytes of the timing snapshot that differ from the timings
    std::vector<Pstate> ecoPresets;

    // Every register at stock: limits, voltages, timings, modes ("ppt.mw", "mem.tcl", ...).
    Values stock;
    // Library component index -> description, the register its current setting follows, and a status the
    // profile makes the description answer with instead.
    std::map<uint32_t, ComponentDetails> details;
    std::map<uint32_t, std::string> detailKeys;
    std::map<uint32_t, int32_t> detailStatus;

    Faults faults;

    int coreSlots() const { return ccds * coresPerCcd; }
};

// Reads the profile; throws plat::ProfileError naming the file and field on bad input.
Machine readMachine(const plat::MachineProfile& profile);
// Parts of readMachine, one per area.
void readProcessor(const plat::MachineProfile& profile, Machine& machine);
void readMemory(const plat::MachineProfile& profile, Machine& machine);
void readFaults(const plat::MachineProfile& profile, Machine& machine);
void buildComponentDetails(const plat::MachineProfile& profile, Machine& machine);

// Register state that outlives the process: what firmware stores, what was in force at the last start after
// a restart, and the immediate writes since then.
struct State {
    Values stored; // firmware writes, in force from the next start after a restart
    Values applied; // firmware values in force since the last restart
    Values immediate; // immediate writes since the last restart
    int64_t restartCount = -1; // restart count the PC last started with
    int64_t sleepCount = -1; // sleep count the immediate writes were made after; -1: not known yet
};

class Sim {
public:
    // (Re)starts the simulation from the profile and the system root. Returns false and sets error() when
    // the profile or the state cannot be used.
    bool start();
    const std::string& error() const { return m_error; }
    bool started() const { return m_started; }
    const Machine& machine() const { return m_machine; }

    // Every operation and every look of a test holds it; a sleep the PC took since the last look is
    // noticed first, so nothing sees what the sleep took away.
    std::unique_lock<std::mutex> lock()
    {
        std::unique_lock<std::mutex> held(m_mutex);
        if (m_started)
            noticeSleep();
        return held;
    }
    // The same without that look: a start reads the system root afresh.
    std::unique_lock<std::mutex> lockForStart() { return std::unique_lock<std::mutex>(m_mutex); }

    // Values in force: immediate, then firmware in force, then stock.
    double value(const std::string& key) const;
    // Values in force from firmware only (ignoring immediate writes).
    double firmwareValue(const std::string& key) const;
    bool hasValue(const std::string& key) const;
    // The registers in force and the firmware writes waiting for a restart (IHwplatCallRecord::registers).
    std::map<std::string, double> registers() const;
    void writeImmediate(const std::string& key, double value);
    void writeImmediate(const Values& values);
    // Forgets the immediate writes of these registers (their values are ignored): firmware is in force again.
    void dropImmediate(const Values& keys);
    void writeFirmware(const std::string& key, double value);
    void writeFirmware(const Values& values);
    // Manual clocks: the last write a core receives is its clock, whether the write was for every core
    // (processor 88, no slot) or for that core alone (87). 0: none, the core runs at its own boost.
    void writeManualClock(std::optional<int> slot, double mhz);
    double manualClock(int slot) const;
    // The running cores' slots with their manual clocks (0 where none), as IHwplatCallRecord::coreClocks.
    std::map<int, double> coreClocks() const;
    // A sleep: the immediate writes are gone, the firmware's values stay (IHwplatCallRecord::sleep, and each
    // sleep of the simulated PC, plat::recordSleep).
    void sleep();
    // Drops every stored memory setting: the next start after a restart runs the memory at stock.
    void resetStoredMemory();
    // The writes above keep the state unchanged when the system root cannot take it, and remember that here
    // for the operation to report.
    bool takeStoreFailure() { return std::exchange(m_storeFailed, false); }

    // Topology in force (firmware down-core settings, SMT).
    uint32_t activeMask(int ccd) const;
    uint32_t fusedMask(int ccd) const;
    int presentCoreCount() const;
    int activeCcdCount() const;
    bool smtEnabled() const;
    // Core slot of the n-th present core; -1 when there is none.
    int slotOfPresentCore(int ordinal) const;

    // Curve optimizer (Curve.cpp).
    int16_t curveOffset(int slot) const;
    uint16_t curveScope() const;
    // Offsets in force of the present and active cores, in slot order.
    std::vector<int16_t> activeCurveOffsets() const;
    void writeActiveCurveFile(); // throws when the file cannot be written
    void publishActiveCurve(); // the same, remembering a failure for the operation

    // Live data (LiveData.cpp): fills the block from the state in force and the next tick of the seed.
    void updateLiveData(LiveDataBlock& block);
    uint32_t ocModeWord() const;

    // Faults and call record (CallRecord.cpp).
    // `arguments` is the call's argument text; its first argument selects the "(argument)" keys.
    int32_t faultFor(const std::string& device, int32_t ordinal, const char* name,
        const std::string& arguments = {}) const;
    void record(std::string device, int32_t ordinal, const char* name, std::string arguments, int32_t status);
    std::vector<HwplatCall> calls() const;
    void clearCalls();
    void setOperationStatus(const std::string& key, int32_t status);
    void clearFaults();
    const Faults& faults() const { return m_faults; }

    // What the live data carries from one tick to the next (LiveData.cpp): the load moves the values over a
    // few ticks instead of at once.
    struct LiveState {
        std::vector<double> busy; // per core slot: the share of a tick the core works
        std::optional<double> temperature; // none before the first tick
    };

    // Library-owned storage that the live-data block points into.
    struct LiveStorage {
        std::vector<double> effective;
        std::vector<uint8_t> active;
        std::vector<double> current;
        std::vector<VddgPair> vddg;
        std::vector<uint32_t> ccdOptimizer;
        std::vector<DfPStateEntry> dfPstates;
    };

    std::filesystem::path stateDir() const;

private:
    void boot();
    void loadState();
    void saveFirmware() const;
    // Saves the stored firmware values, or puts `before` back when that fails.
    void storeFirmware(const Values& before);
    void saveRuntime() const;
    // Changes the immediate writes and saves them, or puts them back and remembers the failure.
    void changeImmediate(const std::function<void(Values&)>& change);
    void recomputeTopology();
    // The sleeps counted in the system root since the last look: a new one takes the immediate writes away.
    // The count's file is looked at, and read only when it changed.
    void noticeSleep();
    // The memory settings of these writes that the on-the-fly profile in force holds, while it is active.
    Values onTopOfActiveProfile(const Values& written) const;
    std::shared_ptr<const LiveInputs> liveInputs();
    double lookup(const Values& values, const std::string& key, bool& found) const;

    mutable std::mutex m_mutex;
    bool m_started = false;
    std::string m_error;
    Machine m_machine;
    State m_state;
    Faults m_faults;
    std::vector<uint32_t> m_activeMasks;
    uint64_t m_tick = 0;
    bool m_storeFailed = false;
    // Counts changes of the state in force, so the live data gathers its inputs only after one.
    uint64_t m_stateVersion = 0;
    uint64_t m_liveInputsVersion = 0;
    std::shared_ptr<const LiveInputs> m_liveInputs;
    LiveStorage m_live;
    LiveState m_liveState;
    // The system root, where a running stress run says which cores it loads (plat::StressLoad).
    std::filesystem::path m_stressLoadRoot;
    // The sleep count's file and what it looked like when last read (device, inode, time, size).
    std::filesystem::path m_sleepCountFile;
    std::array<int64_t, 5> m_sleepCountStamp {};
    std::deque<HwplatCall> m_calls;
};

Sim& sim();

// The library's lasting objects (the simulation, the platform, the call record, the interned texts) are made
// on first use and live as long as the library: callers may reach them from their own static destructors at
// process exit. They are deleted only when the library is unloaded, after all of those have run, by the one
// unload hook in Platform.cpp.
void releaseSim();
void releaseCallRecord();
void releaseInternedTexts();

// Memory areas (Memory.cpp): the 85-byte snapshot of older parts from the timings in force (a register's
// firmware value in force by name), and the register values of memory profile 0 or 1 (module profiles) or 2
// (board profile); empty when there is none. Memory.cpp reads the profile too, so it needs no Sim.
MemoryTimingSnapshot timingSnapshot(
    const Machine& machine, const std::function<double(const std::string&)>& firmwareValue);
Values memoryProfileValues(const Machine& machine, int profile);

// Register values of one curve-optimizer write. scope 0 clears every core, 1 sets every core, 2 one core
// slot, 3 every core of one CCD. Empty when the core slot or CCD does not exist.
Values curveValues(const Machine& machine, uint16_t scope, int ccd, int slot, int16_t offset);
// Register values of a per-CCD frequency-optimizer write: one CCD with the flag set, every CCD without it.
Values ccdOptimizerValues(const Machine& machine, uint16_t value, uint8_t flag, int32_t ccd);
// Register values of one curve-shaper row (five rows of three signed values); empty when malformed.
Values curveShaperValues(uint16_t row, const std::vector<uint8_t>& values);
std::string curveShaperText(const std::vector<uint8_t>& values);
constexpr int kCurveShaperRows = 5;
constexpr int kCurveShaperColumns = 3;

// Argument text of the call record: numbers in decimal (doubles in their shortest exact form), booleans as
// true/false, texts in double quotes.
std::string doubleText(double value);
std::string quotedText(const std::u16string& text);

template <typename T> std::string argText(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? "true" : "false";
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return std::to_string(static_cast<int64_t>(value));
    else if constexpr (std::is_floating_point_v<T>)
        return doubleText(static_cast<double>(value));
    else if constexpr (std::is_same_v<T, std::u16string>)
        return quotedText(value);
    else
        return std::string(value);
}

template <typename... T> std::string args(const T&... values)
{
    std::string out;
    bool first = true;
    ((out += first ? "" : ",", out += argText(values), first = false), ...);
    return out;
}

} // namespace hwplat
