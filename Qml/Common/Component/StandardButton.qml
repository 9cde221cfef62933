import QtQuick
import IxuStyle 1.0

// The plain text button of pages and dialogs: a caption, or a caption on the left and a second text on
// the right. When the caption does not fit, hovering shows it whole.
//   displayText          caption (left, or centred without strRightText)
//   strRightText         second text on the right ("")
//   backgroundColor, hoverColor, textColor
//   bGradient            accent gradient fill
//   iBorderWidth, borderColor, iRadius (2)
//   iTextSize            (IxuStyle.textSizeRegular); bBold
//   iTextPadding         room between the border and the texts (12)
//   (all of BaseButton)
BaseButton {
    id: button

    property string strRightText: ""
    property color backgroundColor: IxuStyle.greyButtonColor
    property color hoverColor: Qt.lighter(backgroundColor, 1.2)
    property color textColor: IxuStyle.white
    property bool bGradient: false
    property int iBorderWidth: 0
    property color borderColor: IxuStyle.borderIconRect
    property int iRadius: 2
    property int iTextSize: IxuStyle.textSizeRegular
    property bool bBold: false
    property int iTextPadding: 12

    implicitWidth: Math.max(96, caption.implicitWidth + rightText.implicitWidth + 2 * iTextPadding + 8)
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
        BaseText {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            x: button.strRightText === "" ? Math.max(button.iTextPadding, (parent.width - width) / 2) : button.iTextPadding
            width: Math.min(implicitWidth, parent.width - 2 * button.iTextPadding - (rightText.visible ? rightText.implicitWidth + 8 : 0))
            text: button.displayText
            iTextSize: button.iTextSize
            bBold: button.bBold
            textColor: button.textColor
            elide: Text.ElideRight
        }
        BaseText {
            id: rightText
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: button.iTextPadding
            text: button.strRightText
            iTextSize: button.iTextSize
            textColor: button.textColor
            visible: text !== ""
        }
    }
}
