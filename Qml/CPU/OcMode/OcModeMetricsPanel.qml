import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import "qrc:/Qml/Common/Component"

// The operating mode in force ("Control Mode") and the values of its controls, on the Dashboard.
CustomExpanderButton {
    id: panel
    objectName: "ocModeMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null

    visible: OcModel.bIsOcModeSupported
    strTitle: OcModel.strOCModeNameDashboard
    bAutoToggle: false
    bExpanded: OcModel.bIsOcModeControlMetricsExpanded
    onExpandToggled: expanded => OcModel.bIsOcModeControlMetricsExpanded = expanded

    Column {
        width: parent ? parent.width : 0

        KeyValueControl {
            objectName: "ocModeInForce"
            width: parent.width
            strName: qsTr("Mode")
            strValue: OcModel.strCurrentOcModeVal
            bShowSeparator: repeater.count > 0
        }
        Repeater {
            id: repeater
            model: OcModel.advancedOcModeModelCurrent
            delegate: KeyValueControl {
                required property var modelData
                required property int index
                width: parent ? parent.width : 0
                strName: modelData.strCompName
                strValue: modelData.strCompCurrentVal
                strUnit: modelData.strCompValueUnit
                bShowSeparator: index < repeater.count - 1
            }
        }
    }
}
