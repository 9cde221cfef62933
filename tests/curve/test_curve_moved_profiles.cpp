// Profiles moved between the five shipped machines, area by area, on each machine's simulated PC with every
// processor handler: a value far past the top of a control whose range depends on the machine is placed at
// a real limit or refused with the reason, never "adjusted" to a limit of 0; a mode, a switch or a choice
// that needs a list or a value the machine cannot take is refused with that reason, and what the check lets
// through validates without an exception and is written within the machine's ranges.
#include "CurveModes.h"
#include "CurveRig.h"
#include "ImportedValues.h"

#include <QtTest>

using tmtest::CurveRig;
using tmtest::record;
using tmtest::recordOf;
using namespace curvemode;

namespace {

// All records go into a single group, which is why the tests read the verdicts from
// listGroups.first(). The check writes its verdicts into the entry itself, so each check needs a
// fresh one.
ImportHardwareEntry section(int id, const QList<TuningRecord>& records)
{
    return ImportHardwareEntry { id, {},
        { TuningRecordGroup { QStringLiteral("CPU - moved"), 0, records } } };
}

// The round brackets matter: they repeat the value count times, while braces would make a list of
// two entries, the count and the value.
QVariantList listOf(qsizetype count, const QVariant& value)
{
    return QVariantList(count, value);
}

// What each area's section holds at the top of every range, as another machine exports it: the probed
// record, and the records it comes with.
struct Probe {
    const char* label;
    // The rig owns the handler, so a probe must not be used after its rig is gone.
    ModelBaseHandler* handler;
    int section;
    // The records that the probed one depends on come first, such as the mode or the switch that
    // brings its control into play. Without them the check could refuse the probe for a reason
    // that has nothing to do with its range.
    QList<TuningRecord> records;
    // The record that names the case in failure messages. The checks themselves run over every
    // record of the section.
    int probed;
};

// List lengths are taken from the machine under test, so that a list is never refused for its
// length and the value 99999 alone is judged.
QList<Probe> probesAtTheTop(CurveRig& rig)
{
    const int cores = rig.handler->coreCount();
    const int ccds = rig.handler->ccdCount();
    QList<Probe> probes;
    // Every mode is paired with every limit, 3 x 10 = 30 probes, including pairs where the mode
    // may have no use for the limit. Such a record may be refused, but then it has to give a
    // reason.
    for (int mode : { 3005, 3006, 3007 })
        for (int id : { 3009, 3010, 3011, 3012, 3013, 3014, 3015, 3017, 3018, 3019 })
            probes << Probe { "operating mode", rig.oc.get(), 3000, { record(3002, mode), record(id, 99999) },
                id };
    // The last argument of record() goes with the kind of value: 5 with a list of numbers, 7 with
    // a list of switches, 2 with a voltage and 3 with a single switch. Plain whole numbers go
    // without it.
    probes << Probe { "CCD optimizers", rig.oc.get(), 3000,
        { record(3002, 3007), record(3020, listOf(ccds, 99999), 5) }, 3020 };
    probes << Probe { "all-core speed", rig.cores.get(), 5000, { record(5003, 99999) }, 5003 };
    for (int id : { 5011, 5012, 5013 })
        probes << Probe { "core voltage", rig.cores.get(), 5000, { record(id, 99.0, 2) }, id };
    // The speeds come with a list of switches of the same length, all on, so that no core's speed
    // is left out of the check.
    probes << Probe { "per-core speeds", rig.cores.get(), 5000,
        { record(5008, listOf(cores, true), 7), record(5007, listOf(cores, 99999), 5) }, 5007 };
    for (int id : { 7005, 7007, 7008 })
        probes << Probe { "additional", rig.additional.get(), 7000, { record(id, 99999) }, id };
    // The clock and the voltage each come with 6002 switched on, and the offset further down with
    // 6007, since each value belongs to its own switch.
    probes << Probe { "graphics clock", rig.gfx.get(), 6000, { record(6002, true, 3), record(6005, 99999) },
        6005 };
    probes << Probe { "graphics voltage", rig.gfx.get(), 6000,
        { record(6002, true, 3), record(6006, 99.0, 2) }, 6006 };
    probes << Probe { "graphics offset", rig.gfx.get(), 6000, { record(6007, true, 3), record(6008, 99999) },
        6008 };
    // The mode and the Manual method come along, because offsets are judged together with the mode
    // they are for.
    probes << Probe { "curve offsets", rig.handler.get(), 4000,
        { record(4002, kPerCore), record(4003, true, 3), record(kPerCore, listOf(cores, 99999), 5) },
        kPerCore };
    // The offsets are at -30 and not 0, so there is something for the difference to reduce. A
    // section whose effective offsets are all 0 would be refused as the same as OFF.
    probes << Probe { "difference offset", rig.handler.get(), 4000,
        { record(4002, kPerCore), record(4003, true, 3), record(kPerCore, listOf(cores, -30), 5),
            record(4010, 99999) },
        4010 };
    // The shaper's table has 15 entries on every machine, so its length is fixed here and not read
    // from the rig.
    probes << Probe { "curve shaper", rig.curveShaper.get(), 4100,
        { record(4108, true, 3), record(4102, listOf(15, 99999), 5) }, 4102 };
    return probes;
}

// A note that brings a value to a limit of 0, on any of its lines.
const QRegularExpression kLimitOfZero(
    QStringLiteral("Allowed limit : 0$"), QRegularExpression::MultilineOption);

// The names serve both as the simulated machine to load and as the data row's name, so a failure
// shows its machine.
const QStringList kMachines { "default.json", "one-ccd.json", "four-ccd.json", "max-cores.json",
    "ddr4-older.json" };

} // namespace

