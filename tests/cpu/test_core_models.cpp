// The core view models on their own: rank icons and tooltips, the view rules of the three pages, the help
// texts of disabled controls, mirroring one speed, and the switch lists the model owns.
#include "CoreModel.h"
#include "CoreModelCallbacks.h"

#include <QLocale>
#include <QMetaMethod>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {
// Answers the models' questions from fields and records what they ask the handler to do.
class FakeHandler : public CoreModelCallbacks {
public:
    // These defaults describe a made-up processor, not a consistent one: two CCDs of one CCX
    // beside 16 cores. Tree overwrites all three to match what it builds; a test using the handler
    // alone sets the fields its expected text depends on.
    int ccds = 2;
    int ccxsPerCcd = 1;
    int coreCount = 16;
    // The answer for any LCM value other than 0. With the default, CCD 0 stays on and CCD 1 counts
    // as switched off.
    QList<int> lcmKeepsOn { 0 };
    // Entries are kept in call order and tests compare the whole list, so an action logged too
    // often fails just as a missing one does.
    QStringList actions;
    QStringList choices;
    QList<QList<int>> coreChanges;
    int unparkWrites = 0;

    int ccdCount() const override { return ccds; }
    int processorCoreCount() const override { return coreCount; }
    int ccxCountOfCcd(int) const override { return ccxsPerCcd; }
    // LCM 0 keeps everything, so with ccds = 3 the answer is 0, 1, 2 whatever lcmKeepsOn holds. A
    // value such as 1 returns the field as it is.
    QList<int> ccdsKeptOnByLcm(int lcmValue) const override
    {
        if (lcmValue == 0) {
            QList<int> all;
            for (int i = 0; i < ccds; ++i)
                all << i;
            return all;
        }
        return lcmKeepsOn;
    }
    // Only counts the call. With the 0 returned here, the model's setCoresToUnparkedState() is
    // expected to answer true.
    int writeUnparkedState() override
    {
        ++unparkWrites;
        return 0;
    }
    void operatingModeConfirmed(int, bool) override { }
    // The flag is stored as 1 or 0 so that the whole change fits one list of ints: CCD 1, CCX 0
    // switched off becomes { 1, 0, 0 }.
    void tuningCoreEnabledChanged(int ccd, int ccx, bool enabled) override
    {
        coreChanges << QList<int> { ccd, ccx, enabled ? 1 : 0 };
    }
    // Flattens the pair to text for easy comparing: key "1015" with value 2 is recorded as
    // "1015=2".
    void dashboardChoiceChanged(const QString& key, const QVariant& value) override
    {
        choices << key + QLatin1Char('=') + value.toString();
    }
    void logUserAction(const QString& action) override { actions << action; }
};

