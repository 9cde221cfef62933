/*
 * Declares the object through which QML reads and edits the integrated graphics settings.
 * Properties with a NOTIFY signal may change while a page is open; those marked CONSTANT have
 * silent setters or fixed values and have to be filled before a page binds to them. Separate
 * tunable flags, seen from C++ only, decide which controls accept visibility and enabled writes.
 * Values are stored as given: the minimum, maximum and step are information for the page, and no
 * setter here clamps to them.
 */
#pragma once

#include "SwitchListModel.h"

#include <QObject>
#include <QString>

// A forward declaration is enough because the class holds only a pointer to the handler and the
// header never looks inside it.
class ApuGfxModelHandler;

// The QML singleton "ApuGfxModel": the integrated graphics' mode (Default or Manual), clock, maximum
// voltage and curve optimizer with its offset, each as the value in force and the value chosen, with
// limits and visibility. Graphics controls are offered in the advanced view only. The handler fills it.
class ApuGfxModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool bIsProcSupportsApuGfxMetrics READ getBIsProcSupportsApuGfxMetrics CONSTANT)
    Q_PROPERTY(bool bIsProcSupportsApuGfxTuning READ getBIsProcSupportsApuGfxTuning CONSTANT)
    Q_PROPERTY(bool bIsApuGfxTuningControlVisible READ getBIsApuGfxTuningControlVisible NOTIFY
            bIsApuGfxTuningControlVisibleChanged)
    Q_PROPERTY(bool bIsApuGfxControlMetricsExpanded READ getBIsApuGfxControlMetricsExpanded WRITE
            setBIsApuGfxControlMetricsExpanded NOTIFY bIsApuGfxControlMetricsExpandedChanged)
    Q_PROPERTY(bool bIsApuGfxControlTuningExpanded READ getBIsApuGfxControlTuningExpanded WRITE
            setBIsApuGfxControlTuningExpanded NOTIFY bIsApuGfxControlTuningExpandedChanged)
    Q_PROPERTY(bool bIsApuGfxControlProfileExpanded READ getBIsApuGfxControlProfileExpanded WRITE
            setBIsApuGfxControlProfileExpanded NOTIFY bIsApuGfxControlProfileExpandedChanged)
    Q_PROPERTY(int iApuGfxControlModelConfigID READ getIApuGfxControlModelConfigID CONSTANT)
    Q_PROPERTY(bool bApuGfxModeMetrics READ getBApuGfxModeMetrics CONSTANT)
    Q_PROPERTY(bool bApuGfxModeTuning READ getBApuGfxModeTuning WRITE setBApuGfxModeTuning NOTIFY
            bApuGfxModeTuningChanged)
    Q_PROPERTY(QString strApuGfxModeMetrics READ getStrApuGfxModeMetrics WRITE setStrApuGfxModeMetrics NOTIFY
            strApuGfxModeMetricsChanged)
    Q_PROPERTY(bool bApuGfxModeMetricsVisible READ getBApuGfxModeMetricsVisible CONSTANT)
    Q_PROPERTY(bool bApuGfxModeTuningVisible READ getBApuGfxModeTuningVisible CONSTANT)
    Q_PROPERTY(QObject* apuGfxModeTuningSwitchList READ getApuGfxModeTuningSwitchList CONSTANT)

    Q_PROPERTY(int iApuGfxClockConfigID READ getIApuGfxClockConfigID CONSTANT)
    Q_PROPERTY(QString strNameApuGfxClock READ getStrNameApuGfxClock CONSTANT)
    Q_PROPERTY(QString strTooltipApuGfxClock READ getStrTooltipApuGfxClock CONSTANT)
    Q_PROPERTY(QString strApuGfxClockUnit READ getStrApuGfxClockUnit CONSTANT)
    Q_PROPERTY(
        QString strCurrentApuGfxClock READ getStrCurrentApuGfxClock NOTIFY strCurrentApuGfxClockChanged)
    Q_PROPERTY(int iCurrentApuGfxClock READ getICurrentApuGfxClock WRITE setICurrentApuGfxClock NOTIFY
            iCurrentApuGfxClockChanged)
    Q_PROPERTY(int iTuningApuGfxClock READ getITuningApuGfxClock WRITE setITuningApuGfxClock NOTIFY
            iTuningApuGfxClockChanged)
    Q_PROPERTY(int iMinimumValApuGfxClock READ getIMinimumValApuGfxClock WRITE setIMinimumValApuGfxClock
            NOTIFY iMinimumValApuGfxClockChanged)
    Q_PROPERTY(int iMaximumValApuGfxClock READ getIMaximumValApuGfxClock WRITE setIMaximumValApuGfxClock
            NOTIFY iMaximumValApuGfxClockChanged)
    Q_PROPERTY(int iStepSizeApuGfxClock READ getIStepSizeApuGfxClock WRITE setIStepSizeApuGfxClock NOTIFY
            iStepSizeApuGfxClockChanged)
    Q_PROPERTY(bool bCurrentApuGfxClockVisible READ getBCurrentApuGfxClockVisible WRITE
            setBCurrentApuGfxClockVisible NOTIFY bCurrentApuGfxClockVisibleChanged)
    Q_PROPERTY(bool bTuningApuGfxClockVisible READ getBTuningApuGfxClockVisible WRITE
            setBTuningApuGfxClockVisible NOTIFY bTuningApuGfxClockVisibleChanged)
    Q_PROPERTY(bool bTuningApuGfxClockEnabled READ getBTuningApuGfxClockEnabled WRITE
            setBTuningApuGfxClockEnabled NOTIFY bTuningApuGfxClockEnabledChanged)
    Q_PROPERTY(int iTuningApuGfxClockBiosLimit READ getITuningApuGfxClockBiosLimit CONSTANT)

    Q_PROPERTY(int iApuGfxVoltageConfigID READ getIApuGfxVoltageConfigID CONSTANT)
    Q_PROPERTY(QString strNameApuGfxVoltage READ getStrNameApuGfxVoltage CONSTANT)
    Q_PROPERTY(QString strTooltipApuGfxVoltage READ getStrTooltipApuGfxVoltage CONSTANT)
    Q_PROPERTY(QString strApuGfxVoltageUnit READ getStrApuGfxVoltageUnit CONSTANT)
    Q_PROPERTY(
        QString strCurrentApuGfxVoltage READ getStrCurrentApuGfxVoltage NOTIFY strCurrentApuGfxVoltageChanged)
    Q_PROPERTY(double dTuningApuGfxVoltage READ getDTuningApuGfxVoltage WRITE setDTuningApuGfxVoltage NOTIFY
            dTuningApuGfxVoltageChanged)
    Q_PROPERTY(bool bCurrentApuGfxVoltageVisible READ getBCurrentApuGfxVoltageVisible WRITE
            setBCurrentApuGfxVoltageVisible NOTIFY bCurrentApuGfxVoltageVisibleChanged)
    Q_PROPERTY(bool bTuningApuGfxVoltageVisible READ getBTuningApuGfxVoltageVisible WRITE
            setBTuningApuGfxVoltageVisible NOTIFY bTuningApuGfxVoltageVisibleChanged)
    Q_PROPERTY(bool bTuningApuGfxVoltageEnabled READ getBTuningApuGfxVoltageEnabled WRITE
            setBTuningApuGfxVoltageEnabled NOTIFY bTuningApuGfxVoltageEnabledChanged)
    Q_PROPERTY(double dMinimumValApuGfxVoltage READ getDMinimumValApuGfxVoltage WRITE
            setDMinimumValApuGfxVoltage NOTIFY dMinimumValApuGfxVoltageChanged)
    Q_PROPERTY(double dMaximumValApuGfxVoltage READ getDMaximumValApuGfxVoltage WRITE
            setDMaximumValApuGfxVoltage NOTIFY dMaximumValApuGfxVoltageChanged)
    Q_PROPERTY(double dStepSizeApuGfxVoltage READ getDStepSizeApuGfxVoltage WRITE setDStepSizeApuGfxVoltage
            NOTIFY dStepSizeApuGfxVoltageChanged)
    Q_PROPERTY(int iTuningApuGfxVoltagePrecision READ getITuningApuGfxVoltagePrecision CONSTANT)
    Q_PROPERTY(double dTuningApuGfxVoltageBiosLimit READ getDTuningApuGfxVoltageBiosLimit CONSTANT)

    Q_PROPERTY(int iApuGfxCurveOptimizerConfigID READ getIApuGfxCurveOptimizerConfigID CONSTANT)
    Q_PROPERTY(QString strNameApuGfxCurveOptimizer READ getStrNameApuGfxCurveOptimizer CONSTANT)
    Q_PROPERTY(QString strTooltipApuGfxCurveOptimizer READ getStrTooltipApuGfxCurveOptimizer CONSTANT)
    Q_PROPERTY(QString strMetricsGfxCurveOptimizer READ getStrMetricsGfxCurveOptimizer NOTIFY
            strMetricsGfxCurveOptimizerChanged)
    Q_PROPERTY(bool bCurrentApuGfxCurveOptimizer READ getBCurrentApuGfxCurveOptimizer NOTIFY
            bCurrentApuGfxCurveOptimizerChanged)
    Q_PROPERTY(bool bTuningApuGfxCurveOptimizer READ getBTuningApuGfxCurveOptimizer WRITE
            setBTuningApuGfxCurveOptimizer NOTIFY bTuningApuGfxCurveOptimizerChanged)
    Q_PROPERTY(bool bCurrentApuGfxCurveOptimizerVisible READ getBCurrentApuGfxCurveOptimizerVisible NOTIFY
            bCurrentApuGfxCurveOptimizerVisibleChanged)
    Q_PROPERTY(bool bTuningApuGfxCurveOptimizerVisible READ getBTuningApuGfxCurveOptimizerVisible NOTIFY
            bTuningApuGfxCurveOptimizerVisibleChanged)

    Q_PROPERTY(int iApuGfxCurveOffsetConfigID READ getIApuGfxCurveOffsetConfigID CONSTANT)
    Q_PROPERTY(QString strNameApuGfxCurveOffset READ getStrNameApuGfxCurveOffset CONSTANT)
    Q_PROPERTY(QString strTooltipApuGfxCurveOffset READ getStrTooltipApuGfxCurveOffset CONSTANT)
    Q_PROPERTY(QString strCurrentApuGfxCurveOffset READ getStrCurrentApuGfxCurveOffset NOTIFY
            strCurrentApuGfxCurveOffsetChanged)
    Q_PROPERTY(int iCurrentApuGfxCurveOffset READ getICurrentApuGfxCurveOffset WRITE
            setICurrentApuGfxCurveOffset NOTIFY iCurrentApuGfxCurveOffsetChanged)
    Q_PROPERTY(int iTuningApuGfxCurveOffset READ getITuningApuGfxCurveOffset WRITE setITuningApuGfxCurveOffset
            NOTIFY iTuningApuGfxCurveOffsetChanged)
    Q_PROPERTY(int iMinimumValApuGfxCurveOffset READ getIMinimumValApuGfxCurveOffset WRITE
            setIMinimumValApuGfxCurveOffset NOTIFY iMinimumValApuGfxCurveOffsetChanged)
    Q_PROPERTY(int iMaximumValApuGfxCurveOffset READ getIMaximumValApuGfxCurveOffset WRITE
            setIMaximumValApuGfxCurveOffset NOTIFY iMaximumValApuGfxCurveOffsetChanged)
    Q_PROPERTY(int iStepSizeApuGfxCurveOffset READ getIStepSizeApuGfxCurveOffset WRITE
            setIStepSizeApuGfxCurveOffset NOTIFY iStepSizeApuGfxCurveOffsetChanged)
    Q_PROPERTY(bool bCurrentApuGfxCurveOffsetVisible READ getBCurrentApuGfxCurveOffsetVisible NOTIFY
            bCurrentApuGfxCurveOffsetVisibleChanged)
    Q_PROPERTY(bool bTuningApuGfxCurveOffsetVisible READ getBTuningApuGfxCurveOffsetVisible NOTIFY
            bTuningApuGfxCurveOffsetVisibleChanged)
    Q_PROPERTY(bool bTuningApuGFXCurveOffsetEnabled READ getBTuningApuGFXCurveOffsetEnabled NOTIFY
            bTuningApuGFXCurveOffsetEnabledChanged)

