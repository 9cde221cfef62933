import QtQuick
import QtTest
import IXUCPUModel 1.0
import "qrc:/Qml/CPU"

// The integrated-graphics panels: what is in force on the Dashboard, and in the advanced view the mode
// switch that enables the clock and voltage boxes, the firmware limits, and the curve optimizer that
// enables its offset.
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

    TestCase {
        name: "GraphicsPanel"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
            probe.reset()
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

        function test_metricsShowWhatIsInForce() {
            var shown = page(metricsPage)
            var panel = findChild(shown, "graphicsMetricsPanel")
            verify(panel.visible)
            compare(findChild(panel, "graphicsModeInForce").strValue, "Default")
            compare(findChild(panel, "graphicsClockInForce").strValue, Number(2200).toLocaleString(Qt.locale(), "f", 0))
            compare(findChild(panel, "graphicsClockInForce").strUnit, "MHz")
            compare(findChild(panel, "graphicsCurveOptimizerInForce").strValue, "OFF")
            verify(!findChild(panel, "graphicsCurveOffsetInForce").visible, "no offset while the optimizer is off")
            settle(shown)
            verify(probe.screenshot(panel, "cpu-metrics-graphics"))
        }

        function test_tuningPanelOnlyInTheAdvancedView() {
            var shown = page(tuningPage)
            var panel = findChild(shown, "graphicsTuningPanel")
            verify(!panel.visible)
            probe.setAdvancedView(true)
            verify(panel.visible)
        }

        function test_manualEnablesClockAndVoltage() {
            probe.setAdvancedView(true)
            var shown = page(tuningPage)
            var panel = findChild(shown, "graphicsTuningPanel")
            var clock = findChild(panel, "graphicsClockBox")
            var voltage = findChild(panel, "graphicsVoltageBox")
            verify(!clock.enabled)
            verify(!voltage.enabled)

            var modes = findChild(panel, "graphicsModeSwitch")
            compare(modes.listOptionText, ["Default", "Manual"])
            modes.choose(1)
            compare(ApuGfxModel.bApuGfxModeTuning, true)
            verify(clock.enabled)
            verify(voltage.enabled)

            compare(voltage.decimalPrecision, 3)
            compare(voltage.textField.text, Number(1.05).toLocaleString(Qt.locale(), "f", 3))
            verify(voltage.bLimited)
            verify(voltage.strToolTipContent.indexOf("BIOS Limit: " + Number(1.4).toLocaleString(Qt.locale(), "f", 3)) >= 0)
            verify(!clock.bLimited, "the default machine sets no clock limit")
            compare([clock.from, clock.to, clock.stepSize], [400, 3200, 50])

            clock.stepBy(1)
            compare(ApuGfxModel.iTuningApuGfxClock, 2250)
            voltage.stepBy(1)
            compare(ApuGfxModel.dTuningApuGfxVoltage, 1.055)
            compare(probe.graphicsChanges(), [6002, 6005, 6006])
        }

        function test_curveOptimizerEnablesItsOffset() {
            probe.setAdvancedView(true)
            var shown = page(tuningPage)
            var panel = findChild(shown, "graphicsTuningPanel")
            var offset = findChild(panel, "graphicsCurveOffsetBox")
            verify(!offset.enabled)
            compare([offset.from, offset.to], [-30, 30])
            var toggle = findChild(panel, "graphicsCurveOptimizerToggle")
            mouseClick(toggle)
            compare(ApuGfxModel.bTuningApuGfxCurveOptimizer, true)
            verify(offset.enabled)
            // On with no offset is refused.
            compare(probe.graphicsChanges(), [6007])
            offset.stepBy(-1)
            compare(ApuGfxModel.iTuningApuGfxCurveOffset, -1)
            compare(probe.graphicsChanges(), [6007, 6008])
            findChild(panel, "graphicsModeSwitch").choose(1)
            settle(shown)
            verify(probe.screenshot(panel, "cpu-tuning-graphics"))
        }
    }
}
