import QtQuick
import IxuStyle 1.0

// The caption line of a setting: its name, the "?" help and a warning sign with its own tooltip.
//   strName, strHelpText ("" hides the "?"), bShowWarning, strWarningText
Row {
    id: caption

    property string strName: ""
    property string strHelpText: ""
    property bool bShowWarning: false
    property string strWarningText: ""

    spacing: 6
    height: 20

    BaseText {
        anchors.verticalCenter: parent.verticalCenter
        text: caption.strName
        textColor: IxuStyle.lightGrey
    }
    HelpIcon {
        anchors.verticalCenter: parent.verticalCenter
        strHelpText: caption.strHelpText
        visible: strHelpText !== ""
    }
    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: "qrc:/Img/warning-icon-yellow.png"
        visible: caption.bShowWarning
        HoverHandler {
            id: warningHover
        }
        CustomToolTip {
            text: caption.strWarningText
            bTriggered: warningHover.hovered
        }
    }
}
