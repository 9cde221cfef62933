// Profiles written by a faulty tool or a hostile hand, in the running program. A file just under the size a
// profile may have that gives one memory setting 120,000 times: the import dialog lists the setting once,
// stays of a size a person reads, and the window answers; the same file chosen from the profile list loads
// as one setting too. A saved profile that picks a memory profile this module does not have says so when it
// is loaded from the list, and the memory page shows the memory profile in force rather than one of its own
// choosing. A profile of a machine of more CCDs says which of its per-die voltages are left out.
#include "ProfileFiles.h"
#include "Scenario.h"

#include <filesystem>

using namespace e2e;

namespace {

class ManyRecords : public Scenario {
protected:
    // The program on the default machine, on the memory card's Workspace in the Advanced view, saved as the
    // profile "Base": its stored form, and the title and records of its memory section.
    void startOnMemory(const std::string& name)
    {
        program = machine.startToMainFrame(name);
        enterTuning(program->control(), "Advanced", kMemoryCard);
        const std::optional<json> saved = saveBase(machine, program->control());
        ASSERT_TRUE(saved.has_value());
        base = *saved;
        for (const json& section : base.at("ProfileData"))
            if (section.contains("8000")) {
                title = section["8000"].begin().key();
                memory = section["8000"].begin().value();
            }
        ASSERT_FALSE(title.empty()) << base.dump();
    }

