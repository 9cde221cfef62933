#pragma once

#include "LiveStatusModelNode.h"

#include <QList>
#include <QObject>

class LiveStatusModelHandler;

// The live gauges as the pages see them (the QML singleton "LiveStatusModel"): the gauges in component-ID
// order, whether the System page and the processor Dashboard show any of them, and whether the
// Dashboard's "Gauges" panel is open. The handler owns the gauges; this model only lists them.
class LiveStatusModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<LiveStatusModelNode*> currentLiveStatusModel READ getCurrentLiveStatusModel NOTIFY
            currentLiveStatusModelChanged)
    Q_PROPERTY(bool bIsLiveStatusSystemDashboardCompVisible READ getBIsLiveStatusSystemDashboardCompVisible
            NOTIFY bIsLiveStatusSystemDashboardCompVisibleChanged)
    Q_PROPERTY(bool bIsLiveStatusCpuMetricsCompVisible READ getBIsLiveStatusCpuMetricsCompVisible NOTIFY
            bIsLiveStatusCpuMetricsCompVisibleChanged)
    Q_PROPERTY(
        bool bIsLiveStatusControlCPUMetricsExpanded READ getBIsLiveStatusControlCPUMetricsExpanded WRITE
            setBIsLiveStatusControlCPUMetricsExpanded NOTIFY bIsLiveStatusControlCPUMetricsExpandedChanged)

public:
    // Without a handler the expanded state is kept but not saved.
    explicit LiveStatusModel(LiveStatusModelHandler* handler, QObject* parent = nullptr);

    QList<LiveStatusModelNode*> getCurrentLiveStatusModel() const { return m_nodes; }
    bool getBIsLiveStatusSystemDashboardCompVisible() const { return m_bSystemVisible; }
    bool getBIsLiveStatusCpuMetricsCompVisible() const { return m_bCpuVisible; }
    bool getBIsLiveStatusControlCPUMetricsExpanded() const { return m_bCpuExpanded; }

    // The handler appends each gauge once, while it builds them, then announces the list.
    void appendNode(LiveStatusModelNode* node) { m_nodes.append(node); }
    // Saves the choice in the preferences when it changes.
    void setBIsLiveStatusControlCPUMetricsExpanded(bool value);

    Q_INVOKABLE void toggleAllLiveStatusSystemComponentVisiblity(bool c_bValue);
    Q_INVOKABLE void toggleAllLiveStatusCPUComponentVisiblity(bool c_bValue);

public slots:
    void updateLiveStatusCompSystemDashboardVisibleChanged();
    void updateLiveStatusCompVisibleChanged();

signals:
    void currentLiveStatusModelChanged();
    void bIsLiveStatusSystemDashboardCompVisibleChanged();
    void bIsLiveStatusCpuMetricsCompVisibleChanged();
    void bIsLiveStatusControlCPUMetricsExpandedChanged();
    // The same change with its new value, for the handler to pass on to the System page.
    void bIsLiveStatusSystemDashboardCompVisibleChanged(bool c_bValue);

private:
    LiveStatusModelHandler* m_handler = nullptr;
    QList<LiveStatusModelNode*> m_nodes;
    bool m_bSystemVisible = false;
    bool m_bCpuVisible = false;
    bool m_bCpuExpanded = false;
};
