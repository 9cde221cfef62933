// The tuning controller on a simulated PC: check for apply, apply (with its single hardware batch and its
// failure tree), apply and test, and what a restart leaves behind.

#include "ControllerRig.h"

#include "HardwareData.h"
#include "PopUpDialogDataModel.h"

#include <QDir>

#include <QSignalSpy>
#include <QTest>

// Test data columns store their values in a QVariant, so CompData must be known to the meta-type
// system before addColumn can take a QList of it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CompData)

using tmtest::changeRow;
using tmtest::ControllerRig;

namespace {
// QStringList counts in qsizetype; the cast lets the result be compared with a plain int.
int countOf(const QStringList& names, const QString& name)
{
    return static_cast<int>(names.count(name));
}

// Gives the names in the order in which the tree holds them, so a comparison checks the order of
// the groups too.
QStringList groupNames(const QmlHardwareData* node)
{
    QStringList names;
    for (const QmlGroupData* group : node->getListQmlGroupData())
        names << group->getStrQmlGroupName();
    return names;
}

// The cards marked as holding changes, by type (1 system, 2 processor, 4 memory), in card order.
QList<int> markedCards(const CommonModel* model)
{
    QList<int> types;
    for (const HardwareData* card : model->getHardwareListModel())
        if (card->getBHardwareModified())
            types << card->getIType();
    return types;
}

// Flattens a tree to "card/row" strings, for example the processor card's name followed by "/PPT
// Limit". The group level is left out, and a node without rows adds nothing.
QStringList rowNames(const QList<QmlHardwareData*>& tree)
{
    QStringList names;
    for (const QmlHardwareData* node : tree) {
        for (const QmlGroupData* group : node->getListQmlGroupData()) {
            for (const QmlCompData* row : group->getListQmlCompData())
                names << node->getStrQmlHardwareDataName() + QLatin1Char('/') + row->getStrQmlCompName();
        }
    }
    return names;
}
} // namespace

// Each test builds its own ControllerRig, so no init slot is needed. The usual path is to start
// the rig, give the fake handlers their pending rows, have the controller build the Apply tree
// from them, and then apply what is still ticked. Outcomes are read from the return value, the
// model's status bar, the handlers' call lists, the simulated hardware's record and the files left
// behind.
class TestControllerApply : public QObject {
    Q_OBJECT

private slots:
    void checkBuildsTheTreeAndUntickingTheProcessorDropsItsRestart()
    {
        ControllerRig rig;
        rig.start();
        CompData voltage = changeRow(5011, 5010, false, QStringLiteral("Core Voltage"));
        // The two processor rows fall into different groups, which is why the tree below shows two
        // groups under the first card. Only the PPT row brings in the need for a restart.
        rig.cpuChanges({ ControllerRig::ppt(true), voltage });
        rig.ramChanges({ ControllerRig::memoryClock() });
        QSignalSpy applyShown(rig.treeModel(), &QmlCompModel::showApplyPopup);

        // The signal is handled within the emit, so the pop-up count and the tree can be read on
        // the next line without running an event loop.
        emit rig.model()->checkForApply();
        QCOMPARE(applyShown.count(), 1);
        const QList<QmlHardwareData*> tree = rig.treeModel()->getApplyDataModel();
        QCOMPARE(tree.size(), 2);
        QCOMPARE(tree.at(0)->getStrQmlHardwareDataName(), ControllerRig::cpuCard());
        QCOMPARE(tree.at(0)->getIHardwareType(), 2);
        QCOMPARE(tree.at(0)->getListQmlGroupData().size(), 2);
        QCOMPARE(tree.at(1)->getStrQmlHardwareDataName(), ControllerRig::ramCard());
        QCOMPARE(groupNames(tree.at(1)), QStringList({ QStringLiteral("Clock Control") }));
        QVERIFY(rig.treeModel()->getBRestartReq());

        // Unticking the card takes its PPT row out of the apply. The memory clock needs no
        // restart, so the tree's restart flag falls at once, before anything is applied.
        tree.at(0)->setBQmlHardwareDataSelected(false);
        QVERIFY(!rig.treeModel()->getBRestartReq());
        rig.hw.record().clear();
        QCOMPARE(rig.controller->handleApplyClicked(), 0);
        QVERIFY(rig.cpu.written.isEmpty());
        QCOMPARE(rig.ram.written.size(), 1);
        // An unticked card's handler is still called. Its first two flags are false here, while
        // the ticked processor in the failed restart test gets true for all three.
        QCOMPARE(rig.cpu.applyFlags.at(0), QList<bool>({ false, false, true }));
        QCOMPARE(plat::restartCount(), 0);
    }

