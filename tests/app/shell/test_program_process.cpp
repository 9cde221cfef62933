// The main program as a process on a simulated PC of its own: its error pages, a second start, signals and
// a start after a kill. The program is built with an observer that reports on standard output what its
// window shows (tests/app/shell/ProgramObserver.cpp).
#include "Application.h"
#include "ProcessHelper.h"
#include "TempInstallation.h"

#include "platform/Registry.h"
#include "platform/SimulatedPc.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const kProductKey = "HKLM\\SOFTWARE\\Valmor\\Tunemark";

// How long a start may take on a busy machine before a test gives up.
constexpr auto kStartBound = std::chrono::seconds(30);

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
    std::optional<ProcessEnd> end(std::chrono::milliseconds bound = 30s)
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

// A fault signal says so on standard error and ends the process by that signal.
TEST_F(ProgramProcess, SigsegvEndsTheProcessBySignal11)
{
    ProgramRun run(install.dir(), "faulted");
    ASSERT_TRUE(run.waitFor("navigation")) << run.reports();
    run.signal(SIGSEGV);
    const auto end = run.end();
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->exited);
    EXPECT_EQ(end->code, SIGSEGV);
    EXPECT_NE(run.errors().find("SIGSEGV Received!!!\n"), std::string::npos) << run.errors();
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
