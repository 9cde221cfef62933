#include "ArithmeticKernel.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace cst {

namespace {

constexpr std::uint64_t kResidueMask = (1ull << 52) - 1;
// Added to a product below 2^103 in magnitude, it rounds the sum onto multiples of 2^52 (its unit in the
// last place); the product stays within one binade of it either way.
constexpr double kRound52 = 0x1.8p104;
// kRound52 + 2^52: subtracting the rounded sum from it leaves 2^52 minus the multiple, so the last
// multiply-add lands the residue on [2^51, 1.5 * 2^52] directly.
constexpr double kRound52Plus = 0x1.8p104 + 0x1p52;
// Added to a number below 2^77, it rounds the sum onto multiples of 2^26: the split of x for the
// variant without FMA.
constexpr double kRound26 = 0x1.8p78;

// Below 2^50, so m * x stays below 2^103 for any x under 2^53; 5 mod 8.
constexpr std::uint64_t kWideMultipliers[8] = { 0x202c412d354cd, 0x2b9bb56917445, 0x2e231b38b96a5,
    0x36e9bcae908ed, 0x206c5065b953d, 0x28c3e770ff775, 0x358e8a828d2c5, 0x2bf11ea47881d };
// Below 2^26, so both halves of a split x (at most 2^27 units of 2^26, and 2^25) multiply exactly; 5 mod 8.
constexpr std::uint64_t kNarrowMultipliers[2] = { 0x3554ddd, 0x39bc8dd };

template <std::size_t N> struct MultiplierVector {
    alignas(64) double values[8];
    explicit constexpr MultiplierVector(const std::uint64_t (&m)[N])
        : values {}
    {
        for (std::size_t i = 0; i < 8; ++i)
            values[i] = double(m[i % N]);
    }
};
constexpr MultiplierVector<8> kWide(kWideMultipliers);
constexpr MultiplierVector<2> kNarrow(kNarrowMultipliers);

// The FMA step of every accumulator; the accumulators live in registers for the whole run (the arrays
// are fully unrolled by the compiler). Each variant is compiled for its own instruction set.
#define CST_FMA_RUN(VEC, LOAD, STORE, SET1, FMADD, FNMADD, WIDTH, ACCUMULATORS)                              \
    VEC x[ACCUMULATORS];                                                                                     \
    _Pragma("GCC unroll 32") for (int k = 0; k < ACCUMULATORS; ++k) x[k] = LOAD(lanes + k * WIDTH);          \
    const VEC m = LOAD(kWide.values);                                                                        \
    const VEC round52 = SET1(kRound52);                                                                      \
    const VEC round52Plus = SET1(kRound52Plus);                                                              \
    const VEC one = SET1(1.0);                                                                               \
    for (std::size_t i = 0; i < iterations; ++i) {                                                           \
        _Pragma("GCC unroll 32") for (int k = 0; k < ACCUMULATORS; ++k)                                      \
        {                                                                                                    \
            const VEC rounded = FMADD(x[k], m, round52);                                                     \
            const VEC offset = FNMADD(rounded, one, round52Plus);                                            \
            x[k] = FMADD(x[k], m, offset);                                                                   \
        }                                                                                                    \
    }                                                                                                        \
    _Pragma("GCC unroll 32") for (int k = 0; k < ACCUMULATORS; ++k) STORE(lanes + k * WIDTH, x[k]);

#if defined(__x86_64__)
constexpr int kAvx512Accumulators = 16;
constexpr int kAvx2Accumulators = 12;
constexpr int kSse2Accumulators = 10;

__attribute__((target("avx512f"))) void runAvx512(double* lanes, std::size_t iterations)
{
    CST_FMA_RUN(__m512d, _mm512_loadu_pd, _mm512_storeu_pd, _mm512_set1_pd, _mm512_fmadd_pd, _mm512_fnmadd_pd,
        8, kAvx512Accumulators)
}

__attribute__((target("avx2,fma"))) void runAvx2(double* lanes, std::size_t iterations)
{
    CST_FMA_RUN(__m256d, _mm256_loadu_pd, _mm256_storeu_pd, _mm256_set1_pd, _mm256_fmadd_pd, _mm256_fnmadd_pd,
        4, kAvx2Accumulators)
}

// Without FMA, m * x is made of two exact products: x is split at 2^26 into a multiple of 2^26 and a
// remainder, each of which times a 26-bit m fits a double; the high product is reduced mod 2^52 first.
// Twelve adds and multiplies, all exact but the two that round onto a grid.
void runSse2(double* lanes, std::size_t iterations)
{
    constexpr int kWidth = 2;
    __m128d x[kSse2Accumulators];
    _Pragma("GCC unroll 16") for (int k = 0; k < kSse2Accumulators; ++k) x[k]
        = _mm_loadu_pd(lanes + k * kWidth);
    const __m128d m = _mm_loadu_pd(kNarrow.values);
    const __m128d round26 = _mm_set1_pd(kRound26);
    const __m128d round52 = _mm_set1_pd(kRound52);
    const __m128d round52Plus = _mm_set1_pd(kRound52Plus);
    for (std::size_t i = 0; i < iterations; ++i) {
        _Pragma("GCC unroll 16") for (int k = 0; k < kSse2Accumulators; ++k)
        {
            const __m128d high = _mm_sub_pd(_mm_add_pd(x[k], round26), round26);
            const __m128d low = _mm_sub_pd(x[k], high);
            const __m128d highProduct = _mm_mul_pd(high, m);
            const __m128d lowProduct = _mm_mul_pd(low, m);
            const __m128d highMultiple = _mm_sub_pd(_mm_add_pd(highProduct, round52), round52);
            const __m128d residue = _mm_add_pd(_mm_sub_pd(highProduct, highMultiple), lowProduct);
            const __m128d offset = _mm_sub_pd(_mm_add_pd(residue, round52), round52Plus);
            x[k] = _mm_sub_pd(residue, offset);
        }
    }
    _Pragma("GCC unroll 16") for (int k = 0; k < kSse2Accumulators; ++k)
        _mm_storeu_pd(lanes + k * kWidth, x[k]);
}

const ArithmeticKernel kAvx512 { "avx512", 8, kAvx512Accumulators, 6, kWideMultipliers, runAvx512 };
const ArithmeticKernel kAvx2 { "avx2-fma", 4, kAvx2Accumulators, 6, kWideMultipliers, runAvx2 };
const ArithmeticKernel kSse2 { "sse2", 2, kSse2Accumulators, 12, kNarrowMultipliers, runSse2 };
#else
constexpr int kScalarAccumulators = 8;

inline double loadScalar(const double* p)
{
    return *p;
}
inline void storeScalar(double* p, double v)
{
    *p = v;
}
inline double setScalar(double v)
{
    return v;
}
inline double fnmaScalar(double a, double b, double c)
{
    return std::fma(-a, b, c);
}
void runScalar(double* lanes, std::size_t iterations)
{
    CST_FMA_RUN(double, loadScalar, storeScalar, setScalar, std::fma, fnmaScalar, 1, kScalarAccumulators)
}

const ArithmeticKernel kScalar { "scalar-fma", 1, kScalarAccumulators, 6, kWideMultipliers, runScalar };
#endif

#undef CST_FMA_RUN

std::uint64_t splitMix(std::uint64_t z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void fillSeeds(std::vector<double>& lanes)
{
    for (std::size_t l = 0; l < lanes.size(); ++l)
        lanes[l] = double((1ull << 51) + ((splitMix(l) & kResidueMask) | 1));
}

// One step in integers: the low 52 bits of m * x survive the 64-bit product's wrap-around.
std::uint64_t referenceStep(std::uint64_t x, std::uint64_t m)
{
    const std::uint64_t residue = (m * x) & kResidueMask;
    return residue > (kResidueMask >> 1) ? residue : residue + (1ull << 52);
}

} // namespace

std::vector<const ArithmeticKernel*> supportedArithmeticKernels()
{
    std::vector<const ArithmeticKernel*> kernels;
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        kernels.push_back(&kAvx512);
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        kernels.push_back(&kAvx2);
    kernels.push_back(&kSse2);
#else
    kernels.push_back(&kScalar);
#endif
    return kernels;
}

const ArithmeticKernel& bestArithmeticKernel()
{
    static const ArithmeticKernel* best = supportedArithmeticKernels().front();
    return *best;
}

std::vector<double> arithmeticSeeds(int lanes)
{
    std::vector<double> seeds(static_cast<std::size_t>(lanes));
    fillSeeds(seeds);
    return seeds;
}

std::vector<double> arithmeticReference(const ArithmeticKernel& kernel, std::size_t iterations)
{
    std::vector<double> lanes = arithmeticSeeds(kernel.lanes());
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        std::uint64_t x = std::uint64_t(lanes[l]);
        const std::uint64_t m = kernel.multiplier(l);
        for (std::size_t i = 0; i < iterations; ++i)
            x = referenceStep(x, m);
        lanes[l] = double(x);
    }
    return lanes;
}

bool arithmeticPass(const ArithmeticKernel& kernel, std::size_t iterations,
    const std::vector<double>& expected, std::vector<double>& work)
{
    work.resize(std::size_t(kernel.lanes()));
    fillSeeds(work);
    kernel.run(work.data(), iterations);
    return work.size() == expected.size()
        && std::memcmp(work.data(), expected.data(), work.size() * sizeof(double)) == 0;
}

} // namespace cst
