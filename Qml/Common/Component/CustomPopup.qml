import QtQuick
import IxuStyle 1.0

// A light, non-modal notice placed in a page: title, sub-heading with icon, text and one or two buttons.
// The page shows and hides it.
//   strTitle, strSubHeading, strSubHeadingIcon (16), strText (rich text allowed)
//   strRightButtonText ("OK"), strLeftButtonText ("" for a single button)
//   signals rightButtonClicked(), leftButtonClicked()
Item {
    id: popup

    property string strTitle: ""
    property string strSubHeading: ""
    property string strSubHeadingIcon: ""
    property string strText: ""
    property string strRightButtonText: qsTr("OK")
    property string strLeftButtonText: ""

    signal rightButtonClicked
    signal leftButtonClicked

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 2 * IxuStyle.dialogVerticalMargin

    BackgroundWithShadow {
        anchors.fill: parent
        color: IxuStyle.black48
        iBorderWidth: 1
        borderColor: IxuStyle.borderIconRect
    }
    Column {
        id: column
        x: IxuStyle.dialogVerticalMargin
        y: IxuStyle.dialogVerticalMargin
        width: parent.width - 2 * IxuStyle.dialogVerticalMargin
        spacing: 10
        BaseText {
            width: parent.width
            text: popup.strTitle
            bBold: true
            iTextSize: IxuStyle.textSize16
            wrapMode: Text.Wrap
            visible: text !== ""
        }
        Row {
            spacing: 6
            visible: popup.strSubHeading !== ""
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: popup.strSubHeadingIcon
                fillMode: Image.PreserveAspectFit
                visible: popup.strSubHeadingIcon !== ""
            }
            BaseText {
                anchors.verticalCenter: parent.verticalCenter
                text: popup.strSubHeading
                bBold: true
            }
        }
        BaseText {
            width: parent.width
            text: popup.strText
            textColor: IxuStyle.lightGrey
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            visible: text !== ""
            onLinkActivated: link => Qt.openUrlExternally(link)
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            StandardButton {
                displayText: popup.strLeftButtonText
                visible: displayText !== ""
                onClicked: popup.leftButtonClicked()
            }
            StandardButton {
                displayText: popup.strRightButtonText
                backgroundColor: IxuStyle.ruby
                onClicked: popup.rightButtonClicked()
            }
        }
    }
}
