#pragma once

#include <chrono>

namespace tmtest {

// How long a test waits for an event of a child process, a run or another thread (a start, an end, a line
// of output, a file) before it calls itself broken. A test waits for the event, never for a time: this bound
// only keeps a broken test from hanging, so it is generous for a machine loaded many times over its cores.
// It stays below the time-out ctest and Qt Test give a test (300 s).
inline constexpr std::chrono::seconds kEventBound { 240 };
inline constexpr int kEventBoundMs = int(std::chrono::milliseconds(kEventBound).count());

} // namespace tmtest
