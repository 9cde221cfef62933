// The Stress program as its callers see it: a process whose standard output and exit code are checked
// byte for byte, bound to a stub library that records what it was asked to run.
#include "ChildProcess.h"
#include "TempInstallation.h"
#include "stress/StressCommandLine.h"

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;

namespace {

// Must agree with what krovcst_version returns in the stub.
const std::string kVersion = "\nCPU Stress Test Library version: 9.8.7-stub\n";

// Shows the library's own result, not the exit code: a result of 256 is printed as 256 although
// the program exits with 1.
std::string resultLine(int result)
{
    return "\nCPU Stress Test return code: " + std::to_string(result) + "\n";
}

// Only the number in brackets varies. The rest, the 185 included, is fixed text that is compared
// byte for byte.
std::string errorLine(int result)
{
    return "[ERR] : krovcst_testbench : main : 185 : Stress testing error [" + std::to_string(result) + "]\n";
}

// Expected at log level 4 only. The number tells the way out: 190 after a run, 102 after the help,
// 175 after an unknown option.
std::string trace(int number)
{
    return "[TRACE] : krovcst_testbench : main : " + std::to_string(number) + " : Exit\n";
}

// This message is followed by the usage text, while those for refused values stand alone. Some end
// in a full stop and some do not, and the comparison is exact.
const std::string kUnknown = "Unknown option or incorrect usage\n";
const std::string kCores = "Invalid input passed as core's number.\n";
const std::string kTime = "Invalid input passed as time limit.\n";
const std::string kMode = "Invalid input passed as stress mode. Valid modes are 0, 1 and 2.\n";
const std::string kLevel = "Invalid input passed as log level\n";

// One run of the program: what it is given, what the stub is told to return, and what must be seen
// from outside. The rows of kCases fill the fields by position, so a change of their order must be
// made there as well.
struct ProgramCase {
    // Serves as the test's name and as the name of its record file, so it must be unique and hold
    // only letters and digits.
    const char* name;
    std::vector<std::string> args;
    // Has no effect in the cases where the library is not run; those rows leave it at 0.
    int libraryResult;
    std::string expectedOutput; // exact standard output
    // The code as a waiting parent sees it, from 0 to 255, so a result of -1 is expected as 255.
    int expectedExitCode;
    std::string expectedCall; // "first last seconds mode level", empty: the library must not be run
};

// What a run with a library result of 0 prints: the version, the result and, at level 4 alone, the
// trace. No error line belongs in it.
std::string passed(int logLevel = 1)
{
    return kVersion + resultLine(0) + (logLevel == 4 ? trace(190) : "");
}

// Filled at start-up from the strings above, which must therefore stay defined before it. In the
// row FailureAtTraceLevel the stub returns 3 at level 4, so the version, error, result and trace
// lines follow one another and the exit code is 3. Among the core values, "2--7" counts as 2 to 7,
// yet a dash in front, as in "-3", is refused. Among the log levels, 5 and 17 become 4 and "1x"
// counts as 1, while 0 and 9 are refused.
const ProgramCase kCases[] = {
    // Defaults and results.
    { "NoArguments", {}, 0, passed(), 0, "-1 -1 600 2 1" },
    { "FailureAtTraceLevel", { "--log-level", "4" }, 3, kVersion + errorLine(3) + resultLine(3) + trace(190),
        3, "-1 -1 600 2 4" },
    { "FailureAtErrorLevel", {}, 3, kVersion + errorLine(3) + resultLine(3), 3, "-1 -1 600 2 1" },
    { "ResultOfOneIsAFailureToo", {}, 1, kVersion + errorLine(1) + resultLine(1), 1, "-1 -1 600 2 1" },
    { "NegativeResult", {}, -1, kVersion + errorLine(-1) + resultLine(-1), 255, "-1 -1 600 2 1" },
    // A multiple of 256 would reach the caller as 0, a pass.
    { "ResultOf256ExitsWithOne", {}, 256, kVersion + errorLine(256) + resultLine(256), 1, "-1 -1 600 2 1" },
    { "ResultOf512ExitsWithOne", {}, 512, kVersion + errorLine(512) + resultLine(512), 1, "-1 -1 600 2 1" },
    { "CallerArguments", { "--stress-mode", "0", "--time-limit", "30", "--num-cores", "5" }, 0, passed(), 0,
        "5 5 30 0 1" },
    { "RepeatedOptionOverrides", { "--time-limit", "5", "--time-limit", "7" }, 0, passed(), 0,
        "-1 -1 7 2 1" },

    // --num-cores
    { "CoresSingle", { "--num-cores", "4" }, 0, passed(), 0, "4 4 600 2 1" },
    { "CoresRange", { "--num-cores", "2-7" }, 0, passed(), 0, "2 7 600 2 1" },
    { "CoresReversedPassedAsGiven", { "--num-cores", "7-2" }, 0, passed(), 0, "7 2 600 2 1" },
    { "CoresDoubleDash", { "--num-cores", "2--7" }, 0, passed(), 0, "2 7 600 2 1" },
    { "CoresTrailingDash", { "--num-cores", "3-" }, 0, passed(), 0, "3 3 600 2 1" },
    { "CoresThirdPieceIgnored", { "--num-cores", "2-7-9" }, 0, passed(), 0, "2 7 600 2 1" },
    { "CoresHugeSaturates", { "--num-cores", "99999999999" }, 0, passed(), 0,
        "2147483647 2147483647 600 2 1" },
    { "CoresNegativeRefused", { "--num-cores", "-3" }, 0, kCores, 1, "" },
    { "CoresLetterRefused", { "--num-cores", "3a" }, 0, kCores, 1, "" },
    { "CoresLetterInSecondPieceRefused", { "--num-cores", "3-b" }, 0, kCores, 1, "" },
    { "CoresEmptyRefused", { "--num-cores", "" }, 0, kCores, 1, "" },

    // --time-limit
    { "TimeEmptyIsZero", { "--time-limit", "" }, 0, passed(), 0, "-1 -1 0 2 1" },
    { "TimeNegativeRefused", { "--time-limit", "-5" }, 0, kTime, 1, "" },
    { "TimePlusRefused", { "--time-limit", "+5" }, 0, kTime, 1, "" },
    { "TimeUnitRefused", { "--time-limit", "10s" }, 0, kTime, 1, "" },

    // --stress-mode
    { "ModeZero", { "--stress-mode", "0" }, 0, passed(), 0, "-1 -1 600 0 1" },
    { "ModeOne", { "--stress-mode", "1" }, 0, passed(), 0, "-1 -1 600 1 1" },
    { "ModeLeadingZeroRefused", { "--stress-mode", "01" }, 0, kMode, 1, "" },
    { "ModeThreeRefused", { "--stress-mode", "3" }, 0, kMode, 1, "" },
    { "ModeLeadingSpaceRefused", { "--stress-mode", " 1" }, 0, kMode, 1, "" },

    // --log-level
    { "LevelFiveIsFour", { "--log-level", "5" }, 0, passed(4), 0, "-1 -1 600 2 4" },
    { "LevelSeventeenIsFour", { "--log-level", "17" }, 0, passed(4), 0, "-1 -1 600 2 4" },
    { "LevelOneX", { "--log-level", "1x" }, 0, passed(), 0, "-1 -1 600 2 1" },
    { "LevelThree", { "--log-level", "3" }, 0, passed(), 0, "-1 -1 600 2 3" },
    { "LevelZeroRefused", { "--log-level", "0" }, 0, kLevel, 1, "" },
    { "LevelNineRefused", { "--log-level", "9" }, 0, kLevel, 1, "" },
    { "LevelEmptyRefused", { "--log-level", "" }, 0, kLevel, 1, "" },

    // Help, unknown options and their order.
    { "Help", { "--help" }, 0, stress::usageText(), 0, "" },
    { "ShortHelp", { "-h" }, 0, stress::usageText(), 0, "" },
    { "HelpAtTraceLevel", { "--log-level", "4", "-h" }, 0, stress::usageText() + trace(102), 0, "" },
    { "HelpIgnoresWhatFollows", { "--help", "--bogus" }, 0, stress::usageText(), 0, "" },
    { "BadValueBeforeHelp", { "--time-limit", "10s", "--help" }, 0, kTime, 1, "" },
    { "UnknownAfterTraceLevel", { "--log-level", "4", "--bogus" }, 0,
        kUnknown + stress::usageText() + trace(175), 1, "" },
    { "UnknownBeforeTraceLevel", { "--bogus", "--log-level", "4" }, 0, kUnknown + stress::usageText(), 1,
        "" },
    { "BareValueIsUnknown", { "5" }, 0, kUnknown + stress::usageText(), 1, "" },
    { "OptionsAreCaseSensitive", { "--HELP" }, 0, kUnknown + stress::usageText(), 1, "" },

    // A value option with nothing behind it never runs the test.
    { "CoresWithoutValue", { "--num-cores" }, 0, kCores, 1, "" },
    { "TimeWithoutValue", { "--stress-mode", "0", "--time-limit" }, 0, kTime, 1, "" },
    { "ModeWithoutValue", { "--stress-mode" }, 0, kMode, 1, "" },
    { "LevelWithoutValue", { "--log-level", "4", "--log-level" }, 0, kLevel, 1, "" },
};

// All cases share one installation, which is set up once for the suite. They stay apart because
// each case has a record file of its own.
class StressProgram : public ::testing::TestWithParam<ProgramCase> {
protected:
    static void SetUpTestSuite()
    {
        s_install = std::make_unique<tmtest::TempInstallation>();
        s_install->copyBuilt("Stress");
        // The stub takes the real library's file name beside the program, so the loader binds the
        // program to it.
        fs::copy_file(TM_STRESS_STUB, s_install->dir() / "libtq-cst.so");
    }
    // Ends the installation with the suite instead of leaving it to the destruction of statics at
    // exit.
    static void TearDownTestSuite() { s_install.reset(); }

