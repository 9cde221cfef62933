#pragma once

#include "CoreModelHandler.h"
#include "PreferencesIOHandler.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"
#include "SystemUtils.h"

#include "platform/SimulatedPc.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>
#include <string>

namespace tmtest {

// The cores handler on a simulated PC of its own: a temporary installation with the machine profile, the
// hardware wrapper, the preferences file and the rank file in the installation folder.
class CoreRig {
public:
    explicit CoreRig(const std::string& profile = "default.json")
        : hw(profile)
    {
        // The classification and the processor name follow this machine.
        SystemUtils::resetCachesForTesting();
        context.folder = QString::fromStdString(hw.installation().dir().string());
        context.processorName = SystemUtils::getProcessorName();
        context.appVersion = QStringLiteral("1.2.3.4");
    }

    ~CoreRig()
    {
        handler.reset();
        // Switch lists replaced while the handler ran are deleted later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        restartedSdk.reset();
    }

    // Starts the wrapper and registers a handler on it; the call record then holds only what follows.
    CoreModelHandler& start()
    {
        if (!started) {
            hw.initialise();
            started = true;
        }
        preferences = std::make_unique<PreferencesIOHandler>(context);
        handler
            = std::make_unique<CoreModelHandler>(SDKAccessor(&sdk()), preferences.get(), nullptr, context);
        handler->qmlregister(nullptr);
        hw.record().clear();
        return *handler;
    }

    // The program starts again on the same PC (no restart): a new handler on the same state.
    CoreModelHandler& startAgain()
    {
        handler.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return start();
    }

    // The PC restarts: firmware writes come into force, on a wrapper started afresh.
    void restartPc()
    {
        if (!started) {
            hw.initialise();
            started = true;
        }
        handler.reset();
        plat::requestRestart("test");
        restartedSdk = std::make_unique<TQ2SDKInterface>(hw.libraryPath());
        restartedSdk->initialise();
        hw.record().clear();
    }

    // Cores switched off in the firmware and in force after a restart, before the handler starts: one
    // down-core mask per CCD index.
    void switchOffBeforeStart(const QList<std::pair<int, int>>& masksByCcd)
    {
        if (!started) {
            hw.initialise();
            started = true;
        }
        for (const auto& [mask, ccd] : masksByCcd)
            sdk().setDownCoreConfig(mask, static_cast<uint16_t>(ccd));
        restartPc();
    }

    TQ2SDKInterface& sdk() { return restartedSdk ? *restartedSdk : hw.sdk(); }
    SDKAccessor accessor() { return SDKAccessor(&sdk()); }
    CoreModel& model() { return *handler->model(); }

    // The firmware words of the down-core writes since the record was last cleared.
    QList<int> downCoreWords()
    {
        QList<int> words;
        for (const HwplatCall& call : hw.calls("SetDownCoreConfig", "bios"))
            words << std::stoi(call.arguments);
        return words;
    }

    SimulatedHardware hw;
    StateFileContext context;
    std::unique_ptr<PreferencesIOHandler> preferences;
    std::unique_ptr<CoreModelHandler> handler;
    std::unique_ptr<TQ2SDKInterface> restartedSdk;
    bool started = false;
};

// A profile made of a shipped one with fields replaced.
inline std::string machine(const nlohmann::json& patch, const std::string& shipped = "default.json")
{
    return SimulatedHardware::profileWith(shipped, patch);
}

} // namespace tmtest
