// The tuning controller's start-up work and its smaller duties on a simulated PC: the overclocking check,
// the processor-swap pop-up, the last applied status, reset to stock, discard, expanded states, the
// fuse acceptance and the write-to-firmware switches.

#include "ControllerRig.h"

#include "HandlerHooks.h"
#include "HardwareData.h"
#include "ProfileModel.h"

#include <QSignalSpy>
#include <QTest>

using tmtest::ControllerRig;
using tmtest::FakeHandler;
using tmtest::SimulatedHardware;

namespace {
// Card flags as one comparable text: overclockable, compatible, the note shown (or "-").
QString cardState(const HardwareData* card)
{
    // Two examples: a tunable card without a note gives "oc compatible -", and a refused one
    // "no-oc incompatible This CPU is not compatible for the overclocking." The dash keeps a
    // hidden note apart from a shown but empty one.
    return QStringLiteral("%1 %2 %3")
        .arg(card->getBHardwareOverclockable() ? "oc" : "no-oc")
        .arg(card->getBIsHardwareCompatible() ? "compatible" : "incompatible")
        .arg(card->getBShowHardwareNotCompatible() ? card->getStrHardwareNotCompatible()
                                                   : QStringLiteral("-"));
}

// Starts with a space because the rows put the card's name in front of it, as in "This RAM" plus
// this text. The chipset note below is a full sentence and stands alone.
const QString kOcNote = QStringLiteral(" is not compatible for the overclocking.");
const QString kChipsetNote = QStringLiteral("Motherboard chipset does not support CPU overclocking.");

// A handler that offers the write-to-firmware hooks and logs them with the name it was given.
class HookHandler : public FakeHandler,
                    public WriteCoToBiosListener,
                    public WriteCsToBiosListener,
                    public WriteQbxToBiosListener,
                    public ClockUnitTypeListener {
public:
    // The log is held by reference and shared by the handlers of a test, so it shows the order of
    // calls across handlers. It has to outlive them and must be declared first.
    HookHandler(QString handlerName, QStringList& log)
        : FakeHandler(std::move(handlerName))
        , m_log(log)
    {
    }
    void handleWriteCOToBIOSChanged(const bool& c_bValue) override { note("CO", c_bValue); }
    void handleWriteCSToBIOSChanged(const bool& c_bValue) override { note("CS", c_bValue); }
    void handleWriteQBXToBIOSChanged(const bool& c_bValue) override { note("QBX", c_bValue); }
    void handleClockUnitTypeChanged(const int& c_iUnit) override { note("Unit", c_iUnit); }

private:
    // Writes entries such as "Optimizer CO=1": the handler's name, the hook and the value, with a
    // bool turned into 0 or 1.
    void note(const char* what, int value) { m_log << QStringLiteral("%1 %2=%3").arg(name, what).arg(value); }
    QStringList& m_log;
};
} // namespace

