#include "CorvidLibrary.h"
#include "KilledWriter.h"
#include "TempInstallation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tmtest::readFile;
using tmtest::writeFile;

namespace {
const char16_t* const kKey = corvid::kCallerKey;
const char16_t* const kFile = u"Tunemark.json";

std::u16string utf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

class CorvidExports : public ::testing::Test {
protected:
    tmtest::TempInstallation install;
    CorvidLibrary lib { install };
    fs::path dir = install.dir() / "records";
    std::u16string dir16 = utf16(dir.string());

    int32_t create(std::vector<const char16_t*> names, const std::u16string& folder)
    {
        return lib.createFiles(names.data(), folder.c_str(), static_cast<int>(names.size()), kKey);
    }
    int32_t create() { return create({ kFile }, dir16); }
    int32_t add(const char16_t* section, const char16_t* key, const char16_t* kind, const char16_t* value,
        const char16_t* file = kFile)
    {
        return lib.addJSONInfo(file, section, key, kind, value, kKey);
    }
    std::string written(const std::string& name = "Tunemark.json") { return readFile(dir / name); }
};
} // namespace

TEST_F(CorvidExports, WritesThePrettyFormOfOneSession)
{
    ASSERT_EQ(create(), 0);
    for (auto* v : { u"A", u"A", u"B", u"A" })
        EXPECT_EQ(add(u"Actions", u"UserClicks", u"Value", v), 0);
    for (auto* v : { u"1", u"2", u"4" })
        EXPECT_EQ(add(u"Comp", u"5003", u"Supported", v), 0);
    EXPECT_EQ(add(u"Info", u"Ver", u"", u"1.0"), 0);
    EXPECT_EQ(add(u"Info", u"Ver", u"", u"2.0"), 0);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(add(u"Comp", u"5003", u"Supported", u"12x"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "this got hit\n");

    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_EQ(written(), R"({
    "Actions": {
        "UserClicks": {
            "Value": [
                "A",
                "B",
                "A"
            ]
        }
    },
    "Comp": {
        "5003": {
            "Supported": "7"
        }
    },
    "Info": {
        "Ver": "1.0"
    }
}
)");
    EXPECT_EQ(lib.flushFiles(kKey), 1) << "the table is empty after a flush";
    EXPECT_EQ(add(u"Info", u"Other", u"", u"x"), 1) << "adding needs a new CreateFiles";
}

TEST_F(CorvidExports, WrongKeysChangeNothing)
{
    const std::u16string good = kKey;
    std::u16string digitChanged = good;
    digitChanged[7] = digitChanged[7] == u'0' ? u'1' : u'0';
    const std::vector<std::u16string> badKeys
        = { digitChanged, good + u"0", good.substr(0, 31), u"", u"7F3C9E21B8D04A6F5E2C1B9A8D7E6F50" };

    ASSERT_EQ(create(), 0);
    ASSERT_EQ(add(u"S", u"K", u"", u"kept"), 0);
    for (const auto& bad : badKeys) {
        SCOPED_TRACE(std::string(bad.begin(), bad.end()));
        const fs::path other = install.dir() / "other";
        const std::u16string other16 = utf16(other.string());
        const char16_t* names[] = { kFile };
        EXPECT_EQ(lib.createFiles(names, other16.c_str(), 1, bad.c_str()), 1);
        EXPECT_FALSE(fs::exists(other));
        EXPECT_EQ(lib.addJSONInfo(kFile, u"S", u"Bad", u"", u"x", bad.c_str()), 1);
        const char16_t* lines[] = { u"line" };
        EXPECT_EQ(lib.addCSVInfo(kFile, lines, 1, bad.c_str()), 1);
        EXPECT_EQ(lib.flushFiles(bad.c_str()), 1);
        EXPECT_FALSE(fs::exists(dir / "Tunemark.json"));
    }
    EXPECT_EQ(lib.flushFiles(nullptr), 1);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_EQ(written(), "{\n    \"S\": {\n        \"K\": \"kept\"\n    }\n}\n");
}

