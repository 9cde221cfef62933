// The curve optimizer handler on simulated PCs: what registration offers, the offset writes as the hardware
// records them, the rows of the check before an apply, the apply, and the records of profiles and state
// files.
#include "AdditionalModel.h"
#include "CurveModes.h"
#include "CurveRig.h"

#include <QTest>

using tmtest::CurveRig;
using tmtest::machine;

using namespace curvemode;

namespace {

// The second core of the first CCD is not there.
std::string secondSlotAbsent()
{
    // 253 is 11111101 in binary, so bit 1, the second core, is missing from the first CCD. 255
    // leaves the second CCD complete, which gives 15 present cores in 16 slots.
    return machine(
        { { "processor", { { "fusedCoreMasks", { 253, 255 } }, { "stabilityFloors", nullptr } } } });
}

// The advanced view with the Manual method and a mode chosen.
void chooseManual(CurveRig& rig, int mode)
{
    rig.handler->handleHardwareViewChanged(2, 1);
    rig.model().setBCpuCurveOptimizerMethodTuning(true);
    rig.model().setICpuCurveOptimizerModeTuning(mode);
}

CpuCurveOptimizerOffset* manualCore(CurveRig& rig, int slot)
{
    // False picks the offsets set by hand, true the automatic ones. The slot counts through both
    // CCDs: slot 11 is core 11 % 8 = 3 of CCD 11 / 8 = 1.
    return rig.model().offsets(Scope::PerCore, false).at(slot);
}

QList<QString> names(const SwitchListModel* model)
{
    return model->listStrSwitchCompName();
}

CompDataGroup validate(CurveRig& rig, int* result = nullptr)
{
    // Each call starts from an empty group, so rows of an earlier check cannot leak into the next.
    // In these tests the status is 0 when there is something to show and -1 when nothing is left
    // to apply.
    CompDataGroup group;
    const int status = rig.handler->validateTuningChanges(group);
    if (result)
        *result = status;
    return group;
}

// Core 4 at -7 by hand, "Write CO to BIOS" on: the selection the controller hands to the apply.
QList<CompDataGroup> core4Selection(CurveRig& rig)
{
    // This is set before the start and decides whether an apply also writes to the firmware. Tests
    // that leave it alone see no firmware writes from applyTuning.
    rig.settings.writeCoToBios = true;
    rig.start();
    chooseManual(rig, kPerCore);
    manualCore(rig, 4)->setICpuCoOffsetValTuning(-7);
    return { validate(rig) };
}

} // namespace

class TestCurveHandler : public QObject {
    Q_OBJECT

private slots:
    // ---- registration

    void registrationOffersWhatTheProcessorHas_data()
    {
        QTest::addColumn<std::string>("profile");
        QTest::addColumn<int>("processorType"); // 0: the machine's own classification
        QTest::addColumn<QStringList>("modes");
        // This list runs parallel to the mode names: entry i tells whether mode i is visible.
        QTest::addColumn<QList<bool>>("modesVisible");
        QTest::addColumn<QStringList>("methods");

        QTest::newRow("default") << std::string("default.json") << 0
                                 << QStringList { "OFF", "All Cores", "Per Die", "Per Core" }
                                 << QList<bool> { true, true, false, false }
                                 << QStringList { "Automatic", "Manual" };
        // With one CCD there is no Per Die entry at all, so both lists have three entries instead
        // of a hidden fourth.
        QTest::newRow("one CCD") << std::string("one-ccd.json") << 0
                                 << QStringList { "OFF", "All Cores", "Per Core" }
                                 << QList<bool> { true, true, false }
                                 << QStringList { "Automatic", "Manual" };
        // A processor whose method cannot be tuned: manual offsets only.
        QTest::newRow("method not tunable")
            << std::string("default.json") << 12 << QStringList { "OFF", "All Cores", "Per Die", "Per Core" }
            << QList<bool> { true, true, false, false } << QStringList {};
    }
    void registrationOffersWhatTheProcessorHas()
    {
        QFETCH(std::string, profile);
        QFETCH(int, processorType);
        QFETCH(QStringList, modes);
        QFETCH(QList<bool>, modesVisible);
        QFETCH(QStringList, methods);

        // Type 0 becomes an empty optional, which leaves the profile's own classification in
        // place. The optional type is spelled out because ?: finds no common type for a
        // ProcessorClass and std::nullopt.
        CurveRig rig(profile,
            processorType ? std::optional<ProcessorClass>(tmtest::typeOnly(processorType)) : std::nullopt);
        rig.start();
        QCOMPARE(rig.status, 0);
        CpuCurveOptimizerModel& model = rig.model();
        QVERIFY(model.bIsCpuCurveOptimizerTuningSupported());
        QCOMPARE(names(model.modeSwitchData()), modes);
        QCOMPARE(model.modeSwitchData()->listBSwitchVisible(), modesVisible);
        QCOMPARE(names(model.methodSwitchData()), methods);
        // Per Die support is worked out from the expected mode list, and the method flags below
        // from the expected method list, so a new data row needs no further columns.
        QCOMPARE(model.isPerDieSupported(), modes.contains("Per Die"));
        QCOMPARE(model.usesManualLists(), methods.isEmpty());
        QCOMPARE(model.bIsAutomaticMethodEnabled(), !methods.isEmpty());

        // These two limits are ordered by distance from zero, so the "minimum" of -20 is
        // numerically above the "maximum" of -50. The manual bounds further down are in plain
        // numeric order, -50 to 30.
        QCOMPARE(model.iMaxOffsetMinValue(), -20);
        QCOMPARE(model.iMaxOffsetMaxValue(), -50);
        QCOMPARE(model.iStressTestDurationMinValue(), 10);
        QCOMPARE(model.iStressTestDurationMaxValue(), 600);
        QCOMPARE(model.iStressTestDurationCurrentValue(), rig.settings.stressTestDuration);
        QCOMPARE(model.iCpuCoMinOffsetValue(), -50);
        QCOMPARE(model.iCpuCoMaxOffsetValue(), 30);
        // The panels start expanded when the preferences hold nothing.
        QVERIFY(model.bIsCpuCurveOptimizerControlMetricsExpanded());
        QVERIFY(model.bIsCpuCurveOptimizerControlTuningExpanded());
    }

