// Writes and yes/no questions: one method per hardware setting.
#include "HardwareConversions.h"
#include "SDKCallTrace.h"
#include "SystemUtils.h"
#include "TQ2SDKInterface.h"

#include <algorithm>
#include <optional>

namespace {
// With isWriteFirmware this spells out the target code used by the setters: 0 writes on the
// running processor, 1 writes to firmware, 2 does both. Any other number matches neither test, so
// no write is made.
bool isWriteAtOnce(int target)
{
    return target == 0 || target == 2;
}
// Overlaps with isWriteAtOnce at 2 by design of the code: callers test the two independently, one
// after the other, rather than with an else.
bool isWriteFirmware(int target)
{
    return target == 1 || target == 2;
}

// A setter whose firmware write, when made, decides the result (a failed immediate write is then
// hidden, as the firmware value is what survives).
int keptStatus(int target, int immediateStatus, int firmwareStatus)
{
    // With target 2, an immediate status of 5 and a firmware status of 0, the result is 0. With
    // target 0 the same 5 is returned, because no firmware write took place.
    if (isWriteFirmware(target))
        return firmwareStatus;
    return isWriteAtOnce(target) ? immediateStatus : 0;
}

// Logs a result and hands the same status back, which lets a one-line setter make its library call
// inside the argument list. That call is finished before the trace line is written.
template <typename Value> int traced(const char* name, int status, const Value& value)
{
    SDKCallTrace::trace(QLatin1String(name), status, value);
    return status;
}

// A write whose value does not fit the library's field: traced with the refusal, nothing called.
template <typename... Args> int refused(const char* name, const Args&... args)
{
    // The arguments go into the trace in the caller's own units, since no converted value exists
    // for a refused write.
    SDKCallTrace::trace(QLatin1String(name), TQ2SDKInterface::kValueDoesNotFit, args...);
    return TQ2SDKInterface::kValueDoesNotFit;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Setters with a write target

int TQ2SDKInterface::setQBXScalarValue(int value, const int& cpu, const int& target)
{
    // The index is checked before it reaches processor(), and before the firmware check, so a bad
    // index is the error reported when both are wrong.
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setQBXScalarValue"), cpu);
    // Firmware must be present even for target 0, which writes on the processor only. The setters
    // built on writeCombined are more lenient here.
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setQBXScalarValue"));
    int immediate = 0, firmware = 0;
    // The immediate write comes first and its status does not stop the firmware write: with target
    // 2 both are attempted, and keptStatus then picks which result to return.
    if (isWriteAtOnce(target))
        if (ICPUEx* device = processor(cpu))
            immediate = device->SetQBXScalarValue(value, cpu);
    if (isWriteFirmware(target))
        firmware = m_bios->SetQBXScalarValue(value);
    const int status = keptStatus(target, immediate, firmware);
    SDKCallTrace::trace(QStringLiteral("setQBXScalarValue"), status, value, cpu, target);
    return status;
}

// Same sequence as setQBXScalarValue. The processor index selects the device but is not passed on
// to its SetEcoMode, and the firmware write carries no index at all.
int TQ2SDKInterface::setEcoMode(const uint16_t& mode, const int& cpu, const int& target)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setEcoMode"), cpu);
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setEcoMode"));
    int immediate = 0, firmware = 0;
    if (isWriteAtOnce(target))
        if (ICPUEx* device = processor(cpu))
            immediate = device->SetEcoMode(mode);
    if (isWriteFirmware(target))
        firmware = m_bios->SetEcoMode(mode);
    const int status = keptStatus(target, immediate, firmware);
    SDKCallTrace::trace(QStringLiteral("setEcoMode"), status, mode, cpu, target);
    return status;
}

// The cpu argument only reaches the trace: the immediate write goes to processor 0, which is why
// no index check precedes it.
int TQ2SDKInterface::setGFXCurveOptimizer(const uint16_t& value, const int& cpu, const int& target)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setGFXCurveOptimizer"));
    int immediate = 0, firmware = 0;
    if (isWriteAtOnce(target))
        if (ICPUEx* device = processor(0))
            immediate = device->SetGFXCurveOptimizer(value);
    if (isWriteFirmware(target))
        firmware = m_bios->SetGFXCurveOptimizer(value);
    const int status = keptStatus(target, immediate, firmware);
    SDKCallTrace::trace(QStringLiteral("setGFXCurveOptimizer"), status, value, cpu, target);
    return status;
}

// Value, flag and index go to both destinations in the same order and without conversion, so a
// caller gives the same triple for an immediate and a lasting write.
int TQ2SDKInterface::setPerCCDFrequencyOptimizer(
    const uint16_t& value, const uint8_t& flag, int index, const int& target)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setPerCCDFrequencyOptimizer"));
    int immediate = 0, firmware = 0;
    if (isWriteAtOnce(target))
        if (ICPUEx* device = processor(0))
            immediate = device->SetPerCCDFrequencyOptimizer(value, flag, index);
    if (isWriteFirmware(target))
        firmware = m_bios->SetPerCCDFrequencyOptimizer(value, flag, index);
    const int status = keptStatus(target, immediate, firmware);
    SDKCallTrace::trace(QStringLiteral("setPerCCDFrequencyOptimizer"), status, value, flag, index, target);
    return status;
}

