.pragma library

// A value of the pop-up trees as the user reads it: numbers in the locale's form with their own decimals,
// switches as On/Off, text as it is.
function valueText(value, locale, onText, offText) {
    if (value === undefined || value === null)
        return ""
    if (typeof value === "number") {
        var parts = String(value).split(".")
        return value.toLocaleString(locale, 'f', parts.length > 1 ? parts[1].length : 0)
    }
    if (typeof value === "boolean")
        return value ? onText : offText
    return String(value)
}

function withUnit(text, unit) {
    return unit !== "" && text !== "" ? text + " " + unit : text
}
