// The optimize/validate pop-up flow on the simulated PC: which pop-up the action button opens, what each
// answer hands to the automatic optimizer, the controller and the machine, and how the optimizer's reports
// reach the page.
#include "CurveModes.h"
#include "CurveRig.h"

#include <QSignalSpy>
#include <QTest>

using tmtest::CurveRig;

using namespace curvemode;

namespace {

// The advanced view, the Automatic method and Per Core, with the mode's marks as given.
void choosePerCore(CurveRig& rig, bool derived, bool interrupted)
{
    // Leaves the rig where the action button offers an automatic run for Per Core. The marks are
    // kept by index, not by mode id, hence the lookup through modeIndex(). They are set on the
    // model alone, so the store holds no earlier result or limits behind them.
    rig.handler->handleHardwareViewChanged(2, 1);
    rig.model().setBCpuCurveOptimizerMethodTuning(false);
    rig.model().setICpuCurveOptimizerModeTuning(kPerCore);
    const int index = rig.model().modeIndex(kPerCore);
    rig.model().setModeDerived(index, derived);
    rig.model().setModeInterrupted(index, interrupted);
}

} // namespace

// Each test drives its own CurveRig in the same way: set up the state, open a pop-up or emit one
// of the optimizer's signals, perhaps press a button, then look at what came out. The outcome is
// read from the model, the store, the recorded user actions, the list of controller calls and the
// requested optimizer runs. No run really takes place, so tests that need progress or completion
// emit the signals themselves.
class TestCurvePopUps : public QObject {
    Q_OBJECT

private slots:
    void actionButtonChoosesThePopUp_data()
    {
        QTest::addColumn<bool>("derived");
        QTest::addColumn<bool>("interrupted");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<int>("popUp");
        // The expected ids come in pairs, the odd one for a system in stock mode: fresh gives 0 or
        // 1, interrupted 2 or 3, derived 4 or 5. For example, a derived mode outside stock is the
        // third pair with no stock, 2 * 2 + 0 = 4.
        QTest::newRow("fresh, not in stock") << false << false << false << 0;
        QTest::newRow("fresh, in stock") << false << false << true << 1;
        QTest::newRow("interrupted, not in stock") << false << true << false << 2;
        QTest::newRow("interrupted, in stock") << false << true << true << 3;
        QTest::newRow("derived, not in stock") << true << false << false << 4;
        QTest::newRow("derived, in stock") << true << false << true << 5;
        // With both marks set the answer is 5 and not 3: an existing result counts for more than
        // an interrupted run.
        QTest::newRow("derived wins over interrupted") << true << true << true << 5;
    }
    void actionButtonChoosesThePopUp()
    {
        QFETCH(bool, derived);
        QFETCH(bool, interrupted);
        QFETCH(bool, stock);
        QFETCH(int, popUp);
        CurveRig rig;
        rig.settings.stressTestDuration = 45;
        rig.start();
        choosePerCore(rig, derived, interrupted);
        QCOMPARE(rig.openPopUp(stock), popUp);
        // The texts are compared with the handler's own row for this id, so a change of wording
        // does not break the test; what it checks is that the model shows the row belonging to the
        // pop-up that was opened.
        const CurveOptimizerPopUpInfo row = rig.handler->findPopUpInfo(popUp);
        QCOMPARE(rig.model().strCpuCurveOptimizerPopUpMsg(), row.strMessage);
        QCOMPARE(rig.model().varListButtonsText(), row.listButtons);
        QVERIFY(rig.model().bPopUpValueSliderVisible());
        // Nothing stored for the mode yet: the deepest offset the hardware allows, the settings' duration.
        QCOMPARE(rig.model().iMaxOffsetCurrentValue(), -50);
        QCOMPARE(rig.model().iStressTestDurationCurrentValue(), 45);
    }

