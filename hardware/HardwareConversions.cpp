/*
 * Turns values between the units, words and texts used by pages and hardware fields. The functions
 * keep no state; those returning an optional refuse what the field cannot hold, so a caller tests
 * the result before writing. Decimal scales are found by repeated multiplication by ten.
 */
#include "HardwareConversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace hwconv {

int voltsToMillivolts(double volts)
{
    const long long microvolts = std::llround(volts * 1e6);
    return static_cast<int>(microvolts / 1000); // integer division truncates toward zero
}

std::optional<uint32_t> toMilli(int value)
{
    // Widened before multiplying, since 3000000 * 1000 already overflows an int. 4294967 is the
    // largest value that passes.
    const long long milli = static_cast<long long>(value) * 1000;
    if (milli < 0 || milli > static_cast<long long>(std::numeric_limits<uint32_t>::max()))
        return std::nullopt;
    return static_cast<uint32_t>(milli);
}

std::optional<uint16_t> voltsToMillivolts16(double volts)
{
    // Checked before the conversion, which has no meaning for these.
    if (!std::isfinite(volts) || volts < 0.0 || volts >= 65.536)
        return std::nullopt;
    const int millivolts = voltsToMillivolts(volts);
    // Still needed after the range check: 65.5359999 V passes it, but rounds to 65536000
    // microvolts and so to 65536 mV, one too many for 16 bits.
    if (millivolts < 0 || millivolts > std::numeric_limits<uint16_t>::max())
        return std::nullopt;
    return static_cast<uint16_t>(millivolts);
}

int combineStatus(int immediateStatus, int firmwareStatus)
{
    if (immediateStatus == 4 && firmwareStatus == 4)
        return 4;
    if ((immediateStatus == 4 && firmwareStatus == 0) || (immediateStatus == 0 && firmwareStatus == 4))
        return 0;
    // Reached by mixed results such as 4 and 7, which give 4, or 0 and 7, which give 7.
    return immediateStatus != 0 ? immediateStatus : firmwareStatus;
}

uint16_t downCoreWord(int coreValue, uint16_t ccd, int processorType)
{
    // CCD 1 gives 0x81; with core value 0 the word is 0x81FF for type 13 and 0x8100 for type 14.
    const unsigned high = (0x80u + ccd) & 0xFFu;
    unsigned low = static_cast<unsigned>(coreValue) & 0xFFu;
    if (processorType < 14 && coreValue == 0)
        low = 0xFF;
    return static_cast<uint16_t>((high << 8) | low);
}

double roundToDecimals(double value, int decimals)
{
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    double rounded = 0.0;
    std::from_chars(text, end, rounded);
    return rounded;
}

int roundHalfAway(double value)
{
    return static_cast<int>(std::llround(value));
}

QString firmwareDateText(QString date)
{
    if (date.size() >= 4)
        date.insert(4, QLatin1Char('/'));
    // Position 7 counts the slash just inserted, so the order matters. Six characters become seven
    // and get both slashes; five get one.
    if (date.size() >= 7)
        date.insert(7, QLatin1Char('/'));
    return date;
}

namespace {
bool hasFraction(double x)
{
    const double whole = std::trunc(x);
    // A relative tolerance of 1e-12 lets a product slightly above a whole number count as whole.
    // Below 1 the whole part is 0, so there a non-zero value has a fraction.
    return std::fabs(x - whole) * 1e12 > std::min(std::fabs(x), std::fabs(whole));
}
} // namespace

int decimalScaleFor(double minimum)
{
    int scale = 1;
    double x = minimum;
    // 0.25 goes to 2.5 and 25, giving 100. The limit is tested before multiplying, so 10^9 is the
    // largest result and fits an int.
    while (hasFraction(x) && scale <= 100000000) {
        scale *= 10;
        x *= 10;
    }
    return scale;
}

int decimalScaleFor(double minimum, double maximum, double step)
{
    int scale = decimalScaleFor(minimum);
    if (minimum == 0.0 || maximum == 0.0 || step == 0.0)
        return scale;
    // Minimum 1 and step 0.02: scales 1 and 10 round the step to 0, 100 makes it 2.
    while (std::llround(scale * std::fabs(step)) == 0 && scale <= 100000000)
        scale *= 10;
    return scale;
}

} // namespace hwconv
