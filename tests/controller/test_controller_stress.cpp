// Stress runs of the tuning controller with the real Stress program on a stub stress library, the progress
// on the metrics tick, the run left pending by a restart, and suspend and resume.

#include "ControllerRig.h"

#include "HardwareData.h"
#include "PowerAndRestart.h"
#include "ProcessHelper.h"

#include <platform/PowerEvents.h>

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

using tmtest::ControllerRig;

namespace {

// The rig with Stress and the stub library in its installation folder. The stub records each run as
// "first last seconds mode level" and ends with the chosen result after the chosen delay.
class StressRig : public ControllerRig {
public:
    explicit StressRig(int result = 0, int delayMs = 0)
    {
        auto& install = hw.installation();
        install.copyBuilt("Stress");
        std::filesystem::copy_file(TM_STRESS_STUB, install.dir() / "libtq-cst.so");
        install.setEnv("TM_STUB_CALLS", (install.dir() / "stub-calls.txt").string());
        install.setEnv("TM_STUB_RESULT", std::to_string(result));
        install.setEnv("TM_STUB_DELAY_MS", std::to_string(delayMs));
        start();
        model()->setBAppStateTuning(true);
    }

    QStringList stubRuns()
    {
        const QString text
            = QString::fromStdString(tmtest::readFile(hw.installation().dir() / "stub-calls.txt"));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString popUp() const
    {
        return model()->getStrStressTestPopUpSubHeaderMsg() + QLatin1Char('|')
            + model()->getStrStressTestPopUpMsg();
    }
};

bool waitForResult(QSignalSpy& shown, int timeoutMs = 10000)
{
    return !shown.isEmpty() || shown.wait(timeoutMs);
}

// What the model showed at the moment the run came on: its status, pop-up header and buttons.
struct RunShown {
    explicit RunShown(CommonModel* model)
    {
        QObject::connect(model, &CommonModel::bAppStateStressTestChanged, model, [this, model] {
            if (!model->getBAppStateStressTest() || seen)
                return;
            seen = true;
            status = model->getStrStressTestStatus();
            header = model->getStrStressTestPopUpHeaderMsg();
            buttons = model->getVarListStressTestButtons();
        });
    }
    bool seen = false;
    QString status;
    QString header;
    QVariantList buttons;
};

} // namespace

class TestControllerStress : public QObject {
    Q_OBJECT

private slots:
    void runsReportTheirResult_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("stubResult");
        QTest::addColumn<QString>("stubRun");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("popUp");
        QTest::addColumn<QString>("icon");
        const QString cpu = ControllerRig::kProcessorName;
        const QString ram = ControllerRig::kMemoryName;
        QTest::newRow("system, passed") << 1 << 0 << "-1 -1 17 2 1"
                                        << "System stress test in progress.."
                                        << "Stress Test Passed|System Stress test for 'CPU - " + cpu
                + "' and 'RAM - " + ram + "' has completed successfully"
                                        << "qrc:/Img/co_check.png";
        QTest::newRow("processor, failed")
            << 2 << 3 << "-1 -1 17 0 1"
            << "CPU stress test in progress.."
            << "Stress Test Failed|CPU Stress test for '" + cpu + "' was unsuccessful"
            << "qrc:/Img/error-icon.png";
        QTest::newRow("memory, passed")
            << 4 << 0 << "-1 -1 17 1 1"
            << "RAM stress test in progress.."
            << "Stress Test Passed|RAM Stress test for 'RAM - " + ram + "' has completed successfully"
            << "qrc:/Img/co_check.png";
        // The program folds a result of 256 into exit code 1: still a failure.
        QTest::newRow("system, failed") << 1 << 256 << "-1 -1 17 2 1"
                                        << "System stress test in progress.."
                                        << "Stress Test Failed|System Stress test for 'CPU - " + cpu
                + "' and 'RAM - " + ram + "' was unsuccessful"
                                        << "qrc:/Img/error-icon.png";
    }
    void runsReportTheirResult()
    {
        QFETCH(int, type);
        QFETCH(int, stubResult);
        QFETCH(QString, stubRun);
        QFETCH(QString, status);
        QFETCH(QString, popUp);
        QFETCH(QString, icon);
        StressRig rig(stubResult);
        QSignalSpy shown(rig.model(), &CommonModel::showStressTestPopUp);
        const RunShown run(rig.model());

        emit rig.model()->startStressTest(type, 17);
        // The run shows once its child runs: the start itself waits for nothing.
        QVERIFY(!rig.model()->getBAppStateStressTest());
        QTRY_VERIFY(run.seen);
        // The run keeps the window on the Dashboard until its result is answered.
        QCOMPARE(rig.model()->getISelectedPage(), 1);
        QVERIFY(!rig.model()->getBTuningApplyButtonVisible());
        QCOMPARE(run.status, status);
        QCOMPARE(run.header, QStringLiteral("Stop Stress Test"));
        QCOMPARE(run.buttons, (QVariantList { "Stop", "Cancel" }));

        QVERIFY(waitForResult(shown));
        QCOMPARE(rig.stubRuns(), QStringList { stubRun });
        QCOMPARE(rig.model()->getStrStressTestPopUpHeaderMsg(), QStringLiteral("Stress Test"));
        QCOMPARE(rig.popUp(), popUp);
        QCOMPARE(rig.model()->getStrPopUpIcon(), icon);
        QCOMPARE(rig.model()->getVarListStressTestButtons(), QVariantList { "Ok" });

        // The strip under the result says how the run ended and counts no further, whatever the run.
        QVERIFY(rig.model()->getBStressTestEnded());
        QCOMPARE(rig.model()->getStrStressTestStatus(), popUp.section(QLatin1Char('|'), 0, 0));
        const int percentage = rig.model()->getIStressTestPercentageCompletion();
        const QString remaining = rig.model()->getStrStressTestTimeRemaining();
        for (int tick = 0; tick < 3; ++tick)
            QCOMPARE(rig.controller->refreshValues(), -1);
        QCOMPARE(rig.model()->getIStressTestPercentageCompletion(), percentage);
        QCOMPARE(rig.model()->getStrStressTestTimeRemaining(), remaining);

        // "Ok" takes the user back to the tuning page.
        emit rig.model()->stressTestPopUpButtonClicked(0);
        QVERIFY(!rig.model()->getBStressTestEnded());
        QVERIFY(!rig.model()->getBAppStateStressTest());
        QVERIFY(rig.model()->getBAppStateTuning());
        QCOMPARE(rig.model()->getISelectedPage(), 2);
    }

