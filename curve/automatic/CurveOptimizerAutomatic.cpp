/*
 * Searches for the deepest negative curve offset that survives Stress, for all cores at once, per
 * die or per core, and keeps enough on disk to go on after a crash or restart. initialize must
 * come first: it builds one record per method and loads the stored progress. A run then moves by
 * events: a candidate is written to the hardware, Stress runs on all threads and then on single
 * threads, and each finished process leads through dispatchResult to the next step. Per-die and
 * per-core runs repeat this for each selected target and end with a check of all found offsets
 * together. m_iCurrentMethod tells whether a run exists, and m_iRunGeneration lets delayed work
 * notice that its run has ended.
 */
#include "CurveOptimizerAutomatic.h"

#include "Log.h"
#include "SDKAccessor.h"
#include "StressRunner.h"

#include <QtCore/qtestsupport_core.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// These section and property names are handed to the store with each record, and the properties
// are also looked up by them, so renaming one cuts the code off from values already stored.
const QString kCurveValue = QStringLiteral("CurveValue");
const QString kBinaryIteration = QStringLiteral("BinaryIterationProperty");
const QString kOtherProperties = QStringLiteral("OtherProperties");

const QString kCurrentIteration = QStringLiteral("CurrentBinaryIteration");
const QString kDerived = QStringLiteral("MethodDerived");
const QString kMaxOffset = QStringLiteral("OptimizationMaxOffset");
const QString kDuration = QStringLiteral("OptimizationDuration");
const QString kPhysicalDie = QStringLiteral("PrecisionPhysicalDieIndexApplied");
const QString kLogicalDie = QStringLiteral("PrecisionLogicalDieIndexApplied");
const QString kPhysicalCore = QStringLiteral("PrecisionPhysicalCoreIndexApplied");
const QString kLogicalCore = QStringLiteral("PrecisionLogicalCoreIndexApplied");

constexpr int kTypeInteger = 1;
constexpr int kTypeBoolean = 3;
// Binary-search bounds by position in the record's second section.
constexpr int kMin = 0;
// The middle entry holds the candidate under test. 0 there means that no candidate is in flight,
// which the resume logic relies on.
constexpr int kMid = 1;
constexpr int kMax = 2;
// The processor load of Stress; the memory test plays no part in curve stability.
constexpr int kStressModeProcessor = 0;
constexpr int kBackupWaitMs = 2000;

// Rounds log2 of the magnitude: 30 gives 4.9 and so 5, 20 gives 4.3 and so 4. The value must not
// be 0, since the logarithm would be minus infinity, so callers check for that first.
int iterationsFor(int maxOffset)
{
    return int(std::lround(std::log2(double(std::abs(maxOffset)))));
}

StatePropertyEntry integerProperty(const QString& name)
{
    return StatePropertyEntry { name, QVariant(0), kTypeInteger };
}

StatePropertyEntry booleanProperty(const QString& name)
{
    return StatePropertyEntry { name, QVariant(false), kTypeBoolean };
}

// Builds a record whose search range is still whole: minimum 0, no candidate, and the given
// maximum. The three bounds must stay in the order of kMin, kMid and kMax, because they are read
// by position.
OptimizerStateRecord makeRecord(int id, const QString& prefix, const QList<StateValueEntry>& curveValues,
    int maxOffset, const QList<StatePropertyEntry>& properties)
{
    OptimizerStateRecord record;
    record.id = id;
    record.curveValueName = kCurveValue;
    record.binaryIterationName = kBinaryIteration;
    record.otherPropertiesName = kOtherProperties;
    record.curveValues = curveValues;
    record.binaryIterationValues = {
        { prefix + QStringLiteral("BinaryMinValue"), 0, 0 },
        { prefix + QStringLiteral("BinaryMidValue"), 0, 0 },
        { prefix + QStringLiteral("BinaryMaxValue"), 0, maxOffset },
    };
    record.otherProperties = properties;
    return record;
}

// A negative thread means all threads. startStressTestAllThreads passes -1 for this, and a
// launcher given to the constructor has to follow the same convention.
bool startDefaultStress(QProcess* process, int thread, int seconds, int mode)
{
    if (thread < 0)
        return StressRunner::start(process, seconds, mode);
    return StressRunner::startWithCores(process, thread, seconds, mode);
}

// qWait keeps handling events while it waits, so a stop request or a finished process can change
// the optimizer's state before this returns. Callers go through waitAfterBackup, which detects
// that.
void waitProcessingEvents(int milliseconds)
{
    QTest::qWait(milliseconds);
}

// Blocks for up to two seconds while the killed process ends. A process that is not running is
// left alone, so this can be called for both processes whichever one is active.
void killAndReap(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    StressRunner::cancelStart(&process);
    process.kill();
    // Reaped here, so its finished signal arrives now (and finds no run) rather than in a later run.
    process.waitForFinished(2000);
}

void log(const QString& text)
{
    Log::write(QStringLiteral("CurveOptimizerAutomatic: ") + text);
}

} // namespace

// Created on the first call and never deleted here, so the destructor does not run for this
// instance when the program ends.
CurveOptimizerAutomatic* CurveOptimizerAutomatic::getInstance()
{
    static CurveOptimizerAutomatic* instance = new CurveOptimizerAutomatic(
        SDKAccessor::getInstance(), CurveOptimizerAutomaticIOHandler::getInstance());
    return instance;
}

// An empty launcher or wait function is replaced by the default one, so m_launcher and m_wait can
// be called without a check.
CurveOptimizerAutomatic::CurveOptimizerAutomatic(
    SDKAccessor* accessor, CurveOptimizerAutomaticIOHandler* store, StressLauncher launcher, EventWait wait)
    : m_pAccessor(accessor)
    , m_pStore(store)
    , m_launcher(launcher ? std::move(launcher) : StressLauncher(startDefaultStress))
    , m_wait(wait ? std::move(wait) : EventWait(waitProcessingEvents))
{
}

CurveOptimizerAutomatic::~CurveOptimizerAutomatic()
{
    // Disconnected before the kill, because reaping emits finished and the step handlers would
    // otherwise run on an object that is being destroyed.
    disconnect(&m_processAllThreads, nullptr, this, nullptr);
    disconnect(&m_processPerThread, nullptr, this, nullptr);
    killAndReap(m_processAllThreads);
    killAndReap(m_processPerThread);
}

QString CurveOptimizerAutomatic::storeProcessorType(const QString& processorName)
{
    return QStringLiteral("CPU - ") + processorName;
}

// ---------------------------------------------------------------------------------------------------------
// Set-up

int CurveOptimizerAutomatic::initialize(const OptimizerConfig& config)
{
    m_pStore->setup(config.processorType, config.folder, config.appVersion, config.scrambled);

    m_iDuration = config.duration;
    m_iMaxOffset = config.maxOffset;
    m_iConfigDuration = config.duration;
    m_iConfigMaxOffset = config.maxOffset;
    m_bSmtEnabled = config.smtEnabled;
    m_listCoreMask = config.coreMask;
    m_iHwCoresPerDie = config.hwCoresPerDie;
    m_iCoresPerDie = config.coresPerDie;
    m_iNoOfDies = config.dieCount;
    m_iNoOfActiveCores = config.activeCoreCount;
    m_iTotalNoOfCores = config.coreSlotCount;
    m_iModeComponentId = config.modeComponentId;
    m_iMethodNone = config.methodIds[0];
    m_iMethodAllCores = config.methodIds[1];
    m_iMethodPerDie = config.methodIds[2];
    m_iMethodPerCore = config.methodIds[3];
    m_iCurrentMethod = m_iMethodNone;

    // The three method ids must differ because records are found by id: with two equal ids,
    // findRecord would return the first record for both methods.
    const bool valid = config.activeCoreCount != 0 && config.coreSlotCount != 0 && config.maxOffset != 0
        && config.duration != 0 && config.coresPerDie != 0 && m_iMethodAllCores != m_iMethodPerDie
        && m_iMethodAllCores != m_iMethodPerCore && m_iMethodPerDie != m_iMethodPerCore;

    int result = 0;
    if (!valid) {
        result = 2;
        // With no records isMethod is false for every id, so the start, continue and resume calls
        // refuse to work.
        m_listStateRecords.clear();
        m_listWorkingOffsets.clear();
    } else if (buildState() != 0) {
        result = 3;
    } else {
        result = restoreProgress();
    }

    // UniqueConnection keeps a second initialize from connecting the handlers twice, which would
    // process each Stress result two times.
    connect(&m_processAllThreads, &QProcess::finished, this,
        &CurveOptimizerAutomatic::handleStressTestAllThreadsFinished, Qt::UniqueConnection);
    connect(&m_processPerThread, &QProcess::finished, this,
        &CurveOptimizerAutomatic::handleStressTestPerThreadFinished, Qt::UniqueConnection);

    if (valid) {
        int mode = m_pStore->readMode();
        if (mode == m_iMethodNone && m_pStore->isModeStored()) {
            // The main file had to be rebuilt (it no longer read back, say) while the backup still records
            // the run: the backup's records and position are the run's.
            m_pStore->restoreFromBackup();
            loadStoredValues();
            restoreProgress();
            mode = m_pStore->readMode();
        }
        if (isMethod(mode)) {
            m_iCurrentMethod = mode;
            // Zeroing both limits makes ensureRunLimits take the ones stored with the interrupted
            // run. The configuration values set above would otherwise count as present and be used
            // instead.
            m_iMaxOffset = 0;
            m_iDuration = 0;
            ensureRunLimits(mode);
            result = 1;
        }
    }

    if (!StressRunner::isStressAvailable()) {
        log(QStringLiteral("Stress test not available - Automatic mode cannot be initialized"));
        result = 4;
    }
    return result;
}

