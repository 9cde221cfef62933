// The stress library through its C interface, as the Stress program binds it, on a simulated PC of
// the test's own.
#include "ProcessHelper.h"
#include "TempInstallation.h"
#include "krovcst/krovcst.h"
#include "platform/StressLoad.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Two CCDs of two cores with SMT: logical processors 0-7, physical core = logical / 2.
const char* const kProfile = R"({
  "name": "stress test machine",
  "processor": {"ccds": 2, "coresPerCcd": 2, "smt": true, "stabilityFloors": [-30, -20, -25, -30]}
})";

class StressLibrary : public ::testing::Test {
protected:
    // The machine profile is written before any test body runs, so each krovcst_run call finds
    // four physical cores with floors -30, -20, -25 and -30. No offsets are written here: a test
    // that depends on them calls setOffsets first.
    StressLibrary() { m_install.writeMachineProfile(kProfile); }

    void setOffsets(const std::string& json)
    {
        tmtest::writeFile(m_install.systemRoot() / "hwplat" / "active.json", json);
    }

    tmtest::TempInstallation m_install;
};

TEST_F(StressLibrary, VersionIsText)
{
    ASSERT_NE(krovcst_version(), nullptr);
    EXPECT_STRNE(krovcst_version(), "");
}

TEST_F(StressLibrary, OneSecondOnOneCorePasses)
{
    // The first four arguments are the first and last logical processor, the time in seconds and
    // the mode. The test writes no offsets, so a pass here also covers a run without them.
    EXPECT_EQ(krovcst_run(1, 1, 1, 0, 1), KROVCST_PASSED);
}

// The simulated hardware learns which physical cores a run keeps busy, and of which kind, for as long as
// the run lasts.
TEST_F(StressLibrary, ARunTellsTheSimulatedPcWhichCoresItLoads)
{
    setOffsets(R"({"curveOffsets":[0,0,0,0]})");
    // Checked before the run starts, so that a load seen later can only be this run's.
    EXPECT_FALSE(plat::readStressLoad(m_install.systemRoot()));
    int result = -1;
    // krovcst_run returns only when the run ends, so it needs a thread of its own while this one
    // polls. `result` is read after the join, which orders the thread's write before that read.
    std::thread run([&] { result = krovcst_run(2, 5, 4, 1, 1); });
    std::optional<plat::StressLoad> seen;
    // EXPECT and not ASSERT: leaving the function here would destroy a thread that is still
    // joinable, which terminates the whole test program. The lambda keeps what it read in `seen`,
    // so the load can be examined after the run is over.
    EXPECT_TRUE(tmtest::eventually(
        [&] { return (seen = plat::readStressLoad(m_install.systemRoot())).has_value(); }));
    run.join();
    EXPECT_EQ(result, KROVCST_PASSED);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->cores, (std::vector<int> { 1, 2 }))
        << "logical processors 2-5 are physical cores 1 and 2";
    EXPECT_EQ(seen->mode, 1);
    EXPECT_FALSE(plat::readStressLoad(m_install.systemRoot())) << "the run is over";
}

struct ShortRun {
    int first;
    int last;
    int mode;
};

class ShortRuns : public StressLibrary, public ::testing::WithParamInterface<ShortRun> { };

// Every mode, on one core and on more logical processors than the host may have.
TEST_P(ShortRuns, Pass)
{
    // Each offset equals its core's floor. Only a deeper one counts as unstable, so these runs
    // must pass at the very edge.
    setOffsets(R"({"curveOffsets":[-30,-20,-25,-30]})");
    EXPECT_EQ(krovcst_run(GetParam().first, GetParam().last, 0, GetParam().mode, 1), KROVCST_PASSED);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShortRuns,
    ::testing::Values(ShortRun { 0, 0, 0 }, ShortRun { 0, 0, 1 }, ShortRun { 0, 0, 2 },
        ShortRun { -1, -1, 0 }, ShortRun { -1, -1, 1 }, ShortRun { -1, -1, 2 }, ShortRun { 2, 7, 2 }));

struct Refusal {
    int first;
    int last;
    int seconds;
    int mode;
    int expected;
};

class Refusals : public StressLibrary, public ::testing::WithParamInterface<Refusal> { };

TEST_P(Refusals, ReturnAtOnceWithACode)
{
    const Refusal& r = GetParam();
    // The valid durations in the table are 600 seconds, so a range or mode accepted by mistake
    // would show as a test that hangs for ten minutes.
    EXPECT_EQ(krovcst_run(r.first, r.last, r.seconds, r.mode, 1), r.expected);
}

// -1 means all processors only when both ends are -1, so {-1, 3} and {0, -1} are refused. With
// eight logical processors, 8 is the first number past the end. With 2147483647 as the last, a
// count taken as last - first + 1 would overflow an int, so the range has to be checked before
// such a sum.
INSTANTIATE_TEST_SUITE_P(Cases, Refusals,
    ::testing::Values(Refusal { 5, 2, 600, 0, KROVCST_BAD_CORE_RANGE },
        Refusal { -1, 3, 600, 0, KROVCST_BAD_CORE_RANGE }, Refusal { 0, -1, 600, 0, KROVCST_BAD_CORE_RANGE },
        Refusal { -2, -2, 600, 0, KROVCST_BAD_CORE_RANGE }, Refusal { 8, 8, 600, 0, KROVCST_BAD_CORE_RANGE },
        Refusal { 0, 2147483647, 600, 0, KROVCST_BAD_CORE_RANGE },
        Refusal { 0, 0, 600, 3, KROVCST_BAD_ARGUMENT }, Refusal { 0, 0, 600, -1, KROVCST_BAD_ARGUMENT },
        Refusal { 0, 0, -1, 0, KROVCST_BAD_ARGUMENT }));

