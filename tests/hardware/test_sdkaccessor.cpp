// The component-ID facade against the simulated hardware library: which IDs reach which library
// operation with which arguments, what the accessor answers on its own, and the value conversions.

#include "SDKAccessor.h"

#include "LabelTable.h"
#include "Log.h"
#include "SimulatedHardware.h"

#include <QTest>

#include <platform/SimulatedPc.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

using tmtest::SimulatedHardware;

// A simulated PC with the wrapper initialised and the call record cleared.
std::unique_ptr<SimulatedHardware> startedHardware(const std::string& profile = "default.json",
    const std::optional<ProcessorClass>& processorClass = std::nullopt)
{
    // The profile may be a shipped file name or the JSON text that profileWith() returns. Without
    // a processor class the wrapper uses the machine's own classification.
    auto hw = std::make_unique<SimulatedHardware>(profile, processorClass);
    hw->initialise();
    return hw;
}

// "device name(arguments)" of every call since the last clear, in order.
QStringList callTexts(SimulatedHardware& hw)
{
    // The argument text is taken as the library recorded it, so the expected strings in the tables
    // must match it to the character, as in "cpu0 SetPPT(88000,0)".
    QStringList out;
    for (const HwplatCall& call : hw.record().calls())
        out << QString::fromStdString(call.device + " " + call.name + "(" + call.arguments + ")");
    return out;
}

// Selects which of the accessor's three by-ID readers and writers a row goes through. They are
// separate methods, so an ID that works in one may still be wrong in another.
enum class Kind { Int, Double, Bool };

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Int:
        return "int";
    case Kind::Double:
        return "double";
    case Kind::Bool:
        return "bool";
    }
    // Reached by no enumerator; it gives the function a return value on every path.
    return "?";
}

// Drops the value that was read and returns the status alone, for tests that look at the status,
// the call record or the trace.
int readAs(const SDKAccessor& accessor, int id, Kind kind)
{
    int i = 0;
    double d = 0.0;
    bool b = false;
    switch (kind) {
    case Kind::Int:
        return accessor.getValueByID(id, i);
    case Kind::Double:
        return accessor.getValueByIDDouble(id, d);
    case Kind::Bool:
        return accessor.getValueByIDBool(id, b);
    }
    return 0;
}

// Writes `value` with the writer of `kind` (the bool writer writes value != 0).
int writeAs(const SDKAccessor& accessor, int id, Kind kind, double value, int target = WriteTargetImmediate)
{
    switch (kind) {
    case Kind::Int:
        // The cast drops a fraction before the accessor sees the value. NaN and numbers beyond int
        // must not be paired with Kind::Int, since casting them is undefined; rows with such
        // values use Kind::Double.
        return accessor.setValueByID(id, static_cast<int>(value), target);
    case Kind::Double:
        return accessor.setValueByIDDouble(id, value, target);
    case Kind::Bool:
        return accessor.setValueByIDBool(id, value != 0.0, target);
    }
    return 0;
}

// The value read by the reader of `kind`, as a double (a bool as 0 or 1).
double readValue(const SDKAccessor& accessor, int id, Kind kind, int& status)
{
    // The locals start at zero, so a reader that leaves its argument alone makes this return 0.
    // Check `status` before trusting the result.
    int i = 0;
    double d = 0.0;
    bool b = false;
    switch (kind) {
    case Kind::Int:
        status = accessor.getValueByID(id, i);
        return i;
    case Kind::Double:
        status = accessor.getValueByIDDouble(id, d);
        return d;
    case Kind::Bool:
        status = accessor.getValueByIDBool(id, b);
        return b ? 1.0 : 0.0;
    }
    return 0.0;
}

// The fields not set here keep the defaults of ProcessorClass, so a test that needs another flag
// has to set it itself.
ProcessorClass processorOfType(int type, bool familyFlagB = false)
{
    ProcessorClass processor;
    processor.type = type;
    processor.familyFlagB = familyFlagB;
    return processor;
}

// The PC restarted: firmware writes made before are in force on a wrapper started afresh.
std::unique_ptr<TQ2SDKInterface> restarted(SimulatedHardware& hw, const ProcessorClass& processor)
{
    // The restart comes before the new wrapper starts, so that the new one meets the settings
    // after the restart. It runs on the library of `hw`, which must therefore outlive it, and its
    // calls appear in hw.record(), cleared here of the start-up calls.
    plat::requestRestart("test");
    auto sdk = std::make_unique<TQ2SDKInterface>(hw.libraryPath(), processor);
    sdk->initialise();
    hw.record().clear();
    return sdk;
}

using Operation = std::function<int(const SDKAccessor&)>;

} // namespace

// Lets QTest::addColumn and QFETCH carry these types. The macro has to stand at global scope,
// after the unnamed namespace that defines them.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Operation)

class TestSDKAccessor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Kind>();
        qRegisterMetaType<Operation>();
    }
    // Ends the shared PC, with its wrapper and library, while the test run is still going on, not
    // with the destruction of the test object.
    void cleanupTestCase() { m_shared.reset(); }

    // Qt Test runs these slots in the order of declaration. A slot whose name ends in _data is not
    // a test: it fills the table for the slot named without that ending, which then runs once per
    // row.
    void readsWithoutACase_data();
    void readsWithoutACase();
    void writesWithoutACase_data();
    void writesWithoutACase();
    void memoryProfileMode_data();
    void memoryProfileMode();
    void writesReachTheLibrary_data();
    void writesReachTheLibrary();
    void idsReachTheirWrapperMethods_data();
    void idsReachTheirWrapperMethods();
    void curveOptimizerScopeReads();
    void liveGaugeElements_data();
    void liveGaugeElements();
    void curveShaperRows_data();
    void curveShaperRows();
    void everyLabelledIdAnswers();
    void sharedInstanceUsesTheProgramWrapper();
    void readConversions_data();
    void readConversions();
    void onTheFlyProfile();
    void ecoPresetReadings();
    void limitsInManualMode_data();
    void limitsInManualMode();
    void smtKeepsLegacyCompatibilityMode_data();
    void smtKeepsLegacyCompatibilityMode();
    void recordOperationsServeOnlyTheirIds();
    void recordWritesReachTheLibrary_data();
    void recordWritesReachTheLibrary();
    void recordReads();
    void narrowingWritesRefuseWhatDoesNotFit_data();
    void narrowingWritesRefuseWhatDoesNotFit();
    void biosDetailsReportTheDate();
    void initialiseHasNoFailureResult();
    void coreTypeLists();

private:
    // One simulated PC for the cases that change nothing.
    SimulatedHardware& shared()
    {
        // Built at first use and kept for later rows, while the call record is emptied at every
        // request. Settings do carry over: idsReachTheirWrapperMethods() writes zeros here, so a
        // test that checks a value read from the simulation starts a PC of its own.
        if (!m_shared)
            m_shared = startedHardware();
        m_shared->record().clear();
        return *m_shared;
    }

    // Null until the first call of shared() and again after cleanupTestCase().
    std::unique_ptr<SimulatedHardware> m_shared;
};

// Two answers mean that the by-ID readers have nothing for an ID. In this table the IDs from 7001
// up expect 23, and the others expect -1, among them 7000 and the negated ID -3009. 7003, 8005 and
// 8006 are listed although they have by-ID writers: 7003 is read with getMAMValue() and 8005 with
// getListValueByID().
void TestSDKAccessor::readsWithoutACase_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("expected");

    // Group headings, controls with record readers of their own, and numbers without a row.
    const QList<std::pair<int, int>> cases = {
        { 7001, 23 },
        { 7003, 23 },
        { 7006, 23 },
        { 7007, 23 },
        { 7008, 23 },
        { 7009, 23 },
        { 8000, 23 },
        { 8001, 23 },
        { 8003, 23 },
        { 8005, 23 },
        { 8006, 23 },
        { 8007, 23 },
        { 8008, 23 },
        { 8011, 23 },
        { 8030, 23 },
        { 8102, 23 },
        { 8107, 23 },
        { 9004, 23 },
        { 6001, -1 },
        { 6003, -1 },
        { 7000, -1 },
        { 5001, -1 },
        { 5007, -1 },
        { 5009, -1 },
        { 4101, -1 },
        { 4102, -1 },
        { 4105, -1 },
        { 5000, -1 },
        { 4001, -1 },
        { 4002, -1 },
        { 4006, -1 },
        { 3001, -1 },
        { 3002, -1 },
        { 3020, -1 },
        { 2001, -1 },
        { 2020, -1 },
        { 1014, -1 },
        { 0, -1 },
        { -3009, -1 },
    };
    // Each ID is tried with all three readers, so the 39 IDs give 117 rows. The kind is part of
    // the row name to keep the names distinct.
    for (const Kind kind : { Kind::Int, Kind::Double, Kind::Bool }) {
        for (const auto& [id, expected] : cases)
            QTest::addRow("%d %s", id, kindName(kind)) << id << kind << expected;
    }
}

void TestSDKAccessor::readsWithoutACase()
{
    QFETCH(int, id);
    QFETCH(Kind, kind);
    QFETCH(int, expected);

    SimulatedHardware& hw = shared();
    const SDKAccessor accessor(&hw.sdk());
    // Start values a reader would hardly write by accident; a reader that reset its argument to 0
    // or false would be caught by the comparisons at the end.
    int i = 12345;
    double d = 123.25;
    bool b = true;
    int status = 0;
    switch (kind) {
    case Kind::Int:
        status = accessor.getValueByID(id, i);
        break;
    case Kind::Double:
        status = accessor.getValueByIDDouble(id, d);
        break;
    case Kind::Bool:
        status = accessor.getValueByIDBool(id, b);
        break;
    }
    QCOMPARE(status, expected);
    // An empty record shows that the accessor gave the status itself, without asking the library.
    QCOMPARE(callTexts(hw), QStringList());
    // The caller's value stays as it was.
    QCOMPARE(i, 12345);
    QCOMPARE(d, 123.25);
    QCOMPARE(b, true);
}

