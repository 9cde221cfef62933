#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// File signatures of the simulated PC. A signed file is its original bytes followed by a CMS (PKCS#7)
// detached signature over those bytes and a fixed trailer that gives the signature's length, so a signed
// program or library still runs and loads as before.
namespace plat::sig {

struct Signer {
    std::string commonName;
    std::string organisation;
};

enum class VerifyStatus {
    Verified,
    Unreadable, // the file cannot be read
    Unsigned, // no signature trailer
    Malformed, // a trailer, but no readable CMS structure behind it
    Invalid, // the bytes do not match the signature (tampered) or the signer is not trusted
    NoTrustAnchor, // the trust anchor cannot be read
};

struct VerifyResult {
    VerifyStatus status = VerifyStatus::Unreadable;
    Signer signer; // filled when Verified
    std::string message; // why the check failed, for logs
    bool verified() const { return status == VerifyStatus::Verified; }
};

// Signs `file` in place with the certificate and private key (PEM files). An earlier signature is replaced.
// The file is rewritten through a temporary file and a rename, keeping its permissions.
bool signFile(const std::filesystem::path& file, const std::filesystem::path& certPem,
    const std::filesystem::path& keyPem, std::string* error = nullptr);

// Verifies `file` against the trust anchor (a PEM file of one or more root certificates).
VerifyResult verifyFile(const std::filesystem::path& file, const std::filesystem::path& trustAnchorPem);
// Verifies against the simulated PC's trust anchor (see trustAnchorPath), installing it first when the
// system root has none yet.
VerifyResult verifyFile(const std::filesystem::path& file);

// The bytes a signature covers: the whole file when it carries no signature. Empty optional when unreadable.
std::optional<std::string> signedContent(const std::filesystem::path& file);

// <system root>/trust/root.pem
std::filesystem::path trustAnchorPath(const std::filesystem::path& systemRoot);
// Writes the test authority's root certificate into the system root when no anchor is there yet.
// Returns false when it cannot be written.
bool installTrustAnchor(const std::filesystem::path& systemRoot);
// The test authority's root certificate the build signs with, as PEM text.
std::string_view builtInTrustAnchorPem();

} // namespace plat::sig
