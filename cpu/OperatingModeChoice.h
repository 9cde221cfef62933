#pragma once

#include "HandlerConfiguration.h"

class SDKAccessor;
struct ComponentDetails;

namespace operatingmode {

// Whether the Control Mode switch offers an operating mode to choose: Default always; any other mode when the
// hardware describes it and lets it be tuned. The one answer for the switch, for the mode a profile or a
// state file brings, for the values only that mode writes (the cores' speeds and voltages only Manual
// writes), and for the apply.
bool canBeChosen(const SDKAccessor& sdk, int modeId);
// The same, for a mode whose description the hardware gave already.
bool canBeChosen(int modeId, const ComponentDetails& details);

// The Control Mode a profile leaves chosen once it is taken, for the check of a section whose values depend
// on it (the cores' speeds only Manual writes, the curve optimizer Manual switches off, the temperature limit
// Manual takes over): the mode its operating-mode section brings where that section's check took it, else
// the one the page has chosen, which the import leaves as it is.
int modeAfterImport(const ImportHardwareEntry& section, int chosenNow);

} // namespace operatingmode
