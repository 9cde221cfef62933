#pragma once

#include <QObject>
#include <QString>

// The ON/OFF switch that couples two memory settings: memory clock with fabric clock (8013), PMIC VDD with
// VDDQ (8019). Its tuning value drives the memory model's couple rule through notifyCoupleModeValueChanged.
class MemoryCompCoupleMode : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strCoupleModeDisplayName READ getStrCoupleModeDisplayName CONSTANT)
    Q_PROPERTY(QString strCoupleModeMetricsValue READ getStrCoupleModeMetricsValue NOTIFY
            strCoupleModeMetricsValueChanged)
    Q_PROPERTY(QString strTooltip READ getStrTooltip CONSTANT)
    Q_PROPERTY(bool bCoupleModeTuningValue READ getBCoupleModeTuningValue WRITE setBCoupleModeTuningValue
            NOTIFY bCoupleModeTuningValueChanged)
    Q_PROPERTY(
        bool bTuningVisible READ getBTuningVisible WRITE setBTuningVisible NOTIFY bTuningVisibleChanged)
    Q_PROPERTY(
        bool bMetricsVisible READ getBMetricsVisible WRITE setBMetricsVisible NOTIFY bMetricsVisibleChanged)
    // The page reports a touched switch by its component ID.
    Q_PROPERTY(int iConfigID READ getIConfigID CONSTANT)

public:
    explicit MemoryCompCoupleMode(QObject* parent = nullptr);
    ~MemoryCompCoupleMode() override;

    QString getStrCoupleModeDisplayName() const { return m_strCoupleModeDisplayName; }
    // Never stored: "ON" or "OFF" in the current translation, after the coupling in force.
    QString getStrCoupleModeMetricsValue() const;
    QString getStrTooltip() const { return m_strTooltip; }
    bool getBCoupleModeTuningValue() const { return m_bCoupleModeTuningValue; }
    bool getBTuningVisible() const { return m_bTuningVisible; }
    bool getBMetricsVisible() const { return m_bMetricsVisible; }
    int getIConfigID() const { return m_iConfigID; }
    // The coupling in force.
    bool getBCoupleModeMetricsValue() const { return m_bCoupleModeMetricsValue; }

    // Takes the name and tooltip of the ID from the label table.
    void setConfigID(const int& c_iConfigID);
    void setBCoupleModeMetricsValue(const bool& c_bValue);
    // A change also emits notifyCoupleModeValueChanged with the new value.
    void setBCoupleModeTuningValue(const bool& c_bValue);
    void setBTuningVisible(const bool& c_bValue);
    void setBMetricsVisible(const bool& c_bValue);

    Q_INVOKABLE bool isCoupleModeControl() const { return true; }

signals:
    void strCoupleModeMetricsValueChanged();
    void bCoupleModeTuningValueChanged();
    void bTuningVisibleChanged();
    void bMetricsVisibleChanged();
    void notifyCoupleModeValueChanged(bool bValue);

private:
    QString m_strCoupleModeDisplayName;
    QString m_strTooltip;
    bool m_bCoupleModeTuningValue = false;
    bool m_bTuningVisible = false;
    bool m_bMetricsVisible = false;
    int m_iConfigID = 0;
    bool m_bCoupleModeMetricsValue = false;
};
