import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import IXUCommonModel 1.0
import "../../Common/Component"
import "../../Common/Component/TuningEdits.js" as Edits

// Target core voltages: one for the processor, or one per rail where it has two. They can be set in the
// Manual operating mode only, and never above the firmware's (or the LN2 mode's) limit.
Item {
    id: panel
    objectName: "coreVoltageTuningPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    readonly property bool bProfile: page ? !!page.bProfilePage : false
    implicitHeight: frame.implicitHeight

    function touched(iConfigID) {
        Edits.reportEdit(CommonModel, Edits.kProcessorCard, iConfigID)
        // A core voltage set by hand: entering Manual need not remind the user to set one.
        if (typeof OcModel !== "undefined" && OcModel)
            OcModel.setBVoltageTouched(true)
    }
    component VoltageRow: Row {
        id: row
        objectName: "voltageRow"
        property string strName: ""
        property real dValue: 0
        // The voltage in force as shown, ready-made by the model.
        property string strInForce: ""
        signal edited(real value)
        spacing: 12
        BaseText {
            id: caption
            width: 160
            anchors.verticalCenter: box.verticalCenter
            text: row.strName
        }
        CustomValueSpinBox {
            id: box
            width: IxuStyle.iSpinBoxWidth + IxuStyle.iSpinBoxUnitAdditionalWidth + 16
            from: CoreModel.dMinVoltage
            to: CoreModel.dMaxVoltage
            varStepSize: CoreModel.dStepVoltage
            decimalPrecision: CoreModel.iVoltagePrecision
            toLimit: CoreModel.dMaxVoltageLimit > 0 && CoreModel.dMaxVoltageLimit < CoreModel.dMaxVoltage
                     ? CoreModel.dMaxVoltageLimit : undefined
            // The LN2 mode's limit caps the firmware's while that mode is off.
            toLimitString: CoreModel.dMaxVoltageLimit !== CoreModel.dBIOSVoltageLimit ? "LN2" : "BIOS"
            unit: CoreModel.strVoltageUnits
            toolTipText: CoreModel.strVoltageTooltip
            enabled: CoreModel.bOcManualMode
            accessibleName: row.strName
            Binding on value {
                value: row.dValue
            }
            onValueChanged: {
                if (Math.abs(row.dValue - value) > 1e-9)
                    row.edited(value)
            }
        }
        // The fixed words stay in texts of their own: a live value lays out only its number.
        Row {
            anchors.verticalCenter: box.verticalCenter
            spacing: 4
            BaseText {
                iTextSize: IxuStyle.textSizeSmall
                textColor: IxuStyle.settingsDescriptionTextColor
                text: qsTr("In force:")
            }
            BaseText {
                id: inForce
                objectName: "voltageInForce"
                iTextSize: IxuStyle.textSizeSmall
                textColor: IxuStyle.settingsDescriptionTextColor
                // Out of view (a page kept hidden) the live voltage lays nothing out.
                Binding on text {
                    when: inForce.visible
                    value: inForce.visible ? row.strInForce : ""
                    restoreMode: Binding.RestoreNone
                }
            }
            BaseText {
                iTextSize: IxuStyle.textSizeSmall
                textColor: IxuStyle.settingsDescriptionTextColor
                text: CoreModel.strVoltageUnits
            }
        }
    }

    CustomExpanderButton {
        id: frame
        width: panel.width
        strTitle: CoreModel.strVoltageGroupName
        strExtraIcon: CoreModel.bShowVoltageAdditionalHelpIcon ? "qrc:/Img/help-icon.png" : ""
        strExtraIconToolTip: CoreModel.strVoltageAdditionalHelpToolTip
        bAutoToggle: false
        bExpanded: panel.bProfile ? CoreModel.bIsVoltageControlProfileExpanded
                                  : CoreModel.bIsVoltageControlTuningExpanded
        accessibleName: panel.bProfile ? "Profile core voltage" : "Workspace core voltage"
        onExpandToggled: expanded => {
                             if (panel.bProfile)
                                 CoreModel.bIsVoltageControlProfileExpanded = expanded
                             else
                                 CoreModel.bIsVoltageControlTuningExpanded = expanded
                         }

        Column {
            width: parent.width
            spacing: 12
            VoltageRow {
                visible: CoreModel.bTuningTargetVoltageSupported
                strName: CoreModel.strTargetVoltageDisplayName
                dValue: CoreModel.dTuningTargetVoltage
                strInForce: CoreModel.strPCVValueText
                onEdited: value => {
                              CoreModel.dTuningTargetVoltage = value
                              panel.touched(CoreModel.iTargetVoltageTuningConfigID)
                          }
            }
            VoltageRow {
                visible: !CoreModel.bTuningTargetVoltageSupported && CoreModel.bTuningTargetVoltage0Supported
                strName: CoreModel.strTargetVoltage0DisplayName
                dValue: CoreModel.dTuningTargetVoltage0
                strInForce: CoreModel.strPCV0ValueText
                onEdited: value => {
                              CoreModel.dTuningTargetVoltage0 = value
                              panel.touched(CoreModel.iTargetVoltage0TuningConfigID)
                          }
            }
            VoltageRow {
                visible: !CoreModel.bTuningTargetVoltageSupported && CoreModel.bTuningTargetVoltage1Supported
                strName: CoreModel.strTargetVoltage1DisplayName
                dValue: CoreModel.dTuningTargetVoltage1
                strInForce: CoreModel.strPCV1ValueText
                onEdited: value => {
                              CoreModel.dTuningTargetVoltage1 = value
                              panel.touched(CoreModel.iTargetVoltage1TuningConfigID)
                          }
            }
        }
    }
}
