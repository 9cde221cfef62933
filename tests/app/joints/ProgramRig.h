#pragma once

#include "AdditionalModel.h"
#include "AdditionalModelHandler.h"
#include "ApuGfxModelHandler.h"
#include "AreaJoints.h"
#include "CommonModel.h"
#include "CoreModel.h"
#include "CoreModelHandler.h"
#include "CpuCurveOptimizerModelHandler.h"
#include "CpuCurveShaperModelHandler.h"
#include "CurveOptimizerAutomatic.h"
#include "FakeSettings.h"
#include "HardwareData.h"
#include "ImportExportHandler.h"
#include "LiveStatusModelHandler.h"
#include "MemoryModelHandler.h"
#include "ModelHandleController.h"
#include "OcModelHandler.h"
#include "PowerAndRestart.h"
#include "PreferencesIOHandler.h"
#include "ProfileIOHandler.h"
#include "ProfileModel.h"
#include "QmlCompModelHandler.h"
#include "SDKAccessor.h"
#include "SettingsIOHandler.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"
#include "SystemModelHandler.h"
#include "SystemStateIOHandler.h"
#include "SystemTuningSources.h"
#include "SystemUtils.h"

#include <platform/SimulatedPc.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMap>

#include <memory>
#include <string>

namespace tmtest {

// One start of the program on a simulated PC, without its window: the nine areas' handlers made in the
// program's order with their collaborators and joined as the program joins them, and the tuning controller
// over them with the real state-file handlers in the PC's installation folder. A page's buttons are the
// controller's slots; what a person types goes into the areas' models. With `automaticOptimizer` the curve
// optimizer offers its automatic search, with its store in the installation folder and Stress from there.
class Program {
public:
    Program(TQ2SDKInterface& sdk, const StateFileContext& context, FakeSettings& settings,
        const QString& memoryName, bool automaticOptimizer = false)
        : m_sdk(&sdk)
        , m_preferences(context)
        , m_profiles(context)
        , m_systemState(context)
        , m_settingsFile(context)
        , m_importExport(&m_sdk, &settings)
    {
        const QString processorName = SystemUtils::getProcessorName();

        ModelHandleController::Collaborators c;
        c.sdk = &m_sdk;
        c.preferences = &m_preferences;
        c.profiles = &m_profiles;
        c.systemState = &m_systemState;
        c.settingsFile = &m_settingsFile;
        c.settings = &settings;
        c.compModelHandler = &m_tree;
        c.importExport = &m_importExport;
        c.processorSupported = true;
        c.processorName = processorName;
        c.memoryDescription = [memoryName] { return memoryName; };
        // The system's answer as the program gets it: a PC whose profile refuses restarts refuses this one,
        // and the person restarts later (ProgramRig::restart).
        c.restart = [this] {
            if (!SystemUtils::restartSystem(nullptr, QDateTime::currentDateTime()))
                return false;
            ++restarts;
            return true;
        };
        controller = std::make_unique<ModelHandleController>(c);

        CpuHandlerCollaborators cpu;
        cpu.accessor = &m_sdk;
        cpu.preferences = &m_preferences;
        cpu.processorType = SystemUtils::getProcessorType();
        cpu.processorName = processorName;
        cpu.settings = &settings;
        liveStatus = std::make_unique<LiveStatusModelHandler>(cpu);
        modes = std::make_unique<OcModelHandler>(cpu);
        CpuCurveOptimizerModelHandler::Collaborators co;
        static_cast<CpuHandlerCollaborators&>(co) = cpu;
        co.controller = controller.get();
        co.appDir = context.folder;
        if (automaticOptimizer) {
            m_optimizerStore = std::make_unique<CurveOptimizerAutomaticIOHandler>();
            // No wait after a backup: the events go on being handled as the test waits for them.
            m_optimizer = std::make_unique<CurveOptimizerAutomatic>(
                &m_sdk, m_optimizerStore.get(), CurveOptimizerAutomatic::StressLauncher {}, [](int) {});
            co.optimizer = m_optimizer.get();
        }
        co.system.coresParked = [this] { return cores->model() && cores->model()->isAnyMetricsCoreParked(); };
        co.system.lcm = [this] {
            AdditionalModel* m = additional->model();
            return m && m->isLcmOnNow() ? m->getVarCurrentLCM().toInt() : 0;
        };
        curveOptimizer = std::make_unique<CpuCurveOptimizerModelHandler>(co);
        curveShaper = std::make_unique<CpuCurveShaperModelHandler>(cpu);
        cores = std::make_unique<CoreModelHandler>(m_sdk, &m_preferences, nullptr, context);
        graphics = std::make_unique<ApuGfxModelHandler>(cpu);
        additional
            = std::make_unique<AdditionalModelHandler>(AdditionalModelHandler::Collaborators { cpu, {} });
        MemoryModelHandler::Collaborators m;
        m.accessor = &m_sdk;
        m.settings = &settings;
        m.preferences = &m_preferences;
        m.processorType = cpu.processorType;
        m.processorFamilyA = bProcessorFamilyA;
        m.processorFamilyB = bProcessorFamilyB;
        m.liveSocVoltage = bLiveSocVoltage;
        m.memoryDescription = memoryName;
        memory = std::make_unique<MemoryModelHandler>(m);
        m_liveSource = std::make_unique<LiveStatusOf>(liveStatus.get());
        m_modesSource = std::make_unique<OcModesOf>(modes.get());
        m_memorySource = std::make_unique<MemoryProfilesOf>(memory.get());
        SystemModelHandler::Collaborators s;
        s.accessor = &m_sdk;
        s.preferences = &m_preferences;
        s.liveStatus = m_liveSource.get();
        s.ocModes = m_modesSource.get();
        s.memoryProfiles = m_memorySource.get();
        s.processorName = processorName;
        s.memoryDescription = memoryName;
        system = std::make_unique<SystemModelHandler>(s);
        handlers = { liveStatus.get(), modes.get(), curveOptimizer.get(), curveShaper.get(), cores.get(),
            graphics.get(), additional.get(), memory.get(), system.get() };

        // What the window controller does at a start, in its order, up to the tuning page.
        controller->setModelHandlers(&handlers);
        controller->qmlregister(nullptr);
        controller->getHandlerStatus();
        PopUpDialogDataModel* popUp = nullptr;
        controller->showProcessorSwapPopUp(popUp);
        for (ModelBaseHandler* handler : std::as_const(handlers))
            handler->qmlregister(nullptr);
        joinAreas({ modes->model(), cores->model(), additional->model(), curveOptimizer->model(),
            curveShaper->model(), memory->model(), graphics->model() });
        controller->addCpuHardwareEntry(processorName);
        controller->addRamHardwareEntry(memoryName);
        tick();
        controller->checkOverclockingSupport();
    }

