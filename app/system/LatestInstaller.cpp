#include "LatestInstaller.h"

#include "FileUtils.h"
#include "Log.h"
#include "SignatureCheck.h"
#include "SystemUtils.h"

#include "Download.h"
#include "InstallerUpdater.h"
#include "PrivateFiles.h"
#include "install/TQInstallUtil.h"
#include "platform/SimulatedPc.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const QString kLibraryName = QStringLiteral("libTQInstallUtil.so");
// Far above what the library weighs, far below what would trouble the disk.
constexpr std::uint64_t kMaxLibraryBytes = 64 << 20;

} // namespace

LatestInstaller::LatestInstaller(Setup setup, QObject* parent)
    : QThread(parent)
    , m_setup(std::move(setup))
{
    // Queued also when the object lives on the thread that emits: the launch runs on the GUI thread, after the
    // download's results were written.
    connect(this, &LatestInstaller::requestedDownloadEnded, this, &LatestInstaller::launchLatestInstaller,
        Qt::QueuedConnection);
}

LatestInstaller::~LatestInstaller()
{
    // Destroying a running thread would abort the program, and unloading the library under a running call
    // would crash it: let the current job end first; queued ones are dropped.
    {
        std::lock_guard lock(m_jobMutex);
        m_bStopping = true;
    }
    m_jobChanged.notify_all();
    wait();
    if (m_hInstallUtil)
        m_hInstallUtil->unload();
}

LatestInstaller::Setup LatestInstaller::defaults()
{
    Setup setup;
    try {
        setup.tempFolder = QString::fromStdString(plat::environmentValue("Temp").value_or(""));
    } catch (const std::exception& e) {
        Log::write(QStringLiteral("Cannot read Temp: ") + QString::fromUtf8(e.what()));
    }
    setup.installDir = SystemUtils::getApplicationDirPath();
    QString base = qEnvironmentVariable("TUNEMARK_DOWNLOAD_BASE");
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.isEmpty())
        setup.baseUrl = base + QString::fromLatin1(tqi::kInstallerFolder);
    setup.routeTable = QString::fromStdString(tqi::routeTablePath().string());
    return setup;
}

namespace {
LatestInstaller* g_instance = nullptr;

void finishInstance()
{
    if (g_instance)
        g_instance->finish();
}
} // namespace

LatestInstaller* LatestInstaller::getInstance()
{
    static LatestInstaller* instance = [] {
        g_instance = new LatestInstaller(defaults());
        // The instance outlives the event loop; the application object's end is the program's.
        qAddPostRoutine(finishInstance);
        return g_instance;
    }();
    return instance;
}

void LatestInstaller::finish()
{
    bool working = false;
    {
        std::lock_guard jobs(m_jobMutex);
        m_bStopping = true;
        working = m_bWorking;
    }
    m_jobChanged.notify_all();
    {
        std::lock_guard lock(m_folderMutex);
        m_bEnding = true;
    }
    if (working)
        Log::write(QStringLiteral("The update check ends its running step before the program ends"));
    const auto deadline = std::chrono::steady_clock::now() + m_setup.endBound;
    {
        // The check's steps in the folder are local file work, and a download of its own stops within a
        // second.
        std::unique_lock lock(m_folderMutex);
        if (!m_folderGone.wait_until(lock, deadline, [this] { return m_folder.empty(); })) {
            tqi::removePrivateFolder(m_folder);
            m_folder.clear();
        }
    }
    // Joined here, so nothing of the thread runs on into the end of main and the destruction of statics,
    // the library's among them.
    if (!wait(QDeadlineTimer(deadline)))
        Log::write(QStringLiteral("The update check did not end within %1 ms: the program ends without it")
                       .arg(m_setup.endBound.count()));
}

fs::path LatestInstaller::makeFolder()
{
    std::lock_guard lock(m_folderMutex);
    if (m_bEnding)
        return {};
    m_folder = tqi::makePrivateFolder(m_setup.tempFolder.toStdString(), tqi::kLibraryFolder);
    return m_folder;
}

