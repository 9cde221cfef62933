#include "DeepRegistry.h"
#include "KilledWriter.h"
#include "TempInstallation.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace plat;

namespace {
const std::string kProduct = "HKLM\\SOFTWARE\\Valmor\\Tunemark";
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
