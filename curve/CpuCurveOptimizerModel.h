/*
 * Keeps the state of a curve-offset control panel in one QObject, between QML, which reads stored
 * fields through properties, and a handler, which fills them through plain C++ calls. Set-up has
 * to come first, because many values are exposed as CONSTANT properties or written by setters that
 * signal nothing, so a page must not bind to them before they are in place. Offset objects are
 * registered by scope and method, and the mode, method and view decide which of those lists is
 * shown. The choice being edited and the state in force are held in separate fields, and neither
 * may stand in for the other. The pop-up's content sits in one struct, while its open and pending
 * flags are kept outside it.
 */
#pragma once

#include "CpuCurveOptimizerOffset.h"
#include "CurveOptimizerPopUpInfo.h"
#include "SwitchListModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// The curve optimizer controls of the processor pages: the mode in force and the mode chosen, the method
// (Automatic or Manual), the offsets of the three scopes (all cores, per die, per core) for both methods,
// the difference offset, the rules that switch the control off (OC Manual, parked cores, LCM), the action
// button, the automatic run's status and progress, and the fields of the optimize/validate pop-up. The
// handler fills and reads it; QML writes the writable properties and calls the invokable methods.
//
// Modes are component IDs: 4006 OFF, 4007 All Cores, 4008 Per Die, 4009 Per Core. Offsets are curve steps
// and never positive; the value that reaches the hardware is the chosen magnitude less the difference
// offset (CpuCurveOptimizerOffset::effectiveValue).
class CpuCurveOptimizerModel : public QObject {
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(bool bIsCpuCurveOptimizerDashboardSupported READ bIsCpuCurveOptimizerDashboardSupported CONSTANT)
    Q_PROPERTY(bool bIsCpuCurveOptimizerTuningSupported READ bIsCpuCurveOptimizerTuningSupported CONSTANT)
    Q_PROPERTY(bool bIsCpuCurveOptimizerTuningVisible READ bIsCpuCurveOptimizerTuningVisible NOTIFY bIsCpuCurveOptimizerTuningVisibleChanged)
    Q_PROPERTY(bool bIsCpuCurveOptimizerControlMetricsExpanded READ bIsCpuCurveOptimizerControlMetricsExpanded WRITE setBIsCpuCurveOptimizerControlMetricsExpanded NOTIFY bIsCpuCurveOptimizerControlMetricsExpandedChanged)
    Q_PROPERTY(bool bIsCpuCurveOptimizerControlTuningExpanded READ bIsCpuCurveOptimizerControlTuningExpanded WRITE setBIsCpuCurveOptimizerControlTuningExpanded NOTIFY bIsCpuCurveOptimizerControlTuningExpandedChanged)
    Q_PROPERTY(bool bIsCpuCurveOptimizerControlProfileExpanded READ bIsCpuCurveOptimizerControlProfileExpanded WRITE setBIsCpuCurveOptimizerControlProfileExpanded NOTIFY bIsCpuCurveOptimizerControlProfileExpandedChanged)
    Q_PROPERTY(int iCurveOptimizerMethodConfigID READ iCurveOptimizerMethodConfigID CONSTANT)
    Q_PROPERTY(bool bCpuCurveOptimizerMethodTuning READ bCpuCurveOptimizerMethodTuning WRITE setBCpuCurveOptimizerMethodTuning NOTIFY bCpuCurveOptimizerMethodTuningChanged)
    Q_PROPERTY(bool bIsAutomaticMethodEnabled READ bIsAutomaticMethodEnabled CONSTANT)
    Q_PROPERTY(int iCurveOptimizerModeConfigID READ iCurveOptimizerModeConfigID CONSTANT)
    Q_PROPERTY(int iCpuCurveOptimizerModeIndexTuning READ iCpuCurveOptimizerModeIndexTuning WRITE setICpuCurveOptimizerModeIndexTuning NOTIFY iCpuCurveOptimizerModeIndexTuningChanged)
    Q_PROPERTY(bool bIsCurveOptimizerTuningModeNotInOFFState READ bIsCurveOptimizerTuningModeNotInOFFState NOTIFY bIsCurveOptimizerTuningModeNotInOFFStateChanged)
    Q_PROPERTY(QString strCpuCurveOptimizerModeMetrics READ strCpuCurveOptimizerModeMetrics NOTIFY strCpuCurveOptimizerModeMetricsChanged)
    Q_PROPERTY(bool bIsCurveOptimizerDashboardModeNotInOFFState READ bIsCurveOptimizerDashboardModeNotInOFFState NOTIFY bIsCurveOptimizerDashboardModeNotInOFFStateChanged)
    Q_PROPERTY(QString strCpuCoModeButtonIconSource READ strCpuCoModeButtonIconSource NOTIFY strCpuCoModeButtonIconSourceChanged)
    Q_PROPERTY(bool bCpuCoAutomaticStatusVisible READ bCpuCoAutomaticStatusVisible NOTIFY bCpuCoAutomaticStatusVisibleChanged)
    Q_PROPERTY(QString strCpuCoAutomaticStatusToolTip READ strCpuCoAutomaticStatusToolTip NOTIFY strCpuCoAutomaticStatusToolTipChanged)
    Q_PROPERTY(int iCurveOptimizerOffsetAllCoresConfigID READ iCurveOptimizerOffsetAllCoresConfigID CONSTANT)
    Q_PROPERTY(QString strCurveOptimizerOffsetDisplayName READ strCurveOptimizerOffsetDisplayName CONSTANT)
    Q_PROPERTY(QList<CpuCurveOptimizerOffset*> cpuCurveOptimizerOffsetAllCores READ cpuCurveOptimizerOffsetAllCores NOTIFY cpuCurveOptimizerOffsetAllCoresChanged)
    Q_PROPERTY(QList<CpuCurveOptimizerOffset*> cpuCurveOptimizerOffsetMetricsAllCores READ cpuCurveOptimizerOffsetMetricsAllCores NOTIFY cpuCurveOptimizerOffsetMetricsAllCoresChanged)
    Q_PROPERTY(bool cpuCurveOptimizerOffsetMetricsAllCoresVisible READ cpuCurveOptimizerOffsetMetricsAllCoresVisible NOTIFY cpuCurveOptimizerOffsetMetricsAllCoresVisibleChanged)
    Q_PROPERTY(bool bShowCpuOffsetTuningAllCores READ bShowCpuOffsetTuningAllCores NOTIFY bShowCpuOffsetTuningAllCoresChanged)
    Q_PROPERTY(bool bShowCpuOffsetTuningAllCoresEditable READ bShowCpuOffsetTuningAllCoresEditable NOTIFY bShowCpuOffsetTuningAllCoresEditableChanged)
    Q_PROPERTY(int iCurveOptimizerOffsetPerDieConfigID READ iCurveOptimizerOffsetPerDieConfigID CONSTANT)
    Q_PROPERTY(bool cpuCurveOptimizerOffsetMetricsPerDieVisible READ cpuCurveOptimizerOffsetMetricsPerDieVisible NOTIFY cpuCurveOptimizerOffsetMetricsPerDieVisibleChanged)
    Q_PROPERTY(QList<CpuCurveOptimizerOffset*> cpuCurveOptimizerOffsetPerDie READ cpuCurveOptimizerOffsetPerDie NOTIFY cpuCurveOptimizerOffsetPerDieChanged)
    Q_PROPERTY(bool bShowCpuOffsetPerDie READ bShowCpuOffsetPerDie NOTIFY bShowCpuOffsetPerDieChanged)
    Q_PROPERTY(bool bShowCpuOffsetPerDieEditable READ bShowCpuOffsetPerDieEditable NOTIFY bShowCpuOffsetPerDieEditableChanged)
    Q_PROPERTY(int iCurveOptimizerOffsetPerCoreConfigID READ iCurveOptimizerOffsetPerCoreConfigID CONSTANT)
    Q_PROPERTY(QList<int> cpuCurveOptimizerDashboardDisplayOffsetPerCore READ cpuCurveOptimizerDashboardDisplayOffsetPerCore NOTIFY cpuCurveOptimizerDashboardDisplayOffsetPerCoreChanged)
    // One per core slot, as the offsets above: the name the Dashboard shows, empty for a slot with no core
    // that runs (absent or parked), which the Dashboard leaves out.
    Q_PROPERTY(QStringList strListCpuCurveOptimizerDashboardCoreNames READ strListCpuCurveOptimizerDashboardCoreNames NOTIFY strListCpuCurveOptimizerDashboardCoreNamesChanged)
    Q_PROPERTY(QStringList strListCpuCurveOptimizerTuningDisplayOffsetPerCore READ strListCpuCurveOptimizerTuningDisplayOffsetPerCore NOTIFY strListCpuCurveOptimizerTuningDisplayOffsetPerCoreChanged)
    Q_PROPERTY(QList<int> iListCpuCurveOptimizerTuningDisplayOffsetPerCore READ iListCpuCurveOptimizerTuningDisplayOffsetPerCore NOTIFY iListCpuCurveOptimizerTuningDisplayOffsetPerCoreChanged)
    Q_PROPERTY(QList<CpuCurveOptimizerOffset*> cpuCurveOptimizerOffsetPerCore READ cpuCurveOptimizerOffsetPerCore NOTIFY cpuCurveOptimizerOffsetPerCoreChanged)
    Q_PROPERTY(bool cpuCurveOptimizerOffsetMetricsPerCoreVisible READ cpuCurveOptimizerOffsetMetricsPerCoreVisible NOTIFY cpuCurveOptimizerOffsetMetricsPerCoreVisibleChanged)
    Q_PROPERTY(bool bShowCpuOffsetPerCore READ bShowCpuOffsetPerCore NOTIFY bShowCpuOffsetPerCoreChanged)
    Q_PROPERTY(bool bShowCpuOffsetPerCoreMirror READ bShowCpuOffsetPerCoreMirror NOTIFY bShowCpuOffsetPerCoreMirrorChanged)
    Q_PROPERTY(bool bShowCpuOffsetPerCoreEditable READ bShowCpuOffsetPerCoreEditable NOTIFY bShowCpuOffsetPerCoreEditableChanged)
    Q_PROPERTY(int iCurveOptimizerDifferenceOffsetConfigID READ iCurveOptimizerDifferenceOffsetConfigID CONSTANT)
    Q_PROPERTY(QString strCurveOptimizerDifferenceOffsetDisplayName READ strCurveOptimizerDifferenceOffsetDisplayName CONSTANT)
    Q_PROPERTY(QString strCurveOptimizerDifferenceOffsetTooltip READ strCurveOptimizerDifferenceOffsetTooltip CONSTANT)
    Q_PROPERTY(int iCpuCurveOptimizerDifferenceOffsetMinVal READ iCpuCurveOptimizerDifferenceOffsetMinVal CONSTANT)
    Q_PROPERTY(int iCpuCurveOptimizerDifferenceOffsetMaxVal READ iCpuCurveOptimizerDifferenceOffsetMaxVal WRITE setICpuCurveOptimizerDifferenceOffsetMaxVal NOTIFY iCpuCurveOptimizerDifferenceOffsetMaxValChanged)
    Q_PROPERTY(int iCpuCurveOptimizerDifferenceOffsetTuningVal READ iCpuCurveOptimizerDifferenceOffsetTuningVal WRITE setICpuCurveOptimizerDifferenceOffsetTuningVal NOTIFY iCpuCurveOptimizerDifferenceOffsetTuningValChanged)
    Q_PROPERTY(bool bCpuCurveOptimizerDifferenceOffsetVisible READ bCpuCurveOptimizerDifferenceOffsetVisible NOTIFY bCpuCurveOptimizerDifferenceOffsetVisibleChanged)
    Q_PROPERTY(int iCpuCoMinOffsetValue READ iCpuCoMinOffsetValue CONSTANT)
    Q_PROPERTY(int iCpuCoMaxOffsetValue READ iCpuCoMaxOffsetValue CONSTANT)
    Q_PROPERTY(int iCpuCoOffsetStepsize READ iCpuCoOffsetStepsize CONSTANT)
    Q_PROPERTY(int iCpuCurveOptimizerPercentageCompletion READ iCpuCurveOptimizerPercentageCompletion NOTIFY iCpuCurveOptimizerPercentageCompletionChanged)
    Q_PROPERTY(QString strCpuCurveOptimizerTimeRemaining READ strCpuCurveOptimizerTimeRemaining NOTIFY strCpuCurveOptimizerTimeRemainingChanged)
    Q_PROPERTY(QString strCpuCurveOptimizerPopUpHeaderMsg READ strCpuCurveOptimizerPopUpHeaderMsg NOTIFY strCpuCurveOptimizerPopUpHeaderMsgChanged)
    Q_PROPERTY(QString strCpuCurveOptimizerPopUpSubHeaderMsg READ strCpuCurveOptimizerPopUpSubHeaderMsg NOTIFY strCpuCurveOptimizerPopUpSubHeaderMsgChanged)
    Q_PROPERTY(QString strCpuCurveOptimizerPopUpMsg READ strCpuCurveOptimizerPopUpMsg NOTIFY strCpuCurveOptimizerPopUpMsgChanged)
    Q_PROPERTY(QVariantList varListButtonsText READ varListButtonsText NOTIFY varListButtonsTextChanged)
    Q_PROPERTY(QVariantList varListPopUpSelectionText READ varListPopUpSelectionText NOTIFY varListPopUpSelectionTextChanged)
    Q_PROPERTY(int iPopUpDefaultButtonIndexSelected READ iPopUpDefaultButtonIndexSelected NOTIFY iPopUpDefaultButtonIndexSelectedChanged)
    Q_PROPERTY(int iPopUpSelectedButtonIndex READ iPopUpSelectedButtonIndex WRITE setIPopUpSelectedButtonIndex NOTIFY iPopUpSelectedButtonIndexChanged)
    Q_PROPERTY(bool bPopUpVisible READ bPopUpVisible WRITE setBPopUpVisible NOTIFY bPopUpVisibleChanged)
    Q_PROPERTY(bool bPopUpValueSliderVisible READ bPopUpValueSliderVisible NOTIFY bPopUpValueSliderVisibleChanged)
    Q_PROPERTY(bool bPopUpStressTestDurationVisible READ bPopUpStressTestDurationVisible NOTIFY bPopUpStressTestDurationVisibleChanged)
    Q_PROPERTY(QString strPopUpIcon READ strPopUpIcon NOTIFY strPopUpIconChanged)
    Q_PROPERTY(QString strMaxOffsetValue READ strMaxOffsetValue CONSTANT)
    Q_PROPERTY(int iMaxOffsetMinValue READ iMaxOffsetMinValue CONSTANT)
    Q_PROPERTY(int iMaxOffsetMaxValue READ iMaxOffsetMaxValue CONSTANT)
    Q_PROPERTY(int iMaxOffsetCurrentValue READ iMaxOffsetCurrentValue WRITE setIMaxOffsetCurrentValue NOTIFY iMaxOffsetCurrentValueChanged)
    Q_PROPERTY(int iStressTestDurationMinValue READ iStressTestDurationMinValue CONSTANT)
    Q_PROPERTY(int iStressTestDurationMaxValue READ iStressTestDurationMaxValue CONSTANT)
    Q_PROPERTY(int iStressTestDurationCurrentValue READ iStressTestDurationCurrentValue WRITE setIStressTestDurationCurrentValue NOTIFY iStressTestDurationCurrentValueChanged)
    Q_PROPERTY(bool bMethodSwitchVisible READ bMethodSwitchVisible NOTIFY bMethodSwitchVisibleChanged)
    Q_PROPERTY(bool bCoButtonInModeVisible READ bCoButtonInModeVisible WRITE setBCoButtonInModeVisible NOTIFY bCoButtonInModeVisibleChanged)
    Q_PROPERTY(bool bCoButtonInMethodVisible READ bCoButtonInMethodVisible WRITE setBCoButtonInMethodVisible NOTIFY bCoButtonInMethodVisibleChanged)
    Q_PROPERTY(QString strCurveOptimizerButtonText READ strCurveOptimizerButtonText NOTIFY strCurveOptimizerButtonTextChanged)
    Q_PROPERTY(SwitchListModel* modeSwitchData READ modeSwitchData CONSTANT)
    Q_PROPERTY(SwitchListModel* methodSwitchData READ methodSwitchData CONSTANT)
    Q_PROPERTY(bool bShowCurveOptimizerAdditionalHelpIcon READ bShowCurveOptimizerAdditionalHelpIcon NOTIFY bShowCurveOptimizerAdditionalHelpIconChanged)
    Q_PROPERTY(QString strCurveOptimizerAdditionalHelpToolTip READ strCurveOptimizerAdditionalHelpToolTip NOTIFY strCurveOptimizerAdditionalHelpToolTipChanged)
    Q_PROPERTY(QString strCurrentRunningCurveOptimizerMethod READ strCurrentRunningCurveOptimizerMethod NOTIFY strCurrentRunningCurveOptimizerMethodChanged)
    Q_PROPERTY(QString strCurrentRunningCurveOptimizerMode READ strCurrentRunningCurveOptimizerMode NOTIFY strCurrentRunningCurveOptimizerModeChanged)
    // clang-format on

public:
    // These are IDs, not list positions; modeIndex() turns one into a position. Do not compute a
    // position as modeId - kModeOff: in a mode list of 4006, 4007 and 4009, Per Core sits at
    // position 2, while the subtraction gives 3.
    static constexpr int kModeOff = 4006;
    static constexpr int kModeAllCores = 4007;
    static constexpr int kModePerDie = 4008;
    static constexpr int kModePerCore = 4009;
    // OC modes have IDs of their own, unrelated to the 4006-4009 range. m_iOcMode is initialized
    // to kOcModeDefault, so isOCModeTuningManual() reports false unless 3008 has been stored.
    static constexpr int kOcModeManual = 3008;
    static constexpr int kOcModeDefault = 3004;

