import QtQuick
import IxuStyle 1.0

// The small "?" beside a caption that explains it on hover (tooltip at the pointer).
//   strHelpText     the explanation (may hold line breaks); bRichText for HTML
//   iIconSize       shown size (16)
BaseControl {
    id: control

    property string strHelpText: ""
    property bool bRichText: false
    property int iIconSize: 16

    strAutomationTooltip: strHelpText
    strAutomationFallback: "help"
    implicitWidth: iIconSize
    implicitHeight: iIconSize
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    contentItem: Image {
        source: "qrc:/Img/help-icon.png"
        sourceSize.width: control.iIconSize * 2
        fillMode: Image.PreserveAspectFit
        opacity: control.hovered || control.keyboardFocus ? IxuStyle.opacityDefault : 0.7
    }
    FocusFrame {
        shown: control.keyboardFocus
        iRadius: width / 2
    }
    CustomToolTip {
        text: control.strHelpText
        bRichText: control.bRichText
        bTriggered: control.hovered || control.keyboardFocus
        bAtMousePosition: control.hovered
        pointerX: hover.point.position.x
        pointerY: hover.point.position.y
    }
    HoverHandler {
        id: hover
    }
}
