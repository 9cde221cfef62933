// A run cut short at every kind of step is taken up from the store alone and ends where the unbroken run
// ends. In-process, the store files as a crash leaves them are laid back under a fresh optimizer; across
// processes, a program searching is killed with its Stress run and the simulated PC restarts.
#include "OptimizerRig.h"
#include "WaitBound.h"

#include <platform/SimulatedPc.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <functional>
#include <optional>
#include <unistd.h>

using namespace tmtest;

namespace {

// 2 dies: slots 0 and 1 on the first, slot 2 on the second, slot 3 fused off; SMT.
OptimizerRig::Topology twoDies()
{
    return { 2, 2, true, { 0b11, 0b01 }, { -3, -5, -4 } };
}

// Where the run is cut short: at a launch (request given) or at a wait after a backup (no request).
using Point = std::function<bool(const CurveOptimizerAutomatic&, const StressRequest*)>;

int mid(const CurveOptimizerAutomatic& o, int method)
{
    return o.getStateRecords().at(o.indexOfMethod(method)).binaryIterationValues.at(1).value;
}

// The store files as they are at one moment; an absent file stays absent when laid back.
struct StoreFiles {
    std::optional<QByteArray> main;
    std::optional<QByteArray> backup;

    static std::optional<QByteArray> read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    static StoreFiles take(const QString& folder)
    {
        return { read(folder + QStringLiteral("/configEx.bin")),
            read(folder + QStringLiteral("/configExBkup.bin")) };
    }

    void layBack(const QString& folder) const
    {
        for (const auto& [name, bytes] : { std::pair { QStringLiteral("/configEx.bin"), main },
                 std::pair { QStringLiteral("/configExBkup.bin"), backup } }) {
            QFile::remove(folder + name);
            if (bytes) {
                QFile file(folder + name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(*bytes);
            }
        }
    }
};

} // namespace

Q_DECLARE_METATYPE(Point)

class AutomaticResumeTest : public QObject {
    Q_OBJECT

private slots:
    // A point at a launch: the run under way when the program stopped. Its result in the unbroken run is
    // a failure (the floors make it fail, or the launcher does), as a crash under a candidate means.
    void resumeAtEveryKindOfStep_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<Point>("point");
        QTest::addColumn<bool>("forceFailure");

        const auto nth
            = [](int n, std::function<bool(const CurveOptimizerAutomatic&, const StressRequest*)> when) {
                  auto seen = std::make_shared<int>(0);
                  return Point([=](const CurveOptimizerAutomatic& o, const StressRequest* r) {
                      return when(o, r) && ++*seen == n;
                  });
              };
        const auto launchOf = [](int thread) {
            return [=](const CurveOptimizerAutomatic&, const StressRequest* r) {
                return r && (thread == -2 ? r->thread >= 0 : r->thread == thread);
            };
        };
        const auto aWait = [](const CurveOptimizerAutomatic&, const StressRequest* r) { return !r; };

        QTest::newRow("all cores: all-thread run") << kAllCores << nth(1, launchOf(-1)) << false;
        QTest::newRow("all cores: single-thread run") << kAllCores << nth(1, launchOf(2)) << true;
        QTest::newRow("all cores: after a backup") << kAllCores << nth(1, aWait) << false;
        QTest::newRow("per die: all-thread run of the second die")
            << kPerDie
            << nth(2,
                   [](const CurveOptimizerAutomatic& o, const StressRequest* r) {
                       return r && r->thread < 0 && o.getPrecisionPhysicalDieIndexApplied() == 1;
                   })
            << false;
        QTest::newRow("per die: single-thread run") << kPerDie << nth(3, launchOf(-2)) << true;
        QTest::newRow("per die: after a die's end")
            << kPerDie
            << nth(1,
                   [](const CurveOptimizerAutomatic& o, const StressRequest* r) {
                       return !r && mid(o, kPerDie) == 0;
                   })
            << false;
        QTest::newRow("per die: final check")
            << kPerDie
            << nth(1,
                   [](const CurveOptimizerAutomatic& o, const StressRequest* r) {
                       return r && o.getPrecisionPhysicalDieIndexApplied() >= 2;
                   })
            << true;
        QTest::newRow("per core: single-thread run of the last core")
            << kPerCore
            << nth(1,
                   [](const CurveOptimizerAutomatic& o, const StressRequest* r) {
                       return r && r->thread >= 0 && o.getPrecisionPhysicalCoreIndexApplied() == 2;
                   })
            << true;
        QTest::newRow("per core: after a backup") << kPerCore << nth(3, aWait) << false;
        QTest::newRow("per core: after the last core's end")
            << kPerCore
            << nth(1,
                   [](const CurveOptimizerAutomatic& o, const StressRequest* r) {
                       return !r && mid(o, kPerCore) == 0 && o.getPrecisionPhysicalCoreIndexApplied() == 2;
                   })
            << false;
        QTest::newRow("per core: single-thread run of the final check")
            << kPerCore
            << nth(2,
                   [](const CurveOptimizerAutomatic& o, const StressRequest* r) {
                       return r && r->thread >= 0 && o.getPrecisionPhysicalCoreIndexApplied() >= 4;
                   })
            << true;
        QTest::newRow("per core: restart for stock settings") << kPerCore << Point() << false;
    }

