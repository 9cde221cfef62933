#pragma once

#include "CCXCoresModel.h"
#include "ConfirmedState.h"
#include "CoreComponentIds.h"
#include "CoreModel.h"
#include "CoreModelCallbacks.h"
#include "HandlerHooks.h"
#include "ImportedValues.h"
#include "ModelBaseHandler.h"
#include "SDKAccessor.h"
#include "StateFileContext.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

class CorvidHandler;
class PreferencesIOHandler;

// The handler of the cores and core-voltage panels: builds the CCD > CCX > core tree from the hardware's
// core masks, keeps it current on every tick, ranks the cores (and keeps the ranking in
// "OcCpuCoreRank.json"), offers the Active CCD Mode where a processor cannot park single CCDs, turns the
// user's edits into change rows and writes the confirmed ones, and carries the panels' values in profiles,
// state files and the usage record.
//
// Physical core index: core k of CCD d is d x cores per CCD + k, and bit k of that CCD's core masks.
class CoreModelHandler : public QObject,
                         public ModelBaseHandler,
                         public CoreModelCallbacks,
                         public CoreRankFileOwner {
    Q_OBJECT

public:
    static constexpr int kConfigId = 5000;
    static constexpr int kRankReadFailed = 24;
    // The program's handler on the shared accessor, preferences, telemetry bridge and installation folder.
    static CoreModelHandler* getInstance();

    // preferences and telemetry may be null: the page state is then not kept and nothing is recorded.
    CoreModelHandler(const SDKAccessor& accessor, PreferencesIOHandler* preferences, CorvidHandler* telemetry,
        const StateFileContext& context);
    ~CoreModelHandler() override;

    CoreModel* model() const { return m_model; }

    // ---- ModelBaseHandler
    int qmlregister(QQmlApplicationEngine* engine) override;
    int getHandlerStatus() override { return m_iStatus; }
    int disconnectSignals() override { return 0; }
    bool isHardwareSupported(const int& c_iHardwareType) override;
    int exportTuningRecords(ImportHardwareEntry& out) override;
    int importTuningRecords(ImportHardwareEntry& in) override;
    int exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag) override;
    int importStateRecords(ImportHardwareEntry& in) override;
    int checkImportRecords(ImportHardwareEntry& in) override;
    QString getHandlerName() override { return m_strHandlerName; }
    void applyTuning(QList<CompDataGroup>& selection, const bool& c_bRestartRequired,
        const bool& c_bCpuSelected, const bool& c_bMemorySelected) override;
    int discardTuning(const int& c_iHardwareType) override;
    int recordTelemetrySnapshot() override;
    int resetTuningToStock(const int& c_iHardwareType) override;
    int refreshValues() override;
    void handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView) override;
    int getPersistenceState(const int& c_iHardwareType) override;
    int readStockValues(const int& c_iHardwareType, CompDataGroup& out) override;
    int validateTuningChanges(CompDataGroup& out) override;
    void setControlExpandedState(const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded,
        const bool& c_bProfilePage) override;
    int getControlExpandedState(
        const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage) override;
    void saveAppliedState() override;
    void restoreSavedState() override;
    void resetExpandedStates(const int& c_iKind, const int& c_iHardwareType, const int& c_iSource) override;

    // What applyTuning did: 9 when the processor is not selected, -1 when no row of the cores was handled,
    // else the status of the last row handled (0 for a skipped row).
    int applyTuningRows(QList<CompDataGroup>& selection, bool restartRequired, bool cpuSelected);

    // Computes the OC ranks and writes the rank file in one step. 0 when written; 24 when a ranking read
    // failed or the file could not be written (the OC ranks are then dropped).
    int writeCoreRankFile();
    // Decimals of a voltage step (volts): 0.005 gives 3. A step that never becomes a whole number stops at 9;
    // one that is not finite gives 0.
    static int voltageDecimals(double step);

    // Deletes the rank file (the settings page's factory reset).
    void removeCoreRankFile() override;
    QString rankFilePath() const { return m_context.pathOf(m_strRankFileName); }

    // What the last validation left for the apply.
    int validationResult() const { return m_iValidationResult; }
    QMap<int, int> ccdDisableMasks() const { return m_ccdDisableMasks; }
    // Whether Manual mode holds the cores (3008), its target voltages (5011, or 5012 and 5013), and each
    // present core's speed and whether it runs (ConfirmedState::key of 5007 and 5008 with the physical core),
    // as the confirmed applies leave them.
    const ConfirmedState& confirmedState() const { return m_confirmed; }
    int parkedCoreCount() const { return m_iParkedCores; }
    QMap<int, int> ocCoreRanks() const { return m_ocCoreRanks; }
    QMap<int, int> osCoreRanks() const { return m_osCoreRanks; }

    // ---- CoreModelCallbacks
    int ccdCount() const override { return m_iCcdCount; }
    int processorCoreCount() const override { return m_iCoreCount; }
    int ccxCountOfCcd(int ccd) const override;
    QList<int> ccdsKeptOnByLcm(int lcmValue) const override;
    int writeUnparkedState() override;
    void tuningCoreEnabledChanged(int ccd, int ccx, bool enabled) override;
    void dashboardChoiceChanged(const QString& key, const QVariant& value) override;
    void logUserAction(const QString& action) override;

