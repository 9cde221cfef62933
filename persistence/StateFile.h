#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The three-line container every state file of the program uses: the NOTE line, the encoded JSON
// text (ValueCodec) and its checksum. The one reader and writer below are shared by every state-file
// handler so the bytes on disk are the same everywhere.
namespace StateFile {

inline constexpr char kNoteLine[]
    = "NOTE: This file belongs to Valmor. Modifying content of this file may lead to unexpected "
      "behavior in Tunemark.";

enum class Status {
    Ok,
    Missing,
    // Failed checksum, wrong line count, unreadable or oversized file, or no regular file at all (a FIFO,
    // a device, a folder).
    Bad,
};

struct Content {
    Status status = Status::Missing;
    // The body had exactly two lines, so `text` holds what it decoded to (even on a bad checksum).
    bool decoded = false;
    QString text;

    bool ok() const { return status == Status::Ok; }
    // The decoded text as a JSON object; text that is no JSON object gives {}.
    QJsonObject object() const;
};

// No size limit on a read.
inline constexpr qint64 kUnlimited = -1;

// Reads a container file. An unreadable file, or one larger than maxBytes, reads as Bad.
Content read(const QString& path, qint64 maxBytes = kUnlimited);
// The same on bytes already in memory: CR before LF dropped, line 1 skipped unchecked, the rest decoded.
Content parse(const QByteArray& fileBytes);

// The file's bytes for an object: NOTE line, CR LF, the encoded compact JSON, CR LF, the checksum.
QByteArray compose(const QJsonObject& object);
// Replaces the file in one step (temporary file and rename, plat::replaceFile), so a crash or a full disk
// mid-write leaves the old file whole, and the temporaries of writers killed earlier go. False when the file
// could not be written.
bool write(const QString& path, const QJsonObject& object);
// Writes prepared bytes the same way; used for files that are not JSON containers.
bool writeBytes(const QString& path, const QByteArray& bytes);

QJsonObject parseObject(const QString& text);

} // namespace StateFile
