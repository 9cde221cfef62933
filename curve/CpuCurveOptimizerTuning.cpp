// The controller's broadcasts: the check before an apply, the apply itself, discard, reset to stock, the
// hardware view, and the profile and state records.
#include "CpuCurveOptimizerModelHandler.h"

#include "SDKAccessor.h"

namespace {

using Scope = CpuCurveOptimizerModel::Scope;

constexpr int kKindNumber = 1;
constexpr int kKindBool = 3;
constexpr int kKindList = 5;

// True for the three modes that carry offsets. Off is not one of them, so an id can be tested here
// before it is used as an offset key or to pick a list.
bool isScope(int modeId)
{
    return modeId == CpuCurveOptimizerModelHandler::kModeAllCores
        || modeId == CpuCurveOptimizerModelHandler::kModePerDie
        || modeId == CpuCurveOptimizerModelHandler::kModePerCore;
}

TuningRecord record(int id, int kind, const QVariant& value)
{
    TuningRecord r;
    r.iConfigID = id;
    r.iValueKind = kind;
    r.value = value;
    r.iGroupConfigID = CpuCurveOptimizerModelHandler::kGroupId;
    return r;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Validation

CompData CpuCurveOptimizerModelHandler::exceptionRow(const QString& text) const
{
    // Carries only the message: bApplyReq and varValues keep their defaults. The callers empty the
    // group first, so a refusal does not stand among rows to apply.
    CompData row;
    row.iConfigID = kModeId;
    row.strCompConfigName = tr("Curve Optimizer");
    row.bException = true;
    row.strExceptionString = text;
    row.iGroupConfigID = kGroupId;
    return row;
}

CompData CpuCurveOptimizerModelHandler::modeRow(bool writeToBios) const
{
    CompData row;
    row.iConfigID = kModeId;
    row.strCompConfigName = tr("Curve Optimizer");
    row.bApplyReq = true;
    row.valCurrent = m_model->strCpuCurveOptimizerModeMetrics();
    row.valSelected = modeText(m_model->modeTuning());
    // applyTuning reads this number back to learn which scope to write, or that the optimizer goes
    // off; it does not use the texts above.
    row.varValues = m_model->modeTuning();
    row.iGroupConfigID = kGroupId;
    if (!writeToBios) {
        row.bShowAlertSymbol = true;
        row.strAlertString
            = tr("CO changes will be applied on-the-fly but may not be preserved after a system "
                 "restart. To ensure applied values persist even after a reboot, turn ON the "
                 "Write CO to BIOS feature in the Settings page.");
    }
    return row;
}

// Adds a row for each running core whose offset would change. The scope decides which list entry
// covers a core slot: entry 0 for all cores, the die's entry for per die, the slot's own for per
// core. With 8 cores per die, slot 10 takes entry 1 per die and entry 10 per core.
void CpuCurveOptimizerModelHandler::addOffsetRows(CompDataGroup& out, int scope, bool automatic) const
{
    const QList<CpuCurveOptimizerOffset*>& offsets
        = m_model->offsets(CpuCurveOptimizerModel::scopeOfMode(scope), automatic);
    const QList<int> current = m_model->cpuCurveOptimizerDashboardDisplayOffsetPerCore();
    const QStringList selected = m_model->strListCpuCurveOptimizerTuningDisplayOffsetPerCore();
    const int difference = m_model->iCpuCurveOptimizerDifferenceOffsetTuningVal();
    // Rows name a core by its number among the cores that run, as the operating system counts them.
    int coreNumber = 0;
    for (int slot = 0; slot < coreSlotCount(); ++slot) {
        if (!coreRuns(slot))
            continue;
        // Counted before any row is skipped, so an unchanged core still uses up its number. If
        // slot 0 runs, slot 1 is parked and slots 2 and 3 run, a change on slot 3 alone is listed
        // as Core 2.
        const int number = coreNumber++;
        const CpuCurveOptimizerOffset* offset = nullptr;
        if (scope == kModeAllCores)
            offset = offsets.value(0, nullptr);
        else if (scope == kModePerDie)
            offset = isAnyCoreEnabledInDie(slot / m_c.coresPerCcd)
                ? offsets.value(slot / m_c.coresPerCcd, nullptr)
                : nullptr;
        else
            offset = offsets.value(slot, nullptr);
        if (!offset)
            continue;
        const int effective = offset->effectiveValue(difference);
        const int inForce = current.value(slot, 0);
        if (effective == 0 || effective == inForce)
            continue;
        CompData row;
        row.iConfigID = scope;
        row.strCompConfigName = tr("Core ") + QString::number(number);
        row.bApplyReq = true;
        row.valCurrent = inForce;
        row.valSelected = slot < selected.size() ? selected[slot] : QString();
        row.iGroupConfigID = kGroupId;
        // A manual row is marked with two inputs, the offset and the difference offset, since its
        // effective value comes from both. An automatic row is marked with its offset alone.
        if (!automatic) {
            m_adjustedImports.mark(row, scope, offset->iCpuCoOffsetIndex(), offset->iCpuCoOffsetValTuning());
            m_adjustedImports.mark(row, kDifferenceId, 0, difference);
        } else {
            m_adjustedStored.mark(row, scope, offset->iCpuCoOffsetIndex(), offset->iCpuCoOffsetValTuning());
        }
        out.listCompData.append(row);
    }
}

// Returns -1 when there is nothing to apply, with no row added, and 0 when the check has come to
// an answer, be it rows to apply or a single exception row. The checks go from refusal, through
// switching off, to the two views, and the later ones rely on the earlier ones having returned.
int CpuCurveOptimizerModelHandler::validateTuningChanges(CompDataGroup& out)
{
    if (!m_model || !m_model->bIsCpuCurveOptimizerTuningSupported())
        return -1;
    refreshSystemState();
    const bool toBios = writeCoToBios();
    out.strHardwareName = groupTitle();
    out.iHandlerConfigID = kSectionId;

    const int tuning = m_model->modeTuning();
    const int inForce = m_model->modeInForce();
    const bool tuningOff = tuning == kModeOff;
    const bool inForceOff = inForce == kModeOff || inForce == 0;
    const bool advanced = m_model->isAdvancedView();
    const QString notOptimized
        = tr("Selected Curve Optimizer mode has not been optimized.\n Please optimize the "
             "values by clicking on 'Optimize' button and then apply again.");

    // Simple view only: parked cores or LCM bar a new mode, but switching off stays possible under
    // both.
    if (!advanced && !tuningOff && (m_model->metricsCoresParked() || m_model->metricsLcm() != 0)) {
        out.listCompData.clear();
        out.listCompData.append(exceptionRow(m_model->metricsCoresParked()
                ? tr("Curve Optimizer cannot be set when Cores are currently disabled")
                : tr("Curve Optimizer cannot be set when LCM is Enabled")));
        return 0;
    }
    // Switching off needs no offset rows, so the mode row is the whole change, in either view.
    // Past this point a choice of off means that nothing is in force.
    if (!inForceOff && tuningOff) {
        out.listCompData.append(modeRow(toBios));
        return 0;
    }
    const bool automaticSupported = m_model->isAutomaticMethodAvailable();
    if (advanced) {
        if (tuningOff)
            return -1;
        // The method flag is true for manual and false for automatic. Where the automatic method
        // is not available, the manual list is used whatever the flag says.
        const bool automatic = automaticSupported && !m_model->bCpuCurveOptimizerMethodTuning();
        if (automatic && !m_model->isModeOptimized(tuning)) {
            out.listCompData.clear();
            out.listCompData.append(exceptionRow(notOptimized));
            return 0;
        }
        if (!m_model->hasNonZeroOffsets()) {
            out.listCompData.clear();
            out.listCompData.append(
                exceptionRow(tr("Selected Offset value is same as of Curve Optimizer Mode - "
                                "OFF.\nPlease select valid offset values and then apply "
                                "again.")));
            return 0;
        }
        if (tuning == inForce && !m_model->isOffsetChangedFromCurrent())
            return -1;
        // If the mode stays and only offsets change, the group holds core rows alone; applyTuning
        // then takes the scope from a row's iConfigID.
        if (tuning != inForce)
            out.listCompData.append(modeRow(toBios));
        addOffsetRows(out, tuning, automatic);
        return 0;
    }
    // The simple view with the automatic method: its core rows come from the first entry of the
    // automatic all-cores list.
    if (!tuningOff && automaticSupported) {
        if (!m_model->isModeOptimized(tuning)) {
            out.listCompData.clear();
            out.listCompData.append(exceptionRow(notOptimized));
            return 0;
        }
        if (!m_model->isOffsetChangedFromCurrent())
            return -1;
        if (tuning != inForce)
            out.listCompData.append(modeRow(toBios));
        const QList<CpuCurveOptimizerOffset*>& all = m_model->offsets(Scope::AllCores, true);
        const CpuCurveOptimizerOffset* offset = all.value(0, nullptr);
        const QList<int> current = m_model->cpuCurveOptimizerDashboardDisplayOffsetPerCore();
        int coreNumber = 0;
        for (int slot = 0; offset && slot < coreSlotCount(); ++slot) {
            if (!coreRuns(slot))
                continue;
            const int number = coreNumber++;
            const int effective
                = offset->effectiveValue(m_model->iCpuCurveOptimizerDifferenceOffsetTuningVal());
            if (effective == 0 || effective == current.value(slot, 0))
                continue;
            CompData row;
            row.iConfigID = kModeAllCores;
            row.strCompConfigName = tr("Core ") + QString::number(number);
            row.bApplyReq = true;
            row.valCurrent = current.value(slot, 0);
            row.valSelected = offset->iCpuCoOffsetValTuning();
            row.iGroupConfigID = kGroupId;
            out.listCompData.append(row);
        }
        return 0;
    }
    if (tuningOff && automaticSupported)
        return -1;
    // What remains is the simple view without the automatic method. With an optimizer in force and
    // a scope chosen, the mode row is all that is listed; with none in force there is nothing to
    // apply.
    if (inForceOff)
        return -1;
    out.listCompData.append(modeRow(toBios));
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Apply

void CpuCurveOptimizerModelHandler::applyTuning(QList<CompDataGroup>& selection,
    const bool& c_bRestartRequired, const bool& c_bCpuSelected, const bool& /*c_bMemorySelected*/)
{
    // -1 stands for no group of this handler applied. The loop runs backwards because removeAt
    // shifts the entries behind g, which have been visited by then.
    int result = -1;
    for (qsizetype g = selection.size() - 1; g >= 0; --g) {
        if (selection[g].iHandlerConfigID != kSectionId)
            continue;
        const bool toBios = writeCoToBios();
        const QList<CompData>& rows = selection[g].listCompData;
        // The first row of this handler decides for the whole group: mode and scope are read from
        // it, and the offsets come from the model, not from the rows.
        const auto found = std::find_if(
            rows.begin(), rows.end(), [](const CompData& row) { return row.iGroupConfigID == kGroupId; });
        if (found == rows.end()) {
            if (result == 0)
                selection.removeAt(g);
            continue;
        }
        // Three kinds of row are told apart: a core row has the scope as its id, a mode row has it
        // in varValues, and a mode row with kModeOff asks for off. An exception row has no
        // varValues, so toInt() gives 0, no scope is found and the group is left alone.
        int scope = 0;
        bool modeOff = false;
        if (isScope(found->iConfigID))
            scope = found->iConfigID;
        else if (found->iConfigID == kModeId && found->varValues.toInt() != kModeOff)
            scope = found->varValues.toInt();
        else if (found->iConfigID == kModeId)
            modeOff = true;
        if (!isScope(scope) && !modeOff)
            continue;

        int status = 0;
        // The firmware goes first; if it fails, the processor is not touched and the group stays
        // in the selection.
        if (toBios)
            status = modeOff ? writeModeOff(WriteTargetFirmware) : applyOffsetsThroughBios(scope, false);
        const int mode = modeOff ? kModeOff : scope;
        if (status == 0 && !c_bRestartRequired) {
            // The offset writer reads the state back by itself, so only the branch for off calls
            // updateCurrentStatus.
            if (modeOff) {
                status = writeModeOff(WriteTargetImmediate);
                if (status == 0)
                    updateCurrentStatus();
            } else {
                status = applyOffsetsThroughSmu(scope);
            }
            // What the processor took; a write that failed (part of the way) leaves what waits for the
            // restart.
            confirmInForce(status == 0);
        } else if (status == 0 && (toBios || c_bCpuSelected)) {
            // Applied after the restart, by the firmware or from the state file, as chosen now.
            m_confirmed.waits(kModeId, mode);
            if (!modeOff)
                m_confirmed.waits(mode, offsetsChosen(mode));
        }
        result = status;
        if (status != 0)
            continue;
        // found and rows refer into this group, so it may go only now that neither is used again.
        selection[g].listCompData.clear();
        selection.removeAt(g);
    }
    m_iLastApplyResult = result;
}

// ---------------------------------------------------------------------------------------------------------
// Discard, reset, view

int CpuCurveOptimizerModelHandler::discardTuning(const int& c_iHardwareType)
{
    if (c_iHardwareType != 1 && c_iHardwareType != 2)
        return -1;
    m_adjustedImports.clear();
    if (!m_model || !m_model->bIsCpuCurveOptimizerTuningSupported())
        return -1;
    // The scope in force keeps its manual values for now; in the advanced view they are replaced
    // below by the current readings, in the simple view they stay.
    const int inForce = m_model->modeInForce();
    for (int scope : { kModeAllCores, kModePerDie, kModePerCore })
        if (scope != inForce)
            m_model->resetOffsetTuningValues(CpuCurveOptimizerModel::scopeOfMode(scope), false);
    // Current readings already have the difference taken off. Left at 5, it would turn an offset
    // of 15 copied from them into 10.
    m_model->setICpuCurveOptimizerDifferenceOffsetTuningVal(0);

    // The other scopes offer the automatic result where there is one, else what the cores run at.
    const auto takeAutomaticOrCurrent = [this](int scope) {
        const Scope s = CpuCurveOptimizerModel::scopeOfMode(scope);
        if (m_model->isModeOptimized(scope))
            m_model->copyAutomaticIntoManual(s);
        else
            m_model->copyCurrentIntoManual(s);
    };
    // The simple view goes back to all cores or off. It keeps all cores only if that is in force
    // and the automatic method is available.
    if (!m_model->isAdvancedView()) {
        const bool keepAllCores = inForce == kModeAllCores && m_model->isAutomaticMethodAvailable();
        m_model->setICpuCurveOptimizerModeTuning(keepAllCores ? kModeAllCores : kModeOff);
        if (m_model->isAutomaticMethodAvailable())
            m_model->setBCpuCurveOptimizerMethodTuning(false);
    } else if (isScope(inForce)) {
        // With a mode in force, the advanced view shows that mode as a manual one, with the
        // current readings as its chosen values.
        m_model->setBCpuCurveOptimizerMethodTuning(true);
        m_model->setICpuCurveOptimizerModeTuning(inForce);
        m_model->copyCurrentIntoManual(CpuCurveOptimizerModel::scopeOfMode(inForce));
        for (int scope : { kModeAllCores, kModePerDie, kModePerCore })
            if (scope != inForce && (scope != kModePerDie || m_model->isPerDieSupported()))
                takeAutomaticOrCurrent(scope);
    } else {
        // Nothing is in force, so the loop above has reset all three manual lists; a scope with an
        // automatic result gets that as its starting values.
        m_model->setICpuCurveOptimizerModeTuning(kModeOff);
        for (int scope : { kModeAllCores, kModePerDie, kModePerCore }) {
            if (scope == kModePerDie && !m_model->isPerDieSupported())
                continue;
            if (m_model->isModeOptimized(scope))
                m_model->copyAutomaticIntoManual(CpuCurveOptimizerModel::scopeOfMode(scope));
        }
    }
    m_model->refreshTuningView();
    return 0;
}

// Puts the chosen values back to stock and writes no offset to the hardware itself;
// readStockValues does the switching off. Every path returns 0, also for an unsupported processor
// or another hardware type.
int CpuCurveOptimizerModelHandler::resetTuningToStock(const int& c_iHardwareType)
{
    m_adjustedImports.clear();
    if ((c_iHardwareType != 1 && c_iHardwareType != 2) || !m_model
        || !m_model->bIsCpuCurveOptimizerTuningSupported())
        return 0;
    for (Scope scope : { Scope::AllCores, Scope::PerDie, Scope::PerCore })
        m_model->resetOffsetTuningValues(scope, false);
    m_model->setICpuCurveOptimizerDifferenceOffsetTuningVal(0);
    m_model->setICpuCurveOptimizerModeTuning(kModeOff);
    // The flag is the reverse of the automatic method being enabled: enabled gives false, which is
    // automatic; not enabled gives true, which is manual.
    if (m_model->isAutomaticMethodAvailable())
        m_model->setBCpuCurveOptimizerMethodTuning(!m_model->bIsAutomaticMethodEnabled());
    resetExpandedStates(2, c_iHardwareType, 0);
    return 0;
}

void CpuCurveOptimizerModelHandler::handleHardwareViewChanged(
    const int& c_iHardwareType, const int& c_iHardwareView)
{
    if (c_iHardwareType != 2 || !m_model)
        return;
    // Manual offsets and the difference offset belong to the advanced view, so leaving it drops
    // them. The test needs the old view, so setAdvancedView has to come last.
    if (m_model->isAdvancedView() && c_iHardwareView == 0) {
        for (Scope scope : { Scope::AllCores, Scope::PerDie, Scope::PerCore })
            m_model->resetOffsetTuningValues(scope, false);
        m_model->setICpuCurveOptimizerDifferenceOffsetTuningVal(0);
    }
    m_model->setAdvancedView(c_iHardwareView != 0);
}

// Answers 1 when the hardware reports a mode other than kModeOff. It asks the accessor rather than
// the model, so the answer does not depend on an earlier updateCurrentStatus; a failed read gives
// 0.
int CpuCurveOptimizerModelHandler::getPersistenceState(const int& c_iHardwareType)
{
    if ((c_iHardwareType != 1 && c_iHardwareType != 2) || !m_c.accessor)
        return 0;
    CurveOptimizerStatus status;
    if (m_c.accessor->getCurrentCurveOptimizerStatus(kModeId, status) != 0)
        return 0;
    return status.optionId != kModeOff ? 1 : 0;
}

// Takes up the mode held in m_iRunningMode: with c_bValue set and an automatic result for that
// mode the offsets are written, and in either case it becomes the chosen mode. The field then
// returns to off, so a second call without a new running mode chooses off.
void CpuCurveOptimizerModelHandler::reapplyOffsets(const bool& c_bValue)
{
    if (!m_model)
        return;
    m_model->setBCpuCurveOptimizerMethodTuning(false);
    if (c_bValue && m_model->isModeOptimized(m_iRunningMode)) {
        // The firmware gets the offsets only after the processor has taken them, the reverse of
        // the order in applyTuning.
        if (applyOffsetsThroughSmu(m_iRunningMode) == 0 && writeCoToBios())
            applyOffsetsThroughBios(m_iRunningMode, false);
        confirmInForce();
    }
    m_model->setICpuCurveOptimizerModeTuning(m_iRunningMode);
    m_iRunningMode = kModeOff;
}

// ---------------------------------------------------------------------------------------------------------
// Records

int CpuCurveOptimizerModelHandler::exportTuningRecords(ImportHardwareEntry& out)
{
    if (!m_model || !m_model->bIsCpuCurveOptimizerTuningSupported())
        return -1;
    out.iConfigID = kSectionId;
    TuningRecordGroup group { groupTitle(), kGroupId, {} };
    const int mode = m_model->modeTuning();
    const bool advanced = m_model->isAdvancedView();
    if (!advanced && mode != kModeOff && mode != kModeAllCores)
        return -1;
    group.listRecords << record(kModeId, kKindNumber, mode);
    if (advanced && m_model->isAutomaticMethodAvailable() && mode != kModeOff)
        group.listRecords << record(kMethodId, kKindBool, m_model->bCpuCurveOptimizerMethodTuning());
    // Automatic offsets are not exported; such a profile holds the mode and, where there was a
    // choice, the method. Manual values go out as chosen, without the difference taken off, as
    // that gets its own record where it is visible.
    if (m_model->usesManualLists() && isScope(mode)) {
        QVariantList values;
        const QList<CpuCurveOptimizerOffset*>& manual
            = m_model->offsets(CpuCurveOptimizerModel::scopeOfMode(mode), false);
        if (mode == kModeAllCores) {
            if (!manual.isEmpty())
                values << manual.first()->iCpuCoOffsetValTuning();
        } else if (mode == kModePerDie) {
            if (m_model->isPerDieSupported())
                for (const CpuCurveOptimizerOffset* die : manual)
                    values << die->iCpuCoOffsetValTuning();
        } else {
            // One per present core: the import fills the present cores in order, also a parked one.
            for (int slot = 0; slot < std::min<int>(coreSlotCount(), int(manual.size())); ++slot)
                if (m_corePresent[slot])
                    values << manual[slot]->iCpuCoOffsetValTuning();
        }
        group.listRecords << record(mode, kKindList, values);
    }
    if (m_model->bCpuCurveOptimizerDifferenceOffsetVisible())
        group.listRecords << record(
            kDifferenceId, kKindNumber, m_model->iCpuCurveOptimizerDifferenceOffsetTuningVal());
    if (advanced) {
        TuningRecord expanded
            = record(kProfileExpandedKey, kKindBool, m_model->bIsCpuCurveOptimizerControlProfileExpanded());
        expanded.bViewState = true;
        group.listRecords << expanded;
    }
    out.listGroups.append(group);
    return 0;
}

// Lists what a pending apply is to leave in force, as effective values like the readings from
// offsetsInForce, so m_confirmed can hold either under the same key. With 10 chosen and a
// difference of 3, the manual all-cores case counts 10 and the other cases 7.
QVariantList CpuCurveOptimizerModelHandler::offsetsChosen(int mode) const
{
    // From the lists the writers use, one per die or core slot.
    const int difference = m_model->iCpuCurveOptimizerDifferenceOffsetTuningVal();
    QVariantList values;
    const QList<CpuCurveOptimizerOffset*>& offsets = writerOffsets(CpuCurveOptimizerModel::scopeOfMode(mode));
    if (mode == kModeAllCores && !usesAutomaticLists()) {
        // The immediate writer takes the manual all-cores value as it is.
        if (!offsets.isEmpty())
            values << offsets.first()->effectiveValue(0);
    } else if (mode == kModeAllCores) {
        if (!offsets.isEmpty())
            values << offsets.first()->effectiveValue(difference);
    } else {
        for (const CpuCurveOptimizerOffset* offset : offsets)
            values << offset->effectiveValue(difference);
    }
    return values;
}

// Reads the manual lists even under the automatic method, because updateCurrentStatus writes the
// same readings into both. The result is as fresh as the last such call.
QVariantList CpuCurveOptimizerModelHandler::offsetsInForce(int mode) const
{
    QVariantList values;
    const QList<CpuCurveOptimizerOffset*>& manual
        = m_model->offsets(CpuCurveOptimizerModel::scopeOfMode(mode), false);
    if (mode == kModeAllCores) {
        if (!manual.isEmpty())
            values << manual.first()->iCpuCoOffsetValMetrics();
    } else {
        for (const CpuCurveOptimizerOffset* offset : manual)
            values << offset->iCpuCoOffsetValMetrics();
    }
    return values;
}

// Notes the state for exportStateRecords: the mode under kModeId and its offsets under the mode's
// own id. It reads the model, not the hardware, so updateCurrentStatus has to run first. With no
// scope in force only the mode is noted.
void CpuCurveOptimizerModelHandler::confirmInForce(bool written)
{
    if (!m_model || !m_model->bIsCpuCurveOptimizerTuningSupported())
        return;
    const int mode = m_model->modeInForce();
    const auto hold = [this, written](int key, const QVariant& value) {
        if (written)
            m_confirmed.took(key, value);
        else
            m_confirmed.reads(key, value);
    };
    hold(kModeId, mode);
    if (isScope(mode))
        hold(mode, offsetsInForce(mode));
}

// c_bFlag set asks for the state to bring back after a sleep, clear for the one to apply after a
// restart.
int CpuCurveOptimizerModelHandler::exportStateRecords(ImportHardwareEntry& out, const bool& c_bFlag)
{
    if (!m_model || !m_model->bIsCpuCurveOptimizerTuningSupported())
        return -1;
    out.iConfigID = kSectionId;
    TuningRecordGroup group { groupTitle(), kGroupId, {} };
    // After a restart the firmware puts back what it was given; a sleep loses it all the same. The resume
    // file needs the mode and offsets in force, the to-do file those the confirmed applies leave.
    if (!c_bFlag && writeCoToBios())
        return -1;
    // A missing entry gives 0, and off is no scope either; both end without a record.
    const int mode = m_confirmed.at(kModeId, c_bFlag).toInt();
    if (!isScope(mode))
        return -1;
    group.listRecords << record(kModeId, kKindNumber, mode);
    // Both lookups use the same flag, so that the offsets belong to the mode just recorded.
    group.listRecords << record(mode, kKindList, m_confirmed.at(mode, c_bFlag).toList());
    out.listGroups.append(group);
    return 0;
}
