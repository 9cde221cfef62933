// Reads of processor facts, live data and system values.
#include "HardwareConversions.h"
#include "SDKCallTrace.h"
#include "SystemUtils.h"
#include "TQ2SDKInterface.h"

#include <platform/MachineProfile.h>

#include <cmath>
#include <cstring>

namespace {
// Indexes the monitor table directly with no range check, so the index must be an enumerator that
// lies inside the array. The value comes back as float; callers choose between truncating and
// rounding.
float monitorValue(const LiveDataBlock& block, PowerMonitorIndex index)
{
    return block.powerMonitor.values[index];
}

// A NUL-terminated UTF-16 string from the library; null reads as empty.
QString fromLibraryText(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The logical processors the simulated operating system reports: every core of the machine, twice with
// SMT. A broken machine profile reports none.
int logicalProcessorCount()
{
    // Reading the profile may throw. Catching it here lets callers go on with a count of 0 instead
    // of having an exception pass through a getter that reports by status code.
    try {
        const plat::ProcessorLayout layout = plat::currentProfile()->layout();
        // A machine with 8 cores gives 16 with SMT and 8 without.
        return layout.smt ? 2 * layout.cores() : layout.cores();
    } catch (const std::exception&) {
        return 0;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Live data

int TQ2SDKInterface::refreshLiveDataIfNeeded()
{
    // Once a read has succeeded, later getters share the same block, so values taken one after
    // another belong to the same snapshot. New readings need this flag cleared first.
    if (bLiveDataValid)
        return 0;
    // With no processor 0 the status stays 0 while the flag stays false. A zero return therefore
    // doesn't prove that the block was filled; callers that care test the flag as well.
    int status = 0;
    if (ICPUEx* cpu0 = processor(0)) {
        // A failed update leaves the flag false, so the next getter that refreshes tries the
        // device again.
        status = cpu0->UpdateAllCPUData(m_liveData);
        if (status == 0)
            bLiveDataValid = true;
    }
    SDKCallTrace::trace(QStringLiteral("updateAllCPUData"), status);
    return status;
}

// The result is the maximum clock less the reference clock. Each is cut to a whole number before
// the subtraction: 5050.2 and 4700.9 give 5050 - 4700 = 350, not the 349 that truncating the
// difference would give.
int TQ2SDKInterface::getAutoOverclockingCPU(int& mhz)
{
    const int status = refreshLiveDataIfNeeded();
    // Tests the flag and not the status, because the status is also 0 when there is no processor
    // to read. Without valid data mhz keeps the caller's value.
    if (bLiveDataValid)
        mhz = static_cast<int>(monitorValue(m_liveData, PM_CPU_MAX_CLOCK))
            - static_cast<int>(monitorValue(m_liveData, PM_CPU_REF_CLOCK));
    SDKCallTrace::trace(QStringLiteral("getAutoOverclockingCPU"), status, mhz);
    return status;
}

// Works like getAutoOverclockingCPU, but on the graphics pair of clocks: both are truncated first,
// and mhz is left alone when no valid block exists.
int TQ2SDKInterface::getAutoOverclockingGPU(int& mhz)
{
    const int status = refreshLiveDataIfNeeded();
    if (bLiveDataValid)
        mhz = static_cast<int>(monitorValue(m_liveData, PM_GFX_MAX_CLOCK))
            - static_cast<int>(monitorValue(m_liveData, PM_GFX_REF_CLOCK));
    SDKCallTrace::trace(QStringLiteral("getAutoOverclockingGPU"), status, mhz);
    return status;
}

// Generates one getter for each double in the live block. The expression is pasted in after the
// refresh, so it sees the new data. It is assigned even if the refresh failed, in which case the
// caller gets whatever the block already held, along with the error status. The parameter is
// called volts throughout, though some of the getters return a temperature or a speed.
#define TQ_LIVE_DOUBLE(method, expression)                                                                   \
    int TQ2SDKInterface::method(double& volts)                                                               \
    {                                                                                                        \
        const int status = refreshLiveDataIfNeeded();                                                        \
        volts = (expression);                                                                                \
        SDKCallTrace::trace(QStringLiteral(#method), status, volts);                                         \
        return status;                                                                                       \
    }

// The plain fields are passed on at full precision; those wrapped in roundToDecimals are rounded
// before both the caller and the trace see them.
TQ_LIVE_DOUBLE(getAvgCoreVoltage, m_liveData.avgCoreVoltageV)
TQ_LIVE_DOUBLE(getAvgCoreVoltage_1, m_liveData.avgCoreVoltage1V)
TQ_LIVE_DOUBLE(getCoreTemperature, m_liveData.coreTemperatureC)
TQ_LIVE_DOUBLE(getCurrentVoltage, m_liveData.coreVoltageV)
TQ_LIVE_DOUBLE(getCurrentVoltage_1, m_liveData.coreVoltage1V)
TQ_LIVE_DOUBLE(getVDDCR_SOC, m_liveData.vddcrSocV)
TQ_LIVE_DOUBLE(getCorePeakSpeed, hwconv::roundToDecimals(m_liveData.corePeakSpeedMhz, 3))
TQ_LIVE_DOUBLE(getCPUTelemetryVoltage_0, hwconv::roundToDecimals(m_liveData.cpuTelemetryVoltage0V, 3))
TQ_LIVE_DOUBLE(getCPUTelemetryVoltage_1, hwconv::roundToDecimals(m_liveData.cpuTelemetryVoltage1V, 3))
TQ_LIVE_DOUBLE(getSOCTelemetryVoltage, hwconv::roundToDecimals(m_liveData.socTelemetryVoltageV, 3))
TQ_LIVE_DOUBLE(getCurrentVDDMisc, hwconv::roundToDecimals(m_liveData.vddMiscV, 4))
#undef TQ_LIVE_DOUBLE

int TQ2SDKInterface::getCurrentVDDGPerCCD(double& volts, const int& ccd)
{
    // The refresh must come before the array is looked at, since an update may change both its
    // contents and its size.
    const int status = refreshLiveDataIfNeeded();
    volts = 0.0;
    const HwArray<VddgPair>& pairs = m_liveData.vddgPerCcd;
    // An index outside the array isn't reported as an error: the caller gets 0.0 with the status
    // of the refresh. The sign is tested before the cast, because a negative number would turn
    // into a huge unsigned one.
    if (ccd >= 0 && static_cast<std::size_t>(ccd) < pairs.size())
        volts = hwconv::roundToDecimals(pairs.begin[ccd].vddgCcdV, 4);
    SDKCallTrace::trace(QStringLiteral("getCurrentVDDGPerCCD"), status, volts, ccd);
    return status;
}

// Reads the other half of the same pair array as getCurrentVDDGPerCCD, so the index is again a CCD
// number and follows the same range rule.
int TQ2SDKInterface::getCurrentVDDGPerIOD(double& volts, const int& ccd)
{
    const int status = refreshLiveDataIfNeeded();
    volts = 0.0;
    const HwArray<VddgPair>& pairs = m_liveData.vddgPerCcd;
    if (ccd >= 0 && static_cast<std::size_t>(ccd) < pairs.size())
        volts = hwconv::roundToDecimals(pairs.begin[ccd].vddgIodV, 4);
    SDKCallTrace::trace(QStringLiteral("getCurrentVDDGPerIOD"), status, volts, ccd);
    return status;
}

namespace {
// The per-core arrays are bare pointers that share one length, perCoreCount, so both the pointer
// and the index have to be checked before each read. With a count of 8, cores 0 to 7 pass.
bool perCoreIndexValid(const LiveDataBlock& block, int core, const void* array)
{
    return array && core >= 0 && core < block.perCoreCount;
}
} // namespace

// A core that is out of range leaves mhz as the caller set it, unlike the per-CCD getters, which
// write 0. The status doesn't tell the two cases apart, so callers should initialise mhz.
int TQ2SDKInterface::getCurrentFrequency(double& mhz, const int& core)
{
    const int status = refreshLiveDataIfNeeded();
    if (perCoreIndexValid(m_liveData, core, m_liveData.currentFrequencyMhz))
        mhz = m_liveData.currentFrequencyMhz[core];
    SDKCallTrace::trace(QStringLiteral("getCurrentFrequency"), status, mhz, core);
    return status;
}

int TQ2SDKInterface::getIOClockValue(int& mhz)
{
    const int status = refreshLiveDataIfNeeded();
    // Rounded to the nearest whole number, where the getters that use a plain cast drop the
    // fraction. It is written even when the refresh failed.
    mhz = hwconv::roundHalfAway(monitorValue(m_liveData, PM_IO_CLOCK));
    SDKCallTrace::trace(QStringLiteral("getIOClockValue"), status, mhz);
    return status;
}

int TQ2SDKInterface::getUClockValue(int& mhz)
{
    const int status = refreshLiveDataIfNeeded();
    mhz = hwconv::roundHalfAway(monitorValue(m_liveData, PM_U_CLOCK));
    SDKCallTrace::trace(QStringLiteral("getUClockValue"), status, mhz);
    return status;
}

int TQ2SDKInterface::getCurrentOCMode(int& word)
{
    const int status = refreshLiveDataIfNeeded();
    // The caller receives the whole word and must pick out bits itself; only the trace splits it.
    // For 0x85 the trace shows bits 0 to 3 as true, false, true, false, and then 0x85 >> 7 = 1.
    // Bits 4 to 6 aren't traced.
    const uint32_t raw = m_liveData.ocModeWord;
    word = static_cast<int>(raw);
    SDKCallTrace::trace(QStringLiteral("getCurrentOCMode"), status, (raw & 1u) != 0, (raw & 2u) != 0,
        (raw & 4u) != 0, (raw & 8u) != 0, raw >> 7);
    return status;
}

int TQ2SDKInterface::getPerCCDFrequencyOptimizer(int& value, int index)
{
    const int status = refreshLiveDataIfNeeded();
    // Zero is both the answer for an index outside the array and a possible real value, so a
    // caller that must tell them apart has to know the valid range.
    value = 0;
    const HwArray<uint32_t>& values = m_liveData.ccdFrequencyOptimizer;
    if (index >= 0 && static_cast<std::size_t>(index) < values.size())
        value = static_cast<int>(values.begin[index]);
    SDKCallTrace::trace(QStringLiteral("getPerCCDFrequencyOptimizer"), status, value, index);
    return status;
}

int TQ2SDKInterface::getDfPstateData(std::vector<DfPStateEntry>& entries)
{
    const int status = refreshLiveDataIfNeeded();
    const HwArray<DfPStateEntry>& list = m_liveData.dfPstates;
    // Replaces the caller's entries with a copy, so they stay valid when a later refresh changes
    // the block. An empty list gives an empty vector.
    entries.assign(list.begin, list.begin + list.size());
    SDKCallTrace::trace(QStringLiteral("getDfPstateData"), status, static_cast<int>(entries.size()));
    return status;
}

// Common access to the monitor table for the getters below. It leaves tracing to them, so that
// each call shows up under the name of the getter that was used. The record is copied even if the
// refresh failed.
int TQ2SDKInterface::copyPowerMonitor(PowerMonitorRecord& record)
{
    const int status = refreshLiveDataIfNeeded();
    record = m_liveData.powerMonitor;
    return status;
}

int TQ2SDKInterface::getPowerMonitorDetails(PowerMonitorRecord& record, const int& cpu)
{
    Q_UNUSED(cpu); // the block belongs to processor 0
    const int status = copyPowerMonitor(record);
    // Building the argument text means formatting 25 numbers, so it is done only when a trace is
    // wanted. The record must hold at least that many values.
    if (SDKCallTrace::wanted()) {
        QString arguments;
        for (int i = 0; i < 25; ++i) {
            if (i)
                arguments += QLatin1Char(',');
            SDKCallTrace::appendArg(arguments, record.values[i]);
        }
        SDKCallTrace::emitLine(
            SDKCallTrace::line(QStringLiteral("getPowerMonitorDetails"), arguments), status);
    }
    return status;
}

int TQ2SDKInterface::getcHTCLimit(int& celsius)
{
    // Reads the block as it stands, without a refresh, so the value is as recent as the last
    // successful update. The status is a constant 0 and says nothing about that. The fraction is
    // dropped.
    celsius = static_cast<int>(monitorValue(m_liveData, PM_THERMAL_LIMIT));
    SDKCallTrace::trace(QStringLiteral("getcHTCLimit"), 0, celsius);
    return 0;
}

int TQ2SDKInterface::getEffectiveFrequency(double& mhz, const int& core)
{
    // No refresh takes place here either, so a caller that needs current figures must first use a
    // getter that refreshes. A missing array or a core out of range leaves mhz unchanged.
    if (perCoreIndexValid(m_liveData, core, m_liveData.effectiveFrequencyMhz))
        mhz = m_liveData.effectiveFrequencyMhz[core];
    SDKCallTrace::trace(QStringLiteral("getEffectiveFrequency"), 0, mhz, core);
    return 0;
}

int TQ2SDKInterface::getCurrentCoreActiveState(uint8_t& active, const int& core)
{
    // Same contract as getEffectiveFrequency: it uses the existing block, returns 0 in every case
    // and leaves active untouched for a core that can't be read.
    if (perCoreIndexValid(m_liveData, core, m_liveData.coreActive))
        active = m_liveData.coreActive[core];
    SDKCallTrace::trace(QStringLiteral("getCurrentCoreActiveState"), 0, active, core);
    return 0;
}

int TQ2SDKInterface::getCurrentFabClock(int& mhz, const int& cpu)
{
    mhz = 0;
    PowerMonitorRecord record {};
    // The cpu argument only reaches the trace; the clock comes from the one shared block. The
    // record starts zeroed, but the copy fills it from that block whatever the status.
    const int status = copyPowerMonitor(record);
    mhz = hwconv::roundHalfAway(record.values[PM_FABRIC_CLOCK]);
    SDKCallTrace::trace(QStringLiteral("getCurrentFabClock"), status, mhz, cpu);
    return status;
}

int TQ2SDKInterface::getCurrentMemClock(int& mhz, const int& cpu)
{
    mhz = 0;
    PowerMonitorRecord record {};
    const int status = copyPowerMonitor(record);
    mhz = hwconv::roundHalfAway(record.values[PM_MEM_CLOCK]);
    SDKCallTrace::trace(QStringLiteral("getCurrentMemClock"), status, mhz, cpu);
    return status;
}

int TQ2SDKInterface::getMaxCPUClock(int& mhz, const int& cpu)
{
    // Two separate checks guard the processor. An index that doesn't exist returns an error at
    // once, while a valid index with no device behind it falls through with status 0 and leaves
    // mhz unchanged. The other getters with a cpu argument and this check follow the same pattern.
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getMaxCPUClock"), cpu);
    int status = 0;
    if (processor(cpu)) {
        PowerMonitorRecord record {};
        status = copyPowerMonitor(record);
        // Truncated, so 5049.9 reads as 5049. It is stored only on success, and it comes from the
        // shared block whichever processor was asked for.
        if (status == 0)
            mhz = static_cast<int>(record.values[PM_CPU_MAX_CLOCK]);
    }
    SDKCallTrace::trace(QStringLiteral("getMaxCPUClock"), status, mhz, cpu);
    return status;
}

int TQ2SDKInterface::getCurrentCLDOVDDP(double& volts, const int& cpu)
{
    volts = 0.0;
    PowerMonitorRecord record {};
    const int status = copyPowerMonitor(record);
    volts = hwconv::roundToDecimals(record.values[PM_CLDO_VDDP], 4);
    SDKCallTrace::trace(QStringLiteral("getCurrentCLDOVDDP"), status, volts, cpu);
    return status;
}

int TQ2SDKInterface::getCurrentCLDOVDDG(double& volts, const int& cpu)
{
    volts = 0.0;
    PowerMonitorRecord record {};
    const int status = copyPowerMonitor(record);
    const int type = m_processorClass.type;
    // Only these two processor types report the value. For the others the result stays 0.0 with
    // the status of the refresh, so a zero doesn't mean that the read failed.
    if (type == 11 || type == 12)
        volts = hwconv::roundToDecimals(record.values[PM_CLDO_VDDG], 4);
    SDKCallTrace::trace(QStringLiteral("getCurrentCLDOVDDG"), status, volts, cpu);
    return status;
}

// ---------------------------------------------------------------------------------------------------------
// Device getters

int TQ2SDKInterface::getAPUBIOSLimits(ApuBiosLimits& limits)
{
    // Without a firmware object the call ends here with the error from noSuchFirmware and the
    // caller's record is untouched. The other firmware getters start with the same test, because
    // they all go through this pointer.
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getAPUBIOSLimits"));
    const int status = m_bios->GetAPUBIOSLimits(limits);
    SDKCallTrace::trace(
        QStringLiteral("getAPUBIOSLimits"), status, limits.lock, limits.voltageLimitMv, limits.clockLimitMhz);
    return status;
}

int TQ2SDKInterface::getCPUBIOSLimits(CpuBiosLimits& limits)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getCPUBIOSLimits"));
    const int status = m_bios->GetCPUBIOSLimits(limits);
    SDKCallTrace::trace(QStringLiteral("getCPUBIOSLimits"), status, limits.ocLock, limits.coreSpeedLimitMhz,
        limits.voltageLimitMv);
    return status;
}

int TQ2SDKInterface::getActiveCCDCount(int& count, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getActiveCCDCount"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu)) {
        // Cleared only when there is a device to ask. Without one, count keeps what the caller
        // passed in and the status is 0.
        count = 0;
        status = device->GetActiveCCDCount(count);
    }
    SDKCallTrace::trace(QStringLiteral("getActiveCCDCount"), status, count, cpu);
    return status;
}

int TQ2SDKInterface::getBIOSVendor(QString& text)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getBIOSVendor"));
    const char16_t* raw = nullptr;
    // The pointer starts as null, so a call that sets nothing yields an empty text. The status is
    // fixed at 0, which means an empty string is the only sign of a missing value. The conversion
    // copies the characters, so text doesn't depend on the library's buffer afterwards.
    m_bios->GetBiosVendor(raw);
    text = fromLibraryText(raw);
    SDKCallTrace::trace(QStringLiteral("getBIOSVendor"), 0, text);
    return 0;
}

int TQ2SDKInterface::getBIOSVersion(QString& text)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getBIOSVersion"));
    const char16_t* raw = nullptr;
    m_bios->GetBiosVersion(raw);
    text = fromLibraryText(raw);
    SDKCallTrace::trace(QStringLiteral("getBIOSVersion"), 0, text);
    return 0;
}

int TQ2SDKInterface::getBIOSDate(QString& text)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getBIOSDate"));
    const char16_t* raw = nullptr;
    m_bios->GetBiosDate(raw);
    // Unlike vendor and version, the raw date goes through a conversion before the caller and the
    // trace see it.
    text = hwconv::firmwareDateText(fromLibraryText(raw));
    SDKCallTrace::trace(QStringLiteral("getBIOSDate"), 0, text);
    return 0;
}

int TQ2SDKInterface::getChipsetName(QString& text, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getChipsetName"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu)) {
        // 256 UTF-16 units; the last one is forced to NUL so a library that fills the whole buffer
        // cannot make the read run past it.
        char16_t buffer[256] = {};
        status = device->GetChipsetName(buffer, 256);
        buffer[255] = u'\0';
        // On failure the caller's text is kept, not cleared.
        if (status == 0)
            text = QString::fromUtf16(buffer);
    }
    SDKCallTrace::trace(QStringLiteral("getChipsetName"), status, text);
    return status;
}

