/*
 * Builds profile files as JSON, takes them through the program's import and apply pop-ups over the
 * control channel, and reads back what those pop-ups showed and which hardware calls followed. The
 * builders nest: records go into sections, sections into the "ProfileData" of a copied profile.
 * Both pop-up paths read the tree before they confirm it, and a failed expectation there is
 * recorded while the steps go on.
 */
#include "ProfileFiles.h"

#include "StateFile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <regex>

namespace e2e {

json record(int id, int kind, const json& value, int group)
{
    return json::array({ id, kind, value, group });
}

json section(int handlerId, const std::string& title, int number, std::initializer_list<json> records)
{
    // The list becomes a JSON array so that the overload below is chosen; the list passed on as it
    // stands would call this function again.
    return section(handlerId, title, number, json(std::vector<json>(records)));
}

json section(int handlerId, const std::string& title, int number, const json& records)
{
    // The number comes first, the records follow in their order and the "1024" object closes the
    // group: handler 4000, title T, number 4001 and one record r give {"4000": {"T": [4001, r,
    // {"1024": []}]}}.
    json group = json::array({ number });
    for (const json& r : records)
        group.push_back(r);
    group.push_back(json { { "1024", json::array() } });
    return json { { std::to_string(handlerId), json { { title, group } } } };
}

json manyStateSections(const std::string& title, int temperatures, int offsets)
{
    json additional = json::array();
    for (int i = 0; i < temperatures; ++i)
        additional.push_back(record(7005, 1, 99, 0));
    json curve = json::array();
    for (int i = 0; i < offsets; ++i) {
        curve.push_back(record(4002, 1, 4007, 4001));
        // The mode record's value 4007 is the ID of this one. Each round adds the pair, so 1000
        // offsets make 2000 records.
        curve.push_back(record(4007, 5, json::array({ -7 }), 4001));
    }
    return json::array({ section(4000, title, 4001, curve), section(7000, title, 2, additional) });
}

std::filesystem::path writeProfile(
    const Machine& machine, const std::string& name, const json& base, const json& sections)
{
    json profile = base;
    profile["ProfileData"] = sections;
    profile["ProfileDescription"] = "hand-made";
    const std::filesystem::path path = machine.dir() / "handmade" / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    writeStateFile(path, profile);
    return path;
}

void writeStateFile(const std::filesystem::path& path, const json& content)
{
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(content.dump())).object();
    EXPECT_TRUE(StateFile::write(QString::fromStdString(path.string()), object)) << path;
}

std::string processorTitle(const json& savedProfile)
{
    // The check comes before the lookup because operator[] on a const json needs the key to exist.
    // The first title in the section counts; without a "5000" section the result is empty.
    for (const json& saved : savedProfile.at("ProfileData"))
        if (saved.contains("5000"))
            return saved["5000"].begin().key();
    return {};
}

std::optional<json> saveBase(const Machine& machine, Control& control)
{
    saveAs(control, "Base");
    return machine.stateFile("Profiles/Base.json");
}

namespace {

std::vector<TreeRow> treeRows(Control& control, const std::string& model, const char* rowsAlert)
{
    // `rowsAlert` is pasted into the script's inner loop, so it has to be written with the
    // script's own `rows` and `r`. String() makes numbers text for the get below, and `!== false`
    // lets a row without that property count as supported.
    const json rows = control.eval(std::string("(function() { var out = []; var hw = ") + model
        + "; for (var h = 0; h < hw.length; ++h) { var groups = hw[h].listQmlGroupData;"
          " for (var g = 0; g < groups.length; ++g) { var rows = groups[g].listQmlCompData;"
          " for (var r = 0; r < rows.length; ++r) out.push([rows[r].strQmlCompName,"
          " String(rows[r].valQmlCompDataSelected), "
        + rowsAlert + ", rows[r].bIsQmlCompSupported !== false]); } } return out; })()");
    std::vector<TreeRow> out;
    for (const json& row : rows)
        out.push_back({ row[0].get<std::string>(), row[1].get<std::string>(), row[2].get<std::string>(),
            row[3].get<bool>() });
    return out;
}

} // namespace

