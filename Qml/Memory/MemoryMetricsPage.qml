import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import IXUMemoryModel 1.0
import "../Common/Component"

// The RAM card of the Dashboard: the memory settings in force, group by group, the data-fabric P-states
// with their residency, and the memory profile in force. Every panel opens and closes by its model's
// expanded state, which the model keeps.
Column {
    id: page
    objectName: "memoryMetricsPage"
    width: parent ? parent.width : implicitWidth
    spacing: 16

    property bool bProfilePage: false
    readonly property var card: {
        var cards = CommonModel.hardwareListModel
        var index = CommonModel.iSelectedHardware
        return cards && index >= 0 && index < cards.length ? cards[index] : null
    }
    // Read-outs per row of a group: as many as fit the width.
    readonly property int iColumns: Math.max(1, Math.floor((width - 32 + 16) / (IxuStyle.iKeyControlWidth + 16)))

    MemoryPageHeader {
        width: page.width
        card: page.card
        strCaption: CommonModel.bAppStateStressTest ? qsTr("Stress Test") : qsTr("Current State")
    }

    CustomExpanderButton {
        objectName: "dfPStatePanel"
        width: page.width
        visible: MemDFPStateModel.bDFPStateVisible
        strTitle: MemDFPStateModel.strDFPStateTitle
        bAutoToggle: false
        bExpanded: MemDFPStateModel.bIsDFPStateDashboardExpanded
        onExpandToggled: expanded => MemDFPStateModel.bIsDFPStateDashboardExpanded = expanded

        Column {
            id: table
            width: parent.width
            readonly property real cellWidth: width / 6
            Repeater {
                model: MemDFPStateModel.listAllDFPStateComp
                // A P-state the hardware reported without a fabric clock leaves its row empty.
                delegate: Row {
                    id: stateRow
                    required property var modelData
                    required property int index
                    objectName: "dfPStateRow"
                    visible: modelData !== null
                    Repeater {
                        model: stateRow.modelData ? stateRow.modelData.listDFPStateCompDetails : []
                        delegate: Item {
                            id: cell
                            required property var modelData
                            readonly property bool bBar: !!modelData && modelData.iCellType === 1
                            width: table.cellWidth
                            // A text wraps (a value above its unit) where the column is narrow.
                            height: Math.max(IxuStyle.iKeyControlHeight, bBar ? 0 : label.implicitHeight + 8)
                            CompDFPState {
                                anchors.fill: parent
                                visible: cell.bBar
                                text: cell.modelData ? cell.modelData.strVal : ""
                                progress: cell.modelData ? cell.modelData.dProgressPercentage : 0
                            }
                            BaseText {
                                id: label
                                anchors.centerIn: parent
                                width: parent.width - 2
                                visible: !cell.bBar
                                iTextSize: IxuStyle.textSizeMedium
                                horizontalAlignment: Text.AlignHCenter
                                textFormat: Text.StyledText
                                wrapMode: Text.WordWrap
                                // A cell out of view (a bar cell's label, a page kept hidden) lays nothing out.
                                Binding on text {
                                    when: label.visible
                                    value: label.visible && cell.modelData ? cell.modelData.strVal : ""
                                    restoreMode: Binding.RestoreNone
                                }
                                // The header row and the P-state names are labels.
                                textColor: cell.modelData && cell.modelData.iCellType === 0
                                           ? IxuStyle.settingsDescriptionTextColor : IxuStyle.white
                                bBold: stateRow.index === 0
                            }
                        }
                    }
                }
            }
        }
    }

    CustomExpanderButton {
        objectName: "xprfMetricsPanel"
        width: page.width
        visible: MemoryModel.bXPRFControlVisible
        strTitle: MemoryModel.strMemoryXPRFControlGroupName
        bAutoToggle: false
        bExpanded: MemoryModel.bIsMemoryXPRFDashboardExpanded
        onExpandToggled: expanded => MemoryModel.bIsMemoryXPRFDashboardExpanded = expanded

        Flow {
            width: parent.width
            spacing: 16
            KeyValueControl {
                visible: MemoryModel.bXPRFModeDashboardVisible
                strName: MemoryModel.strXPRFModeTitle
                strValue: MemoryModel.strXPRFModeValue
            }
            KeyValueControl {
                visible: MemoryModel.bXPRFProfileDashboardVisible
                strName: MemoryModel.strXPRFProfileTitle
                strValue: MemoryModel.strXPRFProfileValue
            }
            KeyValueControl {
                visible: MemoryModel.bXPRFProfileActiveDashboardVisible
                strName: MemoryModel.strXPRFProfileActiveTitle
                strValue: MemoryModel.strXPRFProfileActiveValue
            }
        }
    }

    Repeater {
        model: MemoryModel.listAllMemoryControls
        delegate: CustomExpanderButton {
            id: group
            required property var modelData
            objectName: "memoryMetricsGroup"
            width: page.width
            visible: modelData.bMemoryControlMetricsVisible
            strTitle: modelData.strMemoryControlGroupName
            bAutoToggle: false
            bExpanded: modelData.bIsMemoryControlMetricsExpanded
            onExpandToggled: expanded => modelData.bIsMemoryControlMetricsExpanded = expanded

            Flow {
                id: readouts
                width: parent.width
                spacing: 16
                Repeater {
                    model: group.modelData.listMemoryControl
                    delegate: KeyValueControl {
                        id: readout
                        required property var modelData
                        readonly property bool bCouple: modelData.isCoupleModeControl()
                        objectName: "memoryReadout"
                        // A couple switch takes a row of its own where fewer than three read-outs fit. The
                        // others share the row's width, so a long setting name has the room there is.
                        width: bCouple && page.iColumns < 3 ? readouts.width
                                                            : Math.max(IxuStyle.iKeyControlWidth,
                                                                       Math.floor((readouts.width + readouts.spacing)
                                                                                  / page.iColumns) - readouts.spacing)
                        visible: modelData.bMetricsVisible
                        strName: bCouple ? modelData.strCoupleModeDisplayName : modelData.strDisplayName
                        strValue: bCouple ? modelData.strCoupleModeMetricsValue : modelData.strMetricsVal
                        strUnit: bCouple ? "" : modelData.strUnitsMetrics
                        strToolTipNote: !bCouple && modelData.strTooltip !== strName ? modelData.strTooltip : ""
                    }
                }
            }
        }
    }
}
