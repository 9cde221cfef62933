import QtQuick

// Curve optimizer switches, offsets and the automatic run.
// Placeholder until its model lands: takes no room.
Item {
    id: panel
    objectName: "curveOptimizerTuningPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage and its signals.
    property Item page: null
    implicitHeight: 0
    visible: false
}
