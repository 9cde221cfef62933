/*
 * Holds the state QML shows for the curve shaper: the metrics grid, the tuning grid, the on/off
 * switch and the panel flags. Setters of the notifying properties compare first and signal on a
 * real change; those of the dashboard and tuning panels also pass the new state to the owner.
 * Switch, help icon and table lock belong together: the table is unlocked while the switch is on
 * and the icon is hidden, a rule the switch's setter and handleOCModeChange both keep. Rows arrive
 * through setRow, which updates existing cells in place and leaves the list signals to the caller.
 */
#include "CpuCurveShaperModel.h"

#include "CurveShaperIds.h"
#include "LabelTable.h"

namespace {
const QString kDashboardSection = QStringLiteral("1001");
const QString kTuningSection = QStringLiteral("1002");

// The editable cells of the tuning grid's value rows.
template <typename F> void forEditableCells(const QList<CurveShaperRow*>& rows, F&& f)
{
    // Row 0 holds the column labels, so the walk starts at 1, and rows past the temperature rows
    // are ignored. With an empty list, as before the grid is built, f is not called at all.
    for (qsizetype i = 1; i < rows.size() && i <= shaperid::kTemperatureRows; ++i) {
        if (!rows.at(i))
            continue;
        // The handler gives the label at the start of a row the type HeaderCell, so the type test
        // skips it without counting columns.
        for (CurveShaperCell* cell : rows.at(i)->listCells())
            if (cell && cell->iCellType() == CurveShaperCell::EditableCell)
                f(*cell);
    }
}
} // namespace

CpuCurveShaperModel::CpuCurveShaperModel(CurveShaperModelOwner* owner, QObject* parent)
    : QObject(parent)
    , m_owner(owner)
{
}

// The rows stay children of the model that created them and are deleted with it, so the copy's
// lists are good only while that model lives. The owner is copied too: expanding a panel on the
// copy stores the state in the same place.
CpuCurveShaperModel::CpuCurveShaperModel(const CpuCurveShaperModel& other, QObject* parent)
    : QObject(parent)
    , m_bIsCurveShaperDashboardExpanded(other.m_bIsCurveShaperDashboardExpanded)
    , m_bCurveShaperVisible(other.m_bCurveShaperVisible)
    , m_strCurveShaperTitle(other.m_strCurveShaperTitle)
    , m_strCurveShaperModeName(other.m_strCurveShaperModeName)
    , m_listMetricsRows(other.m_listMetricsRows)
    , m_bCurrentCurveShaperEnabled(other.m_bCurrentCurveShaperEnabled)
    , m_strMetricsCurveShaperMode(other.m_strMetricsCurveShaperMode)
    , m_bIsCurveShaperTuningExpanded(other.m_bIsCurveShaperTuningExpanded)
    , m_bCurveShaperTuningVisible(other.m_bCurveShaperTuningVisible)
    , m_listTuningRows(other.m_listTuningRows)
    , m_bShowCurveShaperAdditionalHelpIcon(other.m_bShowCurveShaperAdditionalHelpIcon)
    , m_strCurveShaperAdditionalHelpToolTip(other.m_strCurveShaperAdditionalHelpToolTip)
    , m_bTuningCurveShaperEnabled(other.m_bTuningCurveShaperEnabled)
    , m_bCurveShaperTableEnabled(other.m_bCurveShaperTableEnabled)
    , m_iCurveShaperDataConfigID(other.m_iCurveShaperDataConfigID)
    , m_iCurveShaperModeConfigID(other.m_iCurveShaperModeConfigID)
    , m_bIsCurveShaperProfileExpanded(other.m_bIsCurveShaperProfileExpanded)
    , m_owner(other.m_owner)
    , m_iConfigId(other.m_iConfigId)
    , m_iLastOcMode(other.m_iLastOcMode)
{
}

