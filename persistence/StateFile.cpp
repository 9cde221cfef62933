#include "StateFile.h"

#include "ValueCodec.h"

#include "platform/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <fcntl.h>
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

Content read(const QString& path, qint64 maxBytes)
{
    Content content;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
        return content;
    // Only a regular file holds a state file: a FIFO or a device (which never ends) is unreadable at once.
    struct stat info { };
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || (maxBytes >= 0 && info.st_size > maxBytes)) {
        if (fd >= 0)
            ::close(fd);
        content.status = Status::Bad;
        return content;
    }
    QFile file;
    QByteArray bytes;
    // An unreadable file reads as empty and then fails its checksum.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        bytes = (maxBytes >= 0) ? file.read(maxBytes + 1) : file.readAll();
    else
        ::close(fd);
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
