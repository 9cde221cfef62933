/*
 * Connects the curve shaper in the hardware with the model's two grids: it reads the offset table,
 * fills the rows, turns edits into change records and writes them back. qmlregister has to run
 * first, since it creates the model. m_currentTable keeps the last table read, ordered by
 * frequency band and then temperature, while the grids have one row per temperature; dataRowValues
 * and tuningBand convert between the two. An edit is compared with the metrics grid in
 * validateTuningChanges and written by applyTuning. After a write the table is read again, so the
 * metrics grid shows what the hardware reports and not what was asked for.
 */
#include "CpuCurveShaperModelHandler.h"

#include "CurveShaperIds.h"

#include "CorvidHandler.h"
#include "CpuShared.h"
#include "LabelTable.h"
#include "PreferencesIOHandler.h"
#include "SettingsAccess.h"

#include <QQmlEngine>

#include <algorithm>

using namespace shaperid;

namespace {
// The model stores the panel states under the same two section texts. They must stay equal in both
// places, or registration would not find what the model saved.
const QString kDashboardSection = QStringLiteral("1001");
const QString kTuningSection = QStringLiteral("1002");
const QString kPanelKeyText = QString::number(kPanelKey);
} // namespace

// Created on the first call and not deleted here, so the model pointer that the QML registration
// captures stays good while the program runs.
CpuCurveShaperModelHandler* CpuCurveShaperModelHandler::getInstance()
{
    static auto* handler = new CpuCurveShaperModelHandler(Collaborators::program());
    return handler;
}