    // Which offset list: the six the handler fills, and the base all-cores list.
    enum class Scope { AllCores, PerDie, PerCore };

    explicit CpuCurveOptimizerModel(QObject* parent = nullptr);
    // Ownership differs by kind of object: the switch models belong to this class, whereas the
    // offset objects in its lists belong to the handler and are not to be deleted here.
    ~CpuCurveOptimizerModel() override;

    // ---- property reads
    bool bIsCpuCurveOptimizerDashboardSupported() const { return m_bDashboardSupported; }
    // This read and the ones below it hand back a stored field and compute nothing, so a value is
    // only as fresh as the last setter or refresh that wrote it. After changing state that feeds a
    // derived field, run the refresh that recomputes it, or QML keeps the old value.
    bool bIsCpuCurveOptimizerTuningSupported() const { return m_bTuningSupported; }
    bool bIsCpuCurveOptimizerTuningVisible() const { return m_bTuningVisible; }
    bool bIsCpuCurveOptimizerControlMetricsExpanded() const { return m_bMetricsExpanded; }
    bool bIsCpuCurveOptimizerControlTuningExpanded() const { return m_bTuningExpanded; }
    bool bIsCpuCurveOptimizerControlProfileExpanded() const { return m_bProfileExpanded; }
    int iCurveOptimizerMethodConfigID() const { return m_iMethodConfigId; }
    bool bCpuCurveOptimizerMethodTuning() const { return m_bMethodManual; }
    bool bIsAutomaticMethodEnabled() const { return m_bAutomaticMethodEnabled; }
    int iCurveOptimizerModeConfigID() const { return m_iModeConfigId; }
    int iCpuCurveOptimizerModeIndexTuning() const { return m_iModeIndexTuning; }
    bool bIsCurveOptimizerTuningModeNotInOFFState() const { return m_bTuningModeNotOff; }
    QString strCpuCurveOptimizerModeMetrics() const { return m_strModeMetrics; }
    bool bIsCurveOptimizerDashboardModeNotInOFFState() const { return m_bDashboardModeNotOff; }
    QString strCpuCoModeButtonIconSource() const { return m_strStatusIcon; }
    bool bCpuCoAutomaticStatusVisible() const { return m_bStatusVisible; }
    QString strCpuCoAutomaticStatusToolTip() const { return m_strStatusToolTip; }
    int iCurveOptimizerOffsetAllCoresConfigID() const { return m_iAllCoresConfigId; }
    QString strCurveOptimizerOffsetDisplayName() const { return m_strOffsetDisplayName; }
    // Reads the shown list, which is separate from the lists kept per method. The returned QList
    // is a copy of pointers: a caller can't add or remove entries in the model through it, but a
    // change made to an offset object is seen by everyone who holds that object.
    QList<CpuCurveOptimizerOffset*> cpuCurveOptimizerOffsetAllCores() const { return m_shownAllCores; }
    // Tied to the automatic list whatever the chosen method is, unlike the read above, which
    // follows the shown list. Pointing both at the same member would make the metrics side change
    // with the user's method choice.
    QList<CpuCurveOptimizerOffset*> cpuCurveOptimizerOffsetMetricsAllCores() const { return m_autoAllCores; }
    bool cpuCurveOptimizerOffsetMetricsAllCoresVisible() const { return m_bMetricsAllCoresVisible; }
    bool bShowCpuOffsetTuningAllCores() const { return m_bShowAllCores; }
    bool bShowCpuOffsetTuningAllCoresEditable() const { return m_bShowAllCoresEditable; }
    int iCurveOptimizerOffsetPerDieConfigID() const { return m_iPerDieConfigId; }
    bool cpuCurveOptimizerOffsetMetricsPerDieVisible() const { return m_bMetricsPerDieVisible; }
    QList<CpuCurveOptimizerOffset*> cpuCurveOptimizerOffsetPerDie() const { return m_shownPerDie; }
    bool bShowCpuOffsetPerDie() const { return m_bShowPerDie; }
    bool bShowCpuOffsetPerDieEditable() const { return m_bShowPerDieEditable; }
    int iCurveOptimizerOffsetPerCoreConfigID() const { return m_iPerCoreConfigId; }
    // Matched by position with the core names in the next read. A slot with no running core keeps
    // its place and has an empty name, so dropping its entry from one list alone would put every
    // later offset under the wrong core.
    QList<int> cpuCurveOptimizerDashboardDisplayOffsetPerCore() const { return m_dashboardPerCore; }
    QStringList strListCpuCurveOptimizerDashboardCoreNames() const { return m_dashboardCoreNames; }
    // The text form and, in the next read, the integer form of the per-core tuning values. They
    // are separate members with separate signals, so code that changes one has to bring the other
    // into step and announce both.
    QStringList strListCpuCurveOptimizerTuningDisplayOffsetPerCore() const { return m_tuningTextPerCore; }
    QList<int> iListCpuCurveOptimizerTuningDisplayOffsetPerCore() const { return m_tuningRawPerCore; }
    QList<CpuCurveOptimizerOffset*> cpuCurveOptimizerOffsetPerCore() const { return m_shownPerCore; }
    bool cpuCurveOptimizerOffsetMetricsPerCoreVisible() const { return m_bMetricsPerCoreVisible; }
    bool bShowCpuOffsetPerCore() const { return m_bShowPerCore; }
    bool bShowCpuOffsetPerCoreMirror() const { return m_bShowPerCoreMirror; }
    bool bShowCpuOffsetPerCoreEditable() const { return m_bShowPerCoreEditable; }
    int iCurveOptimizerDifferenceOffsetConfigID() const { return m_iDifferenceConfigId; }
    QString strCurveOptimizerDifferenceOffsetDisplayName() const { return m_strDifferenceName; }
    QString strCurveOptimizerDifferenceOffsetTooltip() const { return m_strDifferenceTooltip; }
    int iCpuCurveOptimizerDifferenceOffsetMinVal() const { return m_iDifferenceMin; }
    // The maximum can change while a page is open and has a change signal, unlike the minimum
    // above, which is a CONSTANT property and is expected to stay put after set-up.
    int iCpuCurveOptimizerDifferenceOffsetMaxVal() const { return m_iDifferenceMax; }
    int iCpuCurveOptimizerDifferenceOffsetTuningVal() const { return m_iDifference; }
    bool bCpuCurveOptimizerDifferenceOffsetVisible() const { return m_bDifferenceVisible; }
    int iCpuCoMinOffsetValue() const { return m_iMinOffset; }
    int iCpuCoMaxOffsetValue() const { return m_iMaxOffset; }
    int iCpuCoOffsetStepsize() const { return m_iOffsetStep; }
    int iCpuCurveOptimizerPercentageCompletion() const { return m_iPercentage; }
    QString strCpuCurveOptimizerTimeRemaining() const { return m_strTimeRemaining; }
    QString strCpuCurveOptimizerPopUpHeaderMsg() const { return m_popUp.strHeader; }
    QString strCpuCurveOptimizerPopUpSubHeaderMsg() const { return m_popUp.strSubHeader; }
    QString strCpuCurveOptimizerPopUpMsg() const { return m_popUp.strMessage; }
    QVariantList varListButtonsText() const { return m_popUp.listButtons; }
    QVariantList varListPopUpSelectionText() const { return m_popUp.listSelection; }
    int iPopUpDefaultButtonIndexSelected() const { return m_popUp.iDefaultButtonIndex; }
    // The selection lives in the same struct as the texts and the default index, so assigning a
    // whole CurveOptimizerPopUpInfo over m_popUp also replaces what the user had selected. Read
    // the selection before loading another pop-up's content.
    int iPopUpSelectedButtonIndex() const { return m_popUp.iSelectedButtonIndex; }
    bool bPopUpVisible() const { return m_bPopUpVisible; }
    // A pop-up was asked to open and none has opened since: a page built later (the start-up's resumed run)
    // opens it then.
    Q_INVOKABLE bool isPopUpOpenPending() const { return m_bPopUpOpenPending; }
    bool bPopUpValueSliderVisible() const { return m_popUp.bValueSliderVisible; }
    bool bPopUpStressTestDurationVisible() const { return m_popUp.bStressDurationVisible; }
    QString strPopUpIcon() const { return m_popUp.strIcon; }
    QString strMaxOffsetValue() const { return m_strMaxOffsetValue; }
    int iMaxOffsetMinValue() const { return m_iMaxOffsetMin; }
    int iMaxOffsetMaxValue() const { return m_iMaxOffsetMax; }
    int iMaxOffsetCurrentValue() const { return m_iMaxOffsetCurrent; }
    int iStressTestDurationMinValue() const { return m_iDurationMin; }
    int iStressTestDurationMaxValue() const { return m_iDurationMax; }
    int iStressTestDurationCurrentValue() const { return m_iDurationCurrent; }
    bool bMethodSwitchVisible() const { return m_bMethodSwitchVisible; }
    bool bCoButtonInModeVisible() const { return m_bButtonInMode; }
    bool bCoButtonInMethodVisible() const { return m_bButtonInMethod; }
    QString strCurveOptimizerButtonText() const { return m_strButtonText; }
    // Null until the handler has passed a model to setModeSwitchData(). The property is CONSTANT,
    // so a binding evaluated before that would hold on to the null pointer; the same goes for the
    // method switch below.
    SwitchListModel* modeSwitchData() const { return m_modeSwitch; }
    SwitchListModel* methodSwitchData() const { return m_methodSwitch; }
    bool bShowCurveOptimizerAdditionalHelpIcon() const { return m_bHelpIconVisible; }
    QString strCurveOptimizerAdditionalHelpToolTip() const { return m_strHelpToolTip; }
    QString strCurrentRunningCurveOptimizerMethod() const { return m_strRunningMethod; }
    QString strCurrentRunningCurveOptimizerMode() const { return m_strRunningMode; }

