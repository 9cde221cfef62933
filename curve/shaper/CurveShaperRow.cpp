/*
 * Builds rows that own the cells they make, while a copied row shares its source's cell pointers.
 */
#include "CurveShaperRow.h"

CurveShaperRow::CurveShaperRow(QObject* parent)
    : QObject(parent)
{
}

CurveShaperRow::CurveShaperRow(const CurveShaperRow& other, QObject* parent)
    : QObject(parent)
    , m_listCells(other.m_listCells)
{
}

CurveShaperCell* CurveShaperRow::appendCell()
{
    auto* cell = new CurveShaperCell(this);
    // No listCellsChanged is emitted, so cells are appended before QML reads the row.
    m_listCells.append(cell);
    return cell;
}