TEST_F(CorvidExports, NullPointersAndNegativeCountsFail)
{
    ASSERT_EQ(create(), 0);
    const char16_t* names[] = { kFile };
    const char16_t* withNull[] = { kFile, nullptr };
    const char16_t* lines[] = { u"a" };
    EXPECT_EQ(lib.createFiles(nullptr, dir16.c_str(), 1, kKey), 1);
    EXPECT_EQ(lib.createFiles(names, nullptr, 1, kKey), 1);
    EXPECT_EQ(lib.createFiles(names, dir16.c_str(), -1, kKey), 1);
    EXPECT_EQ(lib.createFiles(withNull, dir16.c_str(), 2, kKey), 1);
    EXPECT_EQ(lib.addJSONInfo(nullptr, u"S", u"K", u"", u"v", kKey), 1);
    EXPECT_EQ(lib.addJSONInfo(kFile, nullptr, u"K", u"", u"v", kKey), 1);
    EXPECT_EQ(lib.addJSONInfo(kFile, u"S", nullptr, u"", u"v", kKey), 1);
    EXPECT_EQ(lib.addJSONInfo(kFile, u"S", u"K", nullptr, u"v", kKey), 1);
    EXPECT_EQ(lib.addJSONInfo(kFile, u"S", u"K", u"", nullptr, kKey), 1);
    EXPECT_EQ(lib.addCSVInfo(nullptr, lines, 1, kKey), 1);
    EXPECT_EQ(lib.addCSVInfo(kFile, nullptr, 1, kKey), 1);
    EXPECT_EQ(lib.addCSVInfo(kFile, lines, -3, kKey), 1);
    // None of these added a second entry: one flush writes the one file, the next finds an empty table.
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_EQ(written(), "{\n}\n");
    EXPECT_EQ(lib.flushFiles(kKey), 1);
}

TEST_F(CorvidExports, KindsFollowTheirRules)
{
    ASSERT_EQ(create(), 0);
    struct Case {
        const char16_t* kind;
        const char16_t* value;
        int32_t result;
    };
    // One component, its calls in order.
    const std::vector<Case> calls = {
        { u"supported", u"1", 1 }, // kinds are case-sensitive
        { u"Values", u"1", 1 },
        { u"Supported", u"", 0 }, // empty passes and is stored as it is
        { u"Supported", u"8", 0 }, // "" does not read as an integer: replaced
        { u"Supported", u"", 1 }, // an integer there, and "" does not parse
        { u"Supported", u"2147483648", 1 }, // beyond 32 bits
        { u"Supported", u"2147483647", 0 },
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(add(u"Comp", u"9000", calls[i].kind, calls[i].value), calls[i].result) << "call " << i;
    // A dotted section makes deeper levels, up to a bound that keeps the writer off the end of the stack.
    EXPECT_EQ(add(u"A.B", u"C", u"", u"deep"), 0);
    EXPECT_EQ(add(std::u16string(300, u'.').c_str(), u"C", u"Value", u"too deep"), 1);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_EQ(written(), R"({
    "Comp": {
        "9000": {
            "Supported": "2147483647"
        }
    },
    "A": {
        "B": {
            "C": "deep"
        }
    }
}
)");
}

