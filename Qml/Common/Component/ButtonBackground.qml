import QtQuick
import IxuStyle 1.0

// The background the text buttons share: a fill that lightens on hover, or the accent gradient, an
// optional border, and the keyboard-focus frame.
//   baseColor, hoverColor     fill, and fill while hovered or pressed
//   bGradient                 the accent gradient instead of the fill
//   bHovered, bPressed, bKeyboardFocus   the button's state
//   iBorderWidth, borderColor, radius
Rectangle {
    id: background

    property color baseColor: IxuStyle.greyButtonColor
    property color hoverColor: Qt.lighter(baseColor, 1.2)
    property bool bGradient: false
    property bool bHovered: false
    property bool bPressed: false
    property bool bKeyboardFocus: false
    property int iBorderWidth: 0
    property color borderColor: IxuStyle.borderIconRect

    color: bHovered || bPressed ? hoverColor : baseColor
    gradient: bGradient ? accent : undefined
    border.width: iBorderWidth
    border.color: borderColor
    radius: 2

    CustomGradient {
        id: accent
        startColor: background.bHovered ? Qt.lighter(IxuStyle.ruby, 1.15) : IxuStyle.ruby
    }
    FocusFrame {
        shown: background.bKeyboardFocus
        iRadius: background.radius
    }
}
