// Writes and is-queries of the hardware wrapper, checked against what the simulated library was asked.
#include "SimulatedHardware.h"
#include "SystemUtils.h"

#include <platform/BootOptions.h>

#include <QTest>

using tmtest::SimulatedHardware;

namespace {
// Reading past the end yields a marker text instead of undefined behaviour, so a call that was not
// made shows up as a failed comparison against "<no call>" and not as a crash.
std::string args(const std::vector<HwplatCall>& calls, std::size_t i = 0)
{
    return i < calls.size() ? calls[i].arguments : std::string("<no call>");
}
} // namespace

// Qt Test runs a slot once per row of its matching _data slot, and QFETCH reads the columns by
// name and type. The test bodies build their own simulated hardware, so no recorded calls or
// statuses pass between rows. Comparisons of whole call lists also rely on initialise leaving the
// record empty.
class Tq2SdkSettersTest : public QObject {
    Q_OBJECT

private slots:
    void pptGoesToBothDevicesInMilliwatts()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        // The last argument, 2, selects both devices. 88 becomes 88 * 1000 = 88000 in both writes,
        // but the processor call carries a second value which the firmware call lacks.
        QCOMPARE(hw.sdk().setPPT(88, 0, 2), 0);
        QCOMPARE(args(hw.calls("SetPPT", "cpu0")), std::string("88000,0"));
        QCOMPARE(args(hw.calls("SetPPT", "bios")), std::string("88000"));
    }

    // When both devices are written, a firmware result of 0 makes the whole call succeed, so (4,0)
    // gives 0. If the firmware fails, a processor failure takes precedence, so (4,3) gives 4.
    // Otherwise the firmware's own code is returned, so (0,3) gives 3.
    void combinationRule_data()
    {
        QTest::addColumn<int>("immediate");
        QTest::addColumn<int>("firmware");
        QTest::addColumn<int>("result");
        QTest::newRow("(4,0)") << 4 << 0 << 0;
        QTest::newRow("(4,4)") << 4 << 4 << 4;
        QTest::newRow("(4,3)") << 4 << 3 << 4;
        QTest::newRow("(0,3)") << 0 << 3 << 3;
    }
    void combinationRule()
    {
        QFETCH(int, immediate);
        QFETCH(int, firmware);
        QFETCH(int, result);
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        // A status is keyed by device and operation number. setPPT and setTDC reach different
        // operations, so the second setter needs its own pair of statuses before it is called.
        hw.record().setOperationStatus("cpu.96", immediate);
        hw.record().setOperationStatus("bios.138", firmware);
        QCOMPARE(hw.sdk().setPPT(88, 0, 2), result);
        hw.record().setOperationStatus("cpu.95", immediate);
        hw.record().setOperationStatus("bios.137", firmware);
        QCOMPARE(hw.sdk().setTDC(120, 0, 2), result);
    }

    void targetsPickTheDevices_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("processorCalls");
        QTest::addColumn<int>("firmwareCalls");
        QTest::newRow("0 at once") << 0 << 1 << 0;
        QTest::newRow("1 firmware only") << 1 << 0 << 1;
        QTest::newRow("2 both") << 2 << 1 << 1;
        // An unknown target reaches neither device, yet the setters are still expected to return
        // 0. A caller can't tell from the result that nothing was written.
        QTest::newRow("unknown target") << 7 << 0 << 0;
    }
    void targetsPickTheDevices()
    {
        QFETCH(int, target);
        QFETCH(int, processorCalls);
        QFETCH(int, firmwareCalls);
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        QCOMPARE(hw.sdk().setEDC(140, 0, target), 0);
        QCOMPARE(hw.sdk().setQBXScalarValue(5, 0, target), 0);
        QCOMPARE(hw.sdk().setCurveOptimizer(1, 0, 0, 10, target), 0);
        QCOMPARE(int(hw.calls("SetEDC", "cpu0").size()), processorCalls);
        QCOMPARE(int(hw.calls("SetEDC", "bios").size()), firmwareCalls);
        QCOMPARE(int(hw.calls("SetQBXScalarValue", "cpu0").size()), processorCalls);
        QCOMPARE(int(hw.calls("SetQBXScalarValue", "bios").size()), firmwareCalls);
        // The processor has a separate operation for each curve scope, and scope 1 uses the
        // all-cores one. The firmware takes the scope as an argument of a single operation.
        QCOMPARE(int(hw.calls("SetCurveOptimizerAllCores").size()), processorCalls);
        QCOMPARE(int(hw.calls("SetCurveOptimizer", "bios").size()), firmwareCalls);
    }

    void firmwareResultHidesImmediateFailure()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        hw.record().setOperationStatus("cpu.127", 5);
        // With target 2 the firmware's 0 replaces the processor's 5. Target 0 makes no firmware
        // write, so there is nothing to replace it and the 5 comes through.
        QCOMPARE(hw.sdk().setQBXScalarValue(3, 0, 2), 0);
        QCOMPARE(hw.sdk().setQBXScalarValue(3, 0, 0), 5);
    }

    void sharedFirmwareOperations()
    {
        SimulatedHardware hw("four-ccd.json", tmtest::typeOnly(22));
        hw.initialise();
        // The processor has its own operation for the VDD limit, while the firmware receives the
        // value through plain SetTDC and SetEDC. The scaling is the same as for the other limits:
        // 100 is passed as 100000.
        QCOMPARE(hw.sdk().setTDCVDD(100, 0, 2), 0);
        QCOMPARE(hw.sdk().setEDCVDD(150, 0, 2), 0);
        QCOMPARE(args(hw.calls("SetTDCVDD", "cpu0")), std::string("100000,0"));
        QCOMPARE(args(hw.calls("SetTDC", "bios")), std::string("100000"));
        QCOMPARE(args(hw.calls("SetEDC", "bios")), std::string("150000"));
    }

    // The expected texts belong to one call with first value 1, second value 7 and offset -4. For
    // scope 0 the processor gets 0 in place of the offset, while the firmware still gets -4 and
    // recognises the clearing by its scope value.
    void curveOptimizerScopes_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("immediate");
        QTest::addColumn<QString>("immediateArgs");
        QTest::addColumn<QString>("firmwareArgs");
        QTest::newRow("clear all") << 0 << "SetCurveOptimizerAllCores"
                                   << "0"
                                   << "0,7,-4";
        QTest::newRow("all cores") << 1 << "SetCurveOptimizerAllCores"
                                   << "-4"
                                   << "1,7,-4";
        // For a single core the processor needs both values, 1 and 7. The firmware gets just the 7
        // after its scope.
        QTest::newRow("one core") << 2 << "SetCurveOptimizerPerCore"
                                  << "1,7,-4"
                                  << "2,7,-4";
        // The firmware addresses a die by the first value.
        QTest::newRow("one die") << 3 << "SetCurveOptimizerPerCcd"
                                 << "1,-4"
                                 << "3,1,-4";
    }
    void curveOptimizerScopes()
    {
        QFETCH(int, scope);
        QFETCH(QString, immediate);
        QFETCH(QString, immediateArgs);
        QFETCH(QString, firmwareArgs);
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        // Target 2 lets one call show both argument forms for the same input.
        hw.sdk().setCurveOptimizer(uint16_t(scope), 1, 7, -4, 2);
        QCOMPARE(QString::fromStdString(args(hw.calls(immediate.toStdString(), "cpu0"))), immediateArgs);
        QCOMPARE(QString::fromStdString(args(hw.calls("SetCurveOptimizer", "bios"))), firmwareArgs);
    }

    // Volts become whole millivolts by cutting off the fraction, not by rounding: 0.9999 V is
    // 999.9 mV and is passed as 999.
    void voltagesInWholeMillivolts_data()
    {
        QTest::addColumn<double>("volts");
        QTest::addColumn<QString>("passed");
        QTest::newRow("1.35 V") << 1.35 << "1350";
        QTest::newRow("0.9999 V") << 0.9999 << "999";
        // In double arithmetic 1.005 * 1000 comes out slightly below 1005, so cutting the bare
        // product would pass 1004. This row keeps the conversion from losing a millivolt that way.
        QTest::newRow("1.005 V") << 1.005 << "1005";
        QTest::newRow("1.0049 V") << 1.0049 << "1004";
    }
    void voltagesInWholeMillivolts()
    {
        QFETCH(double, volts);
        QFETCH(QString, passed);
        SimulatedHardware hw;
        hw.initialise();
        QCOMPARE(hw.sdk().setMemVDDQ(volts), 0);
        QCOMPARE(hw.sdk().setCldoVDDP(volts), 0);
        QCOMPARE(QString::fromStdString(args(hw.calls("SetMemVDDQ"))), passed);
        QCOMPARE(QString::fromStdString(args(hw.calls("SetCldoVDDP"))), passed);
    }

    // Switching one of the two settings on writes that setting first and its partner second.
    // Switching it off writes only the setting itself, since both may be off together.
    void commandRateAndGearDownExcludeEachOther_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("2T clears gear-down")
            << "cmd2t" << 1 << QStringList { "SetMemCtrlCmd2t", "SetMemCtrlGearDownEn" };
        QTest::newRow("1T alone") << "cmd2t" << 0 << QStringList { "SetMemCtrlCmd2t" };
        QTest::newRow("gear-down clears 2T")
            << "geardown" << 1 << QStringList { "SetMemCtrlGearDownEn", "SetMemCtrlCmd2t" };
        QTest::newRow("gear-down off alone") << "geardown" << 0 << QStringList { "SetMemCtrlGearDownEn" };
    }
    void commandRateAndGearDownExcludeEachOther()
    {
        QFETCH(QString, setter);
        QFETCH(int, value);
        QFETCH(QStringList, calls);
        SimulatedHardware hw;
        hw.initialise();
        const uint8_t v = uint8_t(value);
        QCOMPARE(
            setter == QLatin1String("cmd2t") ? hw.sdk().setMemCtrlCmd2t(v) : hw.sdk().setMemCtrlGearDownEn(v),
            0);
        // The whole list is compared, so an extra call or a swapped order fails as well.
        QCOMPARE(hw.callNames(), calls);
        // The second write has to switch the partner off, so its argument must be 0.
        if (calls.size() == 2)
            QCOMPARE(hw.record().calls().back().arguments, std::string("0"));
    }

    void failedClearingOfThePartnerIsReported()
    {
        SimulatedHardware hw;
        hw.initialise();
        // Operation 118 is the gear-down write, which is the second step of setMemCtrlCmd2t(1).
        // Its 5 must come back although the first step succeeded.
        hw.record().setOperationStatus("bios.118", 5);
        QCOMPARE(hw.sdk().setMemCtrlCmd2t(1), 5);
        // Gear-down has to work again here, because it is the first step of setMemCtrlGearDownEn.
        // If it kept failing, the call would end with 5 before reaching the failing partner,
        // operation 117.
        hw.record().setOperationStatus("bios.118", 0);
        hw.record().setOperationStatus("bios.117", 6);
        QCOMPARE(hw.sdk().setMemCtrlGearDownEn(1), 6);
        // The first write failing stops there.
        hw.record().clear();
        // Clearing the record drops the calls but keeps the statuses: operation 117 still fails
        // with 6, now as the first step.
        QCOMPARE(hw.sdk().setMemCtrlCmd2t(1), 6);
        QCOMPARE(hw.callNames(), QStringList { "SetMemCtrlCmd2t" });
    }

    // The rows for 13 and 14 sit on either side of the type limit. The high byte stays 0x81, while
    // the low byte changes from 0xFF to 0x00 from type 14 on.
    void downCoreWord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("word");
        QTest::newRow("below 14") << 13 << 0x81FF;
        QTest::newRow("14") << 14 << 0x8100;
        QTest::newRow("20") << 20 << 0x8100;
    }
    void downCoreWord()
    {
        QFETCH(int, type);
        QFETCH(int, word);
        SimulatedHardware hw("default.json", tmtest::typeOnly(type));
        hw.initialise();
        hw.sdk().setDownCoreConfig(0, 1);
        // Arguments are recorded in decimal, so 0x81FF is compared as 33279.
        QCOMPARE(args(hw.calls("SetDownCoreConfig")), std::to_string(word));
    }

    void activeCcdModeOnType11()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(11)); // 2 CCDs
        hw.initialise();
        // Keeping one of the two CCDs writes 0x0100, which is 256. Keeping both writes 0, as
        // nothing is switched off.
        QCOMPARE(hw.sdk().setActiveCCDMode(1, 0), 0);
        QCOMPARE(args(hw.calls("SetDownCoreConfig")), std::to_string(0x0100));
        // args reads the first recorded call, so without this the check below would see the 256
        // again.
        hw.record().clear();
        hw.sdk().setActiveCCDMode(2, 0); // every CCD on
        QCOMPARE(args(hw.calls("SetDownCoreConfig")), std::string("0"));
    }

    void activeCcdModeBeyondItsSevenBitsIsRefused()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(11));
        hw.initialise();
        // Seven bits hold 0 to 127, so 128 is the first value too large, and a negative one does
        // not fit either. The empty call list shows that the refusal comes before any hardware
        // access.
        QCOMPARE(hw.sdk().setActiveCCDMode(128, 0), TQ2SDKInterface::kValueDoesNotFit);
        QCOMPARE(hw.sdk().setActiveCCDMode(-1, 0), TQ2SDKInterface::kValueDoesNotFit);
        QVERIFY(hw.callNames().isEmpty());
    }

    void activeCcdModeOnDualRailParts()
    {
        SimulatedHardware hw("four-ccd.json", tmtest::typeOnly(22));
        hw.initialise();
        // Mode 2, kind 0 keeps CCDs 0 and 1: the other two are switched off.
        QCOMPARE(hw.sdk().setActiveCCDMode(2, 0), 0);
        // One write is made for each CCD to switch off. The high byte is 0x80 plus the CCD number,
        // so CCDs 2 and 3 give 0x82 and 0x83, in that order.
        const auto writes = hw.calls("SetDownCoreConfig");
        QCOMPARE(writes.size(), std::size_t(2));
        QCOMPARE(args(writes, 0), std::to_string(0x82FF));
        QCOMPARE(args(writes, 1), std::to_string(0x83FF));
        // Mode 3 has no CCD list on these parts: nothing is written.
        hw.record().clear();
        QCOMPARE(hw.sdk().setActiveCCDMode(3, 0), -1);
        QVERIFY(hw.calls("SetDownCoreConfig").empty());
    }

    void activeCcdModeOnOtherTypesWritesNothing()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        // This type is refused with -1 before any device is asked, not just before the write.
        QCOMPARE(hw.sdk().setActiveCCDMode(1, 0), -1);
        QVERIFY(hw.record().calls().empty());
    }

    void legacyCompatibilityThroughTheBootOption()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(19)); // 16 cores
        hw.initialise();
        // With the second argument false the option holds half of the 16 cores, 8; with true it
        // holds all 16. Disabling removes the option instead of storing a value.
        QCOMPARE(hw.sdk().setLCMEnableDisable(1, false, false), 0);
        QCOMPARE(plat::bootOptions()["numproc"], std::string("8"));
        QCOMPARE(hw.sdk().setLCMEnableDisable(1, true, false), 0);
        QCOMPARE(plat::bootOptions()["numproc"], std::string("16"));
        QCOMPARE(hw.sdk().setLCMEnableDisable(0, true, false), 0);
        // count is used because operator[] on a map would add the key it looks for.
        QVERIFY(!plat::bootOptions().count("numproc"));
        QVERIFY(hw.calls("SetLCMEnableDisable").empty());
    }

    void legacyCompatibilityOnAMachineClassifiedAs19()
    {
        // The wrapper takes the type from the processor classification of the machine it runs on.
        SystemUtils::resetCachesForTesting();
        // No type is forced here, so the expected 19 has to follow from the signature and brand
        // that replace those of default.json.
        SimulatedHardware hw(SimulatedHardware::profileWith("default.json",
            { { "processor",
                { { "signature", "0x00B20F40" },
                    { "brand", "Valmor Kestrel 9 K950 ZVK 16-Core Processor" } } } }));
        hw.initialise();
        // Resetting again keeps this machine's classification from reaching later tests. The
        // wrapper must still answer 19 afterwards.
        SystemUtils::resetCachesForTesting();
        QCOMPARE(hw.sdk().processorType(), 19);
        QCOMPARE(hw.sdk().setLCMEnableDisable(1, false, false), 0);
        QCOMPARE(plat::bootOptions()["numproc"], std::string("8"));
        bool flag = false;
        hw.sdk().getProcessorType19Flag(flag);
        QVERIFY(flag);
    }

    void legacyCompatibilityThroughFirmware()
    {
        SimulatedHardware hw("four-ccd.json", tmtest::typeOnly(22));
        hw.initialise();
        QCOMPARE(hw.sdk().setLCMEnableDisable(1, true, false), 0);
        // The firmware call carries a single value, and the boot option is not needed on this
        // path.
        QCOMPARE(args(hw.calls("SetLCMEnableDisable")), std::string("1"));
        // The firmware path may be forbidden: then the boot option carries it.
        QCOMPARE(hw.sdk().setLCMEnableDisable(1, false, true), 0);
        QCOMPARE(plat::bootOptions()["numproc"], std::string("16"));
    }

    void voltageWritesConvertToIdentifiers()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        QCOMPARE(hw.sdk().setVDDRSOC(1.1), 0);
        // The voltage is converted first, then the overclocking mode is set, and only then is the
        // value written. The extra parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        QCOMPARE(hw.callNames(), (QStringList { "ConvertVoltageToVid", "SetClockOCMode", "SetVDDRSOC" }));
        hw.record().clear();
        // A failing conversion must end both setters with its own code. The list then holds one
        // conversion per setter and no write.
        hw.record().setOperationStatus("cpu.36", 9);
        QCOMPARE(hw.sdk().setVDDRSOC(1.1), 9);
        QCOMPARE(hw.sdk().setGfxClockCurrentValue(2400, 1.2, 0), 9);
        QCOMPARE(hw.callNames(), (QStringList { "ConvertVoltageToVid", "ConvertVoltageToVid" }));
    }

    // The expected call depends on what the component description says: a failed description
    // passes its status on, a tunable component gets both clocks, and any other gets only the
    // second, 1900.
    void ioClockFollowsItsDescription()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        ComponentDetails details {};
        int scale = 0;
        const int detailsStatus = hw.sdk().getComponentDetails(7007, details, scale);
        // Drops calls made by the description query, so that the checks see only those of
        // setIOClock.
        hw.record().clear();
        const int status = hw.sdk().setIOClock(1800, 1900);
        if (detailsStatus != 0) {
            QCOMPARE(status, detailsStatus);
        } else if (details.isTunable) {
            QCOMPARE(args(hw.calls("SetIOClock")), std::string("1800,1900"));
        } else {
            QCOMPARE(args(hw.calls("SetIOClockSingle")), std::string("1900"));
        }
    }

    void isQueries()
    {
        SimulatedHardware hw;
        hw.initialise();
        bool answer = false;
        // This query returns the answer itself as 1 or 0, unlike isSMTEnabled, which returns a
        // status and gives the answer only through the pointer.
        const int available = hw.sdk().isResetMemoryParametersAvailable(&answer);
        QCOMPARE(available, answer ? 1 : 0);
        bool smt = false;
        QCOMPARE(hw.sdk().isSMTEnabled(&smt, 0), 0);
        QVERIFY(smt);
        // An index outside the device list is refused and leaves the answer alone.
        smt = false;
        QCOMPARE(hw.sdk().isSMTEnabled(&smt, 4), -1);
        QVERIFY(!smt);
    }

    void cppcRankingFromStartUpNeedsNoCall()
    {
        SimulatedHardware hw;
        hw.initialise();
        // Starting from false means the query has to write the answer. It must come from what
        // initialise kept, since the record stays empty.
        bool supported = false;
        QCOMPARE(hw.sdk().isCPPCRankingSupported(&supported), 0);
        QVERIFY(supported);
        QVERIFY(hw.record().calls().empty());
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include must
// follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(Tq2SdkSettersTest)
#include "test_tq2sdk_setters.moc"
