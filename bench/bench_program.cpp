// What the whole program costs as a person runs it, each figure beside the floor (bench/floor: a minimal Qt
// Quick program with a one-second timer, drawn by the same renderer as the program) measured in the same
// run:
//   - one refresh tick of every handler in the running program, on the default and four-CCD machines:
//     back to back in a loop, and the program's own ticks one second apart (median and worst);
//   - a click on a hardware card until the first frame of its page, for every page (the Dashboard and the
//     Tuning page of each card) on the default, four-CCD and largest (max-cores) machines;
//   - start to first frame under Xvfb and offscreen, and until live gauges are on screen;
//   - the gaps between the window's frames while it keeps drawing, idle and while a processor Stress run
//     loads every core;
//   - CPU share idle on the processor Dashboard at the default interval, the program and its X server
//     together, against the floor and its own X server, with the frames drawn per second;
//   - resident memory after the start and after a long run of ticking;
//   - profiles just under the size a profile may have, of 120,000 memory records of one setting and of
//     105,000 settings the program does not know: Import until the tree shows and until the status says
//     so, then chosen from the list until read, with the peak resident memory; beside the same steps for
//     the profile the program saved itself;
//   - a to-do list at a start and a resume file at a resume of 120,000 + 1,000 records, beside the same
//     records once.
// Every process gets an X server of its own, so each one's share is its own. Durations:
// TM_BENCH_IDLE_SECONDS (60), TM_BENCH_SOAK_SECONDS (600), TM_BENCH_TICKS (30 spaced ticks),
// TM_BENCH_STRESS_SECONDS (20).
#include "ProfileFiles.h"
#include "Scenario.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace e2e;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int envSeconds(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::max(1, std::atoi(value)) : fallback;
}

// An X server of its own in a session of its own; it picks a free display number and reports it.
class Xvfb {
public:
    Xvfb()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error("no pipe");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setsid();
            ::dup2(fds[1], 3);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-dpi", "96",
                "-nolisten", "tcp", "-noreset", nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start");
        m_display = ":" + number;
    }
    ~Xvfb()
    {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    pid_t pid() const { return m_pid; }
    // Makes the processes started next draw on this server.
    void use() const { ::setenv("DISPLAY", m_display.c_str(), 1); }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// CPU time a process has used so far, in seconds.
double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    // utime and stime are the 14th and 15th fields, the 12th and 13th after the command name.
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12)
            ticks += std::stod(field);
    }
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

