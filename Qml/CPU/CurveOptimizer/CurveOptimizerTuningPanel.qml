import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import IXUCPUModel 1.0
import "../../Common/Component"
import "../../Common/Component/TuningEdits.js" as Edits

// Curve optimizer switches, offsets and the automatic run: the mode and method with the action button,
// the offset editors of the chosen scope (all cores, per die, per core, or the per-core view of the first
// two), the difference offset, and the panel of a run in progress.
Item {
    id: panel
    objectName: "curveOptimizerTuningPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null

    readonly property var coModel: typeof CpuCurveOptimizerModel === "undefined" ? null : CpuCurveOptimizerModel
    readonly property var commonModel: typeof CommonModel === "undefined" ? null : CommonModel
    readonly property bool bProfilePage: page !== null && page.bProfilePage === true
    readonly property bool bRunActive: commonModel !== null && (commonModel.bAppStateAutomaticCpuCurveOptimizer
                                                                || commonModel.bAppStateManualCpuCurveOptimizer)
    readonly property bool bModeOn: coModel !== null && coModel.bIsCurveOptimizerTuningModeNotInOFFState
    readonly property int iEditorWidth: 140

    // Built only for a processor that offers curve tuning, so nothing binds to a model that is not there.
    readonly property bool bSupported: coModel !== null && coModel.bIsCpuCurveOptimizerTuningSupported === true

    visible: bSupported && coModel.bIsCpuCurveOptimizerTuningVisible

    // A mode, method or offset the user chose is a change of the processor card, to be applied or discarded.
    function markModified() {
        Edits.reportEdit(commonModel, Edits.kProcessorCard)
    }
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
            bExpanded: panel.coModel === null ? true
                                              : (panel.bProfilePage ? panel.coModel.bIsCpuCurveOptimizerControlProfileExpanded
                                                                    : panel.coModel.bIsCpuCurveOptimizerControlTuningExpanded)
            onExpandToggled: expanded => {
                if (panel.bProfilePage)
                    panel.coModel.bIsCpuCurveOptimizerControlProfileExpanded = expanded
                else
                    panel.coModel.bIsCpuCurveOptimizerControlTuningExpanded = expanded
            }

            Column {
                width: parent.width
                spacing: 16

                CurveOptimizerOptimizationControl {
                    objectName: "coOptimizationControl"
                    width: parent.width
                    coModel: panel.coModel
                    visible: panel.bRunActive
                    onStopClicked: switchControl.openStopPopUp()
                }

                CustomCOSwitchControl {
                    id: switchControl
                    objectName: "coSwitchControl"
                    width: parent.width
                    coModel: panel.coModel
                    commonModel: panel.commonModel
                    bProfilePage: panel.bProfilePage
                    bRunActive: panel.bRunActive
                    bPageShown: panel.page ? panel.page.visible : true
                    onModified: panel.markModified()
                }

                // The offsets of the chosen scope.
                Column {
                    width: parent.width
                    spacing: 12
                    visible: !panel.bRunActive && panel.bModeOn

                    // The one offset of every core, under its name.
                    Column {
                        spacing: 4
                        visible: panel.coModel !== null && panel.coModel.bShowCpuOffsetTuningAllCores
                                 && allCoresBox.offset !== null
                        BaseText {
                            text: allCoresBox.name
                            textColor: IxuStyle.lightGrey
                            iTextSize: IxuStyle.textSizeSmall
                        }
                        CustomSpinBox {
                            id: allCoresBox
                            objectName: "coAllCoresOffset"
                            readonly property var offset: panel.coModel && panel.coModel.cpuCurveOptimizerOffsetAllCores.length > 0
                                                          ? panel.coModel.cpuCurveOptimizerOffsetAllCores[0] : null
                            enabled: panel.coModel !== null && panel.coModel.bShowCpuOffsetTuningAllCoresEditable
                            name: panel.coModel ? panel.coModel.strCurveOptimizerOffsetDisplayName : ""
                            from: panel.coModel ? panel.coModel.iCpuCoMinOffsetValue : 0
                            to: 0
                            stepSize: panel.coModel ? Math.max(1, panel.coModel.iCpuCoOffsetStepsize) : 1
                            Binding on value {
                                value: allCoresBox.offset ? allCoresBox.offset.iCpuCoOffsetValTuning : 0
                            }
                            onValueChanged: {
                                if (offset && value !== offset.iCpuCoOffsetValTuning) {
                                    offset.iCpuCoOffsetValTuning = value
                                    panel.markModified()
                                }
                            }
                        }
                    }

                    Flow {
                        objectName: "coPerDieOffsets"
                        width: parent.width
                        spacing: 12
                        visible: panel.coModel !== null && panel.coModel.bShowCpuOffsetPerDie
                        Repeater {
                            model: panel.coModel ? panel.coModel.cpuCurveOptimizerOffsetPerDie : []
                            delegate: OffsetEditor {
                                enabled: panel.coModel.bShowCpuOffsetPerDieEditable
                            }
                        }
                    }

                    // Per core: editors in Per Core mode, else the cores' values under the all-cores or die
                    // offset, as they would reach the hardware.
                    Flow {
                        objectName: "coPerCoreOffsets"
                        width: parent.width
                        spacing: 12
                        visible: panel.coModel !== null && panel.coModel.bShowCpuOffsetPerCore
                                 && !panel.coModel.bShowCpuOffsetPerCoreMirror
                        Repeater {
                            model: panel.coModel ? panel.coModel.cpuCurveOptimizerOffsetPerCore : []
                            delegate: OffsetEditor {
                                enabled: panel.coModel.bShowCpuOffsetPerCoreEditable
                            }
                        }
                    }
                    Flow {
                        objectName: "coPerCoreMirror"
                        width: parent.width
                        spacing: 24
                        visible: panel.coModel !== null && panel.coModel.bShowCpuOffsetPerCore
                                 && panel.coModel.bShowCpuOffsetPerCoreMirror
                        Repeater {
                            model: panel.coModel ? panel.coModel.strListCpuCurveOptimizerTuningDisplayOffsetPerCore : []
                            delegate: KeyValueControl {
                                required property int index
                                required property var modelData
                                width: 150
                                strName: qsTr("Core %1").arg(index)
                                strValue: modelData
                            }
                        }
                    }

                    SettingSlider {
                        objectName: "coDifferenceOffset"
                        width: Math.min(parent.width, 480)
                        visible: panel.coModel !== null && panel.coModel.bCpuCurveOptimizerDifferenceOffsetVisible
                        name: panel.coModel ? panel.coModel.strCurveOptimizerDifferenceOffsetDisplayName : ""
                        strHelpText: panel.coModel ? panel.coModel.strCurveOptimizerDifferenceOffsetTooltip : ""
                        from: panel.coModel ? panel.coModel.iCpuCurveOptimizerDifferenceOffsetMinVal : 0
                        to: panel.coModel ? Math.max(from + 1, panel.coModel.iCpuCurveOptimizerDifferenceOffsetMaxVal) : 1
                        stepSize: 1
                        Binding on value {
                            value: panel.coModel ? panel.coModel.iCpuCurveOptimizerDifferenceOffsetTuningVal : 0
                        }
                        onDelayMoved: {
                            if (panel.coModel && value !== panel.coModel.iCpuCurveOptimizerDifferenceOffsetTuningVal) {
                                panel.coModel.iCpuCurveOptimizerDifferenceOffsetTuningVal = value
                                panel.markModified()
                            }
                        }
                    }
                }
            }
        }
    }

    // One die's or core's offset under its name.
    component OffsetEditor: Column {
        id: editor
        required property var modelData
        width: panel.iEditorWidth
        spacing: 4
        BaseText {
            text: editor.modelData.strNameCpuCoOffset
            textColor: IxuStyle.lightGrey
            iTextSize: IxuStyle.textSizeSmall
        }
        CustomSpinBox {
            name: editor.modelData.strNameCpuCoOffset
            enabled: editor.enabled
            from: panel.coModel ? panel.coModel.iCpuCoMinOffsetValue : 0
            to: 0
            stepSize: panel.coModel ? Math.max(1, panel.coModel.iCpuCoOffsetStepsize) : 1
            Binding on value {
                value: editor.modelData.iCpuCoOffsetValTuning
            }
            onValueChanged: {
                if (value !== editor.modelData.iCpuCoOffsetValTuning) {
                    editor.modelData.iCpuCoOffsetValTuning = value
                    panel.markModified()
                }
            }
        }
    }
}
