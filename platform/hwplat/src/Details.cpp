// Descriptions of the tunable controls, by the library's component index (firmware operation 23).

#include "Sim.h"

#include "platform/MachineProfile.h"

#include <algorithm>
#include <vector>

namespace hwplat {

namespace {

// One row of the table below, before it is turned into the fixed-size record that crosses the
// library boundary.
struct Entry {
    uint32_t index;
    // Several rows may name the same register, as 67 and 87 do with ioclk.mhz, and then they
    // describe one setting under two indexes.
    const char* key; // register the current setting follows; nullptr for none
    int32_t minimum;
    int32_t maximum;
    int32_t step;
    // Left empty for a plain range. Otherwise it holds the settings that can be chosen, and rows
    // of pure codes leave minimum, maximum and step at 0.
    std::vector<int32_t> values;
    bool supported;
};

// The value-initialized record starts with valueCount 0, which the loop uses as its write
// position, and with a current setting of 0. The loop does not check the array's 100 places, so a
// row's list must not be longer; the longest here is the DDR4 clock list with 35 entries.
ComponentDetails makeDetails(const Entry& e)
{
    ComponentDetails d {};
    d.minimum = e.minimum;
    d.maximum = e.maximum;
    d.step = e.step;
    for (int32_t value : e.values)
        d.values[d.valueCount++] = value;
    // The table knows one flag for both, so a control it describes is either supported and tunable
    // or neither. Only a profile correction can make the two differ.
    d.isSupported = d.isTunable = e.supported ? 1 : 0;
    return d;
}

} // namespace

// Fills the machine's descriptions in two passes: first the table, whose limits depend on the
// memory generation, graphics, boost support and stock values, then the profile's corrections on
// top. The stock registers and the machine's feature flags and clocks must therefore be set before
// this runs. Corrections come last because each field they leave out keeps the value from the
// table.
void buildComponentDetails(const plat::MachineProfile& p, Machine& m)
{
    const Values& s = m.stock;
    const bool d5 = m.ddr5;
    const bool d4 = !m.ddr5;
    const bool gfx = m.graphics;
    // A stock SOC current limit of 0 marks a machine without separate SOC limits, which turns off
    // rows 58 and 57.
    const bool soc = s.at("tdcsoc.ma") > 0;
    // Uses at(), so a register absent from the stock values throws instead of quietly giving a
    // limit of 0. The cast drops any fraction.
    auto i32 = [&](const char* key) { return static_cast<int32_t>(s.at(key)); };
    const std::vector<int32_t> onOff { 0, 1 };
    const std::vector<int32_t> rtt { 0, 1, 2, 3, 4, 5, 6, 7 };
    const std::vector<int32_t> ohm6 { 0, 1, 3, 7, 15, 31 };
    // Processor drive strengths: DDR5 parts take ohms directly, older ones the 8-step codes.
    const std::vector<int32_t> procDrive = d5 ? std::vector<int32_t> { 0, 30, 40, 60, 120 }
                                              : std::vector<int32_t> { 0, 2, 4, 6, 12, 14, 28, 30 };
    const auto ohmOdt = d5
        ? std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 28, 29, 30, 31, 60, 61, 62, 63 }
        : std::vector<int32_t> { 0, 1, 2, 3, 8, 9, 10, 11, 24, 25, 26, 27, 56, 57, 58, 59, 62, 63 };
    const int32_t boostMhz = static_cast<int32_t>(m.boostClockMhz);
    const std::vector<int32_t> none;
    // The clocks are listed because a fixed step cannot reach them: 34 steps of 33 from 1066 end
    // at 2188, not 2200. Multiplying before the integer division keeps each entry exact to the
    // whole MHz, for example 3200 / 3 = 1066 and 3500 / 3 = 1166.
    std::vector<int32_t> ddr4Clocks;
    for (int32_t third = 32; third <= 66; ++third)
        ddr4Clocks.push_back(third * 100 / 3); // 1066, 1100, 1133, ... 1600, ... 2200

