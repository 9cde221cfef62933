#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The version record the build embeds in every program and shared library (cmake/Version.cmake,
// tm_stamp_version): an 8-byte magic value followed by four 16-bit little-endian numbers.
namespace plat {

using FileVersion = std::array<std::uint16_t, 4>;

// The four numbers of the first version record in the file; nullopt when the file cannot be read or holds
// none.
std::optional<FileVersion> readFileVersion(const std::filesystem::path& file);

// The 16 bytes of a record, for tests that build files with a version of their choosing.
std::string versionRecordBytes(const FileVersion& version);

} // namespace plat
