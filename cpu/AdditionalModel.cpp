/*
 * Stores the processor page's extra controls and applies the rules that tie them together. Most
 * setters go through one helper that stores a value and signals a change; the tuning setters for
 * SMT, LCM and the I/O clock also refresh a dependent flag or bound before they signal the new
 * value. The methods the pages call turn parked cores, the curve optimizer and the operating mode
 * into LCM being forced off and the temperature limit being shown or hidden. Support flags have to
 * be set before tuning visibility, and values in force before tuning values.
 */
#include "AdditionalModel.h"

#include "AdditionalModelHandler.h"
#include "LabelTable.h"
#include "ModelValue.h"

#include <functional>

// Looks each label, tooltip and unit up once, by configuration id, so the table has to be usable
// when the model is built. The handler is only stored here, not called, so it may still be under
// construction itself.
AdditionalModel::AdditionalModel(AdditionalModelHandler* handler, bool lcmLocksSmt, QObject* parent)
    : QObject(parent)
    , m_handler(handler)
    , m_strNameSMT(LabelTable::name(kSmtId))
    , m_strTooltipSMT(LabelTable::description(kSmtId))
    , m_strNameMAM(LabelTable::name(kMamId))
    , m_strTooltipMAM(LabelTable::description(kMamId))
    , m_strNameLCM(LabelTable::name(kLcmId))
    , m_strTooltipLCM(LabelTable::description(kLcmId))
    , m_bLCMSMTException(lcmLocksSmt)
    , m_strNameMaxTemperature(LabelTable::name(kMaxTemperatureId))
    , m_strMaxTemperatureUnit(LabelTable::unit(kMaxTemperatureId))
    , m_strTooltipMaxTemperature(LabelTable::description(kMaxTemperatureId))
    , m_strNameIOClockMin(LabelTable::name(kIoClockMinId))
    , m_strNameIOClockMax(LabelTable::name(kIoClockMaxId))
    , m_strTooltipIOClockMin(LabelTable::description(kIoClockMinId))
    , m_strTooltipIOClockMax(LabelTable::description(kIoClockMaxId))
    , m_strUnitIOClockMin(LabelTable::unit(kIoClockMinId))
    , m_strUnitIOClockMax(LabelTable::unit(kIoClockMaxId))
{
}

// T is deduced from both the field and the value, so the two need exactly the same type. The field
// is stored before the signal goes out, and a slot that calls the getter reads the new value. The
// definition can stay out of the header because only this file instantiates it.
template <typename T>
void AdditionalModel::assign(T& field, const T& value, void (AdditionalModel::*signal)())
{
    if (modelvalue::change(field, value))
        emit std::invoke(signal, this);
}

// ---- panel

void AdditionalModel::setBIsAdditionalControlsSupported(bool value)
{
    assign(m_bSupported, value, &AdditionalModel::bIsAdditionalControlsSupportedChanged);
}

void AdditionalModel::setBIsAdditionalControlMetricsExpanded(bool value)
{
    // An unchanged state ends here, so a page that writes back what it has just read causes no
    // further save.
    if (!modelvalue::change(m_bMetricsExpanded, value))
        return;
    emit bIsAdditionalControlMetricsExpandedChanged();
    if (m_handler)
        m_handler->saveMetricsExpanded(value);
}

void AdditionalModel::setBIsAdditionalControlTuningExpanded(bool value)
{
    assign(m_bTuningExpanded, value, &AdditionalModel::bIsAdditionalControlTuningExpandedChanged);
}

void AdditionalModel::setBIsAdditionalControlProfileExpanded(bool value)
{
    assign(m_bProfileExpanded, value, &AdditionalModel::bIsAdditionalControlProfileExpandedChanged);
}

// ---- SMT

void AdditionalModel::setStrCurrentSMT(const QString& value)
{
    assign(m_strCurrentSMT, value, &AdditionalModel::strCurrentSMTChanged);
}

// Leaves the restart flag as it is. With SMT on, loading the current value first and the tuning
// value second ends with the flag clear; the other way round the tuning value is compared with the
// old false and the flag stays set.
void AdditionalModel::setBCurrentSMT(bool value)
{
    assign(m_bCurrentSMT, value, &AdditionalModel::bCurrentSMTChanged);
}

