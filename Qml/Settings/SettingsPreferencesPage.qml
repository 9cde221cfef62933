import QtQuick
import IXUCommonModel 1.0

// The "Preferences" settings page: update interval, stress test, user mode, the firmware-write switches,
// PROCHOT, memory units, confirmation pop-ups and the advertisement banner, as the machine offers them.
SettingsControls {
    objectName: "settingsPreferencesPage"
    iMenuIndex: SettingsModel.getPreferencePageIndex()
    iAutoScrollPageID: 10
}
