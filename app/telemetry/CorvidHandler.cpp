// The handler itself: construction, the opt-in gate, the region test, the session and the write with its
// upload copy.
#include "CorvidHandler.h"

#include "CorvidApiInterface.h"
#include "CorvidProcessRunner.h"
#include "GeoNation.h"
#include "Log.h"
#include "SystemUtils.h"
#include "platform/Registry.h"
#include "platform/SimulatedPc.h"
#include "platform/SystemFacts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QThread>

namespace {
// Holds the two values that steer the upload: TQ_ClientDelay and TQ_ClientEnabled.
const char* const kClientKey = "HKLM\\SOFTWARE\\Valmor\\DU";
// Contains no colons, because copyToUploadFolder() also uses it to build a file name.
const QString kTimeFormat = QStringLiteral("yyyyMMddTHHmmss");
constexpr int kDefaultClientDelayMinutes = 10080; // seven days

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// Runs a query and turns a std::exception into a log line and the fallback. The return type
// follows fn(), so the fallback must convert to whatever the query returns.
template <typename Fn> auto orDefault(Fn&& fn, decltype(fn()) fallback) -> decltype(fn())
{
    try {
        return fn();
    } catch (const std::exception& e) {
        Log::write(QStringLiteral("Telemetry: ") + QString::fromLocal8Bit(e.what()));
        return fallback;
    }
}
} // namespace

// Leaves recorder unset; getInstance() adds it. The lambdas query the system at each call, so
// nothing is read here except the installation folder.
CorvidHandler::Collaborators CorvidHandler::Collaborators::simulatedPc()
{
    Collaborators c;
    c.appDir = SystemUtils::getApplicationDirPath();
    c.now = [] { return QDateTime::currentDateTime(); };
    c.registry = std::make_shared<plat::Registry>();
    c.processes = std::make_shared<CorvidProcessRunner>();
    c.environment = [](const QString& name) {
        return orDefault(
            [&] {
                const auto value = plat::environmentValue(name.toStdString());
                // An unset variable and a failed read both come out as an empty string, which
                // systemFolder() and copyToUploadFolder() test for.
                return value ? fromStd(*value) : QString();
            },
            QString());
    };
    c.installedVersion = [] {
        // The shared query answers empty when no version is stored; the records name that "0.0.0.0".
        const QString version = SystemUtils::getInstalledVersion();
        return version.isEmpty() ? QStringLiteral("0.0.0.0") : version;
    };
    c.processorName = [] { return SystemUtils::getProcessorName(); };
    // -1 appears in neither region list, so a region that cannot be read counts as unsupported.
    c.geoNation = [] { return orDefault([] { return geoNationId(plat::region()); }, -1); };
    c.windowsVersion = [] {
        return orDefault(
            [] {
                const auto os = plat::osVersion();
                // The product name the system reports moved to 11 with build 22000, the kernel did not.
                const int product = (os.major == 10 && os.build >= 22000) ? 11 : os.major;
                // Build 22000 of major version 10 gives "Windows 11, Kernel 10.0.22000", while
                // build 19045 gives "Windows 10, Kernel 10.0.19045".
                return QStringLiteral("Windows %1, Kernel %2.%3.%4")
                    .arg(product)
                    .arg(os.major)
                    .arg(os.minor)
                    .arg(os.build);
            },
            QString());
    };
    return c;
}

CorvidHandler::CorvidHandler(Collaborators collaborators)
    : m_c(std::move(collaborators))
{
    if (!m_c.now)
        m_c.now = [] { return QDateTime::currentDateTime(); };
    if (!m_c.processes)
        m_c.processes = std::make_shared<CorvidProcessRunner>();
    if (!m_c.environment)
        m_c.environment = [](const QString&) { return QString(); };
    if (!m_c.installedVersion)
        m_c.installedVersion = [] { return QStringLiteral("0.0.0.0"); };
    if (!m_c.processorName)
        m_c.processorName = [] { return QString(); };
    if (!m_c.geoNation)
        m_c.geoNation = [] { return -1; };
    if (!m_c.windowsVersion)
        m_c.windowsVersion = [] { return QString(); };
    if (!m_c.registry)
        m_c.registry = std::make_shared<plat::Registry>();
}

