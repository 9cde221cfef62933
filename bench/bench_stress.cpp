// How hard the stress library's load drives one core.
//
// Arithmetic: the kernel's floating-point rate against the most this core retires at the kernel's vector
// width, measured the same way: independent multiply-adds on registers only (multiplies and adds in pairs
// for the variant without FMA), two operations each. Times are the thread's processor time. Assumes the
// core is not shared with another busy thread; run on an otherwise idle machine.
//
// Memory: the pattern test's bytes written and read back per second over the library's largest buffer,
// against memcpy moving half of the same buffer onto the other half (bytes read plus bytes written); and
// how long a start takes to get the buffer from the system and touch it once.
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

#if defined(__x86_64__)
// Independent register-only multiply-adds of one width, enough chains to cover the units' latency; the
// result is vector multiply-adds per second of the thread's time.
#define REGISTER_FMAS_PER_SECOND(VEC, SET1, STEP, CHAINS)                                                    \
    VEC acc[CHAINS];                                                                                         \
    for (int k = 0; k < CHAINS; ++k)                                                                         \
        acc[k] = SET1(1.0 + k * 1e-3);                                                                       \
    const VEC m = SET1(0.999999), a = SET1(1e-7);                                                            \
    const auto start = Clock::now();                                                                         \
    for (std::size_t i = 0; i < iterations; ++i) {                                                           \
        _Pragma("GCC unroll 16") for (int k = 0; k < CHAINS; ++k) acc[k] = STEP(acc[k], m, a);               \
    }                                                                                                        \
    const double elapsed = Clock::now() - start;                                                             \
    for (int k = 0; k < CHAINS; ++k)                                                                         \
        benchmark::DoNotOptimize(acc[k]);                                                                    \
    return double(CHAINS) * double(iterations) / elapsed;

__attribute__((target("avx512f"))) double registerFmas512(std::size_t iterations)
{
    REGISTER_FMAS_PER_SECOND(__m512d, _mm512_set1_pd, _mm512_fmadd_pd, 16)
}

__attribute__((target("avx2,fma"))) double registerFmas256(std::size_t iterations)
{
    REGISTER_FMAS_PER_SECOND(__m256d, _mm256_set1_pd, _mm256_fmadd_pd, 12)
}

// Without FMA the kernel issues multiplies and adds: count them in pairs, like a multiply-add.
#define MUL_ADD_128(x, m, a) _mm_add_pd(_mm_mul_pd(x, m), a)
double registerFmas128(std::size_t iterations)
{
    REGISTER_FMAS_PER_SECOND(__m128d, _mm_set1_pd, MUL_ADD_128, 12)
}
#undef MUL_ADD_128
#undef REGISTER_FMAS_PER_SECOND

// Floating-point operations per second of the register-only loop at this width.
double registerPeak(int width, std::size_t iterations)
{
    switch (width) {
    case 8:
        return registerFmas512(iterations) * 16.0;
    case 4:
        return registerFmas256(iterations) * 8.0;
    default:
        return registerFmas128(iterations) * 4.0;
    }
}
#endif

// The kernel and the register-only loop take turns in short blocks, and each keeps its best block: on a
// machine where other work comes and goes, both then show what the core does when it is left alone.
void BM_ArithmeticKernel(benchmark::State& state, const cst::ArithmeticKernel* kernel)
{
    const std::vector<double> expected = cst::arithmeticReference(*kernel, cst::kPassIterations);
    std::vector<double> work;
    constexpr int kPassesPerBlock = 16;
    double best = 0;
    double peak = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bool ok = true;
        for (int pass = 0; pass < kPassesPerBlock; ++pass)
            ok = cst::arithmeticPass(*kernel, cst::kPassIterations, expected, work) && ok;
        const double elapsed = Clock::now() - start;
        if (!ok)
            state.SkipWithError("wrong arithmetic result");
        best = std::max(best, kernel->flops(cst::kPassIterations) * kPassesPerBlock / elapsed);
#if defined(__x86_64__)
        peak = std::max(peak, registerPeak(kernel->vectorDoubles, 200'000));
#endif
    }
    state.counters["GFLOPS"] = best / 1e9;
#if defined(__x86_64__)
    state.counters["peak_GFLOPS"] = peak / 1e9;
    state.counters["of_peak"] = best / peak;
#endif
    state.SetLabel(std::to_string(kernel->lanes()) + " lanes");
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
        patternSeconds += Clock::now() - start;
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
        copySeconds += Clock::now() - start;
    }
    const double copyRate = 2.0 * double(half) * kCopies / copySeconds;

    state.counters["pattern_GBps"] = patternRate / 1e9;
    state.counters["copy_GBps"] = copyRate / 1e9;
    state.counters["of_copy"] = patternRate / copyRate;
    state.SetLabel(kernel.name);
}

// What a run with --time-limit 0 spends on its buffer: getting it from the system, one pattern pass over
// it (the first touch of every page) and giving it back.
void BM_MemoryStart(benchmark::State& state)
{
    const cst::MemoryKernel& kernel = cst::bestMemoryKernel();
    for (auto _ : state) {
        cst::MemoryBuffer buffer(kMemoryBytes);
        if (!buffer.valid()) {
            state.SkipWithError("no memory");
            return;
        }
        kernel.write(buffer.words(), buffer.wordCount(), cst::memoryPattern(0), true);
        if (!kernel.verify(buffer.words(), buffer.wordCount(), cst::memoryPattern(0)))
            state.SkipWithError("memory pattern error");
    }
    state.SetLabel(std::to_string(kMemoryBytes >> 20) + " MiB");
}

const int kRegistered = [] {
    for (const cst::ArithmeticKernel* kernel : cst::supportedArithmeticKernels())
        benchmark::RegisterBenchmark(
            (std::string("BM_ArithmeticKernel/") + kernel->name).c_str(), BM_ArithmeticKernel, kernel)
            ->MinTime(1.0);
    benchmark::RegisterBenchmark("BM_MemoryPattern", BM_MemoryPattern)->MinTime(2.0);
    benchmark::RegisterBenchmark("BM_MemoryStart", BM_MemoryStart)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
