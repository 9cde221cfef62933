/*
 * Checks the encoding of state files at two levels: ValueCodec turns UTF-8 bytes into shifted hex
 * digits with a checksum, and StateFile stores a JSON object in that form below a note line and
 * reads it back. Expected values come from worked rows, from fixtures and from plain byte-by-byte
 * versions of the rule inside the tests. The verdict on the checksum and the decoded text are
 * separate results, so a body can fail its sum and still give text. The file cases also require
 * that a failed write leaves the old file as it was.
 */
#include "PersistenceTestUtil.h"
#include "StateFile.h"
#include "ValueCodec.h"

#include <QJsonDocument>
#include <QTest>

using namespace tmtest;

class TestValueCodec : public QObject {
    Q_OBJECT

private slots:
    void encodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("empty") << QString() << QByteArray("\n0");
        // The letter a is hex 61. The first digit goes down by one and the second up by one,
        // giving 52; b and c give 53 and 54. The checksum adds the character codes of the shifted
        // digits: 53+50+53+51+53+52 = 312.
        QTest::newRow("abc") << QStringLiteral("abc") << QByteArray("525354\n312");
        QTest::newRow("json") << QStringLiteral("{\"a\":1}") << QByteArray("6c1352132b226e\n859");
    }
    void encodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        QCOMPARE(ValueCodec::encode(text), encoded);
        // The preset text exposes a decode that reports success without setting its output, which
        // matters for the empty row.
        QString back = QStringLiteral("untouched");
        QVERIFY(ValueCodec::decode(encoded, back));
        QCOMPARE(back, text);
    }

    // Whether a character is shifted up or down depends on its even or odd place, and skipped
    // characters count as places. The stray row therefore inserts two z, which leaves the digits
    // after them on their old parity. The strays also count in the checksum: 312 + 2 * 122 = 556.
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QString>("text");
        const QString untouched = QStringLiteral("untouched");
        // This row and the next two fail before any text comes out, so the output keeps its old
        // value. A line break after the checksum belongs here, while a CR in that place spoils
        // only the number.
        QTest::newRow("line break after checksum") << QByteArray("525354\n312\n") << false << untouched;
        QTest::newRow("no line break") << QByteArray("525354312") << false << untouched;
        QTest::newRow("empty body") << QByteArray() << false << untouched;
        // Swapping two digits of equal parity keeps the sum: accepted, with other text.
        QTest::newRow("equal-parity swap") << QByteArray("535254\n312") << true << QStringLiteral("bac");
        // A changed digit changes the sum; the text still comes out.
        QTest::newRow("changed digit") << QByteArray("525355\n312") << false << QStringLiteral("abd");
        QTest::newRow("checksum not a number") << QByteArray("525354\nabc") << false << QStringLiteral("abc");
        QTest::newRow("checksum with CR") << QByteArray("525354\n312\r") << false << QStringLiteral("abc");
        // Empty text is encoded with a checksum of 0, but a bare line break is accepted as well.
        QTest::newRow("no checksum, no body") << QByteArray("\n") << true << QString();
        // Characters that are no hex digit once unshifted are skipped.
        QTest::newRow("stray characters")
            << QByteArray("52zz5354\n" + QByteArray::number(312 + 2 * 'z')) << true << QStringLiteral("abc");
        // Text ends at the first NUL byte.
        QTest::newRow("embedded NUL")
            << ValueCodec::encodeUtf8(QByteArray("ab\0cd", 5)) << true << QStringLiteral("ab");
    }
    void decodes()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, matches);
        QFETCH(QString, text);
        QString out = QStringLiteral("untouched");
        QCOMPARE(ValueCodec::decode(body, out), matches);
        QCOMPARE(out, text);
    }

    void roundTripsEveryByte()
    {
        QByteArray all;
        // Starts at 1 because a NUL byte would end the decoded text.
        for (int b = 1; b < 256; ++b)
            all.append(static_cast<char>(b));
        // Not valid UTF-8 as a whole: the decoder reads what the bytes say as UTF-8.
        QString out;
        QVERIFY(ValueCodec::decode(ValueCodec::encodeUtf8(all), out));
        // Invalid sequences become replacement characters, so the original bytes cannot be had
        // back. Both sides have to go through fromUtf8 to compare equal.
        QCOMPARE(out, QString::fromUtf8(all));
        // The three escapes take two, three and four bytes in UTF-8.
        const QString unicode = QStringLiteral("Zyrex \u00e9\u4e2d\U0001F600");
        QVERIFY(ValueCodec::decode(ValueCodec::encode(unicode), out));
        QCOMPARE(out, unicode);
    }

    // The digits and the sum by the rule, one byte at a time, at every length around the blocks the codec
    // takes at once.
    void encodingFollowsTheRuleAtEveryLength()
    {
        for (int length = 0; length <= 70; ++length) {
            QByteArray bytes;
            // Since 37 is odd, no byte value repeats within one input of up to 70 bytes, and the
            // length term gives each length other data.
            for (int i = 0; i < length; ++i)
                bytes.append(static_cast<char>((i * 37 + length * 11) & 0xFF));
            QByteArray expected;
            qint64 sum = 0;
            for (const char c : bytes) {
                const QByteArray hex = QByteArray(1, c).toHex();
                // The shift leaves the hex alphabet at its edges: a first digit 0 becomes a slash,
                // and a second digit f becomes g.
                expected.append(static_cast<char>(hex[0] - 1));
                expected.append(static_cast<char>(hex[1] + 1));
                sum += (hex[0] - 1) + (hex[1] + 1);
            }
            expected += '\n' + QByteArray::number(sum);
            QCOMPARE(ValueCodec::encodeUtf8(bytes), expected);
        }
    }

    // A stored character above 127 counts negative in the checksum, wherever it stands.
    void checksumCountsHighCharactersAsNegative()
    {
        // 0xE9 counts as -23, not 233. At length 1 the whole checksum is -23, so negative numbers
        // must be read too, and -23 + 256 = 233, the unsigned count, must be refused.
        for (const int length : { 1, 15, 16, 17, 31, 32, 33, 100 }) {
            QByteArray body;
            qint64 sum = 0;
            for (int i = 0; i < length; ++i) {
                const char c = static_cast<char>(i % 3 == 0 ? 0xE9 : '5');
                body.append(c);
                // Plain char is unsigned on some platforms; the explicit cast keeps the expected
                // sum the same there.
                sum += static_cast<signed char>(c);
            }
            QString out;
            QVERIFY(ValueCodec::decode(body + '\n' + QByteArray::number(sum), out));
            QVERIFY(!ValueCodec::decode(body + '\n' + QByteArray::number(sum + 256), out));
        }
    }

    void damagedBodiesDecodeLikeByteWiseHex()
    {
        // Reference: unshift each character, then let QByteArray::fromHex skip what is no hex digit.
        const auto reference = [](const QByteArray& shifted) {
            QByteArray hex = shifted;
            for (qsizetype i = 0; i < hex.size(); ++i)
                hex[i] = static_cast<char>(hex[i] + (i % 2 == 0 ? 1 : -1));
            const QByteArray bytes = QByteArray::fromHex(hex);
            const qsizetype nul = bytes.indexOf('\0');
            return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
        };
        const QByteArray text = "{\"Key\":\"Value with enough length to span blocks\"}";
        for (qsizetype length : { 7, 8, 9, 16, 23, 40 }) {
            const QByteArray body = ValueCodec::encodeUtf8(text.left(length));
            const QByteArray shifted = body.left(body.indexOf('\n'));
            for (qsizetype at = 0; at < shifted.size(); ++at) {
                // Unshifted, z and the dot are no hex digits in either place. G becomes H in an
                // even place and is skipped, but becomes F in an odd place and counts as a digit.
                // A skipped character changes how other digits pair up, so the damage is tried at
                // each position.
                for (const char damage : { 'z', 'G', '.' }) {
                    QByteArray broken = shifted;
                    broken[at] = damage;
                    QString out;
                    // The 0 merely stands in the checksum's place. The verdict is ignored here and
                    // the text alone is compared.
                    ValueCodec::decode(broken + "\n0", out);
                    QCOMPARE(out, reference(broken));
                }
                // Upper-case digits are digits too.
                QByteArray upper = shifted;
                // A second digit f is stored as g. In upper case it is G, which unshifts to F and
                // must decode to the same value.
                upper[at] = static_cast<char>(QChar::toUpper(upper[at]));
                QString out;
                ValueCodec::decode(upper + "\n0", out);
                QCOMPARE(out, reference(upper));
            }
        }
    }

    void writtenFileIsExactlyThreeLines()
    {
        TestFolder folder;
        const QString path = folder.path(QStringLiteral("state.json"));
        QVERIFY(StateFile::write(path, QJsonObject { { "a", 1 } }));
        // The file separates its lines with CR LF, where the codec itself puts a single LF.
        // Nothing follows the checksum, because a file with a line break there reads as Bad.
        const QByteArray expected = QByteArray(StateFile::kNoteLine) + "\r\n6c1352132b226e\r\n859";
        QCOMPARE(readBytes(path), expected);
        // The write goes through a temporary file; none may stay behind.
        QCOMPARE(
            QDir(folder.context.folder).entryList(QDir::Files | QDir::Hidden), QStringList { "state.json" });

        const StateFile::Content content = StateFile::read(path);
        QVERIFY(content.ok());
        QCOMPARE(content.object(), (QJsonObject { { "a", 1 } }));
    }

    void interruptedWriteKeepsTheOldFile()
    {
        TestFolder folder;
        const QString path = folder.path("state.json");
        QVERIFY(StateFile::write(path, QJsonObject { { "a", 1 } }));
        const QByteArray before = readBytes(path);
        {
            // The disk fills up halfway through the new content.
            const FileSizeLimit limit(1024);
            // 4096 characters need at least 8192 digits, well beyond the limit of 1024 bytes. The
            // inner braces end the limit's lifetime before the old content is compared.
            QVERIFY(!StateFile::write(path, QJsonObject { { "a", QString(4096, QLatin1Char('x')) } }));
        }
        QCOMPARE(readBytes(path), before);
        QCOMPARE(
            QDir(folder.context.folder).entryList(QDir::Files | QDir::Hidden), QStringList { "state.json" });
    }

    // Both line ending styles are accepted between the lines. Of the Bad rows, only the edited
    // checksum still yields the Section member; the others give an empty object, as a missing file
    // does.
    void readsFixtures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasSection");
        QTest::newRow("CR LF") << "crlf.json" << int(StateFile::Status::Ok) << true;
        QTest::newRow("LF only") << "lf-only.json" << int(StateFile::Status::Ok) << true;
        QTest::newRow("CR LF after checksum") << "trailing-crlf.json" << int(StateFile::Status::Bad) << false;
        QTest::newRow("no NOTE line") << "no-note-line.json" << int(StateFile::Status::Bad) << false;
        QTest::newRow("truncated") << "truncated.json" << int(StateFile::Status::Bad) << false;
        QTest::newRow("checksum edited") << "bad-checksum.json" << int(StateFile::Status::Bad) << true;
        QTest::newRow("missing") << "no-such-file.json" << int(StateFile::Status::Missing) << false;
    }
    void readsFixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(int, status);
        QFETCH(bool, hasSection);
        const StateFile::Content content = StateFile::read(fixturePath(fixture));
        QCOMPARE(int(content.status), status);
        // A failed checksum still hands over what it decoded (the settings merge uses it).
        QCOMPARE(content.object().contains("Section"), hasSection);
    }

    void goodChecksumWithBrokenJsonReadsAsEmptyObject()
    {
        // An Ok status vouches for the checksum, not for the JSON. A caller that needs to tell
        // broken JSON from an empty object has to look at the text.
        const StateFile::Content content = StateFile::read(fixturePath("not-json.json"));
        QVERIFY(content.ok());
        QCOMPARE(content.text, QStringLiteral("this is not json"));
        QVERIFY(content.object().isEmpty());
    }

    void oversizedFileIsRefused()
    {
        const QString path = fixturePath("crlf.json");
        // The second argument is the largest size accepted, in bytes. It is inclusive: a limit
        // equal to the file's size still reads.
        QCOMPARE(StateFile::read(path, 100).status, StateFile::Status::Bad);
        QCOMPARE(StateFile::read(path, QFileInfo(path).size()).status, StateFile::Status::Ok);
    }

    void failedWriteReportsFalse()
    {
        TestFolder folder;
        // The write does not create a missing parent folder; it reports false.
        QVERIFY(!StateFile::write(folder.path("missing-folder/state.json"), QJsonObject()));
        // A folder in the file's place cannot be replaced.
        QDir().mkpath(folder.path("taken"));
        QVERIFY(!StateFile::write(folder.path("taken"), QJsonObject()));
    }
};

QTEST_GUILESS_MAIN(TestValueCodec)
#include "test_value_codec.moc"
