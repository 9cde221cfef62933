/*
 * Loads the built libTQInstallUtil.so with dlopen and calls its exported functions by name, as a
 * host program would. The surroundings are simulated: a route table file says whether there is a
 * network, a loopback server offers the downloads, and a registry and a machine profile describe
 * the PC. The library keeps state between calls, such as the result of the last check, so each
 * test loads its own copy. A test therefore prepares the surroundings first and binds a function
 * afterwards. The last test uses separate processes, because it is about two instances running at
 * once.
 */
#include "Crc32.h"
#include "InstallerUpdater.h"
#include "LoopbackHttpServer.h"
#include "ProcessHelper.h"
#include "TempInstallation.h"
#include "install/TQInstallUtil.h"
#include "platform/Registry.h"
#include "platform/Signature.h"
#include "platform/SimulatedPc.h"
#include "platform/VersionRecord.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dlfcn.h>
#include <fcntl.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Same tab-separated column titles as Linux has in /proc/net/route. A table with this line alone
// has no routes and stands for a PC without a network.
const std::string kRouteTitles = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
// Each installed product has its own subkey here, with its name and version as values.
const std::string kUninstall = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// A fresh copy of the library in a fresh installation: its singletons start empty.
class ExportsTest : public ::testing::Test {
protected:
    // The single entry has destination and mask 0, which makes it a default route, so tests start
    // with a network. Those that need none overwrite the file with the titles only.
    void SetUp() override
    {
        tmtest::writeFile(
            install.dir() / "route", kRouteTitles + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t0\n");
        install.setEnv("TUNEMARK_ROUTE_TABLE", (install.dir() / "route").string());
        install.setEnv("TUNEMARK_DOWNLOAD_BASE", server.baseUrl());
    }
    // Runs before the fixture's members are destroyed, so the library is unloaded while the
    // installation it was copied into still exists.
    void TearDown() override
    {
        if (m_library)
            ::dlclose(m_library);
    }
    // Loads the library at the first call only, which leaves a test time to change the
    // environment, profile or registry. Later calls reuse the handle and so see the same library
    // state. F must be the exact type of the export, since the cast checks nothing. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
    // lookup the caller gets null.
    template <typename F> F bind(const char* name)
    {
        if (!m_library) {
            const fs::path copy = install.copyBuilt("libTQInstallUtil.so");
            m_library = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
            EXPECT_NE(m_library, nullptr) << ::dlerror();
        }
        auto symbol = reinterpret_cast<F>(::dlsym(m_library, name));
        EXPECT_NE(symbol, nullptr) << name;
        return symbol;
    }
    // The default profile with another brand string and system maker.
    static void useMachineIn(
        tmtest::TempInstallation& target, const std::string& brand, const std::string& maker)
    {
        auto profile = nlohmann::json::parse(tmtest::readFile(target.shippedProfile("default.json")));
        profile["processor"]["brand"] = brand;
        profile["system"]["maker"] = maker;
        target.writeMachineProfile(profile.dump());
    }
    std::string logText() const
    {
        return tmtest::readFile(install.systemRoot() / "Users/tuner/Valmor_TQInstallUtil_Log.txt");
    }
    // Uses the name both as the subkey and as the display name, so calls with different names add
    // products side by side.
    void setInstalled(const std::string& name, const std::string& version)
    {
        plat::Registry registry;
        registry.setValue(kUninstall + "\\" + name, "DisplayName", name);
        registry.setValue(kUninstall + "\\" + name, "DisplayVersion", version);
    }

    tmtest::TempInstallation install;
    tmtest::LoopbackHttpServer server;

private:
    // Stays null until the first bind, which tells TearDown whether there is anything to close.
    void* m_library = nullptr;
};

TEST_F(ExportsTest, BeforeAnyCheck)
{
    // The getters have nothing to report before a check and return empty strings. Launching gives
    // 2 and downloading gives false, so neither starts a check by itself.
    for (const char* getter : { "getDownloadPath", "getReleaseDate", "getInstallerSize" })
        EXPECT_EQ(bind<tqi::StringGetterFn>(getter)(), "") << getter;
    EXPECT_EQ(bind<tqi::LaunchLatestInstallerFn>("launchLatestInstaller")(), 2);
    const std::string log = logText();
    EXPECT_TRUE(log.starts_with("Date and Time;User Action;Content;\n")) << log;
    EXPECT_NE(log.find("]; Debug; launchLatestInstaller returned: 2\n"), std::string::npos) << log;
    EXPECT_FALSE(bind<tqi::DownloadLatestInstallerFn>("downloadLatestInstaller")([](float) {}));
}

TEST_F(ExportsTest, CheckWithoutNetwork)
{
    tmtest::writeFile(install.dir() / "route", kRouteTitles);
    // Starts with a text no check would give, so the comparison below proves that the function
    // writes the version even when it fails.
    std::string latest = "unset";
    EXPECT_EQ(bind<tqi::CheckForLatestInstallerFn>("checkForLatestInstaller")(latest, false), 2);
    EXPECT_EQ(latest, "0.0.0.0");
    // Without a route the check gives up before it contacts the server.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_NE(logText().find("]; Debug; checkForLatestInstaller\n"), std::string::npos);
}

TEST_F(ExportsTest, CheckWithoutNetworkOnAnUnsupportedSystem)
{
    install.useShippedProfile("unsupported.json");
    tmtest::writeFile(install.dir() / "route", kRouteTitles);
    std::string latest;
    // The route table is as empty as in the test before, which gives 2, but the unsupported system
    // takes precedence and gives 7.
    EXPECT_EQ(bind<tqi::CheckForLatestInstallerFn>("checkForLatestInstaller")(latest, false), 7);
    EXPECT_EQ(latest, "0.0.0.0");
}

TEST_F(ExportsTest, NoDownloadServerConfiguredFetchesNothing)
{
    // There is a route this time, so the check gets further and fails for lack of a server
    // address. It returns the same 2 as without a network; the log line shows that a download was
    // tried.
    install.setEnv("TUNEMARK_DOWNLOAD_BASE", std::nullopt);
    std::string latest;
    EXPECT_EQ(bind<tqi::CheckForLatestInstallerFn>("checkForLatestInstaller")(latest, false), 2);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_NE(logText().find("Failed to download file"), std::string::npos);
}

TEST_F(ExportsTest, CheckDownloadAndLaunchAgainstTheLoopbackServer)
{
    const fs::path installer = install.dir() / "installer.bin";
    tmtest::writeFile(installer, std::string(200000, 'v'));
    const fs::path authority = install.sourceDir() / "platform/signing/authority";
    // Signing comes before the file is read: the bytes served and the CRC in the description must
    // both belong to the signed file.
    ASSERT_TRUE(plat::sig::signFile(installer, authority / "maker.pem", authority / "maker.key"));
    const std::string bytes = tmtest::readFile(installer);
    std::istringstream in(bytes);
    const std::string crc = tqi::crc32Text(tqi::computeCrc32(in));
    // The label is also the name of the installed product and of the file to download. The
    // location names only the folder, and the library adds the file name itself. Date and size are
    // plain text that the getters return unchanged.
    const std::string description = "<installers>\n\t<product label=\"Valmor Tunemark\">\n"
                                    "\t\t<processors>ONYX QUARTZ TALON</processors>\n"
                                    "\t\t<version>3.0.0.1</version>\n"
                                    "\t\t<location>"
        + server.baseUrl() + "/files</location>\n\t\t<checksum>" + crc
        + "</checksum>\n\t\t<date>2027-01-12</date>\n\t\t<size>197 KB</size>\n\t</product>\n</installers>\n";
    server.serve(std::string(tqi::kInstallerFolder) + "versioninfo.xml", description);
    server.serve("/files/Valmor Tunemark.exe", bytes);
    setInstalled("Valmor Tunemark", "2.0.0.0");

    std::string latest;
    EXPECT_EQ(bind<tqi::CheckForLatestInstallerFn>("checkForLatestInstaller")(latest, false), 1);
    EXPECT_EQ(latest, "3.0.0.1");
    // ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(server.requestPaths()[0].ends_with("//versioninfo.xml")) << server.requestPaths()[0];
    EXPECT_EQ(bind<tqi::StringGetterFn>("getDownloadPath")(), server.baseUrl() + "/files");
    EXPECT_EQ(bind<tqi::StringGetterFn>("getReleaseDate")(), "2027-01-12");
    EXPECT_EQ(bind<tqi::StringGetterFn>("getInstallerSize")(), "197 KB");

    std::vector<float> progress;
    EXPECT_TRUE(bind<tqi::DownloadLatestInstallerFn>("downloadLatestInstaller")(
        [&](float fraction) { progress.push_back(fraction); }));
    // The space in the file name is percent-encoded in the request, although the file was
    // registered with a plain space.
    EXPECT_EQ(server.requestPaths().back(), "/files/Valmor%20Tunemark.exe");
    EXPECT_EQ(tmtest::readFile(install.systemRoot() / "Users/tuner/Downloads/Valmor Tunemark.exe"), bytes);
    // Fractions may repeat but not fall, and the last must be exactly 1. The list has to be
    // non-empty first, since back() on an empty vector is undefined.
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);

