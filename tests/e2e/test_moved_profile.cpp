// A person moves a profile to another machine. On the source every control is first put at the top of its
// range (a hand-made profile of huge values, imported there so that each lands at that machine's own edge)
// and the profile is exported as the program writes it; then it is imported on the target and applied as it
// stands, as a person does once it is imported. What must hold on the target:
// - the import tree states every row's fate: a row that is not ticked says why, and no value is "adjusted"
//   to a limit of 0;
// - what the import tree ticks and the apply tree lists is written as the trees show it;
// - the apply question opens (never the Exception pop-up for something the import let through);
// - every write in the simulated library's call record, before the restart the apply asks for and after it,
//   lies within the target's own ranges and choices, read from the target's pages and bounded again by the
//   machine profile's own limits, so that the program is not only held against itself.
#include "ProfileFiles.h"
#include "Scenario.h"

#include "platform/SimulatedPc.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <vector>

using namespace e2e;

namespace {

json shippedMachine(const std::string& file)
{
    return json::parse(tmtest::readFile(tmtest::TempInstallation::shippedProfile(file)));
}

// ---- the source: a profile at the edges of its ranges, exported

// The top of each memory setting's list of choices on the page in view, by component ID: what a person picks
// last in its drop-down.
std::map<int, double> topChoices(Control& control)
{
    const json items
        = control.eval("(function() { var out = []; var groups = MemoryModel.listAllMemoryControls;"
                       " for (var g = 0; g < groups.length; ++g) { var items = groups[g].listMemoryControl;"
                       " for (var i = 0; i < items.length; ++i) { var s = items[i];"
                       " if (s.bMemMappingReq && s.varlDataBuffer.length > 0)"
                       " out.push([s.iConfigID, Math.max.apply(null, s.varlDataBuffer.map(Number))]); } }"
                       " return out; })()",
            json { { "name", "memoryViewSwitch" }, { "any", true } });
    std::map<int, double> out;
    for (const json& item : items)
        out[item[0].get<int>()] = item[1].get<double>();
    return out;
}

// The saved profile `base` with every value pushed past the top of its range. The operating mode is QBX
// Advanced, or Manual with the cores' speeds and voltages; the curve optimizer Per Core and Manual with a
// difference offset; the curve shaper ON. Memory settings are all taken by hand (in Manual), a choice at
// the top of its list.
json edgeProfile(const json& base, int ccds, int cores, bool manualMode, const std::map<int, double>& choices)
{
    const auto numbers
        = [](std::size_t count, double value) { return json(std::vector<double>(count, value)); };
    json out = base;
    json sections = json::array();
    for (json section : base.at("ProfileData")) {
        const std::string id = section.begin().key();
        const std::string title = section[id].begin().key();
        json& saved = section[id][title];
        json group = json::array({ saved[0] });
        json marked = json::array();
        const auto add = [&group](int record, int kind, const json& value, int owner) {
            group.push_back(json::array({ record, kind, value, owner }));
        };
        if (id == "3000") {
            add(3002, 1, manualMode ? 3008 : 3007, 3001);
            if (!manualMode) {
                for (int control : { 3009, 3010, 3011, 3012, 3013, 3014, 3015, 3017, 3018, 3019 })
                    add(control, 1, 99999, 3001);
                add(3020, 5, numbers(ccds, 99999), 3001);
            }
        } else if (id == "4000") {
            add(4002, 1, 4009, 4001);
            add(4003, 3, true, 4001);
            add(4009, 5, numbers(cores, -999), 4001);
            add(4010, 1, 10, 4001);
        } else if (id == "4100") {
            add(4102, 5, numbers(15, 999), 4101);
            add(4108, 3, true, 4101);
        } else {
            if (id == "5000" && manualMode) {
                add(5002, 3, true, 5001);
                add(5007, 5, numbers(cores, 99999), 5001);
                add(5003, 1, 99999, 5001);
                for (int voltage : { 5011, 5012, 5013 })
                    add(voltage, 2, 99.0, 5010);
            }
            for (std::size_t i = 1; i < saved.size(); ++i) {
                json record = saved[i];
                if (!record.is_array())
                    continue;
                const int rid = record[0];
                const int kind = record[1];
                if (id == "8000" && rid > 8005)
                    marked.push_back(rid);
                const auto choice = choices.find(rid);
                if (id == "8000" && choice != choices.end())
                    record[2] = choice->second;
                else if (rid >= 3000 && rid != 5005 && rid != 8005 && rid != 8017 && (kind == 1 || kind == 2))
                    record[2] = 99999;
                else if (kind == 6)
                    record[2] = numbers(record[2].size(), 99.0);
                group.push_back(record);
            }
        }
        group.push_back(json { { "1024", marked } });
        saved = group;
        sections.push_back(section);
    }
    out["ProfileData"] = sections;
    out["ProfileDescription"] = "at the edges";
    return out;
}

// Imports through the dialog and waits for the status bar's word on the import; returns the dialog's tree
// as it was shown.
std::vector<TreeRow> importThroughDialog(
    Control& control, const std::filesystem::path& file, const std::string& name, const std::string& shot)
{
    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    pickImportFile(control, file);
    EXPECT_TRUE(control.waitUntil("dialogMainButtonActive", "importExportDialog"));
    const std::vector<TreeRow> tree = importTree(control);
    control.grab(screenshotPath(shot));
    // And its end, as a person scrolls to it.
    control.eval("(function (item) { while (item && item.contentHeight === undefined) item = item.parent;"
                 " if (item) item.contentY = Math.max(0, item.contentHeight - item.height) })(parent)",
        "importExportTree");
    control.grab(screenshotPath(shot + "-end"));
    control.click(json { { "in", "importExportDialog" }, { "text", "Import" } });
    std::string status;
    EXPECT_TRUE(control.waitUntil(
        "CommonModel.strStatusBarMessage.indexOf('Profile " + name + " ') === 0", nullptr, 20s, &status))
        << status;
    return tree;
}

// The value of a record of a saved or exported profile; null when the profile holds none.
json recordValue(const json& profile, const std::string& section, int id)
{
    for (const json& saved : profile.at("ProfileData")) {
        if (!saved.contains(section))
            continue;
        for (const json& element : saved[section].begin().value())
            if (element.is_array() && element.size() >= 3 && element[0] == id)
                return element[2];
    }
    return nullptr;
}

// Exports, from `machineFile`, the profile "Edges" at the edges of that machine's ranges; the file's bytes.
std::string exportEdges(const std::string& machineFile, bool manualMode)
{
    const json machineProfile = shippedMachine(machineFile);
    const int ccds = machineProfile["processor"]["ccds"];
    const int cores = ccds * machineProfile["processor"]["coresPerCcd"].get<int>();
    Machine machine(machineFile);
    auto program = machine.startToMainFrame("source");
    Control& control = program->control();
    enterTuning(control, "Advanced");
    // The profile is made on the processor's page, or the memory's where the board lets the processor be
    // tuned in no way and its card stays shut.
    const json workCard = control.eval("enabled", kProcessorCard) == true ? kProcessorCard : kMemoryCard;
    control.click(workCard);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
    const std::optional<json> base = saveBase(machine, control);
    if (!base) {
        ADD_FAILURE() << "no base profile on " << machineFile;
        return {};
    }
    control.click(kMemoryCard);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
    EXPECT_TRUE(control.waitFor("memoryTuningPage"));
    const std::map<int, double> choices = topChoices(control);
    control.click(workCard);
    const std::filesystem::path made = machine.dir() / "handmade" / "Edges.json";
    std::filesystem::create_directories(made.parent_path());
    writeStateFile(made, edgeProfile(*base, ccds, cores, manualMode, choices));
    importThroughDialog(control, made, "Edges", "moved-profile-source-import");

    const std::filesystem::path folder = machine.dir() / "exported";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(control.waitUntil("CommonModel.strProfileLoaded === 'Edges'"));
    control.click("exportProfileButton");
    EXPECT_TRUE(control.waitFor("importExportDialog"));
    control.eval("chooseFolder('file://" + folder.string() + "')", "importExportDialog");
    EXPECT_TRUE(control.waitUntil("dialogMainButtonActive", "importExportDialog"));
    control.click(json { { "in", "importExportDialog" }, { "text", "Export" } });
    const std::filesystem::path exported = folder / "Edges.json";
    EXPECT_TRUE(tmtest::eventually([&] { return std::filesystem::exists(exported); })) << "nothing exported";
    std::string bytes;
    // The file is written whole in one step; once it is there, it is complete.
    EXPECT_TRUE(tmtest::eventually([&] {
        bytes = tmtest::readFile(exported);
        return !bytes.empty();
    }));
    // It holds the edges of this machine: its board's PPT, its deepest curve offset on every core. Where the
    // board lets the processor be tuned in no way, the import took none of the processor's values: the
    // profile keeps them as the hand-made file gave them, as it keeps the mode and the offsets Manual could
    // not take.
    const std::optional<json> edges = machine.stateFile("exported/Edges.json");
    EXPECT_TRUE(edges.has_value());
    const bool tunable = workCard == kProcessorCard;
    if (edges && !manualMode && tunable) {
        EXPECT_EQ(recordValue(*edges, "3000", 3009), machineProfile["processor"]["limits"]["pptW"])
            << machineFile;
        const json deepest = control.eval("CpuCurveOptimizerModel.iCpuCoMinOffsetValue",
            json { { "name", "maxTemperatureRow" }, { "any", true } });
        EXPECT_EQ(recordValue(*edges, "4000", 4009), json(std::vector<int>(cores, deepest.get<int>())))
            << machineFile;
    }
    const std::optional<json> handmade = machine.stateFile("handmade/Edges.json");
    EXPECT_TRUE(handmade.has_value());
    if (edges && handmade && (manualMode || !tunable)) {
        EXPECT_EQ(recordValue(*edges, "4000", 4002), recordValue(*handmade, "4000", 4002)) << machineFile;
        EXPECT_EQ(recordValue(*edges, "4000", 4009), recordValue(*handmade, "4000", 4009)) << machineFile;
    }
    if (edges && handmade && !tunable)
        EXPECT_EQ(recordValue(*edges, "3000", 3009), recordValue(*handmade, "3000", 3009)) << machineFile;
    expectNoWarnings(control, "exporting at the edges on " + machineFile);
    expectCleanEnd(program->close());
    return bytes;
}

// ---- the target's ranges

struct Span {
    double lowest = 0;
    double highest = -1;
    bool holds(double value) const { return value >= lowest - 1e-9 && value <= highest + 1e-9; }
};

std::ostream& operator<<(std::ostream& out, const Span& span)
{
    return out << "[" << span.lowest << ", " << span.highest << "]";
}

struct MemorySetting {
    Span range;
    bool choices = false;
    std::vector<double> values;
    bool allows(double value) const
    {
        if (!choices)
            return range.holds(value);
        return std::any_of(
            values.begin(), values.end(), [value](double v) { return std::abs(v - value) < 1e-9; });
    }
};

// What the target's pages offer, read from the program's models once the profile is imported, each range
// narrowed by what the machine profile itself says of the machine.
struct TargetRanges {
    json machine;
    std::map<std::string, Span> operating; // the imported mode's controls, by name
    Span offset;
    Span shaper;
    Span maxTemperature;
    Span ioClockMin;
    Span ioClockMax;
    Span coreSpeed;
    Span coreVoltage;
    std::map<int, MemorySetting> memory; // by component ID (a per-CCD voltage by its first CCD)
    int ccds = 0;
    int coresPerCcd = 0;
};

Span spanOf(const json& pair)
{
    return Span { pair.at(0).get<double>(), pair.at(1).get<double>() };
}

std::map<int, MemorySetting> readMemoryRanges(Control& control)
{
    std::map<int, MemorySetting> out;
    const json memory = control.eval(
        "(function() { var out = []; var groups = MemoryModel.listAllMemoryControls;"
        " for (var g = 0; g < groups.length; ++g) { var items = groups[g].listMemoryControl;"
        " for (var i = 0; i < items.length; ++i) { var s = items[i];"
        " if (s.varMinValue === undefined || !s.bTuningSupported) continue;"
        " out.push([s.iConfigID, Number(s.varMinValue), Number(s.varMaxValue), s.bMemMappingReq,"
        " s.varlDataBuffer.map(Number), s.strUnitsTuning === 'MT/s' ? 2 : 1]); } }"
        " return out; })()",
        json { { "name", "memoryViewSwitch" }, { "any", true } });
    for (const json& item : memory) {
        // The firmware takes clocks in MHz, whatever unit the page shows them in.
        const double perMhz = item[5].get<double>();
        std::vector<double> values = item[4].get<std::vector<double>>();
        for (double& value : values)
            value /= perMhz;
        MemorySetting setting { Span { item[1].get<double>() / perMhz, item[2].get<double>() / perMhz },
            item[3].get<bool>(), values };
        out.emplace(item[0].get<int>(), setting);
    }
    return out;
}

// Where the processor's models are reached from: a row of its tuning page, shown or not.
const json kCpuScope { { "name", "maxTemperatureRow" }, { "any", true } };

void readProcessorRanges(Control& control, const std::string& machineFile, TargetRanges& t)
{
    t.machine = shippedMachine(machineFile);
    const json& processor = t.machine["processor"];
    t.ccds = processor["ccds"];
    t.coresPerCcd = processor["coresPerCcd"];
    const json& cpuScope = kCpuScope;
    for (const json& control : control.eval("OcModel.advancedOcModeModelTuning.map(c => [c.strCompName, "
                                            "c.iCompMinimumVal, c.iCompMaximumVal])",
             cpuScope))
        t.operating[control[0].get<std::string>()]
            = Span { control[1].get<double>(), control[2].get<double>() };
    t.offset = spanOf(control.eval("[CpuCurveOptimizerModel.iCpuCoMinOffsetValue, Math.min(0, "
                                   "CpuCurveOptimizerModel.iCpuCoMaxOffsetValue)]",
        cpuScope));
    t.shaper
        = spanOf(control.eval("(function() { var cell = CpuCurveShaperModel.listTuningRows[1].listCells[1]; "
                              "return [cell.iMin, cell.iMax] })()",
            cpuScope));
    t.maxTemperature = spanOf(control.eval("[Number(AdditionalModel.varMaxTemperatureMinLimit), "
                                           "Number(AdditionalModel.varMaxTemperatureMaxLimit)]",
        cpuScope));
    t.ioClockMin = spanOf(control.eval(
        "[AdditionalModel.iTuningIOClockMinValueMin, AdditionalModel.iTuningIOClockMinValueMax]", cpuScope));
    t.ioClockMax = spanOf(control.eval(
        "[AdditionalModel.iTuningIOClockMaxValueMin, AdditionalModel.iTuningIOClockMaxValueMax]", cpuScope));
    t.coreSpeed = spanOf(control.eval("[CoreModel.iMinCoreSpeed, CoreModel.iBIOSCoreSpeedLimit > 0 ?"
                                      " Math.min(CoreModel.iMaxCoreSpeed, CoreModel.iBIOSCoreSpeedLimit) :"
                                      " CoreModel.iMaxCoreSpeed]",
        cpuScope));
    t.coreVoltage = spanOf(control.eval("[CoreModel.dMinVoltage, CoreModel.dMaxVoltageLimit > 0 ?"
                                        " Math.min(CoreModel.dMaxVoltage, CoreModel.dMaxVoltageLimit) :"
                                        " CoreModel.dMaxVoltage]",
        cpuScope));

    // The machine profile's own word: the board's limits, the firmware's temperature limit, the I/O clock's
    // range, the fastest clock and the highest voltage the firmware allows.
    const json& limits = processor["limits"];
    const auto narrow = [](Span& span, double highest) { span.highest = std::min(span.highest, highest); };
    for (auto& [name, span] : t.operating) {
        if (name == "PPT")
            narrow(span, limits["pptW"].get<double>());
        else if (name == "TDC" || name == "TDC (CPU)")
            narrow(span, limits["tdcA"].get<double>());
        else if (name == "EDC" || name == "EDC (CPU)")
            narrow(span, limits["edcA"].get<double>());
        else if (name == "TDC (SOC)")
            narrow(span, limits["socTdcA"].get<double>());
        else if (name == "EDC (SOC)")
            narrow(span, limits["socEdcA"].get<double>());
    }
    narrow(t.maxTemperature, limits["thermalLimitC"].get<double>());
    const double ioLowest = processor.value("ioClockMinMhz", 800);
    const double ioHighest = processor.value("ioClockMaxMhz", 2400);
    for (Span* io : { &t.ioClockMin, &t.ioClockMax }) {
        io->lowest = std::max(io->lowest, ioLowest);
        narrow(*io, ioHighest);
    }
    narrow(t.coreSpeed, processor["clocks"]["boostMhz"].get<double>() + 300);
    narrow(t.coreVoltage, 1.5);
}

// ---- the writes

struct Write {
    std::string name;
    std::vector<double> arguments; // numbers, true as 1 and false as 0, a bracketed list flattened
};

std::ostream& operator<<(std::ostream& out, const Write& write)
{
    out << write.name << "(";
    for (std::size_t i = 0; i < write.arguments.size(); ++i)
        out << (i ? "," : "") << write.arguments[i];
    return out << ")";
}

std::vector<Write> writesIn(const json& calls)
{
    std::vector<Write> out;
    const std::regex token("true|false|-?[0-9]+(\\.[0-9]+)?(e[-+]?[0-9]+)?");
    for (const json& call : calls) {
        const std::string name = call["name"];
        if (name.rfind("Set", 0) != 0)
            continue;
        Write write { name, {} };
        const std::string text = call["arguments"];
        for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator();
             ++it) {
            const std::string number = it->str();
            write.arguments.push_back(number == "true" ? 1 : number == "false" ? 0 : std::stod(number));
        }
        out.push_back(write);
    }
    return out;
}

