#include "ProcessHelper.h"
#include "StressRunner.h"
#include "TempInstallation.h"
#include "WaitBound.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

// A process that stays in the starting state with no child behind it, as one whose start the system never
// hands over.
class StillStarting : public QProcess {
public:
    StillStarting() { setProcessState(QProcess::Starting); }
    ~StillStarting() override { setProcessState(QProcess::NotRunning); }
};

} // namespace

class TestStressRunner : public QObject {
    Q_OBJECT

    std::unique_ptr<tmtest::TempInstallation> m_install;
    fs::path m_folder;

    void placeStub()
    {
        fs::copy_file(TM_STRESS_STUB, m_folder / "Stress", fs::copy_options::overwrite_existing);
    }
    QStringList arguments() const
    {
        return QString::fromStdString(tmtest::readFile(m_folder / "stress-args.txt"))
            .split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        m_install = std::make_unique<tmtest::TempInstallation>();
        // A blank in the folder's name must not split the program path.
        m_folder = m_install->dir() / "Valmor Tune Mark";
        fs::create_directories(m_folder);
        m_install->setEnv("TUNEMARK_INSTALL_DIR", m_folder.string());
    }
    void cleanup() { m_install.reset(); }

    void runs_data()
    {
        QTest::addColumn<int>("core"); // -1: all cores
        QTest::addColumn<int>("timeLimit");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all cores") << -1 << 600 << 2
                                   << QStringList { "--stress-mode", "2", "--time-limit", "600" };
        QTest::newRow("one core") << 5 << 30 << 0
                                  << QStringList { "--stress-mode", "0", "--time-limit", "30", "--num-cores",
                                         "5" };
    }
    void runs()
    {
        QFETCH(int, core);
        QFETCH(int, timeLimit);
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        placeStub();
        QVERIFY(StressRunner::isStressAvailable());
        QProcess process;
        QVERIFY(core < 0 ? StressRunner::start(&process, timeLimit, mode)
                         : StressRunner::startWithCores(&process, core, timeLimit, mode));
        std::optional<bool> started;
        StressRunner::whenStarted(&process, this, [&](bool outcome) { started = outcome; });
        // The start returns before anything is told: the outcome comes from the event loop.
        QVERIFY(!started);
        QTRY_VERIFY_WITH_TIMEOUT(started.has_value(), tmtest::kEventBoundMs);
        QVERIFY(*started);
        QVERIFY(process.state() == QProcess::NotRunning || process.waitForFinished(tmtest::kEventBoundMs));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.program(), QString::fromStdString((m_folder / "Stress").string()));
        QCOMPARE(arguments(), expected);
    }

    void availability()
    {
        QVERIFY(!StressRunner::isStressAvailable());
        QProcess process;
        // Known at once: no child is asked for.
        QVERIFY(!StressRunner::start(&process, 600, 2));
        QCOMPARE(process.state(), QProcess::NotRunning);

        tmtest::writeFile(m_folder / "Stress", "not a program");
        fs::permissions(m_folder / "Stress", fs::perms::owner_read | fs::perms::owner_write);
        QVERIFY(!StressRunner::isStressAvailable());
        placeStub();
        QVERIFY(StressRunner::isStressAvailable());
    }

    // A child that cannot run, or has not started within the limit, is told as not started.
    void startsThatFail()
    {
        // Executable, but its interpreter is nowhere: the system cannot run it.
        tmtest::writeFile(m_folder / "Stress", "#!/nonexistent/interpreter\n");
        fs::permissions(m_folder / "Stress", fs::perms::owner_all);
        QProcess broken;
        QVERIFY(StressRunner::start(&broken, 30, 0));
        std::optional<bool> started;
        StressRunner::whenStarted(&broken, this, [&](bool outcome) { started = outcome; });
        QTRY_VERIFY_WITH_TIMEOUT(started.has_value(), tmtest::kEventBoundMs);
        QVERIFY(!*started);

        // A process still starting when the limit comes (the system never handed its start over) is told as
        // not started, once, and given up.
        StillStarting stuck;
        StressRunner::watchStart(&stuck, 100);
        started.reset();
        int told = 0;
        StressRunner::whenStarted(&stuck, this, [&](bool outcome) {
            started = outcome;
            ++told;
        });
        QTRY_VERIFY_WITH_TIMEOUT(started.has_value(), tmtest::kEventBoundMs);
        QVERIFY(!*started);
        QCoreApplication::processEvents();
        QCOMPARE(told, 1);
    }

    // The limit is on the child's start, not on the event loop: a child that ran while the loop was held up
    // past the limit (a busy machine, a long step of the caller) is told as started.
    void aStartToldAfterTheLimitIsAStart()
    {
        placeStub();
        QProcess process;
        QVERIFY(StressRunner::start(&process, 0, 0));
        StressRunner::watchStart(&process, 1);
        std::optional<bool> started;
        StressRunner::whenStarted(&process, this, [&](bool outcome) { started = outcome; });
        // No events are handled until the child has run and the limit has passed.
        const QDeadlineTimer limit(1);
        QVERIFY(tmtest::eventually(
            [&] { return fs::exists(m_folder / "stress-args.txt") && limit.hasExpired(); }));
        QTRY_VERIFY_WITH_TIMEOUT(started.has_value(), tmtest::kEventBoundMs);
        QVERIFY(*started);
    }

    // A run stopped before its child ran tells nobody of its start.
    void aCancelledStartIsNotTold()
    {
        placeStub();
        QProcess process;
        QVERIFY(StressRunner::start(&process, 0, 0));
        bool told = false;
        StressRunner::whenStarted(&process, this, [&](bool) { told = true; });
        StressRunner::cancelStart(&process);
        QVERIFY(process.waitForFinished(tmtest::kEventBoundMs));
        QCoreApplication::processEvents();
        QVERIFY(!told);
    }
};

QTEST_GUILESS_MAIN(TestStressRunner)
#include "test_stress_runner.moc"
