#pragma once

#include "MemoryIds.h"
#include "hwplat/HwplatRecords.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <vector>

class MemoryCompDetails;
class MemoryControl;
class MemoryModelOwner;
class QmlHardwareData;
class SDKAccessor;
class SwitchListModel;

// The view model of the memory pages (the QML singleton "MemoryModel"): the groups of settings in page
// order, the memory-profile (XPRF) state, and the rules that tie settings together while the user edits
// (coupled clocks and voltages, the U clock, the Cmd2t/GearDownEn exclusion, per-CCD voltages under legacy
// compatibility mode, Auto/Manual, visibility by view). Loading a memory profile fills the tuning values of
// the settings it carries, after a confirmation pop-up when the user asked for one.
//
// The handler builds the groups and fills the members before QML reads them. Everything runs on the GUI
// thread.
class MemoryModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iMemoryXPRFModeConfigID READ getIMemoryXPRFModeConfigID CONSTANT)
    Q_PROPERTY(QString strMemoryXPRFControlGroupName READ getStrMemoryXPRFControlGroupName CONSTANT)
    Q_PROPERTY(bool bXPRFControlVisible READ getBXPRFControlVisible CONSTANT)
    Q_PROPERTY(QString strXPRF1ProfileTitle READ getStrXPRF1ProfileTitle CONSTANT)
    Q_PROPERTY(bool bXPRF1ProfileVisible READ getBXPRF1ProfileVisible CONSTANT)
    Q_PROPERTY(QString strXPRF2ProfileTitle READ getStrXPRF2ProfileTitle CONSTANT)
    Q_PROPERTY(bool bXPRF2ProfileVisible READ getBXPRF2ProfileVisible CONSTANT)
    Q_PROPERTY(bool bIsXPRFLoaded READ getBIsXPRFLoaded WRITE setBIsXPRFLoaded NOTIFY bIsXPRFLoadedChanged)
    Q_PROPERTY(bool bIsMemoryXPRFDashboardExpanded READ getBIsMemoryXPRFDashboardExpanded WRITE
            setBIsMemoryXPRFDashboardExpanded NOTIFY bIsMemoryXPRFDashboardExpandedChanged)
    Q_PROPERTY(QString strXPRFModeTitle READ getStrXPRFModeTitle CONSTANT)
    Q_PROPERTY(QString strXPRFModeValue READ getStrXPRFModeValue CONSTANT)
    Q_PROPERTY(bool bXPRFModeDashboardVisible READ getBXPRFModeDashboardVisible CONSTANT)
    Q_PROPERTY(QString strXPRFProfileTitle READ getStrXPRFProfileTitle CONSTANT)
    // Changes after the page is built: the " : Modified" mark follows the settings in force.
    Q_PROPERTY(QString strXPRFProfileValue READ getStrXPRFProfileValue NOTIFY strXPRFProfileValueChanged)
    Q_PROPERTY(bool bXPRFProfileDashboardVisible READ getBXPRFProfileDashboardVisible CONSTANT)
    Q_PROPERTY(QString strXPRFProfileActiveTitle READ getStrXPRFProfileActiveTitle CONSTANT)
    Q_PROPERTY(
        bool bXPRFProfileActiveStatus READ getBXPRFProfileActiveStatus NOTIFY bXPRFProfileActiveStatusChanged)
    Q_PROPERTY(QString strXPRFProfileActiveValue READ getStrXPRFProfileActiveValue NOTIFY
            strXPRFProfileActiveValueChanged)
    Q_PROPERTY(bool bXPRFProfileActiveDashboardVisible READ getBXPRFProfileActiveDashboardVisible CONSTANT)
    Q_PROPERTY(bool bIsCoupleModeOn READ getBIsCoupleModeOn NOTIFY bCoupleModeOnChanged)
    Q_PROPERTY(QList<QObject*> listAllMemoryControls READ getListAllMemoryControls CONSTANT)
    Q_PROPERTY(QList<QObject*> listXprfComponents READ getListXprfComponents NOTIFY listXPRFComponentChanged)
    Q_PROPERTY(bool bShowAdvOptions READ getBShowAdvOptions NOTIFY bShowAdvOptionsChanged)
    Q_PROPERTY(QObject* memoryClockObjSystem READ getMemoryClockObjSystem CONSTANT)
    Q_PROPERTY(QObject* fabricClockObjSystem READ getFabricClockObjSystem CONSTANT)
    Q_PROPERTY(QObject* memXPRFModeSwitchListObj READ getMemXPRFModeSwitchListObj CONSTANT)
    Q_PROPERTY(int iMemXPRFModeTuning READ getIMemXPRFModeTuning WRITE setIMemXPRFModeTuning NOTIFY
            iMemXPRFModeTuningChanged)
    Q_PROPERTY(QObject* memXPRFProfileSwitchListObj READ getMemXPRFProfileSwitchListObj CONSTANT)
    Q_PROPERTY(int iMemXPRFProfileTuning READ getIMemXPRFProfileTuning WRITE setIMemXPRFProfileTuning NOTIFY
            iMemXPRFProfileTuningChanged)
    Q_PROPERTY(QString strMemXPRFProfileTuningLoaded READ getStrMemXPRFProfileTuningLoaded NOTIFY
            strMemXPRFProfileTuningLoadedChanged)
    Q_PROPERTY(
        bool bShowXPRFPopUp READ getBShowXPRFPopUp WRITE setBShowXPRFPopUp NOTIFY bShowXPRFPopUpChanged)
    Q_PROPERTY(QObject* objXprfPopUp READ getObjXprfPopUp CONSTANT)
    Q_PROPERTY(bool bShowXPRFProfileActivateButton READ getBShowXPRFProfileActivateButton NOTIFY
            bShowXPRFProfileActivateButtonChanged)
    Q_PROPERTY(QString strTextXPRFProfileActivateButton READ getStrTextXPRFProfileActivateButton NOTIFY
            strTextXPRFProfileActivateButtonChanged)
    Q_PROPERTY(bool bShowMemoryParamters READ getBShowMemoryParamters WRITE setBShowMemoryParamters NOTIFY
            bShowMemoryParametersChanged)
    Q_PROPERTY(bool bShowXPRFMemoryComponentModified READ getBShowXPRFMemoryComponentModified NOTIFY
            bShowXPRFMemoryComponentModifiedChanged)
    Q_PROPERTY(bool bIsXPRFRevertPopUp READ getBIsXPRFRevertPopUp WRITE setBIsXPRFRevertPopUp NOTIFY
            bIsXPRFRevertPopUpChanged)

