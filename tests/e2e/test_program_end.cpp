// The end of the installed program while something it started goes on. A validation of an All Cores
// offset typed and not applied, cut by the title bar's Close: the program ends with 0, the offsets in force
// before the validation are back, no Stress process is left, and the next start shows the curve optimizer
// OFF with no run going. A stress run ended each way a person ends the program (the title bar's Close on the
// processor's Workspace, the window manager's close with the System Dashboard on view, SIGTERM, SIGINT): the
// run is stopped as its Stop button stops it, which the usage record tells, before the program ends with 0,
// and no Stress process is left. A kill of the program, which nothing in it can answer, takes the Stress run
// with it.
#include "Scenario.h"
#include "XDisplay.h"

#include <csignal>

using namespace e2e;

namespace {

bool everyOffsetIs(const json& offsets, int value)
{
    for (const json& offset : offsets)
        if (offset.get<int>() != value)
            return false;
    return true;
}

class ProgramEnd : public Scenario { };

TEST_F(ProgramEnd, AValidationCutByTheWindowsCloseLeavesTheOffsetsAsTheyWere)
{
    Machine machine;
    {
        auto program = machine.startToMainFrame("validation");
        Control& control = program->control();
        enterTuning(control, "Advanced", kProcessorCard);
        typeAllCoresOffset(control, -10);
        const json before = offsetsInForce(machine);
        ASSERT_TRUE(everyOffsetIs(before, 0)) << before.dump();

        control.click(json { { "in", "coSwitchControl" }, { "text", "Validate" } });
        ASSERT_TRUE(control.waitUntil("opened", "coPopUp"));
        control.click(json { { "in", "coPopUp" }, { "text", "Start" } });
        ASSERT_TRUE(control.waitUntil("CommonModel.bAppStateManualCpuCurveOptimizer"));
        // The typed offset is in force while the validation's first run loads the processor.
        ASSERT_TRUE(tmtest::eventually([&] { return !stressRuns(machine).empty(); })) << "no Stress runs";
        const json during = offsetsInForce(machine);
        EXPECT_FALSE(during.empty());
        EXPECT_TRUE(everyOffsetIs(during, -10)) << during.dump();
        // The question has gone, so the close is the window's, not the question's.
        ASSERT_TRUE(control.waitUntil("!isPopupOpen"));

        expectCleanEnd(program->close());
        EXPECT_TRUE(stressRuns(machine).empty()) << "a Stress run outlived the program";
        const json after = offsetsInForce(machine);
        EXPECT_TRUE(everyOffsetIs(after, 0)) << after.dump();
    }

    // Nobody applied the offset: the next start shows the curve optimizer OFF and no run.
    auto program = machine.startToMainFrame("after-validation");
    Control& control = program->control();
    expectCurveOptimizerOffOnDashboard(control);
    EXPECT_EQ(control.eval("CommonModel.bAppStateManualCpuCurveOptimizer"), false);
    EXPECT_FALSE(control.shown("coPopUp"));
    EXPECT_TRUE(stressRuns(machine).empty());
    expectNoWarnings(control, "the start after a validation cut short");
    expectCleanEnd(program->close());
}

// How a person ends the program, and the stress run it ends it in.
struct Ending {
    const char* name;
    int runType; // 1 System, 2 CPU, 4 RAM
    json card; // the Workspace the run starts from
    std::function<void(Program&)> end;
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

class EndingWays : public ProgramEnd, public ::testing::WithParamInterface<Ending> { };

TEST_P(EndingWays, StopTheStressRunBeforeTheProgramEnds)
{
    const Ending& ending = GetParam();
    Machine machine;
    // The usage record tells how the run ended.
    recordUsage();
    auto program = machine.startToMainFrame(ending.name);
    Control& control = program->control();
    enterTuning(control, "Basic", ending.card);
    startRun(control, ending.runType, 120);
    ASSERT_TRUE(control.waitUntil("CommonModel.bAppStateStressTest"));
    ASSERT_EQ(stressRuns(machine).size(), 1u);

    ending.end(*program);
    if (HasFatalFailure())
        return;
    expectCleanEnd(program->end());
    expectRunStoppedAtTheEnd(machine);
}

const Ending kEndings[] = {
    { "title_bar", 2, kProcessorCard,
        [](Program& program) {
            program.control().click(json { { "in", "windowChrome" }, { "text", "Close" } });
        } },
    // The System Dashboard on view, where the page once stopped the run by itself.
    { "window_manager", 1, kSystemCard,
        [](Program& program) {
            Control& control = program.control();
            control.click(json { { "in", "windowChrome" }, { "text", "Dashboard" } });
            control.click(kSystemCard);
            ASSERT_TRUE(control.waitFor("systemMetricsPage"));
            const auto id = control.value(json { { "op", "window" } }).at("id").get<std::uint32_t>();
            XDisplay().askToClose(id);
        } },
    { "sigterm", 4, kMemoryCard, [](Program& program) { program.signal(SIGTERM); } },
    { "sigint", 1, kSystemCard, [](Program& program) { program.signal(SIGINT); } },
};

INSTANTIATE_TEST_SUITE_P(Ways, EndingWays, ::testing::ValuesIn(kEndings),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(ProgramEnd, AKilledProgramTakesItsStressRunWithIt)
{
    Machine machine;
    auto program = machine.startToMainFrame("killed");
    Control& control = program->control();
    enterTuning(control, "Basic");
    // The longest run: it would outlast the wait below.
    startSystemRun(control, 600);
    ASSERT_TRUE(control.waitUntil("CommonModel.bAppStateStressTest"));
    ASSERT_EQ(stressRuns(machine).size(), 1u);
    program->signal(SIGKILL);
    const auto end = program->end();
    ASSERT_TRUE(end && !end->exited && end->code == SIGKILL);
    EXPECT_TRUE(tmtest::eventually([&] { return stressRuns(machine).empty(); }))
        << "the Stress run outlived the killed program";
}

} // namespace
