#include "ValueCodec.h"

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Per input byte: the two shifted characters (the high nibble lands on an even position, the low one
// on an odd position) and their sum, so encoding is one table lookup per byte.
struct EncodeTable {
    std::array<char, 512> pairs {};
    std::array<std::uint8_t, 256> sums {};

    constexpr EncodeTable()
    {
        constexpr char digits[] = "0123456789abcdef";
        for (int b = 0; b < 256; ++b) {
            const char hi = static_cast<char>(digits[b >> 4] - 1);
            const char lo = static_cast<char>(digits[b & 0xF] + 1);
            pairs[2 * b] = hi;
            pairs[2 * b + 1] = lo;
            sums[b] = static_cast<std::uint8_t>(hi + lo);
        }
    }
};

constexpr EncodeTable kEncode;

// Unshifted hex digit values for even and odd positions; -1 for characters that are no hex digit
// once unshifted.
struct DecodeTable {
    std::array<std::int8_t, 256> even {};
    std::array<std::int8_t, 256> odd {};

    static constexpr int hexValue(int c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    constexpr DecodeTable()
    {
        for (int c = 0; c < 256; ++c) {
            even[c] = static_cast<std::int8_t>(hexValue((c + 1) & 0xFF));
            odd[c] = static_cast<std::int8_t>(hexValue((c - 1) & 0xFF));
        }
    }
};

constexpr DecodeTable kDecode;

// Per shifted character its contribution to the output byte: the high nibble for even positions, the
// low one for odd positions, or kDamaged when it is no hex digit once unshifted. Small enough to stay
// in the first-level cache, and without branches the loop keeps the processor busy.
constexpr std::uint16_t kDamaged = 0x100;

struct NibbleTable {
    std::array<std::uint16_t, 256> high {};
    std::array<std::uint16_t, 256> low {};

    constexpr NibbleTable()
    {
        for (int c = 0; c < 256; ++c) {
            high[c] = kDecode.even[c] < 0 ? kDamaged : static_cast<std::uint16_t>(kDecode.even[c] << 4);
            low[c] = kDecode.odd[c] < 0 ? kDamaged : static_cast<std::uint16_t>(kDecode.odd[c]);
        }
    }
};

constexpr NibbleTable kNibbles;

// A decimal 64-bit integer with an optional sign and nothing else; anything else reads as 0, the
// same as an absent checksum.
qint64 parseChecksum(QByteArrayView text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return 0;
    for (const char c : text) {
        if (!(c == '-' || c == '+' || (c >= '0' && c <= '9')))
            return 0;
    }
    return value;
}

// Hex digits back to bytes, skipping characters that are no hex digit. With an odd count of digits the
// first one stands alone as a low nibble, as QByteArray::fromHex pairs them from the end.
QByteArray unhex(QByteArrayView shifted)
{
    const qsizetype n = shifted.size();
    const auto* s = reinterpret_cast<const unsigned char*>(shifted.data());
    QByteArray bytes(n / 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    // Fast path: well-formed pairs, which is what every file we write holds.
    qsizetype i = 0;
    if (n % 2 == 0) {
        unsigned damaged = 0;
#if defined(__SSE2__)
        // Sixteen characters, eight bytes at a time; any damaged character sends the whole body down
        // the slow path below.
        const __m128i unshift = _mm_set1_epi16(static_cast<short>(0xFF01)); // even +1, odd -1
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= n && damaged == 0; i += 16) {
            const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i c = _mm_add_epi8(raw, unshift);
            const __m128i digit = _mm_sub_epi8(c, _mm_set1_epi8('0'));
            const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
            const __m128i isDigit = _mm_cmpeq_epi8(_mm_subs_epu8(digit, _mm_set1_epi8(9)), zero);
            const __m128i isLetter = _mm_cmpeq_epi8(_mm_subs_epu8(letter, _mm_set1_epi8(5)), zero);
            if (_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) != 0xFFFF) {
                damaged = kDamaged;
                break;
            }
            const __m128i value = _mm_or_si128(_mm_and_si128(isDigit, digit),
                _mm_andnot_si128(isDigit, _mm_add_epi8(letter, _mm_set1_epi8(10))));
            // Each 16-bit lane holds the high nibble in its low byte and the low nibble above it.
            const __m128i highNibble = _mm_slli_epi16(_mm_and_si128(value, _mm_set1_epi16(0x00FF)), 4);
            const __m128i lowNibble = _mm_srli_epi16(value, 8);
            const __m128i packed = _mm_packus_epi16(_mm_or_si128(highNibble, lowNibble), zero);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i / 2), packed);
        }
#endif
        for (; i < n && damaged == 0; i += 2) {
            const unsigned value = kNibbles.high[s[i]] | kNibbles.low[s[i + 1]];
            damaged |= value & kDamaged;
            out[i / 2] = static_cast<unsigned char>(value);
        }
        if ((damaged & kDamaged) == 0)
            return bytes;
    }
    // Slow path for damaged text: collect the digits that survive, then pair them from the end.
    QByteArray digits;
    digits.reserve(n);
    for (qsizetype k = 0; k < n; ++k) {
        const int v = (k % 2 == 0) ? kDecode.even[s[k]] : kDecode.odd[s[k]];
        if (v >= 0)
            digits.append(static_cast<char>(v));
    }
    const qsizetype count = (digits.size() + 1) / 2;
    QByteArray result(count, '\0');
    qsizetype d = digits.size() - 1;
    for (qsizetype r = count - 1; r >= 0; --r) {
        int value = digits[d--];
        if (d >= 0)
            value |= digits[d--] << 4;
        result[r] = static_cast<char>(value);
    }
    return result;
}

