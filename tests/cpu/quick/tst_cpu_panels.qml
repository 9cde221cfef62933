import QtQuick
import QtQuick.Window
import QtTest
import IXUCPUModel 1.0
import IXUCommonModel 1.0
import IxuStyle 1.0
import "qrc:/Qml/Common/Component/GaugeLogic.js" as GaugeLogic

// The "Gauges" and "Additional Controls" panels on the processor pages: what they show of the models, the
// choices they hand back, and the rules they pass between the additional controls and the cores.
Item {
    id: host
    width: 1300
    height: 900

    Component {
        id: pageWindow
        Window {
            id: window
            property string source: ""
            readonly property Item page: loader.item
            width: 1280
            height: 1000
            visible: true
            color: "#101010"
            Loader {
                id: loader
                x: 16
                y: 16
                width: window.width - 32
                source: window.source
            }
        }
    }

    TestCase {
        name: "CpuPanels"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }
        function cleanup() {
            LiveStatusModel.toggleAllLiveStatusCPUComponentVisiblity(true)
            LiveStatusModel.bIsLiveStatusControlCPUMetricsExpanded = true
            panelRig.setView(1)
            panelRig.discard()
        }

        function openPage(name) {
            var window = createTemporaryObject(pageWindow, host, { source: "qrc:/Qml/CPU/" + name + ".qml" })
            verify(window !== null)
            tryVerify(function () { return window.page !== null })
            verify(waitForRendering(window.contentItem))
            return window
        }
        // Lets the panels' open animation and image loads finish before a screenshot.
        function settle() {
            wait(300)
        }
        function gaugeTile(panel, id) {
            var gauges = LiveStatusModel.currentLiveStatusModel
            for (var i = 0; i < gauges.length; ++i) {
                if (gauges[i].strLiveStatusCompName === gaugeName(id))
                    return panel.gaugeRepeater.itemAt(i)
            }
            return null
        }
        function gaugeName(id) {
            return { 2003: "CPU Temperature", 2006: "PPT", 2019: "I/O Clock Speed" }[id]
        }
        function gaugeIndex(name) {
            var gauges = LiveStatusModel.currentLiveStatusModel
            for (var i = 0; i < gauges.length; ++i) {
                if (gauges[i].strLiveStatusCompName === name)
                    return i
            }
            return -1
        }
        // The panel's "more" button, the one whose menu lists these entries.
        function menuControlOf(item, entries) {
            if (item.menu !== undefined && item.model === entries)
                return item
            var children = item.children
            for (var i = 0; i < children.length; ++i) {
                var found = menuControlOf(children[i], entries)
                if (found)
                    return found
            }
            return null
        }
        function shownTiles(panel) {
            var shown = 0
            for (var i = 0; i < panel.gaugeRepeater.count; ++i)
                shown += panel.gaugeRepeater.itemAt(i).visible ? 1 : 0
            return shown
        }

        // ---- the dial and the texts of a gauge

        function test_dialFraction_data() {
            return [
                { tag: "inside the range", value: 50, min: 0, max: 200, fraction: 0.25 },
                { tag: "over the maximum", value: 250, min: 0, max: 200, fraction: 1 },
                { tag: "range not read yet", value: 30, min: 0, max: 0, fraction: 0 },
                { tag: "maximum equals minimum", value: 30, min: 60, max: 60, fraction: 0 },
                { tag: "under a positive minimum", value: 40, min: 55, max: 1600, fraction: 40 / 1600 },
                { tag: "negative reading", value: -10, min: 0, max: 100, fraction: 0 },
                { tag: "under the minimum, maximum 0", value: -80, min: -50, max: 0, fraction: 0 },
                { tag: "from a negative minimum", value: 45, min: -50, max: 95, fraction: 95 / 145 }
            ]
        }
        function test_dialFraction(data) {
            fuzzyCompare(GaugeLogic.fraction(data.value, data.min, data.max), data.fraction, 1e-9)
        }

        // A page writes a number as the models do: the gauges' texts and the read-outs beside them.
        function test_pagesWriteNumbersAsTheModels_data() {
            var locale = Qt.locale()
            return [
                { tag: "whole, grouped", value: 2400, places: 0, text: Number(2400).toLocaleString(locale, 'f', 0) },
                { tag: "zeros kept", value: 9.71, places: 3, text: Number(9.71).toLocaleString(locale, 'f', 3) },
                { tag: "rounded", value: 1.23456, places: 3, text: Number(1.235).toLocaleString(locale, 'f', 3) }
            ]
        }
        function test_pagesWriteNumbersAsTheModels(data) {
            compare(NumberText.fixed(data.value, data.places), data.text)
        }

        // ---- "Gauges"

        function test_gaugesShowTheirValuesUnitsAndLimits() {
            var window = openPage("CpuMetricsPage")
            var panel = findChild(window.page, "liveStatusMetricsPanel")
            verify(panel !== null)
            verify(panel.bExpanded)
            var count = LiveStatusModel.currentLiveStatusModel.length
            compare(panel.gaugeRepeater.count, count)
            compare(shownTiles(panel), count)
            verify(!findChild(panel, "gaugesEmptyState").visible)

            // The first gauge is the peak clock the core view measures.
            var first = panel.gaugeRepeater.itemAt(0)
            compare(first.strValueText, NumberText.fixed(CoreModel.iCoresPeakSpeed, 0))
            compare(first.strUnitText, "MHz")

            var ppt = gaugeTile(panel, 2006)
            var limit = ppt.node.iLiveStatusCompCurrentLimitVal
            verify(limit > 0)
            compare(ppt.strUnitText, "% of " + NumberText.fixed(limit, 0) + " W")
            compare(ppt.strToolTip, "Total Socket Power CPU (%)")

            var temperature = gaugeTile(panel, 2003)
            compare(temperature.strUnitText, "°C")
            compare(temperature.strToolTip, "Current Processor Temperature (°C)\nMin: -50\nMax: "
                    + NumberText.general(temperature.node.dLiveStatusCompMaximumVal))
            panelRig.setGaugeValue(2003, 65535)
            compare(temperature.strValueText, "N/A")
            panelRig.tick()
            verify(temperature.strValueText !== "N/A")

            var io = gaugeTile(panel, 2019)
            compare(io.dRatio, GaugeLogic.fraction(io.node.dLiveStatusCompCurrentVal,
                                                   io.node.dLiveStatusCompMinimumVal,
                                                   io.node.dLiveStatusCompMaximumVal))
            verify(io.dRatio > 0 && io.dRatio <= 1)
            settle()
            verify(panelRig.screenshot(window.contentItem, "cpu-metrics-page"))
        }

        function test_menuPicksTheGauges() {
            var window = openPage("CpuMetricsPage")
            var panel = findChild(window.page, "liveStatusMetricsPanel")
            var count = LiveStatusModel.currentLiveStatusModel.length
            var entries = panel.menuEntries
            compare(entries.count, count + 2)
            compare(entries.get(0).text, "Select All")
            compare(entries.get(1).text, "Deselect All")
            var temperature = gaugeIndex("CPU Temperature")
            var entry = temperature + 2
            compare(entries.get(entry).text, "CPU Temperature")
            compare(entries.get(entry).icon, "qrc:/Img/checkbox-on.png")

            var control = menuControlOf(panel, entries)
            verify(control !== null)
            control.menu.popup(control, 0, control.height)
            tryVerify(function () { return control.menu.opened })
            compare(control.menu.iEntryCount, count + 2)
            compare(control.menu.textAt(entry), "CPU Temperature")
            settle()
            verify(panelRig.screenshot(window.contentItem, "cpu-gauges-menu"))
            control.menu.close()
            tryVerify(function () { return !control.menu.visible })

            control.menuItemClicked(entry)
            verify(!panel.gaugeRepeater.itemAt(temperature).visible)
            compare(shownTiles(panel), count - 1)
            compare(entries.get(entry).icon, "qrc:/Img/checkbox-off.png")
            compare(panelRig.storedPreference("1006", 2003), false)

            control.menuItemClicked(1)
            verify(!LiveStatusModel.bIsLiveStatusCpuMetricsCompVisible)
            var empty = findChild(panel, "gaugesEmptyState")
            verify(empty.visible)
            compare(empty.children[0].text, "Not tracking any gauges.")
            compare(empty.children[1].text, "You've disabled all gauges from being displayed.")
            settle()
            verify(panelRig.screenshot(panel, "cpu-gauges-empty"))

            control.menuItemClicked(0)
            compare(shownTiles(panel), count)
            verify(!empty.visible)
            compare(entries.get(entry).icon, "qrc:/Img/checkbox-on.png")
        }

        function test_panelOpensAndClosesThroughTheModel() {
            var window = openPage("CpuMetricsPage")
            var panel = findChild(window.page, "liveStatusMetricsPanel")
            panel.toggleExpanded()
            verify(!LiveStatusModel.bIsLiveStatusControlCPUMetricsExpanded)
            verify(!panel.bExpanded)
            compare(panelRig.storedPreference("1001", 1004), false)
            panel.toggleExpanded()
            verify(panel.bExpanded)
        }

        // ---- "Additional Controls"

        function test_additionalValuesInForce() {
            var window = openPage("CpuMetricsPage")
            var panel = findChild(window.page, "additionalMetricsPanel")
            verify(panel.visible)
            compare(findChild(panel, "smtValue").strValue, AdditionalModel.strCurrentSMT)
            compare(findChild(panel, "lcmValue").strName, "Legacy Compatibility Mode")
            var temperature = findChild(panel, "maxTemperatureValue")
            compare(temperature.strValue, String(AdditionalModel.varCurrentMaxTemperature))
            compare(temperature.strUnit, "°C")
            compare(findChild(panel, "ioClockMaxValue").strValue,
                    Number(AdditionalModel.iMetricsIOClockMaxValue).toLocaleString(Qt.locale(), 'f', 0))
            compare(findChild(panel, "ioClockMinValue").strUnit, "MHz")
        }

        function test_tuningControlsEditTheModelAndMarkTheCard() {
            var window = openPage("CpuTuningPage")
            var panel = findChild(window.page, "additionalTuningPanel")
            verify(panel.visible)
            verify(!CommonModel.bComponentModified)
            var smt = findChild(panel, "smtToggle")
            verify(smt.checked)
            mouseClick(smt)
            verify(!AdditionalModel.bTuningSMT)
            verify(CommonModel.bComponentModified)
            var cards = CommonModel.hardwareListModel
            for (var i = 0; i < cards.length; ++i)
                compare(cards[i].bHardwareModified, cards[i].iType === 2, cards[i].strName)

            var minimum = findChild(panel, "ioClockMinBox")
            var maximum = findChild(panel, "ioClockMaxBox")
            compare(minimum.from, AdditionalModel.iTuningIOClockMinValueMin)
            compare(minimum.to, AdditionalModel.iMetricsIOClockMaxValue)
            maximum.setValue(2000)
            compare(AdditionalModel.iTuningIOClockMaxValue, 2000)
            compare(minimum.to, 2000)
            minimum.setValue(1000)
            compare(AdditionalModel.iTuningIOClockMinValue, 1000)
            compare(maximum.from, 1000)
            compare(panelRig.pendingChanges(), [7002, 7007, 7008])
            settle()
            verify(panelRig.screenshot(window.contentItem, "cpu-tuning-page"))
        }

        function test_operatingModeHidesTheTemperatureLimit() {
            var window = openPage("CpuTuningPage")
            var row = findChild(window.page, "maxTemperatureRow")
            verify(row.visible)
            // The mode chosen reaches the additional controls whatever chose it.
            OcModel.iTuningOcModeVal = 3008
            verify(!row.visible)
            OcModel.iTuningOcModeVal = 3006
            verify(row.visible)
            compare(findChild(row, "maxTemperatureBox").value, Number(AdditionalModel.varCurrentMaxTemperature))

            // The basic view keeps only what it offers.
            panelRig.setView(0)
            verify(!row.visible)
            verify(!findChild(window.page, "ioClockMinRow").visible)
        }

        function test_parkedCoresLockLcm() {
            var window = openPage("CpuTuningPage")
            var lcm = findChild(window.page, "lcmToggle")
            var row = findChild(window.page, "lcmRow")
            verify(lcm.enabled)
            mouseClick(lcm)
            compare(Number(AdditionalModel.varTuningLCM), 1)
            verify(lcm.checked)

            var core = CoreModel.listAllCoresModel[1]
            core.bTuningCoreEnabled = false
            verify(CoreModel.isAnyTuningCoreParked())
            compare(Number(AdditionalModel.varTuningLCM), 0)
            verify(!lcm.checked)
            verify(!lcm.enabled)
            var help = findChild(row, "lockedHelp")
            verify(help.visible)
            compare(help.strHelpText, "LCM is not available when Cores are already parked")
            settle()
            verify(panelRig.screenshot(row, "cpu-lcm-locked"))

            core.bTuningCoreEnabled = true
            verify(lcm.enabled)
            verify(!help.visible)
            compare(Number(AdditionalModel.varTuningLCM), 0)
        }

        function test_lcmReachesTheCoreView() {
            if (CoreModel.listCCDModel.length < 2)
                skip("legacy compatibility mode switches CCDs off only with two or more")
            var window = openPage("CpuTuningPage")
            var lcm = findChild(window.page, "lcmToggle")
            mouseClick(lcm)
            var switchedOff = 0
            for (var i = 0; i < CoreModel.listCCDModel.length; ++i)
                switchedOff += CoreModel.listCCDModel[i].bTuningLCMDisabled ? 1 : 0
            verify(switchedOff > 0)
            mouseClick(lcm)
            for (var j = 0; j < CoreModel.listCCDModel.length; ++j)
                verify(!CoreModel.listCCDModel[j].bTuningLCMDisabled)
        }

        function test_lcmLocksSmtWhereTheFirmwareCouplesThem() {
            var window = openPage("CpuTuningPage")
            var smt = findChild(window.page, "smtToggle")
            var row = findChild(window.page, "smtRow")
            mouseClick(findChild(window.page, "lcmToggle"))
            var help = findChild(row, "lockedHelp")
            if (!AdditionalModel.bLCMSMTException) {
                verify(smt.enabled)
                verify(!help.visible)
                return
            }
            verify(!smt.enabled)
            verify(!smt.checked)
            compare(help.strHelpText, "SMT is not available when LCM is ON")
            settle()
            verify(panelRig.screenshot(window.contentItem, "cpu-tuning-smt-locked"))
        }
    }
}
