#pragma once

#include "SettingsRecords.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class CorvidHandler;
class SettingsModelHandler;

// The QML singleton "SettingsModel": the two settings pages (menuList), the cards of the user-mode screen,
// the page-level flags (apply pending, page touched), the values other pages follow (stress test
// duration, ad banner, hybrid user mode) and the update and telemetry states. It counts the controls
// whose edited value differs from the applied one; the actions themselves are its handler's. GUI thread
// only.
class SettingsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        bool bApplyRequired READ getBApplyRequired WRITE setBApplyRequired NOTIFY bApplyRequiredChanged)
    Q_PROPERTY(bool bRestartRequired READ getBRestartRequired WRITE setBRestartRequired NOTIFY
            bRestartRequiredChanged)
    Q_PROPERTY(QString strRestartString READ getStrRestartString CONSTANT)
    Q_PROPERTY(QList<SettingsMenu*> menuList READ getMenuList WRITE setMenuList NOTIFY menuListChanged)
    Q_PROPERTY(int iSelectedIndex READ getISelectedIndex WRITE setISelectedIndex NOTIFY iSelectedIndexChanged)
    // Read when the button is made: it is set without a signal.
    Q_PROPERTY(bool bIsPROCHOTBtnDisabled READ getBIsPROCHOTBtnDisabled CONSTANT)
    Q_PROPERTY(bool bSettingsPageModified READ getBSettingsPageModified WRITE setBSettingsPageModified NOTIFY
            bSettingsPageModifiedChanged)
    Q_PROPERTY(int iStressTestMinValue READ getIStressTestMinValue CONSTANT)
    Q_PROPERTY(int iStressTestMaxValue READ getIStressTestMaxValue CONSTANT)
    Q_PROPERTY(int iStressTestDuration READ getIStressTestDuration NOTIFY iStressTestDurationChanged)
    Q_PROPERTY(bool bAdBannerVisible READ getBAdBannerVisible NOTIFY bAdBannerVisibleChanged)
    Q_PROPERTY(QList<ApplicationModeSwitchComp*> applicationModeSwitchCompList READ
            getApplicationModeSwitchCompList CONSTANT)
    Q_PROPERTY(int iApplicationModeSelectedIndex READ getIApplicationModeSelectedIndex WRITE
            setIApplicationModeSelectedIndex NOTIFY iApplicationModeSelectedIndexChanged)
    Q_PROPERTY(
        bool bIsAppModeInHybridMode READ getBIsAppModeInHybridMode NOTIFY bIsAppModeInHybridModeChanged)
    Q_PROPERTY(bool bLatestInstallerAvailable READ getBLatestInstallerAvailable NOTIFY
            bLatestInstallerAvailableChanged)
    Q_PROPERTY(bool bUpdateButtonDisabled READ getBUpdateButtonDisabled NOTIFY bUpdateButtonDisabledChanged)
    Q_PROPERTY(bool bIsCorvidMsiRunning READ getBIsCorvidMsiRunning NOTIFY bIsCorvidMsiRunningChanged)