int TQ2SDKInterface::getPackageType(QString& text, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getPackageType"), cpu);
    if (ICPUEx* device = processor(cpu)) {
        const char16_t* raw = nullptr;
        device->GetPackageType(raw);
        text = fromLibraryText(raw);
    }
    SDKCallTrace::trace(QStringLiteral("getPackageType"), 0, text);
    return 0;
}

int TQ2SDKInterface::getCCDCount(int& count)
{
    // Answers from the stored count without touching the device, so it can't fail.
    count = m_ccdCount;
    SDKCallTrace::trace(QStringLiteral("getCCDCount"), 0, count);
    return 0;
}

int TQ2SDKInterface::getCoreCount(int& count)
{
    count = m_coreCount;
    SDKCallTrace::trace(QStringLiteral("getCoreCount"), 0, count);
    return 0;
}

// Returns the count itself, not a status as its neighbours do. A result of 0 means that the
// machine profile couldn't be read.
int TQ2SDKInterface::getLogicalCoreCount()
{
    return logicalProcessorCount();
}

namespace {
using CacheRead = int (ICPUEx::*)(double&);
}

// "<cores> x <size> KB": the size is per core, so the count is the physical one.
static int cacheText(TQ2SDKInterface& self, ICPUEx* device, ICPUEx* cpu0, CacheRead read, bool& smt,
    QString& text, const QString& name)
{
    Q_UNUSED(self);
    int status = 0;
    if (device) {
        double sizeKb = 0.0;
        // The member pointer selects which cache is read, which lets three getters share the
        // formatting and the SMT handling. The text changes only if this read succeeds.
        status = (device->*read)(sizeKb);
        if (status == 0) {
            int cores = logicalProcessorCount();
            if (cpu0) {
                // smt refers to the caller's member, so asking for a cache text also updates the
                // stored SMT state. If processor 0 is missing, the earlier state is used. A
                // failure here is traced but doesn't alter the returned status.
                const int smtStatus = cpu0->IsSMTEnabled(smt);
                SDKCallTrace::trace(QStringLiteral("isSMTEnabled"), smtStatus, smt);
            }
            // The starting count is of logical processors, and halving it gives the physical one:
            // 8 cores with SMT report 16, and 16 / 2 = 8, so a size of 512 reads "8 x 512 KB".
            // This relies on smt agreeing with the profile that the count came from.
            if (smt)
                cores /= 2;
            // The 'g' format drops trailing zeros, so 32.0 prints as 32 while a fractional size
            // keeps its digits.
            text = QStringLiteral("%1 x %2 KB").arg(cores).arg(QString::number(sizeKb, 'g', 15));
        }
    }
    SDKCallTrace::trace(name, status, text);
    return status;
}