    ~Program()
    {
        // The page's profile entries are the controller's to delete, which the program's never does.
        qDeleteAll(page().getListProfileModel());
        controller->setModelHandlers(nullptr);
        system.reset();
        m_memorySource.reset();
        m_modesSource.reset();
        m_liveSource.reset();
        memory.reset();
        additional.reset();
        graphics.reset();
        cores.reset();
        curveShaper.reset();
        curveOptimizer.reset();
        modes.reset();
        liveStatus.reset();
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One refresh of the window's timer.
    void tick()
    {
        m_sdk.updateAllCPUData();
        for (ModelBaseHandler* handler : std::as_const(handlers))
            handler->refreshValues();
        controller->refreshValues();
    }

    // The start-up warning accepted: what waits from before a restart is applied, the last applied tuning
    // is shown, and the tuning page opens.
    int acceptWarning()
    {
        const int resumed = controller->processPendingTodo();
        // As the window does: what the re-apply wrote is read before the page is loaded from it.
        if (resumed == 0 || resumed == 21)
            tick();
        controller->showLastAppliedStatus();
        controller->loadTuningPreferences();
        tick();
        return resumed;
    }

    CommonModel& page() const { return *controller->commonModel(); }
    QmlCompModel& applyTree() const { return *m_tree.model(); }
    ImportExportHandler& importExport() { return m_importExport; }
    ProfileIOHandler& profiles() { return m_profiles; }
    SDKAccessor& sdk() { return m_sdk; }

    int restarts = 0;
    std::unique_ptr<ModelHandleController> controller;
    std::unique_ptr<LiveStatusModelHandler> liveStatus;
    std::unique_ptr<OcModelHandler> modes;
    std::unique_ptr<CpuCurveOptimizerModelHandler> curveOptimizer;
    std::unique_ptr<CpuCurveShaperModelHandler> curveShaper;
    std::unique_ptr<CoreModelHandler> cores;
    std::unique_ptr<ApuGfxModelHandler> graphics;
    std::unique_ptr<AdditionalModelHandler> additional;
    std::unique_ptr<MemoryModelHandler> memory;
    std::unique_ptr<SystemModelHandler> system;
    QList<ModelBaseHandler*> handlers;

private:
    SDKAccessor m_sdk;
    PreferencesIOHandler m_preferences;
    ProfileIOHandler m_profiles;
    SystemStateIOHandler m_systemState;
    SettingsIOHandler m_settingsFile;
    QmlCompModelHandler m_tree;
    ImportExportHandler m_importExport;
    std::unique_ptr<LiveStatusOf> m_liveSource;
    std::unique_ptr<OcModesOf> m_modesSource;
    std::unique_ptr<MemoryProfilesOf> m_memorySource;
    // Last, so the optimizer is destroyed before m_sdk and its store, which it points to.
    std::unique_ptr<CurveOptimizerAutomaticIOHandler> m_optimizerStore;
    std::unique_ptr<CurveOptimizerAutomatic> m_optimizer;
};

// The shipped machines, as the tables walk them.
inline const QStringList kShippedMachines = { QStringLiteral("default.json"), QStringLiteral("one-ccd.json"),
    QStringLiteral("four-ccd.json"), QStringLiteral("max-cores.json"), QStringLiteral("ddr4-older.json") };

// A simulated PC of one of the shipped machines, with the program started on it in a user mode (0 basic, 1
// advanced). The PC restarts when the program asked for it, and the program then starts again on it. With
// `automaticOptimizer` every start offers the automatic curve optimizer, with Stress in the installation
// folder from the first start on: the search looks for it as it starts.
class ProgramRig {
public:
    ProgramRig(const std::string& machine, int userMode, bool withAutomaticOptimizer = false)
        : hw((SystemUtils::resetCachesForTesting(), machine))
        , automaticOptimizer(withAutomaticOptimizer)
    {
        if (automaticOptimizer)
            hw.installation().copyBuilt("Stress");
        hw.initialise();
        SystemUtils::resetCachesForTesting();
        context.folder = QString::fromStdString(hw.installation().dir().string());
        context.processorName = SystemUtils::getProcessorName();
        context.appVersion = QStringLiteral("1.0.0.0");
        // The memory is asked about once per machine: each question starts an outside tool.
        static QMap<std::string, QString> memoryNames;
        if (!memoryNames.contains(machine))
            memoryNames.insert(machine, SystemUtils::getMemoryDescription());
        memoryName = memoryNames.value(machine);
        settings.userMode = userMode;
        settings.loadXprfProfileWarning = false;
        start();
    }
    ~ProgramRig()
    {
        program.reset();
        restartedSdk.reset();
    }

