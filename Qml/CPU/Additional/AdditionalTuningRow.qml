import QtQuick
import IxuStyle 1.0
import "qrc:/Qml/Common/Component"

// A row of the additional tuning controls: the control's name (its description on hover), a "?" that says
// why while the control is locked, the control, and the value in force beside it.
//   strName, strToolTip, strLockedText ("" while the control is free), strInForce ("": not shown)
//   (content)            the control
Row {
    id: row

    property string strName: ""
    property string strToolTip: ""
    property string strLockedText: ""
    property string strInForce: ""
    default property alias control: holder.data

    spacing: 12

    Item {
        width: 220
        height: IxuStyle.iKeyControlHeight
        Row {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 6
            BaseText {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - (help.visible ? help.width + parent.spacing : 0))
                text: row.strName
                elide: Text.ElideRight
                HoverHandler {
                    id: nameHover
                }
                CustomToolTip {
                    text: row.strToolTip
                    bTriggered: nameHover.hovered && row.strToolTip !== "" && row.strToolTip !== row.strName
                }
            }
            HelpIcon {
                id: help
                objectName: "lockedHelp"
                anchors.verticalCenter: parent.verticalCenter
                strHelpText: row.strLockedText
                visible: row.strLockedText !== ""
            }
        }
    }
    Item {
        id: holder
        anchors.verticalCenter: parent.verticalCenter
        // Wide enough for a spin box with its unit, so the values in force line up.
        width: Math.max(childrenRect.width, IxuStyle.iSpinBoxWidth + 48)
        height: childrenRect.height
    }
    BaseText {
        objectName: "inForce"
        anchors.verticalCenter: parent.verticalCenter
        iTextSize: IxuStyle.textSizeSmall
        textColor: IxuStyle.settingsDescriptionTextColor
        text: row.strInForce !== "" ? qsTr("In force: %1").arg(row.strInForce) : ""
        visible: text !== ""
    }
}
