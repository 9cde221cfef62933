/*
 * Turns a gauge's raw numbers into what its page displays: a value text, a unit text and a dial
 * share. Setters for anything these depend on store the new input, emit its signal and then call
 * updateShown(), which recomputes all three and signals those that differ. A listener on the
 * input's own signal therefore still reads the old texts and share. Name, colour, tooltip and
 * visibility bypass that step. Visibility notices carry the component ID, so setComponentId() has
 * to come before the first visibility change, or they go out with 0.
 */
#include "LiveStatusModelNode.h"

#include "LabelTable.h"
#include "ModelValue.h"
#include "NumberText.h"

#include <algorithm>
#include <cmath>

LiveStatusModelNode::LiveStatusModelNode(QObject* parent)
    : QObject(parent)
{
    // A first reading of 0 equals the initial value, so its setter returns early; without this
    // call the value text would stay empty.
    updateShown();
}

double LiveStatusModelNode::fraction(double value, double minimum, double maximum)
{
    // Also keeps the division by the range's width below from dividing by zero.
    if (maximum == minimum)
        return 0.0;
    double share = 0.0;
    // With a range of 20 to 100, 40 gives 20 / 80 = 0.25, while 10 lies under the minimum and
    // gives 10 / 100 = 0.1. The zero test covers a minimum set before its maximum, when the
    // maximum is still 0.
    if (value > maximum)
        share = 1.0;
    else if (value < minimum)
        share = maximum != 0.0 ? value / maximum : 0.0;
    else
        share = (value - minimum) / (maximum - minimum);
    // Must precede the clamp, which would let NaN through; a NaN value fails both comparisons
    // above and ends up here.
    if (!std::isfinite(share))
        return 0.0;
    // A negative value under the minimum gives a negative share, which becomes 0.
    return std::clamp(share, 0.0, 1.0);
}

void LiveStatusModelNode::updateShown()
{
    // A page's substitute value replaces the reading in both the text and the share.
    const double value = m_varShown.isValid() ? m_varShown.toDouble() : m_dCurrent;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // Three places with a precision of 2 show two.
    const QString valueText = value == kNoReading
        ? tr("N/A")
        : NumberText::fixed(value, std::clamp(m_iShownPlaces, 0, std::max(m_iPrecision, 0)));
    if (modelvalue::change(m_strValueText, valueText))
        emit strLiveStatusCompValueTextChanged();
    QString unitText = m_strValueUnit;
    // With the units "% of" and "W", a limit of 142 reads "% of 142 W"; a limit of 0 leaves the
    // value unit alone.
    if (m_iLimit != 0)
        unitText += QLatin1Char(' ') + NumberText::fixed(m_iLimit, 0) + QLatin1Char(' ') + m_strLimitUnit;
    if (modelvalue::change(m_strUnitText, unitText))
        emit strLiveStatusCompUnitTextChanged();
    if (modelvalue::change(m_dRatio, fraction(value, m_dMinimum, m_dMaximum)))
        emit dLiveStatusCompRatioChanged();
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
    if (!modelvalue::change(m_dMinimum, value))
        return;
    emit dLiveStatusCompMinimumValChanged();
    updateShown();
}

void LiveStatusModelNode::setDLiveStatusCompMaximumVal(double value)
{
    if (!modelvalue::change(m_dMaximum, value))
        return;
    emit dLiveStatusCompMaximumValChanged();
    updateShown();
}

void LiveStatusModelNode::setDLiveStatusCompCurrentVal(double value)
{
    if (!modelvalue::change(m_dCurrent, value))
        return;
    emit dLiveStatusCompCurrentValChanged();
    // While a substitute value is set, this leaves the texts and the share as they are.
    updateShown();
}

void LiveStatusModelNode::setILiveStatusCompCurrentLimitVal(qint32 value)
{
    if (!modelvalue::change(m_iLimit, value))
        return;
    emit iLiveStatusCompCurrentLimitValChanged();
    updateShown();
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
    if (!modelvalue::change(m_strValueUnit, value))
        return;
    emit strLiveStatusCompValueUnitChanged();
    updateShown();
}

void LiveStatusModelNode::setStrLiveStatusCompLimitUnit(const QString& value)
{
    if (!modelvalue::change(m_strLimitUnit, value))
        return;
    emit strLiveStatusCompLimitUnitChanged();
    updateShown();
}

void LiveStatusModelNode::setILiveStatusCompPrecision(int value)
{
    if (!modelvalue::change(m_iPrecision, value))
        return;
    emit iLiveStatusCompPrecisionChanged();
    updateShown();
}

void LiveStatusModelNode::setShownPlaces(int places)
{
    // Stored unclamped, so places and precision can be set in either order.
    if (modelvalue::change(m_iShownPlaces, places))
        updateShown();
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

void LiveStatusModelNode::setVarLiveStatusCompShownVal(const QVariant& value)
{
    // Undefined and null from QML both mean the gauge's own value.
    const QVariant shown = value.isValid() && !value.isNull() ? QVariant(value.toDouble()) : QVariant();
    // Both sides are either invalid or hold a double, so an integer 5 from QML matches a stored
    // 5.0. Text that is no number has become 0.
    if (!modelvalue::change(m_varShown, shown))
        return;
    emit varLiveStatusCompShownValChanged();
    updateShown();
}
