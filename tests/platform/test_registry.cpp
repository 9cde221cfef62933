#include "DeepRegistry.h"
#include "FileReplacements.h"
#include "KilledWriter.h"
#include "TempInstallation.h"
#include "platform/Registry.h"
#include "platform/SimulatedPc.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace plat;

namespace {
const std::string kProduct = "HKLM\\SOFTWARE\\Valmor\\Tunemark";
// The top of a tree of 511 keys, HKLM\k\k\...\k: 512 levels with the hive.
const std::string kTree = "HKLM\\k";
const std::string kDeepest = tmtest::deepRegistryKey(512);

// A store with the deep tree, a value at its top and one at its deepest key, and values beside it in both
// hives that no deletion of the tree may touch. `keptBytes` sizes one of them.
void writeStoreWithDeepTree(const fs::path& file, std::size_t keptBytes = 16)
{
    tmtest::writeFile(file, tmtest::deepRegistryStore(512));
    Registry reg(file);
    ASSERT_EQ(reg.setValue(kTree, "top", std::string("t")), regcode::kSuccess) << reg.lastError();
    ASSERT_EQ(reg.setValue(kDeepest, "bottom", std::uint32_t(7)), regcode::kSuccess) << reg.lastError();
    ASSERT_EQ(reg.setValue("HKLM\\SOFTWARE\\Keep", "kept", std::string(keptBytes, 'k')), regcode::kSuccess);
    ASSERT_EQ(reg.setValue(kProduct, "InstallationPath", std::string("C:\\Tunemark\\")), regcode::kSuccess);
    ASSERT_EQ(reg.setValue("HKCU\\Software\\Keep", "kept", std::uint32_t(1)), regcode::kSuccess);
}

// What is left of the deep tree: "whole", "none" or "part" (its top without its deepest value).
std::string treeLeft(Registry& reg)
{
    std::string top;
    std::uint32_t bottom = 0;
    const bool hasTop = reg.getString(kTree, "top", top) == regcode::kSuccess;
    const bool hasBottom = reg.getDword(kDeepest, "bottom", bottom) == regcode::kSuccess;
    if (!hasTop && reg.keyExists(kTree) == regcode::kNotFound)
        return "none";
    return hasTop && hasBottom ? "whole" : "part";
}

void expectKeptBesideTheTree(Registry& reg)
{
    std::vector<RegValue> values;
    EXPECT_EQ(reg.values("HKLM\\SOFTWARE\\Keep", values), regcode::kSuccess) << reg.lastError();
    EXPECT_EQ(values.size(), 1u);
    std::string path;
    EXPECT_EQ(reg.getString(kProduct, "InstallationPath", path), regcode::kSuccess) << reg.lastError();
    EXPECT_EQ(path, "C:\\Tunemark\\");
    std::uint32_t kept = 0;
    EXPECT_EQ(reg.getDword("HKCU\\Software\\Keep", "kept", kept), regcode::kSuccess) << reg.lastError();
}

// Runs `write` in a child process and kills it (SIGKILL) at the first replacement of `file`. False when the
// child ended without replacing it.
template <typename Write> bool killAtFirstReplacement(const fs::path& file, Write write)
{
    tmtest::FileReplacements replacements(file);
    int ended[2];
    if (!replacements.watching() || ::pipe2(ended, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ended[0]);
        write();
        ::_exit(0);
    }
    // The pipe's end that the child holds closes when it ends, so the wait ends with a replacement or with
    // the child.
    ::close(ended[1]);
    pollfd waits[2] = { { replacements.fd(), POLLIN, 0 }, { ended[0], POLLIN, 0 } };
    ::poll(waits, 2, tmtest::kEventBoundMs);
    const bool replaced = replacements.count() > 0;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ended[0]);
    return replaced;
}
} // namespace

