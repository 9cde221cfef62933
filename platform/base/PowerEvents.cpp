/*
 * Queues power events and hands them one at a time to the subscribers on a worker thread, while
 * the caller of fire() blocks until its own event is done or the source stops. A second, optional
 * thread listens on an abstract Unix socket, turns a received word into an event, fires it the
 * same way and answers the sender. sendPowerEvent() is the other end of that exchange, usable from
 * another process that has the same system root. One mutex guards the subscriber list, queue,
 * counters and stop flag shared by these threads.
 */
#include "platform/PowerEvents.h"

#include "platform/SimulatedPc.h"

#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {

namespace {

// A sender writes one word and a line feed; anything longer is not a word of the channel.
constexpr std::size_t kMaxRequestBytes = 32;
// How long the listener waits for a connected sender's word.
constexpr int kRequestWaitMs = 2000;
// The line feed ends the answer for readLine(), which strips it; sendPowerEvent() adds it back
// before comparing.
constexpr char kDelivered[] = "delivered\n";

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Resetting to -1 makes a second call harmless and lets the destructor close descriptors that
    // were never opened.
    fd = -1;
}

// The abstract address of the channel: a leading NUL, then the name (no terminating NUL).
socklen_t channelAddress(sockaddr_un& address)
{
    const std::string name = PowerEventSource::channelName();
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // The length is exact because every byte counts in an abstract address: trailing zeros from
    // the cleared buffer would make a different name.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd entry { fd, events, 0 };
    int ready;
    while ((ready = ::poll(&entry, 1, timeoutMs)) < 0 && errno == EINTR) { }
    // A hang-up or error without the requested bit counts as not ready, just like a timeout.
    return ready > 0 && (entry.revents & events);
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a departed peer into an error return; without it SIGPIPE
        // could end the process.
        const ssize_t n = ::send(fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// One line from the peer, without its line feed; nullopt when none came within the time or it is too long.
std::optional<std::string> readLine(int fd, int timeoutMs)
{
    std::string line;
    // One deadline covers the whole line, so a peer sending a byte now and then cannot stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A line of 32 bytes still passes, since its line feed is read at size 32; a 33rd byte ends
    // the loop.
    while (line.size() <= kMaxRequestBytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || !waitFor(fd, POLLIN, static_cast<int>(left)))
            return std::nullopt;
        char c;
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
    return std::nullopt;
}

} // namespace

struct PowerEventSource::State {
    struct Subscriber {
        Callback callback;
        void* context;
    };

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable delivered;
    std::vector<Subscriber> subscribers;
    std::deque<unsigned long> queue;
    // Counts of events queued and events finished; both only grow, and done never passes raised.
    unsigned long long raised = 0;
    unsigned long long done = 0;
    bool stopping = false;
    std::thread worker;

    // The outside channel: its socket, the pipe that ends its wait, and its thread.
    int listener = -1;
    // serve() polls the read end [0]; the destructor writes to [1] to wake it.
    int stopPipe[2] = { -1, -1 };
    std::thread outside;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // Stopping is tested before the queue is touched, so events still waiting at shutdown
            // are dropped.
            if (stopping)
                return;
            const unsigned long type = queue.front();
            queue.pop_front();
            // The copy lets callbacks run without the mutex, so one may subscribe; the newcomer
            // first sees the next event. A callback must not call fire(), which would wait for the
            // very thread it runs on.
            const std::vector<Subscriber> targets = subscribers;
            lock.unlock();
            for (const auto& target : targets)
                target.callback(target.context, type, nullptr);
            lock.lock();
            ++done;
            delivered.notify_all();
        }
    }

    // Serves one sender at a time: its word, the event delivered, then the answer.
    void serve(PowerEventSource& source)
    {
        for (;;) {
            pollfd entries[2] = { { listener, POLLIN, 0 }, { stopPipe[0], POLLIN, 0 } };
            if (::poll(entries, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // The stop pipe is checked first, so a waiting connection cannot delay shutdown.
            if (entries[1].revents)
                return;
            if (!(entries[0].revents & POLLIN))
                continue;
            int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0)
                continue;
            const std::optional<std::string> word = readLine(peer, kRequestWaitMs);
            // Zero stands for a missing, late, overlong or unknown word, and is never fired.
            const unsigned long type = word ? powerEventOfWord(*word) : 0;
            if (type != 0) {
                source.fire(type);
                writeAll(peer, kDelivered);
            } else {
                writeAll(peer, "unknown event\n");
            }
            closeFd(peer);
        }
    }
};

PowerEventSource::PowerEventSource()
    : m_state(new State)
{
    m_state->worker = std::thread([this] { m_state->run(); });
}

