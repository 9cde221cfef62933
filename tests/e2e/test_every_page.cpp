// Every page and pop-up of the program on every shipped machine, reached as a person reaches them: each
// shows without a warning or a binding loop, with no text overflowing its box and every image loaded, and
// the memory pages' setting names read whole. Each
// is saved, grown to its whole height, as <build>/screenshots/pages/<machine>/<page>.png, which
// scripts/screenshots renders on demand.
#include "Scenario.h"

#include <algorithm>
#include <set>

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// The tallest window the test's screen holds (TM_XVFB_SCREEN in tests/e2e/CMakeLists.txt).
constexpr double kTallestWindow = 3900;

std::string typeName(int type)
{
    return type == 1 ? "system"
        : type == 2  ? "processor"
        : type == 4  ? "memory"
                     : "card" + std::to_string(type);
}

class Tour {
public:
    Tour(Control& control, fs::path folder)
        : m_control(control)
        , m_folder(std::move(folder))
    {
        fs::remove_all(m_folder);
    }

    // Checks what the window shows now and saves it as <name>.png.
    void look(const std::string& name)
    {
        // Its loaders loaded, the drawer's slide and a pop-up's opening over.
        m_control.rest();
        // The pointer off every control, so no tooltip covers the page; one that shows fades out.
        const json window = m_control.value({ { "op", "window" } });
        m_control.move(2, window["height"].get<double>() - 2);
        m_control.rest();
        for (const std::string& problem : m_control.lint())
            ADD_FAILURE() << name << ": " << problem;
        expectNoWarnings(m_control, name);
        bool popupOpen = false;
        for (const json& popup : m_control.value({ { "op", "popups" } })) {
            if (popup["opened"] != true || popup["type"] == "CustomToolTip")
                continue;
            popupOpen = true;
            if (!popup["name"].get<std::string>().empty())
                m_seenPopups.insert(popup["name"].get<std::string>());
        }

        // A pop-up is shown at the window's size: its backdrop was taken as it opened.
        const double extra
            = popupOpen ? 0 : std::min(hiddenHeight(), kTallestWindow - window["height"].get<double>());
        if (extra > 0) {
            resize(window["height"].get<int>() + int(extra));
            m_control.rest();
        }
        m_control.grab(m_folder / (name + ".png"));
        if (extra > 0)
            resize(window["height"].get<int>());
    }

    void click(const json& selector)
    {
        m_control.click(selector);
        m_control.rest();
    }

    void chrome(const std::string& page) { click(json { { "in", "windowChrome" }, { "text", page } }); }

    // Opens every named pop-up no action of the tour opened, one at a time, as it shows without the data
    // its action would give it.
    void remainingPopups()
    {
        for (const json& popup : m_control.value({ { "op", "popups" } })) {
            const std::string name = popup["name"];
            if (name.empty() || m_seenPopups.contains(name))
                continue;
            m_control.eval("open()", json { { "name", name }, { "any", true } });
            look("popup-" + name);
            m_control.eval("close()", json { { "name", name }, { "any", true } });
            m_control.rest();
        }
    }

private:
    // The window made that tall, once the display server has made it so.
    void resize(int height)
    {
        const std::string tall = std::to_string(height);
        m_control.eval("height = " + tall);
        std::string last;
        EXPECT_TRUE(m_control.waitUntil("height === " + tall, nullptr, tmtest::kEventBound, &last))
            << "the window did not become " << tall << " high: " << last;
    }

    // How much of the page its scroller hides below the window.
    double hiddenHeight()
    {
        for (const char* scroller : { "pageScroller", "settingsScroller" }) {
            if (m_control.shown(scroller))
                return std::max(0.0, m_control.eval("contentHeight - height", scroller).get<double>());
        }
        return 0;
    }

    Control& m_control;
    fs::path m_folder;
    std::set<std::string> m_seenPopups;
};

// The names the page on view draws in its rows named `rowName` (memory settings, memory read-outs): each
// read whole, none cut to fit, and no two alike, so a person tells every control apart.
void expectNamesReadWhole(Control& control, const std::string& page, const std::string& rowName)
{
    const json rows = control.eval("(function () { var out = []; (function walk(item) { "
                                   "for (var i = 0; i < item.children.length; ++i) { var c = item.children[i]; "
                                   "if (c.objectName === '"
        + rowName
        + "' && c.visible) out.push({ name: c.strName, cut: c.bNameCut }); walk(c) } })(contentItem); "
          "return out })()");
    ASSERT_FALSE(rows.empty()) << page << ": no " << rowName << " on view";
    std::set<std::string> names;
    for (const json& row : rows) {
        const std::string name = row["name"];
        EXPECT_FALSE(row["cut"].get<bool>()) << page << ": \"" << name << "\" is cut";
        EXPECT_TRUE(names.insert(name).second) << page << ": two settings read \"" << name << "\"";
    }
}

struct CardEntry {
    int index;
    std::string name;
};

std::vector<CardEntry> cards(Control& control)
{
    std::vector<CardEntry> result;
    const json list = control.eval("CommonModel.hardwareListModel.map(c => c.iType)");
    for (std::size_t i = 0; i < list.size(); ++i)
        result.push_back({ int(i), typeName(list[i].get<int>()) });
    return result;
}

