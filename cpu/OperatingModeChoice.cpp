/*
 * Decides which operating modes can be chosen and which one remains chosen after an import. The
 * SDK overload delegates to the description overload, so the tunable rule stands once.
 */
#include "OperatingModeChoice.h"

#include "ImportedValues.h"
#include "OcModel.h"
#include "OcModelHandler.h"
#include "SDKAccessor.h"

namespace operatingmode {

bool canBeChosen(int modeId, const ComponentDetails& details)
{
    return modeId == OcModel::kDefault || details.isTunable;
}

bool canBeChosen(const SDKAccessor& sdk, int modeId)
{
    // Answered before the hardware is asked, so a failed read cannot withdraw Default.
    if (modeId == OcModel::kDefault)
        return true;
    ComponentDetails details {};
    int scale = 1;
    return sdk.getComponentDetails(modeId, details, scale) == 0 && canBeChosen(modeId, details);
}

int modeAfterImport(const ImportHardwareEntry& section, int chosenNow)
{
    return importedvalues::takenElsewhere(section, OcModelHandler::kHandlerId, OcModelHandler::kModeId)
        .value_or(QVariant(chosenNow))
        .toInt();
}

} // namespace operatingmode
