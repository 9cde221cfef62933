.pragma library

// The reading rules of the live gauges as pure functions: how much of the dial a value fills and how a
// value and its tooltip read.

// The library's answer for a reading it does not have.
var kNoReading = 65535

// The share of the dial, 0 to 1. Over the maximum the dial is full; under the minimum the value is read
// against the maximum alone. A range of no width (a limit not read yet) and a share outside 0..1 (a
// reading under a range that starts above 0) never overdraw the dial.
function fraction(value, minimum, maximum) {
    if (maximum === minimum)
        return 0
    var share
    if (value > maximum)
        share = 1
    else if (value < minimum)
        share = maximum !== 0 ? value / maximum : 0
    else
        share = (value - minimum) / (maximum - minimum)
    if (!isFinite(share))
        return 0
    return Math.max(0, Math.min(1, share))
}

// A number rounded to `decimals` places, without the zeros a rounding leaves at its end, in the locale's
// format (grouping and decimal separator).
function numberText(value, decimals, locale) {
    var rounded = Number(Number(value).toFixed(decimals))
    var places = 0
    var fixed = rounded.toFixed(decimals)
    var point = fixed.indexOf(".")
    if (point !== -1) {
        places = fixed.length - point - 1
        while (places > 0 && fixed.charAt(point + places) === "0")
            --places
    }
    return rounded.toLocaleString(locale, 'f', places)
}

// A gauge's value as it is shown; `noReadingText` for the library's "no reading".
function valueText(value, decimals, locale, noReadingText) {
    if (value === kNoReading)
        return noReadingText
    return numberText(value, decimals, locale)
}

// The gauge's tooltip: its description and, in brackets, the first word of its unit ("%" of "% of");
// below, the range where it tells something ("Min: " only when the minimum is not 0).
function tooltipText(description, unit, showRange, minimum, maximum, locale, minText, maxText) {
    var text = description + " (" + String(unit).split(" ")[0] + ")"
    if (showRange) {
        if (minimum !== 0)
            text += "\n" + minText + numberText(minimum, 3, locale)
        text += "\n" + maxText + numberText(maximum, 3, locale)
    }
    return text
}
