// The automatic optimizer's store on its own: the document it writes, the processor binding of both files
// and what it deletes, unreadable files, the backup copy, and record values read into existing entries.
#include "CurveOptimizerAutomaticIOHandler.h"
#include "StateFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kThisProcessor = QStringLiteral("CPU - Rig processor");
const QString kOtherProcessor = QStringLiteral("CPU - Another processor");
// A container whose checksum does not match its body.
const QByteArray kUnreadable = "NOTE: something\r\n6162\r\n12345";

OptimizerStateRecord record(int id, int curveValue = 0)
{
    OptimizerStateRecord r;
    r.id = id;
    r.curveValueName = QStringLiteral("CurveValue");
    r.binaryIterationName = QStringLiteral("BinaryIterationProperty");
    r.otherPropertiesName = QStringLiteral("OtherProperties");
    r.curveValues = { { QStringLiteral("Core 0"), 0, curveValue }, { QStringLiteral("Core 1"), 1, 0 } };
    r.binaryIterationValues = { { QStringLiteral("Min"), 0, 0 }, { QStringLiteral("Mid"), 0, 0 },
        { QStringLiteral("Max"), 0, -30 } };
    r.otherProperties = { { QStringLiteral("MethodDerived"), QVariant(false), 3 },
        { QStringLiteral("Counter"), QVariant(0), 1 } };
    return r;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// One store per processor on one folder.
struct Stores {
    QTemporaryDir dir;
    CurveOptimizerAutomaticIOHandler mine;
    CurveOptimizerAutomaticIOHandler other;

    Stores()
    {
        mine.setup(kThisProcessor, dir.path(), QStringLiteral("AppVersion"), true);
        other.setup(kOtherProcessor, dir.path(), QStringLiteral("AppVersion"), true);
    }

    QString main() const { return mine.filePath(); }
    QString backup() const { return mine.backupFilePath(); }

    // "mine", "other", "unreadable" or "" (absent) as the main file and the backup.
    void lay(const QString& mainKind, const QString& backupKind)
    {
        QFile::remove(main());
        QFile::remove(backup());
        // The backup is written as a main file first, then moved.
        layOne(backupKind);
        if (!backupKind.isEmpty())
            QVERIFY(QFile::rename(main(), backup()));
        layOne(mainKind);
    }

    void layOne(const QString& kind)
    {
        if (kind == QLatin1String("mine"))
            QVERIFY(mine.writeFile({ record(4007) }, 4007));
        else if (kind == QLatin1String("other"))
            QVERIFY(other.writeFile({ record(4007) }, 4007));
        else if (kind == QLatin1String("unreadable"))
            writeBytes(main(), kUnreadable);
    }
};

} // namespace

