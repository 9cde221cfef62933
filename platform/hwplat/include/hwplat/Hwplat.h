#pragma once

// Interface of the hardware-access library bin/libHwplat.so: GetPlatform gives the platform, the platform
// gives the device enumerator, and the enumerator gives the firmware device (IBIOSEx) and the processor
// devices (ICPUEx). The number after each operation is its ordinal, the number by which callers and the
// call record name it.
//
// Rules every operation keeps:
// - the result is a status, 0 for success; out-parameters are written only on success unless stated;
// - power limits in mW, currents in mA, voltages in mV or as voltage identifiers (processor 36);
// - strings are NUL-terminated UTF-16 owned by the library, valid until the platform is released;
// - vectors and maps are the caller's; the library fills them (both sides share one compiler and runtime).
//
// Callers convert devices from IDevice with dynamic_cast; the classes have no out-of-line virtual
// function, so each side emits their type information and default visibility lets the two meet.

#include "hwplat/HwplatRecords.h"

#include <cstdint>
#include <map>
#include <vector>

class HWPLAT_API IDevice {
public:
    virtual ~IDevice() = default;
    virtual HwDeviceKind GetKind() const = 0;
    virtual int32_t GetIndex() const = 0;
};

class HWPLAT_API IBIOSEx : public IDevice {
public:
    // Strings.
    virtual int32_t GetBiosVendor(const char16_t*& text) = 0; // 4
    virtual int32_t GetBiosVersion(const char16_t*& text) = 0; // 16
    virtual int32_t GetBiosDate(const char16_t*& text) = 0; // 17: "YYYYMMDD"

    // Memory voltages in force, mV.
    virtual int32_t GetMemVDDIO(uint16_t& mv) = 0; // 10
    virtual int32_t GetMemVTT(uint16_t& mv) = 0; // 18
    virtual int32_t GetMemCtrlVPP(uint16_t& mv) = 0; // 66
    virtual int32_t GetMemApuVDDIO(uint16_t& mv) = 0; // 76
    virtual int32_t GetMemVDD11S3(uint16_t& mv) = 0; // 77
    virtual int32_t GetMemVDDQ(uint16_t& mv) = 0; // 172

