/*
 * Runs the built TQSweep program as a separate process against a throwaway installation and judges
 * it by its exit code, its log, the registry key and what is left on disk. The fixture lays out a
 * small folder tree and a copy of the program, a test stores a checksum, and the run gets the
 * folder and a checksum as arguments. Runs that get past the argument check delete the key and the
 * program, so a test that runs it again needs a new copy first. The last tests also call the tqs
 * functions directly, without a process.
 */
#include "ActionLog.h"
#include "DeepRegistry.h"
#include "ProcessHelper.h"
#include "Sweep.h"
#include "TempInstallation.h"
#include "platform/Registry.h"
#include "platform/SimulatedPc.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// The program's log names this key without the HKLM hive, which is why the expected lines below
// start at SOFTWARE.
const std::string kKey = "HKLM\\SOFTWARE\\Valmor\\TQSweep";

class SweepTest : public ::testing::Test {
protected:
    // The tree holds a file at the top, a file one level down and a folder with nothing in it, so
    // a removal has to cope with each of these. The program is copied beside it because a run may
    // delete its own file.
    void SetUp() override
    {
        tqi::ActionLog::reset();
        plat::ensureSystemRoot();
        sweep = install.copyBuilt("TQSweep");
        target = install.dir() / "Program Files/Tunemark";
        tmtest::writeFile(target / "tunemark", "program");
        tmtest::writeFile(target / "Languages/en.qm", "text");
        fs::create_directories(target / "empty");
    }
    void TearDown() override { tqi::ActionLog::reset(); }

