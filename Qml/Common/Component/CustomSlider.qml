import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// A horizontal slider in the look (accent ruby), with optional dots at its steps and a bubble with the
// value over the handle while it is dragged or hovered. delayMoved() follows the last move after a pause,
// so a page applies a dragged value once rather than at every pixel.
//   from, to, stepSize, value (of Slider), bShowDots (dots at up to 50 steps), bShowBubble, strUnit,
//   iDecimals (bubble precision, 0), accentColor, iDelayInterval (ms, 300)
//   signals delayMoved(); moved() of Slider; and the conventions: accessibleName, iAutoScrollPageID,
//   bAutoScrollSupported, keyboardFocus, controlTouched(), getAutomationName() ("slider")
Slider {
    id: slider

    property bool bShowDots: false
    property bool bShowBubble: true
    property string strUnit: ""
    property int iDecimals: 0
    property color accentColor: IxuStyle.ruby
    property int iDelayInterval: 300
    property string accessibleName: ""
    property int iAutoScrollPageID: -1
    readonly property bool bAutoScrollSupported: iAutoScrollPageID !== -1
    readonly property bool keyboardFocus: ControlSupport.isKeyboardFocus(activeFocus, focusReason)
    readonly property int iStepCount: stepSize > 0 ? Math.round((to - from) / stepSize) : 0

    signal delayMoved
    signal controlTouched

    function getAutomationName() {
        return ControlSupport.automationName([accessibleName], "slider")
    }

    implicitWidth: 200
    implicitHeight: 28
    snapMode: Slider.SnapAlways
    Accessible.name: accessibleName
    onPressedChanged: if (pressed) controlTouched()
    onMoved: delay.restart()
    onControlTouched: ControlSupport.requestAutoScroll(Window.window, slider, iAutoScrollPageID)

    Timer {
        id: delay
        interval: slider.iDelayInterval
        onTriggered: slider.delayMoved()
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
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: slider.enabled ? slider.accentColor : IxuStyle.grey
        }
        Repeater {
            model: slider.bShowDots && slider.iStepCount > 0 && slider.iStepCount <= 50 ? slider.iStepCount + 1 : 0
            delegate: Rectangle {
                required property int index
                x: index / slider.iStepCount * (parent.width - width)
                anchors.verticalCenter: parent.verticalCenter
                width: 4
                height: 4
                radius: 2
                color: IxuStyle.lightGrey
            }
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 14
        height: 14
        radius: 7
        color: slider.pressed ? IxuStyle.lightGrey : IxuStyle.white
        border.color: slider.keyboardFocus ? slider.accentColor : "transparent"
        border.width: 2
        Rectangle {
            id: bubble
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.top
            anchors.bottomMargin: 6
            width: bubbleText.implicitWidth + 12
            height: 20
            radius: 3
            color: IxuStyle.black48
            border.color: IxuStyle.borderIconRect
            visible: slider.bShowBubble && (slider.pressed || slider.hovered)
            BaseText {
                id: bubbleText
                anchors.centerIn: parent
                text: slider.value.toFixed(slider.iDecimals) + (slider.strUnit !== "" ? " " + slider.strUnit : "")
                iTextSize: IxuStyle.textSizeSmall
            }
        }
    }
}
