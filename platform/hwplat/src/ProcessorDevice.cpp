// A processor device: facts and topology, live data, and the immediate writes, which take effect at once and
// are gone after a restart.

#include "Device.h"

#include <algorithm>
#include <cmath>

namespace hwplat {

namespace {

// Voltage identifiers step by 6.25 mV from 0 V.
constexpr double kVidPerVolt = 160.0;
// Shorthand for the factor GetFrequencyByFID multiplies by; it is taken from Machine so that both
// use one value.
constexpr double kMhzPerFid = Machine::kMhzPerFid;

// The voltage identifiers of the SOC and graphics rails fit a byte. The core rail's step by 5 mV from 0 V,
// the step the core voltage target is described with, so a target the description offers is held as it was
// given; nine bits reach past the target's top.
constexpr uint32_t kVidMax = 255;
// The 5 mV step turned into codes per volt: 1.25 V is code 250 here, while the 6.25 mV step of the
// other rails makes it code 200. A code means nothing without its rail.
constexpr double kCoreVidPerVolt = 200.0;
// 511 / 200 puts the highest core code at 2.555 V; kVidMax on the other scale ends at 255 / 160,
// which is 1.59375 V.
constexpr uint32_t kCoreVidMax = 511;

// Holds no hardware state of its own: results come from sim() or from constants here, and writes
// go there too, so two devices with different indexes act on the same simulated machine. The calls
// that report a status run inside an Op, opened here or by a shared writer that takes the same
// tag, and leave through op.fail for a failed call or op.done with a status. Output parameters are
// assigned only after the checks, so a refused call leaves the caller's variables as they were.
class ProcessorDevice final : public ICPUEx {
public:
    // The tag tells the devices apart in the Op of each call: index 0 gives "cpu0", index 1 gives
    // "cpu1".
    explicit ProcessorDevice(int32_t index)
        : m_index(index)
        , m_tag("cpu" + std::to_string(index))
    {
    }

    HwDeviceKind GetKind() const override { return HW_DEVICE_PROCESSOR; }
    int32_t GetIndex() const override { return m_index; }

    int32_t GetL1DataCache(double& kb) override
    {
        return fact(10, "GetL1DataCache", sim().machine().l1dKb, kb);
    }
    int32_t GetL1InstructionCache(double& kb) override
    {
        return fact(11, "GetL1InstructionCache", sim().machine().l1iKb, kb);
    }
    int32_t GetL2Cache(double& kb) override { return fact(12, "GetL2Cache", sim().machine().l2Kb, kb); }
    // Scales with the CCDs that are active, not with those the machine has: 32768 KB per CCD is
    // 65536 KB with two active and 32768 KB with one.
    int32_t GetL3Cache(double& kb) override
    {
        Op op(m_tag, 13, "GetL3Cache");
        if (op.failed())
            return op.fail();
        kb = sim().machine().l3KbPerCcd * sim().activeCcdCount();
        return op.done(0, args(kb));
    }

    int32_t GetCoreCount(int32_t& count) override
    {
        Op op(m_tag, 14, "GetCoreCount");
        if (op.failed())
            return op.fail();
        count = sim().presentCoreCount();
        return op.done(0, args(count));
    }

    // The pointer handed out belongs to the interned texts, which are released when the library is
    // unloaded; the caller must not free it.
    int32_t GetPackageType(const char16_t*& text) override
    {
        Op op(m_tag, 16, "GetPackageType");
        if (op.failed())
            return op.fail();
        text = internText(sim().machine().packageName);
        return op.done(0, args(sim().machine().packageName));
    }

    // Copies as much of the name as fits and still returns 0 when it was cut: with a capacity of
    // 4, a five-unit name yields its first three units and the terminator. The capacity counts
    // char16_t units, not bytes.
    int32_t GetChipsetName(char16_t* buffer, uint32_t capacity) override
    {
        Op op(m_tag, 18, "GetChipsetName");
        if (op.failed())
            return op.fail(args(capacity));
        // Zero must be refused before the subtraction below: capacity is unsigned, so 0 - 1 would
        // wrap to the largest value and the copy would run past the buffer.
        if (!buffer || capacity == 0)
            return op.done(kInvalidArgument, args(capacity));
        const std::u16string& name = sim().machine().chipset;
        const std::size_t units = std::min<std::size_t>(name.size(), capacity - 1);
        std::copy_n(name.data(), units, buffer);
        buffer[units] = u'\0';
        // Records the part that was copied, not the full name, so the record agrees with what the
        // caller received.
        return op.done(0, args(capacity, name.substr(0, units)));
    }