    static std::unique_ptr<tmtest::TempInstallation> s_install;
};

// Empty until SetUpTestSuite fills it.
std::unique_ptr<tmtest::TempInstallation> StressProgram::s_install;

// The stub is steered through the environment alone: one variable names the file it records its
// call in, the other gives the result it returns. The expected output and exit code then show how
// the program handled that result.
TEST_P(StressProgram, PrintsRunsAndExitsAsAsked)
{
    const ProgramCase& c = GetParam();
    // Named after the case, because the stub appends to the file and would otherwise mix the calls
    // of several cases.
    const fs::path calls = s_install->dir() / (std::string(c.name) + ".calls");
    const tmtest::ChildResult result = tmtest::runChild((s_install->dir() / "Stress").string(), c.args,
        { { "TM_STUB_CALLS", calls.string() }, { "TM_STUB_RESULT", std::to_string(c.libraryResult) } });

    EXPECT_EQ(result.standardOutput, c.expectedOutput);
    EXPECT_EQ(result.exitCode, c.expectedExitCode);
    // The stub ends each call with a newline, so a second run of the library would leave a second
    // line and fail here. Where no call is expected the file is never made, and the check relies
    // on readFile giving an empty text for it.
    EXPECT_EQ(tmtest::readFile(calls), c.expectedCall.empty() ? "" : c.expectedCall + "\n");
    // Holds for the failing cases too, since the program's own error messages go to standard
    // output.
    EXPECT_EQ(result.standardError, "");
}

// The last argument names each test after its case instead of its index, so a failure tells which
// row it came from.
INSTANTIATE_TEST_SUITE_P(Cases, StressProgram, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

} // namespace

namespace {

// Without its library beside it the program does not start: the system's loader refuses it before any
// line of the program's own is written.
TEST(StressProgramStart, NeedsItsLibraryBesideIt)
{
    tmtest::TempInstallation install;
    install.copyBuilt("Stress");
    // Even the help, which runs no stress test, must not be printed here.
    const tmtest::ChildResult result = tmtest::runChild((install.dir() / "Stress").string(), { "--help" });
    // The exact code is left open, because the loader and not the program ends the process.
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, "");
}

// The program with the real library, as the curve optimizer starts it.
class StressWithRealLibrary : public ::testing::Test {
protected:
    // Runs anew for each test, so a profile that one test overwrites does not reach the next.
    StressWithRealLibrary()
    {
        m_install.copyBuilt("Stress");
        m_install.copyBuilt("libtq-cst.so");
        // Four cores with two threads each. With the offsets below, core 0 sits exactly on its
        // floor of -30, and core 1, at -25, is 5 under its floor of -20. Cores 2 and 3 are at 0,
        // well above theirs.
        m_install.writeMachineProfile(
            R"({"processor":{"ccds":1,"coresPerCcd":4,"smt":true,"stabilityFloors":[-30,-20,-30,-30]}})");
        tmtest::writeFile(
            m_install.systemRoot() / "hwplat" / "active.json", R"({"curveOffsets":[-30,-25,0,0]})");
    }

