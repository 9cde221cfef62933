/*
 * Tests the telemetry handler, its binding to the recorder library and the calls it makes to
 * outside programs, against a temporary installation and a simulated PC. Before a test or data row
 * runs, init() builds a fresh installation, registry, fake recorder and fake process runner, and
 * handler() wires them into a CorvidHandler whose time is the fixture's clock. A test then plants
 * registry values, calls the handler, moves the clock by hand, and compares the recorder's lines,
 * the runner's command lines, the registry and the files on disk. Where the file format or the
 * loading itself matters, the real library or the simulated PC's own programs take the place of
 * the fakes. main() has to describe two offscreen screens to Qt before the application object
 * exists, because the display tests rely on them.
 */
#include "CorvidApiInterface.h"
#include "CorvidHandler.h"
#include "CorvidProcessRunner.h"
#include "FakeHandler.h"
#include "Log.h"
#include "PlantedLibrary.h"
#include "TempInstallation.h"
#include "WaitBound.h"
#include "platform/Registry.h"
#include "platform/SimulatedPc.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// The tests share kProductKey for the consent flag, the version, the period start and the
// installation path; the client's upload settings and its install data sit under two separate
// keys.
const char* const kProductKey = "HKLM\\SOFTWARE\\Valmor\\Tunemark";
const char* const kClientKey = "HKLM\\SOFTWARE\\Valmor\\DU";
const char* const kClientInstallKey = "HKLM\\SOFTWARE\\Tecnova\\Install\\Kestro";
const char* const kQupexKey = "HKLM\\SOFTWARE\\Qupex";
const char* const kServiceKey = "HKLM\\SYSTEM\\ControlSet001\\Services\\ValmorTunemarkDriverV32";

QString qs(const std::filesystem::path& path)
{
    // fromStdString decodes UTF-8, so this relies on the path's narrow form being UTF-8.
    return QString::fromStdString(path.string());
}

// Watches the records instead of writing them.
class FakeRecorder : public CorvidApiInterface {
public:
    // One line per record in the form section|key|kind|value, in the order of arrival, so a test
    // can check content and order with a single comparison.
    QStringList records;
    // Counted rather than flagged, so that a second, unwanted create or flush also fails a test.
    int creates = 0;
    int flushes = 0;
    void createFiles() override { ++creates; }
    void addJSONInfo(
        const QString& section, const QString& key, const QString& kind, const QString& value) override
    {
        // The separator is not escaped: a value that contains a bar would read like an extra
        // field.
        records.append(section + QLatin1Char('|') + key + QLatin1Char('|') + kind + QLatin1Char('|') + value);
    }
    void flushFiles() override { ++flushes; }
};

// Answers as told and remembers every program it was asked to start.
class FakeRunner : public CorvidProcessRunner {
public:
    QStringList calls; // program, then the arguments, joined by spaces
    // The four answers below default to success, except listOutput, which a test fills in when the
    // process list matters.
    bool startResult = true;
    Output listOutput;
    int executeResult = 0;
    bool detachedResult = true;

    bool start(QProcess&, const QString& program, const QStringList& arguments, int) override
    {
        // Arguments are joined with a visible separator, so an empty argument still shows up as a
        // gap: an uninstall without a product code reads "/x |  | /qn". The QProcess is left
        // untouched, so nothing really runs.
        calls.append(QStringList(program + QStringLiteral(" :: ") + arguments.join(QStringLiteral(" | "))));
        return startResult;
    }
    Output run(const QString& program, const QStringList& arguments, int) override
    {
        // The timeout is ignored; a test simulates one through the finished flag in listOutput.
        calls.append(program + QStringLiteral(" :: ") + arguments.join(QStringLiteral(" | ")));
        return listOutput;
    }
    int execute(const QString& program, const QStringList& arguments) override
    {
        calls.append(program + QStringLiteral(" :: ") + arguments.join(QStringLiteral(" | ")));
        return executeResult;
    }
    bool startDetached(const QString& program) override
    {
        // The prefix tells a detached start apart from the calls that pass arguments.
        calls.append(QStringLiteral("detached ") + program);
        return detachedResult;
    }
};

// A missing or unparsable file gives an empty object. Lookups in it yield undefined values, so a
// test fails at its comparison instead of crashing.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Every leaf of the telemetry file is a string.
bool allStrings(const QJsonValue& value)
{
    // Recurses through objects and arrays down to the leaves. A number, a bool or null makes the
    // result false, while an empty container passes, so this check alone does not prove that the
    // file has content.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(), [](const QJsonValue& v) { return allStrings(v); });
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return allStrings(v); });
    }
    return value.isString();
}

QStringList strings(const QJsonValue& value)
{
    // A value that is not an array gives an empty list, and an item that is not a string gives an
    // empty string, so wrong types surface as a mismatch in the caller's comparison.
    QStringList out;
    for (const auto& item : value.toArray())
        out.append(item.toString());
    return out;
}
} // namespace

// Fixture shared by the tests. Qt Test calls init() and cleanup() around each test function and
// each data row, so no row sees the registry values, records or files of another. The private
// slots are the tests; a slot ending in _data feeds rows to the slot of the same name.
class TestCorvidHandler : public QObject {
    Q_OBJECT

    std::unique_ptr<tmtest::TempInstallation> install;
    // Shared with the handlers, so a value set after a handler was made is still visible to it;
    // several tests flip the consent flag that way.
    std::shared_ptr<plat::Registry> registry;
    std::shared_ptr<FakeRunner> runner;
    std::unique_ptr<FakeRecorder> fake;
    // Owned here because the handler receives only a raw pointer. A second call to realRecorder()
    // replaces the binding, and a handler made on the earlier one must not be used after that.
    std::unique_ptr<CorvidApiInterface> real;
    // Simulated time. It moves only when a test assigns it, which makes durations and time stamps
    // exact.
    QDateTime clock;
    QString appDir;

