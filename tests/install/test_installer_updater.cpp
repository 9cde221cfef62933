/*
 * Runs the updater against a loopback HTTP server and a simulated installation, so a check, a
 * download and a launch can be followed without touching the real machine. The normal path is
 * check, which fetches and parses the XML description, then download, which uses the location from
 * that check, then launch, which verifies the file in Downloads and starts a copy. The fixture
 * supplies the folders, the route table and the server, and the tests judge results by status
 * codes, files on disk, recorded requests and log lines. A test must set the installed version and
 * serve a description before its check, because the status depends on both.
 */
#include "ActionLog.h"
#include "Crc32.h"
#include "Download.h"
#include "InstallerUpdater.h"
#include "KilledWriter.h"
#include "LoopbackHttpServer.h"
#include "PrivateFiles.h"
#include "TempInstallation.h"
#include "platform/Registry.h"
#include "platform/Signature.h"
#include "platform/SimulatedPc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Title line of a routing table laid out like Linux's /proc/net/route. Tests append their own rows
// to it.
const std::string kRouteTitles = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
// A destination and mask of zero match every address, which makes this row a default route. Flags
// 0003 mean up and through a gateway.
const std::string kDefaultRoute = kRouteTitles + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n";
// Windows lists installed programs under this key. Whether the key is missing or merely lacks the
// product changes the result of a check, as CheckOutcomes shows.
const std::string kUninstall = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The default processor list contains QUARTZ, the name the simulated PC reports, so a plain call
// yields a matching description. The line breaks and tabs matter: the "no tabs" case in
// CheckOutcomes finds no offer. TheInstallerMayNotExceedItsStatedSize searches for the literal
// "310 MB", so change both together.
std::string description(const std::string& location, const std::string& checksum,
    const std::string& processors = "ONYX,QUARTZ", const std::string& version = "2.1.0.5")
{
    return "<?xml version=\"1.0\"?>\n<installers>\n"
           "\t<product label=\"Valmor Tunemark\">\n"
           "\t\t<processors>"
        + processors + "</processors>\n\t\t<version>" + version + "</version>\n\t\t<location>" + location
        + "</location>\n\t\t<checksum>" + checksum
        + "</checksum>\n"
          "\t\t<date>12/01/2027</date>\n"
          "\t\t<size>310 MB</size>\n"
          "\t</product>\n</installers>\n";
}

// Uses tqi's own CRC code, so a wrong algorithm or text format would go unnoticed here. The
// literal checksums in ChecksumStepOfTheLaunch pin both down.
std::string crcOf(const std::string& bytes)
{
    std::istringstream in(bytes);
    return tqi::crc32Text(tqi::computeCrc32(in));
}

