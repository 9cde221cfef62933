// The firmware device: memory settings, the firmware side of the processor settings, descriptions of the
// controls and the start-up reads. Writes are stored in the system root and come into force at the first
// start after a restart.

#include "Device.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace hwplat {

namespace {
std::set<std::u16string>* g_texts = nullptr;
}

const char16_t* internText(const std::u16string& text)
{
    static auto* texts = g_texts = new std::set<std::u16string>;
    // A std::set keeps its elements in separate nodes, so a later insert does not move earlier
    // strings and their c_str() pointers hold while the set lives. Equal text is not stored twice:
    // insert then yields the element already there, and both callers get the same pointer.
    return texts->insert(text).first->c_str();
}

void releaseInternedTexts()
{
    delete g_texts;
    g_texts = nullptr;
}

namespace {

// Device name under which faults are looked up and operations recorded. Op keeps only a reference
// to it, so it has to be a named object that outlives the operation; a literal passed to Op's
// constructor would leave that reference dangling.
const std::string kFirmware = "bios";

// A register read: the value in force.
#define HWPLAT_READ(ORDINAL, NAME, TYPE, KEY)                                                                \
    int32_t NAME(TYPE& value) override                                                                       \
    {                                                                                                        \
        return read(ORDINAL, #NAME, KEY, value);                                                             \
    }
// A register write: stored, in force after the next restart.
#define HWPLAT_STORE(ORDINAL, NAME, TYPE, KEY)                                                               \
    int32_t NAME(TYPE value) override                                                                        \
    {                                                                                                        \
        return store(ORDINAL, #NAME, KEY, value);                                                            \
    }

// The object holds no data of its own; registers and machine description are reached through
// sim(). A method opens an Op, which takes the simulation's lock and looks up a fault, then reads
// or stores, and ends in done() or fail() so that the call is recorded. The lock is a plain
// std::mutex, so a method must not hold an Op while calling a helper that opens one, such as
// ranged(), vddg() or store().
class FirmwareDevice final : public IBIOSEx {
public:
    HwDeviceKind GetKind() const override { return HW_DEVICE_FIRMWARE; }
    int32_t GetIndex() const override { return 0; }

    // In these rows the number and the method name, turned into a string by the macro, identify
    // the operation to the fault lookup and the record, so renaming a method changes both. A
    // getter and its setter have different numbers but share the key: 10 and 79 both use
    // "mem.vdd.mv". As the getter reads the value in force, it does not show a value just stored
    // by the setter until the restart.
    HWPLAT_READ(10, GetMemVDDIO, uint16_t, "mem.vdd.mv")
    HWPLAT_READ(18, GetMemVTT, uint16_t, "mem.vtt.mv")
    HWPLAT_READ(66, GetMemCtrlVPP, uint16_t, "mem.vpp.mv")
    HWPLAT_READ(76, GetMemApuVDDIO, uint16_t, "mem.apuvddio.mv")
    HWPLAT_READ(77, GetMemVDD11S3, uint16_t, "mem.vdd11s3.mv")
    HWPLAT_READ(172, GetMemVDDQ, uint16_t, "mem.vddq.mv")
    HWPLAT_READ(12, GetMemCtrlTcl, uint8_t, "mem.tcl")
    HWPLAT_READ(13, GetMemCtrlTrcdrd, uint8_t, "mem.trcdrd")
    HWPLAT_READ(14, GetMemCtrlTras, uint8_t, "mem.tras")
    HWPLAT_READ(15, GetMemCtrlTrp, uint8_t, "mem.trp")
    HWPLAT_READ(19, GetMemCtrlTrcdwr, uint8_t, "mem.trcdwr")
    HWPLAT_READ(20, GetMemCtrlTrc, uint8_t, "mem.trc")
    HWPLAT_READ(21, GetMemCtrlProcODT, uint16_t, "mem.procodt")
    HWPLAT_READ(22, GetMemCtrlTcwl, uint8_t, "mem.tcwl")
    HWPLAT_READ(30, GetMemCtrlTrfc, uint16_t, "mem.trfc")
    HWPLAT_READ(31, GetMemCtrlTrfc2, uint16_t, "mem.trfc2")
    HWPLAT_READ(32, GetMemCtrlTrfc4, uint16_t, "mem.trfc4")
    HWPLAT_READ(33, GetMemCtrlTfaw, uint8_t, "mem.tfaw")
    HWPLAT_READ(34, GetMemCtrlTrrdS, uint8_t, "mem.trrds")
    HWPLAT_READ(35, GetMemCtrlTrrdL, uint8_t, "mem.trrdl")
    HWPLAT_READ(36, GetMemCtrlTwr, uint8_t, "mem.twr")
    HWPLAT_READ(37, GetMemCtrlTwtrS, uint8_t, "mem.twtrs")
    HWPLAT_READ(38, GetMemCtrlTwtrL, uint8_t, "mem.twtrl")
    HWPLAT_READ(39, GetMemCtrlTCke, uint8_t, "mem.tcke")
    HWPLAT_READ(40, GetMemCtrlTrtp, uint8_t, "mem.trtp")
    HWPLAT_READ(41, GetMemCtrlTrdrdSc, uint8_t, "mem.trdrdsc")
    HWPLAT_READ(42, GetMemCtrlTrdrdScL, uint8_t, "mem.trdrdscl")
    HWPLAT_READ(43, GetMemCtrlTrdrdSd, uint8_t, "mem.trdrdsd")
    HWPLAT_READ(44, GetMemCtrlTrcpage, uint16_t, "mem.trcpage")
    HWPLAT_READ(45, GetMemCtrlTrdrdDd, uint8_t, "mem.trdrddd")
    HWPLAT_READ(46, GetMemCtrlTwrwrSc, uint8_t, "mem.twrwrsc")
    HWPLAT_READ(47, GetMemCtrlTwrwrScL, uint8_t, "mem.twrwrscl")
    HWPLAT_READ(48, GetMemCtrlTwrwrSd, uint8_t, "mem.twrwrsd")
    HWPLAT_READ(49, GetMemCtrlTwrwrDd, uint8_t, "mem.twrwrdd")
    HWPLAT_READ(50, GetMemCtrlTrdwr, uint8_t, "mem.trdwr")
    HWPLAT_READ(51, GetMemCtrlTwrrd, uint8_t, "mem.twrrd")
    HWPLAT_READ(52, GetMemCtrlCmd2t, uint8_t, "mem.cmd2t")
    HWPLAT_READ(53, GetMemCtrlGearDownEn, uint8_t, "mem.geardown")
    HWPLAT_READ(54, GetMemCtrlRttNom, uint8_t, "mem.rttnom")
    HWPLAT_READ(55, GetMemCtrlRttWR, uint8_t, "mem.rttwr")
    HWPLAT_READ(56, GetMemCtrlRttPark, uint8_t, "mem.rttpark")
    HWPLAT_READ(57, GetMemCtrlCsOdtSetup, uint8_t, "mem.csodtsetup")
    HWPLAT_READ(58, GetMemCtrlCkeSetup, uint8_t, "mem.ckesetup")
    HWPLAT_READ(59, GetMemCtrlCadBusClkDrvStren, uint8_t, "mem.clkdrv")
    HWPLAT_READ(60, GetMemCtrlCadBusAddrCmdDrvStren, uint8_t, "mem.addrcmddrv")
    HWPLAT_READ(61, GetMemCtrlCadBusCsOdtCmdDrvStren, uint8_t, "mem.csodtcmddrv")
    HWPLAT_READ(62, GetMemCtrlCadBusCkeDrvStren, uint8_t, "mem.ckedrv")
    HWPLAT_READ(63, GetMemCtrlAddrCmdSetup, uint8_t, "mem.addrcmdsetup")
    HWPLAT_READ(70, GetMemCtrlTrcd, uint8_t, "mem.trcd")
    HWPLAT_READ(71, GetMemCtrlTrfcSb, uint16_t, "mem.trfcsb")
    HWPLAT_READ(72, GetMemCtrlRttNomWr, uint8_t, "mem.rttnomwr")
    HWPLAT_READ(73, GetMemCtrlRttNomRd, uint8_t, "mem.rttnomrd")
    HWPLAT_READ(74, GetMemCtrlRttParkDqs, uint8_t, "mem.rttparkdqs")
    HWPLAT_READ(75, GetMemCtrlDRAMDataDriveStrength, uint8_t, "mem.dramdrv")
    HWPLAT_READ(162, GetMemCtrlPROCDataDriveStrength, uint8_t, "mem.procdrv")
    HWPLAT_READ(175, GetMemCtrlProcODTCA, uint16_t, "mem.procodtca")
    HWPLAT_READ(177, GetMemCtrlProcODTCK, uint16_t, "mem.procodtck")
    HWPLAT_READ(179, GetMemCtrlProcODTDQ, uint16_t, "mem.procodtdq")
    HWPLAT_READ(181, GetMemCtrlProcODTDQS, uint16_t, "mem.procodtdqs")
    HWPLAT_READ(183, GetMemCtrlProcODTPullUp, uint16_t, "mem.procodtpu")
    HWPLAT_READ(184, GetMemCtrlProcODTPullDown, uint16_t, "mem.procodtpd")
    HWPLAT_READ(187, GetMemCtrlDRAMDataDriveStrengthPullUp, uint8_t, "mem.drampu")
    HWPLAT_READ(188, GetMemCtrlDRAMDataDriveStrengthPullDown, uint8_t, "mem.drampd")
    HWPLAT_READ(191, GetProcCSDriveStrength, uint8_t, "mem.proccs")
    HWPLAT_READ(193, GetProcCKDriveStrength, uint8_t, "mem.procck")
    HWPLAT_READ(195, GetMemCtrlPowerDownEnable, bool, "mem.powerdown")
    HWPLAT_READ(200, GetRobustTrainingMode, bool, "mem.robust")
    HWPLAT_READ(202, GetVeltoRXData, uint8_t, "mem.veltorx")
    HWPLAT_READ(204, GetVeltoTXData, uint8_t, "mem.veltotx")
    HWPLAT_READ(206, GetVeltoControlLine, uint8_t, "mem.veltoctl")
    HWPLAT_READ(209, GetProcDataDriveStrengthPullUp, uint8_t, "mem.procpu")
    HWPLAT_READ(211, GetProcDataDriveStrengthPullDown, uint8_t, "mem.procpd")
    HWPLAT_STORE(79, SetMemVDDIO, uint16_t, "mem.vdd.mv")
    HWPLAT_STORE(80, SetMemVTT, uint16_t, "mem.vtt.mv")
    HWPLAT_STORE(81, SetCurrentMemClock, uint16_t, "mem.clock.mhz")
    HWPLAT_STORE(82, SetMemCtrlTcl, uint8_t, "mem.tcl")
    HWPLAT_STORE(83, SetMemCtrlTrcdrd, uint8_t, "mem.trcdrd")
    HWPLAT_STORE(84, SetMemCtrlTrcdwr, uint8_t, "mem.trcdwr")
    HWPLAT_STORE(85, SetMemCtrlTras, uint8_t, "mem.tras")
    HWPLAT_STORE(86, SetMemCtrlTrp, uint8_t, "mem.trp")
    HWPLAT_STORE(87, SetMemCtrlTrc, uint8_t, "mem.trc")
    HWPLAT_STORE(88, SetMemCtrlProcODT, uint16_t, "mem.procodt")
    HWPLAT_STORE(89, SetMemCtrlTcwl, uint8_t, "mem.tcwl")
    HWPLAT_STORE(90, SetSMTEnableDisable, uint8_t, "smt")
    HWPLAT_STORE(95, SetMemCtrlTrfc, uint16_t, "mem.trfc")
    HWPLAT_STORE(96, SetMemCtrlTrfc2, uint16_t, "mem.trfc2")
    HWPLAT_STORE(97, SetMemCtrlTrfc4, uint16_t, "mem.trfc4")
    HWPLAT_STORE(98, SetMemCtrlTfaw, uint8_t, "mem.tfaw")
    HWPLAT_STORE(99, SetMemCtrlTrrdS, uint8_t, "mem.trrds")
    HWPLAT_STORE(100, SetMemCtrlTrrdL, uint8_t, "mem.trrdl")
    HWPLAT_STORE(101, SetMemCtrlTwr, uint8_t, "mem.twr")
    HWPLAT_STORE(102, SetMemCtrlTwtrS, uint8_t, "mem.twtrs")
    HWPLAT_STORE(103, SetMemCtrlTwtrL, uint8_t, "mem.twtrl")
    HWPLAT_STORE(104, SetMemCtrlTCke, uint8_t, "mem.tcke")
    HWPLAT_STORE(105, SetMemCtrlTrtp, uint8_t, "mem.trtp")
    HWPLAT_STORE(106, SetMemCtrlTrdrdSc, uint8_t, "mem.trdrdsc")
    HWPLAT_STORE(107, SetMemCtrlTrdrdScL, uint8_t, "mem.trdrdscl")
    HWPLAT_STORE(108, SetMemCtrlTrdrdSd, uint8_t, "mem.trdrdsd")
    HWPLAT_STORE(109, SetMemCtrlTrcpage, uint16_t, "mem.trcpage")
    HWPLAT_STORE(110, SetMemCtrlTrdrdDd, uint8_t, "mem.trdrddd")
    HWPLAT_STORE(111, SetMemCtrlTwrwrSc, uint8_t, "mem.twrwrsc")
    HWPLAT_STORE(112, SetMemCtrlTwrwrScL, uint8_t, "mem.twrwrscl")
    HWPLAT_STORE(113, SetMemCtrlTwrwrSd, uint8_t, "mem.twrwrsd")
    HWPLAT_STORE(114, SetMemCtrlTwrwrDd, uint8_t, "mem.twrwrdd")
    HWPLAT_STORE(115, SetMemCtrlTrdwr, uint8_t, "mem.trdwr")
    HWPLAT_STORE(116, SetMemCtrlTwrrd, uint8_t, "mem.twrrd")
    HWPLAT_STORE(117, SetMemCtrlCmd2t, uint8_t, "mem.cmd2t")
    HWPLAT_STORE(118, SetMemCtrlGearDownEn, uint8_t, "mem.geardown")
    HWPLAT_STORE(119, SetMemCtrlRttNom, uint8_t, "mem.rttnom")
    HWPLAT_STORE(120, SetMemCtrlRttWR, uint8_t, "mem.rttwr")
    HWPLAT_STORE(121, SetMemCtrlRttPark, uint8_t, "mem.rttpark")
    HWPLAT_STORE(122, SetMemCtrlCsOdtSetup, uint8_t, "mem.csodtsetup")
    HWPLAT_STORE(123, SetMemCtrlCkeSetup, uint8_t, "mem.ckesetup")
    HWPLAT_STORE(124, SetMemCtrlCadBusClkDrvStren, uint8_t, "mem.clkdrv")
    HWPLAT_STORE(125, SetMemCtrlCadBusAddrCmdDrvStren, uint8_t, "mem.addrcmddrv")
    HWPLAT_STORE(126, SetMemCtrlCadBusCsOdtCmdDrvStren, uint8_t, "mem.csodtcmddrv")
    HWPLAT_STORE(127, SetMemCtrlCadBusCkeDrvStren, uint8_t, "mem.ckedrv")
    HWPLAT_STORE(128, SetMemCtrlAddrCmdSetup, uint8_t, "mem.addrcmdsetup")
    HWPLAT_STORE(131, SetCldoVDDP, uint16_t, "vddp.mv")
    HWPLAT_STORE(132, SetCurrentFCLK, uint16_t, "mem.fclk.mhz")
    HWPLAT_STORE(135, SetMemCtrlVPP, uint16_t, "mem.vpp.mv")
    HWPLAT_STORE(148, SetMemCtrlTrcd, uint8_t, "mem.trcd")
    HWPLAT_STORE(149, SetMemCtrlTrfcSb, uint16_t, "mem.trfcsb")
    HWPLAT_STORE(150, SetMemCtrlRttNomWr, uint8_t, "mem.rttnomwr")
    HWPLAT_STORE(151, SetMemCtrlRttNomRd, uint8_t, "mem.rttnomrd")
    HWPLAT_STORE(152, SetMemCtrlRttParkDqs, uint8_t, "mem.rttparkdqs")
    HWPLAT_STORE(153, SetMemCtrlDRAMDataDriveStrength, uint8_t, "mem.dramdrv")
    HWPLAT_STORE(154, SetMemAPUVDDIO, uint16_t, "mem.apuvddio.mv")
    HWPLAT_STORE(155, SetMemVDD11S3, uint16_t, "mem.vdd11s3.mv")
    HWPLAT_STORE(158, SetUClockMode, uint8_t, "uclk.mode")
    HWPLAT_STORE(163, SetMemCtrlPROCDataDriveStrength, uint8_t, "mem.procdrv")
    HWPLAT_STORE(169, SetIOClockSingle, uint16_t, "ioclk.mhz")
    HWPLAT_STORE(171, SetMemVDDMisc, uint16_t, "mem.vddmisc.mv")
    HWPLAT_STORE(173, SetMemVDDQ, uint16_t, "mem.vddq.mv")
    HWPLAT_STORE(176, SetMemCtrlProcODTCA, uint16_t, "mem.procodtca")
    HWPLAT_STORE(178, SetMemCtrlProcODTCK, uint16_t, "mem.procodtck")
    HWPLAT_STORE(180, SetMemCtrlProcODTDQ, uint16_t, "mem.procodtdq")
    HWPLAT_STORE(182, SetMemCtrlProcODTDQS, uint16_t, "mem.procodtdqs")
    HWPLAT_STORE(185, SetMemCtrlProcODTPullUp, uint16_t, "mem.procodtpu")
    HWPLAT_STORE(186, SetMemCtrlProcODTPullDown, uint16_t, "mem.procodtpd")
    HWPLAT_STORE(189, SetDRAMDataDriveStrengthPullUp, uint8_t, "mem.drampu")
    HWPLAT_STORE(190, SetDRAMDataDriveStrengthPullDown, uint8_t, "mem.drampd")
    HWPLAT_STORE(192, SetProcCSDriveStrength, uint8_t, "mem.proccs")
    HWPLAT_STORE(194, SetProcCKDriveStrength, uint8_t, "mem.procck")
    HWPLAT_STORE(196, SetMemCtrlPowerDownEnable, uint8_t, "mem.powerdown")
    HWPLAT_STORE(201, SetRobustTrainingMode, uint8_t, "mem.robust")
    HWPLAT_STORE(203, SetVeltoRXData, uint8_t, "mem.veltorx")
    HWPLAT_STORE(205, SetVeltoTXData, uint8_t, "mem.veltotx")
    HWPLAT_STORE(207, SetVeltoControlLine, uint8_t, "mem.veltoctl")
    HWPLAT_STORE(210, SetProcDataDriveStrengthPullUp, uint8_t, "mem.procpu")
    HWPLAT_STORE(212, SetProcDataDriveStrengthPullDown, uint8_t, "mem.procpd")
    int32_t GetBiosVendor(const char16_t*& text) override
    {
        return string(4, "GetBiosVendor", sim().machine().biosVendor, text);
    }
    int32_t GetBiosVersion(const char16_t*& text) override
    {
        return string(16, "GetBiosVersion", sim().machine().biosVersion, text);
    }
    int32_t GetBiosDate(const char16_t*& text) override
    {
        return string(17, "GetBiosDate", sim().machine().biosDate, text);
    }

    // Answers from three tables of the machine, all looked up by index: a fixed status, the
    // details themselves, and the register behind the current setting. On a fault, a fixed status
    // or an unknown index, the caller's details stay as they were.
    int32_t GetComponentDetails(uint32_t index, ComponentDetails& details) override
    {
        Op op(kFirmware, 23, "GetComponentDetails");
        if (op.failed())
            return op.fail(args(index));
        const Machine& m = sim().machine();
        // This lookup comes first so that a status set for an index wins even when the index also
        // has details.
        if (const auto status = m.detailStatus.find(index); status != m.detailStatus.end())
            return op.done(status->second, args(index));
        const auto found = m.details.find(index);
        if (found == m.details.end())
            return op.done(kInvalidArgument, args(index));
        // This is a copy, so filling in the current setting below leaves the machine's own table
        // unchanged.
        details = found->second;
        // An index without a register key keeps the currentSetting that came with the copied
        // details.
        if (const auto key = m.detailKeys.find(index); key != m.detailKeys.end())
            details.currentSetting = currentSetting(index, key->second);
        return op.done(0,
            args(index, details.minimum, details.maximum, details.step, details.valueCount,
                details.isSupported, details.isTunable, details.currentSetting));
    }

    int32_t GetCPUBIOSLimits(CpuBiosLimits& limits) override
    {
        Op op(kFirmware, 24, "GetCPUBIOSLimits");
        if (op.failed())
            return op.fail();
        // These limits come from the machine description, not from registers, and are copied
        // without conversion.
        const Machine& m = sim().machine();
        limits.ocLock = m.biosOcLock;
        limits.coreSpeedLimitMhz = m.biosCoreSpeedLimitMhz;
        limits.voltageLimitMv = m.biosVoltageLimitMv;
        return op.done(0, args(limits.ocLock, limits.coreSpeedLimitMhz, limits.voltageLimitMv));
    }

    // The begin and end calls are checked for faults and recorded, nothing more. They do not group
    // or delay the setters called between them: each of those still stores its own value at once.
    int32_t BeginApplySequence() override { return plain(25, "BeginApplySequence"); }
    int32_t EndApplySequence() override { return plain(26, "EndApplySequence"); }

    // The byte returned is not the enum value that SetMemoryInterleaveMode stores under "mam".
    // MEM_INTERLEAVE_DIE reads as 3 and any other stored value as 1.
    int32_t GetMemoryAccessMode(uint8_t& mode) override
    {
        Op op(kFirmware, 27, "GetMemoryAccessMode");
        if (op.failed())
            return op.fail();
        // Channel interleaving reads as "Channel Mode" (1), die interleaving as "Die Mode" (3).
        mode = static_cast<int>(sim().value("mam")) == MEM_INTERLEAVE_DIE ? 3 : 1;
        return op.done(0, args(mode));
    }

    int32_t GetQbxLimits(QbxLimitsRaw& limits) override
    {
        Op op(kFirmware, 29, "GetQbxLimits");
        if (op.failed())
            return op.fail();
        // The board's limits in W and A. Some families pack the SOC currents into the low halves of the
        // second and third word, the main currents into the high halves.
        const Machine& m = sim().machine();
        // Turns a stock limit in thousandths into whole units, rounded to nearest: 142000 gives
        // 142. at() needs the key to be in the stock table. Since the table is read and not the
        // registers, values stored by SetPPT, SetTDC or SetEDC do not show up here.
        auto board
            = [&](const char* key) { return static_cast<uint32_t>(std::lround(m.stock.at(key) / 1000)); };
        limits.first = board("ppt.mw");
        if (m.qbxLimitsPacked) {
            // With a main current of 110 A and a SOC current of 20 A the word is (110 << 16) | 20
            // = 0x006E0014. The mask keeps the SOC value from spilling into the main current's
            // half.
            limits.second = (board("tdc.ma") << 16) | (board("tdcsoc.ma") & 0xFFFF);
            limits.third = (board("edc.ma") << 16) | (board("edcsoc.ma") & 0xFFFF);
        } else {
            // In this layout each word is one whole main current, and the SOC currents are not
            // reported at all.
            limits.second = board("tdc.ma");
            limits.third = board("edc.ma");
        }
        return op.done(0, args(limits.first, limits.second, limits.third));
    }

    int32_t GetMemoryTimingSnapshot(MemoryTimingSnapshot& snapshot) override
    {
        Op op(kFirmware, 64, "GetMemoryTimingSnapshot");
        if (op.failed())
            return op.fail();
        // The snapshot builder fetches its registers through the callback. This happens while the
        // operation holds the lock, so the callback reads the simulation directly and must not go
        // through methods of this class that open an Op.
        snapshot = timingSnapshot(
            sim().machine(), [](const std::string& key) { return sim().firmwareValue(key); });
        // One byte of the snapshot stands for it in the record; the rest goes to the caller only.
        return op.done(0, args(snapshot.bytes[14]));
    }

    int32_t GetMemoryModeRecord(MemoryModeRecord& record) override
    {
        Op op(kFirmware, 65, "GetMemoryModeRecord");
        if (op.failed())
            return op.fail();
        // SetEcoMode accepts presets 0 to 2, but this flag tells only off from on: presets 1 and 2
        // both read as 1.
        record.modeFlag = sim().value("eco") != 0 ? 1 : 0;
        record.ecoTunable = 1;
        return op.done(0, args(record.modeFlag, record.ecoTunable));
    }

    HWPLAT_READ(67, GetLCMEnabled, uint8_t, "lcm")
    HWPLAT_READ(68, GetNpsMode, uint8_t, "nps")

    int32_t GetAPUBIOSLimits(ApuBiosLimits& limits) override
    {
        Op op(kFirmware, 69, "GetAPUBIOSLimits");
        if (op.failed())
            return op.fail();
        const Machine& m = sim().machine();
        // Checked before the limits are filled in, so on a machine without graphics the caller's
        // structure is left alone.
        if (!m.graphics)
            return op.done(kNotSupported, {});
        // The lock field is a constant 0 here; the voltage and clock limits come from the machine
        // description.
        limits = ApuBiosLimits { 0, m.gfxBiosVoltageLimitMv, m.gfxBiosClockLimitMhz };
        return op.done(0, args(limits.lock, limits.voltageLimitMv, limits.clockLimitMhz));
    }

    int32_t GetOCFuseRecord(OcFuseRecord& record) override
    {
        Op op(kFirmware, 160, "GetOCFuseRecord");
        if (op.failed())
            return op.fail();
        // A pending fuse reads as fused until an acceptance has come into force at a restart.
        record.fused = sim().machine().ocFusePending ? 1 : 0;
        // SetOCFuseStatus stores 1 under this key. Any non-zero value counts as accepted.
        record.accepted = sim().firmwareValue("ocfuse") != 0 ? 1 : 0;
        return op.done(0, args(record.fused, record.accepted));
    }

    int32_t GetXPRFMode(uint8_t& mode, uint8_t& profile) override
    {
        Op op(kFirmware, 164, "GetXPRFMode");
        if (op.failed())
            return op.fail();
        mode = static_cast<uint8_t>(sim().value("xprf.mode"));
        profile = static_cast<uint8_t>(sim().value("xprf.profile"));
        return op.done(0, args(mode, profile));
    }

    int32_t ReadXprfProfileList(std::vector<XprfProfileRecord>& list) override
    {
        Op op(kFirmware, 166, "ReadXprfProfileList");
        if (op.failed())
            return op.fail();
        // The caller gets a copy of the machine's list. The selection flags are set on that copy
        // at each call, so they follow the registers and the machine's list needs no update when
        // the mode or profile changes.
        list = sim().machine().xprfProfiles;
        for (XprfProfileRecord& record : list)
            markSelected(record);
        // The record holds the number of profiles, not their contents.
        return op.done(0, args(list.size()));
    }

    // Returns a bool rather than a status, so a caller cannot tell a fault from a plain "no". Only
    // the record keeps the fault's status.
    bool IsResetMemoryParametersAvailable() override
    {
        Op op(kFirmware, 174, "IsResetMemoryParametersAvailable");
        if (op.failed()) {
            // Called for its record; the status it returns has no way out through a bool.
            op.fail();
            return false;
        }
        // The recorded result is 1 for "available", not the 0 that other methods record for
        // success. What done() returns is dropped and the caller gets true.
        op.done(1, {});
        return true;
    }

    int32_t ReadOppProfileList(std::vector<OppProfileRecord>& list) override
    {
        Op op(kFirmware, 208, "ReadOppProfileList");
        if (op.failed())
            return op.fail();
        // These records are flagged from the same "xprf.mode" and "xprf.profile" registers as the
        // list from ReadXprfProfileList; there is no separate selection for them. A record is
        // flagged when its profileNumber equals the stored profile.
        list = sim().machine().oppProfiles;
        for (OppProfileRecord& record : list)
            markSelected(record);
        return op.done(0, args(list.size()));
    }

    int32_t SetDownCoreConfig(uint16_t word) override
    {
        // The word is also handed to the constructor, so a fault can be set for one particular
        // word and not just for the whole operation.
        Op op(kFirmware, 91, "SetDownCoreConfig", args(word));
        if (op.failed())
            return op.fail(args(word));
        // With bit 15 the high byte names a CCD (0x80 + index) and the low byte the present cores to switch
        // off, bit k for the k-th (0 none, 0xFF all). Without it the high byte is the number of CCDs to keep
        // (0: all).
        const int high = word >> 8;
        // Example: 0x8103 has the high byte 0x81, so CCD 1, and the low byte 0x03, so its first
        // two present cores. It stores 3 under "downcore.1" and leaves the other CCDs' entries
        // alone.
        if (high & 0x80) {
            const int ccd = high & 0x7F;
            // CCD indexes start at 0, so an index equal to the CCD count is already out of range.
            // With two CCDs, 0x8200 is refused.
            if (ccd >= sim().machine().ccds)
                return op.done(kInvalidArgument, args(word));
            sim().writeFirmware("downcore." + std::to_string(ccd), word & 0xFF);
        } else {
            // Here the high byte is a count, so it may equal the number of CCDs, unlike the index
            // above. 0x0100 stores a count of 1, while 0x0101 is refused because a core mask has
            // no meaning without a CCD.
            if (high > sim().machine().ccds || (word & 0xFF) != 0)
                return op.done(kInvalidArgument, args(word));
            sim().writeFirmware("ccd.count", high);
        }
        return op.done(0, args(word));
    }

    int32_t SetMemoryInterleaveMode(MemoryInterleavingMode mode) override
    {
        Op op(kFirmware, 92, "SetMemoryInterleaveMode");
        if (op.failed())
            return op.fail(args(mode));
        // A C++ enum parameter can carry a number that matches no enumerator, so the two accepted
        // modes are tested by name before one is stored.
        if (mode != MEM_INTERLEAVE_CHANNEL && mode != MEM_INTERLEAVE_DIE)
            return op.done(kInvalidArgument, args(mode));
        sim().writeFirmware("mam", static_cast<int>(mode));
        return op.done(0, args(mode));
    }

    int32_t SetVDDRSOC(uint32_t vid) override
    {
        Op op(kFirmware, 93, "SetVDDRSOC");
        if (op.failed())
            return op.fail(args(vid));
        // The identifier has to fit in one byte although the parameter is 32 bits wide, and 0 is
        // refused because it would store 0 V.
        if (vid == 0 || vid > 255)
            return op.done(kInvalidArgument, args(vid));
        // One step is 1/160 V, or 6.25 mV: 176 stores 1.1 V and the highest identifier, 255,
        // stores 1.59375 V. currentSetting() does the reverse for index 62, so the two factors
        // must stay the same.
        sim().writeFirmware("soc.v", vid / 160.0);
        return op.done(0, args(vid));
    }

    int32_t SetClockOCMode(bool on, ClockType clock) override
    {
        Op op(kFirmware, 94, "SetClockOCMode");
        if (op.failed())
            return op.fail(args(on, clock));
        // Each clock has its own switch, with the enum's number at the end of the key, so turning
        // one on or off does not touch the others.
        sim().writeFirmware("clockoc." + std::to_string(clock), on ? 1 : 0);
        return op.done(0, args(on, clock));
    }

    int32_t SetCldoVDDG(uint16_t mv, uint8_t flag, uint16_t index) override
    {
        // This and SetCldoVDDGIOD share one implementation and differ in operation number, name
        // and key prefix. Their stored voltages therefore never overwrite each other.
        return vddg(133, "SetCldoVDDG", "vddg", mv, flag, index);
    }
    int32_t SetCldoVDDGIOD(uint16_t mv, uint8_t flag, uint16_t index) override
    {
        return vddg(145, "SetCldoVDDGIOD", "vddgiod", mv, flag, index);
    }

    // Both bounds go into a single write, so one store failure covers the pair and done() reports
    // it for both.
    int32_t SetIOClock(uint16_t first, uint16_t second) override
    {
        Op op(kFirmware, 157, "SetIOClock");
        if (op.failed())
            return op.fail(args(first, second));
        // The pair bounds the I/O clock from the next start on; the processor reports it as its range.
        sim().writeFirmware(Values { { "ioclk.min", first }, { "ioclk.max", second } });
        return op.done(0, args(first, second));
    }

    int32_t SetOCFuseStatus() override
    {
        Op op(kFirmware, 161, "SetOCFuseStatus");
        if (op.failed())
            return op.fail();
        // The acceptance goes one way: no method of this class writes another value to this key.
        // It is stored whether or not the machine has a fuse pending.
        sim().writeFirmware("ocfuse", 1);
        return op.done(0, {});
    }

    int32_t SetXPRFMode(uint8_t mode) override
    {
        Op op(kFirmware, 165, "SetXPRFMode");
        if (op.failed())
            return op.fail(args(mode));
        // 1 and 2 are the modes markSelected() tests for. With 255 in force neither matches, so no
        // profile in either list is flagged as active.
        if (mode != 1 && mode != 2 && mode != 255)
            return op.done(kInvalidArgument, args(mode));
        sim().writeFirmware("xprf.mode", mode);
        return op.done(0, args(mode));
    }

    int32_t SetXPRFProfile(uint16_t profile) override
    {
        Op op(kFirmware, 167, "SetXPRFProfile");
        if (op.failed())
            return op.fail(args(profile));
        // The profile's values are worked out only to see whether the number exists on this
        // machine; an empty result means it does not. What gets stored is the number alone, not
        // the timings behind it.
        if (memoryProfileValues(sim().machine(), profile).empty())
            return op.done(kInvalidArgument, args(profile));
        sim().writeFirmware("xprf.profile", profile);
        return op.done(0, args(profile));
    }

    int32_t ResetMemoryParameters() override
    {
        Op op(kFirmware, 170, "ResetMemoryParameters");
        if (op.failed())
            return op.fail();
        sim().resetStoredMemory();
        return op.done(0, {});
    }

    int32_t SetAutoOverClockingCPU(int32_t mhz) override
    {
        // Both ends of the range are allowed, so -1000 and 1000 are stored and 1001 is refused
        // with kInvalidArgument.
        return ranged(129, "SetAutoOverClockingCPU", "boostcpu.mhz", mhz, -1000, 1000);
    }
    int32_t SetAutoOverClockingGPU(int32_t mhz) override
    {
        // Without graphics the maximum falls to -1001, just below the minimum. No number fits such
        // a range, and writeRanged() takes a maximum below the minimum as a missing control, so
        // the answer is kNotSupported instead of kInvalidArgument.
        return ranged(130, "SetAutoOverClockingGPU", "boostgpu.mhz", mhz, -1000,
            sim().machine().graphics ? 1000 : -1001);
    }
    int32_t SetEcoMode(uint16_t preset) override { return ranged(134, "SetEcoMode", "eco", preset, 0, 2); }
    // The limits in this group are in thousandths, so the range runs from 1 to 1000 A, or W for
    // SetPPT. The unsigned argument is widened to 64 bits on the way, so a very large value stays
    // large and is refused rather than turning negative.
    int32_t SetEDC(uint32_t ma) override { return ranged(136, "SetEDC", "edc.ma", ma, 1000, 1000000); }
    int32_t SetTDC(uint32_t ma) override { return ranged(137, "SetTDC", "tdc.ma", ma, 1000, 1000000); }
    int32_t SetPPT(uint32_t mw) override { return ranged(138, "SetPPT", "ppt.mw", mw, 1000, 1000000); }
    int32_t SetQBXScalarValue(int32_t scalar) override
    {
        return ranged(140, "SetQBXScalarValue", "scalar", scalar, 1, 10);
    }
    int32_t SetLCMEnableDisable(bool enable) override
    {
        // A bool cannot miss the range 0 to 1. The call goes through ranged() to get the same
        // fault check, store and record as its neighbours.
        return ranged(141, "SetLCMEnableDisable", "lcm", enable ? 1 : 0, 0, 1);
    }
    int32_t SetEDCSOC(uint32_t ma) override
    {
        return ranged(143, "SetEDCSOC", "edcsoc.ma", ma, 1000, 1000000);
    }
    int32_t SetTDCSOC(uint32_t ma) override
    {
        return ranged(144, "SetTDCSOC", "tdcsoc.ma", ma, 1000, 1000000);
    }

    // The sign of the offset is ignored: 20 and -20 both store -20. The value is widened to int
    // before abs() because the magnitude of -32768 does not fit in 16 bits; its negative does. The
    // record keeps the offset as the caller passed it.
    int32_t SetCurveOptimizer(uint16_t scope, uint16_t second, int16_t offset) override
    {
        Op op(kFirmware, 146, "SetCurveOptimizer");
        if (op.failed())
            return op.fail(args(scope, second, offset));
        // The firmware takes a magnitude; the offset in force is its negative.
        const auto inForce = static_cast<int16_t>(-std::abs(static_cast<int>(offset)));
        const Machine& m = sim().machine();
        // Only scope 2 addresses a single core, so only then is the second argument translated
        // into a slot. The other scopes pass -1, and curveValues() gets the raw argument as well.
        const int slot = scope == 2 ? sim().slotOfPresentCore(second) : -1;
        const Values values = curveValues(m, scope, second, slot, inForce);
        // No values means the combination of scope, target and offset was refused, and nothing has
        // been stored.
        if (values.empty())
            return op.done(kInvalidArgument, args(scope, second, offset));
        sim().writeFirmware(values);
        return op.done(0, args(scope, second, offset));
    }

    int32_t SetGFXCurveOptimizer(uint16_t value) override
    {
        // Unlike SetCurveOptimizer, the sign is kept here: the 16 bits are read as a signed
        // number, so 0xFFEC stores -20. A machine without graphics answers kNotSupported.
        return writeGfxCurveOptimizer(kFirmware, 147, Target::Firmware, value);
    }

    int32_t SetPerCCDFrequencyOptimizer(uint16_t value, uint8_t flag, int32_t ccd) override
    {
        // The helper opens the Op itself, so none may be open here. A value, flag and CCD that
        // yield no register values are refused with kInvalidArgument.
        return writeCcdOptimizer(kFirmware, 159, Target::Firmware, value, flag, ccd);
    }

    int32_t SetCurveShaper(uint16_t row, const std::vector<uint8_t>& values) override
    {
        // The row and its values are checked together, and an empty result refuses the whole row,
        // so a row is not stored in part.
        return writeCurveShaper(kFirmware, 213, Target::Firmware, row, values);
    }

private:
    // Flags the profile the firmware has selected under the mode in force (1 on the fly, 2 persistent).
    template <typename Record> void markSelected(Record& record) const
    {
        // Both lists are compared with the one selected profile number. The caller must hold an
        // open Op, since this reads two registers that have to belong together.
        const bool selected = record.profileNumber == static_cast<int>(sim().value("xprf.profile"));
        // Comparing doubles with == is exact here, as the modes are small whole numbers. At most
        // one of the two flags below can be 1.
        const double mode = sim().value("xprf.mode");
        record.onTheFlyActive = selected && mode == kXprfOnTheFly ? 1 : 0;
        record.persistentActive = selected && mode == kXprfPersistent ? 1 : 0;
    }

    // Shared body of the register getters. On a fault the caller's variable is not touched, so it
    // must not be used unless the status is 0.
    template <typename T> int32_t read(int32_t ordinal, const char* name, const char* key, T& value)
    {
        Op op(kFirmware, ordinal, name);
        if (op.failed())
            return op.fail();
        // A flag's setter takes a whole byte, for example SetMemCtrlPowerDownEnable, so any
        // non-zero register counts as true.
        if constexpr (std::is_same_v<T, bool>)
            value = sim().value(key) != 0;
        else
            value = static_cast<T>(sim().value(key));
        return op.done(0, args(value));
    }

    // Shared body of the plain setters. There is no range check beyond the type: a uint8_t timing
    // can be stored as anything from 0 to 255. Settings with limits go through ranged() instead.
    template <typename T> int32_t store(int32_t ordinal, const char* name, const char* key, T value)
    {
        Op op(kFirmware, ordinal, name);
        if (op.failed())
            return op.fail(args(value));
        sim().writeFirmware(key, static_cast<double>(value));
        // The 0 is only the hoped-for status. If the system root could not take the write, done()
        // replaces it with kStoreFailed, both in the record and in the result.
        return op.done(0, args(value));
    }

    int32_t ranged(
        int32_t ordinal, const char* name, const char* key, int64_t value, int64_t min, int64_t max)
    {
        // The Op is opened inside writeRanged(), not here, because a second one on the same thread
        // would wait on a lock it already holds. The argument text serves both the record and the
        // lookup of faults tied to one argument.
        return writeRanged(kFirmware, ordinal, name, Target::Firmware, key, value, min, max, args(value));
    }

    int32_t plain(int32_t ordinal, const char* name)
    {
        Op op(kFirmware, ordinal, name);
        if (op.failed())
            return op.fail();
        return op.done(0, {});
    }

    int32_t string(int32_t ordinal, const char* name, const std::u16string& value, const char16_t*& text)
    {
        Op op(kFirmware, ordinal, name);
        if (op.failed())
            return op.fail();
        // The text is interned while the Op still holds the lock, so the shared set is not changed
        // by two of these calls at once. The caller's pointer leads to the set's copy, not to the
        // machine's string.
        text = internText(value);
        return op.done(0, args(value));
    }

    int32_t vddg(
        int32_t ordinal, const char* name, const std::string& key, uint16_t mv, uint8_t flag, uint16_t index)
    {
        Op op(kFirmware, ordinal, name);
        if (op.failed())
            return op.fail(args(mv, flag, index));
        // With the flag set the voltage is for one die only.
        if (mv == 0 || (flag != 0 && index >= sim().machine().ccds))
            return op.done(kInvalidArgument, args(mv, flag, index));
        // For the prefix "vddg", flag 0 stores under "vddg.mv" and flag 1 with index 1 under
        // "vddg.1.mv". Without the flag the index is not checked or used, though it is still
        // recorded.
        sim().writeFirmware(flag != 0 ? key + "." + std::to_string(index) + ".mv" : key + ".mv", mv);
        return op.done(0, args(mv, flag, index));
    }

    int32_t currentSetting(uint32_t index, const std::string& key) const
    {
        const double value = sim().value(key);
        // This test has to come before the one on the key's ending, because a voltage key would
        // otherwise be reported in microvolts. 1.1 V gives 176 here and 1100000 below. Rounding is
        // needed since such voltages are not exact in binary and a plain cast could land one step
        // low.
        if (index == 62)
            return static_cast<int32_t>(std::lround(value * 160)); // voltage identifier
        if (key.ends_with(".v"))
            return static_cast<int32_t>(std::lround(value * 1e6)); // microvolts
        // Other registers are reported in their own unit, with any fraction cut off.
        return static_cast<int32_t>(value);
    }
};

} // namespace

std::unique_ptr<IBIOSEx> makeFirmwareDevice()
{
    // Every call makes a new object, owned by the caller. As the state lives in the simulation,
    // two such devices see the same registers.
    return std::make_unique<FirmwareDevice>();
}

} // namespace hwplat
