// The profile buttons of the tuning controller on a simulated PC with stand-in handlers: create, rename,
// duplicate, delete, the user mode's profile errors, and import and export through the selection tree.

#include "ControllerRig.h"

#include "HardwareData.h"
#include "ProfileIOHandler.h"
#include "ProfileModel.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using tmtest::ControllerRig;
using tmtest::makeRecord;

namespace {
// The preferences section under which the tests set ShowInfoProfile and look up
// LastProfileNavigated.
const QString kProfilesInfo = QStringLiteral("ProfilesInfo");

// A started rig on the Profile view whose processor handler exports two groups and whose memory handler
// exports one.
void startOnProfileView(ControllerRig& rig)
{
    // The rig is started before its handlers are given records. The processor's records fall into
    // groups 5001, with 3009 and 3010, and 5010, with 5011; the memory has 8014 in group 8012.
    // Later tests count on exactly these ids.
    rig.start();
    rig.cpu.tuningRecords = rig.cpu.makeConfiguration(ControllerRig::cpuCard(), 0,
        { makeRecord(3009, 1, 88, 5001), makeRecord(3010, 1, 120, 5001), makeRecord(5011, 2, 1.25, 5010) });
    rig.ram.tuningRecords
        = rig.ram.makeConfiguration(ControllerRig::ramCard(), 8000, { makeRecord(8014, 1, 3000, 8012) });
    rig.model()->setBAppStateTuning(true);
    // Page 1 is the Profile view; one test goes back to page 0, the Workspace, to show that
    // resetting a profile does nothing there.
    rig.model()->setISelectedTuningPage(1);
}

// Keeps the order of the model's list, so comparisons also check that the newest profile comes
// first.
QStringList profileNames(const CommonModel* model)
{
    QStringList names;
    for (const ProfileModel* profile : model->getListProfileModel())
        names << profile->getStrProfileName();
    return names;
}

// The sections and the description of a profile file anywhere.
struct ProfileFile {
    int status = 0;
    QString description;
    QList<HandlerConfiguration> sections;
    // Section ids in file order, so a missing, extra or misplaced section shows up in a
    // comparison.
    QList<qint32> ids() const
    {
        QList<qint32> out;
        for (const HandlerConfiguration& section : sections)
            out << section.iConfigID;
        return out;
    }
    // Flattens the groups of the matching section into one list of record ids. An id with no
    // section in the file gives an empty list, not an error.
    QList<qint32> recordIds(qint32 configId) const
    {
        QList<qint32> out;
        for (const HandlerConfiguration& section : sections) {
            if (section.iConfigID != configId)
                continue;
            for (const TuningRecordGroup& group : section.listGroups)
                for (const TuningRecord& record : group.listRecords)
                    out << record.iConfigID;
        }
        return out;
    }
};

// Reads a file back through the same reader the program uses; a status of 0 means success. The
// reader also hands out card objects, which the caller has to delete. They are freed here, so the
// returned value holds no card pointers.
ProfileFile readFile(ControllerRig& rig, const QString& path)
{
    ProfileFile file;
    QList<HardwareData*> cards;
    file.status = rig.profiles.readProfileFile(path, file.description, file.sections, cards);
    qDeleteAll(cards);
    return file;
}

// Only builds the path under which a profile of this name is stored; the file need not exist, and
// several tests check that it does not.
QString profilePath(ControllerRig& rig, const QString& name)
{
    return rig.profiles.profilesFolder() + QLatin1Char('/') + name + QStringLiteral(".json");
}

// An import file with the processor's section, a section no handler takes, and the present cards.
QString writeImportFile(ControllerRig& rig, const QString& folder, const QString& fileName)
{
    // Section 9900 belongs to none of the rig's handlers, so its single record, 6005, can only be
    // reported as not loaded.
    HandlerConfiguration foreign;
    foreign.iConfigID = 9900;
    foreign.listGroups.append(
        TuningRecordGroup { QStringLiteral("GPU - Other Graphics"), 0, { makeRecord(6005, 1, 2200, 6001) } });
    // The file name decides the name of the imported profile, so the tests choose it freely, even
    // one the import must refuse. The result is empty if the file could not be written.
    const QString path = folder + QLatin1Char('/') + fileName;
    if (rig.profiles.exportProfile(path, QStringLiteral("From another PC"),
            { rig.cpu.tuningRecords, foreign }, rig.model()->getHardwareListModel())
        != 0)
        return {};
    return path;
}

// Frees the profile objects at the end of a test. The model's list still holds their addresses
// afterwards, so nothing may read it after this call.
void cleanUp(ControllerRig& rig)
{
    qDeleteAll(rig.model()->getListProfileModel());
}
} // namespace

