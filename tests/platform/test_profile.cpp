/*
 * Checks how a machine profile, the JSON that describes the simulated PC, is chosen, read and
 * refused, and how the system facts follow from it. Some tests write a profile into a temporary
 * installation and let plat::currentProfile() load the chosen one; others hand JSON straight to
 * MachineProfile::fromJson and touch no file. Mistakes surface as a ProfileError, whose pointer
 * and problem are compared with the expected ones, so a change to the wording of a message has to
 * be made here too.
 */
#include "TempInstallation.h"
#include "hwplat/MachineCheck.h"
#include "platform/MachineProfile.h"
#include "platform/SimulatedPc.h"
#include "platform/SystemFacts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using plat::MachineProfile;
using plat::ProfileError;

namespace {
struct BrokenProfile {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* label;
    std::string json;
    std::string pointer; // empty: the whole file is at fault
    std::string words; // part of the problem's text
};

class BrokenProfiles : public testing::TestWithParam<BrokenProfile> { };

TEST_P(BrokenProfiles, NameTheFileAndTheField)
{
    tmtest::TempInstallation install;
    const auto path = install.writeMachineProfile(GetParam().json, "broken.json");
    try {
        plat::currentProfile();
        FAIL() << "the profile was accepted";
    } catch (const ProfileError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.pointer(), GetParam().pointer);
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        // An empty pointer is found in any text, so for faults of the whole file this line demands
        // nothing; the comparison of pointer() above does.
        EXPECT_NE(std::string(e.what()).find(GetParam().pointer), std::string::npos) << e.what();
        EXPECT_NE(e.problem().find(GetParam().words), std::string::npos) << e.problem();
    }
}

