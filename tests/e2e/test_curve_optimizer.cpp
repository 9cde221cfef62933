// The curve optimizer in the installed program: OFF on the processor's Dashboard of a fresh PC, its tuning
// panel on the Workspace once the Advanced user mode is chosen, the validation's question opened and
// declined, and an all-cores offset typed by hand and applied reaching the processor and coming back on the
// Dashboard for every core. The automatic Per Core search, started through its pop-ups on a two-core
// processor, survives the program being killed in the middle of a single-core run (its Stress run goes with
// it) and a restart of the PC: the next start opens its pop-up on the Dashboard and takes it up, and it ends
// with its result pop-up and the offsets found in force: the stability floor for the core searched whole,
// one step above the cut candidate (which counts as failed, as under a PC that died) for the other.
#include "Scenario.h"
#include "platform/StressLoad.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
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

// The pop-up's title, sub-header and message.
json popUpTexts(Control& control)
{
    return control.eval(
        "[dialogTitle, dialogText, dialogText2]", json { { "name", "coPopUp" }, { "any", true } });
}

// The Stress run a program has going: its process id (-1: none), and whether it runs on one logical processor
// ("--num-cores").
struct StressRun {
    pid_t pid = -1;
    bool singleCore = false;
    bool operator==(const StressRun&) const = default;
};

StressRun stressRunOf(pid_t parent)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = readProcessFile(entry.path() / "stat");
        // The command name may hold blanks and parentheses: the fields go on after the last ')'.
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid != parent)
            continue;
        const std::string cmdline = readProcessFile(entry.path() / "cmdline");
        if (cmdline.find(std::string("--stress-mode") + '\0') == std::string::npos)
            continue;
        return { pid_t(std::stoi(name)),
            cmdline.find(std::string("--num-cores") + '\0') != std::string::npos };
    }
    return {};
}

// One step of the automatic search as the simulated PC shows it: the offsets in force and the Stress run.
struct SearchStep {
    json offsets;
    StressRun run;
    bool operator==(const SearchStep&) const = default;

    std::string text() const
    {
        return offsets.dump()
            + (run.pid < 0           ? " no run"
                    : run.singleCore ? " single-core run " + std::to_string(run.pid)
                                     : " all-threads run " + std::to_string(run.pid));
    }
};

SearchStep searchStep(const Machine& machine, pid_t program)
{
    return { offsetsInForce(machine), stressRunOf(program) };
}

// Follows the program's search until `done` holds for a step. Each new step seen (other offsets in force, a
// Stress run begun or ended) starts the bound afresh: the wait is bounded per step of the search, not over
// the whole of it, so a busy machine only makes the search longer. False when one step outlasts the bound or
// a step is not `onPath`; `seen` lists the steps for the failure message.
template <typename Done, typename OnPath>
bool followSearch(
    const Machine& machine, pid_t program, Done done, OnPath onPath, std::vector<std::string>& seen)
{
    std::optional<SearchStep> last;
    while (true) {
        SearchStep step;
        if (!tmtest::eventually([&] {
                step = searchStep(machine, program);
                return step != last || done(step);
            }))
            return false;
        if (step != last) {
            seen.push_back(step.text());
            if (!onPath(step))
                return false;
            last = step;
        }
        if (done(step))
            return true;
    }
}

std::string lines(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& text : texts)
        all += "\n  " + text;
    return all;
}

class CurveOptimizerScenario : public Scenario { };

