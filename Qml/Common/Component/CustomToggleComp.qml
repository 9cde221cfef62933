import QtQuick
import IxuStyle 1.0

// A settings row: icon, caption with a second line, and a toggle on the right (accent orange), on an
// optional background.
//   strCaption, strSecondText, strIcon (24), strHelpText (a "?" beside the caption)
//   checked, bAutoToggle (see CustomToggle), bGradient
//   bShowBackground    draw the row's background (true)
//   signals pressed(), released(), clicked(); and the BaseControl conventions
BaseControl {
    id: control

    property string strCaption: ""
    property string strSecondText: ""
    property string strIcon: ""
    property string strHelpText: ""
    property alias checked: toggle.checked
    property alias bAutoToggle: toggle.bAutoToggle
    property alias bGradient: toggle.bGradient
    property bool bShowBackground: true

    signal pressed
    signal released
    signal clicked

    strAutomationName: strCaption
    strAutomationTooltip: strHelpText
    strAutomationFallback: "toggle"
    implicitWidth: 400
    implicitHeight: strSecondText !== "" ? IxuStyle.iKeyControlHeightTwoLines : IxuStyle.rowHeight
    leftPadding: 16
    rightPadding: 16

    background: Rectangle {
        color: control.bShowBackground ? IxuStyle.black32 : "transparent"
        radius: 2
    }
    contentItem: Item {
        Image {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: control.strIcon
            fillMode: Image.PreserveAspectFit
            visible: control.strIcon !== ""
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            x: icon.visible ? icon.width + 12 : 0
            width: parent.width - x - toggle.width - 16
            Row {
                spacing: 6
                width: parent.width
                BaseText {
                    id: caption
                    width: Math.min(implicitWidth, parent.width - (help.visible ? help.width + 6 : 0))
                    text: control.strCaption
                    elide: Text.ElideRight
                }
                HelpIcon {
                    id: help
                    anchors.verticalCenter: caption.verticalCenter
                    strHelpText: control.strHelpText
                    visible: strHelpText !== ""
                }
            }
            BaseText {
                width: parent.width
                text: control.strSecondText
                iTextSize: IxuStyle.textSizeSmall
                textColor: IxuStyle.settingsDescriptionTextColor
                elide: Text.ElideRight
                visible: text !== ""
            }
        }
        CustomToggle {
            id: toggle
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            accentColor: IxuStyle.orange
            accessibleName: control.accessibleName !== "" ? control.accessibleName : control.strCaption
            onPressed: control.pressed()
            onReleased: control.released()
            onClicked: control.clicked()
            onControlTouched: control.controlTouched()
        }
    }
}
