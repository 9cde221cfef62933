#include "LiveStatusModelNode.h"

#include "LabelTable.h"
#include "ModelValue.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

LiveStatusModelNode::LiveStatusModelNode(QObject* parent)
    : QObject(parent)
{
    updateShown();
}

QString LiveStatusModelNode::numberText(double value, int decimals, const QLocale& locale)
{
    decimals = std::clamp(decimals, 0, 9);
    const double scale = std::pow(10.0, decimals);
    if (!std::isfinite(value) || std::abs(value) * scale >= 9e18)
        return locale.toString(value, 'f', decimals);
    // Rounded to `decimals` places as a whole number of the last place, whose trailing zeros are the places
    // not shown.
    long long units = std::llround(value * scale);
    int places = decimals;
    while (places > 0 && units % 10 == 0) {
        units /= 10;
        --places;
    }
    return locale.toString(double(units) / std::pow(10.0, places), 'f', places);
}

double LiveStatusModelNode::fraction(double value, double minimum, double maximum)
{
    if (maximum == minimum)
        return 0.0;
    double share = 0.0;
    if (value > maximum)
        share = 1.0;
    else if (value < minimum)
        share = maximum != 0.0 ? value / maximum : 0.0;
    else
        share = (value - minimum) / (maximum - minimum);
    if (!std::isfinite(share))
        return 0.0;
    return std::clamp(share, 0.0, 1.0);
}

void LiveStatusModelNode::updateShown()
{
    const QLocale locale;
    const double value = m_varShown.isValid() ? m_varShown.toDouble() : m_dCurrent;
    const QString valueText
        = value == kNoReading ? tr("N/A") : numberText(value, m_iPrecision, locale);
    if (modelvalue::change(m_strValueText, valueText))
        emit strLiveStatusCompValueTextChanged();
    QString unitText = m_strValueUnit;
    if (m_iLimit != 0)
        unitText += QLatin1Char(' ') + numberText(m_iLimit, 0, locale) + QLatin1Char(' ') + m_strLimitUnit;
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
    if (!modelvalue::change(m_varShown, shown))
        return;
    emit varLiveStatusCompShownValChanged();
    updateShown();
}
