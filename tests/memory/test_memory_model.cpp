// The memory model's rules on hand-built groups: value lookups, coupled settings, the U clock, the Cmd2t and
// GearDownEn exclusion, the views and the mode choice.
#include "MemoryModel.h"
#include "MemoryTestSupport.h"
#include "SwitchListModel.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using tmtest::makeCouple;
using tmtest::makeGroup;
using tmtest::makeItem;

namespace {

// A model with no hardware behind it.
std::unique_ptr<MemoryModel> bareModel(tmtest::FakeMemoryOwner* owner = nullptr, int processorType = 20)
{
    // The second constructor argument is null for every test here. Only the dashboard test passes
    // an owner, and only the per-CCD voltage test asks for a processor type other than 20.
    return std::make_unique<MemoryModel>(owner, nullptr, QStringLiteral("32 GB DDR5"), processorType);
}

// The struct deletes nothing; its raw pointers only let a test reach each setting by name. The
// starting values differ on purpose: a fabric clock that moves from 2000 to 3000 has followed, and
// a U clock that leaves 1500 has been recalculated.
struct ClockGroup {
    MemoryCompCoupleMode* couple = makeCouple(8013);
    MemoryCompDetails* memoryClock = makeItem(8014, 1, false, true, 3000);
    MemoryCompDetails* fabricClock = makeItem(8015, 1, true, true, 2000);
    MemoryCompDetails* uClockMode = makeItem(8016, 3, true, true, false);
    MemoryCompDetails* uClock = makeItem(8017, 1, false, false, 1500);

    explicit ClockGroup(MemoryModel& model)
    {
        // Member initialisers run before the constructor body, so all five objects exist by now.
        // The 1 is the number that getMemoryControl(1) later finds this group by.
        model.appendMemoryControl(makeGroup(1, { couple, memoryClock, fabricClock, uClockMode, uClock }));
        // Wired as the handler wires them.
        QObject::connect(couple, &MemoryCompCoupleMode::notifyCoupleModeValueChanged, &model,
            &MemoryModel::handleMemClockCoupleModeChange);
        QObject::connect(memoryClock, &MemoryCompDetails::notifyTuningValChanged, &model,
            &MemoryModel::handleMemClockTuningValChange);
        // A second slot on the same signal. Qt calls direct connections in the order they were
        // made, so the fabric clock is brought into line before the U clock is worked out.
        QObject::connect(memoryClock, &MemoryCompDetails::notifyTuningValChanged, &model,
            &MemoryModel::handleUClockTuningValue);
    }
};

// Like the clock group, but the follower copies two things from its leader, the value and the
// Auto/Manual state, so VDD needs two connections.
struct VoltageGroup {
    MemoryCompCoupleMode* couple = makeCouple(8019);
    MemoryCompDetails* vdd = makeItem(8020, 2, true, true, 1.1);
    MemoryCompDetails* vddq = makeItem(8021, 2, true, true, 1.2);

    explicit VoltageGroup(MemoryModel& model)
    {
        model.appendMemoryControl(makeGroup(3, { couple, vdd, vddq }));
        QObject::connect(couple, &MemoryCompCoupleMode::notifyCoupleModeValueChanged, &model,
            &MemoryModel::handleVddioVddqCoupleModeChange);
        QObject::connect(vdd, &MemoryCompDetails::notifyTuningValChanged, &model,
            &MemoryModel::handleVddioTuningValChange);
        // Without this connection VDDQ would take VDD's state only at the moment of coupling and
        // miss a later switch to Manual.
        QObject::connect(vdd, &MemoryCompDetails::notifyManualStateChanged, &model,
            &MemoryModel::handleVddioManualModeChange);
    }
};

} // namespace

