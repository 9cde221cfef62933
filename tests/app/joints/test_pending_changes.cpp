// What the tuning page holds between operations, on the shipped machines, each row a sequence of operations
// with the page, the cards' marks, Apply's question and the simulated PC compared after each:
// - a card the board does not let be tuned (the older board's processor) does not open on the tuning page
//   and writes nothing that tunes it on any path: the Workspace, a profile made where the board takes it and
//   imported here, the re-apply after the restart that profile's apply asks, and the resume after a sleep;
//   a board that refuses an overclock the program let through is reported as a failure, never a success;
// - after Core Sync's apply (or the basic view's Target Frequency), every core's own box shows the speed in
//   force: switching Core Sync off (or to the advanced view) leaves nothing to apply, and a later edit of
//   one core brings no other core's old speed along;
// - a card's mark follows what the person changed and Apply would write: an apply that leaves a card
//   unticked keeps that card's mark while its change waits, and the graphics' Max Voltage, which the
//   question lists on every apply in Manual, keeps its place there but marks nothing by itself.
#include "Person.h"

#include "ApuGfxModel.h"
#include "CCXCoresModel.h"
#include "MemoryIds.h"
#include "QmlCompData.h"
#include "QmlGroupData.h"
#include "QmlHardwareData.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using tmtest::cardOf;
using tmtest::chooseUserMode;
using tmtest::marks;
using tmtest::Program;
using tmtest::ProgramRig;
using tmtest::reportEdit;
using tmtest::SimulatedHardware;

namespace {

constexpr int kProcessorCard = 2;
constexpr int kMemoryCard = 4;

// Speeds every shipped machine's boxes take, none of them a machine's stock speed.
constexpr int kSpeedA = 4650;
constexpr int kSpeedB = 4425;
constexpr int kSpeedC = 4225;
constexpr int kSpeedD = 4050;

QString rowName(const QString& machine, const char* what)
{
    return QString(machine).remove(QStringLiteral(".json")) + QLatin1Char(' ') + QLatin1String(what);
}

// A shipped machine with fields of its profile replaced (a JSON merge patch), as its profile text.
std::string machineWith(const QString& machine, const char* patch)
{
    return SimulatedHardware::profileWith(machine.toStdString(), nlohmann::json::parse(patch));
}

// ---- Apply's question

// The question Apply's button raised, a row each: "<card type>: <name> <in force> -> <chosen>", in the
// order it lists them. Not asked: nothing to apply (or `stopped` says what stopped it).
struct Question {
    bool asked = false;
    QString stopped;
    QStringList rows;