    void manualValidationNeedsAnOffset_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("popUp");
        // Validating offsets that are all zero would test nothing new, so this opens 9 in place of
        // the validation pop-up 8. A single core other than zero is enough for 8.
        QTest::newRow("all zero") << 0 << 9;
        QTest::newRow("one core") << -4 << 8;
    }
    void manualValidationNeedsAnOffset()
    {
        QFETCH(int, offset);
        QFETCH(int, popUp);
        CurveRig rig;
        rig.settings.stressTestDuration = 75;
        rig.start();
        rig.handler->handleHardwareViewChanged(2, 1);
        rig.model().setBCpuCurveOptimizerMethodTuning(true);
        rig.model().setICpuCurveOptimizerModeTuning(kPerCore);
        // The button text confirms that true selects the manual method, where the button validates
        // the offsets entered by hand.
        QCOMPARE(rig.model().strCurveOptimizerButtonText(), QStringLiteral("Validate"));
        rig.model().offsets(Scope::PerCore, false).at(6)->setICpuCoOffsetValTuning(offset);
        QCOMPARE(rig.openPopUp(true), popUp);
        if (popUp == 8)
            QCOMPARE(rig.model().iStressTestDurationCurrentValue(), 75);
        // The first button leaves the shown id as it was, so each row expects the pop-up it opened
        // with.
        rig.press(0);
        QCOMPARE(rig.model().shownPopUpId(), popUp == 9 ? 9 : 8);
    }

    // What each answer hands on; the optimizer's own launcher starts nothing, so a started run shows as
    // a request.
    void answers_data()
    {
        QTest::addColumn<bool>("derived");
        QTest::addColumn<bool>("interrupted");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<bool>("warmReset");
        // The position of the button in the pop-up: 0 is the first answer, 1 is the restart of the
        // two resume pop-ups, and 2 is cancel.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("action"); // the user action recorded, "" for none
        QTest::addColumn<int>("restarts");
        QTest::addColumn<bool>("runRequested");
        QTest::addColumn<bool>("storedStock"); // SystemInStockMode in the store afterwards

        // For the answered rows the last three columns follow from warmReset alone. When a warm
        // reset is needed there is one restart request, no run yet, and the stock flag stays
        // false; otherwise the run is requested at once and the flag is stored as true. The start
        // answers record no user action, and the others add ":WarmReset" to theirs when the
        // restart comes first.
        QTest::newRow("start, in stock") << false << false << true << false << 0 << "" << 0 << true << true;
        QTest::newRow("start, stock after a warm reset")
            << false << false << false << true << 0 << "" << 1 << false << false;
        QTest::newRow("start, not in stock, no warm reset")
            << false << false << false << false << 0 << "" << 0 << true << true;
        // Outside stock mode, the restart answer of the resume pop-up is recorded under a name of
        // its own, while continue has the same name in and out of stock.
        QTest::newRow("resume: restart after a warm reset")
            << false << true << false << true << 1 << "CO_POPUP_RESUME_NOT_IN_STOCK_MODE:4009:WarmReset" << 1
            << false << false;
        QTest::newRow("resume: restart, no warm reset")
            << false << true << false << false << 1 << "CO_POPUP_RESUME_NOT_IN_STOCK_MODE:4009" << 0 << true
            << true;
        QTest::newRow("resume: continue after a warm reset")
            << false << true << false << true << 0 << "CO_POPUP_RESUME_START_OPTION_CONTINUE:4009:WarmReset"
            << 1 << false << false;
        QTest::newRow("resume in stock: restart")
            << false << true << true << false << 1 << "CO_POPUP_RESUME_START_OPTION_RESTART:4009" << 0 << true
            << true;
        QTest::newRow("resume in stock: continue")
            << false << true << true << false << 0 << "CO_POPUP_RESUME_START_OPTION_CONTINUE:4009" << 0
            << true << true;
        QTest::newRow("values exist, not in stock")
            << true << false << false << false << 0 << "CO_POPUP_RESTART_NOT_IN_STOCK_MODE:4009" << 0 << true
            << true;
        QTest::newRow("values exist, warm reset")
            << true << false << false << true << 0 << "CO_POPUP_RESTART_NOT_IN_STOCK_MODE:4009:WarmReset" << 1
            << false << false;
        QTest::newRow("values exist, in stock")
            << true << false << true << false << 0 << "CO_POPUP_RESTART:4009" << 0 << true << true;
        // A warm reset is needed here too, and still nothing is requested, recorded or stored:
        // cancel has to end before the step that would ask for the restart.
        QTest::newRow("cancel") << false << true << false << true << 2 << "" << 0 << false << false;
    }
    void answers()
    {
        QFETCH(bool, derived);
        QFETCH(bool, interrupted);
        QFETCH(bool, stock);
        QFETCH(bool, warmReset);
        QFETCH(int, button);
        QFETCH(QString, action);
        QFETCH(int, restarts);
        QFETCH(bool, runRequested);
        QFETCH(bool, storedStock);
        CurveRig rig;
        rig.start();
        choosePerCore(rig, derived, interrupted);
        rig.openPopUp(stock);
        // Set between opening and answering, because the answer has to go by the value at the time
        // of the press.
        rig.model().setBSystemWarmResetNeeded(warmReset);
        rig.press(button);

        // The filter leaves out user actions that do not come from a pop-up. Comparing the whole
        // remaining list also catches an answer that is recorded twice.
        QCOMPARE(rig.userActions().filter(QStringLiteral("CO_POPUP")),
            action.isEmpty() ? QStringList() : QStringList { action });
        QCOMPARE(rig.restartRequests(), restarts);
        QCOMPARE(!rig.optimizerRuns.isEmpty(), runRequested);
        QCOMPARE(rig.store->readSystemInStockMode(), storedStock);
        const bool answered = button != 2;
        // The retention is written for both kinds of answer, whether the run is requested at once
        // or has to wait for the restart. Cancel must not write it.
        QCOMPARE(rig.controller.calls.contains(QStringLiteral("writeCoRetention")), answered);
        // A run waiting for the restart stays recorded for the resume; one that could not start is not.
        if (answered)
            QCOMPARE(rig.store->readMode(), runRequested ? 4006 : kPerCore);
        if (derived && answered) {
            // The earlier result is dropped before the new run.
            QVERIFY(!rig.model().isModeOptimized(kPerCore));
        }
    }

    // When the controller cannot write the retention, the answer must go no further: neither a run
    // nor a restart is requested. The stored mode ends at 4006, the same value the answers test
    // finds after a run that could not start, so no run is left recorded to be resumed.
    void aRefusedRetentionStopsTheAnswer()
    {
        CurveRig rig;
        rig.controller.writeRetentionResult = false;
        rig.start();
        choosePerCore(rig, false, false);
        rig.openPopUp(true);
        rig.press(0);
        QVERIFY(rig.optimizerRuns.isEmpty());
        QCOMPARE(rig.store->readMode(), 4006);
        QCOMPARE(rig.restartRequests(), 0);
    }

    // A chosen Max Offset or duration equal to the stored one still reaches the optimizer, whose memory
    // may hold another run's.
    void theChosenLimitsAlwaysReachTheOptimizer()
    {
        CurveRig rig;
        rig.start();
        choosePerCore(rig, false, false);
        // The record of Per Core gets -30 and 40, which the pop-up then offers as its current
        // values.
        rig.optimizer->resetDerivedValues(kPerCore);
        rig.optimizer->setOptimizationMaxOffset(kPerCore, -30);
        rig.optimizer->setOptimizationDuration(kPerCore, 40);
        rig.optimizer->saveRecord();
        rig.optimizer->setBinaryMaxValue(kPerCore, -30);
        // The optimizer's working values are made to differ from the record. If the answer handed
        // on just the limits that differ from the stored ones, -50 and 30 would stay in force and
        // the checks after the press would fail.
        rig.optimizer->setMaxOffset(-50);
        rig.optimizer->setDuration(30);
        rig.openPopUp(true);
        QCOMPARE(rig.model().iMaxOffsetCurrentValue(), -30);
        QCOMPARE(rig.model().iStressTestDurationCurrentValue(), 40);
        rig.press(0);
        QCOMPARE(rig.optimizer->getMaxOffset(), -30);
        QCOMPARE(rig.optimizer->getDuration(), 40);
        // The second number of the requested run is the duration; it would read 30 if the working
        // value had not been replaced before the run was requested.
        QCOMPARE(rig.optimizerRuns, QStringList { "-1 40" });
    }

    void runningReportsReachThePage()
    {
        CurveRig rig;
        rig.start();
        choosePerCore(rig, false, false);
        // Emitting the signal stands in for a run that has begun. This one report has to open the
        // running pop-up, fill in the method and mode names and switch the controller to its
        // automatic state.
        emit rig.optimizer->signalAutomaticOptimizationStatus(kPerCore, true);
        QVERIFY(rig.handler->isAutomaticRunActive());
        QCOMPARE(rig.model().shownPopUpId(), 6);
        QCOMPARE(rig.model().strCurrentRunningCurveOptimizerMethod(), QStringLiteral("Automatic"));
        QCOMPARE(rig.model().strCurrentRunningCurveOptimizerMode(), QStringLiteral("Per Core"));
        // Each new target reports "running" again.
        emit rig.optimizer->signalAutomaticOptimizationStatus(kPerCore, true);
        // The repeated report is passed on to the controller as well, so the list holds two equal
        // calls.
        QCOMPARE(rig.controller.calls, (QStringList { "automatic 1", "automatic 1" }));

        // The estimate comes in seconds: 307 is 5 * 60 + 7, shown as hours, minutes and seconds
        // with leading zeros.
        emit rig.optimizer->signalAutomaticOptimizationEstimatedTime(307);
        QCOMPARE(rig.model().strCpuCurveOptimizerTimeRemaining(), QStringLiteral("00:05:07"));
        // A percentage outside 0 to 100 is limited before it reaches the page: 140 shows as 100
        // and -3 as 0, while 42 passes unchanged.
        for (const auto& [reported, shown] : { std::pair { 42, 42 }, { 140, 100 }, { -3, 0 } }) {
            emit rig.optimizer->signalAutomaticOptimizationPercentageCompleted(reported);
            QCOMPARE(rig.model().iCpuCurveOptimizerPercentageCompletion(), shown);
        }

        // Stopped: the mode is marked interrupted and its result is no longer shown.
        emit rig.optimizer->signalAutomaticOptimizationStatus(kPerCore, false);
        QVERIFY(!rig.handler->isAutomaticRunActive());
        QVERIFY(rig.model().isModeInterrupted(kPerCore));
        QVERIFY(!rig.model().bShowCpuOffsetPerCore());
        QCOMPARE(rig.model().strCpuCoModeButtonIconSource(), QStringLiteral("qrc:/Img/co_notice.png"));
        QCOMPARE(rig.controller.calls.last(), QStringLiteral("automatic 0"));
    }

    // Completion always opens pop-up 7, also when there was no retention left to remove: its answer is
    // what ends the automatic state.
    void completionAlwaysShowsItsPopUp()
    {
        CurveRig rig;
        // Makes the removal of the retention report failure, which must not keep the completion
        // pop-up from opening.
        rig.controller.removeRetentionResult = false;
        rig.start();
        // The mode starts out marked as interrupted, so that the test can see completion clear the
        // mark.
        choosePerCore(rig, false, true);
        rig.optimizer->resetDerivedValues(kPerCore);
        // No run takes place here, so the record is put into the state of a finished one: the mode
        // counts as derived, and its offsets are all zero after the reset. Saving and reloading
        // come before the signal because its handling reports and shows that result.
        rig.optimizer->setMethodDerived(kPerCore, true);
        rig.optimizer->saveRecord();
        rig.optimizer->reloadWorkingOffsets(kPerCore);
        // Connected just before the signal, so the count covers the completion alone.
        QSignalSpy opened(&rig.model(), &CpuCurveOptimizerModel::showCpuCurveOptimizerPopUp);
        emit rig.optimizer->signalAutomaticOptimizationCompleted(kPerCore);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(rig.model().shownPopUpId(), 7);
        QVERIFY(rig.model().isPopUpIndexOptimizationComplete());
        QVERIFY(rig.model().isModeOptimized(kPerCore));
        QVERIFY(!rig.model().isModeInterrupted(kPerCore));
        QCOMPARE(rig.model().strCpuCoModeButtonIconSource(), QStringLiteral("qrc:/Img/co_check.png"));
        // One value for each of the sixteen cores, all zero because no offset was set after the
        // reset.
        QVERIFY(rig.recorder.records.contains(
            QStringLiteral("Curve Optimizer|4009|Value|0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0")));
        rig.press(0);
        QCOMPARE(rig.controller.calls.last(), QStringLiteral("automatic 0"));
        QVERIFY(rig.userActions().contains(QStringLiteral("CO_POPUP_OPTIMIZATION_COMPLETE:4009")));
    }

    void stopAnsweredFromTheRunningPanel()
    {
        CurveRig rig;
        rig.start();
        choosePerCore(rig, false, false);
        emit rig.optimizer->signalAutomaticOptimizationStatus(kPerCore, true);
        emit rig.model().notifyCurveOptimizerStressTestStarted();
        QCOMPARE(rig.model().shownPopUpId(), 6);
        // Forgets the calls made while the run was being reported, so the retention removal found
        // below must come from the stop answer.
        rig.controller.calls.clear();
        rig.press(0);
        QVERIFY(rig.userActions().contains(QStringLiteral("CO_POPUP_OPTIMIZATION_STOP:4009")));
        QVERIFY(rig.controller.calls.contains(QStringLiteral("removeCoRetention")));
    }

    void retentionAtStartUp_data()
    {
        QTest::addColumn<bool>("runRecorded");
        QTest::newRow("a run to take up") << true;
        QTest::newRow("no run recorded") << false;
    }
    void retentionAtStartUp()
    {
        QFETCH(bool, runRecorded);
        CurveRig rig;
        rig.start();
        rig.handler->handleHardwareViewChanged(2, 1);
        if (runRecorded) {
            // Storing a mode is what makes a run count as recorded; without it the handler finds
            // nothing to take up.
            rig.optimizer->storeMode(kAllCores);
            rig.optimizer->resetDerivedValues(kAllCores);
        }
        QSignalSpy opened(&rig.model(), &CpuCurveOptimizerModel::showCpuCurveOptimizerPopUp);
        rig.handler->showRetentionPopUp();
        // The pop-up of the run taken up is opened, not only loaded: nothing else opens it at start-up.
        QCOMPARE(opened.count(), runRecorded ? 1 : 0);
        if (runRecorded) {
            QCOMPARE(rig.model().shownPopUpId(), 6);
            QVERIFY(!rig.optimizerRuns.isEmpty());
            // The run taken up still depends on its retention, so start-up must not remove it in
            // this case.
            QVERIFY(!rig.controller.calls.contains(QStringLiteral("removeCoRetention")));
        } else {
            // Nothing to take up: the automatic state ends and the retention goes, without a stop pop-up.
            QCOMPARE(rig.model().shownPopUpId(), 0);
            QVERIFY(rig.optimizerRuns.isEmpty());
            // The whole list is compared, which fixes the order, the end of the automatic state
            // before the removal, and also shows that start and the change of view made no
            // controller calls of their own.
            QCOMPARE(rig.controller.calls, (QStringList { "automatic 0", "removeCoRetention" }));
        }
    }

    void factoryResetStopsAndRemovesTheStore()
    {
        CurveRig rig;
        rig.start();
        const QString store = rig.context.pathOf(QStringLiteral("configEx.bin"));
        // Checked first, because otherwise the later check that the file is gone would prove
        // nothing.
        QVERIFY(QFile::exists(store));
        // The calls go through the CurveOptimizerControl interface, not the handler's full type,
        // so the test relies on nothing beyond what that interface offers.
        CurveOptimizerControl& control = *rig.handler;
        // No run is active at this point, so the stop also has to work on an idle optimizer.
        control.stopAutomaticOptimization();
        control.removeStore();
        QVERIFY(!QFile::exists(store));
        // Called with the store already deleted: clearing the retention must not depend on the
        // file.
        control.stopAutomaticAndClearRetention();
        QCOMPARE(rig.controller.calls.last(), QStringLiteral("removeCoRetention"));
    }

    void stockModeFollowsTheStateInForce_data()
    {
        QTest::addColumn<bool>("parked");
        QTest::addColumn<int>("lcm");
        QTest::addColumn<int>("ocMode");
        QTest::addColumn<bool>("curveInForce");
        QTest::addColumn<bool>("stock");
        // The first row is the stock state, and each of the others changes one thing in it, so a
        // failing row names the condition that is not taken into account.
        QTest::newRow("stock") << false << 0 << 3004 << false << true;
        QTest::newRow("parked core") << true << 0 << 3004 << false << false;
        QTest::newRow("LCM") << false << 2 << 3004 << false << false;
        QTest::newRow("OC Manual") << false << 0 << 3008 << false << false;
        QTest::newRow("curve offsets in force") << false << 0 << 3004 << true << false;
    }
    void stockModeFollowsTheStateInForce()
    {
        QFETCH(bool, parked);
        QFETCH(int, lcm);
        QFETCH(int, ocMode);
        QFETCH(bool, curveInForce);
        QFETCH(bool, stock);
        CurveRig rig;
        rig.start();
        rig.coresParked = parked;
        rig.lcm = lcm;
        rig.model().handleOCModeChange(ocMode);
        if (curveInForce) {
            // The offset is put in force on the simulated PC and not chosen on the page, since a
            // mere choice is not what this test is about. The model learns of it through
            // updateCurrentStatus(), so leaving that call out would let the row still look like
            // stock.
            rig.accessor->setCurveOptimizer(kAllCores, { 0, 0, 0, -3 }, 0);
            rig.handler->updateCurrentStatus();
        }
        QCOMPARE(rig.model().isSystemInStockMode(), stock);
    }
};

// Runs with a QCoreApplication and no GUI, so these tests cannot open windows; a pop-up is
// observed through the model's id and its signal.
QTEST_GUILESS_MAIN(TestCurvePopUps)
#include "test_curve_popups.moc"
