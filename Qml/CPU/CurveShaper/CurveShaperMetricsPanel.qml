import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import "../../Common/Component"

// The curve shaper in force: whether it is on, and its offsets by frequency and temperature band.
Item {
    id: panel
    objectName: "curveShaperMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    visible: CpuCurveShaperModel.bCurveShaperVisible
    implicitHeight: visible ? frame.implicitHeight : 0

    CustomExpanderButton {
        id: frame
        width: panel.width
        strTitle: CpuCurveShaperModel.strCurveShaperTitle
        bAutoToggle: false
        bExpanded: CpuCurveShaperModel.bIsCurveShaperDashboardExpanded
        accessibleName: "Dashboard curve shaper"
        onExpandToggled: expanded => CpuCurveShaperModel.bIsCurveShaperDashboardExpanded = expanded

        Column {
            width: parent.width
            spacing: 12
            KeyValueControl {
                objectName: "curveShaperMode"
                strName: CpuCurveShaperModel.strCurveShaperModeName
                strValue: CpuCurveShaperModel.strMetricsCurveShaperMode
                valueColor: CpuCurveShaperModel.bCurrentCurveShaperEnabled ? IxuStyle.green : IxuStyle.white
            }
            CurveShaperGrid {
                width: parent.width
                rows: CpuCurveShaperModel.listMetricsRows
                bEditable: false
            }
        }
    }
}
