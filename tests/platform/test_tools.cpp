#include "DeepRegistry.h"
#include "FileReplacements.h"
#include "ProcessHelper.h"
#include "RegCommand.h"
#include "StandIn.h"
#include "TempInstallation.h"
#include "platform/BootOptions.h"
#include "platform/PowerEvents.h"
#include "platform/Registry.h"
#include "platform/SimulatedPc.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace plat;
using plat::tools::runReg;
using plat::tools::runStandIn;

namespace {
// exitCode is -1 when the shell that ran the program did not exit normally, a number no real exit
// code (0 to 255) can be mistaken for.
struct ProgramRun {
    int exitCode;
    std::string out;
};

// Starts a laid-out program with a plain argument list and collects its standard output.
ProgramRun runProgram(const fs::path& program, const std::vector<std::string>& args)
{
    // Single quotes keep the shell from touching the backslashes of registry keys, the braces of
    // {code} and spaces. An argument must not hold a single quote itself, as nothing escapes it.
    std::string command = "'" + program.string() + "'";
    for (const auto& arg : args)
        command += " '" + arg + "'";
    // The error stream is joined to the output, so callers find "ERROR: ..." and usage texts in
    // out as well.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 512> buffer {};
    // Appending by the count fread returns, not as a C string, keeps NUL characters in out;
    // AQueryWritesAValueWithANulWhole depends on it. A count of 0 ends the loop.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    // pclose waits for the program to end and returns a wait status, not the exit code, hence the
    // macros.
    const int status = ::pclose(pipe);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, out };
}

// The text of a registry store of exactly `bytes` bytes (at least 300): HKLM holds "small", a REG_DWORD of 1,
// and "big", a REG_SZ of 'b's that takes up the rest.
std::string largeRegistryStore(std::size_t bytes)
{
    // head stops inside the open quotes of big's data, so the filler can follow directly. Keys of
    // the JSON objects are in lower case, while the "name" fields keep the spelling shown to
    // users.
    const std::string head
        = R"({"format": "tunemark-registry 1", "root": {"name": "", "values": {}, "subkeys": {)"
          R"("hkey_local_machine": {"name": "HKEY_LOCAL_MACHINE", "values": {)"
          R"("small": {"name": "small", "type": "REG_DWORD", "data": 1}, )"
          R"("big": {"name": "big", "type": "REG_SZ", "data": ")";
    // Closes, in order, the string, big and the values, then, after the empty subkeys, the hive,
    // the root's subkeys, the root and the document.
    const std::string tail = "\"}}, \"subkeys\": {}}}}}\n";
    // The filler is what head and tail leave over. The subtraction is unsigned, so a size below
    // their sum would wrap round to a huge count; the minimum stated above rules that out.
    return head + std::string(bytes - head.size() - tail.size(), 'b') + tail;
}
} // namespace

// Values go in through the program and come out through Registry in this process, and the other
// way round for none of them: what is tested is that both use one store on disk, whatever case a
// name is given in.
TEST(RegTool, RoundTripThroughTheProgram)
{
    tmtest::TempInstallation install;
    const fs::path reg = install.copyBuilt("tools/reg");
    const std::string key = "HKLM\\SOFTWARE\\Valmor\\Tunemark";
    EXPECT_EQ(runProgram(reg, { "add", key, "/v", "VersionNumber", "/t", "REG_SZ", "/d", "1.2.3.4", "/f" })
                  .exitCode,
        0);
    EXPECT_EQ(
        runProgram(reg, { "add", key, "/v", "Flags", "/t", "REG_DWORD", "/d", "0x1F", "/f" }).exitCode, 0);

    std::string version;
    // The value was added as VersionNumber; the lower-case name must find it.
    EXPECT_EQ(Registry().getString(key, "versionnumber", version), regcode::kSuccess);
    EXPECT_EQ(version, "1.2.3.4");

    const ProgramRun query = runProgram(reg, { "query", key, "/v", "flags" });
    EXPECT_EQ(query.exitCode, 0);
    // Asked for "flags", the tool prints the name as it was stored, and the 0x1F that went in
    // comes back in lower-case hexadecimal.
    EXPECT_NE(query.out.find("    Flags    REG_DWORD    0x1f\n"), std::string::npos) << query.out;

    EXPECT_EQ(runProgram(reg, { "delete", key, "/v", "Flags", "/f" }).exitCode, 0);
    const ProgramRun missing = runProgram(reg, { "query", key, "/v", "Flags" });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("ERROR: The system was unable to find"), std::string::npos) << missing.out;
}

