import QtQuick
import QtQuick.Window
import QtTest
import IXUCommonModel 1.0
import "qrc:/Qml/Profile"
import "qrc:/Qml/Stress"

// The profile bar and its dialogs, the import and export dialog and the stress pop-ups on the models of a
// tuning controller.
Item {
    id: host
    width: 800
    height: 600

    Component {
        id: profileWindow
        Window {
            id: window
            property alias bar: bar
            property alias stressPanel: stressPanel
            property alias stressPopups: stressPopups
            property bool isPopupOpen: false
            signal closePopupRequested
            width: 1100
            height: 728
            visible: true
            color: "#101010"
            ProfileBar {
                id: bar
                width: parent.width
            }
            StressTestPanel {
                id: stressPanel
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 32
                onStopRequested: stressPopups.showStop()
            }
            StressTestPopups {
                id: stressPopups
                anchors.fill: parent
            }
        }
    }

    SignalSpy {
        id: stressClicks
        target: CommonModel
        signalName: "stressTestPopUpButtonClicked"
    }

    TestCase {
        name: "ProfileViews"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            profileRig.reset()
        }

        function openWindow() {
            var window = createTemporaryObject(profileWindow, host)
            verify(window !== null)
            verify(waitForRendering(window.contentItem))
            return window
        }
        function primaryButton(dialog) {
            return dialog.buttonRow.children[0]
        }
        function typeInto(field, text) {
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }
        // A click on a part of a dialog whose rows an earlier step showed or hid: once they are laid out
        // again, so that the click lands where the part now is.
        function clickLaidOut(dialog, item) {
            verify(waitForItemPolished(dialog.targetChoice.parent))
            verify(waitForItemPolished(dialog.buttonRow))
            mouseClick(item)
        }
        // Lets fades and image loads finish before a screenshot.
        function settle() {
            wait(400)
        }

        function test_profileDialogSaysWhyANameCannotBeTaken() {
            profileRig.createProfiles(["Gaming"])
            var window = openWindow()
            var dialog = window.bar.profileDialog
            dialog.openFor(ProfileDialog.Mode.New, "", "")
            tryVerify(function () { return dialog.opened })
            compare(dialog.nameField.text, "Profile 1")
            compare(dialog.strMessage, "")
            verify(primaryButton(dialog).enabled)

            typeInto(dialog.nameField, "   ")
            compare(dialog.strMessage, "Profile name cannot be empty. Please enter a valid profile name.")
            verify(!primaryButton(dialog).enabled)
            typeInto(dialog.nameField, "gaming")
            compare(dialog.strMessage, "A profile with same name already exists. Please choose a different name for your new profile.")
            verify(!primaryButton(dialog).enabled)
            settle()
            verify(profileRig.screenshot(window.contentItem, "profile-dialog-name-taken"))

            // Only letters, digits, underscores and blanks get in, and at most 40 of them.
            typeInto(dialog.nameField, "Quiet-Night.v2")
            compare(dialog.nameField.text, "QuietNightv2")
            typeInto(dialog.nameField, "Long name " + "x".repeat(40))
            compare(dialog.nameField.text.length, 40)
            // Letters of any script count as letters.
            dialog.nameField.text = "Ünterwegs 設定 ٣"
            verify(dialog.nameField.acceptableInput)
            dialog.nameField.text = "Ünterwegs/設定"
            verify(!dialog.nameField.acceptableInput)
            typeInto(dialog.nameField, "Quiet Night")
            compare(dialog.strMessage, "")
            dialog.descriptionField.text = "Fans low, clocks moderate"
            mouseClick(findChild(dialog.methodChoice, "methodStock"))
            compare(dialog.iMethod, 1)
            mouseClick(primaryButton(dialog))
            tryVerify(function () { return !dialog.visible })
            compare(CommonModel.strStatusBarMessage, "Quiet Night was successfully created.")
            compare(CommonModel.strProfileLoaded, "Quiet Night")

            // An edit may keep the profile's own name.
            dialog.openFor(ProfileDialog.Mode.Edit, "Quiet Night", "Fans low")
            tryVerify(function () { return dialog.opened })
            compare(dialog.dialogTitle, "Edit Profile")
            typeInto(dialog.nameField, "quiet night")
            compare(dialog.strMessage, "")
            dialog.clickButton(1)
            tryVerify(function () { return !dialog.visible })
        }

        function test_profileDialogAtTheLimit() {
            var names = []
            for (var i = 1; i <= 20; ++i)
                names.push("Tuned " + i)
            profileRig.createProfiles(names)
            verify(CommonModel.bMaxProfileLimitReached)
            var window = openWindow()
            verify(!findChild(window.bar, "newProfileButton").enabled)
            var dialog = window.bar.profileDialog
            dialog.openFor(ProfileDialog.Mode.SaveAs, "", "")
            tryVerify(function () { return dialog.opened })
            compare(dialog.strMessage, "You have already created the maximum number of profiles allowed. Please delete an existing profile if you wish to create a new one.")
            verify(!primaryButton(dialog).enabled)
            settle()
            verify(profileRig.screenshot(window.contentItem, "profile-dialog-limit"))
            // Replacing a profile adds none, so the full list does not stand in its way.
            mouseClick(findChild(dialog.targetChoice, "targetExisting"))
            compare(dialog.strMessage, "")
            verify(primaryButton(dialog).enabled)
            dialog.clickButton(1)
            tryVerify(function () { return !dialog.visible })

            dialog.openFor(ProfileDialog.Mode.Edit, "Tuned 3", "")
            tryVerify(function () { return dialog.opened })
            compare(dialog.strMessage, "")
            dialog.clickButton(1)
        }

        function test_saveAsCanReplaceAnExistingProfile() {
            profileRig.createProfiles(["Daily", "Gaming"])
            var window = openWindow()
            var dialog = window.bar.profileDialog
            dialog.openFor(ProfileDialog.Mode.SaveAs, "", "")
            tryVerify(function () { return dialog.opened })
            verify(dialog.targetChoice.visible)
            verify(!dialog.overwriteList.visible)
            compare(dialog.dialogButtons[0], "Create")

            mouseClick(findChild(dialog.targetChoice, "targetExisting"))
            verify(dialog.bOverwrite)
            verify(!dialog.nameField.visible)
            verify(dialog.overwriteList.visible)
            compare(dialog.dialogButtons[0], "Save")
            compare(dialog.dialogTitle, "Replace Profile")
            // The loaded profile is offered first, with its description.
            compare(dialog.overwriteList.currentText, "Gaming")
            compare(dialog.descriptionField.text, "Tuned for Gaming workloads")
            settle()
            verify(profileRig.screenshot(window.contentItem, "profile-dialog-replace"))

            dialog.overwriteList.menuClicked(1)
            compare(dialog.overwriteList.currentText, "Daily")
            dialog.descriptionField.text = "Everyday, from the Workspace"
            mouseClick(primaryButton(dialog))
            tryVerify(function () { return !dialog.visible })
            compare(CommonModel.strStatusBarMessage, "Daily saved successfully.")
            compare(CommonModel.listProfileModel.map(p => p.strProfileName), ["Gaming", "Daily"])
            compare(profileRig.storedDescription("Daily"), "Everyday, from the Workspace")

            // A new profile again is offered without the choice left over from before.
            dialog.openFor(ProfileDialog.Mode.SaveAs, "", "")
            tryVerify(function () { return dialog.opened })
            verify(!dialog.bOverwrite)
            verify(dialog.nameField.visible)
            dialog.clickButton(1)
            tryVerify(function () { return !dialog.visible })

            // The other modes never replace a profile.
            dialog.openFor(ProfileDialog.Mode.New, "", "")
            tryVerify(function () { return dialog.opened })
            verify(!dialog.targetChoice.visible)
            dialog.clickButton(1)
            tryVerify(function () { return !dialog.visible })
        }

        // Save As onto an existing profile: the profile replaced keeps its own description unless the person
        // types one. Each target chosen shows its saved description in the box, whichever profile is loaded
        // (or none), and a description typed stays whatever target is chosen after it. `steps` are the
        // person's: "replace", "target <name>", "type <text>", "clear", "new"; the box must then show `box`,
        // and after Save the profile `saved` is written (Create for a new one, "(new)") and the files hold
        // `stored`.
        function test_replaceKeepsTheTargetsDescription_data() {
            return [
                { tag: "the loaded profile, nothing typed", loaded: "Gaming", steps: ["replace"],
                  box: "Tuned for Gaming workloads", saved: "Gaming",
                  stored: { Daily: "Tuned for Daily workloads", Gaming: "Tuned for Gaming workloads" } },
                { tag: "another profile than the loaded one, nothing typed", loaded: "Gaming",
                  steps: ["replace", "target Daily"], box: "Tuned for Daily workloads", saved: "Daily",
                  stored: { Daily: "Tuned for Daily workloads", Gaming: "Tuned for Gaming workloads" } },
                { tag: "nothing loaded, nothing typed", loaded: "", steps: ["replace", "target Gaming"],
                  box: "Tuned for Gaming workloads", saved: "Gaming",
                  stored: { Daily: "Tuned for Daily workloads", Gaming: "Tuned for Gaming workloads" } },
                { tag: "nothing loaded, the first profile offered", loaded: "", steps: ["replace"],
                  box: "Tuned for Gaming workloads", saved: "Gaming",
                  stored: { Daily: "Tuned for Daily workloads", Gaming: "Tuned for Gaming workloads" } },
                { tag: "typed, then another target", loaded: "Gaming", steps: ["replace", "type Mine", "target Daily"],
                  box: "Mine", saved: "Daily", stored: { Daily: "Mine", Gaming: "Tuned for Gaming workloads" } },
                { tag: "typed before the choice to replace", loaded: "Gaming", steps: ["type Mine", "replace"],
                  box: "Mine", saved: "Gaming", stored: { Daily: "Tuned for Daily workloads", Gaming: "Mine" } },
                { tag: "cleared on purpose", loaded: "Gaming", steps: ["replace", "target Daily", "clear"],
                  box: "", saved: "Daily", stored: { Daily: "", Gaming: "Tuned for Gaming workloads" } },
                { tag: "a target chosen, then a new profile again", loaded: "Gaming",
                  steps: ["replace", "target Daily", "new"], box: "", saved: "(new)",
                  stored: { Daily: "Tuned for Daily workloads", Gaming: "Tuned for Gaming workloads", "(new)": "" } }
            ]
        }
        function test_replaceKeepsTheTargetsDescription(data) {
            profileRig.createProfiles(["Daily", "Gaming"])
            if (data.loaded === "")
                profileRig.unloadProfile()
            compare(CommonModel.strProfileLoaded, data.loaded)
            var window = openWindow()
            var dialog = window.bar.profileDialog
            dialog.openFor(ProfileDialog.Mode.SaveAs, "", "")
            tryVerify(function () { return dialog.opened })
            data.steps.forEach(function (step) {
                if (step === "replace") {
                    clickLaidOut(dialog, findChild(dialog.targetChoice, "targetExisting"))
                } else if (step === "new") {
                    clickLaidOut(dialog, findChild(dialog.targetChoice, "targetNew"))
                } else if (step.startsWith("target ")) {
                    dialog.overwriteList.menuClicked(dialog.profileNames.indexOf(step.substring(7)))
                    compare(dialog.overwriteList.currentText, step.substring(7))
                } else if (step === "clear") {
                    typeInto(dialog.descriptionField, "")
                } else {
                    typeInto(dialog.descriptionField, step.substring(5))
                }
            })
            compare(dialog.descriptionField.text, data.box)
            var created = dialog.nameField.text
            clickLaidOut(dialog, primaryButton(dialog))
            tryVerify(function () { return !dialog.visible })
            compare(CommonModel.strStatusBarMessage,
                    data.saved === "(new)" ? created + " was successfully created."
                                           : data.saved + " saved successfully.")
            for (var name in data.stored) {
                var stored = name === "(new)" ? created : name
                verify(dialog.profileNames.indexOf(stored) >= 0, stored)
                compare(profileRig.storedDescription(stored), data.stored[name], stored)
            }
        }

        function test_profileOfOtherHardwareCanBeTakenOver() {
            profileRig.createProfiles(["Daily"])
            var window = openWindow()
            var selectedBefore = CommonModel.iSelectedHardware
            CommonModel.iSelectedHardware = 1
            var notice = findChild(window.bar, "hardwareSwappedNotice")
            verify(!notice.visible)
            verify(findChild(window.bar, "resetProfileButton").enabled)

            // What reading a profile of another processor leaves on the cards.
            var cards = CommonModel.hardwareListModel
            cards[0].bHardwareSwapped = true
            cards[1].bHardwareSwapped = true
            verify(window.bar.bSelectedCardSwapped)
            verify(notice.visible)
            verify(!findChild(window.bar, "resetProfileButton").enabled)
            settle()
            verify(profileRig.screenshot(window.contentItem, "profile-bar-other-hardware"))

            mouseClick(findChild(notice, "useWithThisHardwareButton"))
            tryVerify(function () { return !notice.visible })
            verify(!cards[0].bHardwareSwapped)
            verify(!cards[1].bHardwareSwapped)
            verify(findChild(window.bar, "resetProfileButton").enabled)
            CommonModel.iSelectedHardware = selectedBefore
        }

        function test_profileBarShowsTheLoadedProfile() {
            profileRig.createProfiles(["Daily", "Gaming"])
            CommonModel.bProfileDescriptionVisible = true
            var window = openWindow()
            compare(window.bar.profileList.currentText, "Gaming")
            var description = findChild(window.bar, "profileDescription")
            verify(description.visible)
            compare(description.text, "Tuned for Gaming workloads")
            settle()
            verify(profileRig.screenshot(window.contentItem, "profile-bar"))

            window.bar.profileList.menuClicked(1)
            compare(CommonModel.strProfileLoaded, "Daily")
            compare(window.bar.profileList.currentText, "Daily")

            mouseClick(findChild(window.bar, "deleteProfileButton"))
            var confirm = window.bar.deleteDialog
            tryVerify(function () { return confirm.opened })
            confirm.clickButton(0)
            tryVerify(function () { return !confirm.visible })
            compare(CommonModel.strStatusBarMessage, "Daily deleted successfully.")
            compare(CommonModel.listProfileModel.length, 1)
        }

        function test_importChecksTheFileNameFirst() {
            profileRig.createProfiles(["Gaming"])
            var window = openWindow()
            var dialog = window.bar.importExportDialog
            dialog.openImport()
            tryVerify(function () { return dialog.opened })
            compare(dialog.dialogTitle, "Import Profile")
            verify(findChild(dialog.contentItem, "noFileText").visible)
            verify(!primaryButton(dialog).enabled)

            dialog.chooseFile(profileRig.writeProfileFile("bad-name.json"))
            compare(dialog.strMessage, "Special Characters are not allowed in profile name. Please enter a valid profile name.")
            compare(ImportExportModel.importExportHardwareModel.length, 0)
            verify(!primaryButton(dialog).enabled)

            dialog.chooseFile(profileRig.writeProfileFile("GAMING.json"))
            compare(dialog.strMessage, "Profile with same name already exist. Cannot Import selected file")
            verify(!primaryButton(dialog).enabled)

            dialog.chooseFile(profileRig.writeProfileFile("Friends Setup.json"))
            compare(dialog.strMessage, "")
            compare(ImportExportModel.importExportHardwareModel.length, 3)
            compare(dialog.descriptionField.text, "Shared by a friend")
            verify(primaryButton(dialog).enabled)
            settle()
            verify(profileRig.screenshot(window.contentItem, "import-profile-tree"))

            mouseClick(primaryButton(dialog))
            tryVerify(function () { return !dialog.visible })
            // The value the processor's handler refuses and the graphics section no handler takes.
            compare(CommonModel.strStatusBarMessage, "Profile Friends Setup imported; 2 of its values were not loaded.")
            compare(ImportExportModel.importExportHardwareModel.length, 0)
            compare(ImportExportModel.strFileLocation, "")
        }

        function test_exportWritesTheLoadedProfilesName() {
            profileRig.createProfiles(["Gaming"])
            var window = openWindow()
            var dialog = window.bar.importExportDialog
            dialog.openExport()
            tryVerify(function () { return dialog.opened })
            compare(dialog.dialogTitle, "Export Profile")
            compare(ImportExportModel.importExportHardwareModel.length, 2)
            verify(!primaryButton(dialog).enabled)
            dialog.chooseFolder(profileRig.folderUrl())
            verify(primaryButton(dialog).enabled)
            verify(dialog.strExportFilePath.endsWith("/Gaming.json"))
            // Unticking every group of every row leaves nothing to export.
            var rows = ImportExportModel.importExportHardwareModel
            for (var r = 0; r < rows.length; ++r)
                for (var g = 0; g < rows[r].listQmlGroupData.length; ++g)
                    rows[r].listQmlGroupData[g].bQmlGroupDataSelected = false
            verify(!primaryButton(dialog).enabled)
            rows[0].bQmlHardwareDataSelected = true
            verify(primaryButton(dialog).enabled)
            settle()
            verify(profileRig.screenshot(window.contentItem, "export-profile-tree"))
            mouseClick(primaryButton(dialog))
            tryVerify(function () { return !dialog.visible })
            compare(CommonModel.strStatusBarMessage, "Profile exported successfully.")
            verify(profileRig.fileExists(dialog.localPath(profileRig.folderUrl()) + "/Gaming.json"))
        }

        // A profile the page cannot load shows no values of its own: its export is not offered, and the button
        // says why.
        function test_aProfileThatCannotBeLoadedIsNotExported() {
            profileRig.createProfiles(["Gaming"])
            var window = openWindow()
            var button = findChild(window.bar, "exportProfileButton")
            verify(button.enabled)
            profileRig.markMadeInTheOtherUserMode("Gaming")
            verify(window.bar.bLoadedProfileUnusable)
            verify(!button.enabled)
            compare(button.strToolTipText, "Gaming cannot be exported: it cannot be loaded here.")
            settle()
            verify(profileRig.screenshot(window.contentItem, "profile-bar-cannot-export"))
        }

        // Another profile put on view while values typed on the one on view are not applied: the question comes
        // first, and the operation follows once the person lets the values go; with nothing typed, at once.
        function test_anotherProfileOnViewAsksBeforeTypedValuesGo() {
            profileRig.createProfiles(["Daily", "Gaming"])
            var window = openWindow()
            var asked = []
            window.bar.discardPopup = { "askBefore": function (action) { asked.push(action) } }
            var dialog = window.bar.profileDialog
            CommonModel.bComponentModified = true
            var buttons = ["duplicateProfileButton", "newProfileButton", "importProfileButton"]
            for (var b = 0; b < buttons.length; ++b)
                mouseClick(findChild(window.bar, buttons[b]))
            window.bar.profileList.menuClicked(1)
            compare(asked.length, 4)
            verify(!dialog.visible)
            compare(CommonModel.strProfileLoaded, "Gaming")
            asked[0]()
            tryVerify(function () { return dialog.opened })
            compare(dialog.iMode, ProfileDialog.Mode.Duplicate)
            compare(dialog.strSourceName, "Gaming")
            dialog.clickButton(1)
            tryVerify(function () { return !dialog.visible })

            CommonModel.bComponentModified = false
            mouseClick(findChild(window.bar, "duplicateProfileButton"))
            tryVerify(function () { return dialog.opened })
            compare(asked.length, 4)
            dialog.clickButton(1)
            tryVerify(function () { return !dialog.visible })
            window.bar.discardPopup = null
        }

        // Both description boxes take what a profile file is written with and no more, so what is typed is
        // what gets saved.
        function test_descriptionBoxesTakeTheLongestDescriptionAProfileHolds() {
            var longest = CommonModel.iProfileDescriptionMaxLength
            verify(longest > 0)
            var window = openWindow()
            var dialog = window.bar.profileDialog
            dialog.openFor(ProfileDialog.Mode.New, "", "")
            tryVerify(function () { return dialog.opened })
            dialog.descriptionField.text = "d".repeat(longest + 5)
            compare(dialog.descriptionField.length, longest)
            mouseClick(primaryButton(dialog))
            tryVerify(function () { return !dialog.visible })
            compare(CommonModel.strStatusBarMessage, "Profile 1 was successfully created.")
            compare(profileRig.storedDescription("Profile 1"), "d".repeat(longest))

            var exchange = window.bar.importExportDialog
            exchange.openExport()
            tryVerify(function () { return exchange.opened })
            exchange.descriptionField.text = "e".repeat(longest + 1)
            compare(exchange.descriptionField.length, longest)
            compare(ImportExportModel.strFileDescription.length, longest)
            exchange.clickButton(1)
            tryVerify(function () { return !exchange.visible })
        }

        function test_stressPopUps() {
            var window = openWindow()
            var popups = window.stressPopups
            popups.showStart()
            var start = popups.startDialog
            tryVerify(function () { return start.opened })
            verify(findChild(start.contentItem, "stressType1").visible)
            compare(start.durationBox.from, 10)
            compare(start.durationBox.to, 600)
            settle()
            verify(profileRig.screenshot(window.contentItem, "stress-start-dialog"))
            start.clickButton(1)
            tryVerify(function () { return !start.visible })

            profileRig.showStressRun(42, "00:05:48")
            verify(window.stressPanel.visible)
            compare(findChild(window.stressPanel, "stressPercentage").text, "42 %")
            mouseClick(findChild(window.stressPanel, "stressStopButton"))
            var popup = popups.stressPopup
            tryVerify(function () { return popup.opened })
            compare(popup.dialogTitle, "Stop Stress Test")
            compare(popup.dialogButtons, ["Stop", "Cancel"])
            settle()
            verify(profileRig.screenshot(window.contentItem, "stress-progress-and-stop"))
            popup.clickButton(1)
            tryVerify(function () { return !popup.visible })
            verify(CommonModel.bAppStateStressTest)

            profileRig.showStressResult(false)
            tryVerify(function () { return popup.opened })
            compare(findChild(popup.contentItem, "stressSubHeader").text, "Stress Test Failed")
            settle()
            verify(profileRig.screenshot(window.contentItem, "stress-result-failed"))
            popup.clickButton(0)
            tryVerify(function () { return !popup.visible })

            profileRig.showStressResult(true)
            tryVerify(function () { return popup.opened })
            compare(popup.dialogButtons, ["Ok"])
            settle()
            verify(profileRig.screenshot(window.contentItem, "stress-result-passed"))
            // Closing the result counts as Ok, which takes the page back to tuning.
            stressClicks.clear()
            mouseClick(popup.closeButton)
            tryVerify(function () { return !popup.visible })
            compare(stressClicks.count, 1)
            compare(stressClicks.signalArguments[0][0], 0)
        }
    }
}
