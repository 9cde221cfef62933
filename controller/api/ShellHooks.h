#pragma once

#include <QList>
#include <QObject>
#include <QString>

class ModelBaseHandler;
class PopUpDialogDataModel;
class QQmlApplicationEngine;

// What the window controller calls on the objects it starts: the tuning controller, the settings pages'
// handler and the information page's handler. The window controller knows them only through these
// interfaces, so a test drives it with fakes and the program runs while one of them does not exist yet.

// The tuning controller as the window controller drives it through start-up and the refresh tick.
// The tuning controller is also a ModelBaseHandler: the three operations both interfaces name
// (qmlregister, getHandlerStatus, refreshValues) have the same signatures, so one override serves both.
class TuningControllerHooks {
public:
    virtual ~TuningControllerHooks() = default;

    // The window controller's handler list; the controller keeps the pointer (the list is not handed
    // over) and reads the list as start-up validation leaves it. A null pointer is ignored.
    virtual void setModelHandlers(QList<ModelBaseHandler*>* handlers) = 0;
    virtual int qmlregister(QQmlApplicationEngine* engine) = 0;
    virtual int getHandlerStatus() = 0;
    // Compares the processor the stored files were made on with this one. 6 (incompatible profiles) and 25
    // (incompatible configuration files) fill `popUp` with the pop-up to show; other results leave it null.
    virtual int showProcessorSwapPopUp(PopUpDialogDataModel*& popUp) = 0;
    // The pop-up model as the QObject that QML reads (a PopUpDialogDataModel is one); the window controller
    // knows the model only by name.
    virtual QObject* popUpObject(PopUpDialogDataModel* popUp) = 0;
    // Add the processor or memory card; the card's index in the hardware list.
    virtual int addCpuHardwareEntry(const QString& c_strProcessorName) = 0;
    virtual int addRamHardwareEntry(const QString& c_strMemoryDescription) = 0;
    virtual void checkOverclockingSupport() = 0;
    virtual void setSelectedHardware(const int& c_iIndex) = 0;
    virtual void setTuningEULAAccepted(const bool& c_bAccepted) = 0;
    virtual void checkCurveOptimizerRetention() = 0;
    // Work left from before a restart: -1 no state files, 0 or 21 re-applied, 11 a stress run started,
    // anything else the re-apply's failure.
    virtual int processPendingTodo() = 0;
    virtual void showLastAppliedStatus() = 0;
    virtual void loadTuningPreferences() = 0;
    virtual void initPageAndHardwareIndexForCorvid() = 0;
    virtual int refreshValues() = 0;
    // The program ends, however it was asked to: every run it started (a curve optimizer run, a stress
    // run) stops as its Stop button stops it, and none of their processes is left when this returns.
    virtual void endRuns() = 0;
};

// The settings pages' handler. Its two signals are declared here, once: the handler emits these, and
// must not declare signals of the same names again (a connection to the base's signal would never fire).
class SettingsHandlerHooks : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SettingsHandlerHooks() override;

    // Registers the settings model and its types with the engine and starts the update check.
    virtual int initialize(QQmlApplicationEngine* engine) = 0;
    // The applied "Update Interval" (9000), in seconds.
    virtual int getUpdateInterval() = 0;

signals:
    // A new update interval was applied, in seconds.
    void updateIntervalChanged(const int& c_iSeconds);
    void signalPerformUpdateOperation();
};

// The information page's handler.
class InfoHandlerHooks {
public:
    virtual ~InfoHandlerHooks() = default;
    // Registers the information model with the engine.
    virtual void initialize(QQmlApplicationEngine* engine) = 0;
    // Re-reads the boost-overdrive scalar; once per refresh tick.
    virtual void updateQBXScalar() = 0;
};
