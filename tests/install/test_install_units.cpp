/*
 * Checks the install utility's helpers, mostly by running tables of inputs against expected
 * answers. Product list text passes through joinLines and tokenize to findProductBlock, and the
 * version texts it yields are of the kind compareVersions and decideStatus work on. Other tests
 * cover checksums, processor classification, stated sizes, address encoding and the route table.
 * Tests that need files or environment values use a temporary installation, which also stands in
 * for the machine when a processor is classified. The action log keeps shared state, so it has to
 * be reset when its location changes.
 */
#include "ActionLog.h"
#include "Crc32.h"
#include "Download.h"
#include "InstallerIntegration.h"
#include "SystemInfo.h"
#include "TempInstallation.h"
#include "VersionInfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

TEST(Crc32, MatchesTheStandardCheckValuesAcrossBlockEdges)
{
    // Holds each byte value once, including zero and those above 127, so a reader that stops at a
    // zero byte or mishandles signed characters gives a wrong sum.
    std::string bytes256;
    for (int i = 0; i < 256; ++i)
        bytes256.push_back(static_cast<char>(i));
    // 12 * 256 = 3072 bytes, which is three full blocks of 1024 and checks that the sum carries
    // over from block to block.
    std::string repeated;
    for (int i = 0; i < 12; ++i)
        repeated += bytes256;
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        { "123456789", "cbf43926" },
        { "", "0" },
        { "x31", "1685f0" }, // 0x001685f0: leading zero digits are not written
        { std::string(1024, 'a'), "7c5597b9" }, // exactly one block
        { std::string(1025, 'a'), "5a76e0fc" }, // a short last block
        { repeated, "4fcac72d" },
    };
    for (const auto& c : cases) {
        std::istringstream in(c.bytes);
        EXPECT_EQ(tqi::crc32Text(tqi::computeCrc32(in)), c.text) << c.bytes.size() << " bytes";
    }
}

// The TABs matter: the tokenizer splits at them and nowhere else, so each element here becomes one
// token. Tests derive their variants from this text by replacing or cutting parts of it.
const std::string kBlock = "\t<product label=\"Valmor Tunemark\">\n"
                           "\t\t<processors>QUARTZ,ONYX</processors>\n"
                           "\t\t<version>2.1.0.5</version>\n"
                           "\t\t<location>https://example.invalid/dl</location>\n"
                           "\t\t<checksum>cbf43926</checksum>\n"
                           "\t\t<date>12/01/2027</date>\n"
                           "\t\t<size>310 MB</size>\n"
                           "\t</product>\n";

// Line ends have to go before the split, otherwise they would stay attached to the tokens.
std::vector<std::string> tokensOf(const std::string& text)
{
    std::istringstream in(text);
    return tqi::tokenize(tqi::joinLines(in));
}

TEST(VersionInfoReader, TokensAndTexts)
{
    // A run of TABs separates only once and gives no empty tokens, while spaces stay inside a
    // token.
    EXPECT_EQ(tqi::tokenize("\ta b\t\t<c>d</c>\t"), (std::vector<std::string> { "a b", "<c>d</c>" }));
    EXPECT_TRUE(tqi::tokenize("\t\t").empty());
    // The text runs from the first closing bracket to the next opening one. Without a closing
    // bracket it starts at the beginning, and without an opening one after that it runs to the
    // end. So "<a>x<b>y</b>" gives "x", and a tag with nothing behind it gives an empty text.
    const struct {
        const char* token;
        const char* text;
    } texts[] = {
        { "<v>1.2</v>", "1.2" },
        { "plain", "plain" },
        { "<open>to the end", "to the end" },
        { "from start</v", "from start" },
        { "<a>x<b>y</b>", "x" },
        { "<a attr=\"1\">", "" },
    };
    for (const auto& t : texts)
        EXPECT_EQ(tqi::tokenText(t.token), t.text) << t.token;
    // CR LF line ends vanish like LF ones; a file without TABs is one token.
    std::istringstream crlf("a\r\nb\r\n");
    EXPECT_EQ(tqi::joinLines(crlf), "ab");
    EXPECT_EQ(tokensOf("<info>\n<product label=\"Valmor Tunemark\">\n</info>").size(), 1u);
}

