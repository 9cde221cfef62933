// Stands in for TQInstallUtil in tests of the update check: the three update exports answer as the
// environment says and record their calls, one a line, in the file named by TM_STUB_CALLS.
//   TM_STUB_CHECK     status of checkForLatestInstaller (default 1), TM_STUB_VERSION its version text
//   TM_STUB_DOWNLOAD  "0": the download fails (default: it succeeds after progress 0.5 and 1.0)
//   TM_STUB_LAUNCH    result of launchLatestInstaller (default 0)
#include "install/TQInstallUtil.h"

#include <cstdlib>
#include <fstream>

namespace {

int envInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

void record(const std::string& call)
{
    if (const char* file = std::getenv("TM_STUB_CALLS"))
        std::ofstream(file, std::ios::app) << call << '\n';
}

} // namespace

int checkForLatestInstaller(std::string& latestVersion, bool compareWithPackage)
{
    record(std::string("check ") + (compareWithPackage ? "true" : "false"));
    const char* version = std::getenv("TM_STUB_VERSION");
    latestVersion = version ? version : "9.9.9.9";
    return envInt("TM_STUB_CHECK", 1);
}

bool downloadLatestInstaller(std::function<void(float)> progress)
{
    record("download");
    if (envInt("TM_STUB_DOWNLOAD", 1) == 0)
        return false;
    progress(0.5f);
    progress(1.0f);
    return true;
}

int launchLatestInstaller()
{
    record("launch");
    return envInt("TM_STUB_LAUNCH", 0);
}
