// Hostile values in the curve areas' profiles and state files: per-core offsets below the hardware's
// minimum (-80) or a 16-bit field's (-40000, which would land as +25536), positive offsets, a negative
// difference offset on top of the per-core ones, curve shaper values that a byte would wrap, NaN and text.
// The import check names what cannot be placed; after the import and the apply, every offset and every
// shaper byte in the simulated library's call record lies inside the range of its control.
#include "CurveModes.h"
#include "CurveRig.h"

#include <QtTest>

#include <algorithm>
#include <limits>

using tmtest::CurveRig;
using tmtest::record;
using tmtest::recordOf;
using namespace curvemode;

namespace {

const double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr int kModeId = 4002;

ImportHardwareEntry section(CurveRig& rig, int configId, const QList<TuningRecord>& records)
{
    ImportHardwareEntry entry;
    entry.iConfigID = configId;
    entry.listGroups = { TuningRecordGroup { rig.handler->groupTitle(), configId + 1, records } };
    return entry;
}

// The offsets the processor was given (the last argument of every immediate curve write).
QList<int> offsetsWritten(CurveRig& rig)
{
    QList<int> offsets;
    for (const QString& write : rig.curveWrites())
        if (write.startsWith(QStringLiteral("cpu0 ")))
            offsets << write.section(QLatin1Char(' '), 2).section(QLatin1Char(','), -1).toInt();
    return offsets;
}

// The advanced view with the manual method: what a profile made by hand is imported into.
CpuCurveOptimizerModelHandler& manualView(CurveRig& rig)
{
    CpuCurveOptimizerModelHandler& handler = rig.start();
    handler.handleHardwareViewChanged(2, 1);
    return handler;
}

QVariantList perCore(CurveRig& rig, int value)
{
    return QVariantList(rig.handler->coreSlotCount(), value);
}

} // namespace

class CurveImportedRangesTest : public QObject {
    Q_OBJECT

private slots:
    // One core's offset in a per-core profile; every other core at -10. `lands`: the offset that core is
    // written with, or "refused" when the list cannot be imported (nothing of it is written).
    void perCoreOffsets_data()
    {
        QTest::addColumn<QVariant>("hostile");
        QTest::addColumn<QString>("lands");
        QTest::newRow("a 16-bit wrap's worth below") << QVariant(-40000) << "-50";
        QTest::newRow("below the hardware's minimum") << QVariant(-80) << "-50";
        QTest::newRow("positive") << QVariant(25) << "none";
        QTest::newRow("beyond 16 bits") << QVariant(32768) << "none";
        QTest::newRow("NaN") << QVariant(kNan) << "refused";
        QTest::newRow("text") << QVariant(QStringLiteral("-20")) << "refused";
    }
    void perCoreOffsets()
    {
        QFETCH(QVariant, hostile);
        QFETCH(QString, lands);
        CurveRig rig;
        CpuCurveOptimizerModelHandler& handler = manualView(rig);
        QVariantList offsets = perCore(rig, -10);
        offsets[3] = hostile;
        ImportHardwareEntry entry = section(
            rig, 4000, { record(kModeId, kPerCore), record(4003, true, 3), record(kPerCore, offsets, 5) });
        QCOMPARE(handler.checkImportRecords(entry), 0);
        const TuningRecord& checked = recordOf(entry, kPerCore);
        QCOMPARE(checked.bSupported, lands != QLatin1String("refused"));
        QVERIFY2(
            checked.strImportNote.startsWith(QStringLiteral("Entry 4: ")), qPrintable(checked.strImportNote));

        QCOMPARE(handler.importTuningRecords(entry), 0);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        QList<CompDataGroup> selection { group };
        handler.applyTuning(selection, false, true, false);

        const QList<int> written = offsetsWritten(rig);
        const int lowest = rig.model().iCpuCoMinOffsetValue();
        QVERIFY2(
            std::all_of(written.cbegin(), written.cend(), [lowest](int v) { return v >= lowest && v <= 0; }),
            qPrintable(rig.curveWrites().join(QLatin1Char('\n'))));
        if (lands == QLatin1String("refused")) {
            QVERIFY(written.isEmpty());
            return;
        }
        // Core 3 of CCD 0 is the fourth core slot.
        const QStringList core3 = rig.curveWrites().filter(QStringLiteral("SetCurveOptimizerPerCore 0,3,"));
        QCOMPARE(core3.size(), lands == QLatin1String("none") ? 0 : 1);
        if (lands != QLatin1String("none")) {
            QCOMPARE(core3.first().section(QLatin1Char(','), -1), lands);
            // The apply tree showed what was written, and that the import adjusted it.
            const auto row = std::find_if(group.listCompData.cbegin(), group.listCompData.cend(),
                [](const CompData& r) { return r.strCompConfigName == QStringLiteral("Core 3"); });
            QVERIFY(row != group.listCompData.cend());
            QCOMPARE(row->valSelected.toString(), lands);
            QVERIFY(row->bShowAlertSymbol);
            QVERIFY(row->strAlertString.contains(QStringLiteral("Minimum Allowed limit : -50")));
        }
        QCOMPARE(written.count(-10), rig.handler->coreSlotCount() - 1);
    }