json card(int index)
{
    return "hardwareCard" + std::to_string(index);
}

class EveryPage : public Scenario, public ::testing::WithParamInterface<const char*> { };

TEST_P(EveryPage, ShowsCleanlyOnTheMachine)
{
    const std::string machineName = GetParam();
    Machine machine(machineName + ".json");
    auto program = machine.startToMainFrame("pages");
    Control& control = program->control();
    Tour tour(control, tmtest::TempInstallation::buildInstallDir().parent_path() / "screenshots" / "pages" / machineName);
    const std::vector<CardEntry> all = cards(control);
    ASSERT_GE(all.size(), 2u);

    for (const CardEntry& entry : all) {
        tour.click(card(entry.index));
        tour.look(entry.name + "-dashboard");
        if (entry.name == "memory")
            expectNamesReadWhole(control, "memory-dashboard", "memoryReadout");
        tour.click("infoButton");
        tour.look(entry.name + "-dashboard-details");
        tour.click("drawerCloseButton");
    }

    // The first visit of the tuning page asks for the warning and the user mode.
    tour.chrome("Tuning");
    ASSERT_TRUE(control.shown("eulaPopup"));
    tour.look("tuning-warning");
    tour.click(json { { "in", "eulaPopup" }, { "text", "Accept" } });
    ASSERT_TRUE(control.shown("userModeScreen"));
    tour.look("user-mode");
    tour.click(json { { "in", "userModeScreen" }, { "textContains", "Basic" } });
    tour.click(json { { "in", "userModeScreen" }, { "name", "proceedButton" } });

    for (const std::string view : { "basic", "advanced" }) {
        if (view == "advanced") {
            tour.chrome("Settings");
            tour.click(json { { "in", "settingsMenuColumn" }, { "text", "Preferences" } });
            tour.click(json { { "type", "SettingDropdown" }, { "text", "User Mode" } });
            tour.click(json { { "type", "CustomMenuItem" }, { "text", "Advanced" } });
            tour.click("settingsApplyButton");
            tour.chrome("Tuning");
        }
        for (const CardEntry& entry : all) {
            if (!control.eval("enabled", card(entry.index)).get<bool>()) {
                // A card the board does not let be tuned stays shut on this page: its note says why.
                EXPECT_FALSE(control.eval("modelData.bHardwareOverclockable", card(entry.index)).get<bool>());
                EXPECT_NE(control.eval("CommonModel.iSelectedHardware").get<int>(), entry.index);
                EXPECT_FALSE(control.eval("modelData.strHardwareNotCompatible", card(entry.index))
                                 .get<std::string>()
                                 .empty());
                tour.look(entry.name + "-tuning-" + view + "-shut");
                continue;
            }
            tour.click(card(entry.index));
            tour.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
            tour.look(entry.name + "-tuning-" + view);
            if (entry.name == "memory" && view == "advanced")
                expectNamesReadWhole(control, "memory-tuning-advanced", "memorySetting");
            tour.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
            if (!control.eval("CommonModel.bIsProfileModelNotEmpty").get<bool>()) {
                // Without a profile the view offers only its bar; the first profile brings the pages.
                tour.look("profile-empty");
                tour.click("newProfileButton");
                tour.look("popup-profileDialog");
                tour.click(json { { "in", "profileDialog" }, { "text", "Create" } });
                ASSERT_TRUE(control.waitUntil("CommonModel.bIsProfileModelNotEmpty"));
                ASSERT_TRUE(
                    control.waitUntil("!visible", json { { "name", "profileDialog" }, { "any", true } }));
            }
            if (control.shown("discardUnsupportedButton")) {
                // The profile of the Basic user mode cannot be loaded in the Advanced one and says why; its
                // way out makes it a profile of the Advanced user mode, with its pages.
                tour.look(entry.name + "-profile-" + view + "-unloadable");
                tour.click("discardUnsupportedButton");
                ASSERT_TRUE(control.waitFor("pageScroller"));
            }
            tour.look(entry.name + "-profile-" + view);
        }
    }

    // The tuning page's own questions, each answered with its way out.
    if (control.eval("enabled", card(1)).get<bool>())
        tour.click(card(1));
    tour.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
    tour.click("saveAsButton");
    tour.look("popup-save-as");
    control.key("Escape");
    tour.click(json { { "in", "headerRow" }, { "textContains", "Stress Test" } });
    tour.look("popup-stress-test");
    control.key("Escape");

    tour.chrome("Settings");
    tour.click(json { { "in", "settingsMenuColumn" }, { "text", "Preferences" } });
    tour.look("settings-preferences");
    tour.click(json { { "in", "settingsMenuColumn" }, { "text", "General" } });
    tour.look("settings-general");
    tour.click(json { { "type", "StandardButton" }, { "text", "Default Settings" } });
    tour.look("popup-restore-settings");
    control.key("Escape");
    tour.click(json { { "type", "StandardButton" }, { "text", "Default Application Preferences" } });
    tour.look("popup-reset-preferences");
    control.key("Escape");

    tour.remainingPopups();
    expectCleanEnd(program->close());
}

INSTANTIATE_TEST_SUITE_P(Machines, EveryPage,
    ::testing::Values("default", "one-ccd", "four-ccd", "ddr4-older", "max-cores"), [](const auto& info) {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
