// Files edited by hand as a hostile user would, in the running program: values that name no choice of
// their switch, lists of another length than the hardware's (one of 200000 entries), values of controls the
// profile's mode does not offer, a saved profile edited on disk and loaded from the list, and a to-do list
// whose graphics section holds a voltage but no clock. The import dialog says of every row whether it will
// be taken and why not; the simulated library's call record holds nothing out of range and nothing the
// dialog said would not be taken.
#include "ProfileFiles.h"
#include "Scenario.h"

#include <cmath>

using namespace e2e;

namespace {

class RefusedRecords : public Scenario { };

TEST_F(RefusedRecords, AStateFileWithAGraphicsVoltageButNoClockWritesTheClockInForce)
{
    // The default machine's graphics run at 2200 MHz.
    Machine machine;
    {
        auto first = machine.startToMainFrame("first");
        expectCleanEnd(first->close());
    }
    // The to-do list a restart left, edited to hold the graphics voltage alone.
    writeStateFile(machine.dir() / "TodoTQ.json",
        json {
            { "TodoData", json::array({ section(6000, "CPU - edited", 2, { record(6006, 2, 1.1, 6001) }) }) },
            { "IsStressTestRequired", false }, { "StressTestType", 0 }, { "StressTestHardware", 0 } });

    auto after = machine.startAfterRestart("after");
    Control& control = after->control();
    EXPECT_TRUE(tmtest::eventually([&] { return !machine.stateFile("TodoTQ.json").has_value(); }))
        << "the to-do list outlived the start";
    const std::vector<std::string> writes = writesOf(control.calls(), "SetGfxClock");
    const auto clocks = argumentsOf(writes, "SetGfxClock");
    ASSERT_EQ(clocks.size(), 1u) << ::testing::PrintToString(writes);
    EXPECT_EQ(clocks.front().at(0), 2200) << ::testing::PrintToString(writes);
    expectNoWarnings(control, "re-applying the edited to-do list");
    expectCleanEnd(after->close());
}

TEST_F(RefusedRecords, HostileProfilesImportedOrLoadedFromTheListWriteNothingTheDialogRefused)
{
    // Four CCDs: LCM switched in the firmware, where every write shows, and the Active CCD Mode offered.
    Machine machine("four-ccd.json");
    auto program = machine.startToMainFrame("refused-records");
    Control& control = program->control();
    enterTuning(control, "Advanced", kProcessorCard);
    const std::optional<json> base = saveBase(machine, control);
    ASSERT_TRUE(base.has_value());
    const std::string title = processorTitle(*base);
    ASSERT_FALSE(title.empty());

    // QBX with values of controls QBX does not offer, LCM 7, and a per-core offset list of 200000 entries
    // (a file of about 1.6 MB).
    const json offsets = json(std::vector<int>(200000, -10));
    const std::filesystem::path hostile = writeProfile(machine, "Hostile", *base,
        json::array({ section(3000, title, 2,
                          { record(3002, 1, 3006, 3001), record(3009, 1, 200, 3001),
                              record(3010, 1, -5, 3001), record(3011, 1, "abc", 3001) }),
            section(7000, title, 2, { record(7004, 1, 7, 7001) }),
            section(4000, title, 4001, { record(4009, 5, offsets, 4001) }) }));
    // The end of the dialog's tree, as a person scrolls to it, kept as a picture; then the import itself.
    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    pickImportFile(control, hostile);
    ASSERT_TRUE(control.waitUntil("dialogMainButtonActive", "importExportDialog"));
    EXPECT_EQ(
        control.eval("(function (item) { while (item && item.contentHeight === undefined) item = item.parent;"
                     " if (item) item.contentY = Math.max(0, item.contentHeight - item.height);"
                     " return item !== null })(parent)",
            "importExportTree"),
        true);
    control.grab(screenshotPath("refused-records-import-end"));
    control.click(json { { "in", "importExportDialog" }, { "text", "Cancel" } });
    ASSERT_TRUE(control.waitUntil("!visible", json { { "name", "importExportDialog" }, { "any", true } }));
    // The status counts what the dialog struck through: LCM, the offsets and the two controls QBX lacks.
    const std::vector<TreeRow> shown = importFile(control, hostile, "Hostile", "refused-records-import",
        "Profile Hostile imported; 4 of its values were not loaded.");
    ASSERT_FALSE(HasFailure());
    // The window answered at once, and the list cost no more than its reading.
    EXPECT_LT(shown.size(), 100u);
    const long long peak = peakResidentKib(program->pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1024 * 1024) << "KiB";

    const TreeRow* lcm = rowNamed(shown, "Legacy Compatibility Mode");
    ASSERT_TRUE(lcm);
    EXPECT_FALSE(lcm->supported);
    EXPECT_EQ(lcm->alert, "The value 7 is not one of the choices this processor offers.");
    const TreeRow* list = rowNamed(shown, "Per Core");
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->supported);
    EXPECT_EQ(list->selected, "200000 entries");
    EXPECT_EQ(list->alert, "The list holds 200000 entries; this processor has 32.");
    int lacking = 0;
    for (const TreeRow& row : shown) {
        if (row.alert != "QBX does not offer this control.")
            continue;
        ++lacking;
        EXPECT_FALSE(row.supported) << row.name;
    }
    EXPECT_EQ(lacking, 2);

