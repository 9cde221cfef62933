#pragma once

// What libHwplat.so offers tests besides the hardware interface: the record of every call made on the
// platform and its devices, and switches that change the simulation while a test runs. Look it up by name
// (dlsym / QLibrary::resolve) in the same loaded library whose platform the test uses.

#include "hwplat/HwplatRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One call on the platform, the enumerator or a device.
struct HwplatCall {
    std::string device; // "platform", "enumerator", "bios", "cpu0", "cpu1", ...
    int32_t ordinal = -1; // the operation's ordinal in its interface
    std::string name; // the operation's name, e.g. "SetPPT"
    std::string arguments; // inputs, then outputs as delivered, joined by ","; texts in double quotes
    int32_t status = 0; // the result (booleans as 0/1)
};

class HWPLAT_API IHwplatCallRecord {
public:
    // Calls in the order they were made, at most the last 100000.
    virtual std::vector<HwplatCall> calls() const = 0;
    virtual void clear() = 0;

    // Make the operation (key "bios.138", "cpu.96" for every processor device, "cpu1.96" for one, or the
    // operation's name) return status until the next platform start or clearFaults(). Status 0 removes it.
    virtual void setOperationStatus(const std::string& key, int32_t status) = 0;
    virtual void clearFaults() = 0;

    // Every register as the simulated PC holds it: each value in force (the stock value under the firmware's
    // since the last restart under the immediate writes since), and, as "stored <register>", each firmware
    // write that waits for the next restart. Two PCs of one machine that show the same map are in the same
    // state, however they got there.
    virtual std::map<std::string, double> registers() const = 0;

    // Each running core by its slot (CCD index x cores per CCD + core), with the clock Manual mode holds it
    // to: the last all-cores or per-core clock it was given, 0 where it has none and runs at its own boost.
    virtual std::map<int, double> coreClocks() const = 0;

    // The PC sleeps and wakes again: what the processor was given by writes that take effect at once is gone,
    // as after a restart, while the firmware's values in force stay and its stored writes still wait for the
    // next restart.
    virtual void sleep() = 0;

protected:
    ~IHwplatCallRecord() = default;
};

extern "C" HWPLAT_API IHwplatCallRecord* HwplatCallRecord();
using HwplatCallRecordFunction = IHwplatCallRecord* (*)();
