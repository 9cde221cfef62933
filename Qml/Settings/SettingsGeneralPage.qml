import QtQuick
import IXUCommonModel 1.0

// The "General" settings page: the installed and the latest version with the update, the restore and reset
// buttons, and the usage programme where it is offered.
SettingsControls {
    objectName: "settingsGeneralPage"
    iMenuIndex: SettingsModel.getGeneralPageIndex()
    iAutoScrollPageID: 9
}
