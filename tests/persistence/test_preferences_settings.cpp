/*
 * Exercises the two handlers that keep Preferences.json and Settings.json, mostly by saving
 * through a handler and then inspecting the file, or by planting a file and seeing what the
 * handler makes of it. Each test works in a TestFolder of its own, whose context carries the
 * folder and the processor name. Preferences are loaded when the handler is constructed and
 * written on each setValue unless a batch is open, whereas settings are read and merged by group.
 * Much of the rest concerns damaged files: they must be moved aside unchanged, never overwritten,
 * and must not be mistaken for a processor swap.
 */
#include "KilledWriter.h"
#include "PersistenceTestUtil.h"
#include "PreferencesIOHandler.h"
#include "SettingsIOHandler.h"
#include "ValueCodec.h"

#include <QJsonArray>
#include <QTest>

#include <sys/stat.h>

using namespace tmtest;

namespace {
// Lets the tests write a settings group inline; the entries keep their order and may repeat a key.
SettingsGroup group(const QString& name, const QList<QPair<QString, QVariant>>& entries)
{
    return SettingsGroup { name, entries };
}

// Puts a file of the given kind where `path` is: one that does not read whole.
void plantUnreadable(const QString& kind, const QString& path, const QString& folder)
{
    // The POSIX call below needs the path as bytes in the file system's encoding.
    const QByteArray name = QFile::encodeName(path);
    if (kind == "truncated") {
        writeBytes(path, readBytes(fixturePath("truncated.json")));
    } else if (kind == "garbage") {
        // The data starts with a zero byte, so its length has to be given; sizeof also counts the
        // terminating zero, hence the - 1.
        static constexpr char kGarbage[] = "\x00\xff\x13 not a state file \x7f";
        writeBytes(path, QByteArray(kGarbage, sizeof kGarbage - 1));
    } else if (kind == "bad checksum") {
        writeBytes(path, readBytes(fixturePath("bad-checksum.json")));
    } else if (kind == "no JSON object") {
        // Passes its checksum, as a damage that swaps two digits of equal parity does.
        QByteArray body = ValueCodec::encode(QStringLiteral(R"({"ProcessorType":"Zyrex 7 Other",)"));
        // The encoded body gets CRLF line ends to match the one placed after the note line below.
        body.replace("\n", "\r\n");
        writeBytes(path, QByteArray(StateFile::kNoteLine) + "\r\n" + body);
        // Makes sure the container and checksum do pass, so that the unfinished JSON is the only
        // reason the handler can have to refuse the file.
        QVERIFY(StateFile::read(path).ok());
    } else if (kind == "link") {
        // The link's target is a good state file; it is being a link that makes the handler set it
        // aside, and the move must affect the link, not the target.
        const QString elsewhere = folder + QStringLiteral("/elsewhere.json");
        QVERIFY(StateFile::write(elsewhere, QJsonObject { { "ProcessorType", kTestProcessor } }));
        QVERIFY(QFile::link(elsewhere, path));
    } else if (kind == "FIFO") {
        // An ordinary open of a FIFO for reading blocks until a writer appears, so a handler that
        // simply opened this path would hang the test.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == "too large") {
        writeBytes(path, "NOTE");
        // Grows the four bytes to one byte over the limit, the smallest size that has to be
        // refused, without writing all that data.
        QVERIFY(QFile::resize(path, StateFile::kMaxFileBytes + 1));
    }
}

// What stands at a path, not following a link: its kind, and a regular file's bytes.
QByteArray standing(const QString& path)
{
    // lstat describes the link itself where stat would follow it; a path that cannot be examined
    // is reported as "nothing".
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "nothing";
    // The target is part of the result, so a moved link compares equal only if it still points to
    // the same place.
    if (S_ISLNK(info.st_mode))
        return "link to " + QFile::encodeName(QFile::symLinkTarget(path));
    // Reported by kind alone, because reading a FIFO could block.
    if (S_ISFIFO(info.st_mode))
        return "FIFO";
    return readBytes(path);
}

// The named group as a JSON object, so it can be compared regardless of entry order. A missing
// group and an empty one both give an empty object.
QJsonObject entriesOf(const QList<SettingsGroup>& groups, const QString& name)
{
    for (const SettingsGroup& g : groups) {
        if (g.strGroupName != name)
            continue;
        QJsonObject object;
        // A key that occurs again replaces the earlier value, so the last one counts.
        for (const auto& [key, value] : g.listEntries)
            object.insert(key, QJsonValue::fromVariant(value));
        return object;
    }
    return {};
}
} // namespace

