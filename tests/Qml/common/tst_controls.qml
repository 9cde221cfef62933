import QtQuick
import QtTest
import IXUCommonModel 1.0
import "qrc:/Qml/Common/Component"
import "qrc:/Qml/Common/Window"
import "qrc:/Qml/Common/Dialogs/TextWrap.js" as TextWrap

// The controls' own rules: grid columns, choices, toggles, drop-downs, panels, setting sliders, read-out
// tooltips, automation names, the scaling item, and a click on any of them finishing an edit left in a
// spin box first.
Item {
    id: host
    width: 1000
    height: 700

    Component {
        id: gridWithPanels
        CustomGridLayout {
            property int shown: 3
            Repeater {
                model: 3
                Rectangle {
                    implicitHeight: 40
                    color: "grey"
                    visible: index < parent.shown
                }
            }
        }
    }
    Component {
        id: switchControl
        CustomSwitchControl {
            property var chosen: []
            width: 500
            iOptionCount: 3
            listOptionText: ["Auto", "Manual", "Off"]
            listOptionEnabled: [true, true, false]
            onValueChanged: index => chosen = chosen.concat([index])
        }
    }
    Component {
        id: toggle
        CustomToggle {
            property int clicks: 0
            onClicked: ++clicks
        }
    }
    Component {
        id: dropdown
        SettingDropdown {
            property var chosen: []
            width: 200
            onMenuClicked: index => chosen = chosen.concat([index])
        }
    }
    ListModel {
        id: modes
        ListElement { name: "Eco"; icon: "qrc:/Img/info-icon.png" }
        ListElement { name: "Balanced"; icon: "" }
    }
    Component {
        id: panel
        CustomExpanderButton {
            property var toggles: []
            width: 400
            strTitle: "Panel"
            onExpandToggled: expanded => toggles = toggles.concat([expanded])
            Rectangle {
                width: 100
                height: 80
            }
        }
    }
    Component {
        id: expander
        Column {
            property alias button: button
            property alias section: section
            ExpanderButton {
                id: button
                displayText: "Section"
                frameContent: section
            }
            Rectangle {
                id: section
                width: 100
                height: 50
            }
        }
    }
    Component {
        id: settingSlider
        SettingSlider {
            width: 420
            name: "PPT"
            from: 45
            to: 230
            stepSize: 5
            value: 100
            toLimit: 200
        }
    }
    Component {
        id: switchList
        SwitchList {
            property var toggled: []
            width: 300
            model: [{ text: "Core 0", checked: true }, { text: "Core 1", checked: false, enabled: false }]
            onSwitchToggled: (index, checked) => toggled = toggled.concat([[index, checked]])
        }
    }
    Component {
        id: keyValue
        KeyValueControl {}
    }
    Component {
        id: scaled
        DPIScale {}
    }
    Component {
        id: pageTitle
        CustomPageTitle {
            width: 900
            strPrimaryText: "Tuning"
            commonModel: CommonModel
        }
    }
    Component { id: customButton; CustomButton {} }
    Component { id: standardButton; StandardButton {} }
    Component { id: checkBox; CustomCheckBox {} }
    Component { id: slider; CustomSlider {} }
    Component { id: textField; CustomTextField {} }

    // A value being typed, not yet finished with Return, beside the control a person clicks next.
    Component {
        id: editedBox
        CustomSpinBox {
            x: 10
            y: 10
            from: 0
            to: 100
            value: 10
        }
    }
    Component { id: toggleRow; CustomToggleComp { strCaption: "Core Sync" } }
    Component { id: imageButton; CustomImageButton { strTitle: "Manual" } }
    Component { id: radioButton; CustomRadioButton { text: "Core 0" } }
    Component { id: otherBox; CustomSpinBox { from: 0; to: 100; value: 50 } }
    Component {
        id: twoOptions
        CustomSwitchControl {
            width: 400
            strModeCaption: ""
            listOptionText: ["Default", "Manual"]
        }
    }

    Component {
        id: menuAtRightEdge
        CustomMenuControl {
            x: host.width - width
            model: [{ text: "Select All" }, { text: "A rather long entry with its box", icon: "qrc:/Img/checkbox-on.png" }]
        }
    }

    TestCase {
        name: "Controls"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        // Never 0 columns: a narrow grid or one without visible panels still lays out in one.
        function test_gridColumns_data() {
            return [
                { tag: "wide, three panels", width: 1600, shown: 3, expected: 3 },
                { tag: "wide, two panels", width: 1600, shown: 2, expected: 2 },
                { tag: "two columns fit", width: 1000, shown: 3, expected: 2 },
                { tag: "narrower than a column", width: 499, shown: 3, expected: 1 },
                { tag: "no visible panel", width: 1600, shown: 0, expected: 1 },
                { tag: "narrow and empty", width: 300, shown: 0, expected: 1 }
            ]
        }
        function test_gridColumns(data) {
            var grid = createTemporaryObject(gridWithPanels, host, { width: data.width, shown: data.shown })
            compare(grid.columns, data.expected)
        }

        function test_gridSharesWidthEqually() {
            var grid = createTemporaryObject(gridWithPanels, host, { width: 1000 })
            waitForItemPolished(grid)
            var first = grid.children[0]
            var second = grid.children[1]
            compare(first.width, (1000 - 16) / 2)
            compare(second.width, first.width)
        }

        function test_switchControl() {
            var control = createTemporaryObject(switchControl, host, { width: 800 })
            control.choose(1)
            compare(control.vValue, 1)
            control.choose(2)          // disabled
            control.choose(1)          // already chosen
            control.choose(7)          // no such option
            compare(control.vValue, 1)
            compare(control.chosen, [1])
            control.bAutoSelect = false
            control.choose(0)
            compare(control.vValue, 1)
            compare(control.chosen, [1, 0])
            compare(control.iElementWidth, 200)
            control.width = 400
            verify(control.iElementWidth < 200)
        }

        function test_toggle_data() {
            return [
                { tag: "flips itself", auto: true, expected: true },
                { tag: "left to the page", auto: false, expected: false }
            ]
        }
        function test_toggle(data) {
            var control = createTemporaryObject(toggle, host, { bAutoToggle: data.auto })
            mouseClick(control)
            compare(control.checked, data.expected)
            compare(control.clicks, 1)
        }

        function test_dropdownModels_data() {
            return [
                { tag: "list of texts", model: ["Auto", "Manual"], role: "", texts: ["Auto", "Manual"] },
                { tag: "list of objects", model: [{ name: "Low" }, { name: "High" }], role: "name", texts: ["Low", "High"] },
                { tag: "list model", model: modes, role: "name", texts: ["Eco", "Balanced"] }
            ]
        }
        function test_dropdownModels(data) {
            var control = createTemporaryObject(dropdown, host, { menuModel: data.model, menuRole: data.role, currentIndex: 1 })
            compare(control.currentText, data.texts[1])
            compare(control.menu.textAt(0), data.texts[0])
            mouseClick(control)
            tryCompare(control.menu, "opened", true)
            mouseClick(control.menu.itemAt(0))
            compare(control.chosen, [0])
            // The page decides: the chosen entry only changes when it sets currentIndex.
            compare(control.currentIndex, 1)
        }

        function test_dropdownIcon() {
            var control = createTemporaryObject(dropdown, host, { menuModel: modes, menuRole: "name", iconRole: "icon",
                                                    currentIndex: 0 })
            compare(control.currentIcon, "qrc:/Img/info-icon.png")
        }

        // A list replaced by one of the same length (a listed profile became unloadable, say): the box shows
        // the chosen entry of the new list at once.
        function test_dropdownFollowsAReplacedList() {
            var control = createTemporaryObject(dropdown, host, {
                menuModel: [{ name: "Daily", icon: "" }, { name: "Bench", icon: "" }],
                menuRole: "name", iconRole: "icon", currentIndex: 0 })
            compare(control.currentText, "Daily")
            control.menuModel = [{ name: "Daily", icon: "qrc:/Img/warning-icon-yellow.png" }, { name: "Bench", icon: "" }]
            compare(control.currentText, "Daily")
            compare(control.currentIcon, "qrc:/Img/warning-icon-yellow.png")
            control.menuModel = [{ name: "Weekend", icon: "" }]
            compare(control.currentText, "Weekend")
            compare(control.currentIcon, "")
        }

        function test_panelExpands() {
            var control = createTemporaryObject(panel, host)
            verify(control.bContentShown)
            mouseClick(control, 20, 10)
            verify(!control.bExpanded)
            compare(control.toggles, [false])
            control.bAutoToggle = false
            mouseClick(control, 20, 10)
            verify(!control.bExpanded)
            compare(control.toggles, [false, true])
            control.bExpandable = false
            verify(control.bContentShown)
        }

        function test_expanderHidesItsSection() {
            var column = createTemporaryObject(expander, host)
            verify(column.section.visible)
            mouseClick(column.button)
            verify(!column.button.bExpanded)
            verify(!column.section.visible)
        }

        function test_settingSliderEntry_data() {
            return [
                { tag: "snapped", typed: "142", expected: 140 },
                { tag: "held at the limit", typed: "215", expected: 200 },
                { tag: "below the range", typed: "10", expected: 45 }
            ]
        }
        function test_settingSliderEntry(data) {
            var control = createTemporaryObject(settingSlider, host)
            var field = control.valueField
            field.forceActiveFocus()
            field.selectAll()
            field.text = data.typed
            keyClick(Qt.Key_Return)
            compare(control.value, data.expected)
            compare(field.text, String(data.expected))
            compare(control.slider.value, data.expected)
        }

        function test_settingSliderStopsAtLimit() {
            var control = createTemporaryObject(settingSlider, host)
            control.slider.value = 230
            control.slider.moved()
            compare(control.value, 200)
            compare(control.slider.value, 200)
        }

        function test_settingSliderOverAllowedValues() {
            var control = createTemporaryObject(settingSlider, host, { dataBuffer: [1600, 2000, 2400, 3200],
                                                    bReadBufferValues: true, value: 2400 })
            compare(control.slider.to, 3)
            compare(control.slider.value, 2)
            control.slider.value = 3
            control.slider.moved()
            compare(control.value, 3200)
        }

        function test_sliderDelayedMove() {
            var control = createTemporaryObject(slider, host, { iDelayInterval: 50 })
            var settled = 0
            control.delayMoved.connect(function () { ++settled })
            control.moved()
            control.moved()
            compare(settled, 0)
            tryCompare(control, "pressed", false)
            tryVerify(function () { return settled === 1 }, 1000)
        }

        function test_switchListIsLedByItsModel() {
            var list = createTemporaryObject(switchList, host)
            compare(list.count, 2)
            var first = list.rowToggle(0)
            verify(first.checked)
            mouseClick(first)
            compare(list.toggled, [[0, false]])
            // The page writes its model; until then the row shows what the model says.
            verify(first.checked)
            verify(!list.rowToggle(1).enabled)
        }

        function test_keyValueTooltip_data() {
            return [
                { tag: "with unit", name: "Core clock", value: "5200", unit: "MHz", expected: "Core clock: 5200 MHz" },
                { tag: "without unit", name: "Memory", value: "DDR5-6000", unit: "", expected: "Memory: DDR5-6000" },
                { tag: "with a note", name: "tCL", value: "30", unit: "", note: "CAS Latency",
                  expected: "tCL: 30\n(CAS Latency)" },
                { tag: "a text of its own", name: "Mode", value: "Auto", unit: "", tip: "Set by the board",
                  expected: "Set by the board" }
            ]
        }
        // The hover text is made as it shows, from what the row shows then.
        function test_keyValueTooltip(data) {
            var row = createTemporaryObject(keyValue, host, { strName: data.name, strValue: "0", strUnit: data.unit,
                                                              strToolTipNote: data.note || "", strToolTip: data.tip || "" })
            compare(row.toolTip, null)
            row.strValue = data.value
            compare(row.toolTipText(), data.expected)
            mouseMove(row, row.width / 2, row.height / 2)
            tryVerify(function () { return row.toolTip !== null && row.toolTip.visible })
            compare(row.toolTip.text, data.expected)
            // Off the row (which sits at the host's corner), the tooltip goes.
            mouseMove(host, host.width - 1, host.height - 1)
            tryVerify(function () { return row.toolTip === null })
        }

        function test_automationNames_data() {
            return [
                { tag: "button caption", component: customButton, props: { strCaption: "Apply  Now" }, expected: "Apply_Now" },
                { tag: "button tooltip", component: customButton, props: { strTooltip: "Open menu" }, expected: "Open_menu" },
                { tag: "button, nothing", component: customButton, props: {}, expected: "button" },
                { tag: "text button", component: standardButton, props: { displayText: "Save As" }, expected: "Save_As" },
                { tag: "check box", component: checkBox, props: {}, expected: "checkbox" },
                { tag: "check box text", component: checkBox, props: { text: "Remember me" }, expected: "Remember_me" },
                { tag: "slider", component: slider, props: { accessibleName: "Fan\nSpeed" }, expected: "Fan_Speed" },
                { tag: "text field", component: textField, props: {}, expected: "textfield" },
                { tag: "toggle", component: toggle, props: {}, expected: "toggle" }
            ]
        }
        function test_automationNames(data) {
            var control = createTemporaryObject(data.component, host, data.props)
            compare(control.getAutomationName(), data.expected)
        }

        function test_keyboardFocusOnlyByTab() {
            var first = createTemporaryObject(standardButton, host, { displayText: "One" })
            var second = createTemporaryObject(standardButton, host, { displayText: "Two", x: 200 })
            mouseClick(first)
            verify(first.activeFocus)
            verify(!first.keyboardFocus)
            keyClick(Qt.Key_Tab)
            verify(second.activeFocus)
            verify(second.keyboardFocus)
        }

        // Whatever a person clicks next ends an edit left unfinished in a spin box, before the control acts
        // on the click: the control's own handler already reads the typed value, as a page writing its model
        // there needs it (a Core Sync switch turned off after a typed all-cores speed must carry that speed
        // to the cores first).
        function test_aClickFinishesAnEditFirst_data() {
            return [
                { tag: "toggle", component: toggle, signal: "clicked" },
                { tag: "toggle of a settings row", component: toggleRow, signal: "clicked",
                  at: function (row) { return { item: row, x: row.width - row.rightPadding - 20, y: row.height / 2 } } },
                { tag: "switch list", component: switchList, signal: "switchToggled",
                  at: function (list) { return { item: list.rowToggle(0) } } },
                { tag: "option strip", component: twoOptions, signal: "valueChanged",
                  at: function (strip) {
                      return { item: strip, x: strip.iElementWidth * 1.5 + strip.iSpacing, y: strip.height / 2 }
                  } },
                { tag: "picture card", component: imageButton, signal: "clicked" },
                { tag: "panel title", component: panel, signal: "expandToggled",
                  at: function (frame) { return { item: frame, x: 20, y: 10 } } },
                { tag: "another box's arrow", component: otherBox, signal: "valueChanged",
                  at: function (box) { return { item: findChild(box, "upArrow") } } },
                { tag: "button", component: customButton, signal: "buttonReleased" },
                { tag: "text button", component: standardButton, props: { displayText: "Apply" }, signal: "clicked" },
                { tag: "check box", component: checkBox, props: { text: "Remember" }, signal: "clicked" },
                { tag: "radio button", component: radioButton, signal: "clicked" },
                { tag: "slider", component: slider, props: { width: 200 }, signal: "moved" }
            ]
        }
        function test_aClickFinishesAnEditFirst(data) {
            var box = createTemporaryObject(editedBox, host)
            var properties = { y: 120 }
            for (var key in data.props)
                properties[key] = data.props[key]
            var control = createTemporaryObject(data.component, host, properties)
            waitForItemPolished(control)
            var seen = []
            control[data.signal].connect(function () { seen.push(box.value) })

            mouseClick(box.textField)
            box.textField.selectAll()
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_3)
            keyClick(Qt.Key_7)
            compare(box.value, 10, "taken before the click")

            var at = data.at ? data.at(control) : { item: control }
            mouseClick(at.item, at.x, at.y)
            compare(seen, [37])
            compare(box.value, 37)
            verify(!box.textField.activeFocus)
            var focused = host.Window.activeFocusItem
            var inside = false
            for (var item = focused; item && !inside; item = item.parent)
                inside = item === control
            verify(inside, "the focus went to " + focused)
            verify(!focused.keyboardFocus, "a click draws no keyboard focus frame")
        }

        // The collapse-all button offers the opposite of the panels' state and asks the common model for it.
        function test_pageTitleCollapseAll() {
            CommonModel.reset()
            var title = createTemporaryObject(pageTitle, host)
            waitForItemPolished(title)
            compare(title.collapseAllButton.displayText, "Expand All")
            mouseClick(title.collapseAllButton)
            compare(CommonModel.calls, ["setAllControlsExpandState(true)"])
            CommonModel.bIsAllControlsAreContractedOrExpanded = true
            compare(title.collapseAllButton.displayText, "Collapse All")
            mouseClick(title.collapseAllButton)
            compare(CommonModel.calls, ["setAllControlsExpandState(true)", "setAllControlsExpandState(false)"])
            // Without views the drop-down takes no room.
            verify(!title.viewDropdown.visible)
            CommonModel.reset()
        }

        // A "more" button at the right edge opens its menu leftwards, whole and with no entry cut short.
        function test_menuAtTheRightEdge() {
            var control = createTemporaryObject(menuAtRightEdge, host)
            mouseClick(control)
            tryVerify(function () { return control.menu.opened })
            var left = control.mapToItem(host, control.menu.x, 0).x
            verify(left >= 0)
            verify(left + control.menu.width <= host.width)
            for (var i = 0; i < control.menu.count; ++i) {
                var item = control.menu.itemAt(i)
                verify(item.width >= item.implicitWidth, item.text)
            }
            control.menu.close()
        }

        function test_scalingItem() {
            var window = { width: 1200, height: 600, dpi: 1.5 }
            var item = createTemporaryObject(scaled, host, { window: window })
            compare(item.scale, 1.5)
            compare(item.width, 800)
            compare(item.height, 400)
            compare(item.transformOrigin, Item.TopLeft)
        }

        function test_wrapAt_data() {
            return [
                { tag: "no break needed", text: "C:\\a\\b", max: 20, expected: "C:\\a\\b" },
                { tag: "break before the piece that overflows", text: "C:\\Users\\someone\\Documents", max: 12,
                  expected: "C:\\Users\\|someone\\|Documents" },
                { tag: "a piece longer than a line stays whole", text: "C:\\averyveryverylongfolder\\x", max: 8,
                  expected: "C:\\|averyveryverylongfolder\\|x" },
                { tag: "markup counts as what it shows", text: "a\\<a href=\"u\">b</a>", max: 4, expected: "a\\<a href=\"u\">b</a>" },
                { tag: "without the character", text: "no breaks here", max: 3, expected: "no breaks here" }
            ]
        }
        function test_wrapAt(data) {
            compare(TextWrap.wrapAt(data.text, "\\", data.max, "|"), data.expected)
        }
    }
}
