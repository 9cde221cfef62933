// The curve shaper handler on simulated PCs: the grids it builds, validation, apply, reset and the
// firmware switch as the hardware sees them, and its records.
#include "ControllerRig.h"
#include "ShaperRig.h"

#include <QTest>

// QTest can only carry types known to the meta-type system in a data column. Declaring the element
// type is enough, because Qt derives the meta type of QList<TuningRecord>, the column used by
// stateImportWritesWhatItCanRead_data, from it.
Q_DECLARE_METATYPE(TuningRecord)

using tmtest::fiveWrites;
using tmtest::machine;
using tmtest::ShaperRig;

namespace {
// Compared as part of a whole description line, so it has to match the handler's exception text
// character for character, punctuation included.
const QString kAllZeroText
    = QStringLiteral("With Curve Shaper turned ON, having all offset values at '0' is not allowed, as it "
                     "functions the same as "
                     "if Curve Shaper was turned OFF. Please set a non-zero value for at least one offset.");

// A grid in one line: per row its cells, each as type:label or type:value (the metrics value for type 1,
// the tuning value for type 2).
QString describe(const QList<CurveShaperRow*>& rows)
{
    // Type numbers are printed in front of the content so that a read-only 0, an editable 0 and a
    // label stay distinct: "1:0", "2:0" and "0:Low". A comparison then checks the kind of each
    // cell along with its value.
    QStringList out;
    for (const CurveShaperRow* row : rows) {
        QStringList cells;
        for (const CurveShaperCell* cell : row->listCells()) {
            QString text = QString::number(cell->iCellType()) + ':';
            if (cell->iCellType() == CurveShaperCell::ReadOnlyCell)
                text += QString::number(cell->iOffsetMetrics());
            else if (cell->iCellType() == CurveShaperCell::EditableCell)
                text += QString::number(cell->iOffsetTuning());
            else
                text += cell->strLabel();
            cells << text;
        }
        out << cells.join(' ');
    }
    // The header row is always the first part, so tests that care only about the offsets cut it
    // off with section(" | ", 1).
    return out.join(" | ");
}

// One line per change row: ID, name, current -> selected, and "!" with the exception or "~" with the alert.
QStringList describe(const CompDataGroup& group)
{
    QStringList out;
    for (const CompData& row : group.listCompData) {
        QString text = QString::number(row.iConfigID) + ' ' + row.strCompConfigName;
        // A refused row shows its reason in place of the values, so a test that expects a refusal
        // says nothing about what valCurrent and valSelected hold.
        if (row.bException)
            text += " ! " + row.strExceptionString;
        else
            text += ' ' + row.valCurrent.toString() + " -> " + row.valSelected.toString();
        if (row.bShowAlertSymbol)
            text += " ~";
        out << text;
    }
    return out;
}

// Hands back only the group and drops the return status. Tests that need to see the -1 for
// "nothing to offer" call validateTuningChanges themselves.
CompDataGroup validate(ShaperRig& rig)
{
    CompDataGroup group;
    rig.handler->validateTuningChanges(group);
    return group;
}

// Validates and applies what validation offers, with the processor selected; what the apply left over.
QList<CompDataGroup> validateAndApply(ShaperRig& rig, bool cpuSelected = true)
{
    // The foreign group 5000 stands first, so the handler has to find its own group by ID and
    // leave the other alone. Callers read the outcome from the size: 1 means the curve shaper
    // group was applied and taken out, 2 means it stayed in the list.
    QList<CompDataGroup> selection { CompDataGroup { QStringLiteral("other"), 5000, { CompData {} } } };
    selection << validate(rig);
    rig.handler->applyTuning(selection, false, cpuSelected, false);
    return selection;
}

// Band first, as in every CurveShaperTable here: five frequency bands, each with its Low, Medium
// and High temperature offset. The grids show the same numbers the other way round, with
// temperatures as rows.
const CurveShaperTable kZeroTable(5, QList<int> { 0, 0, 0 });

// Builds a section that importStateRecords accepts: section ID 4100 and a group titled with this
// very processor's name. stateImportRefusesForeignSections starts from it and spoils one of these
// conditions at a time.
HandlerConfiguration stateSection(ShaperRig& rig, const QList<TuningRecord>& records)
{
    HandlerConfiguration in;
    in.iConfigID = 4100;
    in.listGroups = { TuningRecordGroup { "CPU - " + rig.context.processorName, 4101, records } };
    return in;
}

// Value kind 4 is what exportStateRecords gives its band records, so hand-made records look like
// exported ones. The text holds one band as "low,medium,high".
TuningRecord textRecord(int id, const QString& text)
{
    TuningRecord r;
    r.iConfigID = id;
    r.iValueKind = 4;
    r.value = text;
    return r;
}
} // namespace

// The class has no data members and no init or cleanup slots; every test builds the rig it needs.
// A slot ending in _data supplies the rows for the test of the same name, which Qt Test then runs
// once per row.
class TestCurveShaperHandler : public QObject {
    Q_OBJECT

private slots:
    // ---- registration

    void registersBothGridsOnTheDefaultMachine()
    {
        ShaperRig rig;
        CpuCurveShaperModelHandler& handler = rig.start();
        QCOMPARE(rig.status, 0);
        const CpuCurveShaperModel& model = rig.model();
        const QString header = "3:Temperature 0:Minimum 0:Low 0:Medium 0:High 0:Maximum";
        QCOMPARE(describe(model.listMetricsRows()),
            header
                + " | 0:Low 1:0 1:0 1:0 1:0 1:0 | 0:Medium 1:0 1:0 1:0 1:0 1:0 | 0:High 1:0 1:0 1:0 1:0 1:0");
        QCOMPARE(describe(model.listTuningRows()),
            header
                + " | 0:Low 2:0 2:0 2:0 2:0 2:0 | 0:Medium 2:0 2:0 2:0 2:0 2:0 | 0:High 2:0 2:0 2:0 2:0 2:0");
        // Both loops start at 1 because row 0 is the header and column 0 holds the temperature
        // labels. The same numbering applies to metricsCell and tuningCell in all tests: row 1 to
        // 3 is the temperature, column 1 to 5 the band.
        for (int row = 1; row <= 3; ++row) {
            for (int column = 1; column <= 5; ++column) {
                for (const CurveShaperCell* cell :
                    { rig.metricsCell(row, column), rig.tuningCell(row, column) }) {
                    QCOMPARE(cell->iMin(), -20);
                    QCOMPARE(cell->iMax(), 20);
                    QCOMPARE(cell->iStep(), 1);
                }
            }
        }
        QCOMPARE(model.strCurveShaperTitle(), QString("Curve Shaper"));
        QCOMPARE(model.strCurveShaperModeName(), QString("Mode"));
        QCOMPARE(model.iCurveShaperDataConfigID(), 4102);
        QCOMPARE(model.iCurveShaperModeConfigID(), 4108);
        QVERIFY(model.bCurveShaperVisible());
        QVERIFY(model.bCurveShaperTuningVisible());
        // A table of zeros is what OFF means to the hardware, so a machine with no offsets has to
        // come up with the switch off in both panels.
        QVERIFY(!model.bCurrentCurveShaperEnabled());
        QVERIFY(!model.bTuningCurveShaperEnabled());
        QVERIFY(!model.bCurveShaperTableEnabled());
        QCOMPARE(model.strMetricsCurveShaperMode(), QString("OFF"));
        QCOMPARE(handler.getHandlerName(), QString("CurveShaperModel"));
        QVERIFY(handler.isHardwareSupported(3));
        QCOMPARE(handler.refreshValues(), -1);
        // Registration may only read. A write here would alter the processor just by starting the
        // program.
        QVERIFY(rig.writes().isEmpty());

        // Without stored states both panels start expanded, and that is written back.
        QVERIFY(model.bIsCurveShaperDashboardExpanded());
        QVERIFY(model.bIsCurveShaperTuningExpanded());
        QVERIFY(model.bIsCurveShaperProfileExpanded());
        // The first key names the panel, 1001 for the dashboard and 1002 for tuning. The second,
        // 1012, is also the ID under which a profile records its panel state.
        QCOMPARE(rig.preferences->getValue("1001", "1012"), QVariant(true));
        QCOMPARE(rig.preferences->getValue("1002", "1012"), QVariant(true));
    }

