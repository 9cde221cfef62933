import QtQuick
import IxuStyle 1.0
import "../Animation"

// An on/off toggle: a rounded track (accent colour, or the accent gradient, while on) with a knob.
//   checked            on
//   bAutoToggle        a click flips `checked` itself (true); false leaves it to the page, which writes
//                      its model in onClicked and binds `checked` to it
//   accentColor        track colour while on (IxuStyle.ruby); bGradient for the accent gradient
//   iTrackWidth (40), iTrackHeight (20)
//   signals pressed(), released(), clicked(); and the BaseControl conventions
BaseControl {
    id: toggle

    property bool checked: false
    property bool bAutoToggle: true
    property color accentColor: IxuStyle.ruby
    property bool bGradient: false
    property int iTrackWidth: 40
    property int iTrackHeight: 20

    signal pressed
    signal released
    signal clicked

    function activate() {
        controlTouched()
        if (bAutoToggle)
            checked = !checked
        clicked()
    }

    strAutomationFallback: "toggle"
    focusPolicy: Qt.StrongFocus
    implicitWidth: iTrackWidth
    implicitHeight: iTrackHeight
    opacity: enabled ? 1.0 : IxuStyle.opacityNormal
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked

    Keys.onSpacePressed: activate()

    contentItem: Item {
        Rectangle {
            id: track
            anchors.centerIn: parent
            width: toggle.iTrackWidth
            height: toggle.iTrackHeight
            radius: height / 2
            color: toggle.checked ? toggle.accentColor : IxuStyle.black48
            gradient: toggle.checked && toggle.bGradient ? accent : undefined
            border.width: toggle.checked ? 0 : 1
            border.color: IxuStyle.darkGrey96
            CustomGradient {
                id: accent
            }
            Rectangle {
                id: knob
                anchors.verticalCenter: parent.verticalCenter
                x: toggle.checked ? parent.width - width - 3 : 3
                width: parent.height - 6
                height: width
                radius: width / 2
                color: toggle.checked ? IxuStyle.white : IxuStyle.lightGrey
                Behavior on x {
                    QuickNumberAnimation {}
                }
            }
            FocusFrame {
                shown: toggle.keyboardFocus
                iRadius: track.radius
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        onPressed: {
            toggle.takeFocusOnPress()
            toggle.pressed()
        }
        onReleased: toggle.released()
        onClicked: toggle.activate()
    }
}
