import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "AutoScroll.js" as AutoScroll

// A vertically scrolling page area: stops at its ends, clips, shows its scroll bar exactly when the
// content is taller than the view, and steps with the Up and Down keys.
// With a page number (iAutoScrollPageID) it brings a touched control of that page into view when the base
// window asks (its signal autoScrollComponent(component, page)), and scrolls back to the top when hidden.
// Page numbers: 1 system dashboard, 2 processor dashboard, 3 processor dashboard cores, 4 memory dashboard,
// 5 system tuning, 6 processor tuning, 7 processor tuning cores, 8 memory tuning, 9 general settings,
// 10 preference settings, 11 information, 12 import/export, 13 pop-up.
//   iAutoScrollPageID     (-1: none)
//   contentHeight, contentY, and the content declared inside, as for Flickable
//   bringIntoView(item)   scroll so that `item` (inside the content) is visible
Flickable {
    id: view

    property int iAutoScrollPageID: -1
    readonly property alias scrollBar: bar

    function bringIntoView(item) {
        var top = item.mapToItem(contentItem, 0, 0).y
        contentY = AutoScroll.targetContentY(contentY, height, contentHeight, top, item.height)
    }

    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    contentWidth: width
    focus: true

    Keys.onUpPressed: bar.decrease()
    Keys.onDownPressed: bar.increase()
    onVisibleChanged: if (!visible && iAutoScrollPageID !== -1) contentY = 0

    ScrollBar.vertical: ScrollBar {
        id: bar
        policy: view.contentHeight > view.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        stepSize: view.contentHeight > 0 ? Math.min(1, 40 / view.contentHeight) : 0.1
        contentItem: Rectangle {
            implicitWidth: 6
            radius: 3
            color: bar.pressed ? IxuStyle.lightGrey : IxuStyle.darkGrey96
        }
    }

    Connections {
        target: view.iAutoScrollPageID !== -1 ? view.Window.window : null
        ignoreUnknownSignals: true
        function onAutoScrollComponent(component, page) {
            if (page === view.iAutoScrollPageID && component)
                view.bringIntoView(component)
        }
    }
}