    void storedPanelStatesAreReadBack()
    {
        ShaperRig rig;
        rig.start();
        rig.model().setBIsCurveShaperDashboardExpanded(false);
        rig.model().setBIsCurveShaperProfileExpanded(false);
        // Starting again on the same rig keeps its preferences, so what was set on the first model
        // has to come back through them. The tuning panel was never touched and stays expanded.
        rig.start();
        QVERIFY(!rig.model().bIsCurveShaperDashboardExpanded());
        QVERIFY(rig.model().bIsCurveShaperTuningExpanded());
        QVERIFY2(
            rig.model().bIsCurveShaperProfileExpanded(), "the profile panel's state lives in profiles only");
    }

    void startsFromTheTableInForce()
    {
        ShaperRig rig;
        // The table is given band by band, while the grid reads temperature by temperature. Band 0
        // { -5, 0, 3 } therefore becomes column 1: -5 in the Low row, 0 in Medium, 3 in High. The
        // last value of band 4, -20, ends up in row 3, column 5.
        rig.tableInForce({ { -5, 0, 3 }, { 0, 0, 0 }, { 0, 7, 0 }, { 0, 0, 0 }, { 1, 2, -20 } });
        rig.start();
        QCOMPARE(describe(rig.model().listTuningRows()).section(" | ", 1),
            QString(
                "0:Low 2:-5 2:0 2:0 2:0 2:1 | 0:Medium 2:0 2:0 2:7 2:0 2:2 | 0:High 2:3 2:0 2:0 2:0 2:-20"));
        QCOMPARE(rig.metricsCell(3, 5)->iOffsetMetrics(), -20);
        // Nothing sets a switch in this test. ON is derived from the table alone, which has
        // offsets other than zero.
        QVERIFY(rig.model().bCurrentCurveShaperEnabled());
        QVERIFY(rig.model().bTuningCurveShaperEnabled());
        QVERIFY(rig.model().bCurveShaperTableEnabled());
        QCOMPARE(rig.model().strMetricsCurveShaperMode(), QString("ON"));
    }

    void whatTheHardwareDescribes_data()
    {
        QTest::addColumn<std::string>("profile");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("metrics");
        QTest::addColumn<bool>("tuning");
        QTest::addColumn<int>("metricsRows");
        QTest::addColumn<int>("tuningRows");
        QTest::addColumn<int>("maximum");

        // Overrides only the named fields of the curve shaper's description and keeps the rest of
        // the default machine. That is why { "isTunable", false } alone still leaves the metrics
        // grid visible.
        const auto details = [](const nlohmann::json& fields) {
            return machine({ { "processor", { { "componentDetails", { { "111", fields } } } } } });
        };
        QTest::newRow("not supported") << details({ { "isSupported", false }, { "isTunable", false } }) << 0
                                       << false << false << 0 << 0 << 20;
        QTest::newRow("shown, not tunable")
            << details({ { "isTunable", false } }) << 0 << true << false << 4 << 0 << 20;
        // A step of 0 would leave a control unable to move, and the test expects every row with a
        // grid to end up with a step of 1. The minimum and maximum come from the description as
        // they are, here a maximum of 15.
        QTest::newRow("own limits") << details({ { "minimum", -10 }, { "maximum", 15 }, { "step", 0 } }) << 0
                                    << true << true << 4 << 4 << 15;
        // The failing status 7 has to come out unchanged both from the registration and from
        // getHandlerStatus. The maximum in this row, as in "not supported", is not compared, since
        // there are no cells to ask.
        QTest::newRow("description fails")
            << details({ { "status", 7 } }) << 7 << false << false << 0 << 0 << 20;
    }
    void whatTheHardwareDescribes()
    {
        QFETCH(std::string, profile);
        QFETCH(int, status);
        QFETCH(bool, metrics);
        QFETCH(bool, tuning);
        QFETCH(int, metricsRows);
        QFETCH(int, tuningRows);
        QFETCH(int, maximum);

        ShaperRig rig(profile);
        CpuCurveShaperModelHandler& handler = rig.start();
        QCOMPARE(rig.status, status);
        QCOMPARE(handler.getHandlerStatus(), status);
        QCOMPARE(rig.model().bCurveShaperVisible(), metrics);
        QCOMPARE(rig.model().bCurveShaperTuningVisible(), tuning);
        // For the tuning side, support means a visible tuning grid. A machine that shows its
        // offsets but doesn't let them be tuned answers false here while its metrics grid still
        // has four rows.
        QCOMPARE(handler.isHardwareSupported(2), tuning);
        QCOMPARE(rig.model().listMetricsRows().size(), metricsRows);
        QCOMPARE(rig.model().listTuningRows().size(), tuningRows);
        // Four rows are the header and three temperatures. Without rows the cell lookups below
        // would have nothing to return, hence the guard.
        if (metricsRows > 0) {
            QCOMPARE(rig.model().listMetricsRows().first()->listCells().first()->strLabel(),
                QString("Temperature"));
            QCOMPARE(rig.metricsCell(1, 1)->iMax(), maximum);
            QCOMPARE(rig.metricsCell(1, 1)->iStep(), 1);
        }
        if (!metrics) {
            // Nothing to reset, re-apply or record.
            CompDataGroup group;
            QCOMPARE(handler.readStockValues(2, group), -1);
            HandlerConfiguration out;
            QCOMPARE(handler.exportStateRecords(out, true), -1);
            HandlerConfiguration in { 4100, {}, { TuningRecordGroup { "x", 4101, { TuningRecord {} } } } };
            // The check itself succeeds with 0, because the section ID is the handler's own. The
            // verdict is on the section, which is marked as not supported.
            QCOMPARE(handler.checkImportRecords(in), 0);
            QVERIFY(!in.isSupported());
            QVERIFY(rig.writes().isEmpty());
        }
    }

