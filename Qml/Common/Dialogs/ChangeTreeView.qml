import QtQuick
import IxuStyle 1.0
import "../Component"
import "TreeValue.js" as TreeValue

// The tree of the apply, exception and failure pop-ups: a hardware row, its group rows, and one row per
// change with the value in force, the chosen value and their units.
//   treeModel          list of QmlHardwareData
//   bSelectable        hardware rows carry a tick box (with the partial mark); groups only where they say so
//   bExceptionsOnly    only the rows that broke a rule, each with its message; other hardware and groups hidden
//   bShowMarks         the restart icon and the alert icon (with its text as tooltip) beside a row
Column {
    id: view

    property var treeModel: []
    property bool bSelectable: false
    property bool bExceptionsOnly: false
    property bool bShowMarks: true

    spacing: 12

    function valueText(value) {
        return TreeValue.valueText(value, Qt.locale(), qsTr("On"), qsTr("Off"))
    }
    function withUnit(value, unit) {
        return TreeValue.withUnit(valueText(value), unit)
    }
    function groupHasException(group) {
        for (var i = 0; i < group.listQmlCompData.length; ++i)
            if (group.listQmlCompData[i].bQmlCompDataException)
                return true
        return false
    }

    Repeater {
        model: view.treeModel
        delegate: Column {
            id: hardwareRow
            required property var modelData
            readonly property var hardware: modelData
            width: view.width
            spacing: 6
            visible: !view.bExceptionsOnly || hardware.bQmlHardwareDataException

            Item {
                width: parent.width
                height: 28
                CustomCheckBox {
                    id: hardwareTick
                    objectName: "hardwareTick"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: view.bSelectable
                    text: hardwareRow.hardware.strQmlHardwareDataName
                    font.family: IxuStyle.boldFontName
                    accessibleName: text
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
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !view.bSelectable
                    bBold: true
                    text: hardwareRow.hardware.strQmlHardwareDataName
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
                    visible: !view.bExceptionsOnly || view.groupHasException(group)

                    Item {
                        width: parent.width
                        height: 24
                        CustomCheckBox {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: view.bSelectable && groupRow.group.bIsQmlGroupSelectionVisible
                            text: groupRow.group.strQmlGroupName
                            checked: groupRow.group.bQmlGroupDataSelected
                            onToggled: groupRow.group.bQmlGroupDataSelected = checked
                        }
                        BaseText {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !(view.bSelectable && groupRow.group.bIsQmlGroupSelectionVisible)
                            textColor: IxuStyle.lightGrey
                            text: groupRow.group.strQmlGroupName
                        }
                    }

                    Repeater {
                        model: groupRow.group.listQmlCompData
                        delegate: Item {
                            id: changeRow
                            required property var modelData
                            readonly property var change: modelData
                            x: 16
                            width: groupRow.width - x
                            height: visible ? Math.max(24, exceptionText.visible ? values.height + exceptionText.height + 4 : values.height) : 0
                            visible: !view.bExceptionsOnly || change.bQmlCompDataException

                            Row {
                                id: values
                                width: parent.width
                                spacing: 8
                                // Long names (a curve-shaper band, a memory timing) wrap rather than lose their end.
                                BaseText {
                                    objectName: "changeName"
                                    width: parent.width * 0.42
                                    wrapMode: Text.Wrap
                                    text: changeRow.change.strQmlCompName
                                }
                                BaseText {
                                    width: parent.width * 0.2
                                    horizontalAlignment: Text.AlignRight
                                    textColor: IxuStyle.lightGrey
                                    text: view.withUnit(changeRow.change.valQmlCompDataCurrent, changeRow.change.strQmlCompUnit)
                                }
                                BaseText {
                                    textColor: IxuStyle.lightGrey
                                    text: "\u2192"
                                }
                                BaseText {
                                    width: parent.width * 0.2
                                    text: view.withUnit(changeRow.change.valQmlCompDataSelected, changeRow.change.strQmlCompSelectedUnit)
                                }
                                Image {
                                    objectName: "restartMark"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 16
                                    height: 16
                                    source: "qrc:/Img/restart-icon.png"
                                    visible: view.bShowMarks && changeRow.change.bQmlCompDataRestartReq
                                }
                                Image {
                                    id: alertMark
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 16
                                    height: 16
                                    source: "qrc:/Img/warning-icon-yellow.png"
                                    visible: view.bShowMarks && changeRow.change.bQmlCompDataShowAlertSymbol
                                    HoverHandler {
                                        id: alertHover
                                    }
                                    CustomToolTip {
                                        bTriggered: alertHover.hovered
                                        text: changeRow.change.strQmlCompAlert
                                    }
                                }
                            }
                            BaseText {
                                id: exceptionText
                                anchors.top: values.bottom
                                anchors.topMargin: 4
                                width: parent.width
                                wrapMode: Text.Wrap
                                textColor: IxuStyle.yellow
                                text: changeRow.change.strQmlCompDataException
                                visible: view.bExceptionsOnly
                            }
                        }
                    }
                }
            }
        }
    }
}
