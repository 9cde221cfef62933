import QtQuick
import QtTest
import IxuStyle 1.0

// The style's values that pages depend on most, the column rule and the substituted fonts.
TestCase {
    name: "Style"

    function init() {
        failOnWarning(/.*/)
    }

    function test_values_data() {
        return [
            { tag: "textSize48 is 44", key: "textSize48", expected: 44 },
            { tag: "textSize64 is 58", key: "textSize64", expected: 58 },
            { tag: "textSizePerfMetric", key: "textSizePerfMetric", expected: 66 },
            { tag: "titleBarHeight", key: "titleBarHeight", expected: 32 },
            { tag: "iSpinBoxWidth", key: "iSpinBoxWidth", expected: 84 },
            { tag: "dSpinBoxIconHeight", key: "dSpinBoxIconHeight", expected: 12.5 },
            { tag: "dTextOpacity", key: "dTextOpacity", expected: 0.6 },
            { tag: "defaultAnimationDuration", key: "defaultAnimationDuration", expected: 50 },
            { tag: "iLayoutMinColumnWidth", key: "iLayoutMinColumnWidth", expected: 500 }
        ]
    }
    function test_values(data) {
        compare(IxuStyle[data.key], data.expected)
    }

    // Colours compare as colours: "#f8212325" keeps its alpha of 0xf8.
    function test_colours_data() {
        return [
            { tag: "tooltipColor", key: "tooltipColor", expected: "#f8212325" },
            { tag: "ruby", key: "ruby", expected: "#dd0031" },
            { tag: "popupBgColor", key: "popupBgColor", expected: "#77000000" },
            { tag: "highlightColor", key: "highlightColor", expected: "#20808080" },
            { tag: "lightWhite", key: "lightWhite", expected: "#1affffff" },
            { tag: "transparentColor", key: "transparentColor", expected: "#00000000" }
        ]
    }
    function test_colours(data) {
        verify(Qt.colorEqual(IxuStyle[data.key], data.expected), IxuStyle[data.key] + " != " + data.expected)
    }

    function test_layoutColumns_data() {
        return [
            { tag: "0", width: 0, expected: 0 },
            { tag: "499", width: 499, expected: 0 },
            { tag: "500", width: 500, expected: 1 },
            { tag: "999", width: 999, expected: 1 },
            { tag: "1500", width: 1500, expected: 3 },
            { tag: "1999.9", width: 1999.9, expected: 3 }
        ]
    }
    function test_layoutColumns(data) {
        compare(IxuStyle.getLayoutColumns(data.width), data.expected)
    }

    function test_dialogTextTypes() {
        compare(IxuStyle.DialogTextType.TITLE, 0)
        compare(IxuStyle.DialogTextType.PRIMARY, 1)
        compare(IxuStyle.DialogTextType.SECONDARY, 2)
    }

    function test_navTextAndAutomation() {
        compare(IxuStyle.navText["dashboard"], "Home")
        compare(IxuStyle.navText["creator"], "Create & Game")
        compare(IxuStyle.navText["ostrev"], "Record & Stream")
        // The shipped program sets no automation flag.
        compare(IxuStyle.enableUIAutomation, false)
    }

    // The families the pages name resolve to installed ones after the start-up substitution.
    function test_fonts_data() {
        return [
            { tag: "regular", family: IxuStyle.regularFontName, expected: "Open Sans" },
            { tag: "semibold", family: IxuStyle.boldFontName, expected: "Open Sans Semibold" },
            { tag: "traditional Chinese", family: IxuStyle.zh_TWFontName, expected: "WenQuanYi Micro Hei" },
            { tag: "simplified Chinese", family: IxuStyle.zh_CNFontName, expected: "WenQuanYi Micro Hei" }
        ]
    }
    function test_fonts(data) {
        compare(lookProbe.resolvedFamily(data.family), data.expected)
    }
}
