// The manual validation with the real Stress program on a one-CCD simulated PC: the runs it asks for, the
// result pop-ups by the processor's stability floors, the offsets in force before it coming back, and a
// stop. A small script stands in front of Stress: it notes each command line and runs one short pass
// instead of the minute asked for (or the whole minute, where a test needs a run to stop).
#include "CurveModes.h"
#include "CurveRig.h"

#include "ProcessHelper.h"
#include "StressRunner.h"
#include "WaitBound.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

using tmtest::CurveRig;

using namespace curvemode;

namespace {

// "long-all" and "long-threads" in the folder keep the all-threads or the single-thread runs at their
// length; "crash" makes the runs die by a signal.
const char* const kWrapper = R"(#!/bin/sh
dir=$(dirname "$0")
echo "$*" >> "$dir/stress-args.log"
if [ -e "$dir/crash" ]; then kill -9 $$; fi
keep=
case "$*" in
  *--num-cores*) [ -e "$dir/long-threads" ] && keep=1 ;;
  *) [ -e "$dir/long-all" ] && keep=1 ;;
esac
prev=
for a in "$@"; do
  shift
  if [ "$prev" = "--time-limit" ] && [ -z "$keep" ]; then set -- "$@" 0; else set -- "$@" "$a"; fi
  prev=$a
done
exec "$dir/Stress.real" "$@"
)";

class ValidationRig : public CurveRig {
public:
    ValidationRig()
        : CurveRig("one-ccd.json")
    {
        namespace fs = std::filesystem;
        const fs::path dir = hw.installation().dir();
        fs::rename(dir / "Stress", dir / "Stress.real");
        tmtest::writeFile(dir / "Stress", kWrapper);
        fs::permissions(dir / "Stress", fs::perms::owner_all, fs::perm_options::add);
        settings.stressTestDuration = 60;
        // The program's own launch, counted: a run started and killed at once leaves no command line.
        launcher = [this](QProcess* process, int thread, int seconds, int mode) {
            ++launches;
            lastProcess = process;
            return thread < 0 ? StressRunner::start(process, seconds, mode)
                              : StressRunner::startWithCores(process, thread, seconds, mode);
        };
    }

    int launches = 0;
    // The process of the latest run; it goes once a run that was stopped has ended.
    QPointer<QProcess> lastProcess;

    void touch(const char* name) { tmtest::writeFile(hw.installation().dir() / name, ""); }

    QStringList commandLines()
    {
        const std::string text = tmtest::readFile(hw.installation().dir() / "stress-args.log");
        return QString::fromStdString(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // All cores at -3 in force, then Per Core chosen by hand with every core at `offset`.
    void prepare(int offset)
    {
        start();
        accessor->setCurveOptimizer(kAllCores, { 0, 0, 0, -3 }, 0);
        handler->updateCurrentStatus();
        handler->handleHardwareViewChanged(2, 1);
        model().setBCpuCurveOptimizerMethodTuning(true);
        model().setICpuCurveOptimizerModeTuning(kPerCore);
        for (CpuCurveOptimizerOffset* core : model().offsets(Scope::PerCore, false))
            core->setICpuCoOffsetValTuning(offset);
        QCOMPARE(openPopUp(true), 8);
        hw.record().clear();
    }

    // Waits for the result pop-up; false when none came within the bound.
    bool waitForResult(QSignalSpy& opened, int boundMs = tmtest::kEventBoundMs)
    {
        return opened.count() > 0 || opened.wait(boundMs);
    }
};

} // namespace

class TestCurveValidation : public QObject {
    Q_OBJECT

private slots:
    void validationJudgesByTheStabilityFloors_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("popUp");
        QTest::addColumn<int>("runs");
        // The shallowest floor of this processor is -24.
        QTest::newRow("within every floor") << -5 << "" << 10 << 17;
        QTest::newRow("deeper than a floor") << -25 << "" << 11 << 1;
        // A run that dies by a signal has failed, whatever its exit code reads.
        QTest::newRow("killed runs") << -5 << "crash" << 11 << 1;
    }
    void validationJudgesByTheStabilityFloors()
    {
        QFETCH(int, offset);
        QFETCH(QString, setup);
        QFETCH(int, popUp);
        QFETCH(int, runs);
        ValidationRig rig;
        if (!setup.isEmpty())
            rig.touch(setup.toLatin1().constData());
        rig.prepare(offset);
        QSignalSpy opened(&rig.model(), &CpuCurveOptimizerModel::showCpuCurveOptimizerPopUp);
        rig.press(0);
        // One all-threads run and one per thread of 16: 60 + 60 x 16 seconds.
        QCOMPARE(rig.handler->expectedTotalSeconds(), 1020);
        QCOMPARE(rig.model().strCpuCurveOptimizerTimeRemaining(), QStringLiteral("00:17:00"));
        QCOMPARE(rig.model().iCpuCurveOptimizerPercentageCompletion(), 0);
        QCOMPARE(rig.model().strCurrentRunningCurveOptimizerMethod(), QStringLiteral("Manual"));
        QCOMPARE(rig.controller.calls, QStringList { "manual 1" });
        // The chosen offsets are in force while Stress runs.
        QCOMPARE(rig.offsetsInForce(), QList<int>(8, offset));

        QVERIFY(rig.waitForResult(opened));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(rig.model().shownPopUpId(), popUp);
        const QStringList lines = rig.commandLines();
        QCOMPARE(lines.size(), runs);
        QCOMPARE(lines.first(), QStringLiteral("--stress-mode 0 --time-limit 60"));
        for (int thread = 0; thread + 1 < lines.size(); ++thread)
            QCOMPARE(lines.at(thread + 1),
                QStringLiteral("--stress-mode 0 --time-limit 60 --num-cores %1").arg(thread));
        if (popUp == 10)
            QCOMPARE(rig.model().iCpuCurveOptimizerPercentageCompletion(), 100);

        // Pass or fail, the offsets in force before the validation are back.
        QCOMPARE(rig.modeInForce(), kAllCores);
        QCOMPARE(rig.offsetsInForce(), QList<int>(8, -3));
        QCOMPARE(rig.model().modeInForce(), kAllCores);
        rig.press(0);
        QCOMPARE(rig.controller.calls.last(), QStringLiteral("manual 0"));
        QCOMPARE(rig.userActions(),
            (QStringList { "CO_POPUP_VALIDATION_START", "CO_POPUP_VALIDATION_COMPLETE_OR_FAILURE" }));
    }