TEST(Registry, TypedValuesRoundTripAndKeysIgnoreCase)
{
    tmtest::TempInstallation install;
    Registry reg;
    ASSERT_EQ(reg.setValue(kProduct, "InstallationPath", std::string("C:\\Tunemark\\")), regcode::kSuccess);
    ASSERT_EQ(reg.setValue(kProduct, "Count", std::uint32_t(0xFFFFFFFF)), regcode::kSuccess);
    ASSERT_EQ(reg.setValue(kProduct, "List", std::vector<std::string> { "a", "", "c" }), regcode::kSuccess);

    Registry other; // a second reader sees the same file
    std::string text;
    EXPECT_EQ(other.getString("HKEY_LOCAL_MACHINE\\software\\VALMOR\\tunemark\\", "installationpath", text),
        regcode::kSuccess);
    EXPECT_EQ(text, "C:\\Tunemark\\");
    std::uint32_t dword = 0;
    EXPECT_EQ(other.getDword("hklm/Software/Valmor/Tunemark", "COUNT", dword), regcode::kSuccess);
    EXPECT_EQ(dword, 0xFFFFFFFFu);
    RegValue value;
    EXPECT_EQ(other.getValue(kProduct, "list", value), regcode::kSuccess);
    EXPECT_EQ(value.name, "List");
    EXPECT_EQ(value.type(), RegType::MultiString);
    EXPECT_EQ(std::get<std::vector<std::string>>(value.data), (std::vector<std::string> { "a", "", "c" }));

    // A rewrite under another case keeps the first writer's name and takes the new type.
    EXPECT_EQ(reg.setValue(kProduct, "COUNT", std::string("now text")), regcode::kSuccess);
    EXPECT_EQ(reg.getValue(kProduct, "count", value), regcode::kSuccess);
    EXPECT_EQ(value.name, "Count");
    EXPECT_EQ(value.type(), RegType::String);
    EXPECT_EQ(reg.getDword(kProduct, "Count", dword), regcode::kInvalidData);

    std::vector<std::string> names;
    EXPECT_EQ(reg.subkeys("HKLM\\SOFTWARE", names), regcode::kSuccess);
    EXPECT_EQ(names, std::vector<std::string> { "Valmor" });
    std::vector<RegValue> values;
    EXPECT_EQ(reg.values(kProduct, values), regcode::kSuccess);
    EXPECT_EQ(values.size(), 3u);
}

TEST(Registry, CodesForMissingBadAndProtectedKeys)
{
    tmtest::TempInstallation install;
    Registry reg;
    RegValue value;
    std::vector<std::string> names;
    EXPECT_EQ(reg.getValue(kProduct, "x", value), regcode::kNotFound);
    EXPECT_EQ(reg.keyExists(kProduct), regcode::kNotFound);
    EXPECT_EQ(reg.subkeys(kProduct, names), regcode::kNotFound);
    EXPECT_EQ(reg.deleteKey(kProduct), regcode::kNotFound);
    EXPECT_EQ(reg.createKey(kProduct), regcode::kSuccess);
    EXPECT_EQ(reg.keyExists(kProduct), regcode::kSuccess);
    EXPECT_EQ(reg.getValue(kProduct, "x", value), regcode::kNotFound);
    EXPECT_EQ(reg.deleteValue(kProduct, "x"), regcode::kNotFound);
    EXPECT_FALSE(reg.lastError().empty());

    for (const char* bad : { "", "\\", "SOFTWARE\\Valmor", "HKXX\\Software" })
        EXPECT_EQ(reg.createKey(bad), regcode::kInvalidParameter) << bad;

    EXPECT_EQ(reg.deleteKey("HKLM\\SOFTWARE\\Valmor"), regcode::kAccessDenied) << "it still has a subkey";
    EXPECT_NE(reg.lastError().find("subkeys"), std::string::npos);
    EXPECT_EQ(reg.deleteKey("HKLM"), regcode::kAccessDenied);
    EXPECT_EQ(reg.deleteKey(kProduct), regcode::kSuccess);
    EXPECT_EQ(reg.deleteKey("HKLM\\SOFTWARE\\Valmor"), regcode::kSuccess);
    EXPECT_EQ(reg.keyExists("HKLM\\SOFTWARE"), regcode::kSuccess);
}

