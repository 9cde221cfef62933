// A whole Per Core search on the default machine (16 cores, SMT, maximum -50): every Stress run is one short
// pass and the waits after backups handle events once, so the wall time is Stress runs plus the optimizer's
// steps between them. A step's wall time is mostly the durable writes of the store and of the simulated
// processor (each made safe on disk before the next run, as a crash under a candidate must find it);
// its processor time is the optimizer's own work. Target: the optimizer's share below 5% of the wall time.
//
// Counters: wall_s, stress_runs, hardware_writes; optimizer_ms / _us_per_step / _share_pct (wall time
// between runs); optimizer_cpu_* (processor time of those steps, most of it the kernel's for the durable
// writes of the store and of the simulated processor).
#include "OptimizerRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

// Processor time of the calling thread: the optimizer's own work, without what it waits for.
qint64 threadCpuNs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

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
        qint64 lastEndCpuNs = 0;
        qint64 optimizerNs = 0;
        qint64 optimizerCpuNs = 0;
        int steps = 0;
        QList<QProcess*> watched;
        rig.onLaunch = [&](int, const tmtest::StressRequest& request) {
            if (lastEndNs >= 0) {
                optimizerNs += clock.nsecsElapsed() - lastEndNs;
                optimizerCpuNs += threadCpuNs() - lastEndCpuNs;
                ++steps;
            }
            if (!watched.contains(request.process)) {
                watched << request.process;
                // Emitted just before the optimizer hears of the run's end.
                QObject::connect(request.process, &QProcess::stateChanged, [&](QProcess::ProcessState s) {
                    if (s == QProcess::NotRunning) {
                        lastEndNs = clock.nsecsElapsed();
                        lastEndCpuNs = threadCpuNs();
                    }
                });
            }
            return tmtest::LaunchAction::Pass;
        };
        state.ResumeTiming();

        clock.start();
        const qint64 startCpuNs = threadCpuNs();
        rig.prepareAndStart(tmtest::kPerCore, -50, 30);
        const qint64 startNs = clock.nsecsElapsed();
        optimizerCpuNs += threadCpuNs() - startCpuNs;
        rig.waitForEnd(600000);
        const qint64 wallNs = clock.nsecsElapsed();

        state.PauseTiming();
        // The preparation and the first candidate, and the completion after the last run.
        optimizerNs += startNs + (wallNs - lastEndNs);
        if (rig.signalLog.last() != QStringLiteral("completed 4009"))
            state.SkipWithError("the search did not complete");
        state.counters["wall_s"] = double(wallNs) / 1e9;
        state.counters["stress_runs"] = double(rig.requests.size());
        state.counters["optimizer_ms"] = double(optimizerNs) / 1e6;
        state.counters["optimizer_us_per_step"] = steps ? double(optimizerNs) / 1e3 / steps : 0.0;
        state.counters["optimizer_share_pct"] = 100.0 * double(optimizerNs) / double(wallNs);
        state.counters["optimizer_cpu_ms"] = double(optimizerCpuNs) / 1e6;
        state.counters["optimizer_cpu_us_per_step"] = steps ? double(optimizerCpuNs) / 1e3 / steps : 0.0;
        state.counters["optimizer_cpu_share_pct"] = 100.0 * double(optimizerCpuNs) / double(wallNs);
        state.counters["hardware_writes"] = double(rig.curveWrites().size());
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