// One row is written per call, and the same row and list go to both destinations. The trace shows
// the row and target but not the list of values.
int TQ2SDKInterface::setCurveShaper(uint16_t row, const std::vector<uint8_t>& values, const int& target)
{
    int immediate = 0, firmware = 0;
    if (isWriteAtOnce(target))
        if (ICPUEx* device = processor(0))
            immediate = device->SetCurveShaper(row, values);
    if (isWriteFirmware(target) && m_bios)
        firmware = m_bios->SetCurveShaper(row, values);
    const int status = keptStatus(target, immediate, firmware);
    SDKCallTrace::trace(QStringLiteral("setCurveShaper"), status, row, target);
    return status;
}

// The scope selects the kind of write: 0 clears all cores, 1 sets all cores, 2 sets one core and 3
// sets one die. The second parameter is taken by value because scope 3 overwrites it before the
// firmware call.
int TQ2SDKInterface::setCurveOptimizer(
    const uint16_t& scope, const uint16_t& first, uint16_t second, const int16_t& offset, const int& target)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setCurveOptimizer"));
    // One status serves both writes. With target 2 the firmware result replaces the immediate one,
    // the same preference that keptStatus applies.
    int status = 0;
    if (isWriteAtOnce(target)) {
        if (ICPUEx* device = processor(0)) {
            // The immediate path maps each scope to its own library call, whereas the firmware
            // path passes the scope on as a number. A new scope needs a case here but also has to
            // be understood by the firmware call.
            switch (scope) {
            case 0:
                status = device->SetCurveOptimizerAllCores(0); // clears every core's offset
                break;
            case 1:
                status = device->SetCurveOptimizerAllCores(offset);
                break;
            case 2:
                // Only this case uses both first and second to find its core; the die case below
                // needs first alone.
                status = device->SetCurveOptimizerPerCore(first, second, offset);
                break;
            case 3:
                status = device->SetCurveOptimizerPerCcd(first, offset);
                break;
            default:
                break;
            }
        }
    }
    if (isWriteFirmware(target)) {
        // The firmware addresses a die by its index in the second slot.
        if (scope == 3)
            second = first;
        // For scope 3 with first 1 and second 0, the firmware receives second as 1. The trace
        // below runs after this change, so it shows 1 as well, not the caller's 0.
        status = m_bios->SetCurveOptimizer(scope, second, offset);
    }
    SDKCallTrace::trace(QStringLiteral("setCurveOptimizer"), status, scope, first, second, offset, target);
    return status;
}

namespace {
// A setter that writes at once on the processor (value, processor index) and to firmware (value), with the
// two results combined.
template <typename Value, typename Immediate, typename Firmware>
int writeCombined(const char* name, ICPUEx* device, IBIOSEx* bios, Immediate immediate, Firmware firmware,
    Value value, int cpu, int target)
{
    // Both results start at 0, so a destination that the target leaves out adds no failure to the
    // combined status.
    int immediateStatus = 0, firmwareStatus = 0;
    // The method pointer is generic, but the call shape is fixed: value first, then processor
    // index. A library method with other parameters cannot use this helper.
    if (isWriteAtOnce(target) && device)
        immediateStatus = (device->*immediate)(value, cpu);
    // Absent firmware counts as -1 only when a firmware write was asked for. A target of 0 can
    // therefore succeed without a firmware object, unlike in setQBXScalarValue.
    if (isWriteFirmware(target))
        firmwareStatus = bios ? (bios->*firmware)(value) : -1;
    // Here the immediate failure is not dropped in favour of the firmware result as in keptStatus:
    // both statuses go into the combination.
    const int status = hwconv::combineStatus(immediateStatus, firmwareStatus);
    SDKCallTrace::trace(QLatin1String(name), status, value, cpu, target);
    return status;
}

// A limit in W or A, written combined in mW or mA; refused when the thousandfold does not fit.
template <typename Immediate, typename Firmware>
int writeLimit(const char* name, ICPUEx* device, IBIOSEx* bios, Immediate immediate, Firmware firmware,
    int value, int cpu, int target)
{
    // A limit of 142 becomes 142000 before either write. The conversion runs first so that a value
    // that cannot be converted reaches neither the processor nor the firmware.
    const std::optional<uint32_t> milli = hwconv::toMilli(value);
    if (!milli)
        return refused(name, value, cpu, target);
    // From here on the thousandfold is what gets traced. A successful setPPT(142) logs 142000,
    // while a refused call logs the number the caller passed.
    return writeCombined(name, device, bios, immediate, firmware, *milli, cpu, target);
}
} // namespace

// The value is passed as it is, without the thousandfold scaling of the limits below. The index
// check must stay ahead of processor(cpu), which is evaluated while the arguments are built.
int TQ2SDKInterface::setAutoOverClockingCPU(const int& value, const int& cpu, const int& target)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setAutoOverClockingCPU"), cpu);
    return writeCombined("setAutoOverClockingCPU", processor(cpu), m_bios, &ICPUEx::SetAutoOverClockingCPU,
        &IBIOSEx::SetAutoOverClockingCPU, value, cpu, target);
}

// Differs from the CPU variant only in the pair of library methods; both must take an int for the
// template's Value to match.
int TQ2SDKInterface::setAutoOverClockingGPU(const int& value, const int& cpu, const int& target)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setAutoOverClockingGPU"), cpu);
    return writeCombined("setAutoOverClockingGPU", processor(cpu), m_bios, &ICPUEx::SetAutoOverClockingGPU,
        &IBIOSEx::SetAutoOverClockingGPU, value, cpu, target);
}

