// How hard the stress library's load drives one core.
//
// Arithmetic: the kernel's floating-point rate against the core's peak, peak = doubles per vector x 2 (a
// multiply-add is two operations) x FMA units x clock. What cannot be read portably is measured:
//   - the clock: a chain of dependent integer additions retires one per cycle on every x86-64 core, so
//     additions per second is the clock the core runs at under load (turbo included);
//   - the FMA units for the kernel's vector width: the best rate of independent register-only FMAs, per
//     cycle, rounded to a whole number (a core that splits wide vectors into halves shows fewer units at
//     that width, which is the peak it can really reach).
// Times are the thread's processor time. Assumes the core is not shared with another busy thread and the
// clock holds still between the two measurements; run on an otherwise idle machine.
//
// Memory: the pattern test's bytes written and read back per second over the library's largest buffer,
// against memcpy moving half of the same buffer onto the other half (bytes read plus bytes written).
#include "ArithmeticKernel.h"
#include "MemoryPattern.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <ctime>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The thread's own processor time: other work on a busy machine then takes no share of a measurement,
// as long as this thread is not moved between cores of different speed.
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
};

double seconds(double d)
{
    return d;
}

#if defined(__x86_64__)
double measureClockHz()
{
    double best = 0;
    for (int trial = 0; trial < 5; ++trial) {
        std::uint64_t rounds = 20'000'000;
        const std::uint64_t additions = rounds * 8;
        std::uint64_t x = 0;
        const auto start = Clock::now();
        asm volatile(".p2align 4\n"
                     "1:\n\t"
                     "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                     "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                     "dec %1\n\tjnz 1b"
                     : "+r"(x), "+r"(rounds)
                     :
                     : "cc");
        best = std::max(best, double(additions) / seconds(Clock::now() - start));
        benchmark::DoNotOptimize(x);
    }
    return best;
}

// Register-only FMAs of the given width, twelve independent chains: the most this core retires.
#define REGISTER_FMAS_PER_SECOND(VEC, SET1, STEP)                                                            \
    VEC acc[12];                                                                                             \
    for (int k = 0; k < 12; ++k)                                                                             \
        acc[k] = SET1(1.0 + k * 1e-3);                                                                       \
    const VEC m = SET1(0.999999), a = SET1(1e-7);                                                            \
    constexpr std::size_t kIterations = 20'000'000;                                                          \
    const auto start = Clock::now();                                                                         \
    for (std::size_t i = 0; i < kIterations; ++i) {                                                          \
        _Pragma("GCC unroll 12") for (int k = 0; k < 12; ++k) acc[k] = STEP(acc[k], m, a);                   \
    }                                                                                                        \
    const double elapsed = seconds(Clock::now() - start);                                                    \
    for (int k = 0; k < 12; ++k)                                                                             \
        benchmark::DoNotOptimize(acc[k]);                                                                    \
    return 12.0 * kIterations / elapsed;

template <int Width> double registerFmasPerSecond();

template <> __attribute__((target("avx512f"))) double registerFmasPerSecond<8>()
{
    REGISTER_FMAS_PER_SECOND(__m512d, _mm512_set1_pd, _mm512_fmadd_pd)
}

template <> __attribute__((target("avx2,fma"))) double registerFmasPerSecond<4>()
{
    REGISTER_FMAS_PER_SECOND(__m256d, _mm256_set1_pd, _mm256_fmadd_pd)
}

// Without FMA the kernel issues a multiply and an add per step: count those pairs.
#define MUL_ADD_128(x, m, a) _mm_add_pd(_mm_mul_pd(x, m), a)
template <> double registerFmasPerSecond<2>()
{
    REGISTER_FMAS_PER_SECOND(__m128d, _mm_set1_pd, MUL_ADD_128)
}
#undef MUL_ADD_128
#undef REGISTER_FMAS_PER_SECOND

