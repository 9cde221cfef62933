import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0

// A thin line between groups of a CustomMenu.
MenuSeparator {
    topPadding: 2
    bottomPadding: 2
    contentItem: Rectangle {
        implicitWidth: IxuStyle.iMenuWidth
        implicitHeight: 1
        color: IxuStyle.borderGrey
    }
}
