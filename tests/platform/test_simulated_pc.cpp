/*
 * Checks what the simulated machine keeps on disk: the system root built from the machine profile,
 * environment lookups answered from it, the logs of restarts and tool calls, and atomic file
 * writes with the sweeps that clear up after dead writers. Tests work in a TempInstallation of
 * their own, so counts and logs start empty. The sweep tests build temporary names around a
 * process id, either of a process that has ended or of the test itself, because that id decides
 * whether a file goes or stays.
 */
#include "KilledWriter.h"
#include "TempInstallation.h"
#include "platform/MachineProfile.h"
#include "platform/SimulatedPc.h"
#include "platform/TemporaryFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(SystemRoot, IsCreatedFromTheProfileOnFirstUse)
{
    tmtest::TempInstallation install;
    install.writeMachineProfile(R"({"system": {"user": "ada"}})");
    // Without this check, folders that were already there would let the test pass even if
    // ensureSystemRoot made nothing.
    ASSERT_FALSE(fs::exists(install.systemRoot()));
    EXPECT_EQ(plat::ensureSystemRoot(), install.systemRoot());
    // The "ada" in the last folder comes from the profile, so the list also shows that the profile
    // was read before the folders were made.
    for (const char* folder : { "registry", "services", "boot", "tools", "Temp", "ProgramData",
             "Windows/System32", "Users/ada/Downloads" })
        EXPECT_TRUE(fs::is_directory(install.systemRoot() / folder)) << folder;

    // A second call leaves what is there alone.
    tmtest::writeFile(install.systemRoot() / "Temp" / "keep", "x");
    plat::ensureSystemRoot();
    EXPECT_EQ(tmtest::readFile(install.systemRoot() / "Temp" / "keep"), "x");
}

TEST(SystemRoot, BrokenProfileGivesAnErrorNotAHalfRoot)
{
    tmtest::TempInstallation install;
    install.writeMachineProfile("{ broken");
    EXPECT_THROW(plat::ensureSystemRoot(), plat::ProfileError);
    // The profile error has to come before .created is written, so that a failed attempt leaves no
    // sign of a finished root.
    EXPECT_FALSE(fs::exists(install.systemRoot() / ".created"));
}

TEST(Environment, AnswersFromTheSystemRootUnlessARealVariableIsSet)
{
    tmtest::TempInstallation install;
    install.writeMachineProfile(R"({"system": {"user": "ada"}})");
    // Environment names are case-sensitive on POSIX, so each spelling is cleared on its own. A
    // value inherited from the shell would otherwise win over the simulated one.
    for (const char* name :
        { "SystemDrive", "SYSTEMDRIVE", "UserProfile", "USERPROFILE", "Temp", "TEMP", "TMP" })
        install.setEnv(name, std::nullopt);
    const std::string root = install.systemRoot().string();
    EXPECT_EQ(plat::environmentValue("SystemDrive"), root);
    EXPECT_EQ(plat::environmentValue("systemdrive"), root);
    EXPECT_EQ(plat::environmentValue("UserProfile"), root + "/Users/ada");
    EXPECT_EQ(plat::environmentValue("TEMP"), root + "/Temp");
    // A name that is neither set nor simulated gives nullopt, which callers can tell apart from an
    // empty value.
    install.setEnv("NOT_SIMULATED_X", std::nullopt);
    EXPECT_EQ(plat::environmentValue("NOT_SIMULATED_X"), std::nullopt);

    // The variable is set in upper case and asked for in mixed case, so the lookup must also try
    // the upper-case spelling. "Temp" below is set and asked for in the same spelling.
    install.setEnv("USERPROFILE", "/elsewhere");
    EXPECT_EQ(plat::environmentValue("UserProfile"), "/elsewhere");
    install.setEnv("Temp", "/t2");
    EXPECT_EQ(plat::environmentValue("Temp"), "/t2");
}

TEST(Restart, RequestsAreCountedAndLogged)
{
    tmtest::TempInstallation install;
    EXPECT_EQ(plat::restartCount(), 0);
    plat::requestRestart("apply tuning");
    plat::requestRestart("numproc");
    EXPECT_EQ(plat::restartCount(), 2);
    const std::string log = tmtest::readFile(install.systemRoot() / "restart-requests.log");
    // Matching through the newline shows that the reason ends its log line; what stands before the
    // Z is left open.
    EXPECT_NE(log.find("Z apply tuning\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Z numproc\n"), std::string::npos) << log;
}

TEST(ToolCalls, RoundTripEvenOddCharacters)
{
    tmtest::TempInstallation install;
    EXPECT_TRUE(plat::toolCalls("bcdedit").empty());
    const std::vector<std::string> first { "bcdedit", "/set", "numproc", "8" };
    // The log puts a tab between arguments and a newline after each call, so these characters
    // would split the entry if written raw. The empty last argument must come back as an argument
    // and not vanish.
    const std::vector<std::string> odd { "tool", "tab\there", "line\nbreak", "back\\slash", "" };
    plat::recordToolCall("bcdedit", first);
    plat::recordToolCall("bcdedit", odd);
    EXPECT_EQ(plat::toolCalls("bcdedit"), (std::vector<std::vector<std::string>> { first, odd }));
    // The first line is 23 bytes long: 7 + 4 + 7 + 1 for the four arguments, 3 tabs and the
    // newline. Plain arguments are stored unescaped.
    EXPECT_EQ(tmtest::readFile(install.systemRoot() / "tools" / "bcdedit.log").substr(0, 23),
        "bcdedit\t/set\tnumproc\t8\n");
}

