import QtQuick
import IxuStyle 1.0

// A button of a side navigation (settings pages, hardware cards): icon beside caption, 52 high, a
// highlight bar on the left while selected, and the change marker ("qrc:/Img/change-symbol.png").
//   displayText, strIcon, strIconSelected, iIconSize (24), highlighted, bShowChangeMarker
//   iHighlightBarWidth   thickness of the bar (3)
//   (all of BaseButton)
BaseButton {
    id: button

    property string strIcon: ""
    property string strIconSelected: strIcon
    property int iIconSize: 24
    property bool highlighted: false
    property bool bShowChangeMarker: false
    property int iHighlightBarWidth: 3

    implicitWidth: IxuStyle.sideNavBarWidth
    implicitHeight: 52

    background: Rectangle {
        color: button.highlighted ? IxuStyle.black40 : (button.hovered ? IxuStyle.hoverColor : "transparent")
        Rectangle {
            width: button.iHighlightBarWidth
            height: parent.height
            color: IxuStyle.ruby
            visible: button.highlighted
        }
        FocusFrame {
            shown: button.keyboardFocus
        }
    }
    contentItem: Item {
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: button.iIconSize
                height: button.iIconSize
                source: button.highlighted ? button.strIconSelected : button.strIcon
                fillMode: Image.PreserveAspectFit
                opacity: button.highlighted || button.pressed ? 1.0 : IxuStyle.opacityNormal
            }
            BaseText {
                anchors.verticalCenter: parent.verticalCenter
                text: button.displayText
                textColor: button.highlighted ? IxuStyle.white : IxuStyle.lightGrey
                visible: text !== ""
            }
            Image {
                objectName: "changeMarker"
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                source: "qrc:/Img/change-symbol.png"
                visible: button.bShowChangeMarker
            }
        }
    }
}
