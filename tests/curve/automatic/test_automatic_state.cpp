// The optimizer's state: what initialise builds and resumes from the store, its results, the accessors and
// the resets the handler calls.
#include "OptimizerRig.h"
#include "StateFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QTest>

using namespace tmtest;

namespace {

// One die with two cores, the shape that fresh-store-1x2.json was recorded for; documentLayout
// compares the whole document, so a change here needs a new fixture.
OptimizerRig::Topology smallTopology()
{
    return { 1, 2, false, {}, {} };
}

// Gives an empty object when the fixture can't be opened, so the comparison with the written store
// fails instead of passing unnoticed. TM_AUTOMATIC_FIXTURES has to expand to a string literal, as
// it is joined to the "/" by the preprocessor's neighbour rule.
QJsonObject readFixture(const QString& name)
{
    QFile file(QStringLiteral(TM_AUTOMATIC_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString mainFile(const OptimizerRig& rig)
{
    return rig.folder() + QStringLiteral("/configEx.bin");
}

QString backupFile(const OptimizerRig& rig)
{
    return rig.folder() + QStringLiteral("/configExBkup.bin");
}

// Overwrites a store with bytes that do not read back as a store, while the file itself still
// exists. A failing QVERIFY returns from this helper alone; the calling test is marked as failed
// but runs on.
void corrupt(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("NOTE\r\n6162\r\n1");
}

} // namespace

// Most tests here follow one path: build a rig, initialise, change the optimizer through its
// setters, and then either read the accessors or call makeOptimizer and initialise again. The
// second way shows what reached the store, since the new optimizer shares only the folder with the
// old one. Each test builds its own rig, so no state passes from one test or data row to the next.
class AutomaticStateTest : public QObject {
    Q_OBJECT

private slots:
    void freshStoreInAnEmptyFolder()
    {
        OptimizerRig rig;
        rig.start();
        QCOMPARE(rig.initialize(), 0);
        const QJsonObject header = rig.readStoreFile(QStringLiteral("configEx.bin"))
                                       .value(QStringLiteral("CpuCurveOptimizerHeaderData"))
                                       .toObject();
        QCOMPARE(header.value(QStringLiteral("CpuCurveOptimizerMode")).toInt(), kNone);
        // Compared as a QJsonValue, not through toBool(): a missing key would also turn into false
        // there and the check would pass without the field.
        QCOMPARE(header.value(QStringLiteral("SystemInStockMode")), QJsonValue(false));
        // The path goes through the first record (4007), whose second section holds the search
        // limits. A step that finds nothing gives an undefined value, so a changed layout fails
        // the comparison below instead of crashing.
        const QJsonValue maxValue = header.value(QStringLiteral("CpuCurveOptimizerData"))[0][QStringLiteral(
            "4007")][1][QStringLiteral("BinaryIterationProperty")][QStringLiteral("AllCoresBinaryMaxValue")];
        // Numbers in this section are stored as arrays of one element, hence [-50] and not -50.
        QCOMPARE(maxValue, QJsonValue(QJsonArray { -50 }));
        QCOMPARE(rig.optimizer().getIterations(), 6);
        QCOMPARE(rig.optimizer().getCurrentMethod(), kNone);
        // With no method current there is no next step to take: the call returns false and emits
        // nothing.
        QVERIFY(!rig.optimizer().processCurveOptimizerOptimizationNextStep());
        QVERIFY(rig.signalLog.isEmpty());
    }

    void documentLayout()
    {
        OptimizerRig rig(smallTopology());
        rig.start();
        QCOMPARE(rig.initialize(), 0);
        QCOMPARE(rig.readStoreFile(QStringLiteral("configEx.bin")),
            readFixture(QStringLiteral("fresh-store-1x2.json")));
    }

    // How initialise ends for each kind of store it finds, and what a resumed run takes up.
    void initializeResults_data()
    {
        // The rows expect 0 when there is no run to take up, 1 when one is resumed, 2 for an
        // invalid configuration and 4 when Stress is missing. The limits tell where the values
        // came from: -30 and 45 are the recorded run's, -50 and 30 are what the optimizer uses
        // without one.
        QTest::addColumn<QString>("store");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("maxOffset");
        QTest::addColumn<int>("duration");
        QTest::newRow("run recorded") << "run" << 1 << -30 << 45;
        QTest::newRow("another processor's run") << "foreign" << 0 << -50 << 30;
        QTest::newRow("run only in the backup") << "backup" << 1 << -30 << 45;
        QTest::newRow("no run in the backup either") << "idle backup" << 0 << -50 << 30;
        QTest::newRow("unreadable main, run in the backup") << "unreadable main" << 1 << -30 << 45;
        QTest::newRow("unreadable main alone") << "unreadable alone" << 0 << -50 << 30;
        // The run itself is still resumed; its zero limits are replaced by -50 and 30 for the
        // optimizer, while the record keeps its zero.
        QTest::newRow("run without maximum or duration") << "lost limits" << 1 << -50 << 30;
        QTest::newRow("invalid configuration, run recorded") << "invalid" << 2 << -50 << 30;
        QTest::newRow("no Stress, run recorded") << "no stress" << 4 << -30 << 45;
    }

    void initializeResults()
    {
        QFETCH(QString, store);
        QFETCH(int, result);
        QFETCH(int, maxOffset);
        QFETCH(int, duration);
        OptimizerRig rig(smallTopology());
        rig.start();
        QCOMPARE(rig.initialize(), 0);
        CurveOptimizerAutomatic& o = rig.optimizer();
        // The values differ from the defaults and the die index from zero, so a resumed run can't
        // be mistaken for a fresh state.
        prepareRun(o, kPerDie, -30, 45);
        o.setPrecisionLogicalDieIndexApplied(1);
        QVERIFY(o.saveRecord());
        QVERIFY(o.storeSystemInStockMode(true));
        // Taken before the store is altered for the row; the invalid configuration must leave
        // exactly this content behind.
        const QByteArray recorded = StateFile::compose(rig.readStoreFile(QStringLiteral("configEx.bin")));

        if (store == QLatin1String("foreign")) {
            // The foreign file names a run in progress, so a result of 0 can only come from the
            // processor name, not from an idle mode.
            CurveOptimizerAutomaticIOHandler other;
            other.setup(QStringLiteral("CPU - Another processor"), rig.folder(), QString(), true);
            QVERIFY(other.writeFile({}, kPerDie));
        } else if (store == QLatin1String("backup") || store == QLatin1String("idle backup")
            || store == QLatin1String("unreadable main")) {
            // Must come before the copy, so that the backup holds the records but no current run.
            if (store == QLatin1String("idle backup"))
                o.storeMode(kNone);
            QVERIFY(rig.store().createBackup());
            // The main file is rebuilt from nothing, as after it no longer read back.
            QVERIFY(rig.store().writeFile({}, kNone));
            if (store == QLatin1String("unreadable main"))
                corrupt(mainFile(rig));
        } else if (store == QLatin1String("unreadable alone")) {
            corrupt(mainFile(rig));
        } else if (store == QLatin1String("lost limits")) {
            // Zero stands for a limit that was not kept. The save is needed because the next
            // optimizer sees the store, not these members.
            o.setOptimizationMaxOffset(kPerDie, 0);
            o.setOptimizationDuration(kPerDie, 0);
            QVERIFY(o.saveRecord());
        } else if (store == QLatin1String("invalid")) {
            // 4007 appears twice and 4008 is absent, which makes the method list invalid.
            rig.config.methodIds = { 4006, 4007, 4007, 4009 };
        } else if (store == QLatin1String("no stress")) {
            QVERIFY(QFile::remove(rig.folder() + QStringLiteral("/Stress")));
        }

        // From here on the state has to come from the folder. The config is passed directly, since
        // the invalid row has changed it.
        rig.makeOptimizer();
        CurveOptimizerAutomatic& resumed = rig.optimizer();
        QCOMPARE(resumed.initialize(rig.config), result);
        QCOMPARE(resumed.getMaxOffset(), maxOffset);
        QCOMPARE(resumed.getDuration(), duration);
        if (result == 1) {
            QCOMPARE(resumed.getCurrentMethod(), kPerDie);
            // The records are the run's, not the rebuilt file's zeros.
            QCOMPARE(resumed.getPrecisionLogicalDieIndexApplied(), 1);
            QCOMPARE(
                resumed.getOptimizationMaxOffset(kPerDie), store == QLatin1String("lost limits") ? 0 : -30);
        } else if (result != 4) {
            QCOMPARE(resumed.getCurrentMethod(), kNone);
        }
        if (result == 2) {
            QVERIFY(resumed.getStateRecords().isEmpty());
            // Both sides are composed from parsed documents, so this compares content: the refused
            // configuration has neither rebuilt nor updated the store.
            QCOMPARE(StateFile::compose(rig.readStoreFile(QStringLiteral("configEx.bin"))), recorded);
        } else {
            // The main file reads back: a foreign or unreadable one has been replaced.
            QVERIFY(rig.store().isFileValid());
        }
        if (store == QLatin1String("foreign"))
            QCOMPARE(rig.store().readMode(), kNone);
    }

    void iterationsFollowTheMaximum()
    {
        OptimizerRig rig(smallTopology());
        rig.start();
        rig.initialize();
        CurveOptimizerAutomatic& o = rig.optimizer();
        // Setting a method's maximum also moves the optimizer's own maximum and the iteration
        // count: 4 for -20, against 6 for the initial -50 and 5 for -30.
        o.setOptimizationMaxOffset(kAllCores, -20);
        QCOMPARE(o.getIterations(), 4);
        QCOMPARE(o.getMaxOffset(), -20);
        QCOMPARE(o.getOptimizationMaxOffset(kAllCores), -20);
        o.setOptimizationDuration(kPerCore, 12);
        QCOMPARE(o.getDuration(), 12);
        QCOMPARE(o.getOptimizationDuration(kPerCore), 12);
        // The duration went into the Per Core record only; the other method's record is untouched
        // although getDuration() now gives 12.
        QCOMPARE(o.getOptimizationDuration(kAllCores), 0);
        // An unknown method has no record: nothing is read or set, but the members follow.
        o.setOptimizationDuration(4005, 7);
        QCOMPARE(o.getOptimizationDuration(4005), 0);
        QCOMPARE(o.getDuration(), 7);
        QVERIFY(!o.getMethodDerived(4006));
    }

    // All Cores keeps its iteration count twice; a setter writes both, a getter reads the last.
    void repeatedKeys()
    {
        OptimizerRig rig(smallTopology());
        rig.start();
        rig.initialize();
        CurveOptimizerAutomatic& o = rig.optimizer();
        o.resetDerivedValues(kAllCores);
        o.setCurrentBinaryIteration(3);
        QList<int> counts;
        // Walks the entries themselves, because a getter reads just the last one and would hide a
        // first entry left at its old value.
        for (const StatePropertyEntry& entry : o.getStateRecords().at(0).otherProperties) {
            if (entry.name == QLatin1String("CurrentBinaryIteration"))
                counts << entry.value.toInt();
        }
        // The list also fixes the number of entries: losing one of the pair would give { 3 } and
        // fail.
        QCOMPARE(counts, (QList<int> { 3, 3 }));
    }

    void partialRuns_data()
    {
        // The state column is a set of words that partialRuns acts on. "value" and "derived" are
        // looked for inside the text and can be combined, while "physical" and "logical" must be
        // the whole text.
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("partial");
        QTest::newRow("all cores, fresh") << kAllCores << "" << false;
        QTest::newRow("all cores, a value") << kAllCores << "value" << true;
        // The derived flag outweighs the value left by the run: a finished method is not partial.
        QTest::newRow("all cores, derived") << kAllCores << "value derived" << false;
        QTest::newRow("per die, second die") << kPerDie << "physical" << true;
        QTest::newRow("per die, moved once") << kPerDie << "logical" << true;
        QTest::newRow("per core, second core") << kPerCore << "physical" << true;
        QTest::newRow("per core, fresh") << kPerCore << "" << false;
        // The value is left in All Cores, so the row shows that an unknown id does not pick up
        // another method's progress.
        QTest::newRow("unknown method") << 4005 << "value" << false;
    }

    void partialRuns()
    {
        QFETCH(int, method);
        QFETCH(QString, state);
        QFETCH(bool, partial);
        OptimizerRig rig({ 2, 2, false, {}, {} });
        rig.start();
        rig.initialize();
        CurveOptimizerAutomatic& o = rig.optimizer();
        o.resetDerivedValues(method);
        if (state.contains(QLatin1String("value"))) {
            // Ended on candidate -4 of the first target: its run did not start.
            const int run = method == 4005 ? kAllCores : method;
            // Refusing the launch stops the run right after its first candidate is set. With a
            // maximum of -8 that is -4, halfway from 0, and it stays behind as the trace of a
            // partial run.
            rig.onLaunch = [](int, const StressRequest&) { return LaunchAction::Refuse; };
            prepareRun(o, run, -8, 30);
            QVERIFY(!o.startOptimization(run));
        }
        if (state.contains(QLatin1String("derived")))
            o.setMethodDerived(method, true);
        // Sets both indices, so the same word serves the Per Die and the Per Core row.
        if (state == QLatin1String("physical")) {
            o.setPrecisionPhysicalDieIndexApplied(1);
            o.setPrecisionPhysicalCoreIndexApplied(1);
        }
        if (state == QLatin1String("logical"))
            o.setPrecisionLogicalDieIndexApplied(1);
        QCOMPARE(o.isMethodPartiallyOptimized(method), partial);
    }

    void perDieResetStartsFromTheFirstDie()
    {
        OptimizerRig rig({ 2, 2, false, {}, {} });
        rig.start();
        rig.initialize();
        CurveOptimizerAutomatic& o = rig.optimizer();
        o.resetDerivedValues(kPerDie);
        o.setPrecisionPhysicalDieIndexApplied(1);
        o.setPrecisionLogicalDieIndexApplied(1);
        // Puts the second die into the store, so that a reset which cleared only the members would
        // be found out after the optimizer is rebuilt below.
        QVERIFY(o.saveRecord());
        o.resetDerivedValues(kPerDie);
        QCOMPARE(o.getPrecisionPhysicalDieIndexApplied(), 0);
        QCOMPARE(o.getPrecisionLogicalDieIndexApplied(), 0);
        QVERIFY(!o.isMethodPartiallyOptimized(kPerDie));
        // And so does the store.
        rig.makeOptimizer();
        QCOMPARE(rig.initialize(), 0);
        QCOMPARE(rig.optimizer().getPrecisionLogicalDieIndexApplied(), 0);
    }

    // The handler writes the maximum of the method it prepares, whatever run is current.
    void binaryMaximumOfTheMethod()
    {
        OptimizerRig rig(smallTopology());
        rig.start();
        rig.initialize();
        // No saveRecord() follows, so the value read after the rebuild shows that this setter
        // writes to the store by itself.
        rig.optimizer().setBinaryMaxValue(kPerCore, -30);
        QCOMPARE(rig.optimizer().getMaxOffset(), -30);
        QCOMPARE(rig.optimizer().getIterations(), 5);
        rig.makeOptimizer();
        rig.initialize();
        // Record 2 is Per Core and record 0 is All Cores; entry 2 of the limits is the maximum.
        // The -50 shows that only the named method changed.
        QCOMPARE(rig.optimizer().getStateRecords().at(2).binaryIterationValues.at(2).value, -30);
        QCOMPARE(rig.optimizer().getStateRecords().at(0).binaryIterationValues.at(2).value, -50);
    }

    // A factory reset leaves nothing to resume: the store and its backup both go.
    void removeStoreTakesTheBackup()
    {
        OptimizerRig rig(smallTopology());
        rig.start();
        rig.initialize();
        prepareRun(rig.optimizer(), kPerCore, -8, 30);
        // A run found only in the backup is resumed with result 1, so a backup left behind would
        // bring the run back after the reset.
        QVERIFY(rig.store().createBackup());
        rig.optimizer().removeStore();
        QVERIFY(!QFile::exists(mainFile(rig)));
        QVERIFY(!QFile::exists(backupFile(rig)));
        rig.makeOptimizer();
        QCOMPARE(rig.initialize(), 0);
    }

    // The handler connects to these by position; their order is part of the interface.
    void signalsAndSlotsInOrder()
    {
        const QMetaObject& meta = CurveOptimizerAutomatic::staticMetaObject;
        QStringList methods;
        // Starts at methodOffset() to skip what QObject declares. moc lists signals before slots,
        // each in declaration order, and adds an extra entry for a defaulted parameter, so that
        // too would shift the positions.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            methods << QString::fromLatin1(meta.method(i).methodSignature());
        QCOMPARE(methods,
            (QStringList { QStringLiteral("signalAutomaticOptimizationStatus(int,bool)"),
                QStringLiteral("signalAutomaticOptimizationEstimatedTime(int)"),
                QStringLiteral("signalAutomaticOptimizationPercentageCompleted(int)"),
                QStringLiteral("signalAutomaticOptimizationCompleted(int)"),
                QStringLiteral("handleStressTestAllThreadsFinished(int,QProcess::ExitStatus)"),
                QStringLiteral("handleStressTestPerThreadFinished(int,QProcess::ExitStatus)") }));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(AutomaticStateTest)
#include "test_automatic_state.moc"
