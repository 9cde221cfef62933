// The load kernels of the stress library: every variant this processor runs must agree with the scalar
// reference and must notice a wrong value.
#include "ArithmeticKernel.h"
#include "CoreStability.h"
#include "MemoryPattern.h"
#include "TempInstallation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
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
    // Every lane stays an odd whole number in its range: a lane that left it would no longer carry every
    // bit of its state to the end of the pass.
    for (double x : work) {
        ASSERT_GE(x, 0x1p51);
        ASSERT_LE(x, 0x1.8p52);
        ASSERT_EQ(std::fmod(x, 2.0), 1.0) << x;
    }
    EXPECT_EQ(std::set<double>(work.begin(), work.end()).size(), work.size());
}

TEST_P(ArithmeticVariant, NoticesOneWrongBitInAnyLane)
{
    const cst::ArithmeticKernel& kernel = *GetParam();
    const std::vector<double> reference = cst::arithmeticReference(kernel, 4096);
    std::vector<double> work;
    for (std::size_t lane = 0; lane < reference.size(); ++lane) {
        std::vector<double> expected = reference;
        expected[lane] = std::nextafter(expected[lane], 0.0);
        EXPECT_FALSE(cst::arithmeticPass(kernel, 4096, expected, work)) << "lane " << lane;
    }
}

double flipBit(double x, int bit)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits ^= 1ull << bit;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// A pass of `steps` from the seeds with `hook` run on the lanes before step `at`: what a fault in an
// accumulator at that moment leaves at the end of the pass.
std::vector<double> passWithFault(const cst::ArithmeticKernel& kernel, std::size_t steps, std::size_t at,
    const std::function<void(std::vector<double>&)>& hook)
{
    std::vector<double> lanes = cst::arithmeticSeeds(kernel.lanes());
    kernel.run(lanes.data(), at);
    hook(lanes);
    kernel.run(lanes.data(), steps - at);
    return lanes;
}

// Any one bit of any accumulator flipped at any step must leave the pass with a wrong result. The step is
// the same at every iteration, so a short pass shows what a long one would.
TEST_P(ArithmeticVariant, CatchesEveryFlippedBitOfEveryLaneAtEveryStepTried)
{
    const cst::ArithmeticKernel& kernel = *GetParam();
    constexpr std::size_t kSteps = 40;
    const std::vector<double> expected = cst::arithmeticReference(kernel, kSteps);
    ASSERT_EQ(passWithFault(kernel, kSteps, 0, [](std::vector<double>&) {}), expected);

    std::vector<std::string> missed;
    for (const std::size_t at : { std::size_t(0), std::size_t(1), std::size_t(2), kSteps / 2, kSteps - 1 }) {
        for (std::size_t lane = 0; lane < expected.size(); ++lane) {
            for (int bit = 0; bit < 64; ++bit) {
                const std::vector<double> result = passWithFault(kernel, kSteps, at,
                    [&](std::vector<double>& lanes) { lanes[lane] = flipBit(lanes[lane], bit); });
                if (std::memcmp(result.data(), expected.data(), expected.size() * sizeof(double)) == 0)
                    missed.push_back("step " + std::to_string(at) + " lane " + std::to_string(lane) + " bit "
                        + std::to_string(bit));
            }
        }
    }
    EXPECT_TRUE(missed.empty()) << missed.size() << " flips missed, first: " << missed.front();
}

// The flips that need the most steps to show: the half unit of a lane below 2^52 and its sign, on a lane
// that sits just above and just below 2^52 when the flip comes.
TEST_P(ArithmeticVariant, CatchesTheLowestBitAndTheSignOfBorderValues)
{
    const cst::ArithmeticKernel& kernel = *GetParam();
    for (const double start : { 0x1p51 + 1, 0x1p52 - 1, 0x1p52 + 1, 0x1.8p52 - 1 }) {
        for (int bit : { 0, 63 }) {
            std::vector<double> clean(std::size_t(kernel.lanes()), start);
            std::vector<double> faulty = clean;
            faulty[0] = flipBit(faulty[0], bit);
            kernel.run(clean.data(), 1000);
            kernel.run(faulty.data(), 1000);
            EXPECT_NE(faulty[0], clean[0]) << start << " bit " << bit;
            EXPECT_EQ(std::vector<double>(faulty.begin() + 1, faulty.end()),
                std::vector<double>(clean.begin() + 1, clean.end()));
        }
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

// A large buffer sits on huge-page boundaries and holds every byte asked for; the parts of the mapping
// trimmed off to align it must not be the ones in use.
TEST(MemoryBuffer, LargeBufferIsAlignedToHugePagesAndWholeForItsSize)
{
    for (const std::size_t bytes : { std::size_t(2u << 20), std::size_t((5u << 20) + 4096) }) {
        cst::MemoryBuffer buffer(bytes);
        ASSERT_TRUE(buffer.valid());
        EXPECT_EQ(buffer.bytes(), bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.words()) % (2u << 20), 0u);
        const cst::MemoryKernel& kernel = cst::bestMemoryKernel();
        kernel.write(buffer.words(), buffer.wordCount(), cst::memoryPattern(3), true);
        EXPECT_TRUE(kernel.verify(buffer.words(), buffer.wordCount(), cst::memoryPattern(3)));
    }
}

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
    { "NoSmt",
        R"({"processor":{"ccds":2,"coresPerCcd":4,"smt":false,"stabilityFloors":[-10,-10,-10,-10,-10,-10,-10,-10]}})",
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
