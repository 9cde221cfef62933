import QtQuick

// The operating-mode switch and the chosen mode's controls.
// Placeholder until its model lands: takes no room.
Item {
    id: panel
    objectName: "ocModeTuningPanel"
    // The page this panel sits on (CpuMetricsPage or CpuTuningPage): its bProfilePage and its signals.
    property Item page: null
    implicitHeight: 0
    visible: false
}