    int32_t IsHwOverclockable(bool* answer, int32_t index) override
    {
        return answerFlag(31, "IsHwOverclockable", sim().machine().hwOverclockable, answer, index);
    }

    // Takes no rail and works on the 6.25 mV scale: 176 gives 1.1 V. Zero is accepted and gives 0
    // V.
    int32_t ConvertVidToVoltage(int32_t vid, double& volts) override
    {
        Op op(m_tag, 35, "ConvertVidToVoltage");
        if (op.failed())
            return op.fail(args(vid));
        if (vid < 0 || vid > static_cast<int32_t>(kVidMax))
            return op.done(kInvalidArgument, args(vid));
        volts = vid / kVidPerVolt;
        return op.done(0, args(vid, volts));
    }

    // The inverse step, with the scale chosen by rail: 1.1 V is 220 for the core voltage and 176
    // for any other rail.
    int32_t ConvertVoltageToVid(Cmd_ID rail, double volts, uint32_t& vid) override
    {
        Op op(m_tag, 36, "ConvertVoltageToVid");
        if (op.failed())
            return op.fail(args(rail, volts));
        // Only the graphics rail depends on the machine having graphics; this comes before the
        // range check, so an out-of-range voltage on such a machine still answers kNotSupported.
        if (rail == CMD_GFX_VOLTAGE && !sim().machine().graphics)
            return op.done(kNotSupported, args(rail, volts));
        const bool core = rail == CMD_CORE_VOLTAGE;
        const double perVolt = core ? kCoreVidPerVolt : kVidPerVolt;
        // Written as a negated test so that a NaN, for which every comparison is false, is refused
        // too. The ceiling depends on the rail: 1.6 V passes for the core, where it is code 320,
        // but lies above the 1.59375 V of the others.
        if (!(volts > 0 && volts <= (core ? kCoreVidMax : kVidMax) / perVolt))
            return op.done(kInvalidArgument, args(rail, volts));
        // Rounding rather than truncating matters because a product such as 1.1 * 200 need not
        // come out as a whole number in floating point and could land one code too low.
        vid = static_cast<uint32_t>(std::lround(volts * perVolt));
        return op.done(0, args(rail, volts, vid));
    }

    // The second argument has no effect on the result; it is only recorded.
    int32_t GetFrequencyByFID(int32_t fid, int32_t arg, double& mhz) override
    {
        Op op(m_tag, 37, "GetFrequencyByFID");
        if (op.failed())
            return op.fail(args(fid, arg));
        if (fid <= 0)
            return op.done(kInvalidArgument, args(fid, arg));
        mhz = fid * kMhzPerFid;
        return op.done(0, args(fid, arg, mhz));
    }

    int32_t IsSMTEnabled(bool& on) override
    {
        Op op(m_tag, 45, "IsSMTEnabled");
        if (op.failed())
            return op.fail();
        on = sim().smtEnabled();
        return op.done(0, args(on));
    }

    // The record is cleared first, so fields not set here read as zero instead of keeping what the
    // caller had in them.
    int32_t GetStockFID(StockFidRecord& record) override
    {
        Op op(m_tag, 51, "GetStockFID");
        if (op.failed())
            return op.fail();
        record = StockFidRecord {};
        record.fid = sim().machine().stockFid();
        record.did = 8;
        // On the core scale of 5 mV, not the one ConvertVidToVoltage uses: a stock core voltage of
        // 1.2 V becomes 240.
        record.vid = static_cast<uint32_t>(std::lround(sim().machine().stock.at("core.v") * kCoreVidPerVolt));
        return op.done(0, args(record.fid));
    }

    int32_t GetGfxClockCurrentValue(int32_t& mhz) override
    {
        Op op(m_tag, 56, "GetGfxClockCurrentValue");
        if (op.failed())
            return op.fail();
        if (!sim().machine().graphics)
            return op.done(kNotSupported, {});
        // Reads the key that SetGfxClock writes; a fractional value is cut to whole MHz.
        mhz = static_cast<int32_t>(sim().value("gfx.clock.mhz"));
        return op.done(0, args(mhz));
    }