    // ASSERT_EQ leaves only this helper when it fails: the failure is recorded, but the calling
    // test goes on.
    void storeChecksum(const std::string& checksum)
    {
        plat::Registry registry;
        ASSERT_EQ(registry.setValue(kKey, "Checksum", checksum), 0);
    }
    // The registry call returns a status code, where 0 means the key was found.
    bool keyExists()
    {
        plat::Registry registry;
        return registry.keyExists(kKey) == 0;
    }
    // Takes the shipped default profile and changes one field, so the administrator flag is the
    // only difference from the other tests. It must come before runSweep, as the profile describes
    // the machine the program runs on.
    void runAsNonAdministrator()
    {
        auto profile = nlohmann::json::parse(tmtest::readFile(install.shippedProfile("default.json")));
        profile["system"]["administrator"] = false;
        install.writeMachineProfile(profile.dump());
    }
    // The program's own path goes in as argv[0], the path that the usage line in the log repeats.
    // An empty result never equals a number, so comparing with an exit code also fails when there
    // is no exit code.
    std::optional<int> runSweep(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv { sweep.string() };
        argv.insert(argv.end(), args.begin(), args.end());
        return tmtest::runProgram(argv);
    }
    // Reduces each log line to its content. The marker "]; Debug; " is 10 characters long, so at +
    // 10 is the first character after it; a line without the marker, such as the column titles, is
    // kept whole.
    std::vector<std::string> logLines() const
    {
        std::istringstream in(tmtest::readFile(install.systemRoot() / "Users/tuner/Valmor_TQSweep_Log.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find("]; Debug; ");
            lines.push_back(at == std::string::npos ? line : line.substr(at + 10));
        }
        return lines;
    }
    // Compares whole lines, not parts of them, so trailing spaces count, as in
    // "IsUserAdministrator: Yes ".
    bool logged(const std::string& line) const
    {
        const auto lines = logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Polls instead of looking once, because the file may still be there for a moment after the
    // process has ended.
    bool deletesItself()
    {
        return tmtest::eventually([&] { return !fs::exists(sweep); });
    }

    tmtest::TempInstallation install;
    // Points at the current copy of the program; tests assign a new copy here before another run.
    fs::path sweep;
    fs::path target;
};

TEST_F(SweepTest, OneArgumentPrintsUsageAndKeepsEverything)
{
    storeChecksum("abc");
    EXPECT_EQ(runSweep({ target.string() }), 1);
    // The whole log is compared, so any extra line, for example one about the checksum or the key,
    // would fail the test.
    EXPECT_EQ(logLines(),
        (std::vector<std::string> { "Date and Time;User Action;Content;",
            "Usage: " + sweep.string() + " <directoryPath> <checksum>",
            "Insufficient arguments provided. Exiting application." }));
    EXPECT_TRUE(keyExists());
    EXPECT_TRUE(fs::exists(target / "tunemark"));
    EXPECT_TRUE(fs::exists(sweep));
}

TEST_F(SweepTest, WrongChecksumKeepsTheFolderButDeletesKeyAndItself)
{
    storeChecksum("abc");
    // The two checksums differ only in case, which shows that the comparison is case-sensitive. A
    // mismatch still ends with exit code 0; only the log tells it apart from a removal.
    EXPECT_EQ(runSweep({ target.string(), "ABC" }), 0);
    EXPECT_TRUE(fs::exists(target / "tunemark"));
    EXPECT_TRUE(logged("Checksum from command line: ABC"));
    EXPECT_TRUE(logged("Checksum from registry: abc"));
    EXPECT_TRUE(logged("Checksum didn't match."));
    EXPECT_TRUE(logged("Registry key deleted successfully: SOFTWARE\\Valmor\\TQSweep"));
    EXPECT_FALSE(keyExists());
    EXPECT_TRUE(deletesItself());
}

TEST_F(SweepTest, RightChecksumAsAdministratorRemovesTheTree)
{
    storeChecksum("abc");
    // A third argument does not disturb the run: two are needed and further ones have no effect.
    EXPECT_EQ(runSweep({ target.string(), "abc", "ignored" }), 0);
    EXPECT_FALSE(fs::exists(target));
    // The removal stops at the given folder and leaves its parent in place.
    EXPECT_TRUE(fs::exists(target.parent_path()));
    EXPECT_TRUE(logged("Checksum matched"));
    EXPECT_TRUE(logged("IsUserAdministrator: Yes "));
    EXPECT_TRUE(logged("Directory deleted successfully."));
    EXPECT_FALSE(keyExists());
    EXPECT_TRUE(deletesItself());

    // A second run finds no key: nothing matches any more, and the log holds both runs.
    sweep = install.copyBuilt("TQSweep");
    // The first run removed the whole tree, so there must be a new file for the second run to
    // spare.
    tmtest::writeFile(target / "again", "x");
    EXPECT_EQ(runSweep({ target.string(), "abc" }), 0);
    EXPECT_TRUE(fs::exists(target / "again"));
    EXPECT_TRUE(logged("Failed to open registry key: 2"));
    EXPECT_TRUE(logged("Checksum didn't match."));
    EXPECT_TRUE(logged("Failed to delete registry key: SOFTWARE\\Valmor\\TQSweep Error code: 2"));
    const auto lines = logLines();
    // Each run writes its own title line and appends to the same log, so two runs give two title
    // lines.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Date and Time;User Action;Content;"), 2);
    EXPECT_TRUE(deletesItself());
}

TEST_F(SweepTest, RightChecksumWithoutAdministratorKeepsTheTree)
{
    runAsNonAdministrator();
    storeChecksum("abc");
    EXPECT_EQ(runSweep({ target.string(), "abc" }), 0);
    EXPECT_TRUE(fs::exists(target / "tunemark"));
    // The checksum matches here, so the missing administrator right alone keeps the tree. The key
    // and the program are deleted all the same.
    EXPECT_TRUE(logged("IsUserAdministrator: No "));
    EXPECT_TRUE(logged("This operation requires administrator privileges."));
    EXPECT_FALSE(keyExists());
    EXPECT_TRUE(deletesItself());
}

// A registry store nested 100,000 deep is corrupt: the run says so and goes to its end instead of
// running out of stack before it reads its checksum.
TEST_F(SweepTest, ADeepRegistryStoreEndsTheRunWithAnError)
{
    storeChecksum("abc");
    // Replaces the store after the checksum was written to it, so the run meets the corrupt file
    // instead of the key. It then logs 1009 where a missing key gives 2.
    tmtest::writeFile(install.systemRoot() / "registry/registry.json", tmtest::deepRegistryStore(100000));
    EXPECT_EQ(runSweep({ target.string(), "abc" }), 0);
    EXPECT_TRUE(logged("Failed to open registry key: 1009"));
    EXPECT_TRUE(logged("Checksum didn't match."));
    EXPECT_TRUE(logged("Failed to delete registry key: SOFTWARE\\Valmor\\TQSweep Error code: 1009"));
    EXPECT_TRUE(fs::exists(target / "tunemark"));
    EXPECT_TRUE(deletesItself());
}

TEST_F(SweepTest, EmptyArgumentsNeverRemoveAnything)
{
    struct Case {
        const char* name;
        std::optional<std::string> stored; // nullopt: no key
        std::string folder;
        std::string given;
        const char* line;
    };
    // In the first case both checksums are empty and therefore equal, yet that must not count as a
    // match. In the last one the checksums do match, and it is the empty folder that makes the
    // removal fail.
    const std::vector<Case> cases = {
        { "empty stored checksum, empty argument", "", target.string(), "", "Checksum didn't match." },
        { "no key, empty argument", std::nullopt, target.string(), "", "Checksum didn't match." },
        { "empty folder argument", "abc", "", "abc", "Failed to delete directory." },
    };
    for (const auto& c : cases) {
        // With nullopt nothing is stored, and the key is absent because the run of the case before
        // deleted it. The order of the cases therefore matters.
        if (c.stored)
            storeChecksum(*c.stored);
        sweep = install.copyBuilt("TQSweep");
        EXPECT_EQ(runSweep({ c.folder, c.given }), 0) << c.name;
        EXPECT_TRUE(fs::exists(target / "tunemark")) << c.name;
        EXPECT_TRUE(logged(c.line)) << c.name;
        EXPECT_TRUE(deletesItself()) << c.name;
    }
}

TEST_F(SweepTest, ForbiddenTargets)
{
    const fs::path elsewhere = install.dir() / "elsewhere";
    fs::create_directories(elsewhere / "sub");
    fs::create_directories(install.dir() / "w");
    // Makes w/via a link to elsewhere, so w/via/sub is a real folder that is reached through a
    // link.
    fs::create_directory_symlink(elsewhere, install.dir() / "w/via");
    const struct {
        std::string folder;
        std::string refusal; // the start of the reason; empty: allowed
    } cases[] = {
        { "", "the path is empty" },
        { "/", "it is the root folder" },
        { "//", "it is the root folder" },
        { "/./", "it is the root folder" },
        { "/tmp/..", "the path has a \"..\" element" },
        { "..", "the path has a \"..\" element" },
        { (target / "../Tunemark").string(), "the path has a \"..\" element" },
        { (install.dir() / "w/via/sub").string(),
            "a link on the path leads to " + (elsewhere / "sub").string() },
        { (install.dir() / "w/via").string(), "a link on the path leads to " + elsewhere.string() },
        { (install.dir() / "w/via/missing").string(), "a link on the path leads to " },
        { target.string(), "" },
        { target.string() + "/", "" },
        { (install.dir() / "./Program Files/Tunemark").string(), "" },
        { "relative/folder", "" },
    };
    // The first check compares only as many characters as the expected text has, so a case can
    // give just the start of a reason, as w/via/missing does. For an allowed folder that compares
    // "" with "" and proves nothing, so the second check demands that the refusal itself is empty.
    for (const auto& c : cases) {
        const std::string refusal = tqs::targetRefusal(c.folder);
        EXPECT_EQ(refusal.substr(0, c.refusal.size()), c.refusal) << '"' << c.folder << '"';
        EXPECT_EQ(refusal.empty(), c.refusal.empty()) << '"' << c.folder << "\": " << refusal;
    }
}

// ".." as the folder, or a path that passes through a link, is refused with its reason: neither the parent
// of the working folder nor the folder behind the link loses anything.
TEST_F(SweepTest, ARefusedTargetKeepsEverything)
{
    const fs::path parent = install.dir() / "parent";
    tmtest::writeFile(parent / "precious.txt", "keep");
    fs::create_directories(parent / "child");
    const fs::path elsewhere = install.dir() / "elsewhere";
    tmtest::writeFile(elsewhere / "sub/keep.txt", "keep");
    fs::create_directories(install.dir() / "w");
    fs::create_directory_symlink(elsewhere, install.dir() / "w/via");

    const struct {
        std::string folder;
        std::string line;
    } cases[] = {
        { "..", "Refusing to remove the directory \"..\": the path has a \"..\" element" },
        { (install.dir() / "w/via/sub").string(),
            "Refusing to remove the directory \"" + (install.dir() / "w/via/sub").string()
                + "\": a link on the path leads to " + (elsewhere / "sub").string() },
    };
    const fs::path before = fs::current_path();
    for (const auto& c : cases) {
        // Key and program are set up anew for each case, since the run before deleted both.
        storeChecksum("abc");
        sweep = install.copyBuilt("TQSweep");
        // The started program inherits this working folder, so ".." would mean parent, the folder
        // with precious.txt. The setting belongs to the whole test process and is put back right
        // after the run, before the checks.
        fs::current_path(parent / "child");
        const auto exitCode = runSweep({ c.folder, "abc" });
        fs::current_path(before);
        EXPECT_EQ(exitCode, 0) << c.folder;
        EXPECT_TRUE(logged(c.line)) << c.folder;
        EXPECT_TRUE(logged("Failed to delete directory.")) << c.folder;
        EXPECT_EQ(tmtest::readFile(parent / "precious.txt"), "keep");
        EXPECT_TRUE(fs::is_directory(parent / "child"));
        EXPECT_EQ(tmtest::readFile(elsewhere / "sub/keep.txt"), "keep");
        EXPECT_TRUE(deletesItself()) << c.folder;
    }
}

TEST_F(SweepTest, LinksAreRemovedNeverFollowed)
{
    const fs::path outside = install.dir() / "outside";
    tmtest::writeFile(outside / "keep.txt", "keep");
    // Three kinds of link go into the tree: to a folder, to a file and to nothing. The removal has
    // to delete the links themselves and leave outside/keep.txt alone.
    fs::create_directory_symlink(outside, target / "linked-folder");
    fs::create_symlink(outside / "keep.txt", target / "Languages/linked-file");
    fs::create_symlink(install.dir() / "missing", target / "dangling");

    EXPECT_TRUE(tqs::removeDirectoryTree(target.string() + "/"));
    // symlink_status looks at the entry itself, whereas a plain exists follows a link and would
    // report a dangling one as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    EXPECT_EQ(tmtest::readFile(outside / "keep.txt"), "keep");

    // The folder argument itself a link: refused, and what it points to stays.
    fs::create_directory_symlink(outside, install.dir() / "link-to-outside");
    EXPECT_FALSE(tqs::removeDirectoryTree(install.dir() / "link-to-outside"));
    EXPECT_EQ(tmtest::readFile(outside / "keep.txt"), "keep");
    EXPECT_TRUE(fs::is_symlink(install.dir() / "link-to-outside"));
    // A folder that does not exist counts as a failure, not as already removed.
    EXPECT_FALSE(tqs::removeDirectoryTree(install.dir() / "no-such-folder"));
}

} // namespace
