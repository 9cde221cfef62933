#pragma once

// What a person does on the tuning page of a program started by ProgramRig: the Control Mode switch, Apply
// and the question it asks.

#include "ProgramRig.h"

#include "OcModel.h"
#include "QmlCompModel.h"

#include <QSignalSpy>

namespace tmtest {

// What an edit on the page does besides setting its model: the page now has something to apply.
inline void markModified(Program& p)
{
    p.page().setBComponentModified(true);
}

// Choosing a mode on the Control Mode switch, where the switch offers it.
inline bool chooseMode(Program& p, int mode)
{
    OcModel& modes = *p.modes->model();
    SwitchListModel* list = modes.getOcModeObjTuningSwitchList();
    if (!list)
        return false;
    for (int i = 0; i < list->listStrSwitchCompName().size(); ++i) {
        if (modes.getOcModeValueFromindex(i) != mode || !list->listBSwitchEnabled().value(i)
            || !list->listBSwitchVisible().value(i))
            continue;
        modes.setIOCModeSwitchIndex(i);
        markModified(p);
        return modes.getITuningOcModeVal() == mode;
    }
    return false;
}

inline bool chooseManual(Program& p)
{
    return chooseMode(p, 3008);
}

// Apply pressed: whether the question came up, or else what stopped it (empty when there was nothing to
// apply). The question's tree is the apply tree's while it is open.
struct Asked {
    bool question = false;
    QString stopped;
};

inline Asked pressApplyButton(Program& p)
{
    QSignalSpy applyAsked(&p.applyTree(), &QmlCompModel::showApplyPopup);
    QSignalSpy exception(&p.applyTree(), &QmlCompModel::showExceptionPopup);
    p.controller->handleCheckForApply();
    if (!exception.isEmpty())
        return { false,
            QStringLiteral("the apply check raised: ")
                + p.applyTree().getStrlExceptions().join(QStringLiteral(" | ")) };
    return { !applyAsked.isEmpty(), {} };
}

// The question answered with its primary button; the restart it asks for happens. Empty when the apply went
// through, else what the status bar said.
inline QString answerApply(ProgramRig& rig)
{
    Program& p = *rig.program;
    if (p.controller->handleApplyClicked() != 0)
        return QStringLiteral("the apply failed: ") + p.page().getStrStatusBarMessage();
    if (p.restarts > 0)
        rig.restart();
    return {};
}

// Apply pressed and its question answered. Empty when the apply went through or there was nothing to apply.
inline QString pressApply(ProgramRig& rig)
{
    const Asked asked = pressApplyButton(*rig.program);
    if (!asked.question)
        return asked.stopped;
    return answerApply(rig);
}

} // namespace tmtest