void AdditionalModel::setBTuningSMT(bool value)
{
    if (!modelvalue::change(m_bTuningSMT, value))
        return;
    // With SMT on now, choosing off sets the flag and choosing on again clears it. It is computed
    // before either signal, so a slot on either one reads a matching pair.
    m_bRestartSMT = m_bTuningSMT != m_bCurrentSMT;
    emit bRestartSMTChanged();
    emit bTuningSMTChanged();
}

void AdditionalModel::setBCurrentSMTVisible(bool value)
{
    assign(m_bCurrentSMTVisible, value, &AdditionalModel::bCurrentSMTVisibleChanged);
}

void AdditionalModel::setBTuningSMTVisible(bool value)
{
    // A call for an untunable control is dropped, for false as well as true, so the support has to
    // be set first.
    if (m_smt.tunable)
        assign(m_bTuningSMTVisible, value, &AdditionalModel::bTuningSMTVisibleChanged);
}

void AdditionalModel::setBApplySMT(bool value)
{
    assign(m_bApplySMT, value, &AdditionalModel::bApplySMTChanged);
}

// Holds only until the next real change of the tuning value, which derives the flag afresh.
void AdditionalModel::setBRestartSMT(bool value)
{
    assign(m_bRestartSMT, value, &AdditionalModel::bRestartSMTChanged);
}

void AdditionalModel::setSmtHelp(bool shown, const QString& text)
{
    assign(m_bShowSMTHelpIcon, shown, &AdditionalModel::bShowSMTAdditionalHelpIconChanged);
    assign(m_strSMTHelpToolTip, text, &AdditionalModel::strSMTAdditionalHelpToolTipChanged);
}

// ---- MAM

void AdditionalModel::setStrCurrentMAM(const QString& value)
{
    assign(m_strCurrentMAM, value, &AdditionalModel::strCurrentMAMChanged);
}

void AdditionalModel::setBCurrentMAM(bool value)
{
    assign(m_bCurrentMAM, value, &AdditionalModel::bCurrentMAMChanged);
}

// Unlike SMT and LCM, nothing is derived here: the apply and restart flags of MAM change only
// through their own setters.
void AdditionalModel::setBTuningMAM(bool value)
{
    assign(m_bTuningMAM, value, &AdditionalModel::bTuningMAMChanged);
}

void AdditionalModel::setBCurrentMAMVisible(bool value)
{
    assign(m_bCurrentMAMVisible, value, &AdditionalModel::bCurrentMAMVisibleChanged);
}

void AdditionalModel::setBTuningMAMVisible(bool value)
{
    if (m_mam.tunable)
        assign(m_bTuningMAMVisible, value, &AdditionalModel::bTuningMAMVisibleChanged);
}

void AdditionalModel::setBApplyMAM(bool value)
{
    assign(m_bApplyMAM, value, &AdditionalModel::bApplyMAMChanged);
}

void AdditionalModel::setBRestartMAM(bool value)
{
    assign(m_bRestartMAM, value, &AdditionalModel::bRestartMAMChanged);
}

// ---- LCM

void AdditionalModel::setStrCurrentLCM(const QString& value)
{
    assign(m_strCurrentLCM, value, &AdditionalModel::strCurrentLCMChanged);
}

void AdditionalModel::setVarCurrentLCM(const QVariant& value)
{
    assign(m_varCurrentLCM, value, &AdditionalModel::varCurrentLCMChanged);
}

void AdditionalModel::setVarTuningLCM(const QVariant& value)
{
    // Numbers compare by value, so a page's true and the hardware's 1 are the same choice.
    if (!modelvalue::change(m_varTuningLCM, value))
        return;
    // Compared as numbers: with 0 in force, choosing 1 sets both flags and going back to 0 clears
    // them. A value never set converts to 0 and so counts as off.
    const bool changed = m_varTuningLCM.toInt() != m_varCurrentLCM.toInt();
    m_bApplyLCM = changed;
    m_bRestartLCM = changed;
    // Both flags are stored before the first signal, and the tuning value is signalled last, so
    // its listeners find the flags settled.
    emit bApplyLCMChanged();
    emit bRestartLCMChanged();
    emit varTuningLCMChanged();
}

void AdditionalModel::setBCurrentLCMVisible(bool value)
{
    assign(m_bCurrentLCMVisible, value, &AdditionalModel::bCurrentLCMVisibleChanged);
}

void AdditionalModel::setBTuningLCMVisible(bool value)
{
    if (m_lcm.tunable)
        assign(m_bTuningLCMVisible, value, &AdditionalModel::bTuningLCMVisibleChanged);
}