double residentMiB(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

// The floor program, on the display or platform in the environment.
class Floor {
public:
    explicit Floor(const fs::path& folder)
        : m_out(folder / ("floor-" + std::to_string(++s_starts) + ".out"))
    {
        m_pid = tmtest::spawnProgram({ TM_FLOOR_PROGRAM }, m_out, folder / "floor.err");
        if (m_pid < 0)
            throw std::runtime_error("cannot start the floor");
    }
    ~Floor()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    pid_t pid() const { return m_pid; }
    double firstFrameMs() const
    {
        double ms = -1;
        tmtest::eventually(
            [&] {
                std::istringstream in(tmtest::readFile(m_out));
                std::string word;
                while (in >> word) {
                    if (word == "first-frame-ms" && in >> ms)
                        return true;
                }
                return false;
            },
            std::chrono::seconds(60));
        return ms;
    }

private:
    static inline int s_starts = 0;
    fs::path m_out;
    pid_t m_pid = -1;
};

const json kProcessorCard { { "type", "HardwareCard" }, { "textContains", "CPU - " } };
const char* const kGaugesLive = "gaugeRepeater.count > 0 && gaugeRepeater.itemAt(0).strValueText !== 'N/A' "
                                "&& gaugeRepeater.itemAt(0).strValueText !== ''";

void showProcessorDashboard(Control& control)
{
    control.click(kProcessorCard);
    if (!control.waitFor("liveStatusMetricsPanel")
        || !control.waitUntil(kGaugesLive, "liveStatusMetricsPanel"))
        throw std::runtime_error("the processor's gauges did not show live values");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// A figure taken while the program warned is no figure of the program as shipped.
void expectNoWarningsOrThrow(Control& control)
{
    const std::vector<std::string> warnings = control.warnings();
    if (!warnings.empty())
        throw std::runtime_error("the program warned: " + warnings.front());
}

void row(const std::string& what, const std::string& program, const std::string& floor = "")
{
    std::printf("  %-58s %14s %14s\n", what.c_str(), program.c_str(), floor.c_str());
    std::fflush(stdout);
}

std::string number(double value, const char* unit, int decimals = 1)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    return text;
}

// A request that may take longer than the channel's usual bound.
json slowValue(Control& control, const json& message, std::chrono::seconds bound)
{
    const json answer = control.request(message, bound);
    if (answer.value("ok", false) != true)
        throw std::runtime_error(message.dump() + ": " + answer.value("error", std::string("no answer")));
    return answer["value"];
}

void refreshTicks()
{
    const int spaced = envSeconds("TM_BENCH_TICKS", 30);
    for (const std::string machineName : { "default", "four-ccd" }) {
        Machine machine(machineName + ".json");
        Xvfb x;
        x.use();
        auto program = machine.startToMainFrame("tick");
        showProcessorDashboard(program->control());
        // The program's own ticks first, one a second as a person sees them, while nothing else runs.
        const json real
            = slowValue(program->control(), { { "op", "ticks" }, { "count", spaced } }, std::chrono::seconds(spaced * 3 + 30));
        const json tick = program->control().value({ { "op", "tick" }, { "count", 300 } });
        row("refresh tick of every handler, " + machineName + ", loop (median)", number(tick["medianUs"], "us", 0));
        row("  fastest / mean", number(tick["minUs"], "us", 0) + " /", number(tick["meanUs"], "us", 0));
        row("  one a second (" + std::to_string(spaced) + " ticks): median / worst",
            number(real["medianUs"], "us", 0) + " /", number(real["maxUs"], "us", 0));
        row("    its processor time: median / worst", number(real["cpuMedianUs"], "us", 0) + " /",
            number(real["cpuMaxUs"], "us", 0));
        program->close();
    }
}

// The page a card shows, by the card's type, on the Dashboard or the Tuning page.
std::string pageOf(int type, bool tuning)
{
    const char* area = type == 2 ? "cpu" : type == 4 ? "memory" : "system";
    return std::string(area) + (tuning ? "TuningPage" : "MetricsPage");
}

// Whether every card page of the Dashboard (or of the Tuning page) is built, shown or kept out of view.
std::string pagesBuilt(bool tuning)
{
    return std::string("(function () { for (var i = 0; i < pageSlots.count; ++i) { var slot = pageSlots.itemAt(i);")
        + " if (slot.bTuningPage === " + (tuning ? "true" : "false")
        + " && slot.status !== Loader.Ready) return false } return true })()";
}

// From a click on each card to the first frame of its page: the first visit of each page, then rounds over
// every card again. Each page's worst of all and its median. The pages not shown yet are built while the
// window idles after it showed its first page (of the Dashboard, of the Tuning page): the clicks start once
// that is done, as a person looks at the first page for a moment; how long it took is shown too.
void cardClicks(const std::string& machineName)
{
    constexpr int kRounds = 5;
    Machine machine(machineName + ".json");
    Xvfb x;
    x.use();
    auto program = machine.startToMainFrame("clicks");
    Control& control = program->control();
    const json types = control.eval("CommonModel.hardwareListModel.map(c => c.iType)");
    for (const bool tuning : { false, true }) {
        const auto shown = Clock::now();
        if (tuning)
            enterTuning(control, "Advanced");
        if (!control.waitUntil(pagesBuilt(tuning), "baseItem", 300s))
            throw std::runtime_error("the pages were not built in the background");
        row("  " + machineName + ", " + (tuning ? "Tuning" : "Dashboard")
                + ": the other pages built in the background within",
            number(std::chrono::duration<double>(Clock::now() - shown).count(), "s", 1));
        // Starts from the last card, so that the first click of the round shows a page not shown yet.
        control.click("hardwareCard" + std::to_string(types.size() - 1));
        std::this_thread::sleep_for(1s);
        std::vector<std::vector<double>> times(types.size());
        std::vector<double> first(types.size(), -1);
        for (int round = 0; round <= kRounds; ++round) {
            for (std::size_t card = 0; card < types.size(); ++card) {
                const json ms = control.value({ { "op", "clickFrame" }, { "name", "hardwareCard" + std::to_string(card) },
                    { "until", pageOf(types[card].get<int>(), tuning) } });
                if (first[card] < 0)
                    first[card] = ms.get<double>();
                else
                    times[card].push_back(ms.get<double>());
                // A person looks at the page for a moment: the refresh ticks in between.
                std::this_thread::sleep_for(300ms);
            }
        }
        for (std::size_t card = 0; card < types.size(); ++card) {
            const double worst = std::max(first[card], *std::max_element(times[card].begin(), times[card].end()));
            row("  " + machineName + ", " + (tuning ? "Tuning " : "Dashboard ") + pageOf(types[card].get<int>(), tuning)
                    + ": first / median / worst",
                number(first[card], "ms", 0) + " / " + number(median(times[card]), "ms", 0) + " /",
                number(worst, "ms", 0));
        }
    }
    expectNoWarningsOrThrow(control);
    program->close();
}

// The gaps between frames while the window keeps drawing (one frame asked for after each): first idle,
// then while a processor Stress run loads every core.
void framesUnderStress()
{
    const int seconds = envSeconds("TM_BENCH_STRESS_SECONDS", 20);
    Machine machine;
    Xvfb x;
    x.use();
    auto program = machine.startToMainFrame("stress");
    Control& control = program->control();
    enterTuning(control, "Basic");
    const auto gaps = [&](const std::string& what) {
        control.value({ { "op", "frameGaps" }, { "run", true } });
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const json result = control.value({ { "op", "frameGaps" }, { "run", false } });
        row("frame gaps " + what + ": median / 99th percentile", number(result["medianMs"], "ms", 1) + " /",
            number(result["p99Ms"], "ms", 1));
        row("  worst, frames", number(result["maxMs"], "ms", 1) + " /", number(result["count"], "", 0));
    };
    gaps("idle on the Tuning page (" + std::to_string(seconds) + " s)");

    control.click(json { { "in", "headerRow" }, { "textContains", "Stress Test" } });
    if (!control.waitFor("stressTestStartDialog"))
        throw std::runtime_error("the Stress Test dialog did not open");
    control.click("stressType2");
    control.click(json { { "type", "TextField" }, { "in", "stressDuration" } });
    control.key("Ctrl+A");
    control.type(std::to_string(seconds + 60));
    control.key("Return");
    const auto pressed = Clock::now();
    control.click(json { { "in", "stressTestStartDialog" }, { "text", "Start" } });
    const double answered = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    if (!control.waitFor("stressTestPanel"))
        throw std::runtime_error("the Stress run did not start");
    row("Stress start: the click answered after", number(answered, "ms", 0));
    gaps("while Stress loads every core");
    control.click("stressStopButton");
    if (control.waitFor("stressTestPopup") && control.waitUntil("opened && dialogButtons.length === 2", "stressTestPopup"))
        control.click(json { { "in", "stressTestPopup" }, { "text", "Stop" } });
    expectNoWarningsOrThrow(control);
    program->close();
}

// Start to first frame (from the process's start) and until live gauges show, on one platform.
void startUp(const std::string& platform, const fs::path& folder)
{
    constexpr int kRuns = 3;
    std::vector<double> floorFrames, programFrames, live, resident;
    for (int run = 0; run < kRuns; ++run) {
        std::optional<Xvfb> floorServer, programServer;
        if (platform == "offscreen") {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        } else {
            floorServer.emplace();
            floorServer->use();
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        }
        {
            Floor floor(folder);
            floorFrames.push_back(floor.firstFrameMs());
        }
        Machine machine;
        if (platform == "offscreen") {
            machine.install().setEnv("QT_QPA_PLATFORM", std::string("offscreen"));
        } else {
            programServer.emplace();
            programServer->use();
        }
        const auto spawned = Clock::now();
        auto program = machine.start("start");
        Control& control = program->control();
        if (!control.waitUntil(kMainFrameShown, nullptr, 60s))
            throw std::runtime_error("the main frame did not show");
        json frames;
        tmtest::eventually([&] {
            frames = control.value({ { "op", "frames" } });
            return frames["count"].get<double>() > 0;
        });
        programFrames.push_back(frames["firstFrameMs"]);
        showProcessorDashboard(control);
        live.push_back(std::chrono::duration<double, std::milli>(Clock::now() - spawned).count());
        resident.push_back(residentMiB(program->pid()));
        program->close();
    }
    ::unsetenv("QT_QPA_PLATFORM");
    row("first frame, " + platform + " (median of 3, from exec)", number(median(programFrames), "ms", 0),
        number(median(floorFrames), "ms", 0));
    row("live gauges on screen, " + platform + " (one click on the card)", number(median(live), "ms", 0));
    row("resident after the start, " + platform, number(median(resident), "MiB"));
}

// Idle on the processor Dashboard at the default interval (1 s) beside the floor, each with its X server;
// then the program keeps ticking until the soak time and its resident memory is read again.
void idleAndSoak(const fs::path& folder)
{
    const int idleSeconds = envSeconds("TM_BENCH_IDLE_SECONDS", 60);
    const int soakSeconds = std::max(idleSeconds, envSeconds("TM_BENCH_SOAK_SECONDS", 600));
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    Xvfb floorServer;
    floorServer.use();
    Floor floor(folder);
    floor.firstFrameMs();
    Machine machine;
    Xvfb programServer;
    programServer.use();
    auto program = machine.startToMainFrame("idle");
    Control& control = program->control();
    showProcessorDashboard(control);
    // The start's own work (page loads, first reads) settles first.
    std::this_thread::sleep_for(5s);
    const double residentStart = residentMiB(program->pid());

    const auto begin = Clock::now();
    const double serverBefore = cpuSeconds(programServer.pid());
    const double programBefore = cpuSeconds(program->pid()) + serverBefore;
    const double floorBefore = cpuSeconds(floor.pid()) + cpuSeconds(floorServer.pid());
    const double framesBefore = control.value({ { "op", "frames" } })["count"];
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    const double programShare
        = 100.0 * (cpuSeconds(program->pid()) + cpuSeconds(programServer.pid()) - programBefore) / wall;
    const double serverShare = 100.0 * (cpuSeconds(programServer.pid()) - serverBefore) / wall;
    const double floorShare
        = 100.0 * (cpuSeconds(floor.pid()) + cpuSeconds(floorServer.pid()) - floorBefore) / wall;
    const double frames = control.value({ { "op", "frames" } })["count"].get<double>() - framesBefore;
    row("CPU idle on the Dashboard with its Xvfb, % of one core (" + std::to_string(idleSeconds) + " s)",
        number(programShare, "%", 2), number(floorShare, "%", 2));
    row("  of which its X server", number(serverShare, "%", 2));
    row("frames drawn per second while idle (1 s interval)", number(frames / wall, "/s", 2));

    std::this_thread::sleep_for(std::chrono::seconds(soakSeconds - idleSeconds));
    const double residentEnd = residentMiB(program->pid());
    row("resident after the start's work, Xvfb", number(residentStart, "MiB"),
        number(residentMiB(floor.pid()), "MiB"));
    row("resident after " + std::to_string(soakSeconds) + " s of ticking, Xvfb", number(residentEnd, "MiB"));
    program->close();
}

double peakResidentMiB(pid_t pid)
{
    return double(peakResidentKib(pid)) / 1024.0;
}

// Seconds from now until the expression holds, at most `bound`; throws when it does not.
double secondsUntil(
    Control& control, const std::string& expression, const json& target, std::chrono::seconds bound)
{
    const auto begin = Clock::now();
    if (!control.waitUntil(expression, target, bound))
        throw std::runtime_error("not within " + std::to_string(bound.count()) + " s: " + expression);
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Import of a profile file until its tree shows and until the status has its word, then the same file as
// the saved profile chosen from the list until the status says it was read: seconds, in that order.
std::vector<double> importAndLoad(
    Control& control, const Machine& machine, const std::string& name, const json& profile)
{
    const fs::path file = writeProfile(machine, name, profile, profile.at("ProfileData"));
    std::vector<double> seconds;
    const auto picked = Clock::now();
    pickImportFile(control, file);
    secondsUntil(control, "dialogMainButtonActive", "importExportDialog", 300s);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - picked).count());
    // The click's own request may already carry the work: timed from before it.
    const auto imported = Clock::now();
    control.click(json { { "in", "importExportDialog" }, { "text", "Import" } });
    secondsUntil(control,
        "CommonModel.strStatusBarMessage.indexOf(" + json("Profile " + name + " imported").dump() + ") === 0",
        nullptr, 300s);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - imported).count());
    writeStateFile(machine.dir() / "Profiles" / (name + ".json"), profile);
    control.click("profileList");
    control.waitUntil("menu.opened", "profileList");
    const auto chosen = Clock::now();
    control.click(json { { "type", "CustomMenuItem" }, { "text", name } });
    secondsUntil(control, "CommonModel.strStatusBarMessage.indexOf(" + json(name + " ").dump() + ") === 0",
        nullptr, 300s);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - chosen).count());
    return seconds;
}

