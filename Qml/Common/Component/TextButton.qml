import QtQuick
import IxuStyle 1.0

// A text button with a caption on top and a smaller second line below (a choice with its explanation).
//   displayText          top line
//   strSubText           bottom line, smaller and grey ("")
//   backgroundColor, hoverColor, textColor, bGradient, iBorderWidth, borderColor, iRadius
//   (all of BaseButton)
BaseButton {
    id: button

    property string strSubText: ""
    property color backgroundColor: IxuStyle.black40
    property color hoverColor: IxuStyle.black53
    property color textColor: IxuStyle.white
    property bool bGradient: false
    property int iBorderWidth: 1
    property color borderColor: IxuStyle.borderGrey
    property int iRadius: 4

    implicitWidth: Math.max(120, Math.max(top.implicitWidth, bottom.implicitWidth) + 32)
    implicitHeight: strSubText === "" ? 32 : 52
    strToolTipText: top.truncated || bottom.truncated ? displayText + (strSubText !== "" ? "\n" + strSubText : "") : ""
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
    contentItem: Column {
        topPadding: (height - implicitHeight) / 2
        BaseText {
            id: top
            width: parent.width
            leftPadding: 12
            rightPadding: 12
            text: button.displayText
            textColor: button.textColor
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
        BaseText {
            id: bottom
            width: parent.width
            leftPadding: 12
            rightPadding: 12
            text: button.strSubText
            iTextSize: IxuStyle.textSizeSmall
            textColor: IxuStyle.settingsDescriptionTextColor
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            visible: text !== ""
        }
    }
}
