/*
 * Tests the program's startup against a simulated PC: the validation sequence, setting up and
 * removing the driver service, requesting a restart, and handing power events to the GUI thread.
 * Machine lays out a temporary installation and its profile, Probe supplies the callbacks
 * Validator works through and counts their use, and the tests compare error codes, log lines, tool
 * calls and service state. The processor result, the log sink, the suspend target and the power
 * event source are process-wide, so they are reset or replaced between uses. A fault is put into
 * the profile after the scene is set, so that it hits the code under test and not the preparation.
 */
#include "CorvidApiInterface.h"
#include "CorvidHandler.h"
#include "DriverService.h"
#include "FakeHandler.h"
#include "Log.h"
#include "PowerAndRestart.h"
#include "StartupErrors.h"
#include "SystemUtils.h"
#include "TQ2SDKInterface.h"
#include "TempInstallation.h"
#include "Validator.h"
#include "WaitBound.h"

#include "platform/PowerEvents.h"
#include "platform/Registry.h"
#include "platform/ServiceManager.h"
#include "platform/SimulatedPc.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <algorithm>
#include <atomic>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Taken from the program's own constant, so the fixture prepares and queries the very service that
// the code under test handles.
const std::string kService = SystemUtils::kDriverServiceName;

// A temporary installation on the default machine with `patch` merged into its profile, with the tools
// and the driver file laid out, and (unless told otherwise) the hardware library.
struct Machine {
    tmtest::TempInstallation install;
    QStringList log;

    // The profile is written first and the files are laid out after it. The log sink comes last,
    // so log holds only lines written once the machine is ready.
    explicit Machine(const json& patch = json::object(), bool withLibrary = true)
    {
        applyPatch(patch);
        install.copyBuilt("tools");
        install.copyBuilt("ValmorTunemarkDriver.sys");
        if (withLibrary)
            install.copyBuilt("bin/libHwplat.so");
        // applyPatch already cleared these caches, but that was before the tools and the driver
        // file were copied in.
        SystemUtils::resetCachesForTesting();
        // The processor result is static and outlives a Machine. Without this reset, a supported
        // result from an earlier test would still stand in tests that expect false.
        Validator::resetProcessorSupportedForTesting();
        plat::ensureSystemRoot();
        Log::setSink([this](const QString& line) { log.append(line); });
    }
    // The sink captures this, so it has to go before the members are destroyed, or a later log
    // line would write into a dead list.
    ~Machine() { Log::setSink({}); }

    // The default profile with `patch` merged in; faults patched in after a setup leave the setup alone.
    void applyPatch(const json& patch)
    {
        // Starts from the shipped file each time, so patches don't add up: a second call replaces
        // what the first one patched in.
        json profile = json::parse(tmtest::readFile(tmtest::TempInstallation::shippedProfile("default.json")));
        // Merging follows JSON merge patch rules: nested objects are merged key by key, and a null
        // value removes the key.
        profile.merge_patch(patch);
        install.writeMachineProfile(profile.dump(2));
        SystemUtils::resetCachesForTesting();
    }

    // The query's result is ignored, so for a service that doesn't exist this returns whatever a
    // default ServiceInfo holds. Use serviceExists() to tell the two apart.
    plat::ServiceInfo service()
    {
        plat::ServiceInfo info;
        plat::ServiceManager().query(kService, info);
        return info;
    }
    bool serviceExists()
    {
        plat::ServiceInfo info;
        return plat::ServiceManager().query(kService, info) == plat::svccode::kSuccess;
    }
    // Only builds the path and doesn't look for the file. On a machine made without the library it
    // names a missing file, which the row for code 107 relies on.
    QString libraryPath() const { return QString::fromStdString((install.dir() / "bin/libHwplat.so").string()); }

    // The telemetry client installed the driver service and the uploader: the program must own it anew.
    void telemetryOwnsDriver()
    {
        plat::Registry registry;
        registry.setValue("HKLM\\SYSTEM\\ControlSet001\\Services\\ValmorTunemarkDriverV32", "ImagePath",
            std::string("C:\\Program Files\\Kestro\\ValmorTunemarkDriver.sys"));
        const fs::path uploaderDir = install.dir() / "kestro";
        fs::create_directories(uploaderDir);
        // Needs the tools the constructor copied. copy_file throws when the target already exists,
        // so this method can run only once per Machine.
        fs::copy_file(install.dir() / "tools/QupexMaster", uploaderDir / "QupexMaster");
        registry.setValue("HKLM\\SOFTWARE\\Tecnova\\Install\\Kestro", "InstallDir", uploaderDir.string());
        plat::ServiceManager manager;
        // The service gets registered and started here with the return codes ignored. A test that
        // needs a stopped service stops it afterwards.
        manager.install(kService, kService, (install.dir() / "ValmorTunemarkDriver.sys").string());
        manager.start(kService);
    }
};