// Here -1 means refused, while 0 for ID 3008 means accepted and ignored: writing 1 to it succeeds,
// yet no call is made. 8005 and 8006 are absent because they do have by-ID writers.
void TestSDKAccessor::writesWithoutACase_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    // Live values, headings, read-only memory rows, controls with record writers of their own, and the
    // switches that only accept 0 (6002, 6007) or only act on 0 (3008).
    const QList<int> noCase = { 8007, 8008, 8009, 8013, 8017, 8019, 8003, 8030, 8102, 8107, 4002, 4007, 4103,
        4102, 2003, 2019, 7002, 7004, 7006, 7001, 5005, 5007, 5012, 6005, 3002, 3020, 3001, 1014, 0 };
    for (const Kind kind : { Kind::Int, Kind::Double, Kind::Bool }) {
        for (int id : noCase)
            QTest::addRow("%d %s", id, kindName(kind)) << id << kind << 1.0 << -1;
        QTest::addRow("6002 not zero %s", kindName(kind)) << 6002 << kind << 1.0 << -1;
        QTest::addRow("6007 not zero %s", kindName(kind)) << 6007 << kind << 1.0 << -1;
        QTest::addRow("3008 not zero %s", kindName(kind)) << 3008 << kind << 1.0 << 0;
    }
    // NaN compares unequal to 0, so it must be refused like any other nonzero value and must not
    // switch the optimizer off.
    QTest::newRow("6007 NaN is not zero")
        << 6007 << Kind::Double << std::numeric_limits<double>::quiet_NaN() << -1;
    // Converting 0.25 to int first would give 0 and carry out the switch; the comparison has to be
    // made on the double.
    QTest::newRow("6002 fraction is not zero") << 6002 << Kind::Double << 0.25 << -1;
}

void TestSDKAccessor::writesWithoutACase()
{
    QFETCH(int, id);
    QFETCH(Kind, kind);
    QFETCH(double, value);
    QFETCH(int, expected);

    SimulatedHardware& hw = shared();
    const SDKAccessor accessor(&hw.sdk());
    // The record is not cleared between the targets, so one call under any of them fails the
    // remaining comparisons.
    for (int target : { WriteTargetImmediate, WriteTargetFirmware, WriteTargetBoth }) {
        QCOMPARE(writeAs(accessor, id, kind, value, target), expected);
        QCOMPARE(callTexts(hw), QStringList());
    }
}

// The value written to 8005 is itself an option ID: 8009 selects library mode 1, 8008 selects mode
// 2, and the rest, 8007 included, give 255.
void TestSDKAccessor::memoryProfileMode_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mode");

    QTest::newRow("on the fly") << Kind::Int << 8009.0 << "1";
    QTest::newRow("persistent") << Kind::Int << 8008.0 << "2";
    QTest::newRow("off") << Kind::Int << 8007.0 << "255";
    QTest::newRow("no option") << Kind::Int << 1.0 << "255";
    // Truncation gives 8009; rounding would give 8010, which is not a mode, and the result would
    // be 255.
    QTest::newRow("double truncated first") << Kind::Double << 8009.7 << "1";
    QTest::newRow("double persistent") << Kind::Double << 8008.2 << "2";
    // NaN ends as the off mode with a successful status here, unlike the numeric settings in
    // narrowingWritesRefuseWhatDoesNotFit(), which refuse it with 25.
    QTest::newRow("double NaN") << Kind::Double << std::numeric_limits<double>::quiet_NaN() << "255";
    // A bool becomes 1 or 0, neither of which is an option ID, so true does not switch a profile
    // on.
    QTest::newRow("bool true") << Kind::Bool << 1.0 << "255";
    QTest::newRow("bool false") << Kind::Bool << 0.0 << "255";
}

void TestSDKAccessor::memoryProfileMode()
{
    QFETCH(Kind, kind);
    QFETCH(double, value);
    QFETCH(QString, mode);

    const auto hw = startedHardware();
    // WriteTargetBoth still leads to a single firmware call: this write does not split by target.
    QCOMPARE(writeAs(SDKAccessor(&hw->sdk()), 8005, kind, value, WriteTargetBoth), 0);
    QCOMPARE(callTexts(*hw), QStringList { "bios SetXPRFMode(" + mode + ")" });
}

void TestSDKAccessor::writesReachTheLibrary_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("value");
    // 0 writes at once, 1 to the firmware and 2 to both. For a PPT the first goes to device "cpu0"
    // and the second to "bios". The memory rows reach "bios" even with target 0.
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("calls");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1.35 V is passed on as 1350 mV.
    QTest::newRow("vddq volts to millivolts")
        << 8021 << Kind::Double << 1.35 << 0 << QStringList { "bios SetMemVDDQ(1350)" };
    // The int writer serves a voltage ID too: 1 means one volt and so becomes 1000 mV.
    QTest::newRow("whole volts to a voltage setter")
        << 8020 << Kind::Int << 1.0 << 0 << QStringList { "bios SetMemVDDIO(1000)" };
    QTest::newRow("bool setting") << 8073 << Kind::Bool << 1.0 << 0
                                  << QStringList { "bios SetMemCtrlPowerDownEnable(1)" };
    // 700.9 is cut to 700, not rounded to 701.
    QTest::newRow("timing truncated")
        << 8043 << Kind::Double << 700.9 << 2 << QStringList { "bios SetMemCtrlTrfc(700)" };
    // For a numeric setting the bool writer sends true as 1.
    QTest::newRow("timing as bool") << 8036 << Kind::Bool << 1.0 << 0
                                    << QStringList { "bios SetMemCtrlTcl(1)" };
    QTest::newRow("profile") << 8006 << Kind::Int << 1.0 << 0 << QStringList { "bios SetXPRFProfile(1)" };
    QTest::newRow("memory clock") << 8014 << Kind::Int << 3000.0 << 0
                                  << QStringList { "bios SetCurrentMemClock(3000)" };
    QTest::newRow("eco preset to firmware")
        << 3016 << Kind::Int << 1.0 << 1 << QStringList { "bios SetEcoMode(1)" };
    // The fraction goes before the conversion to milliwatts: 142.9 W is cut to 142 and sent as
    // 142000, not as 142900.
    QTest::newRow("ppt truncated to firmware")
        << 3009 << Kind::Double << 142.9 << 1 << QStringList { "bios SetPPT(142000)" };
    // The immediate write comes first and the firmware write second; the comparison covers the
    // order too.
    QTest::newRow("ppt to both") << 3009 << Kind::Int << 88.0 << 2
                                 << QStringList { "cpu0 SetPPT(88000,0)", "bios SetPPT(88000)" };
    QTest::newRow("soc edc at once") << 3015 << Kind::Int << 90.0 << 0
                                     << QStringList { "cpu0 SetEDCSOC(90000,0)" };
    QTest::newRow("graphics offset to firmware")
        << 6008 << Kind::Int << 7.0 << 1 << QStringList { "bios SetGFXCurveOptimizer(7)" };
    QTest::newRow("graphics curve optimizer off")
        << 6007 << Kind::Bool << 0.0 << 0 << QStringList { "cpu0 SetGFXCurveOptimizer(0)" };
    // 3008 and 6002 share one library operation and differ in its argument, 1 here and 2 for the
    // graphics side. A swapped argument would switch off the wrong overclock with a successful
    // status.
    QTest::newRow("manual mode off") << 3008 << Kind::Int << 0.0 << 2
                                     << QStringList { "cpu0 DisableOverclocking(1)" };
    QTest::newRow("graphics default mode")
        << 6002 << Kind::Bool << 0.0 << 0 << QStringList { "cpu0 DisableOverclocking(2)" };
    // The writer tests for "not zero", which NaN satisfies, so NaN selects mode 1 and 0 selects
    // mode 2.
    QTest::newRow("memory access mode NaN is on")
        << 7003 << Kind::Double << nan << 0 << QStringList { "bios SetMemoryInterleaveMode(1)" };
    QTest::newRow("memory access mode zero is off")
        << 7003 << Kind::Double << 0.0 << 0 << QStringList { "bios SetMemoryInterleaveMode(2)" };
    // Target 1 asks for the firmware, yet the call goes to "cpu0": this limit is written at once
    // whatever the target.
    QTest::newRow("temperature limit ignores the target")
        << 7005 << Kind::Int << 90.0 << 1 << QStringList { "cpu0 SetcHTCLimit(90,0)" };
}

void TestSDKAccessor::writesReachTheLibrary()
{
    QFETCH(int, id);
    QFETCH(Kind, kind);
    QFETCH(double, value);
    QFETCH(int, target);
    QFETCH(QStringList, calls);

    // Each row changes settings, so it gets a fresh PC and no row depends on the ones before it.
    const auto hw = startedHardware();
    QCOMPARE(writeAs(SDKAccessor(&hw->sdk()), id, kind, value, target), 0);
    QCOMPARE(callTexts(*hw), calls);
}

