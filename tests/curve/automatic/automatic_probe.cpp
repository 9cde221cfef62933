// A program that runs one automatic search on the simulated PC of its environment, as the main program
// would, until it is killed. The resume test kills it in the middle of a stress run.
//
// automatic_probe METHOD MAX_OFFSET CRASH_AT: at the CRASH_AT-th all-thread run whose candidate is deeper
// than a core's stability floor (a run that would bring a real machine down), it prints "crash-point" and
// stops answering while that run is under way.
#include "OptimizerRig.h"
#include "StressRunner.h"
#include "TQ2SDKInterface.h"

#include <platform/MachineProfile.h>
#include <platform/SimulatedPc.h>

#include <QCoreApplication>

#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace tmtest;

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool candidateUnstable(TQ2SDKInterface& sdk, const std::vector<int>& floors)
{
    int mode = 0;
    QList<int> offsets;
    sdk.getCurrentCurveOptimizerStatus(mode, offsets);
    for (qsizetype i = 0; i < offsets.size() && i < qsizetype(floors.size()); ++i) {
        if (offsets[i] < floors[std::size_t(i)])
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 1;
    const int method = std::atoi(argv[1]);
    const int maxOffset = std::atoi(argv[2]);
    const int crashAt = std::atoi(argv[3]);

    std::ifstream in(plat::machineProfilePath());
    const OptimizerRig::Topology topology = topologyOfProfile(nlohmann::json::parse(in));
    const QString folder = QString::fromStdString(plat::installationDir().string());

    TQ2SDKInterface sdk(folder + QStringLiteral("/bin/libHwplat.so"));
    sdk.initialise();
    SDKAccessor accessor(&sdk);
    CurveOptimizerAutomaticIOHandler store;
    int unstableRuns = 0;
    const auto launch = [&](QProcess* process, int thread, int, int mode) {
        if (thread < 0 && candidateUnstable(sdk, topology.floors) && ++unstableRuns == crashAt) {
            StressRunner::start(process, 0, mode);
            say("crash-point");
            for (;;)
                ::pause();
        }
        return thread < 0 ? StressRunner::start(process, 0, mode)
                          : StressRunner::startWithCores(process, thread, 0, mode);
    };
    CurveOptimizerAutomatic optimizer(
        &accessor, &store, launch, [](int) { QCoreApplication::processEvents(); });
    if (optimizer.initialize(configFor(topology, folder)) != 0)
        return 2;
    prepareRun(optimizer, method, maxOffset, 30);
    if (!optimizer.storeSystemInStockMode(true) || !optimizer.startOptimization(method))
        return 3;
    QObject::connect(&optimizer, &CurveOptimizerAutomatic::signalAutomaticOptimizationCompleted, &app,
        [] { QCoreApplication::exit(4); });
    QObject::connect(&optimizer, &CurveOptimizerAutomatic::signalAutomaticOptimizationStatus, &app,
        [](const int&, const bool& running) {
            if (!running)
                QCoreApplication::exit(5);
        });
    return app.exec();
}