// One registry serves the whole table, so the rows are a script: each runs on what the rows before
// it left, and moving one can change the result of another.
TEST(RegTool, CommandsAndTheirErrors)
{
    tmtest::TempInstallation install;
    Registry registry;
    const std::string key = "HKCU\\Software\\T";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string words; // in stdout for 0, in stderr for 1
    };
    // Row two differs from row one by case alone and lacks /f, so it must meet the existing value.
    // 4294967296 is 2^32, one more than a REG_DWORD can hold. Near the end, /va removes the
    // default value that /ve then misses, while the key stays until the next delete; the same
    // delete repeated finds nothing.
    const std::vector<Case> cases {
        { { "add", key, "/v", "Multi", "/t", "REG_MULTI_SZ", "/d", "a\\0b\\0" }, 0, "successfully" },
        { { "add", key, "/v", "multi", "/d", "x" }, 1, "add /f to overwrite" },
        { { "add", key, "/ve", "/d", "default text" }, 0, "successfully" },
        { { "add", key + "\\Sub\\Deeper" }, 0, "successfully" },
        { { "query", key }, 0,
            "    (Default)    REG_SZ    default text\n    Multi    REG_MULTI_SZ    a\\0b\\0\n\n"
            "HKCU\\Software\\T\\Sub\n" },
        { { "add", key, "/v", "D", "/t", "REG_DWORD", "/d", "4294967296", "/f" }, 1,
            "Invalid data for REG_DWORD" },
        { { "add", key, "/v", "D", "/t", "REG_DWORD", "/d", "-1", "/f" }, 1, "Invalid data for REG_DWORD" },
        { { "add", key, "/v", "D", "/t", "REG_BINARY", "/d", "00" }, 1, "unsupported type" },
        { { "add", "Software\\NoHive", "/f" }, 1, "hive" },
        { { "query" }, 1, "usage" },
        { { "rename", key }, 1, "unknown verb" },
        { { "query", key, "/f" }, 1, "invalid or repeated option" },
        { { "query", key, "/v" }, 1, "invalid or repeated option" },
        { { "delete", key }, 1, "needs /f" },
        { { "delete", key, "/va", "/f" }, 0, "successfully" },
        { { "query", key, "/ve" }, 1, "unable to find" },
        { { "delete", key, "/f" }, 0, "successfully" }, // with its subkeys
        { { "query", key }, 1, "unable to find" },
        { { "delete", key, "/f" }, 1, "unable to find" },
    };
    for (const auto& c : cases) {
        // Called in process, which keeps output and errors apart; runProgram would mix them and
        // hide a message written to the wrong one.
        const auto result = runReg(c.args, registry);
        const std::string args = testing::PrintToString(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << args << result.err;
        const std::string& text = c.exitCode == 0 ? result.out : result.err;
        EXPECT_NE(text.find(c.words), std::string::npos) << args << "\n" << text;
    }
    std::vector<RegValue> values;
    // The parent of the deleted key must still answer, even though it holds no values of its own.
    EXPECT_EQ(registry.values("HKCU\\Software", values), regcode::kSuccess) << "only the deleted tree went";
}