void AdditionalModel::setBApplyLCM(bool value)
{
    assign(m_bApplyLCM, value, &AdditionalModel::bApplyLCMChanged);
}

void AdditionalModel::setBRestartLCM(bool value)
{
    assign(m_bRestartLCM, value, &AdditionalModel::bRestartLCMChanged);
}

void AdditionalModel::setLcmHelp(bool shown, const QString& text)
{
    assign(m_bShowLCMHelpIcon, shown, &AdditionalModel::bShowLCMAdditionalHelpIconChanged);
    assign(m_strLCMHelpToolTip, text, &AdditionalModel::strLCMAdditionalHelpToolTipChanged);
}

// Goes through the setter rather than the field so that the flags follow: with LCM in force as 1,
// the forced 0 is marked for applying with a restart; with 0 in force, both flags end up clear.
void AdditionalModel::forceLcmOff()
{
    setVarTuningLCM(0);
}

// ---- maximum temperature

void AdditionalModel::setVarCurrentMaxTemperature(const QVariant& value)
{
    assign(m_varCurrentMaxTemperature, value, &AdditionalModel::varCurrentMaxTemperatureChanged);
}

// Stored as given: the value is not clamped to the minimum and maximum limits here.
void AdditionalModel::setVarTuningMaxTemperature(const QVariant& value)
{
    assign(m_varTuningMaxTemperature, value, &AdditionalModel::varTuningMaxTemperatureChanged);
}

void AdditionalModel::setVarMaxTemperatureMinLimit(const QVariant& value)
{
    assign(m_varMaxTemperatureMinLimit, value, &AdditionalModel::varMaxTemperatureMinLimitChanged);
}

void AdditionalModel::setVarMaxTemperatureMaxLimit(const QVariant& value)
{
    assign(m_varMaxTemperatureMaxLimit, value, &AdditionalModel::varMaxTemperatureMaxLimitChanged);
}

void AdditionalModel::setIMaxTemperatureStepSize(int value)
{
    assign(m_iMaxTemperatureStepSize, value, &AdditionalModel::iMaxTemperatureStepSizeChanged);
}

void AdditionalModel::setBCurrentMaxTemperatureVisible(bool value)
{
    assign(m_bCurrentMaxTemperatureVisible, value, &AdditionalModel::bCurrentMaxTemperatureVisibleChanged);
}

void AdditionalModel::setBTuningMaxTemperatureVisible(bool value)
{
    if (m_maxTemperature.tunable)
        assign(m_bTuningMaxTemperatureVisible, value, &AdditionalModel::bTuningMaxTemperatureVisibleChanged);
}

// ---- I/O clock

void AdditionalModel::setIMetricsIOClockMinValue(int value)
{
    assign(m_iMetricsIOClockMin, value, &AdditionalModel::iMetricsIOClockMinValueChanged);
}

void AdditionalModel::setIMetricsIOClockMaxValue(int value)
{
    assign(m_iMetricsIOClockMax, value, &AdditionalModel::iMetricsIOClockMaxValueChanged);
}

void AdditionalModel::setITuningIOClockMinValueMin(int value)
{
    assign(m_iTuningIOClockMinValueMin, value, &AdditionalModel::iTuningIOClockMinValueMinChanged);
}

void AdditionalModel::setITuningIOClockMinValueMax(int value)
{
    assign(m_iTuningIOClockMinValueMax, value, &AdditionalModel::iTuningIOClockMinValueMaxChanged);
}

void AdditionalModel::setITuningIOClockMaxValueMin(int value)
{
    assign(m_iTuningIOClockMaxValueMin, value, &AdditionalModel::iTuningIOClockMaxValueMinChanged);
}

void AdditionalModel::setITuningIOClockMaxValueMax(int value)
{
    assign(m_iTuningIOClockMaxValueMax, value, &AdditionalModel::iTuningIOClockMaxValueMaxChanged);
}

void AdditionalModel::setITuningIOClockMinValue(int value)
{
    if (!modelvalue::change(m_iTuningIOClockMin, value))
        return;
    // Choosing 1800 as the minimum moves the lower bound of the maximum's box to 1800. The bound
    // moves before the new minimum is signalled, and stays put when the maximum cannot be changed.
    if (m_bIoClockMaxTunable)
        setITuningIOClockMaxValueMin(value);
    emit iTuningIOClockMinValueChanged();
}

