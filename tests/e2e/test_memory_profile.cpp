// Memory profiles as a person loads them: a module profile chosen on the RAM card's Workspace and applied
// with a restart is in force after the restart, and the Dashboard says so; on the System card, "Auto
// Overclock" sets the processor's operating mode and the memory profile together.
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
