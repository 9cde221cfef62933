import QtQuick
import IxuStyle 1.0

// A text button that opens a drop-down of choices under it (actions such as "Save As...").
//   displayText      caption
//   model            the choices (list of texts, list of objects with menuRole, ListModel, C++ model)
//   menuRole         field or role of a choice's caption ("")
//   iMenuItemHeight  (IxuStyle.iMenuHeight)
//   backgroundColor, hoverColor, textColor
//   signal menuButClicked(int index)
//   (all of BaseButton)
BaseButton {
    id: button

    property var model: []
    property string menuRole: ""
    property int iMenuItemHeight: IxuStyle.iMenuHeight
    property color backgroundColor: IxuStyle.greyButtonColor
    property color hoverColor: Qt.lighter(backgroundColor, 1.2)
    property color textColor: IxuStyle.white
    readonly property alias menu: menu

    signal menuButClicked(int index)

    implicitWidth: Math.max(96, caption.implicitWidth + 16 + 40)
    implicitHeight: 32
    opacity: enabled ? 1.0 : IxuStyle.opacityNormal
    onClicked: menu.visible ? menu.close() : menu.popup(button, 0, button.height)

    background: ButtonBackground {
        baseColor: button.backgroundColor
        hoverColor: button.hoverColor
        bHovered: button.hovered || menu.visible
        bPressed: button.pressed
        bKeyboardFocus: button.keyboardFocus
    }
    contentItem: Item {
        BaseText {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            width: parent.width - 12 - 32
            text: button.displayText
            textColor: button.textColor
            elide: Text.ElideRight
        }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 10
            width: 16
            height: 12
            source: menu.visible ? "qrc:/Img/chevron-up.png" : "qrc:/Img/chevron-down.png"
            fillMode: Image.PreserveAspectFit
        }
    }
    ModelMenu {
        id: menu
        menuModel: button.model
        menuRole: button.menuRole
        iItemHeight: button.iMenuItemHeight
        iMinWidth: button.width
        onItemTriggered: index => button.menuButClicked(index)
    }
}
