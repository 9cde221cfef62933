// Memory-controller settings and memory voltages: one firmware read each. Older processors (type below
// 15) answer the timings from the snapshot taken at start-up instead, as their firmware cannot be asked
// while the system runs.
#include "SDKCallTrace.h"
#include "TQ2SDKInterface.h"

namespace {
// Decides whether a failed read leaves a line in the trace. Always logs the call with whatever
// status came back; OnSuccess logs only when the status is 0, so a failure of such a getter is
// visible in its return value alone. The bool reader and the snapshot path take no such choice and
// trace on every call.
enum class Trace { Always, OnSuccess };

// Common path of the integer getters. Raw is deduced from the member pointer, so the local
// variable gets exactly the width the library method fills and the call sites need no cast. The
// library's status goes back to the caller unchanged.
template <typename Raw>
int readSetting(IBIOSEx* bios, int32_t (IBIOSEx::*read)(Raw&), const char* name, Trace when, int& value)
{
    // Zeroed first because a missing firmware object skips the read: value then becomes 0 rather
    // than keeping the caller's old number. A 0 therefore counts as a reading only when the
    // returned status is 0 as well.
    Raw raw = 0;
    // The null test stands in for a firmware check in each getter. Its -1 is non-zero, so an
    // OnSuccess getter stays silent in the trace when there is no firmware.
    const int status = bios ? (bios->*read)(raw) : -1;
    value = static_cast<int>(raw);
    // Tracing uses the widened int, not raw, which keeps a uint8_t reading from being handed on as
    // a character type.
    if (when == Trace::Always || status == 0)
        SDKCallTrace::trace(QLatin1String(name), status, value);
    return status;
}

// Voltage twin of readSetting: the library fills a 16-bit count of millivolts and the caller gets
// volts. The trace shows the converted volts as well, so both agree.
int readVoltage(
    IBIOSEx* bios, int32_t (IBIOSEx::*read)(uint16_t&), const char* name, Trace when, double& volts)
{
    uint16_t millivolts = 0;
    const int status = bios ? (bios->*read)(millivolts) : -1;
    // The divisor is a double on purpose of arithmetic: 1350 gives 1.35, while an integer 1000
    // would cut it to 1. The largest reading, 65535, becomes 65.535. Without firmware the result
    // is 0.0 with status -1.
    volts = millivolts / 1000.0;
    if (when == Trace::Always || status == 0)
        SDKCallTrace::trace(QLatin1String(name), status, volts);
    return status;
}

// Reader for on/off settings. Unlike the two helpers above it has no local copy: the library
// writes straight into the caller's bool.
int readSwitch(IBIOSEx* bios, int32_t (IBIOSEx::*read)(bool&), const char* name, bool& on)
{
    // Without firmware nothing assigns on, yet the next line traces it, so callers must pass a
    // bool that already holds a value.
    const int status = bios ? (bios->*read)(on) : -1;
    SDKCallTrace::trace(QLatin1String(name), status, on);
    return status;
}
} // namespace

// Chooses between the start-up snapshot and a live read for settings that have a byte in the
// snapshot. It accepts only readers that fill a uint8_t, which matches the one byte per setting
// taken from the snapshot, so both sources yield 0 to 255.
int TQ2SDKInterface::snapshotOrRead(
    int32_t (IBIOSEx::*read)(uint8_t&), std::size_t snapshotByte, const char* name, int& value)
{
    // The size test guards the index: with a snapshot of 80 bytes, byte 79 is still answered from
    // it while byte 80 falls through to the firmware. An empty snapshot sends every request there.
    if (m_snapshotMode && snapshotByte < m_memorySnapshot.size()) {
        value = m_memorySnapshot[snapshotByte];
        // Status 0 is traced just as for a successful firmware read, so the trace does not tell
        // the two sources apart.
        SDKCallTrace::trace(QLatin1String(name), 0, value);
        return 0;
    }
    // Trace::Always keeps the logging the same on both routes: a setting read through here leaves
    // a line whether it succeeds or not.
    return readSetting(m_bios, read, name, Trace::Always, value);
}

int TQ2SDKInterface::getMemApuVDDIO(double& volts)
{
    return readVoltage(m_bios, &IBIOSEx::GetMemApuVDDIO, "getMemApuVDDIO", Trace::OnSuccess, volts);
}

// The number in this and the similar getters is the setting's position in m_memorySnapshot. It has
// to match the layout used when the snapshot is filled; a wrong index would still return a
// plausible byte with status 0.
int TQ2SDKInterface::getMemCtrlAddrCmdSetup(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlAddrCmdSetup, 78, "getMemCtrlAddrCmdSetup", value);
}

