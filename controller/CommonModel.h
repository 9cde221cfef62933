#pragma once

#include "HardwareData.h"
#include "ProfileModel.h"
#include "TuningDataModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class CorvidHandler;

// What the common model asks of whoever owns it: the preferences it keeps on the model's behalf and the
// restart. The tuning controller is the owner in the program.
class CommonModelOwner {
public:
    virtual ~CommonModelOwner() = default;
    virtual void saveApplyNTestSelected(const bool& c_bValue) = 0;
    virtual void saveApplyPopupMaximized(const bool& c_bValue) = 0;
    virtual void saveShowInfoProfile(const bool& c_bValue) = 0;
    virtual void restartSystem() = 0;
    // The description a saved profile's file holds; empty when it has none or cannot be read.
    virtual QString storedProfileDescription(const QString& c_strName) const = 0;
};

// The QML singleton "CommonModel" that every page shares: which page, tuning view and hardware card are
// shown, the application states, the status bar and the action-bar buttons, the stress-test pop-up texts,
// the profile list, and the requests QML raises for the tuning controller. It decides the rules local to
// it (states that exclude each other, action-bar visibility, card order, the profile limit); the
// controller writes the rest. GUI thread only.
class CommonModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool bApplyReq READ getBApplyReq WRITE setBApplyReq NOTIFY bApplyReqChanged)
    Q_PROPERTY(bool bRestartReq READ getBRestartReq WRITE setBRestartReq NOTIFY bRestartReqChanged)
    Q_PROPERTY(bool bException READ getBException WRITE setBException NOTIFY bExceptionChanged)
    Q_PROPERTY(int iIndexProfileLoaded READ getIIndexProfileLoaded WRITE setIIndexProfileLoaded NOTIFY
            iIndexProfileLoadedChanged)
    Q_PROPERTY(bool bProfileLoaded READ getBProfileLoaded NOTIFY bProfileLoadedChanged)
    Q_PROPERTY(QString strProfileLoaded READ getStrProfileLoaded NOTIFY strProfileLoadedChanged)
    Q_PROPERTY(QString strProfileDescription READ getStrProfileDescription WRITE setStrProfileDescription
            NOTIFY strProfileDescriptionChanged)
    Q_PROPERTY(bool bProfileDescriptionVisible READ getBProfileDescriptionVisible WRITE
            setBProfileDescriptionVisible NOTIFY bProfileDescriptionVisibleChanged)
    Q_PROPERTY(bool bProfileDescriptionEnabled READ getBProfileDescriptionEnabled NOTIFY
            bProfileDescriptionEnabledChanged)
    // The longest description the description boxes take: the longest a profile file is written with.
    Q_PROPERTY(int iProfileDescriptionMaxLength READ getIProfileDescriptionMaxLength CONSTANT)
    // Computed at each read; re-read whenever the profile names change.
    Q_PROPERTY(QString strNewProfileName READ getStrNewProfileName NOTIFY strlProfileNamesChanged)
    Q_PROPERTY(bool bNewProfileBtnEnabled READ getBNewProfileBtnEnabled NOTIFY bNewProfileBtnEnabledChanged)
    Q_PROPERTY(QStringList strlExceptions READ getStrlExceptions WRITE setStrlExceptions NOTIFY
            strlExceptionsChanged)
    // 1 dashboard, 2 tuning, 3 settings.
    Q_PROPERTY(int iSelectedPage READ getISelectedPage WRITE setISelectedPage NOTIFY iSelectedPageChanged)
    // 0 Workspace, 1 Profile.
    Q_PROPERTY(int iSelectedTuningPage READ getISelectedTuningPage WRITE setISelectedTuningPage NOTIFY
            iSelectedTuningPageChanged)
    Q_PROPERTY(
        bool bIsProfilePageSelected READ getBIsProfilePageSelected NOTIFY bIsProfilePageSelectedChanged)
    Q_PROPERTY(QStringList strTuningViews READ getStrTuningViews CONSTANT)
    Q_PROPERTY(int iSelectedHardware READ getISelectedHardware WRITE setISelectedHardware NOTIFY
            iSelectedHardwareChanged)
    Q_PROPERTY(int iSelectedStressTestHardware READ getISelectedStressTestHardware NOTIFY
            iSelectedStressTestHardwareChanged)
    // Ordered by iIndex: System 0, CPU 1, RAM 2. Cards arrive after the page is loaded, hence the signal.
    Q_PROPERTY(
        QList<HardwareData*> hardwareListModel READ getHardwareListModel NOTIFY hardwareListModelChanged)
    Q_PROPERTY(QList<TuningDataModel*> tuningDataModelList READ getTuningDataModelList NOTIFY
            tuningDataModelListChanged)
    Q_PROPERTY(bool bIsRestartPopUpPrimaryButtonEnabled READ getBIsRestartPopUpPrimaryButtonEnabled NOTIFY
            bIsRestartPopUpPrimaryButtonEnabledChanged)
    Q_PROPERTY(bool bAppStateMetrics READ getBAppStateMetrics WRITE setBAppStateMetrics NOTIFY
            bAppStateMetricsChanged)
    Q_PROPERTY(
        bool bAppStateTuning READ getBAppStateTuning WRITE setBAppStateTuning NOTIFY bAppStateTuningChanged)
    // Written by the controller's start-up checks, which may run after the page is loaded.
    Q_PROPERTY(bool bIsTuningSupported READ getBIsTuningSupported NOTIFY bIsTuningSupportedChanged)
    Q_PROPERTY(bool bIsOcFusingCompleted READ getBIsOcFusingCompleted NOTIFY bIsOcFusingCompletedChanged)
    Q_PROPERTY(bool bAppStateSettings READ getBAppStateSettings WRITE setBAppStateSettings NOTIFY
            bAppStateSettingsChanged)
    Q_PROPERTY(bool bAppStateAutomaticCpuCurveOptimizer READ getBAppStateAutomaticCpuCurveOptimizer WRITE
            setBAppStateAutomaticCpuCurveOptimizer NOTIFY bAppStateAutomaticCpuCurveOptimizerChanged)
    Q_PROPERTY(bool bAppStateManualCpuCurveOptimizer READ getBAppStateManualCpuCurveOptimizer WRITE
            setBAppStateManualCpuCurveOptimizer NOTIFY bAppStateManualCpuCurveOptimizerChanged)
    Q_PROPERTY(bool bAppStateStressTest READ getBAppStateStressTest WRITE setBAppStateStressTest NOTIFY
            bAppStateStressTestChanged)
    Q_PROPERTY(QString strStressTestPopUpHeaderMsg READ getStrStressTestPopUpHeaderMsg NOTIFY
            strStressTestPopUpHeaderMsgChanged)
    Q_PROPERTY(QString strStressTestPopUpSubHeaderMsg READ getStrStressTestPopUpSubHeaderMsg NOTIFY
            strStressTestPopUpSubHeaderMsgChanged)
    Q_PROPERTY(
        QString strStressTestPopUpMsg READ getStrStressTestPopUpMsg NOTIFY strStressTestPopUpMsgChanged)
    Q_PROPERTY(QVariantList varListStressTestButtons READ getVarListStressTestButtons NOTIFY
            varListStressTestButtonsChanged)
    Q_PROPERTY(QString strPopUpIcon READ getStrPopUpIcon NOTIFY strPopUpIconChanged)
    Q_PROPERTY(bool bComponentModified READ getBComponentModified WRITE setBComponentModified NOTIFY
            bComponentModifiedChanged)
    // Some card holds changes not yet applied (its bHardwareModified): the title bar's Tuning entry marks it.
    Q_PROPERTY(bool bAnyHardwareModified READ getBAnyHardwareModified NOTIFY bAnyHardwareModifiedChanged)
    Q_PROPERTY(bool bApplyNTestButtonSelected READ getBApplyNTestButtonSelected WRITE
            setBApplyNTestButtonSelected NOTIFY bApplyNTestButtonSelectedChanged)
    Q_PROPERTY(bool bApplyPopupMaximized READ getBApplyPopupMaximized WRITE setBApplyPopupMaximized NOTIFY
            bApplyPopupMaximizedChanged)
    Q_PROPERTY(int controlTypeToggle READ getControlTypeToggle CONSTANT)
    Q_PROPERTY(int controlTypeDropDown READ getControlTypeDropDown CONSTANT)
    Q_PROPERTY(int controlTypeSlider READ getControlTypeSlider CONSTANT)
    Q_PROPERTY(int controlTypeButton READ getControlTypeButton CONSTANT)
    Q_PROPERTY(int controlTypeText READ getControlTypeText CONSTANT)
    Q_PROPERTY(int controlTypeSwitch READ getControlTypeSwitch CONSTANT)
    Q_PROPERTY(bool bIsAllControlsAreContractedOrExpanded READ getBIsAllControlsAreContractedOrExpanded NOTIFY
            bIsAllControlsAreContractedOrExpandedChanged)
    Q_PROPERTY(QString strProcessorName READ getStrProcessorName CONSTANT)
    Q_PROPERTY(bool bStatusPersistent READ getBStatusPersistent NOTIFY bStatusPersistentChanged)
    Q_PROPERTY(QString strStatusBarIcon READ getStrStatusBarIcon NOTIFY strStatusBarIconChanged)
    Q_PROPERTY(bool bShowMoreDetails READ getBShowMoreDetails WRITE setBShowMoreDetails NOTIFY
            bShowMoreDetailsChanged)
    Q_PROPERTY(QString strStatusBarMessage READ getStrStatusBarMessage WRITE setStrStatusBarMessage NOTIFY
            strStatusBarMessageChanged)
    Q_PROPERTY(bool bStatusAndActionBarVisible READ getBStatusAndActionBarVisible NOTIFY
            bStatusAndActionBarVisibleChanged)
    Q_PROPERTY(bool bTuningDiscardButtonVisible READ getBTuningDiscardButtonVisible NOTIFY
            bTuningDiscardButtonVisibleChanged)
    Q_PROPERTY(bool bWorkspaceSaveAsButtonVisible READ getBWorkspaceSaveAsButtonVisible NOTIFY
            bWorkspaceSaveAsButtonVisibleChanged)
    Q_PROPERTY(bool bProfileSaveButtonVisible READ getBProfileSaveButtonVisible NOTIFY
            bProfileSaveButtonVisibleChanged)
    Q_PROPERTY(bool bTuningApplyButtonVisible READ getBTuningApplyButtonVisible NOTIFY
            bTuningApplyButtonVisibleChanged)
    Q_PROPERTY(QString strStressTestStatus READ getStrStressTestStatus NOTIFY strStressTestStatusChanged)
    Q_PROPERTY(int iStressTestPercentageCompletion READ getIStressTestPercentageCompletion NOTIFY
            iStressTestPercentageCompletionChanged)
    Q_PROPERTY(QString strStressTestTimeRemaining READ getStrStressTestTimeRemaining NOTIFY
            strStressTestTimeRemainingChanged)
    // The stress run has ended by itself (passed or failed) and its result is on show: nothing counts or
    // can be stopped any more.
    Q_PROPERTY(bool bStressTestEnded READ getBStressTestEnded NOTIFY bStressTestEndedChanged)
    Q_PROPERTY(int appSettingsSelectedMenuIndex READ getAppSettingsSelectedMenuIndex WRITE
            setAppSettingsSelectedMenuIndex NOTIFY appSettingsSelectedMenuIndexChanged)
    Q_PROPERTY(bool bShowAlertSymbol READ getBShowAlertSymbol WRITE setBShowAlertSymbol NOTIFY
            bShowAlertSymbolChanged)
    Q_PROPERTY(
        QString strAlertString READ getStrAlertString WRITE setStrAlertString NOTIFY strAlertStringChanged)
    Q_PROPERTY(bool bTuningEULAAccepted READ getBTuningEULAAccepted WRITE setBTuningEULAAccepted NOTIFY
            bTuningEULAAcceptedChanged)
    Q_PROPERTY(bool bDontShowDiscardPopUp READ getBDontShowDiscardPopUp WRITE setBDontShowDiscardPopUp NOTIFY
            bDontShowDiscardPopUpChanged)
    Q_PROPERTY(QList<ProfileModel*> listProfileModel READ getListProfileModel NOTIFY listProfileModelChanged)
    Q_PROPERTY(
        bool bIsProfileModelNotEmpty READ getBIsProfileModelNotEmpty NOTIFY bIsProfileModelNotEmptyChanged)
    Q_PROPERTY(QObject* objCpuChangePopUp READ getObjCpuChangePopUp NOTIFY objCpuChangePopUpChanged)
    Q_PROPERTY(int iIncompatibleProfileCount READ getIIncompatibleProfileCount NOTIFY
            iIncompatibleProfileCountChanged)
    Q_PROPERTY(bool bIsAppModeSet READ getBIsAppModeSet WRITE setBIsAppModeSet NOTIFY bIsAppModeSetChanged)
    Q_PROPERTY(bool bShowAppModeScreen READ getBShowAppModeScreen NOTIFY bShowAppModeScreenChanged)
    Q_PROPERTY(
        bool bMaxProfileLimitReached READ getBMaxProfileLimitReached NOTIFY bMaxProfileLimitReachedChanged)

