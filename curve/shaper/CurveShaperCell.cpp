/*
 * Holds the value side of a grid cell: both setters store and signal a real change alone, so a QML
 * binding that writes back the value it was just told about ends there instead of looping.
 */
#include "CurveShaperCell.h"

CurveShaperCell::CurveShaperCell(QObject* parent)
    : QObject(parent)
{
}

CurveShaperCell::CurveShaperCell(const CurveShaperCell& other, QObject* parent)
    : QObject(parent)
    , m_iOffsetMetrics(other.m_iOffsetMetrics)
    , m_iOffsetTuning(other.m_iOffsetTuning)
    , m_iCellType(other.m_iCellType)
    , m_strLabel(other.m_strLabel)
    , m_iMin(other.m_iMin)
    , m_iMax(other.m_iMax)
    , m_iStep(other.m_iStep)
{
}

void CurveShaperCell::setIOffsetMetrics(const int& c_iValue)
{
    if (m_iOffsetMetrics == c_iValue)
        return;
    m_iOffsetMetrics = c_iValue;
    emit iOffsetMetricsChanged();
}

void CurveShaperCell::setIOffsetTuning(const int& c_iValue)
{
    if (m_iOffsetTuning == c_iValue)
        return;
    m_iOffsetTuning = c_iValue;
    emit iOffsetTuningChanged();
}
