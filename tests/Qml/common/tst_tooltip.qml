import QtQuick
import QtTest
import "qrc:/Qml/Common/Component"
import "qrc:/Qml/Common/Component/TooltipPlacement.js" as Placement

// Where tooltips go and when they show.
Item {
    id: host
    width: 1000
    height: 700

    Item {
        id: anchor
        x: 300
        y: 200
        width: 50
        height: 20
        CustomToolTip {
            id: tip
        }
    }

    // A control outside any window: inside a pop-up that has just closed.
    Component {
        id: detached
        Item {
            property alias tip: detachedTip
            CustomToolTip {
                id: detachedTip
                delay: 0
                text: "Core clock"
            }
        }
    }

    TestCase {
        name: "Tooltip"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }
        function cleanup() {
            tip.bTriggered = false
            tip.bAtMousePosition = false
            tip.text = ""
            tryCompare(tip, "visible", false)
        }

        // A 200 x 50 tooltip in a 1000 x 700 window.
        function test_atPointer_data() {
            return [
                { tag: "room: right of and below the pointer", px: 100, py: 100, expected: [125, 125] },
                { tag: "right edge: left of the pointer", px: 900, py: 100, expected: [690, 125] },
                { tag: "bottom edge: above the pointer", px: 100, py: 680, expected: [125, 620] },
                { tag: "corner: left and above", px: 900, py: 680, expected: [690, 620] },
                { tag: "just fits on the right", px: 770, py: 100, expected: [795, 125] },
                { tag: "one pixel too far: flips", px: 771, py: 100, expected: [561, 125] },
                { tag: "flipped past the left edge: 5 from it", px: 150, py: 100, windowWidth: 300, expected: [5, 125] },
                { tag: "flipped past the top edge: 5 from it", px: 100, py: 40, windowHeight: 100, expected: [125, 5] }
            ]
        }
        function test_atPointer(data) {
            var spot = Placement.atPointer(data.px, data.py, 200, 50, data.windowWidth || 1000, data.windowHeight || 700)
            compare([spot.x, spot.y], data.expected)
        }

        function test_maxWidth_data() {
            return [
                { tag: "text", windowWidth: 1328, path: false, expected: 400 },
                { tag: "file path", windowWidth: 1328, path: true, expected: 600 },
                { tag: "narrow window", windowWidth: 300, path: false, expected: 268 },
                { tag: "narrow window, path", windowWidth: 500, path: true, expected: 468 }
            ]
        }
        function test_maxWidth(data) {
            compare(Placement.maxWidth(data.windowWidth, data.path), data.expected)
        }

        // The desktop tooltip window on a 1600 x 1000 desktop.
        function test_onDesktop_data() {
            return [
                { tag: "room", cx: 100, cy: 100, expected: [110, 120] },
                { tag: "right edge: flips left", cx: 1500, cy: 100, expected: [1290, 120] },
                { tag: "bottom edge: flips up", cx: 100, cy: 980, expected: [110, 920] },
                { tag: "second screen to the left", cx: -300, cy: 100, ax: -1600, expected: [-290, 120] }
            ]
        }
        function test_onDesktop(data) {
            var left = data.ax !== undefined ? data.ax : 0
            var spot = Placement.onDesktop(data.cx, data.cy, 200, 50, left, 0, 1600, 1000)
            compare([spot.x, spot.y], data.expected)
        }

        function test_showsAfterPressAndHoldInterval() {
            tip.text = "Core clock"
            tip.bTriggered = true
            verify(!tip.visible, "shown before the delay")
            compare(tip.delay, Qt.styleHints.mousePressAndHoldInterval)
            tryCompare(tip, "visible", true, tip.delay + 1000)
        }

        function test_emptyTextNeverShows() {
            tip.bTriggered = true
            wait(tip.delay + 100)
            verify(!tip.visible)
        }

        function test_longTextWrapsAtMaxWidth() {
            tip.text = "A long explanation ".repeat(40)
            tip.bTriggered = true
            tryCompare(tip, "visible", true, tip.delay + 1000)
            compare(tip.width, 400)
            tip.bIsFilePath = true
            compare(tip.width, 600)
        }

        // Still hovered when its pop-up closed: it stays hidden instead of failing to find a window.
        function test_noWindowNoTooltip() {
            var item = createTemporaryObject(detached, null)
            item.tip.bTriggered = true
            wait(50)
            verify(!item.tip.visible)
        }

        function test_placedAtPointer() {
            tip.text = "At the pointer"
            tip.bAtMousePosition = true
            tip.pointerX = 10
            tip.pointerY = 5
            tip.bTriggered = true
            tryCompare(tip, "opened", true, tip.delay + 1500)
            var inWindow = anchor.mapToItem(null, tip.x, tip.y)
            var expected = Placement.atPointer(310, 205, tip.width, tip.height, host.width, host.height)
            compare([inWindow.x, inWindow.y], [expected.x, expected.y])
        }
    }
}
