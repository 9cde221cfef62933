// Every operation that writes a profile file, on each kind of profile a person keeps, holds the files it
// touches to one rule: it writes what the person chose for that profile, and every record the page could not
// take stays as the file held it. The PC is the four-CCD workstation with the Control Mode Manual in force,
// which hides the temperature limit. The kinds of profile: one the page reads whole (the Default mode with a
// temperature limit of 80 °C); one it reads in part, saved while two CCDs were active and read with all four
// (its per-CCD VDDG list no longer fits); one made in the other user mode, an advanced-view profile seen in
// the basic one and a basic-view profile seen in the advanced one, neither of which the page can load; the
// one read in part with a temperature limit typed and not saved; and one saved with all four CCDs active and
// each one's VDDG set by hand, read while two are active (the page takes its per-CCD lists' first two
// entries). Each file the operation touches is compared record by record with what the rule says: as the file
// held it, with the person's change, or the values in force or at stock, as a program that knows nothing of
// the profile shows them. A second table runs operations one after another, with nothing read afresh between
// them, on a profile of each other machine and user mode: with the mode the PC starts in, QBX or Manual in
// force, with the memory's module profile loaded, or made on another machine and imported.
#include "Person.h"

#include "AdvancedOcModel.h"
#include "CoreModel.h"
#include "CpuCurveOptimizerModel.h"
#include "CpuCurveOptimizerOffset.h"
#include "CpuCurveShaperModel.h"
#include "CurveShaperCell.h"
#include "CurveShaperRow.h"
#include "HandlerConfigJson.h"
#include "MemoryCompDetails.h"
#include "MemoryModel.h"
#include "SwitchListModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using tmtest::cardOf;
using tmtest::chooseManual;
using tmtest::chooseMode;
using tmtest::chooseUserMode;
using tmtest::markModified;
using tmtest::pressApply;
using tmtest::Program;
using tmtest::ProgramRig;
using tmtest::SimulatedHardware;

namespace {

const std::string kMachine = "four-ccd.json";
constexpr int kMaxTemperature = 7005;
constexpr int kVddgPerCcd = 8030;
constexpr int kMemoryClock = 8014;
constexpr int kProcessorCard = 2;
constexpr int kMemoryCard = 4;

// ---- a profile file, record by record

// One record as a file keeps it, with the card its section belongs to.
struct Stored {
    QString card; // "CPU" or "RAM", from the title of its records
    qint32 id = 0;
    QString text; // kind, value, group and manual flag
    bool operator==(const Stored& other) const { return card == other.card && text == other.text; }
};
// By section, setting and place among repeats of the setting: "7000/7005#0".
using Records = QMap<QString, Stored>;

Records recordsOf(const QList<HandlerConfiguration>& sections)
{
    Records out;
    QHash<qint32, int> sectionSeen;
    for (const HandlerConfiguration& section : sections) {
        const int sectionPlace = sectionSeen[section.iConfigID]++;
        QHash<qint32, int> seen;
        for (const TuningRecordGroup& group : section.listGroups)
            for (const TuningRecord& record : group.listRecords) {
                const QString key = QStringLiteral("%1.%2/%3#%4")
                                        .arg(section.iConfigID)
                                        .arg(sectionPlace)
                                        .arg(record.iConfigID)
                                        .arg(seen[record.iConfigID]++);
                const QByteArray value
                    = QJsonDocument(QJsonArray { QJsonValue::fromVariant(record.value) }).toJson(QJsonDocument::Compact);
                out.insert(key,
                    Stored { group.strTitle.section(QLatin1Char(' '), 0, 0), record.iConfigID,
                        QStringLiteral("kind %1 value %2 group %3%4")
                            .arg(record.iValueKind)
                            .arg(QString::fromUtf8(value.mid(1, value.size() - 2)))
                            .arg(record.iGroupConfigID)
                            .arg(record.bMarked ? QStringLiteral(" manual") : QString()) });
            }
    }
    return out;
}

// The records of a profile file; empty when there is no file.
Records fileRecords(const StateFileContext& context, const QString& path)
{
    ProfileIOHandler reader(context);
    QString description;
    QList<HandlerConfiguration> sections;
    QList<HardwareData*> cards;
    const int read = reader.readProfileFile(path, description, sections, cards);
    qDeleteAll(cards);
    return read == 0 ? recordsOf(sections) : Records {};
}

// The page's values as a profile holds them.
QList<HandlerConfiguration> pageSections(const Program& p)
{
    QList<HandlerConfiguration> sections;
    for (ModelBaseHandler* handler : p.handlers) {
        HandlerConfiguration section;
        if (handler->exportTuningRecords(section) == 0)
            sections.append(section);
    }
    return sections;
}

// Panel states and view choices, which a page keeps beside the values (1001-1032).
bool isViewState(const Stored& record)
{
    return record.id >= 1001 && record.id <= 1032;
}

Records without(const Records& records, const std::function<bool(const Stored&)>& drop)
{
    Records out;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        if (!drop(it.value()))
            out.insert(it.key(), it.value());
    return out;
}

// What a file holds that the rule does not say, and what the rule says that it does not hold.
QString differences(const Records& expected, const Records& file)
{
    QStringList lines;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const auto found = file.constFind(it.key());
        if (found == file.cend())
            lines << QStringLiteral("%1: missing (%2)").arg(it.key(), it.value().text);
        else if (!(found.value() == it.value()))
            lines << QStringLiteral("%1: %2, not %3").arg(it.key(), found.value().text, it.value().text);
    }
    for (auto it = file.cbegin(); it != file.cend(); ++it)
        if (!expected.contains(it.key()))
            lines << QStringLiteral("%1: %2, not there").arg(it.key(), it.value().text);
    return lines.join(QLatin1Char('\n'));
}

// ---- what a person does

// The Profile view's list: the profile chosen (again, when it is the one on view).
void chooseProfile(Program& p, const QString& name)
{
    p.page().setISelectedTuningPage(1);
    const int index = p.page().indexOfProfile(name);
    if (index == p.page().getIIndexProfileLoaded())
        p.controller->handleProfileReadReq(name);
    else
        p.page().setIIndexProfileLoaded(index);
}

// The memory clock set by hand one step above the one on the page.
bool raiseMemoryClock(Program& p)
{
    for (MemoryCompDetails* setting : p.memory->model()->allSettings()) {
        if (setting->getIConfigID() != kMemoryClock)
            continue;
        const QVariantList clocks = setting->getVarlDataBuffer();
        const qsizetype now = clocks.indexOf(setting->getVarTuningVal());
        if (now < 0 || now + 1 >= clocks.size())
            return false;
        if (setting->getBIsCompManualVisible())
            setting->setBIsCompInManual(true);
        setting->setVarTuningVal(clocks.at(now + 1));
        markModified(p);
        return true;
    }
    return false;
}

