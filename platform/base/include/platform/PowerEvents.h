#pragma once

#include <functional>

namespace plat {

// Suspend and resume of the simulated PC. Like the operating system's notifications, every event is
// delivered on a thread of the source's own, never on the thread that raised it; fire() returns only after
// every subscriber has returned, because the machine goes to sleep the moment the last one does.
class PowerEventSource {
public:
    static constexpr unsigned long kSuspend = 4; // the machine is about to sleep
    static constexpr unsigned long kResume = 7; // the machine woke up from sleep

    using Callback = std::function<unsigned long(void* context, unsigned long type, void* setting)>;

    static PowerEventSource& instance();

    // Subscriptions last for the life of the process, as the system's do; subscribing twice delivers twice.
    void subscribe(Callback callback, void* context = nullptr);
    int subscriberCount() const;

    // Raise an event (tests, or a simulated lid close) and wait until it has been delivered.
    void fire(unsigned long type);

    // Forget every subscription, so each test starts without the previous one's callbacks.
    void resetForTesting();

    PowerEventSource(const PowerEventSource&) = delete;
    PowerEventSource& operator=(const PowerEventSource&) = delete;

private:
    PowerEventSource();
    ~PowerEventSource();
    struct State;
    State* m_state;
};

} // namespace plat
