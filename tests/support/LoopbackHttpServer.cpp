/*
 * Answers HTTP requests on the loopback address with responses that a test has registered, and
 * records what was asked for. One background thread takes a client at a time: run accepts it,
 * handle reads the request and picks the response, and sendBody and sendHeld send the body at a
 * set rate or keep its end back until release is called. The test's thread and the server's share
 * the responses, the request list and the released flag under m_mutex. The destructor stops and
 * joins the thread.
 */
#include "LoopbackHttpServer.h"

#include "TempInstallation.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tmtest {

namespace {

// Limits each single receive or send, so a silent client cannot keep the only thread for good.
constexpr int kSocketTimeoutSeconds = 5;
// Reading stops at this size even without the blank line that ends the headers; what has arrived
// is then handled as the request.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
// A body goes out in blocks of this size at most, so that sendBody looks at m_stop and the rate
// between them.
constexpr std::size_t kSendBlock = 16 * 1024;

// Also supplies the body of an error response that has none.
const char* reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// send may take only a part, so the rest is sent again from where it stopped. False means the
// client has gone or the time-out has passed. MSG_NOSIGNAL turns a closed connection into an error
// instead of a signal that would end the test process.
bool sendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// -1 marks a character that is no hexadecimal digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Past maxLifetime the thread accepts no further client, even if the server is never destroyed.
LoopbackHttpServer::LoopbackHttpServer(std::chrono::seconds maxLifetime)
    : m_deadline(std::chrono::steady_clock::now() + maxLifetime)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        throw std::runtime_error("loopback server: no socket");
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname reads back below, so servers
    // running side by side do not collide.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listener);
        // A constructor that throws gets no destructor call, which is why the socket is closed
        // before this.
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    // Started last, since the thread uses the listener and the deadline. A client that connects
    // before the first accept waits in the listen queue.
    m_thread = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        // Set under the lock so that sendHeld cannot miss the change between checking its
        // condition and going to sleep.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_releasedOrStopped.notify_all();
    // The thread still polls the listener, so the socket may be closed only after the join.
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

void LoopbackHttpServer::serve(const std::string& path, std::string body)
{
    Response response;
    response.body = std::move(body);
    serve(path, std::move(response));
}

// Replaces an earlier response for the same path. A request already being answered works on its
// own copy and is not affected.
void LoopbackHttpServer::serve(const std::string& path, Response response)
{
    std::lock_guard lock(m_mutex);
    m_responses[path] = std::move(response);
}

void LoopbackHttpServer::serveFile(const std::string& path, const std::filesystem::path& file)
{
    if (!std::filesystem::exists(file))
        throw std::runtime_error("loopback server: no file " + file.string());
    // The content is read now; later changes to the file are not served.
    serve(path, readFile(file));
}

std::string LoopbackHttpServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

// The targets as the clients sent them, in order of arrival, with their query and escapes. Refused
// methods are included, but a request line without two spaces is not.
std::vector<std::string> LoopbackHttpServer::requestPaths() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t LoopbackHttpServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

// Nothing here sets the flag back, so responses that start later send their held part at once.
void LoopbackHttpServer::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_releasedOrStopped.notify_all();
}

// Drops the query, then decodes the escapes, then merges repeated slashes: "/a%2F/b?x=1" becomes
// "/a%2F/b", "/a//b" and at last "/a/b". Merging must come after decoding, or an escaped slash
// would stay doubled.
std::string LoopbackHttpServer::normalise(const std::string& target)
{
    const std::string path = target.substr(0, target.find('?'));
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // An escape that is cut short or has wrong digits is kept as it stands, such as "%4" at
        // the end.
        if (path[i] == '%' && i + 2 < path.size() && hexValue(path[i + 1]) >= 0
            && hexValue(path[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2])));
            i += 2;
        } else {
            decoded.push_back(path[i]);
        }
    }
    std::string collapsed;
    for (char c : decoded) {
        if (c == '/' && !collapsed.empty() && collapsed.back() == '/')
            continue;
        collapsed.push_back(c);
    }
    return collapsed;
}

void LoopbackHttpServer::run()
{
    while (!m_stop && std::chrono::steady_clock::now() < m_deadline) {
        pollfd waiting { m_listener, POLLIN, 0 };
        // The wait of 50 ms bounds how long an idle server takes to notice m_stop or the deadline.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const timeval timeout { kSocketTimeoutSeconds, 0 };
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        handle(client);
        ::close(client);
    }
}

