.pragma library

// Helpers every control of the shared look uses for its accessible name, its keyboard-focus frame and
// its request to be scrolled into view.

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
