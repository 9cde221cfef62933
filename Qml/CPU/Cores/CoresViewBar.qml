import QtQuick
import IxuStyle 1.0
import IXUCPUModel 1.0
import IXUCommonModel 1.0
import "../../Common/Component"

// The choices above the cores of a page: which cores show, which ranking marks them, which CCDs show and
// whether the CCDs scroll side by side. Each page keeps its own choices in the core model.
Column {
    id: bar

    // 0 Dashboard, 1 Workspace, 2 Profile.
    property int iPage: 0
    readonly property var pageNames: ["Dashboard", "Workspace", "Profile"]

    readonly property int iViewSelection: iPage === 0 ? CoreModel.iCoresViewSelectionDashboard
                                                      : iPage === 1 ? CoreModel.iCoresViewSelectionWorkspace
                                                                    : CoreModel.iCoresViewSelectionProfile
    readonly property bool bOsRanking: iPage === 0 ? CoreModel.bCoreRankingModeDashboard
                                                   : iPage === 1 ? CoreModel.bCoreRankingModeWorkspace
                                                                 : CoreModel.bCoreRankingModeProfile
    readonly property bool bScrollable: iPage === 0 ? CoreModel.bCCDScrollableCoresViewDashboard
                                                    : iPage === 1 ? CoreModel.bCCDScrollableCoresViewWorkspace
                                                                  : CoreModel.bCCDScrollableCoresViewProfile

    function chooseView(index) {
        // The rule runs with the usage record here; the property keeps the page's choice.
        if (iPage === 0) {
            CoreModel.updateMetricsCoresViewButton(index, true)
            CoreModel.iCoresViewSelectionDashboard = index
        } else if (iPage === 1) {
            CoreModel.updateWorkspaceCoresViewButton(index, true)
            CoreModel.iCoresViewSelectionWorkspace = index
        } else {
            CoreModel.updateTuningCoresViewButton(index, true)
            CoreModel.iCoresViewSelectionProfile = index
        }
    }
    function chooseRanking(osRanking) {
        if (iPage === 0) {
            CoreModel.bCoreRankingModeDashboard = osRanking
            CoreModel.logDashCoreRankingModeToCorvid(!osRanking)
        } else if (iPage === 1) {
            CoreModel.bCoreRankingModeWorkspace = osRanking
            CoreModel.logWorkspaceCoreRankingModeToCorvid(!osRanking)
        } else {
            CoreModel.bCoreRankingModeProfile = osRanking
            CoreModel.logProfileCoreRankingModeToCorvid(!osRanking)
        }
        CoreModel.notifyCoreRankingChanged(osRanking)
    }
    function chooseScrollable(on) {
        if (iPage === 0)
            CoreModel.bCCDScrollableCoresViewDashboard = on
        else if (iPage === 1)
            CoreModel.bCCDScrollableCoresViewWorkspace = on
        else
            CoreModel.bCCDScrollableCoresViewProfile = on
        // The usage record of the choice lives in the common model.
        var log = ["logCorvidDashCCDScrollViewButtonClick", "logCorvidWorkspaceCCDScrollViewButtonClick",
                   "logCorvidProfileCCDScrollViewButtonClick"][iPage]
        if (typeof CommonModel[log] === "function")
            CommonModel[log](on)
    }
    function showCcd(ccd, on) {
        if (iPage === 0) {
            ccd.bCCDMetricsVisible = on
            CoreModel.updateCCDMetricsSelectionPanelButton(true)
        } else if (iPage === 1) {
            ccd.bCCDWorkSpaceVisible = on
            CoreModel.updateCCDWorkSpaceSelectionPanelButton(true)
        } else {
            ccd.bCCDTuningVisible = on
            CoreModel.updateCCDTuningSelectionPanelButton(true)
        }
    }

    spacing: 8

    Flow {
        width: bar.width
        spacing: 24
        CustomSwitchControl {
            width: 560
            strModeCaption: qsTr("View")
            iOptionCount: 3
            listOptionText: [qsTr("All Cores"), qsTr("Fastest Cores only"), qsTr("Active Cores only")]
            vValue: bar.iViewSelection
            bAutoSelect: false
            accessibleName: bar.pageNames[bar.iPage] + " cores view"
            onValueChanged: index => bar.chooseView(index)
        }
        CustomSwitchControl {
            width: 300
            strModeCaption: qsTr("Ranking")
            listOptionText: [qsTr("OC Ranking"), qsTr("OS Ranking")]
            listOptionTooltip: [qsTr("Fastest cores as the hardware ranks them"),
                qsTr("Cores the operating system prefers")]
            listOptionEnabled: [CoreModel.bOCPerformanceAvailable, true]
            vValue: bar.bOsRanking ? 1 : 0
            bAutoSelect: false
            accessibleName: bar.pageNames[bar.iPage] + " ranking"
            onValueChanged: index => bar.chooseRanking(index === 1)
        }
    }

    // A processor with many CCDs wraps its boxes onto further lines rather than pushing the last ones, and
    // the scrollable view's, out of the panel.
    Flow {
        width: bar.width
        spacing: 16
        visible: CoreModel.listCCDModel.length > 1
        BaseText {
            height: scrollableBox.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Show CCDs")
            textColor: IxuStyle.lightGrey
        }
        Repeater {
            model: CoreModel.listCCDModel
            delegate: CustomCheckBox {
                required property var modelData
                text: qsTr("CCD %1").arg(modelData.iCCDNumber)
                checked: bar.iPage === 0 ? modelData.bCCDMetricsVisible
                                         : bar.iPage === 1 ? modelData.bCCDWorkSpaceVisible : modelData.bCCDTuningVisible
                enabled: bar.iPage === 0 ? modelData.bCCDMetricsSelectionPanelEnable
                                         : bar.iPage === 1 ? modelData.bCCDWorkSpaceSelectionPanelEnable
                                                           : modelData.bCCDTuningSelectionPanelEnable
                // The model decides (the last CCD shown stays), so the box follows it rather than the click.
                checkable: false
                onClicked: bar.showCcd(modelData, !checked)
            }
        }
        CustomCheckBox {
            id: scrollableBox
            text: qsTr("Scrollable view")
            checked: bar.bScrollable
            checkable: false
            onClicked: bar.chooseScrollable(!checked)
        }
    }
}
