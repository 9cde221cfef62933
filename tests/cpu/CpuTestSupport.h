#pragma once

#include "AdditionalModelHandler.h"
#include "CorvidApiInterface.h"
#include "CorvidHandler.h"
#include "LiveStatusModelHandler.h"
#include "PreferencesIOHandler.h"
#include "SDKAccessor.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"
#include "SystemUtils.h"

#include <platform/SimulatedPc.h>

#include <QObject>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace tmtest {

// Keeps the telemetry records instead of writing them: "section|key|kind|value".
class RecordingCorvid : public CorvidApiInterface {
public:
    QStringList records;
    void createFiles() override { }
    void addJSONInfo(
        const QString& section, const QString& key, const QString& kind, const QString& value) override
    {
        records.append(section + QLatin1Char('|') + key + QLatin1Char('|') + kind + QLatin1Char('|') + value);
    }
    void flushFiles() override { }
};

// A fresh simulated PC with the processor pages' collaborators on it: the accessor, the preferences file in
// the installation folder and the telemetry handler on a recorder. A test can change the PC and restart it
// before the handlers are made, and again later.
class CpuRig {
public:
    using Setup = std::function<void(const SDKAccessor&)>;

    // `setup` changes the PC before anything reads it: immediate writes stay in force, firmware writes
    // come into force when `restartAfterSetup` restarts the PC.
    explicit CpuRig(
        const std::string& profile = "default.json", const Setup& setup = {}, bool restartAfterSetup = false)
        : hw((SystemUtils::resetCachesForTesting(), profile))
    {
        hw.initialise();
        folder = QString::fromStdString(hw.installation().dir().string());
        accessor = std::make_unique<SDKAccessor>(&hw.sdk());
        if (setup)
            setup(*accessor);
        if (restartAfterSetup)
            restart();
        preferences = std::make_unique<PreferencesIOHandler>(context());
        auto c = CorvidHandler::Collaborators::simulatedPc();
        c.recorder = &recorder;
        telemetry = std::make_unique<CorvidHandler>(std::move(c));
    }

    // The PC restarts: firmware writes come into force, immediate ones are gone; a new wrapper reads it.
    void restart()
    {
        plat::requestRestart("test");
        restarted = std::make_unique<TQ2SDKInterface>(hw.libraryPath());
        restarted->initialise();
        accessor = std::make_unique<SDKAccessor>(restarted.get());
        hw.record().clear();
    }

    // One metrics tick: the live block is read again.
    void tick() { accessor->updateAllCPUData(); }

    StateFileContext context() const
    {
        return StateFileContext { folder, processorName(), QStringLiteral("1.0.0.0") };
    }
    static QString processorName() { return SystemUtils::getProcessorName(); }
    static QString cpuTitle() { return QStringLiteral("CPU - ") + processorName(); }

    CpuCollaborators collaborators() const
    {
        CpuCollaborators c;
        c.accessor = accessor.get();
        c.preferences = preferences.get();
        c.telemetry = telemetry.get();
        c.processorType = SystemUtils::getProcessorType();
        c.processorName = processorName();
        return c;
    }
    LiveStatusModelHandler::Collaborators liveStatus() const { return collaborators(); }
    AdditionalModelHandler::Collaborators additional() const { return { collaborators(), {} }; }

    // Argument texts of the calls of one library operation since the last clear.
    QStringList calls(const std::string& name)
    {
        QStringList out;
        for (const HwplatCall& call : hw.calls(name))
            out << QString::fromStdString(call.arguments);
        return out;
    }

    SimulatedHardware hw;
    QString folder; // the installation folder, where the state files go
    std::unique_ptr<TQ2SDKInterface> restarted;
    std::unique_ptr<SDKAccessor> accessor;
    std::unique_ptr<PreferencesIOHandler> preferences;
    RecordingCorvid recorder;
    std::unique_ptr<CorvidHandler> telemetry;
};

// Records the named signals of an object in the order they arrive.
class SignalOrder : public QObject {
public:
    template <typename T>
    SignalOrder(T* object, std::initializer_list<std::pair<void (T::*)(), const char*>> named)
    {
        for (const auto& [signal, name] : named)
            connect(object, signal, this, [this, n = QString::fromLatin1(name)] { names << n; });
    }
    QStringList take() { return std::exchange(names, {}); }
    QStringList names;
};

} // namespace tmtest