    void applyAndTestStartsARunWithTheSettingsDuration()
    {
        StressRig rig;
        rig.settings.stressTestDuration = 21;
        rig.model()->setISelectedHardware(2);
        rig.cpuChanges({ ControllerRig::ppt() });
        QSignalSpy shown(rig.model(), &CommonModel::showStressTestPopUp);
        const RunShown run(rig.model());
        emit rig.model()->checkForApply();
        rig.controller->handleApplyAndTestClicked();
        QTRY_VERIFY(run.seen);
        QCOMPARE(run.status, QStringLiteral("System stress test in progress.."));
        QVERIFY(waitForResult(shown));
        QCOMPARE(rig.stubRuns(), QStringList { "-1 -1 21 2 1" });
        QCOMPARE(rig.hw.calls("SetPPT").size(), 1u);
    }

    // A stop kills the run and tells nothing of it, not even when the run had just passed by itself unheard;
    // the next run starts at once, before the stopped one's end is heard.
    void aStoppedRunReportsNothing_data()
    {
        QTest::addColumn<bool>("endedByItself");
        QTest::newRow("while it runs") << false;
        QTest::newRow("as it ends by itself") << true;
    }
    void aStoppedRunReportsNothing()
    {
        QFETCH(bool, endedByItself);
        // A run held until the test lets it end: one that would pass when it ends by itself.
        StressRig rig(endedByItself ? 0 : 3);
        const std::filesystem::path release = rig.hw.installation().dir() / "release";
        rig.hw.installation().setEnv("TM_STUB_HOLD", release.string());
        QSignalSpy shown(rig.model(), &CommonModel::showStressTestPopUp);
        emit rig.model()->startStressTest(2, 30);
        QTRY_VERIFY_WITH_TIMEOUT(rig.model()->getBAppStateStressTest(), tmtest::kEventBoundMs);
        // The run is under way once the library has it.
        QTRY_COMPARE_WITH_TIMEOUT(rig.stubRuns().size(), 1, tmtest::kEventBoundMs);
        const std::vector<pid_t> children = tmtest::childProcesses();
        QCOMPARE(children.size(), 1u);
        const pid_t stopped = children.front();
        if (endedByItself) {
            tmtest::writeFile(release, "");
            // No events are handled meanwhile, so its pass is still unheard of.
            const auto end = tmtest::childEndUnreaped(stopped);
            QVERIFY(end && end->exited && end->code == 0);
        }

        // "Cancel" leaves the run going.
        emit rig.model()->stressTestPopUpButtonClicked(1);
        QVERIFY(rig.model()->getBAppStateStressTest());

        emit rig.model()->stressTestPopUpButtonClicked(0);
        QVERIFY(!rig.model()->getBAppStateStressTest());
        QVERIFY(rig.model()->getBAppStateTuning());
        QCOMPARE(rig.model()->getIStressTestPercentageCompletion(), 0);
        QCOMPARE(rig.model()->getStrStressTestTimeRemaining(), QStringLiteral("00:00:00"));
        QCOMPARE(rig.controller->refreshValues(), -1);
        // Killed, and not waited for: its end is still unheard of.
        const auto end = tmtest::childEndUnreaped(stopped);
        QVERIFY(end);
        if (!endedByItself)
            QVERIFY(!end->exited && end->code == SIGKILL);

        // A new run starts before the stopped run's end is heard, and is judged by its own end.
        tmtest::writeFile(release, "");
        rig.hw.installation().setEnv("TM_STUB_RESULT", "0");
        emit rig.model()->startStressTest(2, 20);
        QVERIFY(waitForResult(shown, tmtest::kEventBoundMs));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(rig.model()->getStrStressTestPopUpSubHeaderMsg(), QStringLiteral("Stress Test Passed"));
        QCOMPARE(rig.stubRuns(), (QStringList { "-1 -1 30 0 1", "-1 -1 20 0 1" }));
        // Once the stopped run's end has been heard, nothing more is shown.
        QTRY_VERIFY_WITH_TIMEOUT(!tmtest::isUnreapedChild(stopped), tmtest::kEventBoundMs);
        QCOMPARE(shown.size(), 1);
    }

