import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "SpinBoxLogic.js" as Logic

// The 64-wide entry beside a setting slider: shows a value and turns a typed one into a value the slider
// can hold (snapped to its step inside its range, held at the limit, or the nearest allowed entry). A number
// typed past an end of the range or past the limit is held there, and a tooltip says why.
//   value            the value shown
//   from, to, stepSize, bLimited, toLimit, decimalPrecision, dataBuffer (allowed values; [] for none)
//   signal valueEntered(real value)   a finished, valid entry
TextField {
    id: field

    property real value: 0
    property real from: 0
    property real to: 100
    property real stepSize: 1
    property bool bLimited: false
    property var toLimit: undefined
    property int decimalPrecision: 0
    property var dataBuffer: []
    readonly property string decimalSeparator: Logic.decimalSeparator(locale)
    readonly property alias limitToolTip: limitTip

    signal valueEntered(real value)

    function formatted(number) {
        return Number(number).toFixed(decimalPrecision).replace(".", decimalSeparator)
    }
    function refresh() {
        text = formatted(value)
    }
    function commit() {
        var typed = Logic.parseEntry(text, locale)
        if (!acceptableInput || isNaN(typed)) {
            refresh()
            return
        }
        var result = dataBuffer.length > 0
                ? Logic.resolveBufferEdit(dataBuffer, dataBuffer[Logic.nearestIndex(dataBuffer, typed)], typed, value,
                                          false, NaN)
                : Logic.resolveEdit(typed, from, to, stepSize, bLimited, Number(toLimit), decimalPrecision)
        valueEntered(result.value)
        refresh()
        limitTip.explain(result.limit, result.value, Number(toLimit), "BIOS", formatted)
    }

    implicitWidth: 64
    implicitHeight: IxuStyle.iTextInputHeight
    leftPadding: 6
    rightPadding: 6
    topPadding: 0
    bottomPadding: 0
    maximumLength: 8
    selectByMouse: true
    color: enabled ? IxuStyle.white : IxuStyle.grey
    selectionColor: IxuStyle.darkRuby
    horizontalAlignment: TextInput.AlignRight
    verticalAlignment: TextInput.AlignVCenter
    font.family: IxuStyle.regularFontName
    font.pixelSize: IxuStyle.textSizeRegular
    validator: RegularExpressionValidator {
        regularExpression: Logic.decimalPattern(field.decimalSeparator, "", field.from < 0 || field.to < 0)
    }
    background: Rectangle {
        radius: 2
        color: IxuStyle.black40
        border.width: 1
        border.color: field.activeFocus ? IxuStyle.orange : IxuStyle.borderGrey
    }

    onValueChanged: if (!activeFocus) refresh()
    onActiveFocusChanged: if (!activeFocus) commit()
    Keys.onReturnPressed: commit()
    Keys.onEnterPressed: commit()
    Component.onCompleted: refresh()

    LimitToolTip {
        id: limitTip
        y: field.height + 4
    }
}
