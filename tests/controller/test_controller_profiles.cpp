// The controller's part of profiles and of the curve optimizer on a simulated PC: reading and saving the
// loaded profile, matching a profile's hardware with the present cards, the user mode's profile errors,
// the retention check, the end of an automatic run and the factory reset.

#include "ControllerRig.h"

#include "HandlerHooks.h"
#include "HardwareData.h"
#include "ProfileModel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using tmtest::ControllerRig;
using tmtest::FakeHandler;

namespace {
// One row of a test's card table, turned into a HardwareData by saveProfile below. In the rows
// here type 1 goes with the system, 2 with the processor and 4 with the memory; view is the
// hardware view the user mode is later compared with.
struct Card {
    int type;
    QString name;
    int view;
};

// The cards of a profile file, as a profile stores them.
void saveProfile(
    ControllerRig& rig, const QString& name, const QList<Card>& cards, const QString& description = {})
{
    // The profile writer takes pointers, so each card is built on the heap and belongs to this
    // helper, which deletes it once the file is written. An empty card list is allowed and gives a
    // profile without hardware.
    QList<HardwareData*> hardware;
    for (const Card& card : cards) {
        auto* data = new HardwareData;
        data->setIType(card.type);
        data->setStrName(card.name);
        data->setIHardwareView(card.view);
        hardware.append(data);
    }
    // A failed QCOMPARE returns from this helper alone: the failure is recorded and the calling
    // test runs on.
    QCOMPARE(rig.profiles.saveProfile(name, rig.handlers, hardware, description), 0);
    qDeleteAll(hardware);
}

// The pop-up the processor check may hand back is never asked for here; the list is what counts.
void publishProfiles(ControllerRig& rig)
{
    // Starts as null, so the delete does nothing when no pop-up is handed back. The ProfileModel
    // entries this call puts in the model's list stay allocated, which is why the tests that
    // publish end with qDeleteAll on that list.
    PopUpDialogDataModel* popUp = nullptr;
    rig.controller->showProcessorSwapPopUp(popUp);
    delete popUp;
}

QStringList swapped(const CommonModel* model)
{
    // Collected in the model's card order, so an expected list such as System, CPU has to name the
    // cards in that order as well.
    QStringList out;
    for (const HardwareData* card : model->getHardwareListModel()) {
        if (card->getBHardwareSwapped())
            out << card->getStrShortName();
    }
    return out;
}

// A curve optimizer for the retention and reset hooks, logging what it is asked.
class OptimizerHandler : public FakeHandler, public CurveOptimizerControl {
public:
    // The overrides below do no work of their own: each adds its name to the inherited calls list,
    // and the tests judge the controller by the names found there and by their order.
    OptimizerHandler()
        : FakeHandler(QStringLiteral("CurveOptimizerModel"), 4000)
    {
    }
    void endActiveRun() override { calls << QStringLiteral("endActiveRun"); }
    void stopAutomaticOptimization() override { calls << QStringLiteral("stopAutomaticOptimization"); }
    void stopAutomaticAndClearRetention() override
    {
        calls << QStringLiteral("stopAutomaticAndClearRetention");
    }
    void reapplyOffsets(const bool& c_bValue) override
    {
        // The bool is written as a number, so a call with true is logged as reapplyOffsets(1), the
        // text the automatic run test looks for.
        calls << QStringLiteral("reapplyOffsets(%1)").arg(c_bValue);
    }
    void showRetentionPopUp() override { calls << QStringLiteral("showRetentionPopUp"); }
    void removeStore() override { calls << QStringLiteral("removeStore"); }
    void formatTimeRemaining(QString& out, const int& c_iSeconds) override
    {
        // Gives the bare number of seconds, so 90 becomes "90" and nothing depends on a time
        // format.
        out = QString::number(c_iSeconds);
    }
};

// The cores area as the factory reset sees it: the owner of the core rank file.
class RankedCoresHandler : public FakeHandler, public CoreRankFileOwner {
public:
    RankedCoresHandler()
        : FakeHandler(QStringLiteral("CoreModel"), 5000)
    {
    }
    // Logged rather than done, so that the factory reset test can count the requests and expect
    // exactly one.
    void removeCoreRankFile() override { calls << QStringLiteral("removeCoreRankFile"); }
};

} // namespace