int TQ2SDKInterface::getL1DataCache(QString& text, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getL1DataCache"), cpu);
    // The size comes from the processor that was asked for, but the SMT state comes from processor
    // 0.
    return cacheText(*this, processor(cpu), processor(0), &ICPUEx::GetL1DataCache, m_smtEnabled, text,
        QStringLiteral("getL1DataCache"));
}

int TQ2SDKInterface::getL1InstructionCache(QString& text, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getL1InstructionCache"), cpu);
    return cacheText(*this, processor(cpu), processor(0), &ICPUEx::GetL1InstructionCache, m_smtEnabled, text,
        QStringLiteral("getL1InstructionCache"));
}

int TQ2SDKInterface::getL2Cache(QString& text, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getL2Cache"), cpu);
    return cacheText(*this, processor(cpu), processor(0), &ICPUEx::GetL2Cache, m_smtEnabled, text,
        QStringLiteral("getL2Cache"));
}

int TQ2SDKInterface::getL3Cache(QString& text, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getL3Cache"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu)) {
        double sizeKb = 0.0;
        status = device->GetL3Cache(sizeKb);
        // Printed as one figure with no core count in front, so it needs neither the SMT state nor
        // cacheText.
        if (status == 0)
            text = QStringLiteral("%1 KB").arg(QString::number(sizeKb, 'g', 15));
    }
    SDKCallTrace::trace(QStringLiteral("getL3Cache"), status, text);
    return status;
}

