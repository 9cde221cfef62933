#pragma once

#include "CCDModel.h"
#include "CCXCoresModel.h"
#include "CCXModel.h"
#include "NumberText.h"
#include "SwitchListModel.h"

#include <QList>
#include <QObject>
#include <QString>

class CoreModelCallbacks;

// The QML singleton "CoreModel" of the cores and core-voltage panels: the CCD > CCX > core tree with a flat
// list of all cores, the fixed facts the handler reads once (limits, support flags, labels), the live
// readings it refreshes, the tuning values the user edits, and the view rules of the Dashboard, the
// Workspace and the Profile page (which cores and CCDs show, the CCD buttons, the help texts of disabled
// controls, mirroring one speed to many cores). It keeps no hardware knowledge; everything else goes
// through the handler's callbacks.
class CoreModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool bIsCoresControlMetricsExpanded READ bIsCoresControlMetricsExpanded WRITE
            setBIsCoresControlMetricsExpanded NOTIFY bIsCoresControlMetricsExpandedChanged)
    Q_PROPERTY(bool bIsCoresControlTuningExpanded READ bIsCoresControlTuningExpanded WRITE
            setBIsCoresControlTuningExpanded NOTIFY bIsCoresControlTuningExpandedChanged)
    Q_PROPERTY(bool bIsCoresControlProfileExpanded READ bIsCoresControlProfileExpanded WRITE
            setBIsCoresControlProfileExpanded NOTIFY bIsCoresControlProfileExpandedChanged)
    Q_PROPERTY(bool bIsVoltageControlMetricsExpanded READ bIsVoltageControlMetricsExpanded WRITE
            setBIsVoltageControlMetricsExpanded NOTIFY bIsVoltageControlMetricsExpandedChanged)
    Q_PROPERTY(bool bIsVoltageControlTuningExpanded READ bIsVoltageControlTuningExpanded WRITE
            setBIsVoltageControlTuningExpanded NOTIFY bIsVoltageControlTuningExpandedChanged)
    Q_PROPERTY(bool bIsVoltageControlProfileExpanded READ bIsVoltageControlProfileExpanded WRITE
            setBIsVoltageControlProfileExpanded NOTIFY bIsVoltageControlProfileExpandedChanged)
    Q_PROPERTY(int iCoresPeakSpeed READ iCoresPeakSpeed NOTIFY iCoresPeakSpeedChanged)
    // The peak as the Dashboard shows it, alone and as the cores panel's "Peak <speed> <unit>"; signalled only
    // when it changes, so a tick that holds the peak builds and lays out no text.
    Q_PROPERTY(QString strCoresPeakSpeedText READ strCoresPeakSpeedText NOTIFY strCoresPeakSpeedTextChanged)
    Q_PROPERTY(QString strCoresPeakSummary READ strCoresPeakSummary NOTIFY strCoresPeakSpeedTextChanged)
    // The voltages in force as shown, at iVoltagePrecision places. Each is stored rounded to those places,
    // so it signals only when its text changes.
    Q_PROPERTY(QString strPCVValueText READ strPCVValueText NOTIFY dPCVValueChanged)
    Q_PROPERTY(QString strPCV0ValueText READ strPCV0ValueText NOTIFY dPCV0ValueChanged)
    Q_PROPERTY(QString strPCV1ValueText READ strPCV1ValueText NOTIFY dPCV1ValueChanged)
    Q_PROPERTY(QString strACVValueText READ strACVValueText NOTIFY dACVValueChanged)
    Q_PROPERTY(QString strACV0ValueText READ strACV0ValueText NOTIFY dACV0ValueChanged)
    Q_PROPERTY(QString strACV1ValueText READ strACV1ValueText NOTIFY dACV1ValueChanged)
    Q_PROPERTY(
        QList<CCDModel*> listCCDModel READ listCCDModel WRITE setListCCDModel NOTIFY listCCDModelChanged)
    Q_PROPERTY(QList<CCXCoresModel*> listAllCoresModel READ listAllCoresModel WRITE setListAllCoresModel
            NOTIFY listAllCoresModelChanged)
    Q_PROPERTY(bool bMirrorAllCoresSpeed READ bMirrorAllCoresSpeed WRITE setBMirrorAllCoresSpeed NOTIFY
            bMirrorAllCoresSpeedChanged)
    Q_PROPERTY(int iCoresViewSelectionDashboard READ iCoresViewSelectionDashboard WRITE
            setICoresViewSelectionDashboard NOTIFY iCoresViewSelectionDashboardChanged)
    Q_PROPERTY(int iCoresViewSelectionWorkspace READ iCoresViewSelectionWorkspace WRITE
            setICoresViewSelectionWorkspace NOTIFY iCoresViewSelectionWorkspaceChanged)
    Q_PROPERTY(int iCoresViewSelectionProfile READ iCoresViewSelectionProfile WRITE
            setICoresViewSelectionProfile NOTIFY iCoresViewSelectionProfileChanged)
    Q_PROPERTY(int iMinCoreSpeed READ iMinCoreSpeed CONSTANT)
    Q_PROPERTY(int iMaxCoreSpeed READ iMaxCoreSpeed CONSTANT)
    Q_PROPERTY(int iCoreSpeedStepSize READ iCoreSpeedStepSize CONSTANT)
    Q_PROPERTY(bool bCoreRankingModeDashboard READ bCoreRankingModeDashboard WRITE
            setBCoreRankingModeDashboard NOTIFY bCoreRankingModeDashboardChanged)
    Q_PROPERTY(bool bCoreRankingModeWorkspace READ bCoreRankingModeWorkspace WRITE
            setBCoreRankingModeWorkspace NOTIFY bCoreRankingModeWorkspaceChanged)
    Q_PROPERTY(bool bCoreRankingModeProfile READ bCoreRankingModeProfile WRITE setBCoreRankingModeProfile
            NOTIFY bCoreRankingModeProfileChanged)
    Q_PROPERTY(
        bool bTuningAdvanceViewVisible READ bTuningAdvanceViewVisible NOTIFY bTuningAdvanceViewVisibleChanged)
    Q_PROPERTY(double dTuningTargetVoltage READ dTuningTargetVoltage WRITE setDTuningTargetVoltage NOTIFY
            dTuningTargetVoltageChanged)
    Q_PROPERTY(double dTuningTargetVoltage0 READ dTuningTargetVoltage0 WRITE setDTuningTargetVoltage0 NOTIFY
            dTuningTargetVoltage0Changed)
    Q_PROPERTY(double dTuningTargetVoltage1 READ dTuningTargetVoltage1 WRITE setDTuningTargetVoltage1 NOTIFY
            dTuningTargetVoltage1Changed)
    Q_PROPERTY(bool bTuningTargetVoltageSupported READ bTuningTargetVoltageSupported CONSTANT)
    Q_PROPERTY(bool bTuningTargetVoltage0Supported READ bTuningTargetVoltage0Supported CONSTANT)
    Q_PROPERTY(bool bTuningTargetVoltage1Supported READ bTuningTargetVoltage1Supported CONSTANT)
    Q_PROPERTY(QString strTargetVoltageDisplayName READ strTargetVoltageDisplayName CONSTANT)
    Q_PROPERTY(QString strTargetVoltage0DisplayName READ strTargetVoltage0DisplayName CONSTANT)
    Q_PROPERTY(QString strTargetVoltage1DisplayName READ strTargetVoltage1DisplayName CONSTANT)
    Q_PROPERTY(QString strVoltageTooltip READ strVoltageTooltip WRITE setStrVoltageTooltip NOTIFY
            strVoltageTooltipChanged)
    Q_PROPERTY(QString strVoltageUnits READ strVoltageUnits CONSTANT)
    Q_PROPERTY(double dBIOSVoltageLimit READ dBIOSVoltageLimit CONSTANT)
    Q_PROPERTY(double dVoltageLN2Value READ dVoltageLN2Value CONSTANT)
    Q_PROPERTY(double dMaxVoltageLimit READ dMaxVoltageLimit CONSTANT)
    Q_PROPERTY(bool bLN2ModeEnabled READ bLN2ModeEnabled CONSTANT)
    Q_PROPERTY(double dMinVoltage READ dMinVoltage WRITE setDMinVoltage NOTIFY dMinVoltageChanged)
    Q_PROPERTY(double dMaxVoltage READ dMaxVoltage WRITE setDMaxVoltage NOTIFY dMaxVoltageChanged)
    Q_PROPERTY(double dStepVoltage READ dStepVoltage WRITE setDStepVoltage NOTIFY dStepVoltageChanged)
    Q_PROPERTY(QString strPCVName READ strPCVName CONSTANT)
    Q_PROPERTY(QString strPCVTooltip READ strPCVTooltip CONSTANT)
    Q_PROPERTY(QString strPCVUnits READ strPCVUnits CONSTANT)
    Q_PROPERTY(double dPCVValue READ dPCVValue NOTIFY dPCVValueChanged)
    Q_PROPERTY(bool bPCVVisible READ bPCVVisible CONSTANT)
    Q_PROPERTY(QString strPCV0Name READ strPCV0Name CONSTANT)
    Q_PROPERTY(QString strPCV0Tooltip READ strPCV0Tooltip CONSTANT)
    Q_PROPERTY(double dPCV0Value READ dPCV0Value NOTIFY dPCV0ValueChanged)
    Q_PROPERTY(bool bPCV0Visible READ bPCV0Visible CONSTANT)
    Q_PROPERTY(QString strPCV1Name READ strPCV1Name CONSTANT)
    Q_PROPERTY(QString strPCV1Tooltip READ strPCV1Tooltip CONSTANT)
    Q_PROPERTY(double dPCV1Value READ dPCV1Value NOTIFY dPCV1ValueChanged)
    Q_PROPERTY(bool bPCV1Visible READ bPCV1Visible CONSTANT)
    Q_PROPERTY(QString strACVName READ strACVName CONSTANT)
    Q_PROPERTY(QString strACVTooltip READ strACVTooltip CONSTANT)
    Q_PROPERTY(QString strACVUnits READ strACVUnits CONSTANT)
    Q_PROPERTY(double dACVValue READ dACVValue NOTIFY dACVValueChanged)
    Q_PROPERTY(bool bACVVisible READ bACVVisible CONSTANT)
    Q_PROPERTY(QString strACV0Name READ strACV0Name CONSTANT)
    Q_PROPERTY(QString strACV0Tooltip READ strACV0Tooltip CONSTANT)
    Q_PROPERTY(double dACV0Value READ dACV0Value NOTIFY dACV0ValueChanged)
    Q_PROPERTY(bool bACV0Visible READ bACV0Visible CONSTANT)
    Q_PROPERTY(QString strACV1Name READ strACV1Name CONSTANT)
    Q_PROPERTY(QString strACV1Tooltip READ strACV1Tooltip CONSTANT)
    Q_PROPERTY(double dACV1Value READ dACV1Value NOTIFY dACV1ValueChanged)
    Q_PROPERTY(bool bACV1Visible READ bACV1Visible CONSTANT)
    Q_PROPERTY(bool bCoresSyncVisible READ bCoresSyncVisible WRITE setBCoresSyncVisible NOTIFY
            bCoresSyncVisibleChanged)
    Q_PROPERTY(bool bCoresSpeedEditable READ bCoresSpeedEditable WRITE setBCoresSpeedEditable NOTIFY
            bCoresSpeedEditableChanged)
    Q_PROPERTY(bool bIsCPUOverclockingSupported READ bIsCPUOverclockingSupported CONSTANT)
    Q_PROPERTY(QString strMaxCpuSpeed READ strMaxCpuSpeed NOTIFY strMaxCpuSpeedChanged)
    Q_PROPERTY(QString strMaxCpuSpeedUnit READ strMaxCpuSpeedUnit CONSTANT)
    Q_PROPERTY(
        bool bShowCoresDisableButton READ bShowCoresDisableButton NOTIFY bShowCoresDisableButtonChanged)
    Q_PROPERTY(bool bShowCoresAdditionalHelpIcon READ bShowCoresAdditionalHelpIcon NOTIFY
            bShowCoresAdditionalHelpIconChanged)
    Q_PROPERTY(QString strCoresAdditionalHelpToolTip READ strCoresAdditionalHelpToolTip NOTIFY
            strCoresAdditionalHelpToolTipChanged)
    Q_PROPERTY(bool bShowVoltageAdditionalHelpIcon READ bShowVoltageAdditionalHelpIcon NOTIFY
            bShowVoltageAdditionalHelpIconChanged)
    Q_PROPERTY(QString strVoltageAdditionalHelpToolTip READ strVoltageAdditionalHelpToolTip NOTIFY
            strVoltageAdditionalHelpToolTipChanged)
    Q_PROPERTY(bool bOcManualMode READ bOcManualMode NOTIFY bOcManualModeChanged)
    Q_PROPERTY(int iAllCoreSpeedTuning READ iAllCoreSpeedTuning WRITE setIAllCoreSpeedTuning NOTIFY
            iAllCoreSpeedTuningChanged)
    Q_PROPERTY(int iActiveCCDCount READ iActiveCCDCount NOTIFY iActiveCCDCountChanged)
    Q_PROPERTY(int iMetricsCCDCount READ iMetricsCCDCount CONSTANT)
    Q_PROPERTY(int iBIOSCoreSpeedLimit READ iBIOSCoreSpeedLimit CONSTANT)
    Q_PROPERTY(bool bBiosOverclockable READ bBiosOverclockable CONSTANT)
    Q_PROPERTY(int iVoltagePrecision READ iVoltagePrecision CONSTANT)
    Q_PROPERTY(QString strCoresGroupName READ strCoresGroupName CONSTANT)
    Q_PROPERTY(QString strVoltageGroupName READ strVoltageGroupName CONSTANT)
    Q_PROPERTY(bool bCCDScrollableCoresViewDashboard READ bCCDScrollableCoresViewDashboard WRITE
            setBCCDScrollableCoresViewDashboard NOTIFY bCCDScrollableCoresViewDashboardChanged)
    Q_PROPERTY(bool bCCDScrollableCoresViewWorkspace READ bCCDScrollableCoresViewWorkspace WRITE
            setBCCDScrollableCoresViewWorkspace NOTIFY bCCDScrollableCoresViewWorkspaceChanged)
    Q_PROPERTY(bool bCCDScrollableCoresViewProfile READ bCCDScrollableCoresViewProfile WRITE
            setBCCDScrollableCoresViewProfile NOTIFY bCCDScrollableCoresViewProfileChanged)
    Q_PROPERTY(QString strAllCoresSpeedTuningName READ strAllCoresSpeedTuningName CONSTANT FINAL)
    Q_PROPERTY(bool bCCDParkingSupported READ bCCDParkingSupported CONSTANT FINAL)
    Q_PROPERTY(SwitchListModel* pActiveCCDModel READ pActiveCCDModel WRITE setPActiveCCDModel NOTIFY
            pActiveCCDModelChanged FINAL)
    Q_PROPERTY(bool bActiveCCDModeSupported READ bActiveCCDModeSupported CONSTANT FINAL)
    Q_PROPERTY(bool bActiveCCDModeEnabled READ bActiveCCDModeEnabled WRITE setBActiveCCDModeEnabled NOTIFY
            bActiveCCDModeEnabledChanged)
    Q_PROPERTY(QString strActiveCCDModeCombiName READ strActiveCCDModeCombiName CONSTANT FINAL)
    Q_PROPERTY(SwitchListModel* pActiveCCDCombiModel READ pActiveCCDCombiModel WRITE setPActiveCCDCombiModel
            NOTIFY pActiveCCDCombiModelChanged FINAL)
    Q_PROPERTY(bool bActiveCCDModeCombiSupported READ bActiveCCDModeCombiSupported WRITE
            setBActiveCCDModeCombiSupported NOTIFY bActiveCCDModeCombiSupportedChanged FINAL)
    Q_PROPERTY(bool bActiveCCDModeCombiEnabled READ bActiveCCDModeCombiEnabled WRITE
            setBActiveCCDModeCombiEnabled NOTIFY bActiveCCDModeCombiEnabledChanged FINAL)
    Q_PROPERTY(bool bActiveCCDModeCombiVisible READ bActiveCCDModeCombiVisible WRITE
            setBActiveCCDModeCombiVisible NOTIFY bActiveCCDModeCombiVisibleChanged FINAL)
    Q_PROPERTY(QString strActiveCCDModeTooltip READ strActiveCCDModeTooltip CONSTANT FINAL)
    Q_PROPERTY(QString strActiveCCDModeCombiTooltip READ strActiveCCDModeCombiTooltip CONSTANT FINAL)
    Q_PROPERTY(QString strActiveCCDModeName READ strActiveCCDModeName CONSTANT FINAL)
    Q_PROPERTY(int iActiveCCDModeCombiMetrics READ iActiveCCDModeCombiMetrics WRITE
            setIActiveCCDModeCombiMetrics NOTIFY iActiveCCDModeCombiMetricsChanged FINAL)
    Q_PROPERTY(
        bool bActiveCCDModeCombiSupportedMetrics READ bActiveCCDModeCombiSupportedMetrics CONSTANT FINAL)
    Q_PROPERTY(bool bOCPerformanceAvailable READ bOCPerformanceAvailable CONSTANT FINAL)
    Q_PROPERTY(int iCoresSpeedTuningConfigID READ iCoresSpeedTuningConfigID CONSTANT)
    Q_PROPERTY(int iCoresParkingTuningConfigID READ iCoresParkingTuningConfigID CONSTANT)
    Q_PROPERTY(int iCCDParkingTuningConfigID READ iCCDParkingTuningConfigID CONSTANT)
    Q_PROPERTY(int iTargetVoltageTuningConfigID READ iTargetVoltageTuningConfigID CONSTANT)
    Q_PROPERTY(int iTargetVoltage0TuningConfigID READ iTargetVoltage0TuningConfigID CONSTANT)
    Q_PROPERTY(int iTargetVoltage1TuningConfigID READ iTargetVoltage1TuningConfigID CONSTANT)
    Q_PROPERTY(int iActiveCCDModeConfigID READ iActiveCCDModeConfigID CONSTANT)
    Q_PROPERTY(int iActiveCCDModeCombiConfigID READ iActiveCCDModeCombiConfigID CONSTANT)

