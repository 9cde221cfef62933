// The main window under a window manager (openbox, started by the test on the test's own X server), as a
// person meets it: dragged by its title bar, it opens where it was left at the next start; and on a display
// of 144 DPI its dialogs and drop-down lists are drawn 1.5 times their size at 96 DPI, as the window and
// its pages are.
#include "Scenario.h"
#include "XDisplay.h"

#include <cmath>
#include <memory>
#include <thread>
#include <tuple>

using namespace e2e;

namespace {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The window's place on the screen, as the program knows it.
Rect windowRect(Control& control)
{
    const json window = control.value(json { { "op", "window" } });
    return { window.at("x").get<double>(), window.at("y").get<double>(), window.at("width").get<double>(),
        window.at("height").get<double>() };
}

// The window's place as the program stored it; nullopt while it stored none.
std::optional<Rect> storedRect(const Machine& machine)
{
    const std::optional<json> preferences = machine.stateFile("Preferences.json");
    if (!preferences || !preferences->contains("WindowPreference"))
        return std::nullopt;
    const json& window = preferences->at("WindowPreference");
    return Rect { window.value("WindowX", 0.0), window.value("WindowY", 0.0),
        window.value("WindowWidth", 0.0), window.value("WindowHeight", 0.0) };
}

// An item's frame in the window, in device pixels, as drawn: `item` is an expression in the scope of
// `selector` (a dialog's or a menu's background, a control).
Rect drawnRect(Control& control, const std::string& item, const json& selector)
{
    const std::vector<double> box
        = control.eval("(function (i) { var r = i.mapToItem(null, 0, 0, i.width, i.height); "
                       "return [r.x, r.y, r.width, r.height] })("
                + item + ")",
            selector);
    return { box.at(0), box.at(1), box.at(2), box.at(3) };
}

class Window : public Scenario {
protected:
    void SetUp() override
    {
        Scenario::SetUp();
        if (HasFatalFailure())
            return;
        m_display = std::make_unique<XDisplay>();
        const std::filesystem::path log = screenshotPath(
            std::string("openbox-") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
                                              .replace_extension(".log");
        std::filesystem::create_directories(log.parent_path());
        m_manager = std::make_unique<WindowManager>(log);
        ASSERT_TRUE(m_manager->waitUntilRunning(*m_display)) << "openbox does not manage the display";
    }
    void TearDown() override
    {
        m_manager.reset();
        m_display.reset();
    }

    XDisplay& display() { return *m_display; }

private:
    std::unique_ptr<XDisplay> m_display;
    std::unique_ptr<WindowManager> m_manager;
};

TEST_F(Window, DraggedByItsTitleBarItOpensWhereItWasLeftAtTheNextStart)
{
    Machine machine;
    Rect left;
    {
        auto program = machine.startToMainFrame("drag");
        Control& control = program->control();
        ASSERT_TRUE(control.waitUntil("visible"));
        // The press is aimed from the place the program gave the window; the window manager shows the
        // window and grants each place in its own time, and until it has, a press there may miss the title
        // bar.
        const auto id = control.value(json { { "op", "window" } }).at("id").get<std::uint32_t>();
        Rect before;
        std::optional<std::pair<int, int>> shown;
        ASSERT_TRUE(tmtest::eventually([&] {
            before = windowRect(control);
            shown = display().shownAt(id);
            return shown && shown->first == before.x && shown->second == before.y;
        })) << "the window manager shows the window "
            << (shown ? "at " + std::to_string(shown->first) + "," + std::to_string(shown->second)
                      : "nowhere")
            << ", not where the program put it: " << before.x << "," << before.y;

        // Pressed on the title bar's title, away from its buttons, and dragged as a hand would: the window
        // manager moves the window while the button is held.
        const json title = control.find(json { { "in", "windowChrome" }, { "text", "Valmor Tunemark" } });
        const int startX = int(before.x + title.at("x").get<double>() + title.at("width").get<double>() / 2);
        const int startY = int(before.y + title.at("y").get<double>() + title.at("height").get<double>() / 2);
        constexpr int kDx = -170;
        constexpr int kDy = 90;
        display().watchKeyboardGrabs(id);
        display().movePointer(startX, startY);
        display().pressButton();
        // The program hands the drag to the window manager, which takes the pointer and the keyboard (the
        // keyboard from the window, which the press has focused).
        ASSERT_TRUE(tmtest::eventually([&] { return display().keyboardGrabbed(); }))
            << "the window manager did not take the drag over";
        for (int step = 1; step <= 10; ++step) {
            display().movePointer(startX + kDx * step / 10, startY + kDy * step / 10);
            // Halfway the hand stops to aim for a moment, as a person's drag does: the drag lasts as long
            // as the user holds the button, however long that is.
            if (step == 5)
                std::this_thread::sleep_for(1500ms);
        }
        display().releaseButton();

        ASSERT_TRUE(tmtest::eventually([&] {
            const Rect now = windowRect(control);
            return now.x == before.x + kDx && now.y == before.y + kDy;
        })) << "the window did not follow the drag";
        left = windowRect(control);
        // Kept at once, not only when the program ends: a crash or a power cut later keeps the place too.
        std::optional<Rect> stored;
        EXPECT_TRUE(tmtest::eventually([&] {
            stored = storedRect(machine);
            return stored && stored->x == left.x && stored->y == left.y && stored->width == left.width
                && stored->height == left.height;
        })) << "the place the window was left at was not stored";
        control.grab(screenshotPath("window-dragged"));
        expectNoWarnings(control, "dragging the window");
        expectCleanEnd(program->close());
    }

    auto again = machine.startToMainFrame("again");
    Control& control = again->control();
    ASSERT_TRUE(control.waitUntil("visible"));
    Rect now;
    EXPECT_TRUE(tmtest::eventually([&] {
        now = windowRect(control);
        return now.x == left.x && now.y == left.y && now.width == left.width && now.height == left.height;
    })) << "opened at "
        << now.x << "," << now.y << " " << now.width << "x" << now.height << ", left at " << left.x << ","
        << left.y << " " << left.width << "x" << left.height;
    expectNoWarnings(control, "the start after the drag");
    expectCleanEnd(again->close());
}

TEST_F(Window, At144DpiADialogAndADropDownListAreOneAndAHalfTimesTheirSizeAt96Dpi)
{
    Machine machine;
    struct Drawn {
        Rect dialog;
        Rect list;
    };
    // On a display of `dpi`: the tuning warning, the first dialog a user meets on the Tuning page, and the
    // list of the Preferences' Clock Unit Type drop-down.
    const auto drawnAt = [&](int dpi) {
        display().setResources("Xft.dpi:\t" + std::to_string(dpi) + "\n");
        auto program = machine.startToMainFrame("dpi" + std::to_string(dpi));
        Control& control = program->control();
        EXPECT_EQ(control.eval("dpi").get<double>(), dpi / 96.0);
        control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
        EXPECT_TRUE(control.waitFor("eulaPopup"));
        EXPECT_TRUE(control.waitUntil("opened", "eulaPopup"));
        const Rect dialog = drawnRect(control, "background", "eulaPopup");
        const Rect window = windowRect(control);
        control.grab(screenshotPath("window-dialog-" + std::to_string(dpi) + "dpi"));
        // Still in the middle of the window, and whole inside it.
        EXPECT_NEAR(dialog.x + dialog.width / 2, window.width / 2, 1.0);
        EXPECT_NEAR(dialog.y + dialog.height / 2, window.height / 2, 1.0);
        EXPECT_GE(dialog.y, 0.0);
        EXPECT_LE(dialog.y + dialog.height, window.height);
        expectNoWarnings(control, "the dialog at " + std::to_string(dpi) + " DPI");
        control.click(json { { "in", "eulaPopup" }, { "text", "Decline" } });

        control.click(json { { "in", "windowChrome" }, { "text", "Settings" } });
        control.click(json { { "in", "settingsMenuColumn" }, { "text", "Preferences" } });
        const json clockUnit { { "type", "SettingDropdown" }, { "text", "Clock Unit Type" } };
        EXPECT_TRUE(control.waitFor(clockUnit));
        control.click(clockUnit);
        EXPECT_TRUE(control.waitUntil("menu.opened", clockUnit));
        const Rect list = drawnRect(control, "menu.background", clockUnit);
        const Rect box = drawnRect(control, "background", clockUnit);
        control.grab(screenshotPath("window-drop-down-" + std::to_string(dpi) + "dpi"));
        // It opens right under its box, at least as wide as the box, and whole inside the window.
        EXPECT_NEAR(list.x, box.x, 1.0);
        EXPECT_NEAR(list.y, box.y + box.height, 1.0);
        EXPECT_GE(list.width, box.width - 1.0);
        EXPECT_LE(list.y + list.height, window.height);
        expectNoWarnings(control, "the drop-down list at " + std::to_string(dpi) + " DPI");
        control.key("Escape");
        EXPECT_TRUE(control.waitUntil("!menu.visible", clockUnit));
        expectCleanEnd(program->close());
        return Drawn { dialog, list };
    };
    const Drawn at96 = drawnAt(96);
    const Drawn at144 = drawnAt(144);
    for (const auto& [what, small, large] : { std::tuple { "dialog", at96.dialog, at144.dialog },
             std::tuple { "drop-down list", at96.list, at144.list } }) {
        ASSERT_GT(small.width, 0.0) << what;
        EXPECT_NEAR(large.width, small.width * 1.5, 1.0) << what;
        EXPECT_NEAR(large.height, small.height * 1.5, 1.0) << what;
    }
}

} // namespace