// Each slot builds its own ControllerRig, so no profile, preference or call log passes from one
// test to the next through this class. A slot whose name ends in _data supplies the rows for the
// slot of the same name without that ending.
class TestControllerProfiles : public QObject {
    Q_OBJECT

private slots:
    void readingTheLoadedProfileMatchesItsHardware_data()
    {
        QTest::addColumn<QList<Card>>("cards");
        QTest::addColumn<QStringList>("swappedCards");
        QTest::newRow("same hardware")
            << QList<Card> { { 2, ControllerRig::cpuCard(), 0 }, { 4, ControllerRig::ramCard(), 0 } }
            << QStringList();
        // A foreign processor marks two cards, its own and the system, while other memory in the
        // next row marks the memory card alone.
        QTest::newRow("another processor") << QList<Card> { { 2, QStringLiteral("CPU - Older Processor"), 0 },
            { 4, ControllerRig::ramCard(), 0 } }
                                           << QStringList { "System", "CPU" };
        QTest::newRow("other memory") << QList<Card> { { 2, ControllerRig::cpuCard(), 0 },
            { 4, QStringLiteral("RAM - 16 GB DDR4"), 0 } }
                                      << QStringList { "RAM" };
        // With no cards in the file there is nothing to compare the processor or the memory with,
        // and the system alone is marked.
        QTest::newRow("no cards") << QList<Card> {} << QStringList { "System" };
    }
    // Saves a fitting profile, publishes it, then replaces the file with the row's cards before
    // reading. The read therefore meets cards that the published list knows nothing of, and must
    // still import the values and mark the cards that differ.
    void readingTheLoadedProfileMatchesItsHardware()
    {
        QFETCH(QList<Card>, cards);
        QFETCH(QStringList, swappedCards);
        ControllerRig rig;
        rig.start();
        // Set before the profile is saved, so that the file holds a value the read can hand to the
        // processor's handler; one imported configuration is expected at the end.
        rig.cpu.tuningRecords
            = rig.cpu.makeConfiguration(ControllerRig::cpuCard(), 0, { tmtest::makeRecord(3009, 1, 88) });
        // Listed as compatible, so it is read whatever its cards say.
        saveProfile(rig, QStringLiteral("Gaming"), { { 2, ControllerRig::cpuCard(), 0 } },
            QStringLiteral("Fast\nand loud"));
        publishProfiles(rig);
        // Same name, so the file is replaced while the list entry made by publishProfiles keeps
        // its compatible mark. Publishing again here would judge the row's cards, and the rows
        // with a foreign processor might be refused before the read.
        saveProfile(rig, QStringLiteral("Gaming"), cards, QStringLiteral("Fast\nand loud"));
        rig.preferences.setValue(QStringLiteral("ProfilesInfo"), QStringLiteral("ShowInfoProfile"), true);

        // The name is asked for in another case than it was saved in, "gaming" for "Gaming". The
        // read must find the profile all the same, and the spelling asked for is what the model,
        // the status and the stored preference then show.
        QCOMPARE(rig.controller->handleProfileReadReq(QStringLiteral("gaming")), 0);
        QCOMPARE(swapped(rig.model()), swappedCards);
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("gaming"));
        // The line break of the saved description is shown as a space, so the text fits on one
        // line.
        QCOMPARE(rig.model()->getStrProfileDescription(), QStringLiteral("Fast and loud"));
        QVERIFY(rig.model()->getBProfileDescriptionVisible());
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("gaming was successfully read."));
        QCOMPARE(
            rig.preferences.getValue(QStringLiteral("ProfilesInfo"), QStringLiteral("LastProfileNavigated")),
            QVariant(QStringLiteral("gaming")));
        QCOMPARE(rig.cpu.importedTuning.size(), 1);
        qDeleteAll(rig.model()->getListProfileModel());
    }

    // What the status says after a read is what the read took: a plain success only when the checks refused
    // nothing, else a warning that stays, with how many values were left out and the first three reasons.
    void readingSaysWhichValuesWereNotLoaded_data()
    {
        QTest::addColumn<QList<int>>("refused"); // IDs the processor's handler refuses
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("icon");
        QTest::newRow("all taken") << QList<int> {} << "Gaming was successfully read."
                                   << "qrc:/Img/success-icon.png";
        // The singular wording belongs to exactly one refused value. The reason is led by the
        // value's label, here TDC for 3010.
        QTest::newRow("one refused")
            << QList<int> { 3010 }
            << "Gaming was read; 1 of its values was not loaded. TDC: The check's reason."
            << "qrc:/Img/warning-icon-yellow.png";
        // Five refusals give three reasons in full, and the rest are counted: 5 - 3 = 2, hence
        // "And 2 more."
        QTest::newRow("five refused")
            << QList<int> { 3009, 3010, 3011, 3012, 3013 }
            << "Gaming was read; 5 of its values were not loaded. PPT: The check's reason. TDC: The check's "
               "reason. EDC: The check's reason. And 2 more."
            << "qrc:/Img/warning-icon-yellow.png";
    }
    void readingSaysWhichValuesWereNotLoaded()
    {
        QFETCH(QList<int>, refused);
        QFETCH(QString, status);
        QFETCH(QString, icon);
        ControllerRig rig;
        rig.start();
        // One record for each ID that a row may refuse, so the number of values that arrive can be
        // worked out from the number refused.
        rig.cpu.tuningRecords = rig.cpu.makeConfiguration(ControllerRig::cpuCard(), 0,
            { tmtest::makeRecord(3009, 1, 88), tmtest::makeRecord(3010, 1, 90),
                tmtest::makeRecord(3011, 1, 91), tmtest::makeRecord(3012, 1, 92),
                tmtest::makeRecord(3013, 1, 93) });
        saveProfile(rig, QStringLiteral("Gaming"), { { 2, ControllerRig::cpuCard(), 0 } });
        publishProfiles(rig);
        // Refusal is switched on after the file has been written and listed, so it bears on the
        // read and not on what was saved.
        rig.cpu.unsupportedIds = refused;
        rig.cpu.importNote = QStringLiteral("The check's reason.");

        QCOMPARE(rig.controller->handleProfileReadReq(QStringLiteral("Gaming")), 0);
        QCOMPARE(rig.model()->getStrStatusBarMessage(), status);
        QCOMPARE(rig.model()->getStrStatusBarIcon(), icon);
        // A plain success may be replaced by later messages; a message about values left out has
        // to stay until the user has seen it.
        QCOMPARE(rig.model()->getBStatusPersistent(), !refused.isEmpty());
        // value(0) gives an empty default when nothing is there, so a missing import shows up as a
        // count of 0 instead of an access out of range. With one value refused 5 - 1 = 4 records
        // must arrive, with five refused none.
        QCOMPARE(rig.cpu.importedTuning.value(0).listGroups.value(0).listRecords.size(), 5 - refused.size());
        qDeleteAll(rig.model()->getListProfileModel());
    }

    // A profile that cannot be loaded is shown by name with its own description, or with none, but never
    // with the description of the profile shown before it; one listed as loadable that no longer reads is
    // listed as unreadable from then on.
    void incompatibleOrMissingProfilesAreNotRead()
    {
        // Prepares two failures: "Old" is a readable file made for another processor, "Gone" is
        // listed as loadable but its file is deleted before the read. The first is refused
        // quietly, the second ends in an error message.
        ControllerRig rig;
        rig.start();
        // Lives on the stack and is passed by address, so it must not go through the saveProfile
        // helper's cleanup, which deletes its cards.
        HardwareData oldProcessor;
        oldProcessor.setIType(2);
        oldProcessor.setStrName(QStringLiteral("CPU - Older Processor"));
        rig.profiles.saveProfile(QStringLiteral("Old"), rig.handlers, { &oldProcessor }, QStringLiteral("Kept"));
        saveProfile(rig, QStringLiteral("Gone"), { { 2, ControllerRig::cpuCard(), 0 } });
        publishProfiles(rig);
        // Deleted after publishing, not before, so that the model still lists the profile as
        // compatible and the read is really tried.
        QCOMPARE(rig.profiles.deleteProfile(QStringLiteral("Gone")), 0);
        // A marker text: if it is still there after the read, the description of the earlier
        // profile has been left standing.
        rig.model()->setStrProfileDescription(QStringLiteral("Shown before"));

        // The refusal is no error for the status bar: the name and the file's own description are
        // shown, but no value reaches the handler and the message stays empty.
        QCOMPARE(rig.controller->handleProfileReadReq(QStringLiteral("Old")), -1);
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("Old"));
        QCOMPARE(rig.model()->getStrProfileDescription(), QStringLiteral("Kept"));
        QVERIFY(rig.cpu.importedTuning.isEmpty());
        QVERIFY(rig.model()->getStrStatusBarMessage().isEmpty());

        // Set again because reading "Old" has replaced the marker with "Kept".
        rig.model()->setStrProfileDescription(QStringLiteral("Shown before"));
        // Checks the starting point of the second case: without the compatible mark the read would
        // be refused like "Old" and the failing file would not be met.
        QVERIFY(rig.model()->isProfileCompatibleByName(QStringLiteral("Gone")));
        QVERIFY(rig.controller->handleProfileReadReq(QStringLiteral("Gone")) != 0);
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Error while reading Gone."));
        QCOMPARE(rig.model()->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/error-status-icon.png"));
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("Gone"));
        QCOMPARE(rig.model()->getStrProfileDescription(), QString());
        QVERIFY(rig.cpu.importedTuning.isEmpty());
        // The failed read has to change the existing list entry itself: a read error is set and
        // the compatible mark is gone, so the next attempt no longer counts it as loadable.
        const ProfileModel* gone = rig.model()->findProfile(QStringLiteral("Gone"));
        QVERIFY(gone && gone->getBIsProfileReadError() && !gone->getBIsProfileCompatible());
        qDeleteAll(rig.model()->getListProfileModel());
    }

    void savingWorksOnlyOnTheProfileView()
    {
        ControllerRig rig;
        rig.start();
        saveProfile(rig, QStringLiteral("Gaming"), { { 2, ControllerRig::cpuCard(), 0 } });
        publishProfiles(rig);
        // The profile is listed, but the app is not yet in the tuning state on tuning page 1, so
        // the request is refused with -1.
        QCOMPARE(rig.controller->handleProfileSaveReq(), -1);

        // The tuning state and tuning page 1 together make up the profile view that saving asks
        // for.
        rig.model()->setBAppStateTuning(true);
        rig.model()->setISelectedTuningPage(1);
        rig.model()->setStrProfileDescription(QStringLiteral("Line one\nline two"));
        // Marked as modified beforehand, so that the check after the save proves the mark was
        // taken away.
        rig.model()->setBComponentModified(true);
        rig.cpu.tuningRecords
            = rig.cpu.makeConfiguration(ControllerRig::cpuCard(), 0, { tmtest::makeRecord(3009, 1, 88) });
        QCOMPARE(rig.controller->handleProfileSaveReq(), 0);
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Gaming saved successfully."));
        QVERIFY(!rig.model()->getBComponentModified());
        QList<HardwareData*> cards;
        QString description;
        // Read back from the file, not from the model, to show what was really stored. The line
        // break survives there, although the model shows it as a space after a read.
        QCOMPARE(rig.profiles.readProfileHardwareData(QStringLiteral("Gaming"), cards, description), 0);
        QCOMPARE(description, QStringLiteral("Line one\nline two"));
        // The profile was first saved with one card. Three now show that saving writes the present
        // cards, system, processor and memory, and not the cards the file held before.
        QCOMPARE(cards.size(), 3);
        qDeleteAll(cards);
        qDeleteAll(rig.model()->getListProfileModel());
    }

    void resettingTheLoadedProfileKeepsItsDescription_data()
    {
        QTest::addColumn<bool>("toStock");
        QTest::newRow("to current values") << false;
        QTest::newRow("to stock values") << true;
    }
    void resettingTheLoadedProfileKeepsItsDescription()
    {
        QFETCH(bool, toStock);
        ControllerRig rig;
        rig.start();
        saveProfile(
            rig, QStringLiteral("Gaming"), { { 2, ControllerRig::cpuCard(), 0 } }, QStringLiteral("Fast"));
        publishProfiles(rig);
        rig.model()->setBAppStateTuning(true);
        rig.model()->setISelectedTuningPage(1);
        // Index 1 in the model's list is the processor card, whose type is 2; the check on the
        // handler below expects that type, not the index.
        rig.model()->setISelectedHardware(1);
        QCOMPARE(rig.model()->getStrProfileDescriptionAsStored(), QStringLiteral("Fast"));

        // What the page's reset buttons ask for: no name, no description.
        const int result = toStock ? rig.controller->resetToStockAndSaveProfile(QString(), QString())
                                   : rig.controller->discardAndSaveProfile(QString(), QString(), false);
        QCOMPARE(result, 0);
        // Only the selected card's values.
        QCOMPARE((toStock ? rig.cpu.hardwareTypesReset : rig.cpu.hardwareTypesDiscarded).last(), 2);
        QList<HardwareData*> cards;
        QString description;
        QCOMPARE(rig.profiles.readProfileHardwareData(QStringLiteral("Gaming"), cards, description), 0);
        // The empty description passed in must not replace the stored one, and the empty name must
        // lead to the loaded profile, "Gaming".
        QCOMPARE(description, QStringLiteral("Fast"));
        qDeleteAll(cards);
        qDeleteAll(rig.model()->getListProfileModel());
    }

    void userModeMarksProfilesOfTheOtherView_data()
    {
        QTest::addColumn<int>("userMode");
        QTest::addColumn<int>("profileView");
        QTest::addColumn<bool>("basicError");
        QTest::addColumn<bool>("advancedError");
        // The error is named after the profile's view, not after the mode in use: an advanced
        // profile (1) in basic mode (0) gives the advanced error.
        QTest::newRow("advanced profile, basic mode") << 0 << 1 << false << true;
        QTest::newRow("basic profile, advanced mode") << 1 << 0 << true << false;
        QTest::newRow("basic profile, basic mode") << 0 << 0 << false << false;
        QTest::newRow("per-card mode shows no error") << 2 << 1 << false << false;
    }
    void userModeMarksProfilesOfTheOtherView()
    {
        QFETCH(int, userMode);
        QFETCH(int, profileView);
        QFETCH(bool, basicError);
        QFETCH(bool, advancedError);
        ControllerRig rig;
        rig.settings.userMode = userMode;
        rig.start(false);
        saveProfile(rig, QStringLiteral("Tuned"),
            { { 1, QStringLiteral("System"), profileView }, { 2, ControllerRig::cpuCard(), profileView } });
        publishProfiles(rig);
        ProfileModel* profile = rig.model()->findProfile(QStringLiteral("Tuned"));
        // Ends the test here if the profile is not listed, since the pointer is used right below.
        QVERIFY(profile);
        // A mode error left from before the switch to per-card mode goes.
        profile->setBIsProfileAdvancedModeError(userMode == 2);

        rig.controller->checkOverclockingSupport();
        QCOMPARE(profile->getBIsProfileBasicModeError(), basicError);
        QCOMPARE(profile->getBIsProfileAdvancedModeError(), advancedError);
        QCOMPARE(profile->getBIsProfileCompatible(), !basicError && !advancedError);
        qDeleteAll(rig.model()->getListProfileModel());
    }

    void retentionCheckAsksTheOptimizer_data()
    {
        QTest::addColumn<bool>("retained");
        QTest::addColumn<QString>("answer");
        QTest::newRow("state retained") << true << "showRetentionPopUp";
        QTest::newRow("nothing retained") << false << "stopAutomaticAndClearRetention";
    }
    void retentionCheckAsksTheOptimizer()
    {
        QFETCH(bool, retained);
        QFETCH(QString, answer);
        ControllerRig rig;
        OptimizerHandler optimizer;
        // The state that writeCoRetention has to work with; it is present in both rows, so the
        // rows differ in the written retention alone.
        optimizer.stateRecords = optimizer.makeConfiguration(
            ControllerRig::cpuCard(), 4001, { tmtest::makeRecord(4009, 1, -10) });
        // The handler list is replaced before start(), so that the controller works with the
        // optimizer from the beginning.
        rig.handlers = { &optimizer, &rig.cpu };
        rig.start();
        if (retained)
            QVERIFY(rig.controller->writeCoRetention());
        rig.controller->checkCurveOptimizerRetention();
        QVERIFY2(optimizer.calls.contains(answer), qPrintable(optimizer.calls.join(QLatin1Char(' '))));
        // The result tells whether there was something to remove. In the first row it also shows
        // that offering the pop-up leaves the retained state in place until the user has answered.
        QCOMPARE(rig.controller->removeCoRetention(), retained);
    }

    void automaticRunEndsBackInTuning()
    {
        ControllerRig rig;
        OptimizerHandler optimizer;
        rig.handlers = { &optimizer, &rig.cpu };
        rig.settings.userMode = 2;
        rig.start();
        rig.model()->setBAppStateTuning(true);
        // Starting the run leaves the tuning state for page 1 and hides the apply button; ending
        // it must lead back to page 2.
        rig.controller->setAutomaticCurveOptimizerAppState(true);
        QVERIFY(rig.model()->getBAppStateAutomaticCpuCurveOptimizer());
        QVERIFY(!rig.model()->getBTuningApplyButtonVisible());
        QCOMPARE(rig.model()->getISelectedPage(), 1);

        // Set during the run, so that the end of the run has something to clear once the offsets
        // are applied again.
        rig.model()->setBComponentModified(true);
        rig.controller->setAutomaticCurveOptimizerAppState(false);
        QVERIFY(rig.model()->getBAppStateTuning());
        QCOMPARE(rig.model()->getISelectedPage(), 2);
        QVERIFY(optimizer.calls.contains(QStringLiteral("reapplyOffsets(1)")));
        QVERIFY(!rig.model()->getBComponentModified());

        rig.controller->setManualCurveOptimizerAppState(true);
        QVERIFY(rig.model()->getBAppStateManualCpuCurveOptimizer());
        rig.controller->setManualCurveOptimizerAppState(false);
        QVERIFY(rig.model()->getBAppStateTuning());
    }

    void factoryResetClearsEverythingAndRestarts()
    {
        ControllerRig rig;
        OptimizerHandler optimizer;
        RankedCoresHandler cores;
        rig.handlers = { &optimizer, &cores, &rig.cpu, &rig.ram };
        rig.start();
        // This and the next three calls create the files that are looked for after the reset.
        // Without them the check that the files are gone would pass even if nothing had been
        // deleted.
        rig.preferences.setValue(QStringLiteral("ProfilesInfo"), QStringLiteral("ShowInfoProfile"), true);
        saveProfile(rig, QStringLiteral("Gaming"), { { 2, ControllerRig::cpuCard(), 0 } });
        rig.settingsFile.saveSettings(
            { SettingsGroup { QStringLiteral("Preference"), { { QStringLiteral("User Mode"), 1 } } } });
        rig.systemState.writeTodo(rig.handlers, false, -1, 0, false);
        // Drops the hardware calls made during start-up, so that the single BeginApplySequence
        // counted below belongs to the reset.
        rig.hw.record().clear();

        emit rig.model()->factoryResetClicked();
        // Takes two entries from the stop onwards, so removeStore has to be the very next call:
        // the run is stopped before its store is deleted, and nothing may come between them.
        QCOMPARE(optimizer.calls.mid(optimizer.calls.indexOf(QStringLiteral("stopAutomaticOptimization")), 2),
            QStringList({ QStringLiteral("stopAutomaticOptimization"), QStringLiteral("removeStore") }));
        for (const QString file :
            { "Preferences.json", "Settings.json", "TodoTQ.json", "Profiles/Gaming.json" })
            QVERIFY2(!rig.fileExists(file), qPrintable(file));
        QCOMPARE(cores.calls.count(QStringLiteral("removeCoreRankFile")), 1);
        // The handler logs are not cleared as the hardware record is, so this count of one covers
        // the start as well as the reset.
        QCOMPARE(rig.cpu.calls.count(QStringLiteral("readStockValues")), 1);
        QCOMPARE(rig.hw.calls("BeginApplySequence").size(), 1u);
        QCOMPARE(plat::restartCount(), 1);
    }

    // Factory Reset with the Profiles folder linked to a folder elsewhere removes the link, never what lies
    // where it leads.
    void factoryResetRemovesALinkedProfilesFolderAsTheLink()
    {
        ControllerRig rig;
        const std::filesystem::path dir = rig.hw.installation().dir();
        // The target of the link holds a file directly and another in a subfolder, so both a flat
        // and a recursive deletion through the link would be noticed.
        const std::filesystem::path elsewhere = dir / "Elsewhere";
        tmtest::writeFile(elsewhere / "notes.txt", "the user's");
        tmtest::writeFile(elsewhere / "Old" / "Kept.json", "the user's");
        // Made before the start and before the first save, because creating the link fails if a
        // Profiles folder already exists.
        std::filesystem::create_directory_symlink(elsewhere, dir / "Profiles");
        rig.start();
        saveProfile(rig, QStringLiteral("Gaming"), { { 2, ControllerRig::cpuCard(), 0 } });
        // Shows that saving really went through the link; otherwise the reset would have nothing
        // to tell about linked folders.
        QVERIFY(std::filesystem::exists(elsewhere / "Gaming.json"));

        emit rig.model()->factoryResetClicked();
        // symlink_status looks at the link itself. A plain exists() follows it, and would report a
        // leftover link as gone if its target had been deleted.
        QVERIFY(!std::filesystem::exists(std::filesystem::symlink_status(dir / "Profiles")));
        // Gaming.json was saved by the program itself, yet it stays too: the reset removes the
        // link and leaves everything behind it alone.
        for (const char* file : { "notes.txt", "Old/Kept.json", "Gaming.json" })
            QVERIFY2(std::filesystem::exists(elsewhere / file), file);
        QCOMPARE(tmtest::readFile(elsewhere / "notes.txt"), std::string("the user's"));
        QCOMPARE(plat::restartCount(), 1);
    }
};

// The test class is declared in this source file, so its moc output has to be included after it;
// without that include the Q_OBJECT class does not link.
QTEST_GUILESS_MAIN(TestControllerProfiles)
#include "test_controller_profiles.moc"