    void resumeAtEveryKindOfStep()
    {
        QFETCH(int, method);
        QFETCH(Point, point);
        QFETCH(bool, forceFailure);

        OptimizerRig rig(twoDies());
        rig.start();
        QCOMPARE(rig.initialize(), 0);
        std::optional<StoreFiles> atPoint;
        rig.onLaunch = [&](int, const StressRequest& request) {
            if (atPoint || !point || !point(rig.optimizer(), &request))
                return LaunchAction::Pass;
            atPoint = StoreFiles::take(rig.folder());
            return forceFailure ? LaunchAction::Fail : LaunchAction::Pass;
        };
        rig.onWait = [&](int) {
            if (!atPoint && point && point(rig.optimizer(), nullptr))
                atPoint = StoreFiles::take(rig.folder());
        };

        // The unbroken run, which passes the point.
        rig.prepare(method, -8, 30);
        if (!point) {
            // The handler stores "not in stock mode" and restarts the machine; the run begins after it.
            QVERIFY(rig.optimizer().storeSystemInStockMode(false));
            atPoint = StoreFiles::take(rig.folder());
        }
        QVERIFY(rig.optimizer().storeSystemInStockMode(true));
        QVERIFY(rig.optimizer().startOptimization(method));
        QVERIFY(rig.waitForEnd());
        QCOMPARE(rig.signalLog.last(), QStringLiteral("completed %1").arg(method));
        QVERIFY2(atPoint, "the run never reached the point");
        const QList<int> unbroken = rig.found(method);

        // The program stopped at the point; at its next start the store is all that is left.
        rig.dropOptimizer();
        atPoint->layBack(rig.folder());
        rig.onLaunch = {};
        rig.onWait = {};
        rig.signalLog.clear();
        rig.makeOptimizer();
        QCOMPARE(rig.initialize(), 1);
        // The interrupted candidate may have been the search's last: then the run completes at once.
        if (rig.optimizer().processCurveOptimizerOptimizationNextStep())
            QCOMPARE(rig.signalLog.filter(QStringLiteral("status")).value(0),
                QStringLiteral("status %1 1").arg(method));
        QVERIFY(rig.waitForEnd());
        QCOMPARE(rig.signalLog.last(), QStringLiteral("completed %1").arg(method));
        QCOMPARE(rig.found(method), unbroken);
        QCOMPARE(rig.optimizer().getCurrentMethod(), kNone);
    }

    // The program searching is killed with SIGKILL (with the Stress run it started) under a candidate too
    // deep for a core; the machine restarts. The next start takes the run up and ends on the floors.
    void resumeAfterTheProcessDies()
    {
        OptimizerRig rig({ 1, 4, true, { 0b1101 }, { -3, -6, -4 } });

        QProcess probe;
        probe.setChildProcessModifier([] { ::setpgid(0, 0); });
        probe.start(QStringLiteral(TM_AUTOMATIC_PROBE),
            { QString::number(kPerCore), QStringLiteral("-8"), QStringLiteral("3") });
        QVERIFY(probe.waitForStarted(tmtest::kEventBoundMs));
        QByteArray output;
        while (!output.contains("crash-point") && probe.waitForReadyRead(tmtest::kEventBoundMs))
            output += probe.readAllStandardOutput();
        QVERIFY2(output.contains("crash-point"), output.constData());
        QCOMPARE(::kill(-pid_t(probe.processId()), SIGKILL), 0);
        QVERIFY(probe.waitForFinished(tmtest::kEventBoundMs));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        plat::requestRestart("power lost during a stress run");

        rig.start();
        for (int offset : rig.offsetsInForce())
            QCOMPARE(offset, 0);
        QCOMPARE(rig.initialize(), 1);
        QCOMPARE(rig.optimizer().getCurrentMethod(), kPerCore);
        QCOMPARE(rig.optimizer().getMaxOffset(), -8);
        QVERIFY(rig.optimizer().processCurveOptimizerOptimizationNextStep());
        QVERIFY(rig.waitForEnd());
        QCOMPARE(rig.signalLog.last(), QStringLiteral("completed %1").arg(kPerCore));
        QCOMPARE(rig.found(kPerCore), rig.floorsBySlot());
        for (int offset : rig.offsetsInForce())
            QCOMPARE(offset, 0);
    }
};

QTEST_GUILESS_MAIN(AutomaticResumeTest)
#include "test_automatic_resume.moc"
