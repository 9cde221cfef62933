#pragma once

#include "Control.h"
#include "ProcessHelper.h"
#include "TempInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// How a started program ended: its exit code or the signal that ended it, and what it wrote to standard error
// (where a fault names itself, its thread and its stack).
struct Ended : tmtest::ProcessEnd {
    std::string errors;
};

// One start of the installed program (the build's build/Tunemark/tunemark) on the X display in DISPLAY,
// driven through its control channel. Its standard output and error go to files in the installation.
class Program {
public:
    Program(const std::filesystem::path& folder, const std::string& name, bool withControl);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Control& control() { return m_control; }
    pid_t pid() const { return m_pid; }
    bool running();
    void signal(int number) const;
    // The end of the process, at most `bound` away (then it is killed and nullopt comes back).
    std::optional<Ended> end(std::chrono::milliseconds bound = tmtest::kEventBound);
    // Closes the window with its title bar's close button, as a person would, and waits for the end.
    std::optional<Ended> close();
    std::string output() const;
    std::string errors() const;

private:
    std::filesystem::path m_out;
    std::filesystem::path m_err;
    pid_t m_pid = -1;
    bool m_ended = false;
    Control m_control;
};

// A simulated PC of its own with Tunemark installed on it as the installer would: the build's hardware,
// telemetry, stress and installer libraries and tools copied into a temporary installation folder, the
// installation recorded in the simulated registry, and a machine profile (a shipped one with a patch).
class Machine {
public:
    explicit Machine(const std::string& shippedProfile = "default.json", const json& patch = json::object());

    tmtest::TempInstallation& install() { return m_install; }
    const std::filesystem::path& dir() const { return m_install.dir(); }
    std::filesystem::path systemRoot() const { return m_install.systemRoot(); }

    // Starts the program; with its control channel connected (and answering) unless `withControl` is false.
    std::unique_ptr<Program> start(const std::string& name = "run", bool withControl = true);
    // Starts the program and waits until its main frame shows; throws when it does not.
    std::unique_ptr<Program> startToMainFrame(const std::string& name = "run");
    // Starts the program after a restart that a change asked for: it asks whether the rest of the change is
    // to be applied, and the answer is Continue; throws when the main frame does not follow.
    std::unique_ptr<Program> startAfterRestart(const std::string& name = "after");
    // Restarts the simulated PC (as the program's restart would), so stored firmware settings come into
    // force.
    void restart();
    // A state file of the installation folder, decoded from its container; nullopt when missing or broken.
    std::optional<json> stateFile(const std::string& name) const;

private:
    tmtest::TempInstallation m_install;
    int m_starts = 0;
};

// The curve offsets in force on the machine's simulated processor, one per core; empty before the first
// write.
json offsetsInForce(const Machine& machine);
// The processor's Dashboard shows the curve optimizer OFF, with no offsets per core.
void expectCurveOptimizerOffOnDashboard(Control& control);

// The Stress processes running from the machine's installation folder.
std::vector<pid_t> stressRuns(const Machine& machine);
// Turns the usage record on for the programs started from now on, so it tells what they did.
void recordUsage();
// The program stopped its stress run as the Stop button does before it ended: no Stress process is left,
// and the usage record (recordUsage) tells the stop.
void expectRunStoppedAtTheEnd(const Machine& machine);

// Raises a power event ("suspend", "resume") as a person would, with the simulated PC's `power` tool, which
// returns once the program has taken it; its exit code.
std::optional<int> power(Machine& machine, const std::string& event);

// Where a scenario's screenshots go: <build>/screenshots/e2e/<name>.png.
std::filesystem::path screenshotPath(const std::string& name);

// Whether the main frame (cards, page, bars) has replaced the start window.
inline constexpr char kMainFrameShown[] = "chrome.loaderComponent.status === Loader.Ready";

// The hardware cards of the left column.
inline const json kSystemCard { { "type", "HardwareCard" }, { "textContains", "System" } };
inline const json kProcessorCard { { "type", "HardwareCard" }, { "textContains", "CPU - " } };
inline const json kMemoryCard { { "type", "HardwareCard" }, { "textContains", "RAM - " } };

// The first visit of the Tuning page: accepts the tuning warning and picks the user mode ("Basic" or
// "Advanced"); with a card, then opens that card's Workspace.
void enterTuning(Control& control, const std::string& userMode, const json& card = nullptr);

