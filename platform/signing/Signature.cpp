/*
 * Appends a detached CMS signature to a file and checks such signatures against a trust anchor. A
 * signed file is its content, the DER signature and a trailer that gives the signature's length.
 * Signing, verifying and reading the content all cut the file with split(), so they agree on which
 * bytes are covered. Signing drops an earlier signature and swaps the finished file in through
 * replaceFile(). Verifying without a named anchor first puts the built-in one into the system root
 * if none is there, then takes the same path as verifying with one.
 */
#include "platform/Signature.h"

#include "platform/RegularFile.h"
#include "platform/SimulatedPc.h"
#include "platform/TrustAnchor.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat::sig {

namespace {

// Trailer behind the signature: the signature's length as 8 little-endian bytes, then this magic text.
constexpr std::string_view kMagic = "TMSIGNv1";
constexpr std::size_t kTrailerSize = 8 + kMagic.size();
// Anything larger is not a signature of ours; it bounds what a corrupt trailer can make us read.
constexpr std::uint64_t kMaxSignatureSize = 1 << 20;

// Free is part of the type, so these pointers need no deleter argument, and unique_ptr skips the
// call for null.
template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;

// Frees the stack but not its certificates: CMS_get0_signers lends those from the CMS structure,
// which releases them itself.
void freeCertStack(STACK_OF(X509) * certs)
{
    sk_X509_free(certs);
}
using CertStackPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeCertStack>>;

// Empties OpenSSL's error queue into the text, oldest error first, so nothing is left over for the
// next message.
std::string opensslError(const std::string& what)
{
    std::string text = what;
    while (unsigned long code = ERR_get_error()) {
        std::array<char, 256> buffer {};
        ERR_error_string_n(code, buffer.data(), buffer.size());
        text += ": ";
        text += buffer.data();
    }
    return text;
}

// Both views point into the bytes given to split(), which must outlive them.
struct Split {
    std::string_view content;
    std::string_view signature; // empty when the file carries none
};

// A trailer that does not add up makes the whole input content with no signature. For 3016 bytes
// with a stored length of 2000, the content is 3016 - 16 - 2000 = 1000 bytes.
Split split(std::string_view bytes)
{
    if (bytes.size() < kTrailerSize || bytes.substr(bytes.size() - kMagic.size()) != kMagic)
        return { bytes, {} };
    std::uint64_t length = 0;
    const auto* lengthBytes
        = reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size() - kTrailerSize);
    // Starts at the highest byte, as the length is little-endian: D0 07 followed by six zeros
    // gives 2000.
    for (int i = 7; i >= 0; --i)
        length = (length << 8) | lengthBytes[i];
    // Subtracting on the right cannot wrap, since the size was checked above; adding the trailer
    // to an arbitrary length could.
    if (length == 0 || length > kMaxSignatureSize || length > bytes.size() - kTrailerSize)
        return { bytes, {} };
    const std::size_t contentSize = bytes.size() - kTrailerSize - static_cast<std::size_t>(length);
    return { bytes.substr(0, contentSize), bytes.substr(contentSize, static_cast<std::size_t>(length)) };
}

// The BIO reads the caller's memory without copying it, so the bytes must stay alive as long as
// the BIO.
BioPtr memoryBio(std::string_view bytes)
{
    return BioPtr(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

// Gives the first entry of that kind as UTF-8, or an empty text when there is none or it cannot be
// converted.
std::string nameEntry(X509_NAME* name, int nid)
{
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return {};
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, data);
    if (length < 0)
        return {};
    std::string text(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(length));
    OPENSSL_free(utf8);
    return text;
}

// Writes bytes next to the target and renames them over it, so a failure never leaves half a file.
bool replaceFile(const fs::path& file, std::string_view bytes, std::string* error)
{
    struct stat info { };
    // mkstemp creates the file for its owner alone, so the target's permissions are carried over;
    // a new target gets 0644.
    const mode_t mode = ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
    std::string pattern = (file.parent_path() / ("." + file.filename().string() + ".sign-XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        if (error)
            *error = "cannot create a temporary file beside " + file.string();
        return false;
    }
    bool ok = true;
    std::size_t written = 0;
    // write may take fewer bytes than asked, so it continues from where the last call stopped.
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            ok = false;
        else
            written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close stands first so that it runs even after an earlier failure; the other way round, the
    // descriptor would leak.
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(pattern.c_str(), file.c_str()) != 0)
        ok = false;
    if (!ok) {
        ::unlink(pattern.c_str());
        if (error)
            *error = "cannot write " + file.string();
    }
    return ok;
}

} // namespace

// Returns a copy because the views from split() end with the local bytes. The signature is cut off
// here, not checked; that is verifyFile's work.
std::optional<std::string> signedContent(const fs::path& file)
{
    auto bytes = plat::readWholeFile(file, plat::kAnySize);
    if (!bytes)
        return std::nullopt;
    return std::string(split(*bytes).content);
}