// Deleting a hive, under any of its names, or a missing key is refused before anything is written; a key
// goes with its whole tree in one replacement of the store's file.
TEST(RegTool, DeleteRefusesAHiveOrAMissingKeyUntouchedAndTakesATreeAtOnce)
{
    tmtest::TempInstallation install;
    const fs::path reg = install.copyBuilt("tools/reg");
    const std::string product = "HKLM\\SOFTWARE\\Valmor\\Tunemark";
    Registry registry;
    ASSERT_EQ(registry.setValue("HKLM\\SOFTWARE\\Keep", "kept", std::string("yes")), regcode::kSuccess);
    ASSERT_EQ(registry.setValue(product, "InstallationPath", install.dir().string()), regcode::kSuccess);
    ASSERT_EQ(registry.setValue("HKCU\\Software\\Keep", "kept", std::uint32_t(1)), regcode::kSuccess);
    // A value two levels down gives the delete a real tree to take, beside the value in Gone
    // itself.
    ASSERT_EQ(
        registry.setValue("HKLM\\SOFTWARE\\Gone\\Sub\\Deeper", "v", std::uint32_t(1)), regcode::kSuccess);
    ASSERT_EQ(registry.setValue("HKLM\\SOFTWARE\\Gone", "v", std::uint32_t(1)), regcode::kSuccess);
    struct Case {
        std::string key;
        int exitCode;
        std::string words;
    };
    const std::string hive = "ERROR: a hive cannot be deleted";
    // The hive rows vary the short and long names, the case and a trailing backslash or slash, so
    // the refusal cannot rest on comparing plain text. The row that succeeds stands last:
    // Gone\Missing is meant to fail below a parent that still exists.
    const std::vector<Case> cases {
        { "HKLM", 1, hive },
        { "HKCU", 1, hive },
        { "HKEY_LOCAL_MACHINE\\", 1, hive },
        { "hkey_current_user", 1, hive },
        { "hKlM/", 1, hive },
        { "HKCR", 1, hive },
        { "HKLM\\SOFTWARE\\Missing", 1, "ERROR: The system was unable to find" },
        { "HKLM\\SOFTWARE\\Gone\\Missing", 1, "ERROR: The system was unable to find" },
        { "hklm\\software\\GONE", 0, "The operation completed successfully." },
    };
    // Watches the store's file from here on, after the setup has written it.
    tmtest::FileReplacements replacements(registry.file());
    ASSERT_TRUE(replacements.watching());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Taken afresh for each row, together with the count, so a row is judged by its own
        // effect.
        const std::string before = tmtest::readFile(registry.file());
        const int replacedBefore = replacements.count();
        const ProgramRun run = runProgram(reg, { "delete", c.key, "/f" });
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_NE(run.out.find(c.words), std::string::npos) << run.out;
        // A refusal must cause no replacement: a rewrite with the same bytes would pass the
        // comparison of texts below but not this one. The successful delete must cause exactly
        // one, though the tree has three keys.
        EXPECT_EQ(replacements.count() - replacedBefore, c.exitCode == 0 ? 1 : 0);
        if (c.exitCode != 0)
            EXPECT_TRUE(tmtest::readFile(registry.file()) == before) << "the file changed";
    }

    const ProgramRun query = runProgram(reg, { "query", "HKLM\\SOFTWARE" });
    EXPECT_EQ(query.exitCode, 0) << query.out;
    // The newline in the searched text pins the end of the name, so a longer key that merely
    // starts with Keep would not match.
    EXPECT_NE(query.out.find("HKLM\\SOFTWARE\\Keep\n"), std::string::npos) << query.out;
    EXPECT_NE(query.out.find("HKLM\\SOFTWARE\\Valmor\n"), std::string::npos) << query.out;
    EXPECT_EQ(query.out.find("Gone"), std::string::npos) << query.out;
    std::string path;
    EXPECT_EQ(registry.getString(product, "InstallationPath", path), regcode::kSuccess);
    EXPECT_EQ(path, install.dir().string());
    std::uint32_t kept = 0;
    EXPECT_EQ(registry.getDword("HKCU\\Software\\Keep", "kept", kept), regcode::kSuccess);
}

// /va empties a key of its values in one replacement of the file, so a kill cannot leave some of them; its
// subkeys stay, and a missing key is refused with nothing written.
TEST(RegTool, DeleteAllValuesAtOnce)
{
    tmtest::TempInstallation install;
    const fs::path reg = install.copyBuilt("tools/reg");
    const std::string key = "HKLM\\SOFTWARE\\Many";
    Registry registry;
    // Fifty values make the difference plain: removing them one at a time would replace the file
    // up to fifty times, where one replacement is expected.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(registry.setValue(key, "v" + std::to_string(i), std::uint32_t(i)), regcode::kSuccess);
    ASSERT_EQ(registry.setValue(key + "\\Sub", "kept", std::uint32_t(1)), regcode::kSuccess);
    // Must come after the setup's writes, because the checks below compare the count itself with
    // 1, not a difference.
    tmtest::FileReplacements replacements(registry.file());
    ASSERT_TRUE(replacements.watching());

    const ProgramRun run = runProgram(reg, { "delete", key, "/va", "/f" });
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(replacements.count(), 1);
    std::vector<RegValue> values;
    EXPECT_EQ(registry.values(key, values), regcode::kSuccess);
    EXPECT_TRUE(values.empty());
    std::uint32_t kept = 0;
    EXPECT_EQ(registry.getDword(key + "\\Sub", "kept", kept), regcode::kSuccess);

    // The comparison starts from the file as the first delete left it, with the key emptied.
    const std::string before = tmtest::readFile(registry.file());
    const ProgramRun missing = runProgram(reg, { "delete", "HKLM\\SOFTWARE\\Missing", "/va", "/f" });
    EXPECT_EQ(missing.exitCode, 1) << missing.out;
    EXPECT_NE(missing.out.find("unable to find"), std::string::npos) << missing.out;
    // Still the one replacement of the first delete, so the refused command did not even rewrite
    // the same content.
    EXPECT_EQ(replacements.count(), 1);
    EXPECT_TRUE(tmtest::readFile(registry.file()) == before);
}

