import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import IXUCPUModel 1.0
import IXUSystemModel 1.0
import "../Common/Component"
import "../Common/Component/TuningEdits.js" as Edits
import "../Common/Dialogs"
import "../Stress"

// The System card of the Workspace and of a saved profile (bProfilePage): the tuning-mode switch that tunes
// the whole machine at once, the processor's operating mode and the memory profile, each bound to the
// model of the area that owns it. A pick goes to the system model, whose handler drives those areas; the
// switch shows the mode in force, which follows from what they report.
Column {
    id: page
    objectName: "systemTuningPage"
    width: parent ? parent.width : implicitWidth
    spacing: 16

    // True when the page shows a saved profile rather than the Workspace.
    property bool bProfilePage: false
    readonly property var card: {
        var cards = CommonModel.hardwareListModel
        var index = CommonModel.iSelectedHardware
        return cards && index >= 0 && index < cards.length ? cards[index] : null
    }
    readonly property alias controlRepeater: controls
    readonly property alias stressTestPopup: stressTestPopup
    readonly property alias resetProfilePopup: resetProfilePopup
    readonly property alias manualModePopup: manualModePopup
    readonly property alias xprfPopup: xprfPopup

    // Any edit marks the card and the page modified, for the action bar's Apply and Discard. A choice that
    // waits for a question (the memory profile's, Manual's) marks them only once the answer takes it: a
    // "no" changes nothing, so nothing is left to apply or discard.
    function touched() {
        Edits.reportEdit(CommonModel, Edits.kSystemCard)
    }
    function pickMode(index) {
        SystemModel.setISystemTuningModeSelected(index)
        xprfPopup.whenTaken(touched)
    }
    // A Control Mode pick waits for Manual's question: its yes marks the card.
    property bool bTouchAfterManualYes: false

    // The "More Options" actions this page offers now.
    readonly property var menuEntries: {
        var entries = [{ text: qsTr("Reset System Hardware"), action: "resetHardware" }]
        if (bProfilePage)
            entries.push({ text: qsTr("Reset System Profile"), action: "resetProfile" })
        entries.push({ text: qsTr("Stress Test"), action: "stressTest" })
        return entries
    }
    function runMenuEntry(index) {
        var entry = menuEntries[index]
        if (!entry)
            return
        if (entry.action === "resetHardware")
            CommonModel.checkResetSystemToStock()
        else if (entry.action === "resetProfile")
            resetProfilePopup.open()
        else if (entry.action === "stressTest")
            stressTestPopup.openForSelectedCard()
    }
    // The content of the tuning control with that index (1 switch, 2 processor, 3 memory); null when none.
    function contentOf(controlIndex) {
        var list = SystemModel.listSystemControlCompTuning
        for (var i = 0; i < list.length; ++i) {
            if (list[i].iSystemModelControlCompIndex === controlIndex)
                return list[i].objSystemModelControlComp
        }
        return null
    }
    function curveOptimizerInUse() {
        return typeof CpuCurveOptimizerModel !== "undefined" && !!CpuCurveOptimizerModel
                && !!CpuCurveOptimizerModel.bIsCurveOptimizerTuningModeNotInOFFState
    }

    SystemPageHeader {
        width: page.width
        card: page.card
        strCaption: page.bProfilePage ? CommonModel.strProfileLoaded : qsTr("Current State")

        CustomMenuControl {
            objectName: "systemMoreOptions"
            model: page.menuEntries
            strIcon: "qrc:/Img/menu-icon.png"
            strToolTip: qsTr("More Options")
            onMenuItemClicked: index => page.runMenuEntry(index)
        }
    }

    Column {
        width: page.width
        spacing: 16

        Repeater {
            id: controls
            model: SystemModel.listSystemControlCompTuning
            delegate: CustomExpanderButton {
                id: control
                required property var modelData
                readonly property int iIndex: modelData.iSystemModelControlCompIndex
                readonly property var content: modelData.objSystemModelControlComp
                objectName: "systemTuningControl" + iIndex
                width: page.width
                strTitle: SystemModel.bIsSystemControlCompIndexSystem(iIndex) && content
                          ? content.strSystemTuningSwitchTitle : modelData.strSystemModelControlCompName
                strSecondText: modelData.strSystemModelControlCompAdditionalText
                bExpandable: modelData.bSystemModelControlCompExpanderButtonVisible
                bAutoToggle: false
                bExpanded: modelData.bIsSystemModelControlCompExpanded
                onExpandToggled: expanded => modelData.bIsSystemModelControlCompExpanded = expanded

                Loader {
                    readonly property var content: control.content
                    width: parent ? parent.width : 0
                    sourceComponent: SystemModel.bIsSystemControlCompIndexSystem(control.iIndex) ? modeSwitch
                                   : SystemModel.bIsSystemControlCompIndexCPU(control.iIndex) ? processorControls
                                   : SystemModel.bIsSystemControlCompIndexRAM(control.iIndex) ? memoryControls
                                   : null
                }
            }
        }
    }

    Component {
        id: modeSwitch
        Flow {
            objectName: "systemTuningModeSwitch"
            readonly property var switchList: parent ? parent.content : null
            spacing: 16
            Repeater {
                model: parent.switchList ? parent.switchList.listTuningSwitchModel : []
                delegate: CustomImageButton {
                    required property var modelData
                    objectName: "systemTuningMode" + modelData.iSwitchCompIndex
                    width: 200
                    visible: modelData.bSwitchCompVisible
                    enabled: modelData.bSwitchCompEnabled
                    strImage: modelData.strSystemTuningModeIcon
                    strTitle: modelData.strSwitchCompName
                    strToolTip: modelData.strSwitchCompToolTip
                    bSelected: modelData.iSwitchCompIndex === SystemModel.iSystemTuningMode
                    onClicked: page.pickMode(modelData.iSwitchCompIndex)
                }
            }
        }
    }

    Component {
        id: processorControls
        CustomSwitchControl {
            id: ocModes
            objectName: "systemControlMode"
            readonly property var ocModel: parent ? parent.content : null
            readonly property var modes: ocModel ? ocModel.ocModeObjTuningSwitchList : null
            width: Math.min(parent ? parent.width : 0, 960)
            strModeCaption: qsTr("Control Mode")
            iMaxElementWidth: 160
            iOptionCount: modes ? modes.listStrSwitchCompName.length : 0
            listOptionText: modes ? modes.listStrSwitchCompName : []
            listOptionTooltip: modes ? modes.listStrSwitchToolTip : []
            listOptionEnabled: modes ? modes.listBSwitchEnabled : []
            listOptionVisible: modes ? modes.listBSwitchVisible : []
            vValue: ocModel ? ocModel.iOCModeSwitchIndex : 0
            bAutoSelect: false
            onValueChanged: index => {
                ocModel.handleSystemTuningOCModeSelectedVal(index)
                if (manualModePopup.visible)
                    page.bTouchAfterManualYes = true
                else
                    page.touched()
            }
        }
    }

    Component {
        id: memoryControls
        Column {
            readonly property var memory: parent ? parent.content : null
            spacing: 12
            CustomSwitchControl {
                objectName: "systemXprfMode"
                readonly property var modes: parent.memory ? parent.memory.memXPRFModeSwitchListObj : null
                width: Math.min(parent.width, 640)
                strModeCaption: qsTr("XPRF Mode")
                iOptionCount: modes ? modes.listStrSwitchCompName.length : 0
                listOptionText: modes ? modes.listStrSwitchCompName : []
                listOptionTooltip: modes ? modes.listStrSwitchToolTip : []
                listOptionVisible: modes ? modes.listBSwitchVisible : []
                vValue: parent.memory ? parent.memory.iMemXPRFModeTuning : 0
                bAutoSelect: false
                onValueChanged: index => {
                    parent.memory.handleXPRFModeChange(index)
                    xprfPopup.whenTaken(page.touched)
                }
            }
            CustomXPRFProfileSwitch {
                objectName: "systemXprfProfile"
                readonly property var memory: parent.memory
                width: Math.min(parent.width, 640)
                visible: !!memory && memory.iMemXPRFModeTuning !== 0
                strCaption: qsTr("XPRF Profile")
                switchListModel: memory ? memory.memXPRFProfileSwitchListObj : null
                iSelectedIndex: memory ? memory.iMemXPRFProfileTuning : 0
                bShowActivateButton: !!memory && memory.bShowXPRFProfileActivateButton
                strActivateButtonText: memory ? memory.strTextXPRFProfileActivateButton : ""
                bShowModified: !!memory && memory.bShowXPRFMemoryComponentModified
                strLoadedProfile: memory ? memory.strMemXPRFProfileTuningLoaded : ""
                onProfileChosen: index => {
                    memory.handleXPRFProfileChange(index)
                    xprfPopup.whenTaken(page.touched)
                }
                onActivateClicked: memory.xprfProfileActivateOrDeactivateClicked(!memory.bXPRFProfileActiveStatus)
                onRevertClicked: memory.handleXPRFRevertChangePopUp()
                onControlTouched: page.touched()
            }
        }
    }

    // The memory page's confirmation before a profile loads; a "no" takes the tuning-mode pick back.
    XprfPopup {
        id: xprfPopup
        memoryModel: page.contentOf(3)
        bListening: page.visible
        onModalDialogButtonClicked: index => {
            if (index !== 0)
                SystemModel.reverSystemTuningModeSelected()
        }
    }

    // Manual is set on the processor's card: after a yes the page goes there.
    SimpleTextDialog {
        id: manualModePopup
        objectName: "systemManualModePopup"
        property bool bCurveOptimizerInUse: false
        dialogWidth: 420
        dialogTitle: qsTr("Manual")
        strMainIcon: "qrc:/Img/warning-icon-yellow.png"
        strMainText: bCurveOptimizerInUse
                     ? qsTr("Curve Optimizer is not available under Manual tuning. If you switch to this tuning mode, your changes to Curve Optimizer will be discarded. Are you sure you want to continue?")
                     : qsTr("Manual tuning is set on the CPU card. Switch to Manual and open the CPU card?")
        dialogButtons: [qsTr("Continue"), qsTr("Cancel")]
        closeButtonVisible: false
        onEscapeKeyPressed: clickButton(dialogButtons.length - 1)
        onEnterKeyPressed: clickButton(0)
        onModalDialogButtonClicked: index => {
            close()
            const touch = page.bTouchAfterManualYes
            page.bTouchAfterManualYes = false
            if (index !== 0)
                return
            if (touch)
                page.touched()
            SystemModel.confirmSystemTuningOCModeManual()
            CommonModel.changeHardwareSelectionToCPU()
            CommonModel.hardwareAppViewChanged(CommonModel.iSelectedHardware)
        }
    }

    Connections {
        target: SystemModel
        enabled: page.visible
        function onShowManualModeConfirmationPopUp() {
            manualModePopup.bCurveOptimizerInUse = page.curveOptimizerInUse()
            manualModePopup.open()
        }
    }

    // "Reset System Profile": the profile's system settings back to the values in force or to stock.
    SimpleTextDialog {
        id: resetProfilePopup
        objectName: "systemResetProfilePopup"
        dialogWidth: 420
        dialogTitle: qsTr("Reset System Profile")
        strMainIcon: "qrc:/Img/warning-icon-yellow.png"
        strMainText: qsTr("Reset this profile's settings to the current values or to the default settings?")
        dialogButtons: [qsTr("Current Values"), qsTr("Default Settings"), qsTr("Cancel")]
        closeButtonVisible: false
        onEscapeKeyPressed: clickButton(dialogButtons.length - 1)
        onEnterKeyPressed: clickButton(0)
        onModalDialogButtonClicked: index => {
            close()
            if (index === 0)
                CommonModel.resetProfileToCurrentClicked()
            else if (index === 1)
                CommonModel.resetProfileToStockClicked()
        }
    }

    // "Stress Test": which hardware, and for how long, within the settings' bounds.
    StressTestStartDialog {
        id: stressTestPopup
        readonly property bool bSettings: typeof SettingsModel !== "undefined" && !!SettingsModel
                                          && SettingsModel.iStressTestDuration !== undefined
        iMinSeconds: bSettings ? SettingsModel.iStressTestMinValue : 10
        iMaxSeconds: bSettings ? SettingsModel.iStressTestMaxValue : 600
        iDefaultSeconds: bSettings ? SettingsModel.iStressTestDuration : 30
        onEscapeKeyPressed: clickButton(dialogButtons.length - 1)
        onEnterKeyPressed: clickButton(0)
    }
}