// The sum of the characters as signed bytes, so any non-ASCII byte counts negative.
qint64 signedByteSum(QByteArrayView text)
{
    const qsizetype n = text.size();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    qint64 sum = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    {
        // Flipping the top bit maps a signed byte c to c + 128, which the unsigned sums of sixteen
        // bytes at a time add up; the 128s come off at the end.
        const __m128i zero = _mm_setzero_si128();
        const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
        __m128i sums = zero;
        for (; i + 16 <= n; i += 16) {
            const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_xor_si128(raw, bias), zero));
        }
        sum = _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)) - 128 * qint64(i);
    }
#endif
    for (; i < n; ++i)
        sum += static_cast<signed char>(s[i]);
    return sum;
}

} // namespace

QByteArray ValueCodec::encode(const QString& text)
{
    return encodeUtf8(text.toUtf8());
}

QByteArray ValueCodec::encodeUtf8(QByteArrayView utf8)
{
    const qsizetype n = utf8.size();
    // One allocation for the digits, the line break and the longest checksum.
    QByteArray out;
    out.reserve(2 * n + 1 + 20);
    out.resize(2 * n);
    char* dst = out.data();
    const auto* src = reinterpret_cast<const unsigned char*>(utf8.data());
    // Every shifted character is below 128, so the signed 8-bit sum is the plain sum of the codes.
    qint64 sum = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    {
        // Sixteen bytes at a time: split into nibbles, make hex digits, shift them, interleave.
        const __m128i zero = _mm_setzero_si128();
        const __m128i nibbleMask = _mm_set1_epi8(0x0F);
        const __m128i nine = _mm_set1_epi8(9);
        const __m128i letterGap = _mm_set1_epi8('a' - '0' - 10);
        const __m128i highBase = _mm_set1_epi8('0' - 1);
        const __m128i lowBase = _mm_set1_epi8('0' + 1);
        __m128i sums = zero;
        for (; i + 16 <= n; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibbleMask);
            const __m128i low = _mm_and_si128(bytes, nibbleMask);
            const __m128i highChar = _mm_add_epi8(
                _mm_add_epi8(high, highBase), _mm_and_si128(_mm_cmpgt_epi8(high, nine), letterGap));
            const __m128i lowChar = _mm_add_epi8(
                _mm_add_epi8(low, lowBase), _mm_and_si128(_mm_cmpgt_epi8(low, nine), letterGap));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_unpacklo_epi8(highChar, lowChar));
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(dst + 2 * i + 16), _mm_unpackhi_epi8(highChar, lowChar));
            sums = _mm_add_epi64(
                sums, _mm_add_epi64(_mm_sad_epu8(highChar, zero), _mm_sad_epu8(lowChar, zero)));
        }
        sum = _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
#endif
    for (; i < n; ++i) {
        const unsigned b = src[i];
        dst[2 * i] = kEncode.pairs[2 * b];
        dst[2 * i + 1] = kEncode.pairs[2 * b + 1];
        sum += kEncode.sums[b];
    }
    out.append('\n');
    out.append(QByteArray::number(sum));
    return out;
}

bool ValueCodec::decode(const QByteArray& body, QString& out)
{
    const qsizetype newline = body.indexOf('\n');
    if (newline < 0 || body.indexOf('\n', newline + 1) >= 0)
        return false;
    const QByteArrayView shifted(body.constData(), newline);
    const QByteArrayView checksum(body.constData() + newline + 1, body.size() - newline - 1);

    const bool matches = parseChecksum(checksum) == signedByteSum(shifted);

    const QByteArray bytes = unhex(shifted);
    const qsizetype nul = bytes.indexOf('\0');
    out = QString::fromUtf8(nul < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes.constData(), nul));
    return matches;
}
