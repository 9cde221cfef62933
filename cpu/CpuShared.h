#pragma once

#include <QString>

class CorvidHandler;
class PreferencesIOHandler;
class SDKAccessor;

// What the processor pages' handlers work with. Null preferences or telemetry: nothing is saved or
// recorded.
struct CpuCollaborators {
    SDKAccessor* accessor = nullptr;
    PreferencesIOHandler* preferences = nullptr;
    CorvidHandler* telemetry = nullptr;
    int processorType = 0; // the processor classification
    QString processorName; // the brand string, for the titles "CPU - " + name

    // The shared accessor, preferences and telemetry, and the machine's processor.
    static CpuCollaborators program();
};

namespace cputext {

// The processor classification whose firmware takes only certain I/O clocks and rounds a chosen one up.
constexpr int kRoundedIoClockType = 22;

// A tooltip with the note that the firmware rounds the I/O clock up: the description, ".", a line break,
// then the note.
QString withIoClockRoundingNote(const QString& description);

// The title of the processor's card and of its record groups: "CPU - " and the processor name.
QString processorTitle(const QString& processorName);

// A page choice from the preferences (a panel open, a gauge shown): a missing value, or no preferences at
// all, means true.
bool preferenceFlag(const PreferencesIOHandler* preferences, const QString& section, const QString& key);

} // namespace cputext