void manyRecords()
{
    Machine machine;
    Xvfb x;
    x.use();
    auto program = machine.startToMainFrame("many-records");
    Control& control = program->control();
    enterTuning(control, "Advanced", kMemoryCard);
    const std::optional<json> base = saveBase(machine, control);
    if (!base)
        throw std::runtime_error("the base profile was not saved");
    std::string title;
    for (const json& section : base->at("ProfileData"))
        if (section.contains("8000"))
            title = section["8000"].begin().key();
    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    const std::vector<double> plain = importAndLoad(control, machine, "Plain", *base);

    // Records as the program writes them: [ID, kind, value, group].
    const auto memoryProfile = [&](int count, auto recordAt) {
        json group = json::array({ 8000 });
        for (int i = 0; i < count; ++i)
            group.push_back(recordAt(i));
        group.push_back(json { { "1024", json::array() } });
        json profile = *base;
        profile["ProfileData"] = json::array({ json { { "8000", json { { title, group } } } } });
        return profile;
    };
    const std::vector<double> repeated
        = importAndLoad(control, machine, "Repeated", memoryProfile(120000, [](int) {
              return json::array({ 8036, 1, 30, 8035 });
          }));
    const std::vector<double> unknown
        = importAndLoad(control, machine, "Unknown", memoryProfile(105000, [](int i) {
              return json::array({ 100000 + i, 1, 30, 8035 });
          }));
    const auto seconds = [](double value) { return number(value, "s", 2); };
    const auto pair = [&](const std::vector<double>& figures) {
        return seconds(figures[0]) + " / " + seconds(figures[1]);
    };
    row("profile files, beside the program's own saved profile", "", "own profile");
    row("import, 120,000 records of one setting (4.1 MB): tree / done", pair(repeated), pair(plain));
    row("import, 105,000 unknown settings (4.2 MB): tree / done", pair(unknown), pair(plain));
    row("the same from the list until read: repeated / unknown",
        seconds(repeated[2]) + " / " + seconds(unknown[2]), seconds(plain[2]));
    row("peak resident after them", number(peakResidentMiB(program->pid()), "MiB"));
    expectNoWarningsOrThrow(control);
    program->close();
}