// The expected names are those of the wrapper's trace, not of the library's calls, so a wrong
// getter shows up even where two settings happen to hold the same value.
void TestSDKAccessor::idsReachTheirWrapperMethods_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QStringList>("methods");

    // Which wrapper methods each ID reaches, in order: "ID:read methods:write methods", an empty side
    // meaning no call. A row pointing at a neighbour's getter or setter (a different timing, the IOD rail
    // instead of the CCD rail) reads or writes the wrong register without any error.
    const char* rows[] = {
        "2002:getCorePeakSpeed:",
        "2003:getCoreTemperature:",
        "2004:getPowerMonitorDetails:",
        "2011:getPowerMonitorDetails:",
        "2015:getCPUTelemetryVoltage_0:",
        "2016:getCPUTelemetryVoltage_0:",
        "2017:getCPUTelemetryVoltage_1:",
        "2018:getSOCTelemetryVoltage:",
        "2019:getIOClockValue:",
        "3004:getCurrentOCMode:",
        "3005:getCurrentOCMode:",
        "3008:getCurrentOCMode:disableOverclocking",
        "3009:getCurrentOCMode,getPowerMonitorDetails:setPPT",
        "3010:getCurrentOCMode,getPowerMonitorDetails:setTDC",
        "3011:getCurrentOCMode,getPowerMonitorDetails:setEDC",
        "3012:getCurrentOCMode,getPowerMonitorDetails:setTDCVDD",
        "3013:getCurrentOCMode,getPowerMonitorDetails:setTDCSOC",
        "3014:getCurrentOCMode,getPowerMonitorDetails:setEDCVDD",
        "3015:getCurrentOCMode,getPowerMonitorDetails:setEDCSOC",
        "3016:getCurrentOCMode:setEcoMode",
        "3017:getAutoOverclockingCPU:setAutoOverClockingCPU",
        "3018:getAutoOverclockingGPU:setAutoOverClockingGPU",
        "3019:getQBXScalarValue:setQBXScalarValue",
        "4008:getCurrentCurveOptimizerStatus:",
        "5003::setOverclockFreqAllCores",
        "5005:getActiveCCDCount:",
        "5011:getCurrentVoltage:setOverclockCPUVoltage",
        "5013:getCurrentVoltage_1:",
        "5016:getCurrentVoltage_1:",
        "5017:getAvgCoreVoltage:",
        "5019:getAvgCoreVoltage_1:",
        "6002:isGfxOverclockingEnabled:",
        "6005:getGfxClockCurrentValue:",
        "6006:getVDDCR_SOC:",
        "6007:getGFXCurveOptimizer:",
        "6008:getGFXCurveOptimizer:setGFXCurveOptimizer",
        "7002:isSMTEnabled:",
        "7003::setMemoryInterleaveMode",
        "7004:getLCMMode:",
        "7005:getcHTCLimit:setcHTCLimit",
        "8005::setXPRFMode",
        "8006::setXPRFProfile",
        "8010:IsXPRFProfileApplied:activateXPRFProfile",
        "8013:getCurrentMemClock,getCurrentFabClock:",
        "8014:getCurrentMemClock:setCurrentMemClock",
        "8015:getCurrentFabClock:setCurrentFCLK",
        "8016:getUClockMode:setUClockMode",
        "8017:getUClockValue:",
        "8019:getMemVDDIO,getMemVDDQ:",
        "8020:getMemVDDIO:setMemVDDIO",
        "8021:getMemVDDQ:setMemVDDQ",
        "8022:getMemApuVDDIO:setMemAPUVDDIO",
        "8023:getMemVDD11S3:setMemVDD11S3",
        "8024:getCurrentVDDMisc:setMemVDDMisc",
        "8025:getMemVTT:setMemVTT",
        "8026:getVDDCR_SOC:setVDDRSOC",
        "8027:getCurrentCLDOVDDP:setCldoVDDP",
        "8028:getCurrentCLDOVDDG:setCldoVDDG",
        "8029:getCurrentCLDOVDDG:setCldoVDDG_IOD",
        "8034:getMemCtrlVPP:setMemCtrlVPP",
        "8036:getMemCtrlTcl:setMemCtrlTcl",
        "8037:getMemCtrlTrp:setMemCtrlTrp",
        "8038:getMemCtrlTrcdrd:setMemCtrlTrcdrd",
        "8039:getMemCtrlTrcdwr:setMemCtrlTrcdwr",
        "8040:getMemCtrlTrc:setMemCtrlTrc",
        "8041:getMemCtrlTras:setMemCtrlTras",
        "8042:getMemCtrlTcwl:setMemCtrlTcwl",
        "8043:getMemCtrlTrfc:setMemCtrlTrfc",
        "8044:getMemCtrlTrfc2:setMemCtrlTrfc2",
        "8045:getMemCtrlTrfc4:setMemCtrlTrfc4",
        "8046:getMemCtrlTfaw:setMemCtrlTfaw",
        "8047:getMemCtrlTrrdS:setMemCtrlTrrdS",
        "8048:getMemCtrlTrrdL:setMemCtrlTrrdL",
        "8049:getMemCtrlTwr:setMemCtrlTwr",
        "8050:getMemCtrlTwtrS:setMemCtrlTwtrS",
        "8051:getMemCtrlTwtrL:setMemCtrlTwtrL",
        "8052:getMemCtrlTCke:setMemCtrlTCke",
        "8053:getMemCtrlTrtp:setMemCtrlTrtp",
        "8054:getMemCtrlTrdrdSc:setMemCtrlTrdrdSc",
        "8055:getMemCtrlTrdrdScL:setMemCtrlTrdrdScL",
        "8056:getMemCtrlTrdrdSd:setMemCtrlTrdrdSd",
        "8057:getMemCtrlTrcpage:setMemCtrlTrcpage",
        "8058:getMemCtrlTrdrdDd:setMemCtrlTrdrdDd",
        "8059:getMemCtrlTwrwrSc:setMemCtrlTwrwrSc",
        "8060:getMemCtrlTwrwrScL:setMemCtrlTwrwrScL",
        "8061:getMemCtrlTwrwrSd:setMemCtrlTwrwrSd",
        "8062:getMemCtrlTwrwrDd:setMemCtrlTwrwrDd",
        "8063:getMemCtrlTrdwr:setMemCtrlTrdwr",
        "8064:getMemCtrlTrcd:setMemCtrlTrcd",
        "8065:getMemCtrlTrfcSb:setMemCtrlTrfcSb",
        "8066:getMemCtrlTwrrd:setMemCtrlTwrrd",
        "8068:getMemCtrlCmd2t:setMemCtrlCmd2t",
        "8069:getMemCtrlGearDownEn:setMemCtrlGearDownEn",
        "8070:getMemCtrlDRAMDataDriveStrength:setMemCtrlDRAMDataDriveStrength",
        "8071:getMemCtrlDRAMDataDriveStrength_PullUp:setDRAMDataDriveStrengthPullUp",
        "8072:getMemCtrlDRAMDataDriveStrength_PullDown:setDRAMDataDriveStrengthPullDown",
        "8073:getMemCtrlPowerDownEnable:setMemCtrlPowerDownEnable",
        "8074:getMemCtrlPROCDataDriveStrength:setMemCtrlPROCDataDriveStrength",
        "8075:getProcDataDriveStrengthPullUp:setProcDataDriveStrengthPullUp",
        "8076:getProcDataDriveStrengthPullDown:setProcDataDriveStrengthPullDown",
        "8077:getMemCtrlProcODT:setMemCtrlProcODT",
        "8078:getMemCtrlProcODTCA:setMemCtrlProcODTCA",
        "8079:getMemCtrlProcODTCK:setMemCtrlProcODTCK",
        "8080:getMemCtrlProcODTDQ:setMemCtrlProcODTDQ",
        "8081:getMemCtrlProcODTDQS:setMemCtrlProcODTDQS",
        "8082:getMemCtrlProcODT_PullUp:setMemCtrlProcODTPullUp",
        "8083:getMemCtrlProcODT_PullDown:setMemCtrlProcODTPullDown",
        "8085:getMemCtrlRttNom:setMemCtrlRttNom",
        "8086:getMemCtrlRttWR:setMemCtrlRttWR",
        "8087:getMemCtrlRttNomWr:setMemCtrlRttNomWr",
        "8088:getMemCtrlRttNomRd:setMemCtrlRttNomRd",
        "8089:getMemCtrlRttParkDqs:setMemCtrlRttParkDqs",
        "8090:getMemCtrlRttPark:setMemCtrlRttPark",
        "8092:getMemCtrlCsOdtSetup:setMemCtrlCsOdtSetup",
        "8093:getMemCtrlAddrCmdSetup:setMemCtrlAddrCmdSetup",
        "8094:getMemCtrlCkeSetup:setMemCtrlCkeSetup",
        "8096:getMemCtrlCadBusClkDrvStren:setMemCtrlCadBusClkDrvStren",
        "8097:getMemCtrlCadBusAddrCmdDrvStren:setMemCtrlCadBusAddrCmdDrvStren",
        "8098:getMemCtrlCadBusCsOdtCmdDrvStren:setMemCtrlCadBusCsOdtCmdDrvStren",
        "8099:getMemCtrlCadBusCkeDrvStren:setMemCtrlCadBusCkeDrvStren",
        "8100:getProcCSDriveStrength:setProcCSDriveStrength",
        "8101:getProcCKDriveStrength:setProcCKDriveStrength",
        "8103:getVeltoRXData:setVeltoRXData",
        "8104:getVeltoTXData:setVeltoTXData",
        "8105:getVeltoControlLine:setVeltoControlLine",
        "8106:getRobustTrainingMode:setRobustTrainingMode",
    };
    for (const char* row : rows) {
        // Empty parts are kept, so a row needs exactly two colons:
        // "5003::setOverclockFreqAllCores" splits into "5003", "" and the write method. With a
        // colon missing, parts[2] would be out of range.
        const QStringList parts = QString::fromLatin1(row).split(QLatin1Char(':'));
        const int id = parts[0].toInt();
        for (const bool write : { false, true }) {
            const QString methods = parts[write ? 2 : 1];
            // An empty side adds no row; that such an ID makes no call there is not checked by
            // this test.
            if (!methods.isEmpty())
                QTest::addRow("%d %s", id, write ? "write" : "read")
                    << id << write << methods.split(QLatin1Char(','));
        }
    }
}

void TestSDKAccessor::idsReachTheirWrapperMethods()
{
    QFETCH(int, id);
    QFETCH(bool, write);
    QFETCH(QStringList, methods);

    SimulatedHardware& hw = shared();
    const SDKAccessor accessor(&hw.sdk());
    // Zero is the one value every writer acts on (3008, 6002 and 6007 write only 0).
    for (const Kind kind : { Kind::Int, Kind::Double, Kind::Bool }) {
        QStringList traced;
        {
            // A trace line looks like "setPPT;;88000,0,2", and the part before the first semicolon
            // is the method name. The sink lives just for this block, so it catches the one
            // accessor call.
            Log::ScopedSink sink(
                [&traced](const QString& line) { traced << line.section(QLatin1Char(';'), 0, 0); });
            if (write)
                writeAs(accessor, id, kind, 0.0);
            else
                readAs(accessor, id, kind);
        }
        // The wrapper may trace helpers of its own in between; the listed methods come in order.
        qsizetype from = 0;
        // The search goes on behind the last hit. For 3009 getPowerMonitorDetails must therefore
        // be traced after getCurrentOCMode, and one entry cannot satisfy two expected methods.
        for (const QString& method : methods) {
            from = traced.indexOf(method, from);
            QVERIFY2(from >= 0,
                qPrintable(
                    QStringLiteral("%1 %2 missing from %3").arg(kindName(kind), method, traced.join(' '))));
            ++from;
        }
    }
}

void TestSDKAccessor::curveOptimizerScopeReads()
{
    // Each scope ID reads 1 only while its own scope is in force, and 0 while the optimizer is off.
    const auto hw = startedHardware();
    const SDKAccessor accessor(&hw->sdk());
    // Collects nine values, three readers for each of the three scope IDs. One failed read makes
    // the list empty, which cannot equal an expected list of nine.
    const auto scopes = [&] {
        QList<double> values;
        for (int id : { 4007, 4008, 4009 }) {
            for (const Kind kind : { Kind::Int, Kind::Double, Kind::Bool }) {
                int status = -99;
                values << readValue(accessor, id, kind, status);
                if (status != 0)
                    return QList<double>();
            }
        }
        return values;
    };
    QCOMPARE(scopes(), QList<double>(9, 0.0));
    // The setting holds scope, die, core and offset in that order. 4009 selects the per-core scope
    // itself, so its three readers, the last three values, turn to 1.
    QCOMPARE(accessor.setCurveOptimizer(4009, { 0, 1, 3, -10 }, WriteTargetImmediate), 0);
    QCOMPARE(scopes(), QList<double>({ 0, 0, 0, 0, 0, 0, 1, 1, 1 }));
    // An all-cores offset replaces the per-core one: the 4007 values become 1 and the 4009 values
    // fall back to 0, so two scopes are not reported together.
    QCOMPARE(accessor.setCurveOptimizer(4007, { 0, 0, 0, -4 }, WriteTargetImmediate), 0);
    QCOMPARE(scopes(), QList<double>({ 1, 1, 1, 0, 0, 0, 0, 0, 0 }));
}

