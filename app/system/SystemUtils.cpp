/*
 * Answers the program's questions about the PC and its own installation, such as rights, Windows
 * version, processor, memory, registry entries and the boot-time processor count. Facts come from
 * the plat layer, the registry or two command-line tools, and a failed lookup becomes a neutral
 * value such as an empty string, false or -1. The first getProcessorType() call matters to other
 * code: it finds the processor's table row and copies it into the globals below, which hold their
 * load values until then. The processor name is cached behind a mutex, the type without one.
 */
#include "SystemUtils.h"

#include "StartupErrors.h"

#include "ErrorPair.h"
#include "Log.h"
#include "ProcessorTable.h"

#include "platform/MachineProfile.h"
#include "platform/NamedObject.h"
#include "platform/Registry.h"
#include "platform/SimulatedPc.h"
#include "platform/SystemFacts.h"
#include "platform/VersionRecord.h"

#include <QCoreApplication>
#include <QMutex>
#include <QProcess>
#include <QStringList>

#include <array>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <random>

bool bFamilyFlagA = false;
bool bFamilyFlagB = false;
bool bFamilyFlagC = false;
bool bFamilyFlagD = false;
bool bFamilyFlagE = false;
int iCoresPerCcx = 0;
int iCoresPerCcd = 0;
int iMinActiveCoresPerCcx = 0;
// resetCachesForTesting() repeats this start value, so change both together.
int iPeakClockLimitMhz = 6375;
bool bProcessorFamilyA = false;
bool bProcessorFamilyB = false;
bool bLiveSocVoltage = false;

