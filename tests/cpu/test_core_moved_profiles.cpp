// The cores' section of a Manual-mode profile moved between the shipped machines and views: what the import
// tree ticks of the speeds is what Apply puts on the cores, and what it does not tick says why. The source's
// page makes the profile as a person leaves it; the target checks it, takes what the check lets through,
// validates and applies, and the simulated library's call record tells which speed reached which core.
#include "CoreComponentIds.h"
#include "CoreRig.h"
#include "OperatingModeChoice.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <tuple>

using tmtest::CoreRig;

namespace {

enum class Speeds {
    Synced, // Core Sync on, every core at the all-cores speed (the advanced view)
    PerCore, // Core Sync off, each core at its own speed (the advanced view)
    Basic, // the basic view: one speed for all, no Core Sync or per-core records
};

constexpr int kManual = 3008;

// The profile's cores' section as `machine` exports it with its page in that state, every speed set in
// the source's own range.
ImportHardwareEntry exportedFrom(const std::string& machine, Speeds speeds)
{
    CoreRig rig(machine);
    CoreModelHandler& handler = rig.start();
    CoreModel& model = rig.model();
    handler.handleHardwareViewChanged(2, speeds == Speeds::Basic ? 0 : 1);
    model.handleOCModeChange(kManual);
    const int top = model.iMaxCoreSpeed();
    if (speeds == Speeds::PerCore) {
        model.setBMirrorAllCoresSpeed(false);
        model.setIAllCoreSpeedTuning(top - 300);
        int k = 0;
        for (CCXCoresModel* core : model.listAllCoresModel())
            core->setITuningSpeed(top - 100 * (k++ % 3));
    } else {
        model.setBMirrorAllCoresSpeed(speeds == Speeds::Synced);
        model.setIAllCoreSpeedTuning(top - 200);
    }
    ImportHardwareEntry section;
    handler.exportTuningRecords(section);
    return section;
}

TuningRecord* find(ImportHardwareEntry& section, int id)
{
    for (TuningRecord& r : section.listGroups.first().listRecords)
        if (r.iConfigID == id)
            return &r;
    return nullptr;
}

// The speed (MHz) each core was last given by the apply, by its position in the tree (CCD by CCD, CCX by
// CCX, core by core); a core no write reached is absent.
std::map<int, int> speedsWritten(CoreRig& rig)
{
    std::map<std::tuple<int, int, int>, int> positions; // (CCD, CCX, core) -> place in the tree
    int place = 0;
    const QList<CCDModel*> ccds = rig.model().listCCDModel();
    for (int d = 0; d < ccds.size(); ++d) {
        const QList<CCXModel*> ccxs = ccds.at(d)->listCCXModel();
        for (int x = 0; x < ccxs.size(); ++x) {
            const QList<CCXCoresModel*> cores = ccxs.at(x)->listCCXCoreModel();
            for (int c = 0; c < cores.size(); ++c)
                if (cores.at(c)->bPhyAvailable())
                    positions[{ d, x, c }] = place++;
        }
    }
    std::map<int, int> out;
    for (const HwplatCall& call : rig.hw.record().calls()) {
        const QStringList a = QString::fromStdString(call.arguments).split(QLatin1Char(','));
        if (call.name == "SetOverclockFreqAllCores") {
            for (int k = 0; k < place; ++k)
                out[k] = a.at(0).toInt();
        } else if (call.name == "SetOverclockFreqPerCore") {
            const auto found = positions.find({ a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt() });
            if (found != positions.end())
                out[found->second] = a.at(3).toInt();
        }
    }
    return out;
}

// What the tree makes of a record: ticked (empty), taken without a row, or refused with its reason.
const QString kTakenWithoutARow = QStringLiteral("(taken without a row)");
QString verdictOf(const TuningRecord& r)
{
    return r.bSupported ? (r.bQuiet ? kTakenWithoutARow : QString()) : r.strImportNote;
}

int placedSpeed(CoreModelHandler& handler, const QVariant& value)
{
    const CoreModel& model = *handler.model();
    const int limit = model.iBIOSCoreSpeedLimit();
    const int top = limit > 0 && limit < model.iMaxCoreSpeed() ? limit : model.iMaxCoreSpeed();
    return std::clamp(value.toInt(), model.iMinCoreSpeed(), top);
}

} // namespace