public:
    static constexpr int kDashboardPage = 1;
    static constexpr int kTuningPage = 2;
    static constexpr int kSettingsPage = 3;
    static constexpr int kMaxProfiles = 20;

    // Builds the System card and the two tuning tabs. `owner` keeps the preferences and restarts; null
    // leaves both undone (tests of the model alone).
    CommonModel(CommonModelOwner* owner, CorvidHandler* telemetry, const QString& c_strProcessorName);
    ~CommonModel() override;

    CorvidHandler* telemetry() const { return m_pTelemetry; }

    bool getBApplyReq() const { return m_bApplyReq; }
    bool getBRestartReq() const { return m_bRestartReq; }
    bool getBException() const { return m_bException; }
    int getIIndexProfileLoaded() const { return m_iIndexProfileLoaded; }
    bool getBProfileLoaded() const { return m_bProfileLoaded; }
    QString getStrProfileLoaded() const { return m_strProfileLoaded; }
    QString getStrProfileDescription() const;
    // The text as written, line breaks included, for the profile file.
    QString getStrProfileDescriptionAsStored() const { return m_strProfileDescription; }
    bool getBProfileDescriptionVisible() const;
    bool getBProfileDescriptionEnabled() const { return m_bProfileDescriptionEnabled; }
    int getIProfileDescriptionMaxLength() const;
    QString getStrNewProfileName() const;
    bool getBNewProfileBtnEnabled() const { return m_bNewProfileBtnEnabled; }
    QStringList getStrlExceptions() const { return m_strlExceptions; }
    int getISelectedPage() const { return m_iSelectedPage; }
    int getIPreviousSelectedPage() const { return m_iPreviousSelectedPage; }
    int getISelectedTuningPage() const { return m_iSelectedTuningPage; }
    bool getBIsProfilePageSelected() const { return m_bIsProfilePageSelected; }
    QStringList getStrTuningViews() const { return m_strTuningViews; }
    int getISelectedHardware() const { return m_iSelectedHardware; }
    int getISelectedStressTestHardware() const { return m_iSelectedStressTestHardware; }
    QList<HardwareData*> getHardwareListModel() const { return m_hardwareListModel; }
    QList<TuningDataModel*> getTuningDataModelList() const { return m_tuningDataModelList; }
    bool getBIsRestartPopUpPrimaryButtonEnabled() const { return m_bIsRestartPopUpPrimaryButtonEnabled; }
    bool getBAppStateMetrics() const { return m_bAppStateMetrics; }
    bool getBAppStateTuning() const { return m_bAppStateTuning; }
    bool getBIsTuningSupported() const { return m_bIsTuningSupported; }
    bool getBIsOcFusingCompleted() const { return m_bIsOcFusingCompleted; }
    bool getBAppStateSettings() const { return m_bAppStateSettings; }
    bool getBAppStateAutomaticCpuCurveOptimizer() const { return m_bAppStateAutomaticCpuCurveOptimizer; }
    bool getBAppStateManualCpuCurveOptimizer() const { return m_bAppStateManualCpuCurveOptimizer; }
    bool getBAppStateStressTest() const { return m_bAppStateStressTest; }
    QString getStrStressTestPopUpHeaderMsg() const { return m_strStressTestPopUpHeaderMsg; }
    QString getStrStressTestPopUpSubHeaderMsg() const { return m_strStressTestPopUpSubHeaderMsg; }
    QString getStrStressTestPopUpMsg() const { return m_strStressTestPopUpMsg; }
    QVariantList getVarListStressTestButtons() const { return m_varListStressTestButtons; }
    QString getStrPopUpIcon() const { return m_strPopUpIcon; }
    bool getBComponentModified() const { return m_bComponentModified; }
    bool getBAnyHardwareModified() const { return m_bAnyHardwareModified; }
    bool getBApplyNTestButtonSelected() const { return m_bApplyNTestButtonSelected; }
    bool getBApplyPopupMaximized() const { return m_bApplyPopupMaximized; }
    int getControlTypeToggle() const { return 0; }
    int getControlTypeDropDown() const { return 1; }
    int getControlTypeSlider() const { return 2; }
    int getControlTypeButton() const { return 3; }
    int getControlTypeText() const { return 4; }
    int getControlTypeSwitch() const { return 5; }
    bool getBIsAllControlsAreContractedOrExpanded() const { return m_bIsAllControlsAreContractedOrExpanded; }
    QString getStrProcessorName() const { return m_strProcessorName; }
    bool getBStatusPersistent() const { return m_bStatusPersistent; }
    QString getStrStatusBarIcon() const { return m_strStatusBarIcon; }
    bool getBShowMoreDetails() const { return m_bShowMoreDetails; }
    QString getStrStatusBarMessage() const { return m_strStatusBarMessage; }
    bool getBStatusAndActionBarVisible() const { return m_bStatusAndActionBarVisible; }
    bool getBTuningDiscardButtonVisible() const { return m_bTuningDiscardButtonVisible; }
    bool getBWorkspaceSaveAsButtonVisible() const { return m_bWorkspaceSaveAsButtonVisible; }
    bool getBProfileSaveButtonVisible() const { return m_bProfileSaveButtonVisible; }
    bool getBTuningApplyButtonVisible() const { return m_bTuningApplyButtonVisible; }
    QString getStrStressTestStatus() const { return m_strStressTestStatus; }
    int getIStressTestPercentageCompletion() const { return m_iStressTestPercentageCompletion; }
    QString getStrStressTestTimeRemaining() const { return m_strStressTestTimeRemaining; }
    bool getBStressTestEnded() const { return m_bStressTestEnded; }
    int getAppSettingsSelectedMenuIndex() const { return m_appSettingsSelectedMenuIndex; }
    bool getBShowAlertSymbol() const { return m_bShowAlertSymbol; }
    QString getStrAlertString() const { return m_strAlertString; }
    bool getBTuningEULAAccepted() const { return m_bTuningEULAAccepted; }
    bool getBDontShowDiscardPopUp() const { return m_bDontShowDiscardPopUp; }
    QList<ProfileModel*> getListProfileModel() const { return m_listProfileModel; }
    bool getBIsProfileModelNotEmpty() const { return !m_listProfileModel.isEmpty(); }
    QObject* getObjCpuChangePopUp() const { return m_objCpuChangePopUp; }
    int getIIncompatibleProfileCount() const { return m_iIncompatibleProfileCount; }
    bool getBIsAppModeSet() const { return m_bIsAppModeSet; }
    bool getBShowAppModeScreen() const { return m_bShowAppModeScreen; }
    bool getBMaxProfileLimitReached() const { return m_bMaxProfileLimitReached; }
    bool getBIsMemoryOcSupported() const { return m_bIsMemoryOcSupported; }

    // Setters of QML-writable properties. Each stores and signals only a real change unless noted.
    void setBApplyReq(const bool& c_bValue);
    void setBRestartReq(const bool& c_bValue);
    void setBException(const bool& c_bValue);
    // A new index makes the profile listed there the loaded one (empty past the end of the list).
    void setIIndexProfileLoaded(const int& c_iValue);
    // Also signals the visibility, which depends on the text.
    void setStrProfileDescription(const QString& c_strValue);
    // Also stores "ProfilesInfo"/"ShowInfoProfile" through the owner, on every write.
    void setBProfileDescriptionVisible(const bool& c_bValue);
    void setStrlExceptions(const QStringList& c_strlValue);
    void setISelectedPage(const int& c_iValue);
    void setISelectedTuningPage(const int& c_iValue);
    // Marks the card of that index selected and every other not; an index outside the list selects none.
    void setISelectedHardware(const int& c_iValue);
    // Setting one application state true clears the others and moves to its page.
    void setBAppStateMetrics(const bool& c_bValue);
    void setBAppStateTuning(const bool& c_bValue);
    void setBAppStateSettings(const bool& c_bValue);
    void setBAppStateAutomaticCpuCurveOptimizer(const bool& c_bValue);
    void setBAppStateManualCpuCurveOptimizer(const bool& c_bValue);
    void setBAppStateStressTest(const bool& c_bValue);
    void setBComponentModified(const bool& c_bValue);
    // Both also store their preference ("TuningPreference") through the owner, on every write.
    void setBApplyNTestButtonSelected(const bool& c_bValue);
    void setBApplyPopupMaximized(const bool& c_bValue);
    void setBShowMoreDetails(const bool& c_bValue);
    // The same text again emits showStatusBarMessage instead, so QML shows the bar once more.
    void setStrStatusBarMessage(const QString& c_strValue);
    void setAppSettingsSelectedMenuIndex(const int& c_iValue);
    void setBShowAlertSymbol(const bool& c_bValue);
    void setStrAlertString(const QString& c_strValue);
    // Accepting raises the user-mode screen unless a user mode was chosen already.
    void setBTuningEULAAccepted(const bool& c_bValue);
    void setBDontShowDiscardPopUp(const bool& c_bValue);
    // Setting it true hides the user-mode screen.
    void setBIsAppModeSet(const bool& c_bValue);

    // Plain setters of what QML only reads; the controller writes them.
    void setStrProfileLoaded(const QString& c_strValue);
    void setBIsTuningSupported(const bool& c_bValue);
    void setBIsOcFusingCompleted(const bool& c_bValue);
    void setISelectedStressTestHardware(const int& c_iValue);
    void setBIsRestartPopUpPrimaryButtonEnabled(const bool& c_bValue);
    void setStrStressTestPopUpHeaderMsg(const QString& c_strValue);
    void setStrStressTestPopUpSubHeaderMsg(const QString& c_strValue);
    void setStrStressTestPopUpMsg(const QString& c_strValue);
    void setVarListStressTestButtons(const QVariantList& c_varValue);
    void setStrPopUpIcon(const QString& c_strValue);
    void setBIsAllControlsAreContractedOrExpanded(const bool& c_bValue);
    void setBStatusPersistent(const bool& c_bValue);
    void setStrStatusBarIcon(const QString& c_strValue);
    // Emits every time: the status line of a stress run repeats itself between runs.
    void setStrStressTestStatus(const QString& c_strValue);
    void setIStressTestPercentageCompletion(const int& c_iValue);
    void setStrStressTestTimeRemaining(const QString& c_strValue);
    void setBStressTestEnded(const bool& c_bValue);
    void setObjCpuChangePopUp(QObject* popUp);
    void setIIncompatibleProfileCount(const int& c_iValue);
    void setBShowAppModeScreen(const bool& c_bValue);
    void setBIsMemoryOcSupported(const bool& c_bValue) { m_bIsMemoryOcSupported = c_bValue; }
    void setIResetToStockVal(const int& c_iValue) { m_iResetToStockVal = c_iValue; }

    // The card at `index`, or null outside the list.
    HardwareData* hardwareAt(int index) const;
    HardwareData* selectedHardware() const { return hardwareAt(m_iSelectedHardware); }
    // Adds a card at its place by type (CPU 1, RAM after it) and returns its index; -1 for a null card, a
    // second card of a type, or a name or profile identity already listed. Takes ownership of an added card.
    int addHardwareData(HardwareData* card);

    // The profile list, newest first. Every change signals the profile names, which keeps the new-profile
    // button and the proposed name in step with the list.
    void addProfileModel(ProfileModel* profile);
    // Takes out the first entry of that name (ignoring case); the entry is not deleted.
    void removeProfileModel(const QString& c_strName);
    // An empty list is ignored.
    void setListProfileModel(const QList<ProfileModel*>& c_listValue);
    int indexOfProfile(const QString& c_strName) const;
    QString profileNameAt(const int& c_iIndex) const;
    bool isProfileCompatibleByName(const QString& c_strName) const;
    // Marks the entry loadable or not, clearing every error it had (and so its notice).
    void setProfileCompatibility(const QString& c_strName, const bool& c_bValue);
    void renameProfileModel(const QString& c_strName, const QString& c_strNewName);
    ProfileModel* findProfile(const QString& c_strName) const;

    // Recomputes the five action-bar flags from the state and the page.
    void updateActionBarVisibility();
    // Every card's view back to basic; the selected card's alone unless it is the System card.
    void resetAllHardwareViews();
    void resetSelectedHardwareView();
    void emitAppliedSettingsResults(const int& c_iResult);

    // The outside tools and the installation folder as the pages reach them; the system services' unless
    // a test hands in its own.
    struct ShellTools {
        std::function<int()> launchBugReportTool; // non-zero: started
        std::function<int()> launchDriverSuite; // non-zero: started
        std::function<bool()> isDriverSuiteInstalled;
        std::function<QString()> installedPath;
    };
    void setShellTools(ShellTools tools) { m_shellTools = std::move(tools); }

    // A navigation request of the title bar: 1 dashboard, 2 tuning, 3 settings. With unapplied changes the
    // page stays; the tuning page asks for the overclocking fuse or the tuning warning first.
    Q_INVOKABLE void handleTabSwitch(int iRequestedPage);
    // "System", "CPU" or "RAM" for the selected card; empty when no card is selected.
    Q_INVOKABLE QString getStrSelectedHardwareShortName() const;
    // The reset confirmation's question for the selected card, and its restart line.
    Q_INVOKABLE QString getStrSelectedHardwareResetMsg() const;
    Q_INVOKABLE QString getStrSelectedHardwareResetWithRestartMsg() const;
    Q_INVOKABLE QString getStrInstalledPath() const;
    Q_INVOKABLE bool bRunBugReportTool();
    Q_INVOKABLE bool bRunValmorSoftwareTool();
    Q_INVOKABLE bool bIsValmorSoftwareToolInstalled();
    // Diagnostics from the pages, marked as such.
    Q_INVOKABLE void log(const QString& c_strText) const;
    // Clicks the usage record keeps.
    Q_INVOKABLE void logCorvidWarningAcceptClicked();
    Q_INVOKABLE void logCorvidWarningDeclineClicked();
    Q_INVOKABLE void logCorvidPartialPopupAcceptClicked();
    Q_INVOKABLE void logCorvidPartialPopupCancelClicked();
    Q_INVOKABLE void logCorvidProfileShowInfoClicked(const bool& c_bValue);
    Q_INVOKABLE void logCorvidDashCCDScrollViewButtonClick(const bool& c_bValue);
    Q_INVOKABLE void logCorvidWorkspaceCCDScrollViewButtonClick(const bool& c_bValue);
    Q_INVOKABLE void logCorvidProfileCCDScrollViewButtonClick(const bool& c_bValue);
    Q_INVOKABLE void logCorvidHelpFileClicked();
    // The user touched a control: the component is marked touched in the usage record.
    Q_INVOKABLE void logCorvidTouched(int c_iCompIndex);
    // The question error 115 asks before the tuning page while the overclocking fuse is not set.
    static QString overclockingNotEnabledText();

    Q_INVOKABLE void resetAllHardwareModified();
    Q_INVOKABLE int getIResetToStockVal() const { return m_iResetToStockVal; }
    Q_INVOKABLE bool isProfileNameRepeated(const QString& c_strText) const;
    // The description saved with a profile, as its file holds it now (the dialog that replaces a profile
    // offers it, so that a replacement keeps it unless the person types another).
    Q_INVOKABLE QString storedProfileDescription(const QString& c_strName) const;
    // The profile an import file would become (the file's name up to its last suffix) exists already,
    // ignoring case; `path` may be a file URL.
    Q_INVOKABLE bool isImportProfileExists(const QString& c_strPath) const;
    // That name has only letters, digits, underscores and blanks, of any script.
    Q_INVOKABLE bool isImportProfileNameValid(const QString& c_strPath) const;
    Q_INVOKABLE void revertPreviousSelectedPage();
    Q_INVOKABLE void changeHardwareSelectionToCPU();
    Q_INVOKABLE void proceedToWarmReset();
    Q_INVOKABLE void switchTuningPageToProfile();

