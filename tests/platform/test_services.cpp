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
    EXPECT_EQ(services.install("TQDrv", "Tuning driver", "/drivers/tqdrv.sys"), svccode::kSuccess);
    EXPECT_EQ(services.install("tqdrv", "again", "x"), svccode::kExists) << "names ignore case";

    ServiceManager other; // state lives in the system root, not in the object
    ASSERT_EQ(other.query("TQDRV", info), svccode::kSuccess);
    EXPECT_EQ(info.name, "TQDrv");
    EXPECT_EQ(info.binaryPath, "/drivers/tqdrv.sys");
    EXPECT_EQ(info.state, ServiceState::Stopped);

    EXPECT_EQ(services.stop("TQDrv"), svccode::kNotActive);
    EXPECT_EQ(services.start("TQDrv"), svccode::kSuccess);
    EXPECT_EQ(services.start("TQDrv"), svccode::kAlreadyRunning);
    ASSERT_EQ(other.query("TQDrv", info), svccode::kSuccess);
    EXPECT_EQ(info.state, ServiceState::Running);
    EXPECT_EQ(services.stop("TQDrv"), svccode::kSuccess);
    EXPECT_EQ(services.remove("TQDrv"), svccode::kSuccess);
    EXPECT_EQ(services.query("TQDrv", info), svccode::kDoesNotExist);
    EXPECT_EQ(services.install("../x", "", ""), svccode::kInvalidName);
}

TEST(ServiceManager, ProfileFaultsAndCorruptStateAreReported)
{
    tmtest::TempInstallation install;
    install.writeMachineProfile(R"({"faults": {"services": {"start": 1058}}})");
    ServiceManager services;
    EXPECT_EQ(services.install("TQDrv", "d", "p"), svccode::kSuccess);
    EXPECT_EQ(services.start("TQDrv"), 1058);
    EXPECT_FALSE(services.lastError().empty());

    tmtest::writeFile(install.systemRoot() / "services" / "broken.json", "{ half");
    ServiceInfo info;
    EXPECT_EQ(services.query("Broken", info), svccode::kStoreFailed);
    EXPECT_NE(services.lastError().find("broken.json"), std::string::npos) << services.lastError();
}
