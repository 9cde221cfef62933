pragma Singleton
import QtQuick

// Stand-in for the program's CommonModel: the properties the shared look reads, and a record of the
// calls it makes.
QtObject {
    property int iSelectedPage: 1
    property int iSelectedHardware: 0
    property int appSettingsSelectedMenuIndex: 0
    property bool bComponentModified: false
    property bool bDontShowDiscardPopUp: false
    property bool bAppStateMetrics: true
    property bool bAppStateStressTest: false
    property bool bAppStateAutomaticCpuCurveOptimizer: false
    property bool bAppStateManualCpuCurveOptimizer: false
    property bool bAppStateTuning: false
    property bool bAppStateSettings: false
    property bool bIsAllControlsAreContractedOrExpanded: false
    property int iSelectedTuningPage: 0
    property var tuningDataModelList: []
    property var hardwareListModel: []
    property bool bApplyNTestButtonSelected: false
    property bool bApplyPopupMaximized: false
    property string strStatusBarMessage: ""
    property bool bToolInstalled: false
    property var calls: []

    function record(call) {
        calls = calls.concat([call])
    }
    function handleTabSwitch(page) {
        record("handleTabSwitch(" + page + ")")
    }
    function bRunBugReportTool() {
        record("bRunBugReportTool")
        return true
    }
    function bRunValmorSoftwareTool() {
        record("bRunValmorSoftwareTool")
        return true
    }
    function bIsValmorSoftwareToolInstalled() {
        record("bIsValmorSoftwareToolInstalled")
        return bToolInstalled
    }
    function logCorvidHelpFileClicked() {
        record("logCorvidHelpFileClicked")
    }
    function discardButtonClicked() {
        record("discardButtonClicked")
    }
    function failureRestartCancelled() {
        record("failureRestartCancelled")
    }
    function proceedToWarmReset() {
        record("proceedToWarmReset")
    }
    function setAllControlsExpandState(expanded) {
        record("setAllControlsExpandState(" + expanded + ")")
    }
    function reset() {
        iSelectedPage = 1
        iSelectedHardware = 0
        appSettingsSelectedMenuIndex = 0
        bComponentModified = false
        bDontShowDiscardPopUp = false
        bAppStateMetrics = true
        bAppStateStressTest = false
        bAppStateAutomaticCpuCurveOptimizer = false
        bAppStateManualCpuCurveOptimizer = false
        bAppStateTuning = false
        bAppStateSettings = false
        bIsAllControlsAreContractedOrExpanded = false
        iSelectedTuningPage = 0
        bApplyNTestButtonSelected = false
        bApplyPopupMaximized = false
        strStatusBarMessage = ""
        bToolInstalled = false
        calls = []
    }
}
