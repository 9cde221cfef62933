import QtQuick
import IXUCommonModel 1.0

// The stress run's start dialog and its stop and result pop-up. The result opens by itself when a run ends;
// the host opens the rest.
//   startDialog, stressPopup   the two pop-ups
//   iMinSeconds (10), iMaxSeconds (600), iDefaultSeconds (30)   the start dialog's duration bounds and value
//   showStart()                the start dialog, with the selected card's run chosen
//   showStop()                 the question whether to stop the run that goes
Item {
    id: popups

    property int iMinSeconds: 10
    property int iMaxSeconds: 600
    property int iDefaultSeconds: 30
    readonly property alias startDialog: startDialog
    readonly property alias stressPopup: stressPopup

    function showStart() {
        startDialog.openForSelectedCard()
    }
    function showStop() {
        if (CommonModel.bAppStateStressTest)
            stressPopup.open()
    }

    Connections {
        target: CommonModel
        function onShowStressTestPopUp() {
            stressPopup.open()
        }
    }

    StressTestStartDialog {
        id: startDialog
        parent: popups.parent
        iMinSeconds: popups.iMinSeconds
        iMaxSeconds: popups.iMaxSeconds
        iDefaultSeconds: popups.iDefaultSeconds
    }
    StressTestPopup {
        id: stressPopup
        parent: popups.parent
    }
}
