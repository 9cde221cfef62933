#pragma once

#include "CpuShared.h"
#include "ModelBaseHandler.h"

#include <QHash>
#include <QObject>
#include <QString>

class CorvidHandler;
class LiveStatusModel;
class LiveStatusModelNode;
class PreferencesIOHandler;
class SDKAccessor;

// The live gauges of the processor Dashboard and the System page. It builds one gauge per live value the
// hardware describes as shown (once, at registration), refreshes the values on every metrics tick and keeps
// the user's choice of gauges per page in the preferences. It has nothing to tune: every tuning operation
// of the handler interface answers "not served".
class LiveStatusModelHandler : public QObject, public ModelBaseHandler {
    Q_OBJECT

public:
    using Collaborators = CpuCollaborators;

    // The gauges' component IDs, in the order they are shown.
    static constexpr int kFirstGaugeId = 2002;
    static constexpr int kLastGaugeId = 2019;

    explicit LiveStatusModelHandler(Collaborators collaborators, QObject* parent = nullptr);
    ~LiveStatusModelHandler() override;

    // The program's handler, made on first use with Collaborators::program(); no model until qmlregister.
    static LiveStatusModelHandler* getInstance();

    // The model, for the System page that shows the same gauges. Null before qmlregister.
    LiveStatusModel* getModel() const { return m_model; }
    // The gauge of a component ID; null when it has none.
    LiveStatusModelNode* node(int c_iConfigID) const;

    void toggleAllLiveStatusSystemComponentVisiblity(const bool& c_bValue);
    // Tells the System page whether it shows any gauge.
    void emitSystemCompVisibility();

    // Builds one gauge per described and shown live value, fills the first values and reads the page
    // choices. Run once, by qmlregister.
    void buildNodes();
    // Reads every gauge's value for this tick. A failed power-monitor refresh skips the whole tick, a
    // failed read skips that gauge.
    void updateValues();
    // Saves the Dashboard panel's expanded state (the model calls it on a change).
    void saveCpuPanelExpanded(bool c_bValue);

    // The colour of a gauge's dot for a share of its limit in percent (or a temperature in °C): green
    // below 80, orange below 90, red from 90; the share counts in whole percent, cut towards zero.
    static QString colourFor(double c_dPercent);
    // value x 100 / limit, halves away from zero; 0 for a limit of 0 (nothing to compare with).
    static int percentOf(double c_dValue, double c_dLimit);
    // A gauge as the telemetry snapshot records it: the value, and "% off " with the limit and its unit.
    static QString snapshotText(const LiveStatusModelNode& c_node);

    // ---- ModelBaseHandler
    int qmlregister(QQmlApplicationEngine* engine) override;
    int getHandlerStatus() override { return 0; }
    int disconnectSignals() override { return 0; }
    bool isHardwareSupported(const int&) override { return false; }
    int exportTuningRecords(ImportHardwareEntry&) override { return -1; }
    int importTuningRecords(ImportHardwareEntry&) override { return -1; }
    int exportStateRecords(ImportHardwareEntry&, const bool&) override { return -1; }
    int importStateRecords(ImportHardwareEntry&) override { return -1; }
    int checkImportRecords(ImportHardwareEntry&) override { return -1; }
    QString getHandlerName() override { return m_strHandlerName; }
    void applyTuning(QList<CompDataGroup>&, const bool&, const bool&, const bool&) override { }
    int discardTuning(const int&) override { return -1; }
    int recordTelemetrySnapshot() override;
    int resetTuningToStock(const int&) override { return -1; }
    int refreshValues() override;
    void handleHardwareViewChanged(const int&, const int&) override { }
    int getPersistenceState(const int&) override { return 0; }
    int readStockValues(const int&, CompDataGroup&) override { return -1; }
    int validateTuningChanges(CompDataGroup&) override { return -1; }
    void setControlExpandedState(const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded,
        const bool& c_bProfilePage) override;
    int getControlExpandedState(
        const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage) override;
    void saveAppliedState() override { }
    void restoreSavedState() override { }
    void resetExpandedStates(const int& c_iKind, const int& c_iHardwareType, const int& c_iSource) override;

signals:
    void notifyLiveStatusSystemCompVisiblity(bool c_bValue);

private slots:
    void updateLiveStatusSystemPreferences(int c_iLivestatusCompConfigID, bool c_bValue);
    void updateLiveStatusCPUPreferences(int c_iLivestatusCompConfigID, bool c_bValue);

private:
    QString cpuPageName() const;
    void logVisibility(const QString& page, int id, bool value) const;
    // The limit a gauge is measured against in this tick; 0 when the read fails.
    int readLimit(int limitId);
    // One gauge's value for this tick; false when its read failed and the gauge keeps its last value.
    bool updateNode(LiveStatusModelNode* node);

    SDKAccessor* m_accessor = nullptr;
    PreferencesIOHandler* m_preferences = nullptr;
    CorvidHandler* m_telemetry = nullptr;
    int m_iProcessorType = 0;
    QString m_strProcessorName;
    const QString m_strHandlerName = QStringLiteral("LiveStatusModel");
    LiveStatusModel* m_model = nullptr;
    bool m_bBuilding = false;
    QHash<int, int> m_tickLimits; // limit ID -> W or A, for the tick being read
};
