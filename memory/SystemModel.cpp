/*
 * Holds the state the System pages show and tells QML when it changes. Two modes are kept side by
 * side: the mode in force and the selected one. A change of the selected mode is signalled with
 * its value, and the handler acts on that signal, whether it came from a user's pick, from
 * setSystemTuningMode or from a cancelled pick.
 */
#include "SystemModel.h"

#include "PropertyAssign.h"
#include "SystemModelControlComp.h"
#include "SystemModelHandler.h"
#include "SystemTuningSwitch.h"

SystemModel::SystemModel(SystemModelHandler* handler, QObject* parent)
    : QObject(parent)
    , m_pHandler(handler)
{
}

SystemModel::~SystemModel() = default;

SystemModelControlComp* SystemModel::dashboardTile(int position) const
{
    // value() gives the nullptr default for a position outside the list, negative ones included,
    // and qobject_cast passes null on, so callers need just one null check.
    return qobject_cast<SystemModelControlComp*>(m_listDashboard.value(position, nullptr));
}

SystemModelControlComp* SystemModel::tuningControl(int position) const
{
    return qobject_cast<SystemModelControlComp*>(m_listTuning.value(position, nullptr));
}

void SystemModel::setBSystemTuningModeMetricsVisible(const bool& c_bValue)
{
    assignProperty(m_bSystemTuningModeMetricsVisible, c_bValue,
        [this] { emit bSystemTuningModeMetricsVisibleChanged(); });
}

void SystemModel::setBSystemTuningModeTuningVisible(const bool& c_bValue)
{
    assignProperty(
        m_bSystemTuningModeTuningVisible, c_bValue, [this] { emit bSystemTuningModeTuningVisibleChanged(); });
}

void SystemModel::setBIsLiveStatusSystemDashboardCompVisible(const bool& c_bValue)
{
    assignProperty(m_bIsLiveStatusSystemDashboardCompVisible, c_bValue,
        [this] { emit bIsLiveStatusSystemDashboardCompVisibleChanged(); });
}

void SystemModel::appendDashboardTile(SystemModelControlComp* tile)
{
    if (!tile)
        return;
    // As a child of the model, the tile is deleted together with it.
    tile->setParent(this);
    m_listDashboard.append(tile);
    emit listSystemControlCompDashboardChanged();
}

void SystemModel::appendTuningControl(SystemModelControlComp* control)
{
    if (!control)
        return;
    control->setParent(this);
    m_listTuning.append(control);
    emit listSystemControlCompTuningChanged();
}

void SystemModel::setSystemTuningMode(int c_iValue)
{
    if (m_iSystemTuningMode == c_iValue)
        return;
    m_iSystemTuningMode = c_iValue;
    // The new mode is stored before this call, because the call can emit the selected-mode signal
    // and a slot on it may read the mode in force. Once the handler is connected, its rule for
    // that mode runs here, before iSystemTuningModeChanged goes out.
    setISystemTuningModeSelected(c_iValue);
    emit iSystemTuningModeChanged();
}

void SystemModel::setSwitchEntryVisible(int c_iIndex, bool c_bValue)
{
    SystemModelControlComp* control = tuningControl(0);
    // Before the tuning view is built there is no first control; the null then runs through the
    // whole chain and the call does nothing.
    auto* list
        = control ? qobject_cast<SystemTuningSwitchList*>(control->getObjSystemModelControlComp()) : nullptr;
    if (SystemTuningSwitchComp* entry = list ? list->entry(c_iIndex) : nullptr)
        entry->setBSwitchCompVisible(c_bValue);
}

void SystemModel::setISystemTuningModeSelected(int c_iValue)
{
    if (m_iSystemTuningModeSelected == c_iValue)
        return;
    m_iSystemTuningModeSelected = c_iValue;
    emit iSystemTuningModeSelectedChanged(c_iValue);
}

void SystemModel::reverSystemTuningModeSelected()
{
    // Whatever the pick had set in motion is off, even where the pick equals the mode in force by now.
    if (m_pHandler)
        m_pHandler->dropPendingOcMode();
    if (m_iSystemTuningModeSelected == m_iSystemTuningMode)
        return;
    m_iSystemTuningModeSelected = m_iSystemTuningMode;
    // With mode 0 in force and 1 picked, the signal carries 0, so the handler applies the mode in
    // force to the processor and memory areas again.
    emit iSystemTuningModeSelectedChanged(m_iSystemTuningModeSelected);
}

bool SystemModel::bIsSystemControlCompIndexLiveStatus(int c_iIndex) const
{
    return c_iIndex == SystemModelControlComp::LiveStatus;
}

bool SystemModel::bIsSystemControlCompIndexSystem(int c_iIndex) const
{
    return c_iIndex == SystemModelControlComp::System;
}

bool SystemModel::bIsSystemControlCompIndexCPU(int c_iIndex) const
{
    return c_iIndex == SystemModelControlComp::Cpu;
}

bool SystemModel::bIsSystemControlCompIndexRAM(int c_iIndex) const
{
    return c_iIndex == SystemModelControlComp::Ram;
}
