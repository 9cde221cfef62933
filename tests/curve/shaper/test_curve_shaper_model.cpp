// The curve shaper model on its own: the OC-mode rule, the switch and the table, the tuning-grid queries
// and how rows are set without replacing the cells QML is bound to.
#include "CpuCurveShaperModel.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
// Records the expanded states the model asks to keep.
class Owner : public CurveShaperModelOwner {
public:
    // Each call adds one entry such as "1001=true", so a test can compare both the order of the
    // calls and how many there were.
    void storeExpandedState(const QString& section, bool expanded) override
    {
        // The parentheses keep the sum out of the condition of ?:, which binds more loosely than
        // +.
        stored << section + '=' + (expanded ? "true" : "false");
    }
    QStringList stored;
};

// A source row like the handler's: a label cell and five cells of one type holding `values`.
void fillRow(
    CurveShaperRow& row, int type, const QList<int>& values, const QString& label = QStringLiteral("Low"))
{
    // The label takes column 0, so values.at(i) ends up in column i + 1. Tests that address cells
    // by column rely on this shift.
    CurveShaperCell* head = row.appendCell();
    head->setICellType(CurveShaperCell::HeaderCell);
    head->setStrLabel(label);
    for (int value : values) {
        CurveShaperCell* cell = row.appendCell();
        cell->setICellType(type);
        // Both offsets start from the same number, so a test can change one of them later and see
        // which one the model reads.
        cell->setIOffsetMetrics(value);
        cell->setIOffsetTuning(value);
        cell->setIMin(-20);
        cell->setIMax(20);
    }
}

// Both grids: a header row and three value rows of zeros.
void fillGrids(CpuCurveShaperModel& model)
{
    // Pass 0 fills the metrics grid and pass 1 the tuning grid. The source rows are locals that
    // die after each pass, so the model must not depend on them afterwards.
    for (int grid = 0; grid < 2; ++grid) {
        CurveShaperRow header;
        // The five numeric cells of this row are header cells too, not just the label, so an
        // offset placed in them must not count as tuning.
        fillRow(header, CurveShaperCell::HeaderCell, { 0, 0, 0, 0, 0 }, QStringLiteral("Temperature"));
        grid ? model.setTuningRow(header, 0) : model.setMetricsRow(header, 0);
        for (int i = 1; i <= 3; ++i) {
            CurveShaperRow row;
            fillRow(
                row, grid ? CurveShaperCell::EditableCell : CurveShaperCell::ReadOnlyCell, { 0, 0, 0, 0, 0 });
            grid ? model.setTuningRow(row, i) : model.setMetricsRow(row, i);
        }
    }
}

// Both indexes go through at(), so the grid must be filled first. After fillGrids, rows run from 0
// (the header) to 3 and columns from 0 (the label) to 5.
CurveShaperCell* cell(const QList<CurveShaperRow*>& rows, int row, int column)
{
    return rows.at(row)->listCells().at(column);
}

} // namespace

class TestCurveShaperModel : public QObject {
    Q_OBJECT

    QStringList m_signals;

