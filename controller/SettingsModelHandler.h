#pragma once

#include "SettingsAccess.h"
#include "SettingsModel.h"
#include "ShellHooks.h"

#include <QString>
#include <QTimer>
#include <QVariant>

class CorvidHandler;
class LatestInstaller;
class SDKAccessor;
class SettingsIOHandler;

// Builds the two settings pages from what the machine offers, keeps their values in "Settings.json", and
// applies a change when the user presses Apply: the update interval goes to the window controller, the
// firmware-write switches, the clock unit, the discard confirmation and the user mode to the tuning
// controller. The rest of the program reads the applied values through SettingsAccess. Also drives the
// PROCHOT button, the update entries and the telemetry opt-in. GUI thread only; the update checker's
// results arrive queued.
class SettingsModelHandler : public SettingsHandlerHooks, public SettingsAccess {
    Q_OBJECT
public:
    // Component IDs of the controls.
    enum ControlId {
        IdUpdateInterval = 9000,
        IdSmartStressTest = 9001,
        IdStressTestDuration = 9002,
        IdUserMode = 9003,
        IdWriteQbxToBios = 9004,
        IdWriteCoToBios = 9005,
        IdWriteCsToBios = 9006,
        IdDisableProchot = 9007,
        IdClockUnitType = 9008,
        IdDiscardConfirmationPopup = 9009,
        IdLoadXprfProfileWarning = 9010,
        IdShowAdBanner = 9011,
        IdCurrentVersion = 9504,
        IdLatestVersion = 9505,
        IdDownloadPercentage = 9506,
        IdDefaultSettings = 9507,
        IdDefaultPreferences = 9508,
        IdFactoryReset = 9509,
        IdUserExperienceProgram = 9510,
    };

    struct Collaborators {
        SDKAccessor* sdk = nullptr; // null: no control that depends on the hardware
        CorvidHandler* telemetry = nullptr; // null: nothing recorded, no telemetry opt-in
        SettingsIOHandler* file = nullptr; // null: nothing read or stored
        LatestInstaller* installer = nullptr; // null: no update check
        SettingsControllerHooks* controller = nullptr; // null: applied values reach no handler
        // The hardware library was initialised at start-up: the tuning settings exist.
        bool processorSupported = false;
        int processorType = -1;
        QString installedVersion;

        // The program's: the shared accessor, telemetry handler, settings file, update checker and tuning
        // controller.
        static Collaborators program();
    };

    explicit SettingsModelHandler(Collaborators collaborators, QObject* parent = nullptr);
    ~SettingsModelHandler() override;

    // The program's handler, made on first use (not yet built: initialize does that).
    static SettingsModelHandler* getInstance();

    // Builds the pages, registers them with QML, loads the stored values and starts the update check.
    int initialize(QQmlApplicationEngine* engine) override;

    // ---- the applied values (0 or false for a control this machine's pages do not hold)
    int getUpdateInterval() override;
    bool getSmartStressTest() override;
    int getStressTestDuration() override;
    // Also makes it the user-mode screen's choice.
    int getUserMode() override;
    bool getWriteQBXToBIOS() override;
    bool getWriteCOToBIOS() override;
    bool getWriteCSToBIOS() override;
    int getClockUnitType() override;
    bool getDiscardConfirmationPopup() override;
    bool getLoadXPRFProfileWarning() override;
    bool readApplicationModeIsSet() override;
    void setDiscardConfirmationPopup(const bool& c_bValue) override;
    void setLoadXPRFProfileWarning(const bool& c_bValue) override;
    void setUserMode(const int& c_iValue) override;
    void setPROCHOTButtonDisabled(const bool& c_bValue) override;
    void showAllSettings() override;

    // Acts on every changed control, stores what is applied and makes it the value in force.
    void applySettings();
    // Every setting back to its built-in value, then applied: 0, or -1 when the pages hold no control.
    int handleRestoreDefaultSettings();
    // Takes the stored values that the controls can hold: 0 when any was taken, else -1.
    int loadSettings();
    // Which value of each control the settings file gets.
    enum class Stored { Selected, Current };
    // Writes the persisted controls: 0, or -1 when there is none or the file could not be written.
    int saveSettings(Stored which);
    // The processor runs in Manual operating mode (bit 1 of the operating-mode word).
    bool isManualOCMode();
    // Disables PROCHOT on processor 0; true on success.
    bool handleDisablePROCHOT();

    SettingsModel* model() const { return m_pModel; }
    // The control of that ID on a page, or null.
    SettingsComponent* findControl(int page, int id) const;
    // Ends the "telemetry package being handled" state (5 s after an opt-in, 30 s after an opt-out).
    const QTimer& corvidMsiTimer() const { return m_corvidMsiTimer; }

public slots:
    void handleSettingsIndexChanged();
    void handleStartUpdateOperation();
    void updateInstallerDownloadPercentage(const float& c_fValue);
    void updateInstallerinformation(const int& c_iUpdateAvailable, const QString& c_strLatestVersion);
    void handleShowUnverifiedBinaryPopup();

private slots:
    void handleBIsAppModeSet();

private:
    struct ControlSpec;
    SettingsComponent* makeControl(int page, const ControlSpec& spec);
    SettingsMenu* makeMenu(
        int index, const QString& c_strName, const QString& c_strImage, const QString& c_strContentPage);
    // Adds the group to the page when it holds a control; otherwise frees it.
    void addGroup(SettingsMenu* menu, SettingsQmlData* group);
    void buildPreferencesPage(SettingsMenu* menu);
    void buildGeneralPage(SettingsMenu* menu);
    // A component the hardware library describes as tunable.
    bool isTunable(int id) const;
    bool offersProchot() const;
    bool offersQbx() const;
    void actOnAppliedControl(SettingsComponent* control);
    // Edited and applied value := `value`, saved with the values in force.
    void directSet(int id, const QVariant& c_value);
    QVariant currentValue(int id) const;
    void logUserAction(const QString& c_strAction) const;

    Collaborators m_c;
    SettingsModel* m_pModel = nullptr;
    QTimer m_corvidMsiTimer;
};
