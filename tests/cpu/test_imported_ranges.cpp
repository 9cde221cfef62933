// Hostile values in profiles and state files of the processor areas (operating modes, cores, integrated
// graphics, additional controls): above the maximum, below the minimum, numbers that a 16-bit or 8-bit
// field would wrap, NaN and infinity, text where a number belongs. The import check says which records
// cannot be placed and why; after the import and the apply, every write in the simulated library's call
// record lies inside the range of its control, and the apply tree names the values the import adjusted.
#include "AdditionalModel.h"
#include "ProcessorRig.h"

#include <QtTest>

#include <algorithm>
#include <limits>

using tmtest::ProcessorRig;

namespace {

// Where a hostile value lands: the top or the bottom of its control's range, or nowhere (not importable).
enum class Lands { Top, Bottom, Refused };

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TuningRecord record(int id, const QVariant& value, int kind = 1)
{
    TuningRecord r;
    r.iConfigID = id;
    r.value = value;
    r.iValueKind = kind;
    return r;
}

ImportHardwareEntry section(int configId, const QList<TuningRecord>& records)
{
    ImportHardwareEntry entry;
    entry.iConfigID = configId;
    entry.listGroups = { TuningRecordGroup { ProcessorRig::kProcessorName, 2, records } };
    return entry;
}

const TuningRecord* find(const ImportHardwareEntry& entry, int id)
{
    for (const TuningRecord& r : entry.listGroups.first().listRecords)
        if (r.iConfigID == id)
            return &r;
    return nullptr;
}

// The numbers of argument `position` of every call of an operation, on any device.
QList<double> written(ProcessorRig& rig, const std::string& name, int position = 0)
{
    QList<double> values;
    for (const HwplatCall& call : rig.hw.calls(name))
        values << QString::fromStdString(call.arguments).split(QLatin1Char(',')).value(position).toDouble();
    return values;
}

// Something was written, and every value written lies in [lowest, highest]. No write is no evidence of a
// range kept: where nothing may be written, a test says so on its own.
bool allWithin(const QList<double>& values, double lowest, double highest)
{
    return !values.isEmpty() && std::all_of(values.cbegin(), values.cend(), [=](double v) {
        return v >= lowest - 1e-9 && v <= highest + 1e-9;
    });
}

// The import check's verdict on the hostile record: importable with a note of the limit it will take, or
// not importable with the reason.
void expectVerdict(const TuningRecord* checked, Lands lands)
{
    QVERIFY(checked);
    QCOMPARE(checked->bSupported, lands != Lands::Refused);
    QVERIFY2(!checked->strImportNote.isEmpty(), "the check says nothing");
    if (lands == Lands::Top)
        QVERIFY2(checked->strImportNote.contains(QStringLiteral("Maximum Allowed limit")),
            qPrintable(checked->strImportNote));
    else if (lands == Lands::Bottom)
        QVERIFY2(checked->strImportNote.contains(QStringLiteral("Minimum Allowed limit")),
            qPrintable(checked->strImportNote));
}

const CompData* rowOf(const CompDataGroup& group, int id)
{
    for (const CompData& row : group.listCompData)
        if (row.iConfigID == id)
            return &row;
    return nullptr;
}

// The apply tree's row of an adjusted value shows the value to be written and the note of the adjustment.
void expectAdjustedRow(const CompDataGroup& group, int id, const QVariant& shown)
{
    const CompData* row = rowOf(group, id);
    QVERIFY2(row, qPrintable(QStringLiteral("no row for %1").arg(id)));
    QCOMPARE(row->valSelected.toDouble(), shown.toDouble());
    QVERIFY(row->bShowAlertSymbol);
    QVERIFY2(row->strAlertString.contains(QStringLiteral("Allowed limit")), qPrintable(row->strAlertString));
}

AdvancedOcModel* controlOf(OcModel& model, int mode, int id)
{
    for (AdvancedOcModel* control : model.controlsOf(mode))
        if (control->getIConfigID() == id)
            return control;
    return nullptr;
}

void addHostileRows()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<Lands>("lands");
}

} // namespace

Q_DECLARE_METATYPE(Lands)

class ImportedRangesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<Lands>(); }

    // ---- operating modes: the limits and controls of QBX Advanced

    void operatingModeControls_data()
    {
        addHostileRows();
        QTest::newRow("PPT 100000") << 3009 << QVariant(100000) << Lands::Top;
        QTest::newRow("PPT below the minimum") << 3009 << QVariant(-5) << Lands::Bottom;
        QTest::newRow("PPT that 16 bits would wrap") << 3009 << QVariant(65537) << Lands::Top;
        QTest::newRow("TDC beyond 32 bits") << 3012 << QVariant(1e12) << Lands::Top;
        QTest::newRow("EDC below 32 bits") << 3014 << QVariant(-1e12) << Lands::Bottom;
        QTest::newRow("EDC NaN") << 3014 << QVariant(kNan) << Lands::Refused;
        QTest::newRow("EDC infinity") << 3014 << QVariant(kInf) << Lands::Refused;
        QTest::newRow("PPT as text") << 3009 << QVariant(QStringLiteral("230")) << Lands::Refused;
        QTest::newRow("boost override above") << 3017 << QVariant(40000) << Lands::Top;
        QTest::newRow("boost override below") << 3017 << QVariant(-40000) << Lands::Bottom;
        QTest::newRow("scalar that a byte would wrap") << 3019 << QVariant(300) << Lands::Top;
    }
    void operatingModeControls()
    {
        QFETCH(int, id);
        QFETCH(QVariant, value);
        QFETCH(Lands, lands);
        ProcessorRig rig;
        OcModelHandler& handler = rig.oc();
        handler.handleHardwareViewChanged(2, 1);
        // The limits in force halfway between their ends, so that either end is a change to apply.
        for (int limit : { 3009, 3012, 3014 }) {
            const AdvancedOcModel* c = controlOf(rig.ocModel(), 3007, limit);
            QVERIFY(c);
            rig.sdk.setValueByID(
                limit, (c->getICompMinimumVal() + c->getICompMaximumVal()) / 2, WriteTargetImmediate);
        }
        rig.tick();
        rig.hw.record().clear();
        AdvancedOcModel* control = controlOf(rig.ocModel(), 3007, id);
        QVERIFY(control);
        const int lowest = control->getICompMinimumVal();
        const int highest = control->getICompMaximumVal();
        const int inForce = control->getVarCompCurrentVal().toInt();

        // A boost override and a scalar that are not neutral, so that the mode itself is a valid change.
        QList<TuningRecord> records { record(3002, 3007), record(3017, 50), record(3019, 2) };
        records.removeIf([id](const TuningRecord& r) { return r.iConfigID == id; });
        records << record(id, value);
        ImportHardwareEntry entry = section(3000, records);
        QCOMPARE(handler.checkImportRecords(entry), 0);
        expectVerdict(find(entry, id), lands);

        const int before = control->getVarCompTuningVal().toInt();
        QCOMPARE(handler.importTuningRecords(entry), 0);
        const int expected = lands == Lands::Top ? highest : lands == Lands::Bottom ? lowest : before;
        QCOMPARE(control->getVarCompTuningVal().toInt(), expected);

        // A value that lands on what is in force is no change: no row, no write.
        const bool changes = lands != Lands::Refused && expected != inForce;
        CompDataGroup group;
        QCOMPARE(handler.validateTuningChanges(group), 0);
        if (changes)
            expectAdjustedRow(group, id, expected);
        else if (const CompData* row = rowOf(group, id))
            QVERIFY(!row->bShowAlertSymbol);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(rig.apply(handler, group), 0);

        // Nothing outside the ranges of the mode's controls, in the units the library takes.
        const auto range = [&rig](int controlId) {
            const AdvancedOcModel* c = controlOf(rig.ocModel(), 3007, controlId);
            return std::pair<double, double>(c->getICompMinimumVal(), c->getICompMaximumVal());
        };
        // A control whose value is no change is not written at all; one that is, only within its range.
        for (const auto& [name, controlId, scale] :
            { std::tuple { "SetPPT", 3009, 1000 }, std::tuple { "SetTDCVDD", 3012, 1000 },
                std::tuple { "SetEDCVDD", 3014, 1000 }, std::tuple { "SetAutoOverClockingCPU", 3017, 1 },
                std::tuple { "SetQBXScalarValue", 3019, 1 } }) {
            const auto [low, high] = range(controlId);
            const QList<double> values = written(rig, name);
            QVERIFY2(values.isEmpty() || allWithin(values, low * scale, high * scale), name);
        }
        if (changes) {
            const char* setter = id == 3009 ? "SetPPT"
                : id == 3012                ? "SetTDCVDD"
                : id == 3014                ? "SetEDCVDD"
                : id == 3017                ? "SetAutoOverClockingCPU"
                                            : "SetQBXScalarValue";
            const int scale = id <= 3015 ? 1000 : 1;
            QVERIFY(written(rig, setter).contains(double(expected) * scale));
        }
    }

    void operatingModeOptimizersPerCcd()
    {
        ProcessorRig rig;
        OcModelHandler& handler = rig.oc();
        handler.handleHardwareViewChanged(2, 1);
        ImportHardwareEntry entry = section(3000,
            { record(3002, 3007), record(3017, 50), record(3019, 2),
                record(3020, QVariantList { 100000, -70000 }, 5) });
        handler.checkImportRecords(entry);
        QVERIFY(find(entry, 3020)->bSupported);
        QVERIFY(find(entry, 3020)->strImportNote.contains(QStringLiteral("Entry 2: ")));
        QCOMPARE(handler.importTuningRecords(entry), 0);
        CompDataGroup group;
        handler.validateTuningChanges(group);
        QCOMPARE(rig.apply(handler, group), 0);
        // CCD 0 at its maximum; CCD 1 at its minimum, which is what is in force: written is only the change.
        QList<const AdvancedOcModel*> optimizers;
        for (const AdvancedOcModel* c : rig.ocModel().controlsOf(3007))
            if (c->getIConfigID() == 3020)
                optimizers << c;
        QCOMPARE(optimizers.size(), 2);
        QCOMPARE(optimizers.at(0)->getVarCompTuningVal().toInt(), optimizers.at(0)->getICompMaximumVal());
        QCOMPARE(optimizers.at(1)->getVarCompTuningVal().toInt(), optimizers.at(1)->getICompMinimumVal());
        QCOMPARE(optimizers.at(1)->getVarCompCurrentVal().toInt(), optimizers.at(1)->getICompMinimumVal());
        QCOMPARE(written(rig, "SetPerCCDFrequencyOptimizer"),
            QList<double> { double(optimizers.at(0)->getICompMaximumVal()) });

        // Text where a CCD's number belongs: the list cannot be imported, and no CCD takes any of it.
        ImportHardwareEntry broken = section(
            3000, { record(3002, 3007), record(3020, QVariantList { 20, QStringLiteral("fast") }, 5) });
        handler.checkImportRecords(broken);
        QVERIFY(!find(broken, 3020)->bSupported);
        QCOMPARE(find(broken, 3020)->strImportNote,
            QStringLiteral("Entry 2: The value \"fast\" is not a number."));
    }

    // ---- cores: the all-core speed and the target voltage in Manual mode

    void coreSpeedAndVoltage_data()
    {
        addHostileRows();
        QTest::newRow("all-core speed 99999") << 5003 << QVariant(99999) << Lands::Top;
        QTest::newRow("all-core speed below") << 5003 << QVariant(-1) << Lands::Bottom;
        QTest::newRow("all-core speed that 16 bits would wrap") << 5003 << QVariant(70000) << Lands::Top;
        QTest::newRow("all-core speed NaN") << 5003 << QVariant(kNan) << Lands::Refused;
        QTest::newRow("all-core speed as text") << 5003 << QVariant(QStringLiteral("fast")) << Lands::Refused;
        QTest::newRow("voltage above") << 5011 << QVariant(9.5) << Lands::Top;
        QTest::newRow("voltage below") << 5011 << QVariant(-1.0) << Lands::Bottom;
        QTest::newRow("voltage infinite") << 5011 << QVariant(kInf) << Lands::Refused;
    }
    void coreSpeedAndVoltage()
    {
        QFETCH(int, id);
        QFETCH(QVariant, value);
        QFETCH(Lands, lands);
        ProcessorRig rig;
        rig.allPageHandlers();
        rig.setView(1);
        CoreModelHandler& handler = *rig.coreHandler;
        CoreModel& model = *handler.model();
        model.handleOCModeChange(3008);
        const int fastest = model.iBIOSCoreSpeedLimit() > 0
            ? std::min(model.iBIOSCoreSpeedLimit(), model.iMaxCoreSpeed())
            : model.iMaxCoreSpeed();
        const double highestVolts = model.dMaxVoltageLimit() > 0
            ? std::min(model.dMaxVoltageLimit(), model.dMaxVoltage())
            : model.dMaxVoltage();

        // Core Sync on, so the all-core speed is the one row of the speeds.
        ImportHardwareEntry entry
            = section(5000, { record(5002, true, 3), record(id, value, id == 5011 ? 2 : 1) });
        QCOMPARE(handler.checkImportRecords(entry), 0);
        expectVerdict(find(entry, id), lands);
        const int speedBefore = model.iAllCoreSpeedTuning();
        QCOMPARE(handler.importTuningRecords(entry), 0);

        if (id == 5003) {
            const int expected = lands == Lands::Top ? fastest
                : lands == Lands::Bottom             ? model.iMinCoreSpeed()
                                                     : speedBefore;
            QCOMPARE(model.iAllCoreSpeedTuning(), expected);
        } else if (lands != Lands::Refused) {
            QCOMPARE(model.dTuningTargetVoltage(), lands == Lands::Top ? highestVolts : model.dMinVoltage());
        }
        CompDataGroup group;
        handler.validateTuningChanges(group);
        if (lands != Lands::Refused)
            expectAdjustedRow(group, id,
                id == 5003 ? QVariant(model.iAllCoreSpeedTuning()) : QVariant(model.dTuningTargetVoltage()));
        QList<CompDataGroup> selection { group };
        handler.applyTuningRows(selection, false, true);

        // With Core Sync on only the all-core speed is written, within its range whatever was imported: the
        // end of the range a hostile speed came to, else the page's own tuning.
        QCOMPARE(written(rig, "SetOverclockFreqPerCore", 3), QList<double> {});
        const QList<double> speeds = written(rig, "SetOverclockFreqAllCores");
        // The core voltage reaches the library as volts to convert (operation 36 with the core's rail, 0).
        QList<double> volts;
        for (const HwplatCall& call : rig.hw.calls("ConvertVoltageToVid"))
            if (call.arguments.rfind("0,", 0) == 0)
                volts << QString::fromStdString(call.arguments).section(QLatin1Char(','), 1, 1).toDouble();
        QVERIFY(allWithin(speeds, model.iMinCoreSpeed(), fastest));
        if (id == 5003 && lands != Lands::Refused)
            QCOMPARE(speeds, QList<double> { double(model.iAllCoreSpeedTuning()) });
        // Entering the Manual mode writes the target voltage the page holds: the imported one where it was
        // taken, within its range, else the page's own.
        QVERIFY(allWithin(volts, model.dMinVoltage(), highestVolts));
        QCOMPARE(volts, QList<double> { model.dTuningTargetVoltage() });
    }

    void perCoreSpeedsComeIntoRange()
    {
        ProcessorRig rig;
        rig.allPageHandlers();
        rig.setView(1);
        CoreModelHandler& handler = *rig.coreHandler;
        CoreModel& model = *handler.model();
        model.handleOCModeChange(3008);
        const int cores = int(model.listAllCoresModel().size());
        QVariantList speeds;
        QVariantList states;
        for (int i = 0; i < cores; ++i) {
            speeds << 4500;
            states << true;
        }
        speeds[1] = 70000; // 4464 once 16 bits wrap it
        speeds[2] = -5;
        speeds[3] = 1e12;
        ImportHardwareEntry entry
            = section(5000, { record(5002, false, 3), record(5008, states, 7), record(5007, speeds, 5) });
        handler.checkImportRecords(entry);
        QVERIFY(find(entry, 5007)->bSupported);
        QVERIFY(find(entry, 5007)->strImportNote.startsWith(QStringLiteral("Entry 2: ")));
        QCOMPARE(handler.importTuningRecords(entry), 0);
        const int fastest = model.iBIOSCoreSpeedLimit() > 0
            ? std::min(model.iBIOSCoreSpeedLimit(), model.iMaxCoreSpeed())
            : model.iMaxCoreSpeed();
        QCOMPARE(model.listAllCoresModel().at(1)->iTuningSpeed(), fastest);
        QCOMPARE(model.listAllCoresModel().at(2)->iTuningSpeed(), model.iMinCoreSpeed());

        CompDataGroup group;
        handler.validateTuningChanges(group);
        QList<CompDataGroup> selection { group };
        handler.applyTuningRows(selection, false, true);
        const QList<double> perCore = written(rig, "SetOverclockFreqPerCore", 3);
        QCOMPARE(perCore.size(), cores);
        QVERIFY(allWithin(perCore, model.iMinCoreSpeed(), fastest));
        QVERIFY(!perCore.contains(4464));

        // One entry of text: the whole list is refused with the entry named.
        speeds[4] = QStringLiteral("fast");
        ImportHardwareEntry broken = section(5000, { record(5008, states, 7), record(5007, speeds, 5) });
        handler.checkImportRecords(broken);
        QVERIFY(!find(broken, 5007)->bSupported);
        QCOMPARE(find(broken, 5007)->strImportNote,
            QStringLiteral("Entry 5: The value \"fast\" is not a number."));
    }

    // ---- integrated graphics: clock, voltage and curve offset in Manual mode

    void graphicsValues_data()
    {
        addHostileRows();
        QTest::newRow("clock above") << 6005 << QVariant(99999) << Lands::Top;
        QTest::newRow("clock below") << 6005 << QVariant(-1) << Lands::Bottom;
        QTest::newRow("clock as text") << 6005 << QVariant(QStringLiteral("fast")) << Lands::Refused;
        QTest::newRow("voltage above") << 6006 << QVariant(9.9) << Lands::Top;
        QTest::newRow("voltage NaN") << 6006 << QVariant(kNan) << Lands::Refused;
        QTest::newRow("voltage infinite") << 6006 << QVariant(-kInf) << Lands::Refused;
        QTest::newRow("offset that 16 bits would wrap") << 6008 << QVariant(-40000) << Lands::Bottom;
        QTest::newRow("offset above") << 6008 << QVariant(40000) << Lands::Top;
    }
    void graphicsValues()
    {
        QFETCH(int, id);
        QFETCH(QVariant, value);
        QFETCH(Lands, lands);
        ProcessorRig rig;
        ApuGfxModelHandler& handler = rig.gfx();
        handler.handleHardwareViewChanged(2, 1);
        ApuGfxModel& m = rig.gfxModel();
        const auto limited
            = [](auto maximum, auto limit) { return limit > 0 && limit < maximum ? limit : maximum; };
        const int topClock = limited(m.getIMaximumValApuGfxClock(), m.getITuningApuGfxClockBiosLimit());
        const double topVolts
            = limited(m.getDMaximumValApuGfxVoltage(), m.getDTuningApuGfxVoltageBiosLimit());

        QList<TuningRecord> records { record(6002, true, 3), record(6007, true, 3), record(6008, -10) };
        records.removeIf([id](const TuningRecord& r) { return r.iConfigID == id; });
        records << record(id, value, id == 6006 ? 2 : 1);
        ImportHardwareEntry entry = section(6000, records);
        QCOMPARE(handler.checkImportRecords(entry), 0);
        expectVerdict(find(entry, id), lands);
        QCOMPARE(handler.importTuningRecords(entry), 0);

        QVariant expected;
        if (id == 6005)
            expected = lands == Lands::Top ? topClock : m.getIMinimumValApuGfxClock();
        else if (id == 6006)
            expected = topVolts;
        else
            expected = lands == Lands::Top ? m.getIMaximumValApuGfxCurveOffset()
                                           : m.getIMinimumValApuGfxCurveOffset();
        CompDataGroup group;
        handler.validateTuningChanges(group);
        if (lands != Lands::Refused)
            expectAdjustedRow(group, id, expected);
        QCOMPARE(rig.apply(handler, group), 0);

        QVERIFY(allWithin(written(rig, "SetGfxClock"), m.getIMinimumValApuGfxClock(), topClock));
        QList<double> volts;
        for (const HwplatCall& call : rig.hw.calls("ConvertVoltageToVid"))
            volts << QString::fromStdString(call.arguments).section(QLatin1Char(','), 1, 1).toDouble();
        QVERIFY(allWithin(volts, m.getDMinimumValApuGfxVoltage(), topVolts));
        // The offset travels as its 16-bit two's complement.
        QList<double> offsets;
        for (double field : written(rig, "SetGFXCurveOptimizer"))
            offsets << static_cast<int16_t>(static_cast<uint16_t>(field));
        QVERIFY(allWithin(offsets, m.getIMinimumValApuGfxCurveOffset(), m.getIMaximumValApuGfxCurveOffset()));
        if (id == 6005 && lands != Lands::Refused)
            QCOMPARE(written(rig, "SetGfxClock"), QList<double> { expected.toDouble() });
        if (id == 6008)
            QCOMPARE(offsets, QList<double> { expected.toDouble() });
    }

    // ---- additional controls: the maximum temperature and the I/O clocks

    void additionalControls_data()
    {
        addHostileRows();
        QTest::newRow("temperature above") << 7005 << QVariant(300) << Lands::Top;
        QTest::newRow("temperature that 16 bits would wrap") << 7005 << QVariant(-40000) << Lands::Bottom;
        QTest::newRow("temperature as text") << 7005 << QVariant(QStringLiteral("hot")) << Lands::Refused;
        QTest::newRow("temperature infinite") << 7005 << QVariant(kInf) << Lands::Refused;
        QTest::newRow("I/O clock maximum above") << 7008 << QVariant(70000) << Lands::Top;
        QTest::newRow("I/O clock maximum below") << 7008 << QVariant(-5) << Lands::Bottom;
    }
    void additionalControls()
    {
        QFETCH(int, id);
        QFETCH(QVariant, value);
        QFETCH(Lands, lands);
        ProcessorRig rig;
        // A temperature limit in force inside its range (60 to the stock 95), so that either end is a change.
        QCOMPARE(rig.sdk.setValueByID(7005, 80, WriteTargetImmediate), 0);
        rig.allPageHandlers();
        rig.setView(1);
        AdditionalModelHandler& handler = *rig.additionalHandler;
        AdditionalModel& m = *handler.model();
        QCOMPARE(m.getVarCurrentMaxTemperature().toInt(), 80);
        ImportHardwareEntry entry = section(7000, { record(id, value) });
        QCOMPARE(handler.checkImportRecords(entry), 0);
        if (id == 7008 && !m.ioClockMaxTunable())
            QSKIP("the machine offers no I/O clock maximum");
        expectVerdict(find(entry, id), lands);
        const int before = m.getVarTuningMaxTemperature().toInt();
        QCOMPARE(handler.importTuningRecords(entry), 0);
        const int top = m.getVarMaxTemperatureMaxLimit().toInt();
        const int bottom = m.getVarMaxTemperatureMinLimit().toInt();
        if (id == 7005)
            QCOMPARE(m.getVarTuningMaxTemperature().toInt(),
                lands == Lands::Top          ? top
                    : lands == Lands::Bottom ? bottom
                                             : before);
        const int ioLowest = m.getITuningIOClockMaxValueMin();
        const int ioHighest = m.getITuningIOClockMaxValueMax();
        const int ioInForce = m.getIMetricsIOClockMaxValue();
        if (id == 7008)
            QCOMPARE(m.getITuningIOClockMaxValue(), lands == Lands::Top ? ioHighest : ioLowest);

        CompDataGroup group;
        handler.validateTuningChanges(group);
        if (lands != Lands::Refused && (id == 7005 || lands == Lands::Bottom))
            expectAdjustedRow(group, id, id == 7005 ? (lands == Lands::Top ? top : bottom) : ioLowest);
        QList<CompDataGroup> selection { group };
        rig.hw.record().clear();
        handler.applyTuning(selection, false, true, false);
        const QList<double> temperatures = written(rig, "SetcHTCLimit");
        const QList<double> ioMaxima = written(rig, "SetIOClock", 1);
        if (id == 7005) {
            // The end of the range the value came to is written once; a refused value writes nothing.
            if (lands == Lands::Refused)
                QCOMPARE(temperatures, QList<double> {});
            else
                QCOMPARE(temperatures, QList<double> { double(lands == Lands::Top ? top : bottom) });
            QCOMPARE(ioMaxima, QList<double> {});
        } else if (lands == Lands::Bottom) {
            QCOMPARE(ioMaxima, QList<double> { double(ioLowest) });
            QCOMPARE(temperatures, QList<double> {});
        } else {
            // The top of the I/O clock's range is what is in force at stock: no change, so nothing to write.
            QCOMPARE(ioInForce, ioHighest);
            QCOMPARE(ioMaxima, QList<double> {});
        }
    }

    // ---- state files and the to-do list: written at once, without an apply tree

    void stateRecordsComeIntoRange()
    {
        ProcessorRig rig;
        rig.allPageHandlers();
        rig.hw.record().clear();

        // Operating modes: QBX with a PPT of 100000 W.
        const AdvancedOcModel* ppt = controlOf(rig.ocModel(), 3006, 3009);
        ImportHardwareEntry limits = section(3000, { record(3002, 3006), record(3009, 100000) });
        QCOMPARE(rig.oc().importStateRecords(limits), 0);
        QCOMPARE(written(rig, "SetPPT"), QList<double> { ppt->getICompMaximumVal() * 1000.0 });

        // Cores: a voltage above the panel's range and speeds beyond it, one that a 16-bit field would wrap.
        CoreModel& cores = *rig.coreHandler->model();
        ImportHardwareEntry speedsAndVolts
            = section(5000, { record(5011, 9.5, 2), record(5007, QVariantList { 70000, -5 }, 5) });
        rig.coreHandler->importStateRecords(speedsAndVolts);
        const QList<double> speeds = written(rig, "SetOverclockFreqPerCore", 3);
        QCOMPARE(speeds,
            (QList<double> { double(std::min(cores.iMaxCoreSpeed(), cores.iBIOSCoreSpeedLimit())),
                double(cores.iMinCoreSpeed()) }));
        const double limit = cores.dMaxVoltageLimit() > 0
            ? std::min(cores.dMaxVoltage(), cores.dMaxVoltageLimit())
            : cores.dMaxVoltage();
        QCOMPARE(written(rig, "ConvertVoltageToVid", 1), QList<double> { limit });
        // A speed that is no number: the list is written not at all, as it would shift every later core's.
        rig.hw.record().clear();
        ImportHardwareEntry textSpeed
            = section(5000, { record(5007, QVariantList { 4500, QStringLiteral("fast") }, 5) });
        rig.coreHandler->importStateRecords(textSpeed);
        QVERIFY(rig.hw.calls("SetOverclockFreqPerCore").empty());

        // Graphics: an offset of -40000 and a clock of text; the clock and voltage pair is not written.
        rig.hw.record().clear();
        ImportHardwareEntry graphics = section(6000,
            { record(6005, QStringLiteral("fast")), record(6006, 1.1, 2), record(6007, true, 3),
                record(6008, -40000) });
        rig.gfx().importStateRecords(graphics);
        QVERIFY(rig.hw.calls("SetGfxClock").empty());
        QCOMPARE(written(rig, "SetGFXCurveOptimizer"),
            QList<double> {
                double(static_cast<uint16_t>(rig.gfxModel().getIMinimumValApuGfxCurveOffset())) });

        // Additional controls: a maximum temperature of 300 and one of NaN.
        AdditionalModel& additional = *rig.additionalHandler->model();
        ImportHardwareEntry temperature = section(7000, { record(7005, 300) });
        temperature.listGroups.first().strTitle = QStringLiteral("CPU - ") + ProcessorRig::kProcessorName;
        rig.additionalHandler->importStateRecords(temperature);
        temperature.listGroups.first().listRecords = { record(7005, kNan) };
        rig.additionalHandler->importStateRecords(temperature);
        QCOMPARE(written(rig, "SetcHTCLimit"),
            QList<double> { additional.getVarMaxTemperatureMaxLimit().toDouble() });
    }
};

QTEST_GUILESS_MAIN(ImportedRangesTest)
#include "test_imported_ranges.moc"
