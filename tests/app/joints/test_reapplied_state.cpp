// What a restart's re-apply and a sleep's resume bring back, held to what the apply's question left in force.
// Section by section (the operating mode and its limits, the cores, their voltages, the graphics and their
// curve optimizer, the curve optimizer and shaper, the additional controls, the memory and the System card),
// in the basic and the advanced view, an apply that changes the section and applies that move it and take it
// back, each one either with a restart the same apply asks (a memory clock moved with it) or followed by a
// sleep and a resume. After the re-apply the simulated PC must hold what a twin PC holds on which the same
// questions were applied without the restart (or what the PC held before the sleep), and an Apply with
// nothing touched must find nothing to apply, on every shipped machine. Then paths across the two user modes
// and the modes where a later re-apply used to bring back what a question took away (among them an apply
// made before the restart of the one before it came), and a card's Reset with its restart.
#include "Person.h"

#include "CCXCoresModel.h"
#include "CpuCurveOptimizerModel.h"
#include "CpuCurveOptimizerOffset.h"
#include "CpuCurveShaperModel.h"
#include "CurveShaperCell.h"
#include "CurveShaperRow.h"
#include "MemoryCompDetails.h"
#include "MemoryIds.h"
#include "MemoryModel.h"
#include "QmlCompData.h"
#include "QmlGroupData.h"
#include "QmlHardwareData.h"
#include "SystemModel.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

using tmtest::cardOf;
using tmtest::chooseManual;
using tmtest::chooseMode;
using tmtest::chooseUserMode;
using tmtest::markModified;
using tmtest::Program;
using tmtest::ProgramRig;
using tmtest::reportEdit;
using tmtest::SimulatedHardware;
using tmtest::sleepAndResume;
using tmtest::stepMemorySetting;

