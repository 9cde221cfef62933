// The curve shaper's records: profiles, the state files that re-apply it after a restart or a resume, the
// import check and the usage record.
#include "CpuCurveShaperModelHandler.h"

#include "CurveShaperIds.h"

#include "CorvidHandler.h"
#include "Log.h"
#include "OperatingModeChoice.h"

using namespace shaperid;

namespace {
enum ValueKind { Bool = 3, Text = 4, IntegerList = 5 };

TuningRecord record(int id, int kind, const QVariant& value)
{
    TuningRecord r;
    r.iConfigID = id;
    r.iValueKind = kind;
    r.value = value;
    r.iGroupConfigID = kGroup;
    r.bViewState = id == kPanelKey;
    return r;
}

// A number a state file holds as text, as the shared checks take it: text that reads as no number stays
// text, so that they refuse it with their reason.
QVariant numberInText(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? QVariant(value) : QVariant(text.trimmed());
}

QString joined(const QList<int>& values)
{
    QStringList texts;
    for (int value : values)
        texts << QString::number(value);
    return texts.join(',');
}
} // namespace

TuningRecordGroup CpuCurveShaperModelHandler::recordGroup() const
{
    return TuningRecordGroup { processorTitle(), kGroup, {} };
}

int CpuCurveShaperModelHandler::exportTuningRecords(ImportHardwareEntry& out)
{
    if (!m_model || !m_model->bCurveShaperTuningVisible())
        return -1;
    out.iConfigID = kConfigId;
    TuningRecordGroup group = recordGroup();
    QVariantList values;
    for (int band = 0; band < kBands; ++band)
        for (int value : tuningBand(band))
            values << value;
    group.listRecords << record(kTable, IntegerList, values)
                      << record(kMode, Bool, m_model->bTuningCurveShaperEnabled())
                      << record(kPanelKey, Bool, m_model->bIsCurveShaperProfileExpanded());
    out.listGroups = { group };
    return 0;
}

int CpuCurveShaperModelHandler::importTuningRecords(ImportHardwareEntry& in)
{
    if (!m_model || !m_model->bCurveShaperTuningVisible() || in.iConfigID != kConfigId)
        return -1;
    rebuildTuningFromCurrent();
    m_adjustedImports.clear();
    bool profileExpanded = true;
    bool enabled = m_model->bCurrentCurveShaperEnabled();
    for (const TuningRecordGroup& group : in.listGroups) {
        for (const TuningRecord& r : group.listRecords) {
            if (r.iConfigID == kPanelKey) {
                profileExpanded = r.value.toBool();
            } else if (r.iConfigID == kMode) {
                enabled = r.value.toBool();
            } else if (r.iConfigID == kTable) {
                // Index band x 3 + row, both from 0; a value beyond a cell's range takes its nearer end. Only
                // a whole table (a number for every cell) passes the import check; a list with an entry that
                // is no number is not taken here either.
                const QVariantList values = r.value.toList();
                if (!importedvalues::placeList<int>(r.value, [this](int) { return offsetRange(); }))
                    continue;
                for (int i = 0; i < values.size() && i < kTableValues; ++i) {
                    CurveShaperCell* cell = tuningCell(i % kTemperatureRows + 1, i / kTemperatureRows + 1);
                    const importedvalues::Placed<int> placed
                        = importedvalues::place(values.at(i), offsetRange());
                    if (!cell)
                        continue;
                    cell->setIOffsetTuning(placed.value);
                    m_adjustedImports.remember(kTable, i, placed);
                }
            }
        }
    }
    emit m_model->listTuningRowsChanged();
    m_model->setBIsCurveShaperProfileExpanded(profileExpanded);
    m_model->setBTuningCurveShaperEnabled(enabled);
    return 0;
}

int CpuCurveShaperModelHandler::exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag)
{
    if (!m_bMetricsSupported || !m_model)
        return -1;
    // After a restart the firmware keeps what it was given; a sleep loses it all the same. The table is
    // written at once, so what is in force is what the restart needs too.
    if (!c_bFlag && writeToFirmware())
        return -1;
    QList<QList<int>> bands;
    bool anyOffset = false;
    for (int band = 0; band < kBands; ++band) {
        QList<int> values;
        for (const QVariant& value : m_confirmed.inForce(kFirstBand + band).toList()) {
            values << value.toInt();
            anyOffset = anyOffset || value.toInt() != 0;
        }
        values.resize(kTemperatureRows, 0);
        bands << values;
    }
    // Only an ON curve shaper needs re-applying.
    if (!anyOffset)
        return -1;
    out.iConfigID = kConfigId;
    TuningRecordGroup group = recordGroup();
    group.listRecords << record(kMode, Bool, true);
    for (int band = 0; band < kBands; ++band) {
        TuningRecord r = record(kFirstBand + band, Text, joined(bands.at(band)));
        r.strName = columnLabel(band);
        group.listRecords << r;
    }
    out.listGroups = { group };
    return 0;
}

