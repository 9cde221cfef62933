// The end of the program while something it started still goes: the manual validation in its all-threads
// run or in a single-thread run, the automatic search in a candidate's all-threads run (All Cores) or in
// its single-thread run (Per Core), a stress run started from the pages, and the run an Apply & Test asked
// for. Every way the program ends (its window closed, a stop signal, the update's installer launched)
// comes to the one ending path after the event loop, which the window controller hands to the tuning
// controller; here the program ends through that call. After it: the offsets in force are those in force
// before the run (the applied ones for Apply & Test), no Stress process is left, the pages' states are back
// at tuning, and the next start neither shows nor writes the run's offsets, and takes up no run, while an
// automatic search stopped part-way is offered to be continued, as after its Stop. A search stored to begin
// after the restart that brings the system to stock settings is kept for that restart, also where the system
// refuses it, which the status bar says as after an apply's refused restart. Stress runs on a
// stub stress library that holds each run until the test releases it.
#include "Person.h"

#include "CpuCurveOptimizerModel.h"
#include "CpuCurveOptimizerOffset.h"
#include "CurveOptimizerPopUpInfo.h"
#include "ProcessHelper.h"
#include "WaitBound.h"

#include <QFile>
#include <QTest>

#include <filesystem>

using tmtest::kRestartRefused;
using tmtest::markModified;
using tmtest::Program;
using tmtest::ProgramRig;
using tmtest::SimulatedHardware;

namespace {

namespace fs = std::filesystem;

constexpr int kAdvanced = 1;
constexpr int kSystemRun = 1;
constexpr int kOffset = -10;

enum class Run {
    ValidationAllThreads,
    ValidationOneThread,
    AutomaticAllCores,
    AutomaticOneCore,
    StressRun,
    ApplyAndTest,
};

// The curve optimizer's mode and offsets in force, one per present, active core.
struct InForce {
    int mode = 0;
    QList<int> offsets;
    bool operator==(const InForce&) const = default;
};

char* toString(const InForce& state)
{
    QStringList offsets;
    for (const int offset : state.offsets)
        offsets << QString::number(offset);
    return QTest::toString(
        QStringLiteral("mode %1 [%2]").arg(state.mode).arg(offsets.join(QLatin1Char(','))));
}

// A program on the machine, with Stress and the stub library beside it and the automatic optimizer offered.
// The stub library and what it reads from the environment are taken up as a Stress run starts.
class EndRig {
public:
    explicit EndRig(const std::string& machine)
        : rig(machine, kAdvanced, true)
        , m_dir(rig.hw.installation().dir())
    {
        fs::copy_file(TM_STRESS_STUB, m_dir / "libtq-cst.so", fs::copy_options::overwrite_existing);
        rig.hw.installation().setEnv("TM_STUB_CALLS", (m_dir / "stub-calls.txt").string());
        holdRunsUntil("first");
    }

    Program& program() { return *rig.program; }
    CpuCurveOptimizerModel& co() { return *program().curveOptimizer->model(); }

    // Runs that start from now on go on until a file of that name appears in the installation folder.
    void holdRunsUntil(const char* name)
    {
        rig.hw.installation().setEnv("TM_STUB_HOLD", (m_dir / name).string());
    }
    void release(const char* name) { tmtest::writeFile(m_dir / name, ""); }