// GoogleTest builds a new fixture for each test, so every test starts with its own installation,
// server and route table. The log is reached through static calls and outlives the fixture, which
// is why it is reset at both ends.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tqi::ActionLog::reset();
        // The updater reads this file to decide whether the PC is online, so results do not depend
        // on the network of the machine running the tests.
        tmtest::writeFile(routeTable(), kDefaultRoute);
        plat::ensureSystemRoot();
    }
    void TearDown() override { tqi::ActionLog::reset(); }

    fs::path routeTable() const { return install.dir() / "route"; }
    fs::path temp() const { return install.systemRoot() / "Temp"; }
    fs::path downloads() const { return install.systemRoot() / "Users/tuner/Downloads"; }
    // Has no trailing slash and no file name. The updater adds "/Valmor Tunemark.exe" itself, so
    // the installer must be served under "/dl/".
    std::string location() const { return server.baseUrl() + "/dl"; }

    // One limit serves both transfers. The default of a minute is meant not to interfere; only the
    // trickling test shortens it.
    tqi::InstallerUpdater makeUpdater(
        bool supported = true, std::chrono::milliseconds timeLimit = std::chrono::minutes(1))
    {
        tqi::InstallerUpdater::Setup setup;
        setup.descriptionTimeLimit = timeLimit;
        setup.installerTimeLimit = timeLimit;
        setup.tempFolder = temp().string();
        setup.downloadFolder = downloads().string();
        // The trailing slash leads to a request for "/patch//versioninfo.xml". The server folds
        // repeated slashes when it has no exact match, so serveDescription can register the path
        // with a single one.
        setup.baseAddress = server.baseUrl() + "/patch/";
        setup.systemSupported = supported;
        setup.routeTable = routeTable();
        return tqi::InstallerUpdater(setup);
    }
    void serveDescription(const std::string& text) { server.serve("/patch/versioninfo.xml", text); }
    // Tests choose between three states: without a call there is no uninstall key, an empty
    // version creates the key without the product, and any other version registers the product. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void setInstalled(const std::string& version)
    {
        plat::Registry registry;
        ASSERT_EQ(registry.createKey(kUninstall), 0);
        if (!version.empty()) {
            registry.setValue(kUninstall + "\\{TM}", "DisplayName", std::string("Valmor Tunemark"));
            registry.setValue(kUninstall + "\\{TM}", "DisplayVersion", version);
        }
    }
    std::string logText() const
    {
        return tmtest::readFile(install.systemRoot() / "Users/tuner" / tqi::ActionLog::kInstallUtilFile);
    }
    // Matches a whole message, from the level marker to the line end. A message that merely begins
    // with the given text does not count.
    bool logged(const std::string& line) const
    {
        return logText().find("; Debug; " + line + "\n") != std::string::npos;
    }
    // A signed installer, its bytes and their checksum.
    std::string signedInstaller(const std::string& signer = "maker")
    {
        const fs::path file = install.dir() / "installer.bin";
        // The first line names /bin/false as interpreter, so running the file for real would do
        // nothing but fail.
        tmtest::writeFile(file, "#!/bin/false\n" + std::string(50000, 'i'));
        // Only "maker" takes its certificate and key from the authority folder; the other signers
        // are test fixtures.
        const fs::path dir = signer == "maker" ? install.sourceDir() / "platform/signing/authority"
                                               : install.sourceDir() / "tests/platform/signing/fixtures";
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void and this one
        // returns the bytes.
        EXPECT_TRUE(plat::sig::signFile(file, dir / (signer + ".pem"), dir / (signer + ".key")));
        return tmtest::readFile(file);
    }
    // Runs a check against a description with the checksum and downloads the installer.
    void fetch(tqi::InstallerUpdater& updater, const std::string& bytes, const std::string& checksum)
    {
        server.serve("/dl/Valmor Tunemark.exe", bytes);
        serveDescription(description(location(), checksum));
        std::string latest;
        // The check has to come first, since download takes its location from it. Callers set an
        // older installed version beforehand, otherwise the status would not be 1.
        ASSERT_EQ(updater.check(latest, false), 1);
        ASSERT_TRUE(updater.download({}));
    }

    // Declared before the server and therefore destroyed after it: the server's thread has ended
    // before the installation goes away.
    tmtest::TempInstallation install;
    tmtest::LoopbackHttpServer server;
};

TEST_F(UpdaterTest, NewerInstallerForTheSimulatedProcessor)
{
    setInstalled("1.0.0.0");
    serveDescription(description(location(), "abc"));
    auto updater = makeUpdater();
    // A value no check produces, so the comparison below proves that check wrote the version.
    std::string latest = "unset";
    EXPECT_EQ(updater.check(latest, false), 1);
    EXPECT_EQ(latest, "2.1.0.5");
    EXPECT_EQ(updater.downloadLocation(), location());
    // The check passes the checksum on as text. "abc" matches no real file here, yet it is no
    // obstacle until launch compares it.
    EXPECT_EQ(updater.checksum(), "abc");
    EXPECT_EQ(updater.releaseDate(), "12/01/2027");
    EXPECT_EQ(updater.installerSize(), "310 MB");

    const auto paths = server.requestPaths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths[0].ends_with("/patch//versioninfo.xml")) << paths[0];
    // Spacing is part of each message, such as the two blanks before ONYX, because logged compares
    // the text exactly.
    for (const char* line : { "InternetConnected", "downloaded File", "Name of the system processor: QUARTZ",
             "Version of existing installer : 1.0.0.0",
             "Details from xml: Version for  ONYX,QUARTZ is 2.1.0.5", "Product is installed",
             "111 Installer version compare status: 1", "Installer available status: 1" })
        EXPECT_TRUE(logged(line)) << line << "\n" << logText();
    // The description was read from a private folder that is gone again.
    EXPECT_TRUE(fs::is_empty(temp())) << fs::directory_iterator(temp())->path();
}

