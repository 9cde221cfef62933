/*
 * Groups settings under one name and keeps the group's visibility and expanded states. The list
 * holds plain QObjects, so lookups and visibility checks go through settings(), which narrows it
 * to the MemoryCompDetails entries. The two update methods derive the group's visibility from
 * those settings and have to be called after a setting is shown or hidden, since nothing here
 * listens for that.
 */
#include "MemoryControl.h"

#include "LabelTable.h"
#include "MemoryCompDetails.h"
#include "PropertyAssign.h"

#include <algorithm>

MemoryControl::MemoryControl(QObject* parent)
    : QObject(parent)
{
}

MemoryControl::~MemoryControl() = default;

QList<MemoryCompDetails*> MemoryControl::settings() const
{
    QList<MemoryCompDetails*> out;
    // Null entries and other types, such as a MemoryCompCoupleMode, fail the cast and are skipped;
    // the list order is kept.
    for (QObject* object : m_listMemoryControl) {
        if (auto* item = qobject_cast<MemoryCompDetails*>(object))
            out.append(item);
    }
    return out;
}

MemoryCompDetails* MemoryControl::findSetting(const int& c_iConfigID) const
{
    // With duplicate IDs the first in list order wins; callers must be ready for null when no
    // setting has the ID.
    for (MemoryCompDetails* item : settings()) {
        if (item->getIConfigID() == c_iConfigID)
            return item;
    }
    return nullptr;
}

void MemoryControl::setConfigID(const int& c_iConfigID)
{
    m_iConfigID = c_iConfigID;
    m_strMemoryControlGroupName = LabelTable::name(c_iConfigID);
}

void MemoryControl::setListMemoryControl(const QList<QObject*>& c_listValue)
{
    assignProperty(m_listMemoryControl, c_listValue, [this] { emit listMemoryControlChanged(); });
}

void MemoryControl::setBMemoryControlMetricsVisible(const bool& c_bValue)
{
    assignProperty(
        m_bMemoryControlMetricsVisible, c_bValue, [this] { emit bMemoryControlMetricsVisibleChanged(); });
}

void MemoryControl::setBMemoryControlTuningVisible(const bool& c_bValue)
{
    assignProperty(
        m_bMemoryControlTuningVisible, c_bValue, [this] { emit bMemoryControlTuningVisibleChanged(); });
}

void MemoryControl::setBIsMemoryControlMetricsExpanded(const bool& c_bValue)
{
    assignProperty(m_bIsMemoryControlMetricsExpanded, c_bValue, [this, c_bValue] {
        emit bIsMemoryControlMetricsExpandedChanged();
        // Of the three expanded states this one alone is also reported with the group's preference
        // ID.
        emit notifyMemoryControlExpandedChangedDashboard(m_iControlPreferenceID, c_bValue);
    });
}

void MemoryControl::setBIsMemoryControlTuningExpanded(const bool& c_bValue)
{
    assignProperty(
        m_bIsMemoryControlTuningExpanded, c_bValue, [this] { emit bIsMemoryControlTuningExpandedChanged(); });
}

void MemoryControl::setBIsMemoryControlProfileExpanded(const bool& c_bValue)
{
    assignProperty(m_bIsMemoryControlProfileExpanded, c_bValue,
        [this] { emit bIsMemoryControlProfileExpandedChanged(); });
}

void MemoryControl::updateMetricsVisible()
{
    const QList<MemoryCompDetails*> items = settings();
    // An empty list, or one without a visible setting, gives false and hides the group's metrics.
    setBMemoryControlMetricsVisible(
        std::any_of(items.begin(), items.end(), [](const auto* item) { return item->getBMetricsVisible(); }));
}

void MemoryControl::updateTuningVisible()
{
    const QList<MemoryCompDetails*> items = settings();
    setBMemoryControlTuningVisible(
        std::any_of(items.begin(), items.end(), [](const auto* item) { return item->getBTuningVisible(); }));
}
