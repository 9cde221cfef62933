#pragma once

#include <QList>
#include <QObject>
#include <QString>

class SystemModelControlComp;
class SystemModelHandler;

// The view model of the System pages (the QML singleton "SystemModel"): the dashboard's tiles, the tuning
// view's controls and the system tuning mode, 0 Default, 1 Auto Overclock, 2 Custom (the index of the
// choice in the switch). The mode in force (iSystemTuningMode) moves only by the handler's rules; the
// user's pick (the selected mode) goes to the handler, which drives the processor and memory areas and
// learns the outcome from them.
class SystemModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool bSystemTuningSupported READ getBSystemTuningSupported CONSTANT)
    Q_PROPERTY(QString strSystemTuningModeMetricsValue READ getStrSystemTuningModeMetricsValue NOTIFY
            strSystemTuningModeMetricsValueChanged)
    Q_PROPERTY(bool bSystemTuningModeMetricsVisible READ getBSystemTuningModeMetricsVisible WRITE
            setBSystemTuningModeMetricsVisible NOTIFY bSystemTuningModeMetricsVisibleChanged)
    Q_PROPERTY(bool bSystemTuningModeTuningVisible READ getBSystemTuningModeTuningVisible WRITE
            setBSystemTuningModeTuningVisible NOTIFY bSystemTuningModeTuningVisibleChanged)
    Q_PROPERTY(QList<QObject*> listSystemTuningModeComp READ getListSystemTuningModeComp NOTIFY
            listSystemTuningModeCompChanged)
    Q_PROPERTY(QList<QObject*> listSystemControlCompDashboard READ getListSystemControlCompDashboard NOTIFY
            listSystemControlCompDashboardChanged)
    Q_PROPERTY(QList<QObject*> listSystemControlCompTuning READ getListSystemControlCompTuning NOTIFY
            listSystemControlCompTuningChanged)
    Q_PROPERTY(bool bIsLiveStatusSystemDashboardCompVisible READ getBIsLiveStatusSystemDashboardCompVisible
            NOTIFY bIsLiveStatusSystemDashboardCompVisibleChanged)
    Q_PROPERTY(int iSystemTuningMode READ getISystemTuningMode NOTIFY iSystemTuningModeChanged)

public:
    enum Mode { Default = 0, AutoOverclock = 1, Custom = 2 };

    // `handler` hears when a pick is taken back; it may be null (the model alone).
    explicit SystemModel(SystemModelHandler* handler, QObject* parent = nullptr);
    ~SystemModel() override;

    bool getBSystemTuningSupported() const { return m_bSystemTuningSupported; }
    QString getStrSystemTuningModeMetricsValue() const { return m_strSystemTuningModeMetricsValue; }
    bool getBSystemTuningModeMetricsVisible() const { return m_bSystemTuningModeMetricsVisible; }
    bool getBSystemTuningModeTuningVisible() const { return m_bSystemTuningModeTuningVisible; }
    QList<QObject*> getListSystemTuningModeComp() const { return m_listSystemTuningModeComp; }
    QList<QObject*> getListSystemControlCompDashboard() const { return m_listDashboard; }
    QList<QObject*> getListSystemControlCompTuning() const { return m_listTuning; }
    bool getBIsLiveStatusSystemDashboardCompVisible() const
    {
        return m_bIsLiveStatusSystemDashboardCompVisible;
    }
    int getISystemTuningMode() const { return m_iSystemTuningMode; }
    int getISystemTuningModeSelected() const { return m_iSystemTuningModeSelected; }

    // The dashboard tile or tuning control at a list position; null past the end.
    SystemModelControlComp* dashboardTile(int position) const;
    SystemModelControlComp* tuningControl(int position) const;

    // Stored without a signal: it is set once, when the tuning view is complete, before QML reads it.
    void setBSystemTuningSupported(const bool& c_bValue) { m_bSystemTuningSupported = c_bValue; }
    void setBSystemTuningModeMetricsVisible(const bool& c_bValue);
    void setBSystemTuningModeTuningVisible(const bool& c_bValue);
    void setBIsLiveStatusSystemDashboardCompVisible(const bool& c_bValue);
    // The model takes the tile or control; a null one is skipped.
    void appendDashboardTile(SystemModelControlComp* tile);
    void appendTuningControl(SystemModelControlComp* control);

    // The mode in force. It also becomes the selected mode, so the switch shows what is in force.
    void setSystemTuningMode(int c_iValue);
    // Shows or hides one choice of the tuning-mode switch (the content of the first tuning control).
    void setSwitchEntryVisible(int c_iIndex, bool c_bValue);

    // The user's pick, before the rules have run.
    Q_INVOKABLE void setISystemTuningModeSelected(int c_iValue);
    // The pick was cancelled (the memory-profile confirmation was declined): back to the mode in force.
    Q_INVOKABLE void reverSystemTuningModeSelected();
    Q_INVOKABLE bool bIsSystemControlCompIndexLiveStatus(int c_iIndex) const;
    Q_INVOKABLE bool bIsSystemControlCompIndexSystem(int c_iIndex) const;
    Q_INVOKABLE bool bIsSystemControlCompIndexCPU(int c_iIndex) const;
    Q_INVOKABLE bool bIsSystemControlCompIndexRAM(int c_iIndex) const;

signals:
    void strSystemTuningModeMetricsValueChanged();
    void bSystemTuningModeMetricsVisibleChanged();
    void bSystemTuningModeTuningVisibleChanged();
    void listSystemTuningModeCompChanged();
    void listSystemControlCompDashboardChanged();
    void listSystemControlCompTuningChanged();
    void bIsLiveStatusSystemDashboardCompVisibleChanged();
    void iSystemTuningModeChanged();

    void iSystemTuningModeSelectedChanged(int c_iSystemTuningModeSelected);
    // Raised by the pages.
    void toggleAllLiveStatusSystemComponentVisiblity(bool c_bValue);
    void confirmSystemTuningOCModeManual();
    // For the pages: the user picked the Manual operating mode, which needs a confirmation.
    void showManualModeConfirmationPopUp();

private:
    SystemModelHandler* m_pHandler;
    bool m_bSystemTuningSupported = false;
    QString m_strSystemTuningModeMetricsValue;
    bool m_bSystemTuningModeMetricsVisible = false;
    bool m_bSystemTuningModeTuningVisible = false;
    QList<QObject*> m_listSystemTuningModeComp;
    QList<QObject*> m_listDashboard;
    QList<QObject*> m_listTuning;
    bool m_bIsLiveStatusSystemDashboardCompVisible = false;
    int m_iSystemTuningMode = Default;
    int m_iSystemTuningModeSelected = Default;
};
