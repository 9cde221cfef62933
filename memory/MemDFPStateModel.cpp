/*
 * Formats records of clocks, residency and voltage as rows of six text cells for a Qt user
 * interface. updateRow takes a record, finds or creates the row with rowAt, has the row write its
 * cells through updateCells, and then calls adoptCells to make the table their parent. Rows and
 * cells are created on demand and reused by later updates, so a refresh changes texts rather than
 * objects. The model also keeps a title and an expanded flag, and hands changes of the flag to its
 * owner for saving.
 */
#include "MemDFPStateModel.h"

#include "LabelTable.h"
#include "MemoryIds.h"
#include "MemoryModelOwner.h"
#include "PropertyAssign.h"
#include "SDKAccessor.h"

#include <QLocale>

#include <cmath>
#include <vector>

namespace {

constexpr int kColumns = 6;
// These three are cell types, not column numbers: columns 2 to 5 all use kValueCell.
constexpr int kLabelCell = 0;
constexpr int kResidencyCell = 1;
constexpr int kValueCell = 2;

QString withUnit(const QString& number, const char* unit)
{
    // The result contains HTML, so whatever displays it has to interpret rich text.
    return number + QStringLiteral(" <font color=\"#C0C0C0\">") + QLatin1String(unit)
        + QStringLiteral("</font>");
}

// Clocks arrive in MHz; the MT/s figure is twice that.
QString clockText(float mhz, bool mts)
{
    // Rounding comes before doubling, so the MT/s figure is always twice the MHz figure shown:
    // 1800.5 gives 1801 MHz and 3602 MT/s, not 3601.
    const auto rounded = static_cast<qlonglong>(std::round(mhz));
    return mts ? withUnit(QLocale().toString(rounded * 2), "MT/s")
               : withUnit(QLocale().toString(rounded), "MHz");
}

// Rounded to millivolts first, so 1.0999 V shows as 1.1 and never as 1.0999 or 1.100.
QString voltageText(float volts)
{
    const double millivoltPrecise = QString::number(static_cast<double>(volts), 'f', 3).toDouble();
    return withUnit(QLocale().toString(millivoltPrecise, 'g', 6), "V");
}

} // namespace

// ---- DFPStateCompDetails

DFPStateCompDetails::DFPStateCompDetails(QObject* parent)
    : QObject(parent)
{
}

// QObject itself cannot be copied, so the copy starts without parent or connections. Whoever
// creates one on the heap must give it a parent or delete it.
DFPStateCompDetails::DFPStateCompDetails(const DFPStateCompDetails& other)
    : QObject(nullptr)
    , m_strVal(other.m_strVal)
    , m_iCellType(other.m_iCellType)
    , m_dProgressPercentage(other.m_dProgressPercentage)
{
}

DFPStateCompDetails::~DFPStateCompDetails() = default;

void DFPStateCompDetails::setStrVal(const QString& c_strValue)
{
    assignProperty(m_strVal, c_strValue, [this] { emit strValChanged(); });
}

void DFPStateCompDetails::setDProgressPercentage(const double& c_dValue)
{
    // Stored and signalled without a comparison, so setting the same percentage again still
    // notifies.
    m_dProgressPercentage = c_dValue;
    emit dProgressPercentageChanged();
}

void DFPStateCompDetails::takeValues(const DFPStateCompDetails& other)
{
    m_strVal = other.m_strVal;
    m_iCellType = other.m_iCellType;
    m_dProgressPercentage = other.m_dProgressPercentage;
}

// ---- MemDFPStateRow

MemDFPStateRow::MemDFPStateRow(QObject* parent)
    : QObject(parent)
{
}

// Copies the pointers, not the cells: both rows refer to the same cell objects, which keep their
// current parent.
MemDFPStateRow::MemDFPStateRow(const MemDFPStateRow& other)
    : QObject(nullptr)
    , m_listDFPStateCompDetails(other.m_listDFPStateCompDetails)
{
}

MemDFPStateRow::~MemDFPStateRow() = default;

void MemDFPStateRow::setListDFPStateCompDetails(const QList<DFPStateCompDetails*>& c_listCells)
{
    assignProperty(m_listDFPStateCompDetails, c_listCells, [this] { emit listDFPStateCompDetailsChanged(); });
}

void MemDFPStateRow::setCell(const DFPStateCompDetails& c_cell, const int& c_iIndex)
{
    if (c_iIndex < 0)
        return;
    // An existing cell is overwritten in place, so pointers to it stay valid.
    if (c_iIndex < m_listDFPStateCompDetails.size() && m_listDFPStateCompDetails.at(c_iIndex)) {
        m_listDFPStateCompDetails.at(c_iIndex)->takeValues(c_cell);
        return;
    }
    // Positions skipped over are filled with null: setting index 4 in a list of two leaves 2 and 3
    // null, which is why readers of the list test each pointer.
    if (c_iIndex >= m_listDFPStateCompDetails.size())
        m_listDFPStateCompDetails.resize(c_iIndex + 1, nullptr);
    auto* cell = new DFPStateCompDetails(c_cell);
    // The copy constructor leaves the cell without a parent; this row takes ownership until
    // adoptCells moves the cell to the table.
    cell->setParent(this);
    m_listDFPStateCompDetails[c_iIndex] = cell;
    emit listDFPStateCompDetailsChanged();
}

// The index must not be negative, and updateCells passes only 0 to 5. The type matters only when
// the cell is created; an existing cell keeps the one it has.
DFPStateCompDetails* MemDFPStateRow::cellAt(int index, int type)
{
    if (index < m_listDFPStateCompDetails.size() && m_listDFPStateCompDetails.at(index))
        return m_listDFPStateCompDetails.at(index);
    // A template on the stack only; setCell puts a heap copy into the list.
    DFPStateCompDetails blank;
    blank.setICellType(type);
    setCell(blank, index);
    return m_listDFPStateCompDetails.at(index);
}

