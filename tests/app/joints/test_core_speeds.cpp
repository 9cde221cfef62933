// The speed each core runs at, held to what the apply's question showed, on each shipped machine and along
// every path that sets it: Apply in the basic view and in the advanced one with Core Sync on and off, Core
// Sync switched between two applies, the re-apply after a restart, cores switched off and on with their
// speeds in either view, a saved profile chosen from the list (a basic-view one also taken in the advanced
// view with "Discard Unsupported Values"), and an import whose per-core list does not fit. Each path ends
// with a further apply. What a core runs at is read from the simulated processor's own state, never from
// the page; every speed written to a core lies in the range the processor describes for it.
#include "Person.h"

#include "CCDModel.h"
#include "CCXCoresModel.h"
#include "CCXModel.h"
#include "QmlCompData.h"
#include "QmlGroupData.h"
#include "QmlHardwareData.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <optional>
#include <set>

using tmtest::chooseUserMode;
using tmtest::Program;
using tmtest::ProgramRig;
using tmtest::SimulatedHardware;

namespace {

constexpr int kCoresGroup = 5001;
constexpr int kAllCoresSpeed = 5003;
constexpr int kCoreSpeed = 5007;
constexpr int kCoreStates = 5008;

// Speeds every shipped machine's boxes take, none of them a machine's stock speed.
constexpr int kSpeeds[] = { 4825, 4775, 4650, 4550, 4425, 4325, 4225, 4175, 4050, 3925 };

// Each running core by its slot, with the clock Manual mode holds it to (0: none, it runs at its own boost).
using Clocks = std::map<int, double>;

Clocks clocksOf(ProgramRig& rig)
{
    return rig.hw.record().coreClocks();
}

QString shown(const Clocks& clocks)
{
    QStringList parts;
    for (const auto& [slot, mhz] : clocks)
        parts << QStringLiteral("%1:%2").arg(slot).arg(mhz);
    return parts.join(QLatin1Char(' '));
}

// ---- the page, as a person sets it

CoreModel& coresOf(Program& p)
{
    return *p.cores->model();
}

QList<CCXCoresModel*> presentCores(Program& p)
{
    QList<CCXCoresModel*> out;
    for (CCXCoresModel* core : coresOf(p).listAllCoresModel())
        if (core->bPhyAvailable())
            out << core;
    return out;
}

int ccdCount(Program& p)
{
    return static_cast<int>(coresOf(p).listCCDModel().size());
}

// The Core Sync switch, where the page shows it (Manual on a part of more than one CCD, advanced view).
void setCoreSync(Program& p, bool on)
{
    CoreModel& cores = coresOf(p);
    if (!cores.bTuningAdvanceViewVisible() || !cores.bCoresSyncVisible() || cores.bMirrorAllCoresSpeed() == on)
        return;
    cores.setBMirrorAllCoresSpeed(on);
    tmtest::markModified(p);
}

// The Target Frequency box: shown in the basic view and with Core Sync, and open in Manual only. False when a
// person could not type there.
bool typeTargetFrequency(Program& p, int mhz)
{
    CoreModel& cores = coresOf(p);
    if (!cores.bCoresSpeedEditable() || (cores.bTuningAdvanceViewVisible() && !cores.bMirrorAllCoresSpeed()))
        return false;
    cores.setIAllCoreSpeedTuning(mhz);
    tmtest::markModified(p);
    return true;
}

// Each core's own box, in the order the page shows them, where the page shows it (the advanced view without
// Core Sync) and the core is on. The last entry may be -1 for the last core.
bool typeCoreSpeeds(Program& p, const QList<int>& mhz, int lastCore = 0)
{
    CoreModel& cores = coresOf(p);
    if (!cores.bCoresSpeedEditable() || !cores.bTuningAdvanceViewVisible() || cores.bMirrorAllCoresSpeed())
        return false;
    const QList<CCXCoresModel*> present = presentCores(p);
    QList<QPair<CCXCoresModel*, int>> typed;
    for (int k = 0; k < mhz.size() && k < present.size(); ++k)
        typed.append({ present.at(k), mhz.at(k) });
    if (lastCore > 0)
        typed.append({ present.last(), lastCore });
    for (const auto& [core, speed] : typed) {
        if (!core->bTuningCoreEnabled())
            return false;
        core->setITuningSpeed(speed);
    }
    tmtest::markModified(p);
    return true;
}

// One speed for the cores: the Target Frequency where the page shows it, else each core's box.
bool typeOneSpeed(Program& p, int mhz)
{
    return typeTargetFrequency(p, mhz) || typeCoreSpeeds(p, QList<int>(presentCores(p).size(), mhz));
}

// The last core of every CCX switched off, or every core switched on: what the symmetry rules allow.
void switchLastCores(Program& p, bool on)
{
    for (CCDModel* ccd : coresOf(p).listCCDModel())
        for (CCXModel* ccx : ccd->listCCXModel()) {
            CCXCoresModel* last = nullptr;
            for (CCXCoresModel* core : ccx->listCCXCoreModel())
                if (core->bPhyAvailable())
                    last = core;
            if (last)
                last->setBTuningCoreEnabled(on);
        }
    tmtest::markModified(p);
}

void saveAs(Program& p, const QString& name)
{
    p.controller->handleSaveAsANewProfileFromWorkspace(name, QString());
}

// The Profile tab, with the profile chosen in its list.
int chooseProfile(Program& p, const QString& name)
{
    p.page().setISelectedTuningPage(1);
    return p.controller->handleProfileReadReq(name);
}

void openWorkspace(Program& p)
{
    p.page().setISelectedTuningPage(0);
}

// ---- the question Apply asks

// What the question shows of the cores: the speed for all of them, each core's own, the cores it switches
// on or off, each by the slot of the core the row names.
struct Question {
    std::optional<int> allCores;
    std::map<int, int> speeds;
    std::set<int> on, off;
    // For a core the question switches on and names no speed for: the speed the page gives it.
    std::map<int, int> pageSpeeds;
    QStringList rows;
};

Question readQuestion(Program& p)
{
    CoreModel& cores = coresOf(p);
    QMap<QString, QList<CCXCoresModel*>> byName;
    for (CCXCoresModel* core : presentCores(p))
        byName[QStringLiteral("Core %1").arg(core->iDispCoreNumber())] << core;
    const QList<CCDModel*> ccds = cores.listCCDModel();
    for (int position = 0; position < ccds.size(); ++position)
        for (CCXModel* ccx : ccds.at(position)->listCCXModel())
            for (CCXCoresModel* core : ccx->listCCXCoreModel())
                if (core->bPhyAvailable())
                    byName[QStringLiteral("CCD %1").arg(position)] << core;
    QString onText;
    p.sdk().getMemoryMappingValueFromIndex(kCoreStates, 1, onText);

    Question q;
    for (QmlHardwareData* card : p.applyTree().getApplyDataModel())
        for (QmlGroupData* group : card->getListQmlGroupData()) {
            if (group->getIGroupConfigID() != kCoresGroup)
                continue;
            for (QmlCompData* row : group->getListQmlCompData()) {
                const QString name = row->getStrQmlCompName();
                const QVariant selected = row->getValQmlCompDataSelected();
                q.rows << QStringLiteral("%1 %2 -> %3")
                              .arg(name, row->getValQmlCompDataCurrent().toString(), selected.toString());
                if (name == cores.strAllCoresSpeedTuningName()) {
                    q.allCores = selected.toInt();
                    continue;
                }
                for (CCXCoresModel* core : byName.value(name)) {
                    if (selected.typeId() == QMetaType::Int)
                        q.speeds[core->iPhyCoreNumber()] = selected.toInt();
                    else
                        (selected.toString() == onText ? q.on : q.off).insert(core->iPhyCoreNumber());
                }
            }
        }
    const bool oneSpeed = !cores.bTuningAdvanceViewVisible() || cores.bMirrorAllCoresSpeed();
    for (CCXCoresModel* core : presentCores(p))
        q.pageSpeeds[core->iPhyCoreNumber()] = oneSpeed ? cores.iAllCoreSpeedTuning() : core->iTuningSpeed();
    return q;
}

// The first core speed written since the PC was made that lies outside the range the processor describes
// for a core's speed; empty when there is none.
QString speedWrittenOutsideTheRange(ProgramRig& rig)
{
    ComponentDetails described {};
    int scale = 1;
    if (rig.program->sdk().getComponentDetails(kCoreSpeed, described, scale) != 0)
        return QStringLiteral("the processor describes no core speed");
    for (const char* name : { "SetOverclockFreqPerCore", "SetOverclockFreqAllCores" })
        for (const HwplatCall& call : rig.hw.calls(name)) {
            const QString arguments = QString::fromStdString(call.arguments);
            const int mhz = arguments.section(QLatin1Char(','), -1).toInt();
            if (mhz < described.minimum || mhz > described.maximum)
                return QStringLiteral("%1(%2) lies outside the described %3-%4 MHz")
                    .arg(QLatin1String(name), arguments)
                    .arg(described.minimum)
                    .arg(described.maximum);
        }
    return {};
}

// Apply pressed, its question read and answered (with the restart it asks for), and every running core held
// to what the question showed for it: the speed it names for that core or for all cores; else the speed the
// core ran at before, or for a core the question switches on, the speed the page gives it. Returns the
// clocks after the apply, none when it failed.
std::optional<Clocks> applyAndHold(ProgramRig& rig, const QString& step)
{
    const Clocks before = clocksOf(rig);
    const tmtest::Asked asked = tmtest::pressApplyButton(*rig.program);
    if (!asked.question) {
        QTest::qFail(qPrintable(step + QStringLiteral(": no question: ") + asked.stopped), __FILE__, __LINE__);
        return std::nullopt;
    }
    const Question q = readQuestion(*rig.program);
    const QString answered = tmtest::answerApply(rig);
    if (!answered.isEmpty()) {
        QTest::qFail(qPrintable(step + QStringLiteral(": ") + answered), __FILE__, __LINE__);
        return std::nullopt;
    }
    const Clocks after = clocksOf(rig);

    std::set<int> running;
    for (const auto& [slot, mhz] : before)
        if (!q.off.count(slot))
            running.insert(slot);
    running.insert(q.on.cbegin(), q.on.cend());
    Clocks expected;
    for (const int slot : running) {
        if (q.speeds.count(slot))
            expected[slot] = q.speeds.at(slot);
        else if (q.allCores)
            expected[slot] = *q.allCores;
        else if (before.count(slot))
            expected[slot] = before.at(slot);
        else
            expected[slot] = q.pageSpeeds.count(slot) ? q.pageSpeeds.at(slot) : 0;
    }
    if (after != expected) {
        QTest::qFail(qPrintable(QStringLiteral("%1: the cores do not run at what the question showed\n"
                                               "question: %2\nbefore:   %3\nexpected: %4\nrunning:  %5")
                                    .arg(step, q.rows.join(QStringLiteral("; ")), shown(before),
                                        shown(expected), shown(after))),
            __FILE__, __LINE__);
        return std::nullopt;
    }
    if (const QString outside = speedWrittenOutsideTheRange(rig); !outside.isEmpty()) {
        QTest::qFail(qPrintable(step + QStringLiteral(": ") + outside), __FILE__, __LINE__);
        return std::nullopt;
    }
    return after;
}

// Each step of a path stops it at its first failure.
#define HOLD(rig, step)                                                                                         \
    if (!applyAndHold(rig, QStringLiteral(step)))                                                               \
    return
#define HOLD_AS(clocks, rig, step)                                                                              \
    const std::optional<Clocks> clocks = applyAndHold(rig, QStringLiteral(step));                               \
    if (!clocks)                                                                                                \
    return

// A profile comes back as it was applied when it was made.
#define CAME_BACK(now, made)                                                                                    \
    QVERIFY2(*now == *made,                                                                                     \
        qPrintable(QStringLiteral("the profile did not come back as it was applied\nmade: %1\nnow:  %2")      \
                       .arg(shown(*made), shown(*now))))

// ---- the paths

enum class Path {
    Basic,
    CoreSyncOn,
    CoreSyncOff,
    CoreSyncSwitched,
    RestartReapply,
    CoresOnInTheBasicView,
    ListedProfiles,
    BasicProfileInTheAdvancedView,
    RefusedCoreList,
};

const QStringList kMachines = { QStringLiteral("default.json"), QStringLiteral("one-ccd.json"),
    QStringLiteral("four-ccd.json"), QStringLiteral("max-cores.json"), QStringLiteral("ddr4-older.json") };

// The machine a profile of another core count comes from.
QString otherLayout(const QString& machine)
{
    static const QMap<QString, QString> from { { QStringLiteral("default.json"), QStringLiteral("four-ccd.json") },
        { QStringLiteral("one-ccd.json"), QStringLiteral("default.json") },
        { QStringLiteral("four-ccd.json"), QStringLiteral("one-ccd.json") },
        { QStringLiteral("max-cores.json"), QStringLiteral("ddr4-older.json") },
        { QStringLiteral("ddr4-older.json"), QStringLiteral("default.json") } };
    return from.value(machine);
}

} // namespace

