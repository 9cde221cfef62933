// Linked into every test of a sanitizer build. A thread that a test framework ends just before the process
// exits (Qt Test's watchdog) may still be releasing its own data when the leak check runs at exit, and that
// data would then count as lost. This exit handler is registered after the checker's own, so it runs first:
// it gives threads that are ending a moment to finish, and does not wait long for threads that go on.
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

int threadCount()
{
    int count = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
         it.increment(ec))
        ++count;
    return count;
}

void letEndingThreadsFinish()
{
    for (int i = 0; i < 25 && threadCount() > 1; ++i)
        ::usleep(2000);
}

const int registered = std::atexit(letEndingThreadsFinish);

} // namespace