// Some IDs share an element of the live record: 2007 and 2011 both show the TDC value, 2009 and
// 2013 both the EDC value. The rail 1 IDs 2012 and 2014 have elements of their own.
void TestSDKAccessor::liveGaugeElements_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("element");
    QTest::addColumn<bool>("whole"); // the double reader drops the fraction too

    QTest::newRow("cpu power") << 2004 << int(PM_CPU_POWER) << false;
    QTest::newRow("soc power") << 2005 << int(PM_SOC_POWER) << false;
    QTest::newRow("ppt") << 2006 << int(PM_PPT_VALUE) << true;
    QTest::newRow("tdc") << 2007 << int(PM_TDC_VALUE) << true;
    QTest::newRow("tdc rail 0") << 2011 << int(PM_TDC_VALUE) << true;
    QTest::newRow("soc tdc") << 2008 << int(PM_SOC_TDC_VALUE) << true;
    QTest::newRow("edc") << 2009 << int(PM_EDC_VALUE) << true;
    QTest::newRow("edc rail 0") << 2013 << int(PM_EDC_VALUE) << true;
    QTest::newRow("soc edc") << 2010 << int(PM_SOC_EDC_VALUE) << true;
    QTest::newRow("tdc rail 1") << 2012 << int(PM_TDC1_VALUE) << true;
    QTest::newRow("edc rail 1") << 2014 << int(PM_EDC1_VALUE) << true;
}

void TestSDKAccessor::liveGaugeElements()
{
    QFETCH(int, id);
    QFETCH(int, element);
    QFETCH(bool, whole);

    // Every read of the live record advances the simulation one step, so the expected record comes from
    // a twin PC that took the same steps. Two voltage rails, so that the rail 1 elements are not zero.
    const auto twin = startedHardware("four-ccd.json");
    PowerMonitorBlock block {};
    // The twin is read once, and so is each PC in the loop below. A second read on either side
    // would compare different simulation steps.
    QCOMPARE(SDKAccessor(&twin->sdk()).getPowerMonitorDetails(block), 0);
    const double live = block.values[element];
    // Guards the test itself: with a whole number, truncating and passing the value on would give
    // the same result and a wrong conversion would go unnoticed.
    QVERIFY2(live != std::trunc(live), "a fraction shows which conversion ran");
    for (const Kind kind : { Kind::Int, Kind::Double }) {
        const auto hw = startedHardware("four-ccd.json");
        int status = -99;
        const double value = readValue(SDKAccessor(&hw->sdk()), id, kind, status);
        QCOMPARE(status, 0);
        const bool truncated = kind == Kind::Int || whole;
        // Where the fraction is kept, the double carries just the precision of a float, so the
        // expected value takes the same way through float before the comparison.
        QCOMPARE(value, truncated ? std::trunc(live) : double(float(live)));
    }
}

// Two refusals are told apart: -1 for an ID or a count of values that does not fit the operation,
// and 25 for a value beyond a signed byte. Neither reaches the library.
void TestSDKAccessor::curveShaperRows_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("three signed bytes")
        << 4105 << QList<int> { -128, 5, 127 } << 0 << QStringList { "cpu0 SetCurveShaper(2,[-128 5 127])" };
    // Cut to its low byte, 300 would have become 44, a plausible setting; hence the refusal.
    QTest::newRow("a value beyond a byte") << 4105 << QList<int> { 300, 5, 7 } << 25 << QStringList();
    QTest::newRow("four values") << 4105 << QList<int> { 1, 2, 3, 4 } << -1 << QStringList();
    QTest::newRow("two values") << 4103 << QList<int> { 1, 2 } << -1 << QStringList();
    QTest::newRow("no values") << 4107 << QList<int>() << -1 << QStringList();
    // 4102 is the ID that reads the whole table with getCurveShaper(); it takes no write, even
    // with three valid values.
    QTest::newRow("table id") << 4102 << QList<int> { 1, 2, 3 } << -1 << QStringList();
    QTest::newRow("mode id") << 4108 << QList<int> { 1, 2, 3 } << -1 << QStringList();
}

void TestSDKAccessor::curveShaperRows()
{
    QFETCH(int, id);
    QFETCH(QList<int>, values);
    QFETCH(int, expected);
    QFETCH(QStringList, calls);

    const auto hw = startedHardware();
    QCOMPARE(SDKAccessor(&hw->sdk()).setCurveShaper(id, values, WriteTargetImmediate), expected);
    QCOMPARE(callTexts(*hw), calls);
}

void TestSDKAccessor::everyLabelledIdAnswers()
{
    // Every reader and writer of every labelled ID returns a status that means something: success, the
    // accessor's own -1 or 23 without touching the library, or the status of a library call it made.
    const auto hw = startedHardware();
    const SDKAccessor accessor(&hw->sdk());
    const QList<ComponentId> ids = LabelTable::ids();
    // The number has to follow the label table: adding or removing a labelled ID means changing it
    // here.
    QCOMPARE(ids.size(), 193);
    int answered = 0;
    for (ComponentId id : ids) {
        // Becomes true once a reader or writer of the ID calls the library or returns 0.
        bool someCase = false;
        for (const Kind kind : { Kind::Int, Kind::Double, Kind::Bool }) {
            for (const bool write : { false, true }) {
                // Cleared before each access, so the calls found below belong to this reader or
                // writer alone. Settings written by earlier IDs stay in force, which does no harm
                // because values are not compared.
                hw->record().clear();
                const int status = write ? writeAs(accessor, id, kind, 1.0) : readAs(accessor, id, kind);
                // A copy, so the check does not depend on what the record holds later.
                const std::vector<HwplatCall> calls = hw->record().calls();
                const QString where = QStringLiteral("%1 %2 %3 -> %4")
                                          .arg(id)
                                          .arg(write ? "write" : "read")
                                          .arg(kindName(kind))
                                          .arg(status);
                if (calls.empty()) {
                    // 0 without a call is legitimate: writing 1 to 3008, for example, is accepted
                    // and does nothing.
                    QVERIFY2(status == 0 || status == -1 || status == 23, qPrintable(where));
                } else {
                    someCase = true;
                    // One access may make several calls, and the accessor may return the status of
                    // any of them, so a match with one is enough. Success is accepted even if a
                    // call among them failed.
                    bool fromLibrary = status == 0;
                    for (const HwplatCall& call : calls)
                        fromLibrary = fromLibrary || call.status == status;
                    QVERIFY2(fromLibrary, qPrintable(where));
                }
                someCase = someCase || status == 0;
            }
        }
        if (someCase)
            ++answered;
    }
    // Headings and controls with record operations of their own answer no by-ID reader or writer.
    QVERIFY(answered > 100);
}

// Compares pointers and starts nothing: an accessor made without a wrapper uses the one from
// TQ2SDKInterface::getInstance(), so accessors made in different places work on the same hardware
// state.
void TestSDKAccessor::sharedInstanceUsesTheProgramWrapper()
{
    SDKAccessor first;
    SDKAccessor second;
    QCOMPARE(first.sdk(), &TQ2SDKInterface::getInstance());
    QCOMPARE(second.sdk(), first.sdk());
    QCOMPARE(SDKAccessor::getInstance(), SDKAccessor::getInstance());
    QCOMPARE(SDKAccessor::getInstance()->sdk(), first.sdk());
}

void TestSDKAccessor::readConversions_data()
{
    // A JSON merge patch on default.json, chosen so that truncating, rounding and passing the
    // value on give different results; "{}" leaves the machine as shipped.
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<int>("id");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("expected");

    // The simulation caps the temperature at the thermal limit (one below the cool package holds it
    // there), the SOC rail's power at what its current limit allows at its voltage (5 A at 1.3 V), and
    // reports the SOC voltage as the profile sets it.
    const QByteArray hot = R"({"processor": {"limits": {"thermalLimitC": 30.8}}})";
    // 5 A at 1.3 V is 6.5 W: the double reader must return 6.5 and the int reader 6.
    const QByteArray power
        = R"({"processor": {"limits": {"socTdcA": 5, "socEdcA": 45}, "voltages": {"socV": 1.3}}})";
    // 1.2996 V rounds to 1.300 at three decimals; cut there it would be 1.299. The int readers
    // give 1.
    const QByteArray soc = R"({"processor": {"voltages": {"socV": 1.2996}}})";
    // 30.8 degrees read as 30 through the double reader as well; this reading does not keep its
    // fraction, unlike the power below.
    QTest::newRow("temperature in whole degrees as double") << hot << 2003 << Kind::Double << 30.0;
    QTest::newRow("temperature as int") << hot << 2003 << Kind::Int << 30.0;
    QTest::newRow("temperature as bool") << hot << 2003 << Kind::Bool << 1.0;
    QTest::newRow("power keeps its fraction") << power << 2005 << Kind::Double << 6.5;
    QTest::newRow("power as int") << power << 2005 << Kind::Int << 6.0;
    QTest::newRow("graphics voltage to three decimals") << soc << 6006 << Kind::Double << 1.3;
    QTest::newRow("graphics voltage as int") << soc << 6006 << Kind::Int << 1.0;
    QTest::newRow("soc voltage to three decimals") << soc << 8026 << Kind::Double << 1.3;
    QTest::newRow("soc voltage as int") << soc << 8026 << Kind::Int << 1.0;

    // The default memory runs at 3000 MHz with a 2000 MHz fabric and 1.35 V on both PMIC rails.
    QTest::newRow("clocks differ") << QByteArray("{}") << 8013 << Kind::Int << 0.0;
    // Raising the fabric clock from 2000 to the memory's 3000 makes the two clocks equal, and 8013
    // then reads 1.
    QTest::newRow("clocks equal") << QByteArray(R"({"memory": {"timings": {"fclk.mhz": 3000}}})") << 8013
                                  << Kind::Bool << 1.0;
    QTest::newRow("voltages equal") << QByteArray("{}") << 8019 << Kind::Double << 1.0;
    // One millivolt of difference, 1351 against 1350, is enough for 8019 to read 0.
    QTest::newRow("voltages differ") << QByteArray(R"({"memory": {"timings": {"vddq.mv": 1351}}})") << 8019
                                     << Kind::Int << 0.0;
    // 1.35 V is cut to 1, so the int reader of a voltage is of little use for showing it.
    QTest::newRow("volts as int") << QByteArray("{}") << 8020 << Kind::Int << 1.0;
    QTest::newRow("volts as double") << QByteArray("{}") << 8020 << Kind::Double << 1.35;
    QTest::newRow("clock as double") << QByteArray("{}") << 8014 << Kind::Double << 3000.0;
    QTest::newRow("timing as double")
        << QByteArray(R"({"memory": {"timings": {"tcl": 34}}})") << 8036 << Kind::Double << 34.0;
    QTest::newRow("timing as bool") << QByteArray(R"({"memory": {"timings": {"tcl": 34}}})") << 8036
                                    << Kind::Bool << 1.0;
}

