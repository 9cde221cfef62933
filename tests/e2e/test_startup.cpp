// Starting the program when something stands in its way: a second start while it runs, and the machines
// it refuses, each with its error page and a clean end on "Exit".
#include "Scenario.h"

#include <filesystem>

using namespace e2e;

namespace {

class Startup : public Scenario { };

// A second start brings the running window back into view and ends with 0 without a window of its own; the
// first runs on and still ends cleanly from its close button. (With no window manager on the test's display
// there is no taskbar to minimise into: the first window is hidden instead, the harder case.)
TEST_F(Startup, ASecondStartHandsOverToTheFirstAndEnds)
{
    Machine machine;
    auto first = machine.startToMainFrame("first");
    Control& control = first->control();
    control.eval("hide()");
    ASSERT_TRUE(control.waitUntil("!visible"));

    auto second = machine.start("second", false);
    expectCleanEnd(second->end(20s));

    EXPECT_TRUE(control.waitUntil("visible"));
    expectNoWarnings(control, "after the hand-over");
    expectCleanEnd(first->close());
}

struct RefusedMachine {
    const char* name;
    const char* shipped;
    const char* patch;
    bool withoutHardwareLibrary;
    int code;
    const char* text;
};

class RefusedStart : public Startup, public ::testing::WithParamInterface<RefusedMachine> { };

// The error page names the code and the reason, offers nothing but "Exit", and Exit ends the program with 0.
TEST_P(RefusedStart, ShowsTheErrorPageAndExitEndsTheProgram)
{
    const RefusedMachine& c = GetParam();
    Machine machine(c.shipped, json::parse(c.patch));
    if (c.withoutHardwareLibrary)
        std::filesystem::remove(machine.dir() / "bin" / "libHwplat.so");
    auto program = machine.start(c.name);
    Control& control = program->control();
    ASSERT_TRUE(control.waitFor("warningPopup"));
    EXPECT_EQ(control.eval("warningPopup.iErrorCode"), c.code);
    EXPECT_EQ(control.eval("warningPopup.strErrorText"), std::string(c.text));
    EXPECT_EQ(control.eval("String(chrome.loaderComponent.source)"), "") << "a page loaded behind the error";
    EXPECT_FALSE(control.shown(json { { "in", "windowChrome" }, { "text", "Dashboard" } }));
    control.grab(screenshotPath(std::string("error-") + std::to_string(c.code)));
    expectNoWarnings(control, "on the error page");

    control.click(json { { "in", "warningPopup" }, { "text", "Exit" } });
    expectCleanEnd(program->end());
}

INSTANTIATE_TEST_SUITE_P(Machines, RefusedStart,
    ::testing::Values(
        RefusedMachine { "noAdministrator", "default.json", R"({"system": {"administrator": false}})", false,
            103, "Tunemark requires Administrator rights.\n\nAccess Denied!" },
        RefusedMachine { "foreignVendor", "foreign-vendor.json", "{}", false, 134,
            "Tunemark requires Valmor processor.\n\nMissing Valmor Processor!" },
        RefusedMachine { "noHardwareLibrary", "default.json", "{}", true, 107,
            "Tunemark Driver not Installed properly.\n\nDriver Not installed!" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
