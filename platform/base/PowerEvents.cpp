#include "platform/PowerEvents.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace plat {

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
    unsigned long long raised = 0;
    unsigned long long done = 0;
    bool stopping = false;
    std::thread worker;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            const unsigned long type = queue.front();
            queue.pop_front();
            const std::vector<Subscriber> targets = subscribers;
            lock.unlock();
            for (const auto& target : targets)
                target.callback(target.context, type, nullptr);
            lock.lock();
            ++done;
            delivered.notify_all();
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
    m_state->wake.notify_all();
    if (m_state->worker.joinable())
        m_state->worker.join();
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
    m_state->delivered.wait(lock, [&] { return m_state->done >= ticket || m_state->stopping; });
}

void PowerEventSource::resetForTesting()
{
    std::lock_guard lock(m_state->mutex);
    m_state->subscribers.clear();
}

} // namespace plat
