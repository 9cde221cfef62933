// A person tunes the processor's power: QBX with a PPT of 200 W applied from the Workspace reaches the
// hardware in one apply, the status bar says what was applied, the Dashboard's PPT gauge takes the new
// limit on its next tick, and a later edit is dropped again by Discard, which leaves Apply nothing to apply.
// The title bar's Tuning entry marks each edit until it is applied or discarded.
// And the cores' speeds in Manual mode: set core by core, then one Target Frequency for all with Core Sync,
// each applied reaches every running core; a Target Frequency typed without Return, followed by a click on
// Core Sync, is the speed the cores get; and each edit of the cores and the voltage is marked on the card and
// the Tuning entry until it is applied or discarded.
#include "ProfileFiles.h"
#include "Scenario.h"

#include <map>
#include <thread>
#include <vector>

using namespace e2e;

namespace {

const char* const kPptGaugeUnit = "var r = gaugeRepeater; for (var i = 0; i < r.count; ++i) "
                                  "if (r.itemAt(i).node && r.itemAt(i).node.strLiveStatusCompName === 'PPT') "
                                  "return r.itemAt(i).strUnitText; return ''";

class ProcessorTuning : public Scenario { };

TEST_F(ProcessorTuning, QbxPptIsAppliedShownAndAnEditDiscarded)
{
    Machine machine;
    auto program = machine.startToMainFrame("tuning");
    Control& control = program->control();
    enterTuning(control, "Advanced", kProcessorCard);
    ASSERT_TRUE(control.waitFor("ocModeSwitch"));
    EXPECT_EQ(pendingOn(control, kProcessorCard), kNothingPending);
    control.click(json { { "in", "ocModeSwitch" }, { "text", "QBX" } });
    // Choosing a mode is a change the action bar offers to apply.
    EXPECT_TRUE(control.eval("enabled", "applyButton").get<bool>());
    EXPECT_EQ(pendingOn(control, kProcessorCard), kAllPending);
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
    EXPECT_EQ(pendingOn(control, kProcessorCard), kNothingPending);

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
    EXPECT_EQ(pendingOn(control, kProcessorCard), kAllPending);
    control.click("discardButton");
    EXPECT_TRUE(control.waitUntil("value === 200", pptAgain));
    EXPECT_EQ(pendingOn(control, kProcessorCard), kNothingPending);
    for (const json& call : control.calls(true))
        EXPECT_NE(call["name"], "SetPPT") << "a discarded edit was written";
    expectNothingToApply(control);

    expectNoWarnings(control, "processor tuning");
    expectCleanEnd(program->close());
}

// ---- the cores' speeds in Manual mode

const json kCoreSync { { "type", "CustomToggle" }, { "text", "Core Sync" } };
const json kTargetFrequency { { "name", "allCoresSpeedBox" } };

// The speed box of a core's tile, by the core's number as its tile shows it.
json coreSpeedBox(int core)
{
    return { { "name", "coreSpeedBox" }, { "text", "Core " + std::to_string(core) } };
}

// The default machine's cores, each by its slot at one clock.
constexpr int kCores = 16;
std::map<int, double> everyCoreAt(double mhz)
{
    std::map<int, double> clocks;
    for (int slot = 0; slot < kCores; ++slot)
        clocks[slot] = mhz;
    return clocks;
}

// The value the apply question's row of that name goes to; empty where it lists no such row.
std::string chosen(const std::vector<TreeRow>& rows, const std::string& name)
{
    const TreeRow* row = rowNamed(rows, name);
    return row ? row->selected : std::string();
}

// Presses Apply: the rows of its question, which is saved as the screenshot `shot` and answered with
// "Apply Changes"; empty when no question opened.
std::vector<TreeRow> applyAndAnswer(Control& control, const std::string& shot)
{
    control.click("applyButton");
    if (!control.waitFor("restartPopup"))
        return {};
    control.rest();
    control.grab(screenshotPath(shot));
    std::vector<TreeRow> rows = applyTree(control);
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });
    return rows;
}

