import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import IXUCommonModel 1.0
import "../../Common/Component"
import "../../Common/Component/TuningEdits.js" as Edits

// Core on/off, core speeds and the Active CCD Mode, on the Workspace and on a saved profile. Every edit
// goes into the core model; the handler turns the differences into the changes the user confirms.
Item {
    id: panel
    objectName: "coresTuningPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage.
    property Item page: null
    readonly property bool bProfile: page ? !!page.bProfilePage : false
    readonly property int iPage: bProfile ? 2 : 1
    readonly property bool bAdvanced: CoreModel.bTuningAdvanceViewVisible
    implicitHeight: frame.implicitHeight

    function touched(iConfigID) {
        Edits.reportEdit(CommonModel, Edits.kProcessorCard, iConfigID)
        // A core frequency set by hand: entering Manual need not remind the user to set one.
        if ((iConfigID === 5003 || iConfigID === 5007) && typeof OcModel !== "undefined" && OcModel)
            OcModel.setBCorefreqTouched(true)
    }

    onVisibleChanged: if (visible) CoreModel.handleBWorkspaceChanged(!bProfile)
    Component.onCompleted: if (visible) CoreModel.handleBWorkspaceChanged(!bProfile)

    CustomExpanderButton {
        id: frame
        objectName: "coresTuningFrame"
        width: panel.width
        strTitle: CoreModel.strCoresGroupName
        strSecondText: qsTr("%1 of %2 CCDs active").arg(CoreModel.iActiveCCDCount).arg(CoreModel.listCCDModel.length)
        strExtraIcon: CoreModel.bShowCoresAdditionalHelpIcon ? "qrc:/Img/help-icon.png" : ""
        strExtraIconToolTip: CoreModel.strCoresAdditionalHelpToolTip
        bAutoToggle: false
        bExpanded: panel.bProfile ? CoreModel.bIsCoresControlProfileExpanded : CoreModel.bIsCoresControlTuningExpanded
        accessibleName: panel.bProfile ? "Profile cores" : "Workspace cores"
        onExpandToggled: expanded => {
                             if (panel.bProfile)
                                 CoreModel.bIsCoresControlProfileExpanded = expanded
                             else
                                 CoreModel.bIsCoresControlTuningExpanded = expanded
                         }

        Column {
            width: parent.width
            spacing: 12

            CoresViewBar {
                width: parent.width
                iPage: panel.iPage
            }

            // How many CCDs run, and which ones, where the processor cannot switch single CCDs off.
            Flow {
                width: parent.width
                spacing: 24
                visible: panel.bAdvanced && CoreModel.bActiveCCDModeSupported && CoreModel.pActiveCCDModel !== null
                Row {
                    spacing: 8
                    CustomSwitchControl {
                        id: modeSwitch
                        objectName: "activeCcdModeSwitch"
                        readonly property var list: CoreModel.pActiveCCDModel
                        width: 420
                        strModeCaption: CoreModel.strActiveCCDModeName
                        iOptionCount: list ? list.listStrSwitchCompName.length : 0
                        listOptionText: list ? list.listStrSwitchCompName : []
                        listOptionTooltip: list ? list.listStrSwitchToolTip : []
                        listOptionEnabled: list ? list.listBSwitchEnabled : []
                        listOptionVisible: list ? list.listBSwitchVisible : []
                        vValue: list ? list.iSelectedIndex : 0
                        bAutoSelect: false
                        enabled: CoreModel.bShowCoresDisableButton
                        onValueChanged: index => {
                                            list.iSelectedIndex = index
                                            panel.touched(CoreModel.iActiveCCDModeConfigID)
                                        }
                    }
                    HelpIcon {
                        anchors.verticalCenter: modeSwitch.verticalCenter
                        strHelpText: CoreModel.strActiveCCDModeTooltip
                    }
                }
                Row {
                    spacing: 8
                    visible: CoreModel.bActiveCCDModeCombiVisible && CoreModel.pActiveCCDCombiModel !== null
                    CustomSwitchControl {
                        id: combinationSwitch
                        objectName: "activeCcdCombinationSwitch"
                        readonly property var list: CoreModel.pActiveCCDCombiModel
                        width: 360
                        strModeCaption: CoreModel.strActiveCCDModeCombiName
                        iOptionCount: list ? list.listStrSwitchCompName.length : 0
                        listOptionText: list ? list.listStrSwitchCompName : []
                        listOptionTooltip: list ? list.listStrSwitchToolTip : []
                        listOptionEnabled: list ? list.listBSwitchEnabled : []
                        listOptionVisible: list ? list.listBSwitchVisible : []
                        vValue: list ? list.iSelectedIndex : 0
                        bAutoSelect: false
                        enabled: CoreModel.bShowCoresDisableButton
                        onValueChanged: index => {
                                            list.iSelectedIndex = index
                                            panel.touched(CoreModel.iActiveCCDModeCombiConfigID)
                                        }
                    }
                    HelpIcon {
                        anchors.verticalCenter: combinationSwitch.verticalCenter
                        strHelpText: CoreModel.strActiveCCDModeCombiTooltip
                    }
                }
            }

            // One speed for every core: always in the basic view, with Core Sync in the advanced one.
            Flow {
                width: parent.width
                spacing: 24
                Row {
                    spacing: 8
                    visible: panel.bAdvanced && CoreModel.bCoresSyncVisible
                    CustomToggle {
                        id: syncToggle
                        bAutoToggle: false
                        checked: CoreModel.bMirrorAllCoresSpeed
                        accessibleName: syncCaption.text
                        onClicked: {
                            CoreModel.bMirrorAllCoresSpeed = !CoreModel.bMirrorAllCoresSpeed
                            panel.touched(5002)
                        }
                    }
                    BaseText {
                        id: syncCaption
                        anchors.verticalCenter: syncToggle.verticalCenter
                        text: qsTr("Core Sync")
                    }
                }
                Row {
                    spacing: 8
                    visible: !panel.bAdvanced || CoreModel.bMirrorAllCoresSpeed
                    BaseText {
                        id: allCoresCaption
                        anchors.verticalCenter: allCoresBox.verticalCenter
                        text: CoreModel.strAllCoresSpeedTuningName
                    }
                    CustomSpinBox {
                        id: allCoresBox
                        objectName: "allCoresSpeedBox"
                        width: IxuStyle.iSpinBoxWidth + 24
                        from: CoreModel.iMinCoreSpeed
                        to: CoreModel.iMaxCoreSpeed
                        stepSize: CoreModel.iCoreSpeedStepSize
                        toLimit: CoreModel.iBIOSCoreSpeedLimit > 0 ? CoreModel.iBIOSCoreSpeedLimit : undefined
                        unit: CoreModel.strMaxCpuSpeedUnit
                        enabled: CoreModel.bCoresSpeedEditable
                        accessibleName: allCoresCaption.text
                        Binding on value {
                            value: CoreModel.iAllCoreSpeedTuning
                        }
                        onValueChanged: {
                            if (CoreModel.iAllCoreSpeedTuning !== value) {
                                CoreModel.iAllCoreSpeedTuning = value
                                panel.touched(5003)
                            }
                        }
                    }
                }
            }

            CcdCoresView {
                width: parent.width
                iPage: panel.iPage
                bScrollable: panel.bProfile ? CoreModel.bCCDScrollableCoresViewProfile
                                            : CoreModel.bCCDScrollableCoresViewWorkspace
                onTouched: iConfigID => panel.touched(iConfigID)
            }
        }
    }
}
