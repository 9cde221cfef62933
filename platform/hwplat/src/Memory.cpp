// The memory section of the machine profile: type, clocks, timings, termination, voltages, the module
// profiles, the data-fabric P-states and the timing snapshot of older parts.

#include "Sim.h"

#include "platform/MachineProfile.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace hwplat {

namespace {

struct Default {
    const char* name;
    double ddr5;
    double ddr4;
    // The width of the register that holds it: most are a byte.
    int bits = 8;
};

// Stock register values by memory type. Voltages in mV, clocks in MHz, timings in clocks, termination and
// drive strengths as the firmware's codes.
const Default kMemoryDefaults[] = {
    { "clock.mhz", 3000, 1600, 16 },
    { "fclk.mhz", 2000, 1600, 16 },
    { "vdd.mv", 1350, 1350, 16 },
    { "vddq.mv", 1350, 1350, 16 },
    { "vpp.mv", 1800, 2500, 16 },
    { "vtt.mv", 675, 675, 16 },
    { "apuvddio.mv", 1100, 1100, 16 },
    { "vdd11s3.mv", 1100, 1100, 16 },
    { "vddmisc.mv", 1100, 1100, 16 },
    { "tcl", 30, 16 },
    { "trcd", 36, 18 },
    { "trcdrd", 36, 18 },
    { "trcdwr", 36, 18 },
    { "trp", 36, 18 },
    { "tras", 76, 36 },
    { "trc", 112, 54 },
    { "tcwl", 28, 16 },
    { "trfc", 884, 560, 16 },
    { "trfc2", 480, 416, 16 },
    { "trfc4", 0, 256, 16 },
    { "trfcsb", 412, 0, 16 },
    { "tfaw", 32, 34 },
    { "trrds", 8, 4 },
    { "trrdl", 12, 6 },
    { "twr", 90, 24 },
    { "twtrs", 6, 4 },
    { "twtrl", 24, 12 },
    // Power-down exit: 5 ns, at least 3 clocks (15 at 3000 MHz, 8 at 1600 MHz).
    { "tcke", 15, 8 },
    { "trtp", 12, 12 },
    { "trdrdsc", 1, 1 },
    { "trdrdscl", 8, 4 },
    { "trdrdsd", 8, 4 },
    { "trdrddd", 8, 4 },
    { "twrwrsc", 1, 1 },
    { "twrwrscl", 24, 6 },
    { "twrwrsd", 12, 6 },
    { "twrwrdd", 12, 6 },
    { "trdwr", 16, 8 },
    { "twrrd", 4, 3 },
    { "trcpage", 840, 512, 16 },
    { "cmd2t", 0, 0 },
    { "geardown", 0, 1 },
    { "rttnom", 0, 0 },
    { "rttwr", 2, 0 },
    { "rttpark", 4, 5 },
    { "rttnomwr", 0, 0 },
    { "rttnomrd", 0, 0 },
    { "rttparkdqs", 5, 0 },
    { "procodt", 30, 24, 16 },
    { "procodtca", 30, 30, 16 },
    { "procodtck", 30, 30, 16 },
    { "procodtdq", 30, 30, 16 },
    { "procodtdqs", 30, 30, 16 },
    { "procodtpu", 30, 24, 16 },
    { "procodtpd", 30, 24, 16 },
    { "dramdrv", 0, 0 },
    { "drampu", 0, 0 },
    { "drampd", 0, 0 },
    { "procdrv", 30, 28 },
    { "procpu", 30, 28 },
    { "procpd", 30, 28 },
    { "csodtsetup", 0, 0 },
    { "ckesetup", 0, 0 },
    { "addrcmdsetup", 0, 0 },
    // Command and address bus drivers: code 15 is 24 ohms, 7 is 30 ohms; the processor's chip-select and
    // clock drivers in ohms.
    { "clkdrv", 7, 15 },
    { "addrcmddrv", 7, 15 },
    { "csodtcmddrv", 7, 15 },
    { "ckedrv", 7, 15 },
    { "proccs", 30, 30 },
    { "procck", 24, 24 },
    { "powerdown", 0, 1, 1 },
    { "robust", 0, 0, 1 },
    { "veltorx", 0, 0 },
    { "veltotx", 0, 0 },
    { "veltoctl", 0, 0 },
};

// Bytes of the timing snapshot of older parts, by register.
const std::pair<int, const char*> kSnapshotLayout[] = {
    { 14, "tcl" },
    { 15, "trcdrd" },
    { 16, "trcdwr" },
    { 17, "tras" },
    { 18, "trp" },
    { 29, "trc" },
    { 36, "tfaw" },
    { 37, "trrds" },
    { 38, "trrdl" },
    { 39, "twr" },
    { 40, "twtrs" },
    { 41, "twtrl" },
    { 42, "tcke" },
    { 43, "tcwl" },
    { 44, "trtp" },
    { 45, "trdrdsc" },
    { 46, "trdrdscl" },
    { 47, "trdrdsd" },
    { 48, "trdrddd" },
    { 49, "twrwrsc" },
    { 50, "twrwrscl" },
    { 51, "twrwrsd" },
    { 52, "twrwrdd" },
    { 53, "trdwr" },
    { 54, "twrrd" },
    { 55, "geardown" },
    { 56, "cmd2t" },
    { 57, "rttnom" },
    { 58, "rttwr" },
    { 59, "rttpark" },
    { 78, "addrcmdsetup" },
    { 79, "csodtsetup" },
    { 80, "ckesetup" },
    { 81, "clkdrv" },
    { 82, "addrcmddrv" },
    { 83, "csodtcmddrv" },
    { 84, "ckedrv" },
};

class RecordReader {
public:
    RecordReader(const plat::MachineProfile& profile, std::string base)
        : m_profile(profile)
        , m_base(std::move(base))
    {
    }
    // Returns the value rather than writing through a reference: the records are packed.
    template <typename T> T operator()(const char* field, T fallback) const
    {
        return (*this)(field, fallback, std::numeric_limits<T>::max());
    }
    // A field loaded into a register narrower than the record's field: it must fit the register.
    template <typename T> T operator()(const char* field, T fallback, std::int64_t max) const
    {
        return static_cast<T>(m_profile.integer(m_base + field, fallback, 0, max));
    }

private:
    const plat::MachineProfile& m_profile;
    std::string m_base;
};

// The largest value the register of a memory setting ("mem.tcl") holds.
std::int64_t registerMax(const char* name)
{
    for (const auto& d : kMemoryDefaults) {
        if (std::string_view(d.name) == name)
            return (std::int64_t(1) << d.bits) - 1;
    }
    return std::numeric_limits<uint16_t>::max();
}

// The fields both kinds of memory profile have, under the same names. A timing the record holds in 16 bits
// is loaded into its byte-wide register when the profile is selected, so it must fit that.
template <typename Record> void readCommonFields(const RecordReader& field, Record& r, const Record& d)
{
    r.profileNumber = field("/profileNumber", d.profileNumber);
    r.vddMv = field("/vddMv", d.vddMv);
    r.vddqMv = field("/vddqMv", d.vddqMv);
    r.vppMv = field("/vppMv", d.vppMv);
    r.memClockMhz = field("/memClockMhz", d.memClockMhz);
    r.tcl = field("/tcl", d.tcl, registerMax("tcl"));
    r.trcd = field("/trcd", d.trcd, registerMax("trcd"));
    r.trp = field("/trp", d.trp, registerMax("trp"));
    r.tras = field("/tras", d.tras, registerMax("tras"));
    r.trc = field("/trc", d.trc, registerMax("trc"));
    r.twr = field("/twr", d.twr, registerMax("twr"));
    r.trfc = field("/trfc", d.trfc);
    r.trfc2 = field("/trfc2", d.trfc2);
    r.trfcSb = field("/trfcSb", d.trfcSb);
}

XprfProfileRecord readXprf(const plat::MachineProfile& p, const std::string& base, const XprfProfileRecord& d)
{
    XprfProfileRecord r {};
    const RecordReader field(p, base);
    readCommonFields(field, r, d);
    r.extendedPresent = field("/extendedPresent", d.extendedPresent);
    r.trrdL = field("/trrdL", d.trrdL, registerMax("trrdl"));
    r.tfaw = field("/tfaw", d.tfaw, registerMax("tfaw"));
    r.twtrL = field("/twtrL", d.twtrL, registerMax("twtrl"));
    r.twtrS = field("/twtrS", d.twtrS, registerMax("twtrs"));
    r.trtp = field("/trtp", d.trtp, registerMax("trtp"));
    return r;
}

OppProfileRecord readOpp(const plat::MachineProfile& p, const std::string& base, const OppProfileRecord& d)
{
    OppProfileRecord r {};
    const RecordReader field(p, base);
    readCommonFields(field, r, d);
    r.rttNomWr = field("/rttNomWr", d.rttNomWr);
    r.rttNomRd = field("/rttNomRd", d.rttNomRd);
    r.rttWr = field("/rttWr", d.rttWr);
    r.rttPark = field("/rttPark", d.rttPark);
    r.rttParkDqs = field("/rttParkDqs", d.rttParkDqs);
    r.dramDataDriveStrengthPullUp = field("/dramDataDriveStrengthPullUp", d.dramDataDriveStrengthPullUp);
    r.dramDataDriveStrengthPullDown
        = field("/dramDataDriveStrengthPullDown", d.dramDataDriveStrengthPullDown);
    r.procOdtPullUp = field("/procOdtPullUp", d.procOdtPullUp);
    r.procOdtPullDown = field("/procOdtPullDown", d.procOdtPullDown);
    r.procDataDriveStrengthPullUp = field("/procDataDriveStrengthPullUp", d.procDataDriveStrengthPullUp);
    r.procDataDriveStrengthPullDown
        = field("/procDataDriveStrengthPullDown", d.procDataDriveStrengthPullDown);
    return r;
}

// A record the profile lists without "profileNumber" takes the index the program names it by: its
// position for module profiles, `fixedNumber` (when not negative) for the board profile.
template <typename Record, typename Reader>
std::vector<Record> readList(const plat::MachineProfile& p, const std::string& pointer,
    const std::vector<Record>& defaults, Reader reader, int fixedNumber)
{
    const auto* node = p.find(pointer);
    if (!node)
        return defaults;
    if (!node->is_array())
        p.fail(pointer, "must be an array of records");
    std::vector<Record> out;
    for (std::size_t i = 0; i < node->size(); ++i) {
        Record fallback = defaults.empty() ? Record {} : defaults.front();
        fallback.profileNumber = static_cast<uint8_t>(fixedNumber >= 0 ? fixedNumber : static_cast<int>(i));
        out.push_back(reader(p, pointer + "/" + std::to_string(i), fallback));
    }
    return out;
}

} // namespace

