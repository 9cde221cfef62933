import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import IXUCPUModel 1.0
import "../../Common/Component"

// The curve optimizer mode in force and the offsets per core. A run (automatic or a validation) keeps the
// window on the Dashboard, so its progress, its Stop and its pop-ups (the one a resumed run opens at start-up
// and the result) are here while it goes on.
Item {
    id: panel
    objectName: "curveOptimizerMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null

    readonly property var coModel: typeof CpuCurveOptimizerModel === "undefined" ? null : CpuCurveOptimizerModel
    readonly property var commonModel: typeof CommonModel === "undefined" ? null : CommonModel
    readonly property bool bRunActive: commonModel !== null && (commonModel.bAppStateAutomaticCpuCurveOptimizer
                                                                || commonModel.bAppStateManualCpuCurveOptimizer)

    // Built only for a processor that reports curve offsets, so nothing binds to a model that is not there.
    readonly property bool bSupported: coModel !== null && coModel.bIsCpuCurveOptimizerDashboardSupported === true

    visible: bSupported
    implicitHeight: visible && content.item ? content.item.implicitHeight : 0

    Loader {
        id: content
        width: panel.width
        active: panel.bSupported
        sourceComponent: frameComponent
    }

    Component {
        id: frameComponent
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

                CurveOptimizerOptimizationControl {
                    objectName: "coOptimizationControl"
                    width: parent.width
                    coModel: panel.coModel
                    visible: panel.bRunActive
                    onStopClicked: runControl.openStopPopUp()
                }
                // Only its pop-up and the answers to it: the mode and method are chosen on the Workspace.
                CustomCOSwitchControl {
                    id: runControl
                    objectName: "coSwitchControl"
                    width: parent.width
                    visible: false
                    coModel: panel.coModel
                    commonModel: panel.commonModel
                    bRunActive: true
                    bPageShown: panel.page ? panel.page.visible : true
                    // A pop-up asked for while the Dashboard was not on view opens when it comes into view.
                    function openPending() {
                        if (bPageShown && panel.coModel && panel.coModel.isPopUpOpenPending())
                            Qt.callLater(popUp.open)
                    }
                    onBPageShownChanged: openPending()
                    Component.onCompleted: openPending()
                }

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
                    spacing: 24
                    visible: panel.coModel !== null && panel.coModel.bIsCurveOptimizerDashboardModeNotInOFFState
                    Repeater {
                        model: panel.coModel ? panel.coModel.cpuCurveOptimizerDashboardDisplayOffsetPerCore : []
                        delegate: KeyValueControl {
                            required property int index
                            required property var modelData
                            readonly property string strCoreName: panel.coModel
                                ? panel.coModel.strListCpuCurveOptimizerDashboardCoreNames[index] || "" : ""
                            width: 150
                            // A slot with no core that runs has no offset to show.
                            visible: strCoreName !== ""
                            strName: strCoreName
                            strValue: String(modelData)
                        }
                    }
                }
            }
        }
    }
}