namespace {

constexpr int kDefault = 3004;
constexpr int kSpec = 3005;
constexpr int kQbx = 3006;

// ---- what the simulated PC holds

using Registers = std::map<std::string, double>;

double valueOf(const Registers& registers, const std::string& key)
{
    const auto found = registers.find(key);
    return found == registers.end() ? 0.0 : found->second;
}

// The PC's state as two PCs in the same state show it: every register in force (a firmware write that waits
// for the next restart left out), and each running core's clock rather than the writes that gave it (one
// clock for all cores, or one for each, is the same state).
Registers stateOf(ProgramRig& rig)
{
    Registers out;
    for (const auto& [key, value] : rig.hw.record().registers())
        if (!key.starts_with("stored ") && !key.starts_with("oc.core.") && key != "oc.allcore.mhz")
            out[key] = value;
    for (const auto& [slot, mhz] : rig.hw.record().coreClocks())
        out["clock of core " + std::to_string(slot)] = mhz;
    return out;
}

// What a PC holds once a restart or a sleep has taken everything written on the fly and the re-apply has
// brought back what the question left in force, from what a PC in that state holds without them. While a
// mode takes a value over, the question shows it as "NA" and nothing writes it: the temperature limit under
// Manual mode is then the board's own, and the graphics voltage under Default mode is not in force at all.
Registers afterReapply(Registers state, const Registers& stock)
{
    if (valueOf(state, "oc.manual") != 0)
        state["chtc.c"] = valueOf(stock, "chtc.c");
    return state;
}

// The registers on which the two states differ, leaving out those `skip` names and the graphics voltage
// while the graphics are not in Manual mode.
QString differences(
    const Registers& expected, const Registers& actual,
    const std::function<bool(const std::string&)>& skip = [](const std::string&) { return false; })
{
    std::set<std::string> keys;
    for (const auto& [key, value] : expected)
        keys.insert(key);
    for (const auto& [key, value] : actual)
        keys.insert(key);
    QStringList lines;
    for (const std::string& key : keys) {
        if (skip(key)
            || (key == "gfx.v" && valueOf(expected, "gfx.oc") == 0 && valueOf(actual, "gfx.oc") == 0))
            continue;
        const double want = valueOf(expected, key);
        const double got = valueOf(actual, key);
        if (want != got)
            lines << QStringLiteral("%1: %2, holds %3").arg(QString::fromStdString(key)).arg(want).arg(got);
    }
    return lines.join(QLatin1Char('\n'));
}

bool isMemoryRegister(const std::string& key)
{
    return key.starts_with("mem.") || key.starts_with("xprf.") || key == "uclk.mode";
}

// ---- the question

QStringList rowsOf(Program& p)
{
    QStringList rows;
    for (QmlHardwareData* card : p.applyTree().getApplyDataModel())
        for (QmlGroupData* group : card->getListQmlGroupData())
            for (QmlCompData* row : group->getListQmlCompData())
                rows << QStringLiteral("%1: %2 -> %3")
                            .arg(row->getStrQmlCompName(), row->getValQmlCompDataCurrent().toString(),
                                row->getValQmlCompDataSelected().toString());
    return rows;
}

// The rows a question shows on every apply while they hold: the graphics' Manual mode writes its voltage
// with every apply, which the row shows coming from "NA".
bool isEveryApplyRow(const QString& row)
{
    return row.startsWith(QStringLiteral("Max Voltage: NA -> "));
}

// A question's rows without those it shows on every apply.
QStringList changeRows(const QStringList& rows)
{
    QStringList changes;
    for (const QString& row : rows)
        if (!isEveryApplyRow(row))
            changes << row;
    return changes;
}

// Apply pressed and answered; the restart it asks for happens, or (`restartComes` false) does not come yet, as
// when the system refused it: a later apply's restart is then the one that comes. The question's rows, or a
// failure.
struct Answered {
    QStringList rows;
    bool restarted = false;
    QString failure;
};

Answered applyAndAnswer(ProgramRig& rig, bool restartComes = true)
{
    Program& p = *rig.program;
    const tmtest::Asked asked = tmtest::pressApplyButton(p);
    if (!asked.question)
        return { {}, false, asked.stopped.isEmpty() ? QStringLiteral("nothing to apply") : asked.stopped };
    Answered answered { rowsOf(p), p.applyTree().getBRestartReq(), {} };
    if (restartComes)
        answered.failure = tmtest::answerApply(rig);
    else if (p.controller->handleApplyClicked() != 0)
        answered.failure = QStringLiteral("the apply failed: ") + p.page().getStrStatusBarMessage();
    return answered;
}

// Apply pressed with nothing touched: nothing to apply, and nothing written. Empty when so.
QString nothingToApply(ProgramRig& rig)
{
    Program& p = *rig.program;
    p.tick();
    rig.hw.record().clear();
    const tmtest::Asked asked = tmtest::pressApplyButton(p);
    const QStringList listed = asked.question ? changeRows(rowsOf(p)) : QStringList();
    QStringList writes;
    for (const HwplatCall& call : rig.hw.record().calls())
        if (call.name.rfind("Set", 0) == 0 || call.name.rfind("Enable", 0) == 0)
            writes << QString::fromStdString(call.name + "(" + call.arguments + ")");
    if (!asked.stopped.isEmpty())
        return asked.stopped;
    if (!listed.isEmpty())
        return QStringLiteral("an Apply with nothing touched lists: ") + listed.join(QStringLiteral("; "));
    if (!writes.isEmpty())
        return QStringLiteral("an Apply with nothing touched writes: ") + writes.join(QLatin1Char(' '));
    if (!asked.question
        && p.page().getStrStatusBarMessage() != QLatin1String("No changes are there to apply"))
        return QStringLiteral("the status bar says: ") + p.page().getStrStatusBarMessage();
    return {};
}

// ---- what a person does on the page

// The memory clock moved: a change that needs a restart, asked by the same apply.
bool moveMemoryClock(Program& p)
{
    return stepMemorySetting(p, memid::kMemoryClock);
}

CoreModel& coresOf(Program& p)
{
    return *p.cores->model();
}

// One speed for every core, in the Target Frequency box (the basic view's, or the advanced view's with Core
// Sync), where the page shows it.
bool typeTargetFrequency(Program& p, int mhz)
{
    CoreModel& cores = coresOf(p);
    if (cores.bTuningAdvanceViewVisible() && cores.bCoresSyncVisible())
        cores.setBMirrorAllCoresSpeed(true);
    if (!cores.bCoresSpeedEditable() || (cores.bTuningAdvanceViewVisible() && !cores.bMirrorAllCoresSpeed()))
        return false;
    cores.setIAllCoreSpeedTuning(mhz);
    markModified(p);
    return true;
}

// Each of the first cores its own speed, with Core Sync off: the advanced view.
bool typeCoreSpeeds(Program& p, const QList<int>& mhz)
{
    CoreModel& cores = coresOf(p);
    if (!cores.bTuningAdvanceViewVisible())
        return false;
    cores.setBMirrorAllCoresSpeed(false);
    if (!cores.bCoresSpeedEditable())
        return false;
    int k = 0;
    for (CCXCoresModel* core : cores.listAllCoresModel())
        if (core->bPhyAvailable() && core->bTuningCoreEnabled() && k < mhz.size())
            core->setITuningSpeed(mhz.at(k++));
    markModified(p);
    return true;
}

// One speed for every core: the Target Frequency where the page shows it, else each core's own box.
bool typeOneSpeed(Program& p, int mhz)
{
    if (typeTargetFrequency(p, mhz))
        return true;
    int cores = 0;
    for (CCXCoresModel* core : coresOf(p).listAllCoresModel())
        cores += core->bPhyAvailable() ? 1 : 0;
    return typeCoreSpeeds(p, QList<int>(cores, mhz));
}

// The target voltage, or both rails' targets on a part with two.
bool typeTargetVoltage(Program& p, double volts)
{
    CoreModel& cores = coresOf(p);
    if (cores.bTuningTargetVoltageSupported())
        cores.setDTuningTargetVoltage(volts);
    else if (cores.bTuningTargetVoltage0Supported() && cores.bTuningTargetVoltage1Supported()) {
        cores.setDTuningTargetVoltage0(volts);
        cores.setDTuningTargetVoltage1(volts - 0.05);
    } else
        return false;
    markModified(p);
    return true;
}

// The chosen mode's power limits, each a share of the way down its box from the top (the advanced view).
bool typeLimits(Program& p, int sixteenths)
{
    bool typed = false;
    for (AdvancedOcModel* control : p.modes->model()->getAdvancedOcModeModelTuning()) {
        const int id = control->getIConfigID();
        if (id < 3009 || id > 3015 || !control->getBCompVisible() || !control->getBCompSupported())
            continue;
        const int step = std::max(control->getICompStepSize(), 1);
        const int span = control->getICompMaximumVal() - control->getICompMinimumVal();
        control->setVarCompTuningVal(control->getICompMaximumVal() - span * sixteenths / 16 / step * step);
        typed = true;
    }
    markModified(p);
    return typed;
}

ApuGfxModel& graphicsOf(Program& p)
{
    return *p.graphics->model();
}

// The graphics panel, where the page shows it (the advanced view).
bool graphicsShown(Program& p)
{
    return graphicsOf(p).getBIsApuGfxTuningControlVisible() && graphicsOf(p).modeTunable();
}

bool setGraphicsManual(Program& p, int mhz, double volts)
{
    if (!graphicsShown(p))
        return false;
    ApuGfxModel& gfx = graphicsOf(p);
    gfx.setBApuGfxModeTuning(true);
    gfx.setITuningApuGfxClock(mhz);
    gfx.setDTuningApuGfxVoltage(volts);
    markModified(p);
    return true;
}

bool setGraphicsDefault(Program& p)
{
    if (!graphicsShown(p))
        return false;
    graphicsOf(p).setBApuGfxModeTuning(false);
    markModified(p);
    return true;
}

bool setGraphicsCurveOptimizer(Program& p, int offset)
{
    ApuGfxModel& gfx = graphicsOf(p);
    if (!graphicsShown(p) || !gfx.curveOptimizerTunable())
        return false;
    gfx.setBTuningApuGfxCurveOptimizer(offset != 0);
    if (offset != 0)
        gfx.setITuningApuGfxCurveOffset(offset);
    markModified(p);
    return true;
}

// The curve optimizer: every core's offset in the basic view's All Cores mode, each core its own in the
// advanced view's Per Core mode; 0 switches it off.
bool setCurveOptimizer(Program& p, int offset)
{
    CpuCurveOptimizerModel* co = p.curveOptimizer->model();
    if (!co || !co->bIsCpuCurveOptimizerTuningSupported() || !co->bIsCpuCurveOptimizerTuningVisible())
        return false;
    const bool advanced = coresOf(p).bTuningAdvanceViewVisible();
    const int mode = offset == 0 ? CpuCurveOptimizerModel::kModeOff
        : advanced               ? CpuCurveOptimizerModel::kModePerCore
                                 : CpuCurveOptimizerModel::kModeAllCores;
    if (co->modeIndex(mode) < 0)
        return false;
    co->setICpuCurveOptimizerModeIndexTuning(co->modeIndex(mode));
    const QList<CpuCurveOptimizerOffset*> offsets = mode == CpuCurveOptimizerModel::kModePerCore
        ? co->cpuCurveOptimizerOffsetPerCore()
        : co->cpuCurveOptimizerOffsetAllCores();
    if (offset != 0)
        for (qsizetype k = 0; k < offsets.size(); ++k)
            offsets.at(k)->setICpuCoOffsetValTuning(advanced ? offset - int(k % 3) : offset);
    markModified(p);
    return true;
}

// The curve shaper on with every offset a share of the way up its box, or off.
bool setCurveShaper(Program& p, int quarters)
{
    CpuCurveShaperModel* cs = p.curveShaper->model();
    if (!cs || !cs->bCurveShaperTuningVisible())
        return false;
    cs->setBTuningCurveShaperEnabled(quarters != 0);
    if (quarters != 0)
        for (CurveShaperRow* row : cs->listTuningRows())
            for (CurveShaperCell* cell : row->listCells())
                if (cell->iCellType() == CurveShaperCell::EditableCell)
                    cell->setIOffsetTuning(cell->iMin() + (cell->iMax() - cell->iMin()) * quarters / 4);
    markModified(p);
    return true;
}

AdditionalModel& additionalOf(Program& p)
{
    return *p.additional->model();
}

// The temperature limit so many degrees below the top of its box, where the page shows it.
bool setMaxTemperature(Program& p, int below)
{
    AdditionalModel& a = additionalOf(p);
    if (!a.getBTuningMaxTemperatureVisible())
        return false;
    a.setVarTuningMaxTemperature(a.getVarMaxTemperatureMaxLimit().toInt() - below);
    markModified(p);
    return true;
}

bool setSmt(Program& p, bool on)
{
    AdditionalModel& a = additionalOf(p);
    if (!a.getBTuningSMTVisible())
        return false;
    a.setBTuningSMT(on);
    markModified(p);
    return true;
}

// The memory profile mode: 0 off, 1 persistent, 2 on the fly.
bool setMemoryProfileMode(Program& p, int mode)
{
    MemoryModel* memory = p.memory->model();
    if (!memory || !memory->getBXPRFControlVisible())
        return false;
    memory->handleXPRFModeChange(mode);
    markModified(p);
    return true;
}

// The System card's tuning mode: 0 Default, 1 Auto Overclock.
bool setSystemTuning(Program& p, int mode)
{
    SystemModel* system = p.system->model();
    if (!system)
        return false;
    system->setISystemTuningModeSelected(mode);
    markModified(p);
    return true;
}

// ---- the table

// One apply of a path: the user mode it is made in (-1: as before), what a person changes on the page first,
// and whether, where the path is taken with restarts, the memory clock moves with it so that the apply asks a
// restart of its own.
struct Step {
    QString what;
    std::function<bool(Program&)> edit; // false: the page does not offer it
    int userMode = -1;
    bool withRestart = true;
    // A step the machine may not offer (a mode some parts lack) is left out there; any other step the page
    // does not offer leaves the row out.
    bool optional = false;
    // false: the restart this apply asks does not come before the next apply.
    bool restartComes = true;
};

enum class Section { Modes, Cores, Voltages, Graphics, GraphicsCurve, Curves, Additional, Memory, System };

// Each section's applies in a view: one that changes it, then ones that move it and take it back.
QList<Step> stepsOf(Section section, bool advanced)
{
    switch (section) {
    case Section::Modes:
        if (advanced)
            return { { "QBX with its limits lowered",
                         [](Program& p) { return chooseMode(p, kQbx) && typeLimits(p, 2); } },
                { "the limits lowered further", [](Program& p) { return typeLimits(p, 5); } },
                { "Valmor Spec", [](Program& p) { return chooseMode(p, kSpec); }, -1, true, true },
                { "Default", [](Program& p) { return chooseMode(p, kDefault); } } };
        // The basic view's QBX is the board's own limits, which Default keeps on every shipped board.
        return { { "Valmor Spec", [](Program& p) { return chooseMode(p, kSpec); }, -1, true, true },
            { "QBX", [](Program& p) { return chooseMode(p, kQbx); } },
            { "Valmor Spec again", [](Program& p) { return chooseMode(p, kSpec); }, -1, true, true },
            { "Default", [](Program& p) { return chooseMode(p, kDefault); } } };
    case Section::Cores:
        if (advanced)
            return { { "Manual, each core its own speed",
                         [](Program& p) {
                             return chooseManual(p) && typeCoreSpeeds(p, { 4800, 4700, 4600 });
                         } },
                { "one speed for every core", [](Program& p) { return typeOneSpeed(p, 4900); } },
                { "Default", [](Program& p) { return chooseMode(p, kDefault); } } };
        return { { "Manual with a Target Frequency",
                     [](Program& p) { return chooseManual(p) && typeTargetFrequency(p, 4800); } },
            { "another Target Frequency", [](Program& p) { return typeTargetFrequency(p, 4600); } },
            { "Default", [](Program& p) { return chooseMode(p, kDefault); } } };
    case Section::Voltages:
        return { { "Manual with a target voltage",
                     [](Program& p) { return chooseManual(p) && typeTargetVoltage(p, 1.115); } },
            { "another target voltage", [](Program& p) { return typeTargetVoltage(p, 1.2); } },
            { "Default", [](Program& p) { return chooseMode(p, kDefault); } } };
    case Section::Graphics:
        return { { "graphics Manual", [](Program& p) { return setGraphicsManual(p, 2600, 1.2); } },
            { "another graphics clock and voltage",
                [](Program& p) { return setGraphicsManual(p, 2400, 1.15); } },
            { "graphics Default", [](Program& p) { return setGraphicsDefault(p); } } };
    case Section::GraphicsCurve:
        return { { "the graphics curve optimizer on",
                     [](Program& p) { return setGraphicsCurveOptimizer(p, -5); } },
            { "another graphics curve offset", [](Program& p) { return setGraphicsCurveOptimizer(p, -8); } },
            { "the graphics curve optimizer off",
                [](Program& p) { return setGraphicsCurveOptimizer(p, 0); } } };
    case Section::Curves:
        // The curve shaper goes with it where the page shows it.
        return { { "the curve optimizer and shaper on",
                     [](Program& p) { return setCurveOptimizer(p, -5) && (setCurveShaper(p, 1) || true); } },
            { "other offsets",
                [](Program& p) { return setCurveOptimizer(p, -9) && (setCurveShaper(p, 3) || true); } },
            { "both off",
                [](Program& p) { return setCurveOptimizer(p, 0) && (setCurveShaper(p, 0) || true); } } };
    case Section::Additional:
        if (advanced)
            return { { "a temperature limit", [](Program& p) { return setMaxTemperature(p, 15); } },
                { "another temperature limit", [](Program& p) { return setMaxTemperature(p, 10); } },
                { "SMT off", [](Program& p) { return setSmt(p, false); } },
                { "the board's temperature limit, SMT on",
                    [](Program& p) { return setMaxTemperature(p, 0) && setSmt(p, true); } } };
        return { { "SMT off", [](Program& p) { return setSmt(p, false); } },
            { "SMT on", [](Program& p) { return setSmt(p, true); } } };
    case Section::Memory:
        return { { "a memory timing", [](Program& p) { return stepMemorySetting(p, memid::kTcl); } },
            { "the memory profile on the fly", [](Program& p) { return setMemoryProfileMode(p, 2); } },
            { "the memory profile off", [](Program& p) { return setMemoryProfileMode(p, 0); } } };
    case Section::System:
        return { { "Auto Overclock", [](Program& p) { return setSystemTuning(p, 1); } },
            { "Default", [](Program& p) { return setSystemTuning(p, 0); } } };
    }
    return {};
}

struct SectionRow {
    Section section;
    const char* name;
    bool advancedOnly; // the basic view shows nothing of it
};
const QList<SectionRow> kSections { { Section::Modes, "operating mode and limits", false },
    { Section::Cores, "cores", false }, { Section::Voltages, "voltages", false },
    { Section::Graphics, "graphics", true }, { Section::GraphicsCurve, "graphics curve optimizer", true },
    { Section::Curves, "curve optimizer and shaper", true },
    { Section::Additional, "additional controls", false }, { Section::Memory, "memory", false },
    { Section::System, "system", false } };

// Paths across the views and sections where a later re-apply brought back what a question took away.
enum class Path {
    GraphicsDefaultInTheBasicView,
    BasicViewLimits,
    LimitsWrittenBeforeARestart,
    LimitUnderManual,
    QbxAdvancedLeft,
    ApplyBeforeTheRestart
};

QList<Step> stepsOf(Path path)
{
    switch (path) {
    case Path::GraphicsDefaultInTheBasicView:
        // The basic view has no graphics panel: its apply takes Manual graphics back to Default.
        return { { "Manual with a Target Frequency, graphics Manual",
                     [](Program& p) {
                         return chooseManual(p) && typeOneSpeed(p, 5000) && setGraphicsManual(p, 2600, 1.2);
                     },
                     1 },
            { "the basic view: another Target Frequency",
                [](Program& p) { return typeTargetFrequency(p, 5100); }, 0 } };
    case Path::BasicViewLimits:
        // The basic view gives QBX the most it allows, whatever the advanced view's page holds.
        return { { "QBX with lowered limits",
                     [](Program& p) { return chooseMode(p, kQbx) && typeLimits(p, 4); }, 1 },
            { "the basic view: SMT off", [](Program& p) { return setSmt(p, false); }, 0, false } };
    case Path::LimitsWrittenBeforeARestart:
        return { { "QBX with lowered limits",
                     [](Program& p) { return chooseMode(p, kQbx) && typeLimits(p, 4); }, 1, false },
            { "the basic view: its QBX", [](Program& p) { return (markModified(p), true); }, 0, false },
            { "SMT off", [](Program& p) { return setSmt(p, false); }, -1, false } };
    case Path::LimitUnderManual:
        // Manual mode takes the temperature limit over, and the question shows it going to "NA".
        return { { "a temperature limit", [](Program& p) { return setMaxTemperature(p, 15); }, 1, false },
            { "Manual with a Target Frequency",
                [](Program& p) { return chooseManual(p) && typeOneSpeed(p, 5000); }, -1, false },
            { "SMT off", [](Program& p) { return setSmt(p, false); }, -1, false } };
    case Path::QbxAdvancedLeft:
        // QBX Advanced in force through its CCD frequency optimizers: a mode that leaves it takes them back.
        return { { "QBX Advanced", [](Program& p) { return chooseMode(p, OcModel::kQbxAdvanced); } },
            { "Manual with a Target Frequency",
                [](Program& p) { return chooseManual(p) && typeOneSpeed(p, 4800); } },
            { "Default", [](Program& p) { return chooseMode(p, kDefault); }, -1, false } };
    case Path::ApplyBeforeTheRestart:
        // A profile applied from the list asks a restart that has not come when the Workspace's apply is
        // made; the Workspace's question shows nothing of the profile's waiting changes, and the restart that
        // comes brings back what it left, not the profile.
        return { { "Manual with a Target Frequency, kept as a profile",
                     [](Program& p) {
                         if (!chooseManual(p) || !typeOneSpeed(p, 4800))
                             return false;
                         p.controller->handleSaveAsANewProfileFromWorkspace(QStringLiteral("Manual"), {});
                         return true;
                     },
                     -1, false },
            { "Default", [](Program& p) { return chooseMode(p, kDefault); }, -1, false },
            { "the profile chosen from the list",
                [](Program& p) {
                    p.page().setISelectedTuningPage(1);
                    markModified(p);
                    return p.controller->handleProfileReadReq(QStringLiteral("Manual")) == 0;
                },
                -1, true, false, false },
            { "the Workspace: QBX with lowered limits",
                [](Program& p) {
                    p.page().setISelectedTuningPage(0);
                    return chooseMode(p, kQbx) && typeLimits(p, 4);
                },
                -1, false } };
    }
    return {};
}

enum class Reapply { Restart, Sleep };

// Takes the path step by step on the machine, in the user mode it starts in. With restarts, each apply asks
// its restart (the memory clock moves with it where the step says so), and after the restart's re-apply the
// PC must hold what a twin PC holds on which the same questions were applied without that restart. With
// sleeps, the PC sleeps after each apply, and after the resume it must hold what it held before. Either way
// an Apply with nothing touched then finds nothing to apply.
void takePath(const QString& machine, int userMode, const QList<Step>& steps, Reapply reapply)
{
    const bool restart = reapply == Reapply::Restart;
    // Whether the page offered the step; a step the machine may not offer leaves nothing to apply.
    const auto take = [](ProgramRig& rig, const Step& step) {
        if (step.userMode >= 0)
            chooseUserMode(rig, step.userMode);
        return step.edit(*rig.program);
    };
    const auto offered = [&take](ProgramRig& rig, const Step& step) {
        if (take(rig, step))
            return true;
        if (!step.optional)
            QTest::qSkip(qPrintable(QStringLiteral("the page offers no ") + step.what), __FILE__, __LINE__);
        return false;
    };
    const auto what
        = [](const Step& step, const QString& detail) { return step.what + QStringLiteral(": ") + detail; };

    QList<Registers> leftInForce;
    if (restart) {
        ProgramRig twin(SimulatedHardware::withProcessorTuning(machine.toStdString()), userMode);
        for (const Step& step : steps) {
            if (!offered(twin, step)) {
                if (!step.optional)
                    return;
                leftInForce << Registers();
                continue;
            }
            const Answered answered = applyAndAnswer(twin);
            // The twin may find nothing to apply where only the memory clock gave the apply a question.
            if (answered.failure != QLatin1String("nothing to apply"))
                QVERIFY2(answered.failure.isEmpty(), qPrintable(what(step, answered.failure)));
            leftInForce << stateOf(twin);
        }
    }

    ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), userMode);
    const Registers stock = stateOf(rig);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& step = steps.at(i);
        if (!offered(rig, step)) {
            if (!step.optional)
                return;
            continue;
        }
        if (restart && step.withRestart)
            QVERIFY2(moveMemoryClock(*rig.program), "the page offers no memory clock");
        // A restart an apply before asked comes with this apply's answer.
        const bool restartWaited = rig.program->restarts > 0;
        const Answered answered = applyAndAnswer(rig, step.restartComes);
        if (!restart && answered.failure == QLatin1String("nothing to apply"))
            continue;
        QVERIFY2(answered.failure.isEmpty(), qPrintable(what(step, answered.failure)));
        // While a restart waits, the page shows what waits for it: only a sleep is compared.
        const bool restartWaits = rig.program->restarts > 0;
        if (restartWaits) {
            if (!restart) {
                const Registers before = stateOf(rig);
                sleepAndResume(rig);
                const QString differ = differences(before, stateOf(rig));
                QVERIFY2(differ.isEmpty(),
                    qPrintable(what(step, QStringLiteral("after the sleep, the PC differs:\n") + differ)));
            }
            continue;
        }
        Registers expected;
        if (restart) {
            expected = leftInForce.at(i);
        } else {
            expected = stateOf(rig);
            sleepAndResume(rig);
        }
        // Only a restart takes the memory clock's own change into force; the questions agree on the rest.
        const bool reapplied = !restart || answered.restarted || restartWaited;
        const QString differ = differences(reapplied ? afterReapply(expected, stock) : expected, stateOf(rig),
            [restart](const std::string& key) { return restart && isMemoryRegister(key); });
        QVERIFY2(differ.isEmpty(),
            qPrintable(what(step,
                QStringLiteral(
                    "its question: %1\nafter the %2, the PC differs from what the question left in "
                    "force:\n%3")
                    .arg(answered.rows.join(QStringLiteral("; ")),
                        !reapplied    ? QStringLiteral("apply")
                            : restart ? QStringLiteral("restart")
                                      : QStringLiteral("sleep"),
                        differ))));
        const QString again = nothingToApply(rig);
        QVERIFY2(again.isEmpty(), qPrintable(what(step, again)));
    }
}

