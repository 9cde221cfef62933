// The live gauges on the simulated PC: which gauges a processor gets, their values and colours tick by tick,
// and the page choices kept in the preferences.
#include "CpuTestSupport.h"
#include "LiveStatusModel.h"
#include "LiveStatusModelNode.h"
#include "TempInstallation.h"

#include <platform/StressLoad.h>

#include <QFile>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <optional>

using tmtest::CpuRig;
using tmtest::SimulatedHardware;

namespace {

// The ids come back in the model's own order, so a comparison with an expected list checks the
// order of the gauges as well as which ones exist.
QList<int> ids(const LiveStatusModel& model)
{
    QList<int> out;
    for (const LiveStatusModelNode* node : model.getCurrentLiveStatusModel())
        out << node->componentId();
    return out;
}

// Handler and rig together, built as the program builds them at start-up.
struct LiveStatus {
    // The optional profile name picks the simulated machine; tests that care only about
    // preferences or signals take the default one.
    explicit LiveStatus(const std::string& profile = "default.json")
        : rig(profile)
        , handler(rig.liveStatus())
    {
        // The constructor finishes the start-up here so that a test can use the model and its
        // gauges at once. A test that builds a second handler by hand has to make this call
        // itself.
        handler.qmlregister(nullptr);
    }
    LiveStatusModel& model() { return *handler.getModel(); }
    LiveStatusModelNode& node(int id)
    {
        // An unknown id ends the whole test program through qFatal, since a reference has no null
        // to return. Tests for a gauge's absence therefore look in ids() and do not call this.
        LiveStatusModelNode* found = handler.node(id);
        if (!found)
            qFatal("no gauge %d", id);
        return *found;
    }
    // A page choice as a fresh reader of the preferences file finds it.
    QVariant stored(const char* section, int key) const
    {
        // A key that was never saved comes back as a null QVariant, which differs from a saved
        // false. Tests rely on this to tell "no choice yet" from "hidden".
        PreferencesIOHandler reread(rig.context());
        return reread.getValue(QString::fromLatin1(section), QString::number(key));
    }

    // The rig must stay declared before the handler: members are built in declaration order, and
    // the handler is built from what the rig hands out. Destruction runs the other way, so the
    // handler goes first.
    CpuRig rig;
    LiveStatusModelHandler handler;
};

// A stress run's load on every core of the rig's machine, for as long as it lives.
struct FullLoad {
    // The load runs from construction to destruction, so its length is set by a scope or by
    // emplace and reset on an optional.
    explicit FullLoad(CpuRig& rig)
    {
        int cores = 0;
        rig.hw.sdk().getCoreCount(cores);
        plat::StressLoad load { std::vector<int>(std::size_t(cores)), 2 };
        // Numbers the cores from 0 upwards, so a count of 4 gives 0, 1, 2, 3 and no core is left
        // idle.
        std::iota(load.cores.begin(), load.cores.end(), 0);
        run.emplace(load, rig.hw.installation().systemRoot());
    }
    // Optional because the core list has to be worked out in the constructor's body before the
    // load can be published.
    std::optional<plat::PublishedStressLoad> run;
};

// The places after the decimal point of a text in the default locale.
qsizetype placesIn(const QString& text)
{
    // For "9.710" the point is at index 1 of 5 characters, which leaves 3 places. A grouped
    // "2,400" in an English locale has no decimal point and gives 0, as does "N/A".
    const qsizetype point = text.indexOf(QLocale().decimalPoint());
    return point < 0 ? 0 : text.size() - point - 1;
}

// The three colour steps as the exact text the gauges give: green below 80, orange from 80, red
// from 90. The comparison is on strings, so the case of the hex digits matters.
const QString kGreen = QStringLiteral("#7EA331");
const QString kOrange = QStringLiteral("#CD6224");
const QString kRed = QStringLiteral("#DD0333");

} // namespace

