#pragma once

#include "CurveOptimizerAutomaticIOHandler.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class SDKAccessor;

// What the curve optimizer handler tells the automatic optimizer about the processor and the run.
struct OptimizerConfig {
    bool smtEnabled = true; // two hardware threads per core
    int32_t maxOffset = 0; // deepest offset of the search, in curve steps (negative)
    int32_t duration = 0; // seconds of one stress run
    QList<bool> coreMask; // one entry per core slot; true: the core is present, active and takes part
    int32_t hwCoresPerDie = 0; // splits a core slot into die and core for the per-core hardware write
    int32_t coresPerDie = 0; // core slots per die
    int32_t dieCount = 0;
    int32_t activeCoreCount = 0; // cores the all-thread sweeps count
    int32_t coreSlotCount = 0;
    int32_t modeComponentId = 4002; // the mode component; a zero record on it clears every offset
    std::array<int32_t, 4> methodIds { 4006, 4007, 4008, 4009 }; // none, All Cores, Per Die, Per Core
    // Handed to the store unchanged.
    QString processorType;
    QString folder;
    QString appVersion;
    bool scrambled = true;
};

// The offsets a method found, as the handler shows and reports them.
struct WorkingOffsets {
    int32_t methodId = 0;
    bool derived = false;
    QList<StateValueEntry> values;
};

// Finds by itself how deep a negative curve offset the processor tolerates: one offset for all cores (4007),
// one per die (4008) or one per core (4009). It writes a candidate, runs Stress, narrows the candidate by a
// binary search on the result, and keeps every step in its store so that a run interrupted by a crash or a
// restart is taken up at the next start (the interrupted candidate counts as failed). GUI thread only.
class CurveOptimizerAutomatic : public QObject {
    Q_OBJECT

public:
    // Starts one Stress run in `process`: on all threads when `thread` is below 0, else on that one
    // logical processor. True when the run started.
    using StressLauncher = std::function<bool(QProcess* process, int thread, int seconds, int mode)>;
    // Waits while GUI events go on being handled, so that a stop can arrive inside a step.
    using EventWait = std::function<void(int milliseconds)>;

    static CurveOptimizerAutomatic* getInstance();

    // An empty launcher starts Stress from the installation folder; an empty wait spins the event loop.
    CurveOptimizerAutomatic(SDKAccessor* accessor, CurveOptimizerAutomaticIOHandler* store,
        StressLauncher launcher = {}, EventWait wait = {});
    ~CurveOptimizerAutomatic() override;

    // The store's "ProcessorType" for a processor: never translated, so a change of language does not
    // make the store look like another processor's.
    static QString storeProcessorType(const QString& processorName);

    // 0 ready, 1 a recorded run is to be resumed, 2 invalid configuration, 3 the store could not be
    // written, 4 the Stress program is missing.
    int initialize(const OptimizerConfig& config);

    // ---- stored flags and counters (the setters change memory only; saveRecord writes)
    bool getMethodDerived(const int& method) const;
    void setMethodDerived(const int& method, const bool& value);
    int getOptimizationDuration(const int& method) const;
    void setOptimizationDuration(const int& method, const int& value);
    int getOptimizationMaxOffset(const int& method) const;
    void setOptimizationMaxOffset(const int& method, const int& value);
    void setCurrentBinaryIteration(const int& value);
    int getPrecisionPhysicalDieIndexApplied() const;
    void setPrecisionPhysicalDieIndexApplied(const int& value);
    int getPrecisionLogicalDieIndexApplied() const;
    void setPrecisionLogicalDieIndexApplied(const int& value);
    int getPrecisionPhysicalCoreIndexApplied() const;
    void setPrecisionPhysicalCoreIndexApplied(const int& value);
    int getPrecisionLogicalCoreIndexApplied() const;
    void setPrecisionLogicalCoreIndexApplied(const int& value);
    void resetAllCoresBinaryIteration();
    void resetPerDieBinaryIteration();
    void resetPerCoreBinaryIteration();

