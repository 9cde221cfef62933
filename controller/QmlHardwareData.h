#pragma once

#include "QmlGroupData.h"

#include <QList>
#include <QObject>
#include <QString>

// A hardware row of the pop-up trees ("CPU - <name>", "RAM - <name>"): its groups, its tick and the
// partial mark shown while some but not all of its groups are ticked. Owns its groups. Made with new and
// no parent; whoever builds the tree owns it.
class QmlHardwareData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strQmlHardwareDataName READ getStrQmlHardwareDataName CONSTANT)
    Q_PROPERTY(bool bQmlHardwareDataSupported READ getBQmlHardwareDataSupported CONSTANT)
    Q_PROPERTY(bool bQmlHardwareDataSelected READ getBQmlHardwareDataSelected WRITE
            setBQmlHardwareDataSelected NOTIFY bQmlHardwareDataSelectedChanged)
    Q_PROPERTY(bool bQmlHardwareDataException READ getBQmlHardwareDataException NOTIFY
            bQmlHardwareDataExceptionChanged)
    Q_PROPERTY(bool bShowPartialHardwareSelected READ getBShowPartialHardwareSelected NOTIFY
            bShowPartialHardwareSelectedChanged)
    Q_PROPERTY(QString strQmlHardwareViewMode READ getStrQmlHardwareViewMode CONSTANT)
    Q_PROPERTY(QList<QmlGroupData*> listQmlGroupData READ getListQmlGroupData CONSTANT)

public:
    QmlHardwareData() = default;
    ~QmlHardwareData() override;

    QString getStrQmlHardwareDataName() const { return m_strQmlHardwareDataName; }
    bool getBQmlHardwareDataSupported() const { return m_bQmlHardwareDataSupported; }
    bool getBQmlHardwareDataSelected() const { return m_bQmlHardwareDataSelected; }
    bool getBQmlHardwareDataException() const { return m_bQmlHardwareDataException; }
    bool getBShowPartialHardwareSelected() const { return m_bShowPartialHardwareSelected; }
    QString getStrQmlHardwareViewMode() const { return m_strQmlHardwareViewMode; }
    QList<QmlGroupData*> getListQmlGroupData() const { return m_listQmlGroupData; }

    // Copied from the matching hardware card: 1 system, 2 processor, 4 memory; 0 when none matched.
    int getIHardwareType() const { return m_iHardwareType; }
    int getIHardwareIndex() const { return m_iHardwareIndex; }
    int getIHardwareAuxIndex() const { return m_iHardwareAuxIndex; }
    // IDs of the groups ticked under this node, kept by the tree builder.
    QList<qint32>& listSelectedGroupIds() { return m_listSelectedGroupIds; }
    const QList<qint32>& listSelectedGroupIds() const { return m_listSelectedGroupIds; }

    void setStrQmlHardwareDataName(const QString& c_strValue);
    void setBQmlHardwareDataSupported(const bool& c_bValue) { m_bQmlHardwareDataSupported = c_bValue; }
    void setStrQmlHardwareViewMode(const QString& c_strValue);
    void setIHardwareType(const int& c_iValue) { m_iHardwareType = c_iValue; }
    void setIHardwareIndex(const int& c_iValue) { m_iHardwareIndex = c_iValue; }
    void setIHardwareAuxIndex(const int& c_iValue) { m_iHardwareAuxIndex = c_iValue; }
    // Takes ownership; a null group is ignored.
    void appendQmlGroupData(QmlGroupData* group);
    // Passes the group's tick changes on as notifyHardwareGroupSelectionChanged with this node.
    void followGroup(QmlGroupData* group);
    // The group with that display-group ID, or null.
    QmlGroupData* findGroup(const int& c_iGroupConfigID) const;
    // Books a group's new tick: the list of ticked groups, the partial mark, and the node's own tick, which
    // follows a ticked group at once but an unticked one only when no group is left ticked.
    void trackGroupSelection(const int& c_iGroupConfigID, const bool& c_bValue);

    // The tick box: stores and signals a change, gives every group the same tick (each group that
    // changes signals), then clears the partial mark.
    void setBQmlHardwareDataSelected(const bool& c_bValue);
    // The node's own tick alone, without touching its groups: the tree builder follows the groups with it.
    void setBQmlHardwareDataSelectedOnly(const bool& c_bValue);
    void setBQmlHardwareDataException(const bool& c_bValue);
    void setBShowPartialHardwareSelected(const bool& c_bValue);

signals:
    void bQmlHardwareDataSelectedChanged();
    void bQmlHardwareDataExceptionChanged();
    void bShowPartialHardwareSelectedChanged();
    void notifyHardwareGroupSelectionChanged(
        QmlHardwareData* hwData, const int& c_iGroupConfigID, const bool& c_bValue);

private slots:
    // A group under this node changed its tick: passed on with the node itself.
    void handleQmlGroupDataSelectedChanged(const int& c_iGroupConfigID, const bool& c_bValue);

private:
    QString m_strQmlHardwareDataName;
    bool m_bQmlHardwareDataSupported = false;
    bool m_bQmlHardwareDataSelected = false;
    bool m_bQmlHardwareDataException = false;
    bool m_bShowPartialHardwareSelected = false;
    QString m_strQmlHardwareViewMode;
    QList<QmlGroupData*> m_listQmlGroupData;
    int m_iHardwareType = 0;
    int m_iHardwareIndex = 0;
    int m_iHardwareAuxIndex = 0;
    QList<qint32> m_listSelectedGroupIds;
};
