import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "../Component"
import "TextWrap.js" as TextWrap

// A message dialog: a main text with an optional icon (32), a second text whose links open in the
// browser and that may be broken after a chosen character where a line would overflow (paths), and a
// third text with the information icon (24). It closes only by its buttons, never by a click outside.
//   strMainText, strMainIcon, strSecondText, strWrapCharacter ("" for normal word wrap), strThirdText
//   (and all of ModalDialog)
ModalDialog {
    id: dialog

    property string strMainText: ""
    property string strMainIcon: ""
    property string strSecondText: ""
    property string strWrapCharacter: ""
    property string strThirdText: ""

    closePolicy: Popup.NoAutoClose

    Row {
        width: parent ? parent.width : 0
        spacing: 12
        visible: dialog.strMainText !== "" || dialog.strMainIcon !== ""
        CustomDialogIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            source: dialog.strMainIcon
            visible: dialog.strMainIcon !== ""
        }
        CustomDialogText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (dialog.strMainIcon !== "" ? 44 : 0)
            textType: IxuStyle.DialogTextType.PRIMARY
            text: dialog.strMainText
            wrapMode: Text.Wrap
        }
    }
    CustomDialogText {
        id: secondText
        width: parent ? parent.width : 0
        // Characters per line, from the font's average character width.
        readonly property int iCharsPerLine: metrics.averageCharacterWidth > 0 ? Math.floor(width / metrics.averageCharacterWidth) : 0
        text: dialog.strWrapCharacter === "" ? dialog.strSecondText
                                             : TextWrap.wrapAt(dialog.strSecondText, dialog.strWrapCharacter,
                                                               iCharsPerLine, "<br>")
        textFormat: Text.StyledText
        wrapMode: dialog.strWrapCharacter === "" ? Text.Wrap : Text.WrapAnywhere
        linkColor: IxuStyle.brightBlue
        visible: dialog.strSecondText !== ""
        onLinkActivated: link => Qt.openUrlExternally(link)
        FontMetrics {
            id: metrics
            font: secondText.font
        }
    }
    Row {
        width: parent ? parent.width : 0
        spacing: 8
        visible: dialog.strThirdText !== ""
        CustomDialogIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: "qrc:/Img/info-icon.png"
        }
        CustomDialogText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32
            text: dialog.strThirdText
            wrapMode: Text.Wrap
        }
    }
}