// Limits arrive in W or A; the library takes mW and mA. TDC and EDC share their firmware setting with the
// VDD rail's.
int TQ2SDKInterface::setPPT(const int& watts, const int& cpu, const int& target)
{
    // A missing processor index ends the call before any unit conversion, so such a call never
    // shows the refusal status.
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setPPT"), cpu);
    return writeLimit(
        "setPPT", processor(cpu), m_bios, &ICPUEx::SetPPT, &IBIOSEx::SetPPT, watts, cpu, target);
}

int TQ2SDKInterface::setTDC(const int& amperes, const int& cpu, const int& target)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setTDC"), cpu);
    // The immediate write uses the processor's SetTDC, the lasting one the firmware's SetTDC. With
    // target 2 both receive the same milliampere figure.
    return writeLimit(
        "setTDC", processor(cpu), m_bios, &ICPUEx::SetTDC, &IBIOSEx::SetTDC, amperes, cpu, target);
}

int TQ2SDKInterface::setEDC(const int& amperes, const int& cpu, const int& target)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setEDC"), cpu);
    return writeLimit(
        "setEDC", processor(cpu), m_bios, &ICPUEx::SetEDC, &IBIOSEx::SetEDC, amperes, cpu, target);
}

int TQ2SDKInterface::setTDCVDD(const int& amperes, const int& cpu, const int& target)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setTDCVDD"), cpu);
    // Only the processor side differs from setTDC. With target 1 or 2 this call and setTDC write
    // the same firmware setting, so the later of the two stays in force there.
    return writeLimit(
        "setTDCVDD", processor(cpu), m_bios, &ICPUEx::SetTDCVDD, &IBIOSEx::SetTDC, amperes, cpu, target);
}

int TQ2SDKInterface::setEDCVDD(const int& amperes, const int& cpu, const int& target)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setEDCVDD"), cpu);
    // As with TDC, a firmware write from here replaces the value set by setEDC and the other way
    // round, while the immediate writes use separate library calls.
    return writeLimit(
        "setEDCVDD", processor(cpu), m_bios, &ICPUEx::SetEDCVDD, &IBIOSEx::SetEDC, amperes, cpu, target);
}

int TQ2SDKInterface::setTDCSOC(const int& amperes, const int& cpu, const int& target)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setTDCSOC"), cpu);
    // The SOC limits have firmware operations of their own, so a lasting write here leaves the
    // setting shared by setTDC and setTDCVDD alone.
    return writeLimit(
        "setTDCSOC", processor(cpu), m_bios, &ICPUEx::SetTDCSOC, &IBIOSEx::SetTDCSOC, amperes, cpu, target);
}

int TQ2SDKInterface::setEDCSOC(const int& amperes, const int& cpu, const int& target)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setEDCSOC"), cpu);
    // Pairs SetEDCSOC on the processor with SetEDCSOC in firmware; swapping in the shared SetEDC
    // would overwrite the limit that setEDC and setEDCVDD keep there.
    return writeLimit(
        "setEDCSOC", processor(cpu), m_bios, &ICPUEx::SetEDCSOC, &IBIOSEx::SetEDCSOC, amperes, cpu, target);
}

// ---------------------------------------------------------------------------------------------------------
// Firmware-only setters: one call each

