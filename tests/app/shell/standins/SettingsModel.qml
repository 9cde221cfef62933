pragma Singleton
import QtQuick

// Stand-in for the program's SettingsModel: what the root page and its chrome read and hear.
QtObject {
    property bool bApplyRequired: false
    property bool bLatestInstallerAvailable: false

    signal showUnverifiedBinaryPopup
    signal exitUI

    function reset() {
        bApplyRequired = false
        bLatestInstallerAvailable = false
    }
}
