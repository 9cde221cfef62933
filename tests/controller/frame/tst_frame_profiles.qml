import QtQuick
import QtQuick.Window
import QtTest
import IXUCommonModel 1.0
import "qrc:/Qml"

// The main frame's profile and stress parts: the Profile view's bar above the page, the Workspace saved as a
// profile from the action bar, and a stress run started from the header and shown over the foot of the page.
Item {
    id: host
    width: 800
    height: 600

    Component {
        id: frameWindow
        Window {
            property alias frame: frame
            property bool isPopupOpen: false
            signal closePopupRequested
            width: 1328
            height: 678
            visible: true
            color: "black"
            BaseItem {
                id: frame
                anchors.fill: parent
                cardPagesFolder: frameRig.standInPages
            }
        }
    }

    TestCase {
        name: "FrameProfiles"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            frameRig.reset()
        }
        function cleanup() {
            while (CommonModel.listProfileModel.length > 0)
                CommonModel.deleteProfile(CommonModel.listProfileModel[0].strProfileName)
            CommonModel.bAppStateMetrics = true
        }

        function openFrame() {
            var window = createTemporaryObject(frameWindow, host)
            verify(window !== null)
            verify(waitForRendering(window.contentItem))
            return window
        }
        function settle() {
            wait(400)
        }

        function test_workspaceSavedAsAProfileShowsOnTheProfileView() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(2)
            mouseClick(findChild(frame, "hardwareCard1"))
            verify(!findChild(frame, "profileBarSlot").visible)
            // Without the bar the page starts right under the header.
            compare(findChild(frame, "profileBarSlot").height, 0)

            // The Workspace exports its own values, to a file named after it.
            var exportButton = findChild(frame, "workspaceExportButton")
            tryVerify(function () { return exportButton.visible })
            mouseClick(exportButton)
            var exportDialog = frame.workspaceExportDialog
            tryVerify(function () { return exportDialog.opened })
            compare(exportDialog.dialogTitle, "Export Profile")
            exportDialog.chooseFolder("file:///tmp/exports")
            compare(exportDialog.strExportFilePath, "/tmp/exports/Workspace.json")
            exportDialog.clickButton(1)
            tryVerify(function () { return !exportDialog.visible })
            var saveAs = findChild(frame, "saveAsButton")
            tryVerify(function () { return saveAs.visible })
            waitForItemPolished(frame.actionBar)
            mouseClick(saveAs)
            var dialog = frame.saveAsDialog
            tryVerify(function () { return dialog.opened })
            compare(dialog.dialogTitle, "Save As New Profile")
            compare(dialog.nameField.text, "Profile 1")
            dialog.descriptionField.text = "Everyday settings"
            dialog.clickButton(0)
            tryVerify(function () { return !dialog.visible })
            compare(CommonModel.strStatusBarMessage, "Profile 1 was successfully created.")

            mouseClick(findChild(frame, "tab1"))
            compare(CommonModel.iSelectedTuningPage, 1)
            var slot = findChild(frame, "profileBarSlot")
            verify(slot.visible)
            verify(slot.height > 0)
            verify(!exportButton.visible)
            compare(frame.profileBar.profileList.currentText, "Profile 1")
            // The page starts under the bar.
            verify(frame.pageScroller.y >= slot.y + slot.height)
            settle()
            verify(frameRig.screenshot(window.contentItem, "frame-profile-view"))

            // A profile of other hardware is neither saved nor applied for the card until it is taken over.
            var card = CommonModel.hardwareListModel[CommonModel.iSelectedHardware]
            var save = findChild(frame, "saveButton")
            verify(save.enabled)
            card.bHardwareSwapped = true
            verify(frame.bSelectedCardSwapped)
            verify(!save.enabled)
            verify(!findChild(frame, "applyButton").enabled)
            mouseClick(findChild(frame.profileBar, "useWithThisHardwareButton"))
            tryVerify(function () { return save.enabled })
            verify(!card.bHardwareSwapped)
        }

        // Without a profile the Profile view offers only its bar, to create or import one: no values that
        // would belong to no profile, no profile to apply.
        function test_profileViewWithoutProfilesShowsOnlyItsBar() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(2)
            mouseClick(findChild(frame, "hardwareCard1"))
            mouseClick(findChild(frame, "tab1"))
            compare(CommonModel.iSelectedTuningPage, 1)
            verify(!CommonModel.bIsProfileModelNotEmpty)
            verify(findChild(frame, "profileBarSlot").visible)
            compare(frame.profileBar.profileList.strPlaceholder, "No profile created yet")
            verify(findChild(frame.profileBar, "newProfileButton").enabled)
            verify(findChild(frame.profileBar, "importProfileButton").enabled)
            verify(!frame.pageScroller.visible)
            verify(!findChild(frame, "applyButton").visible)
            settle()
            verify(frameRig.screenshot(window.contentItem, "frame-profile-view-empty"))

            // The first profile brings its values.
            CommonModel.createProfile("First", "", 0)
            tryVerify(function () { return frame.pageScroller.visible })
            compare(frame.profileBar.profileList.currentText, "First")
        }

        function test_stressRunStartsFromTheHeader() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(2)
            var start = findChild(frame, "stressTestButton")
            tryVerify(function () { return start.visible })
            mouseClick(start)
            var dialog = frame.stressPopups.startDialog
            tryVerify(function () { return dialog.opened })
            compare(dialog.durationBox.from, SettingsModel.iStressTestMinValue)
            compare(dialog.durationBox.to, SettingsModel.iStressTestMaxValue)
            compare(dialog.durationBox.value, SettingsModel.iStressTestDuration)
            settle()
            verify(frameRig.screenshot(window.contentItem, "frame-stress-start"))
            dialog.clickButton(1)
            tryVerify(function () { return !dialog.visible })

            // While a run goes the page turns to the Dashboard and the run's strip keeps its place below it.
            CommonModel.bAppStateStressTest = true
            verify(frame.bDashboard)
            verify(frame.stressPanel.visible)
            verify(frame.pageScroller.y + frame.pageScroller.height <= frame.stressPanel.y)
            verify(!frame.actionBar.visible)
            settle()
            verify(frameRig.screenshot(window.contentItem, "frame-stress-running"))
            mouseClick(findChild(frame.stressPanel, "stressStopButton"))
            var popup = frame.stressPopups.stressPopup
            tryVerify(function () { return popup.opened })
            popup.clickButton(1)
            tryVerify(function () { return !popup.visible })
        }
    }
}
