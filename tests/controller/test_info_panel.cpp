// The information drawer's model on simulated PCs: the core counts, what the fill takes from the hardware
// and the system, the scalar that signals only a change, and the empty model of an unsupported processor.
#include "InfoModelHandler.h"
#include "SDKAccessor.h"
#include "SettingsRig.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// The handler is given a borrowed pointer, so each test creates the SDKAccessor before the handler
// and it is destroyed after it. No telemetry is set here; the test of the drawer's clicks adds its
// own.
InfoModelHandler::Collaborators collaborators(SDKAccessor* sdk, bool supported)
{
    InfoModelHandler::Collaborators c;
    c.sdk = sdk;
    c.processorSupported = supported;
    c.processorName = [] { return QStringLiteral("Valmor Simulated Processor"); };
    c.installedVersion = [] { return QStringLiteral("1.2.3.4"); };
    c.memoryType = [] { return QStringLiteral("DDR5"); };
    c.memoryCapacity = [] { return QStringLiteral("32 GB"); };
    c.operatingSystemName = [] { return QStringLiteral("Windows 11"); };
    c.operatingSystemVersion = [] { return QStringLiteral("10.0.22631"); };
    c.architecture = [] { return QStringLiteral("x86_64"); };
    return c;
}
} // namespace

class TestInfoPanel : public QObject {
    Q_OBJECT

private slots:
    // With multithreading the physical count is half the logical one in whole-number division: 16
    // gives 8, 15 gives 7 and 0 stays 0. Without it both counts are the same. Each doubled
    // backslash is a single one in the text.
    void coresText_data()
    {
        QTest::addColumn<int>("logical");
        QTest::addColumn<bool>("smt");
        QTest::addColumn<QString>("expected");
        QTest::newRow("16 with SMT") << 16 << true << "8\\16\n(Physical\\Logical)";
        QTest::newRow("8 without SMT") << 8 << false << "8\\8\n(Physical\\Logical)";
        QTest::newRow("odd count with SMT") << 15 << true << "7\\15\n(Physical\\Logical)";
        QTest::newRow("nothing read") << 0 << false << "0\\0\n(Physical\\Logical)";
    }
    void coresText()
    {
        QFETCH(int, logical);
        QFETCH(bool, smt);
        QFETCH(QString, expected);
        QCOMPARE(InfoModelHandler::coresText(logical, smt), expected);
    }

