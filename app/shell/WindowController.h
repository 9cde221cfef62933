#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QQmlApplicationEngine>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

class InfoHandlerHooks;
class ModelBaseHandler;
class PreferencesIOHandler;
class SettingsHandlerHooks;
class TuningControllerHooks;
class Validator;

// Owns the QML engine and drives the main window through its life: loads the root page, runs the two
// start-up stages, builds the handler list, chooses the first page, turns start-up errors into the error
// page, keeps the window geometry in the preferences and runs the refresh timer. Offered to QML as the
// singleton "WindowController" of "IXUCommonModel" 1.0.
class WindowController : public QObject {
    Q_OBJECT
public:
    // One tuning area's handler: its factory is empty until the area's handler exists.
    struct HandlerSlot {
        QString area;
        std::function<ModelBaseHandler*()> make;
    };

    // Everything the controller works with. Every getter is called when the object is needed, so a
    // singleton behind it is made at the moment the program first needs it. An empty getter, or one that
    // answers null, leaves that part out: the controller runs without it.
    struct Collaborators {
        Validator* validator = nullptr;
        // The first start-up stage's machine checks; throws the start-up error.
        std::function<void()> validate;
        std::function<bool()> processorSupported;
        // Re-reads the live data; 0 when it succeeded.
        std::function<int()> updateAllCpuData;
        std::function<PreferencesIOHandler*()> preferences;
        // Whether the restart to-do file holds a partly applied profile.
        std::function<bool()> readTodoCount;
        std::function<bool()> enableShutdownPrivilege;
        std::function<bool()> registerApplicationRestart;
        // Opens the single-instance channel, so a second start can bring this window forward.
        std::function<void()> createMessageWindow;
        std::function<QString()> processorName;
        std::function<QString()> memoryDescription;
        // The nine tuning areas in broadcast order (the program's are named in app/ProgramParts.cpp).
        QList<HandlerSlot> handlerSlots;
        std::function<TuningControllerHooks*()> tuningController;
        std::function<SettingsHandlerHooks*()> settings;
        std::function<InfoHandlerHooks*()> info;
        // Runs once the handlers have registered their models (only when there are handlers): the areas
        // that follow one another's values are joined then.
        std::function<void()> joinAreas;
        QUrl rootPage { QStringLiteral("qrc:/Qml/PageHandler.qml") };

        // The simulated PC's validator, accessor, state files and system services; no handler, no tuning
        // controller, no settings or information handler, no message window.
        static Collaborators program();
    };

    explicit WindowController(Collaborators collaborators, QObject* parent = nullptr);
    ~WindowController() override;

    // Registers the controller with QML, reads the stored geometry and loads the root page; does nothing
    // when the page is already loaded. False when the page did not load: then nothing else may run.
    bool loadBaseWindow();
    // First start-up stage: machine checks, settings and information handlers, the handler list, the
    // tuning controller's start, the cards and the first refresh. False after an error (the error page
    // shows it).
    bool init();
    // Second start-up stage, only after init() succeeded: single-instance channel, shutdown privilege,
    // restart registration, supported processor, handler validation. True when a handler is usable.
    bool runStartupChecks();
    // Sends the root page to its first page; nothing after a start-up error.
    void selectStartPage();
    // A second start asked for the window: bring it forward (or load it when it is gone).
    void showMainWindow();
    // The program ends, whichever way it was asked to (the window closed, a stop signal, the update's
    // installer launched): every run it started stops as its Stop button stops it, and no process of them
    // is left. Nothing to do before the tuning controller was made.
    void endRuns();
    void createModelHandlers();
    void connectTimers(const bool& c_bConnect);

    // The update interval in milliseconds; an interval of 0 or less seconds means one second.
    static int intervalMs(int seconds);

    QQmlApplicationEngine* engine() { return &m_engine; }
    QObject* rootObject() const;
    const QList<ModelBaseHandler*>& modelHandlers() const { return m_modelHandlers; }
    const QTimer& metricsTimer() const { return *m_metricsTimer; }
    // A start-up stage ended with the error page.
    bool startupFailed() const { return m_startupFailed; }

signals:
    void signalShowErrorCodeAndString(int c_iErrCode, QString c_strErr);
    void signalSkipWarningPage(int iSkipReason);
    void signalShowApplyPopup();
    void signalShowProcessorSwapPopUp(QObject* objRef);

public slots:
    void clearQmlPages();
    void onWarningAccepted(bool bAccepted);
    void metricsTimerTriggered();
    void handleWindowMoved(int x, int y, int width, int height);
    void handleTimeIntervalChanged(const int& c_iNewTimeInterval);
    void handlePerformUpdateOperation();

private:
    template <typename Step> bool guarded(Step&& step);
    void showError(int code, const QString& text);
    TuningControllerHooks* tuningController() const;
    SettingsHandlerHooks* settings() const;
    InfoHandlerHooks* info() const;
    PreferencesIOHandler* preferences() const;
    void registerWithQml();
    void releaseFocus();

    Collaborators m_c;
    QList<ModelBaseHandler*> m_modelHandlers;
    QQmlApplicationEngine m_engine;
    QTimer* m_metricsTimer = nullptr;
    int m_cpuHardwareIndex = -1;
    bool m_dataValid = false;
    bool m_startupFailed = false;
    // The tuning controller was asked for: only then can a run have started.
    bool m_controllerMade = false;
    QList<QMetaObject::Connection> m_rootConnections;
    QList<QMetaObject::Connection> m_timerConnections;
};
