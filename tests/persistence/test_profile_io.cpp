/*
 * Exercises ProfileIOHandler against real files in temporary folders. Every test but the first
 * builds a TestFolder and a handler over its context, puts files there through putProfile, a
 * fixture or a save, runs operations, and then compares the return code with what lies on disk.
 * FakeHandler objects stand in for the tuning sections: they hold the records a save exports and
 * record which calls a read makes on them. Where an operation has to fail, a snapshot taken before
 * it is compared with one taken after, so a changed, lost or extra file shows up even when the
 * return code is right.
 */
#include "FakeHandler.h"
#include "HardwareData.h"
#include "KilledWriter.h"
#include "PersistenceTestUtil.h"
#include "ProfileIOHandler.h"
#include "ProfileModel.h"
#include "ValueCodec.h"

#include <QDateTime>
#include <QDirIterator>
#include <QJsonArray>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace tmtest;

namespace {
// The loading test expects a profile with this processor name to be compatible and one with
// another name to be a processor error, so the text has to agree with what the handler under test
// takes as the installed processor.
const QString kCpuCard = QStringLiteral("CPU - Zyrex 9 Test");

// One card in a list of cards. A list written as QJsonArray { QJsonArray { ... } } is a copy of the inner
// array under some compilers, not a list holding it, so the outer list is built by appending.
QJsonArray cardList(const QJsonArray& card)
{
    QJsonArray cards;
    cards.append(card);
    return cards;
}

// A card is stored by position as type, hardware ID, name and view: { 2, -1, name, 0 } reads back
// in saveAndReadBack as type 2, ID -1, the name and the view. Type 2 is the processor, which is
// what the compatibility check looks at.
QJsonArray processorCard(const QString& name)
{
    return cardList(QJsonArray { 2, -1, name, 0 });
}

// Writes a profile file straight into the folder, with a modification time to order the listing.
void putProfile(
    const ProfileIOHandler& profiles, const QString& fileName, const QJsonObject& object, int ageSeconds = 0)
{
    // Tests call this before any load or save has made the folder. mkpath also succeeds when the
    // folder is already there.
    QDir().mkpath(profiles.profilesFolder());
    const QString path = profiles.profilesFolder() + "/" + fileName;
    // A failing QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test goes on to its next line.
    QVERIFY(StateFile::write(path, object));
    QFile file(path);
    // setFileTime needs an open file, and ReadWrite opens it without cutting off the bytes just
    // written, as WriteOnly alone would.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The age counts back from now, so 300 is five minutes old and sorts after 100. Explicit times
    // keep the order independent of how fast the files are written one after another.
    QVERIFY(file.setFileTime(
        QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
}

// The version is fixed at "0.9" so that duplicate() and rename() can see that the stored version
// is carried over. With the default cards the profile fits the processor.
QJsonObject profileObject(const QString& description, const QJsonArray& cards = processorCard(kCpuCard))
{
    return QJsonObject { { "ProfileData", QJsonArray() }, { "HardwareData", cards }, { "AppVersion", "0.9" },
        { "ProfileDescription", description } };
}

// Every file under a folder with its bytes, to show that an operation changed nothing.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // The map sorts by path, so two snapshots compare equal whatever order the file system lists
    // the files in.
    QMap<QString, QByteArray> files;
    // Hidden files count as well, because a writer's leftover temporary begins with a dot. Folders
    // are not recorded, so a new empty folder alone makes no difference.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, readBytes(path));
    }
    return files;
}

// Keeps the order of the entries, since the listing order is what the caller compares.
QStringList namesOf(const QList<ProfileModel*>& entries)
{
    QStringList names;
    for (const ProfileModel* entry : entries)
        names.append(entry->getStrProfileName());
    return names;
}

// Owns the models that loadProfiles appends as raw pointers. The destructor frees them because a
// failing QCOMPARE returns from the test at once and would skip a cleanup at its end. A copy would
// delete the same models twice, so it is passed by reference.
struct Loaded {
    QList<ProfileModel*> entries;
    int count = 0;
    // Not the number of entries: the tests expect -1 for an empty folder, 0 for a single profile
    // and 6 for a list of four.
    int result = 0;
    ~Loaded() { qDeleteAll(entries); }
};

// The entries and the count are output arguments of loadProfiles, while the result is its return
// value; this gathers all three in one object.
void load(ProfileIOHandler& profiles, Loaded& loaded)
{
    loaded.result = profiles.loadProfiles(loaded.entries, loaded.count);
}
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. There are no members, so the tests share no state through the class and
// each prepares its own folder.
class TestProfileIO : public QObject {
    Q_OBJECT

private slots:
    void instanceKeepsProfilesInTheInstallationFolder()
    {
        // Made before the shared instance is asked for its folder, because the expected path is
        // built from this installation's directory.
        TempInstallation installation;
        const QString expected = QString::fromStdString(installation.dir().string()) + "/Profiles";
        QCOMPARE(ProfileIOHandler::getInstance()->profilesFolder(), expected);
        // Compares pointers: two calls have to give the same object, not two equal ones.
        QCOMPARE(ProfileIOHandler::getInstance(), ProfileIOHandler::getInstance());
    }

    void firstLoadCreatesTheFolder()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        QCOMPARE(profiles.profilesFolder(), folder.path("Profiles"));
        Loaded loaded;
        load(profiles, loaded);
        // The folder did not exist before this call, which reports that there is nothing to list
        // and creates it along the way.
        QCOMPARE(loaded.result, -1);
        QVERIFY(loaded.entries.isEmpty());
        QVERIFY(QDir(profiles.profilesFolder()).exists());
        // Now the folder exists but is empty. The same -1 shows that the result means "no
        // profiles" and not "no folder".
        Loaded again;
        load(profiles, again);
        QCOMPARE(again.result, -1);
    }

