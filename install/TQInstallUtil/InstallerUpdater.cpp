/*
 * Looks up the newest installer on the download server, fetches it and starts it. The steps build
 * on each other through the members: check() downloads the description, readXmlFile() splits it
 * into tokens and extractProductDetails() stores the release details and decides the status;
 * download() then needs the stored address and size, and launch() the stored checksum. The details
 * stay until a later check finds a matching block again. The members have no lock, so calls on one
 * updater must not overlap.
 */
#include "InstallerUpdater.h"

#include "ActionLog.h"
#include "Crc32.h"
#include "SystemInfo.h"
#include "VersionInfo.h"
#include "platform/Signature.h"
#include "platform/SimulatedPc.h"

#include "InstallerIntegration.h"
#include "PrivateFiles.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tqi {

namespace {

constexpr const char* kDescriptionFile = "versioninfo.xml";

// The first byte of a character gives its length and each following byte must start with the bits
// 10. For the bytes C3 A9, C3 >> 5 is 6, so the length is 2, and A9 >> 6 is 2, so the pair passes.
// Only this pattern is tested, not which character results; an empty text passes.
bool isValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1
            : (c >> 5) == 0x6               ? 2
            : (c >> 4) == 0xE               ? 3
            : (c >> 3) == 0x1E              ? 4
                                            : 0;
        // Checking the length against the end here keeps the loop below from reading past a
        // character that is cut off.
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        }
        i += length;
    }
    return true;
}

// Folds only A to Z, so the result does not depend on the locale; other bytes must match exactly.
bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool isSignedByMaker(const fs::path& file)
{
    if (file.empty())
        return false;
    const auto result = plat::sig::verifyFile(file);
    if (!result.verified())
        return false;
    // The name is read only after the signature has verified, and it is compared whole: a longer
    // name that merely contains the maker's is refused.
    const std::string& organisation = result.signer.organisation;
    return !organisation.empty()
        && (equalsIgnoringCase(organisation, "Valmorcorp")
            || equalsIgnoringCase(organisation, "Valmorcorp, Inc."));
}

InstallerUpdater::InstallerUpdater(Setup setup)
    : m_routeTable(std::move(setup.routeTable))
    , m_descriptionTimeLimit(setup.descriptionTimeLimit)
    , m_installerTimeLimit(setup.installerTimeLimit)
{
    // The early return also leaves m_systemSupported false, so unsupportedStatus() answers 7 for
    // an inert updater, and m_downloadFolder empty, which download() and launch() test.
    if (setup.tempFolder.empty() || setup.downloadFolder.empty())
        return; // without these folders the updater stays inert: no label, no address
    m_tempFolder = std::move(setup.tempFolder);
    m_downloadFolder = std::move(setup.downloadFolder);
    m_productLabel = kProductLabel;
    m_baseAddress = std::move(setup.baseAddress);
    m_systemSupported = setup.systemSupported;
}

InstallerUpdater::Setup InstallerUpdater::defaults()
{
    Setup setup;
    try {
        setup.tempFolder = plat::environmentValue("Temp").value_or("");
        // A missing or empty profile leaves the download folder empty, and the constructor then
        // makes an inert updater rather than one that works on a relative "Downloads".
        if (auto profile = plat::environmentValue("UserProfile"); profile && !profile->empty())
            setup.downloadFolder = (fs::path(*profile) / "Downloads").string();
    } catch (const std::exception& e) {
        logDebug(std::string("Cannot read the environment: ") + e.what());
    }
    if (const char* base = std::getenv("TUNEMARK_DOWNLOAD_BASE"); base && *base) {
        std::string address = base;
        // kInstallerFolder starts with a slash, so those at the end of the base are dropped:
        // "host//" becomes "host" before the folder is added.
        while (!address.empty() && address.back() == '/')
            address.pop_back();
        setup.baseAddress = address + kInstallerFolder;
    }
    setup.systemSupported = SystemInfo::instance().cpuSupported() && processorType() >= 1;
    setup.routeTable = routeTablePath();
    return setup;
}

namespace {
// Second pointer to the object made in instance(), whose own static is out of reach for
// releaseInstance(). Releasing clears this one alone and the static is not set again, so
// instance() must not be called afterwards.
InstallerUpdater* g_instance = nullptr;
}