TEST_F(UpdaterTest, NoDefaultRouteMeansNoRequest)
{
    tmtest::writeFile(routeTable(), kRouteTitles + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\n");
    serveDescription(description(location(), "abc"));
    for (bool supported : { true, false }) {
        auto updater = makeUpdater(supported);
        std::string latest;
        EXPECT_EQ(updater.check(latest, false), supported ? 2 : 7);
        // Check overwrites the caller's empty string even when it gives up before any request.
        EXPECT_EQ(latest, "0.0.0.0");
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(logged("Internet is not connected"));
}

// In these cases status 1 means a newer installer is offered, 2 that there is none to offer, 5
// that the same version is installed, and 7 that nothing is offered and the system is unsupported.
// A failed description download is the exception: it returns the status from before, which is 2 in
// a new updater, so "description missing" gives 2 although the system is unsupported.
TEST_F(UpdaterTest, CheckOutcomes)
{
    struct Case {
        const char* name;
        std::optional<std::string> served; // nullopt: 404
        const char* installed; // "-": no uninstall key at all
        bool supported;
        int status;
        // Null when the case has no particular log line to look for.
        const char* line;
    };
    const std::vector<Case> cases = {
        { "other processors only", description("x", "1", "TALON,ONYX"), "1.0", true, 2,
            "Installer available status: 2" },
        { "other processors, unsupported", description("x", "1", "TALON"), "1.0", false, 7, nullptr },
        { "description missing", std::nullopt, "1.0", false, 2, "Failed to download file" },
        { "empty description", "", "1.0", true, 2, "Couldn't fetch the details" },
        { "empty description, unsupported", "", "1.0", false, 7, "Couldn't fetch the details" },
        { "no tabs", "<product label=\"Valmor Tunemark\">\n<processors>QUARTZ</processors>", "1.0", true, 2,
            nullptr },
        { "installed equal", description("x", "1"), "2.1.0.5", true, 5,
            "111 Installer version compare status: 5" },
        { "installed newer", description("x", "1"), "3.0", true, 2, nullptr },
        { "uninstall list unreadable", description("x", "1"), "-", true, 1,
            "Version of existing installer : 0.0.0.0" },
        { "not installed, package unknown", description("x", "1"), "", true, 2, "Installer version is 0" },
    };
    for (const auto& c : cases) {
        // Gives each case an empty registry and log. It must exist before the log is reset and
        // before setInstalled writes, so that both work on this installation and not on the
        // fixture's.
        tmtest::TempInstallation fresh;
        tqi::ActionLog::reset();
        plat::ensureSystemRoot();
        if (std::string(c.installed) != "-")
            setInstalled(c.installed);
        server.serve("/patch/versioninfo.xml",
            c.served ? tmtest::LoopbackHttpServer::Response { 200, *c.served }
                     : tmtest::LoopbackHttpServer::Response { 404, "" });
        // Built by hand because makeUpdater would take its folders from the fixture's
        // installation. Only the route table is shared, as no case changes it.
        tqi::InstallerUpdater::Setup setup;
        setup.tempFolder = (fresh.systemRoot() / "Temp").string();
        setup.downloadFolder = (fresh.systemRoot() / "Users/tuner/Downloads").string();
        setup.baseAddress = server.baseUrl() + "/patch/";
        setup.systemSupported = c.supported;
        setup.routeTable = routeTable();
        tqi::InstallerUpdater updater(setup);
        std::string latest;
        EXPECT_EQ(updater.check(latest, false), c.status) << c.name;
        // Read directly, since logText looks in the fixture's installation and not in the fresh
        // one.
        const std::string log
            = tmtest::readFile(fresh.systemRoot() / "Users/tuner" / tqi::ActionLog::kInstallUtilFile);
        if (c.line) {
            EXPECT_NE(log.find(std::string("; Debug; ") + c.line + "\n"), std::string::npos) << c.name << "\n"
                                                                                             << log;
        }
    }
}

TEST_F(UpdaterTest, UnknownProcessorIsInvalid)
{
    // Replaces the simulated PC's profile with one whose processor the updater does not recognise.
    // The description itself is valid, so the status 7 does not come from its content.
    install.useShippedProfile("unsupported.json");
    setInstalled("1.0");
    serveDescription(description(location(), "abc"));
    auto updater = makeUpdater(false);
    std::string latest;
    EXPECT_EQ(updater.check(latest, false), 7);
    EXPECT_TRUE(logged("Invalid Processor Type"));
    // As logged matches whole messages, this rules out a line with an empty processor name.
    EXPECT_FALSE(logged("Name of the system processor: "));
}

TEST_F(UpdaterTest, FailedCheckKeepsTheEarlierDescription)
{
    setInstalled("1.0");
    serveDescription(description(location(), "abc"));
    auto updater = makeUpdater();
    std::string latest;
    ASSERT_EQ(updater.check(latest, false), 1);
    // Lists only TALON, so it has nothing for the QUARTZ PC. Its version, location and checksum
    // all differ from the first description's, so any value taken over from it would show below.
    serveDescription(description("elsewhere", "def", "TALON", "9.0"));
    EXPECT_EQ(updater.check(latest, false), 2);
    EXPECT_EQ(latest, "2.1.0.5");
    EXPECT_EQ(updater.downloadLocation(), location());
    EXPECT_EQ(updater.checksum(), "abc");
}

TEST_F(UpdaterTest, DescriptionNeverWritesThroughAPlantedLink)
{
    const fs::path outside = install.dir() / "precious.txt";
    tmtest::writeFile(outside, "keep me");
    fs::create_directories(temp());
    // The link bears the name of the description file and leads out of the temporary folder. A
    // download straight to that path would overwrite precious.txt or replace the link; the updater
    // downloads into a private folder instead.
    fs::create_symlink(outside, temp() / "versioninfo.xml");
    setInstalled("1.0");
    serveDescription(description(location(), "abc"));
    auto updater = makeUpdater();
    std::string latest;
    EXPECT_EQ(updater.check(latest, false), 1);
    EXPECT_EQ(tmtest::readFile(outside), "keep me");
    EXPECT_TRUE(fs::is_symlink(temp() / "versioninfo.xml"));
}

TEST_F(UpdaterTest, DownloadLandsIdenticalWithGrowingProgress)
{
    setInstalled("1.0");
    std::string bytes;
    // Since 7 and 256 share no factor, the bytes run through all 256 values, including zero,
    // carriage return and line feed. Code that treated the content as text would change it.
    for (int i = 0; i < 300000; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    server.serve("/dl/Valmor Tunemark.exe", bytes);
    serveDescription(description(location(), crcOf(bytes)));
    auto updater = makeUpdater();
    std::string latest;
    ASSERT_EQ(updater.check(latest, false), 1);

    std::vector<float> progress;
    ASSERT_TRUE(updater.download([&](float f) { progress.push_back(f); }));
    EXPECT_EQ(tmtest::readFile(downloads() / "Valmor Tunemark.exe"), bytes);
    // The space in the file name must be percent-encoded in the request, while the file on disk
    // keeps it.
    EXPECT_EQ(server.requestPaths().back(), "/dl/Valmor%20Tunemark.exe");
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.front(), 0.0f);
    // The last report must be exactly 1, so that a progress display ends full.
    EXPECT_EQ(progress.back(), 1.0f);
    // Only the installer is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads()), fs::directory_iterator()), 1);
}

TEST_F(UpdaterTest, DownloadOfUnknownSizeReportsNoFraction)
{
    setInstalled("1.0");
    // The third field suppresses Content-Length. Without a total no fraction can be computed, so
    // the callback is not called at all.
    server.serve("/dl/Valmor Tunemark.exe",
        tmtest::LoopbackHttpServer::Response { 200, std::string(70000, 'u'), false });
    // A filler checksum: download succeeds without comparing it, as only launch does that.
    serveDescription(description(location(), "1"));
    auto updater = makeUpdater();
    std::string latest;
    ASSERT_EQ(updater.check(latest, false), 1);
    std::vector<float> progress;
    EXPECT_TRUE(updater.download([&](float f) { progress.push_back(f); }));
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(fs::file_size(downloads() / "Valmor Tunemark.exe"), 70000u);
}

TEST_F(UpdaterTest, FailedDownloadKeepsTheOldFileAndLeavesNoPart)
{
    setInstalled("1.0");
    serveDescription(description(location(), "1"));
    auto updater = makeUpdater();
    EXPECT_FALSE(updater.download({})); // no check yet: no location
    std::string latest;
    ASSERT_EQ(updater.check(latest, false), 1);
    // Written after the check and before the failing download, so it stands for an installer
    // fetched earlier. The single directory entry counted below must be this file.
    tmtest::writeFile(downloads() / "Valmor Tunemark.exe", "older download");
    EXPECT_FALSE(updater.download({})); // the server has no installer: 404
    EXPECT_EQ(tmtest::readFile(downloads() / "Valmor Tunemark.exe"), "older download");
    EXPECT_EQ(std::distance(fs::directory_iterator(downloads()), fs::directory_iterator()), 1);
}

// A server that keeps sending a byte now and then never stalls below the lowest speed; only the time
// limit of the transfer ends it.
TEST_F(UpdaterTest, ATricklingServerEndsTheCheckAndTheDownloadWithinTheirLimit)
{
    setInstalled("1.0");
    serveDescription(description(location(), "1"));
    // The limit applies to each transfer. The first check meets a server at full speed and
    // finishes well within it, which gives the later download its location.
    auto updater = makeUpdater(true, std::chrono::seconds(1));
    std::string latest;
    ASSERT_EQ(updater.check(latest, false), 1);

    tmtest::LoopbackHttpServer::Response trickle;
    trickle.body = description(location(), "2", "ONYX,QUARTZ", "3.0.0.0");
    trickle.bytesPerSecond = 2;
    server.serve("/patch/versioninfo.xml", trickle);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(updater.check(latest, false), 1); // a failed description download keeps the status
    EXPECT_EQ(latest, "2.1.0.5");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(logged("Failed to download file"));

    // At 2 bytes per second this body would take 500 seconds. The bound of 20 seconds leaves room
    // for a slow machine and still proves that the limit ended the transfer.
    trickle.body = std::string(1000, 'x');
    server.serve("/dl/Valmor Tunemark.exe", trickle);
    const auto downloadStart = std::chrono::steady_clock::now();
    EXPECT_FALSE(updater.download({}));
    EXPECT_LT(std::chrono::steady_clock::now() - downloadStart, std::chrono::seconds(20));
    EXPECT_TRUE(fs::is_empty(downloads()));
    EXPECT_TRUE(fs::is_empty(temp()));
}

// A description larger than 1 MiB is no description: nothing of it is kept, whether or not the server
// announced its size.
TEST_F(UpdaterTest, AnOversizedDescriptionIsRefused)
{
    setInstalled("1.0");
    // An announced size can be refused from the header alone; without one the excess shows only
    // while the bytes arrive.
    for (const bool announced : { true, false }) {
        SCOPED_TRACE(announced ? "size announced" : "size not announced");
        // The text starts with a complete description of a newer version and exceeds the limit
        // only through the newlines after it. Cutting it off at the limit and parsing the rest
        // would give status 1, not 2.
        const std::string padded
            = description(location(), "1") + std::string(tqi::InstallerUpdater::kMaxDescriptionBytes, '\n');
        server.serve(
            "/patch/versioninfo.xml", tmtest::LoopbackHttpServer::Response { 200, padded, announced });
        auto updater = makeUpdater();
        std::string latest;
        EXPECT_EQ(updater.check(latest, false), 2);
        EXPECT_EQ(latest, "0.0.0.0");
        EXPECT_TRUE(logged("Failed to download file"));
        EXPECT_TRUE(fs::is_empty(temp()));
    }
}

// The installer may be as large as the description says (rounded up by one unit) and no larger.
TEST_F(UpdaterTest, TheInstallerMayNotExceedItsStatedSize)
{
    struct Case {
        const char* size;
        std::size_t bytes;
        bool announced;
        bool accepted;
    };
    // The bound is the stated number plus one, times the unit: "3 KB" allows 4 * 1024 = 4096 bytes
    // and refuses 4097, and "1 MB" allows 2 MiB and refuses one byte more. A size that cannot be
    // read allows nothing, so even 10 bytes are refused.
    const Case cases[] = {
        { "3 KB", 3000, true, true },
        { "3 KB", 4096, true, true }, // "3 KB" may stand for up to 4 KiB
        { "3 KB", 4097, true, false },
        { "3 KB", 4097, false, false },
        { "1 MB", (2 << 20) + 1, false, false },
        { "unknown", 10, true, false },
        { "", 10, true, false },
    };
    setInstalled("1.0");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + ", " + std::to_string(c.bytes) + " bytes");
        std::string text = description(location(), "1");
        text.replace(text.find("310 MB"), 6, c.size);
        serveDescription(text);
        server.serve("/dl/Valmor Tunemark.exe",
            tmtest::LoopbackHttpServer::Response { 200, std::string(c.bytes, 'i'), c.announced });
        auto updater = makeUpdater();
        std::string latest;
        ASSERT_EQ(updater.check(latest, false), 1);
        EXPECT_EQ(updater.download({}), c.accepted);
        EXPECT_EQ(fs::exists(downloads() / "Valmor Tunemark.exe"), c.accepted);
        // Clears the way for the next case. It does nothing after a refused download, where the
        // file does not exist, and the check below then shows that no part was left either.
        fs::remove(downloads() / "Valmor Tunemark.exe");
        EXPECT_TRUE(fs::is_empty(downloads()));
    }
}

