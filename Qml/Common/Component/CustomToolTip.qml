import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "../Animation"
import "TooltipPlacement.js" as Placement
import "ControlSupport.js" as ControlSupport

// The look's tooltip. It opens after the platform's press-and-hold interval while triggered and not empty,
// fades in, and stays inside the window.
//   bTriggered          show it (typically bound to a hover)
//   text                content; bRichText for HTML
//   bIsFilePath         a path: may be 600 wide and wraps anywhere
//   bAtMousePosition    place it at the pointer (pointerX, pointerY in the parent's coordinates)
//                       instead of above the parent
ToolTip {
    id: tip

    property bool bTriggered: false
    property bool bRichText: false
    property bool bIsFilePath: false
    property bool bAtMousePosition: false
    property real pointerX: 0
    property real pointerY: 0

    readonly property var hostWindow: parent ? parent.Window.window : null
    // The window's DPI factor: laid out in 96-DPI pixels like the pages, drawn that much larger from its
    // top-left corner (the pop-up's placement counts with the scaled size from there). 1 in a window
    // without one.
    readonly property real dpiScale: ControlSupport.dpiScale(hostWindow)
    readonly property real windowWidth: hostWindow ? hostWindow.width : 1328
    readonly property real windowHeight: hostWindow ? hostWindow.height : 728
    readonly property real maxWidth: Placement.maxWidth(windowWidth / dpiScale, bIsFilePath)

    delay: Qt.styleHints.mousePressAndHoldInterval
    // A control inside a pop-up that just closed is in no window, though its hover may not have ended.
    visible: bTriggered && text !== "" && hostWindow !== null
    margins: 5
    padding: 8
    transformOrigin: Item.TopLeft
    scale: dpiScale
    width: Math.min(implicitContentWidth + leftPadding + rightPadding, maxWidth)

    // At the pointer the position is worked out in window coordinates and mapped back to the parent.
    function placeAtPointer() {
        if (!parent)
            return
        var pointer = parent.mapToItem(null, pointerX, pointerY)
        var spot = Placement.atPointer(pointer.x, pointer.y, width * dpiScale, height * dpiScale, windowWidth,
                                       windowHeight)
        var local = parent.mapFromItem(null, spot.x, spot.y)
        x = local.x
        y = local.y
    }
    onAboutToShow: if (bAtMousePosition) placeAtPointer()

    contentItem: BaseText {
        text: tip.text
        iTextSize: IxuStyle.textSizeSmall
        textFormat: tip.bRichText ? Text.RichText : Text.PlainText
        wrapMode: tip.bIsFilePath ? Text.WrapAnywhere : Text.Wrap
    }
    background: Rectangle {
        color: IxuStyle.tooltipColor
        border.color: IxuStyle.borderIconRect
        border.width: 1
        radius: 4
    }
    enter: Transition {
        LongOpacityAnimator {
            from: 0
            to: 1
        }
    }
    exit: Transition {
        QuickOpacityAnimator {
            from: 1
            to: 0
        }
    }
}
