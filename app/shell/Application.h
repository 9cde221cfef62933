#pragma once

#include <QObject>

class QSocketNotifier;

// The program's answer to signals. Fault signals (SIGILL, SIGFPE, SIGSEGV, SIGABRT) write their text to
// standard error, followed by the name of the thread they hit and its stack, and end the process by the same
// signal, as it would have ended without a handler. SIGINT and SIGTERM end the event loop with 0 on the GUI
// thread, so the usage session closes as after a normal exit.
class Application : public QObject {
    Q_OBJECT
public:
    // Installs the handlers for SIGINT, SIGILL, SIGFPE, SIGSEGV, SIGTERM and SIGABRT. Needs the
    // application object; call once, on the GUI thread.
    static void installSignalHandlers();
    // The handler itself: async-signal-safe.
    static void onSignal(int signalNumber);
    // "SEGINT Received!!!" (SIGINT), "SIGSEGV Received!!!", "SIGABRT Received!!!", "SIGNAL(<n>) Received!!!"
    // for the others; written into `buffer` without allocating. Returns the length.
    static int signalText(int signalNumber, char* buffer, int capacity);
    // A SIGINT or SIGTERM arrived: the event loop is to end (or not start) with 0.
    static bool quitRequested();

private:
    explicit Application(int readFd, QObject* parent);
    void drain();

    QSocketNotifier* m_notifier = nullptr;
    int m_readFd = -1;
};
