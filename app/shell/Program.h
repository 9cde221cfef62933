#pragma once

#include "WindowController.h"

#include <QList>

#include <functional>

// What the program is made of beyond the shell: the tuning areas' handlers and the objects the window
// controller drives. app/ProgramParts.cpp fills it; a part not built yet stays empty.
struct ProgramParts {
    QList<WindowController::HandlerSlot> handlerSlots;
    std::function<TuningControllerHooks*()> tuningController;
    std::function<SettingsHandlerHooks*()> settings;
    std::function<InfoHandlerHooks*()> info;
    // Runs once the application object exists, before the root page loads (font set-up and the like).
    std::function<void()> beforePageLoad;
    // Runs once every tuning area has registered its models: joins the areas that follow one another.
    std::function<void()> joinAreas;
};

class QLocale;
class QTranslator;

namespace Program {

// Loads the user-interface translation for `locale` from `folder` (e.g. "German.qm") and installs it;
// false, and the interface stays in its source language, when there is none.
bool installTranslation(QTranslator& translator, const QString& folder, const QLocale& locale);

// The whole life of the main program: the machine profile's check, single instance, signals, translation,
// usage session, the window and its start-up stages, the event loop, and an orderly end. The event loop's
// code; 0 for a second start; 78 (hwplat::kBrokenMachineProfileExit), before any window, when the machine profile is broken
// (the file, the field and the fault on standard error); -1 when a start-up step or the event loop threw, or
// the root page did not load.
int run(int argc, char** argv, const ProgramParts& parts);

// Removes the temporaries that writers killed before they could rename them left beside the program and in
// its Profiles folder (plat::removeStaleTemporariesIn): at a start, no writer of this installation runs.
void sweepTemporaries(const QString& installationFolder);

// Whether the pages are drawn by Qt Quick's software renderer. It repaints only what changed, so a
// Dashboard whose values change once a second costs a few small repaints rather than a whole frame, and it
// needs no graphics library in memory. `QT_QUICK_BACKEND` or `QSG_RHI_BACKEND` in the environment
// (`quickBackend`, `rhiBackend`) choose otherwise, e.g. QSG_RHI_BACKEND=opengl for the shadows, glows and
// blur behind dialogs that only the accelerated renderer draws.
bool useSoftwareRenderer(const QString& quickBackend, const QString& rhiBackend);

} // namespace Program
