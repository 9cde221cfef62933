pragma Singleton
import QtQuick

// Stand-in for the program's CommonModel as the memory pages use it: one RAM card, the page states, a
// record of the controls the user touched and of the requests the pages raised.
QtObject {
    id: model

    property QtObject ramCard: QtObject {
        property int iType: 4
        property int iIndex: 0
        property int iHardwareView: 0
        property bool bHardwareModified: false
        property bool bIsHardwareCompatible: true
        property bool bShowHardwareNotCompatible: false
        property string strHardwareNotCompatible: ""
    }
    property var hardwareListModel: [ramCard]
    property int iSelectedHardware: 0
    property bool bAppStateStressTest: false
    property string strProfileLoaded: ""
    property bool bComponentModified: false
    property var touched: []
    property var requests: []

    signal hardwareAppViewChanged(int index)

    function logCorvidTouched(iConfigID) {
        touched = touched.concat([iConfigID])
    }
    function checkResetSystemToStock() {
        requests = requests.concat(["checkResetSystemToStock"])
    }
    function resetProfileToStockClicked() {
        requests = requests.concat(["resetProfileToStockClicked"])
    }
    function startStressTest(type, duration) {
        requests = requests.concat(["startStressTest " + type + " " + duration])
    }
}
