import QtQuick
import "OcMode"
import "Cores"
import "CurveOptimizer"
import "CurveShaper"
import "Additional"
import "Graphics"

// The processor card of the tuning view: the Workspace, and a saved profile when bProfilePage is set. One
// panel per tuning area; a panel edits only its own model. The rules that span areas (the operating mode,
// LCM, cores switched off, the curve optimizer's mode) join the models themselves, whatever page is shown.
Column {
    id: page
    objectName: "cpuTuningPage"
    width: parent ? parent.width : implicitWidth
    spacing: 16

    // True when the page shows a saved profile rather than the Workspace.
    property bool bProfilePage: false

    OcModeTuningPanel { page: page; width: page.width }
    CoresTuningPanel { page: page; width: page.width }
    CoreVoltageTuningPanel { page: page; width: page.width }
    CurveOptimizerTuningPanel { page: page; width: page.width }
    CurveShaperTuningPanel { page: page; width: page.width }
    AdditionalTuningPanel { page: page; width: page.width }
    GraphicsTuningPanel { page: page; width: page.width }
}