void LatestInstaller::removeFolder()
{
    {
        std::lock_guard lock(m_folderMutex);
        tqi::removePrivateFolder(m_folder);
        m_folder.clear();
    }
    m_folderGone.notify_all();
}

void LatestInstaller::startUpdateCheck()
{
    queueJob(Job::Check);
}

void LatestInstaller::downloadInstaller()
{
    // One launch per download asked for, however often the user asks meanwhile.
    if (m_bLaunchPending)
        return;
    m_bLaunchPending = true;
    // Behind a check that still runs or waits: the download then has the library that check loads.
    queueJob(Job::Download);
}

void LatestInstaller::queueJob(Job job)
{
    {
        std::lock_guard lock(m_jobMutex);
        if (m_bStopping)
            return;
        m_jobs.push_back(job);
        // Started once; from then on it waits for jobs. Under the lock, so no thread starts after finish()
        // has looked for one to wait for.
        if (!isRunning() && !isFinished())
            start(QThread::HighestPriority);
    }
    m_jobChanged.notify_all();
}

bool LatestInstaller::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_jobMutex);
    return m_jobChanged.wait_for(lock, timeout, [this] { return m_jobs.empty() && !m_bWorking; });
}

void LatestInstaller::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_jobMutex);
            m_jobChanged.wait(lock, [this] { return m_bStopping || !m_jobs.empty(); });
            if (m_bStopping) {
                m_jobs.clear();
                break;
            }
            job = m_jobs.front();
            m_jobs.pop_front();
            m_bWorking = true;
        }
        // Without a library there is nothing to download with: a download asked for runs the check again.
        if (!m_hInstallUtil)
            checkForLatestInstaller();
        else if (job == Job::Download)
            download();
        // Once the program ends, nothing is launched.
        if (job == Job::Download && !m_bEnding)
            emit requestedDownloadEnded();
        {
            std::lock_guard lock(m_jobMutex);
            m_bWorking = false;
        }
        m_jobChanged.notify_all();
    }
    // Anyone waiting for the thread to be idle learns that it is gone.
    m_jobChanged.notify_all();
}

bool LatestInstaller::isOnline() const
{
    const auto destinations = tqi::routeDestinations(m_setup.routeTable.toStdString());
    if (!destinations)
        return false;
    for (const auto& destination : *destinations) {
        if (destination == "00000000") {
            Log::write(QStringLiteral("Internet is connected."));
            return true;
        }
        Log::write(QStringLiteral("Internet is not connected."));
    }
    return false;
}

void LatestInstaller::checkForLatestInstaller()
{
    if (m_setup.tempFolder.isEmpty())
        return;
    // Every library that is checked and then installed or loaded lies in a folder that only this user can
    // enter, so nobody can swap it between the check and its use.
    const fs::path folder = makeFolder();
    if (folder.empty()) {
        if (!m_bEnding)
            Log::write(QStringLiteral("Cannot make a private folder in ") + m_setup.tempFolder);
        return;
    }
    QString verified;
    if (!m_bEnding && isOnline() && !m_setup.baseUrl.isEmpty())
        verified = refreshInstallUtil(folder);
    if (!m_bEnding && verified.isEmpty())
        verified = verifiedLocalCopy(folder);
    std::unique_ptr<QLibrary> library;
    if (!m_bEnding && !verified.isEmpty())
        library = loadInstallUtil(verified);
    // A loaded library needs its file no more; the library's own check may take long.
    removeFolder();
    if (!library || m_bEnding)
        return;
    m_hInstallUtil = std::move(library);
    askInstallUtil();
}

QString LatestInstaller::localLibraryPath() const
{
    return m_setup.installDir + QLatin1Char('/') + kLibraryName;
}

