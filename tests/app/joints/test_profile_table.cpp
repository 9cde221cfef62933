// A profile of the program's own, made on each shipped machine as a person leaves the page, saved through the
// export dialog and imported on every shipped machine through the import dialog, with the target's page in
// Default or in Manual. Two things hold in every row: what the import tree ticks is what Apply brings into
// force (written, or in force already), and a profile taken back on the machine it was made on comes back
// whole and Apply brings the simulated PC to the state the source's Apply brought it to.
#include "Person.h"

#include "CCDModel.h"
#include "CCXCoresModel.h"
#include "CCXModel.h"
#include "CpuCurveOptimizerModel.h"
#include "CpuCurveOptimizerOffset.h"
#include "CpuCurveShaperModel.h"
#include "CurveShaperCell.h"
#include "CurveShaperRow.h"
#include "MemoryCompDetails.h"
#include "MemoryModel.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using tmtest::chooseManual;
using tmtest::chooseMode;
using tmtest::markModified;
using tmtest::pressApply;
using tmtest::Program;
using tmtest::ProgramRig;
using tmtest::SimulatedHardware;

namespace {

constexpr int kQbx = 3006;

const QStringList kMachines = { QStringLiteral("default.json"), QStringLiteral("one-ccd.json"),
    QStringLiteral("four-ccd.json"), QStringLiteral("max-cores.json"), QStringLiteral("ddr4-older.json") };

// How a person leaves the page before saving the profile: every value the page offers at the top of its box,
// or at the bottom.
enum class Level { Top, Bottom };

// What the person tunes. Manual: the Control Mode in Manual with the cores' speeds and voltages, the graphics
// by hand, the I/O clock and every memory setting. Curves: a mode of power limits with the curve optimizer
// and shaper, the temperature limit, and graphics values typed in Manual before the graphics went back to
// Default. Both type the temperature limit first, which Manual then takes over.
enum class Style { Manual, Curves };

// The page a profile is made on.
struct Source {
    QString machine;
    int view = 0; // 0 basic, 1 advanced
    int coreSync = -1; // -1 where the page offers none, else off (0) or on (1)
    Level level = Level::Top;
    Style style = Style::Manual;

