#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cst {

// The self-checking arithmetic load. Each pass starts the same lanes from the same seeds and runs long
// multiply-add chains through twelve independent vector accumulators (enough to cover the latency of two
// pipelined FMA units). A scalar run of the same operations, made before the load starts, gives the bits
// every lane must end with: FMA and plain IEEE arithmetic are correctly rounded, so any difference is a
// fault of the core.
//
// Eight accumulators run x -> 2 - x*x, which stays within [-2, 2] and doubles errors at every step on
// average, so a wrong bit anywhere in the chain is still visible at the end of the pass (only a last-place
// error met near x = 0 can round away). The other four run y -> y*m + a with m and a from small tables
// that stay in L1, keeping the loads busy as well; with |m| < 1 they shrink errors, so their own check
// only sees faults late in a pass, and the detection rests on the first eight.
constexpr int kChaoticAccumulators = 8;
constexpr int kTableAccumulators = 4;
constexpr int kAccumulators = kChaoticAccumulators + kTableAccumulators;
constexpr std::size_t kTableSize = 256; // power of two: the index is masked, not divided
// Iterations of one pass: about 0.3 ms of work for one core, short enough to notice the end of the test
// at once, long enough that reading the clock costs nothing.
constexpr std::size_t kPassIterations = 1u << 16;

struct ArithmeticTables {
    // Factors in [0.6, 0.95) and addends in [-1, 1): the table lanes stay within +-20 and keep changing
    // as the chain walks the table, so they neither settle nor overflow.
    alignas(64) std::array<double, kTableSize> mul;
    alignas(64) std::array<double, kTableSize> add;
};

struct ArithmeticKernel {
    const char* name;
    int vectorDoubles; // doubles per vector register
    bool fused; // one rounding per multiply-add (FMA) or two (multiply, then add)
    void (*run)(const ArithmeticTables& tables, double* lanes, std::size_t iterations);

    int lanes() const { return kAccumulators * vectorDoubles; }
    // Floating-point operations of one run of `iterations` (a multiply-add counts as two).
    double flops(std::size_t iterations) const { return 2.0 * double(lanes()) * double(iterations); }
};

// The widest variant this processor runs; decided once at run time, so the library runs on any x86-64.
const ArithmeticKernel& bestArithmeticKernel();
// Every variant this processor can run, widest first (tests check each against the reference).
std::vector<const ArithmeticKernel*> supportedArithmeticKernels();

const ArithmeticTables& arithmeticTables();
std::vector<double> arithmeticSeeds(int lanes);
// The lane values a correct core ends a pass with, computed one scalar operation at a time.
std::vector<double> arithmeticReference(const ArithmeticKernel& kernel, std::size_t iterations);

// One pass: seed, run, compare bit for bit. `work` is scratch space of kernel.lanes() doubles.
bool arithmeticPass(const ArithmeticKernel& kernel, std::size_t iterations,
    const std::vector<double>& expected, std::vector<double>& work);

} // namespace cst
