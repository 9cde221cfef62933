#include "LatestInstaller.h"

#include "FileUtils.h"
#include "Log.h"
#include "SignatureCheck.h"
#include "SystemUtils.h"

#include "Download.h"
#include "InstallerUpdater.h"
#include "install/TQInstallUtil.h"
#include "platform/SimulatedPc.h"

#include <QDir>
#include <QFile>

namespace {

const QString kLibraryName = QStringLiteral("libTQInstallUtil.so");

} // namespace

LatestInstaller::LatestInstaller(Setup setup, QObject* parent)
    : QThread(parent)
    , m_setup(std::move(setup))
{
}

LatestInstaller::~LatestInstaller()
{
    // Destroying a running thread would abort the program, and unloading the library under a running call
    // would crash it: let the current job end first.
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

LatestInstaller* LatestInstaller::getInstance()
{
    static LatestInstaller* instance = new LatestInstaller(defaults());
    return instance;
}

void LatestInstaller::startUpdateCheck()
{
    start(QThread::HighestPriority);
}

void LatestInstaller::downloadInstaller()
{
    // One launch per finished run, however often the user asks meanwhile.
    if (!m_launchConnection)
        m_launchConnection = connect(this, &QThread::finished, this, &LatestInstaller::launchLatestInstaller);
    start(QThread::HighestPriority);
}

void LatestInstaller::run()
{
    if (!m_hInstallUtil)
        checkForLatestInstaller();
    else
        download();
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
    if (isOnline() && !m_setup.baseUrl.isEmpty())
        refreshInstallUtil();
    loadInstallUtil();
}

// Fetches the newest library into a private folder and takes it only when it is the maker's and newer.
void LatestInstaller::refreshInstallUtil()
{
    const QString localPath = m_setup.installDir + QLatin1Char('/') + kLibraryName;
    const QString localVersion = SystemUtils::getFileVersion(localPath);
    const QString folder = m_setup.tempFolder + QLatin1Char('/') + SystemUtils::randomString();
    QDir().mkpath(folder);
    const QString target = folder + QLatin1Char('/') + kLibraryName;
    std::string error;
    if (tqi::downloadToFile(
            (m_setup.baseUrl + kLibraryName).toStdString(), target.toStdString(), nullptr, &error))
        Log::write(
            QStringLiteral("TQInstallUtil.dll downloaded")); // the log names the file as the maker does
    else
        Log::write(QStringLiteral("Download of ") + kLibraryName + QStringLiteral(" failed: ")
            + QString::fromStdString(error));

    if (!SignatureCheck::isValmorSignatureVerified(target)) {
        Log::write(QStringLiteral("Valmor signature verification failed for downloaded DLL: ") + target);
        QDir(folder).removeRecursively();
        emit showUnverifiedBinaryPopup();
        return;
    }
    const QString downloadedVersion = SystemUtils::getFileVersion(target);
    if (SystemUtils::compareVersions(downloadedVersion, localVersion) == 1) {
        if (!FileUtils::copyFile(target.toStdString(), localPath.toStdString()))
            Log::write(QStringLiteral("Failed to replace ") + localPath);
    }
    QDir(folder).removeRecursively();
}

void LatestInstaller::loadInstallUtil()
{
    const QString localPath = m_setup.installDir + QLatin1Char('/') + kLibraryName;
    if (!QFile::exists(localPath))
        return;
    auto library = std::make_unique<QLibrary>(localPath);
    if (!library->load()) {
        Log::write(
            QStringLiteral("Cannot load ") + localPath + QStringLiteral(": ") + library->errorString());
        return;
    }
    m_hInstallUtil = std::move(library);
    auto check = reinterpret_cast<tqi::CheckForLatestInstallerFn>(
        m_hInstallUtil->resolve("checkForLatestInstaller"));
    if (!check)
        return;
    std::string latest;
    m_iUpdateAvailable = check(latest, false);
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
    disconnect(m_launchConnection);
    m_launchConnection = {};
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
