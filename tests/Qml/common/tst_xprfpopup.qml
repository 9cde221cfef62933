import QtQuick
import QtTest
import "qrc:/Qml/Common/Component"

// The memory profile's question: what waits for its yes (a page marking its card changed) runs after that
// yes only, and belongs to that one question however it closes; a later question's yes never runs it.
Item {
    id: host
    width: 800
    height: 600

    Component {
        id: windowWithQuestion
        StandInWindow {
            id: window
            property alias popup: popup
            // The memory model as the question uses it: it asks by raising bShowXPRFPopUp.
            property QtObject memoryModel: QtObject {
                property bool bShowXPRFPopUp: false
                property bool bIsXPRFRevertPopUp: false
                property int loads: 0
                property QtObject objXprfPopUp: QtObject {
                    property string strPopUpDialogTitle: "Memory Profile"
                    property string strPopUpHeaderMsg: "The profile changes these settings."
                    property var listPopUpDialogButtons: ["Change Xprf Mode", "Cancel"]
                    property string strPopUpDialogAdditionalInfoText: ""
                    property string strPopUpDialogWarningText: ""
                    property bool bShowPopUpDialogWarningIcon: false
                    property var listPopUpDialogContent: []
                }
                function loadXPRFProfileValuesToTuning(apply) { ++loads }
                function reloadXPRFProfile() { ++loads }
                function dontShowXPRFPopUpChanged(show) {}
                function updateXPRFSupportedStateOnCancelPopup() {}
            }
            width: 1000
            height: 728
            visible: true
            XprfPopup {
                id: popup
                parent: window.contentItem
                memoryModel: window.memoryModel
            }
        }
    }

    TestCase {
        name: "XprfPopup"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        // The model asks; the page hands over what waits for the yes, as the pages do after a choice.
        function ask(window, action) {
            window.memoryModel.bShowXPRFPopUp = true
            tryVerify(() => window.popup.opened)
            window.popup.whenTaken(action)
        }

        function test_whatWaitsBelongsToOneQuestion_data() {
            return [
                { tag: "yes", close: w => w.popup.clickButton(0), runs: 1 },
                { tag: "no", close: w => w.popup.clickButton(1), runs: 0 },
                { tag: "Escape", close: w => keyClick(Qt.Key_Escape), runs: 0 },
                { tag: "the close button", close: w => mouseClick(w.popup.closeButton), runs: 0 },
                { tag: "withdrawn by the model", close: w => w.memoryModel.bShowXPRFPopUp = false, runs: 0 },
                { tag: "closed without an answer", close: w => w.popup.close(), runs: 0 },
                { tag: "every pop-up closed", close: w => w.closePopupRequested(), runs: 0 }
            ]
        }
        function test_whatWaitsBelongsToOneQuestion(data) {
            var window = createTemporaryObject(windowWithQuestion, host)
            verify(waitForRendering(window.contentItem))
            var runs = 0
            ask(window, () => ++runs)
            data.close(window)
            tryVerify(() => !window.popup.visible)
            compare(runs, data.runs)

            // The next question, one the page hands nothing to (a reload of the profile's values), runs
            // nothing on its yes.
            window.memoryModel.bShowXPRFPopUp = false
            window.memoryModel.bShowXPRFPopUp = true
            tryVerify(() => window.popup.opened)
            window.popup.clickButton(0)
            tryVerify(() => !window.popup.visible)
            compare(runs, data.runs)

            // A question that has something waiting runs that alone.
            var later = 0
            ask(window, () => ++later)
            window.popup.clickButton(0)
            tryVerify(() => !window.popup.visible)
            compare(later, 1)
            compare(runs, data.runs)
        }
    }
}
