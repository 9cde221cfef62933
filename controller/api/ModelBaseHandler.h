#pragma once

#include "CompData.h"
#include "HandlerConfiguration.h"

#include <QList>
#include <QString>

class QQmlApplicationEngine;

// The interface every tuning area implements. The controllers only hold a list of these and
// broadcast each step to every handler in list order. The slot order is fixed: callers and
// implementations elsewhere rely on it, so new operations go at the end, never in between.
//
// Hardware types: 1 system, 2 processor, 4 memory. Views: 0 basic, 1 advanced. Statuses: 0 success,
// -1 for an operation, hardware type or page the handler does not serve.
class ModelBaseHandler {
public:
    // Creates and registers the handler's QML models and reads the first values.
    virtual int qmlregister(QQmlApplicationEngine* engine) = 0;
    // 0 usable, 1 usable with a warning, anything else unusable.
    virtual int getHandlerStatus() = 0;
    virtual int disconnectSignals() = 0;
    virtual bool isHardwareSupported(const int& c_iHardwareType) = 0;
    // Profile sections: 0 when `out` was filled / when `in` was the handler's own and was taken.
    virtual int exportTuningRecords(ImportHardwareEntry& out) = 0;
    virtual int importTuningRecords(ImportHardwareEntry& in) = 0;
    // Values in force, for the state files that re-apply them after a restart or a resume.
    virtual int exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag) = 0;
    virtual int importStateRecords(ImportHardwareEntry& in) = 0;
    // 0 when the section belongs to this handler; marks each record as supported or not.
    virtual int checkImportRecords(ImportHardwareEntry& in) = 0;
    // The configuration name ("Cores", "CurveOptimizerModel", ...).
    virtual QString getHandlerName() = 0;
    // Writes the selected changes of the handler's own groups and removes every entry written.
    virtual void applyTuning(QList<CompDataGroup>& selection, const bool& c_bRestartRequired,
        const bool& c_bCpuSelected, const bool& c_bMemorySelected)
        = 0;
    virtual int discardTuning(const int& c_iHardwareType) = 0;
    virtual int recordTelemetrySnapshot() = 0;
    virtual int resetTuningToStock(const int& c_iHardwareType) = 0;
    virtual int refreshValues() = 0;
    virtual void handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView) = 0;
    // 0 nothing to reset, 1 a reset takes effect at once, 2 a reset needs a restart.
    virtual int getPersistenceState(const int& c_iHardwareType) = 0;
    virtual int readStockValues(const int& c_iHardwareType, CompDataGroup& out) = 0;
    virtual int validateTuningChanges(CompDataGroup& out) = 0;
    virtual void setControlExpandedState(
        const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded, const bool& c_bProfilePage)
        = 0;
    virtual int getControlExpandedState(
        const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage)
        = 0;
    virtual void saveAppliedState() = 0;
    virtual void restoreSavedState() = 0;
    virtual void resetExpandedStates(const int& c_iKind, const int& c_iHardwareType, const int& c_iSource)
        = 0;
    virtual ~ModelBaseHandler() = default;
};
