// The usage records: navigation periods, user actions, component states, tuning values, live-status
// tiles and settings values.
#include "CorvidHandler.h"

#include "HandlerConfiguration.h"
#include "ModelBaseHandler.h"

#include <QSequentialIterable>

namespace {
const QString kActions = QStringLiteral("Actions");
const QString kValue = QStringLiteral("Value");

QString pageName(int pageId)
{
    // The empty name for other IDs tells the page methods to record nothing and to leave the start
    // in place.
    switch (pageId) {
    case 1:
        return QStringLiteral("Dashboard");
    case 2:
        return QStringLiteral("Tuning");
    case 3:
        return QStringLiteral("Settings");
    default:
        return {};
    }
}

int bitIndex(int state)
{
    // Turns a single bit into its index in m_compStates: 4 gives 2. A combination such as 3 is no
    // single bit and gives -1, which updateCompFlag ignores.
    switch (state) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return -1;
    }
}

QString recordText(const TuningRecord& record)
{
    // Only list kinds are iterated: a list of 10 and 20 becomes "10, 20". A list kind whose value
    // cannot be iterated gives empty text.
    if (!TuningRecord::isListKind(record.iValueKind))
        return record.value.toString();
    QStringList parts;
    if (record.value.canConvert<QSequentialIterable>()) {
        const auto items = record.value.value<QSequentialIterable>();
        for (const QVariant& item : items)
            parts.append(item.toString());
    }
    return parts.join(QStringLiteral(", "));
}
} // namespace

// Whole seconds with the rest cut off: 1999 ms gives 1. A clock set back between the two times
// gives a negative count.
qint64 CorvidHandler::secondsBetween(const QDateTime& start, const QDateTime& end)
{
    // An unknown start gives 0 seconds.
    return start.msecsTo(end) / 1000;
}

// The name and the seconds share one value, such as "Tuning:42", under the same key for pages,
// hardware, profiles and menus.
void CorvidHandler::recordDuration(const QString& name, qint64 seconds)
{
    record(kActions, QStringLiteral("NavigationDuration"), kValue,
        name + QLatin1Char(':') + QString::number(seconds));
}

void CorvidHandler::closePeriod(QMap<QString, QDateTime>& starts, const QString& open, const QDateTime& now)
{
    // Without a stored start there is nothing to record, so callers may close a period that was
    // never opened or is already closed. Erasing the start below keeps it from being counted
    // twice.
    const auto it = starts.find(open);
    if (it == starts.end())
        return;
    recordDuration(open, secondsBetween(it.value(), now));
    starts.erase(it);
}

void CorvidHandler::switchPeriod(QMap<QString, QDateTime>& starts, QString& open, const QString& name)
{
    const QDateTime now = m_c.now();
    // Reporting the name that is already open keeps its start, so repeated calls do not split one
    // period into several.
    if (name == open)
        return;
    // An empty name means that nothing has been opened yet. If closePeriod has already taken the
    // start, value() gives an invalid time and the record says 0 seconds.
    if (!open.isEmpty()) {
        recordDuration(open, secondsBetween(starts.value(open), now));
        starts.remove(open);
    }
    starts.insert(name, now);
    open = name;
}

void CorvidHandler::closePagePeriod(const QDateTime& now)
{
    const auto it = m_pageStarts.find(m_iOpenPage);
    if (it == m_pageStarts.end())
        return;
    const QString name = pageName(m_iOpenPage);
    // A page the recorder has no name for keeps its start.
    if (name.isEmpty())
        return;
    recordDuration(name, secondsBetween(it.value(), now));
    m_pageStarts.erase(it);
}

// Leaving a page ends the periods inside it, then the page's own, and then starts the new page.
// Opening page 2 at 10:00:00 and page 3 at 10:00:42 records "Tuning:42" on the second call.
void CorvidHandler::pageNavigationDuration(int c_iPageID)
{
    if (!getCorvidRegFlagStatus())
        return;
    const QDateTime now = m_c.now();
    if (c_iPageID == m_iOpenPage)
        return;
    if (m_iOpenPage != -1) {
        const qint64 seconds = secondsBetween(m_pageStarts.value(m_iOpenPage), now);
        // Hardware, profile and menu periods belong to the page they are shown on, so they end
        // with it. They use the same time as the page, so an inner period does not run past its
        // page.
        switch (m_iOpenPage) {
        case 1:
            closePeriod(m_settingsMenuStarts, m_strOpenSettingsMenu, now);
            closePeriod(m_hardwareStarts, m_strOpenHardware, now);
            break;
        case 2:
            closePeriod(m_hardwareStarts, m_strOpenHardware, now);
            closePeriod(m_profileStarts, m_strOpenProfile, now);
            break;
        case 3:
            closePeriod(m_settingsMenuStarts, m_strOpenSettingsMenu, now);
            break;
        default:
            break;
        }
        if (const QString name = pageName(m_iOpenPage); !name.isEmpty()) {
            recordDuration(name, seconds);
            m_pageStarts.remove(m_iOpenPage);
        }
    }
    // Insert replaces a start left over from an earlier visit to a page without a name.
    m_pageStarts.insert(c_iPageID, now);
    m_iOpenPage = c_iPageID;
}