// Many values lie one step beyond a limit: 4294967296 is 2^32, packageType 16 follows 15,
// ValmorChipCoX has 13 characters against 12, the long brand 49 against 48. A field left out
// counts with its default, so coresPerCcx 9 alone fails against 8 cores per CCD. Floors are
// counted per core present: 2 CCDs of 4 cores want 8, and mask 13, binary 1101, wants 3, so its
// set bits stand for the cores that are there. The last argument turns each label into the test's
// name.
INSTANTIATE_TEST_SUITE_P(Profile, BrokenProfiles,
    testing::Values(BrokenProfile { "NotJson", "{ \"name\": ", "", "not valid JSON" },
        BrokenProfile { "Empty", "", "", "not valid JSON" },
        BrokenProfile { "NotAnObject", "[1, 2]", "", "JSON object" },
        BrokenProfile { "SectionNotObject", R"({"processor": 5})", "/processor", "object" },
        BrokenProfile { "CcdsZero", R"({"processor": {"ccds": 0}})", "/processor/ccds", "between 1 and 16" },
        BrokenProfile {
            "CcdsFraction", R"({"processor": {"ccds": 1.5}})", "/processor/ccds", "whole number" },
        BrokenProfile { "BadSignature", R"({"processor": {"signature": "0xZZ"}})", "/processor/signature",
            "not a 32-bit number" },
        BrokenProfile { "WideSignature", R"({"processor": {"signature": 4294967296}})",
            "/processor/signature", "between" },
        BrokenProfile {
            "PackageType", R"({"processor": {"packageType": 16}})", "/processor/packageType", "between" },
        BrokenProfile {
            "LongVendor", R"({"processor": {"vendor": "ValmorChipCoX"}})", "/processor/vendor", "12" },
        BrokenProfile { "LongBrand", R"({"processor": {"brand": ")" + std::string(49, 'b') + R"("}})",
            "/processor/brand", "48" },
        BrokenProfile { "AdminText", R"({"system": {"administrator": "yes"}})", "/system/administrator",
            "true or false" },
        BrokenProfile { "UserPath", R"({"system": {"user": "../x"}})", "/system/user", "folder name" },
        BrokenProfile { "ModuleCapacityText",
            R"({"memory": {"modules": [{"capacityGiB": "16", "smbiosType": 34}]}})",
            "/memory/modules/0/capacityGiB", "whole number" },
        BrokenProfile { "ModuleTypeMissing", R"({"memory": {"modules": [{"capacityGiB": 16}]}})",
            "/memory/modules/0/smbiosType", "missing" },
        BrokenProfile { "ToolsNotObject", R"({"tools": []})", "/tools", "object" },
        BrokenProfile { "ToolExitCodeTooBig", R"({"tools": {"MsiExec": {"exitCode": 1603}}})",
            "/tools/MsiExec/exitCode", "between 0 and 255" },
        BrokenProfile { "ToolOutputNotText", R"({"tools": {"tasklist": {"stdout": 1}}})",
            "/tools/tasklist/stdout", "text" },
        BrokenProfile { "ServiceFaultText", R"({"faults": {"services": {"start": "fail"}}})",
            "/faults/services/start", "whole number" },
        BrokenProfile { "ModulesNotArray", R"({"memory": {"modules": {}}})", "/memory/modules", "array" },
        BrokenProfile { "ProcessorNull", R"({"processor": null})", "/processor", "object, not null" },
        BrokenProfile { "CoresPerCcdBeyondTheHardware", R"({"processor": {"coresPerCcd": 32}})",
            "/processor/coresPerCcd", "between 1 and 16" },
        BrokenProfile { "CcxWiderThanItsCcd", R"({"processor": {"coresPerCcd": 8, "coresPerCcx": 16}})",
            "/processor/coresPerCcx", "cannot exceed the cores per CCD (8), not 16" },
        BrokenProfile { "CcxesOfUnequalSize", R"({"processor": {"coresPerCcd": 8, "coresPerCcx": 3}})",
            "/processor/coresPerCcx", "divide" },
        BrokenProfile { "CcxBeyondTheDefaultCcd", R"({"processor": {"coresPerCcx": 9}})",
            "/processor/coresPerCcx", "cannot exceed the cores per CCD (8)" },
        BrokenProfile { "FloorsAsText", R"({"processor": {"stabilityFloors": "x"}})",
            "/processor/stabilityFloors", "array" },
        BrokenProfile { "FloorNotANumber",
            R"({"processor": {"ccds": 1, "coresPerCcd": 2, "stabilityFloors": [-10, "x"]}})",
            "/processor/stabilityFloors/1", "whole number" },
        BrokenProfile { "FloorsForTooFewCores",
            R"({"processor": {"ccds": 2, "coresPerCcd": 4, "stabilityFloors": [-10, -20]}})",
            "/processor/stabilityFloors", "one floor per core that is there (8), not 2" },
        BrokenProfile { "FloorsForFusedOffCores",
            R"({"processor": {"ccds": 1, "coresPerCcd": 4, "fusedCoreMasks": [13], "stabilityFloors": [-1, -2, -3, -4]}})",
            "/processor/stabilityFloors", "one floor per core that is there (3), not 4" }),
    [](const auto& info) { return std::string(info.param.label); });

// The bounds a layer reads a decimal field between.
struct Decimal {
    // The problem's text gives the bounds in short form, so 2.0 is told as 2 and 1e6 as 1e+06.
    double min;
    double max;
};

// Why a profile that holds only `written` (JSON) at `pointer` is refused, the field read as a decimal where
// `decimal` is given; nullopt when it is accepted.
std::optional<ProfileError> refusalOf(
    const std::string& pointer, const std::string& written, std::optional<Decimal> decimal)
{
    nlohmann::json document = nlohmann::json::object();
    // Assigning through a JSON pointer creates the levels on the way. A step made of digits
    // creates an array, so /memory/modules/0 yields a modules array with one element, as a real
    // profile has it. If the written text is no JSON, the parser's own exception is not caught
    // here and fails the test.
    document[nlohmann::json::json_pointer(pointer)] = nlohmann::json::parse(written);
    try {
        // The file name serves only for messages; nothing is read from disk. Fields that the
        // profile checks itself are refused here already.
        const MachineProfile profile = MachineProfile::fromJson(document, "refused.json");
        // Reached only if the document itself was accepted. The value read is dropped, as only
        // whether number() throws matters.
        if (decimal)
            profile.number(pointer, decimal->min, decimal->max);
    } catch (const ProfileError& e) {
        return e;
    }
    return std::nullopt;
}

