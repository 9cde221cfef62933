// Where one part of the program acts on another, as a person meets it in the running program: the curve
// optimizer locks the cores' switches and LCM; Manual mode after the core frequency and voltage were set
// asks for nothing more; the update check's failed verification shows and a launched installer ends the
// program, also under an open dialog and after stopping the stress run that goes on; a tool started from
// "Launch..." leaves its usage record; and a suspend with an on-the-fly memory profile is followed, at the resume, by the profile activated again.
#include "LoopbackHttpServer.h"
#include "Scenario.h"

#include "platform/Registry.h"
#include "platform/Signature.h"
#include "platform/SimulatedPc.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

using namespace e2e;

namespace fs = std::filesystem;

namespace {

class Joints : public Scenario { };

// ---- the curve optimizer's locks

const json kCoresFrame { { "name", "coresTuningFrame" } };
const json kLcmToggle { { "name", "lcmToggle" } };
const json kLcmHelp { { "name", "lockedHelp" }, { "in", "lcmRow" }, { "any", true } };
const char* const kCoresLocked = "Cores Disabling is available only when the Curve Optimizer is set to OFF";
const char* const kLcmLocked = "LCM is not available when Curve Optimizer is selected";

int shownCoreToggles(Control& control)
{
    return control.value({ { "op", "count" }, { "name", "coreToggle" } }).get<int>();
}

// Whether the cores panel's help names the curve optimizer (its first line; the operating mode adds more).
bool coresHelpNamesTheOptimizer(Control& control)
{
    const std::string help = control.eval("strExtraIconToolTip", kCoresFrame);
    return help.find(kCoresLocked) != std::string::npos;
}

// Applies the Workspace's changes, none of which needs a restart; true once the status bar says so.
bool applyWorkspace(Control& control)
{
    control.click("applyButton");
    if (!control.waitFor("restartPopup"))
        return false;
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });
    return control.waitUntil("text === 'Last applied Tuning: Workspace'", "statusText");
}

void chooseCurveOptimizerMode(Control& control, const char* mode)
{
    control.click(json { { "in", "coModeSwitch" }, { "text", mode } });
    settle(control, "curveOptimizerTuningPanel");
}

