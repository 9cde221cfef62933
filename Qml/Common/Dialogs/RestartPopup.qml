import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Component"

// "Apply & Save": the changes waiting to be applied, by hardware and group. Unticking a hardware row leaves
// its changes out; the primary button says whether a restart follows. It applies, or applies and then runs
// the stress test when the page's Apply & Test choice is set; both reach the controller queued.
ModalDialog {
    id: dialog
    objectName: "restartPopup"

    dialogTitle: qsTr("Apply & Save")
    fullscreenButtonVisible: true
    dialogWidth: 720
    iMaxContentHeight: 360
    dialogButtons: [QmlCompModel.bRestartReq ? qsTr("Apply Changes & Restart") : qsTr("Apply Changes"), qsTr("Cancel")]
    dialogMainButtonActive: QmlCompModel.bIsPopUpPrimaryButtonEnabled
    bShowAdditionalContent: QmlCompModel.bRestartReq
    additionalTextContent: qsTr("A restart is required to complete this process.")
    additionalTextIcon: "qrc:/Img/restart-icon.png"
    bShowWarning: QmlCompModel.bShowAlertSymbol
    warningText: qsTr("Hover the respective warning icons of each parameter for more details")

    onAboutToShow: bShowFullScreen = CommonModel.bApplyPopupMaximized
    onPopupFullscreenChanged: {
        QmlCompModel.bApplyPopupMaximized = bShowFullScreen
        CommonModel.bApplyPopupMaximized = bShowFullScreen
    }
    onModalDialogButtonClicked: index => {
        if (index === 0) {
            close()
            if (CommonModel.bApplyNTestButtonSelected)
                QmlCompModel.applyAndTestButtonClicked()
            else
                QmlCompModel.applyButtonClicked()
        } else {
            QmlCompModel.bRestartReq = false
        }
    }

    dialogContentHeader: Component {
        CustomDialogText {
            textType: IxuStyle.DialogTextType.PRIMARY
            text: qsTr("Summary")
        }
    }

    ChangeTreeView {
        width: parent ? parent.width : 0
        treeModel: QmlCompModel.applyDataModel
        bSelectable: true
    }
}
