// A person imports a profile made by hand, or on another machine, whose values lie far beyond what this PC's
// pages offer: a PPT of 100000 W, an all-core speed of 99999 MHz and a per-core curve offset of -40000 (a
// value a 16-bit field would turn into +25536). The import dialog says which values will be adjusted and to
// what; the apply tree shows the values that will be written, marked as adjusted; and the simulated
// library's call record holds exactly those, every one inside its control's range.
//
// The PPT belongs to QBX, the all-core speed to Manual mode: the profile is applied under QBX first, then
// the same values with the mode switched to Manual in a second profile, as a person would.
#include "Scenario.h"

#include "StateFile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <initializer_list>

using namespace e2e;

namespace {

// A record of a profile file: ID, value kind, value, the group it shows in.
json record(int id, int kind, const json& value, int group)
{
    return json::array({ id, kind, value, group });
}

// One handler's section: its records under the processor's title, with the (empty) list of manual states.
json section(int handlerId, const std::string& title, int number, std::initializer_list<json> records)
{
    json group = json::array({ number });
    for (const json& r : records)
        group.push_back(r);
    group.push_back(json { { "1024", json::array() } });
    return json { { std::to_string(handlerId), json { { title, group } } } };
}

// Writes a profile file as the program writes them (the state-file container), with the cards of `base`.
std::filesystem::path writeProfile(
    const Machine& machine, const std::string& name, const json& base, const json& sections)
{
    json profile = base;
    profile["ProfileData"] = sections;
    profile["ProfileDescription"] = "hand-made";
    const std::filesystem::path path = machine.dir() / "handmade" / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(profile.dump())).object();
    EXPECT_TRUE(StateFile::write(QString::fromStdString(path.string()), object));
    return path;
}

// The rows of a pop-up tree: name, the value it will have, and the alert shown beside it.
struct TreeRow {
    std::string name;
    std::string selected;
    std::string alert;
};

std::vector<TreeRow> treeRows(Control& control, const std::string& model, const char* rowsAlert)
{
    const json rows = control.eval(std::string("(function() { var out = []; var hw = ") + model
        + "; for (var h = 0; h < hw.length; ++h) { var groups = hw[h].listQmlGroupData;"
          " for (var g = 0; g < groups.length; ++g) { var rows = groups[g].listQmlCompData;"
          " for (var r = 0; r < rows.length; ++r) out.push([rows[r].strQmlCompName,"
          " String(rows[r].valQmlCompDataSelected), "
        + rowsAlert + "]); } } return out; })()");
    std::vector<TreeRow> out;
    for (const json& row : rows)
        out.push_back({ row[0].get<std::string>(), row[1].get<std::string>(), row[2].get<std::string>() });
    return out;
}

std::vector<TreeRow> importTree(Control& control)
{
    return treeRows(
        control, "ImportExportModel.importExportHardwareModel", "rows[r].strQmlCompWarningMessage");
}

std::vector<TreeRow> applyTree(Control& control)
{
    return treeRows(control, "QmlCompModel.applyDataModel", "rows[r].strQmlCompAlert");
}

const TreeRow* rowNamed(const std::vector<TreeRow>& rows, const std::string& name)
{
    const auto found
        = std::find_if(rows.begin(), rows.end(), [&](const TreeRow& r) { return r.name == name; });
    return found == rows.end() ? nullptr : &*found;
}

// Imports the file through the dialog and waits for the status bar's word on it. Returns the dialog's tree
// as it was shown (and kept as a screenshot) before Import was pressed.
std::vector<TreeRow> importFile(
    Control& control, const std::filesystem::path& file, const std::string& name, const std::string& shot)
{
    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    pickImportFile(control, file);
    EXPECT_TRUE(control.waitUntil("dialogMainButtonActive", "importExportDialog"));
    const std::vector<TreeRow> tree = importTree(control);
    control.grab(screenshotPath(shot));
    control.click(json { { "in", "importExportDialog" }, { "text", "Import" } });
    std::string status;
    EXPECT_TRUE(
        control.waitUntil("CommonModel.strStatusBarMessage === 'Profile " + name + " imported successfully.'",
            nullptr, 20s, &status))
        << status;
    return tree;
}

// Applies the imported profile from its view, as a person does once a value of it is chosen: `value` typed
// into `box`. The apply tree is read and kept as a screenshot before it is confirmed. Returns the tree and
// the hardware writes ("Name(arguments)") of the apply.
std::pair<std::vector<TreeRow>, std::vector<std::string>> applyAndRecord(
    Control& control, const char* box, int value, const std::string& shot)
{
    // The page takes the imported mode in before the box may be edited.
    EXPECT_TRUE(
        control.waitUntil("enabled", json { { "type", "TextField" }, { "in", json { { "name", box } } } }));
    typeInto(control, json { { "name", box } }, value);
    control.calls(true);
    control.click("applyButton");
    EXPECT_TRUE(control.waitFor("restartPopup"));
    const std::vector<TreeRow> tree = applyTree(control);
    control.grab(screenshotPath(shot));
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });
    std::string status;
    EXPECT_TRUE(control.waitUntil("text.indexOf('Last applied Tuning: ') === 0", "statusText", 20s, &status))
        << status;
    std::vector<std::string> writes;
    for (const json& call : control.calls(true)) {
        const std::string name = call["name"];
        if (name.rfind("Set", 0) == 0)
            writes.push_back(name + "(" + call["arguments"].get<std::string>() + ")");
    }
    return { tree, writes };
}

// The arguments of the writes of one operation.
std::vector<std::vector<long long>> argumentsOf(
    const std::vector<std::string>& writes, const std::string& name)
{
    std::vector<std::vector<long long>> out;
    for (const std::string& write : writes) {
        if (write.rfind(name + "(", 0) != 0)
            continue;
        std::vector<long long> numbers;
        std::string list = write.substr(name.size() + 1, write.size() - name.size() - 2);
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t comma = list.find(',', start);
            numbers.push_back(std::stoll(list.substr(start, comma - start)));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        out.push_back(numbers);
    }
    return out;
}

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
    saveAs(control, "Base");
    const std::optional<json> base = machine.stateFile("Profiles/Base.json");
    ASSERT_TRUE(base.has_value());
    std::string title;
    for (const json& saved : base->at("ProfileData"))
        if (saved.contains("5000"))
            title = saved["5000"].begin().key();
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

} // namespace
