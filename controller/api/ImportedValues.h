#pragma once

#include "CompData.h"
#include "HandlerConfiguration.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

// Values read from a file (a profile, a state file, the to-do list, an imported profile) on their way to
// a control. A hand-edited file, or one made on another machine, may hold anything: before such a value
// can reach the hardware it is brought into the range the page offers for its control, as if the user had
// chosen it there, and a value that cannot be placed at all is refused with the reason. Every tuning area
// places its values through these few functions, so they all agree on what a file may do.
namespace importedvalues {

inline QString text(const char* source)
{
    return QCoreApplication::translate("ImportedValues", source);
}

// The range a page offers for a control. A control the hardware did not describe offers none, and neither
// does one the hardware describes as not tunable here or with no value at all: a minimum and a maximum of
// 0, which is how it describes a control this machine does not have. A value for such a control has
// nowhere to go on this machine, and is refused rather than "adjusted" to a limit of 0.
template <typename T> struct Range {
    T lowest {};
    T highest {};

    bool known() const // false for NaN bounds too
    {
        return lowest <= highest && !(lowest == T(0) && highest == T(0));
    }
    static Range unknown() { return Range { T(1), T(0) }; }
    // The range of a control as the hardware describes it, by its own flag for whether it can be tuned.
    static Range offered(T lowest, T highest, bool tunable)
    {
        return tunable ? Range { lowest, highest } : unknown();
    }
};

// The highest value a control takes: the top of its range, or a limit below the top while that limit is in
// force (the firmware's, or the LN2 mode's while that mode is off). A limit of 0 or below is none. The one
// rule for every control's upper limit: its box, what a file may give it and what an apply may write.
template <typename T> T upperLimit(T top, T limit)
{
    return limit > T(0) && limit < top ? limit : top;
}

// What became of one value from a file.
template <typename T> struct Placed {
    // The value to take, inside the range; meaningful only when `placed`.
    T value {};
    bool placed = false;
    // The file's value lay beyond the range and `value` is the nearer end of it.
    bool adjusted = false;
    // Why the value cannot be placed, or what the file held and what takes its place; empty otherwise.
    QString note;
};

// How a value from a file shows in a note.
inline QString shown(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 6);
    return value.toString();
}

// A number from a file: a whole number or a finite decimal. Text, a switch, a list, an empty value, NaN and
// the infinities are none; `problem` then says why.
inline std::optional<double> number(const QVariant& value, QString* problem = nullptr)
{
    const auto refuse = [problem](const QString& why) -> std::optional<double> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toDouble();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return refuse(text("The value %1 is not a finite number.").arg(shown(value)));
        return number;
    }
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return refuse(text("The value is missing."));
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
        return refuse(text("A list is not a number."));
    default:
        return refuse(text("The value \"%1\" is not a number.").arg(shown(value)));
    }
}

// A whole number from a file that names something (a mode, a choice) rather than sets a value in a range;
// nothing when the value is not a number or not a whole one.
inline std::optional<int> wholeNumber(const QVariant& value, QString* problem = nullptr)
{
    const std::optional<double> given = number(value, problem);
    if (!given)
        return std::nullopt;
    if (std::trunc(*given) != *given || *given < std::numeric_limits<int>::min()
        || *given > std::numeric_limits<int>::max()) {
        if (problem)
            *problem = text("The value %1 is not a whole number.").arg(shown(value));
        return std::nullopt;
    }
    return static_cast<int>(*given);
}

// A value from a file that picks one of a control's choices (a switch position, a list index, a mode): a
// whole number, or a switch's true or false, that `offered` accepts. Anything else is refused, with why in
// `problem`, so that no choice the page cannot show is ever selected or written.
inline std::optional<int> choice(
    const QVariant& value, const std::function<bool(int)>& offered, QString* problem = nullptr)
{
    const std::optional<int> picked = value.typeId() == QMetaType::Bool
        ? std::optional<int>(value.toBool() ? 1 : 0)
        : wholeNumber(value, problem);
    if (!picked)
        return std::nullopt;
    if (!offered(*picked)) {
        if (problem)
            *problem
                = text("The value %1 is not one of the choices this processor offers.").arg(shown(value));
        return std::nullopt;
    }
    return picked;
}