// Fetches the newest library into the private folder and installs it only when it is the maker's and newer.
// Returns the verified copy that was installed, or empty when the installed library stays.
QString LatestInstaller::refreshInstallUtil(const fs::path& folder)
{
    const QString target = QString::fromStdString((folder / kLibraryName.toStdString()).string());
    std::string error;
    if (!tqi::downloadToFile((m_setup.baseUrl + kLibraryName).toStdString(), target.toStdString(), nullptr,
            { m_setup.transferTimeLimit, kMaxLibraryBytes, &m_bEnding }, &error)) {
        // Nothing arrived, so there is nothing to verify or to refuse.
        Log::write(QStringLiteral("Download of ") + kLibraryName + QStringLiteral(" failed: ")
            + QString::fromStdString(error));
        return {};
    }
    Log::write(QStringLiteral("TQInstallUtil.dll downloaded")); // the log names the file as the maker does

    if (!SignatureCheck::isValmorSignatureVerified(target)) {
        Log::write(QStringLiteral("Valmor signature verification failed for downloaded DLL: ") + target);
        QFile::remove(target);
        emit showUnverifiedBinaryPopup();
        return {};
    }
    const QString localVersion = SystemUtils::getFileVersion(localLibraryPath());
    if (SystemUtils::compareVersions(SystemUtils::getFileVersion(target), localVersion) != 1) {
        QFile::remove(target);
        return {};
    }
    if (!FileUtils::copyFile(target.toStdString(), localLibraryPath().toStdString())) {
        Log::write(QStringLiteral("Failed to replace ") + localLibraryPath());
        QFile::remove(target);
        return {};
    }
    return target;
}

// The installed library copied into the private folder through one open file; empty when it is missing or
// its copy does not carry the maker's signature.
QString LatestInstaller::verifiedLocalCopy(const fs::path& folder)
{
    const fs::path copy = folder / kLibraryName.toStdString();
    if (!tqi::copyRegularFile(localLibraryPath().toStdString(), copy))
        return {};
    const QString copyPath = QString::fromStdString(copy.string());
    if (!SignatureCheck::isValmorSignatureVerified(copyPath)) {
        Log::write(QStringLiteral("Valmor signature verification failed for ") + localLibraryPath()
            + QStringLiteral(": not loaded"));
        return {};
    }
    return copyPath;
}

std::unique_ptr<QLibrary> LatestInstaller::loadInstallUtil(const QString& verifiedCopy)
{
    auto library = std::make_unique<QLibrary>(verifiedCopy);
    if (!library->load()) {
        Log::write(QStringLiteral("Cannot load ") + localLibraryPath() + QStringLiteral(": ")
            + library->errorString());
        return nullptr;
    }
    return library;
}

void LatestInstaller::askInstallUtil()
{
    auto check = reinterpret_cast<tqi::CheckForLatestInstallerFn>(
        m_hInstallUtil->resolve("checkForLatestInstaller"));
    if (!check)
        return;
    std::string latest;
    const int available = check(latest, false);
    // The library's own check may outlast the program's end, which awaits no further result.
    if (m_bEnding)
        return;
    m_iUpdateAvailable = available;
    m_strLatestVersion = QString::fromUtf8(latest.c_str());
    emit updateLatestInstallerInformation(m_iUpdateAvailable, m_strLatestVersion);
}

void LatestInstaller::download()
{
    auto fetch = reinterpret_cast<tqi::DownloadLatestInstallerFn>(
        m_hInstallUtil->resolve("downloadLatestInstaller"));
    if (!fetch)
        return;
    m_bDownloadSucceeded = fetch([this](float fraction) { emit updateDownloadProgress(fraction); });
}

void LatestInstaller::launchLatestInstaller()
{
    // A later download is followed by a launch only if it is asked for anew.
    m_bLaunchPending = false;
    auto launch = m_hInstallUtil
        ? reinterpret_cast<tqi::LaunchLatestInstallerFn>(m_hInstallUtil->resolve("launchLatestInstaller"))
        : nullptr;
    if (launch) {
        const int result = launch();
        if (result == 3 || result == 4) {
            Log::write(QStringLiteral("Downloaded installer failed verification. Result: ")
                + QString::number(result));
            emit showUnverifiedBinaryPopup();
            return;
        }
        if (result != 0) {
            Log::write(
                QStringLiteral("launchLatestInstaller failed with result: ") + QString::number(result));
            return;
        }
    }
    if (m_bDownloadSucceeded)
        emit exitUiApp();
}