class TestMemoryModel : public QObject {
    Q_OBJECT

private slots:
    // Fixes the default locale, so that numbers turned into text do not depend on the settings of
    // the machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void indexOfATypedValue_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<uint>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("index");
        // Rows for 8014 look into the list 3000, 3200, 3600 and rows for 8020 into 1.1, 1.105,
        // 1.11, both set up in the test body.
        QTest::newRow("listed") << 8014u << 1u << QVariant(3200) << 1;
        // 3300 lies between 3200 and 3600 and gives the position of 3200, although no entry equals
        // it. The lookup rounds down.
        QTest::newRow("between: the value below") << 8014u << 1u << QVariant(3300) << 1;
        QTest::newRow("below the list") << 8014u << 1u << QVariant(2800) << 0;
        // A value past either end is held to the nearest end, so 4000 gives the last position, 2,
        // and 2800 the first, 0. Neither gives -1.
        QTest::newRow("above the list") << 8014u << 1u << QVariant(4000) << 2;
        QTest::newRow("unknown ID") << 8099u << 1u << QVariant(3200) << -1;
        // The ID exists and 3200 is in its list, so the -1 comes from the kind alone: 3 is the
        // on/off kind, which has no list position.
        QTest::newRow("on/off kind") << 8014u << 3u << QVariant(3200) << -1;
        QTest::newRow("decimal between") << 8020u << 2u << QVariant(1.107) << 1;
        // An equal entry wins over the one below it: 1.11 must give 2, where a strict "less than"
        // search would stop at 1.105 and give 1.
        QTest::newRow("decimal listed") << 8020u << 2u << QVariant(1.11) << 2;
        QTest::newRow("decimal below") << 8020u << 2u << QVariant(1.0) << 0;
    }
    void indexOfATypedValue()
    {
        QFETCH(uint, id);
        QFETCH(uint, kind);
        QFETCH(QVariant, value);
        QFETCH(int, index);
        auto model = bareModel();
        MemoryCompDetails* clock = makeItem(8014);
        clock->setVarlDataBuffer({ 3000, 3200, 3600 });
        MemoryCompDetails* vdd = makeItem(8020, 2);
        vdd->setVarlDataBuffer({ 1.1, 1.105, 1.11 });
        model->appendMemoryControl(makeGroup(1, { clock }));
        // The second group shows that the lookup goes through all groups by ID and is not tied to
        // the first one.
        model->appendMemoryControl(makeGroup(3, { vdd }));
        QCOMPARE(model->getBufferIndexFromValue(id, kind, value), index);
    }

    void coupledClocksFollowAndGiveBackTheFabricClocksState()
    {
        auto model = bareModel();
        ClockGroup clocks(*model);
        QVERIFY(!clocks.fabricClock->getBIsCompInManual());

        // The setter's signal reaches the model's slot before the setter returns, so the checks
        // can follow directly with no event loop.
        clocks.couple->setBCoupleModeTuningValue(true);
        QVERIFY(model->getBIsCoupleModeOn());
        QCOMPARE(clocks.fabricClock->getVarTuningVal().toInt(), 3000);
        // Coupling forces Manual and locks the setting, so the state from before, Auto and
        // enabled, has to be remembered by the model for the way back.
        QVERIFY(clocks.fabricClock->getBIsCompInManual());
        QVERIFY(!clocks.fabricClock->getBTuningEnabled());

        // Edits while coupled carry over and never overwrite the remembered state.
        clocks.memoryClock->setVarTuningVal(3200);
        // The second edit matters. By now the fabric clock is in Manual and locked, so a handler
        // that saved the state at each edit would save that and give back the wrong state on
        // uncoupling.
        clocks.memoryClock->setVarTuningVal(3400);
        QCOMPARE(clocks.fabricClock->getVarTuningVal().toInt(), 3400);
        QVERIFY(!clocks.fabricClock->getBTuningEnabled());

        // Only the state is given back. The value stays at the last one copied, 3400, and does not
        // return to the 2000 from before coupling.
        clocks.couple->setBCoupleModeTuningValue(false);
        QVERIFY(!model->getBIsCoupleModeOn());
        QVERIFY(!clocks.fabricClock->getBIsCompInManual());
        QVERIFY(clocks.fabricClock->getBTuningEnabled());
        // Uncoupled, the fabric clock keeps its own value.
        clocks.memoryClock->setVarTuningVal(3000);
        QCOMPARE(clocks.fabricClock->getVarTuningVal().toInt(), 3400);
    }

    void eachCoupleSwitchDrivesOnlyItsOwnPair()
    {
        auto model = bareModel();
        ClockGroup clocks(*model);
        VoltageGroup voltages(*model);

        clocks.couple->setBCoupleModeTuningValue(true);
        // Only the clocks are coupled here, so VDD's change must stop at VDD. One flag shared by
        // both pairs would carry 1.15 over to VDDQ.
        voltages.vdd->setVarTuningVal(1.15);
        QCOMPARE(voltages.vddq->getVarTuningVal().toDouble(), 1.2);
        QVERIFY(voltages.vddq->getBTuningEnabled());

        // VDDQ goes to Manual while VDD stays in Auto, so the check after coupling can tell a
        // copied state from an untouched one.
        voltages.vddq->setBIsCompInManual(true);
        voltages.couple->setBCoupleModeTuningValue(true);
        QCOMPARE(voltages.vddq->getVarTuningVal().toDouble(), 1.15);
        QVERIFY(!voltages.vddq->getBTuningEnabled());
        // VDDQ takes VDD's Auto/Manual state too, and follows it.
        QVERIFY(!voltages.vddq->getBIsCompInManual());
        voltages.vdd->setBIsCompInManual(true);
        QVERIFY(voltages.vddq->getBIsCompInManual());
        voltages.vdd->setVarTuningVal(1.25);
        QCOMPARE(voltages.vddq->getVarTuningVal().toDouble(), 1.25);

        voltages.couple->setBCoupleModeTuningValue(false);
        // VDDQ was in Manual by itself before coupling and through VDD while coupled, so Manual is
        // the expected state by either route.
        QVERIFY(voltages.vddq->getBIsCompInManual());
        QVERIFY(voltages.vddq->getBTuningEnabled());
        // The clocks are still coupled.
        clocks.memoryClock->setVarTuningVal(3600);
        QCOMPARE(clocks.fabricClock->getVarTuningVal().toInt(), 3600);
    }

    void theUClockFollowsTheMemoryClock_data()
    {
        QTest::addColumn<bool>("mode");
        QTest::addColumn<int>("uClock");
        // With the memory clock at 3200, half is 1600 and equal is 3200. Neither is the starting
        // 1500, so a U clock that was not recalculated fails both rows.
        QTest::newRow("mode off: half") << false << 1600;
        QTest::newRow("mode on: equal") << true << 3200;
    }
    void theUClockFollowsTheMemoryClock()
    {
        QFETCH(bool, mode);
        QFETCH(int, uClock);
        auto model = bareModel();
        ClockGroup clocks(*model);
        // The mode is set first because the fixture wires only the memory clock to the U clock's
        // handler; a mode change on its own would recalculate nothing here.
        clocks.uClockMode->setVarTuningVal(mode);
        clocks.memoryClock->setVarTuningVal(3200);
        QCOMPARE(clocks.uClock->getVarTuningVal().toInt(), uClock);
    }

    void cmd2tAndGearDownExcludeEachOther_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("cmd2t");
        QTest::addColumn<bool>("gearDownEnabled");
        // The value is 1 in this row as well, yet GearDownEn stays enabled: a value held in Auto
        // does not count for the exclusion.
        QTest::newRow("Auto") << false << 1 << true;
        QTest::newRow("manual 1T") << true << 0 << true;
        QTest::newRow("manual 2T") << true << 1 << false;
    }
    void cmd2tAndGearDownExcludeEachOther()
    {
        QFETCH(bool, manual);
        QFETCH(int, cmd2t);
        QFETCH(bool, gearDownEnabled);
        auto model = bareModel();
        MemoryCompDetails* cmd = makeItem(8068, 1, true, true, 0);
        MemoryCompDetails* gearDown = makeItem(8069, 1, true, true, 0);
        model->appendMemoryControl(makeGroup(6, { cmd, gearDown }));
        cmd->setBIsCompInManual(manual);
        cmd->setVarTuningVal(cmd2t);
        // Nothing is wired in this test, so the rule is run by hand, once both the state and the
        // value are in place.
        model->handleCmd2tTuningValueChangeExceptions();
        QCOMPARE(gearDown->getBTuningEnabled(), gearDownEnabled);
        QVERIFY(cmd->getBTuningEnabled());
        // The mirror rule: GearDownEn in manual and on disables Cmd2t.
        gearDown->setBIsCompInManual(true);
        gearDown->setVarTuningVal(1);
        model->handleGearDownEnTuningValueChangeExceptions();
        // This holds for the 2T row too, where GearDownEn has just been disabled: the rule looks
        // at its state and value, not at whether it can be edited.
        QVERIFY(!cmd->getBTuningEnabled());
    }

    void theBasicViewKeepsTclAndTheClocks()
    {
        auto model = bareModel();
        ClockGroup clocks(*model);
        VoltageGroup voltages(*model);
        MemoryCompDetails* tcl = makeItem(8036, 1, true, true, 30);
        MemoryCompDetails* trcd = makeItem(8064, 1, true, true, 36);
        MemoryCompDetails* trp = makeItem(8037, 1, true, true, 36);
        model->appendMemoryControl(makeGroup(5, { tcl, trcd, trp }));
        // Two timings in Manual, of which only 8037 is marked as carried by a profile. The pair
        // shows what the basic view resets and what it spares.
        trcd->setBIsCompInManual(true);
        trp->setBIsCompInManual(true);
        trp->setBXprfSupported(true);
        voltages.couple->setBTuningVisible(true);

        // The advanced view is entered before the spy exists, so the switch back to the basic view
        // is a real change and the only one counted.
        model->setApplicationView(1);
        QVERIFY(model->getBShowAdvOptions());
        QSignalSpy advanced(model.get(), &MemoryModel::bShowAdvOptionsChanged);
        model->setApplicationView(0);
        QCOMPARE(advanced.count(), 1);
        QVERIFY(!model->getBShowAdvOptions());
        QVERIFY(tcl->getBTuningVisible());
        QVERIFY(!trcd->getBTuningVisible());
        QVERIFY(!voltages.vdd->getBTuningVisible());
        QVERIFY(!voltages.couple->getBTuningVisible());
        // Back to Auto, except what a profile carries.
        QVERIFY(!trcd->getBIsCompInManual());
        QVERIFY(trp->getBIsCompInManual());
        QVERIFY(clocks.memoryClock->getBTuningVisible());
        // A group's visibility follows its contents: the clock group still has something to show,
        // while the voltage group has had everything hidden.
        QVERIFY(model->getMemoryControl(1)->getBMemoryControlTuningVisible());
        QVERIFY(!model->getMemoryControl(3)->getBMemoryControlTuningVisible());

        // Showing the profile's parameters keeps only what the profile carries, Tcl included.
        model->setBShowMemoryParamters(true);
        QVERIFY(!tcl->getBTuningVisible());
        QVERIFY(!clocks.memoryClock->getBTuningVisible());
        model->setApplicationView(1);
        QVERIFY(trp->getBTuningVisible());
        QVERIFY(!trcd->getBTuningVisible());
        // The coupling switch comes back although nothing marked it as carried by a profile; the
        // filter that hides 8064 does not apply to it.
        QVERIFY(voltages.couple->getBTuningVisible());
    }

    void allAutoKeepsWhatALoadedProfileDrives()
    {
        auto model = bareModel();
        MemoryCompDetails* tcl = makeItem(8036, 1, true, true, 30);
        MemoryCompDetails* trcd = makeItem(8064, 1, true, true, 36);
        MemoryCompDetails* uClock = makeItem(8017, 1, false, false, 1500);
        model->appendMemoryControl(makeGroup(5, { tcl, trcd, uClock }));
        model->setMemoryAllManual();
        QVERIFY(tcl->getBIsCompInManual() && trcd->getBIsCompInManual());
        // The U clock was built with both flags off, and switching everything to Manual passes
        // over it.
        QVERIFY(!uClock->getBIsCompInManual());
        tcl->setBXprfSupported(true);
        // Both conditions are needed to keep Manual: the setting is marked as the profile's and a
        // profile is loaded. 8064 lacks the mark and falls back to Auto.
        model->setBIsXPRFLoaded(true);
        model->setMemoryAllAuto();
        QVERIFY(tcl->getBIsCompInManual());
        QVERIFY(!trcd->getBIsCompInManual());
    }

    void aModePositionOutsideTheListIsIgnored()
    {
        auto model = bareModel();
        // The order of appending defines the positions: 0 is 8007, 1 is 8008 and 2 is 8009.
        for (int id : { 8007, 8008, 8009 })
            model->appendXprfModeID(id);
        QSignalSpy mode(model.get(), &MemoryModel::notifyXPRFModeChanged);
        model->setIMemXPRFModeTuning(2);
        QCOMPARE(model->getIXprfModeID(), 8009);
        QCOMPARE(mode.count(), 1);
        // The setter takes a position, but the signal carries the mode's ID, so position 2 is
        // announced as 8009.
        QCOMPARE(mode.first().first().toInt(), 8009);
        // One past the end and one before the start, tried through both entry points, since each
        // must check the range itself.
        for (int outside : { 3, -1 }) {
            model->setIMemXPRFModeTuning(outside);
            model->handleXPRFModeChange(outside);
        }
        QCOMPARE(model->getIMemXPRFModeTuning(), 2);
        QCOMPARE(model->getIXprfModeID(), 8009);
        QCOMPARE(model->getIPendingXprfModeIndex(), 0);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(model->getXprfModeIndex(8008), 1);
        QCOMPARE(model->getXprfModeIndex(8010), -1);
    }

    void perCcdVoltagesUnderLegacyMode()
    {
        // One type on each side of the limit of 14. The setting starts disabled, so type 20 shows
        // it being enabled and type 11 shows it left alone.
        for (int type : { 11, 20 }) {
            auto model = bareModel(nullptr, type);
            MemoryCompDetails* perCcd = makeItem(8030, 2, true, true, 1.0);
            perCcd->setBTuningEnabled(false);
            model->appendMemoryControl(makeGroup(3, { perCcd }));
            model->handleVDDGCCDforLCM(false);
            // Older processors keep the controls as they are.
            QCOMPARE(perCcd->getBTuningEnabled(), type >= 14);
        }
    }

    void theDashboardStatesAreKept()
    {
        // Declared before the model, so it is destroyed after it; the model holds a plain pointer
        // to its owner.
        tmtest::FakeMemoryOwner owner;
        auto model = bareModel(&owner);
        model->setBIsMemoryXPRFDashboardExpanded(true);
        model->setBIsMemoryXPRFDashboardExpanded(true);
        // Two identical calls lead to one save: the second changes nothing and must not write
        // again.
        QCOMPARE(owner.saved, (QList<QPair<int, bool>> { { 1022, true } }));
        QCOMPARE(model->getTitleString(), QStringLiteral("32 GB DDR5"));
        QCOMPARE(model->getMemoryMappingValueFromIndex(8016, 1), QStringLiteral("INVALID INDEX"));
        QCOMPARE(model->getBufferIndexFromVal(8016, QStringLiteral("ON")), -1);
    }

    void theModifiedMarkNeverDoubles()
    {
        auto model = bareModel();
        model->setStrXPRFProfileValue(QStringLiteral("XPRF 1"));
        QSignalSpy text(model.get(), &MemoryModel::strXPRFProfileValueChanged);
        model->setXprfProfileModifiedMark(true);
        model->setXprfProfileModifiedMark(true);
        QCOMPARE(model->getStrXPRFProfileValue(), QStringLiteral("XPRF 1 : Modified"));
        model->setXprfProfileModifiedMark(false);
        QCOMPARE(model->getStrXPRFProfileValue(), QStringLiteral("XPRF 1"));
        // The spy starts after the first text is set, so it sees one signal for adding the mark
        // and one for removing it. The repeated call stays silent.
        QCOMPARE(text.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMemoryModel)
#include "test_memory_model.moc"
