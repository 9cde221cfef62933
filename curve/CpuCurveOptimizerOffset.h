#pragma once

#include <QObject>
#include <QString>

// One curve optimizer offset as the page shows it: the all-cores offset, one die's or one core's. Offsets
// are curve steps and never positive; the chosen value is clamped to 0 from above as it is written.
class CpuCurveOptimizerOffset : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strNameCpuCoOffset READ strNameCpuCoOffset CONSTANT)
    Q_PROPERTY(int iCpuCoOffsetIndex READ iCpuCoOffsetIndex CONSTANT)
    Q_PROPERTY(int iCpuCoOffsetValMetrics READ iCpuCoOffsetValMetrics NOTIFY iCpuCoOffsetValMetricsChanged)
    Q_PROPERTY(int iCpuCoOffsetValTuning READ iCpuCoOffsetValTuning WRITE setICpuCoOffsetValTuning NOTIFY
            iCpuCoOffsetValTuningChanged)
    Q_PROPERTY(bool bCpuCoOffsetVisible READ bCpuCoOffsetVisible NOTIFY bCpuCoOffsetVisibleChanged)

public:
    explicit CpuCurveOptimizerOffset(QObject* parent = nullptr);
    CpuCurveOptimizerOffset(const QString& name, int index, QObject* parent = nullptr);
    // Copies every field, not the parent.
    CpuCurveOptimizerOffset(const CpuCurveOptimizerOffset& other);
    ~CpuCurveOptimizerOffset() override;

    QString strNameCpuCoOffset() const { return m_strName; }
    int iCpuCoOffsetIndex() const { return m_iIndex; }
    int iCpuCoOffsetValMetrics() const { return m_iValMetrics; }
    int iCpuCoOffsetValTuning() const { return m_iValTuning; }
    bool bCpuCoOffsetVisible() const { return m_bVisible; }

    void setStrNameCpuCoOffset(const QString& name) { m_strName = name; }
    void setICpuCoOffsetIndex(int index) { m_iIndex = index; }
    // The value in force as last read from the hardware.
    void setICpuCoOffsetValMetrics(int value);
    // The chosen value: a positive one is stored as 0. Any write that differs from the stored value
    // emits both signals, so a field that showed the positive text shows 0 again.
    void setICpuCoOffsetValTuning(int value);
    void setBCpuCoOffsetVisible(bool visible);

    // Whether the object differs from the value in force (set by the model's change slots).
    bool isChanged() const { return m_bChanged; }
    bool isChangedForApply() const { return m_bChangedForApply; }
    void setChanged(bool changed)
    {
        m_bChanged = changed;
        m_bChangedForApply = changed;
    }

    // The value that reaches the hardware: the chosen magnitude less the difference offset, never
    // positive.
    static int effectiveValue(int tuningValue, int differenceOffset);
    int effectiveValue(int differenceOffset) const { return effectiveValue(m_iValTuning, differenceOffset); }

signals:
    void iCpuCoOffsetValMetricsChanged();
    void iCpuCoOffsetValTuningChanged();
    void bCpuCoOffsetVisibleChanged();
    void compValChanged(CpuCurveOptimizerOffset* offsetData);

private:
    QString m_strName;
    int m_iIndex = 0;
    int m_iValMetrics = 0;
    int m_iValTuning = 0;
    bool m_bVisible = false;
    bool m_bChanged = false;
    bool m_bChangedForApply = false;
};
