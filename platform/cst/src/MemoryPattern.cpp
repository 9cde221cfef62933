/*
 * Fills a buffer with words that can be computed from their position and reads them back to find
 * bits that changed. A kernel pairs a writer with a verifier for one instruction set, and the best
 * one is picked at run time from what the processor supports. The pass number selects the pattern,
 * which must be the same for the write and the verify that follows it. The rest provides the
 * memory: how much to test, judged from what the system reports as available, and a mapping backed
 * by huge pages where possible.
 */
#include "MemoryPattern.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/mman.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace cst {

namespace {

// The words from `from` on, one at a time: the tails of the vector variants and the plain variant.
void writeScalarFrom(std::uint64_t* words, std::size_t from, std::size_t count, std::uint64_t pattern)
{
    // Mixing in the index makes neighbouring words differ, so data that lands at a wrong position
    // shows up too, not just flipped bits. Word 3 under the pattern 0x5555555555555555 holds
    // 0x5555555555555556.
    for (std::size_t i = from; i < count; ++i)
        words[i] = std::uint64_t(i) ^ pattern;
}

// Zero when every word from `from` on holds its pattern.
std::uint64_t diffScalarFrom(
    const std::uint64_t* words, std::size_t from, std::size_t count, std::uint64_t pattern)
{
    // Differences are gathered with OR, so a wrong bit once seen cannot be cancelled by a later
    // word, and the loop needs no branch per word.
    std::uint64_t diff = 0;
    for (std::size_t i = from; i < count; ++i)
        diff |= words[i] ^ (std::uint64_t(i) ^ pattern);
    return diff;
}

bool verifyScalar(const std::uint64_t* words, std::size_t count, std::uint64_t pattern)
{
    return diffScalarFrom(words, 0, count, pattern) == 0;
}

// The unnamed flag is the streaming choice of the vector writers; plain word stores ignore it, and
// the parameter is there to fit the common signature.
void writeScalar(std::uint64_t* words, std::size_t count, std::uint64_t pattern, bool)
{
    writeScalarFrom(words, 0, count, pattern);
}

// The vector variants keep a register of word indices and add the vector width to it each step. Tails
// shorter than a vector, and buffers off the vector alignment, are done one word at a time; buffers come
// page-aligned from MemoryBuffer. Each variant is compiled for its own instruction set, chosen at run time.
#define CST_PATTERN_BODY(WIDTH, VEC, SET1, INDICES)                                                          \
    const std::size_t body                                                                                   \
        = reinterpret_cast<std::uintptr_t>(words) % sizeof(VEC) == 0 ? count / WIDTH * WIDTH : 0;            \
    const VEC step = SET1(WIDTH);                                                                            \
    const VEC mask = SET1(std::int64_t(pattern));                                                            \
    VEC index = INDICES;

// Streaming stores go around the caches and are weakly ordered, so the fence has to come before
// anything relies on the data being written. With a width of 8 and 13 words, the vector loop
// writes words 0 to 7 and the scalar tail 8 to 12; off alignment the vector part is empty and the
// tail does everything.
#define CST_PATTERN_WRITE(WIDTH, VEC, SET1, INDICES, XOR, ADD, STORE, STREAM)                                \
    CST_PATTERN_BODY(WIDTH, VEC, SET1, INDICES)                                                              \
    if (streaming) {                                                                                         \
        for (std::size_t i = 0; i < body; i += WIDTH) {                                                      \
            STREAM(reinterpret_cast<VEC*>(words + i), XOR(index, mask));                                     \
            index = ADD(index, step);                                                                        \
        }                                                                                                    \
        _mm_sfence();                                                                                        \
    } else {                                                                                                 \
        for (std::size_t i = 0; i < body; i += WIDTH) {                                                      \
            STORE(reinterpret_cast<VEC*>(words + i), XOR(index, mask));                                      \
            index = ADD(index, step);                                                                        \
        }                                                                                                    \
    }                                                                                                        \
    writeScalarFrom(words, body, count, pattern);

// Leaves `diff` (a vector) and `tail` (a word) zero when every word holds its pattern.
#define CST_PATTERN_VERIFY(WIDTH, VEC, SET1, INDICES, XOR, ADD, OR, LOAD, ZERO)                              \
    CST_PATTERN_BODY(WIDTH, VEC, SET1, INDICES)                                                              \
    VEC diff = ZERO();                                                                                       \
    for (std::size_t i = 0; i < body; i += WIDTH) {                                                          \
        const VEC value = LOAD(reinterpret_cast<const VEC*>(words + i));                                     \
        diff = OR(diff, XOR(value, XOR(index, mask)));                                                       \
        index = ADD(index, step);                                                                            \
    }                                                                                                        \
    const std::uint64_t tail = diffScalarFrom(words, body, count, pattern);

#if defined(__x86_64__)
__attribute__((target("avx512f"))) void writeAvx512(
    std::uint64_t* words, std::size_t count, std::uint64_t pattern, bool streaming)
{
    CST_PATTERN_WRITE(8, __m512i, _mm512_set1_epi64, _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0),
        _mm512_xor_si512, _mm512_add_epi64, _mm512_store_si512, _mm512_stream_si512)
}