    int32_t GetCcdCoreRanks(int32_t ccd, std::vector<uint32_t>& ranks) override
    {
        Op op(m_tag, 57, "GetCcdCoreRanks");
        if (op.failed())
            return op.fail(args(ccd));
        // The check guards the index into coreRankOrder, which must hold an order for each of the
        // machine's CCDs.
        if (ccd < 0 || ccd >= sim().machine().ccds)
            return op.done(kInvalidArgument, args(ccd));
        ranks = sim().machine().coreRankOrder[static_cast<std::size_t>(ccd)];
        return op.done(0, args(ccd, ranks.size()));
    }

    int32_t GetCcdCoreMap(int32_t ccd, uint32_t& word) override
    {
        Op op(m_tag, 58, "GetCcdCoreMap");
        if (op.failed())
            return op.fail(args(ccd));
        if (ccd < 0 || ccd >= sim().machine().ccds)
            return op.done(kInvalidArgument, args(ccd));
        // The CCD's core positions from the fastest, four bits each, the fastest in the lowest field; an
        // order shorter than eight leaves the rest of the word as the slowest positions after it.
        const auto& order = sim().machine().coreRankOrder[static_cast<std::size_t>(ccd)];
        // Works on a copy, as the padding below must not reach the machine's own order.
        std::vector<uint32_t> fields(order.begin(), order.end());
        // Appends the lowest positions not yet listed. An order of 3, 1 becomes 3, 1, 0, 2, 4, 5,
        // 6, 7. Sixteen candidates are enough to reach eight entries whatever the order held, and
        // each candidate fits in four bits.
        for (uint32_t core = 0; core < 16 && fields.size() < 8; ++core)
            if (std::find(fields.begin(), fields.end(), core) == fields.end())
                fields.push_back(core);
        word = 0;
        // Entry i lands in bits 4i to 4i + 3, so the order 3, 1, 0, 2, 4, 5, 6, 7 packs to
        // 0x76542013. An order longer than eight loses its tail, as the word has room for eight
        // fields only.
        for (std::size_t i = 0; i < 8 && i < fields.size(); ++i)
            word |= (fields[i] & 0xFu) << (4 * i);
        return op.done(0, args(ccd, word));
    }

    int32_t GetFusedCoreOrientation(int32_t ccd, int32_t& mask) override
    {
        return coreMask(59, "GetFusedCoreOrientation", ccd, mask, true);
    }
    int32_t GetCurrentCoreOrientation(int32_t ccd, int32_t& mask) override
    {
        return coreMask(60, "GetCurrentCoreOrientation", ccd, mask, false);
    }

    int32_t IsGfxOverclockSupported(uint8_t& supported) override
    {
        Op op(m_tag, 68, "IsGfxOverclockSupported");
        if (op.failed())
            return op.fail();
        supported = sim().machine().graphics ? 1 : 0;
        return op.done(0, args(supported));
    }

    int32_t GetCCDCount(int32_t& count) override
    {
        Op op(m_tag, 72, "GetCCDCount");
        if (op.failed())
            return op.fail();
        count = sim().machine().ccds;
        return op.done(0, args(count));
    }

    // Takes the count from the simulation's state, the same one GetL3Cache multiplies by, where
    // GetCCDCount takes the machine's fixed number.
    int32_t GetActiveCCDCount(int32_t& count) override
    {
        Op op(m_tag, 75, "GetActiveCCDCount");
        if (op.failed())
            return op.fail();
        count = sim().activeCcdCount();
        return op.done(0, args(count));
    }

    // The simulation fills the whole block; only four of its fields go into the call record, as a
    // summary.
    int32_t UpdateAllCPUData(LiveDataBlock& block) override
    {
        Op op(m_tag, 77, "UpdateAllCPUData");
        if (op.failed())
            return op.fail();
        sim().updateLiveData(block);
        return op.done(0,
            args(block.powerMonitor.values[PM_PPT_VALUE], block.ocModeWord, block.perCoreCount,
                block.coreTemperatureC));
    }

    int32_t IsQbxSupported(bool* answer, int32_t index) override
    {
        return answerFlag(97, "IsQbxSupported", sim().machine().qbxSupported, answer, index);
    }

    int32_t GetQBXScalarValue(float& scalar) override
    {
        Op op(m_tag, 98, "GetQBXScalarValue");
        if (op.failed())
            return op.fail();
        scalar = static_cast<float>(sim().value("scalar"));
        return op.done(0, args(scalar));
    }

