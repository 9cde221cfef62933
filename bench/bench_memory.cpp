// The memory handler on the default machine, the RAM card built as the program builds it (MT/s, the
// Advanced view). refreshTick: one metrics tick (the DF P-states, the profile mode, the live SOC voltage
// where the processor has one); the program runs it every second on the GUI thread, so it must stay in the
// tens of microseconds. saveAppliedState: the page's state after an apply, about eighty preferences in one
// write of the file.
#include "MemoryModel.h"
#include "MemoryPageRig.h"

#include <benchmark/benchmark.h>

namespace {

// The window's timer refreshes the live data once for all handlers; this is the memory handler's share.
void refreshTick(benchmark::State& state)
{
    tmtest::MemoryPageRig rig;
    rig.build().handleHardwareViewChanged(4, 1);
    rig.hw.sdk().updateAllCPUData();
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.handler->refreshValues());
    state.SetLabel("per tick");
}

void saveAppliedState(benchmark::State& state)
{
    tmtest::MemoryPageRig rig;
    rig.build().handleHardwareViewChanged(4, 1);
    rig.model().setMemoryAllManual();
    for (auto _ : state)
        rig.handler->saveAppliedState();
    state.SetLabel("per save, one write of Preferences.json");
}

} // namespace

BENCHMARK(refreshTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(saveAppliedState)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
