/*
 * Builds a simulated PC from a topology, runs the automatic curve optimizer on it, and records
 * what it does. The constructor writes the machine profile and fills `config`; `start()` then
 * brings up the hardware library and makes the optimizer, which must exist before a run is
 * prepared. During a run the optimizer calls back into `launch`, which starts Stress as the test's
 * hook decides, and into `wait`, which handles events. Its signals fill `signalLog` and set
 * `ended`, which `waitForEnd` blocks on. The query methods at the end read results from the
 * hardware record, the SDK, the optimizer or the store files.
 */
#include "OptimizerRig.h"

#include "StateFile.h"
#include "StressRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace tmtest {

namespace {

nlohmann::json shippedDefault()
{
    std::ifstream in(TempInstallation::shippedProfile("default.json"));
    std::stringstream text;
    text << in.rdbuf();
    // If the file can't be read, the text is empty and parse throws, so the failure shows here and
    // not later as missing fields.
    return nlohmann::json::parse(text.str());
}

// Only the floors are read from the shipped profile; the layout comes from the defaults of
// Topology, so the two must agree.
OptimizerRig::Topology defaultTopology()
{
    OptimizerRig::Topology topology;
    topology.floors = shippedDefault().at("processor").at("stabilityFloors").get<std::vector<int>>();
    return topology;
}

// Starts Stress from `folder` as StressRunner does, with the same arguments and start watch, but at the
// test's own priority. The program's runs yield to every other process so that its window keeps drawing; a
// test waits for hundreds of runs, and runs that yield would make its time depend on the machine's load many
// times over, not just in proportion to it.
bool startStress(QProcess* process, const QString& folder, int thread, int seconds, int mode)
{
    // A QProcess holds one program at a time, so a busy one is refused and its run goes on.
    if (process->state() != QProcess::NotRunning)
        return false;
    QStringList arguments { QStringLiteral("--stress-mode"), QString::number(mode),
        QStringLiteral("--time-limit"), QString::number(seconds) };
    if (thread >= 0)
        arguments << QStringLiteral("--num-cores") << QString::number(thread);
    process->start(folder + QStringLiteral("/Stress"), arguments);
    // Catches only a start that fails at once. QProcess starts asynchronously, so a later failure
    // still returns true here.
    if (process->state() == QProcess::NotRunning)
        return false;
    StressRunner::watchStart(process, StressRunner::kStartLimitMs);
    return true;
}

} // namespace

std::string profileFor(const OptimizerRig::Topology& topology)
{
    const int cores = topology.ccds * topology.coresPerCcd;
    // Each CCD is one CCX. The second entry of cppcCores is capped for tiny layouts: 16 cores give
    // {0, 1}, a single core gives {0, 0}. The floors are named even when null, because a patch
    // without the key would say nothing about the shipped ones.
    nlohmann::json processor = {
        { "ccds", topology.ccds },
        { "coresPerCcd", topology.coresPerCcd },
        { "coresPerCcx", topology.coresPerCcd },
        { "smt", topology.smt },
        { "cppcCores", { 0, std::min(1, cores - 1) } },
        { "stabilityFloors", nullptr },
    };
    if (!topology.fusedMasks.empty())
        processor["fusedCoreMasks"] = topology.fusedMasks;
    if (!topology.floors.empty())
        processor["stabilityFloors"] = topology.floors;
    return SimulatedHardware::profileWith("default.json", { { "processor", processor } });
}

// The fallbacks apply only to absent keys; a key that holds null or another type makes the JSON
// library throw. An absent "ccds" means 1 here, not the 2 that Topology starts with.
OptimizerRig::Topology topologyOfProfile(const nlohmann::json& profile)
{
    const nlohmann::json processor = profile.value("processor", nlohmann::json::object());
    OptimizerRig::Topology topology;
    topology.ccds = processor.value("ccds", 1);
    topology.coresPerCcd = processor.value("coresPerCcd", 8);
    topology.smt = processor.value("smt", true);
    topology.fusedMasks = processor.value("fusedCoreMasks", std::vector<int> {});
    topology.floors = processor.value("stabilityFloors", std::vector<int> {});
    return topology;
}