// The record of that ID an import takes: the last one, as each reads a section in order; null when none.
inline TuningRecord* lastRecord(QList<TuningRecord>& records, int id)
{
    const auto found = std::find_if(records.rbegin(), records.rend(),
        [id](const TuningRecord& record) { return record.iConfigID == id; });
    return found == records.rend() ? nullptr : &*found;
}

// Refuses a record with the reason. One that is refused already keeps the reason it has, when it has one.
inline void refuse(TuningRecord& record, const QString& why)
{
    const bool explained = !record.bSupported && !record.strImportNote.isEmpty();
    record.bSupported = false;
    if (!explained)
        record.strImportNote = why;
}

// A record that is taken without a row of the import tree: it only brings the page back to what it was when
// the profile was saved, and Apply writes nothing for it.
inline void takeQuietly(TuningRecord& record)
{
    record.bSupported = true;
    record.bQuiet = true;
    record.strImportNote.clear();
}

// What another section of the profile brings for a setting, as that section's own check judged it: the
// value of the last record of that ID in the section of that ID, when both are taken; nothing when no
// section checked before this one is of that ID, or its check did not take the record.
inline std::optional<QVariant> takenElsewhere(const ImportHardwareEntry& in, qint32 sectionId, qint32 id)
{
    if (!in.pProfileSections)
        return std::nullopt;
    for (const ImportHardwareEntry& section : *in.pProfileSections) {
        if (section.iConfigID != sectionId || !section.isSupported())
            continue;
        std::optional<QVariant> taken;
        for (const TuningRecordGroup& group : section.listGroups)
            for (const TuningRecord& record : group.listRecords)
                if (record.iConfigID == id)
                    taken = record.bSupported ? std::optional<QVariant>(record.value) : std::nullopt;
        return taken;
    }
    return std::nullopt;
}

// A section is judged whole: a record that is of use only with another (a mode and the offsets it needs, a
// switch and its table) is refused when that one is, for the same reason, so that what the import tree
// ticks can be applied as it stands. A record refused already for a reason of its own keeps that one.
inline void refuseWith(TuningRecord& record, const TuningRecord& needed)
{
    if (needed.bSupported)
        return;
    refuse(record,
        needed.strImportNote.isEmpty() ? text("The value it goes with is not imported.")
                                       : needed.strImportNote);
}

// A section that nothing on this machine can take: every record is refused with the reason.
inline void refuseSection(ImportHardwareEntry& section, const QString& why)
{
    section.setSupported(false);
    for (TuningRecordGroup& group : section.listGroups)
        for (TuningRecord& record : group.listRecords)
            refuse(record, why);
}

// The last step of an import check: every record it does not take says why, so that no row of the import
// tree is left unticked without a word. `why` goes to those that have no reason of their own.
inline void explainRefusals(QList<TuningRecord>& records, const QString& why)
{
    for (TuningRecord& record : records)
        if (!record.bSupported && record.strImportNote.isEmpty())
            record.strImportNote = why;
}

// The import check of a record that picks a choice: not importable, with the reason, unless it is offered.
inline void checkChoice(TuningRecord& record, const std::function<bool(int)>& offered)
{
    if (!record.bSupported)
        return;
    QString problem;
    record.bSupported = choice(record.value, offered, &problem).has_value();
    record.strImportNote = record.bSupported ? QString() : problem;
}

// A switch's two positions, as a file may give them: true or false, 1 or 0.
inline bool onOrOff(int value)
{
    return value == 0 || value == 1;
}

// The import check of a record that sets a switch: anything but on or off is refused with the reason.
inline void checkSwitch(TuningRecord& record)
{
    checkChoice(record, onOrOff);
}

// Lists from a file hold one entry per core, CCD or cell that the hardware has; one of another length fits
// this hardware nowhere. Said at once, from the length alone, so that a list of any size costs no more
// than its reading.
inline QString lengthProblem(const QVariant& value, qsizetype expected)
{
    if (value.typeId() != QMetaType::QVariantList)
        return text("The value \"%1\" is not a list.").arg(shown(value));
    const qsizetype size = value.toList().size();
    if (size == expected)
        return {};
    return text("The list holds %1 entries; this processor has %2.").arg(size).arg(expected);
}

// The import check of a list record against the length the hardware has: not importable, with the reason,
// when the length differs.
inline void checkLength(TuningRecord& record, qsizetype expected)
{
    const QString problem = lengthProblem(record.value, expected);
    if (problem.isEmpty())
        return;
    record.bSupported = false;
    record.strImportNote = problem;
}

