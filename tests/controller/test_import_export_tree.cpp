// The selection tree of the import and export pop-up: the rows a profile's records give, the ticks and the
// pruning of the profile to what is ticked.

#include "FakeHandler.h"
#include "FakeSettings.h"
#include "HardwareData.h"
#include "ImportExportHandler.h"
#include "SDKAccessor.h"
#include "SimulatedHardware.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

using tmtest::makeRecord;

namespace {
// Sections with the same title end up in one tree node, so the choice between these two names
// decides how many nodes a test gets.
const QString kCpu = QStringLiteral("CPU - Simulated Processor");
const QString kRam = QStringLiteral("RAM - 32 GB DDR5");

// Puts all records into a single group, so listGroups[0] exists even for an empty list. Neither
// the section nor its records are marked supported here; a test that needs this sets the flags
// itself, on the records before the call or on the result.
HandlerConfiguration section(qint32 configId, const QString& title, const QList<TuningRecord>& records)
{
    HandlerConfiguration out;
    out.iConfigID = configId;
    out.listGroups.append(TuningRecordGroup { title, 0, records });
    return out;
}

// Builds a list value whose entries reveal their index. The defaults give 0, -5, -10 and so on, so
// entry 3 is -15; with start 0 and step 1 each entry equals its index. A count of 0 gives an empty
// list.
QVariantList numbers(int count, int start = 0, int step = -5)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << start + i * step;
    return list;
}

// The handler on the simulated PC's accessor, with the clock unit of the settings.
struct TreeRig {
    // The order of these members matters: sdk takes an address from hw, and handler takes the
    // addresses of sdk and settings. Members are built from top to bottom and destroyed in
    // reverse, so the handler goes before the objects it points to.
    tmtest::SimulatedHardware hw;
    SDKAccessor sdk { &hw.sdk() };
    tmtest::FakeSettings settings;
    ImportExportHandler handler { &sdk, &settings };

    // Runs after all members exist, so the accessor and the handler are created before the
    // simulated hardware is initialised.
    TreeRig() { hw.initialise(); }
    // The tests run no event loop, so objects released with deleteLater would linger. The body of
    // a destructor runs before the members are destroyed, so the deletions happen while the
    // handler and its model still exist.
    ~TreeRig() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QList<QmlHardwareData*> nodes() const { return handler.model()->getImportExportHardwareModel(); }
    bool buttonEnabled() const { return handler.model()->getBIsPopUpPrimaryButtonEnabled(); }
    // Every row of the tree as "name=value unit".
    QStringList rows() const
    {
        // Rows come out in tree order: node, then group, then row. The blank before the unit is
        // added even when the unit is empty, which is why many expected texts in the tests end in
        // a blank.
        QStringList out;
        for (const QmlHardwareData* node : nodes())
            for (const QmlGroupData* group : node->getListQmlGroupData())
                for (const QmlCompData* row : group->getListQmlCompData())
                    out << row->getStrQmlCompName() + QLatin1Char('=')
                            + row->getValQmlCompDataSelected().toString() + QLatin1Char(' ')
                            + row->getStrQmlCompUnit();
        return out;
    }
};
} // namespace