OptimizerConfig configFor(const OptimizerRig::Topology& topology, const QString& folder)
{
    OptimizerConfig config;
    config.smtEnabled = topology.smt;
    config.maxOffset = -50;
    config.duration = 30;
    const int slotCount = topology.ccds * topology.coresPerCcd;
    int active = 0;
    for (int s = 0; s < slotCount; ++s) {
        const int ccd = s / topology.coresPerCcd;
        // Slots run through the CCDs in order. With 8 cores per CCD, slot 10 is bit 2 of the
        // second mask; a mask of 251 has that bit clear, so the core is absent.
        const bool present = topology.fusedMasks.empty()
            || (topology.fusedMasks[std::size_t(ccd)] >> (s % topology.coresPerCcd) & 1);
        config.coreMask.append(present);
        active += present ? 1 : 0;
    }
    config.hwCoresPerDie = topology.coresPerCcd;
    config.coresPerDie = topology.coresPerCcd;
    config.dieCount = topology.ccds;
    // Counts present cores only, while coreSlotCount includes absent ones: 16 slots with one core
    // fused off give 15 and 16.
    config.activeCoreCount = active;
    config.coreSlotCount = slotCount;
    config.processorType = CurveOptimizerAutomatic::storeProcessorType(QStringLiteral("Rig processor"));
    config.folder = folder;
    config.appVersion = QStringLiteral("AppVersion");
    config.scrambled = true;
    return config;
}

void prepareRun(CurveOptimizerAutomatic& o, int method, int maxOffset, int duration)
{
    o.storeMode(method);
    if (o.getOptimizationMaxOffset(method) != maxOffset)
        o.setOptimizationMaxOffset(method, maxOffset);
    if (o.getOptimizationDuration(method) != duration)
        o.setOptimizationDuration(method, duration);
    // Unlike the two settings above, these are written on every call, so nothing derived from an
    // earlier run of the method carries over.
    o.setBinaryMaxValue(method, maxOffset);
    o.resetDerivedValues(method);
}

OptimizerRig::OptimizerRig()
    : OptimizerRig(defaultTopology())
{
}

OptimizerRig::OptimizerRig(const Topology& topology)
    : m_topology(topology)
    , m_logSink([this](const QString& line) { logLines << line; })
{
    m_hardware = std::make_unique<SimulatedHardware>(profileFor(topology));
    m_hardware->installation().copyBuilt("Stress");
    m_hardware->installation().copyBuilt("libtq-cst.so");

    // Must follow the creation of the hardware, whose installation folder it reads. A test may
    // still change `config` before `initialize()` passes it on.
    config = configFor(topology, folder());
}

// Users go before what they point to: the optimizer holds the store and accessor, and the accessor
// holds the hardware's SDK. The log sink is a member, so it still collects lines logged during
// these resets.
OptimizerRig::~OptimizerRig()
{
    m_optimizer.reset();
    m_store.reset();
    m_accessor.reset();
    m_hardware.reset();
}

QString OptimizerRig::folder() const
{
    return QString::fromStdString(m_hardware->installation().dir().string());
}

void OptimizerRig::start()
{
    // A second `start()` keeps the PC and its state and replaces only the optimizer and store,
    // like restarting the program on the same machine.
    if (!m_started) {
        m_hardware->initialise();
        m_accessor = std::make_unique<SDKAccessor>(&m_hardware->sdk());
        m_started = true;
    }
    makeOptimizer();
}

void OptimizerRig::dropOptimizer()
{
    m_optimizer.reset();
    m_store.reset();
}

void OptimizerRig::makeOptimizer()
{
    dropOptimizer();
    // The class clears this flag only here, so a test that starts a second run on the same
    // optimizer must clear it before waiting. The logs and counters carry on across optimizers.
    ended = false;
    m_store = std::make_unique<CurveOptimizerAutomaticIOHandler>();
    m_optimizer = std::make_unique<CurveOptimizerAutomatic>(
        m_accessor.get(), m_store.get(),
        [this](QProcess* process, int thread, int seconds, int mode) {
            return launch(process, thread, seconds, mode);
        },
        [this](int milliseconds) { wait(milliseconds); });
    CurveOptimizerAutomatic* optimizer = m_optimizer.get();
    QObject::connect(optimizer, &CurveOptimizerAutomatic::signalAutomaticOptimizationStatus, optimizer,
        [this](const int& method, const bool& running) {
            signalLog << QStringLiteral("status %1 %2").arg(method).arg(running);
            if (!running)
                ended = true;
        });
    QObject::connect(optimizer, &CurveOptimizerAutomatic::signalAutomaticOptimizationEstimatedTime, optimizer,
        [this](const int& seconds) { signalLog << QStringLiteral("time %1").arg(seconds); });
    QObject::connect(optimizer, &CurveOptimizerAutomatic::signalAutomaticOptimizationPercentageCompleted,
        optimizer, [this](const int& percent) { signalLog << QStringLiteral("percent %1").arg(percent); });
    QObject::connect(optimizer, &CurveOptimizerAutomatic::signalAutomaticOptimizationCompleted, optimizer,
        [this](const int& method) {
            signalLog << QStringLiteral("completed %1").arg(method);
            ended = true;
        });
}

void OptimizerRig::prepare(int method, int maxOffset, int duration)
{
    prepareRun(*m_optimizer, method, maxOffset, duration);
}

