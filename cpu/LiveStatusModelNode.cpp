#include "LiveStatusModelNode.h"

#include "LabelTable.h"
#include "ModelValue.h"

LiveStatusModelNode::LiveStatusModelNode(QObject* parent)
    : QObject(parent)
{
}

void LiveStatusModelNode::setComponentId(qint32 id)
{
    m_iComponentId = id;
    setStrLiveStatusCompName(LabelTable::name(id));
    setStrLiveStatusCompValueUnit(LabelTable::unit(id));
    setStrLiveStatusCompLimitUnit(LabelTable::suffix(id));
    setStrLiveStatusCompTooltip(LabelTable::description(id));
}

void LiveStatusModelNode::setStrLiveStatusCompName(const QString& value)
{
    if (modelvalue::change(m_strName, value))
        emit strLiveStatusCompNameChanged();
}

void LiveStatusModelNode::setDLiveStatusCompMinimumVal(double value)
{
    if (modelvalue::change(m_dMinimum, value))
        emit dLiveStatusCompMinimumValChanged();
}

void LiveStatusModelNode::setDLiveStatusCompMaximumVal(double value)
{
    if (modelvalue::change(m_dMaximum, value))
        emit dLiveStatusCompMaximumValChanged();
}

void LiveStatusModelNode::setDLiveStatusCompCurrentVal(double value)
{
    if (modelvalue::change(m_dCurrent, value))
        emit dLiveStatusCompCurrentValChanged();
}

void LiveStatusModelNode::setILiveStatusCompCurrentLimitVal(qint32 value)
{
    if (modelvalue::change(m_iLimit, value))
        emit iLiveStatusCompCurrentLimitValChanged();
}

void LiveStatusModelNode::setBLiveStatusSystemCompVisible(bool value)
{
    if (!modelvalue::change(m_bSystemVisible, value))
        return;
    emit bLiveStatusSystemCompVisibleChanged();
    emit notifySystemLiveStatusVisbility(m_iComponentId, value);
}

void LiveStatusModelNode::setBLiveStatusCPUCompVisible(bool value)
{
    if (!modelvalue::change(m_bCpuVisible, value))
        return;
    emit bLiveStatusCPUCompVisibleChanged();
    emit notifyCPULiveStatusVisbility(m_iComponentId, value);
}

void LiveStatusModelNode::setStrLiveStatusCompValueUnit(const QString& value)
{
    if (modelvalue::change(m_strValueUnit, value))
        emit strLiveStatusCompValueUnitChanged();
}

void LiveStatusModelNode::setStrLiveStatusCompLimitUnit(const QString& value)
{
    if (modelvalue::change(m_strLimitUnit, value))
        emit strLiveStatusCompLimitUnitChanged();
}

void LiveStatusModelNode::setILiveStatusCompPrecision(int value)
{
    if (modelvalue::change(m_iPrecision, value))
        emit iLiveStatusCompPrecisionChanged();
}

void LiveStatusModelNode::setStrLiveStatusCompColor(const QString& value)
{
    if (modelvalue::change(m_strColor, value))
        emit strLiveStatusCompColorChanged();
}

void LiveStatusModelNode::setStrLiveStatusCompTooltip(const QString& value)
{
    if (modelvalue::change(m_strTooltip, value))
        emit strLiveStatusCompTooltipChanged();
}

void LiveStatusModelNode::setBLiveStatusCompTooltipMinMaxVisible(bool value)
{
    if (modelvalue::change(m_bTooltipMinMaxVisible, value))
        emit bLiveStatusCompTooltipMinMaxVisibleChanged();
}