TEST_F(CorvidExports, NamesDecideTheKindAndTheFirstMatchTakesTheRecord)
{
    ASSERT_EQ(create({ u"log.csv.json", u"notes.txt", u"a.json", u"a.json" }, dir16), 0);
    EXPECT_EQ(add(u"S", u"K", u"", u"v", u"notes.txt"), 1) << "a name with neither csv nor json is skipped";
    EXPECT_EQ(add(u"S", u"K", u"", u"v", u"A.json"), 1) << "names compare case-sensitively";
    EXPECT_EQ(add(u"S", u"K", u"", u"first", u"a.json"), 0);
    const char16_t* lines[] = { u"x,y", u"1,2" };
    EXPECT_EQ(lib.addCSVInfo(u"log.csv.json", lines, 2, kKey), 0);
    EXPECT_EQ(lib.addJSONInfo(u"log.csv.json", u"S", u"K", u"", u"never written", kKey), 0);
    EXPECT_EQ(lib.flushFiles(kKey), 0);

    EXPECT_EQ(written("log.csv.json"), "x,y\r\n1,2\r\n");
    EXPECT_FALSE(fs::exists(dir / "notes.txt"));
    // Both a.json entries write the same file in table order; the second, empty one comes last.
    EXPECT_EQ(written("a.json"), "{\n}\n");

    // CSV lines are appended to what the file holds.
    ASSERT_EQ(create({ u"log.csv.json" }, dir16), 0);
    const char16_t* more[] = { u"3,4" };
    EXPECT_EQ(lib.addCSVInfo(u"log.csv.json", more, 1, kKey), 0);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_EQ(written("log.csv.json"), "x,y\r\n1,2\r\n3,4\r\n");
}

TEST_F(CorvidExports, AnExistingFileIsExtendedAndAMalformedOneReplaced)
{
    writeFile(dir / "Tunemark.json",
        R"({"Actions":{"UserClicks":{"Value":["A","B"]}},"Comp":{"1":{"Supported":3}},"N":{"k":true}})");
    writeFile(dir / "broken.json", "{\"Actions\": [");
    ASSERT_EQ(create({ kFile, u"broken.json" }, dir16), 0);
    EXPECT_EQ(add(u"Actions", u"UserClicks", u"Value", u"B"), 0);
    EXPECT_EQ(add(u"Actions", u"UserClicks", u"Value", u"C"), 0);
    EXPECT_EQ(add(u"Comp", u"1", u"Supported", u"4"), 0);
    EXPECT_EQ(add(u"New", u"K", u"", u"v", u"broken.json"), 0);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_EQ(written(), R"({
    "Actions": {
        "UserClicks": {
            "Value": [
                "A",
                "B",
                "C"
            ]
        }
    },
    "Comp": {
        "1": {
            "Supported": "7"
        }
    },
    "N": {
        "k": "true"
    }
}
)");
    EXPECT_EQ(written("broken.json"), "{\n    \"New\": {\n        \"K\": \"v\"\n    }\n}\n");
}

TEST_F(CorvidExports, AFailedWriteKeepsTheEarlierRecords)
{
    const std::string earlier = "{\n    \"Old\": {\n        \"K\": \"v\"\n    }\n}\n";
    writeFile(dir / "Tunemark.json", earlier);
    ASSERT_EQ(create(), 0);
    // A value and then children on the same node cannot be written as JSON.
    EXPECT_EQ(add(u"S", u"K", u"", u"scalar"), 0);
    EXPECT_EQ(add(u"S", u"K", u"Value", u"child"), 0);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_EQ(written(), earlier);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "Tunemark.json") << "no temporary file is left behind";

    // A target that cannot be replaced (a folder of that name) is skipped; the table is emptied anyway.
    fs::create_directories(dir / "blocked.json");
    ASSERT_EQ(create({ u"blocked.json" }, dir16), 0);
    EXPECT_EQ(add(u"S", u"K", u"", u"v", u"blocked.json"), 0);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_TRUE(fs::is_directory(dir / "blocked.json"));
    EXPECT_EQ(lib.flushFiles(kKey), 1);
}

TEST_F(CorvidExports, AnEmptyFolderMakesTheFlushWriteNothing)
{
    ASSERT_EQ(create(), 0);
    EXPECT_EQ(add(u"S", u"K", u"", u"v"), 0);
    EXPECT_EQ(create({ kFile }, u""), 1);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_FALSE(fs::exists(dir / "Tunemark.json"));
    EXPECT_EQ(lib.flushFiles(kKey), 1);
}