    // Memory timings and controller settings in force.
    virtual int32_t GetMemCtrlTcl(uint8_t& value) = 0; // 12
    virtual int32_t GetMemCtrlTrcdrd(uint8_t& value) = 0; // 13
    virtual int32_t GetMemCtrlTras(uint8_t& value) = 0; // 14
    virtual int32_t GetMemCtrlTrp(uint8_t& value) = 0; // 15
    virtual int32_t GetMemCtrlTrcdwr(uint8_t& value) = 0; // 19
    virtual int32_t GetMemCtrlTrc(uint8_t& value) = 0; // 20
    virtual int32_t GetMemCtrlProcODT(uint16_t& value) = 0; // 21
    virtual int32_t GetMemCtrlTcwl(uint8_t& value) = 0; // 22
    virtual int32_t GetMemCtrlTrfc(uint16_t& value) = 0; // 30
    virtual int32_t GetMemCtrlTrfc2(uint16_t& value) = 0; // 31
    virtual int32_t GetMemCtrlTrfc4(uint16_t& value) = 0; // 32
    virtual int32_t GetMemCtrlTfaw(uint8_t& value) = 0; // 33
    virtual int32_t GetMemCtrlTrrdS(uint8_t& value) = 0; // 34
    virtual int32_t GetMemCtrlTrrdL(uint8_t& value) = 0; // 35
    virtual int32_t GetMemCtrlTwr(uint8_t& value) = 0; // 36
    virtual int32_t GetMemCtrlTwtrS(uint8_t& value) = 0; // 37
    virtual int32_t GetMemCtrlTwtrL(uint8_t& value) = 0; // 38
    virtual int32_t GetMemCtrlTCke(uint8_t& value) = 0; // 39
    virtual int32_t GetMemCtrlTrtp(uint8_t& value) = 0; // 40
    virtual int32_t GetMemCtrlTrdrdSc(uint8_t& value) = 0; // 41
    virtual int32_t GetMemCtrlTrdrdScL(uint8_t& value) = 0; // 42
    virtual int32_t GetMemCtrlTrdrdSd(uint8_t& value) = 0; // 43
    virtual int32_t GetMemCtrlTrcpage(uint16_t& value) = 0; // 44
    virtual int32_t GetMemCtrlTrdrdDd(uint8_t& value) = 0; // 45
    virtual int32_t GetMemCtrlTwrwrSc(uint8_t& value) = 0; // 46
    virtual int32_t GetMemCtrlTwrwrScL(uint8_t& value) = 0; // 47
    virtual int32_t GetMemCtrlTwrwrSd(uint8_t& value) = 0; // 48
    virtual int32_t GetMemCtrlTwrwrDd(uint8_t& value) = 0; // 49
    virtual int32_t GetMemCtrlTrdwr(uint8_t& value) = 0; // 50
    virtual int32_t GetMemCtrlTwrrd(uint8_t& value) = 0; // 51
    virtual int32_t GetMemCtrlCmd2t(uint8_t& value) = 0; // 52
    virtual int32_t GetMemCtrlGearDownEn(uint8_t& value) = 0; // 53
    virtual int32_t GetMemCtrlRttNom(uint8_t& value) = 0; // 54
    virtual int32_t GetMemCtrlRttWR(uint8_t& value) = 0; // 55
    virtual int32_t GetMemCtrlRttPark(uint8_t& value) = 0; // 56
    virtual int32_t GetMemCtrlCsOdtSetup(uint8_t& value) = 0; // 57
    virtual int32_t GetMemCtrlCkeSetup(uint8_t& value) = 0; // 58
    virtual int32_t GetMemCtrlCadBusClkDrvStren(uint8_t& value) = 0; // 59
    virtual int32_t GetMemCtrlCadBusAddrCmdDrvStren(uint8_t& value) = 0; // 60
    virtual int32_t GetMemCtrlCadBusCsOdtCmdDrvStren(uint8_t& value) = 0; // 61
    virtual int32_t GetMemCtrlCadBusCkeDrvStren(uint8_t& value) = 0; // 62
    virtual int32_t GetMemCtrlAddrCmdSetup(uint8_t& value) = 0; // 63
    virtual int32_t GetMemCtrlTrcd(uint8_t& value) = 0; // 70
    virtual int32_t GetMemCtrlTrfcSb(uint16_t& value) = 0; // 71
    virtual int32_t GetMemCtrlRttNomWr(uint8_t& value) = 0; // 72
    virtual int32_t GetMemCtrlRttNomRd(uint8_t& value) = 0; // 73
    virtual int32_t GetMemCtrlRttParkDqs(uint8_t& value) = 0; // 74
    virtual int32_t GetMemCtrlDRAMDataDriveStrength(uint8_t& value) = 0; // 75
    virtual int32_t GetMemCtrlPROCDataDriveStrength(uint8_t& value) = 0; // 162
    virtual int32_t GetMemCtrlProcODTCA(uint16_t& value) = 0; // 175
    virtual int32_t GetMemCtrlProcODTCK(uint16_t& value) = 0; // 177
    virtual int32_t GetMemCtrlProcODTDQ(uint16_t& value) = 0; // 179
    virtual int32_t GetMemCtrlProcODTDQS(uint16_t& value) = 0; // 181
    virtual int32_t GetMemCtrlProcODTPullUp(uint16_t& value) = 0; // 183
    virtual int32_t GetMemCtrlProcODTPullDown(uint16_t& value) = 0; // 184
    virtual int32_t GetMemCtrlDRAMDataDriveStrengthPullUp(uint8_t& value) = 0; // 187
    virtual int32_t GetMemCtrlDRAMDataDriveStrengthPullDown(uint8_t& value) = 0; // 188
    virtual int32_t GetProcCSDriveStrength(uint8_t& value) = 0; // 191
    virtual int32_t GetProcCKDriveStrength(uint8_t& value) = 0; // 193
    virtual int32_t GetMemCtrlPowerDownEnable(bool& on) = 0; // 195
    virtual int32_t GetRobustTrainingMode(bool& on) = 0; // 200
    virtual int32_t GetVeltoRXData(uint8_t& value) = 0; // 202
    virtual int32_t GetVeltoTXData(uint8_t& value) = 0; // 204
    virtual int32_t GetVeltoControlLine(uint8_t& value) = 0; // 206
    virtual int32_t GetProcDataDriveStrengthPullUp(uint8_t& value) = 0; // 209
    virtual int32_t GetProcDataDriveStrengthPullDown(uint8_t& value) = 0; // 211

