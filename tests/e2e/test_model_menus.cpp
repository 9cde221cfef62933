// Menus built from a model read in their model's order however the page holding them came to be built: after
// a RAM stress run started from the RAM Workspace's menu, the processor Dashboard (built in the background
// meanwhile) has a Gauges menu that lists "Select All", "Deselect All" and then the gauges in the order the
// panel shows them, and each entry picks its own gauge.
#include "Scenario.h"

using namespace e2e;

namespace {

// The captions of an open or closed menu's entries, top to bottom, as the menu holds them.
const char* const kMenuTexts = "(function() { var texts = []; for (var i = 0; i < menu.count; ++i) "
                               "texts.push(menu.itemAt(i).text); return texts })()";
// The gauges of the processor's Gauges panel, in the order the panel lays them out.
const char* const kGaugeNames
    = "(function() { var names = []; for (var i = 0; i < gaugeRepeater.count; ++i) "
      "names.push(gaugeRepeater.itemAt(i).node.strLiveStatusCompName); return names })()";

const json kGaugesPanel { { "name", "liveStatusMetricsPanel" } };
const json kStressDuration { { "type", "CustomSpinBox" }, { "text", "Stress Test Duration" } };
const json kGaugesMenuButton { { "type", "CustomMenuControl" }, { "in", kGaugesPanel } };

std::string listed(const json& texts)
{
    std::string out;
    for (const json& text : texts)
        out += (out.empty() ? "" : ", ") + text.get<std::string>();
    return out;
}

class ModelMenus : public Scenario { };

TEST_F(ModelMenus, TheGaugesMenuFollowsTheGaugesAfterARamStressRun)
{
    Machine machine;
    auto program = machine.startToMainFrame("model-menus");
    Control& control = program->control();
    enterTuning(control, "Basic");

    // The RAM Workspace's own Stress Test runs as long as the Preferences say: the shortest they offer.
    control.click(json { { "in", "windowChrome" }, { "text", "Settings" } });
    control.click(json { { "in", "settingsMenuColumn" }, { "text", "Preferences" } });
    ASSERT_TRUE(control.waitFor(kStressDuration));
    const int shortest = control.eval("from", kStressDuration);
    typeInto(control, kStressDuration, shortest);
    ASSERT_EQ(control.eval("value", kStressDuration), shortest);
    control.click("settingsApplyButton");
    ASSERT_TRUE(control.waitUntil("!SettingsModel.bApplyRequired"));

    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    control.click(kMemoryCard);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
    ASSERT_TRUE(control.waitFor("memoryMoreOptions"));
    control.click("memoryMoreOptions");
    ASSERT_TRUE(control.waitUntil("menu.opened", "memoryMoreOptions"));
    control.click(json { { "type", "CustomMenuItem" }, { "text", "Stress Test" } });
    ASSERT_TRUE(control.waitFor("stressTestPanel"));
    ASSERT_TRUE(control.waitFor("stressTestPopup", std::chrono::seconds(shortest + 60)));
    EXPECT_EQ(control.eval("text", "stressSubHeader"), "Stress Test Passed");
    ASSERT_TRUE(control.waitUntil("opened", "stressTestPopup"));
    control.click(json { { "in", "stressTestPopup" }, { "text", "Ok" } });
    ASSERT_TRUE(control.waitUntil("!visible", json { { "name", "stressTestPanel" }, { "any", true } }));

    showProcessorCard(control, "Dashboard");
    ASSERT_TRUE(control.waitFor(kGaugesPanel));
    ASSERT_TRUE(control.waitUntil("gaugeRepeater.count > 0", kGaugesPanel));
    const json gauges = control.eval(kGaugeNames, kGaugesPanel);
    json expected = json::array({ "Select All", "Deselect All" });
    for (const json& name : gauges)
        expected.push_back(name);

    control.click(kGaugesMenuButton);
    ASSERT_TRUE(control.waitUntil("menu.opened", kGaugesMenuButton));
    const json shown = control.eval(kMenuTexts, kGaugesMenuButton);
    EXPECT_EQ(shown, expected) << "menu: " << listed(shown) << "\ngauges: " << listed(gauges);
    control.grab(screenshotPath("gauges-menu-after-ram-stress"));

    // The entry a person picks by its caption is that gauge's: its box clears, and the gauge goes.
    control.click(json { { "type", "CustomMenuItem" }, { "text", "CPU Power" } });
    const std::string cpuPower = "(function() { for (var i = 0; i < gaugeRepeater.count; ++i) { var g = "
                                 "gaugeRepeater.itemAt(i); if (g.node.strLiveStatusCompName === 'CPU Power') "
                                 "return g.visible } })()";
    EXPECT_TRUE(control.waitUntil("!" + cpuPower, kGaugesPanel));
    EXPECT_EQ(control.eval("(function() { for (var i = 0; i < menu.count; ++i) if (menu.itemAt(i).text === "
                           "'CPU Power') return menu.itemAt(i).strLeftIcon })()",
                  kGaugesMenuButton),
        "qrc:/Img/checkbox-off.png");
    EXPECT_EQ(control.eval(kGaugeNames, kGaugesPanel), gauges);

    expectNoWarnings(control, "gauges menu");
    expectCleanEnd(program->close());
}

} // namespace