// The tests reach the controller in two ways, by direct calls and by emitting the common model's
// signals as the pages would. The second way also checks that start() has connected those signals.
class TestControllerStartup : public QObject {
    Q_OBJECT

private slots:
    void overclockingCheckMarksTheCards_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<int>("processorType");
        QTest::addColumn<bool>("tuningSupported");
        QTest::addColumn<bool>("fusingCompleted");
        // Expected card texts in the model's order: system, processor, memory. Each is written as
        // cardState builds it.
        QTest::addColumn<QStringList>("cards");
        const QString noOc = QStringLiteral("no-oc incompatible ");
        QTest::newRow("0 nothing") << R"({"processor": {"ocCapability": 0}})" << 0 << false << true
                                   << QStringList { noOc + "This System" + kOcNote,
                                          noOc + "This CPU" + kOcNote, noOc + "This RAM" + kOcNote };
        // The same capability as the row for the processor only, so memory is out already. The
        // chipset then rules out the processor as well, nothing is left to tune, and the system
        // card gets a note too. The processor's own note names the chipset as the reason.
        QTest::newRow("1 chipset without overclocking")
            << R"({"processor": {"ocCapability": 5}, "board": {"chipset": "Valmor T310"}})" << 0 << true
            << true
            << QStringList { noOc + "This System" + kOcNote, noOc + kChipsetNote,
                   noOc + "This RAM" + kOcNote };
        // Here the capability covers both parts and the chipset takes away the processor alone.
        // Memory can still be tuned, so the system card is marked incompatible but shows no note.
        QTest::newRow("2 chipset with memory only")
            << R"({"board": {"chipset": "Valmor T530"}})" << 0 << true << true
            << QStringList { "no-oc incompatible -", noOc + kChipsetNote, "oc compatible -" };
        // All three cards are refused while tuning still counts as supported: the part could be
        // overclocked once its fuse is accepted, and fusingCompleted is the flag that tells the
        // two cases apart.
        QTest::newRow("3 fusing pending")
            << R"({"processor": {"ocFusePending": true}})" << 17 << true << false
            << QStringList { noOc + "This System" + kOcNote, noOc + "This CPU" + kOcNote,
                   noOc + "This RAM" + kOcNote };
        // An empty patch leaves the default profile as it is, with processor and memory both open
        // to overclocking. The system card is then overclockable as well, although it is still
        // marked incompatible.
        QTest::newRow("5 processor and memory")
            << R"({})" << 0 << true << true
            << QStringList { "oc incompatible -", "oc compatible -", "oc compatible -" };
        QTest::newRow("6 processor only")
            << R"({"processor": {"ocCapability": 5}})" << 0 << true << true
            << QStringList { "no-oc incompatible -", "oc compatible -", noOc + "This RAM" + kOcNote };
        QTest::newRow("7 memory only")
            << R"({"processor": {"ocCapability": 16}})" << 0 << true << true
            << QStringList { "no-oc incompatible -", noOc + "This CPU" + kOcNote, "oc compatible -" };
    }
    void overclockingCheckMarksTheCards()
    {
        QFETCH(QString, patch);
        QFETCH(int, processorType);
        QFETCH(bool, tuningSupported);
        QFETCH(bool, fusingCompleted);
        QFETCH(QStringList, cards);
        // The row's JSON is laid over the default hardware profile, so a row names just the
        // properties in which its PC differs.
        const std::string profile
            = SimulatedHardware::profileWith("default.json", nlohmann::json::parse(patch.toStdString()));
        // Type 0 stands for no processor class of its own, and the rig is then given none; only
        // the fusing row names one.
        ControllerRig rig(profile,
            processorType ? std::optional<ProcessorClass>(tmtest::typeOnly(processorType)) : std::nullopt);
        // Set before start(), so that the view check at the end can tell mode 1 from a card's
        // initial view of 0.
        rig.settings.userMode = 1;
        rig.start();

        // The texts of all cards are compared as one list, so a missing, extra or reordered card
        // fails the test too.
        QStringList actual;
        for (const HardwareData* card : rig.model()->getHardwareListModel())
            actual << cardState(card);
        QCOMPARE(actual, cards);
        QCOMPARE(rig.model()->getBIsTuningSupported(), tuningSupported);
        QCOMPARE(rig.model()->getBIsOcFusingCompleted(), fusingCompleted);
        // The user mode's view reaches every card, whatever the capability.
        for (const HardwareData* card : rig.model()->getHardwareListModel())
            QCOMPARE(card->getIHardwareView(), 1);
        // One call for each of the three cards; a second pass over the cards would show up here as
        // six.
        QCOMPARE(rig.cpu.calls.count(QStringLiteral("handleHardwareViewChanged")), 3);
    }

    // A warning the user hid stays hidden at the next start, one shown again stays shown, and a card the
    // user never touched shows its warning.
    void theCompatibilityWarningKeepsTheUsersChoice()
    {
        // With capability 0 every card is incompatible, as the first row of the check above shows,
        // so the stored choice is all that can make the warnings differ.
        const std::string profile = SimulatedHardware::profileWith(
            "default.json", nlohmann::json::parse(R"({"processor": {"ocCapability": 0}})"));
        ControllerRig rig(profile);
        const QString section = QStringLiteral("HardwareCompatibleWarning");
        // The choice is stored under the card's name and has to be there before start(), where the
        // warnings are worked out. The system card is left without an entry on purpose, to show
        // the default.
        rig.preferences.setValue(section, ControllerRig::cpuCard(), false);
        rig.preferences.setValue(section, ControllerRig::ramCard(), true);
        rig.start();
        QStringList shown;
        for (const HardwareData* card : rig.model()->getHardwareListModel())
            shown << QStringLiteral("%1 %2")
                         .arg(card->getStrShortName())
                         .arg(card->getBShowHardwareNotCompatible());
        // The digit is the flag that shows the warning: hidden for the processor, shown for the
        // memory by choice, and shown for the system by default.
        QCOMPARE(shown, QStringList({ "System 1", "CPU 0", "RAM 1" }));
    }

    void acceptingThePendingFuseRestartsAndTheNextStartIsFused()
    {
        const std::string profile = SimulatedHardware::profileWith(
            "default.json", nlohmann::json::parse(R"({"processor": {"ocFusePending": true}})"));
        // Processor type 17 together with the pending fuse is the same PC as in the fusing row of
        // the overclocking check.
        ControllerRig rig(profile, tmtest::typeOnly(17));
        rig.start();
        QVERIFY(!rig.model()->getBIsOcFusingCompleted());
        // One acceptance must lead to one call that sets the fuse and to one restart.
        emit rig.model()->notifyFusingAcceptance();
        QCOMPARE(rig.hw.calls("SetOCFuseStatus").size(), 1u);
        QCOMPARE(plat::restartCount(), 1);

        // A second interface on the same simulated library stands for the next start of the
        // program: it reads the capability anew instead of taking over what the first one knew.
        TQ2SDKInterface afterRestart(rig.hw.libraryPath(), tmtest::typeOnly(17));
        afterRestart.initialise();
        // Starts at -1, so the 5 expected below can only come from the call.
        int cap = -1;
        QCOMPARE(afterRestart.getOCCapability(cap), 0);
        QCOMPARE(cap, 5);
        // Accepting again on a fused part does nothing.
        SDKAccessor accessor(&afterRestart);
        // A controller with just the two collaborators set, the accessor and the handler tree;
        // accepting the fuse must get along without the others.
        ModelHandleController::Collaborators c;
        c.sdk = &accessor;
        c.compModelHandler = &rig.tree;
        ModelHandleController second(c);
        second.handleFusingAcceptance();
        // The one restart is still that of the first acceptance, so the second one asked for none.
        QCOMPARE(plat::restartCount(), 1);
    }

    void processorSwapOffersItsPopUp_data()
    {
        QTest::addColumn<bool>("swapped");
        QTest::addColumn<bool>("foreignProfile");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        // Result 0 goes with an empty title, which the test takes as the sign that no pop-up may
        // be created.
        QTest::newRow("same processor") << false << false << 0 << QString() << QStringList();
        // A swap is reported even if every profile fits, since the other configuration files
        // belong to the old processor. A profile that does not fit changes the result from 25 to 6
        // and adds the choice to delete.
        QTest::newRow("swapped, profiles fit")
            << true << false << 25 << "Incompatible Configuration Files" << QStringList { "Ok" };
        QTest::newRow("swapped, a profile of the old processor")
            << true << true << 6 << "Incompatible Profiles"
            << QStringList { "Manage Later", "Delete Profiles" };
    }
    void processorSwapOffersItsPopUp()
    {
        QFETCH(bool, swapped);
        QFETCH(bool, foreignProfile);
        QFETCH(int, result);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        ControllerRig rig;
        rig.start();
        // A copy of the rig's file context with the earlier processor's name. Files written
        // through it look as if they had been saved before the swap, while the rig itself keeps
        // its present processor.
        StateFileContext before = rig.context;
        before.processorName = swapped ? QStringLiteral("Another Processor") : ControllerRig::kProcessorName;
        // Written in the name of the earlier processor, so that the check has a file from which it
        // can notice the swap. In the row without a swap the name is the same and the file must
        // survive.
        PreferencesIOHandler(before).setValue(
            QStringLiteral("ProfilesInfo"), QStringLiteral("ShowInfoProfile"), true);
        rig.profiles.saveProfile(
            QStringLiteral("Current"), rig.handlers, rig.model()->getHardwareListModel(), QString());
        // The second profile is written through the earlier context and with the earlier
        // processor's card, so both the file and its hardware are foreign to this PC.
        if (foreignProfile) {
            HardwareData oldProcessor;
            oldProcessor.setIType(2);
            oldProcessor.setStrName(QStringLiteral("CPU - Another Processor"));
            ProfileIOHandler(before).saveProfile(
                QStringLiteral("Old"), rig.handlers, { &oldProcessor }, QString());
        }

        // A pointer value that is not null and is not meant to be followed: it shows that the call
        // itself sets the pointer to null when it offers no pop-up.
        PopUpDialogDataModel* popUp = reinterpret_cast<PopUpDialogDataModel*>(1);
        QCOMPARE(rig.controller->showProcessorSwapPopUp(popUp), result);
        // Takes over the pop-up at once, so it is deleted on the early return and also when a
        // check below ends the test.
        std::unique_ptr<PopUpDialogDataModel> owned(popUp);
        // Both profiles are listed, the foreign one included: 2 entries of which 1 counts as
        // incompatible. The call does not delete profiles by itself but leaves that to the
        // pop-up's buttons.
        QCOMPARE(rig.model()->getListProfileModel().size(), foreignProfile ? 2 : 1);
        QCOMPARE(rig.model()->getIIncompatibleProfileCount(), foreignProfile ? 1 : 0);
        // Preferences of another processor are removed during the check, those of the same
        // processor stay.
        QCOMPARE(rig.fileExists(QStringLiteral("Preferences.json")), !swapped);
        if (title.isEmpty()) {
            QVERIFY(!popUp);
            qDeleteAll(rig.model()->getListProfileModel());
            return;
        }
        QVERIFY(popUp);
        QCOMPARE(popUp->getStrPopUpDialogTitle(), title);
        QCOMPARE(popUp->getListPopUpDialogButtons(), buttons);
        QVERIFY(popUp->getStrPopUpMsg().startsWith(
            QStringLiteral("We identified that the processor has been swapped.")));
        // Two content entries and the additional text go with the choice about profiles; the plain
        // message with its Ok button has neither.
        QCOMPARE(popUp->getListPopUpDialogContent().size(), foreignProfile ? 2 : 0);
        QCOMPARE(popUp->getStrPopUpDialogAdditionalInfoText().isEmpty(), !foreignProfile);
        qDeleteAll(rig.model()->getListProfileModel());
    }

    void staleCardIndexSelectsNoCard()
    {
        // Two kinds of index without a card: one set directly while the program runs, and one
        // found in the preferences when the last status is shown.
        ControllerRig rig;
        rig.start();
        // The checks that need a card do nothing without one.
        rig.controller->setSelectedHardware(7);
        // The rig has three cards, so 7 is out of range and has to give a null pointer, not the
        // nearest card.
        QVERIFY(rig.model()->selectedHardware() == nullptr);
        rig.controller->handleCheckResetSystemToStock();
        QCOMPARE(rig.controller->handleResetToStockButtonClicked(), -1);
        rig.controller->handleAllControlsExpandedState(false);
        rig.controller->handleHardwareDiscard();
        // Proves that the calls above stopped before any question reached the handler, since a
        // reset check without a card has nothing to ask about.
        QVERIFY(!rig.cpu.calls.contains(QStringLiteral("getPersistenceState")));

        // A stored index from another machine: the tuning page picks the first card that can be tuned.
        rig.model()->setISelectedHardware(0);
        rig.preferences.setValue(QStringLiteral("ProfilesInfo"), QStringLiteral("LastAppliedHardware"), 7);
        rig.controller->showLastAppliedStatus();
        // The system card, index 0, is the first that can be tuned on the default PC, where both
        // processor and memory are open to overclocking.
        QCOMPARE(rig.model()->getISelectedHardware(), 0);
        QCOMPARE(rig.model()->getISelectedPage(), 2);
        QVERIFY(rig.model()->getBAppStateTuning());
        QVERIFY(rig.model()->getBTuningEULAAccepted());
        // No profile name has been stored as last applied, so the status names the workspace.
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Last applied Tuning: Workspace"));
        QVERIFY(rig.model()->getBStatusPersistent());
        QCOMPARE(rig.cpu.calls.count(QStringLiteral("recordTelemetrySnapshot")), 1);
        QCOMPARE(rig.settings.sets, QStringList({ QStringLiteral("showAllSettings") }));
    }

    void applyFromTheProfileViewSavesTheProfile()
    {
        ControllerRig rig;
        rig.start();
        rig.profiles.saveProfile(
            QStringLiteral("Gaming"), rig.handlers, rig.model()->getHardwareListModel(), QString());
        // Asking for the pop-up is what fills the model's profile list; the pop-up itself plays no
        // part in this test.
        PopUpDialogDataModel* popUp = nullptr;
        rig.controller->showProcessorSwapPopUp(popUp);
        rig.model()->setBAppStateTuning(true);
        rig.model()->setISelectedTuningPage(1);
        // Confirms that the listed profile counts as loaded before the apply, because the apply
        // below takes its target from there.
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("Gaming"));

        rig.cpuChanges({ ControllerRig::ppt() });
        // The check comes first because it prepares the pending change for the apply; the apply is
        // then expected to return 0.
        rig.controller->handleCheckForApply();
        QCOMPARE(rig.controller->handleApplyClicked(), 0);
        QCOMPARE(
            rig.preferences.getValue(QStringLiteral("ProfilesInfo"), QStringLiteral("LastAppliedProfile")),
            QVariant(QStringLiteral("Gaming")));
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Last applied Tuning: Gaming"));
        // An apply from the profile view is kept in the profile, so the handler's own applied
        // state must be left alone.
        QCOMPARE(rig.cpu.calls.count(QStringLiteral("saveAppliedState")), 0);

        // At the next start the profile is loaded again.
        rig.model()->setISelectedTuningPage(0);
        // Tuning page 0 was set just before, so the return to page 1 must come from the stored
        // profile name and not from the page left open.
        rig.controller->showLastAppliedStatus();
        QCOMPARE(rig.model()->getISelectedTuningPage(), 1);
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Last applied Tuning: Gaming"));
        qDeleteAll(rig.model()->getListProfileModel());
    }

    void resetToStock_data()
    {
        // What each handler answers about the reset: 0 is at stock, 1 takes effect at once, 2
        // needs a restart. The first entry is for the processor's handler, the second for the
        // memory's.
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<bool>("leftover");
        QTest::addColumn<int>("askedHandlers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("restarts");
        QTest::addColumn<bool>("restartRefused");
        QTest::newRow("everything at stock")
            << QList<int> { 0, 0 } << false << 2 << "No changes are there to reset" << 0 << false;
        QTest::newRow("takes effect at once")
            << QList<int> { 1, 0 } << false << 2 << "Reset Successful." << 0 << false;
        // The first answer is already the highest, so the second handler is not asked:
        // askedHandlers is 1 although the memory would have answered 1.
        QTest::newRow("needs a restart stops the asking")
            << QList<int> { 2, 1 } << false << 1 << "Reset Successful." << 1 << false;
        // The reset itself succeeds here; the refused restart adds to the message and turns it
        // into a warning, but not into a failure.
        QTest::newRow("needs a restart the system refuses")
            << QList<int> { 2, 1 } << false << 1
            << "Reset Successful. The system did not restart: the changes that need a restart wait for the "
               "next one."
            << 0 << true;
        QTest::newRow("a stock write fails")
            << QList<int> { 1, 1 } << true << 2 << "Reset was unsuccessful." << 0 << false;
    }
    void resetToStock()
    {
        QFETCH(QList<int>, states);
        QFETCH(bool, leftover);
        QFETCH(int, askedHandlers);
        QFETCH(QString, message);
        QFETCH(int, restarts);
        QFETCH(bool, restartRefused);
        ControllerRig rig(restartRefused ? tmtest::SimulatedHardware::refusingRestart("default.json")
                                         : std::string("default.json"));
        rig.start();
        // Both handlers have to answer for the memory card selected below, or the number of
        // handlers asked would say nothing about when the asking stops.
        rig.cpu.supportedTypes = { 1, 2, 4 };
        rig.cpu.persistenceState = states.at(0);
        rig.ram.persistenceState = states.at(1);
        // Gives the memory's handler a stock value that still has to be written; this is the row
        // in which the write is expected to fail.
        if (leftover)
            rig.ram.stockValues
                = tmtest::changeGroup(ControllerRig::ramCard(), 8000, { ControllerRig::memoryClock() });
        // Index 2 is the memory card, type 4, so the handler must later be asked to reset type 4
        // and nothing else.
        rig.model()->setISelectedHardware(2);
        rig.model()->hardwareAt(2)->setBHardwareModified(true);
        QSignalSpy popUp(rig.model(), &CommonModel::showResetHardwarePopUp);

        emit rig.model()->checkResetSystemToStock();
        const int asked = (rig.cpu.calls.contains(QStringLiteral("getPersistenceState")) ? 1 : 0)
            + (rig.ram.calls.contains(QStringLiteral("getPersistenceState")) ? 1 : 0);
        QCOMPARE(asked, askedHandlers);
        // The highest answer among the handlers asked: states 1 and 0 give 1, while 2 and 1 give 2
        // with the second counted as 0 because it was not asked.
        QCOMPARE(
            rig.model()->getIResetToStockVal(), qMax(states.at(0), askedHandlers == 2 ? states.at(1) : 0));
        // With everything at stock the user is told at once and no pop-up opens, so there is no
        // reset left to follow in this row.
        if (message == QStringLiteral("No changes are there to reset")) {
            QCOMPARE(popUp.count(), 0);
            QCOMPARE(rig.model()->getStrStatusBarMessage(), message);
            QCOMPARE(rig.model()->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/error-status-icon.png"));
            return;
        }
        QCOMPARE(popUp.count(), 1);
        // Start-up and the check may have talked to the hardware already. After clearing, the one
        // begin and the one end counted below belong to the reset.
        rig.hw.record().clear();
        emit rig.model()->resetToStockButtonClicked();
        QCOMPARE(rig.model()->getStrStatusBarMessage(), message);
        if (restartRefused) {
            QCOMPARE(rig.model()->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/warning-icon-yellow.png"));
            QVERIFY(rig.model()->getBStatusPersistent());
            // The changes that need a restart are kept in this file until the next start, so it
            // must still be there after a refused restart.
            QVERIFY(rig.fileExists(QStringLiteral("TodoTQ.json")));
        }
        QCOMPARE(plat::restartCount(), restarts);
        QCOMPARE(rig.cpu.hardwareTypesReset, QList<int>({ 4 }));
        QCOMPARE(rig.hw.calls("BeginApplySequence").size(), 1u);
        QCOMPARE(rig.hw.calls("EndApplySequence").size(), 1u);
        // After a failed stock write the value is not checked; in the other rows a finished reset
        // must put it back to 0.
        if (!leftover)
            QCOMPARE(rig.model()->getIResetToStockVal(), 0);
    }

    void workspaceDiscardTakesBackEveryCard()
    {
        ControllerRig rig;
        rig.start();
        rig.model()->setBAppStateTuning(true);
        // Every card is marked, not just the selected one, since a discard from the workspace has
        // to clear them all.
        for (HardwareData* card : rig.model()->getHardwareListModel())
            card->setBHardwareModified(true);
        rig.model()->setBComponentModified(true);
        emit rig.model()->discardButtonClicked();
        QCOMPARE(
            rig.model()->getStrStatusBarMessage(), QStringLiteral("Workspace was successfully discarded."));
        QVERIFY(rig.model()->getBStatusPersistent());
        // Type 1 is the system card: the last request to the handler covers the whole PC and not
        // one part.
        QCOMPARE(rig.cpu.hardwareTypesDiscarded.last(), 1);
        QVERIFY(rig.cpu.calls.contains(QStringLiteral("restoreSavedState")));
        QVERIFY(!rig.model()->getBComponentModified());
        for (const HardwareData* card : rig.model()->getHardwareListModel())
            QVERIFY(!card->getBHardwareModified());
    }

    void allExpandedFlagFollowsTheHandlersCodes_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("card");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QList<bool>>("states");
        // -1: the flag keeps its previous value (true).
        QTest::addColumn<int>("expected");
        // The first code and state belong to the processor's handler, the second to the memory's.
        // Both count for this card and both are collapsed, so the flag goes to false.
        QTest::newRow("processor panels agree, collapsed")
            << 2 << 1 << QList<int> { 0, 15 } << QList<bool> { false, false } << 0;
        QTest::newRow("processor sub-panels differ")
            << 2 << 1 << QList<int> { 0, 14 } << QList<bool> { false, false } << -1;
        // The same codes as in the first row, but one handler is expanded and the other collapsed.
        // There is no common state, so the flag is left as it was.
        QTest::newRow("processor panels disagree")
            << 1 << 1 << QList<int> { 0, 15 } << QList<bool> { false, true } << -1;
        QTest::newRow("memory panels agree")
            << 1 << 2 << QList<int> { 17, 0 } << QList<bool> { false, false } << 0;
        QTest::newRow("memory sub-panels differ")
            << 2 << 2 << QList<int> { 16, 0 } << QList<bool> { false, false } << -1;
        // The memory's handler is expanded and would disagree, but its code 0 does not count on
        // the system card. The single handler with code 13 decides, and the flag goes to false.
        QTest::newRow("system page counts only 13")
            << 1 << 0 << QList<int> { 13, 0 } << QList<bool> { false, true } << 0;
        // On page 3 even agreeing handlers with code 0 must not move the flag.
        QTest::newRow("settings page counts nothing")
            << 3 << 1 << QList<int> { 0, 0 } << QList<bool> { false, false } << -1;
    }
    void allExpandedFlagFollowsTheHandlersCodes()
    {
        QFETCH(int, page);
        QFETCH(int, card);
        QFETCH(QList<int>, codes);
        QFETCH(QList<bool>, states);
        QFETCH(int, expected);
        ControllerRig rig;
        rig.start();
        rig.cpu.supportedTypes = rig.ram.supportedTypes = { 1, 2, 4 };
        rig.model()->setISelectedHardware(card);
        // Starts as true, so a false afterwards can only come from the check, and an unchanged
        // flag can be told from one set to collapsed.
        rig.model()->setBIsAllControlsAreContractedOrExpanded(true);
        rig.model()->setISelectedPage(page);
        rig.cpu.expandedCode = codes.at(0);
        rig.ram.expandedCode = codes.at(1);
        rig.cpu.expanded = states.at(0);
        rig.ram.expanded = states.at(1);
        emit rig.model()->checkExpandedStateForAllcontrols();
        QCOMPARE(
            rig.model()->getBIsAllControlsAreContractedOrExpanded(), expected == -1 ? true : expected == 1);

        // Setting it from the page reaches every handler and the flag.
        emit rig.model()->setAllControlsExpandState(true);
        // Both handlers must be reached whatever codes the row gave them, including those that did
        // not count in the check.
        QVERIFY(rig.cpu.expanded && rig.ram.expanded);
        QVERIFY(rig.model()->getBIsAllControlsAreContractedOrExpanded());
    }

    void writeToFirmwareSwitchesReachTheirHandlersInBatches()
    {
        ControllerRig rig;
        QStringList log;
        HookHandler optimizer(QStringLiteral("Optimizer"), log);
        HookHandler graphics(QStringLiteral("Graphics"), log);
        // The processor's fake stands between the two listeners, so the controller has to step
        // over a handler without the hooks and still reach the last one.
        rig.handlers = { &optimizer, &rig.cpu, &graphics };
        rig.start();
        rig.hw.record().clear();
        rig.controller->setWriteCoToBios(true);
        rig.controller->setWriteCsToBios(false);
        rig.controller->setWriteQbxToBios(true);
        rig.controller->notifyClockUnitTypeChanged(0);
        // Each switch reaches both listeners in the order of the handler list before the next
        // switch is handled. The clock unit change goes to the first of the two alone.
        QCOMPARE(log,
            QStringList({ "Optimizer CO=1", "Graphics CO=1", "Optimizer CS=0", "Graphics CS=0",
                "Optimizer QBX=1", "Graphics QBX=1", "Optimizer Unit=0" }));
        // Three switches times two handlers make six: every handler's write has its own begin and
        // end, and the clock unit change adds none.
        QCOMPARE(rig.hw.calls("BeginApplySequence").size(), 6u);
        QCOMPARE(rig.hw.calls("EndApplySequence").size(), 6u);
    }

    void nothingHappensBeforeRegistration()
    {
        ControllerRig rig;
        // start() is left out on purpose. The handler list is set and then taken away again with
        // null, which the controller has to accept.
        rig.controller->setModelHandlers(&rig.handlers);
        rig.controller->setModelHandlers(nullptr);
        PopUpDialogDataModel* popUp = nullptr;
        // Calls with a result report -1 before registration, the others simply return; the empty
        // call log below shows that none of them went on to a handler.
        QCOMPARE(rig.controller->addCpuHardwareEntry(ControllerRig::kProcessorName), -1);
        QCOMPARE(rig.controller->showProcessorSwapPopUp(popUp), -1);
        rig.controller->checkOverclockingSupport();
        rig.controller->handleCheckForApply();
        rig.controller->showLastAppliedStatus();
        QCOMPARE(rig.controller->handleApplyClicked(), -1);
        QVERIFY(rig.cpu.calls.isEmpty());
        QVERIFY(rig.controller->commonModel() == nullptr);
        QCOMPARE(rig.controller->getHandlerName(), QStringLiteral("ModelController"));
        QVERIFY(!rig.controller->isHardwareSupported(2));
    }

    void discardPopUpSettingFollowsTheModel()
    {
        ControllerRig rig;
        // The setting says whether to ask for confirmation, while the model holds the opposite,
        // whether to leave the question out: false here becomes true in the model.
        rig.settings.discardConfirmationPopup = false;
        rig.start();
        QVERIFY(rig.model()->getBDontShowDiscardPopUp());
        // Despite its name the argument has the sense of the setting: true is stored as it is, and
        // the model's flag becomes false.
        rig.controller->setDontShowDiscardPopUp(true);
        QVERIFY(!rig.model()->getBDontShowDiscardPopUp());
        QVERIFY(rig.settings.discardConfirmationPopup);
        // One entry means the change was written back once, and that start() itself wrote no
        // setting.
        QCOMPARE(rig.settings.sets, QStringList({ QStringLiteral("DiscardConfirmationPopup") }));
    }

    void preferencesOfThePopUpsAndTheCompatibilityWarning()
    {
        ControllerRig rig;
        rig.start();
        // A card without a stored entry gives false here, so the true expected further down must
        // come from the update.
        QVERIFY(!rig.controller->getHardwareCompatiblePreference(ControllerRig::cpuCard()));
        // Stored as the number 1 instead of a bool; loading has to take it as selected.
        rig.preferences.setValue(QStringLiteral("TuningPreference"), QStringLiteral("ApplyNTestSelected"), 1);
        rig.controller->loadTuningPreferences();
        QVERIFY(rig.model()->getBApplyNTestButtonSelected());
        QCOMPARE(rig.preferences.getValue(
                     QStringLiteral("TuningPreference"), QStringLiteral("ApplyNTestSelected")),
            QVariant(true));
        // This entry was not set in the test, yet it reads as false once the preferences have been
        // loaded.
        QCOMPARE(rig.preferences.getValue(
                     QStringLiteral("TuningPreference"), QStringLiteral("ApplyPopupMaximized")),
            QVariant(false));

        rig.model()->setISelectedHardware(1);
        // The update stores the flag of the selected card under that card's name, so the card is
        // selected first and its flag set before the signal.
        rig.model()->hardwareAt(1)->setBShowHardwareNotCompatible(true);
        emit rig.model()->updateHardwareCompatibleWarningPreference();
        QVERIFY(rig.controller->getHardwareCompatiblePreference(ControllerRig::cpuCard()));

        emit rig.model()->resetPreferencesClicked();
        QVERIFY(!rig.controller->getHardwareCompatiblePreference(ControllerRig::cpuCard()));
        // The log is not cleared in this test, so the two calls are counted from the start of the
        // rig and not from the reset alone.
        QCOMPARE(rig.cpu.calls.count(QStringLiteral("resetExpandedStates")), 2);
        QVERIFY(!rig.model()->getBApplyNTestButtonSelected());
    }
};

// A main without a GUI is enough, because the tests work on models and signals and open no window.
QTEST_GUILESS_MAIN(TestControllerStartup)
#include "test_controller_startup.moc"