// The to-do list at a start (Continue until the main frame shows) and the resume file at a resume (the
// resume event until the program has taken it), each of 120,000 maximum-temperature records and 1,000 curve
// optimizer ones, beside the same files holding each record once.
void manyStateRecords()
{
    Machine machine;
    Xvfb x;
    x.use();
    std::string title;
    {
        auto first = machine.startToMainFrame("state-first");
        enterTuning(first->control(), "Advanced", kProcessorCard);
        const std::optional<json> base = saveBase(machine, first->control());
        if (!base)
            throw std::runtime_error("the base profile was not saved");
        title = processorTitle(*base);
        first->close();
    }
    const auto todo = [&](const json& sections) {
        writeStateFile(machine.dir() / "TodoTQ.json",
            json { { "TodoData", sections }, { "IsStressTestRequired", false }, { "StressTestType", 0 },
                { "StressTestHardware", 0 } });
        auto program = machine.start("state-todo");
        Control& control = program->control();
        if (!control.waitFor("partialProfilePopup", 300s))
            throw std::runtime_error("the start after the restart did not ask to continue");
        const auto clicked = Clock::now();
        control.click(json { { "in", "partialProfilePopup" }, { "text", "Continue" } });
        secondsUntil(control, kMainFrameShown, nullptr, 900s);
        const double seconds = std::chrono::duration<double>(Clock::now() - clicked).count();
        program->close();
        return seconds;
    };
    const json once = manyStateSections(title, 1, 1);
    const json many = manyStateSections(title);
    const double todoOnce = todo(once);
    const double todoMany = todo(many);

    auto program = machine.startToMainFrame("state-resume");
    Control& control = program->control();
    const auto resume = [&](const json& sections) {
        if (power(machine, "suspend") != 0)
            throw std::runtime_error("the suspend was not taken");
        writeStateFile(machine.dir() / "SleepResume.txt", json { { "SleepResumeData", sections } });
        const auto begin = Clock::now();
        if (power(machine, "resume") != 0)
            throw std::runtime_error("the resume was not taken");
        control.eval("true");
        return std::chrono::duration<double>(Clock::now() - begin).count();
    };
    const double resumeOnce = resume(once);
    const double resumeMany = resume(many);
    const auto seconds = [](double value) { return number(value, "s", 2); };
    row("state files of 120,000 + 1,000 records, beside the same records once", "", "records once");
    row("to-do list: Continue until the main frame shows", seconds(todoMany), seconds(todoOnce));
    row("resume file: the resume until taken and the window answers", seconds(resumeMany),
        seconds(resumeOnce));
    expectNoWarningsOrThrow(control);
    program->close();
}

} // namespace

