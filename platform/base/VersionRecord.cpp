#include "platform/VersionRecord.h"

#include "platform/RegularFile.h"
#include "platform/SimulatedPc.h"

#include <algorithm>

namespace plat {

namespace {
// The magic value, kept scrambled so that the reader's own binary does not contain it and is not mistaken
// for a stamped one.
constexpr std::array<unsigned char, 8> kScrambledMagic { 0x25, 0x0e, 0x17, 0x0c, 0x1f, 0x08, 0x09, 0x5b };
constexpr unsigned char kScramble = 0x5a;

std::string magic()
{
    std::string bytes;
    for (unsigned char c : kScrambledMagic)
        bytes += char(c ^ kScramble);
    return bytes;
}
} // namespace

std::optional<FileVersion> readFileVersion(const std::filesystem::path& file)
{
    const auto bytes = readWholeFile(file, kAnySize); // a program of any size
    if (!bytes)
        return std::nullopt;
    const std::string key = magic();
    const std::size_t at = bytes->find(key);
    if (at == std::string::npos || at + key.size() + 8 > bytes->size())
        return std::nullopt;
    FileVersion version {};
    const auto* numbers = reinterpret_cast<const unsigned char*>(bytes->data() + at + key.size());
    for (std::size_t i = 0; i < version.size(); ++i)
        version[i] = std::uint16_t(numbers[2 * i] | (numbers[2 * i + 1] << 8));
    return version;
}

std::string versionRecordBytes(const FileVersion& version)
{
    std::string bytes = magic();
    for (std::uint16_t number : version) {
        bytes += char(number & 0xFF);
        bytes += char(number >> 8);
    }
    return bytes;
}

} // namespace plat
