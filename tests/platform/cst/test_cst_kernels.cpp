// The load kernels of the stress library: every variant this processor runs must agree with the scalar
// reference and must notice a wrong value.
#include "ArithmeticKernel.h"
#include "CoreStability.h"
#include "MemoryPattern.h"
#include "TempInstallation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace {

// The length of a real pass: the lanes must still be apart at its end.
constexpr std::size_t kIterations = cst::kPassIterations;

class ArithmeticVariant : public ::testing::TestWithParam<const cst::ArithmeticKernel*> { };

TEST_P(ArithmeticVariant, MatchesTheReferenceBitForBit)
{
    const cst::ArithmeticKernel& kernel = *GetParam();
    const std::vector<double> expected = cst::arithmeticReference(kernel, kIterations);
    std::vector<double> work;
    ASSERT_TRUE(cst::arithmeticPass(kernel, kIterations, expected, work));
    for (double x : work)
        ASSERT_TRUE(std::isfinite(x) && std::fabs(x) < 25.0) << x;
    // The error-doubling lanes must not have fallen onto a fixed point or onto each other: then a fault
    // early in the pass would no longer show at its end.
    const std::vector<double> chaotic(
        work.begin(), work.begin() + cst::kChaoticAccumulators * kernel.vectorDoubles);
    std::set<double> distinct(chaotic.begin(), chaotic.end());
    EXPECT_EQ(distinct.size(), chaotic.size());
    for (double fixedPoint : { -2.0, 1.0 })
        EXPECT_EQ(distinct.count(fixedPoint), 0u);
}

TEST_P(ArithmeticVariant, NoticesOneWrongBitInAnyLane)
{
    const cst::ArithmeticKernel& kernel = *GetParam();
    const std::vector<double> reference = cst::arithmeticReference(kernel, 4096);
    std::vector<double> work;
    for (std::size_t lane = 0; lane < reference.size(); ++lane) {
        std::vector<double> expected = reference;
        expected[lane] = std::nextafter(expected[lane], 100.0);
        EXPECT_FALSE(cst::arithmeticPass(kernel, 4096, expected, work)) << "lane " << lane;
    }
}

// A wrong bit in the middle of a pass must still show at its end: the lane ends far from where it would
// have. A flipped bit in the upper mantissa always does; a last-place error is only lost when it is
// smaller than the rounding of the next result (x near 0), which the table requires to stay rare.
double flipBit(double x, int bit)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits ^= 1ull << bit;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

TEST_P(ArithmeticVariant, ErrorsGrowInsteadOfFading)
{
    const cst::ArithmeticKernel& kernel = *GetParam();
    std::vector<double> halfWay = cst::arithmeticSeeds(kernel.lanes());
    kernel.run(cst::arithmeticTables(), halfWay.data(), 2048);
    std::vector<double> clean = halfWay;
    kernel.run(cst::arithmeticTables(), clean.data(), 2048);

    const std::size_t chaoticLanes = std::size_t(cst::kChaoticAccumulators * kernel.vectorDoubles);
    for (int bit : { 0, 20, 40 }) {
        std::size_t grown = 0;
        for (std::size_t lane = 0; lane < chaoticLanes; ++lane) {
            std::vector<double> lanes = halfWay;
            lanes[lane] = flipBit(lanes[lane], bit);
            kernel.run(cst::arithmeticTables(), lanes.data(), 2048);
            if (std::fabs(lanes[lane] - clean[lane]) > 1e-3)
                ++grown;
        }
        if (bit == 0)
            EXPECT_GE(grown * 3, chaoticLanes * 2) << grown << " of " << chaoticLanes;
        else
            EXPECT_EQ(grown, chaoticLanes) << "bit " << bit;
    }
}

