// A person's first start on a new PC: the window opens on the Dashboard, the processor's gauges move tick
// by tick, each keeping its decimals, and the update interval chosen in Settings > Preferences is kept and
// in force after a restart of the program.
#include "Scenario.h"

#include <algorithm>
#include <thread>

using namespace e2e;

namespace {

const json kUpdateInterval { { "type", "CustomSpinBox" }, { "text", "Update Interval" } };
const char* const kShownGauges = "var shown = []; for (var i = 0; i < gaugeRepeater.count; ++i) "
                                 "shown.push(gaugeRepeater.itemAt(i).strValueText); shown";

// The times between the changes of the shown gauge values, over `gaps` + 1 changes, in seconds. The
// simulated load moves every gauge at every read, so each change is one tick. `seen` (when given) gets the
// texts shown before the first change and after each.
std::vector<double> tickGaps(Control& control, int gaps, std::vector<json>* seen = nullptr)
{
    std::vector<double> changes;
    json shown = control.eval(kShownGauges, "liveStatusMetricsPanel");
    if (seen)
        seen->push_back(shown);
    const auto start = std::chrono::steady_clock::now();
    const auto bound = std::chrono::seconds(3 * (gaps + 1) * 2 + 5);
    while (int(changes.size()) < gaps + 1 && std::chrono::steady_clock::now() - start < bound) {
        std::this_thread::sleep_for(20ms);
        const json now = control.eval(kShownGauges, "liveStatusMetricsPanel");
        if (now == shown)
            continue;
        shown = now;
        if (seen)
            seen->push_back(shown);
        changes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::vector<double> result;
    for (std::size_t i = 1; i < changes.size(); ++i)
        result.push_back(changes[i] - changes[i - 1]);
    return result;
}

std::string listed(const std::vector<double>& values)
{
    std::string text;
    for (double value : values)
        text += std::to_string(value) + " ";
    return text;
}

// The places after the decimal point of a shown value ("N/A": none).
std::size_t placesIn(const std::string& text)
{
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : text.size() - point - 1;
}

// Over five ticks each gauge keeps the decimals it showed first, so its text never changes width with the
// reading, and the gauges of fractional quantities (powers, voltages) show theirs.
void expectFixedDecimals(Control& control)
{
    std::vector<json> seen;
    tickGaps(control, 4, &seen);
    ASSERT_EQ(seen.size(), 6u) << "the gauges moved fewer than five times";
    const json& first = seen.front();
    std::size_t withDecimals = 0;
    for (const json& value : first)
        withDecimals += placesIn(value.get<std::string>()) > 0 ? 1 : 0;
    EXPECT_GE(withDecimals, 2u) << first.dump();
    for (std::size_t tick = 1; tick < seen.size(); ++tick) {
        ASSERT_EQ(seen[tick].size(), first.size());
        for (std::size_t gauge = 0; gauge < first.size(); ++gauge)
            EXPECT_EQ(placesIn(seen[tick][gauge].get<std::string>()), placesIn(first[gauge].get<std::string>()))
                << "gauge " << gauge << " at tick " << tick << ": " << seen[tick].dump() << " after "
                << first.dump();
    }
}

// The middle gap within 35 % of the interval: a busy machine delays the drawing of a tick, or the look at
// it, now and then by most of a tick, which lengthens one gap and shortens the next; most gaps stay close.
void expectTicksEvery(Control& control, double seconds)
{
    std::vector<double> gaps = tickGaps(control, 5);
    ASSERT_EQ(gaps.size(), 5u) << "the gauges moved fewer than six times: " << listed(gaps);
    std::sort(gaps.begin(), gaps.end());
    EXPECT_NEAR(gaps[2], seconds, 0.35 * seconds) << listed(gaps);
}

void showProcessorDashboard(Control& control)
{
    control.click(json { { "in", "windowChrome" }, { "text", "Dashboard" } });
    control.click(kProcessorCard);
    ASSERT_TRUE(control.waitFor("liveStatusMetricsPanel"));
    ASSERT_TRUE(control.waitUntil("gaugeRepeater.count > 0", "liveStatusMetricsPanel"));
}

void openPreferences(Control& control)
{
    control.click(json { { "in", "windowChrome" }, { "text", "Settings" } });
    control.click(json { { "in", "settingsMenuColumn" }, { "text", "Preferences" } });
    ASSERT_TRUE(control.waitFor(kUpdateInterval));
}

class FirstStart : public Scenario { };

TEST_F(FirstStart, GaugesMoveAndTheUpdateIntervalOutlivesARestart)
{
    Machine machine;
    {
        auto program = machine.startToMainFrame("first");
        Control& control = program->control();
        // Nothing to accept on a plain start: the window goes straight to the Dashboard of the System card.
        EXPECT_EQ(control.eval("CommonModel.iSelectedPage"), 1);
        EXPECT_TRUE(control.shown(json { { "in", "windowChrome" }, { "text", "Tuning" } }));

        showProcessorDashboard(control);
        const json first = control.eval(kShownGauges, "liveStatusMetricsPanel");
        EXPECT_GE(first.size(), 10u);
        for (const json& value : first)
            EXPECT_NE(value, "N/A") << "a gauge has no live value: " << first.dump();
        expectTicksEvery(control, 1.0);
        expectFixedDecimals(control);
        control.grab(screenshotPath("first-start-dashboard"));

        openPreferences(control);
        EXPECT_EQ(control.eval("value", kUpdateInterval), 1);
        typeInto(control, kUpdateInterval, 2);
        EXPECT_EQ(control.eval("value", kUpdateInterval), 2);
        control.click("settingsApplyButton");
        ASSERT_TRUE(control.waitUntil("!SettingsModel.bApplyRequired"));
        control.grab(screenshotPath("first-start-preferences"));

        showProcessorDashboard(control);
        expectTicksEvery(control, 2.0);
        expectNoWarnings(control, "first start");
        expectCleanEnd(program->close());
    }

    auto again = machine.startToMainFrame("again");
    Control& control = again->control();
    openPreferences(control);
    EXPECT_EQ(control.eval("value", kUpdateInterval), 2);
    showProcessorDashboard(control);
    expectTicksEvery(control, 2.0);
    expectNoWarnings(control, "second start");
    expectCleanEnd(again->close());
}

} // namespace