// Waits until the apply that was answered has ended, its writes done: the question closed, the change
// marker gone and the status bar saying so.
void expectApplied(Control& control)
{
    EXPECT_TRUE(control.waitUntil("!visible", json { { "name", "restartPopup" }, { "any", true } }));
    EXPECT_TRUE(control.waitUntil(
        "!bShowChangeMarker", json { { "type", "NavigationIconButton" }, { "text", "Tuning" } }))
        << "the change marker stayed";
    std::string status;
    EXPECT_TRUE(control.waitUntil("text === 'Last applied Tuning: Workspace'", "statusText", 20s, &status))
        << status;
}

// What the cores' own speed boxes read, Core 0 first, once the last one shows; the default machine's 16
// cores.
std::vector<int> coreBoxSpeeds(Control& control)
{
    if (!control.waitFor(coreSpeedBox(kCores - 1)))
        return {};
    std::vector<int> speeds;
    for (int core = 0; core < kCores; ++core)
        speeds.push_back(control.eval("value", coreSpeedBox(core)).get<int>());
    return speeds;
}

// Starts on the default machine in Manual mode in the Advanced view, Core Sync as `coreSync` asks.
void enterManual(Control& control, bool coreSync)
{
    enterTuning(control, "Advanced", kProcessorCard);
    ASSERT_TRUE(control.waitFor("ocModeSwitch"));
    control.click(json { { "in", "ocModeSwitch" }, { "text", "Manual" } });
    ASSERT_TRUE(control.waitFor(kCoreSync));
    if (control.eval("checked", kCoreSync).get<bool>() != coreSync)
        control.click(kCoreSync);
    ASSERT_TRUE(control.waitUntil(coreSync ? "checked" : "!checked", kCoreSync));
    ASSERT_TRUE(control.waitUntil("enabled", coreSync ? kTargetFrequency : coreSpeedBox(0)))
        << "Manual did not reach the cores";
}

TEST_F(ProcessorTuning, CoreSpeedsSetCoreByCoreThenSyncedReachEveryRunningCore)
{
    Machine machine;
    auto program = machine.startToMainFrame("core-speeds");
    Control& control = program->control();
    enterManual(control, false);
    const int inForce = control.eval("CoreModel.iAllCoreSpeedTuning", "coresTuningFrame");

    typeInto(control, coreSpeedBox(0), 5000);
    typeInto(control, coreSpeedBox(1), 4900);
    ASSERT_EQ(control.eval("value", coreSpeedBox(0)), 5000);
    ASSERT_EQ(control.eval("value", coreSpeedBox(1)), 4900);
    const std::vector<TreeRow> perCoreRows = applyAndAnswer(control, "processor-tuning-core-speeds-apply");
    EXPECT_EQ(chosen(perCoreRows, "Core 0"), "5000");
    EXPECT_EQ(chosen(perCoreRows, "Core 1"), "4900");
    expectApplied(control);
    // The others keep the Target Frequency in force before.
    std::map<int, double> perCore = everyCoreAt(inForce);
    perCore[0] = 5000;
    perCore[1] = 4900;
    EXPECT_EQ(control.coreClocks(), perCore);

    // One Target Frequency for every core: the last clock each core is given, over its own.
    control.click(kCoreSync);
    ASSERT_TRUE(control.waitUntil("checked", kCoreSync));
    ASSERT_TRUE(control.waitFor(kTargetFrequency));
    typeInto(control, kTargetFrequency, 4000);
    ASSERT_EQ(control.eval("value", kTargetFrequency), 4000);
    const std::vector<TreeRow> synced = applyAndAnswer(control, "processor-tuning-core-sync-apply");
    EXPECT_EQ(chosen(synced, "Target Frequency"), "4000");
    expectApplied(control);
    EXPECT_EQ(control.coreClocks(), everyCoreAt(4000));

    // The cores' own boxes, shown again with Core Sync off, read what the cores run at.
    control.click(kCoreSync);
    ASSERT_TRUE(control.waitUntil("!checked", kCoreSync));
    EXPECT_EQ(coreBoxSpeeds(control), std::vector<int>(kCores, 4000));

    expectNoWarnings(control, "core speeds");
    expectCleanEnd(program->close());
}

