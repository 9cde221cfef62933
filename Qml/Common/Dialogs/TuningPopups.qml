import QtQuick
import IXUCommonModel 1.0

// The apply, exception and failure pop-ups of the tuning pages, opened by the tree model's requests. The
// main frame holds one of these; the status bar's "More Details" calls showFailureDetails().
Item {
    id: popups

    readonly property alias restartPopup: restartPopup
    readonly property alias exceptionPopup: exceptionPopup
    readonly property alias failurePopup: failurePopup

    function showFailureDetails() {
        failurePopup.open()
    }

    Connections {
        target: QmlCompModel
        function onShowApplyPopup() {
            restartPopup.open()
        }
        function onShowExceptionPopup() {
            exceptionPopup.open()
        }
        function onShowFailureRestartPopUp() {
            failurePopup.open()
        }
    }

    RestartPopup {
        id: restartPopup
        parent: popups.parent
    }
    ExceptionPopup {
        id: exceptionPopup
        parent: popups.parent
    }
    FailurePopup {
        id: failurePopup
        parent: popups.parent
    }
}
