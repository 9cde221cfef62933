/*
 * Converts text between UTF-16, UTF-8 and code points. UTF-16 units and whole code points both
 * travel in std::wstring, so the type does not tell which form a string holds. Text from the C
 * exports enters as units and leaves as UTF-8 for paths and CSV lines, while JSON read from disk
 * is decoded to code points for the parser and split back into units afterwards. Malformed input
 * does not fail a conversion: U+FFFD takes its place and the rest is still converted.
 */
#include "corvid/Text.h"

namespace corvid {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t cp)
{
    // Surrogates have no UTF-8 form of their own, so one that arrives here unpaired is replaced,
    // like a value past the Unicode range.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives 0xC3 0xA9: the top bits (3) go into the lead byte, the low six (0x29) into
        // the continuation byte.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUnits(std::wstring& out, char32_t cp)
{
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
        // U+1F600 leaves 0xF600, whose upper ten bits (0x3D) give 0xD83D and lower ten (0x200)
        // give 0xDE00.
        cp -= 0x10000;
        out += static_cast<wchar_t>(0xD800 | (cp >> 10));
        out += static_cast<wchar_t>(0xDC00 | (cp & 0x3FF));
    } else if (cp > 0x10FFFF) {
        out += static_cast<wchar_t>(kReplacement);
    } else {
        out += static_cast<wchar_t>(cp);
    }
}
} // namespace

std::wstring unitsFromUtf16(const char16_t* text)
{
    std::wstring out;
    if (!text)
        return out;
    for (const char16_t* p = text; *p; ++p) {
        const char32_t unit = *p;
        // Reading p[1] stays within the string: *p is not the terminator, so p[1] is at worst the
        // terminator, which is no low surrogate.
        if (isHighSurrogate(unit) && isLowSurrogate(p[1])) {
            out += static_cast<wchar_t>(unit);
            out += static_cast<wchar_t>(*++p);
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            out += static_cast<wchar_t>(kReplacement);
        } else {
            out += static_cast<wchar_t>(unit);
        }
    }
    return out;
}

std::string utf8FromUnits(std::wstring_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<char32_t>(units[i]);
        if (isHighSurrogate(unit) && i + 1 < units.size()
            && isLowSurrogate(static_cast<char32_t>(units[i + 1]))) {
            const auto low = static_cast<char32_t>(units[++i]);
            // Reverses the split in appendUnits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::wstring codePointsFromUtf8(std::string_view bytes)
{
    std::wstring out;
    // Each step consumes at least one byte and adds one character, so this is enough for the whole
    // result.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this sequence length; a lower one is an overlong
        // form. 0xC0 0xAF decodes to 0x2F, below 0x80, and becomes U+FFFD instead of a slash.
        char32_t minimum = 0;
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out += static_cast<wchar_t>(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool good = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= bytes.size() || (static_cast<unsigned char>(bytes[j]) & 0xC0) != 0x80) {
                good = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(bytes[j]) & 0x3F);
        }
        if (!good) {
            // Resynchronise at the first byte that does not continue the sequence.
            out += static_cast<wchar_t>(kReplacement);
            // For 0xE2 0x82 0x41, `j` stops at 0x41, so the broken start yields one U+FFFD and the
            // "A" survives.
            i = j;
            continue;
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = kReplacement;
        out += static_cast<wchar_t>(cp);
        i = j;
    }
    return out;
}

std::wstring unitsFromCodePoints(std::wstring_view codePoints)
{
    std::wstring out;
    out.reserve(codePoints.size());
    for (wchar_t c : codePoints)
        appendUnits(out, static_cast<char32_t>(c));
    return out;
}

} // namespace corvid