int TQ2SDKInterface::getStockFID(int& fid, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getStockFID"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu)) {
        StockFidRecord record {};
        status = device->GetStockFID(record);
        // Stored whatever the status. The record starts zeroed, so a failed call that writes
        // nothing gives 0.
        fid = static_cast<int>(record.fid);
    }
    SDKCallTrace::trace(QStringLiteral("getStockFID"), status, fid);
    return status;
}

int TQ2SDKInterface::getFrequencyByFID(const int& fid, int& mhz, const int& arg)
{
    int status = 0;
    if (ICPUEx* device = processor(0)) {
        double value = 0.0;
        // Here fid is an input and mhz the output. Both fid and arg are handed to the device
        // unchecked, and mhz changes only on success, with the fraction dropped.
        status = device->GetFrequencyByFID(fid, arg, value);
        if (status == 0)
            mhz = static_cast<int>(value);
    }
    SDKCallTrace::trace(QStringLiteral("getFrequencyByFID"), status, fid, mhz, arg);
    return status;
}

int TQ2SDKInterface::getCurrentCoreOrientation(int& mask, const int& ccd, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getCurrentCoreOrientation"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu))
        status = device->GetCurrentCoreOrientation(ccd, mask);
    SDKCallTrace::trace(QStringLiteral("getCurrentCoreOrientation"), status, mask, ccd, cpu);
    return status;
}

