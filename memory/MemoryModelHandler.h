#pragma once

#include "HandlerHooks.h"
#include "MemoryModelOwner.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class CorvidHandler;
class MemDFPStateModel;
class MemoryCompDetails;
class MemoryControl;
class MemoryModel;
class PreferencesIOHandler;
class SDKAccessor;
class SettingsAccess;

// The memory page's handler: builds the page's groups, the memory-profile (XPRF) controls and the
// data-fabric P-state table from the hardware's descriptions and values, keeps them in the clock unit the
// user chose, and answers the profile pop-ups' choices (on-the-fly activation, "don't show again").
//
// The page is built once, by buildMemoryPage, after createModels; registration with QML and the
// tuning-controller operations sit on top of that.
class MemoryModelHandler : public QObject, public MemoryModelOwner, public ClockUnitTypeListener {
    Q_OBJECT

public:
    // What the handler works with. Null pointers are allowed: no settings means MHz and no warning before
    // a profile load; no preferences means defaults and nothing saved; no telemetry means nothing recorded.
    struct Collaborators {
        SDKAccessor* accessor = nullptr;
        SettingsAccess* settings = nullptr;
        PreferencesIOHandler* preferences = nullptr;
        CorvidHandler* telemetry = nullptr;
        int processorType = 0; // the processor classification
        QString memoryDescription; // installed size, unit and type: the page's title
        // The information page's memory size and type texts, for the profile pop-ups' hardware entry.
        std::function<QString()> memorySize;
        std::function<QString()> memoryType;

        // The program's own: the shared accessor, preferences and telemetry, the machine's processor and
        // memory. The settings are handed in later (setSettings), once they exist.
        static Collaborators program();
    };

    explicit MemoryModelHandler(Collaborators collaborators, QObject* parent = nullptr);
    ~MemoryModelHandler() override;

    // The program's handler, made on first use with Collaborators::program().
    static MemoryModelHandler* getInstance();

    void setSettings(SettingsAccess* settings) { m_settings = settings; }

    // Makes the page model and the DF P-state model (once); the handler owns both.
    void createModels();
    // Builds the whole page in its fixed order: ID lists, memory capability, the XPRF group, the clock and
    // voltage groups, the DF P-state table when the hardware has one, the remaining groups, tuning values
    // from the values in force, the XPRF follow-up, the data-type map and the reset support. Returns the
    // status of the last step that reports one.
    int buildMemoryPage();

    MemoryModel* model() const { return m_model; }
    MemDFPStateModel* dfPStateModel() const { return m_dfPStateModel; }
    QString getHandlerName() const { return m_strHandlerName; }
    int status() const { return m_iStatus; }
    bool isXPRFGroupAvailable() const { return m_bXPRFGroupAvailable; }
    bool isXPRFValuesModified() const { return m_bXPRFValuesModified; }
    // Component ID to data kind (1 integer, 2 decimal, 3 on/off) of every setting built.
    const QMap<int, int>& dataTypes() const { return m_mapDataTypes; }
    // Whether the clock group shows MT/s (else MHz).
    bool clockUnitIsMtsInForce() const { return m_bClockUnitMts; }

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

    // ---- ClockUnitTypeListener: 0 MHz, 1 MT/s; the same unit again, or another value, changes nothing.
    void handleClockUnitTypeChanged(const int& c_iUnit) override;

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
    bool m_bMemoryWriteDeferred = false;
    bool m_bXPRFValuesModified = false;
    CorvidHandler* m_telemetry = nullptr;

    SettingsAccess* m_settings = nullptr;
    PreferencesIOHandler* m_preferences = nullptr;
    QString m_strMemoryDescription;
    std::function<QString()> m_memorySize;
    std::function<QString()> m_memoryType;
    // The unit the clock group shows, so a repeated change never scales twice.
    bool m_bClockUnitMts = false;
    // While the page is built, states read from the preferences are not written back.
    bool m_bBuilding = false;
};
