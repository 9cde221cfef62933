import QtQuick
import IxuStyle 1.0
import "SpinBoxLogic.js" as Logic

// A setting with a range: caption over a two-handle slider between an entry for the lower and one for
// the upper value. The handles cannot cross, and neither passes the limit.
//   name, unit, strHelpText, from, to, stepSize, decimalPrecision (0)
//   firstValue, secondValue           the range (they change with the handles and the entries)
//   toLimit ("" or undefined: none), bLimited
//   bShowWarning, strWarningText
//   signals delayFirstMoved(), delaySecondMoved()   a value settled
//   (and the BaseControl conventions; getAutomationName() falls back to "rangeslider")
BaseControl {
    id: control

    property string name: ""
    property string unit: ""
    property string strHelpText: ""
    property real from: 0
    property real to: 100
    property real stepSize: 1
    property int decimalPrecision: 0
    property real firstValue: from
    property real secondValue: to
    property var toLimit: undefined
    property bool bLimited: toLimit !== undefined && toLimit !== null && toLimit !== ""
    property bool bShowWarning: false
    property string strWarningText: ""
    readonly property alias slider: slider

    signal delayFirstMoved
    signal delaySecondMoved

    function held(number) {
        return Logic.roundTo(bLimited && number > Number(toLimit) ? Number(toLimit) : number, decimalPrecision)
    }

    strAutomationName: name
    strAutomationTooltip: strHelpText
    strAutomationFallback: "rangeslider"
    implicitWidth: 480
    implicitHeight: 24 + IxuStyle.iTextInputHeight

    contentItem: Column {
        spacing: 4
        SettingCaption {
            strName: control.name
            strHelpText: control.strHelpText
            bShowWarning: control.bShowWarning
            strWarningText: control.strWarningText
        }
        Row {
            spacing: 10
            width: parent.width
            SliderValueField {
                id: lowField
                anchors.verticalCenter: parent.verticalCenter
                value: control.firstValue
                from: control.from
                to: control.secondValue
                stepSize: control.stepSize
                decimalPrecision: control.decimalPrecision
                onValueEntered: number => {
                                    control.controlTouched()
                                    control.firstValue = number
                                    control.delayFirstMoved()
                                }
            }
            CustomRangeSlider {
                id: slider
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - lowField.width - highField.width - unitText.width - 3 * parent.spacing
                from: control.from
                to: control.to
                stepSize: control.stepSize
                first.value: control.firstValue
                second.value: control.secondValue
                accessibleName: control.accessibleName !== "" ? control.accessibleName : control.name
                first.onMoved: control.firstValue = control.held(first.value)
                second.onMoved: {
                    control.secondValue = control.held(second.value)
                    second.value = Qt.binding(function () {
                        return control.secondValue
                    })
                }
                onControlTouched: control.controlTouched()
                onDelayFirstMoved: control.delayFirstMoved()
                onDelaySecondMoved: control.delaySecondMoved()
            }
            SliderValueField {
                id: highField
                anchors.verticalCenter: parent.verticalCenter
                value: control.secondValue
                from: control.firstValue
                to: control.to
                stepSize: control.stepSize
                bLimited: control.bLimited
                toLimit: control.toLimit
                decimalPrecision: control.decimalPrecision
                onValueEntered: number => {
                                    control.controlTouched()
                                    control.secondValue = number
                                    control.delaySecondMoved()
                                }
            }
            BaseText {
                id: unitText
                anchors.verticalCenter: parent.verticalCenter
                width: control.unit !== "" ? implicitWidth : 0
                text: control.unit
                textColor: IxuStyle.lightGrey
            }
        }
    }
}
