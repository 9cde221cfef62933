/*
 * Checks that createNamedObject tells the first taker of a name from later ones, inside one
 * process and between several. The race test starts probe programs that wait for a common start
 * file, reads their answers, and lets them go through a release file.
 */
#include "ProcessHelper.h"
#include "TempInstallation.h"
#include "platform/NamedObject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fs = std::filesystem;

TEST(NamedObject, StaysTakenWithinTheProcess)
{
    tmtest::TempInstallation install;
    EXPECT_FALSE(plat::createNamedObject("unit-object"));
    EXPECT_TRUE(plat::createNamedObject("unit-object"));
    EXPECT_FALSE(plat::createNamedObject("other-object"));
}

TEST(NamedObject, NamesThatAreNoFileNameAreRefused)
{
    tmtest::TempInstallation install;
    for (const char* name : { "", ".", "..", "../outside", "a/b" })
        EXPECT_THROW(plat::createNamedObject(name), std::invalid_argument) << name;
    EXPECT_FALSE(fs::exists(install.dir() / "outside"));
}

// Probes started together, several rounds: exactly one of each round made the object, and once every
// holder has ended the name is free again.
TEST(NamedObject, OfSimultaneousStartsExactlyOneIsFirst)
{
    tmtest::TempInstallation install;
    constexpr int kProbes = 8;
    for (int round = 0; round < 5; ++round) {
        // New file names each round, as a start file left from the last one would let probes run
        // ahead.
        const fs::path start = install.dir() / ("start" + std::to_string(round));
        const fs::path release = install.dir() / ("release" + std::to_string(round));
        std::vector<pid_t> probes;
        std::vector<fs::path> outputs;
        for (int i = 0; i < kProbes; ++i) {
            outputs.push_back(install.dir() / ("out" + std::to_string(round) + "-" + std::to_string(i)));
            probes.push_back(tmtest::spawnProgram(
                { TM_NAMED_OBJECT_PROBE, "COMM-VALMOR-APPS-TARVO", start.string(), release.string() },
                outputs.back()));
            ASSERT_GT(probes.back(), 0);
        }
        tmtest::writeFile(start, "");
        int first = 0;
        for (const fs::path& output : outputs) {
            // All eight answers are read before the release file is written; a holder that ended
            // early could free the name and let a second probe print 0.
            ASSERT_TRUE(tmtest::eventually([&] { return tmtest::readFile(output).ends_with("\n"); }));
            first += tmtest::readFile(output) == "0\n" ? 1 : 0;
        }
        EXPECT_EQ(first, 1) << "round " << round;
        tmtest::writeFile(release, "");
        // Every holder must be gone before the next round, or nobody would be first in it.
        for (pid_t probe : probes)
            EXPECT_EQ(tmtest::waitForExit(probe), 0);
    }
}
