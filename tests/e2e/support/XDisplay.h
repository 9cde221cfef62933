#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>

struct xcb_connection_t;

namespace e2e {

using namespace std::chrono_literals;

// The test's own connection to the X server in DISPLAY, for what happens outside the program: whether a
// window manager runs, the X resources the program reads at its start (its DPI), and real pointer input
// through the server's test extension, which a window manager sees as well as the program.
class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // Whether a window manager has announced itself on the root window.
    bool windowManagerRunning();
    // Replaces the server's resource database (what xrdb would load), e.g. "Xft.dpi:\t144\n".
    void setResources(const std::string& text);
    // From now on keyboardGrabbed() follows the grabs that take the keyboard from `window` while it has
    // the focus: a grab moves the focus from the focused window to the grab's own for as long as it lasts,
    // and the focused window hears of it by focus events whose mode says so.
    void watchKeyboardGrabs(std::uint32_t window);
    // Whether another client holds the keyboard it took from a watched window, as a window manager does
    // while it moves or resizes that window by the pointer. Read from the focus events, never by grabbing:
    // a grab of the test's own, however short, would make the window manager's fail, and it drops the
    // move then.
    bool keyboardGrabbed();
    // Where a window's top-left corner stands on the screen while it is shown there (it and the window
    // manager's frame around it mapped), as the server has it: the place the window manager has granted,
    // which may still differ from the one the program asked for. Nullopt while it is not shown.
    std::optional<std::pair<int, int>> shownAt(std::uint32_t window);
    // Asks the window to close as a window manager does when its close button is pressed: the window's own
    // protocol message (WM_DELETE_WINDOW). Returns once the server has taken it.
    void askToClose(std::uint32_t window);
    // Real pointer input at root coordinates; each call returns once the server has taken it.
    void movePointer(int x, int y);
    void pressButton(int button = 1);
    void releaseButton(int button = 1);

private:
    void fakeInput(std::uint8_t type, std::uint8_t detail, int x, int y);
    void sync();

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    // As the last focus event of a watched window told.
    bool m_keyboardGrabbed = false;
};

// A window manager (openbox) on the display in DISPLAY, from the start until the object goes; its output
// lands in `log`.
class WindowManager {
public:
    explicit WindowManager(const std::filesystem::path& log);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether it manages the display within `bound`.
    bool waitUntilRunning(XDisplay& display, std::chrono::milliseconds bound = 30s);

private:
    pid_t m_pid = -1;
};

} // namespace e2e