TEST(Registry, CorruptFileGivesAnErrorNamingItAndIsNotOverwritten)
{
    tmtest::TempInstallation install;
    const fs::path file = install.dir() / "reg.json";
    for (const std::string& bytes : { std::string("{ not json"), std::string("[]"),
             std::string(R"({"format": "tunemark-registry 1", "root": {"name": "", "values": {}, "subkeys": {
                 "hkey_local_machine": {"name": "HKEY_LOCAL_MACHINE", "values": {"v": {"name": "v",
                 "type": "REG_DWORD", "data": -1}}, "subkeys": {}}}}})") }) {
        tmtest::writeFile(file, bytes);
        Registry reg(file);
        RegValue value;
        EXPECT_EQ(reg.getValue(kProduct, "x", value), regcode::kCorrupt) << bytes;
        EXPECT_EQ(reg.setValue(kProduct, "x", std::string("y")), regcode::kCorrupt);
        EXPECT_NE(reg.lastError().find(file.string()), std::string::npos) << reg.lastError();
        EXPECT_EQ(tmtest::readFile(file), bytes) << "the broken file is kept for inspection";
    }
}

TEST(Registry, SurvivesAWriterKilledMidWrite)
{
    tmtest::TempInstallation install;
    const fs::path file = install.dir() / "reg.json";
    Registry(file).setValue(kProduct, "seed", std::string("before"));

    // A left-over temporary file of a killed writer is ignored.
    tmtest::writeFile(install.dir() / ".reg.json.tmp-abc123", "{ half");
    std::string text;
    EXPECT_EQ(Registry(file).getString(kProduct, "seed", text), regcode::kSuccess);

    // A writer killed at an arbitrary point leaves a store that still loads, with every value it had
    // finished writing.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Registry reg(file);
        for (std::uint32_t i = 0;; ++i)
            reg.setValue(kProduct + "\\Run", "v" + std::to_string(i % 50), i);
    }
    std::uint32_t seen = 0;
    while (seen < 200) {
        Registry reader(file);
        std::vector<RegValue> values;
        if (reader.values(kProduct + "\\Run", values) == regcode::kSuccess)
            for (const auto& v : values)
                seen = std::max(seen, std::get<std::uint32_t>(v.data));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    Registry reg(file);
    EXPECT_EQ(reg.getString(kProduct, "seed", text), regcode::kSuccess) << reg.lastError();
    EXPECT_EQ(text, "before");
    EXPECT_EQ(reg.setValue(kProduct, "after", std::uint32_t(1)), regcode::kSuccess)
        << "the lock is free again";
}

// Keys nest at most 512 levels, the hive included. A deeper store is corrupt, named in the error, and
// checked in time and memory that grow with its size only (100,000 levels used to exhaust the stack).
TEST(Registry, AStoreNestedTooDeepIsCorrupt)
{
    tmtest::TempInstallation install;
    const fs::path file = install.dir() / "reg.json";
    for (const std::size_t levels : { std::size_t(512), std::size_t(513), std::size_t(100000) }) {
        SCOPED_TRACE(levels);
        const std::string bytes = tmtest::deepRegistryStore(levels);
        tmtest::writeFile(file, bytes);
        Registry reg(file);
        if (levels <= 512) {
            EXPECT_EQ(reg.keyExists(tmtest::deepRegistryKey(levels)), regcode::kSuccess) << reg.lastError();
            EXPECT_EQ(
                reg.setValue(tmtest::deepRegistryKey(levels), "v", std::uint32_t(1)), regcode::kSuccess);
            continue;
        }
        EXPECT_EQ(reg.keyExists("HKLM\\k"), regcode::kCorrupt);
        EXPECT_NE(reg.lastError().find(file.string()), std::string::npos) << reg.lastError();
        EXPECT_NE(reg.lastError().find("deeper than 512"), std::string::npos) << reg.lastError();
        EXPECT_EQ(reg.setValue("HKLM\\k", "v", std::uint32_t(1)), regcode::kCorrupt);
        EXPECT_EQ(tmtest::readFile(file), bytes) << "the broken file is kept for inspection";
    }

    // Nor can a write make such a store.
    Registry fresh(install.dir() / "fresh.json");
    EXPECT_EQ(fresh.createKey(tmtest::deepRegistryKey(513)), regcode::kInvalidParameter);
    EXPECT_EQ(fresh.createKey(tmtest::deepRegistryKey(512)), regcode::kSuccess);
    EXPECT_EQ(fresh.keyExists(tmtest::deepRegistryKey(512)), regcode::kSuccess) << fresh.lastError();
}