    bool lists(int cardType) const
    {
        return rows.filter(QRegularExpression(QStringLiteral("^%1: ").arg(cardType))).size() > 0;
    }
};

QStringList treeRows(Program& p)
{
    QStringList rows;
    for (const QmlHardwareData* card : p.applyTree().getApplyDataModel())
        for (const QmlGroupData* group : card->getListQmlGroupData())
            for (const QmlCompData* row : group->getListQmlCompData())
                rows << QStringLiteral("%1: %2 %3 -> %4")
                            .arg(card->getIHardwareType())
                            .arg(row->getStrQmlCompName(), row->getValQmlCompDataCurrent().toString(),
                                row->getValQmlCompDataSelected().toString());
    return rows;
}

Question ask(Program& p)
{
    const tmtest::Asked asked = tmtest::pressApplyButton(p);
    return { asked.question, asked.stopped, asked.question ? treeRows(p) : QStringList() };
}

// The question answered with its primary button, the cards of the types named left unticked; the restart
// it asks for happens. Empty when the apply went through.
QString answer(ProgramRig& rig, const QList<int>& untickedCards = {})
{
    for (QmlHardwareData* card : rig.program->applyTree().getApplyDataModel())
        if (untickedCards.contains(card->getIHardwareType()))
            card->setBQmlHardwareDataSelected(false);
    return tmtest::answerApply(rig);
}

// ---- the simulated PC

// Every manual overclock write the program made since the PC was made, with its status.
QStringList overclockWrites(ProgramRig& rig)
{
    QStringList out;
    for (const char* name : { "EnableOverclocking", "SetOverclockFreqAllCores", "SetOverclockFreqPerCore",
             "SetOverclockCPUVoltage", "SetCurrentVoltage" })
        for (const HwplatCall& call : rig.hw.calls(name))
            out << QStringLiteral("%1(%2)=%3")
                       .arg(QLatin1String(name), QString::fromStdString(call.arguments))
                       .arg(call.status);
    return out;
}

// The clock Manual mode holds each running core to, by slot (0: none).
std::map<int, double> clocks(ProgramRig& rig)
{
    return rig.hw.record().coreClocks();
}

std::map<int, double> everyCoreAt(ProgramRig& rig, double mhz)
{
    std::map<int, double> out = clocks(rig);
    for (auto& [slot, clock] : out)
        clock = mhz;
    return out;
}

double registerValue(ProgramRig& rig, const std::string& key)
{
    const std::map<std::string, double> registers = rig.hw.record().registers();
    const auto found = registers.find(key);
    return found == registers.end() ? 0.0 : found->second;
}

// The value a profile of the program's Profiles folder holds for a component; invalid where it holds none.
QVariant profileValue(ProgramRig& rig, const QString& name, int id)
{
    ProfileIOHandler reader(rig.context);
    QString description;
    QList<HandlerConfiguration> sections;
    QList<HardwareData*> cards;
    const QString path = ProfileIOHandler::profilesFolderIn(rig.context.folder) + QLatin1Char('/') + name
        + QStringLiteral(".json");
    const int read = reader.readProfileFile(path, description, sections, cards);
    qDeleteAll(cards);
    for (const HandlerConfiguration& section : std::as_const(sections))
        for (const TuningRecordGroup& group : section.listGroups)
            for (const TuningRecord& record : group.listRecords)
                if (read == 0 && record.iConfigID == id)
                    return record.value;
    return {};
}

// ---- the processor card's pages

CoreModel& coresOf(Program& p)
{
    return *p.cores->model();
}

QList<CCXCoresModel*> runningCores(Program& p)
{
    QList<CCXCoresModel*> out;
    for (CCXCoresModel* core : coresOf(p).listAllCoresModel())
        if (core->bPhyAvailable() && core->bMetricsCoreEnabled())
            out << core;
    return out;
}

// The speed each running core's own box holds, by slot.
std::map<int, double> boxes(Program& p)
{
    std::map<int, double> out;
    for (const CCXCoresModel* core : runningCores(p))
        out[core->iPhyCoreNumber()] = core->iTuningSpeed();
    return out;
}

// The Target Frequency typed: in the basic view, or with Core Sync in the advanced one.
void typeTargetFrequency(Program& p, int mhz)
{
    coresOf(p).setIAllCoreSpeedTuning(mhz);
    reportEdit(p, kProcessorCard);
}

void switchCoreSync(Program& p, bool on)
{
    coresOf(p).setBMirrorAllCoresSpeed(on);
    reportEdit(p, kProcessorCard);
}

void typeCoreSpeed(Program& p, CCXCoresModel* core, int mhz)
{
    core->setITuningSpeed(mhz);
    reportEdit(p, kProcessorCard);
}

// The Control Mode switch set to Manual, as the person clicks it; false where it offers no Manual.
bool clickManual(Program& p)
{
    const bool chosen = tmtest::chooseManual(p);
    reportEdit(p, kProcessorCard);
    return chosen;
}

// ---- the operations, each checked as it ends

// Apply pressed, its question asked with rows of the processor card or not as `processorListed` says, and
// answered (cards of the types named left unticked). False, after the failure, when any of it went wrong.
bool applyAsked(ProgramRig& rig, bool processorListed, const QList<int>& untickedCards = {})
{
    const Question q = ask(*rig.program);
    if (!q.asked) {
        QTest::qFail(qPrintable(QStringLiteral("Apply asked nothing: ") + q.stopped), __FILE__, __LINE__);
        return false;
    }
    if (q.lists(kProcessorCard) != processorListed) {
        QTest::qFail(
            qPrintable(QStringLiteral("the question %1 the processor: %2")
                           .arg(processorListed ? QStringLiteral("does not list") : QStringLiteral("lists"),
                               q.rows.join(QStringLiteral("; ")))),
            __FILE__, __LINE__);
        return false;
    }
    const QString answered = answer(rig, untickedCards);
    if (!answered.isEmpty()) {
        QTest::qFail(qPrintable(answered), __FILE__, __LINE__);
        return false;
    }
    return true;
}

// Apply pressed with nothing to apply: it asks nothing and says so.
bool nothingToApply(Program& p)
{
    const Question q = ask(p);
    if (q.asked || !q.stopped.isEmpty()
        || p.page().getStrStatusBarMessage() != QStringLiteral("No changes are there to apply")) {
        QTest::qFail(qPrintable(QStringLiteral("Apply found something to apply: %1%2 (%3)")
                                    .arg(q.rows.join(QStringLiteral("; ")), q.stopped,
                                        p.page().getStrStatusBarMessage())),
            __FILE__, __LINE__);
        return false;
    }
    return true;
}

#define STEP(check)                                                                                          \
    if (!(check))                                                                                            \
    return

// ---- the paths of a card the board does not let be tuned

enum class Untuned { OnTheTuningPage, ImportedProfile, ImportedProfileWithRestart, ImportedProfileThenSleep };

// A profile made on the same part on a board whose chipset takes a processor overclock, in the basic view:
// Manual with every core at kSpeedA, exported to `file`.
bool exportOverclock(const QString& machine, const QString& file)
{
    ProgramRig twin(SimulatedHardware::withProcessorTuning(machine.toStdString()), 0);
    Program& p = *twin.program;
    if (!tmtest::chooseManual(p))
        return false;
    coresOf(p).setIAllCoreSpeedTuning(kSpeedA);
    p.controller->handleProfileExportClicked();
    p.controller->handleExportButtonClicked(file, QString());
    return QFile::exists(file);
}

} // namespace