TEST(RegTool, CorruptStoreIsNamed)
{
    tmtest::TempInstallation install;
    // The simulated PC is laid out first; its store is then overwritten with text that is not
    // JSON.
    plat::ensureSystemRoot();
    tmtest::writeFile(install.systemRoot() / "registry" / "registry.json", "garbage");
    Registry registry;
    const auto result = runReg({ "query", "HKLM\\SOFTWARE" }, registry);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("registry.json is corrupt"), std::string::npos) << result.err;

    // A store nested 100,000 deep is refused the same way by the program, which lives to say so.
    tmtest::writeFile(install.systemRoot() / "registry" / "registry.json", tmtest::deepRegistryStore(100000));
    // Run as a separate process, so that a stack overflow on the deep store would end the tool and
    // show as another exit code, not take the test down.
    const ProgramRun deep = runProgram(install.copyBuilt("tools/reg"), { "query", "HKLM\\SOFTWARE" });
    EXPECT_EQ(deep.exitCode, 1);
    EXPECT_NE(deep.out.find("registry.json is corrupt: it nests deeper than 512 levels of keys can"),
        std::string::npos)
        << deep.out;
}

// An add that would grow the store past what a load reads ends with exit code 1 and says why; the file stays
// as it was, byte for byte, and every value can still be queried. (A test's store reads less than 64 MiB.)
TEST(RegTool, AnAddTheStoreCannotHoldChangesNothing)
{
    tmtest::TempInstallation install;
    const fs::path file = install.dir() / "reg.json";
    // 64 << 10 is 65536 bytes, the "64 KiB" the message names. The file starts at 65436 bytes, so
    // it can still be read, but the 100 bytes left cannot take the 1000 characters added below.
    const std::uint64_t limit = 64 << 10;
    const std::string full = largeRegistryStore(limit - 100);
    tmtest::writeFile(file, full);
    // Built on its own file with its own small limit. That is why the commands run in process
    // here: the limit is an argument of this object.
    Registry registry(file, limit);

    const auto add
        = runReg({ "add", "HKLM\\SOFTWARE\\T", "/v", "v", "/d", std::string(1000, 'v'), "/f" }, registry);
    EXPECT_EQ(add.exitCode, 1);
    EXPECT_EQ(add.out, "");
    EXPECT_NE(add.err.find("ERROR: registry file " + file.string() + " would grow to "), std::string::npos)
        << add.err;
    EXPECT_NE(add.err.find("larger than the 64 KiB a registry file may hold: nothing was changed\n"),
        std::string::npos)
        << add.err;
    EXPECT_TRUE(tmtest::readFile(file) == full) << "the file changed";

    const auto query = runReg({ "query", "HKLM", "/v", "small" }, registry);
    EXPECT_EQ(query.exitCode, 0) << query.err;
    // The REG_DWORD of 1 from largeRegistryStore, listed between blank lines, shows that the store
    // still loads after the refused add.
    EXPECT_EQ(query.out, "\nHKLM\n    small    REG_DWORD    0x1\n\n");
}

