#pragma once

#include <QString>

#include <initializer_list>
#include <map>
#include <utility>
#include <variant>

// Maps a raw register value to the text a page shows for it.
class OptionLabelTable {
public:
    // A label is either a word (translated once, when the table is built) or a number (formatted with
    // the default locale: 48.0 shows as "48", 34.3 as "34.3").
    using Label = std::variant<const char*, double>;

    OptionLabelTable() = default;
    OptionLabelTable(std::initializer_list<std::pair<int, Label>> entries);

    // The label for `key`; sets `status` to 0 when found, otherwise returns "Invalid Index" and leaves
    // `status` alone.
    QString label(int key, int& status) const;
    // The first key (in key order) whose label equals `text` exactly; sets `status` to 0 when found,
    // otherwise returns -1 and leaves `status` alone.
    int key(const QString& text, int& status) const;

    bool contains(int key) const { return m_labels.count(key) != 0; }
    std::size_t size() const { return m_labels.size(); }

    static QString invalidIndexText();

private:
    std::map<int, QString> m_labels;
};

// Component ID -> the library's component index. Several IDs share one index.
class ComponentIndexMap {
public:
    ComponentIndexMap();
    // The library index of `componentId`, or -1 when the ID has none.
    int indexOf(int componentId) const;
    bool contains(int componentId) const { return m_index.count(componentId) != 0; }
    std::size_t size() const { return m_index.size(); }

private:
    std::map<int, int> m_index;
};