// Members are initialised in the order of their declaration, so m_c must be declared before
// m_accessor, which reads it. The parameter has been moved from by then. Without an accessor among
// the collaborators, the shared instance is used.
CpuCurveShaperModelHandler::CpuCurveShaperModelHandler(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_c(std::move(collaborators))
    , m_accessor(m_c.accessor ? *m_c.accessor : *SDKAccessor::getInstance())
{
}

CpuCurveShaperModelHandler::~CpuCurveShaperModelHandler()
{
    // The model got this handler as its owner, not as its QObject parent, so nothing else deletes
    // it. Without a registration the pointer is null, which delete accepts.
    delete m_model;
}

QString CpuCurveShaperModelHandler::processorTitle() const
{
    return cputext::processorTitle(m_c.processorName);
}

// Without a settings collaborator this is false, and applyTuning then writes to the immediate
// target alone.
bool CpuCurveShaperModelHandler::writeToFirmware() const
{
    return m_c.settings && m_c.settings->getWriteCSToBIOS();
}

// This decides whether the shaper counts as ON, as no separate on/off state is read. An empty
// table gives false, the same as one full of zeros.
bool CpuCurveShaperModelHandler::anyNonZero(const CurveShaperTable& table)
{
    return std::any_of(table.cbegin(), table.cend(), [](const QList<int>& band) {
        return std::any_of(band.cbegin(), band.cend(), [](int value) { return value != 0; });
    });
}

importedvalues::Range<int> CpuCurveShaperModelHandler::offsetRange() const
{
    // Puts the bounds in order whichever way round they were reported: 30 and -30 give the range
    // -30 to 30.
    return { std::min(m_iOffsetMin, m_iOffsetMax), std::max(m_iOffsetMin, m_iOffsetMax) };
}

QString CpuCurveShaperModelHandler::columnLabel(int band) const
{
    switch (band) {
    case 0:
        return tr("Minimum");
    case 1:
        return tr("Low");
    case 2:
        return tr("Medium");
    case 3:
        return tr("High");
    default:
        return tr("Maximum");
    }
}

// The row counts from 0 without the header row, so grid row 1 is passed as 0.
QString CpuCurveShaperModelHandler::rowLabel(int row) const
{
    switch (row) {
    case 0:
        return tr("Low");
    case 1:
        return tr("Medium");
    default:
        return tr("High");
    }
}

// ---------------------------------------------------------------------------------------------------------
// Registration and the grids

int CpuCurveShaperModelHandler::qmlregister(QQmlApplicationEngine* /*engine*/)
{
    // A second registration keeps the existing model, because the function registered earlier has
    // captured its pointer.
    if (!m_model)
        m_model = new CpuCurveShaperModel(this);
    qmlRegisterType<CurveShaperCell>("IXUCPUModel", 1, 0, "CurveShaperCell");
    qmlRegisterType<CurveShaperRow>("IXUCPUModel", 1, 0, "CurveShaperRow");
    CpuCurveShaperModel* model = m_model;
    qmlRegisterSingletonType<CpuCurveShaperModel>(
        "IXUCPUModel", 1, 0, "CpuCurveShaperModel", [model](QQmlEngine*, QJSEngine*) {
            // The handler owns the model; the engine must not delete it.
            QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
            return model;
        });

    ComponentDetails details {};
    int scale = 1;
    const int status = m_accessor.getComponentDetails(kTable, details, scale);
    // The QML types are registered by now, so pages that name the singleton still load after a
    // failure; its visibility flags keep their initial false.
    if (status != 0) {
        m_iStatus = status;
        return status;
    }
    m_bMetricsSupported = details.isSupported != 0;
    if (m_bMetricsSupported) {
        // The limits arrive multiplied by the scale: -300 with a scale of 10 becomes -30. A scale
        // of 0 or 1 divides by 1, which also rules out a division by zero.
        const int divisor = scale > 1 ? scale : 1;
        m_iOffsetMin = details.minimum / divisor;
        m_iOffsetMax = details.maximum / divisor;
        // A step smaller than the scale would be cut to 0 by the integer division, for example 5 /
        // 10, so it becomes 1 and an edit can still move the value.
        m_iOffsetStep = details.step / divisor != 0 ? details.step / divisor : 1;
    }
    m_model->setBCurveShaperVisible(m_bMetricsSupported);
    m_model->setConfigId(kGroup);

    if (m_c.telemetry) {
        if (m_bMetricsSupported) {
            for (int id : { kTable, kMode }) {
                m_c.telemetry->updateCompFlag(id, 2);
                m_c.telemetry->updateCompFlag(id, 4);
            }
        } else {
            m_c.telemetry->updateCompFlag(kTable, 1);
            m_c.telemetry->updateCompFlag(kMode, 1);
        }
    }

    const auto storedExpanded = [this](const QString& section) {
        return cputext::preferenceFlag(m_c.preferences, section, kPanelKeyText);
    };
    if (m_bMetricsSupported)
        m_model->setBIsCurveShaperDashboardExpanded(storedExpanded(kDashboardSection));

    m_bTuningSupported = details.isTunable != 0;
    m_model->setBCurveShaperTuningVisible(m_bTuningSupported);
    if (m_bTuningSupported) {
        // If this read fails, both grids stay empty; the header check further down then still
        // gives a supported metrics grid its first row.
        buildGridsFromHardware();
        m_model->setBIsCurveShaperTuningExpanded(storedExpanded(kTuningSection));
    }

    m_iStatus = 0;
    if (!m_bMetricsSupported)
        return 0;
    // A dashboard without a tuning grid still needs its header.
    if (m_model->listMetricsRows().isEmpty()) {
        CurveShaperRow header;
        buildHeaderRow(header);
        // fillRows starts at index 1, and setRow would fill a missing index 0 with a row that has
        // no cells.
        m_model->setMetricsRow(header, 0);
    }
    // Also needed after buildGridsFromHardware, which fills the grids but does not set the metrics
    // mode.
    fillRows();
    confirmInForce();
    // The switch starts in the state of the hardware: one non-zero offset is enough to turn it on.
    m_model->setBTuningCurveShaperEnabled(anyNonZero(m_currentTable));
    return 0;
}

// Records one entry per frequency band, each with its offsets from Low to High temperature. Band
// 2, for example, goes under kFirstBand + 2 with three values. dataRowValues returns kBands values
// even for a short table, so at(band) stays in range.
void CpuCurveShaperModelHandler::confirmInForce()
{
    for (int band = 0; band < kBands; ++band) {
        QVariantList values;
        for (int row = 0; row < kTemperatureRows; ++row)
            values << dataRowValues(m_currentTable, row).at(band);
        m_confirmed.took(kFirstBand + band, values);
    }
}

void CpuCurveShaperModelHandler::setMetricsMode(bool on)
{
    m_model->setBCurrentCurveShaperEnabled(on);
    m_model->setStrMetricsCurveShaperMode(on ? tr("ON") : tr("OFF"));
}

// Returns -1 before registration, otherwise the accessor's status. The old table and grid are
// replaced only after a good read, so a failure leaves the last known values on show.
int CpuCurveShaperModelHandler::fillRows()
{
    if (!m_model)
        return -1;
    CurveShaperTable table;
    const int status = m_accessor.getCurveShaper(kTable, table);
    if (status != 0)
        return status;
    m_currentTable = table;
    for (int row = 0; row < kTemperatureRows; ++row) {
        CurveShaperRow source;
        buildDataRow(row, dataRowValues(m_currentTable, row), CurveShaperCell::ReadOnlyCell, source);
        // Grid row 0 is the header, hence row + 1. The source row is local; setMetricsRow takes
        // over or copies what it needs before the row goes out of scope.
        m_model->setMetricsRow(source, row + 1);
    }
    emit m_model->listMetricsRowsChanged();
    setMetricsMode(anyNonZero(m_currentTable));
    return 0;
}

// Fills both grids from one read, so right after it the tuning values equal those in force and
// validation finds no changed offset.
int CpuCurveShaperModelHandler::buildGridsFromHardware()
{
    CurveShaperTable table;
    const int status = m_accessor.getCurveShaper(kTable, table);
    if (status != 0)
        return status;
    m_currentTable = table;
    for (int grid = 0; grid < 2; ++grid) {
        CurveShaperRow header;
        buildHeaderRow(header);
        if (grid == 0)
            m_model->setMetricsRow(header, 0);
        else
            m_model->setTuningRow(header, 0);
    }
    // Each grid gets a source row of its own, because the model may take over the source's cells.
    // The cell type tells the grids apart, and the model's walk over editable cells relies on it.
    for (int row = 0; row < kTemperatureRows; ++row) {
        CurveShaperRow metrics;
        buildDataRow(row, dataRowValues(m_currentTable, row), CurveShaperCell::ReadOnlyCell, metrics);
        m_model->setMetricsRow(metrics, row + 1);
        CurveShaperRow tuning;
        buildDataRow(row, dataRowValues(m_currentTable, row), CurveShaperCell::EditableCell, tuning);
        m_model->setTuningRow(tuning, row + 1);
    }
    emit m_model->listMetricsRowsChanged();
    emit m_model->listTuningRowsChanged();
    return 0;
}

// Overwrites the edits with the last table read, without asking the hardware again. The switch is
// set last, so the table follows it with the values already restored.
void CpuCurveShaperModelHandler::rebuildTuningFromCurrent()
{
    for (int row = 0; row < kTemperatureRows; ++row) {
        CurveShaperRow tuning;
        buildDataRow(row, dataRowValues(m_currentTable, row), CurveShaperCell::EditableCell, tuning);
        m_model->setTuningRow(tuning, row + 1);
    }
    emit m_model->listTuningRowsChanged();
    m_model->setBTuningCurveShaperEnabled(m_model->bCurrentCurveShaperEnabled());
}

// The corner takes column 0, so band b stands in column b + 1, in the header and in the data rows
// alike.
void CpuCurveShaperModelHandler::buildHeaderRow(CurveShaperRow& out) const
{
    CurveShaperCell* corner = out.appendCell();
    corner->setICellType(CurveShaperCell::CornerCell);
    corner->setStrLabel(tr("Temperature"));
    for (int band = 0; band < kBands; ++band) {
        CurveShaperCell* cell = out.appendCell();
        cell->setICellType(CurveShaperCell::HeaderCell);
        cell->setStrLabel(columnLabel(band));
    }
}

// Bands missing from the values become 0, so an empty list builds a row of zeros, as
// resetTuningToStock uses it. Both offsets of a cell get the same value; in a tuning row they part
// once the user edits.
void CpuCurveShaperModelHandler::buildDataRow(
    int row, const QList<int>& values, int cellType, CurveShaperRow& out) const
{
    CurveShaperCell* label = out.appendCell();
    label->setICellType(CurveShaperCell::HeaderCell);
    label->setStrLabel(rowLabel(row));
    for (int band = 0; band < kBands; ++band) {
        const int value = band < values.size() ? values.at(band) : 0;
        CurveShaperCell* cell = out.appendCell();
        cell->setICellType(cellType);
        cell->setIOffsetMetrics(value);
        cell->setIOffsetTuning(value);
        cell->setIMin(m_iOffsetMin);
        cell->setIMax(m_iOffsetMax);
        cell->setIStep(m_iOffsetStep);
    }
}

// Picks one temperature out of every band: if band 2 holds 5, 6, 7, then row 1 has 6 at position
// 2. The result has kBands values, with 0 wherever the table is too short.
QList<int> CpuCurveShaperModelHandler::dataRowValues(const CurveShaperTable& table, int row)
{
    QList<int> values;
    for (int band = 0; band < kBands; ++band) {
        const bool present = band < table.size() && row >= 0 && row < table.at(band).size();
        values.append(present ? table.at(band).at(row) : 0);
    }
    return values;
}

// Row and column are grid positions that count the header row and the label column. They must not
// be negative, as only the upper ends are checked. The result is null while the grid has not been
// built.
CurveShaperCell* CpuCurveShaperModelHandler::tuningCell(int row, int column) const
{
    const QList<CurveShaperRow*> rows = m_model->listTuningRows();
    if (row >= rows.size() || !rows.at(row))
        return nullptr;
    const QList<CurveShaperCell*> cells = rows.at(row)->listCells();
    return column < cells.size() ? cells.at(column) : nullptr;
}

// Reads one column of the grid downwards, which gives the order writeBands expects: Low, Medium,
// High temperature.
QList<int> CpuCurveShaperModelHandler::tuningBand(int band) const
{
    QList<int> values;
    for (int row = 1; row <= kTemperatureRows; ++row) {
        const CurveShaperCell* cell = tuningCell(row, band + 1);
        values.append(cell ? cell->iOffsetTuning() : 0);
    }
    return values;
}

// Writes every band even after one fails and returns the first failure: if bands 1 and 3 fail with
// -5 and -7, the result is -5 and the other bands have still been sent.
int CpuCurveShaperModelHandler::writeBands(const QList<QList<int>>& bands, int writeTarget)
{
    int result = 0;
    for (int band = 0; band < kBands; ++band) {
        QList<int> values = band < bands.size() ? bands.at(band) : QList<int>();
        // A missing band becomes three zeros and a short one is filled up, so {4} is sent as 4, 0,
        // 0. An empty list therefore turns all offsets off.
        values.resize(kTemperatureRows, 0);
        const int status = m_accessor.setCurveShaper(kFirstBand + band, values, writeTarget);
        if (result == 0)
            result = status;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------------------
// Validation, apply, discard and reset

int CpuCurveShaperModelHandler::validateTuningChanges(CompDataGroup& out)
{
    if (!m_model)
        return -1;
    CpuCurveShaperModel& model = *m_model;
    const bool visible = model.bCurveShaperTuningVisible();
    // Hidden and already off means there is nothing to offer. Hidden but still on goes further, so
    // that a change from ON to OFF is reported.
    if (!visible && !model.bCurrentCurveShaperEnabled())
        return -1;
    const bool current = model.bCurrentCurveShaperEnabled();
    // A hidden table cannot be edited: it goes OFF, which turns the hardware off. Only the apply moves its
    // switch (applyTuning): the check runs after every edit too, and must not change what the page holds.
    const bool selected = visible && model.bTuningCurveShaperEnabled();
    out.strHardwareName = processorTitle();
    out.iHandlerConfigID = kConfigId;

    const QString allZeroText
        = tr("With Curve Shaper turned ON, having all offset values at '0' is not allowed, "
             "as it functions the same as if Curve Shaper was turned OFF. Please set a "
             "non-zero value for at least one offset.");
    const auto modeRecord = [&] {
        CompData record;
        record.iConfigID = kMode;
        record.iGroupConfigID = kGroup;
        record.strCompConfigName = tr("Curve Shaper");
        return record;
    };
    const auto onOff = [](bool on) { return on ? tr("ON") : tr("OFF"); };

    // ON with every offset at 0 would leave the hardware OFF while the switch says ON: refused, whether the
    // switch was just turned on or was on already.
    if (selected && tuningAllZero()) {
        // The refusal is the group's sole record and the changed offsets are not listed. The
        // return value is still 0: the check itself worked, and the record carries the reason.
        CompData record = modeRecord();
        record.bException = true;
        record.strExceptionString = allZeroText;
        out.listCompData.append(record);
        return 0;
    }
    if (current != selected) {
        CompData record = modeRecord();
        record.bApplyReq = true;
        record.valCurrent = onOff(current);
        record.valSelected = onOff(selected);
        // applyTuning reads the new state from this bool, since the ON and OFF texts above are
        // translated.
        record.varValues = selected;
        if (!writeToFirmware()) {
            record.bShowAlertSymbol = true;
            record.strAlertString = tr(
                "CS changes will be applied on-the-fly but may not be preserved after a system restart. To "
                "ensure applied values persist even after a reboot, turn ON the Write CS to BIOS feature in "
                "the Settings page.");
        }
        out.listCompData.append(record);
    }
    // Going OFF needs no rows for single offsets, because applyTuning then writes zeros to all
    // bands.
    if (!selected || !visible)
        return 0;
    const QList<CurveShaperRow*> rows = model.listTuningRows();
    const QList<CurveShaperRow*> metricsRows = model.listMetricsRows();
    for (int band = 0; band < kBands; ++band) {
        for (int row = 1; row <= kTemperatureRows; ++row) {
            const CurveShaperCell* tuning = tuningCell(row, band + 1);
            const CurveShaperCell* metrics = nullptr;
            if (row < metricsRows.size() && metricsRows.at(row)
                && band + 1 < metricsRows.at(row)->listCells().size())
                metrics = metricsRows.at(row)->listCells().at(band + 1);
            if (!tuning)
                continue;
            // The metrics grid is refreshed after a write, while the tuning cell's own metrics
            // offset can be out of date. With 10 in force, a reset sets both offsets of the tuning
            // cell to 0; if the switch is then turned on and another cell edited, the metrics cell
            // still shows the change from 10 to 0.
            const int inForce = metrics ? metrics->iOffsetMetrics() : tuning->iOffsetMetrics();
            if (inForce == tuning->iOffsetTuning())
                continue;
            CompData record;
            record.iConfigID = kFirstBand + band;
            record.iGroupConfigID = kGroup;
            record.bApplyReq = true;
            record.strCompConfigName = columnLabel(band) + ' ' + tr("Frequency") + QStringLiteral(" / ")
                + rowLabel(row - 1) + ' ' + tr("Temperature");
            record.valCurrent = inForce;
            // The mark's position counts the temperatures within each band: band 2 and grid row 3
            // give 2 * 3 + 3 - 1 = 8.
            record.valSelected = tuning->iOffsetTuning();
            m_adjustedImports.mark(
                record, kTable, band * kTemperatureRows + row - 1, tuning->iOffsetTuning());
            out.listCompData.append(record);
        }
    }
    return 0;
}

void CpuCurveShaperModelHandler::applyTuning(QList<CompDataGroup>& selection,
    const bool& /*c_bRestartRequired*/, const bool& c_bCpuSelected, const bool& /*c_bMemorySelected*/)
{
    // Cleared before the early returns, so an apply that does not concern this handler does not
    // report an older failure.
    m_iLastApplyStatus = 0;
    if (!c_bCpuSelected || !m_model)
        return;
    qsizetype ours = -1;
    for (qsizetype i = 0; i < selection.size(); ++i)
        if (selection.at(i).iHandlerConfigID == kConfigId)
            ours = i;
    if (ours < 0)
        return;
    // Validation adds a mode record only when the switch changes. Without one the state in force
    // stays, as when only offsets were edited.
    bool on = m_model->bCurrentCurveShaperEnabled();
    for (const CompData& record : selection.at(ours).listCompData)
        if (record.iConfigID == kMode)
            on = record.varValues.toBool();
    // The switch of a hidden table follows what is written, as leaving the Advanced view turns it off.
    if (!m_model->bCurveShaperTuningVisible())
        m_model->setBTuningCurveShaperEnabled(on);

    // The values come from the tuning grid and not from the records, and all bands are written,
    // unchanged ones too. OFF is written as zeros.
    QList<QList<int>> bands;
    for (int band = 0; band < kBands; ++band)
        bands.append(on ? tuningBand(band) : QList<int> { 0, 0, 0 });
    m_iLastApplyStatus = writeBands(bands, writeToFirmware() ? WriteTargetBoth : WriteTargetImmediate);
    // The metrics grid shows what is in force, also after a partial write, and so do the state files.
    if (fillRows() == 0)
        confirmInForce();
    if (m_iLastApplyStatus != 0)
        return; // the group and its rows stay in the selection: the controller reports them as failed
    // Removing the group tells the controller, which reports what remains as failed, that this
    // part is done.
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                        [](const CompDataGroup& group) { return group.iHandlerConfigID == kConfigId; }),
        selection.end());
}

// Returns -1 without a model or for a type this handler does not serve. The hardware is not
// touched, and the marks on adjusted imports go because the imported values are overwritten.
int CpuCurveShaperModelHandler::discardTuning(const int& c_iHardwareType)
{
    if (!m_model || !servesType(c_iHardwareType))
        return -1;
    m_adjustedImports.clear();
    rebuildTuningFromCurrent();
    return 0;
}

// Changes the page only: if the shaper is in force, the next validation reports a change from ON
// to OFF. The switch goes off first, so the table is locked before its values turn to zero.
int CpuCurveShaperModelHandler::resetTuningToStock(const int& c_iHardwareType)
{
    if (!m_model || !servesType(c_iHardwareType))
        return -1;
    m_adjustedImports.clear();
    m_model->setBTuningCurveShaperEnabled(false);
    for (int row = 0; row < kTemperatureRows; ++row) {
        CurveShaperRow zeros;
        buildDataRow(row, {}, CurveShaperCell::EditableCell, zeros);
        m_model->setTuningRow(zeros, row + 1);
    }
    emit m_model->listTuningRowsChanged();
    return 0;
}

// Besides clearing the tuning grid, this writes zeros to the hardware at once, to both targets and
// whatever the Write CS to BIOS setting says. On success the group carries its names but no
// record. The metrics grid is read again even after a failed write, as some bands may have
// changed.
int CpuCurveShaperModelHandler::readStockValues(const int& c_iHardwareType, CompDataGroup& out)
{
    if (!m_model || !m_bMetricsSupported || !servesType(c_iHardwareType))
        return -1;
    resetTuningToStock(c_iHardwareType);
    out.strHardwareName = processorTitle();
    out.iHandlerConfigID = kConfigId;
    const int status = writeBands({}, WriteTargetBoth);
    if (fillRows() == 0)
        confirmInForce();
    if (status != 0) {
        // Left in the group so the controller reports the reset as failed.
        CompData record;
        record.iConfigID = kTable;
        record.iGroupConfigID = kGroup;
        record.bApplyReq = true;
        record.strCompConfigName = QStringLiteral("Curve Shaper");
        record.valCurrent = QStringLiteral("Current");
        record.valSelected = QStringLiteral("Default (0)");
        out.listCompData.append(record);
    }
    return status;
}

// Gives 0 while no offset is in force, 2 when the setting sends writes to the firmware and 1
// otherwise. It goes by the setting as it is now and does not read the firmware.
int CpuCurveShaperModelHandler::getPersistenceState(const int& c_iHardwareType)
{
    if (!m_model || !servesType(c_iHardwareType) || !m_model->bCurrentCurveShaperEnabled())
        return 0;
    return writeToFirmware() ? 2 : 1;
}

// Follows the tuning panel's visibility, so it is also false outside the Advanced view on a
// processor whose table can be tuned.
bool CpuCurveShaperModelHandler::isHardwareSupported(const int& /*c_iHardwareType*/)
{
    return m_model && m_model->bCurveShaperTuningVisible();
}

void CpuCurveShaperModelHandler::handleHardwareViewChanged(
    const int& c_iHardwareType, const int& c_iHardwareView)
{
    if (c_iHardwareType != 2 || !m_model)
        return;
    // The curve shaper is an Advanced-view control: leaving that view switches it off.
    if (m_bAdvancedView && c_iHardwareView == 0)
        m_model->setBTuningCurveShaperEnabled(false);
    // Coming back shows the panel again with the switch still off; the offsets in the grid were
    // kept. If the shaper was in force when the view was left, validation offers to turn it off.
    m_bAdvancedView = c_iHardwareView != 0;
    m_model->setBCurveShaperTuningVisible(m_bTuningSupported && m_bAdvancedView);
}

void CpuCurveShaperModelHandler::handleWriteCSToBIOSChanged(const bool& c_bValue)
{
    if (!m_bMetricsSupported || !m_model)
        return;
    // Turning the setting on copies the table last read to the firmware; turning it off passes an
    // empty table, which writeBands sends as zeros. The immediate target is not written in either
    // case.
    writeBands(c_bValue ? m_currentTable : CurveShaperTable(), WriteTargetFirmware);
    fillRows();
}

// ---------------------------------------------------------------------------------------------------------
// Panel states

void CpuCurveShaperModelHandler::storeExpandedState(const QString& section, bool expanded)
{
    // The model's setters call this on a change, so a state is stored whether it came from QML or
    // from the methods below.
    if (m_c.preferences)
        m_c.preferences->setValue(section, kPanelKeyText, expanded);
}

// The profile flag is tested before the page, because the profile panel has a single state
// whichever page is given. Other page numbers change nothing.
void CpuCurveShaperModelHandler::setControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded, const bool& c_bProfilePage)
{
    if (c_iHardwareType != 2 || !m_model)
        return;
    if (c_bProfilePage)
        m_model->setBIsCurveShaperProfileExpanded(c_bExpanded);
    else if (c_iPage == 1)
        m_model->setBIsCurveShaperDashboardExpanded(c_bExpanded);
    else if (c_iPage == 2)
        m_model->setBIsCurveShaperTuningExpanded(c_bExpanded);
}