    int32_t GetCppcRanking(std::map<int32_t, std::vector<uint16_t>>& ranking) override
    {
        Op op(m_tag, 105, "GetCppcRanking");
        if (op.failed())
            return op.fail();
        // Clearing first keeps entries of an earlier call from surviving. All cores go under key
        // 0, and a machine that lists none gives an empty map, not a key with an empty list.
        ranking.clear();
        const auto& cores = sim().machine().cppcCores;
        if (!cores.empty())
            ranking[0] = cores;
        return op.done(0, args(cores.size()));
    }

    int32_t GetCurrentCurveOptimizerStatus(uint16_t& scope, std::vector<int16_t>& offsets) override
    {
        Op op(m_tag, 108, "GetCurrentCurveOptimizerStatus");
        if (op.failed())
            return op.fail();
        // Scope and offsets are read within the same Op, so they describe one state of the curve,
        // the one the curve setters below change.
        scope = sim().curveScope();
        offsets = sim().activeCurveOffsets();
        return op.done(0, args(scope, offsets.size()));
    }

    int32_t GetGFXCurveOptimizer(int16_t& value) override
    {
        Op op(m_tag, 110, "GetGFXCurveOptimizer");
        if (op.failed())
            return op.fail();
        if (!sim().machine().graphics)
            return op.done(kNotSupported, {});
        value = static_cast<int16_t>(sim().value("gfxco"));
        return op.done(0, args(value));
    }

    int32_t IsGfxOverclockingEnabled(bool* answer, int32_t index) override
    {
        return answerFlag(111, "IsGfxOverclockingEnabled", sim().value("gfx.oc") != 0, answer, index);
    }

    // Profile values carry "xprf.active" as the profile number plus one, so profile 0 shows as 1
    // and zero is left to mean that none is applied.
    int32_t IsXPRFProfileApplied(bool* applied, int32_t index) override
    {
        return answerFlag(113, "IsXPRFProfileApplied", sim().value("xprf.active") != 0, applied, index);
    }

    // On or off: on puts the profile the firmware selected for the on-the-fly mode in force at once, off
    // withdraws it. Only while that mode is in force.
    int32_t ActivateXPRFProfile(uint16_t on) override
    {
        Op op(m_tag, 114, "ActivateXPRFProfile");
        if (op.failed())
            return op.fail(args(on));
        if (sim().value("xprf.mode") != kXprfOnTheFly)
            return op.done(kInvalidArgument, args(on));
        // An empty result means that the selected profile does not exist. An existing one always
        // holds at least "xprf.active", even if all its other fields are zero and were left out.
        const Values values
            = memoryProfileValues(sim().machine(), static_cast<int>(sim().value("xprf.profile")));
        if (values.empty())
            return op.done(kInvalidArgument, args(on));
        if (on != 0)
            sim().writeImmediate(values);
        else
            sim().dropImmediate(values);
        return op.done(0, args(on));
    }

    int32_t GetIOClockMinMax(uint16_t& minimum, uint16_t& maximum) override
    {
        Op op(m_tag, 115, "GetIOClockMinMax");
        if (op.failed())
            return op.fail();
        minimum = static_cast<uint16_t>(sim().value("ioclk.min"));
        maximum = static_cast<uint16_t>(sim().value("ioclk.max"));
        return op.done(0, args(minimum, maximum));
    }

    int32_t GetLN2Mode(bool& on) override
    {
        Op op(m_tag, 117, "GetLN2Mode");
        if (op.failed())
            return op.fail();
        on = sim().machine().ln2Mode;
        return op.done(0, args(on));
    }

    int32_t GetOverclockingCapabilities(uint32_t& word) override
    {
        Op op(m_tag, 118, "GetOverclockingCapabilities");
        if (op.failed())
            return op.fail();
        word = sim().machine().ocCapability;
        return op.done(0, args(word));
    }

    int32_t GetLN2ModeLimits(Ln2LimitRecord& record) override
    {
        Op op(m_tag, 119, "GetLN2ModeLimits");
        // These ceilings are constants and do not depend on the machine; only the first two, 1550
        // and 1300, are recorded.
        if (op.failed())
            return op.fail();
        // Voltage ceilings in mV: core, SOC, VDDP, VDDG CCD, VDDG IOD, APU VDDIO, VDD 1.1 S3, VDD misc.
        record = Ln2LimitRecord { { 1550, 1300, 1200, 1200, 1200, 1400, 1300, 1300 } };
        return op.done(0, args(record.limits[0], record.limits[1]));
    }

