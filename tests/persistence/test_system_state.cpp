/*
 * Checks how SystemStateIOHandler saves the settings of a list of handlers to three state files (a
 * to-do list, a sleep resume file and a retention file) and hands them back. The fake handlers
 * supply fixed records and note the calls made on them, so a test can compare the JSON on disk
 * with what a handler was asked for or given. A typical case builds a folder, the handlers and a
 * state object on that folder's context, then writes before it reads. The order of the handler
 * list matters: it sets the order of the stored sections, who is offered a section first and where
 * the retention export stops.
 */
#include "FakeHandler.h"
#include "Log.h"
#include "PersistenceTestUtil.h"
#include "SystemStateIOHandler.h"

#include <QJsonArray>
#include <QTest>

using namespace tmtest;

namespace {
// Handlers in the start-up order that matters to the state files.
struct Handlers {
    // The number is the handler's area. It comes back as the key of that area's section in the
    // file, which is what configIdsOf reads, and the imports are matched by it.
    FakeHandler live { "LiveStatusModel", 2000 };
    FakeHandler modes { "OcModel", 3000 };
    FakeHandler curve { "CurveOptimizerModel", 4000 };
    FakeHandler cores { "Cores", 5000 };

    Handlers()
    {
        // Each handler exports one record numbered one above its own area, such as 5001 for the
        // cores at 5000, so an imported record shows whose section it came from.
        for (FakeHandler* h : all())
            h->stateRecords = h->makeConfiguration("CPU - X", 2, { makeRecord(h->configId + 1, 1, 7) });
        // Live status has nothing to persist.
        live.exportStateStatus = -1;
    }
    QList<FakeHandler*> all() { return { &live, &modes, &curve, &cores }; }
    // Same members and order as all(), typed as the base pointers that the state handler takes.
    // They point into this object, so it must outlive their use.
    QList<ModelBaseHandler*> list() { return { &live, &modes, &curve, &cores }; }
};

// Takes the first key of each section object as its area number. An empty object, an element that
// is no object and a key that is no number all give 0, so a malformed section shows up in a
// comparison instead of vanishing.
QList<int> configIdsOf(const QJsonArray& array)
{
    QList<int> ids;
    for (const QJsonValue value : array)
        ids.append(value.toObject().isEmpty() ? 0 : value.toObject().constBegin().key().toInt());
    return ids;
}

// Builds a section with one record and no handler behind it. This lets a test store an area that
// none of the fakes owns, such as 9000 with record 9001.
QJsonObject section(int configId)
{
    HandlerConfiguration configuration;
    configuration.iConfigID = configId;
    configuration.listGroups.append({ "CPU - X", 2, { makeRecord(configId + 1, 1, 1) } });
    return SystemStateIOHandler::handlerConfigToJson(configuration);
}
} // namespace

class TestSystemState : public QObject {
    Q_OBJECT

private slots:
    void todoRoundTrip()
    {
        TestFolder folder;
        Handlers handlers;
        SystemStateIOHandler state(folder.context);
        // Type 1 and hardware 2 are read back further down. The last argument must reach the
        // handlers' export, which the check on stateExportFlags confirms.
        QVERIFY(state.writeTodo(handlers.list(), true, 1, 2, false));
        const QJsonObject stored = folder.stored("TodoTQ.json");
        // Area 2000 is missing because live status answers its export with -1, and such a handler
        // gets no section. The others keep the order of the list.
        QCOMPARE(configIdsOf(stored.value("TodoData").toArray()), (QList<int> { 3000, 4000, 5000 }));
        QCOMPARE(stored.value("ProcessorType").toString(), kTestProcessor);
        QCOMPARE(handlers.modes.stateExportFlags, QList<bool> { false });

        QVERIFY(state.readTodoCount());
        QCOMPARE(state.readTodoData(handlers.list()), 0);
        QCOMPARE(handlers.cores.importedState.size(), 1);
        QCOMPARE(handlers.cores.importedState[0].listGroups[0].listRecords[0].iConfigID, 5001);
        // The file holds no -5, so the 1 and 2 below can only have come from the read.
        int type = -5;
        int hardware = -5;
        QVERIFY(state.readStressTestTodo(type, hardware));
        QCOMPARE(type, 1);
        QCOMPARE(hardware, 2);
        // Reading does not delete; the caller does.
        QVERIFY(QFile::exists(state.todoFilePath()));
        state.removeTodo();
        QVERIFY(!QFile::exists(state.todoFilePath()));
    }

