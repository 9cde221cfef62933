#pragma once

#include "ChangeRecords.h"
#include "FakeHandler.h"
#include "FakeSettings.h"
#include "ModelHandleController.h"
#include "PreferencesIOHandler.h"
#include "ProfileIOHandler.h"
#include "SDKAccessor.h"
#include "SettingsIOHandler.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"
#include "SystemStateIOHandler.h"

#include <platform/SimulatedPc.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <memory>
#include <optional>
#include <string>

namespace tmtest {

// A handler that writes its own entries through the hardware facade, so an apply shows up in the
// simulated library's call record; an entry whose write fails stays in the selection. Each entry's
// varValues holds the integer to write.
class WritingHandler : public FakeHandler {
public:
    WritingHandler(QString handlerName, qint32 handlerConfigId, const SDKAccessor& sdk)
        : FakeHandler(std::move(handlerName), handlerConfigId)
        , m_sdk(sdk)
    {
    }

    // The flags of each applyTuning call: restart, processor ticked, memory ticked.
    QList<QList<bool>> applyFlags;

    void applyTuning(QList<CompDataGroup>& selection, const bool& c_bRestart, const bool& c_bCpu,
        const bool& c_bMemory) override
    {
        calls.append(QStringLiteral("applyTuning"));
        applyFlags.append({ c_bRestart, c_bCpu, c_bMemory });
        for (qsizetype g = selection.size() - 1; g >= 0; --g) {
            CompDataGroup& group = selection[g];
            if (group.iHandlerConfigID != configId)
                continue;
            for (qsizetype i = group.listCompData.size() - 1; i >= 0; --i) {
                const CompData& data = group.listCompData.at(i);
                if (m_sdk.setValueByID(data.iConfigID, data.varValues.toInt(), WriteTargetImmediate) != 0)
                    continue;
                written.append(data);
                group.listCompData.removeAt(i);
            }
            if (group.listCompData.isEmpty())
                selection.removeAt(g);
        }
    }

private:
    const SDKAccessor& m_sdk;
};

// The controller on a fresh simulated PC with a processor and a memory handler, its state files in the
// PC's installation folder, and the restart of the system services (recorded in the simulated PC).
class ControllerRig {
public:
    static inline const QString kProcessorName = QStringLiteral("Valmor Simulated 16-Core Processor");
    static inline const QString kMemoryName = QStringLiteral("32 GB DDR5");

    explicit ControllerRig(const std::string& profile = "default.json",
        const std::optional<ProcessorClass>& processor = std::nullopt)
        : hw(profile, processor)
        , sdk(&hw.sdk())
        , context { QString::fromStdString(hw.installation().dir().string()), kProcessorName,
            QStringLiteral("1.0.0.0") }
        , preferences(context)
        , profiles(context)
        , systemState(context)
        , settingsFile(context)
        , cpu(QStringLiteral("Cores"), 5000, sdk)
        , ram(QStringLiteral("MemoryModel"), 8000, sdk)
    {
        hw.initialise();
        cpu.supportedTypes = { 1, 2 };
        ram.supportedTypes = { 1, 4 };
        handlers = { &cpu, &ram };
        ModelHandleController::Collaborators c;
        c.sdk = &sdk;
        c.preferences = &preferences;
        c.profiles = &profiles;
        c.systemState = &systemState;
        c.settingsFile = &settingsFile;
        c.settings = &settings;
        c.compModelHandler = &tree;
        c.processorSupported = true;
        c.processorName = kProcessorName;
        c.memoryDescription = [] { return kMemoryName; };
        c.importExport = &importExport;
        controller = std::make_unique<ModelHandleController>(c);
    }
    ~ControllerRig()
    {
        controller.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the window controller does at start: list, registration, status, the two cards, the check.
    void start(bool checkOverclocking = true)
    {
        controller->setModelHandlers(&handlers);
        controller->qmlregister(nullptr);
        controller->getHandlerStatus();
        controller->addCpuHardwareEntry(kProcessorName);
        controller->addRamHardwareEntry(kMemoryName);
        if (checkOverclocking)
            controller->checkOverclockingSupport();
    }

    CommonModel* model() const { return controller->commonModel(); }
    QmlCompModel* treeModel() const { return tree.model(); }
    static QString cpuCard() { return QStringLiteral("CPU - ") + kProcessorName; }
    static QString ramCard() { return QStringLiteral("RAM - ") + kMemoryName; }
    bool fileExists(const QString& name) const { return QFile::exists(context.pathOf(name)); }

    // The changes each handler reports at the next check; ppt() and memoryClock() make typical ones.
    void cpuChanges(const QList<CompData>& rows) { cpu.pendingChanges = changeGroup(cpuCard(), 5000, rows); }
    void ramChanges(const QList<CompData>& rows) { ram.pendingChanges = changeGroup(ramCard(), 8000, rows); }
    // A PPT limit (written in W) and a memory clock (in MHz), both of which the simulated PC accepts.
    static CompData ppt(bool restart = false)
    {
        CompData data = changeRow(3009, 5001, restart, QStringLiteral("PPT Limit"));
        data.varValues = 88; // W
        return data;
    }
    static CompData memoryClock(bool restart = false)
    {
        CompData data = changeRow(8014, 8012, restart, QStringLiteral("Memory Clock"));
        data.varValues = 3000;
        return data;
    }

    SimulatedHardware hw;
    SDKAccessor sdk;
    StateFileContext context;
    PreferencesIOHandler preferences;
    ProfileIOHandler profiles;
    SystemStateIOHandler systemState;
    SettingsIOHandler settingsFile;
    FakeSettings settings;
    QmlCompModelHandler tree;
    ImportExportHandler importExport { &sdk, &settings };
    WritingHandler cpu;
    WritingHandler ram;
    QList<ModelBaseHandler*> handlers;
    std::unique_ptr<ModelHandleController> controller;
};

} // namespace tmtest