public:
    // Handed to QML as the config id of the whole control, through m_iApuGfxControlModelConfigID.
    static constexpr int kHandlerId = 6000;
    static constexpr int kGroupId = 6001;
    // This id and the four after it are the keys setLabels uses in the label table. They are not
    // consecutive, as the clock follows the mode with a gap, so they can't be walked with a
    // counter.
    static constexpr int kMode = 6002;
    // The ids from here on are also given to QML by the matching ConfigID getters, so changing one
    // affects both the label lookup and the page.
    static constexpr int kClock = 6005;
    static constexpr int kVoltage = 6006;
    static constexpr int kCurveOptimizer = 6007;
    static constexpr int kCurveOffset = 6008;

    // The parent, if given, owns the model in the usual Qt way; the handler is a separate,
    // non-owning link.
    explicit ApuGfxModel(ApuGfxModelHandler* handler, QObject* parent = nullptr);
    ~ApuGfxModel() override;

    // The two support flags back CONSTANT properties, so QML does not watch them for later
    // changes.
    bool getBIsProcSupportsApuGfxMetrics() const { return m_bIsProcSupportsApuGfxMetrics; }
    bool getBIsProcSupportsApuGfxTuning() const { return m_bIsProcSupportsApuGfxTuning; }
    // Unlike the support flags, this one has a change signal and can be switched while a page is
    // shown.
    bool getBIsApuGfxTuningControlVisible() const { return m_bIsApuGfxTuningControlVisible; }
    bool getBIsApuGfxControlMetricsExpanded() const { return m_bIsApuGfxControlMetricsExpanded; }
    bool getBIsApuGfxControlTuningExpanded() const { return m_bIsApuGfxControlTuningExpanded; }
    bool getBIsApuGfxControlProfileExpanded() const { return m_bIsApuGfxControlProfileExpanded; }
    int getIApuGfxControlModelConfigID() const { return m_iApuGfxControlModelConfigID; }
    // The mode in force, as a bool beside the text in getStrApuGfxModeMetrics. Neither is derived
    // from the other, so whoever updates one must update the other.
    bool getBApuGfxModeMetrics() const { return m_bApuGfxModeMetrics; }
    bool getBApuGfxModeTuning() const { return m_bApuGfxModeTuning; }
    QString getStrApuGfxModeMetrics() const { return m_strApuGfxModeMetrics; }
    bool getBApuGfxModeMetricsVisible() const { return m_bApuGfxModeMetricsVisible; }
    bool getBApuGfxModeTuningVisible() const { return m_bApuGfxModeTuningVisible; }
    // Returns the same pointer as switchList(), typed as QObject for the property system. It is
    // null until setSwitchList has run.
    QObject* getApuGfxModeTuningSwitchList() const { return m_pSwitchList; }
    // The typed form spares C++ callers a cast. The model keeps ownership, so the caller must not
    // delete the result.
    SwitchListModel* switchList() const { return m_pSwitchList; }

    int getIApuGfxClockConfigID() const { return kClock; }
    QString getStrNameApuGfxClock() const { return m_strNameApuGfxClock; }
    QString getStrTooltipApuGfxClock() const { return m_strTooltipApuGfxClock; }
    QString getStrApuGfxClockUnit() const { return m_strApuGfxClockUnit; }
    // Built on each call from the stored number, so it follows the locale in use at that moment.
    QString getStrCurrentApuGfxClock() const;
    int getICurrentApuGfxClock() const { return m_iCurrentApuGfxClock; }
    // The chosen clock is independent of the one in force; setting either leaves the other alone.
    int getITuningApuGfxClock() const { return m_iTuningApuGfxClock; }
    int getIMinimumValApuGfxClock() const { return m_iMinimumValApuGfxClock; }
    int getIMaximumValApuGfxClock() const { return m_iMaximumValApuGfxClock; }
    int getIStepSizeApuGfxClock() const { return m_iStepSizeApuGfxClock; }
    bool getBCurrentApuGfxClockVisible() const { return m_bCurrentApuGfxClockVisible; }
    // Masked by the tunable flag, so a stored true reads as false once the clock stops being
    // tunable.
    bool getBTuningApuGfxClockVisible() const { return m_bClockTunable && m_bTuningApuGfxClockVisible; }
    bool getBTuningApuGfxClockEnabled() const
    {
        // All three must hold. A clock that was enabled and then hidden reads as disabled, and
        // reads as enabled again when it is shown, because hiding does not clear the stored flag.
        return m_bClockTunable && m_bTuningApuGfxClockVisible && m_bTuningApuGfxClockEnabled;
    }
    // Kept apart from the minimum and maximum above; no getter or setter in this class combines
    // them.
    int getITuningApuGfxClockBiosLimit() const { return m_iTuningApuGfxClockBiosLimit; }

    int getIApuGfxVoltageConfigID() const { return kVoltage; }
    QString getStrNameApuGfxVoltage() const { return m_strNameApuGfxVoltage; }
    QString getStrTooltipApuGfxVoltage() const { return m_strTooltipApuGfxVoltage; }
    QString getStrApuGfxVoltageUnit() const { return m_strApuGfxVoltageUnit; }
    QString getStrCurrentApuGfxVoltage() const;
    // For C++ callers: no property exposes this number, and QML gets the formatted text instead.
    double getDCurrentApuGfxVoltage() const { return m_dCurrentApuGfxVoltage; }
    double getDTuningApuGfxVoltage() const { return m_dTuningApuGfxVoltage; }
    bool getBCurrentApuGfxVoltageVisible() const { return m_bCurrentApuGfxVoltageVisible; }
    // Follows the same masking as the clock, with the voltage's own tunable flag.
    bool getBTuningApuGfxVoltageVisible() const { return m_bVoltageTunable && m_bTuningApuGfxVoltageVisible; }
    bool getBTuningApuGfxVoltageEnabled() const
    {
        // Tested again on reading, although the setter tests too, because the tunable or visible
        // flag may have changed since the write.
        return m_bVoltageTunable && m_bTuningApuGfxVoltageVisible && m_bTuningApuGfxVoltageEnabled;
    }
    double getDMinimumValApuGfxVoltage() const { return m_dMinimumValApuGfxVoltage; }
    double getDMaximumValApuGfxVoltage() const { return m_dMaximumValApuGfxVoltage; }
    double getDStepSizeApuGfxVoltage() const { return m_dStepSizeApuGfxVoltage; }
    // Handed to the page as it is. The text of the voltage in force does not use it; that one has
    // a fixed six significant digits.
    int getITuningApuGfxVoltagePrecision() const { return m_iTuningApuGfxVoltagePrecision; }
    double getDTuningApuGfxVoltageBiosLimit() const { return m_dTuningApuGfxVoltageBiosLimit; }

    int getIApuGfxCurveOptimizerConfigID() const { return kCurveOptimizer; }
    QString getStrNameApuGfxCurveOptimizer() const { return m_strNameApuGfxCurveOptimizer; }
    QString getStrTooltipApuGfxCurveOptimizer() const { return m_strTooltipApuGfxCurveOptimizer; }
    // A text supplied by the caller, not derived from the bool below, so the two have to be kept
    // in step from outside.
    QString getStrMetricsGfxCurveOptimizer() const { return m_strMetricsGfxCurveOptimizer; }
    bool getBCurrentApuGfxCurveOptimizer() const { return m_bCurrentApuGfxCurveOptimizer; }
    bool getBTuningApuGfxCurveOptimizer() const { return m_bTuningApuGfxCurveOptimizer; }
    // Neither visibility getter of the optimizer looks at the tunable flag; they return what was
    // stored.
    bool getBCurrentApuGfxCurveOptimizerVisible() const { return m_bCurrentApuGfxCurveOptimizerVisible; }
    bool getBTuningApuGfxCurveOptimizerVisible() const { return m_bTuningApuGfxCurveOptimizerVisible; }

    int getIApuGfxCurveOffsetConfigID() const { return kCurveOffset; }
    QString getStrNameApuGfxCurveOffset() const { return m_strNameApuGfxCurveOffset; }
    QString getStrTooltipApuGfxCurveOffset() const { return m_strTooltipApuGfxCurveOffset; }
    // Plain digits with a minus sign where needed and no locale grouping: -15 gives "-15".
    QString getStrCurrentApuGfxCurveOffset() const { return QString::number(m_iCurrentApuGfxCurveOffset); }
    int getICurrentApuGfxCurveOffset() const { return m_iCurrentApuGfxCurveOffset; }
    int getITuningApuGfxCurveOffset() const { return m_iTuningApuGfxCurveOffset; }
    int getIMinimumValApuGfxCurveOffset() const { return m_iMinimumValApuGfxCurveOffset; }
    int getIMaximumValApuGfxCurveOffset() const { return m_iMaximumValApuGfxCurveOffset; }
    int getIStepSizeApuGfxCurveOffset() const { return m_iStepSizeApuGfxCurveOffset; }
    bool getBCurrentApuGfxCurveOffsetVisible() const { return m_bCurrentApuGfxCurveOffsetVisible; }
    // Returns the stored flag without a mask. Clearing the tunable flag later therefore does not
    // change this result, unlike for the clock and the voltage.
    bool getBTuningApuGfxCurveOffsetVisible() const { return m_bTuningApuGfxCurveOffsetVisible; }
    // Follows the chosen optimizer state through setBTuningApuGfxCurveOptimizer, but
    // setBTuningApuGFXCurveOffsetEnabled can also set it directly.
    bool getBTuningApuGFXCurveOffsetEnabled() const { return m_bTuningApuGFXCurveOffsetEnabled; }

    // ---- writable from QML; each stores and signals only a changed value
    void setBIsApuGfxControlMetricsExpanded(bool value);
    // The expanded flags are independent: opening one section does not close another.
    void setBIsApuGfxControlTuningExpanded(bool value);
    void setBIsApuGfxControlProfileExpanded(bool value);
    // Manual enables the clock and voltage boxes (where they are tunable and shown); Default disables them.
    void setBApuGfxModeTuning(bool value);
    // Sets the text only; the bool for the mode in force has its own setter.
    void setStrApuGfxModeMetrics(const QString& value);
    // Signals twice on a change, once for the number and once for the text built from it.
    void setICurrentApuGfxClock(int value);
    // The value is not checked against the limits, so the caller has to pass one that lies within
    // them.
    void setITuningApuGfxClock(int value);
    // Changing a limit does not move a chosen value that now lies outside it. Going from a minimum
    // of 400 to 800 leaves a chosen 600 at 600.
    void setIMinimumValApuGfxClock(int value);
    void setIMaximumValApuGfxClock(int value);
    void setIStepSizeApuGfxClock(int value);
    // The value in force can be shown even when the clock can't be tuned, so this setter has no
    // tunable gate.
    void setBCurrentApuGfxClockVisible(bool value);
    // The tuning visibility and enabled flags of the clock and the voltage stay false, and ignore writes,
    // while their control is not tunable.
    void setBTuningApuGfxClockVisible(bool value);
    // Normally reached through setBApuGfxModeTuning. A direct call lasts until the next real
    // change of mode, which overwrites it if the clock is tunable and shown.
    void setBTuningApuGfxClockEnabled(bool value);
    // Any difference counts as a change, even one in the last binary digit, since doubles are
    // compared exactly.
    void setDTuningApuGfxVoltage(double value);
    void setBCurrentApuGfxVoltageVisible(bool value);
    void setBTuningApuGfxVoltageVisible(bool value);
    // Needs the voltage to be tunable and shown at the time of the call; otherwise the write is
    // dropped and not applied later.
    void setBTuningApuGfxVoltageEnabled(bool value);
    void setDMinimumValApuGfxVoltage(double value);
    void setDMaximumValApuGfxVoltage(double value);
    void setDStepSizeApuGfxVoltage(double value);
    // Switching it on enables the offset box; off disables it.
    void setBTuningApuGfxCurveOptimizer(bool value);
    // Signals both the number and its text, as the clock in force does.
    void setICurrentApuGfxCurveOffset(int value);
    // Stored whether or not the offset box is enabled, so a value can be loaded while the
    // optimizer is off.
    void setITuningApuGfxCurveOffset(int value);
    void setIMinimumValApuGfxCurveOffset(int value);
    void setIMaximumValApuGfxCurveOffset(int value);
    void setIStepSizeApuGfxCurveOffset(int value);

    // ---- set by the handler
    void setBIsApuGfxTuningControlVisible(bool value);
    // Sets the field without a signal, as do the other one-line setters below. Call them before
    // QML reads the properties, or the page keeps the earlier value.
    void setBIsProcSupportsApuGfxMetrics(bool value) { m_bIsProcSupportsApuGfxMetrics = value; }
    void setBIsProcSupportsApuGfxTuning(bool value) { m_bIsProcSupportsApuGfxTuning = value; }
    void setBApuGfxModeMetrics(bool value) { m_bApuGfxModeMetrics = value; }
    void setBApuGfxModeMetricsVisible(bool value) { m_bApuGfxModeMetricsVisible = value; }
    void setBApuGfxModeTuningVisible(bool value) { m_bApuGfxModeTuningVisible = value; }
    // The model takes the switch.
    void setSwitchList(SwitchListModel* switchList);
    // Has no effect on the maximum; a caller that wants the box to stop at this limit sets the
    // maximum as well.
    void setITuningApuGfxClockBiosLimit(int value) { m_iTuningApuGfxClockBiosLimit = value; }
    // Not writable from QML. It raises the signal for the number and the one for the displayed
    // text.
    void setDCurrentApuGfxVoltage(double value);
    void setITuningApuGfxVoltagePrecision(int value) { m_iTuningApuGfxVoltagePrecision = value; }
    void setDTuningApuGfxVoltageBiosLimit(double value) { m_dTuningApuGfxVoltageBiosLimit = value; }
    void setStrMetricsGfxCurveOptimizer(const QString& value);
    // Also shows or hides the offset in force.
    void setBCurrentApuGfxCurveOptimizer(bool value);
    void setBCurrentApuGfxCurveOptimizerVisible(bool value);
    void setBTuningApuGfxCurveOptimizerVisible(bool value);
    // Also called by setBCurrentApuGfxCurveOptimizer on every write, so a value set here lasts
    // only until the next one.
    void setBCurrentApuGfxCurveOffsetVisible(bool value);
    // Ignored while the curve optimizer is not tunable.
    void setBTuningApuGfxCurveOffsetVisible(bool value);
    // Has no tunable or visible test, so the flag can be true while the box is hidden.
    void setBTuningApuGFXCurveOffsetEnabled(bool value);
    // Looks up names, tooltips and units for the ids above. It raises no signals, so it belongs
    // before the page binds, and calling it later does not refresh open bindings.
    void setLabels();

    bool advancedView() const { return m_bAdvancedView; }
    // Only records the choice. No visibility flag changes here; the caller has to set those
    // itself.
    void setAdvancedView(bool value) { m_bAdvancedView = value; }
    // Informational within this class: setBApuGfxModeTuning does not test it, unlike the clock and
    // voltage flags, which gate their setters.
    bool modeTunable() const { return m_bModeTunable; }
    bool clockTunable() const { return m_bClockTunable; }
    bool voltageTunable() const { return m_bVoltageTunable; }
    bool curveOptimizerTunable() const { return m_bCurveOptimizerTunable; }
    // The four tunable setters raise no signal, though the clock and voltage ones change what the
    // masked getters return. Set them first. For example, setClockTunable(true), then
    // setBTuningApuGfxClockVisible(true), then setBApuGfxModeTuning(true) leaves the clock
    // enabled; with the mode set first it stays disabled.
    void setModeTunable(bool value) { m_bModeTunable = value; }
    void setClockTunable(bool value) { m_bClockTunable = value; }
    void setVoltageTunable(bool value) { m_bVoltageTunable = value; }
    // Must be true before setBTuningApuGfxCurveOffsetVisible is called, or that call does nothing.
    void setCurveOptimizerTunable(bool value) { m_bCurveOptimizerTunable = value; }
    // Empty until setLabels has run. It has no property, so only C++ can read it.
    QString modeName() const { return m_strModeName; }

