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
//   takeFocusOnPress()      a control that handles clicks with a MouseArea of its own calls this on press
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

    // A press on the control takes the active focus before the control acts on the click, as a click on a
    // control of Qt's own does: a spin box left with a typed text loses the focus, finishes its edit and has
    // written its value before the handler of this click reads it. A MouseArea of the control's own takes the
    // press from the control, so it must ask for the focus itself. The control itself holds the focus
    // afterwards, not a field inside it: a spin box's arrow takes it from the box's own field. As the focus
    // policy allows: a control that takes no focus by a click leaves the focus where it is.
    function takeFocusOnPress() {
        if ((focusPolicy & Qt.ClickFocus) !== Qt.ClickFocus)
            return false
        forceActiveFocus(Qt.MouseFocusReason)
        return true
    }

    function getAutomationName() {
        return ControlSupport.automationName([accessibleName, strAutomationName, strAutomationTooltip],
                                             strAutomationFallback)
    }

    font.family: IxuStyle.regularFontName
    font.pixelSize: IxuStyle.textSizeRegular
    Accessible.name: accessibleName
    onControlTouched: ControlSupport.requestAutoScroll(Window.window, control, iAutoScrollPageID)
}
