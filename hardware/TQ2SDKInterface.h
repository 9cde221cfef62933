#pragma once

#include "OptionLabelTable.h"

#include <hwplat/Hwplat.h>

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QLibrary;

// The boost-overdrive limits cached at start-up: PPT in W, the currents in A, -1 until read.
struct QbxLimits {
    int32_t pptW = -1;
    int32_t tdcA = -1;
    int32_t edcA = -1;
    int32_t tdcSocA = -1;
    int32_t edcSocA = -1;
    int32_t reserved = 0;
};

// The processor facts the wrapper branches on. Start-up reads them from the processor classification;
// tests may hand in their own.
struct ProcessorClass {
    int type = 0;
    bool familyFlagA = false;
    bool familyFlagB = false;
    bool familyFlagC = false;
    bool familyFlagD = false;
    int peakClockLimitMhz = 6375;
};

// The one owner of the hardware-access library: loads it, finds the firmware and processor devices,
// caches what start-up reads, and offers one method per hardware value. Every method returns the
// library's status (0 success), -1 where a device or the processor type does not offer the value, or 23
// for an ID or value it does not know.
//
// All methods run on the GUI thread; the only cross-thread access is the overclocking-enabled flag that
// the power-suspend notification clears.
class TQ2SDKInterface {
public:
    // The status of a write refused because its value does not fit the field the library takes (a
    // negative or too large limit, a voltage beyond 16 bits of millivolts, a word part beyond its byte):
    // nothing is written, as the low bits of such a value would be another setting altogether.
    static constexpr int kValueDoesNotFit = 25;

    // The program's instance, on the library in the installation folder's bin/. Loads nothing yet.
    static TQ2SDKInterface& getInstance();

    // An instance on the library at `libraryPath`. `processorClass`, when given, replaces the
    // classification that start-up would read from the machine.
    explicit TQ2SDKInterface(const QString& libraryPath);
    TQ2SDKInterface(const QString& libraryPath, const ProcessorClass& processorClass);
    virtual ~TQ2SDKInterface();
    TQ2SDKInterface(const TQ2SDKInterface&) = delete;
    TQ2SDKInterface& operator=(const TQ2SDKInterface&) = delete;

    // Loads the library and finds the devices. Returns 0; throws the start-up error pair (107, 110) on
    // failure. A failed start-up is remembered: a second call throws the same error again.
    int initialise();
    bool isInitialised() const { return m_initialised; }
    // Releases the library's platform once; the devices are unusable afterwards. The destructor does it.
    void releasePlatform();

    // ---- apply bracket, refresh, memory profiles
    int beginApplySequence();
    int endApplySequence();
    int updateAllCPUData();
    int updateQbxData();
    int IsXPRFProfileApplied(bool* applied, const int& index);
    int activateXPRFProfile(const uint16_t& profile);

    // ---- setters with a write target (0 at once, 1 firmware only, 2 both)
    int setQBXScalarValue(int value, const int& cpu, const int& target);
    int setEcoMode(const uint16_t& mode, const int& cpu, const int& target);
    int setGFXCurveOptimizer(const uint16_t& value, const int& cpu, const int& target);
    int setPerCCDFrequencyOptimizer(const uint16_t& value, const uint8_t& flag, int index, const int& target);
    // `row` is the component ID minus 4103; `values` the row's three offsets.
    int setCurveShaper(uint16_t row, const std::vector<uint8_t>& values, const int& target);
    int setCurveOptimizer(const uint16_t& scope, const uint16_t& first, uint16_t second,
        const int16_t& offset, const int& target);
    int setAutoOverClockingCPU(const int& value, const int& cpu, const int& target);
    int setAutoOverClockingGPU(const int& value, const int& cpu, const int& target);
    int setPPT(const int& watts, const int& cpu, const int& target);
    int setTDC(const int& amperes, const int& cpu, const int& target);
    int setEDC(const int& amperes, const int& cpu, const int& target);
    int setTDCVDD(const int& amperes, const int& cpu, const int& target);
    int setEDCVDD(const int& amperes, const int& cpu, const int& target);
    int setTDCSOC(const int& amperes, const int& cpu, const int& target);
    int setEDCSOC(const int& amperes, const int& cpu, const int& target);