    tmtest::ChildResult run(const std::vector<std::string>& args)
    {
        return tmtest::runChild((m_install.dir() / "Stress").string(), args);
    }

    tmtest::TempInstallation m_install;
};

TEST_F(StressWithRealLibrary, OneSecondOnAStableThreadPasses)
{
    // Thread 1 belongs to core 0 (1 / 2 = 0), whose offset equals its floor; a core on its floor
    // still counts as stable.
    const auto result = run({ "--stress-mode", "0", "--time-limit", "1", "--num-cores", "1" });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput,
        "\nCPU Stress Test Library version: " TM_PRODUCT_VERSION "\n\nCPU Stress Test return code: 0\n");
}

TEST_F(StressWithRealLibrary, ThreadOfACoreBelowItsFloorFails)
{
    // Thread 3 belongs to core 1 (3 / 2 = 1), the only one below its floor.
    const auto result = run({ "--stress-mode", "0", "--time-limit", "600", "--num-cores", "3" });
    // The library's 18 is no multiple of 256, so it reaches the caller unchanged.
    EXPECT_EQ(result.exitCode, 18);
    EXPECT_NE(result.standardOutput.find("Stress testing error [18]"), std::string::npos);
}

// Stress checks the machine profile whole before it does anything, as the program does: a field the
// stress library never reads (a memory timing beyond its register) ends it with 78 and the field named, and
// nothing is run or printed on standard output.
TEST_F(StressWithRealLibrary, ABrokenMachineProfileEndsItBeforeAnything)
{
    struct Case {
        const char* profile;
        const char* field;
    };
    for (const Case& c : { Case { R"({"processor": {"ccds": 0}})", "/processor/ccds" },
             Case { R"({"memory": {"timings": {"tcl": 300}}})", "/memory/timings/tcl" } }) {
        // Adds the field to each failure message, which tells the rounds of the loop apart.
        SCOPED_TRACE(c.field);
        // Replaces the valid profile from the constructor. The path is kept because the error
        // message must name it.
        const std::filesystem::path profile = m_install.writeMachineProfile(c.profile);
        // With a valid profile the first line would print the help and exit with 0, and the second
        // would run and pass, so only the profile can be what stops them.
        for (const std::vector<std::string>& args : { std::vector<std::string> { "--help" },
                 std::vector<std::string> { "--stress-mode", "0", "--time-limit", "1", "--num-cores", "1" } }) {
            const auto result = run(args);
            EXPECT_EQ(result.exitCode, 78);
            EXPECT_EQ(result.standardOutput, "");
            // Compared up to the colon only, which leaves the wording of the reason free to
            // change.
            EXPECT_NE(result.standardError.find("Stress cannot start: machine profile " + profile.string()
                          + ", field " + c.field + ":"),
                std::string::npos)
                << result.standardError;
        }
    }
}

} // namespace
