// A whole run of one method on the default machine (2 CCDs of 8 cores, SMT, its stability floors) with the
// real Stress program, from the handler's preparation to the completed method. TM_METHOD picks the method,
// so that the three runs are three tests that can run side by side.
#include "OptimizerRig.h"
#include "TimeText.h"

#include <QJsonArray>
#include <QTest>

using namespace tmtest;

namespace {
// Far beyond the slowest whole run seen, within the time-outs tests/curve/automatic/CMakeLists.txt sets.
constexpr int kWholeRunBoundMs = 900000;
} // namespace

class AutomaticDefaultTest : public QObject {
    Q_OBJECT

private slots:
    void wholeRun()
    {
        OptimizerRig rig;
        rig.start();
        QCOMPARE(rig.initialize(), 0);
        // Every single-thread run of a target's search covers only the target's own threads (the final
        // check then sweeps them all).
        QStringList strayThreads;
        rig.onLaunch = [&](int, const StressRequest& request) {
            const CurveOptimizerAutomatic& o = rig.optimizer();
            int target = -1;
            if (TM_METHOD == kPerCore && o.getPrecisionPhysicalCoreIndexApplied() < 16)
                target = request.thread / 2;
            else if (TM_METHOD == kPerDie && o.getPrecisionPhysicalDieIndexApplied() < 2)
                target = request.thread / 16;
            const int expected = TM_METHOD == kPerCore ? o.getPrecisionPhysicalCoreIndexApplied()
                                                       : o.getPrecisionPhysicalDieIndexApplied();
            if (request.thread >= 0 && target >= 0 && target != expected)
                strayThreads << QStringLiteral("%1 during %2").arg(request.thread).arg(expected);
            return LaunchAction::Pass;
        };
        QVERIFY(rig.prepareAndStart(TM_METHOD, -50, 30));
        // Up to a few hundred Stress runs: on a machine loaded many times over, minutes.
        QVERIFY(rig.waitForEnd(kWholeRunBoundMs));
        QVERIFY2(rig.signalLog.last() == QStringLiteral("completed %1").arg(TM_METHOD),
            qPrintable(rig.signalLog.mid(rig.signalLog.size() - 6).join(QLatin1String(", "))
                + QLatin1String("\n") + rig.logLines.join(QLatin1String("\n"))));

        CurveOptimizerAutomatic& o = rig.optimizer();
        if (TM_METHOD == kAllCores) {
            QCOMPARE(
                rig.candidates("SetCurveOptimizerAllCores"), (QList<int> { -25, -12, -18, -21, -19, -20 }));
            QCOMPARE(rig.found(kAllCores), QList<int> { -20 });
            // (30 s x 32 threads + 30 s for the all-thread run) x 7 candidates at most
            QCOMPARE(rig.signalLog.at(0), QStringLiteral("time 6930"));
            QCOMPARE(formatHhMmSs(6930), QStringLiteral("01:55:30"));
        } else if (TM_METHOD == kPerCore) {
            QCOMPARE(rig.found(kPerCore), rig.floorsBySlot());
        } else {
            QCOMPARE(rig.found(kPerDie), (QList<int> { -20, -22 }));
        }

        QVERIFY2(strayThreads.isEmpty(), qPrintable(strayThreads.join(QLatin1String(", "))));
        for (const StressRequest& request : std::as_const(rig.requests)) {
            QCOMPARE(request.seconds, 30);
            QCOMPARE(request.mode, 0);
        }

        // The end: derived, no maximum or duration kept, no run recorded, no backup, no offset in force.
        QVERIFY(o.getMethodDerived(TM_METHOD));
        QVERIFY(!o.isMethodPartiallyOptimized(TM_METHOD));
        QCOMPARE(o.getOptimizationMaxOffset(TM_METHOD), 0);
        QCOMPARE(o.getOptimizationDuration(TM_METHOD), 0);
        QCOMPARE(o.getCurrentMethod(), kNone);
        QVERIFY(!QFile::exists(rig.folder() + QStringLiteral("/configExBkup.bin")));
        for (int offset : rig.offsetsInForce())
            QCOMPARE(offset, 0);
        const QJsonObject header = rig.readStoreFile(QStringLiteral("configEx.bin"))
                                       .value(QStringLiteral("CpuCurveOptimizerHeaderData"))
                                       .toObject();
        QCOMPARE(header.value(QStringLiteral("CpuCurveOptimizerMode")).toInt(), kNone);

        // A fresh optimizer on the same folder reads the same result back and resumes nothing.
        const QList<int> found = rig.found(TM_METHOD);
        rig.makeOptimizer();
        QCOMPARE(rig.initialize(), 0);
        QCOMPARE(rig.found(TM_METHOD), found);
        QVERIFY(rig.optimizer().getMethodDerived(TM_METHOD));
        QCOMPARE(rig.optimizer().getOptimizationMaxOffset(TM_METHOD), 0);
        QCOMPARE(rig.optimizer().getOptimizationDuration(TM_METHOD), 0);
    }
};

QTEST_GUILESS_MAIN(AutomaticDefaultTest)
#include "test_automatic_default.moc"
