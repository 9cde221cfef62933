import QtQuick
import IxuStyle 1.0

// A square icon button (window buttons, small actions) with a hover background.
//   strIcon              the icon ("qrc:/Img/...")
//   iIconSize            shown icon size (16)
//   hoverColor           background while hovered (IxuStyle.highlightColor)
//   bShowHighlightBar    draw the highlight bar (4 wide, left edge) while `highlighted`
//   highlighted          the button stands for the current choice
//   (all of BaseButton)
BaseButton {
    id: button

    property string strIcon: ""
    property int iIconSize: 16
    property color hoverColor: IxuStyle.highlightColor
    property color backgroundColor: "transparent"
    property bool bShowHighlightBar: false
    property bool highlighted: false

    implicitWidth: 32
    implicitHeight: 32

    background: Rectangle {
        color: button.hovered || button.pressed ? button.hoverColor : button.backgroundColor
        Rectangle {
            width: 4
            height: parent.height
            color: IxuStyle.ruby
            visible: button.bShowHighlightBar && button.highlighted
        }
        FocusFrame {
            shown: button.keyboardFocus
        }
    }
    contentItem: Item {
        Image {
            anchors.centerIn: parent
            width: button.iIconSize
            height: button.iIconSize
            source: button.strIcon
            fillMode: Image.PreserveAspectFit
            opacity: !button.enabled ? IxuStyle.opacityDisabled : (button.hovered || button.highlighted ? 1.0 : 0.7)
        }
    }
}
