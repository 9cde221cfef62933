import QtQuick
import IxuStyle 1.0

// The look's accent gradient (ruby to dark ruby, left to right), for buttons and selected cards.
//   startColor, endColor   the two ends
Gradient {
    property color startColor: IxuStyle.ruby
    property color endColor: IxuStyle.darkRuby

    orientation: Gradient.Horizontal
    GradientStop {
        position: 0
        color: startColor
    }
    GradientStop {
        position: 1
        color: endColor
    }
}