class TestImportExportTree : public QObject {
    Q_OBJECT

private slots:
    void recordsBecomeReadableRows_data()
    {
        // The row column is an index into TreeRig::rows(), needed because a single list record can
        // give many rows. A scalar record gives one row, so its index is 0.
        QTest::addColumn<TuningRecord>("record");
        QTest::addColumn<int>("clockUnit");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        // Entry 3 of numbers(8) is 3 * -5 = -15. Cores are counted from 0 in the row names, as are
        // the dies in the next case.
        QTest::newRow("per-core offset")
            << makeRecord(4009, 5, numbers(8), 4001) << 1 << 3 << "Core 3 Offset=-15 ";
        QTest::newRow("per-die offset")
            << makeRecord(4008, 5, numbers(2), 4001) << 1 << 1 << "CCD 1 Offset=-5 ";
        // The blank before the equals sign belongs to the row name itself; rows() adds none there.
        QTest::newRow("all-core offset")
            << makeRecord(4007, 5, numbers(1, -20), 4001) << 1 << 0 << "All Cores Offset =-20 ";
        // The grid has five frequencies with three temperatures each, stored frequency by
        // frequency. Index 4 is row 4 / 3 = 1 and column 4 % 3 = 1, so low frequency and medium
        // temperature; index 14 is row 4 and column 2, the last of the 15 cells.
        QTest::newRow("shaper grid, second row") << makeRecord(4102, 6, numbers(15, 0, 1), 4101) << 1 << 4
                                                 << "Low Frequency / Medium Temperature=4 ";
        QTest::newRow("shaper grid, last cell") << makeRecord(4102, 6, numbers(15, 0, 1), 4101) << 1 << 14
                                                << "Maximum Frequency / High Temperature=14 ";
        // Index 15 is one past the 5 by 3 grid. It must still give a row, with a numbered name in
        // place of a frequency and a temperature.
        QTest::newRow("shaper list past the grid")
            << makeRecord(4102, 6, numbers(16, 0, 1), 4101) << 1 << 15 << "Curve Shaper Data 15=15 ";
        // The record holds 3000 in both memory clock cases. Clock unit 1 shows twice that as MT/s,
        // unit 0 shows the number as it is in MHz.
        QTest::newRow("memory clock in MT/s")
            << makeRecord(8014, 1, 3000, 8012) << 1 << 0 << "Memory Clock=6000 MT/s";
        QTest::newRow("memory clock in MHz")
            << makeRecord(8014, 1, 3000, 8012) << 0 << 0 << "Memory Clock=3000 MHz";
        QTest::newRow("shaper mode on") << makeRecord(4108, 3, true, 4101) << 1 << 0 << "Mode=ON ";
        QTest::newRow("shaper mode off") << makeRecord(4108, 3, false, 4101) << 1 << 0 << "Mode=OFF ";
        // A choice is stored as an index. Index 1 has a text and shows as Enabled; index 7 in the
        // next case has none and falls back to the bare number.
        QTest::newRow("choice shown by its text") << makeRecord(5004, 1, 1, 5001) << 1 << 0 << "CCD=Enabled ";
        QTest::newRow("choice index without a text") << makeRecord(5004, 1, 7, 5001) << 1 << 0 << "CCD=7 ";
        QTest::newRow("memory profile slot") << makeRecord(8006, 1, 0, 8005) << 1 << 0 << "Profile=XPRF 1 ";
        QTest::newRow("plain number") << makeRecord(3009, 1, 88, 3001) << 1 << 0 << "PPT=88 W";
    }
    void recordsBecomeReadableRows()
    {
        QFETCH(TuningRecord, record);
        QFETCH(int, clockUnit);
        QFETCH(int, row);
        QFETCH(QString, expected);
        TreeRig rig;
        rig.settings.clockUnitType = clockUnit;
        // The record is not marked supported, yet a list is spread over one row per entry because
        // the last argument is false. When it is true, a list that is not taken gives a single
        // row, as longListsGiveOneRow checks.
        rig.handler.buildImportExportTree({ section(5000, kCpu, { record }) }, {}, false);
        const QStringList rows = rig.rows();
        // A failed check leaves the test here, before at(row) could run past the end, and prints
        // the rows that were built.
        QVERIFY2(row < rows.size(), qPrintable(rows.join(QLatin1Char('|'))));
        QCOMPARE(rows.at(row), expected);
    }

    void viewStatesAndHiddenListsGiveNoRows()
    {
        TreeRig rig;
        // Three ways to give no row are mixed here: 3009 would show a row but for the view state
        // flag, while 1005, 1010 and 8031 are not flagged and must be left out because of what
        // they are.
        TuningRecord viewState = makeRecord(3009, 1, 88, 3001);
        viewState.bViewState = true;
        rig.handler.buildImportExportTree(
            { section(5000, kCpu,
                  { viewState, makeRecord(1005, 3, true, 3001), makeRecord(1010, 5, numbers(2), 3001) }),
                section(8000, kRam, { makeRecord(8031, 6, numbers(2), 8030) }) },
            {}, true);
        // Nothing to show: no node, no empty group, and an import offers nothing.
        QVERIFY(rig.nodes().isEmpty());
        QVERIFY(!rig.buttonEnabled());
    }

