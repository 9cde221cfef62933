/*
 * Drives a running program over a Unix stream socket, with one line of JSON out and one line of
 * JSON back per request. connect() has to succeed first, since request() throws without a
 * connection. The commands build a message with an "op" and pass it through value(), which turns a
 * refusal into an exception. shown() and waitUntil() read the raw answer instead, because for them
 * a refusal just means "not now". The socket and the bytes received but not yet used are the
 * shared state, and disconnect() resets both.
 */
#include "Control.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace e2e {

Control::~Control()
{
    disconnect();
}

void Control::disconnect()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // The -1 marks the object as unconnected, so a second call, or the destructor after it, closes
    // nothing twice.
    m_fd = -1;
    // Bytes left from the old connection would otherwise be read as the first answer on the next
    // one.
    m_buffer.clear();
}

// Retries until the program listens or the bound runs out; a bound of zero makes no attempt. A
// path that doesn't fit throws instead of returning false.
bool Control::connect(const std::filesystem::path& socket, std::chrono::milliseconds bound)
{
    disconnect();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = socket.string();
    // The >= keeps room for the terminating zero: with the 108 bytes Linux gives sun_path, 107
    // characters is the longest path accepted.
    if (path.size() >= sizeof(address.sun_path))
        throw std::runtime_error("socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        // Each attempt gets a fresh socket, as one whose connect failed can't be relied on for
        // another try.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

json Control::request(json message, std::chrono::milliseconds bound)
{
    if (m_fd < 0)
        throw std::runtime_error("not connected to the program");
    // dump() without indentation escapes line breaks inside strings, so the added one is the only
    // one and ends the message.
    const std::string line = message.dump() + "\n";
    for (std::size_t sent = 0; sent < line.size();) {
        // send() may take just part of the line, hence the loop. MSG_NOSIGNAL makes a closed peer
        // an error here instead of a SIGPIPE that would end this process.
        const ssize_t n = ::send(m_fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("the program closed its control channel");
        sent += std::size_t(n);
    }
    // The bound covers the wait for the answer; sending comes before it.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (true) {
        // The buffer is searched before the clock is checked, so an answer completed by the last
        // read still counts.
        const auto end = m_buffer.find('\n');
        if (end != std::string::npos) {
            const std::string answer = m_buffer.substr(0, end);
            // Bytes after the line break stay for the next call.
            m_buffer.erase(0, end + 1);
            return json::parse(answer);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("no answer within the bound to " + message.dump());
        pollfd wait { m_fd, POLLIN, 0 };
        const int ready = ::poll(&wait, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A timeout goes round again, and the check of the time left then throws.
        if (ready <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof(chunk), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("the program closed its control channel");
        m_buffer.append(chunk, std::size_t(n));
    }
}

json Control::value(const json& message)
{
    const json answer = request(message);
    if (!answer.value("ok", false))
        throw std::runtime_error(message.dump() + ": " + answer.value("error", std::string("failed")));
    return answer.value("value", json());
}

// "ok" becomes {"name": "ok"}, an object passes unchanged, and anything else, such as null,
// becomes an empty object.
json Control::selectorObject(const json& selector)
{
    if (selector.is_string())
        return json { { "name", selector } };
    return selector.is_object() ? selector : json::object();
}

json Control::eval(const std::string& expression, const json& selector)
{
    json message = selectorObject(selector);
    message["op"] = "eval";
    message["expr"] = expression;
    return value(message);
}

json Control::find(const json& selector)
{
    json message = selectorObject(selector);
    message["op"] = "find";
    return value(message);
}

// A refusal gives false, but a lost connection or a missing answer still throws.
bool Control::shown(const json& selector)
{
    json message = selectorObject(selector);
    message["op"] = "find";
    return request(message).value("ok", false);
}

void Control::click(const json& selector)
{
    json message = selectorObject(selector);
    message["op"] = "click";
    value(message);
}

void Control::move(double x, double y)
{
    value({ { "op", "move" }, { "x", x }, { "y", y } });
}

void Control::key(const std::string& combination)
{
    value({ { "op", "key" }, { "key", combination } });
}

void Control::type(const std::string& text)
{
    value({ { "op", "type" }, { "text", text } });
}

void Control::grab(const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    value({ { "op", "grab" }, { "path", file.string() } });
}

void Control::rest()
{
    value({ { "op", "rest" } });
}

std::vector<std::string> Control::warnings(bool clear)
{
    return value({ { "op", "warnings" }, { "clear", clear } }).get<std::vector<std::string>>();
}

std::vector<std::string> Control::lint()
{
    return value({ { "op", "lint" } }).get<std::vector<std::string>>();
}

json Control::calls(bool clear)
{
    return value({ { "op", "calls" }, { "clear", clear } });
}

// Slots arrive as text keys: "3": 4200.5 becomes clocks[3] = 4200.5. One slot without a number
// fails the whole call.
std::map<int, double> Control::coreClocks()
{
    std::map<int, double> clocks;
    const json answer = value({ { "op", "coreClocks" } });
    for (const auto& [slot, mhz] : answer.items()) {
        if (!mhz.is_number())
            throw std::runtime_error("no clock for the core in slot " + slot + ": " + answer.dump());
        clocks[std::stoi(slot)] = mhz.get<double>();
    }
    return clocks;
}

std::map<std::string, double> Control::registers()
{
    std::map<std::string, double> registers;
    const json answer = value({ { "op", "registers" } });
    for (const auto& [name, value] : answer.items()) {
        if (!value.is_number())
            throw std::runtime_error("no value for the register " + name + ": " + answer.dump());
        registers[name] = value.get<double>();
    }
    return registers;
}

bool Control::waitUntil(
    const std::string& expression, const json& selector, std::chrono::milliseconds bound, std::string* last)
{
    json message = selectorObject(selector);
    message["op"] = "eval";
    message["expr"] = expression;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (true) {
        const json answer = request(message);
        const json result = answer.value("value", json());
        // A refused evaluation counts as not yet true. JSON false and 0 are different values, so
        // each has its own test; an empty list or the text "false" passes.
        if (answer.value("ok", false) && !result.is_null() && result != false && result != 0 && result != "")
            return true;
        if (last)
            *last = answer.dump();
        // Checked after the attempt, so even a zero bound evaluates once.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(25ms);
    }
}

bool Control::waitFor(const json& selector, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!shown(selector)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(25ms);
    }
    return true;
}

} // namespace e2e
