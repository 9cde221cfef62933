// How a value read from a file finds its place in a control's range: clamped to the nearer end with a note,
// refused with the reason when it is no number at all, checked record by record before an import, and
// remembered so that the apply tree can say which values an import adjusted.
#include "ImportedValues.h"

#include <QSet>
#include <QTest>

#include <limits>

using namespace importedvalues;

// QTest::addColumn and QFETCH look a column's type up in Qt's meta-type system. Declaring these
// two types there lets Range<int>, and a nested QList of TuningRecord, serve as columns of the
// data tables below.
Q_DECLARE_METATYPE(Range<int>)
Q_DECLARE_METATYPE(TuningRecord)

namespace {
// Only a QVariantList gets kind 6; whatever else the value holds gets kind 1. bSupported and
// strImportNote stay at their defaults, because the test of repeated settings assigns both itself
// once the repeats are folded.
TuningRecord setting(qint32 id, const QVariant& value, bool manual = false)
{
    TuningRecord r;
    r.iConfigID = id;
    r.iValueKind = value.typeId() == QMetaType::QVariantList ? 6 : 1;
    r.value = value;
    r.bMarked = manual;
    return r;
}

// The copies agree in every field, the manual mark included, so a run made here counts as repeats
// that are alike.
QList<TuningRecord> times(int count, const TuningRecord& r)
{
    return QList<TuningRecord>(count, r);
}
} // namespace

