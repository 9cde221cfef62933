#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Opens the folder `name` (relative to the folder open as `at`) without following a link: a folder that is
// a link, or is swapped for one meanwhile, leads to another place that is not ours to clean. Whatever is
// done in it goes through the descriptor. -1 when it is no folder.
int openFolder(int at, const char* name)
{
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Calls `visit(name)` for every entry of the folder open as `folder` but "." and "..". The descriptor stays
// the caller's.
template <typename Visit> void forEachEntry(int folder, Visit visit)
{
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            visit(name);
    }
    ::closedir(listing);
}

// Removes the stale temporaries in `folder` that `writerOfName` picks (it gives their writer, or nothing
// for a name to leave).
template <typename WriterOfName> void sweep(const fs::path& folder, WriterOfName writerOfName)
{
    const int fd = openFolder(AT_FDCWD, folder.c_str());
    if (fd < 0)
        return;
    forEachEntry(fd, [&](const std::string& name) {
        if (const std::optional<pid_t> writer = writerOfName(name))
            removeIfStale(fd, name.c_str(), *writer);
    });
    ::close(fd);
}

// Removes the folder `name` in the folder open as `parent`, with the files in it, when the process that made
// it (`maker`, 0 for a name without one) no longer runs. A folder named without its maker is known as a
// killed process's by what it holds: nothing but temporaries whose writers no longer run; an empty one
// tells nothing and stays. Only this user's folders are touched; a link in it goes as the link, and a folder
// in it keeps it.
void removeIfAbandoned(int parent, const std::string& name, pid_t maker)
{
    if (maker != 0 && isRunning(maker))
        return;
    const int fd = openFolder(parent, name.c_str());
    if (fd < 0)
        return;
    struct stat info { };
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        return;
    }
    std::vector<std::string> entries;
    bool abandoned = true;
    forEachEntry(fd, [&](const std::string& entry) {
        pid_t writer = 0;
        if (maker == 0 && !(parseTemporary(entry, writer) && writer != 0 && !isRunning(writer)))
            abandoned = false;
        entries.push_back(entry);
    });
    abandoned = abandoned && (maker != 0 || !entries.empty());
    if (abandoned) {
        for (const std::string& entry : entries)
            ::unlinkat(fd, entry.c_str(), 0);
    }
    ::close(fd);
    if (abandoned)
        ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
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

void removeAbandonedFolders(const fs::path& parent, const std::string& prefix)
{
    const std::string start = prefix + "-";
    const int fd = openFolder(AT_FDCWD, parent.c_str());
    if (fd < 0)
        return;
    forEachEntry(fd, [&](const std::string& name) {
        if (name.compare(0, start.size(), start) == 0)
            removeIfAbandoned(fd, name, writerOf(name.substr(start.size())));
    });
    ::close(fd);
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
