import QtQuick
import IxuStyle 1.0

// A small coloured label, such as the "M" that marks a value taken from a memory profile.
//   strLabel ("M"), labelColor (IxuStyle.yellow), textColor (black), strToolTip
Rectangle {
    id: label

    property string strLabel: "M"
    property color labelColor: IxuStyle.yellow
    property color textColor: IxuStyle.black
    property string strToolTip: ""

    implicitWidth: Math.max(16, text.implicitWidth + 6)
    implicitHeight: 16
    radius: 2
    color: labelColor

    BaseText {
        id: text
        anchors.centerIn: parent
        text: label.strLabel
        bBold: true
        iTextSize: IxuStyle.textSizeSmaller
        textColor: label.textColor
    }
    HoverHandler {
        id: hover
    }
    CustomToolTip {
        text: label.strToolTip
        bTriggered: hover.hovered
    }
}
