#pragma once

#include <QObject>
#include <QString>

// One cell of a curve shaper grid: a header label or one offset. The metrics grid shows iOffsetMetrics (the
// value in the hardware), the tuning grid lets the user edit iOffsetTuning (the value to apply) within
// iMin..iMax in steps of iStep. The type, label and limits are set while the handler builds the cell and
// never change for QML afterwards.
class CurveShaperCell : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iOffsetMetrics READ iOffsetMetrics NOTIFY iOffsetMetricsChanged)
    Q_PROPERTY(int iOffsetTuning READ iOffsetTuning WRITE setIOffsetTuning NOTIFY iOffsetTuningChanged)
    Q_PROPERTY(int iCellType READ iCellType CONSTANT)
    Q_PROPERTY(QString strLabel READ strLabel CONSTANT)
    Q_PROPERTY(int iMin READ iMin CONSTANT)
    Q_PROPERTY(int iMax READ iMax CONSTANT)
    Q_PROPERTY(int iStep READ iStep CONSTANT)

public:
    enum CellType {
        HeaderCell = 0, // a column or row label
        ReadOnlyCell = 1, // an offset of the metrics grid
        EditableCell = 2, // an offset of the tuning grid
        CornerCell = 3, // the label above the row labels
    };

    explicit CurveShaperCell(QObject* parent = nullptr);
    // All seven fields of `other`; the copy has its own parent.
    CurveShaperCell(const CurveShaperCell& other, QObject* parent = nullptr);

    int iOffsetMetrics() const { return m_iOffsetMetrics; }
    int iOffsetTuning() const { return m_iOffsetTuning; }
    int iCellType() const { return m_iCellType; }
    QString strLabel() const { return m_strLabel; }
    int iMin() const { return m_iMin; }
    int iMax() const { return m_iMax; }
    int iStep() const { return m_iStep; }

    bool isOffset() const { return m_iCellType == ReadOnlyCell || m_iCellType == EditableCell; }

    void setIOffsetMetrics(const int& c_iValue);
    void setIOffsetTuning(const int& c_iValue);
    // Set while the cell is built; QML reads them once.
    void setICellType(int type) { m_iCellType = type; }
    void setStrLabel(const QString& label) { m_strLabel = label; }
    void setIMin(int value) { m_iMin = value; }
    void setIMax(int value) { m_iMax = value; }
    void setIStep(int value) { m_iStep = value; }

signals:
    void iOffsetMetricsChanged();
    void iOffsetTuningChanged();

private:
    int m_iOffsetMetrics = 0;
    int m_iOffsetTuning = 0;
    int m_iCellType = ReadOnlyCell;
    QString m_strLabel;
    int m_iMin = 0;
    int m_iMax = 0;
    int m_iStep = 1;
};
