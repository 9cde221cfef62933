import QtQuick
import QtQuick.Window
import QtTest
import IXUCommonModel 1.0
import "qrc:/Qml/Common/Dialogs"
import "qrc:/Qml/Common/Component"

// The apply pop-up follows the ticks, the failure pop-up says why the restart did not happen, the
// exception pop-up lists only what broke a rule, and the tab bar switches the tuning view.
Item {
    id: host
    width: 800
    height: 600

    Component {
        id: tuningWindow
        Window {
            id: window
            property alias popups: popups
            property alias tabBar: tabBar
            property bool isPopupOpen: false
            property var tabRequests: []
            signal closePopupRequested
            width: 1100
            height: 728
            visible: true
            color: "#101010"
            TuningTabBar {
                id: tabBar
                x: 32
                y: 24
                onDiscardConfirmationRequested: index => window.tabRequests = window.tabRequests.concat([index])
            }
            TuningPopups {
                id: popups
                parent: window.contentItem
                anchors.fill: parent
            }
        }
    }

    TestCase {
        name: "TuningPopups"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            tuningRig.reset()
        }

        function openWindow() {
            var window = createTemporaryObject(tuningWindow, host)
            verify(window !== null)
            verify(waitForRendering(window.contentItem))
            return window
        }
        function primaryButton(dialog) {
            return dialog.buttonRow.children[0]
        }
        function findText(item, text) {
            if (item.objectName === "changeName" && item.text === text)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = findText(item.children[i], text)
                if (found !== null)
                    return found
            }
            return null
        }

        // Lets fades and image loads finish before a screenshot.
        function settle(window) {
            wait(400)
        }

        function test_applyButtonFollowsTheRestartGroup() {
            var window = openWindow()
            var popup = window.popups.restartPopup
            tuningRig.prepare(true, true, true, false)
            CommonModel.checkForApply()
            tryVerify(function () { return popup.opened })
            compare(popup.dialogTitle, "Apply & Save")
            compare(primaryButton(popup).displayText, "Apply Changes & Restart")
            verify(primaryButton(popup).enabled)
            settle(window)
            verify(tuningRig.screenshot(window.contentItem, "tuning-apply-popup"))
            var longName = findText(popup.contentItem, "Maximum Frequency / High Temperature Band Voltage")
            verify(longName !== null)
            verify(!longName.truncated)
            verify(longName.lineCount > 1)

            var processorTick = findChild(popup.contentItem, "hardwareTick")
            verify(processorTick !== null)
            compare(processorTick.text, QmlCompModel.applyDataModel[0].strQmlHardwareDataName)
            mouseClick(processorTick)
            verify(!QmlCompModel.applyDataModel[0].bQmlHardwareDataSelected)
            compare(primaryButton(popup).displayText, "Apply Changes")
            verify(primaryButton(popup).enabled)

            // With nothing ticked there is nothing to apply.
            QmlCompModel.applyDataModel[1].bQmlHardwareDataSelected = false
            verify(!primaryButton(popup).enabled)
            popup.clickButton(1)
            tryVerify(function () { return !popup.visible })
        }

        function test_failedRestartApplyOffersRestartOrCancel() {
            var window = openWindow()
            var popup = window.popups.restartPopup
            tuningRig.prepare(true, true, false, false)
            tuningRig.failProcessorWrites(true)
            CommonModel.checkForApply()
            tryVerify(function () { return popup.opened })
            mouseClick(primaryButton(popup))

            var failure = window.popups.failurePopup
            tryVerify(function () { return failure.opened })
            verify(!popup.visible)
            var header = findChild(failure.contentItem, "failureHeader")
            compare(header.text, "The restart was interrupted.\nThe following tuning settings could not be applied:")
            compare(failure.dialogButtons, ["Restart Anyway", "Cancel"])
            verify(tuningRig.todoWritten())
            compare(tuningRig.restartCount(), 0)
            settle(window)
            verify(tuningRig.screenshot(window.contentItem, "tuning-failure-popup"))

            mouseClick(failure.buttonRow.children[1])
            tryVerify(function () { return !failure.visible })
            verify(!tuningRig.todoWritten())
            compare(CommonModel.strStatusBarMessage, "Cancelled further apply process")
            compare(QmlCompModel.applyDataModel.length, 0)
        }

        function test_failureWithoutRestartOnlyReports() {
            var window = openWindow()
            tuningRig.prepare(false, false, false, false)
            tuningRig.failProcessorWrites(true)
            CommonModel.checkForApply()
            tryVerify(function () { return window.popups.restartPopup.opened })
            mouseClick(primaryButton(window.popups.restartPopup))
            tryCompare(CommonModel, "strStatusBarMessage", "Failed to apply Tuning: Workspace")
            var failure = window.popups.failurePopup
            // Without a restart the failure is shown from the status bar's "More Details".
            verify(!failure.visible)
            window.popups.showFailureDetails()
            tryVerify(function () { return failure.opened })
            compare(findChild(failure.contentItem, "failureHeader").text, "The following tuning settings could not be applied:")
            compare(failure.dialogButtons, ["Ok"])
            failure.clickButton(0)
            tryVerify(function () { return !failure.visible })
        }

        function test_exceptionListsOnlyTheBrokenRule() {
            var window = openWindow()
            var exception = window.popups.exceptionPopup
            tuningRig.prepare(false, true, false, true)
            CommonModel.checkForApply()
            tryVerify(function () { return exception.opened })
            verify(!window.popups.restartPopup.visible)
            compare(exception.dialogTitle, "Exception")
            compare(QmlCompModel.strlExceptions, ["PPT Limit must not be below TDC Limit."])
            settle(window)
            verify(tuningRig.screenshot(window.contentItem, "tuning-exception-popup"))
            exception.clickButton(0)
            tryVerify(function () { return !exception.visible })
        }

        function test_tabBarSwitchesTheTuningView() {
            var window = openWindow()
            var profileTab = findChild(window.tabBar, "tab1")
            verify(profileTab !== null)
            compare(profileTab.displayText, "Profile")
            compare(profileTab.strToolTipText, "Save and load customized settings optimized for specific workloads")
            mouseClick(profileTab)
            compare(CommonModel.iSelectedTuningPage, 1)
            verify(profileTab.bSelected)
            settle(window)
            verify(tuningRig.screenshot(window.contentItem, "tuning-tab-bar"))

            // Unapplied edits: the page asks before leaving.
            CommonModel.bComponentModified = true
            mouseClick(findChild(window.tabBar, "tab0"))
            compare(window.tabRequests, [0])
            compare(CommonModel.iSelectedTuningPage, 1)
            window.tabBar.switchTo(0)
            compare(CommonModel.iSelectedTuningPage, 0)
        }
    }
}