void CpuCurveShaperModel::setBIsCurveShaperDashboardExpanded(const bool& c_bValue)
{
    if (m_bIsCurveShaperDashboardExpanded == c_bValue)
        return;
    m_bIsCurveShaperDashboardExpanded = c_bValue;
    emit bIsCurveShaperDashboardExpandedChanged();
    // Restoring a stored state comes through here as well: a stored true changes the initial false
    // and is written back with the same value. Without an owner the state lasts as long as the
    // model.
    if (m_owner)
        m_owner->storeExpandedState(kDashboardSection, c_bValue);
}

void CpuCurveShaperModel::setBIsCurveShaperTuningExpanded(const bool& c_bValue)
{
    if (m_bIsCurveShaperTuningExpanded == c_bValue)
        return;
    m_bIsCurveShaperTuningExpanded = c_bValue;
    emit bIsCurveShaperTuningExpandedChanged();
    if (m_owner)
        m_owner->storeExpandedState(kTuningSection, c_bValue);
}

void CpuCurveShaperModel::setBIsCurveShaperProfileExpanded(const bool& c_bValue)
{
    if (m_bIsCurveShaperProfileExpanded == c_bValue)
        return;
    m_bIsCurveShaperProfileExpanded = c_bValue;
    emit bIsCurveShaperProfileExpandedChanged();
}

// While the Manual mode's help icon is shown the switch can still go on, but the table stays
// locked; handleOCModeChange unlocks it once another mode is chosen.
void CpuCurveShaperModel::setBTuningCurveShaperEnabled(const bool& c_bValue)
{
    if (m_bTuningCurveShaperEnabled == c_bValue)
        return;
    m_bTuningCurveShaperEnabled = c_bValue;
    // The table's state changes first, so a page that reacts to the switch sees the table as it now is.
    setTableEnabled(c_bValue && !m_bShowCurveShaperAdditionalHelpIcon);
    emit bTuningCurveShaperEnabledChanged();
}

void CpuCurveShaperModel::setBCurrentCurveShaperEnabled(const bool& c_bValue)
{
    if (m_bCurrentCurveShaperEnabled == c_bValue)
        return;
    m_bCurrentCurveShaperEnabled = c_bValue;
    emit bCurrentCurveShaperEnabledChanged();
}

void CpuCurveShaperModel::setBCurveShaperTuningVisible(bool value)
{
    if (m_bCurveShaperTuningVisible == value)
        return;
    m_bCurveShaperTuningVisible = value;
    emit bCurveShaperTuningVisibleChanged();
}

void CpuCurveShaperModel::setStrMetricsCurveShaperMode(const QString& c_strValue)
{
    if (m_strMetricsCurveShaperMode == c_strValue)
        return;
    m_strMetricsCurveShaperMode = c_strValue;
    emit strMetricsCurveShaperModeChanged();
}

// Sends no signal, because both texts are CONSTANT properties: call it before QML reads them, as
// the handler does during registration.
void CpuCurveShaperModel::setConfigId(const int& c_iId)
{
    m_iConfigId = c_iId;
    m_strCurveShaperTitle = LabelTable::name(c_iId);
    m_strCurveShaperModeName = LabelTable::name(shaperid::kMode);
}

void CpuCurveShaperModel::setTableEnabled(bool value)
{
    if (m_bCurveShaperTableEnabled == value)
        return;
    m_bCurveShaperTableEnabled = value;
    emit bCurveShaperTableEnabledChanged();
}

// Icon and text are compared separately, so a new text is signalled even when the icon was already
// shown.
void CpuCurveShaperModel::setHelpIcon(bool shown, const QString& toolTip)
{
    if (m_bShowCurveShaperAdditionalHelpIcon != shown) {
        m_bShowCurveShaperAdditionalHelpIcon = shown;
        emit bShowCurveShaperAdditionalHelpIconChanged();
    }
    if (m_strCurveShaperAdditionalHelpToolTip != toolTip) {
        m_strCurveShaperAdditionalHelpToolTip = toolTip;
        emit strCurveShaperAdditionalHelpToolTipChanged();
    }
}

