#pragma once

#include "HandlerConfiguration.h"

#include <QList>
#include <QString>

class CorvidHandler;
class PreferencesIOHandler;
class SDKAccessor;
class SettingsAccess;

// What the operating-mode and graphics handlers work with. Null pointers are allowed but the accessor's:
// no settings means every toggle off, no preferences means the panel states are not kept, no telemetry
// means nothing is recorded.
struct CpuHandlerCollaborators {
    SDKAccessor* accessor = nullptr;
    SettingsAccess* settings = nullptr;
    PreferencesIOHandler* preferences = nullptr;
    CorvidHandler* telemetry = nullptr;
    int processorType = 0; // the processor classification
    QString processorName;

    // The program's: the shared accessor, preferences and telemetry, the machine's processor. The settings
    // arrive later (the handlers' setSettings), once the settings pages exist.
    static CpuHandlerCollaborators program();
};

// Every record of a section, whatever group it came in.
inline QList<TuningRecord> recordsOf(const ImportHardwareEntry& entry)
{
    QList<TuningRecord> records;
    for (const TuningRecordGroup& group : entry.listGroups)
        records.append(group.listRecords);
    return records;
}
