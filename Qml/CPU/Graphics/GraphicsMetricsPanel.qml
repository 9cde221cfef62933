import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import "qrc:/Qml/Common/Component"

// Integrated graphics on the Dashboard: the mode, clock and curve optimizer in force.
CustomExpanderButton {
    id: panel
    objectName: "graphicsMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null

    visible: ApuGfxModel.bIsProcSupportsApuGfxMetrics
    strTitle: qsTr("Integrated Graphics")
    bAutoToggle: false
    bExpanded: ApuGfxModel.bIsApuGfxControlMetricsExpanded
    onExpandToggled: expanded => ApuGfxModel.bIsApuGfxControlMetricsExpanded = expanded

    Column {
        width: parent ? parent.width : 0

        KeyValueControl {
            objectName: "graphicsModeInForce"
            width: parent.width
            visible: ApuGfxModel.bApuGfxModeMetricsVisible
            strName: qsTr("Mode")
            strValue: ApuGfxModel.strApuGfxModeMetrics
        }
        KeyValueControl {
            objectName: "graphicsClockInForce"
            width: parent.width
            visible: ApuGfxModel.bCurrentApuGfxClockVisible
            strName: ApuGfxModel.strNameApuGfxClock
            strValue: ApuGfxModel.strCurrentApuGfxClock
            strUnit: ApuGfxModel.strApuGfxClockUnit
        }
        KeyValueControl {
            width: parent.width
            visible: ApuGfxModel.bCurrentApuGfxVoltageVisible
            strName: ApuGfxModel.strNameApuGfxVoltage
            strValue: ApuGfxModel.strCurrentApuGfxVoltage
            strUnit: ApuGfxModel.strApuGfxVoltageUnit
        }
        KeyValueControl {
            objectName: "graphicsCurveOptimizerInForce"
            width: parent.width
            visible: ApuGfxModel.bCurrentApuGfxCurveOptimizerVisible
            strName: ApuGfxModel.strNameApuGfxCurveOptimizer
            strValue: ApuGfxModel.strMetricsGfxCurveOptimizer
        }
        KeyValueControl {
            objectName: "graphicsCurveOffsetInForce"
            width: parent.width
            visible: ApuGfxModel.bCurrentApuGfxCurveOffsetVisible
            strName: ApuGfxModel.strNameApuGfxCurveOffset
            strValue: ApuGfxModel.strCurrentApuGfxCurveOffset
        }
    }
}
