#include "StressRunner.h"
#include "TempInstallation.h"
#include "WaitBound.h"

#include <QProcess>
#include <QTest>

#include <memory>

namespace fs = std::filesystem;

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
        QVERIFY(process.waitForFinished(tmtest::kEventBoundMs));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.program(), QString::fromStdString((m_folder / "Stress").string()));
        QCOMPARE(arguments(), expected);
    }

    void availability()
    {
        QVERIFY(!StressRunner::isStressAvailable());
        QProcess process;
        QVERIFY(!StressRunner::start(&process, 600, 2));
        QCOMPARE(process.error(), QProcess::FailedToStart);

        tmtest::writeFile(m_folder / "Stress", "not a program");
        fs::permissions(m_folder / "Stress", fs::perms::owner_read | fs::perms::owner_write);
        QVERIFY(!StressRunner::isStressAvailable());
        placeStub();
        QVERIFY(StressRunner::isStressAvailable());
    }
};

QTEST_GUILESS_MAIN(TestStressRunner)
#include "test_stress_runner.moc"
