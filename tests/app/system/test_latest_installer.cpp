#include "InstallerUpdater.h"
#include "LatestInstaller.h"
#include "Log.h"
#include "LoopbackHttpServer.h"
#include "SystemUtils.h"
#include "TempInstallation.h"
#include "WaitBound.h"

#include "platform/Signature.h"
#include "platform/SimulatedPc.h"
#include "platform/VersionRecord.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const std::string kRouteTitles = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
const std::string kServerFolder = "/patch/";
} // namespace

class TestLatestInstaller : public QObject {
    Q_OBJECT

    std::unique_ptr<tmtest::TempInstallation> m_install;
    std::unique_ptr<tmtest::LoopbackHttpServer> m_server;
    QStringList m_log;
    std::mutex m_logMutex; // the thread and the test log at once
    std::unique_ptr<Log::ScopedSink> m_sink;
    void keep(const QString& line)
    {
        std::lock_guard lock(m_logMutex);
        m_log << line;
    }

    fs::path local() const { return m_install->dir() / "libTQInstallUtil.so"; }
    fs::path temp() const { return m_install->systemRoot() / "Temp"; }
    fs::path calls() const { return m_install->dir() / "stub-calls.txt"; }
    QStringList stubCalls() const
    {
        return QString::fromStdString(tmtest::readFile(calls())).split('\n', Qt::SkipEmptyParts);
    }

    std::unique_ptr<LatestInstaller> makeInstaller(
        std::chrono::milliseconds transferTimeLimit = std::chrono::minutes(1),
        std::chrono::milliseconds endBound = std::chrono::milliseconds(tmtest::kEventBoundMs))
    {
        LatestInstaller::Setup setup;
        setup.transferTimeLimit = transferTimeLimit;
        setup.endBound = endBound;
        setup.tempFolder = QString::fromStdString(temp().string());
        setup.installDir = QString::fromStdString(m_install->dir().string());
        setup.baseUrl = QString::fromStdString(m_server->baseUrl() + kServerFolder);
        setup.routeTable = QString::fromStdString((m_install->dir() / "route").string());
        return std::make_unique<LatestInstaller>(setup);
    }
    // Runs the thread's current job to its end, then lets queued signals arrive.
    static void runToEnd(LatestInstaller& installer, bool download)
    {
        if (download)
            installer.downloadInstaller();
        else
            installer.startUpdateCheck();
        // Once the thread is idle, whatever the job sent (the launch after a download among it) is posted.
        QVERIFY(installer.waitUntilIdle(std::chrono::milliseconds(tmtest::kEventBoundMs)));
        QCoreApplication::processEvents();
    }
    static fs::path fixture(const QString& name)
    {
        return tmtest::TempInstallation::sourceDir() / "tests/platform/signing/fixtures" / name.toStdString();
    }
    // The real library, stamped with another version and signed by `signer` (empty: unsigned).
    std::string realLibrary(const plat::FileVersion& version, const std::string& signer)
    {
        const fs::path file = m_install->dir() / "served.so";
        std::string bytes
            = *plat::sig::signedContent(tmtest::TempInstallation::buildInstallDir() / "libTQInstallUtil.so");
        const std::string oldRecord = plat::versionRecordBytes(
            *plat::readFileVersion(tmtest::TempInstallation::buildInstallDir() / "libTQInstallUtil.so"));
        const auto at = bytes.find(oldRecord);
        if (at == std::string::npos)
            qFatal("no version record in the built library");
        bytes.replace(at, oldRecord.size(), plat::versionRecordBytes(version));
        tmtest::writeFile(file, bytes);
        if (!signer.empty()) {
            const fs::path dir = signer == "maker"
                ? m_install->sourceDir() / "platform/signing/authority"
                : m_install->sourceDir() / "tests/platform/signing/fixtures";
            if (!plat::sig::signFile(file, dir / (signer + ".pem"), dir / (signer + ".key")))
                qFatal("cannot sign");
        }
        return tmtest::readFile(file);
    }

private slots:
    void init()
    {
        m_install = std::make_unique<tmtest::TempInstallation>();
        m_server = std::make_unique<tmtest::LoopbackHttpServer>();
        plat::ensureSystemRoot();
        tmtest::writeFile(
            m_install->dir() / "route", kRouteTitles + "eth0\t0002A8C0\t0\t1\neth0\t00000000\t01\t3\n");
        fs::copy_file(TM_INSTALLUTIL_STUB, local());
        m_install->setEnv("TM_STUB_CALLS", calls().string());
        m_install->setEnv("TUNEMARK_DOWNLOAD_BASE", m_server->baseUrl());
        m_log.clear();
        m_sink = std::make_unique<Log::ScopedSink>([this](const QString& line) { keep(line); });
    }
    void cleanup()
    {
        m_sink.reset();
        m_server.reset();
        m_install.reset();
    }