    // The difference offset is taken off every offset's magnitude: a negative one would deepen them all.
    void differenceOffsetStaysInItsRange_data()
    {
        QTest::addColumn<QVariant>("difference");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<int>("eachCore"); // 0: nothing written
        QTest::newRow("-40 on top of -30") << QVariant(-40) << true << -30;
        // Every offset would be 0: the mode is the same as OFF, and it is refused with its difference.
        QTest::newRow("more than any offset") << QVariant(100) << false << 0;
        QTest::newRow("NaN") << QVariant(kNan) << false << -30;
        QTest::newRow("text") << QVariant(QStringLiteral("5")) << false << -30;
    }
    void differenceOffsetStaysInItsRange()
    {
        QFETCH(QVariant, difference);
        QFETCH(bool, supported);
        QFETCH(int, eachCore);
        CurveRig rig;
        CpuCurveOptimizerModelHandler& handler = manualView(rig);
        ImportHardwareEntry entry = section(rig, 4000,
            { record(kModeId, kPerCore), record(4003, true, 3), record(kPerCore, perCore(rig, -30), 5),
                record(4010, difference) });
        handler.checkImportRecords(entry);
        QCOMPARE(recordOf(entry, 4010).bSupported, supported);
        QVERIFY(!recordOf(entry, 4010).strImportNote.isEmpty());
        QCOMPARE(handler.importTuningRecords(entry), 0);
        QVERIFY(rig.model().iCpuCurveOptimizerDifferenceOffsetTuningVal() >= 0);

        CompDataGroup group;
        handler.validateTuningChanges(group);
        QList<CompDataGroup> selection { group };
        handler.applyTuning(selection, false, true, false);
        const QList<int> written = offsetsWritten(rig);
        if (eachCore == 0)
            QVERIFY(written.isEmpty());
        else
            QCOMPARE(written, QList<int>(rig.handler->coreSlotCount(), eachCore));
    }

