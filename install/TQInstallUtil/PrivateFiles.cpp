/*
 * Makes and removes folders that only the current user can enter, and copies files into them
 * through open descriptors. A caller makes a folder, copies or downloads into it, uses the content
 * and removes the folder. Errors come back as an empty path or false, and removal ignores them.
 */
#include "PrivateFiles.h"

#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tqi {

fs::path makePrivateFolder(const fs::path& parent, const std::string& prefix)
{
    std::error_code ec;
    // An error here needs no test of its own: without the parent, mkdtemp fails too.
    fs::create_directories(parent, ec);
    // mkdtemp overwrites the six X in place, so the string ends up as the real name, such as
    // "tqi-description-4321-" and six characters for process 4321.
    std::string pattern = (parent / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

void removePrivateFolder(const fs::path& folder)
{
    std::error_code ec;
    if (!folder.empty())
        fs::remove_all(folder, ec);
}

void removeAbandonedPrivateFolders(const fs::path& temp)
{
    for (const char* prefix : { kDescriptionFolder, kLibraryFolder })
        plat::removeAbandonedFolders(temp, prefix);
}

// A failed copy leaves its partial file behind, so the caller has to remove it or the folder
// around it. Mode 0700 keeps the copy executable for its owner.
bool copyInto(int from, const fs::path& to)
{
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (out < 0)
        return false;
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof(buffer));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // write may take less than it was given: of 65536 bytes with 40000 written, the next round
        // offers the remaining 25536.
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t n = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ok = false;
            else
                done += n;
        }
        if (!ok)
            break;
    }
    ok = ok && ::fsync(out) == 0;
    // close stands first so that it runs even when the copy has already failed; its own error also
    // counts as a failure.
    return (::close(out) == 0) && ok;
}

bool copyRegularFile(const fs::path& from, const fs::path& to)
{
    // Non-blocking, so a FIFO put in the file's place cannot hold the open; it is refused just after.
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info { };
    const bool copied = ::fstat(in, &info) == 0 && S_ISREG(info.st_mode) && copyInto(in, to);
    ::close(in);
    return copied;
}

} // namespace tqi