QString rowName(const QString& machine, const QString& what, int view, Reapply reapply)
{
    return QStringLiteral("%1 %2, %3 view, %4")
        .arg(QString(machine).remove(QStringLiteral(".json")), what,
            view ? QStringLiteral("advanced") : QStringLiteral("basic"),
            reapply == Reapply::Restart ? QStringLiteral("restart") : QStringLiteral("sleep"));
}

// The card of that hardware type chosen, its Reset pressed and its pop-up answered; the restart it asks for
// happens. Empty when it did, else what stopped it.
QString resetCard(ProgramRig& rig, int hardwareType)
{
    Program& p = *rig.program;
    p.page().setISelectedHardware(cardOf(p, hardwareType)->getIIndex());
    p.controller->handleCheckResetSystemToStock();
    if (p.page().getIResetToStockVal() != 2)
        return QStringLiteral("the reset asks no restart: ") + p.page().getStrStatusBarMessage();
    if (p.controller->handleResetToStockButtonClicked() != 0)
        return QStringLiteral("the reset failed: ") + p.page().getStrStatusBarMessage();
    if (p.restarts == 0)
        return QStringLiteral("no restart");
    rig.hw.record().clear();
    rig.restart();
    return {};
}

constexpr int kProcessorCard = 2;
constexpr int kMemoryCard = 4;