    void progressStopsAtTheEndUntilTheRunHasEnded()
    {
        StressRig rig(0, 1500);
        rig.settings.updateInterval = 3;
        QSignalSpy shown(rig.model(), &CommonModel::showStressTestPopUp);
        emit rig.model()->startStressTest(1, 10);
        QCOMPARE(rig.model()->getIStressTestPercentageCompletion(), 0);
        QCOMPARE(rig.model()->getStrStressTestTimeRemaining(), QStringLiteral("00:00:10"));

        QStringList seen;
        for (int tick = 0; tick < 5; ++tick) {
            rig.controller->refreshValues();
            seen << QStringLiteral("%1% %2")
                        .arg(rig.model()->getIStressTestPercentageCompletion())
                        .arg(rig.model()->getStrStressTestTimeRemaining());
        }
        QVERIFY2(shown.isEmpty(), "the stub's delay must outlast the ticks");
        QCOMPARE(seen,
            (QStringList { "30% 00:00:07", "60% 00:00:04", "90% 00:00:01", "90% 00:00:01", "90% 00:00:01" }));

        QVERIFY(waitForResult(shown));
        QCOMPARE(rig.model()->getIStressTestPercentageCompletion(), 100);
        QCOMPARE(rig.model()->getStrStressTestTimeRemaining(), QStringLiteral("00:00:00"));
        QCOMPARE(rig.controller->refreshValues(), -1);

        // A new run counts from the start.
        emit rig.model()->stressTestPopUpButtonClicked(0);
        shown.clear();
        emit rig.model()->startStressTest(2, 10);
        QCOMPARE(rig.model()->getIStressTestPercentageCompletion(), 0);
        rig.controller->refreshValues();
        QCOMPARE(rig.model()->getIStressTestPercentageCompletion(), 30);
        QVERIFY(waitForResult(shown));
    }