    // An offset list of another length than the hardware has entries for fits it nowhere: the check says so
    // from the length alone, however long the list, and nothing of it reaches the processor.
    void offsetListsOfAnotherLength_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("note");
        QTest::newRow("per core, 200000")
            << kPerCore << 200000 << "The list holds 200000 entries; this processor has 16.";
        QTest::newRow("per core, 3") << kPerCore << 3 << "The list holds 3 entries; this processor has 16.";
        QTest::newRow("per core, none")
            << kPerCore << 0 << "The list holds 0 entries; this processor has 16.";
        QTest::newRow("per CCD, 5") << kPerDie << 5 << "The list holds 5 entries; this processor has 2.";
    }
    void offsetListsOfAnotherLength()
    {
        QFETCH(int, mode);
        QFETCH(int, entries);
        QFETCH(QString, note);
        CurveRig rig;
        CpuCurveOptimizerModelHandler& handler = manualView(rig);
        const ImportHardwareEntry entry = section(rig, 4000,
            { record(kModeId, mode), record(4003, true, 3), record(mode, QVariantList(entries, -20), 5) });
        ImportHardwareEntry checked = entry;
        QCOMPARE(handler.checkImportRecords(checked), 0);
        QVERIFY(!recordOf(checked, mode).bSupported);
        QCOMPARE(recordOf(checked, mode).strImportNote, note);

        ImportHardwareEntry offered = entry;
        QCOMPARE(handler.importTuningRecords(offered), 0);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        QList<CompDataGroup> selection { group };
        handler.applyTuning(selection, false, true, false);
        QVERIFY2(rig.curveWrites().isEmpty(), qPrintable(rig.curveWrites().join(QLatin1Char('\n'))));
    }

    // The automatic optimizer's store is a file too: an offset it holds beyond the page's range comes into
    // the range, and the apply tree says what the store held.
    void automaticOffsetsOfTheStoreComeIntoRange()
    {
        CurveRig rig;
        rig.start();
        OptimizerStateRecord stored;
        stored.id = kPerCore;
        stored.curveValueName = QStringLiteral("CurveValue");
        stored.binaryIterationName = QStringLiteral("BinaryIterationProperty");
        stored.otherPropertiesName = QStringLiteral("OtherProperties");
        for (int core = 0; core < rig.handler->coreSlotCount(); ++core)
            stored.curveValues << StateValueEntry { QStringLiteral("Core %1").arg(core), core,
                core == 3 ? -40000 : -10 };
        stored.otherProperties << StatePropertyEntry { QStringLiteral("MethodDerived"), true, 3 };
        QVERIFY(rig.store->writeData(stored));
        QVERIFY(rig.optimizer->loadStoredValues());
        rig.handler->loadAutomaticOffsets();

        rig.handler->handleHardwareViewChanged(2, 1);
        rig.model().setICpuCurveOptimizerModeTuning(kPerCore);
        QVERIFY(rig.model().isModeOptimized(kPerCore));
        rig.model().refreshTuningView();
        CompDataGroup group;
        rig.handler->validateTuningChanges(group);
        const auto row = std::find_if(group.listCompData.cbegin(), group.listCompData.cend(),
            [](const CompData& r) { return r.strCompConfigName == QStringLiteral("Core 3"); });
        QVERIFY(row != group.listCompData.cend());
        QCOMPARE(row->valSelected.toString(), QStringLiteral("-50"));
        QVERIFY(row->bShowAlertSymbol);
        QCOMPARE(row->strAlertString,
            QStringLiteral("Imported Value : -40000 will be adjusted to Minimum Allowed limit : -50"));

        QList<CompDataGroup> selection { group };
        rig.handler->applyTuning(selection, false, true, false);
        const QStringList core3 = rig.curveWrites().filter(QStringLiteral("SetCurveOptimizerPerCore 0,3,"));
        QCOMPARE(core3.size(), 1);
        QCOMPARE(core3.first().section(QLatin1Char(','), -1), QStringLiteral("-50"));
        const QList<int> written = offsetsWritten(rig);
        QVERIFY(std::all_of(written.cbegin(), written.cend(), [](int v) { return v >= -50 && v <= 0; }));
    }

    // A mode or an offset list of the wrong type cannot be imported, and the check says why; nothing of the
    // section reaches the processor.
    void recordsOfTheWrongTypeAreRefusedWithTheReason()
    {
        CurveRig rig;
        CpuCurveOptimizerModelHandler& handler = manualView(rig);
        ImportHardwareEntry textMode = section(rig, 4000,
            { record(kModeId, QStringLiteral("per core")), record(kPerCore, perCore(rig, -20), 5) });
        handler.checkImportRecords(textMode);
        QVERIFY(!recordOf(textMode, kModeId).bSupported);
        QCOMPARE(recordOf(textMode, kModeId).strImportNote,
            QStringLiteral("The value \"per core\" is not a number."));
        QVERIFY(!recordOf(textMode, kPerCore).bSupported);

        ImportHardwareEntry textOffsets = section(
            rig, 4000, { record(kModeId, kPerCore), record(4003, true, 3), record(kPerCore, -40000, 5) });
        handler.checkImportRecords(textOffsets);
        QVERIFY(!recordOf(textOffsets, kPerCore).bSupported);
        QCOMPARE(recordOf(textOffsets, kPerCore).strImportNote,
            QStringLiteral("The value \"-40000\" is not a list."));

        for (ImportHardwareEntry* entry : { &textMode, &textOffsets }) {
            handler.importTuningRecords(*entry);
            CompDataGroup group;
            handler.validateTuningChanges(group);
            QList<CompDataGroup> selection { group };
            handler.applyTuning(selection, false, true, false);
        }
        QVERIFY2(offsetsWritten(rig).isEmpty(), qPrintable(rig.curveWrites().join(QLatin1Char('\n'))));
    }

    // The mode names one of the modes this processor offers; any other value is refused, and the check says
    // why in words the import tree shows.
    void aModeNotOfferedIsRefusedWithTheReason_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QString>("note");
        QTest::newRow("text") << QVariant(QStringLiteral("per core"))
                              << QStringLiteral("The value \"per core\" is not a number.");
        const QString notOffered
            = QStringLiteral("The value %1 is not one of the choices this processor offers.");
        QTest::newRow("a mode no processor has") << QVariant(4011) << notOffered.arg(4011);
        QTest::newRow("a switch") << QVariant(true) << notOffered.arg(QStringLiteral("true"));
        QTest::newRow("not whole") << QVariant(4009.5)
                                   << QStringLiteral("The value 4009.5 is not a whole number.");
        QTest::newRow("offered") << QVariant(kPerCore) << QString();
    }
    void aModeNotOfferedIsRefusedWithTheReason()
    {
        QFETCH(QVariant, mode);
        QFETCH(QString, note);
        CurveRig rig;
        CpuCurveOptimizerModelHandler& handler = manualView(rig);
        ImportHardwareEntry entry = section(rig, 4000,
            { record(kModeId, mode), record(4003, true, 3), record(kPerCore, perCore(rig, -20), 5) });
        QCOMPARE(handler.checkImportRecords(entry), 0);
        QCOMPARE(recordOf(entry, kModeId).bSupported, note.isEmpty());
        QCOMPARE(recordOf(entry, kModeId).strImportNote, note);
        // The offsets go with their mode.
        QCOMPARE(recordOf(entry, kPerCore).bSupported, note.isEmpty());
    }

    void allCoresOffsetFromAProfile()
    {
        CurveRig rig;
        CpuCurveOptimizerModelHandler& handler = manualView(rig);
        ImportHardwareEntry entry = section(rig, 4000,
            { record(kModeId, kAllCores), record(4003, true, 3),
                record(kAllCores, QVariantList { -40000 }, 5) });
        handler.checkImportRecords(entry);
        QVERIFY(recordOf(entry, kAllCores).bSupported);
        handler.importTuningRecords(entry);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        QList<CompDataGroup> selection { group };
        handler.applyTuning(selection, false, true, false);
        QCOMPARE(rig.curveWrites(), QStringList { "cpu0 SetCurveOptimizerAllCores -50" });
    }

    // After a restart or a resume the state file's offsets are written at once, in range or not at all.
    void stateOffsetsAreWrittenInRange()
    {
        CurveRig rig;
        CpuCurveOptimizerModelHandler& handler = rig.start();
        QVariantList offsets = perCore(rig, 0);
        offsets[6] = -40000;
        offsets[7] = -80;
        offsets[8] = 7;
        ImportHardwareEntry state
            = section(rig, 4000, { record(kModeId, kPerCore), record(kPerCore, offsets, 5) });
        QCOMPARE(handler.importStateRecords(state), 0);
        const QList<int> written = offsetsWritten(rig);
        QCOMPARE(written.size(), rig.handler->coreSlotCount());
        QCOMPARE(written.mid(6, 3), (QList<int> { -50, -50, 0 }));

        rig.hw.record().clear();
        offsets[6] = QStringLiteral("deep");
        state = section(rig, 4000, { record(kModeId, kPerCore), record(kPerCore, offsets, 5) });
        handler.importStateRecords(state);
        QVERIFY(offsetsWritten(rig).isEmpty());
    }

    // ---- the curve shaper: one signed byte per cell on its way to the hardware

    void curveShaperTable()
    {
        CurveRig rig;
        rig.start();
        rig.startNeighbours();
        CpuCurveShaperModelHandler& shaper = *rig.curveShaper;
        QVariantList table(15, 5);
        table[0] = 300; // 44 once a byte wraps it
        table[1] = -129; // +127
        table[2] = 200; // -56
        table[3] = -40000;
        ImportHardwareEntry entry = section(rig, 4100, { record(4108, true, 3), record(4102, table, 5) });
        QCOMPARE(shaper.checkImportRecords(entry), 0);
        QVERIFY(recordOf(entry, 4102).bSupported);
        QVERIFY(recordOf(entry, 4102).strImportNote.contains(QStringLiteral("Entry 3: ")));
        QCOMPARE(shaper.importTuningRecords(entry), 0);
        CompDataGroup group;
        shaper.validateTuningChanges(group);
        const auto adjusted
            = std::count_if(group.listCompData.cbegin(), group.listCompData.cend(), [](const CompData& r) {
                  return r.bShowAlertSymbol && r.strAlertString.contains(QStringLiteral("Allowed limit"));
              });
        QCOMPARE(adjusted, 4);
        QList<CompDataGroup> selection { group };
        rig.hw.record().clear();
        shaper.applyTuning(selection, false, true, false);

        // "row,[a b c]": the bytes as the library reads them, signed.
        QList<int> bytes;
        for (const HwplatCall& call : rig.hw.calls("SetCurveShaper")) {
            const QString list
                = QString::fromStdString(call.arguments).section(QLatin1Char('['), 1).chopped(1);
            for (const QString& value : list.split(QLatin1Char(' ')))
                bytes << value.toInt();
        }
        QCOMPARE(bytes.size(), 15);
        QCOMPARE(bytes.mid(0, 4),
            (QList<int> { shaper.offsetMax(), shaper.offsetMin(), shaper.offsetMax(), shaper.offsetMin() }));
        QVERIFY(std::all_of(bytes.cbegin(), bytes.cend(),
            [&shaper](int b) { return b >= shaper.offsetMin() && b <= shaper.offsetMax(); }));

        // One cell of text: the table is refused whole, and the import leaves the cells as they are.
        table[5] = QStringLiteral("x");
        ImportHardwareEntry broken = section(rig, 4100, { record(4108, true, 3), record(4102, table, 5) });
        shaper.checkImportRecords(broken);
        QVERIFY(!recordOf(broken, 4102).bSupported);
        QCOMPARE(recordOf(broken, 4102).strImportNote,
            QStringLiteral("Entry 6: The value \"x\" is not a number."));

        // A table of another size fits the grid nowhere, and the check says so.
        for (const int cells : { 14, 200000 }) {
            ImportHardwareEntry resized
                = section(rig, 4100, { record(4108, true, 3), record(4102, QVariantList(cells, 5), 5) });
            shaper.checkImportRecords(resized);
            QVERIFY(!recordOf(resized, 4102).bSupported);
            QCOMPARE(recordOf(resized, 4102).strImportNote,
                QStringLiteral("The list holds %1 entries; this processor has 15.").arg(cells));
        }
    }

    void curveShaperStateBands()
    {
        CurveRig rig;
        rig.start();
        rig.startNeighbours();
        CpuCurveShaperModelHandler& shaper = *rig.curveShaper;
        QList<TuningRecord> records { record(4108, true, 3) };
        for (int band = 0; band < 5; ++band)
            records << record(
                4103 + band, band == 2 ? QStringLiteral("300,-129,7") : QStringLiteral("1,2,3"), 4);
        rig.hw.record().clear();
        ImportHardwareEntry state = section(rig, 4100, records);
        QCOMPARE(shaper.importStateRecords(state), 0);
        const auto calls = rig.hw.calls("SetCurveShaper");
        QCOMPARE(calls.size(), std::size_t(5));
        QCOMPARE(QString::fromStdString(calls.at(2).arguments),
            QStringLiteral("2,[%1 %2 7]").arg(shaper.offsetMax()).arg(shaper.offsetMin()));
    }
};

QTEST_GUILESS_MAIN(CurveImportedRangesTest)
#include "test_curve_imported_ranges.moc"