CorvidHandler::~CorvidHandler() = default;

CorvidHandler* CorvidHandler::getInstance()
{
    // Never destroyed, its thread never stopped: nothing is ever queued to it.
    static CorvidHandler* const handler = [] {
        Collaborators collaborators = Collaborators::simulatedPc();
        // The recorder must be set before the handler is built, because the constructor takes the
        // collaborators over.
        collaborators.recorder = CorvidApiInterface::instance();
        auto* created = new CorvidHandler(std::move(collaborators));
        auto* thread = new QThread;
        // Only queued calls and events would run on that thread; a direct call through the
        // returned pointer runs on the caller's thread.
        created->moveToThread(thread);
        thread->start(QThread::InheritPriority);
        return created;
    }();
    return handler;
}

const QList<int>& CorvidHandler::primaryRegions()
{
    // Order has no meaning here, as the lists are only searched with contains() and
    // isCorvidRegionSupported() treats both alike.
    static const QList<int> ids { 12, 67, 113, 122, 136, 166, 167, 244, 39, 203, 45, 205, 237, 227, 251 };
    return ids;
}

const QList<int>& CorvidHandler::secondaryRegions()
{
    static const QList<int> ids { 11, 14, 21, 32, 35, 108, 59, 75, 61, 70, 77, 84, 94, 98, 109, 68, 118, 134,
        140, 141, 147, 163, 176, 191, 193, 200, 143, 217, 212, 221, 223, 242, 201, 197, 215, 235, 224 };
    return ids;
}

// --- helpers ---

void CorvidHandler::record(
    const QString& section, const QString& key, const QString& kind, const QString& value)
{
    // Without a recorder the record is dropped silently.
    if (m_c.recorder)
        m_c.recorder->addJSONInfo(section, key, kind, value);
}

QString CorvidHandler::environment(const QString& name) const
{
    return m_c.environment(name);
}

QString CorvidHandler::systemFolder() const
{
    // SystemRoot wins; otherwise a SystemDrive of "C:" gives "C:/Windows/System32". With neither
    // set the result is empty, not a path from the root.
    QString root = environment(QStringLiteral("SystemRoot"));
    if (root.isEmpty()) {
        const QString drive = environment(QStringLiteral("SystemDrive"));
        if (drive.isEmpty())
            return {};
        root = drive + QStringLiteral("/Windows");
    }
    return root + QStringLiteral("/System32");
}

QString CorvidHandler::telemetryFilePath() const
{
    // Must name the file that the recorder writes, "Tunemark.json" in the installation folder;
    // otherwise the upload copy finds nothing.
    return m_c.appDir + QStringLiteral("/Tunemark.json");
}

QVariant CorvidHandler::registryValue(const std::string& key, const std::string& name) const
{
    plat::RegValue value;
    // An invalid QVariant means the value could not be read, which lets callers tell a missing
    // value from a stored 0 or an empty text.
    if (m_c.registry->getValue(key, name, value) != plat::regcode::kSuccess)
        return {};
    if (const auto* text = std::get_if<std::string>(&value.data))
        return fromStd(*text);
    // Checked after text; whatever is neither text nor a number is taken as a list of strings.
    if (const auto* number = std::get_if<std::uint32_t>(&value.data))
        return QVariant::fromValue(*number);
    QStringList list;
    for (const auto& item : std::get<std::vector<std::string>>(value.data))
        list.append(fromStd(item));
    return list;
}

bool CorvidHandler::hasStartTime() const
{
    // Tests only that the value is present, not that it holds a readable time.
    return registryValue(SystemUtils::kProductKey, "AppStartTime").isValid();
}

QDateTime CorvidHandler::storedStartTime() const
{
    const QString text = registryValue(SystemUtils::kProductKey, "AppStartTime").toString();
    // Tries the format writeStartTime() uses, then plain ISO. Text that neither can read gives an
    // invalid time.
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODate);
    return time;
}

