import QtQuick
import IxuStyle 1.0
import "SpinBoxLogic.js" as Logic

// A setting with a slider: caption (with "?" help and a warning sign) over a slider, a 64-wide entry and
// the unit. The slider cannot pass the limit; a list of allowed values makes it move over their entries.
//   name, unit, strHelpText
//   from, to, stepSize, value       (value changes with the slider and the entry; negative ranges work)
//   toLimit ("" or undefined: none), bLimited
//   dataBuffer, bReadBufferValues   move over the allowed values instead of a range
//   decimalPrecision (0)
//   bShowWarning, strWarningText    the warning sign after the caption and its tooltip
//   signal delayMoved()             the value settled (after a drag pauses, or after an entry)
//   (and the BaseControl conventions; getAutomationName() falls back to "slider")
BaseControl {
    id: control

    property string name: ""
    property string unit: ""
    property string strHelpText: ""
    property real from: 0
    property real to: 100
    property real stepSize: 1
    property real value: 0
    property var toLimit: undefined
    property bool bLimited: toLimit !== undefined && toLimit !== null && toLimit !== ""
    property var dataBuffer: []
    property bool bReadBufferValues: false
    property int decimalPrecision: 0
    property bool bShowWarning: false
    property string strWarningText: ""
    readonly property alias slider: slider
    readonly property alias valueField: field

    signal delayMoved

    // The slider works on list positions when it moves over allowed values.
    function sliderPositionOf(number) {
        return bReadBufferValues ? Math.max(0, Logic.nearestIndex(dataBuffer, number)) : number
    }
    function valueAtSlider() {
        var number = bReadBufferValues ? Number(dataBuffer[Math.round(slider.value)]) : slider.value
        if (!bReadBufferValues && bLimited && number > Number(toLimit))
            number = Number(toLimit)
        return Logic.roundTo(number, decimalPrecision)
    }
    // Puts the handle where the value is, also when the value did not change (a drag held at the limit).
    function syncSlider() {
        slider.value = Qt.binding(function () {
            return control.sliderPositionOf(control.value)
        })
    }

    strAutomationName: name
    strAutomationTooltip: strHelpText
    strAutomationFallback: "slider"
    implicitWidth: 420
    implicitHeight: header.height + 4 + IxuStyle.iTextInputHeight

    contentItem: Column {
        spacing: 4
        SettingCaption {
            id: header
            strName: control.name
            strHelpText: control.strHelpText
            bShowWarning: control.bShowWarning
            strWarningText: control.strWarningText
        }
        Row {
            spacing: 10
            width: parent.width
            CustomSlider {
                id: slider
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - field.width - unitText.width - 2 * parent.spacing
                from: control.bReadBufferValues ? 0 : control.from
                to: control.bReadBufferValues ? Math.max(0, control.dataBuffer.length - 1) : control.to
                stepSize: control.bReadBufferValues ? 1 : control.stepSize
                value: control.sliderPositionOf(control.value)
                bShowBubble: false
                accessibleName: control.accessibleName !== "" ? control.accessibleName : control.name
                onMoved: {
                    control.value = control.valueAtSlider()
                    control.syncSlider()
                }
                onControlTouched: control.controlTouched()
                onDelayMoved: control.delayMoved()
                // The limit as a mark on the track.
                Rectangle {
                    x: slider.leftPadding + (Number(control.toLimit) - slider.from) / (slider.to - slider.from)
                       * slider.availableWidth - width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: 2
                    height: 12
                    color: IxuStyle.yellow
                    visible: control.bLimited && !control.bReadBufferValues && slider.to > slider.from
                }
            }
            SliderValueField {
                id: field
                anchors.verticalCenter: parent.verticalCenter
                value: control.value
                from: control.from
                to: control.to
                stepSize: control.stepSize
                bLimited: control.bLimited
                toLimit: control.toLimit
                decimalPrecision: control.decimalPrecision
                dataBuffer: control.bReadBufferValues ? control.dataBuffer : []
                onValueEntered: number => {
                                    control.controlTouched()
                                    control.value = number
                                    control.delayMoved()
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
