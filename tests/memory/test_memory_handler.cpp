// The memory handler on the simulated PC: the change group and its writes, profiles and state files, discard,
// reset, the metrics tick, expanded states and the page state in the preferences. Writes are read back from
// the simulated library's call record.
#include "Log.h"
#include "MemDFPStateModel.h"
#include "MemoryCompCoupleMode.h"
#include "MemoryCompDetails.h"
#include "MemoryControl.h"
#include "MemoryModel.h"
#include "MemoryModelHandler.h"
#include "MemoryPageRig.h"
#include "ProfileIOHandler.h"
#include "QuickSupport.h"
#include "StateFile.h"
#include "SystemStateIOHandler.h"

#include <QJsonObject>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

// The per-CCD import test keeps a QList of records in a data column, so the element type must be
// known to the meta-type system.
Q_DECLARE_METATYPE(TuningRecord)

using tmtest::SimulatedHardware;
using Page = tmtest::MemoryPageRig;

namespace {

// Compared in full with the text the handler puts on the entry, so wording, spaces and punctuation
// have to agree with it exactly.
const QString kPmicNote
    = QStringLiteral("NOTE: Setting not same values for PMIC VDD and VDDQ (non-coupled mode) may "
                     "cause memory stability issues. Recommended for advanced users only.");

// Returns the first entry with the id, or null, which the tests use to prove that a setting is not
// listed. The pointer leads into the group's own list and must not be used after that list
// changes.
const CompData* entryOf(const CompDataGroup& group, int id)
{
    for (const CompData& entry : group.listCompData) {
        if (entry.iConfigID == id)
            return &entry;
    }
    return nullptr;
}

// Keeps the order and any repeated id, so a comparison checks the order of writing as well as the
// content.
QList<int> entryIds(const CompDataGroup& group)
{
    QList<int> ids;
    for (const CompData& entry : group.listCompData)
        ids << entry.iConfigID;
    return ids;
}

// value(0) yields an empty group when the entry has none, so a refused export reads as an empty
// list instead of stopping the test.
QList<int> recordIds(const ImportHardwareEntry& entry)
{
    QList<int> ids;
    for (const TuningRecord& r : entry.listGroups.value(0).listRecords)
        ids << r.iConfigID;
    return ids;
}

// The loop needs first() here: it refers to the entry's own group, so the returned pointer lives
// as long as the entry. A copy from value(0) would be gone on return. The entry must therefore
// have at least one group.
const TuningRecord* recordOf(const ImportHardwareEntry& entry, int id)
{
    for (const TuningRecord& r : entry.listGroups.first().listRecords) {
        if (r.iConfigID == id)
            return &r;
    }
    return nullptr;
}

// The kind tells how the value is stored. The tests pass 3 for a switch, 6 for a list of per-CCD
// values and 7 for a list of per-CCD manual states; the default 1 serves the rest.
TuningRecord record(int id, const QVariant& value, bool manual = false, int kind = 1)
{
    TuningRecord r;
    r.iConfigID = id;
    r.value = value;
    r.bMarked = manual;
    r.iValueKind = kind;
    return r;
}

// Wraps the records in one group under the given owner. An owner other than the memory handler's
// makes a section that the handler has to refuse.
ImportHardwareEntry section(const QList<TuningRecord>& records, int owner = MemoryModelHandler::kConfigId)
{
    ImportHardwareEntry entry;
    entry.iConfigID = owner;
    entry.listGroups = { TuningRecordGroup { QStringLiteral("RAM - 32 GB DDR5"), owner, records } };
    return entry;
}

// "name(arguments)" of every call the simulated library recorded on the firmware device.
QStringList firmwareCalls(SimulatedHardware& hw)
{
    QStringList out;
    for (const HwplatCall& call : hw.record().calls()) {
        if (call.device == "bios")
            out << QString::fromStdString(call.name + "(" + call.arguments + ")");
    }
    return out;
}

// The voltages of the CCDs share one id, so page.setting() cannot tell them apart. The position in
// this list does: at(0) is the first CCD, at(1) the second.
QList<MemoryCompDetails*> perCcdVoltages(Page& page, int id)
{
    QList<MemoryCompDetails*> out;
    for (MemoryCompDetails* item : page.group(3)->settings()) {
        if (item->getIConfigID() == id)
            out << item;
    }
    return out;
}

// The group's list holds settings and switches as plain QObjects, so the switch is found by its
// type. Returns null for a group without one.
MemoryCompCoupleMode* coupleSwitch(MemoryControl* group)
{
    for (QObject* object : group->getListMemoryControl()) {
        if (auto* couple = qobject_cast<MemoryCompCoupleMode*>(object))
            return couple;
    }
    return nullptr;
}

} // namespace

