import QtQuick

// The "Gauges" panel: live values against their limits.
// Placeholder until its model lands: takes no room.
Item {
    id: panel
    objectName: "liveStatusMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage and its signals.
    property Item page: null
    implicitHeight: 0
    visible: false
}