class AutomaticStoreTest : public QObject {
    Q_OBJECT

private slots:
    void recordLayout()
    {
        Stores s;
        OptimizerStateRecord r = record(4008, -7);
        // A repeated name is stored once, with the last entry's value.
        r.binaryIterationValues.append({ QStringLiteral("Min"), 0, -3 });
        QVERIFY(s.mine.writeFile({ record(4007), r }, 4006));

        const QByteArray bytes = bytesOf(s.main());
        QVERIFY(bytes.startsWith(QByteArray(StateFile::kNoteLine) + "\r\n"));
        const QJsonObject document = StateFile::read(s.main()).object();
        QCOMPARE(document.value(QStringLiteral("ProcessorType")).toString(), kThisProcessor);
        QCOMPARE(document.value(QStringLiteral("AppVersion")).toString(), QStringLiteral("AppVersion"));
        const QJsonObject header = document.value(QStringLiteral("CpuCurveOptimizerHeaderData")).toObject();
        QCOMPARE(header.value(QStringLiteral("CpuCurveOptimizerMode")).toInt(), 4006);
        QCOMPARE(header.value(QStringLiteral("SystemInStockMode")), QJsonValue(false));
        const QJsonArray data = header.value(QStringLiteral("CpuCurveOptimizerData")).toArray();
        QCOMPARE(data.size(), 2);
        const QJsonObject expected = QJsonDocument::fromJson(R"({"4008": [
            {"CurveValue": {"Core 0": [-7], "Core 1": [0]}},
            {"BinaryIterationProperty": {"Min": [-3], "Mid": [0], "Max": [-30]}},
            {"OtherProperties": {"MethodDerived": [3, false], "Counter": [1, 0]}}]})")
                                         .object();
        QCOMPARE(data.at(1).toObject(), expected);

        // Both entries of the name read the one stored value.
        OptimizerStateRecord back = record(4008);
        back.binaryIterationValues.append({ QStringLiteral("Min"), 0, 0 });
        QVERIFY(s.mine.readData(back));
        QCOMPARE(back.binaryIterationValues.at(0).value, -3);
        QCOMPARE(back.binaryIterationValues.at(3).value, -3);
        QCOMPARE(back.curveValues.at(0).value, -7);
    }

    // A file of another processor goes at the first contact; a main file takes a readable backup with it.
    // Unreadable files stay.
    void processorBinding_data()
    {
        QTest::addColumn<QString>("mainKind");
        QTest::addColumn<QString>("backupKind");
        QTest::addColumn<bool>("mainValid");
        QTest::addColumn<bool>("mainStays");
        QTest::addColumn<bool>("backupStays");
        QTest::newRow("other main, my backup") << "other"
                                               << "mine" << false << false << false;
        QTest::newRow("other main, other backup") << "other"
                                                  << "other" << false << false << false;
        QTest::newRow("other main, unreadable backup") << "other"
                                                       << "unreadable" << false << false << true;
        QTest::newRow("my main, other backup") << "mine"
                                               << "other" << true << true << true;
        QTest::newRow("unreadable main, my backup") << "unreadable"
                                                    << "mine" << false << true << true;
        QTest::newRow("no main, my backup") << ""
                                            << "mine" << false << false << true;
    }

    void processorBinding()
    {
        QFETCH(QString, mainKind);
        QFETCH(QString, backupKind);
        QFETCH(bool, mainValid);
        QFETCH(bool, mainStays);
        QFETCH(bool, backupStays);
        Stores s;
        s.lay(mainKind, backupKind);
        QCOMPARE(s.mine.isFileValid(), mainValid);
        QCOMPARE(QFile::exists(s.main()), mainStays);
        QCOMPARE(QFile::exists(s.backup()), backupStays);
        // The backup's own check drops a backup of another processor, whatever the main file is.
        s.mine.isBackupValid();
        QCOMPARE(QFile::exists(s.backup()), backupStays && backupKind != QLatin1String("other"));
    }

    // A main file that fails its checksum is neither used, nor changed, nor replaced by the backup.
    void unreadableMainIsLeftAlone()
    {
        Stores s;
        s.lay(QStringLiteral("unreadable"), QStringLiteral("mine"));
        QCOMPARE(s.mine.readMode(), 0);
        QVERIFY(!s.mine.readSystemInStockMode());
        QVERIFY(!s.mine.writeMode(4007));
        QVERIFY(!s.mine.writeSystemInStockMode(true));
        QVERIFY(!s.mine.writeData(record(4007)));
        OptimizerStateRecord r = record(4007, -5);
        QVERIFY(!s.mine.readData(r));
        QCOMPARE(r.curveValues.at(0).value, -5);
        QVERIFY(!s.mine.isModeStored());
        QVERIFY(!s.mine.restoreFromBackup());
        QVERIFY(!s.mine.createBackup());
        QCOMPARE(bytesOf(s.main()), kUnreadable);
    }

    void backupCopies()
    {
        Stores s;
        // An unreadable backup is replaced by the next copy.
        s.lay(QStringLiteral("mine"), QStringLiteral("unreadable"));
        QVERIFY(s.mine.createBackup());
        QCOMPARE(bytesOf(s.backup()), bytesOf(s.main()));
        QVERIFY(s.mine.isModeStored());

        // The backup comes back over the main file.
        QVERIFY(s.mine.writeMode(4006));
        QCOMPARE(s.mine.readMode(), 4006);
        QVERIFY(s.mine.restoreFromBackup());
        QCOMPARE(s.mine.readMode(), 4007);

        QVERIFY(s.mine.removeBackupFile());
        QVERIFY(!QFile::exists(s.backup()));
        QVERIFY(!s.mine.removeBackupFile());
        QVERIFY(!s.mine.restoreFromBackup());

        // No main file: nothing to copy.
        s.mine.removeFileIfExists();
        QVERIFY(!s.mine.createBackup());
        QVERIFY(!QFile::exists(s.backup()));
    }

    void writeAndReadRecords()
    {
        Stores s;
        QVERIFY(s.mine.writeFile({ record(4007), record(4009) }, 4006));
        const QByteArray before = bytesOf(s.main());
        QVERIFY(!s.mine.writeData(record(4008)));
        QCOMPARE(bytesOf(s.main()), before);

        OptimizerStateRecord changed = record(4009, -12);
        changed.otherProperties[0].value = true;
        changed.otherProperties[1].value = 4;
        QVERIFY(s.mine.writeData(changed));
        QVERIFY(s.mine.writeSystemInStockMode(true));
        QVERIFY(s.mine.writeMode(4009));
        QVERIFY(s.mine.readSystemInStockMode());
        QCOMPARE(s.mine.readMode(), 4009);

        // Values go into the entries the record has; an entry the file lacks keeps its value, a name the
        // record lacks is ignored.
        OptimizerStateRecord back = record(4009);
        back.curveValues.append({ QStringLiteral("Core 2"), 2, -9 });
        back.otherProperties.removeLast();
        QVERIFY(s.mine.readData(back));
        QCOMPARE(back.curveValues.at(0).value, -12);
        QCOMPARE(back.curveValues.at(2).value, -9);
        QCOMPARE(back.otherProperties.size(), 1);
        QCOMPARE(back.otherProperties.at(0).value, QVariant(true));
        QCOMPARE(back.otherProperties.at(0).typeTag, 3);

        OptimizerStateRecord untouched = record(4007);
        QVERIFY(s.mine.readData(untouched));
        QCOMPARE(untouched.curveValues.at(0).value, 0);
        OptimizerStateRecord absent = record(4008);
        QVERIFY(!s.mine.readData(absent));
    }

    // Within a batch the writes change what the store reads at once and reach the disk as one, at a flush
    // (before a backup) or at the batch's end; a store removed meanwhile writes nothing back.
    void batchedWrites()
    {
        Stores s;
        QVERIFY(s.mine.writeFile({ record(4007), record(4009) }, 4006));
        const QByteArray before = bytesOf(s.main());
        {
            CurveOptimizerAutomaticIOHandler::Batch batch(s.mine);
            QVERIFY(s.mine.writeData(record(4009, -7)));
            QVERIFY(s.mine.writeMode(4009));
            QVERIFY(s.mine.writeSystemInStockMode(true));
            QCOMPARE(bytesOf(s.main()), before);
            QCOMPARE(s.mine.readMode(), 4009);
            QVERIFY(s.mine.readSystemInStockMode());
            OptimizerStateRecord read = record(4009);
            QVERIFY(s.mine.readData(read));
            QCOMPARE(read.curveValues.at(0).value, -7);
            // A fresh reader of the folder still finds the state before the batch.
            CurveOptimizerAutomaticIOHandler reader;
            reader.setup(kThisProcessor, s.dir.path(), QStringLiteral("AppVersion"), true);
            QCOMPARE(reader.readMode(), 4006);

            // The backup copies the batch's state: it is written first.
            QVERIFY(s.mine.createBackup());
            QCOMPARE(reader.readMode(), 4009);
            QCOMPARE(bytesOf(s.backup()), bytesOf(s.main()));

            QVERIFY(s.mine.writeMode(4007));
            QCOMPARE(reader.readMode(), 4009);
        }
        CurveOptimizerAutomaticIOHandler reader;
        reader.setup(kThisProcessor, s.dir.path(), QStringLiteral("AppVersion"), true);
        QCOMPARE(reader.readMode(), 4007);
        QVERIFY(reader.readSystemInStockMode());

        {
            CurveOptimizerAutomaticIOHandler::Batch batch(s.mine);
            QVERIFY(s.mine.writeMode(4008));
            s.mine.removeFileIfExists();
        }
        QVERIFY(!QFile::exists(s.main()));
        QCOMPARE(s.mine.readMode(), 0);
    }

    void plainForm()
    {
        QTemporaryDir dir;
        CurveOptimizerAutomaticIOHandler store;
        store.setup(kThisProcessor, dir.path(), QStringLiteral("AppVersion"), false);
        QVERIFY(store.writeFile({ record(4007) }, 4007));
        const QByteArray bytes = bytesOf(store.filePath());
        QVERIFY(bytes.startsWith("{\n"));
        QVERIFY(QJsonDocument::fromJson(bytes).isObject());
        QCOMPARE(store.readMode(), 4007);
        writeBytes(store.filePath(), QByteArray());
        QCOMPARE(store.readMode(), 0);
        QVERIFY(QFile::exists(store.filePath()));
    }
};

QTEST_GUILESS_MAIN(AutomaticStoreTest)
#include "test_automatic_store.moc"