int TQ2SDKInterface::getFusedCoreOrientation(int& mask, const int& ccd)
{
    int status = 0;
    if (ICPUEx* device = processor(0))
        status = device->GetFusedCoreOrientation(ccd, mask);
    SDKCallTrace::trace(QStringLiteral("getFusedCoreOrientation"), status, mask, ccd);
    return status;
}

int TQ2SDKInterface::getGfxClockCurrentValue(int& mhz, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getGfxClockCurrentValue"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu))
        status = device->GetGfxClockCurrentValue(mhz);
    SDKCallTrace::trace(QStringLiteral("getGfxClockCurrentValue"), status, mhz, cpu);
    return status;
}

int TQ2SDKInterface::getGFXCurveOptimizer(int& value)
{
    int status = 0;
    if (ICPUEx* device = processor(0)) {
        // The signed 16-bit type matters: widening it to int keeps negative values, so -20 stays
        // -20.
        int16_t raw = 0;
        status = device->GetGFXCurveOptimizer(raw);
        value = raw;
    }
    SDKCallTrace::trace(QStringLiteral("getGFXCurveOptimizer"), status, value);
    return status;
}

int TQ2SDKInterface::getIOClockMinMax(int& minimum, int& maximum)
{
    int status = 0;
    if (ICPUEx* device = processor(0)) {
        // The device call needs 16-bit variables, so the results pass through locals. Both outputs
        // are written even on failure, and read 0 if the call set nothing.
        uint16_t low = 0, high = 0;
        status = device->GetIOClockMinMax(low, high);
        minimum = low;
        maximum = high;
    }
    SDKCallTrace::trace(QStringLiteral("getIOClockMinMax"), status, minimum, maximum);
    return status;
}

int TQ2SDKInterface::getLN2Mode(bool& on)
{
    int status = 0;
    if (ICPUEx* device = processor(0))
        status = device->GetLN2Mode(on);
    SDKCallTrace::trace(QStringLiteral("getLN2Mode"), status, on);
    return status;
}

int TQ2SDKInterface::getOverclockingCapabilities(int& word)
{
    int status = 0;
    if (ICPUEx* device = processor(0)) {
        uint32_t raw = 0;
        status = device->GetOverclockingCapabilities(raw);
        // The cast keeps the bit pattern, so a word with bit 31 set becomes negative. Callers
        // should test bits and not compare the size of the number.
        word = static_cast<int>(raw);
    }
    SDKCallTrace::trace(QStringLiteral("getOverclockingCapabilities"), status, 0);
    return status;
}

int TQ2SDKInterface::getQBXScalarValue(int& value, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("getQBXScalarValue"), cpu);
    int status = 0;
    if (ICPUEx* device = processor(cpu)) {
        float raw = 0.0f;
        status = device->GetQBXScalarValue(raw);
        if (status == 0)
            value = hwconv::roundHalfAway(raw);
    }
    SDKCallTrace::trace(QStringLiteral("getQBXScalarValue"), status, value, cpu);
    return status;
}

int TQ2SDKInterface::getCurrentCurveOptimizerStatus(int& mode)
{
    // Runs the full read and throws the offsets away, so that both overloads share one code path
    // and produce one trace line.
    QList<int> discarded;
    return getCurrentCurveOptimizerStatus(mode, discarded);
}

int TQ2SDKInterface::getCurrentCurveOptimizerStatus(int& mode, QList<int>& offsets)
{
    int status = 0;
    if (ICPUEx* device = processor(0)) {
        uint16_t rawMode = 0;
        std::vector<int16_t> rawOffsets;
        status = device->GetCurrentCurveOptimizerStatus(rawMode, rawOffsets);
        mode = rawMode;
        // The output list is made to match the library's list in length, so old entries don't
        // survive. Each signed offset keeps its sign and its position. This happens whatever the
        // status.
        offsets.resize(static_cast<qsizetype>(rawOffsets.size()));
        for (std::size_t i = 0; i < rawOffsets.size(); ++i)
            offsets[static_cast<qsizetype>(i)] = rawOffsets[i];
    }
    SDKCallTrace::trace(QStringLiteral("getCurrentCurveOptimizerStatus"), status, mode);
    return status;
}