template <typename T> QString limitText(T limit)
{
    if constexpr (std::is_floating_point_v<T>)
        return QString::number(limit, 'g', 6);
    else
        return QString::number(limit);
}

// Places a number from a file in `range`: a value beyond it takes the nearer end, as the page's control
// would; a whole-number control takes the nearest whole number.
template <typename T> Placed<T> place(const QVariant& value, const Range<T>& range)
{
    Placed<T> out;
    if (!range.known()) {
        out.note = text("This processor offers no range for this value.");
        return out;
    }
    const std::optional<double> given = number(value, &out.note);
    if (!given)
        return out;
    // Bounded as a double first, so that no conversion below meets a value the type cannot hold.
    const double bounded
        = std::clamp(*given, static_cast<double>(range.lowest), static_cast<double>(range.highest));
    if constexpr (std::is_integral_v<T>)
        out.value = std::clamp(static_cast<T>(std::llround(bounded)), range.lowest, range.highest);
    else
        out.value = static_cast<T>(bounded);
    out.placed = true;
    out.note.clear();
    if (*given > static_cast<double>(range.highest)) {
        out.adjusted = true;
        out.note = text("Imported Value : %1 will be adjusted to Maximum Allowed limit : %2")
                       .arg(shown(value), limitText(range.highest));
    } else if (*given < static_cast<double>(range.lowest)) {
        out.adjusted = true;
        out.note = text("Imported Value : %1 will be adjusted to Minimum Allowed limit : %2")
                       .arg(shown(value), limitText(range.lowest));
    }
    return out;
}

// The import check's verdict on a record that is importable so far: a value that cannot be placed makes
// it not importable with the reason; a value that will be brought into range leaves a note saying so.
template <typename T> void check(TuningRecord& record, const Range<T>& range)
{
    if (!record.bSupported)
        return;
    const Placed<T> placed = place(record.value, range);
    record.bSupported = placed.placed;
    record.strImportNote = placed.note;
}

// Places every entry of a list, each in the range `rangeOf` gives for its index. A list is taken whole or
// not at all: nothing comes back when the value is not a list or one of its entries cannot be placed, and
// `problem` then says which and why.
template <typename T>
std::optional<QList<Placed<T>>> placeList(
    const QVariant& value, const std::function<Range<T>(int)>& rangeOf, QString* problem = nullptr)
{
    if (value.typeId() != QMetaType::QVariantList) {
        if (problem)
            *problem = text("The value \"%1\" is not a list.").arg(shown(value));
        return std::nullopt;
    }
    const QVariantList entries = value.toList();
    QList<Placed<T>> placed;
    placed.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        placed << place(entries.at(i), rangeOf(i));
        if (!placed.last().placed) {
            if (problem)
                *problem = text("Entry %1: ").arg(i + 1) + placed.last().note;
            return std::nullopt;
        }
    }
    return placed;
}

// The import check of a record whose value is a list: not importable when the list cannot be placed whole,
// else a note for every entry that will be brought into range.
template <typename T> void checkList(TuningRecord& record, const std::function<Range<T>(int)>& rangeOf)
{
    if (!record.bSupported)
        return;
    QString problem;
    const std::optional<QList<Placed<T>>> placed = placeList(record.value, rangeOf, &problem);
    if (!placed) {
        record.bSupported = false;
        record.strImportNote = problem;
        return;
    }
    QStringList notes;
    for (int i = 0; i < placed->size(); ++i)
        if (placed->at(i).adjusted)
            notes << text("Entry %1: ").arg(i + 1) + placed->at(i).note;
    record.strImportNote = notes.join(QLatin1Char('\n'));
}

// What of a section the import check let through: the records it found importable. A saved profile, an
// imported one and every other file take only these, so that nothing the import tree shows as refused is
// ever taken.
inline ImportHardwareEntry importable(const ImportHardwareEntry& checked)
{
    ImportHardwareEntry out = checked;
    for (TuningRecordGroup& group : out.listGroups)
        group.listRecords.removeIf([](const TuningRecord& record) { return !record.bSupported; });
    return out;
}

