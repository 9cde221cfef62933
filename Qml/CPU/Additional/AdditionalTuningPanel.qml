import QtQuick

// "Additional Controls": SMT, MAM, LCM, temperature limit, I/O clocks.
// Placeholder until its model lands: takes no room.
Item {
    id: panel
    objectName: "additionalTuningPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage and its signals.
    property Item page: null
    implicitHeight: 0
    visible: false
}
