#pragma once

#include "TQ2SDKInterface.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <utility>
#include <vector>

// Where a write goes. Only the power and boost limits, the graphics curve optimizer, the curve optimizer,
// the curve shaper and the per-CCD frequency optimizer honour it; every other write ignores it.
enum WriteTarget : int32_t {
    WriteTargetImmediate = 0, // the processor device only
    WriteTargetFirmware = 1, // the firmware device only
    WriteTargetBoth = 2, // at once, then to firmware
};

// The caller's copy of the power-monitor record: 48 floats in the library's layout.
using PowerMonitorBlock = PowerMonitorRecord;

// Two numbers of a list-valued control; what they mean depends on the component ID.
using ListValue = std::pair<int32_t, int32_t>;

// A per-die voltage reading: the die index goes in, the volts come out.
struct DieVoltage {
    int32_t index = 0;
    double volts = 0.0;
};

// The curve optimizer scope in force as an option ID (4006 OFF, 4007 All Cores, 4008 Per Die, 4009 Per
// Core) and the per-core offsets.
struct CurveOptimizerStatus {
    int32_t optionId = 0;
    QList<int> offsets;
};

// One inner list per frequency band (Minimum .. Maximum), each with the Low, Medium, High values.
using CurveShaperTable = QList<QList<int>>;
// The values of one curve shaper band; exactly three are written.
using CurveShaperBand = QList<int>;

// A voltage or optimizer value with its flag and die index (3020, 8030, 8032).
struct VoltageSetting {
    double value = 0.0;
    uint8_t flag = 0;
    int32_t index = 0;
};

// For the curve optimizer IDs: scope, CCD index, core index and offset. For 5007 (per-core frequency):
// CCD position, CCX position, core position and the frequency in MHz.
struct CurveOptimizerSetting {
    int32_t mode = 0;
    int32_t target = 0;
    int32_t third = 0;
    int32_t offset = 0;
};
using CurveOptimizerOffsetRecord = CurveOptimizerSetting;

// The two core voltages (volts) written together.
using VoltagePair = std::pair<double, double>;
// Graphics clock in MHz and its voltage in volts.
using GfxClockSetting = std::pair<int32_t, double>;

struct BiosDetails {
    QString version;
    QString date;
    QString vendor;
};

struct CacheDetails {
    QString l1Data;
    QString l1Instruction;
    QString l2;
    QString l3;
};

// The one door from the handlers to the hardware: reads, writes and describes a value by component ID
// and forwards the wrapper operations that have no ID. A small value that every handler holds by copy;
// it keeps no state of its own beyond the wrapper it talks to.
//
// Every operation returns the wrapper's status unchanged (0 success), or one of the accessor's own:
// -1 when the ID has no case in the operation, 23 when a read-by-ID of 7001-8000 or above 8000 has none,
// 25 when a write's value does not fit the field it goes into (nothing is written then).
class SDKAccessor {
public:
    static constexpr int kNoCase = -1;
    static constexpr int kNoReadCase = 23;
    static constexpr int kValueDoesNotFit = TQ2SDKInterface::kValueDoesNotFit;

    // On the program's wrapper; constructing does not load the hardware library.
    SDKAccessor();
    // On a given wrapper, for tests and tools that build their own.
    explicit SDKAccessor(TQ2SDKInterface* sdk);

    // The shared accessor of the places that hold none of their own; lives until exit.
    static SDKAccessor* getInstance();

    TQ2SDKInterface* sdk() const { return m_sdk; }

    // Loads the hardware library. Returns 0; failures arrive as the wrapper's start-up exceptions.
    int initialise() const;

    // ---- by component ID
    int getValueByID(const int& id, int& value) const;
    int getValueByIDDouble(const int& id, double& value) const;
    int getValueByIDBool(const int& id, bool& value) const;
    int setValueByID(int id, const int& value, const int& writeTarget) const;
    int setValueByIDDouble(int id, const double& value, const int& writeTarget) const;
    int setValueByIDBool(int id, const bool& value, const int& writeTarget) const;

    // ---- single-ID and record-valued reads; -1 for an ID they do not serve
    // 3002: the raw operating-mode word.
    int getCurrentOCMode(const int& id, int& mode) const;
    // 3020: optimizer value of the CCD in `second` into `first`; 7007, 7008: I/O clock minimum and maximum;
    // 8005: memory-profile mode as option ID (8007-8009) and the profile byte.
    int getListValueByID(const int& id, ListValue& value) const;
    // 8030 per CCD, 8032 per IOD.
    int getVDDGPerDie(const int& id, DieVoltage& value) const;
    // The same for the memory page, which names the die and takes the volts alone.
    int getVDDGPerDie(const int& id, const int& die, double& volts) const;
    // 4002.
    int getCurrentCurveOptimizerStatus(const int& id, CurveOptimizerStatus& status) const;
    // 4102.
    int getCurveShaper(const int& id, CurveShaperTable& table) const;
    // 8003; an empty list means no DF P-state data.
    int getDfPstateData(const int& id, std::vector<DfPStateEntry>& entries) const;
    int getDfPstateData(const int& id, QList<DfPStateEntry>& entries) const;
    // 7003: the display text of the memory access mode in force.
    int getMAMValue(const int& id, QString& text) const;

