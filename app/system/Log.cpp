#include "Log.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex g_sinkMutex;
Log::Sink g_sink;
// Lets write() return without taking the lock in the shipped program, where no sink is ever attached.
std::atomic<bool> g_hasSink { false };
} // namespace

void Log::write(const QString& text)
{
    if (!g_hasSink.load(std::memory_order_acquire))
        return;
    Log::Sink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
    }
    // Called outside the lock, so a sink may itself log or replace the sink.
    if (sink)
        sink(text);
}

bool Log::hasSink()
{
    return g_hasSink.load(std::memory_order_acquire);
}

Log::Sink Log::setSink(Sink sink)
{
    std::lock_guard lock(g_sinkMutex);
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    g_hasSink.store(static_cast<bool>(g_sink), std::memory_order_release);
    return previous;
}
