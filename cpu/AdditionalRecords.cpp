// The additional controls' records: profile sections, the maximum temperature carried over a restart or
// a suspend, and the telemetry snapshot.
#include "AdditionalModel.h"
#include "AdditionalModelHandler.h"

#include "CoreComponentIds.h"
#include "CorvidHandler.h"
#include "OperatingModeChoice.h"
#include "SDKAccessor.h"

namespace {

// The kind travels in each record beside its value. LCM, the temperature limit and both I/O clocks
// are written as integers; SMT, MAM and the panel's expanded state as bools.
constexpr int kKindInteger = 1;
constexpr int kKindBool = 3;
// The processor's hardware type, as the number of the record group.
constexpr int kProcessorType = 2;

// Every record made here carries the panel's group ID, so callers supply only what differs. Fields
// not set here, such as bViewState and bSupported, keep the defaults of TuningRecord.
TuningRecord record(int id, const QString& name, const QVariant& value, int kind)
{
    TuningRecord r;
    r.iConfigID = id;
    r.strName = name;
    r.value = value;
    r.iGroupConfigID = AdditionalModelHandler::kGroupId;
    r.iValueKind = kind;
    return r;
}

} // namespace

// Dereferences m_model without a test, so callers must have established that a model exists; the
// imports and the check do so before they start. The limits come from the model, so a value is
// judged against what the panel offers at that moment, not against fixed numbers.
importedvalues::Range<int> AdditionalModelHandler::rangeOf(int id) const
{
    const AdditionalModel& m = *m_model;
    switch (id) {
    case AdditionalModel::kMaxTemperatureId:
        return { m.getVarMaxTemperatureMinLimit().toInt(), m.getVarMaxTemperatureMaxLimit().toInt() };
    case AdditionalModel::kIoClockMinId:
        return { m.getITuningIOClockMinValueMin(), m.getITuningIOClockMinValueMax() };
    // The pair ID shares the upper clock's range because the import stores a pair record in the
    // upper clock's tuning value.
    case AdditionalModel::kIoClockPairId:
    case AdditionalModel::kIoClockMaxId:
        return { m.getITuningIOClockMaxValueMin(), m.getITuningIOClockMaxValueMax() };
    default:
        return importedvalues::Range<int>::unknown();
    }
}

// Saves the tuning values, meaning what the panel is set to, rather than the current hardware
// values. A return of -1 leaves the output entry untouched. Controls that are not tunable get no
// record, so a later import of the profile leaves them as they are.
int AdditionalModelHandler::exportTuningRecords(ImportHardwareEntry& out)
{
    if (!m_model || !m_model->getBIsAdditionalControlsSupported())
        return -1;
    const AdditionalModel& m = *m_model;
    TuningRecordGroup group;
    group.strTitle = processorTitle();
    group.iGroupNumber = kProcessorType;
    QList<TuningRecord>& records = group.listRecords;
    if (m.smtSupport().tunable)
        records.append(record(AdditionalModel::kSmtId, m.getStrNameSMT(), m.getBTuningSMT(), kKindBool));
    if (m.lcmSupport().tunable)
        records.append(
            record(AdditionalModel::kLcmId, m.getStrNameLCM(), m.getVarTuningLCM().toInt(), kKindInteger));
    // These controls are saved only in the advanced view. A profile saved in the basic view
    // therefore says nothing about them, and loading it later in the advanced view does not change
    // them.
    if (m.isAdvancedView()) {
        if (m.mamSupport().tunable)
            records.append(record(AdditionalModel::kMamId, m.getStrNameMAM(), m.getBTuningMAM(), kKindBool));
        if (m.maxTemperatureSupport().tunable)
            records.append(record(AdditionalModel::kMaxTemperatureId, m.getStrNameMaxTemperature(),
                m.getVarTuningMaxTemperature().toInt(), kKindInteger));
        if (m.ioClockMinTunable())
            records.append(record(AdditionalModel::kIoClockMinId, m.getStrNameIOClockMin(),
                m.getITuningIOClockMinValue(), kKindInteger));
        if (m.ioClockMaxTunable())
            records.append(record(AdditionalModel::kIoClockMaxId, m.getStrNameIOClockMax(),
                m.getITuningIOClockMaxValue(), kKindInteger));
    }
    // Added whatever the view and whatever is tunable, so an exported section never has an empty
    // record list, which importTuningRecords would reject with -1. The view-state mark sets it
    // apart from the records that carry tuning values.
    TuningRecord expanded
        = record(kPanelKey, QString(), m.getBIsAdditionalControlProfileExpanded(), kKindBool);
    expanded.bViewState = true;
    records.append(expanded);

    out.iConfigID = kHandlerId;
    out.setSupported(true);
    // Assignment replaces any groups the entry already held. One group is enough, and the imports
    // read only the first.
    out.listGroups = { group };
    return 0;
}