// Memory writes: the operation, the setting it writes and the factor from the written number to the page's.
struct MemoryWrite {
    int id;
    double toPage;
};

const std::map<std::string, MemoryWrite>& memoryWrites()
{
    static const std::map<std::string, MemoryWrite> writes {
        { "SetCurrentMemClock", { 8014, 1 } },
        { "SetCurrentFCLK", { 8015, 1 } },
        { "SetMemVDDIO", { 8020, 0.001 } },
        { "SetMemVDDQ", { 8021, 0.001 } },
        { "SetMemAPUVDDIO", { 8022, 0.001 } },
        { "SetMemVDD11S3", { 8023, 0.001 } },
        { "SetMemVDDMisc", { 8024, 0.001 } },
        { "SetMemVTT", { 8025, 0.001 } },
        { "SetVDDRSOC", { 8026, 1 / 160.0 } },
        { "SetCldoVDDP", { 8027, 0.001 } },
        { "SetCldoVDDG", { 8030, 0.001 } },
        { "SetCldoVDDGIOD", { 8032, 0.001 } },
        { "SetMemCtrlVPP", { 8034, 0.001 } },
        { "SetMemCtrlTcl", { 8036, 1 } },
        { "SetMemCtrlTrp", { 8037, 1 } },
        { "SetMemCtrlTrcdrd", { 8038, 1 } },
        { "SetMemCtrlTrcdwr", { 8039, 1 } },
        { "SetMemCtrlTrc", { 8040, 1 } },
        { "SetMemCtrlTras", { 8041, 1 } },
        { "SetMemCtrlTcwl", { 8042, 1 } },
        { "SetMemCtrlTrfc", { 8043, 1 } },
        { "SetMemCtrlTrfc2", { 8044, 1 } },
        { "SetMemCtrlTrfc4", { 8045, 1 } },
        { "SetMemCtrlTfaw", { 8046, 1 } },
        { "SetMemCtrlTrrdS", { 8047, 1 } },
        { "SetMemCtrlTrrdL", { 8048, 1 } },
        { "SetMemCtrlTwr", { 8049, 1 } },
        { "SetMemCtrlTwtrS", { 8050, 1 } },
        { "SetMemCtrlTwtrL", { 8051, 1 } },
        { "SetMemCtrlTCke", { 8052, 1 } },
        { "SetMemCtrlTrtp", { 8053, 1 } },
        { "SetMemCtrlTrdrdSc", { 8054, 1 } },
        { "SetMemCtrlTrdrdScL", { 8055, 1 } },
        { "SetMemCtrlTrdrdSd", { 8056, 1 } },
        { "SetMemCtrlTrcpage", { 8057, 1 } },
        { "SetMemCtrlTrdrdDd", { 8058, 1 } },
        { "SetMemCtrlTwrwrSc", { 8059, 1 } },
        { "SetMemCtrlTwrwrScL", { 8060, 1 } },
        { "SetMemCtrlTwrwrSd", { 8061, 1 } },
        { "SetMemCtrlTwrwrDd", { 8062, 1 } },
        { "SetMemCtrlTrdwr", { 8063, 1 } },
        { "SetMemCtrlTrcd", { 8064, 1 } },
        { "SetMemCtrlTrfcSb", { 8065, 1 } },
        { "SetMemCtrlTwrrd", { 8066, 1 } },
        { "SetMemCtrlCmd2t", { 8068, 1 } },
        { "SetMemCtrlGearDownEn", { 8069, 1 } },
        { "SetMemCtrlDRAMDataDriveStrength", { 8070, 1 } },
        { "SetDRAMDataDriveStrengthPullUp", { 8071, 1 } },
        { "SetDRAMDataDriveStrengthPullDown", { 8072, 1 } },
        { "SetMemCtrlPowerDownEnable", { 8073, 1 } },
        { "SetMemCtrlPROCDataDriveStrength", { 8074, 1 } },
        { "SetProcDataDriveStrengthPullUp", { 8075, 1 } },
        { "SetProcDataDriveStrengthPullDown", { 8076, 1 } },
        { "SetMemCtrlProcODT", { 8077, 1 } },
        { "SetMemCtrlProcODTCA", { 8078, 1 } },
        { "SetMemCtrlProcODTCK", { 8079, 1 } },
        { "SetMemCtrlProcODTDQ", { 8080, 1 } },
        { "SetMemCtrlProcODTDQS", { 8081, 1 } },
        { "SetMemCtrlProcODTPullUp", { 8082, 1 } },
        { "SetMemCtrlProcODTPullDown", { 8083, 1 } },
        { "SetMemCtrlRttNom", { 8085, 1 } },
        { "SetMemCtrlRttWR", { 8086, 1 } },
        { "SetMemCtrlRttNomWr", { 8087, 1 } },
        { "SetMemCtrlRttNomRd", { 8088, 1 } },
        { "SetMemCtrlRttParkDqs", { 8089, 1 } },
        { "SetMemCtrlRttPark", { 8090, 1 } },
        { "SetMemCtrlCsOdtSetup", { 8092, 1 } },
        { "SetMemCtrlAddrCmdSetup", { 8093, 1 } },
        { "SetMemCtrlCkeSetup", { 8094, 1 } },
        { "SetMemCtrlCadBusClkDrvStren", { 8096, 1 } },
        { "SetMemCtrlCadBusAddrCmdDrvStren", { 8097, 1 } },
        { "SetMemCtrlCadBusCsOdtCmdDrvStren", { 8098, 1 } },
        { "SetMemCtrlCadBusCkeDrvStren", { 8099, 1 } },
        { "SetProcCSDriveStrength", { 8100, 1 } },
        { "SetProcCKDriveStrength", { 8101, 1 } },
        { "SetRobustTrainingMode", { 8106, 1 } },
        { "SetVeltoRXData", { 8103, 1 } },
        { "SetVeltoTXData", { 8104, 1 } },
        { "SetVeltoControlLine", { 8105, 1 } },
    };
    return writes;
}