    // Descriptions, limits and start-up reads.
    virtual int32_t GetComponentDetails(uint32_t index, ComponentDetails& details) = 0; // 23
    virtual int32_t GetCPUBIOSLimits(CpuBiosLimits& limits) = 0; // 24
    virtual int32_t BeginApplySequence() = 0; // 25
    virtual int32_t EndApplySequence() = 0; // 26
    virtual int32_t GetMemoryAccessMode(uint8_t& mode) = 0; // 27: 0 None, 1 Channel, 3 Die
    virtual int32_t GetQbxLimits(QbxLimitsRaw& limits) = 0; // 29
    virtual int32_t GetMemoryTimingSnapshot(MemoryTimingSnapshot& snapshot) = 0; // 64
    virtual int32_t GetMemoryModeRecord(MemoryModeRecord& record) = 0; // 65
    virtual int32_t GetLCMEnabled(uint8_t& enabled) = 0; // 67: legacy compatibility mode
    virtual int32_t GetNpsMode(uint8_t& nps) = 0; // 68
    virtual int32_t GetAPUBIOSLimits(ApuBiosLimits& limits) = 0; // 69
    virtual int32_t GetOCFuseRecord(OcFuseRecord& record) = 0; // 160
    virtual int32_t GetXPRFMode(uint8_t& mode, uint8_t& profile)
        = 0; // 164: mode 1 OTF, 2 persistent, 255 off
    virtual int32_t ReadXprfProfileList(std::vector<XprfProfileRecord>& list) = 0; // 166
    virtual bool IsResetMemoryParametersAvailable() = 0; // 174: answers the boolean, no status
    virtual int32_t ReadOppProfileList(std::vector<OppProfileRecord>& list) = 0; // 208

