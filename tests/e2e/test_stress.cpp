// Stress runs from the program as a person starts them on the Tuning page: a short System run passes and
// says so, Stop in the middle of a run ends the stress process the program started, and a run with the
// cores' curve offset beyond their stability floors fails and says so.
#include "Scenario.h"

#include <dirent.h>

using namespace e2e;

namespace {

// The processes whose parent is `parent`, by ID; with `unreaped`, also those that ended and wait for the
// parent to take their end.
std::vector<pid_t> childrenOf(pid_t parent, bool unreaped = false)
{
    std::vector<pid_t> children;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return children;
    while (const dirent* entry = ::readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        const std::string text = readProcessFile("/proc/" + std::to_string(pid) + "/stat");
        const auto close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        pid_t ppid = 0;
        if (std::sscanf(text.c_str() + close + 2, "%c %d", &state, &ppid) == 2 && ppid == parent
            && (state != 'Z' || unreaped))
            children.push_back(pid);
    }
    ::closedir(proc);
    return children;
}

// The stress strip under the pages as it reads now: its status, percentage and time remaining, and whether
// Stop is offered.
struct Strip {
    std::string status;
    std::string percentage;
    std::string timeRemaining;
    bool timeShown = false;
    bool stopShown = false;
};
Strip readStrip(Control& control)
{
    const json any { { "any", true } };
    const auto part = [&](const char* name) {
        json selector = any;
        selector["name"] = name;
        return selector;
    };
    return { control.eval("text", part("stressStatus")), control.eval("text", part("stressPercentage")),
        control.eval("text", part("stressTimeRemaining")), control.shown("stressTimeRemaining"),
        control.shown("stressStopButton") };
}

// Waits for the result of a System run of `seconds`, checks its title and the end of its message, and that
// the strip under it shows the run's end (its result, no time left to count, nothing to stop) and stays so
// while the metrics go on ticking; `percentage` is what the strip keeps ("" when it is not checked). Saves
// the result as the screenshot `shot` and closes it: the strip goes with it.
void expectSystemRunResult(Control& control, int seconds, const std::string& title, const std::string& ending,
    const std::string& percentage, const std::string& shot)
{
    ASSERT_TRUE(control.waitFor("stressTestPopup", std::chrono::seconds(seconds + 30)));
    EXPECT_EQ(control.eval("text", "stressSubHeader"), title);
    const std::string message = control.eval("text", "stressMessage");
    EXPECT_EQ(message.rfind("System Stress test for 'CPU - ", 0), 0u) << message;
    EXPECT_NE(message.find(ending), std::string::npos) << message;

    const Strip ended = readStrip(control);
    EXPECT_TRUE(control.shown("stressTestPanel"));
    EXPECT_EQ(ended.status, title);
    EXPECT_FALSE(ended.timeShown) << ended.timeRemaining;
    EXPECT_FALSE(ended.stopShown);
    if (!percentage.empty()) {
        EXPECT_EQ(ended.percentage, percentage);
    }
    // Ticks of the metrics, as the timer gives them: an ended run counts no further.
    control.value(json { { "op", "tick" }, { "count", 5 } });
    const Strip later = readStrip(control);
    EXPECT_EQ(later.status, ended.status);
    EXPECT_EQ(later.percentage, ended.percentage);
    EXPECT_EQ(later.timeRemaining, ended.timeRemaining);
    control.grab(screenshotPath(shot));
    ASSERT_TRUE(control.waitUntil("opened", "stressTestPopup"));
    control.click(json { { "in", "stressTestPopup" }, { "text", "Ok" } });
    EXPECT_TRUE(control.waitUntil("!visible", json { { "name", "stressTestPanel" }, { "any", true } }));
}

class Stress : public Scenario { };

TEST_F(Stress, AShortSystemRunPassesAndStopEndsTheRun)
{
    Machine machine;
    auto program = machine.startToMainFrame("stress");
    Control& control = program->control();
    enterTuning(control, "Basic");

    // The shortest run the dialog offers.
    const int shortest
        = control.eval("iMinSeconds", json { { "name", "stressTestStartDialog" }, { "any", true } });
    startSystemRun(control, shortest);
    EXPECT_FALSE(childrenOf(program->pid()).empty()) << "no stress process runs";
    expectSystemRunResult(
        control, shortest, "Stress Test Passed", "' has completed successfully", "100 %", "stress-passed");

    startSystemRun(control, 120);
    const std::vector<pid_t> running = childrenOf(program->pid());
    ASSERT_FALSE(running.empty()) << "no stress process runs";
    control.click("stressStopButton");
    ASSERT_TRUE(control.waitFor("stressTestPopup"));
    // Answered once it is all there, as a person would: the question and its buttons come from the
    // model, and the last run's answer may still be on show for a moment.
    ASSERT_TRUE(control.waitUntil("opened && dialogButtons.length === 2", "stressTestPopup"));
    control.click(json { { "in", "stressTestPopup" }, { "text", "Stop" } });
    // The program takes a child's end when it reaps it, and tells it in the same turn of its event loop:
    // once not even an ended child is left, the run's end has been taken, before the next request's answer.
    EXPECT_TRUE(tmtest::eventually([&] { return childrenOf(program->pid(), true).empty(); }))
        << "the stress process outlived Stop";
    EXPECT_TRUE(control.waitUntil("!visible", json { { "name", "stressTestPanel" }, { "any", true } }));
    // A stopped run is neither passed nor failed: its end brought no result.
    EXPECT_FALSE(control.shown("stressTestPopup"));

    expectNoWarnings(control, "stress");
    expectCleanEnd(program->close());
}

TEST_F(Stress, ARunWithCoresBelowTheirFloorsFails)
{
    Machine machine;
    auto program = machine.startToMainFrame("stress-unstable");
    Control& control = program->control();

    // Deeper than every core's floor on the default machine (the deepest is -35).
    enterTuning(control, "Advanced", kProcessorCard);
    typeAllCoresOffset(control, -40);
    control.calls(true);
    control.click("applyButton");
    ASSERT_TRUE(control.waitFor("restartPopup"));
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });
    ASSERT_EQ(waitForCalls(control, "SetCurveOptimizer", 1).size(), 1u) << "the offset was not applied";

    const int shortest
        = control.eval("iMinSeconds", json { { "name", "stressTestStartDialog" }, { "any", true } });
    startSystemRun(control, shortest);
    expectSystemRunResult(control, shortest, "Stress Test Failed", "' was unsuccessful", "", "stress-failed");
    EXPECT_TRUE(tmtest::eventually([&] { return childrenOf(program->pid()).empty(); }))
        << "the failed stress process outlived its result";

    expectNoWarnings(control, "failed stress run");
    expectCleanEnd(program->close());
}

} // namespace
