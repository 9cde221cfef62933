#pragma once

#include "CurveOptimizerAutomatic.h"
#include "Log.h"
#include "SDKAccessor.h"
#include "SimulatedHardware.h"
#include "WaitBound.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tmtest {

constexpr int kNone = 4006;
constexpr int kAllCores = 4007;
constexpr int kPerDie = 4008;
constexpr int kPerCore = 4009;

// What the optimizer asked of one Stress run: thread -1 means all threads.
struct StressRequest {
    int thread = -1;
    int seconds = 0;
    int mode = 0;
    QProcess* process = nullptr;
    qint64 pid = 0; // of the Stress run started for it; 0 when none started
};

// What the rig's launcher makes of one request.
enum class LaunchAction {
    Pass, // the real Stress, one short pass: the stability floors decide
    Fail, // Stress refuses its arguments and exits with a failure code
    Long, // the real Stress for 30 s, so a test can stop the optimizer during the run
    Refuse, // the run does not start
};

// A throw-away simulated PC with the real Stress program, and an automatic optimizer on it whose launcher
// records every request and runs Stress for one short pass, and whose wait handles events once.
class OptimizerRig {
public:
    struct Topology {
        int ccds = 2;
        int coresPerCcd = 8;
        bool smt = true;
        std::vector<int> fusedMasks; // one per CCD; empty: every core present
        std::vector<int> floors; // one per present core; empty: every offset is stable
    };

    // The default profile (2 CCDs of 8 cores, SMT, its own floors).
    OptimizerRig();
    explicit OptimizerRig(const Topology& topology);
    ~OptimizerRig();

    SimulatedHardware& hardware() { return *m_hardware; }
    // The optimizer's folder: the installation folder, as in the program.
    QString folder() const;
    // Made for the topology: maximum -50, duration 30, "CPU - Rig processor", scrambled.
    OptimizerConfig config;

    // Starts the hardware library (once) and makes the store and optimizer.
    void start();
    CurveOptimizerAutomatic& optimizer() { return *m_optimizer; }
    CurveOptimizerAutomaticIOHandler& store() { return *m_store; }
    // Forgets the optimizer and its store object, as a crash would; the files stay.
    void dropOptimizer();
    void makeOptimizer();
    int initialize() { return m_optimizer->initialize(config); }
    // What the handler does before a stock start of a fresh run, then the start.
    bool prepareAndStart(int method, int maxOffset = -50, int duration = 30);
    void prepare(int method, int maxOffset, int duration);

    // Runs the event loop until the run ends (completed, or reported as not running). False on the bound.
    bool waitForEnd(int boundMs = tmtest::kEventBoundMs);

    std::function<LaunchAction(int launch, const StressRequest& request)> onLaunch;
    // Called at every wait, before the events are handled once.
    std::function<void(int wait)> onWait;
    QList<StressRequest> requests;
    int waits = 0;
    // Every signal, in order: "status <method> <running>", "time <s>", "percent <p>", "completed <method>".
    QStringList signalLog;
    bool ended = false;
    // The optimizer's diagnostic lines.
    QStringList logLines;

    // The offsets the optimizer wrote (or cleared) on the processor, as "<operation> <arguments>".
    QStringList curveWrites();
    // The candidate offsets written, in order, for one operation ("SetCurveOptimizerAllCores" leaves out
    // the clearing writes of 0).
    QList<int> candidates(const std::string& operation);
    // The offset in force on every present core.
    QList<int> offsetsInForce();
    // Found offsets of the method, one per target.
    QList<int> found(int method);
    // The expected Per Core result: each present slot its floor, absent slots 0.
    QList<int> floorsBySlot() const;

    static QList<int> values(const QList<StateValueEntry>& entries);
    // The decoded main file or backup; {} when missing or unreadable.
    QJsonObject readStoreFile(const QString& name) const;

private:
    bool launch(QProcess* process, int thread, int seconds, int mode);
    void wait(int milliseconds);

    Topology m_topology;
    std::unique_ptr<SimulatedHardware> m_hardware;
    std::unique_ptr<SDKAccessor> m_accessor;
    std::unique_ptr<CurveOptimizerAutomaticIOHandler> m_store;
    std::unique_ptr<CurveOptimizerAutomatic> m_optimizer;
    bool m_started = false;
    Log::ScopedSink m_logSink;
};

// A profile patch of the default machine for a topology.
std::string profileFor(const OptimizerRig::Topology& topology);
// The machine profile's layout as a topology (what a test program reads from the profile it runs on).
OptimizerRig::Topology topologyOfProfile(const nlohmann::json& profile);
// The handler's configuration for a topology: maximum -50, duration 30, "CPU - Rig processor", scrambled.
OptimizerConfig configFor(const OptimizerRig::Topology& topology, const QString& folder);
// What the handler does before it starts a fresh run of the method.
void prepareRun(CurveOptimizerAutomatic& optimizer, int method, int maxOffset, int duration);

} // namespace tmtest
