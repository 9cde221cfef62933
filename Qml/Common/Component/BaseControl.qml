import QtQuick
import QtQuick.Templates as T
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// Base of the controls that are built from plain items: the conventions every control shares.
//   accessibleName          name for accessibility and automation
//   strAutomationName       the control's own name, the second choice for automation (e.g. a caption)
//   strAutomationTooltip    its tooltip text, the third choice
//   strAutomationFallback   the fixed word when all three are empty
//   iAutoScrollPageID       scrollable page the control sits on (-1: none); see CustomFlickableWindow
//   bAutoScrollSupported    iAutoScrollPageID is set
//   keyboardFocus           focus came by Tab or Backtab: the control draws its focus frame
//   controlTouched()        the user touched the control; on a scrollable page this brings it into view
//   getAutomationName()     the automation name, white space runs as "_"
T.Control {
    id: control

    property string accessibleName: ""
    property string strAutomationName: ""
    property string strAutomationTooltip: ""
    property string strAutomationFallback: "control"
    property int iAutoScrollPageID: -1
    readonly property bool bAutoScrollSupported: iAutoScrollPageID !== -1
    // A control whose focus sits in an inner field binds this to that field instead.
    property bool keyboardFocus: ControlSupport.isKeyboardFocus(activeFocus, focusReason)

    signal controlTouched

    function getAutomationName() {
        return ControlSupport.automationName([accessibleName, strAutomationName, strAutomationTooltip],
                                             strAutomationFallback)
    }

    font.family: IxuStyle.regularFontName
    font.pixelSize: IxuStyle.textSizeRegular
    Accessible.name: accessibleName
    onControlTouched: ControlSupport.requestAutoScroll(Window.window, control, iAutoScrollPageID)
}
