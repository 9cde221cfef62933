import QtQuick
import "OcMode"
import "Cores"
import "CurveOptimizer"
import "CurveShaper"
import "Additional"
import "Graphics"

// The processor card of the tuning view: the Workspace, and a saved profile when bProfilePage is set. One
// panel per tuning area; a panel edits only its own model, and the few rules that span areas travel as
// this page's signals, so no panel reaches into another.
Column {
    id: page
    objectName: "cpuTuningPage"
    width: parent ? parent.width : implicitWidth
    spacing: 16

    // True when the page shows a saved profile rather than the Workspace.
    property bool bProfilePage: false

    // The operating-mode panel raises this on every change of the chosen mode (a component ID such as
    // 3008); the core, additional, curve-optimizer and curve-shaper panels pass it to their models.
    signal ocModeTuningChanged(int iOcMode)

    OcModeTuningPanel { page: page; width: page.width }
    CoresTuningPanel { page: page; width: page.width }
    CoreVoltageTuningPanel { page: page; width: page.width }
    CurveOptimizerTuningPanel { page: page; width: page.width }
    CurveShaperTuningPanel { page: page; width: page.width }
    AdditionalTuningPanel { page: page; width: page.width }
    GraphicsTuningPanel { page: page; width: page.width }
}
