#pragma once

#include "ConfirmedState.h"
#include "HandlerHooks.h"
#include "ImportedValues.h"
#include "MemoryIds.h"
#include "MemoryModelOwner.h"
#include "ModelBaseHandler.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <utility>

class CorvidHandler;
class MemDFPStateModel;
class MemoryCompCoupleMode;
class MemoryCompDetails;
class MemoryControl;
class MemoryModel;
class PreferencesIOHandler;
class SDKAccessor;
class SettingsAccess;

// The memory page's tuning handler. It builds the page's groups, the memory-profile (XPRF) controls and the
// data-fabric P-state table from the hardware's descriptions and values, keeps them in the clock unit the
// user chose, turns the page's edits into one change group and writes the confirmed ones, carries the page
// in profiles, state files and the preferences, and answers the profile pop-ups' choices (on-the-fly
// activation, "don't show again"). It serves the hardware types 1 (System) and 4 (RAM).
//
// Records and writes hold clocks in MHz; the page shows them in the unit the user chose. GUI thread only.
class MemoryModelHandler : public QObject,
                           public ModelBaseHandler,
                           public MemoryModelOwner,
                           public ClockUnitTypeListener,
                           public ConfirmedStateSource {
    Q_OBJECT

public:
    // The owner ID of the memory change group and records.
    static constexpr int kConfigId = 8000;

    // What the handler works with. Null pointers are allowed: no settings means MHz and no warning before
    // a profile load; no preferences means defaults and nothing saved; no telemetry means nothing recorded.
    struct Collaborators {
        SDKAccessor* accessor = nullptr;
        SettingsAccess* settings = nullptr;
        PreferencesIOHandler* preferences = nullptr;
        CorvidHandler* telemetry = nullptr;
        int processorType = 0; // the processor classification
        // Flags of the classification: either family compares the fabric clock with the memory clock;
        // the live flag makes every tick re-read the SOC voltage.
        bool processorFamilyA = false;
        bool processorFamilyB = false;
        bool liveSocVoltage = false;
        // Installed size, unit and type ("32 GB DDR5"): the page's title, and after "RAM - " the name of
        // the memory card, its change group and its records.
        QString memoryDescription;

        // The program's own: the shared accessor, preferences and telemetry, the machine's processor and
        // memory, and the given settings.
        static Collaborators program(SettingsAccess* settings);
    };

    explicit MemoryModelHandler(Collaborators collaborators, QObject* parent = nullptr);
    ~MemoryModelHandler() override;

    // The program's handler, made on first use with Collaborators::program(settings); the settings of
    // later calls are not looked at.
    static MemoryModelHandler* getInstance(SettingsAccess* settings = nullptr);

    // Makes the page model and the DF P-state model (once); the handler owns both.
    void createModels();
    // Builds the whole page in its fixed order: ID lists, memory capability, the XPRF group, the clock and
    // voltage groups, the DF P-state table when the hardware has one, the remaining groups, tuning values
    // from the values in force, the XPRF follow-up, the data-type map and the reset support. Returns the
    // status of the last step that reports one.
    int buildMemoryPage();

    MemoryModel* model() const { return m_model; }
    MemDFPStateModel* dfPStateModel() const { return m_dfPStateModel; }
    int status() const { return m_iStatus; }
    bool isXPRFGroupAvailable() const { return m_bXPRFGroupAvailable; }
    bool isXPRFValuesModified() const { return m_bXPRFValuesModified; }
    // The profile mode (8005), profile (8006) and the on-the-fly profile's activation (8010), and each
    // setting (ConfirmedState::key of its ID and CCD; clocks in MHz), as the confirmed applies, resets and
    // activations leave them.
    const ConfirmedState& confirmedState() const { return m_confirmed; }
    // What the last applyTuning did: -1 when there was nothing of the memory's to write, else the status
    // of the last write (0 also when the write was deferred).
    int lastApplyStatus() const { return m_iApplyStatus; }
    // Component ID to data kind (1 integer, 2 decimal, 3 on/off) of every setting built.
    const QMap<int, int>& dataTypes() const { return m_mapDataTypes; }
    // Whether the clock group shows MT/s (else MHz).
    bool clockUnitIsMtsInForce() const { return m_bClockUnitMts; }

    // ---- ModelBaseHandler
    int qmlregister(QQmlApplicationEngine* engine) override;
    int getHandlerStatus() override { return 0; }
    int disconnectSignals() override { return -1; }
    // Types 1 and 4 while the hardware offers memory tuning (capability bit value 16); the answer is kept
    // in the model for the import check.
    bool isHardwareSupported(const int& c_iHardwareType) override;
    int exportTuningRecords(ImportHardwareEntry& out) override;
    int importTuningRecords(ImportHardwareEntry& in) override;
    int exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag) override;
    int importStateRecords(ImportHardwareEntry& in) override;
    int checkImportRecords(ImportHardwareEntry& in) override;
    QString getHandlerName() override { return m_strHandlerName; }
    // Writes the memory group of the selection when the memory entry is selected (else only remembers that
    // the write was deferred); every written entry leaves the selection.
    void applyTuning(QList<CompDataGroup>& selection, const bool& c_bRestartRequired,
        const bool& c_bCpuSelected, const bool& c_bMemorySelected) override;
    int discardTuning(const int& c_iHardwareType) override;
    int recordTelemetrySnapshot() override;
    int resetTuningToStock(const int& c_iHardwareType) override;
    int refreshValues() override;
    void handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView) override;
    int getPersistenceState(const int& c_iHardwareType) override;
    // Asks the firmware to reset the memory parameters. A failed reset leaves one entry in `out`.
    int readStockValues(const int& c_iHardwareType, CompDataGroup& out) override;
    int validateTuningChanges(CompDataGroup& out) override;
    void setControlExpandedState(const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded,
        const bool& c_bProfilePage) override;
    int getControlExpandedState(
        const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage) override;
    void saveAppliedState() override;
    void restoreSavedState() override;
    void resetExpandedStates(const int& c_iKind, const int& c_iHardwareType, const int& c_iSource) override;

    // ---- what the system page asks
    // A memory-profile group with at least one profile.
    bool isXPRFSupported() const;
    bool isXPRFOTFSupported() const;
    // The profile mode in force and the one selected on the page: 8007 off, 8008 persistent, 8009 on the fly.
    int getCurrentXPRFMode() const;
    int getTuningXPRFMode() const;
    // Selects a mode as the page's mode switch does; a mode the switch does not offer is ignored.
    void setTuningXPRFMode(const int& c_iModeID);

    // ---- building blocks of the page
    void fillGroupIdLists();
    // Fills one setting from the hardware's description; false when the hardware neither shows nor tunes
    // it (the caller drops it).
    bool fillComponentDetails(const int& c_iConfigID, MemoryCompDetails* item);
    // The clock's value list in MHz (unit 0) or MT/s (unit 1); empty for another unit or a failed read.
    QVariantList buildClockValueBuffer(const int& c_iUnitType, const int& c_iConfigID);
    int buildXPRFGroup();
    void buildXPRFModePopUp();
    int buildVoltageGroup();
    // Every setting's tuning value := its value in force; each couple switch := the coupling in force.
    void initTuningFromCurrent();
    // Whether the settings in force differ from the loaded profile; marks the dashboard's profile text.
    void checkXPRFValuesModified(bool& modified);
    // Re-reads the value in force of every setting that shows one.
    void refreshXPRFComponentValues();
    // Shows the hardware's DF P-states in rows 1..n of the table. Returns the read's status.
    int refreshDFPStateTable();

    // Preferences section 1024: the stored manual state of a setting; false when absent.
    bool readManualState(const int& c_iConfigID) const;
    // Section 1024, key "<a>_<b>" (the per-CCD voltages): false when absent.
    bool readWorkspaceFlag(const int& c_iA, const int& c_iB) const;
    // Empties a change group: no name, key -1, no entries.
    static void clearChangeGroup(CompDataGroup& group);

    // ---- ClockUnitTypeListener: 0 MHz, 1 MT/s; the same unit again, or another value, changes nothing.
    void handleClockUnitTypeChanged(const int& c_iUnit) override;

    // ---- ConfirmedStateSource: the activation button changes what the restart brings back.
    void setConfirmedStateListener(std::function<void()> c_changed) override;

    // ---- MemoryModelOwner
    SettingsAccess* settingsAccess() const override { return m_settings; }
    QString memoryHardwareName() const override;

