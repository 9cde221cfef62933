// The main program as a process on a simulated PC of its own: its error pages, a second start, signals and
// a start after a kill. The program is built with an observer that reports on standard output what its
// window shows (tests/app/shell/ProgramObserver.cpp).
#include "Application.h"
#include "InstallerUpdater.h"
#include "KilledWriter.h"
#include "LoopbackHttpServer.h"
#include "ProcessHelper.h"
#include "TempInstallation.h"

#include "platform/Registry.h"
#include "platform/SimulatedPc.h"
#include "platform/TemporaryFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const kProductKey = "HKLM\\SOFTWARE\\Valmor\\Tunemark";

// How long a start may take on a busy machine before a test gives up.
constexpr auto kStartBound = tmtest::kEventBound;

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

using tmtest::ProcessEnd;
using tmtest::waitForEnd;

// One start of the program, with its reports and its standard error in files.
class ProgramRun {
public:
    ProgramRun(const fs::path& folder, const std::string& name)
        : m_out(folder / (name + ".out"))
        , m_err(folder / (name + ".err"))
    {
        m_pid = tmtest::spawnProgram({ TM_OBSERVED_PROGRAM }, m_out, m_err);
    }
    ~ProgramRun()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t pid() const { return m_pid; }
    std::string reports() const { return tmtest::readFile(m_out); }
    std::string errors() const { return tmtest::readFile(m_err); }
    bool reported(const std::string& line) const
    {
        return ("\n" + reports()).find("\n" + line + "\n") != std::string::npos;
    }
    bool waitFor(const std::string& line) const
    {
        return tmtest::eventually([&] { return reported(line); }, kStartBound);
    }
    void signal(int number) const { ::kill(m_pid, number); }
    std::optional<ProcessEnd> end(std::chrono::milliseconds bound = tmtest::kEventBound)
    {
        m_ended = true;
        return waitForEnd(m_pid, bound);
    }

private:
    fs::path m_out;
    fs::path m_err;
    pid_t m_pid = -1;
    bool m_ended = false;
};

class ProgramProcess : public ::testing::Test {
protected:
    tmtest::TempInstallation install;

    void SetUp() override
    {
        // A fault signal ends the program by its default action: no core files from the tests.
        const rlimit noCore { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &noCore);
        install.copyBuilt("bin/libHwplat.so");
        install.copyBuilt("bin/libCorvidSDK.so");
        install.copyBuilt("tools");
        install.copyBuilt("ValmorTunemarkDriver.sys");
        useProfile(nlohmann::json::object());
    }

    // The shipped default machine with `patch` merged in, installed as the installer would, with the
    // usage telemetry switched on.
    void useProfile(const nlohmann::json& patch, const std::string& shipped = "default.json")
    {
        nlohmann::json profile
            = nlohmann::json::parse(tmtest::readFile(tmtest::TempInstallation::shippedProfile(shipped)));
        profile.merge_patch(patch);
        install.writeMachineProfile(profile.dump(2));
        plat::ensureSystemRoot();
        plat::Registry registry;
        registry.setValue(kProductKey, "InstallationPath", install.dir().string() + "/");
        registry.setValue(kProductKey, "VersionNumber", std::string("1.0.0.0"));
        registry.setValue(kProductKey, "EnableAT", std::string("true"));
    }

    std::string telemetryFile() const { return tmtest::readFile(install.dir() / "Tunemark.json"); }

    // The program saves its window to <build>/screenshots/program-<name>[-<platform>].png once the page
    // settles; the platform is named when it is not the offscreen one (under Xvfb, "xcb").
    void screenshotAs(const std::string& name)
    {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        const std::string suffix
            = platform && std::string(platform) != "offscreen" ? std::string("-") + platform : "";
        fs::create_directories(TM_SCREENSHOT_DIR);
        install.setEnv(
            "TM_OBSERVER_SCREENSHOT", std::string(TM_SCREENSHOT_DIR) + "/program-" + name + suffix + ".png");
    }
};

