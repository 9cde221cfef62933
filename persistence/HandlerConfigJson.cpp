/*
 * Converts one handler configuration to nested JSON objects and back. Only the IDs, titles, group
 * numbers and stored record fields make the trip; names, units, flags and import verdicts come
 * back from fromJson at their defaults.
 */
#include "HandlerConfigJson.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QSet>

namespace HandlerConfigJson {

namespace {
const QString kMarkedKey = QStringLiteral("1024");
}

QJsonObject toJson(const HandlerConfiguration& configuration)
{
    // Declared outside the loop so that it keeps growing: with record 7 marked in the first group
    // and 9 in the second, the groups end in [7] and [7, 9].
    QJsonArray marked;
    QJsonObject groups;
    for (const TuningRecordGroup& group : configuration.listGroups) {
        QJsonArray array { group.iGroupNumber };
        for (const TuningRecord& record : group.listRecords) {
            array.append(QJsonArray { record.iConfigID, record.iValueKind,
                QJsonValue::fromVariant(record.value), record.iGroupConfigID });
            if (record.bMarked)
                marked.append(record.iConfigID);
        }
        // Must stay the last element, the only place where fromJson looks for the marked IDs.
        array.append(QJsonObject { { kMarkedKey, marked } });
        // Titles are the keys here, so a later group of the same title replaces the earlier one.
        groups.insert(group.strTitle, array);
    }
    // A group without records still makes an entry, so only an empty listGroups gets here with
    // nothing.
    if (groups.isEmpty())
        return {};
    return QJsonObject { { QString::number(configuration.iConfigID), groups } };
}

HandlerConfiguration fromJson(const QJsonObject& object)
{
    HandlerConfiguration configuration;
    if (object.isEmpty())
        return configuration;
    // Only the first key is read, as one object carries one section; a key that is not a number
    // gives ID 0.
    const auto first = object.constBegin();
    configuration.iConfigID = first.key().toInt();
    const QJsonObject groups = first.value().toObject();
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        const QJsonArray array = it.value().toArray();
        if (array.isEmpty())
            continue;
        TuningRecordGroup group;
        group.strTitle = it.key();
        group.iGroupNumber = array.at(0).toInt();
        QSet<qint32> marked;
        if (array.size() > 1) {
            const QJsonValue last = array.last();
            if (last.isObject() && last.toObject().contains(kMarkedKey)) {
                for (const QJsonValue id : last.toObject().value(kMarkedKey).toArray())
                    marked.insert(id.toInt());
            }
        }
        // Starts at 1 to pass the group number. The closing object of marked IDs is visited too,
        // but toArray turns it into an empty array, which the length test drops.
        for (qsizetype i = 1; i < array.size(); ++i) {
            const QJsonArray element = array.at(i).toArray();
            if (element.size() != 3 && element.size() != 4)
                continue;
            TuningRecord record;
            record.iConfigID = element.at(0).toInt();
            record.iValueKind = element.at(1).toInt();
            record.value = element.at(2).toVariant();
            record.iGroupConfigID = element.size() == 4 ? element.at(3).toInt() : 0;
            record.bMarked = marked.contains(record.iConfigID);
            group.listRecords.append(record);
        }
        configuration.listGroups.append(group);
    }
    return configuration;
}

} // namespace HandlerConfigJson