// The mask has one bit for each 64-bit lane of the difference that is not zero, so it must be 0,
// as must the scalar tail.
__attribute__((target("avx512f"))) bool verifyAvx512(
    const std::uint64_t* words, std::size_t count, std::uint64_t pattern)
{
    CST_PATTERN_VERIFY(8, __m512i, _mm512_set1_epi64, _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0),
        _mm512_xor_si512, _mm512_add_epi64, _mm512_or_si512, _mm512_load_si512, _mm512_setzero_si512)
    return _mm512_test_epi64_mask(diff, diff) == 0 && tail == 0;
}

__attribute__((target("avx2"))) void writeAvx2(
    std::uint64_t* words, std::size_t count, std::uint64_t pattern, bool streaming)
{
    CST_PATTERN_WRITE(4, __m256i, _mm256_set1_epi64x, _mm256_set_epi64x(3, 2, 1, 0), _mm256_xor_si256,
        _mm256_add_epi64, _mm256_store_si256, _mm256_stream_si256)
}

// The testz intrinsic yields 1 when the AND of its operands is all zero; given the same vector
// twice, it tells whether that vector is zero.
__attribute__((target("avx2"))) bool verifyAvx2(
    const std::uint64_t* words, std::size_t count, std::uint64_t pattern)
{
    CST_PATTERN_VERIFY(4, __m256i, _mm256_set1_epi64x, _mm256_set_epi64x(3, 2, 1, 0), _mm256_xor_si256,
        _mm256_add_epi64, _mm256_or_si256, _mm256_load_si256, _mm256_setzero_si256)
    return _mm256_testz_si256(diff, diff) && tail == 0;
}

void writeSse2(std::uint64_t* words, std::size_t count, std::uint64_t pattern, bool streaming)
{
    CST_PATTERN_WRITE(2, __m128i, _mm_set1_epi64x, _mm_set_epi64x(1, 0), _mm_xor_si128, _mm_add_epi64,
        _mm_store_si128, _mm_stream_si128)
}

bool verifySse2(const std::uint64_t* words, std::size_t count, std::uint64_t pattern)
{
    CST_PATTERN_VERIFY(2, __m128i, _mm_set1_epi64x, _mm_set_epi64x(1, 0), _mm_xor_si128, _mm_add_epi64,
        _mm_or_si128, _mm_load_si128, _mm_setzero_si128)
    alignas(16) std::uint64_t lanes[2];
    // SSE2 has no instruction that tests a whole register for zero, so the two lanes are stored
    // and joined with the tail in ordinary registers.
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), diff);
    return (lanes[0] | lanes[1] | tail) == 0;
}

#undef CST_PATTERN_BODY
#undef CST_PATTERN_WRITE
#undef CST_PATTERN_VERIFY

// All variants lay down the same words for a given pattern, so what one kernel writes, another can
// verify.
const MemoryKernel kAvx512 { "avx512", writeAvx512, verifyAvx512 };
const MemoryKernel kAvx2 { "avx2", writeAvx2, verifyAvx2 };
const MemoryKernel kSse2 { "sse2", writeSse2, verifySse2 };
#endif
// Kept outside the x86-64 block: it needs no special instructions and is the one kernel every
// platform has.
const MemoryKernel kScalar { "scalar", writeScalar, verifyScalar };

} // namespace

std::vector<const MemoryKernel*> supportedMemoryKernels()
{
    std::vector<const MemoryKernel*> kernels;
#if defined(__x86_64__)
    __builtin_cpu_init();
    // The order of these checks matters: widest first, because bestMemoryKernel takes the front
    // entry.
    if (__builtin_cpu_supports("avx512f"))
        kernels.push_back(&kAvx512);
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back(&kAvx2);
    kernels.push_back(&kSse2);
#endif
    // Added without a condition, so the list is never empty.
    kernels.push_back(&kScalar);
    return kernels;
}

const MemoryKernel& bestMemoryKernel()
{
    // Chosen once, on the first call. The pointer outlives the temporary vector because it refers
    // to a constant of this namespace.
    static const MemoryKernel* best = supportedMemoryKernels().front();
    return *best;
}