    QString label() const
    {
        return QStringLiteral("%1 %2%3 %4 %5")
            .arg(QString(machine).remove(QStringLiteral(".json")),
                view ? QStringLiteral("advanced") : QStringLiteral("basic"),
                coreSync < 0   ? QString()
                    : coreSync ? QStringLiteral(" sync on")
                               : QStringLiteral(" sync off"),
                style == Style::Manual ? QStringLiteral("manual") : QStringLiteral("curves"),
                level == Level::Top ? QStringLiteral("tops") : QStringLiteral("bottoms"));
    }
};

template <typename T> T atLevel(Level level, T bottom, T top)
{
    return level == Level::Top ? top : bottom;
}

// ---- what a person does on the page

// The chosen mode's power controls, each at the level (the advanced view shows them).
void tuneModeControls(Program& p, const Source& s)
{
    OcModel& modes = *p.modes->model();
    for (AdvancedOcModel* control : modes.getAdvancedOcModeModelTuning()) {
        if (!control->getBCompVisible() || !control->getBCompSupported() || control->getIControlType() == 0
            || control->getIControlType() == 5)
            continue;
        // The top of the box is where the board's own limits sit, which would make the mode Default's twin.
        const int step = std::max(control->getICompStepSize(), 1);
        control->setVarCompTuningVal(
            atLevel(s.level, control->getICompMinimumVal(), control->getICompMaximumVal() - step));
        markModified(p);
    }
}

void tuneCores(Program& p, const Source& s)
{
    CoreModel& cores = *p.cores->model();
    const int topSpeed = importedvalues::upperLimit(cores.iMaxCoreSpeed(), cores.iBIOSCoreSpeedLimit());
    const int speed = atLevel(s.level, cores.iMinCoreSpeed(), topSpeed);
    if (s.view == 1 && s.coreSync >= 0)
        cores.setBMirrorAllCoresSpeed(s.coreSync == 1);
    cores.setIAllCoreSpeedTuning(speed);
    if (s.view == 1 && s.coreSync != 1) {
        // Each core its own speed, one step apart, from the level inwards.
        const int step = std::max(cores.iCoreSpeedStepSize(), 25);
        int k = 0;
        for (CCXCoresModel* core : cores.listAllCoresModel())
            if (core->bPhyAvailable())
                core->setITuningSpeed(
                    s.level == Level::Top ? speed - step * (k++ % 3) : speed + step * (k++ % 3));
    }
    const double topVolts = importedvalues::upperLimit(cores.dMaxVoltage(), cores.dMaxVoltageLimit());
    const double volts = atLevel(s.level, cores.dMinVoltage(), topVolts);
    if (cores.bTuningTargetVoltageSupported())
        cores.setDTuningTargetVoltage(volts);
    if (cores.bTuningTargetVoltage0Supported())
        cores.setDTuningTargetVoltage0(volts);
    if (cores.bTuningTargetVoltage1Supported())
        cores.setDTuningTargetVoltage1(volts);
    markModified(p);
}

void tuneGraphics(Program& p, const Source& s)
{
    ApuGfxModel& gfx = *p.graphics->model();
    if (!gfx.getBIsApuGfxTuningControlVisible() || !gfx.modeTunable())
        return;
    gfx.setBApuGfxModeTuning(true);
    if (gfx.clockTunable())
        gfx.setITuningApuGfxClock(atLevel(s.level, gfx.getIMinimumValApuGfxClock(),
            importedvalues::upperLimit(
                gfx.getIMaximumValApuGfxClock(), gfx.getITuningApuGfxClockBiosLimit())));
    if (gfx.voltageTunable())
        gfx.setDTuningApuGfxVoltage(atLevel(s.level, gfx.getDMinimumValApuGfxVoltage(),
            importedvalues::upperLimit(
                gfx.getDMaximumValApuGfxVoltage(), gfx.getDTuningApuGfxVoltageBiosLimit())));
    markModified(p);
}

void tuneAdditional(Program& p, const Source& s)
{
    AdditionalModel& additional = *p.additional->model();
    if (additional.getBTuningIOClockMinVisible() && additional.getBTuningIOClockMaxVisible()) {
        additional.setITuningIOClockMinValue(atLevel(
            s.level, additional.getITuningIOClockMinValueMin(), additional.getITuningIOClockMinValueMax()));
        additional.setITuningIOClockMaxValue(atLevel(
            s.level, additional.getITuningIOClockMaxValueMin(), additional.getITuningIOClockMaxValueMax()));
        markModified(p);
    }
}

// Every memory setting the page shows and lets a person change, set by hand at the level.
void tuneMemory(Program& p, const Source& s)
{
    MemoryModel* memory = p.memory->model();
    if (!memory)
        return;
    for (MemoryCompDetails* setting : memory->allSettings()) {
        if (!setting->getBTuningVisible() || !setting->getBTuningEnabled() || !setting->getBTuningSupported()
            || setting->getIControlType() == 4 || setting->isCoupleModeControl())
            continue;
        if (setting->getBIsCompManualVisible())
            setting->setBIsCompInManual(true);
        const QVariantList buffer = setting->getVarlDataBuffer();
        if (setting->getBMemMappingReq() || setting->getIDataType() == 3) {
            if (buffer.isEmpty())
                continue;
            QVariantList sorted = buffer;
            std::sort(sorted.begin(), sorted.end(),
                [](const QVariant& a, const QVariant& b) { return a.toDouble() < b.toDouble(); });
            QVariant pick = atLevel(s.level, sorted.first(), sorted.last());
            // The highest entry within the box's limit.
            if (s.level == Level::Top)
                for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
                    if (it->toDouble() <= setting->getVarUpperLimit().toDouble() + 1e-9) {
                        pick = *it;
                        break;
                    }
            setting->setVarTuningVal(setting->getIDataType() == 3 ? QVariant(pick.toDouble() != 0) : pick);
        } else {
            setting->setVarTuningVal(
                atLevel(s.level, setting->getVarMinValue(), setting->getVarUpperLimit()));
        }
    }
    markModified(p);
}

void tuneTemperatureLimit(Program& p, const Source& s)
{
    AdditionalModel& additional = *p.additional->model();
    if (!additional.getBTuningMaxTemperatureVisible())
        return;
    additional.setVarTuningMaxTemperature(atLevel(s.level, additional.getVarMaxTemperatureMinLimit().toInt(),
        additional.getVarMaxTemperatureMaxLimit().toInt() - 5));
    markModified(p);
}

void tuneCurveOptimizer(Program& p, const Source& s)
{
    CpuCurveOptimizerModel* co = p.curveOptimizer->model();
    if (!co || !co->bIsCpuCurveOptimizerTuningSupported() || !co->bIsCpuCurveOptimizerTuningVisible())
        return;
    const int mode
        = s.view == 1 ? CpuCurveOptimizerModel::kModePerCore : CpuCurveOptimizerModel::kModeAllCores;
    const int index = co->modeIndex(mode);
    if (index < 0)
        return;
    co->setICpuCurveOptimizerModeIndexTuning(index);
    const QList<CpuCurveOptimizerOffset*> offsets = mode == CpuCurveOptimizerModel::kModePerCore
        ? co->cpuCurveOptimizerOffsetPerCore()
        : co->cpuCurveOptimizerOffsetAllCores();
    // Each core a step apart from the next, from the level inwards. The boxes stop at 0, and an offset of 0
    // everywhere is the same as the optimizer off, which Apply refuses: the top a person applies is -1.
    const int top = -1;
    for (int k = 0; k < offsets.size(); ++k)
        offsets.at(k)->setICpuCoOffsetValTuning(
            atLevel(s.level, co->iCpuCoMinOffsetValue() + k % 3, top - k % 3));
    markModified(p);
}

void tuneCurveShaper(Program& p, const Source& s)
{
    CpuCurveShaperModel* cs = p.curveShaper->model();
    if (!cs || !cs->bCurveShaperTuningVisible())
        return;
    cs->setBTuningCurveShaperEnabled(true);
    for (CurveShaperRow* row : cs->listTuningRows())
        for (CurveShaperCell* cell : row->listCells())
            if (cell->iCellType() == CurveShaperCell::EditableCell)
                cell->setIOffsetTuning(atLevel(s.level, cell->iMin(), cell->iMax()));
    markModified(p);
}

// Graphics values typed in Manual, then the graphics back to Default: the profile keeps them, nothing writes
// them.
void typeGraphicsThenDefault(Program& p, const Source& s)
{
    ApuGfxModel& gfx = *p.graphics->model();
    if (!gfx.getBIsApuGfxTuningControlVisible() || !gfx.modeTunable())
        return;
    tuneGraphics(p, s);
    gfx.setBApuGfxModeTuning(false);
}

// The page as a person leaves it, each value at the level.
void tune(Program& p, const Source& s)
{
    tuneTemperatureLimit(p, s);
    if (s.style == Style::Manual) {
        if (chooseManual(p))
            tuneCores(p, s);
        tuneGraphics(p, s);
        tuneAdditional(p, s);
        tuneMemory(p, s);
        return;
    }
    if (s.view == 1 && chooseMode(p, kQbx))
        tuneModeControls(p, s);
    tuneCurveOptimizer(p, s);
    tuneCurveShaper(p, s);
    typeGraphicsThenDefault(p, s);
}

// ---- what the simulated PC holds

using Registers = std::map<std::string, double>;

Registers registersOf(ProgramRig& rig)
{
    return rig.hw.record().registers();
}

// The registers on which two PCs differ; a register that one of them never held reads as 0 there, as the
// hardware reads it.
QString differences(const Registers& a, const Registers& b)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : a)
        keys.insert(key);
    for (const auto& [key, value] : b)
        keys.insert(key);
    QStringList lines;
    for (const std::string& key : keys) {
        const auto x = a.find(key);
        const auto y = b.find(key);
        const double left = x == a.end() ? 0.0 : x->second;
        const double right = y == b.end() ? 0.0 : y->second;
        if (left != right)
            lines << QStringLiteral("%1: %2 / %3").arg(QString::fromStdString(key)).arg(left).arg(right);
    }
    return lines.join(QLatin1Char('\n'));
}