TEST(VersionInfoReader, FindsTheFirstBlockForLabelAndProcessor)
{
    // Takes the text by value, so the shared block stays unchanged. The searched part must occur
    // in it, because replace throws when find returns npos.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    // The different version number marks this block, so the result reveals which of two blocks was
    // chosen.
    const std::string otherProcessor
        = replaced(replaced(kBlock, "QUARTZ,ONYX", "TALON"), "2.1.0.5", "9.9.9.9");
    // 15 is the length of the label being replaced.
    const std::string otherLabel
        = std::string(kBlock).replace(kBlock.find("Valmor Tunemark"), 15, "Valmor Other");
    // Loses the closing tag along with the size. A block missing its last field must be treated as
    // not found, not returned half filled.
    const std::string cutShort = kBlock.substr(0, kBlock.find("\t\t<size>"));
    const struct {
        const char* name;
        std::string text;
        std::string codeName;
        // No value means that no block may be found.
        std::optional<std::string> version;
    } cases[] = {
        { "single block", "<info>\n" + kBlock + "</info>", "QUARTZ", "2.1.0.5" },
        { "second block names the processor", otherProcessor + kBlock, "ONYX", "2.1.0.5" },
        { "other label skipped", otherLabel + kBlock, "QUARTZ", "2.1.0.5" },
        { "empty code name takes the first", otherProcessor + kBlock, "", "9.9.9.9" },
        { "code names are case-sensitive", kBlock, "quartz", std::nullopt },
        { "processor not listed", kBlock, "TALON", std::nullopt },
        { "cut short after the tag", "\t<product label=\"Valmor Tunemark\">", "", std::nullopt },
        { "cut short before the size", cutShort, "QUARTZ", std::nullopt },
        { "cut short second block", otherProcessor + cutShort, "QUARTZ", std::nullopt },
        { "no tabs at all", "<product label=\"Valmor Tunemark\"><processors>QUARTZ</processors>", "",
            std::nullopt },
        { "empty", "", "", std::nullopt },
    };
    for (const auto& c : cases) {
        const auto block = tqi::findProductBlock(tokensOf(c.text), "Valmor Tunemark", c.codeName);
        // This has to stop the test on a mismatch, because the lines below read c.version whenever
        // a block was found.
        ASSERT_EQ(block.has_value(), c.version.has_value()) << c.name;
        if (block) {
            EXPECT_EQ(block->version, *c.version) << c.name;
        }
    }
    // ONYX is the second name in the list, so the match must look beyond the first. The fields
    // come back as plain text, with the date and size not converted.
    const auto block = tqi::findProductBlock(tokensOf(kBlock), "Valmor Tunemark", "ONYX");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->processors, "QUARTZ,ONYX");
    EXPECT_EQ(block->downloadLocation, "https://example.invalid/dl");
    EXPECT_EQ(block->checksum, "cbf43926");
    EXPECT_EQ(block->releaseDate, "12/01/2027");
    EXPECT_EQ(block->installerSize, "310 MB");
}

TEST(VersionCompare, ComponentsCompareAsNumbers)
{
    const struct {
        const char* a;
        const char* b;
        int compare;
        bool notOlder;
    } cases[] = {
        { "2.10", "2.9", 1, true }, { "1.9", "1.10", 2, false }, { "1.2", "1.2.0.0", 5, true },
        { "1.2.3", "1.2.3.0", 5, true }, { "1.2.0.1", "1.2", 1, true }, { "1.0", "", 1, true },
        { "0.0.0.0", "0.0.0.0", 1, true }, { "1.0", "0.0.0.0", 1, true },
        // Far more digits than 32 bits hold: any answer, but no overflow fault.
        { "99999999999999999999.1", "1.99999999999999999999", 1, true },
        { "4294967296", "0", 5, true }, // wraps to 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tqi::compareVersions(c.a, c.b), c.compare) << c.a << " vs " << c.b;
        EXPECT_EQ(tqi::isNotOlder(c.a, c.b), c.notOlder) << c.a << " vs " << c.b;
    }
}

