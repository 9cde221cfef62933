import QtQuick
import IxuStyle 1.0

// A read-out row: optional icon, the name on the left, the value and its unit on the right (256 by 32).
// Hovering shows "name: value unit". Panels of every area use it for the values they show.
//   strName, strValue, strUnit, strIcon (16)
//   valueColor (white), iValueTextSize (IxuStyle.textSizeRegular), bShowSeparator (a line under the row)
//   strToolTip               the hover text (by default "name: value unit")
Item {
    id: row

    property string strName: ""
    property string strValue: ""
    property string strUnit: ""
    property string strIcon: ""
    property color valueColor: IxuStyle.white
    property int iValueTextSize: IxuStyle.textSizeRegular
    property bool bShowSeparator: false
    property string strToolTip: strName + ": " + strValue + (strUnit !== "" ? " " + strUnit : "")

    implicitWidth: IxuStyle.iKeyControlWidth
    implicitHeight: IxuStyle.iKeyControlHeight
    Accessible.name: strToolTip

    Image {
        id: icon
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: row.strIcon
        fillMode: Image.PreserveAspectFit
        visible: row.strIcon !== ""
    }
    BaseText {
        id: name
        anchors.verticalCenter: parent.verticalCenter
        x: icon.visible ? icon.width + 8 : 0
        width: Math.max(0, parent.width - x - valueText.implicitWidth - 12)
        text: row.strName
        textColor: IxuStyle.settingsDescriptionTextColor
        elide: Text.ElideRight
    }
    BaseText {
        id: valueText
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        width: Math.min(implicitWidth, parent.width - name.x)
        horizontalAlignment: Text.AlignRight
        text: row.strValue + (row.strUnit !== "" ? " " + row.strUnit : "")
        iTextSize: row.iValueTextSize
        textColor: row.valueColor
        elide: Text.ElideLeft
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: IxuStyle.borderGrey
        visible: row.bShowSeparator
    }
    HoverHandler {
        id: hover
    }
    CustomToolTip {
        text: row.strToolTip
        bTriggered: hover.hovered
        bAtMousePosition: true
        pointerX: hover.point.position.x
        pointerY: hover.point.position.y
    }
}
