/*
 * Keeps two independent states of a coupling switch: the one in force, surfaced as ON or OFF text,
 * and the one chosen for tuning, whose changes are also announced with the new value.
 */
#include "MemoryCompCoupleMode.h"

#include "LabelTable.h"
#include "PropertyAssign.h"

MemoryCompCoupleMode::MemoryCompCoupleMode(QObject* parent)
    : QObject(parent)
{
}

MemoryCompCoupleMode::~MemoryCompCoupleMode() = default;

QString MemoryCompCoupleMode::getStrCoupleModeMetricsValue() const
{
    return m_bCoupleModeMetricsValue ? tr("ON") : tr("OFF");
}

void MemoryCompCoupleMode::setConfigID(const int& c_iConfigID)
{
    m_iConfigID = c_iConfigID;
    m_strCoupleModeDisplayName = LabelTable::name(c_iConfigID);
    m_strTooltip = LabelTable::description(c_iConfigID);
}

void MemoryCompCoupleMode::setBCoupleModeMetricsValue(const bool& c_bValue)
{
    // The text is built from this flag on each read, so the text's signal is the one to emit here.
    assignProperty(m_bCoupleModeMetricsValue, c_bValue, [this] { emit strCoupleModeMetricsValueChanged(); });
}

void MemoryCompCoupleMode::setBCoupleModeTuningValue(const bool& c_bValue)
{
    // Writing the value it already has emits nothing, so a listener that writes the same value
    // back starts no second round.
    assignProperty(m_bCoupleModeTuningValue, c_bValue, [this, c_bValue] {
        emit bCoupleModeTuningValueChanged();
        emit notifyCoupleModeValueChanged(c_bValue);
    });
}

void MemoryCompCoupleMode::setBTuningVisible(const bool& c_bValue)
{
    assignProperty(m_bTuningVisible, c_bValue, [this] { emit bTuningVisibleChanged(); });
}

void MemoryCompCoupleMode::setBMetricsVisible(const bool& c_bValue)
{
    assignProperty(m_bMetricsVisible, c_bValue, [this] { emit bMetricsVisibleChanged(); });
}
