import QtQuick
import QtTest
import IXUCPUModel 1.0
import IXUCommonModel 1.0
import "qrc:/Qml/CPU/CurveShaper"

// The two curve shaper panels as the pages stack them, on the handler's model.
Item {
    id: host
    width: 1300
    height: 900

    // Stand-ins for the two card pages: the tuning page's flag.
    Item {
        id: metricsPage
    }
    Item {
        id: tuningPage
        property bool bProfilePage: false
    }

    Rectangle {
        anchors.fill: parent
        color: "#101010"
    }
    Column {
        id: dashboard
        x: 16
        y: 16
        width: 1260
        CurveShaperMetricsPanel {
            page: metricsPage
            width: parent.width
        }
    }
    Column {
        id: tuning
        x: 16
        y: 16
        width: 1260
        visible: false
        CurveShaperTuningPanel {
            id: tuningPanel
            page: tuningPage
            width: parent.width
        }
    }

    TestCase {
        name: "CurveShaperPanels"
        when: windowShown

        function collect(item, name, out) {
            if (item.objectName === name)
                out.push(item)
            for (var i = 0; i < item.children.length; ++i)
                collect(item.children[i], name, out)
            return out
        }
        function showTuning(on) {
            dashboard.visible = !on
            tuning.visible = on
            wait(0)
        }
        // Lets the expanders' animations end before a screenshot (grabbing renders the window itself).
        function settle() {
            wait(300)
        }
        function spinBoxes() {
            return collect(tuning, "curveShaperSpinBox", [])
        }
        // The spin box of temperature row `row` (1..3) in band column `column` (1..5).
        function spinBoxAt(row, column) {
            return spinBoxes()[(row - 1) * 5 + column - 1]
        }
        function tuningCell(row, column) {
            return CpuCurveShaperModel.listTuningRows[row].listCells[column]
        }

        function test_a_dashboardShowsTheTableInForce() {
            showTuning(false)
            var values = collect(dashboard, "curveShaperValue", [])
            compare(values.length, 15)
            compare(values[0].text, "-5")
            compare(values[14].text, "-20")
            compare(collect(dashboard, "curveShaperMode", [])[0].strValue, "ON")
            compare(collect(dashboard, "curveShaperSpinBox", []).length, 0)
            settle()
            verify(probe.screenshot(dashboard, "dashboard"))
        }

        function test_b_onlyValueCellsAreEditable() {
            showTuning(true)
            var boxes = spinBoxes()
            compare(boxes.length, 15)
            var cells = collect(tuning, "curveShaperCell", [])
            compare(cells.length, 24)
            for (var i = 0; i < cells.length; ++i) {
                var editable = collect(cells[i], "curveShaperSpinBox", []).length === 1
                compare(editable, cells[i].cell.iCellType === 2, "cell " + i)
            }
            compare(spinBoxAt(1, 1).value, -5)
            compare(spinBoxAt(3, 5).value, -20)
            compare(spinBoxAt(3, 5).from, -20)
            compare(spinBoxAt(3, 5).to, 20)
            verify(spinBoxAt(2, 2).enabled)
        }

        function test_c_editingACellWritesItsTuningOffset() {
            showTuning(true)
            CommonModel.bComponentModified = false
            var box = spinBoxAt(1, 2)
            box.stepBy(1)
            compare(tuningCell(1, 2).iOffsetTuning, 1)
            verify(CommonModel.bComponentModified)

            // Typed and confirmed.
            var typed = spinBoxAt(2, 4)
            typed.textField.forceActiveFocus()
            typed.textField.selectAll()
            keyClick(Qt.Key_Minus)
            keyClick(Qt.Key_7)
            keyClick(Qt.Key_Return)
            typed.textField.focus = false
            compare(tuningCell(2, 4).iOffsetTuning, -7)
            compare(probe.changeRows(), ["Low Frequency / Low Temperature", "High Frequency / Medium Temperature"])
            settle()
            verify(probe.screenshot(tuning, "tuning"))

            // Beyond the limit, the box keeps to it.
            box.stepBy(-1)
            for (var i = 0; i < 25; ++i)
                box.stepBy(-1)
            compare(tuningCell(1, 2).iOffsetTuning, -20)
            probe.discard()
            compare(box.value, 0)
            compare(typed.value, 0)
            compare(typed.textField.text, "0")
        }

        function test_d_manualDisablesTheTable() {
            showTuning(true)
            verify(CpuCurveShaperModel.bTuningCurveShaperEnabled)
            // The operating mode chosen, as the operating-mode model passes it on.
            CpuCurveShaperModel.handleOCModeChange(3008)
            verify(!CpuCurveShaperModel.bTuningCurveShaperEnabled)
            verify(!CpuCurveShaperModel.bCurveShaperTableEnabled)
            var boxes = spinBoxes()
            for (var i = 0; i < boxes.length; ++i)
                verify(!boxes[i].enabled, "box " + i)
            var toggle = collect(tuning, "curveShaperSwitch", [])[0]
            verify(!toggle.enabled)
            verify(!toggle.checked)
            var help = collect(tuning, "curveShaperHelp", [])[0]
            verify(help.visible)
            compare(help.strHelpText, "Curve Shaper is not enabled for Manual Tuning")
            var before = tuningCell(1, 1).iOffsetTuning
            boxes[0].stepBy(1)
            compare(tuningCell(1, 1).iOffsetTuning, before)
            settle()
            verify(probe.screenshot(tuning, "tuning-manual"))

            // Back to another mode: the switch stays off until the user turns it on.
            CpuCurveShaperModel.handleOCModeChange(3003)
            verify(!help.visible)
            verify(toggle.enabled)
            verify(!spinBoxes()[0].enabled)
            mouseClick(toggle)
            verify(CpuCurveShaperModel.bTuningCurveShaperEnabled)
            verify(spinBoxes()[0].enabled)
        }

        function test_e_switchOffWithNothingElse() {
            showTuning(true)
            var toggle = collect(tuning, "curveShaperSwitch", [])[0]
            verify(toggle.checked)
            mouseClick(toggle)
            verify(!CpuCurveShaperModel.bTuningCurveShaperEnabled)
            verify(!spinBoxes()[0].enabled)
            compare(probe.changeRows(), ["Curve Shaper"])
            mouseClick(toggle)
        }

        function test_f_panelsFoldIntoTheirTitle() {
            showTuning(true)
            var before = tuningPanel.height
            var frame = collect(tuning, "curveShaperTuningFrame", [])[0]
            frame.toggleExpanded()
            verify(!CpuCurveShaperModel.bIsCurveShaperTuningExpanded)
            tryVerify(function() { return tuningPanel.height < before })
            frame.toggleExpanded()
            verify(CpuCurveShaperModel.bIsCurveShaperTuningExpanded)
        }

        // On a saved profile the panel folds by the profile's own state; the Workspace's stays as it was.
        function test_g_theProfilePanelKeepsItsOwnState() {
            showTuning(true)
            var frame = collect(tuning, "curveShaperTuningFrame", [])[0]
            tuningPage.bProfilePage = true
            verify(CpuCurveShaperModel.bIsCurveShaperProfileExpanded)
            verify(frame.bExpanded)
            frame.toggleExpanded()
            verify(!CpuCurveShaperModel.bIsCurveShaperProfileExpanded)
            verify(CpuCurveShaperModel.bIsCurveShaperTuningExpanded)
            verify(!frame.bExpanded)
            tuningPage.bProfilePage = false
            verify(frame.bExpanded)
            CpuCurveShaperModel.bIsCurveShaperProfileExpanded = true
        }

        function test_z_noWarnings() {
            compare(probe.warnings(), [])
        }
    }
}