TEST_F(Joints, TheCurveOptimizerLocksTheCoresAndLcmUntilItIsOff)
{
    Machine machine;
    {
        auto program = machine.startToMainFrame("locks");
        Control& control = program->control();
        enterTuning(control, "Advanced", kProcessorCard);
        ASSERT_TRUE(control.waitFor("coreToggle"));
        ASSERT_TRUE(control.waitFor(kLcmToggle));
        EXPECT_TRUE(control.eval("enabled", kLcmToggle).get<bool>());
        EXPECT_FALSE(coresHelpNamesTheOptimizer(control));

        chooseCurveOptimizerMode(control, "All Cores");
        EXPECT_TRUE(tmtest::eventually([&] { return shownCoreToggles(control) == 0; }, 10s))
            << "a core can still be switched off";
        EXPECT_TRUE(coresHelpNamesTheOptimizer(control))
            << control.eval("strExtraIconToolTip", kCoresFrame).get<std::string>();
        EXPECT_FALSE(control.eval("enabled", kLcmToggle).get<bool>());
        EXPECT_TRUE(control.eval("visible", kLcmHelp).get<bool>());
        EXPECT_EQ(control.eval("strHelpText", kLcmHelp), kLcmLocked);
        showOnPage(control, "additionalTuningPanel");
        control.grab(screenshotPath("joints-curve-optimizer-locks"));

        // With the curve optimizer off both are allowed again.
        chooseCurveOptimizerMode(control, "OFF");
        ASSERT_TRUE(control.waitFor("coreToggle"));
        EXPECT_FALSE(coresHelpNamesTheOptimizer(control));
        EXPECT_TRUE(control.eval("enabled", kLcmToggle).get<bool>());
        EXPECT_FALSE(control.eval("visible", kLcmHelp).get<bool>());
        const json fourth { { "name", "coreToggle" }, { "index", 3 } };
        control.click(fourth);
        EXPECT_TRUE(control.waitUntil("!checked", fourth));
        // A core off in turn keeps the curve optimizer from being chosen.
        EXPECT_TRUE(control.waitUntil("!enabled", "coModeSwitch"));
        control.click(fourth);
        EXPECT_TRUE(control.waitUntil("checked", fourth));
        EXPECT_TRUE(control.waitUntil("enabled", "coModeSwitch"));
        control.click(kLcmToggle);
        EXPECT_TRUE(control.waitUntil("checked", kLcmToggle));

        // Applied, the curve optimizer is in force, and so chosen at the next start.
        control.click("discardButton");
        ASSERT_TRUE(control.waitUntil("!checked", kLcmToggle));
        typeAllCoresOffset(control, -5);
        ASSERT_TRUE(applyWorkspace(control));
        expectNoWarnings(control, "choosing the curve optimizer");
        expectCleanEnd(program->close());
    }

    // The locks follow the mode in force from the first page on, before anything is chosen.
    auto program = machine.startToMainFrame("locked-at-start");
    Control& control = program->control();
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    ASSERT_TRUE(control.waitFor("eulaPopup"));
    control.click(json { { "in", "eulaPopup" }, { "text", "Accept" } });
    control.click(kProcessorCard);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
    ASSERT_TRUE(control.waitFor(kLcmToggle));
    EXPECT_EQ(shownCoreToggles(control), 0);
    EXPECT_TRUE(coresHelpNamesTheOptimizer(control));
    EXPECT_FALSE(control.eval("enabled", kLcmToggle).get<bool>());
    EXPECT_EQ(control.eval("strHelpText", kLcmHelp), kLcmLocked);
    expectNoWarnings(control, "the curve optimizer in force");
    expectCleanEnd(program->close());
}

// Manual overclocking in force takes no curve offsets: choosing the curve optimizer ends it at once.
TEST_F(Joints, ChoosingTheCurveOptimizerEndsManualInForce)
{
    Machine machine;
    auto program = machine.startToMainFrame("manual-off");
    Control& control = program->control();
    enterTuning(control, "Advanced", kProcessorCard);
    ASSERT_TRUE(control.waitFor("ocModeSwitch"));
    control.click(json { { "in", "ocModeSwitch" }, { "text", "Manual" } });
    ASSERT_TRUE(applyWorkspace(control));

    control.click(json { { "in", "ocModeSwitch" }, { "text", "Default" } });
    control.calls(true);
    chooseCurveOptimizerMode(control, "All Cores");
    EXPECT_EQ(waitForCalls(control, "DisableOverclocking", 1).size(), 1u) << "Manual stayed in force";
    expectNoWarnings(control, "the curve optimizer over Manual");
    expectCleanEnd(program->close());
}

// ---- Manual mode

// The alerts of the rows the apply question lists.
std::vector<std::string> applyAlerts(Control& control)
{
    std::vector<std::string> alerts;
    const json row { { "name", "changeName" }, { "in", "restartPopup" } };
    json count = row;
    count["op"] = "count";
    const int rows = control.value(count).get<int>();
    for (int i = 0; i < rows; ++i) {
        json one = row;
        one["index"] = i;
        const json alert = control.eval("changeRow.change.strQmlCompAlert", one);
        if (alert.is_string() && !alert.get<std::string>().empty())
            alerts.push_back(alert);
    }
    return alerts;
}

std::vector<std::string> alertsOfTheApplyQuestion(Control& control)
{
    control.click("applyButton");
    if (!control.waitFor("restartPopup"))
        return { "no apply question" };
    const std::vector<std::string> alerts = applyAlerts(control);
    control.click(json { { "in", "restartPopup" }, { "text", "Cancel" } });
    control.waitUntil("!visible", json { { "name", "restartPopup" }, { "any", true } });
    return alerts;
}