double registerRate(int width)
{
    double best = 0;
    for (int trial = 0; trial < 3; ++trial) {
        switch (width) {
        case 8:
            best = std::max(best, registerFmasPerSecond<8>());
            break;
        case 4:
            best = std::max(best, registerFmasPerSecond<4>());
            break;
        default:
            best = std::max(best, registerFmasPerSecond<2>());
            break;
        }
    }
    return best;
}
#endif

void BM_ArithmeticKernel(benchmark::State& state, const cst::ArithmeticKernel* kernel)
{
    const std::vector<double> expected = cst::arithmeticReference(*kernel, cst::kPassIterations);
    std::vector<double> work;
    std::size_t passes = 0;
    double busySeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool ok = cst::arithmeticPass(*kernel, cst::kPassIterations, expected, work);
        busySeconds += seconds(Clock::now() - start);
        if (!ok)
            state.SkipWithError("wrong arithmetic result");
        ++passes;
    }
    const double flopsPerSecond = kernel->flops(cst::kPassIterations) * double(passes) / busySeconds;
    state.counters["GFLOPS"] = flopsPerSecond / 1e9;
#if defined(__x86_64__)
    const double clockHz = measureClockHz();
    const double vectorOpsPerCycle = registerRate(kernel->vectorDoubles) / clockHz;
    const double units = std::max(1.0, std::round(vectorOpsPerCycle));
    const double peak = kernel->vectorDoubles * 2.0 * units * clockHz;
    state.counters["clock_GHz"] = clockHz / 1e9;
    state.counters["fma_units"] = units;
    state.counters["peak_GFLOPS"] = peak / 1e9;
    state.counters["of_peak"] = flopsPerSecond / peak;
#endif
}

constexpr std::size_t kMemoryBytes = 256u << 20; // the library's largest buffer

void BM_MemoryPattern(benchmark::State& state)
{
    const cst::MemoryKernel& kernel = cst::bestMemoryKernel();
    cst::MemoryBuffer buffer(kMemoryBytes);
    if (!buffer.valid()) {
        state.SkipWithError("no memory");
        return;
    }
    std::memset(buffer.words(), 1, buffer.bytes()); // fault the pages in before timing
    std::uint64_t pass = 0;
    double patternSeconds = 0;
    for (auto _ : state) {
        const std::uint64_t pattern = cst::memoryPattern(pass++);
        const auto start = Clock::now();
        kernel.write(buffer.words(), buffer.wordCount(), pattern, true);
        const bool ok = kernel.verify(buffer.words(), buffer.wordCount(), pattern);
        patternSeconds += seconds(Clock::now() - start);
        if (!ok)
            state.SkipWithError("memory pattern error");
    }
    const double patternRate = 2.0 * double(buffer.bytes()) * double(pass) / patternSeconds;

    // The plain copy on the same buffer, timed the same way.
    const std::size_t half = buffer.bytes() / 2;
    auto* bytes = reinterpret_cast<unsigned char*>(buffer.words());
    double copySeconds = 0;
    constexpr int kCopies = 8;
    for (int i = 0; i < kCopies; ++i) {
        const auto start = Clock::now();
        std::memcpy(bytes + (i % 2 ? 0 : half), bytes + (i % 2 ? half : 0), half);
        benchmark::ClobberMemory();
        copySeconds += seconds(Clock::now() - start);
    }
    const double copyRate = 2.0 * double(half) * kCopies / copySeconds;

    state.counters["pattern_GBps"] = patternRate / 1e9;
    state.counters["copy_GBps"] = copyRate / 1e9;
    state.counters["of_copy"] = patternRate / copyRate;
    state.SetLabel(kernel.name);
}

const int kRegistered = [] {
    for (const cst::ArithmeticKernel* kernel : cst::supportedArithmeticKernels())
        benchmark::RegisterBenchmark(
            (std::string("BM_ArithmeticKernel/") + kernel->name).c_str(), BM_ArithmeticKernel, kernel)
            ->MinTime(1.0);
    benchmark::RegisterBenchmark("BM_MemoryPattern", BM_MemoryPattern)->MinTime(2.0);
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