// Test data columns are stored through Qt's meta-type system, which has to know the type. The
// macro must stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(TuningRecord)
Q_DECLARE_METATYPE(QList<TuningRecord>)

class CurveMovedProfilesTest : public QObject {
    Q_OBJECT

private slots:
    void everyRangeOnEveryMachine_data()
    {
        QTest::addColumn<QString>("machine");
        for (const QString& machine : kMachines)
            QTest::newRow(qPrintable(machine)) << machine;
    }
    void everyRangeOnEveryMachine()
    {
        QFETCH(QString, machine);
        CurveRig rig(machine.toStdString());
        rig.start();
        rig.startNeighbours();
        // The advanced view is chosen because the basic one refuses whole sections, which would
        // keep most of the ranges from being tried.
        rig.handler->handleHardwareViewChanged(2, 1);
        for (const Probe& probe : probesAtTheTop(rig)) {
            ImportHardwareEntry entry = section(probe.section, probe.records);
            // The return value stays 0 even when records are refused. The verdicts are in each
            // record's bSupported and strImportNote.
            QCOMPARE(probe.handler->checkImportRecords(entry), 0);
            // This refers into the entry and is no copy, so it stays valid only as long as the
            // entry does.
            const TuningRecord& verdict = recordOf(entry, probe.probed);
            // The last two values go into one arg() call, which fills both places in a single
            // pass, so a percent sign in the note cannot be taken for a marker.
            const QString what = QStringLiteral("%1 %2 on %3: %4")
                                     .arg(QLatin1String(probe.label))
                                     .arg(probe.probed)
                                     .arg(machine, verdict.strImportNote);
            // The companions are checked too, since a limit of 0 could just as well turn up on one
            // of them.
            for (const TuningRecord& r : entry.listGroups.first().listRecords) {
                // The pattern wants the 0 straight after the colon and at the end of a line. A
                // limit of 100 or 0.5 therefore does not match, and a note of several lines is
                // searched line by line.
                QVERIFY2(!r.strImportNote.contains(kLimitOfZero), qPrintable(what));
                QVERIFY2(r.bSupported || !r.strImportNote.isEmpty(),
                    qPrintable(
                        QStringLiteral("%1: record %2 refused without a reason").arg(what).arg(r.iConfigID)));
            }
            // What the check lets through is applied without an exception.
            ImportHardwareEntry taken = importedvalues::importable(entry);
            // The import only fills the tuning state. The validation below then lists the
            // differences from the current state as rows, each with its own exception flag.
            probe.handler->importTuningRecords(taken);
            CompDataGroup changes;
            probe.handler->validateTuningChanges(changes);
            for (const CompData& row : changes.listCompData)
                QVERIFY2(!row.bException, qPrintable(what + QStringLiteral(" / ") + row.strExceptionString));
            // The same rig serves every probe, so the imported values are dropped here. Otherwise
            // the next probe would be validated together with this one's leftovers.
            probe.handler->discardTuning(2);
        }
    }