// A download killed mid-transfer leaves its ".part" file; the next download of that file removes it.
TEST_F(UpdaterTest, PartsOfKilledDownloadsGoAtTheNextDownload)
{
    tmtest::LoopbackHttpServer::Response slow;
    slow.body = std::string(100000, 's');
    // The whole body would take 100 seconds, which leaves ample time to kill the writer in the
    // middle.
    slow.bytesPerSecond = 1000;
    server.serve("/slow.bin", slow);
    server.serve("/fast.bin", std::string(1000, 'f'));
    const fs::path target = downloads() / "installer.bin";
    const tqi::TransferLimits limits { std::chrono::minutes(1), 1 << 20 };
    EXPECT_TRUE(tmtest::killWhileWriting(
        target, [&] { tqi::downloadToFile(server.baseUrl() + "/slow.bin", target, nullptr, limits); }));
    // Without a leftover here, the empty list after the second download would prove nothing.
    EXPECT_FALSE(tmtest::temporariesOf(target).empty());

    // Another URL but the same target: leftovers are found by the target's name, not by their
    // source.
    EXPECT_TRUE(tqi::downloadToFile(server.baseUrl() + "/fast.bin", target, nullptr, limits));
    EXPECT_TRUE(tmtest::temporariesOf(target).empty());
    EXPECT_EQ(tmtest::readFile(target), std::string(1000, 'f'));
}

