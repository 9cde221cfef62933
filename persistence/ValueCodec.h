#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The scrambling of the state files: the UTF-8 text as lower-case hex digits, each digit shifted down
// by one at even positions and up by one at odd positions, then "\n" and the decimal sum of the
// shifted characters. It only keeps casual edits out and lets a reader reject a changed or cut file;
// it is no protection.
class ValueCodec {
public:
    static QByteArray encode(const QString& text);
    static QByteArray encodeUtf8(QByteArrayView utf8);

    // True when the stored sum matches. `out` is set whenever the body has exactly two lines, even
    // when the sum does not match; otherwise it stays as it was.
    static bool decode(const QByteArray& body, QString& out);
};