// ---- edits left pending over a sleep

// What the page shows of the edits it holds: the question Apply asks (left unanswered), the cards marked (as
// tmtest::marks gives them) and the page's flag.
struct Pending {
    QStringList rows;
    QString marked;
    bool modified = false;
};

Pending pendingOn(Program& p)
{
    Pending seen;
    if (tmtest::pressApplyButton(p).question)
        seen.rows = changeRows(rowsOf(p));
    seen.marked = tmtest::marks(p);
    seen.modified = p.page().getBComponentModified();
    return seen;
}

QString pendingDifferences(const Pending& before, const Pending& after)
{
    QStringList lines;
    if (before.rows != after.rows)
        lines << QStringLiteral("the question listed: %1\nit lists: %2")
                     .arg(before.rows.join(QStringLiteral("; ")), after.rows.join(QStringLiteral("; ")));
    if (before.marked != after.marked)
        lines << QStringLiteral("the cards marked were: %1; they are: %2").arg(before.marked, after.marked);
    if (before.modified != after.modified)
        lines
            << QStringLiteral("the page's flag went from %1 to %2").arg(before.modified).arg(after.modified);
    return lines.join(QLatin1Char('\n'));
}

// The edits of the table, on the page of a program that has the mode `inForce` applied: QBX with lowered
// limits, a temperature limit, the curve optimizer per core, and a memory timing, each where the page offers
// it. Whether any was offered.
bool editWithoutApplying(Program& p)
{
    bool any = false;
    if (chooseMode(p, kQbx) && typeLimits(p, 3)) {
        reportEdit(p, kProcessorCard);
        any = true;
    }
    if (setMaxTemperature(p, 10)) {
        reportEdit(p, kProcessorCard);
        any = true;
    }
    if (setCurveOptimizer(p, -5)) {
        reportEdit(p, kProcessorCard);
        any = true;
    }
    if (stepMemorySetting(p, memid::kTcl)) {
        reportEdit(p, kMemoryCard);
        any = true;
    }
    return any;
}