// A query writes its listing whole: a value that holds a NUL character is written with it and all that
// follows, and so are the values and subkeys after it.
TEST(RegTool, AQueryWritesAValueWithANulWhole)
{
    tmtest::TempInstallation install;
    const fs::path reg = install.copyBuilt("tools/reg");
    const std::string key = "HKLM\\SOFTWARE\\Nul";
    Registry registry;
    // The length is needed: 6 characters, the NUL and 5 more make 12. Without it the string would
    // end at the NUL and the test would check nothing.
    const std::string withNul("before\0after", 12);
    ASSERT_EQ(registry.setValue(key, "a", withNul), regcode::kSuccess);
    // This value and the subkey are listed after the one with the NUL, so a listing cut off there
    // would lose them.
    ASSERT_EQ(registry.setValue(key, "b", std::string("next")), regcode::kSuccess);
    ASSERT_EQ(registry.createKey(key + "\\Sub"), regcode::kSuccess);

    const ProgramRun all = runProgram(reg, { "query", key });
    EXPECT_EQ(all.exitCode, 0);
    // withNul is joined as a std::string, so the expected text holds the NUL too and the
    // comparison covers what follows it.
    EXPECT_EQ(all.out,
        "\n" + key + "\n    a    REG_SZ    " + withNul + "\n    b    REG_SZ    next\n\n" + key + "\\Sub\n");
    const ProgramRun one = runProgram(reg, { "query", key, "/v", "a" });
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_EQ(one.out, "\n" + key + "\n    a    REG_SZ    " + withNul + "\n\n");
}

// The reg tool and the stand-ins check the machine profile whole at every start, as the program does, with
// the same check: whatever stands in its place or is wrong in it, base field or hardware field, and whether
// or not the simulated PC exists already, the tool ends at once with exit code 78 and a message naming the
// file (and the field), does nothing, and a FIFO nobody writes to never holds it.
TEST(Tools, RefuseABrokenMachineProfileAtEveryStart)
{
    struct Case {
        const char* kind; // "FIFO", "folder", or a profile of `profile` text
        const char* profile;
        const char* field; // named in the message; "" for the whole file
        bool pcExists; // the simulated PC was made before the profile broke
    };
    // The first two rows spoil the file as a whole, the others a single field. The same wrong user
    // stands twice, without and with an existing PC. A tcl of 300 exceeds 255, the most a byte
    // holds, and the 0 in the last path is the module profile's index in its array.
    const std::vector<Case> cases {
        { "FIFO", "", "", false },
        { "folder", "", "", false },
        { "base field", R"({"system": {"user": 5}})", "/system/user", false },
        { "base field", R"({"system": {"user": 5}})", "/system/user", true },
        { "hardware field", R"({"processor": {"limits": {"pptW": -5}}})", "/processor/limits/pptW", true },
        { "timing beyond its byte", R"({"memory": {"timings": {"tcl": 300}}})", "/memory/timings/tcl", true },
        { "module profile timing beyond its register", R"({"memory": {"xprfProfiles": [{"tcl": 256}]}})",
            "/memory/xprfProfiles/0/tcl", true },
    };
    for (const std::string program : { "reg", "tasklist" }) {
        for (const Case& c : cases) {
            const std::string kind = c.kind;
            SCOPED_TRACE(program + ", " + kind + (c.pcExists ? ", on an existing simulated PC" : ""));
            tmtest::TempInstallation install;
            const fs::path tool = install.copyBuilt("tools/" + program);
            // Has to happen before TUNEMARK_MACHINE names the broken profile, so that the PC is
            // made without it.
            if (c.pcExists)
                plat::ensureSystemRoot();
            const fs::path profile = install.dir() / "machine.json";
            if (kind == "FIFO") {
                ASSERT_EQ(::mkfifo(profile.c_str(), 0600), 0);
            } else if (kind == "folder") {
                fs::create_directory(profile);
            } else {
                tmtest::writeFile(profile, c.profile);
            }
            install.setEnv("TUNEMARK_MACHINE", profile.string());

            const fs::path errors = install.dir() / "tool.err";
            // reg is given an add and tasklist runs bare: had they gone on, one would leave a key
            // and the other a recorded call, which the end of the loop looks for.
            std::vector<std::string> argv { tool.string() };
            if (program == "reg")
                argv.insert(argv.end(), { "add", "HKLM\\SOFTWARE\\T", "/f" });
            // Not runProgram, whose read would block for as long as the tool does; here the wait
            // ends at kEventBound.
            const pid_t pid = tmtest::spawnProgram(argv, install.dir() / "tool.out", errors);
            ASSERT_GT(pid, 0);
            const auto end = tmtest::waitForEnd(pid, tmtest::kEventBound);
            // Frees a tool still stuck on opening the FIFO: a writer that opens and closes it lets
            // the open return and then gives end of file. O_NONBLOCK makes this open fail at once
            // when nobody is reading, so the test cannot hang in turn.
            if (!end)
                ::close(::open(profile.c_str(), O_WRONLY | O_NONBLOCK));
            ASSERT_TRUE(end.has_value()) << "the tool waited on the profile";
            EXPECT_TRUE(end->exited);
            EXPECT_EQ(end->code, 78);
            const std::string message = tmtest::readFile(errors);
            EXPECT_NE(message.find(program + " cannot start: machine profile " + profile.string()),
                std::string::npos)
                << message;
            // An empty field string marks the rows where the whole file is wrong and no field can
            // be named.
            if (*c.field) {
                EXPECT_NE(message.find("field " + std::string(c.field) + ":"), std::string::npos) << message;
            }
            // The .created marker must be there exactly when the test made the PC itself; a tool
            // that stopped in time adds none.
            EXPECT_EQ(fs::exists(install.systemRoot() / ".created"), c.pcExists) << "made a simulated PC";
            if (c.pcExists) {
                // The broken profile is taken away before this process looks at the PC through the
                // same library.
                install.setEnv("TUNEMARK_MACHINE", std::nullopt);
                EXPECT_EQ(Registry().keyExists("HKLM\\SOFTWARE\\T"), regcode::kNotFound);
                EXPECT_TRUE(plat::toolCalls("tasklist").empty());
            }
        }
    }
}

