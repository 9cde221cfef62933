.pragma library

// Where tooltips go. Pure functions, so each placement rule can be checked on its own.

// The widest a tooltip may be: 400 (600 for file paths, which do not wrap well), never wider than the
// window less 32.
function maxWidth(windowWidth, isFilePath) {
    return Math.min(isFilePath ? 600 : 400, windowWidth - 32)
}

// A tooltip shown at the pointer (px, py), in window coordinates: 25 right of and below the pointer, so the
// cursor does not hide it; to the left of or above the pointer (10 off) when it would leave the window; and
// never closer than 5 to an edge of the window.
function atPointer(px, py, width, height, windowWidth, windowHeight) {
    var x = px + 25
    if (x + width > windowWidth - 5)
        x = px - 10 - width
    var y = py + 25
    if (y + height > windowHeight - 5)
        y = py - 10 - height
    return {
        "x": clamp(x, 5, windowWidth - 5 - width),
        "y": clamp(y, 5, windowHeight - 5 - height)
    }
}

// The desktop tooltip window at the cursor (cx, cy), in screen coordinates, inside the available desktop
// area (ax, ay, aw, ah): right of and below the cursor; to the left (10 off) or above when it would leave it.
function onDesktop(cx, cy, width, height, ax, ay, aw, ah) {
    var x = cx + 10
    if (x + width > ax + aw)
        x = cx - 10 - width
    var y = cy + 20
    if (y + height > ay + ah)
        y = cy - 10 - height
    return {
        "x": clamp(x, ax, ax + aw - width),
        "y": clamp(y, ay, ay + ah - height)
    }
}

// Lower bound wins when the room is smaller than the tooltip: its top-left corner stays reachable.
function clamp(value, low, high) {
    return Math.max(low, Math.min(value, high))
}