// A small tree: every CCD with its CCXs of `coresPerCcx` present, running cores.
struct Tree {
    // Builds from the inside out: cores go into their CCX, CCXs into their CCD, and the finished
    // lists into the model last. The defaults give four cores, two on each CCD.
    explicit Tree(int ccds = 2, int ccxs = 1, int coresPerCcx = 2)
    {
        // The handler gets its counts before the model and the cores are made with its address, so
        // a question asked during construction already gets this tree's shape.
        handler.ccds = ccds;
        handler.ccxsPerCcd = ccxs;
        handler.coreCount = ccds * ccxs * coresPerCcx;
        // The model and the cores work with the address of this member, so a Tree has to stay
        // where it was built and not be moved.
        model = std::make_unique<CoreModel>(&handler);
        QList<CCDModel*> ccdList;
        QList<CCXCoresModel*> all;
        // Runs on across CCXs and CCDs instead of restarting, so a core's display number equals
        // its index in the flat list.
        int number = 0;
        for (int d = 0; d < ccds; ++d) {
            auto* ccd = own(new CCDModel());
            ccd->setICCDNumber(d);
            ccd->setBCCDMetricsEnable(true);
            ccd->setBCCDTuningEnable(true);
            // Equal to the number of cores added below, so a new tree shows no core as parked in
            // the hardware state. Lowering it on one CCD is how a test makes the model report
            // parking.
            ccd->setHardwareCoreCount(ccxs * coresPerCcx);
            for (int x = 0; x < ccxs; ++x) {
                auto* ccx = own(new CCXModel());
                ccx->setICCDNumber(d);
                ccx->setICCXNumber(x);
                for (int c = 0; c < coresPerCcx; ++c) {
                    auto* core = own(new CCXCoresModel(&handler));
                    core->setICCDNumber(d);
                    core->setICCXNumber(x);
                    core->setBPhyAvailable(true);
                    core->setBMetricsCoreEnabled(true);
                    core->setBTuningCoreEnabled(true);
                    core->setIDispCoreNumber(number++);
                    ccx->appendCore(core);
                    // The flat list holds the same pointers as the CCXs, so a change made through
                    // core(i) is also seen through the tree.
                    all << core;
                }
                ccd->appendCcx(ccx);
            }
            ccdList << ccd;
        }
        model->setListCCDModel(ccdList);
        model->setListAllCoresModel(all);
        // Enabling the cores above can already report to the handler. Clearing here leaves a test
        // with just the changes it makes itself.
        handler.coreChanges.clear();
    }
    // Takes ownership and hands back the plain pointer for wiring. The objects live until the Tree
    // goes, so callers must not delete them.
    template <typename T> T* own(T* object)
    {
        objects.emplace_back(object);
        return object;
    }
    CCDModel* ccd(int i) const { return model->listCCDModel().at(i); }
    // The index counts through the CCXs of CCD 0, then those of CCD 1. In Tree(2, 2, 2), core(5)
    // is 1 * 4 + 0 * 2 + 1: the second core of CCX 0 on CCD 1.
    CCXCoresModel* core(int i) const { return model->listAllCoresModel().at(i); }

    // Members are destroyed in reverse order: the model first, then the CCD, CCX and core objects,
    // and the handler last. Keep this order so that nothing outlives the handler it was given.
    FakeHandler handler;
    std::vector<std::unique_ptr<QObject>> objects;
    std::unique_ptr<CoreModel> model;
};
} // namespace

// Qt Test runs each private slot as a test, and one ending in _data supplies the rows for its
// namesake. The tests build their own handler, Tree or model, so none depends on what another left
// behind.
class TestCoreModels : public QObject {
    Q_OBJECT

private slots:
    void rankIconsAndTooltips_data()
    {
        // The column names and types must match the QFETCH lines of the test below, which look the
        // values up by name at run time.
        QTest::addColumn<int>("ccds");
        QTest::addColumn<int>("ccxs");
        QTest::addColumn<int>("ccd");
        QTest::addColumn<int>("ccx");
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tooltip");
        const QString gold = "qrc:/Img/goldenstar-icon.png";
        const QString silver = "qrc:/Img/sliverstar-icon.png";
        const QString ellipse = "qrc:/Img/ellipse-icon.png";
        const QString empty = "qrc:/Img/ellipse-empty-icon.png";
        // Rank 3 names the whole system when there is a single CCD, and the core's CCD number when
        // there are more.
        QTest::newRow("3, one CCD") << 1 << 1 << 0 << 0 << 3 << gold << "Fastest core of System";
        QTest::newRow("3, CCD 1 of two") << 2 << 1 << 1 << 0 << 3 << gold << "Fastest core of CCD 1";
        // Rank 2 names the CCX, and the CCD is added in brackets only when the processor has more
        // than one.
        QTest::newRow("2, CCX 1 of one CCD") << 1 << 2 << 0 << 1 << 2 << silver << "Fastest core of CCX 1";
        QTest::newRow("2, two CCDs") << 2 << 2 << 0 << 1 << 2 << silver << "Fastest core of CCX 1(CCD 0)";
        // The runner-up's text names the smallest unit the processor has several of: the system
        // for 1 CCD and 1 CCX, the CCD for 2 and 1, the CCX with its CCD for 2 and 2.
        QTest::newRow("1, one CCD") << 1 << 1 << 0 << 0 << 1 << ellipse << "Second fastest core of System";
        QTest::newRow("1, two CCDs") << 2 << 1 << 1 << 0 << 1 << ellipse << "Second fastest core of CCD 1";
        QTest::newRow("1, two CCXs") << 2 << 2 << 1 << 0 << 1 << ellipse
                                     << "Second fastest core of CCX 0(CCD 1)";
        // Ranks 4 and 5 have fixed texts without a place, so the CCD and CCX values of these rows
        // do not show in them.
        QTest::newRow("4, preferred")
            << 2 << 1 << 0 << 0 << 4 << gold << "Windows Preferred Core (as per current core configuration)";
        QTest::newRow("5, unavailable")
            << 1 << 1 << 0 << 0 << 5 << empty
            << "Core performance is unavailable because some cores are disabled.\nIt "
               "will not be available until launched in stock core configuration";
    }
    void rankIconsAndTooltips()
    {
        QFETCH(int, ccds);
        QFETCH(int, ccxs);
        QFETCH(int, ccd);
        QFETCH(int, ccx);
        QFETCH(int, rank);
        QFETCH(QString, icon);
        QFETCH(QString, tooltip);
        FakeHandler handler;
        handler.ccds = ccds;
        handler.ccxsPerCcd = ccxs;
        CCXCoresModel core(&handler);
        core.setICCDNumber(ccd);
        core.setICCXNumber(ccx);
        core.setPerformanceRank(rank);
        QCOMPARE(core.strCorePerformanceImg(), icon);
        QCOMPARE(core.strTooltipInfo(), tooltip);
        // Going back to 0 must remove what the earlier rank left. The icon is the one rank 5 uses,
        // but the tooltip is empty.
        core.setPerformanceRank(0);
        QCOMPARE(core.strCorePerformanceImg(), QString("qrc:/Img/ellipse-empty-icon.png"));
        QCOMPARE(core.strTooltipInfo(), QString());
    }

