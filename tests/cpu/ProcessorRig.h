#pragma once

#include "AdditionalModelHandler.h"
#include "ApuGfxModelHandler.h"
#include "AreaJoints.h"
#include "CoreModelHandler.h"
#include "CpuCurveShaperModelHandler.h"
#include "FakeSettings.h"
#include "LiveStatusModelHandler.h"
#include "OcModelHandler.h"
#include "PreferencesIOHandler.h"
#include "ProcessorTable.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"
#include "SystemUtils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include <memory>
#include <string>

namespace tmtest {

// The wrapper's view of a processor of that classification number, with its family flags from the table.
inline ProcessorClass processorOfType(int type)
{
    ProcessorClass facts;
    facts.type = type;
    if (const proc::ProcessorRow* row = proc::processorRowOfType(type)) {
        facts.familyFlagA = row->familyFlagA;
        facts.familyFlagB = row->familyFlagB;
        facts.familyFlagC = row->familyFlagC;
        facts.familyFlagD = row->familyFlagD;
        facts.peakClockLimitMhz = row->peakClockLimitMhz;
    }
    return facts;
}

// The operating-mode and graphics handlers on a simulated PC of their own: the machine profile, the
// wrapper classifying it as `type`, fake settings and the preferences file in the installation folder.
// The default machine is a classification 20 part.
class ProcessorRig {
public:
    static inline const QString kProcessorName = QStringLiteral("Valmor Test Processor");

    explicit ProcessorRig(const std::string& profile = "default.json", int type = 20)
        : ProcessorRig(profile, processorOfType(type))
    {
    }

    ProcessorRig(const std::string& profile, const ProcessorClass& facts)
        : hw(profile, facts)
        , sdk(&hw.sdk())
        , type(facts.type)
    {
        context.folder = QString::fromStdString(hw.installation().dir().string());
        context.processorName = kProcessorName;
        context.appVersion = QStringLiteral("1.0.0.0");
        preferences = std::make_unique<PreferencesIOHandler>(context);
        hw.initialise();
    }

    ~ProcessorRig()
    {
        ocHandler.reset();
        gfxHandler.reset();
        coreHandler.reset();
        liveStatusHandler.reset();
        additionalHandler.reset();
        curveShaperHandler.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CpuHandlerCollaborators collaborators()
    {
        CpuHandlerCollaborators c;
        c.accessor = &sdk;
        c.settings = &settings;
        c.preferences = preferences.get();
        c.processorType = type;
        c.processorName = kProcessorName;
        return c;
    }

    // The handlers, registered on first use; the call record then holds only what follows.
    OcModelHandler& oc()
    {
        if (!ocHandler) {
            ocHandler = std::make_unique<OcModelHandler>(collaborators());
            ocHandler->qmlregister(nullptr);
            hw.record().clear();
        }
        return *ocHandler;
    }
    OcModel& ocModel() { return *oc().model(); }

    ApuGfxModelHandler& gfx()
    {
        if (!gfxHandler) {
            gfxHandler = std::make_unique<ApuGfxModelHandler>(collaborators());
            gfxHandler->qmlregister(nullptr);
            hw.record().clear();
        }
        return *gfxHandler;
    }
    ApuGfxModel& gfxModel() { return *gfx().model(); }

    // Every handler whose panels the processor pages stack, for a page to load whole: these two, and the
    // live status, cores, curve shaper and additional controls (the cores classify the machine themselves),
    // registered in the program's order and joined as the program joins them.
    void allPageHandlers()
    {
        if (coreHandler)
            return;
        liveStatusHandler = std::make_unique<LiveStatusModelHandler>(collaborators());
        liveStatusHandler->qmlregister(nullptr);
        oc();
        curveShaperHandler = std::make_unique<CpuCurveShaperModelHandler>(collaborators());
        curveShaperHandler->qmlregister(nullptr);
        SystemUtils::resetCachesForTesting();
        const StateFileContext coreContext { context.folder, SystemUtils::getProcessorName(),
            context.appVersion };
        coreHandler = std::make_unique<CoreModelHandler>(sdk, nullptr, nullptr, coreContext);
        coreHandler->qmlregister(nullptr);
        gfx();
        additionalHandler = std::make_unique<AdditionalModelHandler>(
            AdditionalModelHandler::Collaborators { collaborators(), {} });
        additionalHandler->qmlregister(nullptr);
        AreaModels models;
        models.operatingModes = ocHandler->model();
        models.cores = coreHandler->model();
        models.additional = additionalHandler->model();
        models.curveShaper = curveShaperHandler->model();
        joinAreas(models);
        hw.record().clear();
    }
    // The processor view of every handler of the pages: 0 basic, 1 advanced.
    void setView(int view)
    {
        for (ModelBaseHandler* handler :
            std::initializer_list<ModelBaseHandler*> { ocHandler.get(), gfxHandler.get(), coreHandler.get(),
                liveStatusHandler.get(), additionalHandler.get(), curveShaperHandler.get() })
            if (handler)
                handler->handleHardwareViewChanged(2, view);
    }

    // One refresh tick: the live data are read anew (the live-status handler does it first in the program),
    // then the handlers follow.
    void tick()
    {
        sdk.updateAllCPUData();
        if (ocHandler)
            ocHandler->refreshValues();
        if (gfxHandler)
            gfxHandler->refreshValues();
    }

    // The calls of one operation as "device(arguments)", e.g. "bios(200000)", "cpu0(200000,0)".
    QStringList calls(const std::string& name)
    {
        QStringList out;
        for (const HwplatCall& call : hw.calls(name))
            out << QString::fromStdString(call.device + "(" + call.arguments + ")");
        return out;
    }

    // A whole apply as the controller runs it, in one hardware batch.
    template <typename Handler> int apply(Handler& handler, CompDataGroup group, bool restart = false)
    {
        selection = { std::move(group) };
        sdk.beginApplySequence();
        const int status = handler.apply(selection, restart, true);
        sdk.endApplySequence();
        return status;
    }

    SimulatedHardware hw;
    SDKAccessor sdk;
    StateFileContext context;
    std::unique_ptr<PreferencesIOHandler> preferences;
    FakeSettings settings;
    int type;
    QList<CompDataGroup> selection;
    std::unique_ptr<OcModelHandler> ocHandler;
    std::unique_ptr<ApuGfxModelHandler> gfxHandler;
    std::unique_ptr<CoreModelHandler> coreHandler;
    std::unique_ptr<LiveStatusModelHandler> liveStatusHandler;
    std::unique_ptr<AdditionalModelHandler> additionalHandler;
    std::unique_ptr<CpuCurveShaperModelHandler> curveShaperHandler;
};

} // namespace tmtest