TEST_F(ProgramProcess, AForeignProcessorShowsError134AndExitEndsTheProgram)
{
    install.setEnv("TM_OBSERVER_PRESS_EXIT", "1");
    screenshotAs("error-134");
    useProfile(nlohmann::json::object(), "foreign-vendor.json");
    ProgramRun run(install.dir(), "foreign");
    const auto end = run.end();
    ASSERT_TRUE(end.has_value()) << run.reports();
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->code, 0);
    EXPECT_TRUE(run.reported("error 134 Tunemark requires Valmor processor.\\n\\nMissing Valmor Processor!"))
        << run.reports();
    EXPECT_FALSE(run.reported("navigation"));
    EXPECT_TRUE(run.reported("hardware-library 0"));
}

struct ErrorCase {
    const char* name;
    const char* shipped;
    const char* patch;
    int code;
    bool hardwareLoaded;
};

class ProgramErrorPage : public ProgramProcess, public ::testing::WithParamInterface<ErrorCase> { };

// Behind an error page nothing navigates and nothing is accepted; an unsupported processor of the maker
// never loads the hardware library.
TEST_P(ProgramErrorPage, ShowsTheErrorAndNothingBehindIt)
{
    const ErrorCase& c = GetParam();
    install.setEnv("TM_OBSERVER_PRESS_EXIT", "1");
    useProfile(nlohmann::json::parse(c.patch), c.shipped);
    ProgramRun run(install.dir(), c.name);
    const auto end = run.end();
    ASSERT_TRUE(end.has_value()) << run.reports();
    EXPECT_TRUE(end->exited && end->code == 0) << end->code;
    const std::string reports = run.reports();
    EXPECT_NE(reports.find("error " + std::to_string(c.code) + " "), std::string::npos) << reports;
    EXPECT_EQ(reports.find("warningAccepted"), std::string::npos) << reports;
    EXPECT_FALSE(run.reported("navigation"));
    EXPECT_TRUE(run.reported(std::string("hardware-library ") + (c.hardwareLoaded ? "1" : "0"))) << reports;
    // No session was opened for an error page, so none is closed.
    EXPECT_EQ(countOf(telemetryFile(), "Close: "), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramErrorPage,
    ::testing::Values(ErrorCase { "unsupported", "unsupported.json", "{}", 114, false },
        ErrorCase {
            "noShutdownPrivilege", "default.json", R"({"system": {"shutdownPrivilege": false}})", 998, true },
        ErrorCase { "noRestartRegistration", "default.json", R"({"system": {"restartRegistration": false}})",
            999, true },
        ErrorCase {
            "noAdministrator", "default.json", R"({"system": {"administrator": false}})", 103, false }),
    [](const auto& info) { return std::string(info.param.name); });

// A machine profile that does not describe a PC, however it is broken, ends the program before any window:
// standard error names the file and the field (as a JSON pointer), and the exit code says why. Nothing
// waits on the file, not even a FIFO nobody writes to.
struct BrokenMachine {
    const char* name;
    // "set": the shipped default with `value` (JSON) at `pointer`; "raw": a file of `value`; "missing",
    // "fifo", "link" (to the shipped default), "folder" and "large" stand in the profile's place.
    const char* kind;
    const char* pointer;
    const char* value;
    // The field the message names when it is not `pointer` ("" for the whole file).
    const char* named = nullptr;
};

class BrokenMachineProfile : public ProgramProcess, public ::testing::WithParamInterface<BrokenMachine> { };

TEST_P(BrokenMachineProfile, EndsTheProgramBeforeAnyWindowNamingTheFileAndTheField)
{
    const BrokenMachine& c = GetParam();
    const std::string kind = c.kind;
    const fs::path path = install.dir() / "broken.json";
    if (kind == "set") {
        nlohmann::json profile = nlohmann::json::parse(
            tmtest::readFile(tmtest::TempInstallation::shippedProfile("default.json")));
        profile[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(c.value);
        tmtest::writeFile(path, profile.dump(2));
    } else if (kind == "raw") {
        tmtest::writeFile(path, c.value);
    } else if (kind == "fifo") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "link") {
        fs::create_symlink(tmtest::TempInstallation::shippedProfile("default.json"), path);
    } else if (kind == "folder") {
        fs::create_directory(path);
    } else if (kind == "large") {
        tmtest::writeFile(path, "{\"name\": \"" + std::string(2 << 20, 'x') + "\"}");
    }
    install.setEnv("TUNEMARK_MACHINE", path.string());

    ProgramRun run(install.dir(), c.name);
    const auto end = run.end();
    ASSERT_TRUE(end.has_value()) << "the program did not end: " << run.errors();
    EXPECT_TRUE(end->exited) << "ended by signal " << end->code;
    EXPECT_EQ(end->code, 78) << run.errors();
    const std::string errors = run.errors();
    EXPECT_NE(errors.find("machine profile " + path.string()), std::string::npos) << errors;
    const std::string field = c.named ? c.named : c.pointer;
    if (!field.empty()) {
        EXPECT_NE(errors.find("field " + field + ":"), std::string::npos) << errors;
    }
    EXPECT_EQ(run.reports(), "") << "a window came up";
}

INSTANTIATE_TEST_SUITE_P(Profiles, BrokenMachineProfile,
    ::testing::Values(BrokenMachine { "NotJson", "raw", "", R"({"processor": {"ccds": 2)" },
        BrokenMachine { "Empty", "raw", "", "" }, BrokenMachine { "AnArray", "raw", "", "[]" },
        BrokenMachine { "Missing", "missing", "", "" }, BrokenMachine { "Fifo", "fifo", "", "" },
        BrokenMachine { "Link", "link", "", "" }, BrokenMachine { "Folder", "folder", "", "" },
        BrokenMachine { "TooLarge", "large", "", "" },
        BrokenMachine { "CcdsAsText", "set", "/processor/ccds", R"("two")" },
        BrokenMachine { "CcdsNegative", "set", "/processor/ccds", "-1" },
        BrokenMachine { "CcdsZero", "set", "/processor/ccds", "0" },
        BrokenMachine { "CcdsHuge", "set", "/processor/ccds", "1e9" },
        BrokenMachine { "CoresPerCcdZero", "set", "/processor/coresPerCcd", "0" },
        BrokenMachine { "CoresPerCcdFraction", "set", "/processor/coresPerCcd", "7.5" },
        BrokenMachine { "CcxWiderThanItsCcd", "set", "/processor/coresPerCcx", "16" },
        BrokenMachine { "CcxesOfUnequalSize", "set", "/processor/coresPerCcx", "3" },
        BrokenMachine { "FloorsAsText", "set", "/processor/stabilityFloors", R"("x")" },
        BrokenMachine { "FloorsTooFew", "set", "/processor/stabilityFloors", "[-30, -25]" },
        BrokenMachine { "FloorNotANumber", "set", "/processor/stabilityFloors/3", R"("x")" },
        BrokenMachine { "ProcessorNull", "set", "/processor", "null" },
        BrokenMachine { "MemoryNull", "set", "/memory", "null" },
        BrokenMachine {
            "CppcCoreOutOfRange", "set", "/processor/cppcCores", "[2, 99]", "/processor/cppcCores/1" },
        BrokenMachine { "FusedMasksForOneCcdOfTwo", "set", "/processor/fusedCoreMasks", "[255]" },
        BrokenMachine { "SmtAsText", "set", "/processor/smt", R"("yes")" },
        BrokenMachine { "SignatureNotHex", "set", "/processor/signature", R"("0xZZ")" },
        BrokenMachine { "VendorTooLong", "set", "/processor/vendor", R"("ValmorChipCoX")" },
        BrokenMachine { "AdministratorAsText", "set", "/system/administrator", R"("yes")" },
        BrokenMachine { "OsMajorNegative", "set", "/system/os/major", "-1" },
        BrokenMachine { "UserOutsideUsers", "set", "/system/user", R"("../x")" },
        BrokenMachine { "ModulesNotAList", "set", "/memory/modules", "{}" },
        BrokenMachine { "ModuleTypeAsText", "set", "/memory/modules/0/smbiosType", R"("DDR5")" },
        BrokenMachine { "UnknownMemoryType", "set", "/memory/type", R"("DDR9")" },
        BrokenMachine { "BaseClockAsText", "set", "/processor/clocks/baseMhz", R"("fast")" },
        BrokenMachine { "NegativePowerLimit", "set", "/processor/limits/pptW", "-5" },
        BrokenMachine { "GraphicsClockZero", "set", "/graphics/clockMhz", "0" },
        BrokenMachine { "HardwareFaultAsText", "set", "/faults/hwplat/status", R"("x")" },
        BrokenMachine { "ToolExitCodeBeyondAByte", "set", "/tools/MsiExec/exitCode", "1603" },
        BrokenMachine { "TimingBeyondItsRegister", "set", "/memory/timings/tcl", "300" },
        BrokenMachine { "ModuleProfileTimingBeyondItsRegister", "set", "/memory/xprfProfiles", R"([{"tcl": 256}])",
            "/memory/xprfProfiles/0/tcl" }),
    [](const auto& info) { return std::string(info.param.name); });

// Temporaries that writers killed mid-write left beside the program and in its Profiles folder are gone
// after the next start; a running writer's temporary and other files stay.
TEST_F(ProgramProcess, AStartSweepsTheTemporariesOfKilledWriters)
{
    const fs::path preferences = install.dir() / "Preferences.json";
    const fs::path profile = install.dir() / "Profiles" / "Gaming.json";
    fs::create_directories(profile.parent_path());
    const std::string bytes(1 << 20, 'p');
    for (const fs::path& target : { preferences, profile }) {
        ASSERT_TRUE(tmtest::killWhileWriting(target, [&] { plat::replaceFile(target, bytes); }))
            << "no write was caught under way";
        ASSERT_FALSE(tmtest::temporariesOf(target).empty());
    }
    // This process runs: its temporary is a write under way.
    const std::string running = ".Settings.json.tmp-" + std::to_string(::getpid()) + "-abcdef";
    tmtest::writeFile(install.dir() / running, "half");
    tmtest::writeFile(install.dir() / "notes.tmp-1-x", "mine");

    ProgramRun run(install.dir(), "sweep");
    ASSERT_TRUE(run.waitFor("navigation")) << run.reports() << run.errors();
    EXPECT_EQ(tmtest::temporariesOf(preferences), std::vector<std::string> {});
    EXPECT_EQ(tmtest::temporariesOf(profile), std::vector<std::string> {});
    EXPECT_TRUE(fs::exists(install.dir() / running));
    EXPECT_TRUE(fs::exists(install.dir() / "notes.tmp-1-x"));
    run.signal(SIGTERM);
    ASSERT_TRUE(run.end().has_value());
}

// A Profiles folder that is a link leads somewhere that is not the program's: the start's sweep goes past
// it, and the dead writers' temporaries there, and everything else, stay where they are.
TEST_F(ProgramProcess, AStartSweepsNothingBehindALinkedProfilesFolder)
{
    const fs::path elsewhere = install.dir() / "elsewhere";
    const std::string dead = std::to_string(tmtest::endedProcessId());
    const std::vector<std::string> names { ".Report.json.tmp-999999-abcdef", ".Gaming.json.tmp-" + dead + "-abcdef",
        ".libTQInstallUtil.so.part-" + dead + "-xyzxyz", "Report.json" };
    for (const std::string& name : names)
        tmtest::writeFile(elsewhere / name, "not the program's");
    fs::create_directory_symlink(elsewhere, install.dir() / "Profiles");
    // Beside the program the sweep still works, so the start did sweep.
    const std::string besideProgram = ".Preferences.json.tmp-" + dead + "-abcdef";
    tmtest::writeFile(install.dir() / besideProgram, "half");

    ProgramRun run(install.dir(), "linked-profiles");
    ASSERT_TRUE(run.waitFor("navigation")) << run.reports() << run.errors();
    EXPECT_FALSE(fs::exists(install.dir() / besideProgram));
    for (const std::string& name : names)
        EXPECT_EQ(tmtest::readFile(elsewhere / name), "not the program's") << name;
    EXPECT_TRUE(fs::is_symlink(install.dir() / "Profiles"));
    run.signal(SIGTERM);
    ASSERT_TRUE(run.end().has_value());
}

// A 100 MB Settings.json is not read: it is kept beside under a name that says so, and the start goes on
// as on a first start.
TEST_F(ProgramProcess, AHugeSettingsFileIsKeptAsideAndTheStartGoesOn)
{
    const fs::path settings = install.dir() / "Settings.json";
    constexpr std::uintmax_t kSize = 100u << 20;
    tmtest::writeFile(settings, "NOTE");
    fs::resize_file(settings, kSize);

    ProgramRun run(install.dir(), "huge-settings");
    ASSERT_TRUE(run.waitFor("navigation")) << run.reports() << run.errors();
    const fs::path aside = install.dir() / "Settings.json.unreadable";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(fs::file_size(aside), kSize);
    EXPECT_TRUE(!fs::exists(settings) || fs::file_size(settings) < kSize);
    run.signal(SIGTERM);
    const auto end = run.end();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited && end->code == 0);
}

