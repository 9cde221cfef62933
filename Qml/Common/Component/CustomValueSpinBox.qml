import QtQuick

// CustomSpinBox for decimals (three places by default): varValue and varStepSize are its value and step.
CustomSpinBox {
    id: box

    property alias varValue: box.value
    property alias varStepSize: box.stepSize

    bReadIntegerValue: false
    decimalPrecision: 3
}