TEST_F(Joints, ManualAfterTheFrequencyAndVoltageWereSetAsksForNothingMore)
{
    Machine machine;
    auto program = machine.startToMainFrame("manual");
    Control& control = program->control();
    enterTuning(control, "Basic", kProcessorCard);
    ASSERT_TRUE(control.waitFor("ocModeSwitch"));
    control.click(json { { "in", "ocModeSwitch" }, { "text", "Manual" } });

    // Manual alone: the reminder to set both.
    const std::vector<std::string> untouched = alertsOfTheApplyQuestion(control);
    EXPECT_EQ(json(untouched),
        json({ "Consider setting Core Frequency and Peak Core(s) Voltage before engaging Manual mode" }));

    const json speed { { "name", "allCoresSpeedBox" } };
    ASSERT_TRUE(control.waitUntil("enabled", speed)) << "Manual did not reach the cores";
    const int from = control.eval("value", speed);
    typeInto(control, speed, from - 100);
    const json voltage { { "type", "CustomValueSpinBox" }, { "in", "coreVoltageTuningPanel" } };
    ASSERT_TRUE(control.waitUntil("enabled", voltage));
    typeInto(control, voltage, "1.1");

    const std::vector<std::string> touched = alertsOfTheApplyQuestion(control);
    for (const std::string& alert : touched)
        EXPECT_EQ(alert.find("Consider setting"), std::string::npos) << alert;
    expectNoWarnings(control, "Manual mode");
    expectCleanEnd(program->close());
}

// ---- the update

const std::string kInstallerFolder
    = "/drivers/patch/5e1c7a42-93d0-4b8e-a6f1-2c0d9b37e814/b7f20c19-4e6a-4d15-9c83-71a5e0f2d64b/";

std::string crcText(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char c : bytes) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    std::ostringstream text;
    text << std::hex << (crc ^ 0xFFFFFFFFu);
    return text.str();
}

// A machine whose update check reaches a loopback download server: the route out, the server's address, and
// this version installed.
void reachTheServer(Machine& machine, const tmtest::LoopbackHttpServer& server)
{
    const fs::path routes = machine.dir() / "route";
    std::ofstream(routes) << "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
                          << "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n";
    machine.install().setEnv("TUNEMARK_ROUTE_TABLE", routes.string());
    machine.install().setEnv("TUNEMARK_DOWNLOAD_BASE", server.baseUrl());
    plat::Registry registry;
    const std::string uninstall = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    registry.createKey(uninstall);
    registry.setValue(uninstall + "\\{TM}", "DisplayName", std::string("Valmor Tunemark"));
    registry.setValue(uninstall + "\\{TM}", "DisplayVersion", std::string("1.0.0.0"));
}

TEST_F(Joints, AnUnverifiedLibraryIsReported)
{
    tmtest::LoopbackHttpServer server;
    // The installer support library without its signature: never taken.
    const auto bare
        = plat::sig::signedContent(tmtest::TempInstallation::buildInstallDir() / "libTQInstallUtil.so");
    ASSERT_TRUE(bare.has_value());
    server.serve(kInstallerFolder + "libTQInstallUtil.so", *bare);
    Machine machine;
    reachTheServer(machine, server);
    const std::string installed = tmtest::readFile(machine.dir() / "libTQInstallUtil.so");

    auto program = machine.startToMainFrame("unverified");
    Control& control = program->control();
    ASSERT_TRUE(control.waitFor(json { { "name", "verificationFailedPopup" } }, 60s));
    EXPECT_EQ(control.eval("dialogTitle", "verificationFailedPopup"), "Verification Failed");
    EXPECT_EQ(control.eval("strMainText", "verificationFailedPopup"),
        "We couldn't verify the application binary, so the upgrade cannot proceed.");
    control.grab(screenshotPath("joints-verification-failed"));
    EXPECT_EQ(tmtest::readFile(machine.dir() / "libTQInstallUtil.so"), installed);
    control.click(json { { "in", "verificationFailedPopup" }, { "text", "Ok" } });
    EXPECT_TRUE(
        control.waitUntil("!visible", json { { "name", "verificationFailedPopup" }, { "any", true } }));
    expectNoWarnings(control, "the failed verification");
    expectCleanEnd(program->close());
}