// A number out of its bounds is named whichever side it lies on, and however large it is, so the person who
// wrote it finds it: a whole number where the profile checks it, a decimal where a layer reads it between its
// own bounds.
TEST(Profile, ANumberOutOfBoundsIsNamed)
{
    struct Case {
        std::string pointer;
        std::string written;
        std::string problem;
        std::optional<Decimal> decimal = std::nullopt; // read as a decimal between these bounds
    };
    // 18446744073709551615 is 2^64 - 1 and 9223372036854775808 is 2^63, so both need an unsigned
    // 64-bit number. Cast to signed, the first would be told as -1, and the second would turn into
    // the smallest number, which lies within the seed's bounds, and be accepted. As a double, 2^64
    // - 1 would round to 18446744073709551616, so even in a decimal field the problem has to name
    // the number as parsed.
    for (const Case& c : {
             Case { "/processor/ccds", "0", "must be between 1 and 16, not 0" },
             Case { "/processor/ccds", "-1", "must be between 1 and 16, not -1" },
             Case { "/processor/ccds", "17", "must be between 1 and 16, not 17" },
             Case { "/processor/ccds", "1000", "must be between 1 and 16, not 1000" },
             Case { "/processor/coresPerCcd", "17", "must be between 1 and 16, not 17" },
             Case { "/processor/packageType", "16", "must be between 0 and 15, not 16" },
             Case { "/processor/packageType", "-3", "must be between 0 and 15, not -3" },
             Case { "/system/os/major", "65536", "must be between 0 and 65535, not 65536" },
             Case { "/tools/MsiExec/exitCode", "256", "must be between 0 and 255, not 256" },
             // Beyond what a signed 64-bit number holds, on either side of the bounds' type.
             Case { "/processor/ccds", "18446744073709551615",
                 "must be between 1 and 16, not 18446744073709551615" },
             Case { "/seed", "9223372036854775808",
                 "must be between -9223372036854775808 and 9223372036854775807, not 9223372036854775808" },
             Case { "/processor/clocks/baseMhz", "1.5e9", "must be between 400 and 10000, not 1.5e+09",
                 Decimal { 400, 10000 } },
             Case { "/processor/clocks/baseMhz", "399.5", "must be between 400 and 10000, not 399.5",
                 Decimal { 400, 10000 } },
             Case { "/processor/voltages/coreV", "2.05", "must be between 0.5 and 2, not 2.05",
                 Decimal { 0.5, 2.0 } },
             Case { "/processor/voltages/coreV", "-0.001", "must be between 0.5 and 2, not -0.001",
                 Decimal { 0.5, 2.0 } },
             Case { "/processor/caches/l2Kb", "1e300", "must be between 0 and 1e+06, not 1e+300",
                 Decimal { 0, 1e6 } },
             // A whole number in a decimal field is named exactly as written, even beyond a double's digits.
             Case { "/graphics/clockMhz", "20000", "must be between 100 and 5000, not 20000",
                 Decimal { 100, 5000 } },
             Case { "/graphics/clockMhz", "18446744073709551615",
                 "must be between 100 and 5000, not 18446744073709551615", Decimal { 100, 5000 } },
             Case { "/graphics/clockMhz", "-9223372036854775807",
                 "must be between 100 and 5000, not -9223372036854775807", Decimal { 100, 5000 } },
         }) {
        SCOPED_TRACE(c.pointer + " = " + c.written);
        const auto refusal = refusalOf(c.pointer, c.written, c.decimal);
        // Has to be fatal, as the lines below reach into the optional.
        ASSERT_TRUE(refusal) << "the profile was accepted";
        EXPECT_EQ(refusal->pointer(), c.pointer);
        EXPECT_EQ(refusal->problem(), c.problem);
    }
}