    void rowBuildersFillMissingValuesWithZeros_data()
    {
        QTest::addColumn<CurveShaperTable>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("values");

        // A data row takes the value at its own index from each band. Row 2 of these four bands
        // gives 3, 6, 9 and 1, and the absent fifth band counts as 0. In the next case the second
        // band has no value at index 2, so only that place becomes 0.
        QTest::newRow("four bands") << CurveShaperTable { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 }, { 1, 1, 1 } }
                                    << 2 << QList<int> { 3, 6, 9, 1, 0 };
        QTest::newRow("two values in a band") << CurveShaperTable { { 1, 2, 3 }, { 4, 5 }, { 7, 8, 9 },
            { 1, 1, 1 }, { 2, 2, 2 } } << 2 << QList<int> { 3, 0, 9, 1, 2 };
        QTest::newRow("empty") << CurveShaperTable {} << 0 << QList<int> { 0, 0, 0, 0, 0 };
    }
    void rowBuildersFillMissingValuesWithZeros()
    {
        QFETCH(CurveShaperTable, table);
        QFETCH(int, row);
        QFETCH(QList<int>, values);
        QCOMPARE(CpuCurveShaperModelHandler::dataRowValues(table, row), values);

        ShaperRig rig;
        rig.start();
        CurveShaperRow built;
        // Only the first two values are passed on, so the builder must pad the row to five cells
        // itself. For the "four bands" case this gives "0:High 2:3 2:6 2:0 2:0 2:0".
        rig.handler->buildDataRow(row, values.mid(0, 2), CurveShaperCell::EditableCell, built);
        QCOMPARE(describe({ &built }),
            QString("0:%1 2:%2 2:%3 2:0 2:0 2:0")
                .arg(QStringList { "Low", "Medium", "High" }.at(row))
                .arg(values.at(0))
                .arg(values.at(1)));
    }

    // ---- validation

    void changeRowsComeBandByBandThenRowByRow()
    {
        ShaperRig rig;
        rig.start();
        rig.model().setBTuningCurveShaperEnabled(true);
        // The cells are edited in the reverse of the expected order, so the order of the rows has
        // to come from the handler's walk over the bands and not from the order of the edits.
        rig.tuningCell(2, 1)->setIOffsetTuning(-3);
        rig.tuningCell(1, 2)->setIOffsetTuning(4);
        rig.tuningCell(1, 1)->setIOffsetTuning(5);
        const CompDataGroup group = validate(rig);
        QCOMPARE(group.iHandlerConfigID, 4100);
        QCOMPARE(group.strHardwareName, "CPU - " + rig.context.processorName);
        // The switch leads, and only it carries the alert. Offset rows use the ID 4103 plus the
        // band index, so both edits in column 1 share 4103 and are told apart by their names,
        // while column 2 reports 4104.
        QCOMPARE(describe(group),
            QStringList({ "4108 Curve Shaper OFF -> ON ~", "4103 Minimum Frequency / Low Temperature 0 -> 5",
                "4103 Minimum Frequency / Medium Temperature 0 -> -3",
                "4104 Low Frequency / Low Temperature 0 -> 4" }));
        for (const CompData& row : group.listCompData) {
            QCOMPARE(row.iGroupConfigID, 4101);
            QVERIFY(row.bApplyReq);
        }
        QCOMPARE(group.listCompData.at(0).varValues, QVariant(true));
        QCOMPARE(group.listCompData.at(1).valSelected, QVariant(5));
        QVERIFY(group.listCompData.at(1).strCompCurrentUnit.isEmpty());
    }

    void onWithEveryOffsetAtZeroIsRefused_data()
    {
        QTest::addColumn<bool>("onInForce");
        QTest::newRow("just switched on") << false;
        QTest::newRow("already on") << true;
    }
    void onWithEveryOffsetAtZeroIsRefused()
    {
        QFETCH(bool, onInForce);
        ShaperRig rig;
        if (onInForce)
            rig.tableInForce({ { 0, 0, 0 }, { 0, 9, 0 } });
        rig.start();
        rig.model().setBTuningCurveShaperEnabled(true);
        // Sets the offsets to zero after the switch went on, and the switch stays on. In the
        // "already on" case the 9 in force now differs from a tuning value of 0, but the refusal
        // has to stand alone, without a row for that offset.
        rig.model().resetTuningToZero();
        QCOMPARE(describe(validate(rig)), QStringList { "4108 Curve Shaper ! " + kAllZeroText });
    }

    void theOnTheFlyAlertFollowsWriteCsToBios_data()
    {
        QTest::addColumn<bool>("writeCsToBios");
        QTest::addColumn<QString>("row");
        QTest::newRow("off") << false << "4108 Curve Shaper ON -> OFF ~";
        QTest::newRow("on") << true << "4108 Curve Shaper ON -> OFF";
    }
    void theOnTheFlyAlertFollowsWriteCsToBios()
    {
        QFETCH(bool, writeCsToBios);
        QFETCH(QString, row);
        ShaperRig rig;
        rig.tableInForce({ { 2, 0, 0 } });
        rig.start();
        // Changed after the start on purpose: the handler has to look at the setting when it
        // validates and not keep the value it saw at registration.
        rig.settings.writeCsToBios = writeCsToBios;
        rig.model().setBTuningCurveShaperEnabled(false);
        const CompDataGroup group = validate(rig);
        QCOMPARE(describe(group), QStringList { row });
        if (!writeCsToBios)
            QCOMPARE(group.listCompData.first().strAlertString,
                QString(
                    "CS changes will be applied on-the-fly but may not be preserved after a system restart. "
                    "To "
                    "ensure applied values persist even after a reboot, turn ON the Write CS to BIOS feature "
                    "in the Settings page."));
    }

    void aHiddenTableTurnsAnOnSwitchOff()
    {
        ShaperRig rig;
        rig.tableInForce({ { 2, 0, 0 } });
        CpuCurveShaperModelHandler& handler = rig.start();
        // The first argument is the hardware, 2 for the processor and 4 for the memory. A second
        // argument of 0 hides the tuning table, and 1, the Advanced view, shows it.
        handler.handleHardwareViewChanged(2, 0);
        QVERIFY(!rig.model().bCurveShaperTuningVisible());
        rig.model().setBTuningCurveShaperEnabled(true); // the view change without an Advanced view before
        // The check, which also runs after every edit, says so and leaves the switch as it is: the
        // Advanced view shows it as it was, until an apply turns the hardware off.
        const CompDataGroup group = validate(rig);
        QCOMPARE(describe(group), QStringList { "4108 Curve Shaper ON -> OFF ~" });
        QVERIFY(rig.model().bTuningCurveShaperEnabled());
        // Asking twice must give the same single row. Validation runs again and again while the
        // user edits, so it may not change the state that it judges.
        QCOMPARE(validate(rig).listCompData.size(), 1);
        // The apply writes it OFF, and the hidden switch follows; nothing is left to apply.
        QCOMPARE(validateAndApply(rig).size(), 1);
        QVERIFY(!rig.model().bCurrentCurveShaperEnabled());
        QVERIFY(!rig.model().bTuningCurveShaperEnabled());
        CompDataGroup after;
        // A return of -1 means there is no group to offer. Here the hardware and the hidden switch
        // are both OFF after the apply.
        QCOMPARE(rig.handler->validateTuningChanges(after), -1);

        // Hidden and OFF in the hardware: nothing to say.
        ShaperRig off;
        off.start().handleHardwareViewChanged(2, 0);
        CompDataGroup none;
        QCOMPARE(off.handler->validateTuningChanges(none), -1);
        QVERIFY(none.listCompData.isEmpty());
    }

    void nothingChangedGivesNoRows()
    {
        ShaperRig rig;
        rig.tableInForce({ { 2, 0, 0 } });
        rig.start();
        // The tuning grid starts as a copy of the values in force, so an untouched grid differs
        // nowhere and even the switch gets no row.
        QVERIFY(validate(rig).listCompData.isEmpty());
    }

    // ---- apply

    void offWritesZerosToEveryBandAndTheHardwareReadsOff_data()
    {
        QTest::addColumn<bool>("writeCsToBios");
        QTest::newRow("processor only") << false;
        QTest::newRow("processor and firmware") << true;
    }
    void offWritesZerosToEveryBandAndTheHardwareReadsOff()
    {
        QFETCH(bool, writeCsToBios);
        ShaperRig rig;
        rig.tableInForce({ { 2, 0, 0 }, { 0, 0, -4 } });
        rig.start();
        rig.settings.writeCsToBios = writeCsToBios;
        // Only the switch changes; the tuning cells still hold 2 and -4. The zeros written below
        // show that an apply with the switch off ignores the cells.
        rig.model().setBTuningCurveShaperEnabled(false);
        const QList<CompDataGroup> left = validateAndApply(rig);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().iHandlerConfigID, 5000);
        QCOMPARE(rig.writes("cpu0"), fiveWrites("cpu0"));
        // The firmware gets the same five zero writes, but only with "Write CS to BIOS" on. The
        // processor gets its five in both cases.
        QCOMPARE(rig.writes("bios"), writeCsToBios ? fiveWrites("bios") : QStringList());
        QCOMPARE(rig.handler->lastApplyStatus(), 0);
        QCOMPARE(rig.hardwareTable(), kZeroTable);
        // The dashboard is read again after the apply, so mode, switch and cells follow the
        // hardware without another start.
        QVERIFY(!rig.model().bCurrentCurveShaperEnabled());
        QCOMPARE(rig.model().strMetricsCurveShaperMode(), QString("OFF"));
        QCOMPARE(rig.metricsCell(1, 1)->iOffsetMetrics(), 0);
    }

    void onWritesTheTuningValuesOfEachBand()
    {
        ShaperRig rig;
        rig.start();
        rig.model().setBTuningCurveShaperEnabled(true);
        rig.tuningCell(1, 1)->setIOffsetTuning(5);
        rig.tuningCell(3, 1)->setIOffsetTuning(-2);
        rig.tuningCell(2, 4)->setIOffsetTuning(-20);
        QVERIFY(validateAndApply(rig).size() == 1);
        // A band is written as a whole, and all five are written although just three cells were
        // edited. Cells (1,1) and (3,1) are the first and third value of band 0, giving [5 0 -2],
        // and cell (2,4) is the middle value of band 3.
        QCOMPARE(rig.writes(),
            QStringList({ "cpu0 0 [5 0 -2]", "cpu0 1 [0 0 0]", "cpu0 2 [0 0 0]", "cpu0 3 [0 -20 0]",
                "cpu0 4 [0 0 0]" }));
        QCOMPARE(rig.hardwareTable(),
            CurveShaperTable({ { 5, 0, -2 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, -20, 0 }, { 0, 0, 0 } }));
        QVERIFY(rig.model().bCurrentCurveShaperEnabled());
        QCOMPARE(rig.metricsCell(2, 4)->iOffsetMetrics(), -20);
        // The apply updates the values in force, so the next validation compares equal grids.
        // Otherwise the same changes would be offered again.
        QVERIFY2(validate(rig).listCompData.isEmpty(), "after the apply the grids agree");
    }

    void aFailingBandKeepsTheGroupWhileTheOthersAreWritten()
    {
        ShaperRig rig;
        rig.start();
        rig.model().setBTuningCurveShaperEnabled(true);
        for (int column = 1; column <= 5; ++column)
            rig.tuningCell(1, column)->setIOffsetTuning(column);
        // Makes the processor write for band index 2 return 5. The simulated table keeps its old
        // zeros for that band, which is how the failure shows in hardwareTable.
        rig.hw.record().setOperationStatus("cpu.128(2)", 5);
        const QList<CompDataGroup> left = validateAndApply(rig);
        // One failed band doesn't end the loop: bands 3 and 4 are still tried. The status kept for
        // the whole apply is the failure, not the 0 of the last band.
        QCOMPARE(rig.writes().size(), 5);
        QCOMPARE(rig.handler->lastApplyStatus(), 5);
        QCOMPARE(rig.hardwareTable(),
            CurveShaperTable({ { 1, 0, 0 }, { 2, 0, 0 }, { 0, 0, 0 }, { 4, 0, 0 }, { 5, 0, 0 } }));
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.at(1).iHandlerConfigID, 4100);
        QCOMPARE(left.at(1).listCompData.first().iConfigID, 4108);
        // The switch and five offsets: the group stays complete, including rows for bands that
        // were written. Validating again narrows it down to the band that still differs, 4103 + 2
        // = 4105, and drops the switch row, since the hardware now reads ON.
        QCOMPARE(left.at(1).listCompData.size(), 6);
        // What did get written shows on the dashboard; the failed band still differs.
        QCOMPARE(rig.metricsCell(1, 5)->iOffsetMetrics(), 5);
        QCOMPARE(describe(validate(rig)), QStringList { "4105 Medium Frequency / Low Temperature 0 -> 3" });
    }

    void nothingIsWrittenWithoutTheProcessorOrItsGroup()
    {
        ShaperRig rig;
        rig.start();
        rig.model().setBTuningCurveShaperEnabled(true);
        rig.tuningCell(1, 1)->setIOffsetTuning(5);
        // Two groups remain because nothing was applied and the handler's own group has to stay
        // available. The second call covers the opposite case: the processor is selected, but the
        // list has no group 4100.
        QCOMPARE(validateAndApply(rig, false).size(), 2);
        QList<CompDataGroup> others { CompDataGroup { QStringLiteral("other"), 5000, {} } };
        rig.handler->applyTuning(others, false, true, false);
        QVERIFY(rig.writes().isEmpty());
        // Nothing applied: the state file carries the hardware's table, which is OFF.
        HandlerConfiguration out;
        // The 5 typed into the grid must not leak into a state file. With the hardware's table at
        // zero there is nothing to carry over, hence -1.
        QCOMPARE(rig.handler->exportStateRecords(out, false), -1);
    }

    // ---- discard, reset and stock values

    void discardAndResetRebuildTheTuningGrid()
    {
        ShaperRig rig;
        rig.tableInForce({ { 3, 0, 0 } });
        CpuCurveShaperModelHandler& handler = rig.start();
        CurveShaperCell* cell = rig.tuningCell(1, 1);
        cell->setIOffsetTuning(9);
        rig.model().setBTuningCurveShaperEnabled(false);
        // Hardware 4 is not the processor, so the call is turned down and the edit to 9 survives.
        // The same call with 2 restores the 3 in force and the switch.
        QCOMPARE(handler.discardTuning(4), -1);
        QCOMPARE(cell->iOffsetTuning(), 9);
        QCOMPARE(handler.discardTuning(2), 0);
        // The rebuild has to reuse the cell objects. Anything that holds a pointer to a cell, like
        // this test in the lines that follow, would otherwise be left with a stale one.
        QCOMPARE(rig.tuningCell(1, 1), cell);
        QCOMPARE(cell->iOffsetTuning(), 3);
        QVERIFY(rig.model().bTuningCurveShaperEnabled());

        // Resetting moves only the tuning side to OFF and zeros. The hardware changes with the
        // next apply, so no write may appear here, in contrast to readStockValues.
        QCOMPARE(handler.resetTuningToStock(2), 0);
        QVERIFY(!rig.model().bTuningCurveShaperEnabled());
        QCOMPARE(cell->iOffsetTuning(), 0);
        QVERIFY(rig.writes().isEmpty());
    }

    void stockValuesWriteZerosEverywhere()
    {
        ShaperRig rig;
        rig.tableInForce({ { 3, 0, 0 } });
        CpuCurveShaperModelHandler& handler = rig.start();
        QCOMPARE(handler.getPersistenceState(2), 1);
        CompDataGroup group;
        // Despite its name this call writes. The group passed in collects failures only, so an
        // empty one means that every write succeeded.
        QCOMPARE(handler.readStockValues(2, group), 0);
        QVERIFY(group.listCompData.isEmpty());
        QStringList interleaved;
        // The expected order is band by band, first the processor and then the firmware. The
        // firmware is included although "Write CS to BIOS" is off in this rig, which the state 1
        // above shows.
        for (int row = 0; row < 5; ++row)
            interleaved << fiveWrites("cpu0").at(row) << fiveWrites("bios").at(row);
        QCOMPARE(rig.writes(), interleaved);
        QCOMPARE(rig.hardwareTable(), kZeroTable);
        QVERIFY(!rig.model().bCurrentCurveShaperEnabled());
        QVERIFY(!rig.model().bTuningCurveShaperEnabled());
        QCOMPARE(handler.getPersistenceState(2), 0);
    }

    void aFailedStockWriteLeavesItsRecord()
    {
        ShaperRig rig;
        CpuCurveShaperModelHandler& handler = rig.start();
        // Fails the firmware write of band index 4, the last of the ten writes. Its status 3 has
        // to be the result of the whole call.
        rig.hw.record().setOperationStatus("bios.213(4)", 3);
        CompDataGroup group;
        QCOMPARE(handler.readStockValues(1, group), 3);
        QCOMPARE(rig.writes().size(), 10);
        QCOMPARE(group.listCompData.size(), 1);
        const CompData& row = group.listCompData.first();
        // A failure is reported once for the table as a whole, under the table's ID 4102, and not
        // under the ID of the band that failed.
        QCOMPARE(row.iConfigID, 4102);
        QCOMPARE(row.iGroupConfigID, 4101);
        QCOMPARE(row.strCompConfigName, QString("Curve Shaper"));
        QCOMPARE(row.valCurrent, QVariant("Current"));
        QCOMPARE(row.valSelected, QVariant("Default (0)"));
    }

    void theMemoryCardLeavesTheCurveShaperAlone()
    {
        ShaperRig rig;
        rig.tableInForce({ { 3, 0, 0 } });
        CpuCurveShaperModelHandler& handler = rig.start();
        CompDataGroup group;
        // Here -1 means "not mine" and not a failure. The controller relies on the difference when
        // it resets the memory, as theControllerReachesTheCurveShaper checks.
        QCOMPARE(handler.readStockValues(4, group), -1);
        QCOMPARE(handler.resetTuningToStock(4), -1);
        QCOMPARE(handler.getPersistenceState(4), 0);
        QVERIFY(rig.writes().isEmpty());
        QVERIFY(rig.model().bTuningCurveShaperEnabled());
    }

    void persistenceStateFollowsWriteCsToBios_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("writeCsToBios");
        QTest::addColumn<int>("state");
        // With the curve shaper off there is nothing to persist, so the state is 0 even though the
        // firmware setting is on. The setting only decides between 1 and 2 once the hardware reads
        // ON.
        QTest::newRow("off in the hardware") << false << true << 0;
        QTest::newRow("on, processor only") << true << false << 1;
        QTest::newRow("on, firmware too") << true << true << 2;
    }
    void persistenceStateFollowsWriteCsToBios()
    {
        QFETCH(bool, on);
        QFETCH(bool, writeCsToBios);
        QFETCH(int, state);
        ShaperRig rig;
        if (on)
            rig.tableInForce({ { 1, 1, 1 } });
        rig.start();
        rig.settings.writeCsToBios = writeCsToBios;
        // Both 2 and 1 have to reach the curve shaper, while 4 gets 0 in
        // theMemoryCardLeavesTheCurveShaperAlone.
        QCOMPARE(rig.handler->getPersistenceState(2), state);
        QCOMPARE(rig.handler->getPersistenceState(1), state);
    }

    // ---- "Write CS to BIOS" switched

    void writeCsToBiosSwitchWritesTheFirmwareOnly_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("on: the bands in force")
            << true
            << QStringList({ "bios 0 [4 0 0]", "bios 1 [0 0 0]", "bios 2 [0 -1 0]", "bios 3 [0 0 0]",
                   "bios 4 [0 0 0]" });
        QTest::newRow("off: zeros") << false << fiveWrites("bios");
    }
    void writeCsToBiosSwitchWritesTheFirmwareOnly()
    {
        QFETCH(bool, on);
        QFETCH(QStringList, writes);
        ShaperRig rig;
        rig.tableInForce({ { 4, 0, 0 }, { 0, 0, 0 }, { 0, -1, 0 } });
        rig.start();
        // Switching the setting on copies the table in force, so band 0 goes out as [4 0 0];
        // switching it off clears the firmware with zeros. No cpu0 line may show up in either
        // case.
        rig.handler->handleWriteCSToBIOSChanged(on);
        QCOMPARE(rig.writes(), writes);
        QVERIFY2(rig.model().bCurrentCurveShaperEnabled(), "the values in force stay until a restart");
    }

    // ---- through the controller

    void theControllerReachesTheCurveShaper()
    {
        tmtest::ControllerRig rig;
        // Puts band 0 in force through the accessor before the handler exists, so that the handler
        // finds the curve shaper ON when it registers. 4103 is the ID of band 0.
        SDKAccessor(rig.sdk).setCurveShaper(4103, { 4, 0, 0 }, WriteTargetImmediate);
        CpuCurveShaperModelHandler::Collaborators c;
        c.accessor = &rig.sdk;
        c.settings = &rig.settings;
        c.processorName = rig.kProcessorName;
        CpuCurveShaperModelHandler handler(c);
        QCOMPARE(handler.qmlregister(nullptr), 0); // the window controller registers the handlers
        // The list has to be filled before the start, which is when the controller takes up its
        // handlers.
        rig.handlers = { &handler, &rig.ram };
        rig.start(false);
        QCOMPARE(rig.controller->getHandlerStatus(), 0);

        // The setting switched on: the bands in force go to the firmware, in one apply batch.
        rig.hw.record().clear();
        rig.controller->setWriteCsToBios(true);
        QStringList names = rig.hw.callNames();
        // The general refresh is taken out of the list because its number and position are not
        // what this test is about. What remains is one begin and end pair around five writes and a
        // single read back.
        names.removeAll(QStringLiteral("UpdateAllCPUData"));
        QCOMPARE(names,
            QStringList({ "BeginApplySequence", "SetCurveShaper", "SetCurveShaper", "SetCurveShaper",
                "SetCurveShaper", "SetCurveShaper", "GetCurveShaper", "EndApplySequence" }));
        QCOMPARE(rig.hw.calls("SetCurveShaper", "bios").size(), 5u);

        // A reset counts as failed only when a stock write failed.
        rig.hw.record().setOperationStatus("bios.213(1)", 3);
        // The controller reduces the outcome to 0 or -1, so the band's status 3 doesn't come
        // through.
        QCOMPARE(rig.controller->writeStockValues(2), -1);
        rig.hw.record().clearFaults();
        QCOMPARE(rig.controller->writeStockValues(2), 0);
        // The curve shaper answers -1 for the memory because it has no part in it. If the
        // controller took that for a failure, every memory reset would be reported as failed.
        QCOMPARE(rig.controller->writeStockValues(4), 0);
    }

    // ---- views and panel states

    void leavingTheAdvancedViewSwitchesOff()
    {
        ShaperRig rig;
        rig.tableInForce({ { 4, 0, 0 } });
        CpuCurveShaperModelHandler& handler = rig.start();
        handler.handleHardwareViewChanged(2, 1);
        QVERIFY(rig.model().bCurveShaperTuningVisible());
        // Starts as false so that the true below can only come from the call.
        bool expanded = false;
        QCOMPARE(handler.getControlExpandedState(2, 2, expanded, false), 0);
        QVERIFY(expanded);
        // A view change of the memory must not touch the processor's switch. Only the processor
        // leaving its Advanced view, the next call, turns it off.
        handler.handleHardwareViewChanged(4, 0);
        QVERIFY(rig.model().bTuningCurveShaperEnabled());
        handler.handleHardwareViewChanged(2, 0);
        QVERIFY(!rig.model().bTuningCurveShaperEnabled());
        QVERIFY(!rig.model().bCurveShaperTuningVisible());
        QVERIFY(!handler.isHardwareSupported(2));
        // While the table is hidden the tuning panel has no state to give, but the dashboard
        // panel, first argument 1, still answers. Hardware 4 is turned down for either.
        QCOMPARE(handler.getControlExpandedState(2, 2, expanded, false), -1);
        QCOMPARE(handler.getControlExpandedState(1, 2, expanded, false), 0);
        QCOMPARE(handler.getControlExpandedState(1, 4, expanded, false), -1);
    }

    void expandedStates()
    {
        ShaperRig rig;
        CpuCurveShaperModelHandler& handler = rig.start();
        CpuCurveShaperModel& model = rig.model();
        handler.setControlExpandedState(1, 2, false, false);
        // Hardware 4 again: the call has to pass without effect, so the tuning panel stays
        // expanded.
        handler.setControlExpandedState(2, 4, false, false);
        QVERIFY(!model.bIsCurveShaperDashboardExpanded());
        QVERIFY(model.bIsCurveShaperTuningExpanded());
        QCOMPARE(rig.preferences->getValue("1001", "1012"), QVariant(false));
        // With the last argument true the call means the profile panel. The tuning panel has the
        // same first two arguments and must not move with it.
        handler.setControlExpandedState(2, 2, false, true);
        QVERIFY(!model.bIsCurveShaperProfileExpanded());
        QVERIFY(model.bIsCurveShaperTuningExpanded());

        // The third argument decides whether the profile panel is meant: 1 leaves it collapsed and
        // 2 expands it.
        handler.resetExpandedStates(2, 2, 1);
        QVERIFY(!model.bIsCurveShaperProfileExpanded());
        handler.resetExpandedStates(2, 2, 2);
        QVERIFY(model.bIsCurveShaperProfileExpanded());
        // Collapses the tuning panel first, as the dashboard panel already is, so the two resets
        // that follow have something to undo in both. The stored preference has to follow as well.
        handler.setControlExpandedState(2, 2, false, false);
        handler.resetExpandedStates(0, 0, 0);
        handler.resetExpandedStates(1, 0, 0);
        QVERIFY(model.bIsCurveShaperDashboardExpanded());
        QVERIFY(model.bIsCurveShaperTuningExpanded());
        QCOMPARE(rig.preferences->getValue("1002", "1012"), QVariant(true));
    }

    // ---- records

    void profileRecordsHoldFifteenOffsetsBandByBand()
    {
        ShaperRig rig;
        CpuCurveShaperModelHandler& handler = rig.start();
        rig.model().setBTuningCurveShaperEnabled(true);
        // Gives every cell the value of its place in the exported list. Cell (1,1) gets 3 + 1 - 4
        // = 0, cell (2,1) gets 1 and cell (3,5) gets 15 + 3 - 4 = 14, all within the limit of 20.
        // The list must then read 0 to 14, and a swap of rows and bands would show at once.
        for (int row = 1; row <= 3; ++row)
            for (int column = 1; column <= 5; ++column)
                rig.tuningCell(row, column)->setIOffsetTuning(column * 3 + row - 4); // = index
        rig.model().setBIsCurveShaperProfileExpanded(false);
        HandlerConfiguration out;
        QCOMPARE(handler.exportTuningRecords(out), 0);
        QCOMPARE(out.iConfigID, 4100);
        QCOMPARE(out.listGroups.size(), 1);
        const TuningRecordGroup& group = out.listGroups.first();
        QCOMPARE(group.strTitle, "CPU - " + rig.context.processorName);
        QCOMPARE(group.iGroupNumber, 4101);
        // The table, the switch and the panel state, in this order. Only the last is marked as a
        // view state.
        QCOMPARE(group.listRecords.size(), 3);
        QVariantList indexes;
        for (int i = 0; i < 15; ++i)
            indexes << i;
        QCOMPARE(group.listRecords.at(0).iConfigID, 4102);
        QCOMPARE(group.listRecords.at(0).iValueKind, 5);
        QCOMPARE(group.listRecords.at(0).value.toList(), indexes);
        QCOMPARE(group.listRecords.at(1).iConfigID, 4108);
        QCOMPARE(group.listRecords.at(1).value, QVariant(true));
        QCOMPARE(group.listRecords.at(2).iConfigID, 1012);
        QCOMPARE(group.listRecords.at(2).value, QVariant(false));
        QVERIFY(group.listRecords.at(2).bViewState);
        for (const TuningRecord& r : group.listRecords)
            QCOMPARE(r.iGroupConfigID, 4101);

        // Back in after a discard: the same grid, switch and panel state.
        handler.discardTuning(2);
        rig.model().setBIsCurveShaperProfileExpanded(true);
        QCOMPARE(handler.importTuningRecords(out), 0);
        // Value 13 is the second value of band 4, since 4 * 3 + 1 = 13, which is the Medium row in
        // column 5.
        QCOMPARE(rig.tuningCell(2, 5)->iOffsetTuning(), 13);
        QVERIFY(rig.model().bTuningCurveShaperEnabled());
        QVERIFY(!rig.model().bIsCurveShaperProfileExpanded());

        // With the table hidden, profiles neither take up nor deliver curve shaper records.
        handler.handleHardwareViewChanged(2, 0);
        QCOMPARE(handler.exportTuningRecords(out), -1);
        QCOMPARE(handler.importTuningRecords(out), -1);
    }

    void aShortProfileListFillsOnlyItsOwnCells()
    {
        ShaperRig rig;
        rig.tableInForce({ { 1, 1, 1 }, { 2, 2, 2 } });
        CpuCurveShaperModelHandler& handler = rig.start();
        rig.tuningCell(3, 5)->setIOffsetTuning(9); // an edit that the import's rebuild drops
        TuningRecord list;
        list.iConfigID = 4102;
        list.iValueKind = 5;
        list.value = QVariantList { -1, -2, -3, 40 }; // band 0, then band 1's Low; 40 is beyond the limit
        HandlerConfiguration in { 4100, {}, { TuningRecordGroup { "any", 4101, { list } } } };
        QCOMPARE(handler.importTuningRecords(in), 0);
        // The import starts from the hardware's table and lays the list over it. Band 0 becomes
        // -1, -2, -3, the 40 is cut to the limit of 20, and the two 2s of band 1 that the list
        // doesn't reach stay. The 9 typed before is gone.
        QCOMPARE(describe(rig.model().listTuningRows()).section(" | ", 1),
            QString(
                "0:Low 2:-1 2:20 2:0 2:0 2:0 | 0:Medium 2:-2 2:2 2:0 2:0 2:0 | 0:High 2:-3 2:2 2:0 2:0 2:0"));
        QVERIFY2(
            rig.model().bTuningCurveShaperEnabled(), "without a 4108 record the switch follows the hardware");
        in.iConfigID = 4000;
        QCOMPARE(handler.importTuningRecords(in), -1);
    }

    void importCheck_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("supported");
        QVariantList fifteen;
        for (int i = 0; i < 15; ++i)
            fifteen << 0;
        // The check demands exactly fifteen offsets, more strictly than importTuningRecords, which
        // also takes a short list and fills what it can.
        QTest::newRow("15 offsets") << 4102 << QVariant(fifteen) << true;
        QTest::newRow("14 offsets") << 4102 << QVariant(fifteen.mid(1)) << false;
        QTest::newRow("16 offsets") << 4102 << QVariant(fifteen + QVariantList { 0 }) << false;
        QTest::newRow("not a list") << 4102 << QVariant(15) << false;
        // ON with no table, over the hardware's table of zeros, would be the same as OFF.
        QTest::newRow("switch ON") << 4108 << QVariant(true) << false;
        QTest::newRow("switch OFF") << 4108 << QVariant(false) << true;
        QTest::newRow("panel") << 1012 << QVariant(false) << true;
        // Single bands as text belong to state files. A profile carries the table as one list
        // under 4102, so 4103 is not accepted here.
        QTest::newRow("a band") << 4103 << QVariant("1,2,3") << false;
    }
    void importCheck()
    {
        QFETCH(int, id);
        QFETCH(QVariant, value);
        QFETCH(bool, supported);
        ShaperRig rig;
        CpuCurveShaperModelHandler& handler = rig.start();
        TuningRecord r;
        r.iConfigID = id;
        r.value = value;
        HandlerConfiguration in { 4100, {}, { TuningRecordGroup { "any", 4101, { r } } } };
        QCOMPARE(handler.checkImportRecords(in), 0);
        // The verdict is given per record. An unsupported record leaves the section as a whole
        // supported.
        QVERIFY(in.isSupported());
        QCOMPARE(in.listGroups.first().listRecords.first().bSupported, supported);
        // The test never sets this field on the record, so the check has to fill it in from the
        // group.
        QCOMPARE(in.listGroups.first().listRecords.first().iGroupConfigID, 4101);

        in.iConfigID = 5000;
        QCOMPARE(handler.checkImportRecords(in), -1);
    }

    void stateRecordsCarryOneTextPerBand_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("writeCsToBios");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QStringList>("texts"); // empty: nothing to export

        // The table applied, or typed and left unapplied: only what an apply wrote reaches a state file.
        const QStringList tuning { "6,0,0", "0,0,0", "0,0,-7", "0,0,0", "0,0,0" };
        const QStringList inForce { "1,0,0", "0,0,0", "0,0,0", "0,0,0", "0,0,0" };
        QTest::newRow("the to-do file after the apply") << false << false << true << tuning;
        // With the firmware keeping the values there is nothing left to do after a restart, so the
        // export returns -1. The resume file, flag true, carries the table regardless of the
        // setting.
        QTest::newRow("the to-do file, the firmware keeping it") << false << true << true << QStringList();
        QTest::newRow("the resume file, the firmware keeping it") << true << true << true << tuning;
        QTest::newRow("the to-do file, nothing applied") << false << false << false << inForce;
        QTest::newRow("the resume file, nothing applied") << true << false << false << inForce;
    }
    void stateRecordsCarryOneTextPerBand()
    {
        QFETCH(bool, flag);
        QFETCH(bool, writeCsToBios);
        QFETCH(bool, applied);
        QFETCH(QStringList, texts);
        ShaperRig rig;
        rig.tableInForce({ { 1, 0, 0 } });
        CpuCurveShaperModelHandler& handler = rig.start();
        rig.settings.writeCsToBios = writeCsToBios;
        rig.tuningCell(1, 1)->setIOffsetTuning(6);
        rig.tuningCell(3, 3)->setIOffsetTuning(-7);
        if (applied) {
            QVERIFY(validateAndApply(rig).size() == 1);
        } else {
            // Runs an apply without a group for the curve shaper, as when the user applies
            // something else. The typed 6 and -7 stay in the grid and must not reach the file,
            // which carries the 1 in force.
            QList<CompDataGroup> none;
            handler.applyTuning(none, false, true, false);
        }
        HandlerConfiguration out;
        const int status = handler.exportStateRecords(out, flag);
        QCOMPARE(status, texts.isEmpty() ? -1 : 0);
        if (texts.isEmpty())
            return;
        QCOMPARE(out.iConfigID, 4100);
        const TuningRecordGroup& group = out.listGroups.first();
        QCOMPARE(group.strTitle, "CPU - " + rig.context.processorName);
        QCOMPARE(group.listRecords.first().iConfigID, 4108);
        QCOMPARE(group.listRecords.first().value, QVariant(true));
        QStringList got;
        for (const TuningRecord& r : group.listRecords.mid(1)) {
            // The number of texts collected so far is the band index, so this also checks that the
            // bands come in order without a gap. The switch was skipped by mid(1).
            QCOMPARE(r.iConfigID, 4103 + got.size());
            QCOMPARE(r.iValueKind, 4);
            got << r.value.toString();
        }
        QCOMPARE(got, texts);
        QCOMPARE(group.listRecords.at(1).strName, QString("Minimum"));
    }

    void stateImportWritesWhatItCanRead_data()
    {
        QTest::addColumn<QList<TuningRecord>>("records");
        QTest::addColumn<bool>("writeCsToBios");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<int>("failure"); // the status of the write to band 4104

        TuningRecord off;
        off.iConfigID = 4108;
        off.value = false;
        // A part that is no number is refused with its band, never read as an offset of 0.
        QTest::newRow("5,,x: not written")
            << QList<TuningRecord> { textRecord(4105, "5,,x") } << false << -1 << QStringList() << 5;
        // The bad band 4105 is left out while its neighbours are written, and the -1 still reports
        // it. The text "4" is a band with one value, and the missing two count as 0.
        QTest::newRow("a word beside good bands")
            << QList<TuningRecord> { textRecord(4103, "1,2,3"), textRecord(4105, "1,x,3"),
                   textRecord(4106, "4") }
            << false << -1 << QStringList { "cpu0 0 [1 2 3]", "cpu0 3 [4 0 0]" } << 5;
        // Qt's own number parsing accepts "inf", so a check for digits alone isn't the point here:
        // a value that is not finite has to be refused like a word.
        QTest::newRow("infinite") << QList<TuningRecord> { textRecord(4105, "inf,1,2") } << false << -1
                                  << QStringList() << 5;
        // Spaces around a part are ignored and decimals go to the nearest whole number: 1.4
        // becomes 1 and -2.6 becomes -3.
        QTest::newRow("decimals and spaces") << QList<TuningRecord> { textRecord(4105, " 1.4, -2.6 ,3") }
                                             << false << 0 << QStringList { "cpu0 2 [1 -3 3]" } << 5;
        // After an OFF record a band is written as zeros whatever its text says, so even "1,x,3"
        // is no error. Just the band that has a record is written, not all five.
        QTest::newRow("switched off: the text is no matter")
            << QList<TuningRecord> { off, textRecord(4107, "1,x,3") } << false << 0
            << QStringList { "cpu0 4 [0 0 0]" } << 5;
        // A fourth part is dropped without a complaint. With the setting on, each band goes to the
        // processor and then to the firmware.
        QTest::newRow("to the firmware too") << QList<TuningRecord> { textRecord(4103, "1,2,3,4") } << true
                                             << 0 << QStringList { "cpu0 0 [1 2 3]", "bios 0 [1 2 3]" } << 5;
        QTest::newRow("switched off first") << QList<TuningRecord> { off, textRecord(4107, "1,2,3") } << false
                                            << 0 << QStringList { "cpu0 4 [0 0 0]" } << 5;
        // The failing write shows in the log as well, because the rig records the attempt. Band
        // 4105 succeeds afterwards, and its 0 must not replace the 5.
        QTest::newRow("a failing band after a good one")
            << QList<TuningRecord> { textRecord(4103, "1"), textRecord(4104, "2"), textRecord(4105, "3") }
            << false << 5 << QStringList { "cpu0 0 [1 0 0]", "cpu0 1 [2 0 0]", "cpu0 2 [3 0 0]" } << 5;
        // Here the hardware's own status is -1, the same number that stands for "nothing
        // imported". A later good band must not hide it either.
        QTest::newRow("a failure of -1 before a good band")
            << QList<TuningRecord> { textRecord(4104, "2"), textRecord(4105, "3") } << false << -1
            << QStringList { "cpu0 1 [2 0 0]", "cpu0 2 [3 0 0]" } << -1;
        QTest::newRow("other records only")
            << QList<TuningRecord> { textRecord(1012, "1") } << false << -1 << QStringList() << 5;
    }
    void stateImportWritesWhatItCanRead()
    {
        QFETCH(QList<TuningRecord>, records);
        QFETCH(bool, writeCsToBios);
        QFETCH(int, status);
        QFETCH(QStringList, writes);
        QFETCH(int, failure);
        ShaperRig rig;
        CpuCurveShaperModelHandler& handler = rig.start();
        rig.settings.writeCsToBios = writeCsToBios;
        // Set for every case, but it matters only to those with a record for 4104, the band with
        // index 1.
        rig.hw.record().setOperationStatus("cpu.128(1)", failure);
        HandlerConfiguration in = stateSection(rig, records);
        QCOMPARE(handler.importStateRecords(in), status);
        QCOMPARE(rig.writes(), writes);
    }

    void stateImportRefusesForeignSections()
    {
        ShaperRig rig;
        CpuCurveShaperModelHandler& handler = rig.start();
        HandlerConfiguration in = stateSection(rig, { textRecord(4103, "1,1,1") });
        // Offsets are tied to one particular processor, so a section saved for another must not be
        // applied, even though its IDs and text are in order.
        in.listGroups.first().strTitle = "CPU - another processor";
        QCOMPARE(handler.importStateRecords(in), -1);
        in = stateSection(rig, {});
        QCOMPARE(handler.importStateRecords(in), -1);
        in = stateSection(rig, { textRecord(4103, "1,1,1") });
        in.iConfigID = 4000;
        QCOMPARE(handler.importStateRecords(in), -1);
        QVERIFY(rig.writes().isEmpty());
    }

    void stateRoundTripReappliesTheTable()
    {
        ShaperRig rig;
        rig.tableInForce({ { 1, 2, 3 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { -4, 0, 9 } });
        CpuCurveShaperModelHandler& handler = rig.start();
        // No apply has taken place, so with the flag set the file carries the hardware's table.
        HandlerConfiguration out;
        QCOMPARE(handler.exportStateRecords(out, true), 0);
        // Clears the hardware after the export, as a restart would, so the table found at the end
        // can only come from the imported records.
        rig.tableInForce({ { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } });
        QCOMPARE(handler.importStateRecords(out), 0);
        QCOMPARE(rig.hardwareTable(),
            CurveShaperTable({ { 1, 2, 3 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { -4, 0, 9 } }));
        QVERIFY(rig.model().bCurrentCurveShaperEnabled());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCurveShaperHandler)
#include "test_curve_shaper_handler.moc"
