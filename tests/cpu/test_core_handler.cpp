// The cores handler on simulated PCs: the core tree, the rank file, validation and apply as the hardware
// sees them, the Active CCD Mode, the refresh and the records.
#include "CoreComponentIds.h"
#include "CoreRig.h"

#include "StateFile.h"

#include <QFile>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QTest>

using tmtest::CoreRig;
using tmtest::machine;

namespace {
// The tree in one line: per CCD "number(active cores){CCXs}", per CCX "number(active cores)[cores]", per core
// its displayed number and type letter, "-" for a core the die does not have, "p" for a core the tuning
// keeps off, "!" for the core that may not be parked.
QString describe(const CoreModel& model)
{
    // The line is built from the inside out: cores joined into a CCX, CCXs into a CCD, CCDs into
    // the tree. List order is kept, so a core or CCX in the wrong place fails the comparison just
    // like a wrong number.
    QStringList ccds;
    for (const CCDModel* ccd : model.listCCDModel()) {
        QStringList ccxs;
        for (const CCXModel* ccx : ccd->listCCXModel()) {
            QStringList cores;
            for (const CCXCoresModel* core : ccx->listCCXCoreModel()) {
                // A core the die lacks still takes its place in the list but has no number or type
                // to show. With the fused mask 254 (bit 0 clear) CCD 0 reads "- 0C 1C ...", since
                // the displayed numbers begin at the first core that exists.
                if (!core->bPhyAvailable()) {
                    cores << QStringLiteral("-");
                    continue;
                }
                // The "p" comes from the tuning flag, not from the reading of the hardware. In the
                // fused-off row CCD 0 uses the numbers 0 to 6, so CCD 1 starts at 7 and its core
                // 2, switched off by mask 0x04, shows as "9Cp".
                cores << QString::number(core->iDispCoreNumber()) + core->coreTypeLabel()
                        + (core->bTuningCoreEnabled() ? QString() : QStringLiteral("p"))
                        + (core->bRestrictFirstCoreParking() ? QStringLiteral("!") : QString());
            }
            ccxs << QStringLiteral("%1(%2)[%3]")
                        .arg(ccx->iCCXNumber())
                        .arg(ccx->iActiveCores())
                        .arg(cores.join(' '));
        }
        ccds << QStringLiteral("%1(%2){%3}")
                    .arg(ccd->iCCDNumber())
                    .arg(ccd->iActiveCores())
                    .arg(ccxs.join(' '));
    }
    return ccds.join(' ');
}

// Eight consecutive numbers with one type letter, the inside of a full eight-core CCX: eight(8)
// gives "8C 9C 10C 11C 12C 13C 14C 15C".
QString eight(int first, const QString& suffix = QStringLiteral("C"))
{
    QStringList cores;
    for (int i = first; i < first + 8; ++i)
        cores << QString::number(i) + suffix;
    return cores.join(' ');
}

// Takes the first row of that name. A missing row comes back as a default CompData, so the test
// fails in its comparison of IDs or values instead of reading outside the list.
CompData rowNamed(const CompDataGroup& group, const QString& name)
{
    for (const CompData& row : group.listCompData)
        if (row.strCompConfigName == name)
            return row;
    return {};
}

// Keeps the order of the rows, so tests that compare the names also fix the order in which the
// handler lists its changes.
QStringList rowNames(const CompDataGroup& group)
{
    QStringList names;
    for (const CompData& row : group.listCompData)
        names << row.strCompConfigName;
    return names;
}

// The index is the position in the list over all CCDs, not the displayed number. With eight cores
// per CCD, CCD 1 starts at 8, so index 11 is its core 3. Cores the die lacks are in the list too,
// which is why loops over it ask bPhyAvailable() first.
CCXCoresModel* core(CoreModel& model, int physical)
{
    return model.listAllCoresModel().at(physical);
}

// In the advanced view, core 3 of each CCD off, and the change rows of that.
// The import check's word on each record of the section: empty where the record is importable. A record
// refused without a reason, or importable with one, shows with a leading "?".
QStringList checkedNotes(CoreModelHandler& handler, ImportHardwareEntry entry)
{
    // The check writes its verdict into the records, so the entry is taken by value: the caller's
    // own stays as it was and can still be offered to the import. A result other than 0 means the
    // section was not taken at all, which no per-record note could show.
    if (handler.checkImportRecords(entry) != 0)
        return { QStringLiteral("declined") };
    QStringList notes;
    // value(0) yields an empty group when the entry has none, so the result is then an empty list.
    // Notes are read from the first group alone; a test that adds a second group would not see its
    // verdicts here.
    for (const TuningRecord& record : entry.listGroups.value(0).listRecords)
        notes << (record.bSupported == record.strImportNote.isEmpty() ? QString() : QStringLiteral("?"))
                + record.strImportNote;
    return notes;
}

// The usual valid change of these tests. Both CCDs lose the same core and stay equal at seven, so
// the symmetry rule has nothing to refuse. The advanced view has to come first, because in the
// basic view validation aims at every core being on.
CompDataGroup switchOffCore3OfEachCcd(CoreRig& rig)
{
    rig.handler->handleHardwareViewChanged(2, 1);
    core(rig.model(), 3)->setBTuningCoreEnabled(false);
    core(rig.model(), 11)->setBTuningCoreEnabled(false);
    CompDataGroup group;
    rig.handler->validateTuningChanges(group);
    return group;
}
} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first, to fill the
// table for the slot it is named after. Tests that need a PC build their own CoreRig, so faults,
// files and core settings of one do not reach the next.
class TestCoreHandler : public QObject {
    Q_OBJECT

private slots:
    void treeFollowsTheCoreMasks_data()
    {
        QTest::addColumn<std::string>("profile");
        QTest::addColumn<int>("downCoreWord"); // a firmware core setting in force before the start, 0: none
        QTest::addColumn<QString>("tree");
        QTest::addColumn<bool>("parking");
        QTest::addColumn<bool>("activeCcdMode");
        QTest::addColumn<int>("metricsCcds");
        QTest::addColumn<int>("parked");

        QTest::newRow("one CCD") << std::string("one-ccd.json") << 0 << "0(8){0(8)[" + eight(0) + "]}"
                                 << false << false << 1 << 0;
        // With four cores per CCX each CCD of eight splits into two CCXs. The CCX number starts
        // again at 0 in each CCD, while the core numbers run on from 0 to 15.
        QTest::newRow("type 8, two CCXs per CCD")
            << machine({ { "processor",
                   { { "signature", "0x00860F81" }, { "packageType", 1 }, { "brand", "Valmor Falcon 4450" },
                       { "coresPerCcx", 4 } } } })
            << 0
            << QString("0(8){0(4)[0C 1C 2C 3C] 1(4)[4C 5C 6C 7C]} 1(8){0(4)[8C 9C 10C 11C] 1(4)[12C 13C 14C "
                       "15C]}")
            << false << false << 2 << 0;
        // The dense masks are per CCD, one bit per core: 1 marks core 0 of CCD 0, 240 (0xF0) marks
        // cores 4 to 7 of CCD 1, which are 12 to 15 in the tree. The core that may not be parked
        // is then core 1, not the dense core 0.
        QTest::newRow("type 19, dense cores")
            << machine({ { "processor",
                   { { "signature", "0x00B20F40" }, { "brand", "Valmor Kestrel 7 K790ZVK" },
                       { "denseCoreMasks", { 1, 240 } } } } })
            << 0 << QString("0(8){0(8)[0D 1C! 2C 3C 4C 5C 6C 7C]} 1(8){0(8)[8C 9C 10C 11C 12D 13D 14D 15D]}")
            << false << false << 2 << 0;
        // The four strings go into one arg() call, which fills the places in a single pass. This
        // is also the one row where the Active CCD Mode is offered, and CCD parking is not
        // supported there.
        QTest::newRow("four CCDs") << std::string("four-ccd.json") << 0
                                   << QString("0(8){0(8)[%1]} 1(8){0(8)[%2]} 2(8){0(8)[%3]} 3(8){0(8)[%4]}")
                                          .arg(eight(0), eight(8), eight(16), eight(24))
                                   << false << true << 4 << 0;
        // Core 0 of CCD 0 is fused off; core 2 of CCD 1 is switched off: it keeps its number but is parked.
        QTest::newRow("fused-off and parked cores")
            << machine({ { "processor",
                   { { "fusedCoreMasks", { 254, 255 } }, { "stabilityFloors", nullptr } } } })
            << 0x8104
            << QString("0(7){0(7)[- 0C 1C 2C 3C 4C 5C 6C]} 1(7){0(7)[7C 8C 9Cp 10C 11C 12C 13C 14C]}") << true
            << false << 2 << 1;
        // 0x81FF is mask 0xFF for CCD 1. The tree still lists that CCD with eight active cores and
        // no "p", because no core was parked by itself. That the CCD is off shows in the count of
        // one running CCD instead.
        QTest::newRow("a CCD switched off")
            << std::string("default.json") << 0x81FF
            << "0(8){0(8)[" + eight(0) + "]} 1(8){0(8)[" + eight(8) + "]}" << true << false << 1 << 0;
    }
    void treeFollowsTheCoreMasks()
    {
        QFETCH(std::string, profile);
        QFETCH(int, downCoreWord);
        QFETCH(QString, tree);
        QFETCH(bool, parking);
        QFETCH(bool, activeCcdMode);
        QFETCH(int, metricsCcds);
        QFETCH(int, parked);

        // Building the rig does not start the handler. That leaves room to put a firmware core
        // setting in place, which the handler then finds in force when it starts.
        CoreRig rig(profile);
        if (downCoreWord != 0) {
            // The word holds the disable mask in its low byte and the CCD in the bits above; 0x7F
            // drops the top bit that down-core words carry. 0x8104 thus gives mask 0x04 and CCD 1,
            // which is core 2 of the second CCD.
            rig.switchOffBeforeStart({ { downCoreWord & 0xFF, (downCoreWord >> 8) & 0x7F } });
        }
        CoreModelHandler& handler = rig.start();
        QCOMPARE(handler.getHandlerStatus(), 0);
        QCOMPARE(describe(rig.model()), tree);
        QCOMPARE(rig.model().bCCDParkingSupported(), parking);
        QCOMPARE(rig.model().bActiveCCDModeSupported(), activeCcdMode);
        QCOMPARE(rig.model().iMetricsCCDCount(), metricsCcds);
        QCOMPARE(handler.parkedCoreCount(), parked);
        // Parked cores keep their displayed number, but the operating system does not number them.
        for (const CCXCoresModel* c : rig.model().listAllCoresModel())
            if (c->bPhyAvailable())
                QCOMPARE(c->iLogicalCoreNumber() >= 0, c->bMetricsCoreEnabled());
    }

