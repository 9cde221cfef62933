#pragma once

#include <QString>

#include <functional>

// Operations the controller and the settings actions call on particular handlers. A handler that offers
// one implements the small interface beside ModelBaseHandler; the caller finds it in the handler list
// with dynamic_cast, so no handler is reached through a global and a test list of fakes works the same.

// The "Write QBX to BIOS" setting (9004) changed: the operating-mode handler re-writes its limits.
class WriteQbxToBiosListener {
public:
    virtual ~WriteQbxToBiosListener() = default;
    virtual void handleWriteQBXToBIOSChanged(const bool& c_bValue) = 0;
};

// "Write CO to BIOS" (9005) changed: the curve optimizer first, then the integrated graphics.
class WriteCoToBiosListener {
public:
    virtual ~WriteCoToBiosListener() = default;
    virtual void handleWriteCOToBIOSChanged(const bool& c_bValue) = 0;
};

// "Write CS to BIOS" (9006) changed: the curve shaper re-writes its enabled rows.
class WriteCsToBiosListener {
public:
    virtual ~WriteCsToBiosListener() = default;
    virtual void handleWriteCSToBIOSChanged(const bool& c_bValue) = 0;
};

// "Clock Unit Type" (9008) changed: 0 MHz, 1 MT/s.
class ClockUnitTypeListener {
public:
    virtual ~ClockUnitTypeListener() = default;
    virtual void handleClockUnitTypeChanged(const int& c_iUnit) = 0;
};

// An area whose confirmed state (ConfirmedState) changes outside an apply or a reset, by a control of its
// own page that writes at once (the memory's on-the-fly activation): it calls the listener then, so a to-do
// file that waits for a restart takes the change.
class ConfirmedStateSource {
public:
    virtual ~ConfirmedStateSource() = default;
    virtual void setConfirmedStateListener(std::function<void()> c_changed) = 0;
};

// Whether the whole-system tuning page is offered (the System card).
class SystemTuningSupport {
public:
    virtual ~SystemTuningSupport() = default;
    virtual bool isSystemTuningSupported() = 0;
};

// The cores area keeps the processor's core ranking in a file of its own; a factory reset removes it.
class CoreRankFileOwner {
public:
    virtual ~CoreRankFileOwner() = default;
    virtual void removeCoreRankFile() = 0;
};

// What the controller asks of the curve optimizer: the retention check after start-up, the factory
// reset, the re-apply after an automatic run and the end of the program.
class CurveOptimizerControl {
public:
    virtual ~CurveOptimizerControl() = default;
    // The program ends: a run under way (the manual validation or the automatic search) stops as the Stop
    // of its pop-up stops it, and its Stress processes are gone when this returns. A run that waits for a
    // restart to begin is kept for it.
    virtual void endActiveRun() = 0;
    virtual void stopAutomaticOptimization() = 0;
    virtual void stopAutomaticAndClearRetention() = 0;
    virtual void reapplyOffsets(const bool& c_bValue) = 0;
    virtual void showRetentionPopUp() = 0;
    // Deletes the automatic optimizer's store and its backup, so a factory reset never resumes a run.
    virtual void removeStore() = 0;
    virtual void formatTimeRemaining(QString& out, const int& c_iSeconds) = 0;
};

// What the curve optimizer asks of the controller during its runs. Null when there is no controller.
class CurveOptimizerControllerHooks {
public:
    virtual ~CurveOptimizerControllerHooks() = default;
    // Writes "COSystemRetention.bin"; false when the store is unavailable or the write failed.
    virtual bool writeCoRetention() = 0;
    virtual bool removeCoRetention() = 0;
    // true: the application-wide automatic-optimizer state; false: back to tuning (and the controller
    // asks the optimizer to re-apply its offsets).
    virtual void setAutomaticCurveOptimizerAppState(const bool& c_bValue) = 0;
    virtual void setManualCurveOptimizerAppState(const bool& c_bValue) = 0;
    // Asks the system to restart, as every other restart the program asks for: a refusal is said on the
    // status bar.
    virtual void restartSystem() = 0;
};