int TQ2SDKInterface::getCurveShaper(QList<QList<int>>& table, const int& arg)
{
    int status = 0;
    if (ICPUEx* device = processor(0)) {
        std::vector<std::vector<int8_t>> rows;
        status = device->GetCurveShaper(rows);
        // The old table is replaced only after a successful read. Rows may differ in length, and
        // each signed byte is widened to int, so -30 stays -30. The arg parameter is used for the
        // trace alone.
        if (status == 0) {
            table.clear();
            for (const auto& row : rows) {
                QList<int> values;
                for (int8_t v : row)
                    values.append(v);
                table.append(values);
            }
        }
    }
    SDKCallTrace::trace(QStringLiteral("getCurveShaper"), status, arg);
    return status;
}

int TQ2SDKInterface::getXPRFMode(int& mode)
{
    int profile = 0;
    return getXPRFMode(mode, profile);
}

int TQ2SDKInterface::getXPRFMode(int& mode, int& profile)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getXPRFMode"));
    uint8_t rawMode = 0;
    uint8_t rawProfile = 0;
    const int status = m_bios->GetXPRFMode(rawMode, rawProfile);
    // Both outputs change together or not at all, so a mode is never paired with a profile from
    // another call.
    if (status == 0) {
        mode = rawMode;
        profile = rawProfile;
    }
    SDKCallTrace::trace(QStringLiteral("getXPRFMode"), status, mode);
    return status;
}

int TQ2SDKInterface::getMAMValue(QString& text)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getMAMValue"));
    int mode = 3;
    uint8_t raw = 3;
    // Tries the memory access mode first. If the firmware can't give it, the text is built from
    // the NPS setting instead, with a different option table, so the two branches can return
    // labels from different sets.
    int status = m_bios->GetMemoryAccessMode(raw);
    mode = raw;
    int ignored = 0;
    if (status == 0) {
        text = optionTable(QStringLiteral("ACCESS")).label(mode, ignored);
    } else {
        uint8_t npsByte = 0;
        // The status of this read is ignored: npsByte starts at 0, so a call that writes nothing
        // counts as zero.
        m_bios->GetNpsMode(npsByte);
        uint8_t lcm = 0;
        // This status replaces the one from the first read, so the method can return 0 although
        // the memory access mode was not available. The mode is 2 only if this call succeeds and
        // npsByte is nonzero: a byte of 1 with status 0 gives 2, and the same byte with an error
        // gives 0.
        status = m_bios->GetLCMEnabled(lcm);
        mode = (status == 0 && npsByte != 0) ? 2 : 0;
        text = optionTable(QStringLiteral("NPS")).label(mode, ignored);
    }
    SDKCallTrace::trace(QStringLiteral("getMAMValue"), status, text);
    return status;
}

int TQ2SDKInterface::getLCMMode(int& mode)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getLCMMode"));
    mode = 0;
    int status = 0;
    const int type = m_processorClass.type;
    // These three types have a firmware setting to read, and any nonzero byte counts as 1. For
    // other types the mode is worked out from the boot option for the number of processors.
    if (type == 14 || type == 17 || type == 22) {
        uint8_t raw = 0;
        status = m_bios->GetLCMEnabled(raw);
        if (status == 0)
            mode = raw != 0 ? 1 : 0;
    } else if (ICPUEx* cpu0 = processor(0)) {
        // A local is used here, so unlike the cache getters this call leaves the stored SMT state
        // alone. It stays false if the device writes nothing, and the boot option is then compared
        // on that basis.
        bool smt = false;
        status = cpu0->IsSMTEnabled(smt);
        mode = SystemUtils::getNumProcBootOption(m_coreCount, smt);
    }
    SDKCallTrace::trace(QStringLiteral("getLCMMode"), status, mode);
    return status;
}

int TQ2SDKInterface::getLN2ModeLimit(const int& configID, double& limit)
{
    int field = -1;
    // The cases are positions in m_componentIndex, not component IDs, and each maps to one slot of
    // the limit record. Reordering or inserting entries in that list would silently select the
    // wrong limits. An ID that isn't in the list, or has no slot, leaves field at -1.
    switch (m_componentIndex.indexOf(configID)) {
    case 84:
        field = 0;
        break;
    case 62:
        field = 1;
        break;
    case 48:
        field = 2;
        break;
    case 49:
        field = 3;
        break;
    case 59:
        field = 4;
        break;
    case 75:
        field = 5;
        break;
    case 110:
        field = 6;
        break;
    case 79:
        field = 7;
        break;
    default:
        break;
    }
    // This is the answer for an ID without a limit slot; limit is then left unchanged. For a
    // mapped ID the limit is first set to 0.0, so a failed read gives zero.
    int status = 23;
    if (field >= 0) {
        limit = 0.0;
        status = 0;
        if (ICPUEx* cpu0 = processor(0)) {
            Ln2LimitRecord record {};
            status = cpu0->GetLN2ModeLimits(record);
            // Scaled down by a thousand in floating point, so a raw 1450 becomes 1.45.
            if (status == 0)
                limit = record.limits[field] / 1000.0;
        }
    }
    SDKCallTrace::trace(QStringLiteral("getLN2ModeLimit"), status, configID, limit);
    return status;
}