// QBX with its limits at their lowest, each core's curve offset and the curve shaper set by hand: values a
// page in Manual, which switches them off, hides.
void tuneCurves(Program& p)
{
    QVERIFY(chooseMode(p, OcModel::kQbx));
    for (AdvancedOcModel* control : p.modes->model()->getAdvancedOcModeModelTuning())
        if (control->getBCompVisible() && control->getBCompSupported() && control->getIControlType() != 0
            && control->getIControlType() != 5)
            control->setVarCompTuningVal(control->getICompMinimumVal());
    CpuCurveOptimizerModel& co = *p.curveOptimizer->model();
    QVERIFY(co.bIsCpuCurveOptimizerTuningVisible());
    co.setICpuCurveOptimizerModeIndexTuning(co.modeIndex(CpuCurveOptimizerModel::kModePerCore));
    for (CpuCurveOptimizerOffset* offset : co.cpuCurveOptimizerOffsetPerCore())
        offset->setICpuCoOffsetValTuning(-5);
    CpuCurveShaperModel& cs = *p.curveShaper->model();
    QVERIFY(cs.bCurveShaperTuningVisible());
    cs.setBTuningCurveShaperEnabled(true);
    for (CurveShaperRow* row : cs.listTuningRows())
        for (CurveShaperCell* cell : row->listCells())
            if (cell->iCellType() == CurveShaperCell::EditableCell)
                cell->setIOffsetTuning(cell->iMax());
    markModified(p);
}

void typeMaxTemperature(Program& p, int celsius)
{
    p.additional->model()->setVarTuningMaxTemperature(celsius);
    markModified(p);
}

// The values a program that knows nothing of any profile shows on this PC, in the rig's user mode: those in
// force, or with every card of that type (1: every card) reset to stock.
Records freshPage(ProgramRig& rig, int stockOf = 0)
{
    QTemporaryDir folder;
    const std::unique_ptr<Program> fresh = rig.startAfresh(folder.path());
    if (stockOf != 0)
        for (ModelBaseHandler* handler : std::as_const(fresh->handlers))
            handler->resetTuningToStock(stockOf);
    return recordsOf(pageSections(*fresh));
}

// ---- the table

enum class Kind { Whole, InPart, AdvancedInBasic, BasicInAdvanced, EditPending, FewerCcds };

enum class Operation {
    Save,
    Apply,
    Export,
    Import,
    Duplicate,
    Edit,
    NewFromCurrent,
    NewFromStock,
    ResetProcessorToCurrent,
    ResetMemoryToCurrent,
    ResetProcessorToStock,
    ResetMemoryToStock,
    SaveAsNew,
    SaveAsOntoIt,
    DeleteThenNew,
    DiscardUnsupported,
    ReadAtNextStart // the program started again and the profile chosen in the list
};

struct KindOf {
    const char* name;
    QString profile;
    int userMode;
    bool loadable;
    bool twoCcdsActive = false; // the PC runs with two of its four CCDs
};

KindOf kindOf(Kind kind)
{
    switch (kind) {
    case Kind::Whole:
        return { "read whole", QStringLiteral("Whole"), 1, true };
    case Kind::InPart:
        return { "read in part", QStringLiteral("Vddg"), 1, true };
    case Kind::AdvancedInBasic:
        return { "advanced in basic", QStringLiteral("Whole"), 0, false };
    case Kind::BasicInAdvanced:
        return { "basic in advanced", QStringLiteral("Basic"), 1, false };
    case Kind::EditPending:
        return { "edit pending", QStringLiteral("Vddg"), 1, true };
    case Kind::FewerCcds:
        return { "read with fewer CCDs", QStringLiteral("Vddg4"), 1, true, true };
    }
    return {};
}

const char* operationName(Operation operation)
{
    switch (operation) {
    case Operation::Save:
        return "Save";
    case Operation::Apply:
        return "Apply";
    case Operation::Export:
        return "Export";
    case Operation::Import:
        return "Import";
    case Operation::Duplicate:
        return "Duplicate";
    case Operation::Edit:
        return "Edit";
    case Operation::NewFromCurrent:
        return "New from current";
    case Operation::NewFromStock:
        return "New from stock";
    case Operation::ResetProcessorToCurrent:
        return "Reset CPU to current";
    case Operation::ResetMemoryToCurrent:
        return "Reset RAM to current";
    case Operation::ResetProcessorToStock:
        return "Reset CPU to stock";
    case Operation::ResetMemoryToStock:
        return "Reset RAM to stock";
    case Operation::SaveAsNew:
        return "Save As";
    case Operation::SaveAsOntoIt:
        return "Save As onto it";
    case Operation::DeleteThenNew:
        return "Delete, then New under its name";
    case Operation::DiscardUnsupported:
        return "Discard Unsupported Values";
    case Operation::ReadAtNextStart:
        return "read at the next start";
    }
    return "";
}

bool resetsProcessor(Operation operation)
{
    return operation == Operation::ResetProcessorToCurrent || operation == Operation::ResetProcessorToStock;
}

bool resetsToStock(Operation operation)
{
    return operation == Operation::ResetProcessorToStock || operation == Operation::ResetMemoryToStock;
}

// A card's Reset on the Profile view: the card the operation names chosen, and its Reset to current or stock.
void pressReset(Program& p, Operation operation)
{
    p.page().setISelectedHardware(
        cardOf(p, resetsProcessor(operation) ? kProcessorCard : kMemoryCard)->getIIndex());
    if (resetsToStock(operation))
        p.controller->handleResetProfileToStock();
    else
        p.controller->handleResetProfileToCurrent();
}

// The title of the card a Reset operation names, as its sections' records carry it.
QString resetCard(Operation operation)
{
    return resetsProcessor(operation) ? QStringLiteral("CPU") : QStringLiteral("RAM");
}

const QString kNothingToApply = QStringLiteral("No changes are there to apply");

// Apply pressed, and pressed again until nothing is left to apply (a profile whose list fits only after the
// restart the first apply asked is applied whole then), at most four times in all. The first refusal or
// failure an apply reported, else empty.
QString applyUntilNothingLeft(ProgramRig& rig)
{
    for (int press = 0; press < 4; ++press) {
        if (press > 0 && rig.program->page().getStrStatusBarMessage() == kNothingToApply)
            break;
        if (const QString applied = pressApply(rig); !applied.isEmpty())
            return applied;
    }
    return {};
}