    // The program starts (again) on this PC, up to the tuning page's Workspace.
    Program& start()
    {
        program.reset();
        program = startIn(context);
        return *program;
    }

    // The program as installed in another folder starts on this PC: no profile, no preferences, nothing left
    // from before, so its page shows what the PC holds. The program of this rig ends first.
    std::unique_ptr<Program> startAfresh(const QString& folder)
    {
        program.reset();
        StateFileContext elsewhere = context;
        elsewhere.folder = folder;
        return startIn(elsewhere);
    }

    // The PC restarts: firmware writes come into force and the program starts again, applying what it left
    // in its to-do list.
    Program& restart()
    {
        program.reset();
        plat::requestRestart("test");
        restartedSdk = std::make_unique<TQ2SDKInterface>(hw.libraryPath());
        restartedSdk->initialise();
        return start();
    }

    TQ2SDKInterface& sdk() { return restartedSdk ? *restartedSdk : hw.sdk(); }

    std::unique_ptr<Program> startIn(const StateFileContext& where)
    {
        auto started = std::make_unique<Program>(sdk(), where, settings, memoryName, automaticOptimizer);
        started->acceptWarning();
        started->page().setISelectedPage(CommonModel::kTuningPage);
        return started;
    }

    SimulatedHardware hw;
    StateFileContext context;
    QString memoryName;
    FakeSettings settings;
    const bool automaticOptimizer;
    std::unique_ptr<TQ2SDKInterface> restartedSdk;
    std::unique_ptr<Program> program;
};

} // namespace tmtest
