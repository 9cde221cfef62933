/*
 * Adds a mode to the switch and its two flag lists together, so one index fits all three.
 */
#include "OcModeSwitchListModel.h"

OcModeSwitchListModel::OcModeSwitchListModel(QObject* parent)
    : SwitchListModel(parent)
{
}

void OcModeSwitchListModel::appendMode(const SwitchEntry& entry, bool tuningSupported, bool biosImplemented)
{
    appendSwitch(entry);
    m_listBSwitchCompTuningSupported.append(tuningSupported);
    m_listBSwitchCompBIOSImpl.append(biosImplemented);
}
