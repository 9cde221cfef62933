// The memory page as the handler builds it on the simulated PC: groups, clocks and their unit, voltages,
// the DF P-state table, memory profiles with their pop-ups, and what the page keeps in the preferences.
#include "FakeSettings.h"
#include "MemDFPStateModel.h"
#include "MemoryCompCoupleMode.h"
#include "MemoryCompDetails.h"
#include "MemoryControl.h"
#include "MemoryModel.h"
#include "MemoryModelHandler.h"
#include "MemoryPageRig.h"
#include "PopUpDialogDataModel.h"
#include "PreferencesIOHandler.h"
#include "QmlHardwareData.h"
#include "QuickSupport.h"
#include "SDKAccessor.h"
#include "SimulatedHardware.h"
#include "SwitchListModel.h"
#include "SystemUtils.h"

#include <platform/SimulatedPc.h>

#include <QFile>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

using tmtest::SimulatedHardware;
using Page = tmtest::MemoryPageRig;

namespace {

// Lists the groups' config IDs in page order. The model hands them out as plain QObjects, so each
// is cast back, and every entry has to be a MemoryControl.
QList<int> groupIds(MemoryModel& model)
{
    QList<int> ids;
    for (QObject* object : model.getListAllMemoryControls())
        ids << qobject_cast<MemoryControl*>(object)->getIConfigID();
    return ids;
}

// A group's list mixes two types, the coupling switch and the settings. The switch is tried first,
// and what is not one is taken as a setting.
QList<int> itemIds(MemoryControl* group)
{
    QList<int> ids;
    for (QObject* object : group->getListMemoryControl()) {
        if (auto* couple = qobject_cast<MemoryCompCoupleMode*>(object))
            ids << couple->getIConfigID();
        else
            ids << qobject_cast<MemoryCompDetails*>(object)->getIConfigID();
    }
    return ids;
}

// Goes through settings(), which yields only settings, so a coupling switch's name does not turn
// up here although itemIds() reports its ID.
QStringList names(MemoryControl* group)
{
    QStringList out;
    for (MemoryCompDetails* item : group->settings())
        out << item->getStrDisplayName();
    return out;
}

// A default machine whose one module profile runs the memory at `profileMhz` against a clock limit of
// `maximumMhz`.
std::string profileOverLimit(int profileMhz, int maximumMhz)
{
    // Both arguments are in MHz, while the page shows twice that in MT/s: 3200 against 3000
    // appears as 6400 against 6000. The extra braces around the profile make the JSON value an
    // array with one object in it.
    return SimulatedHardware::profileWith("default.json",
        { { "memory", { { "xprfProfiles", { { { "memClockMhz", profileMhz }, { "tcl", 34 } } } } } },
            { "processor", { { "componentDetails", { { "2", { { "maximum", maximumMhz } } } } } } } });
}

} // namespace