// The record of the temperature limit typed on the profile, in place of the file's.
Records withTypedLimit(Records records, int celsius)
{
    for (auto it = records.begin(); it != records.end(); ++it)
        if (it.value().id == kMaxTemperature)
            it.value().text.replace(QRegularExpression(QStringLiteral("value \\S+")),
                QStringLiteral("value %1").arg(celsius));
    return records;
}

// A list's entries as a record's text holds them ("value [1,2] group"), or none where its value is no list.
std::optional<QJsonArray> listOf(const Stored& record)
{
    static const QRegularExpression value(QStringLiteral("value (\\[[^\\]]*\\]) group"));
    const QRegularExpressionMatch match = value.match(record.text);
    if (!match.hasMatch())
        return std::nullopt;
    return QJsonDocument::fromJson(match.captured(1).toUtf8()).array();
}

// The records a reset of a card leaves: that card's as the fresh page shows them, and those of the file the
// page did not show when it read the profile, as well as the entries of a list past those the page holds (of
// CCDs not active); every other as the file held them. Panel states are the page's own and not compared.
Records afterReset(const Records& held, const Records& atRead, const Records& fresh, const QString& card)
{
    const auto ofCard = [&](const Stored& r) { return r.card == card; };
    Records out = without(held, ofCard);
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        if (!ofCard(it.value()) || isViewState(it.value()))
            continue;
        Stored record = it.value();
        const std::optional<QJsonArray> shown = listOf(record);
        const std::optional<QJsonArray> kept
            = held.contains(it.key()) ? listOf(held.value(it.key())) : std::nullopt;
        if (shown && kept && kept->size() > shown->size()) {
            QJsonArray whole = *shown;
            for (qsizetype k = shown->size(); k < kept->size(); ++k)
                whole.append(kept->at(k));
            record.text.replace(QRegularExpression(QStringLiteral("value \\[[^\\]]*\\]")),
                QStringLiteral("value ") + QString::fromUtf8(QJsonDocument(whole).toJson(QJsonDocument::Compact)));
        }
        out.insert(it.key(), record);
    }
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (ofCard(it.value()) && !isViewState(it.value()) && !atRead.contains(it.key()))
            out.insert(it.key(), it.value());
    return out;
}

Records withoutViewStates(const Records& records)
{
    return without(records, isViewState);
}

// How the file after a card's Reset differs from what the rule leaves of `held` (afterReset); the reset
// card's panel states are the page's own and not compared.
QString resetDifferences(
    const Records& held, const Records& atRead, const Records& fresh, Operation reset, const Records& after)
{
    const QString card = resetCard(reset);
    return differences(afterReset(held, atRead, fresh, card),
        without(after, [&](const Stored& r) { return isViewState(r) && r.card == card; }));
}

// Each expected file that differs from what its path holds now, named by `label` of its file name.
QStringList differingFiles(const StateFileContext& context, const QMap<QString, Records>& expected,
    const std::function<QString(const QString&)>& label)
{
    QStringList failures;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (const QString differ = differences(it.value(), fileRecords(context, it.key())); !differ.isEmpty())
            failures << label(QFileInfo(it.key()).fileName()) + QStringLiteral(":\n") + differ;
    return failures;
}

// ---- operations in a row, on each machine

// How the profile of a chain is made. Own: on this PC's Workspace, the temperature limit typed where the page
// shows it and the memory clock raised, saved as a profile. ModuleProfile: the same with the memory's module
// profile loaded. Moved: on another machine's page in Manual, exported there and imported here.
enum class Made { Own, ModuleProfile, Moved };

struct ChainSetup {
    const char* machine;
    int userMode;
    int modeInForce; // applied before the profile is made; 0: the mode the PC starts in
    Made made;
    const char* from = nullptr; // the machine a moved profile was made on, in the same user mode
};

const QList<ChainSetup> kChainSetups = {
    { "default.json", 0, 0, Made::Own },
    { "default.json", 0, OcModel::kQbx, Made::Own },
    { "default.json", 1, 0, Made::Own },
    { "default.json", 1, OcModel::kQbx, Made::Own },
    { "default.json", 0, 0, Made::ModuleProfile },
    { "default.json", 1, 0, Made::ModuleProfile },
    { "one-ccd.json", 0, 0, Made::Own },
    { "one-ccd.json", 1, OcModel::kManual, Made::Own },
    { "ddr4-older.json", 0, OcModel::kManual, Made::Own },
    { "ddr4-older.json", 1, 0, Made::Own },
    { "default.json", 0, 0, Made::Moved, "four-ccd.json" },
    { "default.json", 1, 0, Made::Moved, "four-ccd.json" },
    { "default.json", 1, 0, Made::Moved, "ddr4-older.json" },
    { "ddr4-older.json", 1, 0, Made::Moved, "default.json" },
    { "one-ccd.json", 1, OcModel::kManual, Made::Moved, "default.json" },
};

const QList<QList<Operation>> kChains = {
    { Operation::Save, Operation::Save },
    { Operation::Apply, Operation::Save },
    { Operation::Duplicate, Operation::Edit, Operation::Export },
    { Operation::ResetMemoryToStock, Operation::Save },
    { Operation::ResetProcessorToStock, Operation::Save },
    { Operation::ResetMemoryToCurrent, Operation::Save },
    { Operation::ResetProcessorToCurrent, Operation::Export },
    { Operation::ResetProcessorToStock, Operation::ResetMemoryToStock, Operation::Save },
    { Operation::Duplicate, Operation::ResetMemoryToStock, Operation::Save },
    { Operation::Edit, Operation::ResetProcessorToStock, Operation::Apply },
    { Operation::NewFromStock, Operation::Save },
    { Operation::NewFromCurrent, Operation::Save },
    { Operation::NewFromCurrent, Operation::ReadAtNextStart, Operation::Save },
    { Operation::ResetMemoryToCurrent, Operation::ReadAtNextStart, Operation::Apply },
};

QString chainName(const QList<Operation>& chain)
{
    QStringList names;
    for (Operation operation : chain)
        names << QLatin1String(operationName(operation));
    return names.join(QStringLiteral(", "));
}

