// The additional controls on the simulated PC: what the hardware offers, the rules between LCM, SMT, parked
// cores and the curve optimizer, the validation, the writes, and the records that outlive a restart.
#include "AdditionalModel.h"
#include "CpuTestSupport.h"
#include "StateFile.h"
#include "SystemStateIOHandler.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using tmtest::CpuRig;
using tmtest::SignalOrder;
using tmtest::SimulatedHardware;

namespace {

// The three texts are compared word for word with the tooltip the model gives for a locked LCM, so
// rewording one in the model means changing it here too.
const QString kParked = QStringLiteral("LCM is not available when Cores are already parked");
const QString kCurveOptimizerSelected
    = QStringLiteral("LCM is not available when Curve Optimizer is selected");
// The curve optimizer has two wordings: "selected" right after its mode is chosen, "enabled" once
// cores are released while it still runs. parkedCoresAndTheCurveOptimizerLockLcm passes through
// both.
const QString kCurveOptimizerEnabled = QStringLiteral("LCM is not available when Curve Optimizer is enabled");

// The handler on a rig, registered as at start-up, optionally switched to a view.
struct Additional {
    // `setup` changes the simulated PC and `restart` asks for a restart after it. Both go to the
    // rig, which is complete before the handler is made, so the handler's first reading already
    // shows what they did.
    explicit Additional(
        const std::string& profile = "default.json", const CpuRig::Setup& setup = {}, bool restart = false)
        : rig(profile, setup, restart)
        , handler(std::make_unique<AdditionalModelHandler>(rig.additional()))
    {
        handler->qmlregister(nullptr);
    }
    AdditionalModel& model() { return *handler->model(); }
    // Switches the processor's view, 0 for basic and 1 for advanced, and returns the object so
    // that calls can be chained. Until this has been called, the model reports the whole panel as
    // unsupported.
    Additional& view(int view)
    {
        handler->handleHardwareViewChanged(2, view);
        return *this;
    }
    // Gives the rows that would be listed for confirmation, in the order the handler adds them.
    // Nothing is applied, so a test may call it again after each change of the model.
    QList<CompData> validate()
    {
        CompDataGroup group;
        handler->validateTuningChanges(group);
        return group.listCompData;
    }
    // Validates, then applies every row as the controller does after the confirmation.
    QList<CompDataGroup> apply(bool restartRequired = true)
    {
        // The rows are validated afresh here, so changes made since an earlier validate() are
        // included. With nothing to change, the handler is still handed one group, without rows.
        CompDataGroup group;
        handler->validateTuningChanges(group);
        QList<CompDataGroup> selection { group };
        // Calls made up to now are dropped, so rig.calls() afterwards shows the writes of this
        // apply. A status set with setOperationStatus() has to outlive the clearing, because
        // aFailedPairWriteLeavesBothRows sets it before it calls apply().
        rig.hw.record().clear();
        handler->applyTuning(selection, restartRequired, true, false);
        // applyTuning() edits the selection in place: rows that went through are taken out and
        // failed ones stay. An empty result therefore means that nothing is left to do.
        return selection;
    }
    // A fresh handler on the PC as it is now (after a restart, say).
    void rebuild()
    {
        // The new handler is built before the old one is destroyed, so the two exist side by side
        // for a moment. A reference taken from model() earlier belongs to the old handler; call
        // model() again after this.
        handler = std::make_unique<AdditionalModelHandler>(rig.additional());
        handler->qmlregister(nullptr);
    }
    // Reads a preference through a second preferences handler on the same context, so the answer
    // does not rest on what the rig's own handler holds in memory. The tests take a null value as
    // "not stored".
    QVariant stored(const char* section, int key) const
    {
        PreferencesIOHandler reread(rig.context());
        return reread.getValue(QString::fromLatin1(section), QString::number(key));
    }

    // The order of these two members matters: the handler is built from the rig's collaborators,
    // so the rig has to come first. Destruction runs the other way round, and the handler is gone
    // before the simulated PC is.
    CpuRig rig;
    std::unique_ptr<AdditionalModelHandler> handler;
};

// Keeps the order of the rows, so comparing the result with a list checks the sequence as well as
// the content.
QList<int> idsOf(const QList<CompData>& rows)
{
    QList<int> ids;
    for (const CompData& row : rows)
        ids << row.iConfigID;
    return ids;
}

// The same for an exported entry, looking at its first group. value(0) gives an empty group when
// there is none, so an entry without groups yields an empty list instead of an out-of-range
// access.
QList<int> idsOf(const ImportHardwareEntry& entry)
{
    QList<int> ids;
    // The loop binds to a member of the temporary that value(0) returns, which keeps the whole
    // temporary alive until the loop ends.
    for (const TuningRecord& record : entry.listGroups.value(0).listRecords)
        ids << record.iConfigID;
    return ids;
}

// "current unit -> selected unit", units only where they were given.
QString changeText(const CompData& row)
{
    // A side without a unit is written bare. A current value of 90 with "°C" and a selected "NA"
    // without a unit become "90 °C -> NA".
    const auto side = [](const QVariant& value, const QString& unit) {
        return unit.isEmpty() ? value.toString() : value.toString() + QLatin1Char(' ') + unit;
    };
    return side(row.valCurrent, row.strCompCurrentUnit) + QStringLiteral(" -> ")
        + side(row.valSelected, row.strCompSelectedUnit);
}

// The maximum temperature limit at 90 °C instead of the board's 95.
void limitAt90(const SDKAccessor& sdk)
{
    // Takes the form of a rig setup, so it can be passed to Additional directly or called later on
    // a running rig. The live data are read anew after the write, so a handler built or refreshed
    // afterwards finds 90.
    sdk.setValueByID(7005, 90, WriteTargetImmediate);
    sdk.updateAllCPUData();
}

// The additional controls' records in the to-do list, as "component=value".
QStringList todoRecords(const SystemStateIOHandler& states)
{
    QStringList records;
    const QJsonArray sections
        = StateFile::read(states.todoFilePath()).object().value(QStringLiteral("TodoData")).toArray();
    for (const QJsonValue section : sections) {
        const HandlerConfiguration entry = SystemStateIOHandler::handlerConfigFromJson(section.toObject());
        // The to-do list has a section for each handler that left something; 7000 is the one of
        // the additional controls.
        if (entry.iConfigID != 7000)
            continue;
        for (const TuningRecordGroup& group : entry.listGroups)
            for (const TuningRecord& record : group.listRecords)
                records << QString::number(record.iConfigID) + QLatin1Char('=') + record.value.toString();
    }
    return records;
}

// A model alone, with the controls the rules look at.
std::unique_ptr<AdditionalModel> lcmModel()
{
    // There is no rig and no handler behind this model, so the rules are tested apart from the
    // hardware. LCM is off in force but chosen on, which gives a lock something to take back.
    auto model = std::make_unique<AdditionalModel>(nullptr, false);
    model->setLcmSupport({ true, true });
    model->setSmtSupport({ true, true });
    model->setVarCurrentLCM(0);
    model->setVarTuningLCM(1);
    return model;
}

} // namespace