    void theAutomaticOptimizerGetsItsConfigurationBeforeTheSwitchLists()
    {
        CurveRig rig;
        rig.start();
        // 0: the configuration was complete (counts, core mask, bounds, duration) and Stress is there.
        QCOMPARE(rig.handler->automaticInitResult(), 0);
        // The optimizer holds the same -50 that the model shows as its largest offset, so the
        // bounds reached it during the start.
        QCOMPARE(rig.optimizer->getMaxOffset(), -50);
        QCOMPARE(rig.optimizer->getDuration(), rig.settings.stressTestDuration);
        QCOMPARE(rig.optimizer->getStateRecords().size(), 3);
        // The third record has one value for each of the 16 core slots of the default machine.
        QCOMPARE(rig.optimizer->getStateRecords().at(2).curveValues.size(), 16);
        QVERIFY(QFile::exists(rig.context.pathOf(QStringLiteral("configEx.bin"))));
    }

    // Before the settings pages exist, a fresh installation's stress duration serves, so the automatic
    // optimizer's configuration is complete.
    void withoutSettingsTheFreshInstallationValuesServe()
    {
        CurveRig rig;
        // It has to be set before start(), since the handler takes the stress duration while it
        // starts.
        rig.withoutSettings = true;
        rig.start();
        QCOMPARE(rig.handler->automaticInitResult(), 0);
        QCOMPARE(rig.model().iStressTestDurationCurrentValue(), 30);
        QVERIFY(rig.model().bIsAutomaticMethodEnabled());
    }

    void withoutStressTheAutomaticMethodIsOfferedDisabled()
    {
        CurveRig rig;
        // The program is removed before the start because its absence is noticed during
        // initialization, which then reports 4 instead of 0.
        std::filesystem::remove(rig.hw.installation().dir() / "Stress");
        rig.start();
        QCOMPARE(rig.handler->automaticInitResult(), 4);
        CpuCurveOptimizerModel& model = rig.model();
        // The entries are in the order Automatic, Manual: the first stays in the list but
        // disabled, with a tooltip that gives the reason.
        QCOMPARE(model.methodSwitchData()->listBSwitchEnabled(), (QList<bool> { false, true }));
        QCOMPARE(model.methodSwitchData()->listStrSwitchToolTip().first(),
            QStringLiteral(
                "Automatic optimization is disabled due to unexpected error during initialization"));
        // True means Manual. With Automatic unavailable, the handler has already chosen it.
        QVERIFY(model.bCpuCurveOptimizerMethodTuning());
        // Switching to Automatic is refused.
        model.setBCpuCurveOptimizerMethodTuning(false);
        QVERIFY(model.bCpuCurveOptimizerMethodTuning());
    }

    void popUpTableHasThirteenRows()
    {
        CurveRig rig;
        rig.start();
        // The ids run from 0 to 12, so 13 is the first one past the end. An unknown id gives an
        // empty record whose id is 0, the same as the first real pop-up. The empty button list is
        // what tells them apart, since every real entry has buttons.
        const CurveOptimizerPopUpInfo past = rig.handler->findPopUpInfo(13);
        QCOMPARE(past.iPopUpId, 0);
        QVERIFY(past.strHeader.isEmpty() && past.strMessage.isEmpty() && past.listButtons.isEmpty());
        QVERIFY(!past.bValueSliderVisible && !past.bStressDurationVisible);
        QCOMPARE(rig.handler->findPopUpInfo(-1).iPopUpId, 0);
        for (int id = 0; id < 13; ++id) {
            const CurveOptimizerPopUpInfo info = rig.handler->findPopUpInfo(id);
            QCOMPARE(info.iPopUpId, id);
            // -1 means that no button has been chosen yet.
            QCOMPARE(info.iSelectedButtonIndex, -1);
            QVERIFY(!info.listButtons.isEmpty());
        }
        const CurveOptimizerPopUpInfo resume = rig.handler->findPopUpInfo(2);
        QCOMPARE(resume.listButtons, (QVariantList { "Continue", "Restart", "Cancel" }));
        QCOMPARE(resume.listSelection.size(), 2);
        QVERIFY(resume.strMessage.endsWith(QStringLiteral("Do you want to proceed?")));
        QVERIFY(resume.strMessage.contains(QLatin1Char('\n')));
        QCOMPARE(rig.handler->findPopUpInfo(9).strIcon, QStringLiteral("qrc:/Img/error-icon.png"));
    }

    // ---- writes