public:
    // `owner` answers the settings and keeps the expanded states; the accessor reads the hardware; the
    // memory description is the page's title; the processor type decides the per-CCD voltage rules.
    MemoryModel(MemoryModelOwner* owner, SDKAccessor* accessor, const QString& memoryDescription,
        int processorType, QObject* parent = nullptr);
    ~MemoryModel() override;

    // ---- properties
    int getIMemoryXPRFModeConfigID() const { return m_iMemoryXPRFModeConfigID; }
    QString getStrMemoryXPRFControlGroupName() const { return m_strMemoryXPRFControlGroupName; }
    bool getBXPRFControlVisible() const { return m_bXPRFControlVisible; }
    QString getStrXPRF1ProfileTitle() const { return m_strXPRF1ProfileTitle; }
    bool getBXPRF1ProfileVisible() const { return m_bXPRF1ProfileVisible; }
    QString getStrXPRF2ProfileTitle() const { return m_strXPRF2ProfileTitle; }
    bool getBXPRF2ProfileVisible() const { return m_bXPRF2ProfileVisible; }
    bool getBIsXPRFLoaded() const { return m_bIsXPRFLoaded; }
    bool getBIsMemoryXPRFDashboardExpanded() const { return m_bIsMemoryXPRFDashboardExpanded; }
    QString getStrXPRFModeTitle() const { return m_strXPRFModeTitle; }
    QString getStrXPRFModeValue() const { return m_strXPRFModeValue; }
    bool getBXPRFModeDashboardVisible() const { return m_bXPRFModeDashboardVisible; }
    QString getStrXPRFProfileTitle() const { return m_strXPRFProfileTitle; }
    QString getStrXPRFProfileValue() const;
    bool getBXPRFProfileDashboardVisible() const { return m_bXPRFProfileDashboardVisible; }
    QString getStrXPRFProfileActiveTitle() const { return m_strXPRFProfileActiveTitle; }
    bool getBXPRFProfileActiveStatus() const { return m_bXPRFProfileActiveStatus; }
    QString getStrXPRFProfileActiveValue() const { return m_strXPRFProfileActiveValue; }
    bool getBXPRFProfileActiveDashboardVisible() const { return m_bXPRFProfileActiveDashboardVisible; }
    bool getBIsCoupleModeOn() const { return m_bIsCoupleModeOn; }
    QList<QObject*> getListAllMemoryControls() const { return m_listAllMemoryControls; }
    QList<QObject*> getListXprfComponents() const { return m_listXprfComponents; }
    bool getBShowAdvOptions() const { return m_bShowAdvOptions; }
    QObject* getMemoryClockObjSystem() const { return m_memoryClockObjSystem; }
    QObject* getFabricClockObjSystem() const { return m_fabricClockObjSystem; }
    QObject* getMemXPRFModeSwitchListObj() const;
    int getIMemXPRFModeTuning() const { return m_iMemXPRFModeTuning; }
    QObject* getMemXPRFProfileSwitchListObj() const;
    int getIMemXPRFProfileTuning() const { return m_iMemXPRFProfileTuning; }
    QString getStrMemXPRFProfileTuningLoaded() const { return m_strMemXPRFProfileTuningLoaded; }
    bool getBShowXPRFPopUp() const { return m_bShowXPRFPopUp; }
    QObject* getObjXprfPopUp() const { return m_objXprfPopUp; }
    bool getBShowXPRFProfileActivateButton() const { return m_bShowXPRFProfileActivateButton; }
    QString getStrTextXPRFProfileActivateButton() const { return m_strTextXPRFProfileActivateButton; }
    bool getBShowMemoryParamters() const { return m_bShowMemoryParamters; }
    bool getBShowXPRFMemoryComponentModified() const { return m_bShowXPRFMemoryComponentModified; }
    bool getBIsXPRFRevertPopUp() const { return m_bIsXPRFRevertPopUp; }

    void setBIsXPRFLoaded(const bool& c_bValue);
    // A change is saved by the owner as the dashboard state of the profile tile (key 1022).
    void setBIsMemoryXPRFDashboardExpanded(const bool& c_bValue);
    // Also selects the mode ID at that position; a position outside the mode list is ignored.
    void setIMemXPRFModeTuning(const int& c_iValue);
    void setIMemXPRFProfileTuning(const int& c_iValue);
    void setBShowXPRFPopUp(const bool& c_bValue);
    // Reapplies the visibility rule to every group before it notifies.
    void setBShowMemoryParamters(const bool& c_bValue);
    void setBIsXPRFRevertPopUp(const bool& c_bValue);
    void setBXPRFProfileActiveStatus(const bool& c_bValue);
    void setStrXPRFProfileActiveValue(const QString& c_strValue);
    void setStrTextXPRFProfileActivateButton(const QString& c_strValue);
    void setBShowXPRFProfileActivateButton(const bool& c_bValue);
    void setBShowXPRFMemoryComponentModified(const bool& c_bValue);
    void setStrMemXPRFProfileTuningLoaded(const QString& c_strValue);
    void setBIsCoupleModeOn(const bool& c_bValue);
    void setBShowAdvOptions(const bool& c_bValue);
    void setListXprfComponents(const QList<QObject*>& c_listValue);

    // Set while the handler builds the page, without a signal.
    void setBXPRFControlVisible(const bool& c_bValue) { m_bXPRFControlVisible = c_bValue; }
    void setStrXPRF1ProfileTitle(const QString& c_strValue) { m_strXPRF1ProfileTitle = c_strValue; }
    void setBXPRF1ProfileVisible(const bool& c_bValue) { m_bXPRF1ProfileVisible = c_bValue; }
    void setStrXPRF2ProfileTitle(const QString& c_strValue) { m_strXPRF2ProfileTitle = c_strValue; }
    void setBXPRF2ProfileVisible(const bool& c_bValue) { m_bXPRF2ProfileVisible = c_bValue; }
    void setStrXPRFModeTitle(const QString& c_strValue) { m_strXPRFModeTitle = c_strValue; }
    void setStrXPRFModeValue(const QString& c_strValue) { m_strXPRFModeValue = c_strValue; }
    void setBXPRFModeDashboardVisible(const bool& c_bValue) { m_bXPRFModeDashboardVisible = c_bValue; }
    void setStrXPRFProfileTitle(const QString& c_strValue) { m_strXPRFProfileTitle = c_strValue; }
    // The profile's name on the dashboard; the " : Modified" mark is kept apart and never doubles.
    void setStrXPRFProfileValue(const QString& c_strValue);
    void setBXPRFProfileDashboardVisible(const bool& c_bValue) { m_bXPRFProfileDashboardVisible = c_bValue; }
    void setStrXPRFProfileActiveTitle(const QString& c_strValue) { m_strXPRFProfileActiveTitle = c_strValue; }
    void setBXPRFProfileActiveDashboardVisible(const bool& c_bValue)
    {
        m_bXPRFProfileActiveDashboardVisible = c_bValue;
    }
    // Marks the dashboard's profile text as changed from the profile (notifies on a change).
    void setXprfProfileModifiedMark(const bool& c_bModified);
    bool hasXprfProfileModifiedMark() const { return m_bXprfProfileModifiedMark; }

    // The objects are set once; null leaves them unchanged.
    void setMemoryClockObjSystem(QObject* object);
    void setFabricClockObjSystem(QObject* object);
    void setMemXPRFModeSwitchListObj(SwitchListModel* object);
    void setMemXPRFProfileSwitchListObj(SwitchListModel* object);
    void setObjXprfPopUp(QObject* object);
    SwitchListModel* modeSwitchList() const { return m_modeSwitchList; }
    SwitchListModel* profileSwitchList() const { return m_profileSwitchList; }

    // The IDs of the profile group: the group's own (names the group), the mode control's (names the mode
    // row), the profile control's (names the profile row), and two that are only stored.
    void setXprfComponentIds(const int& c_iGroupID, const int& c_iModeID, const int& c_iProfileID,
        const int& c_iShowID, const int& c_iActivationID);

    // ---- plain members
    QString getTitle() const { return m_strTitle; }
    int getProcessorType() const { return m_iProcessorType; }
    int getIHandlerConfigID() const { return m_iHandlerConfigID; }
    void setIHandlerConfigID(const int& c_iValue) { m_iHandlerConfigID = c_iValue; }
    void setResetSupported(const bool& c_bValue) { m_bResetSupported = c_bValue; }
    const std::vector<XprfProfileRecord>& xprfProfileRecords() const { return m_listXprfProfileRecords; }
    const std::vector<OppProfileRecord>& xprfAuxRecords() const { return m_listXprfAuxRecords; }
    // Copies both profile tables from the hardware layer (the module profiles, the board profile).
    void cacheXprfTables();
    QList<int> getListXprfModeIDs() const { return m_listXprfModeIDs; }
    int getIXprfModeID() const { return m_iXprfModeID; }
    int getIPendingXprfModeIndex() const { return m_iPendingXprfModeIndex; }
    void setIPendingXprfModeIndex(const int& c_iValue) { m_iPendingXprfModeIndex = c_iValue; }
    int getIPendingXprfProfileIndex() const { return m_iPendingXprfProfileIndex; }
    void setIPendingXprfProfileIndex(const int& c_iValue) { m_iPendingXprfProfileIndex = c_iValue; }
    int getIXprfProfileCount() const { return m_iXprfProfileCount; }
    void setIXprfProfileCount(const int& c_iValue) { m_iXprfProfileCount = c_iValue; }
    int getIAppliedXprfModeID() const { return m_iAppliedXprfModeID; }
    void setIAppliedXprfModeID(const int& c_iValue) { m_iAppliedXprfModeID = c_iValue; }
    int getIAppliedXprfProfileIndex() const { return m_iAppliedXprfProfileIndex; }
    void setIAppliedXprfProfileIndex(const int& c_iValue) { m_iAppliedXprfProfileIndex = c_iValue; }
    bool getBXprfOtfAvailable() const { return m_bXprfOtfAvailable; }
    void setBXprfOtfAvailable(const bool& c_bValue) { m_bXprfOtfAvailable = c_bValue; }
    bool getBXprfWarningIcon() const { return m_bXprfWarningIcon; }
    bool getBMemoryOcCapable() const { return m_bMemoryOcCapable; }
    void setBMemoryOcCapable(const bool& c_bValue) { m_bMemoryOcCapable = c_bValue; }
    bool getBXprfOtfFlag() const { return m_bXprfOtfFlag; }
    void setBXprfOtfFlag(const bool& c_bValue) { m_bXprfOtfFlag = c_bValue; }
    bool getBSavedFabricClockManual() const { return m_bSavedFabricClockManual; }
    // Which pair is coupled on the page: the memory clock with the fabric clock, PMIC VDD with VDDQ.
    bool areClocksCoupled() const { return m_bClocksCoupled; }
    bool areVoltagesCoupled() const { return m_bVoltagesCoupled; }
    bool getBSavedVddqManual() const { return m_bSavedVddqManual; }

    // Two settings a couple switch ties: while it is on, the follower takes the leader's value and is
    // disabled; it takes the leader's Auto/Manual state too where `followsLeaderManual`, else it is put in
    // manual.
    struct CoupledSettings {
        int coupleID;
        int groupIndex;
        int leaderID;
        int followerID;
        bool followsLeaderManual;
    };
    static constexpr CoupledSettings kClockCoupling { memid::kClockCouple, memid::kClockIndex,
        memid::kMemoryClock, memid::kFabricClock, false };
    static constexpr CoupledSettings kVoltageCoupling { memid::kVoltageCouple, memid::kVoltageIndex,
        memid::kPmicVdd, memid::kVddq, true };
    // The integrated graphics sit on the SOC rail: while their Manual mode is chosen the rail carries their
    // voltage, so the page keeps its own SOC voltage (VDDCR SOC) disabled and nothing writes it.
    void setSocRailHeldByGraphics(bool held);
    bool isSocRailHeldByGraphics() const { return m_bSocRailHeldByGraphics; }

    // The pair a setting follows the leader of; null for a setting that is no follower.
    static const CoupledSettings* couplingOfFollower(int followerID);
    // Whether the page couples that follower to its leader now.
    bool followsLeaderNow(int followerID) const;

    // ---- operations for the handler
    void setApplicationView(const int& c_iView);
    // The group with that number; null when none.
    MemoryControl* getMemoryControl(int index) const;
    // Position of the mode ID in the mode list; -1 when absent.
    int getXprfModeIndex(const int& c_iModeID) const;
    // Takes the group (null ignored) and keeps it for the rest of the run.
    void appendMemoryControl(MemoryControl* control);
    void appendXprfModeID(const int& c_iModeID);
    // The profile's value for a setting; clocks in the unit shown. Invalid when the profile has none.
    QVariant getXprfProfileValue(const int& c_iConfigID, const int& c_iProfileIndex) const;
    // Every setting of every group, in page order.
    QList<MemoryCompDetails*> allSettings() const;
    // The name of the mode or profile at a switch position; empty past the end.
    QString modeName(int index) const;
    QString profileName(int index) const;

    // ---- QML
    Q_INVOKABLE int getApplicationView() const { return m_iApplicationView; }
    Q_INVOKABLE QString getTitleString() const { return m_strTitle; }
    Q_INVOKABLE bool isResetSupported() const { return m_bResetSupported; }
    Q_INVOKABLE QString getMemoryMappingValueFromIndex(int c_iConfigID, int c_iIndex) const;
    Q_INVOKABLE int getBufferIndexFromVal(int c_iConfigID, QString c_strValue) const;
    // QML passes the setting's configuration ID as the first argument.
    Q_INVOKABLE int getBufferIndexFromValue(uint iCmdID, uint iDataType, QVariant value) const;
    Q_INVOKABLE void handleCCDParkForVDDG(bool CCDDisabled, int iCCDIndex);
    Q_INVOKABLE void handleVDDGCCDforLCM(bool bLCMTuning);
    Q_INVOKABLE bool getBIsCCDEnabled(int iCCDIndex) const;
    Q_INVOKABLE bool getCompLN2Dependent(int c_iConfigID) const;
    Q_INVOKABLE void setMemoryAllAuto();
    Q_INVOKABLE void setMemoryAllManual();
    Q_INVOKABLE void loadXPRFProfileValuesToTuning(bool c_bValue);
    Q_INVOKABLE void updateXPRFSupportedStateOnCancelPopup();
    Q_INVOKABLE void handleXPRFModeChange(int c_iXPRFModeSelected);
    Q_INVOKABLE void handleXPRFProfileChange(int c_iXPRFProfileSelected);
    Q_INVOKABLE void handleXPRFRevertChangePopUp();
    Q_INVOKABLE void reloadXPRFProfile();

    // Marks the settings the profile carries (and connects their modified signal); the others lose it.
    void connectXPRFModifiedSignals(const int& c_iProfileIndex);
    void updateXPRFProfileActivateButton();
    // The rows of the settings a load of the pending profile changes, grouped like the page.
    void buildXPRFImpactedSettingsText(QmlHardwareData* hardware);