    // The order of rows does not matter, since each is stored under its own index, but an index
    // must appear once or the later row replaces the earlier. Rows that do not apply to this
    // machine stay in the table with supported false, so their index still has a description.
    // Limits taken from stock registers follow the profile: a stock ppt.mw of 170000 gives a range
    // of 35000 to 170000. For row 83, a stock clock of 2500 and a boost clock of 5000 give 2500 to
    // 5300, while a stock clock of 3800 starts the range at 3000.
    const Entry entries[] = {
        // Memory voltages, mV.
        // The module's PMIC: DDR5 modules carry one, DDR4 modules take their supply from the board.
        { 0, "mem.vdd.mv", 1100, 1600, 5, {}, d5 },
        { 1, "mem.vtt.mv", 500, 800, 5, {}, d4 },
        { 50, "mem.vpp.mv", d5 ? 1700 : 2300, d5 ? 2200 : 2800, 10, {}, true },
        { 75, "mem.apuvddio.mv", 900, 1400, 5, {}, true },
        { 79, "mem.vddmisc.mv", 900, 1300, 5, {}, true },
        { 80, "mem.vddq.mv", 1100, 1600, 5, {}, d5 },
        // The memory PHY rail follows PMIC VDD in the module profiles (up to 1.4 V on the board profile).
        { 110, "mem.vdd11s3.mv", 900, 1500, 5, {}, true },
        { 48, "vddp.mv", 700, 1200, 5, {}, true },
        { 49, "vddg.mv", 700, 1200, 5, {}, true },
        { 59, "vddgiod.mv", 700, 1200, 5, {}, true },
        // VDDCR SOC as voltage identifiers (6.25 mV each): 0.9 V to 1.3 V.
        { 62, "soc.v", 144, 208, 1, {}, true },
        // Clocks, MHz. The older part's memory clock goes in thirds of 100 MHz, whole MHz rounded down.
        { 2, "mem.clock.mhz", d5 ? 1600 : 1066, d5 ? 4400 : 2200, d5 ? 100 : 33, d5 ? none : ddr4Clocks,
            true },
        { 60, "mem.fclk.mhz", 1200, 2400, 50, {}, true },
        { 67, "ioclk.mhz", i32("ioclk.min"), i32("ioclk.max"), 100, {}, true },
        { 87, "ioclk.mhz", i32("ioclk.min"), i32("ioclk.max"), 100, {}, true },
        { 77, "uclk.mode", 0, 1, 1, onOff, true },
        // Timings.
        { 3, "mem.tcl", 8, 64, 1, {}, true },
        { 4, "mem.trcdrd", 8, 64, 1, {}, true },
        { 5, "mem.trcdwr", 8, 64, 1, {}, true },
        { 6, "mem.tras", 20, 127, 1, {}, true },
        { 7, "mem.trp", 8, 64, 1, {}, true },
        { 9, "mem.trc", 30, 255, 1, {}, true },
        { 10, "mem.tcwl", 8, 64, 1, {}, true },
        { 14, "mem.trfc", 60, 2047, 1, {}, true },
        { 15, "mem.trfc2", 60, 2047, 1, {}, true },
        { 16, "mem.trfc4", 60, 2047, 1, {}, d4 },
        { 17, "mem.tfaw", 6, 80, 1, {}, true },
        { 18, "mem.trrds", 4, 20, 1, {}, true },
        { 19, "mem.trrdl", 4, 20, 1, {}, true },
        { 20, "mem.twr", 10, 127, 1, {}, true },
        { 21, "mem.twtrs", 2, 20, 1, {}, true },
        { 22, "mem.twtrl", 4, 40, 1, {}, true },
        { 23, "mem.tcke", 0, 31, 1, {}, true },
        { 24, "mem.trtp", 4, 30, 1, {}, true },
        { 25, "mem.trdrdsc", 1, 15, 1, {}, true },
        { 26, "mem.trdrdscl", 1, 15, 1, {}, true },
        { 27, "mem.trdrdsd", 1, 15, 1, {}, true },
        { 28, "mem.trcpage", 0, 1023, 1, {}, true },
        { 29, "mem.trdrddd", 1, 15, 1, {}, true },
        { 30, "mem.twrwrsc", 1, 15, 1, {}, true },
        { 31, "mem.twrwrscl", 1, 63, 1, {}, true },
        { 32, "mem.twrwrsd", 1, 15, 1, {}, true },
        { 33, "mem.twrwrdd", 1, 15, 1, {}, true },
        { 34, "mem.trdwr", 1, 31, 1, {}, true },
        { 35, "mem.twrrd", 1, 15, 1, {}, true },
        { 69, "mem.trcd", 8, 64, 1, {}, true },
        { 70, "mem.trfcsb", 60, 2047, 1, {}, d5 },
        { 36, "mem.cmd2t", 0, 1, 1, onOff, true },
        { 37, "mem.geardown", 0, 1, 1, onOff, d4 },
        // Termination and drive strengths, as code lists.
        { 8, "mem.procodt", 0, 0, 0, ohmOdt, true },
        { 38, "mem.rttnom", 0, 0, 0, rtt, true },
        { 39, "mem.rttwr", 0, 0, 0, d5 ? rtt : std::vector<int32_t> { 0, 1, 2, 3, 4 }, true },
        { 40, "mem.rttpark", 0, 0, 0, rtt, true },
        { 71, "mem.rttnomwr", 0, 0, 0, rtt, d5 },
        { 72, "mem.rttnomrd", 0, 0, 0, rtt, d5 },
        { 73, "mem.rttparkdqs", 0, 0, 0, rtt, d5 },
        { 41, "mem.csodtsetup", 0, 63, 1, {}, true },
        { 42, "mem.ckesetup", 0, 63, 1, {}, true },
        { 47, "mem.addrcmdsetup", 0, 63, 1, {}, true },
        { 43, "mem.clkdrv", 0, 0, 0, ohm6, true },
        { 44, "mem.addrcmddrv", 0, 0, 0, ohm6, d4 },
        { 45, "mem.csodtcmddrv", 0, 0, 0, ohm6, true },
        { 46, "mem.ckedrv", 0, 0, 0, ohm6, true },
        { 74, "mem.dramdrv", 0, 0, 0, { 0, 1, 2 }, true },
        { 97, "mem.drampu", 0, 0, 0, { 0, 1, 2 }, d5 },
        { 98, "mem.drampd", 0, 0, 0, { 0, 1, 2 }, d5 },
        { 78, "mem.procdrv", 0, 0, 0, procDrive, true },
        { 108, "mem.procpu", 0, 0, 0, procDrive, d5 },
        { 109, "mem.procpd", 0, 0, 0, procDrive, d5 },
        { 91, "mem.procodtca", 0, 63, 1, {}, d5 },
        { 92, "mem.procodtck", 0, 63, 1, {}, d5 },
        { 93, "mem.procodtdq", 0, 63, 1, {}, d5 },
        { 94, "mem.procodtdqs", 0, 63, 1, {}, d5 },
        { 95, "mem.procodtpu", 0, 0, 0, ohmOdt, d5 },
        { 96, "mem.procodtpd", 0, 0, 0, ohmOdt, d5 },
        { 99, "mem.proccs", 0, 31, 1, {}, d5 },
        { 100, "mem.procck", 0, 31, 1, {}, d5 },
        { 101, "mem.powerdown", 0, 1, 1, onOff, true },
        { 104, "mem.robust", 0, 1, 1, onOff, d5 },
        { 105, "mem.veltorx", 0, 15, 1, {}, d5 },
        { 106, "mem.veltotx", 0, 15, 1, {}, d5 },
        { 107, "mem.veltoctl", 0, 15, 1, {}, d5 },
        { 88, "xprf.mode", 0, 0, 0, { 1, 2, 255 }, !m.xprfProfiles.empty() },
        // Power and current limits, mW and mA: from 35 W up to the board's limit.
        { 53, "ppt.mw", 35000, i32("ppt.mw"), 1000, {}, m.qbxSupported },
        { 52, "tdc.ma", 10000, i32("tdc.ma"), 1000, {}, m.qbxSupported },
        { 51, "edc.ma", 10000, i32("edc.ma"), 1000, {}, m.qbxSupported },
        { 58, "tdcsoc.ma", 5000, i32("tdcsoc.ma"), 1000, {}, m.qbxSupported && soc },
        { 57, "edcsoc.ma", 5000, i32("edcsoc.ma"), 1000, {}, m.qbxSupported && soc },
        { 65, "boostcpu.mhz", 0, 200, 25, {}, m.qbxSupported },
        { 66, "boostgpu.mhz", 0, 200, 25, {}, m.qbxSupported && gfx },
        { 54, "scalar", 1, 10, 1, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, m.qbxSupported },
        { 68, "ccdopt.0", 0, 100, 1, {}, m.qbxSupported },
        { 81, "eco", 0, 2, 1, { 0, 1, 2 }, true },
        // Processor controls.
        { 11, "smt", 0, 1, 1, onOff, m.smt },
        { 13, "mam", 0, 3, 1, {}, true },
        { 56, "mam", 0, 1, 1, onOff, true },
        { 55, "lcm", 0, 1, 1, onOff, true },
        { 63, "co.scope", -50, 30, 1, {}, true },
        { 111, nullptr, -20, 20, 1, {}, true },
        { 82, "chtc.c", 60, i32("chtc.c"), 1, {}, true },
        // The cores' speed reaches down to the stock clock where that lies below 3000 MHz: a core left at
        // stock runs at a speed its own description holds.
        { 83, nullptr, std::min<int32_t>(3000, m.stockClockMhz()), boostMhz + 300, 25, {}, m.hwOverclockable },
        // Core voltage target in microvolts.
        { 84, "core.v", 800000, 1550000, 5000, {}, m.hwOverclockable },
        // Graphics.
        // The graphics curve optimizer; its range is that of the curve offset it takes.
        { 64, "gfxco", -30, 30, 1, {}, gfx },
        { 85, "gfx.clock.mhz", 400, static_cast<int32_t>(m.gfxMaxClockMhz) + 300, 50, {}, gfx },
        { 86, nullptr, 800000, 1400000, 5000, {}, gfx },
        // Indexes without a control on this machine.
        { 12, nullptr, 0, 0, 0, {}, false },
        { 61, nullptr, 0, 0, 0, {}, false },
        { 76, nullptr, 0, 0, 0, {}, false },
        { 89, nullptr, 0, 0, 0, {}, false },
        { 90, nullptr, 0, 0, 0, {}, false },
        { 102, nullptr, 0, 0, 0, {}, false },
        { 103, nullptr, 0, 0, 0, {}, false },
    };
    for (const Entry& e : entries) {
        m.details[e.index] = makeDetails(e);
        // A row without a register gets no key, so its current setting stays at the 0 from
        // makeDetails unless the profile supplies one.
        if (e.key)
            m.detailKeys[e.index] = e.key;
    }

