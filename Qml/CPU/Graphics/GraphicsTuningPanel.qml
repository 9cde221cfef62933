import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import IXUCPUModel 1.0
import "qrc:/Qml/Common/Component"
import "qrc:/Qml/Common/Component/TuningEdits.js" as Edits

// Integrated graphics in the advanced view: the mode switch, the clock and maximum voltage of Manual mode,
// and the curve optimizer with its offset.
CustomExpanderButton {
    id: panel
    objectName: "graphicsTuningPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    readonly property bool bProfilePage: !!page && !!page.bProfilePage
    readonly property var switchList: ApuGfxModel.apuGfxModeTuningSwitchList

    visible: ApuGfxModel.bIsProcSupportsApuGfxTuning && ApuGfxModel.bIsApuGfxTuningControlVisible
    strTitle: qsTr("Integrated Graphics")
    bAutoToggle: false
    bExpanded: bProfilePage ? ApuGfxModel.bIsApuGfxControlProfileExpanded : ApuGfxModel.bIsApuGfxControlTuningExpanded
    onExpandToggled: expanded => {
        if (bProfilePage)
            ApuGfxModel.bIsApuGfxControlProfileExpanded = expanded
        else
            ApuGfxModel.bIsApuGfxControlTuningExpanded = expanded
    }

    // A mode or a value chosen here is a change of the processor card, to be applied or discarded; a value
    // the box only wrote back as it was is none.
    function markModified() {
        Edits.reportEdit(CommonModel, Edits.kProcessorCard)
    }

    Column {
        width: parent ? parent.width : 0
        spacing: 8

        CustomSwitchControl {
            id: modeSwitch
            objectName: "graphicsModeSwitch"
            width: Math.min(parent.width, 420)
            visible: ApuGfxModel.bApuGfxModeTuningVisible
            strModeCaption: qsTr("Mode")
            iOptionCount: panel.switchList ? panel.switchList.listStrSwitchCompName.length : 0
            listOptionText: panel.switchList ? panel.switchList.listStrSwitchCompName : []
            listOptionTooltip: panel.switchList ? panel.switchList.listStrSwitchToolTip : []
            listOptionEnabled: panel.switchList ? panel.switchList.listBSwitchEnabled : []
            listOptionVisible: panel.switchList ? panel.switchList.listBSwitchVisible : []
            vValue: ApuGfxModel.bApuGfxModeTuning ? 1 : 0
            bAutoSelect: false
            onValueChanged: index => {
                if (ApuGfxModel.bApuGfxModeTuning === (index === 1))
                    return
                ApuGfxModel.bApuGfxModeTuning = index === 1
                panel.markModified()
            }
        }

        Item {
            width: parent.width
            height: IxuStyle.iKeyControlHeight + 8
            visible: ApuGfxModel.bTuningApuGfxClockVisible
            SettingCaption {
                anchors.verticalCenter: parent.verticalCenter
                strName: ApuGfxModel.strNameApuGfxClock
                strHelpText: ApuGfxModel.strTooltipApuGfxClock
            }
            CustomSpinBox {
                objectName: "graphicsClockBox"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                enabled: ApuGfxModel.bTuningApuGfxClockEnabled
                name: ApuGfxModel.strNameApuGfxClock
                unit: ApuGfxModel.strApuGfxClockUnit
                toolTipText: ApuGfxModel.strTooltipApuGfxClock
                from: ApuGfxModel.iMinimumValApuGfxClock
                to: ApuGfxModel.iMaximumValApuGfxClock
                stepSize: ApuGfxModel.iStepSizeApuGfxClock
                // The firmware's clock limit, where it sets one.
                toLimit: ApuGfxModel.iTuningApuGfxClockBiosLimit > 0 ? ApuGfxModel.iTuningApuGfxClockBiosLimit : undefined
                tooltipMaxLimit: bLimited ? qsTr("BIOS Limit: ") + formatNumber(toLimit) : ""
                Binding on value {
                    value: ApuGfxModel.iTuningApuGfxClock
                }
                onValueChanged: {
                    if (ApuGfxModel.iTuningApuGfxClock !== value) {
                        ApuGfxModel.iTuningApuGfxClock = value
                        panel.markModified()
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: IxuStyle.iKeyControlHeight + 8
            visible: ApuGfxModel.bTuningApuGfxVoltageVisible
            SettingCaption {
                anchors.verticalCenter: parent.verticalCenter
                strName: ApuGfxModel.strNameApuGfxVoltage
                strHelpText: ApuGfxModel.strTooltipApuGfxVoltage
            }
            CustomValueSpinBox {
                objectName: "graphicsVoltageBox"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                enabled: ApuGfxModel.bTuningApuGfxVoltageEnabled
                name: ApuGfxModel.strNameApuGfxVoltage
                unit: ApuGfxModel.strApuGfxVoltageUnit
                toolTipText: ApuGfxModel.strTooltipApuGfxVoltage
                decimalPrecision: ApuGfxModel.iTuningApuGfxVoltagePrecision
                from: ApuGfxModel.dMinimumValApuGfxVoltage
                to: ApuGfxModel.dMaximumValApuGfxVoltage
                varStepSize: ApuGfxModel.dStepSizeApuGfxVoltage
                toLimit: ApuGfxModel.dTuningApuGfxVoltageBiosLimit > 0 ? ApuGfxModel.dTuningApuGfxVoltageBiosLimit : undefined
                tooltipMaxLimit: bLimited ? qsTr("BIOS Limit: ") + formatNumber(toLimit, decimalPrecision) : ""
                Binding on varValue {
                    value: ApuGfxModel.dTuningApuGfxVoltage
                }
                onValueChanged: {
                    if (ApuGfxModel.dTuningApuGfxVoltage !== value) {
                        ApuGfxModel.dTuningApuGfxVoltage = value
                        panel.markModified()
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: IxuStyle.iKeyControlHeight + 8
            visible: ApuGfxModel.bTuningApuGfxCurveOptimizerVisible
            SettingCaption {
                anchors.verticalCenter: parent.verticalCenter
                strName: ApuGfxModel.strNameApuGfxCurveOptimizer
                strHelpText: ApuGfxModel.strTooltipApuGfxCurveOptimizer
            }
            CustomToggle {
                objectName: "graphicsCurveOptimizerToggle"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                accessibleName: ApuGfxModel.strNameApuGfxCurveOptimizer
                bAutoToggle: false
                checked: ApuGfxModel.bTuningApuGfxCurveOptimizer
                onClicked: {
                    ApuGfxModel.bTuningApuGfxCurveOptimizer = !checked
                    panel.markModified()
                }
            }
        }

        Item {
            width: parent.width
            height: IxuStyle.iKeyControlHeight + 8
            visible: ApuGfxModel.bTuningApuGfxCurveOffsetVisible
            SettingCaption {
                anchors.verticalCenter: parent.verticalCenter
                strName: ApuGfxModel.strNameApuGfxCurveOffset
                strHelpText: ApuGfxModel.strTooltipApuGfxCurveOffset
            }
            CustomSpinBox {
                objectName: "graphicsCurveOffsetBox"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                enabled: ApuGfxModel.bTuningApuGFXCurveOffsetEnabled
                name: ApuGfxModel.strNameApuGfxCurveOffset
                toolTipText: ApuGfxModel.strTooltipApuGfxCurveOffset
                from: ApuGfxModel.iMinimumValApuGfxCurveOffset
                to: ApuGfxModel.iMaximumValApuGfxCurveOffset
                stepSize: ApuGfxModel.iStepSizeApuGfxCurveOffset
                Binding on value {
                    value: ApuGfxModel.iTuningApuGfxCurveOffset
                }
                onValueChanged: {
                    if (ApuGfxModel.iTuningApuGfxCurveOffset !== value) {
                        ApuGfxModel.iTuningApuGfxCurveOffset = value
                        panel.markModified()
                    }
                }
            }
        }
    }
}