PowerEventSource::~PowerEventSource()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    // Both conditions are notified: one frees the idle worker, the other any fire() still waiting,
    // including one made by the outside thread.
    m_state->wake.notify_all();
    m_state->delivered.notify_all();
    if (m_state->stopPipe[1] >= 0) {
        const char stop = 's';
        while (::write(m_state->stopPipe[1], &stop, 1) < 0 && errno == EINTR) { }
    }
    // The threads are joined before the descriptors close and the state is deleted, because they
    // use both. A connected but silent sender can hold this up for kRequestWaitMs.
    if (m_state->outside.joinable())
        m_state->outside.join();
    if (m_state->worker.joinable())
        m_state->worker.join();
    closeFd(m_state->listener);
    closeFd(m_state->stopPipe[0]);
    closeFd(m_state->stopPipe[1]);
    delete m_state;
}

PowerEventSource& PowerEventSource::instance()
{
    static PowerEventSource source;
    return source;
}

void PowerEventSource::subscribe(Callback callback, void* context)
{
    std::lock_guard lock(m_state->mutex);
    m_state->subscribers.push_back({ std::move(callback), context });
}

int PowerEventSource::subscriberCount() const
{
    std::lock_guard lock(m_state->mutex);
    return static_cast<int>(m_state->subscribers.size());
}

void PowerEventSource::fire(unsigned long type)
{
    std::unique_lock lock(m_state->mutex);
    m_state->queue.push_back(type);
    const unsigned long long ticket = ++m_state->raised;
    m_state->wake.notify_all();
    // The single worker takes events in queue order, so the count of finished ones identifies
    // them: with tickets 1 and 2 waiting, done == 1 releases only the first.
    m_state->delivered.wait(lock, [&] { return m_state->done >= ticket || m_state->stopping; });
}

void PowerEventSource::resetForTesting()
{
    // Only the subscribers go; the threads, queue and counters carry on.
    std::lock_guard lock(m_state->mutex);
    m_state->subscribers.clear();
}

bool PowerEventSource::listenForOutsideEvents()
{
    std::lock_guard lock(m_state->mutex);
    // A running listener makes a repeated call succeed without opening anything.
    if (m_state->outside.joinable())
        return true;
    if (m_state->stopping)
        return false;
    sockaddr_un address;
    const socklen_t length = channelAddress(address);
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return false;
    // Binding fails while another socket holds the name, so one listener at most serves a system
    // root.
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), length) != 0
        || ::listen(listener, 4) != 0) {
        closeFd(listener);
        return false;
    }
    if (::pipe2(m_state->stopPipe, O_CLOEXEC) != 0) {
        closeFd(listener);
        return false;
    }
    // The fields are set before the thread starts, as serve() reads them without the mutex.
    // Senders connecting in between wait in the socket's backlog.
    m_state->listener = listener;
    m_state->outside = std::thread([this] { m_state->serve(*this); });
    return true;
}

std::string PowerEventSource::channelName()
{
    std::error_code ec;
    std::filesystem::path root = std::filesystem::absolute(systemRoot(), ec);
    // Resolving links and relative parts gives different spellings of one root the same hash, and
    // so the same channel.
    root = std::filesystem::weakly_canonical(root, ec).lexically_normal();
    // FNV-1a over the root's text: short and the same in every program that names the channel.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : root.string()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[48];
    // The 15-character prefix and 16 hex digits make 31 characters, which fit the buffer and a
    // socket path.
    std::snprintf(name, sizeof name, "tunemark-power-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

PowerEventSent sendPowerEvent(unsigned long type, std::chrono::milliseconds bound)
{
    const std::string word = powerEventWord(type);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return PowerEventSent::NoListener;
    sockaddr_un address;
    const socklen_t length = channelAddress(address);
    // A type without a word is reported as NoListener too, and nothing is sent.
    if (word.empty() || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        closeFd(fd);
        return PowerEventSent::NoListener;
    }
    // NoAnswer leaves open whether the event was delivered: the word may have arrived and only the
    // reply been late.
    PowerEventSent result = PowerEventSent::NoAnswer;
    const auto count = bound.count();
    // The bound is clamped to what an int holds: 3000000000 ms becomes 2147483647. Zero still
    // sends the word but does not wait for the reply.
    const int timeoutMs = count > 0x7fffffff ? 0x7fffffff : static_cast<int>(count);
    if (writeAll(fd, word + "\n")) {
        const std::optional<std::string> answer = readLine(fd, timeoutMs);
        if (answer && *answer + "\n" == kDelivered)
            result = PowerEventSent::Delivered;
    }
    closeFd(fd);
    return result;
}

std::string powerEventWord(unsigned long type)
{
    if (type == PowerEventSource::kSuspend)
        return "suspend";
    if (type == PowerEventSource::kResume)
        return "resume";
    return {};
}

// Inverse of powerEventWord(); the match is exact, so "Suspend" gives 0.
unsigned long powerEventOfWord(const std::string& word)
{
    if (word == "suspend")
        return PowerEventSource::kSuspend;
    if (word == "resume")
        return PowerEventSource::kResume;
    return 0;
}

} // namespace plat
