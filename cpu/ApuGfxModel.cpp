/*
 * Keeps the integrated graphics values and raises a change signal only when a write alters the
 * stored field. Nearly every signalling setter is a thin wrapper around assign; the ones to watch
 * are those that carry a change further. The mode drives the enabled flags of clock and voltage,
 * and the curve optimizer drives its offset. Writes to some flags are dropped while their control
 * is not tunable or not shown, so the order is tunable first, then visible, then mode or enabled.
 */
#include "ApuGfxModel.h"

#include "LabelTable.h"

#include <QLocale>

namespace {
// Stores a changed value; true when it changed. Doubles are compared exactly: the boxes step in exact
// multiples, so any difference is a real edit.
template <typename T> bool assign(T& field, const T& value)
{
    // An equal value leaves the field alone and gives false, which stops a two-way binding from
    // bouncing the same value back and forth.
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

// The handler pointer is only stored; nothing is called on it here, and the model starts with its
// defaults until it is filled.
ApuGfxModel::ApuGfxModel(ApuGfxModelHandler* handler, QObject* parent)
    : QObject(parent)
    , m_pHandler(handler)
{
}

// No manual cleanup is needed: a switch list handed to setSwitchList is a QObject child and is
// deleted with the model.
ApuGfxModel::~ApuGfxModel() = default;

// Fills the texts without signalling. The name, tooltip and unit properties are CONSTANT, so a QML
// binding that read them before this call would keep the empty strings.
void ApuGfxModel::setLabels()
{
    m_strModeName = LabelTable::name(kMode);
    m_strNameApuGfxClock = LabelTable::name(kClock);
    m_strTooltipApuGfxClock = LabelTable::description(kClock);
    m_strApuGfxClockUnit = LabelTable::unit(kClock);
    m_strNameApuGfxVoltage = LabelTable::name(kVoltage);
    m_strTooltipApuGfxVoltage = LabelTable::description(kVoltage);
    m_strApuGfxVoltageUnit = LabelTable::unit(kVoltage);
    m_strNameApuGfxCurveOptimizer = LabelTable::name(kCurveOptimizer);
    m_strTooltipApuGfxCurveOptimizer = LabelTable::description(kCurveOptimizer);
    m_strNameApuGfxCurveOffset = LabelTable::name(kCurveOffset);
    m_strTooltipApuGfxCurveOffset = LabelTable::description(kCurveOffset);
}

QString ApuGfxModel::getStrCurrentApuGfxClock() const
{
    // Formatted in the default locale with digit grouping: 2400 reads "2,400" in US English.
    return QLocale().toString(m_iCurrentApuGfxClock);
}

QString ApuGfxModel::getStrCurrentApuGfxVoltage() const
{
    // Six significant digits without trailing zeros: 1.25 stays 1.25, and a binary rounding tail
    // such as 1.1500000000000001 shows as 1.15. The decimal sign follows the locale.
    return QLocale().toString(m_dCurrentApuGfxVoltage, 'g', 6);
}

void ApuGfxModel::setBIsApuGfxTuningControlVisible(bool value)
{
    if (assign(m_bIsApuGfxTuningControlVisible, value))
        emit bIsApuGfxTuningControlVisibleChanged();
}

void ApuGfxModel::setBIsApuGfxControlMetricsExpanded(bool value)
{
    if (assign(m_bIsApuGfxControlMetricsExpanded, value))
        emit bIsApuGfxControlMetricsExpandedChanged();
}

void ApuGfxModel::setBIsApuGfxControlTuningExpanded(bool value)
{
    if (assign(m_bIsApuGfxControlTuningExpanded, value))
        emit bIsApuGfxControlTuningExpandedChanged();
}

void ApuGfxModel::setBIsApuGfxControlProfileExpanded(bool value)
{
    if (assign(m_bIsApuGfxControlProfileExpanded, value))
        emit bIsApuGfxControlProfileExpandedChanged();
}

void ApuGfxModel::setBApuGfxModeTuning(bool value)
{
    // An unchanged mode returns here, so repeating it does not bring the enabled flags up to date
    // for a control that was shown later.
    if (!assign(m_bApuGfxModeTuning, value))
        return;
    // A hidden or fixed control keeps its flag. With the clock tunable and shown but the voltage
    // hidden, switching to Manual enables the clock alone.
    if (m_bClockTunable && m_bTuningApuGfxClockVisible)
        setBTuningApuGfxClockEnabled(value);
    if (m_bVoltageTunable && m_bTuningApuGfxVoltageVisible)
        setBTuningApuGfxVoltageEnabled(value);
    // Sent last, so a slot on the mode signal finds both enabled flags already updated.
    emit bApuGfxModeTuningChanged();
}

void ApuGfxModel::setStrApuGfxModeMetrics(const QString& value)
{
    if (assign(m_strApuGfxModeMetrics, value))
        emit strApuGfxModeMetricsChanged();
}

void ApuGfxModel::setSwitchList(SwitchListModel* switchList)
{
    // Reparenting gives the model ownership. Null is accepted and just clears the pointer.
    if (switchList)
        switchList->setParent(this);
    m_pSwitchList = switchList;
}

void ApuGfxModel::setICurrentApuGfxClock(int value)
{
    if (!assign(m_iCurrentApuGfxClock, value))
        return;
    // The text has no field of its own; it is built from this number, so both signals must go out
    // together.
    emit iCurrentApuGfxClockChanged();
    emit strCurrentApuGfxClockChanged();
}

void ApuGfxModel::setITuningApuGfxClock(int value)
{
    if (assign(m_iTuningApuGfxClock, value))
        emit iTuningApuGfxClockChanged();
}

void ApuGfxModel::setIMinimumValApuGfxClock(int value)
{
    if (assign(m_iMinimumValApuGfxClock, value))
        emit iMinimumValApuGfxClockChanged();
}

void ApuGfxModel::setIMaximumValApuGfxClock(int value)
{
    if (assign(m_iMaximumValApuGfxClock, value))
        emit iMaximumValApuGfxClockChanged();
}

void ApuGfxModel::setIStepSizeApuGfxClock(int value)
{
    if (assign(m_iStepSizeApuGfxClock, value))
        emit iStepSizeApuGfxClockChanged();
}

void ApuGfxModel::setBCurrentApuGfxClockVisible(bool value)
{
    if (assign(m_bCurrentApuGfxClockVisible, value))
        emit bCurrentApuGfxClockVisibleChanged();
}

void ApuGfxModel::setBTuningApuGfxClockVisible(bool value)
{
    // The tunable test comes first so that assign does not run for a fixed clock; the other way
    // round the field would change without a signal.
    if (m_bClockTunable && assign(m_bTuningApuGfxClockVisible, value))
        emit bTuningApuGfxClockVisibleChanged();
}

void ApuGfxModel::setBTuningApuGfxClockEnabled(bool value)
{
    // A write is dropped while the clock is hidden, and that includes a write of false. The stored
    // flag then keeps its last value, and the getter masks it.
    if (m_bClockTunable && m_bTuningApuGfxClockVisible && assign(m_bTuningApuGfxClockEnabled, value))
        emit bTuningApuGfxClockEnabledChanged();
}

void ApuGfxModel::setDCurrentApuGfxVoltage(double value)
{
    if (!assign(m_dCurrentApuGfxVoltage, value))
        return;
    // As with the clock, the displayed text is derived from the number and needs its own signal.
    emit dCurrentApuGfxVoltageChanged();
    emit strCurrentApuGfxVoltageChanged();
}

void ApuGfxModel::setDTuningApuGfxVoltage(double value)
{
    if (assign(m_dTuningApuGfxVoltage, value))
        emit dTuningApuGfxVoltageChanged();
}

void ApuGfxModel::setBCurrentApuGfxVoltageVisible(bool value)
{
    if (assign(m_bCurrentApuGfxVoltageVisible, value))
        emit bCurrentApuGfxVoltageVisibleChanged();
}

void ApuGfxModel::setBTuningApuGfxVoltageVisible(bool value)
{
    if (m_bVoltageTunable && assign(m_bTuningApuGfxVoltageVisible, value))
        emit bTuningApuGfxVoltageVisibleChanged();
}

void ApuGfxModel::setBTuningApuGfxVoltageEnabled(bool value)
{
    // Same gate as for the clock: tunable, then shown, then changed.
    if (m_bVoltageTunable && m_bTuningApuGfxVoltageVisible && assign(m_bTuningApuGfxVoltageEnabled, value))
        emit bTuningApuGfxVoltageEnabledChanged();
}

void ApuGfxModel::setDMinimumValApuGfxVoltage(double value)
{
    if (assign(m_dMinimumValApuGfxVoltage, value))
        emit dMinimumValApuGfxVoltageChanged();
}

void ApuGfxModel::setDMaximumValApuGfxVoltage(double value)
{
    if (assign(m_dMaximumValApuGfxVoltage, value))
        emit dMaximumValApuGfxVoltageChanged();
}

void ApuGfxModel::setDStepSizeApuGfxVoltage(double value)
{
    if (assign(m_dStepSizeApuGfxVoltage, value))
        emit dStepSizeApuGfxVoltageChanged();
}

void ApuGfxModel::setStrMetricsGfxCurveOptimizer(const QString& value)
{
    if (assign(m_strMetricsGfxCurveOptimizer, value))
        emit strMetricsGfxCurveOptimizerChanged();
}

void ApuGfxModel::setBCurrentApuGfxCurveOptimizer(bool value)
{
    if (assign(m_bCurrentApuGfxCurveOptimizer, value))
        emit bCurrentApuGfxCurveOptimizerChanged();
    // Runs even when the optimizer state is unchanged, so a repeated write still brings the
    // offset's visibility back in line with it.
    setBCurrentApuGfxCurveOffsetVisible(value);
}

void ApuGfxModel::setBTuningApuGfxCurveOptimizer(bool value)
{
    if (!assign(m_bTuningApuGfxCurveOptimizer, value))
        return;
    // Done before the signal, so listeners see the offset box in its new state. Unlike the setter
    // for the state in force, an equal value never gets this far.
    setBTuningApuGFXCurveOffsetEnabled(value);
    emit bTuningApuGfxCurveOptimizerChanged();
}

void ApuGfxModel::setBCurrentApuGfxCurveOptimizerVisible(bool value)
{
    if (assign(m_bCurrentApuGfxCurveOptimizerVisible, value))
        emit bCurrentApuGfxCurveOptimizerVisibleChanged();
}

void ApuGfxModel::setBTuningApuGfxCurveOptimizerVisible(bool value)
{
    if (assign(m_bTuningApuGfxCurveOptimizerVisible, value))
        emit bTuningApuGfxCurveOptimizerVisibleChanged();
}

void ApuGfxModel::setICurrentApuGfxCurveOffset(int value)
{
    if (!assign(m_iCurrentApuGfxCurveOffset, value))
        return;
    emit iCurrentApuGfxCurveOffsetChanged();
    // The offset text is made from the number on each read, so its binding has to be told as well.
    emit strCurrentApuGfxCurveOffsetChanged();
}

void ApuGfxModel::setITuningApuGfxCurveOffset(int value)
{
    if (assign(m_iTuningApuGfxCurveOffset, value))
        emit iTuningApuGfxCurveOffsetChanged();
}

void ApuGfxModel::setIMinimumValApuGfxCurveOffset(int value)
{
    if (assign(m_iMinimumValApuGfxCurveOffset, value))
        emit iMinimumValApuGfxCurveOffsetChanged();
}

void ApuGfxModel::setIMaximumValApuGfxCurveOffset(int value)
{
    if (assign(m_iMaximumValApuGfxCurveOffset, value))
        emit iMaximumValApuGfxCurveOffsetChanged();
}

void ApuGfxModel::setIStepSizeApuGfxCurveOffset(int value)
{
    if (assign(m_iStepSizeApuGfxCurveOffset, value))
        emit iStepSizeApuGfxCurveOffsetChanged();
}

void ApuGfxModel::setBCurrentApuGfxCurveOffsetVisible(bool value)
{
    if (assign(m_bCurrentApuGfxCurveOffsetVisible, value))
        emit bCurrentApuGfxCurveOffsetVisibleChanged();
}

void ApuGfxModel::setBTuningApuGfxCurveOffsetVisible(bool value)
{
    // A write made before the optimizer is marked tunable is lost, not remembered, and must be
    // repeated afterwards.
    if (m_bCurveOptimizerTunable && assign(m_bTuningApuGfxCurveOffsetVisible, value))
        emit bTuningApuGfxCurveOffsetVisibleChanged();
}

void ApuGfxModel::setBTuningApuGFXCurveOffsetEnabled(bool value)
{
    if (assign(m_bTuningApuGFXCurveOffsetEnabled, value))
        emit bTuningApuGFXCurveOffsetEnabledChanged();
}
