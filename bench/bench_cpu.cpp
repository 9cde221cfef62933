// One refresh tick of the cores handler with 32 cores (the four-CCD machine) in Manual mode, where every
// core's clock is read on its own: speeds, activity, the peak and the voltage readings, and the model
// updates that follow. Measured per tick; the metrics timer runs one a second.
#include "CoreModelHandler.h"
#include "LiveStatusModel.h"
#include "LiveStatusModelHandler.h"
#include "LiveStatusModelNode.h"
#include "StateFileContext.h"
#include "SystemUtils.h"
#include "TQ2SDKInterface.h"
#include "TempInstallation.h"

#include <benchmark/benchmark.h>

namespace {
void coresRefreshTick(benchmark::State& state)
{
    tmtest::TempInstallation install;
    install.useShippedProfile("four-ccd.json");
    install.copyBuilt("bin/libHwplat.so");
    SystemUtils::resetCachesForTesting();
    TQ2SDKInterface sdk(QString::fromStdString((install.dir() / "bin" / "libHwplat.so").string()));
    sdk.initialise();
    // Manual mode: the refresh reads each core's own clock.
    sdk.setOverclockFreqAllCores(5000, 0);

    const StateFileContext context { QString::fromStdString(install.dir().string()),
        SystemUtils::getProcessorName(), QStringLiteral("1.0.0.0") };
    CoreModelHandler handler(SDKAccessor(&sdk), nullptr, nullptr, context);
    handler.qmlregister(nullptr);
    const int cores = static_cast<int>(handler.model()->listAllCoresModel().size());

    for (auto _ : state) {
        sdk.updateAllCPUData();
        benchmark::DoNotOptimize(handler.refreshValues());
    }
    state.SetLabel("per tick, " + std::to_string(cores) + " cores");
}

// One refreshValues of the live gauges on the same machine (15 gauges), the live block read beforehand as
// the timer does. Target: well under 50 us per tick.
void liveStatusRefreshTick(benchmark::State& state)
{
    tmtest::TempInstallation install;
    install.useShippedProfile("four-ccd.json");
    install.copyBuilt("bin/libHwplat.so");
    SystemUtils::resetCachesForTesting();
    TQ2SDKInterface sdk(QString::fromStdString((install.dir() / "bin" / "libHwplat.so").string()));
    sdk.initialise();
    SDKAccessor accessor(&sdk);
    CpuCollaborators c;
    c.accessor = &accessor;
    c.processorType = SystemUtils::getProcessorType();
    c.processorName = SystemUtils::getProcessorName();
    LiveStatusModelHandler handler(c);
    handler.buildNodes();
    sdk.updateAllCPUData();
    handler.refreshValues();
    // A tick that reads nothing (no live block) would be quick for the wrong reason.
    if (!handler.node(2006) || handler.node(2006)->limit() <= 0) {
        state.SkipWithError("the live values were not read");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(handler.refreshValues());
    state.SetLabel(
        "per tick, " + std::to_string(handler.getModel()->getCurrentLiveStatusModel().size()) + " gauges");
}
} // namespace

BENCHMARK(coresRefreshTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(liveStatusRefreshTick)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
