// The System card over the program's own areas on the simulated PC: the switch each shipped machine gets,
// a pick carried through the memory page (with and without its confirmation) and the operating modes, the
// Manual confirmation, the dashboard's tuning-mode line from what is in force, and the tiles' states in
// Preferences.json.
#include "MemoryModel.h"
#include "OcModel.h"
#include "SystemKeyValueModel.h"
#include "SystemPageRig.h"

#include <QSignalSpy>
#include <QTest>

using tmtest::MemoryPageRig;
using tmtest::SimulatedHardware;
using tmtest::SystemPageRig;

namespace {

// The default machine without the on-the-fly memory-profile mode (hardware value 1 of 8005).
std::string withoutOnTheFly()
{
    // Component 88 is left offering 2 and 255 only, so with 1 gone an Auto Overclock pick has to
    // settle on 8008 instead of 8009.
    return SimulatedHardware::profileWith("default.json",
        { { "processor", { { "componentDetails", { { "88", { { "values", { 2, 255 } } } } } } } } });
}

// What a fresh reader of Preferences.json finds.
QVariant storedPreference(SystemPageRig& rig, const char* section, const char* key)
{
    // The handler is built anew over the rig's installation folder, so the answer comes from what
    // the rig has already written there, not from values its own handler holds.
    const StateFileContext context { QString::fromStdString(rig.memoryRig.hw.installation().dir().string()),
        QStringLiteral("Test"), QStringLiteral("1.0") };
    return PreferencesIOHandler(context).getValue(QString::fromLatin1(section), QString::fromLatin1(key));
}

} // namespace

