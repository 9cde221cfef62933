// Stress runs, power events and the work a restart left pending.

#include "ModelHandleController.h"

#include "CorvidHandler.h"
#include "HardwareData.h"
#include "Log.h"
#include "ProfileIOHandler.h"
#include "SDKAccessor.h"
#include "StressRunner.h"
#include "SystemStateIOHandler.h"
#include "TimeText.h"

#include <QFile>

namespace {
enum HardwareType { TypeSystem = 1, TypeProcessor = 2, TypeMemory = 4 };

bool isStressType(int type)
{
    return type == TypeSystem || type == TypeProcessor || type == TypeMemory;
}

// The Stress program's --stress-mode: 2 the whole system, 0 the processor, 1 the memory.
int stressModeOf(int type)
{
    return type == TypeProcessor ? 0 : type == TypeMemory ? 1 : 2;
}
} // namespace

bool ModelHandleController::isStressRunning() const
{
    return stressRuns.isRunning();
}

void ModelHandleController::handleStartStressTest(
    const int& c_iHardwareType, const int& c_iStressTestDuration)
{
    if (!m_pCommonModel)
        return;
    // The process object serves one run at a time: starting it again would fail and end the state of the
    // run that goes on.
    if (isStressRunning()) {
        Log::write(QStringLiteral("A stress test is already running; the new start is refused"));
        return;
    }
    beginStressRun(c_iHardwareType, c_iStressTestDuration);
}

void ModelHandleController::beginStressRun(int c_iHardwareType, int c_iDurationSeconds)
{
    m_pCommonModel->setBStressTestEnded(false);
    iStressHardwareType = c_iHardwareType;
    iStressStep = settings()->getUpdateInterval();
    if (m_c.processorSupported && isStressType(c_iHardwareType)) {
        m_pCommonModel->setISelectedStressTestHardware(m_pCommonModel->getISelectedHardware());
        showStressTestProgressPopUp(c_iHardwareType, c_iDurationSeconds);
    }
    updateStressProgress();
}

void ModelHandleController::startStressRunAfterApply(
    int c_iHardwareType, int c_iHardwareIndex, int c_iDurationSeconds)
{
    if (!m_pCommonModel)
        return;
    m_pCommonModel->setISelectedHardware(c_iHardwareIndex);
    handleStartStressTest(c_iHardwareType, c_iDurationSeconds);
}

void ModelHandleController::showStressTestProgressPopUp(
    const int& c_iHardwareType, const int& c_iDurationSeconds)
{
    if (!m_pCommonModel || isStressRunning())
        return;
    CommonModel* model = m_pCommonModel;
    iStressTimeLimit = qMax(0, c_iDurationSeconds);
    iStressTotal = iStressTimeLimit;
    // Each run counts from the start, whatever the one before reached.
    iStressElapsed = 0;
    iStressMode = stressModeOf(c_iHardwareType);
    // The window never waits for the child: the run is shown once the child runs.
    if (!StressRunner::start(stressRuns.process(), iStressTimeLimit, iStressMode)) {
        model->setBAppStateStressTest(false);
        return;
    }
    StressRunner::whenStarted(stressRuns.process(), this,
        [this, c_iHardwareType](bool started) { handleStressStartReported(c_iHardwareType, started); });
}

void ModelHandleController::handleStressStartReported(int c_iHardwareType, bool c_bStarted)
{
    CommonModel* model = m_pCommonModel;
    if (!model)
        return;
    if (!c_bStarted) {
        Log::write(QStringLiteral("The stress program did not start"));
        // A child given up while starting may still tell an end later: it belongs to no run.
        stressRuns.letGo();
        model->setBAppStateStressTest(false);
        // A run asked for by the restart's to-do gives the tuning page back now: no run will end to do it.
        endPendingStressRun();
        return;
    }
    // The texts first: the run shows with them.
    if (c_iHardwareType == TypeSystem)
        model->setStrStressTestStatus(tr("System stress test in progress.."));
    else if (c_iHardwareType == TypeProcessor)
        model->setStrStressTestStatus(tr("CPU stress test in progress.."));
    else
        model->setStrStressTestStatus(tr("RAM stress test in progress.."));
    model->setStrStressTestPopUpHeaderMsg(tr("Stop Stress Test"));
    model->setStrStressTestPopUpSubHeaderMsg(QString());
    model->setStrStressTestPopUpMsg(tr("Are you sure you want to stop stress testing?"));
    model->setVarListStressTestButtons({ tr("Stop"), tr("Cancel") });
    model->setStrPopUpIcon(QString());
    model->setBAppStateStressTest(true);
}