TEST(BootOptions, BcdeditEditsTakeEffectAtTheNextRestart)
{
    tmtest::TempInstallation install;
    std::string startOptions;
    // The starting point: the options a new simulated PC has before any edit.
    ASSERT_EQ(Registry().getString(kStartOptionsKey, kStartOptionsValue, startOptions), regcode::kSuccess);
    EXPECT_EQ(startOptions, " NOEXECUTE=OPTIN");

    EXPECT_EQ(runStandIn("bcdedit", { "/set", "numproc", "128" }).exitCode, 0);
    Registry().getString(kStartOptionsKey, kStartOptionsValue, startOptions);
    EXPECT_EQ(startOptions, " NOEXECUTE=OPTIN") << "not before the restart";
    // The restart is what moves the edit into the registry value. The result has two spaces before
    // the option and its name in upper case, although the edit said numproc.
    plat::requestRestart("boot options");
    Registry().getString(kStartOptionsKey, kStartOptionsValue, startOptions);
    EXPECT_EQ(startOptions, " NOEXECUTE=OPTIN  NUMPROC=128");

    // Also accepts the tool's name with .exe, the {current} entry and the option in capitals. The
    // repeat after it fails although no restart has come between: the registry still shows the
    // option, but the edits already made are what count.
    EXPECT_EQ(runStandIn("bcdedit.exe", { "/deletevalue", "{current}", "NUMPROC" }).exitCode, 0);
    EXPECT_EQ(runStandIn("bcdedit", { "/deletevalue", "numproc" }).exitCode, 1) << "already gone";
    EXPECT_EQ(runStandIn("bcdedit", { "/frobnicate" }).exitCode, 1);
    plat::requestRestart("boot options");
    Registry().getString(kStartOptionsKey, kStartOptionsValue, startOptions);
    EXPECT_EQ(startOptions, " NOEXECUTE=OPTIN");

    const auto calls = plat::toolCalls("bcdedit");
    // One set, two deletes and the unknown switch: the two calls that failed are recorded as well,
    // and the one made as bcdedit.exe counts under bcdedit.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], (std::vector<std::string> { "bcdedit", "/set", "numproc", "128" }));
}

