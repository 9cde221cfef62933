import QtQuick
import QtTest
import "qrc:/Qml/Common/Component"

// The menus built from a model (the "more" menus such as the gauges', the drop-downs such as the profile
// list, the menu buttons) list their entries in the model's order however the entries come: made at once,
// or in the background as a page built ahead of its showing makes them (the last row first); with the
// model filled or replaced while the page is made, and replaced, grown, shrunk or reordered later.
Item {
    id: host
    width: 800
    height: 600

    // A page with one menu of each kind over one model; every kind reads a caption from `text`. As the
    // gauges panel does, it may fill a ListModel, or replace its model, when it is complete.
    Component {
        id: page
        Item {
            id: pageRoot
            property var initial: []
            // Captions appended to the page's ListModel, which the menus read from the start, when complete.
            property var appended: []
            // Captions then put before the first row.
            property var prepended: []
            // A list that replaces the model when complete.
            property var replacement: null
            property var model: appended.length ? rows : initial
            readonly property var menus: [moreMenu.menu, dropdown.menu, menuButton.menu]
            readonly property alias rows: rows

            ListModel {
                id: rows
            }
            CustomMenuControl {
                id: moreMenu
                model: pageRoot.model
            }
            SettingDropdown {
                id: dropdown
                menuModel: pageRoot.model
                menuRole: "text"
            }
            StandardMenuButton {
                id: menuButton
                model: pageRoot.model
                menuRole: "text"
            }
            Component.onCompleted: {
                for (var i = 0; i < appended.length; ++i)
                    rows.append({ text: appended[i] })
                for (var j = prepended.length - 1; j >= 0; --j)
                    rows.insert(0, { text: prepended[j] })
                if (replacement)
                    model = replacement
            }
        }
    }

    TestCase {
        name: "ModelMenus"
        when: windowShown

        readonly property var kinds: ["more menu", "drop-down", "menu button"]

        // The pages made in the background, taken down after each test.
        property var made: []

        function init() {
            failOnWarning(/.*/)
        }
        function cleanup() {
            for (var i = 0; i < made.length; ++i)
                made[i].destroy()
            made = []
        }

        function texts(count) {
            var out = []
            for (var i = 0; i < count; ++i)
                out.push("Entry " + i)
            return out
        }
        function objects(captions) {
            return captions.map(caption => ({ text: caption }))
        }
        // The captions as the menu shows them, top to bottom.
        function shown(menu) {
            var out = []
            for (var i = 0; i < menu.count; ++i)
                out.push(menu.itemAt(i).text)
            return out
        }
        function expectOrder(built, expected, when) {
            for (var k = 0; k < kinds.length; ++k) {
                var menu = built.menus[k]
                var what = kinds[k] + ", " + when
                tryVerify(() => JSON.stringify(shown(menu)) === JSON.stringify(expected), 5000,
                          what + ": " + JSON.stringify(shown(menu)) + " instead of " + JSON.stringify(expected))
                // A choice reports the row it shows.
                for (var i = 0; i < menu.count; ++i)
                    compare(menu.textAt(i), expected[i], what)
            }
        }
        // The page made at once, or in the background as a page built ahead of its showing is.
        function build(properties, background) {
            if (!background)
                return createTemporaryObject(page, host, properties)
            var incubator = page.incubateObject(host, properties, Qt.Asynchronous)
            tryCompare(incubator, "status", Component.Ready)
            made.push(incubator.object)
            return incubator.object
        }

        function test_entriesComeInTheModelsOrder_data() {
            var ways = [
                { tag: "a list", properties: { initial: objects(texts(14)) }, expected: texts(14) },
                { tag: "a ListModel filled when the page is complete", properties: { appended: texts(14) },
                  expected: texts(14) },
                { tag: "rows put before the first when the page is complete",
                  properties: { appended: texts(12), prepended: ["Select All", "Deselect All"] },
                  expected: ["Select All", "Deselect All"].concat(texts(12)) },
                { tag: "a list replaced when the page is complete",
                  properties: { initial: objects(texts(14)), replacement: objects(["Daily", "Bench", "Quiet"]) },
                  expected: ["Daily", "Bench", "Quiet"] }
            ]
            var rows = []
            for (var background of [false, true])
                for (var way of ways)
                    rows.push({ tag: way.tag + (background ? ", built in the background" : ", built at once"),
                                properties: way.properties, expected: way.expected, background: background })
            return rows
        }
        function test_entriesComeInTheModelsOrder(data) {
            var built = build(data.properties, data.background)
            expectOrder(built, data.expected, "built")
        }

        function test_entriesFollowTheModel_data() {
            return [{ tag: "built at once", background: false }, { tag: "built in the background", background: true }]
        }
        // A list replaced by another (a profile added, a flag changed), by texts, a shorter and an empty one.
        function test_entriesFollowTheModel(data) {
            var first = texts(14)
            var built = build({ initial: objects(first) }, data.background)
            var replaced = ["Daily", "Bench", "Quiet"].concat(texts(12))
            built.model = objects(replaced)
            expectOrder(built, replaced, "replaced")
            built.model = replaced
            expectOrder(built, replaced, "replaced by texts")
            built.model = objects(["Only"])
            expectOrder(built, ["Only"], "shorter")
            built.model = []
            expectOrder(built, [], "empty")
            built.model = objects(first)
            expectOrder(built, first, "filled again")
        }

        function test_entriesFollowAListModel_data() {
            return test_entriesFollowTheModel_data()
        }
        // A ListModel changes row by row under the menus, as the gauges menu's may.
        function test_entriesFollowAListModel(data) {
            var captions = texts(14)
            var built = build({ appended: captions }, data.background)
            var rows = built.rows
            captions = captions.slice()
            rows.insert(0, { text: "Select All" })
            captions.unshift("Select All")
            rows.insert(5, { text: "Middle" })
            captions.splice(5, 0, "Middle")
            rows.append({ text: "Last" })
            captions.push("Last")
            expectOrder(built, captions, "inserted")
            rows.remove(3, 2)
            captions.splice(3, 2)
            expectOrder(built, captions, "removed")
            rows.move(0, 6, 2)
            captions.splice(6, 0, ...captions.splice(0, 2))
            expectOrder(built, captions, "moved down")
            rows.move(10, 1, 1)
            captions.splice(1, 0, ...captions.splice(10, 1))
            expectOrder(built, captions, "moved up")
            rows.setProperty(1, "text", "Renamed")
            captions[1] = "Renamed"
            expectOrder(built, captions, "renamed")
            rows.clear()
            expectOrder(built, [], "cleared")
        }
    }
}