// ---- what the page holds

// Every value the page's areas would save, by component ID (view states left out).
QMap<int, QVariant> pageValues(Program& p)
{
    QMap<int, QVariant> out;
    for (ModelBaseHandler* handler : std::as_const(p.handlers)) {
        ImportHardwareEntry section;
        if (handler->exportTuningRecords(section) != 0)
            continue;
        for (const TuningRecordGroup& group : std::as_const(section.listGroups))
            for (const TuningRecord& record : group.listRecords)
                if (!record.bViewState)
                    out.insert(record.iConfigID, record.value);
    }
    return out;
}

// The values in force, as the page of a program that knows nothing of the profile shows them when it starts
// on the PC.
QMap<int, QVariant> valuesInForce(ProgramRig& rig)
{
    QTemporaryDir folder;
    const std::unique_ptr<Program> fresh = rig.startAfresh(folder.path());
    return pageValues(*fresh);
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QVariantList || b.typeId() == QMetaType::QVariantList) {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!sameValue(x.at(i), y.at(i)))
                return false;
        return true;
    }
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    if (okA && okB)
        return std::abs(x - y) < 1e-6;
    return a == b;
}

// A row of a list names its entry by its place: the entries a list record shows must be the first ones of the
// page's list, which may go on (a list of each CCD of a smaller part on a larger one).
bool sameEntries(const QVariant& promised, const QVariant& page)
{
    if (promised.typeId() != QMetaType::QVariantList)
        return sameValue(promised, page);
    const QVariantList entries = promised.toList();
    const QVariantList pageEntries = page.toList();
    return pageEntries.size() >= entries.size()
        && sameValue(promised, QVariant(pageEntries.mid(0, entries.size())));
}