// In each test the folder is declared before the handlers that use it, so it is destroyed after
// them.
class TestPreferencesSettings : public QObject {
    Q_OBJECT

private slots:
    void preferencesPersistWholeAndStamped()
    {
        TestFolder folder;
        {
            // The inner scope ends this handler before the file is checked and loaded again, so
            // the second handler can know only what the file holds.
            PreferencesIOHandler preferences(folder.context);
            QVERIFY(!preferences.getValue("1001", "1019").isValid());
            preferences.setValue("1002", "1019", true);
            preferences.setValue("ProfilesInfo", "LastAppliedProfile", "Gaming");
            preferences.setValue("1002", "1015", 3);
        }
        const QJsonObject stored = folder.stored("Preferences.json");
        // The two keys were set with another section's write between them; both must be in the
        // file, since a save writes all sections and not just the changed one. The parentheses
        // around the object keep the macro from splitting it at its commas.
        QCOMPARE(stored.value("1002").toObject(), (QJsonObject { { "1015", 3 }, { "1019", true } }));
        // The processor and version come from the folder's context; the test never set them
        // through setValue.
        QCOMPARE(stored.value("ProcessorType").toString(), kTestProcessor);
        QCOMPARE(stored.value("AppVersion").toString(), kTestVersion);

        PreferencesIOHandler reloaded(folder.context);
        QCOMPARE(reloaded.getValue("1002", "1015").toInt(), 3);
        QCOMPARE(
            reloaded.getValue("ProfilesInfo", "LastAppliedProfile").toString(), QStringLiteral("Gaming"));
        // The stamped members load as empty sections; the next save stamps them again.
        QVERIFY(!reloaded.getValue("ProcessorType", "x").isValid());
    }

    // A preferences write killed mid-way leaves its temporary beside the file; the next write removes it,
    // and a file of older writers killed before it too.
    void temporariesOfKilledWritesGoAtTheNextWrite()
    {
        TestFolder folder;
        PreferencesIOHandler(folder.context).setValue("1002", "1015", 3);
        const std::filesystem::path file = folder.path("Preferences.json").toStdString();
        // 4 << 20 is 4,194,304 characters, large enough that the write takes a while and can be
        // caught half done.
        const QJsonObject big { { "1002", QString(4 << 20, QLatin1Char('x')) } };
        QVERIFY(killWhileWriting(file, [&] { StateFile::write(folder.path("Preferences.json"), big); }));
        // The name carries the ID of a process that has ended, which marks the temporary as
        // abandoned and not as one still being written.
        writeFile(
            file.parent_path() / (".Preferences.json.tmp-" + std::to_string(endedProcessId()) + "-abcdef"),
            "half");
        // One temporary from the killed write and one planted by hand; without this check the
        // count of zero below could pass with nothing ever left behind.
        QVERIFY(temporariesOf(file).size() >= 2);

        PreferencesIOHandler(folder.context).setValue("1002", "1015", 4);
        QCOMPARE(temporariesOf(file).size(), std::size_t(0));
        // The new value is read by a fresh handler, so cleaning up did not remove the real file.
        QCOMPARE(PreferencesIOHandler(folder.context).getValue("1002", "1015").toInt(), 4);
    }

    void getValueDoesNotCreateSections()
    {
        TestFolder folder;
        PreferencesIOHandler preferences(folder.context);
        QVERIFY(preferences.getValue("1005", "2002").isNull());
        // Reading alone writes nothing, so another section is set to force a save; a "1005"
        // section created by the lookup would then appear in the file.
        preferences.setValue("1006", "2003", false);
        QVERIFY(!folder.stored("Preferences.json").contains("1005"));
    }

