#pragma once

#include <QString>

#include <functional>

// The program's one log sink. Every diagnostic text goes here; the shipped program attaches no sink, so
// nothing is written anywhere. Tests attach a sink to read the lines.
class Log {
public:
    using Sink = std::function<void(const QString&)>;

    // Hands the text to the attached sink, if any; otherwise does nothing. Safe from any thread.
    static void write(const QString& text);

    // Whether a sink is attached: callers skip building a text that write() would drop.
    static bool hasSink();

    // Attaches a sink (an empty one detaches) and returns the one it replaces.
    static Sink setSink(Sink sink);

    // Attaches a sink for its lifetime and restores the previous one afterwards.
    class ScopedSink {
    public:
        explicit ScopedSink(Sink sink)
            : m_previous(Log::setSink(std::move(sink)))
        {
        }
        ~ScopedSink() { Log::setSink(std::move(m_previous)); }
        ScopedSink(const ScopedSink&) = delete;
        ScopedSink& operator=(const ScopedSink&) = delete;

    private:
        Sink m_previous;
    };
};
