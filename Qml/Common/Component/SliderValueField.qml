import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "SpinBoxLogic.js" as Logic

// The 64-wide entry beside a setting slider: shows a value and turns a typed one into a value the slider
// can hold (snapped to its step inside its range, held at the limit, or the nearest allowed entry). A number
// typed past an end of the range or past the limit is held there, and a tooltip says why; a text that is
// no number, or a negative number where the range has none, is refused with its reason.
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
        var typedText = text
        var read = Logic.readEntry(typedText, locale, from < 0 || to < 0)
        if (read.refusal !== "") {
            refresh()
            limitTip.refuse(read.refusal, typedText)
            return
        }
        var typed = read.number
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
