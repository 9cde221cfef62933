import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Common/Component"

// The strip that shows a stress run while it goes: what runs, how far it got, the time left, and Stop,
// which asks first. Once the run has ended by itself it says how it ended and how far it got; nothing
// counts or can be stopped then.
//   signal stopRequested()   Stop was pressed (the host opens the stress pop-up)
Rectangle {
    id: panel
    objectName: "stressTestPanel"

    signal stopRequested

    implicitHeight: 64
    color: IxuStyle.black32
    border.width: 1
    border.color: IxuStyle.borderGrey
    visible: CommonModel.bAppStateStressTest

    Image {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        source: "qrc:/Img/stress-test-icon.png"
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: stopButton.left
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Item {
            width: parent.width
            height: status.height
            BaseText {
                id: status
                objectName: "stressStatus"
                text: CommonModel.strStressTestStatus
                bBold: true
            }
            BaseText {
                objectName: "stressTimeRemaining"
                anchors.right: parent.right
                visible: !CommonModel.bStressTestEnded
                text: qsTr("Time remaining: %1").arg(CommonModel.strStressTestTimeRemaining)
                textColor: IxuStyle.lightGrey
            }
        }
        Row {
            width: parent.width
            spacing: 12
            Rectangle {
                id: track
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - percentage.width - parent.spacing
                height: 6
                radius: 3
                color: IxuStyle.black48
                Rectangle {
                    objectName: "stressProgress"
                    width: track.width * Math.max(0, Math.min(100, CommonModel.iStressTestPercentageCompletion)) / 100
                    height: parent.height
                    radius: parent.radius
                    gradient: CustomGradient {
                        orientation: Gradient.Horizontal
                    }
                }
            }
            BaseText {
                id: percentage
                objectName: "stressPercentage"
                width: 44
                horizontalAlignment: Text.AlignRight
                text: CommonModel.iStressTestPercentageCompletion + " %"
            }
        }
    }
    StandardButton {
        id: stopButton
        objectName: "stressStopButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        height: 32
        displayText: qsTr("Stop")
        backgroundColor: IxuStyle.ruby
        visible: !CommonModel.bStressTestEnded
        onClicked: panel.stopRequested()
    }
}
