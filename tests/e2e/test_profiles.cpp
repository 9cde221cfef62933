// Profiles as a person keeps them: the Workspace saved as "Daily", a value changed and saved as "Bench";
// after a restart of the program both are listed on the Profile view and kept beside the program.
#include "Scenario.h"

#include <algorithm>

using namespace e2e;

namespace {

// Saves the Workspace as a new profile of that name through the Save As dialog.
void saveAs(Control& control, const std::string& name)
{
    control.click("saveAsButton");
    ASSERT_TRUE(control.waitFor("saveAsDialog"));
    control.click(json { { "name", "profileNameField" }, { "in", "saveAsDialog" } });
    control.key("Ctrl+A");
    control.type(name);
    control.click(json { { "in", "saveAsDialog" }, { "text", "Create" } });
    ASSERT_TRUE(control.waitUntil("!visible", json { { "name", "saveAsDialog" }, { "any", true } }));
}

// The names the Profile view lists, in name order.
std::vector<std::string> listedProfiles(Control& control)
{
    std::vector<std::string> names
        = control.eval("CommonModel.listProfileModel.map(profile => profile.strProfileName)");
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> kSaved { "Bench", "Daily" };

class Profiles : public Scenario { };

TEST_F(Profiles, TwoSavedProfilesAreListedAfterARestart)
{
    Machine machine;
    {
        auto program = machine.startToMainFrame("save");
        Control& control = program->control();
        enterTuning(control, "Advanced", kProcessorCard);
        saveAs(control, "Daily");
        const json box { { "name", "maxTemperatureBox" } };
        typeInto(control, box, 90);
        ASSERT_EQ(control.eval("value", box), 90);
        saveAs(control, "Bench");
        EXPECT_EQ(listedProfiles(control), kSaved);
        control.grab(screenshotPath("profiles-saved"));
        expectNoWarnings(control, "saving profiles");
        expectCleanEnd(program->close());
    }
    EXPECT_TRUE(std::filesystem::exists(machine.dir() / "Profiles"));

    auto again = machine.startToMainFrame("again");
    Control& control = again->control();
    std::vector<std::string> listed;
    EXPECT_TRUE(tmtest::eventually([&] {
        listed = listedProfiles(control);
        return listed == kSaved;
    })) << ::testing::PrintToString(listed);
    expectNoWarnings(control, "after the restart");
    expectCleanEnd(again->close());
}

} // namespace
