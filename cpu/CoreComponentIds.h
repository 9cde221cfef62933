#pragma once

// Component IDs of the cores and core-voltage panels, and the few of other areas the cores handler reads.
namespace coreid {

inline constexpr int kCoresGroup = 5001;
inline constexpr int kCoreSync = 5002;
inline constexpr int kAllCoresSpeed = 5003; // MHz
inline constexpr int kCcdParking = 5004;
inline constexpr int kActiveCcdMode = 5005;
inline constexpr int kActiveCcdCombination = 5006;
inline constexpr int kCoreSpeed = 5007; // MHz, one core
inline constexpr int kCoreParking = 5008;
inline constexpr int kVoltageGroup = 5010;
inline constexpr int kTargetVoltage = 5011; // volts
inline constexpr int kTargetVoltage0 = 5012;
inline constexpr int kTargetVoltage1 = 5013;
inline constexpr int kPeakVoltage = 5014;
inline constexpr int kPeakVoltage0 = 5015;
inline constexpr int kPeakVoltage1 = 5016;
inline constexpr int kAverageVoltage = 5017;
inline constexpr int kAverageVoltage0 = 5018;
inline constexpr int kAverageVoltage1 = 5019;

inline constexpr int kOperatingModeWord = 3002;
inline constexpr int kManualMode = 3008;
inline constexpr int kAdditionalSection = 7000;
inline constexpr int kLegacyCompatibilityMode = 7004;
// The positions of the legacy compatibility mode's switch: off and on. The library takes any other number
// as on, so a file's value is one of these or none.
inline constexpr bool isLegacyCompatibilityChoice(int value)
{
    return value == 0 || value == 1;
}

// View-state records of the panels (profile records and preference keys).
inline constexpr int kCoresExpanded = 1013;
inline constexpr int kViewSelection = 1015;
inline constexpr int kRankingMode = 1016;
inline constexpr int kScrollable = 1017;
inline constexpr int kVoltageExpanded = 1018;

} // namespace coreid
