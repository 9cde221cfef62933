/*
 * Keeps the gauge list and three page-wide flags, and signals only when a flag changes. The two
 * update slots recompute "is any gauge shown" from the gauges themselves, while the expanded flag
 * is set directly and handed to the handler for saving.
 */
#include "LiveStatusModel.h"

#include "LiveStatusModelHandler.h"
#include "LiveStatusModelNode.h"
#include "ModelValue.h"

#include <algorithm>

LiveStatusModel::LiveStatusModel(LiveStatusModelHandler* handler, QObject* parent)
    : QObject(parent)
    , m_handler(handler)
{
}

void LiveStatusModel::setBIsLiveStatusControlCPUMetricsExpanded(bool value)
{
    if (!modelvalue::change(m_bCpuExpanded, value))
        return;
    emit bIsLiveStatusControlCPUMetricsExpandedChanged();
    if (m_handler)
        m_handler->saveCpuPanelExpanded(value);
}

void LiveStatusModel::toggleAllLiveStatusSystemComponentVisiblity(bool c_bValue)
{
    // as_const keeps the loop from detaching the list, which shares its data with copies given out
    // by the getter.
    for (LiveStatusModelNode* node : std::as_const(m_nodes))
        node->setBLiveStatusSystemCompVisible(c_bValue);
}

void LiveStatusModel::toggleAllLiveStatusCPUComponentVisiblity(bool c_bValue)
{
    for (LiveStatusModelNode* node : std::as_const(m_nodes))
        node->setBLiveStatusCPUCompVisible(c_bValue);
}

void LiveStatusModel::updateLiveStatusCompSystemDashboardVisibleChanged()
{
    // With no gauges any_of gives false, so an empty list counts as nothing shown.
    const bool any = std::any_of(m_nodes.cbegin(), m_nodes.cend(),
        [](const LiveStatusModelNode* node) { return node->getBLiveStatusSystemCompVisible(); });
    if (!modelvalue::change(m_bSystemVisible, any))
        return;
    emit bIsLiveStatusSystemDashboardCompVisibleChanged();
    emit bIsLiveStatusSystemDashboardCompVisibleChanged(any);
}

void LiveStatusModel::updateLiveStatusCompVisibleChanged()
{
    const bool any = std::any_of(m_nodes.cbegin(), m_nodes.cend(),
        [](const LiveStatusModelNode* node) { return node->getBLiveStatusCPUCompVisible(); });
    if (modelvalue::change(m_bCpuVisible, any))
        emit bIsLiveStatusCpuMetricsCompVisibleChanged();
}
