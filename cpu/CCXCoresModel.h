#pragma once

#include <QObject>
#include <QString>

class CoreModelCallbacks;

// One core of the core tree: its place (CCD, CCX, physical and displayed number), its state in force and
// in the tuning, its live speeds and its performance rank as an icon and a tooltip.
class CCXCoresModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iCCDNumber READ iCCDNumber WRITE setICCDNumber NOTIFY iCCDNumberChanged)
    Q_PROPERTY(int iCCXNumber READ iCCXNumber WRITE setICCXNumber NOTIFY iCCXNumberChanged)
    Q_PROPERTY(bool bMetricsCoreEnabled READ bMetricsCoreEnabled WRITE setBMetricsCoreEnabled NOTIFY
            bMetricsCoreEnabledChanged)
    Q_PROPERTY(bool bMetricsCoreVisible READ bMetricsCoreVisible WRITE setBMetricsCoreVisible NOTIFY
            bMetricsCoreVisibleChanged)
    Q_PROPERTY(bool bTuningCoreEnabled READ bTuningCoreEnabled WRITE setBTuningCoreEnabled NOTIFY
            bTuningCoreEnabledChanged)
    Q_PROPERTY(bool bTuningCoreVisible READ bTuningCoreVisible WRITE setBTuningCoreVisible NOTIFY
            bTuningCoreVisibleChanged)
    Q_PROPERTY(int iPhyCoreNumber READ iPhyCoreNumber WRITE setIPhyCoreNumber NOTIFY iPhyCoreNumberChanged)
    Q_PROPERTY(
        int iDispCoreNumber READ iDispCoreNumber WRITE setIDispCoreNumber NOTIFY iDispCoreNumberChanged)
    Q_PROPERTY(int iTuningSpeed READ iTuningSpeed WRITE setITuningSpeed NOTIFY iTuningSpeedChanged)
    Q_PROPERTY(int iEffectiveSpeed READ iEffectiveSpeed NOTIFY iEffectiveSpeedChanged)
    Q_PROPERTY(QString strCorePerformanceImg READ strCorePerformanceImg NOTIFY strCorePerformanceImgChanged)
    Q_PROPERTY(
        QString strTooltipInfo READ strTooltipInfo WRITE setStrTooltipInfo NOTIFY strTooltipInfoChanged)
    Q_PROPERTY(bool bCoreActive READ bCoreActive WRITE setBCoreActive NOTIFY bCoreActiveChanged)
    Q_PROPERTY(bool bPhyAvailable READ bPhyAvailable CONSTANT)
    Q_PROPERTY(QString coreTypeLabel READ coreTypeLabel CONSTANT)
    Q_PROPERTY(QString coreTypeTooltip READ coreTypeTooltip CONSTANT)
    Q_PROPERTY(bool bRestrictFirstCoreParking READ bRestrictFirstCoreParking CONSTANT)
    // The live speed in force (MHz) and its unit, for the Dashboard tile.
    Q_PROPERTY(int iMetricsSpeed READ iMetricsSpeed NOTIFY iMetricsSpeedChanged)
    Q_PROPERTY(QString strSpeedUnit READ strSpeedUnit CONSTANT)
    // The two live speeds as the tile shows them, made here once per change: a tick builds no text in QML.
    Q_PROPERTY(QString strMetricsSpeedText READ strMetricsSpeedText NOTIFY iMetricsSpeedChanged)
    Q_PROPERTY(QString strEffectiveSpeedText READ strEffectiveSpeedText NOTIFY iEffectiveSpeedChanged)