QString setupName(const ChainSetup& s)
{
    const QString made = s.made == Made::Own ? QStringLiteral("own profile")
        : s.made == Made::ModuleProfile      ? QStringLiteral("with a module profile")
                                             : QStringLiteral("from ") + QLatin1String(s.from);
    const QString mode = s.modeInForce == OcModel::kQbx ? QStringLiteral(", QBX in force")
        : s.modeInForce == OcModel::kManual             ? QStringLiteral(", Manual in force")
                                                        : QString();
    return QStringLiteral("%1 %2%3, %4")
        .arg(QString::fromLatin1(s.machine).remove(QStringLiteral(".json")),
            s.userMode ? QStringLiteral("advanced") : QStringLiteral("basic"), mode, made);
}

// The Control Mode chosen and applied; QBX with its limits at their lowest, as Default's twin is refused.
bool applyMode(ProgramRig& rig, int mode)
{
    Program& p = *rig.program;
    if (!chooseMode(p, mode))
        return false;
    if (mode == OcModel::kQbx)
        for (AdvancedOcModel* control : p.modes->model()->getAdvancedOcModeModelTuning())
            if (control->getBCompVisible() && control->getBCompSupported() && control->getIControlType() != 0
                && control->getIControlType() != 5)
                control->setVarCompTuningVal(control->getICompMinimumVal());
    return pressApply(rig).isEmpty();
}

// The Workspace as a person leaves it before saving a profile.
void tuneWorkspace(Program& p)
{
    if (p.additional->model()->getBTuningMaxTemperatureVisible())
        typeMaxTemperature(p, 75);
    raiseMemoryClock(p);
}

} // namespace

class TestProfileKeeping : public QObject {
    Q_OBJECT

    QTemporaryDir m_files; // the profiles every row starts with

    QString fixture(const QString& name) const { return m_files.filePath(name + QStringLiteral(".json")); }

    static QString profilePath(ProgramRig& rig, const QString& name)
    {
        return ProfileIOHandler::profilesFolderIn(rig.context.folder) + QLatin1Char('/') + name
            + QStringLiteral(".json");
    }

    // The PC as every row finds it: the Control Mode Manual applied, which hides the temperature limit.
    static void applyManual(ProgramRig& rig)
    {
        QVERIFY(chooseManual(*rig.program));
        const QString applied = pressApply(rig);
        QVERIFY2(applied.isEmpty(), qPrintable(applied));
    }

    // Two of the four CCDs active, applied from the Workspace.
    static void applyTwoCcds(ProgramRig& rig)
    {
        CoreModel& cores = *rig.program->cores->model();
        QVERIFY(cores.bActiveCCDModeSupported());
        cores.pActiveCCDModel()->setISelectedCompIndex(2);
        markModified(*rig.program);
        const QString applied = pressApply(rig);
        QVERIFY2(applied.isEmpty(), qPrintable(applied));
    }

    // Each CCD's VDDG set by hand, one value a CCD.
    static void setVddg(Program& p, const QList<double>& volts)
    {
        QList<MemoryCompDetails*> vddg;
        for (MemoryCompDetails* setting : p.memory->model()->allSettings())
            if (setting->getIConfigID() == kVddgPerCcd)
                vddg << setting;
        QCOMPARE(vddg.size(), volts.size());
        for (qsizetype k = 0; k < volts.size(); ++k) {
            vddg.at(k)->setBIsCompInManual(true);
            vddg.at(k)->setVarTuningVal(volts.at(k));
        }
        markModified(p);
    }