void TestSDKAccessor::readConversions()
{
    QFETCH(QByteArray, patch);
    QFETCH(int, id);
    QFETCH(Kind, kind);
    QFETCH(double, expected);

    const auto hw
        = startedHardware(SimulatedHardware::profileWith("default.json", nlohmann::json::parse(patch)));
    // Starts at a value no case expects, so a reader that left the status unset would fail the
    // check.
    int status = -99;
    const double value = readValue(SDKAccessor(&hw->sdk()), id, kind, status);
    QCOMPARE(status, 0);
    QCOMPARE(value, expected);
}

void TestSDKAccessor::onTheFlyProfile()
{
    const auto hw = startedHardware();
    const SDKAccessor accessor(&hw->sdk());

    // No profile in force yet: the caller's value stays.
    int value = -7;
    // Success does not mean that a value was written. A caller has to preset its variable to
    // recognise that no profile is in force.
    QCOMPARE(accessor.getValueByID(8009, value), 0);
    QCOMPARE(value, -7);
    // 8010 is on or off, and only the on-the-fly mode has something to switch.
    QCOMPARE(accessor.setValueByID(8010, 1, WriteTargetImmediate), 5);

    // The persistent mode with the second module profile: its index is the value after the restart.
    QCOMPARE(accessor.setValueByID(8005, 8008, WriteTargetImmediate), 0);
    // Profile indexes count from 0, so 1 is the second one. Mode and profile are both firmware
    // settings and are read back after restarted() has made them count.
    QCOMPARE(accessor.setValueByID(8006, 1, WriteTargetImmediate), 0);
    const auto persistent = restarted(*hw, processorOfType(20));
    const SDKAccessor afterRestart(persistent.get());
    QCOMPARE(afterRestart.getValueByID(8009, value), 0);
    QCOMPARE(value, 1);
    double asDouble = 0.0;
    // The double reader returns the same profile index as the int reader.
    QCOMPARE(afterRestart.getValueByIDDouble(8009, asDouble), 0);
    QCOMPARE(asDouble, 1.0);

    // On the fly: 8010 switches the selected profile on and off.
    QCOMPARE(afterRestart.setValueByID(8005, 8009, WriteTargetImmediate), 0);
    // Changing the mode needs a restart once more; a wrapper started afresh then reports the
    // on-the-fly mode.
    const auto onTheFly = restarted(*hw, processorOfType(20));
    const SDKAccessor otf(onTheFly.get());
    // Starts as true, so the check for false also proves that the reader wrote the value.
    bool applied = true;
    QCOMPARE(otf.getValueByIDBool(8010, applied), 0);
    QVERIFY(!applied);
    // In this mode the switch works both ways without a restart, as the reads after each write
    // show.
    QCOMPARE(otf.setValueByIDBool(8010, true, WriteTargetImmediate), 0);
    QCOMPARE(otf.getValueByIDBool(8010, applied), 0);
    QVERIFY(applied);
    QCOMPARE(otf.setValueByIDBool(8010, false, WriteTargetImmediate), 0);
    QCOMPARE(otf.getValueByIDBool(8010, applied), 0);
    QVERIFY(!applied);

    // A failed list read leaves the value and reports the status.
    hw->record().setOperationStatus("bios.166", 5);
    value = -7;
    // The fault set above names the device and the operation number. The status it plants comes
    // back unchanged, and -7 stays in the caller's variable.
    QCOMPARE(otf.getValueByID(8009, value), 5);
    QCOMPARE(value, -7);
}

void TestSDKAccessor::ecoPresetReadings()
{
    {
        // Newer parts report the preset in force in bits 4-5 of the mode word.
        const auto hw = startedHardware("default.json", processorOfType(20));
        const SDKAccessor accessor(&hw->sdk());
        QCOMPARE(accessor.setValueByID(3016, 2, WriteTargetImmediate), 0);
        QCOMPARE(accessor.updateAllCPUData(), 0);
        int word = 0;
        QCOMPARE(accessor.getCurrentOCMode(3002, word), 0);
        // The mask 0x30 covers bits 4 and 5; preset 2 shifted left by four gives 0x20.
        QCOMPARE(word & 0x30, 0x20);
        int status = -99;
        QCOMPARE(readValue(accessor, 3016, Kind::Int, status), 2.0);
        QCOMPARE(status, 0);
        // As a bool the preset number 2 becomes 1: some preset is in force, but not which one.
        QCOMPARE(readValue(accessor, 3016, Kind::Bool, status), 1.0);
        // 3003 answers whether a preset is in force, so it reads 1 here although the preset is
        // number 2.
        QCOMPARE(readValue(accessor, 3003, Kind::Int, status), 1.0);
        QCOMPARE(readValue(accessor, 3003, Kind::Double, status), 1.0);
    }

    // Type 11 answers from the firmware's byte, without the mode word.
    const auto hw = startedHardware("default.json", processorOfType(11));
    const SDKAccessor accessor(&hw->sdk());
    // The expected value is fetched straight from the wrapper, so the test does not depend on what
    // the default profile holds.
    bool firmwareFlag = true;
    const int flagStatus = hw->sdk().getMemoryModeFlag(firmwareFlag);
    // Removes the direct read above from the record, so that the single call counted at the end is
    // the accessor's own.
    hw->record().clear();
    int status = -99;
    const double value = readValue(accessor, 3003, Kind::Int, status);
    QCOMPARE(status, flagStatus);
    QCOMPARE(value, firmwareFlag ? 1.0 : 0.0);
    QCOMPARE(hw->record().calls().size(), std::size_t(1));
}

// Three sources are told apart: the cached limit while manual mode is on and the limit is above 0,
// the ceiling of the live record while manual mode is on without a usable limit, and the limit of
// the live record outside manual mode.
void TestSDKAccessor::limitsInManualMode_data()
{
    QTest::addColumn<bool>("familyFlagB");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("element"); // -1: the cached limit record

    // With family flag B the SOC limits are never read (-1); without flags TDC and EDC are cached as 0.
    // Either way there is no user limit to show, so the ceiling in force is shown.
    QTest::newRow("soc tdc never read") << true << true << 3013 << int(PM_SOC_TDC_CEILING);
    QTest::newRow("soc edc never read") << true << true << 3015 << int(PM_SOC_EDC_CEILING);
    QTest::newRow("tdc zero") << false << true << 3010 << int(PM_TDC_CEILING);
    QTest::newRow("tdc cpu zero") << false << true << 3012 << int(PM_TDC_CEILING);
    QTest::newRow("edc cpu zero") << false << true << 3014 << int(PM_EDC_CEILING);
    QTest::newRow("ppt from the record") << false << true << 3009 << -1;
    QTest::newRow("ppt from details") << true << true << 3009 << -1;
    QTest::newRow("tdc from details") << true << true << 3010 << -1;
    // Outside manual mode the expected element is a LIMIT, not a CEILING as in the rows above.
    // Reading the wrong one may still give a believable number.
    QTest::newRow("not manual ppt") << false << false << 3009 << int(PM_PPT_LIMIT);
    QTest::newRow("not manual soc tdc") << true << false << 3013 << int(PM_SOC_TDC_LIMIT);
    QTest::newRow("not manual soc edc") << true << false << 3015 << int(PM_SOC_EDC_LIMIT);
}

void TestSDKAccessor::limitsInManualMode()
{
    QFETCH(bool, familyFlagB);
    QFETCH(bool, manual);
    QFETCH(int, id);
    QFETCH(int, element);

    const auto hw = startedHardware("default.json", processorOfType(20, familyFlagB));
    const SDKAccessor accessor(&hw->sdk());
    if (manual) {
        // An all-core frequency switches manual overclocking on;
        // recordWritesReachTheLibrary_data() shows the EnableOverclocking call that goes with it.
        QCOMPARE(accessor.setValueByID(5003, 5000, WriteTargetImmediate), 0);
        QCOMPARE(accessor.updateAllCPUData(), 0);
    }
    int word = 0;
    QCOMPARE(accessor.getCurrentOCMode(3002, word), 0);
    // Checks the precondition before the limits are compared: in the wrong mode the rows would
    // test another branch.
    QCOMPARE((word & OC_MODE_MANUAL) != 0, manual);

    PowerMonitorBlock block {};
    // Read from the same PC as the value under test, although each read advances the simulation.
    // That works for limits and ceilings, which hold still between these reads; live values need
    // the twin of liveGaugeElements().
    QCOMPARE(accessor.getPowerMonitorDetails(block), 0);
    QbxLimits limits;
    QCOMPARE(accessor.getCachedCpuLimits(limits), 0);
    int expected = 0;
    if (element >= 0) {
        expected = static_cast<int>(block.values[element]);
    } else {
        // Only the PPT and TDC rows use the cached record. A new row with element -1 and another
        // ID would be compared with tdcA unless this line is extended.
        expected = id == 3009 ? limits.pptW : limits.tdcA;
        QVERIFY2(expected > 0, "the cached limit should be usable");
    }
    // A zero would match a reader that returned nothing, so the expected number has to be a real
    // limit.
    QVERIFY(expected > 0);

    int value = -99;
    QCOMPARE(accessor.getValueByID(id, value), 0);
    QCOMPARE(value, expected);
    double asDouble = -99.0;
    QCOMPARE(accessor.getValueByIDDouble(id, asDouble), 0);
    // The double reader gives the same whole number, without the fraction the live record may
    // hold.
    QCOMPARE(asDouble, double(expected));
}

// `second` is the second number of the 7002 setting and decides whether legacy compatibility mode
// is written again. A fault is named by device and operation number: in these rows "bios.90" makes
// the SMT write fail and "bios.141" the legacy write.
void TestSDKAccessor::smtKeepsLegacyCompatibilityMode_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("faultStatus");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("rewritesLegacyMode");

    QTest::newRow("legacy mode rewritten") << 1 << QString() << 0 << 0 << true;
    QTest::newRow("legacy mode left alone") << 0 << QString() << 0 << 0 << false;
    // The rewrite still happens after a failed SMT write, and the SMT status is the one returned.
    QTest::newRow("failed smt write reported") << 1 << "bios.90" << 5 << 5 << true;
    QTest::newRow("failed smt write without rewrite") << 0 << "bios.90" << 5 << 5 << false;
    // The SMT write succeeds here, so the later failure must not be lost behind its 0.
    QTest::newRow("failed legacy rewrite reported") << 1 << "bios.141" << 7 << 7 << true;
}

