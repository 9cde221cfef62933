// The command-line reader and the exit code, called directly.
#include "stress/StressCommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>

using stress::parseCommandLine;

TEST(StressCommandLine, DefaultsWithoutArguments)
{
    const auto parsed = parseCommandLine({});
    // Ends the test on a refused command line, which then shows as one failure instead of one for
    // each setting.
    ASSERT_TRUE(parsed.run);
    EXPECT_EQ(parsed.settings.firstCore, -1);
    EXPECT_EQ(parsed.settings.lastCore, -1);
    EXPECT_EQ(parsed.settings.timeLimitSeconds, 600);
    EXPECT_EQ(parsed.settings.stressMode, 2);
    EXPECT_EQ(parsed.settings.logLevel, 1);
    EXPECT_EQ(parsed.output, "");
}

TEST(StressCommandLine, EveryOptionInAnyOrder)
{
    // Each value differs from its default, so an option that was passed over would show. The
    // single value "2-7" fills both core fields.
    const auto parsed = parseCommandLine(
        { "--log-level", "3", "--stress-mode", "1", "--time-limit", "30", "--num-cores", "2-7" });
    ASSERT_TRUE(parsed.run);
    EXPECT_EQ(parsed.settings.firstCore, 2);
    EXPECT_EQ(parsed.settings.lastCore, 7);
    EXPECT_EQ(parsed.settings.timeLimitSeconds, 30);
    EXPECT_EQ(parsed.settings.stressMode, 1);
    EXPECT_EQ(parsed.settings.logLevel, 3);
}

// Numbers past the 32-bit range stay at its top instead of wrapping to a small, plausible value.
TEST(StressCommandLine, HugeNumbersSaturate)
{
    // 4294967296 is 2^32 and would wrap to 0; 4294967297 would wrap to 1, a plausible core or log
    // level. The log level comes out as 4, not as the 32-bit top.
    const auto parsed = parseCommandLine(
        { "--time-limit", "4294967296", "--num-cores", "1-4294967297", "--log-level", "4294967297" });
    ASSERT_TRUE(parsed.run);
    EXPECT_EQ(parsed.settings.timeLimitSeconds, 2147483647);
    EXPECT_EQ(parsed.settings.firstCore, 1);
    EXPECT_EQ(parsed.settings.lastCore, 2147483647);
    EXPECT_EQ(parsed.settings.logLevel, 4);
}

TEST(StressCommandLine, UsageTextHasEightLines)
{
    const std::string usage = stress::usageText();
    EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 8);
    // The last character must be a newline too, or eight newlines could mean nine lines.
    EXPECT_EQ(usage.back(), '\n');
}

// Each pair is the library's result and the exit code expected for it.
class ExitCode : public ::testing::TestWithParam<std::pair<int, int>> { };

TEST_P(ExitCode, NeverTurnsAFailureIntoAPass)
{
    EXPECT_EQ(stress::exitCodeForResult(GetParam().first), GetParam().second);
}

// The system keeps only the low eight bits of an exit code, so 256, 512 and -256 would all arrive
// as 0 and must become 1. 257 may pass unchanged because it arrives as 1, and -1 because it
// arrives as 255.
INSTANTIATE_TEST_SUITE_P(Results, ExitCode,
    ::testing::Values(std::pair { 0, 0 }, std::pair { 3, 3 }, std::pair { 255, 255 }, std::pair { 256, 1 },
        std::pair { 512, 1 }, std::pair { -256, 1 }, std::pair { 257, 257 }, std::pair { -1, -1 }));
