#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// One live gauge: a running value of the processor against its range, with the unit texts, a limit for
// the "% of" gauges, the colour of its dot and whether the Dashboard and the System page show it.
// Every setter stores and signals only a real change.
class LiveStatusModelNode : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iLiveStatusCompIndex READ getILiveStatusCompIndex CONSTANT)
    Q_PROPERTY(
        QString strLiveStatusCompName READ getStrLiveStatusCompName NOTIFY strLiveStatusCompNameChanged)
    Q_PROPERTY(double dLiveStatusCompMinimumVal READ getDLiveStatusCompMinimumVal NOTIFY
            dLiveStatusCompMinimumValChanged)
    Q_PROPERTY(double dLiveStatusCompMaximumVal READ getDLiveStatusCompMaximumVal NOTIFY
            dLiveStatusCompMaximumValChanged)
    Q_PROPERTY(double dLiveStatusCompCurrentVal READ getDLiveStatusCompCurrentVal NOTIFY
            dLiveStatusCompCurrentValChanged)
    Q_PROPERTY(double iLiveStatusCompCurrentLimitVal READ getILiveStatusCompCurrentLimitVal NOTIFY
            iLiveStatusCompCurrentLimitValChanged)
    Q_PROPERTY(bool bLiveStatusSystemCompVisible READ getBLiveStatusSystemCompVisible WRITE
            setBLiveStatusSystemCompVisible NOTIFY bLiveStatusSystemCompVisibleChanged)
    Q_PROPERTY(bool bLiveStatusCPUCompVisible READ getBLiveStatusCPUCompVisible WRITE
            setBLiveStatusCPUCompVisible NOTIFY bLiveStatusCPUCompVisibleChanged)
    Q_PROPERTY(QString strLiveStatusCompValueUnit READ getStrLiveStatusCompValueUnit NOTIFY
            strLiveStatusCompValueUnitChanged)
    Q_PROPERTY(QString strLiveStatusCompLimitUnit READ getStrLiveStatusCompLimitUnit NOTIFY
            strLiveStatusCompLimitUnitChanged)
    Q_PROPERTY(
        int iLiveStatusCompPrecision READ getILiveStatusCompPrecision NOTIFY iLiveStatusCompPrecisionChanged)
    Q_PROPERTY(
        QString strLiveStatusCompColor READ getStrLiveStatusCompColor NOTIFY strLiveStatusCompColorChanged)
    Q_PROPERTY(QString strLiveStatusCompTooltip READ getStrLiveStatusCompTooltip NOTIFY
            strLiveStatusCompTooltipChanged)
    Q_PROPERTY(bool bLiveStatusCompTooltipMinMaxVisible READ getBLiveStatusCompTooltipMinMaxVisible WRITE
            setBLiveStatusCompTooltipMinMaxVisible NOTIFY bLiveStatusCompTooltipMinMaxVisibleChanged)
    // What the gauge shows, made here once per change, so that a tick builds no text in QML and a text
    // that reads the same is not laid out again: the value (the locale's digits with the gauge's own fixed
    // number of places, "N/A" for no reading), the unit with the limit of the "% of" gauges, and the share
    // of the dial.
    Q_PROPERTY(QString strLiveStatusCompValueText READ getStrLiveStatusCompValueText NOTIFY
            strLiveStatusCompValueTextChanged)
    Q_PROPERTY(QString strLiveStatusCompUnitText READ getStrLiveStatusCompUnitText NOTIFY
            strLiveStatusCompUnitTextChanged)
    Q_PROPERTY(double dLiveStatusCompRatio READ getDLiveStatusCompRatio NOTIFY dLiveStatusCompRatioChanged)
    // A value a page shows in the gauge's place instead of the gauge's own (the first gauge shows the core
    // view's peak clock); undefined: the gauge's own.
    Q_PROPERTY(QVariant varLiveStatusCompShownVal READ getVarLiveStatusCompShownVal WRITE
            setVarLiveStatusCompShownVal NOTIFY varLiveStatusCompShownValChanged)