// A check killed during its description download, or a start killed while it fetched this library, leaves
// its private folder in the temporary folder; the next check removes it, and every other such folder a killed
// process left, also one named before folders carried their maker's process ID. A folder whose process runs
// may hold a download under way and stays, as do links, other users' folders, the installer's folders and
// other programs' folders.
TEST_F(UpdaterTest, TheFoldersOfKilledDownloadsGoAtTheNextCheck)
{
    setInstalled("1.0");
    // The padding gives the kill a transfer to interrupt, yet stays below the 1 MiB limit so that
    // the final check still succeeds.
    serveDescription(description(location(), "1") + std::string(64 * 1024, '\n'));
    server.serve("/patch/libTQInstallUtil.so", std::string(64 * 1024, 'l'));
    // Each kind of folder the check sweeps, with the file downloaded into it and a download of it that is
    // killed mid-write.
    struct Kind {
        std::string prefix;
        std::string file;
        std::function<void()> download;
    };
    // The library kind comes second because its download runs no check: the description folder
    // from the first kill is still there for the check at the end.
    const std::vector<Kind> kinds {
        { "tqi-description-", "versioninfo.xml",
            [&] {
                std::string latest;
                makeUpdater().check(latest, false);
            } },
        { "tqi-library-", "libTQInstallUtil.so",
            [&] { // as the program fetches the library before it loads it
                const fs::path folder = tqi::makePrivateFolder(temp(), tqi::kLibraryFolder);
                tqi::downloadToFile(server.baseUrl() + "/patch/libTQInstallUtil.so",
                    folder / "libTQInstallUtil.so", nullptr, { std::chrono::minutes(1), 1 << 20 });
            } },
    };
    std::vector<fs::path> killed;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.prefix);
        ASSERT_TRUE(tmtest::killedMidWrite(kind.download));
        std::vector<fs::path> left;
        // Searching backwards from position 0 can match only at the start of the name, so this
        // selects folders by prefix and passes over the other kind.
        for (const auto& entry : fs::directory_iterator(temp())) {
            if (entry.path().filename().string().rfind(kind.prefix, 0) == 0)
                left.push_back(entry.path());
        }
        ASSERT_EQ(left.size(), 1u);
        EXPECT_FALSE(tmtest::temporariesOf(left[0] / kind.file).empty()) << "the download under way";
        killed.push_back(left[0]);
    }

    // The ID of a process that has ended, used in the planted names to mark a folder or part whose
    // maker is gone.
    const std::string ended = std::to_string(tmtest::endedProcessId());
    // Target of the planted links. Had the sweep followed one of them, kept.txt would be missing
    // at the end.
    const fs::path elsewhere = install.dir() / "elsewhere";
    tmtest::writeFile(elsewhere / "kept.txt", "not the check's");
    struct Planted {
        std::string what;
        std::string folder; // in the temporary folder
        std::string file; // in it, empty for none
        bool stays;
        bool foreign = false; // given to another user
    };
    std::vector<Planted> planted {
        { "the installer's copy", "tqi-installer-" + ended + "-Kl12Mn", "Valmor Tunemark.exe", true },
    };
    std::vector<fs::path> links;
    for (const Kind& kind : kinds) {
        const std::string part = "." + kind.file + ".part-";
        const std::string older = kind.prefix; // and six characters, as made before
        const std::string named = kind.prefix + ended + "-";
        const std::string running = kind.prefix + "1-"; // process 1 always runs
        // The maker's ID comes from the folder's name or, in the older naming, from the part
        // inside it. So "tqi-description-Ij78Kl" goes because its part carries the ended ID, while
        // "tqi-description-Uv34Wx" stays because its part names process 1. An older folder without
        // a part says nothing about its maker and stays.
        const std::vector<Planted> ofKind {
            { "a killed process's, before it began to download", named + "Ab12Cd", "", false },
            { "a killed process's, with its download", named + "Ef34Gh", part + ended + "-Xy56Zw", false },
            { "a killed process's of the older naming", older + "Ij78Kl", part + ended + "-Xy56Zw", false },
            { "a running process's, downloading", running + "Mn90Op", part + "1-Xy56Zw", true },
            { "a running process's, with its download", running + "Qr12St", kind.file, true },
            { "a running process's of the older naming", older + "Uv34Wx", part + "1-Xy56Zw", true },
            { "an empty one of the older naming", older + "Yz56Ab", "", true },
            { "one of the older naming with a file no writer left", older + "Cd78Ef", kind.file, true },
            { "another user's", named + "Gh90Ij", part + ended + "-Xy56Zw", true, true },
        };
        for (const Planted& p : ofKind)
            planted.push_back({ kind.prefix + ": " + p.what, p.folder, p.file, p.stays, p.foreign });
        // The name carries the ended process ID like the folders that go, so being a link is the
        // only thing that keeps it.
        links.push_back(temp() / (named + "Link00"));
    }
    // Root may give a folder to another user; another user cannot, and then that folder is not planted.
    const bool asRoot = ::geteuid() == 0;
    for (const auto& p : planted) {
        if (p.foreign && !asRoot)
            continue;
        fs::create_directories(temp() / p.folder);
        if (!p.file.empty())
            tmtest::writeFile(temp() / p.folder / p.file, "x");
        // Only the folder changes hands, not the file in it, so the folder's owner must be what
        // spares it.
        if (p.foreign)
            ASSERT_EQ(::chown((temp() / p.folder).c_str(), 4242, 4242), 0);
    }
    for (const fs::path& link : links)
        fs::create_directory_symlink(elsewhere, link);

    std::string latest;
    // A single check has to sweep both kinds and still report the newer version.
    EXPECT_EQ(makeUpdater().check(latest, false), 1);
    for (const fs::path& folder : killed)
        EXPECT_FALSE(fs::exists(folder)) << folder;
    for (const auto& p : planted) {
        SCOPED_TRACE(p.what);
        if (p.foreign && !asRoot)
            continue;
        EXPECT_EQ(fs::exists(temp() / p.folder), p.stays);
        // Looks at the content too, as emptying a folder that should stay would be just as wrong
        // as removing it.
        if (p.stays && !p.file.empty())
            EXPECT_EQ(tmtest::readFile(temp() / p.folder / p.file), "x");
    }
    for (const fs::path& link : links)
        EXPECT_TRUE(fs::is_symlink(link)) << "a link of such a name is no folder of the check's: " << link;
    EXPECT_EQ(tmtest::readFile(elsewhere / "kept.txt"), "not the check's");
}