// A value of the wrong type is named as it was written, as a number out of bounds is: the type alone ("not
// string") leaves the person who wrote it to guess which value is meant. A long text is told by its length,
// an array or an object by its kind.
TEST(Profile, AValueOfTheWrongTypeIsNamed)
{
    struct Case {
        std::string pointer;
        std::string written; // JSON
        std::string problem;
        std::optional<Decimal> decimal = std::nullopt;
    };
    const Decimal clock { 100, 5000 };
    // The kind of a number comes from how it is written: 2.0 has a point, so it is refused for a
    // count although its value is whole. A text of 64 bytes is still quoted, while for 65 only the
    // length is told. In a decimal field the type comes before the bounds: "fast" is refused as no
    // number, while 20000.0 is one and fails on 100 to 5000.
    for (const Case& c : {
             Case { "/processor/smt", R"("yes")", R"(must be true or false, not "yes")" },
             Case { "/system/administrator", "1", "must be true or false, not 1" },
             Case { "/processor/coresPerCcd", "9.5", "must be a whole number, not 9.5" },
             Case { "/processor/ccds", "2.0", "must be a whole number, not 2.0" },
             Case { "/processor/ccds", "1e300", "must be a whole number, not 1e+300" },
             Case { "/processor/ccds", R"("2")", R"(must be a whole number, not "2")" },
             Case { "/processor/ccds", "false", "must be a whole number, not false" },
             Case { "/processor/ccds", "[2]", "must be a whole number, not an array" },
             Case { "/system/user", "7", "must be a text, not 7" },
             Case { "/system/user", R"({"name": "ada"})", "must be a text, not an object" },
             Case { "/processor/signature", "true",
                 R"(must be a 32-bit number or a text such as "0x00B40F40", not true)" },
             Case { "/processor/stabilityFloors", R"("-10")", R"(must be an array, not "-10")" },
             Case { "/processor", R"("on")", R"(must be an object, not "on")" },
             Case { "/memory/modules/0", "16", "must be an object, not 16" },
             // A text as JSON writes it: its quotes and line breaks escaped, so the message stays one line.
             Case { "/processor/smt", R"("say \"no\"\n")", R"(must be true or false, not "say \"no\"\n")" },
             Case { "/processor/smt", "\"" + std::string(64, 'y') + "\"",
                 "must be true or false, not \"" + std::string(64, 'y') + "\"" },
             Case { "/processor/smt", "\"" + std::string(65, 'y') + "\"",
                 "must be true or false, not a text of 65 bytes" },
             Case { "/graphics/clockMhz", R"("fast")", R"(must be a number, not "fast")", clock },
             Case { "/graphics/clockMhz", "[]", "must be a number, not an array", clock },
             // A decimal that reads as a whole number keeps its point, out of bounds too.
             Case { "/graphics/clockMhz", "20000.0", "must be between 100 and 5000, not 20000.0", clock },
         }) {
        SCOPED_TRACE(c.pointer + " = " + c.written);
        const auto refusal = refusalOf(c.pointer, c.written, c.decimal);
        // Fatal for the same reason as in the test above: an accepted value leaves nothing to
        // compare.
        ASSERT_TRUE(refusal) << "the profile was accepted";
        EXPECT_EQ(refusal->pointer(), c.pointer);
        EXPECT_EQ(refusal->problem(), c.problem);
    }
}
} // namespace

TEST(Profile, MissingFileIsNamed)
{
    tmtest::TempInstallation install;
    // A chosen file that is not there is an error; the shipped default does not step in for it.
    install.setEnv("TUNEMARK_MACHINE", (install.dir() / "nowhere.json").string());
    try {
        plat::currentProfile();
        FAIL();
    } catch (const ProfileError& e) {
        EXPECT_NE(std::string(e.what()).find("nowhere.json"), std::string::npos);
    }
}