    // The runs the stub library took, each "first last seconds mode level".
    QStringList stubRuns() const
    {
        const QString text = QString::fromStdString(tmtest::readFile(m_dir / "stub-calls.txt"));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits until the stub has taken `count` runs: the last one goes on in a Stress process.
    bool waitForRuns(int count)
    {
        return QTest::qWaitFor([&] { return stubRuns().size() >= count; }, tmtest::kEventBoundMs);
    }
    std::vector<pid_t> stressProcesses() const { return tmtest::processesRunning(m_dir / "Stress"); }

    InForce inForce()
    {
        CurveOptimizerStatus status;
        program().sdk().getCurrentCurveOptimizerStatus(CpuCurveOptimizerModelHandler::kModeId, status);
        return { status.optionId, status.offsets };
    }
    bool fileExists(const char* name) const { return fs::exists(m_dir / name); }

    // The curve optimizer's panel in Manual: the mode chosen and every offset of it typed.
    void typeManualOffsets(int mode, int offset)
    {
        co().setBCpuCurveOptimizerMethodTuning(true);
        co().setICpuCurveOptimizerModeIndexTuning(co().modeIndex(mode));
        const QList<CpuCurveOptimizerOffset*> offsets = mode == CpuCurveOptimizerModel::kModePerCore
            ? co().cpuCurveOptimizerOffsetPerCore()
            : co().cpuCurveOptimizerOffsetAllCores();
        for (CpuCurveOptimizerOffset* one : offsets)
            one->setICpuCoOffsetValTuning(offset);
        markModified(program());
    }
    // The curve optimizer's panel in Automatic, with the mode chosen.
    void chooseAutomatic(int mode)
    {
        co().setBCpuCurveOptimizerMethodTuning(false);
        co().setICpuCurveOptimizerModeIndexTuning(co().modeIndex(mode));
    }
    // The panel's action button ("Validate" or "Optimize"): the pop-up it opens, as the page asks for it.
    int pressActionButton()
    {
        co().setBIsSystemCurrentInStockMode(co().isSystemInStockMode());
        emit co().loadCpuCurveOptimizerPopUpInfo();
        return co().shownPopUpId();
    }
    // A button of the pop-up shown; when it starts a run, the page hears of it as the pop-up closes.
    void pressPopUpButton(int button)
    {
        co().setBPopUpVisible(true);
        co().setIPopUpSelectedButtonIndex(button);
        emit co().cpuCurveOptimizerPopUpButtonClicked();
        co().setBPopUpVisible(false);
        if (page().getBAppStateManualCpuCurveOptimizer() || page().getBAppStateAutomaticCpuCurveOptimizer())
            emit co().notifyCurveOptimizerStressTestStarted();
    }
    CommonModel& page() { return program().page(); }

    ProgramRig rig;

private:
    fs::path m_dir;
};

// Starts the run and waits until it goes on in the Stress process that the end is to stop. False, with the
// reason, when it did not get there.
QString startRun(EndRig& end, Run run)
{
    CommonModel& page = end.page();
    switch (run) {
    case Run::ValidationAllThreads:
    case Run::ValidationOneThread:
        end.typeManualOffsets(CpuCurveOptimizerModel::kModeAllCores, kOffset);
        if (end.pressActionButton() != CurveOptimizerPopUp::StartValidation)
            return QStringLiteral("Validate opened pop-up %1").arg(end.co().shownPopUpId());
        end.pressPopUpButton(0);
        if (!page.getBAppStateManualCpuCurveOptimizer())
            return QStringLiteral("no validation started");
        break;
    case Run::AutomaticAllCores:
    case Run::AutomaticOneCore: {
        const int mode = run == Run::AutomaticAllCores ? CpuCurveOptimizerModel::kModeAllCores
                                                       : CpuCurveOptimizerModel::kModePerCore;
        end.chooseAutomatic(mode);
        if (end.pressActionButton() != CurveOptimizerPopUp::StartStock)
            return QStringLiteral("Optimize opened pop-up %1").arg(end.co().shownPopUpId());
        end.co().setIMaxOffsetCurrentValue(-20);
        end.co().setIStressTestDurationCurrentValue(10);
        end.pressPopUpButton(0);
        if (!page.getBAppStateAutomaticCpuCurveOptimizer())
            return QStringLiteral("no search started");
        break;
    }
    case Run::StressRun:
        emit page.startStressTest(kSystemRun, 120);
        break;
    case Run::ApplyAndTest:
        end.typeManualOffsets(CpuCurveOptimizerModel::kModeAllCores, kOffset);
        if (!tmtest::pressApplyButton(end.program()).question)
            return QStringLiteral("Apply asked nothing");
        end.program().controller->handleApplyAndTestClicked();
        break;
    }
    if (!end.waitForRuns(1))
        return QStringLiteral("the first run never came");
    if (run == Run::ValidationOneThread || run == Run::AutomaticOneCore) {
        // The all-threads run passes; the single-thread run after it is held.
        end.holdRunsUntil("second");
        end.release("first");
        return end.waitForRuns(2) ? QString() : QStringLiteral("no single-thread run followed");
    }
    if (run != Run::StressRun && run != Run::ApplyAndTest)
        return {};
    return QTest::qWaitFor([&] { return page.getBAppStateStressTest(); }, tmtest::kEventBoundMs)
        ? QString()
        : QStringLiteral("the stress run never showed");
}

} // namespace

class TestProgramEnd : public QObject {
    Q_OBJECT

private slots:
    void theEndStopsWhatTheProgramStarted_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("runColumn");
        for (const char* machine : { "default.json", "four-ccd.json" }) {
            const auto row = [&](const char* name, Run run) {
                QTest::addRow("%s, %s", machine, name) << QString::fromLatin1(machine) << int(run);
            };
            row("validation, all threads", Run::ValidationAllThreads);
            row("validation, one thread", Run::ValidationOneThread);
            row("automatic All Cores, all threads", Run::AutomaticAllCores);
            row("automatic Per Core, one thread", Run::AutomaticOneCore);
            row("stress run", Run::StressRun);
            row("Apply & Test", Run::ApplyAndTest);
        }
    }
    void theEndStopsWhatTheProgramStarted()
    {
        QFETCH(QString, machine);
        QFETCH(int, runColumn);
        const Run run = Run(runColumn);
        EndRig end(machine.toStdString());
        const InForce before = end.inForce();
        const QString started = startRun(end, run);
        QVERIFY2(started.isEmpty(), qPrintable(started));
        QCOMPARE(end.stressProcesses().size(), 1u);
        const bool curveRun = run != Run::StressRun && run != Run::ApplyAndTest;
        const bool automatic = run == Run::AutomaticAllCores || run == Run::AutomaticOneCore;
        if (curveRun)
            QVERIFY2(end.inForce() != before, "the run put no offsets in force");
        // Apply & Test leaves what it applied in force; every other run puts nothing in force for good.
        const InForce expected = run == Run::ApplyAndTest ? end.inForce() : before;
        if (run == Run::ApplyAndTest)
            QCOMPARE(expected.mode, int(CpuCurveOptimizerModel::kModeAllCores));

        end.program().controller->endRuns();

        QCOMPARE(end.inForce(), expected);
        QVERIFY(end.stressProcesses().empty());
        CommonModel& page = end.page();
        QVERIFY(!page.getBAppStateStressTest());
        QVERIFY(!page.getBAppStateManualCpuCurveOptimizer());
        QVERIFY(!page.getBAppStateAutomaticCpuCurveOptimizer());
        QVERIFY(page.getBAppStateTuning());
        // Nothing stays behind that would take the search up at the next start.
        QVERIFY(!end.fileExists("COSystemRetention.bin"));
        const int runsBefore = end.stubRuns().size();

        end.rig.hw.record().clear();
        Program& next = end.rig.start();
        for (const QString& call : end.rig.hw.callNames())
            QVERIFY2(!call.startsWith(QStringLiteral("SetCurveOptimizer")), qPrintable(call));
        QCOMPARE(end.inForce(), expected);
        QCOMPARE(end.co().modeInForce(), expected.mode);
        QVERIFY(next.curveOptimizer->automaticInitResult() != 1);
        QVERIFY(!next.page().getBAppStateAutomaticCpuCurveOptimizer());
        QCOMPARE(end.stubRuns().size(), runsBefore);
        QVERIFY(end.stressProcesses().empty());
        if (automatic) {
            // As after Stop: the candidate cut short is the mode's value so far, offered to be continued.
            const int mode = run == Run::AutomaticAllCores ? CpuCurveOptimizerModel::kModeAllCores
                                                           : CpuCurveOptimizerModel::kModePerCore;
            QVERIFY(end.co().isModeInterrupted(mode));
            end.chooseAutomatic(mode);
            QCOMPARE(end.pressActionButton(), int(CurveOptimizerPopUp::IncompleteStock));
        }
    }

