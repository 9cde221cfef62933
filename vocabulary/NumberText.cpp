/*
 * Formats doubles as locale text after clamping the digit count and clearing a negative zero's
 * sign.
 */
#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace NumberText {

QString fixed(double value, int places, const QLocale& locale)
{
    places = std::clamp(places, 0, 9);
    // A reading that rounds to zero reads "0", never "-0".
    const double scale = std::pow(10.0, places);
    // At 2 places, -0.004 scales to 0.4 and rounds to 0, giving "0.00".
    if (std::isfinite(value) && std::round(std::abs(value) * scale) == 0.0)
        value = 0.0;
    return locale.toString(value, 'f', places);
}

QString general(double value, int significant, const QLocale& locale)
{
    significant = std::clamp(significant, 1, 15);
    // Significant digits never round a nonzero value to zero, so an exact comparison suffices.
    if (value == 0.0)
        value = 0.0; // -0 reads "0"
    return locale.toString(value, 'g', significant);
}

} // namespace NumberText