// Only a regular file of at most the limit is read, at once, whatever stands in the profile's place: a FIFO
// nobody writes to does not hold the reader, a link is not followed, however good what it leads to.
TEST(Profile, OnlyARegularFileIsReadAndNeverWaitedFor)
{
    struct Case {
        const char* kind;
        const char* words;
    };
    for (const Case& c : { Case { "fifo", "is a FIFO, not a regular file" },
             Case { "folder", "is a folder, not a regular file" },
             Case { "link", "is a symbolic link, not a regular file" },
             Case { "link to a FIFO", "is a symbolic link, not a regular file" },
             Case { "too large", "is larger than 1 MiB" } }) {
        SCOPED_TRACE(c.kind);
        tmtest::TempInstallation install;
        const auto path = install.dir() / "odd.json";
        // As a std::string, because == between two char pointers compares addresses, not text.
        const std::string kind = c.kind;
        if (kind == "fifo" || kind == "link to a FIFO") {
            // Made under another name first: the plain case renames it to odd.json, the link case
            // points odd.json at it.
            ASSERT_EQ(::mkfifo((install.dir() / "fifo").c_str(), 0600), 0);
        }
        // The plain link leads to the shipped default, a good profile, so following it would show
        // as accepted. The file that is too large is valid JSON as well: 10 characters before the
        // filling and 2 after it put it 12 bytes over kMaxFileBytes, which leaves its size as the
        // reason to refuse it.
        if (kind == "fifo")
            std::filesystem::rename(install.dir() / "fifo", path);
        else if (kind == "folder")
            std::filesystem::create_directory(path);
        else if (kind == "link")
            std::filesystem::create_symlink(tmtest::TempInstallation::shippedProfile("default.json"), path);
        else if (kind == "link to a FIFO")
            std::filesystem::create_symlink(install.dir() / "fifo", path);
        else
            tmtest::writeFile(
                path, "{\"name\": \"" + std::string(MachineProfile::kMaxFileBytes, 'x') + "\"}");
        install.setEnv("TUNEMARK_MACHINE", path.string());

        // Runs on a thread of its own, since opening a FIFO to read can block until a writer
        // comes. Without launch::async the call could be deferred; wait_for would then never
        // report ready, and the test would fail for the wrong reason.
        auto load = std::async(std::launch::async, [] {
            try {
                plat::currentProfile();
            } catch (const ProfileError& e) {
                return std::string(e.what());
            }
            return std::string("accepted");
        });
        if (load.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            // Let a reader blocked on the FIFO see its end, so the test reports instead of hanging.
            ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
            // Returning destroys the future, which waits for its thread, so the reader has to be
            // released before this line.
            FAIL() << "the reader waited on the file";
        }
        const std::string message = load.get();
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }
}

TEST(Profile, ReadersTakeFallbacksOnlyForAbsentFields)
{
    const auto profile = MachineProfile::fromJson(
        nlohmann::json::parse(
            R"({"hw": {"n": 7, "list": [1, 2], "off": null, "sig": "0x00A20F12", "dec": "42",
            "flag": true, "ratio": 1.25, "name": "x"}})"),
        "p.json");
    EXPECT_EQ(profile.integer("/hw/n", 0, 10), 7);
    // With four arguments the second is the fallback and the bounds follow. Without a fallback an
    // absent field throws, as checked further down.
    EXPECT_EQ(profile.integer("/hw/absent", 3, 0, 10), 3);
    EXPECT_EQ(profile.integer("/hw/off", 3, 0, 10), 3) << "null counts as absent";
    EXPECT_EQ(profile.hex32("/hw/sig"), 0x00A20F12u);
    // Text without 0x is decimal: 42, not 0x42, which would be 66.
    EXPECT_EQ(profile.hex32("/hw/dec"), 42u);
    EXPECT_EQ(profile.integers("/hw/list", 0, 5), (std::vector<std::int64_t> { 1, 2 }));
    EXPECT_TRUE(profile.boolean("/hw/flag", false));
    EXPECT_DOUBLE_EQ(profile.number("/hw/ratio"), 1.25);
    EXPECT_EQ(profile.text("/hw/name"), "x");
    EXPECT_FALSE(profile.has("/hw/n/deeper")) << "a scalar on the way means absent";
    // A word cannot index an array; that too means absent, not an error.
    EXPECT_FALSE(profile.has("/hw/list/x"));

    // The same 7 passed between 0 and 10: the bounds belong to the call, not to the field.
    EXPECT_THROW(profile.integer("/hw/n", 0, 5), ProfileError);
    EXPECT_THROW(profile.integer("/hw/absent"), ProfileError);
    EXPECT_THROW(profile.integers("/hw/list", 0, 1), ProfileError);
    EXPECT_THROW(profile.text("/hw/n"), ProfileError);
    EXPECT_THROW(profile.boolean("/hw/n"), ProfileError);
    EXPECT_THROW(profile.find("no-slash"), ProfileError);
    try {
        // The throw itself is checked above on the same call. Here the pointer must go beyond the
        // list to the element at fault, index 1 with the value 2.
        profile.integers("/hw/list", 0, 1);
    } catch (const ProfileError& e) {
        EXPECT_EQ(e.pointer(), "/hw/list/1");
    }
}

