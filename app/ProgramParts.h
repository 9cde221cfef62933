#pragma once

#include "Program.h"

// The tuning areas' handlers and the controllers of this build of the program.
ProgramParts programParts();