namespace SystemUtils {

namespace {
constexpr const char* kDriverSuiteKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tecnova\\Install\\Cindral";
constexpr const char* kStartOptionsKey = "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control";
// Applies separately to the start and to the end of the tool, so one query can block its caller
// for about a minute.
constexpr int kQueryTimeoutMs = 30000;
constexpr int kWindowsVersionError = 104;

// The context "SystemUtils" must match the one in the translation files; without a matching entry
// Qt returns the text unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("SystemUtils", text);
}

// A value of a registry key, read only when the key lists it; numbers come back in decimal.
std::optional<QString> listedValue(const char* key, const char* name)
{
    plat::Registry registry;
    std::vector<plat::RegValue> values;
    if (registry.values(key, values) != plat::regcode::kSuccess)
        return std::nullopt;
    for (const auto& value : values) {
        // The key's own spelling of the name may differ in case, as registry names are
        // case-insensitive.
        if (QString::fromStdString(value.name).compare(QLatin1String(name), Qt::CaseInsensitive) != 0)
            continue;
        if (const auto* text = std::get_if<std::string>(&value.data))
            return QString::fromStdString(*text);
        if (const auto* number = std::get_if<std::uint32_t>(&value.data))
            return QString::number(*number);
        // A listed value that is neither text nor a number gives an empty string instead of
        // nullopt; callers using value_or(QString()) see no difference.
        return QString();
    }
    return std::nullopt;
}

// Runs the memory query tool with one script argument; nullopt when it does not start or end in time.
std::optional<QStringList> memoryQueryLines(const QString& script)
{
    QProcess process;
    // The script goes in as a single list element, so its spaces and the pipe sign are not split
    // into several arguments.
    process.start(QString::fromStdString(plat::standInToolPath("powershell").string()), { script },
        QIODevice::ReadWrite);
    if (!process.waitForStarted(kQueryTimeoutMs))
        return std::nullopt;
    if (!process.waitForFinished(kQueryTimeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone before QProcess is destroyed, which must not
        // happen while it still runs.
        process.waitForFinished();
        return std::nullopt;
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Blocks until the tool ends. QProcess::execute returns the tool's exit code, -2 when it cannot be
// started and -1 when it crashes.
int runBootOptionsTool(const QStringList& arguments)
{
    return QProcess::execute(QString::fromStdString(plat::standInToolPath("bcdedit").string()), arguments);
}

// The classification number of the processor, with the per-generation values of its row.
int classify()
{
    plat::ProcessorId id;
    try {
        id = plat::processorId();
    } catch (const std::exception&) {
        // The globals are left untouched on both -1 paths, so after a failure they still hold
        // their load values.
        return -1;
    }
    // The row is looked up by the signature, the top four bits of signatureEbx and the brand
    // string. getProcessorName() takes g_nameMutex itself, so classify() must not be called with
    // that mutex held.
    const proc::ProcessorRow* row = proc::findProcessor(
        id.signatureEax, id.signatureEbx >> 28, getProcessorName().toStdString(), proc::Reader::Program);
    if (!row)
        return -1;
    iCoresPerCcx = row->coresPerCcx;
    iCoresPerCcd = row->coresPerCcd;
    iPeakClockLimitMhz = row->peakClockLimitMhz;
    bFamilyFlagA = row->familyFlagA;
    bFamilyFlagB = row->familyFlagB;
    bFamilyFlagC = row->familyFlagC;
    bFamilyFlagD = row->familyFlagD;
    bFamilyFlagE = row->familyFlagE;
    bProcessorFamilyA = row->processorFamilyA;
    bProcessorFamilyB = row->processorFamilyB;
    bLiveSocVoltage = row->liveSocVoltage;
    iMinActiveCoresPerCcx = row->minActiveCoresPerCcx;
    return row->type;
}

// The caches; the classification is filled on the GUI thread, the name from any thread.
QMutex g_nameMutex;
// The optional tells "not read yet" from a name that was read but is blank after trimming.
std::optional<QString> g_processorName;
// 0 means not classified yet; a result from the table or -1 replaces it.
int g_processorType = 0;

QString memoryTypeName(unsigned type)
{
    static const std::array<const char*, 37> names { "Unknown", "Other", "DRAM", "Synchronous DRAM",
        "Cache DRAM", "EDO", "EDRAM", "VRAM", "SRAM", "RAM", "ROM", "Flash", "EEPROM", "FEPROM", "EPROM",
        "CDRAM", "3DRAM", "SDRAM", "SGRAM", "RDRAM", "DDR", "DDR2", "DDR2 FB-DIMM", nullptr, "DDR3", "FBD2",
        "DDR4", nullptr, nullptr, nullptr, nullptr, nullptr, "HBM", "HBM2", "DDR5", nullptr, "HBM3" };
    // The number indexes the table directly: 26 gives "DDR4" and 34 gives "DDR5". Gaps such as 23
    // and numbers from 37 up give an empty string. A new name must go at its own index, with
    // nullptr filling any gap.
    if (type >= names.size() || !names[type])
        return {};
    return tr(names[type]);
}
} // namespace

bool isUserAdmin()
{
    try {
        return plat::isAdministrator();
    } catch (const std::exception&) {
        return false;
    }
}

void checkWindowsVersion()
{
    // Made once because both refusals below throw the same error.
    const ErrorPair error = StartupErrors::make(kWindowsVersionError);
    std::optional<plat::OsVersion> version;
    try {
        version = plat::osVersion();
    } catch (const std::exception&) {
        // Like a failed version query: reported with zeros below.
    }
    // The server test comes before the version test, since a server edition can also report major
    // version 10. A failed query skips it and ends in the refusal below.
    if (version && !version->workstation) {
        Log::write(QStringLiteral("Windows Server detected - not supported. Error Code: %1")
                       .arg(kWindowsVersionError));
        throw error;
    }
    // Windows 11 also reports major version 10, so it passes here.
    if (version && version->major == 10)
        return;
    Log::write(QStringLiteral("Unsupported Windows version detected. Major: %1, Minor: %2. Error Code: %3")
                   .arg(version ? version->major : 0)
                   .arg(version ? version->minor : 0)
                   .arg(kWindowsVersionError));
    throw error;
}

bool isVendorProcessor()
{
    try {
        const auto id = plat::processorId();
        // The length comes from the vendor array, so the raw bytes are compared without needing a
        // terminating zero.
        return std::memcmp(id.vendor.data(), "ValmorChipCo", id.vendor.size()) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

int getProcessorType()
{
    // A result of -1 is kept as well, so an unknown processor is looked up only once. There is no
    // lock: the first call belongs on the GUI thread.
    if (g_processorType == 0)
        g_processorType = classify();
    return g_processorType;
}

QString getProcessorName()
{
    QMutexLocker lock(&g_nameMutex);
    if (g_processorName)
        return *g_processorName;
    plat::ProcessorId id;
    try {
        id = plat::processorId();
    } catch (const std::exception&) {
        return {}; // not cached: a fixed profile gives the name on the next call
    }
    // The three brand leaves land in a zeroed buffer; only the first leaf's 16 bytes lose their colons.
    std::array<char, 256> buffer {};
    // The zeroed rest of the buffer ends the string for fromUtf8(), as the brand bytes need not
    // contain a terminating zero.
    std::memcpy(buffer.data(), id.brand.data(), id.brand.size());
    for (std::size_t i = 0; i < 16; ++i) {
        if (buffer[i] == ':')
            buffer[i] = ' ';
    }
    g_processorName = QString::fromUtf8(buffer.data()).trimmed();
    return *g_processorName;
}

QString getApplicationDirPath()
{
    QString path = QString::fromStdString(plat::installationDir().string());
    // Stops at one character so that a root folder "/" survives; "/opt/Tunemark//" becomes
    // "/opt/Tunemark".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString getInstalledPath()
{
    return getApplicationDirPath().replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString getInstallationPath()
{
    return listedValue(kProductKey, "InstallationPath").value_or(QString());
}

QString getHwplatLibraryPath()
{
    // With no stored InstallationPath this is the relative "bin/libHwplat.so", which
    // libraryInInstallation() turns into an empty string.
    return libraryInInstallation(getInstallationPath() + QStringLiteral("bin/libHwplat.so"));
}

QString libraryInInstallation(const QString& path)
{
    namespace fs = std::filesystem;
    const fs::path candidate = path.toStdString();
    if (path.isEmpty() || !candidate.is_absolute())
        return {};
    std::error_code ec;
    // Links are resolved before the folder is compared; otherwise a link inside the installation
    // folder could pass while pointing outside it. A path that does not exist fails here.
    const fs::path real = fs::canonical(candidate, ec);
    if (ec || !fs::is_regular_file(real, ec))
        return {};
    // The folder is resolved too, so an installation reached through a link still compares by its
    // real location.
    const fs::path folder = fs::canonical(fs::absolute(plat::installationDir(), ec), ec);
    if (ec || folder.empty())
        return {};
    // Inside means below the folder part by part: "/opt/Tunemark2" is not inside "/opt/Tunemark".
    const fs::path relative = real.lexically_relative(folder);
    // For "/opt/Tunemark2/x.so" the path relative to "/opt/Tunemark" is "../Tunemark2/x.so", so a
    // leading ".." means outside.
    if (relative.empty() || *relative.begin() == "..")
        return {};
    return QString::fromStdString(real.string());
}

QString getInstalledVersion()
{
    return listedValue(kProductKey, "VersionNumber").value_or(QString());
}

QString getFileVersion(const QString& path)
{
    const auto version = plat::readFileVersion(path.toStdString());
    if (!version)
        return QStringLiteral("0.0.0.0");
    return QStringLiteral("%1.%2.%3.%4")
        .arg((*version)[0])
        .arg((*version)[1])
        .arg((*version)[2])
        .arg((*version)[3]);
}

int compareVersions(QString a, QString b)
{
    const QStringList partsA = a.split(QLatin1Char('.'));
    const QStringList partsB = b.split(QLatin1Char('.'));
    // Parts compare as numbers from left to right, and the first difference decides: "1.10" beats
    // "1.9" because 10 > 9. Parts missing from b, and parts that are not numbers, count as 0, so
    // "1.2.0" and "1.2" give 3.
    for (qsizetype i = 0; i < partsA.size(); ++i) {
        const int numberA = partsA[i].toInt();
        const int numberB = i < partsB.size() ? partsB[i].toInt() : 0;
        if (numberA > numberB)
            return 1;
        if (numberA < numberB)
            return 2;
    }
    return 3;
}

QString randomString()
{
    static const QString alphabet
        = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    std::random_device seed;
    std::mt19937 generator(seed());
    // Both bounds of the distribution are inclusive, hence the - 1: 62 characters give indexes 0
    // to 61.
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    QString text;
    for (int i = 0; i < 8; ++i)
        text += alphabet[pick(generator)];
    return text;
}

QString getInstalledMemoryCapacity()
{
    const auto lines = memoryQueryLines(
        QStringLiteral("Get-CimInstance -ClassName Win32_PhysicalMemory | Select-Object capacity"));
    if (!lines)
        return {};
    // The first line is the column header; the rest are one capacity in bytes per module.
    quint64 totalBytes = 0;
    // Lines that are not a number convert to 0 and add nothing to the sum.
    for (qsizetype i = 1; i < lines->size(); ++i)
        totalBytes += (*lines)[i].toULongLong();
    // Shifting by 30 divides by 1024³ and drops any fraction: two modules of 17179869184 bytes sum
    // to 34359738368, shown as "32 GB".
    return QString::number(totalBytes >> 30) + tr(" GB");
}

QString getInstalledMemoryType()
{
    const auto lines = memoryQueryLines(
        QStringLiteral("Get-CimInstance -ClassName Win32_PhysicalMemory | Select-Object SMBIOSMemoryType"));
    // Only the fourth line is used, so at least four are needed, and that one entry stands for all
    // modules.
    if (!lines || lines->size() <= 3)
        return {};
    bool ok = false;
    const unsigned type = (*lines)[3].toUInt(&ok);
    return ok ? memoryTypeName(type) : QString();
}

QString getMemoryDescription()
{
    return getInstalledMemoryCapacity() + QLatin1Char(' ') + getInstalledMemoryType();
}

int getNumProcBootOption(const int& count, const bool& full)
{
    plat::Registry registry;
    std::string options;
    if (registry.getString(kStartOptionsKey, "SystemStartOptions", options) != plat::regcode::kSuccess)
        options.clear();
    // Cuts the text to at most 1024 characters; std::min keeps a shorter text from being padded
    // with zeros.
    options.resize(std::min<std::size_t>(options.size(), 1024));
    // -1 stays when the option is absent, and it matches no count of zero or more.
    int value = -1;
    if (const std::size_t at = options.find("NUMPROC"); at != std::string::npos) {
        // Every digit after "NUMPROC=": a count of 128 stays 128.
        value = 0;
        for (std::size_t i = at + 8; i < options.size() && options[i] >= '0' && options[i] <= '9'; ++i)
            value = value * 10 + (options[i] - '0');
    }
    // With count 16 and full set, 16 is expected: NUMPROC=16 gives 1 and NUMPROC=8 gives 2.
    // Without full, 8 is expected, so 8 gives 1 and 4 gives 2.
    const int expected = full ? count : count / 2;
    if (value == expected / 2)
        return 2;
    if (value == expected)
        return 1;
    return 0;
}

int setNumProcBootOption(const int& n)
{
    // The setting takes effect at the next system start. Until then getNumProcBootOption() still
    // sees the options of the running one.
    return runBootOptionsTool({ QStringLiteral("/set"), QStringLiteral("numproc"), QString::number(n) });
}

void clearNumProcBootOption()
{
    // The exit code is dropped, so callers do not learn whether there was an option to remove.
    runBootOptionsTool({ QStringLiteral("/deletevalue"), QStringLiteral("numproc") });
}

QString getDriverSuiteLocation()
{
    return listedValue(kDriverSuiteKey, "Location").value_or(QString());
}

bool isDriverSuiteInstalled()
{
    return !getDriverSuiteLocation().isEmpty();
}

bool isAnotherInstanceRunning()
{
    try {
        return plat::createNamedObject("COMM-VALMOR-APPS-TARVO");
    } catch (const std::exception& e) {
        Log::write(QStringLiteral("Single-instance check failed: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
}

QString getTranslationFileName(const QLocale& locale)
{
    const QString name = locale.name();
    if (name == u"zh_HK" || name == u"zh_MO" || name == u"zh_TW")
        return QStringLiteral("chinese_traditional");
    if (name == u"zh_CN" || name == u"zh_SG")
        return QStringLiteral("chinese_simplified");
    // Other locales use Qt's English language name with its capital letter. Qt has separate names
    // for Bokmål and Nynorsk, so the contains() test catches both.
    const QString language = QLocale::languageToString(locale.language());
    if (language.contains(u"Norwegian"))
        return QStringLiteral("norwegian");
    return language;
}

void resetCachesForTesting()
{
    {
        // The lock covers only the name; the type and the globals have none, so no other thread
        // may be using them during a reset.
        QMutexLocker lock(&g_nameMutex);
        g_processorName.reset();
    }
    g_processorType = 0;
    iCoresPerCcx = 0;
    iCoresPerCcd = 0;
    iMinActiveCoresPerCcx = 0;
    iPeakClockLimitMhz = 6375;
    bFamilyFlagA = bFamilyFlagB = bFamilyFlagC = bFamilyFlagD = bFamilyFlagE = false;
    bProcessorFamilyA = bProcessorFamilyB = bLiveSocVoltage = false;
}

} // namespace SystemUtils
