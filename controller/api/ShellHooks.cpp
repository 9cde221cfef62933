/*
 * Supplies the one out-of-line definition of the settings handler interface's destructor.
 */
#include "ShellHooks.h"

SettingsHandlerHooks::~SettingsHandlerHooks() = default;