public slots:
    void slotActivateOrDeactivateXPRFProfile(const bool& c_bValue);
    void slotHandleDontShowXPRFPopUpChanged(const bool& c_bValue);
    void saveControlExpandedStateDashboard(const int& c_iControlID, const bool& c_bValue) override;
    void saveControlExpandedStateTuning(const int& c_iControlID, const bool& c_bValue);
    void saveMemoryXPRFShowParametersWorkspace(const bool& c_bShowMemoryParameters);
    void saveWorkspaceManualStateChange(const int& c_iConfigID, const bool& c_bManualState);

signals:
    void notifyXPRFModeChange(const int& c_iXPRFMode);

private:
    int buildClockControlGroup();
    int buildVeltoGroup();
    int buildTimingGroup();
    int buildDRAMControllerGroup();
    int buildDataBusGroup();
    int buildCadTimingGroup();
    int buildCadDriveStrengthGroup();
    int buildDFPStateTable();

    // One setting of groups 4 to 9, or null when the hardware has no such setting.
    MemoryCompDetails* buildSimpleItem(int id, int groupIndex);
    // A group of the items (owned by it from now on), appended to the model; 0 when it holds any.
    int addGroup(
        int headerId, int index, int preferenceId, const QList<QObject*>& items, bool expanderButton);
    int buildListGroup(int headerId, int index, int preferenceId, const QList<int>& ids);
    // Doubles (MT/s) or halves (MHz) a clock's limits, list, tuning value and value in force.
    void scaleClockSetting(MemoryCompDetails* item, bool toMts);
    // The XPRF follow-up of the build: profile marking, the mode pop-up, the modified check.
    void finishXprfSetup();
    // A setting's value in force, read by its kind; per-CCD voltages by their CCD. Clocks in the unit shown.
    QVariant readCurrentValue(MemoryCompDetails* item, int& status);
    void connectXprfModified(MemoryCompDetails* item);
    // A preference as a bool: `fallback` when absent or not a bool.
    bool preferenceBool(const char* section, int key, bool fallback) const;
    bool preferenceBool(const char* section, const QString& key, bool fallback) const;
    void savePreference(const char* section, const QString& key, const QVariant& value);

    // ---- the confirmed state (MemoryHandlerRecords.cpp)
    // Keys of the profile mode, the profile and the activation, named as the settings are.
    static constexpr int kModeKey = ConfirmedState::key(memid::kXprfMode, 0);
    static constexpr int kProfileKey = ConfirmedState::key(memid::kXprfProfile, 0);
    static constexpr int kActivationKey = ConfirmedState::key(memid::kXprfActivation, 0);
    static int settingKey(const MemoryCompDetails* item);
    // A setting's value as the hardware takes it: clocks in MHz whatever the page shows.
    QVariant hardwareValue(int id, const QVariant& shown) const;
    // What the hardware holds when the page is built: the profile mode, profile and activation, and every
    // setting's value.
    void confirmWhatTheStartHolds();
    // Every setting's value in force as the page shows it now (read after this handler's writes); what waits
    // for the restart stays.
    void readSettingsInForce();
    // Writes one setting in the hardware's units; per-CCD voltages by their CCD. The write's status.
    int writeSetting(int id, int ccd, const QVariant& value) const;
    // The on-the-fly profile is in force and active (`inForceNow`), or will be after the restart.
    bool onTheFlyActive(bool inForceNow) const;
    // The settings confirmed over the on-the-fly profile, as keys with their values: each one the profile
    // holds, with a value other than the profile's; in force now, only those that wait for no restart.
    QList<std::pair<int, QVariant>> settingsOverTheProfile(bool inForceNow) const;
    // Switches the on-the-fly profile on or off; on, the settings confirmed over it (`fromFile`, else those
    // the confirmed applies leave) are written again, so they are in force rather than the profile's. The
    // activation's status.
    int activateOnTheFly(bool on, const QList<std::pair<int, QVariant>>* fromFile = nullptr);

    // ---- validation (MemoryHandlerApply.cpp)
    // The profile's value of a setting as a load would set it: in the unit shown, cut to the setting's
    // maximum. Invalid when the profile has none.
    QVariant profileValueAsLoaded(MemoryCompDetails* item, int profileIndex) const;
    // Whether a setting's value in force differs from `value`, by its data kind; other kinds never differ.
    static bool differsFromCurrent(MemoryCompDetails* item, const QVariant& value);
    void appendProfileEntries(CompDataGroup& out) const;
    // Whether a setting takes part in the change group.
    bool takesPart(MemoryCompDetails* item, bool clockCoupleTunable, bool voltageCoupleTunable) const;
    void appendSettingEntry(CompDataGroup& out, const MemoryControl* control, MemoryCompDetails* item,
        const QVariant& selected, int memoryClock, bool voltageCoupleTunable) const;
    bool isTuningSupported(int id) const;

    // ---- records and page state (MemoryHandlerRecords.cpp, MemoryHandlerState.cpp)
    struct ImportedSelection {
        bool applied = false;
        int profileIndex = 0;
    };
    ImportedSelection importXprfSelection(const QList<TuningRecord>& records);
    // Puts the page's memory-profile choice back to the one in force, with that profile's values loaded
    // again (or unloaded when it is off). True when a profile's values were loaded.
    bool showXprfInForce();
    void importSettingRecord(
        const QList<TuningRecord>& records, int index, const ImportedSelection& xprf, bool& uClockDue);
    // A record's value in the unit the page shows (clocks are stored in MHz).
    QVariant shownValue(int id, const QVariant& stored) const;
    // A value from a file brought into the range of the setting's control, by the setting's data kind;
    // not placed for a kind without a range.
    static importedvalues::Placed<double> placeInSetting(
        const MemoryCompDetails* item, const QVariant& value);
    // The range of a setting's control; unknown for a setting that is not a number or was not described.
    static importedvalues::Range<double> rangeOf(const MemoryCompDetails* item);
    // The import check of a setting's value: it must find its place in the control's range.
    void checkSettingValue(TuningRecord& r) const;
    // The import check of the section as a whole: every setting record it took so far is judged in the state
    // the import leaves the page in (in `advanced` or the basic view, with the memory profile
    // `loadedProfile` loaded, or none when -1, the SOC rail held by the graphics or not): kept where the
    // Apply after it writes the value or the value is in force already, taken quietly where it only leaves a
    // setting in Auto, else refused with the reason.
    void judgeWrites(
        QList<TuningRecord>& records, bool advanced, int loadedProfile, bool socHeldByGraphics) const;
    // The same for one per-CCD voltage list, on a page that shows it for tuning or not.
    void judgePerDieList(
        QList<TuningRecord>& records, qsizetype index, bool shown, bool profileParameters) const;
    // The value a setting shows once the page is discarded to what is in force.
    QVariant valueInForce(const MemoryCompDetails* item) const;
    // The value a record gives a setting, placed as the import places it (a number in the setting's range,
    // `placedNumber` telling how); invalid when it cannot be placed.
    QVariant placedValue(const MemoryCompDetails* item, const TuningRecord& r,
        importedvalues::Placed<double>* placedNumber = nullptr) const;
    // Whether the profile the records select is one this page can load: its index is a profile that
    // exists and has a name.
    bool isProfileSelectable(int profileIndex) const;
    bool isModeSelectable(int modeID) const;
    // The preference key of a setting's manual state: its ID, with "_" and the CCD for per-CCD voltages.
    static QString manualStateKey(const MemoryCompDetails* item);
    // A setting the loaded profile drives and that still holds the profile's value.
    bool followsLoadedProfile(const MemoryCompDetails* item) const;
    QList<MemoryControl*> groups() const;

    MemoryModel* m_model = nullptr;
    MemDFPStateModel* m_dfPStateModel = nullptr;
    QString m_strHandlerName = QStringLiteral("MemoryModel");
    bool m_bResetInProgress = false;
    int m_iProcessorType = 0;
    int m_iStatus = 0;
    bool m_bXPRFGroupAvailable = false;
    SDKAccessor* m_accessor = nullptr;
    QList<int> m_listVoltageIds;
    QList<int> m_listVeltoIds;
    QList<int> m_listTimingIds;
    QList<int> m_listControllerIds;
    QList<int> m_listDataBusIds;
    QList<int> m_listDriveStrengthIds;
    QMap<int, int> m_mapDataTypes;
    // The memory as the confirmed applies leave it (confirmedState()).
    ConfirmedState m_confirmed;
    std::function<void()> m_confirmedStateChanged;
    bool m_bXPRFValuesModified = false;
    // The settings (by ID and CCD) whose value the last profile import brought into range.
    importedvalues::AdjustedValues m_adjustedImports;
    CorvidHandler* m_telemetry = nullptr;

    SettingsAccess* m_settings = nullptr;
    PreferencesIOHandler* m_preferences = nullptr;
    QString m_strMemoryDescription;
    bool m_bProcessorFamilyA = false;
    bool m_bProcessorFamilyB = false;
    bool m_bLiveSocVoltage = false;
    // The unit the clock group shows, so a repeated change never scales twice.
    bool m_bClockUnitMts = false;
    // While the page is built, states read from the preferences are not written back.
    bool m_bBuilding = false;
    // The DF P-state table was built: the tick refreshes it with one read.
    bool m_bDfPStateTableBuilt = false;
    int m_iApplyStatus = -1;
};
