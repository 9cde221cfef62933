#pragma once

#include "AdditionalModelHandler.h"
#include "ApuGfxModelHandler.h"
#include "AreaJoints.h"
#include "CoreModelHandler.h"
#include "CorvidApiInterface.h"
#include "CorvidHandler.h"
#include "CpuCurveOptimizerModelHandler.h"
#include "CpuCurveShaperModelHandler.h"
#include "CurveOptimizerAutomatic.h"
#include "FakeSettings.h"
#include "HandlerHooks.h"
#include "LiveStatusModelHandler.h"
#include "OcModelHandler.h"
#include "PowerAndRestart.h"
#include "PreferencesIOHandler.h"
#include "SDKAccessor.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"
#include "SystemUtils.h"

#include "platform/Registry.h"
#include "platform/SimulatedPc.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace tmtest {

// The controller as the curve optimizer sees it: every call in order, with answers a test chooses.
class FakeCoController : public CurveOptimizerControllerHooks {
public:
    QStringList calls;
    bool writeRetentionResult = true;
    bool removeRetentionResult = true;

    bool writeCoRetention() override
    {
        calls << QStringLiteral("writeCoRetention");
        return writeRetentionResult;
    }
    bool removeCoRetention() override
    {
        calls << QStringLiteral("removeCoRetention");
        return removeRetentionResult;
    }
    void setAutomaticCurveOptimizerAppState(const bool& c_bValue) override
    {
        calls << QStringLiteral("automatic %1").arg(c_bValue);
    }
    void setManualCurveOptimizerAppState(const bool& c_bValue) override
    {
        calls << QStringLiteral("manual %1").arg(c_bValue);
    }
    // The simulated PC takes the request, as the controller passes it on.
    void restartSystem() override
    {
        calls << QStringLiteral("restartSystem");
        SystemUtils::restartSystem(nullptr, QDateTime::currentDateTime());
    }
};

// Keeps what the telemetry handler hands to the recorder: "section|key|kind|value".
class RecordingRecorder : public CorvidApiInterface {
public:
    QStringList records;
    void createFiles() override { }
    void addJSONInfo(
        const QString& section, const QString& key, const QString& kind, const QString& value) override
    {
        records << QStringList { section, key, kind, value }.join(QLatin1Char('|'));
    }
    void flushFiles() override { }
};

// The curve optimizer handler on a simulated PC of its own: the hardware wrapper, the automatic optimizer
// with its store in the installation folder, preferences, telemetry that records user actions, a
// controller and settings that tests control, and the parked-core and LCM state a test sets.
class CurveRig {
public:
    explicit CurveRig(const std::string& profile = "default.json",
        const std::optional<ProcessorClass>& processorClass = std::nullopt)
        : hw(profile, processorClass)
    {
        // The automatic method needs the Stress program beside the executable.
        hw.installation().copyBuilt("Stress");
        hw.installation().copyBuilt("libtq-cst.so");
        SystemUtils::resetCachesForTesting();
        context.folder = QString::fromStdString(hw.installation().dir().string());
        context.processorName = SystemUtils::getProcessorName();
        context.appVersion = QStringLiteral("1.2.3.4");
    }

