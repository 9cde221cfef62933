#pragma once

#include "FakeSettings.h"
#include "MemoryControl.h"
#include "MemoryModel.h"
#include "MemoryModelHandler.h"
#include "PreferencesIOHandler.h"
#include "SDKAccessor.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"
#include "SystemUtils.h"

#include <platform/SimulatedPc.h>

#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace tmtest {

// The simulated PC, optionally changed and restarted before the page is built, and the memory handler on it
// with test settings (MT/s unless asked otherwise, no warning before a profile load) and its own preferences.
class MemoryPageRig {
public:
    using Setup = std::function<void(const SDKAccessor&)>;

    explicit MemoryPageRig(
        const std::string& profile = "default.json", int clockUnit = 1, const Setup& beforeRestart = {})
        : hw((SystemUtils::resetCachesForTesting(), profile))
    {
        hw.initialise();
        TQ2SDKInterface* sdk = &hw.sdk();
        if (beforeRestart) {
            beforeRestart(SDKAccessor(sdk));
            plat::requestRestart("test");
            restarted = std::make_unique<TQ2SDKInterface>(hw.libraryPath());
            restarted->initialise();
            sdk = restarted.get();
        }
        accessor = std::make_unique<SDKAccessor>(sdk);
        settings.clockUnitType = clockUnit;
        settings.loadXprfProfileWarning = false;
        preferences = std::make_unique<PreferencesIOHandler>(
            StateFileContext { QString::fromStdString(hw.installation().dir().string()),
                QStringLiteral("Test"), QStringLiteral("1.0") });
    }

    // The handler as the program makes it, with the machine's classification flags.
    MemoryModelHandler::Collaborators collaborators()
    {
        MemoryModelHandler::Collaborators c;
        c.accessor = accessor.get();
        c.settings = &settings;
        c.preferences = preferences.get();
        c.processorType = SystemUtils::getProcessorType();
        c.processorFamilyA = bProcessorFamilyA;
        c.processorFamilyB = bProcessorFamilyB;
        c.liveSocVoltage = bLiveSocVoltage;
        c.memoryDescription = memoryDescription;
        return c;
    }

    // Builds the page as registration does, without an engine.
    MemoryModelHandler& build()
    {
        handler = std::make_unique<MemoryModelHandler>(collaborators());
        handler->createModels();
        handler->buildMemoryPage();
        return *handler;
    }

    // Builds the page and shows it, as the user opens the memory card.
    MemoryModelHandler& buildShown()
    {
        build().handleHardwareViewChanged(4, 1);
        return *handler;
    }

    MemoryModel& model() { return *handler->model(); }
    MemoryControl* group(int index) { return model().getMemoryControl(index); }
    MemoryCompDetails* setting(int index, int id) { return group(index)->findSetting(id); }

    QString memoryDescription = QStringLiteral("32 GB DDR5");
    SimulatedHardware hw;
    std::unique_ptr<TQ2SDKInterface> restarted;
    std::unique_ptr<SDKAccessor> accessor;
    FakeSettings settings;
    std::unique_ptr<PreferencesIOHandler> preferences;
    std::unique_ptr<MemoryModelHandler> handler;
};

// A machine on which a memory-profile mode and profile (and, when given, a PMIC VDD) were set and brought
// into force by a restart before the page is built.
inline MemoryPageRig::Setup profileInForce(int mode, int profile, double pmicVdd = 0.0)
{
    return [=](const SDKAccessor& hw) {
        QCOMPARE(hw.setValueByID(8005, mode, 0), 0);
        QCOMPARE(hw.setValueByID(8006, profile, 0), 0);
        if (pmicVdd > 0.0)
            QCOMPARE(hw.setValueByIDDouble(8020, pmicVdd, 0), 0);
    };
}

} // namespace tmtest