    void newerSignedLibraryReplacesTheInstalledOne()
    {
        const std::string served = realLibrary({ 9, 0, 0, 0 }, "maker");
        m_server->serve(kServerFolder + "libTQInstallUtil.so", served);
        auto installer = makeInstaller();
        QSignalSpy info(installer.get(), &LatestInstaller::updateLatestInstallerInformation);
        QSignalSpy popup(installer.get(), &LatestInstaller::showUnverifiedBinaryPopup);
        runToEnd(*installer, false);
        QCOMPARE(tmtest::readFile(local()), served);
        QVERIFY(fs::is_empty(temp()));
        QCOMPARE(popup.count(), 0);
        // The replacement is what was loaded and asked: the real library, whose own check finds no
        // description.
        QCOMPARE(info.count(), 1);
        QCOMPARE(info[0][0].toInt(), 2);
        QCOMPARE(info[0][1].toString(), QStringLiteral("0.0.0.0"));
        QVERIFY(stubCalls().isEmpty());
        QVERIFY(m_log.contains("Internet is not connected."));
        QVERIFY(m_log.contains("Internet is connected."));
        QVERIFY(m_log.contains("TQInstallUtil.dll downloaded"));
    }

    void refusedOrNotNewerLibrariesAreNotTaken_data()
    {
        QTest::addColumn<int>("major"); // -1: the installed library's own version
        QTest::addColumn<QString>("signer");
        QTest::addColumn<bool>("served");
        QTest::addColumn<bool>("popup");
        QTest::newRow("equal version") << -1 << "maker" << true << false;
        QTest::newRow("older version") << 0 << "maker" << true << false;
        QTest::newRow("unsigned") << 9 << "" << true << true;
        QTest::newRow("another signer") << 9 << "other" << true << true;
        // Nothing arrived, so nothing was refused.
        QTest::newRow("nothing on the server") << 9 << "maker" << false << false;
    }
    void refusedOrNotNewerLibrariesAreNotTaken()
    {
        QFETCH(int, major);
        QFETCH(QString, signer);
        QFETCH(bool, served);
        QFETCH(bool, popup);
        if (served) {
            m_server->serve(kServerFolder + "libTQInstallUtil.so",
                realLibrary(major < 0 ? *plat::readFileVersion(local())
                                      : plat::FileVersion { std::uint16_t(major), 0, 0, 0 },
                    signer.toStdString()));
        }
        const std::string before = tmtest::readFile(local());
        auto installer = makeInstaller();
        QSignalSpy info(installer.get(), &LatestInstaller::updateLatestInstallerInformation);
        QSignalSpy popups(installer.get(), &LatestInstaller::showUnverifiedBinaryPopup);
        runToEnd(*installer, false);
        QCOMPARE(tmtest::readFile(local()), before);
        QVERIFY(fs::is_empty(temp()));
        QCOMPARE(popups.count(), popup ? 1 : 0);
        const bool refusedLine = std::any_of(m_log.begin(), m_log.end(), [](const QString& line) {
            return line.startsWith("Valmor signature verification failed for downloaded DLL: ");
        });
        QCOMPARE(refusedLine, popup);
        // The installed library (the stand-in) is still loaded and asked.
        QCOMPARE(info.count(), 1);
        QCOMPARE(info[0][0].toInt(), 1);
        QCOMPARE(info[0][1].toString(), QStringLiteral("9.9.9.9"));
        QCOMPARE(stubCalls(), QStringList { "check false" });
    }

