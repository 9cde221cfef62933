#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// A component ID names one value or control that the program shows, tunes, stores or records.
using ComponentId = qint32;

// The visible words of one component ID. Texts a row does not use are empty.
struct LabelEntry {
    QString name;
    QString description; // shown as the tooltip
    QString unit; // the short unit beside a value ("MHz", "V", "% of", ...)
    // A second unit text: the limit's unit for "% of" gauges, the long form of the unit for memory rows.
    QString suffix;
};

// The read-only table of labels, keyed by component ID. It holds the source texts, because it is built
// before the translation catalogue is installed; every accessor but find() translates at lookup time.
class LabelTable {
public:
    // The row of the ID, or the fallback when the table has no row for it; both untranslated.
    static LabelEntry find(const ComponentId& id, const LabelEntry& fallback = {});

    // The row's texts, translated; empty when the ID has no row.
    static QString name(const ComponentId& id);
    static QString description(const ComponentId& id);
    static QString unit(const ComponentId& id);
    static QString suffix(const ComponentId& id);

    // Every component ID that has a row, ascending.
    static QList<ComponentId> ids();

    // The translation context the texts are looked up in.
    static constexpr const char* translationContext = "QObject";
};

// Column names of the curve shaper grid (the names of rows 4103-4107, in that order) and its value rows.
// They hold the source texts; their users show them as they are.
extern const QStringList listStrFrequencyBuckets;
extern const QStringList listStrTemperatureLevels;