    // ---- property writes
    void setBIsCpuCurveOptimizerTuningVisible(bool value);
    void setBIsCpuCurveOptimizerControlMetricsExpanded(bool value);
    void setBIsCpuCurveOptimizerControlTuningExpanded(bool value);
    void setBIsCpuCurveOptimizerControlProfileExpanded(bool value);
    // true: Manual. Switching to Automatic is refused while the automatic method is not enabled.
    void setBCpuCurveOptimizerMethodTuning(bool manual);
    // Takes a position, whereas setICpuCurveOptimizerModeTuning() takes a mode ID such as 4007.
    // Both are plain int, so the compiler won't notice when one is passed for the other.
    void setICpuCurveOptimizerModeIndexTuning(int index);
    void setICpuCurveOptimizerDifferenceOffsetMaxVal(int value);
    // Also stored as the difference offset of the scope and method in use.
    void setICpuCurveOptimizerDifferenceOffsetTuningVal(int value);
    void setIPopUpSelectedButtonIndex(int value);
    // Stored without a signal: the pop-up itself tells the model whether it is open.
    void setBPopUpVisible(bool value)
    {
        m_bPopUpVisible = value;
        // Only an opening settles the pending request. With the request pending, a page that
        // reports false leaves isPopUpOpenPending() at true, so the pop-up can still be opened
        // later; the first report of true clears it. Clearing it on both values would lose the
        // request as soon as a page reported its closed state.
        if (value)
            m_bPopUpOpenPending = false;
    }
    void setIMaxOffsetCurrentValue(int value);
    void setIStressTestDurationCurrentValue(int value);
    void setBCoButtonInModeVisible(bool value);
    void setBCoButtonInMethodVisible(bool value);