class TestProfileOperations : public QObject {
    Q_OBJECT

private slots:
    // One run of creates and renames, where each step relies on the list left by the one before.
    void createdProfilesComeFirstAndCanBeRenamed()
    {
        ControllerRig rig;
        startOnProfileView(rig);
        rig.preferences.setValue(kProfilesInfo, QStringLiteral("ShowInfoProfile"), true);

        // The last argument picks the starting values: 0 takes the values in force, and 1, used
        // for P2 below, has the handlers reset first.
        emit rig.model()->createProfile(QStringLiteral("P1"), QStringLiteral("First"), 0);
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("P1 was successfully created."));
        QCOMPARE(rig.model()->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/success-icon.png"));
        QCOMPARE(profileNames(rig.model()), QStringList { "P1" });
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("P1"));
        QVERIFY(rig.model()->getBProfileDescriptionVisible());
        QCOMPARE(rig.preferences.getValue(kProfilesInfo, QStringLiteral("LastProfileNavigated")),
            QVariant(QStringLiteral("P1")));
        // From the values in force: every handler discarded its edits before the save.
        QCOMPARE(rig.cpu.hardwareTypesDiscarded.last(), 1);
        QCOMPARE(readFile(rig, profilePath(rig, QStringLiteral("P1"))).recordIds(5000),
            (QList<qint32> { 3009, 3010, 5011 }));

