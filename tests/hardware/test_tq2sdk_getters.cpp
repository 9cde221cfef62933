// Reads of the hardware wrapper: device getters, caches, the snapshot path, component details and option
// texts, checked against the simulated library.
#include "SimulatedHardware.h"

#include <QLocale>
#include <QTest>

#include <algorithm>

using tmtest::SimulatedHardware;

namespace {
// The patch replaces processor.cppcCores in the default profile. List order is the ranking: { 3, 5
// } makes core 3 the fastest and core 5 the second.
std::string withCppcCores(const QList<int>& cores)
{
    return SimulatedHardware::profileWith("default.json", { { "processor", { { "cppcCores", cores } } } });
}
} // namespace

// Every test body builds its own simulated machine and calls initialise() before it reads through
// sdk(), so no state passes from one test to the next. Calls made during start-up do not show up
// in the record, so an empty record after a read means that the answer came from data already held
// by the wrapper. Slots ending in _data supply the rows for the slot of the same name.
class Tq2SdkGettersTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test. Text formatted through the default QLocale
    // then uses a decimal point, as in "34.3", whatever the locale of the host.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The profile holds the date as eight plain digits, and the getter splits them into year,
    // month and day: 20240315 reads back as 2024/03/15.
    void firmwareStrings()
    {
        SimulatedHardware hw(SimulatedHardware::profileWith(
            "default.json", { { "board", { { "firmwareDate", "20240315" } } } }));
        hw.initialise();
        QString text;
        QCOMPARE(hw.sdk().getBIOSDate(text), 0);
        QCOMPARE(text, QStringLiteral("2024/03/15"));
        QCOMPARE(hw.sdk().getBIOSVendor(text), 0);
        QVERIFY(!text.isEmpty());
    }

    void chipsetNameIsBoundedAndTerminated()
    {
        // 400 characters are well past the 255 that the getter may return, so the name has to be
        // cut. The check on the first letters shows that the cut keeps the start of the name.
        const std::string longName(400, 'C');
        SimulatedHardware hw(
            SimulatedHardware::profileWith("default.json", { { "board", { { "chipset", longName } } } }));
        hw.initialise();
        QString text;
        QCOMPARE(hw.sdk().getChipsetName(text, 0), 0);
        QVERIFY(text.size() <= 255);
        QVERIFY(text.startsWith(QStringLiteral("CCC")));
    }

    void cppcFastestCores_data()
    {
        QTest::addColumn<QList<int>>("ranked");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("two") << QList<int> { 3, 5 } << 0 << 3 << 5;
        // A single ranked core is still a success. The place of the missing second core is filled
        // with -1, which callers must not use as a core index.
        QTest::newRow("one") << QList<int> { 3 } << 0 << 3 << -1;
        // More than two ranked cores fail with status 6, and neither output receives a core, not
        // even the first of the ranking.
        QTest::newRow("three") << QList<int> { 3, 5, 7 } << 6 << -1 << -1;
    }
    void cppcFastestCores()
    {
        QFETCH(QList<int>, ranked);
        QFETCH(int, status);
        QFETCH(int, first);
        QFETCH(int, second);
        SimulatedHardware hw(withCppcCores(ranked));
        hw.initialise();
        // 99 appears in no expected column, so the comparisons below prove that both outputs are
        // written, on failure too.
        int a = 99, b = 99;
        QCOMPARE(hw.sdk().getCPPCFastestCores(a, b), status);
        QCOMPARE(a, first);
        QCOMPARE(b, second);
        QVERIFY(hw.record().calls().empty()); // start-up already read the ranking
    }

    // On type 14 the memory timing comes from a snapshot taken at start-up, while type 20 asks the
    // library on each read. The two machines are compared by the calls that they record.
    void snapshotServesOlderProcessors()
    {
        SimulatedHardware older("ddr4-older.json", tmtest::typeOnly(14));
        older.initialise();
        int tcl = -1;
        QCOMPARE(older.sdk().getMemCtrlTcl(tcl), 0);
        QVERIFY(tcl > 0);
        // This must come before the tRCD read, which adds a call to the same record.
        QVERIFY(older.record().calls().empty());
        // A value without a snapshot byte is always asked for.
        int trcd = -1;
        older.sdk().getMemCtrlTrcd(trcd);
        QCOMPARE(older.callNames(), QStringList { "GetMemCtrlTrcd" });

        SimulatedHardware newer("default.json", tmtest::typeOnly(20));
        newer.initialise();
        // Two identical reads must leave two calls in the record, which shows that the first
        // result is not cached on this type.
        newer.sdk().getMemCtrlTcl(tcl);
        newer.sdk().getMemCtrlTcl(tcl);
        QCOMPARE(newer.calls("GetMemCtrlTcl").size(), std::size_t(2));
        QVERIFY(tcl > 0);
    }

    void memoryVoltagesInVolts()
    {
        SimulatedHardware hw;
        hw.initialise();
        QCOMPARE(hw.sdk().setMemVDDIO(1.35), 0);
        double volts = 0.0;
        QCOMPARE(hw.sdk().getMemVDDIO(volts), 0);
        // The firmware value takes effect after a restart; whatever is in force comes back as raw / 1000.
        QVERIFY(volts > 0.5 && volts < 2.0);
        // The product must be a whole number of millivolts: 1.1 V gives 1100. QCOMPARE compares
        // doubles with a small relative tolerance, so binary rounding in the division does not
        // fail the test.
        QCOMPARE(volts * 1000.0, double(qRound(volts * 1000.0)));
    }

    void failingMemoryReadLeavesZero()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        // The failure is set after initialise(), so start-up runs without it and only the read
        // below meets status 5.
        hw.record().setOperationStatus("bios.12", 5);
        int tcl = 42;
        // The library status reaches the caller unchanged, and the output is overwritten with 0,
        // so the earlier 42 cannot be taken for a reading.
        QCOMPARE(hw.sdk().getMemCtrlTcl(tcl), 5);
        QCOMPARE(tcl, 0);
    }

    // On type 13 the VDDG read succeeds with 0.0 instead of reporting an error, so callers have to
    // treat zero as no value. VDDP on the same machine still gives a real voltage.
    void cldoVddgOnlyOnSomeTypes()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(13));
        hw.initialise();
        double volts = -1.0;
        QCOMPARE(hw.sdk().getCurrentCLDOVDDG(volts, 0), 0);
        QCOMPARE(volts, 0.0);
        QCOMPARE(hw.sdk().getCurrentCLDOVDDP(volts, 0), 0);
        QVERIFY(volts > 0.0);
    }

    // An index outside the machine is not an error here: the status stays 0 in each case. What
    // differs is the output, which the per-CCD getters set to 0 and the frequency getter leaves
    // alone.
    void perCcdValuesStayInBounds()
    {
        SimulatedHardware hw;
        hw.initialise();
        double volts = -1.0;
        QCOMPARE(hw.sdk().getCurrentVDDGPerCCD(volts, 1), 0);
        QVERIFY(volts > 0.0);
        QCOMPARE(hw.sdk().getCurrentVDDGPerIOD(volts, 2), 0); // 2 CCDs: index 2 is outside
        QCOMPARE(volts, 0.0);
        int value = -1;
        // Index 9 is also beyond the two CCDs, and the -1 put in beforehand shows that the 0 is
        // really written.
        QCOMPARE(hw.sdk().getPerCCDFrequencyOptimizer(value, 9), 0);
        QCOMPARE(value, 0);
        double mhz = -1.0;
        QCOMPARE(hw.sdk().getCurrentFrequency(mhz, 15), 0); // 16 cores
        QVERIFY(mhz > 0.0);
        // The variable holds a real frequency from core 15, so it is set back to -1 to show that
        // the call for core 16 writes nothing. A caller that reuses a variable would keep the
        // previous core's value.
        mhz = -1.0;
        QCOMPARE(hw.sdk().getCurrentFrequency(mhz, 16), 0);
        QCOMPARE(mhz, -1.0);
    }

    // On type 20 the getter returns 0 without touching its argument: true stays true and false
    // stays false. Callers must therefore set the flag to false before the call.
    void processorType19Flag()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        bool flag = true;
        QCOMPARE(hw.sdk().getProcessorType19Flag(flag), 0);
        QVERIFY(flag); // never cleared
        flag = false;
        hw.sdk().getProcessorType19Flag(flag);
        QVERIFY(!flag);
    }

    // The L2 text gives a count and a size, while the L3 text gives one size alone. Both are in
    // KB.
    void cacheTexts()
    {
        SimulatedHardware hw;
        hw.initialise();
        QString text;
        QCOMPARE(hw.sdk().getL2Cache(text, 0), 0);
        QCOMPARE(text, QStringLiteral("16 x 1024 KB"));
        QCOMPARE(hw.sdk().getL3Cache(text, 0), 0);
        QCOMPARE(text, QStringLiteral("65536 KB"));
    }

    // The list depends on type, count and kind together. For kind 2, type 22 starts at the count
    // (4 gives 4 to 7, 2 gives 2 and 3), while type 17 starts at 0. Kind 3 on type 17 steps by
    // two.
    void choiceLists_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("list");
        QTest::newRow("type 11") << 11 << 3 << 0 << 0 << QList<int> { 0, 1, 2 };
        QTest::newRow("type 22, 4, kind 2") << 22 << 4 << 2 << 0 << QList<int> { 4, 5, 6, 7 };
        QTest::newRow("type 17, 4, kind 3") << 17 << 4 << 3 << 0 << QList<int> { 0, 2, 4, 6 };
        QTest::newRow("type 22, 2, kind 2") << 22 << 2 << 2 << 0 << QList<int> { 2, 3 };
        QTest::newRow("type 17, 2, kind 2") << 17 << 2 << 2 << 0 << QList<int> { 0, 1 };
        // A count of 3 is accepted for type 11 above but refused here: the status is -1 and the
        // list comes back empty.
        QTest::newRow("type 22, 3") << 22 << 3 << 0 << -1 << QList<int> {};
        QTest::newRow("type 20") << 20 << 2 << 0 << -1 << QList<int> {};
    }
    void choiceLists()
    {
        QFETCH(int, type);
        QFETCH(int, count);
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QList<int>, list);
        SimulatedHardware hw("default.json", tmtest::typeOnly(type));
        hw.initialise();
        // The 99 must be gone in every row, the refused ones included, so the getter replaces the
        // list. getCcdIndexChoices, by contrast, appends to the list it is given.
        QList<int> result { 99 };
        QCOMPARE(hw.sdk().getCoreChoiceList(count, kind, result), status);
        QCOMPARE(result, list);
    }

    void memoryAccessModeText()
    {
        SimulatedHardware hw;
        hw.initialise();
        QString text;
        QCOMPARE(hw.sdk().getMAMValue(text), 0);
        QCOMPARE(text, QStringLiteral("Channel Mode"));
        // Without the access mode the NPS setting answers.
        hw.record().setOperationStatus("bios.27", 5);
        // Clearing drops the calls recorded by the first read, so the list below holds only those
        // of the second. The status set just before stays in force, as the NPS answer shows.
        hw.record().clear();
        QCOMPARE(hw.sdk().getMAMValue(text), 0);
        QCOMPARE(text, QStringLiteral("NPS2")); // the machine reports an NPS byte
        // The order matters: the access mode is tried first, and the NPS setting is read only
        // after it fails. The LCM state is queried as well before the text is settled.
        QCOMPARE(hw.callNames(), (QStringList { "GetMemoryAccessMode", "GetNpsMode", "GetLCMEnabled" }));
    }

    void legacyCompatibilityModeRead_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("operation");
        QTest::newRow("firmware on dual-rail parts") << 22 << "GetLCMEnabled";
        QTest::newRow("boot option elsewhere") << 20 << "IsSMTEnabled";
    }
    // Both rows end with mode 0, so the recorded call is what tells them apart. Each type must use
    // exactly one library operation, the one named in its row.
    void legacyCompatibilityModeRead()
    {
        QFETCH(int, type);
        QFETCH(QString, operation);
        SimulatedHardware hw("default.json", tmtest::typeOnly(type));
        hw.initialise();
        int mode = -1;
        QCOMPARE(hw.sdk().getLCMMode(mode), 0);
        QCOMPARE(mode, 0);
        QCOMPARE(hw.callNames(), QStringList { operation });
    }

    // Both limits belong to one component index each, but the ID decides which field of the answer
    // is used. Reading the wrong field would still succeed, so the exact numbers are compared.
    void extremeCoolingLimits()
    {
        SimulatedHardware hw;
        hw.initialise();
        double limit = -1.0;
        QCOMPARE(hw.sdk().getLN2ModeLimit(5011, limit), 0); // index 84: the first field
        QCOMPARE(limit, 1.55);
        QCOMPARE(hw.sdk().getLN2ModeLimit(8026, limit), 0); // index 62: the second
        QCOMPARE(limit, 1.3);
        // The variable still holds 1.3 from the read above. Setting it to -1 shows that an ID
        // without a limit returns 23 and leaves the output untouched.
        limit = -1.0;
        QCOMPARE(hw.sdk().getLN2ModeLimit(3009, limit), 23);
        QCOMPARE(limit, -1.0);
    }

    // Each expected list starts with the 9 that the test puts in beforehand; what follows it is
    // what the getter added. For example { 9, 1, 2 } means that CCDs 1 and 2 are offered.
    void ccdIndexChoices_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("list");
        QTest::addColumn<bool>("shown");
        QTest::newRow("mode 0 lists every CCD")
            << "four-ccd.json" << 22 << 0 << 0 << QList<int> { 9, 0, 1, 2, 3 } << true;
        QTest::newRow("dual-rail") << "four-ccd.json" << 17 << 1 << 0 << QList<int> { 9, 0, 1 } << true;
        // Type 14 offers indexes from 1, not 0, whereas type 17 on the same four-CCD machine
        // offers 0 and 1.
        QTest::newRow("type 14, 4 CCDs") << "four-ccd.json" << 14 << 1 << 0 << QList<int> { 9, 1, 2 } << true;
        // With two CCDs nothing is added, yet the call succeeds and the control is still shown.
        // With one CCD, in the next row, it fails and is hidden.
        QTest::newRow("type 14, 2 CCDs") << "default.json" << 14 << 1 << 0 << QList<int> { 9 } << true;
        QTest::newRow("type 14, 1 CCD") << "one-ccd.json" << 14 << 1 << -1 << QList<int> { 9 } << false;
        // Success and visibility are separate results: index 0 is added here although the control
        // stays hidden.
        QTest::newRow("other types") << "default.json" << 20 << 1 << 0 << QList<int> { 9, 0 } << false;
    }
    void ccdIndexChoices()
    {
        QFETCH(QString, profile);
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QList<int>, list);
        QFETCH(bool, shown);
        SimulatedHardware hw(profile.toStdString(), tmtest::typeOnly(type));
        hw.initialise();
        QList<int> result { 9 }; // appended to, never cleared
        bool isShown = false;
        QCOMPARE(hw.sdk().getCcdIndexChoices(mode, result, isShown), status);
        QCOMPARE(result, list);
        QCOMPARE(isShown, shown);
    }

    // Type 20 gets the map as packed fields from GetCcdCoreMap, while type 22 uses
    // GetCcdCoreRanks. Both fill a list of eight entries, so callers need not know the source.
    void ccdCoreMap()
    {
        SimulatedHardware older("default.json", tmtest::typeOnly(20));
        older.initialise();
        QList<int> list { 42 };
        QCOMPARE(older.sdk().getCcdCoreMap(list, 1), 0);
        // As a worked value, a packed 0x76543210 unpacks to 0, 1, 2 and so on up to 7. The 42 that
        // was in the list is dropped.
        QCOMPARE(list, (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 })); // eight 4-bit fields, lowest first
        QCOMPARE(older.callNames(), QStringList { "GetCcdCoreMap" });

        SimulatedHardware newer("four-ccd.json", tmtest::typeOnly(22));
        newer.initialise();
        QCOMPARE(newer.sdk().getCcdCoreMap(list, 3), 0);
        QCOMPARE(list.size(), 8);
        QCOMPARE(newer.callNames(), QStringList { "GetCcdCoreRanks" });
        // Index 9 does not exist on four CCDs. Here the error is reported and the list emptied, so
        // the cores of CCD 3 from the read above do not linger.
        QVERIFY(newer.sdk().getCcdCoreMap(list, 9) != 0);
        QVERIFY(list.isEmpty());
    }

    void presetLimitsInWattsAndAmperes()
    {
        SimulatedHardware hw(SimulatedHardware::profileWith("default.json",
            { { "processor",
                { { "ecoPresets",
                    { { "65W", { { "pptW", 88 }, { "tdcA", 75 }, { "edcA", 150 } } } } } } } }));
        hw.initialise();
        std::vector<Pstate> presets;
        QCOMPARE(hw.sdk().getCoreFrequencyRecords(presets), 0);
        // The preset is looked up by its kind and not by position, so the test does not depend on
        // the order in which the records arrive.
        const auto preset
            = std::find_if(presets.begin(), presets.end(), [](const Pstate& p) { return p.kind == 1; });
        // QVERIFY returns from the test on failure, which keeps the end iterator from being
        // dereferenced below.
        QVERIFY(preset != presets.end());
        // After the call the fields hold watts and amperes although their names end in Mw and Ma:
        // 88 W is read as 88000 and stored back as 88. Dividing again would be wrong.
        QCOMPARE(int(preset->pptMw), 88); // divided by 1000 in place
        QCOMPARE(int(preset->tdcMa), 75);
        QCOMPARE(int(preset->edcMa), 150);
    }

    // Each ID is tied to one bit of the capability word: 0x02 has bit 1 set and bit 2 clear, so
    // 3006 is supported and 3007 is not. The last two rows share 0x10 and type 20, and only the
    // type limit of 8013 separates them.
    void fallbackRowsFromCachedFacts_data()
    {
        QTest::addColumn<int>("capability");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("flag");
        QTest::newRow("3006 bit 1") << 0x02 << 3006 << 1;
        QTest::newRow("3007 bit 2 clear") << 0x02 << 3007 << 0;
        QTest::newRow("3008 bit 0") << 0x01 << 3008 << 1;
        QTest::newRow("8019 bit 4 from 15") << 0x10 << 8019 << 1;
        QTest::newRow("8013 needs below 15") << 0x10 << 8013 << 0;
    }
    void fallbackRowsFromCachedFacts()
    {
        QFETCH(int, capability);
        QFETCH(int, id);
        QFETCH(int, flag);
        SimulatedHardware hw(SimulatedHardware::profileWith(
                                 "default.json", { { "processor", { { "ocCapability", capability } } } }),
            tmtest::typeOnly(20));
        hw.initialise();
        ComponentDetails details {};
        int scale = 0;
        QCOMPARE(hw.sdk().getComponentDetails(id, details, scale), 0);
        QCOMPARE(int(details.isSupported), flag);
        QCOMPARE(int(details.isTunable), flag);
        // The capability word was read at start-up, so these rows must be answered without asking
        // the library again.
        QVERIFY(hw.record().calls().empty());
    }

    void ccdModeChoicesGrowWithTheCcdCount()
    {
        SimulatedHardware hw("four-ccd.json", tmtest::typeOnly(22));
        hw.initialise();
        ComponentDetails details {};
        int scale = 0;
        QCOMPARE(hw.sdk().getComponentDetails(5005, details, scale), 0);
        QCOMPARE(int(details.valueCount), 3);
        // On four CCDs the choices double from 1 to 4 and skip 3. Only the first valueCount
        // entries of the array are meaningful.
        QCOMPARE((QList<int> { details.values[0], details.values[1], details.values[2] }),
            (QList<int> { 1, 2, 4 }));
    }

    // A processor describes either CCD parking (5004) or the Active CCD Mode (5005); the other one fails,
    // so the cores page knows which control to offer.
    void ccdParkingOrActiveCcdMode_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("parking");
        QTest::addColumn<bool>("activeCcdMode");
        QTest::newRow("two CCDs that park") << "default.json" << 20 << true << false;
        // A processor with one CCD has nothing to park or select, so both IDs fail.
        QTest::newRow("one CCD") << "one-ccd.json" << 18 << false << false;
        QTest::newRow("four CCDs by mode") << "four-ccd.json" << 22 << false << true;
        // This row and the next use the same profile and core count; the type alone decides which
        // of the two controls exists.
        QTest::newRow("type 14, 16 cores") << "default.json" << 14 << true << false;
        QTest::newRow("type 11, 16 cores") << "default.json" << 11 << false << true;
    }
    void ccdParkingOrActiveCcdMode()
    {
        QFETCH(QString, profile);
        QFETCH(int, type);
        QFETCH(bool, parking);
        QFETCH(bool, activeCcdMode);
        SimulatedHardware hw(profile.toStdString(), tmtest::typeOnly(type));
        hw.initialise();
        ComponentDetails details {};
        int scale = 0;
        const int parkingStatus = hw.sdk().getComponentDetails(5004, details, scale);
        QCOMPARE(parkingStatus == 0, parking);
        QCOMPARE(details.isTunable != 0, parking);
        // The record is emptied between the two reads so that flags left by 5004 cannot pass for
        // an answer to 5005.
        details = {};
        const int modeStatus = hw.sdk().getComponentDetails(5005, details, scale);
        QCOMPARE(modeStatus == 0, activeCcdMode);
        QCOMPARE(details.isTunable != 0, activeCcdMode);
        QCOMPARE(details.valueCount > 0, activeCcdMode);
    }

    void ocCapability()
    {
        // 0x11 sets bits 0 and 4. The chipset name is patched too, because the result depends on
        // it as well as on the bits.
        SimulatedHardware hw(SimulatedHardware::profileWith("default.json",
                                 { { "processor", { { "ocCapability", 0x11 } } },
                                     { "board", { { "chipset", "Valmor T530 board" } } } }),
            tmtest::typeOnly(20));
        hw.initialise();
        int capability = -1;
        QCOMPARE(hw.sdk().getOCCapability(capability), 0);
        QCOMPARE(capability, 2); // bit 0 set, bit 4 set, chipset named
    }

    void componentDetailsCorrections()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        ComponentDetails details {};
        int scale = 0;
        QCOMPARE(hw.sdk().getComponentDetails(7003, details, scale), 0);
        QCOMPARE(int(details.isTunable), 0);
        // The recorded arguments begin with the component index, so the prefix "56," proves that
        // ID 7003 is looked up under index 56. The last record is taken because it belongs to the
        // call just made.
        QCOMPARE(hw.calls("GetComponentDetails").back().arguments.substr(0, 3), std::string("56,"));

        QCOMPARE(hw.sdk().getComponentDetails(3009, details, scale), 0);
        QCOMPARE(scale, 1000);
        // Unknown IDs: -1 with a zeroed record.
        details.maximum = 5;
        QCOMPARE(hw.sdk().getComponentDetails(9999, details, scale), -1);
        QCOMPARE(details.maximum, 0);
        // The scale was 1000 after ID 3009, so a 1 here shows that an unknown ID resets it and
        // leaves no stale divisor behind.
        QCOMPARE(scale, 1);
        // Fallback rows answer without the library.
        QCOMPARE(hw.sdk().getComponentDetails(2006, details, scale), 0);
        QCOMPARE(details.maximum, 100);
        QCOMPARE(int(details.isSupported), 1);
        // The call succeeds even though the feature is absent, so callers must check isSupported
        // as well as the status.
        QCOMPARE(hw.sdk().getComponentDetails(2011, details, scale), 0);
        QCOMPARE(int(details.isSupported), 0); // only on dual-rail parts
    }

    // Answers the wrapper corrects or makes up, on a machine whose component descriptions the profile sets.
    void componentDetailsPerIndex_data()
    {
        QTest::addColumn<QString>("details"); // processor.componentDetails of the profile
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QList<int>>("range"); // minimum, maximum, step; empty: not checked
        QTest::addColumn<QList<int>>("flags"); // isSupported, isTunable
        QTest::newRow("7003 answers from index 56, never tunable")
            << R"({"13": {"isTunable": true, "maximum": 9}, "56": {"isTunable": true, "isSupported": true, "maximum": 3, "step": 1}})"
            << 20 << 7003 << 0 << 1 << QList<int> { 0, 3, 1 } << QList<int> { 1, 0 };
        // The range is derived from the list: minimum 2, maximum 6 and step 4 - 2 = 2. The 0, 0
        // and 9 that the library reports beside it are ignored.
        QTest::newRow("3019 takes its range from the list")
            << R"({"54": {"isTunable": true, "values": [2, 4, 6], "minimum": 0, "maximum": 0, "step": 9}})"
            << 20 << 3019 << 0 << 1 << QList<int> { 2, 6, 2 } << QList<int> {};
        // One value gives no distance: the step is not read from past the list's end.
        QTest::newRow("3019 with a single value")
            << R"({"54": {"isTunable": true, "values": [5], "step": 7}})" << 20 << 3019 << 0 << 1
            << QList<int> { 5, 5, 7 } << QList<int> {};
        // The status 5 is passed on and the range is zeroed, although the profile gives a maximum
        // of 40. The scale of 1000 is still set.
        QTest::newRow("library failure without a fallback row")
            << R"({"58": {"status": 5, "maximum": 40}})" << 20 << 3013 << 5 << 1000 << QList<int> { 0, 0, 0 }
            << QList<int> { 0, 0 };
        // Here the same library failure does not reach the caller: 2008 has a range of its own, 0
        // to 100, and only its flags go to 0.
        QTest::newRow("2008 asks index 58 for its flag") << R"({"58": {"status": 5}})" << 20 << 2008 << 0 << 1
                                                         << QList<int> { 0, 100, 0 } << QList<int> { 0, 0 };
        // This ID and 5012 share index 84 under opposite rules: type 22 hides 5011 and type 20
        // hides 5012. Both flags are cleared although the library reports support.
        QTest::newRow("5011 hidden on dual-rail parts")
            << R"({"84": {"isSupported": true, "isTunable": true}})" << 22 << 5011 << 0 << 1000000
            << QList<int> {} << QList<int> { 0, 0 };
        QTest::newRow("5012 hidden elsewhere")
            << R"({"84": {"isSupported": true, "isTunable": true}})" << 20 << 5012 << 0 << 1000000
            << QList<int> {} << QList<int> { 0, 0 };
        QTest::newRow("8028 hidden from type 14")
            << R"({"49": {"isSupported": true, "isTunable": true}})" << 14 << 8028 << 0 << 1000
            << QList<int> {} << QList<int> { 0, 0 };
        // The index and type are the same as for 8028 above, so the hiding must go by ID and not
        // by index.
        QTest::newRow("8030 kept from type 14") << R"({"49": {"isSupported": true, "isTunable": true}})" << 14
                                                << 8030 << 0 << 1000 << QList<int> {} << QList<int> { 1, 1 };
    }
    void componentDetailsPerIndex()
    {
        QFETCH(QString, details);
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(int, status);
        QFETCH(int, scale);
        QFETCH(QList<int>, range);
        QFETCH(QList<int>, flags);
        // nlohmann::json::parse throws on malformed text, so a typing slip in a row stops the test
        // instead of running it with an empty patch.
        const auto patch = nlohmann::json::parse(details.toStdString());
        SimulatedHardware hw(SimulatedHardware::profileWith(
                                 "default.json", { { "processor", { { "componentDetails", patch } } } }),
            tmtest::typeOnly(type));
        hw.initialise();
        ComponentDetails record {};
        int resultScale = 0;
        QCOMPARE(hw.sdk().getComponentDetails(id, record, resultScale), status);
        QCOMPARE(resultScale, scale);
        if (!range.isEmpty())
            QCOMPARE((QList<int> { record.minimum, record.maximum, record.step }), range);
        if (!flags.isEmpty())
            QCOMPARE((QList<int> { record.isSupported, record.isTunable }), flags);
    }

    void decimalScaleKeepsTheStep()
    {
        // Index 62 reports voltage codes of 1/160 V: 144 (0.9 V) to 208 (1.3 V), one code apart. The minimum
        // alone asks for scale 10, where the step of 0.00625 V would round to 0.
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        ComponentDetails details {};
        int scale = 0;
        QCOMPARE(hw.sdk().getComponentDetails(8026, details, scale), 0);
        // At scale 100 the limits 0.9 and 1.3 become 90 and 130, and the step 0.00625 * 100 =
        // 0.625 rounds to 1. At scale 10 it would be 0.0625 and vanish.
        QCOMPARE(scale, 100);
        QCOMPARE(
            (QList<int> { details.minimum, details.maximum, details.step }), (QList<int> { 90, 130, 1 }));
    }

    void threeModuleProfilesOfferOnlyTheFirst()
    {
        // All three entries carry profile number 1, so the "XPRF 2" expected below follows from
        // the index plus one and not from this field.
        const nlohmann::json profile = { { "profileNumber", 1 }, { "memClockMhz", 6000 } };
        SimulatedHardware hw(SimulatedHardware::profileWith(
            "default.json", { { "memory", { { "xprfProfiles", { profile, profile, profile } } } } }));
        hw.initialise();
        QString text;
        QCOMPARE(hw.sdk().getMemoryMappingValueFromIndex(8006, 0, text), 0);
        QCOMPARE(text, QStringLiteral("XPRF 1"));
        // A profile that is not offered still gets its text; only the -1 tells the caller to leave
        // it out.
        QCOMPARE(hw.sdk().getMemoryMappingValueFromIndex(8006, 1, text), -1);
        QCOMPARE(text, QStringLiteral("XPRF 2"));
    }

    void decimalScaleNeverRoundsTheStepAway()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        ComponentDetails details {};
        int scale = 0;
        if (hw.sdk().getComponentDetails(8026, details, scale) != 0)
            QSKIP("the simulated machine does not describe 8026");
        QVERIFY(scale >= 1);
        // A range with a zero at either end is left out of the check. For any other range a step
        // of 0 would leave a control unable to move.
        if (details.minimum != 0 && details.maximum != 0)
            QVERIFY(details.step != 0);
    }

    void optionTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::newRow("ONOFF") << 20 << 8016 << 1 << "ON" << 0;
        QTest::newRow("CMDRATE") << 20 << 8068 << 1 << "2T" << 0;
        QTest::newRow("OHM3 number") << 20 << 8070 << 2 << "48" << 0;
        QTest::newRow("OHM8 fraction") << 20 << 8074 << 30 << "34.3" << 0;
        // The same 68.6 sits at index 7 on type 20 and at index 11 on type 14 in the next row, so
        // an index is only meaningful together with the processor type.
        QTest::newRow("OHM20 from 15") << 20 << 8077 << 7 << "68.6" << 0;
        QTest::newRow("OHM18 below 15") << 14 << 8077 << 11 << "68.6" << 0;
        QTest::newRow("RTT1 from 15") << 20 << 8086 << 1 << "RZQ" << 0;
        QTest::newRow("RZQB below 15") << 14 << 8086 << 3 << "Hi-Z" << 0;
        QTest::newRow("eco watts") << 20 << 3016 << 1 << "105 W" << 0;
        QTest::newRow("key missing") << 20 << 8070 << 5 << "Invalid Index" << 23;
        QTest::newRow("8097 from 15") << 20 << 8097 << 0 << "Invalid Index" << 23;
        QTest::newRow("8097 below 15") << 14 << 8097 << 31 << "20" << 0;
        QTest::newRow("unknown ID") << 20 << 1234 << 0 << "Invalid Index" << 23;
        // Index 2 is a known entry whose profile list is empty, so the text is returned with -1.
        // Index 3, in the next row, is not an entry at all and gives 23.
        QTest::newRow("OPP without a list") << 20 << 8006 << 2 << "OPP" << -1;
        QTest::newRow("profile index 3") << 20 << 8006 << 3 << "Invalid Index" << 23;
    }
    void optionTexts()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(int, status);
        // The OPP list is emptied for every row, which is what the "OPP without a list" row needs
        // to get its -1.
        SimulatedHardware hw(SimulatedHardware::profileWith("default.json",
                                 { { "memory", { { "oppProfiles", nlohmann::json::array() } } } }),
            tmtest::typeOnly(type));
        hw.initialise();
        QString result;
        QCOMPARE(hw.sdk().getMemoryMappingValueFromIndex(id, index, result), status);
        QCOMPARE(result, text);
    }

    void inverseOptionTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("status");
        QTest::newRow("ONOFF") << 20 << 8016 << "OFF" << 0 << 0;
        QTest::newRow("OHM3") << 20 << 8071 << "40" << 1 << 0;
        QTest::newRow("unknown text") << 20 << 8068 << "3T" << -1 << 23;
        // Unlike the other IDs here, 6002 reports success for a text it does not know. Callers
        // must test the index for -1 and not rely on the status.
        QTest::newRow("MODE unknown text succeeds") << 20 << 6002 << "Turbo" << -1 << 0;
        QTest::newRow("8097 from 15") << 20 << 8097 << "20" << -1 << 23;
        // 5002 can only be turned from index to text, so even a plain "ON" is refused in this
        // direction.
        QTest::newRow("forward-only ID") << 20 << 5002 << "ON" << -1 << 23;
        QTest::newRow("profile name") << 20 << 8006 << "XPRF 2" << 1 << 0;
    }
    void inverseOptionTexts()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, status);
        SimulatedHardware hw("default.json", tmtest::typeOnly(type));
        hw.initialise();
        int result = 99;
        QCOMPARE(hw.sdk().getBufferIndexFromValue(id, text, result), status);
        QCOMPARE(result, index);
    }

    void memoryProfileValues()
    {
        SimulatedHardware hw;
        hw.initialise();
        std::vector<XprfProfileRecord> profiles;
        // The expected values below come from this list and not from fixed numbers, so the test
        // follows whatever profiles the machine holds.
        hw.sdk().readXprfProfileList(profiles);
        if (profiles.empty())
            QSKIP("the simulated machine has no memory profiles");
        QVariant value;
        QCOMPARE(hw.sdk().getXPRFProfileValueByID(8014, 0, value), 0);
        QCOMPARE(value.toInt(), int(profiles.front().memClockMhz));
        QCOMPARE(hw.sdk().getXPRFProfileValueByID(8020, 0, value), 0);
        // The record holds millivolts while the getter returns volts, so 1350 would come back as
        // 1.35.
        QCOMPARE(value.toDouble(), profiles.front().vddMv / 1000.0);
        QCOMPARE(hw.sdk().getXPRFProfileValueByID(8014, 5, value), 23);
        QCOMPARE(hw.sdk().getXPRFProfileValueByID(2002, 0, value), 23);
        QCOMPARE(hw.sdk().getXPRFProfileValueByID(8005, 0, value), 23); // in the map, not in a profile
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc include after it
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(Tq2SdkGettersTest)
#include "test_tq2sdk_getters.moc"
