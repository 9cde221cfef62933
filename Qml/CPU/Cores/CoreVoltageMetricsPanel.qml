import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import "../../Common/Component"

// Peak and average core voltages in force, per rail where the processor has two.
Item {
    id: panel
    objectName: "coreVoltageMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    implicitHeight: frame.implicitHeight

    CustomExpanderButton {
        id: frame
        width: panel.width
        strTitle: CoreModel.strVoltageGroupName
        bAutoToggle: false
        bExpanded: CoreModel.bIsVoltageControlMetricsExpanded
        accessibleName: "Dashboard core voltage"
        onExpandToggled: expanded => CoreModel.bIsVoltageControlMetricsExpanded = expanded

        Flow {
            width: parent.width
            spacing: 16
            KeyValueControl {
                visible: CoreModel.bPCVVisible
                strName: CoreModel.strPCVName
                strValue: CoreModel.strPCVValueText
                strUnit: CoreModel.strPCVUnits
            }
            KeyValueControl {
                visible: CoreModel.bACVVisible
                strName: CoreModel.strACVName
                strValue: CoreModel.strACVValueText
                strUnit: CoreModel.strACVUnits
            }
            KeyValueControl {
                visible: !CoreModel.bPCVVisible && CoreModel.bPCV0Visible
                strName: CoreModel.strPCV0Name
                strValue: CoreModel.strPCV0ValueText
                strUnit: CoreModel.strPCVUnits
            }
            KeyValueControl {
                visible: !CoreModel.bPCVVisible && CoreModel.bACV0Visible
                strName: CoreModel.strACV0Name
                strValue: CoreModel.strACV0ValueText
                strUnit: CoreModel.strACVUnits
            }
            KeyValueControl {
                visible: !CoreModel.bPCVVisible && CoreModel.bPCV1Visible
                strName: CoreModel.strPCV1Name
                strValue: CoreModel.strPCV1ValueText
                strUnit: CoreModel.strPCVUnits
            }
            KeyValueControl {
                visible: !CoreModel.bPCVVisible && CoreModel.bACV1Visible
                strName: CoreModel.strACV1Name
                strValue: CoreModel.strACV1ValueText
                strUnit: CoreModel.strACVUnits
            }
        }
    }
}