// ---- memory profiles with settings confirmed over them

// The memory registers a setting of the page writes, in the register's units.
struct MemoryRegister {
    int id;
    const char* name;
    double perUnit; // register units per unit of the page's value
};
const QList<MemoryRegister> kOverTheProfile { { memid::kTcl, "mem.tcl", 1.0 },
    { memid::kPmicVdd, "mem.vdd.mv", 1000.0 } };

// The settings typed over the profile the page holds, one step away each where the page offers them: the
// register's name with the value the page now holds for it.
std::map<std::string, double> typeOverTheProfile(Program& p)
{
    std::map<std::string, double> typed;
    for (const MemoryRegister& setting : kOverTheProfile) {
        if (!stepMemorySetting(p, setting.id))
            continue;
        typed[setting.name]
            = std::round(memorySetting(p, setting.id)->getVarTuningVal().toDouble() * setting.perUnit);
    }
    return typed;
}

// Which registers of the PC differ from the settings typed over the profile.
QString notInForce(ProgramRig& rig, const std::map<std::string, double>& typed)
{
    const Registers now = stateOf(rig);
    QStringList lines;
    for (const auto& [name, value] : typed)
        if (std::round(valueOf(now, name)) != value)
            lines << QStringLiteral("%1: %2, holds %3")
                         .arg(QString::fromStdString(name))
                         .arg(value)
                         .arg(valueOf(now, name));
    return lines.join(QLatin1Char('\n'));
}

// ---- a PC whose system refuses the restart an apply asks for: the person restarts it later

// One thing the person does before the restart comes.
struct Move {
    enum Kind { Apply, Discard, FailedApply, Reset, Sleep };
    Kind kind;
    QString what;
    // What is changed on the page first (Apply, FailedApply, Discard); false: the page does not offer it,
    // and the move is left out.
    std::function<bool(Program&)> edit = {};
    // Apply: the memory clock moves with it, so it asks a restart.
    bool withRestart = false;
    // FailedApply: the operations whose writes fail; Reset: the card reset.
    std::vector<std::string> failing = {};
    int card = 0;
};

const Move kMemoryReset { Move::Reset, QStringLiteral("the RAM card's Reset"), {}, false, {}, kMemoryCard };

// Makes the move on the PC. On the twin every restart comes; on the PC that refuses it, none does, the
// status says so, and a sleep is held to what the PC held before it. Empty when the move went as a person
// sees it go, else what went wrong.
QString make(ProgramRig& rig, const Move& move, bool twin)
{
    Program& p = *rig.program;
    const auto failed = [&](const QString& why) { return move.what + QStringLiteral(": ") + why; };
    switch (move.kind) {
    case Move::Apply:
    case Move::FailedApply: {
        if (!move.edit(p))
            return {};
        if (move.withRestart && !moveMemoryClock(p))
            return failed(QStringLiteral("the page offers no memory clock"));
        for (const std::string& operation : move.failing)
            rig.hw.record().setOperationStatus(operation, 5);
        // On the twin the restart comes with the answer (the program starts again); a failed apply asks none.
        const Answered answered = applyAndAnswer(rig, twin);
        rig.hw.record().clearFaults();
        if (answered.failure == QLatin1String("nothing to apply"))
            return {};
        const QString status = rig.program->page().getStrStatusBarMessage();
        if (move.kind == Move::FailedApply)
            return answered.failure.startsWith(QStringLiteral("the apply failed: Failed to apply Tuning: "))
                ? QString()
                : failed(QStringLiteral("the failing write is not reported: ") + status);
        if (!answered.failure.isEmpty())
            return failed(answered.failure);
        if (!twin && answered.restarted && !status.contains(tmtest::kRestartRefused))
            return failed(QStringLiteral("the refused restart is not said: ") + status);
        return {};
    }
    case Move::Discard:
        if (!move.edit(p))
            return {};
        p.controller->handleDiscardClicked();
        return {};
    case Move::Reset: {
        p.page().setISelectedHardware(cardOf(p, move.card)->getIIndex());
        p.controller->handleCheckResetSystemToStock();
        if (p.page().getIResetToStockVal() == 0)
            return {};
        const bool restart = p.page().getIResetToStockVal() == 2;
        if (p.controller->handleResetToStockButtonClicked() != 0)
            return failed(QStringLiteral("the reset failed: ") + p.page().getStrStatusBarMessage());
        if (twin && p.restarts > 0)
            rig.restart();
        else if (!twin && restart && !p.page().getStrStatusBarMessage().contains(tmtest::kRestartRefused))
            return failed(
                QStringLiteral("the refused restart is not said: ") + p.page().getStrStatusBarMessage());
        return {};
    }
    case Move::Sleep: {
        if (twin)
            return {};
        const Registers before = stateOf(rig);
        sleepAndResume(rig);
        const QString differ = differences(before, stateOf(rig));
        return differ.isEmpty() ? QString()
                                : failed(QStringLiteral("after the sleep, the PC differs:\n") + differ);
    }
    }
    return {};
}

// Each area's moves before the person's restart: an apply of the area that asks a restart, an edit of it
// discarded, a card's Reset (another card's) with its restart, a sleep, an apply of another area that asks
// none, the area's next change with a write of it failing, and another sleep.
QList<Move> around(const Move& first, const Move& discarded, const std::optional<Move>& failing,
    const Move& reset = kMemoryReset)
{
    const Move sleep { Move::Sleep, QStringLiteral("a sleep") };
    QList<Move> moves { first, discarded, reset, sleep,
        { Move::Apply, QStringLiteral("a temperature limit"),
            [](Program& p) { return setMaxTemperature(p, 10); } } };
    if (failing)
        moves << *failing;
    return moves << sleep;
}

