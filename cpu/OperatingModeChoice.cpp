#include "OperatingModeChoice.h"

#include "OcModel.h"
#include "SDKAccessor.h"

namespace operatingmode {

bool canBeChosen(const SDKAccessor& sdk, int modeId)
{
    if (modeId == OcModel::kDefault)
        return true;
    ComponentDetails details {};
    int scale = 1;
    return sdk.getComponentDetails(modeId, details, scale) == 0 && details.isTunable;
}

} // namespace operatingmode
