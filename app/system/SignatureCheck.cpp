/*
 * Accepts a file in two stages: the platform check must verify the signature first, and only then
 * are the signer's names from that same result compared with the expected one. A failure at either
 * stage gives false. Callers get just the yes or no, while the reason goes to the log.
 */
#include "SignatureCheck.h"

#include "Log.h"
#include "platform/Signature.h"

namespace SignatureCheck {

// Compares names only and looks at no signature, so pass it names taken from a verified result.
bool verifySigner(const std::string& commonName, const std::string& organisation)
{
    static const QString expected = QStringLiteral("Valmorcorp");
    // The organisation counts only when the common name is empty: common name "Other" with
    // organisation "Valmorcorp" is refused. The whole name must match, so "VALMORCORP" passes and
    // "Valmorcorp Ltd" does not.
    const std::string& displayName = commonName.empty() ? organisation : commonName;
    if (displayName.empty()) {
        Log::write(QStringLiteral("Failed to get certificate subject name."));
        return false;
    }
    const QString name = QString::fromStdString(displayName);
    if (name.compare(expected, Qt::CaseInsensitive) != 0) {
        Log::write(QStringLiteral("Unexpected signer: ") + name);
        return false;
    }
    Log::write(QStringLiteral("File is signed by Valmor."));
    return true;
}

bool isValmorSignatureVerified(const QString& filePath)
{
    Log::write(QStringLiteral("isValmorSignatureVerified() called for: ") + filePath);
    const auto result = plat::sig::verifyFile(filePath.toStdString());
    bool verified = false;
    if (!result.verified()) {
        Log::write(QStringLiteral("Authenticode signature verification failed for: ") + filePath
            + QStringLiteral(" Error: ") + QString::number(static_cast<int>(result.status)));
        // The reason in words, for whoever reads the log.
        Log::write(QString::fromStdString(result.message));
    } else {
        verified = verifySigner(result.signer.commonName, result.signer.organisation);
        if (!verified)
            Log::write(QStringLiteral("Signer verification failed: certificate subject is not Valmor for: ")
                + filePath);
    }
    Log::write(QStringLiteral("isValmorSignatureVerified() returned ") + (verified ? "true" : "false"));
    return verified;
}

} // namespace SignatureCheck
