#pragma once

#include <QString>

// The telemetry code's diagnostics, handed to the program's one log sink.
void telemetryLog(const QString& text);