    void rankSignals()
    {
        FakeHandler handler;
        CCXCoresModel core(&handler);
        QSignalSpy icon(&core, &CCXCoresModel::strCorePerformanceImgChanged);
        QSignalSpy tooltip(&core, &CCXCoresModel::strTooltipInfoChanged);
        core.setPerformanceRank(3);
        // Setting the same rank again must stay silent, so both counts remain 1.
        core.setPerformanceRank(3);
        QCOMPARE(icon.count(), 1);
        QCOMPARE(tooltip.count(), 1);
        // An unknown rank keeps icon and tooltip but still tells the page.
        core.setPerformanceRank(7);
        QCOMPARE(icon.count(), 2);
        QCOMPARE(core.strCorePerformanceImg(), QString("qrc:/Img/goldenstar-icon.png"));
    }

    void coreTypeLabels()
    {
        // Made without a handler, which the type labels do not need. Until a type is set the label
        // is empty, so type 0 is distinct from "not known".
        CCXCoresModel core;
        QCOMPARE(core.coreTypeLabel(), QString());
        core.setCoreType(0);
        QCOMPARE(core.coreTypeLabel(), QString("C"));
        QCOMPARE(core.coreTypeTooltip(), QString("Classic Core"));
        core.setCoreType(1);
        QCOMPARE(core.coreTypeLabel(), QString("D"));
        QCOMPARE(core.coreTypeTooltip(), QString("Dense Core"));
    }

    void tuningCoreStateTellsTheHandlerOnce()
    {
        Tree tree(2, 2, 2);
        // core(5) is on CCD 1, CCX 0. The repeated call changes nothing and must not reach the
        // handler a second time.
        tree.core(5)->setBTuningCoreEnabled(false);
        tree.core(5)->setBTuningCoreEnabled(false);
        // The outer parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(tree.handler.coreChanges, (QList<QList<int>> { { 1, 0, 0 } }));
        QSignalSpy visible(tree.core(0), &CCXCoresModel::bMetricsCoreVisibleChanged);
        tree.core(0)->setBMetricsCoreVisible(true);
        QCOMPARE(visible.count(), 1); // the Dashboard visibility signals even without a change
    }

