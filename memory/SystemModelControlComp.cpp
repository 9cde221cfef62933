/*
 * Stores one tile's content and open state, and signals real changes.
 */
#include "SystemModelControlComp.h"

SystemModelControlComp::SystemModelControlComp(QObject* parent)
    : QObject(parent)
{
}

SystemModelControlComp::~SystemModelControlComp() = default;

void SystemModelControlComp::setBIsSystemModelControlCompExpanded(const bool& c_bValue)
{
    if (!m_bExpanderButtonVisible || m_bExpanded == c_bValue)
        return;
    // The expander flag has to be set before this state: it starts as false, and until it is true
    // a request to open the tile is dropped.
    m_bExpanded = c_bValue;
    emit bIsSystemModelControlCompExpandedChanged();
    emit notifyBSystemModelControlCompExpandedChanged(m_iIndex, m_bExpanded);
}

void SystemModelControlComp::setObjSystemModelControlComp(QObject* content)
{
    if (!content || m_content == content)
        return;
    m_content = content;
    emit objSystemModelControlCompChanged();
}