    // A mode, a switch or a combination of the section is judged with what it needs; refused, it says the
    // reason of what it needs, the processor keeps its own state, and what the check lets through applies.
    void aModeGoesWithWhatItNeeds_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("section");
        QTest::addColumn<QList<TuningRecord>>("records");
        QTest::addColumn<QList<int>>("refused"); // the records refused with the reason below
        QTest::addColumn<QString>("reason");
        // Despite its name this helper fills lists of any length, and the rows also use it for the
        // dies, for all cores and for the shaper's table.
        const auto perCore = [](int count, int offset) { return listOf(count, offset); };
        const QString offOnly
            = QStringLiteral("Every offset of this mode is 0 here, the same as Curve Optimizer Mode - OFF.");
        // A list of the wrong length takes the whole section with it: the mode, the method and the
        // difference have nothing to act on without the offsets, so all four records carry the
        // list's reason.
        QTest::newRow("four CCDs' offsets on two")
            << "default.json" << 4000
            << QList<TuningRecord> { record(4002, kPerCore), record(4003, true, 3),
                   record(kPerCore, perCore(32, -50), 5), record(4010, 10) }
            << QList<int> { 4002, 4003, kPerCore, 4010 }
            << QStringLiteral("The list holds 32 entries; this processor has 16.");
        // The length is judged by the mode's scope: a per-die list needs one entry for each of
        // this machine's 2 dies, not for its 16 cores.
        QTest::newRow("per CCD, four on two")
            << "default.json" << 4000
            << QList<TuningRecord> { record(4002, kPerDie), record(4003, true, 3),
                   record(kPerDie, perCore(4, -20), 5) }
            << QList<int> { 4002, 4003, kPerDie }
            << QStringLiteral("The list holds 4 entries; this processor has 2.");
        QTest::newRow("every offset 0") << "default.json" << 4000
                                        << QList<TuningRecord> { record(4002, kPerCore),
                                               record(4003, true, 3), record(kPerCore, perCore(16, 0), 5) }
                                        << QList<int> { 4002, 4003, kPerCore } << offOnly;
        // Each offset looks valid alone, but -5 + 10 is capped at 0 for all 16 cores, so the
        // effective result equals OFF.
        QTest::newRow("the difference takes every offset")
            << "default.json" << 4000
            << QList<TuningRecord> { record(4002, kPerCore), record(4003, true, 3),
                   record(kPerCore, perCore(16, -5), 5), record(4010, 10) }
            << QList<int> { 4002, 4003, kPerCore, 4010 } << offOnly;
        QTest::newRow("no offsets for the mode")
            << "default.json" << 4000
            << QList<TuningRecord> { record(4002, kAllCores), record(4003, true, 3) }
            << QList<int> { 4002, 4003 } << QStringLiteral("The profile holds no offsets for this mode.");
        // The order of the records matters here. The mode says Per Core, but the list that comes
        // last is for all cores, so the two do not fit together and even the matching per-core
        // list is refused.
        QTest::newRow("the last offsets of another mode")
            << "default.json" << 4000
            << QList<TuningRecord> { record(4002, kPerCore), record(4003, true, 3),
                   record(kPerCore, perCore(16, -20), 5), record(kAllCores, perCore(1, -20), 5) }
            << QList<int> { 4002, 4003, kPerCore, kAllCores }
            << QStringLiteral("The profile's last offsets are for another mode.");
        // The switch at false selects the Automatic method, which needs no offsets from the
        // profile but a result already found on this processor.
        QTest::newRow("automatic, not optimized here")
            << "one-ccd.json" << 4000
            << QList<TuningRecord> { record(4002, kAllCores), record(4003, false, 3) }
            << QList<int> { 4002, 4003 }
            << QStringLiteral("This mode has not been optimized on this processor.");
        // The counterpart of the refused difference above: -50 + 10 leaves -40 on every core, so
        // nothing is refused. An empty list of refusals also makes the test demand at least one
        // change.
        QTest::newRow("per core, deep, with a difference")
            << "default.json" << 4000
            << QList<TuningRecord> { record(4002, kPerCore), record(4003, true, 3),
                   record(kPerCore, perCore(16, -50), 5), record(4010, 10) }
            << QList<int> {} << QString();
        // The switch is refused along with its table, because ON would otherwise take effect with
        // whatever the page holds.
        QTest::newRow("shaper ON, a table of 14")
            << "default.json" << 4100
            << QList<TuningRecord> { record(4108, true, 3), record(4102, perCore(14, 5), 5) }
            << QList<int> { 4108, 4102 }
            << QStringLiteral("The list holds 14 entries; this processor has 15.");
        QTest::newRow("shaper ON, all 0")
            << "default.json" << 4100
            << QList<TuningRecord> { record(4108, true, 3), record(4102, perCore(15, 0), 5) }
            << QList<int> { 4108, 4102 }
            << QStringLiteral("With Curve Shaper turned ON, every offset at 0 is the same as OFF.");
        // Without a table in the profile the switch would act on the table already on the page,
        // which is all 0 on this machine.
        QTest::newRow("shaper ON, no table over zeros")
            << "default.json" << 4100 << QList<TuningRecord> { record(4108, true, 3) } << QList<int> { 4108 }
            << QStringLiteral("With Curve Shaper turned ON, every offset at 0 is the same as OFF.");
        // A value of 99 in every entry is taken and not refused. The check on the written calls
        // below makes sure that none of them exceeds the shaper's own limit.
        QTest::newRow("shaper ON at the top")
            << "default.json" << 4100
            << QList<TuningRecord> { record(4108, true, 3), record(4102, perCore(15, 99), 5) }
            << QList<int> {} << QString();
        QTest::newRow("graphics optimizer ON at 0")
            << "default.json" << 6000 << QList<TuningRecord> { record(6007, true, 3), record(6008, 0) }
            << QList<int> { 6007, 6008 }
            << QStringLiteral(
                   "With Curve Optimizer turned ON, setting Curve Offset to '0' is not allowed, as it "
                   "functions the same as if Curve Optimizer was turned OFF. Please set a non-zero value "
                   "for Curve Offset.");
        // The text is refused although it reads like a number. The switch takes over the offset's
        // reason, since it cannot be ON without one.
        QTest::newRow("graphics optimizer ON, an offset of text")
            << "default.json" << 6000
            << QList<TuningRecord> { record(6007, true, 3), record(6008, QStringLiteral("-5")) }
            << QList<int> { 6007, 6008 } << QStringLiteral("The value \"-5\" is not a number.");
        // With its three limits equal to the board's, the mode would change nothing against
        // Default. The mode and its limits are refused together.
        QTest::newRow("QBX at this board's limits is Default")
            << "default.json" << 3000
            << QList<TuningRecord> { record(3002, 3006), record(3009, 350), record(3012, 250),
                   record(3014, 300) }
            << QList<int> { 3002, 3009, 3012, 3014 }
            << QStringLiteral("Surgeboost (QBX) Parameter values are same as 'Default' Control Mode");
        QTest::newRow("a mode this processor does not offer")
            << "ddr4-older.json" << 3000 << QList<TuningRecord> { record(3002, 3007), record(3009, 140) }
            << QList<int> { 3002, 3009 } << QStringLiteral("This processor does not offer this mode.");
        // The first limit is the same 350 as in the QBX row above, yet all is taken here, since
        // this mode brings two further values of its own.
        QTest::newRow("QBX Advanced at the top")
            << "default.json" << 3000
            << QList<TuningRecord> { record(3002, 3007), record(3009, 350), record(3017, 999),
                   record(3019, 99) }
            << QList<int> {} << QString();
    }
    void aModeGoesWithWhatItNeeds()
    {
        QFETCH(QString, machine);
        QFETCH(int, section);
        QFETCH(QList<TuningRecord>, records);
        QFETCH(QList<int>, refused);
        QFETCH(QString, reason);
        CurveRig rig(machine.toStdString());
        rig.start();
        rig.startNeighbours();
        rig.handler->handleHardwareViewChanged(2, 1);
        // A section missing from this map would give a null handler, so a new section in the data
        // also needs an entry here.
        const QMap<int, ModelBaseHandler*> handlers { { 3000, rig.oc.get() }, { 4000, rig.handler.get() },
            { 4100, rig.curveShaper.get() }, { 6000, rig.gfx.get() } };
        ModelBaseHandler* handler = handlers.value(section);
        // The fetched variable hides the helper of the same name, so the helper is called with its
        // scope.
        ImportHardwareEntry entry = ::section(section, records);
        QCOMPARE(handler->checkImportRecords(entry), 0);
        for (const TuningRecord& r : entry.listGroups.first().listRecords) {
            const QByteArray what = QByteArray::number(r.iConfigID) + ": " + r.strImportNote.toUtf8();
            // Exactly one of the two must hold: the record is supported, or it is in the list of
            // refused ones. This catches a record wrongly taken as well as one wrongly refused.
            QVERIFY2(r.bSupported != refused.contains(r.iConfigID), what.constData());
            // Only refused records are compared with the reason, because a record that was taken
            // may still carry a note, for instance on a value brought to its limit.
            if (refused.contains(r.iConfigID))
                QCOMPARE(r.strImportNote, reason);
        }

        // The processor keeps its own state where the section was refused; the rest validates without an
        // exception, and whatever is written lies in the machine's ranges.
        const int curveModeBefore = rig.model().modeTuning();
        // importable() narrows the section down to what passed, so the import below does not see
        // the refused records.
        ImportHardwareEntry taken = importedvalues::importable(entry);
        handler->importTuningRecords(taken);
        // With the mode itself refused, the import must not touch the chosen mode, not even to set
        // it OFF.
        if (section == 4000 && refused.contains(4002))
            QCOMPARE(rig.model().modeTuning(), curveModeBefore);
        CompDataGroup changes;
        handler->validateTuningChanges(changes);
        for (const CompData& row : changes.listCompData)
            QVERIFY2(!row.bException, qPrintable(row.strExceptionString));
        // A section taken in full has to produce at least one change. Otherwise the checks on rows
        // and calls would pass simply because there was nothing to look at.
        if (refused.isEmpty())
            QVERIFY(!changes.listCompData.isEmpty());
        QList<CompDataGroup> selection { changes };
        // Starting the rig and the handlers may already have logged calls. Clearing the log here
        // leaves only what applyTuning() writes.
        rig.hw.record().clear();
        handler->applyTuning(selection, false, true, false);
        // The lower bound comes from the model and so follows the machine, while the upper bound
        // is always 0.
        const int lowest = rig.model().iCpuCoMinOffsetValue();
        for (const HwplatCall& call : rig.hw.record().calls()) {
            const QString arguments = QString::fromStdString(call.arguments);
            // The call's arguments are logged as one text separated by commas, and the offset is
            // the last of them.
            if (call.name == "SetCurveOptimizerPerCore") {
                const int offset = arguments.section(QLatin1Char(','), -1).toInt();
                QVERIFY2(offset >= lowest && offset <= 0, call.arguments.c_str());
            } else if (call.name == "SetCurveShaper") {
                // The table stands between square brackets and is separated by spaces. From a text
                // ending in [5 -3] this yields 5 and -3, and each size is compared with the limit,
                // whatever its sign.
                for (const QString& value :
                    arguments.section(QLatin1Char('['), 1).remove(QLatin1Char(']')).split(' '))
                    QVERIFY2(std::abs(value.toInt()) <= rig.curveShaper->offsetMax(), call.arguments.c_str());
            } else if (call.name == "SetPPT") {
                // Only the first argument of this call is the value to check, and it must not
                // exceed 230000 in any of the rows.
                QVERIFY2(arguments.section(QLatin1Char(','), 0, 0).toInt() <= 230000, call.arguments.c_str());
            }
        }
    }

    // A section is judged in the view the profile is loaded in, whichever the page shows at the check: what
    // that view offers is taken, what it does not is refused with the reason.
    void sectionsAreJudgedInTheProfilesView_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QList<TuningRecord>>("records");
        QTest::addColumn<int>("view"); // the profile's; the page shows the other
        QTest::addColumn<QList<int>>("refused"); // the records refused with the reason below
        QTest::addColumn<QString>("reason");
        // Each set of records appears once per view with nothing else changed, so a different
        // verdict can only come from the view.
        const QList<TuningRecord> perCore { record(4002, kPerCore), record(4003, true, 3),
            record(kPerCore, listOf(16, -20), 5) };
        QTest::newRow("per-core offsets, advanced") << 4000 << perCore << 1 << QList<int> {} << QString();
        // Per-core offsets are refused here for the view alone, as the row before takes the same
        // records in the advanced view.
        QTest::newRow("per-core offsets, basic")
            << 4000 << perCore << 0 << QList<int> { 4002, 4003, kPerCore }
            << QStringLiteral("The basic view offers the curve optimizer for all cores only.");
        const QList<TuningRecord> shaper { record(4108, true, 3), record(4102, listOf(15, 5), 5) };
        QTest::newRow("curve shaper, advanced") << 4100 << shaper << 1 << QList<int> {} << QString();
        QTest::newRow("curve shaper, basic") << 4100 << shaper << 0 << QList<int> { 4108, 4102 }
                                             << QStringLiteral("The basic view offers no Curve Shaper.");
        // The basic view refuses the switch as well as the clock and the voltage, so no part of
        // the section is left to be applied.
        const QList<TuningRecord> graphics { record(6002, true, 3), record(6005, 2600),
            record(6006, 1.2, 2) };
        QTest::newRow("graphics, advanced") << 6000 << graphics << 1 << QList<int> {} << QString();
        QTest::newRow("graphics, basic")
            << 6000 << graphics << 0 << QList<int> { 6002, 6005, 6006 }
            << QStringLiteral("The basic view offers no integrated graphics controls.");
        const QList<TuningRecord> additional { record(7005, 80), record(7007, 1000) };
        QTest::newRow("temperature and I/O clock, advanced")
            << 7000 << additional << 1 << QList<int> {} << QString();
        QTest::newRow("temperature and I/O clock, basic")
            << 7000 << additional << 0 << QList<int> { 7005, 7007 }
            << QStringLiteral("The basic view offers no such control.");
        // At this board's limits QBX is Default's twin, which the advanced view's apply refuses; the basic
        // view sets no limits of its own, so there the mode is taken and the limits are not.
        const QList<TuningRecord> qbx { record(3002, 3006), record(3009, 350), record(3012, 250),
            record(3014, 300) };
        QTest::newRow("QBX at the board's limits, advanced")
            << 3000 << qbx << 1 << QList<int> { 3002, 3009, 3012, 3014 }
            << QStringLiteral("Surgeboost (QBX) Parameter values are same as 'Default' Control Mode");
        // The mode's record 3002 is missing from the refused list on purpose: the basic view takes
        // the mode and turns down only the three limits.
        QTest::newRow("QBX at the board's limits, basic")
            << 3000 << qbx << 0 << QList<int> { 3009, 3012, 3014 }
            << QStringLiteral("The basic view takes the mode's own values, not the profile's.");
    }
    void sectionsAreJudgedInTheProfilesView()
    {
        QFETCH(int, section);
        QFETCH(QList<TuningRecord>, records);
        QFETCH(int, view);
        QFETCH(QList<int>, refused);
        QFETCH(QString, reason);
        CurveRig rig;
        rig.start();
        rig.startNeighbours();
        const QMap<int, ModelBaseHandler*> handlers { { 3000, rig.oc.get() }, { 4000, rig.handler.get() },
            { 4100, rig.curveShaper.get() }, { 6000, rig.gfx.get() }, { 7000, rig.additional.get() } };
        // Every page is put in the view the profile does not use: for a profile view of 1 the
        // pages get 0, and for 0 they get 1. A check that looked at the page instead of the
        // profile would fail in every pair.
        for (ModelBaseHandler* handler : handlers)
            handler->handleHardwareViewChanged(2, 1 - view);
        ImportHardwareEntry entry = ::section(section, records);
        // The entry carries the profile's view, and it must be set before the check, which reads
        // it from there.
        entry.iView = view;
        QCOMPARE(handlers.value(section)->checkImportRecords(entry), 0);
        for (const TuningRecord& r : entry.listGroups.first().listRecords) {
            const QByteArray what = QByteArray::number(r.iConfigID) + ": " + r.strImportNote.toUtf8();
            QVERIFY2(r.bSupported != refused.contains(r.iConfigID), what.constData());
            if (refused.contains(r.iConfigID))
                QCOMPARE(r.strImportNote, reason);
        }
    }

    // The values whose fate the Control Mode decides follow the mode the import leaves chosen (the profile's,
    // where its operating-mode section is taken, else the page's): the curve optimizer, which Manual switches
    // off, takes no offsets there; the temperature limit Manual takes over is kept without a row; the cores'
    // speeds only Manual writes are refused where the mode left chosen is another; and the curve shaper,
    // which Manual turns off, cannot be brought ON with it, while a shaper table left OFF is kept without a
    // row.
    void theValuesManualDecidesFollowTheControlModeLeftChosen_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QList<TuningRecord>>("records");
        QTest::addColumn<QList<int>>("probed"); // the records that take the verdict
        QTest::addColumn<int>("chosen"); // the Control Mode chosen on the page
        QTest::addColumn<int>("profiles"); // the profile's, 0 for no operating-mode section
        QTest::addColumn<bool>("profilesTaken");
        QTest::addColumn<QString>("verdict"); // "" ticked, "quiet" taken without a row, else the reason
        // The same three records are used in all six rows about offsets, so only the modes and the
        // fate of the profile's mode decide the verdict.
        const QList<TuningRecord> offsets { record(4002, kPerCore), record(4003, true, 3),
            record(kPerCore, listOf(16, -20), 5) };
        const QList<int> optimizer { 4002, 4003, int(kPerCore) };
        const QString noOffsets
            = QStringLiteral("With the Control Mode in Manual, the curve optimizer takes no offsets.");
        // Mode 3008 is Manual, 3006 is QBX and 3004 is Default. The page stands in Manual here,
        // but the profile's QBX was taken and will replace it, so the offsets are welcome.
        QTest::newRow("offsets, Manual chosen, the profile brings QBX")
            << 4000 << offsets << optimizer << 3008 << 3006 << true << "";
        // The profile's mode was refused, so the page's Manual remains and turns the offsets down,
        // just as if the profile held no mode at all.
        QTest::newRow("offsets, Manual chosen, the profile's QBX refused")
            << 4000 << offsets << optimizer << 3008 << 3006 << false << noOffsets;
        QTest::newRow("offsets, Manual chosen, no operating mode")
            << 4000 << offsets << optimizer << 3008 << 0 << false << noOffsets;
        QTest::newRow("offsets, Default chosen, the profile brings Manual")
            << 4000 << offsets << optimizer << 3004 << 3008 << true << noOffsets;
        // The reverse case: a refused Manual must not count, so the page's Default decides and the
        // offsets are taken.
        QTest::newRow("offsets, Default chosen, the profile's Manual refused")
            << 4000 << offsets << optimizer << 3004 << 3008 << false << "";
        QTest::newRow("offsets, Default chosen, no operating mode")
            << 4000 << offsets << optimizer << 3004 << 0 << false << "";
        const QList<TuningRecord> limit { record(7005, 70) };
        const QList<TuningRecord> speed { record(5003, 5000) };
        const QList<TuningRecord> shaperOn { record(4108, true, 3), record(4102, listOf(15, -5), 5) };
        // This table equals the one of the ON case, so the switch alone makes the difference
        // between a refusal, a change and a quiet take.
        const QList<TuningRecord> shaperOff { record(4108, false, 3), record(4102, listOf(15, -5), 5) };
        const QString unchosen = QStringLiteral(
            "This value is written in the Manual mode only, which the import leaves unchosen.");
        const QString noShaper = QStringLiteral("Curve Shaper is not enabled for Manual Tuning");
        // Under Manual the temperature limit is not refused. It is kept but shows no row, because
        // that mode takes the control over.
        QTest::newRow("limit, Default chosen, the profile brings Manual")
            << 7000 << limit << QList<int> { 7005 } << 3004 << 3008 << true << "quiet";
        QTest::newRow("limit, Manual chosen, the profile brings QBX")
            << 7000 << limit << QList<int> { 7005 } << 3008 << 3006 << true << "";
        QTest::newRow("limit, Manual chosen, no operating mode")
            << 7000 << limit << QList<int> { 7005 } << 3008 << 0 << false << "quiet";
        QTest::newRow("limit, Default chosen, the profile's Manual refused")
            << 7000 << limit << QList<int> { 7005 } << 3004 << 3008 << false << "";
        // The cores' speeds behave the opposite way to the offsets: here Manual is the mode that
        // lets them through.
        QTest::newRow("speed, Default chosen, the profile brings Manual")
            << 5000 << speed << QList<int> { 5003 } << 3004 << 3008 << true << "";
        QTest::newRow("speed, Default chosen, no operating mode")
            << 5000 << speed << QList<int> { 5003 } << 3004 << 0 << false << unchosen;
        // The page is in Manual, but the import will leave QBX chosen, so the speed would never be
        // written and is refused.
        QTest::newRow("speed, Manual chosen, the profile brings QBX")
            << 5000 << speed << QList<int> { 5003 } << 3008 << 3006 << true << unchosen;
        QTest::newRow("speed, Manual chosen, no operating mode")
            << 5000 << speed << QList<int> { 5003 } << 3008 << 0 << false << "";
        QTest::newRow("shaper ON, Default chosen, the profile brings Manual")
            << 4100 << shaperOn << QList<int> { 4108 } << 3004 << 3008 << true << noShaper;
        // The table shares the verdict of its switch. It has its own row because the test reads
        // only the IDs listed as probed.
        QTest::newRow("shaper ON's table, with it")
            << 4100 << shaperOn << QList<int> { 4102 } << 3004 << 3008 << true << noShaper;
        QTest::newRow("shaper ON, Manual chosen, the profile brings QBX")
            << 4100 << shaperOn << QList<int> { 4108 } << 3008 << 3006 << true << "";
        // With the shaper OFF its table has no effect, but it is not an error either, so it is
        // kept for later without a row.
        QTest::newRow("shaper OFF's table, QBX")
            << 4100 << shaperOff << QList<int> { 4102 } << 3004 << 3006 << true << "quiet";
    }
    void theValuesManualDecidesFollowTheControlModeLeftChosen()
    {
        QFETCH(int, section);
        QFETCH(QList<TuningRecord>, records);
        QFETCH(QList<int>, probed);
        QFETCH(int, chosen);
        QFETCH(int, profiles);
        QFETCH(bool, profilesTaken);
        QFETCH(QString, verdict);
        CurveRig rig;
        rig.start();
        rig.handler->handleHardwareViewChanged(2, 1);
        rig.startNeighbours();
        // The page's mode is chosen after the handlers have started, so nothing in the start-up
        // can replace it before the check.
        rig.oc->model()->setITuningOcModeVal(chosen);
        QList<ImportHardwareEntry> earlier;
        // A 0 leaves the list of earlier sections empty, which stands for a profile without an
        // operating-mode section.
        if (profiles != 0) {
            ImportHardwareEntry modes = ::section(3000, { record(3002, profiles) });
            modes.setSupported(true);
            // The record's own flag is written after the section's, so a refused mode still sits
            // in a section marked as supported. The check has to look at the record to get this
            // right.
            modes.listGroups.first().listRecords.first().bSupported = profilesTaken;
            earlier << modes;
        }
        ImportHardwareEntry entry = ::section(section, records);
        // The entry holds only a pointer to the list, so the list has to stay alive and unchanged
        // until the check is done.
        entry.pProfileSections = &earlier;
        const QMap<int, ModelBaseHandler*> handlers { { 4000, rig.handler.get() },
            { 4100, rig.curveShaper.get() }, { 5000, rig.cores.get() }, { 7000, rig.additional.get() } };
        QCOMPARE(handlers.value(section)->checkImportRecords(entry), 0);
        for (int id : probed) {
            const TuningRecord& checked = recordOf(entry, id);
            // Three outcomes are folded into one text to compare: a record taken with a row gives
            // an empty text, one taken without a row gives "quiet", and a refused one gives its
            // reason.
            QCOMPARE(checked.bSupported ? (checked.bQuiet ? QStringLiteral("quiet") : QString())
                                        : checked.strImportNote,
                verdict);
        }
    }

    // Where the page takes no offsets from a profile, a mode would come alone, the same as OFF.
    void aModeWithoutOffsetsTheProcessorTakes()
    {
        CurveRig rig;
        rig.start();
        rig.handler->handleHardwareViewChanged(2, 1);
        // The control is hidden after the view change, because a change of view works out its
        // visibility anew and would undo this.
        rig.model().setBIsCpuCurveOptimizerTuningVisible(false);
        ImportHardwareEntry entry = section(
            4000, { record(4002, kPerCore), record(4003, true, 3), record(kPerCore, listOf(16, -20), 5) });
        QCOMPARE(rig.handler->checkImportRecords(entry), 0);
        // The mode and the method must fall with the offsets, since the same records are taken on
        // this machine when the control is visible.
        for (int id : { 4002, 4003, int(kPerCore) }) {
            QVERIFY(!recordOf(entry, id).bSupported);
            QCOMPARE(recordOf(entry, id).strImportNote,
                QStringLiteral("This processor takes no curve optimizer offsets from a profile."));
        }
    }

    // A switch from a file is on or off; anything else is refused with the reason, in every area.
    void switchesAreOnOrOff_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<TuningRecord>("probe");
        QTest::addColumn<QString>("reason");
        const QString notAChoice
            = QStringLiteral("The value %1 is not one of the choices this processor offers.");
        // A plain conversion to bool would turn 2, 7 or -1 into on. These rows make sure that such
        // numbers are refused and named in the reason.
        QTest::newRow("the optimizer's method") << 4000 << record(4003, 2) << notAChoice.arg(2);
        QTest::newRow("the shaper's switch") << 4100 << record(4108, QStringLiteral("on"))
                                             << QStringLiteral("The value \"on\" is not a number.");
        QTest::newRow("the graphics mode") << 6000 << record(6002, 7) << notAChoice.arg(7);
        QTest::newRow("the graphics optimizer") << 6000 << record(6007, -1) << notAChoice.arg(-1);
        QTest::newRow("Core Sync") << 5000 << record(5002, 3) << notAChoice.arg(3);
        QTest::newRow("SMT") << 7000 << record(7002, 5) << notAChoice.arg(5);
        // The one valid row: a true with its own type passes, and its empty reason also demands
        // that no note is left on the record.
        QTest::newRow("on, as a switch") << 7000 << record(7002, true, 3) << QString();
    }
    void switchesAreOnOrOff()
    {
        QFETCH(int, section);
        QFETCH(TuningRecord, probe);
        QFETCH(QString, reason);
        CurveRig rig;
        rig.start();
        rig.startNeighbours();
        rig.handler->handleHardwareViewChanged(2, 1);
        const QMap<int, ModelBaseHandler*> handlers { { 4000, rig.handler.get() },
            { 4100, rig.curveShaper.get() }, { 5000, rig.cores.get() }, { 6000, rig.gfx.get() },
            { 7000, rig.additional.get() } };
        QList<TuningRecord> records { probe };
        // The method cannot be judged alone, as it needs a mode and offsets for it. The section is
        // otherwise complete, with one all-cores offset of -10, so a refusal can only come from
        // the probed switch.
        if (section == 4000)
            records = { record(4002, kAllCores), probe, record(kAllCores, QVariantList { -10 }, 5) };
        ImportHardwareEntry entry = ::section(section, records);
        QCOMPARE(handlers.value(section)->checkImportRecords(entry), 0);
        const TuningRecord& verdict = recordOf(entry, probe.iConfigID);
        // The note is compared in the accepted case too, so a value that was taken but adjusted
        // would fail here.
        QCOMPARE(verdict.strImportNote, reason);
        QCOMPARE(verdict.bSupported, reason.isEmpty());
    }

    // Every refused record of the cores' section says why, on the machines that lack what it sets.
    void theCoresSayWhy_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<TuningRecord>("probe");
        QTest::addColumn<QString>("reason");
        // Each row pairs a setting with a machine that does not have it. The value itself would be
        // no reason to refuse, so the expected text speaks of the processor and not of the value.
        QTest::newRow("Active CCD Mode on two CCDs")
            << "default.json" << record(5005, 4) << QStringLiteral("This processor has no Active CCD Mode.");
        QTest::newRow("a combination on two CCDs")
            << "default.json" << record(5006, 0) << QStringLiteral("This processor has no Active CCD Mode.");
        QTest::newRow("Core Sync on one CCD")
            << "ddr4-older.json" << record(5002, true, 3)
            << QStringLiteral("With one CCD this processor has no Core Sync.");
        // The list has the right length for the four CCDs, so the reason has to be the missing
        // ability and not the number of entries.
        QTest::newRow("CCD parking on four CCDs")
            << "four-ccd.json" << record(5004, listOf(4, true), 7)
            << QStringLiteral("This processor cannot switch single CCDs off.");
        // An ID that the handler does not know is also refused with a reason, rather than being
        // dropped or left without a note.
        QTest::newRow("a setting the cores lack")
            << "one-ccd.json" << record(5099, 1) << QStringLiteral("The cores have no such setting.");
    }
    void theCoresSayWhy()
    {
        QFETCH(QString, machine);
        QFETCH(TuningRecord, probe);
        QFETCH(QString, reason);
        CurveRig rig(machine.toStdString());
        rig.start();
        rig.startNeighbours();
        ImportHardwareEntry entry = section(5000, { probe });
        QCOMPARE(rig.cores->checkImportRecords(entry), 0);
        // The section holds a single record, so the first one is the probe.
        QVERIFY(!entry.listGroups.first().listRecords.first().bSupported);
        QCOMPARE(entry.listGroups.first().listRecords.first().strImportNote, reason);
    }
};

// Unlike the model's test, this one runs full handlers, and the macro picks the application object
// to suit the Qt modules the test is built with.
QTEST_MAIN(CurveMovedProfilesTest)
#include "test_curve_moved_profiles.moc"
