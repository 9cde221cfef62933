import QtQuick
import IxuStyle 1.0
import "../../Common/Component"

// The curve shaper's table as the model lays it out: a header row (the corner label over the temperature
// labels, then the five frequency bands) and three temperature rows of offsets. It draws the four kinds of
// cell the model hands out: 3 the corner, 0 a label, 1 an offset to read, 2 an offset to edit.
//   rows            the model's rows (listMetricsRows or listTuningRows)
//   bEditable       editable cells take input
//   strToolTip      the spin boxes' tooltip
//   iLabelWidth (150), iRowHeight (40)
//   signal cellEdited(var cell)   an editable cell took a new value (already written to the cell)
Item {
    id: grid
    objectName: "curveShaperGrid"

    property var rows: []
    property bool bEditable: true
    property string strToolTip: ""
    property int iLabelWidth: 150
    property int iRowHeight: 40
    readonly property real cellWidth: (width - iLabelWidth) / 5

    signal cellEdited(var cell)

    implicitWidth: 900
    implicitHeight: table.implicitHeight

    Column {
        id: table
        width: grid.width

        // The header row's labels are frequency bands; the corner names only the rows.
        BaseText {
            x: grid.iLabelWidth
            width: grid.width - grid.iLabelWidth
            height: 24
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Frequency")
            iTextSize: IxuStyle.textSizeSmall
            textColor: IxuStyle.settingsDescriptionTextColor
        }
        Repeater {
            model: grid.rows
            delegate: Rectangle {
                id: rowItem
                required property var modelData
                required property int index
                readonly property string strRowLabel: {
                    var cells = modelData ? modelData.listCells : []
                    return cells.length > 0 ? cells[0].strLabel : ""
                }
                width: table.width
                height: grid.iRowHeight
                color: index === 0 ? IxuStyle.black32 : (index % 2 === 0 ? IxuStyle.black24 : IxuStyle.black16)
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: IxuStyle.borderGrey
                }

                Row {
                    anchors.fill: parent
                    Repeater {
                        model: rowItem.modelData ? rowItem.modelData.listCells : []
                        delegate: Item {
                            id: slot
                            required property var modelData
                            required property int index
                            readonly property var cell: modelData
                            readonly property int iType: cell ? cell.iCellType : 0
                            objectName: "curveShaperCell"
                            width: index === 0 ? grid.iLabelWidth : grid.cellWidth
                            height: grid.iRowHeight

                            // The corner: what the row labels below it name.
                            Loader {
                                active: slot.iType === 3
                                anchors.verticalCenter: parent.verticalCenter
                                x: 16
                                sourceComponent: BaseText {
                                    text: slot.cell.strLabel
                                    iTextSize: IxuStyle.textSizeSmall
                                    textColor: IxuStyle.settingsDescriptionTextColor
                                }
                            }
                            // A row or column label.
                            Loader {
                                active: slot.iType === 0
                                anchors.verticalCenter: parent.verticalCenter
                                x: slot.index === 0 ? 16 : (parent.width - width) / 2
                                sourceComponent: BaseText {
                                    text: slot.cell.strLabel
                                    bBold: true
                                    iTextSize: IxuStyle.textSizeMedium
                                }
                            }
                            // An offset in force.
                            Loader {
                                active: slot.iType === 1
                                anchors.centerIn: parent
                                sourceComponent: Rectangle {
                                    width: IxuStyle.iSpinBoxWidth
                                    height: IxuStyle.iTextInputHeight
                                    radius: 2
                                    color: IxuStyle.black40
                                    border.width: 1
                                    border.color: IxuStyle.borderGrey
                                    BaseText {
                                        objectName: "curveShaperValue"
                                        anchors.centerIn: parent
                                        text: String(slot.cell.iOffsetMetrics)
                                    }
                                }
                            }
                            // An offset to apply.
                            Loader {
                                active: slot.iType === 2
                                anchors.centerIn: parent
                                sourceComponent: CustomSpinBox {
                                    objectName: "curveShaperSpinBox"
                                    from: slot.cell.iMin
                                    to: slot.cell.iMax
                                    stepSize: slot.cell.iStep
                                    enabled: grid.bEditable
                                    name: rowItem.strRowLabel
                                    toolTipText: grid.strToolTip
                                    accessibleName: rowItem.strRowLabel + " " + slot.index
                                    Binding on value {
                                        value: slot.cell.iOffsetTuning
                                    }
                                    onValueChanged: {
                                        if (value !== slot.cell.iOffsetTuning) {
                                            slot.cell.iOffsetTuning = value
                                            grid.cellEdited(slot.cell)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
