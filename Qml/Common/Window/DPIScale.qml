import QtQuick

// Scales everything inside it by the window's DPI factor: pages are laid out in 96-DPI pixels and drawn
// at the monitor's density. Sits at the window's origin with no margin.
//   window    the base window (its width, height and dpi)
//   dpi       the factor (the window's dpi, 1 without one)
Item {
    property var window: null
    property real dpi: window && window.dpi !== undefined && window.dpi > 0 ? window.dpi : 1.0

    x: 0
    y: 0
    transformOrigin: Item.TopLeft
    scale: dpi
    width: window ? window.width / dpi : 0
    height: window ? window.height / dpi : 0
}
