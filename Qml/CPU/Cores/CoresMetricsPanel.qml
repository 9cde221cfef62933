import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import "../../Common/Component"

// Cores by CCD and CCX on the Dashboard: each core's clock, activity and performance rank, the fastest
// clock now, and the choices of which cores and CCDs show.
Item {
    id: panel
    objectName: "coresMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    implicitHeight: frame.implicitHeight

    CustomExpanderButton {
        id: frame
        width: panel.width
        strTitle: CoreModel.strCoresGroupName
        strSecondText: CoreModel.listAllCoresModel.length > 0 ? CoreModel.strCoresPeakSummary : ""
        bAutoToggle: false
        bExpanded: CoreModel.bIsCoresControlMetricsExpanded
        accessibleName: "Dashboard cores"
        onExpandToggled: expanded => CoreModel.bIsCoresControlMetricsExpanded = expanded

        Column {
            width: parent.width
            spacing: 12

            Flow {
                width: parent.width
                spacing: 16
                KeyValueControl {
                    strName: qsTr("Maximum Core Speed")
                    strValue: CoreModel.strMaxCpuSpeed
                    strUnit: CoreModel.strMaxCpuSpeedUnit
                }
                KeyValueControl {
                    strName: qsTr("Peak Effective Speed")
                    strValue: CoreModel.strCoresPeakSpeedText
                    strUnit: CoreModel.strMaxCpuSpeedUnit
                }
                KeyValueControl {
                    strName: qsTr("Active CCDs")
                    strValue: String(CoreModel.iMetricsCCDCount)
                    visible: CoreModel.listCCDModel.length > 1
                }
            }

            CoresViewBar {
                width: parent.width
                iPage: 0
            }

            CcdCoresView {
                width: parent.width
                iPage: 0
                bScrollable: CoreModel.bCCDScrollableCoresViewDashboard
            }
        }
    }
}
