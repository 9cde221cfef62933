// What a stress run does to the processor, as a person sees it on the System Dashboard: idle before the run
// (cool, little power), temperature and package power up during a 20 s System run, down again 10 s after
// it; and with a lower PPT applied, the power under load stays at or below that PPT. Every gauge reads
// inside its range all along.
#include "Scenario.h"

#include <algorithm>
#include <thread>

using namespace e2e;

namespace {

// Every gauge of the System Dashboard by its name: value, limit, range.
const char* const kGauges
    = "(function() { var all = {}; for (var i = 0; i < count; ++i) { var n = itemAt(i).node; "
      "if (n) all[n.strLiveStatusCompName] = { value: n.dLiveStatusCompCurrentVal, "
      "limit: n.iLiveStatusCompCurrentLimitVal, min: n.dLiveStatusCompMinimumVal, "
      "max: n.dLiveStatusCompMaximumVal }; } return all; })()";

struct Reading {
    double temperature = 0; // °C
    double package = 0; // W: the cores' rail and the SOC rail
    double pptShare = 0; // % of the PPT limit
    double pptLimit = 0; // W
};

Reading read(Control& control)
{
    const json gauges = control.eval(kGauges, "systemGaugeRepeater");
    for (const auto& [name, gauge] : gauges.items()) {
        // The peak clock's node holds no value of its own: the page shows the core view's.
        if (name == "Peak Clock Speed")
            continue;
        const double value = gauge["value"];
        EXPECT_GE(value, gauge["min"].get<double>()) << name << " below its range: " << gauge.dump();
        EXPECT_LE(value, gauge["max"].get<double>()) << name << " above its range: " << gauge.dump();
    }
    Reading reading;
    reading.temperature = gauges.at("CPU Temperature").at("value");
    reading.package = gauges.at("CPU Power").at("value").get<double>()
        + gauges.at("SOC Telemetry Power").at("value").get<double>();
    reading.pptShare = gauges.at("PPT").at("value");
    reading.pptLimit = gauges.at("PPT").at("limit");
    return reading;
}

std::string describe(const Reading& r)
{
    return std::to_string(r.temperature) + " °C, " + std::to_string(r.package) + " W, "
        + std::to_string(r.pptShare) + " % of " + std::to_string(r.pptLimit) + " W";
}

// Saves the window as `shot`, grown for the moment to the page's whole height (as the README's pictures
// are).
void grabWholePage(Control& control, const std::string& shot)
{
    const int height = control.value({ { "op", "window" } })["height"].get<int>();
    // The pointer off every control, so no tooltip covers the page.
    control.move(2, height - 2);
    const double hidden = control.shown("pageScroller")
        ? std::max(0.0, control.eval("contentHeight - height", "pageScroller").get<double>())
        : 0.0;
    if (hidden > 0) {
        control.eval("height = " + std::to_string(height + int(hidden)));
        control.waitUntil("contentHeight <= height + 1", "pageScroller", 5s);
    }
    control.grab(screenshotPath(shot));
    if (hidden > 0)
        control.eval("height = " + std::to_string(height));
}

// Waits until the program has read the hardware's live data `ticks` more times: a tick of the program's
// update interval is one read. Bounded generously, as a busy machine stretches the ticks.
bool waitTicks(Control& control, int ticks)
{
    control.calls(true);
    return tmtest::eventually(
        [&] {
            int reads = 0;
            for (const json& call : control.calls())
                reads += call.at("name") == "UpdateAllCPUData" ? 1 : 0;
            return reads >= ticks;
        },
        std::chrono::seconds(10 * ticks + 30));
}

void showSystemDashboard(Control& control)
{
    control.click(json { { "in", "windowChrome" }, { "text", "Dashboard" } });
    control.click(kSystemCard);
    ASSERT_TRUE(control.waitFor("systemGaugeRepeater"));
    ASSERT_TRUE(control.waitUntil("count > 0", "systemGaugeRepeater"));
}

// Starts a System run of `seconds` from the System card on the Tuning page, as a person does, and comes back
// to the System Dashboard, which shows the run's state.
void startSystemRunFromDashboard(Control& control, int seconds)
{
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    control.click(kSystemCard);
    startSystemRun(control, seconds);
    showSystemDashboard(control);
}

// Reads the gauges until the run's result shows, and keeps the highest of each; the Dashboard is saved as
// `shot` at the hottest reading.
Reading peakOfRun(Control& control, int seconds, const std::string& shot)
{
    Reading peak;
    int readings = 0;
    double shotAt = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds + 60);
    while (!control.shown("stressTestPopup") && std::chrono::steady_clock::now() < end) {
        const Reading now = read(control);
        ++readings;
        // A picture at the hottest reading, taken again only once it is a few degrees hotter: a busy
        // machine takes a while over each.
        if (now.pptShare >= 80 && now.temperature >= shotAt + 3) {
            grabWholePage(control, shot);
            shotAt = now.temperature;
        }
        peak.temperature = std::max(peak.temperature, now.temperature);
        peak.package = std::max(peak.package, now.package);
        peak.pptShare = std::max(peak.pptShare, now.pptShare);
        peak.pptLimit = now.pptLimit;
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_GE(readings, 2) << "the gauges were hardly read during the run";
    return peak;
}

// Closes the passed run's result, which leaves the program on the Tuning page, and goes back to the System
// Dashboard.
void closeResult(Control& control)
{
    ASSERT_TRUE(control.waitFor("stressTestPopup"));
    EXPECT_EQ(control.eval("text", "stressSubHeader"), "Stress Test Passed");
    ASSERT_TRUE(control.waitUntil("opened", "stressTestPopup"));
    control.click(json { { "in", "stressTestPopup" }, { "text", "Ok" } });
    EXPECT_TRUE(control.waitUntil("!visible", json { { "name", "stressTestPanel" }, { "any", true } }));
    showSystemDashboard(control);
}

// The processor's Workspace in the Advanced view: Valmor Spec (which takes the PPTs up to the maker's rated
// value) with this PPT, applied.
void applySpecPpt(Control& control, int watts)
{
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    control.click(kProcessorCard);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
    ASSERT_TRUE(control.waitFor("ocModeSwitch"));
    control.click(json { { "in", "ocModeSwitch" }, { "text", "Valmor Spec" } });
    const json ppt = shownModeSpinBox(control, "PPT");
    ASSERT_FALSE(ppt.is_null()) << "Valmor Spec shows no PPT";
    typeInto(control, ppt, watts);
    ASSERT_EQ(control.eval("value", ppt), watts);
    control.click("applyButton");
    ASSERT_TRUE(control.waitFor("restartPopup"));
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });
    ASSERT_TRUE(control.waitUntil("text === 'Last applied Tuning: Workspace'", "statusText"));
}

