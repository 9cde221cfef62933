#pragma once

#include "ConfirmedState.h"
#include "CpuCurveOptimizerModel.h"
#include "CpuHandlerSupport.h"
#include "CurveOptimizerAutomatic.h"
#include "CurveOptimizerPopUpInfo.h"
#include "HandlerHooks.h"
#include "ImportedValues.h"
#include "ModelBaseHandler.h"
#include "SettingsAccess.h"
#include "StressRunner.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>

// The curve optimizer's handler: reads what the processor offers (modes, methods, offset range, the core
// topology), writes the chosen offsets immediately and through the firmware, checks them by stress runs on
// all threads and then on each thread (the manual validation), hands the automatic search to
// CurveOptimizerAutomatic and turns its reports into the model's progress and pop-ups, and carries the
// offsets in profiles, state files and telemetry.
//
// Core slots: 8 per CCD over all CCDs; slot s is core s mod 8 of CCD s / 8. A slot takes part (is
// "enabled") when its core is present and active; offsets are kept per slot, the firmware addresses a core
// by its ordinal among the present ones. GUI thread only.
class CpuCurveOptimizerModelHandler : public QObject,
                                      public ModelBaseHandler,
                                      public CurveOptimizerControl,
                                      public WriteCoToBiosListener {
    Q_OBJECT

public:
    static constexpr int kSectionId = 4000;
    static constexpr int kGroupId = 4001;
    static constexpr int kModeId = 4002;
    static constexpr int kMethodId = 4003;
    static constexpr int kAutomaticId = 4004;
    static constexpr int kManualId = 4005;
    static constexpr int kModeOff = CpuCurveOptimizerModel::kModeOff;
    static constexpr int kModeAllCores = CpuCurveOptimizerModel::kModeAllCores;
    static constexpr int kModePerDie = CpuCurveOptimizerModel::kModePerDie;
    static constexpr int kModePerCore = CpuCurveOptimizerModel::kModePerCore;
    static constexpr int kDifferenceId = 4010;
    static constexpr int kSmtId = 7002;
    static constexpr int kLcmId = 7004;
    static constexpr int kProfileExpandedKey = 1011;
    static constexpr int kStressDurationMin = 10; // seconds
    static constexpr int kStressDurationMax = 600; // seconds
    static constexpr int kMaxOffsetShallowest = -20;
    static constexpr int kWrongListLength = 22;

    // Starts one Stress run in `process`: all threads when `thread` is below 0, else that logical
    // processor. True when it started.
    using StressLauncher = CurveOptimizerAutomatic::StressLauncher;

    // What the processor pages' other areas know about the system state the curve optimizer depends on.
    struct SystemState {
        // A present core is parked in the state in force. Empty: no core is parked.
        std::function<bool()> coresParked;
        // Legacy compatibility mode in force, 0 off. Empty: read from the hardware.
        std::function<int()> lcm;
        // Returns OC Manual to its default, unparks the cores and switches LCM off; true when that takes a
        // warm reset to come into force. Empty: nothing is changed and the page's answer stands.
        std::function<bool()> returnToStock;
    };

    // What the handler works with besides the processor pages' shared collaborators (null settings: the
    // values of a fresh installation; null preferences: the panels start expanded and nothing is kept; null
    // telemetry: nothing is recorded). Null pointers are allowed where noted.
    struct Collaborators : CpuHandlerCollaborators {
        CurveOptimizerControllerHooks* controller = nullptr; // null: no controller
        CurveOptimizerAutomatic* optimizer = nullptr; // null: the automatic method is unavailable
        StressLauncher stress; // empty: Stress from the installation folder
        // Empty: the controller's restart, which says when the system refuses it; without a controller the
        // system services' restart with the telemetry handler.
        std::function<void()> restart;
        SystemState system;
        QString appDir;
        int coresPerCcd = 8; // core slots per CCD

        // The program's: the shared accessor, telemetry, preferences, controller, optimizer and the
        // processor's name; the settings arrive later (setSettings).
        static Collaborators program();
    };

    explicit CpuCurveOptimizerModelHandler(Collaborators collaborators);
    ~CpuCurveOptimizerModelHandler() override;

    // The program's handler, made on first use. GUI thread only.
    static CpuCurveOptimizerModelHandler* getInstance();

    void setSettings(SettingsAccess* settings) { m_c.settings = settings; }
    CpuCurveOptimizerModel* model() const { return m_model; }

    // ---- ModelBaseHandler
    int qmlregister(QQmlApplicationEngine* engine) override;
    int getHandlerStatus() override { return m_iStatus; }
    int disconnectSignals() override { return -1; }
    bool isHardwareSupported(const int& c_iHardwareType) override;
    int exportTuningRecords(ImportHardwareEntry& out) override;
    int importTuningRecords(ImportHardwareEntry& in) override;
    int exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag) override;
    int importStateRecords(ImportHardwareEntry& in) override;
    int checkImportRecords(ImportHardwareEntry& in) override;
    QString getHandlerName() override { return m_strHandlerName; }
    // c_bCpuSelected keeps the chosen values for an on-the-fly re-apply after the restart.
    void applyTuning(QList<CompDataGroup>& selection, const bool& c_bRestartRequired,
        const bool& c_bCpuSelected, const bool& c_bMemorySelected) override;
    int discardTuning(const int& c_iHardwareType) override;
    int recordTelemetrySnapshot() override;
    int resetTuningToStock(const int& c_iHardwareType) override;
    int refreshValues() override { return -1; }
    void handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView) override;
    int getPersistenceState(const int& c_iHardwareType) override;
    // Switches the curve optimizer OFF immediately and in the firmware; a row stays in `out` only when that
    // write failed.
    int readStockValues(const int& c_iHardwareType, CompDataGroup& out) override;
    int validateTuningChanges(CompDataGroup& out) override;
    void setControlExpandedState(const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded,
        const bool& c_bProfilePage) override;
    int getControlExpandedState(
        const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage) override;
    void saveAppliedState() override;
    void restoreSavedState() override;
    void resetExpandedStates(const int& c_iKind, const int& c_iHardwareType, const int& c_iSource) override;

    // ---- CurveOptimizerControl and WriteCoToBiosListener
    void endActiveRun() override;
    void stopAutomaticOptimization() override;
    void stopAutomaticAndClearRetention() override;
    void reapplyOffsets(const bool& c_bValue) override;
    void showRetentionPopUp() override;
    void removeStore() override;
    void formatTimeRemaining(QString& out, const int& c_iSeconds) override;
    void handleWriteCOToBIOSChanged(const bool& c_bValue) override;

    // ---- offset writes and the state in force
    // Through the firmware (write target 1); useValuesInForce writes the values in force instead of the
    // chosen ones. -1 for a scope other than 4007-4009.
    int applyOffsetsThroughBios(const int& c_iScope, const bool& c_bUseValuesInForce);
    // Immediately (write target 0), then re-reads the state in force. -1 for another scope.
    int applyOffsetsThroughSmu(const int& c_iScope);
    int writeModeOffImmediate();
    int updateCurrentStatus();
    int saveOffsetsInForce();
    int writeSavedOffsets();
    void switchCurveOptimizerOff();
    void readCoreTopology();
    bool isAnyCoreEnabledInDie(const int& c_iDie) const;

    // ---- set-up
    int initAutomaticOptimizer();
    void initCurveOptimizerData();
    void createOffsetObjects();
    void loadAutomaticOffsets();
    void loadAutomaticOffsetsForMode(const int& c_iMode);
    void buildPopUpTable();
    // The row at that position; an empty record past the table.
    CurveOptimizerPopUpInfo findPopUpInfo(int index) const;

    // ---- validation runs
    void startStressTestAllThreads();
    bool startStressTestPerThread(const int& c_iPerThreadIndex);
    // Starts a validation run of Stress in the slot (thread -1: all threads); false when it cannot begin.
    bool startValidationRun(StressRunSlot& slot, int thread);

    // ---- for tests and the pages
    int coreSlotCount() const { return int(m_corePresent.size()); }
    // A core in this slot is there and not parked: it runs, takes an offset and has an ordinal.
    bool coreRuns(int slot) const
    {
        return slot >= 0 && slot < m_corePresent.size() && m_corePresent[slot] && slot < m_coreActive.size()
            && m_coreActive[slot];
    }
    QStringList dashboardCoreNames() const;
    int coreCount() const { return m_iCoreCount; }
    int ccdCount() const { return m_iCcdCount; }
    bool smtEnabled() const { return m_bSmtEnabled; }
    int automaticInitResult() const { return m_iAutomaticInitResult; }
    int expectedTotalSeconds() const { return m_iExpectedTotalSeconds; }
    bool isAutomaticRunActive() const { return m_bAutomaticRunActive; }
    bool isValidationRunning() const;
    int savedMode() const { return m_iSavedMode; }
    QList<int> savedOffsets() const { return m_savedOffsets; }
    // The last applyTuning's result: 0 success, -1 nothing handled, else the first failing status.
    int lastApplyResult() const { return m_iLastApplyResult; }
    QString groupTitle() const;