    void applyWritesInsideOneBatchAndReportsTheWorkspace_data()
    {
        QTest::addColumn<bool>("writeFails");
        QTest::newRow("every write succeeds") << false;
        QTest::newRow("a write fails") << true;
    }
    void applyWritesInsideOneBatchAndReportsTheWorkspace()
    {
        QFETCH(bool, writeFails);
        ControllerRig rig;
        rig.start();
        // Only the memory card, at index 2, gets view 1. The two cards then hold different values,
        // so a view stored under the wrong card's name would show up in the checks on the
        // preferences.
        rig.model()->hardwareAt(2)->setIHardwareView(1);
        rig.cpuChanges({ ControllerRig::ppt() });
        rig.ramChanges({ ControllerRig::memoryClock() });
        // Builds the tree that the apply works from, so it has to come before the button. The
        // hardware record is cleared after it, which leaves only the calls made by the apply.
        rig.controller->handleCheckForApply();
        rig.hw.record().clear();
        if (writeFails)
            rig.hw.record().setOperationStatus("SetPPT", 5);

        // Result 0 means that each write went through, and 10 that at least one failed. It arrives
        // through this signal because the button's path returns nothing to the test.
        QSignalSpy results(rig.model(), &CommonModel::sigAppliedSettingsResults);
        // The pop-up's button reaches the controller queued: nothing happens within the click itself.
        emit rig.treeModel()->applyButtonClicked();
        QCOMPARE(results.count(), 0);
        // Runs the event loop until the queued call has been delivered; a plain comparison here
        // would still see 0.
        QTRY_COMPARE(results.count(), 1);

        const QStringList calls = rig.hw.callNames();
        QCOMPARE(countOf(calls, QStringLiteral("BeginApplySequence")), 1);
        QCOMPARE(countOf(calls, QStringLiteral("EndApplySequence")), 1);
        // indexOf finds the first match, which is also the only one, as the two counts above are
        // 1. A missing SetPPT would give -1 and fail the order check, since begin is at least 0.
        const qsizetype begin = calls.indexOf(QStringLiteral("BeginApplySequence"));
        const qsizetype end = calls.indexOf(QStringLiteral("EndApplySequence"));
        const qsizetype pptWrite = calls.indexOf(QStringLiteral("SetPPT"));
        QVERIFY2(begin < pptWrite && pptWrite < end, qPrintable(calls.join(QLatin1Char(' '))));
        // With the PPT write as the only call in between, begin at 3 would put end at 5, a
        // distance of 2. Anything larger means that a further call was made inside the batch.
        QVERIFY2(end - begin > 2, "the memory write is inside the batch too");
        QCOMPARE(rig.cpu.calls.count(QStringLiteral("applyTuning")), 1);
        QCOMPARE(rig.ram.calls.count(QStringLiteral("applyTuning")), 1);

        CommonModel* model = rig.model();
        if (!writeFails) {
            QCOMPARE(results.at(0).at(0).toInt(), 0);
            QCOMPARE(model->getStrStatusBarMessage(), QStringLiteral("Last applied Tuning: Workspace"));
            QCOMPARE(model->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/success-icon.png"));
            QVERIFY(model->getBStatusPersistent());
            QVERIFY(!model->getBShowMoreDetails());
            // An apply from the Workspace stores an empty profile name, so no profile counts as
            // the last one applied.
            QCOMPARE(rig.preferences.getValue(
                         QStringLiteral("ProfilesInfo"), QStringLiteral("LastAppliedProfile")),
                QVariant(QString()));
            QCOMPARE(rig.preferences.getValue(QStringLiteral("HardwareView"), ControllerRig::ramCard()),
                QVariant(1));
            QCOMPARE(rig.preferences.getValue(QStringLiteral("HardwareView"), ControllerRig::cpuCard()),
                QVariant(0));
            // The tree is gone and every handler re-read its values.
            QVERIFY(rig.treeModel()->getApplyDataModel().isEmpty());
            QVERIFY(rig.cpu.calls.contains(QStringLiteral("refreshValues")));
            QVERIFY(rig.ram.calls.contains(QStringLiteral("recordTelemetrySnapshot")));
            return;
        }
        QCOMPARE(results.at(0).at(0).toInt(), 10);
        // Only the row that failed is left. The memory row went through in the same batch and has
        // been taken out, so the tree now serves as the list behind "more details".
        QCOMPARE(rowNames(rig.treeModel()->getApplyDataModel()),
            QStringList({ ControllerRig::cpuCard() + QStringLiteral("/PPT Limit") }));
        QCOMPARE(model->getStrStatusBarMessage(), QStringLiteral("Failed to apply Tuning: Workspace"));
        QCOMPARE(model->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/error-status-icon.png"));
        QVERIFY(model->getBShowMoreDetails());
        QVERIFY(model->getBStatusPersistent());
        // After a failure the handlers do not read their values again, unlike on the successful
        // path above.
        QVERIFY(!rig.cpu.calls.contains(QStringLiteral("refreshValues")));
    }

    // A value whose milliwatts no 32-bit field holds is refused before the library sees it: the user reads
    // a failed apply with the row left in the failure tree, never a success with its low bits in force.
    void aWriteRefusedForItsSizeIsAFailedWrite()
    {
        ControllerRig rig;
        rig.start();
        rig.model()->hardwareAt(2)->setIHardwareView(1);
        CompData huge = ControllerRig::ppt();
        // 5,000,000 W is 5,000,000,000 mW, above the unsigned 32-bit limit of 4,294,967,295. Cut
        // to 32 bits it would become 705,032,704 mW, a different limit that the library could have
        // accepted without complaint.
        huge.varValues = 5000000; // W
        rig.cpuChanges({ huge });
        rig.controller->handleCheckForApply();
        rig.hw.record().clear();

        // The refusal gives the same result, 10, as a write the library rejects, so callers need
        // no separate case for it.
        QCOMPARE(rig.controller->handleApplyClicked(), 10);
        // No call was recorded at all, so the value was stopped before the library and not turned
        // down by it.
        QVERIFY(rig.hw.calls("SetPPT").empty());
        QVERIFY(rig.cpu.written.isEmpty());
        QCOMPARE(rowNames(rig.treeModel()->getApplyDataModel()),
            QStringList({ ControllerRig::cpuCard() + QStringLiteral("/PPT Limit") }));
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Failed to apply Tuning: Workspace"));
    }

    void failedRestartApplyAsksAndCancelsWithoutRestarting()
    {
        ControllerRig rig;
        rig.start();
        rig.cpuChanges({ ControllerRig::ppt(true) });
        rig.ramChanges({ ControllerRig::memoryClock() });
        rig.controller->handleCheckForApply();
        // SetPPT fails on the row that also needs the restart, so the failure and the wish to
        // restart meet in one apply.
        rig.hw.record().setOperationStatus("SetPPT", 5);
        QSignalSpy failurePopUp(rig.treeModel(), &QmlCompModel::showFailureRestartPopUp);

        QCOMPARE(rig.controller->handleApplyClicked(), 10);
        QCOMPARE(failurePopUp.count(), 1);
        QVERIFY(rig.treeModel()->getBRestartReq());
        // The to-do file is written even though a write failed, but the restart waits for the
        // user's answer. Until then both the file and the restart flag stay.
        QVERIFY(rig.fileExists(QStringLiteral("TodoTQ.json")));
        QCOMPARE(plat::restartCount(), 0);
        QCOMPARE(rig.cpu.applyFlags.at(0), QList<bool>({ true, true, true }));

        // The apply is not what creates this file, so the test writes it first; otherwise its
        // absence after the cancel would prove nothing.
        rig.systemState.writeSleepResume(rig.handlers);
        QVERIFY(rig.fileExists(QStringLiteral("SleepResume.txt")));
        // Cancelling has to remove both files. A to-do file left behind would otherwise still
        // describe changes that the user has just called off.
        emit rig.model()->failureRestartCancelled();
        QVERIFY(!rig.fileExists(QStringLiteral("TodoTQ.json")));
        QVERIFY(!rig.fileExists(QStringLiteral("SleepResume.txt")));
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Cancelled further apply process"));
        QCOMPARE(rig.model()->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/success-icon.png"));
        QCOMPARE(plat::restartCount(), 0);
    }

    // A restart the system refuses (the person restarts later) is said, and the changes wait for it in the
    // to-do file; the program goes on with its pages refreshed and the question closed.
    void successfulRestartApplyRestartsOnceTheToDoIsWritten_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("the system restarts") << false;
        QTest::newRow("the system refuses the restart") << true;
    }
    void successfulRestartApplyRestartsOnceTheToDoIsWritten()
    {
        QFETCH(bool, refused);
        // Whether the system accepts a restart is part of the simulated PC's description, so it
        // has to be chosen when the rig is built. Both branches give a std::string, because the
        // conditional operator needs one common type.
        ControllerRig rig(refused ? tmtest::SimulatedHardware::refusingRestart("default.json")
                                  : std::string("default.json"));
        rig.start();
        rig.cpuChanges({ ControllerRig::ppt(true) });
        rig.controller->handleCheckForApply();
        // Clears the calls made during start and check, so that the refreshValues looked for at
        // the end must come from this apply.
        rig.cpu.calls.clear();
        QCOMPARE(rig.controller->handleApplyClicked(), 0);
        QVERIFY(rig.fileExists(QStringLiteral("TodoTQ.json")));
        // A refused restart is not counted, yet the apply returned 0 and the to-do file exists in
        // both rows: the refusal does not turn the apply into a failure.
        QCOMPARE(plat::restartCount(), refused ? 0 : 1);
        CommonModel* model = rig.model();
        QVERIFY(model->getBStatusPersistent());
        // Once a restart is under way only the status message is checked. The refresh and the
        // emptied tree matter when the program goes on running.
        if (!refused) {
            QCOMPARE(model->getStrStatusBarMessage(), QStringLiteral("Last applied Tuning: Workspace"));
            return;
        }
        QCOMPARE(model->getStrStatusBarMessage(),
            QStringLiteral(
                "Last applied Tuning: Workspace. The system did not restart: the changes that need a "
                "restart wait for the next one."));
        QCOMPARE(model->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/warning-icon-yellow.png"));
        QVERIFY(rig.treeModel()->getApplyDataModel().isEmpty());
        QVERIFY(rig.cpu.calls.contains(QStringLiteral("refreshValues")));
    }

    // Every change is written, but the profile that holds them cannot be saved (a folder stands where its
    // file goes): the user reads the save's own failure, nothing claims a write failed, and the pages show
    // what the hardware now holds. A restart the changes wait for would take the message off the screen,
    // so none follows.
    void aFailedSaveAfterAGoodApplyIsTheSavesFailure_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("changes in force at once") << false;
        QTest::newRow("changes waiting for a restart") << true;
    }
    void aFailedSaveAfterAGoodApplyIsTheSavesFailure()
    {
        QFETCH(bool, restart);
        ControllerRig rig;
        rig.start();
        // The profile has to be saved properly once, so that P1 exists and can be the loaded
        // profile before its file is made impossible to write.
        QCOMPARE(rig.profiles.saveProfile(QStringLiteral("P1"), rig.handlers, rig.model()->getHardwareListModel(),
                     QString()),
            0);
        PopUpDialogDataModel* swapPopUp = nullptr;
        rig.controller->showProcessorSwapPopUp(swapPopUp);
        // Deleting a null pointer does nothing, so this holds whether or not the call handed back
        // a pop-up.
        delete swapPopUp;
        rig.model()->setBAppStateTuning(true);
        // Tuning page 1 is the Profile view. With P1 loaded there, applying also means saving into
        // P1, which is the step this test makes fail.
        rig.model()->setISelectedTuningPage(1);
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("P1"));
        const QString file = rig.context.pathOf(QStringLiteral("Profiles/P1.json"));
        // The file has to go first, because mkpath cannot create a folder where a file of that
        // name stands. Afterwards a folder called P1.json blocks the save.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));

        rig.cpuChanges({ ControllerRig::ppt(restart) });
        rig.controller->handleCheckForApply();
        rig.cpu.calls.clear();
        rig.ram.calls.clear();
        QSignalSpy failurePopUp(rig.treeModel(), &QmlCompModel::showFailureRestartPopUp);
        // The result is 0 because the writes themselves succeeded. The failed save shows only in
        // the status bar.
        QCOMPARE(rig.controller->handleApplyClicked(), 0);

        QCOMPARE(rig.hw.calls("SetPPT").size(), 1u);
        CommonModel* model = rig.model();
        QCOMPARE(model->getStrStatusBarMessage(), QStringLiteral("Error while saving P1."));
        QCOMPARE(model->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/error-status-icon.png"));
        QVERIFY(!model->getBShowMoreDetails());
        QCOMPARE(failurePopUp.count(), 0);
        QVERIFY(rig.treeModel()->getApplyDataModel().isEmpty());
        QVERIFY(rig.cpu.calls.contains(QStringLiteral("refreshValues")));
        QVERIFY(rig.ram.calls.contains(QStringLiteral("refreshValues")));
        // Holds for both rows: even when the change waits for a restart, none is asked for, while
        // the to-do file checked next still keeps that change.
        QCOMPARE(plat::restartCount(), 0);
        QCOMPARE(rig.fileExists(QStringLiteral("TodoTQ.json")), restart);
        qDeleteAll(model->getListProfileModel());
    }

    void exceptionShowsItsPopUpAndWritesNothing()
    {
        ControllerRig rig;
        rig.start();
        CompData broken = ControllerRig::ppt();
        // The row carries its own refusal: the flag marks it as not allowed and the string gives
        // the reason for the user.
        broken.bException = true;
        broken.strExceptionString = QStringLiteral("PPT Limit must not be below TDC Limit.");
        rig.cpuChanges({ broken });
        rig.ramChanges({ ControllerRig::memoryClock() });
        rig.hw.record().clear();
        QSignalSpy exception(rig.treeModel(), &QmlCompModel::showExceptionPopup);
        QSignalSpy apply(rig.treeModel(), &QmlCompModel::showApplyPopup);

        emit rig.model()->checkForApply();
        // One refused row stops the whole check. The memory clock row is valid, but the Apply
        // question is still not shown for it.
        QCOMPARE(exception.count(), 1);
        QCOMPARE(apply.count(), 0);
        QVERIFY(rig.hw.callNames().isEmpty());
        QVERIFY(!rig.fileExists(QStringLiteral("TodoTQ.json")));
        // Nothing is saved on this path, which sets it apart from the case with nothing to apply,
        // where saveAppliedState is called on both handlers.
        QVERIFY(!rig.cpu.calls.contains(QStringLiteral("saveAppliedState")));
    }

    void nothingToApplyOnTheWorkspaceSavesTheViewState()
    {
        ControllerRig rig;
        rig.start();
        CompData unchanged = ControllerRig::ppt();
        // The row is still reported by the handler but does not ask to be applied, so the
        // controller has to look at this flag and not merely at whether the list is empty.
        unchanged.bApplyReq = false;
        rig.cpuChanges({ unchanged });
        emit rig.model()->checkForApply();
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("No changes are there to apply"));
        QCOMPARE(rig.model()->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/warning-icon-yellow.png"));
        QVERIFY(!rig.model()->getBStatusPersistent());
        // Even without a change, both handlers save their state, and the processor's changes are
        // gathered only once for the whole check.
        QCOMPARE(rig.cpu.calls.count(QStringLiteral("saveAppliedState")), 1);
        QCOMPARE(rig.ram.calls.count(QStringLiteral("saveAppliedState")), 1);
        QCOMPARE(rig.cpu.calls.count(QStringLiteral("validateTuningChanges")), 1);
    }

    // Once the edits of the moment have settled, each card edited on the Workspace stays marked only while
    // Apply would list a change of it, by the rule the Apply question itself uses; the page's flag goes with
    // the last marked card. The Profile view, and the system card, whose choices its areas list under their
    // own cards, keep what the edits marked until Apply or Discard.
    void anEditedCardStaysMarkedOnlyWhileApplyWouldListItsChange_data()
    {
        // "marked" is the state before the edits, "edited" the cards for which a request is sent,
        // and "stillMarked" the cards left marked. Numbers are card types: 1 system, 2 processor,
        // 4 memory.
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QList<CompData>>("cpuRows");
        QTest::addColumn<QList<CompData>>("ramRows");
        QTest::addColumn<QList<int>>("edited");
        QTest::addColumn<bool>("profileView");
        QTest::addColumn<QList<int>>("stillMarked");
        QTest::addColumn<bool>("pageMarked");
        CompData described = ControllerRig::ppt();
        described.bApplyReq = false;
        // Copied from the described row, so bApplyReq is still false. The refusal alone must keep
        // the mark: Apply would show its reason, so the card still has something to say.
        CompData refused = described;
        refused.bException = true;
        refused.strExceptionString = QStringLiteral("PPT Limit must not be below TDC Limit.");
        const QList<CompData> none;
        const QList<CompData> ppt { ControllerRig::ppt() };
        const QList<CompData> clock { ControllerRig::memoryClock() };
        // The memory has a pending row here but was neither marked nor edited, and it stays
        // unmarked: judging can take a mark away, but it does not set one.
        QTest::newRow("the processor's edit taken back")
            << QList<int> { 2 } << none << clock << QList<int> { 2 } << false << QList<int> {} << false;
        QTest::newRow("the processor's edit pending")
            << QList<int> { 2 } << ppt << none << QList<int> { 2 } << false << QList<int> { 2 } << true;
        QTest::newRow("only rows Apply does not ask about")
            << QList<int> { 2 } << QList<CompData> { described } << none << QList<int> { 2 } << false
            << QList<int> {} << false;
        QTest::newRow("a change refused with its reason")
            << QList<int> { 2 } << QList<CompData> { refused } << none << QList<int> { 2 } << false
            << QList<int> { 2 } << true;
        QTest::newRow("the memory's edit still pending")
            << QList<int> { 2, 4 } << none << clock << QList<int> { 2, 4 } << false << QList<int> { 4 }
            << true;
        // The edits come in the order memory, processor, the reverse of the card order, so the
        // outcome may not depend on which card was touched last.
        QTest::newRow("both taken back")
            << QList<int> { 2, 4 } << none << none << QList<int> { 4, 2 } << false << QList<int> {} << false;
        // Neither card has a pending row, but only the processor was edited. The memory keeps its
        // mark because it is not judged, and that one mark keeps the page's flag up.
        QTest::newRow("a card not edited since keeps its mark")
            << QList<int> { 2, 4 } << none << none << QList<int> { 2 } << false << QList<int> { 4 } << true;
        QTest::newRow("the system card keeps its mark")
            << QList<int> { 1 } << none << none << QList<int> { 1 } << false << QList<int> { 1 } << true;
        // The same rows and edits on the Workspace would clear the mark; here the Profile view
        // alone makes the difference.
        QTest::newRow("on the Profile view an edit stays marked")
            << QList<int> { 2 } << none << none << QList<int> { 2 } << true << QList<int> { 2 } << true;
    }
    void anEditedCardStaysMarkedOnlyWhileApplyWouldListItsChange()
    {
        QFETCH(QList<int>, marked);
        QFETCH(QList<CompData>, cpuRows);
        QFETCH(QList<CompData>, ramRows);
        QFETCH(QList<int>, edited);
        QFETCH(bool, profileView);
        QFETCH(QList<int>, stillMarked);
        QFETCH(bool, pageMarked);
        ControllerRig rig;
        rig.start();
        CommonModel* model = rig.model();
        if (profileView)
            model->setISelectedTuningPage(1);
        // Checks the starting point for both kinds of row, so that a changed default view would be
        // noticed here and not as a puzzling mark later on.
        QCOMPARE(model->getBIsProfilePageSelected(), profileView);
        rig.cpuChanges(cpuRows);
        rig.ramChanges(ramRows);
        // What the pages' edits do: the card and the page marked, then the request.
        for (HardwareData* card : model->getHardwareListModel())
            card->setBHardwareModified(marked.contains(card->getIType()));
        model->setBComponentModified(true);
        rig.cpu.calls.clear();
        for (int type : edited)
            emit model->tuningEdited(type);
        // Nothing is judged within the edit itself; once it has settled, once for all of it.
        QVERIFY(!rig.cpu.calls.contains(QStringLiteral("validateTuningChanges")));
        // Delivers the queued judging without a wait. Rows with two edits still expect one
        // validateTuningChanges call, so requests made in one go are merged; on the Profile view
        // there is none.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(rig.cpu.calls.count(QStringLiteral("validateTuningChanges")), profileView ? 0 : 1);

        QCOMPARE(markedCards(model), stillMarked);
        // The model's answer over all cards and the page's own flag are separate values, so both
        // are compared after the judging.
        QCOMPARE(model->getBAnyHardwareModified(), !stillMarked.isEmpty());
        QCOMPARE(model->getBComponentModified(), pageMarked);
        // Judging says nothing and asks nothing.
        QCOMPARE(model->getStrStatusBarMessage(), QString());
        QVERIFY(rig.treeModel()->getApplyDataModel().isEmpty());
        QVERIFY(!rig.cpu.calls.contains(QStringLiteral("saveAppliedState")));
    }

    void smartStressTargetFollowsTheTickedHardware_data()
    {
        // "type" and "hardware" are the pair stored for the stress test after the restart: 1 and 0
        // for the whole system, 2 and 1 for the processor, 4 and 2 for memory.
        QTest::addColumn<bool>("smart");
        QTest::addColumn<bool>("cpuTicked");
        QTest::addColumn<bool>("ramTicked");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("hardware");
        QTest::newRow("processor and memory: the whole system") << true << true << true << 1 << 0;
        QTest::newRow("processor alone") << true << true << false << 2 << 1;
        QTest::newRow("memory alone") << true << false << true << 4 << 2;
        // Only the memory is ticked here, which the smart choice would store as 4 and 2. The plain
        // setting ignores the ticks and stores the system type with the selected card's index, 1.
        QTest::newRow("plain: the system and the selected card") << false << false << true << 1 << 1;
    }
    void smartStressTargetFollowsTheTickedHardware()
    {
        QFETCH(bool, smart);
        QFETCH(bool, cpuTicked);
        QFETCH(bool, ramTicked);
        QFETCH(int, type);
        QFETCH(int, hardware);
        ControllerRig rig;
        // Set before start, so that the controller already finds the choice when it comes up.
        rig.settings.smartStressTest = smart;
        rig.start();
        rig.model()->setISelectedHardware(1);
        // Both rows need a restart, so whichever card stays ticked, the apply ends in one and the
        // stress test has to be stored for afterwards.
        rig.cpuChanges({ ControllerRig::ppt(true) });
        rig.ramChanges({ ControllerRig::memoryClock(true) });
        rig.controller->handleCheckForApply();
        const QList<QmlHardwareData*> tree = rig.treeModel()->getApplyDataModel();
        tree.at(0)->setBQmlHardwareDataSelected(cpuTicked);
        tree.at(1)->setBQmlHardwareDataSelected(ramTicked);
        QSignalSpy results(rig.model(), &CommonModel::sigAppliedSettingsResults);

        emit rig.treeModel()->applyAndTestButtonClicked();
        QTRY_COMPARE(results.count(), 1);
        // No row expects -2, so a value that the read left untouched cannot pass for a stored one.
        int storedType = -2;
        int storedHardware = -2;
        QVERIFY(rig.systemState.readStressTestTodo(storedType, storedHardware));
        QCOMPARE(storedType, type);
        QCOMPARE(storedHardware, hardware);
        QCOMPARE(plat::restartCount(), 1);
    }
};

// A QCoreApplication is enough for the queued signals and posted events these tests depend on, so
// no display is needed.
QTEST_GUILESS_MAIN(TestControllerApply)
#include "test_controller_apply.moc"
