// A whole Per Core search on the default machine (16 cores, SMT, maximum -50): every Stress run is one short
// pass and the waits after backups handle events once, so the wall time is Stress runs plus the optimizer's
// own work between them (store writes, hardware writes, the step itself). Target: the optimizer's share
// below 5% of the wall time.
#include "OptimizerRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

void perCoreSearch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        tmtest::OptimizerRig rig;
        rig.start();
        rig.initialize();
        QElapsedTimer clock;
        // The optimizer's time of a step: from the end of one Stress run to the start of the next.
        qint64 lastEndNs = -1;
        qint64 optimizerNs = 0;
        int steps = 0;
        QList<QProcess*> watched;
        rig.onLaunch = [&](int, const tmtest::StressRequest& request) {
            if (lastEndNs >= 0) {
                optimizerNs += clock.nsecsElapsed() - lastEndNs;
                ++steps;
            }
            if (!watched.contains(request.process)) {
                watched << request.process;
                // Emitted just before the optimizer hears of the run's end.
                QObject::connect(request.process, &QProcess::stateChanged, [&](QProcess::ProcessState s) {
                    if (s == QProcess::NotRunning)
                        lastEndNs = clock.nsecsElapsed();
                });
            }
            return tmtest::LaunchAction::Pass;
        };
        state.ResumeTiming();

        clock.start();
        rig.prepareAndStart(tmtest::kPerCore, -50, 30);
        const qint64 startNs = clock.nsecsElapsed();
        rig.waitForEnd(600000);
        const qint64 wallNs = clock.nsecsElapsed();

        state.PauseTiming();
        // The preparation and the first candidate, and the completion after the last run.
        optimizerNs += startNs + (wallNs - lastEndNs);
        if (rig.signalLog.last() != QStringLiteral("completed 4009"))
            state.SkipWithError("the search did not complete");
        // The simulated processor keeps every write in files made durable at once (a real one takes a
        // write in microseconds): its share is estimated from the cost of the same write repeated.
        const qsizetype hardwareWrites = rig.curveWrites().size();
        constexpr int kSamples = 100;
        QElapsedTimer writeClock;
        writeClock.start();
        for (int i = 0; i < kSamples; ++i)
            rig.hardware().sdk().setCurveOptimizer(0, 0, 0, 0, 0);
        const double hardwareNs = double(writeClock.nsecsElapsed()) / kSamples * double(hardwareWrites);
        state.counters["wall_s"] = double(wallNs) / 1e9;
        state.counters["stress_runs"] = double(rig.requests.size());
        state.counters["optimizer_ms"] = double(optimizerNs) / 1e6;
        state.counters["optimizer_us_per_step"] = steps ? double(optimizerNs) / 1e3 / steps : 0.0;
        state.counters["optimizer_share_pct"] = 100.0 * double(optimizerNs) / double(wallNs);
        state.counters["hardware_writes"] = double(hardwareWrites);
        state.counters["simulated_hardware_ms"] = hardwareNs / 1e6;
        state.counters["optimizer_own_share_pct"]
            = 100.0 * (double(optimizerNs) - hardwareNs) / double(wallNs);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(perCoreSearch)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
