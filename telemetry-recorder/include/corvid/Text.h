#pragma once

#include <string>
#include <string_view>

// Text conversions of the recorder. Its wide strings hold UTF-16 code units, one per wchar_t, so
// comparisons and the JSON writer's \u escapes work unit by unit whatever the width of wchar_t.
namespace corvid {

// Copies a NUL-terminated UTF-16 string into units; a lone surrogate becomes U+FFFD so that every
// text the recorder stores can be written out and read back.
std::wstring unitsFromUtf16(const char16_t* text);

// UTF-16 units to UTF-8 (a lone surrogate becomes U+FFFD).
std::string utf8FromUnits(std::wstring_view units);

// UTF-8 bytes to code points, one per wchar_t; malformed sequences become U+FFFD.
std::wstring codePointsFromUtf8(std::string_view bytes);

// Code points (one per wchar_t) to UTF-16 units; units already split stay as they are.
std::wstring unitsFromCodePoints(std::wstring_view codePoints);

} // namespace corvid
