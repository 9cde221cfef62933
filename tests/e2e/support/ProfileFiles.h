#pragma once

#include "Control.h"
#include "Scenario.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Hand-made profile files as a person writes them, and the rows of the pop-up trees that show them.
namespace e2e {

// A record of a profile file: ID, value kind, value, the group it shows in.
json record(int id, int kind, const json& value, int group);

// One handler's section: its records under the processor's title, with the (empty) list of manual states.
json section(int handlerId, const std::string& title, int number, std::initializer_list<json> records);
// The same with the records in a JSON array.
json section(int handlerId, const std::string& title, int number, const json& records);

// Writes a profile file as the program writes them (the state-file container), with the cards of `base`.
std::filesystem::path writeProfile(
    const Machine& machine, const std::string& name, const json& base, const json& sections);

// State-file sections as a faulty tool might grow them, under the processor's title: the maximum temperature
// (7005) at 99 °C, beyond the shipped machines' ranges, `temperatures` times (about 3.4 MB for 120,000), and
// the curve optimizer's All Cores mode with its offset -7, `offsets` times. The program writes each of them
// once.
json manyStateSections(const std::string& title, int temperatures = 120000, int offsets = 1000);

// Writes `content` to `path` in the state-file container, as the program writes its files.
void writeStateFile(const std::filesystem::path& path, const json& content);

// The processor's title in a profile the program saved, as its cores' section names it.
std::string processorTitle(const json& savedProfile);

// The page in view saved as the profile "Base", as the program stored it: the processor's title and the
// cards a hand-made file names come from it. Nothing when it was not saved.
std::optional<json> saveBase(const Machine& machine, Control& control);

// A row of a pop-up tree: name, the value it will have, and the alert or note shown beside it.
struct TreeRow {
    std::string name;
    std::string selected;
    std::string alert;
    bool supported = true;
};

// The rows of the import dialog's tree, with the import check's note and whether the row is importable.
std::vector<TreeRow> importTree(Control& control);
// The rows of the apply pop-up's tree, with their alerts.
std::vector<TreeRow> applyTree(Control& control);
const TreeRow* rowNamed(const std::vector<TreeRow>& rows, const std::string& name);
// The value the import tree says a row will take: the limit its note brings it to, else its own.
double valueTaken(const TreeRow& row);

// Imports the file through the dialog and waits for the status bar's word on it, which is to be
// `expectedStatus` (by default the word of an import that took every value), kept as the screenshot
// `shot`-done. Returns the dialog's tree as it was shown (and kept as the screenshot `shot`) before Import
// was pressed.
std::vector<TreeRow> importFile(Control& control, const std::filesystem::path& file, const std::string& name,
    const std::string& shot, const std::string& expectedStatus = "");

// Presses Apply on what the page holds as it stands (a profile just chosen or imported, or the values typed)
// and confirms with "Apply Changes". The apply tree is read and kept as the screenshot `shot` before it is
// confirmed. Returns the tree and the hardware writes ("Name(arguments)") of the apply.
std::pair<std::vector<TreeRow>, std::vector<std::string>> applyAndRecord(
    Control& control, const std::string& shot);

// The calls of a call record whose operation starts with `prefix`, as "Name(arguments)".
std::vector<std::string> writesOf(const json& calls, const std::string& prefix);

// The arguments of the writes of one operation.
std::vector<std::vector<long long>> argumentsOf(
    const std::vector<std::string>& writes, const std::string& name);

} // namespace e2e