// A registry file holds a store's members and nothing else, nested no deeper than its keys can be. One with a
// member of its own, at any depth, is corrupt, named in the error and kept as it was: a rewrite would carry
// what nobody reads along (an unknown member nested 10,000 deep grew to 100 MB at the next write, and one
// nested 1,000,000 deep overflowed the stack of the writer). Brackets in a text nest nothing.
TEST(Registry, AFileWithMembersAStoreDoesNotHaveIsCorrupt)
{
    tmtest::TempInstallation install;
    const fs::path file = install.dir() / "reg.json";
    const std::string store
        = R"({"format": "tunemark-registry 1", "root": {"name": "", "values": {}, "subkeys": {)"
          R"("hkey_local_machine": {"name": "HKEY_LOCAL_MACHINE", "values": {)"
          R"("v": {"name": "v", "type": "REG_DWORD", "data": 1}}, "subkeys": {}}}}})";
    // The store with `member` first in the object that `opening` opens.
    const auto withMember = [&store](const std::string& opening, const std::string& member) {
        std::string bytes = store;
        return bytes.insert(bytes.find(opening) + opening.size(), member + ", ");
    };
    const std::string inFile = "{";
    const std::string inKey = R"("hkey_local_machine": {)";
    const std::string inValue = R"("v": {)";
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        const char* what;
        std::string bytes;
        std::string words;
    };
    const std::string tooDeep = "nests deeper than 512 levels of keys can";
    const std::vector<Case> cases {
        { "a member of the file's own", withMember(inFile, R"("extra": 1)"),
            R"(it has a member no registry file has: "extra")" },
        { "a member of a key's own", withMember(inKey, R"("extra": {})"),
            R"(key "\hkey_local_machine" has a member no key has: "extra")" },
        { "a member of a value's own", withMember(inValue, R"("note": "x")"),
            R"(value "v" of key "\hkey_local_machine" has a member no value has: "note")" },
        { "an unknown member nested 1,000 deep", withMember(inKey, R"("extra": )" + nested(1000)),
            "has a member no key has" },
        { "an unknown member nested 10,000 deep", withMember(inKey, R"("extra": )" + nested(10000)),
            tooDeep },
        { "an unknown member nested 1,000,000 deep", withMember(inFile, R"("extra": )" + nested(1000000)),
            tooDeep },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tmtest::writeFile(file, c.bytes);
        Registry reg(file);
        std::uint32_t value = 0;
        EXPECT_EQ(reg.getDword("HKLM", "v", value), regcode::kCorrupt);
        EXPECT_NE(reg.lastError().find(file.string() + " is corrupt: "), std::string::npos)
            << reg.lastError();
        EXPECT_NE(reg.lastError().find(c.words), std::string::npos) << reg.lastError();
        EXPECT_EQ(reg.setValue("HKLM", "w", std::uint32_t(2)), regcode::kCorrupt);
        EXPECT_TRUE(tmtest::readFile(file) == c.bytes) << "the broken file is kept for inspection";
    }

    // As deep as a store goes: a list at the deepest key. And brackets, quotes and backslashes in texts.
    tmtest::writeFile(file, store);
    Registry reg(file);
    const std::vector<std::string> list { std::string(3000, '['), "\"{\\" + std::string(3000, '{') };
    ASSERT_EQ(reg.setValue(kDeepest, "list", list), regcode::kSuccess) << reg.lastError();
    ASSERT_EQ(
        reg.setValue(kDeepest, std::string(3000, '{') + "\\", std::string(3000, ']')), regcode::kSuccess);
    RegValue read;
    EXPECT_EQ(reg.getValue(kDeepest, "list", read), regcode::kSuccess) << reg.lastError();
    EXPECT_EQ(std::get<std::vector<std::string>>(read.data), list);
    std::uint32_t value = 0;
    EXPECT_EQ(reg.getDword("HKLM", "v", value), regcode::kSuccess) << reg.lastError();
}

