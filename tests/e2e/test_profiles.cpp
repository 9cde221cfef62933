// Profiles as a person keeps them: the Workspace saved as "Daily", a value changed and saved as "Bench";
// after a restart of the program both are listed on the Profile view and kept beside the program. A
// profile whose file cannot be saved after its changes were applied reports the failed save. A profile
// exported to a file, deleted and imported from that file comes back with the same records, and a file
// whose checksum does not match is refused with its reason and changes nothing. A profile that cannot be
// loaded, made in the Basic user mode and seen in the Advanced one or grown past the size a profile may
// have, is named by the list and says why, on every card, with no values or description of another profile.
// A profile imported from a file or chosen from the list is applied as it stands, with no edit first, and
// the Workspace's values saved with "Save As..." are still there to apply or to discard.
//
// The file and folder pickers are the platform's own windows; the scenario hands the chosen path to the
// import/export dialog the way their accepted signal does (its chooseFile and chooseFolder) and clicks
// everything else.
#include "ProfileFiles.h"
#include "Scenario.h"

#include <algorithm>
#include <fstream>
#include <map>

using namespace e2e;

namespace {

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

// The Profile view's loaded profile changed and applied, every change written, but its file cannot be
// saved (a folder stands where it goes): the status bar reports the save's failure, not a failed apply,
// and offers no details that would list written changes as not applied.
TEST_F(Profiles, AFailedSaveAfterAGoodApplyIsReportedAsTheSavesFailure)
{
    Machine machine;
    auto program = machine.startToMainFrame("failed-save");
    Control& control = program->control();
    enterTuning(control, "Advanced", kProcessorCard);
    saveAs(control, "Daily");
    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    ASSERT_TRUE(control.waitUntil("CommonModel.strProfileLoaded === 'Daily'"));
    const std::filesystem::path file = machine.dir() / "Profiles" / "Daily.json";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);

    const json box { { "name", "maxTemperatureBox" } };
    typeInto(control, box, 90);
    ASSERT_TRUE(control.waitUntil("CommonModel.bComponentModified"));
    control.calls(true);
    control.click("applyButton");
    ASSERT_TRUE(control.waitFor("restartPopup"));
    control.click(json { { "in", "restartPopup" }, { "text", "Apply Changes" } });
    EXPECT_FALSE(waitForCalls(control, "Set", 1).empty()) << "nothing was written";

    std::string shown;
    EXPECT_TRUE(control.waitUntil("visible && text === 'Error while saving Daily.'",
        json { { "name", "statusText" }, { "any", true } }, 20s, &shown))
        << shown;
    EXPECT_FALSE(control.shown("moreDetailsButton"));
    EXPECT_FALSE(control.shown("failurePopup"));
    control.grab(screenshotPath("profile-save-failed"));
    expectNoWarnings(control, "the failed save");
    expectCleanEnd(program->close());
}

const json kMaxTemperature { { "name", "maxTemperatureBox" } };

using Writes = std::vector<std::vector<long long>>;

// The processor's Workspace with its Max Temperature typed from the 95 °C in force to 80 and saved, not
// applied, as "Cool".
void saveCoolWorkspace(Control& control)
{
    enterTuning(control, "Advanced", kProcessorCard);
    ASSERT_TRUE(control.waitFor(kMaxTemperature));
    ASSERT_EQ(control.eval("value", kMaxTemperature), 95);
    typeInto(control, kMaxTemperature, 80);
    saveAs(control, "Cool");
    EXPECT_EQ(control.eval("value", kMaxTemperature), 80);
}

// The Max Temperature writes of an apply of what the page shows, which the status bar then names.
Writes applyAsItStands(Control& control, const std::string& applied, const std::string& shot)
{
    const std::vector<std::string> writes = applyAndRecord(control, shot).second;
    EXPECT_EQ(control.eval("CommonModel.strStatusBarMessage"), "Last applied Tuning: " + applied);
    return argumentsOf(writes, "SetcHTCLimit");
}

