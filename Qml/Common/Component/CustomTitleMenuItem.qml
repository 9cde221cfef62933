import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0

// A heading inside a CustomMenu: grey semibold caption that cannot be chosen.
//   text, iItemHeight (IxuStyle.iMenuHeight)
MenuItem {
    id: item

    property int iItemHeight: IxuStyle.iMenuHeight

    enabled: false
    height: iItemHeight
    implicitHeight: iItemHeight
    implicitWidth: leftPadding + rightPadding + label.implicitWidth
    leftPadding: IxuStyle.iMenuPadding
    rightPadding: IxuStyle.iMenuPadding

    background: Rectangle {
        color: IxuStyle.black32
    }
    contentItem: BaseText {
        id: label
        text: item.text
        bBold: true
        iTextSize: IxuStyle.textSizeSmall
        textColor: IxuStyle.settingsDescriptionTextColor
        // A heading is greyed on purpose, not because it is disabled.
        color: textColor
    }
    indicator: null
    arrow: null
}