    // ---- firmware-only setters, 8-bit values
    int setDRAMDataDriveStrengthPullDown(const uint8_t& value);
    int setDRAMDataDriveStrengthPullUp(const uint8_t& value);
    int setMemCtrlAddrCmdSetup(const uint8_t& value);
    int setMemCtrlCadBusAddrCmdDrvStren(const uint8_t& value);
    int setMemCtrlCadBusCkeDrvStren(const uint8_t& value);
    int setMemCtrlCadBusClkDrvStren(const uint8_t& value);
    int setMemCtrlCadBusCsOdtCmdDrvStren(const uint8_t& value);
    int setMemCtrlCkeSetup(const uint8_t& value);
    int setMemCtrlCsOdtSetup(const uint8_t& value);
    int setMemCtrlDRAMDataDriveStrength(const uint8_t& value);
    int setMemCtrlPROCDataDriveStrength(const uint8_t& value);
    int setMemCtrlPowerDownEnable(const uint8_t& value);
    int setMemCtrlRttNom(const uint8_t& value);
    int setMemCtrlRttNomRd(const uint8_t& value);
    int setMemCtrlRttNomWr(const uint8_t& value);
    int setMemCtrlRttPark(const uint8_t& value);
    int setMemCtrlRttParkDqs(const uint8_t& value);
    int setMemCtrlRttWR(const uint8_t& value);
    int setMemCtrlTCke(const uint8_t& value);
    int setMemCtrlTcl(const uint8_t& value);
    int setMemCtrlTcwl(const uint8_t& value);
    int setMemCtrlTfaw(const uint8_t& value);
    int setMemCtrlTras(const uint8_t& value);
    int setMemCtrlTrc(const uint8_t& value);
    int setMemCtrlTrcd(const uint8_t& value);
    int setMemCtrlTrcdrd(const uint8_t& value);
    int setMemCtrlTrcdwr(const uint8_t& value);
    int setMemCtrlTrdrdDd(const uint8_t& value);
    int setMemCtrlTrdrdSc(const uint8_t& value);
    int setMemCtrlTrdrdScL(const uint8_t& value);
    int setMemCtrlTrdrdSd(const uint8_t& value);
    int setMemCtrlTrdwr(const uint8_t& value);
    int setMemCtrlTrp(const uint8_t& value);
    int setMemCtrlTrrdL(const uint8_t& value);
    int setMemCtrlTrrdS(const uint8_t& value);
    int setMemCtrlTrtp(const uint8_t& value);
    int setMemCtrlTwr(const uint8_t& value);
    int setMemCtrlTwrrd(const uint8_t& value);
    int setMemCtrlTwrwrDd(const uint8_t& value);
    int setMemCtrlTwrwrSc(const uint8_t& value);
    int setMemCtrlTwrwrScL(const uint8_t& value);
    int setMemCtrlTwrwrSd(const uint8_t& value);
    int setMemCtrlTwtrL(const uint8_t& value);
    int setMemCtrlTwtrS(const uint8_t& value);
    int setProcCKDriveStrength(const uint8_t& value);
    int setProcCSDriveStrength(const uint8_t& value);
    int setProcDataDriveStrengthPullDown(const uint8_t& value);
    int setProcDataDriveStrengthPullUp(const uint8_t& value);
    int setRobustTrainingMode(const uint8_t& value);
    int setSMTEnableDisable(const uint8_t& value);
    int setUClockMode(const uint8_t& value);
    int setVeltoControlLine(const uint8_t& value);
    int setVeltoRXData(const uint8_t& value);
    int setVeltoTXData(const uint8_t& value);
    int setXPRFMode(const uint8_t& value);

