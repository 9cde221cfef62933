// The hardware side of the curve optimizer handler: the two offset writers, switching the curve optimizer
// off, the state in force read back into the model, the copy of it kept across a validation and the core
// topology.
#include "CpuCurveOptimizerModelHandler.h"

#include "SDKAccessor.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Scope = CpuCurveOptimizerModel::Scope;

// The firmware takes an offset's magnitude and the processor its negative; both from the chosen
// magnitude less the difference offset, never below 0.
int magnitude(int value, int difference)
{
    // The result is 0 or more. A chosen 20 with a difference of 5 gives 15, which the firmware
    // gets as 15 and the processor as -15; a chosen 3 with the same difference gives 0, not -2.
    return -CpuCurveOptimizerOffset::effectiveValue(value, difference);
}

// Failures do not stop a loop of writes: every write is tried and the first failure is the result.
void keepFirstFailure(int& result, int status)
{
    if (result == 0)
        result = status;
}

} // namespace

// The writers below pass every write through here. The value goes out with the sign it came with,
// so the caller has to supply the magnitude for the firmware and the negative for the processor. A
// core's address differs as well: the processor gets the die and the core within it, the firmware
// an ordinal in core with ccd 0.
int CpuCurveOptimizerModelHandler::writeCurveOptimizer(int id, int ccd, int core, int value, int target) const
{
    if (!m_c.accessor)
        return -1;
    CurveOptimizerOffsetRecord record {};
    record.target = ccd;
    record.third = core;
    record.offset = value;
    return m_c.accessor->setCurveOptimizer(id, record, target);
}

int CpuCurveOptimizerModelHandler::writeModeOff(int target) const
{
    // An all-zero record on the mode switches every offset off.
    return writeCurveOptimizer(kModeId, 0, 0, 0, target);
}

// Stores either the chosen offsets or, with c_bUseValuesInForce, those the processor runs at.
// Returns -1 without a model, with no all-cores entry or for a mode that is no scope.
int CpuCurveOptimizerModelHandler::applyOffsetsThroughBios(
    const int& c_iScope, const bool& c_bUseValuesInForce)
{
    if (!m_model)
        return -1;
    // Values in force already have the difference taken off, so it must not be subtracted a second
    // time.
    const int difference = c_bUseValuesInForce ? 0 : m_model->iCpuCurveOptimizerDifferenceOffsetTuningVal();
    const auto valueOf = [&](const CpuCurveOptimizerOffset* offset) {
        const int chosen
            = c_bUseValuesInForce ? offset->iCpuCoOffsetValMetrics() : offset->iCpuCoOffsetValTuning();
        return magnitude(chosen, difference);
    };
    switch (c_iScope) {
    case kModeAllCores: {
        const QList<CpuCurveOptimizerOffset*>& all = writerOffsets(Scope::AllCores);
        if (all.isEmpty())
            return -1;
        const int value = valueOf(all.first());
        if (!c_bUseValuesInForce && value == all.first()->iCpuCoOffsetValMetrics())
            return 0;
        return writeCurveOptimizer(kModeAllCores, 0, 0, value, WriteTargetFirmware);
    }
    case kModePerDie: {
        const QList<CpuCurveOptimizerOffset*>& dies = writerOffsets(Scope::PerDie);
        int result = 0;
        for (int die = 0; die < std::min<int>(m_iCcdCount, int(dies.size())); ++die) {
            bool anyPresent = false;
            // A die counts as soon as one of its cores is present, also a parked one; only a die
            // with no present core is passed over.
            for (int slot = die * m_c.coresPerCcd;
                 slot < (die + 1) * m_c.coresPerCcd && slot < coreSlotCount(); ++slot)
                anyPresent = anyPresent || m_corePresent[slot];
            if (anyPresent)
                keepFirstFailure(result,
                    writeCurveOptimizer(kModePerDie, die, 0, valueOf(dies[die]), WriteTargetFirmware));
        }
        return result;
    }
    case kModePerCore: {
        const QList<CpuCurveOptimizerOffset*>& cores = writerOffsets(Scope::PerCore);
        int result = 0;
        // The firmware numbers a core by its ordinal among the present ones.
        int ordinal = 0;
        // With slots 0, 1 and 3 present and slot 2 missing, slot 3 is written as ordinal 2. The
        // ordinal moves on for each present core whether or not its write succeeded, or the later
        // cores would get their neighbour's offset.
        for (int slot = 0; slot < std::min<int>(coreSlotCount(), int(cores.size())); ++slot) {
            if (!m_corePresent[slot])
                continue;
            keepFirstFailure(result,
                writeCurveOptimizer(kModePerCore, 0, ordinal, valueOf(cores[slot]), WriteTargetFirmware));
            ++ordinal;
        }
        return result;
    }
    default:
        return -1;
    }
}

