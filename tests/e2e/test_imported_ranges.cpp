// A person imports a profile made by hand, or on another machine, whose values lie far beyond what this PC's
// pages offer: a PPT of 100000 W, an all-core speed of 99999 MHz and a per-core curve offset of -40000 (a
// value a 16-bit field would turn into +25536). The import dialog says which values will be adjusted and to
// what; the apply tree shows the values that will be written, marked as adjusted; and the simulated
// library's call record holds exactly those, every one inside its control's range.
//
// The PPT belongs to QBX, the all-core speed to Manual mode: the profile is applied under QBX first, then
// the same values with the mode switched to Manual in a second profile, as a person would.
#include "ProfileFiles.h"
#include "Scenario.h"

#include "platform/SimulatedPc.h"

#include <algorithm>
#include <csignal>
#include <initializer_list>

using namespace e2e;

namespace {

// The ends of the range a page's spin box offers, read from the page itself (hidden or not), so that what
// the program writes is held against what the page lets a person choose, not against what it says it will
// write. A spin box with a lower ceiling (`toLimit`, the firmware's) offers only up to that.
std::pair<long long, long long> offeredRange(Control& control, const json& spinBox)
{
    const json ends = control.eval(
        "[from, typeof toLimit === 'number' ? Math.min(to, toLimit) : to]", spinBox.is_object() ? spinBox
            : json { { "name", spinBox }, { "any", true } });
    return { ends.at(0).get<long long>(), ends.at(1).get<long long>() };
}

// The range of an operating-mode control of the mode the page shows for tuning, from the spin box of the
// row with that caption.
std::pair<long long, long long> offeredOperatingModeRange(Control& control, const std::string& caption)
{
    const json ends = control.eval("(function() { for (var i = 0; i < count; ++i) { var row = itemAt(i);"
                                   " if (row && row.modelData.strCompName === '"
        + caption + "') { var box = row.children[1].item; return [box.from, box.to]; } } return null; })()",
        json { { "name", "ocModeControls" }, { "any", true } });
    EXPECT_TRUE(ends.is_array()) << "no spin box of " << caption << " on the page";
    if (!ends.is_array())
        return { 0, 0 };
    return { ends.at(0).get<long long>(), ends.at(1).get<long long>() };
}

class ImportedRanges : public Scenario { };

TEST_F(ImportedRanges, AHandMadeProfileIsWrittenOnlyWithinTheRangesThePagesOffer)
{
    Machine machine;
    auto program = machine.startToMainFrame("imported-ranges");
    Control& control = program->control();
    enterTuning(control, "Advanced", kProcessorCard);

    // A profile of this PC's own gives the processor's title and the cards a hand-made file names.
    const std::optional<json> base = saveBase(machine, control);
    ASSERT_TRUE(base.has_value());
    const std::string title = processorTitle(*base);
    ASSERT_FALSE(title.empty());

    // QBX at 200 W in force first, so that the hostile PPT is a change to apply.
    const std::filesystem::path start = writeProfile(machine, "Start", *base,
        json::array(
            { section(3000, title, 2, { record(3002, 1, 3006, 3001), record(3009, 1, 200, 3001) }) }));
    importFile(control, start, "Start", "imported-ranges-import-start");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto [startTree, startWrites]
        = applyAndRecord(control, "maxTemperatureBox", 91, "imported-ranges-apply-start");
    ASSERT_EQ(argumentsOf(startWrites, "SetPPT").size(), 1u) << ::testing::PrintToString(startWrites);
    // What the pages offer, read from their spin boxes while QBX is in force: its PPT, and the deepest
    // curve offset.
    const long long pptHighest = offeredOperatingModeRange(control, "PPT").second;
    const long long deepestOffset = offeredRange(control, "coAllCoresOffset").first;
    ASSERT_GT(pptHighest, 200);
    ASSERT_LT(pptHighest, 100000);
    ASSERT_LT(deepestOffset, -10);
    ASSERT_GT(deepestOffset, -40000);

    // QBX with a PPT of 100000 W (and a lower TDC, so that the limits are not all the defaults), every core's
    // curve offset -10 but the first's -40000, and an all-core speed of 99999 MHz with Core Sync.
    json offsets = json::array();
    for (int core = 0; core < 16; ++core)
        offsets.push_back(core == 0 ? -40000 : -10);
    const std::filesystem::path hostile = writeProfile(machine, "Hostile", *base,
        json::array({ section(3000, title, 2,
                          { record(3002, 1, 3006, 3001), record(3009, 1, 100000, 3001),
                              record(3012, 1, 140, 3001) }),
            section(4000, title, 4001,
                { record(4002, 1, 4009, 4001), record(4003, 3, true, 4001), record(4009, 5, offsets, 4001) }),
            section(5000, title, 0, { record(5002, 3, true, 5001), record(5003, 1, 99999, 5001) }) }));

    const std::vector<TreeRow> shown = importFile(control, hostile, "Hostile", "imported-ranges-import");
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The dialog said what each value will become.
    const TreeRow* pptShown = rowNamed(shown, "PPT");
    ASSERT_TRUE(pptShown);
    EXPECT_EQ(
        pptShown->alert.rfind("Imported Value : 100000 will be adjusted to Maximum Allowed limit : ", 0), 0u)
        << pptShown->alert;
    const TreeRow* core0Shown = rowNamed(shown, "Core 0 Offset");
    ASSERT_TRUE(core0Shown);
    EXPECT_EQ(core0Shown->alert.rfind("Entry 1: Imported Value : -40000 will be adjusted to Minimum", 0), 0u)
        << core0Shown->alert;
    auto [tree, writes] = applyAndRecord(control, "maxTemperatureBox", 90, "imported-ranges-apply");

    // The PPT: written at the top of the page's range, and the tree shows that value and why it is not the
    // file's.
    const TreeRow* ppt = rowNamed(tree, "PPT");
    ASSERT_TRUE(ppt) << "no PPT in the apply tree";
    EXPECT_EQ(ppt->selected, std::to_string(pptHighest));
    EXPECT_EQ(ppt->alert,
        "Imported Value : 100000 will be adjusted to Maximum Allowed limit : " + std::to_string(pptHighest));
    const auto pptWrites = argumentsOf(writes, "SetPPT");
    ASSERT_FALSE(pptWrites.empty()) << ::testing::PrintToString(writes);
    for (const auto& arguments : pptWrites)
        EXPECT_EQ(arguments.at(0), pptHighest * 1000) << ::testing::PrintToString(writes);

    // The curve offsets: the first core at the page's deepest offset, never +25536; the others as filed.
    const TreeRow* core0 = rowNamed(tree, "Core 0");
    ASSERT_TRUE(core0) << "no curve offset of core 0 in the apply tree";
    EXPECT_EQ(core0->selected, std::to_string(deepestOffset));
    EXPECT_EQ(core0->alert,
        "Imported Value : -40000 will be adjusted to Minimum Allowed limit : " + std::to_string(deepestOffset));
    const auto offsetWrites = argumentsOf(writes, "SetCurveOptimizerPerCore");
    ASSERT_EQ(offsetWrites.size(), 16u) << ::testing::PrintToString(writes);
    EXPECT_EQ(offsetWrites.front(), (std::vector<long long> { 0, 0, deepestOffset }));
    for (std::size_t core = 1; core < offsetWrites.size(); ++core)
        EXPECT_EQ(offsetWrites[core].at(2), -10) << "core " << core;

    // Manual mode with the same all-core speed: written at the most the page offers.
    const std::filesystem::path manual = writeProfile(machine, "HostileManual", *base,
        json::array({ section(3000, title, 2, { record(3002, 1, 3008, 3001) }),
            section(5000, title, 0, { record(5002, 3, true, 5001), record(5003, 1, 99999, 5001) }) }));
    importFile(control, manual, "HostileManual", "imported-ranges-import-manual");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const long long fastest = offeredRange(control, "allCoresSpeedBox").second;
    ASSERT_GT(fastest, 0);
    ASSERT_LT(fastest, 99999);
    auto [manualTree, manualWrites]
        = applyAndRecord(control, "voltageRow", 1, "imported-ranges-apply-manual");
    const auto speedRow = std::find_if(manualTree.begin(), manualTree.end(),
        [](const TreeRow& r) { return r.alert.find("Imported Value : 99999") != std::string::npos; });
    ASSERT_NE(speedRow, manualTree.end()) << "no adjusted all-core speed in the apply tree";
    EXPECT_EQ(speedRow->selected, std::to_string(fastest));
    EXPECT_EQ(speedRow->alert,
        "Imported Value : 99999 will be adjusted to Maximum Allowed limit : " + std::to_string(fastest));
    EXPECT_EQ(argumentsOf(manualWrites, "SetOverclockFreqAllCores"),
        (std::vector<std::vector<long long>> { { fastest } }))
        << ::testing::PrintToString(manualWrites);
    for (const auto& arguments : argumentsOf(manualWrites, "SetPPT"))
        EXPECT_LE(arguments.at(0), pptHighest * 1000);

    expectNoWarnings(control, "importing and applying a hand-made profile");
    expectCleanEnd(program->close());
}

// A memory profile that holds VDD 11 S3 at 1.5 V, the top of its range, on a PC whose LN2 mode is off and
// limits it to 1.3 V: the import dialog says the value will be adjusted to the limit, the apply tree shows
// the limit and the apply writes it, never more. With the LN2 mode on, 1.5 V is taken and written as it is.
class Ln2Limit : public Scenario, public ::testing::WithParamInterface<bool> { };

TEST_P(Ln2Limit, AMemoryVoltageFromAProfileIsHeldToTheLimitItsBoxShows)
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
            if (element.is_array() && element.size() >= 4 && element[0] == 8023) {
                element[2] = 1.5;
                found = true;
            } else if (element.is_object() && element.contains("1024")) {
                element["1024"].push_back(8023);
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
    EXPECT_EQ(row->alert, ln2Mode ? "" : "Imported Value : 1.5 will be adjusted to Maximum Allowed limit : 1.3");

    // The profile's page shows in its box what the import took. A person edits one more value, tCL (by hand,
    // not Auto), and applies: the memory's change lists every setting, VDD 11 S3 among them.
    EXPECT_TRUE(control.waitFor("memoryTuningPage"));
    EXPECT_EQ(control.eval("value", json { { "name", "settingValueBox" }, { "text", "VDD 11 S3" } }).get<double>(),
        ln2Mode ? 1.5 : 1.3);
    const int settings = control.value({ { "op", "count" }, { "name", "memorySetting" } });
    for (int i = 0; i < settings; ++i) {
        const json setting { { "name", "memorySetting" }, { "index", i } };
        if (control.eval("iConfigID", setting) != 8036)
            continue;
        const json tcl { { "name", "settingValueBox" }, { "in", setting } };
        // A setting the firmware chooses (Auto) is taken by hand first.
        if (control.eval("bIsSwitchStateAvailable && !bSwitchState", tcl) == true)
            control.click(json { { "type", "CustomToggle" }, { "in", setting } });
        typeInto(control, tcl, control.eval("value", tcl).get<int>() - 1);
        break;
    }
    ASSERT_TRUE(control.waitUntil("enabled", "applyButton"));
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

INSTANTIATE_TEST_SUITE_P(Ln2Mode, Ln2Limit, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

} // namespace