// Each test builds its own simulated machine and page, and changes to the rig's settings or
// preferences that the build should see come before build().
class TestMemoryPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // Qt Test runs this after every test function and every data row, so nothing SystemUtils has
    // cached about one simulated machine reaches the next.
    void cleanup() { SystemUtils::resetCachesForTesting(); }

    void theDefaultMachinesPage()
    {
        Page page;
        page.build();
        MemoryModel& model = page.model();
        // The numbers given to page.group() are not positions in this list: group 3, the voltages,
        // comes second. Code that needs one group should ask by number, not by index.
        QCOMPARE(groupIds(model), QList<int>({ 8012, 8018, 8102, 8035, 8067, 8084, 8091, 8095 }));
        // No coupling switch on this machine. Where there is one, as on the older machine, 8013
        // stands at the front of this list.
        QCOMPARE(itemIds(page.group(1)), QList<int>({ 8014, 8015, 8016, 8017 }));

        MemoryCompDetails* clock = page.setting(1, 8014);
        QCOMPARE(clock->getStrMetricsVal(), QStringLiteral("6000"));
        QCOMPARE(clock->getStrUnitsMetrics(), QStringLiteral("MT/s"));
        QCOMPARE(clock->getStrUnitsTuning(), QStringLiteral("MT/s"));
        // 6000 MT/s is a clock of 3000 MHz doubled. The limits are scaled in the same way: 1600 to
        // 4400 MHz become 3200 to 8800.
        QCOMPARE(clock->getVarTuningVal().toInt(), 6000);
        QCOMPARE(clock->getVarMinValue().toInt(), 3200);
        QCOMPARE(clock->getVarMaxValue().toInt(), 8800);
        QCOMPARE(clock->getVarlDataBuffer().first().toInt(), 3200);
        // The model keeps pointers to the very objects in the group, not copies, so a change made
        // through either way is seen by both.
        QCOMPARE(model.getMemoryClockObjSystem(), clock);
        QCOMPARE(model.getFabricClockObjSystem(), page.setting(1, 8015));
        QVERIFY(!page.group(1)->getBMemoryControlTuningExpanderButtonVisible());

        MemoryControl* voltages = page.group(3);
        // The coupling switch comes first in the list. It is not a MemoryCompDetails, so it has to
        // be fetched from the mixed list and cast.
        auto* couple = qobject_cast<MemoryCompCoupleMode*>(voltages->getListMemoryControl().first());
        QVERIFY(couple);
        QCOMPARE(couple->getIConfigID(), 8019);
        QVERIFY(couple->getBCoupleModeTuningValue());
        QCOMPARE(couple->getStrCoupleModeMetricsValue(), QStringLiteral("ON"));
        // Settings kept per CCD repeat one config ID, once for each CCD, so only the number in the
        // display name tells them apart.
        QVERIFY(names(voltages).contains(QStringLiteral("CLDO VDDG Per CCD 0")));
        QVERIFY(names(voltages).contains(QStringLiteral("CLDO VDDG Per CCD 1")));
        for (int absent : { 8025, 8028, 8029 })
            QVERIFY2(!itemIds(voltages).contains(absent), qPrintable(QString::number(absent)));
        QVERIFY(page.setting(3, 8020)->getBIsBCoupleModeVisible());
        QCOMPARE(page.setting(3, 8020)->getStrMetricsVal(), QStringLiteral("1.35"));
        QCOMPARE(page.setting(3, 8020)->getIDecimalPrecision(), 3);

        MemDFPStateModel* table = page.handler->dfPStateModel();
        QVERIFY(table->getBDFPStateVisible());
        // The first of the four rows is the header, so code that wants values has to begin at the
        // second.
        QCOMPARE(table->getListAllDFPStateComp().size(), 4);
        QStringList header;
        for (DFPStateCompDetails* cell :
            table->getListAllDFPStateComp().first()->getListDFPStateCompDetails())
            header << cell->getStrVal();
        QCOMPARE(header,
            QStringList(
                { "DF PState", "Residency (%)", "Fabric Clock", "U Clock", "Memory Clock", "VDDCR SOC" }));

        // This order gives the mode positions used throughout these tests: 0 is OFF, 1 is
        // Persistent and 2 is the on-the-fly mode.
        QCOMPARE(model.getListXprfModeIDs(), QList<int>({ 8007, 8008, 8009 }));
        QCOMPARE(model.getIXprfProfileCount(), 3);
        QCOMPARE(model.profileSwitchList()->listBSwitchVisible(), QList<bool>({ true, true, true }));
        QVERIFY(qobject_cast<PopUpDialogDataModel*>(model.getObjXprfPopUp()));
        // The kinds match those of the value lookup: 2 for a decimal setting such as PMIC VDD, 3
        // for an on/off one.
        QCOMPARE(page.handler->dataTypes().value(8020), 2);
        QCOMPARE(page.handler->dataTypes().value(8016), 3);

        // Drive strengths listed from strong to weak; the power-down state as text.
        QVERIFY(page.setting(6, 8075)->getBBufferListInReverseOrder());
        QVERIFY(!page.setting(6, 8070)->getBBufferListInReverseOrder());
        QCOMPARE(page.setting(6, 8073)->getStrMetricsVal(), model.getMemoryMappingValueFromIndex(8073, 0));
        // The comparison above would also hold if both sides were the bare number, so this line
        // makes sure that a text was really found.
        QVERIFY(page.setting(6, 8073)->getStrMetricsVal() != QStringLiteral("0"));
        QCOMPARE(model.getMemoryMappingValueFromIndex(1234, 0), QStringLiteral("INVALID INDEX"));
    }

    void theOlderMachinesPage()
    {
        Page page("ddr4-older.json");
        page.build();
        MemoryControl* clocks = page.group(1);
        // The cast gives null when the first entry is an ordinary setting. QVERIFY then leaves the
        // test before the pointer is used.
        auto* couple = qobject_cast<MemoryCompCoupleMode*>(clocks->getListMemoryControl().first());
        QVERIFY(couple);
        QCOMPARE(couple->getIConfigID(), 8013);
        QCOMPARE(couple->getStrCoupleModeMetricsValue(), QStringLiteral("ON"));
        QVERIFY(couple->getBCoupleModeTuningValue());
        // Coupled from the start: the fabric clock follows the memory clock.
        MemoryCompDetails* fabric = page.setting(1, 8015);
        QVERIFY(!fabric->getBTuningEnabled());
        QCOMPARE(page.setting(1, 8014)->getVarTuningVal().toInt(), 3200);
        // The value in force has to be in the list itself, because a lookup of a value between two
        // entries gives the position of the one below.
        QVERIFY(page.setting(1, 8014)->getVarlDataBuffer().contains(QVariant(3200)));

        const QList<int> voltages = itemIds(page.group(3));
        // The reverse of the default machine: the VDD/VDDQ coupling switch and VDDQ are absent,
        // while 8028 and 8029, absent there, are present.
        QVERIFY(!voltages.contains(8019));
        QVERIFY(!voltages.contains(8021));
        QVERIFY(voltages.contains(8028));
        QVERIFY(voltages.contains(8029));
        QVERIFY(!page.handler->dfPStateModel()->getBDFPStateVisible());
        // A hidden table has no rows at all, not even the header, so nothing may reach for the
        // first row without looking at the size.
        QVERIFY(page.handler->dfPStateModel()->getListAllDFPStateComp().isEmpty());
        // The switch keeps its three positions on every machine. A machine with one profile hides
        // the other two, so positions mean the same everywhere.
        QCOMPARE(page.model().profileSwitchList()->listBSwitchVisible(), QList<bool>({ true, false, false }));
        // The older part has none of the Velto settings: the group is there, hidden everywhere.
        MemoryControl* velto = page.group(4);
        // An empty group is still created, so looking it up by number gives an object. It is kept
        // off the page by its two visibility flags.
        QVERIFY(velto);
        QVERIFY(velto->getListMemoryControl().isEmpty());
        QVERIFY(!velto->getBMemoryControlMetricsVisible());
        QVERIFY(!velto->getBMemoryControlTuningVisible());
    }

    void pageVariants_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QList<int>>("clockIds");
        QTest::addColumn<QList<int>>("modeIds");
        QTest::addColumn<int>("profileCount");
        QTest::addColumn<bool>("popUp");
        QTest::addColumn<int>("perCcdItems");
        const QList<int> clocks { 8014, 8015, 8016, 8017 };
        const QList<int> modes { 8007, 8008, 8009 };
        // An empty patch leaves the shipped machine as it is. It is the baseline that each later
        // row departs from in one respect.
        QTest::newRow("as shipped") << "{}" << clocks << modes << 3 << true << 2;
        // Taking support away from one processor entry removes 8017 alone; the other three
        // settings keep their order.
        QTest::newRow("U clock mode not shown")
            << R"({"processor": {"componentDetails": {"77": {"isSupported": false}}}})"
            << QList<int> { 8014, 8015, 8016 } << modes << 3 << true << 2;
        // Dropping the mode shortens the list to two, but the profiles are still counted as three:
        // modes and profiles are found separately.
        QTest::newRow("no on-the-fly mode")
            << R"({"processor": {"componentDetails": {"88": {"values": [2, 255]}}}})" << clocks
            << QList<int> { 8007, 8008 } << 3 << true << 2;
        // With no profile of either sort there is no mode to offer and no pop-up object, so
        // getObjXprfPopUp() can return null and callers must allow for that.
        QTest::newRow("no profiles at all") << R"({"memory": {"xprfProfiles": [], "oppProfiles": []}})"
                                            << clocks << QList<int>() << 0 << false << 2;
        // A core mask of 0 for the second CCD means no cores there, so 8030 and 8032 appear once
        // each and not twice.
        QTest::newRow("a CCD without cores")
            << R"({"processor": {"fusedCoreMasks": [255, 0], "stabilityFloors": null}})" << clocks << modes
            << 3 << true << 1;
    }
    void pageVariants()
    {
        QFETCH(QString, patch);
        QFETCH(QList<int>, clockIds);
        QFETCH(QList<int>, modeIds);
        QFETCH(int, profileCount);
        QFETCH(bool, popUp);
        QFETCH(int, perCcdItems);
        Page page(SimulatedHardware::profileWith("default.json", nlohmann::json::parse(patch.toStdString())));
        page.build();
        MemoryModel& model = page.model();
        QCOMPARE(itemIds(page.group(1)), clockIds);
        QCOMPARE(model.getListXprfModeIDs(), modeIds);
        QCOMPARE(model.getIXprfProfileCount(), profileCount);
        QCOMPARE(model.getObjXprfPopUp() != nullptr, popUp);
        QCOMPARE(itemIds(page.group(3)).count(8030), perCcdItems);
        QCOMPARE(itemIds(page.group(3)).count(8032), perCcdItems);
        // The on-the-fly button is wired only where that mode is offered.
        page.hw.record().clear();
        // The record has just been emptied, so hardware calls made while the page was built do not
        // count.
        emit model.xprfProfileActivateOrDeactivateClicked(true);
        // Where 8009 is not offered the signal must reach no hardware call at all; where it is, it
        // must lead to exactly one, which also rules out a doubled connection.
        QCOMPARE(page.hw.calls("ActivateXPRFProfile").size(), std::size_t(modeIds.contains(8009) ? 1 : 0));
    }

    // Each shipped machine's memory shows only what its module type has, and timings and drive strengths
    // that a real module of that type reports: no 0 ohms, no timing of 0 clocks.
    void shippedMemoryReportsWhatItsModulesHave_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("ddr5");
        QTest::newRow("default") << "default.json" << true;
        QTest::newRow("one CCD") << "one-ccd.json" << true;
        QTest::newRow("four CCDs") << "four-ccd.json" << true;
        QTest::newRow("the most cores") << "max-cores.json" << true;
        QTest::newRow("DDR4") << "ddr4-older.json" << false;
    }
    void shippedMemoryReportsWhatItsModulesHave()
    {
        QFETCH(QString, profile);
        QFETCH(bool, ddr5);
        Page page(profile.toStdString());
        page.build();
        QSet<int> shown;
        // Collects only settings with a measured value, so the checks at the end ask what the page
        // shows as measured, not which settings exist.
        int measured = 0;
        for (QObject* object : page.model().getListAllMemoryControls()) {
            for (MemoryCompDetails* item : qobject_cast<MemoryControl*>(object)->settings()) {
                if (!item->getBMetricsSupported())
                    continue;
                shown << item->getIConfigID();
                const QString unit = item->getStrUnitsMetrics();
                // Zero is wrong only for these units. Settings with other units, or with none, may
                // well read 0 and are left out of the check.
                if (unit != QStringLiteral("Ohms") && unit != QStringLiteral("Clock Cycles")
                    && unit != QStringLiteral("Bus Clocks"))
                    continue;
                ++measured;
                const QString value = item->getStrMetricsVal();
                // The message carries the setting's name, value and unit, since one loop covers
                // the whole page and a bare failure would not say which setting it was.
                QVERIFY2(!value.isEmpty() && value != QStringLiteral("0"),
                    qPrintable(
                        item->getStrDisplayName() + QStringLiteral(": ") + value + QLatin1Char(' ') + unit));
            }
        }
        // Guards the loop itself: if the unit texts changed, every setting would be skipped and
        // the checks above would pass without having looked at anything.
        QVERIFY2(measured > 20, "the timings and drive strengths are shown");
        // PMIC VDD and VDDQ are a DDR5 module's rails; VTT is DDR4's.
        QCOMPARE(shown.contains(8020), ddr5);
        QCOMPARE(shown.contains(8021), ddr5);
        QCOMPARE(shown.contains(8025), !ddr5);
        QCOMPARE(shown.contains(8052), true); // TCke
        QCOMPARE(shown.contains(8057), true); // Trcpage
        QCOMPARE(shown.contains(8100), ddr5); // PROC_CS_DriveStrength
        QCOMPARE(shown.contains(8101), ddr5); // PROC_CK_DriveStrength
    }

    void twoFamiliesCallTheSocRailSocVoltage()
    {
        Page page("one-ccd.json");
        page.build();
        // The same ID, 8026, goes by two names depending on the processor, so a setting has to be
        // looked up by ID and not by its display name.
        QCOMPARE(page.setting(3, 8026)->getStrDisplayName(), QStringLiteral("SOC Voltage"));
        Page other;
        other.build();
        QCOMPARE(other.setting(3, 8026)->getStrDisplayName(), QStringLiteral("VDDCR SOC"));
    }

    void theClockUnitScalesTheClockGroupOnce()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        MemoryCompDetails* clock = page.setting(1, 8014);
        MemoryCompDetails* mode = page.setting(1, 8016);
        // Taken before the unit changes. This setting sits in the clock group but shows a text,
        // which the scaling has to leave alone.
        const QString modeText = mode->getStrMetricsVal();
        handler.handleClockUnitTypeChanged(1);
        // The page starts in unit 1, MT/s. Choosing the same unit again must not double the
        // values: 6000 stays 6000.
        handler.handleClockUnitTypeChanged(1);
        QCOMPARE(clock->getVarTuningVal().toInt(), 6000);
        QCOMPARE(clock->getStrMetricsVal(), QStringLiteral("6000"));

        handler.handleClockUnitTypeChanged(0);
        // 7 is no known unit and is ignored. The result has to be the one halving from 6000 to
        // 3000, neither halved again nor put back.
        handler.handleClockUnitTypeChanged(7);
        QCOMPARE(clock->getVarTuningVal().toInt(), 3000);
        QCOMPARE(clock->getStrMetricsVal(), QStringLiteral("3000"));
        QCOMPARE(clock->getStrUnitsTuning(), QStringLiteral("MHz"));
        QCOMPARE(clock->getVarMinValue().toInt(), 1600);
        QCOMPARE(clock->getVarMaxValue().toInt(), 4400);
        // The value list is scaled along with the limits. If it kept its MT/s entries, its last
        // one would no longer agree with the maximum of 4400.
        QCOMPARE(clock->getVarlDataBuffer().last().toInt(), 4400);
        QCOMPARE(page.setting(1, 8015)->getVarTuningVal().toInt(), 2000);
        QCOMPARE(page.setting(1, 8017)->getStrUnitsMetrics(), QStringLiteral("MHz"));
        QCOMPARE(mode->getStrMetricsVal(), modeText);
    }

    void aPageBuiltInMhz()
    {
        // The second argument is the clock unit the page starts with, 0 for MHz. The figures must
        // equal those reached by switching a built page to MHz.
        Page page("default.json", 0);
        page.build();
        MemoryCompDetails* clock = page.setting(1, 8014);
        QCOMPARE(clock->getStrMetricsVal(), QStringLiteral("3000"));
        QCOMPARE(clock->getStrUnitsMetrics(), QStringLiteral("MHz"));
        QCOMPARE(clock->getVarMaxValue().toInt(), 4400);
    }

    void aProfileValueOverTheLimitIsClampedAndFlagged()
    {
        Page page(profileOverLimit(3200, 3000));
        // With the warning on, a mode change asks first and does not load at once. The rig leaves
        // it off unless a test sets it.
        page.settings.loadXprfProfileWarning = true;
        page.build();
        MemoryModel& model = page.model();
        MemoryCompDetails* clock = page.setting(1, 8014);
        QCOMPARE(clock->getVarMaxValue().toInt(), 6000);

        // Position 1 is Persistent. With the warning on, this only fills and opens the pop-up; the
        // load waits for a separate call.
        model.handleXPRFModeChange(1);
        QVERIFY(model.getBShowXPRFPopUp());
        auto* popUp = qobject_cast<PopUpDialogDataModel*>(model.getObjXprfPopUp());
        QCOMPARE(popUp->getStrPopUpDialogTitle(), QStringLiteral("Persistent XPRF Mode : Load XPRF 1"));
        QCOMPARE(popUp->getListPopUpDialogButtons().first(), QStringLiteral("Change Xprf Mode"));
        QVERIFY(popUp->getBShowPopUpDialogWarningIcon());
        QCOMPARE(popUp->getListPopUpDialogContent().size(), 1);
        auto* hardware = qobject_cast<QmlHardwareData*>(popUp->getListPopUpDialogContent().first());
        QCOMPARE(hardware->getStrQmlHardwareDataName(), QStringLiteral("RAM - 32 GB DDR5"));
        // Group 8004 holds the user's own choice, the mode going from OFF to Persistent, and
        // stands apart from the memory settings the load would change.
        QmlGroupData* choice = hardware->findGroup(8004);
        QVERIFY(choice);
        QCOMPARE(choice->getListQmlCompData().first()->getValQmlCompDataCurrent().toString(),
            QStringLiteral("OFF"));
        QCOMPARE(choice->getListQmlCompData().first()->getValQmlCompDataSelected().toString(),
            QStringLiteral("Persistent"));
        QmlGroupData* clocks = hardware->findGroup(8012);
        QVERIFY(clocks);
        QmlCompData* row = clocks->getListQmlCompData().first();
        QCOMPARE(row->getStrQmlCompName(), QStringLiteral("Memory Clock"));
        // The row shows what would really be set, the clamped 6000. The profile's own 6400, 3200
        // MHz doubled, appears only in the warning text.
        QCOMPARE(row->getValQmlCompDataSelected().toInt(), 6000);
        QVERIFY(row->getBQmlCompDataShowWarningSymbol());
        QCOMPARE(row->getStrQmlCompWarningMessage(),
            QStringLiteral("XPRF Value : 6400 will adjusted to Maximum Allowed limit : 6000"));
        // A setting in Auto is listed whatever its value, and shows "Auto".
        QmlGroupData* timings = hardware->findGroup(8035);
        QVERIFY(timings);
        QmlCompData* tclRow = timings->getListQmlCompData().first();
        QCOMPARE(tclRow->getStrQmlCompName(), QStringLiteral("Tcl"));
        QCOMPARE(tclRow->getValQmlCompDataCurrent().toString(), QStringLiteral("Auto"));
        QCOMPARE(tclRow->getStrQmlCompUnit(), QString());
        QCOMPARE(tclRow->getValQmlCompDataSelected().toInt(), 34);
        // The warning belongs to single rows: the pop-up as a whole shows the icon because of the
        // clock, while Tcl at 34 is within its limits.
        QVERIFY(!tclRow->getBQmlCompDataShowWarningSymbol());
        // Still the setting's own value until the user confirms.
        QCOMPARE(clock->getVarTuningVal().toInt(), 6000);
        QVERIFY(!model.getBIsXPRFLoaded());

        // Stands for the user's confirmation. From here on the profile counts as loaded, and its
        // name and mode appear in the model.
        model.loadXPRFProfileValuesToTuning(true);
        QVERIFY(model.getBIsXPRFLoaded());
        QCOMPARE(model.getStrMemXPRFProfileTuningLoaded(), QStringLiteral("XPRF 1"));
        QCOMPARE(model.getIXprfModeID(), 8008);
        QCOMPARE(clock->getVarTuningVal().toInt(), 6000);
        // The clock holds 6000 where the profile asks for 6400, yet it counts as following: a
        // value cut to the limit is not an edit by the user.
        QVERIFY(clock->isFollowingProfile());
        QCOMPARE(page.setting(5, 8036)->getVarTuningVal().toInt(), 34);
        QVERIFY(page.setting(5, 8036)->getBIsCompInManual());

        // A unit change keeps the loaded profile's clock loaded and unmodified.
        page.handler->handleClockUnitTypeChanged(0);
        QCOMPARE(clock->getVarTuningVal().toInt(), 3000);
        QVERIFY(clock->isFollowingProfile());
        // The clock now reads 3000. Comparing that with a profile value still held in MT/s would
        // wrongly mark it as modified.
        QVERIFY(!clock->getBShowXPRFMemoryComponentModified());
        QVERIFY(!model.getBShowXPRFMemoryComponentModified());
    }

    void theResetPopUpListsWhatAReloadChanges()
    {
        Page page;
        page.build();
        MemoryModel& model = page.model();
        // The warning is still off at this point, so the profile loads straight away and the
        // pop-up stays closed.
        model.handleXPRFModeChange(1);
        MemoryCompDetails* tcl = page.setting(5, 8036);
        const int profileTcl = tcl->getVarTuningVal().toInt();
        // Six clocks away from the profile, which gives the reset something to undo and sets the
        // page's modified mark.
        tcl->setVarTuningVal(profileTcl + 6);
        QVERIFY(model.getBShowXPRFMemoryComponentModified());

        // Switched on only now: the first load had to go through without asking, and the reset has
        // to ask.
        page.settings.loadXprfProfileWarning = true;
        model.handleXPRFRevertChangePopUp();
        QVERIFY(model.getBShowXPRFPopUp());
        // Loading and resetting share one pop-up object, and this flag tells the two uses apart.
        QVERIFY(model.getBIsXPRFRevertPopUp());
        auto* popUp = qobject_cast<PopUpDialogDataModel*>(model.getObjXprfPopUp());
        QCOMPARE(popUp->getStrPopUpDialogTitle(), QStringLiteral("Reset XPRF 1"));
        QVERIFY(popUp->getStrPopUpHeaderMsg().startsWith(QStringLiteral(
            "Following settings will be impacted while resetting XPRF 1. These settings can be viewed ")));
        QCOMPARE(popUp->getListPopUpDialogButtons(), QStringList({ "Change Xprf Mode", "Cancel" }));
        auto* hardware = qobject_cast<QmlHardwareData*>(popUp->getListPopUpDialogContent().first());
        // No choice row: only the settings that a reload changes, Tcl, and the one a load always cuts: the
        // profile's VDD gives VDD 11 S3 1.35 V, above its LN2 limit while that mode is off.
        QVERIFY(!hardware->findGroup(8004));
        QmlGroupData* rails = hardware->findGroup(8018);
        QVERIFY(rails);
        // Exactly one row, so settings that already match the profile are left out even though
        // they belong to the same group.
        QCOMPARE(rails->getListQmlCompData().size(), 1);
        QmlCompData* cut = rails->getListQmlCompData().first();
        QCOMPARE(cut->getStrQmlCompName(), QStringLiteral("VDD 11 S3"));
        QCOMPARE(cut->getValQmlCompDataSelected().toDouble(), 1.3);
        QCOMPARE(cut->getStrQmlCompWarningMessage(),
            QStringLiteral("XPRF Value : 1.35 will adjusted to Maximum Allowed limit : 1.3"));
        QVERIFY(popUp->getBShowPopUpDialogWarningIcon());
        QmlCompData* row = hardware->findGroup(8035)->getListQmlCompData().first();
        // For a reset, "current" is the user's edited value and "selected" the profile's, so the
        // row reads from profileTcl + 6 to profileTcl.
        QCOMPARE(row->getValQmlCompDataCurrent().toInt(), profileTcl + 6);
        QCOMPARE(row->getValQmlCompDataSelected().toInt(), profileTcl);

        model.reloadXPRFProfile();
        QCOMPARE(tcl->getVarTuningVal().toInt(), profileTcl);
        QVERIFY(!model.getBShowXPRFMemoryComponentModified());
    }

    void withoutTheWarningAProfileLoadsAtOnceAndSwitchingOffRestores()
    {
        Page page;
        page.build();
        MemoryModel& model = page.model();
        MemoryCompDetails* tcl = page.setting(5, 8036);
        // The machine's own value, read before any profile is loaded. The profile values below are
        // expressed against it, so the test does not rest on a fixed Tcl.
        const int ownTcl = tcl->getVarTuningVal().toInt();

        model.handleXPRFModeChange(1);
        QVERIFY(!model.getBShowXPRFPopUp());
        // Positions count from 0, so 1 is the second profile, "XPRF 2". It replaces the first one
        // directly, without switching off in between.
        model.handleXPRFProfileChange(1);
        QVERIFY(!model.getBShowXPRFPopUp());
        QVERIFY(model.getBIsXPRFLoaded());
        QCOMPARE(model.getStrMemXPRFProfileTuningLoaded(), QStringLiteral("XPRF 2"));
        // The second module profile: 200 MHz slower, two clocks more CAS latency.
        QCOMPARE(page.setting(1, 8014)->getVarTuningVal().toInt(), 5600);
        QCOMPARE(tcl->getVarTuningVal().toInt(), ownTcl + 2);
        QVERIFY(tcl->getBIsCompInManual());

        // An edit away from the profile marks the page; the profile can be reloaded.
        tcl->setVarTuningVal(ownTcl + 4);
        QVERIFY(model.getBShowXPRFMemoryComponentModified());
        model.reloadXPRFProfile();
        QCOMPARE(tcl->getVarTuningVal().toInt(), ownTcl + 2);
        QVERIFY(!model.getBShowXPRFMemoryComponentModified());

        // A profile position past the ones the page offers is only stored.
        model.handleXPRFProfileChange(3);
        // Three profiles take positions 0 to 2, so 3 is out of range. The position is kept, but
        // the loaded name stays "XPRF 2", which shows that nothing was loaded.
        QCOMPARE(model.getIMemXPRFProfileTuning(), 3);
        QCOMPARE(model.getStrMemXPRFProfileTuningLoaded(), QStringLiteral("XPRF 2"));
        // Returns to a position the page offers before the mode is switched off.
        model.handleXPRFProfileChange(1);

        model.handleXPRFModeChange(0);
        QVERIFY(!model.getBIsXPRFLoaded());
        QCOMPARE(model.getStrMemXPRFProfileTuningLoaded(), QString());
        // Switching off brings back the last value set by hand, ownTcl + 4, not the one from
        // before the load. The state does go back to Auto, as it was at the start.
        QCOMPARE(tcl->getVarTuningVal().toInt(), ownTcl + 4);
        QVERIFY(!tcl->getBIsCompInManual());
        QCOMPARE(model.getIXprfModeID(), 8007);
    }

    void switchingBetweenProfileModesNeitherAsksNorReloads()
    {
        Page page;
        page.settings.loadXprfProfileWarning = true;
        page.build();
        MemoryModel& model = page.model();
        model.handleXPRFModeChange(1);
        model.loadXPRFProfileValuesToTuning(true);
        // Closed by hand, so that a pop-up opened by the next mode change can be told from the one
        // already shown.
        model.setBShowXPRFPopUp(false);
        MemoryCompDetails* tcl = page.setting(5, 8036);
        // A deliberate edit away from the profile: if the mode change reloaded the profile, the 40
        // would be overwritten.
        tcl->setVarTuningVal(40);
        // From Persistent to the on-the-fly mode. Both run the same loaded profile, so only the
        // mode ID has to change.
        model.handleXPRFModeChange(2);
        QVERIFY(!model.getBShowXPRFPopUp());
        QCOMPARE(model.getIXprfModeID(), 8009);
        QCOMPARE(tcl->getVarTuningVal().toInt(), 40);
    }

    void couplingGivesBackTheFabricClocksOwnState()
    {
        Page page("ddr4-older.json");
        page.build();
        auto* couple = qobject_cast<MemoryCompCoupleMode*>(page.group(1)->getListMemoryControl().first());
        MemoryCompDetails* memoryClock = page.setting(1, 8014);
        MemoryCompDetails* fabric = page.setting(1, 8015);
        // This machine starts coupled, so it is uncoupled first to reach the fabric clock's own
        // state, which is Auto.
        couple->setBCoupleModeTuningValue(false);
        QVERIFY(!fabric->getBIsCompInManual());

        // Both starting states are needed. Coupling forces Manual, so a run from Manual alone
        // would pass even if nothing had been remembered.
        for (bool ownState : { true, false }) {
            fabric->setBIsCompInManual(ownState);
            couple->setBCoupleModeTuningValue(true);
            memoryClock->setVarTuningVal(3466);
            // The second edit arrives when the fabric clock is already forced to Manual, and must
            // not replace the state remembered at coupling.
            memoryClock->setVarTuningVal(3600);
            QCOMPARE(fabric->getVarTuningVal().toInt(), 3600);
            QVERIFY(fabric->getBIsCompInManual());
            couple->setBCoupleModeTuningValue(false);
            QCOMPARE(fabric->getBIsCompInManual(), ownState);
            QVERIFY(fabric->getBTuningEnabled());
        }
    }

    void aPersistentProfileWithAStoredVoltageIsMarkedModified()
    {
        // The third argument puts a profile in force before the page is built: mode 8008, profile
        // position 1 and a stored 1.3 V. The voltage is what sets the machine apart from its
        // profile.
        Page page("default.json", 1, tmtest::profileInForce(8008, 1, 1.3));
        MemoryModelHandler& handler = page.build();
        MemoryModel& model = page.model();
        QCOMPARE(model.getIAppliedXprfModeID(), 8008);
        QCOMPARE(model.getIAppliedXprfProfileIndex(), 1);
        QCOMPARE(model.getStrXPRFModeValue(), QStringLiteral("Persistent"));
        QVERIFY(model.getBXPRFProfileDashboardVisible());
        QVERIFY(handler.isXPRFValuesModified());
        // The mark is already in the text once the page is built. Position 1 reads as "XPRF 2"
        // because names count from 1.
        QCOMPARE(model.getStrXPRFProfileValue(), QStringLiteral("XPRF 2 : Modified"));
        bool modified = false;
        handler.checkXPRFValuesModified(modified);
        QVERIFY(modified);
        // The check found the values modified again, but the text must not become "XPRF 2 :
        // Modified : Modified".
        QCOMPARE(model.getStrXPRFProfileValue(), QStringLiteral("XPRF 2 : Modified"));
        QVERIFY(page.setting(3, 8020)->getBXprfSupported());
    }

    void theOnTheFlyProfileIsSwitchedOnFromThePage()
    {
        // The same profile position as in the test above, but on the fly and with no stored
        // voltage, so nothing differs from the profile and no mark is expected.
        Page page("default.json", 1, tmtest::profileInForce(8009, 1));
        MemoryModelHandler& handler = page.build();
        MemoryModel& model = page.model();
        QCOMPARE(model.getIAppliedXprfModeID(), 8009);
        QCOMPARE(model.getIAppliedXprfProfileIndex(), 1);
        QVERIFY(!model.getBXPRFProfileActiveStatus());
        // Choosing the on-the-fly mode does not start the profile: it is in force but inactive
        // until the button is used.
        QCOMPARE(model.getStrXPRFProfileActiveValue(), QStringLiteral("Inactive"));
        QVERIFY(!handler.isXPRFValuesModified());

        // The button offers activation for the profile in force, in the on-the-fly mode.
        model.setIPendingXprfProfileIndex(1);
        model.setIMemXPRFModeTuning(2);
        // The button is worked out again on this call. Pending position 1 equals the applied one
        // and the button is offered; with 0 pending against 1 applied it is hidden.
        model.updateXPRFProfileActivateButton();
        QVERIFY(model.getBShowXPRFProfileActivateButton());
        QCOMPARE(model.getStrTextXPRFProfileActivateButton(), QStringLiteral("Activate OTF"));
        model.setIPendingXprfProfileIndex(0);
        model.updateXPRFProfileActivateButton();
        QVERIFY(!model.getBShowXPRFProfileActivateButton());

        // The profile's values in tuning, as a discard to the values in force puts them there.
        model.setIPendingXprfModeIndex(2);
        model.setIPendingXprfProfileIndex(1);
        model.loadXPRFProfileValuesToTuning(true);
        page.hw.record().clear();
        emit model.xprfProfileActivateOrDeactivateClicked(true);
        const auto calls = page.hw.calls("ActivateXPRFProfile");
        // One click must reach the hardware exactly once. The record was emptied just before, so
        // earlier calls cannot hide a missing or a doubled one.
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls.front().arguments, std::string("1"));
        // The values in force are the profile's now: the memory clock runs 200 MHz slower.
        QCOMPARE(page.setting(1, 8014)->getStrMetricsVal(), QStringLiteral("5600"));
        // Measured values have changed with the profile, so they must be read again before this
        // comparison, or the old 6000 would count as a difference.
        QVERIFY(!handler.isXPRFValuesModified());
        QCOMPARE(model.getStrXPRFProfileValue(), QStringLiteral("XPRF 2"));

        // PMIC VDD set apart from the profile: the dashboard says so, once.
        page.setting(3, 8020)->setVarTuningVal(1.3);
        bool modified = false;
        handler.checkXPRFValuesModified(modified);
        // Called twice on purpose: the second run finds the mark already there and has to leave
        // the text alone.
        handler.checkXPRFValuesModified(modified);
        QVERIFY(modified);
        QCOMPARE(model.getStrXPRFProfileValue(), QStringLiteral("XPRF 2 : Modified"));
    }

    void theDontShowTickReachesTheSettings()
    {
        Page page;
        page.settings.loadXprfProfileWarning = true;
        page.build();
        emit page.model().dontShowXPRFPopUpChanged(false);
        QVERIFY(!page.settings.loadXprfProfileWarning);
        // Comparing the whole list also shows that the tick wrote this one setting, once, and
        // nothing else.
        QCOMPARE(page.settings.sets, QStringList({ "LoadXPRFProfileWarning" }));
    }

    void voltageLimitsForLn2ModeNeverCapAtZero()
    {
        Page page;
        page.build();
        MemoryModel& model = page.model();
        for (int id : { 8022, 8023, 8024, 8026, 8027 }) {
            MemoryCompDetails* item = page.setting(3, id);
            // These five have a separate limit for LN2 mode. If it were left at 0 it would act as
            // a cap and force the voltage down to nothing.
            QVERIFY2(item->getDLN2Limt() > 0.0, qPrintable(QString::number(id)));
            QVERIFY(model.getCompLN2Dependent(id));
        }
        // For a setting without such a limit the 0.0 means "none". It goes together with
        // getCompLN2Dependent() being false, so the number should not be applied without that
        // check.
        QCOMPARE(page.setting(3, 8020)->getDLN2Limt(), 0.0);
        QVERIFY(!model.getCompLN2Dependent(8020));
    }

    void valueListsOfOddDescriptions_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QVariantList>("buffer");
        QTest::addColumn<int>("precision");
        // With a step of 0 the value never gets past the minimum, so a loop that runs until the
        // maximum would not end. The list holds just the start value, 1.1.
        QTest::newRow("a step that does not move") << 0 << QVariantList { 1.1 } << 0;
        // The step is given in thousandths of a volt: 290 is 0.29 V, so 1.1 is followed by 1.39.
        // The two decimals of the step set the precision.
        QTest::newRow("a step of 0.29 V") << 290 << QVariantList { 1.1, 1.39 } << 2;
    }
    void valueListsOfOddDescriptions()
    {
        QFETCH(int, step);
        QFETCH(QVariantList, buffer);
        QFETCH(int, precision);
        Page page(SimulatedHardware::profileWith("default.json",
            { { "processor", { { "componentDetails", { { "0", { { "step", step } } } } } } } }));
        page.build();
        MemoryCompDetails* vdd = page.setting(3, 8020);
        QCOMPARE(vdd->getVarlDataBuffer(), buffer);
        QCOMPARE(vdd->getIDecimalPrecision(), precision);
        // The maximum is the last value that can really be chosen from the list, so the control
        // cannot offer a limit its list does not reach.
        QCOMPARE(vdd->getVarMaxValue(), buffer.last());
    }

    void theModelsReachQml()
    {
        Page page;
        page.build();
        // Created before the engine, so warnings from loading the component are caught as well as
        // those from the later change.
        tmtest::QmlWarningCatcher catcher;
        QQmlEngine engine;
        // A context property holds a plain pointer. The page is declared before the engine and so
        // is destroyed after it, which keeps both models alive while bindings use them.
        engine.rootContext()->setContextProperty(QStringLiteral("memory"), &page.model());
        engine.rootContext()->setContextProperty(QStringLiteral("dfTable"), page.handler->dfPStateModel());
        QQmlComponent component(&engine);
        // The indexes are list positions: listAllMemoryControls[1] is the voltage group that C++
        // asks for as group 3, and its entry 0 is the coupling switch. Swapping groups or items in
        // the lists breaks these bindings.
        component.setData(R"(
            import QtQml
            QtObject {
                property var clocks: memory.listAllMemoryControls[0]
                property string clockName: clocks.listMemoryControl[0].strDisplayName
                property bool clockIsSetting: !clocks.listMemoryControl[0].isCoupleModeControl()
                property bool fabricManual: clocks.listMemoryControl[1].bIsCompInManual
                property var couple: memory.listAllMemoryControls[1].listMemoryControl[0]
                property string coupled: couple.strCoupleModeMetricsValue
                property int rows: dfTable.listAllDFPStateComp.length
                property string header: dfTable.listAllDFPStateComp[0].listDFPStateCompDetails[1].strVal
                property string firstMode: memory.memXPRFModeSwitchListObj.listStrSwitchCompName[0]
                property string popUpTitle: memory.objXprfPopUp.strPopUpDialogTitle
            })",
            QUrl());
        // create() returns null when the QML does not compile, and the error text is then the only
        // hint at the cause.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("clockName").toString(), QStringLiteral("Memory Clock"));
        QVERIFY(object->property("clockIsSetting").toBool());
        QCOMPARE(object->property("fabricManual").toBool(), false);
        QCOMPARE(object->property("coupled").toString(), QStringLiteral("ON"));
        QCOMPARE(object->property("rows").toInt(), 4);
        QCOMPARE(object->property("header").toString(), QStringLiteral("Residency (%)"));
        QCOMPARE(object->property("firstMode").toString(), QStringLiteral("OFF"));
        QCOMPARE(object->property("popUpTitle").toString(), QStringLiteral("Manual Xprf Mode : Load XPRF"));

        // A change reaches a binding through the signal named after the property.
        page.setting(1, 8015)->setBIsCompInManual(true);
        // The property was false a moment ago and nobody set it from here, so the binding itself
        // must have run again. With a missing or misnamed signal it would stay false.
        QCOMPARE(object->property("fabricManual").toBool(), true);
        // A binding to a property that does not exist only logs a warning and leaves a default
        // value, so the checks above could miss it.
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    void expandedAndManualStatesComeFromThePreferences()
    {
        Page page;
        // Written before build(), since the page takes its states over while it is being built.
        // Section 1001 holds expanded states and section 1024 the Manual ones.
        page.preferences->setValue(QStringLiteral("1001"), QStringLiteral("1026"), false);
        page.preferences->setValue(QStringLiteral("1024"), QStringLiteral("8036"), true);
        // Both CCDs share the ID 8030, so the key carries the CCD's number, counted from 0:
        // "8030_1" is the second one.
        page.preferences->setValue(QStringLiteral("1024"), QStringLiteral("8030_1"), true);
        // The raw bytes of the file, taken after the three entries above and before the build, so
        // that even rewriting a value in another form would show.
        const QByteArray before = [&] {
            QFile file(page.preferences->filePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        page.build();
        QVERIFY(!page.group(3)->getBIsMemoryControlMetricsExpanded());
        // Only the metrics half of group 3 was saved as closed. The tuning half, and everything
        // else without an entry, starts expanded.
        QVERIFY(page.group(3)->getBIsMemoryControlTuningExpanded());
        QVERIFY(page.group(5)->getBIsMemoryControlMetricsExpanded());
        QVERIFY(page.model().getBIsMemoryXPRFDashboardExpanded());
        QVERIFY(page.handler->dfPStateModel()->getBIsDFPStateDashboardExpanded());
        QVERIFY(page.setting(5, 8036)->getBIsCompInManual());
        QVERIFY(!page.setting(5, 8064)->getBIsCompInManual());
        QList<bool> perCcd;
        for (MemoryCompDetails* item : page.group(3)->settings()) {
            if (item->getIConfigID() == 8030)
                perCcd << item->getBIsCompInManual();
        }
        // Exactly one of the two is in Manual. A key without the CCD number would have set both or
        // neither.
        QCOMPARE(perCcd, QList<bool>({ false, true }));
        // Building reads the preferences; it writes nothing back.
        QFile file(page.preferences->filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);

        // These setters save at once, so they come after the comparison of the file's bytes.
        page.group(3)->setBIsMemoryControlMetricsExpanded(true);
        QCOMPARE(page.preferences->getValue(QStringLiteral("1001"), QStringLiteral("1026")).toBool(), true);
        page.model().setBIsMemoryXPRFDashboardExpanded(false);
        // Key 1022 is the profile dashboard's entry in the same section as the groups' expanded
        // states.
        QCOMPARE(page.preferences->getValue(QStringLiteral("1001"), QStringLiteral("1022")).toBool(), false);
    }
};

// The QML used here is made of plain QtObjects, so a core application is enough and the tests need
// no display.
QTEST_GUILESS_MAIN(TestMemoryPage)
#include "test_memory_page.moc"
