import QtQuick
import IxuStyle 1.0

// A framed column inside a pop-up, for a group of values (e.g. the settings an apply will write).
//   (children)  the rows; iSpacing (8), iPadding (12)
Rectangle {
    id: box

    property int iSpacing: 8
    property int iPadding: 12
    default property alias content: column.data

    implicitWidth: 400
    implicitHeight: column.implicitHeight + 2 * iPadding
    radius: 4
    color: IxuStyle.black24
    border.width: 1
    border.color: IxuStyle.borderGrey

    Column {
        id: column
        x: box.iPadding
        y: box.iPadding
        width: parent.width - 2 * box.iPadding
        spacing: box.iSpacing
    }
}
