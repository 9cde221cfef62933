#include "DriverService.h"

#include "SystemUtils.h"

#include "platform/ServiceManager.h"
#include "platform/SimulatedPc.h"

#include <QProcess>

namespace SystemUtils {

namespace {
// The driver path went through a fixed buffer of this many wide characters; a longer one never reached
// the service manager.
constexpr int kDriverPathCapacity = 512;

bool deviceReachable(plat::ServiceManager& manager)
{
    plat::ServiceInfo info;
    return manager.query(kDriverServiceName, info) == plat::svccode::kSuccess
        && info.state == plat::ServiceState::Running;
}

bool runServiceTool(const QString& verb)
{
    const QString tool = QString::fromStdString(plat::standInToolPath("sc").string());
    QProcess process;
    process.start(tool, { verb, QString::fromLatin1(kDriverServiceName) });
    if (!process.waitForStarted())
        return false;
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
} // namespace

QString driverFilePath()
{
    return getApplicationDirPath() + QStringLiteral("/ValmorTunemarkDriver.sys");
}

bool installDriverService()
{
    try {
        plat::ServiceManager manager;
        if (deviceReachable(manager))
            return false;
        const QString path = driverFilePath();
        if (path.size() >= kDriverPathCapacity)
            return false;
        const std::string name = kDriverServiceName;
        const std::string binary = path.toStdString();

        long code = manager.install(name, name, binary);
        if (code == plat::svccode::kMarkedForDelete) {
            // Stopping the half-deleted service lets the deletion finish; the new one starts on demand.
            manager.stop(name);
            code = manager.install(name, name, binary, plat::ServiceInfo::kDemandStart);
        }
        if (code != plat::svccode::kSuccess && code != plat::svccode::kExists)
            return false;

        code = manager.start(name);
        if (code == plat::svccode::kPathNotFound) {
            // The service still points at a driver file that is gone: set it up again from ours.
            manager.remove(name);
            if (manager.install(name, name, binary) != plat::svccode::kSuccess)
                return false;
            code = manager.start(name);
        }
        return code == plat::svccode::kSuccess;
    } catch (const std::exception&) {
        return false;
    }
}

bool isDriverServiceInstalled()
{
    try {
        plat::ServiceManager manager;
        return deviceReachable(manager);
    } catch (const std::exception&) {
        return false;
    }
}

bool stopDriverService()
{
    return runServiceTool(QStringLiteral("stop"));
}

bool deleteDriverService()
{
    return runServiceTool(QStringLiteral("delete"));
}

} // namespace SystemUtils
