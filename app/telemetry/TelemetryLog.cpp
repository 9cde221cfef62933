/*
 * Takes a diagnostics text and discards it; Q_UNUSED only silences the unused-parameter warning.
 */
#include "TelemetryLog.h"

void telemetryLog(const QString& text)
{
    Q_UNUSED(text);
}
