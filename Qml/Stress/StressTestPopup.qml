import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Common/Component"
import "../Common/Dialogs"

// The stress run's question and answer, from the common model's texts: while a run goes, "Stop Stress
// Test" with Stop and Cancel; when it ended, its result with Ok. The first button goes to the controller;
// closing a one-button result counts as Ok, so the page goes back to tuning either way.
ModalDialog {
    id: dialog
    objectName: "stressTestPopup"

    dialogTitle: CommonModel.strStressTestPopUpHeaderMsg
    dialogWidth: 520
    dialogButtons: CommonModel.varListStressTestButtons
    onModalDialogButtonClicked: index => {
        const button = index === -1 && dialogButtons.length === 1 ? 0 : index
        if (button !== 0)
            return
        close()
        CommonModel.stressTestPopUpButtonClicked(0)
    }

    Row {
        width: parent ? parent.width : 0
        spacing: 16
        CustomDialogIcon {
            id: icon
            objectName: "stressResultIcon"
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            source: CommonModel.strPopUpIcon
            visible: source != ""
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (icon.visible ? icon.width + parent.spacing : 0)
            spacing: 8
            CustomDialogText {
                objectName: "stressSubHeader"
                width: parent.width
                textType: IxuStyle.DialogTextType.PRIMARY
                wrapMode: Text.Wrap
                text: CommonModel.strStressTestPopUpSubHeaderMsg
                visible: text !== ""
            }
            CustomDialogText {
                objectName: "stressMessage"
                width: parent.width
                wrapMode: Text.Wrap
                text: CommonModel.strStressTestPopUpMsg
            }
        }
    }
}
