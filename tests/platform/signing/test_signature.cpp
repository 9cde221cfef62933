/*
 * Checks signing a file and verifying it again, on real files in a temporary installation that
 * each test gets for itself. A test writes a known payload, signs it with a certificate and key
 * from the source tree, sometimes damages the result, and then compares the verification status
 * and the signer's names. Trust is decided by the anchor handed to verifyFile or, when none is
 * given, by the one kept under the system root.
 */
#include "TempInstallation.h"
#include "platform/Signature.h"
#include "platform/SimulatedPc.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;
using plat::sig::VerifyStatus;

namespace {

fs::path authority(const std::string& name)
{
    return tmtest::TempInstallation::sourceDir() / "platform/signing/authority" / name;
}

fs::path fixture(const std::string& name)
{
    return tmtest::TempInstallation::sourceDir() / "tests/platform/signing/fixtures" / name;
}

// The literal is split after \x7f because a hex escape takes in every hex digit that follows, and
// E is one. The explicit length of 24 (1 + 11 + 1 + 11) carries the string past its embedded zero.
// With the 3000 x characters the payload is 3024 bytes.
const std::string kPayload = std::string("\x7f"
                                         "ELF payload\0with zeros\n",
                                 24)
    + std::string(3000, 'x');

class SignatureTest : public ::testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& bytes = kPayload)
    {
        const fs::path path = install.dir() / name;
        tmtest::writeFile(path, bytes);
        return path;
    }
    fs::path signedBy(const std::string& signer, const std::string& name = "file.bin")
    {
        const fs::path path = write(name);
        // The maker's pair lies in the authority folder, every other signer's among the fixtures,
        // so a new signer needs a .pem and a .key of the same name there.
        const fs::path dir = signer == "maker" ? authority("") : fixture("");
        std::string error;
        EXPECT_TRUE(plat::sig::signFile(path, dir / (signer + ".pem"), dir / (signer + ".key"), &error))
            << error;
        return path;
    }
    tmtest::TempInstallation install;
    const fs::path anchor = authority("root.pem");
};

TEST_F(SignatureTest, SignedFileKeepsItsBytesAndNamesTheSigner)
{
    const fs::path file = signedBy("maker");
    EXPECT_GT(fs::file_size(file), kPayload.size());
    EXPECT_EQ(plat::sig::signedContent(file), kPayload);

    const auto result = plat::sig::verifyFile(file, anchor);
    ASSERT_TRUE(result.verified()) << result.message;
    EXPECT_EQ(result.signer.commonName, "Valmorcorp");
    EXPECT_EQ(result.signer.organisation, "Valmorcorp, Inc.");
}

// Signers issued by the trusted root verify and report their own names; the caller judges the names.
TEST_F(SignatureTest, ReportsEachTrustedSignersNames)
{
    const struct {
        const char* signer;
        const char* commonName;
        const char* organisation;
    } cases[] = {
        { "other", "Other Maker", "Other Maker Ltd" },
        { "uppercase", "VALMORCORP", "VALMORCORP, INC." },
        { "noorg", "Valmorcorp, Inc.", "" },
    };
    for (const auto& c : cases) {
        const auto result = plat::sig::verifyFile(signedBy(c.signer), anchor);
        ASSERT_TRUE(result.verified()) << c.signer << ": " << result.message;
        EXPECT_EQ(result.signer.commonName, c.commonName);
        EXPECT_EQ(result.signer.organisation, c.organisation);
    }
}

