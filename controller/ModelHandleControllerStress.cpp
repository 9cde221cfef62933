// Stress runs, power events and the work a restart left pending.

#include "ModelHandleController.h"

#include "SystemStateIOHandler.h"

int ModelHandleController::processPendingTodo()
{
    if (!m_c.systemState)
        return -1;
    const int result = m_c.systemState->readTodoData(handlers());
    if (result != 0 && result != 21)
        return result;
    // A stress run recorded with the to-do starts here once stress runs are in place.
    m_c.systemState->removeTodo();
    return result;
}

// Stress runs and power events come with the stress-test pop-up; until then the requests are accepted and
// do nothing, and a metrics tick reports that no run is in progress.
int ModelHandleController::refreshValues()
{
    return -1;
}

void ModelHandleController::startStressRunAfterApply(int, int, int) { }
void ModelHandleController::handleStartStressTest(const int&, const int&) { }
void ModelHandleController::handleStressTestPopUpClicked(const int&) { }
void ModelHandleController::handleCpuMemStressTestFinished(int, QProcess::ExitStatus) { }
void ModelHandleController::handleSuspendResume(int) { }