    int32_t GetCoreNumberList(std::vector<CoreNumberRecord>& list) override
    {
        Op op(m_tag, 120, "GetCoreNumberList");
        if (op.failed())
            return op.fail();
        // The core counts one CCD may be reduced to, unused places -1.
        CoreNumberRecord record {};
        record.kind = 1;
        const int16_t counts[8] = { 1, 2, 4, 6, 8, -1, -1, -1 };
        std::copy_n(counts, 8, record.cores);
        // Replaces whatever the caller's list held with this single record, the same for every
        // machine.
        list.assign(1, record);
        return op.done(0, args(list.size()));
    }

    int32_t GetCoreTypes(std::vector<std::vector<uint8_t>>& types) override
    {
        Op op(m_tag, 121, "GetCoreTypes");
        if (op.failed())
            return op.fail();
        const Machine& m = sim().machine();
        // One row per CCD and one entry per core, whether or not the core is active.
        types.assign(
            static_cast<std::size_t>(m.ccds), std::vector<uint8_t>(static_cast<std::size_t>(m.coresPerCcd)));
        for (std::size_t ccd = 0; ccd < types.size(); ++ccd) {
            // The entry is the core's bit of the CCD's dense mask: a mask of 0xF0 on an eight-core
            // CCD gives 0 for cores 0 to 3 and 1 for cores 4 to 7. There must be a mask for each
            // CCD.
            for (std::size_t core = 0; core < types[ccd].size(); ++core)
                types[ccd][core] = static_cast<uint8_t>((m.denseMasks[ccd] >> core) & 1u);
        }
        return op.done(0, args(types.size()));
    }

    // What it hands out, whatever the name suggests, is the machine's list of eco presets.
    int32_t GetCoreFrequencyRecords(std::vector<Pstate>& list) override
    {
        Op op(m_tag, 123, "GetCoreFrequencyRecords");
        if (op.failed())
            return op.fail();
        list = sim().machine().ecoPresets;
        return op.done(0, args(list.size()));
    }

    // Rebuilds the table cell by cell from values keyed by row and column, such as "cs.2.1" for
    // row 2, column 1. The size recorded is the number of rows.
    int32_t GetCurveShaper(std::vector<std::vector<int8_t>>& table) override
    {
        Op op(m_tag, 129, "GetCurveShaper");
        if (op.failed())
            return op.fail();
        table.assign(kCurveShaperRows, std::vector<int8_t>(kCurveShaperColumns, 0));
        for (int row = 0; row < kCurveShaperRows; ++row) {
            for (int column = 0; column < kCurveShaperColumns; ++column)
                table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = static_cast<int8_t>(
                    sim().value("cs." + std::to_string(row) + "." + std::to_string(column)));
        }
        return op.done(0, args(table.size()));
    }

    int32_t SetCurrentVoltage(int32_t value, double firstV, double secondV) override
    {
        Op op(m_tag, 81, "SetCurrentVoltage");
        const std::string text = args(value, firstV, secondV);
        if (op.failed())
            return op.fail(text);
        if (!sim().machine().takesManualOverclock())
            return op.done(kNotSupported, text);
        // The first voltage must lie above 0 and below 2 V, while the second may be exactly 0. The
        // second is checked even on a part with one rail, where it is not written. The negated
        // form refuses NaN as well.
        if (!(firstV > 0 && firstV < 2) || !(secondV >= 0 && secondV < 2))
            return op.done(kInvalidArgument, text);
        Values values { { "vset.0.v", firstV } };
        // A part without a second rail must not get a value for it, so the key is added only when
        // there are two.
        if (sim().machine().voltageRails == 2)
            values["vset.1.v"] = secondV;
        sim().writeImmediate(values);
        return op.done(0, text);
    }

    // The index is recorded but selects nothing; the flag holds for the whole machine.
    int32_t SetPROCHOTDisable(int32_t index) override
    {
        Op op(m_tag, 85, "SetPROCHOTDisable");
        if (op.failed())
            return op.fail(args(index));
        sim().writeImmediate("prochot.disabled", 1);
        return op.done(0, args(index));
    }

    // The identifier is on the 6.25 mV scale of the graphics rail, so 160 asks for 1 V. Switch,
    // clock and voltage go out in one write, and the switch is what IsGfxOverclockingEnabled
    // reads.
    int32_t SetGfxClock(int32_t mhz, uint32_t vid) override
    {
        Op op(m_tag, 86, "SetGfxClock");
        if (op.failed())
            return op.fail(args(mhz, vid));
        if (!sim().machine().graphics)
            return op.done(kNotSupported, args(mhz, vid));
        if (mhz <= 0 || vid == 0 || vid > kVidMax)
            return op.done(kInvalidArgument, args(mhz, vid));
        sim().writeImmediate(
            Values { { "gfx.oc", 1 }, { "gfx.clock.mhz", mhz }, { "gfx.v", vid / kVidPerVolt } });
        return op.done(0, args(mhz, vid));
    }