// Moves a profile's values into the model's tuning values and writes nothing to the hardware
// itself. Returns -1 for a missing model, an unsupported panel, another handler's section or an
// empty one. Records that fail their own test are skipped one by one and the result is still 0.
int AdditionalModelHandler::importTuningRecords(ImportHardwareEntry& in)
{
    if (!m_model || !m_model->getBIsAdditionalControlsSupported() || in.iConfigID != kHandlerId
        || in.listGroups.isEmpty() || in.listGroups.first().listRecords.isEmpty())
        return -1;
    AdditionalModel& m = *m_model;
    const bool advanced = m.isAdvancedView();
    // Cleared only once the section is accepted, so the list describes the last import that went
    // ahead. A section turned away above leaves the earlier list in place.
    m_adjustedImports.clear();
    // A value is brought into the panel's range; one that cannot be placed leaves the control as it is.
    const auto take = [this](const TuningRecord& r, int id, auto set) {
        // The setter arrives as a pointer to member, which lets one body serve the temperature
        // limit and both clocks. The ID selects the range and also the key under which the outcome
        // is remembered.
        const importedvalues::Placed<int> placed = importedvalues::place(r.value, rangeOf(id));
        if (placed.placed)
            (m_model->*set)(placed.value);
        // Called for values that could not be placed as well, since the whole placement result is
        // handed over, not just the number.
        m_adjustedImports.remember(id, 0, placed);
    };
    // Records are handled in list order, so if an ID occurs twice the later usable value wins. The
    // const view keeps the loop from detaching the shared Qt list.
    for (const TuningRecord& r : std::as_const(in.listGroups.first().listRecords)) {
        switch (r.iConfigID) {
        case AdditionalModel::kSmtId:
            if (m.smtSupport().tunable)
                m.setBTuningSMT(r.value.toBool());
            break;
        case AdditionalModel::kLcmId:
            // A value that is neither off nor on leaves the switch as it is.
            if (m.lcmSupport().tunable)
                if (const std::optional<int> lcm
                    = importedvalues::choice(r.value, coreid::isLegacyCompatibilityChoice))
                    m.setVarTuningLCM(*lcm);
            break;
        case AdditionalModel::kMamId:
            if (advanced && m.mamSupport().tunable)
                m.setBTuningMAM(r.value.toBool());
            break;
        case AdditionalModel::kMaxTemperatureId:
            if (advanced && m.maxTemperatureSupport().tunable)
                take(r, AdditionalModel::kMaxTemperatureId, &AdditionalModel::setVarTuningMaxTemperature);
            break;
        case AdditionalModel::kIoClockMinId:
            if (advanced && m.ioClockMinTunable())
                take(r, AdditionalModel::kIoClockMinId, &AdditionalModel::setITuningIOClockMinValue);
            break;
        // A pair record is treated as the upper clock throughout: it needs the upper clock to be
        // tunable, uses its range and is remembered under its ID. The export never writes the pair
        // ID, so it is only accepted on the way in.
        case AdditionalModel::kIoClockPairId:
        case AdditionalModel::kIoClockMaxId:
            if (advanced && m.ioClockMaxTunable())
                take(r, AdditionalModel::kIoClockMaxId, &AdditionalModel::setITuningIOClockMaxValue);
            break;
        case kPanelKey:
            if (advanced)
                m.setBIsAdditionalControlProfileExpanded(r.value.toBool());
            break;
        default:
            break;
        }
    }
    return 0;
}

