import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import "qrc:/Qml/Common/Component"

// "Additional Controls" on the Dashboard: SMT, memory access mode, legacy compatibility mode, the
// temperature limit and the I/O clock range as they are in force.
CustomExpanderButton {
    id: panel
    objectName: "additionalMetricsPanel"

    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    readonly property var model: AdditionalModel

    strTitle: qsTr("Additional Controls")
    bAutoToggle: false
    bExpanded: model.bIsAdditionalControlMetricsExpanded
    visible: model.bCurrentSMTVisible || model.bCurrentMAMVisible || model.bCurrentLCMVisible
             || model.bCurrentMaxTemperatureVisible || model.bMetricsIOClockVisible
    onExpandToggled: expanded => model.bIsAdditionalControlMetricsExpanded = expanded

    Flow {
        width: parent.width
        spacing: 16
        KeyValueControl {
            objectName: "smtValue"
            strName: panel.model.strNameSMT
            strValue: panel.model.strCurrentSMT
            visible: panel.model.bCurrentSMTVisible
        }
        KeyValueControl {
            objectName: "mamValue"
            strName: panel.model.strNameMAM
            strValue: panel.model.strCurrentMAM
            visible: panel.model.bCurrentMAMVisible
        }
        KeyValueControl {
            objectName: "lcmValue"
            strName: panel.model.strNameLCM
            strValue: panel.model.strCurrentLCM
            visible: panel.model.bCurrentLCMVisible
        }
        KeyValueControl {
            objectName: "maxTemperatureValue"
            strName: panel.model.strNameMaxTemperature
            strValue: NumberText.fixed(Number(panel.model.varCurrentMaxTemperature), 0)
            strUnit: panel.model.strMaxTemperatureUnit
            visible: panel.model.bCurrentMaxTemperatureVisible
        }
        KeyValueControl {
            objectName: "ioClockMinValue"
            strName: panel.model.strNameIOClockMin
            strValue: NumberText.fixed(panel.model.iMetricsIOClockMinValue, 0)
            strUnit: panel.model.strUnitIOClockMin
            visible: panel.model.bMetricsIOClockVisible
        }
        KeyValueControl {
            objectName: "ioClockMaxValue"
            strName: panel.model.strNameIOClockMax
            strValue: NumberText.fixed(panel.model.iMetricsIOClockMaxValue, 0)
            strUnit: panel.model.strUnitIOClockMax
            visible: panel.model.bMetricsIOClockVisible
        }
    }
}
