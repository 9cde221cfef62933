#include "PreferencesIOHandler.h"

#include "StateFile.h"

#include <QFile>
#include <QJsonValue>

namespace {
const QString kWindowSection = QStringLiteral("WindowPreference");
}

PreferencesIOHandler* PreferencesIOHandler::getInstance()
{
    static PreferencesIOHandler* instance = new PreferencesIOHandler(StateFileContext::fromSystem());
    return instance;
}

PreferencesIOHandler::PreferencesIOHandler(const StateFileContext& context)
    : m_context(context)
    , m_strFileName(QStringLiteral("Preferences.json"))
{
    load();
}

PreferencesIOHandler::~PreferencesIOHandler() = default;

QString PreferencesIOHandler::filePath() const
{
    return m_context.pathOf(m_strFileName);
}

void PreferencesIOHandler::load()
{
    // A file that does not read whole is kept aside rather than overwritten by the next save.
    const StateFile::Content content = StateFile::readOrKeepAside(filePath());
    if (!content.whole())
        return;
    const QJsonObject root = content.object();
    for (auto it = root.constBegin(); it != root.constEnd(); ++it) {
        // A member that is no object (such as "ProcessorType") becomes an empty section; the writer
        // replaces the stamped ones with the current values.
        m_mapPreferences.insert(it.key(), it.value().toObject().toVariantMap());
    }
}

QVariant PreferencesIOHandler::getValue(const QString& section, const QString& key) const
{
    const auto sectionIt = m_mapPreferences.constFind(section);
    if (sectionIt == m_mapPreferences.constEnd())
        return {};
    return sectionIt->value(key);
}

void PreferencesIOHandler::setValue(const QString& section, const QString& key, const QVariant& value)
{
    QVariantMap copy = m_mapPreferences.value(section);
    copy.insert(key, value);
    m_mapPreferences.insert(section, copy);
    if (m_iBatchDepth > 0) {
        m_bBatchChanged = true;
        return;
    }
    save();
}

PreferencesIOHandler::Batch::Batch(PreferencesIOHandler* handler)
    : m_handler(handler)
{
    if (m_handler)
        ++m_handler->m_iBatchDepth;
}

PreferencesIOHandler::Batch::~Batch()
{
    if (!m_handler || --m_handler->m_iBatchDepth > 0 || !m_handler->m_bBatchChanged)
        return;
    m_handler->m_bBatchChanged = false;
    m_handler->save();
}

bool PreferencesIOHandler::save()
{
    QJsonObject root;
    for (auto it = m_mapPreferences.constBegin(); it != m_mapPreferences.constEnd(); ++it)
        root.insert(it.key(), QJsonObject::fromVariantMap(it.value()));
    m_context.stamp(root);
    return StateFile::write(filePath(), root);
}

void PreferencesIOHandler::removeFile()
{
    if (QFile::exists(filePath()))
        QFile::remove(filePath());
    m_mapPreferences.clear();
    // A batch still open writes nothing back for what was set before the removal.
    m_bBatchChanged = false;
}

int PreferencesIOHandler::compareProcessorType() const
{
    // Only a file that reads whole and names its processor can tell of a swap; a damaged one that happens
    // to pass its checksum names none.
    const StateFile::Content content = StateFile::read(filePath());
    const QJsonValue stored = content.object().value(QStringLiteral("ProcessorType"));
    if (!content.whole() || !stored.isString())
        return -1;
    return stored.toString().compare(m_context.processorName, Qt::CaseInsensitive) == 0 ? 0 : 25;
}

void PreferencesIOHandler::readWindowPreference()
{
    m_iWindowX = getValue(kWindowSection, QStringLiteral("WindowX")).toInt();
    m_iWindowY = getValue(kWindowSection, QStringLiteral("WindowY")).toInt();
    m_iWindowHeight = getValue(kWindowSection, QStringLiteral("WindowHeight")).toInt();
    m_iWindowWidth = getValue(kWindowSection, QStringLiteral("WindowWidth")).toInt();
}

bool PreferencesIOHandler::isWindowGeometryEmpty() const
{
    return m_iWindowX == 0 && m_iWindowY == 0 && m_iWindowHeight == 0 && m_iWindowWidth == 0;
}

void PreferencesIOHandler::writeWindowPreference(int x, int y, int width, int height)
{
    setValue(kWindowSection, QStringLiteral("WindowX"), x);
    setValue(kWindowSection, QStringLiteral("WindowY"), y);
    setValue(kWindowSection, QStringLiteral("WindowHeight"), height);
    setValue(kWindowSection, QStringLiteral("WindowWidth"), width);
}