signals:
    // The signals carry no value; a receiver reads the new state back through the getter, which is
    // already up to date.
    void bIsApuGfxTuningControlVisibleChanged();
    void bIsApuGfxControlMetricsExpandedChanged();
    void bIsApuGfxControlTuningExpandedChanged();
    void bIsApuGfxControlProfileExpandedChanged();
    // Raised after the enabled signals of clock and voltage when a mode change alters those too.
    void bApuGfxModeTuningChanged();
    void strApuGfxModeMetricsChanged();
    void strApuGfxModeTuningChanged();
    void apuGfxModeNameModelTuningChanged();
    void apuGfxModeTooltipModelTuningChanged();
    // Has no separate source: it goes out right after the signal of the number the text is built
    // from.
    void strCurrentApuGfxClockChanged();
    void iCurrentApuGfxClockChanged();
    void iTuningApuGfxClockChanged();
    void iMinimumValApuGfxClockChanged();
    void iMaximumValApuGfxClockChanged();
    void iStepSizeApuGfxClockChanged();
    void bCurrentApuGfxClockVisibleChanged();
    void bTuningApuGfxClockVisibleChanged();
    void bTuningApuGfxClockEnabledChanged();
    void strCurrentApuGfxVoltageChanged();
    // No property names this as its NOTIFY signal; it serves C++ connections, while QML bindings
    // follow the text signal.
    void dCurrentApuGfxVoltageChanged();
    void dTuningApuGfxVoltageChanged();
    void bCurrentApuGfxVoltageVisibleChanged();
    void bTuningApuGfxVoltageVisibleChanged();
    void bTuningApuGfxVoltageEnabledChanged();
    void dMinimumValApuGfxVoltageChanged();
    void dMaximumValApuGfxVoltageChanged();
    void dStepSizeApuGfxVoltageChanged();
    // Follows the enabled signal of the offset box when switching the optimizer changes that flag.
    void bTuningApuGfxCurveOptimizerChanged();
    void strMetricsGfxCurveOptimizerChanged();
    void bCurrentApuGfxCurveOptimizerChanged();
    void bCurrentApuGfxCurveOptimizerVisibleChanged();
    void bTuningApuGfxCurveOptimizerVisibleChanged();
    void strCurrentApuGfxCurveOffsetChanged();
    void iCurrentApuGfxCurveOffsetChanged();
    void iTuningApuGfxCurveOffsetChanged();
    void iMinimumValApuGfxCurveOffsetChanged();
    void iMaximumValApuGfxCurveOffsetChanged();
    void iStepSizeApuGfxCurveOffsetChanged();
    void bCurrentApuGfxCurveOffsetVisibleChanged();
    void bTuningApuGfxCurveOffsetVisibleChanged();
    void bTuningApuGFXCurveOffsetEnabledChanged();

