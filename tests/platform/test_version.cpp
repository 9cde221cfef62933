/*
 * Reads version records back out of files and compares them with known numbers. One test looks at
 * built binaries, whose versions were put in at build time; the other writes files holding a whole
 * record, a cut one or none, and expects no value when there is nothing whole to read.
 */
#include "TempInstallation.h"
#include "platform/VersionRecord.h"

#include <gtest/gtest.h>

#include <sstream>

using plat::FileVersion;

namespace {
FileVersion parse(const std::string& text)
{
    FileVersion version {};
    std::istringstream in(text);
    char dot;
    in >> version[0] >> dot >> version[1] >> dot >> version[2] >> dot >> version[3];
    return version;
}
} // namespace

TEST(VersionRecord, TheBuildStampsItsBinaries)
{
    // This test program is stamped with a version of its own; the laid-out tools carry the product's.
    EXPECT_EQ(plat::readFileVersion("/proc/self/exe"), (FileVersion { 7, 8, 300, 65535 }));
    EXPECT_EQ(plat::readFileVersion(tmtest::TempInstallation::buildInstallDir() / "tools" / "reg"),
        parse(TM_PRODUCT_VERSION));
}

TEST(VersionRecord, FoundAnywhereInAFileAndMissingOtherwise)
{
    tmtest::TempInstallation install;
    const auto file = install.dir() / "lib.so";
    // The record starts at offset 1000, with text behind it. 258 is 1 * 256 + 2, so swapped bytes
    // would read as 513, and 40000 is past the signed 16-bit top of 32767.
    tmtest::writeFile(
        file, std::string(1000, '\0') + plat::versionRecordBytes({ 1, 2, 258, 40000 }) + "tail");
    EXPECT_EQ(plat::readFileVersion(file), (FileVersion { 1, 2, 258, 40000 }));

    const std::string record = plat::versionRecordBytes({ 1, 2, 3, 4 });
    tmtest::writeFile(file, "no record here");
    EXPECT_EQ(plat::readFileVersion(file), std::nullopt);
    tmtest::writeFile(file, record.substr(0, 15));
    EXPECT_EQ(plat::readFileVersion(file), std::nullopt) << "a cut record";
    EXPECT_EQ(plat::readFileVersion(install.dir() / "missing.so"), std::nullopt);
    EXPECT_EQ(plat::readFileVersion(install.dir()), std::nullopt) << "a folder";
}
