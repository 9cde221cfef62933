import QtQuick
import QtTest
import "qrc:/Qml/Common/Component"
import "qrc:/Qml/Common/Component/SpinBoxLogic.js" as Logic

// The entry rules of the numeric spin boxes: what a typed text becomes, the limit tooltips, stepping (an
// arrow or a key from a typed text too), lists of allowed values (held to the limit like any other value),
// the memory model's texts, and the tooltip. A number typed past an end is held there and the box says
// why, in every kind of numeric entry (the slider's field too).
Item {
    id: host
    width: 600
    height: 400

    Component {
        id: integerBox
        CustomSpinBox {
            x: 100
            y: 100
        }
    }
    Component {
        id: decimalBox
        CustomValueSpinBox {
            x: 100
            y: 100
        }
    }
    Component {
        id: settingSlider
        SettingSlider {
            x: 100
            y: 100
            width: 420
        }
    }
    // Somewhere else to click: the edit's field loses the focus to it.
    TextInput {
        id: elsewhere
        objectName: "elsewhere"
        x: 10
        y: 300
        width: 100
        height: 30
        text: "elsewhere"
    }
    // Texts of a list-valued memory setting: "DDR-<value>", and back.
    Component {
        id: fakeMemoryModel
        QtObject {
            property var calls: []
            function getMemoryMappingValueFromIndex(configId, index) {
                return "DDR-" + index
            }
            function getBufferIndexFromVal(configId, text) {
                calls = calls.concat(["getBufferIndexFromVal(" + configId + "," + text + ")"])
                var match = /^DDR-(\d+)$/.exec(text)
                return match ? parseInt(match[1]) : -1
            }
            function getBufferIndexFromValue(cmdId, dataType, value) {
                calls = calls.concat(["getBufferIndexFromValue(" + cmdId + "," + dataType + "," + value + ")"])
                return 1
            }
        }
    }

    TestCase {
        name: "SpinBox"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        // A whole number as the box writes it: in the locale's form, grouped.
        function written(number) {
            return Number(number).toLocaleString(Qt.locale(), 'f', 0)
        }
        function make(component, properties) {
            var box = createTemporaryObject(component, host, properties)
            verify(box !== null)
            return box
        }
        function keyClicks(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }
        // Types `text` into the box as a user does (through the validator) and presses Return.
        function type(box, text) {
            box.textField.forceActiveFocus()
            box.textField.selectAll()
            keyClick(Qt.Key_Delete)
            keyClicks(text)
            keyClick(Qt.Key_Return)
        }

        function test_finishedEdit_data() {
            return [
                { tag: "snaps to the nearest step", from: 1000, to: 2000, step: 50, value: 1500, typed: "1234", expected: 1250 },
                { tag: "rounds down", from: 1000, to: 2000, step: 50, value: 1500, typed: "1224", expected: 1200 },
                { tag: "zero step keeps the typed value", from: 1000, to: 2000, step: 0, value: 1500, typed: "1234", expected: 1234 },
                { tag: "typed with the grouping it is shown with", from: 1000, to: 2000, step: 50, value: 1500,
                  typed: written(1234), expected: 1250 },
                { tag: "steps count from `from`", from: 3, to: 30, step: 5, value: 3, typed: "14", expected: 13 },
                { tag: "negative range", from: -30, to: 30, step: 5, value: 0, typed: "-12", expected: -10 },
                // Snapping beyond `to` lands on the last step inside the range.
                { tag: "snap beyond `to` stays inside", from: 0, to: 10, step: 4, value: 0, typed: "10", expected: 8 },
                { tag: "snap just below `to`", from: 0, to: 10, step: 4, value: 0, typed: "9", expected: 8 },
                { tag: "`to` on a step", from: 0, to: 12, step: 4, value: 0, typed: "11", expected: 12 }
            ]
        }
        function test_finishedEdit(data) {
            var box = make(integerBox, { from: data.from, to: data.to, stepSize: data.step, value: data.value })
            type(box, data.typed)
            compare(box.value, data.expected)
            compare(box.textField.text, written(data.expected))
            verify(!box.highLimitToolTip.visible && !box.lowLimitToolTip.visible)
        }

        function test_limitTooltips_data() {
            return [
                { tag: "above the limit", value: 1500, limitName: "BIOS", typed: "1234", expected: 1200,
                  tip: "Cannot set value beyond BIOS limit: " + Number(1200).toLocaleString(Qt.locale(), 'f', 0) },
                { tag: "limit named by its source", value: 1500, limitName: "PMFW", typed: "1900", expected: 1200,
                  tip: "Cannot set value beyond PMFW limit: " + Number(1200).toLocaleString(Qt.locale(), 'f', 0) },
                // Held at the limit it already had: the typed text still gives way to the value.
                { tag: "already at the limit", value: 1200, limitName: "BIOS", typed: "1300", expected: 1200,
                  tip: "Cannot set value beyond BIOS limit: " + Number(1200).toLocaleString(Qt.locale(), 'f', 0) }
            ]
        }
        function test_limitTooltips(data) {
            var box = make(integerBox, { from: 1000, to: 2000, stepSize: 50, value: data.value, toLimit: 1200,
                               toLimitString: data.limitName })
            verify(box.bLimited)
            type(box, data.typed)
            compare(box.value, data.expected)
            compare(box.textField.text, written(data.expected))
            tryVerify(function () { return box.highLimitToolTip.opened })
            compare(box.highLimitToolTip.text, data.tip)
            verify(!box.lowLimitToolTip.visible)
        }

        function test_limitTooltipHidesAfterThreeSeconds() {
            var box = make(integerBox, { from: 1000, to: 2000, stepSize: 50, value: 1500, toLimit: 1200 })
            compare(box.iLimitToolTipTimeout, 3000)
            var shownAt = 0
            box.highLimitToolTip.aboutToShow.connect(function () { shownAt = Date.now() })
            type(box, "1234")
            verify(shownAt > 0, "not shown at once")
            tryVerify(function () { return !box.highLimitToolTip.visible }, 6000, "still shown")
            var shownFor = Date.now() - shownAt
            // Qt's coarse timers may fire up to 5 % early.
            verify(shownFor >= 2850, "hidden after " + shownFor + " ms")
        }

        function test_decimalBelowLimit() {
            var box = make(decimalBox, { from: 0.8, to: 1.5, varStepSize: 0.00625, varValue: 1.1, toLimit: 1.4,
                               locale: Qt.locale("en_US") })
            type(box, "0.5")
            compare(box.varValue, 0.8)
            compare(box.textField.text, "0.800")
            tryVerify(function () { return box.lowLimitToolTip.opened })
            compare(box.lowLimitToolTip.text, "Cannot set value less than BIOS limit: 0.8")
        }

        function test_decimalSnapsToPrecision() {
            var box = make(decimalBox, { from: 0.8, to: 1.5, varStepSize: 0.005, varValue: 1.1,
                               locale: Qt.locale("en_US") })
            type(box, "1.2337")
            compare(box.varValue, 1.235)
            compare(box.textField.text, "1.235")
        }

        // Every typed form, on a box that takes negatives and on one that does not, of whole numbers and of
        // decimals, and on the slider's entry: a text is taken as the number it reads as (held at an end with
        // the reason where it lies past one), or refused with its reason while the value stays. Nothing
        // typed is dropped at its key, so no part of a text becomes a number nobody typed (".9" read as 9,
        // "-800" as 800, "41a" as 41), and an emptied box shows its value again. The locale's separator is
        // the fraction's: a point where it groups thousands (or a comma where a point is the separator)
        // makes no number. Rows are en_US unless they name their locale.
        function test_typedForms_data() {
            var whole = { kind: integerBox, props: { from: 0, to: 100, stepSize: 1, value: 50 } }
            var clock = { kind: integerBox, props: { from: 800, to: 3000, stepSize: 25, value: 2000 } }
            var offset = { kind: integerBox, props: { from: -50, to: 30, stepSize: 1, value: -10 } }
            var voltage = { kind: decimalBox, props: { from: 0.8, to: 1.55, varStepSize: 0.005, varValue: 1.25, toLimit: 1.5 } }
            var shift = { kind: decimalBox, props: { from: -0.5, to: 0.5, varStepSize: 0.005, varValue: 0.1 } }
            var volts = []
            for (var mv = 1000; mv <= 1500; mv += 5)
                volts.push(mv / 1000)
            var list = { kind: decimalBox, props: { from: 1, to: 1.5, varStepSize: 0.005, varValue: 1.1, dataBuffer: volts,
                                                    bReadBufferValues: true, toLimit: 1.3, toLimitString: "LN2" } }
            var slider = { kind: settingSlider, props: { from: 0, to: 30, stepSize: 1, value: 10 } }
            var signedSlider = { kind: settingSlider, props: { from: -30, to: 30, stepSize: 1, value: 10 } }
            var fraction = { kind: decimalBox, props: { from: 0, to: 2, varStepSize: 0.05, varValue: 1 } }
            var rows = [
                // a leading separator
                [whole, ".6", 1, "1", ""],
                [clock, ".9", 800, "800", "Cannot set value less than BIOS limit: 800"],
                [offset, "-.6", -1, "-1", ""],
                [voltage, ".9", 0.9, "0.900", ""],
                [shift, "-.25", -0.25, "-0.250", ""],
                [shift, ".25", 0.25, "0.250", ""],
                [list, ".9", 1, "1.000", "Cannot set value less than BIOS limit: 1"],
                [slider, ".6", 1, "1", ""],
                // a minus
                [whole, "-5", 50, "50", "Cannot set a negative value: -5"],
                [clock, "-800", 2000, "2,000", "Cannot set a negative value: -800"],
                [offset, "-20", -20, "-20", ""],
                [voltage, "-1.2", 1.25, "1.250", "Cannot set a negative value: -1.2"],
                [shift, "-0.3", -0.3, "-0.300", ""],
                [list, "-1.2", 1.1, "1.100", "Cannot set a negative value: -1.2"],
                [slider, "-5", 10, "10", "Cannot set a negative value: -5"],
                [signedSlider, "-5", -5, "-5", ""],
                [whole, "-", 50, "50", "Not a number: -"],
                [offset, "-", -10, "-10", "Not a number: -"],
                // letters, and texts that are no number
                [whole, "41a", 50, "50", "Not a number: 41a"],
                [clock, "41a", 2000, "2,000", "Not a number: 41a"],
                [offset, "-2x", -10, "-10", "Not a number: -2x"],
                [voltage, "1.2V", 1.25, "1.250", "Not a number: 1.2V"],
                [shift, "e", 0.1, "0.100", "Not a number: e"],
                [list, "1.2.3", 1.1, "1.100", "Not a number: 1.2.3"],
                [slider, "1O", 10, "10", "Not a number: 1O"],
                [voltage, ".", 1.25, "1.250", "Not a number: ."],
                [clock, "2,00", 2000, "2,000", "Not a number: 2,00"],
                // an empty box
                [whole, "", 50, "50", ""],
                [offset, "", -10, "-10", ""],
                [voltage, "", 1.25, "1.250", ""],
                [list, "", 1.1, "1.100", ""],
                [slider, "", 10, "10", ""],
                // the locale's separator
                [fraction, "1,25", 1.25, "1,250", "", "de_DE"],
                [fraction, ",9", 0.9, "0,900", "", "de_DE"],
                [fraction, "1.5", 1, "1,000", "Not a number: 1.5", "de_DE"],
                [fraction, "1.25", 1.25, "1.250", ""],
                [fraction, "1,25", 1, "1.000", "Not a number: 1,25"]
            ]
            return rows.map(function (row) {
                var kind = row[0].kind === settingSlider ? "slider "
                                                         : row[0].props.dataBuffer ? "list "
                                                         : row[0].kind === decimalBox ? "decimal " : "integer "
                var locale = row.length > 5 ? row[5] : "en_US"
                return { tag: kind + row[0].props.from + " to " + row[0].props.to + ": \"" + row[1] + "\""
                              + (locale !== "en_US" ? " in " + locale : ""),
                         kind: row[0].kind, props: row[0].props, typed: row[1], value: row[2], text: row[3], tip: row[4],
                         locale: locale }
            })
        }
        function test_typedForms(data) {
            var control = make(data.kind, Object.assign({ locale: Qt.locale(data.locale) }, data.props))
            var touched = 0
            if (data.kind !== settingSlider)
                control.controlTouched.connect(function () { ++touched })
            typeAndFinish(control, data.typed, "Return")
            fuzzyCompare(control.value, data.value, 1e-9)
            compare(fieldOf(control).text, data.text)
            var shown = tipsOf(control).filter(function (tip) { return tip.visible })
            if (data.tip === "") {
                compare(shown.length, 0, shown.length > 0 ? shown[0].text : "")
            } else {
                compare(shown.length, 1)
                compare(shown[0].text, data.tip)
            }
            if (data.kind !== settingSlider)
                verify(touched > 0)
        }

        // A refused text replaces a reason shown before: one reason at a time, the last one.
        function test_refusalAfterALimit() {
            var box = make(integerBox, { from: 800, to: 3000, stepSize: 25, value: 2000, locale: Qt.locale("en_US") })
            typeAndFinish(box, "9999", "Return")
            tryVerify(function () { return box.highLimitToolTip.opened })
            typeAndFinish(box, "-1", "Return")
            compare(box.value, 3000)
            tryVerify(function () { return !box.highLimitToolTip.visible })
            verify(box.refusalToolTip.visible)
            compare(box.refusalToolTip.text, "Cannot set a negative value: -1")
            typeAndFinish(box, "100", "Return")
            tryVerify(function () { return !box.refusalToolTip.visible })
            compare(box.lowLimitToolTip.text, "Cannot set value less than BIOS limit: 800")
        }

        // ---- a typed number, as every kind of numeric entry keeps it

        // The field, the value and the limit tooltips of a spin box or of a slider's entry.
        function fieldOf(control) {
            return control.textField !== undefined ? control.textField : control.valueField
        }
        function tipsOf(control) {
            return control.textField !== undefined ? [control.lowLimitToolTip, control.highLimitToolTip,
                                                      control.refusalToolTip]
                                                   : [control.valueField.limitToolTip]
        }
        // A number typed as a person does: into the field, then Return, the Up or Down key, an arrow, or a
        // click elsewhere to finish it.
        function typeAndFinish(control, text, finish) {
            var field = fieldOf(control)
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            keyClicks(text)
            compare(field.text, text, "the field refused what was typed")
            if (finish === "Return")
                keyClick(Qt.Key_Return)
            else if (finish === "Up")
                keyClick(Qt.Key_Up)
            else if (finish === "Down")
                keyClick(Qt.Key_Down)
            else if (finish === "upArrow")
                mouseClick(findChild(control, "upArrow"))
            else
                mouseClick(elsewhere)
        }

        // Each kind of numeric entry: the integer box with a firmware limit (a Target Frequency) and without
        // one, over a negative range (a curve offset), the decimal box, the box with a list of allowed
        // values, and the slider's entry. A number typed and finished by a key or an arrow is the one the
        // step goes on from; one typed past an end or the limit is held there with the reason; none goes back
        // to the value before without a word.
        function test_typedNumberIsKept_data() {
            var frequency = { kind: integerBox, props: { from: 3000, to: 6000, stepSize: 25, value: 4500, toLimit: 6000 } }
            var temperature = { kind: integerBox, props: { from: 60, to: 95, stepSize: 1, value: 90 } }
            var offset = { kind: integerBox, props: { from: -50, to: 0, stepSize: 1, value: -10 } }
            var voltage = { kind: decimalBox, props: { from: 0.8, to: 1.55, varStepSize: 0.005, varValue: 1.25,
                                                       toLimit: 1.5, toLimitString: "LN2" } }
            var list = { kind: integerBox, props: { from: 10, to: 80, stepSize: 1, value: 20, dataBuffer: [10, 20, 40, 80],
                                                    bReadBufferValues: true } }
            var slider = { kind: settingSlider, props: { from: 0, to: 30, stepSize: 1, value: 10 } }
            var limitedSlider = { kind: settingSlider, props: { from: 0, to: 100, stepSize: 5, value: 10, toLimit: 80 } }
            var rows = [
                [frequency, "typed, then Up", "4100", "Up", 4125, ""],
                [frequency, "typed, then Down", "4100", "Down", 4075, ""],
                [frequency, "typed, then the up arrow", "4100", "upArrow", 4125, ""],
                [frequency, "typed, then Return", "4100", "Return", 4100, ""],
                [frequency, "typed above the limit, then a click elsewhere", "9999", "elsewhere", 6000,
                 "Cannot set value beyond BIOS limit: 6,000"],
                [frequency, "typed above the limit, then Up", "9999", "Up", 6000, "Cannot set value beyond BIOS limit: 6,000"],
                [frequency, "typed below the bottom, then Return", "2000", "Return", 3000,
                 "Cannot set value less than BIOS limit: 3,000"],
                [frequency, "typed below the bottom, then Up", "2000", "Up", 3025,
                 "Cannot set value less than BIOS limit: 3,000"],
                [frequency, "more digits than the top has", "12000", "Return", 6000, "Cannot set value beyond BIOS limit: 6,000"],
                // A fraction in a box of whole numbers is rounded to a step, never joined to the whole part
                // (4110.4 read as 41104 and held at the limit).
                [frequency, "typed with a fraction", "4110.4", "Return", 4100, ""],
                [frequency, "typed with the separator and no fraction", "4100.", "Return", 4100, ""],
                [temperature, "typed above the range", "120", "Return", 95, "Cannot set value beyond BIOS limit: 95"],
                [temperature, "typed below the range, then a click elsewhere", "5", "elsewhere", 60,
                 "Cannot set value less than BIOS limit: 60"],
                [temperature, "typed, then Down", "70", "Down", 69, ""],
                [offset, "typed below the range", "-99", "Return", -50, "Cannot set value less than BIOS limit: -50"],
                [offset, "typed above the range", "7", "Return", 0, "Cannot set value beyond BIOS limit: 0"],
                [offset, "typed, then Up", "-20", "Up", -19, ""],
                [offset, "typed with a fraction, then Up", "-20.4", "Up", -19, ""],
                [offset, "typed with a fraction below the range", "-50.6", "Return", -50,
                 "Cannot set value less than BIOS limit: -50"],
                [voltage, "typed, then Up", "1.3", "Up", 1.305, ""],
                [voltage, "typed with the separator and no fraction, then Up", "1.", "Up", 1.005, ""],
                [voltage, "typed above the limit", "2", "Return", 1.5, "Cannot set value beyond LN2 limit: 1.5"],
                [voltage, "typed below the range", "0.5", "elsewhere", 0.8, "Cannot set value less than BIOS limit: 0.8"],
                [list, "typed, then Up", "33", "Up", 80, ""],
                [list, "typed, then Down", "33", "Down", 20, ""],
                [list, "typed above the highest entry", "200", "Return", 80, "Cannot set value beyond BIOS limit: 80"],
                [list, "typed below the lowest entry", "5", "Return", 10, "Cannot set value less than BIOS limit: 10"],
                [slider, "typed above the range", "99", "Return", 30, "Cannot set value beyond BIOS limit: 30"],
                [slider, "typed within the range, then a click elsewhere", "17", "elsewhere", 17, ""],
                [slider, "typed with a fraction", "17.4", "elsewhere", 17, ""],
                [limitedSlider, "typed above the limit", "90", "elsewhere", 80, "Cannot set value beyond BIOS limit: 80"],
                // Typed while the reason of a number held before still shows: the click that ends the edit
                // leaves the reason shown, and the box shows one reason, the one for the value it now holds.
                [frequency, "typed above the limit again, then a click elsewhere", "7000", "elsewhere", 6000,
                 "Cannot set value beyond BIOS limit: 6,000", ["9999", "Return"]],
                [frequency, "typed below the bottom after a number held at the limit", "2000", "Return", 3000,
                 "Cannot set value less than BIOS limit: 3,000", ["9999", "elsewhere"]],
                [offset, "typed below the range again, then a click elsewhere", "-70", "elsewhere", -50,
                 "Cannot set value less than BIOS limit: -50", ["-99", "elsewhere"]],
                [slider, "typed above the range again, then a click elsewhere", "77", "elsewhere", 30,
                 "Cannot set value beyond BIOS limit: 30", ["99", "elsewhere"]]
            ]
            return rows.map(function (row) {
                return { tag: row[0].kind === settingSlider ? "slider: " + row[1]
                                                            : row[0].props.dataBuffer ? "list: " + row[1]
                                                            : row[0].kind === decimalBox ? "decimal: " + row[1]
                                                            : "integer " + row[0].props.from + "-" + row[0].props.to + ": " + row[1],
                         kind: row[0].kind, props: row[0].props, typed: row[2], finish: row[3], value: row[4],
                         tip: row[5], earlier: row[6] }
            })
        }
        function test_typedNumberIsKept(data) {
            var properties = Object.assign({ locale: Qt.locale("en_US") }, data.props)
            var control = make(data.kind, properties)
            if (data.earlier !== undefined)
                typeAndFinish(control, data.earlier[0], data.earlier[1])
            typeAndFinish(control, data.typed, data.finish)
            fuzzyCompare(control.value, data.value, 1e-9)
            var shown = tipsOf(control).filter(function (tip) { return tip.visible })
            if (data.tip === "") {
                compare(shown.length, 0, shown.length > 0 ? shown[0].text : "")
            } else {
                compare(shown.length, 1)
                compare(shown[0].text, data.tip)
            }
        }

        function test_entryLength() {
            var box = make(integerBox, { from: 0, to: 2000000000, stepSize: 1, value: 0 })
            compare(box.iMaxCharLength, 8)
            type(box, "1234567890")
            compare(box.value, 12345678)
        }

        function test_stepping_data() {
            return [
                { tag: "up", value: 1500, direction: 1, expected: 1550, tip: false },
                { tag: "down", value: 1500, direction: -1, expected: 1450, tip: false },
                { tag: "up past `to` does nothing", value: 1980, direction: 1, expected: 1980, tip: false },
                { tag: "down past `from` does nothing", value: 1020, direction: -1, expected: 1020, tip: false },
                { tag: "up past the limit stops at it", value: 1780, direction: 1, limit: 1800, expected: 1800, tip: true },
                { tag: "up at the limit stays", value: 1800, direction: 1, limit: 1800, expected: 1800, tip: true },
                { tag: "down below the limit", value: 1800, direction: -1, limit: 1800, expected: 1750, tip: false }
            ]
        }
        function test_stepping(data) {
            var properties = { from: 1000, to: 2000, stepSize: 50, value: data.value }
            if (data.limit !== undefined)
                properties.toLimit = data.limit
            var box = make(integerBox, properties)
            box.stepBy(data.direction)
            compare(box.value, data.expected)
            compare(box.textField.text, written(data.expected))
            if (data.tip)
                tryVerify(function () { return box.highLimitToolTip.opened })
            else
                verify(!box.highLimitToolTip.visible)
        }

        function test_arrowsAndKeys() {
            var box = make(integerBox, { from: 0, to: 10, stepSize: 5, value: 5 })
            box.textField.forceActiveFocus()
            keyClick(Qt.Key_Up)
            compare(box.value, 10)
            verify(!box.bCanStepUp)
            verify(box.bCanStepDown)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(box.value, 0)
            verify(!box.bCanStepDown)
        }

        // An arrow clicked while the box's own field holds a text not yet finished with Return steps from
        // that text, not from the value before it; the keys step on from there.
        function test_arrowStepsFromTheTypedText_data() {
            return [
                { tag: "up from a typed text", typed: "37", arrow: "upArrow", expected: 38 },
                { tag: "down from a typed text", typed: "37", arrow: "downArrow", expected: 36 },
                { tag: "up from a typed text held at the limit", typed: "95", limit: 90, arrow: "upArrow", expected: 90 },
                { tag: "nothing typed", typed: "", arrow: "upArrow", expected: 11 }
            ]
        }
        function test_arrowStepsFromTheTypedText(data) {
            var properties = { from: 0, to: 100, stepSize: 1, value: 10 }
            if (data.limit !== undefined)
                properties.toLimit = data.limit
            var box = make(integerBox, properties)
            if (data.typed !== "") {
                mouseClick(box.textField)
                box.textField.selectAll()
                keyClick(Qt.Key_Delete)
                keyClicks(data.typed)
            }
            mouseClick(findChild(box, data.arrow))
            compare(box.value, data.expected)
            compare(box.textField.text, written(data.expected))
            verify(!box.textField.activeFocus)
            verify(box.activeFocus)
            verify(!box.keyboardFocus)
            keyClick(Qt.Key_Down)
            compare(box.value, data.expected - 1)
        }

        // A value set from outside while the field has the focus shows there at once, and a key steps on from
        // it; a text the user is typing stays until the edit ends, and then it is the value.
        function test_valueSetWhileTheFieldHasTheFocus_data() {
            return [
                { tag: "nothing typed: the new value shows, Up steps on from it", typed: "", expectedText: "70",
                  expectedAfterUp: 71 },
                { tag: "a text typed: it stays, Up steps on from it", typed: "40", expectedText: "40",
                  expectedAfterUp: 41 }
            ]
        }
        function test_valueSetWhileTheFieldHasTheFocus(data) {
            var box = make(integerBox, { from: 0, to: 100, stepSize: 1, value: 10 })
            mouseClick(box.textField)
            if (data.typed !== "") {
                box.textField.selectAll()
                keyClick(Qt.Key_Delete)
                keyClicks(data.typed)
            }
            box.value = 70
            verify(box.textField.activeFocus)
            compare(box.textField.text, data.expectedText)
            keyClick(Qt.Key_Up)
            compare(box.value, data.expectedAfterUp)
            compare(box.textField.text, String(data.expectedAfterUp))
        }

        function test_bufferStepping_data() {
            return [
                { tag: "up at the last entry changes nothing", value: 80, direction: 1, reverse: false, expected: 80 },
                { tag: "down at the first entry changes nothing", value: 10, direction: -1, reverse: false, expected: 10 },
                { tag: "up to the next entry", value: 20, direction: 1, reverse: false, expected: 40 },
                { tag: "down to the previous entry", value: 40, direction: -1, reverse: false, expected: 20 },
                { tag: "reverse list: up moves to its start", value: 40, direction: 1, reverse: true, expected: 20 },
                { tag: "reverse list: up at the start stays", value: 10, direction: 1, reverse: true, expected: 10 }
            ]
        }
        function test_bufferStepping(data) {
            var box = make(integerBox, { from: 10, to: 80, stepSize: 1, value: data.value, dataBuffer: [10, 20, 40, 80],
                               bReadBufferValues: true, bListInReverseOrder: data.reverse })
            box.stepBy(data.direction)
            compare(box.value, data.expected)
        }

        function test_bufferEntrySnapsToNearest() {
            var box = make(integerBox, { from: 10, to: 80, stepSize: 1, value: 10, dataBuffer: [10, 20, 40, 80],
                               bReadBufferValues: true })
            type(box, "33")
            compare(box.value, 40)
            compare(box.textField.text, "40")
        }

        function test_memoryMapping() {
            var model = createTemporaryObject(fakeMemoryModel, host)
            var box = make(integerBox, { from: 0, to: 20, stepSize: 1, value: 3, dataBuffer: [3, 5, 9],
                               bReadBufferValues: true, bValueMappingRequired: true, iConfigID: 7, iCmdID: 11,
                               iDataType: 2, memoryModel: model })
            compare(box.textField.text, "DDR-3")
            verify(box.strToolTipContent.indexOf("Min: DDR-3<br>Max: DDR-9") !== -1, box.strToolTipContent)
            box.stepBy(1)
            compare(box.textField.text, "DDR-5")
            // The memory model's own text names an entry.
            type(box, "DDR-9")
            compare(box.value, 9)
            // Anything else is matched by the model to its nearest entry (index 1 here).
            type(box, "6000")
            compare(box.value, 5)
            verify(model.calls.indexOf("getBufferIndexFromValue(11,2,6000)") !== -1, model.calls)
        }

        // A box with a list and a limit takes nothing above the limit, typed or stepped: it stops at its
        // highest entry within the limit and says why. `act` is a typed text or a list of steps.
        function test_bufferLimit_data() {
            var list = [10, 20, 30, 40, 80]
            return [
                { tag: "typed above", buffer: list, limit: 30, value: 10, act: "80", expected: 30, tip: true, up: false },
                // The nearest entry is within the limit, the typed number is not: the tooltip says why.
                { tag: "typed above, nearest entry at the limit", buffer: list, limit: 30, value: 10, act: "33",
                  expected: 30, tip: true, up: false },
                { tag: "typed at", buffer: list, limit: 30, value: 10, act: "30", expected: 30, tip: false, up: false },
                { tag: "typed below", buffer: list, limit: 30, value: 10, act: "18", expected: 20, tip: false, up: true },
                { tag: "typed above, limit between entries", buffer: list, limit: 35, value: 10, act: "40",
                  expected: 30, tip: true, up: false },
                { tag: "typed above, list from high to low", buffer: [80, 40, 30, 20, 10], reverse: true, limit: 30,
                  value: 10, act: "80", expected: 30, tip: true, up: false },
                { tag: "up to the limit", buffer: list, limit: 30, value: 10, act: [1, 1], expected: 30, tip: false,
                  up: false },
                { tag: "up past the limit", buffer: list, limit: 30, value: 20, act: [1, 1, 1], expected: 30, tip: true,
                  up: false },
                { tag: "up next to a limit between entries", buffer: list, limit: 35, value: 30, act: [1], expected: 30,
                  tip: true, up: false },
                { tag: "up past the limit, list from high to low", buffer: [80, 40, 30, 20, 10], reverse: true,
                  limit: 30, value: 30, act: [1], expected: 30, tip: true, up: false },
                { tag: "down from the limit", buffer: list, limit: 30, value: 30, act: [-1], expected: 20, tip: false,
                  up: true },
                { tag: "no limit: typed", buffer: list, value: 10, act: "80", expected: 80, tip: false, up: false },
                { tag: "no limit: up", buffer: list, value: 30, act: [1, 1], expected: 80, tip: false, up: false }
            ]
        }
        function test_bufferLimit(data) {
            var properties = { from: 10, to: 80, stepSize: 1, value: data.value, dataBuffer: data.buffer,
                               bReadBufferValues: true, bListInReverseOrder: data.reverse === true }
            if (data.limit !== undefined)
                properties.toLimit = data.limit
            var box = make(integerBox, properties)
            if (typeof data.act === "string")
                type(box, data.act)
            else
                data.act.forEach(function (direction) { box.stepBy(direction) })
            compare(box.value, data.expected)
            compare(box.textField.text, String(data.expected))
            if (data.tip) {
                tryVerify(function () { return box.highLimitToolTip.opened })
                compare(box.highLimitToolTip.text, "Cannot set value beyond BIOS limit: " + data.limit)
            } else {
                verify(!box.highLimitToolTip.visible)
            }
            // The up arrow is grey once nothing above can be reached within the limit; down is as before.
            compare(box.bCanStepUp, data.up)
            compare(box.bCanStepDown, data.expected !== 10)
        }

        // A decimal list of whole millivolts, as a memory voltage has it: 0.900 to 1.500 V with an LN2 limit
        // of 1.3 V.
        function test_decimalBufferLimit() {
            var volts = []
            for (var mv = 900; mv <= 1500; mv += 5)
                volts.push(mv / 1000)
            var box = make(decimalBox, { from: 0.9, to: 1.5, varStepSize: 0.005, varValue: 1.1, dataBuffer: volts,
                               bReadBufferValues: true, toLimit: 1.3, toLimitString: "LN2",
                               locale: Qt.locale("en_US") })
            type(box, "1.5")
            compare(box.varValue, 1.3)
            compare(box.textField.text, "1.300")
            tryVerify(function () { return box.highLimitToolTip.opened })
            compare(box.highLimitToolTip.text, "Cannot set value beyond LN2 limit: 1.3")
            verify(!box.bCanStepUp)
            type(box, "1.295")
            compare(box.varValue, 1.295)
            verify(box.bCanStepUp)
            box.stepBy(1)
            compare(box.varValue, 1.3)
            box.stepBy(1)
            compare(box.varValue, 1.3)
            compare(box.textField.text, "1.300")
        }

        // The memory model's texts name entries; an entry above the limit is refused as a number would be.
        function test_memoryMappingHeldToTheLimit() {
            var model = createTemporaryObject(fakeMemoryModel, host)
            var box = make(integerBox, { from: 0, to: 20, stepSize: 1, value: 3, dataBuffer: [3, 5, 9],
                               bReadBufferValues: true, bValueMappingRequired: true, iConfigID: 7, iCmdID: 11,
                               iDataType: 2, memoryModel: model, toLimit: 5 })
            type(box, "DDR-9")
            compare(box.value, 5)
            compare(box.textField.text, "DDR-5")
            tryVerify(function () { return box.highLimitToolTip.opened })
            verify(!box.bCanStepUp)
            box.highLimitToolTip.close()
            tryVerify(function () { return !box.highLimitToolTip.visible })
            box.stepBy(1)
            compare(box.textField.text, "DDR-5")
            tryVerify(function () { return box.highLimitToolTip.opened })
            box.stepBy(-1)
            compare(box.textField.text, "DDR-3")
            verify(box.bCanStepUp)
        }

        // The list rules on their own, where a box cannot easily reach them.
        function test_bufferLimitRules_data() {
            return [
                // Every entry above the limit: the value stays, and the limit is still reported.
                { tag: "no entry within the limit", result: Logic.bufferStepValue([20, 30], 20, 1, false, true, 10),
                  expected: { value: 20, limit: "high" } },
                { tag: "typed, no entry within the limit", result: Logic.resolveBufferEdit([20, 30], 30, 30, 20, true, 10),
                  expected: { value: 20, limit: "high" } },
                // An entry a hair above the limit through division is the limit itself.
                { tag: "binary noise at the limit", result: Logic.bufferStepValue([1.2, 0.1 * 13], 1.2, 1, false, true, 1.3),
                  expected: { value: 0.1 * 13, limit: "" } },
                { tag: "value above the limit steps up to it", result: Logic.bufferStepValue([10, 20, 30, 40], 40, 1, false,
                                                                                           true, 25),
                  expected: { value: 20, limit: "high" } },
                { tag: "down is never held", result: Logic.bufferStepValue([10, 20, 30, 40], 40, -1, false, true, 25),
                  expected: { value: 30, limit: "" } },
                { tag: "text that names an entry", result: Logic.resolveBufferEdit([10, 20, 30], 20, NaN, 10, true, 25),
                  expected: { value: 20, limit: "" } },
                { tag: "no limit", result: Logic.resolveBufferEdit([10, 20, 30], 20, 22, 10, false, NaN),
                  expected: { value: 20, limit: "" } },
                // Past an end of the list the entry at that end is taken, and the box says why.
                { tag: "no limit, typed above the highest entry", result: Logic.resolveBufferEdit([10, 20, 30], 30, 35, 10,
                                                                                                    false, NaN),
                  expected: { value: 30, limit: "top" } },
                { tag: "typed below the lowest entry", result: Logic.resolveBufferEdit([10, 20, 30], 10, 4, 20, true, 25),
                  expected: { value: 10, limit: "low" } },
                { tag: "list from high to low, typed above its first entry", result: Logic.resolveBufferEdit([30, 20, 10],
                                                                                                              30, 99, 10,
                                                                                                              false, NaN),
                  expected: { value: 30, limit: "top" } }
            ]
        }
        function test_bufferLimitRules(data) {
            compare(data.result, data.expected)
        }

        function test_switchOff() {
            var box = make(integerBox, { from: 0, to: 10, stepSize: 1, value: 4, bIsSwitchStateAvailable: true,
                               bSwitchState: false, strSwitchOffText: "Auto" })
            compare(box.textField.text, "Auto")
            box.stepBy(1)
            compare(box.value, 4)
            box.bSwitchState = true
            compare(box.textField.text, "4")
        }

        function test_tooltipContent_data() {
            var small = "<br><span style=\"font-size:11px; color:#808080;\">"
            return [
                { tag: "name, unit and range", props: { name: "Core Clock", toolTipUnit: "MHz", from: 400, to: 6000, stepSize: 25 },
                  expected: "Core Clock (MHz)" + small + "Min: 400<br>Max: " + Number(6000).toLocaleString(Qt.locale(), 'f', 0)
                            + "<br>Step Size: 25</span>" },
                { tag: "tooltip text with line breaks", props: { name: "X", toolTipText: "First\nSecond", from: 0, to: 5, stepSize: 1 },
                  expected: "First<br>Second" + small + "Min: 0<br>Max: 5<br>Step Size: 1</span>" },
                { tag: "zero step, max limit", props: { name: "X", tooltipMaxLimit: "Limit: 4", from: 0, to: 5, stepSize: 0 },
                  expected: "X" + small + "Min: 0<br>Max: 5<br>Limit: 4</span>" }
            ]
        }
        function test_tooltipContent(data) {
            var box = make(integerBox, data.props)
            compare(box.strToolTipContent, data.expected)
        }

        function test_automationName_data() {
            return [
                { tag: "accessible name", props: { accessibleName: "Update  Interval", name: "Other" }, expected: "Update_Interval" },
                { tag: "name", props: { name: "Core\tClock Max" }, expected: "Core_Clock_Max" },
                { tag: "tooltip text", props: { toolTipText: "Fabric clock" }, expected: "Fabric_clock" },
                { tag: "nothing set", props: {}, expected: "spinbox" }
            ]
        }
        function test_automationName(data) {
            var box = make(integerBox, data.props)
            compare(box.getAutomationName(), data.expected)
        }
    }
}