    // ---- invokable from QML
    Q_INVOKABLE bool getBIsModePerCCD() const { return m_iModeTuning == kModePerDie; }
    Q_INVOKABLE bool isPopUpIndexOptimizationComplete() const
    {
        // Looks at the content last stored in m_popUp and not at m_bPopUpVisible, so the answer is
        // about which pop-up is loaded and doesn't by itself prove that it is on screen.
        return m_popUp.iPopUpId == CurveOptimizerPopUp::OptimizationComplete;
    }
    // Stored as given, without a range check or a signal. The handler picks it up through
    // radioButtonIndex(), so the index must be written before the action that makes the handler
    // read it.
    Q_INVOKABLE void setIRadioButtonIndexSelected(int c_iValue) { m_iRadioIndex = c_iValue; }
    Q_INVOKABLE bool isOCModeTuningManual() const { return m_iOcMode == kOcModeManual; }
    // This and the next two calls take the inputs of the rules that switch the control off: the OC
    // mode, parked cores and LCM. More than one can apply at a time, and lifting one must not be
    // taken to mean that the others are gone.
    Q_INVOKABLE void handleOCModeChange(int ocMode);
    Q_INVOKABLE void handleCoresParked(bool coresParked);
    Q_INVOKABLE void handleLCMChange(int lcmValue);
    // Records the parked-core state in force, apart from m_bCoresParkedTuning, which is the tuning
    // side. The next setter does the same for LCM. Neither signals nor refreshes anything, so code
    // that depends on the new value has to be run by the caller.
    Q_INVOKABLE void setBMetricsCoreParked(bool c_bCoresParked) { m_bMetricsCoresParked = c_bCoresParked; }
    Q_INVOKABLE void setIMetricsLCMValue(int c_iLCMValue) { m_iMetricsLcm = c_iLCMValue; }
    // Returns the flag last stored by setBIsSystemCurrentInStockMode() and checks nothing itself.
    // isSystemInStockMode() is the one that works out the answer, so the two can differ when the
    // state has moved since the flag was written.
    Q_INVOKABLE bool getBIsSystemCurrentInStockMode() const { return m_bSystemInStockMode; }
    Q_INVOKABLE void setBIsSystemCurrentInStockMode(bool c_bValue) { m_bSystemInStockMode = c_bValue; }
    // Only remembers that a warm reset is needed; it starts no reset. isWarmResetNeeded() gives
    // the flag back to the handler, and it stays set until someone stores false.
    Q_INVOKABLE void setBSystemWarmResetNeeded(bool c_bValue) { m_bWarmResetNeeded = c_bValue; }
    // Whether the system runs at stock settings as far as the curve optimizer is concerned: OC mode not
    // Manual, no parked core and LCM off in force, the curve optimizer OFF in force.
    Q_INVOKABLE bool isSystemInStockMode();
    // Returns OC Manual to its default, unparks the cores and switches LCM off; true when that needs a warm
    // reset to take effect.
    Q_INVOKABLE bool returnSystemToStock();
    // The handler's side of the two above: re-reads the parked-core and LCM state in force, and changes it.
    void setSystemHooks(std::function<void()> refresh, std::function<bool()> returnToStock)
    {
        // Both hooks are taken by value and moved into the members, so a second call replaces the
        // earlier pair. Whatever the callables capture must live as long as the model can call
        // them, because the model keeps them until they are replaced or it is destroyed.
        m_refreshSystemState = std::move(refresh);
        m_returnToStock = std::move(returnToStock);
    }