// Writes the chosen offsets to the processor at once and then reads the state back, also after a
// failure, since some of the writes may have gone through. The read-back does not change the
// result; -1 remains for a mode that is no scope or a missing all-cores entry.
int CpuCurveOptimizerModelHandler::applyOffsetsThroughSmu(const int& c_iScope)
{
    if (!m_model)
        return -1;
    int result = -1;
    switch (c_iScope) {
    case kModeAllCores: {
        const QList<CpuCurveOptimizerOffset*>& all = writerOffsets(Scope::AllCores);
        if (all.isEmpty())
            break;
        // The difference counts only for the automatic list here; a manual all-cores value is
        // written as chosen. offsetsChosen follows the same rule and has to change with it.
        const int difference
            = usesAutomaticLists() ? m_model->iCpuCurveOptimizerDifferenceOffsetTuningVal() : 0;
        result = writeCurveOptimizer(kModeAllCores, 0, 0,
            -magnitude(all.first()->iCpuCoOffsetValTuning(), difference), WriteTargetImmediate);
        break;
    }
    case kModePerDie: {
        const int difference = m_model->iCpuCurveOptimizerDifferenceOffsetTuningVal();
        const QList<CpuCurveOptimizerOffset*>& dies = writerOffsets(Scope::PerDie);
        result = 0;
        for (int die = 0; die < std::min<int>(m_iCcdCount, int(dies.size())); ++die) {
            const int value = -magnitude(dies[die]->iCpuCoOffsetValTuning(), difference);
            // The reading carries the processor's sign, so the negated magnitude is what has to be
            // compared: a chosen 20 with a difference of 5 is skipped on a die that reads -15.
            if (value == dies[die]->iCpuCoOffsetValMetrics())
                continue;
            keepFirstFailure(result, writeCurveOptimizer(kModePerDie, die, 0, value, WriteTargetImmediate));
        }
        break;
    }
    case kModePerCore: {
        const int difference = m_model->iCpuCurveOptimizerDifferenceOffsetTuningVal();
        const QList<CpuCurveOptimizerOffset*>& cores = writerOffsets(Scope::PerCore);
        result = 0;
        for (int slot = 0; slot < std::min<int>(coreSlotCount(), int(cores.size())); ++slot) {
            if (!m_corePresent[slot])
                continue;
            const int value = -magnitude(cores[slot]->iCpuCoOffsetValTuning(), difference);
            if (value == cores[slot]->iCpuCoOffsetValMetrics())
                continue;
            // The processor takes a core by die and place within it, gaps included: with 8 slots
            // per die, slot 11 is core 3 of die 1.
            keepFirstFailure(result,
                writeCurveOptimizer(kModePerCore, slot / m_c.coresPerCcd, slot % m_c.coresPerCcd, value,
                    WriteTargetImmediate));
        }
        break;
    }
    default:
        break;
    }
    updateCurrentStatus();
    return result;
}

int CpuCurveOptimizerModelHandler::writeModeOffImmediate()
{
    const int status = writeModeOff(WriteTargetImmediate);
    if (status == 0)
        updateCurrentStatus();
    return status;
}

void CpuCurveOptimizerModelHandler::switchCurveOptimizerOff()
{
    if (!m_model || m_model->modeInForce() == kModeOff)
        return;
    // The firmware goes first, and a failure there leaves the processor as it was. Otherwise the
    // optimizer would be off now and could return with the next restart.
    if (writeModeOff(WriteTargetFirmware) != 0)
        return;
    if (writeModeOff(WriteTargetImmediate) != 0)
        return;
    updateCurrentStatus();
}