// A repeat of the last mode is ignored, so it cannot undo what the user has set since. Entering
// Manual clears the switch and leaving it does not bring it back: on, then 3008, then another mode
// ends with the icon gone, the switch off and the table locked until the switch is turned on
// again.
void CpuCurveShaperModel::handleOCModeChange(int ocMode)
{
    if (ocMode == m_iLastOcMode)
        return;
    m_iLastOcMode = ocMode;
    if (ocMode == shaperid::kManualOcMode) {
        setHelpIcon(true, tr("Curve Shaper is not enabled for Manual Tuning"));
        if (m_bTuningCurveShaperEnabled) {
            // The lock comes before the switch's signal, in the same order as in
            // setBTuningCurveShaperEnabled, so a page reacting to the switch finds the table
            // already locked.
            setTableEnabled(false);
            m_bTuningCurveShaperEnabled = false;
            emit bTuningCurveShaperEnabledChanged();
        }
        setTableEnabled(false);
        return;
    }
    setHelpIcon(false, QString());
    setTableEnabled(m_bTuningCurveShaperEnabled);
}

void CpuCurveShaperModel::resetTuningToZero()
{
    // The metrics offset kept in the same cells and the switch are left as they are.
    forEditableCells(m_listTuningRows, [](CurveShaperCell& cell) { cell.setIOffsetTuning(0); });
}

bool CpuCurveShaperModel::bHasNonZeroOffsets() const
{
    bool any = false;
    // The walk cannot stop early, so the flag keeps the first hit: offsets 0, 5, 0 give true. A
    // grid not yet built gives false.
    forEditableCells(
        m_listTuningRows, [&any](const CurveShaperCell& cell) { any = any || cell.iOffsetTuning() != 0; });
    return any;
}

void CpuCurveShaperModel::setMetricsRow(const CurveShaperRow& source, int index)
{
    setRow(m_listMetricsRows, source, index);
}

void CpuCurveShaperModel::setTuningRow(const CurveShaperRow& source, int index)
{
    setRow(m_listTuningRows, source, index);
}

// An index inside the list updates that row, one past the end adds a row there, and a negative one
// is ignored. With an empty list and index 2, rows 0 and 1 are added without cells and the new row
// lands at 2. A source shorter than an existing row leaves the row's remaining cells unchanged.
void CpuCurveShaperModel::setRow(QList<CurveShaperRow*>& rows, const CurveShaperRow& source, int index)
{
    if (index < 0)
        return;
    if (index < rows.size()) {
        CurveShaperRow* row = rows.at(index);
        QList<CurveShaperCell*> cells = row->listCells();
        const QList<CurveShaperCell*> given = source.listCells();
        for (qsizetype i = 0; i < given.size(); ++i) {
            const CurveShaperCell* from = given.at(i);
            if (!from)
                continue;
            if (i >= cells.size()) {
                // The copy is a child of the kept row, so it outlives the source, which in the
                // handler is a local variable.
                cells.append(new CurveShaperCell(*from, row));
                continue;
            }
            CurveShaperCell* cell = cells.at(i);
            cell->setIOffsetMetrics(from->iOffsetMetrics());
            cell->setIOffsetTuning(from->iOffsetTuning());
            cell->setICellType(from->iCellType());
            cell->setStrLabel(from->strLabel());
            cell->setIMin(from->iMin());
            cell->setIMax(from->iMax());
            cell->setIStep(from->iStep());
        }
        // The cells list is a local copy, so cells appended to it reach the row only by handing it
        // back.
        row->setListCells(cells);
        return;
    }
    // Slots before the index get empty rows, so QML never meets a missing row.
    while (rows.size() < index)
        rows.append(new CurveShaperRow(this));
    // The new row takes over the cells the source row made; a cell that already belongs elsewhere (another
    // grid's row) is copied, so no cell is shown by two rows.
    auto* row = new CurveShaperRow(this);
    QList<CurveShaperCell*> cells;
    for (CurveShaperCell* cell : source.listCells()) {
        if (!cell)
            continue;
        // Changing the parent takes the cell away from the source, whose destructor would
        // otherwise delete it along with its other children.
        if (cell->parent() == &source || !cell->parent())
            cell->setParent(row);
        else
            cell = new CurveShaperCell(*cell, row);
        cells.append(cell);
    }
    row->setListCells(cells);
    rows.append(row);
}
