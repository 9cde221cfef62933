#include "Program.h"

#include "Application.h"
#include "CorvidHandler.h"
#include "CustomApplicationWindow.h"
#include "InstanceMessenger.h"
#include "Log.h"
#include "OutsideTools.h"
#include "PowerAndRestart.h"
#include "ProfileIOHandler.h"
#include "Style.h"
#include "SystemUtils.h"

#include "hwplat/MachineCheck.h"
#include "platform/TemporaryFiles.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThread>
#include <QTranslator>
#include <QUrl>

#include <memory>
#include <utility>

namespace Program {

bool installTranslation(QTranslator& translator, const QString& folder, const QLocale& locale)
{
    if (!translator.load(SystemUtils::getTranslationFileName(locale), folder))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

void sweepTemporaries(const QString& installationFolder)
{
    for (const QString& folder :
        { installationFolder, ProfileIOHandler::profilesFolderIn(installationFolder) })
        plat::removeStaleTemporariesIn(QFile::encodeName(folder).toStdString());
}

bool useSoftwareRenderer(const QString& quickBackend, const QString& rhiBackend)
{
    return quickBackend.isEmpty() && rhiBackend.isEmpty();
}

int run(int argc, char** argv, const ProgramParts& parts)
{
    // Everything below reads the simulated PC. A machine profile that does not describe a PC whole is said
    // here, naming its file and field, rather than misread later as some other fault behind an error page.
    if (const int refused = hwplat::refuseBrokenMachineProfile("Tunemark"))
        return refused;

    // With Qt's own scaling on, a 144-DPI screen would be reported as 96 DPI at pixel ratio 1.5 while the
    // pages scale by the window's dpi as well: everything would be scaled twice.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Drawn between the events, not on a thread of its own: the software renderer's shapes (the gauge
    // dials) read their window while they draw, which a page taken down meanwhile would pull away.
    if (useSoftwareRenderer(qEnvironmentVariable("QT_QUICK_BACKEND"), qEnvironmentVariable("QSG_RHI_BACKEND")))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<QTranslator> translator;
    std::unique_ptr<WindowController> controller;
    CorvidHandler* telemetry = nullptr;
    int code = -1;
    // Every way the program ends comes through here once its event loop is over: a close of the window
    // (its title bar, the window manager, the error page's Exit), SIGTERM or SIGINT, the update's installer
    // launched. What the program started stops first, while the session still records it.
    bool runsEnded = false;
    const auto endRuns = [&] {
        if (!std::exchange(runsEnded, true) && controller)
            controller->endRuns();
    };
    try {
        app = std::make_unique<QGuiApplication>(argc, argv);
        if (SystemUtils::isAnotherInstanceRunning()) {
            InstanceMessenger::instance()->sendToRunningInstance(InstanceMessenger::kShowMainWindow);
            app.reset();
            return 0;
        }
        Application::installSignalHandlers();
        sweepTemporaries(SystemUtils::getApplicationDirPath());

        translator = std::make_unique<QTranslator>();
        installTranslation(*translator, SystemUtils::getApplicationDirPath() + QStringLiteral("/Languages/"),
            QLocale::system());

        telemetry = CorvidHandler::getInstance();
        telemetry->startSession();

        // The outside tools that "Launch..." starts leave their usage record.
        OutsideTools::setUserActionRecorder(
            [telemetry](const QString& action) { telemetry->logUserAction(action); });
        qmlRegisterType<CustomApplicationWindow>("CustomQml", 1, 0, "CustomWindow");
        Look::registerStyle();
        if (parts.beforePageLoad)
            parts.beforePageLoad();

        WindowController::Collaborators collaborators = WindowController::Collaborators::program();
        collaborators.handlerSlots = parts.handlerSlots;
        collaborators.tuningController = parts.tuningController;
        collaborators.settings = parts.settings;
        collaborators.info = parts.info;
        collaborators.createMessageWindow = [] { InstanceMessenger::instance()->createMessageWindow(); };
        collaborators.joinAreas = parts.joinAreas;
        controller = std::make_unique<WindowController>(std::move(collaborators));
        InstanceMessenger::instance()->setShowMainWindowHandler(
            [window = controller.get()] { window->showMainWindow(); });

        bool sessionOpen = false;
        if (controller->loadBaseWindow()) {
            if (controller->init()) {
                sessionOpen = controller->runStartupChecks();
                controller->selectStartPage();
            }
            code = Application::quitRequested() ? 0 : app->exec();
            endRuns();
            if (sessionOpen)
                telemetry->closeSession();
        }
    } catch (...) {
        Log::write(QStringLiteral("Tunemark ended by an unexpected exception"));
        code = -1;
    }
    try {
        endRuns();
    } catch (...) {
        Log::write(QStringLiteral("Stopping the runs at the end failed"));
    }

    // The pages go before the models and the application object they use; the telemetry thread ends
    // before the application object does. A power event that still comes finds nothing to run.
    SystemUtils::setSuspendResumeTarget({});
    OutsideTools::setUserActionRecorder({});
    InstanceMessenger::instance()->setShowMainWindowHandler({});
    controller.reset();
    if (telemetry && telemetry->thread() != QThread::currentThread()) {
        telemetry->thread()->quit();
        telemetry->thread()->wait();
    }
    translator.reset();
    app.reset();
    return code;
}

} // namespace Program
