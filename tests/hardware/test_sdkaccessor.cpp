// The component-ID facade against the simulated hardware library: which IDs reach which library
// operation with which arguments, what the accessor answers on its own, and the value conversions.

#include "SDKAccessor.h"

#include "LabelTable.h"
#include "SimulatedHardware.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

using tmtest::SimulatedHardware;

// A simulated PC with the wrapper initialised and the call record cleared.
std::unique_ptr<SimulatedHardware> startedHardware(const std::string& profile = "default.json",
    const std::optional<ProcessorClass>& processorClass = std::nullopt)
{
    auto hw = std::make_unique<SimulatedHardware>(profile, processorClass);
    hw->initialise();
    return hw;
}

// "device name(arguments)" of every call since the last clear, in order.
QStringList callTexts(SimulatedHardware& hw)
{
    QStringList out;
    for (const HwplatCall& call : hw.record().calls())
        out << QString::fromStdString(call.device + " " + call.name + "(" + call.arguments + ")");
    return out;
}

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
    return "?";
}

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
        return accessor.setValueByID(id, static_cast<int>(value), target);
    case Kind::Double:
        return accessor.setValueByIDDouble(id, value, target);
    case Kind::Bool:
        return accessor.setValueByIDBool(id, value != 0.0, target);
    }
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestSDKAccessor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<Kind>(); }
    void cleanupTestCase() { m_shared.reset(); }

    void readsWithoutACase_data();
    void readsWithoutACase();
    void writesWithoutACase_data();
    void writesWithoutACase();
    void memoryProfileMode_data();
    void memoryProfileMode();
    void writesReachTheLibrary_data();
    void writesReachTheLibrary();
    void curveShaperRows_data();
    void curveShaperRows();
    void everyLabelledIdAnswers();
    void sharedInstanceUsesTheProgramWrapper();

private:
    // One simulated PC for the cases that change nothing.
    SimulatedHardware& shared()
    {
        if (!m_shared)
            m_shared = startedHardware();
        m_shared->record().clear();
        return *m_shared;
    }

    std::unique_ptr<SimulatedHardware> m_shared;
};

void TestSDKAccessor::readsWithoutACase_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("expected");

    // Group headings, controls with record readers of their own, and numbers without a row.
    const QList<std::pair<int, int>> cases = {
        { 7001, 23 }, { 7003, 23 }, { 7006, 23 }, { 7007, 23 }, { 7008, 23 }, { 7009, 23 }, { 8000, 23 },
        { 8001, 23 }, { 8003, 23 }, { 8005, 23 }, { 8006, 23 }, { 8007, 23 }, { 8008, 23 }, { 8011, 23 },
        { 8030, 23 }, { 8102, 23 }, { 8107, 23 }, { 9004, 23 }, { 6001, -1 }, { 6003, -1 }, { 7000, -1 },
        { 5001, -1 }, { 5007, -1 }, { 5009, -1 }, { 4101, -1 }, { 4102, -1 }, { 4105, -1 }, { 5000, -1 },
        { 4001, -1 }, { 4002, -1 }, { 4006, -1 }, { 3001, -1 }, { 3002, -1 }, { 3020, -1 }, { 2001, -1 },
        { 2020, -1 }, { 1014, -1 }, { 0, -1 }, { -3009, -1 },
    };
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
    QCOMPARE(callTexts(hw), QStringList());
    // The caller's value stays as it was.
    QCOMPARE(i, 12345);
    QCOMPARE(d, 123.25);
    QCOMPARE(b, true);
}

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
    QTest::newRow("6007 NaN is not zero") << 6007 << Kind::Double << std::numeric_limits<double>::quiet_NaN()
                                          << -1;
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
    for (int target : { WriteTargetImmediate, WriteTargetFirmware, WriteTargetBoth }) {
        QCOMPARE(writeAs(accessor, id, kind, value, target), expected);
        QCOMPARE(callTexts(hw), QStringList());
    }
}

void TestSDKAccessor::memoryProfileMode_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mode");

    QTest::newRow("on the fly") << Kind::Int << 8009.0 << "1";
    QTest::newRow("persistent") << Kind::Int << 8008.0 << "2";
    QTest::newRow("off") << Kind::Int << 8007.0 << "255";
    QTest::newRow("no option") << Kind::Int << 1.0 << "255";
    QTest::newRow("double truncated first") << Kind::Double << 8009.7 << "1";
    QTest::newRow("double persistent") << Kind::Double << 8008.2 << "2";
    QTest::newRow("double NaN") << Kind::Double << std::numeric_limits<double>::quiet_NaN() << "255";
    QTest::newRow("bool true") << Kind::Bool << 1.0 << "255";
    QTest::newRow("bool false") << Kind::Bool << 0.0 << "255";
}

void TestSDKAccessor::memoryProfileMode()
{
    QFETCH(Kind, kind);
    QFETCH(double, value);
    QFETCH(QString, mode);

    const auto hw = startedHardware();
    QCOMPARE(writeAs(SDKAccessor(&hw->sdk()), 8005, kind, value, WriteTargetBoth), 0);
    QCOMPARE(callTexts(*hw), QStringList { "bios SetXPRFMode(" + mode + ")" });
}

