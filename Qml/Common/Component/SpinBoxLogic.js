.pragma library

// The entry rules of the numeric spin boxes as pure functions: what a typed text may be, which value a
// finished edit or a step gives, and when a limit was hit. `limit` in the results is "" (none), "low"
// (held at the lowest value the box takes), "high" (held at `toLimit`) or "top" (held at the highest value
// of the box's range). A typed number is never refused for its size: past an end it is held there, and
// the box says why. A text that is no number, or a negative one where the box takes none, is refused:
// the box keeps its value and says why (readEntry).

// The locale's decimal separator: the character between 1 and 3 in its rendering of 1.3.
function decimalSeparator(locale) {
    return Number(1.3).toLocaleString(locale, 'f', 1).charAt(1)
}

// The locale's group separator: what stands between 1 and 000 in its rendering of 1000 ("" for none).
function groupSeparator(locale) {
    var text = Number(1000).toLocaleString(locale, 'f', 0)
    return text.length > 4 ? text.substr(1, text.length - 4) : ""
}

function escaped(text) {
    return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")
}

// A number as a person may type it: digits, grouped in threes by the locale's separator or not at all,
// with one optional fraction part after the locale's decimal separator, and an optional minus. The whole
// part may be left out before a fraction (.9), and the fraction's digits after the separator (4100.), which
// a field cut at its length may leave. A box of whole numbers takes a fraction too: the finished edit rounds
// it to the nearest step.
function numberPattern(separator, groupSep) {
    var whole = groupSep !== "" ? "(\\d+|\\d{1,3}(" + escaped(groupSep) + "\\d{3})+)" : "\\d+"
    if (separator === "")
        return new RegExp("^-?" + whole + "$")
    var sep = escaped(separator)
    return new RegExp("^-?(" + whole + "(" + sep + "\\d*)?|" + sep + "\\d+)$")
}

// The number a text stands for, with or without the locale's grouping; NaN for a text that is none.
function parseEntry(text, locale) {
    try {
        return Number.fromLocaleString(locale, text)
    } catch (e) {
        return NaN
    }
}

// What a finished text is: `number` the number it reads as, or NaN with `refusal` saying why it is not
// taken: "empty" (nothing typed), "nan" (no number: letters, a second separator, a grouping cut short) or
// "negative" (a number below zero in an entry that takes none). The field lets every key through and the
// whole text is judged here, so nothing the person typed is dropped at its key and the rest taken as a
// number they never typed (-800 read as 800, 41a as 41).
function readEntry(text, locale, allowNegative) {
    var trimmed = String(text).trim()
    if (trimmed === "")
        return { "number": NaN, "refusal": "empty" }
    var pattern = numberPattern(decimalSeparator(locale), groupSeparator(locale))
    var number = pattern.test(trimmed) ? parseEntry(trimmed, locale) : NaN
    if (isNaN(number))
        return { "number": NaN, "refusal": "nan" }
    if (number < 0 && !allowNegative)
        return { "number": NaN, "refusal": "negative" }
    return { "number": number, "refusal": "" }
}

// Removes the binary noise of step arithmetic (0.8 + 3 * 0.1).
function roundTo(value, precision) {
    var factor = Math.pow(10, precision)
    return Math.round(value * factor) / factor
}

// The nearest step from `from`; a zero step keeps the value as typed.
function snap(input, from, step) {
    if (step === 0)
        return input
    return from + Math.round((input - from) / step) * step
}

// A value brought inside from..to: below `from` it is `from`, above `to` the last step that lies inside.
function fitInside(value, from, to, step) {
    if (value < from)
        return from
    if (value > to) {
        if (step <= 0)
            return to
        return from + Math.floor((to - from) / step + 1e-9) * step
    }
    return value
}

// The value of a finished, valid edit: the nearest step from `from`. A snapped value below `from` is held
// at `from`; one above the limit (a limit at or below `to`), or a number typed above `to`, is held at the
// limit; without such a limit, a number typed above `to` is held at the last step inside the range. Each
// is reported. A number within the range whose nearest step lies beyond `to` lands on the last step inside.
function resolveEdit(input, from, to, step, limited, toLimit, precision) {
    var snapped = roundTo(snap(input, from, step), precision)
    if (snapped < from)
        return { "value": from, "limit": "low" }
    if (limited && toLimit <= to && (snapped > toLimit || input > to))
        return { "value": toLimit, "limit": "high" }
    var inside = roundTo(fitInside(snapped, from, to, step), precision)
    return { "value": inside, "limit": input > to ? "top" : "" }
}

