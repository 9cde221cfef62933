import QtQuick
import IxuStyle 1.0
import IXUCommonModel 1.0
import "../Common/Component"
import "../Common/Dialogs"

// The bar of the tuning page's Profile view: the profile list with the loaded profile, buttons to create,
// edit, duplicate, delete, import, export and reset profiles, the loaded profile's description, and what
// keeps a profile from loading (another processor, another user mode) with the way out. When the loaded
// profile was made for other hardware than the selected card, its values for the card stay unused until
// the user takes the profile over for this hardware.
//   profileDialog, importExportDialog, deleteDialog   its pop-ups
//   profileList                                        the drop-down of profiles
//   loadedProfile (read-only)                          the ProfileModel of the loaded profile, or null
//   bSelectedCardSwapped (read-only)                   the loaded profile names the selected card otherwise
//   bLoadedProfileUnusable (read-only)                 the loaded profile cannot be loaded; the notice says why
//   discardPopup                                       the frame's discard question, asked before another profile
//                                                      takes the page while values typed on it are not applied
//   whenNothingPending(action)                         runs the action, once such values are discarded
Column {
    id: bar
    objectName: "profileBar"

    property var discardPopup: null

    readonly property alias profileDialog: profileDialog
    readonly property alias importExportDialog: importExportDialog
    readonly property alias deleteDialog: deleteDialog
    readonly property alias profileList: profileList
    readonly property bool bHasProfile: CommonModel.bIsProfileModelNotEmpty && CommonModel.strProfileLoaded !== ""
    readonly property var loadedProfile: {
        const profiles = CommonModel.listProfileModel
        for (let i = 0; i < profiles.length; ++i)
            if (profiles[i].strProfileName.toLowerCase() === CommonModel.strProfileLoaded.toLowerCase())
                return profiles[i]
        return null
    }
    readonly property var selectedCard: {
        const cards = CommonModel.hardwareListModel
        const index = CommonModel.iSelectedHardware
        return index >= 0 && index < cards.length ? cards[index] : null
    }
    readonly property bool bSelectedCardSwapped: bHasProfile && selectedCard !== null && selectedCard.bHardwareSwapped
    // The loaded profile cannot be loaded (another processor, another user mode, a file that cannot be read):
    // the notice under the list says why, and no page shows values as though they were its own.
    readonly property bool bLoadedProfileUnusable: bHasProfile && loadedProfile !== null
                                                   && !loadedProfile.bIsProfileCompatible
    // The entries of the drop-down; a profile that cannot be loaded carries the warning sign.
    readonly property var profileEntries: CommonModel.listProfileModel.map(profile => ({
        "strName": profile.strProfileName,
        "strIcon": profile.bIsProfileCompatible ? "" : "qrc:/Img/warning-icon-yellow.png"
    }))

    // A new profile, a copy, an import or another profile from the list puts that profile on view: what was
    // typed on the one on view and not applied goes, but only once the person said so.
    function whenNothingPending(action) {
        if (!CommonModel.bComponentModified) {
            action()
        } else if (CommonModel.bDontShowDiscardPopUp || bar.discardPopup === null) {
            CommonModel.discardButtonClicked()
            action()
        } else {
            bar.discardPopup.askBefore(action)
        }
    }

    spacing: 8
    leftPadding: IxuStyle.iMainPageSTDMargin
    rightPadding: IxuStyle.iMainPageSTDMargin
    topPadding: 8

    Row {
        id: controls
        spacing: 8

        BaseText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Profile")
            bBold: true
        }
        SettingDropdown {
            id: profileList
            objectName: "profileList"
            anchors.verticalCenter: parent.verticalCenter
            width: 300
            menuModel: bar.profileEntries
            menuRole: "strName"
            iconRole: "strIcon"
            iIconSize: 16
            currentIndex: bar.bHasProfile ? CommonModel.iIndexProfileLoaded : -1
            strPlaceholder: qsTr("No profile created yet")
            enabled: CommonModel.bIsProfileModelNotEmpty
            accessibleName: qsTr("Profile")
            onMenuClicked: index => bar.whenNothingPending(() => {
                if (index === CommonModel.iIndexProfileLoaded)
                    CommonModel.readProfileData(bar.profileEntries[index].strName)
                else
                    CommonModel.iIndexProfileLoaded = index
            })
        }
        ProfileButton {
            objectName: "newProfileButton"
            strIcon: "qrc:/Img/profile-new-icon.png"
            strToolTipText: CommonModel.bNewProfileBtnEnabled ? qsTr("Create New Profile")
                                                              : qsTr("You have already created the maximum number of profiles allowed.")
            enabled: CommonModel.bNewProfileBtnEnabled
            onClicked: bar.whenNothingPending(() => profileDialog.openFor(ProfileDialog.Mode.New, "", ""))
        }
        ProfileButton {
            objectName: "editProfileButton"
            strIcon: "qrc:/Img/profile-edit-icon.png"
            strToolTipText: qsTr("Edit Profile")
            enabled: bar.bHasProfile
            onClicked: profileDialog.openFor(ProfileDialog.Mode.Edit, CommonModel.strProfileLoaded,
                                             CommonModel.strProfileDescription)
        }
        ProfileButton {
            objectName: "duplicateProfileButton"
            strIcon: "qrc:/Img/profile-duplicate-icon.png"
            strToolTipText: qsTr("Duplicate Profile")
            enabled: bar.bHasProfile && CommonModel.bNewProfileBtnEnabled
            onClicked: bar.whenNothingPending(() => profileDialog.openFor(ProfileDialog.Mode.Duplicate,
                                                                           CommonModel.strProfileLoaded,
                                                                           CommonModel.strProfileDescription))
        }
        ProfileButton {
            objectName: "deleteProfileButton"
            strIcon: "qrc:/Img/profile-delete-icon.png"
            strToolTipText: qsTr("Delete Profile")
            enabled: bar.bHasProfile
            onClicked: deleteDialog.open()
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 20
            color: IxuStyle.borderIconRect
        }
        ProfileButton {
            objectName: "importProfileButton"
            strIcon: "qrc:/Img/profile-import-icon.png"
            strToolTipText: qsTr("Import Profile")
            onClicked: bar.whenNothingPending(() => importExportDialog.openImport())
        }
        ProfileButton {
            objectName: "exportProfileButton"
            strIcon: "qrc:/Img/profile-export-icon.png"
            // A profile the page cannot load shows none of its values to export: not offered, with the reason.
            strToolTipText: bar.bLoadedProfileUnusable
                            ? qsTr("%1 cannot be exported: it cannot be loaded here.").arg(CommonModel.strProfileLoaded)
                            : qsTr("Export Profile")
            enabled: bar.bHasProfile && !bar.bLoadedProfileUnusable
            onClicked: importExportDialog.openExport()
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 20
            color: IxuStyle.borderIconRect
        }
        ProfileButton {
            objectName: "infoButton"
            strIcon: "qrc:/Img/info-icon.png"
            strToolTipText: CommonModel.bProfileDescriptionVisible ? qsTr("Hide Description") : qsTr("Show Description")
            enabled: CommonModel.bProfileDescriptionEnabled
            highlighted: CommonModel.bProfileDescriptionVisible
            onClicked: {
                CommonModel.bProfileDescriptionVisible = !CommonModel.bProfileDescriptionVisible
                CommonModel.logCorvidProfileShowInfoClicked(CommonModel.bProfileDescriptionVisible)
            }
        }
        StandardMenuButton {
            objectName: "resetProfileButton"
            anchors.verticalCenter: parent.verticalCenter
            height: 28
            displayText: qsTr("Reset Profile")
            enabled: bar.bHasProfile && bar.loadedProfile !== null && bar.loadedProfile.bIsProfileCompatible
                     && !bar.bSelectedCardSwapped
            model: [qsTr("Reset to Current Values"), qsTr("Reset to Stock Values")]
            onMenuButClicked: index => index === 0 ? CommonModel.resetProfileToCurrentClicked()
                                                   : CommonModel.resetProfileToStockClicked()
        }
    }

    BaseText {
        objectName: "profileDescription"
        width: bar.width - bar.leftPadding - bar.rightPadding
        text: CommonModel.strProfileDescription
        textColor: IxuStyle.lightGrey
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        visible: CommonModel.bProfileDescriptionVisible && bar.bHasProfile
    }

    // Why the loaded profile cannot be used as it is, and what can be done about it.
    Row {
        objectName: "profileNotice"
        spacing: 8
        visible: bar.loadedProfile !== null && bar.loadedProfile.strProfileErrorMessage !== ""
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: "qrc:/Img/warning-icon-yellow.png"
        }
        // The way out under the reason, where it is read next.
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            BaseText {
                width: Math.min(implicitWidth, bar.width - bar.leftPadding - bar.rightPadding - 24)
                text: bar.loadedProfile !== null ? bar.loadedProfile.strProfileErrorMessage : ""
                textColor: IxuStyle.yellow
                wrapMode: Text.Wrap
            }
            TextIconButton {
                objectName: "discardUnsupportedButton"
                height: 28
                displayText: qsTr("Discard Unsupported Values")
                textColor: IxuStyle.brightBlue
                visible: bar.loadedProfile !== null && bar.loadedProfile.bIsProfileUpgradeApplicable
                onClicked: CommonModel.notifyDiscardUnsuportedValues()
            }
        }
    }

    // The loaded profile holds the selected card under another name: its values are not used for it.
    Row {
        objectName: "hardwareSwappedNotice"
        spacing: 8
        visible: bar.bSelectedCardSwapped
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: "qrc:/Img/warning-icon-yellow.png"
        }
        BaseText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, bar.width - bar.leftPadding - bar.rightPadding - 240)
            text: qsTr("This profile was made for other hardware. Its values for this card are not in use.")
            textColor: IxuStyle.yellow
            wrapMode: Text.Wrap
        }
        TextIconButton {
            objectName: "useWithThisHardwareButton"
            anchors.verticalCenter: parent.verticalCenter
            height: 28
            displayText: qsTr("Use With This Hardware")
            textColor: IxuStyle.brightBlue
            onClicked: CommonModel.enableDisabledProfile(bar.selectedCard.iType)
        }
    }

    component ProfileButton: IconButton {
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        iIconSize: 16
        accessibleName: strToolTipText
        opacity: enabled ? 1.0 : IxuStyle.opacityNormal
    }

    ProfileDialog {
        id: profileDialog
    }
    ImportExportDialog {
        id: importExportDialog
    }
    SimpleTextDialog {
        id: deleteDialog
        objectName: "deleteProfileDialog"
        dialogTitle: qsTr("Delete Profile")
        strMainText: qsTr("Are you sure you want to delete %1?").arg(CommonModel.strProfileLoaded)
        strThirdText: qsTr("A deleted profile cannot be restored.")
        dialogButtons: [qsTr("Delete"), qsTr("Cancel")]
        onModalDialogButtonClicked: index => {
            if (index !== 0)
                return
            close()
            CommonModel.deleteProfile(CommonModel.strProfileLoaded)
        }
    }
}
