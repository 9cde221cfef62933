import QtQuick
import QtTest
import IXUMemoryModel 1.0
import IXUCommonModel 1.0
import "qrc:/Qml/Memory"

// The RAM card's Dashboard and tuning pages as the main frame shows them, on the handler's models.
Item {
    id: host
    width: 1300
    height: 3200

    Rectangle {
        anchors.fill: parent
        color: "#101010"
    }
    MemoryMetricsPage {
        id: metrics
        x: 16
        y: 16
        width: 1260
    }
    // Unloaded by a test that needs a page made after a model change.
    Loader {
        id: tuningLoader
        x: 16
        y: 16
        width: 1260
        visible: false
        sourceComponent: MemoryTuningPage {
            width: 1260
        }
    }
    property alias tuning: tuningLoader.item

    TestCase {
        name: "MemoryPages"
        when: windowShown

        function collect(item, name, out) {
            if (item.objectName === name)
                out.push(item)
            var kids = item.children
            for (var i = 0; i < kids.length; ++i)
                collect(kids[i], name, out)
            return out
        }
        function shown(item) {
            for (var node = item; node; node = node.parent) {
                if (!node.visible)
                    return false
            }
            return true
        }
        function settingOf(id) {
            var groups = MemoryModel.listAllMemoryControls
            for (var g = 0; g < groups.length; ++g) {
                var items = groups[g].listMemoryControl
                for (var i = 0; i < items.length; ++i) {
                    if (!items[i].isCoupleModeControl() && items[i].iConfigID === id)
                        return items[i]
                }
            }
            return null
        }
        function showTuning(on) {
            metrics.visible = !on
            tuningLoader.visible = on
            wait(50)
        }
        function setView(advanced) {
            CommonModel.ramCard.iHardwareView = advanced ? 1 : 0
            probe.setAdvancedView(advanced)
        }
        // Panels open and close with an animation: a screenshot waits for it to end.
        function settle() {
            wait(400)
        }
        function cleanup() {
            setView(false)
            probe.setWarnBeforeLoading(false)
            if (MemoryModel.iMemXPRFModeTuning !== 0)
                MemoryModel.handleXPRFModeChange(0)
            showTuning(false)
        }

        function test_1_theDashboard() {
            showTuning(false)
            compare(collect(metrics, "memoryPageCaption", [])[0].text, "Current State")
            compare(collect(metrics, "memoryDescription", [])[0].text, MemoryModel.getTitleString())
            var groups = collect(metrics, "memoryMetricsGroup", []).filter(shown)
            verify(groups.length >= 5, "groups shown: " + groups.length)
            compare(groups[0].strTitle, "Clock Control")
            var readouts = collect(metrics, "memoryReadout", []).filter(shown)
            verify(readouts.some(function (r) { return r.strName === "Memory Clock" && r.strUnit === "MT/s" }))
            // The DF P-state table where the hardware has one: a header and a row per P-state.
            var rows = collect(metrics, "dfPStateRow", []).filter(shown)
            compare(rows.length, MemDFPStateModel.bDFPStateVisible ? MemDFPStateModel.listAllDFPStateComp.length : 0)
            settle()
            verify(probe.screenshot(metrics, "dashboard"))
            // As narrow as the program's smallest window: the table's headers wrap instead of overlapping.
            metrics.width = 480
            settle()
            if (rows.length > 0) {
                var headers = []
                for (var c = 0; c < rows[0].children.length; ++c) {
                    if (rows[0].children[c].bBar !== undefined)
                        headers.push(rows[0].children[c])
                }
                verify(headers.length === 6)
                for (var h = 0; h < headers.length; ++h) {
                    var label = headers[h].children[1]
                    verify(!label.truncated && label.paintedWidth <= headers[h].width, label.text)
                }
            }
            verify(probe.screenshot(metrics, "dashboard-narrow"))
            metrics.width = 1260
        }

        function test_2_theProfileSelectorWaitsForAMode() {
            showTuning(true)
            var selector = collect(tuning, "xprfProfileSelector", [])[0]
            verify(selector)
            compare(MemoryModel.iMemXPRFModeTuning, 0)
            verify(!selector.visible)
            MemoryModel.handleXPRFModeChange(1)
            tryVerify(function () { return selector.visible })
            compare(selector.iSelectedIndex, MemoryModel.iMemXPRFProfileTuning)
            settle()
            verify(probe.screenshot(tuning, "workspace-profile-loaded"))
            MemoryModel.handleXPRFModeChange(0)
            tryVerify(function () { return !selector.visible })
            settle()
            verify(probe.screenshot(tuning, "workspace"))
        }

        function test_3_theAdvancedView() {
            showTuning(true)
            setView(true)
            tryVerify(function () { return MemoryModel.bShowAdvOptions })
            var groups = collect(tuning, "memoryTuningGroup", []).filter(shown)
            verify(groups.length >= 5, "groups shown: " + groups.length)
            var boxes = collect(tuning, "settingValueBox", []).filter(shown)
            var dropdowns = collect(tuning, "settingDropdown", []).filter(shown)
            verify(boxes.length > 10 && dropdowns.length > 3, boxes.length + " boxes, " + dropdowns.length + " drop-downs")
            settle()
            verify(probe.screenshot(tuning, "workspace-advanced"))
        }

        function test_4_aValueBetweenListEntriesTakesTheLowerOne() {
            setView(true)
            // A named setting whose list has room between two neighbours.
            var setting = null
            var lower = 0
            var groups = MemoryModel.listAllMemoryControls
            for (var g = 0; g < groups.length && !setting; ++g) {
                var items = groups[g].listMemoryControl
                for (var i = 0; i < items.length && !setting; ++i) {
                    var item = items[i]
                    if (item.isCoupleModeControl() || !item.bMemMappingReq || !item.bTuningVisible || item.iDataType !== 1)
                        continue
                    var list = item.varlDataBuffer
                    for (var k = 0; k + 1 < list.length; ++k) {
                        if (list[k + 1] - list[k] >= 2) {
                            setting = item
                            lower = list[k]
                            break
                        }
                    }
                }
            }
            verify(setting, "a setting with a gap in its list")
            setting.bIsCompInManual = true
            // Held by the model before the page is made: shown at, and written back as, the lower entry.
            tuningLoader.active = false
            setting.varTuningVal = lower + 1
            compare(setting.varTuningVal, lower + 1)
            tuningLoader.active = true
            showTuning(true)
            compare(setting.varTuningVal, lower)
            var rows = collect(tuning, "memorySetting", []).filter(function (row) { return row.setting === setting })
            compare(rows.length, 1)
            var dropdown = collect(rows[0], "settingDropdown", [])[0]
            compare(dropdown.currentText, MemoryModel.getMemoryMappingValueFromIndex(setting.iConfigID, lower))
            verify(shown(dropdown))
            // The same on a page already shown.
            setting.varTuningVal = lower + 1
            compare(setting.varTuningVal, lower)
            probe.discard()
        }

        function test_5_theProfilePopUp() {
            showTuning(true)
            probe.setWarnBeforeLoading(true)
            MemoryModel.handleXPRFModeChange(1)
            var popup = findChild(tuning, "xprfPopup")
            verify(popup)
            tryVerify(function () { return popup.opened })
            compare(popup.dialogTitle, MemoryModel.objXprfPopUp.strPopUpDialogTitle)
            verify(collect(popup.contentItem, "xprfPopupRow", []).length > 0)
            wait(200)
            settle()
            verify(probe.screenshot(host, "profile-popup"))
            // Cancel: the page keeps its profile choice off.
            popup.clickButton(1)
            tryVerify(function () { return !popup.visible })
            verify(!MemoryModel.bShowXPRFPopUp)
            compare(MemoryModel.iMemXPRFModeTuning, 0)
            verify(!MemoryModel.bIsXPRFLoaded)
        }

        function test_6_moreOptions() {
            showTuning(true)
            var texts = function () { return tuning.menuEntries.map(function (e) { return e.text }) }
            compare(texts(), ["Reset RAM Hardware", "Stress Test"])
            setView(true)
            tryVerify(function () { return MemoryModel.bShowAdvOptions })
            compare(texts(), ["Reset RAM Hardware", "Stress Test", "Set All Auto", "Set All Custom"])
            // The run takes the stress-test settings' duration.
            CommonModel.requests = []
            tuning.runMenuEntry(1)
            compare(CommonModel.requests, ["startStressTest 4 45"])
            tuning.runMenuEntry(3)
            verify(CommonModel.ramCard.bHardwareModified)
            probe.discard()
            CommonModel.ramCard.bHardwareModified = false
        }

        // A profile choice declined in its pop-up is forgotten: the revert and the switch off that follow
        // work on the profile in force, not on the one the user turned down.
        function test_7_aDeclinedProfileChoiceIsForgotten() {
            if (MemoryModel.iXprfProfileCount < 2)
                skip("this machine offers fewer than two memory profiles")
            showTuning(true)
            var names = MemoryModel.memXPRFProfileSwitchListObj.listStrSwitchCompName
            var selector = collect(tuning, "xprfProfileSelector", [])[0]
            var popup = findChild(tuning, "xprfPopup")
            // "Persistent" loads the first profile at once while no warning is asked for.
            MemoryModel.handleXPRFModeChange(1)
            tryVerify(function () { return selector.visible })
            var inForce = MemoryModel.iMemXPRFProfileTuning
            var declined = inForce === 0 ? 1 : 0
            compare(MemoryModel.strMemXPRFProfileTuningLoaded, names[inForce])
            var setting = null
            var all = MemoryModel.listAllMemoryControls
            for (var g = 0; g < all.length && setting === null; ++g) {
                var items = all[g].listMemoryControl
                for (var i = 0; i < items.length; ++i) {
                    // A timing: the clocks take only the entries of their lists.
                    if (!items[i].isCoupleModeControl() && items[i].bXprfSupported && items[i].bTuningSupported
                            && items[i].iDataType === 1 && items[i].iConfigID >= 8036) {
                        setting = items[i]
                        break
                    }
                }
            }
            verify(setting !== null, "a setting the profile sets")
            var profileValue = setting.varTuningVal
            probe.setWarnBeforeLoading(true)

            function decline() {
                selector.profileChosen(declined)
                tryVerify(function () { return popup.opened })
                compare(popup.dialogTitle, "Load " + names[declined])
                popup.clickButton(1)
                tryVerify(function () { return !popup.visible })
                compare(MemoryModel.iMemXPRFProfileTuning, inForce)
                compare(selector.iSelectedIndex, inForce)
            }

            // Declined, then a loaded value changed and reverted: the profile in force comes back.
            decline()
            setting.varTuningVal = Number(profileValue) + (Number(profileValue) < Number(setting.varMaxValue) ? 1 : -1)
            tryVerify(function () { return MemoryModel.bShowXPRFMemoryComponentModified })
            mouseClick(findChild(selector, "xprfRevertButton"))
            tryVerify(function () { return popup.opened })
            compare(popup.dialogTitle, "Reset " + names[inForce])
            settle()
            verify(probe.screenshot(host, "revert-after-declined-choice"))
            popup.clickButton(0)
            tryVerify(function () { return !popup.visible })
            compare(MemoryModel.iMemXPRFProfileTuning, inForce)
            compare(MemoryModel.strMemXPRFProfileTuningLoaded, names[inForce])
            compare(setting.varTuningVal, profileValue)
            verify(!MemoryModel.bShowXPRFMemoryComponentModified)

            // Declined, then the mode switched off: the selection stays on the profile that was in force.
            decline()
            MemoryModel.handleXPRFModeChange(0)
            compare(MemoryModel.iMemXPRFModeTuning, 0)
            compare(MemoryModel.iMemXPRFProfileTuning, inForce)
            verify(!MemoryModel.bIsXPRFLoaded)
            verify(!MemoryModel.bShowXPRFProfileActivateButton)
        }

        function test_9_noQmlWarnings() {
            compare(probe.warnings(), [])
        }
    }
}
