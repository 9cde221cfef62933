import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// A check box in the look: a 16-pixel box with a tick, its caption, and optional icons before and after
// the caption.
//   text, checked (of CheckBox), strLeftIcon, strRightIcon (16), iTextSize, textColor
//   accessibleName, iAutoScrollPageID, bAutoScrollSupported, keyboardFocus, controlTouched(),
//   getAutomationName() ("checkbox"): as every control
CheckBox {
    id: box

    property string strLeftIcon: ""
    property string strRightIcon: ""
    property int iTextSize: IxuStyle.textSizeRegular
    property color textColor: IxuStyle.white
    property string accessibleName: ""
    property int iAutoScrollPageID: -1
    readonly property bool bAutoScrollSupported: iAutoScrollPageID !== -1
    readonly property bool keyboardFocus: ControlSupport.isKeyboardFocus(activeFocus, focusReason)

    signal controlTouched

    function getAutomationName() {
        return ControlSupport.automationName([accessibleName, text], "checkbox")
    }

    spacing: 8
    padding: 2
    font.family: IxuStyle.regularFontName
    font.pixelSize: iTextSize
    Accessible.name: accessibleName !== "" ? accessibleName : text
    onPressed: controlTouched()
    onControlTouched: ControlSupport.requestAutoScroll(Window.window, box, iAutoScrollPageID)

    indicator: Rectangle {
        x: box.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 16
        implicitHeight: 16
        radius: 2
        color: box.checked ? IxuStyle.ruby : "transparent"
        border.width: box.checked ? 0 : 1
        border.color: box.hovered ? IxuStyle.white : IxuStyle.lightGrey
        opacity: box.enabled ? 1.0 : IxuStyle.opacityNormal
        Image {
            anchors.centerIn: parent
            width: 12
            height: 12
            source: "qrc:/Img/check-icon.png"
            visible: box.checked
        }
        FocusFrame {
            anchors.margins: -2
            shown: box.keyboardFocus
            iRadius: 3
        }
    }
    contentItem: Row {
        leftPadding: box.indicator.width + box.spacing
        spacing: 6
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: box.strLeftIcon
            visible: box.strLeftIcon !== ""
        }
        BaseText {
            anchors.verticalCenter: parent.verticalCenter
            text: box.text
            iTextSize: box.iTextSize
            textColor: box.textColor
        }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: box.strRightIcon
            visible: box.strRightIcon !== ""
        }
    }
}