    // All four signals write into one list, because separate spies would count them but not show
    // their order relative to each other. Call it once per model: a second call would connect
    // again and double every name.
    void listen(CpuCurveShaperModel& model)
    {
        m_signals.clear();
        connect(&model, &CpuCurveShaperModel::bTuningCurveShaperEnabledChanged, this,
            [this] { m_signals << QStringLiteral("switch"); });
        connect(&model, &CpuCurveShaperModel::bCurveShaperTableEnabledChanged, this,
            [this] { m_signals << QStringLiteral("table"); });
        connect(&model, &CpuCurveShaperModel::bShowCurveShaperAdditionalHelpIconChanged, this,
            [this] { m_signals << QStringLiteral("icon"); });
        connect(&model, &CpuCurveShaperModel::strCurveShaperAdditionalHelpToolTipChanged, this,
            [this] { m_signals << QStringLiteral("tooltip"); });
    }

private slots:
    void manualModeTurnsTheSwitchOffAndLeavingItDoesNotTurnItOn()
    {
        CpuCurveShaperModel model;
        listen(model);
        model.setBTuningCurveShaperEnabled(true);
        QVERIFY(model.bCurveShaperTableEnabled());
        QCOMPARE(m_signals, QStringList({ "table", "switch" }));

        m_signals.clear();
        // 3008 is the Manual mode here. Entering it with the switch on changes all four
        // properties, so each of the four signals is expected once.
        model.handleOCModeChange(3008);
        QVERIFY(!model.bTuningCurveShaperEnabled());
        QVERIFY(!model.bCurveShaperTableEnabled());
        QVERIFY(model.bShowCurveShaperAdditionalHelpIcon());
        QCOMPARE(model.strCurveShaperAdditionalHelpToolTip(),
            QString("Curve Shaper is not enabled for Manual Tuning"));
        // The table goes before the switch, so a page reacting to the switch sees a disabled table.
        QCOMPARE(m_signals, QStringList({ "icon", "tooltip", "table", "switch" }));

        // The switch cannot enable the table while Manual blocks it.
        m_signals.clear();
        model.setBTuningCurveShaperEnabled(true);
        QVERIFY(!model.bCurveShaperTableEnabled());
        QCOMPARE(m_signals, QStringList({ "switch" }));

        // The same mode again does nothing, even though the switch changed meanwhile.
        m_signals.clear();
        model.handleOCModeChange(3008);
        QVERIFY(model.bTuningCurveShaperEnabled());
        QVERIFY(m_signals.isEmpty());

        // The switch goes off before Manual is left, so the checks below can tell that leaving the
        // mode does not turn it on by itself.
        model.setBTuningCurveShaperEnabled(false);
        m_signals.clear();
        model.handleOCModeChange(3003);
        QVERIFY(!model.bShowCurveShaperAdditionalHelpIcon());
        QVERIFY(model.strCurveShaperAdditionalHelpToolTip().isEmpty());
        QVERIFY(!model.bTuningCurveShaperEnabled());
        QVERIFY(!model.bCurveShaperTableEnabled());
        // The switch and the table were already off, so only the two help properties change and
        // signal.
        QCOMPARE(m_signals, QStringList({ "icon", "tooltip" }));

        model.setBTuningCurveShaperEnabled(true);
        QVERIFY(model.bCurveShaperTableEnabled());
    }

    void manualWithTheSwitchOffOnlyShowsTheHelp()
    {
        CpuCurveShaperModel model;
        listen(model);
        model.handleOCModeChange(3008);
        // The switch and the table start off, so Manual has nothing to turn off and neither of
        // them signals.
        QCOMPARE(m_signals, QStringList({ "icon", "tooltip" }));
        QVERIFY(!model.bCurveShaperTableEnabled());
    }

    void nonZeroOffsetsCountOnlyEditableCells()
    {
        CpuCurveShaperModel model;
        // A model without rows has nothing to count and answers false.
        QVERIFY(!model.bHasNonZeroOffsets());
        fillGrids(model);
        QVERIFY(!model.bHasNonZeroOffsets());
        cell(model.listMetricsRows(), 2, 3)->setIOffsetMetrics(4);
        cell(model.listMetricsRows(), 2, 3)->setIOffsetTuning(4);
        // These are the two kinds of header cell: one in the header row, and the label cell at the
        // start of a value row.
        cell(model.listTuningRows(), 0, 1)->setIOffsetTuning(4);
        cell(model.listTuningRows(), 1, 0)->setIOffsetTuning(4);
        QVERIFY2(!model.bHasNonZeroOffsets(), "header cells and the metrics grid do not count");

        // The last cell of the last row shows that the search covers the whole grid, and a
        // negative offset shows that it looks for non-zero rather than positive values.
        CurveShaperCell* edited = cell(model.listTuningRows(), 3, 5);
        edited->setIOffsetTuning(-1);
        QVERIFY(model.bHasNonZeroOffsets());
        // The spy starts after the edit, so the one signal it counts comes from the reset.
        QSignalSpy changed(edited, &CurveShaperCell::iOffsetTuningChanged);
        model.resetTuningToZero();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(edited->iOffsetTuning(), 0);
        QVERIFY(!model.bHasNonZeroOffsets());
        QCOMPARE(cell(model.listMetricsRows(), 2, 3)->iOffsetTuning(), 4);
    }

