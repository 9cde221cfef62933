/*
 * Takes the program from an empty QML engine to a window with live values. The expected order is
 * loadBaseWindow(), init(), runStartupChecks() and selectStartPage(). The two middle stages run
 * inside guarded(), which turns an exception into an error signal and sets m_startupFailed, and
 * that flag then silences selectStartPage() and onWarningAccepted(). Outside parts are reached
 * through the function table m_c, whose entries are tested before use. Once the user has answered
 * the warning, the metrics timer drives metricsTimerTriggered(), which re-reads the processor data
 * and passes the refresh on to the handlers and the tuning controller.
 */
#include "WindowController.h"

#include "CustomApplicationWindow.h"
#include "ErrorPair.h"
#include "Log.h"
#include "ModelBaseHandler.h"
#include "PowerAndRestart.h"
#include "PreferencesIOHandler.h"
#include "SDKAccessor.h"
#include "ShellHooks.h"
#include "StartupErrors.h"
#include "SystemStateIOHandler.h"
#include "SystemUtils.h"
#include "Validator.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>

#include <exception>
#include <new>
#include <stdexcept>

namespace {
// The two swap codes are answers of showProcessorSwapPopUp() that open the dialog, the kTodo codes
// are answers of processPendingTodo(), and the kSkip codes are the reason sent with
// signalSkipWarningPage().
constexpr int kProcessorSwapProfiles = 6;
constexpr int kProcessorSwapConfiguration = 25;
constexpr int kTodoReapplied = 0;
constexpr int kTodoReappliedPartly = 21;
constexpr int kTodoNoStateFiles = -1;
constexpr int kTodoStressRunStarted = 11;
constexpr int kSkipWithWarning = 2;
constexpr int kSkipPlain = 1;
} // namespace

WindowController::Collaborators WindowController::Collaborators::program()
{
    Collaborators c;
    // A plain pointer, so the validator is fetched at once, while the lambdas below put off their
    // singletons until they are called.
    c.validator = Validator::instance();
    c.validate = [] { Validator::instance()->validate(); };
    c.processorSupported = [] { return Validator::isProcessorSupported(); };
    c.updateAllCpuData = [] { return SDKAccessor::getInstance()->updateAllCPUData(); };
    c.preferences = [] { return PreferencesIOHandler::getInstance(); };
    c.readTodoCount = [] { return SystemStateIOHandler::getInstance()->readTodoCount(); };
    c.enableShutdownPrivilege = [] { return SystemUtils::enableShutdownPrivilege(); };
    c.registerApplicationRestart = [] { return SystemUtils::registerApplicationRestart(); };
    c.processorName = [] { return SystemUtils::getProcessorName(); };
    c.memoryDescription = [] { return SystemUtils::getMemoryDescription(); };
    return c;
}