int ModelHandleController::refreshValues()
{
    // Only a run that goes on counts: one that ended, whatever its result, keeps what it showed at its end.
    if (!isStressRunning() || iStressElapsed == iStressTotal)
        return -1;
    // A tick interval that does not divide the run's length stops at the end instead of passing it.
    iStressElapsed = qMin(iStressElapsed + iStressStep, iStressTotal);
    updateStressProgress();
    return 0;
}

void ModelHandleController::updateStressProgress()
{
    if (!m_pCommonModel)
        return;
    CommonModel* model = m_pCommonModel;
    const bool running = isStressRunning();
    if (iStressTotal != 0) {
        // While the program still runs at the end of its time, the last second stays on view and 100 %
        // waits for its result.
        if (iStressElapsed != iStressTotal || !running) {
            model->setStrStressTestTimeRemaining(formatHhMmSs(iStressTotal - iStressElapsed));
            model->setIStressTestPercentageCompletion(
                static_cast<int>(static_cast<qint64>(iStressElapsed) * 100 / iStressTotal));
        }
    } else if (iStressElapsed == 0) {
        model->setStrStressTestTimeRemaining(formatHhMmSs(0));
        model->setIStressTestPercentageCompletion(0);
    }
}

void ModelHandleController::handleStressTestPopUpClicked(const int& c_iPopUpIndexClicked)
{
    if (!m_pCommonModel || !m_c.processorSupported || !isStressType(iStressHardwareType)
        || c_iPopUpIndexClicked != 0)
        return;
    CommonModel* model = m_pCommonModel;
    if (isStressRunning()) {
        // A run the user stopped reports nothing: no failure, no start, and no pass either when it had
        // just ended by itself unheard. The next run may start at once, before its end is heard.
        model->setBAppStateStressTest(false);
        stressRuns.letGo();
        logUserAction(QStringLiteral("Stress Test Stopped"));
        // Its end is told to nobody, so the stop is where the run a restart asked for is over.
        endPendingStressRun();
    }
    iStressElapsed = 0;
    iStressTotal = 0;
    model->setStrStressTestTimeRemaining(formatHhMmSs(0));
    model->setIStressTestPercentageCompletion(0);
    model->setBStressTestEnded(false);
    model->setBAppStateStressTest(false);
    model->setBAppStateTuning(true);
}

void ModelHandleController::showStressResult(
    const QString& c_strSubHeader, const QString& c_strEnding, const QString& c_strIcon)
{
    CommonModel* model = m_pCommonModel;
    QString message;
    const QString memory = m_c.memoryDescription ? m_c.memoryDescription() : QString();
    if (iStressMode == 0)
        message = tr("CPU Stress test for '") + m_c.processorName + c_strEnding;
    else if (iStressMode == 1)
        message = tr("RAM Stress test for '") + tr("RAM - ") + memory + c_strEnding;
    else
        message = tr("System Stress test for 'CPU - ") + m_c.processorName + QStringLiteral("' and 'RAM - ")
            + memory + c_strEnding;
    model->setStrStressTestPopUpHeaderMsg(tr("Stress Test"));
    model->setStrStressTestPopUpSubHeaderMsg(c_strSubHeader);
    model->setStrStressTestPopUpMsg(message);
    model->setVarListStressTestButtons({ tr("Ok") });
    model->setStrPopUpIcon(c_strIcon);
}

