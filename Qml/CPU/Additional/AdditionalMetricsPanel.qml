import QtQuick

// "Additional Controls": names and values in force.
// Placeholder until its model lands: takes no room.
Item {
    id: panel
    objectName: "additionalMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage and its signals.
    property Item page: null
    implicitHeight: 0
    visible: false
}
