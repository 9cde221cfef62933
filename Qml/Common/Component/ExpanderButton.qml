import QtQuick
import IxuStyle 1.0

// A section header that shows or hides the item it governs (its frameContent), with a chevron.
//   displayText         the heading
//   bExpanded           the section is open (true)
//   bAutoToggle         a click flips bExpanded itself (true); false leaves it to the page, which binds it
//   frameContent        the item shown only while expanded (null: none)
//   signal expandToggled(bool expanded)   the state the user asked for
//   (all of BaseButton)
BaseButton {
    id: button

    property bool bExpanded: true
    property bool bAutoToggle: true
    property Item frameContent: null

    signal expandToggled(bool expanded)

    implicitWidth: 300
    implicitHeight: IxuStyle.componentDetailsBarHeight
    strAutomationFallback: "expander"
    onClicked: {
        var expanded = !bExpanded
        if (bAutoToggle)
            bExpanded = expanded
        expandToggled(expanded)
    }

    Binding {
        target: button.frameContent
        property: "visible"
        value: button.bExpanded
        when: button.frameContent !== null
    }

    background: Rectangle {
        color: button.hovered ? IxuStyle.black45 : IxuStyle.black40
        FocusFrame {
            shown: button.keyboardFocus
        }
    }
    contentItem: Item {
        BaseText {
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 16 - 40
            text: button.displayText
            bBold: true
            elide: Text.ElideRight
        }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 16
            width: 16
            height: 12
            source: button.bExpanded ? "qrc:/Img/chevron-up.png" : "qrc:/Img/chevron-down.png"
            fillMode: Image.PreserveAspectFit
        }
    }
}
