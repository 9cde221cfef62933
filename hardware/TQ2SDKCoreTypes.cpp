// The per-CCD core types, read for the core view's classic and dense markers.

#include "SDKCallTrace.h"
#include "TQ2SDKInterface.h"

int TQ2SDKInterface::getCoreTypeLists(QList<QList<int>>& lists)
{
    // Without the processor device there are no types to show; success here would show every core as
    // classic.
    ICPUEx* cpu0 = processor(0);
    if (!cpu0)
        return noSuchProcessor(QStringLiteral("getCoreTypeLists"), 0);
    std::vector<std::vector<uint8_t>> types;
    const int status = cpu0->GetCoreTypes(types);
    if (status == 0) {
        lists.clear();
        for (const std::vector<uint8_t>& ccd : types)
            lists.append(QList<int>(ccd.begin(), ccd.end()));
    }
    SDKCallTrace::trace(QStringLiteral("getCoreTypeLists"), status, static_cast<int>(types.size()));
    return status;
}