// Ended while the update check fetches the installer support library from a server that trickles it out,
// the program stops the download and leaves no private folder of the check behind in Temp.
TEST_F(ProgramProcess, TheEndLeavesNoFolderOfTheUpdateCheckBehind)
{
    tmtest::LoopbackHttpServer server;
    tmtest::LoopbackHttpServer::Response trickle;
    trickle.body = std::string(1 << 20, 'l');
    trickle.bytesPerSecond = 2;
    server.serve(std::string(tqi::kInstallerFolder) + "libTQInstallUtil.so", trickle);
    install.setEnv("TUNEMARK_DOWNLOAD_BASE", server.baseUrl());
    tmtest::writeFile(install.dir() / "route", "Iface\tDestination\tGateway\tFlags\neth0\t00000000\t01\t3\n");
    install.setEnv("TUNEMARK_ROUTE_TABLE", (install.dir() / "route").string());
    const fs::path temp = install.systemRoot() / "Temp";
    const auto checkFolders = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp)) {
            if (entry.path().filename().string().rfind("tqi-library", 0) == 0)
                names.push_back(entry.path().filename().string());
        }
        return names;
    };

    ProgramRun run(install.dir(), "update-check");
    ASSERT_TRUE(tmtest::eventually([&] { return server.requestCount() > 0; }, kStartBound)) << run.errors();
    EXPECT_EQ(checkFolders().size(), 1u) << "the download goes into a private folder";
    run.signal(SIGTERM);
    const auto end = run.end();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited && end->code == 0);
    EXPECT_EQ(checkFolders(), std::vector<std::string> {});
}

