#pragma once

// The exports of libTQInstallUtil.so. Their arguments and results are standard-library objects, so the
// library and every program that binds them must be built with the same compiler and standard library.
// The update check of the main program binds the three update functions by name at run time; the types
// below are what it casts the symbols to.

#include <functional>
#include <string>

namespace tqi {
using InstallHandle = unsigned long; // the running installation's handle
} // namespace tqi

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" {
// Status 1 newer installer, 2 none, 3 2.14 line on a second-group processor, 4 first-group processor,
// 5 already newest, 7 unsupported or unknown processor. latestVersion: newest known, "0.0.0.0" while none.
__attribute__((visibility("default"))) int checkForLatestInstaller(
    std::string& latestVersion, bool compareWithPackage);
// progress receives the fraction done, 0 to 1. True when the installer arrived.
__attribute__((visibility("default"))) bool downloadLatestInstaller(std::function<void(float)> progress);
// 0 launched, 1 not opened, 2 no downloaded installer, 3 checksum mismatch, 4 signature or signer refused.
__attribute__((visibility("default"))) int launchLatestInstaller();
__attribute__((visibility("default"))) std::string getDownloadPath();
__attribute__((visibility("default"))) std::string getReleaseDate();
__attribute__((visibility("default"))) std::string getInstallerSize();
__attribute__((visibility("default"))) bool isCPUSupported();
__attribute__((visibility("default"))) bool checkForMultipleInstance();
__attribute__((visibility("default"))) bool isItDowngradeScenario();
__attribute__((visibility("default"))) std::string getCPUName();
// Sets the installation's property "TQ_SUPPORT" to "1" or "0"; the property call's result (0 success).
__attribute__((visibility("default"))) unsigned int isSystemSupportedForTQMSI(
    tqi::InstallHandle installation);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace tqi {
using CheckForLatestInstallerFn = int (*)(std::string&, bool);
using DownloadLatestInstallerFn = bool (*)(std::function<void(float)>);
using LaunchLatestInstallerFn = int (*)();
using StringGetterFn = std::string (*)();
using BoolQueryFn = bool (*)();
using SupportPropertyFn = unsigned int (*)(InstallHandle);
} // namespace tqi