#define TQ_FIRMWARE_SETTER(method, operation, type)                                                          \
    int TQ2SDKInterface::method(const type& value)                                                           \
    {                                                                                                        \
        if (!m_bios)                                                                                         \
            return noSuchFirmware(QStringLiteral(#method));                                                  \
        return traced(#method, m_bios->operation(value), value);                                             \
    }

// Each line expands to a complete method, so none ends in a semicolon. The first name becomes the
// method and its trace text, the second the library operation, and the type must match the
// declaration in the class. The value is sent without a range check, and a caller's larger int
// would be narrowed to the type before it arrives.
TQ_FIRMWARE_SETTER(setDRAMDataDriveStrengthPullDown, SetDRAMDataDriveStrengthPullDown, uint8_t)
TQ_FIRMWARE_SETTER(setDRAMDataDriveStrengthPullUp, SetDRAMDataDriveStrengthPullUp, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlAddrCmdSetup, SetMemCtrlAddrCmdSetup, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlCadBusAddrCmdDrvStren, SetMemCtrlCadBusAddrCmdDrvStren, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlCadBusCkeDrvStren, SetMemCtrlCadBusCkeDrvStren, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlCadBusClkDrvStren, SetMemCtrlCadBusClkDrvStren, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlCadBusCsOdtCmdDrvStren, SetMemCtrlCadBusCsOdtCmdDrvStren, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlCkeSetup, SetMemCtrlCkeSetup, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlCsOdtSetup, SetMemCtrlCsOdtSetup, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlDRAMDataDriveStrength, SetMemCtrlDRAMDataDriveStrength, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlPROCDataDriveStrength, SetMemCtrlPROCDataDriveStrength, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlPowerDownEnable, SetMemCtrlPowerDownEnable, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlRttNom, SetMemCtrlRttNom, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlRttNomRd, SetMemCtrlRttNomRd, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlRttNomWr, SetMemCtrlRttNomWr, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlRttPark, SetMemCtrlRttPark, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlRttParkDqs, SetMemCtrlRttParkDqs, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlRttWR, SetMemCtrlRttWR, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTCke, SetMemCtrlTCke, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTcl, SetMemCtrlTcl, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTcwl, SetMemCtrlTcwl, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTfaw, SetMemCtrlTfaw, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTras, SetMemCtrlTras, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrc, SetMemCtrlTrc, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrcd, SetMemCtrlTrcd, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrcdrd, SetMemCtrlTrcdrd, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrcdwr, SetMemCtrlTrcdwr, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrdrdDd, SetMemCtrlTrdrdDd, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrdrdSc, SetMemCtrlTrdrdSc, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrdrdScL, SetMemCtrlTrdrdScL, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrdrdSd, SetMemCtrlTrdrdSd, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrdwr, SetMemCtrlTrdwr, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrp, SetMemCtrlTrp, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrrdL, SetMemCtrlTrrdL, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrrdS, SetMemCtrlTrrdS, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrtp, SetMemCtrlTrtp, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTwr, SetMemCtrlTwr, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTwrrd, SetMemCtrlTwrrd, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTwrwrDd, SetMemCtrlTwrwrDd, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTwrwrSc, SetMemCtrlTwrwrSc, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTwrwrScL, SetMemCtrlTwrwrScL, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTwrwrSd, SetMemCtrlTwrwrSd, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTwtrL, SetMemCtrlTwtrL, uint8_t)
TQ_FIRMWARE_SETTER(setMemCtrlTwtrS, SetMemCtrlTwtrS, uint8_t)
TQ_FIRMWARE_SETTER(setProcCKDriveStrength, SetProcCKDriveStrength, uint8_t)
TQ_FIRMWARE_SETTER(setProcCSDriveStrength, SetProcCSDriveStrength, uint8_t)
TQ_FIRMWARE_SETTER(setProcDataDriveStrengthPullDown, SetProcDataDriveStrengthPullDown, uint8_t)
TQ_FIRMWARE_SETTER(setProcDataDriveStrengthPullUp, SetProcDataDriveStrengthPullUp, uint8_t)
TQ_FIRMWARE_SETTER(setRobustTrainingMode, SetRobustTrainingMode, uint8_t)
TQ_FIRMWARE_SETTER(setSMTEnableDisable, SetSMTEnableDisable, uint8_t)
TQ_FIRMWARE_SETTER(setUClockMode, SetUClockMode, uint8_t)
TQ_FIRMWARE_SETTER(setVeltoControlLine, SetVeltoControlLine, uint8_t)
TQ_FIRMWARE_SETTER(setVeltoRXData, SetVeltoRXData, uint8_t)
TQ_FIRMWARE_SETTER(setVeltoTXData, SetVeltoTXData, uint8_t)
TQ_FIRMWARE_SETTER(setXPRFMode, SetXPRFMode, uint8_t)
TQ_FIRMWARE_SETTER(setCurrentFCLK, SetCurrentFCLK, uint16_t)
TQ_FIRMWARE_SETTER(setCurrentMemClock, SetCurrentMemClock, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlProcODT, SetMemCtrlProcODT, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlProcODTCA, SetMemCtrlProcODTCA, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlProcODTCK, SetMemCtrlProcODTCK, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlProcODTDQ, SetMemCtrlProcODTDQ, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlProcODTDQS, SetMemCtrlProcODTDQS, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlProcODTPullDown, SetMemCtrlProcODTPullDown, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlProcODTPullUp, SetMemCtrlProcODTPullUp, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrcpage, SetMemCtrlTrcpage, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrfc, SetMemCtrlTrfc, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrfc2, SetMemCtrlTrfc2, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrfc4, SetMemCtrlTrfc4, uint16_t)
TQ_FIRMWARE_SETTER(setMemCtrlTrfcSb, SetMemCtrlTrfcSb, uint16_t)
TQ_FIRMWARE_SETTER(setXPRFProfile, SetXPRFProfile, uint16_t)
#undef TQ_FIRMWARE_SETTER

int TQ2SDKInterface::setMemoryInterleaveMode(const int& mode)
{
    // Written by hand because the library wants an enumeration here, while callers pass a plain
    // int.
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setMemoryInterleaveMode"));
    // The cast does not test the number, so the caller must pass one that MemoryInterleavingMode
    // defines. The trace keeps the int form.
    return traced("setMemoryInterleaveMode",
        m_bios->SetMemoryInterleaveMode(static_cast<MemoryInterleavingMode>(mode)), mode);
}

// Same pattern as the integer setters with a conversion in between: 1.35 V is sent as 1350. The
// optional is empty when the voltage does not fit in 16 bits, and the refusal comes before the
// firmware is touched. Success traces millivolts, refusal traces volts.
#define TQ_FIRMWARE_VOLTAGE_SETTER(method, operation)                                                        \
    int TQ2SDKInterface::method(const double& volts)                                                         \
    {                                                                                                        \
        if (!m_bios)                                                                                         \
            return noSuchFirmware(QStringLiteral(#method));                                                  \
        const std::optional<uint16_t> millivolts = hwconv::voltsToMillivolts16(volts);                       \
        if (!millivolts)                                                                                     \
            return refused(#method, volts);                                                                  \
        return traced(#method, m_bios->operation(*millivolts), *millivolts);                                 \
    }

// The type is not a macro argument here, as every operation in this group takes the 16-bit
// millivolt count. A setting with further parameters, such as setCldoVDDG, needs its own method.
TQ_FIRMWARE_VOLTAGE_SETTER(setCldoVDDP, SetCldoVDDP)
TQ_FIRMWARE_VOLTAGE_SETTER(setMemAPUVDDIO, SetMemAPUVDDIO)
TQ_FIRMWARE_VOLTAGE_SETTER(setMemCtrlVPP, SetMemCtrlVPP)
TQ_FIRMWARE_VOLTAGE_SETTER(setMemVDD11S3, SetMemVDD11S3)
TQ_FIRMWARE_VOLTAGE_SETTER(setMemVDDIO, SetMemVDDIO)
TQ_FIRMWARE_VOLTAGE_SETTER(setMemVDDMisc, SetMemVDDMisc)
TQ_FIRMWARE_VOLTAGE_SETTER(setMemVDDQ, SetMemVDDQ)
TQ_FIRMWARE_VOLTAGE_SETTER(setMemVTT, SetMemVTT)
#undef TQ_FIRMWARE_VOLTAGE_SETTER

int TQ2SDKInterface::setOCFuseStatus()
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setOCFuseStatus"));
    // There is no value to log and no target to choose: the call goes to firmware only, and the
    // trace holds nothing but the status.
    const int status = m_bios->SetOCFuseStatus();
    SDKCallTrace::trace(QStringLiteral("setOCFuseStatus"), status);
    return status;
}

int TQ2SDKInterface::resetMemoryParameters()
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("resetMemoryParameters"));
    // The reset is a single firmware operation. No cached member is updated here, so values that
    // callers read earlier have to be read again.
    const int status = m_bios->ResetMemoryParameters();
    SDKCallTrace::trace(QStringLiteral("resetMemoryParameters"), status);
    return status;
}

// ---------------------------------------------------------------------------------------------------------
// Other setters

int TQ2SDKInterface::setCldoVDDG(const double& volts, const uint8_t& byteValue, const uint16_t& wordValue)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setCldoVDDG"));
    // 0.95 V becomes 950. The test on the optional must come before the dereference in the
    // firmware call.
    const std::optional<uint16_t> millivolts = hwconv::voltsToMillivolts16(volts);
    if (!millivolts)
        return refused("setCldoVDDG", volts, byteValue, wordValue);
    // The byte and the word travel with the voltage in one call and are not checked or changed
    // here; only the voltage can cause a refusal.
    const int status = m_bios->SetCldoVDDG(*millivolts, byteValue, wordValue);
    SDKCallTrace::trace(QStringLiteral("setCldoVDDG"), status, *millivolts, byteValue, wordValue);
    return status;
}

int TQ2SDKInterface::setCldoVDDG_IOD(const double& volts, const uint8_t& byteValue, const uint16_t& wordValue)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setCldoVDDG_IOD"));
    // Follows setCldoVDDG step by step but ends in the IOD operation, so the two voltages are set
    // by separate calls.
    const std::optional<uint16_t> millivolts = hwconv::voltsToMillivolts16(volts);
    if (!millivolts)
        return refused("setCldoVDDG_IOD", volts, byteValue, wordValue);
    const int status = m_bios->SetCldoVDDGIOD(*millivolts, byteValue, wordValue);
    SDKCallTrace::trace(QStringLiteral("setCldoVDDG_IOD"), status, *millivolts, byteValue, wordValue);
    return status;
}

int TQ2SDKInterface::setMemCtrlCmd2t(const uint8_t& value)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setMemCtrlCmd2t"));
    // The requested setting is written first and its partner is cleared only after that succeeded.
    // If this write fails, gear-down is left as it was.
    int status = m_bios->SetMemCtrlCmd2t(value);
    // 2T command rate and gear-down mode exclude each other. When clearing gear-down fails the pair is
    // left in a state the firmware rejects, so that failure is what the caller must see.
    if (status == 0 && value == 1)
        status = m_bios->SetMemCtrlGearDownEn(0);
    SDKCallTrace::trace(QStringLiteral("setMemCtrlCmd2t"), status, value);
    return status;
}

// Mirror image of setMemCtrlCmd2t: switching gear-down on clears the 2T command rate. A value of 0
// touches only gear-down and does not turn 2T back on.
int TQ2SDKInterface::setMemCtrlGearDownEn(const uint8_t& value)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setMemCtrlGearDownEn"));
    int status = m_bios->SetMemCtrlGearDownEn(value);
    // The firmware is called directly rather than through setMemCtrlCmd2t, which keeps the trace
    // to one line for the pair. That line carries the second write's status when one was made.
    if (status == 0 && value == 1)
        status = m_bios->SetMemCtrlCmd2t(0);
    SDKCallTrace::trace(QStringLiteral("setMemCtrlGearDownEn"), status, value);
    return status;
}