TEST(VersionCompare, AvailabilityStatusAndItsLogLines)
{
    // The expected lines are part of the contract: wording, number and order must match, not just
    // the status.
    struct Case {
        const char* name;
        tqi::StatusInputs in;
        int status;
        std::vector<std::string> lines;
    };
    // The flags default to false so that a row names only those that matter to it.
    auto inputs = [](const char* latest, bool installed, const char* installedVersion, const char* package,
                      bool first = false, bool second = false, bool withPackage = false) {
        return tqi::StatusInputs { latest, installed, installedVersion, package, first, second, withPackage };
    };
    // Without an installed product the latest version is compared with the package, and an equal
    // one gives 2. With one installed, the comparison is against the installed version and an
    // equal one gives 5. The legacy flag turns an available update into 4 and the 2.14 flag into
    // 3, but an equal installed version stays 5. If the package counts too, it can change the
    // answer: an old installation with an up-to-date package gives 2 instead of 1.
    const std::vector<Case> cases = {
        { "not installed, no package", inputs("2.0", false, "", ""), 2,
            { "Product is not installed", "Installer version is 0",
                "2 11 Installer version compare status: 2" } },
        { "not installed, equal package", inputs("1.2", false, "", "1.2.0.0"), 2,
            { "Product is not installed", "2 22 Installer version compare status: 5",
                "2 33 Installer version compare status: 2" } },
        { "not installed, newer available", inputs("1.3", false, "", "1.2.0.0"), 1,
            { "Product is not installed", "2 22 Installer version compare status: 1",
                "2 33 Installer version compare status: 1" } },
        { "not installed, first legacy", inputs("1.3", false, "", "1.2", true), 4,
            { "Product is not installed" } },
        { "not installed, 2.14 line", inputs("2.14.1", false, "", "1.2", false, true), 3,
            { "Product is not installed" } },
        { "installed equal", inputs("2.0", true, "2.0", ""), 5,
            { "Product is installed", "111 Installer version compare status: 5" } },
        { "installed older", inputs("2.0", true, "1.0", ""), 1,
            { "Product is installed", "111 Installer version compare status: 1" } },
        { "installed newer", inputs("2.0", true, "3.0", ""), 2,
            { "Product is installed", "111 Installer version compare status: 2" } },
        { "unreadable uninstall list", inputs("0.1", true, "0.0.0.0", ""), 1,
            { "Product is installed", "111 Installer version compare status: 1" } },
        { "installed older, first legacy", inputs("2.0", true, "1.0", "", true), 4,
            { "Product is installed", "111 Installer version compare status: 1" } },
        { "installed older, 2.14 line", inputs("2.14", true, "2.13", "", false, true), 3,
            { "Product is installed", "111 Installer version compare status: 1" } },
        { "installed equal, 2.14 line", inputs("2.14", true, "2.14", "", false, true), 5,
            { "Product is installed", "111 Installer version compare status: 5" } },
        { "installed older, package equal", inputs("2.0", true, "1.0", "2.0.0.0", false, false, true), 2,
            { "Product is installed", "111 Installer version compare status: 1",
                "1 22 Installer version compare status: 5" } },
        { "installed equal, package older", inputs("2.0", true, "2.0", "1.0", false, false, true), 1,
            { "Product is installed", "111 Installer version compare status: 5",
                "1 33 Installer version compare status: 1" } },
        { "installed equal, package equal", inputs("2.0", true, "2.0", "2.0", false, false, true), 5,
            { "Product is installed", "111 Installer version compare status: 5",
                "1 33 Installer version compare status: 5" } },
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        // The callback collects the lines in memory, so no log file is involved.
        EXPECT_EQ(tqi::decideStatus(c.in, [&](const std::string& line) { lines.push_back(line); }), c.status)
            << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(ProcessorClassification, TypesAndCodeNames)
{
    const struct {
        const char* profile;
        int type;
        const char* codeName;
    } shipped[] = {
        { "default.json", 20, "QUARTZ" },
        { "one-ccd.json", 18, "ONYX" },
        { "four-ccd.json", 22, "TALON" },
        { "ddr4-older.json", 11, "JUNIPR" },
        { "unsupported.json", -1, "" },
        { "foreign-vendor.json", -1, "" },
    };
    for (const auto& c : shipped) {
        // processorType without arguments reads the machine that this object sets up, so it must
        // live until both checks are done. A type of -1 has an empty code name.
        tmtest::TempInstallation install(tmtest::TempInstallation::shippedProfile(c.profile));
        EXPECT_EQ(tqi::processorType(), c.type) << c.profile;
        EXPECT_EQ(tqi::processorCodeName(tqi::processorType()), c.codeName) << c.profile;
    }
    // These rows pass the three inputs directly, without a simulated machine. The signature alone
    // does not decide: 0x00810F10 gives 4 or 3 depending on the brand text, and 0x00B40F40 gives
    // 20 in package 0 but -1 in package 2.
    const struct {
        std::uint32_t signature;
        std::uint32_t packageType;
        const char* brand;
        int type;
    } marked[] = {
        { 0x00B20F40, 0, "Valmor Kestrel 7 K740 ZVK", 19 },
        { 0x00B20F40, 0, "Valmor Kestrel 7 K740 zvk", 19 }, // read in any case, as the program reads it
        { 0x00A70F41, 1, "ZVK Valmor", 16 },
        { 0x00B40F40, 0, "Valmor Kestrel 9 K960 ZVK", 20 }, // no 3D-cache variant in this group
        { 0x00810F10, 1, "Valmor Merivo 3 2300", 4 }, { 0x00810F10, 1, "Valmor Merivo 2 2300", 3 },
        { 0x00B40F40, 2, "", -1 }, // right signature, other package
    };
    for (const auto& m : marked)
        EXPECT_EQ(tqi::processorType(m.signature, m.packageType, m.brand), m.type) << m.brand;

    int named = 0;
    // The range starts at -1 and goes up to 30 so that unnamed types are tried too. Naming a
    // further type in this range changes the count checked below.
    for (int type = -1; type <= 30; ++type) {
        const std::string name = tqi::processorCodeName(type);
        if (name.empty())
            continue;
        ++named;
        EXPECT_LE(name.size(), 7u);
        // The allowed set leaves out the comma, which separates code names in the product list.
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"), std::string::npos) << name;
    }
    EXPECT_EQ(named, 19);

    // The text fills 18 of the 48 bytes and the rest stay zero. The result must end before those
    // zeros but keep the trailing space. The colon becomes a space, which is why two spaces follow
    // the first word.
    std::array<char, 48> brand {};
    std::string text = "Valmor: Kestrel 9 ";
    std::copy(text.begin(), text.end(), brand.begin());
    EXPECT_EQ(tqi::brandString(brand), "Valmor  Kestrel 9 ");
}

// GoogleTest builds a new fixture for each test, so every one starts with its own temporary
// installation.
class InstallLogTest : public ::testing::Test {
protected:
    tmtest::TempInstallation install;
    // Only names the path; nothing is created until a test opens or writes it.
    fs::path logFile() const { return install.dir() / "log.txt"; }
};

TEST_F(InstallLogTest, SystemSupportFromProcessorAndMaker)
{
    // A PRO processor is refused only together with one of certain makers, so the same brand
    // passes with another maker or none. Both texts are searched in any letter case. An unknown
    // type, -1, is refused whatever the texts say.
    const struct {
        const char* brand;
        const char* maker;
        int type;
        bool supported;
    } cases[] = {
        { "Valmor Kestrel 9 PRO 960 Processor", "Dell Inc.", 20, false },
        { "Valmor Kestrel 9 PRO 960 Processor", "Orlen Systems", 20, true },
        { "Valmor Kestrel 9 Pro 960", "LENOVO", 20, false },
        { "Valmor Kestrel 9 Processor", "Dell Inc.", 20, true }, // " Pro" only inside the removed "Processor"
        { "Valmor Kestrel 9 PRO 960", "WHPX Computers", 20, false }, // "HP" inside a longer word
        { "Valmor Kestrel 9 PRO 960", "", 20, true },
        { "Valmor Kestrel 9 960", "Dell", -1, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tqi::SystemInfo({ c.brand, c.maker, c.type }).cpuSupported(), c.supported)
            << c.brand << " / " << c.maker;
    }
}

TEST_F(InstallLogTest, HeaderAndEntriesWithoutLeadingZeros)
{
    std::tm stamp {};
    stamp.tm_mday = 7;
    // std::tm counts months from 0 and years from 1900, so month 2 has to be written as 3.
    stamp.tm_mon = 2;
    stamp.tm_year = 2027 - 1900;
    stamp.tm_hour = 9;
    stamp.tm_min = 5;
    stamp.tm_sec = 3;
    EXPECT_EQ(tqi::ActionLog::formatEntry(stamp, "Debug", "a;b"), "[7/3/2027 9:5:3]; Debug; a;b\n");
    stamp.tm_mday = 31;
    stamp.tm_mon = 11;
    stamp.tm_hour = 23;
    stamp.tm_min = 59;
    stamp.tm_sec = 0;
    // An empty content still keeps its separator and the space before the line end.
    EXPECT_EQ(tqi::ActionLog::formatEntry(stamp, "Debug", ""), "[31/12/2027 23:59:0]; Debug; \n");

    {
        // The scope closes the first log before the second opens the same file. Each opening
        // appends its own header and keeps what is there, which makes four lines: header, "one",
        // header, "two".
        tqi::ActionLog first(logFile());
        first.write("Debug", "one");
    }
    tqi::ActionLog second(logFile());
    second.write("Debug", "two");
    // The second log is still open here, so its entry must already have reached the file.
    std::istringstream lines(tmtest::readFile(logFile()));
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);)
        got.push_back(line);
    // Stops the test on a wrong count, as the checks below index up to 3.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], "Date and Time;User Action;Content;");
    EXPECT_EQ(got[2], "Date and Time;User Action;Content;");
    EXPECT_TRUE(got[1].starts_with("[") && got[1].ends_with("]; Debug; one")) << got[1];
    EXPECT_TRUE(got[3].ends_with("]; Debug; two")) << got[3];
}

