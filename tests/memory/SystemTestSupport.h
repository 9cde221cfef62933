#pragma once

#include "MemoryIds.h"
#include "SystemModel.h"
#include "SystemModelControlComp.h"
#include "SystemTuningSources.h"
#include "SystemTuningSwitch.h"

#include <QList>
#include <QObject>

namespace tmtest {

// The processor's operating mode as the processor page keeps it: a tuning choice that announces each real
// change, a mode in force, and the model object the CPU tiles show.
class FakeOcModes : public SystemOcModes {
public:
    bool supported = true;
    int tuning = 3004;
    int current = 3004;
    QObject modelObject;
    QList<int> sets; // every setTuningOcMode, in order

    bool isFeatureSupported() const override { return supported; }
    int getTuningOcMode() const override { return tuning; }
    void setTuningOcMode(const int& c_iModeId) override
    {
        sets << c_iModeId;
        if (tuning == c_iModeId)
            return;
        tuning = c_iModeId;
        emit notifyTuningOCModeChanged(tuning);
    }
    void emitCurrentOCMode() override { emit notifyCurrentOCModeChanged(current); }
    QObject* model() const override { return const_cast<QObject*>(&modelObject); }

    // The user picks a mode in the processor page's selector.
    void pick(int mode) { emit notifySystemTuningOCModeSelectedChanged(mode); }
};

// The memory-profile mode as the memory page keeps it. With `ask` set, a new mode waits for the user's
// answer to the confirmation (accept or cancel), as the memory page's pop-up does.
class FakeMemoryProfiles : public SystemMemoryProfiles {
public:
    bool supported = true;
    bool onTheFly = true;
    bool ask = false;
    int current = memid::kXprfModeOff;
    int tuning = memid::kXprfModeOff;
    int waiting = 0; // the mode the confirmation is about; 0 when none is shown
    QObject modelObject;
    QList<int> sets;

    bool isXPRFSupported() const override { return supported; }
    bool isXPRFOTFSupported() const override { return onTheFly; }
    int getCurrentXPRFMode() const override { return current; }
    int getTuningXPRFMode() const override { return tuning; }
    void setTuningXPRFMode(const int& c_iModeId) override
    {
        sets << c_iModeId;
        if (ask && c_iModeId != memid::kXprfModeOff) {
            waiting = c_iModeId;
            return;
        }
        choose(c_iModeId);
    }
    QObject* model() const override { return const_cast<QObject*>(&modelObject); }

    void accept() { choose(std::exchange(waiting, 0)); }
    void cancel() { waiting = 0; }
    // The mode chosen on the memory page itself, past any confirmation.
    void choose(int mode)
    {
        tuning = mode;
        emit notifyXPRFModeChange(mode);
    }
};

class FakeLiveStatus : public SystemLiveStatus {
public:
    bool anyShown = true;
    QObject modelObject;
    QList<bool> toggles;

    void emitSystemCompVisibility() override { emit notifyLiveStatusSystemCompVisiblity(anyShown); }
    void toggleAllLiveStatusSystemComponentVisiblity(const bool& c_bValue) override
    {
        toggles << c_bValue;
        anyShown = c_bValue;
        emitSystemCompVisibility();
    }
    QObject* model() const override { return const_cast<QObject*>(&modelObject); }
};

// The tuning-mode switch of the System card's tuning view; null where none was built.
inline SystemTuningSwitchList* tuningSwitchOf(const SystemModel& model)
{
    SystemModelControlComp* control = model.tuningControl(0);
    return control ? qobject_cast<SystemTuningSwitchList*>(control->getObjSystemModelControlComp()) : nullptr;
}

// Whether the switch offers "Custom" now.
inline bool customShownIn(const SystemModel& model)
{
    SystemTuningSwitchList* list = tuningSwitchOf(model);
    SystemTuningSwitchComp* custom = list ? list->entry(SystemModel::Custom) : nullptr;
    return custom && custom->getBSwitchCompVisible();
}

} // namespace tmtest
