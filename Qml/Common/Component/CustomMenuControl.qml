import QtQuick
import IxuStyle 1.0

// The "more" button of a panel (three dots, 32 square, icon 24) that opens a menu of actions under it.
//   model            the actions: a list of texts, or of objects with `text`, `icon` and `enabled`
//   strIcon          the button's icon ("qrc:/Img/menu-icon.png")
//   strToolTip       its tooltip
//   signal menuItemClicked(int index)
Rectangle {
    id: control

    property var model: []
    property string strIcon: "qrc:/Img/menu-icon.png"
    property string strToolTip: ""
    readonly property alias menu: menu

    signal menuItemClicked(int index)

    implicitWidth: IxuStyle.iMenuControlSize
    implicitHeight: IxuStyle.iMenuControlSize
    radius: 2
    color: button.hovered || menu.visible ? IxuStyle.hoverColor : "transparent"

    IconButton {
        id: button
        anchors.fill: parent
        strIcon: control.strIcon
        iIconSize: IxuStyle.iMenuIconSize
        hoverColor: "transparent"
        strToolTipText: control.strToolTip
        strAutomationFallback: "menu"
        onClicked: {
            if (menu.visible) {
                menu.close()
                return
            }
            // Near the window's right edge the menu opens leftwards from the button instead of being
            // squeezed against the edge with its entries cut short.
            const window = control.Window.window
            const room = window ? window.width - control.mapToItem(null, 0, 0).x : menu.width
            menu.popup(control, room < menu.width ? control.width - menu.width : 0, control.height)
        }
    }
    ModelMenu {
        id: menu
        menuModel: control.model
        menuRole: "text"
        iconRole: "icon"
        enabledRole: "enabled"
        onItemTriggered: index => control.menuItemClicked(index)
    }
}