TEST_F(InstallLogTest, WithoutProfileFolderTheLogGoesToTheSystemDrive)
{
    install.setEnv("UserProfile", "");
    // Drops a log that may already be open, so that the next entry chooses its place again with
    // the empty profile folder. The reset after the entry keeps later tests from writing into this
    // temporary installation.
    tqi::ActionLog::reset();
    tqi::logDebug("no profile");
    tqi::ActionLog::reset();
    const std::string text = tmtest::readFile(install.systemRoot() / tqi::ActionLog::kInstallUtilFile);
    EXPECT_TRUE(text.starts_with(tqi::ActionLog::kHeader)) << text;
    EXPECT_TRUE(text.ends_with("]; Debug; no profile\n")) << text;
}

TEST_F(InstallLogTest, UnwritableLogLosesEntriesQuietly)
{
    // A folder where the file should be: nothing can be appended, whoever runs the test.
    fs::create_directories(logFile());
    tqi::ActionLog log(logFile());
    // The write must neither throw nor replace the folder, since a lost log entry may not stop an
    // installation.
    log.write("Debug", "lost");
    EXPECT_TRUE(fs::is_directory(logFile()));
}

TEST(StatedSize, ByteCountWithRoomForRounding)
{
    // The number is rounded up to a whole unit and one more unit is added: 310 MB allows 311 MB,
    // and 2.5 GB becomes 3 and then 4 GB. Units are powers of 1024, in any letter case, and the
    // space before them is optional. A missing or unknown unit, trailing text, a negative number,
    // nan or a size beyond 64 bits gives no limit.
    const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
        { "310 MB", 311ull << 20 },
        { "195 KB", 196ull << 10 },
        { "2.5 GB", 4ull << 30 },
        { "1 gib", 2ull << 30 },
        { "800 bytes", 801 },
        { "0 B", 1 },
        { " 12 KB ", 13ull << 10 },
        { "12KB", 13ull << 10 },
        { "12", std::nullopt },
        { "12 KB extra", std::nullopt },
        { "-1 KB", std::nullopt },
        { "12 TB", std::nullopt },
        { "1e300 GB", std::nullopt },
        { "nan GB", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(tqi::statedSizeLimit(text), expected) << text;
}

TEST_F(InstallLogTest, RouteTableDecidesConnectivity)
{
    // The title row must not count as a route: its second column is a word, not the zeros that
    // mark a default route.
    const std::string titles = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    const struct {
        const char* name;
        std::optional<std::string> table;
        bool connected;
    } cases[] = {
        { "default route", titles + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n", true },
        { "default route after others",
            titles + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\nwlan0\t00000000\t01\t0003\n", true },
        { "local routes only", titles + "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\n", false },
        { "titles only", titles, false },
        { "empty", "", false },
        { "missing", std::nullopt, false },
    };
    for (const auto& c : cases) {
        const fs::path file = install.dir() / "route";
        // Removes the table of the previous row, otherwise the "missing" case would find a file.
        fs::remove(file);
        if (c.table)
            tmtest::writeFile(file, *c.table);
        EXPECT_EQ(tqi::hasDefaultRoute(file), c.connected) << c.name;
    }
    // The variable overrides the path, and once it is unset the kernel's own table is used.
    install.setEnv("TUNEMARK_ROUTE_TABLE", "/some/table");
    EXPECT_EQ(tqi::routeTablePath(), "/some/table");
    install.setEnv("TUNEMARK_ROUTE_TABLE", std::nullopt);
    EXPECT_EQ(tqi::routeTablePath(), "/proc/net/route");
}

TEST_F(InstallLogTest, AddressesAreEncodedOnce)
{
    EXPECT_EQ(tqi::encodeAddress("http://h:1/dl/Valmor Tunemark.exe"), "http://h:1/dl/Valmor%20Tunemark.exe");
    // An existing %20 stays as it is instead of becoming %2520, so an address that is already
    // encoded is not damaged.
    EXPECT_EQ(tqi::encodeAddress("http://h/a%20b/c\"d"), "http://h/a%20b/c%22d");
    // The two UTF-8 bytes of one character are encoded separately, with upper-case hex digits.
    EXPECT_EQ(tqi::encodeAddress("http://h/\xc3\xa4"), "http://h/%C3%A4");
}

TEST_F(InstallLogTest, InstallerPropertyCallsAreRecorded)
{
    EXPECT_EQ(tqi::setInstallerProperty(17, "TQ_SUPPORT", "1"), 0u);
    // A first argument of 0 is refused with 6 and must leave no line, so the file holds only the
    // first call.
    EXPECT_EQ(tqi::setInstallerProperty(0, "TQ_SUPPORT", "1"), 6u);
    EXPECT_EQ(tmtest::readFile(install.systemRoot() / "installer/properties.log"), "17\tTQ_SUPPORT\t1\n");
}

} // namespace
