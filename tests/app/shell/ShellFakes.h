/*
 * Replaces the window controller's collaborators with fakes that answer from public fields, and
 * most of their calls add a line to one shared string list, so a test can compare the order of
 * calls across objects. The rig at the end owns that list, the fakes and the handlers, and packs
 * them into the collaborator set a controller takes. Its callbacks capture the rig and read its
 * fields when called, so a test may change an answer after the set is built. Handlers are the
 * exception: their slots are copied while the set is built, so they must be added first. The rig
 * must outlive whatever uses the set and stay where it was built.
 */
#pragma once

#include "FakeHandler.h"
#include "ShellHooks.h"
#include "Validator.h"
#include "WindowController.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The processor-swap pop-up's model as the root page reads it.
class PopUpDialogDataModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strPopUpDialogTitle MEMBER title CONSTANT)
    Q_PROPERTY(QString strPopUpMsg MEMBER message CONSTANT)
    Q_PROPERTY(QString strPopUpDialogAdditionalInfoText MEMBER additionalInfo CONSTANT)
    Q_PROPERTY(QStringList listPopUpDialogButtons MEMBER buttons CONSTANT)
    Q_PROPERTY(QList<QObject*> listPopUpDialogContent MEMBER content CONSTANT)
public:
    using QObject::QObject;
    // The properties over these fields are CONSTANT and have no change signal: fill them before a
    // page binds to them, as a later write would not refresh it.
    QString title;
    QString message;
    QString additionalInfo;
    QStringList buttons;
    // Holds plain pointers; the list does not delete its entries.
    QList<QObject*> content;
};

// A profile as the processor-swap pop-up lists it.
class ProfileEntry : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strProfileName MEMBER name CONSTANT)
public:
    ProfileEntry(const QString& profileName, QObject* parent)
        : QObject(parent)
        , name(profileName)
    {
    }
    QString name;
};

namespace tmtest {

// A handler that also writes its refreshes and registrations into a log shared with the other fakes, so a
// test sees the order across objects.
class LoggingHandler : public FakeHandler {
public:
    LoggingHandler(QStringList* sharedLog, const QString& handlerName, int status)
        : FakeHandler(handlerName)
        , shared(sharedLog)
    {
        // Set in the body because the field belongs to the base class, which an initialiser list
        // cannot reach.
        handlerStatus = status;
    }
    QStringList* shared;

    int qmlregister(QQmlApplicationEngine* engine) override
    {
        // Logged before the base class runs, so anything logged during that call comes after this
        // line.
        shared->append(name + QStringLiteral(".qmlregister"));
        return FakeHandler::qmlregister(engine);
    }
    int refreshValues() override
    {
        shared->append(name + QStringLiteral(".refreshValues"));
        return FakeHandler::refreshValues();
    }
};

// The tuning controller: logs every call into the shared log, answers from public fields.
class FakeTuningController : public TuningControllerHooks {
public:
    explicit FakeTuningController(QStringList* sharedLog)
        : shared(sharedLog)
    {
    }
    QStringList* shared;

    // Null until setModelHandlers runs; borrowed from the caller, so it is valid only as long as
    // the caller's list.
    QList<ModelBaseHandler*>* handlers = nullptr;
    int swapResult = -1;
    PopUpDialogDataModel* swapPopUp = nullptr;
    int cpuCardIndex = 3;
    int pendingResult = 0;
    // Starts at -100, so a test can tell "never selected" from a selection of 0 or -1.
    int selectedHardware = -100;
    bool eulaAccepted = false;

    void setModelHandlers(QList<ModelBaseHandler*>* list) override
    {
        handlers = list;
        // A null list is logged as -1, which keeps it apart from an empty one, logged as 0.
        shared->append(QStringLiteral("controller.setModelHandlers(%1)").arg(list ? list->size() : -1));
    }
    int qmlregister(QQmlApplicationEngine*) override { return log("qmlregister", 0); }
    int getHandlerStatus() override { return log("getHandlerStatus", 0); }
    int showProcessorSwapPopUp(PopUpDialogDataModel*& popUp) override
    {
        // The caller's pointer is overwritten whatever the result is; with the defaults it becomes
        // null and the call returns -1.
        popUp = swapPopUp;
        return log("showProcessorSwapPopUp", swapResult);
    }
    QObject* popUpObject(PopUpDialogDataModel* popUp) override { return popUp; }
    int addCpuHardwareEntry(const QString& name) override
    {
        shared->append(QStringLiteral("controller.addCpuHardwareEntry(%1)").arg(name));
        return cpuCardIndex;
    }
    int addRamHardwareEntry(const QString& description) override
    {
        shared->append(QStringLiteral("controller.addRamHardwareEntry(%1)").arg(description));
        // One after the CPU card: with the default index of 3, the RAM card gets 4.
        return cpuCardIndex + 1;
    }
    void checkOverclockingSupport() override { log("checkOverclockingSupport", 0); }
    void setSelectedHardware(const int& index) override
    {
        // The log line carries only the call's name, so the index has to be checked through this
        // field.
        selectedHardware = index;
        log("setSelectedHardware", 0);
    }
    void setTuningEULAAccepted(const bool& accepted) override
    {
        eulaAccepted = accepted;
        log("setTuningEULAAccepted", 0);
    }
    void checkCurveOptimizerRetention() override { log("checkCurveOptimizerRetention", 0); }
    int processPendingTodo() override { return log("processPendingTodo", pendingResult); }
    void showLastAppliedStatus() override { log("showLastAppliedStatus", 0); }
    void loadTuningPreferences() override { log("loadTuningPreferences", 0); }
    void initPageAndHardwareIndexForCorvid() override { log("initPageAndHardwareIndexForCorvid", 0); }
    int refreshValues() override { return log("refreshValues", 0); }
    void endRuns() override { log("endRuns", 0); }

private:
    int log(const char* call, int result)
    {
        // Returns the given result so that an override fits on one line: log("refreshValues", 0)
        // appends "controller.refreshValues" and returns 0.
        shared->append(QStringLiteral("controller.") + QLatin1String(call));
        return result;
    }
};

class FakeSettingsHandler : public SettingsHandlerHooks {
    Q_OBJECT
public:
    explicit FakeSettingsHandler(QStringList* sharedLog)
        : shared(sharedLog)
    {
    }
    QStringList* shared;
    int updateInterval = 1;

