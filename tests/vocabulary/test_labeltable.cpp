/*
 * Checks the table that maps component ids to a name, description, unit and suffix. One part pins
 * down which ids have a row, another compares chosen rows field by field, and a third asks for ids
 * without a row. Rows are read in two ways, through the single-field accessors, which translate at
 * each call, and through find, which returns the stored source text or the caller's fallback. A
 * small translator installed for one test makes that difference visible.
 */
#include "LabelTable.h"

#include "TempInstallation.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <set>

namespace {

// A catalogue that translates only "Automatic" in the shared context, so the test sees exactly when
// the accessors translate.
class OneWordCatalogue : public QTranslator {
public:
    QString translate(
        const char* context, const char* sourceText, const char* /*disambiguation*/, int /*n*/) const override
    {
        // Wrapping the pointers in QByteArray compares the text they point to, not their
        // addresses.
        if (QByteArray(context) == LabelTable::translationContext && QByteArray(sourceText) == "Automatic")
            return QStringLiteral("Automatisch");
        // A null string tells Qt that this translator has no entry, so the lookup goes on and ends
        // with the source text.
        return {};
    }
    // The base class reports empty when no catalogue file is loaded, and installTranslator then
    // returns false, which would fail the check in translatesAtLookupTime.
    bool isEmpty() const override { return false; }
};

} // namespace