QList<Move> movesOf(Section section)
{
    switch (section) {
    case Section::Modes:
        return around({ Move::Apply, QStringLiteral("QBX with its limits lowered"),
                          [](Program& p) { return chooseMode(p, kQbx) && typeLimits(p, 2); }, true },
            { Move::Discard, QStringLiteral("the limits lowered further, discarded"),
                [](Program& p) { return typeLimits(p, 6); } },
            Move { Move::FailedApply, QStringLiteral("QBX with the limits lowered further, PPT failing"),
                [](Program& p) { return chooseMode(p, kQbx) && typeLimits(p, 5); }, false, { "SetPPT" } });
    case Section::Cores:
        return around({ Move::Apply, QStringLiteral("Manual, each core its own speed"),
                          [](Program& p) {
                              return chooseManual(p) && typeCoreSpeeds(p, { 4800, 4700, 4600 });
                          },
                          true },
            { Move::Discard, QStringLiteral("one speed for every core, discarded"),
                [](Program& p) { return typeOneSpeed(p, 4400); } },
            Move { Move::FailedApply, QStringLiteral("one speed for every core, its write failing"),
                [](Program& p) { return typeOneSpeed(p, 4900); }, false,
                { "SetOverclockFreqAllCores", "SetOverclockFreqPerCore" } });
    case Section::Voltages:
        return around({ Move::Apply, QStringLiteral("Manual with a target voltage"),
                          [](Program& p) { return chooseManual(p) && typeTargetVoltage(p, 1.115); }, true },
            { Move::Discard, QStringLiteral("another target voltage, discarded"),
                [](Program& p) { return typeTargetVoltage(p, 1.3); } },
            Move { Move::FailedApply, QStringLiteral("another target voltage, its write failing"),
                [](Program& p) { return typeTargetVoltage(p, 1.2); }, false,
                { "SetOverclockCPUVoltage", "SetCurrentVoltage" } });
    case Section::Graphics:
        return around({ Move::Apply, QStringLiteral("graphics Manual"),
                          [](Program& p) { return setGraphicsManual(p, 2600, 1.2); }, true },
            { Move::Discard, QStringLiteral("graphics Default, discarded"),
                [](Program& p) { return setGraphicsDefault(p); } },
            Move { Move::FailedApply, QStringLiteral("another graphics clock, its write failing"),
                [](Program& p) { return setGraphicsManual(p, 2400, 1.15); }, false, { "SetGfxClock" } });
    case Section::GraphicsCurve:
        return around({ Move::Apply, QStringLiteral("the graphics curve optimizer on"),
                          [](Program& p) { return setGraphicsCurveOptimizer(p, -5); }, true },
            { Move::Discard, QStringLiteral("the graphics curve optimizer off, discarded"),
                [](Program& p) { return setGraphicsCurveOptimizer(p, 0); } },
            Move { Move::FailedApply, QStringLiteral("another graphics curve offset, its write failing"),
                [](Program& p) { return setGraphicsCurveOptimizer(p, -8); }, false,
                { "SetGFXCurveOptimizer" } });
    case Section::Curves:
        return around(
            { Move::Apply, QStringLiteral("the curve optimizer and shaper on"),
                [](Program& p) { return setCurveOptimizer(p, -5) && (setCurveShaper(p, 1) || true); }, true },
            { Move::Discard, QStringLiteral("both off, discarded"),
                [](Program& p) { return setCurveOptimizer(p, 0) && (setCurveShaper(p, 0) || true); } },
            Move { Move::FailedApply, QStringLiteral("other offsets, their writes failing"),
                [](Program& p) { return setCurveOptimizer(p, -9) && (setCurveShaper(p, 3) || true); }, false,
                { "SetCurveOptimizerPerCore", "SetCurveShaper" } });
    case Section::Additional:
        return around({ Move::Apply, QStringLiteral("a temperature limit, SMT off"),
                          [](Program& p) { return setMaxTemperature(p, 15) && setSmt(p, false); }, true },
            { Move::Discard, QStringLiteral("another temperature limit, discarded"),
                [](Program& p) { return setMaxTemperature(p, 20); } },
            Move { Move::FailedApply, QStringLiteral("another temperature limit, its write failing"),
                [](Program& p) { return setMaxTemperature(p, 5); }, false, { "SetcHTCLimit" } });
    case Section::Memory:
        return around({ Move::Apply, QStringLiteral("a memory timing"),
                          [](Program& p) { return stepMemorySetting(p, memid::kTcl); }, true },
            { Move::Discard, QStringLiteral("the memory profile on the fly, discarded"),
                [](Program& p) { return setMemoryProfileMode(p, 2); } },
            Move { Move::FailedApply, QStringLiteral("QBX, its limits failing"),
                [](Program& p) { return chooseMode(p, kQbx) && typeLimits(p, 3); }, false, { "SetPPT" } },
            { Move::Reset, QStringLiteral("the CPU card's Reset"), {}, false, {}, kProcessorCard });
    case Section::System:
        return around({ Move::Apply, QStringLiteral("Auto Overclock"),
                          [](Program& p) { return setSystemTuning(p, 1); }, true },
            { Move::Discard, QStringLiteral("Default, discarded"),
                [](Program& p) { return setSystemTuning(p, 0); } },
            std::nullopt);
    }
    return {};
}

} // namespace