TEST(StandIns, MemoryQueriesAnswerInTheSystemTableShape)
{
    tmtest::TempInstallation install;
    // Two modules of different size, so that the answers must keep one row per module in the
    // profile's order.
    install.writeMachineProfile(
        R"({"memory": {"modules": [{"capacityGiB": 12, "smbiosType": 34}, {"capacityGiB": 8, "smbiosType": 34}]}})");
    const auto capacity = runStandIn(
        "powershell", { "Get-CimInstance -ClassName Win32_PhysicalMemory | Select-Object capacity" });
    EXPECT_EQ(capacity.exitCode, 0);
    // 12 GiB is 12 * 1073741824 = 12884901888 bytes, and 8 GiB is 8589934592. The longer number
    // has 11 digits, which sets the column's width: the other gets one space and the 8-letter
    // heading three.
    EXPECT_EQ(capacity.out, "\r\n   capacity\r\n   --------\r\n12884901888\r\n 8589934592\r\n\r\n\r\n");
    const auto type = runStandIn(
        "powershell", { "Get-CimInstance -ClassName Win32_PhysicalMemory | Select-Object SMBIOSMemoryType" });
    // Here the heading is the widest entry with 16 letters, so each 34 is moved right by 14
    // spaces.
    EXPECT_EQ(type.out,
        "\r\nSMBIOSMemoryType\r\n----------------\r\n              34\r\n              34\r\n\r\n\r\n");
    EXPECT_EQ(runStandIn("powershell", { "Remove-Item C:\\" }).exitCode, 1);
}

TEST(StandIns, ProfileAnswersReplaceTheBuiltInBehaviour)
{
    tmtest::TempInstallation install;
    // The names are spelled in another case than the calls below use, and the first call gives a
    // full path: an answer is found by the file name, whatever its case.
    install.writeMachineProfile(R"({"tools": {"msiexec": {"exitCode": 3, "stdout": "busy"},
                                              "BCDEDIT": {"exitCode": 1}}})");
    const auto msi = runStandIn("/root/Windows/System32/MsiExec", { "/i", "pkg.msi", "/qn" });
    EXPECT_EQ(msi.exitCode, 3);
    EXPECT_EQ(msi.out, "busy");
    EXPECT_EQ(runStandIn("bcdedit", { "/set", "numproc", "4" }).exitCode, 1);
    // The set of numproc must not have been noted for the next restart either.
    EXPECT_TRUE(plat::bootOptions().empty()) << "a failing tool changes nothing";
    // tasklist has no entry in this profile and keeps its usual behaviour.
    EXPECT_EQ(runStandIn("tasklist", {}).exitCode, 0);
    // The call is recorded even though the profile answered it, with the folder dropped from the
    // name but its case kept.
    EXPECT_EQ(
        plat::toolCalls("MsiExec").at(0), (std::vector<std::string> { "MsiExec", "/i", "pkg.msi", "/qn" }));

    // Exit codes end at 255, so 300 is refused, and the message names the field. The new profile
    // applies to the next call in the same process.
    install.writeMachineProfile(R"({"tools": {"tasklist": {"exitCode": 300}}})");
    const auto broken = runStandIn("tasklist", {});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("/tools/tasklist/exitCode"), std::string::npos) << broken.err;
}

TEST(StandIns, LaidOutUnderEveryNameAndCopiedIntoTheSystemFolder)
{
    tmtest::TempInstallation install;
    for (const auto& name : plat::tools::standInNames())
        EXPECT_TRUE(fs::exists(tmtest::TempInstallation::buildInstallDir() / "tools" / name)) << name;
    // The tools must lie in the installation before the system root is made, as MsiExec is
    // expected in its System32 folder right afterwards.
    install.copyBuilt("tools");
    const fs::path msiexec = plat::ensureSystemRoot() / "Windows" / "System32" / "MsiExec";
    ASSERT_TRUE(fs::exists(msiexec));
    // Run from its place in System32 to show that the copy works there and records its call in the
    // same PC.
    const ProgramRun run = runProgram(msiexec, { "/x", "{code}", "/quiet" });
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(
        plat::toolCalls("MsiExec").at(0), (std::vector<std::string> { "MsiExec", "/x", "{code}", "/quiet" }));
}