    void dashboardPanelKeepsTheLastVisibleCcd()
    {
        Tree tree(3);
        tree.ccd(1)->setBCCDMetricsVisible(false);
        tree.ccd(2)->setBCCDMetricsVisible(false);
        // With CCDs 1 and 2 hidden, CCD 0 is the last one shown, so its button is disabled and the
        // page cannot be emptied. Passing true marks a user's choice, which is logged.
        tree.model->updateCCDMetricsSelectionPanelButton(true);
        QVERIFY(!tree.ccd(0)->bCCDMetricsSelectionPanelEnable());
        QVERIFY(tree.ccd(1)->bCCDMetricsSelectionPanelEnable());
        // The Workspace button follows the Dashboard one.
        QVERIFY(!tree.ccd(0)->bCCDWorkSpaceSelectionPanelEnable());
        QCOMPARE(tree.handler.actions, QStringList { "Dashboard:Show CCDs" });
        tree.ccd(2)->setBCCDMetricsVisible(true);
        // Called without the flag, the buttons are worked out again but nothing is logged, so the
        // action list still has one entry.
        tree.model->updateCCDMetricsSelectionPanelButton();
        QVERIFY(tree.ccd(0)->bCCDMetricsSelectionPanelEnable());
        QCOMPARE(tree.handler.actions.size(), 1);
    }

    void dashboardViews()
    {
        // Cores 0 and 1 are on CCD 0, cores 2 and 3 on CCD 1. One core gets a rank and another is
        // switched off, so each view has something to hide.
        Tree tree(2, 1, 2);
        tree.core(1)->setPerformanceRank(3);
        tree.core(3)->setBMetricsCoreEnabled(false);
        // View 1 shows ranked cores only: core 0 has no rank and goes, core 1 stays.
        tree.model->updateMetricsCoresViewButton(1, true);
        QCOMPARE(tree.core(0)->bMetricsCoreVisible(), false);
        QCOMPARE(tree.core(1)->bMetricsCoreVisible(), true);
        // View 2 goes by the enabled state: core 0 returns without a rank, and the disabled core 3
        // is hidden.
        tree.model->updateMetricsCoresViewButton(2, true);
        QCOMPARE(tree.core(0)->bMetricsCoreVisible(), true);
        QCOMPARE(tree.core(3)->bMetricsCoreVisible(), false);
        // The button is disabled in this view although both CCDs still have an enabled core.
        QVERIFY(!tree.ccd(0)->bCCDMetricsSelectionPanelEnable());
        tree.model->updateMetricsCoresViewButton(0);
        QCOMPARE(tree.core(3)->bMetricsCoreVisible(), true);
        // 7 is no known view, so even with the user flag set nothing is logged. The call with 0
        // above had no flag and is missing from the list too.
        tree.model->updateMetricsCoresViewButton(7, true);
        QCOMPARE(tree.handler.actions,
            QStringList(
                { "Dashboard:Cores View:Fastest Cores only", "Dashboard:Cores View:Active Cores only" }));
        // Choosing on the page is kept as a Dashboard preference and applies the view.
        tree.model->setICoresViewSelectionDashboard(2);
        QCOMPARE(tree.handler.choices, QStringList { "1015=2" });
        QCOMPARE(tree.core(3)->bMetricsCoreVisible(), false);
    }

    void tuningViewsRepeatTheirPagesLastChoice()
    {
        Tree tree(2, 1, 2);
        tree.core(1)->setPerformanceRank(2);
        // Without an argument the page's own last choice is applied again. None has been made yet,
        // so every core shows.
        tree.model->updateTuningCoresViewButton();
        QVERIFY(tree.core(0)->bTuningCoreVisible()); // "All Cores" first
        tree.model->updateTuningCoresViewButton(1, true);
        QVERIFY(!tree.core(0)->bTuningCoreVisible());
        // The Profile and Workspace pages share the cores' tuning visibility but remember their
        // choices separately. Workspace's 0 brings core 0 back, and the next call without an
        // argument hides it again because Profile still stands at 1.
        tree.model->updateWorkspaceCoresViewButton(0);
        QVERIFY(tree.core(0)->bTuningCoreVisible());
        tree.model->updateTuningCoresViewButton();
        QVERIFY(!tree.core(0)->bTuningCoreVisible());
        // A CCD switched off by LCM counts as inactive as a whole: the active view hides it and
        // core 2, its first core, although that core is still enabled.
        tree.ccd(1)->setBTuningLCMDisabled(true);
        tree.model->updateWorkspaceCoresViewButton(2, true);
        QVERIFY(!tree.ccd(1)->bCCDWorkSpaceVisible());
        QVERIFY(!tree.core(2)->bTuningCoreVisible());
        QCOMPARE(tree.handler.actions,
            QStringList(
                { "Profile:Cores View:Fastest Cores only", "Workspace:Cores View:Active Cores only" }));
    }