    void aSecondStartWhileRunningIsRefused()
    {
        StressRig rig(0, 1000);
        QSignalSpy shown(rig.model(), &CommonModel::showStressTestPopUp);
        const RunShown run(rig.model());
        emit rig.model()->startStressTest(2, 20);
        emit rig.model()->startStressTest(4, 40);
        QTRY_VERIFY(run.seen);
        QCOMPARE(run.status, QStringLiteral("CPU stress test in progress.."));

        QVERIFY(waitForResult(shown));
        QCOMPARE(rig.stubRuns(), QStringList { "-1 -1 20 0 1" });
        QCOMPARE(rig.model()->getStrStressTestPopUpSubHeaderMsg(), QStringLiteral("Stress Test Passed"));
    }

    void aRunLeftByARestartStartsWithTheSettingsDuration_data()
    {
        QTest::addColumn<int>("cardIndex");
        QTest::addColumn<int>("selected");
        QTest::newRow("names the processor card") << 1 << 1;
        QTest::newRow("names no card") << 7 << 2;
    }
    void aRunLeftByARestartStartsWithTheSettingsDuration()
    {
        QFETCH(int, cardIndex);
        QFETCH(int, selected);
        StressRig rig;
        rig.settings.stressTestDuration = 13;
        rig.model()->setISelectedHardware(2);
        QVERIFY(rig.systemState.writeTodo(rig.handlers, true, 2, cardIndex, false));
        QSignalSpy shown(rig.model(), &CommonModel::showStressTestPopUp);

        const RunShown run(rig.model());
        QCOMPARE(rig.controller->processPendingTodo(), 11);
        QVERIFY(!rig.fileExists(QStringLiteral("TodoTQ.json")));
        QCOMPARE(rig.model()->getISelectedHardware(), selected);
        QTRY_VERIFY(run.seen);
        QVERIFY(waitForResult(shown));
        QCOMPARE(rig.stubRuns(), QStringList { "-1 -1 13 0 1" });
        // The end of the run brings back the last applied tuning.
        QVERIFY(rig.model()->getBAppStateTuning());
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Last applied Tuning: Workspace"));
    }

    // The run a restart left, stopped before its end, also gives the tuning page back with the apply's
    // result: by its Stop, or by the end of the program, which leaves no process of it behind.
    void aRunLeftByARestartStoppedShowsTheApplysResult_data()
    {
        QTest::addColumn<bool>("byTheEnd");
        QTest::newRow("its Stop") << false;
        QTest::newRow("the end of the program") << true;
    }
    void aRunLeftByARestartStoppedShowsTheApplysResult()
    {
        QFETCH(bool, byTheEnd);
        StressRig rig;
        rig.hw.installation().setEnv("TM_STUB_HOLD", (rig.hw.installation().dir() / "release").string());
        QVERIFY(rig.systemState.writeTodo(rig.handlers, true, 2, 1, false));
        QSignalSpy shown(rig.model(), &CommonModel::showStressTestPopUp);
        QCOMPARE(rig.controller->processPendingTodo(), 11);
        QTRY_VERIFY_WITH_TIMEOUT(rig.model()->getBAppStateStressTest(), tmtest::kEventBoundMs);
        QTRY_COMPARE_WITH_TIMEOUT(rig.stubRuns().size(), 1, tmtest::kEventBoundMs);
        QVERIFY(rig.model()->getStrStatusBarMessage() != QStringLiteral("Last applied Tuning: Workspace"));

        if (byTheEnd)
            rig.controller->endRuns();
        else
            emit rig.model()->stressTestPopUpButtonClicked(0);
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Last applied Tuning: Workspace"));
        QVERIFY(!rig.model()->getBAppStateStressTest());
        QVERIFY(rig.model()->getBAppStateTuning());
        if (byTheEnd)
            QVERIFY(tmtest::processesRunning(rig.hw.installation().dir() / "Stress").empty());
        // The stopped run's end, whenever it is heard, shows nothing.
        QTRY_VERIFY_WITH_TIMEOUT(tmtest::childProcesses().empty(), tmtest::kEventBoundMs);
        QCoreApplication::processEvents();
        QVERIFY(shown.isEmpty());
    }

