#pragma once

#include "WaitBound.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

using json = nlohmann::json;
using namespace std::chrono_literals;

// The test's end of the program's control channel (app/control/TestControl.cpp): one JSON request per line,
// one answer per line. A selector is an object name or a selector object such as
// {"text": "Apply", "in": "actionBar"}.
class Control {
public:
    Control() = default;
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Connects, retrying while the program has not opened the socket yet; false after `bound`.
    bool connect(const std::filesystem::path& socket, std::chrono::milliseconds bound);
    void disconnect();

    // The whole answer ({"ok": ..., "value" or "error": ...}); throws std::runtime_error when no answer comes
    // within `bound` or the channel broke (the program ended).
    json request(json message, std::chrono::milliseconds bound = tmtest::kEventBound);
    // The value of a request that must succeed; throws with the program's error otherwise.
    json value(const json& message);

    json eval(const std::string& expression, const json& selector = nullptr);
    json find(const json& selector);
    // Whether a visible object matches.
    bool shown(const json& selector);
    void click(const json& selector);
    // Moves the pointer to a point of the window.
    void move(double x, double y);
    void key(const std::string& combination);
    void type(const std::string& text);
    void grab(const std::filesystem::path& file);
    // Waits until the window is at rest: no loader on view loading, no pop-up opening or closing, and every
    // item on view standing still over frames drawn one after another. Throws when it comes to no rest.
    void rest();
    std::vector<std::string> warnings(bool clear = false);
    std::vector<std::string> lint();
    // The hardware library's calls since the last clear: {"device", "name", "arguments", "status"} each.
    json calls(bool clear = false);
    // Each running core by its slot (CCD index x cores per CCD + core) with the clock in MHz that Manual mode
    // holds it to in the simulated processor, 0 where none: what the cores run at, however it got there.
    std::map<int, double> coreClocks();
    // Every register the simulated PC holds in force, and "stored <register>" for a firmware write that
    // waits for the next restart (IHwplatCallRecord::registers).
    std::map<std::string, double> registers();

    // Polls a QML expression until it is true. On a timeout `last` (when given) holds the last value or
    // error, for the failure message.
    bool waitUntil(const std::string& expression, const json& selector = nullptr,
        std::chrono::milliseconds bound = tmtest::kEventBound, std::string* last = nullptr);
    // Polls until a visible object matches.
    bool waitFor(const json& selector, std::chrono::milliseconds bound = tmtest::kEventBound);

private:
    static json selectorObject(const json& selector);
    int m_fd = -1;
    std::string m_buffer;
};

} // namespace e2e
