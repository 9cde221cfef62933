// The settings pages' handler on a simulated PC: which controls the machine gets, what the file keeps,
// what a stored value may be, apply with its action per control, discard, direct sets, restore, the user
// mode, PROCHOT, the update entries and the telemetry opt-in.
#include "SettingsRig.h"

#include "LatestInstaller.h"
#include "OptionLabelTable.h"

#include <platform/SimulatedPc.h>

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using tmtest::SettingsRig;
using Id = SettingsModelHandler::ControlId;

namespace {
// Gives the group names of one page in the model's order, hidden groups included: "Stress Test" is
// listed for a fresh build although it isn't shown yet. The page index must exist, since at()
// doesn't accept one out of range.
QStringList groupNames(const SettingsModel* model, int page)
{
    QStringList names;
    for (const SettingsQmlData* group : model->getMenuList().at(page)->getSettingsQmlDataModel())
        names << group->getStrGroupName();
    return names;
}

// Gives the ids of the controls a page has, in page order, whether or not they are visible. Tests
// use it to tell a control that doesn't exist from one that is merely hidden, which
// getBCompVisible() answers.
QList<int> controlIds(const SettingsModel* model, int page)
{
    QList<int> ids;
    for (const SettingsComponent* control : model->controls(page))
        ids << control->getICompIndex();
    return ids;
}

// Searches all pages and answers for the first group of that name. A name found nowhere also gives
// false, so a check for "hidden" means something only beside a check that the same name is shown
// later.
bool groupVisible(const SettingsModel* model, const QString& c_strName)
{
    for (const SettingsMenu* menu : model->getMenuList()) {
        for (const SettingsQmlData* group : menu->getSettingsQmlDataModel()) {
            if (group->getStrGroupName() == c_strName)
                return group->getBGroupVisible();
        }
    }
    return false;
}

// A machine patch on which the hardware library describes that component as not tunable.
QByteArray notTunable(int componentId)
{
    // The machine description keys its component details by index, not by component id, so the id
    // is translated first. For an index of 7 the pieces join to {"processor": {"componentDetails":
    // {"7": {"isTunable": false}}}}; the four closing braces must match the four opened.
    const int index = ComponentIndexMap().indexOf(componentId);
    return QByteArray(R"({"processor": {"componentDetails": {")") + QByteArray::number(index)
        + QByteArray(R"(": {"isTunable": false}}}})");
}

// The stand-in installer's calls, each as its arguments joined by blanks.
QStringList msiExecCalls()
{
    QStringList out;
    // Calls come out in the order they were made, with the program name as the first word. A test
    // can therefore check the start of the line, such as "MsiExec /i ", without knowing the
    // remaining arguments.
    for (const auto& call : plat::toolCalls("MsiExec")) {
        QStringList words;
        for (const auto& word : call)
            words << QString::fromStdString(word);
        out << words.join(QLatin1Char(' '));
    }
    return out;
}
} // namespace

// Each test makes its own rig, so no stored file or recorded call carries over from another. The
// usual order is to prepare the machine and the stored file, then build() the handler, then edit
// controls and apply; what is stored after build() would come too late to be loaded. Controls are
// addressed by number: from 9000 up on page 0, from 9500 up on page 1.
class TestSettingsPages : public QObject {
    Q_OBJECT

private slots:
    void defaultMachineGetsEveryPageAndStoresTheDefaults()
    {
        SettingsRig rig;
        rig.build();
        const SettingsModel* model = rig.model();
        // The full lists are compared, order included, so a group that is added, dropped or moved
        // fails here.
        QCOMPARE(groupNames(model, 0),
            QStringList({ "Dashboard", "Stress Test", "Tuning", "Memory Units",
                "Confirmation Popups: Display Settings", "Ad Banner" }));
        QCOMPARE(
            groupNames(model, 1), QStringList({ "Update", "Settings & Preference", "Data & Analytics" }));
        QCOMPARE(controlIds(model, 0),
            QList<int>({ 9000, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011 }));

        // Nothing was edited, yet applying writes the complete set of values. That is what lets
        // the test read the built-in defaults from the file.
        rig.handler->applySettings();
        const QJsonObject stored = rig.stored();
        QCOMPARE(stored.value("APPLICATION_MODE_IS_SET"), QJsonValue(true));
        // Eleven keys for the twelve controls of page 0: the PROCHOT button, 9007, holds no
        // setting and so has no key. Whole objects are compared, which means an unexpected extra
        // key fails as well as a missing one.
        const QJsonObject expected {
            { "Update Interval", 1 },
            { "Smart Stress Test", false },
            { "Stress Test Duration", 30 },
            { "User Mode", 0 },
            { "Write QBX to BIOS", false },
            { "Write CO to BIOS", false },
            { "Write CS to BIOS", false },
            { "Clock Unit Type", 1 },
            { "Discard Confirmation Popup", true },
            { "Load XPRF Profile Warning", true },
            { "Show Ad Banner", true },
        };
        QCOMPARE(rig.storedPreference(), expected);
        QCOMPARE(
            stored.value("General").toObject(), QJsonObject({ { "Valmor User Experience Program", false } }));
    }

