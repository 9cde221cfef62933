#pragma once

#include "StateFileContext.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// One settings page's values: the group name and its (key, value) entries in order.
struct SettingsGroup {
    QString strGroupName;
    QList<QPair<QString, QVariant>> listEntries;
};

// The settings pages' values ("Settings.json"). Every call reads the file again.
class SettingsIOHandler {
public:
    static SettingsIOHandler* getInstance();

    explicit SettingsIOHandler(const StateFileContext& context);
    virtual ~SettingsIOHandler();
    SettingsIOHandler(const SettingsIOHandler&) = delete;
    SettingsIOHandler& operator=(const SettingsIOHandler&) = delete;

    QString filePath() const;

    // Appends the stored groups; leaves `out` untouched when the file is missing or fails its checksum. A
    // file that gives no text at all (unreadable, too large, no regular file, a link, no container) is kept
    // aside as "Settings.json.unreadable" (StateFile::keepAside), so the next save starts a fresh one
    // without destroying it.
    void readSettings(QList<SettingsGroup>& out) const;
    // Replaces each given group whole in the stored file and keeps the groups not given. The flag,
    // processor and version members are set only when no valid file was there. A file that does not read
    // whole (a failed checksum, no JSON object) still gives what it decoded to, and is kept aside before
    // the new one replaces it. False when the file could not be written.
    bool saveSettings(const QList<SettingsGroup>& groups);
    bool readApplicationModeIsSet() const;
    void removeFile();

private:
    StateFileContext m_context;
    QString m_strFileName;
    QString m_strModeFlagKey;
};
