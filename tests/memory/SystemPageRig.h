/*
 * Puts the system handler on top of the live gauges, the operating modes and the memory page, all
 * on one simulated PC, for tests of how they act together. The memory rig supplies the PC,
 * settings and preferences; the other handlers borrow them as raw pointers, and the system handler
 * reaches the three areas through adapters. This fixes the order: areas first, then adapters, then
 * the system handler, and the reverse on the way down.
 */
#pragma once

#include "CpuHandlerSupport.h"
#include "LiveStatusModelHandler.h"
#include "MemoryModelHandler.h"
#include "MemoryPageRig.h"
#include "OcModelHandler.h"
#include "SystemModel.h"
#include "SystemModelControlComp.h"
#include "SystemModelHandler.h"
#include "SystemTestSupport.h"
#include "SystemTuningSources.h"
#include "SystemTuningSwitch.h"
#include "SystemUtils.h"

#include <memory>
#include <string>

namespace tmtest {

// The System card over the program's own areas on one simulated PC: the live gauges, the operating modes
// and the memory page (built as registration builds it, see MemoryPageRig), each behind the adapter the
// program uses, and the system handler registered last.
class SystemPageRig {
public:
    explicit SystemPageRig(const std::string& profile = "default.json", bool loadWarning = false,
        const MemoryPageRig::Setup& beforeRestart = {})
        : memoryRig(profile, 1, beforeRestart)
    {
        // The memory rig switches this warning off in its constructor, so the wanted value is set
        // afterwards and before the page is built.
        memoryRig.settings.loadXprfProfileWarning = loadWarning;
        // Creates the memory handler, which is null until then; the memory adapter below takes its
        // pointer.
        memoryRig.build();
        CpuHandlerCollaborators c;
        c.accessor = memoryRig.accessor.get();
        c.preferences = memoryRig.preferences.get();
        c.settings = &memoryRig.settings;
        c.processorType = SystemUtils::getProcessorType();
        c.processorName = SystemUtils::getProcessorName();
        live = std::make_unique<LiveStatusModelHandler>(c);
        live->qmlregister(nullptr);
        oc = std::make_unique<OcModelHandler>(c);
        oc->qmlregister(nullptr);
        liveSource = std::make_unique<LiveStatusOf>(live.get());
        ocSource = std::make_unique<OcModesOf>(oc.get());
        memorySource = std::make_unique<MemoryProfilesOf>(memoryRig.handler.get());

        SystemModelHandler::Collaborators s;
        s.accessor = memoryRig.accessor.get();
        s.preferences = memoryRig.preferences.get();
        s.liveStatus = liveSource.get();
        s.ocModes = ocSource.get();
        s.memoryProfiles = memorySource.get();
        s.processorName = c.processorName;
        s.memoryDescription = memoryRig.memoryDescription;
        system = std::make_unique<SystemModelHandler>(s);
        status = system->qmlregister(nullptr);
    }
    // Users go before what they point to: the system handler, the adapters, then the handlers. The
    // memory rig, which owns the accessor and the settings, is destroyed after this body.
    ~SystemPageRig()
    {
        system.reset();
        memorySource.reset();
        ocSource.reset();
        liveSource.reset();
        oc.reset();
        live.reset();
    }

    SystemModel& model() const { return *system->model(); }
    MemoryModel& memory() const { return *memoryRig.handler->model(); }
    MemoryModelHandler& memoryHandler() const { return *memoryRig.handler; }
    int mode() const { return model().getISystemTuningMode(); }
    SystemTuningSwitchList* switchList() const { return tuningSwitchOf(model()); }
    bool customShown() const { return customShownIn(model()); }
    // One metrics tick, as the program runs it: the live data anew, then every area.
    void tick()
    {
        // The data is read first so that the handlers refresh from the same new values, and the
        // system handler comes last because it draws on the other areas.
        memoryRig.accessor->updateAllCPUData();
        live->refreshValues();
        oc->refreshValues();
        memoryRig.handler->refreshValues();
        system->refreshValues();
    }

    // Declared first, so it is built before and destroyed after everything that borrows from it.
    MemoryPageRig memoryRig;
    std::unique_ptr<LiveStatusModelHandler> live;
    std::unique_ptr<OcModelHandler> oc;
    std::unique_ptr<LiveStatusOf> liveSource;
    std::unique_ptr<OcModesOf> ocSource;
    std::unique_ptr<MemoryProfilesOf> memorySource;
    std::unique_ptr<SystemModelHandler> system;
    // Result of registering the system handler; -2 is only the value before that.
    int status = -2;
};

} // namespace tmtest
