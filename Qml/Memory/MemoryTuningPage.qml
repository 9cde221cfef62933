import QtQuick

// The RAM card of the Workspace and of a saved profile.
// Placeholder until the area's model lands.
Item {
    id: page
    objectName: "memoryTuningPage"
    width: parent ? parent.width : implicitWidth
    property bool bProfilePage: false
    implicitHeight: 0
}