private:
    // Not owned: the constructor copies the pointer and the destructor does not touch it.
    ApuGfxModelHandler* m_pHandler;
    // Everything starts off, hidden or zero except the profile section below, so an unfilled model
    // offers no controls.
    bool m_bIsProcSupportsApuGfxMetrics = false;
    bool m_bIsProcSupportsApuGfxTuning = false;
    bool m_bIsApuGfxTuningControlVisible = false;
    bool m_bIsApuGfxControlMetricsExpanded = false;
    bool m_bIsApuGfxControlTuningExpanded = false;
    // The one section that starts open; the metrics and tuning sections start closed.
    bool m_bIsApuGfxControlProfileExpanded = true;
    const int m_iApuGfxControlModelConfigID = kHandlerId;
    bool m_bApuGfxModeMetrics = false;
    // False is Default and true is Manual. Since it starts false, an initial write of Default
    // changes nothing and raises no signal.
    bool m_bApuGfxModeTuning = false;
    QString m_strApuGfxModeMetrics;
    bool m_bApuGfxModeMetricsVisible = false;
    bool m_bApuGfxModeTuningVisible = false;
    // Owned through the QObject parent set in setSwitchList, not through this raw pointer.
    SwitchListModel* m_pSwitchList = nullptr;
    QString m_strModeName;

    // The three label texts are written by setLabels alone and stay empty until then.
    QString m_strNameApuGfxClock;
    QString m_strTooltipApuGfxClock;
    QString m_strApuGfxClockUnit;
    // Writing 0 to a fresh model raises no signal, because it equals the default. The same goes
    // for the other numbers starting at zero.
    int m_iCurrentApuGfxClock = 0;
    int m_iTuningApuGfxClock = 0;
    int m_iMinimumValApuGfxClock = 0;
    int m_iMaximumValApuGfxClock = 0;
    // Zero until it is filled, so a page needs a real step before its box can move.
    int m_iStepSizeApuGfxClock = 0;
    bool m_bCurrentApuGfxClockVisible = false;
    // The raw flag; read it through the getter, which also takes the tunable flag into account.
    bool m_bTuningApuGfxClockVisible = false;
    // May stay true while the clock is hidden, so code in this class should use the getter to
    // learn whether the box is really enabled.
    bool m_bTuningApuGfxClockEnabled = false;
    int m_iTuningApuGfxClockBiosLimit = 0;

    QString m_strNameApuGfxVoltage;
    QString m_strTooltipApuGfxVoltage;
    QString m_strApuGfxVoltageUnit;
    // The source of the displayed voltage text; nothing formatted is stored.
    double m_dCurrentApuGfxVoltage = 0.0;
    double m_dTuningApuGfxVoltage = 0.0;
    bool m_bCurrentApuGfxVoltageVisible = false;
    bool m_bTuningApuGfxVoltageVisible = false;
    // Changed by the mode switch or its own setter, and only while the voltage is tunable and
    // shown.
    bool m_bTuningApuGfxVoltageEnabled = false;
    double m_dMinimumValApuGfxVoltage = 0.0;
    double m_dMaximumValApuGfxVoltage = 0.0;
    double m_dStepSizeApuGfxVoltage = 0.0;
    int m_iTuningApuGfxVoltagePrecision = 0;
    double m_dTuningApuGfxVoltageBiosLimit = 0.0;

    QString m_strNameApuGfxCurveOptimizer;
    QString m_strTooltipApuGfxCurveOptimizer;
    QString m_strMetricsGfxCurveOptimizer;
    // Decides whether the offset in force is visible, while the next flag decides whether the
    // offset box is enabled.
    bool m_bCurrentApuGfxCurveOptimizer = false;
    bool m_bTuningApuGfxCurveOptimizer = false;
    bool m_bCurrentApuGfxCurveOptimizerVisible = false;
    bool m_bTuningApuGfxCurveOptimizerVisible = false;

    QString m_strNameApuGfxCurveOffset;
    QString m_strTooltipApuGfxCurveOffset;
    // Signed, so a negative offset can be held and shown.
    int m_iCurrentApuGfxCurveOffset = 0;
    int m_iTuningApuGfxCurveOffset = 0;
    int m_iMinimumValApuGfxCurveOffset = 0;
    int m_iMaximumValApuGfxCurveOffset = 0;
    int m_iStepSizeApuGfxCurveOffset = 0;
    // Overwritten on every write of the optimizer state in force.
    bool m_bCurrentApuGfxCurveOffsetVisible = false;
    bool m_bTuningApuGfxCurveOffsetVisible = false;
    // Starts false like the chosen optimizer state. The two must start equal, as the first write
    // of false returns early and would not correct a difference.
    bool m_bTuningApuGFXCurveOffsetEnabled = false;

    // Stored for other code to query; no setter or getter of the controls consults it.
    bool m_bAdvancedView = false;
    bool m_bModeTunable = false;
    // This flag and the next gate writes and also mask reads, whereas the curve optimizer's flag
    // gates one write only.
    bool m_bClockTunable = false;
    bool m_bVoltageTunable = false;
    bool m_bCurveOptimizerTunable = false;
};