int TQ2SDKInterface::setDownCoreConfig(const int& coreValue, const uint16_t& ccd)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setDownCoreConfig"));
    // The word holds the core value in its low byte and 0x80 + the CCD index in its high byte.
    if (coreValue < 0 || coreValue > 0xFF || ccd > 0x7F)
        return refused("setDownCoreConfig", coreValue, ccd);
    // The range test above comes first because a larger core value or CCD index would spill out of
    // its byte. The word also depends on the processor type, which the helper receives as its
    // third argument.
    const uint16_t word = hwconv::downCoreWord(coreValue, ccd, m_processorClass.type);
    const int status = m_bios->SetDownCoreConfig(word);
    SDKCallTrace::trace(QStringLiteral("setDownCoreConfig"), status, coreValue, ccd);
    return status;
}

int TQ2SDKInterface::setActiveCCDMode(const int& mode, const int& kind)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setActiveCCDMode"));
    const int type = m_processorClass.type;
    // Starts as a failure, so a processor type that none of the branches handles returns -1 with
    // nothing written.
    int status = -1;
    // This type takes a single word that describes the whole mode, whereas types 17 and 22 need
    // one write per CCD.
    if (type == 11) {
        // The mode goes in the high byte's low seven bits.
        if (mode < 0 || mode > 0x7F)
            return refused("setActiveCCDMode", mode, kind);
        // Mode 1 gives 0x0100 and mode 2 gives 0x0200. The mask changes nothing after the range
        // test; it shows which bits belong to the mode.
        uint16_t word = static_cast<uint16_t>((mode & 0x7F) << 8);
        // Asking for as many CCDs as the processor has means no restriction, which is sent as 0.
        // With two CCDs, mode 2 therefore sends 0 and not 0x0200.
        if (mode == m_ccdCount)
            word = 0;
        status = m_bios->SetDownCoreConfig(word);
    } else if (type == 17 || type == 22) {
        // Without a known CCD count neither loop below would have anything to go through, so the
        // call ends as a failure.
        if (m_ccdCount < 1) {
            status = -1;
        } else if (mode == m_ccdCount) {
            // Every CCD on: bring back each one whose cores are all switched off.
            ICPUEx* cpu0 = processor(0);
            for (int ccd = 0; ccd < m_ccdCount && cpu0; ++ccd) {
                // Starts at -1 so that only a value the read really delivered can be 0, the sign
                // that all cores of this CCD are off.
                int orientation = -1;
                const int readStatus = cpu0->GetCurrentCoreOrientation(ccd, orientation);
                SDKCallTrace::trace(
                    QStringLiteral("getCurrentCoreOrientation"), readStatus, ccd, orientation);
                // A failed read says nothing about the CCD: leave it as it is.
                if (readStatus != 0 || orientation != 0)
                    continue;
                // For CCD 1 this is 0x8100: 0x80 plus the index in the high byte and a core value
                // of 0, which removes the restriction. CCDs that still have active cores are
                // skipped, keeping their own core setting.
                status = m_bios->SetDownCoreConfig(static_cast<uint16_t>((0x80 + ccd) << 8));
                // The first failed write ends the loop and becomes the result. CCDs handled
                // earlier in the loop keep what was written.
                if (status != 0)
                    break;
            }
        } else {
            // Reduced modes work from a list of CCDs to keep, which getCoreChoiceList fills for
            // this mode and kind; the loop below then switches off the others.
            QList<int> keep;
            // Without a list of CCDs to keep, writing would switch every CCD off.
            if (getCoreChoiceList(mode, kind, keep) != 0 || keep.isEmpty()) {
                // Status still holds its initial -1 here, so a failed lookup and an empty list
                // both come back as -1, whatever code the lookup gave.
                SDKCallTrace::trace(QStringLiteral("setActiveCCDMode"), status, mode, kind);
                return status;
            }
            // With two CCDs and a list holding 0, only CCD 1 is written. CCDs on the list are not
            // written at all, so this branch does not bring back one that was already off.
            for (int ccd = 0; ccd < m_ccdCount; ++ccd) {
                if (keep.contains(ccd))
                    continue;
                // The low byte 0xFF is the counterpart of the 0 used when bringing a CCD back: for
                // CCD 1 the word is 0x81FF, which switches all its cores off.
                status = m_bios->SetDownCoreConfig(static_cast<uint16_t>(((0x80 + ccd) << 8) | 0xFF));
                if (status != 0)
                    break;
            }
        }
    }
    SDKCallTrace::trace(QStringLiteral("setActiveCCDMode"), status, mode, kind);
    return status;
}

