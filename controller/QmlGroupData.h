#pragma once

#include "QmlCompData.h"

#include <QList>
#include <QObject>
#include <QString>

// A group row of the pop-up trees: the changed controls of one display group (a component ID with a
// label row, e.g. 7001 "Additional Controls"). Owns its rows. Made with new and no parent; its hardware
// node owns it.
class QmlGroupData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strQmlGroupName READ getStrQmlGroupName CONSTANT)
    Q_PROPERTY(bool bQmlGroupDataSelected READ getBQmlGroupDataSelected WRITE setBQmlGroupDataSelected NOTIFY
            bQmlGroupDataSelectedChanged)
    Q_PROPERTY(bool bQmlGroupDataSupported READ getBQmlGroupDataSupported CONSTANT)
    // The apply tree shows no tick box on group rows; the import/export tree does.
    Q_PROPERTY(bool bIsQmlGroupSelectionVisible READ getBIsQmlGroupSelectionVisible CONSTANT)
    Q_PROPERTY(QList<QmlCompData*> listQmlCompData READ getListQmlCompData CONSTANT)

public:
    QmlGroupData() = default;
    ~QmlGroupData() override;

    int getIGroupConfigID() const { return m_iGroupConfigID; }
    QString getStrQmlGroupName() const { return m_strQmlGroupName; }
    bool getBQmlGroupDataSelected() const { return m_bQmlGroupDataSelected; }
    bool getBQmlGroupDataSupported() const { return m_bQmlGroupDataSupported; }
    bool getBIsQmlGroupSelectionVisible() const { return m_bIsQmlGroupSelectionVisible; }
    QList<QmlCompData*> getListQmlCompData() const { return m_listQmlCompData; }
    // Some row of the group takes effect only after a restart.
    bool getBIsRestartGroup() const { return m_bIsRestartGroup; }

    void setIGroupConfigID(const int& c_iValue) { m_iGroupConfigID = c_iValue; }
    void setStrQmlGroupName(const QString& c_strValue);
    void setBQmlGroupDataSupported(const bool& c_bValue) { m_bQmlGroupDataSupported = c_bValue; }
    void setBIsQmlGroupSelectionVisible(const bool& c_bValue) { m_bIsQmlGroupSelectionVisible = c_bValue; }
    void setBIsRestartGroup(const bool& c_bValue) { m_bIsRestartGroup = c_bValue; }
    // Takes ownership; a null row is ignored.
    void appendQmlCompData(QmlCompData* comp);

    // On a change: stores, emits bQmlGroupDataSelectedChanged, then notifyGroupDataSelectedChanged and,
    // for a restart group, notifyRestartGroupDataSelectedChanged.
    void setBQmlGroupDataSelected(const bool& c_bValue);

signals:
    void bQmlGroupDataSelectedChanged();
    void notifyGroupDataSelectedChanged(const int& c_iGroupConfigID, const bool& c_bValue);
    void notifyRestartGroupDataSelectedChanged(const int& c_iGroupConfigID, const bool& c_bValue);

public slots:
    // Follows another group's tick: the group named by the ID itself does nothing.
    void selectOrDeSelectBQmlGroupData(const int& c_iGroupConfigID, const bool& c_bValue);

private:
    int m_iGroupConfigID = 0;
    QString m_strQmlGroupName;
    bool m_bQmlGroupDataSelected = false;
    bool m_bQmlGroupDataSupported = false;
    bool m_bIsQmlGroupSelectionVisible = false;
    QList<QmlCompData*> m_listQmlCompData;
    bool m_bIsRestartGroup = false;
};
