import QtQuick
import Qt5Compat.GraphicalEffects

// The look's drop shadow (radius 8). Decoration only: where the renderer cannot run shader effects
// (the software renderer) it draws nothing, and its source stays as it is.
//   source      the item that casts it; anchor this over it and keep the source visible
//   color, radius, horizontalOffset, verticalOffset   as DropShadow
DropShadow {
    readonly property bool bEffectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                              && GraphicsInfo.api !== GraphicsInfo.Unknown
    radius: 8
    samples: 17
    verticalOffset: 2
    color: "#90000000"
    visible: bEffectsAvailable && source !== null
}