    void operatingModeAndHelpTexts()
    {
        Tree tree(1);
        QSignalSpy manual(tree.model.get(), &CoreModel::bOcManualModeChanged);
        tree.model->handleOCModeChange(3008);
        QVERIFY(tree.model->bOcManualMode());
        QVERIFY(!tree.model->bCoresSyncVisible()); // one CCD
        QVERIFY(tree.model->bCoresSpeedEditable());
        QVERIFY(!tree.model->bShowCoresAdditionalHelpIcon());
        // Entering the mode it is already in must not signal again.
        tree.model->handleOCModeChange(3008);
        QCOMPARE(manual.count(), 1);

        tree.model->handleOCModeChange(3004);
        QVERIFY(!tree.model->bCoresSpeedEditable());
        QCOMPARE(tree.model->strVoltageAdditionalHelpToolTip(),
            QString("Voltage setting is available only when the CPU Control Mode is set to Manual"));
        QVERIFY(tree.model->bShowVoltageAdditionalHelpIcon());
        // Three independent conditions now block the cores' controls. Their reasons are joined by
        // line breaks in a fixed order, Curve Optimizer, OC Mode, LCM, and the comparison below
        // depends on it.
        tree.model->handleCurveOptimizerModeChange(true);
        tree.model->updateLCMMetrics(1);
        tree.model->handleLCMChange(1);
        QVERIFY(!tree.model->bShowCoresDisableButton());
        QCOMPARE(tree.model->strCoresAdditionalHelpToolTip(),
            QString("Cores Disabling is available only when the Curve Optimizer is set to OFF\n"
                    "Cores Speed is not available when OC Mode is not in Manual\n"
                    "Cores Disabling is not available when LCM is ON"));

        Tree two(2);
        two.model->handleOCModeChange(3008);
        QVERIFY(two.model->bCoresSyncVisible());
    }

    void legacyModeMarksTheCcdsItSwitchesOff()
    {
        Tree one(1);
        // On one CCD the value is stored but nothing is marked, as the handler keeps CCD 0 on.
        one.model->handleLCMChange(1);
        QCOMPARE(one.model->tuningLcmValue(), 1);
        QVERIFY(!one.ccd(0)->bTuningLCMDisabled());

        Tree tree(2);
        tree.model->handleLCMChange(1);
        QVERIFY(!tree.ccd(0)->bTuningLCMDisabled());
        QVERIFY(tree.ccd(1)->bTuningLCMDisabled());
        // The Dashboard has its own call: handleLCMChange marks the tuning side, while this one
        // hides the CCD's metrics.
        tree.model->updateLCMMetrics(1);
        QVERIFY(!tree.ccd(1)->bCCDMetricsVisible());
        // For 0 the handler names every CCD as kept on, so the earlier mark has to be cleared.
        tree.model->handleLCMChange(0);
        QVERIFY(!tree.ccd(1)->bTuningLCMDisabled());
    }

    void curveOptimizerUnparksTheTuning()
    {
        Tree tree(2);
        // One core and one whole CCD are parked, because the Curve Optimizer has to bring back
        // both kinds.
        tree.core(1)->setBTuningCoreEnabled(false);
        tree.ccd(1)->setBCCDTuningEnable(false);
        tree.model->updateIActiveCCDCount();
        QCOMPARE(tree.model->iActiveCCDCount(), 1);
        QVERIFY(tree.model->isAnyTuningCoreParked());
        // Also refreshes the count of active CCDs: it reads 2 below without another call to
        // updateIActiveCCDCount().
        tree.model->handleCurveOptimizerModeChange(true);
        QVERIFY(tree.core(1)->bTuningCoreEnabled());
        QVERIFY(tree.ccd(1)->bCCDTuningEnable());
        QCOMPARE(tree.model->iActiveCCDCount(), 2);
        QVERIFY(!tree.model->isAnyTuningCoreParked());
        QVERIFY(tree.model->setCoresToUnparkedState());
        QCOMPARE(tree.handler.unparkWrites, 1);
    }

