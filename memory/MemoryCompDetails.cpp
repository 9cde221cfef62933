/*
 * Keeps one memory setting's state and signals its changes. A tuning write goes to the stored
 * value and is also checked against the loaded profile's value, which decides whether the setting
 * stops following the profile and so what a read returns. Values in force take a separate path:
 * the raw value is kept and a text in the locale's form is derived from it. The support flags must
 * be set before the tuning visibility and manual setters, which otherwise drop the call.
 */
#include "MemoryCompDetails.h"

#include "LabelTable.h"
#include "MemoryIds.h"
#include "PropertyAssign.h"
#include "SystemUtils.h"

#include <QLocale>

namespace {

bool isDecimal(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::Float;
}

bool isWholeNumber(const QVariant& value)
{
    // Other types, bool among them, end up with QVariant's own text, so true shows as "true" and
    // not as 1.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

MemoryCompDetails::MemoryCompDetails(QObject* parent)
    : QObject(parent)
{
}

MemoryCompDetails::~MemoryCompDetails() = default;

QVariant MemoryCompDetails::getVarTuningVal() const
{
    return isFollowingProfile() ? m_varXprfProfileVal : m_varTuningVal;
}

// The name and tooltip are CONSTANT properties and change without a signal, so the ID has to be
// set before QML reads them; the units do notify.
void MemoryCompDetails::setConfigID(const int& c_iConfigID)
{
    m_iConfigID = c_iConfigID;
    // Two processor families call the SOC rail by its plain name.
    if (c_iConfigID == memid::kSocVoltage && (bProcessorFamilyA || bProcessorFamilyB)) {
        m_strDisplayName = tr("SOC Voltage");
        m_strTooltip = m_strDisplayName;
    } else {
        m_strDisplayName = LabelTable::name(c_iConfigID);
        m_strTooltip = LabelTable::description(c_iConfigID);
    }
    setStrUnitsTuning(LabelTable::unit(c_iConfigID));
    setStrUnitsMetrics(LabelTable::suffix(c_iConfigID));
}

void MemoryCompDetails::setVarTuningVal(const QVariant& c_varValue)
{
    const bool following = isFollowingProfile();
    // While following, a match with the stored value is not enough to stop: with 6000 stored and
    // 6400 in the profile a read gives 6400, so writing 6000 is a real edit and must go on.
    if (c_varValue == m_varTuningVal && (!following || c_varValue == m_varXprfProfileVal))
        return;
    // Stored in either case, so the value is in place once the profile is no longer followed.
    m_varTuningVal = c_varValue;
    if (following) {
        if (c_varValue != m_varXprfProfileVal) {
            // An edit away from the profile's value: the setting no longer follows the profile.
            if (m_bTuningSupported)
                m_bXprfValueApplied = false;
            // The applied flag is cleared before the signals go out, so a slot that reads
            // varTuningVal back gets the edited value and not the profile's.
            setBShowXPRFMemoryComponentModified(true);
            emit notifyXPRFValueModified();
            emit varTuningValChanged();
            emit notifyTuningValChanged();
            return;
        }
        m_bXprfValueApplied = true;
    }
    emit varTuningValChanged();
    emit notifyTuningValChanged();
}

void MemoryCompDetails::setMetricsValue(const QVariant& c_varValue)
{
    // QVariant can call an integer and a double equal although they are formatted differently:
    // 2000000 as an integer shows all its digits, as a double with 6 significant digits it takes
    // exponent form. The type is therefore compared too.
    if (c_varValue == m_varMetricsRaw && c_varValue.typeId() == m_varMetricsRaw.typeId())
        return;
    m_varMetricsRaw = c_varValue;
    const QLocale locale;
    QString text;
    if (isDecimal(c_varValue))
        text = locale.toString(c_varValue.toDouble(), 'g', 6);
    else if (isWholeNumber(c_varValue))
        text = locale.toString(c_varValue.toLongLong());
    else
        text = c_varValue.toString();
    // A tiny change may leave the text as it was: 1.35 and 1.35000001 give the same 6 digits, and
    // then no signal goes out.
    setStrMetricsVal(text);
}

void MemoryCompDetails::setStrUnitsTuning(const QString& c_strValue)
{
    assignProperty(m_strUnitsTuning, c_strValue, [this] { emit strUnitsTuningChanged(); });
}

void MemoryCompDetails::setStrMetricsVal(const QString& c_strValue)
{
    assignProperty(m_strMetricsVal, c_strValue, [this] { emit strMetricsValChanged(); });
}

void MemoryCompDetails::setStrUnitsMetrics(const QString& c_strValue)
{
    assignProperty(m_strUnitsMetrics, c_strValue, [this] { emit strUnitsMetricsChanged(); });
}

void MemoryCompDetails::setIControlType(const int& c_iValue)
{
    assignProperty(m_iControlType, c_iValue, [this] { emit iControlTypeChanged(); });
}

void MemoryCompDetails::setVarlDataBuffer(const QVariantList& c_varlValue)
{
    assignProperty(m_varlDataBuffer, c_varlValue, [this] { emit varlDataBufferChanged(); });
}

void MemoryCompDetails::setBXprfSupported(const bool& c_bValue)
{
    assignProperty(m_bXprfSupported, c_bValue, [this] { emit bXprfSupportedChanged(); });
}

void MemoryCompDetails::setBMetricsVisible(const bool& c_bValue)
{
    assignProperty(m_bMetricsVisible, c_bValue, [this] { emit bMetricsVisibleChanged(); });
}

void MemoryCompDetails::setBTuningEnabled(const bool& c_bValue)
{
    assignProperty(m_bTuningEnabled, c_bValue, [this] { emit bTuningEnabledChanged(); });
}

void MemoryCompDetails::setVarMinValue(const QVariant& c_varValue)
{
    assignProperty(m_varMinValue, c_varValue, [this] { emit varMinValueChanged(); });
}

void MemoryCompDetails::setVarMaxValue(const QVariant& c_varValue)
{
    assignProperty(m_varMaxValue, c_varValue, [this] { emit varMaxValueChanged(); });
}

void MemoryCompDetails::setBTuningVisible(const bool& c_bValue)
{
    if (!m_bTuningSupported)
        return;
    assignProperty(m_bTuningVisible, c_bValue, [this] { emit bTuningVisibleChanged(); });
}

void MemoryCompDetails::setBIsCompInManual(const bool& c_bValue)
{
    if (!m_bIsCompManualVisible)
        return;
    assignProperty(m_bIsCompInManual, c_bValue, [this] {
        emit bIsCompInManual();
        emit notifyManualStateChanged();
    });
}

void MemoryCompDetails::setICCDIndex(const int& c_iValue)
{
    m_iCCDIndex = c_iValue;
    emit iCCDIndexChanged();
}

void MemoryCompDetails::setBShowXPRFMemoryComponentModified(const bool& c_bValue)
{
    assignProperty(m_bShowXPRFMemoryComponentModified, c_bValue,
        [this] { emit bShowXPRFMemoryComponentModifiedChanged(); });
}
