import QtQuick
import IxuStyle 1.0

// A page button of the title bar: icon above caption, a highlight bar along the bottom while its page is
// shown, and an optional change marker. The icon is dimmed unless highlighted or pressed.
//   displayText          caption
//   strIcon, strIconSelected   icon, and its form while highlighted
//   iIconSize            shown icon size (22)
//   iTextSize            caption size (IxuStyle.textSizeRegular)
//   highlighted          its page is shown
//   bShowChangeMarker    mark unapplied changes on its page
//   iHighlightBarWidth   thickness of the bar (2)
//   (all of BaseButton)
BaseButton {
    id: button

    property string strIcon: ""
    property string strIconSelected: strIcon
    property int iIconSize: 22
    property int iTextSize: IxuStyle.textSizeRegular
    property bool highlighted: false
    property bool bShowChangeMarker: false
    property int iHighlightBarWidth: 2
    readonly property real textWidth: caption.implicitWidth

    implicitWidth: textWidth + 24
    implicitHeight: 48

    background: Rectangle {
        color: button.hovered ? IxuStyle.hoverColor : "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: button.iHighlightBarWidth
            color: IxuStyle.ruby
            visible: button.highlighted
        }
        FocusFrame {
            shown: button.keyboardFocus
        }
    }
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 2
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: button.iIconSize
                height: button.iIconSize
                source: button.highlighted ? button.strIconSelected : button.strIcon
                fillMode: Image.PreserveAspectFit
                opacity: button.highlighted || button.pressed ? 1.0 : IxuStyle.opacityNormal
                Image {
                    anchors.left: parent.right
                    anchors.top: parent.top
                    width: 8
                    height: 8
                    source: "qrc:/Img/change-symbol.png"
                    visible: button.bShowChangeMarker
                }
            }
            BaseText {
                id: caption
                anchors.horizontalCenter: parent.horizontalCenter
                text: button.displayText
                iTextSize: button.iTextSize
                textColor: button.highlighted ? IxuStyle.white : IxuStyle.lightGrey
            }
        }
    }
}
