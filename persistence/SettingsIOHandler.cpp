#include "SettingsIOHandler.h"

#include "StateFile.h"

#include <QFile>
#include <QJsonValue>

SettingsIOHandler* SettingsIOHandler::getInstance()
{
    static SettingsIOHandler* instance = new SettingsIOHandler(StateFileContext::fromSystem());
    return instance;
}

SettingsIOHandler::SettingsIOHandler(const StateFileContext& context)
    : m_context(context)
    , m_strFileName(QStringLiteral("Settings.json"))
    , m_strModeFlagKey(QStringLiteral("APPLICATION_MODE_IS_SET"))
{
}

SettingsIOHandler::~SettingsIOHandler() = default;

QString SettingsIOHandler::filePath() const
{
    return m_context.pathOf(m_strFileName);
}

void SettingsIOHandler::readSettings(QList<SettingsGroup>& out) const
{
    const StateFile::Content content = StateFile::read(filePath());
    // What gives no text at all (too large, no regular file, a link, no container) goes aside now; a
    // damaged file that still decodes stays until a save has taken over what it holds.
    if (content.status == StateFile::Status::Bad && !content.decoded)
        StateFile::keepAside(filePath());
    if (!content.ok())
        return;
    const QJsonObject root = content.object();
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        if (!it.value().isObject())
            continue;
        SettingsGroup group;
        group.strGroupName = it.key();
        const QJsonObject entries = it.value().toObject();
        for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry)
            group.listEntries.append({ entry.key(), entry.value().toVariant() });
        out.append(group);
    }
}

bool SettingsIOHandler::saveSettings(const QList<SettingsGroup>& groups)
{
    // A damaged file still contributes whatever text it decoded to, so settings are not lost to a
    // checksum mismatch alone.
    const StateFile::Content content = StateFile::read(filePath());
    QJsonObject root = content.object();
    for (const SettingsGroup& group : groups) {
        QJsonObject entries;
        for (const auto& [key, value] : group.listEntries)
            entries.insert(key, QJsonValue::fromVariant(value));
        root.insert(group.strGroupName, entries);
    }
    if (!content.whole()) {
        root.insert(m_strModeFlagKey, true);
        m_context.stamp(root);
    }
    // The damaged file goes aside whole before the merged one takes its place.
    if (content.status != StateFile::Status::Missing && !content.whole())
        StateFile::keepAside(filePath());
    return StateFile::write(filePath(), root);
}

bool SettingsIOHandler::readApplicationModeIsSet() const
{
    const StateFile::Content content = StateFile::read(filePath());
    if (!content.ok())
        return false;
    return content.object().value(m_strModeFlagKey).toBool();
}

void SettingsIOHandler::removeFile()
{
    if (QFile::exists(filePath()))
        QFile::remove(filePath());
}
