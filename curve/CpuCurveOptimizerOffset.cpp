/*
 * Holds one offset's value in force and chosen value for the page. Each setter drops a write equal
 * to the stored value, which keeps a bound field from looping, and emits only after storing. A new
 * chosen value also emits compValChanged with the object itself, so a listener knows which offset
 * moved.
 */
#include "CpuCurveOptimizerOffset.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

CpuCurveOptimizerOffset::CpuCurveOptimizerOffset(QObject* parent)
    : QObject(parent)
{
}

CpuCurveOptimizerOffset::CpuCurveOptimizerOffset(const QString& name, int index, QObject* parent)
    : QObject(parent)
    , m_strName(name)
    , m_iIndex(index)
{
}

CpuCurveOptimizerOffset::CpuCurveOptimizerOffset(const CpuCurveOptimizerOffset& other)
    : QObject(nullptr)
    , m_strName(other.m_strName)
    , m_iIndex(other.m_iIndex)
    , m_iValMetrics(other.m_iValMetrics)
    , m_iValTuning(other.m_iValTuning)
    , m_bVisible(other.m_bVisible)
    , m_bChanged(other.m_bChanged)
    , m_bChangedForApply(other.m_bChangedForApply)
{
}

CpuCurveOptimizerOffset::~CpuCurveOptimizerOffset() = default;

void CpuCurveOptimizerOffset::setICpuCoOffsetValMetrics(int value)
{
    if (m_iValMetrics == value)
        return;
    m_iValMetrics = value;
    emit iCpuCoOffsetValMetricsChanged();
}

void CpuCurveOptimizerOffset::setICpuCoOffsetValTuning(int value)
{
    // Compares before clamping: 5 over a stored 0 goes on, stores 0 and still emits.
    if (m_iValTuning == value)
        return;
    m_iValTuning = std::min(value, 0);
    emit iCpuCoOffsetValTuningChanged();
    emit compValChanged(this);
}

void CpuCurveOptimizerOffset::setBCpuCoOffsetVisible(bool visible)
{
    if (m_bVisible == visible)
        return;
    m_bVisible = visible;
    emit bCpuCoOffsetVisibleChanged();
}

int CpuCurveOptimizerOffset::effectiveValue(int tuningValue, int differenceOffset)
{
    // In 64 bits: a value read from a profile may be any int, and its magnitude must not overflow.
    const long long magnitude = std::llabs(static_cast<long long>(tuningValue)) - differenceOffset;
    // With a difference of 10, -30 becomes -20 and -5 becomes 0. The upper bound keeps the
    // magnitude of the lowest int, 2147483648, within the cast.
    return -static_cast<int>(
        std::clamp(magnitude, 0LL, static_cast<long long>(std::numeric_limits<int>::max())));
}