int TQ2SDKInterface::setLCMEnableDisable(
    const int& enable, const bool& smtOn, const bool& firmwarePathNotAllowed)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setLCMEnableDisable"));
    // The processor type decides the route: types 14, 17 and 22 have a firmware switch, the rest
    // limit the processor count through the boot options.
    const int type = m_processorClass.type;
    int status = 0;
    // The caller's flag overrides the type, so even a processor with the firmware switch can be
    // sent down the boot-option route.
    if (!firmwarePathNotAllowed && (type == 14 || type == 17 || type == 22)) {
        status = m_bios->SetLCMEnableDisable(enable != 0);
    } else if (enable != 0) {
        // With m_coreCount at 16 the boot option gets 16 when SMT is on and 8 when it is off.
        // Without SMT an odd count is rounded down by the integer division.
        const int count = smtOn ? m_coreCount : m_coreCount / 2;
        SystemUtils::setNumProcBootOption(count);
    } else {
        // Switching off removes the limit instead of writing a full count. It has to follow the
        // same route as switching on, as the firmware branch leaves the boot options untouched.
        SystemUtils::clearNumProcBootOption();
    }
    SDKCallTrace::trace(QStringLiteral("setLCMEnableDisable"), status, enable, smtOn, firmwarePathNotAllowed);
    return status;
}