    // A handler on the fake recorder (or the real one) and the fake runner.
    std::unique_ptr<CorvidHandler> handler(CorvidApiInterface* recorder = nullptr)
    {
        // Starts from the simulated PC's collaborators and replaces those a test has to observe.
        // What is not replaced here, such as the source of the system information, stays as the
        // simulated PC provides it.
        auto c = CorvidHandler::Collaborators::simulatedPc();
        c.recorder = recorder ? recorder : fake.get();
        c.appDir = appDir;
        // Captures the fixture and not a copy of the time, so moving clock also moves the time for
        // handlers that already exist.
        c.now = [this] { return clock; };
        c.registry = registry;
        c.processes = runner;
        return std::make_unique<CorvidHandler>(std::move(c));
    }
    // The recorder library built by the project, in this installation.
    CorvidApiInterface* realRecorder(const QString& folder = {})
    {
        // The library is copied into the installation first and loaded from there. The folder
        // argument changes only where the recorder keeps its file, with the application folder as
        // the default.
        const auto library = install->copyBuilt("bin/libCorvidSDK.so");
        real = std::make_unique<CorvidApiInterface>(qs(library), folder.isEmpty() ? appDir : folder);
        return real.get();
    }
    void setText(const char* key, const char* name, const QString& value)
    {
        // QCOMPARE returns only from this helper: a failed write marks the test as failed, but the
        // calling test goes on.
        QCOMPARE(registry->setValue(key, name, value.toStdString()), plat::regcode::kSuccess);
    }
    void setNumber(const char* key, const char* name, quint32 value)
    {
        QCOMPARE(registry->setValue(key, name, value), plat::regcode::kSuccess);
    }
    std::optional<std::string> text(const char* key, const char* name)
    {
        // An absent value comes back as nullopt and an empty one as an empty string; the tests for
        // removed values depend on that difference.
        std::string value;
        if (registry->getString(key, name, value) != plat::regcode::kSuccess)
            return std::nullopt;
        return value;
    }
    void optIn() { setText(kProductKey, "EnableAT", QStringLiteral("true")); }
    // The shipped default machine with another nation code.
    void useRegion(const std::string& code)
    {
        // Replaces the first "US" in the profile, quotes included: the text before it, the new
        // quoted code, then the rest from at + 4, since the quoted code is four characters long.
        // Both callers do this before they make a handler.
        const std::string profile
            = tmtest::readFile(tmtest::TempInstallation::shippedProfile("default.json"));
        const auto at = profile.find("\"US\"");
        QVERIFY(at != std::string::npos);
        install->writeMachineProfile(profile.substr(0, at) + '"' + code + '"' + profile.substr(at + 4));
    }
    QString uploadFolder() const
    {
        // Lies below the simulated system root, so uploads never reach the real machine's folders.
        return qs(install->systemRoot()) + QStringLiteral("/ProgramData/Valmor/Kestro/upload");
    }
    QString systemFolder() const { return qs(install->systemRoot()) + QStringLiteral("/Windows/System32"); }

private slots:
    void init()
    {
        // The installation has to exist first, because appDir is taken from it at the end.
        install = std::make_unique<tmtest::TempInstallation>();
        plat::ensureSystemRoot();
        registry = std::make_shared<plat::Registry>();
        runner = std::make_shared<FakeRunner>();
        fake = std::make_unique<FakeRecorder>();
        real.reset();
        // The fixed start at 09:00:00 is what the literal time stamps in the expectations are
        // based on.
        clock = QDateTime(QDate(2024, 1, 1), QTime(9, 0, 0));
        appDir = qs(install->dir());
    }
    void cleanup()
    {
        // The binding goes before the installation, which holds the library it was loaded from and
        // the folder it writes to.
        real.reset();
        install.reset();
    }

    // Runs a whole session through the real library and reads the file back. Page 1 opens at
    // 09:00:00 and is left 65 seconds later, page 2 stays open for 5 more, and the close falls on
    // 09:01:10; hence Dashboard:65, Tuning:5 and the close stamp 20240101T090110.
    void aSessionWritesLaunchInformationAndClose()
    {
        optIn();
        setText(kProductKey, "VersionNumber", QStringLiteral("1.2.3.4"));
        auto h = handler(realRecorder());
        h->startSession();
        QCOMPARE(text(kProductKey, "AppStartTime").value_or(""), std::string("2024-01-01T09:00:00.000"));
        h->logUserAction(QStringLiteral("TuningWarning:Accept"));
        h->pageNavigationDuration(1);
        clock = clock.addSecs(65);
        h->pageNavigationDuration(2);
        clock = clock.addSecs(5);
        h->closeSession();

        const QJsonObject file = readJson(appDir + QStringLiteral("/Tunemark.json"));
        QVERIFY(allStrings(file));
        // Records with the same section and key are collected in one Value array in order of
        // arrival, so the launch comes before the close.
        QCOMPARE(strings(file[QStringLiteral("Actions")][QStringLiteral("ApplicationSession")]
                             [QStringLiteral("Value")]),
            QStringList(
                { QStringLiteral("Launch: 20240101T090000"), QStringLiteral("Close: 20240101T090110") }));
        QCOMPARE(strings(file[QStringLiteral("Actions")][QStringLiteral("NavigationDuration")]
                             [QStringLiteral("Value")]),
            QStringList({ QStringLiteral("Dashboard:65"), QStringLiteral("Tuning:5") }));
        QCOMPARE(
            strings(file[QStringLiteral("Actions")][QStringLiteral("UserClicks")][QStringLiteral("Value")]),
            QStringList({ QStringLiteral("TuningWarning:Accept") }));
        const QJsonValue info = file[QStringLiteral("ApplicationInfo")];
        QCOMPARE(strings(info[QStringLiteral("TQCorvidVersion")][QStringLiteral("Value")]),
            QStringList({ QStringLiteral("3.0") }));
        QCOMPARE(strings(info[QStringLiteral("TunemarkVersion")][QStringLiteral("Value")]),
            QStringList({ QStringLiteral("1.2.3.4") }));
        const QJsonValue config = file[QStringLiteral("SystemConfig")];
        QCOMPARE(strings(config[QStringLiteral("Screen Resolution")][QStringLiteral("Value")]),
            QStringList({ QStringLiteral("1920x1080|2560x1440") }));
        QCOMPARE(strings(config[QStringLiteral("System Region")][QStringLiteral("Value")]),
            QStringList({ QStringLiteral("244") }));
        QCOMPARE(strings(config[QStringLiteral("CPU Name")][QStringLiteral("Value")]),
            QStringList({ QStringLiteral("Valmor Kestrel 9 K960 16-Core Processor") }));
        QVERIFY(strings(config[QStringLiteral("Windows Version")][QStringLiteral("Value")])
                    .value(0)
                    .startsWith(QStringLiteral("Windows 11, Kernel 10.0.")));
        // First run: the upload period has only just begun.
        QVERIFY(!QDir(uploadFolder()).exists() || QDir(uploadFolder()).isEmpty());
        // Without an upload the period start must not move; otherwise each close would push the
        // next upload further away.
        QCOMPARE(text(kProductKey, "AppStartTime").value_or(""), std::string("2024-01-01T09:00:00.000"));

        // The next start reloads the file and adds to it.
        clock = clock.addSecs(3600);
        // A new handler on the same recorder: creating the file again has to load the two stored
        // entries before the second launch and close are added, which makes four. Starting from an
        // empty file would leave two.
        auto next = handler(real.get());
        next->startSession();
        next->closeSession();
        QCOMPARE(strings(readJson(appDir + QStringLiteral("/Tunemark.json"))[QStringLiteral(
                             "Actions")][QStringLiteral("ApplicationSession")][QStringLiteral("Value")])
                     .size(),
            4);
    }