void TestSDKAccessor::writesReachTheLibrary_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("calls");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("vddq volts to millivolts") << 8021 << Kind::Double << 1.35 << 0
                                              << QStringList { "bios SetMemVDDQ(1350)" };
    QTest::newRow("whole volts to a voltage setter") << 8020 << Kind::Int << 1.0 << 0
                                                     << QStringList { "bios SetMemVDDIO(1000)" };
    QTest::newRow("bool setting") << 8073 << Kind::Bool << 1.0 << 0
                                  << QStringList { "bios SetMemCtrlPowerDownEnable(1)" };
    QTest::newRow("timing truncated") << 8043 << Kind::Double << 700.9 << 2
                                      << QStringList { "bios SetMemCtrlTrfc(700)" };
    QTest::newRow("timing as bool") << 8036 << Kind::Bool << 1.0 << 0 << QStringList { "bios SetMemCtrlTcl(1)" };
    QTest::newRow("profile low 16 bits") << 8006 << Kind::Int << 65537.0 << 0
                                         << QStringList { "bios SetXPRFProfile(1)" };
    QTest::newRow("memory clock") << 8014 << Kind::Int << 3000.0 << 0
                                  << QStringList { "bios SetCurrentMemClock(3000)" };
    QTest::newRow("eco preset low 16 bits to firmware") << 3016 << Kind::Int << 65537.0 << 1
                                                        << QStringList { "bios SetEcoMode(1)" };
    QTest::newRow("ppt truncated to firmware") << 3009 << Kind::Double << 142.9 << 1
                                               << QStringList { "bios SetPPT(142000)" };
    QTest::newRow("ppt to both") << 3009 << Kind::Int << 88.0 << 2
                                 << QStringList { "cpu0 SetPPT(88000,0)", "bios SetPPT(88000)" };
    QTest::newRow("soc edc at once") << 3015 << Kind::Int << 90.0 << 0 << QStringList { "cpu0 SetEDCSOC(90000,0)" };
    QTest::newRow("graphics offset to firmware") << 6008 << Kind::Int << 7.0 << 1
                                                 << QStringList { "bios SetGFXCurveOptimizer(7)" };
    QTest::newRow("graphics curve optimizer off") << 6007 << Kind::Bool << 0.0 << 0
                                                  << QStringList { "cpu0 SetGFXCurveOptimizer(0)" };
    QTest::newRow("manual mode off") << 3008 << Kind::Int << 0.0 << 2
                                     << QStringList { "cpu0 DisableOverclocking(1)" };
    QTest::newRow("graphics default mode") << 6002 << Kind::Bool << 0.0 << 0
                                           << QStringList { "cpu0 DisableOverclocking(2)" };
    QTest::newRow("memory access mode NaN is on") << 7003 << Kind::Double << nan << 0
                                                  << QStringList { "bios SetMemoryInterleaveMode(1)" };
    QTest::newRow("memory access mode zero is off") << 7003 << Kind::Double << 0.0 << 0
                                                    << QStringList { "bios SetMemoryInterleaveMode(2)" };
    QTest::newRow("temperature limit ignores the target") << 7005 << Kind::Int << 90.0 << 1
                                                          << QStringList { "cpu0 SetcHTCLimit(90,0)" };
}

void TestSDKAccessor::writesReachTheLibrary()
{
    QFETCH(int, id);
    QFETCH(Kind, kind);
    QFETCH(double, value);
    QFETCH(int, target);
    QFETCH(QStringList, calls);

    const auto hw = startedHardware();
    QCOMPARE(writeAs(SDKAccessor(&hw->sdk()), id, kind, value, target), 0);
    QCOMPARE(callTexts(*hw), calls);
}

void TestSDKAccessor::curveShaperRows_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("low bytes of three values") << 4105 << QList<int> { 300, 5, 7 } << 0
                                               << QStringList { "cpu0 SetCurveShaper(2,44,5,7)" };
    QTest::newRow("four values") << 4105 << QList<int> { 1, 2, 3, 4 } << -1 << QStringList();
    QTest::newRow("two values") << 4103 << QList<int> { 1, 2 } << -1 << QStringList();
    QTest::newRow("no values") << 4107 << QList<int>() << -1 << QStringList();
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
    QCOMPARE(ids.size(), 193);
    int answered = 0;
    for (ComponentId id : ids) {
        bool someCase = false;
        for (const Kind kind : { Kind::Int, Kind::Double, Kind::Bool }) {
            for (const bool write : { false, true }) {
                hw->record().clear();
                const int status = write ? writeAs(accessor, id, kind, 1.0) : readAs(accessor, id, kind);
                const std::vector<HwplatCall> calls = hw->record().calls();
                const QString where = QStringLiteral("%1 %2 %3 -> %4")
                                          .arg(id)
                                          .arg(write ? "write" : "read")
                                          .arg(kindName(kind))
                                          .arg(status);
                if (calls.empty()) {
                    QVERIFY2(status == 0 || status == -1 || status == 23, qPrintable(where));
                } else {
                    someCase = true;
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

void TestSDKAccessor::sharedInstanceUsesTheProgramWrapper()
{
    SDKAccessor first;
    SDKAccessor second;
    QCOMPARE(first.sdk(), &TQ2SDKInterface::getInstance());
    QCOMPARE(second.sdk(), first.sdk());
    QCOMPARE(SDKAccessor::getInstance(), SDKAccessor::getInstance());
    QCOMPARE(SDKAccessor::getInstance()->sdk(), first.sdk());
}

QTEST_GUILESS_MAIN(TestSDKAccessor)
#include "test_sdkaccessor.moc"
