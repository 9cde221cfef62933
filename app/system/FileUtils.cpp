#include "FileUtils.h"

#include "Log.h"

#include <QFile>
#include <QSaveFile>

namespace FileUtils {

bool copyFile(const std::string& source, const std::string& target)
{
    QFile in(QString::fromStdString(source));
    if (!in.open(QIODevice::ReadOnly)) {
        Log::write(QStringLiteral("copyFile: cannot read ") + in.fileName());
        return false;
    }
    QSaveFile out(QString::fromStdString(target));
    // Unbuffered, so a short write (a full disk) shows in write()'s count; a buffered one would be lost
    // at the flush and the cut copy committed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Log::write(QStringLiteral("copyFile: cannot write beside ") + out.fileName());
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof(buffer));
        if (got < 0) {
            Log::write(QStringLiteral("copyFile: read failed for ") + in.fileName());
            out.cancelWriting();
            return false;
        }
        if (got == 0)
            break;
        if (out.write(buffer, got) != got) {
            Log::write(QStringLiteral("copyFile: write failed for ") + out.fileName());
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit()) {
        Log::write(QStringLiteral("copyFile: cannot replace ") + out.fileName());
        return false;
    }
    // The copy gets the source's permissions, so a copied program or library stays usable.
    QFile::setPermissions(out.fileName(), in.permissions());
    return true;
}

} // namespace FileUtils
