#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One choice of the system tuning-mode switch ("Default", "Auto Overclock", "Custom"): its place in the
// switch, texts and picture, and whether it is offered.
class SystemTuningSwitchComp : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iSwitchCompIndex READ getISwitchCompIndex CONSTANT)
    Q_PROPERTY(QString strSwitchCompName READ getStrSwitchCompName CONSTANT)
    Q_PROPERTY(QString strSwitchCompToolTip READ getStrSwitchCompToolTip CONSTANT)
    Q_PROPERTY(bool bSwitchCompVisible READ getBSwitchCompVisible NOTIFY bSwitchCompVisibleChanged)
    Q_PROPERTY(bool bSwitchCompEnabled READ getBSwitchCompEnabled NOTIFY bSwitchCompEnabledChanged)
    Q_PROPERTY(bool bSwitchCompSelected READ getBSwitchCompSelected WRITE setBSwitchCompSelected NOTIFY
            bSwitchCompSelectedChanged)
    Q_PROPERTY(QString strSystemTuningModeIcon READ getStrSystemTuningModeIcon CONSTANT)

public:
    explicit SystemTuningSwitchComp(QObject* parent = nullptr);
    ~SystemTuningSwitchComp() override;

    int getISwitchCompIndex() const { return m_iIndex; }
    QString getStrSwitchCompName() const { return m_strName; }
    QString getStrSwitchCompToolTip() const { return m_strToolTip; }
    bool getBSwitchCompVisible() const { return m_bVisible; }
    bool getBSwitchCompEnabled() const { return m_bEnabled; }
    bool getBSwitchCompSelected() const { return m_bSelected; }
    QString getStrSystemTuningModeIcon() const { return m_strIcon; }

    // Set while the handler builds the switch, before QML reads it.
    void setISwitchCompIndex(const int& c_iValue) { m_iIndex = c_iValue; }
    void setStrSwitchCompName(const QString& c_strValue) { m_strName = c_strValue; }
    void setStrSwitchCompToolTip(const QString& c_strValue) { m_strToolTip = c_strValue; }
    void setStrSystemTuningModeIcon(const QString& c_strValue) { m_strIcon = c_strValue; }

    void setBSwitchCompVisible(const bool& c_bValue);
    void setBSwitchCompEnabled(const bool& c_bValue);
    // Becoming selected is also announced with the entry's index.
    void setBSwitchCompSelected(const bool& c_bValue);

signals:
    void bSwitchCompVisibleChanged();
    void bSwitchCompEnabledChanged();
    void bSwitchCompSelectedChanged();
    void notifySwitchCompSelected(int c_iIndex);

private:
    int m_iIndex = 0;
    QString m_strName;
    QString m_strToolTip;
    bool m_bVisible = false;
    bool m_bEnabled = false;
    bool m_bSelected = false;
    QString m_strIcon;
};

// The tuning-mode switch: its title and its choices in switch order (index = tuning mode).
class SystemTuningSwitchList : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<SystemTuningSwitchComp*> listTuningSwitchModel READ getListTuningSwitchModel NOTIFY
            listTuningSwitchModelChanged)
    Q_PROPERTY(QString strSystemTuningSwitchTitle READ getStrSystemTuningSwitchTitle CONSTANT)

public:
    explicit SystemTuningSwitchList(QObject* parent = nullptr);
    ~SystemTuningSwitchList() override;

    QList<SystemTuningSwitchComp*> getListTuningSwitchModel() const { return m_list; }
    QString getStrSystemTuningSwitchTitle() const { return m_strTitle; }
    // The entry at that index; null past the end.
    SystemTuningSwitchComp* entry(int index) const { return m_list.value(index, nullptr); }

    void setStrSystemTuningSwitchTitle(const QString& c_strValue) { m_strTitle = c_strValue; }
    // Takes the entry; a null entry is skipped.
    void appendSwitch(SystemTuningSwitchComp* entry);

signals:
    void listTuningSwitchModelChanged();

private:
    QList<SystemTuningSwitchComp*> m_list;
    QString m_strTitle;
};
