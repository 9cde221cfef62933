#pragma once

// Records and enumerations that cross the boundary of the hardware-access library. Both sides are built by
// the same compiler, so the packed layouts below are the contract; every size and every offset that a
// caller reads is checked at compile time.

#include <cstddef>
#include <cstdint>

#if defined(__GNUC__)
#define HWPLAT_API __attribute__((visibility("default")))
#else
#define HWPLAT_API
#endif

// Device kinds of the enumerator: exactly one firmware device (index 0), processor devices 0..count-1.
enum HwDeviceKind : int32_t {
    HW_DEVICE_PROCESSOR = 0,
    HW_DEVICE_FIRMWARE = 1,
};

// Which voltage rail the voltage-to-identifier conversion is for.
enum Cmd_ID : int32_t {
    CMD_CORE_VOLTAGE = 0,
    CMD_SOC_VOLTAGE = 1,
    CMD_GFX_VOLTAGE = 2,
};

// Memory interleaving written by the firmware device; read back as the memory-access mode
// (1 "Channel Mode" for channel interleaving, 3 "Die Mode" for die interleaving).
enum MemoryInterleavingMode : int32_t {
    MEM_INTERLEAVE_CHANNEL = 1,
    MEM_INTERLEAVE_DIE = 2,
};

// The clock whose overclocking mode the firmware switches.
enum ClockType : int32_t {
    CLOCK_FCLK = 0,
    CLOCK_UCLK = 1,
    CLOCK_MCLK = 2,
};

// Description of one tunable control or gauge, keyed by the library's component index.
struct ComponentDetails {
    int32_t minimum;
    int32_t maximum;
    int32_t step;
    int32_t values[100];
    uint32_t valueCount; // 0: a range, not a list
    uint8_t isSupported;
    uint8_t isTunable;
    uint8_t reserved0[2];
    int32_t reserved1;
    int32_t currentSetting;
};
static_assert(sizeof(ComponentDetails) == 428);
static_assert(offsetof(ComponentDetails, values) == 12);
static_assert(offsetof(ComponentDetails, valueCount) == 412);
static_assert(offsetof(ComponentDetails, isSupported) == 416);
static_assert(offsetof(ComponentDetails, isTunable) == 417);
static_assert(offsetof(ComponentDetails, reserved1) == 420);
static_assert(offsetof(ComponentDetails, currentSetting) == 424);

// The memory-profile records and the preset record are packed: their fields sit at odd offsets.
#pragma pack(push, 1)

// One memory profile stored on the modules. Voltages in millivolts. The two flags mark the profile the
// firmware has selected, by the mode in force: on the fly or persistent.
struct XprfProfileRecord {
    uint8_t profileNumber; // the index the program names profiles by: 0 or 1
    uint16_t vddMv;
    uint16_t vddqMv;
    uint16_t vppMv;
    uint16_t memClockMhz;
    uint16_t tcl;
    uint16_t trcd;
    uint16_t trp;
    uint16_t tras;
    uint16_t trc;
    uint16_t twr;
    uint16_t trfc;
    uint16_t trfc2;
    uint16_t trfcSb;
    uint8_t onTheFlyActive; // not 0: selected while the on-the-fly mode is in force
    uint8_t persistentActive; // not 0: selected while the persistent mode is in force
    uint8_t extendedPresent; // not 0: the five timings below are valid
    uint16_t trrdL;
    uint16_t tfaw;
    uint16_t twtrL;
    uint16_t twtrS;
    uint16_t trtp;
};
static_assert(sizeof(XprfProfileRecord) == 40);
static_assert(offsetof(XprfProfileRecord, vddMv) == 1);
static_assert(offsetof(XprfProfileRecord, memClockMhz) == 7);
static_assert(offsetof(XprfProfileRecord, tcl) == 9);
static_assert(offsetof(XprfProfileRecord, trfcSb) == 25);
static_assert(offsetof(XprfProfileRecord, onTheFlyActive) == 27);
static_assert(offsetof(XprfProfileRecord, persistentActive) == 28);
static_assert(offsetof(XprfProfileRecord, extendedPresent) == 29);
static_assert(offsetof(XprfProfileRecord, trrdL) == 30);
static_assert(offsetof(XprfProfileRecord, trtp) == 38);