void LoopbackHttpServer::handle(int client)
{
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxHeaderBytes) {
        const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
        // The client left or fell silent before its headers were complete; it gets no answer and
        // is not recorded.
        if (n <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    const auto firstSpace = line.find(' ');
    const auto secondSpace
        = firstSpace == std::string::npos ? std::string::npos : line.find(' ', firstSpace + 1);

    Response response;
    bool head = false;
    if (secondSpace == std::string::npos) {
        response.status = 400;
    } else {
        const std::string method = line.substr(0, firstSpace);
        // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 6 - 3 - 1 = 2
        // characters from position 4.
        const std::string target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        head = method == "HEAD";
        // Held only while the request is recorded and the response copied. Sending happens without
        // it, so a slow client does not block the test's own calls.
        std::lock_guard lock(m_mutex);
        m_requests.push_back(target);
        if (method != "GET" && !head) {
            // The exact target is looked up before its normalised form, so a test can give one
            // query a response of its own.
            response.status = 405;
        } else if (auto it = m_responses.find(target); it != m_responses.end()) {
            response = it->second;
        } else if (auto normal = m_responses.find(normalise(target)); normal != m_responses.end()) {
            response = normal->second;
        } else {
            response.status = 404;
        }
    }
    // A 404 without a body thus sends "Not Found"; an empty body with status 200 stays empty.
    if (response.status != 200 && response.body.empty())
        response.body = reason(response.status);

    std::string header
        = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
    header += "Content-Type: " + response.contentType + "\r\n";
    // Without a length the client learns the end of the body only from the connection closing.
    if (response.sendLength)
        header += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    header += "Connection: close\r\n\r\n";
    // HEAD gets the same headers as GET, the length included, but no body.
    if (!sendAll(client, header.data(), header.size()) || head)
        return;
    // With a body of 100 bytes and 10 held, 90 go out first. A larger heldBytes holds the whole
    // body.
    const std::size_t held = std::min(response.heldBytes, response.body.size());
    if (!sendBody(client, response, 0, response.body.size() - held))
        return;
    if (held > 0 && !sendHeld(client, response, response.body.size() - held))
        return;
    ::shutdown(client, SHUT_WR);
}

// Sends the bytes from `from` up to `to`. False means that the client has gone or the server is
// stopping, and the caller must send no more.
bool LoopbackHttpServer::sendBody(int client, const Response& response, std::size_t from, std::size_t to)
{
    const auto start = std::chrono::steady_clock::now();
    std::size_t sent = from;
    while (sent < to && !m_stop) {
        std::size_t allowed = to;
        if (response.bytesPerSecond > 0) {
            // By each moment, one byte more than the rate allows for the time gone, so the first goes at once.
            const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
            // At 1000 bytes a second, 0.5 s after the start 1 + 500 = 501 bytes may have gone.
            allowed = std::min(to, from + 1 + static_cast<std::size_t>(elapsed.count() * response.bytesPerSecond));
            if (allowed <= sent) {
                // Sleeps until the next byte is due: with 501 bytes sent at that rate, until 0.501
                // s, when 502 are allowed.
                std::this_thread::sleep_until(start
                    + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                        double(sent - from) / double(response.bytesPerSecond))));
                continue;
            }
        }
        const std::size_t size = std::min(kSendBlock, allowed - sent);
        if (!sendAll(client, response.body.data() + sent, size))
            return false;
        sent += size;
    }
    return !m_stop;
}

// Until release is called, one held byte goes out every 500 ms, so the client sees a slow transfer
// and not a dead one, and a client that has left is noticed by the failed send.
bool LoopbackHttpServer::sendHeld(int client, const Response& response, std::size_t from)
{
    std::size_t sent = from;
    std::unique_lock lock(m_mutex);
    while (!m_released && !m_stop) {
        if (m_releasedOrStopped.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_released || m_stop.load(); }))
            break;
        // The last byte never goes before the release, so the client cannot finish the body early:
        // of 10 bytes, the one at index 9 waits.
        if (sent + 1 >= response.body.size())
            continue;
        // A send can block, and release and the destructor need the mutex meanwhile. The loop
        // checks both flags again once the lock is back.
        lock.unlock();
        const bool delivered = sendAll(client, response.body.data() + sent, 1);
        lock.lock();
        if (!delivered)
            return false;
        ++sent;
    }
    // A stopping server leaves the body short.
    if (m_stop)
        return false;
    // What is left goes out at once, without regard to bytesPerSecond.
    lock.unlock();
    return sendAll(client, response.body.data() + sent, response.body.size() - sent);
}

} // namespace tmtest
