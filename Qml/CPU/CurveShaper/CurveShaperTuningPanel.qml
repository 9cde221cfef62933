import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import IXUCommonModel 1.0
import "../../Common/Component"
import "../../Common/Component/TuningEdits.js" as Edits

// The curve shaper to apply, on the Workspace and on a saved profile: the ON/OFF switch and the offsets by
// frequency and temperature band, editable while the switch is on and the operating mode allows it.
Item {
    id: panel
    objectName: "curveShaperTuningPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    readonly property bool bProfile: page ? !!page.bProfilePage : false
    visible: CpuCurveShaperModel.bCurveShaperTuningVisible
    implicitHeight: visible ? frame.implicitHeight : 0

    function touched(iConfigID) {
        Edits.reportEdit(CommonModel, Edits.kProcessorCard, iConfigID)
    }

    CustomExpanderButton {
        id: frame
        objectName: "curveShaperTuningFrame"
        width: panel.width
        strTitle: CpuCurveShaperModel.strCurveShaperTitle
        bAutoToggle: false
        bExpanded: panel.bProfile ? CpuCurveShaperModel.bIsCurveShaperProfileExpanded
                                  : CpuCurveShaperModel.bIsCurveShaperTuningExpanded
        accessibleName: panel.bProfile ? "Profile curve shaper" : "Workspace curve shaper"
        onExpandToggled: expanded => {
                             if (panel.bProfile)
                                 CpuCurveShaperModel.bIsCurveShaperProfileExpanded = expanded
                             else
                                 CpuCurveShaperModel.bIsCurveShaperTuningExpanded = expanded
                         }

        Column {
            width: parent.width
            spacing: 12

            Row {
                spacing: 12
                height: IxuStyle.iKeyControlHeight
                BaseText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 150 - 16
                    text: CpuCurveShaperModel.strCurveShaperModeName
                }
                CustomToggle {
                    id: modeSwitch
                    objectName: "curveShaperSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: CpuCurveShaperModel.bTuningCurveShaperEnabled
                    bAutoToggle: false
                    enabled: !CpuCurveShaperModel.bShowCurveShaperAdditionalHelpIcon
                    accessibleName: CpuCurveShaperModel.strCurveShaperModeName
                    onClicked: {
                        CpuCurveShaperModel.bTuningCurveShaperEnabled = !CpuCurveShaperModel.bTuningCurveShaperEnabled
                        panel.touched(CpuCurveShaperModel.iCurveShaperModeConfigID)
                    }
                }
                BaseText {
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: modeSwitch.enabled
                    text: CpuCurveShaperModel.bTuningCurveShaperEnabled ? qsTr("ON") : qsTr("OFF")
                }
                HelpIcon {
                    objectName: "curveShaperHelp"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: CpuCurveShaperModel.bShowCurveShaperAdditionalHelpIcon
                    strHelpText: CpuCurveShaperModel.strCurveShaperAdditionalHelpToolTip
                }
            }
            CurveShaperGrid {
                objectName: "curveShaperTuningGrid"
                width: parent.width
                rows: CpuCurveShaperModel.listTuningRows
                bEditable: CpuCurveShaperModel.bCurveShaperTableEnabled
                strToolTip: qsTr("Offset of this frequency and temperature band")
                onCellEdited: panel.touched(CpuCurveShaperModel.iCurveShaperDataConfigID)
            }
        }
    }
}
