/*
 * Turns the stress test's arguments into settings and builds the texts printed around a run,
 * without printing or running anything itself. parseCommandLine goes through the arguments from
 * left to right and stops at the first help request or error, giving back the output and exit code
 * to end with. When all arguments are accepted, the settings come back for a run, whose result
 * runReport and exitCodeForResult turn into text and an exit code. Log level 4 adds an exit trace
 * line to the help, unknown-option and run texts.
 */
#include "stress/StressCommandLine.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace stress {

namespace {

constexpr const char* kSource = "krovcst_testbench";
// These numbers are printed as they stand in the log lines. Being constants, they keep the output
// the same when code in this file moves.
constexpr int kTraceAfterHelp = 102;
constexpr int kTraceAfterUnknownOption = 175;
constexpr int kTraceAfterRun = 190;
constexpr int kErrorLineNumber = 185;

const char* const kRefusedCores = "Invalid input passed as core's number.";
const char* const kRefusedTime = "Invalid input passed as time limit.";
const char* const kRefusedMode = "Invalid input passed as stress mode. Valid modes are 0, 1 and 2.";
const char* const kRefusedLevel = "Invalid input passed as log level";
const char* const kUnknownOption = "Unknown option or incorrect usage";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// True for an empty text as well, so a caller that needs a digit has to check for one itself, as
// readCores does.
bool allDigits(const std::string& text)
{
    for (char c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// The value of the leading decimal digits; numbers past the 32-bit range stay at its top, so an absurd
// core number is refused by the library as out of range rather than wrapping to a valid one.
std::int32_t leadingNumber(const std::string& text)
{
    // The sum is kept in 64 bits and checked after each digit, so it cannot overflow: "4294967296"
    // passes 429496729, exceeds the limit at the last digit and gives 2147483647.
    std::int64_t value = 0;
    for (char c : text) {
        if (!isDigit(c))
            break;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
    }
    return std::int32_t(value);
}

std::string exitTrace(int number)
{
    char line[128];
    std::snprintf(line, sizeof line, "[%s] : %s : %s : %d : Exit\n", "TRACE", kSource, "main", number);
    return line;
}

// Cut at "-": a run of dashes is one cut and a dash at the end leaves no piece.
std::vector<std::string> splitAtDashes(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c != '-') {
            piece += c;
        } else if (!piece.empty()) {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Accepts "3" as cores 3 to 3 and "2-5" as 2 to 5; pieces after the second are ignored. The order
// and existence of the cores are not checked here.
bool readCores(const std::string& value, StressSettings& settings)
{
    // Besides refusing "-3", this guarantees that splitting yields at least one piece, which
    // pieces[0] below depends on.
    if (value.empty() || !isDigit(value.front()))
        return false;
    const std::vector<std::string> pieces = splitAtDashes(value);
    if (!allDigits(pieces[0]))
        return false;
    if (pieces.size() >= 2 && !allDigits(pieces[1]))
        return false;
    // Both pieces have been checked by now, so a refused value leaves the settings as they were.
    settings.firstCore = leadingNumber(pieces[0]);
    settings.lastCore = pieces.size() >= 2 ? leadingNumber(pieces[1]) : settings.firstCore;
    return true;
}

bool readTimeLimit(const std::string& value, StressSettings& settings)
{
    if (!allDigits(value))
        return false;
    settings.timeLimitSeconds = leadingNumber(value);
    return true;
}

// Compares the whole text, so "01" or "1x" is refused and the single digit can be converted
// directly.
bool readStressMode(const std::string& value, StressSettings& settings)
{
    if (value != "0" && value != "1" && value != "2")
        return false;
    settings.stressMode = value[0] - '0';
    return true;
}

// Only the first character decides whether the value is accepted; the leading digits are then
// capped at 4, so "5" is stored as 4 and "2x" as 2.
bool readLogLevel(const std::string& value, StressSettings& settings)
{
    if (value.empty() || value[0] < '1' || value[0] > '5')
        return false;
    settings.logLevel = std::min(leadingNumber(value), 4);
    return true;
}

// Builds the answer for a command line that must not start a run. The settings read so far are
// passed along with it.
ParsedCommandLine endWith(const StressSettings& settings, std::string output, int exitCode)
{
    ParsedCommandLine parsed;
    parsed.run = false;
    parsed.settings = settings;
    parsed.output = std::move(output);
    parsed.exitCode = exitCode;
    return parsed;
}

} // namespace

std::string usageText()
{
    return "Usage: stress.exe --num-cores [<min-core-num>-<max-core-num>] --time-limit <time limit in "
           "seconds> "
           "--stress-mode <stress mode> --log-level <log level>\n"
           "Options:\n"
           "  --num-cores       Set the number of cores (range or single value)\n"
           "  --time-limit      Set the time limit in seconds\n"
           "  --stress-mode     With integer values for setting the stress mode\n"
           "                    0: Stress CPU, 1: Stress Memory, 2: Stress both CPU and Memory\n"
           "  --log-level       1: Err, 2: Info, 3: Debug, 4: Trace\n"
           "  -h, --help        Show this help message and exit\n";
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args)
{
    struct ValueOption {
        const char* name;
        // Stores the value and returns true, or returns false with the settings untouched.
        bool (*read)(const std::string&, StressSettings&);
        const char* refusal;
    };
    static const ValueOption kValueOptions[] = {
        { "--num-cores", readCores, kRefusedCores },
        { "--time-limit", readTimeLimit, kRefusedTime },
        { "--stress-mode", readStressMode, kRefusedMode },
        { "--log-level", readLogLevel, kRefusedLevel },
    };

    StressSettings settings;
    std::size_t index = 0;
    // Each round takes an option and its value together. An option given twice is read twice, and
    // the later value wins.
    while (index < args.size()) {
        const std::string& arg = args[index];
        if (arg == "--help" || arg == "-h") {
            std::string output = usageText();
            // Only options before this point have been read: "--log-level 4 --help" adds the trace
            // line, "--help --log-level 4" does not.
            if (settings.logLevel == 4)
                output += exitTrace(kTraceAfterHelp);
            return endWith(settings, output, 0);
        }
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : kValueOptions) {
            if (arg == candidate.name)
                option = &candidate;
        }
        if (!option) {
            std::string output = std::string(kUnknownOption) + "\n" + usageText();
            if (settings.logLevel == 4)
                output += exitTrace(kTraceAfterUnknownOption);
            return endWith(settings, output, 1);
        }
        // An option with no value behind it is refused like a bad value: the test must not run on
        // settings the caller did not finish giving.
        if (index + 1 >= args.size() || !option->read(args[index + 1], settings))
            return endWith(settings, std::string(option->refusal) + "\n", 1);
        index += 2;
    }
    // The only way out that does not clear the run flag; an empty command line also gets here,
    // with the default settings.
    ParsedCommandLine parsed;
    parsed.settings = settings;
    return parsed;
}

// A null version is printed as nothing, since building a std::string from a null pointer is
// undefined.
std::string versionLine(const char* libraryVersion)
{
    return std::string("\nCPU Stress Test Library version: ") + (libraryVersion ? libraryVersion : "") + "\n";
}

// The error line appears for a nonzero result whatever the log level, and the return code line
// appears for success too.
std::string runReport(std::int32_t result, std::int32_t logLevel)
{
    std::string report;
    char line[160];
    if (result != 0) {
        std::snprintf(line, sizeof line, "[%s] : %s : %s : %d : Stress testing error [%d]\n", "ERR", kSource,
            "main", kErrorLineNumber, int(result));
        report += line;
    }
    std::snprintf(line, sizeof line, "\nCPU Stress Test return code: %d\n", int(result));
    report += line;
    if (logLevel == 4)
        report += exitTrace(kTraceAfterRun);
    return report;
}

int exitCodeForResult(std::int32_t result)
{
    // Where the system keeps only the low byte of an exit code, 256 or 512 would look like
    // success, so such results become 1. Other results, negative ones included, are passed on
    // unchanged.
    if (result != 0 && result % 256 == 0)
        return 1;
    return int(result);
}

} // namespace stress
