import QtQuick

// The curve optimizer mode in force and the offsets per core.
// Placeholder until its model lands: takes no room.
Item {
    id: panel
    objectName: "curveOptimizerMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage and its signals.
    property Item page: null
    implicitHeight: 0
    visible: false
}
