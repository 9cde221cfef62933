import QtQuick
import QtQuick.Window
import QtTest
import IXUCommonModel 1.0
import IXUCPUModel 1.0

// Every kind of control on the processor card's tuning page, edited as a person edits it, marks the card
// (its change marker) and the title bar's Tuning entry while the change is pending, and Apply or Discard
// clears both; an edit that changes nothing marks nothing, and one taken back by hand leaves nothing marked
// once it has settled. A typed number is the one the page keeps: a key steps on from it, and past a limit it
// is held there with the reason.
Item {
    id: host
    width: 1300
    height: 900

    Component {
        id: pageWindow
        Window {
            id: window
            readonly property Item page: loader.item
            width: 1280
            height: 2400
            visible: true
            color: "#101010"
            Loader {
                id: loader
                x: 16
                y: 16
                width: window.width - 32
                source: "qrc:/Qml/CPU/CpuTuningPage.qml"
            }
            // Somewhere else to click: a typed text's field loses the focus to it.
            TextInput {
                objectName: "elsewhere"
                x: 16
                y: window.height - 40
                width: 200
                height: 30
                text: "elsewhere"
            }
        }
    }

    TestCase {
        name: "ProcessorEdits"
        when: windowShown

        readonly property int kManual: 3008
        readonly property int kQbx: 3006

        function init() {
            failOnWarning(/.*/)
        }
        // A row that failed half-way leaves nothing behind for the next one.
        function cleanup() {
            if (CommonModel.bComponentModified || CommonModel.bAnyHardwareModified || probe.pending().length > 0)
                CommonModel.discardButtonClicked()
        }

        // ---- the page as a person sees it

        function processorCard() {
            var cards = CommonModel.hardwareListModel
            for (var i = 0; i < cards.length; ++i) {
                if (cards[i].iType === 2)
                    return cards[i]
            }
            return null
        }
        // The card's change marker and the title bar's Tuning entry, and what the action bar follows.
        function markers() {
            return { card: processorCard().bHardwareModified, tuningEntry: CommonModel.bAnyHardwareModified,
                     page: CommonModel.bComponentModified }
        }
        function expectMarked(marked, when) {
            compare(markers(), { card: marked, tuningEntry: marked, page: marked }, when)
        }
        function openPage() {
            var window = createTemporaryObject(pageWindow, host)
            verify(window !== null)
            tryVerify(function () { return window.page !== null })
            verify(waitForRendering(window.contentItem))
            return window
        }
        // The first item under `item` that `test` accepts and that is shown, depth first.
        function shown(item, test) {
            if (!item)
                return null
            var children = item.children
            for (var i = 0; i < children.length; ++i) {
                var child = children[i]
                if (!child.visible)
                    continue
                if (test(child))
                    return child
                var found = shown(child, test)
                if (found)
                    return found
            }
            return null
        }
        function named(page, name) {
            var found = shown(page, function (item) { return item.objectName === name && item.enabled })
            verify(found !== null, "no " + name + " to edit")
            return found
        }
        function toggleCalled(page, caption) {
            var found = shown(page, function (item) {
                return item.accessibleName === caption && item.checked !== undefined && item.textField === undefined
            })
            verify(found !== null, "no " + caption + " switch")
            return found
        }
        // A spin box of a panel whose caption is shown: the first one shown there.
        function spinBoxIn(page, panelName) {
            var panel = findChild(page, panelName)
            verify(panel !== null, panelName)
            var found = shown(panel, function (item) { return item.textField !== undefined && item.enabled })
            verify(found !== null, "no spin box in " + panelName)
            return found
        }
        function clickOption(control, text) {
            var option = shown(control, function (item) { return item.text === text && item.textColor !== undefined })
            verify(option !== null, "no option " + text)
            mouseClick(option)
        }
        // Typed into a box's field, then Return, a key, or a click elsewhere.
        function typeInto(box, text, finish) {
            mouseClick(box.textField)
            box.textField.selectAll()
            keyClick(Qt.Key_Delete)
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
            compare(box.textField.text, text, "the field refused what was typed")
            if (finish === "Return")
                keyClick(Qt.Key_Return)
            else if (finish === "Up")
                keyClick(Qt.Key_Up)
            else
                mouseClick(findChild(box.Window.window.contentItem, "elsewhere"))
        }
        function shownTip(box) {
            var tips = [box.highLimitToolTip, box.lowLimitToolTip, box.refusalToolTip].filter(function (tip) {
                return tip.visible
            })
            return tips.length > 0 ? tips[0].text : ""
        }

        // ---- the edits

        // Each row: the Control Mode (and Core Sync, the curve shaper) in force with nothing pending, one
        // edit of one kind of control, what the control then holds, and how the change ends. `edit` returns
        // the control; `check` looks at it after the edit.
        function test_anEditMarksTheCardWhilePending_data() {
            var tc = this
            return [
                { tag: "integer box: Target Frequency typed with Return", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.named(page, "allCoresSpeedBox")
                      tc.typeInto(box, "4100", "Return")
                      tc.compare(box.value, 4100)
                  }, end: "apply" },
                { tag: "integer box: Target Frequency typed, then the Up key", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.named(page, "allCoresSpeedBox")
                      tc.typeInto(box, "4100", "Up")
                      tc.compare(box.value, 4100 + box.stepSize)
                      tc.compare(CoreModel.iAllCoreSpeedTuning, 4100 + box.stepSize)
                  }, end: "discard" },
                { tag: "integer box: Target Frequency typed past the limit, then a click elsewhere", mode: kManual,
                  coreSync: true,
                  edit: function (page) {
                      var box = tc.named(page, "allCoresSpeedBox")
                      tc.verify(box.bLimited)
                      tc.typeInto(box, "9999", "elsewhere")
                      tc.compare(box.value, box.toLimit)
                      tc.compare(tc.shownTip(box), "Cannot set value beyond BIOS limit: " + box.formatNumber(box.toLimit))
                  }, end: "discard" },
                // A fraction is rounded to a step, not joined to the whole part and held at the limit.
                { tag: "integer box: Target Frequency typed with a fraction", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.named(page, "allCoresSpeedBox")
                      tc.typeInto(box, "4200" + box.decimalSeparator + "4", "Return")
                      tc.compare(box.value, 4200)
                      tc.compare(tc.shownTip(box), "")
                  }, end: "discard" },
                { tag: "integer box: Target Frequency typed below the range", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.named(page, "allCoresSpeedBox")
                      tc.typeInto(box, String(box.from - 1000), "Return")
                      tc.compare(box.value, box.from)
                      tc.compare(tc.shownTip(box), "Cannot set value less than BIOS limit: " + box.formatNumber(box.from))
                  }, end: "discard" },
                { tag: "toggle: Core Sync switched on", mode: kManual, coreSync: false,
                  edit: function (page) { tc.mouseClick(tc.toggleCalled(page, "Core Sync")) }, end: "discard" },
                { tag: "toggle: a core switched off", mode: kManual, coreSync: false,
                  edit: function (page) { tc.mouseClick(tc.named(page, "coreToggle")) }, end: "discard" },
                { tag: "integer box: a core's speed typed", mode: kManual, coreSync: false,
                  edit: function (page) {
                      var box = tc.named(page, "coreSpeedBox")
                      tc.typeInto(box, "4050", "Return")
                      tc.compare(box.value, 4050)
                  }, end: "discard" },
                { tag: "decimal box: the target voltage typed", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.spinBoxIn(page, "coreVoltageTuningPanel")
                      tc.typeInto(box, box.formatNumber(1.3, 3), "Return")
                      tc.fuzzyCompare(box.value, 1.3, 1e-9)
                  }, end: "apply" },
                { tag: "decimal box: the target voltage typed past the limit", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.spinBoxIn(page, "coreVoltageTuningPanel")
                      var top = box.bLimited ? Number(box.toLimit) : box.to
                      tc.typeInto(box, "2", "elsewhere")
                      tc.fuzzyCompare(box.value, top, 1e-9)
                      tc.verify(tc.shownTip(box).indexOf("Cannot set value beyond ") === 0, tc.shownTip(box))
                  }, end: "discard" },
                { tag: "integer box: the PPT limit typed", mode: kQbx,
                  edit: function (page) {
                      var box = tc.named(page, "ocModeSpinBox")
                      tc.typeInto(box, String(box.from), "Return")
                      tc.compare(box.value, box.from)
                  }, end: "discard" },
                { tag: "switch: the curve optimizer's mode", mode: kQbx,
                  edit: function (page) { tc.clickOption(tc.named(page, "coModeSwitch"), "All Cores") }, end: "discard" },
                { tag: "toggle: the curve shaper switched on", mode: kQbx,
                  edit: function (page) { tc.mouseClick(tc.named(page, "curveShaperSwitch")) }, end: "discard" },
                { tag: "integer box: a curve shaper offset typed", mode: kQbx, curveShaper: true,
                  edit: function (page) {
                      var box = tc.named(page, "curveShaperSpinBox")
                      tc.typeInto(box, String(box.from), "elsewhere")
                      tc.compare(box.value, box.from)
                  }, end: "discard" },
                { tag: "toggle: SMT switched", mode: kQbx,
                  edit: function (page) { tc.mouseClick(tc.named(page, "smtToggle")) }, end: "discard" },
                { tag: "integer box: the temperature limit typed", mode: kQbx,
                  edit: function (page) {
                      var box = tc.named(page, "maxTemperatureBox")
                      tc.typeInto(box, String(box.to - 5), "Return")
                      tc.compare(box.value, box.to - 5)
                  }, end: "apply" },
                { tag: "switch: the graphics mode", mode: kQbx,
                  edit: function (page) { tc.clickOption(tc.named(page, "graphicsModeSwitch"), "Manual") }, end: "discard" },
                // The reason of a number held at a limit lies over the box below; that box takes the click.
                { tag: "integer box: the graphics clock typed past the top, then the voltage box under its reason",
                  mode: kQbx,
                  edit: function (page) {
                      tc.clickOption(tc.named(page, "graphicsModeSwitch"), "Manual")
                      var clock = tc.named(page, "graphicsClockBox")
                      var voltage = tc.named(page, "graphicsVoltageBox")
                      var reason = "Cannot set value beyond BIOS limit: " + clock.formatNumber(clock.to)
                      tc.typeInto(clock, "9999", "Return")
                      tc.compare(clock.value, clock.to)
                      tc.compare(tc.shownTip(clock), reason)
                      var tip = clock.highLimitToolTip.background
                      var over = tip.mapFromItem(voltage.textField, voltage.textField.width / 2,
                                                 voltage.textField.height / 2)
                      tc.verify(tip.contains(over), "the reason lies beside the voltage box")
                      tc.typeInto(voltage, voltage.formatNumber(1.2, 3), "Return")
                      tc.fuzzyCompare(voltage.value, 1.2, 1e-9)
                      tc.compare(tc.shownTip(clock), reason)
                  }, end: "discard" },
                // A number typed with its separator first is the fraction it reads as.
                { tag: "decimal box: the target voltage typed as a fraction alone", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.spinBoxIn(page, "coreVoltageTuningPanel")
                      tc.verify(box.from < 0.9, "the box takes 0.9")
                      tc.typeInto(box, box.decimalSeparator + "9", "Return")
                      tc.fuzzyCompare(box.value, 0.9, 1e-9)
                      tc.compare(tc.shownTip(box), "")
                  }, end: "discard" },
                // Nothing changes, so nothing is pending and nothing is marked: a text that is no number, a
                // negative one where the box takes none, and an emptied box keep the value, the first two with
                // the reason.
                { tag: "integer box: Target Frequency typed with a minus", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.named(page, "allCoresSpeedBox")
                      var before = box.value
                      tc.typeInto(box, "-800", "Return")
                      tc.compare(box.value, before)
                      tc.compare(tc.shownTip(box), "Cannot set a negative value: -800")
                  }, end: "" },
                { tag: "integer box: Target Frequency typed with a letter", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.named(page, "allCoresSpeedBox")
                      var before = box.value
                      tc.typeInto(box, "41a", "Return")
                      tc.compare(box.value, before)
                      tc.compare(tc.shownTip(box), "Not a number: 41a")
                  }, end: "" },
                { tag: "integer box: the temperature limit emptied", mode: kQbx,
                  edit: function (page) {
                      var box = tc.named(page, "maxTemperatureBox")
                      var before = box.value
                      tc.typeInto(box, "", "elsewhere")
                      tc.compare(box.value, before)
                      tc.compare(box.textField.text, box.formatNumber(before))
                      tc.compare(tc.shownTip(box), "")
                  }, end: "" },
                { tag: "integer box: Target Frequency typed as it is", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.named(page, "allCoresSpeedBox")
                      tc.typeInto(box, String(box.value), "Return")
                  }, end: "" },
                { tag: "integer box: the PPT limit retyped as it is, with a leading zero", mode: kQbx,
                  edit: function (page) {
                      var box = tc.named(page, "ocModeSpinBox")
                      var before = box.value
                      tc.typeInto(box, "0" + before, "Return")
                      tc.compare(box.value, before)
                  }, end: "" },
                { tag: "switch: the Control Mode in force chosen again", mode: kQbx,
                  edit: function (page) { tc.clickOption(tc.named(page, "ocModeSwitch"), "QBX") }, end: "" },
                // An edit taken back by hand leaves nothing to apply, so nothing stays marked.
                { tag: "toggle: Core Sync switched on and back off", mode: kManual, coreSync: false,
                  edit: function (page) {
                      var sync = tc.toggleCalled(page, "Core Sync")
                      tc.mouseClick(sync)
                      tc.verify(sync.checked)
                      tc.mouseClick(sync)
                      tc.verify(!sync.checked)
                  }, end: "" },
                { tag: "toggle: a core switched off and back on", mode: kManual, coreSync: false,
                  edit: function (page) {
                      var core = tc.named(page, "coreToggle")
                      tc.mouseClick(core)
                      tc.verify(!core.checked)
                      tc.mouseClick(core)
                      tc.verify(core.checked)
                  }, end: "" },
                { tag: "integer box: Target Frequency typed, then typed back to the value in force", mode: kManual,
                  coreSync: true,
                  edit: function (page) {
                      var box = tc.named(page, "allCoresSpeedBox")
                      var inForce = box.value
                      tc.typeInto(box, "4100", "Return")
                      tc.compare(box.value, 4100)
                      tc.typeInto(box, String(inForce), "Return")
                      tc.compare(box.value, inForce)
                  }, end: "" },
                { tag: "decimal box: the target voltage typed, then typed back", mode: kManual, coreSync: true,
                  edit: function (page) {
                      var box = tc.spinBoxIn(page, "coreVoltageTuningPanel")
                      var inForce = box.value
                      var other = inForce > 1.25 ? 1.2 : 1.3
                      tc.typeInto(box, box.formatNumber(other, 3), "Return")
                      tc.fuzzyCompare(box.value, other, 1e-9)
                      tc.typeInto(box, box.formatNumber(inForce, 3), "elsewhere")
                      tc.fuzzyCompare(box.value, inForce, 1e-9)
                  }, end: "" },
                { tag: "switch: the Control Mode changed and changed back", mode: kQbx,
                  edit: function (page) {
                      var modes = tc.named(page, "ocModeSwitch")
                      tc.clickOption(modes, "Default")
                      tc.clickOption(modes, "QBX")
                  }, end: "" },
                { tag: "switch: the graphics mode changed and changed back", mode: kQbx,
                  edit: function (page) {
                      var modes = tc.named(page, "graphicsModeSwitch")
                      var inForce = modes.listOptionText[modes.vValue]
                      tc.clickOption(modes, "Manual")
                      tc.clickOption(modes, inForce)
                  }, end: "" },
                { tag: "toggle: SMT switched and switched back", mode: kQbx,
                  edit: function (page) {
                      var smt = tc.named(page, "smtToggle")
                      tc.mouseClick(smt)
                      tc.mouseClick(smt)
                  }, end: "" },
                // Only what is taken back goes: another edit still pending keeps the card marked.
                { tag: "integer box: the PPT limit typed back while SMT stays switched", mode: kQbx,
                  edit: function (page) {
                      var box = tc.named(page, "ocModeSpinBox")
                      var inForce = box.value
                      tc.typeInto(box, String(box.from), "Return")
                      tc.mouseClick(tc.named(page, "smtToggle"))
                      tc.typeInto(box, String(inForce), "Return")
                      tc.compare(box.value, inForce)
                  }, end: "discard" }
            ]
        }
        function test_anEditMarksTheCardWhilePending(data) {
            compare(probe.settle(data.mode, data.coreSync === true, data.curveShaper === true), "")
            var window = openPage()
            expectMarked(false, "before the edit")
            data.edit(window.page)
            probe.letEditsSettle()
            var marked = data.end !== ""
            expectMarked(marked, "after the edit")
            compare(probe.pending().length > 0, marked, probe.pending().join(", "))
            if (data.end === "apply")
                compare(probe.apply(), "")
            else if (data.end === "discard")
                CommonModel.discardButtonClicked()
            expectMarked(false, "after " + (data.end !== "" ? data.end : "the edit"))
            compare(probe.pending(), [])
        }
    }
}
