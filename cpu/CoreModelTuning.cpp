// Turning the cores and core-voltage edits into change rows, writing the confirmed ones, and putting the
// tuning back to what is in force (discard) or to stock (reset).
#include "CoreModelHandler.h"

#include "CoreComponentIds.h"

#include "ModelValue.h"

#include <QCoreApplication>

#include <cmath>

namespace {
// The status applyTuningRows() returns when the processor is not part of the selection; no row is
// looked at in that case.
constexpr int kProcessorNotSelected = 9;
// 255 has all eight low bits set. As a parking mask, with one bit per core to switch off, it parks
// a whole CCD, while 0 parks none of its cores.
constexpr int kCcdAllOff = 255;

// Symmetry: the first count seen is the reference every later one must match.
bool matchesFirst(int& reference, int count)
{
    // A negative reference means nothing has been counted yet, so the caller must start it at -1.
    // With counts 4, 4 and 2, the first is stored and matches itself, the second matches and the
    // third returns false.
    if (reference < 0)
        reference = count;
    return count == reference;
}

// Fills in what the change rows share. The caller still has to set the values in force and
// selected for display, and varValues, which is what the apply step reads for most rows.
CompData changeRow(int id, const QString& name, bool restart, int group)
{
    CompData row;
    row.iConfigID = id;
    row.strCompConfigName = name;
    row.bApplyReq = true;
    row.bRestartReq = restart;
    row.iGroupConfigID = group;
    return row;
}

// A value in force that has a meaning only in Manual mode reads "NA" outside it, without a unit.
void setCurrentValue(CompData& row, const QVariant& value, bool known, const QString& unit)
{
    row.valCurrent = known ? value : QVariant(QCoreApplication::translate("CoreModelHandler", "NA"));
    row.strCompCurrentUnit = known ? unit : QString();
}
} // namespace

QString CoreModelHandler::processorTitle() const
{
    return tr("CPU - ") + m_context.processorName;
}