TEST_F(Joints, ALaunchedInstallerEndsTheProgramAlsoUnderAnOpenDialog)
{
    tmtest::LoopbackHttpServer server(std::chrono::seconds(240));
    Machine machine;
    // A newer installer signed by the maker, whose last bytes the server holds back until a dialog is open.
    const fs::path file = machine.dir() / "installer.bin";
    tmtest::writeFile(file, "#!/bin/false\n" + std::string(60000, 'i'));
    const fs::path authority = tmtest::TempInstallation::sourceDir() / "platform/signing/authority";
    ASSERT_TRUE(plat::sig::signFile(file, authority / "maker.pem", authority / "maker.key"));
    const std::string installer = tmtest::readFile(file);
    tmtest::LoopbackHttpServer::Response held;
    held.body = installer;
    held.heldBytes = 10000;
    server.serve("/dl/Valmor Tunemark.exe", held);
    server.serve(kInstallerFolder + "versioninfo.xml",
        "<?xml version=\"1.0\"?>\n<installers>\n\t<product label=\"Valmor Tunemark\">\n"
        "\t\t<processors>ONYX,QUARTZ</processors>\n\t\t<version>2.1.0.5</version>\n"
        "\t\t<location>"
            + server.baseUrl() + "/dl</location>\n\t\t<checksum>" + crcText(installer)
            + "</checksum>\n\t\t<date>12/01/2027</date>\n\t\t<size>1 "
              "MB</size>\n\t</product>\n</installers>\n");
    reachTheServer(machine, server);

    // The usage record tells how the stress run below ended.
    recordUsage();
    auto program = machine.startToMainFrame("update");
    Control& control = program->control();
    ASSERT_TRUE(control.waitUntil("SettingsModel.bLatestInstallerAvailable", nullptr, 60s));
    // A stress run goes on while the update ends the program.
    enterTuning(control, "Basic");
    startSystemRun(control, 600);
    control.click(json { { "in", "windowChrome" }, { "text", "Settings" } });
    control.click(json { { "in", "settingsMenuColumn" }, { "text", "General" } });
    ASSERT_TRUE(control.waitFor(json { { "text", "Update" }, { "type", "StandardButton" } }));
    control.click(json { { "text", "Update" }, { "type", "StandardButton" } });
    // The question is answered once it has opened: a press while it opens may land on nothing.
    ASSERT_TRUE(control.waitUntil("opened && strRequest === 'update'", "settingsPopup"));
    control.click(json { { "in", "settingsPopup" }, { "text", "Proceed" } });
    ASSERT_TRUE(control.waitFor(json { { "text", "Downloading Latest Version" } })) << "no download started";

    // While the installer downloads, a person opens another question; the launch ends the program anyway.
    control.click(json { { "text", "Restore" } });
    ASSERT_TRUE(control.waitUntil("isPopupOpen"));
    control.grab(screenshotPath("joints-update-under-a-dialog"));
    ASSERT_TRUE(plat::toolCalls("shell").empty()) << "the installer started before its download ended";
    server.release();
    const auto end = program->end(120s);
    expectCleanEnd(end);
    if (!end)
        ADD_FAILURE() << "the installer support library's log:\n"
                      << tmtest::readFile(machine.systemRoot() / "Users/tuner/Valmor_TQInstallUtil_Log.txt");
    const auto started = plat::toolCalls("shell");
    ASSERT_FALSE(started.empty()) << "no installer was started";
    EXPECT_EQ(tmtest::readFile(started.back().at(2)), installer);
    // The program stopped its stress run before it ended.
    expectRunStoppedAtTheEnd(machine);
}