    void perCoreOffsetsReachTheFirmwareAndTheProcessor()
    {
        CurveRig rig;
        rig.start();
        chooseManual(rig, kPerCore);
        // The difference offset of 3 set next is added to this value, so -12 + 3 = -9 is what both
        // writers must send.
        manualCore(rig, 11)->setICpuCoOffsetValTuning(-12);
        rig.model().setICpuCurveOptimizerDifferenceOffsetTuningVal(3);

        QCOMPARE(rig.handler->applyOffsetsThroughBios(kPerCore, false), 0);
        const QStringList firmware = rig.curveWrites();
        // The firmware writer sends every slot, including those that stay at 0, while the
        // immediate writer below sends just the core that changes.
        QCOMPARE(firmware.size(), 16);
        // The firmware gets the size of the offset without its sign, so -9 arrives as 9. The
        // processor call further down keeps the sign.
        QVERIFY(firmware.contains(QStringLiteral("bios SetCurveOptimizer 2,11,9")));
        // Slot 10 has no offset of its own and stays at 0. The difference offset does not lift it
        // to 3.
        QVERIFY(firmware.contains(QStringLiteral("bios SetCurveOptimizer 2,10,0")));

        // The record is cleared so that the 16 firmware writes above do not mix with what the
        // immediate writer sends.
        rig.hw.record().clear();
        QCOMPARE(rig.handler->applyOffsetsThroughSmu(kPerCore), 0);
        // Only the core that changes; slot 11 is core 3 of CCD 1.
        QCOMPARE(rig.curveWrites(), QStringList { "cpu0 SetCurveOptimizerPerCore 1,3,-9" });
        QCOMPARE(rig.offsetsInForce().at(11), -9);
        QCOMPARE(rig.model().cpuCurveOptimizerDashboardDisplayOffsetPerCore().at(11), -9);
    }

    void firmwareNumbersCoresAmongThePresentOnes()
    {
        CurveRig rig(secondSlotAbsent());
        rig.start();
        chooseManual(rig, kPerCore);
        // Slot 1 is absent, so slot 2 is the second present core and has index 1 for the firmware.
        // The expected write is therefore "2,1,6" and not "2,2,6".
        manualCore(rig, 2)->setICpuCoOffsetValTuning(-6);
        QCOMPARE(rig.handler->applyOffsetsThroughBios(kPerCore, false), 0);
        const QStringList writes = rig.curveWrites();
        QCOMPARE(writes.size(), 15);
        QCOMPARE(writes.at(1), QStringLiteral("bios SetCurveOptimizer 2,1,6"));
    }

    void writersRefuseOtherScopes_data()
    {
        QTest::addColumn<int>("scope");
        QTest::newRow("OFF") << kOff;
        // 4002 is the id of the mode setting. It is in the same number range as the offset scopes
        // but has no offsets, so it must be refused like OFF.
        QTest::newRow("mode") << 4002;
    }
    void writersRefuseOtherScopes()
    {
        QFETCH(int, scope);
        CurveRig rig;
        rig.start();
        QCOMPARE(rig.handler->applyOffsetsThroughBios(scope, false), -1);
        QCOMPARE(rig.handler->applyOffsetsThroughSmu(scope), -1);
        QVERIFY(rig.curveWrites().isEmpty());
        // The immediate writer still reads the state in force back.
        QVERIFY(rig.hw.callNames().contains(QStringLiteral("GetCurrentCurveOptimizerStatus")));
    }

    // A parked core has no entry in the hardware's list of offsets in force: the values after it belong
    // to the next present, active cores, and nothing is read past the list.
    void valuesInForceSkipParkedCores()
    {
        CurveRig rig;
        // Bit 2 of the first mask parks core 2 of the first CCD, and the 0 parks nothing on the
        // second. The masks must be in place before the handler starts.
        rig.parkBeforeStart(0b100, 0);
        rig.start();
        QVERIFY(!rig.model().bIsCurveOptimizerDashboardModeNotInOFFState());
        // Every active core at its own offset: slot s takes -(s + 1).
        for (int slot = 0; slot < 16; ++slot)
            if (slot != 2)
                rig.accessor->setCurveOptimizer(kPerCore, { 0, slot / 8, slot % 8, -(slot + 1) }, 0);
        // The offsets were set through the accessor, past the handler, so the model learns of them
        // when the handler reads the state back here.
        QCOMPARE(rig.handler->updateCurrentStatus(), 0);
        // The hardware list has 15 entries and no gap: index 2 already belongs to slot 3. Used
        // directly as a slot list, it would show -4 on the parked slot 2 and shift every later
        // core by one.
        QCOMPARE(rig.offsetsInForce().size(), 15);
        const QList<int> dashboard = rig.model().cpuCurveOptimizerDashboardDisplayOffsetPerCore();
        QCOMPARE(dashboard.size(), 16);
        QCOMPARE(dashboard.at(1), -2);
        QCOMPARE(dashboard.at(2), 0);
        QCOMPARE(dashboard.at(3), -4);
        QCOMPARE(dashboard.at(15), -16);
        // The parked slot is left out of the Dashboard's names, and the cores after it take the numbers
        // the operating system gives them.
        const QStringList names = rig.model().strListCpuCurveOptimizerDashboardCoreNames();
        QCOMPARE(names.size(), 16);
        QCOMPARE(names.at(1), QStringLiteral("Core 1"));
        QCOMPARE(names.at(2), QString());
        // The number counts the active cores before the slot. Slots 0 and 1 come before slot 3,
        // which makes it "Core 2", and slot 15 has 14 active cores before it.
        QCOMPARE(names.at(3), QStringLiteral("Core 2"));
        QCOMPARE(names.at(15), QStringLiteral("Core 14"));
        QCOMPARE(manualCore(rig, 3)->iCpuCoOffsetValMetrics(), -4);
        QCOMPARE(rig.handler->saveOffsetsInForce(), 0);
        QCOMPARE(rig.handler->savedMode(), kPerCore);
        // The saved list has the Dashboard's layout: 16 entries by slot, with 0 for the parked
        // core, and not the shorter list of the hardware.
        QCOMPARE(rig.handler->savedOffsets(), dashboard);
    }

