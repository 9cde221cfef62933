#pragma once

// The user settings as the rest of the program reads them. The settings pages' handler implements it;
// tuning handlers and the controller take a pointer in their constructors, so a test hands in its own
// values and no handler reaches for a global. Every getter answers the value last applied, never one
// the user is still editing on the settings page.
//
// A null pointer means "no settings yet": callers then treat every toggle as off and every number as 0,
// as the getters themselves do for a control the page does not hold. A caller that needs the values a
// fresh installation starts with instead (the controller does) uses DefaultSettings below.
class SettingsAccess {
public:
    virtual ~SettingsAccess() = default;

    virtual int getUpdateInterval() = 0; // 9000, seconds
    virtual bool getSmartStressTest() = 0; // 9001
    virtual int getStressTestDuration() = 0; // 9002, seconds
    virtual int getUserMode() = 0; // 9003: 0 basic, 1 advanced, 2 hybrid
    virtual bool getWriteQBXToBIOS() = 0; // 9004
    virtual bool getWriteCOToBIOS() = 0; // 9005
    virtual bool getWriteCSToBIOS() = 0; // 9006
    virtual int getClockUnitType() = 0; // 9008: 0 MHz, 1 MT/s
    virtual bool getDiscardConfirmationPopup() = 0; // 9009
    virtual bool getLoadXPRFProfileWarning() = 0; // 9010
    virtual bool readApplicationModeIsSet() = 0;

    // Direct sets: take effect and are saved at once, without the page's Apply.
    virtual void setDiscardConfirmationPopup(const bool& c_bValue) = 0;
    virtual void setLoadXPRFProfileWarning(const bool& c_bValue) = 0;
    virtual void setUserMode(const int& c_iValue) = 0;
    // The operating-mode handler greys the "Disable PROCHOT" button once PROCHOT is off.
    virtual void setPROCHOTButtonDisabled(const bool& c_bValue) = 0;
    // The tuning warning was accepted: the settings hidden until then (stress test, tuning) are shown.
    virtual void showAllSettings() = 0;
};

// The values of a fresh installation, for a caller that runs before the settings pages exist. The direct
// sets go nowhere: there is no file to keep them in yet.
class DefaultSettings : public SettingsAccess {
public:
    int getUpdateInterval() override { return 1; }
    bool getSmartStressTest() override { return false; }
    int getStressTestDuration() override { return 30; }
    int getUserMode() override { return 0; }
    bool getWriteQBXToBIOS() override { return false; }
    bool getWriteCOToBIOS() override { return false; }
    bool getWriteCSToBIOS() override { return false; }
    int getClockUnitType() override { return 1; }
    bool getDiscardConfirmationPopup() override { return true; }
    bool getLoadXPRFProfileWarning() override { return true; }
    bool readApplicationModeIsSet() override { return false; }
    void setDiscardConfirmationPopup(const bool&) override { }
    void setLoadXPRFProfileWarning(const bool&) override { }
    void setUserMode(const int&) override { }
    void setPROCHOTButtonDisabled(const bool&) override { }
    void showAllSettings() override { }
};

// What applying the settings pages asks of the tuning controller: the firmware-write switches, the memory
// clock unit, the discard confirmation and the user mode reach the handlers and the common model through
// it. The tuning controller implements it; tests hand in their own.
class SettingsControllerHooks {
public:
    virtual ~SettingsControllerHooks() = default;

    // "Write QBX to BIOS", "Write CO to BIOS", "Write CS to BIOS": each handler concerned re-writes its
    // values with the new persistence choice inside one apply batch.
    virtual void setWriteQbxToBios(const bool& c_bValue) = 0;
    virtual void setWriteCoToBios(const bool& c_bValue) = 0;
    virtual void setWriteCsToBios(const bool& c_bValue) = 0;
    // "Clock Unit Type": 0 MHz, 1 MT/s.
    virtual void notifyClockUnitTypeChanged(const int& c_iUnit) = 0;
    // "Discard Confirmation Popup": true asks before unapplied changes are dropped.
    virtual void setDontShowDiscardPopUp(const bool& c_bShow) = 0;
    // The user chose a user mode (on the user-mode screen or the settings page).
    virtual void handleBIsAppModeSet(const bool& c_bValue) = 0;
    // The user mode in force changed: 0 basic, 1 advanced, 2 hybrid.
    virtual void handleAppModeChange(const int& c_iValue) = 0;
};
