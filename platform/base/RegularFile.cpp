/*
 * Reads a whole file into memory under a size limit, accepts regular files only, and reports a
 * refusal as a status with a short phrase. The file is opened first and then examined through its
 * descriptor, so the type check, the size check and the reading all concern the same file even
 * when the path is replaced meanwhile. The phrases start with a verb, so a caller can put the
 * file's name in front of them.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

namespace {
FileRead failed(ReadStatus status, std::string problem)
{
    FileRead result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

// The problem with a file that is no regular file, by its type.
std::string notRegular(mode_t mode)
{
    const char* kind = S_ISDIR(mode)     ? "a folder"
        : S_ISFIFO(mode)                 ? "a FIFO"
        : S_ISSOCK(mode)                 ? "a socket"
        : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                         : "no regular file";
    return std::string("is ") + kind + ", not a regular file";
}

std::string systemError(const char* what, int error)
{
    return std::string(what) + " (" + std::strerror(error) + ")";
}
} // namespace

std::string sizeText(std::uint64_t bytes)
{
    // Only exact multiples get the larger unit, so no size is rounded: 2048 gives "2 KiB", 1536
    // stays "1536 bytes", and 1572864 gives "1536 KiB".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FileRead readRegularFile(const fs::path& file, std::uint64_t maxBytes, Links links)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one, before fstat()
    // could refuse it. O_NOFOLLOW concerns the last path component only; links among the parent
    // folders are still followed.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        // Kept now because the lstat() below may overwrite errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return failed(ReadStatus::Missing, "is missing");
        struct stat info { };
        if (::lstat(file.c_str(), &info) == 0) {
            if (S_ISLNK(info.st_mode) && links == Links::Refuse)
                return failed(ReadStatus::Link, "is a symbolic link, not a regular file");
            // A socket cannot be opened at all.
            if (!S_ISLNK(info.st_mode) && !S_ISREG(info.st_mode))
                return failed(ReadStatus::NotRegular, notRegular(info.st_mode));
        }
        return failed(ReadStatus::Unreadable, systemError("cannot be opened", error));
    }

    FileRead result;
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        result = failed(ReadStatus::Unreadable, systemError("cannot be read", errno));
    else if (!S_ISREG(info.st_mode))
        result = failed(ReadStatus::NotRegular, notRegular(info.st_mode));
    else if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        result = failed(ReadStatus::TooLarge, "is larger than " + sizeText(maxBytes));
    if (!result.problem.empty()) {
        ::close(fd);
        return result;
    }

    result.status = ReadStatus::Ok;
    // The size is only a hint for the allocation; the loop reads until the end of the file,
    // whatever was measured.
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result = failed(ReadStatus::Unreadable, systemError("cannot be read", errno));
            break;
        }
        // The file may have grown since it was measured.
        if (static_cast<std::uint64_t>(got) > maxBytes - result.bytes.size()) {
            result = failed(ReadStatus::TooLarge, "is larger than " + sizeText(maxBytes));
            break;
        }
        // What is held never exceeds maxBytes, so the subtraction in the check above cannot wrap.
        // With a limit of 100 and 90 bytes held, 10 more are accepted and 11 are refused.
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return result;
}

} // namespace plat