    // The installed library is checked before it is loaded: one that is not the maker's is never loaded,
    // and no update is reported.
    void anUnverifiedInstalledLibraryIsNeverLoaded_data()
    {
        QTest::addColumn<QString>("signer"); // empty: unsigned
        QTest::newRow("unsigned") << "";
        QTest::newRow("another signer") << "other";
        QTest::newRow("the maker's name from an untrusted authority") << "untrusted";
    }
    void anUnverifiedInstalledLibraryIsNeverLoaded()
    {
        QFETCH(QString, signer);
        tmtest::writeFile(m_install->dir() / "route", kRouteTitles); // offline: only the local library
        fs::remove(local());
        fs::copy_file(tmtest::TempInstallation::plantedLibrary(), local());
        if (!signer.isEmpty())
            QVERIFY(plat::sig::signFile(local(), fixture(signer + ".pem"), fixture(signer + ".key")));
        const fs::path marker = m_install->dir() / "planted-loaded";
        m_install->setEnv("TM_PLANTED_MARKER", marker.string());
        auto installer = makeInstaller();
        QSignalSpy info(installer.get(), &LatestInstaller::updateLatestInstallerInformation);
        runToEnd(*installer, false);
        QVERIFY2(!fs::exists(marker), "the unverified library was loaded");
        QCOMPARE(info.count(), 0);
        QCOMPARE(installer->updateAvailable(), -1);
        QVERIFY(fs::is_empty(temp()));
    }

    // Under umask 000 another user races the check: it renames a library of its own over every copy the
    // check has just read. The check works in a folder that user cannot enter, so the library installed and
    // loaded is the one verified.
    void anotherUserCannotSwapTheLibraryBetweenCheckAndUse()
    {
        if (::geteuid() != 0)
            QSKIP("playing another user needs root");
        const std::string served = realLibrary({ 9, 0, 0, 0 }, "maker");
        m_server->serve(kServerFolder + "libTQInstallUtil.so", served);
        const fs::path own = m_install->dir() / "own.so";
        tmtest::writeFile(
            own, tmtest::readFile(tmtest::TempInstallation::plantedLibrary()) + plat::versionRecordBytes({ 9, 9, 9, 9 }));
        const fs::path marker = m_install->dir() / "planted-loaded";
        m_install->setEnv("TM_PLANTED_MARKER", marker.string());
        // The other user may pass through the installation to a temporary folder anyone may write to.
        fs::permissions(m_install->dir(), fs::perms(0755));
        fs::permissions(m_install->systemRoot(), fs::perms(0755));
        fs::permissions(temp(), fs::perms(01777));

        QProcess attacker;
        attacker.start(QStringLiteral(TM_SWAP_ATTACKER),
            { QString::fromStdString(temp().string()), QString::fromStdString(own.string()),
                QStringLiteral("65534") });
        QVERIFY(attacker.waitForReadyRead(10000));
        QCOMPARE(attacker.readLine().trimmed(), QByteArray("ready"));

        auto installer = makeInstaller();
        QSignalSpy info(installer.get(), &LatestInstaller::updateLatestInstallerInformation);
        const mode_t mask = ::umask(0);
        runToEnd(*installer, false);
        ::umask(mask);
        attacker.terminate();
        QVERIFY(attacker.waitForFinished(tmtest::kEventBoundMs));
        const QByteArray report = attacker.readAllStandardOutput();

        QVERIFY2(!fs::exists(marker), report.constData());
        QCOMPARE(tmtest::readFile(local()), served);
        QCOMPARE(info.count(), 1); // asked the real library, which was loaded
        QVERIFY2(report.contains("swapped 0"), report.constData());
    }

