// The telemetry programme: the opt-in installer run, the uploader process and the registry values the
// programme's client owns.
#include "CorvidHandler.h"

#include "CorvidProcessRunner.h"
#include "Log.h"
#include "SystemUtils.h"
#include "platform/Registry.h"

#include <QFile>
#include <QFileInfo>

namespace {
const char* const kQupexKey = "HKLM\\SOFTWARE\\Qupex";
const char* const kClientInstallKey = "HKLM\\SOFTWARE\\Tecnova\\Install\\Kestro";
const char* const kDriverServiceKey = "HKLM\\SYSTEM\\ControlSet001\\Services\\ValmorTunemarkDriverV32";
constexpr int kInstallerStartTimeoutMs = 30000;
constexpr int kProcessListTimeoutMs = 5000;
const QString kUploader = QStringLiteral("QupexMaster");
const QString kUploaderImage = QStringLiteral("QupexMaster.exe");
} // namespace

void CorvidHandler::setCorvidRegFlag(bool bCorvidFlagStatus)
{
    // The flag is stored as the text "true" or "false", not as a number. A failed write is only
    // logged, so callers carry on without learning of it.
    if (m_c.registry->setValue(
            SystemUtils::kProductKey, "EnableAT", std::string(bCorvidFlagStatus ? "true" : "false"))
        != plat::regcode::kSuccess)
        Log::write(QStringLiteral("Telemetry: cannot write EnableAT: ")
            + QString::fromStdString(m_c.registry->lastError()));
}

bool CorvidHandler::getQupexRegStatus()
{
    const QVariant status = registryValue(kQupexKey, "TQ_QupexStatus");
    // An absent value, text that is not a number and any number but 1 all give false.
    return status.isValid() && status.toInt() == 1;
}

QString CorvidHandler::getQupexMasterPath()
{
    return registryValue(kClientInstallKey, "InstallDir").toString();
}

QString CorvidHandler::getCorvidProductCodeFromReg()
{
    return registryValue(kClientInstallKey, "ProductCode").toString();
}

bool CorvidHandler::isServiceStartedByKestro()
{
    // An absent ImagePath converts to an empty string, which does not contain the name and so
    // gives false.
    return registryValue(kDriverServiceKey, "ImagePath")
        .toString()
        .contains(QStringLiteral("kestro"), Qt::CaseInsensitive);
}

void CorvidHandler::removeCorvidFile()
{
    const QString path = telemetryFilePath();
    // The existence test keeps a file that is already gone from being logged as a failed deletion.
    if (QFile::exists(path) && !QFile::remove(path))
        Log::write(QStringLiteral("Telemetry: cannot delete ") + path);
}

void CorvidHandler::removeCorvidKeysFromTQRegistry()
{
    if (hasStartTime())
        m_c.registry->deleteValue(SystemUtils::kProductKey, m_strAppStartTimeKey.toStdString());
}

// Returns 1 once the installer has started and 0 otherwise, without waiting for it to finish;
// waitForCorvidMsiFinished does that. The flag and the session or clean-up steps come first and
// are not undone when the start fails.
int CorvidHandler::invokeCorvidMsi(bool c_bInstall)
{
    const QString drive = environment(QStringLiteral("SystemDrive"));
    const QString program = drive + QStringLiteral("/Windows/System32/MsiExec");
    const QString package = m_c.appDir + QStringLiteral("/Qupex64.msi");
    setCorvidRegFlag(c_bInstall);
    QStringList arguments;
    if (c_bInstall) {
        arguments
            = { QStringLiteral("/i"), package, QStringLiteral("/qn"), QStringLiteral("LAUNCHED_FROM_VRN=1"),
                  QStringLiteral("LAUNCHED_FROM_CLIENT=TQ"), QStringLiteral("ARPSYSTEMCOMPONENT=1") };
        startSession();
    } else {
        // Removal names the installed product by its registry code, so it does not use the package
        // path.
        arguments = { QStringLiteral("/x"), getCorvidProductCodeFromReg(), QStringLiteral("/qn"),
            QStringLiteral("LAUNCHED_FROM_CLIENT=TQ") };
        removeCorvidKeysFromTQRegistry();
        removeCorvidFile();
    }
    // Tested only here, so the opt-in or opt-out still takes effect when the system drive is
    // unknown.
    if (drive.isEmpty())
        return 0;
    // The process is a member, so it lives on after this call and the two methods below can ask
    // about it.
    return m_c.processes->start(m_installer, program, arguments, kInstallerStartTimeoutMs) ? 1 : 0;
}

bool CorvidHandler::isCorvidMsiRunning()
{
    // QProcess reports process ID 0 when nothing is running.
    return m_installer.processId() > 0;
}

bool CorvidHandler::waitForCorvidMsiFinished(int c_iTimeoutMs)
{
    // waitForFinished returns false for a process that is not running, so an idle or already
    // finished installer is answered here. Below, false means that the time ran out.
    if (m_installer.state() == QProcess::NotRunning)
        return true;
    return m_installer.waitForFinished(c_iTimeoutMs);
}

bool CorvidHandler::startQupexMaster()
{
    const QString folder = systemFolder();
    if (!folder.isEmpty()) {
        const auto list = m_c.processes->run(folder + QStringLiteral("/tasklist"),
            { QStringLiteral("/FI"), QStringLiteral("IMAGENAME eq ") + kUploaderImage,
                QStringLiteral("/NH") },
            kProcessListTimeoutMs);
        // The filter matches by image name, and the output is searched for that name because
        // finishing normally does not by itself mean a match. A failed or overlong listing falls
        // through to the start attempt.
        if (list.finishedNormally
            && QString::fromUtf8(list.standardOutput).contains(kUploaderImage, Qt::CaseInsensitive))
            return true;
    }
    // The registry may hold the folder or the program itself. "D:/Apps" and "D:/Apps/" both become
    // "D:/Apps/QupexMaster", while a path already ending in the uploader's name, with or without
    // ".exe", stays as it is.
    QString path = getQupexMasterPath();
    if (path.isEmpty())
        return false;
    if (!path.endsWith(kUploaderImage, Qt::CaseInsensitive)
        && !path.endsWith(kUploader, Qt::CaseInsensitive)) {
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += kUploader;
    }
    if (!QFileInfo(path).isFile())
        return false;
    return m_c.processes->startDetached(path);
}

bool CorvidHandler::stopQupexMaster()
{
    const QString folder = systemFolder();
    // A missing system folder uses the same -2 as a tool that could not start, so both give false
    // below.
    const int result = folder.isEmpty() ? -2
                                        : m_c.processes->execute(folder + QStringLiteral("/taskkill"),
                                            { QStringLiteral("/im"), kUploaderImage, QStringLiteral("/f") });
    // Any exit code counts as stopped: an uploader that was not running is stopped too.
    return result != -2 && result != -1;
}