WindowController::WindowController(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_c(std::move(collaborators))
    , m_metricsTimer(new QTimer(this))
{
    // This sets the interval without starting the timer. One second holds until init() applies the
    // interval from the settings.
    m_metricsTimer->setInterval(intervalMs(1));
    m_metricsTimer->setObjectName(QStringLiteral("metricsTimer"));
    // Code inside the process that knows only the window (the test build's control channel, which times a
    // refresh tick, and the ticks of this timer) reaches the controller through the window's engine.
    m_engine.setProperty("windowController", QVariant::fromValue(static_cast<QObject*>(this)));
}

WindowController::~WindowController()
{
    // Members are destroyed before the QObject base class, which would otherwise drop the
    // connections. Signals sent while the engine takes the window apart would then reach slots of
    // a half-destroyed controller, so the connections are cut first.
    connectTimers(false);
    for (const QMetaObject::Connection& connection : std::as_const(m_rootConnections))
        disconnect(connection);
    // The engine below destroys the window.
    releaseFocus();
}

void WindowController::releaseFocus()
{
    // Were a control still holding the active focus when its window is destroyed (the last one clicked in
    // an active window), taking the items apart would report the focus change to a window that is already
    // detached, and the program would fault on its way out. Dropping the focus first, as a deactivated
    // window does, leaves nothing to report.
    if (auto* window = qobject_cast<QQuickWindow*>(rootObject()))
        window->contentItem()->setFocus(false);
}

int WindowController::intervalMs(int seconds)
{
    return (seconds > 0 ? seconds : 1) * 1000;
}

// Null before the page is loaded and again once the root is destroyed; loadBaseWindow() and
// showMainWindow() take null as the sign to load.
QObject* WindowController::rootObject() const
{
    const QList<QObject*> roots = m_engine.rootObjects();
    return roots.isEmpty() ? nullptr : roots.first();
}

// Null means either that no getter was given or that it answered null, and callers treat both as a
// missing part. Nothing is cached, and the first call may create the object, so endRuns() checks
// m_controllerMade before it asks. The three getters below follow the same pattern.
TuningControllerHooks* WindowController::tuningController() const
{
    return m_c.tuningController ? m_c.tuningController() : nullptr;
}

SettingsHandlerHooks* WindowController::settings() const
{
    return m_c.settings ? m_c.settings() : nullptr;
}

InfoHandlerHooks* WindowController::info() const
{
    return m_c.info ? m_c.info() : nullptr;
}

PreferencesIOHandler* WindowController::preferences() const
{
    return m_c.preferences ? m_c.preferences() : nullptr;
}

void WindowController::registerWithQml()
{
    // The controller belongs to the program, not to the engine: the engine must never delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    qmlRegisterSingletonInstance("IXUCommonModel", 1, 0, "WindowController", this);
}

bool WindowController::loadBaseWindow()
{
    // Returning here also keeps the root page's signals from being connected a second time.
    if (rootObject())
        return true;
    // Comes before the load, so that the page can resolve the singleton while it is being created.
    registerWithQml();
    PreferencesIOHandler* prefs = preferences();
    if (prefs)
        prefs->readWindowPreference();
    // The engine creates the window itself during load(), so the preferences cannot be passed to
    // it then and have to be in place beforehand.
    CustomApplicationWindow::setPreferences(prefs);
    m_engine.rootContext()->setContextProperty(QStringLiteral("enableUIAutomationFlag"), false);
    m_engine.load(m_c.rootPage);
    // A page from the resources loads synchronously, so a missing root here means failure, not a
    // load still under way.
    QObject* root = rootObject();
    if (!root) {
        Log::write(QStringLiteral("Failed to load the base window: ") + m_c.rootPage.toString());
        return false;
    }
    // The root page's own signals: it is QML, so they are found by name.
    m_rootConnections = {
        connect(root, SIGNAL(warningAccepted(bool)), this, SLOT(onWarningAccepted(bool))),
        connect(
            root, SIGNAL(windowMoved(int, int, int, int)), this, SLOT(handleWindowMoved(int, int, int, int))),
    };
    return true;
}

void WindowController::showError(int code, const QString& text)
{
    // Set before the signal, so that a slot called directly already sees the failure. Nothing
    // clears it again: one error blocks the start page for the rest of the run.
    m_startupFailed = true;
    emit signalShowErrorCodeAndString(code, text);
}

// Runs a start-up stage and reports whether it reached its end. A throw skips the remaining steps,
// but what was done before it stays done. A bare int carries only a code, so its text is "Details
// Unknown", while an ErrorPair brings its own. Standard exceptions other than the two named, such
// as std::out_of_range, end in the last branch without their what() text.
template <typename Step> bool WindowController::guarded(Step&& step)
{
    using namespace StartupErrors;
    try {
        step();
        return true;
    } catch (int code) {
        showError(code, tr("Details Unknown"));
    } catch (const ErrorPair& pair) {
        showError(pair.code, pair.text);
    } catch (const std::bad_alloc& e) {
        showError(
            OutOfMemory, make(OutOfMemory).text + QStringLiteral("\n\n") + QString::fromLocal8Bit(e.what()));
    } catch (const std::runtime_error& e) {
        showError(RuntimeError,
            make(RuntimeError).text + QStringLiteral("\n\n") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showError(OtherException, make(OtherException).text);
    }
    return false;
}

bool WindowController::init()
{
    return guarded([this] {
        // Comes first: if it throws, no handler is made and the tuning controller is not asked
        // for.
        if (m_c.validate)
            m_c.validate();
        const bool supported = m_c.processorSupported && m_c.processorSupported();
        // A failed read is not an error at this point. m_dataValid stays false, start-up goes on,
        // and runStartupChecks() later skips the handler validation and returns false.
        if (supported && m_c.updateAllCpuData && m_c.updateAllCpuData() == 0)
            m_dataValid = true;

        SettingsHandlerHooks* settingsHandler = settings();
        if (settingsHandler)
            settingsHandler->initialize(&m_engine);
        if (InfoHandlerHooks* infoHandler = info())
            infoHandler->initialize(&m_engine);

        // Has to precede the controller's start below, since it hands the controller the handler
        // list.
        createModelHandlers();

        TuningControllerHooks* controller = tuningController();
        if (controller) {
            // The processor-swap check publishes to the controller's models, which its registration makes.
            controller->qmlregister(&m_engine);
            controller->getHandlerStatus();
            PopUpDialogDataModel* popUp = nullptr;
            // popUp is filled by reference. The dialog opens only when the answer is 6 or 25 and a
            // model was really supplied.
            const int swap = controller->showProcessorSwapPopUp(popUp);
            if ((swap == kProcessorSwapProfiles || swap == kProcessorSwapConfiguration) && popUp)
                emit signalShowProcessorSwapPopUp(controller->popUpObject(popUp));
        }
        for (ModelBaseHandler* handler : std::as_const(m_modelHandlers))
            handler->qmlregister(&m_engine);
        if (!m_modelHandlers.isEmpty() && m_c.joinAreas)
            m_c.joinAreas();

        // The index returned for the processor is kept for selectStartPage(). Without a supported
        // processor or a controller it stays -1.
        if (supported && controller) {
            m_cpuHardwareIndex
                = controller->addCpuHardwareEntry(m_c.processorName ? m_c.processorName() : QString());
            controller->addRamHardwareEntry(m_c.memoryDescription ? m_c.memoryDescription() : QString());
        }

        // Connected but not yet running: the timer is started by onWarningAccepted(). The direct
        // call at the end of this stage supplies the first values until then.
        connectTimers(true);
        if (settingsHandler)
            m_metricsTimer->setInterval(intervalMs(settingsHandler->getUpdateInterval()));
        metricsTimerTriggered();
    });
}

// Meant to run once, as init() does it: the list is not emptied first, so a second call would
// append the handlers again. Slots without a factory and factories that answer null are skipped,
// and the rest keep the slot order, which is also the order of each refresh.
void WindowController::createModelHandlers()
{
    if (m_c.processorSupported && m_c.processorSupported()) {
        for (const HandlerSlot& slot : std::as_const(m_c.handlerSlots)) {
            if (!slot.make)
                continue;
            if (ModelBaseHandler* handler = slot.make())
                m_modelHandlers.append(handler);
        }
    }
    // Reached only when no factory threw. After an earlier failure it stays false, and endRuns()
    // then does not create a controller just to stop it.
    m_controllerMade = true;
    // The controller gets the address of the member list, not a copy, so the list must exist as
    // long as the controller uses it.
    if (TuningControllerHooks* controller = tuningController())
        controller->setModelHandlers(&m_modelHandlers);
}

void WindowController::endRuns()
{
    if (!m_controllerMade)
        return;
    if (TuningControllerHooks* controller = tuningController())
        controller->endRuns();
}

bool WindowController::runStartupChecks()
{
    using namespace StartupErrors;
    bool usable = false;
    const bool ok = guarded([&] {
        // Comes first, so the channel is already opened when one of the checks below fails, and a
        // second start can still bring the error page forward.
        if (m_c.createMessageWindow)
            m_c.createMessageWindow();
        if (m_c.enableShutdownPrivilege && !m_c.enableShutdownPrivilege())
            raise(NoShutdownPrivilege, QStringLiteral("Failed to enable shutdown privilege."));
        if (m_c.registerApplicationRestart && !m_c.registerApplicationRestart())
            raise(NoRestartRegistration,
                QStringLiteral("Failed to register application for restart. HRESULT: 0x80004005."));
        // An empty function counts as "not supported" here, whereas the two checks above are
        // skipped when theirs is empty.
        if (!(m_c.processorSupported && m_c.processorSupported()))
            raise(UnsupportedHardware, QStringLiteral("No supported CPU available."));

        TuningControllerHooks* controller = tuningController();
        if (m_dataValid && m_c.validator)
            usable = m_c.validator->validateHandlers(m_modelHandlers);
        if (controller)
            controller->checkOverclockingSupport();
        // A handler warning takes precedence: it is not overwritten and the to-do file is not even
        // read. Otherwise the status set here decides which branch selectStartPage() takes.
        if (m_c.validator && m_c.validator->getStatus() != Validator::HandlerWarning) {
            const bool pending = m_c.readTodoCount && m_c.readTodoCount();
            m_c.validator->setStatus(pending ? Validator::PendingTodo : Validator::PlainStart);
        }
    });
    // Both are needed: if validation finds usable handlers but checkOverclockingSupport() then
    // throws, usable is true and the result is still false.
    return ok && usable;
}

void WindowController::selectStartPage()
{
    // Behind the error page nothing may start: no page, no timer, no re-applied to-do.
    if (m_startupFailed)
        return;
    // Without a validator the start counts as plain, which sends skip reason 1.
    const int status = m_c.validator ? m_c.validator->getStatus() : Validator::PlainStart;
    if (status == Validator::HandlerWarning) {
        emit signalSkipWarningPage(kSkipWithWarning);
        if (TuningControllerHooks* controller = tuningController()) {
            controller->setSelectedHardware(m_cpuHardwareIndex);
            controller->setTuningEULAAccepted(true);
            controller->checkCurveOptimizerRetention();
        }
    } else if (status == Validator::PendingTodo) {
        emit signalShowApplyPopup();
    } else {
        emit signalSkipWarningPage(kSkipPlain);
    }
}

// Takes the user's answer to the warning. A refusal leaves out only the pending to-do; the
// preferences are loaded and the timer is started either way.
void WindowController::onWarningAccepted(bool bAccepted)
{
    if (m_startupFailed)
        return;
    if (TuningControllerHooks* controller = tuningController()) {
        if (bAccepted) {
            const int resumed = controller->processPendingTodo();
            // Codes 0 and 21 refresh the values at once, before the status is shown. Codes -1 and
            // 11 do neither, and any other code shows the status without a refresh.
            if (resumed == kTodoReapplied || resumed == kTodoReappliedPartly)
                metricsTimerTriggered();
            if (resumed != kTodoNoStateFiles && resumed != kTodoStressRunStarted)
                controller->showLastAppliedStatus();
        }
        controller->loadTuningPreferences();
        controller->initPageAndHardwareIndexForCorvid();
    }
    // start() on a running timer would begin its countdown anew, so a repeated answer leaves it
    // alone.
    if (!m_metricsTimer->isActive())
        m_metricsTimer->start();
}

// The processor data is re-read before the handlers refresh, so they work with this tick's data.
// Without a supported processor the read and the scalar are skipped, but the tuning controller
// still refreshes. init() and onWarningAccepted() also call this directly, without waiting for a
// tick.
void WindowController::metricsTimerTriggered()
{
    if (m_c.processorSupported && m_c.processorSupported()) {
        if (m_c.updateAllCpuData)
            m_c.updateAllCpuData();
        if (InfoHandlerHooks* infoHandler = info())
            infoHandler->updateQBXScalar();
    }
    for (ModelBaseHandler* handler : std::as_const(m_modelHandlers))
        handler->refreshValues();
    if (TuningControllerHooks* controller = tuningController())
        controller->refreshValues();
}

void WindowController::connectTimers(const bool& c_bConnect)
{
    // Old connections are dropped even when connecting. Otherwise a second connectTimers(true)
    // would make each tick refresh everything twice. Passing false only disconnects and does not
    // stop the timer.
    for (const QMetaObject::Connection& connection : std::as_const(m_timerConnections))
        disconnect(connection);
    m_timerConnections.clear();
    if (!c_bConnect)
        return;
    m_timerConnections.append(
        connect(m_metricsTimer, &QTimer::timeout, this, &WindowController::metricsTimerTriggered));
    if (SettingsHandlerHooks* settingsHandler = settings()) {
        m_timerConnections.append(connect(settingsHandler, &SettingsHandlerHooks::updateIntervalChanged, this,
            &WindowController::handleTimeIntervalChanged));
        m_timerConnections.append(
            connect(settingsHandler, &SettingsHandlerHooks::signalPerformUpdateOperation, this,
                &WindowController::handlePerformUpdateOperation));
    }
}

void WindowController::handleTimeIntervalChanged(const int& c_iNewTimeInterval)
{
    // On a running timer the new interval takes effect at once and the countdown starts over; a
    // stopped timer stays stopped.
    m_metricsTimer->setInterval(intervalMs(c_iNewTimeInterval));
}

void WindowController::handlePerformUpdateOperation() { }

void WindowController::handleWindowMoved(int x, int y, int width, int height)
{
    if (PreferencesIOHandler* prefs = preferences())
        prefs->writeWindowPreference(x, y, width, height);
}

void WindowController::showMainWindow()
{
    QObject* root = rootObject();
    if (!root) {
        loadBaseWindow();
        return;
    }
    // hide and show are called by name because the root is a QML object. A root that is not a
    // QWindow gets only these two calls.
    QMetaObject::invokeMethod(root, "hide");
    QMetaObject::invokeMethod(root, "show");
    // Only the minimised flag is removed, so a window that was both maximised and minimised comes
    // back maximised.
    if (auto* window = qobject_cast<QWindow*>(root)) {
        // From the taskbar too: a minimised window comes back where it was.
        if (window->windowStates().testFlag(Qt::WindowMinimized))
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->raise();
        window->requestActivate();
    }
}

void WindowController::clearQmlPages()
{
    // Cut first, so that nothing the window reports while it is closing, such as a last move, is
    // written to the preferences.
    for (const QMetaObject::Connection& connection : std::as_const(m_rootConnections))
        disconnect(connection);
    m_rootConnections.clear();
    releaseFocus();
    // Deletion is put off because this slot can be called from the page itself, whose code would
    // otherwise be destroyed while running. Until the event loop deletes it, rootObject() still
    // returns the old page and loadBaseWindow() loads nothing new.
    if (QObject* root = rootObject())
        root->deleteLater();
    m_engine.trimComponentCache();
}
