import QtQuick
import "LiveStatus"
import "OcMode"
import "Cores"
import "CurveOptimizer"
import "CurveShaper"
import "Additional"
import "Graphics"

// The processor card on the Dashboard: what is in force, one panel per tuning area, in the order a user
// reads them. Each panel lives in its own file and binds its own model; this page only stacks them.
Column {
    id: page
    objectName: "cpuMetricsPage"
    width: parent ? parent.width : implicitWidth
    spacing: 16

    LiveStatusMetricsPanel { page: page; width: page.width }
    OcModeMetricsPanel { page: page; width: page.width }
    CoresMetricsPanel { page: page; width: page.width }
    CoreVoltageMetricsPanel { page: page; width: page.width }
    CurveOptimizerMetricsPanel { page: page; width: page.width }
    CurveShaperMetricsPanel { page: page; width: page.width }
    AdditionalMetricsPanel { page: page; width: page.width }
    GraphicsMetricsPanel { page: page; width: page.width }
}