void TestSDKAccessor::smtKeepsLegacyCompatibilityMode()
{
    QFETCH(int, second);
    QFETCH(QString, fault);
    QFETCH(int, faultStatus);
    QFETCH(int, expected);
    QFETCH(bool, rewritesLegacyMode);

    // Type 22 keeps legacy compatibility mode in firmware: switch it on and restart so it is in force.
    const ProcessorClass processor = processorOfType(22);
    const auto hw = startedHardware("default.json", processor);
    QCOMPARE(SDKAccessor(&hw->sdk()).setCoreConfigByID(7004, { 1, 1 }), 0);
    const auto sdk = restarted(*hw, processor);
    const SDKAccessor accessor(sdk.get());
    int legacyMode = 0;
    QCOMPARE(accessor.getValueByID(7004, legacyMode), 0);
    // Without legacy mode in force there would be nothing to keep, so this is confirmed before the
    // write under test.
    QCOMPARE(legacyMode, 1);

    hw->record().clear();
    if (!fault.isEmpty())
        hw->record().setOperationStatus(fault.toStdString(), faultStatus);
    // The leading 0 switches SMT off. Only `second` differs between the rows that rewrite legacy
    // mode and those that do not.
    QCOMPARE(accessor.setCoreConfigByID(7002, { 0, second }), expected);
    // The mode is read in both cases, after the SMT write. The rewrite that may follow carries the
    // value just read, 1.
    QStringList expectedCalls { "bios SetSMTEnableDisable(0)", "bios GetLCMEnabled(1)" };
    if (rewritesLegacyMode)
        expectedCalls << "bios SetLCMEnableDisable(1)";
    QCOMPARE(callTexts(*hw), expectedCalls);
}

void TestSDKAccessor::recordOperationsServeOnlyTheirIds()
{
    SimulatedHardware& hw = shared();
    const SDKAccessor accessor(&hw.sdk());
    // The outputs start with recognisable contents, or empty, so that the checks after the loop
    // can show that a refused read left them alone.
    int word = 5;
    ListValue list { 5, 5 };
    DieVoltage die { 1, 5.0 };
    CurveOptimizerStatus curve { 4242, {} };
    CurveShaperTable table;
    std::vector<DfPStateEntry> states;
    QList<DfPStateEntry> stateList;
    QString text = "unchanged";
    // Each operation gets an ID that belongs to something else, often a close neighbour: the mode
    // word is asked for with 3003 instead of 3002, the shaper table with 4103 instead of 4102, the
    // P-states with 8002 and 8004 instead of 8003.
    const QList<std::pair<const char*, Operation>> operations = {
        { "mode word", [&](const SDKAccessor& a) { return a.getCurrentOCMode(3003, word); } },
        { "list value", [&](const SDKAccessor& a) { return a.getListValueByID(7006, list); } },
        { "list value 8006", [&](const SDKAccessor& a) { return a.getListValueByID(8006, list); } },
        { "die voltage", [&](const SDKAccessor& a) { return a.getVDDGPerDie(8028, die); } },
        { "die volts", [&](const SDKAccessor& a) { return a.getVDDGPerDie(8029, 0, die.volts); } },
        { "curve status",
            [&](const SDKAccessor& a) { return a.getCurrentCurveOptimizerStatus(4007, curve); } },
        { "shaper table", [&](const SDKAccessor& a) { return a.getCurveShaper(4103, table); } },
        { "df pstates", [&](const SDKAccessor& a) { return a.getDfPstateData(8002, states); } },
        { "df pstate list", [&](const SDKAccessor& a) { return a.getDfPstateData(8004, stateList); } },
        { "memory access", [&](const SDKAccessor& a) { return a.getMAMValue(7004, text); } },
        { "voltage setting",
            [](const SDKAccessor& a) {
                return a.setListValueByID(8028, { 1.0, 0, 0 }, 0);
            } },
        { "curve optimizer", [](const SDKAccessor& a) { return a.setCurveOptimizer(4006, {}, 0); } },
        { "curve optimizer 5008", [](const SDKAccessor& a) { return a.setCurveOptimizer(5008, {}, 0); } },
        { "core voltages",
            [](const SDKAccessor& a) {
                return a.setCurrentVoltage(5011, { 1.0, 1.0 });
            } },
        { "core config",
            [](const SDKAccessor& a) {
                return a.setCoreConfigByID(5006, { 1, 1 });
            } },
        { "core config 7003",
            [](const SDKAccessor& a) {
                return a.setCoreConfigByID(7003, { 1, 1 });
            } },
        { "graphics clock",
            [](const SDKAccessor& a) {
                return a.setGfxClockCurrentValue(6006, { 2000, 1.0 });
            } },
    };
    // The record is not cleared inside the loop, so the first operation that reaches the library
    // stops the test with its name in the message.
    for (const auto& [name, operation] : operations) {
        QCOMPARE(operation(accessor), -1);
        QVERIFY2(hw.record().calls().empty(), name);
    }
    QCOMPARE(word, 5);
    QCOMPARE(list, ListValue(5, 5));
    QCOMPARE(die.volts, 5.0);
    // 4242 is no option ID the test uses elsewhere; a reader that filled in a default such as 4006
    // would be caught.
    QCOMPARE(curve.optionId, 4242);
    QVERIFY(table.isEmpty());
    QVERIFY(states.empty());
    QVERIFY(stateList.isEmpty());
    QCOMPARE(text, QStringLiteral("unchanged"));
}

void TestSDKAccessor::recordWritesReachTheLibrary_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("calls");

    // The setting {9, 1, 7, -5} carries a scope of 9 and a core of 7 that must be ignored: 4008
    // fixes the scope, and per die only die 1 and offset -5 are sent.
    QTest::newRow("per die at once") << Operation([](const SDKAccessor& a) {
        return a.setCurveOptimizer(4008, { 9, 1, 7, -5 }, WriteTargetImmediate);
    }) << QStringList { "cpu0 SetCurveOptimizerPerCcd(1,-5)" };
    // In the firmware form the first argument is the scope. 4008 sends 3, not the 9 of the
    // setting, followed by die 1 and offset -5.
    QTest::newRow("per die to firmware names the die") << Operation([](const SDKAccessor& a) {
        return a.setCurveOptimizer(4008, { 9, 1, 7, -5 }, WriteTargetFirmware);
    }) << QStringList { "bios SetCurveOptimizer(3,1,-5)" };
    QTest::newRow("per core") << Operation([](const SDKAccessor& a) {
        return a.setCurveOptimizer(4009, { 0, 1, 3, -10 }, WriteTargetImmediate);
    }) << QStringList { "cpu0 SetCurveOptimizerPerCore(1,3,-10)" };
    // The same offset goes to two operations of different shape, first to the processor, then to
    // the firmware with scope 1 and die 0. The 5 in the setting is again ignored.
    QTest::newRow("all cores to both") << Operation([](const SDKAccessor& a) {
        return a.setCurveOptimizer(4007, { 5, 0, 0, -3 }, WriteTargetBoth);
    }) << QStringList { "cpu0 SetCurveOptimizerAllCores(-3)", "bios SetCurveOptimizer(1,0,-3)" };
    // 4002 takes the scope from the setting. An empty one has scope 0, which is sent as an
    // all-cores offset of 0.
    QTest::newRow("the record's own scope switches off")
        << Operation([](const SDKAccessor& a) { return a.setCurveOptimizer(4002, {}, WriteTargetImmediate); })
        << QStringList { "cpu0 SetCurveOptimizerAllCores(0)" };
    // The fourth field, an offset elsewhere, holds the frequency in MHz for 5007. Manual mode is
    // enabled first and the speed set second.
    QTest::newRow("per-core frequency ignores the target") << Operation([](const SDKAccessor& a) {
        return a.setCurveOptimizer(5007, { 0, 0, 3, 5100 }, WriteTargetFirmware);
    }) << QStringList { "cpu0 EnableOverclocking()", "cpu0 SetOverclockFreqPerCore(0,0,3,5100)" };
    // 12.9 is cut to 12 before the call; the other two numbers pass unchanged.
    QTest::newRow("ccd frequency optimizer truncated") << Operation([](const SDKAccessor& a) {
        return a.setListValueByID(3020, { 12.9, 1, 1 }, WriteTargetFirmware);
    }) << QStringList { "bios SetPerCCDFrequencyOptimizer(12,1,1)" };
    // The volts become millivolts, 1.1 to 1100, and the die number stays last. WriteTargetBoth
    // still gives one firmware call.
    QTest::newRow("per ccd vddg") << Operation([](const SDKAccessor& a) {
        return a.setListValueByID(8030, { 1.1, 0, 1 }, WriteTargetBoth);
    }) << QStringList { "bios SetCldoVDDG(1100,0,1)" };
    QTest::newRow("per iod vddg") << Operation([](const SDKAccessor& a) {
        return a.setListValueByID(8032, { 1.05, 1, 0 }, WriteTargetImmediate);
    }) << QStringList { "bios SetCldoVDDGIOD(1050,1,0)" };
    // Both voltages go out in a single call, in volts and in the order given.
    QTest::newRow("both core voltages") << Operation([](const SDKAccessor& a) {
        return a.setCurrentVoltage(5013, { 1.2, 1.1 });
    }) << QStringList { "cpu0 SetCurrentVoltage(0,1.2,1.1)" };
    QTest::newRow("down-core") << Operation([](const SDKAccessor& a) {
        return a.setCoreConfigByID(5008, { 0, 1 });
    }) << QStringList { "bios SetDownCoreConfig(33024)" }; // 0x8100: CCD 1, every core on
    // The wrapper asks the library for component details before it writes, so the record holds a
    // read ahead of the pair.
    QTest::newRow("io clock pair") << Operation([](const SDKAccessor& a) {
        return a.setCoreConfigByID(7008, { 1800, 2000 });
    })
                                   << QStringList { "bios GetComponentDetails(87,800,2400,100,0,1,1,1600)",
                                          "bios SetIOClock(1800,2000)" };
    // The record shows returned values as well: the conversion yields 176, which is the number
    // passed on to SetGfxClock. For 1.1 V that comes to 6.25 mV per step.
    QTest::newRow("graphics clock and voltage") << Operation([](const SDKAccessor& a) {
        return a.setGfxClockCurrentValue(6005, { 2400, 1.1 });
    }) << QStringList { "cpu0 ConvertVoltageToVid(2,1.1,176)", "cpu0 SetGfxClock(2400,176)" };
    // 1.25 V converts to 250, and whole volts to 200 in the next row, which is 5 mV per step.
    // Cutting 1.25 to 1 first would have sent 200 here too.
    QTest::newRow("core voltage untruncated")
        << Operation(
               [](const SDKAccessor& a) { return a.setValueByIDDouble(5011, 1.25, WriteTargetFirmware); })
        << QStringList { "cpu0 ConvertVoltageToVid(0,1.25,250)", "cpu0 EnableOverclocking()",
               "cpu0 SetOverclockCPUVoltage(250,0,0)" };
    QTest::newRow("core voltage from a whole number")
        << Operation([](const SDKAccessor& a) { return a.setValueByID(5011, 1, WriteTargetFirmware); })
        << QStringList { "cpu0 ConvertVoltageToVid(0,1,200)", "cpu0 EnableOverclocking()",
               "cpu0 SetOverclockCPUVoltage(200,0,0)" };
    // The firmware target is given, yet both calls go to "cpu0": manual mode first, then the
    // speed.
    QTest::newRow("all-core frequency ignores the target")
        << Operation([](const SDKAccessor& a) { return a.setValueByID(5003, 5000, WriteTargetFirmware); })
        << QStringList { "cpu0 EnableOverclocking()", "cpu0 SetOverclockFreqAllCores(5000)" };
}