// A Target Frequency typed without Return is still the speed the cores get when the next click is on Core
// Sync, which turns it off: the click finishes the edit first, while the cores still follow it.
TEST_F(ProcessorTuning, ATargetFrequencyTypedBeforeCoreSyncIsClickedOffReachesTheCores)
{
    Machine machine;
    auto program = machine.startToMainFrame("core-sync-click");
    Control& control = program->control();
    enterManual(control, true);

    control.click(json { { "type", "TextField" }, { "in", kTargetFrequency } });
    control.key("Ctrl+A");
    control.type("5700");
    control.click(kCoreSync);
    ASSERT_TRUE(control.waitUntil("!checked", kCoreSync));
    EXPECT_EQ(coreBoxSpeeds(control), std::vector<int>(kCores, 5700));

    const std::vector<TreeRow> rows = applyAndAnswer(control, "processor-tuning-core-sync-click-apply");
    for (int core = 0; core < kCores; ++core)
        EXPECT_EQ(chosen(rows, "Core " + std::to_string(core)), "5700") << "core " << core;
    expectApplied(control);
    EXPECT_EQ(control.coreClocks(), everyCoreAt(5700));

    expectNoWarnings(control, "a Target Frequency typed before Core Sync");
    expectCleanEnd(program->close());
}