void MemDFPStateRow::updateCells(const DfPStateEntry& c_record, const int& c_iNumber, const bool& c_bMts)
{
    cellAt(0, kLabelCell)->setStrVal(QStringLiteral("P") + QString::number(c_iNumber));

    // Halves round away from zero: 12.5 % shows as 13.
    const auto residency = static_cast<qlonglong>(std::round(c_record.residencyPercent));
    DFPStateCompDetails* residencyCell = cellAt(1, kResidencyCell);
    residencyCell->setStrVal(QLocale().toString(residency));
    // The percentage gets the rounded figure too, so it agrees with the text: 12.5 gives "13" and
    // 13.0.
    residencyCell->setDProgressPercentage(static_cast<double>(residency));

    cellAt(2, kValueCell)->setStrVal(clockText(c_record.fabricClockMhz, c_bMts));
    cellAt(3, kValueCell)->setStrVal(clockText(c_record.uClockMhz, c_bMts));
    cellAt(4, kValueCell)->setStrVal(clockText(c_record.memClockMhz, c_bMts));
    cellAt(kColumns - 1, kValueCell)->setStrVal(voltageText(c_record.socVoltageV));
}

// ---- MemDFPStateModel

MemDFPStateModel::MemDFPStateModel(MemoryModelOwner* owner, SDKAccessor* accessor, QObject* parent)
    : QObject(parent)
    , m_owner(owner)
    , m_accessor(accessor)
{
}

// The row pointers are shared, and rows made by rowAt remain children of the model that made them,
// so the copy can use them only while that model lives.
MemDFPStateModel::MemDFPStateModel(const MemDFPStateModel& other)
    : QObject(nullptr)
    , m_bIsDFPStateDashboardExpanded(other.m_bIsDFPStateDashboardExpanded)
    , m_bDFPStateVisible(other.m_bDFPStateVisible)
    , m_strDFPStateTitle(other.m_strDFPStateTitle)
    , m_listAllDFPStateComp(other.m_listAllDFPStateComp)
    , m_owner(other.m_owner)
    , m_accessor(other.m_accessor)
{
}

MemDFPStateModel::~MemDFPStateModel() = default;

void MemDFPStateModel::setConfigID(const int& c_iConfigID)
{
    m_iConfigID = c_iConfigID;
    m_strDFPStateTitle = LabelTable::name(c_iConfigID);
}

void MemDFPStateModel::setBIsDFPStateDashboardExpanded(const bool& c_bValue)
{
    if (!assignProperty(
            m_bIsDFPStateDashboardExpanded, c_bValue, [this] { emit bIsDFPStateDashboardExpandedChanged(); }))
        return;
    // Reached only when assignProperty returned true, so a call it answers with false saves
    // nothing. Without an owner the flag is kept in this object alone.
    if (m_owner)
        m_owner->saveControlExpandedStateDashboard(memid::kDfPStateExpandedKey, c_bValue);
}

// A cell created by setCell is a child of its row and would be destroyed with it. Changing the
// parent matters most for setRow, whose source row may go away soon after the call.
void MemDFPStateModel::adoptCells(MemDFPStateRow* row)
{
    // The table keeps its cells for as long as it lives, whichever row made them.
    for (DFPStateCompDetails* cell : row->getListDFPStateCompDetails()) {
        if (cell)
            cell->setParent(this);
    }
}

// The index must not be negative; both callers check this first. Positions skipped over stay null
// until they are asked for.
MemDFPStateRow* MemDFPStateModel::rowAt(int index)
{
    if (index < m_listAllDFPStateComp.size() && m_listAllDFPStateComp.at(index))
        return m_listAllDFPStateComp.at(index);
    if (index >= m_listAllDFPStateComp.size())
        m_listAllDFPStateComp.resize(index + 1, nullptr);
    auto* row = new MemDFPStateRow(this);
    m_listAllDFPStateComp[index] = row;
    // A row that appears after the page first read the list must reach the page too.
    emit listAllDFPStateCompChanged();
    return row;
}

void MemDFPStateModel::setRow(const MemDFPStateRow& c_row, const int& c_iIndex)
{
    if (c_iIndex < 0)
        return;
    MemDFPStateRow* row = rowAt(c_iIndex);
    // The cells are taken over, not copied: c_row still points to them, but adoptCells then makes
    // this table their parent.
    row->setListDFPStateCompDetails(c_row.getListDFPStateCompDetails());
    adoptCells(row);
}

void MemDFPStateModel::updateRow(const DfPStateEntry& c_record, const int& c_iIndex)
{
    // Written as a negated comparison so that a NaN clock is turned away along with zero and
    // negative ones.
    if (!(c_record.fabricClockMhz > 0.0f) || c_iIndex < 1)
        return;
    MemDFPStateRow* row = rowAt(c_iIndex);
    // The state number is one less than the row index, so row 1 is labelled P0; updateRow never
    // fills row 0.
    row->updateCells(c_record, c_iIndex - 1, clockUnitIsMts(m_owner));
    adoptCells(row);
}

bool MemDFPStateModel::hasDFPStateData() const
{
    if (!m_accessor)
        return false;
    std::vector<DfPStateEntry> records;
    // Queries the accessor afresh on each call and discards the records; a zero result with an
    // empty list still counts as no data.
    return m_accessor->getDfPstateData(memid::kDfPStateData, records) == 0 && !records.empty();
}
