import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Common/Component"
import "../Common/Dialogs"

// Import a profile file, or export the values on view (the loaded profile's, or the Workspace's) to a
// folder. The user browses for the file or folder, sees the values as a tree and unticks what to leave
// out. An imported profile takes the file's name, so a file whose name is not a valid profile name or is
// taken already is refused before it is read. Closing the dialog forgets everything it showed.
//   bImport              import (true) or export
//   strFilePath          the chosen file (import) or folder (export) as a local path
//   strExportFilePath    where the export goes: the folder, the loaded profile's name or "Workspace", ".json"
//   strMessage           why Import/Export cannot be pressed ("" when nothing stands in the way)
//   fileDialog, folderDialog, descriptionField, treeView   its parts
//   openImport(), openExport()
//   chooseFile(url), chooseFolder(url)   what the file and folder dialogs do when the user picks one
ModalDialog {
    id: dialog
    objectName: "importExportDialog"

    property bool bImport: true
    property string strFilePath: ""
    property string strNameMessage: ""
    readonly property string strExportName: CommonModel.bIsProfilePageSelected && CommonModel.strProfileLoaded !== ""
                                            ? CommonModel.strProfileLoaded : "Workspace"
    readonly property string strExportFilePath: strFilePath === "" ? "" : strFilePath + "/" + strExportName + ".json"
    readonly property string strMessage: {
        if (bImport && CommonModel.bMaxProfileLimitReached)
            return qsTr("You have reached the maximum number of profiles allowed. Please delete an existing profile before importing a new one.")
        if (strNameMessage !== "")
            return strNameMessage
        if (bImport && ImportExportModel.bIsImportFileError)
            return qsTr("The profile you are trying to import is incompatible and cannot be imported.")
        return ""
    }
    readonly property alias fileDialog: fileDialog
    readonly property alias folderDialog: folderDialog
    readonly property alias descriptionField: descriptionField
    readonly property alias treeView: treeView

    // A file dialog's URL as the path the user knows.
    function localPath(url) {
        const text = url.toString()
        return text.startsWith("file://") ? decodeURIComponent(text.substring(7)) : text
    }
    function openImport() {
        bImport = true
        open()
    }
    function openExport() {
        bImport = false
        open()
        CommonModel.profileExportClicked()
        ImportExportModel.strFileDescription = CommonModel.bIsProfilePageSelected ? CommonModel.strProfileDescription : ""
    }
    function chooseFile(url) {
        const path = localPath(url)
        ImportExportModel.clearImportExportModel()
        strFilePath = path
        if (!CommonModel.isImportProfileNameValid(path))
            strNameMessage = qsTr("Special Characters are not allowed in profile name. Please enter a valid profile name.")
        else if (CommonModel.isImportProfileExists(path))
            strNameMessage = qsTr("Profile with same name already exist. Cannot Import selected file")
        else
            strNameMessage = ""
        if (strNameMessage === "")
            CommonModel.profileImportFileSelected(path)
        // After the read, which starts the pop-up's fields afresh.
        ImportExportModel.strFileLocation = path
    }
    function chooseFolder(url) {
        strFilePath = localPath(url)
        ImportExportModel.strFileLocation = strFilePath
    }

    dialogTitle: bImport ? qsTr("Import Profile") : qsTr("Export Profile")
    dialogWidth: 680
    iMaxContentHeight: 420
    fullscreenButtonVisible: true
    dialogButtons: [bImport ? qsTr("Import") : qsTr("Export"), qsTr("Cancel")]
    dialogMainButtonActive: ImportExportModel.bIsPopUpPrimaryButtonEnabled && strFilePath !== "" && strMessage === ""
    bShowWarning: strMessage !== ""
    warningText: strMessage
    onModalDialogButtonClicked: index => {
        if (index !== 0 || !dialogMainButtonActive)
            return
        // The controller prunes the values to the ticks before the dialog forgets them.
        if (bImport)
            CommonModel.importButtonClicked(strFilePath, descriptionField.text)
        else
            CommonModel.exportButtonClicked(strExportFilePath, descriptionField.text)
        close()
    }
    onClosed: {
        ImportExportModel.clearImportExportData()
        strFilePath = ""
        strNameMessage = ""
        bShowFullScreen = false
    }

    FileDialog {
        id: fileDialog
        title: qsTr("Import Profile")
        nameFilters: [qsTr("Profile files (*.json)")]
        onAccepted: dialog.chooseFile(selectedFile)
    }
    FolderDialog {
        id: folderDialog
        title: qsTr("Export Profile")
        onAccepted: dialog.chooseFolder(selectedFolder)
    }

    CustomDialogText {
        text: qsTr("File Location")
    }
    Row {
        width: parent ? parent.width : 0
        spacing: 8
        CustomTextField {
            id: locationField
            objectName: "fileLocationField"
            width: parent.width - browseButton.width - parent.spacing
            readOnly: true
            text: dialog.bImport ? dialog.strFilePath : dialog.strExportFilePath
            placeholderText: dialog.bImport ? qsTr("Browse File To be Imported")
                                            : qsTr("Browse Directory where profile has to be exported")
            accessibleName: qsTr("File Location")
        }
        StandardButton {
            id: browseButton
            objectName: "browseButton"
            height: locationField.height
            displayText: qsTr("Browse...")
            onClicked: dialog.bImport ? fileDialog.open() : folderDialog.open()
        }
    }
    CustomDialogText {
        objectName: "noFileText"
        iTextSize: IxuStyle.textSizeSmall
        text: qsTr("No File Selected")
        visible: dialog.strFilePath === ""
    }
    CustomDialogText {
        text: qsTr("Description")
    }
    CustomTextArea {
        id: descriptionField
        objectName: "fileDescriptionField"
        width: parent ? parent.width : 0
        iMaxLength: CommonModel.iProfileDescriptionMaxLength
        placeholderText: qsTr("Enter some text to describe this profile...")
        accessibleName: qsTr("Description")
        text: ImportExportModel.strFileDescription
        onTextChanged: if (text !== ImportExportModel.strFileDescription) ImportExportModel.strFileDescription = text
    }
    ImportExportTreeView {
        id: treeView
        objectName: "importExportTree"
        width: parent ? parent.width : 0
        treeModel: ImportExportModel.importExportHardwareModel
    }
}