    // The session needs both a supported nation and the consent flag; the rows break one condition
    // at a time. The German row uses a lower-case code.
    void nothingStartsOutsideTheRegionsOrOptedOut_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<bool>("optedIn");
        QTest::addColumn<bool>("started");
        QTest::newRow("US, opted in") << "US" << true << true;
        QTest::newRow("Germany, opted in") << "de" << true << true;
        QTest::newRow("unknown nation") << "XX" << true << false;
        QTest::newRow("a nation outside the lists") << "NO" << true << false;
        QTest::newRow("opted out") << "US" << false << false;
    }
    void nothingStartsOutsideTheRegionsOrOptedOut()
    {
        QFETCH(QString, region);
        QFETCH(bool, optedIn);
        QFETCH(bool, started);
        useRegion(region.toStdString());
        setText(kProductKey, "EnableAT", optedIn ? QStringLiteral("true") : QStringLiteral("false"));
        auto h = handler();
        h->startSession();
        // The three effects go together: a refused session creates no file, stores no period start
        // and records nothing.
        QCOMPARE(fake->creates, started ? 1 : 0);
        QCOMPARE(text(kProductKey, "AppStartTime").has_value(), started);
        QCOMPARE(fake->records.isEmpty(), !started);
    }

    // An upload needs the client switch not to be 0, the delay to be over and the target name to
    // be free. The default delay is 10080 minutes, that is 7 * 24 * 60, so the rows at 10079 and
    // 10080 pin the boundary and show that reaching the delay exactly is enough.
    void theUploadCopyFollowsTheClientSettings_data()
    {
        QTest::addColumn<int>("clientEnabled"); // -1: absent
        QTest::addColumn<int>("delayMinutes"); // -1: absent
        QTest::addColumn<int>("minutesSinceStart");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("copied");
        QTest::newRow("delay 0") << -1 << 0 << 0 << false << true;
        QTest::newRow("client switch 1, delay 0") << 1 << 0 << 0 << false << true;
        QTest::newRow("client switch 0") << 0 << 0 << 0 << false << false;
        QTest::newRow("default delay not yet over") << -1 << -1 << 10079 << false << false;
        QTest::newRow("default delay over") << -1 << -1 << 10080 << false << true;
        QTest::newRow("delay 60, 59 minutes") << 1 << 60 << 59 << false << false;
        QTest::newRow("target already exists") << -1 << 0 << 0 << true << false;
    }
    void theUploadCopyFollowsTheClientSettings()
    {
        QFETCH(int, clientEnabled);
        QFETCH(int, delayMinutes);
        QFETCH(int, minutesSinceStart);
        QFETCH(bool, targetExists);
        QFETCH(bool, copied);
        optIn();
        setText(kProductKey, "VersionNumber", QStringLiteral("1.2.3.4"));
        // A negative number means the value is not written at all, so the row exercises the
        // handler's own default and not a stored number.
        if (clientEnabled >= 0)
            setNumber(kClientKey, "TQ_ClientEnabled", quint32(clientEnabled));
        if (delayMinutes >= 0)
            setNumber(kClientKey, "TQ_ClientDelay", quint32(delayMinutes));
        const QDateTime start = clock;
        // Stored with milliseconds, the same form the handler writes, so that the unchanged value
        // can be compared as text later.
        setText(kProductKey, "AppStartTime", start.toString(Qt::ISODateWithMs));
        clock = clock.addSecs(minutesSinceStart * 60);
        // The fake recorder writes no file, so these planted bytes are exactly what the upload has
        // to copy.
        const QString records = QStringLiteral("{\"Actions\": {}}\n");
        tmtest::writeFile(install->dir() / "Tunemark.json", records.toStdString());
        const QString target = uploadFolder() + QStringLiteral("/20240101T090000_")
            + clock.toString(QStringLiteral("yyyyMMddTHHmmss")) + QStringLiteral("_1.2.3.4_tq.json");
        if (targetExists)
            tmtest::writeFile(target.toStdString(), "earlier upload");

        auto h = handler();
        h->writeCorvidFile();
        // The flush happens whether or not a copy follows, so records reach the disk even while
        // the upload is not yet due.
        QCOMPARE(fake->flushes, 1);
        const QByteArray source
            = QByteArray::fromStdString(tmtest::readFile(install->dir() / "Tunemark.json"));
        const std::string storedStart = text(kProductKey, "AppStartTime").value_or("");
        // After a copy the source is emptied but stays in place, and the period starts again at
        // the current time. Without the emptying, the next upload would send the same records
        // twice.
        if (copied) {
            QCOMPARE(QByteArray::fromStdString(tmtest::readFile(target.toStdString())), records.toUtf8());
            QVERIFY(QFileInfo::exists(appDir + QStringLiteral("/Tunemark.json")));
            QCOMPARE(source, QByteArray());
            QCOMPARE(QString::fromStdString(storedStart), clock.toString(Qt::ISODateWithMs));
        } else {
            // The records stay for the next time, and so does the period's start.
            QCOMPARE(source, records.toUtf8());
            QCOMPARE(QString::fromStdString(storedStart), start.toString(Qt::ISODateWithMs));
            if (targetExists)
                QCOMPARE(tmtest::readFile(target.toStdString()), std::string("earlier upload"));
            else
                QVERIFY(!QFileInfo::exists(target));
        }
    }

    // Even with a delay of 0 the first write only stores the period start and uploads nothing:
    // with no start time there is no finished period to name the copy after.
    void aWriteWithoutStartTimeBeginsThePeriod()
    {
        optIn();
        setNumber(kClientKey, "TQ_ClientDelay", 0);
        tmtest::writeFile(install->dir() / "Tunemark.json", "{}\n");
        auto h = handler();
        h->writeCorvidFile();
        QCOMPARE(text(kProductKey, "AppStartTime").value_or(""), std::string("2024-01-01T09:00:00.000"));
        QVERIFY(!QDir(uploadFolder()).exists());

        // Gate closed: nothing at all.
        setText(kProductKey, "EnableAT", QStringLiteral("false"));
        // Thirty days would be far past the delay, so only the closed gate can hold the write
        // back. The flush count stays at 1 from the earlier call.
        clock = clock.addDays(30);
        h->writeCorvidFile();
        QCOMPARE(fake->flushes, 1);
        QCOMPARE(text(kProductKey, "AppStartTime").value_or(""), std::string("2024-01-01T09:00:00.000"));
    }

    // The first call runs without consent and must leave no trace. The last runs a day after the
    // value was stored and must not replace it, since a moving start would postpone the upload for
    // ever.
    void theStartTimeIsWrittenOnceAndOnlyOptedIn()
    {
        auto h = handler();
        h->createCorvidAppStartTimeKey();
        QVERIFY(!text(kProductKey, "AppStartTime"));
        optIn();
        h->createCorvidAppStartTimeKey();
        clock = clock.addDays(1);
        h->createCorvidAppStartTimeKey();
        QCOMPARE(text(kProductKey, "AppStartTime").value_or(""), std::string("2024-01-01T09:00:00.000"));
    }

    // The clock stands at 09:00:00, so the stored starts translate directly into elapsed time. An
    // absent or unreadable start is due only with delay 0.
    void theClientDelay_data()
    {
        QTest::addColumn<QString>("storedStart"); // empty: absent
        QTest::addColumn<int>("delay"); // -1: absent
        QTest::addColumn<bool>("due");
        QTest::newRow("absent start, delay 0") << "" << 0 << true;
        QTest::newRow("absent start, default delay") << "" << -1 << false;
        QTest::newRow("unreadable start, delay 0") << "yesterday" << 0 << true;
        // 59 minutes and 59.9 seconds have passed; rounding up to 60 would wrongly make this due.
        QTest::newRow("59.9 minutes, delay 60") << "2024-01-01T08:00:00.100" << 60 << false;
        QTest::newRow("60 minutes, delay 60") << "2024-01-01T08:00:00.000" << 60 << true;
        // The elapsed time is minus 60 minutes, which is below even a delay of 0.
        QTest::newRow("start in the future, delay 0") << "2024-01-01T10:00:00.000" << 0 << false;
    }
    void theClientDelay()
    {
        QFETCH(QString, storedStart);
        QFETCH(int, delay);
        QFETCH(bool, due);
        if (!storedStart.isEmpty())
            setText(kProductKey, "AppStartTime", storedStart);
        if (delay >= 0)
            setNumber(kClientKey, "TQ_ClientDelay", quint32(delay));
        QCOMPARE(handler()->getCorvidClientDelayStatus(), due);
    }

    // The flag may be stored as text or as a number. Absent, empty, "0" and "false" in either case
    // keep the gate closed, so recording needs a clear yes.
    void theGateReadsTheStoredFlag_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: absent
        QTest::addColumn<bool>("open");
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("false") << QVariant(QStringLiteral("false")) << false;
        QTest::newRow("FALSE") << QVariant(QStringLiteral("FALSE")) << false;
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << false;
        QTest::newRow("0 text") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("number 1") << QVariant(1u) << true;
        QTest::newRow("number 0") << QVariant(0u) << false;
    }
    void theGateReadsTheStoredFlag()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, open);
        // Text rows use a lower-case value name and number rows the mixed-case one, so the lookup
        // has to ignore the case of the name.
        if (stored.typeId() == QMetaType::QString)
            setText(kProductKey, "enableat", stored.toString());
        else if (stored.isValid())
            setNumber(kProductKey, "EnableAT", stored.toUInt());
        auto h = handler();
        QCOMPARE(h->getCorvidRegFlagStatus(), open);
        // The same answer as a number, 1 or 0, for callers that cannot use a bool.
        QCOMPARE(h->getCorvidEnabledFlag(), open ? 1 : 0);
    }

    // Consent given while the program runs takes effect at once: the flag is stored, the installer
    // is started, and the session begins without a restart.
    void optingInRunsTheInstallerAndStartsTheSession()
    {
        auto h = handler();
        QCOMPARE(h->invokeCorvidMsi(true), 1);
        QCOMPARE(text(kProductKey, "EnableAT").value_or(""), std::string("true"));
        // Compares the whole command line, since the order of the arguments and the full paths are
        // part of what the installer is given.
        QCOMPARE(runner->calls,
            QStringList({ systemFolder() + QStringLiteral("/MsiExec :: /i | ") + appDir
                + QStringLiteral("/Qupex64.msi | /qn | LAUNCHED_FROM_VRN=1 | LAUNCHED_FROM_CLIENT=TQ | "
                                 "ARPSYSTEMCOMPONENT=1") }));
        QCOMPARE(fake->creates, 1);
        QVERIFY(text(kProductKey, "AppStartTime").has_value());
        QVERIFY(fake->records.contains(
            QStringLiteral("Actions|ApplicationSession|Value|Launch: 20240101T090000")));

        // If the installer cannot be started, the call returns 0 instead of 1.
        runner->startResult = false;
        QCOMPARE(h->invokeCorvidMsi(true), 0);
    }

    // Consent and region are separate conditions: the choice is stored and the installer runs, but
    // no file is created and nothing is recorded.
    void optingInOutsideTheRegionsStartsNoFile()
    {
        useRegion("NO");
        auto h = handler();
        QCOMPARE(h->invokeCorvidMsi(true), 1);
        QCOMPARE(text(kProductKey, "EnableAT").value_or(""), std::string("true"));
        QCOMPARE(runner->calls.size(), 1);
        QCOMPARE(fake->creates, 0);
        QVERIFY(fake->records.isEmpty());
    }

    // Opting out clears the period start and the local file as well as the flag, so no earlier
    // records are left for a later upload.
    void optingOutRemovesTheRecordsAndRunsTheUninstall_data()
    {
        QTest::addColumn<QString>("productCode"); // empty: absent
        QTest::newRow("product code") << "{1234-ABCD}";
        QTest::newRow("no product code") << "";
    }
    void optingOutRemovesTheRecordsAndRunsTheUninstall()
    {
        QFETCH(QString, productCode);
        optIn();
        // Without a product code the uninstall is still called, with an empty argument in its
        // place; the rest of the command line does not shift.
        if (!productCode.isEmpty())
            setText(kClientInstallKey, "ProductCode", productCode);
        setText(kProductKey, "AppStartTime", clock.toString(Qt::ISODateWithMs));
        tmtest::writeFile(install->dir() / "Tunemark.json", "{}\n");
        auto h = handler();
        // The handler is made after the values and the file are planted, and the same one is used
        // for the calls that follow, as in a program that keeps running after the user opts out.
        QCOMPARE(h->invokeCorvidMsi(false), 1);
        QCOMPARE(text(kProductKey, "EnableAT").value_or(""), std::string("false"));
        QVERIFY(!text(kProductKey, "AppStartTime"));
        QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/Tunemark.json")));
        QCOMPARE(runner->calls,
            QStringList({ systemFolder() + QStringLiteral("/MsiExec :: /x | ") + productCode
                + QStringLiteral(" | /qn | LAUNCHED_FROM_CLIENT=TQ") }));
        QCOMPARE(fake->creates, 0);

        // Opted out, the rest of the run records nothing but live-status tiles and writes nothing.
        h->logUserAction(QStringLiteral("x"));
        h->pageNavigationDuration(1);
        h->updateCompFlag(5003, 2);
        h->logTuningData(QString(), {});
        h->updateCorvidSettingsPageFile(QStringLiteral("General"), QStringLiteral("9000"), 5);
        h->logLiveStatusVisibility(QStringLiteral("Dashboard"), 12, true);
        h->closeSession();
        // Seven calls leave two records. The closing line is still handed to the recorder, but the
        // closed gate stops the flush, so it never reaches the disk.
        QCOMPARE(fake->records,
            QStringList({ QStringLiteral("LiveStatusVisbility|Dashboard:12|Value|1"),
                QStringLiteral("Actions|ApplicationSession|Value|Close: 20240101T090000") }));
        QCOMPARE(fake->flushes, 0);
        QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/Tunemark.json")));
    }

    // The same installer calls as above, but with a program really started, so that quoting and
    // the passing of an empty argument are tested as well.
    void theInstallerStandInGetsTheArguments_data()
    {
        QTest::addColumn<bool>("optingIn");
        QTest::addColumn<QString>("productCode"); // empty: absent
        QTest::newRow("opt-in") << true << "";
        QTest::newRow("opt-out") << false << "{1234-ABCD}";
        QTest::newRow("opt-out without product code") << false << "";
    }
    void theInstallerStandInGetsTheArguments()
    {
        QFETCH(bool, optingIn);
        QFETCH(QString, productCode);
        // Skips rather than fails where the program is missing, because the fake-runner tests
        // already cover the command line.
        if (!QFileInfo::exists(systemFolder() + QStringLiteral("/MsiExec")))
            QSKIP("the simulated PC has no installer stand-in");
        if (!productCode.isEmpty())
            setText(kClientInstallKey, "ProductCode", productCode);
        if (!optingIn) {
            optIn();
            setText(kProductKey, "AppStartTime", clock.toString(Qt::ISODateWithMs));
            tmtest::writeFile(install->dir() / "Tunemark.json", "{}\n");
        }
        // The process runner is deliberately not replaced here, so the simulated PC's own one
        // starts the program. The time source is not replaced either, so no time stamp is
        // compared.
        auto c = CorvidHandler::Collaborators::simulatedPc();
        c.recorder = fake.get();
        c.appDir = appDir;
        c.registry = registry;
        CorvidHandler h(std::move(c));
        QCOMPARE(h.invokeCorvidMsi(optingIn), 1);
        // The installer runs alongside the test; its record of the call can be read only once it
        // has ended.
        QVERIFY(h.waitForCorvidMsiFinished(tmtest::kEventBoundMs));
        const auto calls = plat::toolCalls("MsiExec");
        QCOMPARE(calls.size(), std::size_t(1));
        // The program name comes first, then one element per argument. An empty product code has
        // to arrive as an element of its own, or "/qn" would be taken for the product to remove.
        const std::vector<std::string> expected = optingIn
            ? std::vector<std::string> { "MsiExec", "/i", (install->dir() / "Qupex64.msi").string(), "/qn",
                  "LAUNCHED_FROM_VRN=1", "LAUNCHED_FROM_CLIENT=TQ", "ARPSYSTEMCOMPONENT=1" }
            : std::vector<std::string> { "MsiExec", "/x", productCode.toStdString(), "/qn",
                  "LAUNCHED_FROM_CLIENT=TQ" };
        QVERIFY(calls[0] == expected);
        QCOMPARE(text(kProductKey, "EnableAT").value_or(""), std::string(optingIn ? "true" : "false"));
        if (!optingIn) {
            QVERIFY(!text(kProductKey, "AppStartTime"));
            QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/Tunemark.json")));
        }
    }

    void theVersionRecordNamesAMissingVersion_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: absent
        QTest::addColumn<QString>("recorded");
        QTest::newRow("absent") << QVariant() << "0.0.0.0";
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << "0.0.0.0";
        QTest::newRow("text") << QVariant(QStringLiteral("1.2.3.4")) << "1.2.3.4";
        QTest::newRow("number, other case") << QVariant(7u) << "7";
    }
    void theVersionRecordNamesAMissingVersion()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, recorded);
        optIn();
        if (stored.typeId() == QMetaType::QString)
            setText(kProductKey, "VersionNumber", stored.toString());
        else if (stored.isValid())
            setNumber(kProductKey, "versionnumber", stored.toUInt());
        handler()->logSystemInfo();
        // Looks for one line among the others, because logSystemInfo also records the details of
        // the machine.
        QVERIFY(fake->records.contains(QStringLiteral("ApplicationInfo|TunemarkVersion|Value|") + recorded));
    }

    // Uses the simulated PC's own process tools, so the stop and the start go through real program
    // calls. Each tool's recorded calls are compared as a whole, which also shows that none was
    // called twice.
    void theUploaderToolsAreTheStandIns()
    {
        if (!QFileInfo::exists(systemFolder() + QStringLiteral("/taskkill")))
            QSKIP("the simulated PC has no process tools");
        const auto uploader = install->copyBuilt("tools/QupexMaster");
        // The trailing separator gives the folder form of the value; startingTheUploader covers
        // the other forms.
        setText(kClientInstallKey, "InstallDir", qs(uploader.parent_path()) + QLatin1Char('/'));
        auto c = CorvidHandler::Collaborators::simulatedPc();
        c.recorder = fake.get();
        c.registry = registry;
        CorvidHandler h(std::move(c));
        QVERIFY(h.stopQupexMaster());
        QVERIFY(plat::toolCalls("taskkill")
            == std::vector<std::vector<std::string>>({ { "taskkill", "/im", "QupexMaster.exe", "/f" } }));
        QVERIFY(h.startQupexMaster());
        QVERIFY(plat::toolCalls("tasklist")
            == std::vector<std::vector<std::string>>(
                { { "tasklist", "/FI", "IMAGENAME eq QupexMaster.exe", "/NH" } }));
        // Started on its own: its record appears once it ran.
        QTRY_VERIFY_WITH_TIMEOUT(plat::toolCalls("QupexMaster").size() == 1, tmtest::kEventBoundMs);
    }

    // With no run in progress there is nothing to wait for, so both the bounded and the unbounded
    // form must return true. If they waited for an event, the unbounded one would hang here.
    void waitingWithoutAnInstallerRunReturnsAtOnce()
    {
        auto h = handler();
        QVERIFY(!h->isCorvidMsiRunning());
        QVERIFY(h->waitForCorvidMsiFinished(1));
        QVERIFY(h->waitForCorvidMsiFinished());
    }

    // First checks that absent values give empty strings and false, then plants values and asks
    // the same handler again, which shows that the getters read the registry on each call and keep
    // no copy.
    void registryGetters()
    {
        auto h = handler();
        QCOMPARE(h->getCorvidProductCodeFromReg(), QString());
        QCOMPARE(h->getQupexMasterPath(), QString());
        QVERIFY(!h->getQupexRegStatus());
        QVERIFY(!h->isServiceStartedByKestro());

        setText(kClientInstallKey, "ProductCode", QStringLiteral("{PC}"));
        setText(kClientInstallKey, "InstallDir", QStringLiteral("/opt/client/"));
        QCOMPARE(h->getCorvidProductCodeFromReg(), QStringLiteral("{PC}"));
        QCOMPARE(h->getQupexMasterPath(), QStringLiteral("/opt/client/"));

        // Only 1 counts as taking part, as a number or as text; 2 is refused just like 0.
        const QList<std::pair<QVariant, bool>> statuses { { QVariant(1u), true },
            { QVariant(QStringLiteral("1")), true }, { QVariant(2u), false }, { QVariant(0u), false } };
        for (const auto& [stored, expected] : statuses) {
            if (stored.typeId() == QMetaType::QString)
                setText(kQupexKey, "TQ_QupexStatus", stored.toString());
            else
                setNumber(kQupexKey, "TQ_QupexStatus", stored.toUInt());
            QCOMPARE(h->getQupexRegStatus(), expected);
        }

        // The answer depends on the folder name in the service's image path and ignores case:
        // KESTRO matches, while a path without it does not.
        setText(kServiceKey, "ImagePath", QStringLiteral("/drivers/tunemark.sys"));
        QVERIFY(!h->isServiceStartedByKestro());
        setText(kServiceKey, "ImagePath", QStringLiteral("/Program Files/KESTRO/driver.sys"));
        QVERIFY(h->isServiceStartedByKestro());

        // Removing the telemetry values touches only the start time.
        optIn();
        setText(kProductKey, "AppStartTime", QStringLiteral("x"));
        h->removeCorvidKeysFromTQRegistry();
        QVERIFY(!text(kProductKey, "AppStartTime"));
        QVERIFY(text(kProductKey, "EnableAT"));
        // Both removals are called a second time with nothing left to remove; they have to get
        // through that, since opting out may happen without any records.
        h->removeCorvidKeysFromTQRegistry();
        tmtest::writeFile(install->dir() / "Tunemark.json", "{}");
        h->removeCorvidFile();
        QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/Tunemark.json")));
        h->removeCorvidFile();
    }

    // The rows vary the process list, whether the list call finished in time, and the form of the
    // stored folder. A relative folder gets the installation path put in front when the test runs;
    // "-" leaves the value out.
    void startingTheUploader_data()
    {
        QTest::addColumn<QByteArray>("processList");
        QTest::addColumn<bool>("listFinished");
        QTest::addColumn<QString>("installDir"); // relative to the installation; "-": absent
        QTest::addColumn<QString>("started"); // relative path started, empty: none
        QTest::addColumn<bool>("result");
        // The list names the program in lower case, so the match has to ignore case. Nothing is
        // started, and the result is still true because the uploader is running.
        QTest::newRow("already running") << QByteArray("qupexmaster.exe   4242 Console") << true << "client"
                                         << "" << true;
        // A list that did not finish does not count even if it names the program, so the uploader
        // is started anyway.
        QTest::newRow("running, but the list timed out")
            << QByteArray("QupexMaster.exe 1") << false << "client"
            << "client/QupexMaster" << true;
        QTest::newRow("folder") << QByteArray("INFO: No tasks") << true << "client"
                                << "client/QupexMaster" << true;
        QTest::newRow("folder with separator") << QByteArray() << true << "client/"
                                               << "client/QupexMaster" << true;
        // The value may name the program instead of its folder, in any case. It is then started
        // exactly as spelled, with no file name added.
        QTest::newRow("the program itself") << QByteArray() << true << "client/qupexMASTER"
                                            << "client/qupexMASTER" << true;
        QTest::newRow("no such file") << QByteArray() << true << "elsewhere"
                                      << "" << false;
        QTest::newRow("no folder") << QByteArray() << true << "-"
                                   << "" << false;
    }
    void startingTheUploader()
    {
        QFETCH(QByteArray, processList);
        QFETCH(bool, listFinished);
        QFETCH(QString, installDir);
        QFETCH(QString, started);
        QFETCH(bool, result);
        // Two files whose names differ only in case, so the started path shows which spelling was
        // used. This needs a file system that tells them apart.
        tmtest::writeFile(install->dir() / "client" / "QupexMaster", "#!/bin/sh\n");
        tmtest::writeFile(install->dir() / "client" / "qupexMASTER", "#!/bin/sh\n");
        if (installDir != QStringLiteral("-"))
            setText(kClientInstallKey, "InstallDir", appDir + QLatin1Char('/') + installDir);
        runner->listOutput = { listFinished, processList };
        QCOMPARE(handler()->startQupexMaster(), result);
        // The process list is asked for in every row, even when there is no folder to start from,
        // so it is always the first expected call.
        QStringList expected { systemFolder()
            + QStringLiteral("/tasklist :: /FI | IMAGENAME eq QupexMaster.exe | /NH") };
        if (!started.isEmpty())
            expected.append(QStringLiteral("detached ") + appDir + QLatin1Char('/') + started);
        QCOMPARE(runner->calls, expected);
    }

    // Exit codes 0 and 128 both mean that the uploader is not running afterwards, which is what
    // the caller wants. QProcess::execute returns -1 for a crash and -2 when the program could not
    // be started; both count as failure.
    void stoppingTheUploader_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("killed") << 0 << true;
        QTest::newRow("was not running") << 128 << true;
        QTest::newRow("crashed") << -1 << false;
        QTest::newRow("could not start") << -2 << false;
    }
    void stoppingTheUploader()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, stopped);
        runner->executeResult = exitCode;
        QCOMPARE(handler()->stopQupexMaster(), stopped);
        QCOMPARE(runner->calls,
            QStringList({ systemFolder() + QStringLiteral("/taskkill :: /im | QupexMaster.exe | /f") }));
    }

    // Each row is a small script of steps with the records it should produce, written as
    // name:seconds. A record is made when a period closes, so a row that only opens periods
    // expects none.
    void navigationPeriods_data()
    {
        // Steps: "page N", "hw NAME", "profile NAME", "menu NAME", "wait SECONDS", "write".
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("durations");
        QTest::newRow("the first page opens a period")
            << QStringList { "page 1", "wait 5" } << QStringList {};
        QTest::newRow("the same page again")
            << QStringList { "page 2", "wait 5", "page 2" } << QStringList {};
        QTest::newRow("page change") << QStringList { "page 1", "wait 30", "page 3", "wait 2", "page 2" }
                                     << QStringList { "Dashboard:30", "Settings:2" };
        // Menu and hardware close before the page itself. The menu opens at 0 and the hardware at
        // 10.999 s, and the page change comes at 31.998 s, so the whole seconds are About:31,
        // CPU:20 and Dashboard:31.
        QTest::newRow("leaving the dashboard closes its menu and hardware")
            << QStringList { "page 1", "menu About", "wait 10", "hw CPU", "wait 20", "page 2" }
            << QStringList { "About:31", "CPU:20", "Dashboard:31" };
        // A profile with an empty name is recorded as Workspace, and it closes after the hardware
        // and before the page.
        QTest::newRow("leaving tuning closes hardware and profile") << QStringList { "page 2", "hw CPU",
            "profile ", "wait 3", "page 3" } << QStringList { "CPU:3", "Workspace:3", "Tuning:3" };
        // Leaving the page closes the CPU period at 4 seconds but keeps its name. Naming RAM 6
        // seconds later therefore records CPU once more, with 0 seconds and not 6.
        QTest::newRow("a closed hardware period reopens with 0 seconds") << QStringList { "page 2", "hw CPU",
            "wait 4", "page 1", "wait 6", "hw RAM" } << QStringList { "CPU:4", "Tuning:4", "CPU:0" };
        QTest::newRow("same hardware again")
            << QStringList { "hw CPU", "wait 1", "hw CPU" } << QStringList {};
        // Page 7 has no name to record, but the sub-periods opened on it do. The write closes them
        // in a fixed order, hardware, profile, menu, and not in the order they were opened.
        QTest::newRow("an unnamed page records nothing but its sub-periods close at the write")
            << QStringList { "page 7", "hw CPU", "menu General", "profile P1", "wait 9", "write" }
            << QStringList { "CPU:9", "P1:9", "General:9" };
        QTest::newRow("an unnamed page keeps its start")
            << QStringList { "page 7", "wait 4", "page 2", "wait 1", "page 7" } << QStringList { "Tuning:1" };
        // Here the page comes before its menu, the reverse of the order on a page change.
        QTest::newRow("the write closes the page first") << QStringList { "page 3", "menu General", "wait 12",
            "write" } << QStringList { "Settings:12", "General:12" };
    }
    void navigationPeriods()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, durations);
        optIn();
        // Profile periods are recorded only with this status; without it the rows with a profile
        // step would lack a line.
        setNumber(kQupexKey, "TQ_QupexStatus", 1);
        auto h = handler();
        for (const QString& step : steps) {
            // The first word is the verb and the rest, spaces included, is the argument, so
            // "profile " with its trailing space passes an empty name.
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString arg = step.section(QLatin1Char(' '), 1);
            // A wait step adds 999 ms on top of its seconds. Durations must be cut to whole
            // seconds: with rounding, "wait 5" would become 6. Two waits in a row add up to 1.998
            // s extra, which is why 10 and 20 give 31. An unknown verb fails the test, so a typing
            // error in a row cannot pass unnoticed.
            if (verb == QStringLiteral("page"))
                h->pageNavigationDuration(arg.toInt());
            else if (verb == QStringLiteral("hw"))
                h->hardwareNavigationDuration(arg);
            else if (verb == QStringLiteral("profile"))
                h->profileNavigationDuration(arg);
            else if (verb == QStringLiteral("menu"))
                h->settingsNavigationDuration(arg);
            else if (verb == QStringLiteral("wait"))
                clock = clock.addMSecs(arg.toInt() * 1000 + 999);
            else if (verb == QStringLiteral("write"))
                h->writeCorvidFile();
            else
                QFAIL(qPrintable(step));
        }
        QStringList expected;
        for (const QString& d : durations)
            expected.append(QStringLiteral("Actions|NavigationDuration|Value|") + d);
        QCOMPARE(fake->records, expected);
    }

    // Profile periods depend on the programme status and not on the consent flag. A and B, named
    // without the status, leave neither a record nor an open period; once the status is 1, the
    // unnamed profile is timed for 5 seconds and recorded even though the flag is "false".
    void profilePeriodsFollowTheProgrammeStatus()
    {
        optIn();
        auto h = handler();
        h->profileNavigationDuration(QStringLiteral("A"));
        clock = clock.addSecs(5);
        h->profileNavigationDuration(QStringLiteral("B"));
        QVERIFY(fake->records.isEmpty());
        setNumber(kQupexKey, "TQ_QupexStatus", 1);
        setText(kProductKey, "EnableAT", QStringLiteral("false"));
        h->profileNavigationDuration(QString());
        clock = clock.addSecs(5);
        h->profileNavigationDuration(QStringLiteral("B"));
        QCOMPARE(
            fake->records, QStringList({ QStringLiteral("Actions|NavigationDuration|Value|Workspace:5") }));
    }

    // Checks how the states set by updateCompFlag meet the values in the tuning records. The
    // states are held until logTuningData, which then writes them per id, followed by the value
    // where one is due.
    void componentStatesAndTuningValues()
    {
        optIn();
        tmtest::FakeHandler cores(QStringLiteral("Cores"), 5000);
        TuningRecordGroup group;
        group.strTitle = QStringLiteral("CPU - X");
        // Appends to the local group by reference. Handlers receive a copy of the group later, so
        // the records have to be added before listGroups is set.
        auto add = [&](int id, QVariant value, int kind) {
            TuningRecord r;
            r.iConfigID = id;
            r.value = std::move(value);
            r.iValueKind = kind;
            group.listRecords.append(r);
        };
        add(5003, 4000, 1);
        add(5010, QVariantList { 10, 20, 30 }, 5);
        add(5011, QVariant::fromValue(QList<bool> { true, false }), 7);
        add(7000, 1.25, 2);
        add(7001, 3, 1);
        cores.tuningRecords.listGroups = { group };
        tmtest::FakeHandler unsupported(QStringLiteral("Memory"), 8000);
        // Holds the same records as the first handler, but its export status of -1 has to keep it
        // out; otherwise the lines would appear twice.
        unsupported.tuningRecords.listGroups = { group };
        unsupported.exportTuningStatus = -1;

        auto h = handler();
        // 5003 collects three states. State 1 alone yields a state line for 7000 but no value, and
        // 7001, set to 3 and then to 0, yields nothing, so 0 withdraws what was set before.
        for (auto [id, state] : QList<std::pair<int, int>> { { 5003, 2 }, { 5003, 4 }, { 5003, 8 },
                 { 5010, 2 }, { 5011, 2 }, { 7000, 1 }, { 7001, 3 }, { 7001, 0 } })
            h->updateCompFlag(id, state);
        // An empty profile name puts the records in the Workspace section, and the null handler in
        // the list has to be skipped.
        h->logTuningData(QString(), { &cores, &unsupported, nullptr });
        // States stay separate lines here, since merging them is the recorder's task. List values
        // are joined with a comma and a space, bools as true and false.
        QCOMPARE(fake->records,
            QStringList({ "Workspace|5003|Supported|2", "Workspace|5003|Supported|4",
                "Workspace|5003|Supported|8", "Workspace|5003|Value|4000", "Workspace|5010|Supported|2",
                "Workspace|5010|Value|10, 20, 30", "Workspace|5011|Supported|2",
                "Workspace|5011|Value|true, false", "Workspace|7000|Supported|1" }));

        // Through the recorder the states are ORed into one number.
        auto withFile = handler(realRecorder());
        withFile->createFile();
        // The recorder merges the Supported entries bit by bit: 2 | 4 | 8 = 14. The Value entries
        // of the same key are collected in an array instead.
        for (int state : { 2, 4, 8 })
            withFile->updateCompFlag(5003, state);
        // A profile name that is not empty becomes the section itself, in place of Workspace.
        withFile->logTuningData(QStringLiteral("Gaming"), { &cores });
        withFile->flushFile();
        const QJsonValue entry = readJson(
            appDir + QStringLiteral("/Tunemark.json"))[QStringLiteral("Gaming")][QStringLiteral("5003")];
        QCOMPARE(entry[QStringLiteral("Supported")].toString(), QStringLiteral("14"));
        QCOMPARE(strings(entry[QStringLiteral("Value")]), QStringList({ QStringLiteral("4000") }));
    }

    // Checks how section and key are built by the smaller logging calls: page and id are joined by
    // a colon, and a visibility of false is written as 0.
    void userActionsSettingsAndTiles()
    {
        optIn();
        auto h = handler();
        h->logUserAction(QStringLiteral("Apply:Workspace"));
        h->updateCorvidSettingsPageFile(QStringLiteral("General"), QStringLiteral("9000"), 5);
        h->logLiveStatusVisibility(QStringLiteral("Metrics"), 1001, false);
        h->logCurrentSystemState(QStringLiteral("CoresSpeed"), 4200);
        h->addJSONInfoToFile(QStringLiteral("Curve Optimizer"), QStringLiteral("Run"),
            QStringLiteral("Value"), QStringLiteral("1"));
        // Five calls but four lines: logCurrentSystemState hands nothing to the recorder.
        QCOMPARE(fake->records,
            QStringList({ "Actions|UserClicks|Value|Apply:Workspace", "Settings|General:9000|Value|5",
                "LiveStatusVisbility|Metrics:1001|Value|0", "Curve Optimizer|Run|Value|1" }));
    }

    void displayDetailsListEveryScreen()
    {
        // Checks the setup from main() first, so a missing screen shows up here and not as a
        // puzzling text mismatch below.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(handler()->getDisplayDetails(), QStringLiteral("1920x1080|2560x1440"));
    }

    // With no library in place, the binding has to turn each call into a no-op and report the
    // failure once, when it is built.
    void theBindingWithoutLibraryDoesNothing()
    {
        QStringList lines;
        // lines is declared before the sink, so it outlives the callback that appends to it.
        Log::ScopedSink sink([&](const QString& line) { lines.append(line); });
        CorvidApiInterface missing(appDir + QStringLiteral("/bin/libCorvidSDK.so"), appDir);
        QVERIFY(!missing.isLoaded());
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].startsWith(QStringLiteral("Failed to load CorvidSDK.dll")));
        optIn();
        auto h = handler(&missing);
        h->startSession();
        h->logUserAction(QStringLiteral("x"));
        h->closeSession();
        QVERIFY(!QFileInfo::exists(appDir + QStringLiteral("/Tunemark.json")));
        // The period start is registry work of the handler and does not depend on a working
        // recorder.
        QVERIFY(text(kProductKey, "AppStartTime").has_value());
        QCOMPARE(lines.size(), 1); // no retry, and no message per call
    }

    // Exports are looked up one by one: a library that lacks one of them still counts as loaded,
    // and the calls it does offer go through.
    void aLibraryWithoutAddJSONInfoStillCreatesAndFlushes()
    {
        const QString log = appDir + QStringLiteral("/partial.log");
        // Has to be set before the first call into the library, which looks the variable up on
        // each call and drops the note if it is absent.
        install->setEnv("CORVID_PARTIAL_LOG", log.toStdString());
        QStringList lines;
        Log::ScopedSink sink([&](const QString& line) { lines.append(line); });
        CorvidApiInterface partial(QStringLiteral(CORVID_PARTIAL_LIBRARY), appDir);
        QVERIFY(partial.isLoaded());
        QVERIFY(lines.isEmpty()); // a missing export is reported where it is called
        partial.createFiles();
        // Two different keys, so that each failing call is seen to report for itself; the log file
        // must show no trace of either.
        partial.addJSONInfo(QStringLiteral("S"), QStringLiteral("K"), QString(), QStringLiteral("v"));
        partial.addJSONInfo(QStringLiteral("S"), QStringLiteral("K2"), QString(), QStringLiteral("w"));
        partial.flushFiles();
        QCOMPARE(QString::fromStdString(tmtest::readFile(log.toStdString())),
            QStringLiteral("CreateFiles\nFlushFiles\n"));
        // One message per failed call, unlike the library that cannot be loaded at all, which is
        // reported once.
        QCOMPARE(lines, QStringList(2, QStringLiteral("Failed getting AddJSONInfo process")));
    }

    // Sends characters outside ASCII through both the folder and a value. The recorder takes
    // UTF-16 text, so a detour through a narrow encoding would lose them or create the file
    // elsewhere.
    void aNonAsciiFolderReachesTheRecorder()
    {
        // Written as escapes, so the name does not depend on the encoding of the source file. One
        // letter is in Latin-1 and the rest are not, which catches a conversion that only covers
        // Latin-1.
        const QString folder = appDir + QStringLiteral("/t\u00EBst-\u30D5\u30A9\u30EB\u30C0");
        QVERIFY(QDir().mkpath(folder));
        CorvidApiInterface* recorder = realRecorder(folder);
        recorder->createFiles();
        recorder->addJSONInfo(
            QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("Value"), QStringLiteral("caf\u00E9"));
        recorder->flushFiles();
        QCOMPARE(
            strings(readJson(folder
                + QStringLiteral(
                    "/Tunemark.json"))[QStringLiteral("S")][QStringLiteral("K")][QStringLiteral("Value")]),
            QStringList({ QStringLiteral("caf\u00E9") }));
    }

    void theInstanceLoadsFromTheInstallationPath()
    {
        // The process-wide binding reads the product key once; here it names this installation.
        const QString library = qs(install->copyBuilt("bin/libCorvidSDK.so"));
        // The stored path ends in a separator, and the result still has to equal the library's
        // plain path below bin.
        setText(kProductKey, "InstallationPath", appDir + QLatin1Char('/'));
        QCOMPARE(CorvidApiInterface::libraryPathFromRegistry(), library);
        // Without the value the path is empty; there is no fallback to a bare file name that the
        // system loader would search for.
        registry->deleteValue(kProductKey, "InstallationPath");
        QCOMPARE(CorvidApiInterface::libraryPathFromRegistry(), QString());
        // Only the identity of the shared binding is checked, since it is created once per process
        // and may outlast this test's installation.
        QCOMPARE(CorvidApiInterface::instance(), CorvidApiInterface::instance());
    }

    // A recorder planted outside the installation folder is never loaded: telemetry is off.
    void aPlantedRecorderIsNeverLoaded_data()
    {
        QTest::addColumn<QString>("installationPath"); // "-": no value; <plant>: the planted folder
        QTest::newRow("no installation path, planted in the working folder") << "-";
        QTest::newRow("relative path") << "./";
        QTest::newRow("another folder") << "<plant>/";
        QTest::newRow("through a link in the installation") << "<install>/link/";
    }
    // Places a recorder outside the installation and tries to reach it through the registry value,
    // the working folder or a link. The lookup has to answer with an empty path in each case, and
    // the binding then stays unloaded.
    void aPlantedRecorderIsNeverLoaded()
    {
        QFETCH(QString, installationPath);
        tmtest::PlantedLibrary plant(*install, "libCorvidSDK.so");
        const QString plantDir = qs(plant.dir());
        if (installationPath != QLatin1String("-")) {
            QString path = installationPath;
            // The folders are known only while the test runs, so the rows carry markers that are
            // filled in here.
            path.replace(QLatin1String("<install>"), appDir).replace(QLatin1String("<plant>"), plantDir);
            setText(kProductKey, "InstallationPath", path);
        }

        // The working folder moves to the planted library, so a bare or relative name would find
        // it. It is restored before the checks, because a failing check returns at once and would
        // leave later tests in the wrong folder.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(plantDir));
        const QString path = CorvidApiInterface::libraryPathFromRegistry();
        CorvidApiInterface binding(path, appDir);
        QDir::setCurrent(before);
        // Asks the planted library itself whether it ran, which also catches a load that the
        // binding does not admit to.
        QVERIFY2(!plant.loaded(), "the planted library was loaded");
        QVERIFY(!binding.isLoaded());
        QCOMPARE(path, QString());
    }

    // Methods in a meta-object are addressed by index, so inserting or moving a slot changes the
    // numbers that follow. New slots therefore also have to be added to this list at their place.
    void theHandlerMetaObjectKeepsItsSlotOrder()
    {
        const QMetaObject& meta = CorvidHandler::staticMetaObject;
        const QStringList expected { "flushFile", "createFile", "addJSONInfoToFile", "pageNavigationDuration",
            "hardwareNavigationDuration", "profileNavigationDuration", "settingsNavigationDuration",
            "updateCompFlag", "logSystemInfo", "getDisplayDetails", "logUserAction", "logTuningData",
            "logLiveStatusVisibility", "logCurrentSystemState", "updateCorvidSettingsPageFile",
            "writeCorvidFile", "removeCorvidFile", "removeCorvidKeysFromTQRegistry", "invokeCorvidMsi",
            "getCorvidProductCodeFromReg", "getQupexMasterPath", "isCorvidMsiRunning",
            "waitForCorvidMsiFinished", "waitForCorvidMsiFinished", "getCorvidEnabledFlag",
            "getCorvidClientDelayStatus", "createCorvidAppStartTimeKey", "isCorvidRegionSupported",
            "getQupexRegStatus", "getCorvidRegFlagStatus", "setCorvidRegFlag", "startQupexMaster",
            "stopQupexMaster", "isServiceStartedByKestro" };
        QStringList names;
        // Starting at methodOffset leaves out the methods inherited from QObject.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            names.append(QString::fromLatin1(meta.method(i).name()));
        QCOMPARE(names, expected);
        // A default argument makes moc list a slot twice, first with the parameter and then
        // without it. Index 23 is the second waitForCorvidMsiFinished, the form that takes no
        // argument.
        QCOMPARE(meta.method(meta.methodOffset() + 23).parameterCount(), 0);
    }
};

// Written by hand instead of using the Qt Test main macro, since the platform plugin reads its
// screen setup while the application object is being built.
int main(int argc, char** argv)
{
    // Two offscreen screens of different sizes.
    QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // The second screen starts at x = 1920, the width of the first, so the two lie side by side.
    // The sizes and their order return in the expected text 1920x1080|2560x1440.
    file.write(R"({"screens": [
        {"name": "One", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "Two", "x": 1920, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    // Closing writes out what is still buffered; the plugin would otherwise find an incomplete
    // file.
    file.close();
    // Has to come before QGuiApplication, which chooses its platform from this variable. configDir
    // lives until main returns, so the file is there when it is needed.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    QGuiApplication app(argc, argv);
    TestCorvidHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_corvid_handler.moc"
