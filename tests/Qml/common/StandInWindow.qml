import QtQuick
import QtQuick.Window

// Stand-in for the program's base window (the native window type and its root page): the properties,
// signals and methods the shared look uses, with a record of the screen-state requests.
Window {
    id: window
    width: 1328
    height: 728
    color: "black"

    // Native side.
    property rect captionRect
    property rect captionButtonRect
    property rect captionLogoRect
    property rect captionOptionRect
    property real dpi: 1.0
    property bool isBlurSupported: true
    property point mousePos
    property bool isPopupOpen: false
    property var screenStates: []
    signal closePopupRequested
    signal closeEventTrigerred

    function isFullScreenOrMaximized() {
        return visibility === Window.Maximized || visibility === Window.FullScreen
    }
    function setScreenState(state) {
        screenStates = screenStates.concat([state])
    }

    // Root page.
    readonly property int iPageSelectedMetrics: 1
    readonly property int iPageSelectedTuning: 2
    readonly property int iPageSelectedSettings: 3
    signal autoScrollComponent(var component, int page)
}
