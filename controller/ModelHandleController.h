#pragma once

#include "CommonModel.h"
#include "HandlerHooks.h"
#include "HeldProfile.h"
#include "ImportExportHandler.h"
#include "ModelBaseHandler.h"
#include "PopUpDialogDataModel.h"
#include "QmlCompModelHandler.h"
#include "SettingsAccess.h"
#include "ShellHooks.h"
#include "StressRunner.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>

class CorvidHandler;
class HardwareData;
class PreferencesIOHandler;
class ProfileIOHandler;
class ProfileModel;
class SDKAccessor;
class SettingsIOHandler;
class SystemStateIOHandler;

// Turns the pages' requests into broadcasts over the handler list: check for apply, apply, apply and test,
// discard, reset to stock, view and user-mode switches, panel expanded states, and the start-up work around
// the hardware cards. Owns the common model and reports every outcome through its status bar. It is a
// handler itself but never in the list. GUI thread only.
//
// Until qmlregister has made the common model, every operation that needs it does nothing.
class ModelHandleController : public QObject,
                              public ModelBaseHandler,
                              public TuningControllerHooks,
                              public CommonModelOwner,
                              public CurveOptimizerControllerHooks,
                              public SettingsControllerHooks {
    Q_OBJECT

public:
    // What the controller works with. Null pointers are allowed where noted.
    struct Collaborators {
        SDKAccessor* sdk = nullptr;
        CorvidHandler* telemetry = nullptr; // null: nothing is recorded
        PreferencesIOHandler* preferences = nullptr;
        ProfileIOHandler* profiles = nullptr; // null: the profile operations do nothing
        SystemStateIOHandler* systemState = nullptr;
        SettingsIOHandler* settingsFile = nullptr;
        SettingsAccess* settings = nullptr; // null: the values of a fresh installation
        QmlCompModelHandler* compModelHandler = nullptr; // null: the program's tree builder
        ImportExportHandler* importExport = nullptr; // null: the program's import/export tree builder
        // The hardware may be touched (the processor passed the start-up checks).
        bool processorSupported = false;
        QString processorName;
        // The memory as the stress results name it, asked for when a result is shown; empty: none named.
        std::function<QString()> memoryDescription;
        // Restarts the machine, false when the system refused; empty: the system services' restart with the
        // telemetry handler.
        std::function<bool()> restart;

        // The program's: the shared accessor, the state-file handlers, the telemetry handler.
        static Collaborators program();
    };

    explicit ModelHandleController(Collaborators collaborators);
    ~ModelHandleController() override;

    // The program's controller, made on first use from Collaborators::program().
    static ModelHandleController* getInstance();

    CommonModel* commonModel() const { return m_pCommonModel; }
    QmlCompModelHandler* compModelHandler() const { return m_pQmlCompModelHandler; }
    ImportExportHandler* importExportHandler() const { return m_pImportExport; }
    // The settings the window controller made once they exist; null goes back to the defaults.
    void setSettings(SettingsAccess* settings);

    // ---- handler interface
    int qmlregister(QQmlApplicationEngine* engine) override;
    int getHandlerStatus() override;
    int disconnectSignals() override;
    bool isHardwareSupported(const int&) override { return false; }
    int exportTuningRecords(ImportHardwareEntry&) override { return -1; }
    int importTuningRecords(ImportHardwareEntry&) override { return -1; }
    int exportStateRecords(ImportHardwareEntry&, const bool&) override { return -1; }
    int importStateRecords(ImportHardwareEntry&) override { return -1; }
    int checkImportRecords(ImportHardwareEntry&) override { return -1; }
    QString getHandlerName() override { return m_strHandlerName; }
    void applyTuning(QList<CompDataGroup>&, const bool&, const bool&, const bool&) override { }
    int discardTuning(const int&) override { return -1; }
    int recordTelemetrySnapshot() override { return -1; }
    int resetTuningToStock(const int&) override { return -1; }
    // The stress run's progress on each metrics tick.
    int refreshValues() override;
    void handleHardwareViewChanged(const int&, const int&) override { }
    int getPersistenceState(const int&) override { return 0; }
    int readStockValues(const int&, CompDataGroup&) override { return -1; }
    int validateTuningChanges(CompDataGroup&) override { return -1; }
    void setControlExpandedState(const int&, const int&, const bool&, const bool&) override { }
    int getControlExpandedState(const int&, const int&, bool&, const bool&) override { return -1; }
    void saveAppliedState() override { }
    void restoreSavedState() override { }
    void resetExpandedStates(const int&, const int&, const int&) override { }

    // ---- start-up, called by the window controller
    // The list stays the window controller's; a null list is ignored.
    void setModelHandlers(QList<ModelBaseHandler*>* handlers) override;
    int addCpuHardwareEntry(const QString& c_strProcessorName) override;
    int addRamHardwareEntry(const QString& c_strMemoryName) override;
    // Publishes the profile list; after a processor swap hands back the pop-up to show (6 incompatible
    // profiles, 25 incompatible configuration files) and deletes the preferences. The caller owns `out`.
    int showProcessorSwapPopUp(PopUpDialogDataModel*& out) override;
    QObject* popUpObject(PopUpDialogDataModel* popUp) override { return popUp; }
    void checkOverclockingSupport() override;
    void loadTuningPreferences() override;
    void showLastAppliedStatus() override;
    void initPageAndHardwareIndexForCorvid() override;
    void setTuningEULAAccepted(const bool& c_bValue) override;
    // An index outside the card list selects no card.
    void setSelectedHardware(const int& c_iIndex) override;
    void checkCurveOptimizerRetention() override;
    // Re-applies what a restart left pending; 0, 21 or 11 (a stress run started), -1 without state files.
    int processPendingTodo() override;
    void endRuns() override;

    // ---- settings page and handlers
    Q_INVOKABLE bool getHardwareCompatiblePreference(QString c_strHardwareName);
    void setWriteCoToBios(const bool& c_bValue) override;
    void setWriteCsToBios(const bool& c_bValue) override;
    void setWriteQbxToBios(const bool& c_bValue) override;
    void notifyClockUnitTypeChanged(const int& c_iUnit) override;
    void setDontShowDiscardPopUp(const bool& c_bShow) override;
    void handleAppModeChange(const int& c_iValue) override;
    void handleBIsAppModeSet(const bool& c_bValue) override;

    // ---- common model owner
    void saveApplyNTestSelected(const bool& c_bValue) override;
    void saveApplyPopupMaximized(const bool& c_bValue) override;
    void saveShowInfoProfile(const bool& c_bValue) override;
    // Asks the system to restart; a refusal is said on the status bar. The curve optimizer's restarts come
    // here too.
    void restartSystem() override;
    QString storedProfileDescription(const QString& c_strName) const override;

    // ---- curve optimizer hooks
    bool writeCoRetention() override;
    bool removeCoRetention() override;
    void setAutomaticCurveOptimizerAppState(const bool& c_bValue) override;
    void setManualCurveOptimizerAppState(const bool& c_bValue) override;

    // ---- shared by the profile operations
    // Discards the tuning values (of the selected card on the Profile view, else of everything) and, on
    // the Profile view, saves the profile under `name` (empty: the loaded one). The save's status, else 0.
    int discardAndSaveProfile(const QString& c_strName, const QString& c_strDescription, const bool& c_bAll);
    // Resets the selected card's tuning values (every card's with `all`) to stock and saves the profile the
    // same way.
    int resetToStockAndSaveProfile(
        const QString& c_strName, const QString& c_strDescription, const bool& c_bAll = false);
    // In user mode 2, the card takes the view stored for it; whether one was stored.
    bool applyHardwareViewPreference(HardwareData* card);
    void resetProfileExpandedStates(const int& c_iSource, const int& c_iHardwareType);
    void updateProfilesForAppMode(const int& c_iUserMode);
    void checkProfileModeCompatibility(
        ProfileModel* profile, const QList<HardwareData*>& c_entries, const int& c_iUserMode);
    // Pairs a profile's cards with the present ones and marks swapped hardware.
    void applyProfileHardwareData(const QList<HardwareData*>& c_entries);
    // Writes the stock values of that hardware type inside one apply batch: -1 when a write failed.
    int writeStockValues(const int& c_iHardwareType);
    // The to-do file with what every area's confirmed applies and resets leave after the restart, and the
    // stress run to start after it.
    void writeTodo(bool c_bStressTestRequired, int c_iStressTestType, int c_iStressTestHardware);
    // The same while a to-do file waits for a restart that has not come, keeping its stress run.
    void rewriteWaitingTodo();
    // The to-do file written anew, with the stress run the one there asks for.
    void writeTodoKeepingItsStressRun();

    // Status-bar kinds of showStatusMessage.
    enum StatusKind { StatusSuccess = 0, StatusErrorWithDetails = 1, StatusError = 2, StatusWarning = 3 };
    // `persistent` keeps a success or a warning until the next status replaces it.
    void showStatusMessage(int kind, const QString& c_strText, bool persistent = false);

public slots:
    void handleCheckForApply();
    // An edit of a card's control on the Workspace: once the edits of the moment have settled, the card's
    // change marker (and the page's flag) stay only where Apply would list a change of that card.
    void handleTuningEdited(const int& c_iHardwareType);
    int handleApplyClicked(
        bool c_bStressTestRequired = false, int c_iStressTestType = -1, int c_iStressTestHardware = 0);
    void handleApplyAndTestClicked();
    void handleDiscardClicked();
    void handleCheckResetSystemToStock();
    int handleResetToStockButtonClicked();
    void handleResetPreferencesClicked();
    void handleFactoryResetClicked();
    void handleHardwareDiscard();
    void handleAppViewChanged(const int& c_iHwIndex);
    void handlePageIndexChanged();
    void handleHardwareIndexChanged();
    void handlePageChangeToTuning();
    void handleProfileLoadedChanged() { }
    void handleAllControlsExpandedState(const bool& c_bExpandedState);
    void handleCheckExpandedStateForAllcontrols();
    void handleFailureRestartPopUpCanceled();
    void handleUIDontShowDiscardPopUpChanged();
    void handleFusingAcceptance();
    void handleUpdateHardwareCompatiblePreference();
    void handleEulaAccepted();

    // Profiles.
    int handleProfileReadReq(const QString& c_strProfileName);
    int handleProfileSaveReq();
    void handleProfileIndexChanged();
    void handleCreateProfileReq(const QString& c_strProfileName, const QString& c_strProfileDescription,
        const int& c_iSelectedMethod = 0);
    void handleOverwriteProfile(const int& c_iIndex, const QString& c_strProfileDescription);
    void handleSaveAsANewProfileFromWorkspace(const QString& c_strName, const QString& c_strDescription);
    void handleDuplicateProfileReq(
        const QString& c_strProfileName, const QString& c_strNewProfileName, const QString& c_strDescription);
    void handleRenameProfileReq(
        const QString& c_strProfileName, const QString& c_strNewProfileName, const QString& c_strDescription);
    void handleProfileDeleteReq(const QString& c_strProfileName);
    void handleResetProfileToCurrent(
        const QString& c_strProfileName = {}, const QString& c_strDescription = {});
    void handleResetProfileToStock(
        const QString& c_strProfileName = {}, const QString& c_strDescription = {});
    void handleEnableDisabledProfileReq(const int& c_iHardwareType);
    void handleDeleteAllIncompatibleProfiles();
    void handleDiscardUnsupportedValues();
    void handleProfileExportClicked();
    void handleExportButtonClicked(const QString& c_strProfilePath, const QString& c_strDescription);
    void handleProfileImportFileSelected(const QString& c_strProfilePath);
    void handleImportButtonClicked(const QString& c_strProfilePath, const QString& c_strDescription);
    // The sections the import or export tree shows, as its check left them, until the dialog closes.
    const QList<ImportHardwareEntry>& importExportSections() const { return listImportExportData; }
    // Gives every imported hardware entry the name of the present card of its type and index.
    void verifyImportHardwareList();
    // Deletes the hardware entries an import file brought.
    void handleClearImportHardwareList();

    // Stress runs and power events.
    void handleStartStressTest(const int& c_iHardwareType, const int& c_iStressTestDuration);
    void handleStressTestPopUpClicked(const int& c_iPopUpIndexClicked);
    void handleCpuMemStressTestFinished(int iVal, QProcess::ExitStatus processStatus);
    // 4: the machine is about to sleep; 7: it woke up. Other events are ignored.
    void handleSuspendResume(int event);
    // Shows the stress run's pop-up texts and starts the run: 1 system, 2 processor, 4 memory.
    void showStressTestProgressPopUp(const int& c_iHardwareType, const int& c_iDurationSeconds);

private:
    // Asks the system to restart: false when it refused, and the program goes on, its status bar saying
    // so after what the operation did (`done`, a sentence; empty: nothing).
    bool restartOrSayRefused(const QString& c_strDone);
    // A card with its icons "qrc:/Img/<icon>-icon.png" and "...-icon-selected.png"; its index or -1.
    int addHardwareCard(int type, const QString& c_strName, const QString& c_strShortName,
        const QString& c_strIcon, const QString& c_strColour);
    int applySelectedTuning(bool c_bStressTestRequired, int c_iStressTestType, int c_iStressTestHardware);
    // Starts the stress run that a successful Apply & Test without restart asks for.
    void startStressRunAfterApply(int c_iHardwareType, int c_iHardwareIndex, int c_iDurationSeconds);
    // On the Profile view, after the cards of that type were reset (1: every card), saves the profile under
    // `name`, or else the loaded one unless the page could not load it; else 0.
    int saveProfileOfView(const QString& c_strName, const QString& c_strDescription, int c_iResetType);
    // Picks the sections of a profile that belong to the cards of that type (every one for the system's).
    std::function<bool(const ImportHardwareEntry&)> sectionsOfCards(int c_iHardwareType) const;
    // Discards the tuning values of the selected card on the Profile view, else (or with `all`) of every card;
    // the hardware type the handlers discarded.
    int discardCards(bool c_bAll);
    // Resets the selected card's tuning values to stock, or every card's with `all`; the hardware type reset,
    // -1 without a selected card.
    int resetCardsToStock(bool c_bAll);
    // handleProfileReadReq, with the status `done` says in place of its own for a read that took everything,
    // and before its own for one that did not (an empty `done`: the read's own alone).
    int readProfileToPage(const QString& c_strProfileName, const QString& c_strDone);
    // The handlers' values as a profile holds them.
    QList<ImportHardwareEntry> pageSections() const;
    // A resume's re-apply of the sleep's file, which leaves the page's pending edits as they were.
    void reapplyAfterResume();
    // The sections of the profile of that name from the page: for the profile the page holds, with every
    // record of its file the person did not change (HeldProfile).
    QList<ImportHardwareEntry> profileSectionsFromPage(const QString& c_strName) const;
    // Writes the profile of that name from the page, as profileSectionsFromPage gives it, or after a reset of
    // the sections `reset` picks with those from the page and every other as the file holds it
    // (HeldProfile::afterReset); the page then holds the profile as written. The save's status.
    int writeProfileFromPage(const QString& c_strName, const QList<HardwareData*>& c_cards,
        const QString& c_strDescription, const std::function<bool(const ImportHardwareEntry&)>& c_reset = {});
    // The page shows the loaded profile: the list did not find it unloadable.
    bool isLoadedProfileOnPage() const;
    // Writes the loaded profile from the page with the present cards; kProfileNotOnPage, writing nothing, for a
    // profile the page could not load.
    int saveLoadedProfile(const QString& c_strDescription);
    static constexpr int kProfileNotOnPage = -2;
    // Why the export of what is on view is not offered (a profile the page could not load); empty otherwise.
    QString exportRefusal() const;
    // Marks the listed entry as the list at a start marks it: whether its file can be loaded here, on this
    // processor and in this user mode.
    void judgeListedProfile(ProfileModel& profile);
    void loadWorkspace();
    // Discards (or resets to stock) the loaded profile's values on the Profile view and saves it.
    void resetLoadedProfile(bool toStock, const QString& c_strProfileName, const QString& c_strDescription);
    // Makes the name the loaded profile, listing it first when it is new.
    void addToProfileList(const QString& c_strName);
    // The description and its visibility of a profile just loaded, created or renamed.
    void showProfileDescription(const QString& c_strDescription);
    // The status of a profile read whose check refused values: how many, and the first ones with the
    // reasons the import tree gives.
    static QString partialReadText(const QString& c_strName, const QList<TuningRecord>& c_refused);
    // The sections and hardware entries of an import or export in progress go.
    void clearImportExportData();
    bool isStressRunning() const;
    // Takes over the run's type and tick step and starts it where it can run.
    void beginStressRun(int c_iHardwareType, int c_iDurationSeconds);
    // The run's child runs (its state and texts go up) or did not start (nothing is shown).
    void handleStressStartReported(int c_iHardwareType, bool c_bStarted);
    // The run a restart's to-do asked for is over, however it ended: the tuning page shows the apply's
    // result again.
    void endPendingStressRun();
    // The time left and the percentage from the elapsed and total seconds.
    void updateStressProgress();
    void showStressResult(
        const QString& c_strSubHeader, const QString& c_strEnding, const QString& c_strIcon);
    // The last step of the overclocking check, also run when the user mode changes.
    void applyUserMode(int c_iUserMode);
    void logUserAction(const QString& c_strAction) const;
    void setPreference(const QString& c_strSection, const QString& c_strKey, const QVariant& c_value);
    QVariant preference(const QString& c_strSection, const QString& c_strKey) const;
    SettingsAccess* settings() const;
    const QList<ModelBaseHandler*>& handlers() const { return *m_pModelHandlers; }
    QList<HardwareData*> hardwareList() const;
    // Each handler of the list that offers the hook, in list order.
    template <typename Hook> QList<Hook*> handlersWith() const;
    // Every handler's changes as Apply lists them now: the groups that hold rows, of the cards that take
    // tuning.
    QList<CompDataGroup> listTuningChanges();
    // The card of that name where the board does not let it be tuned; null for a card that can be, a name of
    // no card, and before the overclocking check could judge the cards.
    const HardwareData* untunableCard(const QString& c_strCardName) const;
    // Moves the selection off a card the board does not let be tuned (or off none), to the first card that
    // can be; whether it moved.
    bool selectTunableCard();
    // Marks each card edited since the last review by whether Apply would list a change of it.
    void reviewEditedCards();
    // After an apply from the Workspace: a card keeps its mark only while its changes still wait, left
    // unticked in the question (`unticked`, by name) or refused by the hardware (`failed`); the others lose
    // it.
    void keepMarksOfWaitingChanges(const QStringList& c_unticked, const QList<CompDataGroup>& c_failed);
    // Runs `work` inside one apply batch of the hardware facade.
    void inApplyBatch(const std::function<void()>& work) const;
    // Refuses, with the card's note, the sections of a profile file that belong to a card the board does not
    // let be tuned: the import tree shows them struck through, and the profile keeps them as the file holds
    // them.
    void refuseUntunedCards(QList<ImportHardwareEntry>& sections) const;
    // Gives each section of a profile file the view of the profile's card it belongs to, for its check.
    static void judgeInProfileViews(QList<ImportHardwareEntry>& sections, const QList<HardwareData*>& c_entries);
    // Puts every handler in the views of the profile's cards (`entries`, matched to the present cards by type
    // and index) where they differ from the cards' own; returns the cards whose view the handlers left.
    QList<HardwareData*> showHandlersInViews(const QList<HardwareData*>& c_entries);
    // Puts every handler back in these cards' own views.
    void showHandlersInCardViews(const QList<HardwareData*>& c_cards);

    Collaborators m_c;
    CommonModel* m_pCommonModel = nullptr;
    QmlCompModelHandler* m_pQmlCompModelHandler = nullptr;
    ImportExportHandler* m_pImportExport = nullptr;
    QList<ModelBaseHandler*>* m_pModelHandlers;
    // The empty list the controller starts with, until the window controller hands over its own.
    std::unique_ptr<QList<ModelBaseHandler*>> m_pOwnEmptyList;
    DefaultSettings m_defaultSettings;
    QList<QMetaObject::Connection> m_connections;
    // The overclocking check read the capability: the cards say which of them the board lets be tuned.
    bool m_bCardsJudged = false;
    // The card types edited since the last review, and whether the review is queued.
    QList<int> m_editedCardTypes;
    bool m_bEditReviewQueued = false;

    // Profile import and export. The controller owns the imported hardware entries.
    QList<ImportHardwareEntry> listImportExportData;
    QList<HardwareData*> listImportHardware;
    // The sections of the file chosen for an import as the file holds them, beside listImportExportData.
    QList<ImportHardwareEntry> m_importStored;
    // The profile on the Profile view as the page took it from its file.
    HeldProfile m_heldProfile;

    // Stress runs. A stopped run is let go: its end, however late the system tells it, reaches nobody.
    StressRunSlot stressRuns { [this](const QProcess& process) {
        handleCpuMemStressTestFinished(process.exitCode(), process.exitStatus());
    } };
    int iStressStep = 0; // seconds added per metrics tick
    int iStressTimeLimit = 0; // seconds
    int iStressElapsed = 0; // seconds
    int iStressTotal = 0; // seconds
    int iStressMode = 0; // 2 system, 0 processor, 1 memory
    int iStressHardwareType = -1;
    bool bPendingStressRun = false;

    const QString m_strHandlerName = QStringLiteral("ModelController");
};