    // Position of the method's record / working entry; 0 when there is none.
    int indexOfMethod(const int& method) const;
    int indexOfWorkingOffsets(const int& method) const;
    WorkingOffsets getWorkingOffsets(const int& method) const;
    // A run of the method was stopped or cut short part-way: offered to be continued.
    bool isMethodPartiallyOptimized(const int& method) const;
    bool isCoreSelected(const int& coreSlot) const;
    bool isDieSelected(const int& die) const;

    bool saveRecord();
    void storeMode(const int& method);
    bool storeSystemInStockMode(const bool& value);
    void setMaxOffset(const int& value);
    void setDuration(const int& value);
    void setBinaryMaxValue(const int& method, const int& value);
    // Prepares a fresh run of the method: found values, bounds and position back to the start.
    void resetDerivedValues(const int& method);
    void resetProgress(const int& method);
    void resetBinaryBounds();
    // Deletes the store and its backup, so nothing is resumed afterwards.
    void removeStore();
    bool loadStoredValues();
    void reloadWorkingOffsets(const int& method);
    int restoreProgress();

    // ---- the search
    bool startOptimization(const int& method);
    // Takes up a run that was stopped part-way.
    bool continueOptimization(const int& method);
    void stopOptimization();
    // Takes up the recorded run after a start of the program (and moves to the next target).
    bool processCurveOptimizerOptimizationNextStep();

    // ---- state for the handler and for tests
    int getCurrentMethod() const { return m_iCurrentMethod; }
    int getMaxOffset() const { return m_iMaxOffset; }
    int getDuration() const { return m_iDuration; }
    int getIterations() const { return m_iIterations; }
    int getTotalTime() const { return m_iTotalTime; }
    const QList<OptimizerStateRecord>& getStateRecords() const { return m_listStateRecords; }

signals:
    void signalAutomaticOptimizationStatus(
        const int& c_iCurveOptimizerAutomaticModeConfigId, const bool& c_bValue);
    void signalAutomaticOptimizationEstimatedTime(const int& c_iValue);
    void signalAutomaticOptimizationPercentageCompleted(const int& c_iValue);
    void signalAutomaticOptimizationCompleted(const int& c_cpuCurveOptimizerAutomatic);

public slots:
    void handleStressTestAllThreadsFinished(int iExitCode, QProcess::ExitStatus processStatus);
    void handleStressTestPerThreadFinished(int iExitCode, QProcess::ExitStatus processStatus);

private:
    // What became of an attempt to write the next candidate.
    enum class Candidate {
        Applied,
        SearchDone, // the bounds have met (or no target is left): no candidate
        Failed, // the hardware refused the write
    };

    int buildState();
    OptimizerStateRecord* findRecord(int method);
    const OptimizerStateRecord* findRecord(int method) const;
    bool isMethod(int method) const;
    int threadsPerCore() const { return m_bSmtEnabled ? 2 : 1; }
    int binaryValue(int method, int position) const;
    void setBinaryValue(int method, int position, int value);
    int curveValue(int method, int position) const;
    void setCurveValue(int method, int position, int value);
    int intProperty(int method, const QString& key) const;
    void setProperty(int method, const QString& key, const QVariant& value);
    // The target (die or core slot) the method's run is at, and how many there are.
    int targetIndex(int method) const;
    int targetCount(int method) const;
    void setTargetIndex(int method, int index);
    // The core's ordinal among the present, active cores: the Stress program numbers logical processors by
    // it.
    int coreOrdinal(int coreSlot) const;
    void skipUnselectedDieCores();
    void resetDieCounters();
    // Falls back to the configuration where the stored maximum or duration is 0.
    void ensureRunLimits(int method);
    int runDuration() const;