InstallerUpdater& InstallerUpdater::instance()
{
    static InstallerUpdater* const instance = g_instance = new InstallerUpdater(defaults());
    return *instance;
}

void InstallerUpdater::releaseInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

fs::path InstallerUpdater::installerPath() const
{
    return fs::path(m_downloadFolder) / (m_productLabel + ".exe");
}

int InstallerUpdater::check(std::string& latestVersionOut, bool compareWithPackage)
{
    m_compareWithPackage = compareWithPackage;
    // A check or a start ended during its download (the program killed, the machine off) left its folder
    // behind; the folders of checks and starts still running in other processes stay.
    if (!m_tempFolder.empty())
        removeAbandonedPrivateFolders(m_tempFolder);
    const std::string address
        = m_baseAddress.empty() ? std::string() : m_baseAddress + "/" + kDescriptionFile;
    logDebug(address);
    // Without a default route no transfer is tried, which spares the caller a wait for the time
    // limit.
    if (!hasDefaultRoute(m_routeTable)) {
        logDebug("Internet is not connected");
        m_status = unsupportedStatus();
    } else {
        logDebug("InternetConnected");
        const fs::path folder
            = m_tempFolder.empty() ? fs::path() : makePrivateFolder(m_tempFolder, kDescriptionFolder);
        std::string error;
        const TransferLimits limits { m_descriptionTimeLimit, kMaxDescriptionBytes };
        if (!folder.empty() && downloadToFile(address, folder / kDescriptionFile, nullptr, limits, &error)) {
            logDebug("downloaded File");
            readXmlFile(folder / kDescriptionFile);
        } else {
            logDebug("Failed to download file");
        }
        // Reached after success and failure alike; an empty path, from a folder that could not be
        // made, is ignored.
        removePrivateFolder(folder);
    }
    latestVersionOut = m_latestVersion;
    return m_status;
}

// Consumes the description: the text is taken into memory and the file deleted before parsing. The
// inner block closes the stream ahead of the removal. An empty text ends in the unsupported status
// without touching the release details.
void InstallerUpdater::readXmlFile(const fs::path& file)
{
    logDebug("readXmlFile");
    logDebug(file.string());
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text = joinLines(in);
    }
    std::error_code ec;
    fs::remove(file, ec);
    if (text.empty()) {
        logDebug("Couldn't fetch the details");
        m_status = unsupportedStatus();
        return;
    }
    extractProductDetails(tokenize(text));
}

// Gathers the processor group, the installed version and the package version first, because
// decideStatus() weighs them all against the version in the matching block. An unknown processor
// ends with 7 before any of that is read.
void InstallerUpdater::extractProductDetails(const std::vector<std::string>& tokens)
{
    logDebug("extractProductDetails");
    logDebug("Fetching system processor details");
    const int type = processorType();
    logDebug("Processor type fetched");
    if (type == -1) {
        logDebug("Invalid Processor Type");
        m_status = 7;
        return;
    }
    // Types 1 to 5 form the first group and 6 to 10 the second; a type above 10 sets neither flag.
    if (type >= 1 && type <= 5) {
        logDebug("Legacy program");
        m_firstLegacyGroup = true;
    } else if (type >= 6 && type <= 10) {
        logDebug("Legacy program 2.14");
        m_secondLegacyGroup = true;
    }
    const std::string codeName = processorCodeName(type);
    logDebug("Name of the system processor: " + codeName);

    if (const auto entry = installedProductEntry(); !entry) {
        m_productInstalled = true; // an unreadable uninstall list must not hide an installed product
        m_installedVersion = "0.0.0.0";
    } else {
        m_installedVersion = *entry;
        if (!m_installedVersion.empty())
            m_productInstalled = true;
    }
    logDebug("Version of existing installer : " + m_installedVersion);
    m_packageVersion = packageVersion();
    logDebug("Version of the launched installer : " + m_packageVersion);

    const auto block = findProductBlock(tokens, m_productLabel, codeName);
    if (!block) {
        m_status = unsupportedStatus();
    } else {
        m_latestVersion = block->version;
        m_downloadLocation = block->downloadLocation;
        m_checksum = block->checksum;
        m_releaseDate = block->releaseDate;
        m_installerSize = block->installerSize;
        logDebug("Details from xml: Version for  " + block->processors + " is " + m_latestVersion);
        logDebug("Details extracted from xml");
        StatusInputs inputs;
        inputs.latestVersion = m_latestVersion;
        inputs.productInstalled = m_productInstalled;
        inputs.installedVersion = m_installedVersion;
        inputs.packageVersion = m_packageVersion;
        inputs.firstLegacyGroup = m_firstLegacyGroup;
        inputs.secondLegacyGroup = m_secondLegacyGroup;
        inputs.compareWithPackage = m_compareWithPackage;
        m_status = decideStatus(inputs, logDebug);
    }
    logDebug("Installer available status: " + std::to_string(m_status));
}