        emit rig.model()->createProfile(QStringLiteral("P2"), QString(), 1);
        // The new profile goes to the front and becomes the loaded one, so the loaded index is 0
        // and P1 moves to 1.
        QCOMPARE(profileNames(rig.model()), (QStringList { "P2", "P1" }));
        QCOMPARE(rig.model()->getIIndexProfileLoaded(), 0);
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("P2"));
        QVERIFY(!rig.cpu.hardwareTypesReset.isEmpty());

        // The old and new names are equal, so only the description changes, and the message says
        // so instead of reporting a rename.
        emit rig.model()->renameProfile(
            QStringLiteral("P1"), QStringLiteral("P1"), QStringLiteral("Quieter"));
        QCOMPARE(rig.model()->getStrStatusBarMessage(),
            QStringLiteral("P1 description has been successfully changed."));
        QCOMPARE(
            readFile(rig, profilePath(rig, QStringLiteral("P1"))).description, QStringLiteral("Quieter"));

        emit rig.model()->renameProfile(
            QStringLiteral("P2"), QStringLiteral("Gaming"), QStringLiteral("Loud"));
        QCOMPARE(rig.model()->getStrStatusBarMessage(),
            QStringLiteral("P2 has been successfully renamed to Gaming."));
        QCOMPARE(profileNames(rig.model()), (QStringList { "Gaming", "P1" }));
        // The loaded profile follows its new name and description.
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("Gaming"));
        QCOMPARE(rig.model()->getStrProfileDescription(), QStringLiteral("Loud"));

        // Names are compared without regard to case, so p1 collides with P1. The rename is refused
        // and the list stays as it was.
        emit rig.model()->renameProfile(QStringLiteral("Gaming"), QStringLiteral("p1"), QString());
        QCOMPARE(rig.model()->getStrStatusBarMessage(),
            QStringLiteral("Error while renaming/editing description of Gaming."));
        QCOMPARE(profileNames(rig.model()), (QStringList { "Gaming", "P1" }));
        cleanUp(rig);
    }

    // The description on show belongs to the loaded profile, so it may change only when that very
    // profile is replaced.
    void replacingTheLoadedProfileShowsItsNewDescription()
    {
        ControllerRig rig;
        startOnProfileView(rig);
        emit rig.model()->createProfile(QStringLiteral("P1"), QStringLiteral("First"), 0);
        emit rig.model()->createProfile(QStringLiteral("P2"), QStringLiteral("Second"), 0);
        // Creating a profile loads it, so the second one is loaded and P1 can serve as the other
        // profile.
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("P2"));

        // Another profile replaced: the loaded one's description stays on show.
        emit rig.model()->overwriteProfile(
            rig.model()->indexOfProfile(QStringLiteral("P1")), QStringLiteral("Quiet"));
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("P1 saved successfully."));
        QCOMPARE(readFile(rig, profilePath(rig, QStringLiteral("P1"))).description, QStringLiteral("Quiet"));
        QCOMPARE(rig.model()->getStrProfileDescription(), QStringLiteral("Second"));

        // This time the loaded profile is replaced, so both its file and the description on show
        // must take the new text.
        emit rig.model()->overwriteProfile(
            rig.model()->indexOfProfile(QStringLiteral("P2")), QStringLiteral("Loud"));
        QCOMPARE(readFile(rig, profilePath(rig, QStringLiteral("P2"))).description, QStringLiteral("Loud"));
        QCOMPARE(rig.model()->getStrProfileDescription(), QStringLiteral("Loud"));
        cleanUp(rig);
    }

    // A profile its readers would refuse is never written: a description longer than the box takes fails the
    // create and the save with their own texts, and the profile stays as it was.
    void aDescriptionLongerThanTheBoxTakesFailsTheSave()
    {
        ControllerRig rig;
        startOnProfileView(rig);
        // One character more than the limit, the shortest text that has to be refused.
        const QString tooLong(ProfileIOHandler::kMaxDescriptionLength + 1, QLatin1Char('d'));
        emit rig.model()->createProfile(QStringLiteral("P1"), tooLong, 0);
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Error while creating P1."));
        // A refused create must leave no trace, neither an entry in the list nor a file.
        QVERIFY(profileNames(rig.model()).isEmpty());
        QVERIFY(!QFile::exists(profilePath(rig, QStringLiteral("P1"))));

        // The save needs a loaded profile that is valid on disk. The overlong text is then put
        // straight into the model, so that it is the save that meets it.
        emit rig.model()->createProfile(QStringLiteral("P1"), QStringLiteral("Short"), 0);
        rig.model()->setStrProfileDescription(tooLong);
        // The 2 is the result for a save that could not be written, and the file must still hold
        // the earlier description.
        QCOMPARE(rig.controller->handleProfileSaveReq(), 2);
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Error while saving P1."));
        QCOMPARE(readFile(rig, profilePath(rig, QStringLiteral("P1"))).description, QStringLiteral("Short"));
        cleanUp(rig);
    }

    // An empty source stands for the values in force. Success then names the Workspace in the
    // message and failure names the Default Profile, so both texts are spelled out. The taken name
    // is tried in the same and in other letters, and a source that does not exist must fail as
    // well.
    void duplicatesReportTheirSource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("message");
        QTest::newRow("from the values in force")
            << ""
            << "P2"
            << "Duplicate profile P2 has been created successfully from Workspace.";
        QTest::newRow("from a profile") << "P1"
                                        << "P2"
                                        << "Duplicate profile P2 has been created successfully from P1.";
        QTest::newRow("from the values in force, name taken")
            << ""
            << "p1"
            << "Error while creating duplicate profile from Default Profile.";
        QTest::newRow("from a profile, name taken") << "P1"
                                                    << "P1"
                                                    << "Error while creating duplicate profile from P1.";
        QTest::newRow("from a missing profile") << "Gone"
                                                << "P2"
                                                << "Error while creating duplicate profile from Gone.";
    }
    // The same steps serve for success and failure; the beginning of the expected message decides
    // which results are checked.
    void duplicatesReportTheirSource()
    {
        QFETCH(QString, source);
        QFETCH(QString, newName);
        QFETCH(QString, message);
        ControllerRig rig;
        startOnProfileView(rig);
        emit rig.model()->createProfile(QStringLiteral("P1"), QString(), 0);
        // The copy from the values in force holds what the handlers give now, not what P1 holds.
        rig.cpu.tuningRecords
            = rig.cpu.makeConfiguration(ControllerRig::cpuCard(), 0, { makeRecord(3009, 1, 65, 5001) });

        emit rig.model()->duplicateProfile(source, newName, QStringLiteral("Copy"));
        QCOMPARE(rig.model()->getStrStatusBarMessage(), message);
        const bool success = !message.startsWith(QLatin1String("Error"));
        // A successful copy goes to the front of the list; after a failure P1 must still be alone
        // there.
        QCOMPARE(profileNames(rig.model()), (success ? QStringList { newName, "P1" } : QStringList { "P1" }));
        if (success) {
            const ProfileFile file = readFile(rig, profilePath(rig, newName));
            QCOMPARE(file.description, QStringLiteral("Copy"));
            // A copy holds the sections of both handlers, even though only the processor's values
            // were altered.
            QCOMPARE(file.ids(), (QList<qint32> { 5000, 8000 }));
            // The number of records tells the sources apart: P1 was saved with three, while the
            // handler now gives only 3009.
            QCOMPARE(file.recordIds(5000),
                (source.isEmpty() ? QList<qint32> { 3009 } : QList<qint32> { 3009, 3010, 5011 }));
        }
        cleanUp(rig);
    }

    // After two creates the list is Newer, Older. Index 0 therefore loads the profile about to be
    // deleted and index 1 the one that stays.
    void deletingTheLoadedProfileReadsTheNextOne_data()
    {
        QTest::addColumn<int>("loadedIndex");
        QTest::newRow("loaded first") << 0;
        QTest::newRow("loaded second") << 1;
    }
    void deletingTheLoadedProfileReadsTheNextOne()
    {
        QFETCH(int, loadedIndex);
        ControllerRig rig;
        startOnProfileView(rig);
        emit rig.model()->createProfile(QStringLiteral("Older"), QString(), 0);
        emit rig.model()->createProfile(QStringLiteral("Newer"), QString(), 0);
        rig.model()->setIIndexProfileLoaded(loadedIndex);
        // Emptied so that the single import counted below can come only from the delete, not from
        // the creates.
        rig.cpu.importedTuning.clear();

        emit rig.model()->deleteProfile(QStringLiteral("Newer"));
        QCOMPARE(profileNames(rig.model()), QStringList { "Older" });
        QVERIFY(!QFile::exists(profilePath(rig, QStringLiteral("Newer"))));
        // Both rows end at index 0: either the deleted profile was loaded and the next one takes
        // its place, or Older was loaded and moves up from 1.
        QCOMPARE(rig.model()->getIIndexProfileLoaded(), 0);
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("Older"));
        QCOMPARE(rig.cpu.importedTuning.size(), 1);
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Newer deleted successfully."));

        // The name is no longer in the list, so a second delete of it must report an error.
        emit rig.model()->deleteProfile(QStringLiteral("Newer"));
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Error while deleting Newer."));

        // The last one: nothing is loaded any more.
        emit rig.model()->deleteProfile(QStringLiteral("Older"));
        QVERIFY(rig.model()->getListProfileModel().isEmpty());
        QCOMPARE(rig.model()->getStrProfileLoaded(), QString());
        cleanUp(rig);
    }

    // Deletes every incompatible profile at one press and keeps the rest.
    void incompatibleProfilesCanAllBeDeleted()
    {
        ControllerRig rig;
        startOnProfileView(rig);
        emit rig.model()->createProfile(QStringLiteral("Kept"), QString(), 0);
        emit rig.model()->createProfile(QStringLiteral("Stale"), QString(), 0);
        emit rig.model()->createProfile(QStringLiteral("Old"), QString(), 0);
        // The two profiles carry different errors, one for the processor and one for reading, and
        // either is enough to count as incompatible.
        rig.model()->findProfile(QStringLiteral("Stale"))->setBIsProfileProcessorError(true);
        rig.model()->findProfile(QStringLiteral("Old"))->setBIsProfileReadError(true);

        emit rig.model()->notifyDeleteAllIncompatibleProfiles();
        QCOMPARE(profileNames(rig.model()), QStringList { "Kept" });
        QVERIFY(!QFile::exists(profilePath(rig, QStringLiteral("Stale"))));
        QVERIFY(QFile::exists(profilePath(rig, QStringLiteral("Kept"))));
        cleanUp(rig);
    }

    // Each kind of reset is tried once with a name that can be saved and once with one that
    // cannot, as the success and error texts differ for stock and current values.
    void resettingTheLoadedProfileReportsItsOutcome_data()
    {
        QTest::addColumn<bool>("toStock");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("message");
        QTest::newRow("to current values") << false << "Gaming"
                                           << "Gaming successfully reset to current values.";
        QTest::newRow("to stock values") << true << "Gaming"
                                         << "Gaming successfully reset to stock values.";
        // A name no file can carry: the save fails.
        QTest::newRow("to current values, not saved")
            << false << "Gaming/Old"
            << "Error while resetting Gaming/Old to current values.";
        QTest::newRow("to stock values, not saved") << true << "Gaming/Old"
                                                    << "Error while resetting Gaming/Old to stock values.";
    }
    void resettingTheLoadedProfileReportsItsOutcome()
    {
        QFETCH(bool, toStock);
        QFETCH(QString, loaded);
        QFETCH(QString, message);
        ControllerRig rig;
        startOnProfileView(rig);
        emit rig.model()->createProfile(QStringLiteral("Gaming"), QString(), 0);
        // Only the loaded name is changed, without creating such a profile, so the reset tries to
        // save under a name that cannot be a file name.
        rig.model()->setStrProfileLoaded(loaded);
        rig.model()->setISelectedHardware(1);
        if (toStock)
            emit rig.model()->resetProfileToStockClicked();
        else
            emit rig.model()->resetProfileToCurrentClicked();
        QCOMPARE(rig.model()->getStrStatusBarMessage(), message);

        // The Workspace has no profile to reset.
        rig.model()->setISelectedTuningPage(0);
        // The message is emptied first; if it is still empty afterwards, the button had no effect
        // on this page.
        rig.model()->setStrStatusBarMessage(QString());
        emit rig.model()->resetProfileToCurrentClicked();
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QString());
        cleanUp(rig);
    }

    // Covers two ways back: discarding the unsupported values of a profile, and accepting a
    // profile again after a card was swapped.
    void aProfileOfOtherHardwareCanBeMadeUsableAgain()
    {
        ControllerRig rig;
        startOnProfileView(rig);
        emit rig.model()->createProfile(QStringLiteral("Gaming"), QString(), 0);
        ProfileModel* profile = rig.model()->findProfile(QStringLiteral("Gaming"));
        // Set by hand to put the profile in the state of one saved for another processor; the
        // check below confirms that it now counts as incompatible.
        profile->setBIsProfileProcessorError(true);
        QVERIFY(!rig.model()->isProfileCompatibleByName(QStringLiteral("Gaming")));

        emit rig.model()->notifyDiscardUnsuportedValues();
        QCOMPARE(rig.model()->getStrStatusBarMessage(),
            QStringLiteral("Discarded unsupported values for: Gaming"));
        QVERIFY(profile->getBIsProfileCompatible());

        // Swapped cards take the profile again once it is saved for them.
        for (HardwareData* card : rig.model()->getHardwareListModel())
            card->setBHardwareSwapped(true);
        // Every card was marked as swapped; only the mark of the kind passed here may go, so the
        // CPU must still be marked.
        emit rig.model()->enableDisabledProfile(4);
        QStringList stillSwapped;
        for (const HardwareData* card : rig.model()->getHardwareListModel())
            if (card->getBHardwareSwapped())
                stillSwapped << card->getStrShortName();
        QCOMPARE(stillSwapped, QStringList { "CPU" });
        cleanUp(rig);
    }

    // The name is the part between the last slash and the .json suffix. Letters of any script,
    // digits, spaces and underscores pass; a hyphen, a further dot or an empty name does not.
    // Validity and existence are separate answers: a name already taken is still valid.
    void importFileNamesAreChecked_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("exists");
        QTest::newRow("plain") << "/home/u/Quiet Night.json" << true << false;
        QTest::newRow("taken in other letters") << "/home/u/GAMING.json" << true << true;
        // A path may arrive as a file URL, as file dialogs in QML give it, and must be judged like
        // the plain path.
        QTest::newRow("file URL") << "file:///home/u/Gaming.json" << true << true;
        QTest::newRow("letters of other scripts and digits")
            << "/home/u/Ünterwegs_設定 ٣.json" << true << false;
        QTest::newRow("hyphen") << "/home/u/quiet-night.json" << false << false;
        QTest::newRow("dot before the suffix") << "/home/u/quiet.night.json" << false << false;
        QTest::newRow("no name") << "/home/u/.json" << false << false;
    }
    void importFileNamesAreChecked()
    {
        QFETCH(QString, path);
        QFETCH(bool, valid);
        QFETCH(bool, exists);
        ControllerRig rig;
        startOnProfileView(rig);
        // Supplies the one name that can be taken, so GAMING.json is found to exist although its
        // letters differ.
        emit rig.model()->createProfile(QStringLiteral("Gaming"), QString(), 0);
        QCOMPARE(rig.model()->isImportProfileNameValid(path), valid);
        QCOMPARE(rig.model()->isImportProfileExists(path), exists);
        cleanUp(rig);
    }

    // Mode 0 is the basic mode and mode 2 sets the view for each card, so the same profile must be
    // marked in the first and not in the second.
    void advancedProfilesAreMarkedInBasicMode_data()
    {
        QTest::addColumn<int>("userMode");
        QTest::addColumn<bool>("advancedError");
        QTest::newRow("basic") << 0 << true;
        QTest::newRow("per card") << 2 << false;
    }
    void advancedProfilesAreMarkedInBasicMode()
    {
        QFETCH(int, userMode);
        QFETCH(bool, advancedError);
        ControllerRig rig;
        startOnProfileView(rig);
        // Switches one card away from the basic view before saving, which is what makes the saved
        // profile an advanced one.
        rig.model()->hardwareAt(1)->setIHardwareView(1);
        emit rig.model()->saveAsANewProfile(QStringLiteral("Tuned"), QString());
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Tuned was successfully created."));

        rig.controller->updateProfilesForAppMode(userMode);
        const ProfileModel* profile = rig.model()->findProfile(QStringLiteral("Tuned"));
        // Only the advanced error depends on the mode; the basic error checked below must stay off
        // in both rows.
        QCOMPARE(profile->getBIsProfileAdvancedModeError(), advancedError);
        QVERIFY(!profile->getBIsProfileBasicModeError());
        cleanUp(rig);
    }

    // Goes through a whole import: choosing the file fills the tree, and the import button then
    // saves the profile and loads what the handlers accept.
    void importShowsWhatNoHandlerTakesAndSavesTheRest()
    {
        ControllerRig rig;
        startOnProfileView(rig);
        QTemporaryDir folder;
        const QString path = writeImportFile(rig, folder.path(), QStringLiteral("From Friend.json"));
        QVERIFY(!path.isEmpty());
        rig.cpu.unsupportedIds = { 3010 };

        emit rig.model()->profileImportFileSelected(QUrl::fromLocalFile(path).toString());
        const ImportExportModel* tree = rig.importExport.model();
        QCOMPARE(tree->getStrFileDescription(), QStringLiteral("From another PC"));
        QVERIFY(tree->getBIsPopUpPrimaryButtonEnabled());
        const QList<QmlHardwareData*> nodes = tree->getImportExportHardwareModel();
        // The file has a processor and a graphics section but none for the memory, so there are
        // two nodes.
        QCOMPARE(nodes.size(), 2);
        const QmlGroupData* cpuGroup = nodes.at(0)->findGroup(5001);
        QVERIFY(cpuGroup->getBQmlGroupDataSupported());
        // Index 1 is the second record of group 5001, which is 3010, the refused one.
        QCOMPARE(cpuGroup->getListQmlCompData().at(1)->getBIsQmlCompSupported(), false);
        QCOMPARE(nodes.at(1)->getStrQmlHardwareDataName(), QStringLiteral("GPU - Other Graphics"));
        const QmlGroupData* foreign = nodes.at(1)->getListQmlGroupData().first();
        QVERIFY(!foreign->getBQmlGroupDataSupported());
        QVERIFY(!foreign->getListQmlCompData().first()->getBIsQmlCompSupported());

        // Forgets earlier imports, so that the first entry checked below comes from this import.
        rig.cpu.importedTuning.clear();
        emit rig.model()->importButtonClicked(path, QStringLiteral("Mine now"));
        // The value the handler refused and the section no handler takes, both left ticked.
        QCOMPARE(rig.model()->getStrStatusBarMessage(),
            QStringLiteral("Profile From Friend imported; 2 of its values were not loaded."));
        QCOMPARE(rig.model()->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/warning-icon-yellow.png"));
        QCOMPARE(profileNames(rig.model()).first(), QStringLiteral("From Friend"));
        QCOMPARE(rig.model()->getStrProfileLoaded(), QStringLiteral("From Friend"));
        QVERIFY(rig.model()->isProfileCompatibleByName(QStringLiteral("From Friend")));
        QCOMPARE(rig.cpu.importedTuning.first().iConfigID, 5000);
        // The file has no memory section, so the memory handler must not be given anything.
        QVERIFY(rig.ram.importedTuning.isEmpty());
        const ProfileFile saved = readFile(rig, profilePath(rig, QStringLiteral("From Friend")));
        // The description typed at the import replaces the one stored in the file, which was From
        // another PC.
        QCOMPARE(saved.description, QStringLiteral("Mine now"));
        cleanUp(rig);
    }

    // The first two rows have names that are not valid, the third collides with an existing
    // profile in other letters, and the last meets a list that already holds its limit of 20.
    void importsThatWouldHarmTheListAreRefused_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("profilesBefore");
        QTest::newRow("name with a hyphen") << "my-profile.json" << 1;
        QTest::newRow("dot before the suffix") << "My.profile.json" << 1;
        QTest::newRow("name taken in other letters") << "first.json" << 1;
        QTest::newRow("list full") << "Twenty One.json" << 20;
    }
    // Refusing the import is not enough: the list, the files and the handlers' edits must all be
    // as they were before.
    void importsThatWouldHarmTheListAreRefused()
    {
        QFETCH(QString, fileName);
        QFETCH(int, profilesBefore);
        ControllerRig rig;
        startOnProfileView(rig);
        QStringList names;
        for (int i = 0; i < profilesBefore; ++i) {
            // Gives First, Profile 1, Profile 2 and so on. With 20 profiles the last is Profile
            // 19, and prepending mirrors the newest-first order of the model.
            const QString name = i == 0 ? QStringLiteral("First") : QStringLiteral("Profile %1").arg(i);
            emit rig.model()->createProfile(name, QString(), 0);
            names.prepend(name);
        }
        QTemporaryDir folder;
        const QString path = writeImportFile(rig, folder.path(), fileName);
        emit rig.model()->profileImportFileSelected(path);
        // Keeps the whole content of the file, because importing first.json could otherwise
        // replace the profile First without changing the number of files.
        const std::string firstBefore
            = tmtest::readFile(profilePath(rig, QStringLiteral("First")).toStdString());
        // Creating the profiles also calls the handlers, so the record is emptied before the step
        // under test.
        rig.cpu.calls.clear();

        emit rig.model()->importButtonClicked(path, QString());
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Error while importing file."));
        QCOMPARE(rig.model()->getStrStatusBarIcon(), QStringLiteral("qrc:/Img/error-status-icon.png"));
        QCOMPARE(profileNames(rig.model()), names);
        // The refusal has to come before the handlers are touched; a discard at this point would
        // lose the user's edits for an import that never happens.
        QVERIFY(!rig.cpu.calls.contains(QStringLiteral("discardTuning")));
        QVERIFY(!rig.cpu.calls.contains(QStringLiteral("importTuningRecords")));
        // One file for each profile, so nothing was added to the folder or removed from it.
        QCOMPARE(QDir(rig.profiles.profilesFolder()).entryList(QDir::Files).size(), profilesBefore);
        QVERIFY(tmtest::readFile(profilePath(rig, QStringLiteral("First")).toStdString()) == firstBefore);
        cleanUp(rig);
    }

    // The text is not valid JSON, so choosing the file must raise the file error, leave the tree
    // empty and keep the import button disabled.
    void unreadableImportFileIsReported()
    {
        ControllerRig rig;
        startOnProfileView(rig);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Broken.json"));
        tmtest::writeFile(path.toStdString(), "{ not a profile");

        emit rig.model()->profileImportFileSelected(path);
        QVERIFY(rig.importExport.model()->getBIsImportFileError());
        QVERIFY(!rig.importExport.model()->getBIsPopUpPrimaryButtonEnabled());
        QVERIFY(rig.importExport.model()->getImportExportHardwareModel().isEmpty());
        cleanUp(rig);
    }

    // The export tree is built from the handlers' present values, and unticking in it decides what
    // reaches the file.
    void exportHoldsOnlyTheTickedGroups()
    {
        ControllerRig rig;
        startOnProfileView(rig);
        emit rig.model()->profileExportClicked();
        const QList<QmlHardwareData*> nodes = rig.importExport.model()->getImportExportHardwareModel();
        QCOMPARE(nodes.size(), 2);
        QVERIFY(rig.importExport.model()->getBIsPopUpPrimaryButtonEnabled());
        // Takes out only 5010, so the processor node stays ticked through 5001 and becomes
        // partial; the memory node is taken out as a whole below.
        nodes.at(0)->findGroup(5010)->setBQmlGroupDataSelected(false);
        nodes.at(1)->setBQmlHardwareDataSelected(false);
        QVERIFY(nodes.at(0)->getBShowPartialHardwareSelected());

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Workspace.json"));
        // The target is given as a file URL, while the failing export further down passes a plain
        // path.
        emit rig.model()->exportButtonClicked(QUrl::fromLocalFile(path).toString(), QStringLiteral("Shared"));
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Profile exported successfully."));
        const ProfileFile file = readFile(rig, path);
        QCOMPARE(file.status, 0);
        QCOMPARE(file.description, QStringLiteral("Shared"));
        // The memory section, 8000, is missing altogether instead of being written empty.
        QCOMPARE(file.ids(), QList<qint32> { 5000 });
        // Record 5011 sat in the unticked group 5010, so only the two records of 5001 remain.
        QCOMPARE(file.recordIds(5000), (QList<qint32> { 3009, 3010 }));

        // Opens the export again and aims at a folder that does not exist, so the write fails and
        // the error text must replace the success message.
        emit rig.model()->profileExportClicked();
        emit rig.model()->exportButtonClicked(
            folder.filePath(QStringLiteral("missing/Workspace.json")), QString());
        QCOMPARE(rig.model()->getStrStatusBarMessage(), QStringLiteral("Error while exporting file."));
        cleanUp(rig);
    }
};

QTEST_GUILESS_MAIN(TestProfileOperations)
#include "test_profile_operations.moc"
