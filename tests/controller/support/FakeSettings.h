/*
 * Stands in for the stored settings with plain memory. Each getter returns the field of its
 * setting, so a test assigns the field before the code under test asks for it. A setter writes the
 * field first and then adds the setting's name to `sets`, so a later read sees the new value. The
 * test looks at both afterwards: the log tells which settings were set and in what order, the
 * fields tell the values.
 */
#pragma once

#include "SettingsAccess.h"

#include <QStringList>

namespace tmtest {

// Settings for tests of handlers and the controller: public fields with the settings pages' built-in
// values, and a log of the direct sets.
class FakeSettings : public SettingsAccess {
public:
    int updateInterval = 1;
    bool smartStressTest = false;
    int stressTestDuration = 30;
    int userMode = 0;
    bool writeQbxToBios = false;
    bool writeCoToBios = false;
    bool writeCsToBios = false;
    int clockUnitType = 1;
    bool discardConfirmationPopup = true;
    bool loadXprfProfileWarning = true;
    bool applicationModeIsSet = true;
    // No getter here returns this one; a test reads the field itself.
    bool prochotButtonDisabled = false;
    // Holds names without values; a set to the value already held is logged too.
    QStringList sets;

    int getUpdateInterval() override { return updateInterval; }
    bool getSmartStressTest() override { return smartStressTest; }
    int getStressTestDuration() override { return stressTestDuration; }
    int getUserMode() override { return userMode; }
    bool getWriteQBXToBIOS() override { return writeQbxToBios; }
    bool getWriteCOToBIOS() override { return writeCoToBios; }
    bool getWriteCSToBIOS() override { return writeCsToBios; }
    int getClockUnitType() override { return clockUnitType; }
    bool getDiscardConfirmationPopup() override { return discardConfirmationPopup; }
    bool getLoadXPRFProfileWarning() override { return loadXprfProfileWarning; }
    bool readApplicationModeIsSet() override { return applicationModeIsSet; }
    void setDiscardConfirmationPopup(const bool& c_bValue) override
    {
        discardConfirmationPopup = c_bValue;
        sets << QStringLiteral("DiscardConfirmationPopup");
    }
    void setLoadXPRFProfileWarning(const bool& c_bValue) override
    {
        loadXprfProfileWarning = c_bValue;
        sets << QStringLiteral("LoadXPRFProfileWarning");
    }
    void setUserMode(const int& c_iValue) override
    {
        userMode = c_iValue;
        sets << QStringLiteral("UserMode");
    }
    void setPROCHOTButtonDisabled(const bool& c_bValue) override
    {
        prochotButtonDisabled = c_bValue;
        sets << QStringLiteral("PROCHOTButtonDisabled");
    }
    void showAllSettings() override { sets << QStringLiteral("showAllSettings"); }
};

} // namespace tmtest