void TestSDKAccessor::recordWritesReachTheLibrary()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, calls);

    // The operations change settings, so each row starts from an untouched PC.
    const auto hw = startedHardware();
    QCOMPARE(operation(SDKAccessor(&hw->sdk())), 0);
    QCOMPARE(callTexts(*hw), calls);
}

// Every write whose value is narrowed on its way to the library: a value the field holds is written as it
// is (whatever the library then answers), one it does not hold is refused with status 25 before any call,
// so its low bits never become a setting. The refusals of the wrapper (milliwatts, millivolts, word bytes)
// come through the same writers.
void TestSDKAccessor::narrowingWritesRefuseWhatDoesNotFit_data()
{
    // The row stores a function object that runs later, in the test itself, after this data
    // function has returned.
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("calls");
    // Shared by the refusal rows. It differs from the library's 5 that some accepted rows expect,
    // so a failure in the library is not taken for a refusal.
    const int refused = SDKAccessor::kValueDoesNotFit;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The values are captured by copy. A reference to a parameter or a local would dangle by the
    // time the test calls the operation.
    const auto byId = [](int id, int value, int target = WriteTargetImmediate) {
        return Operation([=](const SDKAccessor& a) { return a.setValueByID(id, value, target); });
    };
    const auto byIdDouble = [](int id, double value) {
        return Operation(
            [=](const SDKAccessor& a) { return a.setValueByIDDouble(id, value, WriteTargetImmediate); });
    };
    const auto curve = [](int id, CurveOptimizerSetting setting) {
        return Operation(
            [=](const SDKAccessor& a) { return a.setCurveOptimizer(id, setting, WriteTargetImmediate); });
    };
    const auto core = [](int id, ListValue value) {
        return Operation([=](const SDKAccessor& a) { return a.setCoreConfigByID(id, value); });
    };
    // Uses the firmware target, unlike the other helpers; a row that expects calls through it has
    // to name "bios".
    const auto list = [](int id, VoltageSetting value) {
        return Operation(
            [=](const SDKAccessor& a) { return a.setListValueByID(id, value, WriteTargetFirmware); });
    };
    const auto shaper = [](QList<int> band) {
        return Operation(
            [=](const SDKAccessor& a) { return a.setCurveShaper(4104, band, WriteTargetImmediate); });
    };

    // 32-bit whole numbers from the double writer.
    QTest::newRow("ppt beyond 32 bits") << byIdDouble(3009, 3e9) << refused << QStringList();
    QTest::newRow("ppt NaN") << byIdDouble(3009, nan) << refused << QStringList();
    QTest::newRow("all-core speed infinite") << byIdDouble(5003, inf) << refused << QStringList();
    // The lower end counts as well: -3e9 lies below -2147483648.
    QTest::newRow("boost override below 32 bits") << byIdDouble(3017, -3e9) << refused << QStringList();
    QTest::newRow("temperature limit NaN") << byIdDouble(7005, nan) << refused << QStringList();
    // Limits in mW and mA: unsigned 32 bits after the thousandfold.
    QTest::newRow("ppt at the most milliwatts")
        << byId(3009, 4294967, WriteTargetFirmware) << 5 << QStringList { "bios SetPPT(4294967000)" };
    // 4294968000 mW cut to 32 bits would be 704 mW, a tiny limit instead of a huge one.
    QTest::newRow("ppt beyond the milliwatts") << byId(3009, 4294968) << refused << QStringList();
    QTest::newRow("negative ppt") << byId(3009, -1) << refused << QStringList();
    // Fitting the field is the only question asked before the call: 100000 W is sent, and it is
    // the library that answers 5.
    QTest::newRow("ppt of 100000 W") << byId(3009, 100000) << 5 << QStringList { "cpu0 SetPPT(100000000,0)" };
    QTest::newRow("negative soc edc") << byId(3015, -5) << refused << QStringList();
    // 5000000 A is a valid int, but 5000000000 mA exceeds 4294967295.
    QTest::newRow("tdc beyond the milliamperes") << byId(3010, 5000000) << refused << QStringList();
    // 16-bit fields.
    QTest::newRow("eco preset") << byId(3016, 2) << 0 << QStringList { "cpu0 SetEcoMode(2)" };
    // The low 16 bits of 65537 are 1, so without the check preset 1 would be set.
    QTest::newRow("eco preset beyond 16 bits") << byId(3016, 65537) << refused << QStringList();
    QTest::newRow("negative eco preset") << byId(3016, -1) << refused << QStringList();
    // -20 is within the signed 16-bit range and is recorded as its unsigned pattern, 65536 - 20 =
    // 65516.
    QTest::newRow("graphics offset, signed in 16 bits")
        << byId(6008, -20) << 0 << QStringList { "cpu0 SetGFXCurveOptimizer(65516)" };
    QTest::newRow("graphics offset beyond 16 bits") << byId(6008, 32768) << refused << QStringList();
    // Cut to 16 bits, -40000 would turn into +25536 and change its sign.
    QTest::newRow("graphics offset below 16 bits") << byId(6008, -40000) << refused << QStringList();
    QTest::newRow("ccd optimizer beyond 16 bits")
        << list(3020, { 65536.0, 1, 0 }) << refused << QStringList();
    QTest::newRow("negative ccd optimizer") << list(3020, { -1.0, 1, 0 }) << refused << QStringList();
    QTest::newRow("ccd optimizer NaN") << list(3020, { nan, 1, 0 }) << refused << QStringList();
    // 65536 would be cut to 0, and the voltage meant for a die that does not exist would be
    // written to die 0.
    QTest::newRow("per-ccd vddg die beyond 16 bits")
        << list(8030, { 1.1, 0, 65536 }) << refused << QStringList();
    QTest::newRow("per-iod vddg die negative") << list(8032, { 1.1, 0, -1 }) << refused << QStringList();
    // One number out of range refuses the whole pair, so the valid 1800 is not written either.
    QTest::newRow("io clocks beyond 16 bits") << core(7008, { 1800, 70000 }) << refused << QStringList();
    QTest::newRow("negative io clock") << core(7006, { -1, 2000 }) << refused << QStringList();
    QTest::newRow("down-core ccd beyond 16 bits") << core(5008, { 0, 65536 }) << refused << QStringList();
    // The curve optimizer: scope, die and core unsigned in 16 bits, the offset signed.
    QTest::newRow("per-core offset at the 16-bit floor") << curve(
        4009, { 0, 0, 1, -32768 }) << 0 << QStringList { "cpu0 SetCurveOptimizerPerCore(0,1,-32768)" };
    // The counterpart of the row above: -32768 is the last offset that fits, and -40000 would wrap
    // to a positive one.
    QTest::newRow("per-core offset -40000") << curve(4009, { 0, 0, 1, -40000 }) << refused << QStringList();
    QTest::newRow("all-cores offset beyond 16 bits")
        << curve(4007, { 0, 0, 0, 40000 }) << refused << QStringList();
    QTest::newRow("per-die die beyond 16 bits")
        << curve(4008, { 0, 70000, 0, -5 }) << refused << QStringList();
    QTest::newRow("negative core") << curve(4009, { 0, 0, -1, -5 }) << refused << QStringList();
    // 65538 would be cut to scope 2; 4002 takes its scope from the setting, so this field needs
    // the check as much as the offset does.
    QTest::newRow("own scope beyond 16 bits") << curve(4002, { 65538, 0, 0, 0 }) << refused << QStringList();
    // The curve shaper: signed bytes.
    QTest::newRow("shaper byte 128") << shaper({ 128, 0, 0 }) << refused << QStringList();
    // Just below the signed byte's floor of -128; cut to a byte it would read as +127.
    QTest::newRow("shaper byte -129") << shaper({ 0, -129, 0 }) << refused << QStringList();
    QTest::newRow("shaper byte 200, read back as -56") << shaper({ 0, 0, 200 }) << refused << QStringList();
    // Memory: 16-bit and 8-bit registers, and doubles for them.
    QTest::newRow("memory profile beyond 16 bits") << byId(8006, 65537) << refused << QStringList();
    // Cut to 16 bits the value would be 0, which asks for the opposite, switching the profile off.
    QTest::newRow("profile activation beyond 16 bits") << byId(8010, 65536) << refused << QStringList();
    // 70000 would be cut to 4464, which could pass for a clock.
    QTest::newRow("memory clock beyond 16 bits") << byId(8014, 70000) << refused << QStringList();
    QTest::newRow("fabric clock negative") << byId(8015, -2000) << refused << QStringList();
    QTest::newRow("trfc at 16 bits") << byId(8043, 65535) << 0
                                     << QStringList { "bios SetMemCtrlTrfc(65535)" };
    QTest::newRow("trfc beyond 16 bits") << byId(8043, 65536) << refused << QStringList();
    // The width belongs to the register: 255 is the most for this timing, while the 16-bit one
    // above takes 65535.
    QTest::newRow("tcl at 8 bits") << byId(8036, 255) << 0 << QStringList { "bios SetMemCtrlTcl(255)" };
    // 256 fits 16 bits, so a check for that width alone would let it through and write 0.
    QTest::newRow("tcl beyond 8 bits") << byId(8036, 256) << refused << QStringList();
    QTest::newRow("negative drive strength") << byId(8070, -1) << refused << QStringList();
    QTest::newRow("tcl NaN") << byIdDouble(8036, nan) << refused << QStringList();
    // Two narrowings follow each other here, double to int and int to 8 bits; this value already
    // fails the first.
    QTest::newRow("tcl beyond 32 bits") << byIdDouble(8036, 1e12) << refused << QStringList();
    // Voltages in millivolts of 16 bits.
    QTest::newRow("vddq beyond 16 bits of millivolts")
        << byIdDouble(8021, 65.536) << refused << QStringList();
    // The sign has to be checked before the value enters an unsigned field, where -1100 would
    // become 64436 mV.
    QTest::newRow("negative vddq") << byIdDouble(8021, -1.1) << refused << QStringList();
    QTest::newRow("vddp NaN") << byIdDouble(8027, nan) << refused << QStringList();
    // 70 V is 70000 mV; its low 16 bits would be 4464, or 4.464 V.
    QTest::newRow("per-ccd vddg beyond 16 bits of millivolts")
        << list(8030, { 70.0, 0, 0 }) << refused << QStringList();
    QTest::newRow("per-iod vddg infinite") << list(8032, { inf, 0, 0 }) << refused << QStringList();
    // The down-core word: the core value is its low byte, 0x80 + the CCD its high byte.
    QTest::newRow("down-core value beyond a byte") << core(5008, { 256, 1 }) << refused << QStringList();
    // 0x80 + 128 is 0x100 and does not fit the high byte; 127 is the highest CCD that does. The
    // number would pass a plain 16-bit check, so this limit is tested separately.
    QTest::newRow("down-core ccd beyond the high byte") << core(5008, { 0, 128 }) << refused << QStringList();
}