    // Memory writes: stored in firmware, in force from the next start after a restart.
    virtual int32_t SetMemVDDIO(uint16_t mv) = 0; // 79
    virtual int32_t SetMemVTT(uint16_t mv) = 0; // 80
    virtual int32_t SetCurrentMemClock(uint16_t mhz) = 0; // 81
    virtual int32_t SetMemCtrlTcl(uint8_t value) = 0; // 82
    virtual int32_t SetMemCtrlTrcdrd(uint8_t value) = 0; // 83
    virtual int32_t SetMemCtrlTrcdwr(uint8_t value) = 0; // 84
    virtual int32_t SetMemCtrlTras(uint8_t value) = 0; // 85
    virtual int32_t SetMemCtrlTrp(uint8_t value) = 0; // 86
    virtual int32_t SetMemCtrlTrc(uint8_t value) = 0; // 87
    virtual int32_t SetMemCtrlProcODT(uint16_t value) = 0; // 88
    virtual int32_t SetMemCtrlTcwl(uint8_t value) = 0; // 89
    virtual int32_t SetSMTEnableDisable(uint8_t on) = 0; // 90
    // 91: with bit 15, the high byte is 0x80 + CCD index and the low byte a mask whose bit k switches the
    // CCD's k-th present core off (0 every core on, 0xFF every core off); without it, the high byte is the
    // number of CCDs to keep.
    virtual int32_t SetDownCoreConfig(uint16_t word) = 0;
    virtual int32_t SetMemoryInterleaveMode(MemoryInterleavingMode mode) = 0; // 92
    virtual int32_t SetVDDRSOC(uint32_t vid) = 0; // 93
    virtual int32_t SetClockOCMode(bool on, ClockType clock) = 0; // 94
    virtual int32_t SetMemCtrlTrfc(uint16_t value) = 0; // 95
    virtual int32_t SetMemCtrlTrfc2(uint16_t value) = 0; // 96
    virtual int32_t SetMemCtrlTrfc4(uint16_t value) = 0; // 97
    virtual int32_t SetMemCtrlTfaw(uint8_t value) = 0; // 98
    virtual int32_t SetMemCtrlTrrdS(uint8_t value) = 0; // 99
    virtual int32_t SetMemCtrlTrrdL(uint8_t value) = 0; // 100
    virtual int32_t SetMemCtrlTwr(uint8_t value) = 0; // 101
    virtual int32_t SetMemCtrlTwtrS(uint8_t value) = 0; // 102
    virtual int32_t SetMemCtrlTwtrL(uint8_t value) = 0; // 103
    virtual int32_t SetMemCtrlTCke(uint8_t value) = 0; // 104
    virtual int32_t SetMemCtrlTrtp(uint8_t value) = 0; // 105
    virtual int32_t SetMemCtrlTrdrdSc(uint8_t value) = 0; // 106
    virtual int32_t SetMemCtrlTrdrdScL(uint8_t value) = 0; // 107
    virtual int32_t SetMemCtrlTrdrdSd(uint8_t value) = 0; // 108
    virtual int32_t SetMemCtrlTrcpage(uint16_t value) = 0; // 109
    virtual int32_t SetMemCtrlTrdrdDd(uint8_t value) = 0; // 110
    virtual int32_t SetMemCtrlTwrwrSc(uint8_t value) = 0; // 111
    virtual int32_t SetMemCtrlTwrwrScL(uint8_t value) = 0; // 112
    virtual int32_t SetMemCtrlTwrwrSd(uint8_t value) = 0; // 113
    virtual int32_t SetMemCtrlTwrwrDd(uint8_t value) = 0; // 114
    virtual int32_t SetMemCtrlTrdwr(uint8_t value) = 0; // 115
    virtual int32_t SetMemCtrlTwrrd(uint8_t value) = 0; // 116
    virtual int32_t SetMemCtrlCmd2t(uint8_t value) = 0; // 117
    virtual int32_t SetMemCtrlGearDownEn(uint8_t value) = 0; // 118
    virtual int32_t SetMemCtrlRttNom(uint8_t value) = 0; // 119
    virtual int32_t SetMemCtrlRttWR(uint8_t value) = 0; // 120
    virtual int32_t SetMemCtrlRttPark(uint8_t value) = 0; // 121
    virtual int32_t SetMemCtrlCsOdtSetup(uint8_t value) = 0; // 122
    virtual int32_t SetMemCtrlCkeSetup(uint8_t value) = 0; // 123
    virtual int32_t SetMemCtrlCadBusClkDrvStren(uint8_t value) = 0; // 124
    virtual int32_t SetMemCtrlCadBusAddrCmdDrvStren(uint8_t value) = 0; // 125
    virtual int32_t SetMemCtrlCadBusCsOdtCmdDrvStren(uint8_t value) = 0; // 126
    virtual int32_t SetMemCtrlCadBusCkeDrvStren(uint8_t value) = 0; // 127
    virtual int32_t SetMemCtrlAddrCmdSetup(uint8_t value) = 0; // 128
    virtual int32_t SetCldoVDDP(uint16_t mv) = 0; // 131
    virtual int32_t SetCurrentFCLK(uint16_t mhz) = 0; // 132
    virtual int32_t SetCldoVDDG(uint16_t mv, uint8_t flag, uint16_t index) = 0; // 133
    virtual int32_t SetMemCtrlVPP(uint16_t mv) = 0; // 135
    virtual int32_t SetCldoVDDGIOD(uint16_t mv, uint8_t flag, uint16_t index) = 0; // 145
    virtual int32_t SetMemCtrlTrcd(uint8_t value) = 0; // 148
    virtual int32_t SetMemCtrlTrfcSb(uint16_t value) = 0; // 149
    virtual int32_t SetMemCtrlRttNomWr(uint8_t value) = 0; // 150
    virtual int32_t SetMemCtrlRttNomRd(uint8_t value) = 0; // 151
    virtual int32_t SetMemCtrlRttParkDqs(uint8_t value) = 0; // 152
    virtual int32_t SetMemCtrlDRAMDataDriveStrength(uint8_t value) = 0; // 153
    virtual int32_t SetMemAPUVDDIO(uint16_t mv) = 0; // 154
    virtual int32_t SetMemVDD11S3(uint16_t mv) = 0; // 155
    virtual int32_t SetIOClock(uint16_t first, uint16_t second) = 0; // 157
    virtual int32_t SetUClockMode(uint8_t value) = 0; // 158
    virtual int32_t SetOCFuseStatus() = 0; // 161
    virtual int32_t SetMemCtrlPROCDataDriveStrength(uint8_t value) = 0; // 163
    virtual int32_t SetXPRFMode(uint8_t mode) = 0; // 165
    virtual int32_t SetXPRFProfile(uint16_t profile) = 0; // 167
    virtual int32_t SetIOClockSingle(uint16_t value) = 0; // 169
    virtual int32_t ResetMemoryParameters() = 0; // 170
    virtual int32_t SetMemVDDMisc(uint16_t mv) = 0; // 171
    virtual int32_t SetMemVDDQ(uint16_t mv) = 0; // 173
    virtual int32_t SetMemCtrlProcODTCA(uint16_t value) = 0; // 176
    virtual int32_t SetMemCtrlProcODTCK(uint16_t value) = 0; // 178
    virtual int32_t SetMemCtrlProcODTDQ(uint16_t value) = 0; // 180
    virtual int32_t SetMemCtrlProcODTDQS(uint16_t value) = 0; // 182
    virtual int32_t SetMemCtrlProcODTPullUp(uint16_t value) = 0; // 185
    virtual int32_t SetMemCtrlProcODTPullDown(uint16_t value) = 0; // 186
    virtual int32_t SetDRAMDataDriveStrengthPullUp(uint8_t value) = 0; // 189
    virtual int32_t SetDRAMDataDriveStrengthPullDown(uint8_t value) = 0; // 190
    virtual int32_t SetProcCSDriveStrength(uint8_t value) = 0; // 192
    virtual int32_t SetProcCKDriveStrength(uint8_t value) = 0; // 194
    virtual int32_t SetMemCtrlPowerDownEnable(uint8_t value) = 0; // 196
    virtual int32_t SetRobustTrainingMode(uint8_t value) = 0; // 201
    virtual int32_t SetVeltoRXData(uint8_t value) = 0; // 203
    virtual int32_t SetVeltoTXData(uint8_t value) = 0; // 205
    virtual int32_t SetVeltoControlLine(uint8_t value) = 0; // 207
    virtual int32_t SetProcDataDriveStrengthPullUp(uint8_t value) = 0; // 210
    virtual int32_t SetProcDataDriveStrengthPullDown(uint8_t value) = 0; // 212

