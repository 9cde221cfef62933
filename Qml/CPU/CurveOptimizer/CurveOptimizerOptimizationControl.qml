import QtQuick
import IxuStyle 1.0
import "../../Common/Component"

// The panel of a curve optimizer run in progress (automatic or a validation): which one, how far it has
// come, the time left and the button that asks to stop it.
//   coModel          the CpuCurveOptimizerModel
//   signal stopClicked()   the "Stop" button
Column {
    id: control

    property var coModel: null

    signal stopClicked

    readonly property int iPercent: coModel ? Math.max(0, Math.min(100, coModel.iCpuCurveOptimizerPercentageCompletion)) : 0

    spacing: 12

    BaseText {
        objectName: "coRunningTitle"
        width: control.width
        bBold: true
        iTextSize: IxuStyle.textSize16
        text: control.coModel ? control.coModel.strCurrentRunningCurveOptimizerMethod + " : "
                                + control.coModel.strCurrentRunningCurveOptimizerMode : ""
        elide: Text.ElideRight
    }

    Row {
        width: control.width
        spacing: 16
        Rectangle {
            id: track
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - percentText.width - stopButton.width - 2 * parent.spacing
            height: 8
            radius: 4
            color: IxuStyle.black48
            Rectangle {
                objectName: "coProgressBar"
                width: track.width * control.iPercent / 100
                height: parent.height
                radius: parent.radius
                color: IxuStyle.ruby
            }
        }
        BaseText {
            id: percentText
            objectName: "coProgressText"
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            horizontalAlignment: Text.AlignRight
            text: control.iPercent + "%"
        }
        StandardButton {
            id: stopButton
            objectName: "coStopButton"
            anchors.verticalCenter: parent.verticalCenter
            displayText: qsTr("Stop")
            backgroundColor: IxuStyle.ruby
            onClicked: control.stopClicked()
        }
    }

    Row {
        spacing: 8
        BaseText {
            text: qsTr("ETA")
            textColor: IxuStyle.lightGrey
        }
        BaseText {
            objectName: "coTimeRemaining"
            text: control.coModel ? control.coModel.strCpuCurveOptimizerTimeRemaining : ""
        }
    }
}