TEST_F(CurveOptimizerScenario, AnAllCoresOffsetAppliedOnTheWorkspaceIsInForceOnTheDashboard)
{
    Machine machine;
    auto program = machine.startToMainFrame("optimizer");
    Control& control = program->control();

    // A fresh PC: the curve optimizer is OFF and no offsets per core are shown.
    expectCurveOptimizerOffOnDashboard(control);

    // Offsets by hand belong to the Advanced view.
    enterTuning(control, "Advanced", kProcessorCard);
    typeAllCoresOffset(control, -10);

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

namespace {

TEST_F(CurveOptimizerScenario, AnAutomaticPerCoreSearchCutShortByAKillIsTakenUpAfterTheRestart)
{
    // Two cores without SMT, so that a candidate takes two runs: core 0 holds up to -2, core 1 to -10.
    const json floors = { -2, -10 };
    Machine machine("one-ccd.json",
        { { "processor",
            { { "coresPerCcd", 2 }, { "coresPerCcx", 2 }, { "smt", false }, { "cppcCores", { 0, 1 } },
                { "stabilityFloors", floors } } } });
    {
        auto program = machine.startToMainFrame("optimizer");
        Control& control = program->control();
        enterTuning(control, "Advanced", kProcessorCard);
        ASSERT_TRUE(control.waitFor("curveOptimizerTuningPanel"));
        // Each choice opens more of the panel, which grows to it with an animation.
        control.click(json { { "in", "coModeSwitch" }, { "text", "Per Core" } });
        settle(control, "curveOptimizerTuningPanel");
        control.click(json { { "in", "coMethodSwitch" }, { "text", "Automatic" } });
        settle(control, "curveOptimizerTuningPanel");
        const json optimize { { "in", "coSwitchControl" }, { "text", "Optimize" } };
        ASSERT_TRUE(control.waitFor(optimize));
        control.click(optimize);
        ASSERT_TRUE(control.waitFor("coPopUp"));
        const json start = popUpTexts(control);
        EXPECT_EQ(start[0], "Optimize");
        EXPECT_EQ(start[1], "");
        EXPECT_EQ(start[2].get<std::string>().rfind(
                      "Running the curve optimizer is a long and invasive process.", 0),
            0u)
            << start.dump();
        // The shallowest search and the shortest runs the pop-up takes.
        typeInto(control, "coMaxOffsetBox", -20);
        typeInto(control, "coDurationBox", 10);
        control.grab(screenshotPath("curve-optimizer-automatic-start"));
        EXPECT_EQ(control.eval(
                      "[coModel.iMaxOffsetCurrentValue, coModel.iStressTestDurationCurrentValue]", "coPopUp"),
            json({ -20, 10 }));
        control.click(json { { "in", "coPopUp" }, { "text", "Start" } });
        ASSERT_TRUE(control.waitUntil("CommonModel.bAppStateAutomaticCpuCurveOptimizer"));

        // Core 0's candidates: -10 and -4 fail at once, -1 passes, -2 runs; cut it while it runs alone on
        // its core, as a crash of the PC would.
        // The run tells the simulated PC that it loads core 0 alone, which its live data shows as the one
        // busy core.
        pid_t stress = -1;
        std::optional<plat::StressLoad> load;
        const auto cutPoint = [&](const SearchStep& step) {
            if (!step.run.singleCore || step.offsets != json({ -2, 0 }))
                return false;
            load = plat::readStressLoad(machine.systemRoot());
            // Read while the same run goes on, so the load is this run's.
            if (load && searchStep(machine, program->pid()) == step) {
                stress = step.run.pid;
                return true;
            }
            load.reset();
            return false;
        };
        // Core 0's candidates on the way, with the processor cleared between them; core 1 untouched.
        const auto onCore0sPath = [](const SearchStep& step) {
            static const std::vector<json> path { json::array(), { 0, 0 }, { -10, 0 }, { -4, 0 }, { -1, 0 },
                { -2, 0 } };
            return std::find(path.begin(), path.end(), step.offsets) != path.end();
        };
        std::vector<std::string> seen;
        EXPECT_TRUE(followSearch(machine, program->pid(), cutPoint, onCore0sPath, seen))
            << "no single-core run of -2 on core 0; the search went" << lines(seen);
        if (load) {
            EXPECT_EQ(load->cores, std::vector<int> { 0 });
            EXPECT_EQ(load->mode, 0) << "the processor load alone";
        }
        // The run's state reached the disk before its Stress started, and Stress loads the core: the run is
        // under way, and the kill cuts it there.
        program->signal(SIGKILL);
        program->end();
        // The Stress run goes with the program that started it, before any restart.
        const auto stressGone = [&] { return stressRuns(machine).empty(); };
        EXPECT_TRUE(tmtest::eventually(stressGone)) << "the Stress run " << stress << " outlived the program";
        if (HasFatalFailure() || HasFailure())
            return;
    }
    machine.restart();

    auto program = machine.startToMainFrame("resumed");
    Control& control = program->control();
    if (!control.waitFor("coPopUp")) {
        control.grab(screenshotPath("curve-optimizer-automatic-no-resume"));
        FAIL() << "the start took up no run\n" << program->errors() << "\n" << program->output();
    }
    const json resume = popUpTexts(control);
    EXPECT_EQ(
        resume, json({ "Stop Curve Optimization", "", "Are you sure you want to stop curve optimization?" }));
    control.grab(screenshotPath("curve-optimizer-automatic-resume"));
    // Cancel lets the run go on: its progress and Stop stay on the Dashboard, where the run keeps the window.
    control.click(json { { "in", "coPopUp" }, { "text", "Cancel" } });
    ASSERT_TRUE(control.waitFor("coOptimizationControl"));
    EXPECT_EQ(control.eval("text", "coRunningTitle"), "Automatic : Per Core");
    settle(control, "curveOptimizerMetricsPanel");
    showOnPage(control, "curveOptimizerMetricsPanel");
    control.grab(screenshotPath("curve-optimizer-automatic-running"));

    // The cut candidate counts as failed: core 0 ends one step above it, core 1 at its floor.
    const json complete { { "name", "coPopUp" }, { "any", true } };
    std::string last;
    std::vector<std::string> seen;
    ASSERT_TRUE(followSearch(
        machine, program->pid(),
        [&](const SearchStep&) {
            // One look at the pop-up each time: the search's own steps bound the wait.
            return control.waitUntil("visible && dialogText === \"Complete\"", complete, 0ms, &last);
        },
        [](const SearchStep&) { return true; }, seen))
        << last << "\nthe search went" << lines(seen);
    EXPECT_EQ(popUpTexts(control),
        json({ "Optimize", "Complete", "CPU Stress test for Curve Optimizer has completed successfully" }));
    control.grab(screenshotPath("curve-optimizer-automatic-complete"));
    control.click(json { { "in", "coPopUp" }, { "text", "Ok" } });
    ASSERT_TRUE(control.waitUntil("!CommonModel.bAppStateAutomaticCpuCurveOptimizer"));

    // The offsets found are in force on the processor and shown on the Dashboard.
    EXPECT_TRUE(tmtest::eventually([&] {
        return offsetsInForce(machine) == json({ -1, -10 });
    })) << offsetsInForce(machine).dump();
    showProcessorCard(control, "Dashboard");
    ASSERT_TRUE(control.waitFor("coOffsetsInForce"));
    EXPECT_EQ(control.eval("strValue", "coModeInForce"), "Per Core");
    // The Dashboard lists every core slot of the CCD; the two cores present come first.
    const std::vector<std::string> shown = dashboardOffsets(control);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(json(std::vector<std::string>(shown.begin(), shown.begin() + 2)), json({ "-1", "-10" }));
    showOnPage(control, "curveOptimizerMetricsPanel");
    control.grab(screenshotPath("curve-optimizer-automatic-dashboard"));

    expectNoWarnings(control, "automatic curve optimizer");
    // The result pop-up went with the page its answer left: the window closes all the same.
    expectCleanEnd(program->close());
}

} // namespace
