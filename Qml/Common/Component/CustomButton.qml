import QtQuick
import IxuStyle 1.0

// An icon and/or caption button with a glow on hover, for page actions. It acts on release; with
// bEnableMousePressHold, holding it down repeats the action.
//   strIcon (shown 25), iIconSize, strRightIcon, strCaption
//   strTooltip             tooltip (the caption by default)
//   bOnlyImageOnButton, bOnlyTextOnButton   show only the icon or only the caption
//   backgroundColor, hoverColor, foregroundColor (caption), focusColor (keyboard-focus frame)
//   dGlowSpread (0.2), iButtonMargin (16, left and right), iRadius (4), bGradientButton
//   bEnableMousePressHold, iPressHoldInterval (ms between repeats, 150)
//   bButtonEnabled          usable (true)
//   bHideCaptionIfTooLong   drop the caption (icon and tooltip stay) when it does not fit
//   signals buttonReleased(), buttonAreaEntered(); and the BaseControl conventions
BaseControl {
    id: control

    property string strIcon: ""
    property int iIconSize: 25
    property string strRightIcon: ""
    property string strCaption: ""
    property string strTooltip: strCaption
    property bool bOnlyImageOnButton: false
    property bool bOnlyTextOnButton: false
    property color backgroundColor: IxuStyle.black40
    property color hoverColor: IxuStyle.black53
    property color foregroundColor: IxuStyle.white
    property color focusColor: IxuStyle.white
    property real dGlowSpread: 0.2
    property int iButtonMargin: 16
    property int iRadius: 4
    property bool bGradientButton: false
    property bool bEnableMousePressHold: false
    property int iPressHoldInterval: 150
    property bool bButtonEnabled: true
    property bool bHideCaptionIfTooLong: false

    readonly property bool bHovered: area.containsMouse
    readonly property bool bShowIcon: strIcon !== "" && !bOnlyTextOnButton
    readonly property real iconRoom: bShowIcon ? iIconSize : 0
    readonly property real rightIconRoom: strRightIcon !== "" ? 16 + 8 : 0
    readonly property bool bCaptionFits: caption.implicitWidth <= width - 2 * iButtonMargin - iconRoom - rightIconRoom
                                         - (bShowIcon ? 8 : 0)
    readonly property bool bShowCaption: strCaption !== "" && !bOnlyImageOnButton
                                         && !(bHideCaptionIfTooLong && !bCaptionFits)

    signal buttonReleased
    signal buttonAreaEntered

    strAutomationName: strCaption
    strAutomationTooltip: strTooltip
    strAutomationFallback: "button"
    enabled: bButtonEnabled
    focusPolicy: Qt.StrongFocus
    implicitHeight: IxuStyle.iMenuControlSize
    implicitWidth: 2 * iButtonMargin + iconRoom + rightIconRoom
                   + (strCaption !== "" && !bOnlyImageOnButton ? caption.implicitWidth + (bShowIcon ? 8 : 0) : 0)
    opacity: enabled ? 1.0 : IxuStyle.opacityNormal

    Keys.onSpacePressed: buttonReleased()
    Keys.onReturnPressed: buttonReleased()
    Keys.onEnterPressed: buttonReleased()

    background: Item {
        BorderGlow {
            anchors.fill: parent
            iRadius: control.iRadius
            dSpread: control.dGlowSpread
            visible: control.bHovered && control.enabled
        }
        ButtonBackground {
            anchors.fill: parent
            baseColor: control.backgroundColor
            hoverColor: control.hoverColor
            bGradient: control.bGradientButton
            bHovered: control.bHovered
            bPressed: area.pressed
            radius: control.iRadius
        }
        Rectangle {
            anchors.fill: parent
            radius: control.iRadius
            color: "transparent"
            border.color: control.focusColor
            visible: control.keyboardFocus
        }
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: control.iIconSize
                height: control.iIconSize
                source: control.strIcon
                fillMode: Image.PreserveAspectFit
                visible: control.bShowIcon
            }
            BaseText {
                id: caption
                anchors.verticalCenter: parent.verticalCenter
                text: control.strCaption
                textColor: control.foregroundColor
                visible: control.bShowCaption
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: control.strRightIcon
                fillMode: Image.PreserveAspectFit
                visible: control.strRightIcon !== ""
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onEntered: control.buttonAreaEntered()
        onPressed: {
            control.takeFocusOnPress()
            control.controlTouched()
            if (control.bEnableMousePressHold)
                repeat.start()
        }
        onReleased: {
            var wasRepeating = repeat.running
            repeat.stop()
            if (containsMouse || wasRepeating)
                control.buttonReleased()
        }
        onCanceled: repeat.stop()
    }
    Timer {
        id: repeat
        interval: control.iPressHoldInterval
        repeat: true
        onTriggered: control.buttonReleased()
    }
    CustomToolTip {
        text: control.strTooltip
        bTriggered: control.bHovered && (control.strCaption === "" || !control.bShowCaption
                                         || control.strTooltip !== control.strCaption)
        bAtMousePosition: true
        pointerX: area.mouseX
        pointerY: area.mouseY
    }
}