struct Instability {
    const char* name;
    std::string offsets;
    int first;
    int last;
    int expected;
};

class Instabilities : public StressLibrary, public ::testing::WithParamInterface<Instability> { };

// Floors are -30, -20, -25, -30 for physical cores 0-3 (logical 0-1, 2-3, 4-5, 6-7).
TEST_P(Instabilities, FailWhenAnOffsetIsDeeperThanTheFloor)
{
    const Instability& c = GetParam();
    setOffsets(c.offsets);
    // A long run: an unstable core must end it early, not after the time limit.
    const int seconds = c.expected == KROVCST_PASSED ? 0 : 600;
    EXPECT_EQ(krovcst_run(c.first, c.last, seconds, 0, 1), c.expected);
}

// Logical processor 3 belongs to core 3 / 2 = 1, whose -21 is below its floor of -20. The range
// 5-7 touches cores 2 and 3, and -31 on core 3 is enough to fail it. Processors 4-5 are core 2
// alone, so core 1's bad offset does not matter there. The last case is cut-off JSON.
INSTANTIATE_TEST_SUITE_P(Cases, Instabilities,
    ::testing::Values(Instability { "SecondThreadOfUnstableCore", R"({"curveOffsets":[0,-21,0,0]})", 3, 3,
                          KROVCST_UNSTABLE_CORE },
        Instability {
            "AllCoresWithOneUnstable", R"({"curveOffsets":[0,0,-26,0]})", -1, -1, KROVCST_UNSTABLE_CORE },
        Instability {
            "RangeCoveringUnstable", R"({"curveOffsets":[0,0,0,-31]})", 5, 7, KROVCST_UNSTABLE_CORE },
        Instability { "OtherCoreUnstable", R"({"curveOffsets":[0,-21,0,0]})", 4, 5, KROVCST_PASSED },
        Instability { "AtTheFloor", R"({"curveOffsets":[-30,-20,-25,-30]})", -1, -1, KROVCST_PASSED },
        Instability { "Unreadable", R"({"curveOffsets":)", 0, 0, KROVCST_STATE_UNREADABLE }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StressLibrary, WritesNothingOnStandardOutput)
{
    // One bad offset on core 1 lets the three calls below end in three ways: processor 0 passes,
    // processor 2 is on core 1 and fails, and 9 lies outside 0-7.
    setOffsets(R"({"curveOffsets":[0,-21,0,0]})");
    ::testing::internal::CaptureStdout();
    const int passed = krovcst_run(0, 0, 0, 2, 4);
    const int failed = krovcst_run(2, 2, 0, 2, 4);
    const int refused = krovcst_run(9, 9, 0, 2, 4);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(passed, KROVCST_PASSED);
    EXPECT_EQ(failed, KROVCST_UNSTABLE_CORE);
    EXPECT_EQ(refused, KROVCST_BAD_CORE_RANGE);
}

// The error_code overloads make a missing folder an empty set instead of an exception. A set also
// makes two listings comparable whatever order the file system returns.
std::set<std::string> listing(const fs::path& dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        names.insert(it->path().string());
    return names;
}

// /proc/<pid>/task holds one entry per thread. For a process that is gone the folder cannot be
// opened and the count is 0.
int threadCount(pid_t pid)
{
    int count = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
        ++count;
    return count;
}

// The caller stops a test by killing the process; the library must not leave temporary files or shared
// memory behind for anyone to clean up.
TEST_F(StressLibrary, KilledMidRunLeavesNothingBehind)
{
    setOffsets(R"({"curveOffsets":[0,0,0,0]})");
    const fs::path tmp = m_install.dir() / "tmp";
    fs::create_directories(tmp);
    // Set before the fork so that the child inherits it; the listings are also taken before the
    // fork, so they hold nothing of the run.
    m_install.setEnv("TMPDIR", tmp.string());
    const auto shmBefore = listing("/dev/shm");
    const auto installBefore = listing(m_install.dir());

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit leaves the child without running exit handlers or the fixture's destructor, which
    // belong to the parent and its installation.
    if (child == 0)
        ::_exit(krovcst_run(-1, -1, 120, 2, 1));

    // Wait until the load threads run (eight of them plus the main thread), then kill without warning.
    for (int i = 0; i < 1000 && threadCount(child) < 9; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(threadCount(child), 9);
    EXPECT_TRUE(plat::readStressLoad(m_install.systemRoot())) << "the run's load is not shown";
    ::kill(child, SIGKILL);
    int status = 0;
    // waitpid returns once the child has ended, so the checks after it do not race with the kill.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    EXPECT_FALSE(plat::readStressLoad(m_install.systemRoot())) << "a killed run's load still shows";

    EXPECT_EQ(listing("/dev/shm"), shmBefore);
    EXPECT_EQ(listing(m_install.dir()), installBefore);
    EXPECT_TRUE(fs::is_empty(tmp));
}

} // namespace