    // A Stress program that cannot run is told as such once the system says so: the run never shows, no
    // result follows, and a run left by a restart gives the tuning page back.
    void aStressThatCannotRunShowsNothing()
    {
        StressRig rig;
        const std::filesystem::path program = rig.hw.installation().dir() / "Stress";
        std::filesystem::remove(program);
        // Executable, but its interpreter is nowhere: the system cannot run it.
        tmtest::writeFile(program, "#!/nonexistent/interpreter\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        QVERIFY(rig.systemState.writeTodo(rig.handlers, true, 2, 1, false));
        QSignalSpy shown(rig.model(), &CommonModel::showStressTestPopUp);

        QCOMPARE(rig.controller->processPendingTodo(), 11);
        QTRY_COMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Last applied Tuning: Workspace"));
        QVERIFY(!rig.model()->getBAppStateStressTest());
        QVERIFY(rig.model()->getBAppStateTuning());
        QVERIFY(shown.isEmpty());
        QVERIFY(rig.stubRuns().isEmpty());
    }

    void aDamagedToDoStaysForTheNextStart()
    {
        StressRig rig;
        QVERIFY(rig.systemState.writeTodo(rig.handlers, true, 2, 1, false));
        const std::filesystem::path todo = rig.hw.installation().dir() / "TodoTQ.json";
        std::string bytes = tmtest::readFile(todo);
        bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == '1' ? '2' : '1';
        tmtest::writeFile(todo, bytes);

        QCOMPARE(rig.controller->processPendingTodo(), 18);
        QVERIFY(rig.fileExists(QStringLiteral("TodoTQ.json")));
        QVERIFY(!rig.model()->getBAppStateStressTest());
        QVERIFY(rig.stubRuns().isEmpty());
    }

    void suspendAndResumeRunOnTheGuiThread()
    {
        StressRig rig;
        rig.cpu.stateRecords = rig.cpu.makeConfiguration(
            ControllerRig::cpuCard(), 0, { tmtest::makeRecord(3009, 1, 88, 3001) });
        rig.sdk.setEnabeledOverclockingStatusFlag(true);
        plat::PowerEventSource::instance().resetForTesting();
        SystemUtils::setSuspendResumeTarget([&rig](void*, unsigned long type, void*) {
            rig.controller->handleSuspendResume(static_cast<int>(type));
        });
        SystemUtils::registerSuspendResumeNotification();

        // The machine raises its events on a thread of its own while the window's loop runs.
        const auto fireFromAnotherThread = [](unsigned long type) {
            std::atomic<bool> done { false };
            std::thread thread([&] {
                plat::PowerEventSource::instance().fire(type);
                done = true;
            });
            const bool finished = QTest::qWaitFor([&] { return done.load(); }, 10000);
            thread.join();
            return finished;
        };
        QVERIFY(fireFromAnotherThread(plat::PowerEventSource::kSuspend));
        QVERIFY(rig.fileExists(QStringLiteral("SleepResume.txt")));
        QVERIFY(!rig.hw.sdk().overclockingEnabled());

        rig.hw.record().clear();
        QVERIFY(fireFromAnotherThread(plat::PowerEventSource::kResume));
        QTRY_COMPARE(rig.cpu.importedState.size(), 1);
        QCOMPARE(rig.cpu.importedState.first().listGroups.first().listRecords.first().value.toInt(), 88);
        QVERIFY(!rig.fileExists(QStringLiteral("SleepResume.txt")));
        QCOMPARE(rig.hw.calls("BeginApplySequence").size(), 1u);
        QCOMPARE(rig.hw.calls("EndApplySequence").size(), 1u);

        SystemUtils::setSuspendResumeTarget({});
        plat::PowerEventSource::instance().resetForTesting();
    }
};

QTEST_GUILESS_MAIN(TestControllerStress)
#include "test_controller_stress.moc"
