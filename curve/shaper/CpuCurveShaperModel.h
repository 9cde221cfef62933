#pragma once

#include "CurveShaperRow.h"

#include <QList>
#include <QObject>
#include <QString>

// What the model asks of the handler that owns it: keeping a panel's expanded state.
class CurveShaperModelOwner {
public:
    virtual ~CurveShaperModelOwner() = default;
    // `section`: "1001" for the dashboard panel, "1002" for the tuning panel.
    virtual void storeExpandedState(const QString& section, bool expanded) = 0;
};

// The QML singleton "CpuCurveShaperModel": both curve shaper grids (the metrics grid with the values in
// the hardware, the tuning grid with the values to apply) and the panels' flags. It stores and signals only;
// the handler reads and writes the hardware, builds the rows and turns the tuning grid into change rows.
//
// Grid layout, the same in both lists: row 0 holds the corner cell and the five frequency-band labels; rows
// 1 to 3 (temperature Low, Medium, High) hold a label cell and five offsets. Cell (i, j) with i, j >= 1 is
// the offset of temperature band i - 1 in frequency band j - 1.
class CpuCurveShaperModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool bIsCurveShaperDashboardExpanded READ bIsCurveShaperDashboardExpanded WRITE
            setBIsCurveShaperDashboardExpanded NOTIFY bIsCurveShaperDashboardExpandedChanged)
    Q_PROPERTY(bool bCurveShaperVisible READ bCurveShaperVisible CONSTANT)
    Q_PROPERTY(QString strCurveShaperTitle READ strCurveShaperTitle CONSTANT)
    Q_PROPERTY(QString strCurveShaperModeName READ strCurveShaperModeName CONSTANT)
    Q_PROPERTY(QList<CurveShaperRow*> listMetricsRows READ listMetricsRows NOTIFY listMetricsRowsChanged)
    Q_PROPERTY(bool bCurrentCurveShaperEnabled READ bCurrentCurveShaperEnabled NOTIFY
            bCurrentCurveShaperEnabledChanged)
    Q_PROPERTY(QString strMetricsCurveShaperMode READ strMetricsCurveShaperMode NOTIFY
            strMetricsCurveShaperModeChanged)
    Q_PROPERTY(bool bIsCurveShaperTuningExpanded READ bIsCurveShaperTuningExpanded WRITE
            setBIsCurveShaperTuningExpanded NOTIFY bIsCurveShaperTuningExpandedChanged)
    Q_PROPERTY(
        bool bCurveShaperTuningVisible READ bCurveShaperTuningVisible NOTIFY bCurveShaperTuningVisibleChanged)
    Q_PROPERTY(QList<CurveShaperRow*> listTuningRows READ listTuningRows NOTIFY listTuningRowsChanged)
    Q_PROPERTY(bool bShowCurveShaperAdditionalHelpIcon READ bShowCurveShaperAdditionalHelpIcon NOTIFY
            bShowCurveShaperAdditionalHelpIconChanged)
    Q_PROPERTY(QString strCurveShaperAdditionalHelpToolTip READ strCurveShaperAdditionalHelpToolTip NOTIFY
            strCurveShaperAdditionalHelpToolTipChanged)
    Q_PROPERTY(bool bTuningCurveShaperEnabled READ bTuningCurveShaperEnabled WRITE
            setBTuningCurveShaperEnabled NOTIFY bTuningCurveShaperEnabledChanged)
    Q_PROPERTY(
        bool bCurveShaperTableEnabled READ bCurveShaperTableEnabled NOTIFY bCurveShaperTableEnabledChanged)
    Q_PROPERTY(int iCurveShaperDataConfigID READ iCurveShaperDataConfigID CONSTANT)
    Q_PROPERTY(int iCurveShaperModeConfigID READ iCurveShaperModeConfigID CONSTANT)
    Q_PROPERTY(bool bIsCurveShaperProfileExpanded READ bIsCurveShaperProfileExpanded WRITE
            setBIsCurveShaperProfileExpanded NOTIFY bIsCurveShaperProfileExpandedChanged)

