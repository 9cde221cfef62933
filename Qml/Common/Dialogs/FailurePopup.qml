import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Component"

// The changes an apply could not write. When the apply was to end in a restart, the user restarts anyway
// or cancels the rest of the apply (which forgets what was to be re-applied after the restart).
ModalDialog {
    id: dialog
    objectName: "failurePopup"

    readonly property bool bRestart: QmlCompModel.bRestartReq
    readonly property string strHeader: bRestart
                                        ? qsTr("The restart was interrupted.\nThe following tuning settings could not be applied:")
                                        : qsTr("The following tuning settings could not be applied:")

    dialogTitle: qsTr("Error")
    dialogWidth: 640
    closeButtonVisible: !bRestart
    dialogButtons: bRestart ? [qsTr("Restart Anyway"), qsTr("Cancel")] : [qsTr("Ok")]
    bShowAdditionalContent: bRestart
    additionalTextContent: qsTr("Note: Cancelling this will cancel further apply process.")

    onModalDialogButtonClicked: index => {
        if (!bRestart) {
            close()
            return
        }
        if (index === 0) {
            close()
            CommonModel.proceedToWarmReset()
        } else if (index === 1) {
            CommonModel.failureRestartCancelled()
            QmlCompModel.clearApplyDataModel()
        }
    }

    dialogContentHeader: Component {
        CustomDialogText {
            objectName: "failureHeader"
            textType: IxuStyle.DialogTextType.PRIMARY
            wrapMode: Text.Wrap
            text: dialog.strHeader
        }
    }

    ChangeTreeView {
        width: parent ? parent.width : 0
        treeModel: QmlCompModel.applyDataModel
        bShowMarks: false
    }
}