// A second start brings the running window forward and ends at once, without a window or a session of its
// own; the first keeps running.
TEST_F(ProgramProcess, ASecondStartShowsTheFirstAndEnds)
{
    ProgramRun first(install.dir(), "first");
    ASSERT_TRUE(first.waitFor("navigation")) << first.reports();
    // The first start's session marked its start; a second session would mark it again.
    plat::Registry registry;
    ASSERT_EQ(registry.deleteValue(kProductKey, "AppStartTime"), 0);

    ProgramRun second(install.dir(), "second");
    const auto end = second.end(5s);
    ASSERT_TRUE(end.has_value()) << "the second start did not end within 5 s";
    EXPECT_TRUE(end->exited && end->code == 0);
    EXPECT_EQ(second.reports(), "");
    std::string startTime;
    EXPECT_NE(registry.getString(kProductKey, "AppStartTime", startTime), 0) << startTime;
    EXPECT_TRUE(tmtest::eventually(
        [&] { return first.reports().find("visible 0\nvisible 1\n") != std::string::npos; }, kStartBound))
        << first.reports();

    first.signal(SIGTERM);
    const auto firstEnd = first.end();
    ASSERT_TRUE(firstEnd.has_value());
    EXPECT_TRUE(firstEnd->exited && firstEnd->code == 0);
}