class TestPendingChanges : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;

private slots:
    void aCardTheBoardDoesNotLetBeTunedWritesNothing_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("path");
        const QList<QPair<Untuned, const char*>> paths { { Untuned::OnTheTuningPage, "on the tuning page" },
            { Untuned::ImportedProfile, "imported profile" },
            { Untuned::ImportedProfileWithRestart, "imported profile with a restart" },
            { Untuned::ImportedProfileThenSleep, "imported profile then a sleep" } };
        for (const QString& machine : tmtest::kShippedMachines)
            for (const auto& [path, name] : paths)
                QTest::newRow(qPrintable(rowName(machine, name))) << machine << int(path);
    }

    // Where the board lets the processor be tuned (every shipped machine but the older one), the same
    // operations put its overclock in force: the rows of those machines show what the older one refuses.
    void aCardTheBoardDoesNotLetBeTunedWritesNothing()
    {
        QFETCH(QString, machine);
        QFETCH(int, path);
        const bool takesIt = machine != QStringLiteral("ddr4-older.json");
        ProgramRig rig(machine.toStdString(), 0);
        // The program of the PC as it runs now (a restart starts it again).
        const auto p = [&rig] { return rig.program.get(); };
        HardwareData* cpu = cardOf(*p(), kProcessorCard);
        QVERIFY(cpu);
        QCOMPARE(cpu->getBHardwareOverclockable(), takesIt);
        if (!takesIt)
            QCOMPARE(cpu->getStrHardwareNotCompatible(),
                QStringLiteral("Motherboard chipset does not support CPU overclocking."));
        const auto heldToTheOverclock = [&](const char* step) {
            const std::map<int, double> expected = everyCoreAt(rig, takesIt ? kSpeedA : 0);
            QVERIFY2(clocks(rig) == expected, step);
            if (!takesIt) {
                QVERIFY2(overclockWrites(rig).isEmpty(),
                    qPrintable(QLatin1String(step) + QStringLiteral(": ")
                        + overclockWrites(rig).join(QStringLiteral(", "))));
                QCOMPARE(registerValue(rig, "oc.manual"), 0.0);
            }
            QCOMPARE(marks(*p()), QString());
        };

        switch (Untuned(path)) {
        case Untuned::OnTheTuningPage: {
            // Chosen on the Dashboard, the card is shown there; the tuning page does not open it.
            p()->page().handleTabSwitch(1);
            p()->page().setISelectedHardware(cpu->getIIndex());
            QCOMPARE(p()->page().getISelectedHardware(), cpu->getIIndex());
            p()->page().handleTabSwitch(CommonModel::kTuningPage);
            QCOMPARE(p()->page().getISelectedPage(), CommonModel::kTuningPage);
            QCOMPARE(p()->page().getISelectedHardware() == cpu->getIIndex(), takesIt);
            // Clicked on the tuning page, nor from the Profile view.
            p()->page().setISelectedHardware(cpu->getIIndex());
            QCOMPARE(p()->page().getISelectedHardware() == cpu->getIIndex(), takesIt);
            p()->page().setISelectedTuningPage(1);
            p()->page().setISelectedHardware(cpu->getIIndex());
            QCOMPARE(p()->page().getISelectedHardware() == cpu->getIIndex(), takesIt);
            p()->page().setISelectedTuningPage(0);
            if (!takesIt) {
                // Nothing of it is on view to edit, so nothing of it waits.
                STEP(nothingToApply(*p()));
                QCOMPARE(clocks(rig), everyCoreAt(rig, 0));
                QVERIFY(overclockWrites(rig).isEmpty());
                break;
            }
            QVERIFY(clickManual(*p()));
            typeTargetFrequency(*p(), kSpeedA);
            QCOMPARE(marks(*p()), QStringLiteral("2 Tuning"));
            STEP(applyAsked(rig, true));
            heldToTheOverclock("the Workspace's overclock applied");
            STEP(nothingToApply(*p()));
            break;
        }
        case Untuned::ImportedProfile:
        case Untuned::ImportedProfileWithRestart:
        case Untuned::ImportedProfileThenSleep: {
            const QString name
                = QString(QTest::currentDataTag()).remove(QRegularExpression(QStringLiteral("[^a-z]")));
            const QString file = m_files.filePath(name + QStringLiteral(".json"));
            QVERIFY(exportOverclock(machine, file));
            p()->page().setISelectedTuningPage(1);
            p()->controller->handleProfileImportFileSelected(file);
            // The import tree takes the processor's values where the board lets them be tuned, and strikes
            // them through with the card's note where it does not.
            bool targetFrequencyShown = false;
            for (const ImportHardwareEntry& section : p()->controller->importExportSections())
                for (const TuningRecordGroup& group : section.listGroups)
                    for (const TuningRecord& record : group.listRecords) {
                        if (group.strTitle != cpu->getStrName() || record.bViewState)
                            continue;
                        QCOMPARE(record.bSupported && section.isSupported(), takesIt);
                        if (!takesIt)
                            QCOMPARE(record.strImportNote, cpu->getStrHardwareNotCompatible());
                        targetFrequencyShown = targetFrequencyShown || record.iConfigID == 5003;
                    }
            QVERIFY(targetFrequencyShown);
            p()->controller->handleImportButtonClicked(file, QString());
            QVERIFY2(
                p()->page().getStrStatusBarMessage().contains(
                    takesIt ? QStringLiteral(" imported successfully") : QStringLiteral(" were not loaded")),
                qPrintable(p()->page().getStrStatusBarMessage()));
            const bool restart = Untuned(path) == Untuned::ImportedProfileWithRestart;
            // A memory clock moved with it asks for a restart, whose re-apply takes the profile's values
            // again.
            if (restart)
                QVERIFY(tmtest::stepMemorySetting(*p(), memid::kMemoryClock));
            if (takesIt || restart) {
                STEP(applyAsked(rig, takesIt));
            } else {
                STEP(nothingToApply(*p()));
            }
            heldToTheOverclock(restart ? "after the restart's re-apply" : "the imported profile applied");
            if (Untuned(path) == Untuned::ImportedProfileThenSleep) {
                // The PC sleeps and wakes: the processor loses what it was given on the fly, and the program
                // re-applies its resume file.
                tmtest::sleepAndResume(rig);
                heldToTheOverclock("after the sleep's resume");
            }
            // The profile keeps what it was made with, whether this board takes it or not; nothing of it
            // waits.
            QCOMPARE(profileValue(rig, name, 3002).toInt(), OcModel::kManual);
            QCOMPARE(profileValue(rig, name, 5003).toInt(), kSpeedA);
            STEP(nothingToApply(*p()));
            break;
        }
        }
    }

    void aWriteTheBoardRefusesIsReportedAsAFailure_data()
    {
        QTest::addColumn<QString>("machine");
        for (const QString& machine : tmtest::kShippedMachines)
            if (machine != QStringLiteral("ddr4-older.json"))
                QTest::newRow(qPrintable(rowName(machine, "board that takes no overclock"))) << machine;
    }

    // The board refuses the overclock the program knew no reason to withhold: the apply says it failed,
    // nothing is in force, and the change still waits.
    void aWriteTheBoardRefusesIsReportedAsAFailure()
    {
        QFETCH(QString, machine);
        ProgramRig rig(machineWith(machine, R"({"board": {"cpuOverclocking": false}})"), 0);
        Program& p = *rig.program;
        QVERIFY(cardOf(p, kProcessorCard)->getBHardwareOverclockable());
        QVERIFY(clickManual(p));
        typeTargetFrequency(p, kSpeedA);
        const Question asked = ask(p);
        QVERIFY(asked.asked);
        QVERIFY(asked.rows.contains(QStringLiteral("2: Target Frequency NA -> %1").arg(kSpeedA)));
        QCOMPARE(answer(rig), QStringLiteral("the apply failed: Failed to apply Tuning: Workspace"));
        QVERIFY(p.page().getBShowMoreDetails());
        const QStringList failed = treeRows(p);
        QVERIFY2(failed.contains(QStringLiteral("2: Target Frequency NA -> %1").arg(kSpeedA)),
            qPrintable(failed.join(QStringLiteral("; "))));
        QCOMPARE(clocks(rig), everyCoreAt(rig, 0));
        QCOMPARE(registerValue(rig, "oc.manual"), 0.0);
        QCOMPARE(marks(p), QStringLiteral("2 Tuning"));
        // Asked again, the question lists it again.
        p.tick();
        const Question again = ask(p);
        QVERIFY(again.asked);
        QVERIFY(again.rows.contains(QStringLiteral("2: Target Frequency NA -> %1").arg(kSpeedA)));
    }

    void afterCoreSyncTheBoxesShowTheSpeedsInForce_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("coreSync");
        // 0: the basic view's Target Frequency, then the advanced view; 1: Core Sync with the speed its box
        // already shows; 2: Core Sync with a speed of its own.
        for (const QString& machine : tmtest::kShippedMachines) {
            if (machine == QStringLiteral("ddr4-older.json"))
                continue; // its board takes no processor tuning
            const bool oneCcd = machine == QStringLiteral("one-ccd.json");
            QTest::newRow(qPrintable(rowName(machine, "basic view then advanced"))) << machine << 0;
            if (oneCcd)
                continue;
            QTest::newRow(qPrintable(rowName(machine, "Core Sync at the speed its box shows")))
                << machine << 1;
            QTest::newRow(qPrintable(rowName(machine, "Core Sync at a speed of its own"))) << machine << 2;
        }
    }

    void afterCoreSyncTheBoxesShowTheSpeedsInForce()
    {
        QFETCH(QString, machine);
        QFETCH(int, coreSync);
        ProgramRig rig(machine.toStdString(), coreSync == 0 ? 0 : 1);
        Program& p = *rig.program;
        QVERIFY(clickManual(p));
        CoreModel& cores = coresOf(p);
        const QList<CCXCoresModel*> running = runningCores(p);
        int speed = kSpeedC;
        if (coreSync == 0) {
            typeTargetFrequency(p, speed);
            STEP(applyAsked(rig, true));
            QCOMPARE(clocks(rig), everyCoreAt(rig, speed));
            chooseUserMode(rig, 1);
            if (cores.bCoresSyncVisible() && cores.bMirrorAllCoresSpeed())
                switchCoreSync(p, false);
        } else {
            // Each core its own speed first: the first and the last differ from the others.
            if (cores.bMirrorAllCoresSpeed())
                switchCoreSync(p, false);
            typeCoreSpeed(p, running.first(), kSpeedA);
            typeCoreSpeed(p, running.last(), kSpeedB);
            STEP(applyAsked(rig, true));
            QCOMPARE(clocks(rig).at(running.first()->iPhyCoreNumber()), double(kSpeedA));
            QCOMPARE(clocks(rig).at(running.last()->iPhyCoreNumber()), double(kSpeedB));
            switchCoreSync(p, true);
            if (coreSync == 1)
                speed = cores.iAllCoreSpeedTuning();
            typeTargetFrequency(p, speed);
            STEP(applyAsked(rig, true));
            QCOMPARE(clocks(rig), everyCoreAt(rig, speed));
            QCOMPARE(marks(p), QString());
            switchCoreSync(p, false);
        }
        // Each core's own box shows the speed it runs at, which nobody changed since.
        QCOMPARE(boxes(p), clocks(rig));
        QCOMPARE(marks(p), QString());
        STEP(nothingToApply(p));
        // One core's speed changed lists that core alone.
        typeCoreSpeed(p, running.first(), kSpeedD);
        QCOMPARE(marks(p), QStringLiteral("2 Tuning"));
        const Question q = ask(p);
        QCOMPARE(q.rows,
            QStringList { QStringLiteral("2: Core %1 %2 -> %3")
                              .arg(running.first()->iDispCoreNumber())
                              .arg(speed)
                              .arg(kSpeedD) });
        QCOMPARE(answer(rig), QString());
        std::map<int, double> expected = everyCoreAt(rig, speed);
        expected[running.first()->iPhyCoreNumber()] = kSpeedD;
        QCOMPARE(clocks(rig), expected);
        QCOMPARE(marks(p), QString());
    }

    void aMarkStaysWhileTheCardsChangeWaits_data()
    {
        QTest::addColumn<QString>("machine");
        for (const QString& machine : tmtest::kShippedMachines)
            if (machine != QStringLiteral("ddr4-older.json")) // its processor card cannot be edited
                QTest::newRow(qPrintable(rowName(machine, "memory left unticked"))) << machine;
    }

    // A memory timing and the processor's Manual mode edited; the apply with the memory's entry unticked
    // takes the processor's, and the memory card keeps its mark until its timing is applied too.
    void aMarkStaysWhileTheCardsChangeWaits()
    {
        QFETCH(QString, machine);
        ProgramRig rig(machine.toStdString(), 1);
        // The program of the PC as it runs now (a restart starts it again).
        const auto p = [&rig] { return rig.program.get(); };
        QVERIFY(tmtest::stepMemorySetting(*p(), memid::kTcl));
        reportEdit(*p(), kMemoryCard);
        const int tcl = tmtest::memorySetting(*p(), memid::kTcl)->getVarTuningVal().toInt();
        const double tclBefore = registerValue(rig, "mem.tcl");
        QVERIFY(tcl != tclBefore);
        QVERIFY(clickManual(*p()));
        QCOMPARE(marks(*p()), QStringLiteral("2 4 Tuning"));

        STEP(applyAsked(rig, true, { kMemoryCard }));
        QCOMPARE(registerValue(rig, "oc.manual"), 1.0);
        QCOMPARE(registerValue(rig, "mem.tcl"), tclBefore);
        QCOMPARE(registerValue(rig, "stored mem.tcl"), 0.0);
        QCOMPARE(marks(*p()), QStringLiteral("4 Tuning"));
        QVERIFY(p()->page().getBComponentModified());

        // Nothing touched: the question lists the memory's timing and nothing of the processor, and its apply
        // (with the restart it asks) puts the timing in force.
        const Question q = ask(*p());
        QVERIFY2(q.rows.contains(QStringLiteral("4: Tcl %1 -> %2").arg(tclBefore).arg(tcl))
                && !q.lists(kProcessorCard),
            qPrintable(q.rows.join(QStringLiteral("; "))));
        QCOMPARE(answer(rig), QString());
        QCOMPARE(registerValue(rig, "mem.tcl"), double(tcl));
        QCOMPARE(marks(*p()), QString());
        STEP(nothingToApply(*p()));
    }

    void theGraphicsVoltageListedOnEveryApplyMarksNothing_data()
    {
        QTest::addColumn<QString>("machine");
        // The machines with integrated graphics.
        for (const char* machine : { "default.json", "one-ccd.json" })
            QTest::newRow(machine) << QString::fromLatin1(machine);
    }

    void theGraphicsVoltageListedOnEveryApplyMarksNothing()
    {
        QFETCH(QString, machine);
        ProgramRig rig(machine.toStdString(), 1);
        Program& p = *rig.program;
        ApuGfxModel& graphics = *p.graphics->model();
        graphics.setBApuGfxModeTuning(true);
        reportEdit(p, kProcessorCard);
        const double volts = graphics.getDTuningApuGfxVoltage();
        const QString voltageRow = QStringLiteral("2: Max Voltage NA -> %1").arg(volts);
        Question q = ask(p);
        QVERIFY(q.rows.contains(voltageRow));
        QCOMPARE(answer(rig), QString());
        p.tick();
        QCOMPARE(registerValue(rig, "gfx.oc"), 1.0);
        QCOMPARE(marks(p), QString());

        // Edits taken back, in the graphics and on the Control Mode switch: nothing is marked.
        const int clock = graphics.getITuningApuGfxClock();
        graphics.setITuningApuGfxClock(clock + std::max(graphics.getIStepSizeApuGfxClock(), 1));
        reportEdit(p, kProcessorCard);
        QCOMPARE(marks(p), QStringLiteral("2 Tuning"));
        graphics.setITuningApuGfxClock(clock);
        reportEdit(p, kProcessorCard);
        QCOMPARE(marks(p), QString());
        QVERIFY(!p.page().getBComponentModified());
        const int mode = p.modes->model()->getITuningOcModeVal();
        QVERIFY(clickManual(p));
        QCOMPARE(marks(p), QStringLiteral("2 Tuning"));
        QVERIFY(tmtest::chooseMode(p, mode));
        reportEdit(p, kProcessorCard);
        QCOMPARE(marks(p), QString());

        // The question keeps the voltage's row: Manual writes it with the clock.
        q = ask(p);
        QCOMPARE(q.rows, QStringList { voltageRow });
        QCOMPARE(answer(rig), QString());
        p.tick();
        QCOMPARE(registerValue(rig, "gfx.oc"), 1.0);
        QCOMPARE(marks(p), QString());

        // The voltage itself changed marks the card, and typed back no longer does.
        const double step = graphics.getDStepSizeApuGfxVoltage();
        graphics.setDTuningApuGfxVoltage(volts + step);
        reportEdit(p, kProcessorCard);
        QCOMPARE(marks(p), QStringLiteral("2 Tuning"));
        graphics.setDTuningApuGfxVoltage(volts);
        reportEdit(p, kProcessorCard);
        QCOMPARE(marks(p), QString());

        // Another voltage applied is the one the row restates from then on.
        graphics.setDTuningApuGfxVoltage(volts + step);
        reportEdit(p, kProcessorCard);
        q = ask(p);
        QCOMPARE(q.rows, QStringList { QStringLiteral("2: Max Voltage NA -> %1").arg(volts + step) });
        QCOMPARE(answer(rig), QString());
        p.tick();
        QCOMPARE(marks(p), QString());
        graphics.setITuningApuGfxClock(clock + std::max(graphics.getIStepSizeApuGfxClock(), 1));
        reportEdit(p, kProcessorCard);
        graphics.setITuningApuGfxClock(clock);
        reportEdit(p, kProcessorCard);
        QCOMPARE(marks(p), QString());
    }
};

QTEST_MAIN(TestPendingChanges)
#include "test_pending_changes.moc"