bool signFile(const fs::path& file, const fs::path& certPem, const fs::path& keyPem, std::string* error)
{
    auto fail = [error](const std::string& text) {
        if (error)
            *error = text;
        return false;
    };
    const auto bytes = plat::readWholeFile(file, plat::kAnySize);
    if (!bytes)
        return fail("cannot read " + file.string());
    // Signing a signed file again replaces its signature instead of stacking a second one.
    const std::string_view content = split(*bytes).content;

    BioPtr certBio(BIO_new_file(certPem.c_str(), "r"));
    // A file that cannot be opened also ends as a null certificate, so one test covers both
    // failures. The key below works the same way.
    X509Ptr cert(certBio ? PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!cert)
        return fail(opensslError("cannot read the certificate " + certPem.string()));
    BioPtr keyBio(BIO_new_file(keyPem.c_str(), "r"));
    KeyPtr key(keyBio ? PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key)
        return fail(opensslError("cannot read the private key " + keyPem.string()));

    BioPtr contentBio = memoryBio(content);
    // Detached keeps the content out of the signature, and binary stops line ends from being
    // translated. Verification has to pass the binary flag as well, or the digests could differ.
    CmsPtr cms(CMS_sign(cert.get(), key.get(), nullptr, contentBio.get(), CMS_DETACHED | CMS_BINARY));
    if (!cms)
        return fail(opensslError("cannot sign " + file.string()));
    // A null pointer makes OpenSSL allocate the buffer, which is freed once it has been copied
    // into the output.
    unsigned char* der = nullptr;
    const int derLength = i2d_CMS_ContentInfo(cms.get(), &der);
    if (derLength <= 0)
        return fail(opensslError("cannot encode the signature of " + file.string()));

    std::string out;
    out.reserve(content.size() + static_cast<std::size_t>(derLength) + kTrailerSize);
    out.append(content);
    out.append(reinterpret_cast<const char*>(der), static_cast<std::size_t>(derLength));
    OPENSSL_free(der);
    auto length = static_cast<std::uint64_t>(derLength);
    for (int i = 0; i < 8; ++i, length >>= 8)
        out.push_back(static_cast<char>(length & 0xff));
    out.append(kMagic);
    return replaceFile(file, out, error);
}

// Each stage that can fail has its own status, and the anchor is loaded before the file is read.
// The signer's names are filled in only once the signature has verified.
VerifyResult verifyFile(const fs::path& file, const fs::path& trustAnchorPem)
{
    VerifyResult result;
    auto fail = [&result](VerifyStatus status, std::string message) {
        result.status = status;
        result.message = std::move(message);
        return result;
    };
    // Errors left by earlier OpenSSL calls on this thread would otherwise show up in the messages
    // below.
    ERR_clear_error();

    StorePtr store(X509_STORE_new());
    if (!store || X509_STORE_load_file(store.get(), trustAnchorPem.c_str()) != 1)
        return fail(VerifyStatus::NoTrustAnchor,
            opensslError("cannot read the trust anchor " + trustAnchorPem.string()));
    // The signing certificates are for code, not mail: accept any purpose the chain allows.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);

    const auto bytes = plat::readWholeFile(file, plat::kAnySize);
    if (!bytes)
        return fail(VerifyStatus::Unreadable, "cannot read " + file.string());
    const Split parts = split(*bytes);
    if (parts.signature.empty())
        return fail(VerifyStatus::Unsigned, file.string() + " carries no signature");

    // The decoder moves the pointer it is given, hence a separate variable.
    const auto* der = reinterpret_cast<const unsigned char*>(parts.signature.data());
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &der, static_cast<long>(parts.signature.size())));
    if (!cms)
        return fail(
            VerifyStatus::Malformed, opensslError("the signature of " + file.string() + " cannot be read"));

    BioPtr contentBio = memoryBio(parts.content);
    // No extra certificates are supplied, so the signer's must be inside the signature and chain
    // up to the anchor in the store.
    if (CMS_verify(cms.get(), nullptr, store.get(), contentBio.get(), nullptr, CMS_BINARY) != 1)
        return fail(
            VerifyStatus::Invalid, opensslError("the signature of " + file.string() + " is not valid"));

    // The signers are known only after a successful CMS_verify, so this cannot move above it. The
    // names reported are those of the first signer.
    CertStackPtr signers(CMS_get0_signers(cms.get()));
    if (!signers || sk_X509_num(signers.get()) < 1)
        return fail(VerifyStatus::Invalid, "the signature of " + file.string() + " names no signer");
    X509_NAME* subject = X509_get_subject_name(sk_X509_value(signers.get(), 0));
    result.signer.commonName = nameEntry(subject, NID_commonName);
    result.signer.organisation = nameEntry(subject, NID_organizationName);
    result.status = VerifyStatus::Verified;
    return result;
}

fs::path trustAnchorPath(const fs::path& systemRoot)
{
    return systemRoot / "trust" / "root.pem";
}

bool installTrustAnchor(const fs::path& systemRoot)
{
    const fs::path anchor = trustAnchorPath(systemRoot);
    std::error_code ec;
    // An anchor already in place is kept, even when it differs from the built-in one.
    if (fs::exists(anchor, ec))
        return true;
    fs::create_directories(anchor.parent_path(), ec);
    if (ec)
        return false;
    return replaceFile(anchor, builtInTrustAnchorPem(), nullptr);
}

std::string_view builtInTrustAnchorPem()
{
    return plat::trustAnchorPem();
}

VerifyResult verifyFile(const fs::path& file)
{
    fs::path root;
    try {
        root = plat::ensureSystemRoot();
    } catch (const std::exception&) {
        root = plat::systemRoot(); // a broken profile must not make a file look unsigned
    }
    // A system root made before it received its anchor at creation gets it now.
    installTrustAnchor(root);
    // A failed installation needs no check of its own: if no anchor can be loaded, this call
    // answers NoTrustAnchor.
    return verifyFile(file, trustAnchorPath(root));
}

} // namespace plat::sig
