// A person imports a profile made by hand, or on another machine, whose values lie far beyond what this PC's
// pages offer: a PPT of 100000 W, an all-core speed of 99999 MHz and a per-core curve offset of -40000 (a
// value a 16-bit field would turn into +25536). The import dialog says which values will be adjusted and to
// what; the apply tree shows the values that will be written, marked as adjusted; and the simulated
// library's call record holds exactly those, every one inside its control's range.
//
// The PPT belongs to QBX, the all-core speed to Manual mode: the profile is applied under QBX first, then
// the same values with the mode switched to Manual in a second profile, as a person would. Each profile is
// applied as it stands, right after its import.
#include "ProfileFiles.h"
#include "Scenario.h"

#include <algorithm>
#include <initializer_list>

using namespace e2e;

namespace {

// The ends of the range a page's spin box offers, read from the page itself (hidden or not), so that what
// the program writes is held against what the page lets a person choose, not against what it says it will
// write. A spin box with a lower ceiling (`toLimit`, the firmware's) offers only up to that.
std::pair<long long, long long> offeredRange(Control& control, const json& spinBox)
{
    const json ends = control.eval("[from, typeof toLimit === 'number' ? Math.min(to, toLimit) : to]",
        spinBox.is_object() ? spinBox : json { { "name", spinBox }, { "any", true } });
    return { ends.at(0).get<long long>(), ends.at(1).get<long long>() };
}

// The range of an operating-mode control of the mode the page shows for tuning, from the spin box of the
// row with that caption.
std::pair<long long, long long> offeredOperatingModeRange(Control& control, const std::string& caption)
{
    const json ends = control.eval("(function() { for (var i = 0; i < count; ++i) { var row = itemAt(i);"
                                   " if (row && row.modelData.strCompName === '"
            + caption
            + "') { var box = row.children[1].item; return [box.from, box.to]; } } return null; })()",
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
    // Applied as it stands: the profile's PPT is written.
    const auto [startTree, startWrites] = applyAndRecord(control, "imported-ranges-apply-start");
    ASSERT_EQ(argumentsOf(startWrites, "SetPPT"), (std::vector<std::vector<long long>> { { 200 * 1000, 0 } }))
        << ::testing::PrintToString(startWrites);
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

    // The all-core speed is written in Manual only, which this QBX profile leaves unchosen: it is struck
    // through, with Core Sync, which goes with it.
    const std::vector<TreeRow> shown = importFile(control, hostile, "Hostile", "imported-ranges-import",
        "Profile Hostile imported; 2 of its values were not loaded.");
    ASSERT_FALSE(::testing::Test::HasFailure());
    for (const char* name : { "Target Frequency", "Core Sync" }) {
        const TreeRow* row = rowNamed(shown, name);
        ASSERT_TRUE(row) << name;
        EXPECT_FALSE(row->supported) << name;
    }
    EXPECT_EQ(rowNamed(shown, "Target Frequency")->alert,
        "This value is written in the Manual mode only, which the import leaves unchosen.");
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
    auto [tree, writes] = applyAndRecord(control, "imported-ranges-apply");
    EXPECT_TRUE(argumentsOf(writes, "SetOverclockFreqAllCores").empty()) << ::testing::PrintToString(writes);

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
        "Imported Value : -40000 will be adjusted to Minimum Allowed limit : "
            + std::to_string(deepestOffset));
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
    auto [manualTree, manualWrites] = applyAndRecord(control, "imported-ranges-apply-manual");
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

} // namespace