// Asks the accessor for the display text of index 1 or 0 of the setting. A status other than 0
// means there is no usable text, and the untranslated "true" or "false" stands in.
QString CoreModelHandler::optionText(int id, bool on) const
{
    QString text;
    if (m_accessor.getMemoryMappingValueFromIndex(id, on ? 1 : 0, text) == 0)
        return text;
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// ---------------------------------------------------------------------------------------------------------
// Which cores run, and at what speed

bool CoreModelHandler::runsNow(const CCDModel& ccd, const CCXCoresModel& core)
{
    // A core counts as running only if its CCD is on, Legacy Compatibility Mode has not taken that
    // CCD out, and the core's own switch is on.
    return ccd.bCCDMetricsEnable() && !ccd.bMetricsLCMDisabled() && core.bMetricsCoreEnabled();
}

// The counterpart of runsNow() for the edited state. The Legacy Compatibility Mode test comes
// first because it holds in both views: even the basic view does not bring back a core of a CCD
// which that mode takes out.
bool CoreModelHandler::runsAfterApply(const CCDModel& ccd, const CCXCoresModel& core) const
{
    if (ccd.bTuningLCMDisabled())
        return false;
    // The basic view switches every core on, whatever its own switch says.
    return !m_model->bTuningAdvanceViewVisible() || (ccd.bCCDTuningEnable() && core.bTuningCoreEnabled());
}

// Decides between one all-cores speed row and a speed row for each core. The two kinds exclude
// each other in validation, and the basic view has just the single speed.
bool CoreModelHandler::oneSpeedForEveryCore() const
{
    return !m_model->bTuningAdvanceViewVisible() || m_model->bMirrorAllCoresSpeed();
}

// ---------------------------------------------------------------------------------------------------------
// Validation

int CoreModelHandler::validateTuningChanges(CompDataGroup& out)
{
    // Both members are cleared before the early return, so results of an earlier validation cannot
    // reach a later apply.
    m_iValidationResult = 0;
    m_ccdDisableMasks.clear();
    out.strHardwareName = processorTitle();
    out.iHandlerConfigID = kConfigId;
    if (!m_model)
        return 0;
    const CoreModel& model = *m_model;
    const bool advanced = model.bTuningAdvanceViewVisible();
    const int lcm = model.tuningLcmValue();
    const int selectedMode = selectedActiveCcdMode();
    const int selectedCombination = selectedActiveCcdCombination();
    QList<CompData> rows;
    int code = 0;
    QString message;
    // Only records the refusal. It does not leave a loop, so a caller inside one must also break,
    // and the later stages test for code == 0 before they run.
    const auto breaks = [&](int rule, const QString& text) {
        code = rule;
        message = text;
    };

    // These checks need no per-core data and run first; the first match in the chain decides the
    // code. With four CCDs of which two are in force, selecting 2 (no change) or 4 (everything on)
    // passes the first check, while 1 or 3 is refused with code 7.
    if (advanced) {
        if (model.bActiveCCDModeSupported() && model.iMetricsCCDCount() != m_iCcdCount
            && selectedMode != model.iMetricsCCDCount() && selectedMode != m_iCcdCount)
            breaks(7, tr("Active CCD Mode can not be changed when all CCD's are not enabled"));
        else if (model.bActiveCCDModeCombiSupported() && model.bActiveCCDModeCombiSupportedMetrics()
            && selectedCombination != model.iActiveCCDModeCombiMetrics())
            breaks(7, tr("Active CCD Mode Combination can not be changed when all CCD's are not enabled"));
        else if (!model.bActiveCCDModeSupported() && model.iMetricsCCDCount() != m_iCcdCount
            && model.iActiveCCDCount() != m_iCcdCount && model.iMetricsCCDCount() != model.iActiveCCDCount())
            breaks(8, tr("Partial cores can not be enabled, all CCD's needs to be enabled"));
        else if (m_iParkedCores != 0 && lcm != 0)
            breaks(5, tr("All cores should be enabled before Legacy Compatibility Mode can be turned ON"));
    }

    // Starts at false because the status of the read is not looked at. Outside Manual mode the
    // speeds and voltages in force are shown as "NA", and the targets are written even if the
    // readings happen to equal them.
    bool manualInForce = false;
    m_accessor.getValueByIDBool(coreid::kManualMode, manualInForce);
    const QString mhz = tr("MHz");
    bool allCoresRow = false;
    // The row is left out only when Manual mode is already in force at exactly this speed.
    // Entering the mode needs the write even if the common speed is the same.
    if (code == 0 && model.bOcManualMode() && oneSpeedForEveryCore()
        && !(manualInForce && model.iCommonSpeed() == model.iAllCoreSpeedTuning())) {
        CompData row = changeRow(
            coreid::kAllCoresSpeed, model.strAllCoresSpeedTuningName(), false, coreid::kCoresGroup);
        // A common speed of 0 is no speed to show, so it reads "NA" as well, even in Manual mode.
        setCurrentValue(row, model.iCommonSpeed(), model.iCommonSpeed() != 0 && manualInForce, mhz);
        row.valSelected = model.iAllCoreSpeedTuning();
        row.strCompSelectedUnit = mhz;
        // valSelected is for display; applyTuningRows() takes the number it writes from varValues,
        // so the two must be set together.
        row.varValues = model.iAllCoreSpeedTuning();
        m_adjustedImports.mark(row, coreid::kAllCoresSpeed, 0, model.iAllCoreSpeedTuning());
        rows.append(row);
        allCoresRow = true;
    }

    // A CCD row carries its own write: the parking mask and the CCD's position in the list.
    // Switching on the CCD at position 1 gives {0, 1}, switching it off gives {255, 1}. The apply
    // step sends the pair under the core parking id.
    const auto ccdRow = [&](int position, bool now, bool next) {
        CompData row = changeRow(coreid::kCcdParking,
            tr("CCD") + QLatin1Char(' ') + QString::number(position), true, coreid::kCoresGroup);
        row.valCurrent = optionText(coreid::kCcdParking, now);
        row.valSelected = optionText(coreid::kCcdParking, next);
        row.varValues = QVariantList { next ? 0 : kCcdAllOff, position };
        rows.append(row);
    };
    // A core row has no varValues. What is written for it comes from m_ccdDisableMasks, or from
    // the single write that switches everything on, so the row itself serves to show the change.
    const auto coreRow = [&](const CCXCoresModel* core, bool now, bool next) {
        CompData row = changeRow(coreid::kCoreParking,
            tr("Core") + QLatin1Char(' ') + QString::number(core->iDispCoreNumber()), true,
            coreid::kCoresGroup);
        row.valCurrent = optionText(coreid::kCoreParking, now);
        row.valSelected = optionText(coreid::kCoreParking, next);
        rows.append(row);
    };

    // Totals for the checks after the loops. onNow, onAfter, switchedOn and switchedOff count
    // cores and are filled only in the advanced view, from CCDs that stay or come on; ccdsOff
    // counts CCDs the user switches off.
    int onNow = 0, onAfter = 0, switchedOn = 0, switchedOff = 0, ccdsOff = 0;
    const QList<CCDModel*> ccds = model.listCCDModel();
    // The basic view runs all cores, so the rows list what is parked now and will come on. A
    // parked CCD gets one row for itself and none for its cores. No symmetry check is needed, as
    // nothing is switched off.
    if (code == 0 && !advanced) {
        for (int position = 0; position < ccds.size(); ++position) {
            const CCDModel* ccd = ccds.at(position);
            if (!ccd || ccd->bMetricsLCMDisabled())
                continue;
            if (!ccd->bCCDMetricsEnable()) {
                ccdRow(position, false, true);
                continue;
            }
            for (const CCXModel* ccx : ccd->listCCXModel())
                for (const CCXCoresModel* core : ccx->listCCXCoreModel())
                    if (core->bPhyAvailable() && !core->bMetricsCoreEnabled())
                        coreRow(core, false, true);
        }
        // Result 2 makes the first parking row of the apply step write the complete unparked state
        // instead of separate masks.
        m_iValidationResult = 2;
    } else if (code == 0) {
        // The CCDs that run under the mode in force and under the selected one. Both lists stay
        // empty when the mode does not change, and then no core counts as following its CCD.
        QList<int> ccdsInForce, ccdsSelected;
        if (model.bActiveCCDModeSupported() && selectedMode != model.iMetricsCCDCount()) {
            CompData row
                = changeRow(coreid::kActiveCcdMode, model.strActiveCCDModeName(), true, coreid::kCoresGroup);
            row.valCurrent = model.iMetricsCCDCount();
            row.valSelected = selectedMode;
            // The mode and its combination travel together because the apply step writes them in
            // one call.
            row.varValues = QVariantList { selectedMode, selectedCombination };
            rows.append(row);
            const bool combinations
                = model.bActiveCCDModeCombiSupported() || model.bActiveCCDModeCombiSupportedMetrics();
            m_accessor.getCCDListForCombination(
                model.iMetricsCCDCount(), combinations ? model.iActiveCCDModeCombiMetrics() : 0, ccdsInForce);
            m_accessor.getCCDListForCombination(
                selectedMode, combinations ? selectedCombination : 0, ccdsSelected);
        }
        // Both references live outside the CCD loop, so the CCX counts must match across the whole
        // processor and not just within one CCD. Two CCDs with CCX counts 4 and 4, then 3 and 5,
        // pass the CCD check with 8 each but fail at the 3.
        int ccdReference = -1, ccxReference = -1;
        for (int position = 0; position < ccds.size() && code == 0; ++position) {
            const CCDModel* ccd = ccds.at(position);
            if (!ccd)
                continue;
            // The mask starts afresh for each CCD, and the bit runs on from one CCX to the next
            // within it.
            int mask = 0, bit = 1;
            bool ccdChanged = false;
            // A CCD whose own switch changes is covered by this one row. ccdChanged then keeps its
            // cores from adding rows or mask bits for the same change.
            if (!ccd->bTuningLCMDisabled() && ccd->bCCDTuningEnable() != ccd->bCCDMetricsEnable()) {
                ccdRow(position, ccd->bCCDMetricsEnable(), ccd->bCCDTuningEnable());
                ccdChanged = true;
                if (!ccd->bCCDTuningEnable())
                    ++ccdsOff;
            }
            // A CCD that will be off takes no part in the symmetry checks, and its cores are left
            // out of onNow and onAfter.
            if (!ccd->bCCDTuningEnable() || ccd->bTuningLCMDisabled())
                continue;
            if (!matchesFirst(ccdReference, ccd->iActiveCores())) {
                breaks(11,
                    tr("Invalid Symmetry for core disabled. Number of cores should be same across active "
                       "CCD"));
                break;
            }
            for (const CCXModel* ccx : ccd->listCCXModel()) {
                if (!ccx)
                    continue;
                if (!matchesFirst(ccxReference, ccx->iActiveCores())) {
                    breaks(10,
                        tr("Invalid Symmetry for core disabled. Number of cores should be same across active "
                           "CCX"));
                    break;
                }
                // The minimum itself is allowed: with a minimum of 2, two active cores pass and
                // one is refused.
                if (ccx->iActiveCores() < m_iMinActiveCoresPerCcx) {
                    breaks(12,
                        tr("Invalid count for core disabled. Number of active cores should be more than")
                            + QLatin1Char(' ') + QString::number(m_iMinActiveCoresPerCcx));
                    break;
                }
                // The cores are walked in list order because that order gives each its mask bit. A
                // core not marked in m_fusedCores is skipped before the bit moves on, so it uses
                // up no bit.
                for (const CCXCoresModel* core : ccx->listCCXCoreModel()) {
                    if (!core || !m_fusedCores.value(core->iPhyCoreNumber()))
                        continue;
                    const bool now = core->bMetricsCoreEnabled();
                    const bool next = core->bTuningCoreEnabled();
                    onNow += now ? 1 : 0;
                    onAfter += next ? 1 : 0;
                    // A core whose CCD the Active CCD Mode switches on or off goes with its CCD.
                    const bool followsCcd = ccdsInForce.contains(core->iCCDNumber())
                        != ccdsSelected.contains(core->iCCDNumber());
                    // Switching a core off has two conditions that switching on lacks: Curve
                    // Optimizer must be off, and no core or CCD may be parked already. Cores
                    // therefore go off in one step from the full set; another choice needs all of
                    // them on again first.
                    if (now && !next) {
                        if (model.curveOptimizerNotOff()) {
                            breaks(6,
                                tr("Partial cores/CCDs can not be enabled/disabled when Curve Optimizer is "
                                   "ON. "
                                   "Turn off Curve Optimizer to enable/disable cores/CCDs"));
                            break;
                        }
                        if (m_iParkedCores != 0 || model.iMetricsCCDCount() != m_iCcdCount) {
                            breaks(9, tr("Few cores are already disabled, can not disable further cores"));
                            break;
                        }
                        ++switchedOff;
                        // The core is counted as switched off either way, since the final checks
                        // need the true total. Only the row and the mask bit are left out when the
                        // CCD or mode row already makes the change.
                        if (!ccdChanged && !followsCcd) {
                            coreRow(core, true, false);
                            mask |= bit;
                        }
                    } else if (!now && next && !ccd->bMetricsLCMDisabled()) {
                        // Here too the count is kept apart from the row, because the final check
                        // adds switchedOn to onNow to see whether the processor becomes complete.
                        ++switchedOn;
                        if (!ccdChanged && !followsCcd)
                            coreRow(core, false, true);
                    }
                    // Only a core that will run gets a speed row. As with the all-cores speed, an
                    // unchanged speed is still written when Manual mode is not yet in force.
                    if (next && !allCoresRow && model.bOcManualMode() && !oneSpeedForEveryCore()
                        && (core->iMetricsSpeed() != core->iTuningSpeed() || !manualInForce)) {
                        CompData row = changeRow(coreid::kCoreSpeed,
                            tr("Core") + QLatin1Char(' ') + QString::number(core->iDispCoreNumber()), false,
                            coreid::kCoresGroup);
                        setCurrentValue(row, core->iMetricsSpeed(), manualInForce, mhz);
                        row.valSelected = core->iTuningSpeed();
                        row.strCompSelectedUnit = mhz;
                        // The address of the core as three list positions (CCD, CCX within it,
                        // core within that), followed by the speed. The third core of the first
                        // CCX on the second CCD at 4200 MHz gives {1, 0, 2, 4200}. The apply step
                        // unpacks them in this order.
                        row.varValues = QVariantList { position,
                            static_cast<int>(ccd->listCCXModel().indexOf(ccx)),
                            static_cast<int>(ccx->listCCXCoreModel().indexOf(core)), core->iTuningSpeed() };
                        m_adjustedImports.mark(
                            row, coreid::kCoreSpeed, core->iPhyCoreNumber(), core->iTuningSpeed());
                        rows.append(row);
                    }
                    // Moves on for running and parked cores alike, so a bit stands for a place and
                    // not for a change. If the third and sixth counted cores of a CCD go off, the
                    // mask is 4 + 32 = 36.
                    bit *= 2;
                }
                if (code != 0)
                    break;
            }
            // Only a CCD with cores to park gets an entry. The key is the CCD number, which the
            // apply step sends beside the mask.
            if (mask != 0)
                m_ccdDisableMasks.insert(ccd->iCCDNumber(), mask);
        }
    }

    // Voltage targets belong to Manual mode, so no row is made without it. They are independent of
    // the core layout but still wait for it to be accepted.
    if (code == 0 && model.bOcManualMode()) {
        const QString volts = model.strVoltageUnits();
        const auto voltageRow
            = [&](int id, const QString& name, double now, double next, const QVariant& values) {
                  CompData row = changeRow(id, name, false, coreid::kVoltageGroup);
                  setCurrentValue(row, now, manualInForce, volts);
                  row.valSelected = next;
                  row.strCompSelectedUnit = volts;
                  row.varValues = values;
                  m_adjustedImports.mark(row, id, 0, next);
                  rows.append(row);
              };
        // Each of the two rail rows carries both targets, since one call writes both. If only one
        // rail changed, the other is still written with the target the page holds.
        const QVariantList pair { model.dTuningTargetVoltage0(), model.dTuningTargetVoltage1() };
        // Before the Manual mode is in force no target is ("NA"): the processor's voltage is a reading that
        // moves with the load, and entering the mode writes the target the page holds, as it writes each
        // core's speed. Left unwritten, the processor would hold no target the page could show in force.
        const auto changes = [manualInForce](double reading, double target) {
            return !manualInForce || !modelvalue::same(reading, target);
        };
        // A processor with a single target voltage uses that one row; the two separate rails are
        // looked at only without it.
        if (model.bTuningTargetVoltageSupported()) {
            if (changes(model.dPCVValue(), model.dTuningTargetVoltage()))
                voltageRow(coreid::kTargetVoltage, model.strTargetVoltageDisplayName(), model.dPCVValue(),
                    model.dTuningTargetVoltage(), model.dTuningTargetVoltage());
        } else {
            if (model.bTuningTargetVoltage0Supported()
                && changes(model.dPCV0Value(), model.dTuningTargetVoltage0()))
                voltageRow(coreid::kTargetVoltage0, model.strTargetVoltage0DisplayName(), model.dPCV0Value(),
                    model.dTuningTargetVoltage0(), pair);
            if (model.bTuningTargetVoltage1Supported()
                && changes(model.dPCV1Value(), model.dTuningTargetVoltage1()))
                voltageRow(coreid::kTargetVoltage1, model.strTargetVoltage1DisplayName(), model.dPCV1Value(),
                    model.dTuningTargetVoltage1(), pair);
        }
    }

    // These checks need the totals of the finished loops and so come last.
    if (code == 0 && advanced) {
        int hardwareCores = 0;
        for (const CCDModel* ccd : ccds)
            hardwareCores += ccd ? ccd->hardwareCoreCount() : 0;
        // With 16 cores in all, going from 8 to 12 is refused with code 8, because neither end is
        // complete. Going from 8 to 16 passes, and without Legacy Compatibility Mode 8 + 8 = 16
        // gives result 2, which unparks everything. If nothing goes on or off the result is 0, and
        // parking cores or a CCD gives 1.
        const int total = m_iCoreCount;
        if (ccdsOff != 0 && hardwareCores != total)
            breaks(15, tr("Partial CCDs can not be enabled/disabled when cores are already parked."));
        else if (onNow != total && onAfter != total && onNow < onAfter)
            breaks(8, tr("Partial cores can not be enabled, all cores needs to be enabled"));
        else if (lcm != 0 && onNow != onAfter)
            breaks(4,
                tr("Partial cores/CCDs can not be enabled/disabled when LCM is ON. Turn off LCM to "
                   "enable/disable cores/CCDs"));
        else if (switchedOn != 0 && onNow + switchedOn == total)
            m_iValidationResult = 2;
        else
            m_iValidationResult = switchedOff == 0 && ccdsOff == 0 ? 0 : 1;
    }

    // A refusal drops the rows collected so far and leaves a single exception row with the
    // message, so no part of a refused edit can be confirmed.
    if (code != 0) {
        m_iValidationResult = code;
        CompData row;
        row.iConfigID = kConfigId;
        row.strCompConfigName = tr("Cores");
        row.bException = true;
        row.strExceptionString = message;
        row.iGroupConfigID = coreid::kCoresGroup;
        out.listCompData = { row };
        return 0;
    }
    out.listCompData = rows;
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Apply

void CoreModelHandler::applyTuning(QList<CompDataGroup>& selection, const bool& c_bRestartRequired,
    const bool& c_bCpuSelected, const bool& /*c_bMemorySelected*/)
{
    applyTuningRows(selection, c_bRestartRequired, c_bCpuSelected);
}

// Writes the confirmed rows of this handler and edits the selection as it goes. The result is -1
// if there was no row to handle, otherwise the status of the last one; a failure earlier in the
// list shows as a row still in the selection.
int CoreModelHandler::applyTuningRows(QList<CompDataGroup>& selection, bool restartRequired, bool cpuSelected)
{
    if (!cpuSelected)
        return kProcessorNotSelected;
    int status = -1;
    QList<CompData> taken;
    // These flags outlive the single row: one write can serve several rows, and those that follow
    // must know that it was made and how it ended.
    bool allOnWritten = false;
    bool voltagePairWritten = false;
    int voltagePairStatus = 0;
    // Neither loop steps on by itself, because erasing returns the next position. Groups of other
    // handlers are passed over untouched.
    for (auto group = selection.begin(); group != selection.end();) {
        if (group->iHandlerConfigID != kConfigId) {
            ++group;
            continue;
        }
        QList<CompData>& rows = group->listCompData;
        for (auto row = rows.begin(); row != rows.end();) {
            // A row with a single number gives an empty list here, which is why the all-cores
            // speed and the single target voltage read varValues directly. A missing entry reads
            // as 0.
            const QVariantList values = row->varValues.toList();
            const auto value = [&](int i) { return values.value(i).toInt(); };
            // Frequencies and voltages take effect at once; before a restart they would be lost anyway.
            const int id = row->iConfigID;
            bool skipped = restartRequired
                && (id == coreid::kAllCoresSpeed || id == coreid::kTargetVoltage
                    || id == coreid::kTargetVoltage0 || id == coreid::kTargetVoltage1
                    || id == coreid::kCoreSpeed);
            // A skipped row is sent to case 0, so it reaches no write and is then treated as done.
            switch (skipped ? 0 : id) {
            case 0:
                break;
            case coreid::kAllCoresSpeed:
                status = m_accessor.setValueByID(id, row->varValues.toInt(), WriteTargetImmediate);
                break;
            case coreid::kTargetVoltage:
                status = m_accessor.setValueByIDDouble(id, row->varValues.toDouble(), WriteTargetImmediate);
                break;
            case coreid::kTargetVoltage0:
            case coreid::kTargetVoltage1:
                // Both rails go in one call; the second row of the pair has nothing left to write.
                skipped = voltagePairWritten;
                if (!skipped) {
                    status = m_accessor.setCurrentVoltage(coreid::kTargetVoltage0,
                        VoltagePair { values.value(0).toDouble(), values.value(1).toDouble() },
                        WriteTargetImmediate);
                    voltagePairWritten = true;
                    voltagePairStatus = status;
                }
                break;
            case coreid::kActiveCcdMode:
                // The selected mode and its combination, in the order in which validation packed
                // them.
                status = m_accessor.setCoreConfigByID(
                    id, ListValue { value(0), value(1) }, WriteTargetImmediate);
                break;
            case coreid::kCcdParking:
                // With result 2 all cores come back on, so the first parking row restores the
                // whole state in one call. The flag is shared with the core rows, which then have
                // nothing left to write.
                if (m_iValidationResult == 2 && !allOnWritten) {
                    status = writeUnparkedState();
                    allOnWritten = true;
                } else {
                    status = m_accessor.setCoreConfigByID(
                        coreid::kCoreParking, ListValue { value(0), value(1) }, WriteTargetImmediate);
                }
                break;
            case coreid::kCoreParking:
                if (allOnWritten) {
                    skipped = true;
                } else if (m_iValidationResult == 2) {
                    status = writeUnparkedState();
                    allOnWritten = true;
                } else {
                    // One write per CCD; the first that fails is the row's status, so a later CCD that
                    // succeeds cannot hide it.
                    status = 0;
                    // The masks were collected by validation. Each write sends the mask first and
                    // the CCD number second, the same order as in a CCD row.
                    for (auto mask = m_ccdDisableMasks.cbegin(); mask != m_ccdDisableMasks.cend(); ++mask) {
                        const int written = m_accessor.setCoreConfigByID(
                            id, ListValue { mask.value(), mask.key() }, WriteTargetImmediate);
                        if (status == 0)
                            status = written;
                    }
                }
                break;
            case coreid::kCoreSpeed:
                // The call takes the core's three positions and its speed in MHz, as packed into
                // the row by validation.
                status = m_accessor.setCurveOptimizer(id,
                    CurveOptimizerSetting { value(0), value(1), value(2), value(3) }, WriteTargetImmediate);
                break;
            default:
                skipped = true;
                break;
            }
            if (skipped)
                status = 0;
            else if (status == 0 && id == coreid::kAllCoresSpeed)
                // Every core now runs at that speed, whatever its own box held before: a box shown again
                // (Core Sync off, the advanced view) shows the speed in force, not one nobody chose since.
                setEveryCoreSpeed(row->varValues.toInt());
            else if (status == 0 && id == coreid::kTargetVoltage)
                m_targetVoltagesInForce[0] = row->varValues.toDouble();
            else if (status == 0 && (id == coreid::kTargetVoltage0 || id == coreid::kTargetVoltage1)) {
                // Entry 0 holds the single target voltage, entries 1 and 2 the two rails.
                // copyVoltagesInForce() reads them by the same places. Both rails are stored at
                // once because the one write covered both.
                m_targetVoltagesInForce[1] = values.value(0).toDouble();
                m_targetVoltagesInForce[2] = values.value(1).toDouble();
            }
            // Written rows leave the selection; a failed one stays for the failure tree.
            if (status == 0) {
                // The second row of a voltage pair went with the first: it took what that write took.
                const bool pairFailed = voltagePairStatus != 0
                    && (id == coreid::kTargetVoltage0 || id == coreid::kTargetVoltage1);
                // After a failed pair write the first row stays in the selection. The second is
                // removed but not reported as taken, so the confirmation does not claim a voltage
                // that was not written.
                if (!pairFailed)
                    taken.append(*row);
                row = rows.erase(row);
            } else {
                ++row;
            }
        }
        if (rows.isEmpty())
            group = selection.erase(group);
        else
            ++group;
    }
    // Receives the rows that were written or deliberately skipped, so a speed or voltage left out
    // because of a restart is among them.
    confirmApply(taken, restartRequired);
    return status;
}

// ---------------------------------------------------------------------------------------------------------
// Discard and reset

void CoreModelHandler::copyVoltagesInForce()
{
    CoreModel& model = *m_model;
    // In the Manual mode the reading is the target the processor holds. Otherwise the processor picks its
    // voltage itself and the reading moves with the load: the target stays the one in force, and a reading
    // stands in for it only while none is known.
    bool manualInForce = false;
    m_accessor.getValueByIDBool(coreid::kManualMode, manualInForce);
    // A reading that stands in for a target is the nearest one the voltage box offers: the processor holds
    // a target on those steps only, so one off them would never be the one in force.
    const double step = model.dStepVoltage();
    const auto onStep = [&](double volts) {
        // Without a positive step there is no grid to round to, and the division below would not
        // be usable.
        if (step <= 0.0)
            return volts;
        // The steps are counted from the minimum, not from zero. With a minimum of 0.70, a step of
        // 0.05 and a reading of 1.13, the 8.6 steps round to 9 and give 1.15.
        return roundedVoltage(model.dMinVoltage() + std::round((volts - model.dMinVoltage()) / step) * step);
    };
    const auto targetInForce = [&](std::size_t rail, double reading) {
        // A reference, so a reading adopted here is remembered. On the next call outside Manual
        // mode it counts as the known target and is not replaced by a newer reading.
        std::optional<double>& target = m_targetVoltagesInForce[rail];
        if (manualInForce || !target)
            target = onStep(reading);
        return *target;
    };
    if (model.bTuningTargetVoltageSupported()) {
        model.setDTuningTargetVoltage(targetInForce(0, model.dPCVValue()));
    } else {
        if (model.bTuningTargetVoltage0Supported())
            model.setDTuningTargetVoltage0(targetInForce(1, model.dPCV0Value()));
        if (model.bTuningTargetVoltage1Supported())
            model.setDTuningTargetVoltage1(targetInForce(2, model.dPCV1Value()));
    }
}

// True if all running cores of a processor with two or more CCDs share one speed. With fewer CCDs,
// or with no running core, the answer is false.
bool CoreModelHandler::coreSyncInForce() const
{
    if (!m_model || m_iCcdCount < 2)
        return false;
    // Speeds of 4200, 4200 and 4300 take the value from -1 to 4200 and then to -2. It stays there,
    // because no real speed equals -2 and the starting value does not come back.
    int commonSpeed = -1; // -1 none seen yet, -2 two differ
    for (const CCDModel* ccd : m_model->listCCDModel()) {
        if (!ccd || ccd->bMetricsLCMDisabled() || !ccd->bCCDMetricsEnable())
            continue;
        for (const CCXModel* ccx : ccd->listCCXModel())
            for (const CCXCoresModel* core : ccx->listCCXCoreModel())
                if (core->bPhyAvailable() && core->bMetricsCoreEnabled())
                    commonSpeed = commonSpeed == -1 || commonSpeed == core->iMetricsSpeed()
                        ? core->iMetricsSpeed()
                        : -2;
    }
    return commonSpeed >= 0;
}

// Copies the state in force over the edits and writes nothing to the processor. Hardware types
// other than 1 and 2, or a missing model, return -1 and leave the edits as they are.
int CoreModelHandler::discardTuning(const int& c_iHardwareType)
{
    if ((c_iHardwareType != 1 && c_iHardwareType != 2) || !m_model)
        return -1;
    m_adjustedImports.clear();
    CoreModel& model = *m_model;
    copyVoltagesInForce();
    int enabledCcds = 0;
    int allMax = 0;
    for (CCDModel* ccd : model.listCCDModel()) {
        if (!ccd)
            continue;
        // A CCD taken out by Legacy Compatibility Mode keeps its own switch on and carries the
        // mode's mark instead. It still counts as enabled for the Active CCD Mode selected below,
        // and its cores are not touched.
        if (ccd->bMetricsLCMDisabled()) {
            ccd->setBCCDTuningEnable(true);
            ccd->setBTuningLCMDisabled(true);
            ++enabledCcds;
            continue;
        }
        ccd->setBCCDTuningEnable(ccd->bCCDMetricsEnable());
        // The cores of a parked CCD have no speed in force to copy, so their boxes keep what they
        // hold.
        if (!ccd->bCCDMetricsEnable())
            continue;
        ++enabledCcds;
        int ccdMax = 0;
        for (CCXModel* ccx : ccd->listCCXModel()) {
            int ccxMax = 0;
            for (CCXCoresModel* core : ccx->listCCXCoreModel()) {
                if (!core->bPhyAvailable())
                    continue;
                core->setBTuningCoreEnabled(core->bMetricsCoreEnabled());
                if (!core->bMetricsCoreEnabled())
                    continue;
                // The box of a CCX, a CCD and the whole processor each show the highest speed
                // below them: running cores at 4200 and 4350 give 4350. With no running core the
                // figure is 0.
                const int speed = core->iMetricsSpeed();
                core->setITuningSpeed(speed);
                ccxMax = std::max(ccxMax, speed);
            }
            ccx->setIAllCoreSpeedTuning(ccxMax);
            ccdMax = std::max(ccdMax, ccxMax);
        }
        ccd->setIAllCoreSpeedTuning(ccdMax);
        allMax = std::max(allMax, ccdMax);
    }
    // Comes after the loop, once the CCD switches hold their final values.
    model.updateIActiveCCDCount();
    model.setBMirrorAllCoresSpeed(coreSyncInForce());
    model.setIAllCoreSpeedTuning(allMax);
    if (model.bActiveCCDModeSupported()) {
        model.selectActiveCCDMode(enabledCcds);
        if (model.bActiveCCDModeCombiSupportedMetrics())
            model.selectActiveCCDCombination(model.iActiveCCDModeCombiMetrics());
    }
    return 0;
}

// Switches all CCDs and available cores on and puts them at the stock speed, in the model only;
// nothing reaches the processor until the edits are applied.
int CoreModelHandler::resetTuningToStock(const int& c_iHardwareType)
{
    if ((c_iHardwareType != 1 && c_iHardwareType != 2) || !m_model)
        return -1;
    m_adjustedImports.clear();
    CoreModel& model = *m_model;
    int stockMhz = 0;
    int fid = 0;
    // The stock speed takes two lookups, first the FID and then its frequency, and the second runs
    // only if the first succeeds. If either fails the speed is 0, and the boxes are set to 0
    // below.
    if (m_accessor.getStockFID(fid) != 0 || m_accessor.getFrequencyByFID(fid, stockMhz, 0) != 0)
        stockMhz = 0;
    // The voltages go back to the target in force and not to a stock figure; only switches and
    // speeds are reset to stock here.
    copyVoltagesInForce();
    if (model.bActiveCCDModeSupported())
        model.selectActiveCCDMode(m_iCcdCount);
    for (CCDModel* ccd : model.listCCDModel()) {
        if (!ccd)
            continue;
        ccd->setBCCDTuningEnable(true);
        // The mark has to go along with the switch: runsAfterApply() treats a CCD that still
        // carries it as off, whatever its switch says.
        ccd->setBTuningLCMDisabled(false);
        for (CCXModel* ccx : ccd->listCCXModel())
            for (CCXCoresModel* core : ccx->listCCXCoreModel())
                if (core->bPhyAvailable())
                    core->setBTuningCoreEnabled(true);
    }
    model.updateIActiveCCDCount();
    setEveryCoreSpeed(stockMhz);
    resetExpandedStates(2, c_iHardwareType, 0);
    return -1;
}

// Puts one speed in all the speed boxes of the model. Parked cores are included, unlike in
// discardTuning(), so a core switched on later shows the same speed. It relies on the caller for a
// model.
void CoreModelHandler::setEveryCoreSpeed(int mhz)
{
    CoreModel& model = *m_model;
    bool anyCore = false;
    for (CCDModel* ccd : model.listCCDModel()) {
        if (!ccd)
            continue;
        bool ccdHasCore = false;
        for (CCXModel* ccx : ccd->listCCXModel()) {
            bool ccxHasCore = false;
            for (CCXCoresModel* core : ccx->listCCXCoreModel()) {
                if (!core->bPhyAvailable())
                    continue;
                core->setITuningSpeed(mhz);
                ccxHasCore = true;
            }
            // A CCX or CCD without an available core gets 0, so its box does not show a speed that
            // no core has.
            ccx->setIAllCoreSpeedTuning(ccxHasCore ? mhz : 0);
            ccdHasCore = ccdHasCore || ccxHasCore;
        }
        ccd->setIAllCoreSpeedTuning(ccdHasCore ? mhz : 0);
        anyCore = anyCore || ccdHasCore;
    }
    model.setIAllCoreSpeedTuning(anyCore ? mhz : 0);
}