public:
    // `owner` keeps the expanded states; null: they are not kept.
    explicit CpuCurveShaperModel(CurveShaperModelOwner* owner = nullptr, QObject* parent = nullptr);
    // Flags, texts and both row lists (the same row objects) of `other`.
    CpuCurveShaperModel(const CpuCurveShaperModel& other, QObject* parent = nullptr);

    bool bIsCurveShaperDashboardExpanded() const { return m_bIsCurveShaperDashboardExpanded; }
    bool bCurveShaperVisible() const { return m_bCurveShaperVisible; }
    QString strCurveShaperTitle() const { return m_strCurveShaperTitle; }
    QString strCurveShaperModeName() const { return m_strCurveShaperModeName; }
    QList<CurveShaperRow*> listMetricsRows() const { return m_listMetricsRows; }
    bool bCurrentCurveShaperEnabled() const { return m_bCurrentCurveShaperEnabled; }
    QString strMetricsCurveShaperMode() const { return m_strMetricsCurveShaperMode; }
    bool bIsCurveShaperTuningExpanded() const { return m_bIsCurveShaperTuningExpanded; }
    bool bCurveShaperTuningVisible() const { return m_bCurveShaperTuningVisible; }
    QList<CurveShaperRow*> listTuningRows() const { return m_listTuningRows; }
    bool bShowCurveShaperAdditionalHelpIcon() const { return m_bShowCurveShaperAdditionalHelpIcon; }
    QString strCurveShaperAdditionalHelpToolTip() const { return m_strCurveShaperAdditionalHelpToolTip; }
    bool bTuningCurveShaperEnabled() const { return m_bTuningCurveShaperEnabled; }
    // The Control Mode the page has chosen, as the shaper follows it; 0 before it heard of one.
    int ocMode() const { return m_iLastOcMode; }
    bool bCurveShaperTableEnabled() const { return m_bCurveShaperTableEnabled; }
    int iCurveShaperDataConfigID() const { return m_iCurveShaperDataConfigID; }
    int iCurveShaperModeConfigID() const { return m_iCurveShaperModeConfigID; }
    bool bIsCurveShaperProfileExpanded() const { return m_bIsCurveShaperProfileExpanded; }
    int configId() const { return m_iConfigId; }

    // The two panels' states are kept in the preferences; the profile panel's only in profiles.
    void setBIsCurveShaperDashboardExpanded(const bool& c_bValue);
    void setBIsCurveShaperTuningExpanded(const bool& c_bValue);
    void setBIsCurveShaperProfileExpanded(const bool& c_bValue);
    // The table is editable only while the switch is on and the Manual OC mode does not block it.
    void setBTuningCurveShaperEnabled(const bool& c_bValue);
    void setBCurrentCurveShaperEnabled(const bool& c_bValue);
    void setBCurveShaperTuningVisible(bool value);
    // Set before QML reads it.
    void setBCurveShaperVisible(bool value) { m_bCurveShaperVisible = value; }
    void setStrMetricsCurveShaperMode(const QString& c_strValue);
    // The panel title is the ID's label; the switch is named after the mode's (4108).
    void setConfigId(const int& c_iId);

    // Row `index` (0..3) of a grid takes the source row's values. An existing row keeps its cell objects, so
    // QML's bindings to them stay valid; a new row takes over the source's cells. The list signals are the
    // handler's to emit once a whole grid is filled.
    void setMetricsRow(const CurveShaperRow& source, int index);
    void setTuningRow(const CurveShaperRow& source, int index);

    // Every editable cell of the tuning grid to 0.
    Q_INVOKABLE void resetTuningToZero();
    // Whether an editable cell of the tuning grid holds a non-zero offset (switching to Manual discards
    // them).
    Q_INVOKABLE bool bHasNonZeroOffsets() const;

public slots:
    // The tuning page's OC mode changed (a mode ID, 3008 Manual): Manual blocks the curve shaper and turns
    // its switch off; leaving Manual lets the table follow the switch again.
    void handleOCModeChange(int ocMode);

signals:
    void bIsCurveShaperDashboardExpandedChanged();
    void listMetricsRowsChanged();
    void bCurrentCurveShaperEnabledChanged();
    void strMetricsCurveShaperModeChanged();
    void bIsCurveShaperTuningExpandedChanged();
    void bCurveShaperTuningVisibleChanged();
    void listTuningRowsChanged();
    void bShowCurveShaperAdditionalHelpIconChanged();
    void strCurveShaperAdditionalHelpToolTipChanged();
    void bTuningCurveShaperEnabledChanged();
    void bCurveShaperTableEnabledChanged();
    void bIsCurveShaperProfileExpandedChanged();

private:
    void setRow(QList<CurveShaperRow*>& rows, const CurveShaperRow& source, int index);
    void setTableEnabled(bool value);
    void setHelpIcon(bool shown, const QString& toolTip);

    bool m_bIsCurveShaperDashboardExpanded = false;
    bool m_bCurveShaperVisible = false;
    QString m_strCurveShaperTitle;
    QString m_strCurveShaperModeName;
    QList<CurveShaperRow*> m_listMetricsRows;
    bool m_bCurrentCurveShaperEnabled = false;
    QString m_strMetricsCurveShaperMode;
    bool m_bIsCurveShaperTuningExpanded = false;
    bool m_bCurveShaperTuningVisible = false;
    QList<CurveShaperRow*> m_listTuningRows;
    bool m_bShowCurveShaperAdditionalHelpIcon = false;
    QString m_strCurveShaperAdditionalHelpToolTip;
    bool m_bTuningCurveShaperEnabled = false;
    bool m_bCurveShaperTableEnabled = false;
    int m_iCurveShaperDataConfigID = 4102;
    int m_iCurveShaperModeConfigID = 4108;
    bool m_bIsCurveShaperProfileExpanded = true;

    CurveShaperModelOwner* m_owner = nullptr;
    int m_iConfigId = 0;
    int m_iLastOcMode = 0; // the last mode handleOCModeChange saw, 0 before the first
};