    // The cores and the additional controls follow the curve optimizer's mode whatever sets it: the page's
    // switch, a discard back to the mode in force; the additional controls also follow the mode in force.
    void theProcessorAreasFollowTheCurveOptimizersMode()
    {
        CurveRig rig;
        rig.start();
        // The models of the cores and the additional controls are fetched after this call, which
        // starts their handlers on the same rig.
        rig.startNeighbours();
        CoreModel& cores = *rig.cores->model();
        AdditionalModel& additional = *rig.additional->model();
        const QString lcmLocked = QStringLiteral("LCM is not available when Curve Optimizer is selected");
        // The lambda captures by reference and reads both models when it is called, so the same
        // check serves after each change of the mode.
        auto locked = [&] {
            return !cores.bShowCoresDisableButton() && additional.getBShowLCMAdditionalHelpIcon()
                && additional.getStrLCMAdditionalHelpToolTip() == lcmLocked;
        };
        QVERIFY(cores.bShowCoresDisableButton());
        QVERIFY(!additional.getBShowLCMAdditionalHelpIcon());

        // This changes the selection on the page and writes nothing to the hardware, yet both
        // neighbours must lock at once.
        rig.model().setICpuCurveOptimizerModeTuning(kAllCores);
        QVERIFY(locked());
        QVERIFY(cores.strCoresAdditionalHelpToolTip().startsWith(
            QStringLiteral("Cores Disabling is available only when the Curve Optimizer is set to OFF")));
        rig.model().setICpuCurveOptimizerModeTuning(kOff);
        QVERIFY(cores.bShowCoresDisableButton());
        QVERIFY(!additional.getBShowLCMAdditionalHelpIcon());

        // All Cores is put in force past the page, whose selection is still OFF. Only the
        // additional controls are asked about the mode in force here.
        rig.accessor->setCurveOptimizer(kAllCores, { 0, 0, 0, -5 }, 0);
        rig.handler->updateCurrentStatus();
        QVERIFY(additional.metricsCurveOptimizerOn());
        // The discard moves the selection from OFF back to All Cores, the mode in force, and this
        // must lock the neighbours just as a click on the switch does.
        rig.handler->discardTuning(2);
        QCOMPARE(rig.model().modeTuning(), kAllCores);
        QVERIFY(locked());
    }

    void readStockValuesSwitchesOffAndLeavesARowOnlyOnFailure()
    {
        CurveRig rig;
        rig.start();
        CompDataGroup group;
        QCOMPARE(rig.handler->readStockValues(2, group), -1); // already OFF: nothing to do
        rig.accessor->setCurveOptimizer(kAllCores, { 0, 0, 0, -5 }, 0);
        rig.handler->updateCurrentStatus();
        // All Cores is in force now, so this -1 cannot come from the curve optimizer being OFF
        // already: the argument 4 itself is refused.
        QCOMPARE(rig.handler->readStockValues(4, group), -1);
        QCOMPARE(rig.handler->readStockValues(2, group), 0);
        QVERIFY(group.listCompData.isEmpty());
        QCOMPARE(rig.modeInForce(), kOff);

        // The successful call above switched the curve optimizer off, so it must be on again.
        // Otherwise the next call would return -1 before it reached the failing write.
        rig.accessor->setCurveOptimizer(kAllCores, { 0, 0, 0, -5 }, 0);
        rig.handler->updateCurrentStatus();
        // The firmware operation is made to answer 3. This status comes back unchanged as the
        // result, and the group gains one row for the mode setting.
        rig.hw.record().setOperationStatus("bios.146", 3);
        QCOMPARE(rig.handler->readStockValues(1, group), 3);
        QCOMPARE(group.listCompData.size(), 1);
        QCOMPARE(group.listCompData.first().iConfigID, 4002);
    }

    // ---- the check before an apply

    void basicViewRefusesWhileCoresAreDisabled_data()
    {
        QTest::addColumn<bool>("parked");
        QTest::addColumn<int>("lcm");
        QTest::addColumn<QString>("text");
        QTest::newRow("parked core") << true << 0
                                     << "Curve Optimizer cannot be set when Cores are currently disabled";
        QTest::newRow("LCM") << false << 1 << "Curve Optimizer cannot be set when LCM is Enabled";
        // When both reasons hold, one row appears and the parked cores win over LCM.
        QTest::newRow("both") << true << 1
                              << "Curve Optimizer cannot be set when Cores are currently disabled";
    }
    void basicViewRefusesWhileCoresAreDisabled()
    {
        QFETCH(bool, parked);
        QFETCH(int, lcm);
        QFETCH(QString, text);
        CurveRig rig;
        rig.start();
        rig.handler->handleHardwareViewChanged(2, 0);
        rig.model().setICpuCurveOptimizerModeTuning(kAllCores);
        QCOMPARE(rig.model().modeTuning(), kAllCores);
        // Both conditions are set after the mode was chosen. The choice itself succeeds, and the
        // refusal comes from what the check finds when it runs.
        rig.coresParked = parked;
        rig.lcm = lcm;
        // The start value differs from the expected 0, so the comparison below fails if the check
        // does not report a status.
        int result = -1;
        const CompDataGroup group = validate(rig, &result);
        QCOMPARE(result, 0);
        QCOMPARE(group.iHandlerConfigID, 4000);
        QCOMPARE(group.listCompData.size(), 1);
        QVERIFY(group.listCompData.first().bException);
        QCOMPARE(group.listCompData.first().iConfigID, 4002);
        QCOMPARE(group.listCompData.first().strExceptionString, text);
    }

