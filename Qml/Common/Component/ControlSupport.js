.pragma library

// Helpers every control of the shared look uses for its accessible name, its keyboard-focus frame, its
// request to be scrolled into view and the scale of the pop-ups it opens.

// The name automation tools address a control by: the first non-empty candidate (accessible name,
// name, tooltip text) with each run of white space turned into "_", else the control's fixed word.
function automationName(candidates, fallback) {
    for (var i = 0; i < candidates.length; ++i) {
        var candidate = candidates[i]
        if (candidate !== undefined && candidate !== null && String(candidate) !== "")
            return String(candidate).replace(/\s+/g, "_")
    }
    return fallback
}

// Only focus that the keyboard moved here draws the focus frame; a click does not.
function isKeyboardFocus(activeFocus, reason) {
    return activeFocus && (reason === Qt.TabFocusReason || reason === Qt.BacktabFocusReason)
}

// Asks the base window to bring `item` into view on the scrollable page `pageId`. False when the control
// belongs to no such page or the window offers no auto-scroll (a control shown outside the program).
function requestAutoScroll(window, item, pageId) {
    if (pageId === -1 || !window || typeof window.autoScrollComponent !== "function")
        return false
    window.autoScrollComponent(item, pageId)
    return true
}

// The value of `role` for one entry of a model a control was given: a list of texts (role ""), a list of
// objects, a ListModel or a C++ model with that role. `model` is the delegate's `model` object.
function roleValue(model, role) {
    if (!model)
        return undefined
    var data = model.modelData
    if (role === "")
        return data !== undefined ? data : model.display
    if (data !== undefined && data !== null && typeof data === "object" && data[role] !== undefined)
        return data[role]
    return model[role]
}

// The DPI factor of the window a pop-up opens in: the pop-up is laid out in 96-DPI pixels like the pages
// and drawn that much larger. 1 without a window, or in one that tells no DPI.
function dpiScale(window) {
    return window && window.dpi !== undefined && window.dpi > 0 ? window.dpi : 1.0
}

// The value of `role` for entry `index` of a model given as a list (of texts or of objects) or as a
// ListModel, read from the model itself; undefined for another kind of model, an index outside it or an
// entry without that role. An entry of a plain list of texts is its own value for the role "".
function entryValue(model, index, role) {
    if (!model || index < 0)
        return undefined
    var entry
    if (typeof model.get === "function" && model.count !== undefined) {
        if (index >= model.count)
            return undefined
        entry = model.get(index)
    } else if (typeof model !== "string" && model.length !== undefined) {
        if (index >= model.length)
            return undefined
        entry = model[index]
    } else {
        return undefined
    }
    if (entry === undefined || entry === null)
        return undefined
    if (typeof entry !== "object")
        return role === "" ? entry : undefined
    return role === "" ? undefined : entry[role]
}
