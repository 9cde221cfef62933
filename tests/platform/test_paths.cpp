/*
 * Checks that the installation folder and the system root follow the temporary installation, the
 * root also once TUNEMARK_SYSTEM_ROOT is taken away.
 */
#include "TempInstallation.h"
#include "platform/SimulatedPc.h"

#include <gtest/gtest.h>

TEST(SimulatedPcPaths, FollowTheTemporaryInstallation)
{
    tmtest::TempInstallation install;
    EXPECT_EQ(plat::installationDir(), install.dir());
    EXPECT_EQ(plat::systemRoot(), install.dir() / "simulated-pc");

    install.setEnv("TUNEMARK_SYSTEM_ROOT", std::nullopt);
    EXPECT_EQ(plat::systemRoot(), install.dir() / "simulated-pc");
}
