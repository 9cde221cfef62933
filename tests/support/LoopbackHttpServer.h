#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tmtest {

// A tiny HTTP/1.1 file server on 127.0.0.1 with an ephemeral port, for tests of downloads.
//
// It answers GET and HEAD, one connection at a time, each with "Connection: close", and records every
// request target exactly as it arrived. A target is looked up as sent first; failing that, with its query
// dropped, percent escapes decoded and runs of "/" collapsed, so "/a//b%20c" finds a file served as "/a/b c".
// Unknown targets get 404. Every socket operation is bounded in time, and the server stops by itself after
// `maxLifetime`, so a test that forgets it cannot hang.
class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        // false: no Content-Length header; the body ends when the connection closes (unknown total size).
        bool sendLength = true;
        std::string contentType = "application/octet-stream";
        // Above 0: the body trickles out at this many bytes a second, as from a server that never quite
        // stalls. A bound on the bytes sent by each moment since the first, so a busy machine that wakes the
        // server late makes it send more at once, never take longer.
        std::size_t bytesPerSecond = 0;
        // Above 0: the body's last bytes wait for release(), so a test can hold a transfer mid-way for as long
        // as it needs. Until then one of them goes out every half second (never the last one), so the client
        // sees a slow server rather than a stalled one.
        std::size_t heldBytes = 0;
    };

    explicit LoopbackHttpServer(std::chrono::seconds maxLifetime = std::chrono::seconds(120));
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void serve(const std::string& path, std::string body);
    void serve(const std::string& path, Response response);
    // Serves the file's bytes as they are when this is called.
    void serveFile(const std::string& path, const std::filesystem::path& file);

    std::uint16_t port() const { return m_port; }
    // "http://127.0.0.1:<port>", without a closing slash.
    std::string baseUrl() const;
    // Request targets in arrival order, as sent (with escapes and doubled slashes).
    std::vector<std::string> requestPaths() const;
    std::size_t requestCount() const;

    // A target in its looked-up form: no query, escapes decoded, "/" runs collapsed.
    static std::string normalise(const std::string& target);

    // Lets every held transfer, now and later, send its last bytes.
    void release();

private:
    void run();
    void handle(int client);
    // Sends body[from, to) at the response's rate; false when the client is gone or the server stops.
    bool sendBody(int client, const Response& response, std::size_t from, std::size_t to);
    bool sendHeld(int client, const Response& response, std::size_t from);

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::chrono::steady_clock::time_point m_deadline;
    std::atomic<bool> m_stop { false };
    mutable std::mutex m_mutex;
    std::map<std::string, Response> m_responses;
    std::vector<std::string> m_requests;
    std::condition_variable m_releasedOrStopped;
    bool m_released = false;
    std::thread m_thread;
};

} // namespace tmtest