    // ---- state the handler reads
    int radioButtonIndex() const { return m_iRadioIndex; }
    bool isWarmResetNeeded() const { return m_bWarmResetNeeded; }
    // Reports the basic view both when that view was set and when no view has arrived yet. Code
    // that must tell these two apart has to look at m_advancedView itself.
    bool isAdvancedView() const { return m_advancedView.value_or(false); }
    int ocMode() const { return m_iOcMode; }
    // The four getters from here form two pairs, in force and then tuning. Compare like with like:
    // the metrics pair answers what the system runs with, the tuning pair what is chosen on the
    // page.
    bool metricsCoresParked() const { return m_bMetricsCoresParked; }
    int metricsLcm() const { return m_iMetricsLcm; }
    bool tuningCoresParked() const { return m_bCoresParkedTuning; }
    int tuningLcm() const { return m_iLcmTuning; }
    // The ID stays readable whether or not the pop-up is open, since this doesn't consult
    // m_bPopUpVisible.
    int shownPopUpId() const { return m_popUp.iPopUpId; }
    int modeTuning() const { return m_iModeTuning; }
    // The mode in force, kept apart from modeTuning(). It is initialized to 0, which is none of
    // the four mode IDs, so it can be told from OFF (4006) before the real mode is known.
    int modeInForce() const { return m_iModeInForce; }
    int sectionConfigId() const { return m_iSectionConfigId; }
    int groupConfigId() const { return m_iGroupConfigId; }
    QString groupTitle() const { return m_strGroupTitle; }
    // The captions of the two switches.
    Q_INVOKABLE QString modeLabel() const { return m_strModeLabel; }
    Q_INVOKABLE QString methodLabel() const { return m_strMethodLabel; }
    // Returned by reference, with no copy made. The reference follows later appends and is valid
    // only while the model lives; an iteration over it must not append to the list.
    const QList<int>& modeIds() const { return m_modeIds; }
    const QList<int>& methodIds() const { return m_methodIds; }
    // Available and enabled are two separate flags. usesManualLists() looks only at this one: when
    // it is false, the manual lists are used even if m_bMethodManual is false. The basic view
    // needs both flags before it offers the optimizer.
    bool isAutomaticMethodAvailable() const { return m_bAutomaticMethodAvailable; }
    bool isPerDieSupported() const { return m_bPerDieSupported; }
    bool hasMethodSwitch() const { return m_bHasMethodSwitch; }
    int coresShownPerDie() const { return m_iCoresShownPerDie; }
    // The manual lists are in use: the method is Manual or the automatic method is unavailable.
    bool usesManualLists() const { return !m_bAutomaticMethodAvailable || m_bMethodManual; }
    // What the page offers in a view: in the view it shows, what it shows; in the other, what that view
    // would show. The basic view offers the automatic optimizer's all-cores result only, and nothing
    // without it; the advanced view every mode and method.
    bool tuningVisibleIn(bool advanced) const
    {
        // The stored flag describes only the view on display, so it can't answer for the other
        // one. For example, with the basic view showing and m_bTuningVisible false, asking about
        // the advanced view skips the flag and yields true, because tuningOfferedIn(true) is true
        // unconditionally.
        return showsView(advanced) ? m_bTuningVisible : tuningOfferedIn(advanced);
    }
    // The || binds tighter than ?:, so the first branch covers the view on display and any
    // question about the advanced view. The second branch is left for asking about the basic view
    // while the advanced one shows. With the automatic method available and enabled and Manual
    // chosen, that gives false, since the basic view would go automatic. With the method
    // unavailable, tuningOfferedIn(false) is false and the result is usesManualLists(), which is
    // true.
    bool usesManualListsIn(bool advanced) const
    {
        // The basic view switches the method to automatic wherever it offers the optimizer.
        return showsView(advanced) || advanced ? usesManualLists()
                                               : !tuningOfferedIn(false) && usesManualLists();
    }
    bool modeOfferedIn(bool advanced, int modeId) const
    {
        // For the basic view, 4006 and 4007 pass while 4008 and 4009 don't. For the advanced view
        // any ID passes, even one the mode list lacks, so this is a rule about views and no check
        // that the processor supports the mode; use modeIndex() for membership.
        return advanced || modeId == kModeOff || modeId == kModeAllCores;
    }