    void todoResults_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("count");
        QTest::newRow("no file") << QString() << -1 << false;
        QTest::newRow("failed checksum") << QStringLiteral("!bad") << 18 << false;
        QTest::newRow("TodoData no array") << QStringLiteral("object") << 20 << false;
        QTest::newRow("empty TodoData") << QStringLiteral("empty") << 21 << false;
        QTest::newRow("nobody accepts") << QStringLiteral("foreign") << 21 << true;
        QTest::newRow("one of two accepted") << QStringLiteral("mixed") << 0 << true;
    }
    void todoResults()
    {
        QFETCH(QString, content);
        QFETCH(int, result);
        QFETCH(bool, count);
        TestFolder folder;
        const QString path = folder.path("TodoTQ.json");
        // The content column is a tag that picks what to store, not the stored text. A row that
        // matches no branch leaves the folder without the file.
        if (content == "!bad")
            folder.copyFixture("bad-checksum.json", "TodoTQ.json");
        else if (content == "object")
            QVERIFY(StateFile::write(path, QJsonObject { { "TodoData", QJsonObject() } }));
        else if (content == "empty")
            QVERIFY(StateFile::write(path, QJsonObject { { "TodoData", QJsonArray() } }));
        else if (content == "foreign")
            QVERIFY(StateFile::write(path, QJsonObject { { "TodoData", QJsonArray { section(9000) } } }));
        else if (content == "mixed")
            QVERIFY(StateFile::write(
                path, QJsonObject { { "TodoData", QJsonArray { section(9000), section(5000) } } }));
        Handlers handlers;
        SystemStateIOHandler state(folder.context);
        QCOMPARE(state.readTodoData(handlers.list()), result);
        QCOMPARE(state.readTodoCount(), count);
    }

    // A state file judged as a profile is: a section grown to many records of one setting (a faulty tool, a
    // hostile hand) reaches its handler with the setting once, and a setting whose repeats disagree not at
    // all; a second section of an area is not offered. Each of the three files reads through the same walk.
    void repeatedRecordsAndSectionsAreTakenOnce_data()
    {
        QTest::addColumn<QString>("file");
        // The array has a different name in each file. The key also picks the read method in the
        // test body.
        QTest::addColumn<QString>("key");
        QTest::newRow("to-do list") << QStringLiteral("TodoTQ.json") << QStringLiteral("TodoData");
        QTest::newRow("resume file") << QStringLiteral("SleepResume.txt")
                                     << QStringLiteral("SleepResumeData");
        QTest::newRow("retention file")
            << QStringLiteral("COSystemRetention.bin") << QStringLiteral("CurrentData");
    }
    void repeatedRecordsAndSectionsAreTakenOnce()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        // The first section gets 2 * 20000 + 1 = 40001 records, and the file gets 1 + 20000
        // sections for the same area.
        constexpr int kRepeats = 20000;
        HandlerConfiguration cores;
        cores.iConfigID = 5000;
        QList<TuningRecord> records;
        for (int i = 0; i < kRepeats; ++i) {
            records << makeRecord(5011, 2, 1.25); // alike: taken once
            records << makeRecord(5007, 1, i % 2 == 0 ? 4000 : 4100); // disagreeing: not taken
        }
        records << makeRecord(5012, 2, 1.1); // given once
        cores.listGroups.append({ "CPU - X", 2, records });
        // Same area 5000, but with 5013 as its one record. If a later section got through,
        // importedState would hold more than one entry, or 5013 would appear among the ids.
        HandlerConfiguration again = cores;
        again.listGroups.first().listRecords = { makeRecord(5013, 2, 1.3) };
        QJsonArray sections { SystemStateIOHandler::handlerConfigToJson(cores) };
        for (int i = 0; i < kRepeats; ++i)
            sections.append(SystemStateIOHandler::handlerConfigToJson(again));

        TestFolder folder;
        QVERIFY(StateFile::write(folder.path(file), QJsonObject { { key, sections } }));
        Handlers handlers;
        SystemStateIOHandler state(folder.context);
        // The three reads report differently: a result code, nothing at all, and a bool. What the
        // handlers received is therefore checked in common below.
        if (key == "TodoData")
            QCOMPARE(state.readTodoData(handlers.list()), 0);
        else if (key == "SleepResumeData")
            state.readSleepResume(handlers.list());
        else
            QVERIFY(state.readCoRetention(handlers.list()));

        QCOMPARE(handlers.cores.importedState.size(), 1);
        QList<int> ids;
        for (const TuningRecord& r : handlers.cores.importedState.first().listGroups.first().listRecords)
            ids << r.iConfigID;
        // 5007 alternates between 4000 and 4100 and must be missing altogether, not taken at its
        // first or last value. 5011 and 5012 keep the order in which they first appeared.
        QCOMPARE(ids, (QList<int> { 5011, 5012 }));
        // The handlers before it were offered the one section only, not its repeats.
        QCOMPARE(handlers.modes.calls.count("importStateRecords"), 1);
    }

    // The return value and the two outputs are separate results. A null IsStressTestRequired
    // leaves both outputs at the caller's -5, even though the file holds a StressTestType of 3. A
    // true request without values sets both to 0.
    void stressRequest_data()
    {
        QTest::addColumn<QJsonObject>("todo");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("hardware");
        QTest::newRow("null request")
            << QJsonObject { { "IsStressTestRequired", QJsonValue() }, { "StressTestType", 3 } } << false
            << -5 << -5;
        // Without the member the outputs are still taken from the file.
        QTest::newRow("absent request")
            << QJsonObject { { "StressTestType", 3 }, { "StressTestHardware", 4 } } << false << 3 << 4;
        QTest::newRow("absent values") << QJsonObject { { "IsStressTestRequired", true } } << true << 0 << 0;
    }
    void stressRequest()
    {
        QFETCH(QJsonObject, todo);
        QFETCH(bool, result);
        QFETCH(int, type);
        QFETCH(int, hardware);
        TestFolder folder;
        QVERIFY(StateFile::write(folder.path("TodoTQ.json"), todo));
        int readType = -5;
        int readHardware = -5;
        QCOMPARE(SystemStateIOHandler(folder.context).readStressTestTodo(readType, readHardware), result);
        QCOMPARE(readType, type);
        QCOMPARE(readHardware, hardware);
    }

    void sleepResumeIsReadAtMostOnce()
    {
        TestFolder folder;
        Handlers handlers;
        SystemStateIOHandler state(folder.context);
        QVERIFY(state.writeSleepResume(handlers.list()));
        // The caller passes no flag here, yet the handlers see true. In the to-do round trip they
        // saw the false that was given to writeTodo.
        QCOMPARE(handlers.modes.stateExportFlags, QList<bool> { true });
        state.readSleepResume(handlers.list());
        QCOMPARE(handlers.modes.importedState.size(), 1);
        // Unlike the to-do read, this read deletes its file itself. The second read finds nothing
        // to apply, so the import count stays at 1.
        QVERIFY(!QFile::exists(state.sleepResumeFilePath()));
        state.readSleepResume(handlers.list());
        QCOMPARE(handlers.modes.importedState.size(), 1);

        // A damaged file is dropped without applying anything.
        folder.copyFixture("bad-checksum.json", "SleepResume.txt");
        state.readSleepResume(handlers.list());
        QCOMPARE(handlers.modes.importedState.size(), 1);
        QVERIFY(!QFile::exists(state.sleepResumeFilePath()));
    }

    void removeBoth()
    {
        TestFolder folder;
        Handlers handlers;
        SystemStateIOHandler state(folder.context);
        state.writeTodo(handlers.list(), false, 0, 0, true);
        state.writeSleepResume(handlers.list());
        state.removeTodoAndSleepResume();
        QVERIFY(!QFile::exists(state.todoFilePath()));
        QVERIFY(!QFile::exists(state.sleepResumeFilePath()));
    }

    // In the first write live status answers -1 and gets no section, modes gives 3000, and the
    // curve optimizer ends the walk without a section of its own, before the cores are reached.
    void retentionStopsAtTheCurveOptimizer()
    {
        TestFolder folder;
        Handlers handlers;
        SystemStateIOHandler state(folder.context);
        QVERIFY(state.writeCoRetention(handlers.list()));
        QCOMPARE(configIdsOf(folder.stored("COSystemRetention.bin").value("CurrentData").toArray()),
            QList<int> { 3000 });
        // The curve optimizer was asked (its export may have side effects) but nothing after it.
        QVERIFY(handlers.curve.calls.contains("exportStateRecords"));
        QVERIFY(!handlers.cores.calls.contains("exportStateRecords"));

        // With the curve optimizer first, the walk ends at once and modes gets no section. The
        // write still succeeds, with an empty CurrentData.
        QVERIFY(state.writeCoRetention({ &handlers.curve, &handlers.modes }));
        QCOMPARE(folder.stored("COSystemRetention.bin").value("CurrentData").toArray(), QJsonArray());
    }

    void retentionReadAndRemove()
    {
        TestFolder folder;
        Handlers handlers;
        SystemStateIOHandler state(folder.context);
        // With no file both calls report false, so a false from removeCoRetention does not have to
        // mean that a file is still there.
        QVERIFY(!state.readCoRetention(handlers.list()));
        QVERIFY(!state.removeCoRetention());

        // A file that passes its checksum but has no CurrentData still reads as true: the result
        // speaks for the file, not for sections taken. The read leaves the file in place.
        QVERIFY(StateFile::write(state.coRetentionFilePath(), QJsonObject { { "AppVersion", "1.0" } }));
        QVERIFY(state.readCoRetention(handlers.list()));
        QVERIFY(QFile::exists(state.coRetentionFilePath()));

        // A failed checksum makes the read false but does not delete the file, as the successful
        // removal after it shows. The sleep resume read, by contrast, drops a damaged file.
        folder.copyFixture("bad-checksum.json", "COSystemRetention.bin");
        QVERIFY(!state.readCoRetention(handlers.list()));
        QVERIFY(state.removeCoRetention());
        QVERIFY(!QFile::exists(state.coRetentionFilePath()));
    }

    void walksLogEachHandler()
    {
        TestFolder folder;
        Handlers handlers;
        SystemStateIOHandler state(folder.context);
        QStringList lines;
        // The sink appends to lines by reference, so lines is declared first and outlives it.
        const Log::ScopedSink sink([&lines](const QString& line) { lines.append(line); });
        state.writeTodo(handlers.list(), false, 0, 0, true);
        // The to-do write goes through the same handlers but must add no line to the log when
        // called like this.
        QCOMPARE(lines, QStringList());
        state.writeSleepResume(handlers.list());
        // Each line joins the handler's name and its export status without a space: -1 for live
        // status, 0 for the others. The closing message carries its own line break.
        QCOMPARE(lines,
            QStringList({ "Model Handler configuration name LiveStatusModel-1",
                "Model Handler configuration name OcModel0",
                "Model Handler configuration name CurveOptimizerModel0",
                "Model Handler configuration name Cores0", "File Created Successfully\n" }));
        lines.clear();
        // Every offer is logged: three sections, each offered to live status first, then to the cores.
        state.readSleepResume({ &handlers.live, &handlers.cores });
        // The file holds the sections of modes, curve and cores, while the list passed here has
        // two handlers, which makes 3 * 2 = 6 offers. Sections without a taker are offered to both
        // as well.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.last(), QStringLiteral("Model Handler configuration name Cores0"));
    }

    void retentionWriteFailureIsReported()
    {
        TestFolder folder;
        Handlers handlers;
        // A folder standing at the file's path makes the write fail, without any need to change
        // permissions.
        QDir().mkpath(folder.path("COSystemRetention.bin"));
        QVERIFY(!SystemStateIOHandler(folder.context).writeCoRetention(handlers.list()));
    }
};

// The slots run without a GUI application. The moc include has to follow because a Q_OBJECT class
// is declared in this source file itself.
QTEST_GUILESS_MAIN(TestSystemState)
#include "test_system_state.moc"