class TestCoreMovedProfiles : public QObject {
    Q_OBJECT

private slots:
    void tickedSpeedsAreWhatApplyWrites_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("speeds");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("view"); // the target's: 0 basic, 1 advanced
        // The reasons given for the all-cores and the per-core speeds; empty where they are ticked.
        QTest::addColumn<QString>("allCores");
        QTest::addColumn<QString>("perCore");
        const QString ninetySix = QStringLiteral("The list holds 96 entries; this processor has %1.");
        const QString basic = QStringLiteral("The basic view sets one speed for every core.");
        const int synced = int(Speeds::Synced), perCore = int(Speeds::PerCore),
                  basicView = int(Speeds::Basic);

        // A speed the advanced view keeps but does not write only brings the page back as it was saved: it is
        // taken without a row of the tree.
        const QString quiet = kTakenWithoutARow;

        // The largest core count's Core Sync has nowhere to go on one CCD, and its list of 96 speeds does not
        // fit: that page sets every core's speed on its own in the advanced view, and the one speed the
        // profile's page wrote for every core becomes each core's.
        QTest::newRow("max-cores to one CCD, advanced")
            << "max-cores.json" << synced << "one-ccd.json" << 1 << QString() << ninetySix.arg(8);
        // The older part's Control Mode offers Manual, which the profile brings, as on any other part.
        QTest::newRow("max-cores to the older DDR4 part, advanced")
            << "max-cores.json" << synced << "ddr4-older.json" << 1 << QString() << ninetySix.arg(8);
        QTest::newRow("max-cores to the older DDR4 part, basic")
            << "max-cores.json" << synced << "ddr4-older.json" << 0 << QString() << ninetySix.arg(8);
        // The basic view writes the all-cores speed itself.
        QTest::newRow("max-cores to one CCD, basic")
            << "max-cores.json" << synced << "one-ccd.json" << 0 << QString() << ninetySix.arg(8);
        QTest::newRow("max-cores to two CCDs, advanced")
            << "max-cores.json" << synced << "default.json" << 1 << QString() << ninetySix.arg(16);
        // A profile saved with Core Sync on holds every core at the all-cores speed: it imports whole.
        QTest::newRow("the same two CCDs, synced")
            << "default.json" << synced << "default.json" << 1 << QString() << QString();
        QTest::newRow("the same four CCDs, synced")
            << "four-ccd.json" << synced << "four-ccd.json" << 1 << QString() << QString();
        // Without Core Sync each core has its own speed; the all-cores speed is kept and goes nowhere.
        QTest::newRow("the same two CCDs, per core")
            << "default.json" << perCore << "default.json" << 1 << quiet << QString();
        QTest::newRow("two CCDs per core, to the basic view")
            << "default.json" << perCore << "default.json" << 0 << QString() << basic;
        QTest::newRow("the same one CCD, per core")
            << "one-ccd.json" << perCore << "one-ccd.json" << 1 << quiet << QString();
        // Where each core's own speed does not fit, the all-cores speed its page kept beside them, and never
        // wrote, goes with them: no core is given it, whatever Core Sync says on the target.
        const QString keptBeside = QStringLiteral("The page it was saved on wrote each core's own speed, which is "
                                                  "not imported, and kept this one beside them unwritten.");
        QTest::newRow("one CCD per core to four CCDs, advanced")
            << "one-ccd.json" << perCore << "four-ccd.json" << 1 << keptBeside
            << QStringLiteral("The list holds 8 entries; this processor has 32.");
        QTest::newRow("four CCDs per core to two CCDs, basic")
            << "four-ccd.json" << perCore << "default.json" << 0 << keptBeside
            << QStringLiteral("The list holds 32 entries; this processor has 16.");
        // A basic-view profile: the all-cores speed alone, every core's speed, whether the target's page
        // writes it for all cores at once (Core Sync in force on four CCDs) or each core's own (one CCD).
        QTest::newRow("one CCD's basic view to four CCDs, advanced")
            << "one-ccd.json" << basicView << "four-ccd.json" << 1 << QString() << QString();
        QTest::newRow("four CCDs' basic view to one CCD, advanced")
            << "four-ccd.json" << basicView << "one-ccd.json" << 1 << QString() << QString();
    }

    void tickedSpeedsAreWhatApplyWrites()
    {
        QFETCH(QString, source);
        QFETCH(int, speeds);
        QFETCH(QString, target);
        QFETCH(int, view);
        QFETCH(QString, allCores);
        QFETCH(QString, perCore);
        const ImportHardwareEntry exported = exportedFrom(source.toStdString(), Speeds(speeds));

        CoreRig rig(tmtest::SimulatedHardware::withProcessorTuning(target.toStdString()));
        CoreModelHandler& handler = rig.start();
        handler.handleHardwareViewChanged(2, view);
        // The operating-mode section of the profile brings Manual where the processor offers it to choose.
        if (operatingmode::canBeChosen(rig.accessor(), kManual))
            rig.model().handleOCModeChange(kManual);
        ImportHardwareEntry checked = exported;
        QCOMPARE(handler.checkImportRecords(checked), 0);
        // (A view state shows no row of the tree.)
        for (const TuningRecord& r : checked.listGroups.first().listRecords)
            QVERIFY2(r.bSupported || r.bViewState || !r.strImportNote.isEmpty(),
                qPrintable(QStringLiteral("%1 is refused without a reason").arg(r.iConfigID)));
        const TuningRecord* all = find(checked, coreid::kAllCoresSpeed);
        const TuningRecord* each = find(checked, coreid::kCoreSpeed);
        QVERIFY(all);
        QCOMPARE(verdictOf(*all), allCores);
        if (each)
            QCOMPARE(verdictOf(*each), perCore);
        // What the tree ticks (a row taken quietly promises nothing).
        const bool allTicked = all->bSupported && !all->bQuiet;
        const bool eachTicked = each && each->bSupported && !each->bQuiet;

        // What the page holds for a speed the profile does not give: the stock one, as the import starts
        // from it.
        handler.resetTuningToStock(2);
        const int stock = rig.model().iAllCoreSpeedTuning();
        ImportHardwareEntry taken = importedvalues::importable(checked);
        QCOMPARE(handler.importTuningRecords(taken), 0);
        // A speed the check refused reaches no control of the page.
        if (!all->bSupported)
            QCOMPARE(rig.model().iAllCoreSpeedTuning(), stock);
        CompDataGroup changes;
        handler.validateTuningChanges(changes);
        for (const CompData& row : changes.listCompData)
            QVERIFY2(!row.bException, qPrintable(row.strExceptionString));
        QList<CompDataGroup> selection { changes };
        rig.hw.record().clear();
        handler.applyTuningRows(selection, false, true);
        QVERIFY(selection.isEmpty()); // every row written

        // Every core ends at the speed the ticked rows give it: the all-cores speed, or its own.
        const std::map<int, int> written = speedsWritten(rig);
        const int cores = handler.processorCoreCount();
        for (int k = 0; k < cores; ++k) {
            const auto at = written.find(k);
            const QByteArray where = "core " + QByteArray::number(k);
            if (allTicked) {
                QVERIFY2(at != written.end(), where.constData());
                QCOMPARE(at->second, placedSpeed(handler, all->value));
            }
            if (eachTicked) {
                QVERIFY2(at != written.end(), where.constData());
                QCOMPARE(at->second, placedSpeed(handler, each->value.toList().at(k)));
            }
            // No speed of the profile that the tree does not tick is written: the cores keep the page's stock
            // speed.
            if (!allTicked && !eachTicked && at != written.end())
                QCOMPARE(at->second, stock);
        }
    }
};

QTEST_GUILESS_MAIN(TestCoreMovedProfiles)
#include "test_core_moved_profiles.moc"