// Launch returns 0 when the installer was started, 2 when there is no file, 3 for a wrong checksum
// and 4 for a refused signature. The checksum comes first, so a case expecting 4 needs a correct
// one. Capitals are accepted in the signer's name but not in the checksum.
TEST_F(UpdaterTest, LaunchVerifiesChecksumSignatureAndSigner)
{
    struct Case {
        const char* name;
        std::string signer; // empty: unsigned
        bool upperCaseChecksum;
        int result;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        { "maker", "maker", false, 0, { "Valmor signature verified successfully" } },
        { "maker in capitals", "uppercase", false, 0, { "Valmor signature verified successfully" } },
        { "checksum in capitals", "maker", true, 3, { "Checksum mismatch" } },
        { "unsigned", "", false, 4, { "return value is: 4" } },
        { "other maker", "other", false, 4, { "return value is: 4" } },
        { "untrusted root", "untrusted", false, 4, { "return value is: 4" } },
        { "no organisation", "noorg", false, 4, { "return value is: 4" } },
    };
    for (const auto& c : cases) {
        setInstalled("1.0");
        std::string bytes = c.signer.empty() ? std::string(4000, 'n') : signedInstaller(c.signer);
        std::string checksum = crcOf(bytes);
        if (c.upperCaseChecksum) {
            // The cast to unsigned char is required, because toupper is undefined for negative
            // values.
            for (auto& ch : checksum)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (checksum == crcOf(bytes))
                checksum += "0"; // all digits: still a mismatch
        }
        auto updater = makeUpdater();
        fetch(updater, bytes, checksum);
        // Recorded shell calls add up over the cases, so each case compares with the count before
        // its own launch.
        const auto callsBefore = plat::toolCalls("shell").size();
        // Counts entries instead of expecting none, because the copy started by an accepted case
        // stays in the temporary folder while later cases run.
        auto entries
            = [&] { return std::distance(fs::directory_iterator(temp()), fs::directory_iterator()); };
        const auto tempBefore = entries();
        EXPECT_EQ(updater.launch(), c.result) << c.name;
        for (const auto& line : c.lines)
            EXPECT_TRUE(logged(line)) << c.name << ": " << line;
        const auto calls = plat::toolCalls("shell");
        if (c.result == 0) {
            ASSERT_EQ(calls.size(), callsBefore + 1) << c.name;
            const fs::path started = calls.back().at(2);
            // What starts is the verified copy in a private folder, not the file in Downloads.
            EXPECT_EQ(started.parent_path().parent_path(), temp()) << started;
            EXPECT_EQ(tmtest::readFile(started), bytes);
            EXPECT_EQ(
                (fs::status(started.parent_path()).permissions() & fs::perms::all), fs::perms::owner_all);
        } else {
            EXPECT_EQ(calls.size(), callsBefore) << c.name;
            EXPECT_EQ(entries(), tempBefore) << c.name; // the refused copy is gone
            EXPECT_TRUE(fs::exists(downloads() / "Valmor Tunemark.exe")) << c.name;
        }
    }
    // The message names the file in Downloads, which the user knows, and not the private copy that
    // was examined.
    EXPECT_TRUE(logged(
        "Valmor signature verification failed for: " + (downloads() / "Valmor Tunemark.exe").string()));
}

