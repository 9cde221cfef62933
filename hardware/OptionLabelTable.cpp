/*
 * Holds two lookups keyed by integers: option values to display texts, and component IDs to
 * library indexes. Texts are translated and formatted while the table is built, so a later change
 * of language or locale does not reach them, and the reverse search compares against these
 * finished texts. A lookup in the option table clears the status on a hit and leaves it as it was
 * on a miss, so the caller sets a non-zero status first. The component map reports a miss through
 * its return value instead.
 */
#include "OptionLabelTable.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {
QString numberLabel(double value)
{
    const QLocale locale;
    // Whole numbers go through the integer format because 'g' with six digits would show 1200000
    // in exponent form. Others are rounded to six significant digits.
    if (value == std::trunc(value))
        return locale.toString(static_cast<qlonglong>(value));
    return locale.toString(value, 'g', 6);
}
} // namespace

OptionLabelTable::OptionLabelTable(std::initializer_list<std::pair<int, Label>> entries)
{
    // emplace keeps the first label when a key is listed twice. Words are looked up in the
    // translation context "TQ2SDKInterface", so that string has to match the one in the
    // translation files; without a translation the word itself is the label.
    for (const auto& [key, label] : entries) {
        if (const auto* word = std::get_if<const char*>(&label))
            m_labels.emplace(key, QCoreApplication::translate("TQ2SDKInterface", *word));
        else
            m_labels.emplace(key, numberLabel(std::get<double>(label)));
    }
}

QString OptionLabelTable::invalidIndexText()
{
    return QStringLiteral("Invalid Index");
}

QString OptionLabelTable::label(int key, int& status) const
{
    const auto it = m_labels.find(key);
    if (it == m_labels.end())
        return invalidIndexText();
    status = 0;
    return it->second;
}

int OptionLabelTable::key(const QString& text, int& status) const
{
    // A linear walk in ascending key order: if keys 3 and 5 carry the same text, 3 is returned, so
    // a round trip through label() and key() can end at a different key.
    for (const auto& [key, label] : m_labels) {
        if (label == text) {
            status = 0;
            return key;
        }
    }
    return -1;
}

ComponentIndexMap::ComponentIndexMap()
{
    // The mapping cannot be inverted: 3010 and 3012 both lead to 52, and 5011 to 5013 all lead to
    // 84.
    static constexpr int pairs[][2] = {
        { 3003, 81 },
        { 3009, 53 },
        { 3010, 52 },
        { 3011, 51 },
        { 3012, 52 },
        { 3013, 58 },
        { 3014, 51 },
        { 3015, 57 },
        { 3017, 65 },
        { 3018, 66 },
        { 3019, 54 },
        { 3020, 68 },
        { 4002, 63 },
        { 4102, 111 },
        { 5007, 83 },
        { 5011, 84 },
        { 5012, 84 },
        { 5013, 84 },
        { 6005, 85 },
        { 6006, 86 },
        { 6007, 64 },
        { 7002, 11 },
        { 7003, 13 },
        { 7004, 55 },
        { 7005, 82 },
        { 7006, 67 },
        { 7007, 87 },
        { 7008, 67 },
        { 8005, 88 },
        { 8014, 2 },
        { 8015, 60 },
        { 8016, 77 },
        { 8020, 0 },
        { 8021, 80 },
        { 8022, 75 },
        { 8023, 110 },
        { 8024, 79 },
        { 8025, 1 },
        { 8026, 62 },
        { 8027, 48 },
        { 8028, 49 },
        { 8029, 59 },
        { 8030, 49 },
        { 8032, 59 },
        { 8034, 50 },
        { 8036, 3 },
        { 8037, 7 },
        { 8038, 4 },
        { 8039, 5 },
        { 8040, 9 },
        { 8041, 6 },
        { 8042, 10 },
        { 8043, 14 },
        { 8044, 15 },
        { 8045, 16 },
        { 8046, 17 },
        { 8047, 18 },
        { 8048, 19 },
        { 8049, 20 },
        { 8050, 21 },
        { 8051, 22 },
        { 8052, 23 },
        { 8053, 24 },
        { 8054, 25 },
        { 8055, 26 },
        { 8056, 27 },
        { 8057, 28 },
        { 8058, 29 },
        { 8059, 30 },
        { 8060, 31 },
        { 8061, 32 },
        { 8062, 33 },
        { 8063, 34 },
        { 8064, 69 },
        { 8065, 70 },
        { 8066, 35 },
        { 8068, 36 },
        { 8069, 37 },
        { 8070, 74 },
        { 8071, 97 },
        { 8072, 98 },
        { 8073, 101 },
        { 8074, 78 },
        { 8075, 108 },
        { 8076, 109 },
        { 8077, 8 },
        { 8078, 91 },
        { 8079, 92 },
        { 8080, 93 },
        { 8081, 94 },
        { 8082, 95 },
        { 8083, 96 },
        { 8085, 38 },
        { 8086, 39 },
        { 8087, 71 },
        { 8088, 72 },
        { 8089, 73 },
        { 8090, 40 },
        { 8092, 41 },
        { 8093, 47 },
        { 8094, 42 },
        { 8096, 43 },
        { 8097, 44 },
        { 8098, 45 },
        { 8099, 46 },
        { 8100, 99 },
        { 8101, 100 },
        { 8103, 105 },
        { 8104, 106 },
        { 8105, 107 },
        { 8106, 104 },
    };
    for (const auto& pair : pairs)
        m_index.emplace(pair[0], pair[1]); // a repeated ID keeps its first index
}

int ComponentIndexMap::indexOf(int componentId) const
{
    const auto it = m_index.find(componentId);
    // Compare with -1, not with 0: index 0 is a real entry, that of 8020.
    return it == m_index.end() ? -1 : it->second;
}
