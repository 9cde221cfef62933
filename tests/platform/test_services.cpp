/*
 * Drives ServiceManager through install, start, stop, mark-for-delete and remove, and checks the
 * code that comes back in each state. Every test makes a TempInstallation before its
 * ServiceManager, and driver files and service state live under it. The order of calls inside a
 * test matters, because each expectation builds on the state left by the calls before it. Results
 * are read back with query, which fills a ServiceInfo on success.
 */
#include "TempInstallation.h"
#include "platform/ServiceManager.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(ServiceManager, LifeCycleWithItsCodes)
{
    tmtest::TempInstallation install;
    ServiceManager services;
    ServiceInfo info;
    EXPECT_EQ(services.query("TQDrv", info), svccode::kDoesNotExist);
    EXPECT_EQ(services.start("TQDrv"), svccode::kDoesNotExist);
    const std::string driver = (install.dir() / "tqdrv.sys").string();
    tmtest::writeFile(driver, "driver");
    EXPECT_EQ(services.install("TQDrv", "Tuning driver", driver), svccode::kSuccess);
    EXPECT_EQ(services.install("tqdrv", "again", "x"), svccode::kExists) << "names ignore case";

    ServiceManager other; // state lives in the system root, not in the object
    ASSERT_EQ(other.query("TQDRV", info), svccode::kSuccess);
    // The query asked for "TQDRV", yet the name comes back as the first install spelled it. The
    // refused install as "tqdrv" changed neither the name nor the path, which is still the driver
    // and not "x".
    EXPECT_EQ(info.name, "TQDrv");
    EXPECT_EQ(info.binaryPath, driver);
    // The install passed no start type, so this pins the default.
    EXPECT_EQ(info.startType, ServiceInfo::kAutoStart);
    EXPECT_EQ(info.state, ServiceState::Stopped);

    EXPECT_EQ(services.stop("TQDrv"), svccode::kNotActive);
    EXPECT_EQ(services.start("TQDrv"), svccode::kSuccess);
    EXPECT_EQ(services.start("TQDrv"), svccode::kAlreadyRunning);
    ASSERT_EQ(other.query("TQDrv", info), svccode::kSuccess);
    EXPECT_EQ(info.state, ServiceState::Running);
    EXPECT_EQ(services.stop("TQDrv"), svccode::kSuccess);
    EXPECT_EQ(services.remove("TQDrv"), svccode::kSuccess);
    EXPECT_EQ(services.query("TQDrv", info), svccode::kDoesNotExist);
    // State files are named after their service, as broken.json in the last test shows, so a name
    // that climbs out of the folder has to be refused.
    EXPECT_EQ(services.install("../x", "", ""), svccode::kInvalidName);
}

TEST(ServiceManager, MissingBinaryAndHalfDeletedService)
{
    tmtest::TempInstallation install;
    ServiceManager services;
    ServiceInfo info;
    // Installing does not look for the binary; the missing file only shows when the service is
    // started.
    EXPECT_EQ(services.install("TQDrv", "d", (install.dir() / "gone.sys").string()), svccode::kSuccess);
    EXPECT_EQ(services.start("TQDrv"), svccode::kPathNotFound);

    const std::string driver = (install.dir() / "tqdrv.sys").string();
    tmtest::writeFile(driver, "driver");
    EXPECT_EQ(services.install("Other", "d", driver), svccode::kSuccess);
    EXPECT_EQ(services.start("Other"), svccode::kSuccess);
    // Marked while running, the service stays registered and keeps its name taken. The install
    // that follows therefore gets kMarkedForDelete, not kExists.
    EXPECT_EQ(services.markForDelete("Other"), svccode::kSuccess);
    EXPECT_EQ(services.install("Other", "d", driver), svccode::kMarkedForDelete);
    // Stopping it lets the deletion finish; the name is free again.
    EXPECT_EQ(services.stop("Other"), svccode::kSuccess);
    EXPECT_EQ(services.query("Other", info), svccode::kDoesNotExist);
    EXPECT_EQ(services.install("Other", "d", driver, ServiceInfo::kDemandStart), svccode::kSuccess);
    // A stopped one goes as well, though the stop itself reports that it was not running.
    EXPECT_EQ(services.markForDelete("Other"), svccode::kSuccess);
    EXPECT_EQ(services.stop("Other"), svccode::kNotActive);
    EXPECT_EQ(services.query("Other", info), svccode::kDoesNotExist);
    EXPECT_EQ(services.install("Other", "d", driver, ServiceInfo::kDemandStart), svccode::kSuccess);
    ASSERT_EQ(services.query("Other", info), svccode::kSuccess);
    EXPECT_EQ(info.startType, ServiceInfo::kDemandStart);
}

TEST(ServiceManager, ProfileFaultsAndCorruptStateAreReported)
{
    tmtest::TempInstallation install;
    install.writeMachineProfile(R"({"faults": {"services": {"start": 1058}}})");
    ServiceManager services;
    EXPECT_EQ(services.install("TQDrv", "d", "p"), svccode::kSuccess);
    // The number set in the profile for start is returned unchanged, while install, for which the
    // profile sets none, still succeeds.
    EXPECT_EQ(services.start("TQDrv"), 1058);
    EXPECT_FALSE(services.lastError().empty());

    // The file name is in lower case and the query asks for "Broken", so the lookup has to fold
    // case to reach it. Unreadable state must not pass for a service that does not exist.
    tmtest::writeFile(install.systemRoot() / "services" / "broken.json", "{ half");
    ServiceInfo info;
    EXPECT_EQ(services.query("Broken", info), svccode::kStoreFailed);
    EXPECT_NE(services.lastError().find("broken.json"), std::string::npos) << services.lastError();
}
