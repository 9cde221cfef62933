#pragma once

#include "Download.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tqi {

// The installer folder below the download server's base address; the description lies in it.
constexpr const char* kInstallerFolder
    = "/drivers/patch/5e1c7a42-93d0-4b8e-a6f1-2c0d9b37e814/b7f20c19-4e6a-4d15-9c83-71a5e0f2d64b/";

// Finds out whether the download server offers a newer installer for this processor, remembers its
// description, downloads it with progress, and verifies and launches it.
class InstallerUpdater {
public:
    // Where the updater works; defaults() reads them from the simulated PC.
    struct Setup {
        std::string tempFolder; // receives the description (in a private folder); empty: nothing works
        std::string downloadFolder; // receives the installer
        std::string baseAddress; // the server's installer folder; empty: nothing is fetched
        bool systemSupported = false;
        std::filesystem::path routeTable;
        // The longest each transfer may take.
        std::chrono::milliseconds descriptionTimeLimit = std::chrono::minutes(1);
        std::chrono::milliseconds installerTimeLimit = std::chrono::hours(1);
    };

    // The description is a few lines of text; anything larger is not one.
    static constexpr std::uint64_t kMaxDescriptionBytes = 1 << 20;

    // Result codes of launch().
    enum Launch { Launched = 0, NotOpened = 1, NotFound = 2, ChecksumMismatch = 3, NotSignedByMaker = 4 };

    static constexpr const char* kProductLabel = "Valmor Tunemark";

    explicit InstallerUpdater(Setup setup);
    // Temp and UserProfile of the simulated PC, TUNEMARK_DOWNLOAD_BASE followed by the installer folder's
    // path, the system's support and the route table.
    static Setup defaults();
    // The process's updater, made on first use; releaseInstance frees it, which the
    // library does when it is unloaded.
    static InstallerUpdater& instance();
    static void releaseInstance();

    // The availability status (1 newer, 2 none, 3 2.14 line on a second-group processor, 4 first-group
    // processor, 5 already newest, 7 unsupported or unknown processor); latestVersion receives the newest
    // known version ("0.0.0.0" while none is known).
    int check(std::string& latestVersion, bool compareWithPackage);
    bool download(ProgressFunction progress);
    int launch();

    const std::string& latestVersion() const { return m_latestVersion; }
    int status() const { return m_status; }
    const std::string& downloadLocation() const { return m_downloadLocation; }
    const std::string& checksum() const { return m_checksum; }
    const std::string& releaseDate() const { return m_releaseDate; }
    const std::string& installerSize() const { return m_installerSize; }
    // The downloaded installer: <download folder>/<label>.exe
    std::filesystem::path installerPath() const;

private:
    void readXmlFile(const std::filesystem::path& file);
    void extractProductDetails(const std::vector<std::string>& tokens);
    int unsupportedStatus() const { return m_systemSupported ? 2 : 7; }

    std::string m_latestVersion = "0.0.0.0";
    int m_status = 2;
    std::string m_productLabel;
    std::string m_tempFolder;
    std::string m_downloadLocation;
    std::string m_downloadFolder;
    std::string m_checksum;
    std::string m_releaseDate;
    std::string m_installerSize;
    bool m_firstLegacyGroup = false;
    bool m_secondLegacyGroup = false;
    std::string m_baseAddress;
    bool m_productInstalled = false;
    std::string m_installedVersion;
    std::string m_packageVersion;
    bool m_systemSupported = false;
    bool m_compareWithPackage = false;
    std::filesystem::path m_routeTable;
    std::chrono::milliseconds m_descriptionTimeLimit;
    std::chrono::milliseconds m_installerTimeLimit;
};

// The signature carries the maker's organisation ("Valmorcorp" or "Valmorcorp, Inc.", any letter case)
// and verifies against the simulated PC's trust anchor.
bool isSignedByMaker(const std::filesystem::path& file);

} // namespace tqi
