pragma Singleton
import QtQuick

// Stand-in for the program's SettingsModel: what the window chrome reads.
QtObject {
    property bool bApplyRequired: false
    property bool bLatestInstallerAvailable: false

    function reset() {
        bApplyRequired = false
        bLatestInstallerAvailable = false
    }
}