bool OptimizerRig::prepareAndStart(int method, int maxOffset, int duration)
{
    prepare(method, maxOffset, duration);
    // Without the stored stock state no run is started; the caller sees the same false as for a
    // refused start.
    if (!m_optimizer->storeSystemInStockMode(true))
        return false;
    return m_optimizer->startOptimization(method);
}

bool OptimizerRig::launch(QProcess* process, int thread, int seconds, int mode)
{
    // Recorded before the hook is asked, so launch numbers start at 1 and refused requests count
    // too, with pid 0.
    requests.append({ thread, seconds, mode, process, 0 });
    const LaunchAction action
        = onLaunch ? onLaunch(int(requests.size()), requests.last()) : LaunchAction::Pass;
    bool started = false;
    switch (action) {
    case LaunchAction::Refuse:
        return false;
    case LaunchAction::Fail:
        // A logical processor far past the machine's: Stress exits with its core-range error.
        started = startStress(process, folder(), 4096, 0, mode);
        break;
    case LaunchAction::Long:
        started = startStress(process, folder(), thread, 30, mode);
        break;
    // The requested time is only recorded: a request for 30 seconds runs with a time limit of 0.
    case LaunchAction::Pass:
        started = startStress(process, folder(), thread, 0, mode);
        break;
    }
    // Taken now because QProcess reports 0 once the program has ended.
    requests.last().pid = started ? process->processId() : 0;
    return started;
}

// The requested time is ignored, so the optimizer's pauses cost a test almost nothing; `onWait`
// gets a count from 1.
void OptimizerRig::wait(int)
{
    ++waits;
    if (onWait)
        onWait(waits);
    QCoreApplication::processEvents();
}

bool OptimizerRig::waitForEnd(int boundMs)
{
    // The run may have ended before this call; its signals would not come again, and the loop
    // would block until the bound.
    if (ended)
        return true;
    // A blocking loop: polling would take the processor from the Stress runs it waits for.
    QEventLoop loop;
    // The rig's own handlers were connected first and so run first: `ended` is already set when
    // the loop quits. These connections go away with the loop.
    CurveOptimizerAutomatic* optimizer = m_optimizer.get();
    QObject::connect(
        optimizer, &CurveOptimizerAutomatic::signalAutomaticOptimizationCompleted, &loop, &QEventLoop::quit);
    QObject::connect(optimizer, &CurveOptimizerAutomatic::signalAutomaticOptimizationStatus, &loop,
        [&loop](const int&, const bool& running) {
            if (!running)
                loop.quit();
        });
    // On the bound the loop quits with `ended` still false, which is how the caller learns of the
    // timeout.
    QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
    loop.exec();
    return ended;
}

QStringList OptimizerRig::curveWrites()
{
    QStringList writes;
    for (const HwplatCall& call : m_hardware->record().calls()) {
        // `rfind` from position 0 is a prefix test, so every SetCurveOptimizer variant matches.
        if (call.device == "cpu0" && call.name.rfind("SetCurveOptimizer", 0) == 0)
            writes << QString::fromStdString(call.name + " " + call.arguments);
    }
    return writes;
}

QList<int> OptimizerRig::candidates(const std::string& operation)
{
    QList<int> offsets;
    for (const HwplatCall& call : m_hardware->calls(operation, "cpu0")) {
        const QString arguments = QString::fromStdString(call.arguments);
        // The offset is the last comma-separated argument: "3,-20" gives -20. Text that is no
        // number reads as 0 and is dropped as well.
        const int offset = arguments.section(QLatin1Char(','), -1).toInt();
        if (offset != 0)
            offsets << offset;
    }
    return offsets;
}

QList<int> OptimizerRig::offsetsInForce()
{
    int mode = 0;
    QList<int> offsets;
    m_hardware->sdk().getCurrentCurveOptimizerStatus(mode, offsets);
    return offsets;
}

QList<int> OptimizerRig::values(const QList<StateValueEntry>& entries)
{
    QList<int> result;
    for (const StateValueEntry& entry : entries)
        result << entry.value;
    return result;
}

QList<int> OptimizerRig::found(int method)
{
    return values(m_optimizer->getWorkingOffsets(method).values);
}

// Floors are listed per present core but results per slot, so the ordinal moves on only at present
// slots. Present, absent, present with floors -20 and -30 gives -20, 0, -30.
QList<int> OptimizerRig::floorsBySlot() const
{
    QList<int> result;
    std::size_t ordinal = 0;
    for (bool present : config.coreMask) {
        if (!present) {
            result << 0;
            continue;
        }
        result << (ordinal < m_topology.floors.size() ? m_topology.floors[ordinal] : 0);
        ++ordinal;
    }
    return result;
}

QJsonObject OptimizerRig::readStoreFile(const QString& name) const
{
    const StateFile::Content content = StateFile::read(folder() + QLatin1Char('/') + name);
    return content.ok() ? content.object() : QJsonObject();
}

} // namespace tmtest