public slots:
    // Fewer than kMaxProfiles profiles; always signals.
    void setBNewProfileBtnEnabled();

signals:
    // Change signals, in property order.
    void bApplyReqChanged();
    void bRestartReqChanged();
    void bExceptionChanged();
    void iIndexProfileLoadedChanged();
    void bProfileLoadedChanged();
    void strProfileLoadedChanged();
    void strProfileDescriptionChanged();
    void bProfileDescriptionVisibleChanged();
    void bProfileDescriptionEnabledChanged();
    void bNewProfileBtnEnabledChanged();
    void strlExceptionsChanged();
    void iSelectedPageChanged();
    void iSelectedTuningPageChanged();
    void bIsProfilePageSelectedChanged();
    void iSelectedHardwareChanged();
    void iSelectedStressTestHardwareChanged();
    void tuningDataModelListChanged();
    void bIsRestartPopUpPrimaryButtonEnabledChanged();
    void bAppStateMetricsChanged();
    void bAppStateTuningChanged();
    void bAppStateSettingsChanged();
    void bAppStateAutomaticCpuCurveOptimizerChanged();
    void bAppStateManualCpuCurveOptimizerChanged();
    void bAppStateStressTestChanged();
    void strStressTestPopUpHeaderMsgChanged();
    void strStressTestPopUpSubHeaderMsgChanged();
    void strStressTestPopUpMsgChanged();
    void varListStressTestButtonsChanged();
    void strPopUpIconChanged();
    void bComponentModifiedChanged();
    void bAnyHardwareModifiedChanged();
    void bApplyNTestButtonSelectedChanged();
    void bApplyPopupMaximizedChanged();
    void bIsAllControlsAreContractedOrExpandedChanged();
    void bStatusPersistentChanged();
    void strStatusBarIconChanged();
    void bShowMoreDetailsChanged();
    void strStatusBarMessageChanged();
    void bStatusAndActionBarVisibleChanged();
    void bTuningDiscardButtonVisibleChanged();
    void bWorkspaceSaveAsButtonVisibleChanged();
    void bProfileSaveButtonVisibleChanged();
    void bTuningApplyButtonVisibleChanged();
    void strStressTestStatusChanged();
    void iStressTestPercentageCompletionChanged();
    void strStressTestTimeRemainingChanged();
    void bStressTestEndedChanged();
    void appSettingsSelectedMenuIndexChanged();
    void bShowAlertSymbolChanged();
    void strAlertStringChanged();
    void bTuningEULAAcceptedChanged();
    void bDontShowDiscardPopUpChanged();
    void listProfileModelChanged();
    void bIsProfileModelNotEmptyChanged();
    void bIsAppModeSetChanged();
    void bShowAppModeScreenChanged();
    void bMaxProfileLimitReachedChanged();

    // Requests QML raises for the controller.
    // A person edited a control of the card of that type (1 system, 2 processor, 4 memory); raised after
    // the edit marked the card and the page.
    void tuningEdited(const int& c_iHardwareType);
    void checkForApply();
    void discardButtonClicked();
    void checkResetSystemToStock();
    void resetToStockButtonClicked();
    void resetProfileToStockClicked();
    void resetProfileToCurrentClicked();
    void factoryResetClicked();
    void resetPreferencesClicked();
    void discardHardwareTuning();
    void createProfile(const QString& c_strName, const QString& c_strDescription, const int& c_iMode);
    void readProfileData(const QString& c_strName);
    void deleteProfile(const QString& c_strName);
    void saveProfile();
    void overwriteProfile(const int& c_iIndex, const QString& c_strDescription);
    void renameProfile(
        const QString& c_strName, const QString& c_strNewName, const QString& c_strDescription);
    void duplicateProfile(
        const QString& c_strName, const QString& c_strNewName, const QString& c_strDescription);
    void startStressTest(const int& c_iHardwareType, const int& c_iDuration);
    void stressTestPopUpButtonClicked(const int& c_iIndex);
    void hardwareAppViewChanged(const int& c_iHardwareIndex);
    void profileImportFileSelected(const QString& c_strPath);
    void profileExportClicked();
    void importButtonClicked(const QString& c_strPath, const QString& c_strDescription);
    void exportButtonClicked(const QString& c_strPath, const QString& c_strDescription);
    void enableDisabledProfile(const int& c_iHardwareType);
    void saveAsANewProfile(const QString& c_strName, const QString& c_strDescription);
    void failureRestartCancelled();
    void notifyFusingAcceptance();
    void updateHardwareCompatibleWarningPreference();
    void notifyDeleteAllIncompatibleProfiles();
    void notifyDiscardUnsuportedValues();
    void setAllControlsExpandState(const bool& c_bExpanded);
    void checkExpandedStateForAllcontrols();

    // Emitted by the model's own code for QML.
    void handlePageIndexChange();
    void showExceptionPopup();
    void showApplyPopup();
    void showResetHardwarePopUp();
    void showPopupForTabSwitch();
    void showEula();
    void showStatusBarMessage();
    void showStressTestPopUp();
    void showFailureRestartPopUp();
    void signalShowErrorCodeAndString(const int& c_iCode, const QString& c_strText);
    void signalShowProcessorSwapPopUp();
    void sigAppliedSettingsResults(const int& c_iResult);

    // The profile list's names changed (entry added, removed, renamed or the list replaced).
    void strlProfileNamesChanged();
    void hardwareListModelChanged();
    void bIsTuningSupportedChanged();
    void bIsOcFusingCompletedChanged();
    void objCpuChangePopUpChanged();
    void iIncompatibleProfileCountChanged();