    void buildTicksEverythingAndMarksWhatIsUnsupported()
    {
        TreeRig rig;
        // The two records name different parents, 3001 and 5010, as their last argument. The tree
        // makes its groups from these, not from the single record group that section() creates.
        HandlerConfiguration cpu
            = section(5000, kCpu, { makeRecord(3009, 1, 88, 3001), makeRecord(5011, 2, 1.2, 5010) });
        // Support is marked on the section and on its first record alone. That leaves 5011 as an
        // unsupported record in a supported section, while the other two sections are unsupported
        // as a whole.
        cpu.setSupported(true);
        cpu.listGroups[0].listRecords[0].bSupported = true;
        // A second handler's section on the same hardware joins its node.
        HandlerConfiguration optimizer = section(4000, kCpu, { makeRecord(4009, 5, numbers(2), 4001) });
        const HandlerConfiguration memory = section(8000, kRam, { makeRecord(8014, 1, 3000, 8012) });
        HardwareData advancedCpu;
        // The upper-case name must still find its node, so hardware names are matched without
        // regard to case. The view mode on the node is taken from the entry found: view 1 reads as
        // advanced, the untouched default of basicRam as basic.
        advancedCpu.setStrName(kCpu.toUpper());
        advancedCpu.setIHardwareView(1);
        HardwareData basicRam;
        basicRam.setStrName(kRam);

        rig.handler.buildImportExportTree({ cpu, optimizer, memory }, { &advancedCpu, &basicRam }, true);
        const QList<QmlHardwareData*> nodes = rig.nodes();
        QCOMPARE(nodes.size(), 2);
        QVERIFY(rig.buttonEnabled());
        QCOMPARE(nodes.at(0)->getStrQmlHardwareViewMode(), QStringLiteral("Advanced Mode"));
        QCOMPARE(nodes.at(1)->getStrQmlHardwareViewMode(), QStringLiteral("Basic Mode"));
        // Groups 3001 and 5010 come from the first section and 4001 from the second, which shares
        // the CPU title.
        QCOMPARE(nodes.at(0)->getListQmlGroupData().size(), 3);
        for (const QmlHardwareData* node : nodes) {
            QVERIFY(node->getBQmlHardwareDataSelected());
            QVERIFY(!node->getBShowPartialHardwareSelected());
            for (const QmlGroupData* group : node->getListQmlGroupData()) {
                QVERIFY(group->getBQmlGroupDataSelected());
                QVERIFY(group->getBIsQmlGroupSelectionVisible());
            }
        }
        // Ticks and support are separate: everything above was ticked, yet only 3001 counts as
        // supported. The page can therefore show a refused value as selected, and code that
        // applies values must not take a tick for support.
        QVERIFY(nodes.at(0)->findGroup(3001)->getBQmlGroupDataSupported());
        QVERIFY(nodes.at(0)->findGroup(3001)->getListQmlCompData().first()->getBIsQmlCompSupported());
        QVERIFY(!nodes.at(0)->findGroup(5010)->getListQmlCompData().first()->getBIsQmlCompSupported());
        QVERIFY(!nodes.at(0)->findGroup(4001)->getBQmlGroupDataSupported());
        QVERIFY(!nodes.at(1)->findGroup(8012)->getBQmlGroupDataSupported());
    }

