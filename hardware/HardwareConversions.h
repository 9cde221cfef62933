#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Unit conversions and status rules at the hardware library's boundary.
namespace hwconv {

// Volts to whole millivolts, truncated toward zero. The product is first taken to whole microvolts so
// that a three-decimal voltage keeps its value although 1.005 is stored as 1.00499999...: 1.005 V gives
// 1005 mV, while 1.0049 V gives 1004 and 0.9999 V gives 999.
int voltsToMillivolts(double volts);

// Watts or amperes to the milliwatts or milliamperes of the library's unsigned 32-bit fields; nothing for
// a negative value or one whose thousandfold the field cannot hold.
std::optional<uint32_t> toMilli(int value);

// Volts to the whole millivolts of a 16-bit field (truncated as above); nothing for NaN, an infinity, a
// negative voltage or one of 65.536 V and more.
std::optional<uint16_t> voltsToMillivolts16(double volts);

// The result of a setter that writes at once and to firmware: status 4 from one side counts as success
// when the other side succeeded, both 4 stay 4, otherwise the immediate failure comes first.
int combineStatus(int immediateStatus, int firmwareStatus);

// The firmware's down-core word: high byte 0x80 + CCD index, low byte the core value's low byte. Older
// processors (type below 14) take 0xFF instead of 0 for "no cores switched off".
uint16_t downCoreWord(int coreValue, uint16_t ccd, int processorType);

// The value formatted as fixed-point text with `decimals` decimals and read back.
double roundToDecimals(double value, int decimals);

// Nearest whole number, halves away from zero.
int roundHalfAway(double value);

// "YYYYMMDD" -> "YYYY/MM/DD": "/" inserted at position 4, then at position 7.
QString firmwareDateText(QString date);

// The decimal factor that turns `minimum` into a whole number: powers of ten up to 10^9.
int decimalScaleFor(double minimum);

// The decimal scale for a described range: the one `minimum` needs, raised further while a non-zero
// step would round to 0 at that scale (only when minimum, maximum and step are all non-zero).
int decimalScaleFor(double minimum, double maximum, double step);

} // namespace hwconv
