#pragma once

#include <QLocale>
#include <QString>

// Per-generation values that getProcessorType() sets beside the classification number, read by the hardware
// wrapper and the component details. They keep their load values until the first classification.
extern bool bFamilyFlagA;
extern bool bFamilyFlagB;
extern bool bFamilyFlagC;
extern bool bFamilyFlagD; // set together with classification number 13
extern bool bFamilyFlagE; // newest generations; nobody reads it yet
extern int iCoresPerCcx; // core-layout count: 0 until classified, then 4 or 8
extern int iCoresPerCcd; // core-layout count: 0 until classified, then 8
extern int iMinActiveCoresPerCcx; // cores a CCX must keep running: 1 for types 15 and 16, else 0
extern int iPeakClockLimitMhz; // maximum of the peak-clock gauge: 6375, or 8000 for the newest generations
// Per-classification values of the memory page, set with the classification number and false until then.
// Either family flag enables the fabric-clock rule and names 8026 "SOC Voltage".
extern bool bProcessorFamilyA; // classification 13
extern bool bProcessorFamilyB; // classifications 18, 23 and 24
extern bool bLiveSocVoltage; // the metrics tick re-reads the SOC voltage: 13, 18, 23 and 24

// Questions about the machine and the installation, answered from the simulated PC (platform/base).
// Only checkWindowsVersion throws; every other query answers with an empty or neutral value on failure.
namespace SystemUtils {

// The product's registry key: "InstallationPath" (ending in a separator), "VersionNumber" and the
// telemetry's own values.
inline constexpr const char* kProductKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Valmor\\Tunemark";

bool isUserAdmin();
// Returns normally on a workstation edition of major version 10; otherwise logs and throws ErrorPair 104.
void checkWindowsVersion();
// The processor's vendor text is exactly "ValmorChipCo".
bool isVendorProcessor();
// The classification number 1-24, -1 for a processor no table row knows. Cached; the first call also sets the
// per-generation values above.
int getProcessorType();
// The brand string, ':' blanked in its first 16 bytes, trimmed. Cached.
QString getProcessorName();

// The installation folder, without a trailing separator.
QString getApplicationDirPath();
// The installation folder with "/" separators.
QString getInstalledPath();
// "InstallationPath" of the product key, read only when the key lists it; empty when absent.
QString getInstallationPath();
// "InstallationPath" of the product key followed directly by "bin/libHwplat.so", as checked by
// libraryInInstallation: empty when it names no file inside the installation folder.
QString getHwplatLibraryPath();
// The real path of a library the program may load: `path` must be absolute and, with every link resolved,
// name a regular file inside the installation folder. Empty otherwise, so a relative path (which the loader
// would resolve against the working folder) or one that leads elsewhere is never loaded.
QString libraryInInstallation(const QString& path);
// "VersionNumber" of the product key; empty when absent.
QString getInstalledVersion();
// "a.b.c.d" from the file's embedded version record; "0.0.0.0" when unreadable.
QString getFileVersion(const QString& path);
// 1 when a is newer, 2 when b is newer, 3 when they do not differ (parts of b beyond a's length are ignored).
int compareVersions(QString a, QString b);
// 8 characters drawn uniformly from a-z, A-Z, 0-9.
QString randomString();

// From the memory query tool: e.g. "32 GB"; empty when the tool does not start or end within 30 s.
QString getInstalledMemoryCapacity();
// From the memory query tool: e.g. "DDR5"; empty for an unknown type.
QString getInstalledMemoryType();
// capacity + " " + type.
QString getMemoryDescription();

// Compares the processor count the system started with (its "NUMPROC=" start option) with `count` (when
// `full`) or count / 2: 1 when equal, 2 when it is half of that, 0 otherwise (also when the option is
// absent).
int getNumProcBootOption(const int& count, const bool& full);
// Sets the processor-count boot option through the boot-options tool; its exit code.
int setNumProcBootOption(const int& n);
// Removes the processor-count boot option through the boot-options tool.
void clearNumProcBootOption();

// "Location" of the driver suite's key; empty when absent.
QString getDriverSuiteLocation();
bool isDriverSuiteInstalled();

// Takes the program's single-instance name ("COMM-VALMOR-APPS-TARVO") for the rest of the process; true when
// another process holds it already. A name that cannot be taken counts as free: the program then runs.
bool isAnotherInstanceRunning();

// The base name of the user-interface translation for a locale: "chinese_traditional" (zh_HK, zh_MO, zh_TW),
// "chinese_simplified" (zh_CN, zh_SG), "norwegian" (any Norwegian language), otherwise the language's English
// name ("German", "English").
QString getTranslationFileName(const QLocale& locale = QLocale::system());

// Tests switch machine profiles: forget the cached name and classification and restore the load values of
// the per-generation globals.
void resetCachesForTesting();

} // namespace SystemUtils