    void mirroringOneSpeed()
    {
        Tree tree(2, 2, 2);
        // With mirroring off, the shared speed stays on the model and the cores keep 0.
        tree.model->setIAllCoreSpeedTuning(5000);
        QCOMPARE(tree.core(0)->iTuningSpeed(), 0);
        tree.model->setBMirrorAllCoresSpeed(true);
        tree.model->setIAllCoreSpeedTuning(5100);
        // The value passes down every level: all eight cores take it, and so does the all-cores
        // speed each CCX holds, checked here on the last CCX.
        for (const CCXCoresModel* core : tree.model->listAllCoresModel())
            QCOMPARE(core->iTuningSpeed(), 5100);
        QCOMPARE(tree.ccd(1)->listCCXModel().at(1)->iAllCoreSpeedTuning(), 5100);
        tree.ccd(0)->setBMirrorCCD(true);
        // A CCD mirrors to its own cores only. Core 3 is the last one on CCD 0 and changes, while
        // core 4, the first on CCD 1, keeps 5100.
        tree.ccd(0)->setIAllCoreSpeedTuning(4900);
        QCOMPARE(tree.core(3)->iTuningSpeed(), 4900);
        QCOMPARE(tree.core(4)->iTuningSpeed(), 5100);
        // This CCX holds cores 4 and 5, the two checked below.
        CCXModel* ccx = tree.ccd(1)->listCCXModel().at(0);
        ccx->setIAllCoreSpeedTuning(4800);
        QCOMPARE(tree.core(4)->iTuningSpeed(), 5100); // the CCX does not mirror
        ccx->setBMirrorCCX(true);
        ccx->setIAllCoreSpeedTuning(4700);
        QCOMPARE(tree.core(5)->iTuningSpeed(), 4700);
    }

    void parkedInTheHardwareState()
    {
        Tree tree(2);
        QVERIFY(!tree.model->isAnyMetricsCoreParked());
        // The CCD has two cores in the tree, so a hardware count of 1 means one of them is parked.
        tree.ccd(1)->setHardwareCoreCount(1);
        QVERIFY(tree.model->isAnyMetricsCoreParked());
    }