int CpuCurveOptimizerModelHandler::readStockValues(const int& c_iHardwareType, CompDataGroup& out)
{
    if (!m_model || (c_iHardwareType != 1 && c_iHardwareType != 2))
        return -1;
    // Stock has the optimizer off, also where an apply left it on for the restart.
    if (m_model->modeInForce() == kModeOff) {
        confirmInForce();
        return -1;
    }
    // One write covers the processor and the firmware, so stock also holds after a restart.
    const int status = writeModeOff(WriteTargetBoth);
    if (status == 0) {
        updateCurrentStatus();
        confirmInForce();
        return 0;
    }
    // Left in the group: the controller reports the reset to stock as failed.
    out.strHardwareName = groupTitle();
    out.iHandlerConfigID = kSectionId;
    CompData row;
    row.iConfigID = kModeId;
    row.strCompConfigName = tr("Curve Optimizer");
    row.iGroupConfigID = kGroupId;
    out.listCompData.append(row);
    return status;
}

// Puts back what saveOffsetsInForce took. m_savedOffsets has one entry for all cores, one per die
// or one per core slot, according to m_iSavedMode, and the entries are readings in the processor's
// sign, so they skip magnitude(). Any other saved mode is restored as off. The model is not
// updated here.
int CpuCurveOptimizerModelHandler::writeSavedOffsets()
{
    int result = 0;
    switch (m_iSavedMode) {
    case kModeAllCores:
        result = writeCurveOptimizer(kModeAllCores, 0, 0, m_savedOffsets.value(0, 0), WriteTargetImmediate);
        break;
    case kModePerDie:
        for (int die = 0; die < m_savedOffsets.size(); ++die)
            keepFirstFailure(
                result, writeCurveOptimizer(kModePerDie, die, 0, m_savedOffsets[die], WriteTargetImmediate));
        break;
    case kModePerCore:
        for (int slot = 0; slot < m_savedOffsets.size(); ++slot)
            keepFirstFailure(result,
                writeCurveOptimizer(kModePerCore, slot / m_c.coresPerCcd, slot % m_c.coresPerCcd,
                    m_savedOffsets[slot], WriteTargetImmediate));
        break;
    default:
        result = writeModeOff(WriteTargetImmediate);
        break;
    }
    return result;
}

// For slots that are running, parked and running, with readings -10 and -20, the result is -10, 0,
// -20. A list shorter than the running cores is filled up with 0.
QList<int> CpuCurveOptimizerModelHandler::valuesPerSlot(const QList<int>& inForce) const
{
    // The hardware lists one offset per present, active core; a parked core has none, so the list is
    // matched to the slots that have one rather than read by slot number.
    QList<int> perSlot;
    int next = 0;
    for (int slot = 0; slot < coreSlotCount(); ++slot) {
        const bool listed = coreRuns(slot);
        perSlot << (listed && next < inForce.size() ? inForce[next] : 0);
        if (listed)
            ++next;
    }
    return perSlot;
}

// One entry per slot, empty for a core that does not run, so the names line up with valuesPerSlot.
QStringList CpuCurveOptimizerModelHandler::dashboardCoreNames() const
{
    // Numbered among the cores that run, as the operating system counts them and the tuning rows name them.
    QStringList names;
    int number = 0;
    for (int slot = 0; slot < coreSlotCount(); ++slot) {
        const bool listed = coreRuns(slot);
        names << (listed ? tr("Core ") + QString::number(number++) : QString());
    }
    return names;
}

// In per-die mode the cores of a die share one offset, so the first running core speaks for it.
// With 8 slots per die, die 1 is searched from slot 8; a die with no running core gives 0.
int CpuCurveOptimizerModelHandler::dieValue(const QList<int>& perSlot, int die) const
{
    for (int slot = die * m_c.coresPerCcd; slot < (die + 1) * m_c.coresPerCcd && slot < perSlot.size();
         ++slot)
        if (coreRuns(slot))
            return perSlot[slot];
    return 0;
}

