#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

namespace {
std::string prefixOf(const fs::path& target, const std::string& tag)
{
    return "." + target.filename().string() + tag + "-";
}

// A writer runs while its process does; another user's process that we may not signal runs too.
bool isRunning(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// The process ID in "<pid>-<unique>", or 0 for a name without one.
pid_t writerOf(const std::string& rest)
{
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9)
        return 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return 0;
    }
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}
} // namespace

int createTemporary(const fs::path& target, const std::string& tag, fs::path& path)
{
    std::string pattern
        = (target.parent_path() / (prefixOf(target, tag) + std::to_string(::getpid()) + "-XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        path = pattern;
    return fd;
}

void removeStaleTemporaries(const fs::path& target, const std::string& tag)
{
    const std::string prefix = prefixOf(target, tag);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code statusError;
        if (!fs::is_regular_file(it->symlink_status(statusError)))
            continue;
        const pid_t writer = writerOf(name.substr(prefix.size()));
        if (writer == 0 || !isRunning(writer))
            fs::remove(it->path(), statusError);
    }
}

bool replaceFile(const fs::path& file, std::string_view bytes, unsigned mode)
{
    fs::path temporary;
    const int fd = createTemporary(file, ".tmp", temporary);
    if (fd < 0)
        return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ok = ok && ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    removeStaleTemporaries(file, ".tmp");
    return true;
}

} // namespace plat
