import QtQuick
import IxuStyle 1.0

// The keyboard-focus frame drawn over a control. Fill the control and bind `shown` to its keyboardFocus.
//   shown      draw the frame
//   iRadius    corner radius of the control
Rectangle {
    property bool shown: false
    property int iRadius: 0
    anchors.fill: parent
    color: "transparent"
    radius: iRadius
    border.width: 1
    border.color: IxuStyle.white
    visible: shown
}
