#pragma once

#include <QString>

#include <string>

// Whether one of the program's own files carries a trusted signature of the maker.
namespace SignatureCheck {

// True when the file's signature verifies against the simulated PC's trust anchor and verifySigner accepts
// its signer. Logs each step.
bool isValmorSignatureVerified(const QString& filePath);

// The signer test on a verified signature: the signer's simple display name (its common name, or its
// organisation when it has none) equals "Valmorcorp", ignoring letter case.
bool verifySigner(const std::string& commonName, const std::string& organisation);

} // namespace SignatureCheck