private:
    // Follows one more card's changed flag into bAnyHardwareModified.
    void followHardwareModified(HardwareData* card);
    void updateAnyHardwareModified();

    enum class AppState {
        Metrics,
        Tuning,
        Settings,
        AutomaticCurveOptimizer,
        ManualCurveOptimizer,
        StressTest
    };
    // Stores one application state; a state set true clears the others and moves to its page.
    void setAppState(AppState state, const bool& c_bValue);
    // Moves to a page: stores it on a change, then always asks QML to lay the page out again.
    void setPage(const int& c_iPage);
    void profileListChanged(bool countChanged);
    void setBStatusAndActionBarVisible(const bool& c_bValue);
    void setBTuningDiscardButtonVisible(const bool& c_bValue);
    void setBWorkspaceSaveAsButtonVisible(const bool& c_bValue);
    void setBProfileSaveButtonVisible(const bool& c_bValue);
    void setBTuningApplyButtonVisible(const bool& c_bValue);
    void setBMaxProfileLimitReached(const bool& c_bValue);
    void setBProfileDescriptionEnabled(const bool& c_bValue);
    void setBProfileLoaded(const bool& c_bValue);
    void setBIsProfilePageSelected(const bool& c_bValue);
    void logUserAction(const QString& c_strAction) const;

    CommonModelOwner* m_pOwner;
    ShellTools m_shellTools;
    CorvidHandler* m_pTelemetry;

    bool m_bApplyReq = false;
    bool m_bRestartReq = false;
    bool m_bException = false;
    int m_iIndexProfileLoaded = 0;
    bool m_bProfileLoaded = false;
    QString m_strProfileLoaded;
    QString m_strProfileDescription;
    bool m_bProfileDescriptionVisible = false;
    bool m_bProfileDescriptionEnabled = false;
    bool m_bNewProfileBtnEnabled = true;
    QStringList m_strlExceptions;
    int m_iSelectedPage = kDashboardPage;
    int m_iPreviousSelectedPage = kDashboardPage;
    int m_iSelectedTuningPage = 0;
    bool m_bIsProfilePageSelected = false;
    QStringList m_strTuningViews;
    int m_iSelectedHardware = 0;
    int m_iSelectedStressTestHardware = 0;
    QList<HardwareData*> m_hardwareListModel;
    QList<TuningDataModel*> m_tuningDataModelList;
    bool m_bIsRestartPopUpPrimaryButtonEnabled = false;
    bool m_bAppStateMetrics = true;
    bool m_bAppStateTuning = false;
    bool m_bIsTuningSupported = false;
    bool m_bIsOcFusingCompleted = true;
    bool m_bAppStateSettings = false;
    bool m_bAppStateAutomaticCpuCurveOptimizer = false;
    bool m_bAppStateManualCpuCurveOptimizer = false;
    bool m_bAppStateStressTest = false;
    QString m_strStressTestPopUpHeaderMsg;
    QString m_strStressTestPopUpSubHeaderMsg;
    QString m_strStressTestPopUpMsg;
    QVariantList m_varListStressTestButtons;
    QString m_strPopUpIcon;
    bool m_bComponentModified = false;
    bool m_bAnyHardwareModified = false;
    bool m_bApplyNTestButtonSelected = false;
    bool m_bApplyPopupMaximized = false;
    bool m_bIsAllControlsAreContractedOrExpanded = false;
    QString m_strProcessorName;
    bool m_bStatusPersistent = false;
    QString m_strStatusBarIcon;
    bool m_bShowMoreDetails = false;
    QString m_strStatusBarMessage;
    bool m_bStatusAndActionBarVisible = false;
    bool m_bTuningDiscardButtonVisible = false;
    bool m_bWorkspaceSaveAsButtonVisible = false;
    bool m_bProfileSaveButtonVisible = false;
    bool m_bTuningApplyButtonVisible = false;
    QString m_strStressTestStatus;
    int m_iStressTestPercentageCompletion = 0;
    QString m_strStressTestTimeRemaining;
    bool m_bStressTestEnded = false;
    int m_appSettingsSelectedMenuIndex = 0;
    bool m_bShowAlertSymbol = false;
    QString m_strAlertString;
    bool m_bTuningEULAAccepted = false;
    bool m_bDontShowDiscardPopUp = false;
    QList<ProfileModel*> m_listProfileModel;
    QObject* m_objCpuChangePopUp = nullptr;
    int m_iIncompatibleProfileCount = 0;
    bool m_bIsAppModeSet = false;
    bool m_bShowAppModeScreen = false;
    bool m_bMaxProfileLimitReached = false;
    bool m_bIsMemoryOcSupported = false;
    int m_iResetToStockVal = 0;
};