// Each test builds its own page on a simulated machine, so none depends on what another left. The
// usual path is to change settings on the page, let validateTuningChanges collect them in a group,
// hand that group to applyTuning as a selection, and then read the calls recorded by the simulated
// library.
class TestMemoryHandler : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // QTest runs this after each test function and each data row, also when a check failed and the
    // function returned early. The German locale set by one test therefore cannot reach the next.
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        // The tests load different simulated machines, so values cached for one must not be served
        // to the next.
        SystemUtils::resetCachesForTesting();
    }

    void registrationOffersThePageToQml()
    {
        Page page;
        // The handler is made directly, without page.build(), because registration itself is under
        // test here.
        MemoryModelHandler handler(page.collaborators());
        QCOMPARE(handler.qmlregister(nullptr), 0);
        QCOMPARE(handler.getHandlerName(), QStringLiteral("MemoryModel"));
        QCOMPARE(handler.getHandlerStatus(), 0);
        QCOMPARE(handler.model()->getIHandlerConfigID(), 8000);
        QVERIFY(handler.model()->isResetSupported());
        // The numbers agree with the value kinds of saved records: 8016 has type 3 here and is
        // exported with iValueKind 3.
        QCOMPARE(handler.dataTypes().value(8020), 2);
        QCOMPARE(handler.dataTypes().value(8016), 3);
        QCOMPARE(handler.dataTypes().value(8036), 1);

        // Must exist before the engine, so that warnings from loading the document are caught too.
        tmtest::QmlWarningCatcher catcher;
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // Creates one object of each registered element type and reads both models by name. A type
        // that is not registered makes create() return null, and the component's error string then
        // names the cause. The "made" property also checks the default values of fresh objects.
        component.setData(R"(
            import QtQml
            import IXUMemoryModel 1.0
            QtObject {
                property string title: MemoryModel.getTitleString()
                property int groups: MemoryModel.listAllMemoryControls.length
                property string table: MemDFPStateModel.strDFPStateTitle
                property MemoryControl group: MemoryControl {}
                property MemoryCompDetails setting: MemoryCompDetails {}
                property MemoryCompCoupleMode couple: MemoryCompCoupleMode {}
                property MemDFPStateRow row: MemDFPStateRow {}
                property DFPStateCompDetails cell: DFPStateCompDetails {}
                property bool made: group.bIsMemoryControlProfileExpanded && setting.iCmdID === -1
                                    && couple.strCoupleModeMetricsValue === "OFF" && cell.strVal === ""
            })",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("title").toString(), QStringLiteral("32 GB DDR5"));
        QCOMPARE(object->property("groups").toInt(), 8);
        QCOMPARE(object->property("table").toString(), QStringLiteral("DF PState"));
        QVERIFY(object->property("made").toBool());
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // ---- validation and apply

    void anUnchangedPageListsNoSetting()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        CompDataGroup group;
        // The result -1 means that nothing changed. The group still gets its title and handler id,
        // so only the list of entries tells that there is nothing to apply.
        QCOMPARE(handler.validateTuningChanges(group), -1);
        QVERIFY(group.listCompData.isEmpty());
        QCOMPARE(group.strHardwareName, QStringLiteral("RAM - 32 GB DDR5"));
        QCOMPARE(group.iHandlerConfigID, 8000);
    }

    void oneChangeListsEveryQualifyingSetting()
    {
        Page page;
        MemoryModelHandler& handler = page.buildShown();
        page.model().setMemoryAllManual();
        // Has to follow setMemoryAllManual, which would otherwise put this setting back in manual.
        // It is the example of a setting left to Auto that must not be listed.
        page.setting(5, 8037)->setBIsCompInManual(false);
        MemoryCompDetails* trcd = page.setting(5, 8064);
        // A step away from the present value makes a real change whatever the simulated machine
        // starts with.
        trcd->setVarTuningVal(trcd->getVarTuningVal().toInt() + 2);

        CompDataGroup group;
        QCOMPARE(handler.validateTuningChanges(group), 0);
        QCOMPARE(group.strHardwareName, QStringLiteral("RAM - 32 GB DDR5"));
        QCOMPARE(group.iHandlerConfigID, 8000);
        const QList<int> ids = entryIds(group);
        // Changed or not, every setting in manual is listed, in page order.
        QVERIFY(ids.contains(8014));
        // Both ids must be known to be present before their order is compared, since indexOf gives
        // -1 for an id that is not there and -1 would pass as the smaller position.
        QVERIFY(ids.indexOf(8014) < ids.indexOf(8020));
        QVERIFY(ids.indexOf(8020) < ids.indexOf(8064));
        QVERIFY(ids.contains(8030));
        // VDDQ follows PMIC VDD while they are coupled: disabled on the page, yet written.
        QVERIFY(!page.setting(3, 8021)->getBTuningEnabled());
        QCOMPARE(
            entryOf(group, 8021)->varValues.toDouble(), page.setting(3, 8020)->getVarTuningVal().toDouble());
        // A setting left to Auto and one that is only shown are not.
        QVERIFY(!ids.contains(8037));
        QVERIFY(!ids.contains(8017));
        for (const CompData& entry : std::as_const(group.listCompData)) {
            // The flags belong together: an accepted entry asks to be applied and needs a restart,
            // and a refused one carries the exception flag instead.
            QVERIFY2(entry.bApplyReq && entry.bRestartReq && !entry.bException,
                qPrintable(QString::number(entry.iConfigID)));
            QVERIFY(entry.iGroupConfigID != 0);
        }
        const CompData* changed = entryOf(group, 8064);
        QCOMPARE(changed->iGroupConfigID, 8035);
        QCOMPARE(changed->varValues.toInt(), trcd->getVarTuningVal().toInt());
        QCOMPARE(changed->strCompSelectedUnit, QStringLiteral("CC"));
        const CompData* perCcd = entryOf(group, 8030);
        QCOMPARE(perCcd->varValues.toList().size(), 2);
        QCOMPARE(perCcd->varValues.toList().at(1).toInt(), 0);
        const CompData* mode = entryOf(group, 8016);
        // The text shown to the user is derived from the value that will be written, so the two
        // must agree for either state of the machine.
        QCOMPARE(mode->valSelected.toString(),
            mode->varValues.toBool() ? QStringLiteral("ON") : QStringLiteral("OFF"));
    }

    void applyWritesTheConfirmedSettingsInPageOrder()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        MemoryCompDetails* tcl = page.setting(5, 8036);
        // The setting has to be in manual to qualify for the list; with Auto the new value of 32
        // would not be written.
        tcl->setBIsCompInManual(true);
        tcl->setVarTuningVal(32);
        CompDataGroup group;
        QCOMPARE(handler.validateTuningChanges(group), 0);
        // Only Tcl was touched. The memory clock is listed with it because one change brings in
        // each setting that qualifies.
        QCOMPARE(entryIds(group), QList<int>({ 8014, 8036 }));
        QCOMPARE(entryOf(group, 8014)->valSelected.toInt(), 6000);

        QList<CompDataGroup> selection { group };
        // Building and validating the page may call the library too, so the record is emptied
        // right before the step under test.
        page.hw.record().clear();
        handler.applyTuning(selection, true, false, true);
        // The page shows MT/s; the hardware takes MHz.
        QCOMPARE(firmwareCalls(page.hw), QStringList({ "SetCurrentMemClock(3000)", "SetMemCtrlTcl(32)" }));
        QCOMPARE(page.hw.callNames(), QStringList({ "SetCurrentMemClock", "SetMemCtrlTcl" }));
        // An entry that was written leaves the selection, and a group with no entries left is
        // removed as well. An empty selection therefore means that everything was written.
        QVERIFY(selection.isEmpty());
        QCOMPARE(handler.lastApplyStatus(), 0);
        // Stored for the next restart, in MHz.
        const ConfirmedState& confirmed = handler.confirmedState();
        // The key joins the setting's id with an index, 0 for a setting that exists once. The
        // stored clock is 3000, half of the 6000 MT/s listed above.
        QVERIFY(confirmed.waitsForRestart(ConfirmedState::key(8036, 0)));
        QCOMPARE(confirmed.afterRestart(ConfirmedState::key(8036, 0)).toInt(), 32);
        QCOMPARE(confirmed.afterRestart(ConfirmedState::key(8014, 0)).toInt(), 3000);
    }

    void applyWritesNothingWithoutTheMemory_data()
    {
        QTest::addColumn<bool>("memorySelected");
        QTest::addColumn<int>("groupKey");
        QTest::addColumn<int>("status");
        // A memory entry that is not ticked is a normal outcome and reports 0. A selection in
        // which the handler finds no group of its own reports -1.
        QTest::newRow("memory entry not ticked") << false << 8000 << 0;
        QTest::newRow("no memory group") << true << 7000 << -1;
    }
    void applyWritesNothingWithoutTheMemory()
    {
        QFETCH(bool, memorySelected);
        QFETCH(int, groupKey);
        QFETCH(int, status);
        Page page;
        MemoryModelHandler& handler = page.build();
        page.setting(5, 8036)->setBIsCompInManual(true);
        page.setting(5, 8036)->setVarTuningVal(32);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        // The handler finds its group by this id, so 7000 turns the same list into one that
        // belongs to somebody else.
        group.iHandlerConfigID = groupKey;
        QList<CompDataGroup> selection { group };
        page.hw.record().clear();
        handler.applyTuning(selection, true, true, memorySelected);
        QVERIFY(page.hw.callNames().isEmpty());
        QCOMPARE(selection.size(), 1);
        QCOMPARE(selection.first().listCompData.size(), group.listCompData.size());
        // Nothing was written, so nothing may be stored as waiting for a restart either. A stored
        // value would promise a change that the firmware does not have.
        QVERIFY(!handler.confirmedState().anyWaits());
        QCOMPARE(handler.lastApplyStatus(), status);
    }

    void whatIsNotWrittenStaysSelected()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        page.setting(5, 8036)->setBIsCompInManual(true);
        page.setting(5, 8036)->setVarTuningVal(32);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        // An entry of the profile group that is no mode or profile is never written, whatever went before.
        CompData foreign;
        foreign.iConfigID = 8011;
        foreign.iGroupConfigID = 8004;
        foreign.bApplyReq = true;
        // Placed between two entries that can be written, which shows that the pass goes on after
        // an entry it skips and that the remaining order is kept.
        group.listCompData.insert(1, foreign);
        QCOMPARE(entryIds(group), QList<int>({ 8014, 8011, 8036 }));
        // The simulated firmware answers 5 for Tcl. Of the three entries, 8014 is written and
        // leaves, 8011 is skipped and 8036 fails, so the last two stay and the status is 5.
        page.hw.record().setOperationStatus("SetMemCtrlTcl", 5);

        QList<CompDataGroup> other { CompDataGroup { QStringLiteral("CPU - X"), 5000, { CompData {} } } };
        // The other handler's group stands first, so the memory group must be found by its id and
        // not by its position. The other group must come out as it went in.
        QList<CompDataGroup> selection = other + QList<CompDataGroup> { group };
        handler.applyTuning(selection, true, true, true);
        QCOMPARE(selection.size(), 2);
        QCOMPARE(selection.first().iHandlerConfigID, 5000);
        QCOMPARE(entryIds(selection.last()), QList<int>({ 8011, 8036 }));
        QCOMPARE(handler.lastApplyStatus(), 5);

        // An empty memory group leaves the selection.
        QList<CompDataGroup> empty { CompDataGroup { QStringLiteral("RAM - 32 GB DDR5"), 8000, {} } };
        handler.applyTuning(empty, true, true, true);
        // With no entry in it the group is removed, yet the status is -1 because there was nothing
        // to write.
        QVERIFY(empty.isEmpty());
        QCOMPARE(handler.lastApplyStatus(), -1);
    }

    void theFabricClockNeverAboveTheMemoryClock_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("fabric");
        QTest::addColumn<bool>("refused");
        // The memory clock is set to 3200 in each row, so 4000 lies above it, 3200 equals it and
        // 3000 lies below. Equal is allowed.
        QTest::newRow("above, on a family that compares") << "one-ccd.json" << 4000 << true;
        QTest::newRow("equal") << "one-ccd.json" << 3200 << false;
        QTest::newRow("below") << "one-ccd.json" << 3000 << false;
        QTest::newRow("above, on a processor that never compares") << "default.json" << 4000 << false;
    }
    void theFabricClockNeverAboveTheMemoryClock()
    {
        QFETCH(QString, machine);
        QFETCH(int, fabric);
        QFETCH(bool, refused);
        Page page(machine.toStdString());
        MemoryModelHandler& handler = page.build();
        // The clock group has a couple switch only on some machines, hence the check for null. It
        // is released first so that the two clocks can be set apart.
        if (MemoryCompCoupleMode* couple = coupleSwitch(page.group(1)))
            couple->setBCoupleModeTuningValue(false);
        page.setting(1, 8014)->setVarTuningVal(3200);
        MemoryCompDetails* fabricClock = page.setting(1, 8015);
        fabricClock->setBIsCompInManual(true);
        fabricClock->setVarTuningVal(fabric);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        const CompData* entry = entryOf(group, 8015);
        QVERIFY(entry);
        QCOMPARE(entry->bException, refused);
        QCOMPARE(entry->bApplyReq, !refused);
        if (refused) {
            QCOMPARE(entry->strExceptionString,
                QStringLiteral("Fabric Clock value can not be greater than Memory Clock value."));
            // A refused entry carries the reason and no values, so nothing can be written from it
            // by mistake. It keeps its group id, which still places it under the clocks.
            QVERIFY(!entry->varValues.isValid() && !entry->valSelected.isValid());
            QCOMPARE(entry->iGroupConfigID, 8012);
        } else {
            QCOMPARE(entry->varValues.toInt(), fabric);
        }
    }

    void uncoupledPmicVoltagesCarryANote_data()
    {
        QTest::addColumn<bool>("coupled");
        QTest::addColumn<double>("vddq");
        QTest::addColumn<bool>("alert");
        // The note needs both conditions: the voltages are uncoupled and they differ. Either one
        // alone leaves the entries plain.
        QTest::newRow("uncoupled and apart") << false << 1.15 << true;
        QTest::newRow("uncoupled and equal") << false << 1.10 << false;
        QTest::newRow("coupled") << true << 1.15 << false;
    }
    void uncoupledPmicVoltagesCarryANote()
    {
        QFETCH(bool, coupled);
        QFETCH(double, vddq);
        QFETCH(bool, alert);
        Page page;
        MemoryModelHandler& handler = page.buildShown();
        coupleSwitch(page.group(3))->setBCoupleModeTuningValue(coupled);
        MemoryCompDetails* vdd = page.setting(3, 8020);
        MemoryCompDetails* q = page.setting(3, 8021);
        vdd->setBIsCompInManual(true);
        q->setBIsCompInManual(true);
        q->setVarTuningVal(vddq);
        // Set after VDDQ on purpose. While the two are coupled VDDQ follows VDD, so the 1.15 given
        // to it in the coupled row does not last.
        vdd->setVarTuningVal(1.10);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        for (int id : { 8020, 8021 }) {
            const CompData* entry = entryOf(group, id);
            QVERIFY(entry);
            QCOMPARE(entry->bShowAlertSymbol, alert);
            // Both entries carry the note, since the advice is about the pair and the user may
            // look at either line.
            QCOMPARE(entry->strAlertString, alert ? kPmicNote : QString());
            // The note is advice: the voltage is still applied.
            QVERIFY(entry->bApplyReq);
        }
    }

    void aModifiedProfileIsListedWithItsOwnValues_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("profile");
        QTest::addColumn<double>("inForce");
        QTest::addColumn<double>("listed");
        QTest::addColumn<int>("memoryClock");
        // The second profile asks for 1.25 V while 1.3 V is in force, so a load would set 1.25.
        // Its memory clock of 2800 MHz is listed as 5600 MT/s.
        QTest::newRow("the profile's voltage") << "default.json" << 1 << 1.3 << 1.25 << 5600;
        // PMIC VDD may go up to 1.3 V here; the first profile asks for 1.35 V.
        QTest::newRow("cut to the maximum")
            << QString::fromStdString(SimulatedHardware::profileWith("default.json",
                   { { "processor", { { "componentDetails", { { "0", { { "maximum", 1300 } } } } } } } }))
            << 0 << 1.2 << 1.3 << 6000;
    }
    void aModifiedProfileIsListedWithItsOwnValues()
    {
        // A persistent profile in force with PMIC VDD changed by hand: the Basic view lists the profile's
        // voltage as a load would set it.
        QFETCH(QString, machine);
        QFETCH(int, profile);
        QFETCH(double, inForce);
        QFETCH(double, listed);
        QFETCH(int, memoryClock);
        // Starts the machine with a persistent profile already in force and PMIC VDD at another
        // voltage, as if it had been changed by hand before the program started.
        Page page(machine.toStdString(), 1, tmtest::profileInForce(8008, profile, inForce));
        MemoryModelHandler& handler = page.build();
        QVERIFY(handler.isXPRFValuesModified());
        // The Workspace starts from the values in force, the profile in force loaded.
        handler.discardTuning(4);
        QVERIFY(page.model().getBIsXPRFLoaded());
        QCOMPARE(page.setting(3, 8020)->getVarTuningVal().toDouble(), inForce);
        MemoryCompDetails* tcl = page.setting(5, 8036);
        // Validation lists nothing without a change, so one step of Tcl is needed to see how the
        // unchanged voltage is listed.
        tcl->setVarTuningVal(tcl->getVarTuningVal().toInt() + 1);
        CompDataGroup group;
        QCOMPARE(handler.validateTuningChanges(group), 0);
        // The mode and the profile are the ones in force already, so neither is listed for writing
        // again.
        QVERIFY(!entryOf(group, 8005) && !entryOf(group, 8006));
        const CompData* vdd = entryOf(group, 8020);
        QVERIFY(vdd);
        QCOMPARE(vdd->varValues.toDouble(), listed);
        // Tcl and the memory clock keep the page's values.
        QCOMPARE(entryOf(group, 8036)->varValues.toInt(), tcl->getVarTuningVal().toInt());
        QCOMPARE(entryOf(group, 8014)->varValues.toInt(), memoryClock);
    }

    void aProfileChoiceIsListedAndWrittenFirst()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        MemoryModel& model = page.model();
        // Takes the position in the page's list of modes and not a mode id: 0 is off (8007), 1 is
        // persistent (8008) and 2 is on the fly.
        model.handleXPRFModeChange(1);
        QCOMPARE(model.getIXprfModeID(), 8008);
        CompDataGroup group;
        QCOMPARE(handler.validateTuningChanges(group), 0);
        QCOMPARE(entryIds(group).mid(0, 2), QList<int>({ 8005, 8006 }));
        const CompData* mode = entryOf(group, 8005);
        QCOMPARE(mode->iGroupConfigID, 8004);
        QCOMPARE(mode->valCurrent.toString(), QStringLiteral("OFF"));
        QCOMPARE(mode->valSelected.toString(), QStringLiteral("Persistent"));
        // The two selected fields serve different readers: valSelected is the text for the user,
        // varValues the id that gets written.
        QCOMPARE(mode->varValues.toInt(), 8008);
        // Profiles are counted from 0 in the code and from 1 in their names, so profile 0 reads
        // "XPRF 1".
        QCOMPARE(entryOf(group, 8006)->valSelected.toString(), QStringLiteral("XPRF 1"));

        QList<CompDataGroup> selection { group };
        page.hw.record().clear();
        handler.applyTuning(selection, true, false, true);
        const QStringList calls = page.hw.callNames();
        // More than two calls prove that the settings are written as well, after the mode and the
        // profile.
        QVERIFY(calls.size() > 2);
        QCOMPARE(calls.mid(0, 2), QStringList({ "SetXPRFMode", "SetXPRFProfile" }));
        QVERIFY(selection.isEmpty());
    }

    // ---- profiles

    void aBasicViewProfileKeepsTheClocksAndTcl()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        // Makes one expanded state differ from the rest, so that its record, 1027, can be told
        // from a default.
        page.group(5)->setBIsMemoryControlProfileExpanded(false);
        ImportHardwareEntry out;
        QCOMPARE(handler.exportTuningRecords(out), 0);
        QCOMPARE(out.iConfigID, 8000);
        QVERIFY(out.isSupported());
        QCOMPARE(out.listGroups.size(), 1);
        QCOMPARE(out.listGroups.first().strTitle, QStringLiteral("RAM - 32 GB DDR5"));
        QCOMPARE(out.listGroups.first().iGroupNumber, 8000);
        // The records from 1025 to 1032 hold the expanded state of the eight groups, each ahead of
        // the settings of its group. Of the settings, the Basic view keeps only the clocks, their
        // mode and Tcl.
        QCOMPARE(recordIds(out),
            QList<int>({ 8005, 8014, 8015, 8016, 1025, 1026, 1032, 8036, 1027, 1028, 1029, 1030, 1031 }));
        // Records hold MHz: the page shows 6000 MT/s.
        QCOMPARE(recordOf(out, 8014)->value.toInt(), 3000);
        QCOMPARE(recordOf(out, 8014)->iGroupConfigID, 8012);
        QCOMPARE(recordOf(out, 8005)->value.toInt(), 8007);
        QCOMPARE(recordOf(out, 1027)->value.toBool(), false);
        // Marks a record that holds a state of the page and not a hardware value, so a reader can
        // treat the two differently.
        QVERIFY(recordOf(out, 1027)->bViewState);
        QCOMPARE(recordOf(out, 8016)->iValueKind, 3);

        // With a profile mode chosen, its profile and the parameters switch come along.
        page.model().handleXPRFModeChange(1);
        // A fresh entry is used so that the records of the first export cannot mix with those of
        // the second.
        ImportHardwareEntry withProfile;
        handler.exportTuningRecords(withProfile);
        QCOMPARE(recordIds(withProfile).mid(0, 3), QList<int>({ 8005, 8006, 1023 }));
    }

    void anAdvancedProfileKeepsPerCcdVoltagesAsTwoLists()
    {
        Page page;
        MemoryModelHandler& handler = page.buildShown();
        ImportHardwareEntry out;
        handler.exportTuningRecords(out);
        const QList<int> ids = recordIds(out);
        QVERIFY(ids.contains(8019));
        QVERIFY(ids.contains(8017));
        // Two CCDs give one record with a list of two values, not two records with the same id.
        QCOMPARE(ids.count(8030), 1);
        const qsizetype states = ids.indexOf(8031);
        // The manual states must come directly before the values. The import relies on this,
        // because it takes the states for a list of values from the record right before it.
        QCOMPARE(ids.at(states + 1), 8030);
        const QList<TuningRecord>& records = out.listGroups.first().listRecords;
        QCOMPARE(records.at(states).iValueKind, 7);
        QCOMPARE(records.at(states).value.toList(), QVariantList({ false, false }));
        QCOMPARE(records.at(states + 1).iValueKind, 6);
        QCOMPARE(records.at(states + 1).value.toList(), QVariantList({ 0.95, 0.95 }));
        QCOMPARE(records.at(states + 1).iGroupConfigID, 8018);
        // The second per-CCD voltage is saved as the same kind of pair, 8033 for the states and
        // then 8032 for the values.
        QCOMPARE(ids.at(ids.indexOf(8033) + 1), 8032);
    }

    void aClockRecordComesBackInTheUnitShown_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("shown");
        // The record holds 1600 MHz in both rows. The page doubles it to 3200 for MT/s and shows
        // it as it is for MHz.
        QTest::newRow("MT/s") << 1 << 3200;
        QTest::newRow("MHz") << 0 << 1600;
    }
    void aClockRecordComesBackInTheUnitShown()
    {
        QFETCH(int, unit);
        QFETCH(int, shown);
        Page page("default.json", unit);
        MemoryModelHandler& handler = page.build();
        // With 8016 off the U clock runs at half the memory clock: 800 MHz here, shown as 1600 in
        // MT/s and as 800 in MHz.
        ImportHardwareEntry in = section({ record(8014, 1600), record(8016, false, true, 3) });
        QCOMPARE(handler.importTuningRecords(in), 0);
        QCOMPARE(page.setting(1, 8014)->getVarTuningVal().toInt(), shown);
        // The U clock follows the imported clock and mode: half the memory clock.
        QCOMPARE(page.setting(1, 8017)->getVarTuningVal().toInt(), shown / 2);
        QVERIFY(page.setting(1, 8016)->getBIsCompInManual());
    }

    void aSavedProfileReadBackRestoresTheTuning()
    {
        Page page;
        MemoryModelHandler& handler = page.buildShown();
        // The voltages are released before VDDQ gets its own value; while coupled, VDDQ would
        // follow PMIC VDD and the 1.2 V could not be kept.
        coupleSwitch(page.group(3))->setBCoupleModeTuningValue(false);
        page.setting(5, 8036)->setBIsCompInManual(true);
        page.setting(5, 8036)->setVarTuningVal(34);
        page.setting(1, 8014)->setVarTuningVal(6400);
        page.setting(3, 8021)->setBIsCompInManual(true);
        page.setting(3, 8021)->setVarTuningVal(1.2);
        const QList<MemoryCompDetails*> perCcd = perCcdVoltages(page, 8030);
        perCcd.at(1)->setBIsCompInManual(true);
        perCcd.at(1)->setVarTuningVal(1.05);
        page.group(6)->setBIsMemoryControlProfileExpanded(false);
        // Takes the value and the manual state of each setting, plus the couple switch and one
        // expanded state, in a fixed order, so two snapshots can be compared as a whole.
        const auto snapshot = [&] {
            QVariantList values;
            for (MemoryCompDetails* item : page.model().allSettings())
                values << item->getVarTuningVal() << item->getBIsCompInManual();
            values << coupleSwitch(page.group(3))->getBCoupleModeTuningValue()
                   << page.group(6)->getBIsMemoryControlProfileExpanded();
            return values;
        };
        const QVariantList saved = snapshot();

        ProfileIOHandler profiles(
            StateFileContext { QString::fromStdString(page.hw.installation().dir().string()),
                QStringLiteral("Test"), QStringLiteral("1.0") });
        QCOMPARE(profiles.saveProfile(QStringLiteral("Memory"), { &handler }, {}, QString()), 0);
        // Discard returns the settings to the values in force. The switch and the group are turned
        // by hand as well, so that each part of the snapshot has something to restore.
        handler.discardTuning(4);
        coupleSwitch(page.group(3))->setBCoupleModeTuningValue(true);
        page.group(6)->setBIsMemoryControlProfileExpanded(true);
        // Proves that the tuning really was disturbed. Without this the last comparison would also
        // pass if reading the profile did nothing.
        QVERIFY(snapshot() != saved);
        QCOMPARE(profiles.readProfileData(QStringLiteral("Memory"), { &handler }), 0);
        QCOMPARE(snapshot(), saved);
    }

    void perCcdListsComeBackAsFarAsTheyGo_data()
    {
        QTest::addColumn<QList<TuningRecord>>("records");
        QTest::addColumn<QVariantList>("before");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariantList>("manual");
        const QVariantList autoBoth { false, false };
        // The states record decides: CCD 1 stays in Auto although the flag on the values record is
        // true.
        QTest::newRow("states then values")
            << QList<TuningRecord> { record(8031, QVariantList { true, false }, false, 7),
                   record(8030, QVariantList { 1.0, 1.05 }, true, 6) }
            << autoBoth << QVariantList { 1.0, 1.05 } << QVariantList { true, false };
        // One state for two values limits the import to the first CCD. The second keeps its 0.95 V
        // and its Auto state.
        QTest::newRow("fewer states than values")
            << QList<TuningRecord> { record(8031, QVariantList { true }, false, 7),
                   record(8030, QVariantList { 1.0, 1.05 }, false, 6) }
            << autoBoth << QVariantList { 1.0, 0.95 } << QVariantList { true, false };
        // The machine has two CCDs, so the third state and the third value find no setting and are
        // dropped.
        QTest::newRow("more values than settings")
            << QList<TuningRecord> { record(8031, QVariantList { true, true, true }, false, 7),
                   record(8030, QVariantList { 1.0, 1.05, 1.1 }, false, 6) }
            << autoBoth << QVariantList { 1.0, 1.05 } << QVariantList { true, true };
        // The record before belongs to another setting: the values come in and each CCD keeps its own
        // state, not the record's flag (which is only the first CCD's).
        QTest::newRow("no states right before")
            << QList<TuningRecord> { record(8033, QVariantList { false, false }, false, 7),
                   record(8030, QVariantList { 1.0, 1.05 }, true, 6) }
            << QVariantList { false, true } << QVariantList { 1.0, 1.05 } << QVariantList { false, true };
        // Without a states record the values still come in, and the manual states that the CCDs
        // had before stay as they were.
        QTest::newRow("values alone")
            << QList<TuningRecord> { record(8030, QVariantList { 1.0, 1.05 }, false, 6) }
            << QVariantList { true, false } << QVariantList { 1.0, 1.05 } << QVariantList { true, false };
    }
    void perCcdListsComeBackAsFarAsTheyGo()
    {
        QFETCH(QList<TuningRecord>, records);
        QFETCH(QVariantList, before);
        QFETCH(QVariantList, values);
        QFETCH(QVariantList, manual);
        Page page;
        MemoryModelHandler& handler = page.build();
        const QList<MemoryCompDetails*> voltages = perCcdVoltages(page, 8030);
        // Guards the loop below, which indexes both lists with the same counter.
        QCOMPARE(voltages.size(), before.size());
        for (qsizetype k = 0; k < voltages.size(); ++k)
            voltages.at(k)->setBIsCompInManual(before.at(k).toBool());
        ImportHardwareEntry in = section(records);
        QCOMPARE(handler.importTuningRecords(in), 0);
        QVariantList gotValues;
        QVariantList gotManual;
        for (MemoryCompDetails* item : perCcdVoltages(page, 8030)) {
            gotValues << item->getVarTuningVal().toDouble();
            gotManual << item->getBIsCompInManual();
        }
        QCOMPARE(gotValues, values);
        QCOMPARE(gotManual, manual);
    }

    void aProfileSelectionThisMachineCannotTakeIsSkipped_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("loaded");
        // Empties the board's own profiles. On the default machine the board profile follows the
        // two memory profiles, so index 2 names it and finds nothing here.
        const std::string noBoardProfile = SimulatedHardware::profileWith(
            "default.json", { { "memory", { { "oppProfiles", nlohmann::json::array() } } } });
        // Limits the choices the simulated firmware offers, so that mode 8009 is not available
        // although the profiles themselves are.
        const std::string noOnTheFly = SimulatedHardware::profileWith("default.json",
            { { "processor", { { "componentDetails", { { "88", { { "values", { 2, 255 } } } } } } } } });
        QTest::newRow("a profile the machine has") << "default.json" << 8008 << 1 << 1;
        QTest::newRow("the board profile, absent")
            << QString::fromStdString(noBoardProfile) << 8008 << 2 << -1;
        QTest::newRow("a profile past the list") << "default.json" << 8008 << 5 << -1;
        QTest::newRow("a mode the machine does not offer")
            << QString::fromStdString(noOnTheFly) << 8009 << 0 << -1;
        QTest::newRow("no such mode") << "default.json" << 1234 << 0 << -1;
    }
    void aProfileSelectionThisMachineCannotTakeIsSkipped()
    {
        QFETCH(QString, machine);
        QFETCH(int, mode);
        QFETCH(int, profile);
        // The profile index expected on the page, or -1 when the selection must be skipped.
        QFETCH(int, loaded);
        Page page(machine.toStdString());
        MemoryModelHandler& handler = page.build();
        MemoryModel& model = page.model();
        // A choice the user once started on the page: an import must not load it instead.
        model.setIPendingXprfProfileIndex(0);
        // With the pending mode in place, an import that only completed the pending choice would
        // load profile 0 and not the profile 1 named in the record.
        model.setIPendingXprfModeIndex(2);
        ImportHardwareEntry in
            = section({ record(8005, mode), record(8006, profile), record(8036, 40, true) });
        QCOMPARE(handler.importTuningRecords(in), 0);
        QCOMPARE(model.getBIsXPRFLoaded(), loaded >= 0);
        if (loaded >= 0) {
            QCOMPARE(model.getIMemXPRFProfileTuning(), loaded);
            QCOMPARE(model.getIXprfModeID(), mode);
            QCOMPARE(model.getStrMemXPRFProfileTuningLoaded(), QStringLiteral("XPRF 2"));
        } else {
            // A skipped selection leaves the mode off, as the page had it before. A mode without a
            // usable profile is not taken over halfway.
            QCOMPARE(model.getIXprfModeID(), 8007);
        }
        // The settings come across either way.
        QCOMPARE(page.setting(5, 8036)->getVarTuningVal().toInt(), 40);
        QVERIFY(page.setting(5, 8036)->getBIsCompInManual());

        // The import check agrees.
        ImportHardwareEntry check = section({ record(8005, mode), record(8006, profile) });
        QCOMPARE(handler.checkImportRecords(check), 0);
        const QList<TuningRecord>& checked = check.listGroups.first().listRecords;
        // Both records have to be supported for the selection to count. If only one is, the pair
        // cannot be loaded, which matches what the import did above.
        QCOMPARE(checked.at(0).bSupported && checked.at(1).bSupported, loaded >= 0);
    }

    void anImportedProfileKeepsTheValuesItLoads()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        // Reads the value from the profile itself, so the record is equal to it on whatever
        // machine the test loads.
        const int profileTcl = page.model().getXprfProfileValue(8036, 0).toInt();
        ImportHardwareEntry in = section(
            { record(8005, 8008), record(8006, 0), record(8036, profileTcl, true), record(8014, 2900) });
        handler.importTuningRecords(in);
        // The profile's own Tcl leaves the setting following the profile; another clock does not.
        QVERIFY(page.setting(5, 8036)->isFollowingProfile());
        QVERIFY(!page.setting(1, 8014)->isFollowingProfile());
        // The record's 2900 MHz is shown as 5800 MT/s, so the user's own clock wins over the one
        // that the profile brought.
        QCOMPARE(page.setting(1, 8014)->getVarTuningVal().toInt(), 5800);
    }

    void theImportCheckMarksEachRecord()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        QVERIFY(handler.isHardwareSupported(4));
        const int profileTcl = page.model().getXprfProfileValue(8036, 1).toInt();
        // One record of each sort: mode, profile, parameters switch, a setting, per-CCD states, an
        // expanded state, a couple switch and an id that nobody knows.
        ImportHardwareEntry in = section({ record(8005, 8009), record(8006, 1), record(1023, true, false, 3),
            record(8036, profileTcl + 2), record(8031, QVariantList { true, true }, false, 7),
            record(1027, true), record(8019, true, false, 3), record(1234, 5) });
        QCOMPARE(handler.checkImportRecords(in), 0);
        // One unknown record does not make the section unsupported; only that record is marked.
        QVERIFY(in.isSupported());
        const QList<TuningRecord>& records = in.listGroups.first().listRecords;
        // Both lists run parallel to the records above, so adding a record there needs an entry in
        // each. The unknown id 1234 gets false and group 0.
        const QList<bool> supported { true, true, true, true, true, true, true, false };
        const QList<int> groups { 8004, 8004, 8004, 8035, 8018, 8035, 8018, 0 };
        for (int i = 0; i < records.size(); ++i) {
            QCOMPARE(records.at(i).bSupported, supported.at(i));
            QCOMPARE(records.at(i).iGroupConfigID, groups.at(i));
        }
        // A Tcl apart from the profile's: the profile is shown as modified, once.
        QCOMPARE(records.at(1).strUnit, QStringLiteral(": Modified"));
        QVERIFY(records.at(0).strUnit.isEmpty());

        ImportHardwareEntry unchanged
            = section({ record(8005, 8008), record(8006, 1), record(8036, profileTcl) });
        handler.checkImportRecords(unchanged);
        QVERIFY(unchanged.listGroups.first().listRecords.at(1).strUnit.isEmpty());

        ImportHardwareEntry foreign = section({ record(8036, 30) }, 5000);
        // Another owner's section is refused by both the check and the import.
        QCOMPARE(handler.checkImportRecords(foreign), -1);
        QCOMPARE(handler.importTuningRecords(foreign), -1);
        ImportHardwareEntry none;
        // The right owner without a group of records is refused as well, unlike a state section,
        // where an empty list is accepted with 0.
        none.iConfigID = 8000;
        QCOMPARE(handler.checkImportRecords(none), -1);
        QCOMPARE(handler.importTuningRecords(none), -1);
    }

    void withoutMemoryTuningTheCheckRefusesTheSection()
    {
        // Patches the processor's capability so that the simulated machine offers no memory
        // tuning.
        Page page(
            SimulatedHardware::profileWith("default.json", { { "processor", { { "ocCapability", 4 } } } }));
        MemoryModelHandler& handler = page.build();
        QVERIFY(!handler.isHardwareSupported(4));
        // The system type goes through the same condition, so it is not served either when the
        // memory cannot be tuned.
        QVERIFY(!handler.isHardwareSupported(1));
        ImportHardwareEntry in = section({ record(8036, 30) });
        // Set beforehand so that the check has to clear it; otherwise a flag that was false from
        // the start would prove nothing.
        in.setSupported(true);
        QCOMPARE(handler.checkImportRecords(in), -1);
        QVERIFY(!in.isSupported());
        ImportHardwareEntry state;
        QCOMPARE(handler.exportStateRecords(state, true), -1);
        QVERIFY(state.listGroups.isEmpty());
    }

    void hardwareTypesServed_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("served");
        QTest::newRow("system") << 1 << true;
        QTest::newRow("processor") << 2 << false;
        QTest::newRow("no such type") << 3 << false;
        QTest::newRow("memory") << 4 << true;
    }
    void hardwareTypesServed()
    {
        QFETCH(int, type);
        QFETCH(bool, served);
        Page page;
        MemoryModelHandler& handler = page.build();
        QCOMPARE(handler.isHardwareSupported(type), served);
        QCOMPARE(handler.getPersistenceState(type), served ? 2 : 0);
        QCOMPARE(handler.discardTuning(type), served ? 0 : -1);
        // A reset only changes the page, served type or not.
        QCOMPARE(handler.resetTuningToStock(type), -1);
        page.hw.record().clear();
        CompDataGroup out;
        QCOMPARE(handler.readStockValues(type, out), served ? 0 : -1);
        // A type that is not served must not reach the firmware at all. The return value alone
        // would not show that.
        QCOMPARE(page.hw.calls("ResetMemoryParameters").size(), std::size_t(served ? 1 : 0));
        QVERIFY(out.listCompData.isEmpty());
    }

    void aFailedFirmwareResetIsLeftOver()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        // Makes the simulated firmware refuse the reset with 3, which has to come back unchanged.
        page.hw.record().setOperationStatus("ResetMemoryParameters", 3);
        CompDataGroup out;
        QCOMPARE(handler.readStockValues(4, out), 3);
        // One entry stays in the group for the caller to show what was not reset. After a
        // successful reset the group is empty.
        QCOMPARE(out.listCompData.size(), 1);
        QCOMPARE(out.strHardwareName, QStringLiteral("RAM - 32 GB DDR5"));
    }

    // ---- state files

    void resumeReactivatesTheOnTheFlyProfile()
    {
        // Mode 8009 with profile 1: the profile is on the fly, so it has to be activated again
        // after a sleep.
        Page page("default.json", 1, tmtest::profileInForce(8009, 1));
        MemoryModelHandler& handler = page.build();
        MemoryModel& model = page.model();
        QCOMPARE(model.getStrXPRFProfileValue(), QStringLiteral("XPRF 2"));
        // PMIC VDD on the page apart from the profile: the check after the activation notices.
        page.setting(3, 8020)->setVarTuningVal(1.3);
        page.hw.record().clear();
        ImportHardwareEntry in = section({ record(8010, true, false, 3) });
        QCOMPARE(handler.importStateRecords(in), 0);
        const auto calls = page.hw.calls("ActivateXPRFProfile");
        // One call and not more: the record asks for a single activation, and a second would touch
        // the running memory again.
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(calls.front().arguments, std::string("1"));
        // Refreshed: the memory clock runs at the profile's 2800 MHz.
        QCOMPARE(page.setting(1, 8014)->getStrMetricsVal(), QStringLiteral("5600"));
        QCOMPARE(model.getStrXPRFProfileValue(), QStringLiteral("XPRF 2 : Modified"));
        QVERIFY(handler.isXPRFValuesModified());

        ImportHardwareEntry foreign = section({ record(8010, true, false, 3) }, 4000);
        QCOMPARE(handler.importStateRecords(foreign), -1);
        ImportHardwareEntry empty;
        empty.iConfigID = 8000;
        // An empty state section means there is nothing to bring back, which is no error.
        QCOMPARE(handler.importStateRecords(empty), 0);
    }

    void theStateFileReactivatesOnlyWhatWasOn_data()
    {
        QTest::addColumn<bool>("onTheFlyInForce");
        QTest::addColumn<bool>("active");
        // This goes to exportStateRecords: the rows pass true for a suspend and false for a
        // restart.
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("deferredApply");
        QTest::addColumn<int>("onTheFly"); // 0 not chosen, 1 chosen on the page, 2 chosen and applied
        QTest::addColumn<bool>("expected");
        // For a suspend only a profile that is active now counts, since the machine continues with
        // what was running.
        QTest::newRow("suspend, active profile") << true << true << true << false << 0 << true;
        QTest::newRow("suspend, inactive profile") << true << false << true << false << 0 << false;
        QTest::newRow("restart after a deferred apply, active") << true << true << false << true << 0 << true;
        QTest::newRow("restart, inactive profile in force") << true << false << false << false << 0 << false;
        QTest::newRow("restart, on the fly chosen and not applied")
            << false << false << false << false << 1 << false;
        // For a restart an applied choice counts although it is not in force yet, because it will
        // be after the start. The same choice is not exported for a suspend.
        QTest::newRow("restart, on the fly applied") << false << false << false << false << 2 << true;
        QTest::newRow("suspend, on the fly applied") << false << false << true << false << 2 << false;
        QTest::newRow("restart, profiles off") << false << false << false << false << 0 << false;
    }
    void theStateFileReactivatesOnlyWhatWasOn()
    {
        QFETCH(bool, onTheFlyInForce);
        QFETCH(bool, active);
        QFETCH(bool, flag);
        QFETCH(bool, deferredApply);
        QFETCH(int, onTheFly);
        QFETCH(bool, expected);
        // The empty setup leaves the machine with profiles off, so those rows start without any
        // profile in force.
        Page page("default.json", 1, onTheFlyInForce ? tmtest::profileInForce(8009, 0) : Page::Setup {});
        MemoryModelHandler& handler = page.build();
        if (active)
            handler.slotActivateOrDeactivateXPRFProfile(true);
        // The slot acts on the hardware only. The page's status follows with the next refresh, and
        // the export below depends on that status.
        QCOMPARE(page.model().getBXPRFProfileActiveStatus(), false);
        handler.refreshValues();
        QCOMPARE(page.model().getBXPRFProfileActiveStatus(), active);
        if (onTheFly > 0)
            page.model().handleXPRFModeChange(2);
        if (onTheFly > 1) {
            CompDataGroup group;
            handler.validateTuningChanges(group);
            QList<CompDataGroup> selection { group };
            // Takes the chosen mode from a mere selection on the page to a confirmed one. The
            // empty selection afterwards proves that all of it was written.
            handler.applyTuning(selection, true, true, true);
            QVERIFY(selection.isEmpty());
        }
        if (deferredApply) {
            QList<CompDataGroup> selection;
            // An apply with an empty selection and the memory not ticked: the user confirms other
            // hardware, and the active profile still has to survive the restart.
            handler.applyTuning(selection, true, true, false);
        }
        ImportHardwareEntry out;
        // Returns -1 when there is nothing to save, though the owner's id is filled in either way.
        QCOMPARE(handler.exportStateRecords(out, flag), expected ? 0 : -1);
        QCOMPARE(out.iConfigID, 8000);
        // The activation first; the settings confirmed over the profile follow it.
        QCOMPARE(recordIds(out).mid(0, 1), expected ? QList<int>({ 8010 }) : QList<int>());
        if (expected)
            QCOMPARE(out.listGroups.first().listRecords.first().value, QVariant(true));
    }

    // Through the real state files: what a suspend or a restart writes is what the resume or the next start
    // re-activates.
    void theOnTheFlyProfileComesBackThroughTheStateFiles_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("active");
        QTest::newRow("suspend, active profile") << false << true;
        QTest::newRow("suspend, inactive profile") << false << false;
        QTest::newRow("restart after a deferred apply, active profile") << true << true;
    }
    void theOnTheFlyProfileComesBackThroughTheStateFiles()
    {
        QFETCH(bool, restart);
        QFETCH(bool, active);
        Page page("default.json", 1, tmtest::profileInForce(8009, 0));
        MemoryModelHandler& handler = page.build();
        if (active)
            handler.slotActivateOrDeactivateXPRFProfile(true);
        handler.refreshValues();
        // The files go into the simulated installation's folder, so the test does not touch the
        // state of a real one.
        SystemStateIOHandler states(
            StateFileContext { QString::fromStdString(page.hw.installation().dir().string()),
                QStringLiteral("Test"), QStringLiteral("1.0") });
        const QList<ModelBaseHandler*> handlers { &handler };
        if (restart) {
            QList<CompDataGroup> selection;
            // The active profile must be remembered although this apply contains no memory entry.
            handler.applyTuning(selection, true, true, false);
            QVERIFY(states.writeTodo(handlers, false, 0, 0, false));
        } else {
            QVERIFY(states.writeSleepResume(handlers));
        }

        // The activation at the start of the test made the same call. Clearing the record leaves
        // only what reading the state file triggers.
        page.hw.record().clear();
        if (restart)
            QCOMPARE(states.readTodoData(handlers), 0);
        else
            states.readSleepResume(handlers);
        const auto calls = page.hw.calls("ActivateXPRFProfile");
        QCOMPARE(calls.size(), std::size_t(active ? 1 : 0));
        if (active)
            QCOMPARE(calls.front().arguments, std::string("1"));
    }

    // ---- discard, reset, tick

    void discardSnapsVoltagesToTheirList_data()
    {
        QTest::addColumn<double>("inForceMv");
        QTest::addColumn<double>("tuning");
        // 1101.3 mV ends on the list entry 1.10, 1105 mV is an entry already, and 1050 mV lies
        // under the list and takes its first entry, 1.10.
        QTest::newRow("between two entries") << 1101.3 << 1.10;
        QTest::newRow("on an entry") << 1105.0 << 1.105;
        QTest::newRow("below the list") << 1050.0 << 1.10;
    }
    void discardSnapsVoltagesToTheirList()
    {
        QFETCH(double, inForceMv);
        QFETCH(double, tuning);
        // Patches the voltage in force, in millivolts, while the page shows volts.
        Page page(SimulatedHardware::profileWith(
            "default.json", { { "memory", { { "timings", { { "vdd.mv", inForceMv } } } } } }));
        MemoryModelHandler& handler = page.build();
        MemoryCompDetails* vdd = page.setting(3, 8020);
        vdd->setBIsCompInManual(true);
        // Moves the setting away from the value in force, so that the discard has something to
        // undo.
        vdd->setVarTuningVal(1.3);
        page.setting(5, 8036)->setBIsCompInManual(true);
        page.setting(5, 8036)->setVarTuningVal(40);
        QCOMPARE(handler.discardTuning(4), 0);
        QCOMPARE(vdd->getVarTuningVal().toDouble(), tuning);
        QVERIFY(!vdd->getBIsCompInManual());
        // Tcl needs no snapping and returns to the 30 in force. Both settings also go back to
        // Auto.
        QCOMPARE(page.setting(5, 8036)->getVarTuningVal().toInt(), 30);
        QVERIFY(!page.setting(5, 8036)->getBIsCompInManual());
    }

    void discardReloadsTheProfileInForce()
    {
        Page page("default.json", 1, tmtest::profileInForce(8008, 1));
        // Stores the parameters switch as on before the page is built. It is turned off by hand
        // below, and discard has to bring back the stored state.
        page.preferences->setValue(QStringLiteral("1002"), QStringLiteral("1023"), true);
        MemoryModelHandler& handler = page.build();
        MemoryModel& model = page.model();
        model.setBShowMemoryParamters(false);
        // Chooses "off" on the page while profile 1 stays in force in the hardware, so page and
        // hardware disagree until the discard.
        model.handleXPRFModeChange(0);
        QCOMPARE(model.getIXprfModeID(), 8007);
        QCOMPARE(handler.discardTuning(4), 0);
        QCOMPARE(model.getIXprfModeID(), 8008);
        QCOMPARE(model.getIMemXPRFProfileTuning(), 1);
        QVERIFY(model.getBIsXPRFLoaded());
        MemoryCompDetails* tcl = page.setting(5, 8036);
        QVERIFY(tcl->isFollowingProfile());
        // A loaded profile puts the settings it drives in manual, even though the user did not do
        // so.
        QVERIFY(tcl->getBIsCompInManual());
        QVERIFY(model.getBShowMemoryParamters());
    }

    void resetToStockTurnsProfilesOffAndCouplesTheVoltages()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        MemoryModel& model = page.model();
        model.handleXPRFModeChange(1);
        QVERIFY(model.getBIsXPRFLoaded());
        coupleSwitch(page.group(3))->setBCoupleModeTuningValue(false);
        page.group(5)->setBIsMemoryControlProfileExpanded(false);
        // The -1 is the normal answer. The effect shows in the page, which the checks below read.
        QCOMPARE(handler.resetTuningToStock(4), -1);
        QCOMPARE(model.getIXprfModeID(), 8007);
        QCOMPARE(model.getIMemXPRFModeTuning(), 0);
        QCOMPARE(model.getIMemXPRFProfileTuning(), 0);
        QVERIFY(!model.getBIsXPRFLoaded());
        QVERIFY(coupleSwitch(page.group(3))->getBCoupleModeTuningValue());
        QVERIFY(!page.setting(5, 8036)->getBIsCompInManual());
        QVERIFY(page.group(5)->getBIsMemoryControlProfileExpanded());
        CompDataGroup group;
        // After the reset the page matches the hardware, where no profile was ever written, so
        // there is nothing to list.
        QCOMPARE(handler.validateTuningChanges(group), -1);
    }

    void aTickReadsTheFabricStatesOnce()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        QStringList traced;
        // Keeps the first field of each log line, the part before the semicolon. The sink works
        // only while the object lives, so the trace ends with the test.
        const Log::ScopedSink sink(
            [&traced](const QString& line) { traced << line.section(QLatin1Char(';'), 0, 0); });
        page.hw.record().clear();
        QCOMPARE(handler.refreshValues(), 0);
        // Counted in the log because the reading of the fabric states does not appear among the
        // recorded library calls checked next.
        QCOMPARE(traced.count(QStringLiteral("getDfPstateData")), 1);
        // Profiles are off: the on-the-fly state is not asked.
        QCOMPARE(page.hw.callNames(), QStringList({ "GetXPRFMode" }));
    }

    void theLiveSocVoltageIsReadInAnyLocale()
    {
        Page page("one-ccd.json");
        MemoryModelHandler& handler = page.build();
        MemoryCompDetails* soc = page.setting(3, 8026);
        QVERIFY(soc);
        double volts = 0.0;
        QCOMPARE(page.accessor->getValueByIDDouble(8026, volts), 0);
        const double factor = std::pow(10.0, soc->getIDecimalPrecision());
        // Repeats the rounding expected of the page. With a precision of 3, for example, 1.0996
        // becomes 1099.6, then 1100, then 1.1.
        const double rounded = std::round(volts * factor) / factor;
        // Plants a wrong value, so the check can pass only if the refresh really wrote a new one.
        soc->setMetricsValue(0.5);
        // German writes a decimal comma, so a voltage that passes through localised text and back
        // would be misread.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        handler.refreshValues();
        QCOMPARE(soc->getVarMetricsRaw().toDouble(), rounded);
    }

    // ---- expanded states and the preferences

    void expandedStateCodes()
    {
        Page page;
        MemoryModelHandler& handler = page.buildShown();
        bool expanded = false;
        // 17 means that all groups agree and their state is in the last argument. 16 means that
        // they are mixed, and -1 that the hardware type is not served.
        QCOMPARE(handler.getControlExpandedState(2, 4, expanded, false), 17);
        QVERIFY(expanded);
        page.group(6)->setBIsMemoryControlTuningExpanded(false);
        QCOMPARE(handler.getControlExpandedState(2, 4, expanded, false), 16);
        // The profile view has its own states.
        QCOMPARE(handler.getControlExpandedState(2, 4, expanded, true), 17);
        handler.setControlExpandedState(2, 4, false, false);
        // Set to true first, so that the false expected below must have been written by the call.
        expanded = true;
        QCOMPARE(handler.getControlExpandedState(2, 4, expanded, false), 17);
        QVERIFY(!expanded);
        // Closing the groups in the tuning view leaves their state in the profile view alone.
        QVERIFY(page.group(3)->getBIsMemoryControlProfileExpanded());

        // The dashboard: the profile tile, the DF P-state tile and the groups; a change is kept.
        handler.setControlExpandedState(1, 4, false, false);
        QCOMPARE(handler.getControlExpandedState(1, 4, expanded, false), 17);
        QVERIFY(!expanded);
        // Three keys stand for the three kinds of tile: 1021 for the DF P-state table, 1022 for
        // the profile tile and 1027 for one of the groups.
        QCOMPARE(page.preferences->getValue(QStringLiteral("1001"), QStringLiteral("1021")), QVariant(false));
        QCOMPARE(page.preferences->getValue(QStringLiteral("1001"), QStringLiteral("1022")), QVariant(false));
        QCOMPARE(page.preferences->getValue(QStringLiteral("1001"), QStringLiteral("1027")), QVariant(false));
        // One open tile among closed ones is enough to make the dashboard mixed.
        page.model().setBIsMemoryXPRFDashboardExpanded(true);
        QCOMPARE(handler.getControlExpandedState(1, 4, expanded, false), 16);

        QCOMPARE(handler.getControlExpandedState(3, 4, expanded, false), 16);
        QCOMPARE(handler.getControlExpandedState(1, 2, expanded, false), -1);
        // Hardware type 2 is not the memory, so the call must not open the group that was closed
        // above.
        handler.setControlExpandedState(2, 2, true, false);
        QVERIFY(!page.group(6)->getBIsMemoryControlTuningExpanded());
    }

    void theWorkspaceStateIsSavedAndRestored()
    {
        Page page;
        MemoryModelHandler& handler = page.buildShown();
        page.group(4)->setBIsMemoryControlTuningExpanded(false);
        page.setting(3, 8020)->setBIsCompInManual(true);
        perCcdVoltages(page, 8030).first()->setBIsCompInManual(true);
        handler.saveAppliedState();

        // Reads the file itself and not the preferences object, which proves that the values
        // reached the disk. It is read anew on each call, because the file changes during the
        // test.
        const auto stored = [&page](const char* section) {
            return StateFile::read(page.preferences->filePath())
                .object()
                .value(QLatin1String(section))
                .toObject();
        };
        const QJsonObject tuning = stored("1002");
        // One key for each of the eight groups. Group 4, closed above, is stored under 1032.
        for (int key = 1025; key <= 1032; ++key)
            QVERIFY2(tuning.contains(QString::number(key)), qPrintable(QString::number(key)));
        QCOMPARE(tuning.value(QStringLiteral("1032")), QJsonValue(false));
        QCOMPARE(tuning.value(QStringLiteral("1023")), QJsonValue(false));
        const QJsonObject manual = stored("1024");
        QCOMPARE(manual.value(QStringLiteral("8020")), QJsonValue(true));
        // The CCDs share an id, so their position is added to the key. Without it the second CCD
        // would overwrite the first.
        QCOMPARE(manual.value(QStringLiteral("8030_0")), QJsonValue(true));
        QCOMPARE(manual.value(QStringLiteral("8030_1")), QJsonValue(false));
        QCOMPARE(manual.value(QStringLiteral("8036")), QJsonValue(false));
        // The U clock is only shown and has no manual state to store.
        QVERIFY(!manual.contains(QStringLiteral("8017")));

        // A loaded profile decides the manual state of what it drives: those keys keep what they held.
        page.model().handleXPRFModeChange(1);
        QVERIFY(page.setting(5, 8036)->getBIsCompInManual());
        page.model().setBShowMemoryParamters(true);
        // This voltage is not driven by the profile, so its manual state is still the user's own
        // and has to be saved.
        page.setting(3, 8024)->setBIsCompInManual(true);
        handler.saveAppliedState();
        // On the page Tcl is in manual now, but only because of the profile. The stored false is
        // what the user had chosen before.
        QCOMPARE(stored("1024").value(QStringLiteral("8036")), QJsonValue(false));
        QCOMPARE(stored("1024").value(QStringLiteral("8024")), QJsonValue(true));
        QCOMPARE(stored("1002").value(QStringLiteral("1023")), QJsonValue(true));

        // Turns the saved states around, so each check after the restore can pass only if the
        // restore worked.
        page.group(4)->setBIsMemoryControlTuningExpanded(true);
        page.setting(3, 8024)->setBIsCompInManual(false);
        page.model().setBShowMemoryParamters(false);
        handler.restoreSavedState();
        QVERIFY(!page.group(4)->getBIsMemoryControlTuningExpanded());
        QVERIFY(page.setting(3, 8024)->getBIsCompInManual());
        QVERIFY(page.model().getBShowMemoryParamters());
        // The stored state is false, yet Tcl stays in manual: while the profile is loaded, it
        // decides and not the preferences.
        QVERIFY(page.setting(5, 8036)->getBIsCompInManual());
    }

    void expandedStatesReset_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("profileState");
        QTest::addColumn<bool>("showParameters");
        // The source names the view whose states are copied: 1 for the dashboard, 2 for the
        // workspace. With 0 nothing is copied and everything opens.
        QTest::newRow("from the dashboard") << 1 << false << true;
        QTest::newRow("from the workspace") << 2 << true << true;
        QTest::newRow("all open") << 0 << true << false;
    }
    void expandedStatesReset()
    {
        QFETCH(int, source);
        QFETCH(bool, profileState);
        QFETCH(bool, showParameters);
        Page page;
        page.preferences->setValue(QStringLiteral("1002"), QStringLiteral("1023"), true);
        MemoryModelHandler& handler = page.build();
        // Closes the group in the dashboard and the profile view but leaves it open in the
        // workspace. Copying from the dashboard then gives false and from the workspace true.
        page.group(5)->setBIsMemoryControlMetricsExpanded(false);
        page.group(5)->setBIsMemoryControlProfileExpanded(false);
        page.setting(5, 8036)->setBIsCompInManual(true);
        handler.resetExpandedStates(2, 4, source);
        QCOMPARE(page.group(5)->getBIsMemoryControlProfileExpanded(), profileState);
        // With a source view the switch comes back from the preferences, where it is stored as on.
        // Opening everything turns it off instead.
        QCOMPARE(page.model().getBShowMemoryParamters(), showParameters);
        // Only the reset without a source returns the settings to Auto.
        QCOMPARE(page.setting(5, 8036)->getBIsCompInManual(), source != 0);

        // The first argument is the view to change, counted as 0 dashboard, 1 workspace and 2
        // profile view. The expanded-state calls count differently, with 1 for the dashboard and 2
        // for the workspace.
        handler.resetExpandedStates(0, 0, 0);
        QVERIFY(page.group(5)->getBIsMemoryControlMetricsExpanded());
        page.group(5)->setBIsMemoryControlTuningExpanded(false);
        page.setting(5, 8036)->setBIsCompInManual(true);
        handler.resetExpandedStates(1, 0, 0);
        QVERIFY(page.group(5)->getBIsMemoryControlTuningExpanded());
        // Opening the whole workspace is a full reset of that view: it also clears the manual
        // states and the parameters switch.
        QVERIFY(!page.setting(5, 8036)->getBIsCompInManual());
        QVERIFY(!page.model().getBShowMemoryParamters());
    }

    void withoutProfilesTheSavedParametersSwitchIsLeftAlone()
    {
        // The switch shows only what a profile sets: without profiles it would hide every clock setting.
        Page page(SimulatedHardware::profileWith("default.json",
            { { "memory",
                { { "xprfProfiles", nlohmann::json::array() },
                    { "oppProfiles", nlohmann::json::array() } } } }));
        // Stored as on, perhaps from a time when the machine had profiles, so both calls below are
        // tempted to turn the switch on.
        page.preferences->setValue(QStringLiteral("1002"), QStringLiteral("1023"), true);
        MemoryModelHandler& handler = page.build();
        QVERIFY(!handler.isXPRFGroupAvailable());
        handler.restoreSavedState();
        // The second path that reads the stored switch, by way of the dashboard states. It has to
        // hold back just like the restore.
        handler.resetExpandedStates(2, 4, 1);
        QVERIFY(!page.model().getBShowMemoryParamters());
        QVERIFY(page.setting(1, 8014)->getBTuningVisible());
    }

    // ---- the system page's questions

    void theSystemPageChoosesAProfileMode()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        QVERIFY(handler.isXPRFSupported());
        QVERIFY(handler.isXPRFOTFSupported());
        QCOMPARE(handler.getCurrentXPRFMode(), 8007);
        QList<int> announced;
        connect(&handler, &MemoryModelHandler::notifyXPRFModeChange, this,
            [&](const int& mode) { announced << mode; });
        // Takes the mode's id, unlike handleXPRFModeChange on the model, which takes the position
        // in the list.
        handler.setTuningXPRFMode(8008);
        QCOMPARE(handler.getTuningXPRFMode(), 8008);
        QVERIFY(page.model().getBIsXPRFLoaded());
        // An unknown id is ignored: the mode stays at 8008 and nothing is announced, so the list
        // below holds one value.
        handler.setTuningXPRFMode(1234);
        QCOMPARE(handler.getTuningXPRFMode(), 8008);
        QCOMPARE(announced, QList<int>({ 8008 }));
        // Choosing changes the tuning only. The mode in force stays off until the choice is
        // applied.
        QCOMPARE(handler.getCurrentXPRFMode(), 8007);
    }
};

// QML objects are created here without a window, so a core application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestMemoryHandler)
#include "test_memory_handler.moc"
