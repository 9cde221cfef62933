/*
 * Signs freshly written files with different certificates and compares both the verdict of
 * SignatureCheck and the lines it logs with what each case expects. A sink attached in init
 * gathers the lines into m_lines until cleanup, so a data row sees its own lines alone. The rule
 * for signer names is also tested directly, without files or certificates.
 */
#include "Log.h"
#include "SignatureCheck.h"
#include "TempInstallation.h"

#include "platform/Signature.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace fs = std::filesystem;

class TestSignatureCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<tmtest::TempInstallation> m_install;
    // Keeps the order of logging, which verdicts relies on when it looks at the first and the last
    // line.
    QStringList m_lines;
    std::unique_ptr<Log::ScopedSink> m_sink;

    // Writes a 5000-byte file, signs it with the named certificate and key, and returns its path.
    // An empty signer leaves the file unsigned.
    QString signedFile(const QString& signer)
    {
        const fs::path file = m_install->dir() / "libSomething.so";
        tmtest::writeFile(file, std::string(5000, 's'));
        if (!signer.isEmpty()) {
            // The "maker" pair comes from the signing authority's folder in the source tree; the
            // other signers are test fixtures.
            const fs::path dir = signer == "maker"
                ? m_install->sourceDir() / "platform/signing/authority"
                : m_install->sourceDir() / "tests/platform/signing/fixtures";
            const std::string name = signer.toStdString();
            // Ends the run, since a file left unsigned by accident would make the cases that
            // expect a refusal pass for the wrong reason.
            if (!plat::sig::signFile(file, dir / (name + ".pem"), dir / (name + ".key")))
                qFatal("cannot sign the test file");
        }
        return QString::fromStdString(file.string());
    }

private slots:
    void init()
    {
        m_install = std::make_unique<tmtest::TempInstallation>();
        m_lines.clear();
        m_sink = std::make_unique<Log::ScopedSink>([this](const QString& line) { m_lines << line; });
    }
    void cleanup()
    {
        // The sink has to go here and not in the next init: there the new sink would be built
        // before the old one is destroyed, and the two would be detached in the wrong order.
        m_sink.reset();
        m_install.reset();
    }

    void verdicts_data()
    {
        QTest::addColumn<QString>("signer");
        QTest::addColumn<bool>("tamper");
        QTest::addColumn<bool>("verified");
        // Holds the beginning of a line that must appear somewhere in the log, not the whole line.
        QTest::addColumn<QString>("line");
        QTest::newRow("maker") << "maker" << false << true << "File is signed by Valmor.";
        QTest::newRow("name in capitals") << "uppercase" << false << true << "File is signed by Valmor.";
        QTest::newRow("unsigned") << "" << false << false
                                  << "Authenticode signature verification failed for: ";
        QTest::newRow("tampered byte")
            << "maker" << true << false << "Authenticode signature verification failed for: ";
        QTest::newRow("another signer") << "other" << false << false << "Unexpected signer: Other Maker";
        QTest::newRow("untrusted root")
            << "untrusted" << false << false << "Authenticode signature verification failed for: ";
        // The name starts with the accepted one but goes on after it, and a partial match is not
        // enough.
        QTest::newRow("company name as common name")
            << "noorg" << false << false << "Unexpected signer: Valmorcorp, Inc.";
    }
    void verdicts()
    {
        QFETCH(QString, signer);
        QFETCH(bool, tamper);
        QFETCH(bool, verified);
        QFETCH(QString, line);
        const QString file = signedFile(signer);
        if (tamper) {
            std::string bytes = tmtest::readFile(file.toStdString());
            // Turns one 's' into 'S' and keeps the length, so nothing but the content can give the
            // change away.
            bytes[10] = 'S';
            tmtest::writeFile(file.toStdString(), bytes);
        }
        QCOMPARE(SignatureCheck::isValmorSignatureVerified(file), verified);
        // The call is announced before the outcome is known, so this line comes first even for a
        // refused file.
        QCOMPARE(m_lines.first(), QStringLiteral("isValmorSignatureVerified() called for: ") + file);
        QVERIFY2(
            std::any_of(m_lines.begin(), m_lines.end(), [&](const QString& l) { return l.startsWith(line); }),
            qPrintable(m_lines.join('\n')));
        if (line.startsWith(QStringLiteral("Authenticode"))) {
            // The failure line ends in the verification's status number, nothing else.
            const QRegularExpression exact(QStringLiteral("^Authenticode signature verification failed for: ")
                + QRegularExpression::escape(file) + QStringLiteral(" Error: [0-9]+$"));
            QVERIFY2(std::any_of(m_lines.begin(), m_lines.end(),
                         [&](const QString& l) { return exact.match(l).hasMatch(); }),
                qPrintable(m_lines.join('\n')));
        }
        QCOMPARE(m_lines.last(),
            QStringLiteral("isValmorSignatureVerified() returned ") + (verified ? "true" : "false"));
        // Leaves "other" and "noorg", whose signatures hold but whose signer is wrong. The
        // unsigned, tampered and untrusted files fail before the signer's name matters.
        if (!verified && !signer.isEmpty() && !tamper && signer != "untrusted") {
            QVERIFY(m_lines.contains(
                QStringLiteral("Signer verification failed: certificate subject is not Valmor for: ")
                + file));
        }
    }

    void signerNames_data()
    {
        QTest::addColumn<QString>("commonName");
        QTest::addColumn<QString>("organisation");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact") << "Valmorcorp"
                               << "" << true;
        // The organisation "x" does no harm, because a matching common name settles the question.
        QTest::newRow("lower case") << "valmorcorp"
                                    << "x" << true;
        QTest::newRow("organisation when no common name") << ""
                                                          << "VALMORCORP" << true;
        // The organisation is a fallback for an empty common name, not a second chance after a
        // wrong one.
        QTest::newRow("common name wins") << "Someone"
                                          << "Valmorcorp" << false;
        QTest::newRow("longer name") << "Valmorcorp Ltd"
                                     << "" << false;
        // Two empty names must not count as a match.
        QTest::newRow("no name") << ""
                                 << "" << false;
    }
    void signerNames()
    {
        QFETCH(QString, commonName);
        QFETCH(QString, organisation);
        QFETCH(bool, accepted);
        // Takes the two names as plain text, so cases without a matching certificate can be tried.
        QCOMPARE(
            SignatureCheck::verifySigner(commonName.toStdString(), organisation.toStdString()), accepted);
    }
};

QTEST_GUILESS_MAIN(TestSignatureCheck)
#include "test_signature_check.moc"
