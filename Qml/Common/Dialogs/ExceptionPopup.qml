import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Component"

// The changes that broke a rule, each with its rule's message; nothing was applied.
ModalDialog {
    id: dialog
    objectName: "exceptionPopup"

    dialogTitle: qsTr("Exception")
    dialogWidth: 640
    dialogButtons: [qsTr("Ok")]
    onModalDialogButtonClicked: close()

    dialogContentHeader: Component {
        CustomDialogText {
            objectName: "exceptionHeader"
            textType: IxuStyle.DialogTextType.PRIMARY
            wrapMode: Text.Wrap
            text: qsTr("Due to the below exception following tuning settings could not be applied ")
        }
    }

    ChangeTreeView {
        width: parent ? parent.width : 0
        treeModel: QmlCompModel.applyDataModel
        bExceptionsOnly: true
        bShowMarks: false
    }
}