int TQ2SDKInterface::getCPPCFastestCores(int& first, int& second)
{
    int status = 0;
    // The ranking is fetched once and then kept. A failed or empty read leaves it empty, so the
    // next call asks the device again.
    if (m_cppcRanking.empty()) {
        ICPUEx* cpu0 = processor(0);
        if (cpu0)
            status = cpu0->GetCppcRanking(m_cppcRanking);
        // This value only feeds the trace line and doesn't affect the result. It is true when
        // there is no processor 0 to ask.
        bool supported = !cpu0;
        if (cpu0 && status == 0 && !m_cppcRanking.empty()) {
            const std::size_t n = m_cppcRanking.begin()->second.size();
            supported = n == 1 || n == 2;
        }
        SDKCallTrace::trace(QStringLiteral("isCPPCRankingSupported"), status, supported);
    }
    // Only the first entry of the ranking is used. A list of {3, 7} gives 3 and 7; {3} gives 3 and
    // -1. Any other length, including none, gives -1 twice and status 6. If the fetch itself
    // failed, both outputs stay as they were.
    if (status == 0) {
        const std::vector<uint16_t> ranked
            = m_cppcRanking.empty() ? std::vector<uint16_t> {} : m_cppcRanking.begin()->second;
        if (ranked.size() == 2) {
            first = ranked[0];
            second = ranked[1];
        } else if (ranked.size() == 1) {
            first = ranked[0];
            second = -1;
        } else {
            first = second = -1;
            status = 6;
        }
    }
    SDKCallTrace::trace(QStringLiteral("getCPPCFastestCores"), status, first, second);
    return status;
}

int TQ2SDKInterface::getOCCapability(int& capability)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getOCCapability"));
    capability = 0;
    const int type = m_processorClass.type;
    // The capability is settled in three steps: the fuse record can fix it at 3, otherwise two
    // tests on this word choose it, and at the end the chipset name can override either result.
    const uint32_t word = m_ocCapabilityWord;
    bool fromFuse = false;
    if (type == 14 || type == 17 || type == 22) {
        OcFuseRecord fuse {};
        // The conditions are evaluated in order, so the fields are looked at only after a
        // successful read. A failed read isn't an error here; the decision falls back to the word.
        if (m_bios->GetOCFuseRecord(fuse) == 0 && fuse.fused != 0 && fuse.accepted == 0) {
            capability = 3;
            fromFuse = true;
        }
    }
    if (!fromFuse) {
        // Tests bits 0 and 2 together, then bit 4. 0x14 gives 5, 0x04 gives 6, 0x10 gives 7, and
        // 0x08 gives 0 because none of the tested bits is set.
        if (word & 0x5u)
            capability = (word & 0x10u) ? 5 : 6;
        else
            capability = (word & 0x10u) ? 7 : 0;
    }
    int status = 0;
    if (ICPUEx* cpu0 = processor(0)) {
        char16_t buffer[256] = {};
        status = cpu0->GetChipsetName(buffer, 256);
        buffer[255] = u'\0';
        // If the chipset name can't be read, the override is skipped and the value found so far is
        // returned with the error status.
        if (status != 0) {
            SDKCallTrace::trace(QStringLiteral("getOCCapability"), status, capability);
            return status;
        }
        const QString chipset = QString::fromUtf16(buffer);
        // A capability of 0 is never raised by the chipset. Otherwise a match replaces the earlier
        // value, even the 3 from the fuse: 0x14 first gives 5 and then becomes 2, while 0x04 goes
        // from 6 to 1. The name match is case-sensitive.
        if (capability != 0
            && (chipset.contains(QLatin1String("Valmor T310"))
                || chipset.contains(QLatin1String("Valmor T530"))))
            capability = (word & 0x10u) ? 2 : 1;
    }
    SDKCallTrace::trace(QStringLiteral("getOCCapability"), status, capability);
    return status;
}

int TQ2SDKInterface::getUClockMode(bool& on)
{
    ComponentDetails details {};
    int scale = 1;
    // Goes through the general component lookup instead of a device call of its own. The scale is
    // an output that the lookup requires and is not used here. On failure the flag is left
    // unchanged.
    const int status = getComponentDetails(8016, details, scale);
    if (status == 0)
        on = details.currentSetting != 0;
    SDKCallTrace::trace(QStringLiteral("getUClockMode"), status, on);
    return status;
}

int TQ2SDKInterface::disableOverclocking(const bool& skip, int mode, const int& cpu)
{
    if (!hasProcessorIndex(cpu))
        return noSuchProcessor(QStringLiteral("disableOverclocking"), cpu);
    int status = 0;
    ICPUEx* device = processor(cpu);
    // With skip set nothing is sent to the device, yet the call is traced and returns 0. The
    // stored enabled state is cleared only after the device has accepted the request, so a failure
    // leaves it as it was.
    if (device && !skip) {
        status = device->DisableOverclocking(mode);
        if (status == 0)
            m_overclockingEnabled.store(false);
    }
    SDKCallTrace::trace(QStringLiteral("disableOverclocking"), status, skip, mode, cpu);
    return status;
}

// ---------------------------------------------------------------------------------------------------------
// Untraced getters

int TQ2SDKInterface::getProcessorType19Flag(bool& flag)
{
    // The flag is only ever set, never cleared, so the caller must pass it in as false.
    if (m_processorClass.type == 19)
        flag = true;
    return 0;
}

bool TQ2SDKInterface::isDualVoltageRailProcessor() const
{
    return m_processorClass.type == 17 || m_processorClass.type == 22;
}

int TQ2SDKInterface::getQbxLimitRecord(QbxLimits& record)
{
    record = m_qbxLimits;
    return 0;
}

int TQ2SDKInterface::getMemoryModeFlag(bool& flag)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getMemoryModeFlag"));
    // Cleared before the type test, so other processor types get false together with -1. When
    // there is no firmware object the method has already returned and the flag keeps its old
    // value.
    flag = false;
    if (m_processorClass.type != 11)
        return -1;
    MemoryModeRecord record {};
    const int status = m_bios->GetMemoryModeRecord(record);
    if (status == 0)
        flag = record.modeFlag != 0;
    return status;
}