// The board maker's overclocking profile. A voltage or timing of 0, or a termination code of 0xFF, is unset.
// Its flags mean what the module profile's do.
struct OppProfileRecord {
    uint8_t profileNumber; // always 2: the board profile's index
    uint16_t vddMv;
    uint16_t vddqMv;
    uint16_t vppMv;
    uint16_t memClockMhz;
    uint8_t tcl;
    uint8_t trcd;
    uint8_t trp;
    uint8_t tras;
    uint8_t trc;
    uint8_t twr;
    uint16_t trfc;
    uint16_t trfc2;
    uint16_t trfcSb;
    uint8_t rttNomWr;
    uint8_t rttNomRd;
    uint8_t rttWr;
    uint8_t rttPark;
    uint8_t rttParkDqs;
    uint8_t dramDataDriveStrengthPullUp;
    uint8_t dramDataDriveStrengthPullDown;
    uint8_t procOdtPullUp;
    uint8_t procOdtPullDown;
    uint8_t procDataDriveStrengthPullUp;
    uint8_t procDataDriveStrengthPullDown;
    uint8_t onTheFlyActive;
    uint8_t persistentActive;
};
static_assert(sizeof(OppProfileRecord) == 34);
static_assert(offsetof(OppProfileRecord, memClockMhz) == 7);
static_assert(offsetof(OppProfileRecord, tcl) == 9);
static_assert(offsetof(OppProfileRecord, trfc) == 15);
static_assert(offsetof(OppProfileRecord, trfcSb) == 19);
static_assert(offsetof(OppProfileRecord, rttNomWr) == 21);
static_assert(offsetof(OppProfileRecord, procDataDriveStrengthPullDown) == 31);
static_assert(offsetof(OppProfileRecord, onTheFlyActive) == 32);
static_assert(offsetof(OppProfileRecord, persistentActive) == 33);

// Power-limit set of one preset (the eco presets: kind 1 = 65 W, kind 2 = 105 W), in mW and mA.
struct Pstate {
    uint16_t kind;
    uint32_t pptMw;
    uint32_t edcMa;
    uint32_t tdcMa;
};
static_assert(sizeof(Pstate) == 14);
static_assert(offsetof(Pstate, pptMw) == 2);
static_assert(offsetof(Pstate, edcMa) == 6);
static_assert(offsetof(Pstate, tdcMa) == 10);
using EcoPresetRecord = Pstate;

#pragma pack(pop)

// One data-fabric P-state.
struct DfPStateEntry {
    float residencyPercent;
    float fabricClockMhz;
    float uClockMhz;
    float memClockMhz;
    float socVoltageV;
};
static_assert(sizeof(DfPStateEntry) == 20);

// Pair of CLDO VDDG voltages of one CCD.
struct VddgPair {
    float vddgCcdV;
    float vddgIodV;
};
static_assert(sizeof(VddgPair) == 8);

// An array owned by the library, as three pointers. Valid until the next live-data read or the release of
// the platform; the caller copies out of it and never frees it.
template <typename T> struct HwArray {
    const T* begin;
    const T* end;
    const T* capacity;
    std::size_t size() const { return begin ? static_cast<std::size_t>(end - begin) : 0; }
};
static_assert(sizeof(HwArray<float>) == 24);

// Indexes of the 48 floats of the power-monitor record. Limits in W or A, clocks in MHz, voltages in V.
enum PowerMonitorIndex : int {
    PM_PPT_LIMIT = 0,
    PM_PPT_VALUE = 1,
    PM_PPT_CEILING = 2,
    PM_TDC_LIMIT = 3,
    PM_TDC_VALUE = 4,
    PM_TDC1_VALUE = 5,
    PM_SOC_TDC_LIMIT = 6,
    PM_SOC_TDC_VALUE = 7,
    PM_TDC_CEILING = 8,
    PM_THM_LIMIT_AUX = 9,
    PM_THM_VALUE = 10,
    PM_FIT_VALUE = 11,
    PM_EDC_LIMIT = 12,
    PM_EDC_VALUE = 13,
    PM_EDC1_VALUE = 14,
    PM_EDC_CEILING = 15,
    PM_SOC_EDC_VALUE = 16,
    PM_SOC_EDC_LIMIT = 17,
    PM_CORE_POWER = 18,
    PM_PEAK_CLOCK = 19,
    PM_AVG_CLOCK = 20,
    PM_THERMAL_LIMIT = 21,
    PM_GFX_CLOCK = 22,
    PM_GFX_BUSY = 23,
    PM_FABRIC_CLOCK = 24,
    PM_MEM_CLOCK = 25,
    PM_CPU_REF_CLOCK = 26,
    PM_CPU_MAX_CLOCK = 27,
    PM_GFX_REF_CLOCK = 28,
    PM_GFX_MAX_CLOCK = 29,
    PM_VDDIO_MEM = 30,
    PM_CLDO_VDDP = 31,
    PM_CLDO_VDDG = 32,
    PM_CPU_POWER = 33,
    PM_SOC_POWER = 34,
    PM_SOC_EDC_CEILING = 35,
    PM_SOC_TDC_CEILING = 36,
    PM_SOC_VOLTAGE = 37,
    PM_CORE_VOLTAGE = 38,
    PM_IO_CLOCK = 39,
    PM_U_CLOCK = 40,
    PM_SPEC_PPT = 41,
    PM_SPEC_SOC_TDC = 42,
    PM_SPEC_TDC = 43,
    PM_SPEC_SOC_EDC = 44,
    PM_SPEC_EDC = 45,
    PM_PACKAGE_TEMP = 46,
    PM_GFX_VOLTAGE = 47, // the graphics rail in force
    PM_COUNT = 48,
};

struct PowerMonitorRecord {
    float values[PM_COUNT];
};
static_assert(sizeof(PowerMonitorRecord) == 192);