public:
    static constexpr int kManualMode = 3008;

    explicit CoreModel(CoreModelCallbacks* handler = nullptr);
    ~CoreModel() override;

    bool bIsCoresControlMetricsExpanded() const { return m_bIsCoresControlMetricsExpanded; }
    bool bIsCoresControlTuningExpanded() const { return m_bIsCoresControlTuningExpanded; }
    bool bIsCoresControlProfileExpanded() const { return m_bIsCoresControlProfileExpanded; }
    bool bIsVoltageControlMetricsExpanded() const { return m_bIsVoltageControlMetricsExpanded; }
    bool bIsVoltageControlTuningExpanded() const { return m_bIsVoltageControlTuningExpanded; }
    bool bIsVoltageControlProfileExpanded() const { return m_bIsVoltageControlProfileExpanded; }
    int iCoresPeakSpeed() const { return m_iCoresPeakSpeed; }
    QList<CCDModel*> listCCDModel() const { return m_listCCDModel; }
    QList<CCXCoresModel*> listAllCoresModel() const { return m_listAllCoresModel; }
    bool bMirrorAllCoresSpeed() const { return m_bMirrorAllCoresSpeed; }
    int iCoresViewSelectionDashboard() const { return m_iCoresViewSelectionDashboard; }
    int iCoresViewSelectionWorkspace() const { return m_iCoresViewSelectionWorkspace; }
    int iCoresViewSelectionProfile() const { return m_iCoresViewSelectionProfile; }
    int iMinCoreSpeed() const { return m_iMinCoreSpeed; }
    int iMaxCoreSpeed() const { return m_iMaxCoreSpeed; }
    int iCoreSpeedStepSize() const { return m_iCoreSpeedStepSize; }
    bool bCoreRankingModeDashboard() const { return m_bCoreRankingModeDashboard; }
    bool bCoreRankingModeWorkspace() const { return m_bCoreRankingModeWorkspace; }
    bool bCoreRankingModeProfile() const { return m_bCoreRankingModeProfile; }
    bool bTuningAdvanceViewVisible() const { return m_bTuningAdvanceViewVisible; }
    double dTuningTargetVoltage() const { return m_dTuningTargetVoltage; }
    double dTuningTargetVoltage0() const { return m_dTuningTargetVoltage0; }
    double dTuningTargetVoltage1() const { return m_dTuningTargetVoltage1; }
    bool bTuningTargetVoltageSupported() const { return m_bTuningTargetVoltageSupported; }
    bool bTuningTargetVoltage0Supported() const { return m_bTuningTargetVoltage0Supported; }
    bool bTuningTargetVoltage1Supported() const { return m_bTuningTargetVoltage1Supported; }
    QString strTargetVoltageDisplayName() const { return m_strTargetVoltageDisplayName; }
    QString strTargetVoltage0DisplayName() const { return m_strTargetVoltage0DisplayName; }
    QString strTargetVoltage1DisplayName() const { return m_strTargetVoltage1DisplayName; }
    QString strVoltageTooltip() const { return m_strVoltageTooltip; }
    QString strVoltageUnits() const { return m_strVoltageUnits; }
    double dBIOSVoltageLimit() const { return m_dBIOSVoltageLimit; }
    double dVoltageLN2Value() const { return m_dVoltageLN2Value; }
    double dMaxVoltageLimit() const { return m_dMaxVoltageLimit; }
    bool bLN2ModeEnabled() const { return m_bLN2ModeEnabled; }
    double dMinVoltage() const { return m_dMinVoltage; }
    double dMaxVoltage() const { return m_dMaxVoltage; }
    double dStepVoltage() const { return m_dStepVoltage; }
    QString strPCVName() const { return m_strPCVName; }
    QString strPCVTooltip() const { return m_strPCVTooltip; }
    QString strPCVUnits() const { return m_strPCVUnits; }
    double dPCVValue() const { return m_dPCVValue; }
    QString strPCVValueText() const { return voltageText(m_dPCVValue); }
    QString strPCV0ValueText() const { return voltageText(m_dPCV0Value); }
    QString strPCV1ValueText() const { return voltageText(m_dPCV1Value); }
    QString strACVValueText() const { return voltageText(m_dACVValue); }
    QString strACV0ValueText() const { return voltageText(m_dACV0Value); }
    QString strACV1ValueText() const { return voltageText(m_dACV1Value); }
    QString strCoresPeakSpeedText() const { return m_strCoresPeakSpeedText; }
    QString strCoresPeakSummary() const { return m_strCoresPeakSummary; }
    bool bPCVVisible() const { return m_bPCVVisible; }
    QString strPCV0Name() const { return m_strPCV0Name; }
    QString strPCV0Tooltip() const { return m_strPCV0Tooltip; }
    double dPCV0Value() const { return m_dPCV0Value; }
    bool bPCV0Visible() const { return m_bPCV0Visible; }
    QString strPCV1Name() const { return m_strPCV1Name; }
    QString strPCV1Tooltip() const { return m_strPCV1Tooltip; }
    double dPCV1Value() const { return m_dPCV1Value; }
    bool bPCV1Visible() const { return m_bPCV1Visible; }
    QString strACVName() const { return m_strACVName; }
    QString strACVTooltip() const { return m_strACVTooltip; }
    QString strACVUnits() const { return m_strACVUnits; }
    double dACVValue() const { return m_dACVValue; }
    bool bACVVisible() const { return m_bACVVisible; }
    QString strACV0Name() const { return m_strACV0Name; }
    QString strACV0Tooltip() const { return m_strACV0Tooltip; }
    double dACV0Value() const { return m_dACV0Value; }
    bool bACV0Visible() const { return m_bACV0Visible; }
    QString strACV1Name() const { return m_strACV1Name; }
    QString strACV1Tooltip() const { return m_strACV1Tooltip; }
    double dACV1Value() const { return m_dACV1Value; }
    bool bACV1Visible() const { return m_bACV1Visible; }
    bool bCoresSyncVisible() const { return m_bCoresSyncVisible; }
    bool bCoresSpeedEditable() const { return m_bCoresSpeedEditable; }
    bool bIsCPUOverclockingSupported() const { return m_bIsCPUOverclockingSupported; }
    QString strMaxCpuSpeed() const { return m_strMaxCpuSpeed; }
    QString strMaxCpuSpeedUnit() const { return m_strMaxCpuSpeedUnit; }
    bool bShowCoresDisableButton() const { return m_bShowCoresDisableButton; }
    bool bShowCoresAdditionalHelpIcon() const { return m_bShowCoresAdditionalHelpIcon; }
    QString strCoresAdditionalHelpToolTip() const { return m_strCoresAdditionalHelpToolTip; }
    bool bShowVoltageAdditionalHelpIcon() const { return m_bShowVoltageAdditionalHelpIcon; }
    QString strVoltageAdditionalHelpToolTip() const { return m_strVoltageAdditionalHelpToolTip; }
    bool bOcManualMode() const { return m_iOcMode == kManualMode; }
    int iAllCoreSpeedTuning() const { return m_iAllCoreSpeedTuning; }
    int iActiveCCDCount() const { return m_iActiveCCDCount; }
    int iMetricsCCDCount() const { return m_iMetricsCCDCount; }
    int iBIOSCoreSpeedLimit() const { return m_iBIOSCoreSpeedLimit; }
    bool bBiosOverclockable() const { return m_bBiosOverclockable; }
    int iVoltagePrecision() const { return m_iVoltagePrecision; }
    QString strCoresGroupName() const { return m_strCoresGroupName; }
    QString strVoltageGroupName() const { return m_strVoltageGroupName; }
    bool bCCDScrollableCoresViewDashboard() const { return m_bCCDScrollableCoresViewDashboard; }
    bool bCCDScrollableCoresViewWorkspace() const { return m_bCCDScrollableCoresViewWorkspace; }
    bool bCCDScrollableCoresViewProfile() const { return m_bCCDScrollableCoresViewProfile; }
    QString strAllCoresSpeedTuningName() const { return m_strAllCoresSpeedTuningName; }
    bool bCCDParkingSupported() const { return m_bCCDParkingSupported; }
    SwitchListModel* pActiveCCDModel() const { return m_pActiveCCDModel; }
    bool bActiveCCDModeSupported() const { return m_bActiveCCDModeSupported; }
    bool bActiveCCDModeEnabled() const { return m_bActiveCCDModeEnabled; }
    QString strActiveCCDModeCombiName() const { return m_strActiveCCDModeCombiName; }
    SwitchListModel* pActiveCCDCombiModel() const { return m_pActiveCCDCombiModel; }
    bool bActiveCCDModeCombiSupported() const { return m_bActiveCCDModeCombiSupported; }
    bool bActiveCCDModeCombiEnabled() const { return m_bActiveCCDModeCombiEnabled; }
    bool bActiveCCDModeCombiVisible() const { return m_bActiveCCDModeCombiVisible; }
    QString strActiveCCDModeTooltip() const { return m_strActiveCCDModeTooltip; }
    QString strActiveCCDModeCombiTooltip() const { return m_strActiveCCDModeCombiTooltip; }
    QString strActiveCCDModeName() const { return m_strActiveCCDModeName; }
    int iActiveCCDModeCombiMetrics() const { return m_iActiveCCDModeCombiMetrics; }
    bool bActiveCCDModeCombiSupportedMetrics() const { return m_bActiveCCDModeCombiSupportedMetrics; }
    bool bOCPerformanceAvailable() const { return m_bOCPerformanceAvailable; }
    int iCoresSpeedTuningConfigID() const { return m_iCoresSpeedTuningConfigID; }
    int iCoresParkingTuningConfigID() const { return m_iCoresParkingTuningConfigID; }
    int iCCDParkingTuningConfigID() const { return m_iCCDParkingTuningConfigID; }
    int iTargetVoltageTuningConfigID() const { return m_iTargetVoltageTuningConfigID; }
    int iTargetVoltage0TuningConfigID() const { return m_iTargetVoltage0TuningConfigID; }
    int iTargetVoltage1TuningConfigID() const { return m_iTargetVoltage1TuningConfigID; }
    int iActiveCCDModeConfigID() const { return m_iActiveCCDModeConfigID; }
    int iActiveCCDModeCombiConfigID() const { return m_iActiveCCDModeCombiConfigID; }

    void setBIsCoresControlMetricsExpanded(bool value);
    void setBIsCoresControlTuningExpanded(bool value);
    void setBIsCoresControlProfileExpanded(bool value);
    void setBIsVoltageControlMetricsExpanded(bool value);
    void setBIsVoltageControlTuningExpanded(bool value);
    void setBIsVoltageControlProfileExpanded(bool value);
    void setICoresPeakSpeed(int value);
    void setListCCDModel(const QList<CCDModel*>& value);
    void setListAllCoresModel(const QList<CCXCoresModel*>& value);
    void setBMirrorAllCoresSpeed(bool value);
    void setICoresViewSelectionDashboard(int value);
    void setICoresViewSelectionWorkspace(int value);
    void setICoresViewSelectionProfile(int value);
    void setIMinCoreSpeed(int value) { m_iMinCoreSpeed = value; }
    void setIMaxCoreSpeed(int value) { m_iMaxCoreSpeed = value; }
    void setICoreSpeedStepSize(int value) { m_iCoreSpeedStepSize = value; }
    void setBCoreRankingModeDashboard(bool value);
    void setBCoreRankingModeWorkspace(bool value);
    void setBCoreRankingModeProfile(bool value);
    void setBTuningAdvanceViewVisible(bool value);
    void setDTuningTargetVoltage(double value);
    void setDTuningTargetVoltage0(double value);
    void setDTuningTargetVoltage1(double value);
    void setBTuningTargetVoltageSupported(bool value) { m_bTuningTargetVoltageSupported = value; }
    void setBTuningTargetVoltage0Supported(bool value) { m_bTuningTargetVoltage0Supported = value; }
    void setBTuningTargetVoltage1Supported(bool value) { m_bTuningTargetVoltage1Supported = value; }
    void setStrTargetVoltageDisplayName(const QString& value) { m_strTargetVoltageDisplayName = value; }
    void setStrTargetVoltage0DisplayName(const QString& value) { m_strTargetVoltage0DisplayName = value; }
    void setStrTargetVoltage1DisplayName(const QString& value) { m_strTargetVoltage1DisplayName = value; }
    void setStrVoltageTooltip(const QString& value);
    void setStrVoltageUnits(const QString& value) { m_strVoltageUnits = value; }
    void setDBIOSVoltageLimit(double value) { m_dBIOSVoltageLimit = value; }
    void setDVoltageLN2Value(double value) { m_dVoltageLN2Value = value; }
    void setDMaxVoltageLimit(double value) { m_dMaxVoltageLimit = value; }
    void setBLN2ModeEnabled(bool value) { m_bLN2ModeEnabled = value; }
    void setDMinVoltage(double value);
    void setDMaxVoltage(double value);
    void setDStepVoltage(double value);
    void setStrPCVName(const QString& value) { m_strPCVName = value; }
    void setStrPCVTooltip(const QString& value) { m_strPCVTooltip = value; }
    void setStrPCVUnits(const QString& value) { m_strPCVUnits = value; }
    void setDPCVValue(double value);
    void setBPCVVisible(bool value) { m_bPCVVisible = value; }
    void setStrPCV0Name(const QString& value) { m_strPCV0Name = value; }
    void setStrPCV0Tooltip(const QString& value) { m_strPCV0Tooltip = value; }
    void setDPCV0Value(double value);
    void setBPCV0Visible(bool value) { m_bPCV0Visible = value; }
    void setStrPCV1Name(const QString& value) { m_strPCV1Name = value; }
    void setStrPCV1Tooltip(const QString& value) { m_strPCV1Tooltip = value; }
    void setDPCV1Value(double value);
    void setBPCV1Visible(bool value) { m_bPCV1Visible = value; }
    void setStrACVName(const QString& value) { m_strACVName = value; }
    void setStrACVTooltip(const QString& value) { m_strACVTooltip = value; }
    void setStrACVUnits(const QString& value) { m_strACVUnits = value; }
    void setDACVValue(double value);
    void setBACVVisible(bool value) { m_bACVVisible = value; }
    void setStrACV0Name(const QString& value) { m_strACV0Name = value; }
    void setStrACV0Tooltip(const QString& value) { m_strACV0Tooltip = value; }
    void setDACV0Value(double value);
    void setBACV0Visible(bool value) { m_bACV0Visible = value; }
    void setStrACV1Name(const QString& value) { m_strACV1Name = value; }
    void setStrACV1Tooltip(const QString& value) { m_strACV1Tooltip = value; }
    void setDACV1Value(double value);
    void setBACV1Visible(bool value) { m_bACV1Visible = value; }
    void setBCoresSyncVisible(bool value);
    void setBCoresSpeedEditable(bool value);
    void setBIsCPUOverclockingSupported(bool value) { m_bIsCPUOverclockingSupported = value; }
    // Keeps the speed (MHz) and shows it in the shortest form of up to six digits.
    void setStrMaxCpuSpeed(double mhz);
    void setStrMaxCpuSpeedUnit(const QString& value) { m_strMaxCpuSpeedUnit = value; }
    void setBShowCoresDisableButton(bool value);
    void setBShowCoresAdditionalHelpIcon(bool value);
    void setStrCoresAdditionalHelpToolTip(const QString& value);
    void setBShowVoltageAdditionalHelpIcon(bool value);
    void setStrVoltageAdditionalHelpToolTip(const QString& value);
    void setIAllCoreSpeedTuning(int value);
    void setIActiveCCDCount(int value);
    void setIMetricsCCDCount(int value) { m_iMetricsCCDCount = value; }
    void setIBIOSCoreSpeedLimit(int value) { m_iBIOSCoreSpeedLimit = value; }
    void setBBiosOverclockable(bool value) { m_bBiosOverclockable = value; }
    void setIVoltagePrecision(int value) { m_iVoltagePrecision = value; }
    void setStrCoresGroupName(const QString& value) { m_strCoresGroupName = value; }
    void setStrVoltageGroupName(const QString& value) { m_strVoltageGroupName = value; }
    void setBCCDScrollableCoresViewDashboard(bool value);
    void setBCCDScrollableCoresViewWorkspace(bool value);
    void setBCCDScrollableCoresViewProfile(bool value);
    void setStrAllCoresSpeedTuningName(const QString& value) { m_strAllCoresSpeedTuningName = value; }
    void setBCCDParkingSupported(bool value) { m_bCCDParkingSupported = value; }
    void setPActiveCCDModel(SwitchListModel* value);
    void setBActiveCCDModeSupported(bool value) { m_bActiveCCDModeSupported = value; }
    void setBActiveCCDModeEnabled(bool value);
    void setStrActiveCCDModeCombiName(const QString& value) { m_strActiveCCDModeCombiName = value; }
    void setPActiveCCDCombiModel(SwitchListModel* value);
    void setBActiveCCDModeCombiSupported(bool value);
    void setBActiveCCDModeCombiEnabled(bool value);
    void setBActiveCCDModeCombiVisible(bool value);
    void setStrActiveCCDModeTooltip(const QString& value) { m_strActiveCCDModeTooltip = value; }
    void setStrActiveCCDModeCombiTooltip(const QString& value) { m_strActiveCCDModeCombiTooltip = value; }
    void setStrActiveCCDModeName(const QString& value) { m_strActiveCCDModeName = value; }
    void setIActiveCCDModeCombiMetrics(int value);
    void setBActiveCCDModeCombiSupportedMetrics(bool value) { m_bActiveCCDModeCombiSupportedMetrics = value; }
    void setBOCPerformanceAvailable(bool value) { m_bOCPerformanceAvailable = value; }
    void setICoresSpeedTuningConfigID(int value);
    void setICoresParkingTuningConfigID(int value);
    void setICCDParkingTuningConfigID(int value);
    void setITargetVoltageTuningConfigID(int value);
    void setITargetVoltage0TuningConfigID(int value);
    void setITargetVoltage1TuningConfigID(int value);
    void setIActiveCCDModeConfigID(int value);
    void setIActiveCCDModeCombiConfigID(int value);

    // Component IDs the handler sets once; the model fills the labels that go with them.
    void setCoresGroupConfigID(int id);
    void setVoltageGroupConfigID(int id);
    void setAllCoresSpeedConfigID(int id);
    void setPCVConfigIDs(int id, int id0, int id1);
    void setACVConfigIDs(int id, int id0, int id1);
    int coresGroupConfigID() const { return m_iCoresGroupConfigID; }
    int voltageGroupConfigID() const { return m_iVoltageGroupConfigID; }
    int allCoresSpeedConfigID() const { return m_iAllCoresSpeedConfigID; }

    // The speed all enabled cores showed at the last refresh: 0 when they differ, -1 when no core was read.
    int iCommonSpeed() const { return m_iCommonSpeed; }
    void setICommonSpeed(int mhz) { m_iCommonSpeed = mhz; }

    int ocMode() const { return m_iOcMode; }
    int tuningLcmValue() const { return m_iTuningLcmValue; }
    int metricsLcmValue() const { return m_iMetricsLcmValue; }
    bool curveOptimizerNotOff() const { return m_bCurveOptimizerNotOff; }
    bool workspaceInView() const { return m_bWorkspaceInView; }

    // Select a position of the Active CCD Mode and combination lists by its value; nothing without a list.
    void selectActiveCCDMode(int mode);
    void selectActiveCCDCombination(int combination);

    Q_INVOKABLE void handleOCModeChange(int ocMode);
    // The operating mode an apply took (OcModel::ocModeConfirmed); the handler keeps it.
    void handleOCModeConfirmed(int ocMode, bool waitsForRestart);
    Q_INVOKABLE void handleLCMChange(int c_iLCMValue, bool c_bIgnoreCompare = false);
    Q_INVOKABLE void updateLCMMetrics(int c_iLCMValue);
    Q_INVOKABLE void handleCurveOptimizerModeChange(bool c_bIsCurveOptimizerNotInOFFMode);
    Q_INVOKABLE void updateIActiveCCDCount();
    Q_INVOKABLE void updateCCDMetricsSelectionPanelButton(bool bLogCorvid = false);
    Q_INVOKABLE void updateCCDWorkSpaceSelectionPanelButton(bool bLogCorvid = false);
    Q_INVOKABLE void updateCCDTuningSelectionPanelButton(bool bLogCorvid = false);
    Q_INVOKABLE void updateMetricsCoresViewButton(int iSelectionType, bool bLogCorvid = false);
    Q_INVOKABLE void updateWorkspaceCoresViewButton(int iSelectionType = -1, bool bLogCorvid = false);
    Q_INVOKABLE void updateTuningCoresViewButton(int iSelectionType = -1, bool bLogCorvid = false);
    Q_INVOKABLE void logDashCoreRankingModeToCorvid(bool bOC = false);
    Q_INVOKABLE void logWorkspaceCoreRankingModeToCorvid(bool bOC = false);
    Q_INVOKABLE void logProfileCoreRankingModeToCorvid(bool bOC = false);
    Q_INVOKABLE bool isAnyMetricsCoreParked();
    Q_INVOKABLE bool isAnyTuningCoreParked();
    Q_INVOKABLE bool setCoresToUnparkedState();
    Q_INVOKABLE void handleBWorkspaceChanged(bool c_bIsWorkspaceChanged);

