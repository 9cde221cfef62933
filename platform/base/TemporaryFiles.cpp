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

// Removes a temporary whose writer no longer runs (0: a name of the older naming, without a writer); a link
// or a folder of such a name is no temporary and stays.
void removeIfStale(const fs::directory_entry& entry, pid_t writer)
{
    std::error_code ec;
    if (fs::is_regular_file(entry.symlink_status(ec)) && (writer == 0 || !isRunning(writer)))
        fs::remove(entry.path(), ec);
}

constexpr const char* kTags[] = { ".tmp", ".part" };

// The writer named by a temporary's name, 0 when it names none; false when it is no temporary.
bool parseTemporary(const std::string& name, pid_t& writer)
{
    if (name.size() < 2 || name[0] != '.')
        return false;
    for (const char* tag : kTags) {
        const std::string marker = std::string(tag) + "-";
        const auto at = name.rfind(marker);
        // "." and at least one character of the target's name come first.
        if (at == std::string::npos || at < 2)
            continue;
        const std::string rest = name.substr(at + marker.size());
        if (rest.empty())
            continue;
        writer = writerOf(rest);
        return true;
    }
    return false;
}
} // namespace

bool isTemporaryName(const std::string& name)
{
    pid_t writer = 0;
    return parseTemporary(name, writer);
}

void removeStaleTemporariesIn(const fs::path& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        pid_t writer = 0;
        if (parseTemporary(it->path().filename().string(), writer) && writer != 0)
            removeIfStale(*it, writer);
    }
}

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
        if (name.compare(0, prefix.size(), prefix) == 0)
            removeIfStale(*it, writerOf(name.substr(prefix.size())));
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
