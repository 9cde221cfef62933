pragma Singleton
import QtQuick

// Stand-in for the program's QmlCompModel (the apply, exception and failure trees): the properties the
// tuning pop-ups read, and a record of the requests they raise.
QtObject {
    property var applyDataModel: []
    property bool bException: false
    property var strlExceptions: []
    property bool bRestartReq: false
    property bool bIsPopUpPrimaryButtonEnabled: true
    property bool bShowAlertSymbol: false
    property bool bApplyPopupMaximized: false
    property var calls: []

    signal showExceptionPopup
    signal showApplyPopup
    signal showFailureRestartPopUp

    function applyButtonClicked() {
        calls = calls.concat(["applyButtonClicked"])
    }
    function applyAndTestButtonClicked() {
        calls = calls.concat(["applyAndTestButtonClicked"])
    }
    function clearApplyDataModel() {
        calls = calls.concat(["clearApplyDataModel"])
    }
}