void readMemory(const plat::MachineProfile& p, Machine& m)
{
    // The type follows the first module unless the profile names it: SMBIOS type 34 is DDR5, 26 DDR4.
    const int64_t moduleType = p.integer("/memory/modules/0/smbiosType", 34, 0, 255);
    const std::string type = p.text("/memory/type", moduleType == 26 ? "DDR4" : "DDR5");
    if (type != "DDR4" && type != "DDR5")
        p.fail("/memory/type", "must be \"DDR4\" or \"DDR5\"");
    m.ddr5 = type == "DDR5";

    // Each setting must fit its register: a tCL of 300 in a byte-wide register would read back as 44.
    for (const auto& d : kMemoryDefaults) {
        const double fallback = m.ddr5 ? d.ddr5 : d.ddr4;
        m.stock[std::string("mem.") + d.name] = p.number(
            std::string("/memory/timings/") + d.name, fallback, 0, double(registerMax(d.name)));
    }
    m.stock["uclk.mode"] = p.boolean("/memory/uclkEqualsMemClock", true) ? 1 : 0;
    m.stock["mam"] = 1; // channel interleaving
    m.stock["nps"] = 1;
    m.stock["xprf.mode"] = 255; // off
    m.stock["xprf.profile"] = 0;
    m.stock["xprf.active"] = 0;

    const Values& s = m.stock;
    auto u16 = [&](const char* key) { return static_cast<uint16_t>(s.at(std::string("mem.") + key)); };
    // The module and board profiles made up from the stock settings stay within the registers they are
    // loaded into: one near a register's end gives a profile at that end, never one wrapped around it.
    auto shifted = [](const char* key, int value, int delta) {
        return static_cast<uint16_t>(std::clamp<std::int64_t>(std::int64_t(value) + delta, 0, registerMax(key)));
    };
    XprfProfileRecord first {};
    first.profileNumber = 0;
    first.vddMv = u16("vdd.mv");
    first.vddqMv = u16("vddq.mv");
    first.vppMv = u16("vpp.mv");
    first.memClockMhz = u16("clock.mhz");
    first.tcl = u16("tcl");
    first.trcd = u16("trcd");
    first.trp = u16("trp");
    first.tras = u16("tras");
    first.trc = u16("trc");
    first.twr = u16("twr");
    first.trfc = u16("trfc");
    first.trfc2 = u16("trfc2");
    first.trfcSb = u16("trfcsb");
    first.extendedPresent = m.ddr5 ? 1 : 0;
    first.trrdL = u16("trrdl");
    first.tfaw = u16("tfaw");
    first.twtrL = u16("twtrl");
    first.twtrS = u16("twtrs");
    first.trtp = u16("trtp");
    if (!m.ddr5) {
        // The older part's module profile is a faster kit setting, not its stock one.
        first.memClockMhz = shifted("clock.mhz", first.memClockMhz, 200);
        first.tcl = shifted("tcl", first.tcl, 2);
        first.trcd = first.trp = shifted("trcd", first.trcd, 2);
        first.tras = shifted("tras", first.tras, 4);
        first.trc = shifted("trc", first.trc, 6);
    }
    std::vector<XprfProfileRecord> xprf { first };
    std::vector<OppProfileRecord> opp;
    if (m.ddr5) {
        XprfProfileRecord second = first;
        second.profileNumber = 1;
        second.vddMv = second.vddqMv = 1250;
        second.memClockMhz = shifted("clock.mhz", first.memClockMhz, -200);
        second.tcl = shifted("tcl", first.tcl, 2);
        xprf.push_back(second);
        OppProfileRecord board {};
        board.profileNumber = 2;
        board.vddMv = board.vddqMv = 1400;
        board.vppMv = first.vppMv;
        board.memClockMhz = shifted("clock.mhz", first.memClockMhz, 200);
        // The first module profile's timings fit their byte-wide registers, so they fit these bytes.
        board.tcl = static_cast<uint8_t>(shifted("tcl", first.tcl, 2));
        board.trcd = board.trp = static_cast<uint8_t>(first.trcd);
        board.tras = static_cast<uint8_t>(first.tras);
        board.trc = static_cast<uint8_t>(first.trc);
        board.twr = static_cast<uint8_t>(first.twr);
        board.trfc = first.trfc;
        board.trfc2 = first.trfc2;
        board.trfcSb = first.trfcSb;
        // Termination the board profile leaves to training.
        board.rttNomWr = board.rttNomRd = board.rttWr = board.rttPark = board.rttParkDqs = 0xFF;
        board.dramDataDriveStrengthPullUp = board.dramDataDriveStrengthPullDown = 0xFF;
        board.procOdtPullUp = board.procOdtPullDown = 0xFF;
        board.procDataDriveStrengthPullUp = board.procDataDriveStrengthPullDown = 0xFF;
        opp.push_back(board);
    }
    m.xprfProfiles = readList(p, "/memory/xprfProfiles", xprf, readXprf, -1);
    m.oppProfiles = readList(p, "/memory/oppProfiles", opp, readOpp, 2);

    if (const auto* states = p.find("/memory/dfPstates")) {
        if (!states->is_array())
            p.fail("/memory/dfPstates", "must be an array");
        for (std::size_t i = 0; i < states->size(); ++i) {
            const std::string base = "/memory/dfPstates/" + std::to_string(i) + "/";
            m.dfPstates.push_back(
                DfPStateEntry { static_cast<float>(p.number(base + "residencyPercent", 0, 0, 100)),
                    static_cast<float>(p.number(base + "fabricClockMhz", 0, 0, 10000)),
                    static_cast<float>(p.number(base + "uClockMhz", 0, 0, 10000)),
                    static_cast<float>(p.number(base + "memClockMhz", 0, 0, 10000)),
                    static_cast<float>(p.number(base + "socVoltageV", 0, 0, 3)) });
        }
    } else if (m.ddr5) {
        const auto fclk = static_cast<float>(s.at("mem.fclk.mhz"));
        const auto mclk = static_cast<float>(s.at("mem.clock.mhz"));
        const auto soc = static_cast<float>(s.at("soc.v"));
        m.dfPstates = {
            { 0, fclk, mclk, mclk, soc },
            { 0, 1600, mclk / 2, mclk, soc - 0.05f },
            { 0, 1200, mclk / 2, mclk, soc - 0.1f },
        };
    }

    if (const auto* snapshot = p.find("/memory/snapshot")) {
        if (!snapshot->is_object())
            p.fail("/memory/snapshot", "must be an object of byte offsets and values");
        for (const auto& [offset, value] : snapshot->items()) {
            int index = -1;
            try {
                index = std::stoi(offset);
            } catch (const std::exception&) {
            }
            if (index < 0 || index >= static_cast<int>(sizeof(MemoryTimingSnapshot)))
                p.fail("/memory/snapshot/" + offset, "is not a byte offset of the 85-byte snapshot");
            m.snapshotBytes[index] = static_cast<uint8_t>(p.integer("/memory/snapshot/" + offset, 0, 255));
        }
    }
}

