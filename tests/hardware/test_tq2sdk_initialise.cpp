// Start-up of the hardware wrapper on the simulated library: loading, device enumeration, the two start-up
// errors and what start-up caches.
#include "ErrorPair.h"
#include "SimulatedHardware.h"

#include <QTest>

#include <atomic>
#include <thread>

using tmtest::SimulatedHardware;

namespace {
// The code of the start-up error `initialise` throws, or 0 when it succeeds.
int startupError(TQ2SDKInterface& sdk, QString* text = nullptr)
{
    // Only ErrorPair is caught, so any other exception escapes and fails the test. The value
    // `initialise` returns is dropped: 0 from here means that nothing was thrown, and `text` is
    // written only on an error.
    try {
        sdk.initialise();
    } catch (const ErrorPair& error) {
        if (text)
            *text = error.text;
        return error.code;
    }
    return 0;
}

} // namespace

// Each test builds its own SimulatedHardware, so faults, cached values and the call record do not
// carry over. `hw.initialise()` leaves the record empty, and the call counts after it rely on
// that; a test that needs the start-up calls themselves starts through `hw.sdk().initialise()`.
class Tq2SdkInitialiseTest : public QObject {
    Q_OBJECT

private slots:
    void initialisesOnEverySupportedProfile_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("ccds");
        QTest::addColumn<int>("cores");
        QTest::newRow("default") << "default.json" << 2 << 16;
        QTest::newRow("one CCD") << "one-ccd.json" << 1 << 8;
        QTest::newRow("four CCDs") << "four-ccd.json" << 4 << 32;
        QTest::newRow("older DDR4") << "ddr4-older.json" << 1 << 8;
    }
    void initialisesOnEverySupportedProfile()
    {
        QFETCH(QString, profile);
        QFETCH(int, ccds);
        QFETCH(int, cores);
        SimulatedHardware hw(profile.toStdString());
        QCOMPARE(startupError(hw.sdk()), 0);
        QVERIFY(hw.sdk().isInitialised());
        // Starting at -1 shows up a getter that returns 0 without writing. Reusing the variable is
        // fine because the two numbers differ in each row: for the default profile a stale 2 from
        // the CCD count would fail against 16 cores.
        int count = -1;
        QCOMPARE(hw.sdk().getCCDCount(count), 0);
        QCOMPARE(count, ccds);
        QCOMPARE(hw.sdk().getCoreCount(count), 0);
        QCOMPARE(count, cores);
    }

    void missingLibraryGives107()
    {
        SimulatedHardware hw;
        // A second wrapper is built on a path that does not exist; the simulation only supplies
        // the base path for it.
        TQ2SDKInterface sdk(hw.libraryPath() + QStringLiteral(".missing"));
        QString text;
        QCOMPARE(startupError(sdk, &text), 107);
        QCOMPARE(text, QStringLiteral("Tunemark Driver not Installed properly.\n\nDriver Not installed!"));
        // Remembered: a second call does not pretend that start-up worked.
        QCOMPARE(startupError(sdk), 107);
        QVERIFY(!sdk.isInitialised());
    }

    void libraryWithoutEntryPointGives107()
    {
        SimulatedHardware hw;
        // A library that is there but lacks the entry point ends with the same code as a missing
        // file, so callers cannot tell the two apart by 107 alone.
        TQ2SDKInterface sdk(QStringLiteral(TM_NO_ENTRY_LIBRARY));
        QCOMPARE(startupError(sdk), 107);
    }

    void deviceFaultsGive110_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("value");
        QTest::newRow("start fails") << "startFails" << 1;
        QTest::newRow("no processor device") << "noProcessorDevice" << 1;
        QTest::newRow("no firmware device") << "noFirmwareDevice" << 1;
        // This row sets a number, where the other rows set a switch: start-up also fails when
        // enumeration works but reports no processors.
        QTest::newRow("processor count 0") << "processorCount" << 0;
    }
    void deviceFaultsGive110()
    {
        QFETCH(QString, fault);
        QFETCH(int, value);
        nlohmann::json faults;
        // The JSON type matters here. The count stays a number, giving {"processorCount": 0},
        // while the other faults become booleans, giving for example {"startFails": true}.
        if (fault == QLatin1String("processorCount"))
            faults[fault.toStdString()] = value;
        else
            faults[fault.toStdString()] = value != 0;
        SimulatedHardware hw(
            SimulatedHardware::profileWith("default.json", { { "faults", { { "hwplat", faults } } } }));
        QString text;
        QCOMPARE(startupError(hw.sdk(), &text), 110);
        QCOMPARE(text,
            QStringLiteral(
                "Tunemark unable to initialize. Kindly reinstall the program.\n\nHence Aborting!"));
        // The failure lasts: a second call on the same wrapper must end with 110 again and not
        // report success.
        QCOMPARE(startupError(hw.sdk()), 110);
    }

    void secondDeviceOfAnotherTypeIsSkipped()
    {
        SimulatedHardware hw(
            SimulatedHardware::profileWith("default.json",
                { { "faults",
                    { { "hwplat", { { "processorCount", 2 }, { "secondDeviceMismatch", true } } } } } }),
            tmtest::typeOnly(20));
        QCOMPARE(startupError(hw.sdk()), 0);
        // Drops the calls made during start-up, so the empty checks at the end cover only what the
        // getters and setters below did.
        hw.record().clear();
        // Processor 1 is a null element: its writes are skipped and count as success.
        QCOMPARE(hw.sdk().setPPT(88, 1, 0), 0);
        bool answer = true;
        QCOMPARE(hw.sdk().isHwOverclockable(&answer, 1), 0);
        // The SMT answer is the flag as last read when the device is not there.
        bool smt = false;
        // Processor 0 has to be asked first: its device is present, and this read leaves the flag
        // that the call for processor 1 then returns.
        QCOMPARE(hw.sdk().isSMTEnabled(&smt, 0), 0);
        QVERIFY(smt);
        // Reset so that the next check proves the call for processor 1 wrote true, rather than
        // seeing the value left by processor 0.
        smt = false;
        QCOMPARE(hw.sdk().isSMTEnabled(&smt, 1), 0);
        QVERIFY(smt);
        QVERIFY(hw.calls("SetPPT").empty());
        QVERIFY(hw.calls("IsHwOverclockable").empty());
    }

    // The default profile gives a list of one processor, so index 1 is already refused with -1.
    // That differs from a null element inside the list, where the same index gives 0.
    void processorIndexOutsideTheListIsRefused()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        QCOMPARE(hw.sdk().setPPT(88, 7, 2), -1);
        QCOMPARE(hw.sdk().setPPT(88, -1, 0), -1);
        QCOMPARE(hw.sdk().setcHTCLimit(90, 3), -1);
        bool answer = true;
        QCOMPARE(hw.sdk().isSMTEnabled(&answer, 1), -1);
        QVERIFY(answer);
        QString text = QStringLiteral("unchanged");
        QCOMPARE(hw.sdk().getChipsetName(text, 2), -1);
        QCOMPARE(text, QStringLiteral("unchanged"));
        double mhz = 1.0;
        // Unlike a bad processor index, a bad core index is no error: the result is 0 and the
        // output keeps its old value, so a caller cannot rely on the status alone.
        QCOMPARE(hw.sdk().getCurrentFrequency(mhz, 999), 0); // a core index outside the live data
        QCOMPARE(mhz, 1.0);
        // The refused calls must not reach the library. The frequency getter may trigger one
        // refresh of the live data, so either no call or exactly that one is accepted.
        QVERIFY(hw.record().calls().empty() || hw.callNames() == QStringList { "UpdateAllCPUData" });
    }

    void wrapperWithoutDevicesRefusesInsteadOfCrashing()
    {
        // Before start-up, or after a failed one, there is no device to call.
        SimulatedHardware hw(SimulatedHardware::profileWith(
            "default.json", { { "faults", { { "hwplat", { { "noFirmwareDevice", true } } } } } }));
        // The wrapper object outlives the failed start-up, and the calls below are made on that
        // same object.
        QVERIFY_THROWS_EXCEPTION(ErrorPair, hw.sdk().initialise());
        TQ2SDKInterface& sdk = hw.sdk();
        int value = 7;
        double volts = 2.0;
        QString text;
        ComponentDetails details {};
        int scale = 0;
        bool on = false;
        QCOMPARE(sdk.setMemCtrlTcl(16), -1);
        QCOMPARE(sdk.setMemVDDQ(1.35), -1);
        QCOMPARE(sdk.setPPT(88, 0, 2), -1);
        QCOMPARE(sdk.setCurveOptimizer(1, 0, 0, 5, 1), -1);
        QCOMPARE(sdk.getMemCtrlTcl(value), -1);
        QCOMPARE(sdk.getMemVDDIO(volts), -1);
        QCOMPARE(sdk.getRobustTrainingMode(on), -1);
        QCOMPARE(sdk.getBIOSDate(text), -1);
        QCOMPARE(sdk.getComponentDetails(3009, details, scale), -1);
        // This lookup reports the absence of a device with 23, so a caller that tests only for -1
        // would miss it.
        QCOMPARE(sdk.getMemoryMappingValueFromIndex(7003, 1, text), 23);
        QCOMPARE(sdk.beginApplySequence(), -1);
    }

    void secondInitialiseCallsNothing()
    {
        SimulatedHardware hw;
        hw.initialise();
        QCOMPARE(hw.sdk().initialise(), 0);
        QVERIFY(hw.record().calls().empty());
    }

    void startUpReadsInOrder()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.sdk().initialise();
        QStringList names = hw.callNames();
        // The order is fixed for this processor class; other classes may differ, as family flag B
        // takes its limits from elsewhere. GetDevice appears twice, once before the device count
        // is known and once after it for the single processor.
        const QStringList expected { "Start", "GetDeviceEnumerator", "GetDevice", "GetDeviceCount",
            "GetDevice", "GetCoreCount", "GetCCDCount", "ReadXprfProfileList", "ReadOppProfileList",
            "GetCppcRanking", "GetMemoryTimingSnapshot", "GetQbxLimits", "GetOverclockingCapabilities" };
        // These two queries are removed before comparing, so the test does not pin how often or
        // where they occur.
        names.removeIf([](const QString& name) {
            return name == QLatin1String("GetKind") || name == QLatin1String("GetIndex");
        });
        QCOMPARE(names, expected);
    }

    // A failing core count does not abort start-up. The count goes from -1 to 0, which shows that
    // the getter wrote the cached zero, and the CCD count read after it is still stored as 2.
    void failingCoreCountKeepsZeroButStoresCcdCount()
    {
        SimulatedHardware hw(SimulatedHardware::profileWith("default.json",
            { { "faults", { { "hwplat", { { "operations", { { "GetCoreCount", 5 } } } } } } } }));
        hw.initialise();
        int count = -1;
        hw.sdk().getCoreCount(count);
        QCOMPARE(count, 0);
        hw.sdk().getCCDCount(count);
        QCOMPARE(count, 2);
    }

    void applyBracket()
    {
        SimulatedHardware hw;
        QCOMPARE(hw.sdk().beginApplySequence(), -1); // no firmware device before start-up
        hw.initialise();
        QCOMPARE(hw.sdk().beginApplySequence(), 0);
        QCOMPARE(hw.sdk().endApplySequence(), 0);
        // Exact equality also shows that the bracket makes no further library calls of its own.
        QCOMPARE(hw.callNames(), (QStringList { "BeginApplySequence", "EndApplySequence" }));
    }

    void liveDataIsRefreshedLazilyOnce()
    {
        SimulatedHardware hw;
        hw.initialise();
        double volts = 0.0;
        QCOMPARE(hw.sdk().getCurrentVoltage(volts), 0);
        QVERIFY(volts > 0.0);
        // Start-up does not fetch live data, so this single call comes from the voltage getter
        // above.
        QCOMPARE(hw.calls("UpdateAllCPUData").size(), std::size_t(1));
        hw.record().setOperationStatus("cpu.77", 5);
        QCOMPARE(hw.sdk().updateAllCPUData(), 5);
        // The block stays valid: the getters read what the last good refresh left and call nothing.
        QCOMPARE(hw.sdk().getCoreTemperature(volts), 0);
        int mhz = 0;
        QCOMPARE(hw.sdk().getAutoOverclockingCPU(mhz), 0);
        // Two in total: one from the first getter and one from the explicit refresh that failed
        // with 5. The temperature and overclock getters added none.
        QCOMPARE(hw.calls("UpdateAllCPUData").size(), std::size_t(2));
    }

    void failedFirstRefreshStillCopiesButNotTheOverclockDelta()
    {
        SimulatedHardware hw(SimulatedHardware::profileWith("default.json",
            { { "faults", { { "hwplat", { { "operations", { { "UpdateAllCPUData", 5 } } } } } } } }));
        hw.initialise();
        int mhz = 1234;
        // With no good refresh yet, the getter passes on the refresh status 5 and leaves its
        // output alone, hence 1234 below.
        QCOMPARE(hw.sdk().getAutoOverclockingCPU(mhz), 5);
        QCOMPARE(mhz, 1234);
        double volts = -2.0;
        QCOMPARE(hw.sdk().getCurrentVoltage(volts), 5);
        // A failed refresh does not mark the live data as valid, so two getters make two attempts,
        // where after a good refresh the second would make none.
        QCOMPARE(hw.calls("UpdateAllCPUData").size(), std::size_t(2)); // each getter tries again
    }

    void overclockModeIsSwitchedOnOnceUntilCleared()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(20));
        hw.initialise();
        QCOMPARE(hw.sdk().setOverclockFreqAllCores(5000, 0), 0);
        QCOMPARE(hw.sdk().setOverclockFreqPerCore(0, 0, 1, 5100), 0);
        // The first setter switches the mode on and sets the flag; the second finds the flag set
        // and goes straight to its own call.
        QCOMPARE(hw.calls("EnableOverclocking").size(), std::size_t(1));
        // The suspend notification clears the flag from a thread of its own.
        std::thread suspend([&] { hw.sdk().setEnabeledOverclockingStatusFlag(false); });
        // Joining first makes the cleared flag visible to the checks below. The next setter must
        // then switch the mode on again, which takes the count from 1 to 2.
        suspend.join();
        QVERIFY(!hw.sdk().overclockingEnabled());
        QCOMPARE(hw.sdk().setOverclockFreqAllCores(5000, 0), 0);
        QCOMPARE(hw.calls("EnableOverclocking").size(), std::size_t(2));
        QCOMPARE(hw.sdk().disableOverclocking(false, 1, 0), 0);
        QVERIFY(!hw.sdk().overclockingEnabled());
    }

    // On type 14 the voltage setter reaches the library directly, without the EnableOverclocking
    // call that the frequency setters make first on type 20.
    void overclockVoltageOnType14SkipsOverclockMode()
    {
        SimulatedHardware hw("default.json", tmtest::typeOnly(14));
        hw.initialise();
        QCOMPARE(hw.sdk().setOverclockCPUVoltage(1.2, 0, 0), 0);
        QVERIFY(hw.calls("EnableOverclocking").empty());
        QCOMPARE(hw.calls("SetOverclockCPUVoltage").size(), std::size_t(1));
    }

    void boostLimitsWithoutFamilyFlags()
    {
        // Without family flag A the firmware packs each limit into the low 16 bits.
        SimulatedHardware hw(SimulatedHardware::profileWith(
                                 "default.json", { { "processor", { { "qbxLimitsPacked", true } } } }),
            tmtest::typeOnly(20));
        hw.initialise();
        QbxLimits limits;
        QCOMPARE(hw.sdk().getQbxLimitRecord(limits), 0);
        // The upper bound catches a value that was not unpacked: a raw 0x00780058 is far above
        // 0xFFFF, while its low 16 bits give 88.
        QVERIFY(limits.pptW > 0 && limits.pptW <= 0xFFFF);
        QCOMPARE(limits.tdcA, 0);
        QCOMPARE(limits.edcA, 0);
        QVERIFY(limits.tdcSocA >= 0 && limits.tdcSocA <= 0xFFFF);
        QCOMPARE(limits.reserved, 0);
    }

    void boostLimitsFromComponentDetailsWithFamilyFlagB()
    {
        ProcessorClass pc = tmtest::typeOnly(20);
        pc.familyFlagB = true;
        SimulatedHardware hw("default.json", pc);
        hw.initialise();
        QbxLimits limits;
        hw.sdk().getQbxLimitRecord(limits);
        ComponentDetails details {};
        int scale = 0;
        QCOMPARE(hw.sdk().getComponentDetails(3009, details, scale), 0);
        // The maximum is divided only when the scale exceeds 1: 142000 with scale 1000 gives 142,
        // and a scale of 0 or 1 leaves it as it is, which also avoids dividing by zero.
        QCOMPARE(limits.pptW, scale > 1 ? details.maximum / scale : details.maximum);
        QCOMPARE(limits.tdcSocA, -1); // only family flag C reads the SOC limits
        QVERIFY(hw.calls("GetQbxLimits").empty());
    }
};

// The guiless main needs no display. The .moc include after it is required because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(Tq2SdkInitialiseTest)
#include "test_tq2sdk_initialise.moc"
