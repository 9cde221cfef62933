import QtQuick
import IxuStyle 1.0

// A selectable picture card with a title under the picture (a choice among modes or presets); the chosen
// one glows.
//   strImage, iImageSize (64), strTitle, strToolTip, bSelected
//   signal clicked(); and the BaseControl conventions
BaseControl {
    id: card

    property string strImage: ""
    property int iImageSize: 64
    property string strTitle: ""
    property string strToolTip: ""
    property bool bSelected: false

    signal clicked

    strAutomationName: strTitle
    strAutomationTooltip: strToolTip
    strAutomationFallback: "imagebutton"
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitWidth: Math.max(iImageSize + 48, caption.implicitWidth + 24)
    implicitHeight: iImageSize + 64
    Accessible.role: Accessible.Button
    Keys.onSpacePressed: {
        controlTouched()
        clicked()
    }

    background: Item {
        BorderGlow {
            anchors.fill: parent
            visible: card.bSelected
        }
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: card.bSelected ? IxuStyle.black48 : (card.hovered ? IxuStyle.black40 : IxuStyle.black32)
            border.width: 1
            border.color: card.bSelected ? IxuStyle.ruby : IxuStyle.borderGrey
        }
        FocusFrame {
            shown: card.keyboardFocus
            iRadius: 4
        }
    }
    contentItem: Column {
        topPadding: 16
        spacing: 12
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: card.iImageSize
            height: card.iImageSize
            source: card.strImage
            fillMode: Image.PreserveAspectFit
        }
        BaseText {
            id: caption
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, card.width - 16)
            text: card.strTitle
            textColor: card.bSelected ? IxuStyle.white : IxuStyle.lightGrey
            elide: Text.ElideRight
        }
    }
    MouseArea {
        anchors.fill: parent
        onPressed: card.takeFocusOnPress()
        onClicked: {
            card.controlTouched()
            card.clicked()
        }
    }
    CustomToolTip {
        text: card.strToolTip
        bTriggered: card.hovered
    }
}
