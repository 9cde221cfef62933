#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace plat {

// How reading a file came out.
enum class ReadStatus {
    Ok,
    Missing,
    Link, // a symbolic link stands in the file's place and links were refused
    NotRegular, // a folder, a FIFO, a device or a socket
    TooLarge,
    Unreadable, // there, but the system refused to open or read it
};

enum class Links { Follow, Refuse };

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes; // the whole file when Ok
    // What is wrong, to follow the file's name in a message ("is a FIFO, not a regular file").
    std::string problem;

    bool ok() const { return status == ReadStatus::Ok; }
};

inline constexpr std::uint64_t kAnySize = std::numeric_limits<std::uint64_t>::max();

// Reads a whole file without ever waiting on it. It is opened non-blocking, so a FIFO in its place does not
// wait for a writer; only a regular file is read, and a FIFO, a device or a folder is refused at once; a file
// larger than maxBytes is refused before anything is read (and one that grows past it while read, too).
// With Links::Refuse a symbolic link in the file's place is refused rather than followed.
FileRead readRegularFile(
    const std::filesystem::path& file, std::uint64_t maxBytes, Links links = Links::Follow);

// "4 MiB", "512 KiB" or "100 bytes", for messages about a size limit.
std::string sizeText(std::uint64_t bytes);

} // namespace plat