    // Whatever a file holds, the tree shows every value that will be taken and at most 200 rows of values
    // that will not, counting the rest on one row; what it counts as not taken is the file's whole count.
    void aFileOfAnySizeGivesATreeOfAFewHundredRows_data()
    {
        QTest::addColumn<QList<HandlerConfiguration>>("sets");
        QTest::addColumn<int>("takenRows");
        QTest::addColumn<int>("refusedRows");
        QTest::addColumn<int>("unlisted"); // the count on the summary row, 0 for none
        QTest::addColumn<int>("refusedValues");
        // These helpers differ in bSupported alone, which is what decides whether a row falls
        // under the limit of 200.
        const auto refused
            = [](qint32 id, const QVariant& value = 1) { return makeRecord(id, 1, value, 8035); };
        const auto taken = [](qint32 id) {
            TuningRecord r = makeRecord(id, 1, 30, 8035);
            r.bSupported = true;
            return r;
        };
        // Takes a copy and returns it marked, so a section can be built and marked inside the
        // braces of a test row.
        const auto supported = [](HandlerConfiguration set) {
            set.setSupported(true);
            return set;
        };
        QList<TuningRecord> unknown;
        for (int i = 0; i < 120000; ++i)
            unknown << refused(100000 + i);
        // Of the 120000 refused values 200 are listed, and 120000 - 200 = 119800 are counted on
        // the summary row.
        QTest::newRow("120000 settings this program does not know")
            << QList<HandlerConfiguration> { supported(section(8000, kRam, unknown)) } << 0 << 200 << 119800
            << 120000;
        QList<HandlerConfiguration> titled;
        // Each title is different, so without the limit every section would add a node of its own,
        // not just a row.
        for (int i = 0; i < 120000; ++i)
            titled << section(9900, QStringLiteral("GPU - %1").arg(i), { refused(6005) });
        QTest::newRow("120000 sections of their own hardware") << titled << 0 << 200 << 119800 << 120000;
        // The taken values come last on purpose. A limit that simply stopped after 200 rows would
        // lose them; here all 50 must show, next to 200 refused rows and a summary of 1000 - 200 =
        // 800.
        QList<TuningRecord> mixed = unknown.mid(0, 1000);
        for (int i = 0; i < 50; ++i)
            mixed << taken(8036 + i);
        QTest::newRow("values taken after a thousand refused")
            << QList<HandlerConfiguration> { supported(section(8000, kRam, mixed)) } << 50 << 200 << 800
            << 1000;
        // The limit counts rows, not list entries: 199 single values and one row for the 100-entry
        // list make 200, so 8040 no longer fits and goes to the summary. The refused count is per
        // record as well: 199 + 1 + 1 = 201.
        QTest::newRow("a refused list takes one row of the room left")
            << QList<HandlerConfiguration> { supported(section(8000, kRam,
                   unknown.mid(0, 199)
                       + QList<TuningRecord> { makeRecord(4009, 5, numbers(100), 4001), refused(8040) })) }
            << 0 << 200 << 1 << 201;
        QTest::newRow("a few refused, all listed")
            << QList<HandlerConfiguration> { supported(section(8000, kRam, { refused(8036), taken(8037) })) }
            << 1 << 1 << 0 << 1;
    }
    void aFileOfAnySizeGivesATreeOfAFewHundredRows()
    {
        QFETCH(QList<HandlerConfiguration>, sets);
        QFETCH(int, takenRows);
        QFETCH(int, refusedRows);
        QFETCH(int, unlisted);
        QFETCH(int, refusedValues);
        TreeRig rig;
        rig.handler.buildImportExportTree(sets, {}, true);
        int shownTaken = 0;
        int shownRefused = 0;
        QList<const QmlCompData*> summaries;
        for (const QmlHardwareData* node : rig.nodes())
            for (const QmlGroupData* group : node->getListQmlGroupData())
                for (const QmlCompData* row : group->getListQmlCompData()) {
                    // The summary row is told apart by its name, and this test must come first:
                    // the row is itself marked unsupported and would otherwise be counted as one
                    // more refused value.
                    if (row->getStrQmlCompName() == QStringLiteral("Further values"))
                        summaries << row;
                    else if (row->getBIsQmlCompSupported())
                        ++shownTaken;
                    else
                        ++shownRefused;
                }
        QCOMPARE(shownTaken, takenRows);
        QCOMPARE(shownRefused, refusedRows);
        QCOMPARE(summaries.size(), unlisted > 0 ? 1 : 0);
        if (unlisted > 0) {
            QCOMPARE(summaries.first()->getValQmlCompDataSelected().toInt(), unlisted);
            QVERIFY(!summaries.first()->getBIsQmlCompSupported());
            QCOMPARE(summaries.first()->getStrQmlCompWarningMessage(),
                QStringLiteral("These values cannot be imported; there are too many to list one by one."));
        }
        // In the worst case each of the 200 listed rows has a node of its own, plus one for the
        // summary.
        QVERIFY(rig.nodes().size() <= 201);
        // Counted from the sections and not from the tree, so the limit on rows does not shorten
        // it.
        QCOMPARE(ImportExportHandler::refusedRecords(sets).size(), refusedValues);
    }