std::uint64_t memoryPattern(std::uint64_t pass)
{
    // Each even entry is followed by its complement, so two successive passes starting at an even
    // one put both a 0 and a 1 in every bit of every word.
    static constexpr std::uint64_t kPatterns[] = {
        0x0000000000000000ull,
        0xFFFFFFFFFFFFFFFFull,
        0x5555555555555555ull,
        0xAAAAAAAAAAAAAAAAull,
        0x3333333333333333ull,
        0xCCCCCCCCCCCCCCCCull,
        0x0F0F0F0F0F0F0F0Full,
        0xF0F0F0F0F0F0F0F0ull,
    };
    constexpr std::uint64_t kCount = sizeof(kPatterns) / sizeof(kPatterns[0]);
    // After the fixed patterns, a walking one shifted further each round.
    const std::uint64_t walking = 1ull << ((pass / kCount) % 64);
    // Pass 8 is the first with a walking bit: 8 / 8 = 1 gives the mask 2, and 0 ^ 2 = 2. Pass 17
    // gives the mask 4 on the all-ones pattern, ending in ...FB. The modulo 64 keeps the shift
    // defined, and from pass 8 on the sequence repeats every 512 passes.
    return kPatterns[pass % kCount] ^ (pass >= kCount ? walking : 0);
}

namespace {
constexpr std::size_t kHugePageBytes = 2u << 20;

void* mapAnonymous(std::size_t bytes, int extraFlags)
{
    // MAP_FAILED is not a null pointer, so it is turned into one for the callers' plain tests.
    void* mapped
        = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | extraFlags, -1, 0);
    return mapped == MAP_FAILED ? nullptr : mapped;
}
} // namespace

// A test's first pass would otherwise spend most of its time taking one fault per 4 KiB page. Pages the
// system has set aside as huge pages come first; otherwise the buffer is aligned to the huge-page size and
// offered to transparent huge pages, which a system in "madvise" mode only uses where asked.
MemoryBuffer::MemoryBuffer(std::size_t bytes)
{
    // A mapping of length zero is an error to mmap, so none is tried.
    if (bytes == 0)
        return;
    if (bytes >= kHugePageBytes) {
        // Rounded up to whole huge pages, 3 MiB becoming 4 MiB, since a huge-page mapping must
        // also be unmapped in whole pages. The requested size and the mapped size are therefore
        // kept apart.
        const std::size_t whole = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
        if (void* mapped = mapAnonymous(whole, MAP_HUGETLB)) {
            m_words = static_cast<std::uint64_t*>(mapped);
            m_bytes = bytes;
            m_mappedBytes = whole;
            return;
        }
        // One huge page more than needed guarantees an aligned start somewhere within the mapping.
        if (auto* mapped = static_cast<unsigned char*>(mapAnonymous(whole + kHugePageBytes, 0))) {
            const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(mapped);
            // An address 0.5 MiB past a boundary gives a lead of 1.5 MiB, leaving 0.5 MiB to trim
            // at the end. The outer modulo turns the lead of an aligned address into 0, so the end
            // trim is never empty.
            const std::size_t lead = (kHugePageBytes - address % kHugePageBytes) % kHugePageBytes;
            if (lead > 0)
                ::munmap(mapped, lead);
            ::munmap(mapped + lead + whole, kHugePageBytes - lead);
            ::madvise(mapped + lead, whole, MADV_HUGEPAGE); // a refusal leaves ordinary pages
            // The aligned start is stored, not the address mmap returned: the ends are already
            // gone, and the destructor unmaps exactly m_mappedBytes from here.
            m_words = reinterpret_cast<std::uint64_t*>(mapped + lead);
            m_bytes = bytes;
            m_mappedBytes = whole;
            return;
        }
    }
    // Reached by small buffers and by large ones whose two attempts failed. If this fails as well,
    // the members are not touched.
    if (void* mapped = mapAnonymous(bytes, 0)) {
        m_words = static_cast<std::uint64_t*>(mapped);
        m_bytes = bytes;
        m_mappedBytes = bytes;
    }
}

MemoryBuffer::~MemoryBuffer()
{
    if (m_words)
        ::munmap(m_words, m_mappedBytes);
}

std::size_t memoryTestBytes(std::uint64_t availableBytes)
{
    constexpr std::uint64_t kCap = 256ull << 20;
    constexpr std::uint64_t kUnknown = 64ull << 20;
    // Zero stands for an unknown amount and gives 64 MiB outright. Otherwise an eighth is taken,
    // up to the cap: 1 GiB available gives 128 MiB, and from 2 GiB on it stays at 256 MiB.
    const std::uint64_t share = availableBytes == 0 ? kUnknown : availableBytes / 8;
    return std::size_t(std::min(share, kCap));
}

std::uint64_t availableMemoryBytes()
{
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemAvailable:", 0) != 0)
            continue;
        // The label is 13 characters long; the stream skips the padding after it, and the number
        // is in KiB.
        std::istringstream fields(line.substr(13));
        std::uint64_t kib = 0;
        if (fields >> kib)
            return kib * 1024;
    }
    // Also the result when the file cannot be opened or the line has no number; memoryTestBytes
    // takes it as unknown.
    return 0;
}

} // namespace cst