    // ---- firmware-only setters, 16-bit and 32-bit values
    int setCurrentFCLK(const uint16_t& value);
    int setCurrentMemClock(const uint16_t& value);
    int setMemCtrlProcODT(const uint16_t& value);
    int setMemCtrlProcODTCA(const uint16_t& value);
    int setMemCtrlProcODTCK(const uint16_t& value);
    int setMemCtrlProcODTDQ(const uint16_t& value);
    int setMemCtrlProcODTDQS(const uint16_t& value);
    int setMemCtrlProcODTPullDown(const uint16_t& value);
    int setMemCtrlProcODTPullUp(const uint16_t& value);
    int setMemCtrlTrcpage(const uint16_t& value);
    int setMemCtrlTrfc(const uint16_t& value);
    int setMemCtrlTrfc2(const uint16_t& value);
    int setMemCtrlTrfc4(const uint16_t& value);
    int setMemCtrlTrfcSb(const uint16_t& value);
    int setXPRFProfile(const uint16_t& value);
    int setMemoryInterleaveMode(const int& mode);

    // ---- firmware-only setters, volts (passed on as whole millivolts)
    int setCldoVDDP(const double& volts);
    int setMemAPUVDDIO(const double& volts);
    int setMemCtrlVPP(const double& volts);
    int setMemVDD11S3(const double& volts);
    int setMemVDDIO(const double& volts);
    int setMemVDDMisc(const double& volts);
    int setMemVDDQ(const double& volts);
    int setMemVTT(const double& volts);

    // ---- firmware-only setters without a value
    int setOCFuseStatus();
    int resetMemoryParameters();

    // ---- other setters
    int setCldoVDDG(const double& volts, const uint8_t& byteValue, const uint16_t& wordValue);
    int setCldoVDDG_IOD(const double& volts, const uint8_t& byteValue, const uint16_t& wordValue);
    // Command rate 2T and gear-down exclude each other: switching one on clears the other.
    int setMemCtrlCmd2t(const uint8_t& value);
    int setMemCtrlGearDownEn(const uint8_t& value);
    int setDownCoreConfig(const int& coreValue, const uint16_t& ccd);
    int setActiveCCDMode(const int& mode, const int& kind);
    int setLCMEnableDisable(const int& enable, const bool& smtOn, const bool& firmwarePathNotAllowed);
    int setIOClock(const uint16_t& first, const uint16_t& second);
    int setCurrentVoltage(const double& first, const double& second, const int& value, const int& cpu);
    int setcHTCLimit(const int& value, const int& cpu);
    int setPROCHOTDisable(const int& cpu);
    int setGfxClockCurrentValue(const int& frequencyMhz, const double& volts, const int& cpu);
    int setOverclockCPUVoltage(const double& volts, const int& value, const int& cpu);
    int setOverclockFreqAllCores(const int& frequencyMhz, const int& cpu);
    int setOverclockFreqPerCore(const int& first, const int& second, const int& third, const int& fourth);
    int setVDDRSOC(const double& volts);
    // Safe from any thread: the power-suspend notification clears the flag from its own thread.
    int setEnabeledOverclockingStatusFlag(bool value);

    // ---- is-queries
    int isGfxOverclockingEnabled(bool* answer, const int& cpu);
    int isHwOverclockable(bool* answer, const int& cpu);
    int isQbxSupported(bool* answer, const int& cpu);
    int isSMTEnabled(bool* answer, const int& cpu);
    // Returns 1 when available, 0 when not (the answer, not a status).
    int isResetMemoryParametersAvailable(bool* answer);
    int isCPPCRankingSupported(bool* answer);