    void wholeCcdOffInTheHardwareState()
    {
        CoreRig rig;
        // Mask 255 covers all eight cores, which the handler reads as the CCD being off, not as
        // eight parked cores.
        rig.switchOffBeforeStart({ { 255, 1 } });
        rig.start();
        const QList<CCDModel*> ccds = rig.model().listCCDModel();
        QVERIFY(ccds.at(0)->bCCDMetricsEnable());
        QVERIFY(!ccds.at(1)->bCCDMetricsEnable());
        QVERIFY(!ccds.at(1)->bCCDTuningEnable());
        QCOMPARE(rig.model().iMetricsCCDCount(), 1);
        QCOMPARE(rig.model().iActiveCCDCount(), 1);
        QVERIFY(rig.model().isAnyMetricsCoreParked());
        QCOMPARE(rig.handler->getPersistenceState(2), 2);
        QCOMPARE(rig.handler->getPersistenceState(1), 0);
        // The switched-off CCD's cores are not parked ones: they come back on with their CCD.
        QCOMPARE(rig.handler->parkedCoreCount(), 0);
        // This yes-or-no question is answered with yes for the cores of a CCD that is off,
        // although the count above is 0. Neither answer can be derived from the other.
        QVERIFY(rig.model().isAnyTuningCoreParked());
    }

    // ---- the rank file

    void defaultProfileWritesItsRankFileOnce()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        const StateFile::Content content = StateFile::read(handler.rankFilePath());
        QVERIFY(content.ok());
        const QJsonObject object = content.object();
        // Just the ranked cores are stored, two per CCD: 3 for the fastest and 1 for the second.
        // Keys are physical positions, so 8 and 9 are the first two cores of CCD 1. A core that is
        // not in the list has rank 0.
        QCOMPARE(object.value("Core Rank List").toObject(),
            QJsonObject({ { "0", 3 }, { "1", 1 }, { "8", 3 }, { "9", 1 } }));
        QCOMPARE(
            object.value("ProcessorType").toString(), QString("Valmor Kestrel 9 K960 16-Core Processor"));
        QCOMPARE(object.value("AppVersion").toString(), QString("1.2.3.4"));
        QVERIFY(rig.model().bOCPerformanceAvailable());
        // With an OC ranking at hand the dashboard starts on it. Without one it starts on the
        // ranking of the operating system, which the test of the ranking that cannot be kept
        // checks.
        QVERIFY(!rig.model().bCoreRankingModeDashboard());
        // The picture follows the rank: gold star for 3, ellipse for 1, empty ellipse for 0. The
        // star for rank 2 comes up only where a CCD has several CCXs.
        QCOMPARE(core(rig.model(), 0)->strCorePerformanceImg(), QString("qrc:/Img/goldenstar-icon.png"));
        QCOMPARE(core(rig.model(), 0)->strTooltipInfo(), QString("Fastest core of CCD 0"));
        QCOMPARE(core(rig.model(), 9)->strCorePerformanceImg(), QString("qrc:/Img/ellipse-icon.png"));
        QCOMPARE(core(rig.model(), 9)->strTooltipInfo(), QString("Second fastest core of CCD 1"));
        QCOMPARE(core(rig.model(), 2)->strCorePerformanceImg(), QString("qrc:/Img/ellipse-empty-icon.png"));

        const QByteArray bytes = tmtest::readFile(handler.rankFilePath().toStdString()).c_str();
        // The owner may write the file, so the equal bytes after the restart are not owed to a
        // write-protected file.
        QFile::setPermissions(handler.rankFilePath(), QFile::ReadOwner | QFile::WriteOwner);
        rig.startAgain();
        // After startAgain the handler and the model are fetched from the rig again; the reference
        // taken at the first start is no longer used from here on.
        QCOMPARE(QByteArray(tmtest::readFile(rig.handler->rankFilePath().toStdString()).c_str()), bytes);
        QCOMPARE(rig.handler->ocCoreRanks(), (QMap<int, int> { { 0, 3 }, { 1, 1 }, { 8, 3 }, { 9, 1 } }));