// Each test builds its own rig or model, and a slot ending in _data supplies the rows its namesake
// runs through. The configuration IDs checked throughout are 7002 for SMT, 7004 for LCM, 7005 for
// the maximum temperature, and 7007 and 7008 for the lowest and highest IO clock. They belong to
// group 7001 of handler entry 7000. 1020 is the record of the view in a profile, and also the key
// of a panel's expanded state in the preferences.
class TestAdditionalControls : public QObject {
    Q_OBJECT

private slots:
    // Runs in two stages. Right after registration the values in force and their ranges are
    // already known, while the panel counts as unsupported; the change to the advanced view then
    // makes the tuning controls appear.
    void readsWhatTheHardwareOffers()
    {
        Additional a;
        AdditionalModel& m = a.model();
        QVERIFY(m.getBCurrentSMT());
        QVERIFY(m.getBTuningSMT());
        QCOMPARE(m.getStrCurrentSMT(), QStringLiteral("ON"));
        QVERIFY(m.getBTuningSMTVisible());
        QVERIFY(m.getBCurrentMAMVisible());
        QVERIFY2(!m.getBTuningMAMVisible(), "the memory access mode is shown, never set");
        QVERIFY(m.getBTuningLCMVisible());
        QCOMPARE(m.getVarCurrentLCM().toInt(), 0);
        QCOMPARE(m.getStrCurrentLCM(), QStringLiteral("OFF"));
        QCOMPARE(m.getVarCurrentMaxTemperature(), QVariant(95));
        QCOMPARE(m.getVarMaxTemperatureMinLimit(), QVariant(60));
        QCOMPARE(m.getVarMaxTemperatureMaxLimit(), QVariant(95));
        QCOMPARE(m.getIMaxTemperatureStepSize(), 1);
        QVERIFY(m.getBCurrentMaxTemperatureVisible());
        QVERIFY(m.getBMetricsIOClockVisible());
        QCOMPARE(m.getIMetricsIOClockMinValue(), 800);
        QCOMPARE(m.getIMetricsIOClockMaxValue(), 2400);
        QCOMPARE(m.getITuningIOClockMinValueMin(), 800);
        QCOMPARE(m.getITuningIOClockMaxValueMax(), 2400);
        QCOMPARE(m.getIIOClockStepSize(), 100);
        // The default part has no rounding hint. The counterpart with the hint is checked on the
        // four-CCD profile in the next test.
        QVERIFY(!m.getStrTooltipIOClockMin().contains(QStringLiteral("round UP")));
        // Until the first view change the panel is hidden and nothing can be tuned from it.
        QVERIFY(!m.getBIsAdditionalControlsSupported());
        QVERIFY(!a.handler->isHardwareSupported(2));
        QVERIFY(!m.getBTuningMaxTemperatureVisible());
        QVERIFY(!m.getBTuningIOClockMinVisible());
        QVERIFY(m.getBIsAdditionalControlMetricsExpanded());
        QVERIFY(m.getBIsAdditionalControlTuningExpanded());
        // This has to come before anything that stores a panel state, because that would create
        // the file.
        QVERIFY2(!QFile::exists(a.rig.preferences->filePath()), "reading the preferences writes nothing");
        QVERIFY(a.validate().isEmpty());

        a.view(1);
        QVERIFY(m.getBIsAdditionalControlsSupported());
        QVERIFY(a.handler->isHardwareSupported(1));
        QVERIFY(a.handler->isHardwareSupported(2));
        // 2 stands for the processor in these calls. The handler also answers to 1, but a 4 is
        // refused even when the panel is shown.
        QVERIFY(!a.handler->isHardwareSupported(4));
        QVERIFY(m.getBTuningMaxTemperatureVisible());
        QVERIFY(m.getBTuningIOClockMinVisible());
        QVERIFY(m.getBTuningIOClockMaxVisible());
    }

    // On this part LCM and SMT exclude each other: choosing LCM takes a pending SMT change out of
    // the list and shows why, and choosing LCM off again removes the hint.
    void fourCcdProcessorRoundsTheIoClockAndLocksSmtWithLcm()
    {
        Additional a("four-ccd.json");
        AdditionalModel& m = a.model();
        QCOMPARE(SystemUtils::getProcessorType(), 22);
        QVERIFY(m.getBLCMSMTException());
        QVERIFY(m.getStrTooltipIOClockMin().endsWith(QStringLiteral(
            ".\nOnly specific frequencies are permitted; processor firmware will automatically "
            "round UP to the nearest permitted frequency")));
        QVERIFY(m.getStrTooltipIOClockMax().contains(QStringLiteral("round UP")));

        a.view(1);
        m.setBTuningSMT(false);
        // The SMT change is listed by itself first, which proves that its absence further down
        // comes from LCM and not from a change that was never noticed.
        QCOMPARE(idsOf(a.validate()), QList<int>({ 7002 }));
        m.setVarTuningLCM(1);
        QVERIFY(m.getBShowSMTAdditionalHelpIcon());
        QCOMPARE(m.getStrSMTAdditionalHelpToolTip(), QStringLiteral("SMT is not available when LCM is ON"));
        // the SMT change made before is not listed
        QCOMPARE(idsOf(a.validate()), QList<int>({ 7004 }));
        m.setVarTuningLCM(0);
        QVERIFY(!m.getBShowSMTAdditionalHelpIcon());
        QVERIFY(m.getStrSMTAdditionalHelpToolTip().isEmpty());
    }