    // ---- live-data getters (refresh lazily when no refresh has succeeded yet)
    int getAutoOverclockingCPU(int& mhz);
    int getAutoOverclockingGPU(int& mhz);
    int getAvgCoreVoltage(double& volts);
    int getAvgCoreVoltage_1(double& volts);
    int getCoreTemperature(double& celsius);
    int getCurrentVoltage(double& volts);
    int getCurrentVoltage_1(double& volts);
    int getVDDCR_SOC(double& volts);
    int getCorePeakSpeed(double& mhz);
    int getCPUTelemetryVoltage_0(double& volts);
    int getCPUTelemetryVoltage_1(double& volts);
    int getSOCTelemetryVoltage(double& volts);
    int getCurrentVDDMisc(double& volts);
    int getCurrentVDDGPerCCD(double& volts, const int& ccd);
    int getCurrentVDDGPerIOD(double& volts, const int& ccd);
    int getCurrentFrequency(double& mhz, const int& core);
    int getIOClockValue(int& mhz);
    int getUClockValue(int& mhz);
    int getCurrentOCMode(int& word);
    int getPerCCDFrequencyOptimizer(int& value, int index);
    int getDfPstateData(std::vector<DfPStateEntry>& entries);
    int getPowerMonitorDetails(PowerMonitorRecord& record, const int& cpu);
    // These three read the block as the last refresh left it.
    int getcHTCLimit(int& celsius);
    int getEffectiveFrequency(double& mhz, const int& core);
    int getCurrentCoreActiveState(uint8_t& active, const int& core);
    // Built on getPowerMonitorDetails.
    int getCurrentFabClock(int& mhz, const int& cpu);
    int getCurrentMemClock(int& mhz, const int& cpu);
    int getMaxCPUClock(int& mhz, const int& cpu);
    int getCurrentCLDOVDDP(double& volts, const int& cpu);
    int getCurrentCLDOVDDG(double& volts, const int& cpu);

    // ---- device getters
    int getAPUBIOSLimits(ApuBiosLimits& limits);
    int getCPUBIOSLimits(CpuBiosLimits& limits);
    int getActiveCCDCount(int& count, const int& cpu);
    int getBIOSVendor(QString& text);
    int getBIOSVersion(QString& text);
    // "YYYYMMDD" becomes "YYYY/MM/DD".
    int getBIOSDate(QString& text);
    int getChipsetName(QString& text, const int& cpu);
    int getPackageType(QString& text, const int& cpu);
    int getCCDCount(int& count);
    int getCoreCount(int& count);
    // The number of logical processors (not a status).
    int getLogicalCoreCount();
    int getL1DataCache(QString& text, const int& cpu);
    int getL1InstructionCache(QString& text, const int& cpu);
    int getL2Cache(QString& text, const int& cpu);
    int getL3Cache(QString& text, const int& cpu);
    int getStockFID(int& fid, const int& cpu);
    int getFrequencyByFID(const int& fid, int& mhz, const int& arg);
    int getCurrentCoreOrientation(int& mask, const int& ccd, const int& cpu);
    int getFusedCoreOrientation(int& mask, const int& ccd);
    int getGfxClockCurrentValue(int& mhz, const int& cpu);
    int getGFXCurveOptimizer(int& value);
    int getIOClockMinMax(int& minimum, int& maximum);
    int getLN2Mode(bool& on);
    int getOverclockingCapabilities(int& word);
    int getQBXScalarValue(int& value, const int& cpu);
    int getCurrentCurveOptimizerStatus(int& mode);
    int getCurrentCurveOptimizerStatus(int& mode, QList<int>& offsets);
    int getCurveShaper(QList<QList<int>>& table, const int& arg);
    int getXPRFMode(int& mode);
    // The mode and the profile byte that goes with it.
    int getXPRFMode(int& mode, int& profile);
    int getMAMValue(QString& text);
    int getLCMMode(int& mode);
    int getLN2ModeLimit(const int& configID, double& limit);
    int getCPPCFastestCores(int& first, int& second);
    int getOCCapability(int& capability);
    int getUClockMode(bool& on);
    int disableOverclocking(const bool& skip, int mode, const int& cpu);

