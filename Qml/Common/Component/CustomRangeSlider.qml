import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// A two-handle slider in the look for a range (a lower and an upper value). Each handle reports its own
// delayed move after a pause.
//   from, to, stepSize, first.value, second.value (of RangeSlider), accentColor, iDelayInterval (ms, 300)
//   signals delayFirstMoved(), delaySecondMoved(); and the conventions: accessibleName, iAutoScrollPageID,
//   bAutoScrollSupported, keyboardFocus, controlTouched(), getAutomationName() ("rangeslider")
RangeSlider {
    id: slider

    property color accentColor: IxuStyle.ruby
    property int iDelayInterval: 300
    property string accessibleName: ""
    property int iAutoScrollPageID: -1
    readonly property bool bAutoScrollSupported: iAutoScrollPageID !== -1
    readonly property bool keyboardFocus: ControlSupport.isKeyboardFocus(activeFocus, focusReason)

    signal delayFirstMoved
    signal delaySecondMoved
    signal controlTouched

    function getAutomationName() {
        return ControlSupport.automationName([accessibleName], "rangeslider")
    }

    implicitWidth: 200
    implicitHeight: 28
    snapMode: RangeSlider.SnapAlways
    Accessible.name: accessibleName
    first.onMoved: firstDelay.restart()
    second.onMoved: secondDelay.restart()
    first.onPressedChanged: if (first.pressed) controlTouched()
    second.onPressedChanged: if (second.pressed) controlTouched()
    onControlTouched: ControlSupport.requestAutoScroll(Window.window, slider, iAutoScrollPageID)

    Timer {
        id: firstDelay
        interval: slider.iDelayInterval
        onTriggered: slider.delayFirstMoved()
    }
    Timer {
        id: secondDelay
        interval: slider.iDelayInterval
        onTriggered: slider.delaySecondMoved()
    }

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: IxuStyle.darkGrey
        }
        Rectangle {
            x: slider.first.visualPosition * parent.width
            width: (slider.second.visualPosition - slider.first.visualPosition) * parent.width
            height: parent.height
            radius: 2
            color: slider.enabled ? slider.accentColor : IxuStyle.grey
        }
    }
    first.handle: Rectangle {
        x: slider.leftPadding + slider.first.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 14
        height: 14
        radius: 7
        color: slider.first.pressed ? IxuStyle.lightGrey : IxuStyle.white
        border.color: slider.keyboardFocus ? slider.accentColor : "transparent"
        border.width: 2
    }
    second.handle: Rectangle {
        x: slider.leftPadding + slider.second.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 14
        height: 14
        radius: 7
        color: slider.second.pressed ? IxuStyle.lightGrey : IxuStyle.white
        border.color: slider.keyboardFocus ? slider.accentColor : "transparent"
        border.width: 2
    }
}
