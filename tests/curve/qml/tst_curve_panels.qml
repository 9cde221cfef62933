import QtQuick
import QtTest
import IXUCommonModel 1.0
import IXUCPUModel 1.0
import "qrc:/Qml/CPU/CurveOptimizer"
import "../../Qml/common"

// The curve optimizer's tuning panel on the real handler: the action button by mode and method, the
// pop-ups it opens with their choices and boxes, Escape as the last button, and the running panel's stop.
Item {
    id: host
    width: 1328
    height: 728

    Component {
        id: windowWithPanel
        StandInWindow {
            id: window
            property alias panel: panel
            visible: true
            Item {
                id: page
                property bool bProfilePage: false
                anchors.fill: parent
                CurveOptimizerTuningPanel {
                    id: panel
                    page: page
                    x: 16
                    y: 16
                    width: parent.width - 32
                }
            }
        }
    }

    TestCase {
        name: "CurveOptimizerPanels"
        when: windowShown

        readonly property int perDie: 4008
        readonly property int perCore: 4009
        readonly property int allCores: 4007

        function init() {
            coProbe.reset()
            CommonModel.bAppStateAutomaticCpuCurveOptimizer = false
            CommonModel.bAppStateManualCpuCurveOptimizer = false
            failOnWarning(/.*/)
        }

        function showPanel() {
            var window = createTemporaryObject(windowWithPanel, host)
            verify(window !== null)
            verify(waitForRendering(window.contentItem))
            return window
        }
        function child(window, name) {
            var item = findChild(window.panel, name)
            verify(item !== null, name)
            return item
        }
        function popUpOf(window) {
            return child(window, "coSwitchControl").popUp
        }

        function test_actionButton_data() {
            return [
                { tag: "OFF", basic: false, manual: false, mode: 4006, text: "", place: "" },
                { tag: "automatic per core", basic: false, manual: false, mode: 4009, text: "Optimize", place: "method" },
                { tag: "manual per die", basic: false, manual: true, mode: 4008, text: "Validate", place: "method" },
                { tag: "basic all cores", basic: true, manual: false, mode: 4007, text: "Optimize", place: "mode" }
            ]
        }
        function test_actionButton(data) {
            if (data.basic)
                coProbe.setBasicView()
            CpuCurveOptimizerModel.bCpuCurveOptimizerMethodTuning = data.manual
            CpuCurveOptimizerModel.iCpuCurveOptimizerModeIndexTuning = [4006, 4007, 4008, 4009].indexOf(data.mode)
            var window = showPanel()
            var inMode = child(window, "coModeActionButton")
            var inMethod = child(window, "coMethodActionButton")
            compare(inMode.visible, data.place === "mode")
            compare(inMethod.visible, data.place === "method")
            if (data.place !== "")
                compare((data.place === "mode" ? inMode : inMethod).displayText, data.text)
            compare(CpuCurveOptimizerModel.strCurveOptimizerButtonText, data.text)
        }

        // An interrupted Per Core run while a core is parked: pop-up 2, whose first choice keeps the
        // stored Max Offset and duration.
        function test_resumePopUp() {
            CpuCurveOptimizerModel.iCpuCurveOptimizerModeIndexTuning = 3
            coProbe.setInterrupted(perCore, true)
            coProbe.parkACore()
            var window = showPanel()
            var button = child(window, "coMethodActionButton")
            mouseClick(button)
            var popUp = popUpOf(window)
            tryVerify(function () { return popUp.opened })
            compare(CpuCurveOptimizerModel.bPopUpVisible, true)
            compare(popUp.dialogTitle, "Optimize")
            compare(popUp.dialogText, "Incomplete Optimization")
            compare(popUp.dialogIcon, "qrc:/Img/co_notice.png")
            compare(popUp.dialogButtons, ["Continue", "Restart", "Cancel"])
            compare(popUp.selectionText, ["Continue with Current 'Max Offset' Value",
                                          "Restart with New 'Max Offset' Value"])
            var maxOffset = findChild(popUp.contentItem, "coMaxOffsetBox")
            var duration = findChild(popUp.contentItem, "coDurationBox")
            verify(maxOffset.parent.visible && duration.parent.visible)
            compare(popUp.iSelectedRadioButtonIndex, 0)
            verify(!maxOffset.enabled)
            verify(!duration.enabled)
            wait(400)
            verify(coProbe.grab(window.contentItem, "co-popup-2"))
            popUp.iSelectedRadioButtonIndex = 1
            verify(maxOffset.enabled)
            verify(duration.enabled)
            compare(maxOffset.value, -50)

            // Escape is the last button: nothing is started.
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !popUp.visible })
            compare(CpuCurveOptimizerModel.iPopUpSelectedButtonIndex, 2)
            compare(CpuCurveOptimizerModel.bPopUpVisible, false)
            verify(coProbe.controllerCalls().indexOf("writeCoRetention") === -1)
            compare(coProbe.restartRequests(), 0)
        }

        function test_validationPopUpEscape() {
            CpuCurveOptimizerModel.bCpuCurveOptimizerMethodTuning = true
            CpuCurveOptimizerModel.iCpuCurveOptimizerModeIndexTuning = 3
            coProbe.setManualOffset(perCore, 2, -6)
            var window = showPanel()
            mouseClick(child(window, "coMethodActionButton"))
            var popUp = popUpOf(window)
            tryVerify(function () { return popUp.opened })
            compare(popUp.dialogButtons, ["Start", "Cancel"])
            compare(popUp.selectionText, [])
            verify(!findChild(popUp.contentItem, "coMaxOffsetBox").parent.visible)
            verify(findChild(popUp.contentItem, "coDurationBox").enabled)
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !popUp.visible })
            compare(CpuCurveOptimizerModel.iPopUpSelectedButtonIndex, 1)
            compare(coProbe.userActions().indexOf("CO_POPUP_VALIDATION_START"), -1)
        }

        // A run going on: its panel replaces the switches, and its Stop asks first (pop-up 6).
        function test_stopPopUp() {
            CpuCurveOptimizerModel.iCpuCurveOptimizerModeIndexTuning = 3
            coProbe.reportRunning(perCore)
            CommonModel.bAppStateAutomaticCpuCurveOptimizer = true
            var window = showPanel()
            var running = child(window, "coOptimizationControl")
            verify(running.visible)
            verify(!child(window, "coModeSwitch").visible)
            compare(child(window, "coRunningTitle").text, "Automatic : Per Core")
            compare(child(window, "coProgressText").text, "37%")
            compare(child(window, "coTimeRemaining").text, "01:23:45")
            mouseClick(child(window, "coStopButton"))
            var popUp = popUpOf(window)
            tryVerify(function () { return popUp.opened })
            compare(popUp.dialogTitle, "Stop Curve Optimization")
            compare(popUp.dialogButtons, ["Stop", "Cancel"])
            wait(400) // the frame follows its content with an animation
            verify(coProbe.grab(window.contentItem, "co-popup-6"))
            keyClick(Qt.Key_Escape)
            tryVerify(function () { return !popUp.visible })
            verify(coProbe.userActions().indexOf("CO_POPUP_OPTIMIZATION_STOP:4009") === -1)
            // Closed while the run goes on: the next opening offers the stop again.
            compare(CpuCurveOptimizerModel.strCpuCurveOptimizerPopUpHeaderMsg, "Stop Curve Optimization")
        }

        // What the user chooses marks the processor card as changed, so Apply and Discard offer themselves;
        // the model's own changes (a discard, an apply, a refused choice) do not.
        function test_userChoicesMarkTheCardModified() {
            CommonModel.bComponentModified = false
            var window = showPanel()
            child(window, "coModeSwitch").valueChanged(1)
            compare(CpuCurveOptimizerModel.iCpuCurveOptimizerModeIndexTuning, 1)
            verify(CommonModel.bComponentModified)

            CommonModel.bComponentModified = false
            child(window, "coMethodSwitch").valueChanged(1)
            verify(CpuCurveOptimizerModel.bCpuCurveOptimizerMethodTuning)
            verify(CommonModel.bComponentModified)

            CommonModel.bComponentModified = false
            coProbe.setManualOffset(allCores, 0, -7)
            waitForRendering(window.contentItem)
            var box = child(window, "coAllCoresOffset")
            compare(box.value, -7)
            verify(!CommonModel.bComponentModified)
            box.value = -9
            compare(CpuCurveOptimizerModel.cpuCurveOptimizerOffsetAllCores[0].iCpuCoOffsetValTuning, -9)
            verify(CommonModel.bComponentModified)

            CommonModel.bComponentModified = false
            CpuCurveOptimizerModel.iCpuCurveOptimizerModeIndexTuning = 3
            child(window, "coModeSwitch").valueChanged(3)
            verify(!CommonModel.bComponentModified)
        }

        function test_offsetEditorsFollowTheScope() {
            CpuCurveOptimizerModel.bCpuCurveOptimizerMethodTuning = true
            CpuCurveOptimizerModel.iCpuCurveOptimizerModeIndexTuning = 3
            coProbe.setManualOffset(perCore, 5, -8)
            var window = showPanel()
            verify(child(window, "coPerCoreOffsets").visible)
            verify(!child(window, "coPerCoreMirror").visible)
            verify(child(window, "coDifferenceOffset").visible)
            wait(400)
            verify(coProbe.grab(window.contentItem, "co-tuning-panel-per-core"))

            CpuCurveOptimizerModel.iCpuCurveOptimizerModeIndexTuning = 2
            coProbe.setManualOffset(perDie, 1, -12)
            waitForRendering(window.contentItem)
            verify(child(window, "coPerDieOffsets").visible)
            verify(child(window, "coPerCoreMirror").visible)
            verify(!child(window, "coPerCoreOffsets").visible)
            compare(CpuCurveOptimizerModel.strListCpuCurveOptimizerTuningDisplayOffsetPerCore[9], "-12")
            wait(400)
            verify(coProbe.grab(window.contentItem, "co-tuning-panel-per-die"))
        }
    }
}
