import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import IXUMemoryModel 1.0
import "../Common/Component"

// The top of both RAM card pages: what the page shows ("Current State", "Stress Test" or the profile's
// name), the card's title with the installed memory, the warning that the card does not fit a loaded
// profile (with its toggle and its banner), and on the right whatever the page declares inside.
//   strCaption     the line above the title
//   card           the selected hardware card (HardwareData), or null
Column {
    id: header

    property string strCaption: ""
    property var card: null
    default property alias trailing: trailingRow.data

    spacing: 8

    // Shows or hides the card's warning; the choice is kept for the card, so it holds at the next start.
    function showWarning(bShow) {
        header.card.bShowHardwareNotCompatible = bShow
        CommonModel.updateHardwareCompatibleWarningPreference()
    }

    BaseText {
        objectName: "memoryPageCaption"
        text: header.strCaption
        textColor: IxuStyle.settingsDescriptionTextColor
        iTextSize: IxuStyle.textSizeRegular
    }

    Item {
        width: parent.width
        height: Math.max(titleColumn.implicitHeight, trailingRow.implicitHeight)

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Column {
                id: titleColumn
                anchors.verticalCenter: parent.verticalCenter
                BaseText {
                    text: qsTr("RAM")
                    bBold: true
                    iTextSize: IxuStyle.textSizeLarge
                }
                BaseText {
                    objectName: "memoryDescription"
                    text: MemoryModel.getTitleString()
                    textColor: IxuStyle.lightGrey
                    visible: text !== ""
                }
            }
            IconButton {
                objectName: "memoryCompatibilityToggle"
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                iIconSize: 24
                strIcon: "qrc:/Img/warning-icon-yellow.png"
                visible: !!header.card && !header.card.bIsHardwareCompatible
                strToolTipText: header.card && header.card.bShowHardwareNotCompatible ? qsTr("Hide Warning Message")
                                                                                      : qsTr("Show Warning Message")
                onClicked: header.showWarning(!header.card.bShowHardwareNotCompatible)
            }
        }
        Row {
            id: trailingRow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16
        }
    }

    Rectangle {
        objectName: "memoryCompatibilityBanner"
        width: parent.width
        height: 32
        radius: 3
        color: IxuStyle.black32
        border.color: IxuStyle.ruby
        visible: !!header.card && header.card.bShowHardwareNotCompatible
        BaseText {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            width: parent.width - x - closeBanner.width - 16
            elide: Text.ElideRight
            text: header.card ? header.card.strHardwareNotCompatible : ""
        }
        IconButton {
            id: closeBanner
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.rightMargin: 4
            width: 24
            height: 24
            strIcon: "qrc:/Img/exit-icon.png"
            strToolTipText: qsTr("Close")
            onClicked: header.showWarning(false)
        }
    }
}