// Qt Test runs the private slots as tests. initTestCase comes before the first and cleanupTestCase
// after the last, and a slot ending in _data supplies the rows for the slot of the same name
// without that ending.
class TestLabelTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_installation = std::make_unique<tmtest::TempInstallation>(); }
    void cleanupTestCase() { m_installation.reset(); }

    void holdsExactlyTheLabelledIds()
    {
        const QList<ComponentId> ids = LabelTable::ids();
        QCOMPARE(ids.size(), 193);
        // The set drops duplicates, so it reaches 193 only if no id is listed twice.
        const std::set<ComponentId> unique(ids.begin(), ids.end());
        QCOMPARE(unique.size(), std::size_t(193));
        // The groups of the numbering, with the holes that have no row.
        for (ComponentId id : { 1014, 2001, 2019, 3001, 3020, 4001, 4010, 4101, 4108, 5001, 5008, 5010, 5019,
                 6001, 6008, 7001, 7008, 8002, 8004, 8009, 8011, 8030, 8032, 8034, 8106 })
            QVERIFY2(unique.count(id) == 1, qPrintable(QString::number(id)));
        // The count alone would not notice one row exchanged for another. These ids sit next to
        // the groups or in their gaps: 1013 and 1015 enclose 1014, and 5009 lies between 5008 and
        // 5010. A new row for one of them needs a change here and in the count.
        for (ComponentId id : { 0, 1001, 1013, 1015, 1032, 2000, 2020, 3021, 4011, 4109, 5009, 6009, 7009,
                 8001, 8003, 8010, 8031, 8033, 8107, 9000, 9004, 9504, -1 })
            QVERIFY2(unique.count(id) == 0, qPrintable(QString::number(id)));
    }

    void everyRowHasAName()
    {
        // An unknown id also gives an empty name, so a row without one could not be told from a
        // missing row through name(). Descriptions may be empty, as for 5004.
        for (ComponentId id : LabelTable::ids())
            QVERIFY2(!LabelTable::name(id).isEmpty(), qPrintable(QString::number(id)));
    }

    void rows_data()
    {
        // The values streamed into each row must follow the order and types of these columns, and
        // QFETCH finds them again by these names.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("suffix");

        QTest::newRow("description equals name") << 1014 << "Show CCDs"
                                                 << "Show CCDs"
                                                 << ""
                                                 << "";
        // Qt Test turns a streamed char literal into a QString by reading it as UTF-8, so the
        // degree sign depends on this file being saved in that encoding.
        QTest::newRow("degrees") << 2003 << "CPU Temperature"
                                 << "Current Processor Temperature"
                                 << "°C"
                                 << "";
        // Unit and suffix work together here: the "% of" goes with a "W". Row 3009 below has the
        // same name but carries "W" as its unit and no suffix, so the name does not identify a
        // row.
        QTest::newRow("percent of power") << 2006 << "PPT"
                                          << "Total Socket Power CPU"
                                          << "% of"
                                          << "W";
        QTest::newRow("percent of current") << 2007 << "TDC (CPU)"
                                            << "Sustained Current Limit CPU"
                                            << "% of"
                                            << "A";
        QTest::newRow("shared telemetry text")
            << 2018 << "SOC Telemetry Voltage"
            << "Telemetry values might not be accurate if motherboard manufacturers/endusers override/offset "
               "the power rail via PM bus"
            << "V"
            << "";
        QTest::newRow("ppt in watts") << 3009 << "PPT"
                                      << "Total Socket Power"
                                      << "W"
                                      << "";
        QTest::newRow("edc soc in amperes") << 3015 << "EDC (SOC)"
                                            << "Peak Current Limit SOC"
                                            << "A"
                                            << "";
        // 4002 and 4108 share the name "Mode" and differ only in the description, which is what
        // reveals a mix-up of the two.
        QTest::newRow("curve optimizer mode") << 4002 << "Mode"
                                              << "Mode"
                                              << ""
                                              << "";
        QTest::newRow("curve shaper mode") << 4108 << "Mode"
                                           << "Curve Shaper Mode"
                                           << ""
                                           << "";
        // An empty description has to stay empty and must not be filled from the name. Where both
        // are equal, as for 1014, the table says so itself.
        QTest::newRow("empty description ccd") << 5004 << "CCD"
                                               << ""
                                               << ""
                                               << "";
        QTest::newRow("empty description core 5007") << 5007 << "Core"
                                                     << ""
                                                     << ""
                                                     << "";
        QTest::newRow("empty description core 5008") << 5008 << "Core"
                                                     << ""
                                                     << ""
                                                     << "";
        QTest::newRow("graphics voltage") << 6006 << "Max Voltage"
                                          << "Max Voltage"
                                          << "V"
                                          << "";
        QTest::newRow("io clock") << 7008 << "Max I/O Clock"
                                  << "Max I/O Clock"
                                  << "MHz"
                                  << "";
        QTest::newRow("memory mode") << 8005 << "Mode"
                                     << "Mode"
                                     << ""
                                     << "";
        QTest::newRow("xprf off") << 8007 << "OFF"
                                  << "Turn off XPRF Mode"
                                  << ""
                                  << "";
        // The blanks on both sides of the line break belong to the text. The comparison is exact,
        // and Qt also looks up translations by the exact source text, so tidying them would lose a
        // match.
        QTest::newRow("coupled clocks with line break")
            << 8013 << "Coupled Mode"
            << "In Coupled mode Memory Clock and Meshlink clock are automatically set to Memory Clock. \n"
               " NOTE: Uncoupled mode will induces some added latency"
            << ""
            << "";
        // Unit and suffix are both "MHz", while 7008 has the same unit with an empty suffix. One
        // can't be derived from the other.
        QTest::newRow("fabric clock") << 8015 << "Fabric Clock"
                                      << "Meshlink Clock"
                                      << "MHz"
                                      << "MHz";
        QTest::newRow("coupled voltages with line break and double blank")
            << 8019 << "Coupled Mode"
            << "Turning ON will push PMIC VDD and VDDQ  to coupled mode. \n NOTE: Setting VDDQ value not "
               "same as "
               "that of PMIC VDD(non-coupled mode) may cause memory stability issues. Recommended for "
               "advanced "
               "users only."
            << ""
            << "";
        QTest::newRow("per ccd vddg") << 8030 << "CLDO VDDG Per CCD"
                                      << "CLDO VDDG Per CCD"
                                      << "V"
                                      << "V";
        // The unit is the short form and the suffix the long one, as with "CC" and "Clock Cycles"
        // at 8066.
        QTest::newRow("bus clocks") << 8036 << "Tcl"
                                    << "CAS Latency"
                                    << "BCLK"
                                    << "Bus Clocks";
        QTest::newRow("clock cycles") << 8066 << "Twrrd"
                                      << "Write to read timing"
                                      << "CC"
                                      << "Clock Cycles";
        QTest::newRow("double blank inside") << 8069 << "GearDownEn"
                                             << "The Gear Down mode Timing feature provides one additional "
                                                "MEMCLK of setup time on all DDR DRAM "
                                                "Address and Command signals.  Important: The memory "
                                                "controller doesn't support 2T mode and Gear "
                                                "Down enabled together."
                                             << ""
                                             << "";
        QTest::newRow("ohms") << 8101 << "PROC_CK_DriveStrength"
                              << "Specifies the Processor CK drive strengths"
                              << "Ohms"
                              << "Ohms";
        // This row directly follows 8101, which has "Ohms" in both fields, so a unit carried over
        // from the row before would show.
        QTest::newRow("heading without unit") << 8102 << "DDR Velto Mode"
                                              << "DDR Velto Mode"
                                              << ""
                                              << "";
    }

    void rows()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, unit);
        QFETCH(QString, suffix);

        // No translator is installed during this test, so the accessors give the source text and
        // the same expected strings serve for find below.
        QCOMPARE(LabelTable::name(id), name);
        QCOMPARE(LabelTable::description(id), description);
        QCOMPARE(LabelTable::unit(id), unit);
        QCOMPARE(LabelTable::suffix(id), suffix);

        // The fallback must count only when the row is missing, not field by field. For 5004 the
        // description has to be "" and not "x".
        const LabelEntry row = LabelTable::find(id, { "x", "x", "x", "x" });
        QCOMPARE(row.name, name);
        QCOMPARE(row.description, description);
        QCOMPARE(row.unit, unit);
        QCOMPARE(row.suffix, suffix);
    }

    void unknownIds_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("hole in the cores") << 5009;
        QTest::newRow("df pstate table") << 8003;
        QTest::newRow("preferences page") << 9004;
        QTest::newRow("preferences section") << 1001;
        QTest::newRow("zero") << 0;
        // 2003 has a row, so this catches a lookup that ignores the sign.
        QTest::newRow("negative") << -2003;
        // 8106 is the highest id that holdsExactlyTheLabelledIds expects, so this is one beyond
        // it.
        QTest::newRow("past the end") << 8107;
    }

    void unknownIds()
    {
        QFETCH(int, id);
        QVERIFY(LabelTable::name(id).isEmpty());
        QVERIFY(LabelTable::description(id).isEmpty());
        QVERIFY(LabelTable::unit(id).isEmpty());
        QVERIFY(LabelTable::suffix(id).isEmpty());

        // The four texts differ, so a fallback returned with two fields exchanged would be
        // noticed.
        const LabelEntry fallback { "fallback name", "fallback description", "fallback unit",
            "fallback suffix" };
        const LabelEntry row = LabelTable::find(id, fallback);
        QCOMPARE(row.name, fallback.name);
        QCOMPARE(row.description, fallback.description);
        QCOMPARE(row.unit, fallback.unit);
        QCOMPARE(row.suffix, fallback.suffix);
    }

    void translatesAtLookupTime()
    {
        QCOMPARE(LabelTable::name(4004), QStringLiteral("Automatic"));
        OneWordCatalogue catalogue;
        // Installing needs a live application object, which the main macro at the end creates. The
        // accessors see the catalogue from here until removeTranslator.
        QVERIFY(QCoreApplication::installTranslator(&catalogue));
        const QString translatedName = LabelTable::name(4004);
        const QString untouched = LabelTable::find(4004).name;
        const QString otherRow = LabelTable::name(4005);
        // A failing QCOMPARE leaves the function at once. The results are therefore collected
        // first and compared only after the catalogue is out of use, so later tests see the source
        // text.
        QCoreApplication::removeTranslator(&catalogue);

        QCOMPARE(translatedName, QStringLiteral("Automatisch"));
        QCOMPARE(untouched, QStringLiteral("Automatic")); // the row keeps the source text
        QCOMPARE(otherRow, QStringLiteral("Manual"));
        // The source text is back, so the accessor has not kept the translation from the earlier
        // call.
        QCOMPARE(LabelTable::name(4004), QStringLiteral("Automatic"));
    }

    void sharedLevelLists()
    {
        QCOMPARE(listStrFrequencyBuckets, QStringList({ "Minimum", "Low", "Medium", "High", "Maximum" }));
        // Ties the list to the table by position: index 0 is 4103, "Minimum", and index 4 is 4107,
        // "Maximum". Reordering either side alone breaks this.
        for (int i = 0; i < listStrFrequencyBuckets.size(); ++i)
            QCOMPARE(listStrFrequencyBuckets.at(i), LabelTable::find(4103 + i).name);
        QCOMPARE(listStrTemperatureLevels, QStringList({ "Low", "Medium", "High" }));
    }

private:
    // Held by pointer so that it is created in initTestCase and destroyed in cleanupTestCase, not
    // with the test object.
    std::unique_ptr<tmtest::TempInstallation> m_installation;
};

// Creates a QCoreApplication rather than a GUI application, so the test runs without a display and
// still has the object that translators are installed on.
QTEST_GUILESS_MAIN(TestLabelTable)
#include "test_labeltable.moc"