    // Profile corrections: "/processor/componentDetails/<index>": any of the fields, and "status" to make the
    // description fail.
    const auto* overrides = p.find("/processor/componentDetails");
    // Without corrections in the profile the table stands as built.
    if (!overrides)
        return;
    if (!overrides->is_object())
        p.fail("/processor/componentDetails", "must be an object keyed by component index");
    for (const auto& [key, node] : overrides->items()) {
        // Built from the key as written, not from the parsed number, so lookups and error messages
        // point at the node the profile really holds. A key "07" corrects component 7 but is still
        // read under /07.
        const std::string base = "/processor/componentDetails/" + key;
        uint32_t index = 0;
        try {
            index = static_cast<uint32_t>(std::stoul(key));
        } catch (const std::exception&) {
            // This relies on fail not returning: index is still 0 here, and the correction would
            // otherwise land on component 0.
            p.fail(base, "is not a component index");
        }
        // A reference, so the corrections below change the stored description in place.
        ComponentDetails& d = m.details[index];
        // Passing the present value as the default lets a profile name a single field, such as
        // only the maximum, and leave the others as they are. The INT32 bounds make the narrowing
        // cast lossless. Minimum, maximum and step are taken independently, and nothing here
        // compares them with each other.
        d.minimum = static_cast<int32_t>(p.integer(base + "/minimum", d.minimum, INT32_MIN, INT32_MAX));
        d.maximum = static_cast<int32_t>(p.integer(base + "/maximum", d.maximum, INT32_MIN, INT32_MAX));
        d.step = static_cast<int32_t>(p.integer(base + "/step", d.step, INT32_MIN, INT32_MAX));
        d.isSupported = p.boolean(base + "/isSupported", d.isSupported != 0) ? 1 : 0;
        d.isTunable = p.boolean(base + "/isTunable", d.isTunable != 0) ? 1 : 0;
        // A given list replaces the table's list as a whole and is not merged with it. An empty
        // one leaves valueCount at 0, which turns the control into a plain range described by
        // minimum, maximum and step.
        if (p.has(base + "/values")) {
            const auto values = p.integers(base + "/values", INT32_MIN, INT32_MAX);
            // 100 is the size of the record's array, so the length has to be checked before the
            // copy loop writes into it.
            if (values.size() > 100)
                p.fail(base + "/values", "holds more than 100 values");
            // Resetting the count restarts writing at the first place. Older values past the new
            // count may remain in the array, so only the first valueCount entries mean anything.
            d.valueCount = 0;
            for (auto value : values)
                d.values[d.valueCount++] = static_cast<int32_t>(value);
        }
        if (p.has(base + "/currentSetting")) {
            d.currentSetting
                = static_cast<int32_t>(p.integer(base + "/currentSetting", INT32_MIN, INT32_MAX));
            // A setting fixed by the profile must not follow a register any more, so the link made
            // from the table is removed. For component 53, for instance, the given number then
            // stands whatever ppt.mw holds.
            m.detailKeys.erase(index);
        }
        // Entered only when the profile names a status, so components without one have no entry
        // made for them here.
        if (p.has(base + "/status"))
            m.detailStatus[index] = static_cast<int32_t>(p.integer(base + "/status", INT32_MIN, INT32_MAX));
    }
}

} // namespace hwplat
