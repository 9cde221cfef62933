pragma Singleton
import QtQuick

// Stand-in for the program's SettingsModel as the memory pages read it: the stress-test duration.
QtObject {
    property int iStressTestDuration: 45
}