// Keeps what the telemetry handler hands to the recorder, without the library.
class RecordingRecorder : public CorvidApiInterface {
public:
    QStringList records;
    int flushes = 0;
    void createFiles() override { }
    void addJSONInfo(const QString& section, const QString& key, const QString& kind, const QString& value) override
    {
        // One call becomes one string with its four parts joined by bars, such as
        // "Actions|UserClicks|Value|SYSTEM RESTART", so a test can compare the whole list at once.
        records.append(QStringList { section, key, kind, value }.join('|'));
    }
    void flushFiles() override { ++flushes; }
};

// What a validation touched, so a test can tell that no later check ran.
struct Probe {
    int telemetryAsked = 0;
    int hardwareInitialised = 0;
    int powerRegistered = 0;
    // Probe owns both objects because the validator gets only a raw pointer to the telemetry
    // handler. Declare the Probe before the Validator, so that it is destroyed after it.
    std::unique_ptr<CorvidHandler> telemetry;
    std::unique_ptr<TQ2SDKInterface> sdk;

    // The callbacks capture this, so the Probe must neither move nor die while a Validator can
    // still call them. The library path is captured by value and has no such tie.
    Validator::Collaborators collaborators(const QString& libraryPath)
    {
        return { [this] {
                    ++telemetryAsked;
                    // A further call builds a new handler and frees the one before, which leaves
                    // any pointer returned earlier dangling.
                    telemetry = std::make_unique<CorvidHandler>(CorvidHandler::Collaborators::simulatedPc());
                    return telemetry.get();
                },
            [this, libraryPath] {
                ++hardwareInitialised;
                sdk = std::make_unique<TQ2SDKInterface>(libraryPath);
                return sdk->initialise();
            },
            [this] { ++powerRegistered; } };
    }
};

