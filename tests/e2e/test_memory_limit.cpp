// A memory voltage's limit as a person meets it on the RAM Workspace (Advanced view): the VDD 11 S3 box
// offers 0.9 V to 1.5 V from a list of allowed values, and while the processor's LN2 mode is off its
// tooltip names the LN2 limit of 1.3 V. Typing 1.5 leaves 1.3 with the limit's tooltip, the arrows stop at
// 1.3 and draw up grey there, and the memory setting holds what the box shows. With LN2 mode on there is
// no such limit and 1.5 is taken. A profile that holds 1.5 V is held to the same limit by its import and its
// apply.
#include "ProfileFiles.h"
#include "Scenario.h"

#include "platform/SimulatedPc.h"

#include <csignal>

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

// A memory profile that holds VDD 11 S3 at 1.5 V, the top of its range, on a PC whose LN2 mode is off and
// limits it to 1.3 V: the import dialog says the value will be adjusted to the limit, the apply tree shows
// the limit and the apply writes it, never more. With the LN2 mode on, 1.5 V is taken and written as it is.
class ImportedLn2Limit : public Scenario, public ::testing::WithParamInterface<bool> { };

TEST_P(ImportedLn2Limit, AMemoryVoltageFromAProfileIsHeldToTheLimitItsBoxShows)
{
    const bool ln2Mode = GetParam();
    Machine machine("default.json", json { { "processor", { { "ln2Mode", ln2Mode } } } });
    const std::string shot = ln2Mode ? "ln2-on" : "ln2-off";
    auto program = machine.startToMainFrame(shot);
    Control& control = program->control();
    enterTuning(control, "Advanced", kMemoryCard);
    const std::optional<json> base = saveBase(machine, control);
    ASSERT_TRUE(base.has_value());

    // The saved memory section with VDD 11 S3 set by hand to 1.5 V.
    json sections = json::array();
    bool found = false;
    for (json section : base->at("ProfileData")) {
        if (!section.contains("8000"))
            continue;
        json& group = section["8000"].begin().value();
        for (json& element : group) {
            if (element.is_array() && element.size() >= 4 && element[0] == kVdd11S3) {
                element[2] = 1.5;
                found = true;
            } else if (element.is_object() && element.contains("1024")) {
                element["1024"].push_back(kVdd11S3);
            }
        }
        sections.push_back(section);
    }
    ASSERT_TRUE(found) << base->dump();
    const std::vector<TreeRow> shown
        = importFile(control, writeProfile(machine, "Vdd", *base, sections), "Vdd", shot + "-import");
    ASSERT_FALSE(HasFailure());
    const TreeRow* row = rowNamed(shown, "VDD 11 S3");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->supported);
    EXPECT_EQ(
        row->alert, ln2Mode ? "" : "Imported Value : 1.5 will be adjusted to Maximum Allowed limit : 1.3");

    // The profile's page shows in its box what the import took, and the person applies it as it stands: the
    // memory's change lists every setting, VDD 11 S3 among them.
    EXPECT_TRUE(control.waitFor("memoryTuningPage"));
    EXPECT_EQ(
        control.eval("value", json { { "name", "settingValueBox" }, { "text", "VDD 11 S3" } }).get<double>(),
        ln2Mode ? 1.5 : 1.3);
    control.calls(true);
    control.click("applyButton");
    ASSERT_TRUE(control.waitFor("restartPopup"));
    const std::vector<TreeRow> tree = applyTree(control);
    control.grab(screenshotPath(shot + "-apply"));
    const TreeRow* applied = rowNamed(tree, "VDD 11 S3");
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->selected, ln2Mode ? "1.5" : "1.3");
    const int restartsBefore = plat::restartCount();
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes & Restart" } });
    EXPECT_TRUE(tmtest::eventually([&] { return plat::restartCount() == restartsBefore + 1; }))
        << "no restart was asked for";
    const std::vector<std::string> writes = writesOf(control.calls(true), "Set");
    EXPECT_EQ(argumentsOf(writes, "SetMemVDD11S3"),
        (std::vector<std::vector<long long>> { { ln2Mode ? 1500 : 1300 } }))
        << ::testing::PrintToString(writes);
    expectNoWarnings(control, "importing and applying a memory voltage at the top of its range");
    // The restart ends the program, as the system's shutdown would.
    if (program->running())
        program->signal(SIGTERM);
    program->end();
}

INSTANTIATE_TEST_SUITE_P(Ln2Mode, ImportedLn2Limit, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

} // namespace