public slots:
    void handleCpuCurveOptimizerPopUpInfo();
    void handleCpuCurveOptimizerPopUpAction();
    void handleCurveOptimizerAutomaticStatus(
        const int& c_cpuCurveOptimizerAutomaticModeConfigID, const bool& c_bValue);
    void handleCurveOptimizerAutomaticTimeRemaining(const int& c_iValue);
    void handleCurveOptimizerAutomaticPercentageCompleted(const int& c_iValue);
    void handleCurveOptimizerAutomaticCompleted(const int& c_cpuCurveOptimizerAutomaticModeConfigID);
    void handleStressTestAllThreadsFinished(int iExitCode, QProcess::ExitStatus processStatus);
    void handleStressTestPerThreadFinished(int iExitCode, QProcess::ExitStatus processStatus);
    void updatePopUpInfoToStopAutomaticOptimization();

private:
    // ---- registration (CpuCurveOptimizerModelHandler.cpp)
    void makeConnections();
    void reportComponent(int id, bool tunable);
    void readPageState();
    void refreshSystemState();
    SettingsAccess* settings() const;
    bool writeCoToBios() const;
    int stressTestDuration() const;
    void logUserAction(const QString& action);
    QString modeText(int modeId) const;
    bool usesAutomaticLists() const;
    // The offsets of a mode as the state files hold them: those in force, or those the apply's question
    // chose, from the lists its writers use.
    QVariantList offsetsInForce(int mode) const;
    QVariantList offsetsChosen(int mode) const;
    // The mode in force and its offsets, read anew after this handler's writes, go into the confirmed state;
    // after writes that did not all succeed (`written` false) what waits for the restart stays.
    void confirmInForce(bool written = true);
    const QList<CpuCurveOptimizerOffset*>& writerOffsets(CpuCurveOptimizerModel::Scope scope) const;
    QVariant preference(const QString& section) const;
    void setPreference(const QString& section, bool value);

    // The ranges the panel offers: an offset (never positive, never below the hardware's minimum) and the
    // difference offset taken off every offset's magnitude (never more than that minimum's magnitude, so
    // it can only make an offset shallower).
    importedvalues::Range<int> offsetRange() const;
    importedvalues::Range<int> differenceRange() const;
    // The import check's verdict on a section as a whole: a mode that its offsets cannot carry (refused,
    // missing, or all 0 once the difference offset is taken off) is refused, the target keeping its own
    // mode; and what belongs to a refused mode goes with it, for the same reason. Judged in the view the
    // profile is loaded in, under the Control Mode the import leaves chosen.
    void checkModeWhole(QList<TuningRecord>& records, bool advanced, int ocMode) const;

    // ---- writes (CpuCurveOptimizerWrites.cpp)
    int writeCurveOptimizer(int id, int ccd, int core, int value, int target) const;
    int writeModeOff(int target) const;
    // One value per core slot: a present, active slot takes the next value in force, every other 0.
    QList<int> valuesPerSlot(const QList<int>& inForce) const;
    // The die's value in force: that of its first present, active core.
    int dieValue(const QList<int>& perSlot, int die) const;

    // ---- validation and apply (CpuCurveOptimizerTuning.cpp)
    CompData modeRow(bool writeToBios) const;
    CompData exceptionRow(const QString& text) const;
    void addOffsetRows(CompDataGroup& out, int scope, bool automatic) const;

    // ---- pop-up flow (CpuCurveOptimizerPopUps.cpp)
    void showPopUp(int id);
    bool controllerWriteRetention();
    bool isModeOffered(int modeId) const;
    void prepareAutomaticRun(int modeId);
    void setRunLimits(int modeId);
    // Marks the store as at stock settings and starts the run; the user action is recorded first.
    void startAtStock(int modeId, const QString& telemetry = {});
    void restartForStock(const QString& telemetry);
    void handleManualAnswer(int popUpId, int button);
    void handleAutomaticAnswer(int popUpId, int button);
    // Puts the offsets in force before the validation back, when they were saved.
    void restorePreValidationOffsets();
    void updateProgress(int runsDone);
    // A run that failed or could not start: the offsets before the validation come back and pop-up 11
    // says so, unless a stop was asked for.
    void finishValidation(bool passed);
    bool isStopRequested() const { return m_bStopRequested; }
    void reportAutomaticResult(int modeId);

    Collaborators m_c;
    // Until the settings pages exist: the automatic optimizer needs a stress duration at registration.
    mutable DefaultSettings m_defaultSettings;
    CpuCurveOptimizerModel* m_model = nullptr;
    QString m_strHandlerName = QStringLiteral("CurveOptimizerModel");
    int m_iStatus = 0;
    QList<QMetaObject::Connection> m_connections;

    // Topology, read once.
    int m_iCcdCount = 0;
    int m_iCoreCount = 0;
    int m_iThreadCount = 0;
    int m_iPresentCoresFirstCcd = 0;
    QList<bool> m_corePresent; // one per core slot
    QList<bool> m_coreActive; // one per core slot
    bool m_bSmtEnabled = true;

    int m_iRunDuration = 30; // seconds of one validation run
    int m_iPerThreadIndex = 0;
    int m_iExpectedTotalSeconds = 0;
    bool m_bSavedState = false;
    int m_iSavedMode = kModeOff;
    QList<int> m_savedOffsets;
    bool m_bAutomaticRunActive = false;
    int m_iRunningMode = kModeOff;
    // The mode and its offsets as the confirmed applies leave them: the mode under kModeId, the offsets
    // of a mode as the state files hold them (one value, or one per die or core slot) under that mode's ID.
    ConfirmedState m_confirmed;
    bool m_bStopRequested = false;
    int m_iHardwareMinOffset = 0;
    int m_iHardwareMaxOffset = 0;
    int m_iAutomaticInitResult = -1;
    int m_iLastApplyResult = -1;
    QList<CurveOptimizerPopUpInfo> m_popUpTable;
    // Set while registration reads the stored panel state, so reading it does not write it back.
    bool m_bLoadingPageState = false;
    // The manual offsets (by scope and index) and the difference offset the last profile import brought
    // into range.
    importedvalues::AdjustedValues m_adjustedImports;
    // The automatic offsets that the optimizer's store held beyond the page's range; kept until the store
    // is read again.
    importedvalues::AdjustedValues m_adjustedStored;

    // Last, so they go first: a run's end is never told to a handler half gone.
    StressRunSlot m_processAllThreads { [this](const QProcess& process) {
        handleStressTestAllThreadsFinished(process.exitCode(), process.exitStatus());
    } };
    StressRunSlot m_processPerThread { [this](const QProcess& process) {
        handleStressTestPerThreadFinished(process.exitCode(), process.exitStatus());
    } };
};
