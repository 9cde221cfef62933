#include "platform/StressLoad.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace fs = std::filesystem;

namespace plat {

namespace {

// Open-file-description locks: they belong to one open of the folder, not to the process, so a test that
// publishes a load and reads it back in one process sees what two processes see, and a reader's close never
// drops a run's locks.
struct flock lockOf(short type, long start, long length)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return lock;
}

int openFolder(const fs::path& root)
{
    return ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A lock some run holds somewhere in [start, end), or none.
std::optional<std::pair<long, long>> heldWithin(int fd, long start, long end)
{
    struct flock probe = lockOf(F_WRLCK, start, end - start);
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type == F_UNLCK)
        return std::nullopt;
    const long from = std::max(start, static_cast<long>(probe.l_start));
    const long to = probe.l_len == 0 ? end : std::min(end, static_cast<long>(probe.l_start + probe.l_len));
    return std::make_pair(from, to);
}

// Every byte of [start, end) some run holds: the probe names one lock at a time, in no particular order,
// so the ranges on both sides of it are probed again.
void collectHeld(int fd, long start, long end, std::vector<int>& cores)
{
    if (start >= end)
        return;
    const auto held = heldWithin(fd, start, end);
    if (!held)
        return;
    collectHeld(fd, start, held->first, cores);
    for (long core = held->first; core < held->second; ++core)
        cores.push_back(static_cast<int>(core));
    collectHeld(fd, held->second, end, cores);
}

} // namespace

PublishedStressLoad::PublishedStressLoad(const StressLoad& load, const fs::path& root)
{
    std::vector<int> cores;
    for (const int core : load.cores) {
        if (core >= 0 && core < kStressCoreBytes)
            cores.push_back(core);
    }
    std::sort(cores.begin(), cores.end());
    cores.erase(std::unique(cores.begin(), cores.end()), cores.end());
    if (cores.empty() || load.mode < 0 || load.mode > 2)
        return;
    const int fd = openFolder(root);
    if (fd < 0)
        return;
    bool locked = true;
    for (std::size_t i = 0; i < cores.size() && locked;) {
        std::size_t next = i + 1;
        while (next < cores.size() && cores[next] == cores[next - 1] + 1)
            ++next;
        struct flock range = lockOf(F_RDLCK, cores[i], static_cast<long>(cores[next - 1] - cores[i] + 1));
        locked = ::fcntl(fd, F_OFD_SETLK, &range) == 0;
        i = next;
    }
    struct flock mode = lockOf(F_RDLCK, kStressModeByte + load.mode, 1);
    if (!locked || ::fcntl(fd, F_OFD_SETLK, &mode) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

PublishedStressLoad::~PublishedStressLoad()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<StressLoad> readStressLoad(const fs::path& root)
{
    const int fd = openFolder(root);
    if (fd < 0)
        return std::nullopt;
    StressLoad load;
    collectHeld(fd, 0, kStressCoreBytes, load.cores);
    const auto mode = heldWithin(fd, kStressModeByte, kStressModeByte + 3);
    ::close(fd);
    if (load.cores.empty() || !mode)
        return std::nullopt;
    std::sort(load.cores.begin(), load.cores.end());
    load.cores.erase(std::unique(load.cores.begin(), load.cores.end()), load.cores.end());
    load.mode = static_cast<int>(mode->first - kStressModeByte);
    return load;
}

} // namespace plat
