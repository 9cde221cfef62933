// The window controller's start-up stages, start page, refresh timer and error page, driven through fakes
// of the tuning controller, the settings and information handlers and the handlers.
#include "ErrorPair.h"
#include "PreferencesIOHandler.h"
#include "SDKAccessor.h"
#include "ShellFakes.h"
#include "SimulatedHardware.h"
#include "StartupErrors.h"
#include "SystemStateIOHandler.h"
#include "TempInstallation.h"
#include "Validator.h"
#include "WindowController.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <new>
#include <stdexcept>

Q_DECLARE_METATYPE(std::function<void()>)

using tmtest::FakeInfoHandler;
using tmtest::FakeSettingsHandler;
using tmtest::FakeTuningController;
using tmtest::LoggingHandler;
using tmtest::Rig;

namespace {

// Looks the wording up by code, so tests that use it keep passing when a message is reworded and
// fail only when the wrong code's text is shown.
QString errorTextOf(int code)
{
    return StartupErrors::make(code).text;
}

} // namespace

// The class has no data members: every test function and every table row builds its own rig and
// window, so no state carries over between them.
class TestWindowController : public QObject {
    Q_OBJECT

private slots:
    void startUpFailuresBecomeTheErrorPage_data()
    {
        // A cell must have exactly the type of its column, which is why the rows wrap their
        // lambdas in std::function<void()> explicitly.
        QTest::addColumn<std::function<void()>>("failure");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // A thrown int keeps its number as the code, and the text is a fixed phrase because
        // nothing else is known about it.
        QTest::newRow("a bare code") << std::function<void()>([] { throw 42; }) << 42
                                     << QStringLiteral("Details Unknown");
        // This text is spelled out instead of looked up, so the row also pins the wording that
        // belongs to 134.
        QTest::newRow("the error pair")
            << std::function<void()>([] { throw StartupErrors::make(134); }) << 134
            << QStringLiteral("Tunemark requires Valmor processor.\n\nMissing Valmor Processor!");
        // For this exception and the run-time error below, the page shows the table's text, a
        // blank line and then what(). For "boom" that is the text of 895 followed by "\n\nboom".
        QTest::newRow("out of memory") << std::function<void()>([] { throw std::bad_alloc(); }) << 955
                                       << errorTextOf(955) + QStringLiteral("\n\nstd::bad_alloc");
        QTest::newRow("run-time error") << std::function<void()>([] { throw std::runtime_error("boom"); })
                                        << 895 << errorTextOf(895) + QStringLiteral("\n\nboom");
        // std::logic_error does not derive from std::runtime_error, so it falls through to the
        // general code 695 and "nope" must not appear in the text.
        QTest::newRow("anything else, without its text")
            << std::function<void()>([] { throw std::logic_error("nope"); }) << 695 << errorTextOf(695);
    }
    // A failing first stage shows the error and starts nothing behind it: no handler, no cards, no
    // timer, no start page.
    void startUpFailuresBecomeTheErrorPage()
    {
        QFETCH(std::function<void()>, failure);
        QFETCH(int, code);
        QFETCH(QString, text);
        Rig rig;
        // One handler with the good status 0 is on offer, so an empty madeSlots further down
        // proves that it was skipped and not merely absent.
        rig.addHandlers({ 0 });
        rig.validate = failure;
        WindowController window(rig.collaborators());
        QSignalSpy errors(&window, &WindowController::signalShowErrorCodeAndString);
        QSignalSpy skip(&window, &WindowController::signalSkipWarningPage);
        QSignalSpy apply(&window, &WindowController::signalShowApplyPopup);

        QVERIFY(!window.init());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).toInt(), code);
        QCOMPARE(errors.at(0).at(1).toString(), text);

        // The later stages are called although init() returned false. Each has to notice the
        // failure by itself and do nothing.
        window.selectStartPage();
        window.onWarningAccepted(true);
        // The end has nothing to stop, and makes no controller to find that out.
        window.endRuns();
        // Sizes cannot be negative, so a sum of 0 means that neither signal was sent.
        QCOMPARE(skip.size() + apply.size(), 0);
        QVERIFY(!window.metricsTimer().isActive());
        QVERIFY(rig.madeSlots.isEmpty());
        // Checked last, so it covers endRuns() as well. On failure the message lists the calls
        // that were made.
        QVERIFY2(rig.log.isEmpty(), qPrintable(rig.log.join(QLatin1Char(','))));
    }

    void secondStageFailures_data()
    {
        QTest::addColumn<bool>("shutdownPrivilege");
        QTest::addColumn<bool>("restartRegistration");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<int>("code");
        // Each row turns off exactly one condition, so the reported code can come only from that
        // one.
        QTest::newRow("no shutdown privilege") << false << true << true << 998;
        QTest::newRow("no restart registration") << true << false << true << 999;
        QTest::newRow("unsupported processor") << true << true << false << 114;
    }
    // The second stage's errors arrive after the message window exists; no page follows them, and no
    // pending to-do is looked at.
    void secondStageFailures()
    {
        QFETCH(bool, shutdownPrivilege);
        QFETCH(bool, restartRegistration);
        QFETCH(bool, supported);
        QFETCH(int, code);
        Rig rig;
        rig.addHandlers({ 0, 0 });
        rig.shutdownPrivilege = shutdownPrivilege;
        rig.restartRegistration = restartRegistration;
        rig.supported = supported;
        // With a to-do waiting, a controller that went on past the error would send the apply
        // pop-up and be caught below.
        rig.todoPending = true;
        WindowController window(rig.collaborators());
        QSignalSpy errors(&window, &WindowController::signalShowErrorCodeAndString);
        QSignalSpy skip(&window, &WindowController::signalSkipWarningPage);
        QSignalSpy apply(&window, &WindowController::signalShowApplyPopup);

        // init() succeeds in every row, even for the unsupported processor; the error is held back
        // until runStartupChecks().
        QVERIFY(window.init());
        QVERIFY(!window.runStartupChecks());
        QCOMPARE(rig.messageWindows, 1);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).toInt(), code);
        QCOMPARE(errors.at(0).at(1).toString(), errorTextOf(code));
        window.selectStartPage();
        QCOMPARE(skip.size() + apply.size(), 0);
        QVERIFY(!rig.log.contains(QStringLiteral("controller.checkOverclockingSupport")));
    }

    // An unsupported processor: the controller still gets its (empty) list, nothing touches the
    // hardware, and the second stage reports 114.
    void anUnsupportedProcessorBuildsNoHandler()
    {
        Rig rig;
        // Both handlers have status 0 and would be kept on a supported processor, so only the flag
        // below can be what stops them.
        rig.addHandlers({ 0, 0 });
        rig.supported = false;
        WindowController window(rig.collaborators());
        QVERIFY(window.init());
        QVERIFY(rig.madeSlots.isEmpty());
        QCOMPARE(rig.liveDataReads, 0);
        // The number in brackets is the size of the list, so this entry shows that the call is
        // made even with nothing to hand over.
        QVERIFY(rig.log.contains(QStringLiteral("controller.setModelHandlers(0)")));
        QVERIFY(!rig.log.contains(QStringLiteral("joinAreas")));
        // The real entry carries the processor name in brackets. contains() compares whole entries
        // and would miss it, whereas filter() also finds part of an entry.
        QVERIFY(!rig.log.filter(QStringLiteral("addCpuHardwareEntry")).size());
        QVERIFY(!rig.log.contains(QStringLiteral("info.updateQBXScalar")));
    }

    // The first stage in its order: the settings and information handlers, the list handed to the
    // controller, the controller's own start before the processor-swap check, the handlers' registration,
    // the areas joined once all their models exist, the cards, one refresh.
    void theFirstStageRunsInOrder()
    {
        Rig rig;
        rig.addHandlers({ 0, 0 });
        WindowController window(rig.collaborators());
        QVERIFY(window.init());
        QCOMPARE(rig.madeSlots, QStringList({ "h0", "h1" }));
        // The whole log is compared, so an added, missing or moved call fails the test. A
        // deliberate change to the first stage has to be made here too.
        const QStringList expected { "settings.initialize", "info.initialize",
            "controller.setModelHandlers(2)", "controller.qmlregister", "controller.getHandlerStatus",
            "controller.showProcessorSwapPopUp", "h0.qmlregister", "h1.qmlregister", "joinAreas",
            "controller.addCpuHardwareEntry(Valmor 9950)", "controller.addRamHardwareEntry(32 GB DDR5)",
            "info.updateQBXScalar", "h0.refreshValues", "h1.refreshValues", "controller.refreshValues" };
        QCOMPARE(rig.log, expected);
        // Compares addresses: the controller must point at the window's own list and not at a
        // copy, so that later changes to the list reach it.
        QCOMPARE(rig.controller.handlers, &window.modelHandlers());
        QCOMPARE(rig.liveDataReads, 2); // the supported check's and the first refresh's

        // The end of the program hands the runs to the controller that started them.
        rig.log.clear();
        // The log was emptied just before, so the comparison also shows that ending the runs makes
        // no other call.
        window.endRuns();
        QCOMPARE(rig.log, QStringList { "controller.endRuns" });
    }

    void theProcessorSwapPopUpShowsFor6And25Only_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("withModel");
        QTest::addColumn<bool>("shown");
        // The pop-up needs both a result of 6 or 25 and a model to show. The last row has the
        // right result but no model, and expects no signal.
        QTest::newRow("incompatible profiles") << 6 << true << true;
        QTest::newRow("incompatible configuration") << 25 << true << true;
        QTest::newRow("nothing to say") << 0 << true << false;
        QTest::newRow("no profiles") << -1 << true << false;
        QTest::newRow("6 without a model") << 6 << false << false;
    }
    void theProcessorSwapPopUpShowsFor6And25Only()
    {
        QFETCH(int, result);
        QFETCH(bool, withModel);
        QFETCH(bool, shown);
        Rig rig;
        // The signal carries a pointer to this object, so it is declared before the window and
        // outlives it.
        PopUpDialogDataModel popUp;
        rig.controller.swapResult = result;
        rig.controller.swapPopUp = withModel ? &popUp : nullptr;
        WindowController window(rig.collaborators());
        // The signal is sent during init(), so the spy has to be attached before that call.
        QSignalSpy swap(&window, &WindowController::signalShowProcessorSwapPopUp);
        QVERIFY(window.init());
        QCOMPARE(swap.size(), shown ? 1 : 0);
        // The argument may be read only when a signal arrived, since at(0) on an empty spy is out
        // of range. The pointer must be the very model the fake controller returned.
        if (shown)
            QCOMPARE(swap.at(0).at(0).value<QObject*>(), &popUp);
    }

    // Statuses 0 and 1 keep a handler, any other drops it; a 1 makes the start page skip the warning with
    // reason 2 and select the processor card, accepted.
    void handlerStatusesDecideTheListAndTheStartPage()
    {
        Rig rig;
        rig.addHandlers({ 0, 5, 7, 1 });
        rig.todoPending = true; // a handler warning wins over a pending to-do
        WindowController window(rig.collaborators());
        QSignalSpy skip(&window, &WindowController::signalSkipWarningPage);
        QSignalSpy apply(&window, &WindowController::signalShowApplyPopup);
        QVERIFY(window.init());
        QVERIFY(window.runStartupChecks());
        QCOMPARE(window.modelHandlers().size(), 2);
        // The kept handlers close up in slot order: statuses 0, 5, 7, 1 leave slot 0 at index 0
        // and slot 3 at index 1.
        QCOMPARE(window.modelHandlers().at(0), rig.handlers[0].get());
        QCOMPARE(window.modelHandlers().at(1), rig.handlers[3].get());
        QCOMPARE(rig.controller.handlers->size(), 2); // the controller reads the same list
        QVERIFY(rig.log.contains(QStringLiteral("controller.checkOverclockingSupport")));

        window.selectStartPage();
        QCOMPARE(skip.size(), 1);
        QCOMPARE(skip.at(0).at(0).toInt(), 2);
        // A to-do is pending, yet the pop-up for it must not appear next to the skipped warning.
        QCOMPARE(apply.size(), 0);
        QCOMPARE(rig.controller.selectedHardware, rig.controller.cpuCardIndex);
        QVERIFY(rig.controller.eulaAccepted);
        QVERIFY(rig.log.contains(QStringLiteral("controller.checkCurveOptimizerRetention")));
    }

    // A failed first live-data read: no handler is validated, so the session stays closed.
    void noValidLiveDataMeansNoHandlerValidation()
    {
        Rig rig;
        rig.addHandlers({ 0 });
        rig.liveDataStatus = 5;
        WindowController window(rig.collaborators());
        // The failed read does not stop the first stage. It shows only in the second, where
        // runStartupChecks() returns false.
        QVERIFY(window.init());
        QVERIFY(!window.runStartupChecks());
        QVERIFY(!rig.handlers[0]->calls.contains(QStringLiteral("getHandlerStatus")));
    }

    // A to-do file that holds a partly applied profile asks first; without one the page skips the warning.
    void aPendingTodoFileAsksBeforeTheMainPages_data()
    {
        QTest::addColumn<bool>("todoWritten");
        QTest::newRow("to-do pending") << true;
        QTest::newRow("nothing pending") << false;
    }
    void aPendingTodoFileAsksBeforeTheMainPages()
    {
        QFETCH(bool, todoWritten);
        tmtest::TempInstallation install;
        SystemStateIOHandler stateFiles(StateFileContext { QString::fromStdString(install.dir().string()),
            QStringLiteral("CPU"), QStringLiteral("1.0.0.0") });
        if (todoWritten) {
            // This handler only supplies the record to be written and is gone after the block.
            // What is counted later is therefore what writeTodo stored.
            tmtest::FakeHandler pending(QStringLiteral("Cores"), 5000);
            pending.stateRecords = pending.makeConfiguration(
                QStringLiteral("CPU - x"), 0, { tmtest::makeRecord(5003, 0, 4800) });
            QVERIFY(stateFiles.writeTodo({ &pending }, false, -1, 0, false));
        }
        Rig rig;
        rig.addHandlers({ 0 });
        auto c = rig.collaborators();
        // Replaces one collaborator and leaves the others as fakes. The lambda holds stateFiles by
        // reference, so stateFiles must be declared before the window.
        c.readTodoCount = [&] { return stateFiles.readTodoCount(); };
        WindowController window(std::move(c));
        QSignalSpy skip(&window, &WindowController::signalSkipWarningPage);
        QSignalSpy apply(&window, &WindowController::signalShowApplyPopup);
        QVERIFY(window.init());
        QVERIFY(window.runStartupChecks());
        window.selectStartPage();
        // Each row expects exactly one of the two signals. With nothing pending the skip carries
        // reason 1, in contrast to the 2 that a handler warning gives.
        QCOMPARE(apply.size(), todoWritten ? 1 : 0);
        QCOMPARE(skip.size(), todoWritten ? 0 : 1);
        if (!todoWritten)
            QCOMPARE(skip.at(0).at(0).toInt(), 1);
    }

    // The timer waits for the accepted warning, runs at the settings' interval, follows a new interval, and
    // a second acceptance does not restart it.
    void theRefreshTimerFollowsTheWarningAndTheSettings()
    {
        Rig rig;
        rig.settings.updateInterval = 2;
        WindowController window(rig.collaborators());
        QVERIFY(window.init());
        // The setting is in seconds and the timer in milliseconds, so 2 becomes 2000. init() sets
        // the interval but does not start the timer.
        QCOMPARE(window.metricsTimer().interval(), 2000);
        QVERIFY(!window.metricsTimer().isActive());
        // Even a warning answered with false starts the timer.
        window.onWarningAccepted(false);
        QVERIFY(window.metricsTimer().isActive());

        emit rig.settings.updateIntervalChanged(3);
        QCOMPARE(window.metricsTimer().interval(), 3000);
        // Lets the countdown move away from its start, from 3000 to roughly 2950. A restart by the
        // second acceptance would put it back near 3000 and fail the check below, which allows
        // equality because both readings can fall in the same millisecond.
        QTest::qWait(50);
        const int remaining = window.metricsTimer().remainingTime();
        window.onWarningAccepted(true);
        QVERIFY(window.metricsTimer().remainingTime() <= remaining);
        // Zero and negative values are raised to one second. A QTimer with interval 0 would fire
        // on every pass of the event loop.
        emit rig.settings.updateIntervalChanged(0);
        QCOMPARE(window.metricsTimer().interval(), 1000);
        emit rig.settings.updateIntervalChanged(-4);
        QCOMPARE(window.metricsTimer().interval(), 1000);
    }

    void anIntervalOfNoSecondsIsOneSecond()
    {
        Rig rig;
        // The same lower limit, reached here through the value read in init() instead of the
        // change signal.
        rig.settings.updateInterval = 0;
        WindowController window(rig.collaborators());
        QVERIFY(window.init());
        QCOMPARE(window.metricsTimer().interval(), 1000);
    }

    void pendingWorkAfterTheWarning_data()
    {
        // The resumed column is what the fake controller returns for the pending work. Refresh and
        // status are separate outcomes: 0 and 21 bring both, -1 and 11 neither, and 18 the status
        // alone. The cancelled row also holds 0, which would bring both if accepted, so its two
        // false values show that the answer itself blocks them.
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("resumed");
        QTest::addColumn<bool>("refreshed");
        QTest::addColumn<bool>("statusShown");
        QTest::newRow("re-applied") << true << 0 << true << true;
        QTest::newRow("re-applied, nothing taken") << true << 21 << true << true;
        QTest::newRow("no state files") << true << -1 << false << false;
        QTest::newRow("stress run started") << true << 11 << false << false;
        QTest::newRow("re-apply failed") << true << 18 << false << true;
        QTest::newRow("cancelled") << false << 0 << false << false;
    }
    void pendingWorkAfterTheWarning()
    {
        QFETCH(bool, accepted);
        QFETCH(int, resumed);
        QFETCH(bool, refreshed);
        QFETCH(bool, statusShown);
        Rig rig;
        rig.addHandlers({ 0 });
        rig.controller.pendingResult = resumed;
        WindowController window(rig.collaborators());
        QVERIFY(window.init());
        // init() already logs one h0.refreshValues. Without clearing the log, that entry would
        // hide a missing or unwanted refresh after the warning.
        rig.log.clear();
        window.onWarningAccepted(accepted);
        QCOMPARE(rig.log.contains(QStringLiteral("controller.processPendingTodo")), accepted);
        QCOMPARE(rig.log.contains(QStringLiteral("h0.refreshValues")), refreshed);
        QCOMPARE(rig.log.contains(QStringLiteral("controller.showLastAppliedStatus")), statusShown);
        // This must be the last entry in every row, the cancelled one included. Loading the
        // preferences and starting the timer do not depend on the outcome either.
        QVERIFY(rig.log.endsWith(QStringLiteral("controller.initPageAndHardwareIndexForCorvid")));
        QVERIFY(rig.log.contains(QStringLiteral("controller.loadTuningPreferences")));
        QVERIFY(window.metricsTimer().isActive());
    }

    // A tick on the simulated PC: exactly one live-data read in the call record, then the boost scalar,
    // every handler in list order, the controller last.
    void aTickRefreshesLiveDataThenHandlersInOrderThenTheController()
    {
        tmtest::SimulatedHardware hardware;
        hardware.initialise();
        // Only the live-data read goes through the simulated SDK; the other collaborators stay
        // fakes, so whatever the hardware records comes from that read.
        SDKAccessor sdk(&hardware.sdk());
        Rig rig;
        rig.addHandlers({ 0, 0, 0 });
        auto c = rig.collaborators();
        c.updateAllCpuData = [&] { return sdk.updateAllCPUData(); };
        WindowController window(std::move(c));
        QVERIFY(window.init());
        // Both records are emptied because init() has already read and refreshed once.
        hardware.record().clear();
        rig.log.clear();

        // Calling the slot directly gives exactly one tick without waiting for the timer.
        window.metricsTimerTriggered();
        QCOMPARE(hardware.callNames(), QStringList({ "UpdateAllCPUData" }));
        QCOMPARE(rig.log,
            QStringList({ "info.updateQBXScalar", "h0.refreshValues", "h1.refreshValues", "h2.refreshValues",
                "controller.refreshValues" }));
    }

    // Without a tuning controller, settings or information handler the program still starts.
    void missingPartsAreLeftOut()
    {
        Rig rig;
        rig.addHandlers({ 0 });
        auto c = rig.collaborators();
        // Absence takes two forms here: the controller and the information handler are left empty,
        // while settings can be called but returns nullptr. The window has to check for both
        // before using a part.
        c.tuningController = {};
        c.settings = [] { return nullptr; };
        c.info = {};
        WindowController window(std::move(c));
        QSignalSpy skip(&window, &WindowController::signalSkipWarningPage);
        QVERIFY(window.init());
        QVERIFY(window.runStartupChecks());
        window.selectStartPage();
        window.onWarningAccepted(true);
        QCOMPARE(skip.size(), 1);
        // With no settings to ask, the interval falls back to one second.
        QCOMPARE(window.metricsTimer().interval(), 1000);
        QVERIFY(window.metricsTimer().isActive());
    }

    void aMovedWindowIsStoredInThePreferences()
    {
        tmtest::TempInstallation install;
        PreferencesIOHandler preferences(StateFileContext { QString::fromStdString(install.dir().string()),
            QStringLiteral("CPU"), QStringLiteral("1.0.0.0") });
        Rig rig;
        auto c = rig.collaborators();
        // Hands out a pointer to the local object, which therefore has to outlive the window.
        c.preferences = [&] { return &preferences; };
        WindowController window(std::move(c));
        // Works without init() having run. The four values all differ, so a mix-up of position and
        // size would show in the comparisons below.
        window.handleWindowMoved(10, 20, 1300, 700);
        // A second object on the same folder has to read the values from disk, so they cannot come
        // from the first one's memory.
        PreferencesIOHandler reread(StateFileContext { QString::fromStdString(install.dir().string()),
            QStringLiteral("CPU"), QStringLiteral("1.0.0.0") });
        reread.readWindowPreference();
        QCOMPARE(reread.getWindowX(), 10);
        QCOMPARE(reread.getWindowY(), 20);
        QCOMPARE(reread.getWindowWidth(), 1300);
        QCOMPARE(reread.getWindowHeight(), 700);
    }
};

// Creates the application object, whose event dispatcher the refresh timer needs in order to run.
QTEST_MAIN(TestWindowController)
#include "test_window_controller.moc"