// Each test builds its own rig, so no mode or preference carries over from one to the next.
// Overall modes are 0 Default, 1 Auto Overclock and 2 Custom. They follow from two areas: the
// processor (3004 default, 3007 QBX Advanced, 3008 Manual) and the memory profiles (8007 off, 8008
// persistent, 8009 on the fly).
class SystemPageTest : public QObject {
    Q_OBJECT

private slots:
    void switchOnEachMachine_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("autoToolTip");
        QTest::newRow("default.json")
            << "default.json"
            << QStringList { QStringLiteral("Default"), QStringLiteral("Auto Overclock"),
                   QStringLiteral("Custom") }
            << "Automatically adjust CPU and RAM to predefined overclocked settings";
        // This machine's switch has no Custom entry and its tooltip speaks of RAM alone, so both
        // the list and the text depend on the machine.
        QTest::newRow("ddr4-older.json")
            << "ddr4-older.json"
            << QStringList { QStringLiteral("Default"), QStringLiteral("Auto Overclock") }
            << "Automatically adjust RAM to predefined overclocked settings";
    }
    void switchOnEachMachine()
    {
        QFETCH(QString, machine);
        QFETCH(QStringList, names);
        QFETCH(QString, autoToolTip);
        SystemPageRig rig(machine.toStdString());
        QCOMPARE(rig.status, 0);
        QVERIFY(rig.system->isSystemTuningSupported());
        QVERIFY(rig.model().getBSystemTuningSupported());
        SystemTuningSwitchList* list = rig.switchList();
        // QVERIFY leaves the test on null, which keeps the loop below from dereferencing it.
        QVERIFY(list);
        QStringList shown;
        for (SystemTuningSwitchComp* entry : list->getListTuningSwitchModel())
            shown << entry->getStrSwitchCompName();
        // Names were gathered in model order, so a swapped entry fails here just as a missing one
        // does; the checks by index below rely on that order.
        QCOMPARE(shown, names);
        QCOMPARE(list->entry(1)->getStrSwitchCompToolTip(), autoToolTip);
        QCOMPARE(
            list->entry(0)->getStrSystemTuningModeIcon(), QStringLiteral("qrc:/Img/default-tuning64.png"));
        QCOMPARE(list->entry(1)->getStrSystemTuningModeIcon(), QStringLiteral("qrc:/Img/overclock-icon.png"));
        // Having Custom in the list is not the same as showing it: default.json lists the entry,
        // yet it stays hidden while the mode is 0.
        QVERIFY(!rig.customShown());
        // A fresh machine: Default operating mode, memory profiles off.
        QCOMPARE(rig.mode(), 0);
        QCOMPARE(rig.memoryHandler().getTuningXPRFMode(), 8007);
    }

    void noTuningWhereNeitherAreaIsTunable()
    {
        // Only the processor's capability is overridden, yet the whole tuning list goes empty
        // while the four dashboard tiles remain.
        SystemPageRig rig(SimulatedHardware::profileWith(
            "default.json", { { "processor", { { "ocCapability", "0x01" } } } }));
        QCOMPARE(rig.status, 0);
        QVERIFY(!rig.system->isSystemTuningSupported());
        QVERIFY(!rig.model().getBSystemTuningSupported());
        QVERIFY(rig.model().getListSystemControlCompTuning().isEmpty());
        QCOMPARE(rig.model().getListSystemControlCompDashboard().size(), 4);
    }

    void autoOverclockThroughTheMemoryPage_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("profileMode");
        QTest::newRow("on the fly offered") << "default.json" << 8009;
        QTest::newRow("persistent only") << QString::fromStdString(withoutOnTheFly()) << 8008;
    }
    void autoOverclockThroughTheMemoryPage()
    {
        QFETCH(QString, machine);
        QFETCH(int, profileMode);
        SystemPageRig rig(machine.toStdString());
        QCOMPARE(rig.mode(), 0);
        QCOMPARE(rig.oc->getTuningOcMode(), 3004);
        QList<int> modes;
        QList<bool> custom;
        // Connected once the rig is up, so only changes caused by the pick are recorded. Both
        // values are sampled inside the signal because the intermediate state is gone by the time
        // the setter returns.
        connect(&rig.model(), &SystemModel::iSystemTuningModeChanged, this, [&] {
            modes << rig.mode();
            custom << rig.customShown();
        });
        rig.model().setISystemTuningModeSelected(SystemModel::AutoOverclock);
        QCOMPARE(rig.memoryHandler().getTuningXPRFMode(), profileMode);
        QCOMPARE(rig.oc->getTuningOcMode(), 3007);
        // The pick moves two areas in turn. With one moved and the other not, the pair fits
        // neither preset and reads as 2 (Custom); once both are set it reads as 1. Custom is
        // therefore shown for the first signal and hidden again at the end.
        QCOMPARE(modes, (QList<int> { 2, 1 }));
        QVERIFY(custom.first());
        QVERIFY(!rig.customShown());
    }

    // The fault this guards against: the cancelled pick used to leave QBX Advanced waiting, and the next
    // profile mode chosen on the memory page switched the processor to it.
    void cancelledConfirmationLeavesTheProcessorAlone()
    {
        SystemPageRig rig("default.json", true);
        rig.model().setISystemTuningModeSelected(SystemModel::AutoOverclock);
        QVERIFY(rig.memory().getBShowXPRFPopUp());
        // While the pop-up is open the pick is only pending: the memory mode is still 8007.
        QCOMPARE(rig.memoryHandler().getTuningXPRFMode(), 8007);

        // "Cancel", as the pop-up answers it, then the System page takes its pick back.
        rig.memory().updateXPRFSupportedStateOnCancelPopup();
        rig.memory().setBShowXPRFPopUp(false);
        rig.model().reverSystemTuningModeSelected();
        QCOMPARE(rig.model().getISystemTuningModeSelected(), 0);
        QCOMPARE(rig.mode(), 0);

        // Persistent, chosen and confirmed on the memory page.
        rig.memory().handleXPRFModeChange(rig.memory().getXprfModeIndex(8008));
        QVERIFY(rig.memory().getBShowXPRFPopUp());
        rig.memory().loadXPRFProfileValuesToTuning(true);
        rig.memory().setBShowXPRFPopUp(false);
        QCOMPARE(rig.memoryHandler().getTuningXPRFMode(), 8008);
        QCOMPARE(rig.oc->getTuningOcMode(), 3004);
        // 8008 with the processor on 3004 is neither the fresh pair (8007 and 3004) nor one with
        // the 3007 that Auto Overclock sets, so the result is Custom.
        QCOMPARE(rig.mode(), 2);
        QVERIFY(rig.customShown());
    }

    void manualWaitsForTheConfirmation()
    {
        SystemPageRig rig;
        QSignalSpy popUp(&rig.model(), &SystemModel::showManualModeConfirmationPopUp);
        OcModel& ocModel = *rig.oc->model();
        // The handler takes a position in the mode list rather than an id, so 3008 is looked up
        // first; indexOf would give -1 on a machine that does not offer it.
        ocModel.handleSystemTuningOCModeSelectedVal(static_cast<int>(ocModel.modeIds().indexOf(3008)));
        QCOMPARE(popUp.count(), 1);
        QCOMPARE(rig.oc->getTuningOcMode(), 3004);
        QCOMPARE(rig.mode(), 0);
        QVERIFY(!rig.customShown());

        // Emitting the signal plays the part of the user's yes. The checks follow without running
        // an event loop, so the mode must be applied before emit returns.
        emit rig.model().confirmSystemTuningOCModeManual();
        QCOMPARE(rig.oc->getTuningOcMode(), 3008);
        QCOMPARE(rig.mode(), 2);
        QVERIFY(rig.customShown());
    }

    void dashboardShowsTheModeInForce()
    {
        SystemPageRig fresh;
        auto lineOf = [](SystemPageRig& rig) {
            // The tile is looked up on every call, so the same lambda serves both rigs and reads
            // the text as it stands at that moment.
            return qobject_cast<SystemKeyValueModel*>(
                rig.model().dashboardTile(SystemModelControlComp::System)->getObjSystemModelControlComp());
        };
        QCOMPARE(lineOf(fresh)->getStrDisplayKeyValue(), QStringLiteral("Default"));
        QCOMPARE(lineOf(fresh)->getStrDisplayIconName(), QStringLiteral("qrc:/Img/default-tuning.png"));
        QCOMPARE(lineOf(fresh)->getStrDisplayToolTip(), QStringLiteral("Tuning Mode: Default"));

        // An on-the-fly profile in force since the last start; then the processor goes to QBX Advanced
        // (a core-clock boost) and the tick reads it.
        SystemPageRig tuned("default.json", false, tmtest::profileInForce(8009, 0));
        QCOMPARE(tuned.memoryHandler().getCurrentXPRFMode(), 8009);
        QCOMPARE(lineOf(tuned)->getStrDisplayKeyValue(), QStringLiteral("Custom"));
        // The write goes straight to the accessor, past the processor's handler, which learns of
        // it only at the next tick. 0 means the write succeeded.
        QCOMPARE(tuned.memoryRig.accessor->setValueByID(3019, 2, WriteTargetImmediate), 0);
        tuned.tick();
        QCOMPARE(tuned.oc->model()->currentMode(), 3007);
        // 8009 was already in force, so 3007 completes the pair and the line moves from Custom to
        // Auto Overclock without any pick on the System card.
        QCOMPARE(lineOf(tuned)->getStrDisplayKeyValue(), QStringLiteral("Auto Overclock"));
        QCOMPARE(lineOf(tuned)->getStrDisplayIconName(), QStringLiteral("qrc:/Img/auto-mode-small.png"));
        QCOMPARE(lineOf(tuned)->getStrDisplayToolTip(), QStringLiteral("Tuning Mode: Auto Overclock"));
    }

    void collapsedTilesAreKept()
    {
        SystemPageRig rig;
        // Starts false so that finding it true proves the call filled it in.
        bool expanded = false;
        QCOMPARE(rig.system->getControlExpandedState(1, 1, expanded, false), 13);
        QVERIFY(expanded);
        rig.model().dashboardTile(SystemModelControlComp::Ram)->setBIsSystemModelControlCompExpanded(false);
        // No save is requested between the collapse and this read, so the setter itself must have
        // stored the value. The state then drops from 13 to 12.
        QCOMPARE(storedPreference(rig, "1001", "1009"), QVariant(false));
        QCOMPARE(rig.system->getControlExpandedState(1, 1, expanded, false), 12);
    }
};

QTEST_GUILESS_MAIN(SystemPageTest)
#include "test_system_page.moc"