    // Processor settings stored in firmware (the write target "firmware").
    virtual int32_t SetAutoOverClockingCPU(int32_t mhz) = 0; // 129: boost override
    virtual int32_t SetAutoOverClockingGPU(int32_t mhz) = 0; // 130
    virtual int32_t SetEcoMode(uint16_t preset) = 0; // 134: 0 off, 1 65 W, 2 105 W
    virtual int32_t SetEDC(uint32_t ma) = 0; // 136
    virtual int32_t SetTDC(uint32_t ma) = 0; // 137
    virtual int32_t SetPPT(uint32_t mw) = 0; // 138
    virtual int32_t SetQBXScalarValue(int32_t scalar) = 0; // 140
    virtual int32_t SetLCMEnableDisable(bool enable) = 0; // 141
    virtual int32_t SetEDCSOC(uint32_t ma) = 0; // 143
    virtual int32_t SetTDCSOC(uint32_t ma) = 0; // 144
    // scope 1 all cores (second unused), 2 one core (second = ordinal among present cores), 3 one CCD
    // (second = CCD index); offset is a magnitude: the offset in force is its negative.
    virtual int32_t SetCurveOptimizer(uint16_t scope, uint16_t second, int16_t offset) = 0; // 146
    virtual int32_t SetGFXCurveOptimizer(uint16_t value) = 0; // 147
    virtual int32_t SetPerCCDFrequencyOptimizer(uint16_t value, uint8_t flag, int32_t ccd) = 0; // 159
    virtual int32_t SetCurveShaper(uint16_t row, const std::vector<uint8_t>& values) = 0; // 213
};