    // ---- the handler's set-up and refresh
    void setAdvancedView(bool advanced);
    // Negative IDs and IDs the mode list does not offer are ignored.
    void setICpuCurveOptimizerModeTuning(int modeId);
    // Concerns the mode the hardware runs in, not the one selected on the page, which
    // setICpuCurveOptimizerModeTuning() handles. Mixing them up would make a pending choice look
    // as if it were already applied.
    void setModeInForce(int modeId);
    void setStrCpuCurveOptimizerModeMetrics(const QString& value);
    void setStrCurrentRunningCurveOptimizerMethod(const QString& value);
    void setStrCurrentRunningCurveOptimizerMode(const QString& value);
    void setStrCpuCurveOptimizerTimeRemaining(const QString& value);
    // Kept within 0-100.
    void setICpuCurveOptimizerPercentageCompletion(int value);
    void setCpuCurveOptimizerOffsetMetricsAllCoresVisible(bool value);
    void setCpuCurveOptimizerOffsetMetricsPerDieVisible(bool value);
    void setCpuCurveOptimizerOffsetMetricsPerCoreVisible(bool value);

    // Like the other configuration setters in this block, it stores without a signal. QML that has
    // already read such a value isn't told of a change, which is why these calls belong to set-up.
    void setSectionConfig(int id, const QString& groupTitle)
    {
        m_iSectionConfigId = id;
        m_strGroupTitle = groupTitle;
    }
    void setGroupConfigId(int id) { m_iGroupConfigId = id; }
    // The ID is read through a CONSTANT property and the label through the invokable modeLabel().
    // Neither has a change signal, so both must be set before the page asks for them;
    // setMethodConfig() works the same way.
    void setModeConfig(int id, const QString& label)
    {
        m_iModeConfigId = id;
        m_strModeLabel = label;
    }
    void setMethodConfig(int id, const QString& label)
    {
        m_iMethodConfigId = id;
        m_strMethodLabel = label;
    }
    // Three plain ints in the order all cores, per die, per core. A swapped pair compiles and
    // would make the page use one scope's configuration ID for another.
    void setOffsetConfigIds(int allCores, int perDie, int perCore)
    {
        m_iAllCoresConfigId = allCores;
        m_iPerDieConfigId = perDie;
        m_iPerCoreConfigId = perCore;
    }
    void setDifferenceConfig(int id, const QString& name, const QString& tooltip)
    {
        m_iDifferenceConfigId = id;
        m_strDifferenceName = name;
        m_strDifferenceTooltip = tooltip;
    }
    void setStrCurveOptimizerOffsetDisplayName(const QString& value) { m_strOffsetDisplayName = value; }
    void setBIsCpuCurveOptimizerDashboardSupported(bool value) { m_bDashboardSupported = value; }
    void setBIsCpuCurveOptimizerTuningSupported(bool value) { m_bTuningSupported = value; }
    // Feeds usesManualLists() and tuningOfferedIn(), which read it afresh on each call. The stored
    // visibility and shown lists don't follow by themselves, so set it before the view and the
    // lists are refreshed.
    void setAutomaticMethodAvailable(bool value) { m_bAutomaticMethodAvailable = value; }
    void setBIsAutomaticMethodEnabled(bool value) { m_bAutomaticMethodEnabled = value; }
    void setPerDieSupported(bool value) { m_bPerDieSupported = value; }
    void setHasMethodSwitch(bool value) { m_bHasMethodSwitch = value; }
    void setCoresShownPerDie(int value) { m_iCoresShownPerDie = value; }
    // Stores the range as given, without ordering the bounds or checking the step. Offsets are
    // never positive here, so the minimum is the strongest offset, the one furthest below zero.
    void setOffsetRange(int minimum, int maximum, int step)
    {
        m_iMinOffset = minimum;
        m_iMaxOffset = maximum;
        m_iOffsetStep = step;
    }
    void setICpuCurveOptimizerDifferenceOffsetMinVal(int value) { m_iDifferenceMin = value; }
    // Sets the bounds and the label only. m_iMaxOffsetCurrent isn't adjusted to the new range, so
    // the caller has to set a current value that fits; setDurationRange() leaves its current value
    // alone in the same way.
    void setMaxOffsetRange(const QString& label, int minimum, int maximum)
    {
        m_strMaxOffsetValue = label;
        m_iMaxOffsetMin = minimum;
        m_iMaxOffsetMax = maximum;
    }
    void setDurationRange(int minimum, int maximum)
    {
        m_iDurationMin = minimum;
        m_iDurationMax = maximum;
    }
    // The switch models; the model owns them.
    void setModeSwitchData(SwitchListModel* model);
    void setMethodSwitchData(SwitchListModel* model);

    void appendModeId(int modeId);
    void appendMethodId(int methodId);
    // Adds the two marks for one mode, which are later addressed by position. Call it once for
    // each appended mode and in the same order, or the marks end up on a different mode. Both
    // arguments are bool, so their order matters too.
    void appendModeMarks(bool derived, bool interrupted);
    // The objects stay the handler's. The manual per-core append also grows the per-core display lists.
    void appendOffset(Scope scope, bool automatic, CpuCurveOptimizerOffset* offset);
    // The base list is held apart from the six lists that a scope and a method select. Scope has
    // no value for it, so offsets() can't be asked for it by a name of its own.
    void appendBaseAllCoresOffset(CpuCurveOptimizerOffset* offset);
    // Gives access to the model's own list, not a copy. The entries are non-const pointers, so a
    // caller can't alter the list through this reference but can still change the offset objects.
    const QList<CpuCurveOptimizerOffset*>& offsets(Scope scope, bool automatic) const;

    // Current (in force) values copied across scopes, so each object compares with what its cores run at.
    void spreadAllCoresCurrentValue();
    void spreadPerDieCurrentValues();
    void clearCurrentValues(Scope scope);
    // Expects one value per core slot, including slots without a running core, in the same order
    // as the names given to setDashboardCoreNames(). Update both when the set of running cores
    // changes.
    void setDashboardPerCore(const QList<int>& values);
    void setDashboardCoreNames(const QStringList& names);

    void resetOffsetTuningValues(Scope scope, bool automatic);
    // This and the next call both overwrite manual values, but from different sources: here the
    // automatic run's result, there what is in force. The two differ whenever a result hasn't been
    // applied, so they aren't interchangeable.
    void copyAutomaticIntoManual(Scope scope);
    void copyCurrentIntoManual(Scope scope);
    // The list the tuning mode shows (automatic only once the mode is optimized), and its tests.
    QList<CpuCurveOptimizerOffset*> shownOffsets() const;
    bool hasNonZeroOffsets() const;
    bool isOffsetChangedFromCurrent() const;
    bool isModeOptimized(int modeId) const;
    bool isModeInterrupted(int modeId) const;
    // Gives the first matching position, or -1 when the mode isn't in the list. With m_modeIds
    // holding 4006, 4007 and 4009, asking for 4009 gives 2 and asking for 4008 gives -1. Test for
    // -1 before using the result as an index, for instance with setModeDerived().
    int modeIndex(int modeId) const { return m_modeIds.indexOf(modeId); }
    void setModeDerived(int index, bool value);
    // Also refreshes the automatic-run status icon.
    void setModeInterrupted(int index, bool value);
    // Acts on the status icon, its tooltip and its visibility. setModeInterrupted() already
    // triggers this refresh, so a separate call is needed only when something else behind the
    // status has changed.
    void updateAutomaticStatus();
    // Recomputes the per-core display lists, the shown lists and their flags, the difference offset and
    // the action button from the current mode, method and view.
    void refreshTuningView();
    void updateDisplayLists();
    // The stored difference offset of a scope and method (manual all cores has none: 0).
    int storedDifference(Scope scope, bool automatic) const;

