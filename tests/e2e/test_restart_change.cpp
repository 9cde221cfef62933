// A change that needs a restart, as a person makes it: a core switched off on the Workspace and applied
// with "Apply Changes & Restart" asks the PC to restart and leaves the pending work in the to-do file; the
// program started after the restart runs that work, and the core then reads off on the Dashboard. And the
// graphics set by hand in the Advanced user mode, which an apply of the Basic one takes back to Default while
// a memory clock asks its restart: after the restart they are in Default, as that apply's question showed.
// And a restart the system refuses: said, with the change left for the restart the person makes.
#include "ProfileFiles.h"
#include "Scenario.h"

#include "platform/SimulatedPc.h"

#include <algorithm>
#include <thread>

using namespace e2e;

namespace {

// The cores the Dashboard's tiles show as off, by number.
json disabledCores(Control& control)
{
    json off = json::array();
    const int tiles
        = control.value({ { "op", "count" }, { "name", "coreTile" }, { "in", "coresMetricsPanel" } });
    for (int i = 0; i < tiles; ++i) {
        const json core = control.eval("core ? [core.iPhyCoreNumber, core.bMetricsCoreEnabled] : null",
            json { { "name", "coreTile" }, { "in", "coresMetricsPanel" }, { "index", i } });
        if (core.is_array() && core[1] == false)
            off.push_back(core[0]);
    }
    return off;
}

// The restart ends the program, as the system's shutdown would, with nothing amiss before it.
void endForTheRestart(Program& program)
{
    expectNoWarnings(program.control(), "before the restart");
    if (program.running())
        program.signal(SIGTERM);
    program.end();
}

// The program started after the restart, once it has taken up the to-do file.
std::unique_ptr<Program> startAfterTheRestart(Machine& machine)
{
    auto after = machine.startAfterRestart();
    EXPECT_TRUE(tmtest::eventually([&] { return !machine.stateFile("TodoTQ.json").has_value(); }))
        << "the to-do file outlived the start after the restart";
    return after;
}

// The fourth tile's core switched off on the Advanced Workspace (never the first core, which stays on); its
// number, or -1 when the page offers no switch.
int switchOffTheFourthCore(Control& control)
{
    enterTuning(control, "Advanced", kProcessorCard);
    if (!control.waitFor("coreToggle"))
        return -1;
    const json toggle { { "name", "coreToggle" }, { "index", 3 } };
    // The core of the tile the toggle sits in, however deep in the tile it is.
    const int core = control.eval(
        "(function (item) { while (item && item.core === undefined) item = item.parent; return item.core })"
        "(parent).iPhyCoreNumber",
        toggle);
    control.click(toggle);
    return control.waitUntil("!checked", toggle) ? core : -1;
}

// The Dashboard shows that core off and every other on.
void expectOnlyThatCoreOff(Control& control, int core)
{
    control.click(json { { "in", "windowChrome" }, { "text", "Dashboard" } });
    control.click(kProcessorCard);
    ASSERT_TRUE(control.waitFor("coresMetricsPanel"));
    json off;
    EXPECT_TRUE(tmtest::eventually(
        [&] {
            off = disabledCores(control);
            return off == json::array({ core });
        },
        std::chrono::seconds(10)))
        << "cores off: " << off.dump() << ", switched off: " << core;
}

class RestartChange : public Scenario { };

TEST_F(RestartChange, ACoreSwitchedOffIsOffAfterTheRestart)
{
    // One CCD: the cores left on need no match on another CCD.
    Machine machine("one-ccd.json");
    int core = -1;
    {
        auto program = machine.startToMainFrame("before");
        Control& control = program->control();
        control.click(kProcessorCard);
        ASSERT_TRUE(control.waitFor("coresMetricsPanel"));
        ASSERT_EQ(disabledCores(control), json::array());
        core = switchOffTheFourthCore(control);
        ASSERT_GE(core, 0);
        applyWithRestart(control, "restart-change-apply");
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(machine.stateFile("TodoTQ.json").has_value()) << "no to-do file";
        endForTheRestart(*program);
    }

    auto after = startAfterTheRestart(machine);
    Control& control = after->control();
    expectOnlyThatCoreOff(control, core);
    if (HasFatalFailure())
        return;
    control.grab(screenshotPath("restart-change-after"));
    expectNoWarnings(control, "after the restart");
    expectCleanEnd(after->close());
}

// The system refuses the restart: the status says so, the program goes on with its page, and the core
// switched off waits for the restart the person makes later.
TEST_F(RestartChange, ARestartTheSystemRefusesIsSaidAndTheChangeWaitsForTheNextOne)
{
    Machine machine("one-ccd.json", json { { "system", { { "restart", false } } } });
    int core = -1;
    {
        auto program = machine.startToMainFrame("refused-before");
        Control& control = program->control();
        core = switchOffTheFourthCore(control);
        ASSERT_GE(core, 0);
        control.click("applyButton");
        ASSERT_TRUE(control.waitFor("restartPopup"));
        control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes & Restart" } });
        std::string shown;
        EXPECT_TRUE(
            control.waitUntil("visible && text.indexOf('Last applied Tuning: Workspace. The system did not "
                              "restart') === 0",
                json { { "name", "statusText" }, { "any", true } }, tmtest::kEventBound, &shown))
            << shown;
        EXPECT_EQ(plat::restartCount(), 0);
        EXPECT_TRUE(machine.stateFile("TodoTQ.json").has_value()) << "nothing waits for the restart";
        control.grab(screenshotPath("restart-refused"));
        endForTheRestart(*program);
    }

    // The person restarts the PC.
    machine.restart();
    auto after = startAfterTheRestart(machine);
    Control& control = after->control();
    expectOnlyThatCoreOff(control, core);
    if (HasFatalFailure())
        return;
    expectNoWarnings(control, "after the person's restart");
    expectCleanEnd(after->close());
}

TEST_F(RestartChange, GraphicsTheBasicViewTookBackToDefaultStayThereAfterTheRestart)
{
    Machine machine;
    {
        auto program = machine.startToMainFrame("graphics-before");
        Control& control = program->control();
        enterTuning(control, "Advanced", kProcessorCard);
        ASSERT_TRUE(control.waitFor("ocModeSwitch"));
        control.click(json { { "in", "ocModeSwitch" }, { "text", "Manual" } });
        const json coreSync { { "type", "CustomToggle" }, { "text", "Core Sync" } };
        ASSERT_TRUE(control.waitFor(coreSync));
        if (!control.eval("checked", coreSync).get<bool>())
            control.click(coreSync);
        const json targetFrequency { { "name", "allCoresSpeedBox" } };
        ASSERT_TRUE(control.waitUntil("enabled", targetFrequency));
        typeInto(control, targetFrequency, 5000);
        ASSERT_TRUE(control.waitFor("graphicsModeSwitch"));
        control.click(json { { "in", "graphicsModeSwitch" }, { "text", "Manual" } });
        ASSERT_TRUE(control.waitUntil("enabled", "graphicsClockBox"));
        typeInto(control, "graphicsClockBox", 2600);
        typeInto(control, "graphicsVoltageBox", "1.2");
        const auto [manual, writes] = applyAndRecord(control, "restart-change-graphics-manual-apply");
        ASSERT_NE(rowNamed(manual, "Current Frequency"), nullptr)
            << "the graphics clock is not in the question";
        ASSERT_EQ(argumentsOf(writes, "SetGfxClock").size(), 1u) << "the graphics were not put in Manual";

        // The Basic user mode: the processor's Target Frequency and the memory clock.
        control.click(json { { "in", "windowChrome" }, { "text", "Settings" } });
        control.click(json { { "in", "settingsMenuColumn" }, { "text", "Preferences" } });
        control.click(json { { "type", "SettingDropdown" }, { "text", "User Mode" } });
        control.click(json { { "type", "CustomMenuItem" }, { "text", "Basic" } });
        control.click("settingsApplyButton");
        control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
        control.click(kProcessorCard);
        control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
        ASSERT_TRUE(control.waitUntil("enabled", targetFrequency));
        typeInto(control, targetFrequency, 5100);
        control.click(kMemoryCard);
        control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
        ASSERT_TRUE(control.waitFor("memoryTuningPage"));
        const json clock = objectWhere(control, "memorySetting", "iConfigID", 8014);
        ASSERT_FALSE(clock.is_null()) << "no Memory Clock on the RAM Workspace";
        const json clockBox { { "name", "settingValueBox" }, { "in", clock } };
        if (control.eval("bIsSwitchStateAvailable && !bSwitchState", clockBox).get<bool>())
            control.click(json { { "type", "CustomToggle" }, { "in", clockBox } });
        ASSERT_TRUE(control.waitUntil("bInputActive", clockBox));
        typeInto(control, clockBox, 6200);

        std::vector<TreeRow> basic;
        applyWithRestart(control, "restart-change-graphics-basic-apply", [&] { basic = applyTree(control); });
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(std::any_of(basic.cbegin(), basic.cend(), [](const TreeRow& row) {
            return row.name == "Mode" && row.selected == "Default";
        })) << "the question does not take the graphics back to Default";
        EXPECT_NE(rowNamed(basic, "Memory Clock"), nullptr) << "the memory clock is not in the question";
        endForTheRestart(*program);
    }

    auto after = startAfterTheRestart(machine);
    Control& control = after->control();
    // The Target Frequency came back; the graphics did not leave Default.
    std::map<int, double> clocks;
    EXPECT_TRUE(tmtest::eventually([&] {
        clocks = control.coreClocks();
        return !clocks.empty()
            && std::all_of(clocks.cbegin(), clocks.cend(), [](const auto& c) { return c.second == 5100; });
    })) << "the cores do not run at the Target Frequency";
    EXPECT_EQ(writesOf(control.calls(), "SetGfxClock"), std::vector<std::string>());
    control.click(json { { "in", "windowChrome" }, { "text", "Dashboard" } });
    control.click(kProcessorCard);
    ASSERT_TRUE(control.waitFor("graphicsModeInForce"));
    std::string shown;
    EXPECT_TRUE(
        control.waitUntil("strValue === 'Default'", "graphicsModeInForce", tmtest::kEventBound, &shown))
        << shown;
    control.grab(screenshotPath("restart-change-graphics-after"));
    expectNoWarnings(control, "after the restart");
    expectCleanEnd(after->close());
}

} // namespace