    // A search that waits for the restart bringing the system to stock settings has not begun: the
    // restart's end of the program keeps it, and the start after the restart takes it up. Where the system
    // refuses that restart the status bar says so, as after an apply's, and the search waits for the
    // restart the person makes later.
    void aSearchWaitingForItsRestartIsKept_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("restart taken") << false;
        QTest::newRow("restart refused") << true;
    }

    void aSearchWaitingForItsRestartIsKept()
    {
        QFETCH(bool, refused);
        EndRig end(
            refused ? SimulatedHardware::refusingRestart("default.json") : std::string("default.json"));
        end.chooseAutomatic(CpuCurveOptimizerModel::kModeAllCores);
        // Cores to unpark, say: back at stock only after a restart.
        end.co().setBIsSystemCurrentInStockMode(false);
        emit end.co().loadCpuCurveOptimizerPopUpInfo();
        QCOMPARE(end.co().shownPopUpId(), int(CurveOptimizerPopUp::StartNotStock));
        end.co().setBSystemWarmResetNeeded(true);
        end.pressPopUpButton(0);
        QCOMPARE(end.program().restarts, refused ? 0 : 1);
        QCOMPARE(end.program().page().getStrStatusBarMessage().startsWith(kRestartRefused), refused);
        QVERIFY(end.stubRuns().isEmpty());

        end.program().controller->endRuns();

        QVERIFY(end.fileExists("COSystemRetention.bin"));
        Program& next = end.rig.restart();
        QCOMPARE(next.curveOptimizer->automaticInitResult(), 1);
    }
};

QTEST_MAIN(TestProgramEnd)
#include "test_program_end.moc"