void ModelHandleController::handleCpuMemStressTestFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (!m_pCommonModel)
        return;
    CommonModel* model = m_pCommonModel;
    // A crash or a kill may leave any exit code behind; only a run that ended by itself with 0 passed.
    const bool passed = exitStatus == QProcess::NormalExit && exitCode == 0;
    if (!passed) {
        if (model->getBAppStateStressTest()) {
            // The strip under the result keeps how far the run got, and says how it ended.
            model->setStrStressTestStatus(tr("Stress Test Failed"));
            model->setBStressTestEnded(true);
            showStressResult(tr("Stress Test Failed"), tr("' was unsuccessful"),
                QStringLiteral("qrc:/Img/error-icon.png"));
            emit model->showStressTestPopUp();
        }
    } else {
        iStressElapsed = iStressTotal;
        updateStressProgress();
        model->setStrStressTestStatus(tr("Stress Test Passed"));
        model->setBStressTestEnded(true);
        showStressResult(tr("Stress Test Passed"), tr("' has completed successfully"),
            QStringLiteral("qrc:/Img/co_check.png"));
        iStressElapsed = 0;
        iStressTotal = 0;
        emit model->showStressTestPopUp();
    }
    endPendingStressRun();
}

void ModelHandleController::endPendingStressRun()
{
    if (!bPendingStressRun)
        return;
    bPendingStressRun = false;
    showLastAppliedStatus();
}

void ModelHandleController::handleSuspendResume(int event)
{
    if (event == 4) {
        Log::write(QStringLiteral("SUSPEND Successful"));
        if (m_c.systemState)
            m_c.systemState->writeSleepResume(handlers());
        if (m_c.sdk)
            m_c.sdk->setEnabeledOverclockingStatusFlag(false);
    } else if (event == 7) {
        Log::write(QStringLiteral("RESUME Successful"));
        if (m_c.systemState && QFile::exists(m_c.systemState->sleepResumeFilePath()))
            reapplyAfterResume();
    }
}

void ModelHandleController::reapplyAfterResume()
{
    // The re-apply goes through the areas' models and leaves them holding what is in force. What the page
    // showed besides (the person's edits not yet applied, or the profile on the Profile view) is taken back
    // onto it afterwards, over what is in force then, as a profile's values are: the edits stay pending.
    CommonModel* model = m_pCommonModel;
    const bool keepPage = model && (model->getBComponentModified() || model->getBIsProfilePageSelected());
    QList<ImportHardwareEntry> page;
    if (keepPage)
        page = pageSections();
    inApplyBatch([this] { m_c.systemState->readSleepResume(handlers()); });
    if (!keepPage)
        return;
    if (m_c.processorSupported && m_c.sdk)
        m_c.sdk->updateAllCPUData();
    for (ModelBaseHandler* handler : handlers())
        handler->refreshValues();
    ProfileIOHandler::takeSections(page, handlers());
    // The marks follow what Apply would now list, as after any edit.
    if (!model->getBIsProfilePageSelected())
        for (const HardwareData* card : hardwareList())
            if (card->getBHardwareModified())
                handleTuningEdited(card->getIType());
}

int ModelHandleController::processPendingTodo()
{
    if (!m_c.systemState)
        return -1;
    int result = -1;
    const auto reapply = [&] { result = m_c.systemState->readTodoData(handlers()); };
    // The re-applied writes form one batch; without a file there is nothing to bracket.
    if (QFile::exists(m_c.systemState->todoFilePath()))
        inApplyBatch(reapply);
    else
        reapply();
    if (result != 0 && result != 21)
        return result;
    int type = -1;
    int hardwareIndex = 0;
    if (m_pCommonModel && m_c.systemState->readStressTestTodo(type, hardwareIndex)) {
        CommonModel* model = m_pCommonModel;
        result = 11;
        bPendingStressRun = true;
        // An index from the file that names no card leaves the selection as it is.
        if (model->hardwareAt(hardwareIndex))
            model->setISelectedHardware(hardwareIndex);
        // The duration in force now, not the one of the run asked for before the restart.
        beginStressRun(type, settings()->getStressTestDuration());
        // No run will end to bring the tuning page back, so it comes back now.
        if (!isStressRunning())
            endPendingStressRun();
    }
    m_c.systemState->removeTodo();
    return result;
}