// Returns -1 and leaves the output untouched when the page's panel is not visible, so callers must
// check the result before using the value. Visibility counts for the profile panel too.
int CpuCurveShaperModelHandler::getControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage)
{
    if (c_iHardwareType != 2 || !m_model)
        return -1;
    const CpuCurveShaperModel& model = *m_model;
    if (c_iPage == 1 && model.bCurveShaperVisible()) {
        expanded = c_bProfilePage ? model.bIsCurveShaperProfileExpanded()
                                  : model.bIsCurveShaperDashboardExpanded();
        return 0;
    }
    if (c_iPage == 2 && model.bCurveShaperTuningVisible()) {
        expanded
            = c_bProfilePage ? model.bIsCurveShaperProfileExpanded() : model.bIsCurveShaperTuningExpanded();
        return 0;
    }
    return -1;
}

// Kinds 0 and 1 open the dashboard or the tuning panel for any hardware type. Kind 2 sets the
// profile panel from the source: with source 1 and a folded dashboard it is folded too, and a
// source other than 1 or 2 opens it.
void CpuCurveShaperModelHandler::resetExpandedStates(
    const int& c_iKind, const int& c_iHardwareType, const int& c_iSource)
{
    if (!m_model)
        return;
    CpuCurveShaperModel& model = *m_model;
    if (c_iKind == 0) {
        model.setBIsCurveShaperDashboardExpanded(true);
    } else if (c_iKind == 1) {
        model.setBIsCurveShaperTuningExpanded(true);
    } else if (c_iKind == 2 && (c_iHardwareType == 1 || c_iHardwareType == 2)) {
        if (c_iSource == 1)
            model.setBIsCurveShaperProfileExpanded(model.bIsCurveShaperDashboardExpanded());
        else if (c_iSource == 2)
            model.setBIsCurveShaperProfileExpanded(model.bIsCurveShaperTuningExpanded());
        else
            model.setBIsCurveShaperProfileExpanded(true);
    }
}