// The default machine keeps its Max Temperature at 95 °C. A profile imported from a file, and then one chosen
// from the list, each differ from what is in force only there; each is applied without an edit, and once it
// is in force Apply has nothing left to do.
TEST_F(Profiles, AProfileImportedOrChosenFromTheListIsAppliedAsItStands)
{
    Machine machine;
    auto program = machine.startToMainFrame("apply-as-it-stands");
    Control& control = program->control();
    saveCoolWorkspace(control);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::optional<json> cool = machine.stateFile("Profiles/Cool.json");
    ASSERT_TRUE(cool.has_value());

    // A file from elsewhere that holds a Max Temperature of 75 °C and nothing more.
    const std::filesystem::path file = writeProfile(machine, "Warm", *cool,
        json::array({ section(7000, processorTitle(*cool), 2, { record(7005, 1, 75, 7001) }) }));
    importFile(control, file, "Warm", "profiles-import-as-it-stands");
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(control.waitUntil("CommonModel.strProfileLoaded === 'Warm'"));
    EXPECT_TRUE(control.waitUntil("value === 75", kMaxTemperature)) << control.eval("value", kMaxTemperature);
    EXPECT_EQ(applyAsItStands(control, "Warm", "profiles-apply-imported"), (Writes { { 75, 0 } }));

    control.click("profileList");
    ASSERT_TRUE(control.waitUntil("menu.opened", "profileList"));
    control.click(json { { "type", "CustomMenuItem" }, { "text", "Cool" } });
    ASSERT_TRUE(control.waitUntil("CommonModel.strProfileLoaded === 'Cool'"));
    EXPECT_TRUE(control.waitUntil("value === 80", kMaxTemperature)) << control.eval("value", kMaxTemperature);
    EXPECT_EQ(applyAsItStands(control, "Cool", "profiles-apply-chosen"), (Writes { { 80, 0 } }));

    expectNothingToApply(control);
    control.grab(screenshotPath("profiles-nothing-to-apply"));
    expectNoWarnings(control, "applying profiles as they stand");
    expectCleanEnd(program->close());
}

// "Save As..." keeps a copy of the Workspace's values and leaves them as they were, not applied: Discard
// brings back the values in force without a write, and Apply writes them.
TEST_F(Profiles, TheWorkspaceSavedAsAProfileIsStillDiscardedOrApplied)
{
    Machine machine;
    auto program = machine.startToMainFrame("save-as-then");
    Control& control = program->control();
    saveCoolWorkspace(control);
    ASSERT_FALSE(::testing::Test::HasFailure());
    control.grab(screenshotPath("profiles-saved-as"));

    control.calls(true);
    control.click("discardButton");
    EXPECT_TRUE(
        control.waitUntil("CommonModel.strStatusBarMessage === 'Workspace was successfully discarded.'"))
        << control.eval("CommonModel.strStatusBarMessage");
    EXPECT_TRUE(control.waitUntil("value === 95", kMaxTemperature)) << control.eval("value", kMaxTemperature);
    EXPECT_EQ(writesOf(control.calls(true), "Set"), std::vector<std::string> {});
    expectNothingToApply(control);

    typeInto(control, kMaxTemperature, 85);
    saveAs(control, "Warm");
    EXPECT_EQ(applyAsItStands(control, "Workspace", "profiles-apply-saved-as"), (Writes { { 85, 0 } }));
    EXPECT_EQ(control.eval("value", kMaxTemperature), 85);
    expectNoWarnings(control, "the Workspace after Save As");
    expectCleanEnd(program->close());
}