void AdditionalModel::setITuningIOClockMaxValue(int value)
{
    if (!modelvalue::change(m_iTuningIOClockMax, value))
        return;
    // The mirror case: a maximum of 2000 becomes the upper bound of the minimum's box, if the
    // minimum can be changed.
    if (m_bIoClockMinTunable)
        setITuningIOClockMinValueMax(value);
    emit iTuningIOClockMaxValueChanged();
}

void AdditionalModel::setBMetricsIOClockVisible(bool value)
{
    assign(m_bMetricsIOClockVisible, value, &AdditionalModel::bMetricsIOClockVisibleChanged);
}

void AdditionalModel::setBTuningIOClockMinVisible(bool value)
{
    if (m_bIoClockMinTunable)
        assign(m_bTuningIOClockMinVisible, value, &AdditionalModel::bTuningIOClockMinVisibleChanged);
}

void AdditionalModel::setBTuningIOClockMaxVisible(bool value)
{
    if (m_bIoClockMaxTunable)
        assign(m_bTuningIOClockMaxVisible, value, &AdditionalModel::bTuningIOClockMaxVisibleChanged);
}

bool AdditionalModel::isAnyTunable() const
{
    // Controls that can only be shown do not count; a single tunable one is enough.
    return m_smt.tunable || m_mam.tunable || m_lcm.tunable || m_maxTemperature.tunable || m_bIoClockMinTunable
        || m_bIoClockMaxTunable;
}

// ---- rules the pages trigger

void AdditionalModel::handleCoresParked(bool c_bValue)
{
    // Stored without a change check, so a repeated call runs the rule again and picks up a parked
    // state in force that arrived in between.
    m_bTuningCoresParked = c_bValue;
    // Also true for cores parked in force: unparking them in the tuning alone keeps LCM off.
    if (anyCoresParked()) {
        forceLcmOff();
        setLcmHelp(true, tr("LCM is not available when Cores are already parked"));
    } else if (m_bTuningCurveOptimizerOn) {
        // Only the text is set, since LCM was already forced off when the optimizer was switched
        // on.
        setLcmHelp(true, tr("LCM is not available when Curve Optimizer is enabled"));
    } else {
        // Lifts the explanation only; an LCM choice that was forced off earlier is not brought
        // back.
        setLcmHelp(false, QString());
    }
}

bool AdditionalModel::setLCMToDefaultState()
{
    // Without a handler nothing is written and the page gets false.
    return m_handler && m_handler->pushSystemLCMModeToStock();
}

void AdditionalModel::handleOCModeChange(int ocMode)
{
    // Remembered in every case, also when the limit's visibility does not change.
    m_iSelectedOcMode = ocMode;
    // In the basic view each mode takes the other branch, so the limit is hidden there.
    if (ocMode != kManualModeId && m_bAdvancedView) {
        if (m_maxTemperature.tunable) {
            setBTuningMaxTemperatureVisible(true);
            // Starts from the limit in force: with 95 in force and 85 left in the tuning, the
            // control reappears with 95.
            setVarTuningMaxTemperature(m_varCurrentMaxTemperature);
        }
    } else if (m_maxTemperature.tunable && m_bTuningMaxTemperatureVisible) {
        // Hidden, the tuning value stays: the validation then tells the board's limit from a change.
        setBTuningMaxTemperatureVisible(false);
    }
}

void AdditionalModel::handleCurveOptimizerModeChange(bool c_bIsCurveOptimizerNotInOFFMode)
{
    // A repeat of the same state stops here, so LCM is forced off only at the moment the optimizer
    // is switched on.
    if (!modelvalue::change(m_bTuningCurveOptimizerOn, c_bIsCurveOptimizerNotInOFFMode))
        return;
    if (m_bTuningCurveOptimizerOn) {
        forceLcmOff();
        setLcmHelp(true, tr("LCM is not available when Curve Optimizer is selected"));
    } else if (anyCoresParked()) {
        // Cores are still parked, so the help stays and only its reason changes.
        setLcmHelp(true, tr("LCM is not available when Cores are already parked"));
    } else {
        setLcmHelp(false, QString());
    }
}

void AdditionalModel::setBMetricsCoreParked(bool c_bCoresParked)
{
    // Signals nothing and leaves LCM alone; the value counts the next time the parked-cores or
    // curve optimizer rule runs.
    m_bMetricsCoresParked = c_bCoresParked;
}

void AdditionalModel::setBMetricsCpuCurveOptimizerMode(bool c_bIsCurveOptimizerNotInOFFMode)
{
    m_bMetricsCurveOptimizerOn = c_bIsCurveOptimizerNotInOFFMode;
}