    void advancedViewRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("slotOffsets"); // slot, value pairs of the manual per-core offsets
        QTest::addColumn<int>("difference");
        QTest::addColumn<QStringList>("rows"); // "<config id> <name> <current>><selected>" or the exception
        // Per Core is chosen but every offset is 0, which has the same effect as OFF, so one
        // message replaces the mode row.
        QTest::newRow("all zero")
            << kPerCore << QList<int> {} << 0
            << QStringList { "Selected Offset value is same as of Curve Optimizer Mode - OFF.\nPlease select "
                             "valid offset values and then apply again." };
        QTest::newRow("one core") << kPerCore << QList<int> { 5, -5 } << 0
                                  << QStringList { "4002 Curve Optimizer OFF>Per Core", "4009 Core 5 0>-5" };
        // -3 with a difference offset of 5 comes to 0: the same as OFF.
        QTest::newRow("cancelled by the difference")
            << kPerCore << QList<int> { 5, -3 } << 5
            << QStringList { "Selected Offset value is same as of Curve Optimizer Mode - OFF.\nPlease select "
                             "valid offset values and then apply again." };
        // Core 0 comes to -12 + 3 = -9 and gets a row. Core 9 would come to -2 + 3 = 1 but stops
        // at 0, its current value, so it gets none.
        QTest::newRow("difference") << kPerCore << QList<int> { 0, -12, 9, -2 } << 3
                                    << QStringList { "4002 Curve Optimizer OFF>Per Core",
                                           "4009 Core 0 0>-9" };
    }
    void advancedViewRows()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, slotOffsets);
        QFETCH(int, difference);
        QFETCH(QStringList, rows);
        CurveRig rig;
        rig.settings.writeCoToBios = true;
        rig.start();
        chooseManual(rig, mode);
        // The list is read in pairs: { 0, -12, 9, -2 } sets slot 0 to -12 and slot 9 to -2. The
        // bound i + 1 keeps a trailing slot without a value from being read past the end.
        for (int i = 0; i + 1 < slotOffsets.size(); i += 2)
            manualCore(rig, slotOffsets[i])->setICpuCoOffsetValTuning(slotOffsets[i + 1]);
        rig.model().setICpuCurveOptimizerDifferenceOffsetTuningVal(difference);
        const CompDataGroup group = validate(rig);
        QStringList shown;
        for (const CompData& row : group.listCompData) {
            // An exception row carries its own message in place of a current and a selected value,
            // so it is compared by that text.
            if (row.bException)
                shown << row.strExceptionString;
            else
                shown << QStringLiteral("%1 %2 %3>%4")
                             .arg(row.iConfigID)
                             .arg(row.strCompConfigName, row.valCurrent.toString(),
                                 row.valSelected.toString());
            QCOMPARE(row.iGroupConfigID, 4001);
        }
        QCOMPARE(shown, rows);
    }

    void modeRowWarnsWhenNotWrittenToTheFirmware_data()
    {
        QTest::addColumn<bool>("writeToBios");
        QTest::newRow("Write CO to BIOS off") << false;
        QTest::newRow("Write CO to BIOS on") << true;
    }
    void modeRowWarnsWhenNotWrittenToTheFirmware()
    {
        QFETCH(bool, writeToBios);
        CurveRig rig;
        rig.settings.writeCoToBios = writeToBios;
        rig.start();
        // Per Core in force, OFF chosen: one mode row.
        rig.accessor->setCurveOptimizer(kPerCore, { 0, 0, 1, -5 }, 0);
        // The handler must read the state back first, or the model would still have OFF in force
        // and the choice of OFF below would be no change.
        rig.handler->updateCurrentStatus();
        rig.handler->handleHardwareViewChanged(2, 1);
        rig.model().setICpuCurveOptimizerModeTuning(kOff);
        const CompDataGroup group = validate(rig);
        // Going to OFF is shown as the mode alone. The core that loses its -5 gets no row of its
        // own.
        QCOMPARE(group.listCompData.size(), 1);
        const CompData row = group.listCompData.first();
        QCOMPARE(row.iConfigID, 4002);
        QCOMPARE(row.valCurrent.toString(), QStringLiteral("Per Core"));
        QCOMPARE(row.valSelected.toString(), QStringLiteral("OFF"));
        // The row shows texts to the user but keeps the mode number in varValues.
        QCOMPARE(row.varValues.toInt(), kOff);
        QCOMPARE(row.bShowAlertSymbol, !writeToBios);
        QCOMPARE(row.strAlertString.isEmpty(), writeToBios);
    }

    void automaticModeNotOptimizedCannotBeApplied()
    {
        CurveRig rig;
        rig.start();
        rig.handler->handleHardwareViewChanged(2, 1);
        // No method is chosen here, so the rig is still on Automatic, and Per Core has no
        // automatic result yet. The button therefore offers to optimize, and the check answers
        // with an exception row.
        rig.model().setICpuCurveOptimizerModeTuning(kPerCore);
        QVERIFY(!rig.model().bCpuCurveOptimizerMethodTuning());
        QCOMPARE(rig.model().strCurveOptimizerButtonText(), QStringLiteral("Optimize"));
        const CompDataGroup group = validate(rig);
        QCOMPARE(group.listCompData.size(), 1);
        QVERIFY(group.listCompData.first().strExceptionString.startsWith(
            QStringLiteral("Selected Curve Optimizer mode has not been optimized.")));
    }

    // ---- apply

    void applyWritesOnlyTheFirmwareWhenARestartFollows()
    {
        CurveRig rig;
        QList<CompDataGroup> selection = core4Selection(rig);
        rig.handler->applyTuning(selection, true, true, false);
        QCOMPARE(rig.handler->lastApplyResult(), 0);
        // A successful apply takes the group out of the caller's list. After a failure the group
        // stays there with its rows.
        QVERIFY(selection.isEmpty());
        const QStringList writes = rig.curveWrites();
        QCOMPARE(writes.size(), 16);
        for (const QString& write : writes)
            QVERIFY2(write.startsWith(QStringLiteral("bios ")), qPrintable(write));
        QVERIFY(writes.contains(QStringLiteral("bios SetCurveOptimizer 2,4,7")));
        // The offsets are in the firmware but not in the processor, so the mode in force does not
        // change before the restart.
        QCOMPARE(rig.modeInForce(), kOff);
    }

    void aFailedFirmwareWriteKeepsTheGroup()
    {
        CurveRig rig;
        QList<CompDataGroup> selection = core4Selection(rig);
        // The failure is set after the selection was built, so it affects the apply and not the
        // check before it.
        rig.hw.record().setOperationStatus("bios.146", 3);
        // No restart follows here, so a successful firmware write would be followed by writes to
        // the processor. This is what lets the loop below show that the failure stops them.
        rig.handler->applyTuning(selection, false, true, false);
        QCOMPARE(rig.handler->lastApplyResult(), 3);
        QCOMPARE(selection.size(), 1);
        QVERIFY(!selection.first().listCompData.isEmpty());
        // Nothing reached the processor after the failed firmware write.
        for (const QString& write : rig.curveWrites())
            QVERIFY2(!write.startsWith(QStringLiteral("cpu")), qPrintable(write));
    }

    void applyWithoutRestartPutsTheOffsetsInForce()
    {
        CurveRig rig;
        rig.start();
        chooseManual(rig, kPerCore);
        manualCore(rig, 9)->setICpuCoOffsetValTuning(-8);
        QList<CompDataGroup> selection { validate(rig) };
        rig.handler->applyTuning(selection, false, true, false);
        QCOMPARE(rig.handler->lastApplyResult(), 0);
        // Slot 9 is core 1 of CCD 1. "Write CO to BIOS" was not turned on, so this one processor
        // call is the complete list of writes.
        QCOMPARE(rig.curveWrites(), QStringList { "cpu0 SetCurveOptimizerPerCore 1,1,-8" });
        QCOMPARE(rig.model().modeInForce(), kPerCore);
        // Nothing is left to apply.
        int result = 0;
        // The new offset is in force and equals the selection, so the check finds no difference
        // and answers -1. The result started at 0 to make that visible.
        validate(rig, &result);
        QCOMPARE(result, -1);
    }

    // ---- records

    void timeTexts_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << 59 << "00:00:59";
        // 307 seconds are 5 * 60 + 7, which shows that minutes and seconds are each padded to two
        // digits.
        QTest::newRow("307 s") << 307 << "00:05:07";
        QTest::newRow("one hour") << 3600 << "01:00:00";
        QTest::newRow("ten hours") << 36000 << "10:00:00";
        // A run can take longer than estimated. The negative rest is shown as zero and not as a
        // negative time.
        QTest::newRow("overshot") << -5 << "00:00:00";
    }
    void timeTexts()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        CurveRig rig;
        QString out;
        // The formatting works on a handler without collaborators. The second half of the test
        // sends the same seconds through the started handler and expects the same text in the
        // model.
        CpuCurveOptimizerModelHandler(CpuCurveOptimizerModelHandler::Collaborators {})
            .formatTimeRemaining(out, seconds);
        QCOMPARE(out, text);
        rig.start();
        rig.handler->handleCurveOptimizerAutomaticTimeRemaining(seconds);
        QCOMPARE(rig.model().strCpuCurveOptimizerTimeRemaining(), text);
    }

    void profileListOfTheCoreCountFillsThePresentSlots()
    {
        CurveRig rig(secondSlotAbsent());
        rig.start();
        rig.handler->handleHardwareViewChanged(2, 1);
        rig.model().setBCpuCurveOptimizerMethodTuning(true);
        QCOMPARE(rig.handler->coreCount(), 15);
        QVariantList values;
        // The values -1 to -15 all differ, so a shift by one slot shows up. Slot 0 takes the first
        // value, slot 1 is absent and stays at 0, slot 2 takes the second, and slot 15 takes the
        // last.
        for (int i = 0; i < 15; ++i)
            values << -(i + 1);
        ImportHardwareEntry profile;
        profile.iConfigID = 4000;
        profile.listGroups << TuningRecordGroup { rig.handler->groupTitle(), 4001,
            { TuningRecord { 4002, {}, kPerCore, {}, 4001, 1 },
                TuningRecord { 4009, {}, values, {}, 4001, 5 } } };
        // The check comes before the import, as it marks each record as supported or not. A list
        // of 15 passes because it matches the number of present cores.
        QCOMPARE(rig.handler->checkImportRecords(profile), 0);
        QVERIFY(profile.isSupported());
        QVERIFY(profile.listGroups.first().listRecords.at(1).bSupported);
        QCOMPARE(rig.handler->importTuningRecords(profile), 0);
        QCOMPARE(rig.model().modeTuning(), kPerCore);
        QCOMPARE(manualCore(rig, 0)->iCpuCoOffsetValTuning(), -1);
        QCOMPARE(manualCore(rig, 1)->iCpuCoOffsetValTuning(), 0);
        QCOMPARE(manualCore(rig, 2)->iCpuCoOffsetValTuning(), -2);
        QCOMPARE(manualCore(rig, 15)->iCpuCoOffsetValTuning(), -15);

        // Exported again, it reads back the same.
        ImportHardwareEntry exported;
        QCOMPARE(rig.handler->exportTuningRecords(exported), 0);
        // In a profile export the offsets are the third record. The list has the 15 present cores
        // again, without an entry for the absent slot.
        QCOMPARE(exported.listGroups.first().listRecords.at(2).value.toList(), values);
    }

    void checkMarksListsOfTheWrongLength()
    {
        CurveRig rig("one-ccd.json");
        rig.start();
        ImportHardwareEntry profile;
        profile.iConfigID = 4000;
        // The records come with group id 0, and the check must fill in 4001, the id of the group
        // that holds them.
        profile.listGroups << TuningRecordGroup { QString(), 4001,
            { TuningRecord { 4002, {}, kPerDie, {}, 0, 1 },
                TuningRecord { 4008, {}, QVariantList { -3, -4 }, {}, 0, 5 },
                TuningRecord { 4002, {}, kPerCore, {}, 0, 1 },
                TuningRecord { 4009, {}, QVariantList { -1 }, {}, 0, 5 },
                TuningRecord { 1011, {}, true, {}, 0, 3 } } };
        QCOMPARE(rig.handler->checkImportRecords(profile), 0);
        QList<bool> marks;
        for (const TuningRecord& record : profile.listGroups.first().listRecords) {
            marks << record.bSupported;
            QCOMPARE(record.iGroupConfigID, 4001);
        }
        // 4008 is no mode of a one-CCD processor; a 4009 list of one is neither the cores nor the slots. The
        // Per Core mode would be applied with the automatic method, which has not optimized it here.
        QCOMPARE(marks, (QList<bool> { false, false, false, false, true }));
        QCOMPARE(profile.listGroups.first().listRecords.at(2).strImportNote,
            QStringLiteral("This mode has not been optimized on this processor."));
        ImportHardwareEntry other;
        other.iConfigID = 4100;
        // 4100 is not the id of this handler's section, so the whole entry is refused instead of
        // being marked record by record.
        QCOMPARE(rig.handler->checkImportRecords(other), -1);
    }

    void stateRecords_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::newRow("every slot") << 16 << 0;
        // A state list needs one value for each of the 16 slots. 15 values are refused with 22,
        // even though a profile may use a list as long as the number of present cores.
        QTest::newRow("one short") << 15 << 22;
    }
    void stateRecords()
    {
        QFETCH(int, length);
        QFETCH(int, result);
        CurveRig rig;
        rig.start();
        QVariantList values;
        // One slot differs from the rest, so the value read back at index 6 proves that the list
        // was taken in slot order.
        for (int i = 0; i < length; ++i)
            values << (i == 6 ? -11 : 0);
        ImportHardwareEntry state;
        state.iConfigID = 4000;
        state.listGroups << TuningRecordGroup { rig.handler->groupTitle(), 4001,
            { TuningRecord { 4002, {}, kPerCore, {}, 4001, 1 },
                TuningRecord { 4009, {}, values, {}, 4001, 5 } } };
        QCOMPARE(rig.handler->importStateRecords(state), result);
        if (result != 0) {
            // The length is checked before the first write, so a refused list does not leave some
            // of the cores changed.
            QVERIFY(rig.curveWrites().isEmpty());
            return;
        }
        // The import writes all 16 slots, including the 15 whose offset is 0.
        QCOMPARE(rig.curveWrites().size(), 16);
        QCOMPARE(rig.offsetsInForce().at(6), -11);
        QCOMPARE(rig.model().modeInForce(), kPerCore);

        // What is in force now is what a restart would re-apply.
        ImportHardwareEntry exported;
        // True asks for what is in force now. The test of pending values below passes false to get
        // what an apply has left for the restart.
        QCOMPARE(rig.handler->exportStateRecords(exported, true), 0);
        QCOMPARE(exported.listGroups.first().listRecords.at(1).value.toList(), values);

        // Another title is another processor's.
        state.listGroups.first().strTitle = QStringLiteral("CPU - another");
        QCOMPARE(rig.handler->importStateRecords(state), -1);
    }

    // A state section is taken whole: the mode with its own list of offsets. A list of another mode, or a
    // mode without its list, writes nothing; a section given many times by a faulty tool writes once.
    void stateRecordsTakeTheModeWithItsOwnList_data()
    {
        QTest::addColumn<int>("mode");
        // The offsets record uses the number of its mode as its id, so the same constants serve
        // for both columns, and a mismatch is simply two different constants.
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("writes");
        QTest::newRow("All Cores with its list") << kAllCores << kAllCores << 1 << 1;
        QTest::newRow("All Cores with a per-core list") << kAllCores << kPerCore << 16 << 0;
        QTest::newRow("Per Core with an all-cores list") << kPerCore << kAllCores << 1 << 0;
        QTest::newRow("Per Core with its list") << kPerCore << kPerCore << 16 << 16;
    }
    void stateRecordsTakeTheModeWithItsOwnList()
    {
        QFETCH(int, mode);
        QFETCH(int, list);
        QFETCH(int, entries);
        QFETCH(int, writes);
        CurveRig rig;
        rig.start();
        ImportHardwareEntry state;
        state.iConfigID = 4000;
        state.listGroups << TuningRecordGroup { rig.handler->groupTitle(), 4001,
            { TuningRecord { 4002, {}, mode, {}, 4001, 1 },
                TuningRecord { list, {}, QVariantList(entries, -9), {}, 4001, 5 } } };
        // Calls made during the start are dropped, so the count below belongs to the import.
        rig.hw.record().clear();
        QCOMPARE(rig.handler->importStateRecords(state), writes > 0 ? 0 : -1);
        QCOMPARE(rig.curveWrites().size(), writes);
    }

    // An on-the-fly apply before a restart is re-applied from the state file with the values the writers
    // used: the automatic result when the automatic method is in use, one per core slot.
    void pendingOnTheFlyValuesFollowTheWriters()
    {
        // The list is declared outside the block so that it outlives the first rig. That rig is
        // gone before the second one starts, as with a restart of the program.
        QVariantList exported;
        {
            CurveRig rig;
            rig.start();
            rig.handler->handleHardwareViewChanged(2, 1);
            rig.model().setICpuCurveOptimizerModeTuning(kPerCore);
            // This marks the mode as optimized without running the optimizer. Otherwise the check
            // would answer that the mode has not been optimized, and there would be nothing to
            // apply.
            rig.model().setModeDerived(rig.model().modeIndex(kPerCore), true);
            // True selects the automatic offsets, which are the ones in use because the method was
            // not switched to Manual.
            rig.model().offsets(Scope::PerCore, true).at(3)->setICpuCoOffsetValTuning(-7);
            rig.model().refreshTuningView();
            QList<CompDataGroup> selection { validate(rig) };
            QVERIFY(!selection.first().listCompData.isEmpty());
            rig.handler->applyTuning(selection, true, true, false);
            // The apply expects a restart and "Write CO to BIOS" is not on, so neither the
            // firmware nor the processor is written. The values survive in the state export alone.
            QVERIFY(rig.curveWrites().isEmpty());
            ImportHardwareEntry state;
            QCOMPARE(rig.handler->exportStateRecords(state, false), 0);
            const QList<TuningRecord> records = state.listGroups.first().listRecords;
            QCOMPARE(records.at(0).value.toInt(), kPerCore);
            exported = records.at(1).value.toList();
        }
        QCOMPARE(exported.size(), 16);
        QCOMPARE(exported.at(3).toInt(), -7);

        // A new rig has nothing in force from the first one, so the -7 read back at the end can
        // only come from the imported records.
        CurveRig after;
        after.start();
        ImportHardwareEntry state;
        state.iConfigID = 4000;
        state.listGroups << TuningRecordGroup { after.handler->groupTitle(), 4001,
            { TuningRecord { 4002, {}, kPerCore, {}, 4001, 1 },
                TuningRecord { 4009, {}, exported, {}, 4001, 5 } } };
        QCOMPARE(after.handler->importStateRecords(state), 0);
        QCOMPARE(after.offsetsInForce().at(3), -7);
    }

    void panelStatesLiveInThePreferences()
    {
        CurveRig rig;
        rig.start();
        // The variable starts with the opposite of the stored state, so the false checked below
        // must come from the call.
        bool expanded = true;
        rig.handler->setControlExpandedState(1, 2, false, false);
        QCOMPARE(rig.handler->getControlExpandedState(1, 2, expanded, false), 0);
        QVERIFY(!expanded);
        QCOMPARE(rig.preferences->getValue("1001", "1011").toBool(), false);
        // The area number 4 is unknown here and answers -1, where 2 was accepted.
        QCOMPARE(rig.handler->getControlExpandedState(1, 4, expanded, false), -1);

        rig.model().setBIsCpuCurveOptimizerControlTuningExpanded(false);
        rig.handler->saveAppliedState();
        QCOMPARE(rig.preferences->getValue("1002", "1011").toBool(), false);
        // The model now differs from what was saved. Restoring must bring back the collapsed
        // state, which also shows that this change alone did not reach the preferences.
        rig.model().setBIsCpuCurveOptimizerControlTuningExpanded(true);
        rig.handler->restoreSavedState();
        QVERIFY(!rig.model().bIsCpuCurveOptimizerControlTuningExpanded());
    }
};

QTEST_GUILESS_MAIN(TestCurveHandler)
#include "test_curve_handler.moc"
