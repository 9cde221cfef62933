import QtQuick
import QtQuick.Window
import QtTest
import IXUCommonModel 1.0
import "qrc:/Qml"

// The main frame as the user meets it: cards and pages, the status bar that hides unless it is to stay, the
// action bar, the reset and discard questions, the tuning warning and the user-mode screen, the settings
// pages with their pop-ups, and the information drawer per selection.
Item {
    id: host
    width: 800
    height: 600

    Component {
        id: frameWindow
        Window {
            id: window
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
                // The card pages belong to their areas and are tested there; stand-ins keep their places.
                cardPagesFolder: frameRig.standInPages
            }
        }
    }

    TestCase {
        name: "MainFrame"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            frameRig.reset()
        }

        function openFrame() {
            var window = createTemporaryObject(frameWindow, host)
            verify(window !== null)
            verify(waitForRendering(window.contentItem))
            return window
        }
        // Lets fades, drawers and image loads finish before a screenshot.
        function settle() {
            wait(400)
        }
        function button(dialog, index) {
            return dialog.buttonRow.children[index]
        }
        function buttonTexts(dialog) {
            var texts = []
            for (var i = 0; i < dialog.dialogButtons.length; ++i)
                texts.push(dialog.dialogButtons[i])
            return texts
        }
        function settingsPage(window) {
            tryVerify(function () { return window.frame.settingsLoader.status === Loader.Ready })
            return window.frame.settingsLoader.item
        }
        function controlCell(page, id) {
            var cell = findChild(page, "settingsControl" + id)
            verify(cell !== null, "control " + id)
            return cell
        }

        function test_dashboardShowsTheCardsAndTheSelectedPage() {
            var window = openFrame()
            var frame = window.frame
            verify(findChild(frame, "hardwareCard0") !== null)
            verify(findChild(frame, "hardwareCard1") !== null)
            verify(findChild(frame, "hardwareCard2") !== null)
            tryVerify(function () { return String(frame.pageLoader.source).endsWith("System/SystemMetricsPage.qml") })
            mouseClick(findChild(frame, "hardwareCard1"))
            compare(CommonModel.iSelectedHardware, 1)
            tryVerify(function () { return String(frame.pageLoader.source).endsWith("CPU/CpuMetricsPage.qml") })
            verify(!frame.actionBar.visible)
            settle()
            verify(frameRig.screenshot(frame, "main-frame-dashboard"))
        }

        function test_statusBarHidesUnlessPersistent() {
            var window = openFrame()
            var bar = window.frame.statusBar
            frameRig.showStatus(0, "Workspace was successfully discarded.", true)
            verify(bar.visible)
            verify(!bar.hideTimer.running)
            compare(findChild(bar, "statusText").text, "Workspace was successfully discarded.")

            frameRig.showStatus(2, "Reset was unsuccessful.", false)
            verify(bar.visible)
            compare(bar.hideTimer.interval, 3000)
            verify(bar.hideTimer.running)
            tryVerify(function () { return !bar.visible }, 5000)
            compare(CommonModel.strStatusBarMessage, "")

            // The same text again shows the bar again.
            frameRig.showStatus(0, "Workspace was successfully loaded.", true)
            bar.bShown = false
            frameRig.showStatus(0, "Workspace was successfully loaded.", true)
            verify(bar.visible)
        }

        function test_moreDetailsOpensTheFailurePopup() {
            var window = openFrame()
            frameRig.showStatus(1, "Some tuning settings could not be applied.", true)
            var more = findChild(window.frame, "moreDetailsButton")
            verify(more.visible)
            mouseClick(more)
            verify(!CommonModel.bShowMoreDetails)
            tryVerify(function () { return window.frame.tuningPopups.failurePopup.opened })
            window.frame.tuningPopups.failurePopup.close()
        }

        function test_tuningPageWithItsActionBar() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(2)
            compare(CommonModel.iSelectedPage, 2)
            verify(findChild(frame, "tuningTabBar").visible)
            verify(frame.actionBar.visible)
            var apply = findChild(frame, "applyButton")
            compare(apply.displayText, "Apply")
            // Without a change marker both are still pressed: the controller finds what differs from what
            // is in force, here nothing.
            verify(!CommonModel.bComponentModified)
            waitForItemPolished(frame.actionBar)
            mouseClick(apply)
            compare(CommonModel.strStatusBarMessage, "No changes are there to apply")
            mouseClick(findChild(frame, "discardButton"))
            compare(CommonModel.strStatusBarMessage, "Workspace was successfully discarded.")
            CommonModel.bApplyNTestButtonSelected = true
            compare(apply.displayText, "Apply & Test")
            CommonModel.bApplyNTestButtonSelected = false

            mouseClick(findChild(frame, "hardwareCard1"))
            tryVerify(function () { return frame.pageLoader.status === Loader.Ready
                                        && String(frame.pageLoader.source).endsWith("CPU/CpuTuningPage.qml") })
            verify(!frame.pageLoader.item.bProfilePage)
            CommonModel.iSelectedTuningPage = 1
            verify(frame.pageLoader.item.bProfilePage)
            // The Profile view shows its save button only with changes, and the bar only for a loaded profile.
            verify(!findChild(frame, "saveAsButton").visible)
            CommonModel.iSelectedTuningPage = 0
            verify(findChild(frame, "saveAsButton").visible)
            settle()
            verify(frameRig.screenshot(frame, "main-frame-tuning"))
        }

        function test_resetAsksFirst() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(2)
            mouseClick(findChild(frame, "hardwareCard1"))
            CommonModel.showResetHardwarePopUp()
            var popup = frame.resetPopup
            tryVerify(function () { return popup.opened })
            compare(popup.dialogTitle, "Reset CPU")
            compare(popup.strSecondText, CommonModel.getStrSelectedHardwareResetMsg())
            compare(buttonTexts(popup), ["Reset", "Cancel"])
            settle()
            verify(frameRig.screenshot(frame, "main-frame-reset"))
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !popup.visible })
            compare(popup.clickedButton, 1)
        }

        function test_leavingWithChangesAsksAndCanStopAsking() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(2)
            CommonModel.bComponentModified = true
            frame.discardPopup.switchTab(1)
            var popup = frame.discardPopup
            tryVerify(function () { return popup.opened })
            settle()
            verify(frameRig.screenshot(frame, "main-frame-discard"))
            popup.bDontShowThisDialogChecked = true
            keyClick(Qt.Key_Return)
            tryVerify(function () { return !popup.visible })
            compare(CommonModel.iSelectedPage, 1)
            verify(!CommonModel.bComponentModified)
            verify(CommonModel.bDontShowDiscardPopUp)
            // The tick is the "Discard Confirmation Popup" setting, stored at once.
            verify(!frameRig.discardConfirmation())
        }

        function test_tabSwitchWithChangesAsksFirst() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(2)
            CommonModel.bComponentModified = true
            mouseClick(findChild(frame, "tab1"))
            var popup = frame.discardPopup
            tryVerify(function () { return popup.opened })
            compare(CommonModel.iSelectedTuningPage, 0)
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !popup.visible })
            compare(CommonModel.iSelectedTuningPage, 0)
            verify(CommonModel.bComponentModified)
            mouseClick(findChild(frame, "tab1"))
            tryVerify(function () { return popup.opened })
            keyClick(Qt.Key_Return)
            tryVerify(function () { return !popup.visible })
            compare(CommonModel.iSelectedTuningPage, 1)
        }

        function test_warningThenUserModeBeforeTheFirstTuning() {
            CommonModel.bTuningEULAAccepted = false
            CommonModel.bIsAppModeSet = false
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(2)
            compare(CommonModel.iSelectedPage, 1)
            var warning = frame.eulaPopup
            tryVerify(function () { return warning.opened })
            compare(buttonTexts(warning), ["Accept", "Decline"])
            settle()
            verify(frameRig.screenshot(frame, "main-frame-warning"))
            keyClick(Qt.Key_Return)
            tryVerify(function () { return !warning.visible })
            verify(CommonModel.bTuningEULAAccepted)
            compare(CommonModel.iSelectedPage, 2)

            var screen = frame.userModeScreen
            verify(screen.visible)
            compare(findChild(screen, "userModeTitle").text,
                    "Let’s choose an appropriate User Mode for you before you start tuning!")
            compare(findChild(screen, "userModeFootnote").text,
                    "You can change this user mode setting anytime under Settings > Preferences")
            mouseClick(findChild(screen, "userModeCard1"))
            compare(SettingsModel.iApplicationModeSelectedIndex, 1)
            mouseMove(findChild(screen, "userModeCard0"))
            settle()
            verify(frameRig.screenshot(frame, "user-mode-screen"))
            mouseClick(screen.proceedButton)
            verify(!screen.visible)
            verify(CommonModel.bIsAppModeSet)
            compare(frameRig.userMode(), 1)
        }

        function test_overclockingQuestionBeforeTheFuse() {
            var window = openFrame()
            CommonModel.signalShowErrorCodeAndString(115, "Overclocking is not yet enabled.\n\nClick OK")
            var popup = window.frame.overclockingPopup
            tryVerify(function () { return popup.opened })
            compare(popup.strMainText, "Error: 115")
            compare(popup.strSecondText, "Overclocking is not yet enabled.<br><br>Click OK")
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !popup.visible })
        }

        function test_preferencesPageEditsAndApplies() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(3)
            compare(CommonModel.iSelectedPage, 3)
            verify(findChild(frame, "settingsMenuColumn").visible)
            var page = settingsPage(window)
            compare(page.objectName, "settingsPreferencesPage")
            compare(findChild(page, "settingsTitle").text, "Settings")
            compare(findChild(page, "settingsMenuName").text, "Preferences")
            // The warning was accepted: the tuning settings show.
            verify(findChild(page, "settingsGroup_Tuning").visible)
            verify(controlCell(page, 9010).visible)
            settle()
            verify(frameRig.screenshot(frame, "settings-preferences"))

            var applyButton = findChild(page, "settingsApplyButton")
            verify(!applyButton.enabled)
            var spin = findChild(controlCell(page, 9000), "spinBox")
            spin.value = 3
            verify(SettingsModel.bApplyRequired)
            verify(applyButton.enabled)
            compare(frameRig.updateInterval(), 1)
            mouseClick(applyButton)
            compare(frameRig.updateInterval(), 3)
            verify(!SettingsModel.bApplyRequired)

            var toggle = findChild(controlCell(page, 9001), "toggle")
            mouseClick(toggle)
            verify(SettingsModel.bSettingsPageModified)
            verify(SettingsModel.menuList[0].bSettingModified)
            verify(toggle.checked)
            mouseClick(findChild(page, "settingsDiscardButton"))
            verify(!toggle.checked)
            verify(!SettingsModel.bApplyRequired)

            spin.value = 1
            mouseClick(applyButton)
            compare(frameRig.updateInterval(), 1)

            // Leaving the page drops an edit that was not applied, and the marks of touched pages.
            mouseClick(toggle)
            verify(SettingsModel.bApplyRequired)
            CommonModel.handleTabSwitch(1)
            verify(!SettingsModel.bApplyRequired)
            verify(!SettingsModel.bSettingsPageModified)
            verify(!SettingsModel.menuList[0].bSettingModified)
            compare(SettingsModel.menuList[0].settingsQmlDataModel[1].compDataModel[0].varCompSelectedVal, false)
        }

        function test_generalPageAndItsQuestions() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(3)
            mouseClick(findChild(frame, "settingsMenu1"))
            compare(SettingsModel.iSelectedIndex, 1)
            tryVerify(function () { return frame.settingsLoader.item
                                        && frame.settingsLoader.item.objectName === "settingsGeneralPage" })
            var page = frame.settingsLoader.item
            compare(findChild(page, "settingsMenuName").text, "General")
            compare(findChild(controlCell(page, 9504), "valueText").text, "1.0.0.0")
            verify(!controlCell(page, 9505).visible)
            settle()
            verify(frameRig.screenshot(frame, "settings-general"))

            mouseClick(findChild(controlCell(page, 9507), "button"))
            var popup = page.settingsPopup
            tryVerify(function () { return popup.opened })
            compare(popup.dialogTitle, "Default Settings")
            compare(popup.strMainText, "Some settings will be lost")
            settle()
            verify(frameRig.screenshot(frame, "settings-restore-popup"))
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !popup.visible })

            mouseClick(findChild(controlCell(page, 9508), "button"))
            tryVerify(function () { return popup.opened })
            compare(popup.dialogTitle, "Reset Preferences")
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !popup.visible })
        }

        // Without a download server the update check learns nothing: the installer support library answers
        // "no newer installer" with no latest version, and the page claims nothing.
        function test_updateEntryWithoutAServer() {
            compare(frameRig.updateCheckAnswer(), "2 0.0.0.0")
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(3)
            mouseClick(findChild(frame, "settingsMenu1"))
            tryVerify(function () { return frame.settingsLoader.item
                                        && frame.settingsLoader.item.objectName === "settingsGeneralPage" })
            var cell = controlCell(frame.settingsLoader.item, 9504)
            compare(findChild(cell, "valueText").text, "1.0.0.0")
            verify(!findChild(cell, "valueIcon").visible)
            verify(!controlCell(frame.settingsLoader.item, 9505).visible)
            verify(!SettingsModel.bLatestInstallerAvailable)
        }

        // A question answered with Cancel changed nothing, so neither the page nor its menu entry is
        // marked as changed; an edit marks them until it is taken back.
        function test_changeMarksFollowRealChanges() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(3)
            mouseClick(findChild(frame, "settingsMenu1"))
            tryVerify(function () { return frame.settingsLoader.item
                                        && frame.settingsLoader.item.objectName === "settingsGeneralPage" })
            var page = frame.settingsLoader.item
            var popup = page.settingsPopup
            var marker = findChild(findChild(frame, "settingsMenu1"), "changeMarker")
            verify(marker !== null)
            var questions = [[9507, "Cancel"], [9508, "Cancel"], [9507, null]]
            for (var i = 0; i < questions.length; ++i) {
                mouseClick(findChild(controlCell(page, questions[i][0]), "button"))
                tryVerify(function () { return popup.opened })
                if (questions[i][1] === null)
                    keyClick(Qt.Key_Escape)
                else
                    mouseClick(button(popup, buttonTexts(popup).indexOf(questions[i][1])))
                tryVerify(function () { return !popup.visible })
                verify(!SettingsModel.menuList[1].bSettingModified, "after question " + i)
                verify(!SettingsModel.bSettingsPageModified, "after question " + i)
                verify(!marker.visible, "after question " + i)
            }
            settle()
            verify(frameRig.screenshot(frame, "settings-general-after-cancel"))

            // On the Preferences page an edit marks the page, and taking it back clears the mark.
            mouseClick(findChild(frame, "settingsMenu0"))
            tryVerify(function () { return frame.settingsLoader.item
                                        && frame.settingsLoader.item.objectName === "settingsPreferencesPage" })
            var preferences = frame.settingsLoader.item
            var spin = findChild(controlCell(preferences, 9000), "spinBox")
            spin.value = 2
            verify(SettingsModel.menuList[0].bSettingModified)
            verify(SettingsModel.bSettingsPageModified)
            verify(!SettingsModel.menuList[1].bSettingModified)
            spin.value = 1
            verify(!SettingsModel.menuList[0].bSettingModified)
            verify(!SettingsModel.bSettingsPageModified)
        }

        function test_optInShowsHandlingUntilDone() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(3)
            SettingsModel.iSelectedIndex = 1
            tryVerify(function () { return frame.settingsLoader.item
                                        && frame.settingsLoader.item.objectName === "settingsGeneralPage" })
            var page = frame.settingsLoader.item
            var cell = controlCell(page, 9510)
            var toggle = findChild(cell, "toggle")
            verify(!toggle.checked)
            mouseClick(toggle)
            verify(toggle.checked)
            mouseClick(findChild(page, "settingsApplyButton"))
            verify(SettingsModel.bIsCorvidMsiRunning)
            verify(findChild(cell, "handlingText").visible)
            verify(!toggle.visible)
            settle()
            verify(frameRig.screenshot(frame, "settings-general-handling"))
            frameRig.finishOptIn()
            tryVerify(function () { return toggle.visible })

            // Leaving the programme asks first; Escape keeps it.
            mouseClick(toggle)
            var popup = page.settingsPopup
            tryVerify(function () { return popup.opened })
            compare(popup.strMainText, "Are you sure you want to unsubscribe the Valmor User Experience Program?")
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !popup.visible })
            verify(toggle.checked)
            mouseClick(toggle)
            tryVerify(function () { return popup.opened })
            keyClick(Qt.Key_Return)
            verify(!toggle.checked)
            mouseClick(findChild(page, "settingsApplyButton"))
            frameRig.finishOptIn()
            tryVerify(function () { return !SettingsModel.bIsCorvidMsiRunning })
        }

        function test_prochotOnlyInManualMode() {
            var window = openFrame()
            var frame = window.frame
            CommonModel.handleTabSwitch(3)
            var page = settingsPage(window)
            var prochot = findChild(controlCell(page, 9007), "button")
            verify(prochot.enabled)
            mouseClick(prochot)
            var popup = page.settingsPopup
            tryVerify(function () { return popup.opened })
            compare(popup.dialogTitle, "Disable PROCHOT")
            compare(popup.strMainText, "More action may be necessary")
            compare(popup.strSecondText, "PROCHOT can only be disabled once the CPU is in Manual OC Mode. ")
            compare(buttonTexts(popup), ["Ok"])
            keyClick(Qt.Key_Return)
            tryVerify(function () { return !popup.visible })
            verify(prochot.enabled)

            frameRig.switchToManualMode()
            mouseClick(prochot)
            tryVerify(function () { return popup.opened })
            compare(buttonTexts(popup), ["Ok", "Cancel"])
            settle()
            verify(frameRig.screenshot(frame, "settings-prochot-popup"))
            keyClick(Qt.Key_Return)
            tryVerify(function () { return !popup.visible })
            compare(frameRig.prochotWrites(), ["0"])
            verify(!prochot.enabled)
        }

        function test_infoDrawerFollowsTheSelection() {
            var window = openFrame()
            var frame = window.frame
            var drawer = frame.infoDrawer
            verify(!drawer.visible)
            mouseClick(findChild(frame, "infoButton"))
            verify(InfoModel.bShowInfoDetails)
            tryVerify(function () { return drawer.x === frame.width - drawer.width })
            compare(findChild(drawer, "drawerHeading").text, "System Details")
            var sections = ["softwareSection", "cpuSection", "cacheSection", "biosSection", "osSection",
                            "ramSection", "aboutSection"]
            function shown() {
                return sections.filter(function (name) { return findChild(drawer, name).visible })
            }
            compare(shown(), ["softwareSection", "cpuSection", "cacheSection", "biosSection", "osSection", "ramSection"])
            settle()
            verify(frameRig.screenshot(frame, "info-drawer-system"))

            mouseClick(findChild(frame, "hardwareCard1"))
            compare(findChild(drawer, "drawerHeading").text, "CPU Details")
            compare(shown(), ["cpuSection", "cacheSection", "biosSection"])
            verify(frame.pageScroller.interactive)
            settle()
            verify(frameRig.screenshot(frame, "info-drawer-cpu"))
            // The processor's tuning page holds still under the open drawer.
            CommonModel.handleTabSwitch(2)
            verify(!frame.pageScroller.interactive)
            CommonModel.iSelectedHardware = 0
            verify(frame.pageScroller.interactive)
            CommonModel.iSelectedHardware = 1

            CommonModel.iSelectedHardware = 2
            compare(findChild(drawer, "drawerHeading").text, "RAM Details")
            compare(shown(), ["ramSection"])

            CommonModel.handleTabSwitch(3)
            compare(findChild(drawer, "drawerHeading").text, "Settings Details")
            compare(shown(), ["aboutSection"])

            mouseClick(findChild(drawer, "drawerCloseButton"))
            verify(!InfoModel.bShowInfoDetails)
            tryVerify(function () { return !drawer.visible })
            compare(frameRig.records("Info Button"), 2)
        }
    }
}
