#pragma once

// What a person does on the tuning page of a program started by ProgramRig: the Control Mode switch, Apply
// and the question it asks.

#include "ProgramRig.h"

#include "MemoryCompDetails.h"
#include "MemoryModel.h"
#include "OcModel.h"
#include "QmlCompModel.h"

#include <QSignalSpy>

namespace tmtest {

// What an edit on the page does besides setting its model: the page now has something to apply.
inline void markModified(Program& p)
{
    p.page().setBComponentModified(true);
}

// The card of that hardware type on the page (1 System, 2 processor, 4 memory); null where there is none.
inline HardwareData* cardOf(Program& p, int type)
{
    for (HardwareData* card : p.page().getHardwareListModel())
        if (card->getIType() == type)
            return card;
    return nullptr;
}

// What an edit on a card's page reports, as every page reports it (TuningEdits.js): the card and the page
// are marked at once, and once the edit has settled the controller keeps the marks only where they belong.
inline void reportEdit(Program& p, int cardType)
{
    if (HardwareData* card = cardOf(p, cardType))
        card->setBHardwareModified(true);
    markModified(p);
    emit p.page().tuningEdited(cardType);
    QCoreApplication::sendPostedEvents();
}

// The cards marked as holding a change to apply, by type, and the title bar's Tuning entry ("Tuning")
// while any card is: "2 4 Tuning", or "" with nothing marked.
inline QString marks(Program& p)
{
    QStringList out;
    for (const HardwareData* card : p.page().getHardwareListModel())
        if (card->getBHardwareModified())
            out << QString::number(card->getIType());
    if (p.page().getBAnyHardwareModified())
        out << QStringLiteral("Tuning");
    return out.join(QLatin1Char(' '));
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
    return chooseMode(p, OcModel::kManual);
}

// The user mode switched (0 basic, 1 advanced); the settings keep it for the rig's later starts.
inline void chooseUserMode(ProgramRig& rig, int mode)
{
    rig.settings.userMode = mode;
    rig.program->controller->handleAppModeChange(mode);
}

// A memory setting where the page offers it for tuning; null where it does not.
inline MemoryCompDetails* memorySetting(Program& p, int id)
{
    if (!p.memory->model())
        return nullptr;
    for (MemoryCompDetails* setting : p.memory->model()->allSettings())
        if (setting->getIConfigID() == id && setting->getBTuningVisible() && setting->getBTuningEnabled()
            && setting->getBTuningSupported())
            return setting;
    return nullptr;
}

// A memory setting one step away from where the page has it: to the next entry of its list, or one step up
// its box (down at the top).
inline bool stepMemorySetting(Program& p, int id)
{
    MemoryCompDetails* setting = memorySetting(p, id);
    if (!setting)
        return false;
    if (setting->getBIsCompManualVisible())
        setting->setBIsCompInManual(true);
    const QVariant now = setting->getVarTuningVal();
    const QVariantList entries = setting->getVarlDataBuffer();
    if (!entries.isEmpty()) {
        const qsizetype at = entries.indexOf(now);
        const qsizetype next = at + 1 < entries.size() ? at + 1 : at - 1;
        if (next < 0 || next >= entries.size())
            return false;
        setting->setVarTuningVal(entries.at(next));
    } else {
        const int step = std::max(setting->getVarStepSize().toInt(), 1);
        const int up = now.toInt() + step;
        setting->setVarTuningVal(up <= setting->getVarUpperLimit().toInt() ? up : now.toInt() - step);
    }
    markModified(p);
    return true;
}

// The PC sleeps and wakes: the program writes its resume file, the simulated PC sleeps as the power tool
// makes it sleep (its hardware loses what it was given on the fly), and the program re-applies the file.
inline void sleepAndResume(ProgramRig& rig)
{
    Program& p = *rig.program;
    p.controller->handleSuspendResume(4);
    plat::recordSleep();
    p.controller->handleSuspendResume(7);
    p.tick();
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

// What the status bar says, after an apply or a reset, where the system refused the restart it asked for.
inline const QString kRestartRefused = QStringLiteral("The system did not restart");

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