    // Takes the complete description of one pop-up, so fill every field that matters before the
    // call; a field left at its default replaces the previous pop-up's value and doesn't inherit
    // it.
    void showPopUp(const CurveOptimizerPopUpInfo& info);
    void setShowCpuOffsetTuningAllCores(bool value);
    void setShowCpuOffsetPerDie(bool value);
    void setShowCpuOffsetPerCore(bool value);
    void setDifferenceOffsetVisible(bool value);

    // Static, so it depends on the ID alone and not on the mode selected in the model. Scope has
    // three values for four modes: OFF has no scope of its own, and a caller for whom that matters
    // must test for kModeOff first.
    static Scope scopeOfMode(int modeId);

public slots:
    // One slot per method, because the offset object is the only argument and the method has to
    // come from the slot it is connected to. Connecting a manual offset to the automatic slot
    // would book its change under the wrong method.
    void handleCpuOffsetAutomaticValChanged(CpuCurveOptimizerOffset* cpuOffsetData);
    void handleCpuOffsetManualValChanged(CpuCurveOptimizerOffset* cpuOffsetData);

signals:
    // The change signals carry no value. A receiver reads the property back, so the member has to
    // be written before its signal is emitted; otherwise a directly connected binding picks up the
    // old value.
    void bIsCpuCurveOptimizerTuningVisibleChanged();
    void bIsCpuCurveOptimizerControlMetricsExpandedChanged();
    void bIsCpuCurveOptimizerControlTuningExpandedChanged();
    void bIsCpuCurveOptimizerControlProfileExpandedChanged();
    void bCpuCurveOptimizerMethodTuningChanged();
    void iCpuCurveOptimizerModeIndexTuningChanged();
    void bIsCurveOptimizerTuningModeNotInOFFStateChanged();
    void strCpuCurveOptimizerModeMetricsChanged();
    void bIsCurveOptimizerDashboardModeNotInOFFStateChanged();
    void strCpuCoModeButtonIconSourceChanged();
    void bCpuCoAutomaticStatusVisibleChanged();
    void strCpuCoAutomaticStatusToolTipChanged();
    void cpuCurveOptimizerOffsetAllCoresChanged();
    void cpuCurveOptimizerOffsetMetricsAllCoresChanged();
    void cpuCurveOptimizerOffsetMetricsAllCoresVisibleChanged();
    void bShowCpuOffsetTuningAllCoresChanged();
    void bShowCpuOffsetTuningAllCoresEditableChanged();
    void cpuCurveOptimizerOffsetMetricsPerDieVisibleChanged();
    void cpuCurveOptimizerOffsetPerDieChanged();
    void bShowCpuOffsetPerDieChanged();
    void bShowCpuOffsetPerDieEditableChanged();
    void cpuCurveOptimizerDashboardDisplayOffsetPerCoreChanged();
    void strListCpuCurveOptimizerDashboardCoreNamesChanged();
    void strListCpuCurveOptimizerTuningDisplayOffsetPerCoreChanged();
    void iListCpuCurveOptimizerTuningDisplayOffsetPerCoreChanged();
    void cpuCurveOptimizerOffsetPerCoreChanged();
    void cpuCurveOptimizerOffsetMetricsPerCoreVisibleChanged();
    void bShowCpuOffsetPerCoreChanged();
    void bShowCpuOffsetPerCoreMirrorChanged();
    void bShowCpuOffsetPerCoreEditableChanged();
    void iCpuCurveOptimizerDifferenceOffsetMaxValChanged();
    void iCpuCurveOptimizerDifferenceOffsetTuningValChanged();
    void bCpuCurveOptimizerDifferenceOffsetVisibleChanged();
    void iCpuCurveOptimizerPercentageCompletionChanged();
    void strCpuCurveOptimizerTimeRemainingChanged();
    void strCpuCurveOptimizerPopUpHeaderMsgChanged();
    void strCpuCurveOptimizerPopUpSubHeaderMsgChanged();
    void strCpuCurveOptimizerPopUpMsgChanged();
    void varListButtonsTextChanged();
    void varListPopUpSelectionTextChanged();
    void iPopUpDefaultButtonIndexSelectedChanged();
    void iPopUpSelectedButtonIndexChanged();
    void bPopUpVisibleChanged();
    void bPopUpValueSliderVisibleChanged();
    void bPopUpStressTestDurationVisibleChanged();
    void strPopUpIconChanged();
    void iMaxOffsetCurrentValueChanged();
    void iStressTestDurationCurrentValueChanged();
    void bMethodSwitchVisibleChanged();
    void bCoButtonInModeVisibleChanged();
    void bCoButtonInMethodVisibleChanged();
    void strCurveOptimizerButtonTextChanged();
    void bShowCurveOptimizerAdditionalHelpIconChanged();
    void strCurveOptimizerAdditionalHelpToolTipChanged();
    void strCurrentRunningCurveOptimizerMethodChanged();
    void strCurrentRunningCurveOptimizerModeChanged();

    // List signals without a property of their own.
    void modeCpuCoMethodNameModelChanged();
    void modeCpuCoMethodIndexModelChanged();
    void modeCpuCoMethodVisibleModelChanged();
    void modeCpuCoModeNameModelChanged();
    void modeCpuCoModeIndexModelChanged();
    void modeCpuCoModeDerivedModelChanged();
    void modeCpuCoModeInteruptedModelChanged();
    void modeCpuCoModeVisibleModelChanged();
    void listCoButtonVisibleModelChanged();

    // These four carry no arguments either. A receiver finds the content, the selected button and
    // the slider values in the model, so those must be stored before the signal goes out.
    void showCpuCurveOptimizerPopUp();
    void cpuCurveOptimizerPopUpButtonClicked();
    void loadCpuCurveOptimizerPopUpInfo();
    void notifyCurveOptimizerStressTestStarted();

private:
    // The writable counterpart of offsets(), kept private so that outside code adds entries only
    // through the append calls. It returns a reference so that a change lands in the member
    // itself.
    QList<CpuCurveOptimizerOffset*>& list(Scope scope, bool automatic);
    void setHelpText(const QString& text);
    // The help text by the order OC Manual, parked cores, LCM.
    void updateHelpTextForState();
    void updateButton();
    void updateShownLists();
    void updateDifferenceOffset();
    void setDifferenceValue(int value);
    void setDifferenceMax(int value);
    void setStatus(const QString& icon, const QString& text, bool visible);
    void setMethodManual(bool manual);
    void setModeSwitchEnabled(int modeId, bool enabled);
    void syncSwitchSelection();
    void markChanged(CpuCurveOptimizerOffset* offset, bool automatic);