signals:
    void bIsCoresControlMetricsExpandedChanged();
    void bIsCoresControlTuningExpandedChanged();
    void bIsCoresControlProfileExpandedChanged();
    void bIsVoltageControlMetricsExpandedChanged();
    void bIsVoltageControlTuningExpandedChanged();
    void bIsVoltageControlProfileExpandedChanged();
    void iCoresPeakSpeedChanged();
    void listCCDModelChanged();
    void listAllCoresModelChanged();
    void bActiveCCDModeEnabledChanged();
    void iCoresViewSelectionDashboardChanged();
    void iCoresViewSelectionWorkspaceChanged();
    void iCoresViewSelectionProfileChanged();
    void bMirrorAllCoresSpeedChanged();
    void bCoreRankingModeDashboardChanged();
    void bCoreRankingModeWorkspaceChanged();
    void bCoreRankingModeProfileChanged();
    void bTuningAdvanceViewVisibleChanged();
    void dTuningTargetVoltageChanged();
    void dTuningTargetVoltage0Changed();
    void dTuningTargetVoltage1Changed();
    void dMinVoltageChanged();
    void dMaxVoltageChanged();
    void dStepVoltageChanged();
    void strVoltageTooltipChanged();
    void dPCVValueChanged();
    void dPCV0ValueChanged();
    void dPCV1ValueChanged();
    void dACVValueChanged();
    void dACV0ValueChanged();
    void dACV1ValueChanged();
    void bCoresSyncVisibleChanged();
    void bCoresSpeedEditableChanged();
    void iAllCoreSpeedTuningChanged();
    void iActiveCCDCountChanged();
    void iEnableCCDMetricsSelectionButtonChanged();
    void strMaxCpuSpeedChanged();
    void bShowCoresDisableButtonChanged();
    void bShowCoresAdditionalHelpIconChanged();
    void strCoresAdditionalHelpToolTipChanged();
    void bShowVoltageAdditionalHelpIconChanged();
    void strVoltageAdditionalHelpToolTipChanged();
    void bOcManualModeChanged();
    void bCCDScrollableCoresViewDashboardChanged();
    void bCCDScrollableCoresViewWorkspaceChanged();
    void bCCDScrollableCoresViewProfileChanged();
    void pActiveCCDModelChanged();
    void pActiveCCDCombiModelChanged();
    void bActiveCCDModeCombiSupportedChanged();
    void bActiveCCDModeCombiEnabledChanged();
    void bActiveCCDModeCombiVisibleChanged();
    void iActiveCCDModeCombiMetricsChanged();
    void strCoresPeakSpeedTextChanged();
    // The pages raise it when the user switches the ranking (true: the operating system's).
    void notifyCoreRankingChanged(const bool& c_bIsCoreRankingMode);

