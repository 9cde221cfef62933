import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import IXUCommonModel 1.0
import "qrc:/Qml/Common/Component"
import "qrc:/Qml/Common/Component/TuningEdits.js" as Edits

// "Additional Controls" on the tuning page: SMT, memory access mode and legacy compatibility mode (LCM)
// as toggles, the temperature limit and the I/O clock range as spin boxes. The rules that tie LCM to the
// cores, the curve optimizer and the operating mode live in the models, which follow one another.
CustomExpanderButton {
    id: panel
    objectName: "additionalTuningPanel"

    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    readonly property var model: AdditionalModel
    readonly property bool bProfile: page !== null && !!page.bProfilePage

    // A value the user changed is a change of the processor card, to be applied or discarded.
    function markModified(iConfigID) {
        Edits.reportEdit(CommonModel, Edits.kProcessorCard, iConfigID)
    }
    // Only a real change of a readable value: the boxes also report the values the model gives them.
    function setTuning(property, value, iConfigID) {
        if (typeof value === "number" && !isFinite(value))
            return
        if (model[property] === value)
            return
        model[property] = value
        markModified(iConfigID)
    }
    function withUnit(value, unit) {
        return NumberText.fixed(Number(value), 0) + (unit !== "" ? " " + unit : "")
    }

    strTitle: qsTr("Additional Controls")
    bAutoToggle: false
    bExpanded: bProfile ? model.bIsAdditionalControlProfileExpanded : model.bIsAdditionalControlTuningExpanded
    visible: model.bIsAdditionalControlsSupported
    onExpandToggled: expanded => {
        if (bProfile)
            model.bIsAdditionalControlProfileExpanded = expanded
        else
            model.bIsAdditionalControlTuningExpanded = expanded
    }

    Column {
        width: parent.width
        spacing: 4
        AdditionalTuningRow {
            objectName: "smtRow"
            strName: panel.model.strNameSMT
            strToolTip: panel.model.strTooltipSMT
            strLockedText: panel.model.bShowSMTAdditionalHelpIcon ? panel.model.strSMTAdditionalHelpToolTip : ""
            strInForce: panel.model.bCurrentSMTVisible ? panel.model.strCurrentSMT : ""
            visible: panel.model.bTuningSMTVisible
            CustomToggle {
                objectName: "smtToggle"
                // Locked by LCM, SMT reads off: that is what the firmware will run.
                checked: panel.model.bTuningSMT && !panel.model.bShowSMTAdditionalHelpIcon
                enabled: !panel.model.bShowSMTAdditionalHelpIcon
                bAutoToggle: false
                accessibleName: panel.model.strNameSMT
                onClicked: panel.setTuning("bTuningSMT", !panel.model.bTuningSMT, panel.model.iSMTConfigID)
            }
        }
        AdditionalTuningRow {
            objectName: "mamRow"
            strName: panel.model.strNameMAM
            strToolTip: panel.model.strTooltipMAM
            strInForce: panel.model.bCurrentMAMVisible ? panel.model.strCurrentMAM : ""
            visible: panel.model.bTuningMAMVisible
            CustomToggle {
                objectName: "mamToggle"
                checked: panel.model.bTuningMAM
                bAutoToggle: false
                accessibleName: panel.model.strNameMAM
                onClicked: panel.setTuning("bTuningMAM", !panel.model.bTuningMAM, panel.model.iMAMConfigID)
            }
        }
        AdditionalTuningRow {
            objectName: "lcmRow"
            strName: panel.model.strNameLCM
            strToolTip: panel.model.strTooltipLCM
            strLockedText: panel.model.bShowLCMAdditionalHelpIcon ? panel.model.strLCMAdditionalHelpToolTip : ""
            strInForce: panel.model.bCurrentLCMVisible ? panel.model.strCurrentLCM : ""
            visible: panel.model.bTuningLCMVisible
            CustomToggle {
                objectName: "lcmToggle"
                checked: Number(panel.model.varTuningLCM) !== 0
                enabled: !panel.model.bShowLCMAdditionalHelpIcon
                bAutoToggle: false
                accessibleName: panel.model.strNameLCM
                onClicked: panel.setTuning("varTuningLCM", checked ? 0 : 1, panel.model.iLCMConfigID)
            }
        }
        AdditionalTuningRow {
            objectName: "maxTemperatureRow"
            strName: panel.model.strNameMaxTemperature
            strToolTip: panel.model.strTooltipMaxTemperature
            strInForce: panel.model.bCurrentMaxTemperatureVisible
                        ? panel.withUnit(panel.model.varCurrentMaxTemperature, panel.model.strMaxTemperatureUnit) : ""
            visible: panel.model.bTuningMaxTemperatureVisible
            CustomSpinBox {
                id: maxTemperature
                objectName: "maxTemperatureBox"
                name: panel.model.strNameMaxTemperature
                unit: panel.model.strMaxTemperatureUnit
                toolTipUnit: panel.model.strMaxTemperatureUnit
                from: Number(panel.model.varMaxTemperatureMinLimit)
                to: Number(panel.model.varMaxTemperatureMaxLimit)
                stepSize: panel.model.iMaxTemperatureStepSize
                onValueChanged: panel.setTuning("varTuningMaxTemperature", value, panel.model.iMaxTemperatureConfigID)
                Binding on value {
                    value: Number(panel.model.varTuningMaxTemperature)
                }
            }
        }
        AdditionalTuningRow {
            objectName: "ioClockMinRow"
            strName: panel.model.strNameIOClockMin
            strToolTip: panel.model.strTooltipIOClockMin
            strInForce: panel.model.bMetricsIOClockVisible
                        ? panel.withUnit(panel.model.iMetricsIOClockMinValue, panel.model.strUnitIOClockMin) : ""
            visible: panel.model.bTuningIOClockMinVisible
            CustomSpinBox {
                objectName: "ioClockMinBox"
                name: panel.model.strNameIOClockMin
                unit: panel.model.strUnitIOClockMin
                toolTipUnit: panel.model.strUnitIOClockMin
                toolTipText: panel.model.strTooltipIOClockMin
                from: panel.model.iTuningIOClockMinValueMin
                to: panel.model.iTuningIOClockMinValueMax
                stepSize: panel.model.iIOClockStepSize
                onValueChanged: panel.setTuning("iTuningIOClockMinValue", value, panel.model.iIOClockMinConfigID)
                Binding on value {
                    value: panel.model.iTuningIOClockMinValue
                }
            }
        }
        AdditionalTuningRow {
            objectName: "ioClockMaxRow"
            strName: panel.model.strNameIOClockMax
            strToolTip: panel.model.strTooltipIOClockMax
            strInForce: panel.model.bMetricsIOClockVisible
                        ? panel.withUnit(panel.model.iMetricsIOClockMaxValue, panel.model.strUnitIOClockMax) : ""
            visible: panel.model.bTuningIOClockMaxVisible
            CustomSpinBox {
                objectName: "ioClockMaxBox"
                name: panel.model.strNameIOClockMax
                unit: panel.model.strUnitIOClockMax
                toolTipUnit: panel.model.strUnitIOClockMax
                toolTipText: panel.model.strTooltipIOClockMax
                from: panel.model.iTuningIOClockMaxValueMin
                to: panel.model.iTuningIOClockMaxValueMax
                stepSize: panel.model.iIOClockStepSize
                onValueChanged: panel.setTuning("iTuningIOClockMaxValue", value, panel.model.iIOClockMaxConfigID)
                Binding on value {
                    value: panel.model.iTuningIOClockMaxValue
                }
            }
        }
    }
}