// Switches and words whose every value the hardware names itself: a write of them is judged by the rows
// that led to it, not by a range.
const std::set<std::string> kSwitches { "SetClockOCMode", "SetUClockMode", "SetMemoryInterleaveMode",
    "SetSMTEnableDisable", "SetLCMEnableDisable", "SetEcoMode", "SetDownCoreConfig", "SetPROCHOTDisable",
    "SetXPRFMode", "SetXPRFProfile", "SetOCFuseStatus" };

// Every write lies within the target's ranges; one the scenario cannot place fails too, so that nothing
// goes unchecked.
void expectWithinTarget(const std::vector<Write>& writes, const TargetRanges& t, const std::string& when)
{
    const auto inSpan = [&](const Write& write, double value, const Span& span) {
        EXPECT_TRUE(span.holds(value)) << when << ": " << write << " outside " << span;
    };
    const auto operating = [&](const std::string& name) {
        const auto found = t.operating.find(name);
        return found == t.operating.end() ? Span {} : found->second;
    };
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const Write& w = writes[i];
        const std::vector<double>& a = w.arguments;
        // The 2T command rate and gear-down mode exclude each other: switching one on clears the other with
        // the same call, whether or not this memory has it.
        const auto follows = [&](const char* name, double value) {
            return i > 0 && writes[i - 1].name == name
                && writes[i - 1].arguments == std::vector<double> { value };
        };
        if ((w.name == "SetMemCtrlGearDownEn" && follows("SetMemCtrlCmd2t", 1)
                && a == std::vector<double> { 0 })
            || (w.name == "SetMemCtrlCmd2t" && follows("SetMemCtrlGearDownEn", 1)
                && a == std::vector<double> { 0 }))
            continue;
        if (a.empty()) {
            EXPECT_TRUE(kSwitches.count(w.name)) << when << ": " << w;
            continue;
        }
        if (w.name == "SetPPT")
            inSpan(w, a[0] / 1000, operating("PPT"));
        else if (w.name == "SetTDCVDD" || w.name == "SetTDC")
            inSpan(
                w, a[0] / 1000, t.operating.count("TDC (CPU)") ? operating("TDC (CPU)") : operating("TDC"));
        else if (w.name == "SetEDCVDD" || w.name == "SetEDC")
            inSpan(
                w, a[0] / 1000, t.operating.count("EDC (CPU)") ? operating("EDC (CPU)") : operating("EDC"));
        else if (w.name == "SetTDCSOC")
            inSpan(w, a[0] / 1000, operating("TDC (SOC)"));
        else if (w.name == "SetEDCSOC")
            inSpan(w, a[0] / 1000, operating("EDC (SOC)"));
        else if (w.name == "SetAutoOverClockingCPU")
            inSpan(w, a[0], operating("Boost Override CPU"));
        else if (w.name == "SetAutoOverClockingGPU")
            inSpan(w, a[0], operating("Boost Override GPU"));
        else if (w.name == "SetQBXScalarValue")
            inSpan(w, a[0], operating("QBX Scalar"));
        else if (w.name == "SetPerCCDFrequencyOptimizer") {
            ASSERT_EQ(a.size(), 3u) << w;
            EXPECT_LT(a[2], t.ccds) << when << ": " << w;
            inSpan(w, a[0], operating("CCD Frequency Optimizer " + std::to_string(int(a[2]))));
        } else if (w.name == "SetCurveOptimizerPerCore") {
            ASSERT_EQ(a.size(), 3u) << w;
            EXPECT_LT(a[0], t.ccds) << when << ": " << w;
            EXPECT_LT(a[1], t.coresPerCcd) << when << ": " << w;
            inSpan(w, a[2], t.offset);
        } else if (w.name == "SetCurveOptimizerPerCcd") {
            EXPECT_LT(a[0], t.ccds) << when << ": " << w;
            inSpan(w, a.back(), t.offset);
        } else if (w.name == "SetCurveOptimizerAllCores") {
            inSpan(w, a[0], t.offset);
        } else if (w.name == "SetCurveOptimizer") {
            // The firmware's form: a magnitude.
            inSpan(w, -std::abs(a.back()), t.offset);
        } else if (w.name == "SetCurveShaper") {
            ASSERT_EQ(a.size(), 4u) << w;
            EXPECT_LE(a[0], 4) << when << ": " << w;
            for (std::size_t i = 1; i < a.size(); ++i)
                inSpan(w, a[i], t.shaper);
        } else if (w.name == "SetcHTCLimit")
            inSpan(w, a[0], t.maxTemperature);
        else if (w.name == "SetIOClock") {
            inSpan(w, a[0], t.ioClockMin);
            inSpan(w, a[1], t.ioClockMax);
        } else if (w.name == "SetIOClockSingle")
            inSpan(w, a[0], t.ioClockMax);
        else if (w.name == "SetOverclockFreqAllCores")
            inSpan(w, a[0], t.coreSpeed);
        else if (w.name == "SetOverclockFreqPerCore") {
            ASSERT_EQ(a.size(), 4u) << w;
            EXPECT_LT(a[0], t.ccds) << when << ": " << w;
            inSpan(w, a[3], t.coreSpeed);
        } else if (w.name == "SetOverclockCPUVoltage")
            // The core rail's voltage identifiers step by 5 mV.
            inSpan(w, a[0] / 200.0, t.coreVoltage);
        else if (w.name == "SetCurrentVoltage") {
            ASSERT_EQ(a.size(), 3u) << w;
            inSpan(w, a[1], t.coreVoltage);
        } else if (const auto memory = memoryWrites().find(w.name); memory != memoryWrites().end()) {
            const auto setting = t.memory.find(memory->second.id);
            if (setting == t.memory.end()) {
                ADD_FAILURE() << when << ": " << w << " writes a setting this memory does not offer";
                continue;
            }
            const double value = a[0] * memory->second.toPage;
            EXPECT_TRUE(setting->second.allows(value))
                << when << ": " << w << " is not among the choices or outside " << setting->second.range;
            if (memory->second.id == 8030 || memory->second.id == 8032)
                EXPECT_LT(a.back(), t.ccds) << when << ": " << w;
        } else {
            EXPECT_TRUE(kSwitches.count(w.name)) << when << ": a write the scenario cannot place: " << w;
        }
    }
}

