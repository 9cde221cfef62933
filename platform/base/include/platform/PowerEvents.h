#pragma once

#include <chrono>
#include <functional>
#include <string>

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

    // Takes events from outside the process as well: listens on the simulated PC's power channel, raises
    // each event a sender names there as fire() does and answers the sender once it has been delivered, so
    // a person (the `power` tool) and a test can suspend and resume the program. The listener waits
    // without a timer. The first call starts it; later calls only report whether it runs. False when the
    // channel cannot be opened, e.g. because another program of this simulated PC holds it.
    bool listenForOutsideEvents();

    // Forget every subscription, so each test starts without the previous one's callbacks.
    void resetForTesting();

    // The simulated PC's power channel: a local socket name in the abstract namespace (no file is left
    // behind), derived from the system root, so each simulated PC has a channel of its own.
    static std::string channelName();

    PowerEventSource(const PowerEventSource&) = delete;
    PowerEventSource& operator=(const PowerEventSource&) = delete;

private:
    PowerEventSource();
    ~PowerEventSource();
    struct State;
    State* m_state;
};

// What a sender of an outside event learns.
enum class PowerEventSent {
    Delivered, // the program heard it and every subscriber has returned
    NoListener, // no program of this simulated PC listens
    NoAnswer, // the program heard it but did not answer within the bound
};

// Names the event on the simulated PC's power channel and waits, at most `bound`, until the listening
// program has delivered it.
PowerEventSent sendPowerEvent(unsigned long type, std::chrono::milliseconds bound);

// The words the channel carries: "suspend" and "resume"; empty for another event type.
std::string powerEventWord(unsigned long type);
// The event a word names; 0 for an unknown word.
unsigned long powerEventOfWord(const std::string& word);

} // namespace plat
