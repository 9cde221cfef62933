// The integrated-graphics handler on a simulated PC: what it reads, the records it makes of a change, the
// writes of an apply (Manual as one clock-and-voltage write, curve offsets with their firmware copy),
// the view switch, the restart deferral and the state and profile records.
#include "ImportedValues.h"
#include "ProcessorRig.h"

#include <QSignalSpy>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using tmtest::ProcessorRig;
using tmtest::SimulatedHardware;

namespace {

CompDataGroup validated(ApuGfxModelHandler& handler)
{
    CompDataGroup group;
    handler.validateTuningChanges(group);
    return group;
}

QList<int> idsOf(const CompDataGroup& group)
{
    QList<int> ids;
    for (const CompData& row : group.listCompData)
        ids << row.iConfigID;
    return ids;
}

// The graphics handler in the advanced view, where its controls are offered.
ApuGfxModel& advanced(ProcessorRig& rig)
{
    rig.gfx().handleHardwareViewChanged(2, 1);
    return rig.gfxModel();
}

// The graphics curve offset in force, written at once and seen by the handler.
void offsetInForce(ProcessorRig& rig, int offset)
{
    rig.gfx();
    rig.sdk.setValueByID(6008, offset, WriteTargetImmediate);
    rig.tick();
    rig.hw.record().clear();
}

// The voltage identifiers the simulated processor converts at 160 per volt.
QString gfxClockCall(int mhz, double volts)
{
    return QStringLiteral("cpu0(%1,%2)").arg(mhz).arg(std::lround(volts * 160));
}

} // namespace

