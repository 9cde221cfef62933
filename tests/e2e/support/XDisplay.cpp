/*
 * Gives a test its own line to the X server over xcb and runs openbox as a child process. Requests
 * that merely change something or send input end in sync(), a round trip, so their effect on the
 * server is in place when the caller goes on. The pointer methods share fakeInput(), which relies
 * on the constructor having found the root window and the test extension. WindowManager only
 * starts its process; waitUntilRunning() then polls an XDisplay for the announcement on the root
 * window and notes an early death for the destructor.
 */
#include "XDisplay.h"

#include "ProcessHelper.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <sys/uio.h>
#include <thread>

namespace e2e {

namespace {

// The server's test extension, asked for by name: its FakeInput request (minor opcode 2) moves the pointer
// and presses buttons as a device would.
xcb_extension_t g_testExtension { "XTEST", 0 };
constexpr std::uint8_t kFakeInput = 2;

struct FakeInputRequest {
    std::uint8_t majorOpcode;
    std::uint8_t minorOpcode;
    std::uint16_t length;
    std::uint8_t type;
    std::uint8_t detail;
    std::uint8_t pad0[2];
    std::uint32_t time;
    std::uint32_t root;
    std::uint8_t pad1[8];
    std::int16_t rootX;
    std::int16_t rootY;
    std::uint8_t pad2[7];
    std::uint8_t deviceId;
};
// The struct goes out byte for byte, so no hidden padding may shift a field: 8 bytes up to pad0,
// 16 with time and root, 24 with pad1, 28 with the coordinates, 36 at the end.
static_assert(sizeof(FakeInputRequest) == 36);

// One round trip per name. The 0 lets the server create a name it does not know yet, so
// XCB_ATOM_NONE comes back only when the request fails.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

XDisplay::XDisplay()
{
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (!m_connection || xcb_connection_has_error(m_connection))
        throw std::runtime_error("cannot connect to the X display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // The iterator starts at screen 0: for a DISPLAY of ":0.1" screenNumber is 1, and one step
    // reaches its screen.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    // This answer is cached by the connection and belongs to it, so unlike the replies elsewhere
    // it must not be freed.
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(m_connection, &g_testExtension);
    if (!test || !test->present)
        throw std::runtime_error("the X server offers no test extension");
}

XDisplay::~XDisplay()
{
    xcb_disconnect(m_connection);
}

bool XDisplay::windowManagerRunning()
{
    const xcb_atom_t check = atom(m_connection, "_NET_SUPPORTING_WM_CHECK");
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, check, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    // One window id is 4 bytes; a property that is missing or of another type has a value of
    // length 0.
    return reply && xcb_get_property_value_length(reply.get()) == 4;
}

void XDisplay::setResources(const std::string& text)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, XCB_ATOM_RESOURCE_MANAGER,
        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(text.size()), text.data());
    sync();
}

void XDisplay::watchKeyboardGrabs(std::uint32_t window)
{
    // Each client has its own event mask on a window, so this leaves the program's own choice of
    // events alone.
    const std::uint32_t events = XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &events);
    sync();
}

bool XDisplay::keyboardGrabbed()
{
    // Whatever the server sent before the answer to this round trip is in the queue now.
    sync();
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent by another client: 0x89 and 0x09 are both focus in.
        const std::uint8_t type = event->response_type & 0x7f;
        // Focus in and focus out share their layout.
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // The last grab or ungrab in the queue decides. Focus changes of other modes leave the
        // flag alone, and with no new event the earlier answer stands.
        if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
            if (focus->mode == XCB_NOTIFY_MODE_GRAB)
                m_keyboardGrabbed = true;
            else if (focus->mode == XCB_NOTIFY_MODE_UNGRAB)
                m_keyboardGrabbed = false;
        }
        std::free(event);
    }
    return m_keyboardGrabbed;
}

std::optional<std::pair<int, int>> XDisplay::shownAt(std::uint32_t window)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
        &std::free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    // A window manager's frame may be the window's parent, so its own geometry would be relative
    // to that; translating its corner (0, 0) gives root coordinates.
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    return std::pair<int, int> { reply->dst_x, reply->dst_y };
}

void XDisplay::askToClose(std::uint32_t window)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(m_connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(m_connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // To the window's own client, as a window manager sends it.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    sync();
}

void XDisplay::movePointer(int x, int y)
{
    fakeInput(XCB_MOTION_NOTIFY, 0, x, y);
}

void XDisplay::pressButton(int button)
{
    fakeInput(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button), 0, 0);
}

void XDisplay::releaseButton(int button)
{
    fakeInput(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button), 0, 0);
}

void XDisplay::fakeInput(std::uint8_t type, std::uint8_t detail, int x, int y)
{
    FakeInputRequest request {};
    request.type = type;
    request.detail = detail;
    // Only a motion carries a place, and its detail of 0 makes that absolute; a button acts where
    // the pointer already stands.
    request.root = type == XCB_MOTION_NOTIFY ? m_root : XCB_NONE;
    request.rootX = static_cast<std::int16_t>(x);
    request.rootY = static_cast<std::int16_t>(y);
    // The library fills in the opcode and length, and wants room before the request and for the padding.
    iovec parts[4] {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(request);
    const xcb_protocol_request_t protocol { 2, &g_testExtension, kFakeInput, 1 };
    xcb_send_request(m_connection, 0, parts + 2, &protocol);
    sync();
}

void XDisplay::sync()
{
    // The server handles a connection's requests in order, so any reply proves the earlier ones
    // were handled; which window has the focus does not matter here.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

WindowManager::WindowManager(const std::filesystem::path& log)
{
    // Its own session management off: it is ended with the test, nothing to save or restore.
    m_pid = tmtest::spawnProgram({ "/usr/bin/openbox", "--sm-disable" }, log, log);
    if (m_pid < 0)
        throw std::runtime_error("cannot start openbox (scripts/deps installs it)");
}

WindowManager::~WindowManager()
{
    // With -1, kill() would signal every process the user may signal.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        tmtest::waitForEnd(m_pid, 10s); // kills it when it does not end by then
    }
}

bool WindowManager::waitUntilRunning(XDisplay& display, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!display.windowManagerRunning()) {
        // This also reaps the process, after which its id may be given to another; hence the -1,
        // which keeps the destructor from signalling it.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1; // it ended by itself
            return false;
        }
        // Checked after a look at the display, so even a bound of zero gets one look. The process
        // stays for the destructor to end.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

} // namespace e2e