    int32_t SetOverclockFreqPerCore(int32_t ccd, int32_t ccx, int32_t core, int32_t mhz) override
    {
        Op op(m_tag, 87, "SetOverclockFreqPerCore");
        const std::string text = args(ccd, ccx, core, mhz);
        if (op.failed())
            return op.fail(text);
        const Machine& m = sim().machine();
        if (!m.takesManualOverclock())
            return op.done(kNotSupported, text);
        // The divisor is kept at 1 or more so that a machine with no cores per CCX does not divide
        // by zero; the test on the core number then refuses every call. Eight cores per CCD and
        // four per CCX allow ccx 0 and 1.
        const int ccxs = m.coresPerCcd / std::max(m.coresPerCcx, 1);
        if (ccd < 0 || ccd >= m.ccds || ccx < 0 || ccx >= ccxs || core < 0 || core >= m.coresPerCcx
            || mhz <= 0)
            return op.done(kInvalidArgument, text);
        // Slots run through all cores of one CCD before the next: with eight cores per CCD and
        // four per CCX, CCD 1, CCX 1, core 2 is slot 8 + 4 + 2 = 14. The bounds above keep each
        // slot to one core.
        const int slot = ccd * m.coresPerCcd + ccx * m.coresPerCcx + core;
        sim().writeManualClock(slot, mhz);
        return op.done(0, text);
    }

    int32_t SetOverclockFreqAllCores(int32_t mhz) override
    {
        Op op(m_tag, 88, "SetOverclockFreqAllCores");
        if (op.failed())
            return op.fail(args(mhz));
        if (!sim().machine().takesManualOverclock())
            return op.done(kNotSupported, args(mhz));
        if (mhz <= 0)
            return op.done(kInvalidArgument, args(mhz));
        // No slot means the clock is meant for all cores, not for a single one as in
        // SetOverclockFreqPerCore.
        sim().writeManualClock(std::nullopt, mhz);
        return op.done(0, args(mhz));
    }

    int32_t SetcHTCLimit(int32_t celsius, int32_t index) override
    {
        Op op(m_tag, 89, "SetcHTCLimit");
        if (op.failed())
            return op.fail(args(celsius, index));
        // Both ends are allowed: 40 and 115 pass, 39 and 116 do not.
        if (celsius < 40 || celsius > 115)
            return op.done(kInvalidArgument, args(celsius, index));
        sim().writeImmediate("chtc.c", celsius);
        return op.done(0, args(celsius, index));
    }

    int32_t SetOverclockCPUVoltage(uint32_t vid, int32_t value, int32_t reserved) override
    {
        Op op(m_tag, 90, "SetOverclockCPUVoltage");
        const std::string text = args(vid, value, reserved);
        if (op.failed())
            return op.fail(text);
        if (!sim().machine().takesManualOverclock())
            return op.done(kNotSupported, text);
        if (vid == 0 || vid > kCoreVidMax)
            return op.done(kInvalidArgument, text);
        // Uses the core scale of 5 mV, so code 250 is held as 1.25 V; dividing by the graphics
        // scale of SetGfxClock would give about 1.56 V.
        sim().writeImmediate("oc.vcore.v", vid / kCoreVidPerVolt);
        return op.done(0, text);
    }

    // Only raises the manual mode flag; clocks and voltage come from their own setters.
    int32_t EnableOverclocking() override
    {
        Op op(m_tag, 91, "EnableOverclocking");
        if (op.failed())
            return op.fail();
        if (!sim().machine().takesManualOverclock())
            return op.done(kNotSupported, {});
        sim().writeImmediate("oc.manual", 1);
        return op.done(0, {});
    }

