import QtQuick
import QtQuick.Window
import "../Component/TooltipPlacement.js" as Placement

// A tooltip in a window of its own, for places outside the program's window (a tray or a desktop
// notification): white, black text, at most 400 wide, kept on the available desktop.
//   strText            the text
//   showAt(x, y)       show it at the cursor (screen coordinates); hide() as for any window
Window {
    id: tip

    property string strText: ""

    function showAt(cursorX, cursorY) {
        var spot = Placement.onDesktop(cursorX, cursorY, width, height, Screen.virtualX, Screen.virtualY,
                                       Screen.desktopAvailableWidth, Screen.desktopAvailableHeight)
        x = spot.x
        y = spot.y
        show()
    }

    flags: Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "white"
    width: Math.min(400, label.implicitWidth) + 16
    height: label.implicitHeight + 12

    CustomStyles {
        id: styles
    }
    Text {
        id: label
        x: 8
        y: 6
        width: Math.min(400, implicitWidth)
        text: tip.strText
        color: "black"
        wrapMode: Text.Wrap
        font.family: styles.strFontFamily
        font.pixelSize: styles.iFontSizeSmall
    }
}
