pragma Singleton
import QtQuick

// Stand-in for the program's CommonModel: what the root page and its chrome read, and a record of the
// calls they make.
QtObject {
    property bool bIsTuningSupported: true
    property int iSelectedPage: 1
    property bool bAppStateMetrics: true
    property bool bAppStateAutomaticCpuCurveOptimizer: false
    property bool bAppStateManualCpuCurveOptimizer: false
    property var calls: []

    function record(call) {
        calls = calls.concat([call])
    }
    function failureRestartCancelled() {
        record("failureRestartCancelled")
    }
    function logCorvidPartialPopupAcceptClicked() {
        record("logCorvidPartialPopupAcceptClicked")
    }
    function logCorvidPartialPopupCancelClicked() {
        record("logCorvidPartialPopupCancelClicked")
    }
    function notifyDeleteAllIncompatibleProfiles() {
        record("notifyDeleteAllIncompatibleProfiles")
    }
    function handleTabSwitch(page) {
        record("handleTabSwitch(" + page + ")")
    }
    function reset() {
        bIsTuningSupported = true
        bAppStateAutomaticCpuCurveOptimizer = false
        bAppStateManualCpuCurveOptimizer = false
        calls = []
    }
}
