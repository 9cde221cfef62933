#include "SwitchListModel.h"

SwitchListModel::SwitchListModel(QObject* parent)
    : QObject(parent)
{
}

SwitchListModel::~SwitchListModel() = default;

void SwitchListModel::appendSwitch(const SwitchEntry& entry)
{
    m_listISwitchCompIndex.append(entry.iCompIndex);
    m_listStrSwitchCompName.append(entry.strName);
    m_listStrSwitchToolTip.append(entry.strToolTip);
    m_listBSwitchVisible.append(entry.bVisible);
    m_listBSwitchEnabled.append(entry.bEnabled);
}

void SwitchListModel::appendSwitch(
    qint32 compIndex, const QString& name, const QString& toolTip, bool visible, bool enabled)
{
    appendSwitch(SwitchEntry { compIndex, name, toolTip, visible, enabled });
}

void SwitchListModel::setISelectedIndex(int index)
{
    if (index == m_iSelectedIndex)
        return;
    m_iSelectedIndex = index;
    // An index outside the list selects component 0, which the comp-index rule then turns back into
    // "no position" unless 0 happens to be an ID of the list.
    const bool valid = index >= 0 && index < m_listISwitchCompIndex.size();
    setISelectedCompIndex(valid ? m_listISwitchCompIndex.at(index) : 0);
    emit iSelectedIndexChanged();
}

void SwitchListModel::setISelectedCompIndex(int compIndex)
{
    if (compIndex == m_iSelectedCompIndex)
        return;
    m_iSelectedCompIndex = compIndex;
    const int index = static_cast<int>(m_listISwitchCompIndex.indexOf(compIndex));
    if (index == m_iSelectedIndex) {
        emit iSelectedCompIndexChanged();
        return;
    }
    m_iSelectedIndex = index;
    // For a found ID this writes the value just stored and changes nothing; for an unknown one it
    // makes the ID 0, so index and ID never disagree.
    setISelectedCompIndex(index >= 0 ? m_listISwitchCompIndex.at(index) : 0);
    emit iSelectedIndexChanged();
    emit iSelectedCompIndexChanged();
}

void SwitchListModel::setSwitchVisible(int index, bool visible)
{
    if (index < 0 || index >= m_listBSwitchVisible.size())
        return;
    m_listBSwitchVisible[index] = visible;
    emit listBSwitchVisibleChanged();
}

void SwitchListModel::setSwitchEnabled(int index, bool enabled)
{
    if (index < 0 || index >= m_listBSwitchEnabled.size())
        return;
    m_listBSwitchEnabled[index] = enabled;
    emit listBSwitchEnabledChanged();
}