// Judges a profile section and marks its records without touching the model. The verdict is in the
// records, so the result is 0 even when everything is refused; -1 means only that the section
// belongs to another handler.
int AdditionalModelHandler::checkImportRecords(ImportHardwareEntry& in)
{
    if (in.iConfigID != kHandlerId)
        return -1;
    // An empty section has nothing to judge and passes with 0, whereas importTuningRecords answers
    // the same section with -1.
    if (in.listGroups.isEmpty() || in.listGroups.first().listRecords.isEmpty())
        return 0;
    if (!m_model || !m_model->getBIsAdditionalControlsSupported()) {
        importedvalues::refuseSection(in, tr("This processor offers none of these controls."));
        return 0;
    }
    const AdditionalModel& m = *m_model;
    // Judged in the view the profile is loaded in, where the import takes the values.
    const bool advanced = in.judgedAdvanced(m.isAdvancedView());
    // Mirrors the tunable tests in importTuningRecords, so a control added there needs a case here
    // too. An ID that is not listed yields false, and its record is then not marked as supported.
    const auto tunable = [&m](int id) {
        switch (id) {
        case AdditionalModel::kSmtId:
            return m.smtSupport().tunable;
        case AdditionalModel::kMamId:
            return m.mamSupport().tunable;
        case AdditionalModel::kLcmId:
            return m.lcmSupport().tunable;
        case AdditionalModel::kMaxTemperatureId:
            return m.maxTemperatureSupport().tunable;
        case AdditionalModel::kIoClockMinId:
            return m.ioClockMinTunable();
        case AdditionalModel::kIoClockPairId:
        case AdditionalModel::kIoClockMaxId:
            return m.ioClockMaxTunable();
        case kPanelKey:
            return true;
        default:
            return false;
        }
    };
    // The controls the export writes only in the advanced view, together with the pair ID that the
    // import accepts for the upper clock.
    const auto advancedOnly = [](int id) {
        return id == AdditionalModel::kMamId || id == AdditionalModel::kMaxTemperatureId
            || id == AdditionalModel::kIoClockMinId || id == AdditionalModel::kIoClockPairId
            || id == AdditionalModel::kIoClockMaxId;
    };
    for (TuningRecordGroup& group : in.listGroups) {
        for (TuningRecord& r : group.listRecords) {
            r.iGroupConfigID = kGroupId;
            // The refusal comes first and skips the rest of the loop body, so a record refused for
            // the view is not marked as supported further down.
            if (!advanced && advancedOnly(r.iConfigID)) {
                importedvalues::refuse(r, tr("The basic view offers no such control."));
                continue;
            }
            // Only ever raises the mark, never lowers it. It must be settled before the Manual
            // mode test below, which reads it.
            if (tunable(r.iConfigID))
                r.bSupported = true;
            if (r.iConfigID == AdditionalModel::kMaxTemperatureId
                || r.iConfigID == AdditionalModel::kIoClockMinId
                || r.iConfigID == AdditionalModel::kIoClockPairId
                || r.iConfigID == AdditionalModel::kIoClockMaxId)
                importedvalues::check(r, rangeOf(r.iConfigID));
            else if (r.iConfigID == AdditionalModel::kLcmId)
                importedvalues::checkChoice(r, coreid::isLegacyCompatibilityChoice);
            else if (r.iConfigID == AdditionalModel::kSmtId || r.iConfigID == AdditionalModel::kMamId)
                importedvalues::checkSwitch(r);
            // Manual takes the temperature limit over and writes none: the page keeps the profile's limit, out
            // of sight, and Apply shows it going to NA.
            if (r.iConfigID == AdditionalModel::kMaxTemperatureId && r.bSupported
                && operatingmode::modeAfterImport(in, m.selectedOcMode()) == AdditionalModel::kManualModeId)
                importedvalues::takeQuietly(r);
        }
        importedvalues::explainRefusals(group.listRecords, tr("This processor does not offer this control."));
    }
    // The section as a whole counts as supported even if single records in it were refused.
    in.setSupported(true);
    return 0;
}