    ~CurveRig()
    {
        additional.reset();
        liveStatus.reset();
        cores.reset();
        oc.reset();
        gfx.reset();
        curveShaper.reset();
        handler.reset();
        optimizer.reset();
        store.reset();
        accessor.reset();
        restartedSdk.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Makes the optimizer and the handler and registers it; the call record then holds only what follows.
    CpuCurveOptimizerModelHandler& start()
    {
        if (!restartedSdk)
            hw.initialise();
        accessor = std::make_unique<SDKAccessor>(restartedSdk ? restartedSdk.get() : &hw.sdk());
        preferences = std::make_unique<PreferencesIOHandler>(context);
        // Telemetry on, so user actions reach the recorder.
        plat::Registry().setValue("HKLM\\SOFTWARE\\Valmor\\Tunemark", "EnableAT", std::string("true"));
        auto corvid = CorvidHandler::Collaborators::simulatedPc();
        corvid.recorder = &recorder;
        corvid.appDir = context.folder;
        telemetry = std::make_unique<CorvidHandler>(std::move(corvid));
        store = std::make_unique<CurveOptimizerAutomaticIOHandler>();
        optimizer = std::make_unique<CurveOptimizerAutomatic>(
            accessor.get(), store.get(),
            [this](QProcess*, int thread, int seconds, int) {
                optimizerRuns << QStringLiteral("%1 %2").arg(thread).arg(seconds);
                return false;
            },
            [](int) {});

        CpuCurveOptimizerModelHandler::Collaborators c;
        c.accessor = accessor.get();
        c.processorType = SystemUtils::getProcessorType();
        c.telemetry = telemetry.get();
        c.settings = withoutSettings ? nullptr : &settings;
        c.preferences = preferences.get();
        c.controller = &controller;
        c.optimizer = optimizer.get();
        if (launcher)
            c.stress = launcher;
        c.system.coresParked = [this] { return coresParked; };
        c.system.lcm = [this] { return lcm; };
        c.processorName = context.processorName;
        c.appDir = context.folder;
        handler = std::make_unique<CpuCurveOptimizerModelHandler>(std::move(c));
        status = handler->qmlregister(nullptr);
        hw.record().clear();
        return *handler;
    }

    CpuCurveOptimizerModel& model() { return *handler->model(); }

    // The other processor areas' handlers on the same PC, whose models the processor pages show beside the
    // curve optimizer's, joined with it as the program joins them.
    void startNeighbours()
    {
        cores = std::make_unique<CoreModelHandler>(*accessor, nullptr, nullptr, context);
        cores->qmlregister(nullptr);
        CpuCollaborators c;
        c.accessor = accessor.get();
        c.processorType = SystemUtils::getProcessorType();
        c.processorName = context.processorName;
        liveStatus = std::make_unique<LiveStatusModelHandler>(c);
        liveStatus->qmlregister(nullptr);
        additional
            = std::make_unique<AdditionalModelHandler>(AdditionalModelHandler::Collaborators { c, {} });
        additional->qmlregister(nullptr);
        const CpuHandlerCollaborators withSettings { c, &settings };
        oc = std::make_unique<OcModelHandler>(withSettings);
        oc->qmlregister(nullptr);
        gfx = std::make_unique<ApuGfxModelHandler>(withSettings);
        gfx->qmlregister(nullptr);
        curveShaper = std::make_unique<CpuCurveShaperModelHandler>(withSettings);
        curveShaper->qmlregister(nullptr);
        for (ModelBaseHandler* neighbour : std::initializer_list<ModelBaseHandler*> {
                 cores.get(), liveStatus.get(), additional.get(), oc.get(), gfx.get(), curveShaper.get() })
            neighbour->handleHardwareViewChanged(2, 1);
        joinAreas({ oc->model(), cores->model(), additional->model(), handler ? handler->model() : nullptr,
            curveShaper->model(), nullptr });
    }

    // Parks present cores in the firmware and restarts the PC before the handler starts: `mask` has bit k
    // for the k-th present core of the CCD.
    void parkBeforeStart(int mask, int ccd)
    {
        hw.initialise();
        hw.sdk().setDownCoreConfig(mask, static_cast<uint16_t>(ccd));
        plat::requestRestart("test");
        restartedSdk = std::make_unique<TQ2SDKInterface>(hw.libraryPath());
        restartedSdk->initialise();
    }

    // The curve offset writes since the record was cleared: "<device> <operation> <arguments>".
    QStringList curveWrites()
    {
        QStringList writes;
        for (const HwplatCall& call : hw.record().calls())
            if (call.name.rfind("SetCurveOptimizer", 0) == 0)
                writes << QString::fromStdString(call.device + " " + call.name + " " + call.arguments);
        return writes;
    }

    // The offsets in force, one per present, active core, and the mode in force.
    QList<int> offsetsInForce()
    {
        CurveOptimizerStatus status;
        accessor->getCurrentCurveOptimizerStatus(4002, status);
        return status.offsets;
    }
    int modeInForce()
    {
        CurveOptimizerStatus status;
        accessor->getCurrentCurveOptimizerStatus(4002, status);
        return status.optionId;
    }

    // User actions recorded by telemetry.
    QStringList userActions() const
    {
        QStringList actions;
        for (const QString& record : recorder.records)
            if (record.startsWith(QStringLiteral("Actions|UserClicks|")))
                actions << record.section(QLatin1Char('|'), 3);
        return actions;
    }

    // Presses a button of the pop-up the handler loaded, as the page does.
    void press(int button)
    {
        model().setBPopUpVisible(true);
        model().setIPopUpSelectedButtonIndex(button);
        emit model().cpuCurveOptimizerPopUpButtonClicked();
        model().setBPopUpVisible(false);
    }

    // The action button: the pop-up the handler chooses for this stock state.
    int openPopUp(bool stock)
    {
        model().setBIsSystemCurrentInStockMode(stock);
        emit model().loadCpuCurveOptimizerPopUpInfo();
        return model().shownPopUpId();
    }

    // Restarts recorded by the simulated PC.
    int restartRequests()
    {
        QFile log(QString::fromStdString((hw.installation().systemRoot() / "restart-requests.log").string()));
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return int(log.readAll().count('\n'));
    }

    SimulatedHardware hw;
    StateFileContext context;
    FakeSettings settings;
    // The handler starts before the settings pages exist.
    bool withoutSettings = false;
    FakeCoController controller;
    RecordingRecorder recorder;
    bool coresParked = false;
    int lcm = 0;
    // The handler's Stress launcher; empty: Stress from the installation folder.
    CpuCurveOptimizerModelHandler::StressLauncher launcher;
    // What the optimizer asked to run ("<thread> <seconds>"); its launcher starts nothing.
    QStringList optimizerRuns;
    int status = -1;
    std::unique_ptr<TQ2SDKInterface> restartedSdk;
    std::unique_ptr<SDKAccessor> accessor;
    std::unique_ptr<PreferencesIOHandler> preferences;
    std::unique_ptr<CorvidHandler> telemetry;
    std::unique_ptr<CurveOptimizerAutomaticIOHandler> store;
    std::unique_ptr<CurveOptimizerAutomatic> optimizer;
    std::unique_ptr<CpuCurveOptimizerModelHandler> handler;
    std::unique_ptr<CoreModelHandler> cores;
    std::unique_ptr<LiveStatusModelHandler> liveStatus;
    std::unique_ptr<AdditionalModelHandler> additional;
    std::unique_ptr<OcModelHandler> oc;
    std::unique_ptr<ApuGfxModelHandler> gfx;
    std::unique_ptr<CpuCurveShaperModelHandler> curveShaper;
};

// A record of a profile's section, as a file holds it: ID, value and value kind.
inline TuningRecord record(int id, const QVariant& value, int kind = 1)
{
    TuningRecord r;
    r.iConfigID = id;
    r.value = value;
    r.iValueKind = kind;
    return r;
}

// The first record of that ID in a checked section.
inline const TuningRecord& recordOf(const ImportHardwareEntry& entry, int id)
{
    const QList<TuningRecord>& records = entry.listGroups.first().listRecords;
    return *std::find_if(
        records.begin(), records.end(), [id](const TuningRecord& r) { return r.iConfigID == id; });
}

// A profile made of a shipped one with fields replaced.
inline std::string machine(const nlohmann::json& patch, const std::string& shipped = "default.json")
{
    return SimulatedHardware::profileWith(shipped, patch);
}

} // namespace tmtest
