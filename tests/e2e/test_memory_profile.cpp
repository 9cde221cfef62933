// Memory profiles as a person loads them: a module profile chosen on the RAM card's Workspace and applied
// with a restart is in force after the restart, and the Dashboard says so, and another profile chosen then
// and declined at its question leaves nothing to apply; on the System card, "Auto Overclock" sets the
// processor's operating mode and the memory profile together. Every question of the RAM and System cards
// answered with Cancel leaves no change marker and nothing to apply; a yes leaves the markers until Discard.
#include "Scenario.h"

#include <map>

using namespace e2e;

namespace {

class MemoryProfile : public Scenario, public ::testing::WithParamInterface<const char*> { };

// What the Dashboard's XPRF panel shows: name and value of each line.
std::map<std::string, std::string> xprfShown(Control& control)
{
    std::map<std::string, std::string> shown;
    const json panel { { "name", "xprfMetricsPanel" } };
    const int lines = control.value({ { "op", "count" }, { "type", "KeyValueControl" }, { "in", panel } });
    for (int i = 0; i < lines; ++i) {
        const json line = control.eval(
            "[strName, strValue]", json { { "type", "KeyValueControl" }, { "in", panel }, { "index", i } });
        shown[line[0]] = line[1];
    }
    return shown;
}

TEST_P(MemoryProfile, AModuleProfileIsInForceAfterTheRestart)
{
    Machine machine(std::string(GetParam()) + ".json");
    {
        auto program = machine.startToMainFrame("before");
        Control& control = program->control();
        enterTuning(control, "Advanced", kMemoryCard);
        ASSERT_TRUE(control.waitFor("xprfModeSwitch"));
        // Persistent loads the first module profile into the firmware, after a question.
        control.click(json { { "in", "xprfModeSwitch" }, { "text", "Persistent" } });
        ASSERT_TRUE(control.waitFor(json { { "text", "Change Xprf Mode" } }));
        control.click(json { { "text", "Change Xprf Mode" } });
        applyWithRestart(control, std::string("memory-profile-apply-") + GetParam());
        if (HasFatalFailure())
            return;
        expectNoWarnings(control, "before the restart");
        if (program->running())
            program->signal(SIGTERM);
        program->end();
    }

    auto after = machine.startAfterRestart("after");
    Control& control = after->control();
    control.click(json { { "in", "windowChrome" }, { "text", "Dashboard" } });
    // The cards come once the start after the restart has read the hardware, later on a busy machine.
    ASSERT_TRUE(control.waitFor(kMemoryCard));
    control.click(kMemoryCard);
    ASSERT_TRUE(control.waitFor("xprfMetricsPanel"));
    std::map<std::string, std::string> shown;
    EXPECT_TRUE(tmtest::eventually(
        [&] {
            shown = xprfShown(control);
            return shown["XPRF Mode"] == "Persistent" && shown["XPRF Profile"] == "XPRF 1";
        },
        std::chrono::seconds(10)))
        << ::testing::PrintToString(shown);
    control.grab(screenshotPath(std::string("memory-profile-after-") + GetParam()));

    // With the profile in force nothing is pending; another profile the machine offers, declined at its
    // question, leaves it so.
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    control.click(kMemoryCard);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
    ASSERT_TRUE(control.waitFor("xprfProfileSelector"));
    ASSERT_EQ(pendingOn(control, kMemoryCard), kNothingPending);
    const std::string other = control.eval("(function () { for (var i = 0; i < listOptionText.length; ++i) "
                                           "if (listOptionVisible[i] && i !== vValue) return listOptionText[i]; "
                                           "return '' })()",
        "xprfProfileSwitch");
    // The older machine's modules carry a single profile: there is no other to choose.
    EXPECT_EQ(other.empty(), std::string(GetParam()) == "ddr4-older") << other;
    if (!other.empty()) {
        control.click(json { { "in", "xprfProfileSelector" }, { "text", other } });
        ASSERT_TRUE(control.waitFor("xprfPopup"));
        control.click(json { { "in", "xprfPopup" }, { "text", "Cancel" } });
        ASSERT_TRUE(control.waitUntil("!visible", json { { "name", "xprfPopup" }, { "any", true } }));
        EXPECT_EQ(pendingOn(control, kMemoryCard), kNothingPending);
        EXPECT_EQ(control.eval("MemoryModel.iMemXPRFProfileTuning", "memoryTuningPage"), 0);
        expectNothingToApply(control);
    }
    expectNoWarnings(control, "after the restart");
    expectCleanEnd(after->close());
}

INSTANTIATE_TEST_SUITE_P(
    Machines, MemoryProfile, ::testing::Values("default", "ddr4-older"), [](const auto& info) {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace

namespace {

class SystemTuningMode : public Scenario { };

TEST_F(SystemTuningMode, AutoOverclockSetsTheProcessorModeAndTheMemoryProfile)
{
    Machine machine;
    auto program = machine.startToMainFrame("system");
    Control& control = program->control();
    enterTuning(control, "Advanced", kSystemCard);
    ASSERT_TRUE(control.waitFor("systemTuningMode1"));
    ASSERT_EQ(control.eval("strTitle", "systemTuningMode1"), "Auto Overclock");
    control.click("systemTuningMode1");
    // Auto Overclock loads a memory profile, after the memory page's question.
    ASSERT_TRUE(control.waitFor("xprfPopup"));
    control.grab(screenshotPath("system-auto-overclock-question"));
    control.click(json { { "in", "xprfPopup" }, { "text", "Change Xprf Mode" } });
    EXPECT_TRUE(control.waitUntil("bSelected", "systemTuningMode1"));
    EXPECT_TRUE(control.waitUntil("listOptionText[vValue] === 'QBX Advanced'", "systemControlMode"))
        << control.eval("listOptionText[vValue]", "systemControlMode");
    EXPECT_NE(control.eval("listOptionText[vValue]", "systemXprfMode"), "OFF");
    EXPECT_TRUE(control.eval("enabled", "applyButton").get<bool>());
    control.grab(screenshotPath("system-auto-overclock"));
    expectNoWarnings(control, "auto overclock");
    expectCleanEnd(program->close());
}

} // namespace

namespace {

class Questions : public Scenario { };

TEST_F(Questions, ACancelLeavesNothingPendingAndAYesLeavesItUntilDiscard)
{
    // Each choice, its question, and what shows the choice was not taken (an expression in the scope of
    // `where`).
    struct Case {
        const char* what;
        json card;
        json choice;
        const char* question;
        const char* where;
        const char* untaken;
    };
    const Case cases[] = {
        { "RAM: XPRF Mode Persistent", kMemoryCard, json { { "in", "xprfModeSwitch" }, { "text", "Persistent" } },
            "xprfPopup", "memoryTuningPage", "MemoryModel.iMemXPRFModeTuning === 0" },
        { "System: Auto Overclock", kSystemCard, "systemTuningMode1", "xprfPopup", "systemTuningPage",
            "SystemModel.iSystemTuningMode === 0" },
        { "System: XPRF Mode Persistent", kSystemCard,
            json { { "in", "systemXprfMode" }, { "text", "Persistent" } }, "xprfPopup", "systemXprfMode",
            "listOptionText[vValue] === 'OFF'" },
        { "System: Control Mode Manual", kSystemCard,
            json { { "in", "systemControlMode" }, { "text", "Manual" } }, "systemManualModePopup",
            "systemControlMode", "listOptionText[vValue] === 'Default'" },
    };
    Machine machine;
    auto program = machine.startToMainFrame("questions");
    Control& control = program->control();
    enterTuning(control, "Advanced");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control.click(c.card);
        control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
        ASSERT_TRUE(control.waitFor(c.choice));
        control.click(c.choice);
        ASSERT_TRUE(control.waitFor(c.question));
        control.grab(screenshotPath("questions-asked-" + std::to_string(&c - cases)));
        control.click(json { { "in", c.question }, { "text", "Cancel" } });
        ASSERT_TRUE(control.waitUntil("!visible", json { { "name", c.question }, { "any", true } }));
        EXPECT_EQ(pendingOn(control, c.card), kNothingPending);
        EXPECT_TRUE(control.eval(c.untaken, c.where).get<bool>());
        expectNothingToApply(control);
    }
    control.grab(screenshotPath("questions-cancelled"));

    // The same question answered yes: the change waits to be applied, and Discard drops it.
    control.click(kMemoryCard);
    control.click(json { { "in", "xprfModeSwitch" }, { "text", "Persistent" } });
    ASSERT_TRUE(control.waitFor("xprfPopup"));
    control.click(json { { "in", "xprfPopup" }, { "text", "Change Xprf Mode" } });
    EXPECT_TRUE(control.waitUntil("MemoryModel.iMemXPRFModeTuning !== 0", "memoryTuningPage"));
    EXPECT_EQ(pendingOn(control, kMemoryCard), kAllPending);
    control.grab(screenshotPath("questions-taken"));
    control.click("discardButton");
    EXPECT_TRUE(control.waitUntil("MemoryModel.iMemXPRFModeTuning === 0", "memoryTuningPage"));
    EXPECT_EQ(pendingOn(control, kMemoryCard), kNothingPending);
    expectNothingToApply(control);
    expectNoWarnings(control, "the questions");
    expectCleanEnd(program->close());
}

} // namespace