public slots:
    void handleMemClockCoupleModeChange(bool bValue);
    void handleVddioVddqCoupleModeChange(bool bValue);
    void handleVddioTuningValChange();
    void handleMemClockTuningValChange();
    void handleVddioManualModeChange();
    void handleUClockTuningValue();
    void handleXPRFMemoryComponentModified();
    void handleCmd2tTuningValueChangeExceptions();
    void handleGearDownEnTuningValueChangeExceptions();

signals:
    void bIsXPRFLoadedChanged();
    void bIsMemoryXPRFDashboardExpandedChanged();
    void strXPRFProfileValueChanged();
    void bXPRFProfileActiveStatusChanged();
    void strXPRFProfileActiveValueChanged();
    void bCoupleModeOnChanged();
    void listXPRFComponentChanged();
    void bShowAdvOptionsChanged();
    void iMemXPRFModeTuningChanged();
    void iMemXPRFProfileTuningChanged();
    void strMemXPRFProfileTuningLoadedChanged();
    void bShowXPRFPopUpChanged();
    void bShowXPRFProfileActivateButtonChanged();
    void strTextXPRFProfileActivateButtonChanged();
    void bShowMemoryParametersChanged();
    void bShowXPRFMemoryComponentModifiedChanged();
    void bIsXPRFRevertPopUpChanged();

    void bIsMemoryControlSystemMetricsExpandedChanged();
    void listXprfComponentChanged();
    void notifyXPRFModeChanged(int c_iXPRFMode);
    void toggleXPRFParametersVisiblity(bool c_bValue);
    void xprfProfileActivateOrDeactivateClicked(bool c_bValue);
    void dontShowXPRFPopUpChanged(bool c_bValue);

