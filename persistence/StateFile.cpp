#include "StateFile.h"

#include "ValueCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace StateFile {

QJsonObject parseObject(const QString& text)
{
    // A parse error or a top level that is no object both give {}: readers treat that as no data.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QJsonObject Content::object() const
{
    return parseObject(text);
}

Content parse(const QByteArray& fileBytes)
{
    // Files are written with CR LF; a CR that ends a line is not part of the content.
    QByteArray bytes = fileBytes;
    bytes.replace("\r\n", "\n");
    const qsizetype firstLineEnd = bytes.indexOf('\n');
    const QByteArray body = firstLineEnd < 0 ? QByteArray() : bytes.mid(firstLineEnd + 1);

    Content content;
    QString text;
    const bool matches = ValueCodec::decode(body, text);
    content.decoded = body.count('\n') == 1;
    if (content.decoded)
        content.text = text;
    content.status = matches ? Status::Ok : Status::Bad;
    return content;
}

Content read(const QString& path, qint64 maxBytes)
{
    Content content;
    QFile file(path);
    if (!file.exists())
        return content;
    if (maxBytes >= 0 && file.size() > maxBytes) {
        content.status = Status::Bad;
        return content;
    }
    // An unreadable file reads as empty and then fails its checksum.
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = (maxBytes >= 0) ? file.read(maxBytes + 1) : file.readAll();
    if (maxBytes >= 0 && bytes.size() > maxBytes) {
        content.status = Status::Bad;
        return content;
    }
    return parse(bytes);
}

QByteArray compose(const QJsonObject& object)
{
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    QByteArray encoded = ValueCodec::encodeUtf8(json);
    // The codec separates body and checksum with a bare LF; on disk every line ends in CR LF except the
    // last, which has no line end at all.
    encoded.replace("\n", "\r\n");
    QByteArray bytes;
    bytes.reserve(sizeof(kNoteLine) + 2 + encoded.size());
    bytes.append(kNoteLine);
    bytes.append("\r\n");
    bytes.append(encoded);
    return bytes;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Unbuffered, so write() reports what reached the file: through the buffer a short write (a full
    // disk, a file size limit) is lost on flush and commit() would put a cut file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool write(const QString& path, const QJsonObject& object)
{
    return writeBytes(path, compose(object));
}

} // namespace StateFile