void CorvidHandler::writeStartTime(const QDateTime& time)
{
    // The member must hold "AppStartTime", the literal name that hasStartTime() and
    // storedStartTime() read; otherwise a written time would never be found. A failed write is
    // only logged.
    if (m_c.registry->setValue(SystemUtils::kProductKey, m_strAppStartTimeKey.toStdString(),
            time.toString(Qt::ISODateWithMs).toStdString())
        != plat::regcode::kSuccess)
        Log::write(
            QStringLiteral("Telemetry: cannot write AppStartTime: ") + fromStd(m_c.registry->lastError()));
}

// --- gate, region, start time ---

bool CorvidHandler::getCorvidRegFlagStatus()
{
    // The opt-in flag is read from the registry at each call, so a change applies without a
    // restart. A missing value means off, as do the number 0 and the texts "0", "false" and "".
    const QVariant value = registryValue(SystemUtils::kProductKey, "EnableAT");
    return value.isValid() && value.toBool();
}

int CorvidHandler::getCorvidEnabledFlag()
{
    return getCorvidRegFlagStatus() ? 1 : 0;
}

bool CorvidHandler::isCorvidRegionSupported()
{
    const int nation = m_c.geoNation();
    return primaryRegions().contains(nation) || secondaryRegions().contains(nation);
}

void CorvidHandler::createCorvidAppStartTimeKey()
{
    // A time already stored is kept, so the upload delay counts across launches instead of
    // starting again with each one.
    if (getCorvidRegFlagStatus() && !hasStartTime())
        writeStartTime(m_c.now());
}

bool CorvidHandler::getCorvidClientDelayStatus()
{
    const QVariant delay = registryValue(kClientKey, "TQ_ClientDelay");
    const int delayMinutes = delay.isValid() ? delay.toInt() : kDefaultClientDelayMinutes;
    const QDateTime start = storedStartTime();
    // Whole minutes only: with the default delay, 604799 seconds give 10079 and are too early,
    // while 604800 give 10080 and are enough. A missing or unreadable start counts as 0 minutes,
    // and a clock set back gives a negative number.
    const qint64 minutes = start.isValid() ? start.secsTo(m_c.now()) / 60 : 0;
    return minutes >= delayMinutes;
}

// --- the recorder ---

void CorvidHandler::flushFile()
{
    if (m_c.recorder)
        m_c.recorder->flushFiles();
}

void CorvidHandler::createFile()
{
    if (m_c.recorder)
        m_c.recorder->createFiles();
}

void CorvidHandler::addJSONInfoToFile(
    QString c_strSection, QString c_strKey, QString c_strValType, QString c_strValue)
{
    record(c_strSection, c_strKey, c_strValType, c_strValue);
}

// --- session ---

void CorvidHandler::startSession()
{
    // Both the region and the opt-in must allow it; otherwise no start time is stored and no file
    // is started.
    if (!isCorvidRegionSupported() || !getCorvidRegFlagStatus())
        return;
    createCorvidAppStartTimeKey();
    // The file is started before logSystemInfo() sends its records.
    createFile();
    logSystemInfo();
}

void CorvidHandler::closeSession()
{
    // Recorded before writeCorvidFile(), whose flush should include it and whose upload may empty
    // the file afterwards.
    record(QStringLiteral("Actions"), QStringLiteral("ApplicationSession"), QStringLiteral("Value"),
        QStringLiteral("Close: ") + QLocale(QLocale::English).toString(m_c.now(), kTimeFormat));
    writeCorvidFile();
}