class DashboardUnderLoad : public Scenario { };

TEST_F(DashboardUnderLoad, ASystemRunShowsOnTheGaugesAndALowerPptHoldsThePower)
{
    Machine machine;
    auto program = machine.startToMainFrame("dashboard-load");
    Control& control = program->control();
    ASSERT_NO_FATAL_FAILURE(showSystemDashboard(control));

    // Before: an idle desktop.
    ASSERT_TRUE(waitTicks(control, 3));
    const Reading idle = read(control);
    EXPECT_GE(idle.temperature, 35) << describe(idle);
    EXPECT_LE(idle.temperature, 55) << describe(idle);
    EXPECT_LT(idle.pptShare, 40) << describe(idle);
    grabWholePage(control, "system-dashboard-idle");

    // During a 20 s System run: temperature and power climb towards the limits, within their gauges.
    ASSERT_NO_FATAL_FAILURE(enterTuning(control, "Advanced"));
    ASSERT_NO_FATAL_FAILURE(startSystemRunFromDashboard(control, 20));
    const Reading loaded = peakOfRun(control, 20, "system-dashboard-under-load");
    EXPECT_GE(loaded.temperature, idle.temperature + 20) << describe(idle) << " / " << describe(loaded);
    EXPECT_GE(loaded.package, 3 * idle.package) << describe(idle) << " / " << describe(loaded);
    EXPECT_GE(loaded.pptShare, 80) << describe(loaded);
    EXPECT_LE(loaded.package, loaded.pptLimit + 0.01) << describe(loaded);
    ASSERT_NO_FATAL_FAILURE(closeResult(control));

    // 10 s after it (ten ticks of the one-second interval): back down.
    ASSERT_TRUE(waitTicks(control, 10));
    const Reading after = read(control);
    EXPECT_LE(after.temperature, loaded.temperature - 20) << describe(loaded) << " / " << describe(after);
    EXPECT_LE(after.package, loaded.package / 2) << describe(loaded) << " / " << describe(after);
    grabWholePage(control, "system-dashboard-after-load");

    // With a lower PPT the same run draws at most that much, and runs cooler.
    const int lowerPpt = 120;
    ASSERT_NO_FATAL_FAILURE(applySpecPpt(control, lowerPpt));
    ASSERT_NO_FATAL_FAILURE(startSystemRunFromDashboard(control, 20));
    const Reading limited = peakOfRun(control, 20, "system-dashboard-under-load-120w");
    EXPECT_EQ(limited.pptLimit, lowerPpt) << describe(limited);
    EXPECT_LE(limited.pptShare, 100) << describe(limited);
    EXPECT_LE(limited.package, lowerPpt + 0.01) << describe(limited);
    EXPECT_GE(limited.pptShare, 80) << "the run reaches the lower limit: " << describe(limited);
    EXPECT_LT(limited.temperature, loaded.temperature - 5) << describe(loaded) << " / " << describe(limited);
    ASSERT_NO_FATAL_FAILURE(closeResult(control));

    expectNoWarnings(control, "dashboard under load");
    expectCleanEnd(program->close());
}

} // namespace