QString shown(const QVariant& v)
{
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant& e : v.toList())
            parts << e.toString();
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return v.toString();
}

// ---- the import tree

// The value a row of the import tree says its record takes: the file's, or the limit its note says the value
// is adjusted to (for a list, entry by entry). The tree shows the memory clocks in MT/s, as the rigs'
// settings ask, and their notes with them: twice the clock the record holds.
QVariant promisedValue(const TuningRecord& row)
{
    const bool megaTransfers = row.iConfigID == 8014 || row.iConfigID == 8015 || row.iConfigID == 8017;
    static const QRegularExpression adjusted(
        QStringLiteral("(?:Entry (\\d+): )?Imported Value : \\S+ will be "
                       "adjusted to (?:Maximum|Minimum) Allowed limit : (\\S+)"));
    QVariant value = row.value;
    QVariantList entries = value.toList();
    for (const QString& line : row.strImportNote.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = adjusted.match(line);
        if (!match.hasMatch())
            continue;
        const QVariant limit = match.captured(2).toDouble() / (megaTransfers ? 2 : 1);
        if (match.captured(1).isEmpty())
            value = limit;
        else if (const int entry = match.captured(1).toInt() - 1; entry >= 0 && entry < entries.size())
            entries[entry] = limit;
    }
    return row.value.typeId() == QMetaType::QVariantList ? QVariant(entries) : value;
}

// The rows the import tree ticks: records the check took that show as a row, in a section that is taken.
QList<TuningRecord> tickedRows(const QList<ImportHardwareEntry>& sections)
{
    QList<TuningRecord> out;
    for (const ImportHardwareEntry& section : sections)
        if (section.isSupported())
            for (const TuningRecordGroup& group : section.listGroups)
                for (const TuningRecord& record : group.listRecords)
                    if (record.bSupported && ImportExportHandler::rowsOf(record) > 0)
                        out << record;
    return out;
}

struct Made {
    QString file; // the exported profile
    Registers afterApply; // the source PC after its Apply
    QString applied; // what stopped the source's Apply; empty when it went through
};

// The source's page tuned, exported through the export dialog with everything ticked, and applied.
Made makeProfile(const Source& s, const QString& file)
{
    ProgramRig rig(SimulatedHardware::withProcessorTuning(s.machine.toStdString()), s.view);
    tune(*rig.program, s);
    Made made;
    made.file = file;
    rig.program->controller->handleProfileExportClicked();
    rig.program->controller->handleExportButtonClicked(made.file, QStringLiteral("made by a person"));
    made.applied = pressApply(rig);
    made.afterApply = registersOf(rig);
    return made;
}

QList<Source> sourcesOf(const QString& machine)
{
    const int ccds = machine == QLatin1String("default.json") ? 2
        : machine == QLatin1String("four-ccd.json")           ? 4
        : machine == QLatin1String("max-cores.json")          ? 12
                                                              : 1;
    QList<Source> sources;
    for (Style style : { Style::Manual, Style::Curves })
        for (Level level : { Level::Top, Level::Bottom }) {
            sources << Source { machine, 0, -1, level, style };
            if (ccds > 1 && style == Style::Manual) {
                sources << Source { machine, 1, 1, level, style };
                sources << Source { machine, 1, 0, level, style };
            } else {
                sources << Source { machine, 1, -1, level, style };
            }
        }
    return sources;
}

