import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0

// An entry of a CustomMenu: caption with optional icons (16) on the left and right; black32, black48 while
// hovered.
//   text, strLeftIcon, strRightIcon, iItemHeight (IxuStyle.iMenuHeight), textColor, bBold
//   bCollapsed      take no room (hidden entries of a menu that is built once)
MenuItem {
    id: item

    property string strLeftIcon: ""
    property string strRightIcon: ""
    property int iItemHeight: IxuStyle.iMenuHeight
    property color textColor: IxuStyle.white
    property bool bBold: false
    property bool bCollapsed: false

    visible: !bCollapsed
    height: bCollapsed ? 0 : iItemHeight
    implicitHeight: bCollapsed ? 0 : iItemHeight
    implicitWidth: leftPadding + rightPadding + (strLeftIcon !== "" ? 24 : 0) + label.implicitWidth
                   + (strRightIcon !== "" ? 24 : 0)
    leftPadding: IxuStyle.iMenuPadding
    rightPadding: IxuStyle.iMenuPadding
    Accessible.name: text

    background: Rectangle {
        color: item.highlighted || item.hovered ? IxuStyle.black48 : IxuStyle.black32
        FocusFrame {
            shown: item.visualFocus
        }
    }
    contentItem: Item {
        Image {
            id: leftIcon
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: item.strLeftIcon
            fillMode: Image.PreserveAspectFit
            visible: item.strLeftIcon !== ""
        }
        BaseText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            x: leftIcon.visible ? 24 : 0
            width: parent.width - x - (rightIcon.visible ? 24 : 0)
            text: item.text
            bBold: item.bBold
            textColor: item.textColor
            elide: Text.ElideRight
        }
        Image {
            id: rightIcon
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            width: 16
            height: 16
            source: item.strRightIcon
            fillMode: Image.PreserveAspectFit
            visible: item.strRightIcon !== ""
        }
    }
    indicator: null
    arrow: null
}
