// A person tunes the processor's power: QBX with a PPT of 200 W applied from the Workspace reaches the
// hardware in one apply, the status bar says what was applied, the Dashboard's PPT gauge takes the new
// limit on its next tick, and a later edit is dropped again by Discard, which leaves Apply nothing to apply.
// The title bar's Tuning entry marks each edit until it is applied or discarded.
#include "Scenario.h"

#include <thread>

using namespace e2e;

namespace {

const char* const kPptGaugeUnit = "var r = gaugeRepeater; for (var i = 0; i < r.count; ++i) "
                                  "if (r.itemAt(i).node && r.itemAt(i).node.strLiveStatusCompName === 'PPT') "
                                  "return r.itemAt(i).strUnitText; return ''";

class ProcessorTuning : public Scenario { };

bool tuningMarked(Control& control)
{
    return control.eval("bShowChangeMarker", json { { "type", "NavigationIconButton" }, { "text", "Tuning" } })
        .get<bool>();
}

TEST_F(ProcessorTuning, QbxPptIsAppliedShownAndAnEditDiscarded)
{
    Machine machine;
    auto program = machine.startToMainFrame("tuning");
    Control& control = program->control();
    enterTuning(control, "Advanced", kProcessorCard);
    ASSERT_TRUE(control.waitFor("ocModeSwitch"));
    EXPECT_FALSE(tuningMarked(control));
    control.click(json { { "in", "ocModeSwitch" }, { "text", "QBX" } });
    // Choosing a mode is a change the action bar offers to apply.
    EXPECT_TRUE(control.eval("enabled", "applyButton").get<bool>());
    EXPECT_TRUE(tuningMarked(control));
    const json ppt = shownModeSpinBox(control, "PPT");
    ASSERT_FALSE(ppt.is_null()) << "QBX shows no PPT";
    typeInto(control, ppt, 200);
    ASSERT_EQ(control.eval("value", ppt), 200);

    control.calls(true);
    control.click("applyButton");
    ASSERT_TRUE(control.waitFor("restartPopup"));
    control.grab(screenshotPath("processor-tuning-apply"));
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });
    std::string status;
    ASSERT_TRUE(control.waitUntil("text === 'Last applied Tuning: Workspace'", "statusText", 20s, &status))
        << status;
    EXPECT_FALSE(tuningMarked(control));

    // One apply batch, holding the PPT write in milliwatts.
    int batches = 0;
    std::vector<std::string> inBatch;
    bool open = false;
    for (const json& call : control.calls(true)) {
        const std::string name = call["name"];
        if (name == "BeginApplySequence") {
            ++batches;
            open = true;
        } else if (name == "EndApplySequence") {
            open = false;
        } else if (open && name.rfind("Get", 0) != 0) {
            inBatch.push_back(name + "(" + call["arguments"].get<std::string>() + ")");
            EXPECT_EQ(call["status"], 0) << inBatch.back();
        }
    }
    EXPECT_EQ(batches, 1);
    ASSERT_EQ(inBatch.size(), 1u) << ::testing::PrintToString(inBatch);
    EXPECT_EQ(inBatch[0].rfind("SetPPT(200000,", 0), 0u) << inBatch[0];

    control.click(json { { "in", "windowChrome" }, { "text", "Dashboard" } });
    control.click(kProcessorCard);
    ASSERT_TRUE(control.waitFor("liveStatusMetricsPanel"));
    std::string unit;
    EXPECT_TRUE(
        control.waitUntil(std::string("(function() { ") + kPptGaugeUnit + " })().indexOf('200 W') >= 0",
            "liveStatusMetricsPanel", 5s, &unit))
        << "the PPT gauge shows "
        << control.eval(std::string("(function() { ") + kPptGaugeUnit + " })()", "liveStatusMetricsPanel");
    control.grab(screenshotPath("processor-tuning-dashboard"));

    // A second edit, discarded: the applied value shows again and nothing is written.
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
    const json pptAgain = shownModeSpinBox(control, "PPT");
    ASSERT_FALSE(pptAgain.is_null());
    EXPECT_EQ(control.eval("value", pptAgain), 200);
    typeInto(control, pptAgain, 180);
    ASSERT_EQ(control.eval("value", pptAgain), 180);
    EXPECT_TRUE(tuningMarked(control));
    control.click("discardButton");
    EXPECT_TRUE(control.waitUntil("value === 200", pptAgain));
    EXPECT_FALSE(tuningMarked(control));
    for (const json& call : control.calls(true))
        EXPECT_NE(call["name"], "SetPPT") << "a discarded edit was written";
    expectNothingToApply(control);

    expectNoWarnings(control, "processor tuning");
    expectCleanEnd(program->close());
}

} // namespace