// The class holds no state; each test builds the rig or the lone node it needs. Qt Test runs the
// private slots, and a slot ending in _data supplies the rows for the slot of the same name.
class TestLiveStatus : public QObject {
    Q_OBJECT

private slots:
    // The two I/O clock columns are the range expected of gauge 2019, and the last column tells
    // whether its tooltip carries the rounding note.
    void gaugesFollowTheProcessor_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<double>("ioClockMinimum");
        QTest::addColumn<double>("ioClockMaximum");
        QTest::addColumn<bool>("roundingNote");
        QTest::newRow("default") << "default.json"
                                 << QList<int> { 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2015,
                                        2018, 2019 }
                                 << 800.0 << 2400.0 << false;
        // Two voltage rails: per-rail currents and voltages replace the single ones; the firmware rounds
        // the I/O clock.
        QTest::newRow("four CCDs") << "four-ccd.json"
                                   << QList<int> { 2002, 2003, 2004, 2005, 2006, 2008, 2010, 2011, 2012, 2013,
                                          2014, 2016, 2017, 2018, 2019 }
                                   << 55.0 << 1600.0 << true;
    }
    void gaugesFollowTheProcessor()
    {
        QFETCH(QString, profile);
        QFETCH(QList<int>, expected);
        QFETCH(double, ioClockMinimum);
        QFETCH(double, ioClockMaximum);
        QFETCH(bool, roundingNote);
        LiveStatus live(profile.toStdString());

        QCOMPARE(ids(live.model()), expected);
        // A first start with no preferences shows everything, in an open panel.
        for (const LiveStatusModelNode* node : live.model().getCurrentLiveStatusModel()) {
            QVERIFY(node->getBLiveStatusCPUCompVisible());
            QVERIFY(node->getBLiveStatusSystemCompVisible());
            QCOMPARE(node->getILiveStatusCompPrecision(), 3);
            // Gauges 2006 to 2014 show a percentage of a limit, so their tooltips leave out the
            // minimum and maximum that the other gauges show.
            const bool share = node->componentId() >= 2006 && node->componentId() <= 2014;
            QCOMPARE(node->getBLiveStatusCompTooltipMinMaxVisible(), !share);
        }
        QVERIFY(live.model().getBIsLiveStatusCpuMetricsCompVisible());
        QVERIFY(live.model().getBIsLiveStatusSystemDashboardCompVisible());
        QVERIFY(live.model().getBIsLiveStatusControlCPUMetricsExpanded());
        // Starts as false so that the true checked below can only have been written by the call,
        // which returns 0 when it has an answer.
        bool expanded = false;
        QCOMPARE(live.handler.getControlExpandedState(1, 2, expanded, false), 0);
        QVERIFY(expanded);
        // This has to follow the reads above: it shows that the defaults came from memory and that
        // asking for them did not create the file.
        QVERIFY2(!QFile::exists(live.rig.preferences->filePath()), "reading the page choices writes nothing");

        const LiveStatusModelNode& io = live.node(2019);
        QCOMPARE(io.getDLiveStatusCompMinimumVal(), ioClockMinimum);
        QCOMPARE(io.getDLiveStatusCompMaximumVal(), ioClockMaximum);
        QCOMPARE(io.getStrLiveStatusCompTooltip().contains(QStringLiteral("round UP")), roundingNote);
        QVERIFY(io.getStrLiveStatusCompTooltip().startsWith(QStringLiteral("Current I/O Clock Speed")));

        const LiveStatusModelNode& ppt = live.node(2006);
        QCOMPARE(ppt.getStrLiveStatusCompName(), QStringLiteral("PPT"));
        QCOMPARE(ppt.getStrLiveStatusCompValueUnit(), QStringLiteral("% of"));
        QCOMPARE(ppt.getStrLiveStatusCompLimitUnit(), QStringLiteral("W"));
        QVERIFY(!ppt.getBLiveStatusCompTooltipMinMaxVisible());
    }

    void aGaugeTheHardwareDoesNotShowIsLeftOut()
    {
        // The I/O clock's description (library index 67) is not shown on this machine.
        LiveStatus live(SimulatedHardware::profileWith("default.json",
            { { "processor", { { "componentDetails", { { "67", { { "isSupported", false } } } } } } } }));
        QVERIFY(!ids(live.model()).contains(2019));
        // The default machine has 12 gauges, so 11 means that only the I/O clock was dropped.
        QCOMPARE(ids(live.model()).size(), 11);
    }

    // A percent of -1 marks a row whose value goes to the colour rule directly, without first
    // being turned into a share.
    void colourRule_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("limit"); // 0: the value is already the share (a temperature)
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("colour");
        // The colour follows the rounded share: 159 of 200 is 79.5, which rounds to 80 and is
        // already orange. In the same way 179 of 200 is 89.5 and turns red at 90, while 178 stays
        // at 89.
        QTest::newRow("159 of 200 W") << 159.0 << 200.0 << 80 << kOrange;
        QTest::newRow("179 of 200 W") << 179.0 << 200.0 << 90 << kRed;
        QTest::newRow("178 of 200 W") << 178.0 << 200.0 << 89 << kOrange;
        QTest::newRow("half the limit") << 100.0 << 200.0 << 50 << kGreen;
        // A limit of 0 has to give a share of 0 and not a division by zero, so a gauge whose limit
        // has not been read stays green.
        QTest::newRow("no limit read") << 150.0 << 0.0 << 0 << kGreen;
        QTest::newRow("89.9 °C") << 89.9 << 0.0 << -1 << kOrange;
        QTest::newRow("90 °C") << 90.0 << 0.0 << -1 << kRed;
        // Temperatures are not rounded before the comparison: 79.99 would be orange if it were
        // rounded to 80 first.
        QTest::newRow("79.99 °C") << 79.99 << 0.0 << -1 << kGreen;
        QTest::newRow("I/O clock at its maximum") << 2400.0 << 2400.0 << 100 << kRed;
        QTest::newRow("I/O clock at half") << 1200.0 << 2400.0 << 50 << kGreen;
    }
    void colourRule()
    {
        QFETCH(double, value);
        QFETCH(double, limit);
        QFETCH(int, percent);
        QFETCH(QString, colour);
        if (percent >= 0) {
            QCOMPARE(LiveStatusModelHandler::percentOf(value, limit), percent);
            QCOMPARE(
                LiveStatusModelHandler::colourFor(LiveStatusModelHandler::percentOf(value, limit)), colour);
        } else {
            // The value is passed as a double, so the fraction of a degree takes part in the
            // choice of colour.
            QCOMPARE(LiveStatusModelHandler::colourFor(value), colour);
        }
    }

    void sharesMatchTheirLimitsTickByTick_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::newRow("default") << "default.json";
        QTest::newRow("four CCDs") << "four-ccd.json";
    }
    void sharesMatchTheirLimitsTickByTick()
    {
        QFETCH(QString, profile);
        LiveStatus live(profile.toStdString());
        const SDKAccessor& sdk = *live.rig.accessor;
        // Maps each share gauge to the id its limit is read from. Per-rail gauges share a limit
        // with the single gauge they replace: 2011 and 2012 use the same one as 2007, and 2013 and
        // 2014 the same one as 2009. One map serves both profiles, since only gauges present in
        // the model are looked up.
        const QMap<int, int> limitOf { { 2006, 3009 }, { 2007, 3010 }, { 2008, 3013 }, { 2009, 3011 },
            { 2010, 3015 }, { 2011, 3010 }, { 2012, 3010 }, { 2013, 3011 }, { 2014, 3011 } };
        QSet<QString> colours;
        // An optional lets the load begin and end in the middle of the loop: ticks 0 to 9 are
        // idle, 10 to 29 loaded and 30 to 49 idle again.
        std::optional<FullLoad> load;
        for (int tick = 0; tick < 50; ++tick) {
            // Idle at first, then a stress run on every core, then idle again.
            if (tick == 10)
                load.emplace(live.rig);
            if (tick == 30)
                load.reset();
            // The order matters: the tick moves the simulated hardware on, then the handler reads
            // it. No tick comes between that refresh and the direct reads below, so both sides see
            // the same readings.
            live.rig.tick();
            QCOMPARE(live.handler.refreshValues(), 0);
            for (const LiveStatusModelNode* node : live.model().getCurrentLiveStatusModel()) {
                const int id = node->componentId();
                double value = 0;
                if (limitOf.contains(id)) {
                    int limit = 0;
                    QCOMPARE(sdk.getValueByIDDouble(id, value), 0);
                    QCOMPARE(sdk.getValueByID(limitOf.value(id), limit), 0);
                    // Checked before the division below, so a missing limit fails here and not as
                    // a strange share.
                    QVERIFY(limit > 0);
                    // The expected share is worked out independently of the handler's percentOf,
                    // from the unrounded reading: 159 of 200 gives 79.5 and then 80.
                    const double expected = std::round(value * 100.0 / limit);
                    QCOMPARE(node->getDLiveStatusCompCurrentVal(), expected);
                    QCOMPARE(node->limit(), limit);
                    QCOMPARE(node->getStrLiveStatusCompColor(), LiveStatusModelHandler::colourFor(expected));
                    colours << node->getStrLiveStatusCompColor();
                } else if (id == 2004 || id == 2005) {
                    // These gauges show the reading itself and not a share; the top of their dial
                    // follows the limit with id 3009, the one gauge 2006 is measured against.
                    int ppt = 0;
                    QCOMPARE(sdk.getValueByIDDouble(id, value), 0);
                    QCOMPARE(sdk.getValueByID(3009, ppt), 0);
                    QCOMPARE(node->getDLiveStatusCompCurrentVal(), value);
                    QCOMPARE(node->getDLiveStatusCompMaximumVal(), double(ppt));
                } else if (id == 2003) {
                    // The temperature's dial ends at the value read from id 7005, and its colour
                    // comes from the raw reading.
                    int maximum = 0;
                    QCOMPARE(sdk.getValueByIDDouble(id, value), 0);
                    QCOMPARE(sdk.getValueByID(7005, maximum), 0);
                    QCOMPARE(node->getDLiveStatusCompCurrentVal(), value);
                    QCOMPARE(node->getDLiveStatusCompMaximumVal(), double(maximum));
                    QCOMPARE(node->getStrLiveStatusCompColor(), LiveStatusModelHandler::colourFor(value));
                }
            }
        }
        // Without this the colour checks in the loop could all pass on a load that never left
        // green.
        QVERIFY2(colours.size() > 1, "a stress run moves the shares across the colour steps");
        // The peak clock is the core view's; the gauge keeps no value of its own.
        QCOMPARE(live.node(2002).getDLiveStatusCompCurrentVal(), 0.0);
    }

    // Each gauge reads inside its range on every shipped machine Tunemark runs on: idle, under a stress
    // run on every core, and after it.
    void everyGaugeStaysInItsRange_data()
    {
        QTest::addColumn<QString>("profile");
        QStringList profiles;
        // The rows come from the folder's contents, so a machine profile added there is tested
        // without a change here.
        for (const auto& entry : std::filesystem::directory_iterator(
                 tmtest::TempInstallation::sourceDir() / "platform" / "machines")) {
            const QString name = QString::fromStdString(entry.path().filename().string());
            // Tunemark refuses another maker's processor and a signature it does not know: no gauges.
            if (name != QStringLiteral("foreign-vendor.json") && name != QStringLiteral("unsupported.json"))
                profiles << name;
        }
        // A directory iterator gives no fixed order; sorting keeps the rows the same from one
        // system to the next.
        profiles.sort();
        // Guards against a listing that found the wrong files, which would leave the test with few
        // rows or none.
        QVERIFY(profiles.contains(QStringLiteral("max-cores.json")));
        for (const QString& profile : std::as_const(profiles))
            QTest::newRow(qPrintable(profile)) << profile;
    }
    void everyGaugeStaysInItsRange()
    {
        QFETCH(QString, profile);
        LiveStatus live(profile.toStdString());
        const SDKAccessor& sdk = *live.rig.accessor;
        // A failed check returns from this lambda only, so the later phases still run after the
        // test has been marked as failed.
        auto ticks = [&](const char* when, int count) {
            for (int tick = 0; tick < count; ++tick) {
                live.rig.tick();
                QCOMPARE(live.handler.refreshValues(), 0);
                for (const LiveStatusModelNode* node : live.model().getCurrentLiveStatusModel()) {
                    // Not const, because the peak clock's gauge has no value of its own and the
                    // hardware's reading is put in its place for the range check.
                    double value = node->getDLiveStatusCompCurrentVal();
                    // The peak clock's gauge shows the core view's value; its source is the hardware's.
                    if (node->componentId() == 2002)
                        QCOMPARE(sdk.getValueByIDDouble(2002, value), 0);
                    // Built before the checks so that a failure names the gauge, the phase, the
                    // tick and the range, none of which the row's name tells.
                    const QString where = QStringLiteral("%1 at tick %2 %3: %4 outside %5..%6")
                                              .arg(node->getStrLiveStatusCompName())
                                              .arg(tick)
                                              .arg(QLatin1String(when))
                                              .arg(value)
                                              .arg(node->getDLiveStatusCompMinimumVal())
                                              .arg(node->getDLiveStatusCompMaximumVal());
                    QVERIFY2(value >= node->getDLiveStatusCompMinimumVal(), qPrintable(where));
                    QVERIFY2(value <= node->getDLiveStatusCompMaximumVal(), qPrintable(where));
                    // Its text keeps the places of its quantity on every tick, so it never changes width
                    // with the reading: the powers and voltages all three, clocks, degrees and shares none.
                    const int id = node->componentId();
                    const bool fractional = id == 2004 || id == 2005 || (id >= 2015 && id <= 2018);
                    const QString text = node->getStrLiveStatusCompValueText();
                    // A gauge with no reading shows "N/A", which counts as 0 places, so a
                    // fractional gauge that lost its reading fails here too.
                    QVERIFY2(placesIn(text) == (fractional ? 3 : 0),
                        qPrintable(QStringLiteral("%1 at tick %2 %3 reads %4")
                                .arg(node->getStrLiveStatusCompName())
                                .arg(tick)
                                .arg(QLatin1String(when), text)));
                }
            }
        };
        // The range the firmware holds the I/O clock to lies within the gauge's, so the clock can never
        // leave it, whatever the live data does.
        int ioMinimum = 0, ioMaximum = 0;
        // The ticks only sample the clock; comparing the two ranges covers the values that no tick
        // happens to reach.
        QCOMPARE(live.rig.hw.sdk().getIOClockMinMax(ioMinimum, ioMaximum), 0);
        QVERIFY2(ioMinimum >= live.node(2019).getDLiveStatusCompMinimumVal()
                && ioMaximum <= live.node(2019).getDLiveStatusCompMaximumVal(),
            qPrintable(QStringLiteral("I/O clock range %1-%2").arg(ioMinimum).arg(ioMaximum)));
        ticks("idle", 20);
        {
            // The block ends the load: its destructor runs at the closing brace, before the last
            // phase starts.
            const FullLoad load(live.rig);
            // Makes sure the load really reached the simulated machine; otherwise the loaded phase
            // would quietly repeat the idle one.
            QVERIFY(load.run->published());
            ticks("under load", 20);
        }
        ticks("after the load", 10);
    }

    // What a gauge shows is made once per change, in the locale's digits: the value with the gauge's own
    // fixed places, never more than its precision ("N/A" for no reading), the unit with the limit of a
    // "% of" gauge, and the dial's share.
    void shownTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<QString>("unitText");
        QTest::addColumn<double>("ratio"); // on a range of 0 to 200
        QTest::newRow("rounded to its places") << "en_US" << 3 << 1.23456 << 0 << "1.235" << "% of" << 1.23456 / 200;
        QTest::newRow("zeros kept") << "en_US" << 3 << 9.71 << 0 << "9.710" << "% of" << 9.71 / 200;
        QTest::newRow("whole gauge") << "en_US" << 0 << 80.4 << 0 << "80" << "% of" << 80.4 / 200;
        // Five places are asked for but the precision is 3, so the text stops at three and keeps
        // its closing zero.
        QTest::newRow("never past the precision") << "en_US" << 5 << 1.05 << 0 << "1.050" << "% of" << 1.05 / 200;
        // The value lies far above the range of 200, so the dial's share stops at 1 while the text
        // still shows the full number.
        QTest::newRow("grouped") << "en_US" << 0 << 2400.0 << 0 << "2,400" << "% of" << 1.0;
        QTest::newRow("grouped, decimal comma") << "de_DE" << 3 << 2400.5 << 0 << "2.400,500" << "% of" << 1.0;
        // The reading 65535 counts as no reading. Only the text changes to "N/A"; the share is
        // still worked out and stops at 1.
        QTest::newRow("no reading") << "en_US" << 3 << 65535.0 << 0 << "N/A" << "% of" << 1.0;
        // The share is measured against the top of the range and not against the limit: 50 of 200
        // is 0.25, although the limit shown is 1,200.
        QTest::newRow("with its limit") << "en_US" << 0 << 50.0 << 1200 << "50" << "% of 1,200 W" << 0.25;
        QTest::newRow("under the range") << "en_US" << 0 << -10.0 << 0 << "-10" << "% of" << 0.0;
        // Rounding to three places would leave "-0.000"; the expected text has no minus sign.
        QTest::newRow("a small negative reads 0") << "en_US" << 3 << -0.0001 << 0 << "0.000" << "% of" << 0.0;
    }
    void shownTexts()
    {
        QFETCH(QString, locale);
        QFETCH(int, places);
        QFETCH(double, value);
        QFETCH(int, limit);
        QFETCH(QString, valueText);
        QFETCH(QString, unitText);
        QFETCH(double, ratio);
        // Keeps a copy of the default locale, which is global to the program and would otherwise
        // carry over into later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        LiveStatusModelNode node;
        node.setComponentId(2006);
        node.setILiveStatusCompPrecision(3);
        node.setShownPlaces(places);
        node.setDLiveStatusCompMaximumVal(200);
        node.setILiveStatusCompCurrentLimitVal(limit);
        node.setDLiveStatusCompCurrentVal(value);
        // Restored before the checks, because a failed check leaves the function at once. The
        // texts read afterwards still carry the row's locale, which shows that they were made when
        // the values were set and not when they are read.
        QLocale::setDefault(before);
        QCOMPARE(node.getStrLiveStatusCompValueText(), valueText);
        QCOMPARE(node.getStrLiveStatusCompUnitText(), unitText);
        QCOMPARE(node.getDLiveStatusCompRatio(), ratio);
    }

    // A new reading that shows the same text signals no text; a value shown in the gauge's place (the peak
    // clock) makes the texts until it is taken back.
    void shownTextsSignalOnlyTheirChanges()
    {
        LiveStatusModelNode node;
        node.setComponentId(2002);
        node.setILiveStatusCompPrecision(3);
        node.setDLiveStatusCompMaximumVal(6000);
        // The first reading is set before the spies exist, so the counts below start from a
        // settled gauge.
        node.setDLiveStatusCompCurrentVal(80);
        QSignalSpy text(&node, &LiveStatusModelNode::strLiveStatusCompValueTextChanged);
        QSignalSpy unit(&node, &LiveStatusModelNode::strLiveStatusCompUnitTextChanged);
        QSignalSpy ratio(&node, &LiveStatusModelNode::dLiveStatusCompRatioChanged);
        // Without decimal places both readings show as "80", so no text is signalled, yet the
        // share moves slightly and is.
        node.setDLiveStatusCompCurrentVal(80.0001);
        QCOMPARE(text.count(), 0);
        QCOMPARE(ratio.count(), 1);
        node.setDLiveStatusCompCurrentVal(81);
        QCOMPARE(text.count(), 1);
        QCOMPARE(unit.count(), 0);

        node.setVarLiveStatusCompShownVal(5123);
        QCOMPARE(node.getStrLiveStatusCompValueText(), QLocale().toString(5123.0, 'f', 0));
        QCOMPARE(node.getDLiveStatusCompRatio(), 5123.0 / 6000);
        QCOMPARE(text.count(), 2);
        // The reading changes underneath the shown value, so the text stays at 5123 and nothing is
        // signalled.
        node.setDLiveStatusCompCurrentVal(82);
        QCOMPARE(text.count(), 2);
        // An empty QVariant takes the shown value back. The text then gives the latest reading,
        // 82, and not the 81 that was current when the other value took over.
        node.setVarLiveStatusCompShownVal(QVariant());
        QCOMPARE(node.getStrLiveStatusCompValueText(), QStringLiteral("82"));
    }

    void ioClockColourFollowsItsRange_data()
    {
        QTest::addColumn<int>("ioClockMhz");
        QTest::addColumn<QString>("colour");
        QTest::newRow("at the maximum") << 2400 << kRed;
        QTest::newRow("at half the maximum") << 1200 << kGreen;
        // 2100 of 2400 is 87.5 %, which rounds to 88 and lies in the orange step.
        QTest::newRow("between 80 and 90 %") << 2100 << kOrange;
    }
    void ioClockColourFollowsItsRange()
    {
        QFETCH(int, ioClockMhz);
        QFETCH(QString, colour);
        LiveStatus live(SimulatedHardware::profileWith(
            "default.json", { { "processor", { { "ioClockMhz", ioClockMhz } } } }));
        // The clock from the changed profile reaches the gauge only through a tick followed by a
        // refresh.
        live.rig.tick();
        live.handler.refreshValues();
        QCOMPARE(live.node(2019).getDLiveStatusCompCurrentVal(), double(ioClockMhz));
        QCOMPARE(live.node(2019).getStrLiveStatusCompColor(), colour);
    }

    void hidingAGaugeKeepsTheChoiceAndReportsIt()
    {
        LiveStatus live;
        QSignalSpy cpuNotice(&live.node(2003), &LiveStatusModelNode::notifyCPULiveStatusVisbility);
        live.node(2003).setBLiveStatusCPUCompVisible(false);
        QCOMPARE(cpuNotice.size(), 1);
        QCOMPARE(cpuNotice.at(0), QVariantList({ 2003, false }));
        // Section "1006" holds the processor page's choices and "1005" the System page's, both
        // keyed by the gauge's id. A choice made on one page must not turn up under the other.
        QCOMPARE(live.stored("1006", 2003), QVariant(false));
        QVERIFY2(live.stored("1005", 2003).isNull(), "the System page's choice is its own");
        QVERIFY(live.rig.recorder.records.contains(
            QStringLiteral("LiveStatusVisbility|%1:2003|Value|0").arg(CpuRig::cpuTitle())));

        live.node(2004).setBLiveStatusSystemCompVisible(false);
        QCOMPARE(live.stored("1005", 2004), QVariant(false));
        QVERIFY(
            live.rig.recorder.records.contains(QStringLiteral("LiveStatusVisbility|System:2004|Value|0")));

        // The same value again is no change: nothing more is saved or reported.
        const int records = live.rig.recorder.records.size();
        // The gauge is already hidden, so setting it once more must be stopped before the signal,
        // the save and the report.
        live.node(2003).setBLiveStatusCPUCompVisible(false);
        QCOMPARE(cpuNotice.size(), 1);
        QCOMPARE(live.rig.recorder.records.size(), records);

        // The next start reads the choices back.
        LiveStatusModelHandler again(live.rig.liveStatus());
        again.qmlregister(nullptr);
        QVERIFY(!again.node(2003)->getBLiveStatusCPUCompVisible());
        QVERIFY(again.node(2003)->getBLiveStatusSystemCompVisible());
        QVERIFY(!again.node(2004)->getBLiveStatusSystemCompVisible());
    }

    void deselectingEveryGaugeEmptiesThePanel()
    {
        LiveStatus live;
        QSignalSpy cpuVisible(&live.model(), &LiveStatusModel::bIsLiveStatusCpuMetricsCompVisibleChanged);
        live.model().toggleAllLiveStatusCPUComponentVisiblity(false);
        QVERIFY(!live.model().getBIsLiveStatusCpuMetricsCompVisible());
        // One signal for the whole panel, however many gauges were hidden on the way.
        QCOMPARE(cpuVisible.size(), 1);
        bool expanded = true;
        // With no gauge left to show, the expanded state has no answer and the call returns -1.
        // The panel's visibility decides this, not the saved state, and showing the gauges again
        // brings back the 0 below.
        QCOMPARE(live.handler.getControlExpandedState(1, 2, expanded, false), -1);
        for (int id : ids(live.model()))
            QCOMPARE(live.stored("1006", id), QVariant(false));
        QVERIFY2(
            live.model().getBIsLiveStatusSystemDashboardCompVisible(), "the System page keeps its gauges");

        live.model().toggleAllLiveStatusCPUComponentVisiblity(true);
        QVERIFY(live.model().getBIsLiveStatusCpuMetricsCompVisible());
        QCOMPARE(cpuVisible.size(), 2);
        QCOMPARE(live.handler.getControlExpandedState(1, 2, expanded, false), 0);
    }

    void systemPageHearsWhetherItShowsAnyGauge()
    {
        LiveStatus live;
        QSignalSpy notice(&live.handler, &LiveStatusModelHandler::notifyLiveStatusSystemCompVisiblity);
        live.handler.toggleAllLiveStatusSystemComponentVisiblity(false);
        QCOMPARE(notice.size(), 1);
        QCOMPARE(notice.at(0).at(0).toBool(), false);
        // Asking for the notice repeats the present state even though nothing has changed, so a
        // page that starts to listen late can still learn it.
        live.handler.emitSystemCompVisibility();
        QCOMPARE(notice.size(), 2);
        QCOMPARE(notice.at(1).at(0).toBool(), false);
        // One gauge is enough to make the page count as showing some, so the notice turns to true
        // with the first.
        live.node(2003).setBLiveStatusSystemCompVisible(true);
        QCOMPARE(notice.size(), 3);
        QCOMPARE(notice.at(2).at(0).toBool(), true);
    }

    // Only page 1 with type 2 keeps an expanded state; the other rows change one of the two at a
    // time to show that both have to match.
    void expandedStateIsTheDashboardsOnly_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Dashboard, processor") << 1 << 2 << true;
        QTest::newRow("Dashboard, memory") << 1 << 4 << false;
        QTest::newRow("tuning page") << 2 << 2 << false;
    }
    void expandedStateIsTheDashboardsOnly()
    {
        QFETCH(int, page);
        QFETCH(int, type);
        QFETCH(bool, saved);
        LiveStatus live;
        live.handler.setControlExpandedState(page, type, false, false);
        // The panel starts out expanded, so a collapse that was accepted reads false and one that
        // was ignored leaves it true.
        QCOMPARE(live.model().getBIsLiveStatusControlCPUMetricsExpanded(), !saved);
        // An ignored call must also leave the preferences untouched, so the key is expected to be
        // absent and not to hold a default.
        QCOMPARE(live.stored("1001", 1004), saved ? QVariant(false) : QVariant());
        bool expanded = true;
        QCOMPARE(live.handler.getControlExpandedState(page, type, expanded, false),
            page == 1 && type == 2 ? 0 : -1);
    }

    void resetOfThePreferencesShowsEverythingAgain()
    {
        LiveStatus live;
        live.model().toggleAllLiveStatusCPUComponentVisiblity(false);
        live.model().toggleAllLiveStatusSystemComponentVisiblity(false);
        live.model().setBIsLiveStatusControlCPUMetricsExpanded(false);
        // Kinds 1 and 2 must leave the choices alone; only kind 0, used after the loop, resets
        // them.
        for (int kind : { 1, 2 }) {
            live.handler.resetExpandedStates(kind, 2, 0);
            QVERIFY(!live.model().getBIsLiveStatusCpuMetricsCompVisible());
        }
        live.handler.resetExpandedStates(0, 2, 0);
        QVERIFY(live.model().getBIsLiveStatusCpuMetricsCompVisible());
        QVERIFY(live.model().getBIsLiveStatusSystemDashboardCompVisible());
        QVERIFY(live.model().getBIsLiveStatusControlCPUMetricsExpanded());
        // The reset saves true for the choices instead of only changing the model, so the next
        // start finds everything shown as well.
        QCOMPARE(live.stored("1006", 2003), QVariant(true));
        QCOMPARE(live.stored("1001", 1004), QVariant(true));
    }

    void telemetryTextOfAGauge_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("text");
        QTest::newRow("share of a limit") << 2006 << 80.0 << 200 << "80% off 200 W";
        // Gauges without a limit keep the blank before their empty limit unit.
        QTest::newRow("plain value") << 2003 << 61.5 << 0 << "61.5 ";
        // The limit applies to the significant digits and not to the decimal places: 1.2345678
        // becomes 1.23457, with five places after the point.
        QTest::newRow("six significant digits") << 2015 << 1.2345678 << 0 << "1.23457 ";
    }
    void telemetryTextOfAGauge()
    {
        QFETCH(int, id);
        QFETCH(double, value);
        QFETCH(int, limit);
        QFETCH(QString, text);
        // The text is made from the node alone, so neither a rig nor a handler object is needed
        // here.
        LiveStatusModelNode node;
        node.setComponentId(id);
        node.setDLiveStatusCompCurrentVal(value);
        node.setILiveStatusCompCurrentLimitVal(limit);
        QCOMPARE(LiveStatusModelHandler::snapshotText(node), text);
    }

    // The handler has the same interface as those that tune hardware but only shows values, so it
    // has to decline every hardware type asked about here.
    void handlerServesNoTuning()
    {
        LiveStatus live;
        QCOMPARE(live.handler.getHandlerName(), QStringLiteral("LiveStatusModel"));
        for (int type : { 1, 2, 3, 4 })
            QVERIFY(!live.handler.isHardwareSupported(type));
        CompDataGroup group;
        // The refusal is a -1 with the group left empty, so a caller gets no half-filled result.
        QCOMPARE(live.handler.validateTuningChanges(group), -1);
        QVERIFY(group.listCompData.isEmpty());
        QCOMPARE(live.handler.recordTelemetrySnapshot(), 0);
    }
};

// Runs the tests on a core application without a GUI, so no display is needed. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestLiveStatus)
#include "test_live_status.moc"