TEST_F(CorvidExports, CreatesMissingFoldersAndFailsWhereItCannot)
{
    const fs::path deep = install.dir() / "a" / "b" / "c";
    EXPECT_EQ(create({ kFile }, utf16(deep.string())), 0);
    EXPECT_TRUE(fs::is_directory(deep));

    writeFile(install.dir() / "plain-file", "x");
    EXPECT_EQ(create({ kFile }, utf16((install.dir() / "plain-file" / "sub").string())), 1);
}

TEST_F(CorvidExports, NonAsciiFoldersAndTextsRoundTrip)
{
    // "tëst-フォルダ" in UTF-8 on disk; the recorder gets it as UTF-16.
    const std::u16string name16 = u"t\u00EBst-\u30D5\u30A9\u30EB\u30C0";
    const fs::path folder = install.dir() / fs::path(u8"t\u00EBst-\u30D5\u30A9\u30EB\u30C0");
    const std::u16string folder16 = utf16(install.dir().string()) + u"/" + name16;
    writeFile(folder / "Tunemark.json", "{\"Old\":{\"K\":\"caf\xC3\xA9\"}}");

    ASSERT_EQ(create({ kFile }, folder16), 0);
    const char16_t* emoji = u"smile \U0001F600 / \"q\" \u30D5";
    EXPECT_EQ(add(u"S\u00E9", u"K", u"Value", emoji), 0);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_EQ(readFile(folder / "Tunemark.json"),
        "{\n    \"Old\": {\n        \"K\": \"caf\xC3\xA9\"\n    },\n    \"S\xC3\xA9\": {\n        \"K\": {\n"
        "            \"Value\": [\n                \"smile \\uD83D\\uDE00 \\/ \\\"q\\\" \\u30D5\"\n"
        "            ]\n        }\n    }\n}\n");

    // Read back: the same text is the list's last element, so it is not added twice.
    ASSERT_EQ(create({ kFile }, folder16), 0);
    EXPECT_EQ(add(u"S\u00E9", u"K", u"Value", emoji), 0);
    EXPECT_EQ(add(u"Old", u"K", u"", u"other"), 0);
    const std::string before = readFile(folder / "Tunemark.json");
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_EQ(readFile(folder / "Tunemark.json"), before);
}