    void loadListsNewestFirstAndChecksTheProcessor()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        // The files are written out of order on purpose. By age they run 100, 200, 300, 400, which
        // gives B, Swapped, a, Memory only, an order that neither the names nor the sequence of
        // writing would give.
        putProfile(profiles, "a.json", profileObject("a"), 300);
        // The extension is matched without regard to case, and the listed name "B" comes without
        // it.
        putProfile(profiles, "B.JSON", profileObject("b"), 100);
        putProfile(profiles, "Swapped.json", profileObject("s", processorCard("CPU - Zyrex 7 Other")), 200);
        putProfile(profiles, "Memory only.json",
            profileObject("m", cardList(QJsonArray { 4, -1, "RAM - 32 GB", 0 })), 400);
        // With age 0 this would head the list if the extension were not looked at.
        putProfile(profiles, "notes.txt", profileObject("ignored"), 0);
        // A folder with a matching extension is no profile either and has to stay out of the list.
        QDir().mkpath(profiles.profilesFolder() + "/folder.json");

        Loaded loaded;
        load(profiles, loaded);
        QCOMPARE(namesOf(loaded.entries), QStringList({ "B", "Swapped", "a", "Memory only" }));
        QCOMPARE(loaded.result, 6);
        // One of the four entries fits the processor, the newest one.
        QCOMPARE(loaded.count, 1);
        QVERIFY(loaded.entries[0]->getBIsProfileCompatible());
        // The type 2 card names another processor. That sets the error and clears the compatible
        // flag, but the profile is still offered for an upgrade.
        ProfileModel* swapped = loaded.entries[1];
        QVERIFY(swapped->getBIsProfileProcessorError());
        QVERIFY(!swapped->getBIsProfileCompatible());
        QVERIFY(swapped->getBIsProfileUpgradeApplicable());
        // A profile without a processor card is neither compatible nor in error.
        ProfileModel* memoryOnly = loaded.entries[3];
        QVERIFY(!memoryOnly->getBIsProfileCompatible());
        QVERIFY(!memoryOnly->getBIsProfileProcessorError() && !memoryOnly->getBIsProfileReadError());
        QVERIFY(memoryOnly->getStrProfileErrorMessage().isEmpty());
    }

    void unreadableProfilesLoadWithTheReadError_data()
    {
        // Each row names a fixture that is damaged in a different way; all of them have to end in
        // the same read error.
        QTest::addColumn<QString>("fixture");
        QTest::newRow("checksum edited") << "bad-checksum.json";
        QTest::newRow("no JSON") << "not-json.json";
        QTest::newRow("truncated") << "truncated.json";
    }
    void unreadableProfilesLoadWithTheReadError()
    {
        QFETCH(QString, fixture);
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        // Copied under a neutral name, so only the content can cause the error.
        folder.copyFixture(fixture, "Profiles/Broken.json");
        Loaded loaded;
        load(profiles, loaded);
        // A damaged file still counts as an entry. Were it skipped, the folder would look empty
        // and the result would be -1.
        QCOMPARE(loaded.result, 0);
        QCOMPARE(loaded.entries.size(), 1);
        QVERIFY(loaded.entries[0]->getBIsProfileReadError());
        QVERIFY(!loaded.entries[0]->getBIsProfileCompatible());
        // Only the start of the message is compared, so the text after it can change without
        // breaking this test.
        QVERIFY(loaded.entries[0]->getStrProfileErrorMessage().startsWith(
            "This profile cannot be loaded due to an error"));
    }

    void saveAndReadBack()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        FakeHandler cores("Cores", 5000);
        // The last argument marks the record, and the mark has to survive the way through the
        // file: it is looked for again after the read below.
        cores.tuningRecords = cores.makeConfiguration(kCpuCard, 0, { makeRecord(5003, 1, 4500, 5001, true) });
        FakeHandler memory("MemoryModel", 8000);
        // A handler whose export fails must not fail the save; its section is just left out.
        memory.exportTuningStatus = -1;
        FakeHandler emptyShaper("CurveShaperModel", 4100);
        // This one exports with success but has an ID and no groups. With memory failing as well,
        // cores is the only one of the three that puts a section into the file.
        emptyShaper.tuningRecords.iConfigID = 4100;
        HardwareData cpu;
        cpu.setIType(2);
        cpu.setStrName(kCpuCard);
        cpu.setIHardwareView(1);
        // The order matters for reading: emptyShaper stands before the handler that owns the
        // section and memory after it. The list holds plain pointers to the locals above.
        const QList<ModelBaseHandler*> handlers { &emptyShaper, &cores, &memory };

        QCOMPARE(profiles.saveProfile("My Profile", handlers, { &cpu, nullptr }, "desc"), 0);
        const QJsonObject stored = folder.stored("Profiles/My Profile.json");
        QCOMPARE(stored.value("ProfileData").toArray().size(), 1);
        // The null card is written as an empty array and not dropped, so the cards after it would
        // keep their positions. The ID was not set on cpu and is stored as -1.
        QCOMPARE(stored.value("HardwareData").toArray(),
            (QJsonArray { QJsonArray { 2, -1, kCpuCard, 1 }, QJsonArray() }));
        QCOMPARE(stored.value("AppVersion").toString(), kTestVersion);
        QVERIFY(!stored.contains("ProcessorType"));

        QList<HardwareData*> cards;
        QString description;
        // The name is given in another case than the file's, so this also covers the lookup that
        // ignores case.
        QCOMPARE(profiles.readProfileHardwareData("my profile", cards, description), 0);
        QCOMPARE(description, QStringLiteral("desc"));
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0]->getIType(), 2);
        QCOMPARE(cards[0]->getIHardwareId(), -1);
        QCOMPARE(cards[0]->getStrName(), kCpuCard);
        QCOMPARE(cards[0]->getIHardwareView(), 1);
        // The empty array comes back as a card object of type 0, not as a null pointer, so a
        // caller can use each entry of the list.
        QCOMPARE(cards[1]->getIType(), 0);
        // The reader allocates the cards and leaves them to the caller.
        qDeleteAll(cards);

        // Each section goes to the first handler that takes it.
        QCOMPARE(profiles.readProfileData("MY PROFILE", handlers), 0);
        // cores received the section although emptyShaper was asked first: a handler that does not
        // take it does not end the search. memory, standing behind cores, is not asked any more.
        QCOMPARE(cores.importedTuning.size(), 1);
        QVERIFY(cores.importedTuning[0].listGroups[0].listRecords[0].bMarked);
        QCOMPARE(emptyShaper.calls.count("importTuningRecords"), 1);
        QVERIFY(!memory.calls.contains("importTuningRecords"));
    }

    // A saved profile may have been edited by hand like any file: loading it from the list takes only what
    // the owner's import check lets through, as an import would.
    void savedProfilesTakeOnlyWhatTheCheckLetsThrough_data()
    {
        // The two columns together hold both saved IDs in each row: what is not refused has to be
        // taken.
        QTest::addColumn<QList<int>>("refused"); // IDs the owner's check refuses
        QTest::addColumn<QList<int>>("taken");
        QTest::newRow("all importable") << QList<int> {} << QList<int> { 5003, 5005 };
        QTest::newRow("a mode the switch lacks") << QList<int> { 5005 } << QList<int> { 5003 };
        QTest::newRow("nothing importable") << QList<int> { 5003, 5005 } << QList<int> {};
    }
    void savedProfilesTakeOnlyWhatTheCheckLetsThrough()
    {
        QFETCH(QList<int>, refused);
        QFETCH(QList<int>, taken);
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        FakeHandler cores("Cores", 5000);
        cores.tuningRecords = cores.makeConfiguration(
            kCpuCard, 0, { makeRecord(5003, 1, 4500, 5001), makeRecord(5005, 1, 99, 5001) });
        QCOMPARE(profiles.saveProfile("Edited", { &cores }, {}, QString()), 0);

        // Set after the save, so both records are in the file and the refusal acts on reading
        // alone.
        cores.unsupportedIds = refused;
        QCOMPARE(profiles.readProfileData("Edited", { &cores }), 0);
        // The log covers the save and the read. The check comes once and before the import, and
        // the import is called even in the row where nothing is left to take.
        QCOMPARE(cores.calls.filter(QStringLiteral("Records")),
            QStringList({ "exportTuningRecords", "checkImportRecords", "importTuningRecords" }));
        QList<int> ids;
        // value(0) gives an empty default when there is no such element, so the row that takes
        // nothing runs the loop zero times instead of reading past the end.
        for (const TuningRecord& record : cores.importedTuning.value(0).listGroups.value(0).listRecords)
            ids << record.iConfigID;
        QCOMPARE(ids, taken);

        // A section that no handler owns is taken by none.
        FakeHandler stranger("Memory", 8000);
        QList<HandlerConfiguration> checked;
        // The read still returns 0 when no handler takes the section. What was left out is told
        // only by the verdicts in the third argument.
        QCOMPARE(profiles.readProfileData("Edited", { &stranger }, &checked), 0);
        QVERIFY(!stranger.calls.contains(QStringLiteral("importTuningRecords")));
        for (const TuningRecord& record : checked.value(0).listGroups.value(0).listRecords) {
            QVERIFY(!record.bSupported);
            QCOMPARE(record.strImportNote, QStringLiteral("This system does not offer these values."));
        }
        // The loop above would pass on an empty list, so the count proves that both records were
        // looked at.
        QCOMPARE(checked.value(0).listGroups.value(0).listRecords.size(), 2);
    }

    // A saved profile is judged as an imported file is: each handler checks one section, each setting of it
    // once; a second section of the same owner is refused whole, and the caller gets the verdicts.
    void savedProfilesAreCheckedOncePerSetting()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        FakeHandler cores("Cores", 5000);
        // A thousand equal records for 5003, then two for 5005 that differ (2 and 3). Equal
        // repeats can be merged into one, while differing ones leave no way to tell which value is
        // meant.
        QList<TuningRecord> records(1000, makeRecord(5003, 1, 4500, 5001));
        records << makeRecord(5005, 1, 2, 5001) << makeRecord(5005, 1, 3, 5001);
        cores.tuningRecords = cores.makeConfiguration(kCpuCard, 0, records);
        // Has the same ID as cores, so the saved file holds two sections for one owner.
        FakeHandler copy("Copy", 5000);
        copy.tuningRecords = copy.makeConfiguration(kCpuCard, 0, { makeRecord(5003, 1, 3000, 5001) });
        QCOMPARE(profiles.saveProfile("Repeats", { &cores, &copy }, {}, QString()), 0);

        // Forgets the export call of the save, so that the log below shows only what the read
        // does.
        cores.calls.clear();
        QList<HandlerConfiguration> checked;
        QCOMPARE(profiles.readProfileData("Repeats", { &cores }, &checked), 0);
        QCOMPARE(cores.calls.filter(QStringLiteral("Records")),
            QStringList({ "checkImportRecords", "importTuningRecords" }));
        // The 1002 records are reduced to one for each ID before the handler is asked, so its
        // check sees 2.
        QCOMPARE(cores.checkedImports.value(0).listGroups.value(0).listRecords.size(), 2);
        QList<TuningRecord> taken = cores.importedTuning.value(0).listGroups.value(0).listRecords;
        // Of the two checked records only 5003 is imported. The 4500 also shows that the second
        // section, with 3000 for the same ID, did not overwrite it.
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken.first().value.toInt(), 4500);

        // The refused section is reported too, in the order of the file.
        QCOMPARE(checked.size(), 2);
        // value(0) returns a copy of the group. Binding the reference to a member of that copy
        // keeps the whole copy alive for the rest of the test.
        const QList<TuningRecord>& first = checked.at(0).listGroups.value(0).listRecords;
        QCOMPARE(first.size(), 2);
        QCOMPARE(first.at(0).strImportNote,
            QStringLiteral("The file gives this value 1000 times; it is taken once."));
        // Unlike the merged record before it, the conflicting one is marked as unsupported, which
        // is what keeps it from being imported.
        QVERIFY(!first.at(1).bSupported);
        QCOMPARE(first.at(1).strImportNote,
            QStringLiteral("The file gives this value 2 times, not all alike; none is taken."));
        QVERIFY(!checked.at(1).isSupported());
        QVERIFY(!checked.at(1).listGroups.value(0).listRecords.value(0).bSupported);
        QCOMPARE(checked.at(1).listGroups.value(0).listRecords.value(0).strImportNote,
            QStringLiteral("The file gives these values twice; only the first are taken."));
    }

    void saveWithoutValuesStillWrites()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        // No handlers and no cards is a valid save, not an error; ProfileData is then an empty
        // array.
        QCOMPARE(profiles.saveProfile("Empty", {}, {}, QString()), 0);
        QCOMPARE(folder.stored("Profiles/Empty.json").value("ProfileData").toArray(), QJsonArray());
    }

    void namesAreCheckedBeforeTheyBecomeFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("letters digits blank underscore") << "My_Profile 2" << true;
        // Letters are not limited to ASCII: accented and Chinese ones pass.
        QTest::newRow("other scripts") << QStringLiteral("Profil \u00e9t\u00e9 \u4e2d") << true;
        QTest::newRow("empty") << "" << false;
        // Joined to the Profiles folder this would be Profiles/../escape.json, a file one level
        // above it. The test looks for exactly that file.
        QTest::newRow("path") << "../escape" << false;
        // A dot is refused even inside a name.
        QTest::newRow("dot") << "a.b" << false;
        QTest::newRow("dash") << "a-b" << false;
    }
    void namesAreCheckedBeforeTheyBecomeFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        // The static check and the save have to agree. A rule changed in one of them only makes
        // one of these two comparisons fail.
        QCOMPARE(ProfileIOHandler::isValidProfileName(name), valid);
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        QCOMPARE(profiles.saveProfile(name, {}, {}, "d") == 0, valid);
        if (!valid)
            QVERIFY(!QFile::exists(folder.path("escape.json")));
    }

    void namesAreUniqueIgnoringCase()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        // Lower case on disk, so that the names used below differ from the file in letter case
        // alone.
        putProfile(profiles, "gaming.json", profileObject("old"));
        // Saving "Gaming" overwrites the one file instead of adding a second.
        QCOMPARE(profiles.saveProfile("Gaming", {}, {}, "new"), 0);
        // The file keeps its old spelling: saving under "Gaming" replaces the content of
        // gaming.json and does not rename it.
        QCOMPARE(QDir(profiles.profilesFolder()).entryList(QDir::Files), QStringList { "gaming.json" });
        QCOMPARE(folder.stored("Profiles/gaming.json").value("ProfileDescription").toString(),
            QStringLiteral("new"));
        // Duplicating and importing do not overwrite as a save does: a name that is taken in
        // another letter case is refused with -1, even when it is the source's own.
        QCOMPARE(profiles.duplicateProfile("GAMING", "gAmInG", "x"), -1);
        QCOMPARE(profiles.importProfile(QString(), "GAMING", "x"), -1);
    }

    void duplicate()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        putProfile(profiles, "Base.json", profileObject("base"));
        putProfile(profiles, "Other.json", profileObject("other"));
        // The source is found through "base" although the file is Base.json.
        QCOMPARE(profiles.duplicateProfile("base", "Copy", "copied"), 0);
        const QJsonObject copy = folder.stored("Profiles/Copy.json");
        QCOMPARE(copy.value("ProfileDescription").toString(), QStringLiteral("copied"));
        // The copy keeps the version it was made with.
        QCOMPARE(copy.value("AppVersion").toString(), QStringLiteral("0.9"));
        QCOMPARE(copy.value("HardwareData"), folder.stored("Profiles/Base.json").value("HardwareData"));

        // A taken name, a missing source and an invalid name each have to fail before anything is
        // written. One snapshot serves for all three because none of them may change the folder.
        const auto before = snapshot(profiles.profilesFolder());
        QCOMPARE(profiles.duplicateProfile("Base", "Other", "x"), -1);
        QCOMPARE(profiles.duplicateProfile("Missing", "New", "x"), -1);
        QCOMPARE(profiles.duplicateProfile("Base", "bad/name", "x"), -1);
        QCOMPARE(snapshot(profiles.profilesFolder()), before);
    }

    void failedDuplicateLeavesNoCopy()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        folder.copyFixture("bad-checksum.json", "Profiles/Broken.json");
        QCOMPARE(profiles.duplicateProfile("Broken", "Copy", "x"), -1);
        QList<HardwareData*> cards;
        QString description;
        // 1 stands for no such profile, whereas a damaged one would give -1, so this tells that no
        // Copy was made at all.
        QCOMPARE(profiles.readProfileHardwareData("Copy", cards, description), 1);
        QCOMPARE(QDir(profiles.profilesFolder()).entryList(QDir::Files), QStringList { "Broken.json" });
    }

    void importProfileCopiesOrSavesCurrentValues()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        putProfile(profiles, "Base.json", profileObject("base"));
        // With a source name the stored profile is copied and no handlers are needed.
        QCOMPARE(profiles.importProfile("Base", "FromBase", "d1"), 0);
        QCOMPARE(folder.stored("Profiles/FromBase.json").value("ProfileDescription").toString(),
            QStringLiteral("d1"));

        FakeHandler cores("Cores", 5000);
        cores.tuningRecords = cores.makeConfiguration(kCpuCard, 0, { makeRecord(5003, 1, 4200) });
        // An empty source name means the current values: the handler is exported as in a save, so
        // its one section ends up in the file.
        QCOMPARE(profiles.importProfile(QString(), "Current", "d2", { &cores }, {}), 0);
        QCOMPARE(folder.stored("Profiles/Current.json").value("ProfileData").toArray().size(), 1);
    }

    void rename()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        putProfile(profiles, "Old.json", profileObject("before"));
        putProfile(profiles, "Taken.json", profileObject("taken"));
        QCOMPARE(profiles.renameProfile("Missing", "X", "d"), 1);

        // Unchanged name and description: nothing written.
        const QByteArray bytes = readBytes(folder.path("Profiles/Old.json"));
        // The time is compared as well as the bytes, because rewriting the same content would
        // leave the bytes equal and go unnoticed.
        const QDateTime modified = QFileInfo(folder.path("Profiles/Old.json")).lastModified();
        QCOMPARE(profiles.renameProfile("Old", "Old", "before"), 0);
        QCOMPARE(readBytes(folder.path("Profiles/Old.json")), bytes);
        QCOMPARE(QFileInfo(folder.path("Profiles/Old.json")).lastModified(), modified);

        // Same name with a new description: the file is rewritten in place.
        QCOMPARE(profiles.renameProfile("Old", "Old", "after"), 0);
        QCOMPARE(folder.stored("Profiles/Old.json").value("ProfileDescription").toString(),
            QStringLiteral("after"));

        // A taken or invalid name is a failure, and both files stay as they were.
        const auto before = snapshot(profiles.profilesFolder());
        // "taken" collides with Taken.json, since names are compared without regard to case.
        QCOMPARE(profiles.renameProfile("Old", "taken", "x"), 2);
        QCOMPARE(profiles.renameProfile("Old", "a/b", "x"), 2);
        QCOMPARE(snapshot(profiles.profilesFolder()), before);

        // Name and description change together here; the old file has to be gone and the stored
        // version carried over.
        QCOMPARE(profiles.renameProfile("old", "New Name", "renamed"), 0);
        QVERIFY(!QFile::exists(folder.path("Profiles/Old.json")));
        const QJsonObject renamed = folder.stored("Profiles/New Name.json");
        QCOMPARE(renamed.value("ProfileDescription").toString(), QStringLiteral("renamed"));
        QCOMPARE(renamed.value("AppVersion").toString(), QStringLiteral("0.9"));

        // A change of letter case only renames the same file.
        QCOMPARE(profiles.renameProfile("New Name", "NEW NAME", "renamed"), 0);
        // The full list shows that the file has the new spelling and that no second one was left
        // under the old.
        QCOMPARE(QDir(profiles.profilesFolder()).entryList(QDir::Files),
            QStringList({ "NEW NAME.json", "Taken.json" }));
    }

    void renameOfDamagedFile()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        folder.copyFixture("bad-checksum.json", "Profiles/Broken.json");
        const QByteArray bytes = readBytes(folder.path("Profiles/Broken.json"));
        // Its description cannot change, and saying success would hide that.
        QCOMPARE(profiles.renameProfile("Broken", "Broken", "new"), -1);
        // It can still move, bytes unchanged.
        QCOMPARE(profiles.renameProfile("Broken", "Moved", "new"), 0);
        // Here the result is 0 although the new description is not stored: a file that cannot be
        // read is moved as it is.
        QCOMPARE(readBytes(folder.path("Profiles/Moved.json")), bytes);
    }

    void failedWritesLeaveTheProfilesAsTheyWere_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("result");
        // A failed write gives 2, except for duplicating, which reports its failures as -1.
        QTest::newRow("save over") << "save" << 2;
        QTest::newRow("new description") << "describe" << 2;
        QTest::newRow("rename") << "rename" << 2;
        QTest::newRow("duplicate") << "duplicate" << -1;
        QTest::newRow("export") << "export" << 2;
    }
    void failedWritesLeaveTheProfilesAsTheyWere()
    {
        QFETCH(QString, operation);
        QFETCH(int, result);
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        putProfile(profiles, "Base.json", profileObject("base"));
        // Taken over the whole context folder and not just Profiles, because the export writes
        // next to it and a leftover temporary could lie in either place.
        const auto before = snapshot(folder.context.folder);
        // Each operation's new file is far larger than the limit, the old one well below it.
        const QString description(4096, QLatin1Char('d'));
        const QString exportPath = folder.path("Exported.json");
        int status = 0;
        {
            // The limit holds inside this block only, so it is lifted before the comparisons. The
            // description alone has 4096 characters against 2048 bytes, so each new file has to
            // break off part way.
            const FileSizeLimit limit(2048);
            if (operation == "save")
                status = profiles.saveProfile("Base", {}, {}, description);
            else if (operation == "describe")
                status = profiles.renameProfile("Base", "Base", description);
            else if (operation == "rename")
                status = profiles.renameProfile("Base", "Renamed", description);
            else if (operation == "duplicate")
                status = profiles.duplicateProfile("Base", "Copy", description);
            else
                status = profiles.exportProfile(exportPath, description, {}, {});
        }
        QCOMPARE(status, result);
        // Equal snapshots mean that the old profile is whole, that no renamed, copied or exported
        // file appeared and that no partial temporary stayed behind.
        QCOMPARE(snapshot(folder.context.folder), before);
    }

    void deleteProfiles()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        // Deleting a profile that does not exist is told apart from success by 1.
        QCOMPARE(profiles.deleteProfile("Missing"), 1);
        putProfile(profiles, "One.json", profileObject("1"));
        putProfile(profiles, "Two.json", profileObject("2"));
        QCOMPARE(profiles.deleteProfile("ONE"), 0);
        QVERIFY(!QFile::exists(folder.path("Profiles/One.json")));

        // Default.json lies beside the Profiles folder and is removed along with the profiles,
        // while Preferences.json in the same place has to stay.
        writeBytes(folder.path("Default.json"), "x");
        writeBytes(folder.path("Preferences.json"), "keep");
        profiles.deleteAllProfiles();
        QVERIFY(!QDir(profiles.profilesFolder()).exists());
        QVERIFY(!QFile::exists(folder.path("Default.json")));
        QVERIFY(QFile::exists(folder.path("Preferences.json")));
    }

    // Factory Reset removes only what the program owns in the Profiles folder: the profile files (a link in
    // a profile's place as the link) and its writers' temporaries. The folder goes when that empties it.
    void deleteAllRemovesOnlyTheProfilesFiles()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        putProfile(profiles, "One.json", profileObject("1"));
        // The extension in capitals has to be recognised here just as in the listing.
        putProfile(profiles, "Two.JSON", profileObject("2"));
        // Has the form of a writer's temporary: a dot, the profile's file name, then .tmp- and a
        // suffix.
        writeBytes(folder.path("Profiles/.One.json.tmp-1-abcdef"), "half");
        writeBytes(folder.path("Profiles/readme.txt"), "the user's");
        // A profile by its extension, but in a subfolder. The removal must not go down into it.
        writeBytes(folder.path("Profiles/Backups/Old.json"), "the user's");
        writeBytes(folder.path("Elsewhere/Shared.json"), "not the program's");
        // Both links point to the same outside file, one in a profile's place and one in that of
        // Default.json. The links have to go and their target has to stay.
        QVERIFY(QFile::link(folder.path("Elsewhere/Shared.json"), folder.path("Profiles/Shared.json")));
        QVERIFY(QFile::link(folder.path("Elsewhere/Shared.json"), folder.path("Default.json")));
        const auto elsewhere = snapshot(folder.path("Elsewhere"));

        profiles.deleteAllProfiles();
        // Hidden and System entries are listed as well, so that a leftover temporary or a link
        // without a target would show up.
        QCOMPARE(QDir(profiles.profilesFolder())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList { "Backups", "readme.txt" }));
        QCOMPARE(readBytes(folder.path("Profiles/Backups/Old.json")), QByteArray("the user's"));
        // exists() follows a link and is false for one whose target is gone, so isSymLink() is
        // needed to show that the link itself was removed.
        QVERIFY(!QFileInfo(folder.path("Default.json")).isSymLink());
        QVERIFY(!QFile::exists(folder.path("Default.json")));
        QCOMPARE(snapshot(folder.path("Elsewhere")), elsewhere);
    }

    // A Profiles folder that is a link to a folder elsewhere is removed as the link: what lies there,
    // profiles included, is not the program's.
    void deleteAllRemovesALinkedProfilesFolderAsTheLink()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        QVERIFY(QDir().mkpath(folder.path("Elsewhere/Sub")));
        // Linked before any profile is written, so that the save below goes through the link.
        QVERIFY(QFile::link(folder.path("Elsewhere"), profiles.profilesFolder()));
        QCOMPARE(profiles.saveProfile("Gaming", {}, {}, "through the link"), 0);
        writeBytes(folder.path("Elsewhere/notes.txt"), "mine");
        writeBytes(folder.path("Elsewhere/Sub/Kept.json"), "mine");
        const auto elsewhere = snapshot(folder.path("Elsewhere"));
        // Makes sure the save really landed in the linked folder. Without a profile there, the
        // comparison at the end would not cover the case that matters.
        QVERIFY(elsewhere.contains(folder.path("Elsewhere/Gaming.json")));

        profiles.deleteAllProfiles();
        // Checked apart from exists(), which would also be false for a link that still stands but
        // points nowhere.
        QVERIFY(!QFileInfo(profiles.profilesFolder()).isSymLink());
        QVERIFY(!QFileInfo::exists(profiles.profilesFolder()));
        QCOMPARE(snapshot(folder.path("Elsewhere")), elsewhere);
    }

    // No profile is written that its readers would refuse. A file of the size limit reads, one byte more
    // does not; a save that would pass the limit by a character fails and leaves the profile as it was.
    void aProfileAtTheSizeLimitIsWrittenAndReadOneBeyondIsNot()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        const qint64 limit = ProfileIOHandler::kMaxProfileFileBytes;
        const QString path = folder.path("Profiles/Big.json");
        FakeHandler cores("Cores", 5000);
        // Saves over the same profile each time with one text value of the given length, so the
        // file's size depends on that length alone.
        const auto save = [&](int length) {
            cores.tuningRecords = cores.makeConfiguration(
                kCpuCard, 0, { makeRecord(5003, 4, QString(length, QLatin1Char('v')), 5001) });
            return profiles.saveProfile("Big", { &cores }, {}, "big");
        };
        // An empty value gives the size of everything around it, from which the longest value that
        // fits is estimated.
        QCOMPARE(save(0), 0);
        // Each character of the value takes two bytes of the file, the checksum's digits a few more.
        int length = int((limit - QFileInfo(path).size()) / 2) + 8;
        // The start lies about 8 characters too high, so the first saves are refused, and the
        // first one to succeed has the greatest length that fits. Stepping down one at a time
        // cannot skip it.
        while (save(length) != 0)
            --length;
        const QByteArray atTheLimit = readBytes(path);
        // A character adds two bytes, so the longest fit can end one byte short of the limit but
        // no further below it.
        QVERIFY2(atTheLimit.size() >= limit - 1 && atTheLimit.size() <= limit,
            qPrintable(QString::number(atTheLimit.size())));
        QCOMPARE(profiles.readProfileData("Big", { &cores }), 0);
        // The whole value comes back, so a file of this size is read to its end and not cut.
        QCOMPARE(cores.importedTuning.last().listGroups[0].listRecords[0].value.toString().size(), length);

        // One character more is two bytes more, which passes the limit. The save has to fail
        // without touching the last good file and without leaving a temporary.
        QCOMPARE(save(length + 1), 2);
        QCOMPARE(readBytes(path), atTheLimit);
        QVERIFY(temporariesOf(path.toStdString()).empty());

        // The reader's side to the byte: line 1 is never looked at, so it pads a good file to any size.
        QByteArray padded = StateFile::compose(profileObject("padded"));
        // Filling the first line with limit minus size bytes makes the file exactly as large as
        // the limit. One more byte in front makes the second file too large by one.
        padded.insert(0, QByteArray(limit - padded.size(), 'n'));
        writeBytes(folder.path("Profiles/Exact.json"), padded);
        writeBytes(folder.path("Profiles/Over.json"), QByteArray(1, 'n') + padded);
        Loaded loaded;
        load(profiles, loaded);
        // Over alone may have the read error; Exact and the earlier Big, both within the limit,
        // have to load.
        for (const ProfileModel* entry : std::as_const(loaded.entries))
            QCOMPARE(entry->getBIsProfileReadError(), entry->getStrProfileName() == QLatin1String("Over"));
    }

    // The description box's limit is the save path's: a description of that many characters, of the widest
    // kind, is written and read back; one more fails every write and changes nothing.
    void theLongestDescriptionIsWrittenAndOneMoreIsRefused()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        for (const QChar fill : { QChar('d'), QChar(1) }) {
            const QString longest(ProfileIOHandler::kMaxDescriptionLength, fill);
            QCOMPARE(profiles.saveProfile("Notes", {}, {}, longest), 0);
            QList<HardwareData*> cards;
            QString description;
            QCOMPARE(profiles.readProfileHardwareData("Notes", cards, description), 0);
            QCOMPARE(description, longest);
        }
        // The profile now holds the longest description, and none of the six refused writes below
        // may change it or add a file.
        const auto before = snapshot(folder.context.folder);
        const QString tooLong(ProfileIOHandler::kMaxDescriptionLength + 1, QLatin1Char('d'));
        QCOMPARE(profiles.saveProfile("Notes", {}, {}, tooLong), 2);
        // Refused for a new name as well as for an existing one, so the length check does not
        // depend on the profile being there.
        QCOMPARE(profiles.saveProfile("New", {}, {}, tooLong), 2);
        QCOMPARE(profiles.renameProfile("Notes", "Notes", tooLong), 2);
        QCOMPARE(profiles.renameProfile("Notes", "Renamed", tooLong), 2);
        // Duplicating gives -1 where the others give 2, as with a failed write.
        QCOMPARE(profiles.duplicateProfile("Notes", "Copy", tooLong), -1);
        QCOMPARE(profiles.exportProfile(folder.path("Exported.json"), tooLong, {}, {}), 2);
        QCOMPARE(snapshot(folder.context.folder), before);
    }

    void exportAndImportRoundTrip()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        FakeHandler cores("Cores", 5000);
        // The second section has an ID but no groups, so the file should hold only the first.
        const QList<HandlerConfiguration> sections { cores.makeConfiguration(
                                                         kCpuCard, 0, { makeRecord(5003, 1, 4500) }),
            HandlerConfiguration { 4100, {}, {} } };
        HardwareData cpu;
        cpu.setIType(2);
        // Set to something other than the -1 of an unset ID, so the read below proves that the ID
        // itself is stored.
        cpu.setIHardwareId(3);
        cpu.setStrName(kCpuCard);
        const QString path = folder.path("export/My Export.json");
        // The export does not make missing folders itself: the second one, into a folder that does
        // not exist, returns 2.
        QDir().mkpath(folder.path("export"));
        QCOMPARE(profiles.exportProfile(path, "exported", sections, { &cpu }), 0);
        QCOMPARE(profiles.exportProfile(folder.path("no-such-folder/x.json"), "d", sections, {}), 2);

        QString description;
        QList<HandlerConfiguration> read;
        QList<HardwareData*> cards;
        QCOMPARE(profiles.readHardwareDataFromFile(path, {}, description, read, cards), 0);
        QCOMPARE(description, QStringLiteral("exported"));
        // The empty section is left out of the file.
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].iConfigID, 5000);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0]->getIHardwareId(), 3);
        qDeleteAll(cards);
    }

    void importRefusesBadFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("result");
        // Only a missing file gives 1. A file that is there but cannot be used gives -1, whatever
        // is wrong with it.
        QTest::newRow("missing") << "no-such-file.json" << 1;
        QTest::newRow("checksum edited") << "bad-checksum.json" << -1;
        QTest::newRow("not JSON") << "not-json.json" << -1;
        QTest::newRow("ProfileData no array") << "profile-wrong-shape.json" << -1;
        QTest::newRow("no NOTE line") << "no-note-line.json" << -1;
        // The names with an exclamation mark are no fixtures: the test builds these two files
        // itself.
        QTest::newRow("top level no object") << "!array" << -1;
        QTest::newRow("huge") << "!huge" << -1;
        // The good file shows that the refusals above are not simply the answer to each import.
        QTest::newRow("valid") << "profile-valid.json" << 0;
    }
    void importRefusesBadFiles()
    {
        QFETCH(QString, fixture);
        QFETCH(int, result);
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        // Gives the snapshot something to lose, since reading a file for import must not touch the
        // stored profiles.
        putProfile(profiles, "Existing.json", profileObject("keep"));
        QString path = fixturePath(fixture);
        if (fixture == "!huge") {
            // A well-formed container just over the size limit.
            path = folder.path("huge.json");
            // Each character takes two bytes in the file, so half the limit in characters already
            // fills it and the rest of the profile pushes it over.
            const QString padding(ProfileIOHandler::kMaxProfileFileBytes / 2, QLatin1Char('x'));
            QVERIFY(StateFile::write(path, profileObject(padding)));
        } else if (fixture == "!array") {
            // A good container around JSON that is an array, not an object.
            path = folder.path("array.json");
            // Built by hand, since StateFile::write is used here with objects: the array is
            // encoded, given CRLF line ends and put below the note line.
            QByteArray body = ValueCodec::encode(QStringLiteral(R"([{"ProfileData":[]}])"));
            body.replace("\n", "\r\n");
            QVERIFY(StateFile::writeBytes(path, QByteArray(StateFile::kNoteLine) + "\r\n" + body));
            // The container itself has to read without error, so the refusal below can only come
            // from the shape of the JSON inside.
            QVERIFY(StateFile::read(path).ok());
        }
        const auto before = snapshot(profiles.profilesFolder());

        // Differs from the text expected on success, so the comparison below proves that the
        // description came from the file.
        QString description = QStringLiteral("untouched");
        QList<HandlerConfiguration> sections;
        QList<HardwareData*> cards;
        QCOMPARE(profiles.readHardwareDataFromFile(path, {}, description, sections, cards), result);
        if (result == 0) {
            QCOMPARE(description, QStringLiteral("imported"));
            QCOMPARE(sections.size(), 1);
            QCOMPARE(sections[0].listGroups[0].listRecords[0].iGroupConfigID, 5001);
            QCOMPARE(cards.size(), 2);
            QCOMPARE(cards[1]->getStrName(), QStringLiteral("RAM - 32 GB DDR5"));
        } else {
            // The caller must not be left with some of the sections of a file that was refused.
            QVERIFY(sections.isEmpty());
        }
        qDeleteAll(cards);
        // Holds for the good file too: this call only hands back the content and stores no
        // profile.
        QCOMPARE(snapshot(profiles.profilesFolder()), before);
    }

    // A FIFO or a device where a profile should be is an unreadable file at once: importing it or reading
    // it as a profile never waits for a writer or reads without end.
    void nonRegularFilesAreUnreadableAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("readByName"); // the profile list takes in no FIFO or folder: no such profile
        QTest::newRow("FIFO") << "fifo" << 1;
        // A link to the device is listed like a file, so by name the profile is found and then
        // unreadable (-1), while the FIFO and the folder count as missing (1).
        QTest::newRow("endless device") << "/dev/zero" << -1;
        QTest::newRow("folder") << "folder" << 1;
    }
    void nonRegularFilesAreUnreadableAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(int, readByName);
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        // mkfifo and link need the folder to be there already; nothing has loaded or saved a
        // profile yet.
        QDir().mkpath(profiles.profilesFolder());
        const QString path = profiles.profilesFolder() + QStringLiteral("/Odd.json");
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(QFile::link(kind, path));

        // Runs one reader on a thread of its own; kBlocked when it did not end in time.
        static constexpr int kBlocked = -99;
        const auto resultOf = [&path](auto reader) {
            // The launch policy forces a real thread. A deferred task would run inside this one
            // and could block the whole test.
            auto future = std::async(std::launch::async, reader);
            if (future.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
                return future.get();
            // Let the blocked reader see the end of the FIFO, so the test reports instead of hanging.
            ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
            // The reader uses locals of the test by reference, so it has to end before this
            // returns. The end of the file brought about by the open and close above lets it do
            // so.
            future.wait();
            return kBlocked;
        };
        // Importing goes by path and does not pass through the profile list, so all three kinds
        // give -1 here.
        QCOMPARE(resultOf([&] {
            QString description;
            QList<HandlerConfiguration> sections;
            QList<HardwareData*> cards;
            const int result = profiles.readHardwareDataFromFile(path, {}, description, sections, cards);
            qDeleteAll(cards);
            return result;
        }),
            -1);
        FakeHandler cores("Cores", 5000);
        // By name the profile has to be found first, so the expected result differs from row to
        // row.
        QCOMPARE(resultOf([&] { return profiles.readProfileData("Odd", { &cores }); }), readByName);
    }

    void readersReportMissingAndDamagedProfiles()
    {
        TestFolder folder;
        ProfileIOHandler profiles(folder.context);
        FakeHandler cores("Cores", 5000);
        QList<HardwareData*> cards;
        QString description;
        // A profile that does not exist gives 1 in both readers, a damaged one -1.
        QCOMPARE(profiles.readProfileData("Missing", { &cores }), 1);
        QCOMPARE(profiles.readProfileHardwareData("Missing", cards, description), 1);
        folder.copyFixture("bad-checksum.json", "Profiles/Broken.json");
        QCOMPARE(profiles.readProfileData("Broken", { &cores }), -1);
        QCOMPARE(profiles.readProfileHardwareData("Broken", cards, description), -1);
        // A sound file whose object has neither ProfileData nor HardwareData. Both readers treat
        // the missing arrays as damage, not as empty lists.
        putProfile(profiles, "NoCards.json", QJsonObject { { "ProfileDescription", "only text" } });
        QCOMPARE(profiles.readProfileHardwareData("NoCards", cards, description), -1);
        // The description is filled in even though the call fails over the cards, so a caller
        // cannot take an unchanged text as the sign of an error.
        QCOMPARE(description, QStringLiteral("only text"));
        QCOMPARE(profiles.readProfileData("NoCards", { &cores }), -1);
        // None of the three failed reads leaves a card behind, so there is nothing to free.
        QVERIFY(cards.isEmpty());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included at
// the end because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestProfileIO)
#include "test_profile_io.moc"