// The files of the profiles folder with their whole contents, by name.
std::map<std::string, std::string> profileFiles(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()]
            = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST_F(Profiles, AnExportedProfileDeletedAndImportedComesBackAndABrokenFileIsRefused)
{
    Machine machine;
    const std::filesystem::path folder = machine.dir() / "exported";
    std::filesystem::create_directories(folder);
    auto program = machine.startToMainFrame("export");
    Control& control = program->control();
    enterTuning(control, "Advanced", kProcessorCard);
    // A value of the additional controls, an area whose section the file holds after the cores' own.
    typeInto(control, json { { "name", "maxTemperatureBox" } }, 90);
    saveAs(control, "Daily");
    const std::optional<json> saved = machine.stateFile("Profiles/Daily.json");
    ASSERT_TRUE(saved.has_value());

    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    ASSERT_TRUE(control.waitUntil("CommonModel.strProfileLoaded === 'Daily'"));
    control.click("exportProfileButton");
    ASSERT_TRUE(control.waitFor("importExportDialog"));
    control.eval("chooseFolder('file://" + folder.string() + "')", "importExportDialog");
    ASSERT_TRUE(control.waitUntil("dialogMainButtonActive", "importExportDialog"));
    control.grab(screenshotPath("profile-export"));
    control.click(json { { "in", "importExportDialog" }, { "text", "Export" } });
    const std::filesystem::path exported = folder / "Daily.json";
    ASSERT_TRUE(tmtest::eventually([&] { return std::filesystem::exists(exported); })) << "nothing exported";

    control.click("deleteProfileButton");
    ASSERT_TRUE(control.waitFor("deleteProfileDialog"));
    control.click(json { { "in", "deleteProfileDialog" }, { "text", "Delete" } });
    ASSERT_TRUE(tmtest::eventually([&] { return listedProfiles(control).empty(); }));
    EXPECT_FALSE(machine.stateFile("Profiles/Daily.json").has_value());

    pickImportFile(control, exported);
    ASSERT_TRUE(control.waitUntil("dialogMainButtonActive", "importExportDialog"));
    control.grab(screenshotPath("profile-import"));
    control.click(json { { "in", "importExportDialog" }, { "text", "Import" } });
    EXPECT_TRUE(
        control.waitUntil("CommonModel.strStatusBarMessage === 'Profile Daily imported successfully.'"))
        << control.eval("CommonModel.strStatusBarMessage");
    EXPECT_EQ(listedProfiles(control), std::vector<std::string> { "Daily" });
    EXPECT_EQ(machine.stateFile("Profiles/Daily.json"), saved);

    // The same profile under another name, its checksum one off.
    std::ifstream in(exported, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto digit = text.find_last_of("0123456789");
    ASSERT_NE(digit, std::string::npos);
    text[digit] = text[digit] == '9' ? '8' : char(text[digit] + 1);
    const std::filesystem::path broken = folder / "Broken.json";
    std::ofstream(broken, std::ios::binary) << text;
    const auto before = profileFiles(machine.dir() / "Profiles");

    pickImportFile(control, broken);
    EXPECT_TRUE(control.waitUntil("warningText === 'The profile you are trying to import is incompatible and "
                                  "cannot be imported.'",
        "importExportDialog"))
        << control.eval("warningText", "importExportDialog");
    EXPECT_EQ(control.eval("bShowWarning && !dialogMainButtonActive", "importExportDialog"), true);
    control.grab(screenshotPath("profile-import-broken"));
    control.click(json { { "in", "importExportDialog" }, { "text", "Cancel" } });
    ASSERT_TRUE(control.waitUntil("!visible", json { { "name", "importExportDialog" }, { "any", true } }));
    EXPECT_EQ(listedProfiles(control), std::vector<std::string> { "Daily" });
    EXPECT_EQ(profileFiles(machine.dir() / "Profiles"), before);

    expectNoWarnings(control, "export and import");
    expectCleanEnd(program->close());
}

// The Profile view of every card while the loaded profile cannot be loaded: the list names it, the notice
// under it says why, and no card shows a page of values.
void expectUnusableProfileShown(Control& control, const std::string& name, const std::string& why,
    const std::string& shot)
{
    for (const json& card : { kSystemCard, kProcessorCard, kMemoryCard }) {
        SCOPED_TRACE(card.dump());
        control.click(card);
        EXPECT_EQ(control.eval("currentText", "profileList"), name);
        EXPECT_TRUE(control.waitFor("profileNotice"));
        const std::string notice = control.eval("text", json { { "type", "BaseText" }, { "in", "profileNotice" } });
        EXPECT_NE(notice.find(why), std::string::npos) << notice;
        EXPECT_FALSE(control.shown("pageScroller"));
        EXPECT_FALSE(control.shown(json { { "textContains", "not compatible with this system" } }));
        for (const std::string& problem : control.lint())
            ADD_FAILURE() << problem;
    }
    control.grab(screenshotPath(shot));
}

TEST_F(Profiles, AProfileThatCannotBeLoadedSaysWhyAndShowsNoOtherProfilesValues)
{
    Machine machine;
    auto program = machine.startToMainFrame("unusable");
    Control& control = program->control();
    enterTuning(control, "Basic", kProcessorCard);
    saveAs(control, "Daily");
    ASSERT_TRUE(chooseAdvancedUserMode(control));
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    control.click(kProcessorCard);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    ASSERT_TRUE(control.waitUntil("CommonModel.strProfileLoaded === 'Daily'"));
    expectUnusableProfileShown(control, "Daily", "created with Basic App Mode", "profile-basic-in-advanced");

    // Two profiles of the Advanced user mode; the one shown with its description, then the other one grown
    // past the size a profile may have and chosen in the list.
    control.click(json { { "in", "tuningTabBar" }, { "text", "Workspace" } });
    saveAs(control, "Big");
    saveAs(control, "Mine", "Kept for games");
    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    ASSERT_TRUE(control.waitUntil("CommonModel.strProfileLoaded === 'Mine'"));
    if (!control.eval("CommonModel.bProfileDescriptionVisible").get<bool>())
        control.click(json { { "in", "profileBar" }, { "name", "infoButton" } });
    ASSERT_TRUE(control.waitUntil("visible && text === 'Kept for games'", "profileDescription"));
    ASSERT_TRUE(control.shown("pageScroller"));
    {
        std::ofstream grow(machine.dir() / "Profiles" / "Big.json", std::ios::binary | std::ios::app);
        grow << std::string(4 * 1024 * 1024, ' ');
    }
    control.click("profileList");
    ASSERT_TRUE(control.waitUntil("menu.opened", "profileList"));
    control.click(json { { "type", "CustomMenuItem" }, { "text", "Big" } });

    ASSERT_TRUE(control.waitUntil("CommonModel.strProfileLoaded === 'Big'", nullptr, 20s))
        << control.eval("[CommonModel.strProfileLoaded, CommonModel.iIndexProfileLoaded, "
                        "CommonModel.strStatusBarMessage, menu.visible]",
               "profileList")
               .dump();
    EXPECT_FALSE(control.shown("profileDescription"));
    EXPECT_EQ(control.eval("CommonModel.strProfileDescription"), "");
    expectUnusableProfileShown(control, "Big", "error while reading", "profile-unreadable");

    expectNoWarnings(control, "profiles that cannot be loaded");
    expectCleanEnd(program->close());
}

// The profile dialog, open, given a name and confirmed with its button.
void nameInProfileDialog(Control& control, const std::string& name, const std::string& button)
{
    ASSERT_TRUE(control.waitFor("profileDialog"));
    control.click(json { { "name", "profileNameField" }, { "in", "profileDialog" } });
    control.key("Ctrl+A");
    control.type(name);
    control.click(json { { "in", "profileDialog" }, { "text", button } });
}

// The profile file's values, without its description.
json profileData(const Machine& machine, const std::string& name)
{
    const std::optional<json> file = machine.stateFile("Profiles/" + name + ".json");
    return file ? file->value("ProfileData", json()) : json();
}

// A profile that cannot be loaded in the Basic user mode is not offered for export, and says why; in the
// Advanced one, a copy made while a value typed on it is not applied asks first, and is the profile as it was
// saved, with nothing of the typed value carried over; a new name keeps the typed value, and shows it as not
// saved.
TEST_F(Profiles, TheProfileOnViewIsNeitherExportedAsAnotherNorCopiedWithAnEditItWasNotSavedWith)
{
    Machine machine;
    auto program = machine.startToMainFrame("kept");
    Control& control = program->control();
    enterTuning(control, "Advanced", kProcessorCard);
    typeInto(control, kMaxTemperature, 80);
    saveAs(control, "Tuned");
    const json tuned = profileData(machine, "Tuned");
    ASSERT_FALSE(tuned.is_null());

    ASSERT_TRUE(chooseUserMode(control, "Basic"));
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    control.click(kProcessorCard);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    ASSERT_TRUE(control.waitUntil("CommonModel.strProfileLoaded === 'Tuned'"));
    ASSERT_TRUE(control.waitFor("profileNotice"));
    EXPECT_EQ(control.eval("enabled", "exportProfileButton"), false);
    EXPECT_EQ(control.eval("strToolTipText", "exportProfileButton"),
        "Tuned cannot be exported: it cannot be loaded here.");
    control.grab(screenshotPath("profiles-kept-no-export"));
    EXPECT_EQ(profileData(machine, "Tuned"), tuned);

    ASSERT_TRUE(chooseAdvancedUserMode(control));
    control.click(json { { "in", "windowChrome" }, { "text", "Tuning" } });
    control.click(kProcessorCard);
    control.click(json { { "in", "tuningTabBar" }, { "text", "Profile" } });
    ASSERT_TRUE(control.waitUntil("CommonModel.strProfileLoaded === 'Tuned'"));
    ASSERT_TRUE(control.waitUntil("value === 80", kMaxTemperature)) << control.eval("value", kMaxTemperature);
    EXPECT_EQ(control.eval("enabled", "exportProfileButton"), true);
    typeInto(control, kMaxTemperature, 70);
    ASSERT_TRUE(control.waitUntil("CommonModel.bComponentModified"));

    control.click("duplicateProfileButton");
    ASSERT_TRUE(control.waitFor("discardPopup"));
    control.grab(screenshotPath("profiles-kept-copy-asks"));
    control.click(json { { "in", "discardPopup" }, { "text", "Discard" } });
    nameInProfileDialog(control, "Copy", "Duplicate");
    EXPECT_TRUE(control.waitUntil(
        "CommonModel.strStatusBarMessage === 'Duplicate profile Copy has been created successfully from Tuned.'"))
        << control.eval("CommonModel.strStatusBarMessage");
    EXPECT_EQ(control.eval("CommonModel.strProfileLoaded"), "Copy");
    EXPECT_TRUE(control.waitUntil("value === 80", kMaxTemperature)) << control.eval("value", kMaxTemperature);
    EXPECT_FALSE(control.shown("saveButton"));
    EXPECT_EQ(profileData(machine, "Copy"), tuned);
    EXPECT_EQ(profileData(machine, "Tuned"), tuned);
    EXPECT_EQ(applyAsItStands(control, "Copy", "profiles-kept-copy-applied"), (Writes { { 80, 0 } }));
    EXPECT_EQ(profileData(machine, "Copy"), tuned);

    typeInto(control, kMaxTemperature, 75);
    ASSERT_TRUE(control.waitUntil("CommonModel.bComponentModified"));
    control.click("editProfileButton");
    nameInProfileDialog(control, "Renamed", "Save");
    EXPECT_TRUE(control.waitUntil(
        "CommonModel.strStatusBarMessage === 'Copy has been successfully renamed to Renamed.'"))
        << control.eval("CommonModel.strStatusBarMessage");
    EXPECT_EQ(control.eval("value", kMaxTemperature), 75);
    EXPECT_TRUE(control.waitFor("saveButton"));
    control.grab(screenshotPath("profiles-kept-renamed-pending"));
    EXPECT_EQ(profileData(machine, "Renamed"), tuned);
    control.click("discardButton");
    EXPECT_TRUE(control.waitUntil("value === 80", kMaxTemperature)) << control.eval("value", kMaxTemperature);
    EXPECT_EQ(profileData(machine, "Renamed"), tuned);

    expectNoWarnings(control, "exporting, copying and renaming the profile on view");
    expectCleanEnd(program->close());
}

} // namespace
