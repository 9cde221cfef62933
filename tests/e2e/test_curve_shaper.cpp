// The curve shaper in the installed program: its table in force on the processor's Dashboard, its tuning
// panel on the Workspace once the Advanced user mode is chosen, and offsets applied from there reaching the
// processor band by band and coming back on the Dashboard; then Manual tuning, which turns it off.
#include "Scenario.h"

#include <string>
#include <thread>
#include <vector>

using namespace e2e;

namespace {

// The offsets shown on the Dashboard, row by row (Low, Medium, High temperature), five bands each.
json dashboardOffsets(Control& control)
{
    json texts = json::array();
    for (int i = 0; i < 15; ++i)
        texts.push_back(control
                            .find(json { { "name", "curveShaperValue" }, { "in", "curveShaperMetricsPanel" },
                                { "index", i } })
                            .at("text"));
    return texts;
}

// The SetCurveShaper calls since the record was last cleared, as "device [arguments]", once `count` came or
// the bound passed.
std::vector<std::string> bandWrites(Control& control, std::size_t count)
{
    std::vector<std::string> writes;
    for (const json& call : waitForCalls(control, "SetCurveShaper", count))
        writes.push_back(call.at("device").get<std::string>() + " " + call.at("arguments").dump());
    return writes;
}

// Types a value into the spin box of temperature row `row` (1..3) and band `band` (1..5) of the tuning grid.
void typeOffset(Control& control, int row, int band, const std::string& value)
{
    const json box { { "name", "curveShaperSpinBox" }, { "in", "curveShaperTuningGrid" },
        { "index", (row - 1) * 5 + band - 1 } };
    typeInto(control, box, value);
}

class CurveShaperScenario : public Scenario { };

TEST_F(CurveShaperScenario, OffsetsAppliedOnTheWorkspaceReachTheDashboardUntilManualTurnsThemOff)
{
    Machine machine;
    auto program = machine.startToMainFrame("shaper");
    Control& control = program->control();

    // A fresh PC: every offset 0, so the curve shaper is OFF.
    showProcessorCard(control, "Dashboard");
    ASSERT_TRUE(control.waitFor("curveShaperMetricsPanel"));
    EXPECT_EQ(control.eval("strValue", "curveShaperMode"), "OFF");
    EXPECT_EQ(dashboardOffsets(control), json(std::vector<std::string>(15, "0")));

    // The first visit of the Tuning page asks to accept the risk of tuning. The curve shaper's panel belongs
    // to the Advanced view, which the user mode in the Preferences turns on.
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    ASSERT_TRUE(control.waitFor(json { { "text", "Accept" } }));
    control.click(json { { "text", "Accept" } });
    control.click(kProcessorCard);
    ASSERT_TRUE(control.waitFor("cpuTuningPage"));
    EXPECT_FALSE(control.shown("curveShaperTuningPanel"));
    ASSERT_TRUE(chooseAdvancedUserMode(control));

    showProcessorCard(control, "Tuning");
    ASSERT_TRUE(control.waitFor("curveShaperTuningPanel"));
    EXPECT_EQ(control.eval("bEditable", "curveShaperTuningGrid"), false);
    control.click("curveShaperSwitch");
    ASSERT_TRUE(control.waitUntil("bEditable", "curveShaperTuningGrid"));
    typeOffset(control, 1, 1, "-5");
    typeOffset(control, 3, 5, "7");
    ASSERT_TRUE(control.waitUntil("CommonModel.bComponentModified"));
    control.grab(screenshotPath("curve-shaper-workspace"));

    control.calls(true);
    control.click("applyButton");
    ASSERT_TRUE(control.waitFor("restartPopup"));
    control.grab(screenshotPath("curve-shaper-apply"));
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });

    // Five bands, each once and on the processor only ("Write CS to BIOS" is off on a fresh install); a
    // band's values run Low, Medium, High temperature.
    const std::vector<std::string> bands = bandWrites(control, 5);
    EXPECT_EQ(json(bands),
        json({ "cpu0 \"0,[-5 0 0]\"", "cpu0 \"1,[0 0 0]\"", "cpu0 \"2,[0 0 0]\"", "cpu0 \"3,[0 0 0]\"",
            "cpu0 \"4,[0 0 7]\"" }));

    showProcessorCard(control, "Dashboard");
    ASSERT_TRUE(control.waitFor("curveShaperMetricsPanel"));
    EXPECT_EQ(control.eval("strValue", "curveShaperMode"), "ON");
    std::vector<std::string> expected(15, "0");
    expected[0] = "-5";
    expected[14] = "7";
    EXPECT_EQ(dashboardOffsets(control), json(expected));
    showOnPage(control, "curveShaperMetricsPanel");
    control.grab(screenshotPath("curve-shaper-dashboard"));

    // Manual tuning has no curve shaper: choosing it asks first, as the offsets in the grid would be lost,
    // then turns the switch off and locks the table with the reason beside the switch.
    showProcessorCard(control, "Tuning");
    ASSERT_TRUE(control.waitFor("curveShaperTuningPanel"));
    control.click(json { { "in", "ocModeSwitch" }, { "text", "Manual" } });
    ASSERT_TRUE(control.waitFor("ocModeManualDialog"));
    EXPECT_NE(control.eval("strMainText", "ocModeManualDialog").get<std::string>().find("Curve Shaper"),
        std::string::npos);
    control.click(json { { "in", "ocModeManualDialog" }, { "text", "Continue" } });
    ASSERT_TRUE(control.waitUntil("!checked", "curveShaperSwitch"));
    EXPECT_EQ(control.eval("bEditable", "curveShaperTuningGrid"), false);
    EXPECT_TRUE(control.shown("curveShaperHelp"));
    EXPECT_EQ(control.eval("enabled", "curveShaperSwitch"), false);
    showOnPage(control, "curveShaperTuningPanel");
    control.grab(screenshotPath("curve-shaper-manual"));
    control.calls(true);
    control.click("applyButton");
    ASSERT_TRUE(control.waitFor("restartPopup"));
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });

    // Applied, the switch that Manual turned off writes zeros to every band: the curve shaper is OFF.
    EXPECT_EQ(json(bandWrites(control, 5)),
        json({ "cpu0 \"0,[0 0 0]\"", "cpu0 \"1,[0 0 0]\"", "cpu0 \"2,[0 0 0]\"", "cpu0 \"3,[0 0 0]\"",
            "cpu0 \"4,[0 0 0]\"" }));
    showProcessorCard(control, "Dashboard");
    ASSERT_TRUE(control.waitFor("curveShaperMetricsPanel"));
    EXPECT_EQ(control.eval("strValue", "curveShaperMode"), "OFF");
    EXPECT_EQ(dashboardOffsets(control), json(std::vector<std::string>(15, "0")));

    expectNoWarnings(control, "curve shaper");
    expectCleanEnd(program->close());
}

} // namespace
