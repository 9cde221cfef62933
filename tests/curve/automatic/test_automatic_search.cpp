// The search on small machines with the real Stress program: the binary search's candidates as the hardware
// saw them, the threads each run covers, failures of runs, starts and writes, the final check, stops and the
// progress it reports.
#include "OptimizerRig.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace tmtest;

Q_DECLARE_METATYPE(OptimizerRig::Topology)

namespace {

// 1 CCD of 4 core slots, slot 1 fused off, SMT: three cores whose Stress threads are 0-1, 2-3 and 4-5.
OptimizerRig::Topology holeTopology()
{
    return { 1, 4, true, { 0b1101 }, { -3, -6, -4 } };
}

OptimizerRig::Topology stableTopology()
{
    return { 1, 2, false, {}, {} };
}

// Every negative offset makes a core unstable.
OptimizerRig::Topology fragileTopology()
{
    return { 1, 2, false, {}, { 0, 0 } };
}

QJsonObject header(const OptimizerRig& rig)
{
    return rig.readStoreFile(QStringLiteral("configEx.bin"))
        .value(QStringLiteral("CpuCurveOptimizerHeaderData"))
        .toObject();
}

int storedMode(const OptimizerRig& rig)
{
    return header(rig).value(QStringLiteral("CpuCurveOptimizerMode")).toInt();
}

QList<int> threads(const QList<StressRequest>& requests)
{
    QList<int> result;
    for (const StressRequest& request : requests)
        result << request.thread;
    return result;
}

bool allZero(const QList<int>& offsets)
{
    return std::all_of(offsets.begin(), offsets.end(), [](int v) { return v == 0; });
}

} // namespace