class ApuGfxHandlerTest : public QObject {
    Q_OBJECT
private slots:
    void voltagePrecisionIsTheStepsDecimals_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("precision");
        QTest::newRow("0.005") << 0.005 << 3;
        QTest::newRow("whole volts") << 1.0 << 0;
        QTest::newRow("0.1") << 0.1 << 1;
        QTest::newRow("0.00625") << 0.00625 << 5;
        QTest::newRow("no step") << 0.0 << 0;
        QTest::newRow("finer than nine places stops at nine") << 1e-15 << 9;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0;
    }
    void voltagePrecisionIsTheStepsDecimals()
    {
        QFETCH(double, step);
        QFETCH(int, precision);
        QCOMPARE(ApuGfxModelHandler::voltagePrecision(step), precision);
    }

    void voltagesKeepThatManyDecimals_data()
    {
        QTest::addColumn<double>("volts");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        // Significant digits would turn these into 12 and 1.
        QTest::newRow("two decimals of a two-digit value") << 12.3456 << 2 << 12.35;
        QTest::newRow("three decimals") << 1.2346 << 3 << 1.235;
        QTest::newRow("none") << 1.3 << 0 << 1.0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 3 << 0.0;
    }
    void voltagesKeepThatManyDecimals()
    {
        QFETCH(double, volts);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QCOMPARE(ApuGfxModelHandler::roundToDecimals(volts, decimals), rounded);
    }

    void defaultMachineDescribesTheGraphics()
    {
        ProcessorRig rig;
        const ApuGfxModel& m = rig.gfxModel();
        QCOMPARE(rig.gfx().getHandlerStatus(), 0);
        QVERIFY(m.getBIsProcSupportsApuGfxTuning());
        QVERIFY(m.getBIsProcSupportsApuGfxMetrics());
        QVERIFY(rig.gfx().isHardwareSupported(2));
        QCOMPARE(m.switchList()->listStrSwitchCompName(), (QStringList { "Default", "Manual" }));
        QCOMPARE(m.getStrApuGfxModeMetrics(), QStringLiteral("Default"));
        QCOMPARE(m.getICurrentApuGfxClock(), 2200);
        QCOMPARE((QList<int> { m.getIMinimumValApuGfxClock(), m.getIMaximumValApuGfxClock(),
                     m.getIStepSizeApuGfxClock() }),
            (QList<int> { 400, 3200, 50 }));
        // The hardware offers 0.8 V, but Manual mode never runs below the floor: the box starts there.
        QCOMPARE(m.getDMinimumValApuGfxVoltage(), rig.gfx().voltageFloor());
        QCOMPARE(m.getDMaximumValApuGfxVoltage(), 1.4);
        QCOMPARE(m.getDStepSizeApuGfxVoltage(), 0.005);
        QCOMPARE(m.getITuningApuGfxVoltagePrecision(), 3);
        QCOMPARE(m.getDTuningApuGfxVoltage(), 1.05);
        QCOMPARE(m.getDTuningApuGfxVoltageBiosLimit(), 1.4);
        QCOMPARE(m.getITuningApuGfxClockBiosLimit(), 0);
        QCOMPARE(rig.gfx().voltageFloor(), 0.95);
        QCOMPARE((QList<int> { m.getIMinimumValApuGfxCurveOffset(), m.getIMaximumValApuGfxCurveOffset() }),
            (QList<int> { -30, 30 }));
        QCOMPARE(m.getStrMetricsGfxCurveOptimizer(), QStringLiteral("OFF"));
        // The voltage in force is not shown; the tuning panel waits for the advanced view.
        QVERIFY(!m.getBCurrentApuGfxVoltageVisible());
        QVERIFY(!m.getBIsApuGfxTuningControlVisible());
        // Manual enables the clock and voltage boxes.
        QVERIFY(!m.getBTuningApuGfxClockEnabled());
        rig.gfxModel().setBApuGfxModeTuning(true);
        QVERIFY(m.getBTuningApuGfxClockEnabled());
        QVERIFY(m.getBTuningApuGfxVoltageEnabled());
    }

    void firmwareClockLimitComesFromTheMachine()
    {
        ProcessorRig rig(SimulatedHardware::profileWith("default.json",
            nlohmann::json::parse(
                R"({"graphics": {"biosLimits": {"clockLimitMhz": 2600, "voltageLimitMv": 1250}}})")));
        QCOMPARE(rig.gfxModel().getITuningApuGfxClockBiosLimit(), 2600);
        QCOMPARE(rig.gfxModel().getDTuningApuGfxVoltageBiosLimit(), 1.25);
    }

    void machineWithoutGraphicsOffersNothing()
    {
        ProcessorRig rig(SimulatedHardware::profileWith(
            "default.json", nlohmann::json::parse(R"({"graphics": {"present": false}})")));
        QVERIFY(!rig.gfx().isHardwareSupported(2));
        QVERIFY(!rig.gfxModel().getBTuningApuGfxClockVisible());
        rig.gfxModel().setBTuningApuGfxClockVisible(true);
        QVERIFY(!rig.gfxModel().getBTuningApuGfxClockVisible());
        CompDataGroup group;
        QCOMPARE(rig.gfx().validateTuningChanges(group), -1);
        QCOMPARE(group.iHandlerConfigID, -1);
    }

    void curveOptimizerOnWithoutAnOffsetIsRefused_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("refused");
        QTest::newRow("optimizer off in force: the switch is refused") << 0 << 6007;
        QTest::newRow("optimizer on in force: the offset is refused") << -10 << 6008;
    }
    void curveOptimizerOnWithoutAnOffsetIsRefused()
    {
        QFETCH(int, offset);
        QFETCH(int, refused);
        ProcessorRig rig;
        offsetInForce(rig, offset);
        ApuGfxModel& m = advanced(rig);
        m.setBTuningApuGfxCurveOptimizer(true);
        m.setITuningApuGfxCurveOffset(0);
        const CompDataGroup group = validated(rig.gfx());
        QCOMPARE(idsOf(group), QList<int> { refused });
        const CompData& row = group.listCompData.first();
        QVERIFY(row.bException);
        QVERIFY(!row.bApplyReq);
        QCOMPARE(row.strExceptionString,
            QStringLiteral(
                "With Curve Optimizer turned ON, setting Curve Offset to '0' is not allowed, as it "
                "functions the same as if Curve Optimizer was turned OFF. Please set a non-zero value "
                "for Curve Offset."));
    }

    void offsetWritesFollowWriteCoToBios_data()
    {
        QTest::addColumn<bool>("writeCoToBios");
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("on: at once, then the same to firmware")
            << true << QStringList { "cpu0(65526)", "bios(65526)" };
        QTest::newRow("off: at once only") << false << QStringList { "cpu0(65526)" };
    }
    void offsetWritesFollowWriteCoToBios()
    {
        QFETCH(bool, writeCoToBios);
        QFETCH(QStringList, writes);
        ProcessorRig rig;
        rig.settings.writeCoToBios = writeCoToBios;
        ApuGfxModel& m = advanced(rig);
        m.setBTuningApuGfxCurveOptimizer(true);
        m.setITuningApuGfxCurveOffset(-10);
        const CompDataGroup group = validated(rig.gfx());
        QCOMPARE(idsOf(group), (QList<int> { 6007, 6008 }));
        // Without the firmware following, the switch says it may not survive a restart.
        QCOMPARE(group.listCompData.first().bShowAlertSymbol, !writeCoToBios);
        QCOMPARE(rig.apply(rig.gfx(), group), 0);
        QCOMPARE(rig.calls("SetGFXCurveOptimizer"), writes);
        QVERIFY(rig.selection.isEmpty());

        // Switching off writes 0 the same way.
        rig.tick();
        rig.hw.record().clear();
        m.setBTuningApuGfxCurveOptimizer(false);
        QCOMPARE(rig.apply(rig.gfx(), validated(rig.gfx())), 0);
        QCOMPARE(rig.calls("SetGFXCurveOptimizer").first(), QStringLiteral("cpu0(0)"));
        QCOMPARE(rig.calls("SetGFXCurveOptimizer").size(), writes.size());
    }

    void manualWritesClockAndVoltageTogetherNeverBelowTheFloor_data()
    {
        QTest::addColumn<int>("clock");
        QTest::addColumn<double>("volts");
        QTest::addColumn<QString>("write");
        QTest::newRow("clock unchanged, voltage below the floor") << 2200 << 0.85 << gfxClockCall(2200, 0.95);
        QTest::newRow("new clock and voltage") << 2600 << 1.1 << gfxClockCall(2600, 1.1);
    }
    void manualWritesClockAndVoltageTogetherNeverBelowTheFloor()
    {
        QFETCH(int, clock);
        QFETCH(double, volts);
        QFETCH(QString, write);
        ProcessorRig rig;
        ApuGfxModel& m = advanced(rig);
        m.setBApuGfxModeTuning(true);
        m.setITuningApuGfxClock(clock);
        m.setDTuningApuGfxVoltage(volts);
        const CompDataGroup group = validated(rig.gfx());
        // The voltage always goes with Manual, shown against "NA".
        QVERIFY(idsOf(group).contains(6002));
        QCOMPARE(idsOf(group).contains(6005), clock != 2200);
        const CompData& voltage = group.listCompData.last();
        QCOMPARE(voltage.iConfigID, 6006);
        QCOMPARE(voltage.valCurrent.toString(), QStringLiteral("NA"));
        QCOMPARE(rig.apply(rig.gfx(), group), 0);
        QCOMPARE(rig.calls("SetGfxClock"), QStringList { write });
        QVERIFY(rig.selection.isEmpty());

        // The written voltage is what the maximum-voltage reading gives from now on.
        rig.tick();
        QVERIFY(rig.gfxModel().getBApuGfxModeMetrics());
        double inForce = 0;
        QCOMPARE(rig.sdk.getValueByIDDouble(6006, inForce), 0);
        QCOMPARE(inForce, std::max(volts, 0.95));
    }

    void failedManualWriteKeepsItsRecords()
    {
        ProcessorRig rig;
        ApuGfxModel& m = advanced(rig);
        m.setBApuGfxModeTuning(true);
        rig.hw.record().setOperationStatus("SetGfxClock", 5);
        QCOMPARE(rig.apply(rig.gfx(), validated(rig.gfx())), 5);
        QCOMPARE(idsOf(rig.selection.first()), (QList<int> { 6002, 6006 }));
    }

    // Until the clock in force has been read it is 0. Manual chosen with the clock left as it is, and the
    // state file of a Manual mode in force, write the clock in force: never that 0.
    void theClockInForceIsWrittenOnlyOnceRead_data()
    {
        QTest::addColumn<bool>("clockRead");
        QTest::newRow("read") << true;
        QTest::newRow("its read fails") << false;
    }
    void theClockInForceIsWrittenOnlyOnceRead()
    {
        QFETCH(bool, clockRead);
        ProcessorRig rig;
        if (!clockRead)
            rig.hw.record().setOperationStatus("GetGfxClockCurrentValue", 5);
        ApuGfxModel& m = advanced(rig);
        m.setBApuGfxModeTuning(true);
        m.setDTuningApuGfxVoltage(1.1);
        const CompDataGroup group = validated(rig.gfx());
        QCOMPARE(idsOf(group), (QList<int> { 6002, 6006 }));
        QCOMPARE(rig.apply(rig.gfx(), group) == 0, clockRead);
        QCOMPARE(
            rig.calls("SetGfxClock"), clockRead ? QStringList { gfxClockCall(2200, 1.1) } : QStringList());
        if (!clockRead)
            QCOMPARE(idsOf(rig.selection.first()), (QList<int> { 6002, 6006 }));

        // The resume file puts back the Manual mode written, with the clock in force it went with.
        rig.tick();
        QCOMPARE(m.getBApuGfxModeMetrics(), clockRead);
        ImportHardwareEntry state;
        const int exported = rig.gfx().exportStateRecords(state, true);
        QList<int> ids;
        for (const TuningRecordGroup& records : state.listGroups)
            for (const TuningRecord& record : records.listRecords) {
                ids << record.iConfigID;
                if (record.iConfigID == 6005)
                    QCOMPARE(record.value.toInt(), 2200);
            }
        QCOMPARE(exported == 0, clockRead);
        QCOMPARE(ids, clockRead ? (QList<int> { 6005, 6006 }) : QList<int>());
    }

    void defaultModeSwitchesTheGraphicsOverclockOff()
    {
        ProcessorRig rig;
        rig.gfx();
        rig.sdk.setGfxClockCurrentValue(6005, GfxClockSetting { 2600, 1.1 });
        rig.tick();
        QVERIFY(rig.gfxModel().getBApuGfxModeMetrics());
        QCOMPARE(rig.gfx().getPersistenceState(2), 1);
        rig.hw.record().clear();
        advanced(rig);
        const CompDataGroup group = validated(rig.gfx());
        QCOMPARE(idsOf(group), QList<int> { 6002 });
        QCOMPARE(group.listCompData.first().valSelected.toString(), QStringLiteral("Default"));
        QCOMPARE(rig.apply(rig.gfx(), group), 0);
        QCOMPARE(rig.calls("DisableOverclocking"), QStringList { "cpu0(2)" });
    }

    void leavingTheAdvancedViewResetsTheChoices()
    {
        ProcessorRig rig;
        ApuGfxModel& m = advanced(rig);
        QVERIFY(m.getBIsApuGfxTuningControlVisible());
        m.setBApuGfxModeTuning(true);
        m.setITuningApuGfxClock(2600);
        m.setDTuningApuGfxVoltage(1.2);
        m.setBTuningApuGfxCurveOptimizer(true);
        m.setITuningApuGfxCurveOffset(-5);
        rig.gfx().handleHardwareViewChanged(2, 0);
        QVERIFY(!m.getBIsApuGfxTuningControlVisible());
        QVERIFY(!m.getBApuGfxModeTuning());
        QCOMPARE(m.getITuningApuGfxClock(), 2200);
        QCOMPARE(m.getDTuningApuGfxVoltage(), 1.05);
        QVERIFY(!m.getBTuningApuGfxCurveOptimizer());
        QCOMPARE(m.getITuningApuGfxCurveOffset(), 0);
        QVERIFY(!m.getBTuningApuGFXCurveOffsetEnabled());
        QVERIFY(rig.hw.callNames().filter(QStringLiteral("Set")).isEmpty());
    }

    // What an apply leaves for the restart waits for it until a later apply changes the graphics again; an
    // apply of something else, or one that takes no graphics row, leaves it waiting.
    void aRestartDeferralWaitsUntilAGraphicsChangeReplacesIt()
    {
        ProcessorRig rig;
        ApuGfxModel& m = advanced(rig);
        m.setBApuGfxModeTuning(true);
        m.setITuningApuGfxClock(2600);
        m.setDTuningApuGfxVoltage(1.1);
        QCOMPARE(rig.apply(rig.gfx(), validated(rig.gfx()), true), 0);
        QVERIFY(rig.calls("SetGfxClock").isEmpty());
        QVERIFY(rig.gfx().confirmedState().waitsForRestart(6002));
        const auto toDo = [&rig] {
            ImportHardwareEntry state;
            rig.gfx().exportStateRecords(state, false);
            QVariantList values;
            for (const TuningRecord& record : state.listGroups.value(0).listRecords)
                values << record.value;
            return values;
        };
        QCOMPARE(toDo(), (QVariantList { 2600, 1.1 }));

        m.setBApuGfxModeTuning(false);
        QVERIFY(validated(rig.gfx()).listCompData.isEmpty());
        rig.selection.clear();
        rig.gfx().apply(rig.selection, false, true);
        QCOMPARE(toDo(), (QVariantList { 2600, 1.1 }));

        // Manual at another clock, written at once, is what the restart finds.
        m.setBApuGfxModeTuning(true);
        m.setITuningApuGfxClock(2400);
        m.setDTuningApuGfxVoltage(1.15);
        QCOMPARE(rig.apply(rig.gfx(), validated(rig.gfx())), 0);
        QVERIFY(!rig.gfx().confirmedState().anyWaits());
        QCOMPARE(toDo(), (QVariantList { 2400, 1.15 }));
    }

    void anOffsetNeitherWrittenNorDeferredStaysUnapplied()
    {
        // A restart is coming, the processor is not part of the apply and the firmware does not follow:
        // nothing takes the offset, so the change must not count as applied.
        ProcessorRig rig;
        ApuGfxModel& m = advanced(rig);
        m.setBTuningApuGfxCurveOptimizer(true);
        m.setITuningApuGfxCurveOffset(-10);
        rig.selection = { validated(rig.gfx()) };
        QCOMPARE(rig.gfx().apply(rig.selection, true, false), -1);
        QCOMPARE(idsOf(rig.selection.first()), (QList<int> { 6008 }));
        QVERIFY(rig.calls("SetGFXCurveOptimizer").isEmpty());
        QVERIFY(!rig.gfx().confirmedState().anyWaits());
    }

    // Manual mode and the curve optimizer in force when the program starts go into the resume file.
    void stateRecordsPutManualBackAtOnce()
    {
        ProcessorRig rig;
        rig.sdk.setGfxClockCurrentValue(6005, GfxClockSetting { 2600, 1.1 });
        rig.sdk.setValueByID(6008, -10, WriteTargetImmediate);
        rig.gfx();
        rig.tick();
        ImportHardwareEntry state;
        QCOMPARE(rig.gfx().exportStateRecords(state, true), 0);
        QList<int> ids;
        for (const TuningRecord& record : state.listGroups.first().listRecords)
            ids << record.iConfigID;
        QCOMPARE(ids, (QList<int> { 6005, 6006, 6007, 6008 }));

        rig.hw.record().clear();
        QCOMPARE(rig.gfx().importStateRecords(state), 0);
        QCOMPARE(rig.calls("SetGFXCurveOptimizer"), QStringList { "cpu0(65526)" });
        QCOMPARE(rig.calls("SetGfxClock"), QStringList { gfxClockCall(2600, 1.1) });

        ImportHardwareEntry foreign;
        foreign.iConfigID = 3000;
        QCOMPARE(rig.gfx().importStateRecords(foreign), -1);
    }

    // A to-do list or a resume file whose graphics section holds a voltage but no clock: the pair is written
    // with the clock in force, as an apply of the voltage alone writes it, and never with a clock of 0.
    void stateVoltageWithoutAClock_data()
    {
        QTest::addColumn<QVariantList>("records"); // pairs of ID and value
        QTest::addColumn<bool>("clockInForceRead");
        QTest::addColumn<int>("clock"); // 0: the clock in force; -1: nothing written
        QTest::newRow("voltage only") << QVariantList { 6006, 1.1 } << true << 0;
        QTest::newRow("voltage and clock") << QVariantList { 6005, 1800, 6006, 1.1 } << true << 1800;
        QTest::newRow("voltage before its clock") << QVariantList { 6006, 1.1, 6005, 1800 } << true << 1800;
        QTest::newRow("voltage and a clock of text")
            << QVariantList { 6005, QStringLiteral("fast"), 6006, 1.1 } << true << -1;
        QTest::newRow("clock only") << QVariantList { 6005, 1800 } << true << -1;
        QTest::newRow("voltage only, no clock in force read") << QVariantList { 6006, 1.1 } << false << -1;
    }
    void stateVoltageWithoutAClock()
    {
        QFETCH(QVariantList, records);
        QFETCH(bool, clockInForceRead);
        QFETCH(int, clock);
        ProcessorRig rig;
        ApuGfxModel& m = rig.gfxModel();
        const int inForce = m.getICurrentApuGfxClock();
        QVERIFY(inForce >= m.getIMinimumValApuGfxClock() && inForce <= m.getIMaximumValApuGfxClock());
        if (!clockInForceRead)
            m.setICurrentApuGfxClock(0);
        ImportHardwareEntry state;
        state.iConfigID = 6000;
        TuningRecordGroup group;
        for (qsizetype i = 0; i + 1 < records.size(); i += 2) {
            TuningRecord record;
            record.iConfigID = records.at(i).toInt();
            record.value = records.at(i + 1);
            group.listRecords << record;
        }
        state.listGroups << group;
        rig.hw.record().clear();
        rig.gfx().importStateRecords(state);
        QCOMPARE(rig.calls("SetGfxClock"),
            clock < 0 ? QStringList() : QStringList { gfxClockCall(clock == 0 ? inForce : clock, 1.1) });
    }

    void writeCoToBiosChangeCopiesTheOffsetInForce_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("write");
        QTest::newRow("on") << true << QStringLiteral("bios(65526)");
        QTest::newRow("off") << false << QStringLiteral("bios(0)");
    }
    void writeCoToBiosChangeCopiesTheOffsetInForce()
    {
        QFETCH(bool, on);
        QFETCH(QString, write);
        ProcessorRig rig;
        offsetInForce(rig, -10);
        rig.gfx().handleWriteCOToBIOSChanged(on);
        QCOMPARE(rig.calls("SetGFXCurveOptimizer"), QStringList { write });
    }

    void stockValuesTurnTheOptimizerOff()
    {
        ProcessorRig rig;
        rig.settings.writeCoToBios = true;
        offsetInForce(rig, -10);
        QCOMPARE(rig.gfx().getPersistenceState(2), 2);
        CompDataGroup group;
        QCOMPARE(rig.gfx().readStockValues(2, group), 0);
        QCOMPARE(rig.calls("SetGFXCurveOptimizer"), (QStringList { "cpu0(0)", "bios(0)" }));
        QVERIFY(group.listCompData.isEmpty());

        rig.tick();
        CompDataGroup nothing;
        QCOMPARE(rig.gfx().readStockValues(2, nothing), -1);
        QCOMPARE(rig.gfx().getPersistenceState(2), 0);
    }

    // A reset puts both back, the curve optimizer and Manual mode: what it leaves in force is what the
    // to-do file of its restart keeps.
    void stockValuesPutTheOptimizerAndTheModeBack()
    {
        ProcessorRig rig;
        rig.gfx();
        rig.sdk.setGfxClockCurrentValue(6005, GfxClockSetting { 2600, 1.1 });
        offsetInForce(rig, -10);
        CompDataGroup group;
        QCOMPARE(rig.gfx().readStockValues(2, group), 0);
        QCOMPARE(rig.calls("SetGFXCurveOptimizer"), QStringList { "cpu0(0)" });
        QCOMPARE(rig.calls("DisableOverclocking"), QStringList { "cpu0(2)" });
        QVERIFY(group.listCompData.isEmpty());

        // A write that fails stays in the group; the other is still made.
        rig.sdk.setGfxClockCurrentValue(6005, GfxClockSetting { 2600, 1.1 });
        offsetInForce(rig, -10);
        rig.hw.record().setOperationStatus("DisableOverclocking", 5);
        CompDataGroup failed;
        QCOMPARE(rig.gfx().readStockValues(2, failed), 5);
        QCOMPARE(rig.calls("SetGFXCurveOptimizer"), QStringList { "cpu0(0)" });
        QCOMPARE(failed.listCompData.size(), 1);
        QCOMPARE(failed.listCompData.first().iConfigID, 6002);
    }

    void profileRecordsRoundTrip()
    {
        ProcessorRig rig;
        ImportHardwareEntry refused;
        QCOMPARE(rig.gfx().exportTuningRecords(refused), -1); // basic view
        ApuGfxModel& m = advanced(rig);
        m.setBApuGfxModeTuning(true);
        m.setITuningApuGfxClock(2600);
        m.setDTuningApuGfxVoltage(1.125);
        m.setBTuningApuGfxCurveOptimizer(true);
        m.setITuningApuGfxCurveOffset(-7);
        m.setBIsApuGfxControlProfileExpanded(false);
        ImportHardwareEntry entry;
        QCOMPARE(rig.gfx().exportTuningRecords(entry), 0);
        QCOMPARE(entry.iConfigID, 6000);
        QCOMPARE(entry.listGroups.first().listRecords.size(), 6);

        rig.gfx().resetTuningToStock(2);
        QCOMPARE(rig.gfx().checkImportRecords(entry), 0);
        for (const TuningRecord& record : entry.listGroups.first().listRecords)
            QVERIFY(record.bSupported);
        QCOMPARE(rig.gfx().importTuningRecords(entry), 0);
        QVERIFY(m.getBApuGfxModeTuning());
        QCOMPARE(m.getITuningApuGfxClock(), 2600);
        QCOMPARE(m.getDTuningApuGfxVoltage(), 1.125);
        QCOMPARE(m.getITuningApuGfxCurveOffset(), -7);
        QVERIFY(!m.getBIsApuGfxControlProfileExpanded());
    }

    // The clock and voltage are one write with Manual mode: with the profile's graphics in Default (or no
    // mode, which the import leaves at Default) nothing writes them, so they come back without a row; with
    // its mode refused, they go with it. A profile loaded in the basic view has no graphics panel at all.
    void clockAndVoltageAreTakenWithTheirMode_data()
    {
        QTest::addColumn<QVariantList>("mode"); // empty: no mode record
        QTest::addColumn<int>("view"); // the profile's view
        QTest::addColumn<QString>("verdict"); // of the clock and the voltage: row, quiet or the refusal
        QTest::newRow("Manual") << QVariantList { true } << 1 << QStringLiteral("row");
        QTest::newRow("Default") << QVariantList { false } << 1 << QStringLiteral("quiet");
        QTest::newRow("no mode") << QVariantList {} << 1 << QStringLiteral("quiet");
        QTest::newRow("a mode that is no switch")
            << QVariantList { 7 } << 1
            << QStringLiteral("The value 7 is not one of the choices this processor offers.");
        QTest::newRow("Manual, loaded in the basic view")
            << QVariantList { true } << 0
            << QStringLiteral("The basic view offers no integrated graphics controls.");
    }
    void clockAndVoltageAreTakenWithTheirMode()
    {
        QFETCH(QVariantList, mode);
        QFETCH(int, view);
        QFETCH(QString, verdict);
        ProcessorRig rig;
        // The page in the other view: the profile's decides.
        rig.gfx().handleHardwareViewChanged(2, 1 - view);
        TuningRecordGroup group;
        const auto add = [&group](int id, const QVariant& value) {
            TuningRecord record;
            record.iConfigID = id;
            record.value = value;
            group.listRecords << record;
        };
        if (!mode.isEmpty())
            add(6002, mode.first());
        add(6005, 2600);
        add(6006, 1.2);
        ImportHardwareEntry entry;
        entry.iConfigID = 6000;
        entry.iView = view;
        entry.listGroups << group;
        QCOMPARE(rig.gfx().checkImportRecords(entry), 0);
        for (const TuningRecord& record : std::as_const(entry.listGroups.first().listRecords)) {
            if (record.iConfigID == 6002)
                continue;
            const QString got = !record.bSupported ? record.strImportNote
                : record.bQuiet                    ? QStringLiteral("quiet")
                                                   : QStringLiteral("row");
            QCOMPARE(got, verdict);
        }
    }

    // Manual mode never runs the graphics below the floor: a profile's lower voltage is brought up to it,
    // with a note, and that is what the apply writes.
    void aVoltageBelowTheFloorIsWrittenAtTheFloor()
    {
        ProcessorRig rig;
        advanced(rig);
        const double floor = rig.gfx().voltageFloor();
        QVERIFY(floor > 0.8);
        ImportHardwareEntry entry;
        entry.iConfigID = 6000;
        TuningRecordGroup group;
        for (const auto& [id, value] :
            { std::pair<int, QVariant> { 6002, true }, { 6005, 2600 }, { 6006, 0.8 } }) {
            TuningRecord record;
            record.iConfigID = id;
            record.value = value;
            group.listRecords << record;
        }
        entry.listGroups << group;
        QCOMPARE(rig.gfx().checkImportRecords(entry), 0);
        const TuningRecord& voltage = entry.listGroups.first().listRecords.at(2);
        QVERIFY(voltage.bSupported);
        QCOMPARE(voltage.strImportNote,
            QStringLiteral("Imported Value : 0.8 will be adjusted to Minimum Allowed limit : %1").arg(floor));
        ImportHardwareEntry taken = importedvalues::importable(entry);
        QCOMPARE(rig.gfx().importTuningRecords(taken), 0);
        QCOMPARE(rig.gfxModel().getDTuningApuGfxVoltage(), floor);
        rig.hw.record().clear();
        QCOMPARE(rig.apply(rig.gfx(), validated(rig.gfx())), 0);
        QCOMPARE(rig.calls("SetGfxClock"), QStringList { gfxClockCall(2600, floor) });
    }

    void expandedStatesAreKeptInThePreferences()
    {
        ProcessorRig rig;
        rig.gfx().setControlExpandedState(1, 2, false, false);
        QCOMPARE(rig.preferences->getValue("1001", "1019").toBool(), false);
        advanced(rig);
        rig.gfx().setControlExpandedState(2, 2, false, false);
        rig.gfx().saveAppliedState();
        QCOMPARE(rig.preferences->getValue("1002", "1019").toBool(), false);
        bool expanded = true;
        QCOMPARE(rig.gfx().getControlExpandedState(2, 2, expanded, true), 0);
        QVERIFY(expanded);
        QCOMPARE(rig.gfx().getControlExpandedState(2, 4, expanded, false), -1);

        rig.gfxHandler.reset();
        QVERIFY(!rig.gfxModel().getBIsApuGfxControlMetricsExpanded());
        QVERIFY(!rig.gfxModel().getBIsApuGfxControlTuningExpanded());
    }
};

QTEST_GUILESS_MAIN(ApuGfxHandlerTest)
#include "test_apu_gfx_handler.moc"