    // ---- untraced getters
    int getProcessorType19Flag(bool& flag);
    bool isDualVoltageRailProcessor() const;
    int getQbxLimitRecord(QbxLimits& record);
    int getMemoryModeFlag(bool& flag);
    int readXprfProfileList(std::vector<XprfProfileRecord>& list);
    int readOppProfileList(std::vector<OppProfileRecord>& list);
    int getCoreNumberList(QList<int>& list);
    int getCoreFrequencyRecords(std::vector<Pstate>& list);
    int getCcdChoiceList(const int& selector, QList<int>& list);
    int getCoreChoiceList(const int& count, const int& kind, QList<int>& list);
    int getCcdIndexChoices(const int& mode, QList<int>& list, bool& shown);
    int getCcdCoreMap(QList<int>& list, const int& ccd);
    // Per CCD, the type of each core: 0 classic, 1 dense.
    int getCoreTypeLists(QList<QList<int>>& lists);

    // ---- component details, option texts, memory-profile values
    int getComponentDetails(int configID, ComponentDetails& details, int& scale);
    int getMemoryMappingValueFromIndex(int configID, const int& index, QString& text);
    int getBufferIndexFromValue(int configID, const QString& text, int& index);
    int getXPRFProfileValueByID(int configID, const int& profile, QVariant& value);

    // ---- memory controller and memory voltages
    int getMemApuVDDIO(double& volts);
    int getMemCtrlAddrCmdSetup(int& value);
    int getMemCtrlCadBusAddrCmdDrvStren(int& value);
    int getMemCtrlCadBusCkeDrvStren(int& value);
    int getMemCtrlCadBusClkDrvStren(int& value);
    int getMemCtrlCadBusCsOdtCmdDrvStren(int& value);
    int getMemCtrlCkeSetup(int& value);
    int getMemCtrlCmd2t(int& value);
    int getMemCtrlCsOdtSetup(int& value);
    int getMemCtrlDRAMDataDriveStrength(int& value);
    int getMemCtrlDRAMDataDriveStrength_PullDown(int& value);
    int getMemCtrlDRAMDataDriveStrength_PullUp(int& value);
    int getMemCtrlGearDownEn(int& value);
    int getMemCtrlPowerDownEnable(bool& on);
    int getMemCtrlPROCDataDriveStrength(int& value);
    int getMemCtrlProcODT(int& value);
    int getMemCtrlProcODT_PullDown(int& value);
    int getMemCtrlProcODT_PullUp(int& value);
    int getMemCtrlProcODTCA(int& value);
    int getMemCtrlProcODTCK(int& value);
    int getMemCtrlProcODTDQ(int& value);
    int getMemCtrlProcODTDQS(int& value);
    int getMemCtrlRttNom(int& value);
    int getMemCtrlRttNomRd(int& value);
    int getMemCtrlRttNomWr(int& value);
    int getMemCtrlRttPark(int& value);
    int getMemCtrlRttParkDqs(int& value);
    int getMemCtrlRttWR(int& value);
    int getMemCtrlTCke(int& value);
    int getMemCtrlTcl(int& value);
    int getMemCtrlTcwl(int& value);
    int getMemCtrlTfaw(int& value);
    int getMemCtrlTras(int& value);
    int getMemCtrlTrc(int& value);
    int getMemCtrlTrcd(int& value);
    int getMemCtrlTrcdrd(int& value);
    int getMemCtrlTrcdwr(int& value);
    int getMemCtrlTrcpage(int& value);
    int getMemCtrlTrdrdDd(int& value);
    int getMemCtrlTrdrdSc(int& value);
    int getMemCtrlTrdrdScL(int& value);
    int getMemCtrlTrdrdSd(int& value);
    int getMemCtrlTrdwr(int& value);
    int getMemCtrlTrfc(int& value);
    int getMemCtrlTrfc2(int& value);
    int getMemCtrlTrfc4(int& value);
    int getMemCtrlTrfcSb(int& value);
    int getMemCtrlTrp(int& value);
    int getMemCtrlTrrdL(int& value);
    int getMemCtrlTrrdS(int& value);
    int getMemCtrlTrtp(int& value);
    int getMemCtrlTwr(int& value);
    int getMemCtrlTwrrd(int& value);
    int getMemCtrlTwrwrDd(int& value);
    int getMemCtrlTwrwrSc(int& value);
    int getMemCtrlTwrwrScL(int& value);
    int getMemCtrlTwrwrSd(int& value);
    int getMemCtrlTwtrL(int& value);
    int getMemCtrlTwtrS(int& value);
    int getMemCtrlVPP(double& volts);
    int getMemVDD11S3(double& volts);
    int getMemVDDIO(double& volts);
    int getMemVDDQ(double& volts);
    int getMemVTT(double& volts);
    int getProcCKDriveStrength(int& value);
    int getProcCSDriveStrength(int& value);
    int getProcDataDriveStrengthPullDown(int& value);
    int getProcDataDriveStrengthPullUp(int& value);
    int getRobustTrainingMode(bool& on);
    int getVeltoControlLine(int& value);
    int getVeltoRXData(int& value);
    int getVeltoTXData(int& value);

