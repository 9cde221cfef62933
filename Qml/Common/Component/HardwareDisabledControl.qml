import QtQuick
import IxuStyle 1.0

// A row that says a device is switched off (e.g. the integrated graphics) with a button to turn it on.
//   strMessage          what is disabled ("This device is disabled.")
//   strButtonText       ("Enable")
//   signal enableConfirmed()   the user asked to enable it
Rectangle {
    id: row

    property string strMessage: qsTr("This device is disabled.")
    property string strButtonText: qsTr("Enable")

    signal enableConfirmed

    implicitWidth: 600
    implicitHeight: IxuStyle.rowHeight
    radius: 4
    color: IxuStyle.black32
    border.width: 1
    border.color: IxuStyle.borderGrey

    Image {
        id: icon
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: 20
        height: 20
        source: "qrc:/Img/warning-icon-yellow.png"
        fillMode: Image.PreserveAspectFit
    }
    BaseText {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: button.left
        anchors.rightMargin: 12
        text: row.strMessage
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    StandardButton {
        id: button
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 16
        displayText: row.strButtonText
        backgroundColor: IxuStyle.ruby
        onClicked: row.enableConfirmed()
    }
}