// A change that would grow the file past what a load reads is refused, and the file stays as it was byte for
// byte, every value within reach; up to that size the file is written. (The store's file limit is 64 MiB; a
// test one makes the same bounds in a small file.)
TEST(Registry, AChangeThatWouldOutgrowTheFileIsNotWritten)
{
    tmtest::TempInstallation install;
    const fs::path file = install.dir() / "reg.json";
    const std::uint64_t limit = 256 << 10;
    Registry reg(file, limit);
    ASSERT_EQ(reg.setValue("HKLM", "small", std::uint32_t(1)), regcode::kSuccess);
    ASSERT_EQ(reg.setValue("HKLM", "big", std::string(1000, 'b')), regcode::kSuccess);
    const std::size_t largest = limit - (fs::file_size(file) - 1000);

    ASSERT_EQ(reg.setValue("HKLM", "big", std::string(largest, 'b')), regcode::kSuccess) << reg.lastError();
    ASSERT_EQ(fs::file_size(file), limit);
    const std::string full = tmtest::readFile(file);
    tmtest::FileReplacements replacements(file);
    ASSERT_TRUE(replacements.watching());
    for (const auto& [what, change] : std::vector<std::pair<const char*, std::function<long()>>> {
             { "a longer value", [&] { return reg.setValue("HKLM", "big", std::string(largest + 1, 'b')); } },
             { "a new value", [&] { return reg.setValue("HKLM", "other", std::uint32_t(1)); } },
             { "a new key", [&] { return reg.createKey("HKLM\\SOFTWARE"); } },
         }) {
        SCOPED_TRACE(what);
        EXPECT_EQ(change(), regcode::kWriteFailed);
        EXPECT_NE(reg.lastError().find(file.string() + " would grow to "), std::string::npos)
            << reg.lastError();
        EXPECT_NE(reg.lastError().find("larger than the 256 KiB a registry file may hold"), std::string::npos)
            << reg.lastError();
        EXPECT_EQ(replacements.count(), 0);
        EXPECT_TRUE(tmtest::readFile(file) == full) << "the file changed";
    }
    std::uint32_t small = 0;
    EXPECT_EQ(reg.getDword("HKLM", "small", small), regcode::kSuccess) << reg.lastError();
    EXPECT_EQ(reg.deleteValue("HKLM", "big"), regcode::kSuccess) << "a change that shrinks it is written";
    EXPECT_EQ(reg.setValue("HKLM", "other", std::uint32_t(1)), regcode::kSuccess) << reg.lastError();
}

// Written compact, a key takes the bytes of its name and its members however deep it lies: a path as deep as
// keys go adds some 20 KB to the file. Indented, it added 1.6 MB, and 42 such paths outgrew what a load
// reads.
TEST(Registry, ADeepPathTakesTheBytesOfItsNames)
{
    tmtest::TempInstallation install;
    const fs::path file = install.dir() / "reg.json";
    Registry reg(file);
    ASSERT_EQ(reg.setValue("HKLM", "v", std::uint32_t(0)), regcode::kSuccess) << reg.lastError();
    const auto before = fs::file_size(file);
    ASSERT_EQ(reg.setValue(kDeepest, "v", std::uint32_t(1)), regcode::kSuccess) << reg.lastError();
    EXPECT_LT(fs::file_size(file) - before, 32u << 10);
    std::uint32_t value = 0;
    EXPECT_EQ(reg.getDword(kDeepest, "v", value), regcode::kSuccess) << reg.lastError();
    EXPECT_EQ(value, 1u);
}

// The temporary of a writer killed mid-write is removed by the next successful write; a temporary whose
// writer still runs stays.
TEST(Registry, TemporariesOfKilledWritersGoAtTheNextWrite)
{
    tmtest::TempInstallation install;
    const fs::path file = install.dir() / "reg.json";
    ASSERT_EQ(Registry(file).setValue(kProduct, "seed", std::string("before")), regcode::kSuccess);
    const std::string big(4 << 20, 'x');
    EXPECT_TRUE(tmtest::killWhileWriting(file, [&] { Registry(file).setValue(kProduct, "big", big); }));
    const std::string ended = ".reg.json.tmp-" + std::to_string(tmtest::endedProcessId()) + "-abcdef";
    tmtest::writeFile(install.dir() / ended, "{ half");
    tmtest::writeFile(install.dir() / ".reg.json.tmp-abc123", "{ half, of an older naming");
    const std::string running = ".reg.json.tmp-1-abcdef"; // process 1 always runs
    tmtest::writeFile(install.dir() / running, "{ being written");
    EXPECT_GE(tmtest::temporariesOf(file).size(), 4u);

    ASSERT_EQ(Registry(file).setValue(kProduct, "after", std::uint32_t(1)), regcode::kSuccess);
    EXPECT_EQ(tmtest::temporariesOf(file), std::vector<std::string> { running });
    std::string text;
    EXPECT_EQ(Registry(file).getString(kProduct, "seed", text), regcode::kSuccess);
}