    // The counterpart on the default part: the same two choices stand side by side, and the list
    // holds both, SMT before LCM.
    void lcmDoesNotLockSmtElsewhere()
    {
        Additional a;
        a.view(1);
        a.model().setBTuningSMT(false);
        a.model().setVarTuningLCM(1);
        QVERIFY(!a.model().getBShowSMTAdditionalHelpIcon());
        const QList<CompData> rows = a.validate();
        QCOMPARE(idsOf(rows), QList<int>({ 7002, 7004 }));
        QCOMPARE(changeText(rows.at(0)), QStringLiteral("ON -> OFF"));
        QVERIFY(rows.at(0).bRestartReq);
        QCOMPARE(rows.at(0).varValues, QVariant(QVariantList({ false, 1 })));
        QCOMPARE(changeText(rows.at(1)), QStringLiteral("OFF -> ON"));
        QCOMPARE(rows.at(1).iGroupConfigID, 7001);
    }

    // Uses a bare model to check that the restart and apply marks follow from comparing the chosen
    // value with the one in force, and that they are up to date before the change of value is
    // announced.
    void tuningSettersMarkTheirChange()
    {
        AdditionalModel m(nullptr, false);
        m.setSmtSupport({ true, true });
        m.setBCurrentSMT(true);
        m.setBTuningSMT(true);
        SignalOrder smt(&m,
            { { &AdditionalModel::bRestartSMTChanged, "restart" },
                { &AdditionalModel::bTuningSMTChanged, "tuning" } });
        m.setBTuningSMT(false);
        // The mark is signalled ahead of the value, so whoever reacts to the value's signal
        // already finds the right restart mark.
        QCOMPARE(smt.take(), QStringList({ "restart", "tuning" }));
        QVERIFY(m.getBRestartSMT());
        m.setBTuningSMT(false);
        QVERIFY(smt.take().isEmpty());
        // Choosing the value in force again clears the mark: it tells whether the two differ, not
        // whether the user touched the switch.
        m.setBTuningSMT(true);
        QVERIFY(!m.getBRestartSMT());

        // The value in force is set as a bool while the choices below come as 1, true and 0. The
        // model has to compare their meaning, so that false and 0 count as no change.
        m.setVarCurrentLCM(false);
        SignalOrder lcm(&m,
            { { &AdditionalModel::bApplyLCMChanged, "apply" },
                { &AdditionalModel::bRestartLCMChanged, "restart" },
                { &AdditionalModel::varTuningLCMChanged, "tuning" } });
        m.setVarTuningLCM(1);
        QCOMPARE(lcm.take(), QStringList({ "apply", "restart", "tuning" }));
        QVERIFY(m.getBApplyLCM());
        QVERIFY(m.getBRestartLCM());
        m.setVarTuningLCM(true);
        QVERIFY2(lcm.take().isEmpty(), "true and 1 are the same choice");
        m.setVarTuningLCM(0);
        QVERIFY(!m.getBApplyLCM());

        // A control the hardware cannot tune stays hidden on the tuning page.
        QVERIFY(!m.getBTuningLCMVisible());
        // setLcmSupport() was not called on this model, so LCM is not tunable here and the request
        // to show it has no effect.
        m.setBTuningLCMVisible(true);
        QVERIFY(!m.getBTuningLCMVisible());
    }

    // Each value limits the other one's range, so the minimum cannot be moved above the maximum.
    // Choosing 1200 as the minimum raises the lowest allowed maximum from 800 to 1200, and
    // choosing 2000 as the maximum lowers the highest allowed minimum from 2400 to 2000.
    void ioClockValuesBoundEachOther()
    {
        Additional a;
        AdditionalModel& m = a.model();
        QCOMPARE(m.getITuningIOClockMaxValueMin(), 800);
        QCOMPARE(m.getITuningIOClockMinValueMax(), 2400);
        m.setITuningIOClockMinValue(1200);
        QCOMPARE(m.getITuningIOClockMaxValueMin(), 1200);
        m.setITuningIOClockMaxValue(2000);
        QCOMPARE(m.getITuningIOClockMinValueMax(), 2000);
        // The basic view takes both back to the values in force, bounds included.
        a.view(0);
        QCOMPARE(m.getITuningIOClockMinValue(), 800);
        QCOMPARE(m.getITuningIOClockMaxValue(), 2400);
        QCOMPARE(m.getITuningIOClockMaxValueMin(), 800);
        QCOMPARE(m.getITuningIOClockMinValueMax(), 2400);
        QVERIFY(!m.getBTuningIOClockMinVisible());
    }

    // Walks one model through both reasons for locking LCM, singly and overlapping. A lock
    // switches the choice to off and shows its reason; releasing it removes the reason but does
    // not bring the earlier choice back.
    void parkedCoresAndTheCurveOptimizerLockLcm()
    {
        auto m = lcmModel();
        QSignalSpy tip(m.get(), &AdditionalModel::strLCMAdditionalHelpToolTipChanged);

        m->handleCoresParked(true);
        QCOMPARE(m->getVarTuningLCM().toInt(), 0);
        QVERIFY(m->getBShowLCMAdditionalHelpIcon());
        QCOMPARE(m->getStrLCMAdditionalHelpToolTip(), kParked);
        m->handleCoresParked(false);
        QVERIFY(!m->getBShowLCMAdditionalHelpIcon());
        QVERIFY(m->getStrLCMAdditionalHelpToolTip().isEmpty());
        // LCM stays off
        QCOMPARE(m->getVarTuningLCM().toInt(), 0);

        // LCM is chosen again first, since the previous lock left it off and the curve optimizer
        // would otherwise have nothing to switch off.
        m->setVarTuningLCM(1);
        m->handleCurveOptimizerModeChange(true);
        QCOMPARE(m->getVarTuningLCM().toInt(), 0);
        QCOMPARE(m->getStrLCMAdditionalHelpToolTip(), kCurveOptimizerSelected);
        // The tooltip signals are counted from here, because the next call repeats a mode already
        // set. It must neither signal nor run the lock again, so the 1 put in by hand stays.
        const qsizetype tips = tip.size();
        m->setVarTuningLCM(1);
        m->handleCurveOptimizerModeChange(true);
        QCOMPARE(tip.size(), tips);
        // the same mode again changes nothing
        QCOMPARE(m->getVarTuningLCM().toInt(), 1);

        // Nothing parked while the curve optimizer runs: LCM keeps its lock, in other words.
        m->handleCoresParked(false);
        QCOMPARE(m->getStrLCMAdditionalHelpToolTip(), kCurveOptimizerEnabled);
        QVERIFY(m->getBShowLCMAdditionalHelpIcon());

        // Cores parked now count as parked too.
        m->setBMetricsCoreParked(true);
        // Ending the curve optimizer mode makes the model look for another reason to lock. The
        // cores parked in force supply one, so the text changes and the lock stays.
        m->handleCurveOptimizerModeChange(false);
        QCOMPARE(m->getStrLCMAdditionalHelpToolTip(), kParked);
        // By now the curve optimizer is off. With the value in force cleared and the release
        // reported as well, no reason for the lock is left.
        m->setBMetricsCoreParked(false);
        m->handleCoresParked(false);
        QVERIFY(!m->getBShowLCMAdditionalHelpIcon());
    }

