// The data-fabric P-state table: how a P-state record becomes a row's texts, and how rows and cells appear.
#include "MemDFPStateModel.h"
#include "MemoryTestSupport.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {

// The braces fill DfPStateEntry by position, so the parameters must keep the order of the struct's
// fields.
DfPStateEntry entry(float residency, float fabric, float uClock, float memory, float soc)
{
    return DfPStateEntry { residency, fabric, uClock, memory, soc };
}

// Reads the cells in list order and writes a place without a cell as "<null>", so a gap shows up
// in a comparison. The row itself must not be null.
QStringList texts(const MemDFPStateRow* row)
{
    QStringList out;
    for (const DFPStateCompDetails* cell : row->getListDFPStateCompDetails())
        out << (cell ? cell->getStrVal() : QStringLiteral("<null>"));
    return out;
}

// The rich text expected in a value cell: the number, one space, then the unit in a grey font tag.
// A change to the markup in the table has to be repeated here.
QString grey(const QString& number, const char* unit)
{
    return number + QStringLiteral(" <font color=\"#C0C0C0\">") + QLatin1String(unit)
        + QStringLiteral("</font>");
}

} // namespace

// QTest keeps column values by meta-type, so the record must be declared before the first
// addColumn that names it, and at global scope.
Q_DECLARE_METATYPE(DfPStateEntry)

class TestDfPStateTable : public QObject {
    Q_OBJECT

private slots:
    // The expected texts use a decimal point, so the language of the machine running the tests
    // must not matter.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void aRecordAsTheTextsOfItsRow_data()
    {
        // The bar takes the rounded residency and not the raw one: 12.5 gives the text "13" and a
        // bar of 13.0. The voltage drops trailing zeros, so 1.0999 becomes "1.1".
        QTest::addColumn<DfPStateEntry>("record");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<double>("bar");
        QTest::newRow("MHz") << entry(12.5f, 2000, 1500, 3000, 1.0999f) << 0
                             << QStringList { "P0", "13", grey("2000", "MHz"), grey("1500", "MHz"),
                                    grey("3000", "MHz"), grey("1.1", "V") }
                             << 13.0;
        // A fabric clock of 1600 MHz is shown as 3200 MT/s, while residency and SoC voltage are
        // the same in both units.
        QTest::newRow("MT/s doubles the clocks only")
            << entry(40.4f, 1600, 1500, 1600, 0.95f) << 1
            << QStringList { "P0", "40", grey("3200", "MT/s"), grey("3000", "MT/s"), grey("3200", "MT/s"),
                   grey("0.95", "V") }
            << 40.0;
        // 1599.6 rounds to 1600, 2999.5 to 3000 and 1.2344 V to 1.234. A U clock of 0 is still
        // printed, as "0 MHz".
        QTest::newRow("rounded clocks and millivolts")
            << entry(0.4f, 1599.6f, 0, 2999.5f, 1.2344f) << 0
            << QStringList { "P0", "0", grey("1600", "MHz"), grey("0", "MHz"), grey("3000", "MHz"),
                   grey("1.234", "V") }
            << 0.0;
    }
    void aRecordAsTheTextsOfItsRow()
    {
        QFETCH(DfPStateEntry, record);
        QFETCH(int, unit);
        QFETCH(QStringList, cells);
        QFETCH(double, bar);
        tmtest::FakeSettings settings;
        settings.clockUnitType = unit;
        tmtest::FakeMemoryOwner owner;
        owner.settings = &settings;
        MemDFPStateModel table(&owner, nullptr);
        // Writing row 1 of an empty table grows the list to two, with place 0 kept for the header.
        // The label counts from the first state, so row 1 reads "P0".
        table.updateRow(record, 1);
        QCOMPARE(table.getListAllDFPStateComp().size(), 2);
        const MemDFPStateRow* row = table.getListAllDFPStateComp().at(1);
        QCOMPARE(texts(row), cells);
        QCOMPARE(row->getListDFPStateCompDetails().at(1)->getDProgressPercentage(), bar);
        QList<int> types;
        for (const DFPStateCompDetails* cell : row->getListDFPStateCompDetails())
            types << cell->getICellType();
        // Type 0 is the label, type 1 the residency with its bar, type 2 a number with a unit.
        QCOMPARE(types, QList<int>({ 0, 1, 2, 2, 2, 2 }));
    }

    void withoutSettingsClocksAreInMhz()
    {
        // Without an owner there are no settings to ask for a unit, and the table falls back to
        // MHz.
        MemDFPStateModel table(nullptr, nullptr);
        table.updateRow(entry(1, 1600, 1600, 1600, 1), 1);
        QCOMPARE(texts(table.getListAllDFPStateComp().at(1)).at(2), grey("1600", "MHz"));
    }