    void settingARowAgainKeepsItsCells()
    {
        CpuCurveShaperModel model;
        fillGrids(model);
        // These lists hold pointers, so comparing them later checks that the same objects are
        // still there, not that their values are equal.
        const QList<CurveShaperRow*> rows = model.listTuningRows();
        const QList<CurveShaperCell*> cells = rows.at(1)->listCells();
        // Column 2 receives the second value, which goes from 0 to 7. Column 3 is set to the 0 it
        // already holds and must stay silent.
        QSignalSpy tuning(cells.at(2), &CurveShaperCell::iOffsetTuningChanged);
        QSignalSpy metrics(cells.at(3), &CurveShaperCell::iOffsetMetricsChanged);
        QSignalSpy listChanged(&model, &CpuCurveShaperModel::listTuningRowsChanged);
        {
            CurveShaperRow source;
            fillRow(source, CurveShaperCell::EditableCell, { 0, 7, 0, 0, 0, 9 }); // one cell more than before
            model.setTuningRow(source, 1);
        }
        QCOMPARE(model.listTuningRows(), rows);
        const QList<CurveShaperCell*> now = rows.at(1)->listCells();
        QCOMPARE(now.mid(0, 6), cells);
        QCOMPARE(now.size(), 7);
        QCOMPARE(now.at(6)->iOffsetTuning(), 9);
        // The extra cell has the model's row as its parent. Had it stayed with the source row, it
        // would have been deleted at the end of the block above.
        QCOMPARE(now.at(6)->parent(), rows.at(1));
        QCOMPARE(cells.at(2)->iOffsetTuning(), 7);
        QCOMPARE(tuning.size(), 1);
        QCOMPARE(metrics.size(), 0);
        // The row objects stay the same, so the list does not announce a change and QML has no
        // reason to rebuild its items.
        QCOMPARE(listChanged.size(), 0);
    }

    void aNewRowTakesOverTheSourceCells()
    {
        CpuCurveShaperModel model;
        // A QPointer turns null when its object is deleted, so the check after the block does not
        // touch a dangling pointer.
        QPointer<CurveShaperCell> taken;
        {
            CurveShaperRow source;
            fillRow(source, CurveShaperCell::ReadOnlyCell, { 1, 2, 3, 4, 5 });
            taken = source.listCells().at(1);
            model.setMetricsRow(source, 2);
        }
        QVERIFY2(taken, "the builder's row does not delete the cells the model took");
        const QList<CurveShaperRow*> rows = model.listMetricsRows();
        // Setting index 2 in an empty grid grows it to three rows. The skipped row 0 is a real row
        // without cells, not a null pointer.
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows.at(0) && rows.at(0)->listCells().isEmpty());
        QCOMPARE(rows.at(2)->listCells().at(1), taken.data());
        QCOMPARE(taken->parent(), rows.at(2));
        QCOMPARE(taken->iOffsetMetrics(), 1);

        // One source row set into both grids: each grid gets cells of its own.
        CurveShaperRow header;
        fillRow(header, CurveShaperCell::HeaderCell, { 0, 0, 0, 0, 0 }, QStringLiteral("Temperature"));
        model.setTuningRow(header, 0);
        CpuCurveShaperModel other;
        // The first model has already been given this row. The second must still get a complete
        // header, which the label check below confirms.
        other.setTuningRow(header, 0);
        QVERIFY(model.listTuningRows().at(0)->listCells().at(0)
            != other.listTuningRows().at(0)->listCells().at(0));
        QCOMPARE(other.listTuningRows().at(0)->listCells().at(0)->strLabel(), QString("Temperature"));
    }

    void cellCopyTakesEveryField()
    {
        CurveShaperCell cell;
        cell.setIOffsetMetrics(-3);
        cell.setIOffsetTuning(4);
        cell.setICellType(CurveShaperCell::EditableCell);
        cell.setStrLabel(QStringLiteral("x"));
        cell.setIMin(-9);
        cell.setIMax(8);
        cell.setIStep(2);
        // The parent is declared before the copy so that it is destroyed after it. In the other
        // order it would try to delete a child that lives on the stack.
        QObject parent;
        const CurveShaperCell copy(cell, &parent);
        QCOMPARE(copy.parent(), &parent);
        QCOMPARE(QList<int>({ copy.iOffsetMetrics(), copy.iOffsetTuning(), copy.iCellType(), copy.iMin(),
                     copy.iMax(), copy.iStep() }),
            QList<int>({ -3, 4, 2, -9, 8, 2 }));
        QCOMPARE(copy.strLabel(), QString("x"));
    }

    void panelStatesAreKeptByTheOwner()
    {
        Owner owner;
        CpuCurveShaperModel model(&owner);
        QVERIFY(model.bIsCurveShaperProfileExpanded());
        model.setBIsCurveShaperDashboardExpanded(true);
        // Setting the same value again stores nothing, which is why the expected list holds
        // "1001=true" just once.
        model.setBIsCurveShaperDashboardExpanded(true);
        model.setBIsCurveShaperTuningExpanded(true);
        model.setBIsCurveShaperTuningExpanded(false);
        // The profile panel really changes here, from expanded to collapsed, yet the owner is not
        // asked to keep it: the expected list has no entry for it.
        model.setBIsCurveShaperProfileExpanded(false);
        QCOMPARE(owner.stored, QStringList({ "1001=true", "1002=true", "1002=false" }));
    }
};

QTEST_GUILESS_MAIN(TestCurveShaperModel)
#include "test_curve_shaper_model.moc"
