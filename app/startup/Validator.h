#pragma once

#include <QList>
#include <QObject>

#include <atomic>
#include <functional>

class CorvidHandler;
class ModelBaseHandler;

// Before any page model exists: may and can the program touch the hardware? Runs the start-up checks in
// order and throws the first failure as the error pair; later tells which handlers can serve the machine.
class Validator : public QObject {
    Q_OBJECT
public:
    enum Status {
        PlainStart = 0,
        HandlerWarning = 2, // at least one handler is usable only with a warning
        PendingTodo = 3, // a partly applied profile waits in the to-do file
    };

    struct Collaborators {
        std::function<CorvidHandler*()> telemetry;
        // Makes the shared accessor and initialises the hardware library: 0 on success; failures arrive
        // as the error pair (107, 110).
        std::function<int()> initialiseHardware;
        // Subscribes to suspend and resume once the hardware is usable.
        std::function<void()> registerPowerNotification;

        // The program's own: the telemetry handler, the shared accessor, the system notification.
        static Collaborators program();
    };

    explicit Validator(Collaborators collaborators, QObject* parent = nullptr);

    // The program's validator, made on first use and never freed.
    static Validator* instance();

    // 1 when the processor is supported (after subscribing to power notifications), 0 otherwise; throws
    // the error pair for a failed check.
    int validate();

    int getStatus() const { return m_status; }
    void setStatus(const int& status) { m_status = status; }

    // Asks each handler for its status: 0 keeps it, 1 keeps it with a warning (status 2), anything else
    // takes it out of the list. A dropped handler is left alive but unused: it is a singleton whose
    // instance may still be reached, so deleting it would leave a dangling pointer behind. True when at
    // least one handler was kept.
    bool validateHandlers(QList<ModelBaseHandler*>& handlers);

    // Whether the hardware may be touched at all; written once, by validate().
    static bool isProcessorSupported();
    static void resetProcessorSupportedForTesting();

private:
    Collaborators m_c;
    int m_status = PlainStart;
    static std::atomic<bool> s_processorSupported;
};
