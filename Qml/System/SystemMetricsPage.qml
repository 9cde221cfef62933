import QtQuick

// The System card of the Dashboard.
// Placeholder until the area's model lands.
Item {
    id: page
    objectName: "systemMetricsPage"
    width: parent ? parent.width : implicitWidth
    property bool bProfilePage: false
    implicitHeight: 0
}
