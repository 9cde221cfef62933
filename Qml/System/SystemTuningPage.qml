import QtQuick

// The System card of the Workspace and of a saved profile.
// Placeholder until the area's model lands.
Item {
    id: page
    objectName: "systemTuningPage"
    width: parent ? parent.width : implicitWidth
    property bool bProfilePage: false
    implicitHeight: 0
}