    void clearBinaryBounds(int method);
    bool computeNextBinaryMid();
    void updateBinaryBounds(const bool& pass);
    Candidate applyCandidateOffset(int method);
    Candidate applyNextOffset();
    Candidate writeCandidate(int method, int mid);
    bool verifyAppliedOffsets(int method);
    bool incrementCoreOffsets();
    bool incrementDieOffsets();
    int resetHardwareOffsets();
    int applyPerDieOffset(const int& die, const int& offset);
    int applyPerCoreOffset(const int& die, const int& core, const int& offset);
    bool startStressTestAllThreads();
    bool startStressTestPerThread(const int& thread);
    // The same; a run that cannot start ends the run like a stop.
    bool runAllThreads();
    bool runThread(int thread);

    void dispatchResult(const QProcess& process);
    void processAllCoresStep(const bool& pass);
    void processPrecisionDieOptimization(const bool& pass);
    void processPrecisionCoreOptimization(const bool& pass);
    void processFinalCheck(int method, const bool& pass);
    // The end of one die's or core's search: stores the found value and moves on.
    void finishTarget(int method, const bool& lastPassed);
    void completeRun(int method);
    // Ends the run as stopped: the candidate under test becomes the target's stored value, so that the
    // run can be continued.
    void endRun(int method, bool killProcesses);
    // Starts Stress in the process (thread -1: all threads); false when it cannot begin.
    bool startStress(QProcess& process, int thread);
    void failRun() { endRun(m_iCurrentMethod, false); }
    // After each backup: waits, then tells whether the run is still the same (no stop came meanwhile).
    bool waitAfterBackup();

    bool beginTarget(int method);
    bool advanceTarget(int method);
    bool enterFinalCheck(int method);
    bool resumeFinalCheck(int method);
    bool resumeInterrupted(int method);
    bool startFinalCheckRun(int method);
    bool relaxFoundOffsets(int method);
    bool relaxAndCheckAgain(int method);
    void finishCompletedRun(int method);

    void computeTotalTime(int method);
    void emitProgress(int method, const bool& newCandidate);

    SDKAccessor* m_pAccessor;
    CurveOptimizerAutomaticIOHandler* m_pStore;
    StressLauncher m_launcher;
    EventWait m_wait;

    int m_iDuration = 30;
    int m_iMaxOffset = 0;
    int m_iIterations = 0;
    bool m_bSmtEnabled = true;
    QList<bool> m_listCoreMask;
    int m_iNoOfDies = 0;
    int m_iNoOfActiveCores = 0;
    int m_iCoresPerDie = 0;
    int m_iHwCoresPerDie = 0;
    int m_iTotalNoOfCores = 0;
    int m_iModeComponentId = 0;
    int m_iConfigMaxOffset = 0;
    int m_iConfigDuration = 0;
    int m_iMethodNone = 0;
    int m_iMethodAllCores = 0;
    int m_iMethodPerDie = 0;
    int m_iMethodPerCore = 0;

    int m_iThreadIndex = 0;
    int m_iPhysicalDieIndex = 0;
    int m_iLogicalDieIndex = 0;
    int m_iDieCoreCursor = 0;
    int m_iDieCoreEnd = 0;
    int m_iDieCoresVerified = 0;
    int m_iPhysicalCoreIndex = 0;
    int m_iLogicalCoreIndex = 0;
    int m_iThreadStep = 0;
    int m_iAllCoresIteration = 0;
    int m_iPerDieIteration = 0;
    int m_iPerCoreIteration = 0;
    int m_iTotalTime = 0;
    bool m_bDiesFinalCheck = false;
    bool m_bCoresFinalCheck = false;
    int m_iCurrentMethod = 0;
    // Changes whenever a run ends, so a step that waited can tell that a stop came in meanwhile.
    int m_iRunGeneration = 0;
    // The next run that starts reports the method as running.
    bool m_bAnnounceRun = false;
    // The next run that starts marks the system as in stock mode in the store.
    bool m_bMarkStockOnStart = false;

    QProcess m_processAllThreads;
    QProcess m_processPerThread;
    QList<OptimizerStateRecord> m_listStateRecords;
    QList<WorkingOffsets> m_listWorkingOffsets;
};