    void foreignTopLevelStringBecomesEmptySection()
    {
        TestFolder folder;
        // "Odd" holds a text where a section object belongs, next to a proper section that must
        // still load.
        QVERIFY(StateFile::write(folder.path("Preferences.json"),
            QJsonObject { { "Odd", "text" }, { "1001", QJsonObject { { "1004", true } } } }));
        PreferencesIOHandler preferences(folder.context);
        QCOMPARE(preferences.getValue("1001", "1004").toBool(), true);
        preferences.setValue("1001", "1010", false);
        // The save writes all loaded sections, so the text "text" is replaced by {} in the file:
        // the key survives, its value does not.
        QCOMPARE(folder.stored("Preferences.json").value("Odd"), QJsonValue(QJsonObject()));
    }

    void removeFileForgetsEverything()
    {
        TestFolder folder;
        PreferencesIOHandler preferences(folder.context);
        preferences.setValue("HardwareView", "CPU - X", 1);
        // Clears the values in memory as well as the file. If they stayed, the next setValue would
        // write "HardwareView" back.
        preferences.removeFile();
        QVERIFY(!QFile::exists(preferences.filePath()));
        QVERIFY(preferences.getValue("HardwareView", "CPU - X").isNull());
        preferences.setValue("1001", "1004", true);
        QVERIFY(QFile::exists(preferences.filePath()));
        QVERIFY(!folder.stored("Preferences.json").contains("HardwareView"));
    }

    void aBatchWritesOnceAtItsOuterEnd()
    {
        TestFolder folder;
        PreferencesIOHandler preferences(folder.context);
        {
            // While a batch is open, setValue changes only memory; the write happens when the
            // outermost one is destroyed.
            PreferencesIOHandler::Batch outer(&preferences);
            preferences.setValue("1002", "1025", true);
            {
                PreferencesIOHandler::Batch inner(&preferences);
                preferences.setValue("1024", "8020", false);
            }
            // Values set inside are readable at once; the file waits for the outermost batch.
            QCOMPARE(preferences.getValue("1024", "8020"), QVariant(false));
            // The inner batch has already ended here, so its end alone must not cause a write.
            QVERIFY(!QFile::exists(preferences.filePath()));
        }
        // Both values arrive with the one write, including the one set in the inner batch.
        const QJsonObject stored = folder.stored("Preferences.json");
        QCOMPARE(stored.value("1002").toObject(), (QJsonObject { { "1025", true } }));
        QCOMPARE(stored.value("1024").toObject(), (QJsonObject { { "8020", false } }));

        // A batch that sets nothing leaves the file as it is; one over a removal writes nothing back.
        QFile::remove(preferences.filePath());
        {
            // The file was deleted behind the handler's back, so any write at the end of this
            // batch would make it reappear.
            PreferencesIOHandler::Batch idle(&preferences);
        }
        QVERIFY(!QFile::exists(preferences.filePath()));
        {
            PreferencesIOHandler::Batch batch(&preferences);
            preferences.setValue("1001", "1022", true);
            // The removal also cancels the write still owed for the value set just before;
            // otherwise the batch's end would bring the file back.
            preferences.removeFile();
        }
        QVERIFY(!QFile::exists(preferences.filePath()));
        {
            // A batch over a null handler is allowed and does nothing, so a caller without
            // preferences needs no branch of its own.
            PreferencesIOHandler::Batch nothing(nullptr);
        }
    }

