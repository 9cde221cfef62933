.pragma library

// The reading rules of the live gauges as pure functions: how much of the dial a value fills and how its
// tooltip reads.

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

// The gauge's tooltip: its description and, in brackets, the first word of its unit ("%" of "% of");
// below, the range where it tells something ("Min: " only when the minimum is not 0), each bound written by
// `numberText` (the program's shortest form of a number).
function tooltipText(description, unit, showRange, minimum, maximum, numberText, minText, maxText) {
    var text = description + " (" + String(unit).split(" ")[0] + ")"
    if (showRange) {
        if (minimum !== 0)
            text += "\n" + minText + numberText(minimum)
        text += "\n" + maxText + numberText(maximum)
    }
    return text
}