    void stopEndsTheValidationQuietly_data()
    {
        QTest::addColumn<QString>("longRuns");
        QTest::addColumn<int>("runsBeforeStop");
        QTest::newRow("during the all-threads run") << "long-all" << 1;
        QTest::newRow("during a single-thread run") << "long-threads" << 2;
        // The run has ended with 0 by itself, but the program has not heard of it yet when the stop comes.
        QTest::newRow("as the run ends by itself") << "" << 1;
    }
    void stopEndsTheValidationQuietly()
    {
        QFETCH(QString, longRuns);
        QFETCH(int, runsBeforeStop);
        ValidationRig rig;
        if (!longRuns.isEmpty())
            rig.touch(longRuns.toLatin1().constData());
        rig.prepare(-5);
        QSignalSpy opened(&rig.model(), &CpuCurveOptimizerModel::showCpuCurveOptimizerPopUp);
        rig.press(0);
        if (longRuns.isEmpty()) {
            // The press started the run. No events are handled from here to the stop, so its end, however
            // soon it comes, is still unheard of: a wait that handled them could hear it and start the next run.
            QVERIFY(rig.lastProcess);
            QVERIFY(tmtest::eventually([&] { return rig.commandLines().size() == runsBeforeStop; }));
            QVERIFY2(
                tmtest::childEndUnreaped(pid_t(rig.lastProcess->processId())), "the short run did not end");
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(rig.commandLines().size(), runsBeforeStop, tmtest::kEventBoundMs);
            QVERIFY(rig.lastProcess);
            QTRY_COMPARE_WITH_TIMEOUT(rig.lastProcess->state(), QProcess::Running, tmtest::kEventBoundMs);
        }
        QVERIFY(rig.handler->isValidationRunning());
        const int launchesBeforeStop = rig.launches;
        const QPointer<QProcess> stopped = rig.lastProcess;

        // The page closes the start pop-up while the run goes on: the next one offers the stop.
        emit rig.model().notifyCurveOptimizerStressTestStarted();
        QCOMPARE(rig.model().shownPopUpId(), 12);
        rig.hw.record().clear();
        rig.press(0);
        // At once, however long the system takes to tell the killed run's end.
        QVERIFY(!rig.handler->isValidationRunning());
        // One restore: everything off, then All Cores -3 again.
        QCOMPARE(rig.curveWrites(),
            (QStringList { "cpu0 SetCurveOptimizerAllCores 0", "cpu0 SetCurveOptimizerAllCores -3" }));
        QCOMPARE(rig.offsetsInForce(), QList<int>(8, -3));
        QCOMPARE(rig.controller.calls.last(), QStringLiteral("manual 0"));

        // Nothing follows the stop, not even once the stopped run's end is heard (its process goes then):
        // no further run, no result pop-up.
        QTRY_VERIFY_WITH_TIMEOUT(stopped.isNull(), tmtest::kEventBoundMs);
        QCOMPARE(rig.commandLines().size(), runsBeforeStop);
        QCOMPARE(rig.launches, launchesBeforeStop);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(rig.model().shownPopUpId(), 12);
    }

