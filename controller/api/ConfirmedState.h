#pragma once

#include <QList>
#include <QMap>
#include <QVariant>

#include <algorithm>

// What the confirmed applies leave of one tuning area: the value each of its settings holds in force, and
// the value an apply or a reset left for the next restart. Each area keeps the settings its state files carry
// in one of these, and only these change it: a write that succeeded, or that was left for the restart; a
// reset; the restart (the program starts afresh, reads what is in force and re-applies its to-do file); the
// resume. A discard takes back the page's edits only, a refresh only reads, and a write that failed leaves
// the value it was to replace: none of them touches it. The to-do file is written from what it holds after
// the restart, the resume file from what it holds in force, so neither depends on when the page was last
// read or on which apply came last.
//
// A setting is named by a key of the area's choice: a component ID, with a CCD, core or rail where there are
// several (key()). A value that is not valid stands for none: the setting holds nothing the files carry.
class ConfirmedState {
public:
    // The key of one of several settings of a kind, and the ID and index it was made of.
    static constexpr int key(int id, int index) { return id * kIndexes + index; }
    static constexpr int idOf(int key) { return key / kIndexes; }
    static constexpr int indexOf(int key) { return key % kIndexes; }

    // The setting holds this value now: it was read in force, or written at once. What waited for the
    // restart gives way to it.
    void took(int key, const QVariant& value)
    {
        m_inForce.insert(key, value);
        m_afterRestart.remove(key);
    }
    // The setting was read in force, but no write of it succeeded: what waits for the restart stays.
    void reads(int key, const QVariant& value) { m_inForce.insert(key, value); }
    // A confirmed apply or a reset left this value for the next restart; the value in force stays.
    void waits(int key, const QVariant& value) { m_afterRestart.insert(key, value); }
    // The write took effect at once (took) or waits for the restart.
    void wrote(int key, const QVariant& value, bool waitsForRestart)
    {
        if (waitsForRestart)
            waits(key, value);
        else
            took(key, value);
    }

    QVariant inForce(int key) const { return m_inForce.value(key); }
    // After the next restart: what waits for it, else what is in force.
    QVariant afterRestart(int key) const
    {
        const auto waiting = m_afterRestart.constFind(key);
        return waiting != m_afterRestart.cend() ? *waiting : m_inForce.value(key);
    }
    // The resume file's value (`inForce`) or the to-do file's.
    QVariant at(int key, bool inForceNow) const { return inForceNow ? inForce(key) : afterRestart(key); }
    bool waitsForRestart(int key) const { return m_afterRestart.contains(key); }
    bool anyWaits() const { return !m_afterRestart.isEmpty(); }
    // Whether the setting has a value in force or after the restart.
    bool holds(int key) const { return m_inForce.contains(key) || m_afterRestart.contains(key); }
    // Every setting that has one, in the order of their keys.
    QList<int> keys() const
    {
        QList<int> all = m_inForce.keys();
        for (auto waiting = m_afterRestart.cbegin(); waiting != m_afterRestart.cend(); ++waiting)
            if (!m_inForce.contains(waiting.key()))
                all.append(waiting.key());
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    static constexpr int kIndexes = 1024;

    QMap<int, QVariant> m_inForce;
    QMap<int, QVariant> m_afterRestart;
};