    // ---- record-valued writes; -1 for an ID they do not serve
    // 3020 (with target), 8030, 8032.
    int setListValueByID(int id, const VoltageSetting& value, const int& writeTarget) const;
    // 4002 (the record's own scope), 4007 All Cores, 4008 Per Die, 4009 Per Core (with target);
    // 5007 per-core frequency.
    int setCurveOptimizer(int id, const CurveOptimizerSetting& setting, const int& writeTarget) const;
    // The next three write at once whatever target the caller passes; the target parameter lets the
    // handlers call every writer alike.
    // 5012, 5013.
    int setCurrentVoltage(
        int id, const VoltagePair& volts, const int& writeTarget = WriteTargetImmediate) const;
    // 5005 active CCD mode, 5008 down-core, 7002 SMT (keeping legacy compatibility mode), 7004 legacy
    // compatibility mode, 7006-7008 I/O clock pair.
    int setCoreConfigByID(
        int id, const ListValue& value, const int& writeTarget = WriteTargetImmediate) const;
    // 6005.
    int setGfxClockCurrentValue(
        int id, const GfxClockSetting& value, const int& writeTarget = WriteTargetImmediate) const;
    // 4103-4107 with exactly three values.
    int setCurveShaper(int id, const CurveShaperBand& band, const int& writeTarget) const;

    // ---- forwarders that do more than hand their arguments on
    int getBIOSDetails(BiosDetails& details) const;
    int getCacheDetails(CacheDetails& details) const;
    int getLN2ModeLimit(int id, double& limit) const;
    int getPowerMonitorDetails(PowerMonitorBlock& block) const;
    int updateAllCPUData() const;

    // ---- plain forwarders
    int beginApplySequence() const;
    int endApplySequence() const;
    int getAPUBIOSLimits(ApuBiosLimits& limits) const;
    int getActiveCCDCount(int& count, const int& cpu = 0) const;
    int getProcessorType19Flag(bool& flag) const;
    int getCCDCount(int& count) const;
    int getCPPCFastestCores(int& first, int& second) const;
    int getCPUBIOSLimits(CpuBiosLimits& limits) const;
    int getComponentDetails(int id, ComponentDetails& details, int& scale) const;
    int getChipsetName(QString& text, const int& cpu = 0) const;
    int getCoreCount(int& count) const;
    int getCurrentCoreActiveState(uint8_t& active, const int& core) const;
    int getCurrentCoreOrientation(int& orientation, const int& ccd, const int& cpu = 0) const;
    int getCurrentFrequency(double& mhz, const int& core) const;
    int getMemoryMappingValueFromIndex(int id, const int& index, QString& text) const;
    int getXPRFProfileValueByID(int id, const int& profile, QVariant& value) const;
    int getEffectiveFrequency(double& mhz, const int& core) const;
    int getFrequencyByFID(const int& fid, int& mhz, const int& arg) const;
    int getFusedCoreOrientation(int& orientation, const int& ccd) const;
    int getBufferIndexFromValue(int id, const QString& text, int& index) const;
    int getLN2Mode(bool& on) const;
    int getLogicalCoreCount() const;
    int getMaxCPUClock(int& mhz, const int& cpu = 0) const;
    int getOCCapability(int& capability) const;
    int getOverclockingCapabilities(int& word) const;
    int getQBXScalarValue(int& value, const int& cpu = 0) const;
    int getPackageType(QString& text, const int& cpu = 0) const;
    int getStockFID(int& fid, const int& cpu = 0) const;
    int isCPPCRankingSupported(bool* supported) const;
    int isHwOverclockable(bool* overclockable, const int& cpu = 0) const;
    int isQbxSupported(bool* supported, const int& cpu = 0) const;
    int isResetMemoryParametersAvailable(bool* available) const;
    int resetMemoryParameters() const;
    int setEnabeledOverclockingStatusFlag(bool value) const;
    int setOCFuseStatus() const;
    int setPROCHOTDisable(const int& cpu = 0) const;
    int getCoreTypeLists(QList<QList<int>>& lists) const;

    // ---- forwarders named after what their callers use them for
    int getActiveCCDCombinations(const int& activeCcdCount, QList<int>& combinations) const;
    int getCCDListForCombination(const int& activeCcdCount, const int& combination, QList<int>& ccds) const;
    bool isProcessorType17Or22() const;
    int getCachedCpuLimits(QbxLimits& limits) const;
    int getActiveCCDModeOptions(QList<int>& options) const;
    int getScaledLimitRecords(std::vector<EcoPresetRecord>& records) const;
    int getBiosTableA(std::vector<OppProfileRecord>& records) const;
    int getBiosTableB(std::vector<XprfProfileRecord>& records) const;
    int getEnabledCCDList(const int& lcmValue, QList<int>& ccds, bool& applies) const;
    int getCoreRankList(QList<int>& ranks, const int& ccd) const;
    // The pages hand these flags over by reference.
    int isHwOverclockable(bool& overclockable, const int& cpu = 0) const
    {
        return isHwOverclockable(&overclockable, cpu);
    }
    int isQbxSupported(bool& supported, const int& cpu = 0) const { return isQbxSupported(&supported, cpu); }
    int isResetMemoryParametersAvailable(bool& available) const
    {
        return isResetMemoryParametersAvailable(&available);
    }
    // The processor pages call the preferred-core ranking by these names.
    int isCKestroRankingSupported(bool* supported) const { return isCPPCRankingSupported(supported); }
    int isCKestroRankingSupported(bool& supported) const { return isCPPCRankingSupported(&supported); }
    int getCKestroFastestCores(int& first, int& second) const { return getCPPCFastestCores(first, second); }

private:
    template <typename T> int readById(const int& id, T& value) const;
    template <typename T> int readPowerAndOc(const int& id, T& value) const;
    template <typename T> int readMemory(const int& id, T& value) const;
    template <typename T> int writeById(int id, const T& value, const int& writeTarget) const;
    template <typename T> int writeMemory(int id, const T& value) const;

    TQ2SDKInterface* m_sdk;
};