private:
    QString voltageText(double volts) const { return NumberText::fixed(volts, m_iVoltagePrecision); }
    // The rule behind the Workspace and Profile cores views; they differ only in their CCD flags.
    void applyTuningCoresView(int selection, bool workspace, bool log);
    // Replaces an owned switch list: the new pointer is published before the old list goes, and the old
    // one is deleted later, so a QML binding that still holds it never reads freed memory.
    void replaceSwitchList(SwitchListModel*& field, SwitchListModel* list, void (CoreModel::*changed)());
    void updateHelpTexts();
    void updatePanelButtons(bool (CCDModel::*visible)() const, void (CCDModel::*setEnabled)(bool));
    void runTuningCoresView();
    void log(const QString& action);
    void dashboardChoice(const char* key, const QVariant& value);

    CoreModelCallbacks* m_handler;

    bool m_bIsCoresControlMetricsExpanded = false;
    bool m_bIsCoresControlTuningExpanded = false;
    bool m_bIsCoresControlProfileExpanded = true;
    bool m_bIsVoltageControlMetricsExpanded = false;
    bool m_bIsVoltageControlTuningExpanded = false;
    bool m_bIsVoltageControlProfileExpanded = true;
    int m_iCoresPeakSpeed = 0;
    QString m_strCoresPeakSpeedText;
    QString m_strCoresPeakSummary;
    QList<CCDModel*> m_listCCDModel;
    QList<CCXCoresModel*> m_listAllCoresModel;
    bool m_bMirrorAllCoresSpeed = false;
    int m_iCoresViewSelectionDashboard = 0;
    int m_iCoresViewSelectionWorkspace = 0;
    int m_iCoresViewSelectionProfile = 0;
    int m_iMinCoreSpeed = 0;
    int m_iMaxCoreSpeed = 0;
    int m_iCoreSpeedStepSize = 0;
    bool m_bCoreRankingModeDashboard = false;
    bool m_bCoreRankingModeWorkspace = false;
    bool m_bCoreRankingModeProfile = false;
    bool m_bTuningAdvanceViewVisible = false;
    double m_dTuningTargetVoltage = 0.0;
    double m_dTuningTargetVoltage0 = 0.0;
    double m_dTuningTargetVoltage1 = 0.0;
    bool m_bTuningTargetVoltageSupported = false;
    bool m_bTuningTargetVoltage0Supported = false;
    bool m_bTuningTargetVoltage1Supported = false;
    QString m_strTargetVoltageDisplayName;
    QString m_strTargetVoltage0DisplayName;
    QString m_strTargetVoltage1DisplayName;
    QString m_strVoltageTooltip;
    QString m_strVoltageUnits;
    double m_dBIOSVoltageLimit = 0.0;
    double m_dVoltageLN2Value = 0.0;
    double m_dMaxVoltageLimit = 0.0;
    bool m_bLN2ModeEnabled = false;
    double m_dMinVoltage = 0.0;
    double m_dMaxVoltage = 0.0;
    double m_dStepVoltage = 0.0;
    QString m_strPCVName;
    QString m_strPCVTooltip;
    QString m_strPCVUnits;
    double m_dPCVValue = 0.0;
    bool m_bPCVVisible = false;
    QString m_strPCV0Name;
    QString m_strPCV0Tooltip;
    double m_dPCV0Value = 0.0;
    bool m_bPCV0Visible = false;
    QString m_strPCV1Name;
    QString m_strPCV1Tooltip;
    double m_dPCV1Value = 0.0;
    bool m_bPCV1Visible = false;
    QString m_strACVName;
    QString m_strACVTooltip;
    QString m_strACVUnits;
    double m_dACVValue = 0.0;
    bool m_bACVVisible = false;
    QString m_strACV0Name;
    QString m_strACV0Tooltip;
    double m_dACV0Value = 0.0;
    bool m_bACV0Visible = false;
    QString m_strACV1Name;
    QString m_strACV1Tooltip;
    double m_dACV1Value = 0.0;
    bool m_bACV1Visible = false;
    bool m_bCoresSyncVisible = false;
    bool m_bCoresSpeedEditable = false;
    bool m_bIsCPUOverclockingSupported = false;
    QString m_strMaxCpuSpeed;
    QString m_strMaxCpuSpeedUnit;
    bool m_bShowCoresDisableButton = false;
    bool m_bShowCoresAdditionalHelpIcon = false;
    QString m_strCoresAdditionalHelpToolTip;
    bool m_bShowVoltageAdditionalHelpIcon = false;
    QString m_strVoltageAdditionalHelpToolTip;
    int m_iAllCoreSpeedTuning = 0;
    int m_iActiveCCDCount = 0;
    int m_iMetricsCCDCount = 0;
    int m_iBIOSCoreSpeedLimit = 0;
    bool m_bBiosOverclockable = true;
    int m_iVoltagePrecision = 0;
    QString m_strCoresGroupName;
    QString m_strVoltageGroupName;
    bool m_bCCDScrollableCoresViewDashboard = true;
    bool m_bCCDScrollableCoresViewWorkspace = true;
    bool m_bCCDScrollableCoresViewProfile = true;
    QString m_strAllCoresSpeedTuningName;
    bool m_bCCDParkingSupported = false;
    SwitchListModel* m_pActiveCCDModel = nullptr;
    bool m_bActiveCCDModeSupported = false;
    bool m_bActiveCCDModeEnabled = false;
    QString m_strActiveCCDModeCombiName;
    SwitchListModel* m_pActiveCCDCombiModel = nullptr;
    bool m_bActiveCCDModeCombiSupported = false;
    bool m_bActiveCCDModeCombiEnabled = false;
    bool m_bActiveCCDModeCombiVisible = false;
    QString m_strActiveCCDModeTooltip;
    QString m_strActiveCCDModeCombiTooltip;
    QString m_strActiveCCDModeName;
    int m_iActiveCCDModeCombiMetrics = 0;
    bool m_bActiveCCDModeCombiSupportedMetrics = false;
    bool m_bOCPerformanceAvailable = false;
    int m_iCoresSpeedTuningConfigID = 0;
    int m_iCoresParkingTuningConfigID = 0;
    int m_iCCDParkingTuningConfigID = 0;
    int m_iTargetVoltageTuningConfigID = 0;
    int m_iTargetVoltage0TuningConfigID = 0;
    int m_iTargetVoltage1TuningConfigID = 0;
    int m_iActiveCCDModeConfigID = 0;
    int m_iActiveCCDModeCombiConfigID = 0;

    int m_iCoresGroupConfigID = 0;
    int m_iVoltageGroupConfigID = 0;
    int m_iAllCoresSpeedConfigID = 0;
    int m_iCommonSpeed = -1;
    double m_dMaxCpuSpeed = 0.0; // MHz
    int m_iOcMode = -1;
    int m_iTuningLcmValue = 0;
    int m_iMetricsLcmValue = 0;
    bool m_bCurveOptimizerNotOff = false;
    int m_iLastWorkspaceSelection = 0;
    int m_iLastProfileSelection = 0;
    bool m_bWorkspaceInView = false;
    int m_iProcessorCoreCount = -1; // asked of the handler once
};