TEST(AtomicWrite, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    tmtest::TempInstallation install;
    // Nothing here creates "sub", so the first write has to make the parent folder itself.
    const fs::path file = install.dir() / "sub" / "state.txt";
    plat::writeFileAtomically(file, "first");
    plat::writeFileAtomically(file, "second");
    EXPECT_EQ(plat::readWholeFile(file), "second");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path()))
        ++entries;
    // The iterator lists dot files too, so a left-over temporary would raise the count to 2.
    EXPECT_EQ(entries, 1);
    // state.txt is a regular file and cannot serve as a folder, so the write must fail, and the
    // failure must reach the caller as an exception.
    EXPECT_THROW(
        plat::writeFileAtomically(install.dir() / "sub" / "state.txt" / "below", "x"), std::exception);
}

// The sweep of a folder removes what writers that no longer run left behind, of any file and either tag, and
// nothing else: not a running writer's temporary, not a link or a folder of such a name, not a name that
// names no writer, not the files themselves.
TEST(AtomicWrite, TheSweepOfAFolderRemovesOnlyTheTemporariesOfDeadWriters)
{
    tmtest::TempInstallation install;
    const fs::path folder = install.dir() / "Profiles";
    const std::string dead = std::to_string(tmtest::endedProcessId());
    // The test's own process id is sure to belong to a running process during the sweep.
    const std::string running = std::to_string(::getpid());
    struct Entry {
        std::string name;
        bool stays;
    };
    // A name the sweep removes has a leading dot, the file's name, the tag .tmp- or .part-, the
    // writer's process id and a suffix. The Older entry lacks the id and the notes entry lacks the
    // dot, so both stay.
    const std::vector<Entry> entries {
        { ".Gaming.json.tmp-" + dead + "-abcdef", false },
        { ".Settings.json.tmp-" + dead + "-A1b2C3", false },
        { ".libTQInstallUtil.so.part-" + dead + "-xyzxyz", false },
        { ".Quiet.json.tmp-" + running + "-abcdef", true },
        { ".Older.json.tmp-abcdef", true },
        { "Gaming.json", true },
        { "notes.tmp-" + dead + "-abcdef", true },
    };
    for (const Entry& entry : entries)
        tmtest::writeFile(folder / entry.name, "half");
    // Both names match a dead writer's temporary in full, so only the kind of entry can save them.
    // The link's target was written by the loop above.
    fs::create_directory(folder / (".Folder.json.tmp-" + dead + "-abcdef"));
    fs::create_symlink(folder / "Gaming.json", folder / (".Link.json.tmp-" + dead + "-abcdef"));

    plat::removeStaleTemporariesIn(folder);
    for (const Entry& entry : entries)
        EXPECT_EQ(fs::exists(folder / entry.name), entry.stays) << entry.name;
    EXPECT_TRUE(fs::is_directory(folder / (".Folder.json.tmp-" + dead + "-abcdef")));
    EXPECT_TRUE(fs::is_symlink(folder / (".Link.json.tmp-" + dead + "-abcdef")));
}

// A folder that is a link leads to a place that is not the sweeper's to clean: neither the sweep of a
// folder nor the one after a write goes through it, while the same sweeps of the place itself do remove the
// dead writers' temporaries there.
TEST(AtomicWrite, NoSweepGoesThroughALinkedFolder)
{
    const std::string dead = std::to_string(tmtest::endedProcessId());
    const std::vector<std::string> temporaries { ".state.txt.tmp-" + dead + "-abcdef",
        ".Report.json.tmp-" + dead + "-abcdef" };
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> sweep;
        std::size_t removedInPlace; // how many of the temporaries the sweep removes when it is not a link
    };
    // The folder sweep takes the temporaries of both files. The other sweep is given state.txt, so
    // it takes that file's one and leaves the one of Report.json.
    const std::vector<Case> cases {
        { "folder sweep", [](const fs::path& folder) { plat::removeStaleTemporariesIn(folder); }, 2 },
        { "sweep of one file's temporaries",
            [](const fs::path& folder) { plat::removeStaleTemporaries(folder / "state.txt", ".tmp"); }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, since the sweep at the end of a case removes files the next one
        // needs.
        tmtest::TempInstallation install;
        const fs::path elsewhere = install.dir() / "elsewhere";
        for (const std::string& name : temporaries)
            tmtest::writeFile(elsewhere / name, "half");
        const fs::path link = install.dir() / "Profiles";
        fs::create_directory_symlink(elsewhere, link);

        // The sweep through the link has to come first: after one of the place itself, missing
        // files would say nothing about the link.
        c.sweep(link);
        for (const std::string& name : temporaries)
            EXPECT_TRUE(fs::exists(elsewhere / name)) << name;

        // This second sweep proves that the names were removable, so their survival above was due
        // to the link alone.
        c.sweep(elsewhere);
        std::size_t removed = 0;
        for (const std::string& name : temporaries)
            removed += fs::exists(elsewhere / name) ? 0 : 1;
        EXPECT_EQ(removed, c.removedInPlace);
    }
}
