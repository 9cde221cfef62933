/*
 * Computes a table-driven CRC-32 of a stream and turns the result into hexadecimal text; the table
 * is built on first use and shared by later calls.
 */
#include "Crc32.h"

#include <array>
#include <sstream>

namespace tqi {

namespace {

const std::array<std::uint32_t, 256>& crcTable()
{
    // Entry i is byte i after eight shift steps: 0 stays 0, and 128 shifts down to 1, then becomes
    // 0xEDB88320.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

} // namespace

std::uint32_t computeCrc32(std::istream& in)
{
    const auto& table = crcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    char block[1024];
    while (in) {
        in.read(block, sizeof(block));
        // A short last block puts the stream in a failed state but still delivers bytes, so the
        // count decides.
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i)
            crc = table[(crc ^ static_cast<unsigned char>(block[i])) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string crc32Text(std::uint32_t crc)
{
    std::ostringstream out;
    out << std::hex << crc;
    return out.str();
}

} // namespace tqi
