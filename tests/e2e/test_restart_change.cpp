// A change that needs a restart, as a person makes it: a core switched off on the Workspace and applied
// with "Apply Changes & Restart" asks the PC to restart and leaves the pending work in the to-do file; the
// program started after the restart runs that work, and the core then reads off on the Dashboard.
#include "Scenario.h"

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
        enterTuning(control, "Advanced", kProcessorCard);
        ASSERT_TRUE(control.waitFor("coreToggle"));
        // The fourth tile: never the first core, which stays on.
        const json toggle { { "name", "coreToggle" }, { "index", 3 } };
        // The core of the tile the toggle sits in, however deep in the tile it is.
        core = control.eval(
            "(function (item) { while (item && item.core === undefined) item = item.parent; return item.core })"
            "(parent).iPhyCoreNumber",
            toggle);
        control.click(toggle);
        ASSERT_TRUE(control.waitUntil("!checked", toggle));
        applyWithRestart(control, "restart-change-apply");
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(machine.stateFile("TodoTQ.json").has_value()) << "no to-do file";
        expectNoWarnings(control, "before the restart");
        // The restart ends the program, as the system's shutdown would.
        if (program->running())
            program->signal(SIGTERM);
        program->end();
    }

    auto after = machine.startAfterRestart();
    Control& control = after->control();
    EXPECT_TRUE(tmtest::eventually([&] { return !machine.stateFile("TodoTQ.json").has_value(); }))
        << "the to-do file outlived the start after the restart";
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
    control.grab(screenshotPath("restart-change-after"));
    expectNoWarnings(control, "after the restart");
    expectCleanEnd(after->close());
}

} // namespace
