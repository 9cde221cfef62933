import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import "../Component"

// A modal "please wait" pop-up: a turning indicator and a text, no header and no buttons. The page opens
// and closes it around the work.
//   busyIndicatorText
//   (and all of ModalDialog)
ModalDialog {
    id: dialog

    property string busyIndicatorText: ""

    showDialogHeader: false
    dialogWidth: 360

    Row {
        width: parent ? parent.width : 0
        spacing: 16
        BusyIndicator {
            id: indicator
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            running: dialog.visible
            contentItem: Item {
                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                    running: indicator.running
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 4
                    border.color: IxuStyle.darkGrey
                }
                Rectangle {
                    x: parent.width / 2 - 3
                    width: 6
                    height: 6
                    radius: 3
                    color: IxuStyle.ruby
                }
            }
        }
        CustomDialogText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - indicator.width - parent.spacing
            textType: IxuStyle.DialogTextType.PRIMARY
            text: dialog.busyIndicatorText
            wrapMode: Text.Wrap
        }
    }
}
