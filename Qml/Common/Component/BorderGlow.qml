import QtQuick
import Qt5Compat.GraphicalEffects
import IxuStyle 1.0

// A glowing border (ruby) around its parent: hover and selection of buttons and cards. The border line
// itself is always drawn; the glow around it only where shader effects run.
//   glowColor (IxuStyle.ruby), dSpread (0.2), iGlowRadius (8), iRadius (corner radius, 4), iBorderWidth (1)
Item {
    id: root

    property color glowColor: IxuStyle.ruby
    property real dSpread: 0.2
    property int iGlowRadius: 8
    property int iRadius: 4
    property int iBorderWidth: 1
    readonly property bool bEffectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                              && GraphicsInfo.api !== GraphicsInfo.Unknown

    // Made only where it runs: the effect's first instance sets up the graphics library, which the software
    // renderer never needs.
    Loader {
        anchors.fill: line
        active: root.bEffectsAvailable
        sourceComponent: Glow {
            source: line
            color: root.glowColor
            radius: root.iGlowRadius
            spread: root.dSpread
            samples: 2 * root.iGlowRadius + 1
        }
    }
    Rectangle {
        id: line
        anchors.fill: parent
        color: "transparent"
        radius: root.iRadius
        border.color: root.glowColor
        border.width: root.iBorderWidth
    }
}
