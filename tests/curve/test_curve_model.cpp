// The curve optimizer model's own rules, on a model set up as the handler sets it up for two dies of eight
// cores with both methods.
#include "CpuCurveOptimizerModel.h"
#include "CurveModes.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace curvemode;

namespace {

// What registration builds: the four modes, both methods (the automatic one enabled unless told), the
// offsets of both methods for each scope, an offset range of -50 to 30.
struct ModelFixture {
    // The offsets are deleted in the destructor's body, while the model still exists. A QObject
    // drops its connections as it dies, so no offset can signal into a model that is gone.
    CpuCurveOptimizerModel model;
    QList<CpuCurveOptimizerOffset*> owned;

    // With the argument false the fixture leaves the model in the Manual method, because Automatic
    // cannot be chosen while it is not enabled.
    explicit ModelFixture(bool automaticEnabled = true)
    {
        auto* modes = new SwitchListModel;
        // The order of this list fixes the mode indexes. OFF comes first and gets index 0, which
        // modeOffReturnsToTheAutomaticMethod uses to select it.
        for (int id : { kOff, kAllCores, kPerDie, kPerCore }) {
            // This flag is found by comparing IDs, so it depends on the numeric order of the mode
            // constants and not on their place in the list.
            modes->appendSwitch(id, QString::number(id), {}, id < kPerDie, true);
            // The switch, the ID and the marks are appended in the same pass, so one index means
            // the same mode in all three lists. derive() relies on this when it turns an ID into
            // an index.
            model.appendModeId(id);
            model.appendModeMarks(false, false);
        }
        model.setModeSwitchData(modes);
        auto* methods = new SwitchListModel;
        methods->appendSwitch(4004, "Automatic", {}, true, automaticEnabled);
        methods->appendSwitch(4005, "Manual", {}, true, true);
        model.setMethodSwitchData(methods);
        model.appendMethodId(4004);
        model.appendMethodId(4005);
        model.setBIsCpuCurveOptimizerTuningSupported(true);
        model.setAutomaticMethodAvailable(true);
        model.setBIsAutomaticMethodEnabled(automaticEnabled);
        model.setHasMethodSwitch(true);
        model.setPerDieSupported(true);
        // Two dies of eight cores match the 16 per-core offsets added below. Cores 0 to 7 belong
        // to die 0 and cores 8 to 15 to die 1.
        model.setCoresShownPerDie(8);
        // The lower end, -50, is also where the largest Manual difference offset of 50 comes from.
        // The upper end of 30 does not make a positive offset storable, since the offset class
        // cuts those to 0 itself.
        model.setOffsetRange(-50, 30, 1);
        if (!automaticEnabled)
            model.setBCpuCurveOptimizerMethodTuning(true);
        // Each method gets its own set of 1 + 2 + 16 = 19 offsets, so a value written for one
        // method leaves the other's alone.
        for (bool automatic : { true, false }) {
            add(Scope::AllCores, automatic, 1);
            add(Scope::PerDie, automatic, 2);
            add(Scope::PerCore, automatic, 16);
        }
        // This offset goes through make() and not add(), so a change of its value is not connected
        // to either of the model's handlers.
        model.appendBaseAllCoresOffset(make(0));
    }
    ~ModelFixture() { qDeleteAll(owned); }

    CpuCurveOptimizerOffset* make(int index)
    {
        auto* offset = new CpuCurveOptimizerOffset(QString(), index);
        owned << offset;
        return offset;
    }
    // The index restarts at 0 for each scope and method, so it is the die or core number within
    // that set.
    void add(Scope scope, bool automatic, int count)
    {
        for (int i = 0; i < count; ++i) {
            CpuCurveOptimizerOffset* offset = make(i);
            // The handler is picked by method when the connection is made. A later write to the
            // offset then reaches the model through the signal alone, which is what lets the tests
            // set a value and read the model's answer directly.
            QObject::connect(offset, &CpuCurveOptimizerOffset::compValChanged, &model,
                automatic ? &CpuCurveOptimizerModel::handleCpuOffsetAutomaticValChanged
                          : &CpuCurveOptimizerModel::handleCpuOffsetManualValChanged);
            model.appendOffset(scope, automatic, offset);
        }
    }
    CpuCurveOptimizerOffset* offset(Scope scope, bool automatic, int index)
    {
        return model.offsets(scope, automatic).at(index);
    }
    void derive(int mode) { model.setModeDerived(model.modeIndex(mode), true); }
};

} // namespace