class TestCoreSpeeds : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;

private slots:
    void eachCoreRunsAtTheSpeedTheQuestionShowed_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("path");
        const QList<QPair<Path, const char*>> paths { { Path::Basic, "basic view" },
            { Path::CoreSyncOn, "Core Sync on" }, { Path::CoreSyncOff, "Core Sync off" },
            { Path::CoreSyncSwitched, "Core Sync switched" }, { Path::RestartReapply, "restart's re-apply" },
            { Path::CoresOnInTheBasicView, "cores on in the basic view" },
            { Path::ListedProfiles, "profiles from the list" },
            { Path::BasicProfileInTheAdvancedView, "basic-view profile in the advanced view" },
            { Path::RefusedCoreList, "refused per-core list" } };
        for (const QString& machine : kMachines)
            for (const auto& [path, name] : paths)
                QTest::newRow(qPrintable(QString(machine).remove(QStringLiteral(".json")) + QLatin1Char(' ')
                                  + QLatin1String(name)))
                    << machine << int(path);
    }

    void eachCoreRunsAtTheSpeedTheQuestionShowed()
    {
        QFETCH(QString, machine);
        QFETCH(int, path);
        switch (Path(path)) {
        case Path::Basic:
        case Path::CoreSyncOn: {
            // One Target Frequency for every core: the basic view's, or the advanced view's with Core Sync.
            const bool basic = Path(path) == Path::Basic;
            ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), basic ? 0 : 1);
            QVERIFY(tmtest::chooseManual(*rig.program));
            if (!basic && ccdCount(*rig.program) < 2)
                QSKIP("one CCD offers no Core Sync");
            setCoreSync(*rig.program, true);
            QVERIFY(typeTargetFrequency(*rig.program, kSpeeds[0]));
            HOLD(rig, "Manual and a Target Frequency");
            QVERIFY(typeTargetFrequency(*rig.program, kSpeeds[6]));
            HOLD(rig, "another Target Frequency");
            break;
        }
        case Path::CoreSyncOff: {
            ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), 1);
            QVERIFY(tmtest::chooseManual(*rig.program));
            setCoreSync(*rig.program, false);
            // Four cores set, the others left as the page shows them.
            QVERIFY(typeCoreSpeeds(*rig.program, { kSpeeds[0], kSpeeds[1], kSpeeds[2], kSpeeds[3] }));
            HOLD(rig, "four cores' speeds");
            QVERIFY(typeCoreSpeeds(*rig.program, { kSpeeds[4] }, kSpeeds[5]));
            HOLD(rig, "the first and the last core again");
            break;
        }
        case Path::CoreSyncSwitched: {
            ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), 1);
            QVERIFY(tmtest::chooseManual(*rig.program));
            if (ccdCount(*rig.program) < 2)
                QSKIP("one CCD offers no Core Sync");
            setCoreSync(*rig.program, false);
            QVERIFY(typeCoreSpeeds(*rig.program, { kSpeeds[0], kSpeeds[1] }));
            HOLD(rig, "Core Sync off, two cores' speeds");
            setCoreSync(*rig.program, true);
            QVERIFY(typeTargetFrequency(*rig.program, kSpeeds[8]));
            HOLD(rig, "Core Sync on, a Target Frequency");
            setCoreSync(*rig.program, false);
            QVERIFY(typeCoreSpeeds(*rig.program, { kSpeeds[0], kSpeeds[2] }));
            HOLD(rig, "Core Sync off again, a core's speed");
            break;
        }
        case Path::RestartReapply: {
            ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), 1);
            QVERIFY(tmtest::chooseManual(*rig.program));
            setCoreSync(*rig.program, false);
            QVERIFY(typeCoreSpeeds(*rig.program, { kSpeeds[0], kSpeeds[1], kSpeeds[2] }));
            switchLastCores(*rig.program, false);
            HOLD(rig, "cores' speeds and cores off, with the restart");
            if (ccdCount(*rig.program) > 1) {
                setCoreSync(*rig.program, true);
                QVERIFY(typeTargetFrequency(*rig.program, kSpeeds[7]));
                HOLD(rig, "after the restart, Core Sync on and a Target Frequency");
                setCoreSync(*rig.program, false);
            } else {
                QVERIFY(typeCoreSpeeds(*rig.program, { kSpeeds[4] }));
                HOLD(rig, "after the restart, a core's speed");
            }
            switchLastCores(*rig.program, true);
            QVERIFY(typeCoreSpeeds(*rig.program, { kSpeeds[5], kSpeeds[6] }, kSpeeds[3]));
            HOLD(rig, "the cores on again with speeds of their own, with the restart");
            break;
        }
        case Path::CoresOnInTheBasicView: {
            ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), 1);
            QVERIFY(tmtest::chooseManual(*rig.program));
            // One CCD has no Core Sync: there the cores keep the speed the page gives them.
            setCoreSync(*rig.program, true);
            if (ccdCount(*rig.program) > 1)
                QVERIFY(typeTargetFrequency(*rig.program, kSpeeds[1]));
            switchLastCores(*rig.program, false);
            HOLD(rig, "cores off, with the restart");
            chooseUserMode(rig, 0);
            QVERIFY(typeTargetFrequency(*rig.program, kSpeeds[0] + 100));
            HOLD(rig, "the basic view: a Target Frequency, which switches every core on, with the restart");
            QVERIFY(typeTargetFrequency(*rig.program, kSpeeds[7]));
            HOLD(rig, "another Target Frequency");
            break;
        }
        case Path::ListedProfiles: {
            ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), 1);
            // The program of the PC as it runs now (a restart starts it again).
            const auto p = [&rig] { return rig.program.get(); };
            QVERIFY(tmtest::chooseManual(*p()));
            setCoreSync(*p(), false);
            // The cores left as the page shows them keep that speed in the profile too.
            QVERIFY(typeCoreSpeeds(*p(), { kSpeeds[0], kSpeeds[1], kSpeeds[2], kSpeeds[3] }));
            saveAs(*p(), QStringLiteral("Cores"));
            HOLD_AS(made, rig, "an advanced-view profile's speeds");
            QVERIFY(typeCoreSpeeds(*p(), { kSpeeds[8] }));
            HOLD(rig, "a core changed");
            QCOMPARE(chooseProfile(*p(), QStringLiteral("Cores")), 0);
            HOLD_AS(again, rig, "the advanced-view profile chosen from the list");
            CAME_BACK(again, made);

            chooseUserMode(rig, 0);
            openWorkspace(*p());
            QVERIFY(typeTargetFrequency(*p(), kSpeeds[2]));
            saveAs(*p(), QStringLiteral("Daily"));
            HOLD_AS(daily, rig, "a basic-view profile's Target Frequency");
            QVERIFY(typeTargetFrequency(*p(), kSpeeds[6]));
            HOLD(rig, "another Target Frequency");
            QCOMPARE(chooseProfile(*p(), QStringLiteral("Daily")), 0);
            HOLD_AS(dailyAgain, rig, "the basic-view profile chosen from the list");
            CAME_BACK(dailyAgain, daily);
            break;
        }
        case Path::BasicProfileInTheAdvancedView: {
            ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), 0);
            // The program of the PC as it runs now (a restart starts it again).
            const auto p = [&rig] { return rig.program.get(); };
            QVERIFY(tmtest::chooseManual(*p()));
            QVERIFY(typeTargetFrequency(*p(), kSpeeds[1]));
            saveAs(*p(), QStringLiteral("Daily"));
            HOLD_AS(made, rig, "a basic-view profile's Target Frequency");
            chooseUserMode(rig, 1);
            openWorkspace(*p());
            setCoreSync(*p(), false);
            QVERIFY(typeCoreSpeeds(*p(), { kSpeeds[5], kSpeeds[6] }));
            HOLD(rig, "the advanced view: two cores' speeds");
            // Not read as it is in the advanced view: the profile list offers to discard what it cannot take.
            chooseProfile(*p(), QStringLiteral("Daily"));
            QCOMPARE(p()->page().getStrProfileLoaded(), QStringLiteral("Daily"));
            p()->controller->handleDiscardUnsupportedValues();
            QVERIFY2(p()->page().getStrStatusBarMessage().startsWith(QStringLiteral("Discarded unsupported values")),
                qPrintable(p()->page().getStrStatusBarMessage()));
            HOLD_AS(taken, rig, "the basic-view profile taken in the advanced view");
            CAME_BACK(taken, made);
            // The copy it keeps holds that speed for every core.
            openWorkspace(*p());
            QCOMPARE(chooseProfile(*p(), QStringLiteral("Daily")), 0);
            for (CCXCoresModel* core : presentCores(*p()))
                QCOMPARE(core->iTuningSpeed(), kSpeeds[1]);
            break;
        }
        case Path::RefusedCoreList: {
            const QString source = otherLayout(machine);
            const QString file = m_files.filePath(QFileInfo(source).completeBaseName().remove(QLatin1Char('-')) + QStringLiteral("Cores.json"));
            int keptTarget = 0;
            {
                // A Target Frequency typed in the basic view, then each core its own in the advanced one.
                ProgramRig made(SimulatedHardware::withProcessorTuning(source.toStdString()), 0);
                Program& p = *made.program;
                QVERIFY(tmtest::chooseManual(p));
                QVERIFY(typeTargetFrequency(p, 4125));
                chooseUserMode(made, 1);
                setCoreSync(p, false);
                QVERIFY(typeCoreSpeeds(p, { kSpeeds[0], kSpeeds[1], kSpeeds[2], kSpeeds[3] }));
                keptTarget = coresOf(p).iAllCoreSpeedTuning();
                p.controller->handleProfileExportClicked();
                p.controller->handleExportButtonClicked(file, QString());
            }
            ProgramRig rig(SimulatedHardware::withProcessorTuning(machine.toStdString()), 1);
            // The program of the PC as it runs now (a restart starts it again).
            const auto p = [&rig] { return rig.program.get(); };
            QVERIFY(tmtest::chooseManual(*p()));
            setCoreSync(*p(), true);
            QVERIFY(typeOneSpeed(*p(), kSpeeds[0]));
            HOLD(rig, "Manual in force");
            p()->page().setISelectedTuningPage(1);
            p()->controller->handleProfileImportFileSelected(file);
            for (const ImportHardwareEntry& section : p()->controller->importExportSections())
                for (const TuningRecordGroup& group : section.listGroups)
                    for (const TuningRecord& r : group.listRecords)
                        if (section.isSupported() && r.iConfigID == kAllCoresSpeed && r.bSupported)
                            QVERIFY2(r.bQuiet, "the all-cores speed the source's page kept is ticked");
            p()->controller->handleImportButtonClicked(file, QString());
            QVERIFY2(p()->page().getStrStatusBarMessage().contains(QStringLiteral(" imported")),
                qPrintable(p()->page().getStrStatusBarMessage()));
            HOLD_AS(imported, rig, "the imported profile");
            for (const auto& [slot, mhz] : *imported)
                QVERIFY2(mhz != keptTarget,
                    qPrintable(QStringLiteral("core %1 runs at %2, which its source never wrote").arg(slot).arg(mhz)));
            QVERIFY(typeOneSpeed(*p(), kSpeeds[6]));
            HOLD(rig, "a speed after the import");
            break;
        }
        }
    }
};

QTEST_MAIN(TestCoreSpeeds)
#include "test_core_speeds.moc"