std::vector<TreeRow> importTree(Control& control)
{
    return treeRows(
        control, "ImportExportModel.importExportHardwareModel", "rows[r].strQmlCompWarningMessage");
}

std::vector<TreeRow> applyTree(Control& control)
{
    return treeRows(control, "QmlCompModel.applyDataModel", "rows[r].strQmlCompAlert");
}

// The first of several equal names wins. The pointer leads into the caller's vector, so it lasts
// only while that vector lives unchanged.
const TreeRow* rowNamed(const std::vector<TreeRow>& rows, const std::string& name)
{
    const auto found
        = std::find_if(rows.begin(), rows.end(), [&](const TreeRow& r) { return r.name == name; });
    return found == rows.end() ? nullptr : &*found;
}

double valueTaken(const TreeRow& row)
{
    // A note with "Allowed limit : 95.5" gives 95.5. Without such a note the selected text has to
    // begin with a number, since stod throws on anything else.
    static const std::regex limit("Allowed limit : ([0-9]+(\\.[0-9]+)?)");
    std::smatch found;
    if (std::regex_search(row.alert, found, limit))
        return std::stod(found[1].str());
    return std::stod(row.selected);
}

std::vector<TreeRow> importFile(Control& control, const std::filesystem::path& file, const std::string& name,
    const std::string& shot, const std::string& expectedStatus)
{
    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    pickImportFile(control, file);
    EXPECT_TRUE(control.waitUntil("dialogMainButtonActive", "importExportDialog"));
    const std::vector<TreeRow> tree = importTree(control);
    control.grab(screenshotPath(shot));
    control.click(json { { "in", "importExportDialog" }, { "text", "Import" } });
    const std::string said = "Profile " + name + " imported";
    std::string status;
    // Only the beginning is waited for, so an import with another ending is still caught here and
    // compared in full below.
    EXPECT_TRUE(control.waitUntil(
        "CommonModel.strStatusBarMessage.indexOf(" + json(said).dump() + ") === 0", nullptr, 20s, &status))
        << status;
    EXPECT_EQ(control.eval("CommonModel.strStatusBarMessage").get<std::string>(),
        expectedStatus.empty() ? said + " successfully." : expectedStatus);
    control.grab(screenshotPath(shot + "-done"));
    return tree;
}

std::pair<std::vector<TreeRow>, std::vector<std::string>> applyAndRecord(
    Control& control, const std::string& shot)
{
    // Clearing first keeps calls from before the press out of the returned writes.
    control.calls(true);
    control.click("applyButton");
    EXPECT_TRUE(control.waitFor("restartPopup"));
    const std::vector<TreeRow> tree = applyTree(control);
    control.grab(screenshotPath(shot));
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });
    std::string status;
    EXPECT_TRUE(control.waitUntil("text.indexOf('Last applied Tuning: ') === 0", "statusText", 20s, &status))
        << status;
    return { tree, writesOf(control.calls(true), "Set") };
}

std::vector<std::string> writesOf(const json& calls, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const json& call : calls) {
        const std::string name = call["name"];
        if (name.rfind(prefix, 0) == 0)
            out.push_back(name + "(" + call["arguments"].get<std::string>() + ")");
    }
    return out;
}

std::vector<std::vector<long long>> argumentsOf(
    const std::vector<std::string>& writes, const std::string& name)
{
    std::vector<std::vector<long long>> out;
    for (const std::string& write : writes) {
        if (write.rfind(name + "(", 0) != 0)
            continue;
        std::vector<long long> numbers;
        // For SetX(1,-2) and the name SetX this cuts 4 characters from position 5, "1,-2", which
        // the loop turns into 1 and -2.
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

} // namespace e2e