class AutomaticSearchTest : public QObject {
    Q_OBJECT

private slots:
    void binarySearch_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<OptimizerRig::Topology>("topology");
        QTest::addColumn<int>("maxOffset");
        QTest::addColumn<QList<int>>("candidates");
        QTest::addColumn<int>("found");
        QTest::newRow("all cores, every run passes")
            << kAllCores << stableTopology() << -30 << QList<int> { -15, -23, -27, -29, -30 } << -30;
        QTest::newRow("per core, every run passes")
            << kPerCore << stableTopology() << -30 << QList<int> { -15, -23, -27, -29, -30 } << -30;
        QTest::newRow("maximum -1, passes") << kAllCores << stableTopology() << -1 << QList<int> { -1 } << -1;
        QTest::newRow("maximum -1, fails") << kAllCores << fragileTopology() << -1 << QList<int> { -1 } << 0;
        QTest::newRow("per die, every run fails")
            << kPerDie << fragileTopology() << -4 << QList<int> { -2, -1 } << 0;
    }

    void binarySearch()
    {
        QFETCH(int, method);
        QFETCH(OptimizerRig::Topology, topology);
        QFETCH(int, maxOffset);
        QFETCH(QList<int>, candidates);
        QFETCH(int, found);

        OptimizerRig rig(topology);
        rig.start();
        QCOMPARE(rig.initialize(), 0);
        QVERIFY(rig.prepareAndStart(method, maxOffset));
        QVERIFY(rig.waitForEnd());
        QCOMPARE(rig.signalLog.last(), QStringLiteral("completed %1").arg(method));
        QCOMPARE(rig.found(method).value(0), found);

        // The first target's candidates, each written on a processor cleared just before.
        const QStringList writes = rig.curveWrites();
        const QString operation = method == kAllCores ? QStringLiteral("SetCurveOptimizerAllCores ")
            : method == kPerDie                       ? QStringLiteral("SetCurveOptimizerPerCcd 0,")
                                                      : QStringLiteral("SetCurveOptimizerPerCore 0,0,");
        QList<int> seen;
        for (qsizetype i = 0; i < writes.size(); ++i) {
            if (!writes[i].startsWith(operation) || writes[i] == operation + QLatin1Char('0'))
                continue;
            seen << writes[i].mid(operation.size()).toInt();
            if (seen.size() <= candidates.size())
                QCOMPARE(writes.value(i - 1), QStringLiteral("SetCurveOptimizerAllCores 0"));
        }
        QCOMPARE(seen.mid(0, candidates.size()), candidates);
        QVERIFY(allZero(rig.offsetsInForce()));
    }

    void maximumZeroSearchesNothing()
    {
        OptimizerRig rig(stableTopology());
        rig.start();
        QCOMPARE(rig.initialize(), 0);
        QVERIFY(!rig.prepareAndStart(kAllCores, 0));
        QVERIFY(rig.curveWrites().isEmpty());
        QVERIFY(rig.requests.isEmpty());
        QVERIFY(rig.signalLog.isEmpty());
        // Nothing was started, so nothing is resumed at the next start either.
        QCOMPARE(storedMode(rig), kNone);
        rig.makeOptimizer();
        QCOMPARE(rig.initialize(), 0);
    }

    void iterations_data()
    {
        QTest::addColumn<int>("maxOffset");
        QTest::addColumn<int>("iterations");
        QTest::newRow("-30") << -30 << 5; // log2 30 = 4.91
        QTest::newRow("-20") << -20 << 4;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("-50") << -50 << 6;
    }

    void iterations()
    {
        QFETCH(int, maxOffset);
        QFETCH(int, iterations);
        OptimizerRig rig(stableTopology());
        rig.start();
        rig.initialize();
        rig.optimizer().setMaxOffset(maxOffset);
        QCOMPARE(rig.optimizer().getIterations(), iterations);
        // A maximum of 0 has no logarithm: the count stays.
        rig.optimizer().setOptimizationMaxOffset(kAllCores, 0);
        QCOMPARE(rig.optimizer().getIterations(), iterations);
        QCOMPARE(rig.optimizer().getMaxOffset(), 0);
    }

    // Stress numbers logical processors by the core's place among the present cores, so with a fused-off
    // slot the runs of slot 3 are threads 4 and 5.
    void runsCoverTheTargetsThreads_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QList<int>>("sweep");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("all cores") << kAllCores << QList<int> { -1, 0, 1, 2, 3, 4, 5 } << QList<int> { -2 };
        QTest::newRow("per die") << kPerDie << QList<int> { -1, 0, 1, 2, 3, 4, 5 } << QList<int> { -2 };
        QTest::newRow("per core") << kPerCore << QList<int> { -1, 0, 1, -1, 2, 3, -1, 4, 5 }
                                  << QList<int> { -2, 0, -2, -2 };
    }

    void runsCoverTheTargetsThreads()
    {
        QFETCH(int, method);
        QFETCH(QList<int>, sweep);
        QFETCH(QList<int>, found);
        OptimizerRig rig(holeTopology());
        rig.start();
        QCOMPARE(rig.initialize(), 0);
        QVERIFY(rig.prepareAndStart(method, -2));
        QVERIFY(rig.waitForEnd());
        QCOMPARE(rig.found(method), found);
        // Maximum -2: candidate -1 then -2, both passing on every target; Per Core: one sweep per target.
        QList<int> expected;
        if (method == kPerCore) {
            for (int target = 0; target < 3; ++target)
                for (int candidate = 0; candidate < 2; ++candidate)
                    expected << sweep.mid(target * 3, 3);
        } else {
            expected << sweep << sweep;
        }
        // The final check sweeps every thread once more.
        if (method != kAllCores)
            expected << QList<int> { -1, 0, 1, 2, 3, 4, 5 };
        QCOMPARE(threads(rig.requests), expected);
    }

    // The all-thread run passes, a single-thread run fails: the candidate failed.
    void singleThreadFailureFailsTheCandidate()
    {
        OptimizerRig rig(stableTopology());
        rig.start();
        rig.initialize();
        rig.onLaunch = [](int launch, const StressRequest&) {
            return launch == 2 ? LaunchAction::Fail : LaunchAction::Pass;
        };
        QVERIFY(rig.prepareAndStart(kAllCores, -8));
        QVERIFY(rig.waitForEnd());
        // -4 failed on thread 0, so the search goes on above it.
        QCOMPARE(rig.candidates("SetCurveOptimizerAllCores"), (QList<int> { -4, -1, -2, -3 }));
        QCOMPARE(rig.found(kAllCores), QList<int> { -3 });
    }

    // A run that does not start ends the run as a stop would: no offset left in force, no run claimed
    // as going on, the candidate kept so that "Continue" takes it up again.
    void startFailureEndsTheRun_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("refusedLaunch");
        QTest::newRow("first all-thread run") << kPerCore << 1;
        QTest::newRow("single-thread run") << kPerCore << 2;
        QTest::newRow("later all-thread run") << kAllCores << 8;
        QTest::newRow("final check") << kPerDie << 15;
    }

    void startFailureEndsTheRun()
    {
        QFETCH(int, method);
        QFETCH(int, refusedLaunch);
        OptimizerRig rig(holeTopology());
        rig.start();
        rig.initialize();
        rig.onLaunch = [&](int launch, const StressRequest&) {
            return launch == refusedLaunch ? LaunchAction::Refuse : LaunchAction::Pass;
        };
        const bool started = rig.prepareAndStart(method, -2);
        QCOMPARE(started, refusedLaunch != 1);
        QVERIFY(rig.waitForEnd());
        QCOMPARE(rig.signalLog.last(), QStringLiteral("status %1 0").arg(method));
        QCOMPARE(rig.signalLog.contains(QStringLiteral("status %1 1").arg(method)), started);
        QCOMPARE(rig.requests.size(), refusedLaunch);
        QVERIFY(allZero(rig.offsetsInForce()));
        QCOMPARE(storedMode(rig), kNone);
        QCOMPARE(rig.optimizer().getCurrentMethod(), kNone);
        QVERIFY(rig.optimizer().isMethodPartiallyOptimized(method));

        // With no run recorded, the next step does nothing and says nothing.
        rig.signalLog.clear();
        QVERIFY(!rig.optimizer().processCurveOptimizerOptimizationNextStep());
        QVERIFY(rig.signalLog.isEmpty());

        // Continue takes the run up and ends where an unbroken run ends.
        rig.onLaunch = {};
        rig.ended = false;
        rig.optimizer().resetProgress(method);
        QVERIFY(rig.optimizer().continueOptimization(method));
        QVERIFY(rig.waitForEnd());
        QCOMPARE(rig.signalLog.last(), QStringLiteral("completed %1").arg(method));
        QCOMPARE(rig.found(method), method == kPerCore ? (QList<int> { -2, 0, -2, -2 }) : QList<int> { -2 });
    }

    // The hardware refuses the candidate: Stress would judge the processor without it, so no run starts.
    void refusedCandidateWriteEndsTheRun()
    {
        OptimizerRig rig(holeTopology());
        rig.start();
        rig.initialize();
        rig.hardware().record().setOperationStatus("SetCurveOptimizerPerCore", 5);
        QVERIFY(!rig.prepareAndStart(kPerCore, -4));
        QVERIFY(rig.requests.isEmpty());
        QCOMPARE(rig.signalLog, QStringList { QStringLiteral("status 4009 0") });
        QCOMPARE(storedMode(rig), kNone);
    }

    // The final check keeps failing; once every found offset is -1 or 0 there is nothing left to relax, and
    // the run ends as interrupted instead of checking for ever.
    void finalCheckWithNothingToRelaxEnds()
    {
        OptimizerRig rig({ 1, 2, false, {}, { -3, -2 } });
        rig.start();
        rig.initialize();
        CurveOptimizerAutomatic& o = rig.optimizer();
        rig.onLaunch = [&](int, const StressRequest&) {
            return o.getPrecisionPhysicalCoreIndexApplied() >= 2 ? LaunchAction::Fail : LaunchAction::Pass;
        };
        QVERIFY(rig.prepareAndStart(kPerCore, -4));
        QVERIFY(rig.waitForEnd());
        QCOMPARE(rig.signalLog.last(), QStringLiteral("status 4009 0"));
        // Found -3 and -2, relaxed to -2, -1, then to -1, -1.
        QCOMPARE(rig.values(o.getStateRecords().at(2).curveValues), (QList<int> { -1, -1 }));
        QVERIFY(!o.getMethodDerived(kPerCore));
        QVERIFY(o.isMethodPartiallyOptimized(kPerCore));
        QCOMPARE(storedMode(rig), kNone);
        QVERIFY(allZero(rig.offsetsInForce()));
        const qsizetype launches = rig.requests.size();
        QTest::qWait(100);
        QCOMPARE(rig.requests.size(), launches);
    }

    // A stop during a single-thread run kills the run, stores the candidate under test as the core's value,
    // and the killed process's late end changes nothing.
    void stopDuringSingleThreadRun()
    {
        OptimizerRig rig(holeTopology());
        rig.start();
        rig.initialize();
        CurveOptimizerAutomatic& o = rig.optimizer();
        rig.onLaunch = [&](int launch, const StressRequest&) {
            // Launch 5: core 0's second candidate (-3), its first thread.
            if (launch != 5)
                return LaunchAction::Pass;
            QTimer::singleShot(100, &o, [&o] { o.stopOptimization(); });
            return LaunchAction::Long;
        };
        QVERIFY(rig.prepareAndStart(kPerCore, -4));
        QVERIFY(rig.waitForEnd());
        QCOMPARE(rig.requests.size(), 5);
        // Both of the optimizer's processes are down, and the long run is gone.
        QVERIFY(rig.requests.at(0).process != rig.requests.at(4).process);
        QCOMPARE(rig.requests.at(0).process->state(), QProcess::NotRunning);
        QCOMPARE(rig.requests.at(4).process->state(), QProcess::NotRunning);
        QVERIFY(rig.requests.at(4).pid > 0);
        QCOMPARE(::kill(pid_t(rig.requests.at(4).pid), 0), -1);
        QCOMPARE(rig.signalLog.last(), QStringLiteral("status 4009 0"));
        QCOMPARE(rig.values(o.getStateRecords().at(2).curveValues).value(0), -3);
        QVERIFY(!o.getMethodDerived(kPerCore));
        QVERIFY(o.isMethodPartiallyOptimized(kPerCore));
        QCOMPARE(storedMode(rig), kNone);
        QVERIFY(!QFile::exists(rig.folder() + QStringLiteral("/configExBkup.bin")));
        QVERIFY(allZero(rig.offsetsInForce()));

        const QStringList writes = rig.curveWrites();
        const QStringList signalLog = rig.signalLog;
        QTest::qWait(200);
        QCOMPARE(rig.curveWrites(), writes);
        QCOMPARE(rig.signalLog, signalLog);
        QCOMPARE(rig.requests.size(), 5);

        // Continue tests the stopped candidate again and ends where an unbroken run ends.
        rig.ended = false;
        o.resetProgress(kPerCore);
        QVERIFY(o.continueOptimization(kPerCore));
        QVERIFY(rig.waitForEnd());
        QCOMPARE(rig.found(kPerCore), (QList<int> { -3, 0, -4, -4 }));
    }

    // A stop that arrives while a step waits after its backup ends the run; the step then writes nothing
    // more, neither to the hardware nor to the store.
    void stopInsideTheWait()
    {
        OptimizerRig rig(holeTopology());
        rig.start();
        rig.initialize();
        CurveOptimizerAutomatic& o = rig.optimizer();
        QByteArray storeAtStop;
        QStringList writesAtStop;
        qsizetype launchesAtStop = 0;
        rig.onWait = [&](int wait) {
            if (wait != 2)
                return;
            o.stopOptimization();
            QFile file(rig.folder() + QStringLiteral("/configEx.bin"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            storeAtStop = file.readAll();
            writesAtStop = rig.curveWrites();
            launchesAtStop = rig.requests.size();
        };
        QVERIFY(rig.prepareAndStart(kAllCores, -8));
        QVERIFY(rig.waitForEnd());
        QTest::qWait(100);
        QVERIFY(!storeAtStop.isEmpty());
        QFile file(rig.folder() + QStringLiteral("/configEx.bin"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), storeAtStop);
        QCOMPARE(rig.curveWrites(), writesAtStop);
        QCOMPARE(rig.requests.size(), launchesAtStop);
        QCOMPARE(rig.signalLog.filter(QStringLiteral("status")).last(), QStringLiteral("status 4007 0"));
        QVERIFY(!o.getMethodDerived(kAllCores));
        QVERIFY(!rig.signalLog.contains(QStringLiteral("completed 4007")));
    }

    // Remaining time only falls and the share done only grows, from the first candidate to the end.
    void progressMovesOneWay_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("all cores") << kAllCores;
        QTest::newRow("per die") << kPerDie;
        QTest::newRow("per core") << kPerCore;
    }

    void progressMovesOneWay()
    {
        QFETCH(int, method);
        OptimizerRig rig({ 2, 2, true, {}, { -3, -6, -4, -5 } });
        rig.start();
        rig.initialize();
        QVERIFY(rig.prepareAndStart(method, -8));
        QVERIFY(rig.waitForEnd());
        int lastTime = INT_MAX;
        int lastPercent = -1;
        for (const QString& entry : std::as_const(rig.signalLog)) {
            const int value = entry.section(QLatin1Char(' '), 1).toInt();
            if (entry.startsWith(QLatin1String("time "))) {
                QVERIFY2(value <= lastTime, qPrintable(entry));
                lastTime = value;
            } else if (entry.startsWith(QLatin1String("percent "))) {
                QVERIFY2(value >= lastPercent, qPrintable(entry));
                lastPercent = value;
            }
        }
        QCOMPARE(lastTime, 0);
        QCOMPARE(lastPercent, 100);
        QCOMPARE(rig.signalLog.last(), QStringLiteral("completed %1").arg(method));
    }
};

QTEST_GUILESS_MAIN(AutomaticSearchTest)
#include "test_automatic_search.moc"