int TQ2SDKInterface::getMemCtrlCadBusAddrCmdDrvStren(int& value)
{
    return snapshotOrRead(
        &IBIOSEx::GetMemCtrlCadBusAddrCmdDrvStren, 82, "getMemCtrlCadBusAddrCmdDrvStren", value);
}

int TQ2SDKInterface::getMemCtrlCadBusCkeDrvStren(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlCadBusCkeDrvStren, 84, "getMemCtrlCadBusCkeDrvStren", value);
}

int TQ2SDKInterface::getMemCtrlCadBusClkDrvStren(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlCadBusClkDrvStren, 81, "getMemCtrlCadBusClkDrvStren", value);
}

int TQ2SDKInterface::getMemCtrlCadBusCsOdtCmdDrvStren(int& value)
{
    return snapshotOrRead(
        &IBIOSEx::GetMemCtrlCadBusCsOdtCmdDrvStren, 83, "getMemCtrlCadBusCsOdtCmdDrvStren", value);
}

int TQ2SDKInterface::getMemCtrlCkeSetup(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlCkeSetup, 80, "getMemCtrlCkeSetup", value);
}

// Snapshot byte 56 sits right after the gear-down byte, 55. The setters for these two settings
// clear one when the other is set to 1, so read both when checking such a write.
int TQ2SDKInterface::getMemCtrlCmd2t(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlCmd2t, 56, "getMemCtrlCmd2t", value);
}

int TQ2SDKInterface::getMemCtrlCsOdtSetup(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlCsOdtSetup, 79, "getMemCtrlCsOdtSetup", value);
}

// Has no snapshot byte, so it asks the firmware even in snapshot mode. The same holds for every
// getter here that calls readSetting directly.
int TQ2SDKInterface::getMemCtrlDRAMDataDriveStrength(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlDRAMDataDriveStrength, "getMemCtrlDRAMDataDriveStrength",
        Trace::OnSuccess, value);
}

// The trace carries this method's own spelling, with the underscore, while the library's operation
// is written without it. Searching the trace needs the name in the string.
int TQ2SDKInterface::getMemCtrlDRAMDataDriveStrength_PullDown(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlDRAMDataDriveStrengthPullDown,
        "getMemCtrlDRAMDataDriveStrength_PullDown", Trace::OnSuccess, value);
}

int TQ2SDKInterface::getMemCtrlDRAMDataDriveStrength_PullUp(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlDRAMDataDriveStrengthPullUp,
        "getMemCtrlDRAMDataDriveStrength_PullUp", Trace::OnSuccess, value);
}

int TQ2SDKInterface::getMemCtrlGearDownEn(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlGearDownEn, 55, "getMemCtrlGearDownEn", value);
}

// Goes through readSwitch because the library reports this one as a bool, whereas the matching
// setter takes a uint8_t.
int TQ2SDKInterface::getMemCtrlPowerDownEnable(bool& on)
{
    return readSwitch(m_bios, &IBIOSEx::GetMemCtrlPowerDownEnable, "getMemCtrlPowerDownEnable", on);
}

int TQ2SDKInterface::getMemCtrlPROCDataDriveStrength(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlPROCDataDriveStrength, "getMemCtrlPROCDataDriveStrength",
        Trace::Always, value);
}

// Always traced, unlike its PullDown and PullUp companions below, which log successful reads only.
// A missing line for those two can therefore mean a failed read.
int TQ2SDKInterface::getMemCtrlProcODT(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlProcODT, "getMemCtrlProcODT", Trace::Always, value);
}

int TQ2SDKInterface::getMemCtrlProcODT_PullDown(int& value)
{
    return readSetting(
        m_bios, &IBIOSEx::GetMemCtrlProcODTPullDown, "getMemCtrlProcODT_PullDown", Trace::OnSuccess, value);
}

int TQ2SDKInterface::getMemCtrlProcODT_PullUp(int& value)
{
    return readSetting(
        m_bios, &IBIOSEx::GetMemCtrlProcODTPullUp, "getMemCtrlProcODT_PullUp", Trace::OnSuccess, value);
}

int TQ2SDKInterface::getMemCtrlProcODTCA(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlProcODTCA, "getMemCtrlProcODTCA", Trace::Always, value);
}

int TQ2SDKInterface::getMemCtrlProcODTCK(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlProcODTCK, "getMemCtrlProcODTCK", Trace::Always, value);
}