// A killed instance leaves nothing that stops the next start.
TEST_F(ProgramProcess, AfterAKillANewStartRuns)
{
    {
        ProgramRun killed(install.dir(), "killed");
        ASSERT_TRUE(killed.waitFor("navigation")) << killed.reports();
        killed.signal(SIGKILL);
        ASSERT_TRUE(killed.end().has_value());
    }
    ProgramRun next(install.dir(), "next");
    EXPECT_TRUE(next.waitFor("navigation")) << next.reports();
    next.signal(SIGTERM);
    const auto end = next.end();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited && end->code == 0);
}

class ProgramStopSignal : public ProgramProcess, public ::testing::WithParamInterface<int> { };

// SIGTERM and SIGINT end the event loop like a closed window, with exit code 0.
TEST_P(ProgramStopSignal, EndsTheProgramWith0)
{
    screenshotAs("start");
    ProgramRun run(install.dir(), "stopped");
    ASSERT_TRUE(run.waitFor("navigation")) << run.reports();
    ASSERT_TRUE(run.waitFor("screenshot")) << run.reports();
    run.signal(GetParam());
    const auto end = run.end();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited) << "ended by signal " << end->code;
    EXPECT_EQ(end->code, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramStopSignal, ::testing::Values(SIGTERM, SIGINT),
    [](const auto& info) { return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT"); });

// The RAM card shows the memory handler's Dashboard page, built from the simulated PC.
TEST_F(ProgramProcess, TheRamCardShowsTheMemoryPage)
{
    screenshotAs("ram-card");
    install.setEnv("TM_OBSERVER_SELECT", "hardwareCard2");
    ProgramRun run(install.dir(), "ram");
    ASSERT_TRUE(run.waitFor("screenshot")) << run.reports();
    EXPECT_TRUE(run.reported("page memoryMetricsPage")) << run.reports();
    EXPECT_EQ(run.errors().find("qrc:/Qml/Memory"), std::string::npos) << run.errors();
    run.signal(SIGTERM);
    ASSERT_TRUE(run.end().has_value());
}

// The System card, the first the window shows, holds the system handler's Dashboard page.
TEST_F(ProgramProcess, TheSystemCardShowsTheSystemPage)
{
    screenshotAs("system-card");
    install.setEnv("TM_OBSERVER_SELECT", "hardwareCard0");
    ProgramRun run(install.dir(), "system");
    ASSERT_TRUE(run.waitFor("screenshot")) << run.reports();
    EXPECT_TRUE(run.reported("page systemMetricsPage")) << run.reports();
    EXPECT_EQ(run.errors().find("qrc:/Qml/System"), std::string::npos) << run.errors();
    run.signal(SIGTERM);
    ASSERT_TRUE(run.end().has_value());
}

// A fault signal says so on standard error, then names the thread it hit and writes that thread's stack,
// whose frames include the program's own (the handler's at least), and ends the process by that signal.
TEST_F(ProgramProcess, SigsegvEndsTheProcessBySignal11)
{
    ProgramRun run(install.dir(), "faulted");
    ASSERT_TRUE(run.waitFor("navigation")) << run.reports();
    run.signal(SIGSEGV);
    const auto end = run.end();
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->exited);
    EXPECT_EQ(end->code, SIGSEGV);
    const std::string errors = run.errors();
    EXPECT_NE(errors.find("SIGSEGV Received!!!\nThread: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("\n" + std::string(TM_OBSERVED_PROGRAM) + "("), std::string::npos) << errors;
}

struct TextCase {
    int signal;
    const char* text;
};

class SignalText : public ::testing::TestWithParam<TextCase> { };

TEST_P(SignalText, NamesTheSignal)
{
    char buffer[64];
    const int length = Application::signalText(GetParam().signal, buffer, int(sizeof(buffer)));
    EXPECT_EQ(std::string(buffer, std::size_t(length)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, SignalText,
    ::testing::Values(TextCase { SIGINT, "SEGINT Received!!!" }, TextCase { SIGSEGV, "SIGSEGV Received!!!" },
        TextCase { SIGABRT, "SIGABRT Received!!!" }, TextCase { SIGILL, "SIGNAL(4) Received!!!" },
        TextCase { SIGFPE, "SIGNAL(8) Received!!!" }, TextCase { SIGTERM, "SIGNAL(15) Received!!!" },
        TextCase { 123, "SIGNAL(123) Received!!!" }));

TEST(SignalText, IsCutToTheBuffer)
{
    char buffer[6];
    EXPECT_EQ(Application::signalText(SIGSEGV, buffer, int(sizeof(buffer))), 6);
    EXPECT_EQ(std::string(buffer, 6), "SIGSEG");
}

} // namespace
