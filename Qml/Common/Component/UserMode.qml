import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0

// The user-mode screen, shown over the main frame before tuning while no user mode was chosen: one card
// per mode of SettingsModel.applicationModeSwitchCompList (its picture lights up while hovered or chosen),
// and Proceed, which makes the chosen mode the user mode.
//   proceedButton (read-only)   the Proceed button
Rectangle {
    id: screen

    readonly property alias proceedButton: proceedButton

    color: IxuStyle.highlightColorDark

    // Nothing under the screen can be reached while it shows.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: panel
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 760)
        height: layout.implicitHeight + 64
        radius: 8
        color: IxuStyle.black24
        border.color: IxuStyle.borderIconRect
        border.width: 1

        Column {
            id: layout
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 24

            BaseText {
                objectName: "userModeTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Let’s choose an appropriate User Mode for you before you start tuning!")
                bBold: true
                iTextSize: IxuStyle.textSizeLarger
                wrapMode: Text.Wrap
            }

            Row {
                id: cards
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24
                Repeater {
                    model: SettingsModel.applicationModeSwitchCompList
                    delegate: BaseButton {
                        id: card
                        required property var modelData
                        readonly property bool bChosen: SettingsModel.iApplicationModeSelectedIndex
                                                        === modelData.iApplicationModeSwitchCompIndex
                        objectName: "userModeCard" + modelData.iApplicationModeSwitchCompIndex
                        width: (layout.width - cards.spacing) / 2
                        height: 220
                        displayText: modelData.strApplicationModeSwitchCompName
                        accessibleName: modelData.strApplicationModeSwitchCompName
                        onClicked: SettingsModel.iApplicationModeSelectedIndex = modelData.iApplicationModeSwitchCompIndex

                        background: Rectangle {
                            radius: 6
                            color: card.bChosen ? IxuStyle.black40 : (card.hovered ? IxuStyle.black32 : IxuStyle.black16)
                            border.width: card.bChosen ? 2 : 1
                            border.color: card.bChosen ? IxuStyle.ruby : IxuStyle.borderGrey
                        }
                        contentItem: Column {
                            topPadding: 24
                            spacing: 12
                            Image {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 64
                                height: 64
                                source: card.hovered || card.bChosen ? card.modelData.strApplicationModeSwitchCompSelectedIcon
                                                                     : card.modelData.strApplicationModeSwitchCompIcon
                            }
                            BaseText {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: card.modelData.strApplicationModeSwitchCompName
                                bBold: true
                                iTextSize: IxuStyle.textSize18
                            }
                            BaseText {
                                x: 16
                                width: parent.width - 32
                                horizontalAlignment: Text.AlignHCenter
                                text: card.modelData.strApplicationModeSwitchCompDescription
                                textColor: IxuStyle.settingsDescriptionTextColor
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: "qrc:/Img/info-icon.png"
                }
                BaseText {
                    objectName: "userModeFootnote"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("You can change this user mode setting anytime under Settings > Preferences")
                    textColor: IxuStyle.settingsDescriptionTextColor
                    iTextSize: IxuStyle.textSizeMedium
                }
            }

            StandardButton {
                id: proceedButton
                objectName: "proceedButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 160
                height: 36
                displayText: qsTr("Proceed")
                backgroundColor: IxuStyle.ruby
                onClicked: SettingsModel.signalBIsAppModeSet()
            }
        }
    }
}