    int32_t DisableOverclocking(int32_t mode) override
    {
        Op op(m_tag, 92, "DisableOverclocking");
        if (op.failed())
            return op.fail(args(mode));
        Values values;
        if (mode == 1) {
            // Manual mode off: the manual clocks and voltage go with it, the rails' voltages of a part with two
            // among them, which come back to what the firmware holds.
            values = { { "oc.manual", 0 }, { "oc.allcore.mhz", 0 }, { "oc.vcore.v", 0 } };
            // Clears the per-core clocks of every slot the machine has, since any of them may have
            // been set through SetOverclockFreqPerCore.
            for (int slot = 0; slot < sim().machine().coreSlots(); ++slot)
                values["oc.core." + std::to_string(slot) + ".mhz"] = 0;
            // Dropped rather than written as 0, because a zero written here would stand as a rail
            // voltage and hide the firmware's. The zeros in this call only fill the places beside
            // the keys.
            sim().dropImmediate({ { "vset.0.v", 0 }, { "vset.1.v", 0 } });
        } else if (mode == 2) {
            // Mode 2 concerns graphics only: the switch goes off and the clock is set to what the
            // firmware holds, leaving the manual core settings alone.
            values = { { "gfx.oc", 0 }, { "gfx.clock.mhz", sim().firmwareValue("gfx.clock.mhz") } };
        } else {
            // Returns before the write below, so an unknown mode changes nothing.
            return op.done(kInvalidArgument, args(mode));
        }
        sim().writeImmediate(values);
        return op.done(0, args(mode));
    }

    int32_t SetEDC(uint32_t ma, int32_t index) override { return limit(94, "SetEDC", "edc.ma", ma, index); }
    int32_t SetTDC(uint32_t ma, int32_t index) override { return limit(95, "SetTDC", "tdc.ma", ma, index); }
    int32_t SetPPT(uint32_t mw, int32_t index) override { return limit(96, "SetPPT", "ppt.mw", mw, index); }
    // Shares its key with SetEDC, as SetTDCVDD does with SetTDC, so whichever of the two is called
    // last decides the limit. The SOC limits have keys of their own.
    int32_t SetEDCVDD(uint32_t ma, int32_t index) override
    {
        return limit(101, "SetEDCVDD", "edc.ma", ma, index);
    }
    int32_t SetEDCSOC(uint32_t ma, int32_t index) override
    {
        return limit(102, "SetEDCSOC", "edcsoc.ma", ma, index);
    }
    int32_t SetTDCVDD(uint32_t ma, int32_t index) override
    {
        return limit(103, "SetTDCVDD", "tdc.ma", ma, index);
    }
    int32_t SetTDCSOC(uint32_t ma, int32_t index) override
    {
        return limit(104, "SetTDCSOC", "tdcsoc.ma", ma, index);
    }

    int32_t SetCurveOptimizerAllCores(int16_t offset) override
    {
        // An offset of 0 is sent with scope 0 and anything else with scope 1; slot -1 says that no
        // single core is named.
        return curve(106, "SetCurveOptimizerAllCores", offset == 0 ? 0 : 1, 0, -1, offset, args(offset));
    }
    int32_t SetCurveOptimizerPerCore(uint16_t ccd, uint16_t core, int16_t offset) override
    {
        const Machine& m = sim().machine();
        // A core number beyond the CCD becomes -1 instead of running on into the next one: with
        // eight cores per CCD, core 9 of CCD 0 would otherwise be slot 9, which is core 1 of CCD
        // 1.
        const int slot = core < m.coresPerCcd ? ccd * m.coresPerCcd + core : -1;
        return curve(107, "SetCurveOptimizerPerCore", 2, ccd, slot, offset, args(ccd, core, offset));
    }
    int32_t SetCurveOptimizerPerCcd(uint16_t ccd, int16_t offset) override
    {
        // Scope 3 goes by the CCD number alone, hence slot -1.
        return curve(126, "SetCurveOptimizerPerCcd", 3, ccd, -1, offset, args(ccd, offset));
    }

    int32_t SetGFXCurveOptimizer(uint16_t value) override
    {
        return writeGfxCurveOptimizer(m_tag, 109, Target::Immediate, value);
    }

    int32_t SetPerCCDFrequencyOptimizer(uint16_t value, uint8_t flag, int32_t ccd) override
    {
        return writeCcdOptimizer(m_tag, 112, Target::Immediate, value, flag, ccd);
    }

