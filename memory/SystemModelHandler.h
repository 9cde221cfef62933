#pragma once

#include "HandlerHooks.h"
#include "ModelBaseHandler.h"

#include <QObject>
#include <QString>

class PreferencesIOHandler;
class SDKAccessor;
class SystemKeyValueModel;
class SystemLiveStatus;
class SystemMemoryProfiles;
class SystemModel;
class SystemModelControlComp;
class SystemOcModes;

// The System card: a dashboard of four tiles (live gauges, tuning mode, processor, memory) and one switch
// that tunes the whole machine at once, "Default", "Auto Overclock" or "Custom". It owns no hardware
// setting: a pick drives the processor's operating mode and the memory-profile mode through their areas,
// and the mode it shows is derived from what those areas report, never stored between runs. It reads the
// hardware only to tell whether system tuning is offered.
//
// The last handler of the controller's list; everything runs on the GUI thread with direct connections.
class SystemModelHandler : public QObject, public ModelBaseHandler, public SystemTuningSupport {
    Q_OBJECT

public:
    // What the handler works with. Null areas make qmlregister fail; null preferences mean every tile
    // opens expanded and nothing is kept.
    struct Collaborators {
        SDKAccessor* accessor = nullptr;
        PreferencesIOHandler* preferences = nullptr;
        SystemLiveStatus* liveStatus = nullptr;
        SystemOcModes* ocModes = nullptr;
        SystemMemoryProfiles* memoryProfiles = nullptr;
        QString processorName; // the CPU tiles' second line
        QString memoryDescription; // the RAM tiles' second line: size, unit and type

        // The shared accessor and preferences, the program's live-status, operating-mode and memory
        // handlers, and the machine's processor and memory.
        static Collaborators program();
    };

    // Operating-mode IDs the switch drives.
    static constexpr int kOcModeDefault = 3004;
    static constexpr int kOcModeAutoOverclock = 3007;
    static constexpr int kOcModeManual = 3008;

    // Codes of getControlExpandedState: the tiles differ (or there are none), or they agree.
    static constexpr int kExpandedStatesDiffer = 12;
    static constexpr int kExpandedStatesAlike = 13;

    explicit SystemModelHandler(Collaborators collaborators, QObject* parent = nullptr);
    ~SystemModelHandler() override;

    // The program's handler, made on first use with Collaborators::program().
    static SystemModelHandler* getInstance();

    SystemModel* model() const { return m_pModel; }
    bool isOcSupported() const { return m_bIsOcSupported; }
    bool isXPRFSupported() const { return m_bIsXPRFSupported; }
    // The operating mode to set once the memory-profile mode has followed an "Auto Overclock" pick; 0 when
    // none waits.
    int pendingOcMode() const { return m_iPendingOcMode; }
    // An "Auto Overclock" pick was cancelled before the memory-profile mode followed: nothing waits any more,
    // so a memory-profile mode chosen later on the memory page leaves the operating mode alone.
    void dropPendingOcMode() { m_iPendingOcMode = 0; }

    // ---- SystemTuningSupport
    // Processor operating modes (capability bit of value 4), or memory profiles the hardware tunes (8005
    // tunable and capability bit of value 16). False when the capabilities cannot be read.
    bool isSystemTuningSupported() override;

    // ---- ModelBaseHandler
    int qmlregister(QQmlApplicationEngine* engine) override;
    int getHandlerStatus() override { return 0; }
    int disconnectSignals() override { return -1; }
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
    int refreshValues() override { return -1; }
    void handleHardwareViewChanged(const int&, const int&) override { }
    int getPersistenceState(const int&) override { return -1; }
    int readStockValues(const int&, CompDataGroup&) override { return -1; }
    int validateTuningChanges(CompDataGroup&) override { return -1; }
    // Page 1 the dashboard tiles, page 2 the tuning controls; only for the System card (type 1).
    void setControlExpandedState(const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded,
        const bool& c_bProfilePage) override;
    int getControlExpandedState(
        const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage) override;
    void saveAppliedState() override { }
    void restoreSavedState() override { }
    // Kind 0 (the preferences reset): every dashboard tile opens again.
    void resetExpandedStates(const int& c_iKind, const int& c_iHardwareType, const int& c_iSource) override;

public slots:
    // The operating mode in force changed: the dashboard's tuning-mode tile follows.
    void handleOcModeDashboardChanged(const int& c_iOcMode);
    void handleLiveStatusSystemCompVisiblity(const bool& c_bValue);
    void handleAllLiveStatusSystemComponentVisiblity(const bool& c_bValue);
    // The operating mode chosen on the tuning side changed.
    void handleOCModeTuningChanged(const int& c_iOcMode);
    // The user picked an operating mode on the processor page.
    void handleOCModeSelectedChanged(const int& c_iOcModeSelected);
    // The memory-profile mode chosen on the tuning side changed.
    void handleXPRFModeChanged(const int& c_iXPRFMode);
    // The user picked a system tuning mode.
    void handleSystemTuningModeChanged(const int& c_iSystemTuningModeSelected);
    // The user confirmed the Manual operating mode.
    void handleConfirmManualModeChange();
    void saveControlExpandedState(const int& c_iControlIndex, const bool& c_bValue);

private:
    void buildDashboard();
    void buildTuningView();
    // A tile or control with its title lines, expanded-state key and content.
    SystemModelControlComp* makeControl(int index, const QString& name, const QString& additionalText,
        QObject* content, bool expanderVisible) const;
    // The mode the processor and memory areas' tuning choices add up to, with "Custom" offered only there.
    void showMode(int mode);
    bool xprfOff() const;
    // The overclocking capability word; 0 when it cannot be read.
    int capabilityWord() const;

    SystemModel* m_pModel = nullptr;
    const QString m_strHandlerName = QStringLiteral("SystemModel");
    SDKAccessor* m_accessor = nullptr;
    PreferencesIOHandler* m_preferences = nullptr;
    SystemLiveStatus* m_liveStatus = nullptr;
    SystemOcModes* m_ocModes = nullptr;
    SystemMemoryProfiles* m_memoryProfiles = nullptr;
    QString m_strProcessorName;
    QString m_strMemoryDescription;
    bool m_bIsOcSupported = false;
    bool m_bIsXPRFSupported = false;
    int m_iPendingOcMode = 0;
};
