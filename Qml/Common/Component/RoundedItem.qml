import QtQuick
import Qt5Compat.GraphicalEffects

// Clips its children to a rounded rectangle (radius 4). Where shader effects cannot run, the children are
// clipped to the plain rectangle instead, so nothing disappears.
//   iRadius       corner radius (4)
//   (children)    the content
Item {
    id: root

    property int iRadius: 4
    default property alias content: holder.data
    readonly property bool bEffectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                              && GraphicsInfo.api !== GraphicsInfo.Unknown

    clip: !bEffectsAvailable

    Item {
        id: holder
        anchors.fill: parent
        layer.enabled: root.bEffectsAvailable
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: holder.width
                height: holder.height
                radius: root.iRadius
            }
        }
    }
}
