#pragma once

#include "CpuShared.h"
#include "HandlerConfiguration.h"

#include <QList>

class SettingsAccess;

// What the operating-mode and graphics handlers work with: the processor pages' shared collaborators and
// the settings, whose "Write QBX to BIOS" and "Write CO to BIOS" decide their write targets. Null settings
// mean every toggle off.
struct CpuHandlerCollaborators : CpuCollaborators {
    SettingsAccess* settings = nullptr;

    // The program's; the settings arrive later (the handlers' setSettings), once the settings pages exist.
    static CpuHandlerCollaborators program() { return { CpuCollaborators::program(), nullptr }; }
};

// Every record of a section, whatever group it came in.
inline QList<TuningRecord> recordsOf(const ImportHardwareEntry& entry)
{
    QList<TuningRecord> records;
    for (const TuningRecordGroup& group : entry.listGroups)
        records.append(group.listRecords);
    return records;
}