    // ---- cached facts (no library call)
    int processorType() const { return m_processorClass.type; }
    const ProcessorClass& processorClass() const { return m_processorClass; }
    bool overclockingEnabled() const { return m_overclockingEnabled.load(); }
    const OptionLabelTable& optionTable(const QString& name) const;
    const ComponentIndexMap& componentIndexMap() const { return m_componentIndex; }

private:
    ICPUEx* processor(int index) const;
    // An index the device list has (its element may still be null: a device of another type).
    bool hasProcessorIndex(int index) const;
    // What a call with a processor index outside the list answers: -1, traced, nothing called.
    static int noSuchProcessor(const QString& name, int index);
    // What a firmware call answers before start-up found the firmware device: -1, traced, nothing called.
    static int noSuchFirmware(const QString& name);
    int refreshLiveDataIfNeeded();
    // The power-monitor part of the live data, refreshed lazily; traces nothing of its own.
    int copyPowerMonitor(PowerMonitorRecord& record);
    int overclockModeOn(ICPUEx* cpu);
    int decimalScale(ComponentDetails& details, int& scale);
    int snapshotOrRead(
        int32_t (IBIOSEx::*read)(uint8_t&), std::size_t snapshotByte, const char* name, int& value);
    int applyFallback(int configID, ComponentDetails& details, int& scale, int status);
    const OptionLabelTable* mappingTable(int configID, bool inverse) const;
    void buildOptionTables();

    // Members in the order start-up fills them.
    IBIOSEx* m_bios = nullptr;
    std::vector<ICPUEx*> m_cpus;
    std::unique_ptr<QLibrary> m_library;
    QString m_libraryPath;
    bool m_initialised = false;
    int m_startupError = 0; // the error a failed start-up threw, repeated on a second call
    bool m_releaseAtExit = false; // the program's instance: release from an exit handler
    bool m_platformReleased = false;
    uint32_t m_ocCapabilityWord = 0;
    std::atomic<bool> m_overclockingEnabled { false };
    bool bLiveDataValid = false;
    int32_t m_coreCount = 0;
    int32_t m_ccdCount = 0;
    LiveDataBlock m_liveData;
    bool m_smtEnabled = false;
    bool m_hasOwnProcessorClass = false;
    ProcessorClass m_processorClass;
    std::map<int32_t, std::vector<uint16_t>> m_cppcRanking;
    bool m_snapshotMode = false;
    std::array<uint8_t, 85> m_memorySnapshot {};
    std::vector<XprfProfileRecord> m_xprfProfiles;
    std::vector<OppProfileRecord> m_oppProfiles;
    QbxLimits m_qbxLimits;
    std::map<QString, OptionLabelTable> m_optionTables;
    ComponentIndexMap m_componentIndex;
};