// ---- the target: import, apply

// The name of a list's row with its number left out ("Core 12 Offset" -> "Core # Offset"), so that a list's
// rows are told apart from another's; empty for a row of no list.
std::string listOf(const std::string& name)
{
    static const std::regex number("[0-9]+");
    const std::string list = std::regex_replace(name, number, "#");
    return list == name ? std::string() : list;
}

// Every row that is not ticked says why. A list says it once, on its first row: its other rows carry that.
void expectEveryRefusalSaysWhy(const std::vector<TreeRow>& tree, const std::string& when)
{
    std::string carried;
    std::string carriedList;
    for (const TreeRow& row : tree) {
        static const std::regex limitOfZero("Allowed limit : 0$", std::regex::multiline);
        EXPECT_FALSE(std::regex_search(row.alert, limitOfZero))
            << when << ": " << row.name << ": " << row.alert;
        if (row.supported) {
            carried.clear();
            continue;
        }
        const std::string list = listOf(row.name);
        if (!row.alert.empty()) {
            carried = row.alert;
            carriedList = list;
            continue;
        }
        EXPECT_TRUE(!carried.empty() && !list.empty() && list == carriedList)
            << when << ": " << row.name << " (" << row.selected << ") is not taken and says not why";
    }
}

const TreeRow* expectRow(const std::vector<TreeRow>& tree, const std::string& name)
{
    const TreeRow* row = rowNamed(tree, name);
    EXPECT_NE(row, nullptr) << "no row " << name;
    return row;
}

