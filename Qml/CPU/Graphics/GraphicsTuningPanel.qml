import QtQuick

// Integrated graphics: mode, clock, voltage, curve optimizer.
// Placeholder until its model lands: takes no room.
Item {
    id: panel
    objectName: "graphicsTuningPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage and its signals.
    property Item page: null
    implicitHeight: 0
    visible: false
}
