import QtQuick
import QtQuick.Templates as T
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// Base of the icon and text buttons: the shared control conventions, a caption and a tooltip.
//   displayText          the caption
//   strToolTipText       tooltip ("" for none); iToolTipDelay, bToolTipAtMouse (at the pointer rather than
//                        above the button), bToolTipRichText, bToolTipFilePath
//   accessibleName, iAutoScrollPageID, bAutoScrollSupported, keyboardFocus, getAutomationName(): as every control
//   strAutomationFallback   the fixed automation word ("button")
//   signals mouseEntered(), mouseExit(), controlTouched(); and clicked() etc. of AbstractButton
T.AbstractButton {
    id: button

    property string displayText: ""
    property alias strToolTipText: tip.text
    property alias iToolTipDelay: tip.delay
    property alias bToolTipAtMouse: tip.bAtMousePosition
    property alias bToolTipRichText: tip.bRichText
    property alias bToolTipFilePath: tip.bIsFilePath
    property string accessibleName: ""
    property string strAutomationFallback: "button"
    property int iAutoScrollPageID: -1
    readonly property bool bAutoScrollSupported: iAutoScrollPageID !== -1
    readonly property bool keyboardFocus: ControlSupport.isKeyboardFocus(activeFocus, focusReason)

    signal mouseEntered
    signal mouseExit
    signal controlTouched

    function getAutomationName() {
        return ControlSupport.automationName([accessibleName, displayText, strToolTipText], strAutomationFallback)
    }

    text: displayText
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font.family: IxuStyle.regularFontName
    font.pixelSize: IxuStyle.textSizeRegular
    Accessible.name: accessibleName !== "" ? accessibleName : displayText

    onHoveredChanged: hovered ? mouseEntered() : mouseExit()
    onPressed: controlTouched()
    onControlTouched: ControlSupport.requestAutoScroll(Window.window, button, iAutoScrollPageID)
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    HoverHandler {
        id: hover
    }
    CustomToolTip {
        id: tip
        bTriggered: button.hovered
        pointerX: hover.point.position.x
        pointerY: hover.point.position.y
    }
}
