#include "StateFile.h"

#include "ValueCodec.h"

#include "platform/RegularFile.h"
#include "platform/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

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

Content read(const QString& path, qint64 maxBytes, Links links)
{
    Content content;
    const plat::FileRead file = plat::readRegularFile(QFile::encodeName(path).toStdString(),
        maxBytes >= 0 ? quint64(maxBytes) : plat::kAnySize,
        links == Links::Follow ? plat::Links::Follow : plat::Links::Refuse);
    if (file.status == plat::ReadStatus::Missing)
        return content;
    if (!file.ok()) {
        content.status = Status::Bad;
        return content;
    }
    return parse(QByteArray::fromStdString(file.bytes));
}

bool Content::whole() const
{
    if (!ok())
        return false;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

QString keepAside(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat existing { };
    if (::lstat(name.constData(), &existing) != 0)
        return {};
    for (int n = 1; n < 1000; ++n) {
        const QString aside
            = path + QStringLiteral(".unreadable") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QByteArray asideName = QFile::encodeName(aside);
        struct stat taken { };
        if (::lstat(asideName.constData(), &taken) == 0)
            continue;
        return ::rename(name.constData(), asideName.constData()) == 0 ? aside : QString();
    }
    return {};
}

Content readOrKeepAside(const QString& path, qint64 maxBytes)
{
    const Content content = read(path, maxBytes);
    if (content.status != Status::Missing && !content.whole())
        keepAside(path);
    return content;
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
    const QByteArray name = QFile::encodeName(path);
    // A rewrite keeps the permissions the file had; a new file is readable by all.
    struct stat existing { };
    const unsigned mode = ::lstat(name.constData(), &existing) == 0 && S_ISREG(existing.st_mode)
        ? existing.st_mode & 07777
        : 0644;
    return plat::replaceFile(name.toStdString(), std::string_view(bytes.constData(), bytes.size()), mode);
}

bool write(const QString& path, const QJsonObject& object)
{
    return writeBytes(path, compose(object));
}

} // namespace StateFile