TEST(Profile, EveryShippedProfileLoads)
{
    tmtest::TempInstallation install;
    // Takes whatever stands directly in the folder, with no filter on names, so a file put there
    // that is no profile fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(
             tmtest::TempInstallation::sourceDir() / "platform" / "machines")) {
        const std::string name = entry.path().filename().string();
        EXPECT_NO_THROW(MachineProfile::load(entry.path())) << name;
        // And whole, as the program checks it before it starts.
        install.useShippedProfile(name);
        // Caught and recorded without leaving the loop, so that one bad profile does not hide
        // those after it.
        try {
            hwplat::checkMachineProfile();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(Profile, CurrentProfileFollowsTheChosenFile)
{
    tmtest::TempInstallation install;
    EXPECT_EQ(plat::currentProfile()->text("/processor/vendor"), "ValmorChipCo") << "the shipped default";
    install.useShippedProfile("foreign-vendor.json");
    EXPECT_EQ(plat::currentProfile()->text("/processor/vendor"), "OtherChipMkr");
    install.writeMachineProfile(R"({"system": {"region": "DE"}})");
    EXPECT_EQ(plat::region(), "DE");
    // Chosen and read within the same process, so region() must not go on answering from the
    // profile loaded for DE.
    install.writeMachineProfile(R"({"system": {"region": "FR", "maker": "M"}})");
    EXPECT_EQ(plat::region(), "FR") << "a rewritten file is read again";
}

TEST(SystemFacts, ComeFromTheProfile)
{
    tmtest::TempInstallation install;
    install.writeMachineProfile(R"({
        "system": {"maker": "Orlen", "os": {"major": 6, "minor": 1, "build": 7601, "workstation": false},
                   "administrator": false, "region": "US", "user": "ada"},
        "processor": {"vendor": "ValmorChipCo", "brand": "Valmor: Test", "signature": "0x00B40F40",
                      "packageType": 2},
        "memory": {"modules": [{"capacityGiB": 12, "smbiosType": 34}, {"capacityGiB": 8, "smbiosType": 26}]}})");
    // The profile says false, and that holds even when the tests run as root.
    EXPECT_FALSE(plat::isAdministrator());
    const auto os = plat::osVersion();
    EXPECT_EQ(os.major, 6);
    EXPECT_EQ(os.minor, 1);
    EXPECT_EQ(os.build, 7601);
    EXPECT_FALSE(os.workstation);
    EXPECT_EQ(plat::systemMaker(), "Orlen");
    EXPECT_EQ(plat::userName(), "ada");

    const auto id = plat::processorId();
    // The vendor is built from its whole range, as its 12 characters can all be in use with no
    // zero after them; the brand is read up to its zero.
    EXPECT_EQ(std::string(id.vendor.begin(), id.vendor.end()), "ValmorChipCo");
    EXPECT_EQ(std::string(id.brand.data()), "Valmor: Test");
    EXPECT_EQ(id.brand[47], '\0');
    EXPECT_EQ(id.signatureEax, 0x00B40F40u);
    // 2 shifted left by 28 gives 0x20000000. Four bits are left for the type, which fits the
    // profile's upper limit of 15.
    EXPECT_EQ(id.signatureEbx, 0x20000000u) << "package type in bits 31-28";

    const auto modules = plat::memoryModules();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(modules.size(), 2u);
    // 12 GiB is 12884901888 bytes, beyond 32 bits, so the shift has to be done in 64.
    EXPECT_EQ(modules[0].capacityBytes, 12ull << 30);
    EXPECT_EQ(modules[1].smbiosType, 26u);

    install.writeMachineProfile(R"({"system": {"administrator": null}})");
    EXPECT_EQ(plat::isAdministrator(), ::geteuid() == 0) << "null: the effective user decides";
    // Holds for any user, as a value that is given wins over the effective user.
    install.writeMachineProfile(R"({"system": {"administrator": true}})");
    EXPECT_TRUE(plat::isAdministrator());
}
