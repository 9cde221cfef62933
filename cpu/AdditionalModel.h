/*
 * Declares the model through which QML reads and changes the processor's extra controls, with the
 * getters inline and the setters that signal in the source file. Labels are fixed at construction;
 * after that C++ code supplies the support flags, the values in force and the limits, while the
 * pages write tuning values and call the invokable methods. The support and view setters store
 * silently, so they have to run before the calls that depend on them. The handler is reached for
 * two things only: saving the metrics panel's expanded state and putting LCM back to stock.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// A forward declaration is enough because the header only holds a pointer; the source file
// includes the full type for its calls.
class AdditionalModelHandler;

// The "Additional Controls" of the processor pages as QML sees them (the singleton "AdditionalModel"):
// simultaneous multithreading (SMT, 7002), memory access mode (MAM, 7003), legacy compatibility mode (LCM,
// 7004), the maximum temperature limit (7005, °C) and the I/O clock's minimum and maximum (7007, 7008, MHz).
// Each control has a value in force and a tuning value, a flag per page that shows it, and what the hardware
// says of it (shown, tunable).
//
// It also carries the rules that tie the controls to the rest of the processor page: LCM cannot be chosen
// while cores are parked or the curve optimizer runs, SMT is locked while LCM is on where the firmware
// couples them, the maximum temperature follows the operating mode, and the two I/O clock spin boxes
// bound each other. Every setter stores and signals only a real change.
class AdditionalModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool bIsAdditionalControlsSupported READ getBIsAdditionalControlsSupported WRITE
            setBIsAdditionalControlsSupported NOTIFY bIsAdditionalControlsSupportedChanged)
    Q_PROPERTY(bool bIsAdditionalControlMetricsExpanded READ getBIsAdditionalControlMetricsExpanded WRITE
            setBIsAdditionalControlMetricsExpanded NOTIFY bIsAdditionalControlMetricsExpandedChanged)
    Q_PROPERTY(bool bIsAdditionalControlTuningExpanded READ getBIsAdditionalControlTuningExpanded WRITE
            setBIsAdditionalControlTuningExpanded NOTIFY bIsAdditionalControlTuningExpandedChanged)
    Q_PROPERTY(bool bIsAdditionalControlProfileExpanded READ getBIsAdditionalControlProfileExpanded WRITE
            setBIsAdditionalControlProfileExpanded NOTIFY bIsAdditionalControlProfileExpandedChanged)

    Q_PROPERTY(int iSMTConfigID READ getISMTConfigID CONSTANT)
    Q_PROPERTY(QString strNameSMT READ getStrNameSMT CONSTANT)
    Q_PROPERTY(QString strTooltipSMT READ getStrTooltipSMT CONSTANT)
    Q_PROPERTY(QString strCurrentSMT READ getStrCurrentSMT WRITE setStrCurrentSMT NOTIFY strCurrentSMTChanged)
    Q_PROPERTY(bool bCurrentSMT READ getBCurrentSMT WRITE setBCurrentSMT NOTIFY bCurrentSMTChanged)
    Q_PROPERTY(bool bTuningSMT READ getBTuningSMT WRITE setBTuningSMT NOTIFY bTuningSMTChanged)
    Q_PROPERTY(bool bCurrentSMTVisible READ getBCurrentSMTVisible WRITE setBCurrentSMTVisible NOTIFY
            bCurrentSMTVisibleChanged)
    Q_PROPERTY(bool bTuningSMTVisible READ getBTuningSMTVisible WRITE setBTuningSMTVisible NOTIFY
            bTuningSMTVisibleChanged)
    Q_PROPERTY(bool bApplySMT READ getBApplySMT WRITE setBApplySMT NOTIFY bApplySMTChanged)
    Q_PROPERTY(bool bRestartSMT READ getBRestartSMT WRITE setBRestartSMT NOTIFY bRestartSMTChanged)
    Q_PROPERTY(bool bShowSMTAdditionalHelpIcon READ getBShowSMTAdditionalHelpIcon NOTIFY
            bShowSMTAdditionalHelpIconChanged)
    Q_PROPERTY(QString strSMTAdditionalHelpToolTip READ getStrSMTAdditionalHelpToolTip NOTIFY
            strSMTAdditionalHelpToolTipChanged)

    Q_PROPERTY(int iMAMConfigID READ getIMAMConfigID CONSTANT)
    Q_PROPERTY(QString strNameMAM READ getStrNameMAM CONSTANT)
    Q_PROPERTY(QString strTooltipMAM READ getStrTooltipMAM CONSTANT)
    Q_PROPERTY(QString strCurrentMAM READ getStrCurrentMAM WRITE setStrCurrentMAM NOTIFY strCurrentMAMChanged)
    Q_PROPERTY(bool bCurrentMAM READ getBCurrentMAM WRITE setBCurrentMAM NOTIFY bCurrentMAMChanged)
    Q_PROPERTY(bool bTuningMAM READ getBTuningMAM WRITE setBTuningMAM NOTIFY bTuningMAMChanged)
    Q_PROPERTY(bool bCurrentMAMVisible READ getBCurrentMAMVisible WRITE setBCurrentMAMVisible NOTIFY
            bCurrentMAMVisibleChanged)
    Q_PROPERTY(bool bTuningMAMVisible READ getBTuningMAMVisible WRITE setBTuningMAMVisible NOTIFY
            bTuningMAMVisibleChanged)
    Q_PROPERTY(bool bApplyMAM READ getBApplyMAM WRITE setBApplyMAM NOTIFY bApplyMAMChanged)
    Q_PROPERTY(bool bRestartMAM READ getBRestartMAM WRITE setBRestartMAM NOTIFY bRestartMAMChanged)

    Q_PROPERTY(int iLCMConfigID READ getILCMConfigID CONSTANT)
    Q_PROPERTY(QString strNameLCM READ getStrNameLCM CONSTANT)
    Q_PROPERTY(QString strTooltipLCM READ getStrTooltipLCM CONSTANT)
    Q_PROPERTY(QString strCurrentLCM READ getStrCurrentLCM WRITE setStrCurrentLCM NOTIFY strCurrentLCMChanged)
    Q_PROPERTY(
        QVariant varCurrentLCM READ getVarCurrentLCM WRITE setVarCurrentLCM NOTIFY varCurrentLCMChanged)
    Q_PROPERTY(QVariant varTuningLCM READ getVarTuningLCM WRITE setVarTuningLCM NOTIFY varTuningLCMChanged)
    Q_PROPERTY(bool bCurrentLCMVisible READ getBCurrentLCMVisible WRITE setBCurrentLCMVisible NOTIFY
            bCurrentLCMVisibleChanged)
    Q_PROPERTY(bool bTuningLCMVisible READ getBTuningLCMVisible WRITE setBTuningLCMVisible NOTIFY
            bTuningLCMVisibleChanged)
    Q_PROPERTY(bool bApplyLCM READ getBApplyLCM WRITE setBApplyLCM NOTIFY bApplyLCMChanged)
    Q_PROPERTY(bool bRestartLCM READ getBRestartLCM WRITE setBRestartLCM NOTIFY bRestartLCMChanged)
    Q_PROPERTY(bool bShowLCMAdditionalHelpIcon READ getBShowLCMAdditionalHelpIcon NOTIFY
            bShowLCMAdditionalHelpIconChanged)
    Q_PROPERTY(QString strLCMAdditionalHelpToolTip READ getStrLCMAdditionalHelpToolTip NOTIFY
            strLCMAdditionalHelpToolTipChanged)
    Q_PROPERTY(bool bLCMSMTException READ getBLCMSMTException CONSTANT)

    Q_PROPERTY(int iMaxTemperatureConfigID READ getIMaxTemperatureConfigID CONSTANT)
    Q_PROPERTY(QString strNameMaxTemperature READ getStrNameMaxTemperature CONSTANT)
    Q_PROPERTY(QString strMaxTemperatureUnit READ getStrMaxTemperatureUnit CONSTANT)
    Q_PROPERTY(QString strTooltipMaxTemperature READ getStrTooltipMaxTemperature CONSTANT)
    Q_PROPERTY(QVariant varCurrentMaxTemperature READ getVarCurrentMaxTemperature WRITE
            setVarCurrentMaxTemperature NOTIFY varCurrentMaxTemperatureChanged)
    Q_PROPERTY(QVariant varTuningMaxTemperature READ getVarTuningMaxTemperature WRITE
            setVarTuningMaxTemperature NOTIFY varTuningMaxTemperatureChanged)
    Q_PROPERTY(QVariant varMaxTemperatureMinLimit READ getVarMaxTemperatureMinLimit WRITE
            setVarMaxTemperatureMinLimit NOTIFY varMaxTemperatureMinLimitChanged)
    Q_PROPERTY(QVariant varMaxTemperatureMaxLimit READ getVarMaxTemperatureMaxLimit WRITE
            setVarMaxTemperatureMaxLimit NOTIFY varMaxTemperatureMaxLimitChanged)
    Q_PROPERTY(int iMaxTemperatureStepSize READ getIMaxTemperatureStepSize WRITE setIMaxTemperatureStepSize
            NOTIFY iMaxTemperatureStepSizeChanged)
    Q_PROPERTY(bool bCurrentMaxTemperatureVisible READ getBCurrentMaxTemperatureVisible WRITE
            setBCurrentMaxTemperatureVisible NOTIFY bCurrentMaxTemperatureVisibleChanged)
    Q_PROPERTY(bool bTuningMaxTemperatureVisible READ getBTuningMaxTemperatureVisible WRITE
            setBTuningMaxTemperatureVisible NOTIFY bTuningMaxTemperatureVisibleChanged)

    Q_PROPERTY(int iIOClockMinConfigID READ getIIOClockMinConfigID CONSTANT)
    Q_PROPERTY(int iIOClockMaxConfigID READ getIIOClockMaxConfigID CONSTANT)
    Q_PROPERTY(QString strNameIOClockMin READ getStrNameIOClockMin CONSTANT)
    Q_PROPERTY(QString strNameIOClockMax READ getStrNameIOClockMax CONSTANT)
    Q_PROPERTY(QString strTooltipIOClockMin READ getStrTooltipIOClockMin CONSTANT)
    Q_PROPERTY(QString strTooltipIOClockMax READ getStrTooltipIOClockMax CONSTANT)
    Q_PROPERTY(QString strUnitIOClockMin READ getStrUnitIOClockMin CONSTANT)
    Q_PROPERTY(QString strUnitIOClockMax READ getStrUnitIOClockMax CONSTANT)
    Q_PROPERTY(int iMetricsIOClockMinValue READ getIMetricsIOClockMinValue WRITE setIMetricsIOClockMinValue
            NOTIFY iMetricsIOClockMinValueChanged)
    Q_PROPERTY(int iMetricsIOClockMaxValue READ getIMetricsIOClockMaxValue WRITE setIMetricsIOClockMaxValue
            NOTIFY iMetricsIOClockMaxValueChanged)
    Q_PROPERTY(int iTuningIOClockMinValueMin READ getITuningIOClockMinValueMin NOTIFY
            iTuningIOClockMinValueMinChanged)
    Q_PROPERTY(int iTuningIOClockMinValueMax READ getITuningIOClockMinValueMax WRITE
            setITuningIOClockMinValueMax NOTIFY iTuningIOClockMinValueMaxChanged)
    Q_PROPERTY(int iTuningIOClockMaxValueMin READ getITuningIOClockMaxValueMin WRITE
            setITuningIOClockMaxValueMin NOTIFY iTuningIOClockMaxValueMinChanged)
    Q_PROPERTY(int iTuningIOClockMaxValueMax READ getITuningIOClockMaxValueMax NOTIFY
            iTuningIOClockMaxValueMaxChanged)
    Q_PROPERTY(int iIOClockStepSize READ getIIOClockStepSize CONSTANT)
    Q_PROPERTY(int iTuningIOClockMinValue READ getITuningIOClockMinValue WRITE setITuningIOClockMinValue
            NOTIFY iTuningIOClockMinValueChanged)
    Q_PROPERTY(int iTuningIOClockMaxValue READ getITuningIOClockMaxValue WRITE setITuningIOClockMaxValue
            NOTIFY iTuningIOClockMaxValueChanged)
    Q_PROPERTY(bool bMetricsIOClockVisible READ getBMetricsIOClockVisible WRITE setBMetricsIOClockVisible
            NOTIFY bMetricsIOClockVisibleChanged)
    Q_PROPERTY(bool bTuningIOClockMinVisible READ getBTuningIOClockMinVisible WRITE
            setBTuningIOClockMinVisible NOTIFY bTuningIOClockMinVisibleChanged)
    Q_PROPERTY(bool bTuningIOClockMaxVisible READ getBTuningIOClockMaxVisible WRITE
            setBTuningIOClockMaxVisible NOTIFY bTuningIOClockMaxVisibleChanged)

public:
    // These ids serve twice: they are the keys for the label lookups in the constructor, and the
    // pages read them through the matching ConfigID properties. Changing one changes both uses.
    static constexpr int kSmtId = 7002;
    static constexpr int kMamId = 7003;
    static constexpr int kLcmId = 7004;
    static constexpr int kMaxTemperatureId = 7005;
    static constexpr int kIoClockPairId = 7006;
    static constexpr int kIoClockMinId = 7007;
    static constexpr int kIoClockMaxId = 7008;
    // The operating mode in which the board, not this page, sets the temperature limit.
    static constexpr int kManualModeId = 3008;

    // What the hardware description says of one control.
    struct Support {
        bool metrics = false; // its value can be shown
        bool tunable = false; // it can be changed
    };

    // Without a handler, the metrics panel's expanded state is not saved and LCM cannot be written.
    explicit AdditionalModel(AdditionalModelHandler* handler, bool lcmLocksSmt, QObject* parent = nullptr);

    // ---- properties
    bool getBIsAdditionalControlsSupported() const { return m_bSupported; }
    bool getBIsAdditionalControlMetricsExpanded() const { return m_bMetricsExpanded; }
    bool getBIsAdditionalControlTuningExpanded() const { return m_bTuningExpanded; }
    bool getBIsAdditionalControlProfileExpanded() const { return m_bProfileExpanded; }
    // Kept apart from the support flags of the single controls: nothing here derives it from
    // isAnyTunable, so the caller has to set it.
    void setBIsAdditionalControlsSupported(bool value);
    // Saved in the preferences on a change.
    void setBIsAdditionalControlMetricsExpanded(bool value);
    // Stored and signalled only. Unlike the metrics panel, this state does not reach the handler
    // from here.
    void setBIsAdditionalControlTuningExpanded(bool value);
    void setBIsAdditionalControlProfileExpanded(bool value);

    // The constant itself, so the pages can name the control by id without repeating the number.
    int getISMTConfigID() const { return kSmtId; }
    QString getStrNameSMT() const { return m_strNameSMT; }
    QString getStrTooltipSMT() const { return m_strTooltipSMT; }
    QString getStrCurrentSMT() const { return m_strCurrentSMT; }
    bool getBCurrentSMT() const { return m_bCurrentSMT; }
    bool getBTuningSMT() const { return m_bTuningSMT; }
    bool getBCurrentSMTVisible() const { return m_bCurrentSMTVisible; }
    // Checks the tunable flag again although the setter already does, so withdrawing the support
    // hides the control even if it had been shown. That withdrawal sends no signal, so QML notices
    // it only at its next read.
    bool getBTuningSMTVisible() const { return m_smt.tunable && m_bTuningSMTVisible; }
    bool getBApplySMT() const { return m_bApplySMT; }
    bool getBRestartSMT() const { return m_bRestartSMT; }
    bool getBShowSMTAdditionalHelpIcon() const { return m_bShowSMTHelpIcon; }
    QString getStrSMTAdditionalHelpToolTip() const { return m_strSMTHelpToolTip; }
    // The text and the boolean state are separate fields. Setting one does not update the other,
    // so a caller that refreshes SMT has to set both.
    void setStrCurrentSMT(const QString& value);
    // Call it before setBTuningSMT when loading values, because only the tuning setter compares
    // the two.
    void setBCurrentSMT(bool value);
    // A new tuning value marks whether a restart is needed for it.
    void setBTuningSMT(bool value);
    // Unlike the tuning counterpart, this takes any value: whether the metrics may be shown at all
    // is for the caller to check with smtSupport().
    void setBCurrentSMTVisible(bool value);
    // Ignored while SMT is not tunable; call setSmtSupport first.
    void setBTuningSMTVisible(bool value);
    // Not derived from the tuning value, in contrast to LCM, where a new choice sets the apply
    // flag itself.
    void setBApplySMT(bool value);
    // For a caller that knows better than the comparison; the next real change of the tuning value
    // overwrites it.
    void setBRestartSMT(bool value);

    int getIMAMConfigID() const { return kMamId; }
    QString getStrNameMAM() const { return m_strNameMAM; }
    QString getStrTooltipMAM() const { return m_strTooltipMAM; }
    QString getStrCurrentMAM() const { return m_strCurrentMAM; }
    bool getBCurrentMAM() const { return m_bCurrentMAM; }
    bool getBTuningMAM() const { return m_bTuningMAM; }
    bool getBCurrentMAMVisible() const { return m_bCurrentMAMVisible; }
    // Masked by the tunable flag in the same way as SMT.
    bool getBTuningMAMVisible() const { return m_mam.tunable && m_bTuningMAMVisible; }
    bool getBApplyMAM() const { return m_bApplyMAM; }
    bool getBRestartMAM() const { return m_bRestartMAM; }
    void setStrCurrentMAM(const QString& value);
    void setBCurrentMAM(bool value);
    // Changes the choice alone. Whoever needs the apply or restart flag of MAM has to set it
    // separately.
    void setBTuningMAM(bool value);
    void setBCurrentMAMVisible(bool value);
    // Has no effect until setMamSupport has marked the control as tunable.
    void setBTuningMAMVisible(bool value);
    void setBApplyMAM(bool value);
    void setBRestartMAM(bool value);

    int getILCMConfigID() const { return kLcmId; }
    QString getStrNameLCM() const { return m_strNameLCM; }
    QString getStrTooltipLCM() const { return m_strTooltipLCM; }
    QString getStrCurrentLCM() const { return m_strCurrentLCM; }
    // A QVariant rather than a bool, because the value may arrive as a boolean or as a number
    // above 1; compare it through toInt() or use isLcmOnNow().
    QVariant getVarCurrentLCM() const { return m_varCurrentLCM; }
    QVariant getVarTuningLCM() const { return m_varTuningLCM; }
    bool getBCurrentLCMVisible() const { return m_bCurrentLCMVisible; }
    // Masked by the tunable flag as well. Being forced off by parked cores or the curve optimizer
    // does not hide the control; it only changes the value and the help text.
    bool getBTuningLCMVisible() const { return m_lcm.tunable && m_bTuningLCMVisible; }
    bool getBApplyLCM() const { return m_bApplyLCM; }
    bool getBRestartLCM() const { return m_bRestartLCM; }
    bool getBShowLCMAdditionalHelpIcon() const { return m_bShowLCMHelpIcon; }
    QString getStrLCMAdditionalHelpToolTip() const { return m_strLCMHelpToolTip; }
    // Fixed for the life of the model by the constructor's lcmLocksSmt argument, which is why the
    // property needs no change signal. The model only reports it; the lock's icon and text come in
    // through setSmtHelp.
    bool getBLCMSMTException() const { return m_bLCMSMTException; }
    void setStrCurrentLCM(const QString& value);
    // Does not recompute the apply and restart flags. When loading both values, set this one
    // first: with 1 in force, a tuning value of 1 then gives clear flags, whereas set the other
    // way round they would stay raised.
    void setVarCurrentLCM(const QVariant& value);
    // A new tuning value marks whether it is to be applied, with a restart. 0 or false is off; the boot
    // options may also report 2 (set for the other SMT state), which is on.
    void setVarTuningLCM(const QVariant& value);
    void setBCurrentLCMVisible(bool value);
    // Ignored while LCM is not tunable, as for SMT and MAM.
    void setBTuningLCMVisible(bool value);
    // Replaces the derived flag until the tuning value really changes again; the restart flag is
    // not touched along with it.
    void setBApplyLCM(bool value);
    void setBRestartLCM(bool value);

    int getIMaxTemperatureConfigID() const { return kMaxTemperatureId; }
    QString getStrNameMaxTemperature() const { return m_strNameMaxTemperature; }
    QString getStrMaxTemperatureUnit() const { return m_strMaxTemperatureUnit; }
    QString getStrTooltipMaxTemperature() const { return m_strTooltipMaxTemperature; }
    QVariant getVarCurrentMaxTemperature() const { return m_varCurrentMaxTemperature; }
    // Keeps its value while the control is hidden, so a reader that wants to know whether the user
    // can currently see it has to ask getBTuningMaxTemperatureVisible() too.
    QVariant getVarTuningMaxTemperature() const { return m_varTuningMaxTemperature; }
    QVariant getVarMaxTemperatureMinLimit() const { return m_varMaxTemperatureMinLimit; }
    QVariant getVarMaxTemperatureMaxLimit() const { return m_varMaxTemperatureMaxLimit; }
    int getIMaxTemperatureStepSize() const { return m_iMaxTemperatureStepSize; }
    bool getBCurrentMaxTemperatureVisible() const { return m_bCurrentMaxTemperatureVisible; }
    // Returns the stored flag without masking it; the tunable check sits in the setter and in
    // handleOCModeChange.
    bool getBTuningMaxTemperatureVisible() const { return m_bTuningMaxTemperatureVisible; }
    // The value that handleOCModeChange copies into the tuning when the limit is shown, so it has
    // to be current before a mode change is reported.
    void setVarCurrentMaxTemperature(const QVariant& value);
    void setVarTuningMaxTemperature(const QVariant& value);
    // The two limits are handed to the pages as they are. Neither setter compares them with each
    // other or moves a tuning value that falls outside them.
    void setVarMaxTemperatureMinLimit(const QVariant& value);
    void setVarMaxTemperatureMaxLimit(const QVariant& value);
    void setIMaxTemperatureStepSize(int value);
    void setBCurrentMaxTemperatureVisible(bool value);
    // Dropped when the limit is not tunable. A later handleOCModeChange may reverse what is set
    // here, since it decides from the mode and the view.
    void setBTuningMaxTemperatureVisible(bool value);

    int getIIOClockMinConfigID() const { return kIoClockMinId; }
    int getIIOClockMaxConfigID() const { return kIoClockMaxId; }
    QString getStrNameIOClockMin() const { return m_strNameIOClockMin; }
    QString getStrNameIOClockMax() const { return m_strNameIOClockMax; }
    QString getStrTooltipIOClockMin() const { return m_strTooltipIOClockMin; }
    QString getStrTooltipIOClockMax() const { return m_strTooltipIOClockMax; }
    QString getStrUnitIOClockMin() const { return m_strUnitIOClockMin; }
    QString getStrUnitIOClockMax() const { return m_strUnitIOClockMax; }
    int getIMetricsIOClockMinValue() const { return m_iMetricsIOClockMin; }
    int getIMetricsIOClockMaxValue() const { return m_iMetricsIOClockMax; }
    // The outer bounds, this one and the maximum's upper bound, are read-only for QML and change
    // only when C++ code sets them.
    int getITuningIOClockMinValueMin() const { return m_iTuningIOClockMinValueMin; }
    // An inner bound: it starts as whatever the caller set and then follows the chosen maximum, as
    // long as the minimum is tunable.
    int getITuningIOClockMinValueMax() const { return m_iTuningIOClockMinValueMax; }
    // The other inner bound, which follows the chosen minimum as long as the maximum is tunable.
    int getITuningIOClockMaxValueMin() const { return m_iTuningIOClockMaxValueMin; }
    int getITuningIOClockMaxValueMax() const { return m_iTuningIOClockMaxValueMax; }
    int getIIOClockStepSize() const { return m_iIOClockStepSize; }
    int getITuningIOClockMinValue() const { return m_iTuningIOClockMin; }
    int getITuningIOClockMaxValue() const { return m_iTuningIOClockMax; }
    bool getBMetricsIOClockVisible() const { return m_bMetricsIOClockVisible; }
    // Like the temperature limit, the two I/O clock flags are returned unmasked and rely on the
    // check in their setters.
    bool getBTuningIOClockMinVisible() const { return m_bTuningIOClockMinVisible; }
    bool getBTuningIOClockMaxVisible() const { return m_bTuningIOClockMaxVisible; }
    // The I/O-clock tooltips carry a note on processors whose firmware rounds the clock; set before QML
    // reads them.
    void setStrTooltipIOClockMin(const QString& value) { m_strTooltipIOClockMin = value; }
    void setStrTooltipIOClockMax(const QString& value) { m_strTooltipIOClockMax = value; }
    // The property is declared constant and nothing is signalled, so the step has to be set before
    // QML first reads it. The temperature step, by contrast, has a change signal and may be set
    // later.
    void setIIOClockStepSize(int value) { m_iIOClockStepSize = value; }
    void setIMetricsIOClockMinValue(int value);
    void setIMetricsIOClockMaxValue(int value);
    // Sets the bound only. A tuning minimum that already lies below it is left as it is.
    void setITuningIOClockMinValueMin(int value);
    // Also called from setITuningIOClockMaxValue, so a bound set by hand lasts only until the
    // chosen maximum changes.
    void setITuningIOClockMinValueMax(int value);
    // Also called from setITuningIOClockMinValue. When setting up, write the bounds and the
    // tunable flags before the two values, so that the values have the last word on the inner
    // bounds.
    void setITuningIOClockMaxValueMin(int value);
    void setITuningIOClockMaxValueMax(int value);
    // Each value bounds the other's spin box: the minimum is the lowest the maximum may go, the maximum the
    // highest the minimum may go.
    void setITuningIOClockMinValue(int value);
    // Neither value setter clamps: a maximum of 1500 with a minimum of 1800 is stored as given,
    // and only the bounds show the conflict.
    void setITuningIOClockMaxValue(int value);
    // One flag covers both metrics values, in line with the single metrics support flag.
    void setBMetricsIOClockVisible(bool value);
    // Ignored until setIoClockMinTunable(true) has been called; the maximum depends on its own
    // flag in the same way.
    void setBTuningIOClockMinVisible(bool value);
    void setBTuningIOClockMaxVisible(bool value);

    // ---- what the hardware describes, the view and the state of the neighbouring controls
    Support smtSupport() const { return m_smt; }
    Support mamSupport() const { return m_mam; }
    Support lcmSupport() const { return m_lcm; }
    Support maxTemperatureSupport() const { return m_maxTemperature; }
    // The I/O clock's two values share the flag that shows them; each has its own tunable flag.
    bool ioClockMetricsSupported() const { return m_bIoClockMetrics; }
    // Also decides whether a chosen maximum moves the minimum's upper bound.
    bool ioClockMinTunable() const { return m_bIoClockMinTunable; }
    bool ioClockMaxTunable() const { return m_bIoClockMaxTunable; }
    // The support setters store without a signal. Set them before the visibility setters and
    // before QML reads the tuning visibility, because a value dropped by an untunable control is
    // not replayed once the control becomes tunable.
    void setSmtSupport(Support support) { m_smt = support; }
    void setMamSupport(Support support) { m_mam = support; }
    void setLcmSupport(Support support) { m_lcm = support; }
    void setMaxTemperatureSupport(Support support) { m_maxTemperature = support; }
    void setIoClockMetricsSupported(bool value) { m_bIoClockMetrics = value; }
    // Set both tunable flags before the first tuning values: a value stored earlier does not move
    // the other box's bound, and setting the same value again does nothing.
    void setIoClockMinTunable(bool value) { m_bIoClockMinTunable = value; }
    void setIoClockMaxTunable(bool value) { m_bIoClockMaxTunable = value; }
    // Derived from the six tunable flags at each call, so it is right as soon as the support
    // setters have run.
    bool isAnyTunable() const;

    bool isAdvancedView() const { return m_bAdvancedView; }
    // Only remembers the view. The temperature limit keeps its visibility until handleOCModeChange
    // runs again, so a view switch has to be followed by that call, for instance with
    // selectedOcMode().
    void setAdvancedView(bool value) { m_bAdvancedView = value; }
    // 0 until a page has reported a mode, which the mode rule treats as any mode other than
    // manual.
    int selectedOcMode() const { return m_iSelectedOcMode; }
    // The parked state in force alone; cores parked merely in the tuning are not included.
    bool metricsCoresParked() const { return m_bMetricsCoresParked; }
    bool metricsCurveOptimizerOn() const { return m_bMetricsCurveOptimizerOn; }
    // Any number but 0 is on, so 1, 2 and true all count. A value not yet set converts to 0 and
    // reads as off.
    bool isLcmOnInTuning() const { return m_varTuningLCM.toInt() != 0; }
    bool isLcmOnNow() const { return m_varCurrentLCM.toInt() != 0; }

    // SMT's help icon and text, while LCM locks it (the handler follows every change of the tuning LCM).
    void setSmtHelp(bool shown, const QString& text);

    // ---- called from the pages
    // Whether any core is parked in the tuning.
    Q_INVOKABLE void handleCoresParked(bool c_bValue);
    // Writes LCM off at once; true when that worked (a restart is then needed).
    Q_INVOKABLE bool setLCMToDefaultState();
    // The operating mode chosen on the tuning page (3003-3008).
    Q_INVOKABLE void handleOCModeChange(int ocMode);
    // Whether the curve optimizer is anything but OFF in the tuning.
    Q_INVOKABLE void handleCurveOptimizerModeChange(bool c_bIsCurveOptimizerNotInOFFMode);
    // What is in force now: cores parked, curve optimizer not OFF. Stored for the validation only.
    Q_INVOKABLE void setBMetricsCoreParked(bool c_bCoresParked);
    // No rule in this class acts on it; it is kept for readers of metricsCurveOptimizerOn(). The
    // LCM rule follows the tuning state passed to handleCurveOptimizerModeChange instead.
    Q_INVOKABLE void setBMetricsCpuCurveOptimizerMode(bool c_bIsCurveOptimizerNotInOFFMode);

signals:
    // None of the signals carries a value: a listener reads the property again through its getter,
    // which is why the setters store first. Each name has to match the NOTIFY entry of its
    // property.
    void bIsAdditionalControlsSupportedChanged();
    void bIsAdditionalControlMetricsExpandedChanged();
    void bIsAdditionalControlTuningExpandedChanged();
    void bIsAdditionalControlProfileExpandedChanged();
    void strCurrentSMTChanged();
    void bCurrentSMTChanged();
    void bTuningSMTChanged();
    void bCurrentSMTVisibleChanged();
    void bTuningSMTVisibleChanged();
    void bApplySMTChanged();
    // Sent on every real change of the tuning value, even if the flag ends up as it was, and on a
    // change through its own setter.
    void bRestartSMTChanged();
    void bShowSMTAdditionalHelpIconChanged();
    void strSMTAdditionalHelpToolTipChanged();
    void strCurrentMAMChanged();
    void bCurrentMAMChanged();
    void bTuningMAMChanged();
    void bCurrentMAMVisibleChanged();
    void bTuningMAMVisibleChanged();
    void bApplyMAMChanged();
    void bRestartMAMChanged();
    void strCurrentLCMChanged();
    void varCurrentLCMChanged();
    // Follows the apply and restart signals of the same change, so a slot can rely on both flags.
    // It is also sent when LCM is forced off, which lets a listener update the SMT lock.
    void varTuningLCMChanged();
    void bCurrentLCMVisibleChanged();
    void bTuningLCMVisibleChanged();
    void bApplyLCMChanged();
    void bRestartLCMChanged();
    void bShowLCMAdditionalHelpIconChanged();
    void strLCMAdditionalHelpToolTipChanged();
    void varCurrentMaxTemperatureChanged();
    void varMaxTemperatureMinLimitChanged();
    void varMaxTemperatureMaxLimitChanged();
    void iMaxTemperatureStepSizeChanged();
    void varTuningMaxTemperatureChanged();
    void bCurrentMaxTemperatureVisibleChanged();
    void bTuningMaxTemperatureVisibleChanged();
    void iMetricsIOClockMinValueChanged();
    void iMetricsIOClockMaxValueChanged();
    void iTuningIOClockMinValueMinChanged();
    // Besides a direct set, this is sent when a new tuning maximum moves the bound, ahead of the
    // signal for the maximum itself.
    void iTuningIOClockMinValueMaxChanged();
    void iTuningIOClockMaxValueMinChanged();
    void iTuningIOClockMaxValueMaxChanged();
    void iTuningIOClockMinValueChanged();
    void iTuningIOClockMaxValueChanged();
    void bMetricsIOClockVisibleChanged();
    void bTuningIOClockMinVisibleChanged();
    void bTuningIOClockMaxVisibleChanged();

private:
    // Private and defined in the source file, so it can be used only there; an inline setter in
    // this header could not call it.
    template <typename T> void assign(T& field, const T& value, void (AdditionalModel::*signal)());
    // Either source is enough: cores parked now but not in the tuning still block LCM, and so do
    // cores parked only in the tuning.
    bool anyCoresParked() const { return m_bMetricsCoresParked || m_bTuningCoresParked; }
    // Private because the LCM text belongs to the rules in this class, whereas setSmtHelp is
    // public for the handler to call.
    void setLcmHelp(bool shown, const QString& text);
    // Changes the tuning choice only. Writing to the hardware is a separate step, made through
    // setLCMToDefaultState or when the changes are applied.
    void forceLcmOff();

    // May be null, so check it before each call. The model does not delete it, and it has to
    // outlive any call that uses it.
    AdditionalModelHandler* m_handler = nullptr;

    bool m_bSupported = false;
    bool m_bMetricsExpanded = false;
    bool m_bTuningExpanded = false;
    // The only panel that starts expanded.
    bool m_bProfileExpanded = true;

    QString m_strNameSMT, m_strTooltipSMT, m_strCurrentSMT;
    bool m_bCurrentSMT = false;
    // Starts equal to the value in force, so the restart flag is rightly clear until one of the
    // two is set.
    bool m_bTuningSMT = false;
    bool m_bCurrentSMTVisible = false;
    // Can be true only after a call made while the control was tunable; the getter still checks
    // the tunable flag on top.
    bool m_bTuningSMTVisible = false;
    bool m_bApplySMT = false;
    bool m_bRestartSMT = false;
    // Independent of the text next to it: both are set through setSmtHelp, and each signals only
    // its own change.
    bool m_bShowSMTHelpIcon = false;
    QString m_strSMTHelpToolTip;

    QString m_strNameMAM, m_strTooltipMAM, m_strCurrentMAM;
    bool m_bCurrentMAM = false;
    bool m_bTuningMAM = false;
    bool m_bCurrentMAMVisible = false;
    bool m_bTuningMAMVisible = false;
    bool m_bApplyMAM = false;
    bool m_bRestartMAM = false;

    QString m_strNameLCM, m_strTooltipLCM, m_strCurrentLCM;
    // Both LCM values are invalid QVariants until they are set, so a page may read undefined;
    // inside the class they convert to 0, meaning off.
    QVariant m_varCurrentLCM;
    QVariant m_varTuningLCM;
    bool m_bCurrentLCMVisible = false;
    bool m_bTuningLCMVisible = false;
    // Raised and cleared together with the restart flag by a new tuning value, since a changed LCM
    // needs both.
    bool m_bApplyLCM = false;
    bool m_bRestartLCM = false;
    bool m_bShowLCMHelpIcon = false;
    QString m_strLCMHelpToolTip;
    const bool m_bLCMSMTException;

    QString m_strNameMaxTemperature, m_strMaxTemperatureUnit, m_strTooltipMaxTemperature;
    QVariant m_varCurrentMaxTemperature;
    // Not reset when the control is hidden; it is replaced with the value in force the next time
    // the mode rule shows the control.
    QVariant m_varTuningMaxTemperature;
    QVariant m_varMaxTemperatureMinLimit;
    QVariant m_varMaxTemperatureMaxLimit;
    int m_iMaxTemperatureStepSize = 0;
    bool m_bCurrentMaxTemperatureVisible = false;
    bool m_bTuningMaxTemperatureVisible = false;

    QString m_strNameIOClockMin, m_strNameIOClockMax;
    QString m_strTooltipIOClockMin, m_strTooltipIOClockMax;
    QString m_strUnitIOClockMin, m_strUnitIOClockMax;
    int m_iMetricsIOClockMin = 0;
    int m_iMetricsIOClockMax = 0;
    // The first and last of these four bounds are the outer limits; the middle two move with the
    // chosen values. All are 0 until set, so the boxes have no usable range before then.
    int m_iTuningIOClockMinValueMin = 0;
    int m_iTuningIOClockMinValueMax = 0;
    int m_iTuningIOClockMaxValueMin = 0;
    int m_iTuningIOClockMaxValueMax = 0;
    int m_iIOClockStepSize = 0;
    int m_iTuningIOClockMin = 0;
    int m_iTuningIOClockMax = 0;
    bool m_bMetricsIOClockVisible = false;
    bool m_bTuningIOClockMinVisible = false;
    bool m_bTuningIOClockMaxVisible = false;

    // Both flags of each start false, so a control the hardware description does not mention stays
    // hidden in the tuning.
    Support m_smt, m_mam, m_lcm, m_maxTemperature;
    bool m_bIoClockMetrics = false;
    bool m_bIoClockMinTunable = false;
    bool m_bIoClockMaxTunable = false;
    bool m_bAdvancedView = false;
    // What the pages last reported about the tuning. Together with the next flag and the parked
    // state in force it decides whether LCM is blocked and which reason is shown; parked cores
    // take precedence over the optimizer.
    bool m_bTuningCoresParked = false;
    bool m_bTuningCurveOptimizerOn = false;
    // Enters the LCM rule through anyCoresParked(), although setting it does not run that rule.
    bool m_bMetricsCoresParked = false;
    bool m_bMetricsCurveOptimizerOn = false;
    int m_iSelectedOcMode = 0;
};