// Operating-mode word (offset 192 of the live data).
enum OcModeBits : uint32_t {
    OC_MODE_DEFAULT = 1u << 0,
    OC_MODE_MANUAL = 1u << 1,
    OC_MODE_QBX = 1u << 2,
    OC_MODE_QBX_ADVANCED = 1u << 3,
    OC_MODE_ECO_MASK = 3u << 4, // 1 = 65 W preset, 2 = 105 W preset
    OC_MODE_SPEC = 1u << 6,
};

// Everything one live-data read delivers.
struct LiveDataBlock {
    PowerMonitorRecord powerMonitor;
    uint32_t ocModeWord;
    uint32_t reserved0;
    // Entries of the three per-core arrays: one per core slot (CCD index x cores per CCD + core), so a
    // core's readings stay at its physical index; a slot without a running core reads 0.
    int32_t perCoreCount;
    int32_t reserved1;
    const double* effectiveFrequencyMhz;
    const uint8_t* coreActive;
    const double* currentFrequencyMhz;
    uint64_t reserved2;
    HwArray<VddgPair> vddgPerCcd;
    HwArray<uint32_t> ccdFrequencyOptimizer;
    double coreVoltageV;
    double coreVoltage1V;
    double vddcrSocV;
    double coreTemperatureC;
    double avgCoreVoltageV;
    double avgCoreVoltage1V;
    double corePeakSpeedMhz;
    double vddMiscV;
    double cpuTelemetryVoltage0V;
    double cpuTelemetryVoltage1V;
    double socTelemetryVoltageV;
    HwArray<DfPStateEntry> dfPstates;
};
static_assert(sizeof(LiveDataBlock) == 400);
static_assert(offsetof(LiveDataBlock, ocModeWord) == 192);
static_assert(offsetof(LiveDataBlock, perCoreCount) == 200);
static_assert(offsetof(LiveDataBlock, effectiveFrequencyMhz) == 208);
static_assert(offsetof(LiveDataBlock, coreActive) == 216);
static_assert(offsetof(LiveDataBlock, currentFrequencyMhz) == 224);
static_assert(offsetof(LiveDataBlock, vddgPerCcd) == 240);
static_assert(offsetof(LiveDataBlock, ccdFrequencyOptimizer) == 264);
static_assert(offsetof(LiveDataBlock, coreVoltageV) == 288);
static_assert(offsetof(LiveDataBlock, vddcrSocV) == 304);
static_assert(offsetof(LiveDataBlock, coreTemperatureC) == 312);
static_assert(offsetof(LiveDataBlock, corePeakSpeedMhz) == 336);
static_assert(offsetof(LiveDataBlock, vddMiscV) == 344);
static_assert(offsetof(LiveDataBlock, socTelemetryVoltageV) == 368);
static_assert(offsetof(LiveDataBlock, dfPstates) == 376);

// Board limits of the boost-overdrive feature (firmware 29). Raw layout depends on the family (see callers).
struct QbxLimitsRaw {
    uint32_t first;
    uint32_t second;
    uint32_t third;
};
static_assert(sizeof(QbxLimitsRaw) == 12);

// Firmware limits of the processor (firmware 24).
struct CpuBiosLimits {
    uint32_t ocLock; // the first (lowest) byte is 0 when the firmware allows overclocking
    int32_t coreSpeedLimitMhz;
    int32_t voltageLimitMv;
};
static_assert(sizeof(CpuBiosLimits) == 12);

// Firmware limits of the graphics part (firmware 69). A limit of 0 means the firmware sets none.
struct ApuBiosLimits {
    uint16_t lock; // not read by the program
    uint16_t voltageLimitMv;
    uint16_t clockLimitMhz;
};
static_assert(sizeof(ApuBiosLimits) == 6);

// Memory/eco mode record (firmware 65): byte 0 memory-mode flag (eco on for older parts), byte 1 eco tunable.
struct MemoryModeRecord {
    uint8_t modeFlag;
    uint8_t ecoTunable;
};
static_assert(sizeof(MemoryModeRecord) == 2);

// Overclocking fuse record (firmware 160).
struct OcFuseRecord {
    uint8_t fused;
    uint8_t accepted;
};
static_assert(sizeof(OcFuseRecord) == 2);

// Stock frequency identifier (processor 51): fid is the first word.
struct StockFidRecord {
    uint32_t fid;
    uint32_t did;
    uint32_t vid;
    uint32_t reserved[3];
};
static_assert(sizeof(StockFidRecord) == 24);

// Eight limits of the extreme-cooling mode (processor 119), in thousandths.
struct Ln2LimitRecord {
    uint16_t limits[8];
};
static_assert(sizeof(Ln2LimitRecord) == 16);

// Core-number record (processor 120): the eight signed 16-bit values at bytes 2..17 are a core list.
struct CoreNumberRecord {
    uint16_t kind;
    int16_t cores[8];
    uint8_t reserved[16];
};
static_assert(sizeof(CoreNumberRecord) == 34);
static_assert(offsetof(CoreNumberRecord, cores) == 2);

// Memory-timing snapshot of older processors (firmware 64): 85 bytes read at start-up.
struct MemoryTimingSnapshot {
    uint8_t bytes[85];
};
static_assert(sizeof(MemoryTimingSnapshot) == 85);