void expectRefused(const std::vector<TreeRow>& tree, const std::string& name, const std::string& why)
{
    if (const TreeRow* row = expectRow(tree, name)) {
        EXPECT_FALSE(row->supported) << name;
        EXPECT_EQ(row->alert, why) << name;
    }
}

struct Moved {
    std::vector<TreeRow> imported;
    std::vector<TreeRow> applied;
    TargetRanges ranges;
    // The writes of the apply, and of the start after the restart it asked for.
    std::vector<Write> writes;
};

// A row of the trees whose value one write carries, as one of its arguments times a factor.
struct Carried {
    const char* row;
    const char* write;
    std::size_t argument;
    double factor;
};

// Values of every area that each edge profile holds and every target has.
const Carried kCarried[] = {
    { "PPT", "SetPPT", 0, 1000 },
    { "Max Temperature", "SetcHTCLimit", 0, 1 },
    { "Min I/O Clock", "SetIOClock", 0, 1 },
    { "Max I/O Clock", "SetIOClock", 1, 1 },
    { "Memory Clock", "SetCurrentMemClock", 0, 0.5 }, // the page in MT/s, the firmware in MHz
    { "VDD 11 S3", "SetMemVDD11S3", 0, 1000 },
    { "Tcl", "SetMemCtrlTcl", 0, 1 },
};

