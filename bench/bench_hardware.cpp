// One refresh tick of the hardware wrapper on the default machine: the live-data refresh and every live
// value the gauges and the core view read from it. Target: well under 20 us per tick on one core.
// Measured as the shipped program runs (no log sink: the call trace builds no text) and with a sink
// attached that takes every trace line and drops it.
#include "Log.h"
#include "TQ2SDKInterface.h"
#include "TempInstallation.h"

#include <hwplat/HwplatRecords.h>

#include <benchmark/benchmark.h>

#include <optional>

namespace {
void refreshTick(benchmark::State& state, bool withSink)
{
    std::size_t lines = 0;
    std::optional<Log::ScopedSink> sink;
    if (withSink)
        sink.emplace([&lines](const QString&) { ++lines; });
    tmtest::TempInstallation install;
    install.copyBuilt("bin/libHwplat.so");
    TQ2SDKInterface sdk(QString::fromStdString((install.dir() / "bin" / "libHwplat.so").string()));
    sdk.initialise();
    int cores = 0;
    int ccds = 0;
    sdk.getCoreCount(cores);
    sdk.getCCDCount(ccds);

    PowerMonitorRecord monitor {};
    for (auto _ : state) {
        int status = sdk.updateAllCPUData();
        status |= sdk.getPowerMonitorDetails(monitor, 0);
        double d = 0.0;
        int i = 0;
        status |= sdk.getCoreTemperature(d);
        status |= sdk.getCurrentVoltage(d);
        status |= sdk.getCurrentVoltage_1(d);
        status |= sdk.getAvgCoreVoltage(d);
        status |= sdk.getAvgCoreVoltage_1(d);
        status |= sdk.getVDDCR_SOC(d);
        status |= sdk.getCorePeakSpeed(d);
        status |= sdk.getCPUTelemetryVoltage_0(d);
        status |= sdk.getCPUTelemetryVoltage_1(d);
        status |= sdk.getSOCTelemetryVoltage(d);
        status |= sdk.getCurrentVDDMisc(d);
        status |= sdk.getIOClockValue(i);
        status |= sdk.getUClockValue(i);
        status |= sdk.getCurrentOCMode(i);
        status |= sdk.getcHTCLimit(i);
        status |= sdk.getCurrentFabClock(i, 0);
        status |= sdk.getCurrentMemClock(i, 0);
        status |= sdk.getCurrentCLDOVDDP(d, 0);
        for (int ccd = 0; ccd < ccds; ++ccd) {
            status |= sdk.getCurrentVDDGPerCCD(d, ccd);
            status |= sdk.getCurrentVDDGPerIOD(d, ccd);
            status |= sdk.getPerCCDFrequencyOptimizer(i, ccd);
        }
        for (int core = 0; core < cores; ++core) {
            uint8_t active = 0;
            status |= sdk.getCurrentFrequency(d, core);
            status |= sdk.getEffectiveFrequency(d, core);
            status |= sdk.getCurrentCoreActiveState(active, core);
        }
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(d);
    }
    state.SetLabel(withSink ? "per tick, lines to a sink" : "per tick");
    state.counters["trace_lines_per_tick"]
        = benchmark::Counter(double(lines), benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK_CAPTURE(refreshTick, noSink, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(refreshTick, withSink, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