    Machine machine;
    std::unique_ptr<Program> program;
    json base;
    std::string title;
    json memory;
};

// Picks a profile of the list, as a person does, and waits for the status bar's word on its reading.
std::string chooseProfile(Control& control, const std::string& name, const std::string& statusStart)
{
    control.click("profileList");
    EXPECT_TRUE(control.waitUntil("menu.opened", "profileList"));
    control.click(json { { "type", "CustomMenuItem" }, { "text", name } });
    std::string status;
    EXPECT_TRUE(
        control.waitUntil("CommonModel.strStatusBarMessage.indexOf(" + json(statusStart).dump() + ") === 0",
            nullptr, 30s, &status))
        << status;
    return control.eval("CommonModel.strStatusBarMessage");
}

// A record of the timing settings the page shows as a whole number, from a saved memory section.
json timingRecord(const json& records)
{
    for (const json& element : records)
        if (element.is_array() && element.size() >= 4 && element[1] == 1 && element[3] == 8035)
            return element;
    return nullptr;
}

TEST_F(ManyRecords, ASettingGivenOverAndOverIsListedAndTakenOnceByImportAndFromTheList)
{
    startOnMemory("many-records");
    if (HasFatalFailure())
        return;
    Control& control = program->control();
    const json timing = timingRecord(memory);
    ASSERT_TRUE(timing.is_array()) << memory.dump();

    // One setting 120,000 times, each as the program writes it: a file of about 4.1 MB, under the 4 MiB a
    // profile may have.
    json group = json::array({ 8000 });
    for (int i = 0; i < 120000; ++i)
        group.push_back(timing);
    group.push_back(json { { "1024", json::array() } });
    const json sections = json::array({ json { { "8000", json { { title, group } } } } });
    const std::filesystem::path file = writeProfile(machine, "Many", base, sections);
    const auto size = std::filesystem::file_size(file);
    EXPECT_GT(size, 4'000'000u);
    EXPECT_LT(size, 4u * 1024 * 1024);

    const std::vector<TreeRow> shown = importFile(control, file, "Many", "many-records-import");
    ASSERT_FALSE(HasFailure());
    EXPECT_LT(shown.size(), 300u);
    int rowsOfTheSetting = 0;
    for (const TreeRow& row : shown)
        if (row.alert == "The file gives this value 120000 times; it is taken once.") {
            ++rowsOfTheSetting;
            EXPECT_TRUE(row.supported) << row.name;
        }
    EXPECT_EQ(rowsOfTheSetting, 1) << ::testing::PrintToString(shown.size());
    std::optional<json> imported = machine.stateFile("Profiles/Many.json");
    ASSERT_TRUE(imported.has_value());
    EXPECT_LT(imported->dump().size(), 100'000u);

    // The same file as a saved profile, chosen from the list.
    writeStateFile(machine.dir() / "Profiles" / "Many.json", [&] {
        json profile = base;
        profile["ProfileData"] = sections;
        return profile;
    }());
    EXPECT_EQ(chooseProfile(control, "Many", "Many "), "Many was successfully read.");
    // The window answers and draws: a page of the memory card with the setting shown once.
    EXPECT_TRUE(control.waitFor("memoryTuningPage"));
    control.grab(screenshotPath("many-records-loaded"));
    const long long peak = peakResidentKib(program->pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1024 * 1024) << "KiB";

    expectNoWarnings(control, "importing and loading a profile of many records");
    expectCleanEnd(program->close());
}

TEST_F(ManyRecords, AMemoryProfileTheModuleLacksIsNamedWhenTheSavedProfileLoads)
{
    // The default machine's modules carry two memory profiles, XPRF 1 and XPRF 2.
    startOnMemory("xprf-seven");
    if (HasFatalFailure())
        return;
    Control& control = program->control();

    // Imported with Persistent and the second profile, it loads as such.
    const auto xprf = [&](int index) {
        return json::array(
            { section(8000, title, 8000, { record(8005, 1, 8008, 8004), record(8006, 1, index, 8004) }) });
    };
    importFile(control, writeProfile(machine, "Xprf", base, xprf(1)), "Xprf", "xprf-seven-import");
    ASSERT_FALSE(HasFailure());
    const json modeSwitch { { "name", "xprfModeSwitch" } };
    ASSERT_TRUE(control.waitFor(modeSwitch));
    EXPECT_TRUE(control.waitUntil("listOptionText[vValue] === 'Persistent'", modeSwitch));
    EXPECT_EQ(control.eval("MemoryModel.iMemXPRFProfileTuning", modeSwitch), 1);

    // Edited on disk to the eighth profile, and chosen from the list again.
    json edited = base;
    edited["ProfileData"] = xprf(7);
    edited["ProfileDescription"] = "hand-made";
    writeStateFile(machine.dir() / "Profiles" / "Xprf.json", edited);
    const std::string status = chooseProfile(control, "Xprf", "Xprf ");
    EXPECT_EQ(status.rfind("Xprf was read; 2 of its values were not loaded. ", 0), 0u) << status;
    EXPECT_NE(status.find("Profile (XPRF): The value 7 is not one of the choices this processor offers."),
        std::string::npos)
        << status;
    EXPECT_EQ(control.eval("CommonModel.strStatusBarIcon"), "qrc:/Img/warning-icon-yellow.png");
    // Nothing of the profile's choice shows: the page holds the memory profile in force, which is none.
    EXPECT_TRUE(control.waitUntil("listOptionText[vValue] === 'OFF'", modeSwitch))
        << control.eval("listOptionText[vValue]", modeSwitch).dump();
    EXPECT_FALSE(control.shown("xprfProfileSelector"));
    control.grab(screenshotPath("xprf-seven-loaded"));

    expectNoWarnings(control, "loading a profile of a memory profile the module lacks");
    expectCleanEnd(program->close());
}

// A profile of a twelve-CCD machine on this two-CCD one: each per-die voltage list shows the entries this
// machine takes, and the first row says which of them are left out; the import takes the rest and says it took everything.
TEST_F(ManyRecords, APerDieVoltageListOfALargerMachineNamesTheEntriesLeftOut)
{
    startOnMemory("larger-machine");
    if (HasFatalFailure())
        return;
    Control& control = program->control();
    const json twelve = json(std::vector<double>(12, 0.95));
    const json manual = json(std::vector<bool>(12, false));
    const std::vector<TreeRow> shown = importFile(control,
        writeProfile(machine, "Larger", base,
            json::array({ section(8000, title, 8000,
                { record(8031, 7, manual, 8018), record(8030, 6, twelve, 8018), record(8033, 7, manual, 8018),
                    record(8032, 6, twelve, 8018) }) })),
        "Larger", "larger-machine-import");
    ASSERT_FALSE(HasFailure());
    for (const char* name : { "CLDO VDDG Per CCD 0", "CLDO VDDG Per IOD 0" }) {
        const TreeRow* row = rowNamed(shown, name);
        ASSERT_TRUE(row) << name;
        EXPECT_TRUE(row->supported) << name;
        EXPECT_EQ(row->alert,
            "The values for CCD 2 to CCD 11 are for CCDs this processor does not have; they are left out.");
    }
    // What the tree shows is what is taken: this machine's two entries of each list, no more.
    for (const char* name : { "CLDO VDDG Per CCD 1", "CLDO VDDG Per IOD 1" })
        EXPECT_TRUE(rowNamed(shown, name)) << name;
    for (const char* name : { "CLDO VDDG Per CCD 2", "CLDO VDDG Per IOD 2", "CLDO VDDG Per CCD 11" })
        EXPECT_FALSE(rowNamed(shown, name)) << name;
    expectNoWarnings(control, "importing a profile of a larger machine");
    expectCleanEnd(program->close());
}

// ---- state files of many records

// What a re-apply of those sections may write: each setting once, the temperature at the top of the page's
// range.
void expectEachSettingWrittenOnce(Control& control)
{
    const json calls = control.calls();
    const auto temperatures = argumentsOf(writesOf(calls, "SetcHTCLimit"), "SetcHTCLimit");
    ASSERT_EQ(temperatures.size(), 1u) << writesOf(calls, "Set").size() << " writes, of which "
                                       << ::testing::PrintToString(writesOf(calls, "SetcHTC"));
    // The top of the page's range, read where the processor Dashboard shows the maximum temperature.
    showProcessorCard(control, "Dashboard");
    ASSERT_TRUE(control.waitFor("additionalMetricsPanel"));
    const json top = control.eval("model.varMaxTemperatureMaxLimit", "additionalMetricsPanel");
    EXPECT_EQ(temperatures.front().at(0), top.get<int>());
    EXPECT_LT(top.get<int>(), 99);
    const auto offsets
        = argumentsOf(writesOf(calls, "SetCurveOptimizerAllCores"), "SetCurveOptimizerAllCores");
    ASSERT_EQ(offsets.size(), 1u) << ::testing::PrintToString(offsets.size());
    EXPECT_EQ(offsets.front().at(0), -7);
}

class ManyStateRecords : public Scenario {
protected:
    // A first start that records the processor's title as the program's own files name it.
    void SetUp() override
    {
        Scenario::SetUp();
        auto first = machine.startToMainFrame("state-first");
        enterTuning(first->control(), "Advanced", kProcessorCard);
        const std::optional<json> saved = saveBase(machine, first->control());
        ASSERT_TRUE(saved.has_value());
        title = processorTitle(*saved);
        ASSERT_FALSE(title.empty());
        expectCleanEnd(first->close());
    }

    Machine machine;
    std::string title;
};

TEST_F(ManyStateRecords, AToDoListOfManyRecordsIsTakenOnceAtTheStart)
{
    writeStateFile(machine.dir() / "TodoTQ.json",
        json { { "TodoData", manyStateSections(title) }, { "IsStressTestRequired", false },
            { "StressTestType", 0 }, { "StressTestHardware", 0 } });
    EXPECT_LT(std::filesystem::file_size(machine.dir() / "TodoTQ.json"), 4u * 1024 * 1024);
    // Continue re-applies the list; the main frame follows only once the window answers again.
    auto after = machine.startAfterRestart("state-todo");
    Control& control = after->control();
    EXPECT_TRUE(tmtest::eventually([&] { return !machine.stateFile("TodoTQ.json").has_value(); }))
        << "the to-do list outlived the start";
    expectEachSettingWrittenOnce(control);
    expectNoWarnings(control, "re-applying a to-do list of many records");
    expectCleanEnd(after->close());
}

TEST_F(ManyStateRecords, AResumeFileOfManyRecordsIsTakenOnce)
{
    auto program = machine.startToMainFrame("state-resume");
    Control& control = program->control();
    ASSERT_EQ(power(machine, "suspend"), 0);
    ASSERT_TRUE(machine.stateFile("SleepResume.txt").has_value()) << "nothing was kept for the resume";
    // What the suspend kept, replaced by a file of many records before the resume reads it.
    writeStateFile(
        machine.dir() / "SleepResume.txt", json { { "SleepResumeData", manyStateSections(title) } });
    control.calls(true);
    ASSERT_EQ(power(machine, "resume"), 0);
    EXPECT_TRUE(tmtest::eventually([&] { return !machine.stateFile("SleepResume.txt").has_value(); }))
        << "the resume file outlived the resume";
    // The window answers: it still draws its page.
    EXPECT_TRUE(control.waitUntil(kMainFrameShown));
    expectEachSettingWrittenOnce(control);
    control.grab(screenshotPath("many-records-resumed"));
    expectNoWarnings(control, "resuming with a resume file of many records");
    expectCleanEnd(program->close());
}

} // namespace
