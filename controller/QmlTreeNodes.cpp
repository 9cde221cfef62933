/*
 * Keeps the ticks of a hardware node and its groups consistent in both directions. Downwards,
 * setBQmlHardwareDataSelected gives every group the node's tick. Upwards, a group's change passes
 * through its node as a signal carrying the node, and whoever listens is expected to call
 * trackGroupSelection, which updates the node without touching the groups, so the two directions
 * do not chase each other.
 */
#include "QmlGroupData.h"
#include "QmlHardwareData.h"

QmlGroupData::~QmlGroupData()
{
    qDeleteAll(m_listQmlCompData);
}

void QmlGroupData::setStrQmlGroupName(const QString& c_strValue)
{
    // No signal is sent because the property is declared CONSTANT, so the name has to be set
    // before QML reads it.
    if (m_strQmlGroupName != c_strValue)
        m_strQmlGroupName = c_strValue;
}

void QmlGroupData::appendQmlCompData(QmlCompData* comp)
{
    if (comp)
        m_listQmlCompData.append(comp);
}

void QmlGroupData::setBQmlGroupDataSelected(const bool& c_bValue)
{
    if (m_bQmlGroupDataSelected == c_bValue)
        return;
    // Stored before the signals go out, so listeners that read the group back see the new tick.
    m_bQmlGroupDataSelected = c_bValue;
    emit bQmlGroupDataSelectedChanged();
    emit notifyGroupDataSelectedChanged(m_iGroupConfigID, c_bValue);
    if (m_bIsRestartGroup)
        emit notifyRestartGroupDataSelectedChanged(m_iGroupConfigID, c_bValue);
}

void QmlGroupData::selectOrDeSelectBQmlGroupData(const int& c_iGroupConfigID, const bool& c_bValue)
{
    if (c_iGroupConfigID != m_iGroupConfigID)
        setBQmlGroupDataSelected(c_bValue);
}

QmlHardwareData::~QmlHardwareData()
{
    // Each group deletes its rows in turn, so deleting a node frees the whole branch.
    qDeleteAll(m_listQmlGroupData);
}

void QmlHardwareData::setStrQmlHardwareDataName(const QString& c_strValue)
{
    if (m_strQmlHardwareDataName != c_strValue)
        m_strQmlHardwareDataName = c_strValue;
}

void QmlHardwareData::setStrQmlHardwareViewMode(const QString& c_strValue)
{
    if (m_strQmlHardwareViewMode != c_strValue)
        m_strQmlHardwareViewMode = c_strValue;
}

void QmlHardwareData::appendQmlGroupData(QmlGroupData* group)
{
    if (group)
        m_listQmlGroupData.append(group);
}

void QmlHardwareData::followGroup(QmlGroupData* group)
{
    // Call it once per group and before its first tick: a second call would add a second
    // connection and pass each change on twice.
    connect(group, &QmlGroupData::notifyGroupDataSelectedChanged, this,
        &QmlHardwareData::handleQmlGroupDataSelectedChanged);
}

QmlGroupData* QmlHardwareData::findGroup(const int& c_iGroupConfigID) const
{
    for (QmlGroupData* group : m_listQmlGroupData) {
        if (group->getIGroupConfigID() == c_iGroupConfigID)
            return group;
    }
    return nullptr;
}

void QmlHardwareData::trackGroupSelection(const int& c_iGroupConfigID, const bool& c_bValue)
{
    // With three groups ticked, unticking one leaves two IDs, so the partial mark goes up and the
    // node stays ticked. Unticking the last leaves none, which clears both.
    QList<qint32>& ids = m_listSelectedGroupIds;
    if (c_bValue && !ids.contains(c_iGroupConfigID)) {
        ids.append(c_iGroupConfigID);
        setBShowPartialHardwareSelected(ids.size() != m_listQmlGroupData.size());
    } else if (!c_bValue && ids.contains(c_iGroupConfigID)) {
        ids.removeAll(c_iGroupConfigID);
        setBShowPartialHardwareSelected(!ids.isEmpty());
    }
    if (c_bValue || ids.isEmpty())
        setBQmlHardwareDataSelectedOnly(c_bValue);
}

void QmlHardwareData::setBQmlHardwareDataSelected(const bool& c_bValue)
{
    setBQmlHardwareDataSelectedOnly(c_bValue);
    // Also when the tick did not change: a partly ticked node that is ticked again takes all its groups.
    for (QmlGroupData* group : m_listQmlGroupData)
        group->setBQmlGroupDataSelected(c_bValue);
    // Groups change one at a time, so the mark can go up on the way; it must be down once all
    // agree.
    setBShowPartialHardwareSelected(false);
}

void QmlHardwareData::setBQmlHardwareDataSelectedOnly(const bool& c_bValue)
{
    if (m_bQmlHardwareDataSelected == c_bValue)
        return;
    m_bQmlHardwareDataSelected = c_bValue;
    emit bQmlHardwareDataSelectedChanged();
}

void QmlHardwareData::setBQmlHardwareDataException(const bool& c_bValue)
{
    if (m_bQmlHardwareDataException == c_bValue)
        return;
    m_bQmlHardwareDataException = c_bValue;
    emit bQmlHardwareDataExceptionChanged();
}

void QmlHardwareData::setBShowPartialHardwareSelected(const bool& c_bValue)
{
    if (m_bShowPartialHardwareSelected == c_bValue)
        return;
    m_bShowPartialHardwareSelected = c_bValue;
    emit bShowPartialHardwareSelectedChanged();
}

void QmlHardwareData::handleQmlGroupDataSelectedChanged(const int& c_iGroupConfigID, const bool& c_bValue)
{
    emit notifyHardwareGroupSelectionChanged(this, c_iGroupConfigID, c_bValue);
}
