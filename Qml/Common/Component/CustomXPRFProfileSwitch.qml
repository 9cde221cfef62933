import QtQuick
import IxuStyle 1.0

// The memory-profile selector: a caption and one option per profile of a switch list, with the on-the-fly
// profile's activation button beside it, and, while the loaded profile's values were changed, the
// profile's name with ":Modified" and an "M" button that puts them back.
//   strCaption ("Profile")
//   switchListModel          the profiles: names, tooltips and visibility of a SwitchListModel
//   iSelectedIndex           the chosen profile (the page binds it; the control does not change it itself)
//   bShowActivateButton, strActivateButtonText   the on-the-fly button
//   bShowModified, strLoadedProfile              the modified note
//   signals profileChosen(int index) (a user's choice), activateClicked(), revertClicked(), controlTouched()
Column {
    id: control

    property string strCaption: qsTr("Profile")
    property var switchListModel: null
    property int iSelectedIndex: 0
    property bool bShowActivateButton: false
    property string strActivateButtonText: ""
    property bool bShowModified: false
    property string strLoadedProfile: ""

    signal profileChosen(int index)
    signal activateClicked
    signal revertClicked
    signal controlTouched

    spacing: 8

    Row {
        width: parent.width
        spacing: 12

        CustomSwitchControl {
            id: profiles
            objectName: "xprfProfileSwitch"
            width: parent.width - (activate.visible ? activate.width + parent.spacing : 0)
            strModeCaption: control.strCaption
            iOptionCount: control.switchListModel ? control.switchListModel.listStrSwitchCompName.length : 0
            listOptionText: control.switchListModel ? control.switchListModel.listStrSwitchCompName : []
            listOptionTooltip: control.switchListModel ? control.switchListModel.listStrSwitchToolTip : []
            listOptionVisible: control.switchListModel ? control.switchListModel.listBSwitchVisible : []
            vValue: control.iSelectedIndex
            bAutoSelect: false
            onValueChanged: index => control.profileChosen(index)
            onControlTouched: control.controlTouched()
        }
        StandardButton {
            id: activate
            objectName: "xprfActivateButton"
            anchors.verticalCenter: profiles.verticalCenter
            visible: control.bShowActivateButton
            displayText: control.strActivateButtonText
            backgroundColor: IxuStyle.ruby
            onClicked: {
                control.controlTouched()
                control.activateClicked()
            }
        }
    }

    Row {
        objectName: "xprfModifiedNote"
        spacing: 8
        visible: control.bShowModified
        BaseText {
            anchors.verticalCenter: parent.verticalCenter
            text: control.strLoadedProfile + qsTr(":Modified")
            textColor: IxuStyle.yellow
            iTextSize: IxuStyle.textSizeSmall
        }
        StandardButton {
            objectName: "xprfRevertButton"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 28
            implicitHeight: 20
            iTextPadding: 4
            displayText: qsTr("M")
            bBold: true
            backgroundColor: IxuStyle.yellow
            textColor: IxuStyle.black
            strToolTipText: qsTr("Revert To Previous loaded values")
            accessibleName: strToolTipText
            onClicked: {
                control.controlTouched()
                control.revertClicked()
            }
        }
    }
}