// A path element that is empty (an empty section or key, or a dot at either end or doubled) fails the call
// with 1; the host goes on and the records before and after it are written.
TEST_F(CorvidExports, EmptyPathElementsFailAndTheHostLives)
{
    ASSERT_EQ(create(), 0);
    EXPECT_EQ(add(u"S", u"before", u"", u"1"), 0);
    struct Case {
        const char16_t* section;
        const char16_t* key;
        const char16_t* kind;
    };
    const Case cases[] = {
        { u"S", u"", u"" },
        { u"S", u"K.", u"" },
        { u"", u"K", u"" },
        { u"", u"", u"" },
        { u"S.", u"K", u"" },
        { u".S", u"K", u"" },
        { u"S", u"K..L", u"Value" },
        { u"S", u"", u"Supported" },
        { u"S", u".", u"Value" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(add(c.section, c.key, c.kind, u"v"), 1)
            << std::string(c.section, c.section + std::char_traits<char16_t>::length(c.section)) << " / "
            << std::string(c.key, c.key + std::char_traits<char16_t>::length(c.key));
    EXPECT_EQ(add(u"S", u"after", u"", u"2"), 0);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_EQ(written(), "{\n    \"S\": {\n        \"before\": \"1\",\n        \"after\": \"2\"\n    }\n}\n");
}

// A file name is a file in the folder: one with "/" or ".." fails the whole call and nothing is written
// outside the folder.
TEST_F(CorvidExports, FileNamesNeverLeaveTheFolder)
{
    const char16_t* names[] = { u"../escape.json", u"sub/inner.json", u"/tmp/abs.json", u"a..b.json" };
    for (const char16_t* name : names) {
        EXPECT_EQ(create({ kFile, name }, dir16), 1);
        EXPECT_EQ(add(u"S", u"K", u"", u"v", name), 1);
    }
    EXPECT_EQ(lib.flushFiles(kKey), 1) << "no entry was made";
    EXPECT_FALSE(fs::exists(install.dir() / "escape.json"));
    EXPECT_FALSE(fs::exists(dir / "sub"));
}

// The output replaces whatever stands at its path: a link there is replaced, and neither the file it points
// to nor its content takes part. The file is readable by all whatever the umask.
TEST_F(CorvidExports, TheOutputReplacesALinkInItsPlace)
{
    const fs::path victim = install.dir() / "victim.json";
    const std::string secret = "{\"Secret\":{\"K\":\"v\"}}";
    writeFile(victim, secret);
    fs::permissions(victim, fs::perms(0600));
    fs::create_directories(dir);
    fs::create_symlink(victim, dir / "Tunemark.json");
    fs::create_symlink(victim, dir / "log.csv");

    for (const mode_t mask : { mode_t(0), mode_t(077) }) {
        fs::remove(dir / "Tunemark.json");
        fs::create_symlink(victim, dir / "Tunemark.json");
        const mode_t previous = ::umask(mask);
        ASSERT_EQ(create({ kFile, u"log.csv" }, dir16), 0);
        EXPECT_EQ(add(u"S", u"K", u"", u"v"), 0);
        const char16_t* lines[] = { u"a,b" };
        EXPECT_EQ(lib.addCSVInfo(u"log.csv", lines, 1, kKey), 0);
        EXPECT_EQ(lib.flushFiles(kKey), 0);
        ::umask(previous);

        EXPECT_EQ(readFile(victim), secret);
        EXPECT_FALSE(fs::is_symlink(dir / "Tunemark.json"));
        EXPECT_EQ(written(), "{\n    \"S\": {\n        \"K\": \"v\"\n    }\n}\n");
        EXPECT_EQ(fs::status(dir / "Tunemark.json").permissions(), fs::perms(0644));
        EXPECT_FALSE(fs::is_symlink(dir / "log.csv"));
        EXPECT_EQ(fs::status(dir / "log.csv").permissions(), fs::perms(0644));
    }
    EXPECT_EQ(written("log.csv"), "a,b\r\na,b\r\n");
}

// A flush killed mid-write leaves its temporary beside the file; the next flush removes it, and those of
// writers killed before it too. The killed writer may have finished earlier flushes: the next session
// reloads what they wrote and keeps it whole beside its own value.
TEST_F(CorvidExports, TemporariesOfKilledFlushesGoAtTheNextFlush)
{
    ASSERT_EQ(create(), 0);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    const std::string big(4 << 20, 'x');
    const std::u16string big16 = utf16(big);
    EXPECT_TRUE(tmtest::killWhileWriting(dir / "Tunemark.json", [&] {
        create();
        add(u"S", u"Big", u"", big16.c_str());
        lib.flushFiles(kKey);
    }));
    writeFile(dir / (".Tunemark.json.tmp-" + std::to_string(tmtest::endedProcessId()) + "-abcdef"), "half");
    EXPECT_GE(tmtest::temporariesOf(dir / "Tunemark.json").size(), 2u);

    ASSERT_EQ(create(), 0);
    EXPECT_EQ(add(u"S", u"K", u"", u"v"), 0);
    EXPECT_EQ(lib.flushFiles(kKey), 0);
    EXPECT_TRUE(tmtest::temporariesOf(dir / "Tunemark.json").empty());
    const std::string ours = "\n        \"K\": \"v\"\n    }\n}\n";
    const std::string text = written();
    const bool alone = text == "{\n    \"S\": {" + ours;
    const bool afterKilled = text == "{\n    \"S\": {\n        \"Big\": \"" + big + "\"," + ours;
    EXPECT_TRUE(alone || afterKilled) << text.size() << " bytes, starting " << text.substr(0, 80);
}