int TQ2SDKInterface::setIOClock(const uint16_t& first, const uint16_t& second)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setIOClock"));
    ComponentDetails details {};
    int scale = 1;
    // The component's details are fetched first because they decide which firmware call fits. If
    // that lookup fails, no clock is written and its status is returned.
    int status = getComponentDetails(7007, details, scale);
    if (status == 0) {
        // A tunable component takes both values. Otherwise only the second is sent, and the first
        // appears in the trace alone.
        if (details.isTunable)
            status = m_bios->SetIOClock(first, second);
        else
            status = m_bios->SetIOClockSingle(second);
    }
    SDKCallTrace::trace(QStringLiteral("setIOClock"), status, first, second);
    return status;
}

int TQ2SDKInterface::setCurrentVoltage(
    const double& first, const double& second, const int& value, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setCurrentVoltage"), cpu);
    int status = 0;
    // The library wants the integer ahead of the two voltages, the reverse of this method's own
    // order. The voltages are passed in volts, without the conversion to an ID that the
    // overclocking setters make.
    if (ICPUEx* device = processor(cpu))
        status = device->SetCurrentVoltage(value, first, second);
    SDKCallTrace::trace(QStringLiteral("setCurrentVoltage"), status, first, second, value, cpu);
    return status;
}

int TQ2SDKInterface::setcHTCLimit(const int& value, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setcHTCLimit"), cpu);
    int status = 0;
    // The index is used twice: to pick the device and again as an argument of the library call.
    if (ICPUEx* device = processor(cpu))
        status = device->SetcHTCLimit(value, cpu);
    SDKCallTrace::trace(QStringLiteral("setcHTCLimit"), status, value, cpu);
    return status;
}

int TQ2SDKInterface::setPROCHOTDisable(const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setPROCHOTDisable"), cpu);
    int status = 0;
    // Works in one direction only: there is no argument for turning PROCHOT back on.
    if (ICPUEx* device = processor(cpu))
        status = device->SetPROCHOTDisable(cpu);
    SDKCallTrace::trace(QStringLiteral("setPROCHOTDisable"), status, cpu);
    return status;
}

int TQ2SDKInterface::setGfxClockCurrentValue(const int& frequencyMhz, const double& volts, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setGfxClockCurrentValue"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu)) {
        uint32_t voltageId = 0;
        // The clock call takes a voltage ID, not volts. The conversion is specific to the graphics
        // rail, named by its first argument, so the core or SOC constant must not be used in its
        // place.
        status = device->ConvertVoltageToVid(CMD_GFX_VOLTAGE, volts, voltageId);
        // A failed conversion leaves no usable ID, so the clock is not touched and the
        // conversion's status is returned.
        if (status == 0)
            status = device->SetGfxClock(frequencyMhz, voltageId);
    }
    SDKCallTrace::trace(QStringLiteral("setGfxClockCurrentValue"), status, frequencyMhz, volts, cpu);
    return status;
}

// Run by the overclocking setters just before their write. The flag is shared by all processors,
// so the library is asked to enable the mode once and not again until the flag is reset. The
// device pointer must not be null; callers test it first.
int TQ2SDKInterface::overclockModeOn(ICPUEx* device)
{
    if (!m_overclockingEnabled.load()) {
        device->EnableOverclocking(); // its status is not kept: the write that follows reports
        // The flag stays set until setEnabeledOverclockingStatusFlag(false) is called.
        m_overclockingEnabled.store(true);
    }
    return 0;
}

int TQ2SDKInterface::setOverclockCPUVoltage(const double& volts, const int& value, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setOverclockCPUVoltage"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu)) {
        uint32_t voltageId = 0;
        // The conversion comes before the mode is enabled, so a voltage that cannot be converted
        // does not switch overclocking on as a side effect.
        status = device->ConvertVoltageToVid(CMD_CORE_VOLTAGE, volts, voltageId);
        if (status == 0) {
            // Type 14 gets its voltage write without the enabling step; every other type goes
            // through overclockModeOn first.
            if (m_processorClass.type != 14)
                overclockModeOn(device);
            status = device->SetOverclockCPUVoltage(voltageId, value, 0);
        }
    }
    SDKCallTrace::trace(QStringLiteral("setOverclockCPUVoltage"), status, volts, value, cpu);
    return status;
}

int TQ2SDKInterface::setOverclockFreqAllCores(const int& frequencyMhz, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("setOverclockFreqAllCores"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu)) {
        // Enabled for every type here, with no exception for type 14 as in the voltage setter. It
        // has to precede the frequency write.
        overclockModeOn(device);
        status = device->SetOverclockFreqAllCores(frequencyMhz);
    }
    SDKCallTrace::trace(QStringLiteral("setOverclockFreqAllCores"), status, frequencyMhz, cpu);
    return status;
}

// Has no processor argument and always addresses processor 0. The four numbers reach the library
// in the order given, without interpretation here.
int TQ2SDKInterface::setOverclockFreqPerCore(
    const int& first, const int& second, const int& third, const int& fourth)
{
    int status = 0;
    if (ICPUEx* device = processor(0)) {
        overclockModeOn(device);
        status = device->SetOverclockFreqPerCore(first, second, third, fourth);
    }
    SDKCallTrace::trace(QStringLiteral("setOverclockFreqPerCore"), status, first, second, third, fourth);
    return status;
}

