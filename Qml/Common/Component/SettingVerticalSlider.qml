import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "SpinBoxLogic.js" as Logic

// An upright slider with its value above and its caption below (bands of a curve, one per column).
//   name, unit, from, to, stepSize, value, decimalPrecision (0), accentColor (ruby)
//   toLimit ("" or undefined: none), bLimited
//   signal delayMoved()   the value settled after a pause
//   (and the BaseControl conventions; getAutomationName() falls back to "slider")
BaseControl {
    id: control

    property string name: ""
    property string unit: ""
    property real from: 0
    property real to: 100
    property real stepSize: 1
    property real value: 0
    property int decimalPrecision: 0
    property color accentColor: IxuStyle.ruby
    property var toLimit: undefined
    property bool bLimited: toLimit !== undefined && toLimit !== null && toLimit !== ""
    readonly property alias slider: slider

    signal delayMoved

    strAutomationName: name
    strAutomationFallback: "slider"
    implicitWidth: 64
    implicitHeight: 220

    contentItem: Column {
        spacing: 6
        BaseText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: control.value.toFixed(control.decimalPrecision) + (control.unit !== "" ? " " + control.unit : "")
            iTextSize: IxuStyle.textSizeSmall
        }
        Slider {
            id: slider
            anchors.horizontalCenter: parent.horizontalCenter
            height: parent.height - 2 * 20 - 2 * parent.spacing
            width: 24
            orientation: Qt.Vertical
            from: control.from
            to: control.to
            stepSize: control.stepSize
            snapMode: Slider.SnapAlways
            value: control.value
            Accessible.name: control.accessibleName !== "" ? control.accessibleName : control.name
            onPressedChanged: if (pressed) control.controlTouched()
            onMoved: {
                var number = control.bLimited && value > Number(control.toLimit) ? Number(control.toLimit) : value
                control.value = Logic.roundTo(number, control.decimalPrecision)
                value = Qt.binding(function () {
                    return control.value
                })
                delay.restart()
            }
            Timer {
                id: delay
                interval: 300
                onTriggered: control.delayMoved()
            }
            background: Rectangle {
                x: slider.leftPadding + slider.availableWidth / 2 - width / 2
                y: slider.topPadding
                width: 4
                height: slider.availableHeight
                radius: 2
                color: IxuStyle.darkGrey
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: (1 - slider.visualPosition) * parent.height
                    radius: 2
                    color: slider.enabled ? control.accentColor : IxuStyle.grey
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.availableWidth / 2 - width / 2
                y: slider.topPadding + slider.visualPosition * (slider.availableHeight - height)
                width: 14
                height: 14
                radius: 7
                color: slider.pressed ? IxuStyle.lightGrey : IxuStyle.white
                border.color: slider.visualFocus ? control.accentColor : "transparent"
                border.width: 2
            }
        }
        BaseText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: control.width
            horizontalAlignment: Text.AlignHCenter
            text: control.name
            iTextSize: IxuStyle.textSizeSmall
            textColor: IxuStyle.lightGrey
            elide: Text.ElideRight
        }
    }
}