void CorvidHandler::hardwareNavigationDuration(QString c_strHardware)
{
    if (getCorvidRegFlagStatus())
        switchPeriod(m_hardwareStarts, m_strOpenHardware, c_strHardware);
}

void CorvidHandler::profileNavigationDuration(QString c_strProfileName)
{
    // Profiles follow the programme's own status rather than the opt-in value.
    if (!getQupexRegStatus())
        return;
    // logTuningData puts the same word in place of an empty name, so durations and tuning values
    // of that profile can be matched.
    switchPeriod(m_profileStarts, m_strOpenProfile,
        c_strProfileName.isEmpty() ? QStringLiteral("Workspace") : c_strProfileName);
}

void CorvidHandler::settingsNavigationDuration(QString c_strSettingMenu)
{
    if (getCorvidRegFlagStatus())
        switchPeriod(m_settingsMenuStarts, m_strOpenSettingsMenu, c_strSettingMenu);
}

void CorvidHandler::updateCompFlag(int c_iConfigID, int c_iCompState)
{
    if (!getCorvidRegFlagStatus())
        return;
    // Each bit has its own map, so calls with 1 and then 2 for one component keep both. Repeating
    // a bit leaves a single entry.
    if (const int index = bitIndex(c_iCompState); index >= 0)
        m_compStates[index].insert(c_iConfigID, c_iCompState);
}

void CorvidHandler::logUserAction(QString c_strAction)
{
    if (getCorvidRegFlagStatus())
        record(kActions, QStringLiteral("UserClicks"), kValue, c_strAction);
}

// Writes one "Supported" record for each bit noted by updateCompFlag, and the value only for
// tunable components. A component with bits 1 and 2 gives "Supported" 1, "Supported" 2 and then
// its value, under the profile's section with the component ID as key.
void CorvidHandler::logTuningData(QString strProfileName, QList<ModelBaseHandler*> vecAllModelHandlers)
{
    if (!getCorvidRegFlagStatus())
        return;
    const QString section = strProfileName.isEmpty() ? QStringLiteral("Workspace") : strProfileName;
    for (ModelBaseHandler* handler : vecAllModelHandlers) {
        if (!handler)
            continue;
        HandlerConfiguration configuration;
        // A handler that reports a failed export is passed over, and the remaining handlers are
        // still logged.
        if (handler->exportTuningRecords(configuration) != 0)
            continue;
        for (const auto& group : configuration.listGroups) {
            for (const auto& tuning : group.listRecords) {
                const QString id = QString::number(tuning.iConfigID);
                for (const auto& states : m_compStates) {
                    if (const auto it = states.find(tuning.iConfigID); it != states.end())
                        record(section, id, QStringLiteral("Supported"), QString::number(it.value()));
                }
                // Tests bit 2 alone: a component marked only with 4 gets its "Supported" record
                // but no value.
                if (m_compStates[bitIndex(Tunable)].contains(tuning.iConfigID))
                    record(section, id, kValue, recordText(tuning));
            }
        }
    }
}

void CorvidHandler::logLiveStatusVisibility(QString c_strCompPage, int c_iConfigID, bool c_bValue)
{
    // Not gated: without an opted-in session the recorder has no file and drops the record.
    record(QStringLiteral("LiveStatusVisbility"),
        c_strCompPage + QLatin1Char(':') + QString::number(c_iConfigID), kValue,
        c_bValue ? QStringLiteral("1") : QStringLiteral("0"));
}

void CorvidHandler::logCurrentSystemState(QString c_strCompName, QVariant c_qCompValue)
{
    Q_UNUSED(c_strCompName);
    Q_UNUSED(c_qCompValue);
    // Nothing of the system state is recorded; only the gate is consulted.
    getCorvidRegFlagStatus();
}

void CorvidHandler::updateCorvidSettingsPageFile(
    QString c_strCompSection, QString c_strCompName, QVariant c_qCompValue)
{
    // The page section and the name form one key, "section:name", so equal names in different
    // sections stay apart. A value with no text form is recorded as empty text.
    if (getCorvidRegFlagStatus())
        record(QStringLiteral("Settings"), c_strCompSection + QLatin1Char(':') + c_strCompName, kValue,
            c_qCompValue.toString());
}