    static void keep(ProgramRig& rig, const QString& name, const QString& to)
    {
        QFile::remove(to);
        QVERIFY(QFile::copy(profilePath(rig, name), to));
    }

private slots:
    // The profiles, each made as a person makes it.
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        {
            // Two of the four CCDs active, and each one's VDDG set by hand, with the temperature limit at 80 °C.
            ProgramRig rig(kMachine, 1);
            applyTwoCcds(rig);
            if (QTest::currentTestFailed())
                return;
            Program& p = *rig.program;
            setVddg(p, { 1.05, 0.95 });
            typeMaxTemperature(p, 80);
            p.controller->handleSaveAsANewProfileFromWorkspace(QStringLiteral("Vddg"), QStringLiteral("two CCDs"));
            keep(rig, QStringLiteral("Vddg"), fixture(QStringLiteral("Vddg")));
        }
        {
            // All four CCDs active, each one's VDDG set by hand, with the temperature limit at 80 °C.
            ProgramRig rig(kMachine, 1);
            Program& p = *rig.program;
            setVddg(p, { 1.05, 1.0, 0.95, 0.9 });
            if (QTest::currentTestFailed())
                return;
            typeMaxTemperature(p, 80);
            p.controller->handleSaveAsANewProfileFromWorkspace(QStringLiteral("Vddg4"), QStringLiteral("four CCDs"));
            keep(rig, QStringLiteral("Vddg4"), fixture(QStringLiteral("Vddg4")));
        }
        {
            ProgramRig rig(kMachine, 1);
            applyManual(rig);
            if (QTest::currentTestFailed())
                return;
            Program& p = *rig.program;
            // The Default mode with the temperature limit at 80 °C and a faster memory clock, saved as it stands,
            // not applied.
            QVERIFY(chooseMode(p, OcModel::kDefault));
            typeMaxTemperature(p, 80);
            QVERIFY(raiseMemoryClock(p));
            p.controller->handleSaveAsANewProfileFromWorkspace(QStringLiteral("Whole"), QString());
            keep(rig, QStringLiteral("Whole"), fixture(QStringLiteral("Whole")));
            p.controller->handleDiscardClicked();
            tuneCurves(p);
            if (QTest::currentTestFailed())
                return;
            p.controller->handleSaveAsANewProfileFromWorkspace(QStringLiteral("Rich"), QString());
            keep(rig, QStringLiteral("Rich"), fixture(QStringLiteral("Rich")));
            const Records rich = fileRecords(rig.context, fixture(QStringLiteral("Rich")));
            QVERIFY(rich.value(QStringLiteral("3000.0/3002#0")).text.contains(QStringLiteral("value 3006 ")));
            QVERIFY(rich.value(QStringLiteral("4000.0/4002#0")).text.contains(QStringLiteral("value 4009 ")));
            QVERIFY(rich.value(QStringLiteral("4100.0/4108#0")).text.contains(QStringLiteral("value true ")));
            p.controller->handleDiscardClicked();
            // The page of the basic user mode, as it stands.
            chooseUserMode(rig, 0);
            p.controller->handleSaveAsANewProfileFromWorkspace(QStringLiteral("Basic"), QString());
            keep(rig, QStringLiteral("Basic"), fixture(QStringLiteral("Basic")));
        }
    }

    void everyOperationKeepsWhatThePersonDidNotChange_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("kind");
        for (int o = int(Operation::Save); o <= int(Operation::DiscardUnsupported); ++o)
            for (int k = int(Kind::Whole); k <= int(Kind::FewerCcds); ++k) {
                // Discard Unsupported Values is offered where the page could take the profile in part.
                if (Operation(o) == Operation::DiscardUnsupported && Kind(k) != Kind::BasicInAdvanced)
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2")
                                             .arg(QLatin1String(operationName(Operation(o))),
                                                 QLatin1String(kindOf(Kind(k)).name))))
                    << o << k;
            }
    }

    void everyOperationKeepsWhatThePersonDidNotChange()
    {
        QFETCH(int, operation);
        QFETCH(int, kind);
        const Operation op = Operation(operation);
        const KindOf k = kindOf(Kind(kind));
        const bool editPending = Kind(kind) == Kind::EditPending;

        ProgramRig rig(kMachine, k.userMode);
        applyManual(rig);
        if (k.twoCcdsActive)
            applyTwoCcds(rig);
        if (QTest::currentTestFailed())
            return;
        const QString folder = ProfileIOHandler::profilesFolderIn(rig.context.folder);
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : { QStringLiteral("Whole"), QStringLiteral("Vddg"), QStringLiteral("Basic"),
                 QStringLiteral("Rich"), QStringLiteral("Vddg4") })
            QVERIFY(QFile::copy(fixture(name), profilePath(rig, name)));
        rig.start();

        // The person looks at another profile first, one that sets values Manual hides (in the basic user mode,
        // which cannot load it, one of that mode), then at this one.
        const QString other = k.userMode == 0 ? QStringLiteral("Basic") : QStringLiteral("Rich");
        chooseProfile(*rig.program, other);
        chooseProfile(*rig.program, k.profile);
        Program* p = rig.program.get();
        QCOMPARE(p->page().getStrProfileLoaded(), k.profile);
        QCOMPARE(p->page().isProfileCompatibleByName(k.profile), k.loadable);
        if (Kind(kind) == Kind::Whole)
            QCOMPARE(p->page().getStrStatusBarMessage(), QStringLiteral("Whole was successfully read."));
        if (Kind(kind) == Kind::InPart || editPending)
            QVERIFY2(p->page().getStrStatusBarMessage().startsWith(QStringLiteral("Vddg was read; ")),
                qPrintable(p->page().getStrStatusBarMessage()));
        // What the page showed of the profile when it read it.
        const Records atRead = recordsOf(pageSections(*p));
        if (editPending) {
            QVERIFY(p->additional->model()->getBTuningMaxTemperatureVisible());
            typeMaxTemperature(*p, 70);
        }
        const QString file = profilePath(rig, k.profile);
        const Records held = fileRecords(rig.context, file);
        QVERIFY(!held.isEmpty());
        // What the person chose for the profile: the typed limit, where one was typed.
        const Records chosen = editPending ? withTypedLimit(held, 70) : held;
        const QString copy = profilePath(rig, QStringLiteral("Copy"));
        const QString exported = QDir(m_files.path()).filePath(QStringLiteral("Exported%1.json").arg(kind));
        QFile::remove(exported);

        // After the operation: the files it touched, against the rule.
        QMap<QString, Records> expected;
        const auto expect = [&](const QString& path, const Records& records) { expected.insert(path, records); };

        switch (op) {
        case Operation::Save: {
            // Twice: what the first write kept, the second keeps too.
            p->controller->handleProfileSaveReq();
            p->controller->handleProfileSaveReq();
            // Said saved only where it was.
            const QString status = p->page().getStrStatusBarMessage();
            QCOMPARE(status.endsWith(QStringLiteral(" saved successfully.")), k.loadable);
            expect(file, k.loadable ? chosen : held);
            break;
        }
        case Operation::Apply: {
            // Until the profile is in force (with two CCDs active after the restart, the profile's VDDG list
            // fits and is applied then): nothing is left to apply, and the check saves the profile.
            const QString applied = applyUntilNothingLeft(rig);
            QVERIFY2(applied.isEmpty(), qPrintable(applied));
            if (k.loadable)
                QCOMPARE(rig.program->page().getStrStatusBarMessage(), kNothingToApply);
            expect(file, k.loadable ? chosen : held);
            break;
        }
        case Operation::Export:
            p->controller->handleProfileExportClicked();
            p->controller->handleExportButtonClicked(exported, QStringLiteral("exported"));
            expect(file, held);
            if (k.loadable) {
                expect(exported, chosen);
            } else {
                // Not offered, with the reason: the page holds nothing of the profile to export.
                QVERIFY(!QFile::exists(exported));
                QVERIFY2(p->page().getStrStatusBarMessage().contains(QStringLiteral("cannot be exported")),
                    qPrintable(p->page().getStrStatusBarMessage()));
            }
            break;
        case Operation::Import: {
            // The profile's file imported under another name; with an edit, the profile's export.
            const QString source = QDir(m_files.path()).filePath(QStringLiteral("Copy.json"));
            QFile::remove(source);
            if (editPending) {
                p->controller->handleProfileExportClicked();
                p->controller->handleExportButtonClicked(source, QStringLiteral("exported"));
            } else {
                QVERIFY(QFile::copy(file, source));
            }
            const Records imported = fileRecords(rig.context, source);
            QVERIFY(!imported.isEmpty());
            p->controller->handleProfileImportFileSelected(source);
            p->controller->handleImportButtonClicked(source, QStringLiteral("imported"));
            QCOMPARE(p->page().getStrProfileLoaded(), QStringLiteral("Copy"));
            QCOMPARE(p->page().isProfileCompatibleByName(QStringLiteral("Copy")), k.loadable);
            // Applied as it stands, and saved again.
            const QString applied = pressApply(rig);
            QVERIFY2(applied.isEmpty(), qPrintable(applied));
            expect(copy, imported);
            break;
        }
        case Operation::Duplicate: {
            p->controller->handleDuplicateProfileReq(k.profile, QStringLiteral("Copy"), QStringLiteral("copied"));
            QCOMPARE(p->page().getStrProfileLoaded(), QStringLiteral("Copy"));
            QCOMPARE(p->page().isProfileCompatibleByName(QStringLiteral("Copy")), k.loadable);
            // The copy on view shows its own values, with nothing of the source's left waiting: Apply writes
            // what the copy holds, and saves it unchanged.
            if (k.loadable)
                QCOMPARE(p->additional->model()->getVarTuningMaxTemperature().toInt(), 80);
            const QString applied = pressApply(rig);
            QVERIFY2(applied.isEmpty(), qPrintable(applied));
            expect(file, held);
            expect(copy, held);
            break;
        }
        case Operation::Edit: {
            const QString renamed = profilePath(rig, QStringLiteral("Renamed"));
            p->controller->handleRenameProfileReq(k.profile, QStringLiteral("Renamed"), QStringLiteral("renamed"));
            QCOMPARE(p->page().getStrProfileLoaded(), QStringLiteral("Renamed"));
            QCOMPARE(p->page().isProfileCompatibleByName(QStringLiteral("Renamed")), k.loadable);
            QVERIFY(!QFile::exists(file));
            if (editPending) {
                // The value typed stays, and shows as not saved.
                QVERIFY(p->page().getBComponentModified());
                QCOMPARE(p->additional->model()->getVarTuningMaxTemperature().toInt(), 70);
            }
            const QString applied = pressApply(rig);
            QVERIFY2(applied.isEmpty(), qPrintable(applied));
            expect(renamed, k.loadable ? chosen : held);
            break;
        }
        case Operation::NewFromCurrent:
        case Operation::NewFromStock: {
            const bool stock = op == Operation::NewFromStock;
            // With the processor card chosen: the new profile holds every card's values all the same.
            p->page().setISelectedHardware(cardOf(*p, kProcessorCard)->getIIndex());
            p->controller->handleCreateProfileReq(QStringLiteral("Fresh"), QString(), stock ? 1 : 0);
            QCOMPARE(p->page().getStrStatusBarMessage(), QStringLiteral("Fresh was successfully created."));
            const Records made = withoutViewStates(fileRecords(rig.context, profilePath(rig, QStringLiteral("Fresh"))));
            expect(file, held);
            const Records fresh = withoutViewStates(freshPage(rig, stock ? 1 : 0));
            const QString differ = differences(fresh, made);
            QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("Fresh:\n") + differ));
            rig.start();
            break;
        }
        case Operation::ResetProcessorToCurrent:
        case Operation::ResetMemoryToCurrent:
        case Operation::ResetProcessorToStock:
        case Operation::ResetMemoryToStock: {
            const bool processor = resetsProcessor(op);
            const bool stock = resetsToStock(op);
            const int type = processor ? kProcessorCard : kMemoryCard;
            pressReset(*p, op);
            const QString status = p->page().getStrStatusBarMessage();
            const Records after = fileRecords(rig.context, file);
            if (!k.loadable) {
                QVERIFY2(status.startsWith(QStringLiteral("Error while resetting")), qPrintable(status));
                expect(file, held);
                break;
            }
            QVERIFY2(status.contains(QStringLiteral(" successfully reset to ")), qPrintable(status));
            // A value typed on the other card is not saved by this card's reset, and stays as typed.
            if (editPending && !processor) {
                QVERIFY(p->page().getBComponentModified());
                QCOMPARE(p->additional->model()->getVarTuningMaxTemperature().toInt(), 70);
            }
            const QString differ
                = resetDifferences(held, atRead, freshPage(rig, stock ? type : 0), op, after);
            QVERIFY2(differ.isEmpty(), qPrintable(k.profile + QStringLiteral(":\n") + differ));
            rig.start();
            break;
        }
        case Operation::SaveAsNew:
        case Operation::SaveAsOntoIt: {
            // The Workspace, which the question before leaving the profile's edit discards, saved as a profile.
            if (p->page().getBComponentModified())
                p->controller->handleDiscardClicked();
            p->page().setISelectedTuningPage(0);
            const bool onto = op == Operation::SaveAsOntoIt;
            const QString target = onto ? file : profilePath(rig, QStringLiteral("Fresh"));
            if (onto)
                p->controller->handleOverwriteProfile(p->page().indexOfProfile(k.profile), QString());
            else
                p->controller->handleSaveAsANewProfileFromWorkspace(QStringLiteral("Fresh"), QString());
            const QString name = onto ? k.profile : QStringLiteral("Fresh");
            // Made from the Workspace in this user mode, it loads here.
            QVERIFY(p->page().isProfileCompatibleByName(name));
            if (!onto)
                expect(file, held);
            const Records made = withoutViewStates(fileRecords(rig.context, target));
            const Records fresh = withoutViewStates(freshPage(rig));
            const QString differ = differences(fresh, made);
            QVERIFY2(differ.isEmpty(), qPrintable(name + QStringLiteral(":\n") + differ));
            rig.start();
            break;
        }
        case Operation::DeleteThenNew: {
            // The last profile deleted, and one made from the values in force under its name: nothing of the
            // deleted file comes back.
            for (const QString& name : { QStringLiteral("Whole"), QStringLiteral("Vddg"), QStringLiteral("Basic"),
                     QStringLiteral("Rich"), QStringLiteral("Vddg4") })
                if (name != k.profile)
                    p->controller->handleProfileDeleteReq(name);
            p->controller->handleProfileDeleteReq(k.profile);
            QVERIFY(p->page().getListProfileModel().isEmpty());
            p->controller->handleCreateProfileReq(k.profile, QString(), 0);
            QVERIFY(p->page().isProfileCompatibleByName(k.profile));
            const Records made = withoutViewStates(fileRecords(rig.context, file));
            const Records fresh = withoutViewStates(freshPage(rig));
            const QString differ = differences(fresh, made);
            QVERIFY2(differ.isEmpty(), qPrintable(k.profile + QStringLiteral(":\n") + differ));
            rig.start();
            break;
        }
        case Operation::DiscardUnsupported: {
            p->controller->handleDiscardUnsupportedValues();
            QCOMPARE(p->page().getStrStatusBarMessage(), QStringLiteral("Discarded unsupported values for: Basic"));
            QVERIFY(p->page().isProfileCompatibleByName(k.profile));
            // The basic view's values were the ones in force; the advanced view's are taken in force too, not
            // from the profile looked at before.
            const Records made = withoutViewStates(fileRecords(rig.context, file));
            const Records fresh = withoutViewStates(freshPage(rig));
            const QString differ = differences(fresh, made);
            QVERIFY2(differ.isEmpty(), qPrintable(k.profile + QStringLiteral(":\n") + differ));
            rig.start();
            break;
        }
        case Operation::ReadAtNextStart:
            QFAIL("a step of the chains, not a row of this table");
        }

        const QStringList failures
            = differingFiles(rig.context, expected, [](const QString& fileName) { return fileName; });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // Operations one after another on a profile of each machine and user mode, with another mode in force, a
    // module profile loaded or a profile made elsewhere: after each, every file touched so far holds what the
    // rule says, with no restart between them to read the profile afresh.
    void operationsInARow_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("chain");
        for (int s = 0; s < kChainSetups.size(); ++s)
            for (int c = 0; c < kChains.size(); ++c)
                QTest::newRow(qPrintable(
                    setupName(kChainSetups.at(s)) + QStringLiteral(": ") + chainName(kChains.at(c))))
                    << s << c;
    }

    void operationsInARow()
    {
        QFETCH(int, setup);
        QFETCH(int, chain);
        const ChainSetup& s = kChainSetups.at(setup);
        const QString name = QStringLiteral("Tuned");
        const QString moved = m_files.filePath(QStringLiteral("%1.json").arg(name));
        if (s.made == Made::Moved) {
            QFile::remove(moved);
            ProgramRig elsewhere(SimulatedHardware::withProcessorTuning(s.from), s.userMode);
            Program& o = *elsewhere.program;
            tuneWorkspace(o);
            QVERIFY(chooseManual(o));
            o.controller->handleProfileExportClicked();
            o.controller->handleExportButtonClicked(moved, QStringLiteral("made elsewhere"));
            QVERIFY(QFile::exists(moved));
        }
        ProgramRig rig(SimulatedHardware::withProcessorTuning(s.machine), s.userMode);
        if (s.modeInForce != 0)
            QVERIFY(applyMode(rig, s.modeInForce));
        // The values in force, and at stock, as a program that knows nothing of the profile shows them.
        const Records inForce = freshPage(rig);
        const Records stock = freshPage(rig, 1);
        const Records processorStock = freshPage(rig, kProcessorCard);
        const Records memoryStock = freshPage(rig, kMemoryCard);
        rig.start();
        Program* p = rig.program.get();
        if (s.made == Made::Moved) {
            p->page().setISelectedTuningPage(1);
            p->controller->handleProfileImportFileSelected(moved);
            p->controller->handleImportButtonClicked(moved, QStringLiteral("imported"));
        } else {
            tuneWorkspace(*p);
            if (s.made == Made::ModuleProfile) {
                MemoryModel& memory = *p->memory->model();
                memory.handleXPRFModeChange(memory.getXprfModeIndex(8008));
                markModified(*p);
                QVERIFY(memory.getBIsXPRFLoaded());
            }
            p->controller->handleSaveAsANewProfileFromWorkspace(name, QStringLiteral("made here"));
            p->controller->handleDiscardClicked();
            // Read as a person finds it at the next start.
            rig.start();
            p = rig.program.get();
            chooseProfile(*p, name);
        }
        QCOMPARE(p->page().getStrProfileLoaded(), name);
        QVERIFY2(p->page().isProfileCompatibleByName(name), qPrintable(p->page().getStrStatusBarMessage()));

        QMap<QString, Records> expected;
        QString current = name;
        expected.insert(profilePath(rig, name), fileRecords(rig.context, profilePath(rig, name)));
        QVERIFY(!expected.first().isEmpty());
        int step = 0;
        for (const Operation op : kChains.at(chain)) {
            ++step;
            p = rig.program.get();
            const QString file = profilePath(rig, current);
            const Records atRead = recordsOf(pageSections(*p));
            switch (op) {
            case Operation::Save:
                p->controller->handleProfileSaveReq();
                QCOMPARE(
                    p->page().getStrStatusBarMessage(), current + QStringLiteral(" saved successfully."));
                break;
            case Operation::Apply: {
                const QString applied = applyUntilNothingLeft(rig);
                QVERIFY2(applied.isEmpty(), qPrintable(applied));
                QCOMPARE(rig.program->page().getStrStatusBarMessage(), kNothingToApply);
                QCOMPARE(rig.program->page().getStrProfileLoaded(), current);
                break;
            }
            case Operation::Duplicate: {
                const QString copy = QStringLiteral("Copy%1").arg(step);
                p->controller->handleDuplicateProfileReq(current, copy, QStringLiteral("copied"));
                // Said made, then read as any profile chosen in the list is (in part, where the source was).
                const QString made
                    = QStringLiteral("Duplicate profile %1 has been created successfully from %2.")
                          .arg(copy, current);
                QVERIFY2(p->page().getStrStatusBarMessage().startsWith(made),
                    qPrintable(p->page().getStrStatusBarMessage()));
                QCOMPARE(p->page().getStrProfileLoaded(), copy);
                QVERIFY(p->page().isProfileCompatibleByName(copy));
                // Loaded as its source was: the page shows what it showed of the source.
                const QString differ
                    = differences(withoutViewStates(atRead), withoutViewStates(recordsOf(pageSections(*p))));
                QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("the copy on the page:\n") + differ));
                expected.insert(profilePath(rig, copy), expected.value(file));
                current = copy;
                break;
            }
            case Operation::Edit: {
                const QString renamed = QStringLiteral("Renamed%1").arg(step);
                p->controller->handleRenameProfileReq(current, renamed, QStringLiteral("renamed"));
                QCOMPARE(p->page().getStrProfileLoaded(), renamed);
                QVERIFY(!QFile::exists(file));
                expected.insert(profilePath(rig, renamed), expected.take(file));
                current = renamed;
                break;
            }
            case Operation::Export: {
                const QString exported = m_files.filePath(QStringLiteral("Exported%1.json").arg(step));
                QFile::remove(exported);
                p->controller->handleProfileExportClicked();
                p->controller->handleExportButtonClicked(exported, QStringLiteral("exported"));
                QCOMPARE(
                    p->page().getStrStatusBarMessage(), QStringLiteral("Profile exported successfully."));
                expected.insert(exported, expected.value(file));
                break;
            }
            case Operation::ResetProcessorToCurrent:
            case Operation::ResetMemoryToCurrent:
            case Operation::ResetProcessorToStock:
            case Operation::ResetMemoryToStock: {
                const bool processor = resetsProcessor(op);
                const bool toStock = resetsToStock(op);
                pressReset(*p, op);
                QCOMPARE(p->page().getStrStatusBarMessage(),
                    current
                        + (toStock ? QStringLiteral(" successfully reset to stock values.")
                                   : QStringLiteral(" successfully reset to current values.")));
                const Records fresh = !toStock ? inForce : processor ? processorStock : memoryStock;
                const Records after = fileRecords(rig.context, file);
                const QString differ = resetDifferences(expected.value(file), atRead, fresh, op, after);
                QVERIFY2(differ.isEmpty(),
                    qPrintable(QStringLiteral("%1 after step %2:\n").arg(current).arg(step) + differ));
                expected.insert(file, after);
                break;
            }
            case Operation::NewFromCurrent:
            case Operation::NewFromStock: {
                const QString made = QStringLiteral("Fresh%1").arg(step);
                p->controller->handleCreateProfileReq(made, QString(), op == Operation::NewFromStock ? 1 : 0);
                QCOMPARE(
                    p->page().getStrStatusBarMessage(), made + QStringLiteral(" was successfully created."));
                const Records held = fileRecords(rig.context, profilePath(rig, made));
                const QString differ
                    = differences(withoutViewStates(op == Operation::NewFromStock ? stock : inForce),
                        withoutViewStates(held));
                QVERIFY2(differ.isEmpty(), qPrintable(made + QStringLiteral(":\n") + differ));
                expected.insert(profilePath(rig, made), held);
                current = made;
                break;
            }
            case Operation::ReadAtNextStart:
                rig.start();
                chooseProfile(*rig.program, current);
                QCOMPARE(rig.program->page().getStrProfileLoaded(), current);
                QVERIFY(rig.program->page().isProfileCompatibleByName(current));
                break;
            default:
                QFAIL(qPrintable(QStringLiteral("no chain takes ") + QLatin1String(operationName(op))));
            }
            const QStringList failures = differingFiles(rig.context, expected, [&](const QString& fileName) {
                return QStringLiteral("%1 after step %2 (%3)")
                    .arg(fileName)
                    .arg(step)
                    .arg(QLatin1String(operationName(op)));
            });
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        }
    }

    // A profile made before the processor was swapped (on each machine, the one before it in the list) cannot
    // be loaded, and the bar says why with the way out. Discard Unsupported Values takes what the page can of
    // it and saves it for this processor: the notice and its button go, the profile loads, nothing is written
    // to the PC until Apply, whose question lists the profile's values; applied, nothing is left to apply,
    // and at the next start the profile loads with no notice.
    void aSwappedProcessorsProfileLoadsOnceDiscarded_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("madeOn");
        const QStringList& machines = tmtest::kShippedMachines;
        for (qsizetype m = 0; m < machines.size(); ++m) {
            const QString madeOn = machines.at((m + machines.size() - 1) % machines.size());
            QTest::newRow(qPrintable(QStringLiteral("%1, made on %2").arg(machines.at(m), madeOn)))
                << machines.at(m) << madeOn;
        }
    }

    void aSwappedProcessorsProfileLoadsOnceDiscarded()
    {
        QFETCH(QString, machine);
        QFETCH(QString, madeOn);
        const QString name = QStringLiteral("Before");
        const QString kept = m_files.filePath(QStringLiteral("swapped.json"));
        {
            ProgramRig before(madeOn.toStdString(), 1);
            typeMaxTemperature(*before.program, 80);
            before.program->controller->handleSaveAsANewProfileFromWorkspace(name, QStringLiteral("kept"));
            keep(before, name, kept);
        }
        ProgramRig rig(machine.toStdString(), 1);
        QDir().mkpath(ProfileIOHandler::profilesFolderIn(rig.context.folder));
        QVERIFY(QFile::copy(kept, profilePath(rig, name)));
        rig.start();
        Program* p = rig.program.get();
        const auto notice = [&p, &name] {
            const ProfileModel* listed = p->page().findProfile(name);
            QStringList shown;
            if (!listed)
                return QStringLiteral("not listed");
            if (!listed->getStrProfileErrorMessage().isEmpty())
                shown << listed->getStrProfileErrorMessage();
            if (listed->getBIsProfileUpgradeApplicable())
                shown << QStringLiteral("the Discard Unsupported Values button");
            for (const HardwareData* card : p->page().getHardwareListModel())
                if (card->getBHardwareSwapped())
                    shown << card->getStrName() + QStringLiteral(" swapped");
            return shown.join(QStringLiteral("; "));
        };
        chooseProfile(*p, name);
        QCOMPARE(p->page().getStrProfileLoaded(), name);
        QVERIFY(!p->page().isProfileCompatibleByName(name));
        QVERIFY2(notice().startsWith(
                     QStringLiteral("Due to the processor swap, this profile turned incompatible and "
                                    "cannot be loaded.")),
            qPrintable(notice()));
        QVERIFY(notice().contains(QStringLiteral("the Discard Unsupported Values button")));

        rig.hw.record().clear();
        p->controller->handleDiscardUnsupportedValues();
        QCOMPARE(
            p->page().getStrStatusBarMessage(), QStringLiteral("Discarded unsupported values for: ") + name);
        QVERIFY(p->page().isProfileCompatibleByName(name));
        QVERIFY2(
            notice().isEmpty(), qPrintable(QStringLiteral("after the discard the bar shows: ") + notice()));
        QVERIFY(!p->page().getBComponentModified());
        for (const HardwareData* card : p->page().getHardwareListModel())
            QVERIFY2(!card->getBHardwareModified(), qPrintable(card->getStrName()));
        for (const HwplatCall& call : rig.hw.record().calls())
            QVERIFY2(call.name.rfind("Set", 0) != 0, qPrintable(QString::fromStdString(call.name)));
        // The file now names this PC's processor, as the list finds at a start.
        ProfileModel judged;
        p->profiles().judgeProfile(name, judged);
        QVERIFY(judged.getBIsProfileCompatible() && !judged.getBIsProfileProcessorError());

        const tmtest::Asked asked = tmtest::pressApplyButton(*p);
        QVERIFY2(asked.question, qPrintable(asked.stopped + p->page().getStrStatusBarMessage()));
        QVERIFY(p->applyTree().getApplyDataModel().size() > 0);
        QCOMPARE(tmtest::answerApply(rig), QString());
        QCOMPARE(applyUntilNothingLeft(rig), QString());
        QCOMPARE(rig.program->page().getStrStatusBarMessage(), kNothingToApply);
        p = rig.program.get();
        QVERIFY2(
            notice().isEmpty(), qPrintable(QStringLiteral("after the apply the bar shows: ") + notice()));

        rig.start();
        p = rig.program.get();
        chooseProfile(*p, name);
        QCOMPARE(p->controller->handleProfileReadReq(name), 0);
        QVERIFY2(
            notice().isEmpty(), qPrintable(QStringLiteral("at the next start the bar shows: ") + notice()));
        QCOMPARE(applyUntilNothingLeft(rig), QString());
        QCOMPARE(rig.program->page().getStrStatusBarMessage(), kNothingToApply);
    }
};

QTEST_MAIN(TestProfileKeeping)
#include "test_profile_keeping.moc"
