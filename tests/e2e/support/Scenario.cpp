/*
 * Starts the built program in an installation folder of its own, works its window over the control
 * channel and judges how it ended. A Machine prepares the folder, the machine profile and the
 * registry values; each start makes a Program, which holds one child process, its output files and
 * the test's end of the channel. Free functions then work the window through that Program's
 * Control, or read what the program left behind. A failed ASSERT in one of them leaves that
 * function only, and its caller goes on.
 */
#include "Scenario.h"

#include "StateFile.h"

#include "platform/Registry.h"
#include "platform/SimulatedPc.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <thread>

namespace fs = std::filesystem;

namespace e2e {

namespace {
const char* const kProductKey = "HKLM\\SOFTWARE\\Valmor\\Tunemark";
// How long a start may take on a busy machine (8 parallel tests, each with its own X server) before a
// test gives up.
constexpr auto kStartBound = tmtest::kEventBound;
} // namespace

// ---- Program

Program::Program(const fs::path& folder, const std::string& name, bool withControl)
    : m_out(folder / (name + ".out"))
    , m_err(folder / (name + ".err"))
{
    const fs::path socket = folder / (name + ".control");
    fs::remove(socket);
    if (withControl)
        ::setenv("TUNEMARK_TEST_CONTROL", socket.c_str(), 1);
    else
        ::unsetenv("TUNEMARK_TEST_CONTROL");
    // The child takes the variable from the test's own environment, so it is set before the spawn
    // and removed right after it, or a later child would get this socket too.
    m_pid = tmtest::spawnProgram(
        { (tmtest::TempInstallation::buildInstallDir() / "tunemark").string() }, m_out, m_err);
    ::unsetenv("TUNEMARK_TEST_CONTROL");
    if (m_pid < 0)
        throw std::runtime_error("cannot start the program");
    if (!withControl)
        return;
    if (!m_control.connect(socket, kStartBound))
        throw std::runtime_error("the program opened no control channel: " + errors());
    // The first answer comes once the start-up has run and the event loop turns.
    m_control.request({ { "op", "ping" } }, kStartBound);
}

Program::~Program()
{
    m_control.disconnect();
    // A child that end() has not dealt with is killed and reaped, so that it does not outlive the
    // test. After end() the pid is left alone, as the system may have given the number to another
    // process.
    if (m_pid > 0 && !m_ended) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool Program::running()
{
    if (m_ended)
        return false;
    return ::waitpid(m_pid, nullptr, WNOHANG) == 0;
}

void Program::signal(int number) const
{
    ::kill(m_pid, number);
}

std::optional<Ended> Program::end(std::chrono::milliseconds bound)
{
    m_control.disconnect();
    if (m_ended)
        return std::nullopt;
    // Set before the wait, so a second call returns nothing, as does a wait that runs out. The
    // error text is read after the end, when the program can add no more to it.
    m_ended = true;
    const std::optional<tmtest::ProcessEnd> end = tmtest::waitForEnd(m_pid, bound);
    if (!end)
        return std::nullopt;
    return Ended { *end, errors() };
}

std::optional<Ended> Program::close()
{
    m_control.click(json { { "in", "windowChrome" }, { "text", "Close" } });
    return end();
}

std::string Program::output() const
{
    return tmtest::readFile(m_out);
}

std::string Program::errors() const
{
    return tmtest::readFile(m_err);
}

// ---- Machine

Machine::Machine(const std::string& shippedProfile, const json& patch)
{
    // A fault signal ends the program by its default action: no core files from a test that kills it, unless
    // TM_E2E_CORE asks for them to look into a fault.
    const rlimit noCore { 0, 0 };
    // The limit is set on the test's process and passes to its children. With the hard limit at 0
    // as well, an unprivileged program cannot raise it again.
    if (!std::getenv("TM_E2E_CORE"))
        ::setrlimit(RLIMIT_CORE, &noCore);
    for (const char* part : { "bin/libHwplat.so", "bin/libCorvidSDK.so", "tools", "ValmorTunemarkDriver.sys",
             "Stress", "libtq-cst.so", "libTQInstallUtil.so", "Languages" })
        m_install.copyBuilt(part);
    json profile = json::parse(tmtest::readFile(tmtest::TempInstallation::shippedProfile(shippedProfile)));
    // A merge patch joins objects key by key, replaces arrays whole and removes a key whose patch
    // value is null: {"a": 1, "b": 2} patched with {"b": null, "c": 3} becomes {"a": 1, "c": 3}.
    profile.merge_patch(patch);
    m_install.writeMachineProfile(profile.dump(2));
    plat::ensureSystemRoot();
    plat::Registry registry;
    registry.setValue(kProductKey, "InstallationPath", dir().string() + "/");
    registry.setValue(kProductKey, "VersionNumber", std::string("1.0.0.0"));
    // On an X display, and never on the test's own offscreen platform.
    m_install.setEnv("QT_QPA_PLATFORM", std::string("xcb"));
}

std::unique_ptr<Program> Machine::start(const std::string& name, bool withControl)
{
    // The count goes up before it is used: two starts named app become app-1 and app-2, so each
    // has its own output, error and socket files.
    return std::make_unique<Program>(dir(), name + "-" + std::to_string(++m_starts), withControl);
}

std::unique_ptr<Program> Machine::startToMainFrame(const std::string& name)
{
    std::unique_ptr<Program> program = start(name);
    std::string last;
    if (!program->control().waitUntil(kMainFrameShown, nullptr, kStartBound, &last))
        throw std::runtime_error("the main frame did not show: " + last);
    return program;
}

std::unique_ptr<Program> Machine::startAfterRestart(const std::string& name)
{
    std::unique_ptr<Program> program = start(name);
    Control& control = program->control();
    // The pop-up has to be answered before the main frame is waited for; a start that does not ask
    // is an error here.
    if (!control.waitFor("partialProfilePopup", kStartBound))
        throw std::runtime_error("the start after the restart did not ask to continue");
    control.click(json { { "in", "partialProfilePopup" }, { "text", "Continue" } });
    std::string last;
    if (!control.waitUntil(kMainFrameShown, nullptr, kStartBound, &last))
        throw std::runtime_error("the main frame did not show: " + last);
    return program;
}

void Machine::restart()
{
    plat::requestRestart("end-to-end test");
}

json offsetsInForce(const Machine& machine)
{
    std::ifstream in(machine.systemRoot() / "hwplat" / "active.json");
    // Told not to throw, parse gives a discarded value for an absent or broken file. That is no
    // object, so the answer is an empty array, the same as for a file without the key.
    const json document = json::parse(in, nullptr, false);
    return document.is_object() ? document.value("curveOffsets", json::array()) : json::array();
}

void expectCurveOptimizerOffOnDashboard(Control& control)
{
    showProcessorCard(control, "Dashboard");
    ASSERT_TRUE(control.waitFor("curveOptimizerMetricsPanel"));
    EXPECT_EQ(control.eval("strValue", "coModeInForce"), "OFF");
    EXPECT_FALSE(control.shown("coOffsetsInForce"));
}

std::vector<pid_t> stressRuns(const Machine& machine)
{
    return tmtest::processesRunning(machine.dir() / "Stress");
}

void recordUsage()
{
    plat::Registry().setValue(kProductKey, "EnableAT", std::string("true"));
}

void expectRunStoppedAtTheEnd(const Machine& machine)
{
    // Both checks look only once, so the program has to have ended before the call.
    EXPECT_TRUE(stressRuns(machine).empty()) << "a Stress run outlived the program";
    const std::string usage = tmtest::readFile(machine.dir() / "Tunemark.json");
    EXPECT_NE(usage.find("Stress Test Stopped"), std::string::npos) << usage;
}

std::optional<int> power(Machine& machine, const std::string& event)
{
    return tmtest::runProgram(
        { (machine.dir() / "tools" / "power").string(), event }, machine.dir() / "power.out");
}

std::optional<json> Machine::stateFile(const std::string& name) const
{
    const StateFile::Content content = StateFile::read(QString::fromStdString((dir() / name).string()));
    if (!content.ok())
        return std::nullopt;
    // Nothing comes back when the container cannot be read; a container whose text is not JSON
    // gives a discarded value, which is_discarded() tells apart.
    return json::parse(content.text.toStdString(), nullptr, false);
}

// ---- helpers

fs::path screenshotPath(const std::string& name)
{
    // The folder lies beside the install folder and does not depend on the Machine, so two shots
    // of one name land in the same file.
    return tmtest::TempInstallation::buildInstallDir().parent_path() / "screenshots" / "e2e" / (name + ".png");
}

void enterTuning(Control& control, const std::string& userMode, const json& card)
{
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    ASSERT_TRUE(control.waitFor("eulaPopup"));
    control.click(json { { "in", "eulaPopup" }, { "text", "Accept" } });
    ASSERT_TRUE(control.waitFor("userModeScreen"));
    control.click(json { { "in", "userModeScreen" }, { "textContains", userMode } });
    control.click(json { { "in", "userModeScreen" }, { "name", "proceedButton" } });
    if (card.is_null())
        return;
    control.click(card);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
}

void typeInto(Control& control, const json& spinBox, int value)
{
    typeInto(control, spinBox, std::to_string(value));
}

void typeInto(Control& control, const json& spinBox, const std::string& text)
{
    control.click(json { { "type", "TextField" }, { "in", spinBox } });
    // Selecting everything makes the typed text replace the old value instead of joining it;
    // Return then hands it to the box.
    control.key("Ctrl+A");
    control.type(text);
    control.key("Return");
}

void PrintTo(const Pending& pending, std::ostream* out)
{
    *out << "{card marker " << pending.cardMarker << ", Tuning marker " << pending.tuningMarker << "}";
}

Pending pendingOn(Control& control, const json& card)
{
    return { control.shown(json { { "name", "changeMarker" }, { "in", card } }),
        control.eval("bShowChangeMarker", json { { "type", "NavigationIconButton" }, { "text", "Tuning" } })
            .get<bool>() };
}

bool nothingPendingOn(Control& control, const json& card)
{
    return tmtest::eventually([&] { return pendingOn(control, card) == kNothingPending; });
}

json objectWhere(
    Control& control, const std::string& objectName, const std::string& expression, const json& value)
{
    const int count = control.value({ { "op", "count" }, { "name", objectName } });
    // The result names the object by its index, so it fits only as long as no object of that name
    // comes or goes. A null result means no match.
    for (int i = 0; i < count; ++i) {
        const json object { { "name", objectName }, { "index", i } };
        if (control.eval(expression, object) == value)
            return object;
    }
    return nullptr;
}

json shownModeSpinBox(Control& control, const std::string& name)
{
    json box;
    if (!tmtest::eventually([&] {
            // The search is made anew on each try, since the boxes may change while the page
            // builds up. The null test stands before eval because a null selector would not point
            // eval at a box.
            box = objectWhere(control, "ocModeSpinBox", "name", name);
            return !box.is_null() && control.eval("visible && enabled", box) == true;
        })) {
        ADD_FAILURE() << "no Control Mode spin box \"" << name << "\" shows and takes input";
        return nullptr;
    }
    return box;
}

void startRun(Control& control, int type, int seconds)
{
    control.click(json { { "in", "headerRow" }, { "textContains", "Stress Test" } });
    ASSERT_TRUE(control.waitFor("stressTestStartDialog"));
    control.click("stressType" + std::to_string(type));
    typeInto(control, "stressDuration", seconds);
    // Reading the value back stops the helper before Start if the box did not take the duration.
    ASSERT_EQ(control.eval("value", "stressDuration"), seconds);
    control.click(json { { "in", "stressTestStartDialog" }, { "text", "Start" } });
    ASSERT_TRUE(control.waitFor("stressTestPanel"));
}

void startSystemRun(Control& control, int seconds)
{
    startRun(control, 1, seconds);
}

void applyWithRestart(Control& control, const std::string& shot, const std::function<void()>& whileAsked)
{
    // Taken before the press, so that restarts from earlier steps do not count: with 2 before, the
    // wait is for 3.
    const int restartsBefore = plat::restartCount();
    control.click("applyButton");
    ASSERT_TRUE(control.waitFor("restartPopup"));
    control.grab(screenshotPath(shot));
    // An empty std::function throws when called, hence the test. The callback runs while the
    // pop-up is still unanswered.
    if (whileAsked)
        whileAsked();
    const json restartButton { { "in", "restartPopup" }, { "text", "Apply Changes & Restart" } };
    ASSERT_TRUE(control.waitFor(restartButton)) << "the change asks for no restart";
    control.click(restartButton);
    EXPECT_TRUE(tmtest::eventually([&] { return plat::restartCount() == restartsBefore + 1; }))
        << "no restart was asked for";
}

void expectNothingToApply(Control& control)
{
    const std::string said = "No changes are there to apply";
    // The same word still on view from an earlier press would pass for this press's: it goes first.
    EXPECT_TRUE(control.waitUntil("CommonModel.strStatusBarMessage !== '" + said + "'"));
    // Only calls from here on are judged, and those whose names do not begin with Set are allowed.
    control.calls(true);
    control.click("applyButton");
    std::string shown;
    EXPECT_TRUE(control.waitUntil("visible && text === '" + said + "'",
        json { { "name", "statusText" }, { "any", true } }, tmtest::kEventBound, &shown))
        << shown;
    EXPECT_FALSE(control.shown("restartPopup"));
    EXPECT_FALSE(control.shown("exceptionPopup"));
    for (const json& call : control.calls(true))
        EXPECT_NE(call["name"].get<std::string>().rfind("Set", 0), 0u) << "written: " << call.dump();
}

void expectCleanEnd(const std::optional<Ended>& end)
{
    // Everything below reads through the optional, so an empty one has to leave the function here.
    ASSERT_TRUE(end.has_value()) << "the program did not end";
    if (end->exited && end->code == 0)
        return;
    // The end of it: a fault's own lines come last, after whatever the program printed before.
    constexpr std::size_t kShown = 16 * 1024;
    // The comparison keeps the unsigned subtraction from wrapping on short texts. With 20000 bytes
    // the output starts at 3616; with 16384 or fewer it starts at 0.
    const std::size_t from = end->errors.size() > kShown ? end->errors.size() - kShown : 0;
    ADD_FAILURE() << (end->exited ? "exited with " : "ended by signal ") << end->code << "; its standard error"
                  << (from > 0 ? " (the last 16 KiB)" : "") << ":\n"
                  << end->errors.substr(from);
}

void expectNoWarnings(Control& control, const std::string& when)
{
    // Reading clears the list, so a later call reports only what came after this one.
    for (const std::string& warning : control.warnings(true))
        ADD_FAILURE() << when << ": " << warning;
}

void showProcessorCard(Control& control, const char* page)
{
    control.click(json { { "in", "windowChrome" }, { "text", page } });
    control.click(kProcessorCard);
}

void showOnPage(Control& control, const char* panel)
{
    const double top
        = control.find(panel).at("y").get<double>() - control.find("pageScroller").at("y").get<double>();
    // Scrolls so that the panel starts 16 below the top edge, within the content's ends. With
    // contentY 100, top 420, contentHeight 900 and height 600, the aim 504 is cut to 300. Math.max
    // stands outside so that content shorter than the view gives 0, not a negative position.
    control.eval("contentY = Math.max(0, Math.min(contentHeight - height, contentY + "
            + std::to_string(top - 16) + "))",
        "pageScroller");
}

std::vector<json> waitForCalls(Control& control, const std::string& prefix, std::size_t count)
{
    std::vector<json> found;
    const auto start = std::chrono::steady_clock::now();
    while (found.size() < count && std::chrono::steady_clock::now() - start < tmtest::kEventBound) {
        // Each poll reads the whole record again without clearing it, so the earlier finds are
        // dropped or they would count twice. On a timeout fewer than `count` may come back, and
        // the caller has to check.
        found.clear();
        for (const json& call : control.calls())
            if (call.at("name").get<std::string>().rfind(prefix, 0) == 0)
                found.push_back(call);
        if (found.size() < count)
            std::this_thread::sleep_for(50ms);
    }
    return found;
}

void settle(Control& control, const char* panel)
{
    control.find(panel);
    control.rest();
}

void typeAllCoresOffset(Control& control, int offset)
{
    ASSERT_TRUE(control.waitFor("curveOptimizerTuningPanel"));
    // Each choice opens more of the panel, which grows to it with an animation.
    control.click(json { { "in", "coModeSwitch" }, { "text", "All Cores" } });
    settle(control, "curveOptimizerTuningPanel");
    control.click(json { { "in", "coMethodSwitch" }, { "text", "Manual" } });
    ASSERT_TRUE(control.waitFor("coAllCoresOffset"));
    settle(control, "curveOptimizerTuningPanel");
    typeInto(control, "coAllCoresOffset", offset);
    ASSERT_TRUE(control.waitUntil("CommonModel.bComponentModified"));
}

void saveAs(Control& control, const std::string& name, const std::string& description)
{
    control.click("saveAsButton");
    ASSERT_TRUE(control.waitFor("saveAsDialog"));
    control.click(json { { "name", "profileNameField" }, { "in", "saveAsDialog" } });
    control.key("Ctrl+A");
    control.type(name);
    if (!description.empty()) {
        control.click(json { { "name", "profileDescriptionField" }, { "in", "saveAsDialog" } });
        control.type(description);
    }
    control.click(json { { "in", "saveAsDialog" }, { "text", "Create" } });
    ASSERT_TRUE(control.waitUntil("!visible", json { { "name", "saveAsDialog" }, { "any", true } }));
    // The last word is the save's: no read of the new profile talks over it.
    const std::string created = name + " was successfully created.";
    std::string shown;
    EXPECT_TRUE(control.waitUntil("visible && text === '" + created + "'",
        json { { "name", "statusText" }, { "any", true } }, 20s, &shown))
        << shown << " / " << control.eval("CommonModel.strStatusBarMessage").dump();
}

void pickImportFile(Control& control, const std::filesystem::path& file)
{
    control.click("importProfileButton");
    ASSERT_TRUE(control.waitFor("importExportDialog"));
    control.eval("chooseFile('file://" + file.string() + "')", "importExportDialog");
}

bool chooseAdvancedUserMode(Control& control)
{
    return chooseUserMode(control, "Advanced");
}

bool chooseUserMode(Control& control, const std::string& mode)
{
    control.click(json { { "in", "windowChrome" }, { "text", "Settings" } });
    control.click(json { { "in", "settingsMenuColumn" }, { "text", "Preferences" } });
    control.click(json { { "type", "SettingDropdown" }, { "text", "User Mode" } });
    control.click(json { { "text", mode } });
    control.click("settingsApplyButton");
    return control.waitUntil("!SettingsModel.bApplyRequired");
}

void Scenario::SetUp()
{
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. A fatal failure in SetUp makes GoogleTest skip the test's
    // body, so no program is started there without a display.
    if (!display || !*display)
        GTEST_FAIL() << "no X display: run through ctest or scripts/with-xvfb";
}

std::string readProcessFile(const std::filesystem::path& path)
{
    try {
        // The process may end between opening and reading. The iterators read the stream's buffer
        // directly, where a failing read can throw; both that and a file that does not open give
        // an empty text.
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return {};
    }
}

long long peakResidentKib(pid_t pid)
{
    std::istringstream status(
        readProcessFile(std::filesystem::path("/proc") / std::to_string(pid) / "status"));
    std::string line;
    // A line "VmHWM:   5120 kB" gives 5120: substr(6) drops the label, stoll skips the blanks and
    // stops at the unit. A process that is gone has no such line, which gives -1.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

} // namespace e2e
