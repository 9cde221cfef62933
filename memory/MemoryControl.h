#pragma once

#include <QList>
#include <QObject>
#include <QString>

class MemoryCompDetails;

// One titled group of the memory pages (the clock group, the voltage group, ...): its settings and couple
// switches in page order, with its visibility and expanded states on the dashboard, the tuning view and
// the profile view.
class MemoryControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strMemoryControlGroupName READ getStrMemoryControlGroupName CONSTANT)
    Q_PROPERTY(bool bMemoryControlMetricsVisible READ getBMemoryControlMetricsVisible WRITE
            setBMemoryControlMetricsVisible NOTIFY bMemoryControlMetricsVisibleChanged)
    Q_PROPERTY(bool bMemoryControlTuningVisible READ getBMemoryControlTuningVisible WRITE
            setBMemoryControlTuningVisible NOTIFY bMemoryControlTuningVisibleChanged)
    Q_PROPERTY(QList<QObject*> listMemoryControl READ getListMemoryControl NOTIFY listMemoryControlChanged)
    Q_PROPERTY(bool bMemoryControlTuningExpanderButtonVisible READ
            getBMemoryControlTuningExpanderButtonVisible CONSTANT)
    Q_PROPERTY(bool bIsMemoryControlMetricsExpanded READ getBIsMemoryControlMetricsExpanded WRITE
            setBIsMemoryControlMetricsExpanded NOTIFY bIsMemoryControlMetricsExpandedChanged)
    Q_PROPERTY(bool bIsMemoryControlTuningExpanded READ getBIsMemoryControlTuningExpanded WRITE
            setBIsMemoryControlTuningExpanded NOTIFY bIsMemoryControlTuningExpandedChanged)
    Q_PROPERTY(bool bIsMemoryControlProfileExpanded READ getBIsMemoryControlProfileExpanded WRITE
            setBIsMemoryControlProfileExpanded NOTIFY bIsMemoryControlProfileExpandedChanged)

public:
    explicit MemoryControl(QObject* parent = nullptr);
    ~MemoryControl() override;

    QString getStrMemoryControlGroupName() const { return m_strMemoryControlGroupName; }
    bool getBMemoryControlMetricsVisible() const { return m_bMemoryControlMetricsVisible; }
    bool getBMemoryControlTuningVisible() const { return m_bMemoryControlTuningVisible; }
    QList<QObject*> getListMemoryControl() const { return m_listMemoryControl; }
    bool getBMemoryControlTuningExpanderButtonVisible() const
    {
        return m_bMemoryControlTuningExpanderButtonVisible;
    }
    bool getBIsMemoryControlMetricsExpanded() const { return m_bIsMemoryControlMetricsExpanded; }
    bool getBIsMemoryControlTuningExpanded() const { return m_bIsMemoryControlTuningExpanded; }
    bool getBIsMemoryControlProfileExpanded() const { return m_bIsMemoryControlProfileExpanded; }
    int getIConfigID() const { return m_iConfigID; }
    int getIControlIndex() const { return m_iControlIndex; }
    int getIControlPreferenceID() const { return m_iControlPreferenceID; }

    // The settings of the list, without the couple switches, in list order.
    QList<MemoryCompDetails*> settings() const;
    // The first setting with this ID; null when none.
    MemoryCompDetails* findSetting(const int& c_iConfigID) const;

    // Stores the ID and takes the group's title from the label table.
    void setConfigID(const int& c_iConfigID);
    void setControlIndex(const int& c_iValue) { m_iControlIndex = c_iValue; }
    void setControlPreferenceID(const int& c_iValue) { m_iControlPreferenceID = c_iValue; }
    void setBMemoryControlTuningExpanderButtonVisible(const bool& c_bValue)
    {
        m_bMemoryControlTuningExpanderButtonVisible = c_bValue;
    }
    // Notifies only when the length or any entry differs.
    void setListMemoryControl(const QList<QObject*>& c_listValue);

    void setBMemoryControlMetricsVisible(const bool& c_bValue);
    void setBMemoryControlTuningVisible(const bool& c_bValue);
    // A change is also reported as notifyMemoryControlExpandedChangedDashboard, for the handler to save.
    void setBIsMemoryControlMetricsExpanded(const bool& c_bValue);
    void setBIsMemoryControlTuningExpanded(const bool& c_bValue);
    void setBIsMemoryControlProfileExpanded(const bool& c_bValue);

    // The group is visible where any of its settings is; couple switches do not count.
    void updateMetricsVisible();
    void updateTuningVisible();

signals:
    void bMemoryControlMetricsVisibleChanged();
    void bMemoryControlTuningVisibleChanged();
    void listMemoryControlChanged();
    void bIsMemoryControlMetricsExpandedChanged();
    void bIsMemoryControlTuningExpandedChanged();
    void bIsMemoryControlProfileExpandedChanged();
    void notifyMemoryControlExpandedChangedDashboard(const int& c_iControlPreferenceID, const bool& c_bValue);

private:
    QString m_strMemoryControlGroupName;
    bool m_bMemoryControlMetricsVisible = false;
    bool m_bMemoryControlTuningVisible = false;
    QList<QObject*> m_listMemoryControl;
    bool m_bMemoryControlTuningExpanderButtonVisible = false;
    bool m_bIsMemoryControlMetricsExpanded = false;
    bool m_bIsMemoryControlTuningExpanded = false;
    bool m_bIsMemoryControlProfileExpanded = true;
    int m_iConfigID = 0;
    int m_iControlIndex = 0;
    int m_iControlPreferenceID = 0;
};