// In Manual applied, with nothing left to apply, every edit of the cores and voltage panels shows on the
// processor card's change marker and the title bar's Tuning entry until Apply or Discard: a Target Frequency
// typed with Return, one typed and stepped with the Up key (Apply writes the number stepped from the one
// typed), one typed past the firmware's limit (held there, and the box says why), a core's own speed, a core
// switched off, and the target voltage. An edit that leaves nothing to apply (a Target Frequency typed back
// to the one in force, Core Sync switched while every core runs at one speed) leaves nothing marked.
TEST_F(ProcessorTuning, EveryEditOfTheCoresIsMarkedUntilAppliedOrDiscarded)
{
    Machine machine;
    auto program = machine.startToMainFrame("core-edits");
    Control& control = program->control();
    enterManual(control, true);
    const json voltage { { "type", "CustomValueSpinBox" }, { "in", "coreVoltageTuningPanel" } };
    ASSERT_TRUE(control.waitUntil("enabled", voltage));
    typeInto(control, voltage, "1.2");
    applyAndAnswer(control, "processor-tuning-edits-manual-apply");
    expectApplied(control);
    ASSERT_EQ(pendingOn(control, kProcessorCard), kNothingPending);
    const int inForce = control.eval("value", kTargetFrequency);
    const auto discarded = [&](const char* what) {
        control.click("discardButton");
        EXPECT_TRUE(control.waitUntil("value === " + std::to_string(inForce), kTargetFrequency)) << what;
        EXPECT_EQ(pendingOn(control, kProcessorCard), kNothingPending) << what;
    };

    typeInto(control, kTargetFrequency, 4100);
    EXPECT_EQ(pendingOn(control, kProcessorCard), kAllPending) << "a Target Frequency typed";
    discarded("a Target Frequency typed");

    // A number typed past the limit and left with a click elsewhere is held at the limit, with the reason.
    const json field { { "type", "TextField" }, { "in", kTargetFrequency } };
    control.click(field);
    control.key("Ctrl+A");
    control.type("9999");
    control.click(json { { "type", "TextField" }, { "in", voltage } });
    EXPECT_EQ(control.eval("value", kTargetFrequency), control.eval("toLimit", kTargetFrequency));
    EXPECT_TRUE(control.waitUntil("highLimitToolTip.opened", kTargetFrequency));
    control.grab(screenshotPath("processor-tuning-edits-limit"));
    EXPECT_EQ(control.eval("highLimitToolTip.text", kTargetFrequency),
        "Cannot set value beyond BIOS limit: " + control.eval("formatNumber(toLimit)", kTargetFrequency).get<std::string>());
    EXPECT_EQ(pendingOn(control, kProcessorCard), kAllPending) << "a Target Frequency held at the limit";
    discarded("a Target Frequency held at the limit");

    // Typed back to the speed in force, the edit leaves nothing to apply: the marks go without Discard.
    typeInto(control, kTargetFrequency, 4100);
    EXPECT_EQ(pendingOn(control, kProcessorCard), kAllPending) << "a Target Frequency typed";
    typeInto(control, kTargetFrequency, inForce);
    EXPECT_TRUE(nothingPendingOn(control, kProcessorCard)) << "a Target Frequency typed back";
    expectNothingToApply(control);

    // The Up key after a number typed without Return steps on from that number, and Apply writes it.
    control.click(field);
    control.key("Ctrl+A");
    control.type("4100");
    control.key("Up");
    const int stepped = 4100 + control.eval("stepSize", kTargetFrequency).get<int>();
    EXPECT_EQ(control.eval("value", kTargetFrequency), stepped);
    EXPECT_EQ(pendingOn(control, kProcessorCard), kAllPending) << "a Target Frequency typed and stepped";
    const std::vector<TreeRow> rows = applyAndAnswer(control, "processor-tuning-edits-stepped-apply");
    EXPECT_EQ(chosen(rows, "Target Frequency"), std::to_string(stepped));
    expectApplied(control);
    EXPECT_EQ(control.coreClocks(), everyCoreAt(stepped));
    EXPECT_EQ(pendingOn(control, kProcessorCard), kNothingPending);

    // Core Sync off leaves every core at the speed in force, which Apply would not write again: nothing is
    // marked. A core's own speed and a core switched off are each marked, and all discarded at once.
    control.click(kCoreSync);
    ASSERT_TRUE(control.waitUntil("!checked", kCoreSync));
    EXPECT_TRUE(nothingPendingOn(control, kProcessorCard))
        << "Core Sync switched with every core at one speed";
    ASSERT_TRUE(control.waitUntil("enabled", coreSpeedBox(0)));
    typeInto(control, coreSpeedBox(0), 4000);
    EXPECT_EQ(control.eval("value", coreSpeedBox(0)), 4000);
    const json coreSwitch { { "name", "coreToggle" }, { "text", "Core 1" } };
    control.click(coreSwitch);
    EXPECT_TRUE(control.waitUntil("!checked", coreSwitch));
    EXPECT_EQ(pendingOn(control, kProcessorCard), kAllPending) << "a core's speed and a core switched off";
    control.click("discardButton");
    EXPECT_TRUE(control.waitUntil("checked", kCoreSync));
    EXPECT_EQ(pendingOn(control, kProcessorCard), kNothingPending) << "the cores discarded";
    expectNothingToApply(control);

    // The target voltage, applied.
    typeInto(control, voltage, "1.3");
    EXPECT_EQ(pendingOn(control, kProcessorCard), kAllPending) << "the target voltage typed";
    const std::vector<TreeRow> voltageRows = applyAndAnswer(control, "processor-tuning-edits-voltage-apply");
    EXPECT_NE(rowNamed(voltageRows, control.eval("accessibleName", voltage).get<std::string>()), nullptr);
    expectApplied(control);
    EXPECT_EQ(pendingOn(control, kProcessorCard), kNothingPending);

    expectNoWarnings(control, "the cores' edits");
    expectCleanEnd(program->close());
}

} // namespace
