#pragma once

#include <QFileInfo>
#include <QString>
#include <QUrl>

// The pages' file dialogs hand over URLs ("file:///home/u/a.json"); everything else passes plain paths.
namespace ProfilePaths {

inline QString localPath(const QString& c_strPathOrUrl)
{
    if (c_strPathOrUrl.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(c_strPathOrUrl).toLocalFile();
    return c_strPathOrUrl;
}

// An imported profile takes the file's name up to its last suffix: "Quiet.v2.json" -> "Quiet.v2".
inline QString importedProfileName(const QString& c_strPathOrUrl)
{
    return QFileInfo(localPath(c_strPathOrUrl)).completeBaseName();
}

} // namespace ProfilePaths