public:
    explicit LiveStatusModelNode(QObject* parent = nullptr);

    int getILiveStatusCompIndex() const { return m_iLiveStatusCompIndex; }
    QString getStrLiveStatusCompName() const { return m_strName; }
    double getDLiveStatusCompMinimumVal() const { return m_dMinimum; }
    double getDLiveStatusCompMaximumVal() const { return m_dMaximum; }
    double getDLiveStatusCompCurrentVal() const { return m_dCurrent; }
    // The limit is a whole number of W or A; QML reads it as a number like the others.
    double getILiveStatusCompCurrentLimitVal() const { return m_iLimit; }
    qint32 limit() const { return m_iLimit; }
    bool getBLiveStatusSystemCompVisible() const { return m_bSystemVisible; }
    bool getBLiveStatusCPUCompVisible() const { return m_bCpuVisible; }
    QString getStrLiveStatusCompValueUnit() const { return m_strValueUnit; }
    QString getStrLiveStatusCompLimitUnit() const { return m_strLimitUnit; }
    int getILiveStatusCompPrecision() const { return m_iPrecision; }
    QString getStrLiveStatusCompColor() const { return m_strColor; }
    QString getStrLiveStatusCompTooltip() const { return m_strTooltip; }
    bool getBLiveStatusCompTooltipMinMaxVisible() const { return m_bTooltipMinMaxVisible; }
    QString getStrLiveStatusCompValueText() const { return m_strValueText; }
    QString getStrLiveStatusCompUnitText() const { return m_strUnitText; }
    double getDLiveStatusCompRatio() const { return m_dRatio; }
    QVariant getVarLiveStatusCompShownVal() const { return m_varShown; }
    qint32 componentId() const { return m_iComponentId; }

    // The library's answer for a reading it does not have.
    static constexpr double kNoReading = 65535;
    // The share of the dial, 0 to 1: over the maximum the dial is full; under the minimum the value is
    // read against the maximum alone; a range of no width fills nothing.
    static double fraction(double value, double minimum, double maximum);

    // Takes the name, the units and the tooltip from the component's labels.
    void setComponentId(qint32 id);
    void setStrLiveStatusCompName(const QString& value);
    void setDLiveStatusCompMinimumVal(double value);
    void setDLiveStatusCompMaximumVal(double value);
    void setDLiveStatusCompCurrentVal(double value);
    void setILiveStatusCompCurrentLimitVal(qint32 value);
    // Each visibility change is announced with the component ID after its change signal, so the handler
    // can save it and the model can recount what its pages show.
    void setBLiveStatusSystemCompVisible(bool value);
    void setBLiveStatusCPUCompVisible(bool value);
    void setStrLiveStatusCompValueUnit(const QString& value);
    void setStrLiveStatusCompLimitUnit(const QString& value);
    void setILiveStatusCompPrecision(int value);
    void setStrLiveStatusCompColor(const QString& value);
    void setStrLiveStatusCompTooltip(const QString& value);
    void setBLiveStatusCompTooltipMinMaxVisible(bool value);
    void setVarLiveStatusCompShownVal(const QVariant& value);
    // The places the value is shown with, at most the precision: the same on every tick, so the text
    // keeps its width while the reading moves ("9.710 W" after "12.046 W", never "9.71 W").
    void setShownPlaces(int places);

signals:
    void iLiveStatusCompIndexChanged();
    void strLiveStatusCompNameChanged();
    void dLiveStatusCompMinimumValChanged();
    void dLiveStatusCompMaximumValChanged();
    void dLiveStatusCompCurrentValChanged();
    void iLiveStatusCompCurrentLimitValChanged();
    void bLiveStatusSystemCompVisibleChanged();
    void bLiveStatusCPUCompVisibleChanged();
    void strLiveStatusCompValueUnitChanged();
    void strLiveStatusCompLimitUnitChanged();
    void iLiveStatusCompPrecisionChanged();
    void strLiveStatusCompColorChanged();
    void strLiveStatusCompTooltipChanged();
    void bLiveStatusCompTooltipMinMaxVisibleChanged();
    void notifySystemLiveStatusVisbility(int c_iLivestatusCompConfigID, bool c_bValue);
    void notifyCPULiveStatusVisbility(int c_iLivestatusCompConfigID, bool c_bValue);
    void strLiveStatusCompValueTextChanged();
    void strLiveStatusCompUnitTextChanged();
    void dLiveStatusCompRatioChanged();
    void varLiveStatusCompShownValChanged();

private:
    // Brings the shown texts and the dial's share up to date, each signalling only a change.
    void updateShown();

    const int m_iLiveStatusCompIndex = 0;
    qint32 m_iComponentId = 0;
    QString m_strName;
    double m_dMinimum = 0.0;
    double m_dMaximum = 0.0;
    double m_dCurrent = 0.0;
    qint32 m_iLimit = 0;
    bool m_bSystemVisible = false;
    bool m_bCpuVisible = false;
    QString m_strValueUnit;
    QString m_strLimitUnit;
    int m_iPrecision = 0;
    int m_iShownPlaces = 0;
    QString m_strColor;
    QString m_strTooltip;
    bool m_bTooltipMinMaxVisible = false;
    QVariant m_varShown;
    QString m_strValueText;
    QString m_strUnitText;
    double m_dRatio = 0.0;
};