        // A factory reset removes it through the cores area; the next start ranks the cores anew.
        static_cast<CoreRankFileOwner*>(rig.handler.get())->removeCoreRankFile();
        QVERIFY(!QFile::exists(rig.handler->rankFilePath()));
        rig.startAgain();
        QCOMPARE(QByteArray(tmtest::readFile(rig.handler->rankFilePath().toStdString()).c_str()), bytes);
    }

    void rankFileThatIsNotThisProcessorsIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Core 5 as the fastest is a ranking the default PC does not give. If this file were
        // accepted by mistake, the wrong core would show up in the comparison of the ranks.
        QJsonObject other { { "Core Rank List", QJsonObject { { "5", 3 } } },
            { "ProcessorType", "Another" } };
        QTest::newRow("another processor") << StateFile::compose(other);
        // insert() replaces the value under the same key. The row above was composed before this,
        // so it keeps the text "Another".
        other.insert("ProcessorType", 20);
        QTest::newRow("processor as a number") << StateFile::compose(other);
        QTest::newRow("not decodable") << QByteArray("NOTE\nzz\n12");
        // An empty file is a case apart from a missing one: it exists and can be opened, but holds
        // nothing to decode, and it has to be replaced as well.
        QTest::newRow("empty") << QByteArray();
    }
    void rankFileThatIsNotThisProcessorsIsReplaced()
    {
        QFETCH(QByteArray, content);
        CoreRig rig;
        // The file must lie there before the start, because the handler reads or replaces it while
        // starting.
        tmtest::writeFile(rig.hw.installation().dir() / "OcCpuCoreRank.json", content.toStdString());
        CoreModelHandler& handler = rig.start();
        // These are the PC's own ranks, read anew. Nothing of the old content is merged in, or
        // core 5 would appear here.
        QCOMPARE(handler.ocCoreRanks(), (QMap<int, int> { { 0, 3 }, { 1, 1 }, { 8, 3 }, { 9, 1 } }));
        const StateFile::Content written = StateFile::read(handler.rankFilePath());
        QVERIFY(written.ok());
        // The replacement names this processor, so the next start accepts it instead of ranking
        // again.
        QCOMPARE(written.object().value("ProcessorType").toString(), rig.context.processorName);
    }

    void editedNoteLineIsAccepted()
    {
        CoreRig rig;
        // Core 4 alone is a ranking this PC would not come up with itself, so finding it after the
        // start proves that the file was used. The object has no processor entry until stamp()
        // runs, and a file of another processor would be replaced.
        QJsonObject mine { { "Core Rank List", QJsonObject { { "4", 3 } } } };
        rig.context.stamp(mine);
        QByteArray bytes = StateFile::compose(mine);
        // Four bytes replace four bytes, so everything behind the note keeps its place. The note
        // is for people to read and has no part in whether the file is accepted.
        bytes.replace(0, 4, "Edit");
        tmtest::writeFile(rig.hw.installation().dir() / "OcCpuCoreRank.json", bytes.toStdString());
        rig.start();
        QCOMPARE(rig.handler->ocCoreRanks(), (QMap<int, int> { { 4, 3 } }));
        QCOMPARE(core(rig.model(), 4)->performanceRank(), 3);
    }

    void noRankFileWhenTheRankingCannotBeKept_data()
    {
        QTest::addColumn<std::string>("profile");
        QTest::addColumn<bool>("directoryInTheWay");
        QTest::newRow("failing rank read")
            << machine({ { "faults", { { "hwplat", { { "operations", { { "cpu.58", 5 } } } } } } } })
            << false;
        // No fault is set in this row. A directory with the file's name stands in the way, so the
        // path cannot be opened for writing.
        QTest::newRow("file cannot be written") << std::string("default.json") << true;
    }
    void noRankFileWhenTheRankingCannotBeKept()
    {
        QFETCH(std::string, profile);
        QFETCH(bool, directoryInTheWay);
        CoreRig rig(profile);
        if (directoryInTheWay)
            std::filesystem::create_directories(rig.hw.installation().dir() / "OcCpuCoreRank.json");
        CoreModelHandler& handler = rig.start();
        // isFile() is asked, not exists(), because in the second row something does exist at that
        // path: the directory.
        QCOMPARE(QFileInfo(handler.rankFilePath()).isFile(), false);
        // A ranking that cannot be stored is not used for the session either. Otherwise the stars
        // would depend on whether this start managed to write the file.
        QVERIFY(handler.ocCoreRanks().isEmpty());
        QVERIFY(!rig.model().bOCPerformanceAvailable());
        for (const CCXCoresModel* c : rig.model().listAllCoresModel())
            QCOMPARE(c->performanceRank(), 0);
        // Asked for directly, the write gives the same code in both rows, with the failing read as
        // well as with the directory in the way.
        QCOMPARE(handler.writeCoreRankFile(), int(CoreModelHandler::kRankReadFailed));
        // The OS ranking still marks the cores the operating system prefers (logical cores 2 and 5).
        QVERIFY(rig.model().bCoreRankingModeDashboard());
        handler.handleCoreRankingChanged(true);
        // Rank 4 is the mark of the OS ranking and never comes from the rank file in these tests.
        // Core 0, the fastest in the default OC ranking, gets nothing from it.
        QCOMPARE(core(rig.model(), 2)->performanceRank(), 4);
        QCOMPARE(core(rig.model(), 5)->performanceRank(), 4);
        QCOMPARE(core(rig.model(), 0)->performanceRank(), 0);
    }

    void parkedCoresWriteNoRankFile()
    {
        CoreRig rig;
        // Mask 0x04 on CCD 1 switches off its core 2. With a core missing no ranking is kept, so
        // the file cannot fix an order that was found without that core.
        rig.switchOffBeforeStart({ { 0x04, 1 } });
        CoreModelHandler& handler = rig.start();
        QVERIFY(!QFile::exists(handler.rankFilePath()));
        QVERIFY(!rig.model().bOCPerformanceAvailable());
    }

    void rankingFollowsTheProfilesOrder()
    {
        // CCD 0 ranks its core 3 first and 1 second; CCD 1 its core 6, then 2.
        CoreRig rig(
            machine({ { "processor", { { "coreRankOrder", { { 3, 1, 0, 2, 4, 5, 6, 7 }, { 6, 2 } } } } } }));
        rig.start();
        // The order in the profile counts cores within their CCD. For CCD 1 that makes core 6
        // position 8 + 6 = 14 and core 2 position 8 + 2 = 10, with ranks 3 and 1.
        QCOMPARE(rig.handler->ocCoreRanks(), (QMap<int, int> { { 3, 3 }, { 1, 1 }, { 14, 3 }, { 10, 1 } }));
        // Switching to the OS ranking and back.
        rig.model().notifyCoreRankingChanged(true);
        // The two rankings replace each other and do not add up: core 3, the fastest of the OC
        // ranking, drops to 0 while the OS ranking is shown and gets its 3 back afterwards.
        QCOMPARE(core(rig.model(), 3)->performanceRank(), 0);
        QCOMPARE(core(rig.model(), 2)->performanceRank(), 4);
        rig.model().notifyCoreRankingChanged(false);
        QCOMPARE(core(rig.model(), 3)->performanceRank(), 3);
        QCOMPARE(core(rig.model(), 2)->performanceRank(), 0);
    }

    void twoCcxRankingMarksEachCcxsFastest()
    {
        CoreRig rig(machine({ { "processor",
            { { "signature", "0x00860F81" }, { "packageType", 1 }, { "brand", "Valmor Falcon 4450" },
                { "coresPerCcx", 4 }, { "coreRankOrder", { { 5, 6, 0, 1, 2, 3, 4, 7 } } } } } }));
        rig.start();
        // CCX 1 holds the CCD's fastest (5) and second (6); CCX 0 its own fastest (0) and second (1).
        CoreModel& model = rig.model();
        // Where a CCD has two CCXs, rank 3 goes to the fastest core of the whole CCD, 2 to the
        // fastest of the other CCX, and 1 to the second of each CCX. From the order 5, 6, 0, 1
        // this gives 5 the 3, 6 the 1, 0 the 2 and 1 the 1.
        QCOMPARE(core(model, 5)->performanceRank(), 3);
        QCOMPARE(core(model, 6)->performanceRank(), 1);
        QCOMPARE(core(model, 0)->performanceRank(), 2);
        QCOMPARE(core(model, 1)->performanceRank(), 1);
        QCOMPARE(core(model, 0)->strCorePerformanceImg(), QString("qrc:/Img/sliverstar-icon.png"));
        // With several CCXs the tooltip names the CCX and puts the CCD in brackets. With one CCX
        // per CCD it names just the CCD, as the default profile's test expects.
        QCOMPARE(core(model, 0)->strTooltipInfo(), QString("Fastest core of CCX 0(CCD 0)"));
        QCOMPARE(core(model, 6)->strTooltipInfo(), QString("Second fastest core of CCX 1(CCD 0)"));
    }

    // ---- validation and apply

    void coreOffInOneCcdBreaksTheSymmetry()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        handler.handleHardwareViewChanged(2, 1);
        core(rig.model(), 3)->setBTuningCoreEnabled(false);
        // The model's active count follows the tuning at once, before any validation or write.
        QCOMPARE(rig.model().listCCDModel().at(0)->iActiveCores(), 7);
        CompDataGroup group;
        // The return value tells that the validation ran, not that the changes are allowed. A
        // refusal shows in validationResult() and in an exception row, so a caller that looks only
        // at the 0 would miss it.
        QCOMPARE(handler.validateTuningChanges(group), 0);
        QCOMPARE(group.iHandlerConfigID, 5000);
        QCOMPARE(group.strHardwareName, QString("CPU - Valmor Kestrel 9 K960 16-Core Processor"));
        // The exception row stands alone. The change row for core 3 is not listed beside it, so
        // nothing is left that could be applied.
        QCOMPARE(group.listCompData.size(), 1);
        QVERIFY(group.listCompData.at(0).bException);
        QCOMPARE(group.listCompData.at(0).strExceptionString,
            QString("Invalid Symmetry for core disabled. Number of cores should be same across active CCD"));
        // Seven cores against eight breaks the rule across CCDs, 11. Results 1 and 2 stand for
        // core changes that may be written, 0 for none; the other numbers checked in this class
        // are refusals.
        QCOMPARE(handler.validationResult(), 11);
    }

    void sameCoreOffInBothCcdsIsWrittenAndInForceAfterARestart()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        const CompDataGroup group = switchOffCore3OfEachCcd(rig);
        QCOMPARE(handler.validationResult(), 1);
        QCOMPARE(rowNames(group), QStringList({ "Core 3", "Core 11" }));
        for (const CompData& row : group.listCompData) {
            QCOMPARE(row.iConfigID, 5008);
            QCOMPARE(row.valCurrent.toString(), QString("Enabled"));
            QCOMPARE(row.valSelected.toString(), QString("Disabled"));
            // Core rows need a restart, because the firmware takes the new core setting into
            // account when the PC starts.
            QVERIFY(row.bRestartReq);
        }
        // One bit per core within its CCD: core 3 is 1 << 3 = 8, and core 11 is core 3 of CCD 1,
        // so it is 8 as well.
        QCOMPARE(handler.ccdDisableMasks(), (QMap<int, int> { { 0, 8 }, { 1, 8 } }));

        QList<CompDataGroup> selection { group };
        // Clearing the record here drops the calls made by the start and the validation, so the
        // list below holds what the apply did.
        rig.hw.record().clear();
        // The second argument says that the apply goes with a restart, the third that it was
        // confirmed. Rows that went through are taken out of the selection, so an empty selection
        // means nothing is left over.
        QCOMPARE(handler.applyTuningRows(selection, true, true), 0);
        QVERIFY(selection.isEmpty());
        QStringList writes;
        for (const HwplatCall& call : rig.hw.record().calls())
            if (call.name.starts_with("Set"))
                writes << QString::fromStdString(call.device + ":" + call.name);
        // Each CCD has a write of its own under the same name. What counts here is that no other
        // kind of setting is written along with the cores.
        writes.removeDuplicates();
        QCOMPARE(writes, QStringList { "bios:SetDownCoreConfig" });
        const QList<int> words = rig.downCoreWords();
        // 32776 is 0x8008 and 33032 is 0x8108: mask 8 for CCD 0 and for CCD 1. They are compared
        // as sets, so neither the order nor a repeated write matters.
        QCOMPARE(QSet<int>(words.begin(), words.end()), (QSet<int> { 32776, 33032 }));

        rig.restartPc();
        int mask = 0;
        QCOMPARE(rig.accessor().getCurrentCoreOrientation(mask, 0), 0);
        // This mask has the running cores as set bits, the reverse of the down-core mask: 0xFF
        // without bit 3 is 0xF7.
        QCOMPARE(mask, 0xF7);
    }

    void basicViewSwitchesEveryCoreBackOn()
    {
        CoreRig rig;
        rig.switchOffBeforeStart({ { 0x08, 0 }, { 0x08, 1 } });
        CoreModelHandler& handler = rig.start();
        CompDataGroup group;
        // The rig starts in the basic view and nothing is changed on the page. The two rows come
        // from the difference between the cores that are off in the hardware and a view that wants
        // them all on.
        handler.validateTuningChanges(group);
        // Result 2 is switching everything back on, as opposed to 1 for switching something off.
        // The two lead to different writes: one word with an empty mask per CCD here.
        QCOMPARE(handler.validationResult(), 2);
        QCOMPARE(rowNames(group), QStringList({ "Core 3", "Core 11" }));
        QList<CompDataGroup> selection { group };
        QCOMPARE(handler.applyTuningRows(selection, true, true), 0);
        // One pass of every CCD on, however many core rows there are.
        QCOMPARE(rig.downCoreWords(), (QList<int> { 0x8000, 0x8100 }));
    }

    void switchingTheLastCoresBackOnInAdvancedViewGivesAllOn()
    {
        CoreRig rig;
        rig.switchOffBeforeStart({ { 0x08, 0 }, { 0x08, 1 } });
        CoreModelHandler& handler = rig.start();
        handler.handleHardwareViewChanged(2, 1);
        // Both cores that the firmware holds off are switched on, so no core remains off in the
        // tuning. That makes it the all-on case, 2, although the change was made core by core.
        core(rig.model(), 3)->setBTuningCoreEnabled(true);
        core(rig.model(), 11)->setBTuningCoreEnabled(true);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        QCOMPARE(handler.validationResult(), 2);
        QCOMPARE(rowNames(group), QStringList({ "Core 3", "Core 11" }));
        // Switching off more while some are off is refused.
        core(rig.model(), 3)->setBTuningCoreEnabled(false);
        core(rig.model(), 11)->setBTuningCoreEnabled(false);
        // Cores 3 and 11 are off in the hardware already, and now 4 and 12 should follow. Each CCD
        // would keep six cores, so the symmetry holds and the refusal comes from the earlier
        // setting that is still in force.
        core(rig.model(), 4)->setBTuningCoreEnabled(false);
        core(rig.model(), 12)->setBTuningCoreEnabled(false);
        handler.validateTuningChanges(group);
        QCOMPARE(handler.validationResult(), 9);
    }

    void ccdSwitchedOffGetsACcdRowAndNoCoreRows()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        handler.handleHardwareViewChanged(2, 1);
        CCDModel* ccd1 = rig.model().listCCDModel().at(1);
        ccd1->setBCCDTuningEnable(false);
        // This core belongs to the CCD that goes off, so its own change has no effect: the CCD row
        // covers it and no "Core 9" row appears.
        core(rig.model(), 9)->setBTuningCoreEnabled(false);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        QCOMPARE(handler.validationResult(), 1);
        QCOMPARE(rowNames(group), QStringList({ "CCD 1" }));
        // Mask first, then the CCD. The write packs them into 0x8000 + (1 << 8) + 0xFF = 0x81FF.
        // CCD 0 gets no word, as nothing changes there.
        QCOMPARE(group.listCompData.at(0).varValues.toList(), (QVariantList { 255, 1 }));
        // The masks hold cores switched off one by one in a running CCD. A CCD that is off as a
        // whole has no entry, or it would be written a second time through them.
        QVERIFY(handler.ccdDisableMasks().isEmpty());
        QList<CompDataGroup> selection { group };
        QCOMPARE(handler.applyTuningRows(selection, true, true), 0);
        QCOMPARE(rig.downCoreWords(), (QList<int> { 0x81FF }));
    }

    void rulesThatStopTheApply_data()
    {
        // The number does double duty: it picks the setup in the test and is the validation result
        // expected at the end.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("message");
        QTest::newRow("curve optimizer on")
            << 6
            << "Partial cores/CCDs can not be enabled/disabled when Curve Optimizer "
               "is ON. Turn off Curve Optimizer to enable/disable cores/CCDs";
        QTest::newRow("uneven CCX") << 10
                                    << "Invalid Symmetry for core disabled. Number of cores should be same "
                                       "across active CCX";
        QTest::newRow("minimum per CCX")
            << 12
            << "Invalid count for core disabled. Number of active cores should be "
               "more than 1";
        QTest::newRow("legacy mode")
            << 4
            << "Partial cores/CCDs can not be enabled/disabled when LCM is ON. Turn off LCM "
               "to enable/disable cores/CCDs";
    }
    void rulesThatStopTheApply()
    {
        QFETCH(int, rule);
        QFETCH(QString, message);
        // Type 15: two CCDs of one CCX each with at least one core running per CCX; type 8: four-core CCXs.
        std::string profile = "default.json";
        // The profile has to be settled before the rig is built from it. Rules 12 and 10 depend on
        // the processor and its CCXs, while 4 and 6 come up on the default PC.
        if (rule == 12)
            profile = machine({ { "processor", { { "signature", "0x00A70F41" }, { "packageType", 1 } } } });
        if (rule == 10)
            profile = machine({ { "processor",
                { { "signature", "0x00860F81" }, { "packageType", 1 }, { "brand", "Valmor Falcon 4450" },
                    { "coresPerCcx", 4 } } } });
        CoreRig rig(profile);
        CoreModelHandler& handler = rig.start();
        handler.handleHardwareViewChanged(2, 1);
        CoreModel& model = rig.model();
        switch (rule) {
        case 6:
            // 3008 is the Manual mode, chosen before the Curve Optimizer goes on. The same core is
            // off in both CCDs, so the symmetry rule cannot be what refuses the change.
            model.handleOCModeChange(3008);
            model.handleCurveOptimizerModeChange(true);
            core(model, 3)->setBTuningCoreEnabled(false);
            core(model, 11)->setBTuningCoreEnabled(false);
            break;
        // Each CCD keeps seven cores, so the rule across CCDs is satisfied. Inside a CCD, though,
        // CCX 0 has three cores and CCX 1 has four, which is what rule 10 looks at.
        case 10:
            // One core off in each CCD, both in CCX 0: the CCXs of a CCD no longer match.
            core(model, 1)->setBTuningCoreEnabled(false);
            core(model, 9)->setBTuningCoreEnabled(false);
            break;
        case 12:
            // Switching off all sixteen leaves the CCDs equal, so the minimum per CCX is the rule
            // that speaks up and not the symmetry.
            for (int i = 0; i < 16; ++i)
                core(model, i)->setBTuningCoreEnabled(false);
            break;
        case 4:
            // The legacy mode comes first because the model can change the state of CCDs when it
            // goes on. The core changes are then made on top of that state and are the same in
            // both CCDs.
            model.handleLCMChange(1);
            core(model, 0)->setBTuningCoreEnabled(true);
            core(model, 3)->setBTuningCoreEnabled(false);
            core(model, 11)->setBTuningCoreEnabled(false);
            break;
        }
        CompDataGroup group;
        handler.validateTuningChanges(group);
        QCOMPARE(handler.validationResult(), rule);
        // One row whatever the number of cores changed: rule 12 switches off sixteen and still
        // gives a single message.
        QCOMPARE(group.listCompData.size(), 1);
        QCOMPARE(group.listCompData.at(0).strExceptionString, message);
    }

    void frequencyAndVoltageRows()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        CoreModel& model = rig.model();
        handler.handleHardwareViewChanged(2, 1);
        model.handleOCModeChange(3008);
        // Manual is not in force: every enabled core gets a row, its current value "NA".
        core(model, 0)->setITuningSpeed(5100);
        model.setDTuningTargetVoltage(1.3);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        // Frequency and voltage rows do not touch the cores' on and off state, so the core rules
        // report 0 although there are changes to apply.
        QCOMPARE(handler.validationResult(), 0);
        // Sixteen core rows and one row for the voltage.
        QCOMPARE(group.listCompData.size(), 17);
        const CompData first = rowNamed(group, "Core 0");
        QCOMPARE(first.iConfigID, 5007);
        QCOMPARE(first.valCurrent.toString(), QString("NA"));
        // The unit of the current side stays empty, so the tree does not show "NA MHz".
        QCOMPARE(first.strCompCurrentUnit, QString());
        QCOMPARE(first.strCompSelectedUnit, QString("MHz"));
        // CCD, CCX, core within the CCX, then the speed in MHz. Core 13 is 13 - 8 = 5 in CCD 1,
        // hence 1, 0, 5 in the next check.
        QCOMPARE(first.varValues.toList(), (QVariantList { 0, 0, 0, 5100 }));
        QCOMPARE(rowNamed(group, "Core 13").varValues.toList().mid(0, 3), (QVariantList { 1, 0, 5 }));
        const CompData voltage = rowNamed(group, "Target VDDCR");
        QCOMPARE(voltage.iConfigID, 5011);
        QCOMPARE(voltage.iGroupConfigID, 5010);
        QCOMPARE(voltage.varValues.toDouble(), 1.3);

        // Core Sync: one all-cores row instead of the per-core rows.
        model.setBMirrorAllCoresSpeed(true);
        model.setIAllCoreSpeedTuning(5200);
        // The group is filled anew and not added to. After 17 rows from the first call it now
        // holds two.
        handler.validateTuningChanges(group);
        QCOMPARE(rowNames(group), QStringList({ "Target Frequency", "Target VDDCR" }));
        QCOMPARE(group.listCompData.at(0).varValues.toInt(), 5200);
        // With Core Sync on the one speed is copied to the cores, so code that reads a single core
        // sees the same value as the all-cores row.
        QCOMPARE(core(model, 7)->iTuningSpeed(), 5200);

        // Restart required: frequency and voltage rows go without a write.
        QList<CompDataGroup> selection { group };
        QCOMPARE(handler.applyTuningRows(selection, true, true), 0);
        QVERIFY(selection.isEmpty());
        QVERIFY(rig.hw.calls("SetOverclockFreqAllCores").empty());
        QVERIFY(rig.hw.calls("SetOverclockCPUVoltage").empty());
        // The last apply emptied the selection, so it is filled again from the group, which was
        // not touched.
        selection = { group };
        // The same rows without a restart are written at once. Exactly one all-cores call shows
        // that the earlier apply really wrote nothing.
        QCOMPARE(handler.applyTuningRows(selection, false, true), 0);
        QCOMPARE(rig.hw.calls("SetOverclockFreqAllCores").size(), std::size_t(1));
    }

    // An apply that needs a restart leaves the speeds to the to-do list: each core gets after the restart the
    // speed the apply tree showed for it, the Target Frequency where that row stands for every core (the
    // basic view, Core Sync on), else the core's own.
    void speedsLeftForTheRestartAreTheOnesTheTreeShowed_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<bool>("coreSync");
        QTest::addColumn<bool>("allCores"); // the Target Frequency is what every core gets
        QTest::newRow("one CCD, basic view") << "one-ccd.json" << false << false << true;
        QTest::newRow("two CCDs, basic view") << "default.json" << false << false << true;
        QTest::newRow("two CCDs, Core Sync") << "default.json" << true << true << true;
        QTest::newRow("one CCD, advanced view") << "one-ccd.json" << true << false << false;
    }
    void speedsLeftForTheRestartAreTheOnesTheTreeShowed()
    {
        // Inside this test the name means the profile's file and hides the helper function
        // machine(), so a JSON profile cannot be built here by that name.
        QFETCH(QString, machine);
        QFETCH(bool, advanced);
        QFETCH(bool, coreSync);
        QFETCH(bool, allCores);
        CoreRig rig(machine.toStdString());
        CoreModelHandler& handler = rig.start();
        CoreModel& model = rig.model();
        handler.handleHardwareViewChanged(2, advanced ? 1 : 0);
        model.handleOCModeChange(3008);
        model.setBMirrorAllCoresSpeed(coreSync);
        // Core 0 gets its own speed before the all-cores speed is set. Where the cores are tuned
        // one by one it must keep 4900 and not be overwritten by the 5100 set after it.
        core(model, 0)->setITuningSpeed(4900);
        model.setIAllCoreSpeedTuning(5100);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        QCOMPARE(rowNames(group).contains("Target Frequency"), allCores);
        QList<CompDataGroup> selection { group };
        // The operating mode's question, answered before the cores', left Manual mode for the restart.
        model.handleOCModeConfirmed(3008, true);
        QCOMPARE(handler.applyTuningRows(selection, true, true), 0);

        ImportHardwareEntry todo;
        QCOMPARE(handler.exportStateRecords(todo, false), 0);
        // The last record of the ID counts when several are there. The pointer is null when none
        // was exported, so it is checked before use.
        const TuningRecord* speeds = importedvalues::lastRecord(todo.listGroups.first().listRecords, 5007);
        QVERIFY(speeds);
        const QVariantList list = speeds->value.toList();
        QVERIFY(!list.isEmpty());
        QCOMPARE(list.first().toInt(), allCores ? 5100 : 4900);
        // The first entry was checked above. In the advanced view the others may hold any speed
        // but 5100, which no row of the tree showed for them. The check for an empty list comes
        // first, since begin + 1 needs an entry.
        QVERIFY(std::all_of(list.cbegin() + 1, list.cend(),
            [&](const QVariant& speed) { return allCores ? speed.toInt() == 5100 : speed.toInt() != 5100; }));
    }

    // The target voltage in force does not follow the reading that moves with the load: a discard or a
    // new load of the Workspace brings back the target last in force, which a written target replaces.
    void targetVoltageInForceIsTheTargetNotTheReading()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        CoreModel& model = rig.model();
        const double first = model.dTuningTargetVoltage();
        QSet<double> readings;
        // The simulated data has to move on before the handler reads it, so the update comes
        // first. After each step a discard must bring back the target from the start and not the
        // voltage just read.
        for (int tick = 0; tick < 6; ++tick) {
            rig.sdk().updateAllCPUData();
            handler.refreshValues();
            readings.insert(model.dPCVValue());
            QCOMPARE(handler.discardTuning(2), 0);
            QCOMPARE(model.dTuningTargetVoltage(), first);
        }
        // Guards the loop: had the reading stayed still, target and reading could not be told
        // apart and the checks would prove nothing.
        QVERIFY2(readings.size() > 1, "the reading never moved");

        CompDataGroup group;
        // Built by hand instead of by validation. The apply needs the section ID to know the group
        // as its own, and the row's ID and values.
        group.iHandlerConfigID = 5000;
        CompData voltage;
        voltage.iConfigID = 5011;
        voltage.varValues = 1.3;
        group.listCompData = { voltage };
        QList<CompDataGroup> selection { group };
        // Written without a restart, so 1.3 is in force from here on and becomes what a discard
        // returns to.
        QCOMPARE(handler.applyTuningRows(selection, false, true), 0);
        // A value that is only chosen on the page. The discard must drop it and give 1.3, neither
        // this 1.4 nor the target from the start.
        model.setDTuningTargetVoltage(1.4);
        QCOMPARE(handler.discardTuning(2), 0);
        QCOMPARE(model.dTuningTargetVoltage(), 1.3);
    }

    void applyEdges()
    {
        CoreRig rig("four-ccd.json");
        CoreModelHandler& handler = rig.start();
        CompDataGroup group;
        group.iHandlerConfigID = 5000;
        CompData v0;
        v0.iConfigID = 5012;
        // Both voltage rows carry the full pair, so one of them is enough to know what to write.
        // The state keeps one value under each ID: 1.2 for 5012 and 1.1 for 5013.
        v0.varValues = QVariantList { 1.2, 1.1 };
        CompData v1 = v0;
        v1.iConfigID = 5013;
        group.listCompData = { v0, v1 };
        CompDataGroup other;
        other.iHandlerConfigID = 3000;
        other.listCompData = { v0 };

        QList<CompDataGroup> selection { group, other };
        // Without the confirmation the apply stops with 9. The selection stays whole and nothing
        // is noted as in force, so the same selection can be offered again, as happens next.
        QCOMPARE(handler.applyTuningRows(selection, false, false), 9);
        QCOMPARE(selection.size(), 2);
        QVERIFY(!handler.confirmedState().holds(5012));

        QCOMPARE(handler.applyTuningRows(selection, false, true), 0);
        QCOMPARE(handler.confirmedState().inForce(5012).toDouble(), 1.2);
        QCOMPARE(handler.confirmedState().inForce(5013).toDouble(), 1.1);
        // Only the cores' own group is taken out; the group of section 3000 stays for the handler
        // it belongs to.
        QCOMPARE(selection.size(), 1);
        QCOMPARE(selection.at(0).iHandlerConfigID, 3000);
        // Two rows lead to one call, as a single write sets both voltages.
        QCOMPARE(rig.hw.calls("SetCurrentVoltage").size(), std::size_t(1));

        QList<CompDataGroup> none;
        // An empty selection and one with nothing but foreign groups are answered alike with -1,
        // which tells "not mine" apart from 0 for done and from a failed write.
        QCOMPARE(handler.applyTuningRows(none, false, true), -1);
        QList<CompDataGroup> foreign { other };
        QCOMPARE(handler.applyTuningRows(foreign, false, true), -1);
    }

    void failedWriteStaysInTheSelection()
    {
        // The fault makes the firmware's down-core operation answer 5, which the apply passes on
        // as its own result.
        CoreRig rig(machine({ { "faults", { { "hwplat", { { "operations", { { "bios.91", 5 } } } } } } } }));
        CoreModelHandler& handler = rig.start();
        QList<CompDataGroup> selection { switchOffCore3OfEachCcd(rig) };
        QCOMPARE(handler.applyTuningRows(selection, true, true), 5);
        QCOMPARE(selection.size(), 1);
        // The rows stay in full and in order, so the failure tree can show them and the user can
        // try once more.
        QCOMPARE(rowNames(selection.at(0)), QStringList({ "Core 3", "Core 11" }));
    }

    // Each CCD gets a down-core write of its own. Whichever CCD the firmware refuses, the earlier or the
    // later one, the write fails and its rows stay for the failure tree; the other CCD is still written.
    void aRefusedCcdFailsTheWrite_data()
    {
        QTest::addColumn<bool>("stock"); // the stock write that switches every core back on, else the apply
        QTest::addColumn<int>("refusedWord"); // the down-core word the firmware refuses
        // The words name the CCD as well as the mask: 0x8008 and 0x8108 switch off core 3 in CCD 0
        // and CCD 1, while 0x8000 and 0x8100 have an empty mask and switch everything on.
        QTest::newRow("apply, first CCD") << false << 0x8008;
        QTest::newRow("apply, last CCD") << false << 0x8108;
        QTest::newRow("stock, first CCD") << true << 0x8000;
        QTest::newRow("stock, last CCD") << true << 0x8100;
    }
    void aRefusedCcdFailsTheWrite()
    {
        QFETCH(bool, stock);
        QFETCH(int, refusedWord);
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        QList<CompDataGroup> selection { switchOffCore3OfEachCcd(rig) };
        rig.hw.record().clear();
        // The fault is tied to the argument, written in decimal: 0x8008 becomes "bios.91(32776)".
        // The call for the other CCD still succeeds. It is set after the validation, so it
        // concerns the write alone.
        rig.hw.record().setOperationStatus("bios.91(" + std::to_string(refusedWord) + ")", 5);
        if (stock) {
            CompDataGroup failed;
            // The stock path also writes the down-core words. What could not be written comes back
            // in the group, here one row for the cores and not one per CCD.
            QCOMPARE(handler.readStockValues(2, failed), 5);
            QCOMPARE(failed.listCompData.size(), 1);
            QCOMPARE(failed.listCompData.at(0).iConfigID, 5008);
            // Both words are there even when the first was refused, so a failure does not end the
            // pass. The result still has to be the failure and not the success of the last CCD.
            QCOMPARE(rig.downCoreWords(), (QList<int> { 0x8000, 0x8100 }));
        } else {
            QCOMPARE(handler.applyTuningRows(selection, true, true), 5);
            QCOMPARE(selection.size(), 1);
            QCOMPARE(rowNames(selection.at(0)), QStringList({ "Core 3", "Core 11" }));
            const QList<int> words = rig.downCoreWords();
            QCOMPARE(QSet<int>(words.begin(), words.end()), (QSet<int> { 0x8008, 0x8108 }));
        }
        int refusedCalls = 0;
        for (const HwplatCall& call : rig.hw.calls("SetDownCoreConfig", "bios"))
            refusedCalls += call.status == 5 ? 1 : 0;
        // If the key of the fault no longer matched the call, nothing would be refused. This makes
        // sure that the refusal was really met.
        QVERIFY(refusedCalls > 0);
    }

    // ---- Active CCD Mode

    void fourCcdsOfferTheActiveCcdModeAndWriteTheCombination()
    {
        CoreRig rig("four-ccd.json");
        CoreModelHandler& handler = rig.start();
        CoreModel& model = rig.model();
        QVERIFY(model.pActiveCCDModel());
        QCOMPARE(model.pActiveCCDModel()->listStrSwitchCompName(), QStringList({ " 1 ", " 2 ", " 4 " }));
        QCOMPARE(model.pActiveCCDModel()->listStrSwitchToolTip().at(1), QString("Switch to 2 CCDs"));
        // iSelectedCompIndex holds the mode's own value and not the place in the list: 4 is the
        // third entry. The place is iSelectedIndex.
        QCOMPARE(model.pActiveCCDModel()->iSelectedCompIndex(), 4);
        QVERIFY(!model.bActiveCCDModeCombiSupported());
        QCOMPARE(model.strActiveCCDModeName(), QString("Active CCD Mode"));

        handler.handleHardwareViewChanged(2, 1);
        model.selectActiveCCDMode(2);
        // Two of four CCDs can be chosen in more than one way, so this mode brings up the second
        // selector.
        QVERIFY(model.bActiveCCDModeCombiSupported());
        QVERIFY(model.bActiveCCDModeCombiVisible());
        SwitchListModel* combinations = model.pActiveCCDCombiModel();
        QCOMPARE(combinations->listStrSwitchCompName(), QStringList({ "Option-1", "Option-2" }));
        QCOMPARE(combinations->listStrSwitchToolTip().at(1),
            QString("Switch to combination 2 of Active Mode CCD 2"));
        // The list shows combination 1; the CCDs show the mode's default set.
        QCOMPARE(combinations->iSelectedCompIndex(), 1);
        QCOMPARE(model.iActiveCCDCount(), 2);
        combinations->setISelectedCompIndex(2);
        const QList<CCDModel*> ccds = model.listCCDModel();
        // Combination 2 keeps CCDs 2 and 3 and switches off 0 and 1. The tuning flags follow the
        // selector straight away.
        QCOMPARE((QList<bool> { ccds[0]->bCCDTuningEnable(), ccds[1]->bCCDTuningEnable(),
                     ccds[2]->bCCDTuningEnable(), ccds[3]->bCCDTuningEnable() }),
            (QList<bool> { false, false, true, true }));

        CompDataGroup group;
        handler.validateTuningChanges(group);
        QCOMPARE(handler.validationResult(), 1);
        // The row carries the mode first and the combination second.
        QCOMPARE(rowNamed(group, "Active CCD Mode").varValues.toList(), (QVariantList { 2, 2 }));
        QList<CompDataGroup> selection { group };
        QCOMPARE(handler.applyTuningRows(selection, true, true), 0);
        const QList<int> words = rig.downCoreWords();
        // 33023 is 0x80FF and 33279 is 0x81FF, all cores off in CCD 0 and in CCD 1. The two CCDs
        // that stay on get no word.
        QCOMPARE(QSet<int>(words.begin(), words.end()), (QSet<int> { 33023, 33279 }));

        // Back to four CCDs: no combinations, so the selector goes away.
        model.selectActiveCCDMode(4);
        QVERIFY(!model.bActiveCCDModeCombiSupported());
        // The selector's model is null while no combination exists, so callers must check the
        // pointer before they use it.
        QCOMPARE(model.pActiveCCDCombiModel(), nullptr);
        QCOMPARE(model.iActiveCCDCount(), 4);
    }

    // A mode or combination from a file picks a position of its switch, or none: one the switch does not
    // offer is refused by the check with its reason and, offered to the import all the same, leaves the
    // switch on a position it has and the CCDs as they are.
    void activeCcdChoicesFromAFile_data()
    {
        QTest::addColumn<QVariantList>("records"); // pairs of ID and value
        QTest::addColumn<QStringList>("refusals"); // per record; empty when importable
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("words");
        const QString notOffered
            = QStringLiteral("The value %1 is not one of the choices this processor offers.");
        // A refused mode leaves the switch on 4, the mode in force, and so no word is written.
        QTest::newRow("mode 99") << QVariantList { 5005, 99 } << QStringList { notOffered.arg(99) } << 4
                                 << QList<int> {};
        QTest::newRow("mode 3, which the switch lacks")
            << QVariantList { 5005, 3 } << QStringList { notOffered.arg(3) } << 4 << QList<int> {};
        QTest::newRow("mode as text")
            << QVariantList { 5005, QStringLiteral("two") }
            << QStringList { "The value \"two\" is not a number." } << 4 << QList<int> {};
        // The words are those of the same choice made on the page: 0x80FF and 0x81FF.
        QTest::newRow("mode 2, combination 2")
            << QVariantList { 5005, 2, 5006, 2 } << QStringList { QString(), QString() } << 2
            << QList<int> { 33023, 33279 };
        // The mode is valid and stays, while the combination falls back to the first one. That
        // keeps CCDs 0 and 1 and switches off the others with 0x82FF (33535) and 0x83FF (33791).
        QTest::newRow("mode 2, combination 9")
            << QVariantList { 5005, 2, 5006, 9 } << QStringList { QString(), notOffered.arg(9) } << 2
            << QList<int> { 33535, 33791 }; // the mode's first combination
        QTest::newRow("combination without a mode")
            << QVariantList { 5006, 1 }
            << QStringList { "The combination comes without a valid Active CCD Mode before it." } << 4
            << QList<int> {};
        // The combination 1 would be valid by itself, but the mode it refers to was refused. Each
        // record gets its own reason, and neither moves the switch.
        QTest::newRow("combination after mode 99")
            << QVariantList { 5005, 99, 5006, 1 }
            << QStringList { notOffered.arg(99),
                   "The combination comes without a valid Active CCD Mode before it." }
            << 4 << QList<int> {};
    }
    void activeCcdChoicesFromAFile()
    {
        QFETCH(QVariantList, records);
        QFETCH(QStringList, refusals);
        QFETCH(int, mode);
        QFETCH(QList<int>, words);
        CoreRig rig("four-ccd.json");
        CoreModelHandler& handler = rig.start();
        handler.handleHardwareViewChanged(2, 1);
        CoreModel& model = rig.model();
        ImportHardwareEntry entry;
        entry.iConfigID = 5000;
        TuningRecordGroup group { QString(), 0, {} };
        // Takes the list two entries at a time, ID and value. The bound i + 1 ignores a last ID
        // without a value.
        for (qsizetype i = 0; i + 1 < records.size(); i += 2) {
            TuningRecord record;
            record.iConfigID = records.at(i).toInt();
            record.value = records.at(i + 1);
            record.iValueKind = 1;
            group.listRecords << record;
        }
        entry.listGroups << group;

        QCOMPARE(checkedNotes(handler, entry), refusals);

        // The entry goes in unfiltered, with the refused records still in it, so the import has to
        // hold its ground without relying on the check. A refused record does not make the section
        // fail: the result is 0.
        QCOMPARE(handler.importTuningRecords(entry), 0);
        SwitchListModel* modes = model.pActiveCCDModel();
        QCOMPARE(modes->iSelectedCompIndex(), mode);
        // A negative position would be a switch with nothing selected, which a value outside the
        // list must not lead to.
        QVERIFY(modes->iSelectedIndex() >= 0);
        if (SwitchListModel* combinations = model.pActiveCCDCombiModel())
            QVERIFY(combinations->iSelectedIndex() >= 0);

        CompDataGroup changes;
        handler.validateTuningChanges(changes);
        QList<CompDataGroup> selection { changes };
        // The result is not compared, because rows that change nothing have nothing to apply. The
        // words written below decide.
        handler.applyTuningRows(selection, true, true);
        const QList<int> written = rig.downCoreWords();
        QCOMPARE(QSet<int>(written.begin(), written.end()), QSet<int>(words.begin(), words.end()));
    }

    // Per-core speeds go to the cores that the core-state list switches on: without that list, or with
    // either list of a length other than the cores', the tree says they will not be taken, and they are not.
    void perCoreListsNeedEachOther_data()
    {
        QTest::addColumn<int>("states"); // entries of the core-state list; -1: no list
        QTest::addColumn<int>("speeds"); // entries of the speed list
        QTest::addColumn<QStringList>("notes"); // per record, states first
        const QString without = QStringLiteral("The per-core speeds come without the list of core states.");
        QTest::newRow("speeds without core states") << -1 << 16 << QStringList { without };
        // The short list is refused and then counts as not there, so the speeds get the same note
        // as without any list.
        QTest::newRow("core states too short")
            << 3 << 16 << QStringList { "The list holds 3 entries; this processor has 16.", without };
        // A list far longer than the cores must be turned down by its length, before its entries
        // are used for cores that do not exist.
        QTest::newRow("200000 speeds")
            << 16 << 200000
            << QStringList { QString(), "The list holds 200000 entries; this processor has 16." };
        QTest::newRow("both whole") << 16 << 16 << QStringList { QString(), QString() };
    }
    void perCoreListsNeedEachOther()
    {
        QFETCH(int, states);
        QFETCH(int, speeds);
        QFETCH(QStringList, notes);
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        handler.handleHardwareViewChanged(2, 1);
        // The speeds are written in Manual, which the page has chosen.
        rig.model().handleOCModeChange(3008);
        ImportHardwareEntry entry;
        entry.iConfigID = 5000;
        TuningRecordGroup group;
        // Core Sync off: the advanced view writes each core's own speed only then.
        TuningRecord coreSync;
        coreSync.iConfigID = coreid::kCoreSync;
        coreSync.iValueKind = 3;
        coreSync.value = false;
        group.listRecords << coreSync;
        // -1 stands for no record at all, which is a different case from a record with an empty
        // list.
        if (states >= 0) {
            TuningRecord record;
            record.iConfigID = coreid::kCoreParking;
            record.iValueKind = 7;
            record.value = QVariantList(states, true);
            group.listRecords << record;
        }
        TuningRecord speedList;
        speedList.iConfigID = coreid::kCoreSpeed;
        speedList.iValueKind = 5;
        speedList.value = QVariantList(speeds, 3000);
        group.listRecords << speedList;
        entry.listGroups << group;

        // Core Sync off goes with the speeds of each core: where they are not taken, neither is the switch.
        const QString sync = notes.last().isEmpty()
            ? QString()
            : QStringLiteral("The speeds of each core it goes with are not imported.");
        // The notes come in the order of the records: Core Sync, the states if they are there,
        // then the speeds.
        QCOMPARE(checkedNotes(handler, entry), QStringList { sync } + notes);

        // The speeds are taken where, and only where, the tree said they would be.
        QCOMPARE(handler.importTuningRecords(entry), 0);
        // 3000 is the speed from the list and 4500 the stock speed the cores had before. Import
        // and check have to agree, or the tree would promise something the import does not do.
        QCOMPARE(core(rig.model(), 0)->iTuningSpeed(), notes.last().isEmpty() ? 3000 : 4500);
    }

    // The basic view switches every core on: a core-state list that switches one off is refused there, as
    // the apply would switch it on again; in the advanced view it is taken.
    void theBasicViewTakesNoCoreStateItWouldNotWrite_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("oneOff");
        QTest::addColumn<QString>("note");
        const QString on = QStringLiteral("The basic view keeps every core on.");
        QTest::newRow("basic view, a core off") << 0 << true << on;
        QTest::newRow("basic view, every core on") << 0 << false << QString();
        // One core off would break the symmetry between the CCDs, yet the import check has no
        // objection: that rule is left to the validation.
        QTest::newRow("advanced view, a core off") << 1 << true << QString();
    }
    void theBasicViewTakesNoCoreStateItWouldNotWrite()
    {
        QFETCH(int, view);
        QFETCH(bool, oneOff);
        QFETCH(QString, note);
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        handler.handleHardwareViewChanged(2, view);
        QVariantList states(16, true);
        // One entry of the sixteen is changed, so the list has the right length and the view is
        // the only thing the verdict can depend on.
        states[3] = !oneOff;
        ImportHardwareEntry entry;
        entry.iConfigID = 5000;
        TuningRecord record;
        record.iConfigID = coreid::kCoreParking;
        record.iValueKind = 7;
        record.value = states;
        entry.listGroups << TuningRecordGroup { {}, 0, { record } };
        QCOMPARE(checkedNotes(handler, entry), QStringList { note });
    }

    // The cores follow the LCM of the additional controls' section only where it is off or on.
    void coresFollowOnlyAnLcmOfTheSwitch_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("followed");
        // 7 is a number but neither 0 nor 1. Taking any non-zero value for "on" would switch off
        // CCDs because of a damaged file.
        QTest::newRow("7") << QVariant(7) << 0;
        QTest::newRow("text") << QVariant(QStringLiteral("on")) << 0;
        QTest::newRow("on") << QVariant(1) << 1;
    }
    void coresFollowOnlyAnLcmOfTheSwitch()
    {
        QFETCH(QVariant, value);
        QFETCH(int, followed);
        CoreRig rig("four-ccd.json");
        CoreModelHandler& handler = rig.start();
        ImportHardwareEntry additional;
        additional.iConfigID = coreid::kAdditionalSection;
        TuningRecord lcm;
        lcm.iConfigID = coreid::kLegacyCompatibilityMode;
        lcm.value = value;
        additional.listGroups << TuningRecordGroup { QString(), 2, { lcm } };
        // Declined, so that the additional controls take the section too.
        QCOMPARE(handler.importTuningRecords(additional), -1);
        // The value was taken although the import answered -1. For this section -1 means that
        // others should read it too, not that nothing happened.
        QCOMPARE(rig.model().tuningLcmValue(), followed);
        int switchedOff = 0;
        for (const CCDModel* ccd : rig.model().listCCDModel())
            switchedOff += ccd->bTuningLCMDisabled() ? 1 : 0;
        // Checks whether CCDs were switched off, not how many, so the test does not depend on the
        // number the mode leaves running.
        QCOMPARE(switchedOff > 0, followed != 0);
    }

    // ---- refresh
    // ---- refresh

    void refreshKeepsTheLastValueOfAFailedRead()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        CoreModel& model = rig.model();
        QCOMPARE(handler.refreshValues(), 0);
        QVERIFY(model.dPCVValue() > 1.0);
        // The expected text goes through the same locale as the shown one, so a different
        // thousands separator on the test machine does no harm.
        QCOMPARE(model.strMaxCpuSpeed(), QLocale().toString(5700.0, 'g', 6)); // not Manual: the processor's maximum clock
        QCOMPARE(model.iCommonSpeed(), 4500); // stock for every core
        const double volts = model.dPCVValue();
        const int effective = core(model, 0)->iEffectiveSpeed();
        // Set after a good refresh, so there is a last value to keep. The voltage and the
        // effective speed both have to survive the failed read and not drop to 0.
        rig.hw.record().setOperationStatus("cpu.77", 5);
        handler.refreshValues();
        QCOMPARE(model.dPCVValue(), volts);
        QCOMPARE(core(model, 0)->iEffectiveSpeed(), effective);
    }

    void refreshInManualModeReadsEachCore()
    {
        CoreRig rig;
        rig.hw.initialise();
        // The hardware was brought up by hand above. The flag tells the rig so, as the speeds have
        // to be in force before the handler first reads them.
        rig.started = true;
        QCOMPARE(rig.sdk().setOverclockFreqAllCores(5000, 0), 0);
        // CCD 1, CCX 0, core 2 is position 8 + 2 = 10. This must follow the all-cores call, which
        // would otherwise overwrite the 5300 with 5000.
        QCOMPARE(rig.sdk().setOverclockFreqPerCore(1, 0, 2, 5300), 0);
        CoreModelHandler& handler = rig.start();
        CoreModel& model = rig.model();
        // Read at the start: the tuning begins at what is in force.
        QCOMPARE(core(model, 10)->iTuningSpeed(), 5300);
        QCOMPARE(core(model, 3)->iTuningSpeed(), 5000);
        QCOMPARE(handler.refreshValues(), 0);
        QCOMPARE(core(model, 10)->iMetricsSpeed(), 5300);
        // The common speed is 0 as soon as one core differs, so 0 means "no common value" and not
        // a stopped processor.
        QCOMPARE(model.iCommonSpeed(), 0); // one core differs
        // In Manual the maximum is the fastest core's set speed, 5300, and no longer the
        // processor's maximum clock.
        QCOMPARE(model.strMaxCpuSpeed(), QLocale().toString(5300.0, 'g', 6));
    }

    void voltagePrecisionCountsTheStepsDecimals_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("decimals");
        QTest::newRow("5 mV") << 0.005 << 3;
        QTest::newRow("whole volts") << 1.0 << 0;
        QTest::newRow("6.25 mV") << 0.00625 << 5;
        // A third never ends in decimals, so the count stops at 9. Infinity and NaN below give 0,
        // since no number of decimals would make them whole.
        QTest::newRow("a third") << 1.0 / 3 << 9;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void voltagePrecisionCountsTheStepsDecimals()
    {
        QFETCH(double, step);
        QFETCH(int, decimals);
        QCOMPARE(CoreModelHandler::voltageDecimals(step), decimals);
    }

    // ---- records

    void profileVoltagesKeepTheirDecimals()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        CoreModel& model = rig.model();
        QCOMPARE(model.iVoltagePrecision(), 3);
        model.handleOCModeChange(3008);
        // One decimal more than the step of three allows. The export rounds it: 1.2349 becomes
        // 1.235, not the cut-off 1.234.
        model.setDTuningTargetVoltage(1.2349);
        ImportHardwareEntry section;
        handler.exportTuningRecords(section);
        QVERIFY(section.isSupported());
        QCOMPARE(section.listGroups.size(), 1);
        const QList<TuningRecord> records = section.listGroups.at(0).listRecords;
        const auto found = std::find_if(
            records.begin(), records.end(), [](const TuningRecord& r) { return r.iConfigID == 5011; });
        // The iterator may be used only after this check; if the voltage were not exported, the
        // test ends here.
        QVERIFY(found != records.end());
        QCOMPARE(found->value.toDouble(), 1.235);
    }

    void profileRecordsFollowTheView()
    {
        CoreRig rig(machine({ { "processor", { { "biosLimits", { { "ocLock", 1 } } } } } }));
        CoreModelHandler& handler = rig.start();
        QVERIFY(!rig.model().bBiosOverclockable());
        QVERIFY(!handler.isHardwareSupported(2));
        // Manual is chosen although the firmware locks overclocking. The lists below show that the
        // choice alone exports neither speeds nor voltage.
        rig.model().handleOCModeChange(3008);
        // Each call exports into a new section, so the two lists do not mix. A section has its
        // group even without records, or at(0) would fail in the basic view.
        const auto ids = [&] {
            ImportHardwareEntry section;
            handler.exportTuningRecords(section);
            QList<int> out;
            for (const TuningRecord& r : section.listGroups.at(0).listRecords)
                out << r.iConfigID;
            return out;
        };
        QVERIFY(ids().isEmpty()); // basic view, no overclocking
        handler.handleHardwareViewChanged(2, 1);
        // CCDs (5004) and cores (5008) may be switched on a locked processor too, so they are
        // exported. The core speeds, 5007, and the target voltage, 5011, are absent.
        QCOMPARE(ids(), (QList<int> { 5004, 5008, 1015, 1016, 1017, 1013, 1018 }));

        ImportHardwareEntry section;
        handler.exportTuningRecords(section);
        QCOMPARE(handler.checkImportRecords(section), 0);
        // The check answers 0 because the section belongs to the cores, and marks it as not
        // supported in the same call. Only a foreign ID, as below, gives -1.
        QVERIFY(!section.isSupported());
        section.iConfigID = 3000;
        QCOMPARE(handler.checkImportRecords(section), -1);
    }

    // A profile is read by offering each section to the handlers in turn until one takes it: the cores
    // must decline every other area's section, or those areas never get their values.
    void sectionsOfOtherAreasAreLeftToThem()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        handler.handleHardwareViewChanged(2, 1);
        for (const int id : { 3000, 6000, coreid::kAdditionalSection, 8000 }) {
            ImportHardwareEntry section;
            section.iConfigID = id;
            TuningRecord lcm;
            // Even the record that the cores do follow, the legacy mode, must not lead them to
            // claim a section. The section's ID decides.
            lcm.iConfigID = coreid::kLegacyCompatibilityMode;
            lcm.value = 0;
            section.listGroups = { TuningRecordGroup {} };
            section.listGroups[0].listRecords = { lcm };
            QVERIFY2(handler.importTuningRecords(section) == -1, qPrintable(QString::number(id)));
        }
    }

    void profileRoundTripRestoresTheTuning()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        CoreModel& model = rig.model();
        handler.handleHardwareViewChanged(2, 1);
        model.handleOCModeChange(3008);
        core(model, 3)->setBTuningCoreEnabled(false);
        core(model, 11)->setBTuningCoreEnabled(false);
        // A core gets a speed of its own with Core Sync off, as the page shows the cores' boxes only then.
        model.setBMirrorAllCoresSpeed(false);
        core(model, 5)->setITuningSpeed(5150);
        model.setICoresViewSelectionProfile(1);
        ImportHardwareEntry checked;
        handler.exportTuningRecords(checked);
        QCOMPARE(handler.checkImportRecords(checked), 0);
        QVERIFY(checked.isSupported());
        // Every value the page writes is taken; the all-cores speed, which this page keeps but does not write
        // without Core Sync, is taken without a row, so the profile comes back whole.
        for (const TuningRecord& r : checked.listGroups.at(0).listRecords) {
            // Each record must be importable except 1017, so a new kind of record that the check
            // refuses will fail here with its ID in the message.
            QVERIFY2(r.bSupported != (r.iConfigID == 1017), qPrintable(QString::number(r.iConfigID)));
            QVERIFY2(r.bQuiet == (r.iConfigID == 5003), qPrintable(QString::number(r.iConfigID)));
        }
        ImportHardwareEntry section = importedvalues::importable(checked);

        // The tuning is put back to stock first. Otherwise the values checked after the import
        // could simply be the ones that were still set.
        handler.resetTuningToStock(2);
        QVERIFY(core(model, 3)->bTuningCoreEnabled());
        QCOMPARE(core(model, 5)->iTuningSpeed(), 4500);
        QCOMPARE(handler.importTuningRecords(section), 0);
        QVERIFY(!model.bMirrorAllCoresSpeed());
        QVERIFY(!core(model, 3)->bTuningCoreEnabled());
        QVERIFY(!core(model, 11)->bTuningCoreEnabled());
        QCOMPARE(core(model, 5)->iTuningSpeed(), 5150);
        // The CCD's all-cores value comes out as 5150, the speed of the one core that was changed
        // in it.
        QCOMPARE(model.listCCDModel().at(0)->iAllCoreSpeedTuning(), 5150);
        QCOMPARE(model.iCoresViewSelectionProfile(), 1);
        QCOMPARE(model.listCCDModel().at(0)->iActiveCores(), 7);

        // A profile that keeps a core off inside a CCD that is off brings the core back with its CCD.
        QList<TuningRecord>& records = section.listGroups[0].listRecords;
        // The records are a reference into the section, so the change is part of what is imported
        // next. The 5008 list still holds core 11 as off.
        for (TuningRecord& r : records)
            if (r.iConfigID == 5004)
                r.value = QVariantList { true, false };
        handler.importTuningRecords(section);
        // The CCD's flag alone says that it is off. Its cores are on underneath, so switching the
        // CCD on later brings back all of them.
        QVERIFY(core(model, 11)->bTuningCoreEnabled());
        QVERIFY(!model.listCCDModel().at(1)->bCCDTuningEnable());
    }

    void stateRecordsWriteBackWhatWasInForce()
    {
        CoreRig rig("four-ccd.json");
        CoreModelHandler& handler = rig.start();
        ImportHardwareEntry section;
        section.iConfigID = 5000;
        TuningRecord only0;
        only0.iConfigID = 5012;
        only0.value = 1.2;
        section.listGroups = { TuningRecordGroup { "CPU", 0, { only0 } } };
        // The section is taken, but one voltage of the two is not enough for a write, as the call
        // sets both together.
        QCOMPARE(handler.importStateRecords(section), 0);
        QVERIFY(rig.hw.calls("SetCurrentVoltage").empty());

        TuningRecord only1 = only0;
        only1.iConfigID = 5013;
        // The value is not refused but limited: 1.9 goes out as 1.5, as the arguments below show.
        only1.value = 1.9; // above the firmware's 1.5 V
        TuningRecord speeds;
        speeds.iConfigID = 5007;
        // Two speeds for the first two cores. Unlike the import of a profile, the state records
        // are written even when the list is shorter than the number of cores.
        speeds.value = QVariantList { 5100, 5200 };
        section.listGroups = { TuningRecordGroup { "CPU", 0, { only0, only1, speeds } } };
        handler.importStateRecords(section);
        const auto voltage = rig.hw.calls("SetCurrentVoltage");
        QCOMPARE(voltage.size(), std::size_t(1));
        // The first argument is skipped; the next two are the voltages.
        QCOMPARE(QString::fromStdString(voltage.at(0).arguments).section(',', 1, 2), QString("1.2,1.5"));
        const auto cores = rig.hw.calls("SetOverclockFreqPerCore");
        QCOMPARE(cores.size(), std::size_t(2));
        // CCD 0, CCX 0, core 1 and its speed, so the second entry of the list went to the second
        // core.
        QCOMPARE(cores.at(1).arguments, std::string("0,0,1,5200"));

        // Another area's section is declined, so that area's handler gets it.
        ImportHardwareEntry memory;
        memory.iConfigID = 8000;
        memory.listGroups = section.listGroups;
        rig.hw.record().clear();
        QCOMPARE(handler.importStateRecords(memory), -1);
        // The groups are the same as before and only the ID differs. Not even a read may happen
        // before the section is declined.
        QVERIFY(rig.hw.record().calls().empty());
    }

    void telemetrySnapshotNeedsNoBridge()
    {
        CoreRig rig;
        QCOMPARE(rig.start().recordTelemetrySnapshot(), 0);
    }

    // ---- discard and reset

    void discardAndReset()
    {
        // The failing operation does not disturb the start or the discard. It is met when the
        // reset asks for the stock speed.
        CoreRig rig(machine({ { "faults", { { "hwplat", { { "operations", { { "cpu.51", 5 } } } } } } } }));
        CoreModelHandler& handler = rig.start();
        CoreModel& model = rig.model();
        handler.refreshValues();
        // Outside the Manual mode the reading moves with the load: the target in force is not the reading.
        const double target = model.dTuningTargetVoltage();
        core(model, 2)->setBTuningCoreEnabled(false);
        core(model, 2)->setITuningSpeed(5555);
        model.setDTuningTargetVoltage(1.4);
        QCOMPARE(handler.discardTuning(2), 0);
        QVERIFY(core(model, 2)->bTuningCoreEnabled());
        // The speed goes back to what the core is set to now, while the voltage goes back to the
        // target in force, which is not the reading.
        QCOMPARE(core(model, 2)->iTuningSpeed(), core(model, 2)->iMetricsSpeed());
        QCOMPARE(model.dTuningTargetVoltage(), target);
        // 2 is the number the cores answer to; for another one the call changes nothing and
        // returns -1.
        QCOMPARE(handler.discardTuning(4), -1);

        // No stock FID: every tuning speed becomes 0.
        QCOMPARE(handler.resetTuningToStock(2), -1);
        // 0 stands for "unknown". The 5555 or a speed in force must not stay behind and look like
        // the stock speed.
        for (const CCXCoresModel* c : model.listAllCoresModel())
            QCOMPARE(c->iTuningSpeed(), 0);
        QCOMPARE(model.iAllCoreSpeedTuning(), 0);
    }

    void stockWriteSwitchesEveryCcdOn()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        CompDataGroup group;
        QCOMPARE(handler.readStockValues(2, group), 0);
        // The group collects what could not be written, so empty is the good case.
        QVERIFY(group.listCompData.isEmpty());
        // One word per CCD with an empty mask, written even though every core was running already.
        QCOMPARE(rig.downCoreWords(), (QList<int> { 0x8000, 0x8100 }));
        QCOMPARE(handler.readStockValues(4, group), -1);
    }

    // ---- page state

    void dashboardChoicesAreKeptInThePreferences()
    {
        CoreRig rig;
        CoreModelHandler& handler = rig.start();
        CoreModel& model = rig.model();
        // Nothing stored: panels expanded, the OC ranking shown.
        QVERIFY(model.bIsCoresControlMetricsExpanded());
        QVERIFY(!model.bCoreRankingModeDashboard());
        model.setBIsCoresControlMetricsExpanded(false);
        model.setICoresViewSelectionDashboard(2);
        model.setBCoreRankingModeDashboard(true);
        // The dashboard's choices are stored under "1001" as soon as they are set; no save is
        // called before this check.
        QCOMPARE(rig.preferences->getValue("1001", "1013"), QVariant(false));
        QCOMPARE(rig.preferences->getValue("1001", "1015"), QVariant(2));
        model.setBIsCoresControlTuningExpanded(false);
        // The tuning page's state goes under "1002" and is read back after this save, which
        // belongs to an apply.
        handler.saveAppliedState();
        QCOMPARE(rig.preferences->getValue("1002", "1013"), QVariant(false));

        rig.startAgain();
        QVERIFY(!rig.model().bIsCoresControlMetricsExpanded());
        QCOMPARE(rig.model().iCoresViewSelectionDashboard(), 2);
        QVERIFY(rig.model().bCoreRankingModeDashboard());
        QVERIFY(!rig.model().bIsCoresControlTuningExpanded());
        // The Active Cores view hides nothing here: every core runs.
        QVERIFY(core(rig.model(), 15)->bMetricsCoreVisible());

        bool expanded = true;
        // The cores panel is folded while the voltage panel is not.
        QCOMPARE(rig.handler->getControlExpandedState(1, 2, expanded, false), 14);
        QVERIFY(!expanded);
        QCOMPARE(rig.handler->getControlExpandedState(2, 2, expanded, false), -1); // basic view
        rig.handler->setControlExpandedState(1, 2, true, false);
        // The first argument, 1, is the dashboard. The call reaches the voltage panel as well as
        // the cores panel.
        QVERIFY(rig.model().bIsVoltageControlMetricsExpanded());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The .moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCoreHandler)
#include "test_core_handler.moc"