int TQ2SDKInterface::readXprfProfileList(std::vector<XprfProfileRecord>& list)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("readXprfProfileList"));
    return m_bios->ReadXprfProfileList(list);
}

int TQ2SDKInterface::readOppProfileList(std::vector<OppProfileRecord>& list)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("readOppProfileList"));
    return m_bios->ReadOppProfileList(list);
}

int TQ2SDKInterface::getCoreNumberList(QList<int>& list)
{
    ICPUEx* cpu0 = processor(0);
    if (!cpu0)
        return -1;
    std::vector<CoreNumberRecord> records;
    const int status = cpu0->GetCoreNumberList(records);
    const int type = m_processorClass.type;
    // Only the first record is used, and only for these types; others get the status with nothing
    // added. The numbers are appended without clearing the list, so the caller should pass an
    // empty one.
    if ((type == 19 || type == 23 || type == 24) && !records.empty()) {
        for (int16_t core : records.front().cores)
            list.append(core);
    }
    return status;
}

int TQ2SDKInterface::getCoreFrequencyRecords(std::vector<Pstate>& list)
{
    ICPUEx* cpu0 = processor(0);
    if (!cpu0)
        return 0;
    const int status = cpu0->GetCoreFrequencyRecords(list);
    // Scales the three limits in place, so 142000 becomes 142 and the fields no longer carry the
    // unit in their names. The loop covers the whole list even after a failed call, so pass an
    // empty list: entries left from an earlier call could be scaled twice.
    for (Pstate& record : list) {
        record.pptMw /= 1000;
        record.edcMa /= 1000;
        record.tdcMa /= 1000;
    }
    return status;
}

int TQ2SDKInterface::getCcdChoiceList(const int& selector, QList<int>& list)
{
    list.clear();
    const int type = m_processorClass.type;
    // The choices are fixed lists that depend on type, selector and CCD count. Type 22 with
    // selector 4 and five CCDs gives 1, 2, 3; with exactly four it matches nothing and returns -1
    // with an empty list.
    if (type == 22 && selector == 2 && m_ccdCount >= 3) {
        list = { 1, 2 };
        return 0;
    }
    if (type == 22 && selector == 4 && m_ccdCount > 4) {
        list = { 1, 2, 3 };
        return 0;
    }
    if (type == 17 && selector == 4 && m_ccdCount >= 5) {
        list = { 1, 2, 3 };
        return 0;
    }
    return -1;
}

int TQ2SDKInterface::getCoreChoiceList(const int& count, const int& kind, QList<int>& list)
{
    list.clear();
    const int type = m_processorClass.type;
    // Adds 0 up to n - 1; zero or a negative n adds nothing.
    const auto upTo = [&list](int n) {
        for (int i = 0; i < n; ++i)
            list.append(i);
    };
    if (type == 11) {
        upTo(count);
        return 0;
    }
    if (type == 17 || type == 22) {
        // Type 11 takes any count, but these types refuse the ones listed here. Rejected counts
        // return -1 with the list already emptied.
        switch (count) {
        case 3:
        case 5:
        case 6:
        case 7:
        case 9:
        case 10:
        case 11:
            return -1;
        default:
            break;
        }
        // Starts with the first cores in order, then lets certain pairs of count and kind replace
        // the list. A count of 4 gives 0 to 3 by default, 4 to 7 for kind 2 and the even numbers 0
        // to 6 for kind 3. The two-core variant exists for type 22 only.
        upTo(count);
        if (count == 4 && kind == 2)
            list = { 4, 5, 6, 7 };
        else if (count == 4 && kind == 3)
            list = { 0, 2, 4, 6 };
        else if (type == 22 && count == 2 && kind == 2)
            list = { 2, 3 };
        return 0;
    }
    return -1;
}

int TQ2SDKInterface::getCcdIndexChoices(const int& mode, QList<int>& list, bool& shown)
{
    const int type = m_processorClass.type;
    // Mode 0 offers every CCD index. This method appends without clearing, unlike the two choice
    // lists above, so the caller should pass an empty list.
    if (mode == 0) {
        shown = type == 14 || type == 17 || type == 22;
        for (int i = 0; i < m_ccdCount; ++i)
            list.append(i);
        return 0;
    }
    if (type == 17 || type == 22) {
        list.append(0);
        list.append(1);
        shown = true;
        return 0;
    }
    if (type == 14) {
        // With two CCDs nothing is added, but the call still succeeds and shown is true. A count
        // not listed returns -1 and leaves both outputs unchanged.
        switch (m_ccdCount) {
        case 8:
            list.append(2);
            list.append(4);
            break;
        case 4:
            list.append(1);
            list.append(2);
            break;
        case 2:
            break;
        default:
            return -1;
        }
        shown = true;
        return 0;
    }
    // The remaining types get the single index 0 and shown is false, so there is a usable value
    // without a choice to present.
    list.append(0);
    shown = false;
    return 0;
}

int TQ2SDKInterface::getCcdCoreMap(QList<int>& list, const int& ccd)
{
    list.clear();
    ICPUEx* cpu0 = processor(0);
    if (!cpu0)
        return 0;
    if (m_processorClass.type < 22) {
        uint32_t word = 0;
        const int status = cpu0->GetCcdCoreMap(ccd, word);
        // Below type 22 the map is one word with eight 4-bit entries, lowest first: 0x75316420
        // gives 0, 2, 4, 6, 1, 3, 5, 7. Eight entries are added even if the call failed, so check
        // the status before using them.
        for (int i = 0; i < 8; ++i)
            list.append(static_cast<int>((word >> (4 * i)) & 0xFu));
        return status;
    }
    // From type 22 on the device returns a list of full numbers, so the length follows the library
    // and isn't fixed at eight.
    std::vector<uint32_t> values;
    const int status = cpu0->GetCcdCoreRanks(ccd, values);
    for (uint32_t v : values)
        list.append(static_cast<int>(v));
    return status;
}