    // The defaults describe a model before set-up: nothing supported, nothing visible, IDs and
    // ranges at zero. A page bound at this point shows no tuning controls, and for the CONSTANT
    // properties it isn't told when the real values come.
    bool m_bDashboardSupported = false;
    bool m_bTuningSupported = false;
    bool m_bTuningVisible = false;
    bool m_bMetricsExpanded = false;
    bool m_bTuningExpanded = false;
    bool m_bProfileExpanded = true;
    int m_iMethodConfigId = 0;
    bool m_bMethodManual = false;
    bool m_bAutomaticMethodEnabled = false;
    int m_iModeConfigId = 0;
    int m_iModeIndexTuning = 0;
    bool m_bTuningModeNotOff = false;
    QString m_strModeMetrics;
    bool m_bDashboardModeNotOff = false;
    QString m_strStatusIcon;
    bool m_bStatusVisible = false;
    QString m_strStatusToolTip;
    int m_iAllCoresConfigId = 0;
    QString m_strOffsetDisplayName;
    // Holds the same pointers as the per-method lists further down, with no objects of its own.
    // When an offset object is about to be destroyed, it has to leave this list as well as the
    // list it was appended to.
    QList<CpuCurveOptimizerOffset*> m_shownAllCores;
    bool m_bMetricsAllCoresVisible = false;
    bool m_bShowAllCores = false;
    bool m_bShowAllCoresEditable = false;
    int m_iPerDieConfigId = 0;
    bool m_bMetricsPerDieVisible = false;
    QList<CpuCurveOptimizerOffset*> m_shownPerDie;
    bool m_bShowPerDie = false;
    bool m_bShowPerDieEditable = false;
    int m_iPerCoreConfigId = 0;
    QList<int> m_dashboardPerCore;
    QStringList m_dashboardCoreNames;
    QStringList m_tuningTextPerCore;
    QList<int> m_tuningRawPerCore;
    QList<CpuCurveOptimizerOffset*> m_shownPerCore;
    bool m_bMetricsPerCoreVisible = false;
    bool m_bShowPerCore = false;
    bool m_bShowPerCoreMirror = false;
    bool m_bShowPerCoreEditable = false;
    int m_iDifferenceConfigId = 0;
    QString m_strDifferenceName;
    QString m_strDifferenceTooltip;
    int m_iDifferenceMin = 0;
    int m_iDifferenceMax = 0;
    // The difference offset on display. The values remembered per scope and method are in the
    // m_iDiff fields at the end, so a change of mode or method has to load the matching one here,
    // or the page shows another scope's number.
    int m_iDifference = 0;
    bool m_bDifferenceVisible = false;
    int m_iMinOffset = 0;
    int m_iMaxOffset = 0;
    int m_iOffsetStep = 0;
    int m_iPercentage = 0;
    QString m_strTimeRemaining;
    // Content only. Whether the pop-up is open or still waiting to open is tracked by the two
    // flags below, which lets content be loaded before a page exists to show it.
    CurveOptimizerPopUpInfo m_popUp;
    bool m_bPopUpVisible = false;
    bool m_bPopUpOpenPending = false;
    QString m_strMaxOffsetValue;
    int m_iMaxOffsetMin = 0;
    int m_iMaxOffsetMax = 0;
    int m_iMaxOffsetCurrent = 0;
    int m_iDurationMin = 0;
    int m_iDurationMax = 0;
    int m_iDurationCurrent = 0;
    bool m_bMethodSwitchVisible = false;
    bool m_bButtonInMode = false;
    bool m_bButtonInMethod = false;
    QString m_strButtonText;
    SwitchListModel* m_modeSwitch = nullptr;
    SwitchListModel* m_methodSwitch = nullptr;
    bool m_bHelpIconVisible = false;
    QString m_strHelpToolTip;
    QString m_strRunningMethod;
    QString m_strRunningMode;

    // Internal state.
    int m_iSectionConfigId = 0;
    int m_iGroupConfigId = 0;
    QString m_strGroupTitle;
    QString m_strModeLabel;
    QString m_strMethodLabel;
    // The selected mode as an ID, while m_iModeIndexTuning holds a position. They describe one
    // choice in two forms, so changing one without the other leaves the switch and the offset
    // lists in disagreement.
    int m_iModeTuning = kModeOff;
    int m_iModeInForce = 0;
    // An entry here and the entries at the same position in the next two lists belong to one mode.
    // Keep the three equal in length and order, because a position found with modeIndex() is also
    // used to address the marks.
    QList<int> m_modeIds;
    QList<bool> m_modeDerived;
    QList<bool> m_modeInterrupted;
    QList<int> m_methodIds;
    bool m_bAutomaticMethodAvailable = false;
    bool m_bPerDieSupported = false;
    bool m_bHasMethodSwitch = false;
    int m_iCoresShownPerDie = 0;
    // Unset until the first view arrives, so the first one always takes effect.
    std::optional<bool> m_advancedView;
    // An unset view counts as basic: before the first one arrives, showsView(false) is true and
    // showsView(true) is false. tuningVisibleIn() and usesManualListsIn() rely on this to have an
    // answer at any time.
    bool showsView(bool advanced) const { return m_advancedView.value_or(false) == advanced; }
    bool tuningOfferedIn(bool advanced) const
    {
        // The basic view needs the method to be both available and enabled. Available but not
        // enabled gives false for the basic view and true for the advanced one, which doesn't
        // depend on the automatic method at all.
        return advanced || (m_bAutomaticMethodAvailable && m_bAutomaticMethodEnabled);
    }
    int m_iOcMode = kOcModeDefault;
    // The tuning side of parked cores and LCM; the two fields after it hold the in-force side.
    // They are kept separately so that a choice not yet applied can be told from the running
    // state.
    bool m_bCoresParkedTuning = false;
    int m_iLcmTuning = 0;
    bool m_bMetricsCoresParked = false;
    int m_iMetricsLcm = 0;
    bool m_bSystemInStockMode = false;
    bool m_bWarmResetNeeded = false;
    int m_iRadioIndex = 0;
    // Empty until setSystemHooks() is called. Calling an empty std::function throws
    // std::bad_function_call, so test a hook before invoking it in code that may run earlier than
    // that.
    std::function<void()> m_refreshSystemState;
    std::function<bool()> m_returnToStock;

    // One list per combination of scope and method, giving six, plus the base list. The pointers
    // aren't owned, so the handler must keep each object alive while it is in any list, including
    // the shown ones.
    QList<CpuCurveOptimizerOffset*> m_autoAllCores;
    QList<CpuCurveOptimizerOffset*> m_manualAllCores;
    QList<CpuCurveOptimizerOffset*> m_autoPerDie;
    QList<CpuCurveOptimizerOffset*> m_manualPerDie;
    QList<CpuCurveOptimizerOffset*> m_autoPerCore;
    QList<CpuCurveOptimizerOffset*> m_manualPerCore;
    QList<CpuCurveOptimizerOffset*> m_baseAllCores;
    // Five values for six combinations: manual all cores has no difference offset, and
    // storedDifference() gives 0 for it. A new scope or method needs its own field here and a
    // matching case wherever these are read or written.
    int m_iDiffAutoAllCores = 0;
    int m_iDiffAutoPerDie = 0;
    int m_iDiffManualPerDie = 0;
    int m_iDiffAutoPerCore = 0;
    int m_iDiffManualPerCore = 0;
};