TEST(StandIns, FindTheirSimulatedPcFromWhereTheyLie)
{
    // Started by the program, which sets no variables: the tools must find the installation folder above
    // tools/, and the system root above Windows/System32.
    tmtest::TempInstallation install;
    install.copyBuilt("tools");
    const fs::path msiexec = plat::ensureSystemRoot() / "Windows" / "System32" / "MsiExec";
    // Options for env, which removes the two variables for the started tool alone; this process
    // keeps them, so its own checks below still look at the right PC.
    const std::vector<std::string> unset { "-u", "TUNEMARK_INSTALL_DIR", "-u", "TUNEMARK_SYSTEM_ROOT" };
    // Both insertions go to the front, so the later one ends up first: the -u options, then the
    // program, then its arguments, the order env expects.
    auto withoutVariables = [&](const fs::path& program, std::vector<std::string> args) {
        args.insert(args.begin(), program.string());
        args.insert(args.begin(), unset.begin(), unset.end());
        return runProgram("/usr/bin/env", args);
    };
    EXPECT_EQ(
        withoutVariables(install.dir() / "tools" / "reg", { "add", "HKLM\\SOFTWARE\\T", "/f" }).exitCode, 0);
    // Shows that the tool found this very PC: having succeeded in some other store would not make
    // the key appear here.
    EXPECT_EQ(Registry().keyExists("HKLM\\SOFTWARE\\T"), regcode::kSuccess);
    EXPECT_EQ(withoutVariables(install.dir() / "tools" / "tasklist", {}).exitCode, 0);
    // Lies below the system root instead of in tools/, so it covers the other way of finding the
    // PC.
    EXPECT_EQ(withoutVariables(msiexec, { "/i", "x.msi" }).exitCode, 0);
    EXPECT_EQ(plat::toolCalls("tasklist").size(), 1u);
    EXPECT_EQ(plat::toolCalls("MsiExec").size(), 1u);
}

// A person suspends and resumes the simulated PC with `power`: the program listening on it hears each event,
// and the tool returns only once the program's subscribers are done with it; the machine sleeps then, also
// when no program listens, and a resume is no sleep.
TEST(PowerTool, SuspendAndResumeReachTheProgramOfThisPc)
{
    tmtest::TempInstallation install;
    const fs::path power = install.copyBuilt("tools/power");
    // Nothing listens yet, so the tool reports failure, but the sleep is counted all the same.
    const ProgramRun alone = runProgram(power, { "suspend" });
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_NE(alone.out.find("No program listens"), std::string::npos) << alone.out;
    EXPECT_EQ(plat::sleepCount(), 1) << "the PC sleeps with no program listening";

    // The source is one object for the whole process, so it is reset before use and again at the
    // end, before the locals its subscriber refers to are gone.
    PowerEventSource& source = PowerEventSource::instance();
    source.resetForTesting();
    std::mutex mutex;
    std::vector<unsigned long> heard;
    // Events arrive while this thread is blocked in runProgram, so the subscriber runs on another
    // thread and heard needs the mutex.
    source.subscribe([&](void*, unsigned long type, void*) {
        std::lock_guard lock(mutex);
        heard.push_back(type);
        return 0ul;
    });
    ASSERT_TRUE(source.listenForOutsideEvents());
    EXPECT_TRUE(source.listenForOutsideEvents()) << "a second call reports the listener that runs";

    const ProgramRun suspend = runProgram(power, { "suspend" });
    EXPECT_EQ(suspend.exitCode, 0) << suspend.out;
    {
        // No waiting or retrying is needed, as the tool has returned. The lock must stay inside
        // these braces: held during the next runProgram it would block the subscriber, and with it
        // the tool that waits for the subscriber.
        std::lock_guard lock(mutex);
        EXPECT_EQ(heard, std::vector<unsigned long>({ PowerEventSource::kSuspend }));
    }
    // One sleep from the suspend nobody heard and one from this; the resume below must leave it at
    // 2.
    EXPECT_EQ(plat::sleepCount(), 2);
    EXPECT_EQ(runProgram(power, { "resume" }).exitCode, 0);
    EXPECT_EQ(plat::sleepCount(), 2);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(
            heard, std::vector<unsigned long>({ PowerEventSource::kSuspend, PowerEventSource::kResume }));
    }
    // No word, an unknown word and two valid words at once: the tool takes exactly one.
    for (const std::vector<std::string>& wrong :
        { std::vector<std::string> {}, { "hibernate" }, { "suspend", "resume" } }) {
        const ProgramRun refused = runProgram(power, wrong);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.out.find("Usage: power suspend | power resume"), std::string::npos) << refused.out;
    }
    {
        std::lock_guard lock(mutex);
        // The refused calls must not have sent anything, not even the first word of "suspend
        // resume".
        EXPECT_EQ(heard.size(), 2u);
    }
    source.resetForTesting();
}
