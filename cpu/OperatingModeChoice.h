#pragma once

class SDKAccessor;

namespace operatingmode {

// Whether the Control Mode switch offers an operating mode to choose: Default always; any other mode when the
// hardware describes it and lets it be tuned. The one answer for the switch, for the mode a profile or a
// state file brings, for the values only that mode writes (the cores' speeds and voltages only Manual
// writes), and for the apply.
bool canBeChosen(const SDKAccessor& sdk, int modeId);

} // namespace operatingmode