// A section of a file may give one setting many times (a hand-made file, one grown by a faulty tool). The
// check judges such a section whole rather than record by record: the setting is looked at once, from its
// first record; repeats that all agree with it leave it importable, repeats that disagree leave it refused,
// since nothing says which of them was meant. Folded before the owner's check, so that the check, the
// import tree and the import all see each setting once, and a file of any number of repeats costs no more
// than its reading.
class Repeats {
public:
    // Removes from the section every record whose setting an earlier record of it gives, in any of its record
    // groups, and remembers how often each setting came and whether its records all agree.
    static Repeats fold(HandlerConfiguration& section)
    {
        Repeats out;
        QHash<qint32, TuningRecord> first;
        for (TuningRecordGroup& group : section.listGroups) {
            QList<TuningRecord> kept;
            for (const TuningRecord& record : std::as_const(group.listRecords)) {
                const auto found = first.constFind(record.iConfigID);
                if (found == first.cend()) {
                    first.insert(record.iConfigID, record);
                    kept.append(record);
                    continue;
                }
                Entry& entry = out.m_entries[record.iConfigID];
                ++entry.extra;
                entry.disagree = entry.disagree || !sameSetting(*found, record);
            }
            if (kept.size() != group.listRecords.size())
                group.listRecords = std::move(kept);
        }
        return out;
    }

    // After the owner's check: a setting whose repeats disagree is refused with the reason; one whose repeats
    // agree keeps the check's verdict, and a note says it is taken once.
    void mark(HandlerConfiguration& section) const
    {
        if (m_entries.isEmpty())
            return;
        for (TuningRecordGroup& group : section.listGroups) {
            for (TuningRecord& record : group.listRecords) {
                const auto found = m_entries.constFind(record.iConfigID);
                if (found == m_entries.cend())
                    continue;
                const qsizetype times = found->extra + 1;
                if (found->disagree) {
                    record.bSupported = false;
                    record.strImportNote
                        = text("The file gives this value %1 times, not all alike; none is taken.")
                              .arg(times);
                } else if (record.bSupported) {
                    const QString note
                        = text("The file gives this value %1 times; it is taken once.").arg(times);
                    record.strImportNote = record.strImportNote.isEmpty()
                        ? note
                        : record.strImportNote + QLatin1Char('\n') + note;
                }
            }
        }
    }

    // For a file read without an import tree (the state files): the setting whose repeats disagree is
    // taken out of the section, so that none of them is taken. The number of settings taken out.
    qsizetype dropDisagreeing(HandlerConfiguration& section) const
    {
        // One pass over the folded section, where each setting stands once: a section of many settings, each
        // given twice and unlike, costs no more than its reading.
        qsizetype dropped = 0;
        for (TuningRecordGroup& group : section.listGroups)
            dropped += group.listRecords.removeIf([this](const TuningRecord& r) {
                const auto found = m_entries.constFind(r.iConfigID);
                return found != m_entries.cend() && found->disagree;
            });
        return dropped;
    }

private:
    static bool sameSetting(const TuningRecord& a, const TuningRecord& b)
    {
        return a.iValueKind == b.iValueKind && a.bMarked == b.bMarked && a.value == b.value;
    }

    struct Entry {
        qsizetype extra = 0;
        bool disagree = false;
    };
    // By setting.
    QHash<qint32, Entry> m_entries;
};

// The controls whose imported value was brought into range, so that the apply tree can say so: by
// component ID and the control's index among those of that ID (0 when it is the only one).
class AdjustedValues {
public:
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    template <typename T> void remember(int id, int index, const Placed<T>& placed)
    {
        if (placed.placed && placed.adjusted)
            m_entries.insert({ id, index }, Entry { static_cast<double>(placed.value), placed.note });
        else
            m_entries.remove({ id, index });
    }

    // Marks the change row of that control with the note, the way a row shows an alert, while the control
    // still holds the value the import gave it.
    void mark(CompData& row, int id, int index, const QVariant& chosen) const
    {
        const auto found = m_entries.constFind({ id, index });
        if (found == m_entries.cend() || chosen.toDouble() != found->placed)
            return;
        row.bShowAlertSymbol = true;
        row.strAlertString = row.strAlertString.isEmpty()
            ? found->note
            : row.strAlertString + QLatin1Char('\n') + found->note;
    }

private:
    struct Entry {
        double placed = 0.0;
        QString note;
    };
    QHash<std::pair<int, int>, Entry> m_entries;
};

} // namespace importedvalues