    void aStateWithoutFabricClockLeavesAGapThatALaterReadFills()
    {
        MemDFPStateModel table(nullptr, nullptr);
        MemDFPStateRow header;
        DFPStateCompDetails label;
        label.setStrVal(QStringLiteral("DF PState"));
        header.setCell(label, 0);
        table.setRow(header, 0);

        QSignalSpy rows(&table, &MemDFPStateModel::listAllDFPStateCompChanged);
        table.updateRow(entry(50, 2000, 1500, 3000, 1.1f), 1);
        // A record of zeros creates no row and sends no signal. The list reaches four places only
        // when row 3 is written, which leaves place 2 null.
        table.updateRow(entry(0, 0, 0, 0, 0), 2);
        table.updateRow(entry(50, 1600, 1500, 3000, 1.05f), 3);
        const QList<MemDFPStateRow*> list = table.getListAllDFPStateComp();
        QCOMPARE(list.size(), 4);
        QVERIFY(list.at(2) == nullptr);
        QCOMPARE(texts(list.at(3)).first(), QStringLiteral("P2"));
        // Every new row reaches a page that already read the list.
        QCOMPARE(rows.count(), 2);

        // The same states again change texts in place: no new rows, no list signal.
        QSignalSpy cellText(
            list.at(1)->getListDFPStateCompDetails().at(2), &DFPStateCompDetails::strValChanged);
        // Equal values leave the cell silent. Only the next call, which takes the fabric clock
        // from 2000 to 1800, changes the text, hence one signal from two updates.
        table.updateRow(entry(50, 2000, 1500, 3000, 1.1f), 1);
        table.updateRow(entry(50, 1800, 1500, 3000, 1.1f), 1);
        QCOMPARE(cellText.count(), 1);
        QCOMPARE(rows.count(), 2);

        // The skipped state becomes valid: its place is filled.
        table.updateRow(entry(10, 1200, 1500, 3000, 1.0f), 2);
        QVERIFY(table.getListAllDFPStateComp().at(2) != nullptr);
        QCOMPARE(texts(table.getListAllDFPStateComp().at(2)).first(), QStringLiteral("P1"));
        QCOMPARE(rows.count(), 3);
        QCOMPARE(texts(table.getListAllDFPStateComp().at(0)), QStringList({ "DF PState" }));
    }

    void cellsAndRowsGrowWithEmptyPlaces()
    {
        MemDFPStateRow row;
        DFPStateCompDetails cell;
        cell.setStrVal(QStringLiteral("x"));
        cell.setICellType(2);
        // Setting place 2 of an empty row creates one cell and leaves places 0 and 1 null.
        row.setCell(cell, 2);
        QCOMPARE(texts(&row), QStringList({ "<null>", "<null>", "x" }));
        QCOMPARE(row.getListDFPStateCompDetails().at(2)->getICellType(), 2);

        // An existing cell takes the values without a signal; an empty place gets a cell of its own.
        DFPStateCompDetails* kept = row.getListDFPStateCompDetails().at(2);
        // setCell takes over values silently, unlike updateRow, which announces a changed text. A
        // page bound to the cell would not notice a value set this way.
        QSignalSpy keptText(kept, &DFPStateCompDetails::strValChanged);
        cell.setStrVal(QStringLiteral("y"));
        row.setCell(cell, 2);
        row.setCell(cell, 0);
        QCOMPARE(row.getListDFPStateCompDetails().at(2), kept);
        QCOMPARE(keptText.count(), 0);
        QCOMPARE(texts(&row), QStringList({ "y", "<null>", "y" }));

        // A copy shares the cells.
        const MemDFPStateRow copy(row);
        // The lists hold pointers, so equality means the same cell objects and not just equal
        // texts.
        QCOMPARE(copy.getListDFPStateCompDetails(), row.getListDFPStateCompDetails());
    }

    void theDashboardStateIsSavedOnAChangeOnly()
    {
        tmtest::FakeMemoryOwner owner;
        MemDFPStateModel table(&owner, nullptr);
        table.setConfigID(8002);
        QCOMPARE(table.getStrDFPStateTitle(), QStringLiteral("DF PState"));
        // The state starts as false, so the first call changes nothing and the third repeats the
        // second. Of three calls only one is saved.
        table.setBIsDFPStateDashboardExpanded(false);
        table.setBIsDFPStateDashboardExpanded(true);
        table.setBIsDFPStateDashboardExpanded(true);
        QCOMPARE(owner.saved, (QList<QPair<int, bool>> { { 1021, true } }));

        const MemDFPStateModel copy(table);
        QVERIFY(copy.getBIsDFPStateDashboardExpanded());
        QCOMPARE(copy.getStrDFPStateTitle(), table.getStrDFPStateTitle());
        // The config ID is not taken over by a copy, although the title and the expanded state
        // are.
        QCOMPARE(copy.getIConfigID(), 0);
    }
};

// The table needs no window, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(TestDfPStateTable)
#include "test_dfpstate_table.moc"
