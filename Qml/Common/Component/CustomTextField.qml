import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// A one-line entry or read-only field in the look (380 by 28).
//   text, placeholderText, maximumLength, validator, readOnly (of TextField)
//   bShowError       draw the border red (the page shows why)
//   accessibleName, iAutoScrollPageID, bAutoScrollSupported, keyboardFocus, controlTouched(),
//   getAutomationName() ("textfield"): as every control
TextField {
    id: field

    property bool bShowError: false
    property string accessibleName: ""
    property int iAutoScrollPageID: -1
    readonly property bool bAutoScrollSupported: iAutoScrollPageID !== -1
    readonly property bool keyboardFocus: ControlSupport.isKeyboardFocus(activeFocus, focusReason)

    signal controlTouched

    function getAutomationName() {
        return ControlSupport.automationName([accessibleName, placeholderText], "textfield")
    }

    implicitWidth: 380
    implicitHeight: 28
    leftPadding: 8
    rightPadding: 8
    topPadding: 0
    bottomPadding: 0
    selectByMouse: true
    color: enabled ? IxuStyle.white : IxuStyle.grey
    placeholderTextColor: IxuStyle.grey
    selectionColor: IxuStyle.darkRuby
    verticalAlignment: TextInput.AlignVCenter
    font.family: IxuStyle.regularFontName
    font.pixelSize: IxuStyle.textSizeRegular
    Accessible.name: accessibleName !== "" ? accessibleName : placeholderText
    onPressed: controlTouched()
    onTextEdited: controlTouched()
    onControlTouched: ControlSupport.requestAutoScroll(Window.window, field, iAutoScrollPageID)

    background: Rectangle {
        radius: 2
        color: field.readOnly ? IxuStyle.black32 : IxuStyle.black40
        border.width: 1
        border.color: field.bShowError ? IxuStyle.ruby : (field.activeFocus && !field.readOnly ? IxuStyle.orange
                                                                                             : IxuStyle.borderGrey)
        FocusFrame {
            shown: field.keyboardFocus && field.readOnly
            iRadius: 2
        }
    }
}
