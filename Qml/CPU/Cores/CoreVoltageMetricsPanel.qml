import QtQuick

// Peak and average core voltages.
// Placeholder until its model lands: takes no room.
Item {
    id: panel
    objectName: "coreVoltageMetricsPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage and its signals.
    property Item page: null
    implicitHeight: 0
    visible: false
}
