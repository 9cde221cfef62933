import QtQuick
import QtQuick.Layouts
import IxuStyle 1.0

// A grid of panels that shares its width equally between its columns: as many columns as fit panels of
// the minimum width (IxuStyle.getLayoutColumns), never more than it has visible children, and never fewer
// than one, so a narrow or empty grid still lays out.
//   iMaxColumns          the columns wanted (IxuStyle.getLayoutColumns(width)); set it to fix the number
//   columnSpacing, rowSpacing (16)
//   iVisibleChildren     (read-only)
GridLayout {
    id: grid

    property int iMaxColumns: IxuStyle.getLayoutColumns(width)
    readonly property int iVisibleChildren: {
        var shown = 0
        // A Repeater among the children makes panels but is none itself.
        for (var i = 0; i < children.length; ++i)
            if (children[i].visible && !(children[i] instanceof Repeater))
                ++shown
        return shown
    }
    readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns

    columns: Math.max(1, Math.min(iMaxColumns, iVisibleChildren))
    columnSpacing: 16
    rowSpacing: 16

    function shareWidth() {
        for (var i = 0; i < children.length; ++i) {
            children[i].Layout.fillWidth = true
            children[i].Layout.preferredWidth = cellWidth
            children[i].Layout.alignment = Qt.AlignTop
        }
    }
    onCellWidthChanged: shareWidth()
    onChildrenChanged: shareWidth()
    Component.onCompleted: shareWidth()
}
