import QtQuick
import QtQuick.Controls.Basic
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Common/Component"
import "../Common/Dialogs"

// The profile name and description dialog: a new profile (from the values in force or from stock), a new
// name or description for a profile, a duplicate, or the Workspace saved as a profile, new or in place of
// an existing one. It proposes the first free default name; a name takes at most 40 letters, digits,
// underscores and blanks. While the name is blank, taken (an edit may keep its own) or the list is full, it
// says so and offers no confirmation; replacing an existing profile needs no new name, so it stays open
// with a full list. The profile to be replaced keeps its description unless the person types another: each
// target chosen shows its own until something is typed, and a description typed stays with every target.
//   iMode                  ProfileDialog.Mode.New, Edit, Duplicate or SaveAs (set by openFor)
//   strSourceName          the profile edited or duplicated ("" duplicates the values in force)
//   bOverwrite             SaveAs only: replace the profile at iOverwriteIndex instead of making one
//   nameField, descriptionField, methodChoice, targetChoice, overwriteList   its parts; iMethod: 0 values
//                          in force, 1 stock
//   strMessage (read-only) why the name cannot be taken, "" when it can
//   openFor(mode, sourceName, description)      fills the fields and opens
ModalDialog {
    id: dialog
    objectName: "profileDialog"

    enum Mode {
        New,
        Edit,
        Duplicate,
        SaveAs
    }

    property int iMode: ProfileDialog.Mode.New
    property string strSourceName: ""
    property int iMethod: 0
    property bool bOverwrite: false
    property int iOverwriteIndex: 0
    // Whether the person edited the description since the dialog opened, and what it opened with.
    property bool bDescriptionTyped: false
    property string strOpenedDescription: ""
    property bool bFillingDescription: false
    readonly property alias nameField: nameField
    readonly property alias descriptionField: descriptionField
    readonly property alias methodChoice: methodChoice
    readonly property alias targetChoice: targetChoice
    readonly property alias overwriteList: overwriteList
    readonly property bool bOverwrites: iMode === ProfileDialog.Mode.SaveAs && bOverwrite
    readonly property bool bCreates: iMode !== ProfileDialog.Mode.Edit && !bOverwrites
    readonly property var profileNames: CommonModel.listProfileModel.map(profile => profile.strProfileName)
    readonly property string strMessage: {
        if (bOverwrites)
            return ""
        if (bCreates && CommonModel.bMaxProfileLimitReached)
            return qsTr("You have already created the maximum number of profiles allowed. Please delete an existing profile if you wish to create a new one.")
        const name = nameField.text.trim()
        if (name === "")
            return qsTr("Profile name cannot be empty. Please enter a valid profile name.")
        const ownName = !bCreates && name.toLowerCase() === strSourceName.toLowerCase()
        if (!ownName && CommonModel.isProfileNameRepeated(name))
            return qsTr("A profile with same name already exists. Please choose a different name for your new profile.")
        return ""
    }

    function openFor(mode, sourceName, description) {
        iMode = mode
        strSourceName = sourceName
        iMethod = 0
        bOverwrite = false
        iOverwriteIndex = Math.max(0, CommonModel.iIndexProfileLoaded)
        nameField.text = mode === ProfileDialog.Mode.Edit ? sourceName : CommonModel.strNewProfileName
        strOpenedDescription = description
        fillDescription(description)
        bDescriptionTyped = false
        open()
        nameField.forceActiveFocus()
        nameField.selectAll()
    }
    // The description box filled by the dialog, not typed.
    function fillDescription(text) {
        bFillingDescription = true
        descriptionField.text = text
        bFillingDescription = false
    }
    // The profile to replace: its saved description shows, unless the person typed one, which stays.
    function chooseOverwriteTarget(index) {
        iOverwriteIndex = index
        if (!bDescriptionTyped && profileNames[index] !== undefined)
            fillDescription(CommonModel.storedProfileDescription(profileNames[index]))
    }
    // A new profile again: the description it opened with, unless the person typed one.
    function chooseNewTarget() {
        bOverwrite = false
        if (!bDescriptionTyped)
            fillDescription(strOpenedDescription)
    }
    function confirm() {
        const name = nameField.text.trim()
        const description = descriptionField.text
        switch (iMode) {
        case ProfileDialog.Mode.New:
            CommonModel.createProfile(name, description, iMethod)
            break
        case ProfileDialog.Mode.Edit:
            CommonModel.renameProfile(strSourceName, name, description)
            break
        case ProfileDialog.Mode.Duplicate:
            CommonModel.duplicateProfile(strSourceName, name, description)
            break
        default:
            if (bOverwrite)
                CommonModel.overwriteProfile(iOverwriteIndex, description)
            else
                CommonModel.saveAsANewProfile(name, description)
            break
        }
    }

    dialogTitle: bOverwrites ? qsTr("Replace Profile")
                             : [qsTr("Create New Profile"), qsTr("Edit Profile"), qsTr("Duplicate Profile"),
                                qsTr("Save As New Profile")][iMode]
    dialogWidth: 520
    dialogButtons: [iMode === ProfileDialog.Mode.Edit || bOverwrites
                    ? qsTr("Save") : (iMode === ProfileDialog.Mode.Duplicate ? qsTr("Duplicate") : qsTr("Create")),
        qsTr("Cancel")]
    dialogMainButtonActive: strMessage === ""
    bShowWarning: strMessage !== ""
    warningText: strMessage
    onModalDialogButtonClicked: index => {
        if (index === 0 && strMessage === "") {
            close()
            confirm()
        }
    }
    onEnterKeyPressed: if (dialogMainButtonActive && !descriptionField.activeFocus) clickButton(0)

    Row {
        id: targetChoice
        objectName: "profileTargetChoice"
        spacing: 24
        visible: dialog.iMode === ProfileDialog.Mode.SaveAs && CommonModel.bIsProfileModelNotEmpty
        CustomRadioButton {
            objectName: "targetNew"
            iIndex: 0
            text: qsTr("New Profile")
            checked: !dialog.bOverwrite
            onToggled: dialog.chooseNewTarget()
        }
        CustomRadioButton {
            objectName: "targetExisting"
            iIndex: 1
            text: qsTr("Replace Existing Profile")
            checked: dialog.bOverwrite
            onToggled: {
                dialog.bOverwrite = true
                dialog.chooseOverwriteTarget(dialog.iOverwriteIndex)
            }
        }
    }
    CustomDialogText {
        text: qsTr("Profile Name")
        visible: !dialog.bOverwrites
    }
    CustomTextField {
        id: nameField
        objectName: "profileNameField"
        visible: !dialog.bOverwrites
        width: parent ? parent.width : 0
        maximumLength: 40
        accessibleName: qsTr("Profile Name")
        bShowError: dialog.strMessage !== "" && !(dialog.bCreates && CommonModel.bMaxProfileLimitReached)
        // Profile names become file names: letters and digits of any script, underscores and blanks.
        validator: RegularExpressionValidator {
            regularExpression: /^[\p{L}\p{N}_ ]*$/
        }
    }
    CustomDialogText {
        text: qsTr("Profile")
        visible: dialog.bOverwrites
    }
    SettingDropdown {
        id: overwriteList
        objectName: "overwriteProfileList"
        visible: dialog.bOverwrites
        width: parent ? parent.width : 0
        menuModel: dialog.profileNames
        currentIndex: dialog.iOverwriteIndex
        accessibleName: qsTr("Profile")
        onMenuClicked: index => dialog.chooseOverwriteTarget(index)
    }
    CustomDialogText {
        text: qsTr("Description")
    }
    CustomTextArea {
        id: descriptionField
        objectName: "profileDescriptionField"
        width: parent ? parent.width : 0
        iMaxLength: CommonModel.iProfileDescriptionMaxLength
        placeholderText: qsTr("Enter some text to describe this profile...")
        accessibleName: qsTr("Description")
        onTextChanged: if (!dialog.bFillingDescription) dialog.bDescriptionTyped = true
    }
    Column {
        id: methodChoice
        objectName: "profileMethodChoice"
        spacing: 4
        visible: dialog.iMode === ProfileDialog.Mode.New
        CustomDialogText {
            text: qsTr("Start From")
        }
        Row {
            spacing: 24
            CustomRadioButton {
                objectName: "methodCurrent"
                iIndex: 0
                text: qsTr("Current Values")
                checked: dialog.iMethod === 0
                onToggled: dialog.iMethod = 0
            }
            CustomRadioButton {
                objectName: "methodStock"
                iIndex: 1
                text: qsTr("Stock Values")
                checked: dialog.iMethod === 1
                onToggled: dialog.iMethod = 1
            }
        }
    }
}