    // A server that trickles the library out never stalls below the lowest speed; the check ends at its
    // time limit all the same and goes on with the installed library.
    void aTricklingServerEndsTheCheckWithinItsLimit()
    {
        tmtest::LoopbackHttpServer::Response trickle;
        trickle.body = realLibrary({ 9, 0, 0, 0 }, "maker");
        trickle.bytesPerSecond = 2;
        m_server->serve(kServerFolder + "libTQInstallUtil.so", trickle);
        const std::string before = tmtest::readFile(local());
        auto installer = makeInstaller(std::chrono::seconds(1));
        QSignalSpy info(installer.get(), &LatestInstaller::updateLatestInstallerInformation);
        // At two bytes a second the library would take far longer than the wait's bound, so a check that
        // ends within it ended at its own limit.
        QVERIFY(trickle.body.size() / trickle.bytesPerSecond > 10 * tmtest::kEventBoundMs / 1000);
        runToEnd(*installer, false);
        QCOMPARE(tmtest::readFile(local()), before);
        QCOMPARE(info.count(), 1);
        QVERIFY(fs::is_empty(temp()));
    }

    // A request while the check still fetches the library is queued behind it: the caller (the GUI) does not
    // wait for the check. The program's end then stops the library download under way: when finish()
    // returns, the check's private folder is gone, and the check ends without loading or asking anything,
    // and the request launches nothing.
    void aRequestDoesNotWaitForTheCheckAndTheEndStopsIt()
    {
        tmtest::LoopbackHttpServer::Response trickle;
        trickle.body = realLibrary({ 9, 0, 0, 0 }, "maker");
        trickle.bytesPerSecond = 2;
        m_server->serve(kServerFolder + "libTQInstallUtil.so", trickle);
        auto installer = makeInstaller(std::chrono::minutes(10));
        QSignalSpy info(installer.get(), &LatestInstaller::updateLatestInstallerInformation);
        QSignalSpy exit(installer.get(), &LatestInstaller::exitUiApp);
        installer->startUpdateCheck();
        QVERIFY(QTest::qWaitFor([&] { return m_server->requestCount() > 0; }, tmtest::kEventBoundMs));
        installer->downloadInstaller();
        // The library is still trickling in: the request returned without waiting for the check.
        QVERIFY(!installer->waitUntilIdle(std::chrono::milliseconds(0)));
        QVERIFY(!fs::is_empty(temp()));
        installer->finish();
        QVERIFY(fs::is_empty(temp()));
        QVERIFY(installer->isFinished());
        QCoreApplication::processEvents();
        QCOMPARE(info.count(), 0);
        QCOMPARE(exit.count(), 0);
        QVERIFY(stubCalls().isEmpty());
    }