    EXPECT_EQ(bind<tqi::LaunchLatestInstallerFn>("launchLatestInstaller")(), 0);
    EXPECT_NE(logText().find("]; Debug; launchLatestInstaller returned: 0\n"), std::string::npos);
    // Launching is recorded as a call of the shell tool with the verb "open" and a path. The file
    // at that path is compared by content, so the test does not depend on where it lies.
    const auto calls = plat::toolCalls("shell");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][1], "open");
    EXPECT_EQ(tmtest::readFile(calls[0][2]), bytes);
}

TEST_F(ExportsTest, SupportPropertyFollowsProcessorAndMaker)
{
    // Both cases have the same processor, so the maker alone decides between "0" and "1".
    const struct {
        const char* brand;
        const char* maker;
        const char* property;
    } cases[] = {
        { "Valmor Kestrel 9 PRO 960 Processor", "Dell Inc.", "0" },
        { "Valmor Kestrel 9 PRO 960 Processor", "Orlen Systems", "1" },
    };
    for (const auto& c : cases) {
        // Each case has its own installation and library copy, because a copy that is already
        // loaded would keep what it found out about the previous machine.
        tmtest::TempInstallation fresh;
        useMachineIn(fresh, c.brand, c.maker);
        void* library = ::dlopen(fresh.copyBuilt("libTQInstallUtil.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr);
        auto support
            = reinterpret_cast<tqi::SupportPropertyFn>(::dlsym(library, "isSystemSupportedForTQMSI"));
        auto name = reinterpret_cast<tqi::StringGetterFn>(::dlsym(library, "getCPUName"));
        auto supported = reinterpret_cast<tqi::BoolQueryFn>(::dlsym(library, "isCPUSupported"));
        // The number passed in comes back as the first column of the property log. The return
        // value is 0 in both cases; the verdict is only in the property.
        EXPECT_EQ(support(4242), 0u) << c.maker;
        EXPECT_EQ(tmtest::readFile(fresh.systemRoot() / "installer/properties.log"),
            std::string("4242\tTQ_SUPPORT\t") + c.property + "\n");
        EXPECT_EQ(name(), c.brand);
        EXPECT_EQ(supported(), std::string(c.property) == "1");
        ::dlclose(library);
    }
}

TEST_F(ExportsTest, DowngradeComparesPackageWithInstalledProduct)
{
    // A downgrade means that the package is older than the installed product. Versions compare by
    // number: 1.10 is newer than 1.9, though it sorts before it as text. Missing fields count as
    // 0, so 1.2.3 equals 1.2.3.0. The SDK does not count: its 9.0 would otherwise make a downgrade
    // of 1.0, and its 0.1 would hide the one against product version 1.5.
    const struct {
        const char* name;
        std::optional<plat::FileVersion> package;
        std::vector<std::pair<std::string, std::string>> installed; // display name, version
        bool downgrade;
    } cases[] = {
        { "installed newer", plat::FileVersion { 1, 9, 0, 0 }, { { "Valmor Tunemark", "1.10" } }, true },
        { "equal versions", plat::FileVersion { 1, 2, 3, 0 }, { { "Valmor Tunemark", "1.2.3" } }, false },
        { "package newer", plat::FileVersion { 2, 0, 0, 0 }, { { "Valmor Tunemark", "1.10" } }, false },
        { "only the SDK installed", plat::FileVersion { 1, 0, 0, 0 }, { { "Valmor Tunemark SDK", "9.0" } },
            false },
        { "SDK skipped, product found", plat::FileVersion { 1, 0, 0, 0 },
            { { "Valmor Tunemark SDK", "0.1" }, { "Valmor Tunemark", "1.5" } }, true },
        { "nothing installed", plat::FileVersion { 1, 0, 0, 0 }, {}, false },
        { "no package", std::nullopt, { { "Valmor Tunemark", "1.5" } }, false },
    };
    for (const auto& c : cases) {
        tmtest::TempInstallation fresh;
        const fs::path root = plat::ensureSystemRoot();
        if (c.package) {
            // Imitates a program file with the version record somewhere in the middle, so it has
            // to be searched for. The literal is split after \x7f because the E of ELF is a
            // hexadecimal digit and would become part of the escape.
            tmtest::writeFile(root / "Valmor/TunemarkExtracted/MSIFiles/Packages/Valmor Tunemark UI",
                "\x7f"
                "ELF"
                    + std::string(100, '\0') + plat::versionRecordBytes(*c.package) + "tail");
        }
        for (const auto& [name, version] : c.installed) {
            plat::Registry registry;
            registry.setValue(kUninstall + "\\" + name, "DisplayName", name);
            registry.setValue(kUninstall + "\\" + name, "DisplayVersion", version);
        }
        void* library = ::dlopen(fresh.copyBuilt("libTQInstallUtil.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr);
        auto downgrade = reinterpret_cast<tqi::BoolQueryFn>(::dlsym(library, "isItDowngradeScenario"));
        EXPECT_EQ(downgrade(), c.downgrade) << c.name;
        ::dlclose(library);
    }
}

TEST_F(ExportsTest, MultipleInstanceAcrossProcesses)
{
    // All three probes load this same file, so they differ only in when they run.
    const fs::path library = install.copyBuilt("libTQInstallUtil.so");
    const std::string probe = TM_INSTANCE_PROBE;
    const fs::path release = install.dir() / "release";
    const fs::path firstOut = install.dir() / "first.txt";

    // Started without waiting: given a release path, the probe keeps running until that file
    // appears.
    const pid_t first = tmtest::spawnProgram({ probe, library.string(), release.string() }, firstOut);
    ASSERT_GT(first, 0);
    // The newline shows that the first probe has made its check and printed the answer. Starting
    // the second one earlier would leave open which of them comes first.
    ASSERT_TRUE(tmtest::eventually([&] { return tmtest::readFile(firstOut).ends_with("\n"); }));
    EXPECT_EQ(tmtest::readFile(firstOut), "0\n");

    const fs::path secondOut = install.dir() / "second.txt";
    // Without a release path the probe ends by itself, so it can be run to its end while the first
    // still holds its place.
    EXPECT_EQ(tmtest::runProgram({ probe, library.string() }, secondOut), 0);
    EXPECT_EQ(tmtest::readFile(secondOut), "1\n");

    // Lets the first probe go and waits for its exit. Only then must the third see 0 again, which
    // shows that the mark of a running instance does not outlive its process.
    tmtest::writeFile(release, "");
    EXPECT_EQ(tmtest::waitForExit(first), 0);
    const fs::path thirdOut = install.dir() / "third.txt";
    EXPECT_EQ(tmtest::runProgram({ probe, library.string() }, thirdOut), 0);
    EXPECT_EQ(tmtest::readFile(thirdOut), "0\n");
}

} // namespace
