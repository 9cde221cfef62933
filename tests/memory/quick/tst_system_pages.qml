import QtQuick
import QtQuick.Window
import QtTest
import IXUCommonModel 1.0
import IXUSystemModel 1.0

// The System card's pages over the program's models: the tiles and what they show, the gauges menu and its
// empty state, the tuning-mode switch and the pop-ups of the tuning page.
Item {
    id: host
    width: 1300
    height: 900

    Component {
        id: pageWindow
        Window {
            id: window
            property string source: ""
            property bool bProfilePage: false
            readonly property Item page: loader.item
            width: 1280
            height: 1000
            visible: true
            color: "#101010"
            Flickable {
                id: scroller
                anchors.fill: parent
                contentHeight: loader.height + 32
                Loader {
                    id: loader
                    x: 16
                    y: 16
                    width: window.width - 32
                    source: window.source
                    onLoaded: item.bProfilePage = window.bProfilePage
                }
            }
        }
    }

    TestCase {
        name: "SystemPages"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            CommonModel.iSelectedHardware = 0
        }
        function cleanup() {
            systemRig.reset()
        }

        function openPage(name) {
            var window = createTemporaryObject(pageWindow, host, { source: "qrc:/Qml/System/" + name + ".qml" })
            verify(window !== null)
            tryVerify(function () { return window.page !== null })
            verify(waitForRendering(window.contentItem))
            return window
        }
        // Lets the tiles' open animation and image loads finish before a screenshot.
        function settle() {
            wait(300)
        }
        function shownGauges(page) {
            var flow = findChild(page, "systemGaugeFlow")
            var shown = 0
            for (var i = 0; i < flow.children.length; ++i)
                shown += flow.children[i].node !== undefined && flow.children[i].visible ? 1 : 0
            return shown
        }
        function modeButton(page, index) {
            return findChild(page, "systemTuningMode" + index)
        }
        // The "more" button of a tile, the one whose menu lists these entries.
        function menuControlOf(item, entries) {
            if (item.menu !== undefined && item.model === entries)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = menuControlOf(item.children[i], entries)
                if (found)
                    return found
            }
            return null
        }

        // ---- the Dashboard

        function test_dashboardTiles() {
            var window = openPage("SystemMetricsPage")
            var page = window.page
            compare(findChild(page, "systemPageTitle").text, "System")
            compare(findChild(page, "systemPageCaption").text, "Current State")
            compare(page.tileRepeater.count, 4)
            var names = ["Gauges", "Tuning", "CPU", "RAM"]
            for (var i = 0; i < 4; ++i) {
                var tile = findChild(page, "systemTile" + i)
                compare(tile.strTitle, names[i])
                verify(tile.bExpanded)
            }
            compare(findChild(page, "systemTile2").strSecondText, systemRig.processorName)
            compare(findChild(page, "systemTile3").strSecondText, systemRig.memoryDescription)
            var line = findChild(page, "systemTuningModeLine")
            compare(line.strName, "Tuning Mode")
            compare(line.strValue, "Default")
            compare(line.strIcon, "qrc:/Img/default-tuning.png")
            compare(line.strToolTip, "Tuning Mode: Default")
            verify(findChild(page, "systemProcessorLine").strValue !== "")
            compare(shownGauges(page), page.gauges.length)
            verify(page.gauges.length > 0)
            verify(!findChild(page, "systemGaugesEmptyState").visible)
            settle()
            verify(systemRig.screenshot(window.contentItem, "system-metrics-page"))
        }

        function test_tileClosesThroughTheModel() {
            var window = openPage("SystemMetricsPage")
            var tile = findChild(window.page, "systemTile3")
            tile.toggleExpanded()
            verify(!SystemModel.listSystemControlCompDashboard[3].bIsSystemModelControlCompExpanded)
            verify(!tile.bExpanded)
            tile.toggleExpanded()
            verify(tile.bExpanded)
        }

        function test_gaugesMenuAndItsEmptyState() {
            var window = openPage("SystemMetricsPage")
            var page = window.page
            var count = page.gauges.length
            var entries = page.gaugeMenuEntries
            compare(entries.count, count + 2)
            compare(entries.get(0).text, "Select All")
            compare(entries.get(1).text, "Deselect All")
            compare(entries.get(2).text, page.gauges[0].strLiveStatusCompName)
            compare(entries.get(2).icon, "qrc:/Img/checkbox-on.png")
            var control = menuControlOf(findChild(page, "systemTile0"), entries)
            verify(control !== null)
            verify(menuControlOf(findChild(page, "systemTile1"), entries) === null)

            control.menuItemClicked(2)
            verify(!page.gauges[0].bLiveStatusSystemCompVisible)
            compare(entries.get(2).icon, "qrc:/Img/checkbox-off.png")
            compare(shownGauges(page), count - 1)

            control.menuItemClicked(1)
            verify(!SystemModel.bIsLiveStatusSystemDashboardCompVisible)
            var empty = findChild(page, "systemGaugesEmptyState")
            verify(empty.visible)
            verify(!findChild(page, "systemGaugeFlow").visible)
            settle()
            verify(systemRig.screenshot(window.contentItem, "system-gauges-empty"))

            control.menuItemClicked(0)
            verify(SystemModel.bIsLiveStatusSystemDashboardCompVisible)
            verify(!empty.visible)
            compare(shownGauges(page), count)
            compare(entries.get(2).icon, "qrc:/Img/checkbox-on.png")
        }

        function test_scrollingClosesTheGaugesMenu() {
            var window = openPage("SystemMetricsPage")
            var page = window.page
            var control = menuControlOf(findChild(page, "systemTile0"), page.gaugeMenuEntries)
            mouseClick(control)
            tryVerify(function () { return control.menu.opened })
            // The button sits at the window's right edge: the menu opens leftwards, whole, inside the window.
            verify(control.menu.x < 0)
            var menuLeft = control.mapToItem(null, control.menu.x, 0).x
            verify(menuLeft >= 0)
            verify(menuLeft + control.menu.width <= window.width)
            settle()
            verify(systemRig.screenshot(window.contentItem, "system-gauges-menu"))
            page.parent.parent.parent.contentY = 40
            tryVerify(function () { return !control.menu.visible })
        }

        function test_incompatibleCardWarning() {
            var fitting = openPage("SystemMetricsPage")
            verify(!findChild(fitting.page, "systemCompatibilityToggle").visible)
            verify(!findChild(fitting.page, "systemCompatibilityBanner").visible)
            fitting.close()

            // A card's fit is known when the card is made, before any page shows it.
            systemRig.markSelectedCardIncompatible("This hardware is not supported by this version.")
            var window = openPage("SystemMetricsPage")
            var page = window.page
            var toggle = findChild(page, "systemCompatibilityToggle")
            var banner = findChild(page, "systemCompatibilityBanner")
            var card = CommonModel.hardwareListModel[CommonModel.iSelectedHardware]
            verify(toggle.visible)
            verify(banner.visible)
            compare(banner.height, 32)
            compare(banner.radius, 3)
            verify(Qt.colorEqual(banner.color, "#441A23"))
            verify(Qt.colorEqual(banner.border.color, "#AA203E"))
            compare(toggle.strToolTipText, "Hide Warning Message")
            settle()
            verify(systemRig.screenshot(window.contentItem, "system-incompatible-warning"))

            // Each choice is kept for the card, so it holds at the next start.
            mouseClick(toggle)
            verify(!card.bShowHardwareNotCompatible)
            verify(!banner.visible)
            compare(systemRig.warningPreference(), false)
            compare(toggle.strToolTipText, "Show Warning Message")
            mouseClick(toggle)
            verify(banner.visible)
            compare(systemRig.warningPreference(), true)
            mouseClick(findChild(banner, "systemCompatibilityClose"))
            verify(!card.bShowHardwareNotCompatible)
            compare(systemRig.warningPreference(), false)
            verify(toggle.visible)
        }

        function test_theCaptionSaysAStressRunGoesOn() {
            var window = openPage("SystemMetricsPage")
            CommonModel.bAppStateStressTest = true
            compare(findChild(window.page, "systemPageCaption").text, "Stress Test")
            CommonModel.bAppStateStressTest = false
            compare(findChild(window.page, "systemPageCaption").text, "Current State")
        }

        // ---- the tuning view

        function test_tuningModeSwitch() {
            var window = openPage("SystemTuningPage")
            var page = window.page
            compare(findChild(page, "systemPageTitle").text, "System")
            compare(findChild(page, "systemPageCaption").text, "Current State")
            var switchControl = findChild(page, "systemTuningControl1")
            compare(switchControl.strTitle, "Tuning Mode")
            compare(switchControl.strSecondText, "Use the following control to tune all your hardware at once.")
            var defaultButton = modeButton(page, 0)
            var autoButton = modeButton(page, 1)
            verify(defaultButton.bSelected)
            verify(!autoButton.bSelected)
            compare(autoButton.strImage, "qrc:/Img/overclock-icon.png")
            var custom = modeButton(page, 2)
            if (custom)
                verify(!custom.visible)
            settle()
            verify(systemRig.screenshot(window.contentItem, "system-tuning-page"))

            mouseClick(autoButton)
            compare(SystemModel.iSystemTuningMode, 1)
            verify(autoButton.bSelected)
            verify(!defaultButton.bSelected)
            verify(CommonModel.bComponentModified)
            verify(CommonModel.hardwareListModel[0].bHardwareModified)
            verify(systemRig.xprfTuningMode() !== 8007)
            settle()
            verify(systemRig.screenshot(window.contentItem, "system-tuning-auto"))
        }

        function test_declinedProfileTakesThePickBack() {
            systemRig.setLoadWarning(true)
            var window = openPage("SystemTuningPage")
            var page = window.page
            mouseClick(modeButton(page, 1))
            tryVerify(function () { return page.xprfPopup.opened })
            compare(systemRig.selectedMode(), 1)
            settle()
            verify(systemRig.screenshot(window.contentItem, "system-xprf-confirmation"))
            page.xprfPopup.clickButton(page.xprfPopup.dialogButtons.length - 1)
            tryVerify(function () { return !page.xprfPopup.visible })
            compare(systemRig.selectedMode(), 0)
            compare(SystemModel.iSystemTuningMode, 0)
            compare(systemRig.xprfTuningMode(), 8007)
            compare(systemRig.ocTuningMode(), 3004)
            verify(modeButton(page, 0).bSelected)
            // Nothing changed, so nothing waits to be applied or discarded.
            verify(!CommonModel.bComponentModified)
            verify(!CommonModel.hardwareListModel[CommonModel.iSelectedHardware].bHardwareModified)

            // Declined after an earlier edit: that edit keeps its mark.
            CommonModel.bComponentModified = true
            mouseClick(modeButton(page, 1))
            tryVerify(function () { return page.xprfPopup.opened })
            page.xprfPopup.clickButton(page.xprfPopup.dialogButtons.length - 1)
            tryVerify(function () { return !page.xprfPopup.visible })
            verify(CommonModel.bComponentModified)
            verify(!CommonModel.hardwareListModel[CommonModel.iSelectedHardware].bHardwareModified)
        }

        function test_manualModeAsksFirst() {
            var window = openPage("SystemTuningPage")
            var page = window.page
            if (!findChild(page, "systemTuningControl2"))
                skip("no operating modes to choose on this machine")
            SystemModel.showManualModeConfirmationPopUp()
            tryVerify(function () { return page.manualModePopup.opened })
            settle()
            verify(systemRig.screenshot(window.contentItem, "system-manual-confirmation"))
            page.manualModePopup.clickButton(1)
            tryVerify(function () { return !page.manualModePopup.visible })
            compare(systemRig.ocTuningMode(), 3004)

            SystemModel.showManualModeConfirmationPopUp()
            tryVerify(function () { return page.manualModePopup.opened })
            page.manualModePopup.clickButton(0)
            compare(systemRig.ocTuningMode(), 3008)
            compare(SystemModel.iSystemTuningMode, 2)
            compare(CommonModel.hardwareListModel[CommonModel.iSelectedHardware].iType, 2)
        }

        function test_stressTestPopUpClosesWithEscape() {
            var window = openPage("SystemTuningPage")
            var page = window.page
            compare(page.menuEntries.map(function (entry) { return entry.text }),
                    ["Reset System Hardware", "Stress Test"])
            page.runMenuEntry(1)
            tryVerify(function () { return page.stressTestPopup.opened })
            compare(page.stressTestPopup.iHardwareType, 1)
            settle()
            verify(systemRig.screenshot(window.contentItem, "system-stress-popup"))
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !page.stressTestPopup.visible })
            compare(systemRig.requests(), [])

            page.runMenuEntry(1)
            tryVerify(function () { return page.stressTestPopup.opened })
            page.stressTestPopup.clickButton(0)
            compare(systemRig.requests(), ["startStressTest 1 30"])
            page.runMenuEntry(0)
            compare(systemRig.requests(), ["startStressTest 1 30", "checkResetSystemToStock"])
        }

        function test_profilePageOffersItsReset() {
            var window = createTemporaryObject(pageWindow, host,
                                               { source: "qrc:/Qml/System/SystemTuningPage.qml", bProfilePage: true })
            tryVerify(function () { return window.page !== null })
            compare(window.page.menuEntries.map(function (entry) { return entry.text }),
                    ["Reset System Hardware", "Reset System Profile", "Stress Test"])
        }
    }
}
