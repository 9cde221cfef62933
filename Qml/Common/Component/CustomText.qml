import QtQuick
import IxuStyle 1.0

// A one-line or wrapped text of a page. When it is cut short, hovering shows the whole text.
//   (all of BaseText)
//   bShowTooltipWhenCut    offer the full text on hover when elided (true)
BaseText {
    id: label

    property bool bShowTooltipWhenCut: true

    elide: Text.ElideRight

    HoverHandler {
        id: hover
        enabled: label.bShowTooltipWhenCut && label.truncated
    }
    CustomToolTip {
        text: label.text
        bTriggered: hover.hovered
    }
}