// ---- the usage record of a launched tool

TEST_F(Joints, AToolLaunchedLeavesItsUsageRecord)
{
    Machine machine;
    recordUsage();
    auto program = machine.startToMainFrame("launch");
    Control& control = program->control();
    control.click(json { { "in", "windowChrome" }, { "text", "Launch..." } });
    control.click(json { { "text", "Valmor Bug Report Tool" } });
    EXPECT_TRUE(tmtest::eventually([] { return !plat::toolCalls("ValmorBugReportTool").empty(); }))
        << "the tool did not start";
    expectNoWarnings(control, "launching a tool");
    expectCleanEnd(program->close());

    const json usage = json::parse(tmtest::readFile(machine.dir() / "Tunemark.json"));
    EXPECT_NE(usage.dump().find("Launch Bug Report Tool"), std::string::npos) << usage.dump(2);
}

// ---- suspend and resume

TEST_F(Joints, AnOnTheFlyMemoryProfileIsActivatedAgainAfterAResume)
{
    Machine machine;
    {
        // The on-the-fly mode comes into force with a restart.
        auto program = machine.startToMainFrame("before");
        Control& control = program->control();
        enterTuning(control, "Advanced", kMemoryCard);
        ASSERT_TRUE(control.waitFor("xprfModeSwitch"));
        control.click(json { { "in", "xprfModeSwitch" }, { "text", "OTF" } });
        if (control.waitFor(json { { "text", "Change Xprf Mode" } }, 5s))
            control.click(json { { "text", "Change Xprf Mode" } });
        applyWithRestart(control, "joints-otf-apply");
        if (HasFatalFailure())
            return;
        if (program->running())
            program->signal(SIGTERM);
        program->end();
    }

    auto program = machine.startAfterRestart("sleep");
    Control& control = program->control();
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    control.click(kMemoryCard);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
    // The rest of the change, re-applied after the restart, activated the profile.
    ASSERT_TRUE(control.waitFor(json { { "in", "xprfTuningPanel" }, { "text", "Deactivate OTF" } }));

    const auto profileActive = [&control] {
        const std::map<std::string, double> registers = control.registers();
        const auto active = registers.find("xprf.active");
        return active != registers.end() && active->second != 0;
    };
    ASSERT_TRUE(profileActive());

    // The suspend keeps what is to come back, and the PC's sleep loses what it was given on the fly; the
    // resume brings it back, the profile activated again.
    control.calls(true);
    ASSERT_EQ(power(machine, "suspend"), 0);
    const std::optional<json> kept = machine.stateFile("SleepResume.txt");
    ASSERT_TRUE(kept.has_value()) << "nothing was kept for the resume";
    EXPECT_NE(kept->dump().find("8010"), std::string::npos) << kept->dump(1);
    EXPECT_FALSE(profileActive()) << "the sleep kept the profile active";
    for (const json& call : control.calls(true))
        EXPECT_NE(call["name"], "ActivateXPRFProfile") << "activated before the resume";
    control.grab(screenshotPath("joints-suspended"));

    ASSERT_EQ(power(machine, "resume"), 0);
    const std::vector<json> resumed = waitForCalls(control, "ActivateXPRFProfile", 1);
    ASSERT_EQ(resumed.size(), 1u) << "the profile was not activated again";
    EXPECT_EQ(resumed[0]["status"], 0);
    EXPECT_TRUE(profileActive()) << "the resume did not bring the profile back";
    EXPECT_TRUE(control.waitFor(json { { "in", "xprfTuningPanel" }, { "text", "Deactivate OTF" } }));
    expectNoWarnings(control, "suspend and resume");
    expectCleanEnd(program->close());
}

} // namespace
