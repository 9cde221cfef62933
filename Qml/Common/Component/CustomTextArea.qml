import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// A multi-line entry or read-only text block in the look (descriptions, details), wrapping at words.
//   text, placeholderText, readOnly (of TextArea), iMaxLength (0: any length)
//   accessibleName, iAutoScrollPageID, bAutoScrollSupported, keyboardFocus, controlTouched(),
//   getAutomationName() ("textarea"): as every control
TextArea {
    id: area

    property int iMaxLength: 0
    property string accessibleName: ""
    property int iAutoScrollPageID: -1
    readonly property bool bAutoScrollSupported: iAutoScrollPageID !== -1
    readonly property bool keyboardFocus: ControlSupport.isKeyboardFocus(activeFocus, focusReason)

    signal controlTouched

    function getAutomationName() {
        return ControlSupport.automationName([accessibleName, placeholderText], "textarea")
    }

    implicitWidth: 380
    implicitHeight: Math.max(56, contentHeight + topPadding + bottomPadding)
    padding: 8
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    color: enabled ? IxuStyle.white : IxuStyle.grey
    placeholderTextColor: IxuStyle.grey
    selectionColor: IxuStyle.darkRuby
    font.family: IxuStyle.regularFontName
    font.pixelSize: IxuStyle.textSizeRegular
    Accessible.name: accessibleName !== "" ? accessibleName : placeholderText
    onPressed: controlTouched()
    onControlTouched: ControlSupport.requestAutoScroll(Window.window, area, iAutoScrollPageID)
    // TextArea has no length limit of its own: an edit past it is taken back.
    onTextChanged: if (iMaxLength > 0 && length > iMaxLength) remove(iMaxLength, length)

    background: Rectangle {
        radius: 2
        color: area.readOnly ? IxuStyle.black32 : IxuStyle.black40
        border.width: 1
        border.color: area.activeFocus && !area.readOnly ? IxuStyle.orange : IxuStyle.borderGrey
    }
}