class HWPLAT_API ICPUEx : public IDevice {
public:
    // Topology and facts.
    virtual int32_t GetL1DataCache(double& kb) = 0; // 10: per core
    virtual int32_t GetL1InstructionCache(double& kb) = 0; // 11: per core
    virtual int32_t GetL2Cache(double& kb) = 0; // 12: per core
    virtual int32_t GetL3Cache(double& kb) = 0; // 13: total
    virtual int32_t GetCoreCount(int32_t& count) = 0; // 14: physical cores, running or switched off
    virtual int32_t GetPackageType(const char16_t*& text) = 0; // 16
    // Fills at most capacity UTF-16 units, always NUL-terminated; status 5 when capacity is 0.
    virtual int32_t GetChipsetName(char16_t* buffer, uint32_t capacity) = 0; // 18
    virtual int32_t IsHwOverclockable(bool* answer, int32_t index) = 0; // 31
    virtual int32_t ConvertVidToVoltage(int32_t vid, double& volts) = 0; // 35
    virtual int32_t ConvertVoltageToVid(Cmd_ID rail, double volts, uint32_t& vid) = 0; // 36
    virtual int32_t GetFrequencyByFID(int32_t fid, int32_t arg, double& mhz) = 0; // 37
    virtual int32_t IsSMTEnabled(bool& on) = 0; // 45
    virtual int32_t GetStockFID(StockFidRecord& record) = 0; // 51
    virtual int32_t GetGfxClockCurrentValue(int32_t& mhz) = 0; // 56: fails when there is no graphics
    // The CCD's core positions from the fastest to the slowest.
    virtual int32_t GetCcdCoreRanks(int32_t ccd, std::vector<uint32_t>& ranks) = 0; // 57
    virtual int32_t GetCcdCoreMap(int32_t ccd, uint32_t& word) = 0; // 58: the same as eight 4-bit fields
    virtual int32_t GetFusedCoreOrientation(int32_t ccd, int32_t& mask) = 0; // 59: present cores, bit 0 first
    virtual int32_t GetCurrentCoreOrientation(int32_t ccd, int32_t& mask) = 0; // 60: active cores
    virtual int32_t IsGfxOverclockSupported(uint8_t& supported) = 0; // 68
    virtual int32_t GetCCDCount(int32_t& count) = 0; // 72
    virtual int32_t GetActiveCCDCount(int32_t& count) = 0; // 75
    virtual int32_t UpdateAllCPUData(LiveDataBlock& block) = 0; // 77
    virtual int32_t IsQbxSupported(bool* answer, int32_t index) = 0; // 97
    virtual int32_t GetQBXScalarValue(float& scalar) = 0; // 98
    virtual int32_t GetCppcRanking(std::map<int32_t, std::vector<uint16_t>>& ranking) = 0; // 105
    virtual int32_t GetCurrentCurveOptimizerStatus(uint16_t& scope, std::vector<int16_t>& offsets) = 0; // 108
    virtual int32_t GetGFXCurveOptimizer(int16_t& value) = 0; // 110
    virtual int32_t IsGfxOverclockingEnabled(bool* answer, int32_t index) = 0; // 111
    virtual int32_t IsXPRFProfileApplied(bool* applied, int32_t index) = 0; // 113
    virtual int32_t ActivateXPRFProfile(uint16_t profile) = 0; // 114
    virtual int32_t GetIOClockMinMax(uint16_t& minimum, uint16_t& maximum) = 0; // 115
    virtual int32_t GetLN2Mode(bool& on) = 0; // 117
    virtual int32_t GetOverclockingCapabilities(uint32_t& word) = 0; // 118
    virtual int32_t GetLN2ModeLimits(Ln2LimitRecord& record) = 0; // 119
    virtual int32_t GetCoreNumberList(std::vector<CoreNumberRecord>& list) = 0; // 120
    // Per CCD, per core slot: 0 classic core, 1 dense core.
    virtual int32_t GetCoreTypes(std::vector<std::vector<uint8_t>>& types) = 0; // 121
    virtual int32_t GetCoreFrequencyRecords(std::vector<Pstate>& list) = 0; // 123: the eco presets
    virtual int32_t GetCurveShaper(std::vector<std::vector<int8_t>>& table) = 0; // 129: five rows of three

