#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One position of a multi-position switch, as its owner describes it when appending.
struct SwitchEntry {
    qint32 iCompIndex = 0; // component ID the position stands for
    QString strName;
    QString strToolTip;
    bool bVisible = true;
    bool bEnabled = true;
};

// The list behind every multi-position switch of the tuning pages. Five parallel lists (one element per
// position, in appending order) and the selection, kept both as a list index and as the position's
// component ID. The owner appends every position before publishing the model, then selects.
class SwitchListModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<int> listISwitchCompIndex READ listISwitchCompIndex NOTIFY listISwitchCompIndexChanged)
    Q_PROPERTY(
        QStringList listStrSwitchCompName READ listStrSwitchCompName NOTIFY listStrSwitchCompNameChanged)
    Q_PROPERTY(QStringList listStrSwitchToolTip READ listStrSwitchToolTip NOTIFY listStrSwitchToolTipChanged)
    Q_PROPERTY(QList<bool> listBSwitchVisible READ listBSwitchVisible NOTIFY listBSwitchVisibleChanged)
    Q_PROPERTY(QList<bool> listBSwitchEnabled READ listBSwitchEnabled NOTIFY listBSwitchEnabledChanged)
    Q_PROPERTY(
        int iSelectedIndex READ iSelectedIndex WRITE setISelectedIndex NOTIFY iSelectedIndexChanged FINAL)
    Q_PROPERTY(int iSelectedCompIndex READ iSelectedCompIndex WRITE setISelectedCompIndex NOTIFY
            iSelectedCompIndexChanged FINAL)

public:
    explicit SwitchListModel(QObject* parent = nullptr);
    ~SwitchListModel() override;

    QList<int> listISwitchCompIndex() const { return m_listISwitchCompIndex; }
    QStringList listStrSwitchCompName() const { return m_listStrSwitchCompName; }
    QStringList listStrSwitchToolTip() const { return m_listStrSwitchToolTip; }
    QList<bool> listBSwitchVisible() const { return m_listBSwitchVisible; }
    QList<bool> listBSwitchEnabled() const { return m_listBSwitchEnabled; }
    int iSelectedIndex() const { return m_iSelectedIndex; }
    int iSelectedCompIndex() const { return m_iSelectedCompIndex; }

    // Appending neither emits nor touches the selection: the lists are complete before the model is
    // published.
    void appendSwitch(const SwitchEntry& entry);
    void appendSwitch(
        qint32 compIndex, const QString& name, const QString& toolTip, bool visible, bool enabled);

    void setISelectedIndex(int index);
    void setISelectedCompIndex(int compIndex);

    // Both emit their list's signal whenever the index is in range, also when the flag did not change,
    // so a caller that flips several positions can rely on one redraw per call.
    void setSwitchVisible(int index, bool visible);
    void setSwitchEnabled(int index, bool enabled);

signals:
    void listISwitchCompIndexChanged();
    void listStrSwitchCompNameChanged();
    void listStrSwitchToolTipChanged();
    void listBSwitchVisibleChanged();
    void listBSwitchEnabledChanged();
    void iSelectedIndexChanged();
    void iSelectedCompIndexChanged();

private:
    QList<int> m_listISwitchCompIndex;
    QStringList m_listStrSwitchCompName;
    QStringList m_listStrSwitchToolTip;
    QList<bool> m_listBSwitchVisible;
    QList<bool> m_listBSwitchEnabled;
    int m_iSelectedIndex = -1;
    int m_iSelectedCompIndex = -1;
};