// A tree goes in one replacement of the file, after every reason to refuse has been looked for: a refused
// deletion leaves the file as it was, byte for byte. The program's own deletion of a key keeps refusing one
// with subkeys.
TEST(Registry, DeletingATreeChecksFirstThenReplacesTheFileOnce)
{
    tmtest::TempInstallation install;
    const fs::path file = install.dir() / "reg.json";
    ASSERT_NO_FATAL_FAILURE(writeStoreWithDeepTree(file));
    const auto deleteTree
        = [](std::string key) { return [key](Registry& reg) { return reg.deleteTree(key); }; };
    struct Case {
        const char* what;
        std::function<long(Registry&)> call;
        long code;
        const char* words; // in lastError()
    };
    const std::vector<Case> cases {
        { "the machine hive", deleteTree("HKLM"), regcode::kAccessDenied, "a hive cannot be deleted" },
        { "the machine hive by its long name", deleteTree("HKEY_LOCAL_MACHINE/"), regcode::kAccessDenied,
            "a hive cannot be deleted" },
        { "the user hive in any case", deleteTree("hKcU\\"), regcode::kAccessDenied,
            "a hive cannot be deleted" },
        { "the user hive by its long name", deleteTree("hkey_current_user"), regcode::kAccessDenied,
            "a hive cannot be deleted" },
        { "a missing key", deleteTree("HKLM\\SOFTWARE\\Missing"), regcode::kNotFound, "does not exist" },
        { "a missing key inside the tree", deleteTree(kTree + "\\k\\missing"), regcode::kNotFound,
            "does not exist" },
        { "a key below the deepest level", deleteTree(kDeepest + "\\k"), regcode::kInvalidParameter,
            "at most 512 levels" },
        { "a key without a hive", deleteTree("SOFTWARE\\Keep"), regcode::kInvalidParameter, "hive" },
        { "the program's deletion of a key with subkeys", [](Registry& reg) { return reg.deleteKey(kTree); },
            regcode::kAccessDenied, "has subkeys" },
        { "the tree, named in another case", deleteTree("hklm/K"), regcode::kSuccess, "" },
    };
    tmtest::FileReplacements replacements(file);
    ASSERT_TRUE(replacements.watching());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = tmtest::readFile(file);
        const int replacedBefore = replacements.count();
        Registry reg(file);
        EXPECT_EQ(c.call(reg), c.code) << reg.lastError();
        EXPECT_NE(reg.lastError().find(c.words), std::string::npos) << reg.lastError();
        EXPECT_EQ(replacements.count() - replacedBefore, c.code == regcode::kSuccess ? 1 : 0);
        if (c.code != regcode::kSuccess)
            EXPECT_TRUE(tmtest::readFile(file) == before) << "the file changed";
    }
    Registry reg(file);
    EXPECT_EQ(treeLeft(reg), "none");
    expectKeptBesideTheTree(reg);
}

// A deletion of a deep tree killed before its one replacement of the file leaves the whole tree, killed after
// it none: never a part, and the store stays readable and writable.
TEST(Registry, AKilledTreeDeletionLeavesTheWholeTreeOrNone)
{
    struct Case {
        const char* what;
        bool midWrite; // else at the first replacement of the file
        const char* left;
    };
    for (const Case& c : { Case { "killed in the middle of writing the file", true, "whole" },
             Case { "killed as soon as the file was replaced", false, "none" } }) {
        SCOPED_TRACE(c.what);
        tmtest::TempInstallation install;
        const fs::path file = install.dir() / "reg.json";
        // The store without the tree is still larger than the killed writer's limit on its files.
        ASSERT_NO_FATAL_FAILURE(writeStoreWithDeepTree(file, 8192));
        const auto deletion = [&] { Registry(file).deleteTree(kTree); };
        if (c.midWrite)
            ASSERT_TRUE(tmtest::killWhileWriting(file, deletion, 4096));
        else
            ASSERT_TRUE(killAtFirstReplacement(file, deletion));

        Registry reg(file);
        EXPECT_EQ(treeLeft(reg), c.left) << reg.lastError();
        expectKeptBesideTheTree(reg);
        EXPECT_EQ(reg.setValue(kProduct, "after", std::uint32_t(1)), regcode::kSuccess) << reg.lastError();
    }
}