    // With both causes present the parked cores come first: the third case expects the same
    // message as the first.
    void basicViewRefusesAnLcmChangeAlone_data()
    {
        QTest::addColumn<bool>("coresParked");
        QTest::addColumn<bool>("curveOptimizerOn");
        QTest::addColumn<QString>("message");
        QTest::newRow("cores parked now")
            << true << false << "LCM cannot be enabled when Cores are currently disabled";
        QTest::newRow("curve optimizer on now")
            << false << true << "LCM cannot be enabled when Curve Optimizer mode is currently ON";
        QTest::newRow("both") << true << true << "LCM cannot be enabled when Cores are currently disabled";
    }
    // In the basic view the refusal stands alone. SMT is changed too, yet the list holds just the
    // LCM row, marked as an exception and carrying the message.
    void basicViewRefusesAnLcmChangeAlone()
    {
        QFETCH(bool, coresParked);
        QFETCH(bool, curveOptimizerOn);
        QFETCH(QString, message);
        Additional a;
        a.view(0);
        a.model().setBMetricsCoreParked(coresParked);
        a.model().setBMetricsCpuCurveOptimizerMode(curveOptimizerOn);
        a.model().setBTuningSMT(false);
        a.model().setVarTuningLCM(1);
        const QList<CompData> rows = a.validate();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).iConfigID, 7004);
        QVERIFY(rows.at(0).bException);
        QCOMPARE(rows.at(0).strExceptionString, message);

        // The advanced view lets the user undo the cause, so the change is listed.
        a.view(1);
        // Going to the advanced view keeps the chosen SMT and LCM values, and both changes are now
        // listed although the cause is still in force.
        QCOMPARE(idsOf(a.validate()), QList<int>({ 7002, 7004 }));
    }

    // The two clocks are two rows for the user but a single call for the hardware, carrying both
    // values. Other than the temperature limit, the pair is written at the apply even though its
    // rows ask for a restart.
    void ioClockPairIsWrittenOnceAndInForceAfterARestart()
    {
        Additional a;
        a.view(1);
        a.model().setITuningIOClockMinValue(1000);
        a.model().setITuningIOClockMaxValue(2000);
        const QList<CompData> rows = a.validate();
        QCOMPARE(idsOf(rows), QList<int>({ 7007, 7008 }));
        QCOMPARE(changeText(rows.at(0)), QStringLiteral("800 MHz -> 1000 MHz"));
        QCOMPARE(changeText(rows.at(1)), QStringLiteral("2400 MHz -> 2000 MHz"));
        QVERIFY(rows.at(0).bRestartReq && rows.at(1).bRestartReq);

        QVERIFY(a.apply().isEmpty());
        QCOMPARE(a.rig.calls("SetIOClock"), QStringList({ "1000,2000" }));

        a.rig.restart();
        // The new handler knows nothing of the earlier choice, so 1000 and 2000 can only come from
        // what the simulated hardware now reports.
        a.rebuild();
        QCOMPARE(a.model().getIMetricsIOClockMinValue(), 1000);
        QCOMPARE(a.model().getIMetricsIOClockMaxValue(), 2000);
        QCOMPARE(a.model().getITuningIOClockMinValue(), 1000);
        QCOMPARE(a.model().getITuningIOClockMaxValue(), 2000);
        // the range the hardware takes stays
        QCOMPARE(a.model().getITuningIOClockMaxValueMax(), 2400);
    }

    void aFailedPairWriteLeavesBothRows()
    {
        Additional a;
        a.view(1);
        a.model().setITuningIOClockMinValue(1000);
        a.model().setITuningIOClockMaxValue(2000);
        // Makes the one call behind both rows fail. As the pair shares its write, both rows must
        // stay in the selection, and the call is not repeated for the second row.
        a.rig.hw.record().setOperationStatus("SetIOClock", 5);
        const QList<CompDataGroup> left = a.apply();
        QCOMPARE(left.size(), 1);
        QCOMPARE(idsOf(left.at(0).listCompData), QList<int>({ 7007, 7008 }));
        QCOMPARE(a.rig.calls("SetIOClock").size(), 1);
    }

    // No value is chosen by hand here. Entering the basic view sets the choice to the board's 95,
    // and that differs from the 90 in force, which is enough to produce a row.
    void basicViewWritesTheBoardsTemperatureLimitAtOnce()
    {
        Additional a("default.json", limitAt90);
        QCOMPARE(a.model().getVarCurrentMaxTemperature(), QVariant(90));
        a.view(0);
        QCOMPARE(a.model().getVarTuningMaxTemperature(), QVariant(95));
        const QList<CompData> rows = a.validate();
        QCOMPARE(idsOf(rows), QList<int>({ 7005 }));
        QCOMPARE(changeText(rows.at(0)), QStringLiteral("90 °C -> 95 °C"));
        QVERIFY(rows.at(0).bApplyReq);
        QVERIFY(!rows.at(0).bRestartReq);
        QCOMPARE(rows.at(0).strCompConfigName, QStringLiteral("Max Temperature"));

        // Without a restart in the apply the limit is written immediately, so nothing may be left
        // marked as waiting for one.
        QVERIFY(a.apply(false).isEmpty());
        QCOMPARE(a.rig.calls("SetcHTCLimit"), QStringList({ "95,0" }));
        QVERIFY(!a.handler->confirmedState().waitsForRestart(7005));
        // The live data have to be read before the handler refreshes, or the model would be filled
        // with the limit from before the write.
        a.rig.tick();
        a.handler->refreshValues();
        QCOMPARE(a.model().getVarCurrentMaxTemperature(), QVariant(95));
    }

    // Covers both views with each combination of Manual in force and Manual chosen. A side in
    // Manual reads "NA" in place of its limit. If both sides are in Manual there is no difference,
    // hence no row.
    void maxTemperatureFollowsTheOperatingMode_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("manualNow");
        QTest::addColumn<bool>("manualChosen");
        QTest::addColumn<QString>("change"); // empty: no row
        QTest::newRow("basic") << 0 << false << false << "90 °C -> 92 °C";
        QTest::newRow("basic, Manual chosen") << 0 << false << true << "90 °C -> NA";
        QTest::newRow("basic, Manual now") << 0 << true << false << "NA -> 92 °C";
        QTest::newRow("basic, Manual now and chosen") << 0 << true << true << "";
        QTest::newRow("advanced") << 1 << false << false << "90 °C -> 92 °C";
        QTest::newRow("advanced, Manual now") << 1 << true << false << "NA -> 92 °C";
        QTest::newRow("advanced, Manual chosen") << 1 << false << true << "90 °C -> NA";
        QTest::newRow("advanced, Manual now and chosen") << 1 << true << true << "";
    }
    void maxTemperatureFollowsTheOperatingMode()
    {
        QFETCH(int, view);
        QFETCH(bool, manualNow);
        QFETCH(bool, manualChosen);
        QFETCH(QString, change);
        Additional a("default.json", [manualNow](const SDKAccessor& sdk) {
            if (manualNow)
                sdk.setValueByID(5003, 5000, WriteTargetImmediate); // an all-core clock: manual overclocking
            limitAt90(sdk);
        });
        QCOMPARE(a.model().getBCurrentMaxTemperatureVisible(), !manualNow);
        a.view(view);
        // 3008 is Manual; 3006 stands for a mode that leaves the limit to the user.
        a.model().handleOCModeChange(manualChosen ? 3008 : 3006);
        QCOMPARE(a.model().getBTuningMaxTemperatureVisible(), view == 1 && !manualChosen);
        // The value is set even where the control is hidden. In the basic view it still gives "90
        // °C -> 92 °C", while a chosen Manual hides it behind "NA".
        a.model().setVarTuningMaxTemperature(92);

        const QList<CompData> rows = a.validate();
        if (change.isEmpty()) {
            QVERIFY(rows.isEmpty());
            return;
        }
        QCOMPARE(rows.size(), 1);
        QCOMPARE(changeText(rows.at(0)), change);
        QVERIFY(!rows.at(0).bRestartReq);

        // "NA" chosen: the board takes the limit over and nothing is written.
        QVERIFY(a.apply(false).isEmpty());
        // The expected write follows from the row's text: a row that ends in "NA" is applied
        // without a call, and any other sends the chosen 92.
        QCOMPARE(a.rig.calls("SetcHTCLimit"),
            change.endsWith(QStringLiteral("NA")) ? QStringList() : QStringList({ "92,0" }));
    }

    // The 80 is set while Manual hides the control, and 90 is expected after leaving it: the
    // choice goes back to the limit in force, neither keeping the 80 nor taking the board's 95.
    void leavingManualInTheAdvancedViewShowsTheLimitInForce()
    {
        Additional a("default.json", limitAt90);
        a.view(1);
        a.model().handleOCModeChange(3008);
        QVERIFY(!a.model().getBTuningMaxTemperatureVisible());
        a.model().setVarTuningMaxTemperature(80);
        a.model().handleOCModeChange(3007);
        QVERIFY(a.model().getBTuningMaxTemperatureVisible());
        QCOMPARE(a.model().getVarTuningMaxTemperature(), QVariant(90));
    }

    // Follows one pending limit from the apply through its exported record to the import after a
    // restart. Of the two changes in the same apply, SMT is written immediately and the
    // temperature limit waits.
    void maxTemperatureApplyAwaitingARestartGoesToTheToDoFile()
    {
        Additional a;
        a.view(1);
        a.model().setVarTuningMaxTemperature(85);
        a.model().setBTuningSMT(false);
        QVERIFY(a.apply(true).isEmpty());
        QVERIFY(a.handler->confirmedState().waitsForRestart(7005));
        QVERIFY(a.rig.calls("SetcHTCLimit").isEmpty());
        QCOMPARE(a.rig.calls("SetSMTEnableDisable"), QStringList({ "0" }));

        ImportHardwareEntry todo;
        // The second argument selects what is exported: false gives the value waiting for the
        // restart, 85 here, and true gives the one in force, 95.
        QCOMPARE(a.handler->exportStateRecords(todo, false), 0);
        QCOMPARE(todo.iConfigID, 7000);
        QCOMPARE(todo.listGroups.at(0).strTitle, CpuRig::cpuTitle());
        QCOMPARE(idsOf(todo), QList<int>({ 7005 }));
        QCOMPARE(todo.listGroups.at(0).listRecords.at(0).value, QVariant(85));

        // Before a suspend the value in force is kept, whatever is pending.
        ImportHardwareEntry resume;
        QCOMPARE(a.handler->exportStateRecords(resume, true), 0);
        QCOMPARE(resume.listGroups.at(0).listRecords.at(0).value, QVariant(95));

        a.rig.restart();
        a.rebuild();
        // The copy differs in its title alone, so the refusal can only come from the processor's
        // name. Nothing may be written for records of another processor.
        ImportHardwareEntry foreign = todo;
        foreign.listGroups[0].strTitle = QStringLiteral("CPU - another processor");
        QCOMPARE(a.handler->importStateRecords(foreign), -1);
        QVERIFY(a.rig.calls("SetcHTCLimit").isEmpty());
        QCOMPARE(a.handler->importStateRecords(todo), 0);
        QCOMPARE(a.rig.calls("SetcHTCLimit"), QStringList({ "85,0" }));
        QCOMPARE(a.model().getVarTuningMaxTemperature(), QVariant(85));
    }

    // An apply that waits for a restart, through the to-do list and the next start. A row the apply tree
    // shows as going to "NA" leaves the limit to the board: it is written neither at the apply nor after the
    // restart, whatever limit was in force or chosen before. A value of its own is written after it.
    void maxTemperatureAcrossARestart_data()
    {
        // Each case names the row's text, the records expected in the to-do file and the arguments
        // the next start must send. The two "leave Manual" and "own value" cases expect 70 in all
        // three; those going to "NA" expect neither record nor write.
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("manualNow");
        QTest::addColumn<bool>("manualChosen");
        QTest::addColumn<bool>("lowered"); // the limit in force is 90 instead of the board's 95
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("todo");
        QTest::addColumn<QStringList>("written"); // by the next start
        const QStringList none;
        QTest::newRow("Manual chosen") << 1 << false << true << false << "95 °C -> NA" << none << none;
        QTest::newRow("Manual chosen, the limit lowered before")
            << 1 << false << true << true << "90 °C -> NA" << none << none;
        QTest::newRow("basic view, Manual chosen")
            << 0 << false << true << true << "90 °C -> NA" << none << none;
        QTest::newRow("a value of its own") << 1 << false << false << true << "90 °C -> 70 °C"
                                            << QStringList { "7005=70" } << QStringList { "70,0" };
        QTest::newRow("leaving Manual") << 1 << true << false << false << "NA -> 70 °C"
                                        << QStringList { "7005=70" } << QStringList { "70,0" };
    }
    void maxTemperatureAcrossARestart()
    {
        QFETCH(int, view);
        QFETCH(bool, manualNow);
        QFETCH(bool, manualChosen);
        QFETCH(bool, lowered);
        QFETCH(QString, change);
        QFETCH(QStringList, todo);
        QFETCH(QStringList, written);
        Additional a("one-ccd.json", [manualNow, lowered](const SDKAccessor& sdk) {
            if (manualNow)
                sdk.setValueByID(5003, 5000, WriteTargetImmediate); // an all-core clock: manual overclocking
            if (lowered)
                limitAt90(sdk);
        });
        a.view(view);
        a.model().handleOCModeChange(manualChosen ? 3008 : 3006);
        // a limit of its own, as a profile that holds one sets it
        a.model().setVarTuningMaxTemperature(70);
        const QList<CompData> rows = a.validate();
        // Exactly one row is expected in all cases, so both lists below can be traced back to this
        // single change.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(changeText(rows.at(0)), change);

        QVERIFY(a.apply(true).isEmpty());
        QVERIFY(a.rig.calls("SetcHTCLimit").isEmpty());
        SystemStateIOHandler states(a.rig.context());
        QVERIFY(states.writeTodo({ a.handler.get() }, false, 0, 0, false));
        QCOMPARE(todoRecords(states), todo);

        a.rig.restart();
        a.rebuild();
        // 21 is the result expected when the to-do list holds nothing for this handler, and 0 when
        // its record was taken over.
        QCOMPARE(states.readTodoData({ a.handler.get() }), todo.isEmpty() ? 21 : 0);
        // No write of the limit was found after the apply, so any call seen here was made by the
        // new start.
        QCOMPARE(a.rig.calls("SetcHTCLimit"), written);
    }

    // The limit in force equals the board's own 95 and nothing is pending, so there is no record
    // to make and the export answers -1.
    void nothingToCarryOverAtTheBoardsLimit()
    {
        Additional a;
        ImportHardwareEntry none;
        QCOMPARE(a.handler->exportStateRecords(none, false), -1);
    }

    // A profile holds the controls the view offers. In the basic view those are SMT and LCM; the
    // advanced view adds the temperature limit and the two clocks. The view itself goes last, as a
    // record with bViewState.
    void profileRecordsFollowTheView()
    {
        ImportHardwareEntry basic;
        {
            Additional a;
            a.view(0);
            a.model().setBTuningSMT(false);
            a.model().setVarTuningLCM(1);
            QCOMPARE(a.handler->exportTuningRecords(basic), 0);
            QCOMPARE(idsOf(basic), QList<int>({ 7002, 7004, 1020 }));
            QVERIFY(basic.isSupported());
            QCOMPARE(basic.listGroups.at(0).strTitle, CpuRig::cpuTitle());
            QVERIFY(basic.listGroups.at(0).listRecords.last().bViewState);

            a.view(1);
            ImportHardwareEntry advanced;
            QCOMPARE(a.handler->exportTuningRecords(advanced), 0);
            QCOMPARE(idsOf(advanced), QList<int>({ 7002, 7004, 7005, 7007, 7008, 1020 }));
        }

        // Importing the basic profile in the advanced view sets SMT and LCM and leaves the rest.
        Additional other;
        other.view(1);
        // A choice the basic profile has no record for. It must still be 80 after the import,
        // which shows that missing records leave a control alone.
        other.model().setVarTuningMaxTemperature(80);
        // The check fills in the entry it is given, marking each record as supported and assigning
        // its group. That is why the loop below looks at `basic` itself.
        QCOMPARE(other.handler->checkImportRecords(basic), 0);
        for (const TuningRecord& record : basic.listGroups.at(0).listRecords) {
            QVERIFY(record.bSupported);
            QCOMPARE(record.iGroupConfigID, 7001);
        }
        QCOMPARE(other.handler->importTuningRecords(basic), 0);
        QVERIFY(!other.model().getBTuningSMT());
        QCOMPARE(other.model().getVarTuningLCM().toInt(), 1);
        QCOMPARE(other.model().getVarTuningMaxTemperature(), QVariant(80));
        QCOMPARE(other.model().getITuningIOClockMaxValue(), 2400);

        ImportHardwareEntry notOurs = basic;
        // With another handler's ID, both the import and the check refuse the entry as a whole.
        notOurs.iConfigID = 5000;
        QCOMPARE(other.handler->importTuningRecords(notOurs), -1);
        QCOMPARE(other.handler->checkImportRecords(notOurs), -1);
    }

    // Values beyond the range are moved to its nearest end and not refused: 200 becomes 95, 100
    // MHz becomes 800 and 9000 becomes 2400.
    void importedValuesStayInsideTheHardwaresRange()
    {
        Additional a;
        a.view(1);
        ImportHardwareEntry entry;
        entry.iConfigID = 7000;
        TuningRecordGroup group;
        group.strTitle = CpuRig::cpuTitle();
        // Naming std::pair once gives the list its element type; the remaining pairs take it over.
        for (const auto& [id, value] : { std::pair { 7005, 200 }, { 7007, 100 }, { 7006, 9000 } }) {
            TuningRecord record;
            record.iConfigID = id;
            record.value = value;
            record.iValueKind = 1;
            group.listRecords << record;
        }
        entry.listGroups << group;
        QCOMPARE(a.handler->importTuningRecords(entry), 0);
        QCOMPARE(a.model().getVarTuningMaxTemperature(), QVariant(95));
        QCOMPARE(a.model().getITuningIOClockMinValue(), 800);
        // the old pair's ID sets the maximum
        QCOMPARE(a.model().getITuningIOClockMaxValue(), 2400);
    }

    // LCM is a switch of two positions, and the library takes any number but 0 as on: a value from a file
    // that is neither off nor on is refused by the check with the reason, and even offered to the import
    // it reaches neither the switch nor the hardware.
    void lcmFromAFileIsOffOrOn_data()
    {
        // `refusal` is the exact note the check must leave and is empty for a valid value.
        // `written` holds the expected calls to the hardware.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("written");
        const QStringList none;
        QTest::newRow("7") << QVariant(7) << "The value 7 is not one of the choices this processor offers."
                           << none;
        QTest::newRow("-1") << QVariant(-1) << "The value -1 is not one of the choices this processor offers."
                            << none;
        QTest::newRow("2") << QVariant(2) << "The value 2 is not one of the choices this processor offers."
                           << none;
        // A fraction needs its own refusal, since cutting 0.5 down to a whole number would quietly
        // turn it into "off".
        QTest::newRow("a fraction") << QVariant(0.5) << "The value 0.5 is not a whole number." << none;
        QTest::newRow("text") << QVariant(QStringLiteral("on")) << "The value \"on\" is not a number."
                              << none;
        QTest::newRow("a list") << QVariant(QVariantList { 1 }) << "A list is not a number." << none;
        QTest::newRow("on") << QVariant(1) << QString() << QStringList { "1" };
        QTest::newRow("on as a switch") << QVariant(true) << QString() << QStringList { "1" };
        // Valid, but LCM is off already, so the import makes no change and no call follows.
        QTest::newRow("off") << QVariant(0) << QString() << none;
    }
    void lcmFromAFileIsOffOrOn()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        QFETCH(QStringList, written);
        // A part that switches LCM in its firmware, so that every write shows in the call record.
        Additional a("four-ccd.json");
        a.view(1);
        QVERIFY(a.model().lcmSupport().tunable);
        QCOMPARE(a.model().getVarCurrentLCM().toInt(), 0);
        ImportHardwareEntry entry;
        entry.iConfigID = 7000;
        TuningRecord lcm;
        lcm.iConfigID = 7004;
        lcm.value = value;
        lcm.iValueKind = 1;
        entry.listGroups << TuningRecordGroup { CpuRig::cpuTitle(), 2, { lcm } };

        // The check works on a copy. The import below thus gets the record without the check's
        // verdict and has to turn a bad value away by itself.
        ImportHardwareEntry checked = entry;
        QCOMPARE(a.handler->checkImportRecords(checked), 0);
        QCOMPARE(checked.listGroups.at(0).listRecords.at(0).bSupported, refusal.isEmpty());
        QCOMPARE(checked.listGroups.at(0).listRecords.at(0).strImportNote, refusal);

        // The import reports success even when it passes over the value; the refusal shows in the
        // switch staying at 0.
        QCOMPARE(a.handler->importTuningRecords(entry), 0);
        QCOMPARE(a.model().getVarTuningLCM().toInt(), written.isEmpty() ? 0 : 1);
        const QList<CompDataGroup> left = a.apply(false);
        // When the value was not taken there is no row to apply, and the group may come back
        // empty. Both forms count as nothing left.
        QVERIFY(left.isEmpty() || left.at(0).listCompData.isEmpty());
        QCOMPARE(a.rig.calls("SetLCMEnableDisable"), written);
    }

    // Checks what a reset would need, 2 for a restart, 1 for an immediate effect and 0 for nothing
    // to reset, and then the reset's own writes. Despite its name, readStockValues() writes the
    // stock values to the hardware.
    void stockWritesAndWhatAResetWouldDo()
    {
        {
            // SMT off and the temperature limit lowered: a reset needs a restart.
            Additional a(
                "default.json",
                [](const SDKAccessor& sdk) {
                    sdk.setCoreConfigByID(7002, { 0, 0 });
                },
                true);
            // The handler is already built at this point, so refreshValues() is needed to bring
            // the lowered limit into the model.
            limitAt90(*a.rig.accessor);
            a.handler->refreshValues();
            QVERIFY(!a.model().getBCurrentSMT());
            QCOMPARE(a.model().getVarCurrentMaxTemperature(), QVariant(90));
            QCOMPARE(a.handler->getPersistenceState(2), 2);
            QCOMPARE(a.handler->getPersistenceState(4), 0);

            // Removes the calls made while preparing the PC, so that the 90 written by limitAt90()
            // is not mistaken for part of the reset.
            a.rig.hw.record().clear();
            CompDataGroup failures;
            QCOMPARE(a.handler->readStockValues(2, failures), 0);
            QVERIFY(failures.listCompData.isEmpty());
            QCOMPARE(a.rig.calls("SetSMTEnableDisable"), QStringList({ "1" }));
            QCOMPARE(a.rig.calls("SetcHTCLimit"), QStringList({ "95,0" }));
            QCOMPARE(a.handler->readStockValues(4, failures), -1);
        }
        {
            // Only the temperature differs: a reset takes effect at once.
            Additional b("default.json", limitAt90);
            QCOMPARE(b.handler->getPersistenceState(1), 1);
            // A failed write is handed back as the one that failed.
            b.rig.hw.record().setOperationStatus("SetcHTCLimit", 5);
            CompDataGroup left;
            QCOMPARE(b.handler->readStockValues(2, left), -1);
            QCOMPARE(idsOf(left.listCompData), QList<int>({ 7005 }));
        }
        Additional c;
        QCOMPARE(c.handler->getPersistenceState(2), 0);
    }

    // The reset moves the choices to stock and sends nothing to the hardware. As the limit in
    // force is still 90, the stock value of 95 then appears as a change waiting to be applied.
    void resetToStockSetsTheTuningValuesOnly()
    {
        Additional a("default.json", limitAt90);
        a.view(1);
        a.model().setBTuningSMT(false);
        a.model().setVarTuningLCM(1);
        a.model().setITuningIOClockMinValue(1200);
        a.rig.hw.record().clear();
        // -1 is the expected answer here, although the choices checked below have all gone back to
        // stock.
        QCOMPARE(a.handler->resetTuningToStock(2), -1);
        QVERIFY(a.model().getBTuningSMT());
        QCOMPARE(a.model().getVarTuningLCM().toInt(), 0);
        QCOMPARE(a.model().getVarTuningMaxTemperature(), QVariant(95));
        QCOMPARE(a.model().getITuningIOClockMinValue(), 800);
        QVERIFY(a.rig.hw.record().calls().empty());
        QCOMPARE(idsOf(a.validate()), QList<int>({ 7005 }));

        // Discarding takes the choices back to the values in force, not to stock, so the
        // temperature row disappears as well.
        a.handler->discardTuning(2);
        QVERIFY(a.validate().isEmpty());
    }

    void lcmBackToStock_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("written");
        QTest::newRow("firmware LCM") << "four-ccd.json" << true;
        // The second profile is the default one with a single component detail given a failing
        // status, which leaves the processor without a tunable LCM.
        QTest::newRow("no LCM") << QString::fromStdString(SimulatedHardware::profileWith("default.json",
            { { "processor", { { "componentDetails", { { "55", { { "status", 5 } } } } } } } }))
                                << false;
    }
    void lcmBackToStock()
    {
        QFETCH(QString, profile);
        QFETCH(bool, written);
        Additional a(profile.toStdString());
        QCOMPARE(a.model().lcmSupport().tunable, written);
        // The result tells whether the stock value could be set. Without LCM support it is false
        // and no call is made.
        QCOMPARE(a.model().setLCMToDefaultState(), written);
        QCOMPARE(a.rig.calls("SetLCMEnableDisable"), written ? QStringList({ "0" }) : QStringList());
    }

    // The fake boot option answers 2 for 16 cores with SMT on and 0 for anything else. Seeing 2 in
    // the model therefore proves that the handler passed on the right core count and SMT state.
    void lcmThroughTheBootOptions()
    {
        // The firmware shows LCM but cannot set it: a part with more than 8 cores uses the boot options.
        CpuRig rig(SimulatedHardware::profileWith("default.json",
            { { "processor", { { "componentDetails", { { "55", { { "isTunable", false } } } } } } } }));
        auto c = rig.additional();
        c.bootOptionLcm = [](int cores, bool smtOn) { return cores == 16 && smtOn ? 2 : 0; };
        AdditionalModelHandler handler(c);
        handler.qmlregister(nullptr);
        QVERIFY(handler.model()->getBTuningLCMVisible());
        QCOMPARE(handler.model()->getVarCurrentLCM(), QVariant(2));
        QCOMPARE(handler.model()->getVarTuningLCM(), QVariant(2));
    }

    // The Dashboard's panel state (page 1, section 1001) is stored as soon as it changes; the
    // Workspace's (page 2, section 1002) waits for saveAppliedState(). The last argument of
    // setControlExpandedState() directs the change to the profile's panel.
    void panelStatesAreKept()
    {
        Additional a;
        a.view(1);
        a.handler->setControlExpandedState(1, 2, false, false);
        QCOMPARE(a.stored("1001", 1020), QVariant(false));
        a.handler->setControlExpandedState(2, 2, false, false);
        QVERIFY2(a.stored("1002", 1020).isNull(), "the Workspace's state is saved after an apply");
        a.handler->saveAppliedState();
        QCOMPARE(a.stored("1002", 1020), QVariant(false));
        a.handler->setControlExpandedState(2, 2, false, true);
        QVERIFY(!a.model().getBIsAdditionalControlProfileExpanded());

        bool expanded = true;
        QCOMPARE(a.handler->getControlExpandedState(1, 2, expanded, false), 0);
        QVERIFY(!expanded);
        // For a component other than the processor there is no state to give, and the call answers
        // -1.
        QCOMPARE(a.handler->getControlExpandedState(2, 4, expanded, false), -1);
        a.handler->resetExpandedStates(2, 2, 1);
        QVERIFY2(!a.model().getBIsAdditionalControlProfileExpanded(), "taken from the Dashboard");
        // Page 0 with a final 0 opens the Dashboard's panel again and also stores that. The
        // Workspace's saved state is not touched, as the rebuilt handler shows further down.
        a.handler->resetExpandedStates(0, 2, 0);
        QVERIFY(a.model().getBIsAdditionalControlMetricsExpanded());
        QCOMPARE(a.stored("1001", 1020), QVariant(true));
        a.handler->resetExpandedStates(2, 2, 0);
        QVERIFY(a.model().getBIsAdditionalControlProfileExpanded());

        a.rebuild();
        QVERIFY(!a.model().getBIsAdditionalControlTuningExpanded());
        // This changes the model without saving, so restoreSavedState() has something to undo: it
        // brings back the collapsed state stored after the apply.
        a.model().setBIsAdditionalControlTuningExpanded(true);
        a.handler->restoreSavedState();
        QVERIFY(!a.model().getBIsAdditionalControlTuningExpanded());
    }

    // Takes away SMT, LCM, the temperature limit and the clocks together. The tuning side must
    // then vanish even in the advanced view, with no panel state and no profile records, while the
    // values in force keep their panel.
    void withoutAnyTunableControlTheTuningPanelIsGone()
    {
        Additional none(SimulatedHardware::profileWith("default.json",
            { { "processor",
                { { "smt", false },
                    { "componentDetails",
                        { { "55", { { "status", 5 } } }, { "82", { { "isTunable", false } } },
                            { "87", { { "isTunable", false } } },
                            { "67", { { "isTunable", false } } } } } } } }));
        none.view(1);
        QVERIFY(!none.model().getBIsAdditionalControlsSupported());
        QVERIFY(!none.handler->isHardwareSupported(2));
        bool expanded = false;
        QCOMPARE(none.handler->getControlExpandedState(2, 2, expanded, false), -1);
        // values in force are shown
        QCOMPARE(none.handler->getControlExpandedState(1, 2, expanded, false), 0);
        ImportHardwareEntry entry;
        QCOMPARE(none.handler->exportTuningRecords(entry), -1);
        // Puts a change straight into the model, past the hidden control, to show that validation
        // itself checks whether a control can be tuned.
        none.model().setITuningIOClockMaxValue(2000);
        QVERIFY2(none.validate().isEmpty(), "a control that cannot be tuned is never listed");
    }
};

// Provides a main() with a core application and no graphical one. The moc file has to be included
// here because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestAdditionalControls)
#include "test_additional_controls.moc"