// Reads the words by substring, so "kestro no-taskkill" sets up both. The order matters: kestro
// goes first because no-uploader removes a file it creates and driver-stopped stops the service it
// starts.
void setup(Machine& machine, const QString& setup)
{
    if (setup.contains("kestro"))
        machine.telemetryOwnsDriver();
    if (setup.contains("no-taskkill"))
        fs::remove(plat::systemRoot() / "Windows/System32/taskkill");
    if (setup.contains("no-uploader"))
        fs::remove(machine.install.dir() / "kestro/QupexMaster");
    // Stopping a service that is already stopped fails, so this makes the validator's own stop
    // fail and leads to code 125.
    if (setup.contains("driver-stopped"))
        plat::ServiceManager().stop(kService);
}
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data isn't a test itself
// but supplies the rows for the slot named by the rest.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void errorTextIsMessageBlankLineTitle()
    {
        const ErrorPair pair = StartupErrors::make(103);
        QCOMPARE(pair.code, 103);
        QCOMPARE(pair.text, QStringLiteral("Tunemark requires Administrator rights.\n\nAccess Denied!"));
        // Each code needs a title of its own, and make() must join message, blank line and title
        // in the same way for all of them.
        for (int code : { 103, 104, 107, 110, 114, 125, 126, 127, 129, 130, 134, 998, 999, 955, 895, 695 }) {
            QVERIFY2(!StartupErrors::title(code).isEmpty(), qPrintable(QString::number(code)));
            QCOMPARE(StartupErrors::make(code).text,
                StartupErrors::message(code) + QStringLiteral("\n\n") + StartupErrors::title(code));
        }
        QCOMPARE(StartupErrors::message(695), StartupErrors::message(895));
    }

    // The last two columns show how far validation got: 0 and 0 means it stopped before the
    // telemetry handler was asked for, 1 and 0 before the hardware, 1 and 1 at the hardware. An
    // empty logged text skips the log check.
    void validateStopsAtTheFirstFailure_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("withLibrary");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("telemetryAsked");
        QTest::addColumn<int>("hardwareInitialised");

        QTest::newRow("not an administrator")
            << QByteArray(R"({"system":{"administrator":false}})") << "" << true << 103
            << "Application not running with Administrator rights. Error Code: 103" << 0 << 0;
        QTest::newRow("server edition")
            << QByteArray(R"({"system":{"os":{"workstation":false}}})") << "" << true << 104
            << "Windows Server detected - not supported. Error Code: 104" << 0 << 0;
        QTest::newRow("old windows") << QByteArray(R"({"system":{"os":{"major":6,"minor":2}}})") << "" << true
                                     << 104 << "Unsupported Windows version detected. Major: 6, Minor: 2. Error Code: 104"
                                     << 0 << 0;
        QTest::newRow("telemetry uploader cannot be stopped")
            << QByteArray("{}") << "kestro no-taskkill" << true << 130
            << "Failed to stop QupexMaster.exe. Error Code: 130" << 1 << 0;
        QTest::newRow("driver service cannot be stopped")
            << QByteArray("{}") << "kestro driver-stopped" << true << 125
            << "Failed to stop Tunemark driver service. Error Code: 125" << 1 << 0;
        QTest::newRow("driver service cannot be deleted")
            << QByteArray(R"({"faults":{"services":{"delete":5}}})") << "kestro" << true << 126
            << "Failed to delete Tunemark driver service. Error Code: 126" << 1 << 0;
        // The same fault appears again further down without kestro and also gives 127. Only the
        // log line tells the two places apart: here the reinstall fails, there the install made
        // for the library.
        QTest::newRow("driver cannot be installed again")
            << QByteArray(R"({"faults":{"services":{"install":5}}})") << "kestro" << true << 127
            << "Failed to install Tunemark driver. Error Code: 127" << 1 << 0;
        QTest::newRow("uploader cannot be started again")
            << QByteArray("{}") << "kestro no-uploader" << true << 129
            << "Failed to start QupexMaster scheduled task. Error Code: 129" << 1 << 0;
        // Telemetry has been asked once by now, so the processor check comes after the telemetry
        // step and before the hardware.
        QTest::newRow("foreign processor")
            << QByteArray(R"({"processor":{"vendor":"OtherChipsCo"}})") << "" << true << 134
            << "Non-Valmor processor detected. Error Code: 134" << 1 << 0;
        QTest::newRow("driver cannot be installed for the library")
            << QByteArray(R"({"faults":{"services":{"install":5}}})") << "" << true << 127
            << "Failed to install driver during SDK validation. Error Code: 127" << 1 << 0;
        QTest::newRow("hardware library missing") << QByteArray("{}") << "" << false << 107 << "" << 1 << 1;
        QTest::newRow("no processor device")
            << QByteArray(R"({"faults":{"hwplat":{"noProcessorDevice":true}}})") << "" << true << 110 << "" << 1
            << 1;
    }

    void validateStopsAtTheFirstFailure()
    {
        QFETCH(QByteArray, patch);
        // This local hides the helper function of the same name, which is why the call below needs
        // the leading colons.
        QFETCH(QString, setup);
        QFETCH(bool, withLibrary);
        QFETCH(int, code);
        QFETCH(QString, logged);
        QFETCH(int, telemetryAsked);
        QFETCH(int, hardwareInitialised);

        Machine machine(json::object(), withLibrary);
        ::setup(machine, setup);
        // Applied after the setup, so a fault such as a failing install hits the validator and not
        // telemetryOwnsDriver(), which installs the service itself.
        machine.applyPatch(json::parse(patch.toStdString()));
        Probe probe;
        Validator validator(probe.collaborators(machine.libraryPath()));
        try {
            validator.validate();
            // Reached only when validate() returns normally. An exception of another type isn't
            // caught here and fails the test by escaping from it.
            QFAIL("validate() did not throw");
        } catch (const ErrorPair& error) {
            QCOMPARE(error.code, code);
            QCOMPARE(error.text, StartupErrors::make(code).text);
        }
        if (!logged.isEmpty())
            QVERIFY2(machine.log.contains(logged), qPrintable(machine.log.join('\n')));
        QCOMPARE(probe.telemetryAsked, telemetryAsked);
        QCOMPARE(probe.hardwareInitialised, hardwareInitialised);
        QCOMPARE(probe.powerRegistered, 0);
        // Holds for the 107 and 110 rows too, where the hardware step was already reached: a
        // validation that fails there must not leave the processor marked as supported.
        QVERIFY(!Validator::isProcessorSupported());
        // The driver is only set up once the processor turned out to be the maker's.
        if (code == 103 || code == 104 || code == 134)
            QVERIFY(!machine.serviceExists());
    }

    void supportedMachinePassesAndSubscribesToPowerEvents()
    {
        Machine machine;
        Probe probe;
        Validator validator(probe.collaborators(machine.libraryPath()));
        // A return of 1 means the whole sequence passed. An unclassified processor gives 0
        // instead, and failures are thrown.
        QCOMPARE(validator.validate(), 1);
        QVERIFY(Validator::isProcessorSupported());
        QCOMPARE(probe.powerRegistered, 1);
        QCOMPARE(machine.service().state, plat::ServiceState::Running);
        // The telemetry client did not install the driver: its uploader was left alone.
        QVERIFY(plat::toolCalls("taskkill").empty());
    }

    void telemetryOwnedDriverIsInstalledAnew()
    {
        Machine machine;
        machine.telemetryOwnsDriver();
        Probe probe;
        Validator validator(probe.collaborators(machine.libraryPath()));
        QCOMPARE(validator.validate(), 1);
        QCOMPARE(machine.service().state, plat::ServiceState::Running);
        QCOMPARE(QString::fromStdString(machine.service().binaryPath), SystemUtils::driverFilePath());
        // Exactly two calls: the old service is stopped and then deleted through sc, in that
        // order. Installing and starting it again adds no sc call.
        QCOMPARE(plat::toolCalls("sc").size(), std::size_t(2));
        QCOMPARE(plat::toolCalls("sc")[0], (std::vector<std::string> { "sc", "stop", kService }));
        QCOMPARE(plat::toolCalls("sc")[1], (std::vector<std::string> { "sc", "delete", kService }));
    }

    void unclassifiedProcessorLeavesDriverAndLibraryAlone()
    {
        // Read as JSON rather than written out directly, so that one key can be changed before it
        // is merged over the default profile.
        json unsupported
            = json::parse(tmtest::readFile(tmtest::TempInstallation::shippedProfile("unsupported.json")));
        // Merged into the default machine: without the default's floors, which are for its 16 cores.
        unsupported["processor"]["stabilityFloors"] = nullptr;
        Machine machine(unsupported);
        Probe probe;
        Validator validator(probe.collaborators(machine.libraryPath()));
        // The result is 0 with nothing thrown, unlike the foreign vendor, which ends in code 134.
        // The checks below show that the steps after classification were skipped.
        QCOMPARE(validator.validate(), 0);
        QCOMPARE(probe.hardwareInitialised, 0);
        QCOMPARE(probe.powerRegistered, 0);
        QVERIFY(!machine.serviceExists());
        QVERIFY(!Validator::isProcessorSupported());
    }

    // Statuses 0 and 1 keep a handler, while 7 and -1 drop it. Of A=0, B=7, C=-1, D=1 and E=0, the
    // list keeps A, D and E in their old order.
    void validateHandlersKeepsWarnsAndDrops()
    {
        tmtest::FakeHandler a(QStringLiteral("A")), b(QStringLiteral("B")), c(QStringLiteral("C")),
            d(QStringLiteral("D")), e(QStringLiteral("E"));
        a.handlerStatus = 0;
        b.handlerStatus = 7;
        c.handlerStatus = -1;
        d.handlerStatus = 1;
        e.handlerStatus = 0;
        QList<ModelBaseHandler*> handlers { &a, &b, &c, &d, &e };
        // Empty collaborators are enough, because checking handlers doesn't go through those
        // callbacks.
        Validator validator({});
        // Edits the list in place and returns true as long as at least one handler is left.
        QVERIFY(validator.validateHandlers(handlers));
        QCOMPARE(handlers, (QList<ModelBaseHandler*> { &a, &d, &e }));
        QCOMPARE(validator.getStatus(), int(Validator::HandlerWarning));
        // Dropped handlers were asked once and are still alive: their singletons stay valid.
        QCOMPARE(b.calls, QStringList { "getHandlerStatus" });
        QCOMPARE(c.calls, QStringList { "getHandlerStatus" });

        // An empty list and a list that loses all its handlers both give false. The second also
        // ends up empty, so a caller can't go on with a rejected handler.
        QList<ModelBaseHandler*> none;
        QVERIFY(!validator.validateHandlers(none));
        QList<ModelBaseHandler*> allBad { &b, &c };
        QVERIFY(!validator.validateHandlers(allBad));
        QVERIFY(allBad.isEmpty());
    }

    // A result of false doesn't mean failure: the running service needs no work, yet must pass the
    // same state checks as the others. Start type 3 is expected only for the service marked for
    // deletion.
    void driverServiceSetUp_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("startType");

        QTest::newRow("missing") << "missing" << true << 2;
        QTest::newRow("already running") << "running" << false << 2;
        QTest::newRow("installed, stopped") << "stopped" << true << 2;
        QTest::newRow("marked for deletion") << "marked" << true << 3;
        QTest::newRow("driver file gone") << "stale-path" << true << 2;
    }

    void driverServiceSetUp()
    {
        QFETCH(QString, before);
        QFETCH(bool, result);
        QFETCH(int, startType);

        Machine machine;
        plat::ServiceManager manager;
        const std::string ours = SystemUtils::driverFilePath().toStdString();
        if (before != "missing") {
            // The stale path points into a folder that is never created, so the service exists but
            // its driver file doesn't.
            const std::string path
                = before == "stale-path" ? (machine.install.dir() / "gone/driver.sys").string() : ours;
            QCOMPARE(manager.install(kService, kService, path), 0L);
            if (before == "running")
                QCOMPARE(manager.start(kService), 0L);
            if (before == "marked")
                QCOMPARE(manager.markForDelete(kService), 0L);
        }
        QCOMPARE(SystemUtils::installDriverService(), result);
        const plat::ServiceInfo info = machine.service();
        QCOMPARE(info.state, plat::ServiceState::Running);
        QCOMPARE(info.startType, startType);
        // In the stale-path row this shows that the service was moved to the present driver file
        // and not just started with its old path.
        QCOMPARE(info.binaryPath, ours);
        QVERIFY(SystemUtils::isDriverServiceInstalled());
    }

    void driverServiceStopAndDelete()
    {
        Machine machine;
        QVERIFY(!SystemUtils::isDriverServiceInstalled());
        QVERIFY(!SystemUtils::stopDriverService()); // nothing to stop
        QVERIFY(SystemUtils::installDriverService());
        QVERIFY(SystemUtils::stopDriverService());
        // The service still exists here, as the successful delete below shows. So
        // isDriverServiceInstalled() is false for a stopped service as well as for a missing one.
        QVERIFY(!SystemUtils::isDriverServiceInstalled());
        QVERIFY(!SystemUtils::stopDriverService()); // stopping a stopped service fails
        QVERIFY(SystemUtils::deleteDriverService());
        QVERIFY(!machine.serviceExists());
        QVERIFY(!SystemUtils::deleteDriverService());
    }

    void privilegeAndRegistrationFollowTheProfile()
    {
        {
            // The inner block ends this machine before the next is built. Otherwise both would be
            // alive at once and share the one process-wide log sink.
            Machine machine;
            QVERIFY(SystemUtils::enableShutdownPrivilege());
            QVERIFY(SystemUtils::registerApplicationRestart());
        }
        Machine machine(json::parse(R"({"system":{"shutdownPrivilege":false,"restartRegistration":false}})"));
        QVERIFY(!SystemUtils::enableShutdownPrivilege());
        QVERIFY(!SystemUtils::registerApplicationRestart());
    }

    void restartIsRecordedNeverPerformed_data()
    {
        QTest::addColumn<bool>("telemetryOn");
        QTest::addColumn<bool>("restartAllowed");
        QTest::newRow("telemetry on") << true << true;
        QTest::newRow("telemetry off") << false << true;
        QTest::newRow("restart refused") << true << false;
    }

    void restartIsRecordedNeverPerformed()
    {
        QFETCH(bool, telemetryOn);
        QFETCH(bool, restartAllowed);
        // The nested braces form the object {"system":{"restart":false}} when restarting is
        // refused, because each inner list is a pair that starts with a string.
        Machine machine(json { { "system", { { "restart", restartAllowed } } } });
        // Declared before the telemetry handler, which is given only its address, so the recorder
        // outlives it.
        RecordingRecorder recorder;
        auto collaborators = CorvidHandler::Collaborators::simulatedPc();
        collaborators.recorder = &recorder;
        CorvidHandler telemetry(std::move(collaborators));
        telemetry.setCorvidRegFlag(telemetryOn);

        // The time is passed in, which makes the recorded text predictable. Hour 9, minute 5 and
        // second 7 must come out padded as 090507.
        const bool restarted
            = SystemUtils::restartSystem(&telemetry, QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7)));

        QCOMPARE(restarted, restartAllowed);
        QCOMPARE(plat::restartCount(), restartAllowed ? 1 : 0);
        const std::string requests = tmtest::readFile(plat::systemRoot() / "restart-requests.log");
        // Each accepted request adds one line to the file, so counting line ends counts the
        // requests. A refused one must leave no line.
        QCOMPARE(std::count(requests.begin(), requests.end(), '\n'), restartAllowed ? 1 : 0);
        // Both conditions are needed: a refused restart records nothing even with telemetry on,
        // and an accepted one records nothing with telemetry off.
        const QStringList expected = telemetryOn && restartAllowed
            ? QStringList { "Actions|UserClicks|Value|SYSTEM RESTART",
                  "Actions|ApplicationSession|Value|SystemRestart: 20261212T090507" }
            : QStringList {};
        QCOMPARE(recorder.records, expected);
        QCOMPARE(recorder.flushes > 0, telemetryOn && restartAllowed);
    }

    void suspendRunsOnTheGuiThreadBeforeTheCallbackReturns()
    {
        // The event source is shared by the whole process, so the subscriber counts below are
        // right only if it starts empty.
        plat::PowerEventSource::instance().resetForTesting();
        QThread* gui = QThread::currentThread();
        QList<unsigned long> seen;
        bool ranOnGui = true;
        // Atomic because the notifying thread reads it while the GUI thread raises it. The list
        // and the flag above are plain, as the target is meant to touch them on the GUI thread
        // only.
        std::atomic<int> done = 0;
        // Captures this function's locals by reference, so the target has to be cleared before
        // they go out of scope.
        SystemUtils::setSuspendResumeTarget([&](void*, unsigned long type, void*) {
            ranOnGui = ranOnGui && QThread::currentThread() == gui;
            seen.append(type);
            ++done;
        });
        SystemUtils::registerSuspendResumeNotification();
        QCOMPARE(plat::PowerEventSource::instance().subscriberCount(), 1);

        std::atomic<bool> fired = false;
        // Starts at -1 so that a value never stored differs from 0, which would mean that fire()
        // returned before the target had run.
        std::atomic<int> doneWhenFireReturned = -1;
        std::thread other([&] {
            plat::PowerEventSource::instance().fire(plat::PowerEventSource::kSuspend);
            // Read straight after fire() returns. A 1 proves that the suspend work was finished
            // before the notifier was let go.
            doneWhenFireReturned = done.load();
            fired = true;
        });
        // The GUI thread serves the hand-over while it waits here; the notifying thread is blocked until then.
        QTRY_VERIFY_WITH_TIMEOUT(fired.load(), tmtest::kEventBoundMs);
        // Joining only after the wait is essential: a join before it would block the GUI thread
        // while the other thread waits for that same GUI thread to do the work.
        other.join();
        QCOMPARE(doneWhenFireReturned.load(), 1);
        QCOMPARE(seen, (QList<unsigned long> { plat::PowerEventSource::kSuspend }));

        // A resume is queued: the notification returns at once and the work follows on the GUI thread.
        std::thread resumer([] { plat::PowerEventSource::instance().fire(plat::PowerEventSource::kResume); });
        // A join without running the event loop is fine here, because a resume doesn't wait for
        // the GUI thread.
        resumer.join();
        // Still 1, as no events have been processed since the resume was fired. The next line runs
        // the event loop until the second entry arrives.
        QCOMPARE(seen.size(), 1);
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen.last(), plat::PowerEventSource::kResume);
        QVERIFY(ranOnGui);

        // The program's end takes the target away first and then destroys what it calls: a resume handed
        // over just before, which would be delivered as the one above was, must not reach it when the queued
        // work runs.
        std::thread late([] { plat::PowerEventSource::instance().fire(plat::PowerEventSource::kResume); });
        late.join();
        SystemUtils::setSuspendResumeTarget({});
        // Delivers the queued resume now, with the target already gone, so the unchanged count
        // below isn't just a matter of the work still waiting.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(seen.size(), 2);

        // A second registration adds a second subscription.
        SystemUtils::registerSuspendResumeNotification();
        QCOMPARE(plat::PowerEventSource::instance().subscriberCount(), 2);
        // Drops both subscriptions and clears the target, so nothing from this test stays in the
        // process-wide state.
        plat::PowerEventSource::instance().resetForTesting();
        SystemUtils::setSuspendResumeTarget({});
    }
};

// Supplies main() with an application object, which the queued hand-over to the GUI thread needs.
// The moc file is included because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(StartupTest)
#include "test_startup.moc"
