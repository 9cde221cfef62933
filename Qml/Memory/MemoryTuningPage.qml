import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import IXUMemoryModel 1.0
import "../Common/Component"
import "../Common/Component/TuningEdits.js" as Edits

// The RAM card of the Workspace and of a saved profile (bProfilePage): the Basic/Advanced view, the
// memory profile (mode, profile, on-the-fly activation, the parameters it sets), and the memory settings
// group by group. Every edit goes into the memory model and marks the card modified; the handler turns the
// differences into the changes the user confirms.
Column {
    id: page
    objectName: "memoryTuningPage"
    width: parent ? parent.width : implicitWidth
    spacing: 16

    // True when the page shows a saved profile rather than the Workspace.
    property bool bProfilePage: false
    readonly property var card: {
        var cards = CommonModel.hardwareListModel
        var index = CommonModel.iSelectedHardware
        return cards && index >= 0 && index < cards.length ? cards[index] : null
    }
    readonly property bool bAdvanced: MemoryModel.bShowAdvOptions

    function touched(iConfigID) {
        Edits.reportEdit(CommonModel, Edits.kMemoryCard, iConfigID)
    }

    // The "More Options" actions this page offers now.
    readonly property var menuEntries: {
        var entries = []
        if (MemoryModel.isResetSupported())
            entries.push({ text: qsTr("Reset RAM Hardware"), action: "resetHardware" })
        if (bProfilePage)
            entries.push({ text: qsTr("Reset RAM Profile"), action: "resetProfile" })
        entries.push({ text: qsTr("Stress Test"), action: "stressTest" })
        if (bAdvanced) {
            entries.push({ text: qsTr("Set All Auto"), action: "allAuto" })
            entries.push({ text: qsTr("Set All Custom"), action: "allManual" })
        }
        return entries
    }
    // The run lasts as long as the stress-test settings say; without them, the settings' own default.
    function stressSeconds() {
        var seconds = typeof SettingsModel === "undefined" ? 0 : Number(SettingsModel.iStressTestDuration)
        return seconds > 0 ? seconds : 30
    }
    function runMenuEntry(index) {
        var entry = menuEntries[index]
        if (!entry)
            return
        switch (entry.action) {
        case "resetHardware":
            CommonModel.checkResetSystemToStock()
            break
        case "resetProfile":
            CommonModel.resetProfileToStockClicked()
            break
        case "stressTest":
            CommonModel.startStressTest(card ? card.iType : 4, stressSeconds())
            break
        case "allAuto":
            MemoryModel.setMemoryAllAuto()
            touched(MemoryModel.iMemoryXPRFModeConfigID)
            break
        case "allManual":
            MemoryModel.setMemoryAllManual()
            touched(MemoryModel.iMemoryXPRFModeConfigID)
            break
        }
    }

    MemoryPageHeader {
        width: page.width
        card: page.card
        strCaption: page.bProfilePage ? CommonModel.strProfileLoaded : qsTr("Current State")

        CustomSwitchControl {
            objectName: "memoryViewSwitch"
            width: 220
            strModeCaption: ""
            listOptionText: [qsTr("Basic"), qsTr("Advanced")]
            vValue: page.card ? page.card.iHardwareView : 0
            bAutoSelect: false
            onValueChanged: index => {
                if (!page.card)
                    return
                page.card.iHardwareView = index
                CommonModel.hardwareAppViewChanged(page.card.iIndex)
            }
        }
        CustomMenuControl {
            objectName: "memoryMoreOptions"
            model: page.menuEntries
            strToolTip: qsTr("More Options")
            onMenuItemClicked: index => page.runMenuEntry(index)
        }
    }

    CustomExpanderButton {
        objectName: "xprfTuningPanel"
        width: page.width
        visible: MemoryModel.bXPRFControlVisible
        strTitle: MemoryModel.strMemoryXPRFControlGroupName
        bExpandable: false
        bShowParametersSwitch: true
        bShowParameters: MemoryModel.bShowMemoryParamters
        onShowParametersToggled: on => {
            MemoryModel.bShowMemoryParamters = on
            if (page.bProfilePage)
                page.touched(MemoryModel.iMemoryXPRFModeConfigID)
        }

        Column {
            width: parent.width
            spacing: 12
            CustomSwitchControl {
                objectName: "xprfModeSwitch"
                readonly property var modes: MemoryModel.memXPRFModeSwitchListObj
                width: Math.min(parent.width, 640)
                strModeCaption: MemoryModel.strXPRFModeTitle
                iOptionCount: modes ? modes.listStrSwitchCompName.length : 0
                listOptionText: modes ? modes.listStrSwitchCompName : []
                listOptionTooltip: modes ? modes.listStrSwitchToolTip : []
                listOptionVisible: modes ? modes.listBSwitchVisible : []
                vValue: MemoryModel.iMemXPRFModeTuning
                bAutoSelect: false
                onValueChanged: index => {
                    MemoryModel.handleXPRFModeChange(index)
                    xprfPopup.whenTaken(() => page.touched(MemoryModel.iMemoryXPRFModeConfigID))
                }
            }
            CustomXPRFProfileSwitch {
                objectName: "xprfProfileSelector"
                width: Math.min(parent.width, 640)
                visible: MemoryModel.iMemXPRFModeTuning !== 0
                strCaption: qsTr("Profile")
                switchListModel: MemoryModel.memXPRFProfileSwitchListObj
                iSelectedIndex: MemoryModel.iMemXPRFProfileTuning
                bShowActivateButton: MemoryModel.bShowXPRFProfileActivateButton
                strActivateButtonText: MemoryModel.strTextXPRFProfileActivateButton
                bShowModified: MemoryModel.bShowXPRFMemoryComponentModified
                strLoadedProfile: MemoryModel.strMemXPRFProfileTuningLoaded
                onProfileChosen: index => {
                    MemoryModel.handleXPRFProfileChange(index)
                    xprfPopup.whenTaken(() => page.touched(MemoryModel.iMemoryXPRFModeConfigID))
                }
                onActivateClicked: MemoryModel.xprfProfileActivateOrDeactivateClicked(
                                       !MemoryModel.bXPRFProfileActiveStatus)
                onRevertClicked: MemoryModel.handleXPRFRevertChangePopUp()
            }
        }
    }

    Repeater {
        model: MemoryModel.listAllMemoryControls
        delegate: CustomExpanderButton {
            id: group
            required property var modelData
            objectName: "memoryTuningGroup"
            width: page.width
            visible: modelData.bMemoryControlTuningVisible
            strTitle: modelData.strMemoryControlGroupName
            bExpandable: page.bAdvanced && modelData.bMemoryControlTuningExpanderButtonVisible
            bAutoToggle: false
            bExpanded: page.bProfilePage ? modelData.bIsMemoryControlProfileExpanded
                                         : modelData.bIsMemoryControlTuningExpanded
            onExpandToggled: expanded => {
                if (page.bProfilePage)
                    modelData.bIsMemoryControlProfileExpanded = expanded
                else
                    modelData.bIsMemoryControlTuningExpanded = expanded
            }

            Flow {
                id: settings
                // The settings share the row's width in columns of at least a setting's own width, so a long
                // name has the room there is.
                readonly property int iColumns: Math.max(1, Math.floor((width + spacing)
                                                                       / (IxuStyle.iMemorySettingWidth + spacing)))
                width: parent.width
                spacing: 12
                Repeater {
                    model: group.modelData.listMemoryControl
                    delegate: MemorySettingControl {
                        required property var modelData
                        width: Math.max(implicitWidth, Math.floor((settings.width + settings.spacing) / settings.iColumns)
                                                       - settings.spacing)
                        setting: modelData
                        onEdited: iConfigID => page.touched(iConfigID)
                    }
                }
            }
        }
    }

    XprfPopup {
        id: xprfPopup
        memoryModel: MemoryModel
        bListening: page.visible
        // The message names the Advanced view, where every setting it lists is shown anyway.
        bShowHeaderMessage: !page.bAdvanced
    }
}