public slots:
    void handleActiveCCDModeTuningChanged();
    void handleActiveCCDCombiChanged();
    void handleCoreRankingChanged(const bool& c_bCoreRanking);

private:
    // ---- start-up (CoreModelHandler.cpp)
    void readCoreMasks();
    void buildCoreTree();
    void initVoltageControls();
    void loadPageState();
    void readPageSection(const QString& section, bool dashboard);
    void reportTunable(int id, bool tunable);
    CCDModel* ccdByNumber(int ccd) const;

    // ---- ranking and the rank file (CoreModelRanking.cpp)
    void initCoreRanking();
    bool rankFileMatches();
    int computeOcRanks();
    void applyOcRanking();
    void applyOsRanking();
    void clearPresentCoreRanks();

    // ---- Active CCD Mode (CoreModelActiveCcd.cpp)
    void buildActiveCcdModeList(const ComponentDetails& details);
    void selectHardwareActiveCcdState(const QList<int>& enabledCcds);
    void markTuningCcds(QList<int> ccds);
    int selectedActiveCcdMode() const;
    int selectedActiveCcdCombination() const;
    // The switch offers this count of CCDs, and the hardware names the CCDs it keeps on.
    bool activeCcdModeOffered(int mode) const;
    // The hardware offers this combination for that count of CCDs.
    bool activeCcdCombinationOffered(int mode, int combination) const;

    // ---- tuning (CoreModelTuning.cpp)
    QString optionText(int id, bool on) const;
    QString processorTitle() const;
    double roundedVoltage(double volts) const;
    // The voltage readings in force; a failed read keeps the value shown.
    void readVoltages();
    // The target voltages of the tuning take the targets in force.
    void copyVoltagesInForce();
    // Core Sync as the state in force shows it: on with more than one CCD when every running core runs at
    // one speed.
    bool coreSyncInForce() const;
    // Whether the hardware runs a present core now, and once an apply of the page as it stands (and the
    // restart it asks for) is made. A CCD the legacy compatibility mode leaves out counts as not running: no
    // speed of the page goes there, so the speed lists of the state files leave it out on both sides.
    static bool runsNow(const CCDModel& ccd, const CCXCoresModel& core);
    bool runsAfterApply(const CCDModel& ccd, const CCXCoresModel& core) const;
    // Apply gives every core the all-cores speed in the basic view and with Core Sync, else each core its
    // own speed.
    bool oneSpeedForEveryCore() const;
    // Every present core's speed, each CCX's and CCD's highest (0 where it holds no core) and the all-cores
    // speed (0 without any core) become this one.
    void setEveryCoreSpeed(int mhz);

    // ---- CoreModelCallbacks: Manual mode follows the mode an apply took; entered at once, it is in force
    // with the cores' own writes of the same apply.
    void operatingModeConfirmed(int mode, bool waitsForRestart) override;

    // ---- the confirmed state (CoreModelRecords.cpp)
    static int speedKey(const CCXCoresModel& core)
    {
        return ConfirmedState::key(coreid::kCoreSpeed, core.iPhyCoreNumber());
    }
    static int runsKey(const CCXCoresModel& core)
    {
        return ConfirmedState::key(coreid::kCoreParking, core.iPhyCoreNumber());
    }
    // What the hardware holds at the start, where no write of the start (the to-do file's) told it yet:
    // Manual mode, its target voltages, which present cores run, and once the refresh has read them
    // (`speedsRead`) the running cores' speeds.
    void confirmWhatTheStartHolds(bool speedsRead);
    // What an apply took: the rows it wrote or left for the restart, each core's speed and target voltage,
    // the cores that run after the restart, and Manual mode as the writes of the question left it.
    void confirmApply(const QList<CompData>& taken, bool restartRequired);
    // The present core at a speed row's place: the CCD's position in the list, the CCX, the core in it.
    const CCXCoresModel* coreAt(int ccdPosition, int ccx, int core) const;

    // ---- records (CoreModelRecords.cpp)
    // The ranges the panels offer for a core speed (MHz) and a target voltage (V), within the firmware's
    // limits; unknown while the hardware has not described them.
    importedvalues::Range<int> speedRange() const;
    importedvalues::Range<double> voltageRange() const;
    // The import check of the values the Manual mode alone writes (speeds, voltages), where the import does
    // not leave that mode chosen.
    void checkManualValues(QList<TuningRecord>& records, int modeAfterImport) const;
    // The import check of Core Sync (5002), the all-cores speed (5003) and the per-core speeds (5007) once
    // every record has its own verdict, in the view the profile is loaded in: each is ticked only where the
    // apply writes it, and one the page only keeps is taken without a row.
    void checkSpeedsWhole(QList<TuningRecord>& records, bool advanced) const;
    // The import check of the core, CCD and Active CCD Mode records in the basic view, which writes none
    // that switches something off.
    void checkSwitchesInBasicView(QList<TuningRecord>& records, bool advanced) const;

    SDKAccessor m_accessor;
    PreferencesIOHandler* m_preferences;
    CorvidHandler* m_telemetry;
    StateFileContext m_context;

    CoreModel* m_model = nullptr;
    QString m_strHandlerName = QStringLiteral("Cores");
    QList<bool> m_fusedCores; // one per core slot: the core exists
    QList<bool> m_currentCores; // one per core slot: the core runs in the hardware state
    QVariantList m_ccdMetricsVisibility;
    QVariantList m_ccdWorkspaceVisibility;
    int m_iCcdCount = 0; // 0 until read
    int m_iCoreCount = 0; // 0 until read
    int m_iParkedCores = 0; // present cores off inside an enabled CCD that legacy compatibility mode keeps on
    int m_iLcmValue = 0; // legacy compatibility mode at start-up (7004), 0 off
    int m_iStockCoreMhz = 0;
    QMap<int, int> m_ccdDisableMasks; // CCD number -> bits of the present cores to switch off
    // What the confirmed applies leave of Manual mode's values and the cores that run (confirmedState()).
    ConfirmedState m_confirmed;
    // The speeds the hardware held at the start are in m_confirmed: the first refresh read them.
    bool m_bConfirmedRead = false;
    // The target voltages in force (volts), by rail: the whole processor (5011), rail 0 and rail 1 (5012,
    // 5013). Unknown until read or written.
    std::array<std::optional<double>, 3> m_targetVoltagesInForce;
    QMap<int, int> m_osCoreRanks; // logical core number -> rank
    QMap<int, int> m_ocCoreRanks; // displayed core number -> rank
    QString m_strRankFileName = QStringLiteral("OcCpuCoreRank.json");
    QString m_strRankListKey = QStringLiteral("Core Rank List");
    int m_iStatus = 0;
    int m_iValidationResult = 0;

    // Processor-family constants from the classification.
    int m_iCoresPerCcd = 8;
    int m_iCoresPerCcx = 8;
    int m_iMinActiveCoresPerCcx = 0;

    // Set while the stored page state is read back, so reading it does not write it again.
    bool m_bLoadingPageState = false;
    // The speeds and voltages the last profile import brought into range (core speeds by physical core).
    importedvalues::AdjustedValues m_adjustedImports;
};