// One step up or down. A step that would leave from..to does nothing; upward, a step beyond the limit
// stops at the limit and reports it.
function stepValue(value, direction, from, to, step, limited, toLimit, precision) {
    var next = roundTo(value + direction * step, precision)
    if (next < from || next > to)
        return { "value": value, "limit": "" }
    if (direction > 0 && limited && next > toLimit)
        return { "value": toLimit, "limit": "high" }
    return { "value": next, "limit": "" }
}

// Index of the buffer entry nearest to `value` (the first of equals); -1 for an empty buffer.
function nearestIndex(buffer, value) {
    var best = -1
    for (var i = 0; i < buffer.length; ++i) {
        if (best === -1 || Math.abs(Number(buffer[i]) - value) < Math.abs(Number(buffer[best]) - value))
            best = i
    }
    return best
}

// The entry one place up or down a list of allowed values, from the entry nearest `value`; at either end
// the value stays. A list in reverse order runs from high to low, so up moves towards its start.
function bufferStep(buffer, value, direction, reverse) {
    var index = nearestIndex(buffer, value)
    if (index === -1)
        return value
    var next = index + (reverse ? -direction : direction)
    if (next < 0 || next >= buffer.length)
        return value
    return buffer[next]
}

// Whether a number lies above the limit. Entries of a decimal list are whole units divided down (1300 / 1000),
// so a hair above the limit is the limit itself.
function aboveLimit(number, toLimit) {
    return Number(number) > toLimit + 1e-9
}

// The highest entry of a list of allowed values that is not above the limit, in a list of either order;
// undefined when every entry is above it.
function highestWithin(buffer, toLimit) {
    var best
    for (var i = 0; i < buffer.length; ++i) {
        if (!aboveLimit(buffer[i], toLimit) && (best === undefined || Number(buffer[i]) > Number(best)))
            best = buffer[i]
    }
    return best
}

// A list entry held to the limit. An entry above it, or one asked for with a number above it (`beyond`),
// gives way to the highest entry not above the limit and reports "high"; with no entry within the limit
// the value stays `current`. Without a limit the entry is taken as it is.
function holdEntry(buffer, entry, current, limited, toLimit, beyond) {
    if (!limited || (!beyond && !aboveLimit(entry, toLimit)))
        return { "value": Number(entry), "limit": "" }
    var within = highestWithin(buffer, toLimit)
    return { "value": Number(within === undefined ? current : within), "limit": "high" }
}

// The value of a finished edit of a box with a list: `entry` is the entry picked for the typed text,
// `typed` the number typed (NaN for a text that only names an entry). A typed number above the limit is
// refused even where its nearest entry is not above it, so the tooltip tells why the entry is not higher;
// one below the lowest entry, or above the highest without a limit, is held at that entry and reported.
function resolveBufferEdit(buffer, entry, typed, current, limited, toLimit) {
    if (limited && !isNaN(typed) && aboveLimit(typed, toLimit))
        return holdEntry(buffer, entry, current, limited, toLimit, true)
    var held = holdEntry(buffer, entry, current, limited, toLimit, false)
    if (held.limit === "" && !isNaN(typed) && buffer.length > 0) {
        if (typed < lowestEntry(buffer) - 1e-9)
            held.limit = "low"
        else if (aboveLimit(typed, highestEntry(buffer)))
            held.limit = "top"
    }
    return held
}

function lowestEntry(buffer) {
    return Math.min.apply(null, buffer.map(Number))
}
function highestEntry(buffer) {
    return Math.max.apply(null, buffer.map(Number))
}

// One step along a list of allowed values. Upward, an entry above the limit stops at the highest entry not
// above it (the value itself at the limit) and reports the limit; downward, and at either end of the list,
// as bufferStep.
function bufferStepValue(buffer, value, direction, reverse, limited, toLimit) {
    var next = bufferStep(buffer, value, direction, reverse)
    if (direction < 0)
        return { "value": Number(next), "limit": "" }
    return holdEntry(buffer, next, value, limited, toLimit, false)
}