class TestReappliedState : public QObject {
    Q_OBJECT

private slots:
    // Every section on every shipped machine with restarts, and with sleeps on a part of one voltage rail
    // and one of two.
    void eachSectionComesBackAsTheQuestionLeftIt_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("reapply");
        for (const QString& machine : tmtest::kShippedMachines)
            for (const SectionRow& section : kSections)
                for (int view : { 0, 1 })
                    for (Reapply reapply : { Reapply::Restart, Reapply::Sleep }) {
                        if ((reapply == Reapply::Sleep && machine != QLatin1String("default.json")
                                && machine != QLatin1String("four-ccd.json"))
                            || (section.advancedOnly && view == 0))
                            continue;
                        QTest::newRow(
                            qPrintable(rowName(machine, QLatin1String(section.name), view, reapply)))
                            << machine << int(section.section) << view << int(reapply);
                    }
    }

    void eachSectionComesBackAsTheQuestionLeftIt()
    {
        QFETCH(QString, machine);
        QFETCH(int, section);
        QFETCH(int, view);
        QFETCH(int, reapply);
        takePath(machine, view, stepsOf(Section(section), view == 1), Reapply(reapply));
    }

    void pathsAcrossViewsAndSections_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("reapply");
        const QList<QPair<Path, const char*>> paths { { Path::GraphicsDefaultInTheBasicView,
                                                          "graphics Manual, then the basic view" },
            { Path::BasicViewLimits, "QBX's limits, then the basic view with SMT off" },
            { Path::LimitsWrittenBeforeARestart, "QBX's limits, the basic view's, then SMT off" },
            { Path::LimitUnderManual, "a temperature limit, Manual, then SMT off" },
            { Path::QbxAdvancedLeft, "QBX Advanced, Manual, then Default" },
            { Path::ApplyBeforeTheRestart, "a profile's apply, then the Workspace's before its restart" } };
        for (const QString& machine : { QStringLiteral("default.json"), QStringLiteral("one-ccd.json") })
            for (const auto& [path, name] : paths)
                for (Reapply reapply : { Reapply::Restart, Reapply::Sleep })
                    QTest::newRow(qPrintable(rowName(machine, QLatin1String(name), 1, reapply)))
                        << machine << int(path) << int(reapply);
    }

    void pathsAcrossViewsAndSections()
    {
        QFETCH(QString, machine);
        QFETCH(int, path);
        QFETCH(int, reapply);
        takePath(machine, 1, stepsOf(Path(path)), Reapply(reapply));
    }

    // A PC whose system refuses the restart an apply asks for: the person goes on, and restarts it later.
    // After that restart every area is as on a twin PC whose restarts came when they were asked: what was
    // confirmed waited for it, whatever was discarded, applied, reset or failed to be written before it, and
    // a sleep in between brought back what the PC held.
    void aRestartThatDoesNotComeLeavesWhatWasConfirmed_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("section");
        for (const QString& machine : { QStringLiteral("default.json"), QStringLiteral("four-ccd.json") })
            for (const SectionRow& section : kSections) {
                if (machine == QLatin1String("four-ccd.json") && section.section != Section::Voltages
                    && section.section != Section::Modes)
                    continue;
                QTest::newRow(qPrintable(QString(machine).remove(QStringLiteral(".json")) + QLatin1Char(' ')
                    + QLatin1String(section.name)))
                    << machine << int(section.section);
            }
    }

    void aRestartThatDoesNotComeLeavesWhatWasConfirmed()
    {
        QFETCH(QString, machine);
        QFETCH(int, section);
        const QList<Move> moves = movesOf(Section(section));
        ProgramRig twin(machine.toStdString(), 1);
        for (const Move& move : moves) {
            const QString wrong = make(twin, move, true);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("the twin: ") + wrong));
        }
        ProgramRig rig(SimulatedHardware::refusingRestart(machine.toStdString()), 1);
        const Registers stock = stateOf(rig);
        for (const Move& move : moves) {
            const QString wrong = make(rig, move, false);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
        QCOMPARE(rig.program->restarts, 0);
        // The person restarts the PC.
        rig.restart();
        // A temperature limit confirmed while Manual mode waited for the restart is taken over by it, as the
        // twin's Manual mode takes the board's.
        const QString differ
            = differences(afterReapply(stateOf(twin), stock), afterReapply(stateOf(rig), stock));
        QVERIFY2(differ.isEmpty(),
            qPrintable(
                QStringLiteral("after the person's restart, the PC differs from the twin's:\n") + differ));
        const QString again = nothingToApply(rig);
        QVERIFY2(again.isEmpty(), qPrintable(again));
    }

    // A memory profile with a timing and a voltage confirmed over it: on the fly they are written again after
    // the activation that the restart's to-do file and the sleep's resume file make, persistent they stay
    // over it by themselves; either way they are in force after the restart and after a sleep, with the
    // profile, and an Apply with nothing touched finds nothing.
    void settingsConfirmedOverAMemoryProfileStayInForce_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("mode"); // 1 persistent, 2 on the fly
        QTest::addColumn<bool>("together"); // typed in the question that chooses the profile, else after it
        for (const QString& machine : { QStringLiteral("default.json"), QStringLiteral("one-ccd.json"),
                 QStringLiteral("ddr4-older.json") })
            for (int mode : { 2, 1 })
                for (bool together : { false, true })
                    QTest::newRow(qPrintable(QString(machine).remove(QStringLiteral(".json"))
                        + (mode == 2 ? QStringLiteral(" on the fly") : QStringLiteral(" persistent"))
                        + (together ? QStringLiteral(", in its question")
                                    : QStringLiteral(", with it in force"))))
                        << machine << mode << together;
    }

    void settingsConfirmedOverAMemoryProfileStayInForce()
    {
        QFETCH(QString, machine);
        QFETCH(int, mode);
        QFETCH(bool, together);
        ProgramRig rig(machine.toStdString(), 1);
        QVERIFY(setMemoryProfileMode(*rig.program, mode));
        std::map<std::string, double> typed;
        if (together)
            typed = typeOverTheProfile(*rig.program);
        Answered answered = applyAndAnswer(rig);
        QVERIFY2(answered.failure.isEmpty(), qPrintable(answered.failure));
        QVERIFY2(answered.restarted, "choosing a memory profile asks no restart");
        QVERIFY(valueOf(stateOf(rig), "xprf.mode") == (mode == 2 ? 1.0 : 2.0));
        if (mode == 2)
            QVERIFY2(valueOf(stateOf(rig), "xprf.active") != 0, "the restart did not activate the profile");

        // Typed over the profile, with the profile in force (and active): the question asks a restart.
        if (!together) {
            typed = typeOverTheProfile(*rig.program);
            answered = applyAndAnswer(rig);
            QVERIFY2(answered.failure.isEmpty(), qPrintable(answered.failure));
        }
        QVERIFY(!typed.empty());
        QString wrong = notInForce(rig, typed);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after the restart:\n") + wrong));
        if (mode == 2)
            QVERIFY2(valueOf(stateOf(rig), "xprf.active") != 0, "the restart did not activate the profile");
        QString again = nothingToApply(rig);
        QVERIFY2(again.isEmpty(), qPrintable(again));

        const Registers before = stateOf(rig);
        sleepAndResume(rig);
        wrong = differences(before, stateOf(rig));
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after the sleep, the PC differs:\n") + wrong));
        again = nothingToApply(rig);
        QVERIFY2(again.isEmpty(), qPrintable(again));
    }

    // The on-the-fly profile in force, a RAM card's Reset whose restart the system refuses, and the profile
    // activated again with its button: a sleep brings the profile back, as it stands, and the person's
    // restart then brings the memory's stock. On a board that offers no memory reset, the System card's
    // Reset leaves the memory's profile alone, as its question (which names the processor alone) says.
    void aProfileActivatedAfterAResetComesBackAfterASleep()
    {
        ProgramRig rig(SimulatedHardware::refusingRestart("default.json"), 1);
        const Registers stock = stateOf(rig);
        QVERIFY(setMemoryProfileMode(*rig.program, 2));
        Answered answered = applyAndAnswer(rig);
        QVERIFY2(answered.failure.isEmpty(), qPrintable(answered.failure));
        QVERIFY(rig.program->page().getStrStatusBarMessage().contains(tmtest::kRestartRefused));
        rig.restart();
        QVERIFY2(valueOf(stateOf(rig), "xprf.active") != 0, "the restart did not activate the profile");

        const QString reset = make(rig, kMemoryReset, false);
        QVERIFY2(reset.isEmpty(), qPrintable(reset));
        // The on-the-fly mode chosen again on the page, and its profile activated with the button.
        QVERIFY(setMemoryProfileMode(*rig.program, 2));
        MemoryModel& memory = *rig.program->memory->model();
        emit memory.xprfProfileActivateOrDeactivateClicked(false);
        emit memory.xprfProfileActivateOrDeactivateClicked(true);
        QVERIFY(valueOf(stateOf(rig), "xprf.active") != 0);
        const Registers before = stateOf(rig);
        sleepAndResume(rig);
        const QString differ = differences(before, stateOf(rig));
        QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("after the sleep, the PC differs:\n") + differ));

        rig.restart();
        const QString atStock
            = differences(stock, stateOf(rig), [](const std::string& key) { return !isMemoryRegister(key); });
        QVERIFY2(atStock.isEmpty(), qPrintable(QStringLiteral("after the reset's restart:\n") + atStock));
    }

    void aSystemResetLeavesAMemoryItCannotResetAlone()
    {
        const std::string machine = SimulatedHardware::profileWith("default.json",
            nlohmann::json { { "faults", { { "hwplat", { { "operations", { { "bios.174", 5 } } } } } } } });
        ProgramRig rig(machine, 1);
        const Registers stock = stateOf(rig);
        QVERIFY(setMemoryProfileMode(*rig.program, 2) && chooseMode(*rig.program, kQbx)
            && typeLimits(*rig.program, 4));
        const Answered answered = applyAndAnswer(rig);
        QVERIFY2(answered.failure.isEmpty(), qPrintable(answered.failure));
        QVERIFY(valueOf(stateOf(rig), "xprf.active") != 0);
        const Registers before = stateOf(rig);
        rig.hw.record().clear();
        const QString reset
            = make(rig, { Move::Reset, QStringLiteral("the System card's Reset"), {}, false, {}, 1 }, true);
        QVERIFY2(reset.isEmpty(), qPrintable(reset));
        QVERIFY(rig.hw.calls("ResetMemoryParameters").empty());
        const Registers after = stateOf(rig);
        QCOMPARE(valueOf(after, "xprf.mode"), valueOf(before, "xprf.mode"));
        QVERIFY2(valueOf(after, "xprf.active") != 0, "the memory profile is gone");
        QCOMPARE(valueOf(after, "ppt.mw"), valueOf(stock, "ppt.mw"));
    }

    // A card's Reset that asks a restart: after it that card is at its defaults and every other card's tuning
    // is in force as it was.
    void aResetKeepsTheOtherCardsTuning_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("card");
        for (const QString& machine : { QStringLiteral("default.json"), QStringLiteral("four-ccd.json") }) {
            QTest::newRow(
                qPrintable(QString(machine).remove(QStringLiteral(".json")) + QStringLiteral(" RAM")))
                << machine << kMemoryCard;
            QTest::newRow(
                qPrintable(QString(machine).remove(QStringLiteral(".json")) + QStringLiteral(" CPU")))
                << machine << kProcessorCard;
        }
    }

    void aResetKeepsTheOtherCardsTuning()
    {
        QFETCH(QString, machine);
        QFETCH(int, card);
        ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), 1);
        const Registers stock = stateOf(rig);
        // Both cards tuned: the cores in Manual with SMT off and the graphics by hand with their curve
        // optimizer on, and the memory's timing with its profile on the fly; each change's restart is taken.
        QVERIFY(chooseManual(*rig.program) && typeOneSpeed(*rig.program, 4800)
            && typeTargetVoltage(*rig.program, 1.25) && setSmt(*rig.program, false));
        if (setGraphicsManual(*rig.program, 2600, 1.2))
            QVERIFY(setGraphicsCurveOptimizer(*rig.program, -5));
        Answered answered = applyAndAnswer(rig);
        QVERIFY2(answered.failure.isEmpty(), qPrintable(answered.failure));
        QVERIFY(stepMemorySetting(*rig.program, memid::kTcl));
        const bool memoryProfile = setMemoryProfileMode(*rig.program, 2);
        answered = applyAndAnswer(rig);
        QVERIFY2(answered.failure.isEmpty(), qPrintable(answered.failure));
        const Registers before = stateOf(rig);
        QCOMPARE(valueOf(before, "oc.manual"), 1.0);
        QCOMPARE(valueOf(before, "smt"), 0.0);
        if (graphicsShown(*rig.program))
            QVERIFY(valueOf(before, "gfx.oc") == 1.0 && valueOf(before, "gfxco") != 0.0);
        if (memoryProfile)
            QCOMPARE(valueOf(before, "xprf.active"), 1.0);

        const QString reset = resetCard(rig, card);
        QVERIFY2(reset.isEmpty(), qPrintable(reset));
        // Nothing the reset put back to stock is written again after its restart.
        if (card == kMemoryCard)
            QVERIFY2(rig.hw.calls("ActivateXPRFProfile").empty(),
                "the memory profile the reset took away is activated again");
        // The reset card's registers at stock, the other card's as they were.
        const bool memoryReset = card == kMemoryCard;
        Registers expected;
        for (const auto& [key, value] : stock)
            if (isMemoryRegister(key) == memoryReset)
                expected[key] = value;
        for (const auto& [key, value] : before)
            if (isMemoryRegister(key) != memoryReset)
                expected[key] = value;
        const QString differ = differences(afterReapply(expected, stock), stateOf(rig));
        QVERIFY2(differ.isEmpty(),
            qPrintable(QStringLiteral("after the reset's restart the PC differs:\n") + differ));
        const QString again = nothingToApply(rig);
        QVERIFY2(again.isEmpty(), qPrintable(again));
    }

    // Edits left pending (not applied) over a sleep and its resume, with Eco or Default in force, on the
    // Workspace or on a profile the Profile view shows: the page shows them as before it, over what is in
    // force after the resume, with the same marks, and the same question lists them; after a second sleep
    // too. Answered, they leave the PC as a twin that applied them without a sleep.
    void pendingEditsOutliveASleep_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("inForce");
        QTest::addColumn<bool>("profileView");
        for (const QString& machine : tmtest::kShippedMachines)
            for (const auto& [mode, profileView] : { std::pair { int(OcModel::kEco), false },
                     { kDefault, false }, { int(OcModel::kEco), true } })
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2 in force, %3")
                                   .arg(QString(machine).remove(QStringLiteral(".json")),
                                       mode == kDefault ? QStringLiteral("Default") : QStringLiteral("Eco"),
                                       profileView ? QStringLiteral("a profile on view")
                                                   : QStringLiteral("the Workspace"))))
                    << machine << mode << profileView;
    }

    void pendingEditsOutliveASleep()
    {
        QFETCH(QString, machine);
        QFETCH(int, inForce);
        QFETCH(bool, profileView);
        // The mode in force applied, where the processor offers it; then the edits, on the Workspace or on a
        // profile made of them and edited further on the Profile view.
        const auto tune = [inForce, profileView](ProgramRig& rig) {
            Program& p = *rig.program;
            if (chooseMode(p, inForce)) {
                const Answered answered = applyAndAnswer(rig);
                if (!answered.failure.isEmpty() && answered.failure != QLatin1String("nothing to apply"))
                    return false;
            } else if (inForce != kDefault) {
                return false;
            }
            if (!editWithoutApplying(*rig.program))
                return false;
            if (!profileView)
                return true;
            Program& q = *rig.program;
            q.controller->handleSaveAsANewProfileFromWorkspace(QStringLiteral("Kept"), {});
            q.page().setISelectedTuningPage(1);
            if (q.controller->handleProfileReadReq(QStringLiteral("Kept")) != 0 || !setMaxTemperature(q, 5))
                return false;
            reportEdit(q, kProcessorCard);
            return true;
        };
        ProgramRig twin(machine.toStdString(), 1);
        if (!tune(twin))
            QSKIP("the processor offers no such mode");
        const Answered twinAnswered = applyAndAnswer(twin);
        QVERIFY2(twinAnswered.failure.isEmpty(), qPrintable(twinAnswered.failure));

        ProgramRig rig(machine.toStdString(), 1);
        QVERIFY(tune(rig));
        Program& p = *rig.program;
        const Pending before = pendingOn(p);
        QVERIFY(!before.rows.isEmpty());
        QVERIFY(before.modified);
        const Registers held = stateOf(rig);
        for (const char* sleep : { "the first sleep", "a second sleep" }) {
            sleepAndResume(rig);
            const QString differ = differences(held, stateOf(rig));
            QVERIFY2(differ.isEmpty(),
                qPrintable(QStringLiteral("after %1 the PC differs:\n").arg(QLatin1String(sleep)) + differ));
            const QString lost = pendingDifferences(before, pendingOn(p));
            QVERIFY2(
                lost.isEmpty(), qPrintable(QStringLiteral("after %1 ").arg(QLatin1String(sleep)) + lost));
        }
        // The memory timing's apply asks a restart, after which the program starts again.
        const Answered answered = applyAndAnswer(rig);
        QVERIFY2(answered.failure.isEmpty(), qPrintable(answered.failure));
        QCOMPARE(changeRows(answered.rows), before.rows);
        QCOMPARE(tmtest::marks(*rig.program), QString());
        const QString differ = differences(stateOf(twin), stateOf(rig));
        QVERIFY2(differ.isEmpty(),
            qPrintable(QStringLiteral("the apply after the sleeps left the PC otherwise than its twin's:\n")
                + differ));
        const QString again = nothingToApply(rig);
        QVERIFY2(again.isEmpty(), qPrintable(again));
    }
};

QTEST_MAIN(TestReappliedState)
#include "test_reapplied_state.moc"