    // Immediate writes: in force at once, lost at a restart.
    virtual int32_t SetCurrentVoltage(int32_t value, double firstV, double secondV) = 0; // 81
    virtual int32_t SetPROCHOTDisable(int32_t index) = 0; // 85
    virtual int32_t SetGfxClock(int32_t mhz, uint32_t vid) = 0; // 86
    // A core by CCD, CCX within the CCD and core within the CCX.
    virtual int32_t SetOverclockFreqPerCore(int32_t ccd, int32_t ccx, int32_t core, int32_t mhz) = 0; // 87
    virtual int32_t SetOverclockFreqAllCores(int32_t mhz) = 0; // 88
    virtual int32_t SetcHTCLimit(int32_t celsius, int32_t index) = 0; // 89
    virtual int32_t SetOverclockCPUVoltage(uint32_t vid, int32_t value, int32_t reserved) = 0; // 90
    virtual int32_t EnableOverclocking() = 0; // 91: manual mode on
    virtual int32_t DisableOverclocking(int32_t mode) = 0; // 92: 1 processor manual mode off, 2 graphics
    virtual int32_t SetEDC(uint32_t ma, int32_t index) = 0; // 94
    virtual int32_t SetTDC(uint32_t ma, int32_t index) = 0; // 95
    virtual int32_t SetPPT(uint32_t mw, int32_t index) = 0; // 96
    virtual int32_t SetEDCVDD(uint32_t ma, int32_t index) = 0; // 101
    virtual int32_t SetEDCSOC(uint32_t ma, int32_t index) = 0; // 102
    virtual int32_t SetTDCVDD(uint32_t ma, int32_t index) = 0; // 103
    virtual int32_t SetTDCSOC(uint32_t ma, int32_t index) = 0; // 104
    virtual int32_t SetCurveOptimizerAllCores(int16_t offset) = 0; // 106: 0 clears every core
    virtual int32_t SetCurveOptimizerPerCore(uint16_t ccd, uint16_t core, int16_t offset) = 0; // 107
    virtual int32_t SetGFXCurveOptimizer(uint16_t value) = 0; // 109
    virtual int32_t SetPerCCDFrequencyOptimizer(uint16_t value, uint8_t flag, int32_t ccd) = 0; // 112
    virtual int32_t SetEcoMode(uint16_t preset) = 0; // 116
    virtual int32_t SetAutoOverClockingCPU(int32_t mhz, int32_t index) = 0; // 124
    virtual int32_t SetAutoOverClockingGPU(int32_t mhz, int32_t index) = 0; // 125
    virtual int32_t SetCurveOptimizerPerCcd(uint16_t ccd, int16_t offset) = 0; // 126
    virtual int32_t SetQBXScalarValue(int32_t scalar, int32_t index) = 0; // 127
    virtual int32_t SetCurveShaper(uint16_t row, const std::vector<uint8_t>& values) = 0; // 128
};

class HWPLAT_API IDeviceEnumerator {
public:
    virtual IDevice* GetDevice(int32_t kind, int32_t index) = 0; // 3: null when there is none
    virtual int32_t GetDeviceCount(int32_t kind) = 0; // 5

protected:
    ~IDeviceEnumerator() = default;
};

class HWPLAT_API IPlatform {
public:
    // Loads the machine and its state; true when devices may be enumerated. Safe to call again: every call
    // starts the platform afresh from the machine profile and the system root (devices handed out before
    // stay valid).
    virtual bool Start(int32_t reserved1, int32_t reserved2) = 0; // 0
    virtual void Release() = 0; // 1
    virtual IDeviceEnumerator* GetDeviceEnumerator() = 0; // 2

protected:
    ~IPlatform() = default;
};

// The library's one entry point. Every call returns the same platform.
extern "C" HWPLAT_API IPlatform* GetPlatform();
using GetPlatformFunction = IPlatform* (*)();
