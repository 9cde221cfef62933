import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0

// The look's drop-down menu: as wide as its widest item (at least iMinWidth), at most 400 high (it
// scrolls beyond), on a dark panel.
//   iMinWidth       narrowest width (IxuStyle.iMenuWidth)
//   iMaxHeight      tallest height (400)
//   (items)         CustomMenuItem, CustomTitleMenuItem, CustomMenuSeparator, ...
Menu {
    id: menu

    property int iMinWidth: IxuStyle.iMenuWidth
    property int iMaxHeight: 400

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
    font.family: IxuStyle.regularFontName
    font.pixelSize: IxuStyle.textSizeRegular

    background: Rectangle {
        color: IxuStyle.black32
        border.color: IxuStyle.strMenuBorderColor
        border.width: 1
    }
}
