// The curve optimizer in the installed program: OFF on the processor's Dashboard of a fresh PC, its tuning
// panel on the Workspace once the Advanced user mode is chosen, the validation's question opened and
// declined, and an all-cores offset typed by hand and applied reaching the processor and coming back on the
// Dashboard for every core.
#include "Scenario.h"

#include <string>
#include <vector>

using namespace e2e;

namespace {

// The offsets per core shown on the Dashboard.
std::vector<std::string> dashboardOffsets(Control& control)
{
    std::vector<std::string> texts;
    const json core { { "type", "KeyValueControl" }, { "in", "coOffsetsInForce" } };
    json count = core;
    count["op"] = "count";
    const int cores = control.value(count).get<int>();
    for (int i = 0; i < cores; ++i) {
        json one = core;
        one["index"] = i;
        texts.push_back(control.eval("strValue", one).get<std::string>());
    }
    return texts;
}

// The curve offset writes since the record was last cleared, as "device name arguments", once `count` came
// or the bound passed.
std::vector<std::string> curveWrites(Control& control, std::size_t count)
{
    std::vector<std::string> writes;
    for (const json& call : waitForCalls(control, "SetCurveOptimizer", count))
        writes.push_back(call.at("device").get<std::string>() + " " + call.at("name").get<std::string>() + " "
            + call.at("arguments").get<std::string>());
    return writes;
}

class CurveOptimizerScenario : public Scenario { };

TEST_F(CurveOptimizerScenario, AnAllCoresOffsetAppliedOnTheWorkspaceIsInForceOnTheDashboard)
{
    Machine machine;
    auto program = machine.startToMainFrame("optimizer");
    Control& control = program->control();

    // A fresh PC: the curve optimizer is OFF and no offsets per core are shown.
    showProcessorCard(control, "Dashboard");
    ASSERT_TRUE(control.waitFor("curveOptimizerMetricsPanel"));
    EXPECT_EQ(control.eval("strValue", "coModeInForce"), "OFF");
    EXPECT_FALSE(control.shown("coOffsetsInForce"));

    // Offsets by hand belong to the Advanced view.
    enterTuning(control, "Advanced", kProcessorCard);
    typeAllCoresOffset(control, -10);
    ASSERT_TRUE(control.waitUntil("CommonModel.bComponentModified"));

    // Validation asks first, and a Cancel starts nothing.
    control.calls(true);
    control.click(json { { "in", "coSwitchControl" }, { "text", "Validate" } });
    ASSERT_TRUE(control.waitFor("coPopUp"));
    control.grab(screenshotPath("curve-optimizer-validate"));
    control.click(json { { "in", "coPopUp" }, { "text", "Cancel" } });
    ASSERT_TRUE(control.waitUntil("!visible", json { { "name", "coPopUp" }, { "any", true } }));
    EXPECT_TRUE(curveWrites(control, 0).empty());
    EXPECT_EQ(control.eval("CommonModel.bAppStateManualCpuCurveOptimizer"), false);
    showOnPage(control, "curveOptimizerTuningPanel");
    control.grab(screenshotPath("curve-optimizer-workspace"));

    control.click("applyButton");
    ASSERT_TRUE(control.waitFor("restartPopup"));
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });

    // On the processor only: "Write CO to BIOS" is off on a fresh installation.
    EXPECT_EQ(json(curveWrites(control, 1)), json({ "cpu0 SetCurveOptimizerAllCores -10" }));

    showProcessorCard(control, "Dashboard");
    ASSERT_TRUE(control.waitFor("coOffsetsInForce"));
    EXPECT_EQ(control.eval("strValue", "coModeInForce"), "All Cores");
    EXPECT_EQ(json(dashboardOffsets(control)), json(std::vector<std::string>(16, "-10")));
    showOnPage(control, "curveOptimizerMetricsPanel");
    control.grab(screenshotPath("curve-optimizer-dashboard"));

    expectNoWarnings(control, "curve optimizer");
    expectCleanEnd(program->close());
}

} // namespace
