import QtQuick
import IxuStyle 1.0

// A read-out row: optional icon, the name on the left, the value and its unit on the right (256 by 32).
// Hovering shows "name: value unit". Panels of every area use it for the values they show; a live value
// that changes lays out its own text only, and the hover text is made only while it shows.
//   strName, strValue, strUnit, strIcon (16)
//   valueColor (white), iValueTextSize (IxuStyle.textSizeRegular), bShowSeparator (a line under the row)
//   strToolTip               the hover text ("": "name: value unit")
//   strToolTipNote           a line added to that text in brackets ("": none)
//   toolTipText()            the hover text as it shows
//   toolTip                  (read-only) its tooltip while the pointer is over the row, else null
//   bNameCut                 (read-only) the name is cut to fit
Item {
    id: row

    property string strName: ""
    property string strValue: ""
    property string strUnit: ""
    property string strIcon: ""
    property color valueColor: IxuStyle.white
    property int iValueTextSize: IxuStyle.textSizeRegular
    property bool bShowSeparator: false
    property string strToolTip: ""
    property string strToolTipNote: ""

    // The hover text's tooltip while the pointer is over the row, else null.
    readonly property var toolTip: tipLoader.item
    // Whether the name is cut to fit (the tooltip then holds it whole).
    readonly property bool bNameCut: name.truncated

    function toolTipText() {
        var text = strToolTip !== "" ? strToolTip : strName + ": " + strValue + (strUnit !== "" ? " " + strUnit : "")
        return strToolTipNote !== "" ? text + "\n(" + strToolTipNote + ")" : text
    }

    implicitWidth: IxuStyle.iKeyControlWidth
    implicitHeight: IxuStyle.iKeyControlHeight
    Accessible.name: strName
    Accessible.description: strValue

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
        // As wide as it needs while that fits: a value that changes its width does not lay the name out again.
        width: Math.min(implicitWidth, Math.max(0, parent.width - x - valueText.implicitWidth - valueText.anchors.rightMargin
                                                 - unitText.width - 12))
        text: row.strName
        textColor: IxuStyle.settingsDescriptionTextColor
        elide: Text.ElideRight
    }
    BaseText {
        id: unitText
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        visible: row.strUnit !== ""
        text: row.strUnit
        iTextSize: row.iValueTextSize
        textColor: row.valueColor
    }
    BaseText {
        id: valueText
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: unitText.left
        anchors.rightMargin: unitText.visible ? Math.round(row.iValueTextSize / 4) : 0
        width: Math.min(implicitWidth, Math.max(0, parent.width - name.x - unitText.width - anchors.rightMargin))
        horizontalAlignment: Text.AlignRight
        // Out of view (a page kept hidden, a panel closed) a live value lays nothing out; the row takes the
        // value it missed when it comes back into view.
        Binding on text {
            when: valueText.visible
            value: valueText.visible ? row.strValue : ""
            restoreMode: Binding.RestoreNone
        }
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
    Loader {
        id: tipLoader
        anchors.fill: parent
        active: hover.hovered
        sourceComponent: CustomToolTip {
            objectName: "keyValueToolTip"
            // Made by the loader, it is placed over the row as one declared in it would be.
            parent: row
            text: row.toolTipText()
            bTriggered: hover.hovered
            bAtMousePosition: true
            pointerX: hover.point.position.x
            pointerY: hover.point.position.y
        }
    }
}
