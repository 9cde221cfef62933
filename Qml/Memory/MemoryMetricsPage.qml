import QtQuick

// The RAM card of the Dashboard.
// Placeholder until the area's model lands.
Item {
    id: page
    objectName: "memoryMetricsPage"
    width: parent ? parent.width : implicitWidth
    property bool bProfilePage: false
    implicitHeight: 0
}