// Lays out default records for the three methods first, then fills them from the store. If the
// file is not valid or a record cannot be read, the records in memory are written out as the new
// file. Returns 0, or 3 when that write fails.
int CurveOptimizerAutomatic::buildState()
{
    m_listStateRecords.clear();
    m_listWorkingOffsets.clear();

    QList<StateValueEntry> dies;
    for (int i = 0; i < m_iNoOfDies; ++i)
        dies.append({ QStringLiteral("CCD ") + QString::number(i), i, 0 });
    QList<StateValueEntry> cores;
    for (int i = 0; i < m_iTotalNoOfCores; ++i)
        cores.append({ QStringLiteral("Core ") + QString::number(i), i, 0 });

    // All Cores keeps its iteration count twice, as stores written before have it; both stay equal.
    m_listStateRecords = {
        makeRecord(m_iMethodAllCores, QStringLiteral("AllCores"),
            { { QStringLiteral("AllCoresOffset"), 0, 0 } }, m_iMaxOffset,
            { integerProperty(kCurrentIteration), booleanProperty(kDerived),
                integerProperty(kCurrentIteration), integerProperty(kMaxOffset),
                integerProperty(kDuration) }),
        makeRecord(m_iMethodPerDie, QStringLiteral("PerDie"), dies, m_iMaxOffset,
            { integerProperty(kCurrentIteration), booleanProperty(kDerived), integerProperty(kMaxOffset),
                integerProperty(kDuration), integerProperty(kPhysicalDie), integerProperty(kLogicalDie) }),
        makeRecord(m_iMethodPerCore, QStringLiteral("PerCore"), cores, m_iMaxOffset,
            { integerProperty(kCurrentIteration), booleanProperty(kDerived), integerProperty(kMaxOffset),
                integerProperty(kDuration), integerProperty(kPhysicalCore), integerProperty(kLogicalCore) }),
    };
    // Working offsets are created in the same order as the records, and loadStoredValues pairs the
    // two lists by index.
    for (const OptimizerStateRecord& record : std::as_const(m_listStateRecords))
        m_listWorkingOffsets.append({ record.id, false, record.curveValues });

    if (!(m_pStore->isFileValid() && loadStoredValues())) {
        if (!m_pStore->writeFile(m_listStateRecords, m_iMethodNone))
            return 3;
    }
    if (m_iMaxOffset != 0)
        m_iIterations = iterationsFor(m_iMaxOffset);
    return 0;
}

// Stops at the first record that cannot be read and returns false, leaving the records before it
// already loaded. A working offset with no stored counterpart becomes 0 rather than keeping its
// previous value.
bool CurveOptimizerAutomatic::loadStoredValues()
{
    if (m_listStateRecords.isEmpty())
        return false;
    for (qsizetype i = 0; i < m_listStateRecords.size(); ++i) {
        OptimizerStateRecord& record = m_listStateRecords[i];
        if (!m_pStore->readData(record))
            return false;
        if (i >= m_listWorkingOffsets.size())
            continue;
        WorkingOffsets& working = m_listWorkingOffsets[i];
        working.derived = getMethodDerived(record.id);
        for (qsizetype j = 0; j < working.values.size(); ++j)
            working.values[j].value = j < record.curveValues.size() ? record.curveValues[j].value : 0;
    }
    return true;
}

// Refreshes the working offsets of one method from the store, so the record must be saved before
// this call. completeRun and finishCompletedRun use it so that listeners of the completed signal
// see the final offsets.
void CurveOptimizerAutomatic::reloadWorkingOffsets(const int& method)
{
    const int i = indexOfWorkingOffsets(method);
    if (i >= m_listStateRecords.size() || i >= m_listWorkingOffsets.size())
        return;
    OptimizerStateRecord& record = m_listStateRecords[i];
    if (!m_pStore->readData(record))
        return;
    WorkingOffsets& working = m_listWorkingOffsets[i];
    int count = 0;
    if (method == m_iMethodAllCores)
        count = 1;
    else if (method == m_iMethodPerDie)
        count = m_iNoOfDies;
    else if (method == m_iMethodPerCore)
        count = m_iTotalNoOfCores;
    for (int j = 0; j < count && j < working.values.size(); ++j)
        working.values[j].value = j < record.curveValues.size() ? record.curveValues[j].value : 0;
    if (method != 0)
        working.derived = getMethodDerived(method);
}