int TQ2SDKInterface::getMemCtrlProcODTDQ(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlProcODTDQ, "getMemCtrlProcODTDQ", Trace::Always, value);
}

int TQ2SDKInterface::getMemCtrlProcODTDQS(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlProcODTDQS, "getMemCtrlProcODTDQS", Trace::Always, value);
}

// Read from snapshot byte 57 when available; the separate Rd and Wr variants that follow have no
// snapshot byte and go to the firmware.
int TQ2SDKInterface::getMemCtrlRttNom(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlRttNom, 57, "getMemCtrlRttNom", value);
}

int TQ2SDKInterface::getMemCtrlRttNomRd(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlRttNomRd, "getMemCtrlRttNomRd", Trace::OnSuccess, value);
}

int TQ2SDKInterface::getMemCtrlRttNomWr(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlRttNomWr, "getMemCtrlRttNomWr", Trace::OnSuccess, value);
}

int TQ2SDKInterface::getMemCtrlRttPark(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlRttPark, 59, "getMemCtrlRttPark", value);
}

int TQ2SDKInterface::getMemCtrlRttParkDqs(int& value)
{
    return readSetting(
        m_bios, &IBIOSEx::GetMemCtrlRttParkDqs, "getMemCtrlRttParkDqs", Trace::OnSuccess, value);
}

int TQ2SDKInterface::getMemCtrlRttWR(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlRttWR, 58, "getMemCtrlRttWR", value);
}

int TQ2SDKInterface::getMemCtrlTCke(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTCke, 42, "getMemCtrlTCke", value);
}

int TQ2SDKInterface::getMemCtrlTcl(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTcl, 14, "getMemCtrlTcl", value);
}

int TQ2SDKInterface::getMemCtrlTcwl(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTcwl, 43, "getMemCtrlTcwl", value);
}

int TQ2SDKInterface::getMemCtrlTfaw(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTfaw, 36, "getMemCtrlTfaw", value);
}

int TQ2SDKInterface::getMemCtrlTras(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTras, 17, "getMemCtrlTras", value);
}

int TQ2SDKInterface::getMemCtrlTrc(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrc, 29, "getMemCtrlTrc", value);
}

// The combined value comes only from the firmware. The separate read and write values below, bytes
// 15 and 16, can also be answered from the snapshot.
int TQ2SDKInterface::getMemCtrlTrcd(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlTrcd, "getMemCtrlTrcd", Trace::OnSuccess, value);
}

int TQ2SDKInterface::getMemCtrlTrcdrd(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrcdrd, 15, "getMemCtrlTrcdrd", value);
}

int TQ2SDKInterface::getMemCtrlTrcdwr(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrcdwr, 16, "getMemCtrlTrcdwr", value);
}

int TQ2SDKInterface::getMemCtrlTrcpage(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlTrcpage, "getMemCtrlTrcpage", Trace::Always, value);
}

int TQ2SDKInterface::getMemCtrlTrdrdDd(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrdrdDd, 48, "getMemCtrlTrdrdDd", value);
}

int TQ2SDKInterface::getMemCtrlTrdrdSc(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrdrdSc, 45, "getMemCtrlTrdrdSc", value);
}

int TQ2SDKInterface::getMemCtrlTrdrdScL(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrdrdScL, 46, "getMemCtrlTrdrdScL", value);
}

int TQ2SDKInterface::getMemCtrlTrdrdSd(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrdrdSd, 47, "getMemCtrlTrdrdSd", value);
}

int TQ2SDKInterface::getMemCtrlTrdwr(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrdwr, 53, "getMemCtrlTrdwr", value);
}

// This and the other Trfc getters bypass the one-byte snapshot route. Their setters take uint16_t,
// a range that a single snapshot byte could not hold above 255.
int TQ2SDKInterface::getMemCtrlTrfc(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlTrfc, "getMemCtrlTrfc", Trace::Always, value);
}

int TQ2SDKInterface::getMemCtrlTrfc2(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlTrfc2, "getMemCtrlTrfc2", Trace::Always, value);
}

int TQ2SDKInterface::getMemCtrlTrfc4(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlTrfc4, "getMemCtrlTrfc4", Trace::Always, value);
}

// Logged only on success, while the three Trfc getters before it log failures too.
int TQ2SDKInterface::getMemCtrlTrfcSb(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetMemCtrlTrfcSb, "getMemCtrlTrfcSb", Trace::OnSuccess, value);
}

int TQ2SDKInterface::getMemCtrlTrp(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrp, 18, "getMemCtrlTrp", value);
}