// Reads the hardware and carries the result into the dashboard and the tuning lists. A failed read
// returns before the model is touched, so the previous state stays. Code that compares with
// current values or calls confirmInForce depends on this having run after the last write.
int CpuCurveOptimizerModelHandler::updateCurrentStatus()
{
    if (!m_c.accessor || !m_model)
        return -1;
    CurveOptimizerStatus status;
    const int result = m_c.accessor->getCurrentCurveOptimizerStatus(kModeId, status);
    if (result != 0)
        return result;
    const int mode = status.optionId;
    const QList<int> perSlot = valuesPerSlot(status.offsets);

    if (m_model->bIsCpuCurveOptimizerDashboardSupported()) {
        m_model->setModeInForce(mode);
        QString text;
        if (m_c.accessor->getMemoryMappingValueFromIndex(kModeId, mode, text) == 0)
            m_model->setStrCpuCurveOptimizerModeMetrics(text);
        m_model->setDashboardPerCore(perSlot);
        m_model->setDashboardCoreNames(dashboardCoreNames());
    }
    if (!m_model->bIsCpuCurveOptimizerTuningSupported())
        return result;
    // The mode in force also decides which objects count as changed; set it even without a dashboard.
    m_model->setModeInForce(mode);
    switch (mode) {
    case kModePerCore:
        // Both lists get the same readings, so the comparison with what is in force works under
        // either method.
        for (bool automatic : { true, false }) {
            const QList<CpuCurveOptimizerOffset*>& cores = m_model->offsets(Scope::PerCore, automatic);
            for (int slot = 0; slot < std::min<int>(int(cores.size()), int(perSlot.size())); ++slot)
                cores[slot]->setICpuCoOffsetValMetrics(perSlot[slot]);
        }
        // Readings left in the other scopes would still count as their current values, although
        // those scopes are no longer in force.
        m_model->clearCurrentValues(Scope::AllCores);
        m_model->clearCurrentValues(Scope::PerDie);
        m_model->setCpuCurveOptimizerOffsetMetricsAllCoresVisible(false);
        m_model->setCpuCurveOptimizerOffsetMetricsPerDieVisible(false);
        m_model->setCpuCurveOptimizerOffsetMetricsPerCoreVisible(true);
        break;
    case kModePerDie:
        for (bool automatic : { true, false }) {
            const QList<CpuCurveOptimizerOffset*>& dies = m_model->offsets(Scope::PerDie, automatic);
            for (int die = 0; die < dies.size(); ++die)
                dies[die]->setICpuCoOffsetValMetrics(dieValue(perSlot, die));
        }
        m_model->clearCurrentValues(Scope::AllCores);
        // The die values are passed on to the core entries, which is why the per-core readings are
        // the visible ones in this mode.
        m_model->spreadPerDieCurrentValues();
        m_model->setCpuCurveOptimizerOffsetMetricsAllCoresVisible(false);
        m_model->setCpuCurveOptimizerOffsetMetricsPerDieVisible(false);
        m_model->setCpuCurveOptimizerOffsetMetricsPerCoreVisible(true);
        break;
    case kModeAllCores:
        for (bool automatic : { true, false }) {
            const QList<CpuCurveOptimizerOffset*>& all = m_model->offsets(Scope::AllCores, automatic);
            if (!all.isEmpty())
                all.first()->setICpuCoOffsetValMetrics(status.offsets.value(0, 0));
        }
        m_model->spreadAllCoresCurrentValue();
        m_model->setCpuCurveOptimizerOffsetMetricsAllCoresVisible(true);
        m_model->setCpuCurveOptimizerOffsetMetricsPerDieVisible(false);
        m_model->setCpuCurveOptimizerOffsetMetricsPerCoreVisible(true);
        break;
    default:
        // Off, and also a mode id not handled above, leaves no scope with a current value.
        for (Scope scope : { Scope::AllCores, Scope::PerDie, Scope::PerCore })
            m_model->clearCurrentValues(scope);
        m_model->setCpuCurveOptimizerOffsetMetricsAllCoresVisible(false);
        m_model->setCpuCurveOptimizerOffsetMetricsPerDieVisible(false);
        m_model->setCpuCurveOptimizerOffsetMetricsPerCoreVisible(false);
        break;
    }
    m_model->updateDisplayLists();
    return result;
}