int CpuCurveShaperModelHandler::importStateRecords(ImportHardwareEntry& in)
{
    if (!m_bMetricsSupported || !m_model || in.iConfigID != kConfigId || in.listGroups.isEmpty())
        return -1;
    const TuningRecordGroup& group = in.listGroups.first();
    if (group.strTitle != processorTitle() || group.listRecords.isEmpty())
        return -1;
    const int target = writeToFirmware() ? WriteTargetBoth : WriteTargetImmediate;
    bool enabled = true;
    bool taken = false; // a record of ours was read or written
    int firstFailure = 0;
    for (const TuningRecord& r : group.listRecords) {
        if (r.iConfigID == kMode) {
            enabled = r.value.toBool();
            taken = true;
            continue;
        }
        if (r.iConfigID < kFirstBand || r.iConfigID >= kFirstBand + kBands)
            continue;
        // "a,b,c"; a missing part is 0. A part that is no number refuses the band: it is not written, and
        // the import does not count as done.
        QList<int> values;
        QString refusal;
        const QStringList parts = r.value.toString().split(',');
        for (qsizetype i = 0; enabled && i < parts.size() && i < kTemperatureRows; ++i) {
            const std::optional<double> given = importedvalues::number(numberInText(parts.at(i)), &refusal);
            if (!given)
                break;
            values << importedvalues::place(*given, offsetRange()).value;
        }
        if (!refusal.isEmpty()) {
            Log::write(QStringLiteral("Curve shaper band %1 of the state file not written: %2")
                           .arg(r.iConfigID)
                           .arg(refusal));
            if (firstFailure == 0)
                firstFailure = -1;
            continue;
        }
        values.resize(kTemperatureRows, 0);
        const int status = m_accessor.setCurveShaper(r.iConfigID, values, target);
        if (status == 0)
            taken = true;
        else if (firstFailure == 0)
            firstFailure = status; // kept whatever its value, so a later success cannot hide it
    }
    // What the writes left in force, also of a part that failed.
    if ((taken || firstFailure != 0) && fillRows() == 0)
        confirmInForce();
    if (firstFailure != 0)
        return firstFailure;
    if (!taken)
        return -1;
    return 0;
}

int CpuCurveShaperModelHandler::checkImportRecords(ImportHardwareEntry& in)
{
    if (in.iConfigID != kConfigId)
        return -1;
    if (in.listGroups.isEmpty())
        return 0;
    if (!m_bMetricsSupported || !m_model) {
        importedvalues::refuseSection(in, tr("This processor offers no Curve Shaper."));
        return 0;
    }
    // The shaper is tuned in the advanced view only, which is where the import takes it: judged in the view
    // the profile is loaded in (the page's own panel, until a view is known).
    if (!m_bTuningSupported || !in.judgedAdvanced(m_model->bCurveShaperTuningVisible())) {
        importedvalues::refuseSection(in,
            m_bTuningSupported ? tr("The basic view offers no Curve Shaper.")
                               : tr("This processor offers no Curve Shaper tuning."));
        return 0;
    }
    QList<TuningRecord>& records = in.listGroups.first().listRecords;
    for (TuningRecord& r : records) {
        switch (r.iConfigID) {
        case kPanelKey:
            r.bViewState = true;
            r.bSupported = true;
            break;
        case kMode:
            r.bSupported = true;
            importedvalues::checkSwitch(r);
            break;
        case kTable:
            r.bSupported = true;
            importedvalues::checkLength(r, kTableValues);
            importedvalues::checkList<int>(r, [this](int) { return offsetRange(); });
            break;
        default:
            importedvalues::refuse(r, tr("The Curve Shaper has no such setting."));
            break;
        }
        r.iGroupConfigID = kGroup;
    }
    checkSwitchWhole(records, operatingmode::modeAfterImport(in, m_model->ocMode()));
    in.setSupported(true);
    return 0;
}

void CpuCurveShaperModelHandler::checkSwitchWhole(QList<TuningRecord>& records, int modeAfterImport) const
{
    TuningRecord* mode = importedvalues::lastRecord(records, kMode);
    TuningRecord* table = importedvalues::lastRecord(records, kTable);
    // Manual turns the shaper off and offers no way to turn it on: a profile that leaves Manual chosen cannot
    // bring it ON either.
    if (mode && mode->bSupported && mode->value.toBool() && modeAfterImport == shaperid::kManualOcMode) {
        importedvalues::refuse(*mode, tr("Curve Shaper is not enabled for Manual Tuning"));
        if (table)
            importedvalues::refuseWith(*table, *mode);
        return;
    }
    // Turned OFF, the shaper writes no offset: the page keeps the table it was saved with, out of use.
    const bool on = mode && mode->bSupported
        ? mode->value.toBool()
        : m_model->bTuningCurveShaperEnabled() && modeAfterImport != shaperid::kManualOcMode;
    if (!on) {
        if (table && table->bSupported)
            importedvalues::takeQuietly(*table);
        return;
    }
    if (!mode || !mode->bSupported)
        return;
    // Turned ON, the shaper takes the table the file gives it, or keeps the one in force; with no value but
    // 0 in it, it would be the same as OFF.
    if (table && !table->bSupported) {
        importedvalues::refuseWith(*mode, *table);
        return;
    }
    bool anyOffset = anyNonZero(m_currentTable);
    if (table) {
        const auto placed
            = importedvalues::placeList<int>(table->value, [this](int) { return offsetRange(); });
        anyOffset = placed
            && std::any_of(placed->cbegin(), placed->cend(), [](const auto& p) { return p.value != 0; });
    }
    if (anyOffset)
        return;
    importedvalues::refuse(*mode, tr("With Curve Shaper turned ON, every offset at 0 is the same as OFF."));
    if (table)
        importedvalues::refuseWith(*table, *mode);
}

int CpuCurveShaperModelHandler::recordTelemetrySnapshot()
{
    if (!m_c.telemetry || !m_bMetricsSupported)
        return 0;
    m_c.telemetry->logCurrentSystemState(
        QStringLiteral("CurveShaper_Mode"), m_model ? m_model->bCurrentCurveShaperEnabled() : false);
    for (qsizetype band = 0; band < m_currentTable.size() && band < kBands; ++band)
        m_c.telemetry->logCurrentSystemState(
            QStringLiteral("CurveShaper_Freq") + QString::number(band), joined(m_currentTable.at(band)));
    return 0;
}
