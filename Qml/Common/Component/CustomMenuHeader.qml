import QtQuick
import IxuStyle 1.0

// A header band above a menu's items or in a menu-like panel: a caption on black24.
//   strHeaderText, iHeaderHeight (IxuStyle.iMenuHeight)
Rectangle {
    id: header

    property string strHeaderText: ""
    property int iHeaderHeight: IxuStyle.iMenuHeight

    implicitWidth: Math.max(IxuStyle.iMenuWidth, label.implicitWidth + 2 * IxuStyle.iMenuPadding)
    implicitHeight: iHeaderHeight
    color: IxuStyle.black24

    BaseText {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        x: IxuStyle.iMenuPadding
        width: parent.width - 2 * IxuStyle.iMenuPadding
        text: header.strHeaderText
        bBold: true
        elide: Text.ElideRight
    }
}