INSTANTIATE_TEST_SUITE_P(Supported, ArithmeticVariant, ::testing::ValuesIn(cst::supportedArithmeticKernels()),
    [](const auto& info) {
        std::string name = info.param->name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

struct MemoryCase {
    const cst::MemoryKernel* kernel;
    std::size_t offsetWords; // start this many words past a page boundary
    std::size_t count;
    bool streaming;
};

std::vector<MemoryCase> memoryCases()
{
    std::vector<MemoryCase> cases;
    for (const cst::MemoryKernel* kernel : cst::supportedMemoryKernels()) {
        cases.push_back({ kernel, 0, 4096, false });
        cases.push_back({ kernel, 0, 4096, true });
        cases.push_back({ kernel, 0, 4093, true }); // a tail shorter than a vector
        cases.push_back({ kernel, 1, 1000, false }); // a start off the vector alignment
        cases.push_back({ kernel, 0, 3, false });
    }
    return cases;
}

class MemoryVariant : public ::testing::TestWithParam<MemoryCase> { };

TEST_P(MemoryVariant, VerifiesWhatItWroteAndNoticesEveryCorruptWord)
{
    const MemoryCase& c = GetParam();
    cst::MemoryBuffer buffer(1u << 16);
    ASSERT_TRUE(buffer.valid());
    std::uint64_t* words = buffer.words() + c.offsetWords;
    for (std::uint64_t pass : { 0ull, 1ull, 2ull, 9ull, 77ull }) {
        const std::uint64_t pattern = cst::memoryPattern(pass);
        c.kernel->write(words, c.count, pattern, c.streaming);
        ASSERT_TRUE(c.kernel->verify(words, c.count, pattern)) << "pass " << pass;
        ASSERT_FALSE(c.kernel->verify(words, c.count, cst::memoryPattern(pass + 1))) << "pass " << pass;
        // The first word, one inside the vector body and the last (in the tail when there is one).
        for (std::size_t at : { std::size_t(0), c.count / 2, c.count - 1 }) {
            words[at] ^= 1ull << (at % 64);
            EXPECT_FALSE(c.kernel->verify(words, c.count, pattern)) << "word " << at << " pass " << pass;
            words[at] ^= 1ull << (at % 64);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Supported, MemoryVariant, ::testing::ValuesIn(memoryCases()));

TEST(MemoryPattern, PassesWalkThroughDifferentPatterns)
{
    std::vector<std::uint64_t> seen;
    for (std::uint64_t pass = 0; pass < 24; ++pass)
        seen.push_back(cst::memoryPattern(pass));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

TEST(MemoryPattern, ShareOfFreeMemory)
{
    EXPECT_EQ(cst::memoryTestBytes(800ull << 20), 100u << 20);
    EXPECT_EQ(cst::memoryTestBytes(64ull << 30), 256u << 20);
    EXPECT_EQ(cst::memoryTestBytes(0), 64u << 20);
}

struct StabilityCase {
    const char* name;
    std::string profile; // empty: no profile file
    std::string active; // empty: no active.json
    std::string errorContains; // empty: success expected
    int logicalProcessors;
    std::vector<int> unstableLogical; // among 0..7
};

const char* const kSmtProfile
    = R"({"processor":{"ccds":1,"coresPerCcd":4,"smt":true,"stabilityFloors":[-30,-20,-30,-30]}})";

const StabilityCase kStabilityCases[] = {
    { "SmtMapsTwoThreadsToOneCore", kSmtProfile, R"({"curveOffsets":[0,-25,-30,0]})", "", 8, { 2, 3 } },
    { "OffsetAtTheFloorIsStable", kSmtProfile, R"({"curveOffsets":[-30,-20,-30,-30]})", "", 8, {} },
    { "NoSmt", R"({"processor":{"ccds":2,"coresPerCcd":4,"smt":false,"stabilityFloors":[-10,-10]}})",
        R"({"curveOffsets":[-5,-11]})", "", 8, { 1 } },
    { "NoOffsetsInForce", kSmtProfile, "", "", 8, {} },
    { "CoresWithoutFloor", R"({"processor":{"ccds":1,"coresPerCcd":8,"smt":false}})",
        R"({"curveOffsets":[-50,-50]})", "", 8, {} },
    { "LayoutFallbacks", "{}", R"({"curveOffsets":[-50]})", "", 16, {} },
    { "MissingProfile", "", "", "machine.json", 0, {} },
    { "BrokenProfile", "{\"processor\":", "", "machine.json: is not valid JSON", 0, {} },
    { "FloorsNotNumbers", R"({"processor":{"stabilityFloors":[-1,"x"]}})", "", "/processor/stabilityFloors/1",
        0, {} },
    { "BadCoreCount", R"({"processor":{"ccds":0,"coresPerCcd":8}})", "", "/processor/ccds", 0, {} },
    { "BrokenActive", kSmtProfile, "[1,2", "active.json: not valid JSON", 0, {} },
    { "OffsetsNotAnArray", kSmtProfile, R"({"curveOffsets":5})", "active.json: curveOffsets: not an array", 0,
        {} },
    { "OffsetNotANumber", kSmtProfile, R"({"curveOffsets":[0,0.5]})", "active.json: curveOffsets[1]", 0, {} },
};

class Stability : public ::testing::TestWithParam<StabilityCase> { };

TEST_P(Stability, ReadsFloorsAndOffsets)
{
    const StabilityCase& c = GetParam();
    tmtest::TempInstallation install;
    const auto profile = install.dir() / "machine.json";
    const auto active = install.systemRoot() / "hwplat" / "active.json";
    if (!c.profile.empty())
        tmtest::writeFile(profile, c.profile);
    if (!c.active.empty())
        tmtest::writeFile(active, c.active);

    const cst::CoreStabilityResult result = cst::readCoreStability(profile, active);
    if (!c.errorContains.empty()) {
        EXPECT_NE(result.error.find(c.errorContains), std::string::npos) << result.error;
        return;
    }
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.stability.logicalProcessors, c.logicalProcessors);
    for (int n = 0; n < 8; ++n) {
        const bool expected
            = std::find(c.unstableLogical.begin(), c.unstableLogical.end(), n) != c.unstableLogical.end();
        EXPECT_EQ(result.stability.unstable(n), expected) << "logical processor " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Stability, ::testing::ValuesIn(kStabilityCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
