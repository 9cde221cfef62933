import QtQuick
import IxuStyle 1.0

// A panel background that casts the look's shadow (radius 8).
//   color (IxuStyle.black32), radius (4), borderColor, iBorderWidth (0)
Item {
    id: root

    property color color: IxuStyle.black32
    property real radius: 4
    property color borderColor: IxuStyle.borderGrey
    property int iBorderWidth: 0

    // Made only where shader effects run: the effect's first instance sets up the graphics library, which
    // the software renderer never needs.
    Loader {
        anchors.fill: surface
        active: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
        sourceComponent: CustomDropShadow {
            source: surface
        }
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        color: root.color
        radius: root.radius
        border.color: root.borderColor
        border.width: root.iBorderWidth
    }
}
