import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// A radio button in the look, which knows its place in its group.
//   iIndex            its position among the choices (the page compares it with the chosen index)
//   text, checked (of RadioButton), iTextSize, textColor
//   accessibleName, iAutoScrollPageID, bAutoScrollSupported, keyboardFocus, controlTouched(),
//   getAutomationName() ("radiobutton"): as every control
RadioButton {
    id: radio

    property int iIndex: 0
    property int iTextSize: IxuStyle.textSizeRegular
    property color textColor: IxuStyle.white
    property string accessibleName: ""
    property int iAutoScrollPageID: -1
    readonly property bool bAutoScrollSupported: iAutoScrollPageID !== -1
    readonly property bool keyboardFocus: ControlSupport.isKeyboardFocus(activeFocus, focusReason)

    signal controlTouched

    function getAutomationName() {
        return ControlSupport.automationName([accessibleName, text], "radiobutton")
    }

    spacing: 8
    padding: 2
    font.family: IxuStyle.regularFontName
    font.pixelSize: iTextSize
    Accessible.name: accessibleName !== "" ? accessibleName : text
    onPressed: controlTouched()
    onControlTouched: ControlSupport.requestAutoScroll(Window.window, radio, iAutoScrollPageID)

    indicator: Rectangle {
        x: radio.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 16
        implicitHeight: 16
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: radio.checked ? IxuStyle.ruby : (radio.hovered ? IxuStyle.white : IxuStyle.lightGrey)
        opacity: radio.enabled ? 1.0 : IxuStyle.opacityNormal
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: IxuStyle.ruby
            visible: radio.checked
        }
        FocusFrame {
            anchors.margins: -2
            shown: radio.keyboardFocus
            iRadius: 10
        }
    }
    contentItem: BaseText {
        leftPadding: radio.indicator.width + radio.spacing
        text: radio.text
        iTextSize: radio.iTextSize
        textColor: radio.textColor
    }
}