    // A validation started again at once after a stop runs in full: the stopped run's end, heard later,
    // is not taken for the new run's.
    void aValidationStartedRightAfterAStopIsItsOwn()
    {
        ValidationRig rig;
        rig.touch("long-all");
        rig.prepare(-5);
        QSignalSpy opened(&rig.model(), &CpuCurveOptimizerModel::showCpuCurveOptimizerPopUp);
        rig.press(0);
        QTRY_COMPARE_WITH_TIMEOUT(rig.commandLines().size(), 1, tmtest::kEventBoundMs);
        const QPointer<QProcess> stopped = rig.lastProcess;
        emit rig.model().notifyCurveOptimizerStressTestStarted();
        rig.press(0);
        QVERIFY(!rig.handler->isValidationRunning());

        // Straight back in, before any event could tell the stopped run's end.
        std::filesystem::remove(rig.hw.installation().dir() / "long-all");
        QCOMPARE(rig.openPopUp(true), 8);
        rig.press(0);
        QVERIFY(rig.handler->isValidationRunning());
        QVERIFY(rig.lastProcess != stopped);
        QVERIFY(rig.waitForResult(opened));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(rig.model().shownPopUpId(), 10);
        // The stopped run and the whole of the new one: all threads, then each of 16 threads.
        QCOMPARE(rig.commandLines().size(), 1 + 17);
        QTRY_VERIFY_WITH_TIMEOUT(stopped.isNull(), tmtest::kEventBoundMs);
        QCOMPARE(opened.count(), 1);
    }

    void withoutStressTheOffsetsInForceStay()
    {
        ValidationRig rig;
        std::filesystem::remove(rig.hw.installation().dir() / "Stress");
        rig.prepare(-5);
        QSignalSpy opened(&rig.model(), &CpuCurveOptimizerModel::showCpuCurveOptimizerPopUp);
        rig.press(0);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(rig.model().shownPopUpId(), 11);
        QCOMPARE(rig.offsetsInForce(), QList<int>(8, -3));
        QCOMPARE(rig.modeInForce(), kAllCores);
        QVERIFY(!rig.controller.calls.contains(QStringLiteral("manual 1")));
    }

    // A single-thread run that cannot start fails the validation as a failing run does: the chain ends
    // there instead of waiting for a run that never comes, the offsets in force before it are back, and
    // the answer to the result ends the manual state.
    void aThreadRunThatCannotStartFailsTheValidation()
    {
        ValidationRig rig;
        rig.launcher = [&rig](QProcess* process, int thread, int seconds, int mode) {
            ++rig.launches;
            return thread < 0 && StressRunner::start(process, seconds, mode);
        };
        rig.prepare(-5);
        QSignalSpy opened(&rig.model(), &CpuCurveOptimizerModel::showCpuCurveOptimizerPopUp);
        rig.press(0);
        QVERIFY(rig.waitForResult(opened));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(rig.model().shownPopUpId(), 11);
        QCOMPARE(rig.launches, 2);
        QCOMPARE(rig.commandLines().size(), 1);
        QVERIFY(!rig.handler->isValidationRunning());
        QCOMPARE(rig.modeInForce(), kAllCores);
        QCOMPARE(rig.offsetsInForce(), QList<int>(8, -3));
        rig.press(0);
        QCOMPARE(rig.controller.calls.last(), QStringLiteral("manual 0"));
    }

    // A validation of offsets already in force with the curve optimizer OFF changes nothing before the
    // runs, and has nothing to put back.
    void nothingToSaveWhenNothingChanges()
    {
        ValidationRig rig;
        rig.start();
        rig.handler->handleHardwareViewChanged(2, 1);
        rig.model().setBCpuCurveOptimizerMethodTuning(true);
        rig.model().setICpuCurveOptimizerModeTuning(kPerCore);
        rig.model().offsets(Scope::PerCore, false).first()->setICpuCoOffsetValTuning(-2);
        // Chosen -2 with a difference of 2: every value comes to 0, as in force.
        rig.model().setICpuCurveOptimizerDifferenceOffsetTuningVal(2);
        rig.handler->startStressTestAllThreads();
        QVERIFY(rig.curveWrites().isEmpty());
        QSignalSpy opened(&rig.model(), &CpuCurveOptimizerModel::showCpuCurveOptimizerPopUp);
        QVERIFY(rig.waitForResult(opened));
        QCOMPARE(rig.model().shownPopUpId(), 10);
        QVERIFY(rig.curveWrites().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCurveValidation)
#include "test_curve_validation.moc"