void CorvidHandler::logSystemInfo()
{
    // Tested here as well as in startSession(), so a direct call also respects the opt-in.
    if (!getCorvidRegFlagStatus())
        return;
    const QString value = QStringLiteral("Value");
    record(QStringLiteral("Actions"), QStringLiteral("ApplicationSession"), value,
        QStringLiteral("Launch: ") + m_c.now().toString(kTimeFormat));
    record(
        QStringLiteral("ApplicationInfo"), QStringLiteral("TQCorvidVersion"), value, QStringLiteral("3.0"));
    record(
        QStringLiteral("ApplicationInfo"), QStringLiteral("TunemarkVersion"), value, m_c.installedVersion());
    const QString config = QStringLiteral("SystemConfig");
    record(config, QStringLiteral("CPU Name"), value, m_c.processorName());
    record(config, QStringLiteral("Windows Version"), value, m_c.windowsVersion());
    record(config, QStringLiteral("System Region"), value, QString::number(m_c.geoNation()));
    record(config, QStringLiteral("System Language"), value, QLocale::languageToString(QLocale().language()));
    record(config, QStringLiteral("Screen Resolution"), value, getDisplayDetails());
}

QString CorvidHandler::getDisplayDetails()
{
    QStringList sizes;
    // Screens exist only under a QGuiApplication, so a console program or test gets an empty
    // string. Two screens give for example "1920x1080|2560x1440".
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (const QScreen* screen : QGuiApplication::screens())
            sizes.append(
                QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height()));
    }
    return sizes.join(QLatin1Char('|'));
}

// --- the write and the upload copy ---

void CorvidHandler::writeCorvidFile()
{
    if (!getCorvidRegFlagStatus())
        return;
    // One time is used for all four closings below, so periods still open end at the same moment.
    // They are closed before the flush so that it can include them.
    const QDateTime now = m_c.now();
    closePagePeriod(now);
    closePeriod(m_hardwareStarts, m_strOpenHardware, now);
    closePeriod(m_profileStarts, m_strOpenProfile, now);
    closePeriod(m_settingsMenuStarts, m_strOpenSettingsMenu, now);

    const QVariant enabled = registryValue(kClientKey, "TQ_ClientEnabled");
    // A missing switch counts as on; any stored value other than 1 stops the upload but not the
    // flush.
    const int clientSwitch = enabled.isValid() ? enabled.toInt() : 1;

    // Must come before the copy, which reads the file from disk.
    flushFile();

    // With no start time there is no period to measure, so one begins now and the upload is left
    // to a later call.
    if (!hasStartTime()) {
        writeStartTime(now);
        return;
    }
    if (clientSwitch == 1 && getCorvidClientDelayStatus())
        copyToUploadFolder();
}

void CorvidHandler::copyToUploadFolder()
{
    // Read before the new start time is written at the end, because the old one names the
    // beginning of the uploaded period.
    const QString start = storedStartTime().toString(kTimeFormat);
    const QString end = m_c.now().toString(kTimeFormat);
    const QString source = telemetryFilePath();
    // With no file there is nothing to copy, but a new period still begins below.
    if (QFile::exists(source)) {
        const QString drive = environment(QStringLiteral("SystemDrive"));
        if (drive.isEmpty()) {
            // Never fall back to the filesystem root; keep the records for the next time.
            Log::write(QStringLiteral("Telemetry: no system drive for the upload copy"));
            return;
        }
        const QString folder = drive + QStringLiteral("/ProgramData/Valmor/Kestro/upload/");
        const QString target = folder + start + QLatin1Char('_') + end + QLatin1Char('_')
            + m_c.installedVersion() + QStringLiteral("_tq.json");
        // The records are emptied and a new period begun only once they are safely in the upload folder.
        if (!QDir().mkpath(folder) || !QFile::copy(source, target)) {
            Log::write(QStringLiteral("Telemetry: upload copy to ") + target + QStringLiteral(" failed"));
            // Leaving here keeps both the records and the old start time, so the next
            // writeCorvidFile() can try again with the same period.
            return;
        }
        QFile file(source);
        // Empties the file but leaves it in place. A failure is logged and does not stop the new
        // period.
        if (!file.resize(0))
            Log::write(QStringLiteral("Telemetry: cannot empty ") + source + QStringLiteral(": ")
                + file.errorString());
    }
    // Restarts the delay, so the next upload has to wait the full time again.
    writeStartTime(m_c.now());
}