    // The program's end waits for the thread, so none of its work overlaps the end of the program: when
    // finish() returns the thread has ended, whether it waited for jobs, fetched the library itself (cut
    // short) or was inside the loaded library's own check, which nothing can cut short and which ends here
    // once the program's end is under way. Only a library call that outlasts the bound is left running.
    void finishEndsTheThread_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("ended"); // when finish() returns
        QTest::newRow("never started") << "never started" << true;
        QTest::newRow("waiting for jobs") << "idle" << true;
        QTest::newRow("fetching the library") << "fetching" << true;
        QTest::newRow("in the library's check") << "in the library" << true;
        QTest::newRow("in the library beyond the bound") << "beyond the bound" << false;
    }
    void finishEndsTheThread()
    {
        QFETCH(QString, state);
        QFETCH(bool, ended);
        const QString ending
            = QStringLiteral("The update check ends its running step before the program ends");
        const bool inLibrary = state == "in the library" || state == "beyond the bound";
        if (state == "fetching") {
            tmtest::LoopbackHttpServer::Response trickle;
            trickle.body = realLibrary({ 9, 0, 0, 0 }, "maker");
            trickle.bytesPerSecond = 2;
            m_server->serve(kServerFolder + "libTQInstallUtil.so", trickle);
        }
        const std::string description
            = tmtest::LoopbackHttpServer::normalise(std::string(tqi::kInstallerFolder) + "/versioninfo.xml");
        if (inLibrary) {
            // The real library, newer than the installed one, is loaded and asked; its own check fetches the
            // description, whose last bytes wait until the program's end is under way (until then one comes
            // every half second, so the transfer neither stalls nor ends).
            m_server->serve(kServerFolder + "libTQInstallUtil.so", realLibrary({ 9, 0, 0, 0 }, "maker"));
            tmtest::LoopbackHttpServer::Response held;
            held.body = "<versions>" + std::string(1000, ' ') + "</versions>";
            held.heldBytes = 1000;
            m_server->serve(description, held);
            m_install->setEnv("TUNEMARK_ROUTE_TABLE", (m_install->dir() / "route").string());
        }
        auto installer = makeInstaller(std::chrono::minutes(10),
            state == "beyond the bound" ? std::chrono::milliseconds(0)
                                        : std::chrono::milliseconds(tmtest::kEventBoundMs));
        // A held transfer is let go before the installer goes, whatever the test found.
        const std::shared_ptr<void> letGo(nullptr, [this](void*) { m_server->release(); });
        QSignalSpy info(installer.get(), &LatestInstaller::updateLatestInstallerInformation);
        if (state == "idle")
            runToEnd(*installer, false);
        if (state == "fetching") {
            installer->startUpdateCheck();
            QVERIFY(QTest::qWaitFor([&] { return m_server->requestCount() > 0; }, tmtest::kEventBoundMs));
        }
        if (inLibrary) {
            installer->startUpdateCheck();
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const auto paths = m_server->requestPaths();
                    return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
                        return tmtest::LoopbackHttpServer::normalise(path) == description;
                    });
                },
                tmtest::kEventBoundMs));
        }
        {
            // The library's check may end only once finish() is under way: then it has been waited for.
            Log::ScopedSink release([&](const QString& line) {
                keep(line);
                if (line == ending && state == "in the library")
                    m_server->release();
            });
            installer->finish();
        }
        QCOMPARE(installer->isRunning(), !ended);
        if (!ended) {
            m_server->release();
            QVERIFY(installer->wait(tmtest::kEventBoundMs));
        }
        QCOMPARE(m_log.contains(ending), state != "never started" && state != "idle");
        const bool left = std::any_of(m_log.begin(), m_log.end(),
            [](const QString& line) { return line.startsWith("The update check did not end within"); });
        QCOMPARE(left, !ended);
        QVERIFY(fs::is_empty(temp()));
        // A result that comes after the end is not reported.
        QCoreApplication::processEvents();
        QCOMPARE(info.count(), state == "idle" ? 1 : 0);
    }

    void noDefaultRouteRequestsNothing()
    {
        tmtest::writeFile(m_install->dir() / "route", kRouteTitles + "lo\t0000007F\t0\t1\n");
        auto installer = makeInstaller();
        QSignalSpy info(installer.get(), &LatestInstaller::updateLatestInstallerInformation);
        runToEnd(*installer, false);
        QCOMPARE(m_server->requestCount(), std::size_t(0));
        QCOMPARE(info.count(), 1);
    }

    void defaultRouteInTheFifthRow()
    {
        std::string table = kRouteTitles;
        for (int i = 1; i <= 4; ++i)
            table += "eth0\t000" + std::to_string(i) + "A8C0\t0\t1\n";
        tmtest::writeFile(m_install->dir() / "route", table + "eth0\t00000000\t01\t3\nlo\t0000007F\t0\t1\n");
        auto installer = makeInstaller();
        runToEnd(*installer, false);
        QCOMPARE(m_log.count("Internet is not connected."), 4);
        QCOMPARE(m_log.count("Internet is connected."), 1);
        QCOMPARE(m_server->requestCount(), std::size_t(1));
    }

    void withoutTempFolderNothingHappens()
    {
        LatestInstaller::Setup setup;
        setup.installDir = QString::fromStdString(m_install->dir().string());
        setup.baseUrl = QString::fromStdString(m_server->baseUrl() + kServerFolder);
        setup.routeTable = QString::fromStdString((m_install->dir() / "route").string());
        LatestInstaller installer(setup);
        QSignalSpy info(&installer, &LatestInstaller::updateLatestInstallerInformation);
        runToEnd(installer, false);
        QCOMPARE(info.count(), 0);
        QCOMPARE(m_server->requestCount(), std::size_t(0));
        QVERIFY(stubCalls().isEmpty());
    }

    void launchResults_data()
    {
        QTest::addColumn<int>("launch");
        QTest::addColumn<bool>("downloadOk");
        QTest::addColumn<bool>("exits");
        QTest::addColumn<bool>("popup");
        QTest::newRow("launched") << 0 << true << true << false;
        QTest::newRow("launched, download failed") << 0 << false << false << false;
        QTest::newRow("checksum mismatch") << 3 << true << false << true;
        QTest::newRow("signature refused") << 4 << true << false << true;
        QTest::newRow("not opened") << 1 << true << false << false;
        QTest::newRow("not found") << 2 << true << false << false;
    }
    void launchResults()
    {
        QFETCH(int, launch);
        QFETCH(bool, downloadOk);
        QFETCH(bool, exits);
        QFETCH(bool, popup);
        m_install->setEnv("TM_STUB_LAUNCH", std::to_string(launch));
        m_install->setEnv("TM_STUB_DOWNLOAD", downloadOk ? "1" : "0");
        auto installer = makeInstaller();
        runToEnd(*installer, false);

        QSignalSpy progress(installer.get(), &LatestInstaller::updateDownloadProgress);
        QSignalSpy exit(installer.get(), &LatestInstaller::exitUiApp);
        QSignalSpy popups(installer.get(), &LatestInstaller::showUnverifiedBinaryPopup);
        runToEnd(*installer, true);
        QCOMPARE(stubCalls(), (QStringList { "check false", "download", "launch" }));
        QCOMPARE(exit.count(), exits ? 1 : 0);
        QCOMPARE(popups.count(), popup ? 1 : 0);
        QCOMPARE(installer->downloadSucceeded(), downloadOk);
        if (downloadOk) {
            QCOMPARE(progress.count(), 2);
            QCOMPARE(progress[1][0].toFloat(), 1.0f);
        }
    }

    void repeatedDownloadRequestsLaunchOnce()
    {
        auto installer = makeInstaller();
        runToEnd(*installer, false);
        QSignalSpy exit(installer.get(), &LatestInstaller::exitUiApp);
        installer->downloadInstaller();
        installer->downloadInstaller(); // while the first download runs, or right after it
        installer->downloadInstaller();
        QVERIFY(installer->waitUntilIdle(std::chrono::milliseconds(tmtest::kEventBoundMs)));
        QCoreApplication::processEvents();
        QCOMPARE(stubCalls(), (QStringList { "check false", "download", "launch" }));
        QCOMPARE(exit.count(), 1);
        // Once launched, a new request downloads and launches again.
        runToEnd(*installer, true);
        QCOMPARE(stubCalls(), (QStringList { "check false", "download", "launch", "download", "launch" }));
    }

    // The update is offered as the check's run ends; a request that comes before that run has quite ended
    // still downloads and launches.
    void aRequestWhileTheCheckEndsDownloads()
    {
        auto installer = makeInstaller();
        QSignalSpy exit(installer.get(), &LatestInstaller::exitUiApp);
        installer->startUpdateCheck();
        installer->downloadInstaller();
        QVERIFY(installer->waitUntilIdle(std::chrono::milliseconds(tmtest::kEventBoundMs)));
        QCoreApplication::processEvents();
        QCOMPARE(stubCalls(), (QStringList { "check false", "download", "launch" }));
        QCOMPARE(exit.count(), 1);
    }

    void downloadWithoutLibraryChecksAgainAndNeverExits()
    {
        fs::remove(local());
        auto installer = makeInstaller();
        runToEnd(*installer, false);
        QSignalSpy exit(installer.get(), &LatestInstaller::exitUiApp);
        QSignalSpy info(installer.get(), &LatestInstaller::updateLatestInstallerInformation);
        runToEnd(*installer, true);
        QCOMPARE(exit.count(), 0);
        QCOMPARE(info.count(), 0);
        QVERIFY(!installer->downloadSucceeded());
        QCOMPARE(installer->updateAvailable(), -1);
    }
};

QTEST_GUILESS_MAIN(TestLatestInstaller)
#include "test_latest_installer.moc"