void TestSDKAccessor::narrowingWritesRefuseWhatDoesNotFit()
{
    QFETCH(Operation, operation);
    QFETCH(int, status);
    QFETCH(QStringList, calls);

    // A write that reaches the library gets a PC of its own; a refusal changes nothing.
    const auto own = calls.isEmpty() ? nullptr : startedHardware();
    SimulatedHardware& hw = own ? *own : shared();
    QCOMPARE(operation(SDKAccessor(&hw.sdk())), status);
    QCOMPARE(callTexts(hw), calls);
}

// Checks the readers that return records against the wrapper's own answers or against settings
// written here. The write steps come between the reads, so the order of the blocks matters.
void TestSDKAccessor::recordReads()
{
    const ProcessorClass processor = processorOfType(20);
    const auto hw = startedHardware("default.json", processor);
    TQ2SDKInterface& sdk = hw->sdk();
    const SDKAccessor accessor(&sdk);

    // The two start values differ, so two readers that wrote nothing would not compare equal.
    int word = -1;
    int wrapperWord = -2;
    QCOMPARE(accessor.getCurrentOCMode(3002, word), 0);
    sdk.getCurrentOCMode(wrapperWord);
    QCOMPARE(word, wrapperWord);

    ListValue ioClock { -1, -1 };
    // The expected range comes from the wrapper; 7007 and 7008 must both return the same minimum
    // and maximum.
    int minimum = 0;
    int maximum = 0;
    sdk.getIOClockMinMax(minimum, maximum);
    QCOMPARE(accessor.getListValueByID(7007, ioClock), 0);
    QCOMPARE(ioClock, ListValue(minimum, maximum));
    // Reset between the two reads, or the second could pass on the result of the first.
    ioClock = { -1, -1 };
    QCOMPARE(accessor.getListValueByID(7008, ioClock), 0);
    QCOMPARE(ioClock, ListValue(minimum, maximum));

    // Writes optimizer value 6 for CCD 1. The read below names that CCD in `second` and finds the
    // value in `first`.
    QCOMPARE(accessor.setListValueByID(3020, { 6, 0, 1 }, WriteTargetImmediate), 0);
    QCOMPARE(accessor.updateAllCPUData(), 0);
    ListValue optimizer { -1, 1 }; // the CCD goes in `second`
    QCOMPARE(accessor.getListValueByID(3020, optimizer), 0);
    QCOMPARE(optimizer, ListValue(6, 1));

    // The first field is input, the die to read; the second is output, preset to a voltage that
    // cannot occur.
    DieVoltage perCcd { 1, -1.0 };
    double wrapperVolts = -2.0;
    QCOMPARE(accessor.getVDDGPerDie(8030, perCcd), 0);
    sdk.getCurrentVDDGPerCCD(wrapperVolts, 1);
    QCOMPARE(perCcd.volts, wrapperVolts);
    DieVoltage perIod { 0, -1.0 };
    QCOMPARE(accessor.getVDDGPerDie(8032, perIod), 0);
    sdk.getCurrentVDDGPerIOD(wrapperVolts, 0);
    QCOMPARE(perIod.volts, wrapperVolts);
    double iodVolts = -1.0;
    // The overload with separate arguments has to agree with the record form; wrapperVolts still
    // holds the voltage of IOD 0.
    QCOMPARE(accessor.getVDDGPerDie(8032, 0, iodVolts), 0);
    QCOMPARE(iodVolts, wrapperVolts);

    CurveOptimizerStatus curve;
    QCOMPARE(accessor.getCurrentCurveOptimizerStatus(4002, curve), 0);
    // 4006 is the option for a switched-off optimizer, the state a fresh PC starts in.
    QCOMPARE(curve.optionId, 4006);
    QCOMPARE(accessor.setCurveOptimizer(4009, { 0, 1, 3, -10 }, WriteTargetImmediate), 0);
    QCOMPARE(accessor.getCurrentCurveOptimizerStatus(4002, curve), 0);
    QCOMPARE(curve.optionId, 4009);
    QVERIFY(!curve.offsets.isEmpty());

    CurveShaperTable table;
    QCOMPARE(accessor.getCurveShaper(4102, table), 0);
    // The table has five rows of three values, the same three that setCurveShaper() takes for one
    // row.
    QCOMPARE(table.size(), 5);
    QCOMPARE(table.first().size(), 3);

    // Two overloads fill two container types; their entries are compared by number only.
    std::vector<DfPStateEntry> states;
    QList<DfPStateEntry> stateList;
    QCOMPARE(accessor.getDfPstateData(8003, states), 0);
    QCOMPARE(accessor.getDfPstateData(8003, stateList), 0);
    QVERIFY(!states.empty());
    QCOMPARE(stateList.size(), qsizetype(states.size()));

    QString access;
    QCOMPARE(accessor.getMAMValue(7003, access), 0);
    QCOMPARE(access, QStringLiteral("Channel Mode"));

    // The memory-profile mode as the option IDs of the page.
    ListValue xprf { -1, -1 };
    QCOMPARE(accessor.getListValueByID(8005, xprf), 0);
    // The first number is the option ID of the mode, 8007 for off, and the second the profile
    // index.
    QCOMPARE(xprf, ListValue(8007, 0));
    QCOMPARE(accessor.setValueByID(8005, 8008, WriteTargetImmediate), 0);
    QCOMPARE(accessor.setValueByID(8006, 1, WriteTargetImmediate), 0);
    const auto afterRestart = restarted(*hw, processor);
    // After the restart the mode reads as 8008 and the profile as 1, the two values written before
    // it.
    QCOMPARE(SDKAccessor(afterRestart.get()).getListValueByID(8005, xprf), 0);
    QCOMPARE(xprf, ListValue(8008, 1));
}

void TestSDKAccessor::biosDetailsReportTheDate()
{
    const auto hw = startedHardware();
    const SDKAccessor accessor(&hw->sdk());

    // The vendor read fails; the date's status is the result and the other texts are still filled.
    hw->record().setOperationStatus("bios.4", 9);
    BiosDetails details;
    // The result is 0 although the vendor read was made to fail with 9, so a caller cannot learn
    // from the status that the vendor text is missing.
    QCOMPARE(accessor.getBIOSDetails(details), 0);
    QCOMPARE(details.date, QStringLiteral("2024/03/15"));
    QCOMPARE(details.version, QStringLiteral("2.14"));
    // Vendor, version, date: firmware operations 4, 16 and 17, in that order.
    QList<int> ordinals;
    // The list shows the order and also that the failed vendor read did not keep the later two
    // from being made.
    for (const HwplatCall& call : hw->record().calls())
        ordinals << call.ordinal;
    QCOMPARE(ordinals, QList<int>({ 4, 16, 17 }));
}

void TestSDKAccessor::initialiseHasNoFailureResult()
{
    // Built without startedHardware(), since that would already have initialised the wrapper.
    SimulatedHardware hw;
    const SDKAccessor accessor(&hw.sdk());
    QCOMPARE(accessor.initialise(), 0);
    QVERIFY(hw.sdk().isInitialised());
    // A second call is allowed and also returns 0.
    QCOMPARE(accessor.initialise(), 0);

    // A start-up failure reaches the caller only as the wrapper's exception.
    SimulatedHardware failing(SimulatedHardware::profileWith(
        "default.json", { { "faults", { { "hwplat", { { "startFails", true } } } } } }));
    bool thrown = false;
    // The returned status would say nothing about the failure, so the test asks just whether
    // something was thrown, of whatever type.
    try {
        SDKAccessor(&failing.sdk()).initialise();
    } catch (...) {
        thrown = true;
    }
    QVERIFY(thrown);
}

void TestSDKAccessor::coreTypeLists()
{
    // Eight zeros, one per core, where 0 stands for a classic core. Parentheses are needed: with
    // braces the list would hold the two numbers 8 and 0.
    const QList<int> classic(8, 0);
    {
        // Before start-up there is no processor device: a failure, not a list of classic cores.
        SimulatedHardware hw;
        // A recognisable content that must survive the failed read.
        QList<QList<int>> untouched { { 7 } };
        QCOMPARE(SDKAccessor(&hw.sdk()).getCoreTypeLists(untouched), -1);
        QCOMPARE(untouched, QList<QList<int>>({ { 7 } }));
    }
    {
        const auto hw = startedHardware();
        QList<QList<int>> lists;
        QCOMPARE(SDKAccessor(&hw->sdk()).getCoreTypeLists(lists), 0);
        // The default machine has two CCDs, so there are two lists of eight, without a dense core.
        QCOMPARE(lists, QList<QList<int>>({ classic, classic }));
    }

    const auto hw = startedHardware(SimulatedHardware::profileWith(
        "default.json", { { "processor", { { "denseCoreMasks", { 0, 0xF0 } } } } }));
    const SDKAccessor accessor(&hw->sdk());
    QList<QList<int>> lists;
    QCOMPARE(accessor.getCoreTypeLists(lists), 0);
    // There is one mask per CCD and one bit per core, with bit 0 for the first core. 0xF0 sets
    // bits 4 to 7, so cores 4 to 7 of the second CCD read 1, and the mask 0 leaves the first CCD
    // classic.
    QCOMPARE(lists, QList<QList<int>>({ classic, { 0, 0, 0, 0, 1, 1, 1, 1 } }));

    // A failed read leaves the caller's lists alone.
    hw->record().setOperationStatus("cpu.121", 5);
    QList<QList<int>> untouched { { 7 } };
    // The library's status comes back as it is, unlike the -1 that the accessor gives before
    // start-up.
    QCOMPARE(accessor.getCoreTypeLists(untouched), 5);
    QCOMPARE(untouched, QList<QList<int>>({ { 7 } }));
}

// Builds the program around this class with a QCoreApplication and no GUI, so it runs without a
// display.
QTEST_GUILESS_MAIN(TestSDKAccessor)
#include "test_sdkaccessor.moc"
