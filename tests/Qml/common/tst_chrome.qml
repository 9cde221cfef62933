import QtQuick
import QtTest
import IXUCommonModel 1.0
import "qrc:/Qml/Common/Window"

// The window chrome against stand-ins of the base window and the models: navigation shown only with the
// main frame, page switches and the unsaved-change checks, the launch menu, the window buttons and the
// caption rectangles the native window hit-tests with.
Item {
    id: host
    width: 400
    height: 300

    Component {
        id: windowWithChrome
        StandInWindow {
            id: window
            property alias chrome: chrome
            property var opened: []
            visible: true
            DPIScale {
                window: window
                WindowChrome {
                    id: chrome
                    window: window
                    discardPopup: discard
                    urlOpener: function (url) {
                        window.opened = window.opened.concat([url])
                        return true
                    }
                }
            }
            // Stand-in for the discard confirmation the base page owns.
            QtObject {
                id: discard
                function switchTab(page) {
                    CommonModel.record("switchTab(" + page + ")")
                }
                function handleDiscardAndTabSwitch(page) {
                    CommonModel.record("handleDiscardAndTabSwitch(" + page + ")")
                }
            }
        }
    }

    TestCase {
        name: "WindowChrome"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            CommonModel.reset()
            SettingsModel.reset()
        }

        function makeWindow(properties) {
            var window = createTemporaryObject(windowWithChrome, host, properties || {})
            verify(window !== null)
            verify(waitForRendering(window.contentItem))
            return window
        }
        function loadMainFrame(window) {
            window.chrome.loaderComponent.source = Qt.resolvedUrl("standins/BaseItem.qml")
            tryVerify(function () { return window.chrome.navButtonsVisible })
            waitForItemPolished(window.chrome.navRow)
        }

        function test_navigationHiddenUntilMainFrameLoads() {
            var window = makeWindow()
            var chrome = window.chrome
            verify(!chrome.navButtonsVisible)
            verify(!chrome.metricsButton.visible && !chrome.tuningButton.visible && !chrome.settingsButton.visible)
            // The start-up warning or the error page keeps it hidden.
            chrome.loaderComponent.source = Qt.resolvedUrl("standins/WarningPage.qml")
            tryCompare(chrome.loaderComponent, "status", Loader.Ready)
            verify(!chrome.navButtonsVisible)
            compare(chrome.commonModel, null)
            loadMainFrame(window)
            verify(chrome.metricsButton.visible && chrome.tuningButton.visible && chrome.settingsButton.visible)
            compare(chrome.commonModel, CommonModel)
            compare(chrome.settingsModel, SettingsModel)
        }

        function test_tabSwitch_data() {
            return [
                { tag: "dashboard, component modified: ask", page: 1, current: 2, modified: true, expected: "switchTab(1)" },
                { tag: "dashboard, not asked: discard and switch", page: 1, current: 2, modified: true, dontAsk: true,
                  expected: "handleDiscardAndTabSwitch(1)" },
                { tag: "dashboard, settings to apply: ask", page: 1, current: 3, settingsPending: true, expected: "switchTab(1)" },
                { tag: "dashboard, nothing pending", page: 1, current: 2, expected: "handleTabSwitch(1)" },
                { tag: "tuning keeps tuning changes", page: 2, current: 1, modified: true, expected: "handleTabSwitch(2)" },
                { tag: "tuning, settings to apply: ask", page: 2, current: 3, settingsPending: true, expected: "switchTab(2)" },
                { tag: "settings keeps settings changes", page: 3, current: 1, settingsPending: true, expected: "handleTabSwitch(3)" },
                { tag: "settings, component modified: ask", page: 3, current: 2, modified: true, expected: "switchTab(3)" },
                { tag: "settings, not asked", page: 3, current: 2, modified: true, dontAsk: true,
                  expected: "handleDiscardAndTabSwitch(3)" },
                { tag: "the current page does nothing", page: 2, current: 2, modified: true, expected: "" }
            ]
        }
        function test_tabSwitch(data) {
            var window = makeWindow()
            loadMainFrame(window)
            CommonModel.iSelectedPage = data.current
            CommonModel.bComponentModified = !!data.modified
            CommonModel.bDontShowDiscardPopUp = !!data.dontAsk
            SettingsModel.bApplyRequired = !!data.settingsPending
            var button = [window.chrome.metricsButton, window.chrome.tuningButton, window.chrome.settingsButton][data.page - 1]
            mouseClick(button)
            compare(CommonModel.calls, data.expected === "" ? [] : [data.expected])
        }

        function test_highlight_data() {
            return [
                { tag: "metrics", state: "bAppStateMetrics", highlighted: [true, false, false] },
                { tag: "stress test", state: "bAppStateStressTest", highlighted: [true, false, false] },
                { tag: "automatic curve optimizer", state: "bAppStateAutomaticCpuCurveOptimizer", highlighted: [true, false, false] },
                { tag: "manual curve optimizer", state: "bAppStateManualCpuCurveOptimizer", highlighted: [true, false, false] },
                { tag: "tuning", state: "bAppStateTuning", highlighted: [false, true, false] },
                { tag: "settings", state: "bAppStateSettings", highlighted: [false, false, true] }
            ]
        }
        function test_highlight(data) {
            var window = makeWindow()
            loadMainFrame(window)
            CommonModel.bAppStateMetrics = false
            CommonModel[data.state] = true
            var chrome = window.chrome
            compare([chrome.metricsButton.highlighted, chrome.tuningButton.highlighted, chrome.settingsButton.highlighted],
                    data.highlighted)
            compare(chrome.metricsButton.highlighted ? "selected" : "plain",
                    data.highlighted[0] ? "selected" : "plain")
        }

        function openLaunchMenu(window) {
            mouseClick(window.chrome.launchButton)
            tryVerify(function () { return window.chrome.launchMenu.opened })
            waitForItemPolished(window.chrome.launchMenu.contentItem)
        }

        // The driver suite's entry is asked for at each opening and takes no room without the tool.
        function test_launchMenuSoftwareEntry() {
            var window = makeWindow()
            loadMainFrame(window)
            var menu = window.chrome.launchMenu
            openLaunchMenu(window)
            compare(window.chrome.valmorSoftwareItem.height, 0)
            verify(!window.chrome.valmorSoftwareItem.visible)
            var heightWithout = menu.contentItem.contentHeight
            menu.close()
            tryCompare(menu, "visible", false)
            CommonModel.bToolInstalled = true
            openLaunchMenu(window)
            compare(window.chrome.valmorSoftwareItem.height, 40)
            verify(window.chrome.valmorSoftwareItem.visible)
            compare(menu.contentItem.contentHeight, heightWithout + 40)
            compare(CommonModel.calls, ["bIsValmorSoftwareToolInstalled", "bIsValmorSoftwareToolInstalled"])
            compare(menu.width, 230)
        }

        function test_launchMenuEntries() {
            var window = makeWindow()
            loadMainFrame(window)
            CommonModel.bToolInstalled = true
            var menu = window.chrome.launchMenu
            var expected = [
                ["Help", ["logCorvidHelpFileClicked"]],
                ["Valmor Bug Report Tool", ["bRunBugReportTool"]],
                ["Valmor Software", ["bRunValmorSoftwareTool"]]
            ]
            for (var i = 0; i < expected.length; ++i) {
                openLaunchMenu(window)
                CommonModel.calls = []
                var item = menu.itemAt(i)
                compare(item.text, expected[i][0])
                compare(item.height, 40)
                mouseClick(item)
                compare(CommonModel.calls, expected[i][1])
                tryCompare(menu, "visible", false)
            }
            compare(window.opened.length, 1)
            verify(/^https:\/\/[a-z.]+\.example\//.test(window.opened[0]), window.opened[0])
        }

        function test_logoOpensMakerSite() {
            var window = makeWindow()
            mouseClick(window.chrome.logo)
            compare(window.opened, [window.chrome.strMakerUrl])
            verify(/^https:\/\/[a-z.]+\.example\/$/.test(window.chrome.strMakerUrl))
        }

        function test_maximiseButton() {
            var window = makeWindow()
            var button = window.chrome.maxButton
            compare(button.displayText, "Maximize")
            compare(button.strIcon, "qrc:/Img/maximize-icon.png")
            window.visibility = Window.Maximized
            tryCompare(button, "displayText", "Restore Down")
            compare(button.strIcon, "qrc:/Img/restore-icon.png")
            window.visibility = Window.Windowed
            tryCompare(button, "displayText", "Maximize")
        }

        function test_minimiseAsksTheNativeWindow() {
            var window = makeWindow()
            mouseClick(window.chrome.minButton)
            compare(window.screenStates, [Qt.WindowMinimized])
        }

        function test_updateButtonOpensSettings() {
            var window = makeWindow()
            loadMainFrame(window)
            window.chrome.downloadInstallerButton.visible = true
            waitForItemPolished(window.chrome.rightRow)
            mouseClick(window.chrome.downloadInstallerButton)
            compare(CommonModel.appSettingsSelectedMenuIndex, 1)
            compare(CommonModel.calls, ["handleTabSwitch(3)"])
        }

        // In device pixels: the title bar laid out in 96-DPI pixels times the window's scale.
        function test_captionRects_data() {
            return [
                { tag: "dpi 1", dpi: 1.0 },
                { tag: "dpi 1.5", dpi: 1.5 }
            ]
        }
        function test_captionRects(data) {
            var window = makeWindow({ dpi: data.dpi })
            var chrome = window.chrome
            var bar = chrome.titleBar
            compare(window.captionRect, Qt.rect(0, 0, bar.width * data.dpi, bar.height * data.dpi))
            fuzzyCompare(window.captionRect.width, window.width, 0.01)
            compare(window.captionRect.height, 48 * data.dpi)
            compare(window.captionLogoRect, Qt.rect(0, 0, 48 * data.dpi, 48 * data.dpi))
            compare(window.captionButtonRect, Qt.rect(chrome.rightRow.x * data.dpi, 0, chrome.rightRow.width * data.dpi,
                                                      48 * data.dpi))
            // The hidden navigation row is no clickable area.
            compare(window.captionOptionRect.width, 0)
            loadMainFrame(window)
            compare(window.captionOptionRect, Qt.rect(chrome.navRow.x * data.dpi, 0, chrome.navRow.width * data.dpi,
                                                      48 * data.dpi))
            verify(window.captionOptionRect.width > 0)
        }
    }
}
