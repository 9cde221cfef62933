import QtQuick
import IxuStyle 1.0
import "../Common/Component"
import "../Common/Dialogs/TreeValue.js" as TreeValue

// The values of a profile to import or export: a hardware row (tick box with the partial mark, and the view
// the values were made in), its groups (each with a tick box) and one row per value with its unit. What
// this PC cannot take is struck through; the import check's word on a value (why it cannot be taken, or
// to which limit it will be adjusted) shows under it.
//   treeModel          list of QmlHardwareData
Column {
    id: view

    property var treeModel: []

    function valueText(value, unit) {
        return TreeValue.withUnit(TreeValue.valueText(value, Qt.locale(), qsTr("On"), qsTr("Off")), unit)
    }

    spacing: 12

    Repeater {
        model: view.treeModel
        delegate: Column {
            id: hardwareRow
            required property var modelData
            readonly property var hardware: modelData
            width: view.width
            spacing: 6

            Item {
                width: parent.width
                height: 28
                CustomCheckBox {
                    id: hardwareTick
                    objectName: "hardwareTick"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: hardwareRow.hardware.bQmlHardwareDataSupported
                    accessibleName: hardwareRow.hardware.strQmlHardwareDataName
                    checked: hardwareRow.hardware.bQmlHardwareDataSelected
                    onToggled: hardwareRow.hardware.bQmlHardwareDataSelected = checked
                    // Some but not all of its groups are ticked.
                    Rectangle {
                        objectName: "partialMark"
                        x: hardwareTick.leftPadding + 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 2
                        color: IxuStyle.white
                        visible: hardwareRow.hardware.bShowPartialHardwareSelected
                    }
                }
                BaseText {
                    id: hardwareName
                    anchors.left: hardwareTick.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - hardwareTick.width - viewMode.width - 16
                    elide: Text.ElideRight
                    bBold: true
                    text: hardwareRow.hardware.strQmlHardwareDataName
                    font.strikeout: !hardwareRow.hardware.bQmlHardwareDataSupported
                }
                BaseText {
                    id: viewMode
                    objectName: "viewMode"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    iTextSize: IxuStyle.textSizeSmall
                    textColor: IxuStyle.lightGrey
                    text: hardwareRow.hardware.strQmlHardwareViewMode
                }
            }

            Repeater {
                model: hardwareRow.hardware.listQmlGroupData
                delegate: Column {
                    id: groupRow
                    required property var modelData
                    readonly property var group: modelData
                    x: 24
                    width: hardwareRow.width - x
                    spacing: 4

                    CustomCheckBox {
                        objectName: "groupTick"
                        text: groupRow.group.strQmlGroupName
                        textColor: groupRow.group.bQmlGroupDataSupported ? IxuStyle.white : IxuStyle.lightGrey
                        checked: groupRow.group.bQmlGroupDataSelected
                        onToggled: groupRow.group.bQmlGroupDataSelected = checked
                    }

                    Repeater {
                        model: groupRow.group.listQmlCompData
                        delegate: Column {
                            id: valueColumn
                            required property var modelData
                            x: 24
                            width: groupRow.width - x
                            spacing: 2
                            Row {
                                id: valueRow
                                readonly property var value: valueColumn.modelData
                                width: parent.width
                                spacing: 8
                                BaseText {
                                    objectName: "valueName"
                                    width: parent.width * 0.6
                                    elide: Text.ElideRight
                                    text: valueRow.value.strQmlCompName
                                    textColor: valueRow.value.bIsQmlCompSupported ? IxuStyle.white : IxuStyle.grey
                                    font.strikeout: !valueRow.value.bIsQmlCompSupported
                                }
                                BaseText {
                                    objectName: "valueText"
                                    width: parent.width * 0.4 - parent.spacing
                                    horizontalAlignment: Text.AlignRight
                                    elide: Text.ElideLeft
                                    text: view.valueText(valueRow.value.valQmlCompDataSelected, valueRow.value.strQmlCompUnit)
                                    textColor: valueRow.value.bIsQmlCompSupported ? IxuStyle.lightGrey : IxuStyle.grey
                                    font.strikeout: !valueRow.value.bIsQmlCompSupported
                                }
                            }
                            BaseText {
                                objectName: "valueNote"
                                width: parent.width
                                wrapMode: Text.Wrap
                                iTextSize: IxuStyle.textSizeSmall
                                textColor: IxuStyle.yellow
                                visible: valueRow.value.bQmlCompDataShowWarningSymbol
                                text: valueRow.value.strQmlCompWarningMessage
                            }
                        }
                    }
                }
            }
        }
    }
}