    int32_t SetEcoMode(uint16_t preset) override
    {
        // Presets 0 to 2 are in range. The call has no index, and the empty optional keeps one out
        // of the recorded arguments.
        return ranged(116, "SetEcoMode", "eco", preset, 0, 2, {});
    }
    int32_t SetAutoOverClockingCPU(int32_t mhz, int32_t index) override
    {
        return ranged(124, "SetAutoOverClockingCPU", "boostcpu.mhz", mhz, -1000, 1000, index);
    }
    int32_t SetAutoOverClockingGPU(int32_t mhz, int32_t index) override
    {
        // Without graphics the range runs from 0 to -1, which no number fits, so the request still
        // passes through the shared writer under its own ordinal but can never be in range.
        if (!sim().machine().graphics)
            return ranged(125, "SetAutoOverClockingGPU", "boostgpu.mhz", mhz, 0, -1, index);
        return ranged(125, "SetAutoOverClockingGPU", "boostgpu.mhz", mhz, -1000, 1000, index);
    }
    int32_t SetQBXScalarValue(int32_t scalar, int32_t index) override
    {
        // Whole numbers from 1 to 10, stored under the key that GetQBXScalarValue reads back as a
        // float.
        return ranged(127, "SetQBXScalarValue", "scalar", scalar, 1, 10, index);
    }

    int32_t SetCurveShaper(uint16_t row, const std::vector<uint8_t>& values) override
    {
        return writeCurveShaper(m_tag, 128, Target::Immediate, row, values);
    }

private:
    // Common path of the cache sizes that are plain facts of the machine.
    int32_t fact(int32_t ordinal, const char* name, double fact, double& out)
    {
        Op op(m_tag, ordinal, name);
        if (op.failed())
            return op.fail();
        out = fact;
        return op.done(0, args(out));
    }

    // Common path of the yes-or-no questions that answer through a pointer. A null pointer is
    // refused before the write through it; the index is recorded but not checked.
    int32_t answerFlag(int32_t ordinal, const char* name, bool value, bool* answer, int32_t index)
    {
        Op op(m_tag, ordinal, name);
        if (op.failed())
            return op.fail(args(index));
        if (!answer)
            return op.done(kInvalidArgument, args(index));
        *answer = value;
        return op.done(0, args(value, index));
    }

    // Picks between the fused mask and the active one for a CCD; the number is checked first, so
    // the simulation is only asked about CCDs that the machine has.
    int32_t coreMask(int32_t ordinal, const char* name, int32_t ccd, int32_t& mask, bool fused)
    {
        Op op(m_tag, ordinal, name);
        if (op.failed())
            return op.fail(args(ccd));
        if (ccd < 0 || ccd >= sim().machine().ccds)
            return op.done(kInvalidArgument, args(ccd));
        mask = static_cast<int32_t>(fused ? sim().fusedMask(ccd) : sim().activeMask(ccd));
        return op.done(0, args(ccd, mask));
    }

    // One range for all current and power limits, in thousandths: 1000 to 1000000 is 1 to 1000 A,
    // or W for the package power.
    int32_t limit(int32_t ordinal, const char* name, const char* key, uint32_t value, int32_t index)
    {
        return ranged(ordinal, name, key, value, 1000, 1000000, index);
    }

    // The value travels as 64 bits so that signed and unsigned callers share one comparison: an
    // unsigned 4000000000 stays above the maximum instead of turning negative.
    int32_t ranged(int32_t ordinal, const char* name, const char* key, int64_t value, int64_t min,
        int64_t max, std::optional<int32_t> index)
    {
        return writeRanged(m_tag, ordinal, name, Target::Immediate, key, value, min, max,
            index ? args(value, *index) : args(value));
    }

    // Shared by the three curve setters, which differ in scope, CCD and slot. The caller builds
    // the argument text beforehand, and each way out moves it exactly once.
    int32_t curve(int32_t ordinal, const char* name, uint16_t scope, int ccd, int slot, int16_t offset,
        std::string text)
    {
        Op op(m_tag, ordinal, name);
        if (op.failed())
            return op.fail(std::move(text));
        const Values values = curveValues(sim().machine(), scope, ccd, slot, offset);
        // No values means that the combination names nothing on this machine; returning here
        // leaves the present curve in force.
        if (values.empty())
            return op.done(kInvalidArgument, std::move(text));
        sim().writeImmediate(values);
        // Must follow the write, so that the curve made public already holds the new offsets.
        sim().publishActiveCurve();
        return op.done(0, std::move(text));
    }

    int32_t m_index;
    std::string m_tag;
};

} // namespace

// The caller owns the device. The platform passes the number of devices it already has, which
// keeps a device's index equal to its place in that list.
std::unique_ptr<ICPUEx> makeProcessorDevice(int32_t index)
{
    return std::make_unique<ProcessorDevice>(index);
}

} // namespace hwplat
