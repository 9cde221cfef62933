import QtQuick

// The operating mode in force and its controls' values.
// Placeholder until its model lands: takes no room.
Item {
    id: panel
    objectName: "ocModeMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage and its signals.
    property Item page: null
    implicitHeight: 0
    visible: false
}
