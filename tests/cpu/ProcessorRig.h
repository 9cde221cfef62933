#pragma once

#include "ApuGfxModelHandler.h"
#include "FakeSettings.h"
#include "OcModelHandler.h"
#include "PreferencesIOHandler.h"
#include "ProcessorTable.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"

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
};

} // namespace tmtest
