import QtQuick
import IxuStyle 1.0

// A text button with an icon beside its caption (left, or right with bIconOnRight).
//   displayText, strIcon, iIconSize (16), bIconOnRight
//   backgroundColor ("transparent"), hoverColor, textColor, bGradient, iBorderWidth, borderColor, iRadius
//   (all of BaseButton)
BaseButton {
    id: button

    property string strIcon: ""
    property int iIconSize: 16
    property bool bIconOnRight: false
    property color backgroundColor: "transparent"
    property color hoverColor: IxuStyle.hoverColor
    property color textColor: IxuStyle.white
    property bool bGradient: false
    property int iBorderWidth: 0
    property color borderColor: IxuStyle.borderIconRect
    property int iRadius: 2

    readonly property real iconRoom: strIcon !== "" ? iIconSize + 8 : 0

    implicitWidth: iconRoom + caption.implicitWidth + 24
    implicitHeight: 32
    strToolTipText: caption.truncated ? displayText : ""
    opacity: enabled ? 1.0 : IxuStyle.opacityNormal

    background: ButtonBackground {
        baseColor: button.backgroundColor
        hoverColor: button.hoverColor
        bGradient: button.bGradient
        bHovered: button.hovered
        bPressed: button.pressed
        bKeyboardFocus: button.keyboardFocus
        iBorderWidth: button.iBorderWidth
        borderColor: button.borderColor
        radius: button.iRadius
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            layoutDirection: button.bIconOnRight ? Qt.RightToLeft : Qt.LeftToRight
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: button.iIconSize
                height: button.iIconSize
                source: button.strIcon
                fillMode: Image.PreserveAspectFit
                visible: button.strIcon !== ""
            }
            BaseText {
                id: caption
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, button.availableWidth - 24 - button.iconRoom)
                text: button.displayText
                textColor: button.textColor
                elide: Text.ElideRight
            }
        }
    }
}
