// The optimize/validate pop-up flow: which pop-up the action button opens, what each answer starts or
// stops, the automatic optimizer's reports, and the manual validation's stress runs.
#include "CpuCurveOptimizerModelHandler.h"

#include "LabelTable.h"
#include "SDKAccessor.h"
#include "StressRunner.h"
#include "TimeText.h"

namespace {

// Stress loads the processor only: the memory test says nothing about curve stability.
constexpr int kStressModeProcessor = 0;

// Only these three modes carry offsets; Off or another ID opens no automatic pop-up and counts as
// no search.
bool isScope(int modeId)
{
    return modeId == CpuCurveOptimizerModelHandler::kModeAllCores
        || modeId == CpuCurveOptimizerModelHandler::kModePerDie
        || modeId == CpuCurveOptimizerModelHandler::kModePerCore;
}

// A run passes only when Stress ended by itself with 0: a killed process may report 0 as well.
bool passed(const QProcess& process)
{
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

void CpuCurveOptimizerModelHandler::showPopUp(int id)
{
    if (m_model)
        m_model->showPopUp(findPopUpInfo(id));
}

// ---------------------------------------------------------------------------------------------------------
// Choosing the pop-up

void CpuCurveOptimizerModelHandler::handleCpuCurveOptimizerPopUpInfo()
{
    if (!m_model)
        return;
    const int mode = m_model->modeTuning();
    // The automatic branch needs an optimizer. Without one, even the automatic method falls
    // through to the manual check below.
    if (!m_model->usesManualLists() && m_c.optimizer) {
        // A stored 0 counts as "never set": the search may then go down to the hardware's minimum
        // offset, and the duration below falls back to the configured one in the same way.
        const int storedMax = m_c.optimizer->getOptimizationMaxOffset(mode);
        m_model->setIMaxOffsetCurrentValue(storedMax != 0 ? storedMax : m_iHardwareMinOffset);
        const int storedDuration = m_c.optimizer->getOptimizationDuration(mode);
        m_model->setIStressTestDurationCurrentValue(
            storedDuration != 0 ? storedDuration : stressTestDuration());
        // The limits above are loaded for whichever mode is chosen, but a mode without offsets has
        // nothing to optimize and opens no pop-up.
        if (!isScope(mode))
            return;
        const bool stock = m_model->getBIsSystemCurrentInStockMode();
        // A finished result wins over an interrupted run when both flags are set. Within each pair
        // the stock state decides, since a system away from stock settings must first be brought
        // back to them, which may take a restart.
        if (m_model->isModeOptimized(mode))
            showPopUp(stock ? CurveOptimizerPopUp::ExistStock : CurveOptimizerPopUp::ExistNotStock);
        else if (m_model->isModeInterrupted(mode))
            showPopUp(stock ? CurveOptimizerPopUp::IncompleteStock : CurveOptimizerPopUp::IncompleteNotStock);
        else
            showPopUp(stock ? CurveOptimizerPopUp::StartStock : CurveOptimizerPopUp::StartNotStock);
        return;
    }
    // Offsets that are all 0 leave nothing to validate, so the user gets the invalid value pop-up
    // instead of a run.
    if (m_model->hasNonZeroOffsets()) {
        m_model->setIStressTestDurationCurrentValue(stressTestDuration());
        showPopUp(CurveOptimizerPopUp::StartValidation);
    } else {
        showPopUp(CurveOptimizerPopUp::InvalidValue);
    }
}

void CpuCurveOptimizerModelHandler::updatePopUpInfoToStopAutomaticOptimization()
{
    if (m_model)
        showPopUp(m_model->usesManualLists() ? CurveOptimizerPopUp::StopValidation
                                             : CurveOptimizerPopUp::StopOptimization);
}

// ---------------------------------------------------------------------------------------------------------
// Answers

void CpuCurveOptimizerModelHandler::handleCpuCurveOptimizerPopUpAction()
{
    if (!m_model)
        return;
    const int popUp = m_model->shownPopUpId();
    const int button = m_model->iPopUpSelectedButtonIndex();
    // While a search is active its answers go to the automatic side even if the page has meanwhile
    // switched to the manual lists; otherwise a stop would never reach the optimizer.
    if (m_model->usesManualLists() && !m_bAutomaticRunActive)
        handleManualAnswer(popUp, button);
    else
        handleAutomaticAnswer(popUp, button);
}

void CpuCurveOptimizerModelHandler::handleManualAnswer(int popUp, int button)
{
    switch (popUp) {
    case CurveOptimizerPopUp::StartValidation:
        if (button == 0) {
            logUserAction(QStringLiteral("CO_POPUP_VALIDATION_START"));
            startStressTestAllThreads();
        }
        break;
    case CurveOptimizerPopUp::StopValidation:
        if (button != 0)
            break;
        // Set before the runs are let go, so that a late start report or finish handler returns
        // early instead of showing the failure pop-up for a run the user stopped.
        m_bStopRequested = true;
        logUserAction(QStringLiteral("CO_POPUP_VALIDATION_STOP"));
        // Let go, not waited for: a killed run's end may be heard much later on a busy machine, and a
        // validation started meanwhile must neither wait for it nor take it for its own.
        m_processAllThreads.letGo();
        m_processPerThread.letGo();
        // Comes after both runs are let go, so the offsets are changed back for a validation that
        // has already been given up.
        restorePreValidationOffsets();
        m_iPerThreadIndex = 0;
        m_iExpectedTotalSeconds = 0;
        if (m_c.controller)
            m_c.controller->setManualCurveOptimizerAppState(false);
        break;
    case CurveOptimizerPopUp::ValidationComplete:
    // Whichever button closes the result, the controller learns only here that the manual
    // validation is over; finishValidation does not tell it.
    case CurveOptimizerPopUp::StressTestFailed:
        logUserAction(QStringLiteral("CO_POPUP_VALIDATION_COMPLETE_OR_FAILURE"));
        if (m_c.controller)
            m_c.controller->setManualCurveOptimizerAppState(false);
        break;
    // Reached with the manual lists shown and no search active, so there is no run to stop: the
    // answer only clears the automatic state.
    case CurveOptimizerPopUp::StopOptimization:
    case CurveOptimizerPopUp::OptimizationComplete:
        logUserAction(QStringLiteral("CO_POPUP_VALIDATION_COMPLETE_OR_STOP"));
        if (m_c.controller)
            m_c.controller->setAutomaticCurveOptimizerAppState(false);
        m_bAutomaticRunActive = false;
        m_iRunningMode = kModeOff;
        break;
    default:
        break;
    }
}

bool CpuCurveOptimizerModelHandler::isModeOffered(int modeId) const
{
    return m_model && m_model->modeIds().contains(modeId);
}

void CpuCurveOptimizerModelHandler::setRunLimits(int modeId)
{
    // Always handed to the optimizer: a value equal to the stored one may still differ from what the
    // optimizer holds in memory from an earlier run.
    const int maxOffset = m_model->iMaxOffsetCurrentValue();
    // The store is written only when the value differs, while setMaxOffset below is called
    // regardless. The duration follows the same pattern.
    if (m_c.optimizer->getOptimizationMaxOffset(modeId) != maxOffset)
        m_c.optimizer->setOptimizationMaxOffset(modeId, maxOffset);
    m_c.optimizer->setMaxOffset(maxOffset);
    const int duration = m_model->iStressTestDurationCurrentValue();
    if (m_c.optimizer->getOptimizationDuration(modeId) != duration)
        m_c.optimizer->setOptimizationDuration(modeId, duration);
    m_c.optimizer->setDuration(duration);
    // Drops what an earlier run derived for the mode and sets the new bound. The answers that
    // continue an interrupted run therefore do not come through this method.
    m_c.optimizer->setBinaryMaxValue(modeId, maxOffset);
    m_c.optimizer->resetDerivedValues(modeId);
}

void CpuCurveOptimizerModelHandler::prepareAutomaticRun(int modeId)
{
    m_c.optimizer->storeMode(modeId);
    setRunLimits(modeId);
}

void CpuCurveOptimizerModelHandler::startAtStock(int modeId, const QString& telemetry)
{
    // The flag must be stored before the run starts. If that fails, nothing is started and no user
    // action is logged.
    if (!m_c.optimizer->storeSystemInStockMode(true))
        return;
    if (!telemetry.isEmpty())
        logUserAction(telemetry);
    m_c.optimizer->startOptimization(modeId);
}

void CpuCurveOptimizerModelHandler::restartForStock(const QString& telemetry)
{
    // False records that the system is not yet at stock settings. The caller has already stored
    // the mode, and that must survive the restart, because the restart ends the program. If the
    // flag cannot be stored there is no restart.
    if (!m_c.optimizer->storeSystemInStockMode(false))
        return;
    if (!telemetry.isEmpty())
        logUserAction(telemetry);
    m_c.restart();
}

bool CpuCurveOptimizerModelHandler::controllerWriteRetention()
{
    // A missing controller counts as a failed write, and the answers that start or continue a run
    // then do nothing.
    return m_c.controller && m_c.controller->writeCoRetention();
}

void CpuCurveOptimizerModelHandler::handleAutomaticAnswer(int popUp, int button)
{
    if (!m_c.controller || !m_c.optimizer)
        return;
    const int mode = m_model->modeTuning();
    const QString m = QString::number(mode);
    // Read before switchCurveOptimizerOff is called, so the choice between starting at once and
    // restarting rests on the state found when the user answered.
    const bool warmReset = m_model->isWarmResetNeeded();
    // Clears the found offsets of the mode before a fresh run over them.
    const auto forgetResult = [&] {
        // The offsets and the derived flag go together: with the flag left set, the next press of
        // the action button would offer a result that is no longer there.
        m_model->resetOffsetTuningValues(CpuCurveOptimizerModel::scopeOfMode(mode), true);
        m_model->setModeDerived(m_model->modeIndex(mode), false);
        m_model->refreshTuningView();
    };

    switch (popUp) {
    case CurveOptimizerPopUp::StartNotStock:
        if (button != 0 || !controllerWriteRetention() || !isModeOffered(mode))
            return;
        // Mode and limits are stored before the curve optimizer goes off, because the restart
        // branch ends the program and leaves no later chance to do it.
        prepareAutomaticRun(mode);
        switchCurveOptimizerOff();
        if (!warmReset)
            startAtStock(mode);
        else
            restartForStock({});
        return;
    case CurveOptimizerPopUp::StartStock:
        if (button != 0 || !controllerWriteRetention() || !isModeOffered(mode))
            return;
        prepareAutomaticRun(mode);
        startAtStock(mode);
        return;
    case CurveOptimizerPopUp::ExistNotStock:
    case CurveOptimizerPopUp::ExistStock:
        // The run starts over the mode's earlier result.
        if (button != 0 || !controllerWriteRetention())
            return;
        m_c.optimizer->storeMode(mode);
        if (!isModeOffered(mode))
            return;
        setRunLimits(mode);
        // Comes only after the retention is written and the mode is known to be offered, so an
        // answer that cannot start a run keeps the earlier result.
        forgetResult();
        if (popUp == CurveOptimizerPopUp::ExistStock) {
            startAtStock(mode, QStringLiteral("CO_POPUP_RESTART:") + m);
            return;
        }
        switchCurveOptimizerOff();
        if (warmReset)
            restartForStock(
                QStringLiteral("CO_POPUP_RESTART_NOT_IN_STOCK_MODE:") + m + QStringLiteral(":WarmReset"));
        else
            startAtStock(mode, QStringLiteral("CO_POPUP_RESTART_NOT_IN_STOCK_MODE:") + m);
        return;
    case CurveOptimizerPopUp::IncompleteNotStock:
        // Button 1 runs with the limits now on the page, written by prepareAutomaticRun; button 0
        // keeps the limits in the store. Other buttons change nothing.
        if (button == 1) {
            if (!controllerWriteRetention() || !isModeOffered(mode))
                return;
            prepareAutomaticRun(mode);
            switchCurveOptimizerOff();
            if (warmReset)
                restartForStock(
                    QStringLiteral("CO_POPUP_RESUME_NOT_IN_STOCK_MODE:") + m + QStringLiteral(":WarmReset"));
            else
                startAtStock(mode, QStringLiteral("CO_POPUP_RESUME_NOT_IN_STOCK_MODE:") + m);
        } else if (button == 0) {
            if (!controllerWriteRetention() || !isModeOffered(mode))
                return;
            m_c.optimizer->storeMode(mode);
            switchCurveOptimizerOff();
            // No limits are handed over on this path: the optimizer's memory ends with the
            // program, and the stored ones remain.
            if (warmReset) {
                restartForStock(QStringLiteral("CO_POPUP_RESUME_START_OPTION_CONTINUE:") + m
                    + QStringLiteral(":WarmReset"));
                return;
            }
            // Taken from the store and not from the page, so continuing keeps the limits saved for
            // the mode even if the user has changed the fields since.
            m_c.optimizer->setMaxOffset(m_c.optimizer->getOptimizationMaxOffset(mode));
            m_c.optimizer->setDuration(m_c.optimizer->getOptimizationDuration(mode));
            startAtStock(mode, QStringLiteral("CO_POPUP_RESUME_START_OPTION_CONTINUE:") + m);
        }
        return;
    case CurveOptimizerPopUp::IncompleteStock:
        if (button == 1) {
            if (!controllerWriteRetention() || !isModeOffered(mode))
                return;
            m_c.optimizer->storeMode(mode);
            setRunLimits(mode);
            startAtStock(mode, QStringLiteral("CO_POPUP_RESUME_START_OPTION_RESTART:") + m);
        } else if (button == 0) {
            if (!controllerWriteRetention() || !isModeOffered(mode))
                return;
            m_c.optimizer->storeMode(mode);
            // Written out here instead of calling startAtStock, because that would call
            // startOptimization, while this answer must end in continueOptimization. A failed
            // store leaves the progress untouched.
            if (!m_c.optimizer->storeSystemInStockMode(true))
                return;
            m_c.optimizer->resetProgress(mode);
            logUserAction(QStringLiteral("CO_POPUP_RESUME_START_OPTION_CONTINUE:") + m);
            // The page's values go only into the optimizer's memory; unlike setRunLimits, this
            // leaves the stored limits as they are.
            m_c.optimizer->setMaxOffset(m_model->iMaxOffsetCurrentValue());
            m_c.optimizer->setDuration(m_model->iStressTestDurationCurrentValue());
            m_c.optimizer->continueOptimization(mode);
        }
        return;
    case CurveOptimizerPopUp::StopOptimization:
        if (button != 0)
            return;
        logUserAction(QStringLiteral("CO_POPUP_OPTIMIZATION_STOP:") + m);
        // The running flag is not cleared here: handleCurveOptimizerAutomaticStatus does that when
        // the optimizer reports false.
        m_c.optimizer->stopOptimization();
        m_c.controller->removeCoRetention();
        return;
    case CurveOptimizerPopUp::OptimizationComplete:
        logUserAction(QStringLiteral("CO_POPUP_OPTIMIZATION_COMPLETE:") + m);
        m_c.controller->setAutomaticCurveOptimizerAppState(false);
        m_bAutomaticRunActive = false;
        return;
    default:
        return;
    }
}

void CpuCurveOptimizerModelHandler::endActiveRun()
{
    // The search is under way from its start (or its take-up at a start of the program) until it completes
    // or stops. One stored to begin after the restart that brings the system to stock settings has not
    // begun: the restart ends the program, and the run must still be there after it.
    const bool searching
        = m_bAutomaticRunActive && m_c.optimizer && isScope(m_c.optimizer->getCurrentMethod());
    // Answers as if the user had pressed the stop button, so ending a search removes the
    // retention, and ending a validation puts the earlier offsets back, just as in the pop-up
    // flow.
    if (searching)
        handleAutomaticAnswer(CurveOptimizerPopUp::StopOptimization, 0);
    else if (isValidationRunning())
        handleManualAnswer(CurveOptimizerPopUp::StopValidation, 0);
    // The stop lets the killed runs end by themselves; the program waits for them before it goes.
    m_processAllThreads.endAll();
    m_processPerThread.endAll();
}

// ---------------------------------------------------------------------------------------------------------
// The automatic optimizer's reports

void CpuCurveOptimizerModelHandler::handleCurveOptimizerAutomaticStatus(
    const int& c_cpuCurveOptimizerAutomaticModeConfigID, const bool& c_bValue)
{
    const int mode = c_cpuCurveOptimizerAutomaticModeConfigID;
    if (m_c.controller)
        m_c.controller->setAutomaticCurveOptimizerAppState(c_bValue);
    // This flag decides which side gets the next pop-up answer, so it is set even when there is no
    // model yet.
    m_bAutomaticRunActive = c_bValue;
    m_iRunningMode = mode;
    if (!m_model)
        return;
    if (c_bValue) {
        m_model->setStrCurrentRunningCurveOptimizerMethod(LabelTable::name(kAutomaticId));
        m_model->setStrCurrentRunningCurveOptimizerMode(modeText(mode));
        // A repeated report must not open the stop pop-up again while it is already shown.
        if (m_model->shownPopUpId() != CurveOptimizerPopUp::StopOptimization)
            showPopUp(CurveOptimizerPopUp::StopOptimization);
        return;
    }
    if (!isScope(mode))
        return;
    const int index = m_model->modeIndex(mode);
    // A search that ends this way leaves no usable result. The interrupted flag makes the next
    // press of the action button offer the incomplete pop-ups.
    m_model->setModeDerived(index, false);
    m_model->setModeInterrupted(index, true);
    if (mode == kModeAllCores)
        m_model->setShowCpuOffsetTuningAllCores(false);
    else if (mode == kModePerDie)
        m_model->setShowCpuOffsetPerDie(false);
    // Hidden whatever the mode was, together with the difference offset; the two lists above are
    // hidden only for their own mode.
    m_model->setShowCpuOffsetPerCore(false);
    m_model->setDifferenceOffsetVisible(false);
}

void CpuCurveOptimizerModelHandler::handleCurveOptimizerAutomaticTimeRemaining(const int& c_iValue)
{
    if (m_model)
        m_model->setStrCpuCurveOptimizerTimeRemaining(formatHhMmSs(c_iValue));
}

void CpuCurveOptimizerModelHandler::handleCurveOptimizerAutomaticPercentageCompleted(const int& c_iValue)
{
    if (m_model)
        m_model->setICpuCurveOptimizerPercentageCompletion(c_iValue);
}

void CpuCurveOptimizerModelHandler::handleCurveOptimizerAutomaticCompleted(
    const int& c_cpuCurveOptimizerAutomaticModeConfigID)
{
    const int mode = c_cpuCurveOptimizerAutomaticModeConfigID;
    // The running flag is left alone in this method. The answer to the completion pop-up clears
    // it, so until then that answer still goes to handleAutomaticAnswer.
    loadAutomaticOffsetsForMode(mode);
    reportAutomaticResult(mode);
    showPopUp(CurveOptimizerPopUp::OptimizationComplete);
    if (m_c.controller)
        m_c.controller->removeCoRetention();
    // Shown whether or not a retention was left to remove: its answer is what ends the automatic state.
    if (m_model)
        emit m_model->showCpuCurveOptimizerPopUp();
}

// ---------------------------------------------------------------------------------------------------------
// Validation runs

bool CpuCurveOptimizerModelHandler::isValidationRunning() const
{
    return m_processAllThreads.isRunning() || m_processPerThread.isRunning();
}

void CpuCurveOptimizerModelHandler::updateProgress(int runsDone)
{
    // Counted in 64 bits because done * 100 below could overflow an int. With 30-second runs and
    // 510 seconds expected, one finished run leaves 480 seconds and shows 5 percent.
    const qint64 done = qint64(runsDone) * m_iRunDuration;
    const qint64 remaining = m_iExpectedTotalSeconds - done;
    m_model->setStrCpuCurveOptimizerTimeRemaining(
        formatHhMmSs(int(std::clamp<qint64>(remaining, 0, std::numeric_limits<int>::max()))));
    // An expected total of 0 shows 0 percent instead of dividing by zero.
    m_model->setICpuCurveOptimizerPercentageCompletion(
        m_iExpectedTotalSeconds > 0 ? int(done * 100 / m_iExpectedTotalSeconds) : 0);
}

void CpuCurveOptimizerModelHandler::startStressTestAllThreads()
{
    if (!m_model)
        return;
    // A stop belongs to the run it was asked for, never to the next one.
    m_bStopRequested = false;
    // Nothing was changed and the mode in force is Off (or 0), so there are no offsets to save.
    // With the saved state false, none are written below and none are put back at the end.
    if (!m_model->isOffsetChangedFromCurrent()
        && (m_model->modeInForce() == kModeOff || m_model->modeInForce() == 0)) {
        m_bSavedState = false;
        m_iSavedMode = kModeOff;
        m_savedOffsets.clear();
    } else {
        // Saved before the chosen offsets are written, since afterwards the values in force would
        // be the ones under test. A failed save ends the attempt with the hardware unchanged.
        if (saveOffsetsInForce() != 0)
            return;
        m_bSavedState = true;
    }
    // The chosen offsets must be in force before Stress starts, or the runs would test the old
    // ones.
    if (m_bSavedState && applyOffsetsThroughSmu(m_model->modeTuning()) != 0)
        return;
    // Copied once for the whole validation: every later run and the progress use this copy, so
    // editing the field meanwhile does not skew them.
    m_iRunDuration = m_model->iStressTestDurationCurrentValue();
    m_iPerThreadIndex = 0;
    if (!startValidationRun(m_processAllThreads, -1)) {
        finishValidation(false);
        return;
    }
    const int threadsPerCore = m_bSmtEnabled ? 2 : 1;
    // One run on all threads plus one for each thread: 8 cores with SMT at 30 seconds give 30 + 30
    // * 8 * 2 = 510 seconds.
    m_iExpectedTotalSeconds = m_iRunDuration + m_iRunDuration * m_iCoreCount * threadsPerCore;
    updateProgress(0);
    m_model->setStrCurrentRunningCurveOptimizerMethod(LabelTable::name(kManualId));
    m_model->setStrCurrentRunningCurveOptimizerMode(modeText(m_model->modeTuning()));
    if (m_c.controller)
        m_c.controller->setManualCurveOptimizerAppState(true);
}

bool CpuCurveOptimizerModelHandler::startStressTestPerThread(const int& c_iPerThreadIndex)
{
    return startValidationRun(m_processPerThread, c_iPerThreadIndex);
}

bool CpuCurveOptimizerModelHandler::startValidationRun(StressRunSlot& slot, int thread)
{
    // False means the launch could not begin, and the caller finishes the validation. A failure
    // reported later is finished in the callback below, so each failure is handled once.
    if (!m_c.stress(slot.process(), thread, m_iRunDuration, kStressModeProcessor))
        return false;
    // The start is told later: a child that never runs fails the validation as a start that cannot
    // begin does, unless the user stopped it meanwhile. A child given up while starting may still report
    // an end afterwards: it belongs to no run.
    StressRunner::whenStarted(slot.process(), this, [this, &slot](bool started) {
        if (started || m_bStopRequested)
            return;
        // Let go before finishing, so that an end reported later by this child is not taken for
        // the end of a validation run.
        slot.letGo();
        finishValidation(false);
    });
    return true;
}

void CpuCurveOptimizerModelHandler::handleStressTestAllThreadsFinished(
    int /*iExitCode*/, QProcess::ExitStatus)
{
    // The stop answer has already put the offsets back and reset the counters; going on would
    // start another run or report a failure.
    if (m_bStopRequested)
        return;
    if (!passed(*m_processAllThreads.process())) {
        finishValidation(false);
        return;
    }
    m_iPerThreadIndex = 0;
    // The all-threads run counts as the first finished run.
    updateProgress(1);
    if (!startStressTestPerThread(0)) {
        finishValidation(false);
        return;
    }
    // From here on the index names the next thread to start, which equals the number of per-thread
    // runs started so far.
    m_iPerThreadIndex = 1;
}

void CpuCurveOptimizerModelHandler::handleStressTestPerThreadFinished(int /*iExitCode*/, QProcess::ExitStatus)
{
    if (m_bStopRequested)
        return;
    if (!passed(*m_processPerThread.process())) {
        finishValidation(false);
        return;
    }
    // Without SMT each core has a single thread, so the runs end at the core count.
    const int runs = m_bSmtEnabled ? m_iThreadCount : m_iCoreCount;
    if (m_iPerThreadIndex < runs) {
        if (!startStressTestPerThread(m_iPerThreadIndex)) {
            finishValidation(false);
            return;
        }
        // The extra 1 is the all-threads run. When thread 0 ends the index is 1: thread 1 starts,
        // two runs are reported as done, and the index becomes 2.
        updateProgress(m_iPerThreadIndex + 1);
        ++m_iPerThreadIndex;
        return;
    }
    // With 16 threads the index is 16 when thread 15 ends, so 17 runs are done; at 30 seconds each
    // that is 510 of 510 seconds, or 100 percent.
    updateProgress(m_iPerThreadIndex + 1);
    finishValidation(true);
}

void CpuCurveOptimizerModelHandler::restorePreValidationOffsets()
{
    // Nothing was saved, so the validation wrote no offsets either. Clearing the flag at the end
    // also makes a second call do nothing.
    if (!m_bSavedState)
        return;
    // The order matters: the offsets under test are switched off first, then the saved ones are
    // written, and only then is the state in force read again, so the page shows what was
    // restored.
    writeModeOffImmediate();
    writeSavedOffsets();
    updateCurrentStatus();
    m_bSavedState = false;
}

void CpuCurveOptimizerModelHandler::finishValidation(bool runPassed)
{
    // Pass or fail, the validation only reports: the offsets in force before it come back.
    restorePreValidationOffsets();
    // Reset only after the last updateProgress call, which needs both values.
    m_iPerThreadIndex = 0;
    m_iExpectedTotalSeconds = 0;
    showPopUp(runPassed ? CurveOptimizerPopUp::ValidationComplete : CurveOptimizerPopUp::StressTestFailed);
    // No press of the action button leads to this pop-up, so the page is told by signal to show
    // it.
    if (m_model)
        emit m_model->showCpuCurveOptimizerPopUp();
}
