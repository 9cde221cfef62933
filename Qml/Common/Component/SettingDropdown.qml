import QtQuick
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// A drop-down selector: shows the chosen entry and opens the list of entries (35 high) under it.
//   menuModel        the entries (list of texts, list of objects, ListModel, C++ model)
//   menuRole         field or role of an entry's caption (""); iconRole the one of its icon ("")
//   currentIndex     the chosen entry (-1: none); the control does not change it by itself, so the page
//                    decides (often after a confirmation): handle menuClicked and set it
//   strPlaceholder   shown while nothing is chosen
//   iItemHeight (35), iIconSize (24, icon on the button), iMenuIconSize (20, icons in the list)
//   signals menuClicked(int index), menuItemMouseEntered(int index), menuItemMouseExited(int index)
//   (all of BaseButton)
BaseButton {
    id: dropdown

    property var menuModel: []
    property string menuRole: ""
    property string iconRole: ""
    property int currentIndex: -1
    property string strPlaceholder: ""
    property int iItemHeight: 35
    property int iIconSize: 24
    property int iMenuIconSize: 20
    // The chosen entry's caption and icon come from the model itself where it is a list or a ListModel: the
    // list's entries are made anew whenever the model is replaced (a profile's flag changed, say), after
    // bindings that read them ran.
    readonly property string currentText: {
        var caption = ControlSupport.entryValue(menuModel, currentIndex, menuRole)
        // A plain list of texts serves a drop-down that expects a caption field too.
        if (caption === undefined)
            caption = ControlSupport.entryValue(menuModel, currentIndex, "")
        if (caption === undefined)
            caption = currentIndex >= 0 && currentIndex < menu.iEntryCount ? menu.textAt(currentIndex) : ""
        return caption === null || typeof caption === "object" ? "" : String(caption)
    }
    readonly property string currentIcon: {
        var icon = iconRole === "" ? "" : ControlSupport.entryValue(menuModel, currentIndex, iconRole)
        if (icon === undefined)
            icon = currentIndex >= 0 && currentIndex < menu.iEntryCount && menu.itemAt(currentIndex)
                    ? menu.itemAt(currentIndex).strLeftIcon : ""
        return icon ? String(icon) : ""
    }
    readonly property alias menu: menu

    signal menuClicked(int index)
    signal menuItemMouseEntered(int index)
    signal menuItemMouseExited(int index)

    displayText: currentText
    strAutomationFallback: "dropdown"
    implicitWidth: 200
    implicitHeight: 32
    opacity: enabled ? 1.0 : IxuStyle.opacityNormal
    onClicked: menu.visible ? menu.close() : menu.popup(dropdown, 0, dropdown.height)

    background: Rectangle {
        color: dropdown.hovered || menu.visible ? IxuStyle.black48 : IxuStyle.black40
        border.color: menu.visible ? IxuStyle.borderIconRect : IxuStyle.borderGrey
        border.width: 1
        radius: 2
        FocusFrame {
            shown: dropdown.keyboardFocus
            iRadius: 2
        }
    }
    contentItem: Item {
        Image {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            x: 8
            width: dropdown.iIconSize
            height: dropdown.iIconSize
            source: dropdown.currentIcon
            fillMode: Image.PreserveAspectFit
            visible: dropdown.currentIcon !== ""
        }
        BaseText {
            anchors.verticalCenter: parent.verticalCenter
            x: icon.visible ? icon.x + icon.width + 8 : 10
            width: parent.width - x - 32
            text: dropdown.currentText !== "" ? dropdown.currentText : dropdown.strPlaceholder
            textColor: dropdown.currentText !== "" ? IxuStyle.white : IxuStyle.grey
            elide: Text.ElideRight
        }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 10
            width: 16
            height: 12
            source: menu.visible ? "qrc:/Img/chevron-up-orange.png" : "qrc:/Img/chevron-down-orange.png"
            fillMode: Image.PreserveAspectFit
            opacity: dropdown.enabled ? 1.0 : IxuStyle.opacityNormal
        }
    }
    ModelMenu {
        id: menu
        menuModel: dropdown.menuModel
        menuRole: dropdown.menuRole
        iconRole: dropdown.iconRole
        iItemHeight: dropdown.iItemHeight
        iSelectedIndex: dropdown.currentIndex
        iMinWidth: dropdown.width
        onItemTriggered: index => {
                             dropdown.controlTouched()
                             dropdown.menuClicked(index)
                         }
        onItemEntered: index => dropdown.menuItemMouseEntered(index)
        onItemExited: index => dropdown.menuItemMouseExited(index)
    }
}