// Apply writes the profile's values: a row of kCarried that the import tree ticks and the apply tree lists
// (a value in force already is not listed, and one the profile's mode leaves without effect shows "NA") is
// listed with the value the import tree said it takes, and the call record holds that value.
void expectTakenValuesWritten(const Moved& moved, const std::string& when)
{
    int checked = 0;
    for (const Carried& carried : kCarried) {
        const TreeRow* imported = rowNamed(moved.imported, carried.row);
        const TreeRow* applied = rowNamed(moved.applied, carried.row);
        if (!imported || !imported->supported || !applied || applied->selected == "NA")
            continue;
        ++checked;
        const double taken = valueTaken(*imported);
        EXPECT_DOUBLE_EQ(std::stod(applied->selected), taken)
            << when << ": " << carried.row << " imported as " << imported->selected << " (" << imported->alert
            << ")";
        const double written = taken * carried.factor;
        EXPECT_TRUE(std::any_of(moved.writes.begin(), moved.writes.end(),
            [&](const Write& w) {
                return w.name == carried.write && w.arguments.size() > carried.argument
                    && std::abs(w.arguments[carried.argument] - written) < 1e-6;
            }))
            << when << ": " << carried.row << " " << taken << " is not written as " << carried.write;
    }
    EXPECT_GT(checked, 0) << when << ": none of the profile's values was applied";
}

// The speed the writes leave each core of the target at, in the operating system's order (CCD by CCD): the
// all-cores write, or a write of that core (the start after a restart writes the speeds of the cores one by
// one); nothing where neither reached it.
std::vector<std::optional<double>> speedsReached(const Moved& moved)
{
    const int coresPerCcx = moved.ranges.machine["processor"].value("coresPerCcx", moved.ranges.coresPerCcd);
    std::optional<double> allCores;
    std::map<std::vector<double>, double> perCore; // by CCD, CCX and core position
    for (const Write& w : moved.writes) {
        if (w.name == "SetOverclockFreqAllCores" && !w.arguments.empty()) {
            allCores = w.arguments[0];
            perCore.clear();
        } else if (w.name == "SetOverclockFreqPerCore" && w.arguments.size() == 4) {
            perCore[{ w.arguments[0], w.arguments[1], w.arguments[2] }] = w.arguments[3];
        }
    }
    std::vector<std::optional<double>> out;
    for (int ccd = 0; ccd < moved.ranges.ccds; ++ccd)
        for (int k = 0; k < moved.ranges.coresPerCcd; ++k) {
            const auto found
                = perCore.find({ double(ccd), double(k / coresPerCcx), double(k % coresPerCcx) });
            out.push_back(found != perCore.end() ? std::optional<double>(found->second) : allCores);
        }
    return out;
}

