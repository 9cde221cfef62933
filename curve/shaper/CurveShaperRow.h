#pragma once

#include "CurveShaperCell.h"

#include <QList>
#include <QObject>

// One row of a curve shaper grid: a label cell, then one cell per frequency band (or the header labels).
//
// The row lists its cells but does not decide who owns them: a cell belongs to its QObject parent. The
// model's rows are the parents of the cells QML shows; a row a builder fills on the stack parents the
// cells it makes, so the cells the model does not take over go with it.
class CurveShaperRow : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<CurveShaperCell*> listCells READ listCells NOTIFY listCellsChanged)

public:
    explicit CurveShaperRow(QObject* parent = nullptr);
    // Lists the same cells as `other`.
    CurveShaperRow(const CurveShaperRow& other, QObject* parent = nullptr);

    QList<CurveShaperCell*> listCells() const { return m_listCells; }
    // Lists the given cells (no signal); ownership stays where it is.
    void setListCells(const QList<CurveShaperCell*>& cells) { m_listCells = cells; }

    // A cell of this row, parented to it, at the end of the list.
    CurveShaperCell* appendCell();

signals:
    void listCellsChanged();

private:
    QList<CurveShaperCell*> m_listCells;
};