// Types a number into a spin box (its text field), as a person would: all of the old text replaced, then
// Return.
void typeInto(Control& control, const json& spinBox, int value);
void typeInto(Control& control, const json& spinBox, const std::string& text);

// The first shown object of that objectName in which `expression` gives `value`; null when none does.
json objectWhere(
    Control& control, const std::string& objectName, const std::string& expression, const json& value);

// The processor Workspace's Control Mode panel shows the chosen mode's rows: the spin box of a limit, by the
// name shown beside it, once it shows and takes input; null when none does.
json shownModeSpinBox(Control& control, const std::string& name);

// On the Tuning page: opens the Stress Test dialog, picks the run of that hardware type (1 System, 2 CPU,
// 4 RAM) for `seconds`, starts it and waits for the panel that shows it running.
void startRun(Control& control, int type, int seconds);
// The same for the System run.
void startSystemRun(Control& control, int seconds);

// Applies the Workspace's changes with "Apply Changes & Restart" and waits until the simulated PC has
// been asked to restart; the apply question is saved as the screenshot `shot`, and `whileAsked` runs while
// it is open.
void applyWithRestart(
    Control& control, const std::string& shot, const std::function<void()>& whileAsked = nullptr);

// Presses Apply where nothing differs from what is in force: the status bar says so, no question opens and
// nothing is written.
void expectNothingToApply(Control& control);

// What the window marks as pending for a card: its own change marker and the marker of the title bar's
// Tuning entry.
struct Pending {
    bool cardMarker = false;
    bool tuningMarker = false;
    bool operator==(const Pending&) const = default;
};
void PrintTo(const Pending& pending, std::ostream* out);
Pending pendingOn(Control& control, const json& card);
inline constexpr Pending kNothingPending {};
inline constexpr Pending kAllPending { true, true };
// Whether the card's marker and the Tuning entry are both off once the last edit has settled (or
// tmtest::kEventBound passed): an edit marks them at once, and they go when it leaves nothing to apply.
bool nothingPendingOn(Control& control, const json& card);

// Expects an end by exit code 0, as a person ending the program sees it; any other end is reported with the
// program's standard error.
void expectCleanEnd(const std::optional<Ended>& end);

// Fails the current test with every warning the program printed (QML warnings and binding loops included).
void expectNoWarnings(Control& control, const std::string& when);

// Opens a page of the window chrome ("Dashboard", "Tuning") and picks the processor's card on it.
void showProcessorCard(Control& control, const char* page);

// Scrolls the page so that the panel's title is near its top, for a screenshot.
void showOnPage(Control& control, const char* panel);

// The hardware calls since the record was last cleared whose operation's name starts with `prefix`, once
// `count` of them came (or tmtest::kEventBound passed).
std::vector<json> waitForCalls(Control& control, const std::string& prefix, std::size_t count);

// Waits until the panel shows and the window is at rest: its frame has grown to its content.
void settle(Control& control, const char* panel);

// On the processor's Workspace in the Advanced view: picks All Cores and Manual on the curve optimizer panel
// and types the offset for all cores, which marks the Workspace changed.
void typeAllCoresOffset(Control& control, int offset);

// Picks the Advanced user mode in the Preferences and applies it; false when the apply did not settle.
bool chooseAdvancedUserMode(Control& control);
// The same for the user mode of that name ("Basic", "Advanced").
bool chooseUserMode(Control& control, const std::string& mode);

// A file under /proc/<pid>/, or "" when the process ended meanwhile: reading the file of a process that is
// gone fails, and the standard stream reports that by throwing.
std::string readProcessFile(const std::filesystem::path& path);

// The most memory the process has held, in KiB, from the kernel's record of it; -1 when it is gone.
long long peakResidentKib(pid_t pid);

// Saves the Workspace as a new profile of that name, with that description, through the Save As dialog.
void saveAs(Control& control, const std::string& name, const std::string& description = "");

// Opens the import dialog and picks `file` as its file picker would.
void pickImportFile(Control& control, const std::filesystem::path& file);

// The common base of scenario tests: refuses to run without an X display (ctest runs them through
// scripts/with-xvfb).
class Scenario : public ::testing::Test {
protected:
    void SetUp() override;
};

} // namespace e2e
