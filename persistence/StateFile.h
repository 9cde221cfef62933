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
    // Failed checksum, wrong line count, unreadable or oversized file, a link where links are refused, or
    // no regular file at all (a FIFO, a device, a folder).
    Bad,
};

struct Content {
    Status status = Status::Missing;
    // The body had exactly two lines, so `text` holds what it decoded to (even on a bad checksum).
    bool decoded = false;
    QString text;

    bool ok() const { return status == Status::Ok; }
    // The file reads whole: it passed its checksum and its text is a JSON object.
    bool whole() const;
    // The decoded text as a JSON object; text that is no JSON object gives {}.
    QJsonObject object() const;
};

// A state file is a few kilobytes; one far larger is no state file of ours, and is not read.
inline constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
// No size limit on a read.
inline constexpr qint64 kUnlimited = -1;

// Whether a link in a state file's place is followed. The files the program keeps beside itself are its
// own: a link there is refused, as it would be replaced rather than written through. A file the user
// picked (an import) may be reached through one.
enum class Links { Refuse, Follow };

// Reads a container file without ever waiting on it (plat::readRegularFile). An unreadable file, no
// regular file, a refused link, or one larger than maxBytes reads as Bad.
Content read(const QString& path, qint64 maxBytes = kMaxFileBytes, Links links = Links::Refuse);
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

// Keeps a file that does not read whole beside it under a name that says so, "<file>.unreadable" (or
// "<file>.unreadable-2", -3, ... when that is taken), so a fresh file can take its place and nothing of the
// old one is lost. The file is renamed as it stands: a link or a FIFO moves as itself. The new path, or
// empty when nothing was there or it could not be moved.
QString keepAside(const QString& path);

// Reads a state file of the program's own and keeps it aside (keepAside) when it is there but does not
// read whole, so a fresh one replaces it. The content read, whatever it was.
Content readOrKeepAside(const QString& path, qint64 maxBytes = kMaxFileBytes);

} // namespace StateFile
