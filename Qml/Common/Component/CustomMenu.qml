import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "ControlSupport.js" as ControlSupport

// The look's drop-down menu: as wide as its widest item (at least iMinWidth), at most 400 high (it
// scrolls beyond), on a dark panel; laid out in 96-DPI pixels like the pages and drawn at the window's DPI,
// as the dialogs and tooltips are.
//   iMinWidth       narrowest width (IxuStyle.iMenuWidth)
//   iMaxHeight      tallest height (400)
//   (items)         CustomMenuItem, CustomTitleMenuItem, CustomMenuSeparator, ...
Menu {
    id: menu

    property int iMinWidth: IxuStyle.iMenuWidth
    property int iMaxHeight: 400
    readonly property var hostWindow: parent ? parent.Window.window : null
    readonly property real dpiScale: ControlSupport.dpiScale(hostWindow)

    // Auto-size: the widest item's natural width.
    function widestItem() {
        var widest = 0
        for (var i = 0; i < count; ++i) {
            var item = itemAt(i)
            if (item && item.visible)
                widest = Math.max(widest, item.implicitWidth)
        }
        return widest
    }

    // The items sit inside the padding: without it the widest entry would lose its last letters.
    width: Math.max(iMinWidth, widestItem() + leftPadding + rightPadding)
    height: Math.min(implicitHeight, iMaxHeight)
    padding: 1
    // Grown from its top-left corner, where it opens: the place it opens at already counts with the scale
    // of the page it opens from.
    transformOrigin: Item.TopLeft
    scale: dpiScale
    font.family: IxuStyle.regularFontName
    font.pixelSize: IxuStyle.textSizeRegular

    background: Rectangle {
        color: IxuStyle.black32
        border.color: IxuStyle.strMenuBorderColor
        border.width: 1
    }
}
