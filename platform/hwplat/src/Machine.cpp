// The processor, board and fault sections of the machine profile.

#include "Sim.h"

#include "ProcessorTable.h"
#include "platform/MachineProfile.h"
#include "platform/SystemFacts.h"

#include <algorithm>
#include <cmath>

namespace hwplat {

namespace {

// Decodes UTF-8 by the lead byte, which gives the sequence's length and its first bits; each
// following byte adds six more. Nothing is validated: a byte below 0xC0 in lead position passes
// through as its own code.
std::u16string utf16(const std::string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t code = byte;
        std::size_t length = 1;
        if (byte >= 0xF0)
            code = byte & 0x07, length = 4;
        else if (byte >= 0xE0)
            code = byte & 0x0F, length = 3;
        else if (byte >= 0xC0)
            code = byte & 0x1F, length = 2;
        // The bound on i + k keeps a text that ends in the middle of a character from being read
        // past its end; the character is then built from the bytes there are.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // This may step beyond the end after a cut-off character, which the loop's less-than test
        // tolerates.
        i += length;
        // Codes above 0xFFFF need a surrogate pair. F0 9F 98 80 decodes to 0x1F600; less 0x10000
        // that is 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

} // namespace

// Builds the whole machine from one profile, each reader filling its part of the same object. The
// processor comes first, since it sets the CCD and core counts and the stock values.
Machine readMachine(const plat::MachineProfile& profile)
{
    Machine machine;
    machine.file = profile.file();
    // The live data draws its numbers from this seed, so two profiles that differ in nothing else
    // still show different background work. The upper bound keeps it within a signed 64-bit
    // integer.
    machine.seed = static_cast<uint64_t>(profile.integer("/seed", 1, 0, INT64_MAX));
    readProcessor(profile, machine);
    readMemory(profile, machine);
    buildComponentDetails(profile, machine);
    readFaults(profile, machine);
    return machine;
}

// Fills the part's fixed properties and the stock map, the values in force before anything is
// changed. The order matters: the layout bounds the masks and core numbers, the base clock bounds
// the boost clock, and the board's limits are the fallbacks for the ceilings and rated values.
// Live data fetches ppt.mw and chtc.c from the map with at(), so both keys must be set here.
void readProcessor(const plat::MachineProfile& p, Machine& m)
{
    const plat::ProcessorLayout layout = p.layout();
    m.ccds = layout.ccds;
    m.coresPerCcd = layout.coresPerCcd;
    m.coresPerCcx = layout.coresPerCcx;
    m.smt = layout.smt;
    m.fusedMasks = layout.fusedMasks;
    // One bit per core of a CCD: 8 cores give 0xFF, the largest mask the profile may hold. The
    // shift needs fewer than 32 cores per CCD.
    const uint32_t allCores = (1u << m.coresPerCcd) - 1;
    const auto dense = p.integers("/processor/denseCoreMasks", 0, allCores);
    // An absent or empty list is accepted and leaves every mask 0. Any other length has to stop
    // here, because the copy below indexes the masks by the list's length.
    if (!dense.empty() && static_cast<int>(dense.size()) != m.ccds)
        p.fail("/processor/denseCoreMasks", "needs one mask per CCD");
    m.denseMasks.assign(static_cast<std::size_t>(m.ccds), 0);
    for (std::size_t i = 0; i < dense.size(); ++i)
        m.denseMasks[i] = static_cast<uint32_t>(dense[i]);

    m.downCoreAllCores = static_cast<int>(p.integer("/processor/downCoreAllCoresByte", 0, 0, 255));
    // Live data keeps exactly two rail slots, hence the range. With two rails the upper half of
    // the CCDs goes on the second one: of 2 CCDs, CCD 1; a single CCD stays on the first.
    m.voltageRails = static_cast<int>(p.integer("/processor/voltageRails", 1, 1, 2));
    m.qbxSupported = p.boolean("/processor/qbxSupported", true);
    // Which modes the part offers follows from what it is, as the program's table of processors tells it.
    const plat::ProcessorId id = plat::processorId(p);
    // The brand is a fixed-size array, so the text ends at the first NUL, or at the array's end if
    // it fills it completely.
    const std::string brand(id.brand.data(), std::find(id.brand.begin(), id.brand.end(), '\0'));
    const proc::ProcessorRow* row
        = proc::findProcessor(id.signatureEax, id.signatureEbx >> 28, brand, proc::Reader::Program);
    // A processor the table doesn't know has no row and so no spec mode; ocModeWord then reports
    // lowered limits as QBX.
    m.specMode = m.qbxSupported && row && proc::offersSpecMode(row->type);
    m.hwOverclockable = p.boolean("/processor/hwOverclockable", true);
    m.ln2Mode = p.boolean("/processor/ln2Mode", false);
    m.qbxLimitsPacked = p.boolean("/processor/qbxLimitsPacked", false);
    m.ocCapability = p.hex32("/processor/ocCapability", 0x17);
    m.ocFusePending = p.boolean("/processor/ocFusePending", false);
    const int cores = m.ccds * m.coresPerCcd;
    // Defaults to cores 0 and 2, or to the last core where there are fewer than three. Live data
    // applies these numbers to the list of running cores and skips those beyond its end.
    const auto cppc = p.integers("/processor/cppcCores", 0, cores - 1, { 0, std::min(cores - 1, 2) });
    for (auto core : cppc)
        m.cppcCores.push_back(static_cast<uint16_t>(core));

    m.baseClockMhz = p.number("/processor/clocks/baseMhz", 4500, 400, 10000);
    // At least the base clock, which is itself at least 400, so live data can divide by it and its
    // lowest clock scale stays at or below a fifth.
    m.boostClockMhz = p.number("/processor/clocks/boostMhz", 5700, m.baseClockMhz, 10000);

    // The hardware's ranking of each CCD's cores, fastest first; by default the lowest core boosts best.
    if (const auto* ranks = p.find("/processor/coreRankOrder");
        ranks && (!ranks->is_array() || static_cast<int>(ranks->size()) > m.ccds))
        p.fail("/processor/coreRankOrder", "needs at most one list of core positions per CCD");
    // The profile may list fewer CCDs than the part has; each CCD without a list gets 0, 1, 2 and
    // so on. A list shorter than the CCD is kept as it stands, not filled up.
    for (int ccd = 0; ccd < m.ccds; ++ccd) {
        const std::string path = "/processor/coreRankOrder/" + std::to_string(ccd);
        std::vector<uint32_t> order;
        if (p.has(path)) {
            for (auto position : p.integers(path, 0, m.coresPerCcd - 1))
                order.push_back(static_cast<uint32_t>(position));
            if (order.size() > static_cast<std::size_t>(m.coresPerCcd))
                p.fail(path, "holds more positions than the CCD has cores");
        } else {
            for (int core = 0; core < m.coresPerCcd; ++core)
                order.push_back(static_cast<uint32_t>(core));
        }
        m.coreRankOrder.push_back(std::move(order));
    }

    // An unlocked firmware by default, whose limits leave the core-speed and voltage controls their room.
    m.biosOcLock = p.hex32("/processor/biosLimits/ocLock", 0);
    // Without a profile value the limit sits 300 MHz above the boost clock: 5700 gives 6000.
    m.biosCoreSpeedLimitMhz = static_cast<int32_t>(
        p.integer("/processor/biosLimits/coreSpeedLimitMhz", std::lround(m.boostClockMhz) + 300, 0, 20000));
    m.biosVoltageLimitMv
        = static_cast<int32_t>(p.integer("/processor/biosLimits/voltageLimitMv", 1500, 0, 3000));
    m.l1dKb = p.number("/processor/caches/l1dKb", 32, 0, 1e6);
    m.l1iKb = p.number("/processor/caches/l1iKb", 32, 0, 1e6);
    m.l2Kb = p.number("/processor/caches/l2Kb", 1024, 0, 1e6);
    m.l3KbPerCcd = p.number("/processor/caches/l3KbPerCcd", 32768, 0, 1e7);
    m.packageName = utf16(p.text("/processor/packageName", "SV5"));

    m.graphics = p.boolean("/graphics/present", true);
    m.gfxBaseClockMhz = p.number("/graphics/clockMhz", 2200, 100, 5000);
    m.gfxMaxClockMhz = p.number("/graphics/maxClockMhz", 2900, m.gfxBaseClockMhz, 5000);
    // By default the firmware caps the graphics voltage only; a clock limit is the board maker's choice.
    m.gfxBiosVoltageLimitMv
        = static_cast<uint16_t>(p.integer("/graphics/biosLimits/voltageLimitMv", 1400, 0, 65535));
    m.gfxBiosClockLimitMhz
        = static_cast<uint16_t>(p.integer("/graphics/biosLimits/clockLimitMhz", 0, 0, 65535));

    const std::string chipset = p.text("/board/chipset", "Valmor T670");
    m.chipset = utf16(chipset);
    // The entry-level chipsets (T310, T530) take no processor overclocking; a profile may say otherwise.
    const bool entryLevel = chipset.find("Valmor T310") != std::string::npos
        || chipset.find("Valmor T530") != std::string::npos;
    // The chipset name only picks the default here; a value in the profile wins.
    m.chipsetOverclocking = p.boolean("/board/cpuOverclocking", !entryLevel);
    m.biosVendor = utf16(p.text("/board/firmwareVendor", "Orlen Firmware Works"));
    m.biosVersion = utf16(p.text("/board/firmwareVersion", "2.14"));
    m.biosDate = utf16(p.text("/board/firmwareDate", "20240315"));

    // Power and current limits: the board's (stock, also what Default mode keeps), the platform ceiling and
    // the maker's rated values.
    auto limit = [&](const char* name, double fallback) {
        return p.number(std::string("/processor/limits/") + name, fallback, 0, 100000);
    };
    // Read into locals first, because the ceilings and rated values below fall back on them.
    const double pptW = limit("pptW", 230), tdcA = limit("tdcA", 160), edcA = limit("edcA", 225);
    const double socTdcA = limit("socTdcA", 30), socEdcA = limit("socEdcA", 45);
    Values& s = m.stock;
    // The limits in force are kept in milliwatts and milliamperes, the ceilings and rated values
    // in watts and amperes. ocModeWord divides the former by 1000 before comparing, so 230 W is
    // stored as 230000 and compared as 230.
    s["ppt.mw"] = pptW * 1000;
    s["tdc.ma"] = tdcA * 1000;
    s["edc.ma"] = edcA * 1000;
    s["tdcsoc.ma"] = socTdcA * 1000;
    s["edcsoc.ma"] = socEdcA * 1000;
    // A ceiling left out equals the board's limit, so it caps nothing and an untouched machine
    // still reads as Default mode.
    s["ceiling.ppt.w"] = limit("pptCeilingW", pptW);
    s["ceiling.tdc.a"] = limit("tdcCeilingA", tdcA);
    s["ceiling.edc.a"] = limit("edcCeilingA", edcA);
    s["ceiling.tdcsoc.a"] = limit("socTdcCeilingA", socTdcA);
    s["ceiling.edcsoc.a"] = limit("socEdcCeilingA", socEdcA);
    // Rounded because ocModeWord compares whole watts and amperes: 230 W gives 161 W, and 225 A of
    // EDC gives 168.75, stored as 169.
    s["spec.ppt.w"] = limit("specPptW", std::round(pptW * 0.7));
    s["spec.tdc.a"] = limit("specTdcA", std::round(tdcA * 0.75));
    s["spec.edc.a"] = limit("specEdcA", std::round(edcA * 0.75));
    s["spec.tdcsoc.a"] = limit("specSocTdcA", std::round(socTdcA * 0.8));
    s["spec.edcsoc.a"] = limit("specSocEdcA", std::round(socEdcA * 0.8));
    // Live data also sizes the cooler from this: at 95 degrees and 230 W, (95 - 3 - 36) / 230 is
    // about 0.24 degrees per watt.
    s["chtc.c"] = limit("thermalLimitC", 95);

    // Eco presets (kind 1: 65 W, kind 2: 105 W).
    auto preset = [&](uint16_t kind, const char* name, double ppt, double tdc, double edc) {
        // The parameters come as TDC then EDC, but the initialiser below passes EDC before TDC.
        // Mixing them up would compile and silently exchange the two limits.
        const std::string base = std::string("/processor/ecoPresets/") + name + "/";
        m.ecoPresets.push_back(
            Pstate { kind, static_cast<uint32_t>(p.number(base + "pptW", ppt, 0, 1e5) * 1000),
                static_cast<uint32_t>(p.number(base + "edcA", edc, 0, 1e5) * 1000),
                static_cast<uint32_t>(p.number(base + "tdcA", tdc, 0, 1e5) * 1000) });
    };
    // ocModeWord recognises only kinds 1 and 2 and shifts them left by four, giving 0x10 and 0x20.
    preset(1, "65W", 88, 75, 150);
    preset(2, "105W", 142, 110, 170);
    // 0 means no preset: live data then keeps the three main limits from their own keys.
    s["eco"] = 0;

    // A scalar of 1 and boosts of 0 are the neutral values; any other makes ocModeWord report the
    // advanced mode.
    s["scalar"] = 1;
    s["boostcpu.mhz"] = 0;
    s["boostgpu.mhz"] = 0;
    s["gfxco"] = 0;
    s["smt"] = m.smt ? 1 : 0;
    s["lcm"] = 0;
    // Set once the user accepted a pending fuse (firmware 161); in force from the next start.
    s["ocfuse"] = 0;
    s["co.scope"] = 0;
    // The I/O clock and the range the firmware holds it to at stock (what the Min and Max I/O Clock
    // controls start from). Processor types whose gauge has a fixed range need a profile within it.
    const double ioMin = p.number("/processor/ioClockMinMhz", 800, 0, 10000);
    // The default rises with the minimum, so the range can't be inverted: a minimum of 3000 gives
    // a maximum of 3000.
    const double ioMax = p.number("/processor/ioClockMaxMhz", std::max(ioMin, 2400.0), ioMin, 10000);
    s["ioclk.min"] = ioMin;
    s["ioclk.max"] = ioMax;
    // The default of 1600 is pulled into the range first; with a minimum of 1800 it becomes 1800.
    s["ioclk.mhz"] = p.number("/processor/ioClockMhz", std::clamp(1600.0, ioMin, ioMax), ioMin, ioMax);

    // Voltages in force at stock.
    s["core.v"] = p.number("/processor/voltages/coreV", 1.25, 0.5, 2.0);
    // The profile gives all voltages in volts. Keys ending in .mv are converted to millivolts
    // here, and live data divides them by 1000 again.
    s["soc.v"] = p.number("/processor/voltages/socV", 1.05, 0.5, 2.0);
    s["vddp.mv"] = p.number("/processor/voltages/vddpV", 0.9, 0.3, 2.0) * 1000;
    s["vddg.mv"] = p.number("/processor/voltages/vddgCcdV", 0.95, 0.3, 2.0) * 1000;
    s["vddgiod.mv"] = p.number("/processor/voltages/vddgIodV", 0.95, 0.3, 2.0) * 1000;
    s["gfx.clock.mhz"] = m.graphics ? m.gfxBaseClockMhz : 0;
    s["gfx.v"] = p.number("/graphics/voltageV", 0.95, 0.3, 2.0);
}

// Reads the failures the profile asks for. Without a faults section the general status is 0, no
// operation has its own status and the switches are off.
void readFaults(const plat::MachineProfile& p, Machine& m)
{
    Faults& f = m.faults;
    f.anyOperation = static_cast<int32_t>(p.integer("/faults/hwplat/status", 0, INT32_MIN, INT32_MAX));
    if (const auto* operations = p.find("/faults/hwplat/operations")) {
        if (!operations->is_object())
            p.fail("/faults/hwplat/operations", "must be an object of operation keys and statuses");
        // Each status is read back through its full path, with the whole 32-bit range allowed and
        // no default.
        for (const auto& [key, value] : operations->items())
            f.operations[key]
                = static_cast<int32_t>(p.integer("/faults/hwplat/operations/" + key, INT32_MIN, INT32_MAX));
    }
    f.startFails = p.boolean("/faults/hwplat/startFails", false);
    f.noFirmwareDevice = p.boolean("/faults/hwplat/noFirmwareDevice", false);
    f.noProcessorDevice = p.boolean("/faults/hwplat/noProcessorDevice", false);
    // 0 is an accepted count, so an absent key is not read as 0; the field then keeps its initial
    // state.
    if (p.has("/faults/hwplat/processorCount"))
        f.processorCount = static_cast<int32_t>(p.integer("/faults/hwplat/processorCount", 0, 64));
    f.secondDeviceMismatch = p.boolean("/faults/hwplat/secondDeviceMismatch", false);
}

} // namespace hwplat