TEST_F(UpdaterTest, LaunchWithoutDownloadFindsNoFile)
{
    auto updater = makeUpdater();
    EXPECT_EQ(updater.launch(), 2);
    EXPECT_TRUE(logged("File not found: " + (downloads() / "Valmor Tunemark.exe").string()));
    // A folder in the installer's place is no installer either.
    fs::create_directories(downloads() / "Valmor Tunemark.exe");
    EXPECT_EQ(updater.launch(), 2);
    // Default settings name no folders, and launch must still answer with "no file" rather than
    // fail in another way.
    EXPECT_EQ(tqi::InstallerUpdater(tqi::InstallerUpdater::Setup {}).launch(), 2);
}

// The checksum is compared as exact text: lower-case hex without leading zeros. The CRC of "x31"
// is 001685f0, so "1685f0" passes and the padded form does not. An empty file has CRC 0, written
// "0", and an empty checksum matches nothing, not even that file.
TEST_F(UpdaterTest, ChecksumStepOfTheLaunch)
{
    // Unsigned files: passing the checksum step leads to the signature step (4), failing it stops at 3.
    const struct {
        const char* bytes;
        const char* checksum;
        int result;
    } cases[] = {
        { "123456789", "cbf43926", 4 },
        { "123456789", "CBF43926", 3 },
        { "123456789", "0cbf43926", 3 },
        { "x31", "1685f0", 4 },
        { "x31", "001685f0", 3 },
        { "", "0", 4 },
        { "", "", 3 },
    };
    setInstalled("1.0");
    for (const auto& c : cases) {
        // The log must start empty for each case, or a "Checksum mismatch" from an earlier one
        // would make the comparison below fail for the cases expecting 4.
        tqi::ActionLog::reset();
        fs::remove(install.systemRoot() / "Users/tuner" / tqi::ActionLog::kInstallUtilFile);
        auto updater = makeUpdater();
        fetch(updater, c.bytes, c.checksum);
        EXPECT_EQ(updater.launch(), c.result) << c.bytes << " / " << c.checksum;
        EXPECT_EQ(logged("Checksum mismatch"), c.result == 3) << c.bytes << " / " << c.checksum;
    }
}

} // namespace