public:
    explicit CCXCoresModel(CoreModelCallbacks* handler = nullptr);
    ~CCXCoresModel() override;

    int iCCDNumber() const { return m_iCCDNumber; }
    int iCCXNumber() const { return m_iCCXNumber; }
    bool bMetricsCoreEnabled() const { return m_bMetricsCoreEnabled; }
    bool bMetricsCoreVisible() const { return m_bMetricsCoreVisible; }
    bool bTuningCoreEnabled() const { return m_bTuningCoreEnabled; }
    bool bTuningCoreVisible() const { return m_bTuningCoreVisible; }
    int iPhyCoreNumber() const { return m_iPhyCoreNumber; }
    int iDispCoreNumber() const { return m_iDispCoreNumber; }
    int iTuningSpeed() const { return m_iTuningSpeed; }
    int iEffectiveSpeed() const { return m_iEffectiveSpeed; }
    QString strCorePerformanceImg() const { return m_strCorePerformanceImg; }
    QString strTooltipInfo() const { return m_strTooltipInfo; }
    bool bCoreActive() const { return m_bCoreActive; }
    bool bPhyAvailable() const { return m_bPhyAvailable; }
    QString coreTypeLabel() const;
    QString coreTypeTooltip() const;
    bool bRestrictFirstCoreParking() const { return m_bRestrictFirstCoreParking; }
    int iMetricsSpeed() const { return m_iMetricsSpeed; }
    QString strSpeedUnit() const;
    QString strMetricsSpeedText() const { return m_strMetricsSpeedText; }
    QString strEffectiveSpeedText() const { return m_strEffectiveSpeedText; }

    // Place and numbers: stored as they come, no signal (the tree is built before QML sees it).
    void setICCDNumber(int value) { m_iCCDNumber = value; }
    void setICCXNumber(int value) { m_iCCXNumber = value; }
    void setBMetricsCoreEnabled(bool value) { m_bMetricsCoreEnabled = value; }
    void setIPhyCoreNumber(int value) { m_iPhyCoreNumber = value; }
    void setIDispCoreNumber(int value) { m_iDispCoreNumber = value; }
    // Always emits: the view rules rewrite every core's visibility and the tiles follow each write.
    void setBMetricsCoreVisible(bool value);
    // Tells the handler, which keeps the active-core counts of the CCD and the CCX.
    void setBTuningCoreEnabled(bool value);
    void setBTuningCoreVisible(bool value);
    void setITuningSpeed(int value);
    void setIEffectiveSpeed(int value);
    void setStrTooltipInfo(const QString& value);
    void setBCoreActive(bool value);
    void setIMetricsSpeed(int value);

    // Fixed once when the tree is built.
    void setBPhyAvailable(bool value) { m_bPhyAvailable = value; }
    void setBRestrictFirstCoreParking(bool value) { m_bRestrictFirstCoreParking = value; }
    // 0 classic, 1 dense, -1 unknown.
    void setCoreType(int type) { m_iCoreType = type; }
    int coreType() const { return m_iCoreType; }

    int iLogicalCoreNumber() const { return m_iLogicalCoreNumber; }
    void setILogicalCoreNumber(int value) { m_iLogicalCoreNumber = value; }

    // 0 none, 1 second fastest of its CCX, 2 fastest of its CCX, 3 fastest of its CCD, 4 preferred by the
    // operating system, 5 unavailable while cores are off. Sets the icon and the tooltip.
    int performanceRank() const { return m_iPerformanceRank; }
    void setPerformanceRank(int rank);

signals:
    void iCCDNumberChanged();
    void iCCXNumberChanged();
    void bMetricsCoreEnabledChanged();
    void bMetricsCoreVisibleChanged();
    void bTuningCoreEnabledChanged();
    void bTuningCoreVisibleChanged();
    void iPhyCoreNumberChanged();
    void iDispCoreNumberChanged();
    void iLogicalCoreNumberChanged();
    void iTuningSpeedChanged();
    void iMetricsSpeedChanged();
    void iEffectiveSpeedChanged();
    void strCorePerformanceImgChanged();
    void strTooltipInfoChanged();
    void bCoreActiveChanged();

private:
    CoreModelCallbacks* m_handler;
    int m_iCCDNumber = -1;
    int m_iCCXNumber = -1;
    bool m_bMetricsCoreEnabled = false;
    bool m_bMetricsCoreVisible = false;
    bool m_bTuningCoreEnabled = false;
    bool m_bTuningCoreVisible = false;
    int m_iPhyCoreNumber = -1;
    int m_iDispCoreNumber = -1;
    int m_iLogicalCoreNumber = -1;
    int m_iTuningSpeed = 0; // MHz
    int m_iEffectiveSpeed = 0; // MHz
    int m_iMetricsSpeed = 0; // MHz
    QString m_strEffectiveSpeedText = QStringLiteral("0");
    QString m_strMetricsSpeedText = QStringLiteral("0");
    QString m_strCorePerformanceImg;
    QString m_strTooltipInfo;
    bool m_bCoreActive = false;
    bool m_bPhyAvailable = false;
    bool m_bRestrictFirstCoreParking = false;
    int m_iCoreType = -1;
    int m_iPerformanceRank = 0;
    // Asked of the handler on the first rank: the tooltips name the CCD and CCX only where there are several.
    int m_iCachedCcdCount = -1;
    int m_iCachedCcxCount = -1;
};
