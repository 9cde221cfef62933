// A stand-in for the stress library, for tests of the Stress program: it records every call's arguments
// as a line in the file TM_STUB_CALLS names, waits TM_STUB_DELAY_MS milliseconds (default 0) so a caller
// can watch a run in progress, then, when TM_STUB_HOLD names a file, until that file exists (so a test ends
// the run when it chooses), and returns the number in TM_STUB_RESULT (default 0).
#include "krovcst/krovcst.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Returns once the file exists, told by the system each time a file appears in its folder; at once when the
// folder cannot be watched, so a broken set-up fails its test instead of hanging it.
void waitForFile(const std::filesystem::path& file)
{
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0)
        return;
    // Watched before the first look, so a file made in between is still told.
    if (::inotify_add_watch(watch, file.parent_path().c_str(), IN_CREATE | IN_MOVED_TO) >= 0) {
        alignas(inotify_event) char events[4096];
        while (!std::filesystem::exists(file)) {
            if (::read(watch, events, sizeof events) < 0 && errno != EINTR)
                break;
        }
    }
    ::close(watch);
}

} // namespace

extern "C" {

const char* krovcst_version(void)
{
    return "9.8.7-stub";
}

int32_t krovcst_run(int32_t firstCore, int32_t lastCore, int32_t seconds, int32_t mode, int32_t logLevel)
{
    if (const char* path = std::getenv("TM_STUB_CALLS"); path && *path) {
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%d %d %d %d %d\n", int(firstCore), int(lastCore), int(seconds), int(mode),
                int(logLevel));
            std::fclose(file);
        }
    }
    if (const char* delay = std::getenv("TM_STUB_DELAY_MS"); delay && *delay)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
    if (const char* hold = std::getenv("TM_STUB_HOLD"); hold && *hold)
        waitForFile(hold);
    const char* result = std::getenv("TM_STUB_RESULT");
    return result ? int32_t(std::atoi(result)) : 0;
}
}
