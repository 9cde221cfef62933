import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import "../../Common/Component"

// The curve optimizer mode in force and the offsets per core.
Item {
    id: panel
    objectName: "curveOptimizerMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage and its signals.
    property Item page: null

    readonly property var coModel: typeof CpuCurveOptimizerModel === "undefined" ? null : CpuCurveOptimizerModel

    visible: coModel !== null && coModel.bIsCpuCurveOptimizerDashboardSupported
    implicitHeight: visible ? frame.implicitHeight : 0

    CustomExpanderButton {
        id: frame
        width: panel.width
        strTitle: qsTr("Curve Optimizer")
        bAutoToggle: false
        bExpanded: panel.coModel === null || panel.coModel.bIsCpuCurveOptimizerControlMetricsExpanded
        onExpandToggled: expanded => panel.coModel.bIsCpuCurveOptimizerControlMetricsExpanded = expanded

        Column {
            width: parent.width
            spacing: 12

            KeyValueControl {
                objectName: "coModeInForce"
                width: Math.min(parent.width, 320)
                strName: panel.coModel ? panel.coModel.modeLabel() : ""
                strValue: panel.coModel ? panel.coModel.strCpuCurveOptimizerModeMetrics : ""
                bShowSeparator: perCore.visible
            }
            Flow {
                id: perCore
                objectName: "coOffsetsInForce"
                width: parent.width
                spacing: 8
                visible: panel.coModel !== null && panel.coModel.bIsCurveOptimizerDashboardModeNotInOFFState
                Repeater {
                    model: panel.coModel ? panel.coModel.cpuCurveOptimizerDashboardDisplayOffsetPerCore : []
                    delegate: KeyValueControl {
                        required property int index
                        required property var modelData
                        width: 150
                        strName: qsTr("Core %1").arg(index)
                        strValue: String(modelData)
                    }
                }
            }
        }
    }
}
