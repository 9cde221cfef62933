import QtQuick
import QtTest
import IXUCommonModel 1.0
import IXUCPUModel 1.0
import "qrc:/Qml/CPU"

// The Control Mode panels on the processor pages: the mode in force and its values, the switch and the
// chosen mode it announces to the other areas, the chosen mode's controls in the advanced view, and the
// question before Manual.
Item {
    id: host
    width: 1200
    height: 900

    Component {
        id: metricsPage
        CpuMetricsPage {}
    }
    Component {
        id: tuningPage
        CpuTuningPage {}
    }
    SignalSpy {
        id: modeSpy
        target: OcModel
        signalName: "tuningOcModeValChanged"
    }

    TestCase {
        name: "OcModePanel"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            probe.reset()
            CommonModel.bDontShowDiscardPopUp = false
            CpuCurveOptimizerModel.bIsCurveOptimizerTuningModeNotInOFFState = false
            setCurveShaperOffset(false)
        }

        // One chosen curve shaper offset (Low temperature, Minimum band) not 0, or back to 0.
        function setCurveShaperOffset(nonZero) {
            CpuCurveShaperModel.listTuningRows[1].listCells[1].iOffsetTuning = nonZero ? 5 : 0
        }

        // Panels open and close with a 200 ms animation: a screenshot waits for it to end (the grab
        // renders the window itself).
        function settle(item) {
            wait(250)
        }
        function page(component) {
            var made = createTemporaryObject(component, host, { width: host.width })
            verify(made !== null)
            return made
        }
        // A click on an option of the mode switch, as the user makes it.
        function clickMode(panel, index) {
            var modes = findChild(panel, "ocModeSwitch")
            mouseClick(modes, modes.leftPadding + index * (modes.iElementWidth + modes.iSpacing) + modes.iElementWidth / 2,
                       modes.height / 2)
        }
        function rowsNamed(item, name) {
            var found = []
            for (var i = 0; i < item.children.length; ++i) {
                var child = item.children[i]
                if (child.strName === name && child.strValue !== undefined)
                    found.push(child)
                found = found.concat(rowsNamed(child, name))
            }
            return found
        }

        function test_metricsShowTheModeInForceAndItsValues() {
            var shown = page(metricsPage)
            var panel = findChild(shown, "ocModeMetricsPanel")
            verify(panel.visible)
            compare(panel.strTitle, "Control Mode")
            compare(findChild(panel, "ocModeInForce").strValue, "Default")
            compare(rowsNamed(panel, "PPT").length, 0)

            probe.qbxInForce(200)
            compare(findChild(panel, "ocModeInForce").strValue, "QBX")
            var ppt = rowsNamed(panel, "PPT")
            compare(ppt.length, 1)
            compare(ppt[0].strValue, "200")
            compare(ppt[0].strUnit, "W")
            settle(shown)
            verify(probe.screenshot(shown, "cpu-metrics-control-mode"))
        }

        function test_switchChoosesTheModeAndAnnouncesIt() {
            var shown = page(tuningPage)
            var panel = findChild(shown, "ocModeTuningPanel")
            compare(findChild(panel, "ocModeSwitch").listOptionText,
                    ["Default", "Eco Mode", "Valmor Spec", "QBX", "QBX Advanced", "Manual"])
            modeSpy.clear()
            clickMode(panel, 3)
            compare(probe.tuningMode(), 3006)
            compare(findChild(panel, "ocModeSwitch").vValue, 3)
            compare(modeSpy.count, 1)
            compare(modeSpy.signalArguments[0][0], 3006)
            // A change from elsewhere (a discard, the system page) is announced and shown too.
            OcModel.iTuningOcModeVal = 3004
            compare(modeSpy.count, 2)
            compare(modeSpy.signalArguments[1][0], 3004)
            compare(findChild(panel, "ocModeSwitch").vValue, 0)
        }

        function test_advancedViewListsTheChosenModesControls() {
            var shown = page(tuningPage)
            var panel = findChild(shown, "ocModeTuningPanel")
            clickMode(panel, 3)
            compare(findChild(panel, "ocModeControls").count, 0, "the basic view shows no controls")

            probe.setAdvancedView(true)
            compare(findChild(panel, "ocModeControls").count, 3)
            var ppt = findChild(panel, "ocModeSpinBox")
            verify(ppt.enabled)
            compare(ppt.from, 163)
            compare(ppt.to, 230)
            compare(ppt.value, 230)
            ppt.stepBy(-1)
            compare(probe.tuningValue(3006, 3009), 229)
            settle(shown)
            verify(probe.screenshot(panel, "cpu-tuning-control-mode-qbx"))

            // Eco Mode's only control is its power preset.
            clickMode(panel, 1)
            var preset = findChild(panel, "ocModePresetSwitch")
            verify(preset !== null)
            compare(preset.listOptionText, ["65 W", "105 W"])
            mouseClick(preset, preset.leftPadding + preset.iElementWidth * 1.5 + preset.iSpacing, preset.height / 2)
            compare(probe.tuningValue(3003, 3016), true)
            compare(preset.vValue, 1)
        }

        function test_manualAsksBeforeDiscardingCurveTuning_data() {
            var both = "Curve Optimizer & Curve Shaper are not available under Manual tuning. If you switch to this tuning mode, your changes to Curve Optimizer & Curve Shaper will be discarded. Are you sure you want to continue?"
            var shaper = "Curve Shaper is not available under Manual tuning. If you switch to this tuning mode, your changes to Curve Shaper will be discarded. Are you sure you want to continue?"
            var optimizer = "Curve Optimizer is not available under Manual tuning. If you switch to this tuning mode, your changes to Curve Optimizer will be discarded. Are you sure you want to continue?"
            return [
                { tag: "nothing to lose", optimizer: false, shaper: false, dontAsk: false, text: "" },
                { tag: "curve optimizer", optimizer: true, shaper: false, dontAsk: false, text: optimizer },
                { tag: "curve shaper", optimizer: false, shaper: true, dontAsk: false, text: shaper },
                { tag: "both", optimizer: true, shaper: true, dontAsk: false, text: both },
                { tag: "asked not to ask", optimizer: true, shaper: true, dontAsk: true, text: "" },
            ]
        }
        function test_manualAsksBeforeDiscardingCurveTuning(data) {
            CpuCurveOptimizerModel.bIsCurveOptimizerTuningModeNotInOFFState = data.optimizer
            setCurveShaperOffset(data.shaper)
            CommonModel.bDontShowDiscardPopUp = data.dontAsk
            var shown = page(tuningPage)
            var panel = findChild(shown, "ocModeTuningPanel")
            clickMode(panel, 5)
            if (data.text === "") {
                compare(probe.tuningMode(), 3008)
                verify(!panel.manualDialog.visible)
                return
            }
            tryCompare(panel.manualDialog, "opened", true)
            compare(panel.manualDialog.strMainText, data.text)
            compare(probe.tuningMode(), 3004, "nothing changes before the answer")
            if (data.tag === "both") {
                settle(shown)
                verify(probe.screenshot(host, "cpu-tuning-manual-question"))
            }
            panel.manualDialog.clickButton(1)
            tryCompare(panel.manualDialog, "visible", false)
            compare(probe.tuningMode(), 3004)

            clickMode(panel, 5)
            tryCompare(panel.manualDialog, "opened", true)
            panel.manualDialog.clickButton(0)
            tryCompare(panel.manualDialog, "visible", false)
            compare(probe.tuningMode(), 3008)
            compare(findChild(panel, "ocModeSwitch").vValue, 5)
        }
    }
}