// Carries just the temperature limit, and takes it from the confirmed state rather than from the
// panel, so a change not yet applied is not carried. Returns -1 when there is nothing to save.
// With an upper limit of 95 and the flag false, a confirmed 95 gives -1 while 85 is written; with
// the flag true, 95 is written as well.
int AdditionalModelHandler::exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag)
{
    if (!m_model || !m_model->maxTemperatureSupport().tunable)
        return -1;
    const AdditionalModel& m = *m_model;
    // Manual mode takes the limit over: the pages show it as "NA" and nothing writes it. What a question
    // left at "NA" stays so after the restart or the resume, whatever the processor still holds.
    const QVariant value = m_confirmed.at(AdditionalModel::kMaxTemperatureId, c_bFlag);
    // The board's own limit is in force after any restart: nothing to carry.
    if (!value.isValid() || (!c_bFlag && value.toInt() == m.getVarMaxTemperatureMaxLimit().toInt()))
        return -1;
    TuningRecordGroup group;
    group.strTitle = processorTitle();
    group.iGroupNumber = kProcessorType;
    group.listRecords = { record(
        AdditionalModel::kMaxTemperatureId, m.getStrNameMaxTemperature(), value.toInt(), kKindInteger) };
    out.iConfigID = kHandlerId;
    out.listGroups = { group };
    return 0;
}

// Unlike the profile import, this writes to the hardware straight away. The group title must equal
// this processor's title, so a limit saved on a different processor is turned down with -1.
int AdditionalModelHandler::importStateRecords(ImportHardwareEntry& in)
{
    if (!m_model || in.iConfigID != kHandlerId || in.listGroups.isEmpty()
        || in.listGroups.first().listRecords.isEmpty() || in.listGroups.first().strTitle != processorTitle())
        return -1;
    for (const TuningRecord& r : std::as_const(in.listGroups.first().listRecords)) {
        if (r.iConfigID != AdditionalModel::kMaxTemperatureId)
            continue;
        // The saved limit is fitted to the range the panel offers now, which may differ from the
        // one in force when it was saved.
        const importedvalues::Placed<int> celsius = importedvalues::place(r.value, rangeOf(r.iConfigID));
        if (!celsius.placed)
            continue;
        // The confirmed state takes the limit only after the write has returned 0, so later state
        // exports do not carry a value the hardware did not accept. The panel's tuning value is
        // set in either case.
        if (m_accessor
            && m_accessor->setValueByID(
                   AdditionalModel::kMaxTemperatureId, celsius.value, WriteTargetImmediate)
                == 0)
            m_confirmed.took(AdditionalModel::kMaxTemperatureId, celsius.value);
        m_model->setVarTuningMaxTemperature(celsius.value);
    }
    return 0;
}

// Logs values the model already holds, without reading the hardware, and leaves out readings the
// panel does not show. Having no telemetry or no model is not an error and also gives 0.
int AdditionalModelHandler::recordTelemetrySnapshot()
{
    if (!m_telemetry || !m_model)
        return 0;
    const AdditionalModel& m = *m_model;
    if (m.getBCurrentSMTVisible())
        m_telemetry->logCurrentSystemState(m.getStrNameSMT(), m.getBCurrentSMT());
    if (m.getBCurrentMAMVisible())
        m_telemetry->logCurrentSystemState(m.getStrNameMAM(), m.getBCurrentMAM());
    if (m.getBCurrentLCMVisible())
        m_telemetry->logCurrentSystemState(m.getStrNameLCM(), m.getVarCurrentLCM());
    if (m.getBCurrentMaxTemperatureVisible())
        m_telemetry->logCurrentSystemState(m.getStrNameMaxTemperature(), m.getVarCurrentMaxTemperature());
    // One visibility flag covers both ends of the clock range, so they are logged together or not
    // at all. They come from the metrics values, not from current values as above.
    if (m.getBMetricsIOClockVisible()) {
        m_telemetry->logCurrentSystemState(m.getStrNameIOClockMin(), m.getIMetricsIOClockMinValue());
        m_telemetry->logCurrentSystemState(m.getStrNameIOClockMax(), m.getIMetricsIOClockMaxValue());
    }
    return 0;
}