int main(int argc, char** argv)
{
    // scripts/bench hands every benchmark program the same arguments: a filter that names none of these
    // figures skips the whole run (it takes the soak time).
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::string filter = "--benchmark_filter=";
        if (argument.rfind(filter, 0) == 0
            && !std::regex_search(std::string("bench_program"), std::regex(argument.substr(filter.size()))))
            return 0;
    }
    // The program starts on an X server: refuse to run without Xvfb rather than fail half-way.
    if (::system("command -v Xvfb >/dev/null") != 0) {
        std::fprintf(stderr, "bench_program: Xvfb is not installed (scripts/deps installs it)\n");
        return 1;
    }
    const fs::path folder = fs::temp_directory_path() / ("tm-bench-program-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    try {
        row("", "program", "floor");
        const char* only = std::getenv("TM_BENCH_ONLY");
        const auto wanted = [&](const char* part) { return !only || !*only || std::strstr(only, part); };
        if (wanted("tick"))
            refreshTicks();
        if (wanted("click")) {
            row("card click to the first frame of its page", "", "");
            for (const char* machineName : { "default", "four-ccd", "max-cores" })
                cardClicks(machineName);
        }
        if (wanted("stress"))
            framesUnderStress();
        if (wanted("start")) {
            startUp("xcb", folder);
            startUp("offscreen", folder);
        }
        if (wanted("idle"))
            idleAndSoak(folder);
        if (wanted("records")) {
            manyRecords();
            manyStateRecords();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_program: %s\n", error.what());
        fs::remove_all(folder);
        return 1;
    }
    fs::remove_all(folder);
    return 0;
}