    void replacedSwitchListIsDeletedOnlyAfterThePageMovedOn()
    {
        Tree tree(2);
        auto* first = new SwitchListModel();
        tree.model->setPActiveCCDModel(first);
        // A QPointer turns null when its object is destroyed, so the deletion can be observed
        // without touching freed memory.
        QPointer<SwitchListModel> old(first);
        SwitchListModel* seen = nullptr;
        // Reads the property while the signal is being sent, which shows that the new list is
        // already in place when a page hears of the change.
        connect(tree.model.get(), &CoreModel::pActiveCCDModelChanged, this,
            [&] { seen = tree.model->pActiveCCDModel(); });
        auto* second = new SwitchListModel();
        tree.model->setPActiveCCDModel(second);
        QCOMPARE(seen, second);
        QVERIFY(old); // a binding still holding it can finish
        // No event loop runs inside a test, so the pending deletions have to be delivered by hand.
        // A null receiver covers every object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        tree.model->setPActiveCCDCombiModel(new SwitchListModel());
        // Null is accepted as a replacement and releases the previous list in the same way.
        tree.model->setPActiveCCDCombiModel(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(tree.model->pActiveCCDCombiModel(), nullptr);
    }

    void signalsKeepTheirDeclaredOrder_data()
    {
        QTest::addColumn<const QMetaObject*>("meta");
        QTest::addColumn<QStringList>("first");
        QTest::newRow("core") << &CCXCoresModel::staticMetaObject
                              << QStringList { "iCCDNumberChanged", "iCCXNumberChanged",
                                     "bMetricsCoreEnabledChanged", "bMetricsCoreVisibleChanged",
                                     "bTuningCoreEnabledChanged", "bTuningCoreVisibleChanged",
                                     "iPhyCoreNumberChanged", "iDispCoreNumberChanged",
                                     "iLogicalCoreNumberChanged", "iTuningSpeedChanged",
                                     "iMetricsSpeedChanged", "iEffectiveSpeedChanged",
                                     "strCorePerformanceImgChanged", "strTooltipInfoChanged",
                                     "bCoreActiveChanged" };
        QTest::newRow("CCX") << &CCXModel::staticMetaObject
                             << QStringList { "iCCDNumberChanged", "iCCXNumberChanged", "bCCXVisibleChanged",
                                    "iActiveCoresChanged", "bMirrorCCXChanged", "listCCXCoreModelChanged",
                                    "iSpeedChanged", "iAllCoreSpeedTuningChanged" };
        QTest::newRow("CCD") << &CCDModel::staticMetaObject
                             << QStringList { "iCCDNumberChanged", "bCCDMetricsVisibleChanged",
                                    "bCCDMetricsSelectionPanelEnableChanged",
                                    "bCCDWorkSpaceSelectionPanelEnableChanged",
                                    "bCCDTuningSelectionPanelEnableChanged", "bCCDTuningVisibleChanged",
                                    "bCCDWorkSpaceVisibleChanged", "bMirrorCCDChanged", "iActiveCoresChanged",
                                    "iActiveCCXChanged", "listCCXModelChanged", "iAllCoreSpeedTuningChanged",
                                    "bCCDTuningEnableChanged", "bMetricsLCMDisabledChanged",
                                    "bTuningLCMDisabledChanged" };
        // Only the opening ten signals are listed for the model, whereas the other three rows list
        // all of theirs.
        QTest::newRow("model") << &CoreModel::staticMetaObject
                               << QStringList { "bIsCoresControlMetricsExpandedChanged",
                                      "bIsCoresControlTuningExpandedChanged",
                                      "bIsCoresControlProfileExpandedChanged",
                                      "bIsVoltageControlMetricsExpandedChanged",
                                      "bIsVoltageControlTuningExpandedChanged",
                                      "bIsVoltageControlProfileExpandedChanged", "iCoresPeakSpeedChanged",
                                      "listCCDModelChanged", "listAllCoresModelChanged",
                                      "bActiveCCDModeEnabledChanged" };
    }
    void signalsKeepTheirDeclaredOrder()
    {
        QFETCH(const QMetaObject*, meta);
        QFETCH(QStringList, first);
        QStringList signalNames;
        // Starting at methodOffset() leaves out what is inherited from QObject. Slots and other
        // methods are skipped, so only the order of the class's own signals counts.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                signalNames << QString::fromLatin1(meta->method(i).name());
        QCOMPARE(signalNames.mid(0, first.size()), first);
        // For the model the start and the last name are fixed, so a new signal can go between
        // them. For the other classes the count must match too, so an added signal needs an entry
        // in its row.
        if (meta == &CoreModel::staticMetaObject)
            QCOMPARE(signalNames.last(), QString("notifyCoreRankingChanged"));
        else
            QCOMPARE(signalNames.size(), first.size());
    }

    void labelsFollowTheComponentIds()
    {
        CoreModel model;
        model.setITargetVoltageTuningConfigID(5011);
        QCOMPARE(model.strTargetVoltageDisplayName(), QString("Target VDDCR"));
        QCOMPARE(model.strVoltageUnits(), QString("V"));
        QCOMPARE(model.strVoltageTooltip(), QString("Maximum CPU Voltage (in volts)"));
        model.setPCVConfigIDs(5014, 5015, 5016);
        QCOMPARE(model.strPCV1Name(), QString("Peak Core Voltage 1"));
        // The clock in the locale's form, grouped as every other clock on the pages.
        const QLocale before;
        // The default locale belongs to the whole process. It is put back before the comparison
        // because a failing QCOMPARE returns at once and would leave en_US set for later tests.
        // The text must therefore be made inside the setter.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        model.setStrMaxCpuSpeed(5712.4);
        QLocale::setDefault(before);
        QCOMPARE(model.strMaxCpuSpeed(), QString("5,712.4"));
        // The shown texts of the live values (the peak clock, the voltages) are properties of their own.
        QCOMPARE(model.metaObject()->propertyCount() - model.metaObject()->propertyOffset(), 118);
    }
};

// Runs the tests with a QCoreApplication and no window system, which is enough for signals,
// properties and posted events.
QTEST_GUILESS_MAIN(TestCoreModels)
#include "test_core_models.moc"