// Each test function builds its own fixture or offset, so no mode, method or offset carries over
// from one test or data row to the next.
class TestCurveModel : public QObject {
    Q_OBJECT

private slots:
    void offsetsAreNeverPositive_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("emitted");
        // Writing 5 to a fresh offset stores 0, the value it already had, and still one signal is
        // expected. The emission therefore cannot be decided by comparing the stored value before
        // and after the write.
        QTest::newRow("positive") << 5 << 0 << 1;
        QTest::newRow("negative") << -7 << -7 << 1;
        QTest::newRow("unchanged") << 0 << 0 << 0;
    }
    void offsetsAreNeverPositive()
    {
        QFETCH(int, written);
        QFETCH(int, stored);
        QFETCH(int, emitted);
        CpuCurveOptimizerOffset offset;
        // The spy has to be attached before the write, since it records only what is emitted from
        // then on.
        QSignalSpy changed(&offset, &CpuCurveOptimizerOffset::compValChanged);
        offset.setICpuCoOffsetValTuning(written);
        QCOMPARE(offset.iCpuCoOffsetValTuning(), stored);
        QCOMPARE(changed.count(), emitted);
        if (emitted)
            QCOMPARE(changed.first().first().value<CpuCurveOptimizerOffset*>(), &offset);
        // QObject cannot be copied, so the class's own copy constructor has to carry the tuning
        // value across.
        const CpuCurveOptimizerOffset copy(offset);
        QCOMPARE(copy.iCpuCoOffsetValTuning(), stored);
    }

    // The difference is added to the offset and the sum is capped at 0: -12 + 3 gives -9, while -2
    // + 3 would give 1 and becomes 0.
    void effectiveValue_data()
    {
        QTest::addColumn<int>("tuning");
        QTest::addColumn<int>("difference");
        QTest::addColumn<int>("effective");
        QTest::newRow("less the difference") << -12 << 3 << -9;
        QTest::newRow("cancelled") << -2 << 3 << 0;
        QTest::newRow("no difference") << -5 << 0 << -5;
        // The smallest int has no positive counterpart, so negating it would overflow. The result
        // stops one above it, at -INT_MAX.
        QTest::newRow("most negative") << INT_MIN << 0 << -INT_MAX;
    }
    void effectiveValue()
    {
        QFETCH(int, tuning);
        QFETCH(int, difference);
        QFETCH(int, effective);
        QCOMPARE(CpuCurveOptimizerOffset::effectiveValue(tuning, difference), effective);
    }

    // Where the action button stands and what it says.
    void actionButton_data()
    {
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inMode");
        QTest::addColumn<bool>("inMethod");
        QTest::newRow("OFF") << true << false << kOff << "" << false << false;
        QTest::newRow("advanced, automatic") << true << false << kPerCore << "Optimize" << false << true;
        QTest::newRow("advanced, manual") << true << true << kPerDie << "Validate" << false << true;
        QTest::newRow("basic, all cores") << false << false << kAllCores << "Optimize" << true << false;
    }
    void actionButton()
    {
        QFETCH(bool, advanced);
        QFETCH(bool, manual);
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(bool, inMode);
        QFETCH(bool, inMethod);
        ModelFixture f;
        // The view goes first, then the method, then the mode. The basic view allows neither the
        // Manual method nor the per-die and per-core modes, so another order could undo what a row
        // asks for.
        f.model.setAdvancedView(advanced);
        f.model.setBCpuCurveOptimizerMethodTuning(manual);
        f.model.setICpuCurveOptimizerModeTuning(mode);
        QCOMPARE(f.model.strCurveOptimizerButtonText(), text);
        QCOMPARE(f.model.bCoButtonInModeVisible(), inMode);
        QCOMPARE(f.model.bCoButtonInMethodVisible(), inMethod);
        // The method switch shows in exactly the rows where the button stands beside it. In the
        // basic view and in OFF there is no method to choose.
        QCOMPARE(f.model.bMethodSwitchVisible(), inMethod);
        QCOMPARE(f.model.bIsCurveOptimizerTuningModeNotInOFFState(), mode != kOff);
        // The chosen mode is held as an ID, as an index and as the switch list's selection. All
        // three must agree after a write through any one of the setters.
        QCOMPARE(f.model.iCpuCurveOptimizerModeIndexTuning(), f.model.modeIds().indexOf(mode));
        QCOMPARE(f.model.modeSwitchData()->iSelectedCompIndex(), mode);
    }

    void basicViewKeepsTheAutomaticAllCoresResultOnly()
    {
        ModelFixture f;
        f.model.setAdvancedView(true);
        f.model.setBCpuCurveOptimizerMethodTuning(true);
        f.model.setICpuCurveOptimizerModeTuning(kPerCore);
        // Going to the basic view drops both choices it does not offer: Manual becomes Automatic,
        // and Per Core becomes OFF rather than All Cores.
        f.model.setAdvancedView(false);
        QVERIFY(!f.model.bCpuCurveOptimizerMethodTuning());
        QCOMPARE(f.model.modeTuning(), kOff);
        QVERIFY(f.model.bIsCpuCurveOptimizerTuningVisible());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(f.model.modeSwitchData()->listBSwitchEnabled(), (QList<bool> { true, true, false, false }));
        // Per Core cannot be chosen back in the basic view through the rules; All Cores stays.
        f.model.setICpuCurveOptimizerModeTuning(kAllCores);
        // Only choices the new view lacks are reset. All Cores exists in both views, so it
        // survives the way back while the two other modes become selectable again.
        f.model.setAdvancedView(true);
        QCOMPARE(f.model.modeSwitchData()->listBSwitchEnabled(), (QList<bool> { true, true, true, true }));
        QCOMPARE(f.model.modeTuning(), kAllCores);
    }

    void basicViewWithoutTheAutomaticMethodHidesTheControl()
    {
        ModelFixture f(false);
        // The first view always takes effect, also the basic one the model starts from.
        f.model.setAdvancedView(false);
        // The basic view works with the Automatic method only. Without that method nothing is left
        // to offer, so the whole control goes and not just its button.
        QVERIFY(!f.model.bIsCpuCurveOptimizerTuningVisible());
        QVERIFY(!f.model.bCoButtonInModeVisible());
        QCOMPARE(f.model.modeTuning(), kOff);
        // Switching to Automatic is refused while the method is not enabled.
        f.model.setBCpuCurveOptimizerMethodTuning(false);
        // The argument false asks for Automatic, and the method staying true shows that Manual was
        // kept.
        QVERIFY(f.model.bCpuCurveOptimizerMethodTuning());
    }

    void modeOffReturnsToTheAutomaticMethod()
    {
        ModelFixture f;
        f.model.setAdvancedView(true);
        f.model.setBCpuCurveOptimizerMethodTuning(true);
        f.model.setICpuCurveOptimizerModeTuning(kPerCore);
        f.model.setICpuCurveOptimizerModeIndexTuning(0);
        QCOMPARE(f.model.modeTuning(), kOff);
        // Choosing OFF resets the method as well, although only the mode index was written.
        QVERIFY(!f.model.bCpuCurveOptimizerMethodTuning());
        // Unknown or negative IDs leave the mode alone.
        f.model.setICpuCurveOptimizerModeTuning(kPerDie);
        f.model.setICpuCurveOptimizerModeTuning(-1);
        f.model.setICpuCurveOptimizerModeTuning(4100);
        QCOMPARE(f.model.modeTuning(), kPerDie);
    }

    // The enable rules switch the curve optimizer OFF and say why; the order decides which reason shows.
    void enableRules()
    {
        ModelFixture f;
        f.model.setAdvancedView(true);
        f.model.setICpuCurveOptimizerModeTuning(kAllCores);
        // A rule that applies resets the chosen mode to OFF at once, and not only the help text.
        f.model.handleLCMChange(1);
        QCOMPARE(f.model.modeTuning(), kOff);
        QCOMPARE(f.model.strCurveOptimizerAdditionalHelpToolTip(),
            QStringLiteral("Curve Optimizer is not enabled when LCM is ON"));
        QVERIFY(f.model.bShowCurveOptimizerAdditionalHelpIcon());
        // The same value again changes nothing.
        f.model.setICpuCurveOptimizerModeTuning(kAllCores);
        // The rules act when one of their inputs changes, not on each write of the mode. With LCM
        // still at 1 the mode can be set to All Cores, and the repeated 1 leaves it there.
        f.model.handleLCMChange(1);
        QCOMPARE(f.model.modeTuning(), kAllCores);

        // LCM is still 1 here, so two reasons hold at once and the parked cores win. Once they are
        // released, the LCM reason must come back by itself.
        f.model.handleCoresParked(true);
        QCOMPARE(f.model.modeTuning(), kOff);
        QCOMPARE(f.model.strCurveOptimizerAdditionalHelpToolTip(),
            QStringLiteral("Curve Optimizer is not enabled when Cores are parked"));
        f.model.handleCoresParked(false);
        QCOMPARE(f.model.strCurveOptimizerAdditionalHelpToolTip(),
            QStringLiteral("Curve Optimizer is not enabled when LCM is ON"));
        f.model.handleLCMChange(0);
        QVERIFY(!f.model.bShowCurveOptimizerAdditionalHelpIcon());

        // The mode is chosen anew because the rules above left it OFF, and otherwise the check for
        // OFF below would prove nothing.
        f.model.setICpuCurveOptimizerModeTuning(kPerCore);
        f.model.handleOCModeChange(3008);
        QCOMPARE(f.model.modeTuning(), kOff);
        QVERIFY(f.model.isOCModeTuningManual());
        QCOMPARE(f.model.strCurveOptimizerAdditionalHelpToolTip(),
            QStringLiteral("Curve Optimizer is not enabled for Manual Tuning"));
        f.model.handleOCModeChange(3004);
        QVERIFY(f.model.strCurveOptimizerAdditionalHelpToolTip().isEmpty());
    }

    // An object counts as changed by the value that would reach the hardware.
    void changedFlagsCompareEffectiveValues_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("tuning");
        QTest::addColumn<int>("difference");
        QTest::addColumn<int>("inForce");
        QTest::addColumn<bool>("changed");
        // Here -3 + 5 is capped at 0, which equals the value in force, so the object is unchanged
        // although its tuning value is not 0. In the next two rows -9 + 4 = -5 is changed against
        // 0 and unchanged against -5.
        QTest::newRow("automatic, cancelled by the difference") << true << -3 << 5 << 0 << false;
        QTest::newRow("automatic, differs") << true << -9 << 4 << 0 << true;
        QTest::newRow("automatic, as in force") << true << -9 << 4 << -5 << false;
        QTest::newRow("manual, as in force") << false << -6 << 0 << -6 << false;
        QTest::newRow("manual, differs") << false << -6 << 0 << -2 << true;
    }
    void changedFlagsCompareEffectiveValues()
    {
        QFETCH(bool, automatic);
        QFETCH(int, tuning);
        QFETCH(int, difference);
        QFETCH(int, inForce);
        QFETCH(bool, changed);
        ModelFixture f;
        f.model.setAdvancedView(true);
        f.model.setBCpuCurveOptimizerMethodTuning(!automatic);
        // Under the Automatic method the difference offset is offered only for a derived mode, so
        // the mode is marked before the difference is set.
        f.derive(kPerCore);
        f.model.setICpuCurveOptimizerModeTuning(kPerCore);
        f.model.setModeInForce(kPerCore);
        f.model.setICpuCurveOptimizerDifferenceOffsetTuningVal(difference);
        CpuCurveOptimizerOffset* core = f.offset(Scope::PerCore, automatic, 3);
        core->setICpuCoOffsetValMetrics(inForce);
        // The tuning value is written last. Its signal then finds the mode in force, the
        // difference and the value in force already in place when the model works out the flag.
        core->setICpuCoOffsetValTuning(tuning);
        QCOMPARE(core->isChanged(), changed);
    }

    void differenceOffsetFollowsScopeAndMethod()
    {
        ModelFixture f;
        f.model.setAdvancedView(true);
        // Manual per core: up to the deepest hardware offset, kept per scope.
        f.model.setBCpuCurveOptimizerMethodTuning(true);
        f.model.setICpuCurveOptimizerModeTuning(kPerCore);
        QVERIFY(f.model.bCpuCurveOptimizerDifferenceOffsetVisible());
        // The limit is the depth of the offset range: a lowest offset of -50 allows a difference
        // of up to 50, whatever the cores are set to.
        QCOMPARE(f.model.iCpuCurveOptimizerDifferenceOffsetMaxVal(), 50);
        f.model.setICpuCurveOptimizerDifferenceOffsetTuningVal(4);
        f.model.setICpuCurveOptimizerModeTuning(kAllCores);
        QVERIFY(!f.model.bCpuCurveOptimizerDifferenceOffsetVisible());
        // All Cores reads its own difference of 0, and the 4 given to Per Core is still there when
        // that mode returns.
        QCOMPARE(f.model.iCpuCurveOptimizerDifferenceOffsetTuningVal(), 0);
        f.model.setICpuCurveOptimizerModeTuning(kPerCore);
        QCOMPARE(f.model.iCpuCurveOptimizerDifferenceOffsetTuningVal(), 4);

        // Automatic: only for a derived mode, up to its deepest found offset.
        f.model.setBCpuCurveOptimizerMethodTuning(false);
        QVERIFY(!f.model.bCpuCurveOptimizerDifferenceOffsetVisible());
        // The deepest Automatic offset decides the limit, so of -17 and -23 the second one gives
        // 23.
        f.offset(Scope::PerCore, true, 2)->setICpuCoOffsetValTuning(-17);
        f.offset(Scope::PerCore, true, 9)->setICpuCoOffsetValTuning(-23);
        f.derive(kPerCore);
        // The mark alone is not relied on to update the view, so the visibility and the limit are
        // worked out again before they are read.
        f.model.refreshTuningView();
        QVERIFY(f.model.bCpuCurveOptimizerDifferenceOffsetVisible());
        QCOMPARE(f.model.iCpuCurveOptimizerDifferenceOffsetMaxVal(), 23);
        // The 4 entered under Manual does not show here, as the two methods keep separate
        // differences.
        QCOMPARE(f.model.iCpuCurveOptimizerDifferenceOffsetTuningVal(), 0);

        f.model.setAdvancedView(false);
        QVERIFY(!f.model.bCpuCurveOptimizerDifferenceOffsetVisible());
    }

    // The per-core view of the all-cores and per-die values, as effective values.
    void perCoreDisplayMirrorsTheGoverningOffset()
    {
        ModelFixture f;
        f.model.setAdvancedView(true);
        f.model.setBCpuCurveOptimizerMethodTuning(true);
        f.model.setICpuCurveOptimizerModeTuning(kPerDie);
        f.offset(Scope::PerDie, false, 1)->setICpuCoOffsetValTuning(-10);
        // The integer list keeps the offset as entered, -10 for die 1, while the text list shows
        // the effective value -10 + 3 = -7. Core 7 is the last of die 0 and stays at 0; core 8 is
        // the first of die 1.
        f.model.setICpuCurveOptimizerDifferenceOffsetTuningVal(3);
        QVERIFY(f.model.bShowCpuOffsetPerCoreMirror());
        QVERIFY(f.model.bShowCpuOffsetPerDieEditable());
        QCOMPARE(f.model.iListCpuCurveOptimizerTuningDisplayOffsetPerCore().at(7), 0);
        QCOMPARE(f.model.iListCpuCurveOptimizerTuningDisplayOffsetPerCore().at(8), -10);
        QCOMPARE(f.model.strListCpuCurveOptimizerTuningDisplayOffsetPerCore().at(15), QStringLiteral("-7"));

        f.model.setICpuCurveOptimizerModeTuning(kAllCores);
        f.offset(Scope::AllCores, false, 0)->setICpuCoOffsetValTuning(-4);
        // The 3 set for Per Die does not count in All Cores, so each of the 16 cores shows the
        // plain -4.
        QCOMPARE(f.model.strListCpuCurveOptimizerTuningDisplayOffsetPerCore(),
            QStringList(16, QStringLiteral("-4")));
        QVERIFY(f.model.bShowCpuOffsetTuningAllCoresEditable());
        QCOMPARE(f.model.cpuCurveOptimizerOffsetAllCores(), f.model.offsets(Scope::AllCores, false));
    }

    void automaticStatusIcon_data()
    {
        QTest::addColumn<bool>("derived");
        QTest::addColumn<bool>("interrupted");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("icon");
        // Both marks are set here on purpose: derived takes precedence over interrupted.
        QTest::newRow("derived") << true << true << false << "qrc:/Img/co_check.png";
        QTest::newRow("interrupted") << false << true << false << "qrc:/Img/co_notice.png";
        QTest::newRow("neither") << false << false << false << "";
        // The icon tells the state of the Automatic method only, so a derived mode shows none
        // under Manual.
        QTest::newRow("manual method") << true << false << true << "";
    }
    void automaticStatusIcon()
    {
        QFETCH(bool, derived);
        QFETCH(bool, interrupted);
        QFETCH(bool, manual);
        QFETCH(QString, icon);
        ModelFixture f;
        f.model.setAdvancedView(true);
        f.model.setBCpuCurveOptimizerMethodTuning(manual);
        f.model.setICpuCurveOptimizerModeTuning(kPerDie);
        f.model.setModeDerived(f.model.modeIndex(kPerDie), derived);
        f.model.setModeInterrupted(f.model.modeIndex(kPerDie), interrupted);
        QCOMPARE(f.model.strCpuCoModeButtonIconSource(), icon);
        QCOMPARE(f.model.bCpuCoAutomaticStatusVisible(), !icon.isEmpty());
    }

    void popUpPressesCountWhileOpen()
    {
        ModelFixture f;
        CurveOptimizerPopUpInfo info;
        info.iPopUpId = 8;
        info.listButtons = { "Start", "Cancel" };
        info.iSelectedButtonIndex = -1;
        f.model.showPopUp(info);
        // The spy starts after showPopUp(), so a signal sent while the pop-up is set up is not
        // counted.
        QSignalSpy pressed(&f.model, &CpuCurveOptimizerModel::iPopUpSelectedButtonIndexChanged);
        f.model.setBPopUpVisible(true);
        f.model.setIPopUpSelectedButtonIndex(0);
        // A second press of the same button must signal again, so this setter cannot skip an
        // unchanged index the way a plain property would.
        f.model.setIPopUpSelectedButtonIndex(0);
        QCOMPARE(pressed.count(), 2);
        f.model.setBPopUpVisible(false);
        // After closing, the same write emits nothing, and the count stays at 2.
        f.model.setIPopUpSelectedButtonIndex(0);
        QCOMPARE(pressed.count(), 2);
        QVERIFY(!f.model.isPopUpIndexOptimizationComplete());
    }
};

// The model needs no window, and the icon paths are compared as text only, so an application
// object without a GUI is enough.
QTEST_GUILESS_MAIN(TestCurveModel)
#include "test_curve_model.moc"