// A ticked all-cores speed ("Target Frequency") reaches every core of the target: nothing the tree ticks may
// be left out of the writes.
void expectTickedSpeedWritten(const Moved& moved, const std::string& when)
{
    const TreeRow* row = rowNamed(moved.imported, "Target Frequency");
    if (!row || !row->supported)
        return;
    const std::vector<std::optional<double>> reached = speedsReached(moved);
    for (std::size_t core = 0; core < reached.size(); ++core)
        EXPECT_EQ(reached[core], std::optional<double>(valueTaken(*row)))
            << when << ": the ticked Target Frequency " << row->selected << " (" << row->alert
            << ") does not reach core " << core;
}

// Where the apply tree lists each core's speed ("Core 0", ...), every core is written the speed its row
// shows.
void expectCoreSpeedsWrittenAsShown(const Moved& moved, const std::string& when)
{
    const std::vector<std::optional<double>> reached = speedsReached(moved);
    for (std::size_t core = 0; core < reached.size(); ++core) {
        const TreeRow* row = rowNamed(moved.applied, "Core " + std::to_string(core));
        if (!row) {
            ADD_FAILURE() << when << ": the apply tree shows no speed of core " << core;
            continue;
        }
        EXPECT_EQ(reached[core], std::optional<double>(std::stod(row->selected)))
            << when << ": core " << core << " is shown going to " << row->selected;
    }
}

// The machine's own board, but for the older part's, whose chipset takes no processor overclock and whose
// processor card therefore does not open for tuning: the profiles moved to it bring the processor's values,
// so there the older part stands on a board that takes them (as SimulatedHardware::withProcessorTuning puts
// it in the tests that run without the window).
json boardFor(const std::string& machineFile)
{
    return machineFile == "ddr4-older.json" ? json { { "board", { { "chipset", "Valmor T670" } } } }
                                            : json::object();
}

// Imports `bytes` on a fresh `machineFile` and applies it as it stands; the restart the apply asks for
// follows, and the start after it. Every write of the two starts is held against the target's ranges.
Moved importAndApply(const std::string& bytes, const std::string& machineFile, const std::string& shot)
{
    Moved moved;
    Machine machine(machineFile, boardFor(machineFile));
    auto program = machine.startToMainFrame("target");
    Control& control = program->control();
    // The memory's ranges are read from its Workspace first: the profile's page is the processor's.
    enterTuning(control, "Advanced", kMemoryCard);
    EXPECT_TRUE(control.waitFor("memoryTuningPage"));
    moved.ranges.memory = readMemoryRanges(control);
    control.click(kProcessorCard);
    const std::filesystem::path file = machine.dir() / "moved" / "Edges.json";
    tmtest::writeFile(file, bytes);
    moved.imported = importThroughDialog(control, file, "Edges", shot + "-import");
    expectEveryRefusalSaysWhy(moved.imported, shot);
    // The processor's, with the imported mode's controls.
    readProcessorRanges(control, machineFile, moved.ranges);

    // Applied as it stands, as a person does once the profile is imported.
    control.calls(true);
    const int restartsBefore = plat::restartCount();
    control.click("applyButton");
    // The apply question, and never the Exception pop-up.
    if (!control.waitFor("restartPopup")) {
        control.grab(screenshotPath(shot + "-no-question"));
        ADD_FAILURE() << shot << ": the apply question did not open; "
                      << control.eval("CommonModel.strStatusBarMessage").dump();
        return moved;
    }
    moved.applied = applyTree(control);
    control.grab(screenshotPath(shot + "-apply"));
    const json restartButton { { "in", "restartPopup" }, { "text", "Apply Changes & Restart" } };
    if (!control.shown(restartButton)) {
        control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });
        EXPECT_TRUE(control.waitUntil("text.indexOf('Last applied Tuning: ') === 0", "statusText", 20s));
        moved.writes = writesIn(control.calls(true));
        expectWithinTarget(moved.writes, moved.ranges, shot + ", the apply");
        expectTickedSpeedWritten(moved, shot);
        expectTakenValuesWritten(moved, shot);
        expectNoWarnings(control, shot);
        expectCleanEnd(program->close());
        return moved;
    }
    control.click(restartButton);
    EXPECT_TRUE(tmtest::eventually([&] { return plat::restartCount() == restartsBefore + 1; }))
        << "no restart was asked for";
    moved.writes = writesIn(control.calls(true));
    expectWithinTarget(moved.writes, moved.ranges, shot + ", the apply");
    expectNoWarnings(control, shot);
    // The restart ends the program, as the system's shutdown would.
    if (program->running())
        program->signal(SIGTERM);
    program->end();

    auto after = machine.startAfterRestart("after");
    Control& again = after->control();
    EXPECT_TRUE(tmtest::eventually([&] { return !machine.stateFile("TodoTQ.json").has_value(); }))
        << "the to-do file outlived the start after the restart";
    const std::vector<Write> afterRestart = writesIn(again.calls(true));
    expectWithinTarget(afterRestart, moved.ranges, shot + ", after the restart");
    moved.writes.insert(moved.writes.end(), afterRestart.begin(), afterRestart.end());
    expectTickedSpeedWritten(moved, shot + ", with the start after the restart");
    expectTakenValuesWritten(moved, shot + ", with the start after the restart");
    expectNoWarnings(again, shot + " after the restart");
    expectCleanEnd(after->close());
    return moved;
}

// The DDR5 settings a DDR4 machine does not have: refused, each saying so.
void expectDdr5SettingsRefused(const std::vector<TreeRow>& tree)
{
    for (const char* name : { "Velto RX Data", "Velto TX Data", "Velto Control Line", "TrfcSb",
             "DRAMDataDriveStrength_PullUp", "DRAMDataDriveStrength_PullDown", "PROCDataDriveStrength_PullUp",
             "PROCDataDriveStrength_PullDown", "PROCODTCA", "PROCODTCK", "PROCODTDQ", "PROCODTDQS",
             "PROCODT_PullUp", "PROCODT_PullDown", "RttNomWr", "RttNomRd", "RttParkDqs",
             "PROC_CS_DriveStrength", "PROC_CK_DriveStrength" })
        expectRefused(tree, name, "This memory has no such setting.");
}

