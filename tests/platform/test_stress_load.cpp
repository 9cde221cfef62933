// The load a stress run tells the simulated hardware about, as both sides see it: it counts while the run
// lives, runs at the same time add up, and a run that dies, however, stops counting at once and leaves
// nothing behind.
#include "TempInstallation.h"
#include "platform/StressLoad.h"

#include <gtest/gtest.h>

#include <csignal>
#include <numeric>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plat::PublishedStressLoad;
using plat::readStressLoad;
using plat::StressLoad;

namespace {

// Both ends count: cores(0, 191) sizes the vector to 192 and iota fills it with 0 to 191. last
// must not be smaller than first - 1, or the cast turns a negative size into a huge one.
std::vector<int> cores(int first, int last)
{
    std::vector<int> out(std::size_t(last - first + 1));
    std::iota(out.begin(), out.end(), first);
    return out;
}

class StressLoadRecord : public ::testing::Test {
protected:
    StressLoadRecord() { fs::create_directories(root); }

    // install has to stay declared above root: members are initialised in this order, and root is
    // taken from install.
    tmtest::TempInstallation install;
    const fs::path root = install.systemRoot();
};

TEST_F(StressLoadRecord, CountsWhileARunLivesAndRunsAddUp)
{
    EXPECT_FALSE(readStressLoad(root)) << "no run, no load";
    {
        // The cores go in unsorted and with 2 given twice; the reading below expects them in order
        // and once each.
        const PublishedStressLoad memory({ { 7, 1, 2, 3, 2 }, 1 }, root);
        ASSERT_TRUE(memory.published());
        const auto seen = readStressLoad(root);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->cores, (std::vector<int> { 1, 2, 3, 7 }));
        EXPECT_EQ(seen->mode, 1);
        {
            // Shares no core with the first run, so the reading must be the union of both. It ends
            // with the inner braces, before the next check.
            const PublishedStressLoad another({ { 0, 5, 95 }, 1 }, root);
            ASSERT_TRUE(another.published());
            EXPECT_EQ(readStressLoad(root)->cores, (std::vector<int> { 0, 1, 2, 3, 5, 7, 95 }));
        }
        EXPECT_EQ(readStressLoad(root)->cores, (std::vector<int> { 1, 2, 3, 7 }))
            << "one run's end leaves the other's load";
    }
    EXPECT_FALSE(readStressLoad(root));
    EXPECT_TRUE(fs::is_empty(root)) << "the record is no file";
}

TEST_F(StressLoadRecord, EveryModeAndTheLargestProcessorReadBack)
{
    for (const int mode : { 0, 1, 2 }) {
        // The run ends with the loop's body, so the next mode is published with no other load
        // beside it.
        const PublishedStressLoad run({ cores(0, 191), mode }, root);
        ASSERT_TRUE(run.published());
        const auto seen = readStressLoad(root);
        ASSERT_TRUE(seen) << mode;
        EXPECT_EQ(seen->cores, cores(0, 191));
        EXPECT_EQ(seen->mode, mode);
    }
}

struct Unpublished {
    const char* name;
    StressLoad load;
    bool folderExists;
};

class UnpublishedLoads : public StressLoadRecord, public ::testing::WithParamInterface<Unpublished> { };

TEST_P(UnpublishedLoads, CountForNothing)
{
    const Unpublished& c = GetParam();
    // The fixture creates root but not the folder "missing" below it, so publishing has no place
    // to go.
    const fs::path folder = c.folderExists ? root : root / "missing";
    const PublishedStressLoad run(c.load, folder);
    EXPECT_FALSE(run.published());
    EXPECT_FALSE(readStressLoad(folder));
}

// The last argument names each case after its name field, which must therefore be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UnpublishedLoads,
    ::testing::Values(Unpublished { "noCore", { {}, 0 }, true },
        Unpublished { "negativeCore", { { -1 }, 0 }, true },
        Unpublished { "corePastTheRecord", { { plat::kStressCoreBytes }, 0 }, true },
        Unpublished { "unknownMode", { { 0 }, 3 }, true },
        Unpublished { "noSimulatedPc", { { 0 }, 0 }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StressLoadRecord, AKilledRunStopsCountingAndLeavesNothing)
{
    // The child sends one byte through this pipe once it has tried to publish; without it the
    // parent could read the load too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const PublishedStressLoad run({ cores(0, 15), 2 }, root);
        const char told = run.published() ? 'y' : 'n';
        // The child leaves through _exit, so it never returns into the test framework or runs the
        // fixture's cleanup on the folder the parent still uses.
        if (::write(ready[1], &told, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    // The parent has closed its own write end, so a child that dies before writing makes read
    // return 0 instead of blocking for ever.
    char told = 0;
    ASSERT_EQ(::read(ready[0], &told, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(told, 'y');
    const auto seen = readStressLoad(root);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->cores, cores(0, 15));

    ::kill(child, SIGKILL);
    // kill merely sends the signal. waitpid returns once the child has ended, so the readings
    // after it cannot race with its death.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(readStressLoad(root));
    EXPECT_TRUE(fs::is_empty(root));
}

} // namespace