// Needs both objects: the processor turns volts into a voltage ID and the firmware stores it.
int TQ2SDKInterface::setVDDRSOC(const double& volts)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("setVDDRSOC"));
    int status = 0;
    if (ICPUEx* device = processor(0)) {
        uint32_t voltageId = 0;
        status = device->ConvertVoltageToVid(CMD_SOC_VOLTAGE, volts, voltageId);
        if (status == 0) {
            // Overclocking mode for the fabric clock is switched on before the voltage is written.
            // It happens only after a successful conversion, so a bad voltage leaves the mode
            // alone.
            const int modeStatus = m_bios->SetClockOCMode(true, CLOCK_FCLK);
            // This step is logged under its own name and its status goes no further. The value
            // returned is that of the voltage write below.
            SDKCallTrace::trace(QStringLiteral("setFCLK_OCMode"), modeStatus, true);
            status = m_bios->SetVDDRSOC(voltageId);
        }
    }
    SDKCallTrace::trace(QStringLiteral("setVDDRSOC"), status, volts);
    return status;
}

int TQ2SDKInterface::setEnabeledOverclockingStatusFlag(bool value)
{
    // Changes the remembered state only, with no call to the hardware. Storing false makes the
    // next overclocking setter enable the mode again; storing true makes it skip that step.
    m_overclockingEnabled.store(value);
    SDKCallTrace::trace(QStringLiteral("setEnabeledOverclockingStatusFlag"), 0, value);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Is-queries

int TQ2SDKInterface::isGfxOverclockingEnabled(bool* answer, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("isGfxOverclockingEnabled"), cpu);
    int status = 0;
    // The pointer is handed to the library as it came, so the library writes the answer and this
    // method only relays the status.
    if (ICPUEx* device = processor(cpu))
        status = device->IsGfxOverclockingEnabled(answer, cpu);
    // A null pointer is traced as false. Otherwise the trace shows what the pointer holds after
    // the call, so the caller should set the bool beforehand in case the query does not fill it.
    SDKCallTrace::trace(QStringLiteral("isGfxOverclockingEnabled"), status, answer ? *answer : false, cpu);
    return status;
}

int TQ2SDKInterface::isHwOverclockable(bool* answer, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("isHwOverclockable"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu))
        status = device->IsHwOverclockable(answer, cpu);
    // Read the logged answer together with the status: it is the content of the caller's bool,
    // whether or not the query succeeded.
    SDKCallTrace::trace(QStringLiteral("isHwOverclockable"), status, answer ? *answer : false, cpu);
    return status;
}

int TQ2SDKInterface::isQbxSupported(bool* answer, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("isQbxSupported"), cpu);
    int status = 0;
    // Follows the same route as the two queries above, with the library filling the caller's bool
    // directly.
    if (ICPUEx* device = processor(cpu))
        status = device->IsQbxSupported(answer, cpu);
    SDKCallTrace::trace(QStringLiteral("isQbxSupported"), status, answer ? *answer : false, cpu);
    return status;
}

int TQ2SDKInterface::isSMTEnabled(bool* answer, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("isSMTEnabled"), cpu);
    int status = 0;
    // The answer goes into the member m_smtEnabled rather than the caller's bool, so each query
    // also refreshes the state remembered by this object.
    if (ICPUEx* device = processor(cpu))
        status = device->IsSMTEnabled(m_smtEnabled);
    // The pointer may be null when only the refresh is wanted. The member is copied whatever the
    // status, so after a failure the caller should rely on the status and not on the answer.
    if (answer)
        *answer = m_smtEnabled;
    SDKCallTrace::trace(QStringLiteral("isSMTEnabled"), status, m_smtEnabled, cpu);
    return status;
}

int TQ2SDKInterface::isResetMemoryParametersAvailable(bool* answer)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("isResetMemoryParametersAvailable"));
    // The library answers with a bool and no status, so the trace records 0 for the call itself.
    const bool available = m_bios->IsResetMemoryParametersAvailable();
    if (answer)
        *answer = available;
    SDKCallTrace::trace(QStringLiteral("isResetMemoryParametersAvailable"), 0, available);
    // Unlike the other queries, the return value is the answer: 1 means available and 0 means not
    // available. A caller that treats non-zero as an error would read it backwards.
    return available ? 1 : 0;
}

int TQ2SDKInterface::isCPPCRankingSupported(bool* answer)
{
    bool supported = false;
    int status = 0;
    // A ranking fetched earlier is kept in m_cppcRanking and answers later calls without asking
    // the processor again, with status 0.
    if (!m_cppcRanking.empty()) {
        supported = true;
    } else if (ICPUEx* device = processor(0)) {
        // Fills the member itself, so a successful query leaves the ranking in place for other
        // users of m_cppcRanking as well as for the next call.
        status = device->GetCppcRanking(m_cppcRanking);
        if (status == 0 && !m_cppcRanking.empty()) {
            // Only the first entry is measured: a list of one or two elements counts as supported,
            // while an empty one or one of three does not. The emptiness test before it keeps
            // begin() valid to dereference.
            const std::size_t n = m_cppcRanking.begin()->second.size();
            supported = n == 1 || n == 2;
        }
    }
    // The answer is optional for the caller; the ranking is fetched and stored even when the
    // pointer is null.
    if (answer)
        *answer = supported;
    SDKCallTrace::trace(QStringLiteral("isCPPCRankingSupported"), status, supported);
    return status;
}