    // The import check's word on a record shows under its row: on the first element of a list, and on a row
    // of its own for a list that is no list at all.
    void theCheckNotesShowUnderTheirRows()
    {
        TreeRig rig;
        TuningRecord ppt = makeRecord(3009, 1, 100000, 3001);
        // A value can be taken and still carry a note, here because it will be adjusted. The
        // warning symbol must therefore follow the note and not the support flag.
        ppt.bSupported = true;
        ppt.strImportNote
            = QStringLiteral("Imported Value : 100000 will be adjusted to Maximum Allowed limit : 230");
        TuningRecord offsets = makeRecord(4009, 5, numbers(3), 4001);
        offsets.strImportNote = QStringLiteral("Entry 3: The value \"x\" is not a number.");
        // The record has the same type as the list above it, but its value is plain text. It must
        // give a row to hang the note on, although there are no entries to spread.
        TuningRecord notAList = makeRecord(4008, 5, QStringLiteral("deep"), 4001);
        notAList.strImportNote = QStringLiteral("The value \"deep\" is not a list.");
        rig.handler.buildImportExportTree(
            { section(3000, kCpu, { ppt }), section(4000, kCpu, { offsets, notAList }) }, {}, true);
        QStringList notes;
        // Rows without a symbol add an empty string instead of being skipped, so a surplus row
        // would make the comparison below fail.
        for (const QmlHardwareData* node : rig.nodes())
            for (const QmlGroupData* group : node->getListQmlGroupData())
                for (const QmlCompData* row : group->getListQmlCompData())
                    notes << (row->getBQmlCompDataShowWarningSymbol() ? row->getStrQmlCompWarningMessage()
                                                                      : QString());
        // The refused list shows as one row: none of its entries is taken.
        QCOMPARE(notes, QStringList({ ppt.strImportNote, offsets.strImportNote, notAList.strImportNote }));
    }

    // A list longer than any processor has cores gives one row with its length and the check's word, so a
    // hand-made list of any length leaves the tree small; so does a list the check refused, none of whose
    // entries is taken. One that is taken gives a row per entry.
    void longListsGiveOneRow_data()
    {
        // The number in the expected text is the length of the list, not a sum of its values. The
        // lists that are not taken collapse at any length, even at two entries.
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("200000 offsets") << 200000 << false << QStringList { "Per Core=200000 entries " };
        QTest::newRow("257 offsets") << 257 << false << QStringList { "Per Core=257 entries " };
        QTest::newRow("2 offsets, refused") << 2 << false << QStringList { "Per Core=2 entries " };
        QTest::newRow("2 offsets, taken")
            << 2 << true << QStringList { "Core 0 Offset=0 ", "Core 1 Offset=-5 " };
    }
    void longListsGiveOneRow()
    {
        QFETCH(int, entries);
        QFETCH(bool, taken);
        QFETCH(QStringList, rows);
        TreeRig rig;
        TuningRecord offsets = makeRecord(4009, 5, numbers(entries), 4001);
        offsets.bSupported = taken;
        // A taken list gets no note, so the last check of the test then expects an empty message
        // on its first row.
        offsets.strImportNote = taken
            ? QString()
            : QStringLiteral("The list holds %1 entries; this processor has 16.").arg(entries);
        rig.handler.buildImportExportTree({ section(4000, kCpu, { offsets }) }, {}, true);
        QCOMPARE(rig.rows(), rows);
        // The comparison above ends the test if the rows differ, so the at(0) calls are reached
        // with at least one row in the tree.
        const QmlCompData* first = rig.nodes().at(0)->getListQmlGroupData().at(0)->getListQmlCompData().at(0);
        QCOMPARE(first->getBIsQmlCompSupported(), taken);
        QCOMPARE(first->getStrQmlCompWarningMessage(), offsets.strImportNote);
    }

    void untickingEveryGroupUnticksTheNodeAndTheButton()
    {
        TreeRig rig;
        rig.handler.buildImportExportTree(
            { section(5000, kCpu, { makeRecord(3009, 1, 88, 3001), makeRecord(5011, 2, 1.2, 5010) }) }, {},
            false);
        // Follows a tick from group to node to button. With 3001 off and 5010 on, the node stays
        // selected but partial; with both off it is neither, and the button goes off too. Ticking
        // one group again must bring both back.
        QmlHardwareData* node = rig.nodes().first();
        node->findGroup(3001)->setBQmlGroupDataSelected(false);
        QVERIFY(node->getBQmlHardwareDataSelected());
        QVERIFY(node->getBShowPartialHardwareSelected());
        QVERIFY(rig.buttonEnabled());

        node->findGroup(5010)->setBQmlGroupDataSelected(false);
        QVERIFY(!node->getBQmlHardwareDataSelected());
        QVERIFY(!node->getBShowPartialHardwareSelected());
        QVERIFY(!rig.buttonEnabled());

        node->findGroup(5010)->setBQmlGroupDataSelected(true);
        QVERIFY(node->getBQmlHardwareDataSelected());
        QVERIFY(rig.buttonEnabled());
    }

