#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace tqi {

// CRC-32 (reflected polynomial 0xEDB88320, initial value and final complement all ones) of everything that
// remains in the stream, read in blocks of 1024 bytes.
std::uint32_t computeCrc32(std::istream& in);
// The checksum text the installer description carries: lower-case hexadecimal without leading zeros.
std::string crc32Text(std::uint32_t crc);

} // namespace tqi
