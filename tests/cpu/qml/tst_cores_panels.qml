import QtQuick
import QtTest
import IXUCPUModel 1.0
import IXUCommonModel 1.0
import "qrc:/Qml/CPU/Cores"

// The four panels of the cores area as the pages stack them, on the handler's models.
Item {
    id: host
    width: 1300
    height: 1500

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
        spacing: 16
        CoresMetricsPanel {
            page: metricsPage
            width: parent.width
        }
        CoreVoltageMetricsPanel {
            page: metricsPage
            width: parent.width
        }
    }
    Column {
        id: tuning
        x: 16
        y: 16
        width: 1260
        spacing: 16
        visible: false
        CoresTuningPanel {
            id: coresTuning
            page: tuningPage
            width: parent.width
        }
        CoreVoltageTuningPanel {
            page: tuningPage
            width: parent.width
        }
    }

    TestCase {
        name: "CoresPanels"
        when: windowShown

        function collectWhere(item, accept, out) {
            if (accept(item))
                out.push(item)
            for (var i = 0; i < item.children.length; ++i)
                collectWhere(item.children[i], accept, out)
            return out
        }
        function collect(item, name, out) {
            if (item.objectName === name)
                out.push(item)
            for (var i = 0; i < item.children.length; ++i)
                collect(item.children[i], name, out)
            return out
        }
        function shown(items) {
            return items.filter(function (item) {
                var node = item
                while (node) {
                    if (!node.visible)
                        return false
                    node = node.parent
                }
                return true
            })
        }
        function shownTiles(root) {
            return shown(collect(root, "coreTile", []))
        }
        function tileOf(root, number) {
            return shownTiles(root).filter(function (tile) {
                return tile.core.iDispCoreNumber === number
            })[0]
        }
        function presentCores() {
            return CoreModel.listAllCoresModel.filter(function (core) {
                return core.bPhyAvailable
            })
        }
        // Panels open and close with an animation: let it end before a picture.
        function settle() {
            wait(400)
            waitForRendering(host)
        }
        function showTuning(on) {
            dashboard.visible = !on
            tuning.visible = on
            wait(0)
        }

        function test_a_dashboardShowsEveryCoreWithItsRank() {
            showTuning(false)
            var tiles = shownTiles(dashboard)
            compare(tiles.length, presentCores().length)
            var first = tileOf(dashboard, 0)
            verify(first.core.strCorePerformanceImg.endsWith("-icon.png"))
            compare(first.core.strCorePerformanceImg, "qrc:/Img/goldenstar-icon.png")
            settle()
            verify(probe.screenshot(dashboard, "dashboard"))
        }

        function test_b_dashboardViewsAndCcds() {
            showTuning(false)
            CoreModel.updateMetricsCoresViewButton(1, true)
            var ranked = presentCores().filter(function (core) {
                return core.strCorePerformanceImg !== "qrc:/Img/ellipse-empty-icon.png"
            })
            compare(shownTiles(dashboard).length, ranked.length)
            CoreModel.updateMetricsCoresViewButton(0, true)
            compare(shownTiles(dashboard).length, presentCores().length)
            // Hiding a CCD hides its cores; the last one shown cannot be hidden.
            var ccds = CoreModel.listCCDModel
            if (ccds.length > 1) {
                ccds[1].bCCDMetricsVisible = false
                CoreModel.updateCCDMetricsSelectionPanelButton(true)
                compare(shownTiles(dashboard).length, presentCores().length - 8)
                ccds[1].bCCDMetricsVisible = true
                CoreModel.updateCCDMetricsSelectionPanelButton(true)
            }
        }

        function test_c_workspaceInTheBasicView() {
            showTuning(true)
            probe.setAdvancedView(false)
            // The operating mode chosen, as the operating-mode model passes it on.
            CoreModel.handleOCModeChange(3008)
            verify(CoreModel.bOcManualMode)
            var box = shown(collect(tuning, "allCoresSpeedBox", []))
            compare(box.length, 1)
            verify(box[0].enabled)
            // No per-core controls in the basic view.
            compare(shown(collect(tuning, "coreToggle", [])).length, 0)
            settle()
            verify(probe.screenshot(tuning, "workspace-basic"))
        }

        function test_d_workspaceInTheAdvancedView() {
            showTuning(true)
            probe.setAdvancedView(true)
            // Outside Manual the speeds are not offered, so only the on/off changes make rows.
            CoreModel.handleOCModeChange(3004)
            verify(!CoreModel.bCoresSpeedEditable)
            waitForRendering(tuning)
            CommonModel.bComponentModified = false
            var toggles = shown(collect(tuning, "coreToggle", []))
            compare(toggles.length, presentCores().length)
            var core3 = tileOf(tuning, 3)
            var toggle = collect(core3, "coreToggle", [])[0]
            mouseClick(toggle)
            verify(!core3.core.bTuningCoreEnabled)
            verify(CommonModel.bComponentModified)
            verify(CommonModel.touched.indexOf(5008) >= 0)
            mouseClick(collect(tileOf(tuning, 11), "coreToggle", [])[0])
            verify(!tileOf(tuning, 11).core.bTuningCoreEnabled)
            var rows = probe.changeRows()
            if (CoreModel.listCCDModel.length === 2)
                compare(rows, ["Core 3", "Core 11"])
            else
                compare(rows, ["Invalid Symmetry for core disabled. Number of cores should be same across active CCD"])

            var mode = shown(collect(tuning, "activeCcdModeSwitch", []))
            compare(mode.length, CoreModel.bActiveCCDModeSupported ? 1 : 0)
            if (CoreModel.bActiveCCDModeSupported) {
                compare(mode[0].listOptionText, [" 1 ", " 2 ", " 4 "])
                mode[0].choose(1)
                compare(CoreModel.pActiveCCDModel.iSelectedCompIndex, 2)
                wait(0)
                var combination = shown(collect(tuning, "activeCcdCombinationSwitch", []))
                compare(combination.length, 1)
                compare(combination[0].listOptionText, ["Option-1", "Option-2"])
                combination[0].choose(1)
                compare(CoreModel.pActiveCCDCombiModel.iSelectedCompIndex, 2)
            }
            compare(shown(collect(tuning, "voltageRow", [])).length, CoreModel.bTuningTargetVoltageSupported ? 1 : 2)
            settle()
            verify(probe.screenshot(tuning, "workspace-advanced"))
            probe.discard()
            verify(core3.core.bTuningCoreEnabled)
        }

        function test_e_profilePageUsesItsOwnChoices() {
            showTuning(true)
            var frame = collect(coresTuning, "coresTuningFrame", [])[0]
            tuningPage.bProfilePage = true
            CoreModel.bIsCoresControlProfileExpanded = false
            CoreModel.bIsCoresControlTuningExpanded = true
            verify(!frame.bExpanded)
            frame.toggleExpanded()
            verify(CoreModel.bIsCoresControlProfileExpanded)
            // The Profile page's own view choice; the two tuning pages share the cores' visibility.
            CoreModel.updateTuningCoresViewButton(1, true)
            verify(shownTiles(tuning).length < presentCores().length)
            tuningPage.bProfilePage = false
            CoreModel.updateWorkspaceCoresViewButton(0, true)
            compare(shownTiles(tuning).length, presentCores().length)
        }

        function test_f_refreshKeepsThePanelsCurrent() {
            showTuning(false)
            compare(probe.refresh(), 0)
            verify(shownTiles(dashboard).length > 0)
        }

        // Outside the Manual mode the target boxes are greyed and show the target, which stays put while
        // the reading in force moves with the load, tick after tick and whenever the Workspace is loaded
        // again.
        function test_g_greyedTargetsShowTheTarget() {
            showTuning(true)
            tuningPage.bProfilePage = false
            CoreModel.handleOCModeChange(3004)
            waitForRendering(tuning)
            var rows = shown(collect(tuning, "voltageRow", []))
            verify(rows.length > 0)
            var targets = rows.map(function (row) { return row.dValue })
            var readings = {}
            for (var tick = 0; tick < 6; ++tick) {
                compare(probe.refresh(), 0)
                probe.discard()
                for (var r = 0; r < rows.length; ++r) {
                    compare(rows[r].dValue, targets[r], "tick " + tick)
                    // The reading as the row shows it.
                    var inForce = collect(rows[r], "voltageInForce", [])[0]
                    compare(inForce.text, rows[r].strInForce, "tick " + tick)
                    readings[inForce.text] = true
                }
            }
            verify(Object.keys(readings).length > 1, "the reading in force never moved")
        }

        // Core Sync on, a Target Frequency typed without Return, then Core Sync clicked off: the typed speed
        // still reaches every core (the switch's click finishes the edit while Core Sync is on), so the
        // per-core boxes show it and Apply has it for each core.
        function test_h_coreSyncClickedOffTakesTheTypedTargetFrequency() {
            showTuning(true)
            tuningPage.bProfilePage = false
            probe.setAdvancedView(true)
            CoreModel.handleOCModeChange(3008)
            CoreModel.updateWorkspaceCoresViewButton(0, true)
            CoreModel.bMirrorAllCoresSpeed = true
            waitForRendering(tuning)
            var box = shown(collect(tuning, "allCoresSpeedBox", []))[0]
            verify(box.enabled)
            // A speed on a step, inside the range and the firmware's limit, other than the one set.
            var highest = CoreModel.iBIOSCoreSpeedLimit > 0
                    ? Math.min(CoreModel.iMaxCoreSpeed, CoreModel.iBIOSCoreSpeedLimit) : CoreModel.iMaxCoreSpeed
            var step = CoreModel.iCoreSpeedStepSize
            var typed = CoreModel.iMinCoreSpeed + Math.floor((highest - CoreModel.iMinCoreSpeed) / step) * step
            if (typed === box.value)
                typed -= step
            var toggle = shown(collectWhere(tuning, function (item) {
                return item.accessibleName === "Core Sync" && item.checked !== undefined
            }, []))[0]
            verify(toggle.checked)

            mouseClick(box.textField)
            box.textField.selectAll()
            keyClick(Qt.Key_Delete)
            var text = String(typed)
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
            mouseClick(toggle)

            verify(!CoreModel.bMirrorAllCoresSpeed)
            compare(CoreModel.iAllCoreSpeedTuning, typed)
            var running = presentCores().filter(function (core) { return core.bTuningCoreEnabled })
            verify(running.length > 0)
            for (var c = 0; c < running.length; ++c)
                compare(running[c].iTuningSpeed, typed, "core " + running[c].iDispCoreNumber)
            waitForRendering(tuning)
            var boxes = shown(collect(tuning, "coreSpeedBox", []))
            compare(boxes.length, running.length)
            for (var b = 0; b < boxes.length; ++b)
                compare(boxes[b].value, typed)
            var rows = probe.changeRows()
            for (var r = 0; r < running.length; ++r)
                verify(rows.indexOf("Core " + running[r].iDispCoreNumber) >= 0, rows)
            probe.discard()
        }

        function cleanupTestCase() {
            compare(probe.warnings(), [])
        }
    }
}
