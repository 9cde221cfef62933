// The exported surface of TQInstallUtil. No exception crosses it: a failure behind an export is logged
// and reported through the export's result.
#include "install/TQInstallUtil.h"

#include "ActionLog.h"
#include "InstallerIntegration.h"
#include "InstallerUpdater.h"
#include "SystemInfo.h"

#include "platform/NamedObject.h"

namespace {

template <typename Result, typename Work> Result guarded(const char* what, Result onFailure, Work&& work)
{
    try {
        return work();
    } catch (const std::exception& e) {
        try {
            tqi::logDebug(std::string(what) + " failed: " + e.what());
        } catch (...) {
        }
    } catch (...) {
    }
    return onFailure;
}

// The library's instances outlive every static object, as a caller may reach an export from its own static
// destructors at process exit. They go when the library is unloaded, which at exit comes after all of those.
__attribute__((destructor)) void releaseAtUnload()
{
    tqi::InstallerUpdater::releaseInstance();
    tqi::SystemInfo::releaseInstance();
    tqi::ActionLog::reset();
}

} // namespace

int checkForLatestInstaller(std::string& latestVersion, bool compareWithPackage)
{
    return guarded("checkForLatestInstaller", 2, [&] {
        tqi::logDebug("checkForLatestInstaller");
        return tqi::InstallerUpdater::instance().check(latestVersion, compareWithPackage);
    });
}

bool downloadLatestInstaller(std::function<void(float)> progress)
{
    return guarded("downloadLatestInstaller", false,
        [&] { return tqi::InstallerUpdater::instance().download(std::move(progress)); });
}

int launchLatestInstaller()
{
    return guarded("launchLatestInstaller", 1, [] {
        const int result = tqi::InstallerUpdater::instance().launch();
        tqi::logDebug("launchLatestInstaller returned: " + std::to_string(result));
        return result;
    });
}

std::string getDownloadPath()
{
    return guarded("getDownloadPath", std::string(),
        [] { return tqi::InstallerUpdater::instance().downloadLocation(); });
}

std::string getReleaseDate()
{
    return guarded(
        "getReleaseDate", std::string(), [] { return tqi::InstallerUpdater::instance().releaseDate(); });
}

std::string getInstallerSize()
{
    return guarded(
        "getInstallerSize", std::string(), [] { return tqi::InstallerUpdater::instance().installerSize(); });
}

bool isCPUSupported()
{
    return guarded("isCPUSupported", false, [] { return tqi::SystemInfo::instance().cpuSupported(); });
}

bool checkForMultipleInstance()
{
    return guarded("checkForMultipleInstance", false, [] {
        tqi::SystemInfo::instance();
        return plat::createNamedObject("COMM-VALMOR-APPS-INSTALLER");
    });
}

bool isItDowngradeScenario()
{
    return guarded("isItDowngradeScenario", false, [] { return tqi::isDowngrade(); });
}

std::string getCPUName()
{
    return guarded("getCPUName", std::string(), [] { return tqi::SystemInfo::instance().processorName(); });
}

unsigned int isSystemSupportedForTQMSI(tqi::InstallHandle installation)
{
    constexpr unsigned int kFunctionFailed = 1627;
    return guarded("isSystemSupportedForTQMSI", kFunctionFailed, [&] {
        const bool supported = tqi::SystemInfo::instance().cpuSupported();
        return tqi::setInstallerProperty(installation, "TQ_SUPPORT", supported ? "1" : "0");
    });
}