MemoryTimingSnapshot timingSnapshot(
    const Machine& machine, const std::function<double(const std::string&)>& firmwareValue)
{
    MemoryTimingSnapshot snapshot {};
    for (const auto& [offset, name] : kSnapshotLayout)
        snapshot.bytes[offset] = static_cast<uint8_t>(firmwareValue(std::string("mem.") + name));
    for (const auto& [offset, value] : machine.snapshotBytes)
        snapshot.bytes[offset] = value;
    return snapshot;
}

Values memoryProfileValues(const Machine& machine, int profile)
{
    Values out;
    auto put = [&](const char* name, double value) {
        if (value != 0)
            out[std::string("mem.") + name] = value;
    };
    auto putCommon = [&](const auto& r) {
        put("clock.mhz", r.memClockMhz);
        put("vdd.mv", r.vddMv);
        put("vddq.mv", r.vddqMv);
        put("vpp.mv", r.vppMv);
        put("tcl", r.tcl);
        put("trcd", r.trcd);
        put("trcdrd", r.trcd);
        put("trcdwr", r.trcd);
        put("trp", r.trp);
        put("tras", r.tras);
        put("trc", r.trc);
        put("twr", r.twr);
        put("trfc", r.trfc);
        put("trfc2", r.trfc2);
        put("trfcsb", r.trfcSb);
    };
    if (profile == 0 || profile == 1) {
        if (profile >= static_cast<int>(machine.xprfProfiles.size()))
            return {};
        const XprfProfileRecord& r = machine.xprfProfiles[static_cast<std::size_t>(profile)];
        putCommon(r);
        if (r.extendedPresent) {
            put("trrdl", r.trrdL);
            put("tfaw", r.tfaw);
            put("twtrl", r.twtrL);
            put("twtrs", r.twtrS);
            put("trtp", r.trtp);
        }
    } else if (profile == 2) {
        if (machine.oppProfiles.empty())
            return {};
        const OppProfileRecord& r = machine.oppProfiles.front();
        putCommon(r);
    } else {
        return {};
    }
    out["xprf.active"] = profile + 1;
    return out;
}

} // namespace hwplat
