#pragma once

// Component IDs, preference keys and group numbers of the memory page.
namespace memid {

// Groups and the settings the page's rules single out.
constexpr int kDfPStateTable = 8002;
constexpr int kDfPStateData = 8003;
constexpr int kXprfGroup = 8004;
constexpr int kXprfMode = 8005;
constexpr int kXprfProfile = 8006;
constexpr int kXprfModeOff = 8007;
constexpr int kXprfModePersistent = 8008;
constexpr int kXprfModeOnTheFly = 8009;
constexpr int kXprfActivation = 8010;
constexpr int kXprfShowParameters = 8011;
constexpr int kClockGroup = 8012;
constexpr int kClockCouple = 8013;
constexpr int kMemoryClock = 8014;
constexpr int kFabricClock = 8015;
constexpr int kUClockMode = 8016;
constexpr int kUClock = 8017;
constexpr int kVoltageGroup = 8018;
constexpr int kVoltageCouple = 8019;
constexpr int kPmicVdd = 8020;
constexpr int kVddq = 8021;
constexpr int kSocVoltage = 8026;
constexpr int kVddgPerCcd = 8030;
constexpr int kVddgPerIod = 8032;
constexpr int kTimingGroup = 8035;
constexpr int kTcl = 8036;
constexpr int kControllerGroup = 8067;
constexpr int kCmd2t = 8068;
constexpr int kGearDownEn = 8069;
constexpr int kPowerDownEnable = 8073;
constexpr int kDataBusGroup = 8084;
constexpr int kCadTimingGroup = 8091;
constexpr int kCadDriveStrengthGroup = 8095;
constexpr int kVeltoGroup = 8102;
constexpr int kLegacyCompatibilityMode = 7004;

// Group numbers (`iControlIndex`); there is no group 2.
constexpr int kClockIndex = 1;
constexpr int kVoltageIndex = 3;
constexpr int kVeltoIndex = 4;
constexpr int kTimingIndex = 5;
constexpr int kControllerIndex = 6;
constexpr int kDataBusIndex = 7;
constexpr int kCadTimingIndex = 8;
constexpr int kCadDriveStrengthIndex = 9;

// Preferences.json: sections, and the keys that are not a group's preference ID.
constexpr const char* kDashboardSection = "1001";
constexpr const char* kTuningSection = "1002";
constexpr const char* kManualStateSection = "1024";
constexpr int kDfPStateExpandedKey = 1021;
constexpr int kXprfDashboardExpandedKey = 1022;
constexpr int kShowParametersKey = 1023;

// The owner ID of the memory handler's groups and records.
constexpr int kOwnerId = 8000;

// Status of a hardware-layer lookup for an ID it does not handle.
constexpr int kNotHandled = 23;

// Data kinds of an item (`iDataType`).
constexpr int kKindInteger = 1;
constexpr int kKindDecimal = 2;
constexpr int kKindOnOff = 3;

// Overclocking capability bit of memory tuning and memory profiles.
constexpr int kMemoryCapabilityBit = 16;

} // namespace memid