// Needs an earlier check() that found a block, since the address and the size come from it. A
// stated "310 MB" lets up to 311 MB through; a transfer beyond that fails and leaves an installer
// already in the folder as it was.
bool InstallerUpdater::download(ProgressFunction progress)
{
    if (m_downloadLocation.empty() || m_downloadFolder.empty())
        return false;
    // The installer may be as large as the description says and no larger, so a wrong server cannot fill
    // the disk; a description that states no size gives nothing to hold the transfer to.
    const auto maxBytes = statedSizeLimit(m_installerSize);
    if (!maxBytes) {
        logDebug("Installer size not stated: " + m_installerSize);
        return false;
    }
    const std::string address = m_downloadLocation + "/" + m_productLabel + ".exe";
    return downloadToFile(address, installerPath(), &progress, { m_installerTimeLimit, *maxBytes });
}

// Copies the download into a private folder, then tests the checksum and the signature of that
// copy and starts the same copy. Each failure after the folder is made removes it again. The
// checksum comes from the description, so check() must have read one before.
int InstallerUpdater::launch()
{
    const fs::path path = installerPath();
    if (!isValidUtf8(path.string())) {
        logDebug("Failed to convert installer path to wide string");
        return NotOpened;
    }
    // An inert updater has no folder: never look for "/<label>.exe" on the real machine.
    const int in = m_downloadFolder.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info { };
    // The type is asked of the open descriptor, not the path, so the answer holds for the very
    // file that is copied below even if the path changes meanwhile.
    if (in < 0 || ::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (in >= 0)
            ::close(in);
        logDebug("File not found: " + path.string());
        return NotFound;
    }

    // The file that is checked is the file that runs: a copy in a folder nobody else can write to, so the
    // download cannot be swapped between the checks and the start.
    const fs::path folder = makePrivateFolder(m_tempFolder, kInstallerCopyFolder);
    const fs::path copy = folder.empty() ? fs::path() : folder / path.filename();
    const bool copied = !copy.empty() && copyInto(in, copy);
    ::close(in);
    if (!copied) {
        removePrivateFolder(folder);
        logDebug("Failed to copy the installer into a private folder: " + path.string());
        return NotOpened;
    }

    std::uint32_t crc = 0;
    {
        // Reads the copy, not the download, and the block closes the stream before the copy is
        // started.
        std::ifstream stream(copy, std::ios::binary);
        crc = computeCrc32(stream);
    }
    if (crc32Text(crc) != m_checksum) {
        removePrivateFolder(folder);
        logDebug("Checksum mismatch");
        return ChecksumMismatch;
    }
    if (!isSignedByMaker(copy)) {
        removePrivateFolder(folder);
        logDebug("Valmor signature verification failed for: " + path.string());
        logDebug("return value is: 4");
        return NotSignedByMaker;
    }
    logDebug("Valmor signature verified successfully");
    const int answer = shellOpen(copy);
    // shellOpen() answers 42 for a recorded start, which is above 32, and the folder is kept for
    // the started program. Its 2 and 5 fall through to the removal below.
    if (answer > 32)
        return Launched;
    removePrivateFolder(folder);
    logDebug("Failed to launch installer. ShellExecuteW returned: " + std::to_string(answer));
    return NotOpened;
}

} // namespace tqi