    // Applied as it stands, the profile writes what the dialog took, QBX with its PPT where the dialog said
    // (200 W is below this board's range), and nothing it refused: no LCM, no curve offsets, nothing negative
    // for a limit.
    const TreeRow* ppt = rowNamed(shown, "PPT");
    ASSERT_TRUE(ppt);
    EXPECT_TRUE(ppt->supported) << ppt->alert;
    auto [tree, writes] = applyAndRecord(control, "refused-records-apply");
    EXPECT_EQ(argumentsOf(writes, "SetPPT"),
        (std::vector<std::vector<long long>> { { std::llround(valueTaken(*ppt) * 1000), 0 } }))
        << ppt->alert << " " << ::testing::PrintToString(writes);
    EXPECT_EQ(rowNamed(tree, "Legacy Compatibility Mode"), nullptr);
    EXPECT_TRUE(argumentsOf(writes, "SetLCMEnableDisable").empty()) << ::testing::PrintToString(writes);
    EXPECT_TRUE(argumentsOf(writes, "SetCurveOptimizerPerCore").empty()) << ::testing::PrintToString(writes);
    for (const char* limit : { "SetPPT", "SetTDCVDD", "SetEDCVDD", "SetTDCSOC", "SetEDCSOC" })
        for (const auto& arguments : argumentsOf(writes, limit))
            EXPECT_GT(arguments.at(0), 0) << limit;

    // A saved profile with a valid Active CCD Mode, edited on disk to mode 99 and loaded from the list.
    const std::filesystem::path ccds = writeProfile(
        machine, "Ccds", *base, json::array({ section(5000, title, 0, { record(5005, 1, 2, 5001) }) }));
    importFile(control, ccds, "Ccds", "refused-records-import-ccds");
    ASSERT_FALSE(HasFailure());
    std::optional<json> saved = machine.stateFile("Profiles/Ccds.json");
    ASSERT_TRUE(saved.has_value());
    bool edited = false;
    for (json& sectionOf : saved->at("ProfileData"))
        if (sectionOf.contains("5000"))
            for (json& element : sectionOf["5000"].begin().value())
                if (element.is_array() && element.size() >= 3 && element[0] == 5005) {
                    element[2] = 99;
                    edited = true;
                }
    ASSERT_TRUE(edited) << saved->dump();
    writeStateFile(machine.dir() / "Profiles" / "Ccds.json", *saved);

    control.calls(true);
    control.click("profileList");
    control.click(json { { "type", "CustomMenuItem" }, { "text", "Ccds" } });
    // Read, and said to be read without the mode the file now names, nor the combination that goes with it.
    EXPECT_TRUE(control.waitUntil(
        "CommonModel.strStatusBarMessage.indexOf('Ccds was read; 2 of its values were not loaded. ') === 0",
        nullptr, 20s))
        << control.eval("CommonModel.strStatusBarMessage").dump();
    const std::string said = control.eval("CommonModel.strStatusBarMessage");
    EXPECT_NE(said.find("The value 99 is not one of the choices"), std::string::npos) << said;
    const json modeSwitch { { "name", "activeCcdModeSwitch" } };
    ASSERT_TRUE(control.waitFor(modeSwitch));
    EXPECT_EQ(control.eval("list.iSelectedCompIndex", modeSwitch), 4);
    EXPECT_EQ(control.eval("list.listISwitchCompIndex[list.iSelectedIndex]", modeSwitch), 4);
    control.grab(screenshotPath("refused-records-loaded"));
    EXPECT_TRUE(writesOf(control.calls(true), "Set").empty());

    expectNoWarnings(control, "importing and loading hand-edited profiles");
    expectCleanEnd(program->close());
}

} // namespace
