import QtQuick
import IXUCommonModel 1.0

// The stress run's start dialog and its stop and result pop-up. The result opens by itself when a run ends;
// the host opens the rest.
//   startDialog, stressPopup   the two pop-ups
//   showStart()                the start dialog, with the selected card's run chosen
//   showStop()                 the question whether to stop the run that goes
Item {
    id: popups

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
    }
    StressTestPopup {
        id: stressPopup
        parent: popups.parent
    }
}