    void aSecondImportFileReplacesTheTree()
    {
        TreeRig rig;
        rig.handler.buildImportExportTree(
            { section(5000, kCpu, { makeRecord(3009, 1, 88, 3001) }) }, {}, true);
        // A QPointer turns null when its object is destroyed, which lets the test see whether the
        // old node is really freed and not just taken out of the list.
        QPointer<QmlHardwareData> first = rig.nodes().first();
        rig.handler.model()->setStrFileDescription(QStringLiteral("first file"));

        // What the page does when another file is chosen.
        rig.handler.model()->clearImportExportModel();
        QVERIFY(rig.nodes().isEmpty());
        // clearImportExportModel drops the nodes but keeps the description; clearImportExportData,
        // further down, resets both. Swapping the two would lose the text when another file is
        // chosen.
        QCOMPARE(rig.handler.model()->getStrFileDescription(), QStringLiteral("first file"));
        rig.handler.buildImportExportTree(
            { section(8000, kRam, { makeRecord(8014, 1, 3000, 8012) }) }, {}, true);
        QCOMPARE(rig.nodes().size(), 1);
        QCOMPARE(rig.nodes().first()->getStrQmlHardwareDataName(), kRam);
        // Removed nodes are deleted later, not at once. Without an event loop the pending
        // deletions have to be run by hand before the pointer can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());

        // Closing the pop-up empties every field.
        rig.handler.setImportFileError(true);
        QVERIFY(!rig.buttonEnabled());
        rig.handler.model()->clearImportExportData();
        QVERIFY(rig.nodes().isEmpty());
        QVERIFY(!rig.handler.model()->getBIsImportFileError());
        QCOMPARE(rig.handler.model()->getStrFileDescription(), QString());
    }

    void pruningKeepsOnlyWhatIsTicked()
    {
        TreeRig rig;
        TuningRecord viewState = makeRecord(1005, 3, true, 1000);
        viewState.bViewState = true;
        QList<HandlerConfiguration> sets {
            section(5000, kCpu, { makeRecord(3009, 1, 88, 3001), makeRecord(5011, 2, 1.2, 5010), viewState }),
            section(4000, kCpu, { makeRecord(4009, 5, numbers(2), 4001) }),
            section(8000, kRam, { makeRecord(8014, 1, 3000, 8012) }),
        };
        rig.handler.buildImportExportTree(sets, {}, false);
        QmlHardwareData* cpu = rig.nodes().at(0);
        // Group 4001 comes from the section with id 4000 but sits under the CPU node, because both
        // sections carry that title.
        cpu->findGroup(5010)->setBQmlGroupDataSelected(false);
        cpu->findGroup(4001)->setBQmlGroupDataSelected(false);
        // Unticking the node is enough; its groups need not be touched one by one.
        rig.nodes().at(1)->setBQmlHardwareDataSelected(false);

        rig.handler.getSelectedImportExportData(sets);
        // The list is pruned in place. Section 5000 loses 5011 and stays, section 4000 loses its
        // one record and section 8000 its whole node, so both of those vanish instead of remaining
        // empty.
        QCOMPARE(sets.size(), 1);
        QCOMPARE(sets.first().iConfigID, 5000);
        QList<qint32> kept;
        for (const TuningRecord& record : sets.first().listGroups.first().listRecords)
            kept << record.iConfigID;
        // The view state has no row to untick and travels along.
        QCOMPARE(kept, (QList<qint32> { 3009, 1005 }));
    }
};

// Provides a QCoreApplication without a GUI, enough for the event calls above, so the tests need
// no display.
QTEST_GUILESS_MAIN(TestImportExportTree)
#include "test_import_export_tree.moc"
