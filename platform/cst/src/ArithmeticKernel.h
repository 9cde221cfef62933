#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cst {

// The self-checking arithmetic load. Every lane holds a whole number x in [2^51, 1.5 * 2^52] as a double
// and steps
//
//     x -> (m * x mod 2^52, taken between -2^51 and 2^51) + 2^52
//
// with a multiplier m that is odd, dense in bits and different from lane to lane. With FMA that is three
// multiply-adds (m * x rounded onto the 2^52 grid by adding 1.5 * 2^104, the multiple recovered, then
// m * x minus it, exactly); without FMA the product is split into halves that multiply exactly. Every
// operation but the rounding one is exact, so the lane values of a correct core are known in advance, to
// the bit, from integer arithmetic.
//
// Why a single flipped bit of an accumulator is caught, wherever in a pass it happens:
//   - the step is a permutation of the residues mod 2^52 (m is odd) computed without rounding, so two
//     different residues never meet again;
//   - every mantissa bit above the binary point changes the residue; the one below it (a value under
//     2^52 keeps half a unit) turns into a nonzero change of the residue at the first step that rounds
//     it, because m is 5 mod 8 and no power of it is 1 or -1 mod 2^53;
//   - a flipped sign gives -x, whose residue differs because every lane stays odd (odd seeds, odd m);
//   - a flipped exponent bit throws the lane far out of its range, where it stays, or onto an unrelated
//     residue, which meets the right one by chance about once in 2^51 faults.
// The lanes are independent chains, enough of them to keep every FMA unit busy.
//
// Iterations of one pass: about 0.3 ms of work for one core, short enough to notice the end of the test
// at once, long enough that reading the clock costs nothing.
constexpr std::size_t kPassIterations = 1u << 15;

struct ArithmeticKernel {
    const char* name;
    int vectorDoubles; // doubles per vector register
    int accumulators; // independent vector chains
    int operationsPerStep; // floating-point operations of one lane's step (a multiply-add counts as two)
    const std::uint64_t* multipliers; // m of the vectorDoubles positions of a vector
    // The load: `iterations` steps of every lane, in place. A pass is one call from the seeds; a call
    // for i steps followed by one for j steps ends where one call for i + j steps ends.
    void (*run)(double* lanes, std::size_t iterations);

    int lanes() const { return accumulators * vectorDoubles; }
    std::uint64_t multiplier(std::size_t lane) const
    {
        return multipliers[lane % std::size_t(vectorDoubles)];
    }
    // Floating-point operations of one run of `iterations`.
    double flops(std::size_t iterations) const
    {
        return double(operationsPerStep) * double(lanes()) * double(iterations);
    }
};

// The widest variant this processor runs; decided once at run time, so the library runs on any x86-64.
const ArithmeticKernel& bestArithmeticKernel();
// Every variant this processor can run, widest first (tests check each against the reference).
std::vector<const ArithmeticKernel*> supportedArithmeticKernels();

// Distinct odd whole numbers in the lanes' range.
std::vector<double> arithmeticSeeds(int lanes);
// The lane values a correct core ends a pass with, computed in integer arithmetic.
std::vector<double> arithmeticReference(const ArithmeticKernel& kernel, std::size_t iterations);

// One pass: seed, run, compare bit for bit. `work` is scratch space of kernel.lanes() doubles.
bool arithmeticPass(const ArithmeticKernel& kernel, std::size_t iterations,
    const std::vector<double>& expected, std::vector<double>& work);

} // namespace cst
