#include "ProgramParts.h"

#include "AdditionalModelHandler.h"
#include "ApuGfxModelHandler.h"
#include "AreaJoints.h"
#include "CoreModelHandler.h"
#include "CpuCurveOptimizerModelHandler.h"
#include "CpuCurveShaperModelHandler.h"
#include "FontSubstitution.h"
#include "InfoModelHandler.h"
#include "LiveStatusModelHandler.h"
#include "MemoryModelHandler.h"
#include "ModelBaseHandler.h"
#include "ModelHandleController.h"
#include "OcModelHandler.h"
#include "PowerAndRestart.h"
#include "SettingsModelHandler.h"
#include "SystemModelHandler.h"

// The one place that names the concrete handlers and controllers.
ProgramParts programParts()
{
    ProgramParts parts;
    // The nine tuning areas, in the order every broadcast visits them. A slot stays empty until its area's
    // handler exists; adding it is one line here (with its #include above), like the ones filled below.
    parts.handlerSlots = {
        { QStringLiteral("Live status"),
            []() -> ModelBaseHandler* { return LiveStatusModelHandler::getInstance(); } },
        { QStringLiteral("Operating modes"),
            []() -> ModelBaseHandler* {
                OcModelHandler* handler = OcModelHandler::getInstance();
                handler->setSettings(SettingsModelHandler::getInstance());
                return handler;
            } },
        { QStringLiteral("Curve optimizer"),
            []() -> ModelBaseHandler* {
                CpuCurveOptimizerModelHandler* handler = CpuCurveOptimizerModelHandler::getInstance();
                handler->setSettings(SettingsModelHandler::getInstance());
                return handler;
            } },
        { QStringLiteral("Curve shaper"),
            []() -> ModelBaseHandler* {
                CpuCurveShaperModelHandler* handler = CpuCurveShaperModelHandler::getInstance();
                handler->setSettings(SettingsModelHandler::getInstance());
                return handler;
            } },
        { QStringLiteral("Core"), []() -> ModelBaseHandler* { return CoreModelHandler::getInstance(); } },
        { QStringLiteral("Integrated graphics"),
            []() -> ModelBaseHandler* {
                ApuGfxModelHandler* handler = ApuGfxModelHandler::getInstance();
                handler->setSettings(SettingsModelHandler::getInstance());
                return handler;
            } },
        { QStringLiteral("Additional controls"),
            []() -> ModelBaseHandler* { return AdditionalModelHandler::getInstance(); } },
        { QStringLiteral("Memory"),
            []() -> ModelBaseHandler* {
                return MemoryModelHandler::getInstance(SettingsModelHandler::getInstance());
            } },
        { QStringLiteral("System"), []() -> ModelBaseHandler* { return SystemModelHandler::getInstance(); } },
    };
    // The tuning controller and the settings and information handlers: each getter returns the singleton,
    // made on first use. The controller reads the values the settings pages applied.
    parts.tuningController = []() -> TuningControllerHooks* {
        ModelHandleController* controller = ModelHandleController::getInstance();
        controller->setSettings(SettingsModelHandler::getInstance());
        return controller;
    };
    parts.settings = []() -> SettingsHandlerHooks* { return SettingsModelHandler::getInstance(); };
    parts.info = []() -> InfoHandlerHooks* { return InfoModelHandler::getInstance(); };
    // The pages name fonts this system may lack; they are mapped onto installed ones before any text is laid
    // out.
    parts.beforePageLoad = Look::installFontSubstitutions;
    // The areas follow one another's values through their models, which exist once the handlers registered.
    parts.joinAreas = [] {
        joinAreas({ OcModelHandler::getInstance()->model(), CoreModelHandler::getInstance()->model(),
            AdditionalModelHandler::getInstance()->model(),
            CpuCurveOptimizerModelHandler::getInstance()->model(),
            CpuCurveShaperModelHandler::getInstance()->model(),
            MemoryModelHandler::getInstance(SettingsModelHandler::getInstance())->model(),
            ApuGfxModelHandler::getInstance()->model() });
    };
    // Suspend and resume reach the tuning controller on the GUI thread; a suspend waits for its work.
    SystemUtils::setSuspendResumeTarget([](void*, unsigned long type, void*) {
        ModelHandleController::getInstance()->handleSuspendResume(static_cast<int>(type));
    });
    return parts;
}
