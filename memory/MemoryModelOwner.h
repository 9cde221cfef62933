#pragma once

#include "SettingsAccess.h"

#include <QString>

// What the memory page's models ask of the handler that builds and owns them. The handler implements it;
// tests of a model alone hand in their own.
class MemoryModelOwner {
public:
    virtual ~MemoryModelOwner() = default;

    // The user settings; null while there are none (clocks in MHz, no warning before a profile load).
    virtual SettingsAccess* settingsAccess() const = 0;
    // Keeps a dashboard tile's or group's expanded state in the preferences.
    virtual void saveControlExpandedStateDashboard(const int& c_iControlID, const bool& c_bValue) = 0;
    // The memory's hardware entry in the profile pop-ups: "RAM - " + installed size + " " + type.
    virtual QString memoryHardwareName() const = 0;
};

// The clock unit setting (9008): clocks are shown doubled, in MT/s, when it is not 0.
inline bool clockUnitIsMts(const MemoryModelOwner* owner)
{
    SettingsAccess* settings = owner ? owner->settingsAccess() : nullptr;
    return settings && settings->getClockUnitType() != 0;
}
