import QtQuick
import QtTest
import "qrc:/Qml/Common/Component"
import "qrc:/Qml/Common/Component/AutoScroll.js" as AutoScroll

// Bringing a touched control into view: the rule on its own, then a scrolling page that hears the base
// window's request for its own page number only.
Item {
    id: host
    width: 400
    height: 300

    Component {
        id: windowWithPage
        StandInWindow {
            id: window
            property alias view: view
            property alias rows: rows
            property alias toggle: toggle
            width: 500
            height: 400
            visible: true
            CustomFlickableWindow {
                id: view
                width: 400
                height: 400
                iAutoScrollPageID: 6
                contentHeight: rows.height
                Column {
                    id: rows
                    Repeater {
                        model: 20
                        Rectangle {
                            width: 300
                            height: 100
                            color: index % 2 ? "#303030" : "#202020"
                        }
                    }
                    CustomToggle {
                        id: toggle
                        iAutoScrollPageID: 6
                    }
                }
            }
        }
    }

    TestCase {
        name: "Scrolling"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        // View 400 high over content 2000 high (1960 in the last row).
        function test_targetContentY_data() {
            return [
                { tag: "in view: stays", contentY: 0, content: 2000, y: 100, h: 100, expected: 0 },
                { tag: "above: its top less its height", contentY: 500, content: 2000, y: 300, h: 100, expected: 200 },
                { tag: "above, near the top: not below 0", contentY: 500, content: 2000, y: 50, h: 100, expected: 0 },
                { tag: "below: bottoms meet", contentY: 0, content: 2000, y: 450, h: 100, expected: 150 },
                { tag: "partly below", contentY: 0, content: 2000, y: 350, h: 100, expected: 50 },
                { tag: "below, near the end: not past it", contentY: 1400, content: 1960, y: 1900, h: 100, expected: 1560 },
                { tag: "taller than the view, below it: its top", contentY: 0, content: 2000, y: 600, h: 500, expected: 600 },
                { tag: "taller than the view, top in view: stays", contentY: 0, content: 2000, y: 200, h: 500, expected: 0 }
            ]
        }
        function test_targetContentY(data) {
            compare(AutoScroll.targetContentY(data.contentY, 400, data.content, data.y, data.h), data.expected)
        }

        function makeWindow() {
            var window = createTemporaryObject(windowWithPage, host)
            verify(window !== null)
            verify(waitForRendering(window.contentItem))
            return window
        }

        function test_requestForItsPageOnly() {
            var window = makeWindow()
            var target = window.rows.children[7]
            window.autoScrollComponent(target, 5)
            compare(window.view.contentY, 0)
            window.autoScrollComponent(target, 6)
            compare(window.view.contentY, 400)
        }

        function test_touchedControlComesIntoView() {
            var window = makeWindow()
            window.toggle.controlTouched()
            compare(window.view.contentY, window.view.contentHeight - window.view.height)
        }

        function test_hidingScrollsBackToTop() {
            var window = makeWindow()
            window.view.contentY = 900
            window.view.visible = false
            compare(window.view.contentY, 0)
        }

        function test_scrollBarAndKeys() {
            var window = makeWindow()
            compare(window.view.scrollBar.policy, 2 /* AlwaysOn */)
            window.view.forceActiveFocus()
            keyClick(Qt.Key_Down)
            verify(window.view.contentY > 0)
            var stepped = window.view.contentY
            keyClick(Qt.Key_Up)
            compare(window.view.contentY, 0)
            verify(stepped <= window.view.contentHeight - window.view.height)
            window.view.contentHeight = 300
            compare(window.view.scrollBar.policy, 1 /* AlwaysOff */)
        }
    }
}