    // The counts come from the machine: its logical processors and whether multithreading is on.
    void coresFromTheMachine_data()
    {
        // Each patch is JSON laid over the one-ccd.json profile; the empty object leaves that
        // profile as it is.
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("one CCD, SMT") << QByteArray("{}") << "8\\16";
        QTest::newRow("one CCD, SMT off") << QByteArray(R"({"processor": {"smt": false}})") << "8\\8";
        QTest::newRow("two CCDs") << QByteArray(R"({"processor": {"ccds": 2, "stabilityFloors": null}})")
                                  << "16\\32";
    }
    void coresFromTheMachine()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QString, firstLine);
        // The simulated hardware is set up and initialised before the accessor and the handler,
        // because initialize() fills the model and the counts must be readable by then.
        tmtest::SimulatedHardware hw(
            tmtest::SimulatedHardware::profileWith("one-ccd.json", nlohmann::json::parse(patch.constData())));
        hw.initialise();
        SDKAccessor sdk(&hw.sdk());
        InfoModelHandler handler(collaborators(&sdk, true));
        handler.initialize(nullptr);
        QCOMPARE(handler.model()->getStrCores(), firstLine + QStringLiteral("\n(Physical\\Logical)"));
    }

    void fillTakesTheHardwareAndTheSystemFacts()
    {
        tmtest::SimulatedHardware hw;
        hw.initialise();
        SDKAccessor sdk(&hw.sdk());
        InfoModelHandler handler(collaborators(&sdk, true));
        handler.initialize(nullptr);
        const InfoModel* model = handler.model();

        // The expected values are read through the same accessor the handler uses, so the test
        // follows the simulated profile rather than repeating its texts.
        BiosDetails bios;
        sdk.getBIOSDetails(bios);
        CacheDetails caches;
        sdk.getCacheDetails(caches);
        QString chipset;
        sdk.getChipsetName(chipset);
        // Without this guard the comparison of vendors would also pass if both sides were empty.
        QVERIFY(!bios.vendor.isEmpty());
        QCOMPARE(model->getStrVendorName(), bios.vendor);
        QCOMPARE(model->getStrVersion(), bios.version);
        QCOMPARE(model->getStrBIOSDate(), bios.date);
        QCOMPARE(model->getStrL1DataCache(), caches.l1Data);
        QCOMPARE(model->getStrL3Cache(), caches.l3);
        // The model holds the chipset name without surrounding spaces, so the raw text from the
        // accessor is trimmed before it is compared.
        QCOMPARE(model->getStrChipsetInfo(), chipset.trimmed());
        QCOMPARE(model->getStrManufacturerName(), QStringLiteral("Valmor"));
        QCOMPARE(model->getStrDriverVersion(), QStringLiteral("ValmorTunemarkDriverV32"));
        QCOMPARE(model->getStrProductName(), QStringLiteral("tunemark"));
        QCOMPARE(model->getStrProductVersion(), QStringLiteral("1.2.3.4"));
        QCOMPARE(handler.getStrRAMType(), QStringLiteral("DDR5"));
        QCOMPARE(handler.getStrPhysicalSize(), QStringLiteral("32 GB"));
        QVERIFY(model->getStrCopyright().contains(QStringLiteral("Valmor")));
    }

    void scalarSignalsOnlyAChange()
    {
        tmtest::SimulatedHardware hw;
        hw.initialise();
        SDKAccessor sdk(&hw.sdk());
        InfoModelHandler handler(collaborators(&sdk, true));
        handler.initialize(nullptr);
        // The filled scalar is the baseline. The spy is attached after the fill, so it counts only
        // what the updates cause.
        const int filled = handler.model()->getIQBXScalar();
        QSignalSpy changed(handler.model(), &InfoModel::iQBXScalarChanged);
        handler.updateQBXScalar();
        handler.updateQBXScalar();
        QCOMPARE(changed.count(), 0);

        // Adding 2 to the baseline guarantees a different value whatever the profile starts with.
        // After the refresh the first update finds the change and signals; the second finds the
        // same value again, so the count stops at 1.
        QCOMPARE(sdk.setValueByID(3019, filled + 2, WriteTargetImmediate), 0);
        sdk.updateAllCPUData();
        handler.updateQBXScalar();
        handler.updateQBXScalar();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(handler.model()->getIQBXScalar(), filled + 2);
    }

    void unsupportedProcessorLeavesTheModelEmpty()
    {
        // initialise() is left out on purpose of the check at the end: neither the fill nor the
        // scalar's update may reach the hardware of an unsupported processor, so the list of
        // recorded calls must stay empty.
        tmtest::SimulatedHardware hw("unsupported.json");
        SDKAccessor sdk(&hw.sdk());
        InfoModelHandler handler(collaborators(&sdk, false));
        handler.initialize(nullptr);
        handler.updateQBXScalar();
        QVERIFY(handler.model()->getStrProcessorName().isEmpty());
        QVERIFY(handler.model()->getStrCores().isEmpty());
        QVERIFY(handler.model()->getStrCopyright().isEmpty());
        QCOMPARE(handler.model()->getIQBXScalar(), 0);
        QCOMPARE(hw.callNames(), QStringList());
    }

    void drawerClicksAreRecorded()
    {
        tmtest::SettingsRig rig;
        InfoModelHandler::Collaborators c = collaborators(&rig.sdk, true);
        // The rig keeps ownership of the telemetry. It is declared before the handler and so
        // outlives it.
        c.telemetry = rig.telemetry.get();
        InfoModelHandler handler(c);
        handler.initialize(nullptr);
        handler.model()->updateCorvidClick();
        // The click travels from the model through the handler to the telemetry's recorder, and
        // the whole record must match, not just a part of it.
        QVERIFY(rig.recorder.records.contains(QStringLiteral("Actions|UserClicks|Value|Info Button")));
    }
};

// The models need no window, so a QCoreApplication without a GUI is enough.
QTEST_GUILESS_MAIN(TestInfoPanel)
#include "test_info_panel.moc"