// The speed and voltage writes of the cores since the call record was last cleared, "operation(arguments)".
QStringList coreWrites(ProgramRig& rig)
{
    QStringList out;
    for (const HwplatCall& call : rig.hw.record().calls())
        if (call.name.rfind("SetOverclock", 0) == 0 || call.name == "SetCurrentVoltage")
            out << QString::fromStdString(call.name + "(" + call.arguments + ")");
    out.sort();
    return out;
}

} // namespace

class TestProfileTable : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;
    QMap<QString, Made> m_made; // by the source's label

    const Made& madeFor(const Source& s)
    {
        const QString label = s.label();
        if (!m_made.contains(label))
            m_made.insert(
                label, makeProfile(s, m_files.filePath(QStringLiteral("Profile%1.json").arg(m_made.size()))));
        return m_made[label];
    }

private slots:
    // The cores' own profiles of the layouts people use most, each typed as a person does: taken back on a
    // fresh start with the page in Default they import whole, and Apply makes the very writes the source's
    // Apply made.
    void theCoresComeBackAsTheyWereApplied_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("targetFrequency"); // MHz, typed first
        QTest::addColumn<bool>("perCore"); // each core its own speed, with Core Sync off where there is one
        QTest::addColumn<double>("volts");
        QTest::newRow("the older part, basic view") << "ddr4-older.json" << 0 << 4800 << false << 1.3;
        QTest::newRow("one CCD, advanced view") << "one-ccd.json" << 1 << 5200 << true << 1.25;
        QTest::newRow("two CCDs, advanced view, Core Sync off") << "default.json" << 1 << 5500 << true << 1.3;
    }
    void theCoresComeBackAsTheyWereApplied()
    {
        QFETCH(QString, machine);
        QFETCH(int, view);
        QFETCH(int, targetFrequency);
        QFETCH(bool, perCore);
        QFETCH(double, volts);
        const QString file = m_files.filePath(QStringLiteral("Cores%1.json")
                                                  .arg(QTest::currentDataTag())
                                                  .remove(QLatin1Char(','))
                                                  .remove(QLatin1Char(' ')));
        QStringList sourceWrites;
        {
            ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), view);
            Program& p = *rig.program;
            QVERIFY(chooseManual(p));
            CoreModel& cores = *p.cores->model();
            cores.setIAllCoreSpeedTuning(targetFrequency);
            if (perCore) {
                cores.setBMirrorAllCoresSpeed(false);
                int k = 0;
                for (CCXCoresModel* core : cores.listAllCoresModel())
                    if (core->bPhyAvailable())
                        core->setITuningSpeed(5000 - 100 * (k++ % 4));
            }
            if (cores.bTuningTargetVoltageSupported())
                cores.setDTuningTargetVoltage(volts);
            markModified(p);
            p.controller->handleProfileExportClicked();
            p.controller->handleExportButtonClicked(file, QString());
            rig.hw.record().clear();
            const QString applied = pressApply(rig);
            QVERIFY2(applied.isEmpty(), qPrintable(applied));
            sourceWrites = coreWrites(rig);
            QVERIFY(!sourceWrites.isEmpty());
        }
        ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), view);
        Program& p = *rig.program;
        p.page().setISelectedTuningPage(1);
        p.controller->handleProfileImportFileSelected(file);
        const QList<TuningRecord> refused
            = ImportExportHandler::refusedRecords(p.controller->importExportSections());
        QStringList reasons;
        for (const TuningRecord& r : refused)
            reasons << ImportExportHandler::refusalText(r);
        QVERIFY2(refused.isEmpty(), qPrintable(reasons.join(QStringLiteral(" | "))));
        p.controller->handleImportButtonClicked(file, QString());
        QVERIFY2(p.page().getStrStatusBarMessage().endsWith(QStringLiteral(" imported successfully.")),
            qPrintable(p.page().getStrStatusBarMessage()));
        // The Target Frequency typed before each core got its own speed is kept, though nothing writes it.
        QCOMPARE(p.cores->model()->iAllCoreSpeedTuning(), targetFrequency);
        rig.hw.record().clear();
        const QString applied = pressApply(rig);
        QVERIFY2(applied.isEmpty(), qPrintable(applied));
        QCOMPARE(coreWrites(rig), sourceWrites);
    }

    // Every row: a source page (machine, view, Core Sync, style, level), the machine the profile goes to, the
    // mode in force there at the import, and the user mode the import happens in: the profile's own, or the
    // other one, after which the person turns to the profile's and chooses it from the list.
    void ownAndMovedProfiles_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("coreSync");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("manualAtImport");
        QTest::addColumn<bool>("otherView");
        for (const QString& machine : kMachines)
            for (const Source& s : sourcesOf(machine))
                for (const QString& target : kMachines)
                    for (bool manual : { false, true })
                        for (bool otherView : { false, true }) {
                            // Across views: a profile taken back on its own machine, from Default.
                            if (otherView && (target != machine || manual))
                                continue;
                            QTest::newRow(qPrintable(
                                QStringLiteral("%1 to %2%3%4")
                                    .arg(s.label(), QString(target).remove(QStringLiteral(".json")),
                                        manual ? QStringLiteral(" in Manual") : QString(),
                                        otherView ? QStringLiteral(" from the other view") : QString())))
                                << s.machine << s.view << s.coreSync << int(s.style) << int(s.level) << target
                                << manual << otherView;
                        }
    }

    void ownAndMovedProfiles()
    {
        QFETCH(QString, machine);
        QFETCH(int, view);
        QFETCH(int, coreSync);
        QFETCH(int, style);
        QFETCH(int, level);
        QFETCH(QString, target);
        QFETCH(bool, manualAtImport);
        QFETCH(bool, otherView);
        const Source source { machine, view, coreSync, Level(level), Style(style) };
        const Made& made = madeFor(source);
        QVERIFY2(made.applied.isEmpty(), qPrintable(QStringLiteral("the source's Apply: ") + made.applied));

        ProgramRig rig(
            SimulatedHardware::withProcessorTuning(target.toStdString()), otherView ? 1 - view : view);
        if (manualAtImport) {
            if (!chooseManual(*rig.program))
                QSKIP("this machine offers no Manual to choose");
            const QString applied = pressApply(rig);
            QVERIFY2(applied.isEmpty(), qPrintable(applied));
        }
        Program& p = *rig.program;
        // On the Profile view, where the import button is.
        p.page().setISelectedTuningPage(1);
        p.controller->handleProfileImportFileSelected(made.file);
        const QList<ImportHardwareEntry> sections = p.controller->importExportSections();
        const QList<TuningRecord> refused = ImportExportHandler::refusedRecords(sections);
        const QList<TuningRecord> ticked = tickedRows(sections);
        p.controller->handleImportButtonClicked(made.file, QStringLiteral("made by a person"));
        const QString name = QFileInfo(made.file).completeBaseName();
        QCOMPARE(p.page().getStrProfileLoaded(), name);
        if (otherView) {
            // The person turns to the profile's user mode and chooses the profile from the list.
            rig.settings.userMode = view;
            p.controller->handleAppModeChange(view);
            QCOMPARE(p.controller->handleProfileReadReq(name), 0);
        }
        const QMap<int, QVariant> imported = pageValues(p);
        const QString applied = pressApply(rig);
        QVERIFY2(applied.isEmpty(), qPrintable(applied));

        if (target == machine) {
            QStringList reasons;
            for (const TuningRecord& r : refused)
                reasons << ImportExportHandler::refusalText(r);
            QVERIFY2(refused.isEmpty(),
                qPrintable(QStringLiteral("refused: ") + reasons.join(QStringLiteral(" | "))));
            const QString differ = differences(registersOf(rig), made.afterApply);
            QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("registers (target / source):\n") + differ));
        }
        if (otherView)
            return; // the tree was judged in the profile's view, the page is now in it
        const QMap<int, QVariant> inForce = valuesInForce(rig);
        QStringList unwritten;
        for (const TuningRecord& row : ticked) {
            // The value the row shows it takes, what the page took of it, and what is in force after Apply.
            const QVariant promised = promisedValue(row);
            const QVariant taken = imported.value(row.iConfigID);
            const QVariant now = inForce.value(row.iConfigID);
            if (qEnvironmentVariableIsSet("TM_TABLE_ROWS"))
                qInfo().noquote() << QStringLiteral("ticked %1 = %2 (the page took %3): in force %4")
                                         .arg(row.iConfigID)
                                         .arg(shown(promised), shown(taken), shown(now));
            if (!taken.isValid() || !now.isValid() || !sameEntries(promised, taken)
                || !sameEntries(promised, now))
                unwritten << QStringLiteral("%1 = %2 (the page took %3): in force %4")
                                 .arg(row.iConfigID)
                                 .arg(shown(promised), shown(taken), shown(now));
        }
        QVERIFY2(unwritten.isEmpty(),
            qPrintable(QStringLiteral("ticked, not in force:\n") + unwritten.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestProfileTable)
#include "test_profile_table.moc"
