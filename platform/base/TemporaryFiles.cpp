#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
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

// Removes, in the folder open as `folder`, a temporary whose writer no longer runs (0: a name of the older
// naming, without a writer); a link or a folder of such a name is no temporary and stays.
void removeIfStale(int folder, const char* name, pid_t writer)
{
    struct stat info { };
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
        && (writer == 0 || !isRunning(writer)))
        ::unlinkat(folder, name, 0);
}

// Removes the stale temporaries in `folder` that `writerOfName` picks (it gives their writer, or nothing
// for a name to leave). The folder is opened without following a link and swept through that descriptor:
// a folder that is a link, or is swapped for one meanwhile, leads to another place that is not ours to
// clean.
template <typename WriterOfName> void sweep(const fs::path& folder, WriterOfName writerOfName)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (const std::optional<pid_t> writer = writerOfName(std::string(entry->d_name)))
            removeIfStale(fd, entry->d_name, *writer);
    }
    ::closedir(listing);
}
} // namespace

bool isTemporaryName(const std::string& name)
{
    pid_t writer = 0;
    return parseTemporary(name, writer);
}

void removeStaleTemporariesIn(const fs::path& folder)
{
    sweep(folder, [](const std::string& name) -> std::optional<pid_t> {
        pid_t writer = 0;
        if (parseTemporary(name, writer) && writer != 0)
            return writer;
        return std::nullopt;
    });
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
    sweep(folder, [&prefix](const std::string& name) -> std::optional<pid_t> {
        if (name.compare(0, prefix.size(), prefix) == 0)
            return writerOf(name.substr(prefix.size()));
        return std::nullopt;
    });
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