private:
    // The Basic/Advanced visibility of one group's settings.
    void applyVisibilityRule(MemoryControl* control);
    void applyVisibilityRuleToAll();
    // Two coupled settings: the follower takes the leader's value and is disabled while coupled.
    struct CouplePair {
        const CoupledSettings& ids;
        bool& coupled;
        bool& savedManual; // the follower's own Auto/Manual state while it follows
    };
    CouplePair clockPair();
    CouplePair voltagePair();
    void setCoupling(const CouplePair& pair, bool on);
    // The follower's manual state is remembered only when coupling turns on, so edits while coupled never
    // overwrite it.
    void followLeader(const CouplePair& pair, bool rememberFollower);
    // Cmd2t and GearDownEn exclude each other: the one in manual with a non-zero value disables the other.
    void applyExclusion(int deciderID, int otherID);
    // The user's "ask before loading a profile" setting.
    bool warnBeforeLoading() const;
    // The on-the-fly flag of a profile in the tables; a profile the tables do not hold has none.
    bool isOnTheFlyCapable(int profileIndex) const;
    // Fills the profile pop-up and shows it.
    void showXprfPopUp(const QString& title, const QString& message, const QString& firstButton,
        QmlHardwareData* content, bool revert);
    QmlHardwareData* newPopUpHardware(
        const QString& choiceRow, const QString& current, const QString& selected);

    int m_iMemoryXPRFModeConfigID = 0;
    QString m_strMemoryXPRFControlGroupName;
    bool m_bXPRFControlVisible = false;
    QString m_strXPRF1ProfileTitle;
    bool m_bXPRF1ProfileVisible = false;
    QString m_strXPRF2ProfileTitle;
    bool m_bXPRF2ProfileVisible = false;
    bool m_bIsXPRFLoaded = false;
    bool m_bIsMemoryXPRFDashboardExpanded = false;
    QString m_strXPRFModeTitle;
    QString m_strXPRFModeValue;
    bool m_bXPRFModeDashboardVisible = false;
    QString m_strXPRFProfileTitle;
    QString m_strXPRFProfileValue;
    bool m_bXPRFProfileDashboardVisible = false;
    QString m_strXPRFProfileActiveTitle;
    bool m_bXPRFProfileActiveStatus = false;
    QString m_strXPRFProfileActiveValue;
    bool m_bXPRFProfileActiveDashboardVisible = false;
    bool m_bIsCoupleModeOn = false;
    QList<QObject*> m_listAllMemoryControls;
    QList<QObject*> m_listXprfComponents;
    bool m_bShowAdvOptions = false;
    QObject* m_memoryClockObjSystem = nullptr;
    QObject* m_fabricClockObjSystem = nullptr;
    int m_iMemXPRFModeTuning = 0;
    int m_iMemXPRFProfileTuning = 0;
    QString m_strMemXPRFProfileTuningLoaded;
    bool m_bShowXPRFPopUp = false;
    QObject* m_objXprfPopUp = nullptr;
    bool m_bShowXPRFProfileActivateButton = false;
    QString m_strTextXPRFProfileActivateButton;
    bool m_bShowMemoryParamters = false;
    bool m_bShowXPRFMemoryComponentModified = false;
    bool m_bIsXPRFRevertPopUp = false;

    QString m_strTitle;
    int m_iApplicationView = 0;
    int m_iProcessorType = 0;
    bool m_bResetSupported = false;
    int m_iHandlerConfigID = 0;
    std::vector<XprfProfileRecord> m_listXprfProfileRecords;
    std::vector<OppProfileRecord> m_listXprfAuxRecords;
    QList<int> m_listXprfModeIDs;
    int m_iXprfModeID = 8007;
    int m_iPendingXprfModeIndex = 0;
    int m_iPendingXprfProfileIndex = 0;
    int m_iXprfProfileCount = 0;
    int m_iAppliedXprfModeID = 8007;
    int m_iAppliedXprfProfileIndex = 0;
    bool m_bXprfOtfAvailable = false;
    bool m_bSavedFabricClockManual = false;
    bool m_bSavedVddqManual = false;
    bool m_bXprfWarningIcon = false;
    bool m_bMemoryOcCapable = false;
    bool m_bXprfOtfFlag = false;
    bool m_bSocRailHeldByGraphics = false;
    // Which pair is coupled: edits of a leader carry over only to its own follower. bIsCoupleModeOn tells
    // the page that either is.
    bool m_bClocksCoupled = false;
    bool m_bVoltagesCoupled = false;
    bool m_bXprfProfileModifiedMark = false;
    SwitchListModel* m_modeSwitchList = nullptr;
    SwitchListModel* m_profileSwitchList = nullptr;
    SDKAccessor* m_accessor = nullptr;
    MemoryModelOwner* m_owner = nullptr;
};
