// What the import check ticks for the memory is what the Apply after the import writes: each record is judged
// in the state the import leaves the page in (Auto or Manual, the couple switches, the per-CCD states, the
// Cmd2t/GearDownEn exclusion, the view the profile is loaded in, the SOC rail the graphics may hold). A
// ticked record is written or in force already, a record taken quietly shows no row and nothing writes it,
// and a refused one says why. The writes are read from the simulated library's record of what it holds.
#include "ImportExportHandler.h"
#include "MemoryCompDetails.h"
#include "MemoryIds.h"
#include "MemoryModel.h"
#include "MemoryPageRig.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Page = tmtest::MemoryPageRig;

namespace {

enum class Fate { Ticked, Quiet, Refused };

// How the check leaves one record, and a part of the reason when it refuses it.
struct Verdict {
    int id = 0;
    Fate fate = Fate::Ticked;
    QString why;
};

// A register and the value it holds after the Apply (a firmware write waiting for the restart, else the
// value in force); NaN: nothing was written to it.
struct After {
    QString key;
    double value = 0.0;
};

constexpr double kUnwritten = std::numeric_limits<double>::quiet_NaN();

TuningRecord record(int id, const QVariant& value, bool manual)
{
    TuningRecord r;
    r.iConfigID = id;
    r.value = value;
    r.bMarked = manual;
    r.iValueKind = value.typeId() == QMetaType::QVariantList
        ? (value.toList().value(0).typeId() == QMetaType::Bool ? 7 : 6)
        : value.typeId() == QMetaType::Double ? 2
        : value.typeId() == QMetaType::Bool   ? 3
                                              : 1;
    return r;
}

// The per-CCD states and values of a voltage, as a profile keeps them: the states' record, then the values'.
QList<TuningRecord> perDie(int id, const QVariantList& manual, const QVariantList& volts)
{
    return { record(id + 1, manual, false), record(id, volts, manual.value(0).toBool()) };
}

QString shownFate(Fate fate)
{
    return fate == Fate::Ticked ? QStringLiteral("ticked")
        : fate == Fate::Quiet   ? QStringLiteral("quiet")
                                : QStringLiteral("refused");
}

Fate fateOf(const TuningRecord& r)
{
    if (!r.bSupported)
        return Fate::Refused;
    return r.bQuiet ? Fate::Quiet : Fate::Ticked;
}

} // namespace

Q_DECLARE_METATYPE(QList<TuningRecord>)
Q_DECLARE_METATYPE(QList<Verdict>)
Q_DECLARE_METATYPE(QList<After>)

class TestMemoryImportWrites : public QObject {
    Q_OBJECT

