// A memory voltage's limit as a person meets it on the RAM Workspace (Advanced view): the VDD 11 S3 box
// offers 0.9 V to 1.5 V from a list of allowed values, and while the processor's LN2 mode is off its
// tooltip names the LN2 limit of 1.3 V. Typing 1.5 leaves 1.3 with the limit's tooltip, the arrows stop at
// 1.3 and draw up grey there, and the memory setting holds what the box shows. With LN2 mode on there is
// no such limit and 1.5 is taken.
#include "Scenario.h"

using namespace e2e;

namespace {

constexpr int kVdd11S3 = 8023;

class MemoryLimit : public Scenario { };

// Opens the RAM Workspace in the Advanced view and returns the VDD 11 S3 box, switched from Auto to Manual
// so that it takes input; null (with the failure told) when it does not.
json vddBox(Control& control, json& setting)
{
    enterTuning(control, "Advanced", kMemoryCard);
    if (!control.waitFor("memoryTuningPage")) {
        ADD_FAILURE() << "no RAM Workspace";
        return nullptr;
    }
    setting = objectWhere(control, "memorySetting", "iConfigID", kVdd11S3);
    if (setting.is_null()) {
        ADD_FAILURE() << "no VDD 11 S3 on the RAM Workspace";
        return nullptr;
    }
    const json box { { "name", "settingValueBox" }, { "in", setting } };
    if (control.eval("bIsSwitchStateAvailable && !bSwitchState", box).get<bool>())
        control.click(json { { "type", "CustomToggle" }, { "in", box } });
    if (!control.waitUntil("bInputActive", box)) {
        ADD_FAILURE() << "the VDD 11 S3 box takes no input";
        return nullptr;
    }
    return box;
}

TEST_F(MemoryLimit, TheLn2LimitHoldsForTypingAndArrowsWhileLn2ModeIsOff)
{
    Machine machine;
    auto program = machine.startToMainFrame("ln2-off");
    Control& control = program->control();
    json setting;
    const json box = vddBox(control, setting);
    ASSERT_FALSE(box.is_null());
    ASSERT_EQ(control.eval("[from, to]", box), json::array({ 0.9, 1.5 }));
    EXPECT_EQ(control.eval("toolTipText.split('\\n')[0]", box), "LN2 Limit: 1.3");

    typeInto(control, box, "1.5");
    EXPECT_EQ(control.eval("value", box), 1.3);
    EXPECT_EQ(control.eval("textField.text", box), "1.300");
    std::string last;
    EXPECT_TRUE(control.waitUntil("highLimitToolTip.opened", box, tmtest::kEventBound, &last)) << last;
    EXPECT_EQ(control.eval("highLimitToolTip.text", box), "Cannot set value beyond LN2 limit: 1.3");
    EXPECT_EQ(control.eval("Number(setting.varTuningVal)", setting), 1.3);
    control.grab(screenshotPath("memory-limit-typed-above"));

    // Up from just below the limit reaches it, and no further; the up arrow is grey there.
    typeInto(control, box, "1.295");
    ASSERT_EQ(control.eval("value", box), 1.295);
    const json up { { "name", "upArrow" }, { "in", box } };
    EXPECT_TRUE(control.eval("bCanStepUp", box).get<bool>());
    control.click(up);
    EXPECT_EQ(control.eval("value", box), 1.3);
    EXPECT_FALSE(control.eval("bCanStepUp", box).get<bool>()) << "the up arrow is drawn as if it could step";
    control.click(up);
    control.click(up);
    EXPECT_EQ(control.eval("value", box), 1.3);
    EXPECT_EQ(control.eval("textField.text", box), "1.300");
    EXPECT_TRUE(control.waitUntil("highLimitToolTip.opened", box));
    EXPECT_EQ(control.eval("Number(setting.varTuningVal)", setting), 1.3);
    control.grab(screenshotPath("memory-limit-stepped-up"));

    // Down from the limit as before.
    control.click(json { { "name", "downArrow" }, { "in", box } });
    EXPECT_EQ(control.eval("value", box), 1.295);

    expectNoWarnings(control, "holding VDD 11 S3 at its LN2 limit");
    expectCleanEnd(program->close());
}

TEST_F(MemoryLimit, WithLn2ModeOnTheWholeRangeIsTaken)
{
    Machine machine("default.json", json { { "processor", { { "ln2Mode", true } } } });
    auto program = machine.startToMainFrame("ln2-on");
    Control& control = program->control();
    json setting;
    const json box = vddBox(control, setting);
    ASSERT_FALSE(box.is_null());
    EXPECT_EQ(control.eval("toolTipText.indexOf('LN2 Limit')", box), -1);

    typeInto(control, box, "1.5");
    EXPECT_EQ(control.eval("value", box), 1.5);
    EXPECT_EQ(control.eval("textField.text", box), "1.500");
    EXPECT_FALSE(control.eval("highLimitToolTip.visible", box).get<bool>());
    EXPECT_EQ(control.eval("Number(setting.varTuningVal)", setting), 1.5);
    control.grab(screenshotPath("memory-limit-ln2-on"));

    expectNoWarnings(control, "VDD 11 S3 with LN2 mode on");
    expectCleanEnd(program->close());
}

} // namespace