    int initialize(QQmlApplicationEngine*) override
    {
        shared->append(QStringLiteral("settings.initialize"));
        return 0;
    }
    // Leaves no log line, so reading the interval does not disturb an expected call order.
    int getUpdateInterval() override { return updateInterval; }
};

class FakeInfoHandler : public InfoHandlerHooks {
public:
    explicit FakeInfoHandler(QStringList* sharedLog)
        : shared(sharedLog)
    {
    }
    QStringList* shared;

    void initialize(QQmlApplicationEngine*) override { shared->append(QStringLiteral("info.initialize")); }
    void updateQBXScalar() override { shared->append(QStringLiteral("info.updateQBXScalar")); }
};

// One program's worth of collaborators around a window controller.
struct Rig {
    // Declared before the fakes that take its address, so it is built before them and destroyed
    // after them.
    QStringList log;
    Validator validator { Validator::Collaborators {} };
    FakeTuningController controller { &log };
    FakeSettingsHandler settings { &log };
    FakeInfoHandler info { &log };
    // Held by pointer so that a handler keeps its address when the vector grows; the slots hand
    // out that address.
    std::vector<std::unique_ptr<LoggingHandler>> handlers;
    // Does nothing by default rather than being empty, since calling an empty std::function
    // throws.
    std::function<void()> validate = [] {};
    bool supported = true;
    int liveDataStatus = 0;
    int liveDataReads = 0;
    bool todoPending = false;
    bool shutdownPrivilege = true;
    bool restartRegistration = true;
    int messageWindows = 0;
    // Gets a handler's name each time its slot is run. It is separate from the log, so it shows
    // the order among slots but not against other calls.
    QStringList madeSlots;

    // Handlers for the given statuses, named h0, h1, ...
    void addHandlers(const QList<int>& statuses)
    {
        // Numbering continues from the handlers already present: after a first call with two
        // statuses, the next call starts at h2.
        for (int status : statuses)
            handlers.push_back(
                std::make_unique<LoggingHandler>(&log, QStringLiteral("h%1").arg(handlers.size()), status));
    }

    WindowController::Collaborators collaborators()
    {
        WindowController::Collaborators c;
        c.validator = &validator;
        // Goes through the rig instead of copying the function, so a test can replace validate
        // later.
        c.validate = [this] { validate(); };
        c.processorSupported = [this] { return supported; };
        c.updateAllCpuData = [this] {
            ++liveDataReads;
            return liveDataStatus;
        };
        c.readTodoCount = [this] { return todoPending; };
        c.enableShutdownPrivilege = [this] { return shutdownPrivilege; };
        c.registerApplicationRestart = [this] { return restartRegistration; };
        c.createMessageWindow = [this] { ++messageWindows; };
        c.processorName = [] { return QStringLiteral("Valmor 9950"); };
        c.memoryDescription = [] { return QStringLiteral("32 GB DDR5"); };
        for (const auto& handler : handlers) {
            // The raw pointer is captured by value, because the loop variable is gone by the time
            // the slot runs. The rig keeps ownership, and running a slot twice returns the same
            // handler.
            LoggingHandler* h = handler.get();
            c.handlerSlots.append({ h->name, [this, h]() -> ModelBaseHandler* {
                                       madeSlots.append(h->name);
                                       return h;
                                   } });
        }
        c.tuningController = [this] { return &controller; };
        c.settings = [this] { return &settings; };
        c.info = [this] { return &info; };
        c.joinAreas = [this] { log.append(QStringLiteral("joinAreas")); };
        return c;
    }
};

} // namespace tmtest
