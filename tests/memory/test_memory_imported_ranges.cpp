// Hostile values in a memory profile: timings that an 8-bit or 16-bit register would wrap, a clock far
// beyond the page's range, voltages above and below it, NaN and text. The import check names what cannot be
// placed; after the import and the apply, each setting's firmware write lies inside its control's range,
// and the apply tree names the values the import adjusted.
#include "ImportExportHandler.h"
#include "MemoryCompDetails.h"
#include "MemoryIds.h"
#include "MemoryPageRig.h"

#include <QtTest>

#include <limits>

using Page = tmtest::MemoryPageRig;

namespace {

enum class Lands { Top, Bottom, Refused };

// A note that brings a value to a limit of 0, on any of its lines.
const QRegularExpression kLimitOfZero(
    QStringLiteral("Allowed limit : 0$"), QRegularExpression::MultilineOption);

TuningRecord record(int id, const QVariant& value)
{
    TuningRecord r;
    r.iConfigID = id;
    r.value = value;
    r.iValueKind = value.typeId() == QMetaType::Double ? 2 : 1;
    r.bMarked = true; // in Manual, so that it takes part in the change
    return r;
}

// The memory section of a profile with one group of records.
ImportHardwareEntry memorySection(
    const QList<TuningRecord>& records, const QString& name = QStringLiteral("RAM - 32 GB DDR5"))
{
    ImportHardwareEntry entry;
    entry.iConfigID = 8000;
    entry.listGroups = { TuningRecordGroup { name, 8000, records } };
    return entry;
}

// A row for each machine profile, in the column "machine".
void addMachineRows(std::initializer_list<const char*> machines)
{
    QTest::addColumn<QString>("machine");
    for (const char* machine : machines)
        QTest::newRow(machine) << QString::fromLatin1(machine);
}

// The default machine with its processor's LN2 mode on or off.
std::string defaultWithLn2Mode(bool on)
{
    return tmtest::SimulatedHardware::profileWith(
        "default.json", nlohmann::json { { "processor", { { "ln2Mode", on } } } });
}

} // namespace

Q_DECLARE_METATYPE(Lands)

class MemoryImportedRangesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<Lands>(); }

    void settingsFromAProfile_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Lands>("lands");
        QTest::addColumn<QString>("setter");
        QTest::addColumn<double>("unit"); // the page's value per unit the firmware takes
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("tCL that a byte would wrap")
            << 5 << 8036 << QVariant(300) << Lands::Top << "SetMemCtrlTcl" << 1.0;
        QTest::newRow("tCL below") << 5 << 8036 << QVariant(-5) << Lands::Bottom << "SetMemCtrlTcl" << 1.0;
        QTest::newRow("tCL NaN") << 5 << 8036 << QVariant(nan) << Lands::Refused << "SetMemCtrlTcl" << 1.0;
        QTest::newRow("tCL as text") << 5 << 8036 << QVariant(QStringLiteral("16")) << Lands::Refused
                                     << "SetMemCtrlTcl" << 1.0;
        QTest::newRow("tRFC that 16 bits would wrap")
            << 5 << 8043 << QVariant(70000) << Lands::Top << "SetMemCtrlTrfc" << 1.0;
        QTest::newRow("memory clock far above")
            << 1 << 8014 << QVariant(99999) << Lands::Top << "SetCurrentMemClock" << 2.0;
        QTest::newRow("voltage above") << 3 << 8020 << QVariant(9.9) << Lands::Top << "SetMemVDDIO" << 0.001;
        QTest::newRow("voltage below")
            << 3 << 8020 << QVariant(-1.0) << Lands::Bottom << "SetMemVDDIO" << 0.001;
        QTest::newRow("voltage infinite") << 3 << 8020 << QVariant(std::numeric_limits<double>::infinity())
                                          << Lands::Refused << "SetMemVDDIO" << 0.001;
    }
    void settingsFromAProfile()
    {
        QFETCH(int, group);
        QFETCH(int, id);
        QFETCH(QVariant, value);
        QFETCH(Lands, lands);
        QFETCH(QString, setter);
        QFETCH(double, unit);
        Page page;
        MemoryModelHandler& handler = page.buildShown();
        MemoryCompDetails* item = page.setting(group, id);
        QVERIFY(item);
        const double lowest = item->getVarMinValue().toDouble();
        const double highest = item->getVarMaxValue().toDouble();
        const QVariant before = item->getVarTuningVal();

        ImportHardwareEntry entry = memorySection({ record(id, value) });
        QCOMPARE(handler.checkImportRecords(entry), 0);
        const TuningRecord& checked = entry.listGroups.first().listRecords.first();
        QCOMPARE(checked.bSupported, lands != Lands::Refused);
        QVERIFY(!checked.strImportNote.isEmpty());
        QCOMPARE(handler.importTuningRecords(entry), 0);
        const double expected = lands == Lands::Top ? highest : lowest;
        if (lands == Lands::Refused)
            QCOMPARE(item->getVarTuningVal(), before);
        else
            QCOMPARE(item->getVarTuningVal().toDouble(), expected);

        CompDataGroup changes;
        handler.validateTuningChanges(changes);
        if (lands != Lands::Refused) {
            const auto row = std::find_if(changes.listCompData.cbegin(), changes.listCompData.cend(),
                [id](const CompData& r) { return r.iConfigID == id; });
            QVERIFY(row != changes.listCompData.cend());
            QVERIFY(row->bShowAlertSymbol);
            QVERIFY(row->strAlertString.contains(QStringLiteral("Allowed limit")));
        }
        QList<CompDataGroup> selection { changes };
        page.hw.record().clear();
        handler.applyTuning(selection, true, false, true);
        const auto calls = page.hw.calls(setter.toStdString());
        for (const HwplatCall& call : calls) {
            const double shown = std::stod(call.arguments) * unit;
            QVERIFY2(shown >= lowest - 1e-9 && shown <= highest + 1e-9, call.arguments.c_str());
        }
        if (lands != Lands::Refused) {
            QCOMPARE(calls.size(), std::size_t(1));
            QCOMPARE(std::stod(calls.front().arguments) * unit, expected);
        }
    }

    // A voltage the LN2 mode limits while it is off (VDD 11 S3: 0.9 to 1.5 V, LN2 limit 1.3 V) takes from a
    // profile no more than its box does, and no apply writes more, whatever the page was left holding; with
    // the LN2 mode on, the top of the range holds.
    void ln2LimitHoldsForAFileAndTheApply_data()
    {
        QTest::addColumn<bool>("ln2Mode");
        QTest::addColumn<double>("limit");
        QTest::newRow("LN2 mode off") << false << 1.3;
        QTest::newRow("LN2 mode on") << true << 1.5;
    }
    void ln2LimitHoldsForAFileAndTheApply()
    {
        QFETCH(bool, ln2Mode);
        QFETCH(double, limit);
        Page page(defaultWithLn2Mode(ln2Mode));
        MemoryModelHandler& handler = page.buildShown();
        MemoryCompDetails* item = page.setting(3, 8023);
        QVERIFY(item);
        QCOMPARE(item->getVarMaxValue().toDouble(), 1.5);
        QCOMPARE(item->getBLN2Limited(), !ln2Mode);
        QCOMPARE(item->getVarUpperLimit().toDouble(), limit);

        ImportHardwareEntry entry = memorySection({ record(8023, 1.5) });
        QCOMPARE(handler.checkImportRecords(entry), 0);
        const TuningRecord& checked = entry.listGroups.first().listRecords.first();
        QVERIFY(checked.bSupported);
        QCOMPARE(checked.strImportNote,
            ln2Mode ? QString()
                    : QStringLiteral("Imported Value : 1.5 will be adjusted to Maximum Allowed limit : 1.3"));
        QCOMPARE(handler.importTuningRecords(entry), 0);
        QCOMPARE(item->getVarTuningVal().toDouble(), limit);
        const auto applied = [&] {
            CompDataGroup changes;
            handler.validateTuningChanges(changes);
            QList<CompDataGroup> selection { changes };
            page.hw.record().clear();
            handler.applyTuning(selection, true, false, true);
            return page.hw.calls("SetMemVDD11S3");
        };
        const auto calls = applied();
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(std::stod(calls.front().arguments), limit * 1000);

        // A value above the limit that reached the page by any other road is refused whole, with the limit.
        item->setVarTuningVal(1.5);
        CompDataGroup changes;
        handler.validateTuningChanges(changes);
        const auto row = std::find_if(changes.listCompData.cbegin(), changes.listCompData.cend(),
            [](const CompData& r) { return r.iConfigID == 8023; });
        QVERIFY(row != changes.listCompData.cend());
        QCOMPARE(row->bException, !ln2Mode);
        if (!ln2Mode) {
            QCOMPARE(row->strExceptionString, QStringLiteral("Cannot set value beyond LN2 limit: 1.3"));
            QVERIFY(applied().empty());
        }
    }

    // A module profile gives VDD 11 S3 its own VDD (1.35 V): loaded at the LN2 limit while that holds, as
    // the pop-up before the load says, and written so.
    void aModuleProfileLoadsAtTheLn2Limit_data() { ln2LimitHoldsForAFileAndTheApply_data(); }
    void aModuleProfileLoadsAtTheLn2Limit()
    {
        QFETCH(bool, ln2Mode);
        QFETCH(double, limit);
        Page page(defaultWithLn2Mode(ln2Mode));
        MemoryModelHandler& handler = page.build();
        MemoryModel& model = page.model();
        model.handleXPRFModeChange(1);
        MemoryCompDetails* item = page.setting(3, 8023);
        QVERIFY(item);
        QCOMPARE(item->getVarTuningVal().toDouble(), std::min(1.35, limit));
        CompDataGroup changes;
        QCOMPARE(handler.validateTuningChanges(changes), 0);
        QList<CompDataGroup> selection { changes };
        page.hw.record().clear();
        handler.applyTuning(selection, true, false, true);
        QVERIFY(selection.isEmpty());
        const auto calls = page.hw.calls("SetMemVDD11S3");
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(std::stod(calls.front().arguments), std::min(1350.0, limit * 1000));
    }

    // The per-CCD voltages are one list: placed whole, each in its own CCD's range, or not at all.
    void perCcdVoltages()
    {
        Page page;
        MemoryModelHandler& handler = page.build();
        QList<MemoryCompDetails*> dies;
        for (MemoryCompDetails* item : page.model().allSettings())
            if (item->getIConfigID() == memid::kVddgPerCcd)
                dies << item;
        if (dies.isEmpty())
            QSKIP("the machine has no per-CCD voltage");
        QVariantList volts(dies.size(), 9.9);
        ImportHardwareEntry entry = memorySection({ record(memid::kVddgPerCcd, volts) });
        handler.checkImportRecords(entry);
        QVERIFY(entry.listGroups.first().listRecords.first().bSupported);
        QCOMPARE(handler.importTuningRecords(entry), 0);
        for (MemoryCompDetails* die : dies)
            QCOMPARE(die->getVarTuningVal().toDouble(), die->getVarMaxValue().toDouble());

        volts[0] = QStringLiteral("high");
        entry.listGroups.first().listRecords.first().value = volts;
        entry.listGroups.first().listRecords.first().bSupported = false;
        handler.checkImportRecords(entry);
        QVERIFY(!entry.listGroups.first().listRecords.first().bSupported);
        QCOMPARE(entry.listGroups.first().listRecords.first().strImportNote,
            QStringLiteral("Entry 1: The value \"high\" is not a number."));
    }

    // A list of another machine's per-die voltages gives this one its first entries, and the note names the
    // entries left out, for the CCD and the IOD voltages alike and for a list of any length.
    void perDieVoltagesOfALargerMachine_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("extra"); // entries beyond this machine's CCDs
        QTest::newRow("CCD voltages of twelve CCDs") << memid::kVddgPerCcd << 10;
        QTest::newRow("IOD voltages of twelve CCDs") << memid::kVddgPerIod << 10;
        QTest::newRow("one entry more") << memid::kVddgPerCcd << 1;
        QTest::newRow("a million entries") << memid::kVddgPerIod << 1000000;
        QTest::newRow("this machine's own") << memid::kVddgPerCcd << 0;
    }
    void perDieVoltagesOfALargerMachine()
    {
        QFETCH(int, id);
        QFETCH(int, extra);
        Page page;
        MemoryModelHandler& handler = page.build();
        QList<MemoryCompDetails*> dies;
        for (MemoryCompDetails* item : page.model().allSettings())
            if (item->getIConfigID() == id)
                dies << item;
        QVERIFY(!dies.isEmpty());
        const int own = int(dies.size());
        const double lowest = dies.first()->getVarMinValue().toDouble();
        const QVariantList volts(own + extra, lowest);
        ImportHardwareEntry entry = memorySection({ record(id, volts) });
        QCOMPARE(handler.checkImportRecords(entry), 0);
        const TuningRecord& checked = entry.listGroups.first().listRecords.first();
        QVERIFY(checked.bSupported);
        // Named as the tree names the list's rows, from CCD 0.
        const QString note = extra == 0 ? QString()
            : extra == 1                ? QStringLiteral(
                                 "The value for CCD %1 is for a CCD this processor does not have; it is left out.")
                               .arg(own)
                         : QStringLiteral("The values for CCD %1 to CCD %2 are for CCDs this processor does "
                                          "not have; they are left out.")
                               .arg(own)
                               .arg(own + extra - 1);
        QCOMPARE(checked.strImportNote, note);
        QCOMPARE(handler.importTuningRecords(entry), 0);
        for (MemoryCompDetails* die : dies)
            QCOMPARE(die->getVarTuningVal().toDouble(), lowest);
    }

    // A profile whose memory profile this module lacks selects none, and the page goes back to the choice in
    // force rather than keep the one shown before, under the new profile's name.
    void aRefusedMemoryProfileLeavesTheOneInForce()
    {
        Page page;
        MemoryModelHandler& handler = page.buildShown();
        const int inForce = page.model().getIAppliedXprfModeID();
        QVERIFY(inForce != memid::kXprfModePersistent);
        const auto load = [&handler](int profile) {
            ImportHardwareEntry entry = memorySection({ record(memid::kXprfMode, memid::kXprfModePersistent),
                record(memid::kXprfProfile, profile) });
            QCOMPARE(handler.checkImportRecords(entry), 0);
            QCOMPARE(handler.importTuningRecords(entry = importedvalues::importable(entry)), 0);
        };
        load(1);
        QCOMPARE(page.model().getIXprfModeID(), memid::kXprfModePersistent);
        QCOMPARE(page.model().getIMemXPRFProfileTuning(), 1);
        load(7);
        QCOMPARE(page.model().getIXprfModeID(), inForce);
        QVERIFY(!page.model().getBIsXPRFLoaded());
    }

    // A memory profile's mode and profile index pick a choice of the page, or none: the check refuses one
    // the page does not offer with the reason (a mode whose profile it refuses, too), and the import leaves
    // the page's choice as it is.
    void memoryProfileChoices_data()
    {
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QVariant>("profile");
        QTest::addColumn<QStringList>("notes"); // mode, profile; empty where importable
        const QString notOffered
            = QStringLiteral("The value %1 is not one of the choices this processor offers.");
        // A mode that loads a memory profile goes with its profile.
        const QString noProfile
            = QStringLiteral("This mode needs a memory profile; this module has none the file names.");
        QTest::newRow("mode 99") << QVariant(99) << QVariant(0)
                                 << QStringList { notOffered.arg(99), QString() };
        QTest::newRow("mode as text")
            << QVariant(QStringLiteral("on the fly")) << QVariant(0)
            << QStringList { "The value \"on the fly\" is not a number.", QString() };
        QTest::newRow("profile 7") << QVariant(memid::kXprfModeOnTheFly) << QVariant(7)
                                   << QStringList { noProfile, notOffered.arg(7) };
        QTest::newRow("profile as text")
            << QVariant(memid::kXprfModeOnTheFly) << QVariant(QStringLiteral("0"))
            << QStringList { noProfile, "The value \"0\" is not a number." };
        QTest::newRow("profile -1") << QVariant(memid::kXprfModeOnTheFly) << QVariant(-1)
                                    << QStringList { noProfile, notOffered.arg(-1) };
    }
    void memoryProfileChoices()
    {
        QFETCH(QVariant, mode);
        QFETCH(QVariant, profile);
        QFETCH(QStringList, notes);
        Page page;
        MemoryModelHandler& handler = page.buildShown();
        const int modeBefore = page.model().getIXprfModeID();
        const int profileBefore = page.model().getIMemXPRFProfileTuning();
        ImportHardwareEntry entry
            = memorySection({ record(memid::kXprfMode, mode), record(memid::kXprfProfile, profile) });
        ImportHardwareEntry checked = entry;
        QCOMPARE(handler.checkImportRecords(checked), 0);
        QStringList verdicts;
        for (const TuningRecord& r : checked.listGroups.first().listRecords) {
            QCOMPARE(r.bSupported, r.strImportNote.isEmpty());
            verdicts << r.strImportNote;
        }
        QCOMPARE(verdicts, notes);

        QCOMPARE(handler.importTuningRecords(entry), 0);
        QCOMPARE(page.model().getIXprfModeID(), modeBefore);
        QCOMPARE(page.model().getIMemXPRFProfileTuning(), profileBefore);
        CompDataGroup changes;
        handler.validateTuningChanges(changes);
        QList<CompDataGroup> selection { changes };
        page.hw.record().clear();
        handler.applyTuning(selection, true, false, true);
        QVERIFY2(page.hw.callNames().filter(QStringLiteral("Set")).isEmpty(),
            qPrintable(page.hw.callNames().join(QLatin1Char(' '))));
    }

    // Every memory setting, far past the top of its range, on every shipped machine, as a profile moved from
    // another machine holds it: placed at a real limit, or refused with the reason; never "adjusted" to a
    // limit of 0. What the check lets through validates without an exception, within each setting's range
    // and, for a named code, among its choices.
    void everySettingOnEveryMachine_data()
    {
        addMachineRows(
            { "default.json", "one-ccd.json", "four-ccd.json", "max-cores.json", "ddr4-older.json" });
    }
    void everySettingOnEveryMachine()
    {
        QFETCH(QString, machine);
        Page page(machine.toStdString());
        MemoryModelHandler& handler = page.buildShown();
        QList<TuningRecord> records;
        for (int id = memid::kMemoryClock; id <= 8106; ++id) {
            if (id == memid::kVddgPerCcd || id == memid::kVddgPerIod)
                records << record(id, QVariantList(12, 99.0));
            else if (id != 8031 && id != 8033)
                records << record(id, 99999);
        }
        ImportHardwareEntry entry = memorySection(records, QStringLiteral("RAM - moved"));
        QCOMPARE(handler.checkImportRecords(entry), 0);
        for (const TuningRecord& r : entry.listGroups.first().listRecords) {
            const QByteArray what
                = machine.toUtf8() + " " + QByteArray::number(r.iConfigID) + ": " + r.strImportNote.toUtf8();
            QVERIFY2(!r.strImportNote.contains(kLimitOfZero), what.constData());
            QVERIFY2(r.bSupported || !r.strImportNote.isEmpty(), what.constData());
        }

        ImportHardwareEntry taken = importedvalues::importable(entry);
        QCOMPARE(handler.importTuningRecords(taken), 0);
        CompDataGroup changes;
        handler.validateTuningChanges(changes);
        QVERIFY(!changes.listCompData.isEmpty());
        for (const CompData& row : changes.listCompData) {
            QVERIFY2(!row.bException, qPrintable(row.strExceptionString));
            for (const MemoryCompDetails* item : page.model().allSettings()) {
                if (item->getIConfigID() != row.iConfigID || !item->getVarTuningVal().isValid())
                    continue;
                const double value = item->getVarTuningVal().toDouble();
                const QByteArray what = machine.toUtf8() + " " + QByteArray::number(row.iConfigID) + " = "
                    + QByteArray::number(value);
                QVERIFY2(value >= item->getVarMinValue().toDouble() - 1e-9
                        && value <= item->getVarMaxValue().toDouble() + 1e-9,
                    what.constData());
                if (item->getBMemMappingReq())
                    QVERIFY2(item->getVarlDataBuffer().contains(QVariant(static_cast<int>(value))),
                        what.constData());
            }
        }
    }

    // A profile from another memory: a named code of its own that this memory's list does not hold, a
    // setting this memory does not have, one it only shows. Each is refused with the reason and leaves the
    // page's value as it was.
    void settingsOfAnotherMemory_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("note"); // empty: taken
        const QString notAChoice
            = QStringLiteral("The value %1 is not one of the choices this processor offers.");
        const QString noSuch = QStringLiteral("This memory has no such setting.");
        QTest::newRow("a DDR4 drive strength on DDR5")
            << "default.json" << 8074 << QVariant(12) << notAChoice.arg(12);
        QTest::newRow("a DDR5 drive strength on DDR4")
            << "ddr4-older.json" << 8074 << QVariant(120) << notAChoice.arg(120);
        QTest::newRow("a drive strength of both") << "default.json" << 8074 << QVariant(30) << QString();
        QTest::newRow("a DDR4 termination on DDR5")
            << "default.json" << 8077 << QVariant(8) << notAChoice.arg(8);
        QTest::newRow("Velto on DDR4") << "ddr4-older.json" << 8103 << QVariant(15) << noSuch;
        QTest::newRow("Trfc4 on DDR5") << "default.json" << 8045 << QVariant(600) << noSuch;
        QTest::newRow("the voltages' couple switch on DDR4")
            << "ddr4-older.json" << 8019 << QVariant(true) << noSuch;
        QTest::newRow("a switch of 99999")
            << "default.json" << 8016 << QVariant(99999) << notAChoice.arg(99999);
        QTest::newRow("a couple switch of 2") << "default.json" << 8019 << QVariant(2) << notAChoice.arg(2);
    }
    void settingsOfAnotherMemory()
    {
        QFETCH(QString, machine);
        QFETCH(int, id);
        QFETCH(QVariant, value);
        QFETCH(QString, note);
        Page page(machine.toStdString());
        MemoryModelHandler& handler = page.buildShown();
        QVariant before;
        for (const MemoryCompDetails* item : page.model().allSettings())
            if (item->getIConfigID() == id)
                before = item->getVarTuningVal();
        ImportHardwareEntry entry = memorySection({ record(id, value) }, QStringLiteral("RAM - moved"));
        QCOMPARE(handler.checkImportRecords(entry), 0);
        const TuningRecord& verdict = entry.listGroups.first().listRecords.first();
        QCOMPARE(verdict.strImportNote, note);
        QCOMPARE(verdict.bSupported, note.isEmpty());

        ImportHardwareEntry taken = importedvalues::importable(entry);
        QCOMPARE(handler.importTuningRecords(taken), 0);
        for (const MemoryCompDetails* item : page.model().allSettings())
            if (item->getIConfigID() == id)
                QCOMPARE(item->getVarTuningVal(), note.isEmpty() ? value : before);
    }

    // The U clock follows the memory clock: a profile holds it as it was shown, on any machine. It is never
    // set from the file, shows no row of the import tree and is not counted among the refused values, so a
    // profile saved here imports whole.
    void theUClockIsShownOnlyAndNeverAValueOfTheFile_data()
    {
        addMachineRows({ "default.json", "four-ccd.json", "ddr4-older.json" });
    }
    void theUClockIsShownOnlyAndNeverAValueOfTheFile()
    {
        QFETCH(QString, machine);
        Page page(machine.toStdString());
        MemoryModelHandler& handler = page.buildShown();
        ImportHardwareEntry entry
            = memorySection({ record(int(memid::kUClock), QVariant(4400)) }, QStringLiteral("RAM - moved"));
        QCOMPARE(handler.checkImportRecords(entry), 0);
        const TuningRecord& verdict = entry.listGroups.first().listRecords.first();
        QVERIFY(!verdict.bSupported);
        QVERIFY(verdict.bViewState);
        QVERIFY(ImportExportHandler::refusedRecords({ entry }).isEmpty());
    }
};

QTEST_GUILESS_MAIN(MemoryImportedRangesTest)
#include "test_memory_imported_ranges.moc"