TEST_F(SignatureTest, RefusesUnsignedTamperedAndUntrustedFiles)
{
    struct Case {
        const char* name;
        std::function<fs::path()> make;
        VerifyStatus expected;
    };
    // The files are made only when the loop calls make(), so building the table signs nothing.
    // Both trailer cases end in 16 hand-written bytes, eight for the length and eight for the
    // mark; the explicit 16 keeps the zeros. A plausible length with no signature before it is
    // Malformed, while one reaching beyond the file counts as no signature at all, hence Unsigned.
    const std::vector<Case> cases = {
        { "unsigned", [&] { return write("plain.bin"); }, VerifyStatus::Unsigned },
        { "empty", [&] { return write("empty.bin", ""); }, VerifyStatus::Unsigned },
        { "tampered content byte",
            [&] {
                const fs::path file = signedBy("maker", "tampered.bin");
                std::string bytes = tmtest::readFile(file);
                // Offset 100 lies among the x characters (24 to 3023), so one content bit changes,
                // x to y, while the file's length and its signature stay as they were.
                bytes[100] ^= 0x01;
                tmtest::writeFile(file, bytes);
                return file;
            },
            VerifyStatus::Invalid },
        { "bytes appended before the signature",
            [&] {
                const fs::path file = signedBy("maker", "grown.bin");
                std::string bytes = tmtest::readFile(file);
                // Offset 3024 falls between content and signature. The end of the file is
                // unchanged, so the signature is still found and must fail on the content.
                bytes.insert(kPayload.size(), "extra");
                tmtest::writeFile(file, bytes);
                return file;
            },
            VerifyStatus::Invalid },
        { "untrusted root", [&] { return signedBy("untrusted", "untrusted.bin"); }, VerifyStatus::Invalid },
        { "trailer without a signature",
            [&] { return write("trailer.bin", kPayload + std::string("\x05\0\0\0\0\0\0\0TMSIGNv1", 16)); },
            VerifyStatus::Malformed },
        { "huge length in the trailer",
            [&] { return write("huge.bin", kPayload + std::string("\xff\xff\xff\xff\0\0\0\0TMSIGNv1", 16)); },
            VerifyStatus::Unsigned },
        { "missing file", [&] { return install.dir() / "missing.bin"; }, VerifyStatus::Unreadable },
    };
    for (const auto& c : cases) {
        const auto result = plat::sig::verifyFile(c.make(), anchor);
        EXPECT_EQ(result.status, c.expected) << c.name << ": " << result.message;
        EXPECT_FALSE(result.message.empty()) << c.name;
    }
}

TEST_F(SignatureTest, SigningAgainReplacesTheSignatureAndKeepsPermissions)
{
    const fs::path file = write("tool");
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read);
    ASSERT_TRUE(plat::sig::signFile(file, fixture("other.pem"), fixture("other.key")));
    ASSERT_TRUE(plat::sig::signFile(file, authority("maker.pem"), authority("maker.key")));

    // Equal to the bare payload, so the second signing dropped the first signature instead of
    // signing over it.
    EXPECT_EQ(plat::sig::signedContent(file), kPayload);
    const auto result = plat::sig::verifyFile(file, anchor);
    ASSERT_TRUE(result.verified()) << result.message;
    EXPECT_EQ(result.signer.organisation, "Valmorcorp, Inc.");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_all | fs::perms::group_read);
}

TEST_F(SignatureTest, SigningFailuresLeaveTheFileAlone)
{
    const fs::path file = write("keep.bin");
    std::string error;
    EXPECT_FALSE(plat::sig::signFile(file, fixture("missing.pem"), authority("maker.key"), &error));
    EXPECT_NE(error.find("missing.pem"), std::string::npos) << error;
    EXPECT_FALSE(plat::sig::signFile(file, authority("maker.pem"), fixture("other.key"), &error));
    EXPECT_FALSE(
        plat::sig::signFile(install.dir() / "absent.bin", authority("maker.pem"), authority("maker.key")));
    EXPECT_EQ(tmtest::readFile(file), kPayload);
    // Two entries mean that no temporary file stayed behind and that the failed call did not
    // create absent.bin.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(install.dir()), fs::directory_iterator()), 2); // bin/, keep.bin
}

TEST_F(SignatureTest, SystemRootGetsTheTrustAnchorOnFirstUse)
{
    const fs::path file = signedBy("maker");
    // Must come before the first verification without an anchor, which puts the file there;
    // signing alone has not.
    EXPECT_FALSE(fs::exists(plat::sig::trustAnchorPath(install.systemRoot())));
    EXPECT_TRUE(plat::sig::verifyFile(file).verified());
    EXPECT_EQ(tmtest::readFile(plat::sig::trustAnchorPath(install.systemRoot())), tmtest::readFile(anchor));

    // A system root that trusts another authority refuses the build's signatures.
    tmtest::writeFile(
        plat::sig::trustAnchorPath(install.systemRoot()), tmtest::readFile(fixture("untrusted-root.pem")));
    // The replaced anchor has to survive: if verification restored the build's own, the file would
    // verify here.
    EXPECT_EQ(plat::sig::verifyFile(file).status, VerifyStatus::Invalid);
    EXPECT_EQ(
        plat::sig::verifyFile(file, install.dir() / "no-anchor.pem").status, VerifyStatus::NoTrustAnchor);
}

} // namespace