// Reads from the hardware and leaves the model alone. A failed read keeps what was saved before,
// since both fields are set only after it.
int CpuCurveOptimizerModelHandler::saveOffsetsInForce()
{
    if (!m_c.accessor)
        return -1;
    CurveOptimizerStatus status;
    const int result = m_c.accessor->getCurrentCurveOptimizerStatus(kModeId, status);
    if (result != 0)
        return result;
    m_iSavedMode = status.optionId;
    m_savedOffsets.clear();
    const QList<int> perSlot = valuesPerSlot(status.offsets);
    switch (m_iSavedMode) {
    case kModePerCore:
        m_savedOffsets = perSlot;
        break;
    case kModePerDie:
        for (int die = 0; die < m_iCcdCount; ++die)
            m_savedOffsets << dieValue(perSlot, die);
        break;
    case kModeAllCores:
        m_savedOffsets << status.offsets.value(0, 0);
        break;
    default:
        break;
    }
    return result;
}

void CpuCurveOptimizerModelHandler::readCoreTopology()
{
    if (!m_c.accessor)
        return;
    int ccds = 0;
    m_c.accessor->getCCDCount(ccds);
    m_iCcdCount = std::max(ccds, 0);
    int activeCcds = 0;
    m_c.accessor->getActiveCCDCount(activeCcds);

    // Fills a list once and then keeps it. Bits become slots die after die, lowest bit first, so a
    // mask of binary 1011 gives true, true, false, true for cores 0 to 3. A failed read counts as
    // a die without cores but still fills its slots, so later dies keep their position.
    const auto readMasks = [&](QList<bool>& flags, bool fused) {
        if (!flags.isEmpty())
            return;
        for (int ccd = 0; ccd < m_iCcdCount; ++ccd) {
            int mask = 0;
            const int status = fused ? m_c.accessor->getFusedCoreOrientation(mask, ccd)
                                     : m_c.accessor->getCurrentCoreOrientation(mask, ccd);
            if (status != 0)
                mask = 0;
            for (int core = 0; core < m_c.coresPerCcd; ++core)
                flags << (((mask >> core) & 1) != 0);
        }
    };
    readMasks(m_corePresent, true);
    readMasks(m_coreActive, false);
    m_iPresentCoresFirstCcd = 0;
    for (int core = 0; core < std::min<int>(m_c.coresPerCcd, int(m_corePresent.size())); ++core)
        m_iPresentCoresFirstCcd += m_corePresent[core] ? 1 : 0;
    int cores = 0;
    m_c.accessor->getCoreCount(cores);
    m_iCoreCount = cores;
    m_iThreadCount = cores * 2;
}

// Asks for running cores, not present ones, so a die whose cores are all parked gives false; so
// does a die size below 1.
bool CpuCurveOptimizerModelHandler::isAnyCoreEnabledInDie(const int& c_iDie) const
{
    const int perDie = m_c.coresPerCcd;
    if (perDie < 1)
        return false;
    for (int slot = c_iDie * perDie; slot < (c_iDie + 1) * perDie && slot < coreSlotCount(); ++slot)
        if (coreRuns(slot))
            return true;
    return false;
}

// Only the firmware copy is written here. Turned on with a mode in force, it gets the values the
// processor runs at, not the chosen ones. Otherwise, turned off or with nothing in force, the
// firmware is set to off, so that no older offsets return with a restart.
void CpuCurveOptimizerModelHandler::handleWriteCOToBIOSChanged(const bool& c_bValue)
{
    if (!m_model)
        return;
    const int mode = m_model->modeInForce();
    if (c_bValue && mode != kModeOff && mode != 0)
        applyOffsetsThroughBios(mode, true);
    else
        writeModeOff(WriteTargetFirmware);
    updateCurrentStatus();
}
