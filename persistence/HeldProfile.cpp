#include "HeldProfile.h"

#include "ImportedValues.h"

#include <QHash>

#include <map>
#include <utility>

namespace {

// A section by its ID and its place among sections of that ID; a record of it by its setting and its place
// among the section's records of that setting.
using SectionKey = std::pair<qint32, int>;
using RecordKey = HeldProfile::RecordKey;

struct Place {
    qsizetype section = 0;
    qsizetype group = 0;
    qsizetype record = 0;
};

QList<SectionKey> sectionKeys(const QList<HandlerConfiguration>& sections)
{
    QList<SectionKey> keys;
    QHash<qint32, int> seen;
    for (const HandlerConfiguration& section : sections)
        keys.append({ section.iConfigID, seen[section.iConfigID]++ });
    return keys;
}

std::map<RecordKey, Place> recordPlaces(const QList<HandlerConfiguration>& sections)
{
    std::map<RecordKey, Place> places;
    const QList<SectionKey> keys = sectionKeys(sections);
    for (qsizetype s = 0; s < sections.size(); ++s) {
        QHash<qint32, int> seen;
        const QList<TuningRecordGroup>& groups = sections.at(s).listGroups;
        for (qsizetype g = 0; g < groups.size(); ++g)
            for (qsizetype r = 0; r < groups.at(g).listRecords.size(); ++r) {
                const qint32 id = groups.at(g).listRecords.at(r).iConfigID;
                places.emplace(RecordKey { keys.at(s).first, keys.at(s).second, id, seen[id]++ }, Place { s, g, r });
            }
    }
    return places;
}

const TuningRecord& at(const QList<HandlerConfiguration>& sections, const Place& place)
{
    return sections.at(place.section).listGroups.at(place.group).listRecords.at(place.record);
}

// What a file keeps of a record.
bool sameStored(const TuningRecord& a, const TuningRecord& b)
{
    return a.iValueKind == b.iValueKind && a.value == b.value && a.iGroupConfigID == b.iGroupConfigID
        && a.bMarked == b.bMarked;
}

// The entries of `file`'s list past those `shown` holds, where both are lists and the file's is the longer; else
// none. A page that takes a list in part (one for CCDs that are not active now) takes its first entries.
QVariantList entriesPast(const QVariant& shown, const QVariant& file)
{
    if (shown.typeId() != QMetaType::QVariantList || file.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList fileList = file.toList();
    const qsizetype count = shown.toList().size();
    return fileList.size() > count ? fileList.mid(count) : QVariantList();
}

// The group of `section` a record of the file's group `title` goes to: the one of that title, else the first.
TuningRecordGroup& groupFor(HandlerConfiguration& section, const TuningRecordGroup& fileGroup)
{
    for (TuningRecordGroup& group : section.listGroups)
        if (group.strTitle == fileGroup.strTitle)
            return group;
    if (section.listGroups.isEmpty()) {
        TuningRecordGroup empty = fileGroup;
        empty.listRecords.clear();
        section.listGroups.append(empty);
    }
    return section.listGroups.first();
}

} // namespace

HeldProfile::HeldProfile(const QString& name, QList<HandlerConfiguration> stored, QList<HandlerConfiguration> page,
    std::set<RecordKey> refused)
    : m_strName(name)
    , m_page(std::move(page))
    , m_refused(std::move(refused))
{
    // A file that gives a setting, or a section, many times gives it once: the first, as every reader takes it.
    // Kept once, so a profile grown by a faulty tool shrinks back at its next write rather than being carried.
    QList<qint32> sections;
    for (HandlerConfiguration& section : stored) {
        if (sections.contains(section.iConfigID))
            continue;
        sections.append(section.iConfigID);
        importedvalues::Repeats::fold(section);
        m_stored.append(std::move(section));
    }
}

bool HeldProfile::holds(const QString& name) const
{
    return !m_strName.isEmpty() && m_strName.compare(name, Qt::CaseInsensitive) == 0;
}

void HeldProfile::clear()
{
    m_strName.clear();
    m_stored.clear();
    m_page.clear();
    m_refused.clear();
}

std::set<HeldProfile::RecordKey> HeldProfile::refusedIn(const QList<HandlerConfiguration>& checked)
{
    std::set<RecordKey> refused;
    for (const auto& [key, place] : recordPlaces(checked))
        if (!checked.at(place.section).isSupported() || !at(checked, place).bSupported)
            refused.insert(key);
    return refused;
}

void HeldProfile::appendNeverShown(const QList<HandlerConfiguration>& page, QList<HandlerConfiguration>& out,
    const std::function<bool(const HandlerConfiguration&)>& pageOwns) const
{
    const std::map<RecordKey, Place> now = recordPlaces(page);
    const std::map<RecordKey, Place> atRead = recordPlaces(m_page);
    const std::map<RecordKey, Place> written = recordPlaces(out);
    const QList<SectionKey> storedSections = sectionKeys(m_stored);
    const QList<SectionKey> outSections = sectionKeys(out);
    const QList<SectionKey> pageSections = sectionKeys(page);
    const QList<SectionKey> readSections = sectionKeys(m_page);
    for (qsizetype s = 0; s < m_stored.size(); ++s) {
        const SectionKey key = storedSections.at(s);
        const HandlerConfiguration& section = m_stored.at(s);
        const qsizetype target = outSections.indexOf(key);
        if (target < 0) {
            // A section the page does not show now: kept unless the page showed it at the read and the person's
            // change took it away.
            if (!pageSections.contains(key) && (!readSections.contains(key) || !pageOwns(section)))
                out.append(section);
            continue;
        }
        // A section written as the file holds it has these records already.
        if (!pageOwns(out.at(target)))
            continue;
        QHash<qint32, int> seen;
        for (const TuningRecordGroup& group : section.listGroups)
            for (const TuningRecord& record : group.listRecords) {
                const RecordKey recordKey { key.first, key.second, record.iConfigID, seen[record.iConfigID]++ };
                const auto shownAtRead = atRead.find(recordKey);
                if (now.count(recordKey) == 0 && shownAtRead == atRead.end()) {
                    groupFor(out[target], group).listRecords.append(record);
                    continue;
                }
                // A list the page took the first entries of: the others it never showed.
                const auto put = written.find(recordKey);
                if (put == written.end() || shownAtRead == atRead.end()
                    || entriesPast(at(m_page, shownAtRead->second).value, record.value).isEmpty())
                    continue;
                const Place& place = put->second;
                TuningRecord& kept = out[place.section].listGroups[place.group].listRecords[place.record];
                if (const QVariantList past = entriesPast(kept.value, record.value); !past.isEmpty())
                    kept.value = kept.value.toList() + past;
            }
    }
}

QList<HandlerConfiguration> HeldProfile::merged(const QList<HandlerConfiguration>& page) const
{
    QList<HandlerConfiguration> out = page;
    const std::map<RecordKey, Place> stored = recordPlaces(m_stored);
    const std::map<RecordKey, Place> atRead = recordPlaces(m_page);

    // The page's records of values it could not take, where the person left them as they were: the file's own.
    for (const auto& [key, place] : recordPlaces(page)) {
        const auto file = stored.find(key);
        const auto before = atRead.find(key);
        if (m_refused.count(key) == 0 || file == stored.end() || before == atRead.end()
            || !sameStored(at(m_page, before->second), at(page, place)))
            continue;
        TuningRecord& record = out[place.section].listGroups[place.group].listRecords[place.record];
        const TuningRecord& kept = at(m_stored, file->second);
        record.iValueKind = kept.iValueKind;
        record.value = kept.value;
        record.iGroupConfigID = kept.iGroupConfigID;
        record.bMarked = kept.bMarked;
    }
    appendNeverShown(page, out, [](const HandlerConfiguration&) { return true; });
    return out;
}

QList<HandlerConfiguration> HeldProfile::afterReset(const QList<HandlerConfiguration>& page,
    const std::function<bool(const HandlerConfiguration&)>& reset) const
{
    // The reset sections as the page shows them, every other one as the file holds it.
    QList<HandlerConfiguration> out;
    const QList<SectionKey> storedSections = sectionKeys(m_stored);
    const QList<SectionKey> pageSections = sectionKeys(page);
    for (qsizetype s = 0; s < page.size(); ++s) {
        if (reset(page.at(s))) {
            out.append(page.at(s));
            continue;
        }
        if (const qsizetype file = storedSections.indexOf(pageSections.at(s)); file >= 0)
            out.append(m_stored.at(file));
    }
    appendNeverShown(page, out, reset);
    return out;
}

void HeldProfile::wrote(QList<HandlerConfiguration> written, const QList<HandlerConfiguration>& page,
    const std::function<bool(const HandlerConfiguration&)>& fromPage)
{
    // The page's sections written from it are what the page now holds of the file; the others stay as they were
    // at the read, so that what the person changed in them since is still told as a change.
    QList<HandlerConfiguration> atRead;
    for (const HandlerConfiguration& section : page)
        if (fromPage(section))
            atRead.append(section);
    for (const HandlerConfiguration& section : std::as_const(m_page))
        if (!fromPage(section))
            atRead.append(section);
    // A value the page could not take stays so while the file still holds it as it did.
    const std::map<RecordKey, Place> before = recordPlaces(m_stored);
    const std::map<RecordKey, Place> after = recordPlaces(written);
    for (auto it = m_refused.begin(); it != m_refused.end();) {
        const auto was = before.find(*it);
        const auto is = after.find(*it);
        const bool kept = was != before.end() && is != after.end()
            && sameStored(at(m_stored, was->second), at(written, is->second));
        it = kept ? std::next(it) : m_refused.erase(it);
    }
    m_stored = std::move(written);
    m_page = std::move(atRead);
}