int TQ2SDKInterface::getMemCtrlTrrdL(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrrdL, 38, "getMemCtrlTrrdL", value);
}

int TQ2SDKInterface::getMemCtrlTrrdS(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrrdS, 37, "getMemCtrlTrrdS", value);
}

int TQ2SDKInterface::getMemCtrlTrtp(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTrtp, 44, "getMemCtrlTrtp", value);
}

int TQ2SDKInterface::getMemCtrlTwr(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTwr, 39, "getMemCtrlTwr", value);
}

int TQ2SDKInterface::getMemCtrlTwrrd(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTwrrd, 54, "getMemCtrlTwrrd", value);
}

int TQ2SDKInterface::getMemCtrlTwrwrDd(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTwrwrDd, 52, "getMemCtrlTwrwrDd", value);
}

int TQ2SDKInterface::getMemCtrlTwrwrSc(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTwrwrSc, 49, "getMemCtrlTwrwrSc", value);
}

int TQ2SDKInterface::getMemCtrlTwrwrScL(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTwrwrScL, 50, "getMemCtrlTwrwrScL", value);
}

int TQ2SDKInterface::getMemCtrlTwrwrSd(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTwrwrSd, 51, "getMemCtrlTwrwrSd", value);
}

int TQ2SDKInterface::getMemCtrlTwtrL(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTwtrL, 41, "getMemCtrlTwtrL", value);
}

int TQ2SDKInterface::getMemCtrlTwtrS(int& value)
{
    return snapshotOrRead(&IBIOSEx::GetMemCtrlTwtrS, 40, "getMemCtrlTwtrS", value);
}

// Voltages have no snapshot route: readVoltage asks the firmware whatever m_snapshotMode says.
int TQ2SDKInterface::getMemCtrlVPP(double& volts)
{
    return readVoltage(m_bios, &IBIOSEx::GetMemCtrlVPP, "getMemCtrlVPP", Trace::Always, volts);
}

// Of the voltage getters, this one and getMemApuVDDIO trace successful reads only; the others also
// record failures.
int TQ2SDKInterface::getMemVDD11S3(double& volts)
{
    return readVoltage(m_bios, &IBIOSEx::GetMemVDD11S3, "getMemVDD11S3", Trace::OnSuccess, volts);
}

int TQ2SDKInterface::getMemVDDIO(double& volts)
{
    return readVoltage(m_bios, &IBIOSEx::GetMemVDDIO, "getMemVDDIO", Trace::Always, volts);
}

int TQ2SDKInterface::getMemVDDQ(double& volts)
{
    return readVoltage(m_bios, &IBIOSEx::GetMemVDDQ, "getMemVDDQ", Trace::Always, volts);
}

int TQ2SDKInterface::getMemVTT(double& volts)
{
    return readVoltage(m_bios, &IBIOSEx::GetMemVTT, "getMemVTT", Trace::Always, volts);
}

int TQ2SDKInterface::getProcCKDriveStrength(int& value)
{
    return readSetting(
        m_bios, &IBIOSEx::GetProcCKDriveStrength, "getProcCKDriveStrength", Trace::Always, value);
}

int TQ2SDKInterface::getProcCSDriveStrength(int& value)
{
    return readSetting(
        m_bios, &IBIOSEx::GetProcCSDriveStrength, "getProcCSDriveStrength", Trace::Always, value);
}

int TQ2SDKInterface::getProcDataDriveStrengthPullDown(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetProcDataDriveStrengthPullDown, "getProcDataDriveStrengthPullDown",
        Trace::Always, value);
}

int TQ2SDKInterface::getProcDataDriveStrengthPullUp(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetProcDataDriveStrengthPullUp, "getProcDataDriveStrengthPullUp",
        Trace::Always, value);
}

// As with the power-down switch, the caller's bool keeps its earlier value when there is no
// firmware object.
int TQ2SDKInterface::getRobustTrainingMode(bool& on)
{
    return readSwitch(m_bios, &IBIOSEx::GetRobustTrainingMode, "getRobustTrainingMode", on);
}

int TQ2SDKInterface::getVeltoControlLine(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetVeltoControlLine, "getVeltoControlLine", Trace::Always, value);
}

int TQ2SDKInterface::getVeltoRXData(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetVeltoRXData, "getVeltoRXData", Trace::Always, value);
}

int TQ2SDKInterface::getVeltoTXData(int& value)
{
    return readSetting(m_bios, &IBIOSEx::GetVeltoTXData, "getVeltoTXData", Trace::Always, value);
}