    // A preferences or settings file that does not read whole is never lost: it is kept beside under a
    // name that says so, as it stood (a link or a FIFO moves as itself), and a fresh file takes its place.
    void unreadableFilesAreKeptAsideForAFreshOne_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind :
            { "truncated", "garbage", "bad checksum", "no JSON object", "link", "FIFO", "too large" })
            QTest::newRow(kind) << kind;
    }
    void unreadableFilesAreKeptAsideForAFreshOne()
    {
        QFETCH(QString, kind);
        TestFolder folder;
        for (const QString name : { "Preferences.json", "Settings.json" }) {
            const QString path = folder.path(name);
            plantUnreadable(kind, path, folder.context.folder);
            // Taken before any handler exists, because constructing one may already move the file.
            const QByteArray before = standing(path);
            if (name == "Preferences.json") {
                PreferencesIOHandler preferences(folder.context);
                QVERIFY(!preferences.getValue("ProfilesInfo", "LastAppliedProfile").isValid());
                // -1 means that the file gives no answer, so a damaged file is not reported as a
                // different processor.
                QCOMPARE(preferences.compareProcessorType(), -1);
                // The first value set after the damage creates the fresh file, which must hold it.
                preferences.setValue("ProfilesInfo", "LastAppliedProfile", "Gaming");
                QCOMPARE(folder.stored(name).value("ProfilesInfo").toObject().value("LastAppliedProfile"),
                    QJsonValue("Gaming"));
            } else {
                SettingsIOHandler settings(folder.context);
                QList<SettingsGroup> read;
                settings.readSettings(read);
                QVERIFY(read.isEmpty());
                // Settings take the same path through saveSettings: nothing could be read, yet the
                // save succeeds and leaves a new file.
                QVERIFY(settings.saveSettings({ group("General", { { "x", 1 } }) }));
                QCOMPARE(folder.stored(name).value("General").toObject(), (QJsonObject { { "x", 1 } }));
                QVERIFY(settings.readApplicationModeIsSet());
            }
            // The kept file must match what stood there before: the same bytes, a link to the same
            // target, or still a FIFO.
            QCOMPARE(standing(path + ".unreadable"), before);
        }
    }

    // A second damaged file does not take the place of the first one kept aside.
    void keptAsideFilesAreNotReplaced()
    {
        TestFolder folder;
        const QString path = folder.path("Preferences.json");
        // Plays the part of a file kept from earlier damage, occupying the name the next one would
        // get.
        writeBytes(path + ".unreadable", "first");
        writeBytes(path, "second");
        // Constructing the handler is enough to move the file; no value needs to be set.
        PreferencesIOHandler preferences(folder.context);
        QCOMPARE(readBytes(path + ".unreadable"), QByteArray("first"));
        // With the plain name taken, the second file gets the suffix "-2", so both remain.
        QCOMPARE(readBytes(path + ".unreadable-2"), QByteArray("second"));
        // A fresh file appears only with the next write, not as part of the move.
        QVERIFY(!QFile::exists(path));
    }

    void compareProcessorType_data()
    {
        // A leading "!" selects a special file in the test body, empty content means no file at
        // all, and any other text is stored as the processor name.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");
        // Three results are possible in these rows: 0 for the same processor, 25 for another, -1
        // when the file cannot tell.
        QTest::newRow("missing") << QByteArray() << -1;
        QTest::newRow("same") << QByteArray("Zyrex 9 Test") << 0;
        // Names that differ only in letter case count as the same processor, so this is no swap.
        QTest::newRow("letter case only") << QByteArray("ZYREX 9 test") << 0;
        QTest::newRow("other processor") << QByteArray("Zyrex 7 Other") << 25;
        QTest::newRow("failed checksum") << QByteArray("!bad") << -1;
        // Only a file that reads whole and names a processor tells of a swap.
        QTest::newRow("passes its checksum but is no JSON object") << QByteArray("!no object") << -1;
        // The member is there but holds the number 7 instead of a text, and that is treated as
        // naming no processor.
        QTest::newRow("names no processor") << QByteArray("!no processor") << -1;
    }
    void compareProcessorType()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        TestFolder folder;
        const QString path = folder.path("Preferences.json");
        // The comparison reads the file as it is now, not what the handler loaded.
        PreferencesIOHandler preferences(folder.context);
        if (content == "!bad")
            folder.copyFixture("bad-checksum.json", "Preferences.json");
        else if (content == "!no object")
            plantUnreadable("no JSON object", path, folder.context.folder);
        else if (content == "!no processor")
            QVERIFY(StateFile::write(path, QJsonObject { { "ProcessorType", 7 } }));
        else if (!content.isEmpty())
            QVERIFY(StateFile::write(path, QJsonObject { { "ProcessorType", QString::fromUtf8(content) } }));
        QCOMPARE(preferences.compareProcessorType(), result);
    }

    void windowGeometryIsCachedOnlyOnRead()
    {
        TestFolder folder;
        PreferencesIOHandler preferences(folder.context);
        preferences.readWindowPreference();
        // With no file to read, the geometry counts as empty.
        QVERIFY(preferences.isWindowGeometryEmpty());
        preferences.writeWindowPreference(10, 20, 800, 600);
        // Writing stores the geometry but leaves the handler's cached copy alone, so x is still 0
        // and not 10 until the next read.
        QCOMPARE(preferences.getWindowX(), 0);
        preferences.readWindowPreference();
        QCOMPARE(preferences.getWindowX(), 10);
        QCOMPARE(preferences.getWindowY(), 20);
        QCOMPARE(preferences.getWindowWidth(), 800);
        QCOMPARE(preferences.getWindowHeight(), 600);
        QVERIFY(!preferences.isWindowGeometryEmpty());
    }

    void settingsMergeByGroup()
    {
        TestFolder folder;
        SettingsIOHandler settings(folder.context);
        // The flag is false until a first save has been made, which sets it without being asked.
        QVERIFY(!settings.readApplicationModeIsSet());
        QList<SettingsGroup> read;
        settings.readSettings(read);
        QVERIFY(read.isEmpty());

        QVERIFY(settings.saveSettings(
            { group("General", { { "x", 1 }, { "y", 2 } }), group("Tuning", { { "z", true } }) }));
        QVERIFY(settings.readApplicationModeIsSet());
        // Only the first group again, with fewer keys: the group is replaced whole, the other kept.
        QVERIFY(settings.saveSettings({ group("General", { { "x", 5 }, { "x", 6 } }) }));
        settings.readSettings(read);
        // "x" was given as 5 and then 6, and the later one wins. "y" is gone because the group was
        // replaced, not merged key by key.
        QCOMPARE(entriesOf(read, "General"), (QJsonObject { { "x", 6 } }));
        QCOMPARE(entriesOf(read, "Tuning"), (QJsonObject { { "z", true } }));
        // The flag, processor and version members are no groups.
        QCOMPARE(read.size(), 2);
    }

    void settingsKeepFirstProcessorAfterSwap()
    {
        TestFolder folder;
        SettingsIOHandler(folder.context).saveSettings({ group("General", { { "x", 1 } }) });
        // Same folder, different processor name: the second handler finds the file written under
        // the first.
        StateFileContext swapped = folder.context;
        swapped.processorName = QStringLiteral("Zyrex 7 Other");
        SettingsIOHandler(swapped).saveSettings({ group("General", { { "x", 2 } }) });
        const QJsonObject stored = folder.stored("Settings.json");
        // Unlike the value of "x", the stored processor is not updated by a later save; the first
        // one stays.
        QCOMPARE(stored.value("ProcessorType").toString(), kTestProcessor);
        QCOMPARE(stored.value("APPLICATION_MODE_IS_SET").toBool(), true);
    }

    void settingsOverDamagedFile()
    {
        TestFolder folder;
        folder.copyFixture("bad-checksum.json", "Settings.json");
        SettingsIOHandler settings(folder.context);
        QList<SettingsGroup> read;
        settings.readSettings(read);
        QVERIFY(read.isEmpty());
        // The groups and the flag both count as absent while the checksum fails, even though the
        // content can still be decoded.
        QVERIFY(!settings.readApplicationModeIsSet());
        // The decoded groups survive the save; the flag and stamps are set again.
        QVERIFY(settings.saveSettings({ group("General", { { "x", 1 } }) }));
        settings.readSettings(read);
        // "Section" comes from the damaged fixture and was hidden from the reads above. The save
        // merged "General" into the decoded content, and the new file passes its checksum, so the
        // group can be read again.
        QCOMPARE(entriesOf(read, "Section"), (QJsonObject { { "key", 7 } }));
        QVERIFY(settings.readApplicationModeIsSet());
        QCOMPARE(folder.stored("Settings.json").value("ProcessorType").toString(), kTestProcessor);
    }

    void settingsSkipNonObjectGroups()
    {
        TestFolder folder;
        // Only "Page" is an object and so a group; the number and the list are passed over without
        // spoiling the read.
        QVERIFY(StateFile::write(folder.path("Settings.json"),
            QJsonObject {
                { "Number", 5 }, { "List", QJsonArray { 1 } }, { "Page", QJsonObject { { "k", "v" } } } }));
        SettingsIOHandler settings(folder.context);
        QList<SettingsGroup> read;
        settings.readSettings(read);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].strGroupName, QStringLiteral("Page"));
        // Removes the file from disk, as the preferences handler's method of the same name does.
        settings.removeFile();
        QVERIFY(!QFile::exists(settings.filePath()));
    }
};

// File handling needs no window system, so the tests run on a QCoreApplication.
QTEST_GUILESS_MAIN(TestPreferencesSettings)
#include "test_preferences_settings.moc"
