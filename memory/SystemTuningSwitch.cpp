/*
 * Stores the changeable states of the tuning-mode choices and gathers the choices into the
 * switch's list; the state setters hand their change signal to assignProperty as a callback.
 */
#include "SystemTuningSwitch.h"

#include "PropertyAssign.h"

SystemTuningSwitchComp::SystemTuningSwitchComp(QObject* parent)
    : QObject(parent)
{
}

SystemTuningSwitchComp::~SystemTuningSwitchComp() = default;

void SystemTuningSwitchComp::setBSwitchCompVisible(const bool& c_bValue)
{
    assignProperty(m_bVisible, c_bValue, [this] { emit bSwitchCompVisibleChanged(); });
}

void SystemTuningSwitchComp::setBSwitchCompEnabled(const bool& c_bValue)
{
    assignProperty(m_bEnabled, c_bValue, [this] { emit bSwitchCompEnabledChanged(); });
}

void SystemTuningSwitchComp::setBSwitchCompSelected(const bool& c_bValue)
{
    if (!assignProperty(m_bSelected, c_bValue, [this] { emit bSwitchCompSelectedChanged(); }))
        return;
    // Deselecting stops at this test, so listeners get the index only of the entry that became
    // selected.
    if (m_bSelected)
        emit notifySwitchCompSelected(m_iIndex);
}

SystemTuningSwitchList::SystemTuningSwitchList(QObject* parent)
    : QObject(parent)
{
}

SystemTuningSwitchList::~SystemTuningSwitchList() = default;

void SystemTuningSwitchList::appendSwitch(SystemTuningSwitchComp* entry)
{
    if (!entry)
        return;
    // As QObject parent, the list deletes its entries when it is destroyed, so the destructor
    // needs no loop over m_list.
    entry->setParent(this);
    m_list.append(entry);
    emit listTuningSwitchModelChanged();
}
