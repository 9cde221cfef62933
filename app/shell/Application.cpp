#include "Application.h"

#include "Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
int g_wakeFd = -1;
std::atomic<bool> g_quitRequested { false };

bool endsTheLoop(int signalNumber)
{
    return signalNumber == SIGINT || signalNumber == SIGTERM;
}

constexpr int kMostFrames = 64;

// Writes the faulting thread's name and the stack it faulted on to standard error, one frame a line (the
// module and the offset in it, which the same build's binary resolves to a function), so a fault seen once
// can be looked into without reproducing it. Allocates nothing: the unwinder was loaded at installation.
void writeFaultStack()
{
    char name[17] = {};
    ::prctl(PR_GET_NAME, name, 0, 0, 0);
    char line[48] = "Thread: ";
    std::size_t length = std::strlen(line);
    for (const char* at = name; *at && length < sizeof(line) - 1; ++at)
        line[length++] = *at;
    line[length++] = '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, length);
    void* frames[kMostFrames];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, kMostFrames), STDERR_FILENO);
}
} // namespace

int Application::signalText(int signalNumber, char* buffer, int capacity)
{
    const char* fixed = nullptr;
    switch (signalNumber) {
    case SIGINT:
        fixed = "SEGINT Received!!!";
        break;
    case SIGSEGV:
        fixed = "SIGSEGV Received!!!";
        break;
    case SIGABRT:
        fixed = "SIGABRT Received!!!";
        break;
    default:
        break;
    }
    char text[48];
    int length = 0;
    auto put = [&](const char* part) {
        while (*part && length < int(sizeof(text)))
            text[length++] = *part++;
    };
    if (fixed) {
        put(fixed);
    } else {
        put("SIGNAL(");
        char digits[12];
        int count = 0;
        unsigned value = signalNumber < 0 ? 0u - unsigned(signalNumber) : unsigned(signalNumber);
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value && count < int(sizeof(digits)));
        if (signalNumber < 0)
            put("-");
        while (count > 0 && length < int(sizeof(text)))
            text[length++] = digits[--count];
        put(") Received!!!");
    }
    const int copied = length < capacity ? length : capacity;
    std::memcpy(buffer, text, std::size_t(copied));
    return copied;
}

void Application::onSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (endsTheLoop(signalNumber)) {
        g_quitRequested.store(true);
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        if (g_wakeFd >= 0) [[maybe_unused]]
            const ssize_t written = ::write(g_wakeFd, &byte, 1);
        errno = savedErrno;
        return;
    }
    // A fault: the process cannot go on. Say so, then end by the same signal with its default action.
    char text[64];
    int length = signalText(signalNumber, text, int(sizeof(text)) - 1);
    text[length++] = '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::size_t(length));
    writeFaultStack();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    errno = savedErrno;
}

bool Application::quitRequested()
{
    return g_quitRequested.load();
}

Application::Application(int readFd, QObject* parent)
    : QObject(parent)
    , m_notifier(new QSocketNotifier(readFd, QSocketNotifier::Read, this))
    , m_readFd(readFd)
{
    connect(m_notifier, &QSocketNotifier::activated, this, &Application::drain);
}

void Application::drain()
{
    unsigned char byte = 0;
    while (::read(m_readFd, &byte, 1) == 1) {
        char text[48];
        const int length = signalText(byte, text, int(sizeof(text)));
        Log::write(QString::fromLatin1(text, length));
    }
    QCoreApplication::exit(0);
}

void Application::installSignalHandlers()
{
    int fds[2];
    if (g_wakeFd < 0 && ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        new Application(fds[0], QCoreApplication::instance());
        g_wakeFd = fds[1];
    }
    // The first unwind loads the unwinder, which a fault handler cannot do safely: done here, once.
    void* frame = nullptr;
    ::backtrace(&frame, 1);
    struct sigaction action { };
    action.sa_handler = &Application::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : { SIGINT, SIGILL, SIGFPE, SIGSEGV, SIGTERM, SIGABRT })
        ::sigaction(signalNumber, &action, nullptr);
}
