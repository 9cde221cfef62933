#include "ArithmeticKernel.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace cst {

namespace {

// The accumulators live in registers for the whole chain: the arrays are fully unrolled by the compiler.
// Each variant is compiled for its own instruction set and chosen at run time.
#define CST_FMA_CHAIN(VEC, LOAD, STORE, SET1, MULADD, TWO_MINUS_SQUARE)                                      \
    VEC acc[kAccumulators];                                                                                  \
    _Pragma("GCC unroll 12") for (int k = 0; k < kAccumulators; ++k) acc[k] = LOAD(lanes + k * kWidth);      \
    const VEC two = SET1(2.0);                                                                               \
    for (std::size_t i = 0; i < iterations; ++i) {                                                           \
        const std::size_t j = i & (kTableSize - 1);                                                          \
        const VEC m = SET1(tables.mul[j]);                                                                   \
        const VEC a = SET1(tables.add[j]);                                                                   \
        _Pragma("GCC unroll 8") for (int k = 0; k < kChaoticAccumulators; ++k) acc[k]                        \
            = TWO_MINUS_SQUARE(acc[k], two);                                                                 \
        _Pragma("GCC unroll 4") for (int k = kChaoticAccumulators; k < kAccumulators; ++k) acc[k]            \
            = MULADD(acc[k], m, a);                                                                          \
    }                                                                                                        \
    _Pragma("GCC unroll 12") for (int k = 0; k < kAccumulators; ++k) STORE(lanes + k * kWidth, acc[k]);

#if defined(__x86_64__)
__attribute__((target("avx512f"))) void chainAvx512(
    const ArithmeticTables& tables, double* lanes, std::size_t iterations)
{
    constexpr int kWidth = 8;
#define CST_TWO_MINUS_SQUARE_512(x, two) _mm512_fnmadd_pd(x, x, two)
    CST_FMA_CHAIN(
        __m512d, _mm512_loadu_pd, _mm512_storeu_pd, _mm512_set1_pd, _mm512_fmadd_pd, CST_TWO_MINUS_SQUARE_512)
#undef CST_TWO_MINUS_SQUARE_512
}

__attribute__((target("avx2,fma"))) void chainAvx2(
    const ArithmeticTables& tables, double* lanes, std::size_t iterations)
{
    constexpr int kWidth = 4;
#define CST_TWO_MINUS_SQUARE_256(x, two) _mm256_fnmadd_pd(x, x, two)
    CST_FMA_CHAIN(
        __m256d, _mm256_loadu_pd, _mm256_storeu_pd, _mm256_set1_pd, _mm256_fmadd_pd, CST_TWO_MINUS_SQUARE_256)
#undef CST_TWO_MINUS_SQUARE_256
}

inline __m128d mulAdd128(__m128d x, __m128d m, __m128d a)
{
    return _mm_add_pd(_mm_mul_pd(x, m), a);
}

inline __m128d twoMinusSquare128(__m128d x, __m128d two)
{
    return _mm_sub_pd(two, _mm_mul_pd(x, x));
}

void chainSse2(const ArithmeticTables& tables, double* lanes, std::size_t iterations)
{
    constexpr int kWidth = 2;
    CST_FMA_CHAIN(__m128d, _mm_loadu_pd, _mm_storeu_pd, _mm_set1_pd, mulAdd128, twoMinusSquare128)
}
#else
struct Scalar {
    double v;
};
inline Scalar loadScalar(const double* p)
{
    return { *p };
}
inline void storeScalar(double* p, Scalar s)
{
    *p = s.v;
}
inline Scalar setScalar(double v)
{
    return { v };
}
inline Scalar fmaScalar(Scalar x, Scalar m, Scalar a)
{
    return { std::fma(x.v, m.v, a.v) };
}
inline Scalar twoMinusSquareScalar(Scalar x, Scalar two)
{
    return { std::fma(-x.v, x.v, two.v) };
}
void chainScalar(const ArithmeticTables& tables, double* lanes, std::size_t iterations)
{
    constexpr int kWidth = 1;
    CST_FMA_CHAIN(Scalar, loadScalar, storeScalar, setScalar, fmaScalar, twoMinusSquareScalar)
}
#endif

#undef CST_FMA_CHAIN

#if defined(__x86_64__)
const ArithmeticKernel kAvx512 { "avx512", 8, true, chainAvx512 };
const ArithmeticKernel kAvx2 { "avx2-fma", 4, true, chainAvx2 };
const ArithmeticKernel kSse2 { "sse2", 2, false, chainSse2 };
#else
const ArithmeticKernel kScalar { "scalar-fma", 1, true, chainScalar };
#endif

ArithmeticTables makeTables()
{
    ArithmeticTables tables {};
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / double(1ull << 53); // [0, 1)
    };
    for (std::size_t i = 0; i < kTableSize; ++i) {
        tables.mul[i] = 0.6 + 0.35 * next();
        tables.add[i] = 2.0 * next() - 1.0;
    }
    return tables;
}

// Distinct starting values inside (-1, 1), none of them a fixed point of 2 - x*x (-2, 1) or on the way
// to one (0, -1, 2).
void fillSeeds(std::vector<double>& lanes)
{
    for (std::size_t l = 0; l < lanes.size(); ++l)
        lanes[l] = -0.95 + 0.01931 * double(l);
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

const ArithmeticTables& arithmeticTables()
{
    static const ArithmeticTables tables = makeTables();
    return tables;
}

std::vector<double> arithmeticSeeds(int lanes)
{
    std::vector<double> seeds(static_cast<std::size_t>(lanes));
    fillSeeds(seeds);
    return seeds;
}

std::vector<double> arithmeticReference(const ArithmeticKernel& kernel, std::size_t iterations)
{
    const ArithmeticTables& tables = arithmeticTables();
    std::vector<double> lanes = arithmeticSeeds(kernel.lanes());
    const std::size_t chaoticLanes = std::size_t(kChaoticAccumulators * kernel.vectorDoubles);
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        double x = lanes[l];
        const bool chaotic = l < chaoticLanes;
        for (std::size_t i = 0; i < iterations; ++i) {
            const std::size_t j = i & (kTableSize - 1);
            const double m = chaotic ? -x : tables.mul[j];
            const double a = chaotic ? 2.0 : tables.add[j];
            if (kernel.fused) {
                x = std::fma(x, m, a);
            } else {
                // Two roundings, as the kernel does; volatile keeps the compiler from fusing them.
                volatile double product = x * m;
                x = product + a;
            }
        }
        lanes[l] = x;
    }
    return lanes;
}

bool arithmeticPass(const ArithmeticKernel& kernel, std::size_t iterations,
    const std::vector<double>& expected, std::vector<double>& work)
{
    work.resize(std::size_t(kernel.lanes()));
    fillSeeds(work);
    kernel.run(arithmeticTables(), work.data(), iterations);
    return work.size() == expected.size()
        && std::memcmp(work.data(), expected.data(), work.size() * sizeof(double)) == 0;
}

} // namespace cst