// Copies the position of the search from the records into the members that the steps work with.
// The physical index is a slot in the full layout, while the logical index counts the moves from
// one selected target to the next.
int CurveOptimizerAutomatic::restoreProgress()
{
    m_iAllCoresIteration = intProperty(m_iMethodAllCores, kCurrentIteration);
    m_iPhysicalDieIndex = intProperty(m_iMethodPerDie, kPhysicalDie);
    m_iLogicalDieIndex = intProperty(m_iMethodPerDie, kLogicalDie);
    m_iPerDieIteration = intProperty(m_iMethodPerDie, kCurrentIteration);
    m_iPhysicalCoreIndex = intProperty(m_iMethodPerCore, kPhysicalCore);
    m_iLogicalCoreIndex = intProperty(m_iMethodPerCore, kLogicalCore);
    m_iPerCoreIteration = intProperty(m_iMethodPerCore, kCurrentIteration);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Records

bool CurveOptimizerAutomatic::isMethod(int method) const
{
    return !m_listStateRecords.isEmpty()
        && (method == m_iMethodAllCores || method == m_iMethodPerDie || method == m_iMethodPerCore);
}

// An unknown id gives 0, the index of the All Cores record, and not an error. Use findRecord where
// absence has to be noticed.
int CurveOptimizerAutomatic::indexOfMethod(const int& method) const
{
    for (qsizetype i = 0; i < m_listStateRecords.size(); ++i) {
        if (m_listStateRecords[i].id == method)
            return int(i);
    }
    return 0;
}

int CurveOptimizerAutomatic::indexOfWorkingOffsets(const int& method) const
{
    for (qsizetype i = 0; i < m_listWorkingOffsets.size(); ++i) {
        if (m_listWorkingOffsets[i].methodId == method)
            return int(i);
    }
    return 0;
}

// The pointer leads into m_listStateRecords, so it must not be kept across buildState or
// initialize, which replace or clear the list.
OptimizerStateRecord* CurveOptimizerAutomatic::findRecord(int method)
{
    for (OptimizerStateRecord& record : m_listStateRecords) {
        if (record.id == method)
            return &record;
    }
    return nullptr;
}

const OptimizerStateRecord* CurveOptimizerAutomatic::findRecord(int method) const
{
    for (const OptimizerStateRecord& record : m_listStateRecords) {
        if (record.id == method)
            return &record;
    }
    return nullptr;
}

// Returns 0 for a missing record or property, so 0 cannot be told from "not stored". Where a name
// occurs twice the last entry counts.
int CurveOptimizerAutomatic::intProperty(int method, const QString& key) const
{
    const OptimizerStateRecord* record = findRecord(method);
    if (!record)
        return 0;
    int value = 0;
    for (const StatePropertyEntry& entry : record->otherProperties) {
        if (entry.name == key)
            value = entry.value.toInt();
    }
    return value;
}

// Writes every entry of that name, without stopping at the first. This is what keeps the two
// iteration counts of All Cores equal. Only memory changes; the caller has to save the record.
void CurveOptimizerAutomatic::setProperty(int method, const QString& key, const QVariant& value)
{
    OptimizerStateRecord* record = findRecord(method);
    if (!record)
        return;
    for (StatePropertyEntry& entry : record->otherProperties) {
        if (entry.name == key)
            entry.value = value;
    }
}

int CurveOptimizerAutomatic::binaryValue(int method, int position) const
{
    const OptimizerStateRecord* record = findRecord(method);
    if (!record || position >= record->binaryIterationValues.size())
        return 0;
    return record->binaryIterationValues[position].value;
}

void CurveOptimizerAutomatic::setBinaryValue(int method, int position, int value)
{
    OptimizerStateRecord* record = findRecord(method);
    if (record && position < record->binaryIterationValues.size())
        record->binaryIterationValues[position].value = value;
}

// A position out of range reads as 0. The final check depends on this: its target index equals the
// number of targets, one past the last entry, and so it never looks like a target with a found
// value.
int CurveOptimizerAutomatic::curveValue(int method, int position) const
{
    const OptimizerStateRecord* record = findRecord(method);
    if (!record || position < 0 || position >= record->curveValues.size())
        return 0;
    return record->curveValues[position].value;
}

void CurveOptimizerAutomatic::setCurveValue(int method, int position, int value)
{
    OptimizerStateRecord* record = findRecord(method);
    if (record && position >= 0 && position < record->curveValues.size())
        record->curveValues[position].value = value;
}

bool CurveOptimizerAutomatic::getMethodDerived(const int& method) const
{
    const OptimizerStateRecord* record = findRecord(method);
    if (!record)
        return false;
    bool value = false;
    for (const StatePropertyEntry& entry : record->otherProperties) {
        if (entry.name == kDerived)
            value = entry.value.toBool();
    }
    return value;
}

void CurveOptimizerAutomatic::setMethodDerived(const int& method, const bool& value)
{
    setProperty(method, kDerived, QVariant(value));
}

int CurveOptimizerAutomatic::getOptimizationDuration(const int& method) const
{
    return intProperty(method, kDuration);
}

// Also changes the duration of the current run. Storing 0 at the end of a run therefore clears
// m_iDuration, and ensureRunLimits has to fill it again before the next one.
void CurveOptimizerAutomatic::setOptimizationDuration(const int& method, const int& value)
{
    setProperty(method, kDuration, QVariant(value));
    m_iDuration = value;
}

int CurveOptimizerAutomatic::getOptimizationMaxOffset(const int& method) const
{
    return intProperty(method, kMaxOffset);
}

void CurveOptimizerAutomatic::setOptimizationMaxOffset(const int& method, const int& value)
{
    setProperty(method, kMaxOffset, QVariant(value));
    setMaxOffset(value);
}

// Writes into the record of m_iCurrentMethod, so it has no effect once that has been set back to
// none.
void CurveOptimizerAutomatic::setCurrentBinaryIteration(const int& value)
{
    setProperty(m_iCurrentMethod, kCurrentIteration, QVariant(value));
}

int CurveOptimizerAutomatic::getPrecisionPhysicalDieIndexApplied() const
{
    return intProperty(m_iMethodPerDie, kPhysicalDie);
}

void CurveOptimizerAutomatic::setPrecisionPhysicalDieIndexApplied(const int& value)
{
    setProperty(m_iMethodPerDie, kPhysicalDie, QVariant(value));
}

int CurveOptimizerAutomatic::getPrecisionLogicalDieIndexApplied() const
{
    return intProperty(m_iMethodPerDie, kLogicalDie);
}

void CurveOptimizerAutomatic::setPrecisionLogicalDieIndexApplied(const int& value)
{
    setProperty(m_iMethodPerDie, kLogicalDie, QVariant(value));
}

int CurveOptimizerAutomatic::getPrecisionPhysicalCoreIndexApplied() const
{
    return intProperty(m_iMethodPerCore, kPhysicalCore);
}

void CurveOptimizerAutomatic::setPrecisionPhysicalCoreIndexApplied(const int& value)
{
    setProperty(m_iMethodPerCore, kPhysicalCore, QVariant(value));
}

int CurveOptimizerAutomatic::getPrecisionLogicalCoreIndexApplied() const
{
    return intProperty(m_iMethodPerCore, kLogicalCore);
}

void CurveOptimizerAutomatic::setPrecisionLogicalCoreIndexApplied(const int& value)
{
    setProperty(m_iMethodPerCore, kLogicalCore, QVariant(value));
}

// The stored count and the member are reset together, because applyNextOffset increments the
// member and writes the result over the stored count.
void CurveOptimizerAutomatic::resetAllCoresBinaryIteration()
{
    setProperty(m_iMethodAllCores, kCurrentIteration, QVariant(0));
    m_iAllCoresIteration = 0;
}

void CurveOptimizerAutomatic::resetPerDieBinaryIteration()
{
    setProperty(m_iMethodPerDie, kCurrentIteration, QVariant(0));
    m_iPerDieIteration = 0;
}

void CurveOptimizerAutomatic::resetPerCoreBinaryIteration()
{
    setProperty(m_iMethodPerCore, kCurrentIteration, QVariant(0));
    m_iPerCoreIteration = 0;
}

// Returns a copy, so the caller can change it without touching the optimizer. An unknown method
// yields the first entry, All Cores.
WorkingOffsets CurveOptimizerAutomatic::getWorkingOffsets(const int& method) const
{
    if (m_listWorkingOffsets.isEmpty())
        return {};
    return m_listWorkingOffsets.at(indexOfWorkingOffsets(method));
}

// A method counts as partly done when it is not marked as derived and either its first offset is
// negative or, per die and per core, its position has left 0. The position covers the case where
// the first target found no offset or was not selected.
bool CurveOptimizerAutomatic::isMethodPartiallyOptimized(const int& method) const
{
    if (!isMethod(method) || getMethodDerived(method))
        return false;
    if (curveValue(method, 0) < 0)
        return true;
    if (method == m_iMethodPerDie)
        return getPrecisionPhysicalDieIndexApplied() != 0 || getPrecisionLogicalDieIndexApplied() != 0;
    if (method == m_iMethodPerCore)
        return getPrecisionPhysicalCoreIndexApplied() != 0 || getPrecisionLogicalCoreIndexApplied() != 0;
    return false;
}

bool CurveOptimizerAutomatic::isCoreSelected(const int& coreSlot) const
{
    return coreSlot >= 0 && coreSlot < m_listCoreMask.size() && m_listCoreMask[coreSlot];
}

// One selected core is enough to select its die. With 8 cores per die, die 1 covers the slots 8 to
// 15.
bool CurveOptimizerAutomatic::isDieSelected(const int& die) const
{
    for (int k = 0; k < m_iCoresPerDie; ++k) {
        if (isCoreSelected(die * m_iCoresPerDie + k))
            return true;
    }
    return false;
}

// Counts the selected slots before this one, which gives the core's place among the active cores.
// With the mask 1, 0, 1, 1, slot 3 has ordinal 2, and with two threads per core its threads are 4
// and 5.
int CurveOptimizerAutomatic::coreOrdinal(int coreSlot) const
{
    int ordinal = 0;
    for (int s = 0; s < coreSlot && s < m_listCoreMask.size(); ++s) {
        if (m_listCoreMask[s])
            ++ordinal;
    }
    return ordinal;
}

int CurveOptimizerAutomatic::targetIndex(int method) const
{
    if (method == m_iMethodPerDie)
        return m_iPhysicalDieIndex;
    if (method == m_iMethodPerCore)
        return m_iPhysicalCoreIndex;
    return 0;
}

int CurveOptimizerAutomatic::targetCount(int method) const
{
    if (method == m_iMethodPerDie)
        return m_iNoOfDies;
    if (method == m_iMethodPerCore)
        return m_iTotalNoOfCores;
    return 1;
}

// Keeps the member and the record in step, but does not save. advanceTarget relies on this so that
// the move reaches the store together with the first candidate. For All Cores nothing happens, as
// it has a single target.
void CurveOptimizerAutomatic::setTargetIndex(int method, int index)
{
    if (method == m_iMethodPerDie) {
        m_iPhysicalDieIndex = index;
        setPrecisionPhysicalDieIndexApplied(index);
    } else if (method == m_iMethodPerCore) {
        m_iPhysicalCoreIndex = index;
        setPrecisionPhysicalCoreIndexApplied(index);
    }
}

// Saves the record of m_iCurrentMethod, so that must be set before any change meant for the store.
// Where it is already cleared, the code writes the record directly through the store instead.
bool CurveOptimizerAutomatic::saveRecord()
{
    if (m_listStateRecords.isEmpty())
        return false;
    return m_pStore->writeData(m_listStateRecords.at(indexOfMethod(m_iCurrentMethod)));
}

void CurveOptimizerAutomatic::storeMode(const int& method)
{
    m_pStore->writeMode(method);
}

bool CurveOptimizerAutomatic::storeSystemInStockMode(const bool& value)
{
    return m_pStore->writeSystemInStockMode(value);
}

// A value of 0 clears the maximum but leaves the iteration count as it was, since the logarithm of
// 0 is not defined.
void CurveOptimizerAutomatic::setMaxOffset(const int& value)
{
    m_iMaxOffset = value;
    if (value != 0)
        m_iIterations = iterationsFor(value);
}

void CurveOptimizerAutomatic::setDuration(const int& value)
{
    m_iDuration = value;
}

// Fills only the limits that are missing: a value set for this run stays, then the stored one
// counts, then the configuration's. It has to run before computeTotalTime, which multiplies by the
// duration.
void CurveOptimizerAutomatic::ensureRunLimits(int method)
{
    // A run never searches with maximum 0 nor runs Stress for no time: a record that lost them (a store
    // rebuilt from nothing, say) falls back to the configuration's.
    if (m_iMaxOffset == 0) {
        const int stored = getOptimizationMaxOffset(method);
        setMaxOffset(stored != 0 ? stored : m_iConfigMaxOffset);
    }
    if (m_iDuration <= 0) {
        const int stored = getOptimizationDuration(method);
        m_iDuration = stored > 0 ? stored : m_iConfigDuration;
    }
}

int CurveOptimizerAutomatic::runDuration() const
{
    return m_iDuration > 0 ? m_iDuration : m_iConfigDuration;
}

// The keys are the names that makeRecord forms from its prefixes, so both places must change
// together. The maximum of the run changes only after the record was stored, and an unchanged
// value is not written again.
void CurveOptimizerAutomatic::setBinaryMaxValue(const int& method, const int& value)
{
    QString key;
    if (method == m_iMethodAllCores)
        key = QStringLiteral("AllCoresBinaryMaxValue");
    else if (method == m_iMethodPerDie)
        key = QStringLiteral("PerDieBinaryMaxValue");
    else if (method == m_iMethodPerCore)
        key = QStringLiteral("PerCoreBinaryMaxValue");
    OptimizerStateRecord* record = findRecord(method);
    if (key.isEmpty() || !record)
        return;
    for (StateValueEntry& entry : record->binaryIterationValues) {
        if (entry.name != key || entry.value == value)
            continue;
        entry.value = value;
        if (m_pStore->writeData(*record))
            setMaxOffset(value);
    }
}

// Changes memory only, so finishTarget can save the cleared bounds and the found value in one
// write. The maximum returns to the limit of the run and not to the last narrowed bound, which
// gives the next target the full range.
void CurveOptimizerAutomatic::clearBinaryBounds(int method)
{
    setBinaryValue(method, kMin, 0);
    setBinaryValue(method, kMid, 0);
    setBinaryValue(method, kMax, m_iMaxOffset);
}

void CurveOptimizerAutomatic::resetBinaryBounds()
{
    clearBinaryBounds(m_iCurrentMethod);
    saveRecord();
}

// Throws away the results and the search position of one method, so that its next run begins at
// the first target with the full range.
void CurveOptimizerAutomatic::resetDerivedValues(const int& method)
{
    const CurveOptimizerAutomaticIOHandler::Batch batch(*m_pStore);
    m_iThreadIndex = 0;
    // Has to come before the resets below, because resetBinaryBounds and saveRecord act on the
    // current method.
    m_iCurrentMethod = method;
    if (method == m_iMethodAllCores) {
        resetBinaryBounds();
        setCurveValue(method, 0, 0);
        resetAllCoresBinaryIteration();
        setMethodDerived(method, false);
        saveRecord();
    } else if (method == m_iMethodPerDie) {
        resetBinaryBounds();
        for (int d = 0; d < m_iNoOfDies; ++d)
            setCurveValue(method, d, 0);
        setMethodDerived(method, false);
        setPrecisionPhysicalDieIndexApplied(0);
        setPrecisionLogicalDieIndexApplied(0);
        resetPerDieBinaryIteration();
        m_bDiesFinalCheck = false;
        saveRecord();
        loadStoredValues();
        // The index setters above change only the record. This call brings the member indexes back
        // to 0 as well.
        restoreProgress();
    } else if (method == m_iMethodPerCore) {
        resetBinaryBounds();
        for (int s = 0; s < m_iTotalNoOfCores; ++s)
            setCurveValue(method, s, 0);
        setMethodDerived(method, false);
        setPrecisionPhysicalCoreIndexApplied(0);
        setPrecisionLogicalCoreIndexApplied(0);
        resetPerCoreBinaryIteration();
        m_bCoresFinalCheck = false;
        saveRecord();
        loadStoredValues();
        restoreProgress();
    }
}

// Restarts only the single-thread sweep of the current candidate. Bounds, offsets and target
// indexes stay as they are.
void CurveOptimizerAutomatic::resetProgress(const int& method)
{
    if (method == m_iMethodAllCores) {
        m_iThreadIndex = 0;
    } else if (method == m_iMethodPerDie) {
        m_iThreadStep = 0;
        m_iThreadIndex = 0;
        m_iDieCoresVerified = 0;
        m_iDieCoreCursor = m_iPhysicalDieIndex * m_iCoresPerDie;
    } else if (method == m_iMethodPerCore) {
        m_iThreadStep = 0;
        m_iThreadIndex = 0;
    }
}

void CurveOptimizerAutomatic::removeStore()
{
    m_pStore->removeFileIfExists();
    m_pStore->removeBackupIfExists();
}

// ---------------------------------------------------------------------------------------------------------
// Hardware and Stress

int CurveOptimizerAutomatic::resetHardwareOffsets()
{
    return m_pAccessor->setCurveOptimizer(
        m_iModeComponentId, CurveOptimizerOffsetRecord {}, WriteTargetImmediate);
}

int CurveOptimizerAutomatic::applyPerDieOffset(const int& die, const int& offset)
{
    return m_pAccessor->setCurveOptimizer(
        m_iMethodPerDie, CurveOptimizerOffsetRecord { 0, die, 0, offset }, WriteTargetImmediate);
}

int CurveOptimizerAutomatic::applyPerCoreOffset(const int& die, const int& core, const int& offset)
{
    return m_pAccessor->setCurveOptimizer(
        m_iMethodPerCore, CurveOptimizerOffsetRecord { 0, die, core, offset }, WriteTargetImmediate);
}

bool CurveOptimizerAutomatic::startStressTestAllThreads()
{
    return startStress(m_processAllThreads, -1);
}

bool CurveOptimizerAutomatic::startStressTestPerThread(const int& thread)
{
    return startStress(m_processPerThread, thread);
}

// A thread of -1 means all threads. Returns false only when the launch fails at once, and leaves
// ending the run to the caller. A failure that is reported later is handled by the callback, after
// this has already returned true.
bool CurveOptimizerAutomatic::startStress(QProcess& process, int thread)
{
    // Every change of state is on disk before the run that may crash the machine.
    m_pStore->flush();
    if (!m_launcher(&process, thread, runDuration(), kStressModeProcessor)) {
        resetHardwareOffsets();
        return false;
    }
    // The start is told later; a child that never runs ends the run as one that could not start does,
    // unless the run ended meanwhile.
    const int generation = m_iRunGeneration;
    StressRunner::whenStarted(&process, this, [this, generation, thread](bool started) {
        if (started || generation != m_iRunGeneration)
            return;
        log(QStringLiteral("Stress did not start on %1; the run ends as stopped")
                .arg(thread < 0 ? QStringLiteral("all threads") : QStringLiteral("thread %1").arg(thread)));
        resetHardwareOffsets();
        failRun();
    });
    return true;
}

// Starts the first test of a candidate or of the final check. Results of the single-thread sweep
// follow only if this run passes, because the step handlers start the first thread from its
// finished signal.
bool CurveOptimizerAutomatic::runAllThreads()
{
    const int method = m_iCurrentMethod;
    // Written before the launch, so the flush in startStress puts it on disk before the load
    // begins. If the machine crashes under Stress, the next start then treats the candidate as
    // failed and not as untested.
    if (m_bMarkStockOnStart) {
        m_bMarkStockOnStart = false;
        m_pStore->writeSystemInStockMode(true);
    }
    if (!startStressTestAllThreads()) {
        log(QStringLiteral("Stress could not be started; the run ends as stopped"));
        failRun();
        return false;
    }
    // Announced once per run and only after the launch succeeded. Later candidates find the flag
    // cleared and start without another signal.
    if (m_bAnnounceRun) {
        m_bAnnounceRun = false;
        emit signalAutomaticOptimizationStatus(method, true);
    }
    return true;
}

// On false the run has already been ended through failRun, so the caller must return without
// changing counters or reporting progress.
bool CurveOptimizerAutomatic::runThread(int thread)
{
    if (!startStressTestPerThread(thread)) {
        log(QStringLiteral("Stress could not be started on thread ") + QString::number(thread)
            + QStringLiteral("; the run ends as stopped"));
        failRun();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Binary search

bool CurveOptimizerAutomatic::computeNextBinaryMid()
{
    if (!isMethod(m_iCurrentMethod))
        return false;
    const int a = std::abs(binaryValue(m_iCurrentMethod, kMin));
    const int b = std::abs(binaryValue(m_iCurrentMethod, kMax));
    if (!(a <= b && b != 0))
        return false;
    // For the range 0 to 1 the integer division would give 0, which means "no candidate", so -1 is
    // set directly.
    setBinaryValue(m_iCurrentMethod, kMid, b >= 2 ? -((a + b) / 2) : -1);
    return true;
}

// Narrows the range past the candidate just judged. For -23 in the range -16 to -30, a pass moves
// the minimum to -24 and a failure moves the maximum to -22. A failure at -1 moves the maximum to
// 0, which ends the search with no offset.
void CurveOptimizerAutomatic::updateBinaryBounds(const bool& pass)
{
    if (!isMethod(m_iCurrentMethod))
        return;
    const int m = std::abs(binaryValue(m_iCurrentMethod, kMid));
    // A candidate outside the bounds has its result recorded already (the program stopped between the
    // result and the next candidate): judging it again would undo a pass.
    if (m == 0 || m < std::abs(binaryValue(m_iCurrentMethod, kMin))
        || m > std::abs(binaryValue(m_iCurrentMethod, kMax)))
        return;
    if (pass)
        setBinaryValue(m_iCurrentMethod, kMin, -(m + 1));
    else
        setBinaryValue(m_iCurrentMethod, kMax, std::min(0, 1 - m));
    saveRecord();
}

// Sends one candidate to the hardware for the current target. Per core, the slot is split into die
// and core: with 8 hardware cores per die, slot 11 is core 3 of die 1. m_iHwCoresPerDie must not
// be 0, which applyCandidateOffset checks before the search of a core starts.
CurveOptimizerAutomatic::Candidate CurveOptimizerAutomatic::writeCandidate(int method, int mid)
{
    int status = 0;
    if (method == m_iMethodAllCores) {
        status = m_pAccessor->setCurveOptimizer(
            m_iMethodAllCores, CurveOptimizerOffsetRecord { 0, 0, 0, mid }, WriteTargetImmediate);
    } else if (method == m_iMethodPerDie) {
        status = applyPerDieOffset(m_iPhysicalDieIndex, mid);
    } else if (method == m_iMethodPerCore) {
        status = applyPerCoreOffset(
            m_iPhysicalCoreIndex / m_iHwCoresPerDie, m_iPhysicalCoreIndex % m_iHwCoresPerDie, mid);
    }
    if (status != 0) {
        // Stress would judge the processor without the candidate and pass it.
        log(QStringLiteral("candidate %1 could not be written (status %2)").arg(mid).arg(status));
        return Candidate::Failed;
    }
    return Candidate::Applied;
}

// Prepares the first candidate of a target: moves to the next selected die or core at or after the
// current index, computes the middle of the stored bounds, saves all of it and then writes the
// hardware. Because the bounds are used as stored, a continued search goes on where it was.
// SearchDone means that no selected target or no range is left.
CurveOptimizerAutomatic::Candidate CurveOptimizerAutomatic::applyCandidateOffset(int method)
{
    m_iCurrentMethod = method;
    if (!isMethod(method))
        return Candidate::SearchDone;
    if (method == m_iMethodPerDie) {
        int d = m_iPhysicalDieIndex;
        while (d < m_iNoOfDies && !isDieSelected(d))
            ++d;
        // Stored even when no selected die was found. The index then equals the number of dies,
        // which beginTarget takes as the sign to enter the final check.
        setTargetIndex(method, d);
        if (d >= m_iNoOfDies)
            return Candidate::SearchDone;
        resetDieCounters();
    } else if (method == m_iMethodPerCore) {
        m_bCoresFinalCheck = false;
        if (m_iHwCoresPerDie <= 0)
            return Candidate::Failed;
        int s = m_iPhysicalCoreIndex;
        while (s < m_iTotalNoOfCores && !isCoreSelected(s))
            ++s;
        setTargetIndex(method, s);
        if (s >= m_iTotalNoOfCores)
            return Candidate::SearchDone;
    }
    if (!computeNextBinaryMid())
        return Candidate::SearchDone;
    storeMode(method);
    // The target, its first candidate and the bounds go to the store in one write: a restart in between
    // must not find the target moved to without its candidate.
    saveRecord();
    resetHardwareOffsets();
    const Candidate candidate = writeCandidate(method, binaryValue(method, kMid));
    if (candidate != Candidate::Applied)
        return candidate;
    computeTotalTime(method);
    emitProgress(method, true);
    return Candidate::Applied;
}

// Moves the same target to its next candidate. The caller must have recorded the last result with
// updateBinaryBounds, since otherwise the same middle would come out again.
CurveOptimizerAutomatic::Candidate CurveOptimizerAutomatic::applyNextOffset()
{
    const int method = m_iCurrentMethod;
    if (!computeNextBinaryMid())
        return Candidate::SearchDone;
    int* iteration = method == m_iMethodAllCores ? &m_iAllCoresIteration
        : method == m_iMethodPerDie              ? &m_iPerDieIteration
                                                 : &m_iPerCoreIteration;
    *iteration += 1;
    setCurrentBinaryIteration(*iteration);
    // Saved before the hardware is touched, so that after a crash the store names the candidate
    // that caused it.
    saveRecord();
    const Candidate candidate = writeCandidate(method, binaryValue(method, kMid));
    if (candidate == Candidate::Applied)
        emitProgress(method, true);
    return candidate;
}

// Writes the found offsets of all selected targets together, since until now each was tested with
// only its own offset applied. Returns false on the first failed write, and for All Cores, which
// has no final check.
bool CurveOptimizerAutomatic::verifyAppliedOffsets(int method)
{
    if (!isMethod(method) || method == m_iMethodAllCores)
        return false;
    resetHardwareOffsets();
    if (method == m_iMethodPerDie) {
        for (int d = 0; d < m_iNoOfDies; ++d) {
            if (isDieSelected(d) && applyPerDieOffset(d, curveValue(method, d)) != 0)
                return false;
        }
    } else {
        if (m_iHwCoresPerDie <= 0)
            return false;
        for (int s = 0; s < m_iTotalNoOfCores; ++s) {
            if (isCoreSelected(s)
                && applyPerCoreOffset(s / m_iHwCoresPerDie, s % m_iHwCoresPerDie, curveValue(method, s)) != 0)
                return false;
        }
    }
    // The check's single-thread sweep starts from the first thread.
    m_iThreadIndex = 0;
    emitProgress(method, true);
    return true;
}

// Moves each selected core's offset one step toward 0, for example from -5 to -4. An offset of -1
// stays, because the condition requires the result to be negative. Returns false when nothing
// moved, or when the record or its backup could not be written.
bool CurveOptimizerAutomatic::incrementCoreOffsets()
{
    bool relaxed = false;
    for (int s = 0; s < m_iTotalNoOfCores; ++s) {
        const int v = curveValue(m_iMethodPerCore, s);
        if (isCoreSelected(s) && v + 1 < 0) {
            setCurveValue(m_iMethodPerCore, s, v + 1);
            relaxed = true;
        }
    }
    OptimizerStateRecord* record = findRecord(m_iMethodPerCore);
    return relaxed && record && m_pStore->writeData(*record) && m_pStore->createBackup();
}

// Works like incrementCoreOffsets but looks only at the values and not at the selection. With
// offsets of -3 and -1 the result is -2 and -1, and one more call gives -1 and -1; after that it
// returns false.
bool CurveOptimizerAutomatic::incrementDieOffsets()
{
    bool relaxed = false;
    for (int d = 0; d < m_iNoOfDies; ++d) {
        const int v = curveValue(m_iMethodPerDie, d);
        if (v + 1 < 0) {
            setCurveValue(m_iMethodPerDie, d, v + 1);
            relaxed = true;
        }
    }
    OptimizerStateRecord* record = findRecord(m_iMethodPerDie);
    return relaxed && record && m_pStore->writeData(*record) && m_pStore->createBackup();
}

bool CurveOptimizerAutomatic::relaxFoundOffsets(int method)
{
    return method == m_iMethodPerDie ? incrementDieOffsets() : incrementCoreOffsets();
}

// Returns false when the run ended during the wait. The caller must then return at once, because
// endRun has already reset the hardware and stored the final state.
bool CurveOptimizerAutomatic::waitAfterBackup()
{
    // Nothing waits unwritten: the events handled meanwhile may end the program.
    m_pStore->flush();
    const int generation = m_iRunGeneration;
    m_wait(kBackupWaitMs);
    return generation == m_iRunGeneration;
}

void CurveOptimizerAutomatic::skipUnselectedDieCores()
{
    while (m_iDieCoreCursor < m_iDieCoreEnd && !isCoreSelected(m_iDieCoreCursor))
        ++m_iDieCoreCursor;
}

// Points the sweep at the first selected core of the current die. With 8 cores per die, die 1 runs
// from slot 8 up to but not including 16.
void CurveOptimizerAutomatic::resetDieCounters()
{
    m_iThreadStep = 0;
    m_iDieCoresVerified = 0;
    m_iDieCoreCursor = m_iPhysicalDieIndex * m_iCoresPerDie;
    m_iDieCoreEnd = (m_iPhysicalDieIndex + 1) * m_iCoresPerDie;
    skipUnselectedDieCores();
}

// ---------------------------------------------------------------------------------------------------------
// Steps

void CurveOptimizerAutomatic::handleStressTestAllThreadsFinished(int, QProcess::ExitStatus)
{
    dispatchResult(m_processAllThreads);
}

void CurveOptimizerAutomatic::handleStressTestPerThreadFinished(int, QProcess::ExitStatus)
{
    dispatchResult(m_processPerThread);
}

// Common entry for both processes. When no run exists, as after endRun has cleared the current
// method, the result is dropped.
void CurveOptimizerAutomatic::dispatchResult(const QProcess& process)
{
    // The store writes of this step reach the disk as one.
    const CurveOptimizerAutomaticIOHandler::Batch batch(*m_pStore);
    // A crash of Stress may leave any exit code behind; only a normal exit with 0 is a pass.
    const bool pass = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!isMethod(m_iCurrentMethod))
        return;
    if (m_iCurrentMethod == m_iMethodAllCores)
        processAllCoresStep(pass);
    else if (m_iCurrentMethod == m_iMethodPerDie)
        processPrecisionDieOptimization(pass);
    else
        processPrecisionCoreOptimization(pass);
}

// Takes one Stress result for All Cores. A pass starts the next single thread until all have run;
// a failure, or the pass of the last thread, decides the candidate.
void CurveOptimizerAutomatic::processAllCoresStep(const bool& pass)
{
    const int method = m_iMethodAllCores;
    // With 8 active cores and two threads each this is 16. The index is raised after a launch, so
    // the value 16 means that thread 15 has been started and the result at hand is its own.
    const int limit = m_iNoOfActiveCores * threadsPerCore();
    if (pass && m_iThreadIndex < limit) {
        if (runThread(m_iThreadIndex)) {
            // Reported before the index is raised, because the thread just started is not finished
            // and must not count as elapsed time.
            emitProgress(method, false);
            ++m_iThreadIndex;
        }
        return;
    }
    resetHardwareOffsets();
    updateBinaryBounds(pass);
    // Only a sweep that got as far as the last thread is backed up and waited for. A candidate
    // that fails earlier goes straight on to the next one.
    if (m_iThreadIndex == limit) {
        m_pStore->createBackup();
        if (!waitAfterBackup())
            return;
    }
    m_iThreadIndex = 0;
    switch (applyNextOffset()) {
    case Candidate::Applied:
        runAllThreads();
        return;
    case Candidate::Failed:
        failRun();
        return;
    case Candidate::SearchDone:
        break;
    }
    emit signalAutomaticOptimizationEstimatedTime(0);
    emit signalAutomaticOptimizationPercentageCompleted(100);
    // The bounds have met: the last candidate passed, or the maximum is the deepest that did.
    setCurveValue(method, 0, std::min(0, pass ? binaryValue(method, kMid) : binaryValue(method, kMax)));
    // Saves the cleared bounds together with the found offset set just above.
    resetBinaryBounds();
    completeRun(method);
}

// Takes one Stress result for the current die. After the all-threads run, the selected cores of
// the die are tested one thread at a time. An index past the last die means that the result
// belongs to the final check.
void CurveOptimizerAutomatic::processPrecisionDieOptimization(const bool& pass)
{
    const int method = m_iMethodPerDie;
    const int d = m_iPhysicalDieIndex;
    if (d >= m_iNoOfDies) {
        m_bDiesFinalCheck = true;
        processFinalCheck(method, pass);
        return;
    }
    m_iDieCoreEnd = (d + 1) * m_iCoresPerDie;
    if (pass && m_iDieCoreCursor < m_iDieCoreEnd) {
        const int ordinal = coreOrdinal(m_iDieCoreCursor);
        // With two threads per core, m_iThreadStep tells which one is next. A core with ordinal 3
        // runs thread 6 at step 0 and thread 7 at step 1, and only then does the cursor move on.
        // Without SMT each core takes one run and the step stays 0.
        if (!m_bSmtEnabled || m_iThreadStep == 0) {
            if (!runThread(m_bSmtEnabled ? ordinal * 2 : ordinal))
                return;
            emitProgress(method, false);
            if (m_bSmtEnabled) {
                m_iThreadStep = 1;
                return;
            }
        } else if (m_iThreadStep == 1) {
            if (!runThread(ordinal * 2 + 1))
                return;
            emitProgress(method, false);
            m_iThreadStep = 0;
        } else {
            return;
        }
        // The cursor moves when the core's last thread has been started. The result of the die's
        // last thread therefore arrives with the cursor at the end and decides the candidate
        // below.
        ++m_iDieCoreCursor;
        ++m_iDieCoresVerified;
        skipUnselectedDieCores();
        return;
    }
    resetHardwareOffsets();
    updateBinaryBounds(pass);
    if (m_iDieCoreCursor >= m_iDieCoreEnd) {
        m_pStore->createBackup();
        if (!waitAfterBackup())
            return;
    }
    switch (applyNextOffset()) {
    case Candidate::Applied:
        // The new candidate has to pass the whole sweep of the die again, so the cursor returns to
        // the first selected core.
        resetDieCounters();
        runAllThreads();
        return;
    case Candidate::Failed:
        failRun();
        return;
    case Candidate::SearchDone:
        finishTarget(method, pass);
        return;
    }
}

// Takes one Stress result for the current core. The candidate has to pass the all-threads run and
// then each thread of this core alone before it counts as passed.
void CurveOptimizerAutomatic::processPrecisionCoreOptimization(const bool& pass)
{
    const int method = m_iMethodPerCore;
    const int s = m_iPhysicalCoreIndex;
    if (s >= m_iTotalNoOfCores) {
        m_bCoresFinalCheck = true;
        processFinalCheck(method, pass);
        return;
    }
    const int k = threadsPerCore();
    if (pass && m_iThreadStep < k) {
        // Stress numbers the threads over the active cores only, hence the ordinal and not the
        // slot. With two threads per core, ordinal 5 gives the threads 10 and 11.
        if (runThread(coreOrdinal(s) * k + m_iThreadStep)) {
            emitProgress(method, false);
            ++m_iThreadStep;
        }
        return;
    }
    resetHardwareOffsets();
    updateBinaryBounds(pass);
    if (m_iThreadStep == k) {
        m_pStore->createBackup();
        if (!waitAfterBackup())
            return;
    }
    switch (applyNextOffset()) {
    case Candidate::Applied:
        m_iThreadStep = 0;
        runAllThreads();
        return;
    case Candidate::Failed:
        failRun();
        return;
    case Candidate::SearchDone:
        finishTarget(method, pass);
        return;
    }
}

// Stores the result of a finished search and moves on to the next target. If the last candidate
// passed it is the result; otherwise the maximum is, which a failure had moved one step above the
// failed value. For example, after -19 passed and -20 failed the maximum is -19.
void CurveOptimizerAutomatic::finishTarget(int method, const bool& lastPassed)
{
    const int index = targetIndex(method);
    const int found = lastPassed ? binaryValue(method, kMid) : binaryValue(method, kMax);
    setCurveValue(method, index, std::min(0, found));
    m_iThreadStep = 0;
    resetHardwareOffsets();
    if (method == m_iMethodPerDie)
        resetPerDieBinaryIteration();
    else
        resetPerCoreBinaryIteration();
    // Stored together with the found value: a mid of 0 tells a restart that this target is done.
    clearBinaryBounds(method);
    // The wait follows only a successful save and backup. If the save fails, the run still goes on
    // to the next target.
    if (saveRecord()) {
        m_pStore->createBackup();
        if (!waitAfterBackup())
            return;
    }
    advanceTarget(method);
}

// Repeats the all-threads run and the full single-thread sweep with all found offsets applied. One
// failure relaxes the offsets and begins the check again, so the run completes only after a sweep
// without any failure.
void CurveOptimizerAutomatic::processFinalCheck(int method, const bool& pass)
{
    const int limit = m_iNoOfActiveCores * threadsPerCore();
    if (pass) {
        if (m_iThreadIndex < limit) {
            if (runThread(m_iThreadIndex)) {
                emitProgress(method, false);
                ++m_iThreadIndex;
            }
            return;
        }
        // The index equals the limit here, which makes the elapsed time equal to the total, so
        // this reports 100 percent before the run completes.
        emitProgress(method, false);
        m_iThreadIndex = 0;
        completeRun(method);
        return;
    }
    resetHardwareOffsets();
    relaxAndCheckAgain(method);
}

// The relaxed offsets are stored before the wait and the new run, so a crash during the next check
// resumes from them and relaxes further. This keeps the repetition finite, as each round brings at
// least one offset closer to 0.
bool CurveOptimizerAutomatic::relaxAndCheckAgain(int method)
{
    m_iThreadIndex = 0;
    // One step toward 0 for every found offset, then the check again. When nothing is left to relax the
    // check would fail for ever: the run ends as interrupted instead.
    if (!relaxFoundOffsets(method)) {
        log(QStringLiteral("final check failed and no offset could be relaxed; the run ends as stopped"));
        endRun(method, false);
        return false;
    }
    if (!waitAfterBackup())
        return false;
    return startFinalCheckRun(method);
}

bool CurveOptimizerAutomatic::startFinalCheckRun(int method)
{
    if (!verifyAppliedOffsets(method)) {
        failRun();
        return false;
    }
    return runAllThreads();
}

// Marks the method as derived, stores its offsets and clears the run from the store. The record is
// saved before the mode is set to none: if the program stops in between, the next start finds a
// derived method with its mode still set and finishes the rest in finishCompletedRun.
void CurveOptimizerAutomatic::completeRun(int method)
{
    log(QStringLiteral("method %1 optimized").arg(method));
    resetHardwareOffsets();
    setMethodDerived(method, true);
    if (method == m_iMethodAllCores)
        resetAllCoresBinaryIteration();
    else if (method == m_iMethodPerDie)
        resetPerDieBinaryIteration();
    else
        resetPerCoreBinaryIteration();
    // Zeroed before the write: a completed method keeps no maximum or duration of its last run.
    setOptimizationMaxOffset(method, 0);
    setOptimizationDuration(method, 0);
    saveRecord();
    reloadWorkingOffsets(method);
    m_pStore->removeBackupFile();
    m_pStore->writeMode(m_iMethodNone);
    m_pStore->flush();
    emit signalAutomaticOptimizationCompleted(method);
    m_iCurrentMethod = m_iMethodNone;
    saveRecord();
}

// Ends a run that did not complete, whether it was stopped or failed. The bounds stay in the
// record, so continueOptimization can take up the search at the same candidate. For an id that is
// no method only the hardware, the mode and the backup are reset and the signal is sent.
void CurveOptimizerAutomatic::endRun(int method, bool killProcesses)
{
    const CurveOptimizerAutomaticIOHandler::Batch batch(*m_pStore);
    // Makes waitAfterBackup return false and pending start callbacks do nothing, so work begun for
    // this run cannot go on after it.
    ++m_iRunGeneration;
    m_bAnnounceRun = false;
    m_bMarkStockOnStart = false;
    // First of all, so that the finished signal of a killed process finds no run.
    m_iCurrentMethod = m_iMethodNone;
    OptimizerStateRecord* record = isMethod(method) ? findRecord(method) : nullptr;
    if (record) {
        // The candidate under test becomes the target's value. Between two targets (mid 0) the target's
        // found value stays; in the final check the index names no target.
        const int mid = binaryValue(method, kMid);
        int index = 0;
        if (method == m_iMethodPerDie)
            index = getPrecisionPhysicalDieIndexApplied();
        else if (method == m_iMethodPerCore)
            index = getPrecisionPhysicalCoreIndexApplied();
        if (mid != 0)
            setCurveValue(method, index, mid);
    }
    m_pStore->removeBackupFile();
    if (killProcesses) {
        killAndReap(m_processAllThreads);
        killAndReap(m_processPerThread);
    }
    resetHardwareOffsets();
    // Written through the record pointer, because saveRecord follows m_iCurrentMethod, which is
    // already cleared.
    if (record) {
        setMethodDerived(method, false);
        m_pStore->writeData(*record);
    }
    m_pStore->writeMode(m_iMethodNone);
    m_pStore->flush();
    emit signalAutomaticOptimizationStatus(method, false);
}

// ---------------------------------------------------------------------------------------------------------
// Starting, resuming, stopping

bool CurveOptimizerAutomatic::startOptimization(const int& method)
{
    const CurveOptimizerAutomaticIOHandler::Batch batch(*m_pStore);
    if (!isMethod(method))
        return false;
    m_iCurrentMethod = method;
    ensureRunLimits(method);
    switch (applyCandidateOffset(method)) {
    case Candidate::Applied:
        m_bAnnounceRun = true;
        return runAllThreads();
    case Candidate::Failed:
        failRun();
        return false;
    case Candidate::SearchDone:
        break;
    }
    // Nothing to search (a maximum of 0): the store must not claim a run that never started.
    m_iCurrentMethod = m_iMethodNone;
    m_pStore->writeMode(m_iMethodNone);
    return false;
}

// Takes up a run that was ended by endRun. Depending on the stored position it tests the stopped
// candidate again, moves to the next target or repeats the final check.
bool CurveOptimizerAutomatic::continueOptimization(const int& method)
{
    const CurveOptimizerAutomaticIOHandler::Batch batch(*m_pStore);
    if (!isMethod(method))
        return false;
    m_iCurrentMethod = method;
    storeMode(method);
    ensureRunLimits(method);
    if (method == m_iMethodAllCores) {
        m_iThreadIndex = 0;
        return startOptimization(method);
    }
    const int index = targetIndex(method);
    if (index >= targetCount(method)) {
        // Every target was searched; the final check is to be run (again).
        computeTotalTime(method);
        m_bAnnounceRun = true;
        // The offsets are checked as they are, without relaxing them first. This differs from
        // resumeFinalCheck, where the program itself was cut off and the check counts as failed.
        return startFinalCheckRun(method);
    }
    // No candidate but a negative offset means that this target was finished before the stop, so
    // searching it again would discard its result.
    if (binaryValue(method, kMid) == 0 && curveValue(method, index) < 0)
        return advanceTarget(method);
    if (curveValue(method, index) < 0) {
        // The stopped candidate is tested again; until then the target has no value.
        setCurveValue(method, index, 0);
        saveRecord();
    }
    return startOptimization(method);
}

void CurveOptimizerAutomatic::stopOptimization()
{
    log(QStringLiteral("stopped"));
    // Passed by value: endRun clears m_iCurrentMethod early, but still needs the method for the
    // record and the signal.
    endRun(m_iCurrentMethod, true);
}

// Decides after a program start how a run found in the store goes on. Returns true when the run is
// under way again, and false when there is none or it ended or completed here.
bool CurveOptimizerAutomatic::processCurveOptimizerOptimizationNextStep()
{
    const CurveOptimizerAutomaticIOHandler::Batch batch(*m_pStore);
    const int method = m_pStore->readMode();
    if (!isMethod(method)) {
        m_iCurrentMethod = m_iMethodNone;
        return false;
    }
    m_iCurrentMethod = method;
    // The derived flag is checked before anything else, because a finished method must not be
    // searched or relaxed again.
    if (getMethodDerived(method)) {
        finishCompletedRun(method);
        return false;
    }
    ensureRunLimits(method);
    const int index = targetIndex(method);
    const bool perTarget = method != m_iMethodAllCores;
    // No candidate in flight and the target has its value: its search is done.
    const bool targetDone = perTarget && binaryValue(method, kMid) == 0 && curveValue(method, index) < 0;
    if (!m_pStore->readSystemInStockMode()) {
        // The restart that brought the system to stock settings has happened; nothing was cut short. The
        // store says so once the run is under way, so a restart before that begins it again.
        m_bMarkStockOnStart = true;
        if (perTarget && index >= targetCount(method))
            return enterFinalCheck(method);
        if (targetDone)
            return advanceTarget(method);
        return beginTarget(method);
    }
    // The order of these checks matters: past the last target there is no candidate to judge, and
    // a candidate in flight has to be judged before its target can count as done or not begun.
    if (perTarget && index >= targetCount(method))
        return resumeFinalCheck(method);
    if (binaryValue(method, kMid) != 0)
        return resumeInterrupted(method);
    if (targetDone)
        return advanceTarget(method);
    // The search of the target had not begun.
    return beginTarget(method);
}

void CurveOptimizerAutomatic::finishCompletedRun(int method)
{
    // The run completed, but the program stopped before the store said so.
    reloadWorkingOffsets(method);
    // Needs m_iCurrentMethod to be set still, as it writes to the current method's record. For
    // that reason the method is cleared only further down and the record is then written through
    // findRecord.
    setCurrentBinaryIteration(0);
    setOptimizationMaxOffset(method, 0);
    setOptimizationDuration(method, 0);
    m_pStore->writeMode(m_iMethodNone);
    m_pStore->flush();
    emit signalAutomaticOptimizationCompleted(method);
    m_iCurrentMethod = m_iMethodNone;
    if (OptimizerStateRecord* record = findRecord(method))
        m_pStore->writeData(*record);
}

// Starts the search of the current target. It differs from startOptimization when there is nothing
// to search: with no target left it goes on to the final check, and otherwise it ends the run with
// a signal.
bool CurveOptimizerAutomatic::beginTarget(int method)
{
    switch (applyCandidateOffset(method)) {
    case Candidate::Applied:
        m_bAnnounceRun = true;
        return runAllThreads();
    case Candidate::Failed:
        failRun();
        return false;
    case Candidate::SearchDone:
        break;
    }
    if (method != m_iMethodAllCores && targetIndex(method) >= targetCount(method))
        return enterFinalCheck(method);
    log(QStringLiteral("no candidate to search"));
    // No process has been started for this target, so there is nothing to kill.
    endRun(method, false);
    return false;
}

// Moves to the next selected target, or to the final check when there is none. With the mask 1, 0,
// 1 the physical index goes from 0 to 2 while the logical index goes from 0 to 1.
bool CurveOptimizerAutomatic::advanceTarget(int method)
{
    int next = targetIndex(method) + 1;
    const int count = targetCount(method);
    while (next < count && !(method == m_iMethodPerDie ? isDieSelected(next) : isCoreSelected(next)))
        ++next;
    if (next >= count)
        return enterFinalCheck(method);
    setTargetIndex(method, next);
    if (method == m_iMethodPerDie) {
        ++m_iLogicalDieIndex;
        setPrecisionLogicalDieIndexApplied(m_iLogicalDieIndex);
    } else {
        ++m_iLogicalCoreIndex;
        setPrecisionLogicalCoreIndexApplied(m_iLogicalCoreIndex);
    }
    // Not written yet: the first candidate's write stores the move with it.
    return beginTarget(method);
}

bool CurveOptimizerAutomatic::enterFinalCheck(int method)
{
    if (method == m_iMethodPerDie)
        m_bDiesFinalCheck = true;
    else
        m_bCoresFinalCheck = true;
    // An index equal to the number of targets is the stored sign of the final check. It is saved
    // before Stress starts, so a restart finds it and goes to resumeFinalCheck.
    setTargetIndex(method, targetCount(method));
    computeTotalTime(method);
    if (!saveRecord()) {
        failRun();
        return false;
    }
    if (!waitAfterBackup())
        return false;
    m_bAnnounceRun = true;
    return startFinalCheckRun(method);
}

// Relaxes the offsets once before testing again, since the same set may have brought the machine
// down.
bool CurveOptimizerAutomatic::resumeFinalCheck(int method)
{
    // The program stopped during the final check: that counts as a failed check.
    if (method == m_iMethodPerDie)
        m_bDiesFinalCheck = true;
    else
        m_bCoresFinalCheck = true;
    computeTotalTime(method);
    m_bAnnounceRun = true;
    return relaxAndCheckAgain(method);
}

bool CurveOptimizerAutomatic::resumeInterrupted(int method)
{
    // The candidate in the store was under test when the program stopped: it counts as failed.
    m_bAnnounceRun = true;
    // With the sweep counters at their start, the step below takes the failure path without the
    // backup and wait that follow a complete sweep.
    m_iThreadIndex = 0;
    m_iThreadStep = 0;
    if (method == m_iMethodPerDie)
        resetDieCounters();
    computeTotalTime(method);
    if (method == m_iMethodAllCores)
        processAllCoresStep(false);
    else if (method == m_iMethodPerDie)
        processPrecisionDieOptimization(false);
    else
        processPrecisionCoreOptimization(false);
    // The step handlers return nothing. If the run ended or completed inside them, the current
    // method has been cleared and this gives false.
    return m_iCurrentMethod == method;
}

// ---------------------------------------------------------------------------------------------------------
// Progress

void CurveOptimizerAutomatic::computeTotalTime(int method)
{
    const int d = m_iDuration;
    const int c = m_iNoOfActiveCores;
    const int k = threadsPerCore();
    const int i = m_iIterations;
    if (method == m_iMethodAllCores)
        m_iTotalTime = (d * c * k + d) * (i + 1);
    else if (method == m_iMethodPerDie)
        m_iTotalTime = d * (c * k + 1) + d * (m_iCoresPerDie * k + 1) * m_iNoOfDies * (i + 1);
    else if (method == m_iMethodPerCore)
        m_iTotalTime = d * (c * k + 1) + (k + 1) * d * c * (i + 1);
}

// Sends the remaining time and the percentage. newCandidate is true right after offsets were
// applied, when no test of them has finished, and false when a result has just come in, which adds
// one duration. Uses m_iTotalTime, so computeTotalTime must have run for this method.
void CurveOptimizerAutomatic::emitProgress(int method, const bool& newCandidate)
{
    const int d = m_iDuration;
    const int c = m_iNoOfActiveCores;
    const int k = threadsPerCore();
    const int i = m_iIterations;
    const int p = m_iCoresPerDie;
    const int t = m_iTotalTime;
    const int e = newCandidate ? 0 : d;

    int elapsed = 0;
    const bool finalCheck
        = (method == m_iMethodPerDie && (m_iPhysicalDieIndex >= m_iNoOfDies || m_bDiesFinalCheck))
        || (method == m_iMethodPerCore && (m_iPhysicalCoreIndex >= m_iTotalNoOfCores || m_bCoresFinalCheck));
    if (method == m_iMethodAllCores) {
        // For d = 10, c = 8, k = 2 and i = 5, the second candidate (n = 1) at thread index 3 has
        // 170 + 30 + 10 = 210 of 1020 seconds behind it. That leaves 810 seconds and shows 20
        // percent. Once n exceeds the planned candidates nothing is sent.
        const int n = m_iAllCoresIteration;
        if (n >= i + 1)
            return;
        // Each earlier candidate counts its all-threads run and its sweep.
        elapsed = n * (d * c * k + d) + d * m_iThreadIndex + e;
    } else if (finalCheck) {
        // Counted back from the end, because the searches before may have taken fewer candidates
        // than estimated. At the start of the check exactly one all-threads run and one full sweep
        // remain.
        elapsed = t - ((c * k + 1) * d - e - d * m_iThreadIndex);
    } else if (method == m_iMethodPerDie) {
        const int n = m_iPerDieIteration;
        if (n >= i + 1)
            return;
        const int sweep
            = m_bSmtEnabled ? 2 * m_iDieCoresVerified + 1 + m_iThreadStep : m_iDieCoresVerified + 1;
        // Uses the physical index, so skipped dies count as done. This matches the total, which is
        // computed over all dies, while the per-core total covers only active cores and therefore
        // goes with the logical index below.
        elapsed = m_iPhysicalDieIndex * d * (p * k + 1) * (i + 1) + (n > 0 ? ((p * k + 1) * n + 1) * d : 0)
            + (newCandidate ? 0 : sweep * d);
    } else if (method == m_iMethodPerCore) {
        const int n = m_iPerCoreIteration;
        if (n >= i + 1)
            return;
        // The cores searched before this one are done whole.
        elapsed = m_iLogicalCoreIndex * (i + 1) * d * (k + 1) + n * d * (k + 1)
            + (newCandidate ? 0 : (m_iThreadStep + 1) * d);
    } else {
        return;
    }
    // The estimate can fall short of the time really spent, so the remaining time is kept from
    // going below 0 and the percentage within 0 to 100. A total of 0 gives 0 percent instead of a
    // division by zero.
    const int remaining = std::max(0, t - elapsed);
    const int percent = t > 0 ? std::clamp(int(double(elapsed) / double(t) * 100.0), 0, 100) : 0;
    emit signalAutomaticOptimizationEstimatedTime(remaining);
    emit signalAutomaticOptimizationPercentageCompleted(percent);
}