    // One row: a machine, the view the page is in and the one the profile is judged and loaded in, the
    // memory section of a profile, whether the graphics hold the SOC rail, the verdicts and the registers.
    static void columns()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("pageView");
        QTest::addColumn<int>("profileView");
        QTest::addColumn<bool>("graphicsManual");
        // The graphics mode the profile's own graphics section brings (1 by hand, 0 by default), -1 for none.
        QTest::addColumn<int>("profileGraphics");
        QTest::addColumn<QList<TuningRecord>>("records");
        QTest::addColumn<QList<Verdict>>("verdicts");
        QTest::addColumn<QList<After>>("after");
    }

    static void row(const char* name, const char* machine, int view, const QList<TuningRecord>& records,
        const QList<Verdict>& verdicts, const QList<After>& after)
    {
        QTest::newRow(name) << QString::fromLatin1(machine) << view << view << false << -1 << records
                            << verdicts << after;
    }

    // The check, the import of what it takes, the change group and its Apply, as the program runs them.
    static void importAndApply()
    {
        QFETCH(QString, machine);
        QFETCH(int, pageView);
        QFETCH(int, profileView);
        QFETCH(bool, graphicsManual);
        QFETCH(int, profileGraphics);
        QFETCH(QList<TuningRecord>, records);
        QFETCH(QList<Verdict>, verdicts);
        QFETCH(QList<After>, after);
        Page page(machine.toStdString(), 0);
        MemoryModelHandler& handler = page.build();
        QVERIFY(handler.isHardwareSupported(4));
        handler.handleHardwareViewChanged(4, pageView);
        page.model().setSocRailHeldByGraphics(graphicsManual);

        ImportHardwareEntry entry;
        entry.iConfigID = MemoryModelHandler::kConfigId;
        entry.iView = profileView;
        entry.listGroups = { TuningRecordGroup { QStringLiteral("RAM - 32 GB DDR5"), 8000, records } };
        QList<ImportHardwareEntry> earlier;
        if (profileGraphics >= 0) {
            TuningRecord mode;
            mode.iConfigID = 6002;
            mode.iValueKind = 3;
            mode.value = profileGraphics == 1;
            mode.bSupported = true;
            ImportHardwareEntry graphics;
            graphics.iConfigID = 6000;
            graphics.setSupported(true);
            graphics.listGroups = { TuningRecordGroup { QStringLiteral("CPU"), 0, { mode } } };
            earlier << graphics;
            entry.pProfileSections = &earlier;
        }
        QCOMPARE(handler.checkImportRecords(entry), 0);
        // The graphics section, taken before the memory's, sets the graphics mode the page follows.
        if (profileGraphics >= 0)
            page.model().setSocRailHeldByGraphics(profileGraphics == 1);
        const QList<TuningRecord>& checked = entry.listGroups.first().listRecords;
        for (const Verdict& verdict : verdicts) {
            const auto found = std::find_if(checked.cbegin(), checked.cend(),
                [&verdict](const TuningRecord& r) { return r.iConfigID == verdict.id; });
            QVERIFY(found != checked.cend());
            QVERIFY2(fateOf(*found) == verdict.fate,
                qPrintable(QStringLiteral("%1 is %2: %3")
                               .arg(verdict.id)
                               .arg(shownFate(fateOf(*found)), found->strImportNote)));
            QVERIFY2(found->strImportNote.contains(verdict.why), qPrintable(found->strImportNote));
            // A record taken quietly shows no row of the import tree.
            if (verdict.fate == Fate::Quiet)
                QCOMPARE(ImportExportHandler::rowsOf(*found), 0);
        }

        // The profile is taken and applied in its own view, after the page went back to what is in force.
        handler.handleHardwareViewChanged(4, profileView);
        handler.discardTuning(4);
        ImportHardwareEntry taken = importedvalues::importable(entry);
        QCOMPARE(handler.importTuningRecords(taken), 0);
        CompDataGroup changes;
        handler.validateTuningChanges(changes);
        QList<CompDataGroup> selection { changes };
        handler.applyTuning(selection, true, false, true);
        QVERIFY(selection.isEmpty());

        const std::map<std::string, double> registers = page.hw.record().registers();
        for (const After& expected : after) {
            const std::string key = expected.key.toStdString();
            const auto stored = registers.find("stored " + key);
            if (std::isnan(expected.value)) {
                QVERIFY2(
                    stored == registers.end(), qPrintable(expected.key + QStringLiteral(" was written")));
                continue;
            }
            const auto held = stored != registers.end() ? stored : registers.find(key);
            QVERIFY2(held != registers.end(), qPrintable(expected.key));
            QCOMPARE(held->second, expected.value);
        }
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // A setting left to Auto is the firmware's to choose: nothing writes it, so its record is ticked only
    // where its value is in force already, and else taken without a row, only bringing the page back to
    // Auto. In Manual, or without the choice, it is written.
    void settingsLeftToAuto_data()
    {
        columns();
        row("a timing in Auto", "default.json", 1, { record(8036, 40, false) }, { { 8036, Fate::Quiet, {} } },
            { { QStringLiteral("mem.tcl"), kUnwritten } });
        row("a timing in Auto at the value in force", "default.json", 1, { record(8036, 30, false) },
            { { 8036, Fate::Ticked, {} } }, { { QStringLiteral("mem.tcl"), kUnwritten } });
        row("a timing in Manual", "default.json", 1, { record(8036, 40, true) },
            { { 8036, Fate::Ticked, {} } }, { { QStringLiteral("mem.tcl"), 40 } });
        row("another memory's voltage in Auto", "ddr4-older.json", 1, { record(8034, 1.8, false) },
            { { 8034, Fate::Quiet, {} } }, { { QStringLiteral("mem.vpp.mv"), kUnwritten } });
        row("a switch in Auto", "default.json", 1, { record(8073, true, false) },
            { { 8073, Fate::Quiet, {} } }, { { QStringLiteral("mem.powerdown"), kUnwritten } });
        row("the fabric clock in Auto", "default.json", 0, { record(8015, 1800, false) },
            { { 8015, Fate::Quiet, {} } }, { { QStringLiteral("mem.fclk.mhz"), kUnwritten } });
        row("the memory clock, which has no Auto", "default.json", 0, { record(8014, 2800, false) },
            { { 8014, Fate::Ticked, {} } }, { { QStringLiteral("mem.clock.mhz"), 2800 } });
        // The second module profile's Tcl: the setting stays with the loaded profile, in Manual.
        row("a timing in Auto at the loaded memory profile's value", "default.json", 1,
            { record(8005, 8008, false), record(8006, 1, false), record(8036, 32, false) },
            { { 8036, Fate::Ticked, {} } }, { { QStringLiteral("mem.tcl"), 32 } });
        row("a timing in Auto apart from the loaded memory profile", "default.json", 1,
            { record(8005, 8008, false), record(8006, 1, false), record(8036, 40, false) },
            { { 8036, Fate::Quiet, {} } }, { { QStringLiteral("mem.tcl"), kUnwritten } });
    }
    void settingsLeftToAuto() { importAndApply(); }

    // While a couple switch is on, the follower (the fabric clock, VDDQ) is written with its leader's value:
    // its record holds where it gives that value, and the follower never leaves its leader.
    void coupledSettingsFollowTheirLeader_data()
    {
        columns();
        // The older part runs its clocks coupled: a basic-view profile holds no couple switch.
        row("clocks coupled in force, the fabric clock at the memory clock below its own box",
            "ddr4-older.json", 0, { record(8014, 1066, false), record(8015, 1066, true) },
            { { 8014, Fate::Ticked, {} }, { 8015, Fate::Ticked, {} } },
            { { QStringLiteral("mem.clock.mhz"), 1066 }, { QStringLiteral("mem.fclk.mhz"), 1066 } });
        row("clocks coupled in force, the fabric clock apart", "ddr4-older.json", 0,
            { record(8014, 2000, false), record(8015, 1800, true) },
            { { 8014, Fate::Ticked, {} }, { 8015, Fate::Refused, QStringLiteral("Coupled Mode") } },
            { { QStringLiteral("mem.clock.mhz"), 2000 }, { QStringLiteral("mem.fclk.mhz"), 2000 } });
        row("clocks uncoupled by the file", "ddr4-older.json", 1,
            { record(8013, false, false), record(8014, 2000, false), record(8015, 1800, true) },
            { { 8015, Fate::Ticked, {} } },
            { { QStringLiteral("mem.clock.mhz"), 2000 }, { QStringLiteral("mem.fclk.mhz"), 1800 } });
        row("clocks coupled by the file, the fabric clock's record in Auto", "ddr4-older.json", 1,
            { record(8013, true, false), record(8014, 2200, false), record(8015, 2200, false) },
            { { 8015, Fate::Ticked, {} } },
            { { QStringLiteral("mem.clock.mhz"), 2200 }, { QStringLiteral("mem.fclk.mhz"), 2200 } });
        row("a memory clock beyond its box takes the coupled fabric clock along", "ddr4-older.json", 0,
            { record(8014, 3000, false), record(8015, 3000, true) },
            { { 8014, Fate::Ticked, QStringLiteral("Maximum") },
                { 8015, Fate::Ticked, QStringLiteral("Maximum") } },
            { { QStringLiteral("mem.clock.mhz"), 2200 }, { QStringLiteral("mem.fclk.mhz"), 2200 } });
        // DDR5 modules start with PMIC VDD and VDDQ alike: coupled.
        row("VDDQ at PMIC VDD", "default.json", 1, { record(8020, 1.2, true), record(8021, 1.2, true) },
            { { 8020, Fate::Ticked, {} }, { 8021, Fate::Ticked, {} } },
            { { QStringLiteral("mem.vdd.mv"), 1200 }, { QStringLiteral("mem.vddq.mv"), 1200 } });
        row("VDDQ apart from PMIC VDD", "default.json", 1,
            { record(8020, 1.2, true), record(8021, 1.25, true) },
            { { 8021, Fate::Refused, QStringLiteral("Coupled Mode") } },
            { { QStringLiteral("mem.vdd.mv"), 1200 }, { QStringLiteral("mem.vddq.mv"), 1200 } });
        row("VDDQ with PMIC VDD in Auto", "default.json", 1,
            { record(8020, 1.2, false), record(8021, 1.2, false) },
            { { 8020, Fate::Quiet, {} }, { 8021, Fate::Quiet, {} } },
            { { QStringLiteral("mem.vdd.mv"), kUnwritten }, { QStringLiteral("mem.vddq.mv"), kUnwritten } });
    }
    void coupledSettingsFollowTheirLeader() { importAndApply(); }

    // A per-CCD voltage is one record for every CCD of this machine, with the CCDs' states in the record
    // before it: taken whole where each CCD is written or in force already, else quietly where every CCD is
    // left to Auto, else refused.
    void perCcdVoltages_data()
    {
        columns();
        const QVariantList volts { 1.0, 1.05 };
        row("every CCD by hand", "default.json", 1, perDie(8030, { true, true }, volts),
            { { 8030, Fate::Ticked, {} } },
            { { QStringLiteral("vddg.0.mv"), 1000 }, { QStringLiteral("vddg.1.mv"), 1050 } });
        row("every CCD in Auto", "default.json", 1, perDie(8032, { false, false }, volts),
            { { 8032, Fate::Quiet, {} } },
            { { QStringLiteral("vddgiod.0.mv"), kUnwritten },
                { QStringLiteral("vddgiod.1.mv"), kUnwritten } });
        row("every CCD in Auto at the values in force", "default.json", 1,
            perDie(8030, { false, false }, { 0.95, 0.95 }), { { 8030, Fate::Ticked, {} } },
            { { QStringLiteral("vddg.0.mv"), kUnwritten }, { QStringLiteral("vddg.1.mv"), kUnwritten } });
        row("a CCD in Auto apart from the value in force", "default.json", 1,
            perDie(8030, { true, false }, volts), { { 8030, Fate::Refused, QStringLiteral("CCD 1") } },
            { { QStringLiteral("vddg.0.mv"), kUnwritten }, { QStringLiteral("vddg.1.mv"), kUnwritten } });
        row("a CCD in Auto at the value in force", "default.json", 1,
            perDie(8030, { true, false }, { 1.0, 0.95 }), { { 8030, Fate::Ticked, {} } },
            { { QStringLiteral("vddg.0.mv"), 1000 }, { QStringLiteral("vddg.1.mv"), kUnwritten } });
        row("the values without their states", "default.json", 1, { record(8030, volts, true) },
            { { 8030, Fate::Quiet, {} } }, { { QStringLiteral("vddg.0.mv"), kUnwritten } });
        row("a list for fewer CCDs", "four-ccd.json", 1, perDie(8030, { true, true }, volts),
            { { 8030, Fate::Refused, QStringLiteral("The list holds 2 entries; this processor has 4.") } },
            { { QStringLiteral("vddg.0.mv"), kUnwritten } });
        row("a list for more CCDs", "default.json", 1, perDie(8030, { true, true, true }, { 1.0, 1.05, 1.1 }),
            { { 8030, Fate::Ticked, QStringLiteral("left out") } },
            { { QStringLiteral("vddg.0.mv"), 1000 }, { QStringLiteral("vddg.1.mv"), 1050 } });
    }
    void perCcdVoltages() { importAndApply(); }

    // A profile is judged in the view it is loaded in: the basic view sets the clocks and Tcl alone.
    void theProfilesView_data()
    {
        columns();
        const auto inViews
            = [](const char* name, int pageView, int profileView, const QList<TuningRecord>& records,
                  const QList<Verdict>& verdicts, const QList<After>& after) {
                  QTest::newRow(name) << QStringLiteral("default.json") << pageView << profileView << false
                                      << -1 << records << verdicts << after;
              };
        inViews("an advanced setting in a basic profile", 1, 0, { record(8037, 40, true) },
            { { 8037, Fate::Refused, QStringLiteral("basic view") } },
            { { QStringLiteral("mem.trp"), kUnwritten } });
        inViews("an advanced profile on a basic page", 0, 1, { record(8037, 40, true) },
            { { 8037, Fate::Ticked, {} } }, { { QStringLiteral("mem.trp"), 40 } });
        inViews("Tcl in a basic profile", 1, 0, { record(8036, 40, true) }, { { 8036, Fate::Ticked, {} } },
            { { QStringLiteral("mem.tcl"), 40 } });
        inViews("per-CCD voltages in a basic profile", 1, 0, perDie(8030, { true, true }, { 1.0, 1.05 }),
            { { 8030, Fate::Refused, QStringLiteral("basic view") } },
            { { QStringLiteral("vddg.0.mv"), kUnwritten } });
    }
    void theProfilesView() { importAndApply(); }

    // Cmd2t and GearDownEn exclude each other: the one on disables the other, and writing it switches the
    // other off. GearDownEn's record holds where it is off; a GearDownEn that would disable Cmd2t gives way.
    void cmd2tAndGearDownEn_data()
    {
        columns();
        row("Cmd2t on, GearDownEn off", "ddr4-older.json", 1,
            { record(8068, 1, true), record(8069, 0, true) },
            { { 8068, Fate::Ticked, {} }, { 8069, Fate::Ticked, {} } },
            { { QStringLiteral("mem.cmd2t"), 1 }, { QStringLiteral("mem.geardown"), 0 } });
        row("both on", "ddr4-older.json", 1, { record(8068, 1, true), record(8069, 1, true) },
            { { 8068, Fate::Ticked, {} }, { 8069, Fate::Refused, QStringLiteral("With Cmd2t on") } },
            { { QStringLiteral("mem.cmd2t"), 1 }, { QStringLiteral("mem.geardown"), 0 } });
        row("GearDownEn on, Cmd2t off", "ddr4-older.json", 1,
            { record(8068, 0, true), record(8069, 1, true) },
            { { 8068, Fate::Ticked, {} }, { 8069, Fate::Ticked, {} } },
            { { QStringLiteral("mem.cmd2t"), 0 }, { QStringLiteral("mem.geardown"), 1 } });
        row("GearDownEn off by hand, Cmd2t on in Auto", "ddr4-older.json", 1,
            { record(8068, 1, false), record(8069, 0, true) },
            { { 8068, Fate::Quiet, {} }, { 8069, Fate::Ticked, {} } },
            { { QStringLiteral("mem.cmd2t"), kUnwritten }, { QStringLiteral("mem.geardown"), 0 } });
    }
    void cmd2tAndGearDownEn() { importAndApply(); }

    // While the graphics are set by hand their voltage takes the SOC rail: the page writes no VDDCR SOC of
    // its own, and the one in force now is no promise either, since the rail carries the graphics voltage
    // once their Manual mode is in force.
    void theSocVoltageBesideTheGraphics_data()
    {
        columns();
        const auto withGraphics = [](const char* name, bool graphicsManual, const TuningRecord& soc,
                                      Fate fate, const QString& why, double after) {
            QTest::newRow(name) << QStringLiteral("default.json") << 1 << 1 << graphicsManual << -1
                                << QList<TuningRecord> { soc } << QList<Verdict> { { 8026, fate, why } }
                                << QList<After> { { QStringLiteral("soc.v"), after } };
        };
        // The graphics mode the profile brings decides, not the one the page shows before it is taken.
        const auto withProfilesGraphics = [](const char* name, bool graphicsManual, int profileGraphics,
                                              Fate fate, const QString& why, double after) {
            QTest::newRow(name) << QStringLiteral("default.json") << 1 << 1 << graphicsManual
                                << profileGraphics << QList<TuningRecord> { record(8026, 1.0, true) }
                                << QList<Verdict> { { 8026, fate, why } }
                                << QList<After> { { QStringLiteral("soc.v"), after } };
        };
        withProfilesGraphics("page by default, the profile's graphics by hand", false, 1, Fate::Refused,
            QStringLiteral("integrated graphics"), kUnwritten);
        withProfilesGraphics(
            "page by hand, the profile's graphics by default", true, 0, Fate::Ticked, {}, 1.0);
        withGraphics("graphics by default", false, record(8026, 1.0, true), Fate::Ticked, {}, 1.0);
        withGraphics("graphics by hand", true, record(8026, 1.0, true), Fate::Refused,
            QStringLiteral("integrated graphics"), kUnwritten);
        withGraphics("graphics by hand, the value in force now", true, record(8026, 1.05, true),
            Fate::Refused, QStringLiteral("integrated graphics"), kUnwritten);
        withGraphics(
            "graphics by hand, in Auto", true, record(8026, 1.0, false), Fate::Quiet, {}, kUnwritten);
        withGraphics("graphics by hand, in Auto at the value in force now", true, record(8026, 1.05, false),
            Fate::Quiet, {}, kUnwritten);
    }
    void theSocVoltageBesideTheGraphics() { importAndApply(); }

    // The page itself: while the graphics hold the rail the SOC voltage cannot be edited, and it is offered
    // again once they go back to their default.
    void theSocVoltageIsDisabledWhileTheGraphicsHoldTheRail()
    {
        Page page("default.json", 0);
        page.buildShown();
        MemoryCompDetails* soc = page.setting(3, memid::kSocVoltage);
        QVERIFY(soc && soc->getBTuningEnabled());
        page.model().setSocRailHeldByGraphics(true);
        QVERIFY(!soc->getBTuningEnabled());
        soc->setBIsCompInManual(true);
        soc->setVarTuningVal(1.0);
        CompDataGroup changes;
        page.handler->validateTuningChanges(changes);
        QVERIFY(std::none_of(changes.listCompData.cbegin(), changes.listCompData.cend(),
            [](const CompData& entry) { return entry.iConfigID == memid::kSocVoltage; }));
        page.model().setSocRailHeldByGraphics(false);
        QVERIFY(soc->getBTuningEnabled());
        page.handler->validateTuningChanges(changes);
        QVERIFY(std::any_of(changes.listCompData.cbegin(), changes.listCompData.cend(),
            [](const CompData& entry) { return entry.iConfigID == memid::kSocVoltage; }));
    }
};

QTEST_GUILESS_MAIN(TestMemoryImportWrites)
#include "test_memory_import_writes.moc"
