.pragma library

// Where a vertical view should scroll so that a component becomes visible. All values are in content
// coordinates: the view shows contentY .. contentY + viewHeight of contentHeight; the component spans
// componentY .. componentY + componentHeight. Returns the new contentY (contentY itself when nothing moves).
function targetContentY(contentY, viewHeight, contentHeight, componentY, componentHeight) {
    if (componentY < contentY) {
        // Above: show it with room of its own height above it, so its heading stays in sight.
        return Math.max(0, componentY - componentHeight)
    }
    var viewBottom = contentY + viewHeight
    if (componentHeight > viewHeight) {
        // It cannot fit: show its top, unless its top is already in view.
        return componentY >= viewBottom ? componentY : contentY
    }
    if (componentY + componentHeight > viewBottom) {
        // Below: its bottom meets the view's bottom.
        return Math.max(0, Math.min(componentY + componentHeight - viewHeight, contentHeight - viewHeight))
    }
    return contentY
}
