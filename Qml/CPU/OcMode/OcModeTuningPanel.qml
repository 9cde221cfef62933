import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import IXUCPUModel 1.0
import "qrc:/Qml/Common/Component"
import "qrc:/Qml/Common/Component/TuningEdits.js" as Edits
import "qrc:/Qml/Common/Dialogs"

// The operating-mode switch ("Control Mode") and, in the advanced view, the controls of the chosen mode.
CustomExpanderButton {
    id: panel
    objectName: "ocModeTuningPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    readonly property bool bProfilePage: !!page && !!page.bProfilePage
    readonly property var switchList: OcModel.ocModeObjTuningSwitchList
    // The position waiting for the Manual confirmation; -1 for none.
    property int iPendingIndex: -1
    readonly property alias manualDialog: manualDialog

    readonly property string strBothText: qsTr("Curve Optimizer & Curve Shaper are not available under Manual tuning. If you switch to this tuning mode, your changes to Curve Optimizer & Curve Shaper will be discarded. Are you sure you want to continue?")
    readonly property string strShaperText: qsTr("Curve Shaper is not available under Manual tuning. If you switch to this tuning mode, your changes to Curve Shaper will be discarded. Are you sure you want to continue?")
    readonly property string strOptimizerText: qsTr("Curve Optimizer is not available under Manual tuning. If you switch to this tuning mode, your changes to Curve Optimizer will be discarded. Are you sure you want to continue?")

    // What Manual would discard. The curve panels' models may not be there (a page without them).
    function curveOptimizerInUse() {
        return typeof CpuCurveOptimizerModel !== "undefined" && !!CpuCurveOptimizerModel
                && !!CpuCurveOptimizerModel.bIsCurveOptimizerTuningModeNotInOFFState
    }
    function curveShaperInUse() {
        return typeof CpuCurveShaperModel !== "undefined" && !!CpuCurveShaperModel
                && typeof CpuCurveShaperModel.bHasNonZeroOffsets === "function"
                && !!CpuCurveShaperModel.bHasNonZeroOffsets()
    }
    // The confirmation text for a switch to Manual; "" when nothing would be lost or the user asked not to
    // be asked.
    function manualConfirmationText() {
        if (CommonModel.bDontShowDiscardPopUp)
            return ""
        var optimizer = curveOptimizerInUse()
        var shaper = curveShaperInUse()
        if (optimizer && shaper)
            return strBothText
        if (shaper)
            return strShaperText
        if (optimizer)
            return strOptimizerText
        return ""
    }
    // A mode or a value chosen here is a change of the processor card, to be applied or discarded.
    function markModified() {
        Edits.reportEdit(CommonModel, Edits.kProcessorCard)
    }
    function chooseMode(index) {
        if (index === OcModel.iOCModeSwitchIndex)
            return
        var text = OcModel.isSelectedModeManual(index) ? manualConfirmationText() : ""
        if (text !== "") {
            iPendingIndex = index
            manualDialog.strMainText = text
            manualDialog.open()
            return
        }
        OcModel.iOCModeSwitchIndex = index
        markModified()
    }

    visible: OcModel.bIsOcModeSupported
    strTitle: OcModel.strOCModeNameDashboard
    bAutoToggle: false
    bExpanded: bProfilePage ? OcModel.bIsOcModeControlProfileExpanded : OcModel.bIsOcModeControlTuningExpanded
    onExpandToggled: expanded => {
        if (bProfilePage)
            OcModel.bIsOcModeControlProfileExpanded = expanded
        else
            OcModel.bIsOcModeControlTuningExpanded = expanded
    }

    Column {
        width: parent ? parent.width : 0
        spacing: 8

        CustomSwitchControl {
            id: modeSwitch
            objectName: "ocModeSwitch"
            width: parent.width
            strModeCaption: ""
            iMaxElementWidth: 160
            iOptionCount: panel.switchList ? panel.switchList.listStrSwitchCompName.length : 0
            listOptionText: panel.switchList ? panel.switchList.listStrSwitchCompName : []
            listOptionTooltip: panel.switchList ? panel.switchList.listStrSwitchToolTip : []
            listOptionEnabled: panel.switchList ? panel.switchList.listBSwitchEnabled : []
            listOptionVisible: panel.switchList ? panel.switchList.listBSwitchVisible : []
            vValue: OcModel.iOCModeSwitchIndex
            bAutoSelect: false
            onValueChanged: index => panel.chooseMode(index)
        }

        Repeater {
            id: controls
            objectName: "ocModeControls"
            model: OcModel.advancedOcModeModelTuning
            delegate: Item {
                id: row
                required property var modelData
                width: parent ? parent.width : 0
                height: visible ? IxuStyle.iKeyControlHeight + 8 : 0
                visible: modelData.bCompVisible

                SettingCaption {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    strName: row.modelData.strCompName
                    strHelpText: row.modelData.strCompTooltip
                }
                Loader {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: row.modelData.iControlType === 0 ? toggleControl
                                   : row.modelData.iControlType === 5 ? switchControl : spinBoxControl
                    property var control: row.modelData
                }
            }
        }
    }

    Component {
        id: spinBoxControl
        CustomSpinBox {
            objectName: "ocModeSpinBox"
            readonly property var control: parent ? parent.control : null
            from: control ? control.iCompMinimumVal : 0
            to: control ? control.iCompMaximumVal : 0
            stepSize: control ? control.iCompStepSize : 1
            enabled: !!control && control.bCompSupported
            name: control ? control.strCompName : ""
            unit: control ? control.strCompValueUnit : ""
            toolTipText: control ? control.strCompTooltip : ""
            Binding on value {
                value: control ? Number(control.varCompTuningVal) : 0
            }
            onControlTouched: if (control) control.handleCompTouched()
            // Only a new value is a change: a number retyped as it was leaves nothing to apply.
            onValueChanged: {
                if (control && Number(control.varCompTuningVal) !== value) {
                    control.varCompTuningVal = value
                    panel.markModified()
                }
            }
        }
    }
    Component {
        id: toggleControl
        CustomToggle {
            objectName: "ocModeToggle"
            readonly property var control: parent ? parent.control : null
            bAutoToggle: false
            enabled: !!control && control.bCompSupported
            checked: !!control && !!control.varCompTuningVal
            onClicked: {
                control.handleCompTouched()
                control.varCompTuningVal = !checked
                panel.markModified()
            }
        }
    }
    Component {
        id: switchControl
        CustomSwitchControl {
            objectName: "ocModePresetSwitch"
            readonly property var control: parent ? parent.control : null
            width: 240
            strModeCaption: ""
            bAutoSelect: false
            enabled: !!control && control.bCompSupported
            iOptionCount: control ? control.listOfTexts.length : 0
            listOptionText: control ? control.listOfTexts : []
            vValue: control && control.varCompTuningVal ? 1 : 0
            onValueChanged: index => {
                control.handleCompTouched()
                control.varCompTuningVal = index === 1
                panel.markModified()
            }
        }
    }

    SimpleTextDialog {
        id: manualDialog
        objectName: "ocModeManualDialog"
        parent: panel
        dialogTitle: OcModel.strOCModeNameDashboard
        strMainIcon: "qrc:/Img/warning-icon-yellow.png"
        dialogButtons: [qsTr("Continue"), qsTr("Cancel")]
        onModalDialogButtonClicked: index => {
            if (index === 0 && panel.iPendingIndex >= 0) {
                OcModel.iOCModeSwitchIndex = panel.iPendingIndex
                panel.markModified()
            }
            panel.iPendingIndex = -1
            close()
        }
    }
}