    // Each firmware-dependent control exists exactly when the machine offers what it governs, and the file
    // holds a key exactly for the controls the page has.
    void machineDecidesTheOptionalControls_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QList<int>>("absent");
        // Control 9004 depends on two things, and this row and the next take away one at a time:
        // the support flag here, the tunable scalar there. Either loss alone must remove the
        // control.
        QTest::newRow("no boost overdrive")
            << QByteArray(R"({"processor": {"qbxSupported": false}})") << QList<int> { 9004 };
        QTest::newRow("scalar not tunable") << notTunable(3019) << QList<int> { 9004 };
        QTest::newRow("curve optimizer not tunable") << notTunable(4002) << QList<int> { 9005 };
        QTest::newRow("curve shaper not tunable") << notTunable(4102) << QList<int> { 9006 };
        QTest::newRow("memory profiles not tunable") << notTunable(8005) << QList<int> { 9010 };
        // Here 257 is 0x101, so its low byte is 1 and the PROCHOT control goes away. The next row
        // has 256, which is 0x100: the word is not zero, but its low byte is, and the control
        // stays. Testing the whole word against zero would fail that row.
        QTest::newRow("firmware locks overclocking")
            << QByteArray(R"({"processor": {"biosLimits": {"ocLock": 257}}})") << QList<int> { 9007 };
        QTest::newRow("lock word with a free low byte")
            << QByteArray(R"({"processor": {"biosLimits": {"ocLock": 256}}})") << QList<int> {};
        QTest::newRow("not overclockable")
            << QByteArray(R"({"processor": {"hwOverclockable": false}})") << QList<int> { 9007 };
    }
    void machineDecidesTheOptionalControls()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QList<int>, absent);
        // The patch is laid over the default machine before the rig exists, because the handler
        // decides on its controls while it is being built. A patch that isn't valid JSON makes
        // parse() throw.
        SettingsRig rig(
            tmtest::SimulatedHardware::profileWith("default.json", nlohmann::json::parse(patch.data())));
        rig.build();
        const QList<int> ids = controlIds(rig.model(), 0);
        // All five optional controls are checked in every row, not just the one taken away. A
        // patch that removed a neighbour too would be caught.
        for (int id : { 9004, 9005, 9006, 9007, 9010 })
            QCOMPARE(ids.contains(id), !absent.contains(id));

        rig.handler->applySettings();
        const QJsonObject stored = rig.storedPreference();
        // 9007 is left out on purpose: it is a button without a stored value, so its presence on
        // the page says nothing about the file.
        const QMap<int, QString> keys { { 9004, "Write QBX to BIOS" }, { 9005, "Write CO to BIOS" },
            { 9006, "Write CS to BIOS" }, { 9010, "Load XPRF Profile Warning" } };
        // Compares with the ids the page really has and not with the expected list, so page and
        // file must agree with each other.
        for (auto it = keys.begin(); it != keys.end(); ++it)
            QCOMPARE(stored.contains(it.value()), ids.contains(it.key()));
    }

    // A firmware record that could not be read is all zeros, which would read as "unlocked".
    void prochotNeedsAFirmwareRecordThatWasRead()
    {
        SettingsRig rig;
        // The failure has to be set before build(), which is when the record is read. The default
        // machine offers 9007, as the first test shows, so its absence here comes from the failed
        // read alone.
        rig.hw.record().setOperationStatus("GetCPUBIOSLimits", 5);
        rig.build();
        QVERIFY(!controlIds(rig.model(), 0).contains(9007));
    }

    void unsupportedProcessorKeepsOnlyTheGeneralPreferences()
    {
        SettingsRig rig("unsupported.json", false);
        rig.build();
        QCOMPARE(groupNames(rig.model(), 0), QStringList({ "Dashboard", "Stress Test", "Ad Banner" }));
        // The getters still have to answer when their control doesn't exist. They give 0 and false
        // here, which differs from the defaults of a supported machine, where the clock unit is 1
        // and the discard confirmation is true.
        QCOMPARE(rig.handler->getUserMode(), 0);
        QCOMPARE(rig.handler->getClockUnitType(), 0);
        QCOMPARE(rig.handler->getDiscardConfirmationPopup(), false);
        // Building the settings for an unsupported processor must not touch the hardware library
        // at all.
        QCOMPARE(rig.hw.callNames(), QStringList());
    }

    // What a stored value may be: of its control's kind, and inside its range or list. Anything else keeps
    // the built-in value.
    void storedValuesAreTakenOnlyWhenTheControlCanHoldThem_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("expected");
        // The built-in interval is 1, so 3 proves that a value was taken and 1 that it was
        // refused. The rows around it cover both ends, 0 and 6, then a fraction, which must not be
        // cut down to 2, and then the wrong JSON kinds.
        QTest::newRow("interval 3") << "Update Interval" << QJsonValue(3) << 9000 << QVariant(3);
        QTest::newRow("interval 0") << "Update Interval" << QJsonValue(0) << 9000 << QVariant(1);
        QTest::newRow("interval 6") << "Update Interval" << QJsonValue(6) << 9000 << QVariant(1);
        QTest::newRow("interval 2.5") << "Update Interval" << QJsonValue(2.5) << 9000 << QVariant(1);
        QTest::newRow("interval as text") << "Update Interval" << QJsonValue("3") << 9000 << QVariant(1);
        QTest::newRow("interval as bool") << "Update Interval" << QJsonValue(true) << 9000 << QVariant(1);
        // The upper limit is inclusive: 600 is taken, while 601 falls back to 30. An out-of-range
        // value is replaced by the default, not pulled to the nearest limit, or 601 would give
        // 600.
        QTest::newRow("duration -5") << "Stress Test Duration" << QJsonValue(-5) << 9002 << QVariant(30);
        QTest::newRow("duration 600") << "Stress Test Duration" << QJsonValue(600) << 9002 << QVariant(600);
        QTest::newRow("duration 601") << "Stress Test Duration" << QJsonValue(601) << 9002 << QVariant(30);
        // The modes form a list of 0, 1 and 2. Values on either side of it, 3 and -1, give the
        // built-in 0.
        QTest::newRow("user mode 1") << "User Mode" << QJsonValue(1) << 9003 << QVariant(1);
        QTest::newRow("user mode 2") << "User Mode" << QJsonValue(2) << 9003 << QVariant(2);
        QTest::newRow("user mode 3") << "User Mode" << QJsonValue(3) << 9003 << QVariant(0);
        QTest::newRow("user mode -1") << "User Mode" << QJsonValue(-1) << 9003 << QVariant(0);
        QTest::newRow("clock unit 0") << "Clock Unit Type" << QJsonValue(0) << 9008 << QVariant(0);
        // The fallback is the built-in 1, not the first entry of the list, which would be 0.
        QTest::newRow("clock unit 2") << "Clock Unit Type" << QJsonValue(2) << 9008 << QVariant(1);
        QTest::newRow("toggle true") << "Smart Stress Test" << QJsonValue(true) << 9001 << QVariant(true);
        // A toggle takes JSON booleans only; the number 1 is not converted to true.
        QTest::newRow("toggle as 1") << "Smart Stress Test" << QJsonValue(1) << 9001 << QVariant(false);
        QTest::newRow("banner off") << "Show Ad Banner" << QJsonValue(false) << 9011 << QVariant(false);
    }
    void storedValuesAreTakenOnlyWhenTheControlCanHoldThem()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        QFETCH(int, id);
        QFETCH(QVariant, expected);
        SettingsRig rig;
        // The file must be written before build(), since that is when stored values are loaded.
        rig.store({ { key, stored } });
        rig.build();
        SettingsComponent* control = rig.control(id);
        QCOMPARE(control->getVarCompCurrentVal(), expected);
        // Loading sets the value in force and the value shown together. Were only one of them set,
        // the page would open with a change waiting to be applied.
        QCOMPARE(control->getVarCompSelectedVal(), expected);
        QVERIFY(!rig.model()->getBApplyRequired());
    }

    void loadedValuesReachTheModelsFollowers()
    {
        SettingsRig rig;
        // All three values differ from the defaults, so each check below fails if loading fills
        // the control without passing the value on to the model. User mode 2 is the one that
        // raises the hybrid flag.
        rig.store({ { "User Mode", 2 }, { "Stress Test Duration", 120 }, { "Show Ad Banner", false } });
        rig.build();
        QVERIFY(rig.model()->getBIsAppModeInHybridMode());
        QCOMPARE(rig.model()->getIStressTestDuration(), 120);
        QVERIFY(!rig.model()->getBAdBannerVisible());
        QCOMPARE(rig.handler->getUserMode(), 2);
    }

    // Only what this program stores is read back: a key that is no stored setting changes nothing.
    void keysOfOtherControlsAreIgnored()
    {
        SettingsRig rig;
        // The first list goes to the preferences and the second to the general section. Both
        // contain the name of a real control that isn't a stored setting, and those controls must
        // keep the caption "Disable" and the installed version 1.0.0.0.
        rig.store(
            { { "Disable PROCHOT", "Pressed" }, { "Unknown", 4 } }, { { "Current Version", "9.9.9.9" } });
        rig.build();
        QCOMPARE(rig.control(9007)->getVarCompSelectedVal(), QVariant(QStringLiteral("Disable")));
        QCOMPARE(rig.control(9504)->getVarCompSelectedVal(), QVariant(QStringLiteral("1.0.0.0")));
    }

    void applyingTheIntervalTellsTheTimerOnce()
    {
        SettingsRig rig;
        rig.build();
        // The spy is attached after build(), so that it counts what applying sends and nothing
        // from loading.
        QSignalSpy interval(rig.handler.get(), &SettingsHandlerHooks::updateIntervalChanged);
        rig.control(9000)->setVarCompSelectedVal(3);
        QVERIFY(rig.model()->getBApplyRequired());
        // The getter reports the value in force. The edit to 3 stays in the control until it is
        // applied, so this still gives 1 while the apply flag is already up.
        QCOMPARE(rig.handler->getUpdateInterval(), 1);
        rig.model()->applyAndSaveSettings();
        QCOMPARE(interval.count(), 1);
        QCOMPARE(interval.first().first().toInt(), 3);
        QCOMPARE(rig.handler->getUpdateInterval(), 3);
        QVERIFY(!rig.model()->getBApplyRequired());
        QCOMPARE(rig.storedPreference().value("Update Interval"), QJsonValue(3));
        QVERIFY(rig.recorder.records.contains("Actions|UserClicks|Value|Settings:Apply"));
    }

    // The pending flag follows equality with the applied value, not the number of edits; QML writes
    // numbers as it likes (3.0, "3"), and they count as the same value.
    void editingBackLeavesNothingToApply()
    {
        SettingsRig rig;
        rig.build();
        SettingsComponent* interval = rig.control(9000);
        SettingsComponent* smart = rig.control(9001);
        interval->setVarCompSelectedVal(4);
        smart->setVarCompSelectedVal(true);
        QVERIFY(rig.model()->getBApplyRequired());
        // The interval is back at its applied value of 1, though written as a double, but the
        // toggle is still changed. The flag must therefore stay up until the second control goes
        // back as well.
        interval->setVarCompSelectedVal(1.0);
        QVERIFY(rig.model()->getBApplyRequired());
        smart->setVarCompSelectedVal(false);
        QVERIFY(!rig.model()->getBApplyRequired());
        QCOMPARE(rig.model()->pendingCount(), 0);
        // The 1.0 written above is held as an int. Numbers are brought to the control's own type
        // when they are set, which is what makes them comparable with the applied value.
        QCOMPARE(interval->getVarCompSelectedVal().typeId(), int(QMetaType::Int));
    }

    // Each applied control reaches what it governs; unchanged ones reach nothing but the usage record.
    void applyActsPerControl_data()
    {
        // Each row changes one control and lists the exact calls the controller must get, in
        // order. An empty list means that the value is kept and recorded without telling the
        // controller.
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("qbx to firmware")
            << 9004 << QVariant(true) << QStringList { "setWriteQbxToBios(true)" };
        QTest::newRow("co to firmware") << 9005 << QVariant(true) << QStringList { "setWriteCoToBios(true)" };
        QTest::newRow("cs to firmware") << 9006 << QVariant(true) << QStringList { "setWriteCsToBios(true)" };
        QTest::newRow("clock unit") << 9008 << QVariant(0) << QStringList { "notifyClockUnitTypeChanged(0)" };
        QTest::newRow("discard confirmation")
            << 9009 << QVariant(false) << QStringList { "setDontShowDiscardPopUp(false)" };
        // The user mode takes two calls, first that a mode has been chosen and then which one. The
        // comparison includes their order.
        QTest::newRow("user mode") << 9003 << QVariant(1)
                                   << QStringList { "handleBIsAppModeSet(true)", "handleAppModeChange(1)" };
        QTest::newRow("smart stress test") << 9001 << QVariant(true) << QStringList {};
        QTest::newRow("memory profile warning") << 9010 << QVariant(false) << QStringList {};
    }
    void applyActsPerControl()
    {
        QFETCH(int, id);
        QFETCH(QVariant, value);
        QFETCH(QStringList, calls);
        SettingsRig rig;
        rig.build();
        rig.control(id)->setVarCompSelectedVal(value);
        // Clears what building recorded, so that the count below covers this one apply.
        rig.recorder.records.clear();
        rig.handler->applySettings();
        QCOMPARE(rig.controller.calls, calls);
        QCOMPARE(rig.control(id)->getVarCompCurrentVal(), value);
        // Every control that holds a setting is recorded, changed or not; buttons are not.
        QStringList settingsRecords = rig.recorder.records.filter(QStringLiteral("Settings|"));
        // Page 0 gives eleven, its twelve controls without the PROCHOT button, and the telemetry
        // opt-in 9510 on page 1 makes twelve. A new control that holds a setting changes this
        // number.
        QCOMPARE(settingsRecords.size(), 12);
        QVERIFY(settingsRecords.contains(
            QStringLiteral("Settings|Preferences:%1|Value|%2").arg(id).arg(value.toString())));
        QVERIFY(settingsRecords.contains(QStringLiteral("Settings|General:9510|Value|false")));
        // The colon and the bar around the number keep the filter from matching these digits
        // inside a longer id or a value.
        QVERIFY(settingsRecords.filter(QStringLiteral(":9007|")).isEmpty());
    }

    void appliedUserModeFollowsTheHybridFlag()
    {
        SettingsRig rig;
        rig.build();
        rig.control(9003)->setVarCompSelectedVal(2);
        // The flag follows the applied mode: choosing 2 on the page changes nothing until
        // applySettings().
        QVERIFY(!rig.model()->getBIsAppModeInHybridMode());
        rig.handler->applySettings();
        QVERIFY(rig.model()->getBIsAppModeInHybridMode());
    }

    void discardedEditsNeverReachTheFile()
    {
        SettingsRig rig;
        rig.build();
        rig.control(9000)->setVarCompSelectedVal(3);
        rig.control(9001)->setVarCompSelectedVal(true);
        // Sets by hand the modified marks of the page and its menu entry, so that the discard
        // below has something to clear.
        rig.model()->getMenuList().at(0)->setBSettingModified(true);
        rig.model()->setBSettingsPageModified(true);
        // A direct set stores what is in force, not the edits waiting beside it.
        rig.handler->setDiscardConfirmationPopup(false);
        // The direct set rewrites the file while two edits are waiting. Saving the selected values
        // instead of the current ones would put 3 and true here.
        QCOMPARE(rig.storedPreference().value("Update Interval"), QJsonValue(1));
        QCOMPARE(rig.storedPreference().value("Smart Stress Test"), QJsonValue(false));
        QCOMPARE(rig.storedPreference().value("Discard Confirmation Popup"), QJsonValue(false));
        QVERIFY(rig.model()->getBApplyRequired());

        rig.model()->discardButtonClicked();
        QCOMPARE(rig.control(9000)->getVarCompSelectedVal(), QVariant(1));
        QVERIFY(!rig.model()->getBApplyRequired());
        QVERIFY(!rig.model()->getBSettingsPageModified());
        QVERIFY(!rig.model()->getMenuList().at(0)->getBSettingModified());
        // A second direct set forces another save after the discard. If the discarded 3 had
        // survived anywhere the save reads from, it would show up in the file now.
        rig.handler->setLoadXPRFProfileWarning(false);
        QCOMPARE(rig.storedPreference().value("Update Interval"), QJsonValue(1));

        // And the next start shows what was in force.
        rig.handler.reset();
        // The first handler is destroyed before this one is built on the same rig, so the values
        // can only come from the stored file.
        rig.build();
        QCOMPARE(rig.handler->getUpdateInterval(), 1);
        QCOMPARE(rig.handler->getDiscardConfirmationPopup(), false);
        QCOMPARE(rig.handler->getLoadXPRFProfileWarning(), false);
    }

    void directSetOfAPendingControlMakesItClean()
    {
        SettingsRig rig;
        rig.build();
        rig.control(9009)->setVarCompSelectedVal(false);
        QVERIFY(rig.model()->getBApplyRequired());
        // The value in force is already true, so this set changes nothing there, yet it must still
        // overwrite the waiting false. Returning early because the value is unchanged would leave
        // the edit pending.
        rig.handler->setDiscardConfirmationPopup(true);
        QVERIFY(!rig.model()->getBApplyRequired());
        QCOMPARE(rig.control(9009)->getVarCompSelectedVal(), QVariant(true));
    }

    void userModeScreenStoresTheChoice()
    {
        SettingsRig rig;
        rig.build();
        // The signal carries no value; the handler takes the choice from this index, so it has to
        // be set before the signal is emitted.
        rig.model()->setIApplicationModeSelectedIndex(1);
        emit rig.model()->signalBIsAppModeSet();
        QCOMPARE(rig.handler->getUserMode(), 1);
        QCOMPARE(rig.storedPreference().value("User Mode"), QJsonValue(1));
        QCOMPARE(
            rig.controller.calls, QStringList({ "handleBIsAppModeSet(true)", "handleAppModeChange(1)" }));
        // Choosing a mode also stores that the choice has been made, separately from the mode
        // itself.
        QVERIFY(rig.handler->readApplicationModeIsSet());
    }

    void acceptingTheWarningShowsEverythingButTheUpdateEntries()
    {
        SettingsRig rig;
        rig.build();
        // These checks come before the warning is accepted and give the later ones their meaning:
        // the same groups and controls must go from hidden to shown.
        QVERIFY(!groupVisible(rig.model(), "Stress Test"));
        QVERIFY(!groupVisible(rig.model(), "Tuning"));
        QVERIFY(!rig.control(9010)->getBCompVisible());
        QVERIFY(!rig.control(9509)->getBCompVisible());
        rig.handler->showAllSettings();
        QVERIFY(groupVisible(rig.model(), "Stress Test"));
        QVERIFY(groupVisible(rig.model(), "Tuning"));
        QVERIFY(rig.control(9010)->getBCompVisible());
        QVERIFY(rig.control(9509)->getBCompVisible());
        // 9505 and 9506 stand for an available update and its download. They depend on what the
        // update checker reports, so accepting the tuning warning must not reveal them.
        QVERIFY(!rig.control(9505)->getBCompVisible());
        QVERIFY(!rig.control(9506)->getBCompVisible());
    }

    void prochotOnlyInManualMode()
    {
        SettingsRig rig;
        rig.build();
        // The button first asks whether the action is allowed. When it isn't, the same model text
        // that would carry the caution gives the reason instead.
        QVERIFY(!rig.model()->getPROCHOTButtonAction());
        QCOMPARE(rig.model()->getPopUpString(),
            QStringLiteral("PROCHOT can only be disabled once the CPU is in Manual OC Mode. "));

        // An all-core frequency switches the processor to Manual mode.
        QCOMPARE(rig.sdk.setValueByID(5003, 4500, WriteTargetImmediate), 0);
        // The write alone isn't enough for this test: the processor data is refreshed before the
        // model is asked for the mode again.
        rig.sdk.updateAllCPUData();
        QVERIFY(rig.model()->getPROCHOTButtonAction());
        QCOMPARE(rig.model()->getPopUpString(),
            QStringLiteral(
                "Disabling PROCHOT causes the processor to ignore the system's PROCHOT signal. This mode "
                "is typically used only with extreme cooling solutions for extreme overclocking "
                "experiments. Use with caution.\n\nNOTE: A system re-start is required to re-enable "
                "PROCHOT"));
        // Drops the calls made so far, among them the frequency write, so that exactly one PROCHOT
        // call can be expected.
        rig.hw.record().clear();
        QVERIFY(rig.model()->applyPROCHOTDisable());
        const auto calls = rig.hw.calls("SetPROCHOTDisable");
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls.front().arguments, std::string("0"));
        // After a successful write the button is disabled, in keeping with the popup text: PROCHOT
        // comes back only with a restart.
        QVERIFY(rig.model()->getBIsPROCHOTBtnDisabled());
        QVERIFY(rig.recorder.records.contains("Actions|UserClicks|Value|Settings:Disable PROCHOT"));
    }

    void failedProchotWriteChangesNothing()
    {
        SettingsRig rig;
        rig.build();
        // The failure is set after build(), so the page is complete and just the write fails. The
        // button must then stay usable, and no click may be recorded for something that didn't
        // happen.
        rig.hw.record().setOperationStatus("SetPROCHOTDisable", 5);
        rig.recorder.records.clear();
        QVERIFY(!rig.model()->applyPROCHOTDisable());
        QVERIFY(!rig.model()->getBIsPROCHOTBtnDisabled());
        QVERIFY(rig.recorder.records.isEmpty());
    }

    void downloadProgressIsAWholePercentage_data()
    {
        QTest::addColumn<float>("fraction");
        QTest::addColumn<QString>("shown");
        // Fractions outside 0 to 1 are held at the ends, so 1.37 shows 100% and not 137%.
        QTest::newRow("past the end") << 1.37f << "100%";
        QTest::newRow("negative") << -0.2f << "0%";
        // 0.456 is 45.6 percent and shows as 45%: the rest is cut off, not rounded up to 46%.
        QTest::newRow("truncated") << 0.456f << "45%";
        QTest::newRow("complete") << 1.0f << "100%";
    }
    void downloadProgressIsAWholePercentage()
    {
        QFETCH(float, fraction);
        QFETCH(QString, shown);
        SettingsRig rig;
        rig.build();
        rig.handler->updateInstallerDownloadPercentage(fraction);
        QCOMPARE(rig.control(9506)->getVarCompSelectedVal().toString(), shown);
        // While a download runs, the progress entry 9506 takes the place of the update entry 9505.
        QVERIFY(rig.control(9506)->getBCompVisible());
        QVERIFY(!rig.control(9505)->getBCompVisible());
        // The progress is written into a control's selected value, which for a setting would count
        // as an edit. It must not ask the user to apply anything.
        QVERIFY(!rig.model()->getBApplyRequired());
    }

    // The update checker's results arrive through its signals.
    void updateResultsReachTheGeneralPage()
    {
        SettingsRig rig;
        // Declared before the handler that is given its address, so it is destroyed after it.
        LatestInstaller installer(LatestInstaller::Setup {});
        auto c = rig.collaborators();
        // This test builds its own handler instead of calling rig.build(), because it needs a real
        // update checker among the collaborators.
        c.installer = &installer;
        SettingsModelHandler handler(c);
        handler.initialize(nullptr);
        // Waits for work the checker may still have running. Its own results could otherwise
        // arrive between the signals emitted below and change the entries under test.
        QVERIFY(installer.waitUntilIdle(std::chrono::seconds(60)));
        SettingsComponent* latest = handler.findControl(1, 9505);
        SettingsComponent* current = handler.findControl(1, 9504);

        // With code 7 the version passed along is ignored: no update entry appears and the
        // installed version stays as it was.
        emit installer.updateLatestInstallerInformation(7, QStringLiteral("2.0.0.0"));
        QVERIFY(!latest->getBCompVisible());
        QCOMPARE(current->getVarCompSelectedVal(), QVariant(QStringLiteral("1.0.0.0")));

        // A newer version shows before the tuning warning was accepted, and accepting it later keeps it.
        emit installer.updateLatestInstallerInformation(1, QStringLiteral("2.0.0.0"));
        QVERIFY(latest->getBCompVisible());
        QVERIFY(latest->getBShowAdditionalInfo());
        QCOMPARE(latest->getStrAdditionalInfo(), QStringLiteral("2.0.0.0"));
        QVERIFY(handler.model()->getBLatestInstallerAvailable());
        handler.showAllSettings();
        QVERIFY(latest->getBCompVisible());

        emit installer.updateLatestInstallerInformation(5, QStringLiteral("1.0.0.0"));
        QCOMPARE(current->getVarCompSelectedVal(), QVariant(QStringLiteral("Up To Date - 1.0.0.0")));
        QCOMPARE(current->getStrAdditionalInfo(), QStringLiteral("qrc:/Img/success-icon.png"));

        QSignalSpy unverified(handler.model(), &SettingsModel::showUnverifiedBinaryPopup);
        // The progress signal swaps the update entry for the download entry, and the failed
        // verification that follows must swap them back. It also disables the update button and
        // withdraws the offer of an installer.
        emit installer.updateDownloadProgress(0.5f);
        emit installer.showUnverifiedBinaryPopup();
        QCOMPARE(unverified.count(), 1);
        QVERIFY(handler.model()->getBUpdateButtonDisabled());
        QVERIFY(!handler.model()->getBLatestInstallerAvailable());
        QVERIFY(latest->getBCompVisible());
        QVERIFY(!handler.findControl(1, 9506)->getBCompVisible());

        QSignalSpy exit(handler.model(), &SettingsModel::exitUI);
        emit installer.exitUiApp();
        QCOMPARE(exit.count(), 1);
    }

    // The library answers "no newer installer" (2) also when it learnt nothing; then it names no version.
    // Only an answer that names one came from the server and may claim anything.
    void updateAnswersClaimOnlyWhatTheServerSaid_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        const QString upToDate = QStringLiteral("Up To Date - 1.0.0.0");
        const QString installed = QStringLiteral("1.0.0.0");
        QTest::newRow("nothing newer on the server") << 2 << "1.0.0.0" << upToDate << false;
        QTest::newRow("installed is the newest") << 5 << "1.0.0.0" << upToDate << false;
        QTest::newRow("no server, no description") << 2 << "0.0.0.0" << installed << false;
        QTest::newRow("no version at all") << 2 << "" << installed << false;
        QTest::newRow("installed newest, no version") << 5 << "0.0.0.0" << installed << false;
        QTest::newRow("a newer installer") << 1 << "2.0.0.0" << installed << true;
        // Even the code for a newer installer offers nothing unless a version comes with it.
        QTest::newRow("newer without a version") << 1 << "0.0.0.0" << installed << false;
        QTest::newRow("processor not recognised") << 7 << "0.0.0.0" << installed << false;
    }
    void updateAnswersClaimOnlyWhatTheServerSaid()
    {
        QFETCH(int, code);
        QFETCH(QString, latest);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        SettingsRig rig;
        rig.build();
        // Calls the handler directly, without a checker or its signals, since only the reading of
        // code and version matters here.
        rig.handler->updateInstallerinformation(code, latest);
        SettingsComponent* version = rig.control(9504);
        QCOMPARE(version->getVarCompSelectedVal().toString(), current);
        // The extra information goes with the "Up To Date" text: the row expects it exactly when
        // the shown text is more than the bare version.
        QCOMPARE(version->getBShowAdditionalInfo(), current != QLatin1String("1.0.0.0"));
        QCOMPARE(rig.control(9505)->getBCompVisible(), newer);
        QCOMPARE(rig.model()->getBLatestInstallerAvailable(), newer);
    }

    void optingInRunsTheInstallerForFiveSeconds()
    {
        SettingsRig rig;
        rig.build();
        SettingsComponent* programme = rig.control(9510);
        QCOMPARE(programme->getVarCompCurrentVal(), QVariant(false));
        programme->setVarCompSelectedVal(true);
        QVERIFY(rig.model()->getBApplyRequired());
        rig.handler->applySettings();
        QVERIFY(rig.model()->getBIsCorvidMsiRunning());
        QVERIFY(rig.handler->corvidMsiTimer().isActive());
        // The timer gives the installation five seconds; removal, in the restore test below, gets
        // thirty.
        QCOMPARE(rig.handler->corvidMsiTimer().interval(), 5000);
        QVERIFY(rig.handler->corvidMsiTimer().isSingleShot());
        // The setting counts as applied and is stored at once, while the installer is still
        // running.
        QVERIFY(!rig.model()->getBApplyRequired());
        QCOMPARE(rig.stored().value("General").toObject().value("Valmor User Experience Program"),
            QJsonValue(true));
        // The installer runs beside the test, so its call is read after it has finished. first()
        // also needs at least one recorded call.
        QVERIFY(rig.telemetry->waitForCorvidMsiFinished(10000));
        QVERIFY(msiExecCalls().first().startsWith("MsiExec /i "));
    }

    void restoringWithTheOptInOnRemovesThePackage()
    {
        SettingsRig rig;
        // Starts from values that differ from the defaults, so that the restore has something to
        // change: interval 4 to 1, mode 1 to 0 and the opt-in from true to false.
        rig.store(
            { { "Update Interval", 4 }, { "User Mode", 1 } }, { { "Valmor User Experience Program", true } });
        rig.build();
        QCOMPARE(rig.control(9510)->getVarCompCurrentVal(), QVariant(true));
        QSignalSpy interval(rig.handler.get(), &SettingsHandlerHooks::updateIntervalChanged);

        QVERIFY(!rig.model()->restoreDefaultSettings());
        // One notification for the step from 4 to 1; the restore must not announce intermediate
        // values.
        QCOMPARE(interval.count(), 1);
        QCOMPARE(rig.handler->getUpdateInterval(), 1);
        QCOMPARE(
            rig.controller.calls, QStringList({ "handleBIsAppModeSet(true)", "handleAppModeChange(0)" }));
        QCOMPARE(rig.control(9510)->getVarCompCurrentVal(), QVariant(false));
        QVERIFY(rig.model()->getBIsCorvidMsiRunning());
        QCOMPARE(rig.handler->corvidMsiTimer().interval(), 30000);
        QVERIFY(rig.handler->corvidMsiTimer().isActive());
        QVERIFY(rig.telemetry->waitForCorvidMsiFinished(10000));
        const QStringList calls = msiExecCalls();
        // Exactly one call, and it is the removal (/x). Restoring must not also run an
        // installation.
        QCOMPARE(calls.size(), 1);
        QVERIFY2(calls.first().startsWith("MsiExec /x "), qPrintable(calls.first()));
        // The buttons keep their captions.
        QCOMPARE(rig.control(9507)->getVarCompSelectedVal(), QVariant(QStringLiteral("Restore")));
        // The restored values are written to the file by the restore itself, without a separate
        // apply.
        QCOMPARE(rig.storedPreference().value("Update Interval"), QJsonValue(1));
    }

    void theOptInTimerEndsTheHandling()
    {
        SettingsRig rig;
        rig.build();
        rig.control(9510)->setVarCompSelectedVal(true);
        rig.handler->applySettings();
        // Attached after applying, so the change to "running" isn't counted. The single change
        // awaited below is the one back to false.
        QSignalSpy running(rig.model(), &SettingsModel::bIsCorvidMsiRunningChanged);
        // Shortened, so the test need not wait the five seconds.
        const_cast<QTimer&>(rig.handler->corvidMsiTimer()).setInterval(10);
        // Runs the event loop until the timer fires; without that the timeout would never be
        // delivered.
        QTRY_COMPARE(running.count(), 1);
        QVERIFY(!rig.model()->getBIsCorvidMsiRunning());
        // Lets the installer started by the opt-in finish before the rig goes away. Its result
        // doesn't matter here.
        rig.telemetry->waitForCorvidMsiFinished(10000);
    }

    void settingsNavigationIsRecordedByMenuName()
    {
        SettingsRig rig;
        rig.build();
        rig.recorder.records.clear();
        // Opens the General page, and the next line leaves it. Both steps are needed, because the
        // time spent is known only on leaving.
        rig.model()->setISelectedIndex(1);
        rig.model()->setISelectedIndex(0);
        // The usage record gets the time the General page was open once it is left.
        QCOMPARE(rig.recorder.records.filter("General").size(), 1);
    }
};

// Runs without a window system, as the models are tested without QML. The application object still
// provides the event loop that the timers and QTRY_COMPARE need.
QTEST_GUILESS_MAIN(TestSettingsPages)
#include "test_settings_pages.moc"