class MovedProfile : public Scenario { };

TEST_F(MovedProfile, FromFourCcdsToTheDefaultMachine)
{
    const std::string bytes = exportEdges("four-ccd.json", false);
    ASSERT_FALSE(bytes.empty());
    const Moved moved = importAndApply(bytes, "default.json", "moved-profile-four-ccd-default");
    const std::string offsets = "The list holds 32 entries; this processor has 16.";
    for (const char* name : { "Mode", "Method", "Difference Offset Value" })
        expectRefused(moved.imported, name, offsets);
    expectRefused(moved.imported, "Active CCD Mode", "This processor has no Active CCD Mode.");
    if (const TreeRow* ppt = expectRow(moved.imported, "PPT")) {
        EXPECT_TRUE(ppt->supported);
        EXPECT_EQ(ppt->alert,
            "Imported Value : 350 will be adjusted to Maximum Allowed limit : "
                + std::to_string(shippedMachine("default.json")["processor"]["limits"]["pptW"].get<int>()));
    }
    // The U clock follows the memory clock: shown when the profile was saved, never a value to import.
    EXPECT_EQ(rowNamed(moved.imported, "U Clock"), nullptr);
    // The rest applies: the curve shaper ON at the top of this machine's range, the PPT at this board's.
    ASSERT_FALSE(moved.applied.empty());
    if (const TreeRow* shaper = expectRow(moved.applied, "Curve Shaper"))
        EXPECT_EQ(shaper->selected, "ON");
}

TEST_F(MovedProfile, FromTheLargestCoreCountToOneCcdAndToDdr4)
{
    const std::string bytes = exportEdges("max-cores.json", false);
    ASSERT_FALSE(bytes.empty());
    const Moved oneCcd = importAndApply(bytes, "one-ccd.json", "moved-profile-max-cores-one-ccd");
    expectRefused(oneCcd.imported, "Mode", "The list holds 96 entries; this processor has 8.");
    expectRefused(
        oneCcd.imported, "Difference Offset Value", "The list holds 96 entries; this processor has 8.");
    EXPECT_FALSE(oneCcd.applied.empty());

    const Moved ddr4 = importAndApply(bytes, "ddr4-older.json", "moved-profile-max-cores-ddr4");
    expectDdr5SettingsRefused(ddr4.imported);
    // This processor has no QBX Advanced: its values go nowhere, and say so.
    expectRefused(ddr4.imported, "Control Mode", "This processor does not offer this mode.");
    if (const TreeRow* ppt = expectRow(ddr4.imported, "PPT"))
        EXPECT_FALSE(ppt->supported);
    EXPECT_FALSE(ddr4.applied.empty());
}

// A Manual-mode profile of Core Sync and the all-cores speed, taken to one CCD in the advanced view, where
// the page has no Core Sync: Core Sync is refused, and so is the list of 96 cores' speeds; the all-cores
// speed, the one the profile's page wrote for every core, is ticked and becomes each core's own speed, which
// that page writes. The profile brings Manual, which the older part's processor offers as well: there too
// Apply writes every core the speed the apply tree shows it.
TEST_F(MovedProfile, AManualModeProfileFromTheLargestCoreCountToOneCcdAndDdr4)
{
    const std::string bytes = exportEdges("max-cores.json", true);
    ASSERT_FALSE(bytes.empty());
    for (const auto& [target, shot] : { std::pair { "one-ccd.json", "moved-profile-manual-one-ccd" },
             std::pair { "ddr4-older.json", "moved-profile-manual-ddr4" } }) {
        SCOPED_TRACE(target);
        const Moved moved = importAndApply(bytes, target, shot);
        expectRefused(moved.imported, "Core Sync", "With one CCD this processor has no Core Sync.");
        if (const TreeRow* speed = expectRow(moved.imported, "Target Frequency"))
            EXPECT_TRUE(speed->supported) << speed->alert;
        if (const TreeRow* mode = expectRow(moved.imported, "Control Mode")) {
            EXPECT_TRUE(mode->supported) << mode->alert;
            EXPECT_EQ(mode->selected, "Manual");
        }
        ASSERT_FALSE(moved.applied.empty());
        expectCoreSpeedsWrittenAsShown(moved, shot);
        if (std::string(target) == "ddr4-older.json")
            expectDdr5SettingsRefused(moved.imported);
    }
}

// On two CCDs Core Sync is taken, and with it the all-cores speed, which reaches every core.
TEST_F(MovedProfile, AManualModeProfileFromTheLargestCoreCountToTwoCcds)
{
    const std::string bytes = exportEdges("max-cores.json", true);
    ASSERT_FALSE(bytes.empty());
    const Moved moved = importAndApply(bytes, "default.json", "moved-profile-manual-default");
    if (const TreeRow* sync = expectRow(moved.imported, "Core Sync"))
        EXPECT_TRUE(sync->supported) << sync->alert;
    const TreeRow* speed = expectRow(moved.imported, "Target Frequency");
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->supported) << speed->alert;
    EXPECT_FALSE(moved.applied.empty());
}

TEST_F(MovedProfile, AMemoryProfileFromDdr4ToDdr5)
{
    const std::string bytes = exportEdges("ddr4-older.json", false);
    ASSERT_FALSE(bytes.empty());
    const Moved moved = importAndApply(bytes, "default.json", "moved-profile-ddr4-default");
    for (const char* name : { "MEM VTT", "Trfc4", "GearDownEn", "AddrCmdDrvStren" })
        expectRefused(moved.imported, name, "This memory has no such setting.");
    EXPECT_FALSE(moved.applied.empty());
}

} // namespace