class ImportedValuesTest : public QObject {
    Q_OBJECT

private slots:
    // The note column does two jobs. With placed true, an empty note means the value was taken as
    // it was and a filled one that it was clamped; with placed false it is the reason for the
    // refusal. The result of 0 in the refused rows is only a filler and is not compared.
    void aNumberIsPlacedInTheRange_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Range<int>>("range");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("note");
        // The first range lies wholly above 0 and the second ends at 0, so a value that collapses
        // to 0 on the way shows up as a wrong end or a wrong note.
        const Range<int> ppt { 163, 230 };
        const Range<int> offset { -50, 0 };
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("inside") << QVariant(200) << ppt << true << 200 << QString();
        QTest::newRow("at the top") << QVariant(230) << ppt << true << 230 << QString();
        QTest::newRow("above") << QVariant(100000) << ppt << true << 230
                               << "Imported Value : 100000 will be adjusted to Maximum Allowed limit : 230";
        QTest::newRow("below") << QVariant(-5) << ppt << true << 163
                               << "Imported Value : -5 will be adjusted to Minimum Allowed limit : 163";
        // 1 << 40 has 32 zero bits at its low end. Narrowed to int before the comparison it would
        // become 0 and be raised to 163; compared at full width it is lowered to 230.
        QTest::newRow("a file's 64-bit number")
            << QVariant(qint64(1) << 40) << ppt << true << 230
            << "Imported Value : 1099511627776 will be adjusted to Maximum "
               "Allowed limit : 230";
        // Converting a double to an int that cannot hold it is undefined in C++, so the comparison
        // with the ends has to come before any conversion.
        QTest::newRow("beyond every int") << QVariant(1e300) << ppt << true << 230
                                          << "Imported Value : 1e+300 will be adjusted to Maximum Allowed "
                                             "limit : 230";
        // Cut to 16 bits, -40000 becomes 65536 - 40000 = 25536, which lies above the range and
        // would end at 0. The expected -50 shows that the sign and size survive until the value is
        // clamped.
        QTest::newRow("a 16-bit wrap's worth below") << QVariant(-40000) << offset << true << -50
                                                     << "Imported Value : -40000 will be adjusted to Minimum "
                                                        "Allowed limit : -50";
        // A fraction is rounded to the nearest whole number, not cut off to 200. Rounding alone
        // leaves the note empty, so it does not count as an adjustment.
        QTest::newRow("a decimal for a whole number") << QVariant(200.6) << ppt << true << 201 << QString();
        // NaN compares false with both ends, so a clamp made of comparisons alone would let it
        // through as if it were inside.
        QTest::newRow("NaN") << QVariant(nan) << ppt << false << 0 << "The value nan is not a finite number.";
        // An infinity is refused, although it has a nearer end. Compare 1e300 above, which is just
        // as far out of range but finite, and is clamped.
        QTest::newRow("infinity") << QVariant(-inf) << ppt << false << 0
                                  << "The value -inf is not a finite number.";
        // QVariant would readily turn this text into 230, which even lies inside the range. The
        // refusal therefore has to go by the type the variant holds, not by whether it converts.
        QTest::newRow("text of a number")
            << QVariant(QStringLiteral("230")) << ppt << false << 0 << "The value \"230\" is not a number.";
        // A bool converts to 1 just as readily, and would then be raised to 163 if its type were
        // not looked at first.
        QTest::newRow("a switch") << QVariant(true) << ppt << false << 0
                                  << "The value \"true\" is not a number.";
        QTest::newRow("a list") << QVariant(QVariantList { 1, 2 }) << ppt << false << 0
                                << "A list is not a number.";
        QTest::newRow("nothing") << QVariant() << ppt << false << 0 << "The value is missing.";
        QTest::newRow("no range") << QVariant(200) << Range<int>::unknown() << false << 0
                                  << "This processor offers no range for this value.";
        // How the hardware describes a control this machine does not have: never "adjusted" to a limit of 0.
        QTest::newRow("a range of 0 to 0") << QVariant(8800) << Range<int> { 0, 0 } << false << 0
                                           << "This processor offers no range for this value.";
        // The third argument of offered() decides here: with false, the bounds 163 and 230 count
        // as no range at all, while the next row passes true with the same bounds and has 300
        // clamped to 230.
        QTest::newRow("described, not tunable")
            << QVariant(200) << Range<int>::offered(163, 230, false) << false << 0
            << "This processor offers no range for this value.";
        QTest::newRow("described and tunable")
            << QVariant(300) << Range<int>::offered(163, 230, true) << true << 230
            << "Imported Value : 300 will be adjusted to Maximum Allowed limit : 230";
        // One end at 0 is a range like any other: an offset's top, a boost override's bottom.
        QTest::newRow("up to 0") << QVariant(25) << offset << true << 0
                                 << "Imported Value : 25 will be adjusted to Maximum Allowed limit : 0";
        // Equal ends do not by themselves mean that there is no range: 95 to 95 still pulls 90 up
        // to 95, unlike the pair 0 to 0 above.
        QTest::newRow("a single value")
            << QVariant(90) << Range<int> { 95, 95 } << true << 95
            << "Imported Value : 90 will be adjusted to Minimum Allowed limit : 95";
    }
    void aNumberIsPlacedInTheRange()
    {
        QFETCH(QVariant, value);
        QFETCH(Range<int>, range);
        QFETCH(bool, placed);
        QFETCH(int, result);
        QFETCH(QString, note);
        const Placed<int> out = place(value, range);
        QCOMPARE(out.placed, placed);
        // What the value holds after a refusal is left open, so callers have to look at placed
        // before they use it.
        if (placed)
            QCOMPARE(out.value, result);
        // A note alone does not mean adjusted, since refusals carry one too. 300 in 163 to 230
        // gives true; the text "230" has a note but was not placed, and 200.6 was placed without a
        // note, so both give false.
        QCOMPARE(out.adjusted, placed && !note.isEmpty());
        QCOMPARE(out.note, note);
    }

    // The range's type decides how the value is kept: with Range<double> 1.2375 comes back with
    // its fraction, where Range<int> rounds 200.6 to 201.
    void aVoltageKeepsItsDecimals()
    {
        const Range<double> volts { 0.8, 1.55 };
        QCOMPARE(place(QVariant(1.2375), volts).value, 1.2375);
        const Placed<double> high = place(QVariant(9.5), volts);
        QCOMPARE(high.value, 1.55);
        QCOMPARE(high.note,
            QStringLiteral("Imported Value : 9.5 will be adjusted to Maximum Allowed limit : 1.55"));
        QVERIFY(!place(QVariant(std::numeric_limits<double>::quiet_NaN()), volts).placed);
        // A NaN as the lower end spoils the whole range. 1.0 is below the upper end of 1.5, but no
        // comparison could tell whether it is too low, so it is refused.
        QVERIFY(
            !place(QVariant(1.0), Range<double> { std::numeric_limits<double>::quiet_NaN(), 1.5 }).placed);
    }

    // Unlike place(), wholeNumber() neither rounds nor clamps: it gives the exact number or an
    // empty optional. The -1 in value_or turns an unexpected refusal into a plain mismatch instead
    // of a read from an empty optional.
    void namesAreWholeNumbersOrNothing()
    {
        QCOMPARE(wholeNumber(QVariant(3006)).value_or(-1), 3006);
        // The type may be double as long as the fraction is zero; 3006.5 below fails for its
        // fraction.
        QCOMPARE(wholeNumber(QVariant(3006.0)).value_or(-1), 3006);
        QString problem;
        QVERIFY(!wholeNumber(QVariant(3006.5), &problem));
        QCOMPARE(problem, QStringLiteral("The value 3006.5 is not a whole number."));
        // 1e10 is whole but larger than the greatest 32-bit int, 2147483647. The call also shows
        // that the pointer for the reason may be left out.
        QVERIFY(!wholeNumber(QVariant(1e10)));
        QVERIFY(!wholeNumber(QVariant(QStringLiteral("3006")), &problem));
        QCOMPARE(problem, QStringLiteral("The value \"3006\" is not a number."));
    }

    // The import check: a record it already refused keeps its mark; an adjusted one stays importable with
    // its note; one that cannot be placed becomes not importable with the reason.
    void theCheckMarksRecords()
    {
        const Range<int> range { 3000, 6000 };
        TuningRecord fine;
        fine.bSupported = true;
        fine.value = 4500;
        // check() returns its verdict in the record itself, through bSupported and strImportNote.
        // The later records copy this one after the check, so they start out supported and without
        // a note.
        check(fine, range);
        QVERIFY(fine.bSupported);
        QVERIFY(fine.strImportNote.isEmpty());

        TuningRecord high = fine;
        high.value = 99999;
        check(high, range);
        QVERIFY(high.bSupported);
        QCOMPARE(high.strImportNote,
            QStringLiteral("Imported Value : 99999 will be adjusted to Maximum Allowed limit : 6000"));

        TuningRecord text = fine;
        text.value = QStringLiteral("fast");
        check(text, range);
        QVERIFY(!text.bSupported);
        QCOMPARE(text.strImportNote, QStringLiteral("The value \"fast\" is not a number."));

        // bSupported is left at its default here. The text would earn a reason of its own, as in
        // the case before, but a record that comes in refused is passed over and its note stays
        // empty.
        TuningRecord foreign;
        foreign.value = QStringLiteral("fast");
        check(foreign, range);
        QVERIFY(!foreign.bSupported);
        QVERIFY(foreign.strImportNote.isEmpty());
    }

    void aListIsCheckedEntryByEntry()
    {
        // checkList() asks for the range of each entry by its index, so entries may have different
        // limits; this function ignores the index and gives them all -50 to 0. The entry type is
        // named in the calls because it cannot be deduced from a lambda.
        const auto offsets = [](int) { return Range<int> { -50, 0 }; };
        TuningRecord list;
        list.bSupported = true;
        // The second and fourth entries lie below -50. Notes count entries from 1 and take one
        // line each, and entries that fit, such as -10 and 0, add no line.
        list.value = QVariantList { -10, -40000, 0, -80 };
        checkList<int>(list, offsets);
        QVERIFY(list.bSupported);
        QCOMPARE(list.strImportNote,
            QStringLiteral(
                "Entry 2: Imported Value : -40000 will be adjusted to Minimum Allowed limit : -50\n"
                "Entry 4: Imported Value : -80 will be adjusted to Minimum Allowed limit : -50"));

        // The copy still carries the two-line note of the first check. The expected text holds
        // only the line for entry 3, so a new verdict replaces the old note, and a single entry
        // that is no number refuses the whole list.
        TuningRecord broken = list;
        broken.value = QVariantList { -10, -20, QStringLiteral("deep") };
        checkList<int>(broken, offsets);
        QVERIFY(!broken.bSupported);
        QCOMPARE(broken.strImportNote, QStringLiteral("Entry 3: The value \"deep\" is not a number."));

        // -10 would fit the range as an entry, but a bare number is not treated as a list of one.
        TuningRecord notAList = list;
        notAList.value = -10;
        checkList<int>(notAList, offsets);
        QVERIFY(!notAList.bSupported);
        QCOMPARE(notAList.strImportNote, QStringLiteral("The value \"-10\" is not a list."));
    }

    // A setting a section gives more than once, in any of its record groups, is judged once, from its first
    // record: taken once when every repeat agrees with it, refused with the reason when they disagree; the
    // check's own verdict on it, and every other setting, stay as they were, in the file's order.
    void repeatedSettingsAreJudgedOnce_data()
    {
        using Groups = QList<QList<TuningRecord>>;
        QTest::addColumn<Groups>("groups");
        QTest::addColumn<QStringList>("verdicts"); // the records left, as "ID taken|refused: note"
        const QString once = QStringLiteral("The file gives this value %1 times; it is taken once.");
        const QString unalike
            = QStringLiteral("The file gives this value %1 times, not all alike; none is taken.");
        QTest::newRow("no repeats") << Groups { { setting(8036, 30), setting(8037, 36) } }
                                    << QStringList { "8036 taken: ", "8037 taken: " };
        // Comparing every record with every other would take about 7.2 billion comparisons here,
        // so the cost of fold() has to grow far more slowly than the square of the count.
        QTest::newRow("one setting 120000 times")
            << Groups { times(120000, setting(8036, 30)) + QList<TuningRecord> { setting(8037, 36) } }
            << QStringList { "8036 taken: " + once.arg(120000), "8037 taken: " };
        // The first record of 8036 stays in its place and carries the refusal, the later one goes,
        // and 8037 between them is untouched.
        QTest::newRow("a repeat of another value, after another setting")
            << Groups { { setting(8036, 30), setting(8037, 36), setting(8036, 31) } }
            << QStringList { "8036 refused: " + unalike.arg(2), "8037 taken: " };
        // Two records are alike only if the manual mark agrees as well as the value; 30 marked and
        // 30 unmarked contradict each other.
        QTest::newRow("the same value in another manual state")
            << Groups { { setting(8036, 30, true), setting(8036, 30, false) } }
            << QStringList { "8036 refused: " + unalike.arg(2) };
        QTest::newRow("lists alike") << Groups { times(3, setting(8030, QVariantList { 0.95, 0.9 })) }
                                     << QStringList { "8030 taken: " + once.arg(3) };
        QTest::newRow("lists that differ in one entry") << Groups {
            { setting(8030, QVariantList { 0.95, 0.9 }), setting(8030, QVariantList { 0.95, 0.91 }) }
        } << QStringList { "8030 refused: " + unalike.arg(2) };
        // The count runs across groups: 1 in the first, 60000 in the second and 1 in the third
        // make 60002. The record kept is the one in the first group, so 8036 still comes before
        // 8037.
        QTest::newRow("repeats in record groups of other titles")
            << Groups { { setting(8036, 30), setting(8037, 36) }, times(60000, setting(8036, 30)),
                   { setting(8038, 12), setting(8036, 30) } }
            << QStringList { "8036 taken: " + once.arg(60002), "8037 taken: ", "8038 taken: " };
        // The check below refuses 9999. Its reason has to survive mark(), which must not put the
        // "taken once" note over it.
        QTest::newRow("refused by the check, repeated alike")
            << Groups { times(4, setting(9999, 1)) } << QStringList { "9999 refused: No such setting." };
    }
    void repeatedSettingsAreJudgedOnce()
    {
        QFETCH(QList<QList<TuningRecord>>, groups);
        QFETCH(QStringList, verdicts);
        HandlerConfiguration section;
        for (const QList<TuningRecord>& records : groups)
            section.listGroups.append(
                TuningRecordGroup { QStringLiteral("RAM %1").arg(section.listGroups.size()), 8000, records });
        // The order is fixed: fold() comes before the check, which must meet each setting once,
        // and mark() comes after it, because the check assigns bSupported and the note afresh and
        // would wipe out a verdict written earlier.
        const Repeats repeats = Repeats::fold(section);
        // The owner's check, as it sees the section: every setting once.
        QSet<qint32> seen;
        // The set of seen IDs spans all groups, so a repeat left behind in another group is caught
        // as well.
        for (TuningRecordGroup& group : section.listGroups)
            for (TuningRecord& r : group.listRecords) {
                QVERIFY2(!seen.contains(r.iConfigID), "the check saw a setting twice");
                seen.insert(r.iConfigID);
                r.bSupported = r.iConfigID != 9999;
                r.strImportNote = r.bSupported ? QString() : QStringLiteral("No such setting.");
            }
        repeats.mark(section);
        QStringList shown;
        for (const TuningRecordGroup& group : section.listGroups)
            for (const TuningRecord& r : group.listRecords)
                shown << QString::number(r.iConfigID) + (r.bSupported ? " taken: " : " refused: ")
                        + r.strImportNote;
        // Comparing the whole list pins the order and the number of the records left, not just
        // their verdicts.
        QCOMPARE(shown, verdicts);
    }

    // A section is judged whole: a record that needs another is refused with it, for its reason, unless it
    // is refused for a reason of its own; and no record the check does not take is left without a word.
    void refusalsSayWhy_data()
    {
        QTest::addColumn<bool>("neededTaken");
        QTest::addColumn<QString>("neededNote");
        QTest::addColumn<QString>("ownNote"); // the dependent's own refusal, empty: it was taken
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("note");
        const QString length = QStringLiteral("The list holds 32 entries; this processor has 16.");
        QTest::newRow("the needed one taken") << true << QString() << QString() << true << QString();
        // The dependent was taken until now, so it receives the needed record's reason word for
        // word.
        QTest::newRow("refused with it") << false << length << QString() << false << length;
        QTest::newRow("its own reason stands")
            << false << length << QStringLiteral("Own reason.") << false << QStringLiteral("Own reason.");
        // With no reason to pass on, the dependent gets a general sentence, so that it is not
        // refused in silence.
        QTest::newRow("a needed one without a word")
            << false << QString() << QString() << false
            << QStringLiteral("The value it goes with is not imported.");
    }
    void refusalsSayWhy()
    {
        QFETCH(bool, neededTaken);
        QFETCH(QString, neededNote);
        QFETCH(QString, ownNote);
        QFETCH(bool, taken);
        QFETCH(QString, note);
        TuningRecord needed;
        needed.bSupported = neededTaken;
        needed.strImportNote = neededNote;
        TuningRecord dependent;
        dependent.bSupported = ownNote.isEmpty();
        dependent.strImportNote = ownNote;
        // Only the first argument is changed. The needed record keeps its empty note, which is why
        // explainRefusals() can still fill it below.
        refuseWith(dependent, needed);
        QCOMPARE(dependent.bSupported, taken);
        QCOMPARE(dependent.strImportNote, note);

        // The last word of a check: whatever it refused without a reason gets the fallback, nothing else.
        QList<TuningRecord> records { needed, dependent, TuningRecord {} };
        // A record that was taken and has no note must not receive the fallback: an empty note
        // counts as a gap only on a refused record.
        records[2].bSupported = true;
        explainRefusals(records, QStringLiteral("Fallback."));
        QCOMPARE(records[0].strImportNote,
            neededTaken                ? QString()
                : neededNote.isEmpty() ? QStringLiteral("Fallback.")
                                       : neededNote);
        QCOMPARE(records[1].strImportNote, note);
        QVERIFY(records[2].strImportNote.isEmpty());
    }

    void aSectionNothingTakesIsRefusedRecordByRecord()
    {
        TuningRecord own;
        own.strImportNote = QStringLiteral("Own reason.");
        ImportHardwareEntry section { 4100, {},
            { TuningRecordGroup { QStringLiteral("CPU"), 4101, { TuningRecord {}, own } } } };
        // Support is switched on first so that refuseSection() has something to take away;
        // otherwise the check after it could pass on a section that was never supported.
        section.setSupported(true);
        refuseSection(section, QStringLiteral("No Curve Shaper."));
        QVERIFY(!section.isSupported());
        QCOMPARE(
            section.listGroups.first().listRecords.at(0).strImportNote, QStringLiteral("No Curve Shaper."));
        QCOMPARE(section.listGroups.first().listRecords.at(1).strImportNote, QStringLiteral("Own reason."));
        for (const TuningRecord& record : section.listGroups.first().listRecords)
            QVERIFY(!record.bSupported);
    }

    // The apply tree's row of an adjusted control carries the note, after any alert of its own, only while
    // the control still holds what the import gave it.
    void adjustedValuesMarkTheirRows()
    {
        AdjustedValues adjusted;
        adjusted.remember(3009, 1, place(QVariant(100000), Range<int> { 163, 230 }));
        // 100 lies inside 50 to 160, so this placement has no note. It is passed in to show below
        // that remembering it marks no row.
        adjusted.remember(3010, 1, place(QVariant(100), Range<int> { 50, 160 }));
        QVERIFY(!adjusted.isEmpty());

        CompData row;
        // The row is found by component and index, and 230 is the value the import placed, not the
        // 100000 from the file. That match is what lets the note appear.
        adjusted.mark(row, 3009, 1, 230);
        QVERIFY(row.bShowAlertSymbol);
        QCOMPARE(row.strAlertString,
            QStringLiteral("Imported Value : 100000 will be adjusted to Maximum Allowed limit : 230"));

        CompData alerted;
        alerted.bShowAlertSymbol = true;
        alerted.strAlertString = QStringLiteral("Own alert");
        adjusted.mark(alerted, 3009, 1, 230);
        QVERIFY(alerted.strAlertString.startsWith(QStringLiteral("Own alert\nImported Value : 100000")));

        // Each call starts from a fresh row, so no mark carries over from one case to the next.
        const auto untouched = [&adjusted](int id, int index, const QVariant& chosen) {
            CompData other;
            adjusted.mark(other, id, index, chosen);
            return !other.bShowAlertSymbol && other.strAlertString.isEmpty();
        };
        QVERIFY(untouched(3009, 1, 200)); // edited since the import
        QVERIFY(untouched(3009, 2, 230)); // another control of the same component
        QVERIFY(untouched(3010, 1, 100)); // placed as it was: nothing to tell
        adjusted.clear();
        // This repeats the very lookup that marked the first row, so only clear() can account for
        // the difference.
        QVERIFY(untouched(3009, 1, 230));
    }
};

QTEST_GUILESS_MAIN(ImportedValuesTest)
#include "test_imported_values.moc"