public:
    static constexpr int kPreferencesPage = 0;
    static constexpr int kGeneralPage = 1;

    SettingsModel(SettingsModelHandler* handler, CorvidHandler* telemetry);
    ~SettingsModel() override;

    bool getBApplyRequired() const { return m_bApplyRequired; }
    bool getBRestartRequired() const { return m_bRestartRequired; }
    QString getStrRestartString() const { return m_strRestartString; }
    QList<SettingsMenu*> getMenuList() const { return m_menuList; }
    int getISelectedIndex() const { return m_iSelectedIndex; }
    bool getBIsPROCHOTBtnDisabled() const { return m_bIsPROCHOTBtnDisabled; }
    bool getBSettingsPageModified() const { return m_bSettingsPageModified; }
    int getIStressTestMinValue() const { return m_iStressTestMinValue; }
    int getIStressTestMaxValue() const { return m_iStressTestMaxValue; }
    int getIStressTestDuration() const { return m_iStressTestDuration; }
    bool getBAdBannerVisible() const { return m_bAdBannerVisible; }
    QList<ApplicationModeSwitchComp*> getApplicationModeSwitchCompList() const
    {
        return m_applicationModeSwitchCompList;
    }
    int getIApplicationModeSelectedIndex() const { return m_iApplicationModeSelectedIndex; }
    bool getBIsAppModeInHybridMode() const { return m_bIsAppModeInHybridMode; }
    bool getBLatestInstallerAvailable() const { return m_bLatestInstallerAvailable; }
    bool getBUpdateButtonDisabled() const { return m_bUpdateButtonDisabled; }
    bool getBIsCorvidMsiRunning() const { return m_bIsCorvidMsiRunning; }
    // Controls whose apply flag is set, as counted from their signals.
    int pendingCount() const { return m_iPendingCount; }

    void setBApplyRequired(const bool& c_bValue);
    void setBRestartRequired(const bool& c_bValue);
    void setMenuList(const QList<SettingsMenu*>& c_menuList);
    void setISelectedIndex(const int& c_iValue);
    void setBSettingsPageModified(const bool& c_bValue);
    void setIApplicationModeSelectedIndex(const int& c_iValue);

    // ---- what the handler writes
    void setBIsPROCHOTBtnDisabled(const bool& c_bValue) { m_bIsPROCHOTBtnDisabled = c_bValue; }
    void setIStressTestDuration(const int& c_iValue);
    void setBAdBannerVisible(const bool& c_bValue);
    void setBIsAppModeInHybridMode(const bool& c_bValue);
    void setBLatestInstallerAvailable(const bool& c_bValue);
    void setBUpdateButtonDisabled(const bool& c_bValue);
    void setBIsCorvidMsiRunning(const bool& c_bValue);
    void setApplicationModeSwitchCompList(const QList<ApplicationModeSwitchComp*>& c_list)
    {
        m_applicationModeSwitchCompList = c_list;
    }
    // Both pages' controls, page by page, group by group.
    QList<SettingsComponent*> controls(int page) const;
    QList<SettingsComponent*> allControls() const;

    Q_INVOKABLE void discardButtonClicked();
    Q_INVOKABLE void applyAndSaveSettings();
    Q_INVOKABLE int getPreferencePageIndex() const { return kPreferencesPage; }
    Q_INVOKABLE int getGeneralPageIndex() const { return kGeneralPage; }
    Q_INVOKABLE int getDisablePROCHOTIndex() const { return 9007; }
    Q_INVOKABLE int getLatestVersionIndex() const { return 9505; }
    Q_INVOKABLE int getRestoreDefaultSettingsIndex() const { return 9507; }
    Q_INVOKABLE int getResetPreferencesIndex() const { return 9508; }
    Q_INVOKABLE int getFactoryResetIndex() const { return 9509; }
    Q_INVOKABLE int getReportABugIndex() const { return 9511; }
    Q_INVOKABLE int getQupexIndex() const { return 9510; }
    // Whether PROCHOT may be disabled now (the processor is in Manual mode); sets the pop-up's text.
    Q_INVOKABLE bool getPROCHOTButtonAction();
    Q_INVOKABLE QString getPopUpString() const { return m_strPopUpString; }
    // True when PROCHOT was disabled; the button then stays grey.
    Q_INVOKABLE bool applyPROCHOTDisable();
    // False when the defaults were restored and applied; true when the pages hold no control.
    Q_INVOKABLE bool restoreDefaultSettings();
    Q_INVOKABLE bool resetPreferences();
    Q_INVOKABLE void logCorvidAdImageClick();

public slots:
    // The update checker asks the program to close (it runs the installer).
    void closeUIApp();
    void onShowUnverifiedBinaryPopup();
    void handleSetStressTestDuration(QVariant c_varStressTestDuration);
    void handleSetAdBannerVisibility(QVariant c_varAdBannerVisible);
    void handleAppModeChange(QVariant c_varAppModeIndex);

private slots:
    void handleApplyReqChange(SettingsComponent* data);

signals:
    void bApplyRequiredChanged();
    void bRestartRequiredChanged();
    void iSelectedIndexChanged();
    void menuListChanged();
    void signalStartUpdateOperation();
    void exitUI();
    void showUnverifiedBinaryPopup();
    void bSettingsPageModifiedChanged();
    void iStressTestDurationChanged();
    void bAdBannerVisibleChanged();
    void iApplicationModeSelectedIndexChanged();
    // The user pressed Proceed on the user-mode screen.
    void signalBIsAppModeSet();
    void bIsAppModeInHybridModeChanged();
    void bLatestInstallerAvailableChanged();
    void bUpdateButtonDisabledChanged();
    void bIsCorvidMsiRunningChanged();

private:
    friend class SettingsModelHandler;

    SettingsModelHandler* m_pHandler;
    CorvidHandler* m_pTelemetry;

    bool m_bApplyRequired = false;
    bool m_bRestartRequired = false;
    QString m_strRestartString;
    QList<SettingsMenu*> m_menuList;
    int m_iSelectedIndex = 0;
    bool m_bIsPROCHOTBtnDisabled = false;
    bool m_bSettingsPageModified = false;
    const int m_iStressTestMinValue = 10; // seconds
    const int m_iStressTestMaxValue = 600; // seconds
    int m_iStressTestDuration = 30; // seconds
    bool m_bAdBannerVisible = true;
    QList<ApplicationModeSwitchComp*> m_applicationModeSwitchCompList;
    int m_iApplicationModeSelectedIndex = 0;
    bool m_bIsAppModeInHybridMode = false;
    bool m_bLatestInstallerAvailable = false;
    bool m_bUpdateButtonDisabled = false;
    bool m_bIsCorvidMsiRunning = false;

    int m_iPendingCount = 0;
    // Changes that need a restart: no setting asks for one, so it stays 0.
    int m_iRestartCount = 0;
    QString m_strPopUpString;
};
